/*
 * Tests the generic engine used by the query builder: how names are quoted, how a table is
 * referenced in SQL, how its table and field lists are filled, and how the design-table engine
 * builds them from a database. The cases check TDBEngineGeneric directly, the sample fake engine,
 * and TdmFields over a database built on disk.
 */
#include "Connection.h"
#include "Errors.h"
#include "FakeEngine.h"
#include "TdmFields.h"
#include "TestSupport.h"
#include "ULang.h"

#include <gtest/gtest.h>

// Names of letters, digits, underscore or $ stay bare; reserved words, blanks, non-ASCII letters
// and the empty name go in brackets.
TEST(QueryEngine, QuoteNameBracketsReservedWordsAndOtherCharacters)
{
    const struct {
        const char* name;
        const char* quoted;
    } cases[] = {
        { "T_CLIENT", "T_CLIENT" },
        { "DATE", "[DATE]" },
        { "USER", "[USER]" },
        { "VALUE", "[VALUE]" },
        { "Date", "Date" },             // the search is case-sensitive
        { "Connection", "[Connection]" }, // the one word not in capitals
        { "CONNECTION", "CONNECTION" },
        { "ORDER LINES", "[ORDER LINES]" },
        { "A$B", "A$B" },
        { "1ST", "1ST" },
        { "\xc3\x89T\xc3\x89", "[\xc3\x89T\xc3\x89]" },
        { "", "[]" }, // two blanks stand in the word text
        { "GROUP_COMMIT_", "[GROUP_COMMIT_]" },
        { "YEARDAY", "[YEARDAY]" },
        { "ACTION", "[ACTION]" },
        { "ACT", "ACT" },
    };
    Language.SetFileName(SourcePath("data/Langs/English.lng"));
    TDBEngineGeneric engine;
    for (const auto& c : cases) {
        EXPECT_EQ(engine.QuoteName(QString::fromUtf8(c.name)), QString::fromUtf8(c.quoted)) << c.name;
        EXPECT_EQ(engine.QuoteField(QString::fromUtf8(c.name)), QString::fromUtf8(c.quoted)) << c.name;
    }
    // These characters cannot stand inside brackets, so quoting them throws.
    for (const char* bad : { "A]B", "A\nB", "A\rB" })
        EXPECT_THROW(engine.QuoteName(QString::fromLatin1(bad)), EZidoError) << bad;
}

// The alias is added only when it differs from the table name, and the name is quoted as QuoteName
// does.
TEST(QueryEngine, TableReferenceEndsWithABlank)
{
    TDBEngineGeneric engine;
    TQueryTable table;
    table.TableName = table.Alias = "T_A";
    EXPECT_EQ(engine.TableReference(table), "T_A ");
    table.Alias = "T_A_1";
    EXPECT_EQ(engine.TableReference(table), "T_A T_A_1 ");
    table.TableName = "ORDER";
    table.Alias = "ORDER";
    EXPECT_EQ(engine.TableReference(table), "[ORDER] ");
}

// Reading replaces the lists rather than adding to them; with no handlers they stay empty and
// there is no result set.
TEST(QueryEngine, ListsAreReplacedAndStayEmptyWithoutHandlers)
{
    TDBEngineGeneric engine;
    engine.TablesList << "old";
    engine.FieldsList << "old";
    engine.FieldsTypeList << "old";
    engine.FieldsAliasList << "old";
    engine.ReadTableList();
    engine.ReadFieldList("T");
    EXPECT_TRUE(engine.TablesList.isEmpty());
    EXPECT_TRUE(engine.FieldsList.isEmpty() && engine.FieldsTypeList.isEmpty() && engine.FieldsAliasList.isEmpty());
    EXPECT_EQ(engine.ResultDataSet(), nullptr);

    TFakeEngine& fake = SampleEngine();
    // Reading a second table leaves only its fields: T_PRODUCT's are gone.
    fake.Engine.ReadFieldList("T_PRODUCT");
    fake.Engine.ReadFieldList("T_CLIENT");
    EXPECT_EQ(fake.Engine.FieldsList, (QStringList { "ID", "NAME", "TOWN" }));
    EXPECT_EQ(fake.Engine.FieldsTypeList, (QStringList { "Numeric", "Text", "Text" }));
}

// TdmFields reads its tables from T_FORM and its fields from T_FORM_FIELDS.
TEST(QueryEngine, DesignFieldsAnswerTheEngineTheyOwn)
{
    TTestDir dir;
    zdb::TConnection db;
    zdb::TConnection::CreateDatabase(dir.Path("d.rivo"));
    db.SetDataSource(dir.Path("d.rivo"));
    db.Open();
    db.Execute("CREATE TABLE T_FORM (PK_FORM INTEGER, TABLE_NAME VARCHAR(50), CAPTION VARCHAR(50), NORDER INTEGER)");
    db.Execute("CREATE TABLE T_FORM_FIELDS (FK_FORM INTEGER, FIELD_NAME VARCHAR(50), FIELD_TYPE INTEGER, "
               "CAPTION VARCHAR(50), NORDER INTEGER)");
    db.Execute("INSERT INTO T_FORM VALUES (1, 'CLIENTS', 'Clients', 1)");
    db.Execute("INSERT INTO T_FORM_FIELDS VALUES (1, 'NAME', 1, 'Name', 1)");
    TdmFields fields(db);
    fields.DBEngineGeneric.ReadTableList();
    fields.DBEngineGeneric.ReadFieldList("CLIENTS");
    EXPECT_EQ(fields.DBEngineGeneric.TablesList, QStringList { "CLIENTS" });
    // ID comes first although only NAME was designed, and the captions become the aliases.
    EXPECT_EQ(fields.DBEngineGeneric.FieldsList, (QStringList { "ID", "NAME" }));
    EXPECT_EQ(fields.DBEngineGeneric.FieldsAliasList, (QStringList { "ID", "Name" }));
}
