/*
 * Tests TdmDBUpdate, which brings a data file in line with the forms of an application database.
 * The fixture points fDesign at app.res and fData at app.db in a temporary folder. It also writes
 * a language file, so that refusals read as short strings such as "type T.WORD". Sync rewrites the
 * design's forms, runs one update, collects the refusals passed to OnError and keeps the backup
 * path, and returns the statements sent. Schema and Value then read the resulting data file, so
 * each test chains Syncs and compares the schema text.
 */
#include "ApplicationFixture.h"
#include "Connection.h"
#include "TestSupport.h"
#include "UDBUpdate.h"
#include "UJetConnection.h"

#include "ULang.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// FIELD_TYPE values of the design. Label, Shape and Button own no column, as the first test's
// schema shows.
enum : int { Text = 1, Numeric = 2, Currency = 3, List = 5, Date = 6, Image = 7, Check = 9, Rate = 11,
    Shape = 13, Label = 14, Memo = 15, Button = 16 };

// An application database and its data file, synchronised on demand.
class DBUpdate : public ::testing::Test {
protected:
    DBUpdate()
    {
        fDir.WriteFile("test.lng",
            "[frmMain]\nmsgSyncTypeRefused=type %1.%2\nmsgSyncUniqueRefused=unique %1.%2\n"
            "msgSyncBackupError=no copy %1\nmsgDataFileNotValid=foreign %1\n");
        Language.SetFileName(fDir.Path("test.lng"));
        // Both connections get the Jet file handlers, and their files are set here but not opened.
        InstallJetFileHandlers(fDesign, {});
        InstallJetFileHandlers(fData, {});
        fDesign.SetDataSource(fDir.Path("app.res"));
        fData.SetDataSource(fDir.Path("app.db"));
    }
    ~DBUpdate() override { Language.SetFileName(QString()); }

    // Writes the forms into the design, synchronises; the statements sent.
    QStringList Sync(const QList<TFormDef>& forms)
    {
        // Both connections are closed so the design file can be rewritten. fData is next used only
        // after UpdateDatabase has run.
        fDesign.Close();
        fData.Close();
        WriteApplicationDatabase(fDir.Path("app.res"), forms);
        fDesign.Open();
        TdmDBUpdate update(fDesign, fData);
        // Refusals go to this handler rather than stopping the update, so the remaining changes
        // are still made.
        update.OnError = [this](const EZidoError& error) {
            fErrors << error.Message();
            fDetails << error.Details();
        };
        update.UpdateDatabase();
        // Empty when the update made no backup.
        fBackup = update.BackupFile();
        return update.Statements();
    }

    // Each table as "NAME: column type, ...", then its indexes as "index NAME(column) unique".
    std::string Schema() const
    {
        QStringList lines;
        for (const QString& table : fData.GetTableNames()) {
            QStringList columns;
            for (const zdb::TColumnInfo& c : fData.GetColumns(table))
                columns << c.Name + ' ' + c.Type + (c.PrimaryKey ? " key" : "");
            lines << table + ": " + columns.join(", ");
            for (const zdb::TIndexInfo& i : fData.GetIndexes(table))
                lines << "index " + i.Name + '(' + i.Columns.join(',') + ')' + (i.Unique ? " unique" : "");
        }
        return lines.join('\n').toStdString();
    }

    QVariant Value(const QString& sql) { return fData.Scalar(sql); }

    TTestDir fDir;
    zdb::TConnection fDesign, fData;
    QStringList fErrors, fDetails;
    QString fBackup;
};

std::string Lines(const QStringList& lines)
{
    return lines.join('\n').toStdString();
}

// Six fields, of which only NAME, EMAIL and AGE own columns, and EMAIL is unique.
const TFormDef kClients { "CLIENTS",
    { { "NAME", Text }, { "EMAIL", Text, true }, { "AGE", Numeric }, { "TITLE", Label }, { "FRAME", Shape },
        { "GO", Button } } };

} // namespace

