/*
 * Tests the database connection layer built on SQLite: new files start with a fixed header page
 * that SQLite alone cannot read, while TConnection opens, reads and writes them and refuses
 * foreign, truncated or damaged files with a typed error kind. Other tests cover named parameters,
 * value round trips, transactions, schema read-back, length and uniqueness rules, exclusive and
 * shared opening within and across processes, statement reuse and its finalization on Close,
 * compaction, and errors from the file system. Most tests use TDbFixture for a fresh open database
 * with its Run, Rows and Db helpers, and ErrorOf to capture the thrown EDatabaseError.
 */
#include "DbFileHeader.h"
#include "DbTestSupport.h"
#include "Leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <vector>

using namespace zdb;

namespace {

// Reads the whole file; a failed open is reported by gtest and the test goes on with an empty
// array.
QByteArray ReadBytes(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(Connection, NewFileHasTheHeaderPageAndKeepsItsRows)
{
    TTestDir dir;
    const QString file = dir.Path("a.rivo");
    TConnection::CreateDatabase(file);
    // Only the first page is kept for comparison; the checks at offsets 4, 20 and 66 pin parts of
    // it.
    const QByteArray page = ReadBytes(file).left(DbFileHeader::PageSize);
    EXPECT_EQ(page.mid(4, 15), "Standard Jet DB");
    EXPECT_EQ(page[20], 1);
    EXPECT_NE(page[66], 0);
    {
        TConnection db;
        db.SetDataSource(file);
        db.Open();
        db.Execute("CREATE TABLE T (ID COUNTER, NAME VARCHAR(20), PRIMARY KEY (ID))");
        db.Execute("INSERT INTO T (NAME) VALUES (:n)", {{"n", "Zoé"}});
        db.Close();
    }
    EXPECT_EQ(ReadBytes(file).left(DbFileHeader::PageSize), page) << "the shim never writes the header page";
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{"a.rivo"}) << "no journal is left";

    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Opened with SQLite directly, reading the schema fails, so the file is not usable without the
    // connection.
    EXPECT_NE(sqlite3_exec(raw, "SELECT * FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    // A fresh connection reads back the accented name written before.
    TConnection again;
    again.SetDataSource(file);
    again.Open();
    EXPECT_EQ(again.Scalar("SELECT NAME FROM T WHERE ID = 1").toString(), "Zoé");
}

TEST(Connection, RefusesFilesThatAreNotOurs)
{
    TTestDir dir;
    QByteArray jet = DbFileHeader::NewPage();
    jet.replace(DbFileHeader::MarkerOffset, 16, QByteArray(16, '\0')); // a Jet page without our marker
    dir.WriteFile("jet.mdb", jet + QByteArray(4096, '\0'));
    dir.WriteFile("text.txt", "hello\n");
    // A header cut to its first 100 bytes.
    dir.WriteFile("short.rivo", DbFileHeader::NewPage().left(100));
    for (const char* name : {"jet.mdb", "text.txt", "short.rivo"}) {
        TConnection db;
        db.SetDataSource(dir.Path(name));
        EXPECT_EQ(ErrorOf([&] { db.Open(); }).Kind(), TDbErrorKind::NotADatabase) << name;
        EXPECT_FALSE(db.Connected());
    }
    TConnection missing;
    missing.SetDataSource(dir.Path("missing.rivo"));
    EXPECT_EQ(ErrorOf([&] { missing.Open(); }).Kind(), TDbErrorKind::NotFound);
    // A failed open of a missing file must not create it.
    EXPECT_FALSE(QFile::exists(dir.Path("missing.rivo")));
}

TEST(Connection, ACutFileIsNotADatabaseUpToItsHeaderPageAndDamagedPastIt)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (ID COUNTER, TEXT MEMO, PRIMARY KEY (ID))", "CREATE TABLE U (N INTEGER)"});
    // Forty memo rows of 1000 characters each grow the file past ten pages, as asserted below.
    for (int i = 0; i < 40; ++i)
        f.Db->Execute("INSERT INTO T (TEXT) VALUES (:t)", {{"t", QString(1000, QChar(u'a' + i % 26))}});
    f.Db->Close();
    const QByteArray whole = ReadBytes(f.File);
    const int page = DbFileHeader::PageSize;
    ASSERT_GT(whole.size(), 10 * page);
    // Cuts up to and including one whole page give NotADatabase; every cut past the first page, up
    // to one page short of the whole file, gives Damaged.
    const std::pair<qsizetype, TDbErrorKind> cuts[] = {
        {0, TDbErrorKind::NotADatabase},          {100, TDbErrorKind::NotADatabase},
        {page, TDbErrorKind::NotADatabase},       {page + 50, TDbErrorKind::Damaged},
        {2 * page, TDbErrorKind::Damaged},        {whole.size() / 2 + 77, TDbErrorKind::Damaged},
        {whole.size() - page, TDbErrorKind::Damaged},
    };
    for (const auto& [size, kind] : cuts) {
        const QString file = f.Dir.Path(QStringLiteral("cut%1.rivo").arg(size));
        f.Dir.WriteFile(QFileInfo(file).fileName(), whole.left(size));
        TConnection db;
        db.SetDataSource(file);
        // Each error names the file, keeps the internal schema query out of its message, leaves
        // the cut file byte for byte as written, and leaves the connection closed.
        const EDatabaseError e = ErrorOf([&] { db.Open(); });
        EXPECT_EQ(e.Kind(), kind) << size;
        EXPECT_TRUE(e.Message().contains(file)) << e.what();
        EXPECT_FALSE(e.Message().contains("sqlite_master")) << "the statement stays out of the message";
        EXPECT_EQ(ReadBytes(file), whole.left(size)) << size;
        EXPECT_FALSE(db.Connected());
    }

    QByteArray garbled = whole;
    // One page of 0xFF bytes mid-file leaves the header page intact, so Open succeeds and only a
    // statement meets the damage.
    garbled.replace(whole.size() / 2, page, QByteArray(page, '\xFF'));
    f.Dir.WriteFile("garbled.rivo", garbled);
    TConnection db;
    db.SetDataSource(f.Dir.Path("garbled.rivo"));
    db.Open();
    const EDatabaseError e = ErrorOf([&] { db.Execute("UPDATE T SET TEXT = 'b'"); });
    EXPECT_EQ(e.Kind(), TDbErrorKind::Damaged) << "found by a statement";
    // The statement is kept on the error but out of its message.
    EXPECT_EQ(e.Statement(), "UPDATE T SET TEXT = 'b'");
    EXPECT_FALSE(e.Message().contains("UPDATE"));
}

TEST(Connection, OpensAFileInDisguisedForm)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (7)"});
    f.Db->Close();
    QFile file(f.File);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Overwrites 15 bytes at offset 4; Open must still succeed and read the row.
    file.seek(4);
    file.write("CJUVPW_LNPXMLJT");
    file.close();
    f.Db->Open();
    EXPECT_EQ(f.Db->Scalar("SELECT A FROM T").toInt(), 7);
}

TEST(Connection, CreateDatabaseRefusesAnExistingFileOrAMissingFolder)
{
    TTestDir dir;
    dir.WriteFile("x.rivo", "data");
    // An existing file gives kind Other and keeps its bytes; for the missing folder the kind is
    // not checked.
    EXPECT_EQ(ErrorOf([&] { TConnection::CreateDatabase(dir.Path("x.rivo")); }).Kind(), TDbErrorKind::Other);
    EXPECT_EQ(ReadBytes(dir.Path("x.rivo")), "data");
    ErrorOf([&] { TConnection::CreateDatabase(dir.Path("no/such/folder/x.rivo")); });
}

TEST(Connection, NamedParametersOutsideStringsNamesAndDates)
{
    TDbFixture f;
    // Brackets let table and column names contain a colon that must not be taken for a parameter.
    f.Run({"CREATE TABLE [T:1] ([A:B] VARCHAR(50), N INTEGER, D DATETIME)"});
    // Parameter names match without regard to case (:Text bound as TEXT, :n as N), and the colons
    // inside the #...# date literal are not parameters.
    f.Db->Execute("INSERT INTO [T:1] ([A:B], N, D) VALUES (:Text, :n, #1/2/2024 10:30:00#)",
                  {{"TEXT", "x:y"}, {"N", 3}});
    // ':n' in quotes comes back as plain text, :N and :n both take 3, and #1/2/2024# reads as 2
    // January.
    EXPECT_EQ(f.Rows("SELECT [A:B], N, D, ':n' FROM [T:1] WHERE N = :N AND N = :n", {{"n", 3}}),
              QStringList{"x:y|3|2024-01-02T10:30:00|:n"});
    TStatement s = f.Db->Prepare("SELECT N FROM [T:1] WHERE N = :n");
    // Binding a name the statement does not use throws kind Other.
    EXPECT_EQ(ErrorOf([&] { s.Bind("other", 1); }).Kind(), TDbErrorKind::Other);
}

TEST(Connection, ValuesTravelAsJetKeepsThem)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (B BIT, D DATETIME, C Currency, M MEMO, L LongBinary, I INTEGER)"});
    f.Db->Execute("INSERT INTO T VALUES (:b, :d, :c, :m, :l, :i)",
                  {{"b", true}, {"d", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))}, {"c", 12.34567},
                   {"m", "0123"}, {"l", QByteArray("\x00\x01", 2)}, {"i", 5}});
    f.Run({"INSERT INTO T (B) VALUES (false)"});
    EXPECT_EQ(f.Db->Scalar("SELECT count(*) FROM T WHERE B = true").toInt(), 1);
    EXPECT_EQ(f.Db->Scalar("SELECT B * 1 FROM T WHERE B <> 0").toInt(), -1) << "true is stored as -1";
    TStatement s = f.Db->Prepare("SELECT * FROM T WHERE B = true");
    ASSERT_TRUE(s.Next());
    // Value finds columns without regard to case, and a BIT column reads back as bool.
    EXPECT_EQ(s.Value("b").typeId(), QMetaType::Bool);
    EXPECT_EQ(s.Value("D").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    // The currency value 12.34567 comes back rounded to four decimals, 12.3457.
    EXPECT_DOUBLE_EQ(s.Value("C").toDouble(), 12.3457);
    EXPECT_EQ(s.Value("M").toString(), "0123") << "memo text stays text";
    EXPECT_EQ(s.Value("L").toByteArray(), QByteArray("\x00\x01", 2));
    // A date compares equal to its #...# literal, and typeof shows it is stored as text.
    EXPECT_EQ(f.Db->Scalar("SELECT D FROM T WHERE I = 5 AND D = #2024-05-06 07:08:09#").toDateTime().date(),
              QDate(2024, 5, 6));
    EXPECT_EQ(f.Db->Scalar("SELECT typeof(D) FROM T WHERE I = 5").toString(), "text");
}

