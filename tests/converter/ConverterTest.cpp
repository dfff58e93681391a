#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct TRun {
    int ExitCode = -1;
    QString Output;
};

// Every row of a table (in insertion order) or of a SELECT as "a|b|c"; "<null>" for a null.
QStringList Rows(const QString& database, const QString& table)
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return { "<no database>" };
    }
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = table.startsWith("SELECT ")
        ? table.toUtf8()
        : "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        rows << "<no table>";
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            values << (sqlite3_column_type(s, i) == SQLITE_NULL
                    ? QStringLiteral("<null>")
                    : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i))));
        rows << values.join(u'|');
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

QStringList Columns(const QString& database, const QString& table)
{
    QStringList names;
    for (const QString& row : Rows(database, "SELECT * FROM pragma_table_info('" + table + "')"))
        names << row.section(u'|', 1, 1);
    return names;
}

class TConverterTest : public ::testing::Test {
protected:
    TRun Run(const QStringList& arguments)
    {
        QProcess process;
        process.setWorkingDirectory(fDir.Path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(StagePath("Zuvurazi"), arguments);
        process.waitForFinished(30000);
        return { process.exitCode(), QString::fromUtf8(process.readAll()) };
    }
    void Dump(const QString& name, const QByteArray& bytes) { fDir.WriteFile("data/" + name, bytes); }
    QString Db() const { return fDir.Path("app.res"); }
    TTestDir fDir;
};

} // namespace

TEST_F(TConverterTest, BadArgumentsTouchNothing)
{
    fDir.WriteFile("app.res", "not touched");
    const TRun one = Run({ "data" });
    EXPECT_EQ(one.ExitCode, 0);
    EXPECT_EQ(one.Output, "Syntax error : Zuvurazi \"TextFileInputFolder\" \"OutputDataBase\" [/F]\n");
    const TRun missing = Run({ "nowhere", "app.res", "/F" });
    EXPECT_EQ(missing.ExitCode, 0);
    EXPECT_EQ(missing.Output, "Directory nowhere not exists\n");
    QFile file(Db());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not touched");
}

TEST_F(TConverterTest, LoadsDumpsAsText)
{
    Dump("T_FORM.dbtext",
        " \"Quoted \"\"name\"\"\" \tCAPTION\tNOTE\t\r\n"
        "1\tO'Neil\tline\\nnext\t\r\n"
        "2\t\t\xe9t\xe9 \x80\t\r\n" // é and € in Windows-1252; '' stays a text
        "3\tshort\r\n"
        "4\tlong\tx\textra\tmore\t\r\n");
    Dump("A_B.dbtext", "X\t\r\nab\t\r\n");
    Dump("AxB.txt", "Y\t\nxy\t\n"); // any extension; LF alone ends a line
    const TRun run = Run({ "data", "app.res", "/F" });
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.Output);
    EXPECT_EQ(run.Output, QString::fromUtf8("\nBase de donnée créée\n"));
    EXPECT_EQ(Columns(Db(), "T_FORM"), (QStringList { "Quoted \"name\"", "CAPTION", "NOTE" }));
    EXPECT_EQ(Rows(Db(), "T_FORM"),
        (QStringList { "1|O'Neil|line\\nnext", QString::fromUtf8("2||été €"), "3|short|", "4|long|x" }));
    EXPECT_EQ(
        Rows(Db(), "SELECT count(*) FROM T_FORM WHERE CAPTION IS NULL OR NOTE IS NULL"), QStringList { "0" });
    EXPECT_EQ(Rows(Db(), "A_B"), QStringList { "ab" });
    EXPECT_EQ(Rows(Db(), "AxB"), QStringList { "xy" });

    // Without /F the rows are added; with /F (also by an absolute path) the file is built anew.
    EXPECT_EQ(Run({ "data", "app.res" }).ExitCode, 0);
    EXPECT_EQ(Rows(Db(), "A_B"), (QStringList { "ab", "ab" }));
    EXPECT_EQ(Run({ fDir.Path("data"), Db(), "/F" }).ExitCode, 0);
    EXPECT_EQ(Rows(Db(), "A_B"), QStringList { "ab" });
    EXPECT_EQ(QDir(fDir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList { "app.res" });
}

TEST_F(TConverterTest, FailureKeepsTheDatabaseAsItWas)
{
    // A table the database already has, with a key that line 4 breaks.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Db()).constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE T (A TEXT PRIMARY KEY, B TEXT); INSERT INTO T VALUES ('old', '');",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    Dump("A.dbtext", "X\t\r\n1\t\r\n");
    Dump("T.dbtext", "A\tB\t\r\nnew\t\t\r\nnext\t\t\r\nold\t\t\r\n");
    const TRun refused = Run({ "data", "app.res" });
    EXPECT_EQ(refused.ExitCode, 217);
    EXPECT_TRUE(refused.Output.contains("data/T.dbtext(4): ")) << qPrintable(refused.Output);
    EXPECT_EQ(Rows(Db(), "T"), QStringList { "old|" });
    EXPECT_EQ(Rows(Db(), "A"), QStringList { "<no table>" });

    const struct {
        const char* name;
        QByteArray dump;
        QStringList arguments;
    } cases[] = {
        { "another column count", "A\r\nx\r\n", { "data", "app.res" } },
        { "header without columns", " \t \r\n", { "data", "app.res" } },
        { "header without columns, /F", " \t \r\n", { "data", "app.res", "/F" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fDir.WriteFile("data/T.dbtext", c.dump);
        const TRun run = Run(c.arguments);
        EXPECT_EQ(run.ExitCode, 217);
        EXPECT_TRUE(run.Output.contains("T.dbtext(1)")) << qPrintable(run.Output);
        EXPECT_EQ(Rows(Db(), "T"), QStringList { "old|" });
        EXPECT_EQ(QDir(fDir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList { "app.res" });
    }
    // A sub-folder cannot be read as a dump.
    QDir().mkpath(fDir.Path("data/sub"));
    QFile::remove(fDir.Path("data/T.dbtext"));
    const TRun folder = Run({ "data", "new.res" });
    EXPECT_EQ(folder.ExitCode, 217);
    EXPECT_TRUE(folder.Output.contains("sub")) << qPrintable(folder.Output);
    EXPECT_FALSE(QFile::exists(fDir.Path("new.res")));
}
