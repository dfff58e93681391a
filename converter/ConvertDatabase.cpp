#include "ConvertDatabase.h"

#include "DumpLines.h"
#include "Leftovers.h"
#include "LoadProgress.h"
#include "ReplaceFile.h"
#include "SqliteFile.h"
#include "TableLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

// Column names of the first line: blanks and control characters around a name skipped, a name
// may stand in double quotes (two inside for one), no column after the last TAB.
QStringList HeaderNames(QByteArrayView line)
{
    QStringList names;
    const qsizetype n = line.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && static_cast<unsigned char>(line[i]) <= ' ')
            ++i;
        if (i >= n)
            break;
        QByteArray name;
        if (line[i] == '"') {
            for (++i; i < n; ++i) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"')
                        ++i;
                    else
                        break;
                }
                name += line[i];
            }
            while (i < n && line[i] != '\t')
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && line[i] != '\t')
                ++i;
            name = line.sliced(start, i - start).trimmed().toByteArray();
        }
        names << QString::fromUtf8(name);
    }
    return names;
}

void BuildTable(TSqliteFile& db, const QFileInfo& entry, TLoadProgress& progress)
{
    const QString fileName = entry.filePath();
    db.Current = fileName;
    if (entry.isDir())
        throw EConvertError(fileName, 0, QStringLiteral("is a folder"));
    const QString table = entry.completeBaseName();
    if (table.isEmpty())
        throw EConvertError(fileName, 0, QStringLiteral("the file name gives no table name"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EConvertError(fileName, 0, file.errorString());
    TDumpLines lines(file, progress);
    QByteArrayView line;
    const QStringList names = lines.Next(line) ? HeaderNames(line) : QStringList();
    if (names.isEmpty())
        throw EConvertError(fileName, 1, QStringLiteral("the first line names no column"));
    TTableLoader loader(db, table, names);
    while (lines.Next(line))
        loader.Add(line, lines.Number());
    loader.Finish();
}

// The temporary copy of a run with /F beside its database, "<dir>/.<name>.XXXXXX~", and what
// a killed run left of one (its journal too).
QString TemporaryTemplate(const QFileInfo& target)
{
    return target.absolutePath() + "/." + target.fileName() + ".XXXXXX~";
}

QStringList KilledRunLeftovers(const QFileInfo& target)
{
    const QString prefix = u'.' + target.fileName() + u'.';
    const QDir dir = target.absoluteDir();
    QStringList leftovers;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix))
            continue;
        QStringView rest = QStringView(name).mid(prefix.size());
        if (rest.endsWith(u"-journal"))
            rest.chop(8);
        const bool temporary = rest.size() == 7 && rest.endsWith(u'~')
            && std::all_of(rest.begin(), rest.end() - 1, [](QChar c) { return c.isLetterOrNumber(); });
        if (temporary)
            leftovers << dir.filePath(name);
    }
    return leftovers;
}

// The mode a new file gets from the user's default (the umask).
mode_t DefaultFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

qint64 FolderBytes(const QFileInfoList& entries)
{
    qint64 total = 0;
    for (const QFileInfo& entry : entries)
        total += entry.isFile() ? entry.size() : 0;
    return total;
}

} // namespace

EConvertError::EConvertError(const QString& file, int line, const QString& message)
    : std::runtime_error(message.toStdString())
    , fFile(file)
    , fLine(line)
    , fMessage(message)
{
}

QString EConvertError::Text() const
{
    return (fLine > 0 ? QStringLiteral("%1(%2): ").arg(fFile).arg(fLine) : fFile + ": ") + fMessage;
}

void BuildDatabase(const QString& folder, const QString& database, bool replace)
{
    // A database that is a symbolic link stays one: the file it names is built and replaced.
    const QFileInfo target(ReplacedFile(database));
    struct stat old { };
    const bool existed = stat(QFile::encodeName(target.filePath()).constData(), &old) == 0;
    RemoveLeftovers(KilledRunLeftovers(target));
    QString work = database;
    // A fresh file beside the old one, renamed over it only once the run succeeded; held open
    // meanwhile, so that another run sees it in use.
    std::unique_ptr<QTemporaryFile> temporary;
    if (replace) {
        temporary = std::make_unique<QTemporaryFile>(TemporaryTemplate(target));
        if (!temporary->open())
            throw EConvertError(database, 0, temporary->errorString());
        work = temporary->fileName();
        temporary->setAutoRemove(false);
    }
    try {
        {
            TSqliteFile db(work);
            db.Execute("BEGIN");
            const QFileInfoList entries = QDir(folder).entryInfoList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                QDir::Name | QDir::IgnoreCase);
            TLoadProgress progress(FolderBytes(entries));
            for (const QFileInfo& entry : entries)
                BuildTable(db, entry, progress);
            db.Current.clear();
            db.Execute("COMMIT");
            progress.Finish();
        }
        // The result keeps the mode of the file it replaces; a new one gets the user's default.
        if (replace || !existed) {
            const mode_t mode = existed ? old.st_mode & 07777 : DefaultFileMode();
            if (chmod(QFile::encodeName(work).constData(), mode) != 0)
                throw EConvertError(database, 0, QString::fromLocal8Bit(strerror(errno)));
        }
        if (QString reason; replace && !ReplaceFile(work, database, &reason))
            throw EConvertError(database, 0, reason);
    } catch (...) {
        if (replace || !existed)
            QFile::remove(work);
        throw;
    }
}
