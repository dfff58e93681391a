/*
 * Helpers for temporary file names, copying and sizing files, removing folder trees, normalizing
 * paths, repeated text replacement, French upper case without accents and picking a word out of a
 * text. NormalizePath builds on ReplaceAll, GetWord on TWord and MakeTempFileName on TwoDigits.
 * MakeTempFileName alone keeps state: a process-wide set of the names it has returned.
 */
#include "DTools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

QString TwoDigits(int number)
{
    const QString digits = QString::number(number);
    // Example: 7 gives "07", 45 gives "45" and 123 gives "12"; -3 stays "-3".
    return digits.size() == 1 ? "0" + digits : digits.left(2);
}

QString MakeTempFileName(const QString& folder, const QString& extension, const QTime& timeOfDay)
{
    // Every name returned for the whole process, kept even after its file is deleted.
    static QSet<QString> handedOut;
    QString dir = folder;
    if (!dir.isEmpty() && !dir.endsWith('/') && !dir.endsWith('\\'))
        dir += '/';
    QString ext = extension.isEmpty() ? QStringLiteral(".tmp") : extension;
    if (!ext.startsWith('.'))
        ext.prepend('.');
    // Example: 09:05:07.453 gives "~09050745", since msec 453 is cut to "45".
    const QString stem = "~" + TwoDigits(timeOfDay.hour()) + TwoDigits(timeOfDay.minute())
        + TwoDigits(timeOfDay.second()) + TwoDigits(timeOfDay.msec());
    QString name = dir + stem + ext;
    // The counter starts at 2 and climbs until a name is neither handed out nor on disk.
    for (int n = 2; handedOut.contains(name) || QFileInfo::exists(name); ++n)
        name = dir + stem + '-' + QString::number(n) + ext;
    handedOut.insert(name);
    return name;
}

QString MakeTempFileName(const QString& folder, const QString& extension)
{
    return MakeTempFileName(folder, extension, QTime::currentTime());
}

bool CopyFileTo(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target); // the old target stays whole until the copy is complete
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[1 << 16];
    // Copies in 64 KiB blocks. A short write returns before commit, so the QSaveFile is discarded
    // and the target stays as it was.
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) > 0;)
        if (out.write(buffer, n) != n)
            return false;
    // A read error ends the loop just as the end of the file does, so it is checked here before
    // committing.
    return in.error() == QFile::NoError && out.commit();
}

qint64 FileSizeOf(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Opening the file first makes an unreadable one give 0 rather than its listed size.
    return file.size();
}

void DeleteDirectory(const QString& folder)
{
    const QFileInfo info(folder);
    // A link or anything that is not a folder is left alone.
    if (info.isSymLink() || !info.isDir())
        return;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Subfolders are emptied first, because rmdir removes only an empty folder.
        if (entry.isDir() && !entry.isSymLink())
            DeleteDirectory(entry.filePath());
        else
            QFile::remove(entry.filePath()); // a link goes, not what it points to
    }
    // Fails quietly when something inside could not be removed.
    QDir().rmdir(folder);
}

QString NormalizePath(const QString& path)
{
    QString p = path;
    p.replace('\\', '/');
    qsizetype begin = 0, end = p.size();
    // Every character up to the blank, control characters included, is trimmed from both ends.
    while (begin < end && p[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && p[end - 1].unicode() <= ' ')
        --end;
    p = p.mid(begin, end - begin);
    if (p.isEmpty())
        return p;
    if (!p.endsWith('/'))
        p += '/';
    // A leading "//" is set aside so that ReplaceAll collapses only what follows it. Example: "
    // \\srv\a\\b " becomes "//srv/a/b/".
    if (p.startsWith(QStringLiteral("//")))
        return "//" + ReplaceAll(p.mid(2), "/", "//");
    return ReplaceAll(p, "/", "//");
}

QString ReplaceAll(const QString& text, const QString& newText, const QString& oldText)
{
    // An empty old text would match everywhere, and an equal pair would change nothing.
    if (oldText.isEmpty() || oldText == newText)
        return text;
    QString result = text;
    if (newText.contains(oldText))
        return result.replace(oldText, newText);
    // After a replacement at p, the next occurrence can start no earlier than p - |old| + 1.
    for (qsizetype from = 0, at; (at = result.indexOf(oldText, from)) >= 0;) {
        result.replace(at, oldText.size(), newText);
        // Example: "a///b" with "//" replaced by "/" becomes "a//b" at 1; from then returns to 0,
        // "//" is found at 1 again, and the result is "a/b".
        from = std::max<qsizetype>(0, at - oldText.size() + 1);
    }
    return result;
}

QString UpperNoAccents(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        switch (c.unicode()) {
        // Example: "été" gives "ETE".
        case 0xC8: case 0xC9: case 0xE8: case 0xE9: case 0xEA: c = 'E'; break;
        case 0xE0: case 0xE2: c = 'A'; break;
        case 0xE7: c = 'C'; break;
        case 0xEE: case 0xEF: c = 'I'; break;
        case 0xF4: c = 'O'; break;
        case 0xF9: case 0xFB: c = 'U'; break;
        default:
            if (c >= 'a' && c <= 'z')
                c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return result;
}

QString GetWord(const QString& text, int n)
{
    // Returns before any splitting; TWord::GetItem would also give empty text for these.
    if (n < 1)
        return QString();
    // A fresh TWord splits on the blank alone, its default separator set.
    TWord words;
    words.SetText(text);
    return words.GetItem(n);
}