// Rows read one after another into the same slots: each slot gets its row's value whatever
// it held before, and a copy taken of an earlier value keeps it.
TEST(Connection, StoredValuesRefillTheSameSlotsRowAfterRow)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (N INTEGER, V MEMO)"});
    // The values alternate long and short text, null, non-ASCII text, integer, double and bytes,
    // so each row's slot changes length or type from the row before.
    const QVariant values[] = {
        QString("a longer text of ASCII, more than sixteen"), QString("short"), QString(),
        QString("Éloïse"), QString("sixteen bytes ok then é"), QVariant(), QString("after a null"),
        qlonglong(42), 2.5, QByteArray("\x00\xff", 2), QString("text again, longer than the number was"),
        QString("日本語"), QString("x"),
    };
    int n = 0;
    for (const QVariant& v : values)
        f.Db->Execute("INSERT INTO T VALUES (:n, :v)", {{"n", n++}, {"v", v}});
    TStatement s = f.Db->Prepare("SELECT N, V FROM T ORDER BY N");
    QVariant row[2];
    QVariant kept;
    n = 0;
    while (s.Next()) {
        // Fills both slots of row from columns 0 and 1 of the current record.
        s.StoredValues(0, 2, row);
        const QVariant& expected = values[n];
        EXPECT_EQ(row[0].toInt(), n);
        EXPECT_EQ(row[1].isValid(), expected.isValid()) << n;
        // Bytes compare as bytes; other non-null values compare as text, so 42 and 2.5 are checked
        // in their string form.
        if (expected.typeId() == QMetaType::QByteArray) {
            EXPECT_EQ(row[1].toByteArray(), expected.toByteArray()) << n;
        } else if (expected.isValid()) {
            EXPECT_EQ(row[1].toString(), expected.toString()) << n;
        }
        // kept copies the first row's memo, which must survive every later row written into
        // row[1].
        if (n == 0)
            kept = row[1];
        ++n;
    }
    EXPECT_EQ(n, int(std::size(values)));
    EXPECT_EQ(kept.toString(), values[0].toString()) << "a copy is never written over";
}