TEST_F(DBUpdate, ANewFileGetsATablePerFormWithItsDataColumnsAndUniqueIndexes)
{
    ASSERT_FALSE(QFileInfo::exists(fDir.Path("app.db")));
    Sync({ kClients, { "ITEMS", { { "PRICE", Currency }, { "SEEN", Date }, { "PHOTO", Image }, { "OK", Check },
                                 { "STARS", Rate }, { "NOTES", Memo }, { "KIND", List } } } });
    // Text and List give varchar(255), Numeric and Rate integer, Date DateTime, Image LongBinary,
    // Check Bit. A unique index is named TABLE_COLUMN.
    EXPECT_EQ(Schema(),
        Lines({ "CLIENTS: ID AUTOINCREMENT key, NAME varchar(255), EMAIL varchar(255), AGE integer",
            "index CLIENTS_EMAIL(EMAIL) unique",
            "ITEMS: ID AUTOINCREMENT key, PRICE Currency, SEEN DateTime, PHOTO LongBinary, OK Bit, STARS integer, "
            "NOTES Memo, KIND varchar(255)" }));
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join('\n').toStdString();
}

TEST_F(DBUpdate, AnUnchangedDesignSendsNothing)
{
    Sync({ kClients });
    // The second Sync of the same design returns an empty statement list.
    EXPECT_EQ(Sync({ kClients }), QStringList());
    EXPECT_TRUE(fErrors.isEmpty());
}

TEST_F(DBUpdate, ColumnsFollowTheFieldsAndKeepTheirValues)
{
    Sync({ { "T", { { "A", Text }, { "B", Text }, { "C", Text }, { "N", Numeric }, { "GONE", Text } } } });
    fData.Execute("INSERT INTO T (A, B, C, N, GONE) VALUES ('a', 'b', 'c', 7, 'g')");
    // A to Memo is altered; B to List and N to Rate keep their column type; D is added; GONE is dropped.
    const QStringList sent = Sync({ { "T", { { "A", Memo }, { "B", List }, { "C", Text }, { "N", Rate }, { "D", Date } } } });
    EXPECT_EQ(sent.size(), 3) << sent.join("\n---\n").toStdString();
    EXPECT_EQ(Schema(), Lines({ "T: ID AUTOINCREMENT key, A Memo, B varchar(255), C varchar(255), N integer, D DateTime" }));
    // Jet's & concatenates, so the kept row gives "a" & "b" & "c" & 7 = "abc7".
    EXPECT_EQ(Value("SELECT A & B & C & N FROM T").toString(), "abc7");
}

TEST_F(DBUpdate, AFieldWithAUniqueIndexCanBeRemoved)
{
    Sync({ kClients });
    // A hand-made index spanning EMAIL and NAME must not stop EMAIL from being dropped.
    fData.Execute("CREATE INDEX BY_HAND ON CLIENTS (EMAIL, NAME)");
    Sync({ { "CLIENTS", { { "NAME", Text } } } });
    EXPECT_EQ(Schema(), Lines({ "CLIENTS: ID AUTOINCREMENT key, NAME varchar(255)" }));
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join('\n').toStdString();
}

TEST_F(DBUpdate, TablesNoFormNamesAreDroppedAndTheKeyStays)
{
    const TFormDef items { "ITEMS", { { "LABEL", Text } } };
    Sync({ kClients, items });
    // BYHAND names no form, so it is dropped along with the old CLIENTS table.
    fData.Execute("CREATE TABLE BYHAND (X INTEGER)");
    fData.Execute("INSERT INTO CLIENTS (NAME) VALUES ('old')");
    // The form's table was renamed: a new, empty table; the old one goes with its rows.
    Sync({ { "CUSTOMERS", { { "NAME", Text } } }, items });
    const std::string schema = Lines({ "CUSTOMERS: ID AUTOINCREMENT key, NAME varchar(255)",
        "ITEMS: ID AUTOINCREMENT key, LABEL varchar(255)" });
    EXPECT_EQ(Schema(), schema);
    EXPECT_EQ(Value("SELECT count(*) FROM CUSTOMERS").toInt(), 0);
    // A field named ID is the key itself.
    Sync({ { "CUSTOMERS", { { "ID", Numeric }, { "NAME", Text } } }, items });
    // The schema is unchanged: no second ID column is added.
    EXPECT_EQ(Schema(), schema);
}

