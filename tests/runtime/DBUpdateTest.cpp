#include "ApplicationFixture.h"
#include "Connection.h"
#include "TestSupport.h"
#include "UDBUpdate.h"
#include "UJetConnection.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

enum : int { Text = 1, Numeric = 2, Currency = 3, List = 5, Date = 6, Image = 7, Check = 9, Rate = 11,
    Shape = 13, Label = 14, Memo = 15, Button = 16 };

// An application database and its data file, synchronised on demand.
class DBUpdate : public ::testing::Test {
protected:
    DBUpdate()
    {
        InstallJetFileHandlers(fDesign, {});
        InstallJetFileHandlers(fData, {});
        fDesign.SetDataSource(fDir.Path("app.res"));
        fData.SetDataSource(fDir.Path("app.db"));
    }

    // Writes the forms into the design, synchronises; the statements sent.
    QStringList Sync(const QList<TFormDef>& forms)
    {
        fDesign.Close();
        fData.Close();
        WriteApplicationDatabase(fDir.Path("app.res"), forms);
        fDesign.Open();
        TdmDBUpdate update(fDesign, fData);
        update.OnError = [this](const QString& message) { fErrors << message; };
        update.UpdateDatabase();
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
    QStringList fErrors;
};

std::string Lines(const QStringList& lines)
{
    return lines.join('\n').toStdString();
}

const TFormDef kClients { "CLIENTS",
    { { "NAME", Text }, { "EMAIL", Text, true }, { "AGE", Numeric }, { "TITLE", Label }, { "FRAME", Shape },
        { "GO", Button } } };

} // namespace

TEST_F(DBUpdate, ANewFileGetsATablePerFormWithItsDataColumnsAndUniqueIndexes)
{
    ASSERT_FALSE(QFileInfo::exists(fDir.Path("app.db")));
    Sync({ kClients, { "ITEMS", { { "PRICE", Currency }, { "SEEN", Date }, { "PHOTO", Image }, { "OK", Check },
                                 { "STARS", Rate }, { "NOTES", Memo }, { "KIND", List } } } });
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
    EXPECT_EQ(Value("SELECT A & B & C & N FROM T").toString(), "abc7");
}

TEST_F(DBUpdate, AFieldWithAUniqueIndexCanBeRemoved)
{
    Sync({ kClients });
    fData.Execute("CREATE INDEX BY_HAND ON CLIENTS (EMAIL, NAME)");
    Sync({ { "CLIENTS", { { "NAME", Text } } } });
    EXPECT_EQ(Schema(), Lines({ "CLIENTS: ID AUTOINCREMENT key, NAME varchar(255)" }));
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join('\n').toStdString();
}

TEST_F(DBUpdate, TablesNoFormNamesAreDroppedAndTheKeyStays)
{
    Sync({ kClients });
    fData.Execute("CREATE TABLE BYHAND (X INTEGER)");
    fData.Execute("INSERT INTO CLIENTS (NAME) VALUES ('old')");
    // The form's table was renamed: a new, empty table; the old one goes with its rows.
    Sync({ { "CUSTOMERS", { { "NAME", Text } } } });
    EXPECT_EQ(Schema(), Lines({ "CUSTOMERS: ID AUTOINCREMENT key, NAME varchar(255)" }));
    EXPECT_EQ(Value("SELECT count(*) FROM CUSTOMERS").toInt(), 0);
    // A field named ID is the key itself.
    Sync({ { "CUSTOMERS", { { "ID", Numeric }, { "NAME", Text } } } });
    EXPECT_EQ(Schema(), Lines({ "CUSTOMERS: ID AUTOINCREMENT key, NAME varchar(255)" }));
}

TEST_F(DBUpdate, RefusedChangesAreReportedByNameAndTheRestIsDone)
{
    Sync({ { "T", { { "CODE", Text }, { "MAIL", Text }, { "WORD", Text } } } });
    fData.Execute("INSERT INTO T (CODE, MAIL, WORD) VALUES ('x1', 'same', 'abc')");
    fData.Execute("INSERT INTO T (CODE, MAIL, WORD) VALUES ('x2', 'same', 'def')");
    // MAIL repeats under its new unique flag; WORD cannot become a number.
    Sync({ { "T", { { "CODE", Text, true }, { "MAIL", Text, true }, { "WORD", Numeric } } } });
    ASSERT_EQ(fErrors.size(), 2) << fErrors.join('\n').toStdString();
    EXPECT_TRUE(fErrors[0].endsWith("\nT WORD")) << fErrors[0].toStdString();
    EXPECT_TRUE(fErrors[1].endsWith("\nT MAIL")) << fErrors[1].toStdString();
    EXPECT_EQ(Schema(), Lines({ "T: ID AUTOINCREMENT key, CODE varchar(255), MAIL varchar(255), WORD varchar(255)",
                            "index T_CODE(CODE) unique" }));
    EXPECT_EQ(Value("SELECT WORD FROM T WHERE CODE='x2'").toString(), "def");

    // A unique flag removed loses its index.
    Sync({ { "T", { { "CODE", Text }, { "MAIL", Text }, { "WORD", Text } } } });
    EXPECT_EQ(Schema(), Lines({ "T: ID AUTOINCREMENT key, CODE varchar(255), MAIL varchar(255), WORD varchar(255)" }));
}

TEST_F(DBUpdate, NamesAreQuoted)
{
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
        EXPECT_EQ(!sql.isEmpty(), owns || design == TDesignFieldType::None) << type;
    }
    EXPECT_EQ(DataTypeToFieldType(zdb::TFieldKind::Memo), TDesignFieldType::Memo);
    EXPECT_EQ(DataTypeToFieldType(zdb::TFieldKind::Float), TDesignFieldType::None);
}