TEST(Connection, TransactionsCommitRollBackAndNeverStayOpenAfterAFailure)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (ID INTEGER, PRIMARY KEY (ID))"});
    f.Db->BeginTrans();
    f.Run({"INSERT INTO T VALUES (1)"});
    f.Db->CommitTrans();
    f.Db->BeginTrans();
    f.Run({"INSERT INTO T VALUES (2)"});
    f.Db->RollbackTrans();
    {
        TTransactionGuard guard(*f.Db);
        f.Run({"INSERT INTO T VALUES (3)"});
    }
    {
        TTransactionGuard guard(*f.Db);
        f.Run({"INSERT INTO T VALUES (4)"});
        guard.Commit();
    }
    EXPECT_EQ(f.Rows("SELECT ID FROM T ORDER BY ID"), (QStringList{"1", "4"}));
    EXPECT_FALSE(f.Db->InTransaction());

    // A duplicate key, a missing table and a failing ALTER each leave no transaction open.
    ErrorOf([&] { f.Run({"INSERT INTO T VALUES (1)"}); });
    ErrorOf([&] { f.Run({"INSERT INTO NOWHERE VALUES (1)"}); });
    ErrorOf([&] { f.Run({"ALTER TABLE T ADD COLUMN X COUNTER"}); });
    EXPECT_FALSE(f.Db->InTransaction());

    f.Db->BeginTrans();
    // In a transaction the caller began, a failing statement leaves that transaction open.
    ErrorOf([&] { f.Run({"INSERT INTO T VALUES (1)"}); });
    EXPECT_TRUE(f.Db->InTransaction()) << "the caller's transaction stays for the caller to end";
    f.Db->RollbackTrans();
    // With none open, CommitTrans throws kind Other.
    EXPECT_EQ(ErrorOf([&] { f.Db->CommitTrans(); }).Kind(), TDbErrorKind::Other);
}