TEST_F(DBUpdate, RefusedChangesAreReportedByNameAndTheRestIsDone)
{
    Sync({ { "T", { { "CODE", Text }, { "MAIL", Text }, { "WORD", Text } } } });
    fData.Execute("INSERT INTO T (CODE, MAIL, WORD) VALUES ('x1', 'same', 'abc')");
    fData.Execute("INSERT INTO T (CODE, MAIL, WORD) VALUES ('x2', 'same', 'def')");
    // MAIL repeats under its new unique flag; WORD cannot become a number.
    Sync({ { "T", { { "CODE", Text, true }, { "MAIL", Text, true }, { "WORD", Numeric } } } });
    // Both refusals are reported, the type one first.
    EXPECT_EQ(fErrors, QStringList({ "type T.WORD", "unique T.MAIL" }));
    // the engine's words wait in the details
    ASSERT_EQ(fDetails.size(), 2);
    EXPECT_TRUE(fDetails[1].contains("CREATE UNIQUE INDEX")) << fDetails[1].toStdString();
    EXPECT_FALSE(fDetails[0].isEmpty());
    // CODE still gets its index because x1 and x2 differ. MAIL gets none, and WORD stays text.
    EXPECT_EQ(Schema(), Lines({ "T: ID AUTOINCREMENT key, CODE varchar(255), MAIL varchar(255), WORD varchar(255)",
                            "index T_CODE(CODE) unique" }));
    EXPECT_EQ(Value("SELECT WORD FROM T WHERE CODE='x2'").toString(), "def");

    // A unique flag removed loses its index.
    Sync({ { "T", { { "CODE", Text }, { "MAIL", Text }, { "WORD", Text } } } });
    EXPECT_EQ(Schema(), Lines({ "T: ID AUTOINCREMENT key, CODE varchar(255), MAIL varchar(255), WORD varchar(255)" }));
}

// The file is backed up beside itself before a step drops a value, and only then; the copy
// holds what was dropped.
TEST_F(DBUpdate, DroppingAValueBacksTheDataFileUpFirst)
{
    // S stays: a data file in which no table is a form's is another application's
    const TFormDef stays { "S", { { "X", Text } } };
    const TFormDef before { "T", { { "KEEP", Text }, { "GONE", Text } } };
    // A case with no Kept query expects no backup at all.
    const struct {
        const char* Name;
        const char* Fill;
        QList<TFormDef> After;
        const char* Kept; // the query that reads the dropped value in the copy
    } cases[] = {
        { "a column with a value", "INSERT INTO T (KEEP, GONE) VALUES ('k', 'lost')",
            { { "T", { { "KEEP", Text } } } }, "SELECT GONE FROM T" },
        { "a column of nulls", "INSERT INTO T (KEEP) VALUES ('k')", { { "T", { { "KEEP", Text } } } },
            nullptr },
        { "a table with a row", "INSERT INTO T (KEEP) VALUES ('lost')", { { "U", { { "KEEP", Text } } } },
            "SELECT KEEP FROM T" },
        { "an empty table", nullptr, { { "U", { { "KEEP", Text } } } }, nullptr },
        { "a column added", "INSERT INTO T (KEEP, GONE) VALUES ('k', 'g')",
            { { "T", { { "KEEP", Text }, { "GONE", Memo }, { "NEW", Date } } } }, nullptr },
    };
    const QDir dir(fDir.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a new data file with no backups left from earlier cases.
        fData.Close();
        QFile::remove(fDir.Path("app.db"));
        for (const QString& old : dir.entryList({ "*.bck" }))
            QFile::remove(dir.filePath(old));
        Sync({ stays, before });
        if (c.Fill)
            fData.Execute(c.Fill);
        // Each case has exactly one form after the change, taken with first().
        Sync({ stays, c.After.first() });
        const QStringList backups = dir.entryList({ "*.bck" });
        if (!c.Kept) {
            EXPECT_TRUE(backups.isEmpty()) << backups.join(' ').toStdString();
            EXPECT_TRUE(fBackup.isEmpty());
            continue;
        }
        ASSERT_EQ(backups.size(), 1);
        EXPECT_EQ(fBackup, dir.filePath(backups.first()));
        // The backup is named after the data file's base name, then a space and the date and time
        // with dashes, then .bck.
        EXPECT_TRUE(QRegularExpression(R"(^app \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.bck$)")
                        .match(backups.first())
                        .hasMatch())
            << backups.first().toStdString();
        zdb::TConnection copy;
        InstallJetFileHandlers(copy, {});
        copy.SetDataSource(fBackup);
        copy.Open();
        EXPECT_EQ(copy.Scalar(c.Kept).toString(), "lost");
        // the synchronisation itself still drops it
        EXPECT_EQ(Schema(),
            Lines({ "S: ID AUTOINCREMENT key, X varchar(255)",
                c.After.first().Table + ": ID AUTOINCREMENT key, KEEP varchar(255)" }));
    }
}

