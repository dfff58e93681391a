#include "ConvertDatabase.h"

#include "Cp1252.h"
#include "ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <memory>
#include <sqlite3.h>

namespace {

class TDatabase {
public:
    explicit TDatabase(const QString& fileName)
        : fFileName(fileName)
    {
        if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &fDb,
                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            Fail(0);
    }
    ~TDatabase() { sqlite3_close_v2(fDb); }
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    void Execute(const char* sql, int line = 0)
    {
        if (sqlite3_exec(fDb, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(line);
    }
    sqlite3_stmt* Prepare(const QByteArray& sql, int line)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(fDb, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
            Fail(line);
        return statement;
    }
    [[noreturn]] void Fail(int line) const
    {
        throw EConvertError(
            fCurrent.isEmpty() ? fFileName : fCurrent, line, QString::fromUtf8(sqlite3_errmsg(fDb)));
    }
    sqlite3* Handle() const { return fDb; }
    QString fCurrent; // the dump being loaded

private:
    QString fFileName;
    sqlite3* fDb = nullptr;
};

using TStatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

QByteArray QuotedName(const QString& name)
{
    return '"' + name.toUtf8().replace('"', "\"\"") + '"';
}

// The file's lines (CR, LF or CR LF end one), in UTF-8, without the ends.
QList<QByteArray> Lines(const QByteArray& utf8)
{
    QList<QByteArray> lines;
    const char* p = utf8.constData();
    const qsizetype n = utf8.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != '\r' && p[i] != '\n')
            continue;
        lines.append(QByteArray::fromRawData(p + start, i - start));
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(QByteArray::fromRawData(p + start, n - start));
    return lines;
}

// Column names of the first line: blanks and control characters around a name skipped, a name
// may stand in double quotes (two inside for one), no column after the last TAB.
QStringList HeaderNames(const QByteArray& line)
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
            name = line.mid(start, i - start).trimmed();
        }
        names << QString::fromUtf8(name);
    }
    return names;
}

// The name of a table of the database equal to `name` without regard to case, or empty.
QString ExistingTable(TDatabase& db, const QString& name)
{
    TStatementPtr rows(
        db.Prepare("SELECT name FROM sqlite_master WHERE type = 'table'", 0), sqlite3_finalize);
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        const QString table
            = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0)));
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    return {};
}

int ColumnCount(TDatabase& db, const QString& table)
{
    TStatementPtr columns(
        db.Prepare("SELECT count(*) FROM pragma_table_info(" + QuotedName(table) + ")", 0), sqlite3_finalize);
    return sqlite3_step(columns.get()) == SQLITE_ROW ? sqlite3_column_int(columns.get(), 0) : 0;
}

void BuildTable(TDatabase& db, const QString& fileName)
{
    db.fCurrent = fileName;
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        throw EConvertError(fileName, 0, QFileInfo(fileName).isDir() ? "is a folder" : file.errorString());
    const QByteArray utf8 = Cp1252ToString(file.readAll()).toUtf8();
    const QList<QByteArray> lines = Lines(utf8);
    const QStringList names = lines.isEmpty() ? QStringList() : HeaderNames(lines.first());
    if (names.isEmpty())
        throw EConvertError(fileName, 1, "the first line names no column");
    const int n = int(names.size());

    QString table = ExistingTable(db, QFileInfo(fileName).completeBaseName());
    if (table.isEmpty()) {
        table = QFileInfo(fileName).completeBaseName();
        QByteArray create = "CREATE TABLE " + QuotedName(table) + " (";
        for (int j = 0; j < n; ++j)
            create += (j ? ", " : "") + QuotedName(names[j]) + " TEXT";
        db.Execute(create + ')', 1);
    } else if (ColumnCount(db, table) != n) {
        throw EConvertError(fileName, 1,
            QStringLiteral("the table %1 has %2 columns, the file %3")
                .arg(table)
                .arg(ColumnCount(db, table))
                .arg(n));
    }

    QByteArray insert = "INSERT INTO " + QuotedName(table) + " VALUES (";
    for (int j = 0; j < n; ++j)
        insert += j ? ", ?" : "?";
    TStatementPtr statement(db.Prepare(insert + ')', 1), sqlite3_finalize);
    sqlite3_stmt* s = statement.get();
    for (qsizetype l = 1; l < lines.size(); ++l) {
        const QByteArray& line = lines[l];
        const char* p = line.constData();
        const qsizetype size = line.size();
        qsizetype start = 0;
        for (int j = 0; j < n; ++j) {
            qsizetype end = start;
            while (end < size && p[end] != '\t')
                ++end;
            if (start <= size)
                sqlite3_bind_text(s, j + 1, p + start, int(end - start), SQLITE_STATIC);
            else
                sqlite3_bind_text(s, j + 1, "", 0, SQLITE_STATIC);
            start = end + 1;
        }
        if (sqlite3_step(s) != SQLITE_DONE)
            db.Fail(int(l + 1));
        sqlite3_reset(s);
    }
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
    const QFileInfo target(database);
    const bool existed = target.exists();
    QString work = database;
    if (replace) {
        // A fresh file beside the old one, renamed over it only once the run succeeded.
        QTemporaryFile temporary(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
        if (!temporary.open())
            throw EConvertError(database, 0, temporary.errorString());
        work = temporary.fileName();
        temporary.setAutoRemove(false);
    }
    try {
        {
            TDatabase db(work);
            db.Execute("BEGIN");
            const QDir dir(folder);
            for (const QFileInfo& entry :
                dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDir::Name | QDir::IgnoreCase))
                BuildTable(db, entry.filePath());
            db.fCurrent.clear();
            db.Execute("COMMIT");
        }
        if (QString reason; replace && !ReplaceFile(work, database, &reason))
            throw EConvertError(database, 0, reason);
    } catch (...) {
        if (replace || !existed)
            QFile::remove(work);
        throw;
    }
}