TEST(Connection, TablesAndColumnsReadBackAsDeclared)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T_QSTAT (PK_QSTAT AUTOINCREMENT NOT NULL, NORDER INTEGER, CREATED DATETIME, "
           "CATEGORY VARCHAR(255),ICON BINARY,ICON_TYPE VARCHAR(10), CAPTION varchar(255), PRICE Currency, "
           "PIC LongBinary, NOTE MEMO, OK Bit, FK_FORM INTEGER NOT NULL, PRIMARY KEY (PK_QSTAT))",
           "CREATE TABLE a_second (ID COUNTER PRIMARY KEY)"});
    // Table names come back in case-insensitive order, a_second before T_QSTAT.
    EXPECT_EQ(f.Db->GetTableNames(), (QStringList{"a_second", "T_QSTAT"}));
    QStringList got;
    // Found by its lower-case name; each line reads name, declared type as written, size, then
    // NotNull, AutoIncrement and PrimaryKey as 0 or 1.
    for (const TColumnInfo& c : f.Db->GetColumns("t_qstat"))
        got << QStringLiteral("%1 %2 %3 %4%5%6").arg(c.Name, c.Type).arg(c.Size).arg(c.NotNull).arg(c.AutoIncrement).arg(c.PrimaryKey);
    // Only VARCHAR(n) carries a size; the key column reads 111 and FK_FORM NOT NULL reads 100.
    EXPECT_EQ(got, (QStringList{"PK_QSTAT AUTOINCREMENT 0 111", "NORDER INTEGER 0 000", "CREATED DATETIME 0 000",
                                "CATEGORY VARCHAR(255) 255 000", "ICON BINARY 0 000", "ICON_TYPE VARCHAR(10) 10 000",
                                "CAPTION varchar(255) 255 000", "PRICE Currency 0 000", "PIC LongBinary 0 000",
                                "NOTE MEMO 0 000", "OK Bit 0 000", "FK_FORM INTEGER 0 100"}));
    f.Run({"INSERT INTO T_QSTAT (FK_FORM) VALUES (1)", "INSERT INTO T_QSTAT (FK_FORM) VALUES (1)"});
    // After two inserts the last counter key is 2.
    EXPECT_EQ(f.Db->LastInsertId(), 2);
    EXPECT_EQ(ErrorOf([&] { f.Db->GetColumns("NOWHERE"); }).Kind(), TDbErrorKind::Other);
}