// A restore or a compaction killed midway leaves its copy and the copy's journal beside the data
// file; the next start removes them, but nothing that only looks alike, nor a copy that a
// running command still holds.
TEST_F(DBUpdate, TheStartRemovesWhatAKilledRestoreOrCompactionLeft)
{
    Sync({ kClients });
    // Left-overs are hidden names of the data file with a trailing ~, plus their journals. The
    // look-alikes differ in base name, in the ~, in the leading dot or in the file they belong to.
    const QStringList left { ".app.db.part~", ".app.db.part~-journal", ".app.db.compact~",
        ".app.db.compact~-journal" };
    const QStringList alike { ".app.res.compact~", ".app.db.part", "app.db.compact~", ".other.db.part~" };
    for (const QString& name : left + alike)
        fDir.WriteFile(name, "a copy");
    {
        // While the holder lives, the held compaction copy must survive a start, yet the unheld
        // part copy is removed.
        const TFileHolder compacting(fDir.Path(".app.db.compact~"), fDir.Path());
        Sync({ kClients });
        EXPECT_TRUE(QFile::exists(fDir.Path(".app.db.compact~")));
        EXPECT_FALSE(QFile::exists(fDir.Path(".app.db.part~")));
    }
    // Once the holder is gone, the next start removes every left-over.
    Sync({ kClients });
    for (const QString& name : left)
        EXPECT_FALSE(QFile::exists(fDir.Path(name))) << name.toStdString();
    for (const QString& name : alike)
        EXPECT_TRUE(QFile::exists(fDir.Path(name))) << name.toStdString();
}

// A column dropped rebuilds its table, which frees the room of the former one: the start gives
// it back, so the file does not grow; a change that frees little leaves the file alone.
TEST_F(DBUpdate, TheRoomADroppedColumnFreedIsGivenBack)
{
    const TFormDef wide { "T", { { "KEEP", Text }, { "GONE", Memo } } };
    Sync({ wide });
    fData.BeginTrans();
    // 3000 rows with 400 characters each in GONE, so dropping that column frees many pages.
    for (int i = 0; i < 3000; ++i)
        fData.Execute("INSERT INTO T (KEEP, GONE) VALUES (:k, :g)",
            { { "k", QString(200, 'k') }, { "g", QString(400, 'g') } });
    fData.CommitTrans();
    fData.Close();
    const qint64 before = QFileInfo(fDir.Path("app.db")).size();
    int compactions = 0;
    const auto sync = [&](const QList<TFormDef>& forms) {
        fDesign.Close();
        fData.Close();
        WriteApplicationDatabase(fDir.Path("app.res"), forms);
        fDesign.Open();
        TdmDBUpdate update(fDesign, fData);
        // Each compaction the update asks for is counted and run in place through RunHere.
        update.RunWork = [&](const TWork& work) {
            ++compactions;
            RunHere(work);
        };
        update.UpdateDatabase();
    };

    sync({ { "T", { { "KEEP", Text }, { "GONE", Memo }, { "NEW", Date } } } }); // a column added
    // Adding a column frees nothing, so no compaction is run.
    EXPECT_EQ(compactions, 0);
    sync({ { "T", { { "KEEP", Text }, { "NEW", Date } } } });
    EXPECT_EQ(compactions, 1);
    EXPECT_TRUE(fData.Connected());
    EXPECT_LT(Value("PRAGMA freelist_count").toLongLong(), 16);
    EXPECT_EQ(Value("SELECT count(*) FROM T WHERE KEEP LIKE 'k%'").toInt(), 3000);
    EXPECT_LT(QFileInfo(fDir.Path("app.db")).size(), before);
    // No hidden working copies of app.db are left beside it.
    EXPECT_EQ(QDir(fDir.Path()).entryList({ ".app.db*" }, QDir::Files | QDir::Hidden), QStringList());
}

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    // A missing file reads as "<missing>", so a before/after comparison still holds when the file
    // is absent.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A file that is not this application's data is refused naming it, before anything is written
