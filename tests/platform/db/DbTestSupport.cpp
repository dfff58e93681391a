#include "DbTestSupport.h"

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

QStringList TDbFixture::Rows(const QString& sql, const QVariantMap& params)
{
    QStringList rows;
    zdb::TStatement s = Db->Prepare(sql);
    s.BindAll(params);
    while (s.Next()) {
        QStringList values;
        for (int i = 0; i < s.ColumnCount(); ++i) {
            const QVariant v = s.Value(i);
            values << (v.isNull() ? QStringLiteral("NULL")
                       : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate)
                                                            : v.toString());
        }
        rows << values.join(u'|');
    }
    return rows;
}

QStringList TDbFixture::StoredRows(const QString& sql, const QVariantMap& params)
{
    QStringList rows;
    zdb::TStatement s = Db->Prepare(sql);
    s.BindAll(params);
    while (s.Next()) {
        QStringList values;
        for (int i = 0; i < s.ColumnCount(); ++i) {
            const QVariant v = s.StoredValue(i);
            values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        rows << values.join(u'|');
    }
    return rows;
}

QString TDbFixture::Schema(const QString& table)
{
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
    Process.start(ZIDO_DB_HOLDER, QStringList{file, mode} + statements);
    EXPECT_TRUE(Process.waitForReadyRead(10000));
    EXPECT_EQ(Process.readLine().trimmed(), "open");
}

THolder::~THolder()
{
    if (Process.state() == QProcess::NotRunning)
        return;
    Process.write("\n");
    Process.waitForFinished(10000);
}

void THolder::Kill()
{
    Process.kill();
    Process.waitForFinished(10000);
}