TEST(Connection, TextLengthIsEnforced)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (S VARCHAR(3))", "INSERT INTO T VALUES ('abc')"});
    const EDatabaseError e = ErrorOf([&] { f.Run({"INSERT INTO T VALUES ('abcd')"}); });
    // The error names the column between guillemets, and the failed insert adds no row.
    EXPECT_TRUE(e.Message().contains("« S »")) << e.Message().toStdString();
    EXPECT_EQ(f.Rows("SELECT S FROM T"), QStringList{"abc"});
}

TEST(Connection, BoundTextArrivesWholeAndKeepsItsLengthRule)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (ID COUNTER, S VARCHAR(3), M MEMO, PRIMARY KEY (ID))"});
    TStatement insert = f.Db->Prepare("INSERT INTO T (S, M) VALUES (:s, :m)");
    // One prepared statement is bound and run again each time, so every run must replace both
    // values.
    const auto run = [&](const QString& s, const QString& m) {
        insert.Bind("S", s);
        insert.Bind("m", m);
        insert.Execute();
    };
    // A string with an embedded NUL, which the memo must store whole.
    const QString withNul = QString::fromUtf8("a\0b", 3);
    // Three accented letters fit VARCHAR(3), so the limit counts characters, not their UTF-8
    // bytes.
    run("éèà", withNul);
    const EDatabaseError e = ErrorOf([&] { run("abcd", "x"); });
    EXPECT_TRUE(e.Message().contains("« S »")) << e.Message().toStdString();
    run("ab", "a longer memo text");
    run("", "c");
    EXPECT_EQ(f.Rows("SELECT S, M FROM T WHERE ID > 1 ORDER BY ID"), (QStringList{"ab|a longer memo text", "|c"}));
    EXPECT_EQ(f.Db->Scalar("SELECT S FROM T WHERE ID = 1").toString(), "éèà");
    EXPECT_EQ(f.Db->Scalar("SELECT M FROM T WHERE ID = 1").toString(), withNul);
}

TEST(Connection, DuplicateIsReportedByKindAndText)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (ID INTEGER, NAME VARCHAR(20), PRIMARY KEY (ID))", "CREATE UNIQUE INDEX TX ON T (NAME)",
           "INSERT INTO T VALUES (1, 'Éric')"});
    // A repeated key and a name differing from Éric only by case both count as duplicates under
    // the unique index.
    for (const char* sql : {"INSERT INTO T VALUES (1, 'x')", "INSERT INTO T VALUES (2, 'éRIC')"}) {
        const EDatabaseError e = ErrorOf([&] { f.Run({sql}); });
        EXPECT_EQ(e.Kind(), TDbErrorKind::Duplicate) << sql;
        EXPECT_TRUE(e.Message().contains("risque de doublon"));
        EXPECT_EQ(e.Statement(), sql);
    }
    // Other errors keep the unknown name and the whole statement in the message.
    const EDatabaseError other = ErrorOf([&] { f.Run({"SELECT NOPE FROM T"}); });
    EXPECT_EQ(other.Kind(), TDbErrorKind::Other);
    EXPECT_TRUE(other.Message().contains("NOPE"));
    EXPECT_TRUE(other.Message().contains("SELECT NOPE FROM T"));
}