// to it; one that shares a table with the forms, or holds no row, is this application's.
TEST_F(DBUpdate, ADataFileOfAnotherKindIsRefusedUntouched)
{
    // Returns a maker that syncs a design with only the form ORDERS, optionally adds a row, and
    // closes the file.
    const auto otherData = [&](const char* fill) {
        return [this, fill] {
            Sync({ { "ORDERS", { { "REF", Text } } } });
            if (fill)
                fData.Execute(fill);
            fData.Close();
        };
    };
    const struct {
        const char* Name;
        std::function<void()> Make; // writes app.db
        bool Refused;
    } cases[] = {
        { "an application database", [&] { WriteApplicationDatabase(fDir.Path("app.db"), { kClients }); },
            true },
        { "tables of no form that hold rows", otherData("INSERT INTO ORDERS (REF) VALUES ('r1')"), false },
        { "a text file", [&] { fDir.WriteFile("app.db", "name;email\nAnn;ann@example.org\n"); }, true },
        { "an empty file", [&] { fDir.WriteFile("app.db", QByteArray()); }, true },
        { "a plain SQLite file",
            [&] {
                // Makes a SQLite file outside the program with the sqlite3 command-line tool,
                // which must be on the path.
                ASSERT_EQ(QProcess::execute(
                              "sqlite3", { fDir.Path("app.db"), "CREATE TABLE CLIENTS (NAME TEXT);" }),
                    0);
            },
            true },
        { "other tables without a row", otherData(nullptr), false },
        { "a table of the forms beside others",
            [&] {
                Sync({ kClients, { "ORDERS", { { "REF", Text } } } });
                fData.Execute("INSERT INTO ORDERS (REF) VALUES ('r1')");
                fData.Close();
            },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fData.Close();
        // Each case starts with no data file and no backups.
        for (const QString& file : QDir(fDir.Path()).entryList({ "app.db", "*.bck" }))
            QFile::remove(fDir.Path(file));
        c.Make();
        const QByteArray before = Bytes(fDir.Path("app.db"));
        QString refusal;
        try {
            Sync({ kClients });
        } catch (const EZidoError& e) {
            refusal = e.Message();
        }
        if (!c.Refused) {
            EXPECT_EQ(refusal, QString());
            // An accepted file gets the CLIENTS table, and ORDERS, which no form names, is dropped
            // even when it holds rows.
            EXPECT_TRUE(fData.GetTableNames().contains("CLIENTS"));
            EXPECT_FALSE(fData.GetTableNames().contains("ORDERS"));
            continue;
        }
        EXPECT_EQ(refusal, "foreign " + fDir.Path("app.db"));
        EXPECT_FALSE(fData.Connected());
        // A refused file is byte-for-byte the same and has no backup beside it.
        EXPECT_EQ(Bytes(fDir.Path("app.db")), before);
        EXPECT_EQ(QDir(fDir.Path()).entryList({ "*.bck" }), QStringList());
    }
}

TEST_F(DBUpdate, NamesAreQuoted)
{
    // Table and column names that are SQL keywords still work, so the statements must quote them.
    Sync({ { "ORDER", { { "SELECT", Text, true }, { "FROM", Numeric } } } });
    EXPECT_EQ(Schema(), Lines({ "ORDER: ID AUTOINCREMENT key, SELECT varchar(255), FROM integer",
                            "index ORDER_SELECT(SELECT) unique" }));
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join('\n').toStdString();
}

TEST(DBUpdateTypes, ColumnTypesOfFieldTypesAndBack)
{
    for (int type = 0; type <= 18; ++type) {
        const TDesignFieldType design = FieldTypeFromValue(type);
        const QString sql = FieldTypeToSQL(design);
        const bool owns = IsDataFieldType(design) && design != TDesignFieldType::PageControl;
        // A field type has a column type only when it is a data type other than PageControl. None
        // is the one exception, which also gets a non-empty column type.
        EXPECT_EQ(!sql.isEmpty(), owns || design == TDesignFieldType::None) << type;
    }
    EXPECT_EQ(DataTypeToFieldType(zdb::TFieldKind::Memo), TDesignFieldType::Memo);
    // A Float column has no matching field type and maps back to None.
    EXPECT_EQ(DataTypeToFieldType(zdb::TFieldKind::Float), TDesignFieldType::None);
}
