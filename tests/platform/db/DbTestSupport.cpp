/*
 * Implements the database fixture, the row readers and the holder process used by the db tests.
 * Rows and StoredRows share RowTexts and differ only in how each non-null value becomes text.
 */
#include "DbTestSupport.h"

#include <functional>
#include <sqlite3.h>

TDbFixture::TDbFixture(const QString& name, bool exclusive)
{
    File = Dir.Path(name);
    zdb::TConnection::CreateDatabase(File);
    Db = std::make_unique<zdb::TConnection>();
    Db->SetDataSource(File);
    Db->SetExclusive(exclusive);
    Db->Open();
}

void TDbFixture::Run(const QStringList& statements)
{
    for (const QString& s : statements)
        Db->Execute(s);
}

namespace {

// Each row's values joined by '|', as `text` writes them; nulls as "NULL".
QStringList RowTexts(zdb::TConnection& db, const QString& sql, const QVariantMap& params,
                     const std::function<QString(const zdb::TStatement&, int)>& text)
{
    QStringList rows;
    zdb::TStatement s = db.Prepare(sql);
    s.BindAll(params);
    while (s.Next()) {
        QStringList values;
        for (int i = 0; i < s.ColumnCount(); ++i)
            values << (s.IsNull(i) ? QStringLiteral("NULL") : text(s, i));
        rows << values.join(u'|');
    }
    return rows;
}

} // namespace

QStringList TDbFixture::Rows(const QString& sql, const QVariantMap& params)
{
    // Date-times become ISO text such as 1990-03-01T00:00:00; every other value goes through
    // QVariant::toString.
    return RowTexts(*Db, sql, params, [](const zdb::TStatement& s, int i) {
        const QVariant v = s.Value(i);
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate) : v.toString();
    });
}

QStringList TDbFixture::StoredRows(const QString& sql, const QVariantMap& params)
{
    return RowTexts(*Db, sql, params, [](const zdb::TStatement& s, int i) { return s.StoredValue(i).toString(); });
}

QString TDbFixture::Schema(const QString& table)
{
    // Ordering by type descending puts the table before its indexes, and the indexes are sorted by
    // name. Rows with null sql, such as SQLite's automatic indexes, are skipped, and the table
    // name matches regardless of case.
    zdb::TStatement s = Db->PrepareNative(
        "SELECT sql FROM sqlite_master WHERE tbl_name = :t COLLATE NOCASE AND sql IS NOT NULL ORDER BY type DESC, name");
    s.Bind("t", table);
    QStringList parts;
    while (s.Next())
        parts << s.Value(0).toString();
    return parts.join("\n");
}

THolder::THolder(const QString& file, const char* mode, const QStringList& statements)
{
    // Waits up to ten seconds for the holder's first line, which must be "open"; an error line
    // from the holder fails the test here.
    Process.start(ZIDO_DB_HOLDER, QStringList{file, mode} + statements);
    EXPECT_TRUE(Process.waitForReadyRead(10000));
    EXPECT_EQ(Process.readLine().trimmed(), "open");
}

THolder::~THolder()
{
    if (Process.state() == QProcess::NotRunning)
        return;
    // The newline ends the holder's wait on its input, so it can exit normally.
    Process.write("\n");
    Process.waitForFinished(10000);
}

void THolder::Kill()
{
    Process.kill();
    Process.waitForFinished(10000);
}