TEST(Connection, ExclusiveOpenKeepsEveryOtherOpenerOut)
{
    // The fixture's own open of design.rivo keeps a second connection out whether it asks for
    // shared or exclusive access.
    TDbFixture f("design.rivo", true);
    TConnection second;
    second.SetDataSource(f.File);
    for (bool exclusive : {false, true}) {
        second.SetExclusive(exclusive);
        const EDatabaseError e = ErrorOf([&] { second.Open(); });
        EXPECT_EQ(e.Kind(), TDbErrorKind::FileInUse);
        EXPECT_TRUE(e.Message().contains("fichier en cours"));
    }
    QProcess other;
    // ZIDO_DB_HOLDER is run on the file with a mode; output starting "error 2 " is its FileInUse
    // report.
    other.start(ZIDO_DB_HOLDER, {f.File, "shared"});
    ASSERT_TRUE(other.waitForFinished(10000));
    EXPECT_TRUE(other.readAll().startsWith("error 2 ")) << "FileInUse from another process";
    // IsFileInUse is true while the fixture holds the file and false after Close, when the second
    // connection can open.
    EXPECT_TRUE(TConnection::IsFileInUse(f.File));
    f.Db->Close();
    EXPECT_FALSE(TConnection::IsFileInUse(f.File));
    second.Open();
}

TEST(Connection, SharedOpenersLiveTogetherButKeepAnExclusiveOut)
{
    TDbFixture f("data.db");
    TConnection second;
    second.SetDataSource(f.File);
    second.Open();
    // Two shared connections in this process count as 2.
    EXPECT_EQ(TConnection::OpenCount(f.File), 2);
    {
        // THolder keeps a shared open outside both local connections, so the exclusive open fails
        // even after they close.
        THolder holder(f.File, "shared");
        TConnection designer;
        designer.SetDataSource(f.File);
        designer.SetExclusive(true);
        second.Close();
        f.Db->Close();
        EXPECT_EQ(ErrorOf([&] { designer.Open(); }).Kind(), TDbErrorKind::FileInUse) << "held by another process";
    }
    // Once the holder ends the count is 0, and an exclusive open succeeds.
    EXPECT_EQ(TConnection::OpenCount(f.File), 0);
    TConnection designer;
    designer.SetDataSource(f.File);
    designer.SetExclusive(true);
    designer.Open();
    EXPECT_TRUE(designer.Connected());
}

TEST(Connection, HandlersRunAroundThePhysicalOpenAndClose)
{
    TDbFixture f;
    f.Db->Close();
    QStringList calls;
    f.Db->BeforeConnect = [&](TConnection& c) { calls << "before " + QString::number(c.Connected()); };
    f.Db->AfterDisconnect = [&](TConnection& c) { calls << "after " + QString::number(c.Connected()); };
    // Open and Close run twice each, yet each handler fires once, both seeing Connected() false:
    // before the physical open and after the physical close.
    f.Db->Open();
    f.Db->Open();
    f.Db->Close();
    f.Db->Close();
    EXPECT_EQ(calls, (QStringList{"before 0", "after 0"}));
}

TEST(Connection, StatementsOfAClosedConnectionFailCleanly)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (1)"});
    TStatement s = f.Db->Prepare("SELECT A FROM T");
    ASSERT_TRUE(s.Next());
    f.Db->Close();
    // After Close a statement mid-read and a new Execute both fail with kind Other.
    EXPECT_EQ(ErrorOf([&] { s.Next(); }).Kind(), TDbErrorKind::Other);
    EXPECT_EQ(ErrorOf([&] { f.Db->Execute("SELECT 1"); }).Kind(), TDbErrorKind::Other);
}

// From a text's second run on the connection keeps its statement for the next run: that run
// starts afresh, with no value bound before and at the first row, beside another run of the same
// text, and a change of the schema gives it the new columns and their types.
TEST(Connection, AStatementRunAgainStartsAfreshAndFollowsTheSchema)
{
    TDbFixture f;
    f.Run({ "CREATE TABLE T (N INTEGER, B BIT)", "INSERT INTO T VALUES (1, true)",
        "INSERT INTO T VALUES (2, false)" });
    // :n IS NULL makes an unbound n select every row, which shows whether an earlier binding
    // lingered.
    const QString select = "SELECT N, B FROM T WHERE N >= :n OR :n IS NULL ORDER BY N";
    EXPECT_EQ(f.Rows(select, { { "n", 2 } }), QStringList { "2|false" });
    EXPECT_EQ(f.Rows(select), (QStringList { "1|true", "2|false" })) << "nothing stays bound";
    {
        // Two statements of one text are open at once and step independently, so a kept statement
        // is never shared between them.
        TStatement first = f.Db->Prepare(select);
        first.Bind("n", 1);
        ASSERT_TRUE(first.Next());
        TStatement second = f.Db->Prepare(select);
        second.Bind("n", 1);
        ASSERT_TRUE(second.Next());
        EXPECT_EQ(second.Value(0).toInt(), 1);
        ASSERT_TRUE(first.Next());
        EXPECT_EQ(first.Value(0).toInt(), 2);
        ASSERT_TRUE(second.Next());
        EXPECT_EQ(second.Value(0).toInt(), 2);
    } // each left half way
    // Both were left mid-way, yet the next run still starts at the first row.
    EXPECT_EQ(f.Rows(select, { { "n", 1 } }), (QStringList { "1|true", "2|false" }));

    // After B becomes INTEGER the stored true reads -1 and false 0, and the added C is NULL.
    f.Run({ "ALTER TABLE T ALTER COLUMN B INTEGER", "ALTER TABLE T ADD COLUMN C VARCHAR(5)" });
    EXPECT_EQ(f.Rows(select, { { "n", 1 } }), (QStringList { "1|-1", "2|0" })) << "B reads as an integer now";
    EXPECT_EQ(f.Db->GetColumns("T").size(), 3);
    EXPECT_EQ(f.Rows("SELECT * FROM T WHERE N = 1"), QStringList { "1|-1|NULL" });
    f.Run({ "DROP TABLE T" });
    // Once the table is dropped, preparing the same text fails instead of reusing the kept
    // statement.
    EXPECT_EQ(ErrorOf([&] { f.Db->Prepare(select); }).Kind(), TDbErrorKind::Other);
    f.Db->Close();
    EXPECT_FALSE(TConnection::IsFileInUse(f.File)) << "the kept statements are finalized by Close";
}

// A text run once leaves no statement behind; from its second run on one waits for the next run,
// which takes it back instead of preparing another.
TEST(Connection, AStatementIsKeptFromTheSecondRunOfItsText)
{
    TDbFixture f;
    f.Run({ "CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (1)" });
    // Lists every statement prepared on the connection's SQLite handle.
    const auto kept = [&] {
        QList<sqlite3_stmt*> statements;
        for (sqlite3_stmt* s = sqlite3_next_stmt(f.Db->Handle(), nullptr); s;
             s = sqlite3_next_stmt(f.Db->Handle(), s))
            statements.append(s);
        return statements;
    };
    EXPECT_EQ(f.Rows("SELECT A FROM T"), QStringList { "1" });
    // Run once, nothing is left; after the second run one is kept; the third run reuses that same
    // pointer, whose run counter then reads 2.
    EXPECT_TRUE(kept().isEmpty()) << "run once";
    EXPECT_EQ(f.Rows("SELECT A FROM T"), QStringList { "1" });
    const QList<sqlite3_stmt*> second = kept();
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(f.Rows("SELECT A FROM T"), QStringList { "1" });
    ASSERT_EQ(kept(), second);
    EXPECT_EQ(sqlite3_stmt_status(second.first(), SQLITE_STMTSTATUS_RUN, 0), 2)
        << "the third run took it back";
}

// Close reaches every statement still open, whichever of them went before.
TEST(Connection, CloseEndsTheStatementsLeftWhateverWentBefore)
{
    // Each case keeps different statements alive: the first, the second of the same text, the
    // third, or the first and third; the rest are destroyed before Close.
    for (const QList<int>& kept : QList<QList<int>> { { 0 }, { 1 }, { 2 }, { 0, 2 } }) {
        TDbFixture f;
        f.Run({ "CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (1)" });
        std::vector<std::optional<TStatement>> open;
        for (const char* sql : { "SELECT A FROM T", "SELECT A FROM T", "SELECT A + 1 FROM T" }) {
            open.emplace_back(f.Db->Prepare(sql));
            ASSERT_TRUE(open.back()->Next());
        }
        for (int i = 0; i < 3; ++i)
            if (!kept.contains(i))
                open[size_t(i)].reset();
        f.Db->Close();
        for (int i : kept)
            EXPECT_EQ(ErrorOf([&] { open[size_t(i)]->Next(); }).Kind(), TDbErrorKind::Other) << i;
        // Close must release the file in every case.
        EXPECT_FALSE(TConnection::IsFileInUse(f.File));
    }
}

// A compaction's copy is held open until it is in place, so that another program's sweep of
// what killed compactions left never takes it.
TEST(Connection, ACompactionHoldsItsCopyUntilItIsInPlace)
{
    TTestDir dir;
    const QString file = dir.Path("a.db");
    TConnection::CreateDatabase(file);
    {
        TConnection db;
        db.SetDataSource(file);
        db.Open();
        db.Execute("CREATE TABLE T (ID COUNTER, PRIMARY KEY (ID))");
    }
    QStringList held;
    // The callback gets the copy's path; at that moment PathsInUse lists it as held, and after
    // CompactInPlace the temporary name is gone.
    TConnection::CompactInPlace(
        file, dir.Path(".a.db.compact~"), [&](const QString& copy) { held = PathsInUse({ copy }); });
    EXPECT_EQ(held, QStringList { dir.Path(".a.db.compact~") });
    EXPECT_FALSE(QFileInfo::exists(dir.Path(".a.db.compact~")));
}

// What keeps a file from being used is told by its kind, naming the file: a file or a folder
// that may not be written (by its mode, so also for a superuser) is not touched at all; a full
// disk; a missing file.
TEST(Connection, BadSurroundingsAreToldByTheirKindNamingTheFile)
{
    TTestDir dir;
    const QString design = dir.Path("design.rivo"), sealed = dir.Path("sealed.rivo"), locked = dir.Path("locked");
    TConnection::CreateDatabase(design);
    TConnection::CreateDatabase(sealed);
    // Read-only bits for everyone on sealed, and a folder with no write bit for anyone.
    QFile::setPermissions(sealed, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QByteArray sealedBytes = ReadBytes(sealed);
    bool hooked = false;
    // Each case pairs an action with the error kind it must throw and the file that error must
    // name.
    const struct {
        const char* Name;
        QString File;
        std::function<void()> Fail;
        TDbErrorKind Kind;
    } cases[] = {
        { "read-only file", sealed,
            [&] {
                TConnection db;
                db.SetDataSource(sealed);
                db.SetExclusive(true);
                // hooked records whether BeforeConnect ran; it must stay false because the
                // read-only file is refused before that.
                db.BeforeConnect = [&](TConnection&) { hooked = true; };
                db.Open();
            },
            TDbErrorKind::ReadOnly },
        { "read-only folder", locked + "/new.db", [&] { TConnection::CreateDatabase(locked + "/new.db"); },
            TDbErrorKind::ReadOnly },
        { "full disk", design,
            [&] {
                TConnection db;
                db.SetDataSource(design);
                db.Open();
                db.Execute("CREATE TABLE T (TEXT MEMO)");
                // max_page_count caps the file at two pages past its current size, so 100 rows of
                // 4000 characters run out of room and report DiskFull.
                db.PrepareNative("PRAGMA max_page_count = " + QString::number(db.Scalar("PRAGMA page_count").toInt() + 2))
                    .Execute();
                for (int i = 0; i < 100; ++i)
                    db.Execute("INSERT INTO T (TEXT) VALUES (:T)", { { "T", QString(4000, 'x') } });
            },
            TDbErrorKind::DiskFull },
        { "missing file", dir.Path("gone.rivo"),
            [&] {
                TConnection db;
                db.SetDataSource(dir.Path("gone.rivo"));
                db.Open();
            },
            TDbErrorKind::NotFound },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const EDatabaseError error = ErrorOf(c.Fail);
        EXPECT_EQ(error.Kind(), c.Kind);
        // Paths are compared as absolute paths, so differently written names of one file still
        // match.
        EXPECT_EQ(QFileInfo(error.FileName()).absoluteFilePath(), QFileInfo(c.File).absoluteFilePath());
    }
    EXPECT_FALSE(hooked) << "a read-only file is not restored";
    EXPECT_EQ(ReadBytes(sealed), sealedBytes);
    EXPECT_FALSE(QFileInfo::exists(locked + "/new.db"));
    // Gives the owner write permission on the folder again so the test directory can be removed.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
