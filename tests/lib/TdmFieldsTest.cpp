/*
 * Tests TdmFields, which answers the generic engine's table and field lists from a design's T_FORM
 * and T_FORM_FIELDS tables. The fixture creates both tables in a fresh design file and fills them
 * with three forms, and each test reads back through the fields member built on that connection.
 */
#include "Connection.h"
#include "TdmFields.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Forms CLIENTS (NORDER 2) and ORDERS (NORDER 1), and EMPTY with only fixed controls.
class TdmFieldsTest : public ::testing::Test {
protected:
    TdmFieldsTest()
    {
        const QString file = dir.Path("design.rivo");
        zdb::TConnection::CreateDatabase(file);
        db.SetDataSource(file);
        db.Open();
        // Field rows go in out of NORDER order, so the tests show results sorted by NORDER and not
        // by insertion.
        for (const char* sql : {
                 "CREATE TABLE T_FORM (PK_FORM INTEGER, TABLE_NAME VARCHAR(50), CAPTION VARCHAR(50), NORDER INTEGER)",
                 "CREATE TABLE T_FORM_FIELDS (PK_FORM_FIELD COUNTER, FK_FORM INTEGER, FIELD_NAME VARCHAR(50), "
                 "FIELD_TYPE INTEGER, CAPTION VARCHAR(50), NORDER INTEGER)",
                 "INSERT INTO T_FORM VALUES (1, 'CLIENTS', 'Clients', 2)",
                 "INSERT INTO T_FORM VALUES (2, 'ORDERS', 'Orders', 1)",
                 "INSERT INTO T_FORM VALUES (3, 'EMPTY', 'Empty', 3)",
                 "INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) "
                 "VALUES (1, 'TOWN', 5, 'Town', 3)",
                 "INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) "
                 "VALUES (1, 'NAME', 1, 'Name', 1)",
                 "INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) "
                 "VALUES (1, 'Label1', 14, 'A label', 2)",
                 "INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) "
                 "VALUES (1, 'NOTES', 15, 'Notes', 4)",
                 "INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) "
                 "VALUES (2, 'TOTAL', 3, 'Total', 1)",
                 "INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) "
                 "VALUES (3, 'Shape1', 13, '', 1)",
                 "INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) "
                 "VALUES (3, 'Odd', 99, 'Unknown type', 2)",
             })
            db.Execute(QString::fromLatin1(sql));
    }

    TTestDir dir;
    zdb::TConnection db;
    // Declared after db, so the reference it takes is to an already constructed connection.
    TdmFields fields { db };
};

} // namespace

TEST_F(TdmFieldsTest, TablesInFormOrder)
{
    // The kept entry shows results are appended to the list; forms follow NORDER: ORDERS (1),
    // CLIENTS (2), EMPTY (3).
    QStringList tables { "kept" };
    fields.DBEngineGenericGetTables(tables);
    EXPECT_EQ(tables, (QStringList { "kept", "ORDERS", "CLIENTS", "EMPTY" }));
}

TEST_F(TdmFieldsTest, DataFieldsAfterTheKey)
{
    QStringList names { "kept" }, types, aliases;
    // ID comes first as Numeric with itself as alias; the data fields follow by NORDER with the
    // label row (type 14) left out, types 1, 5 and 15 named Text, List and Memo, and aliases taken
    // from CAPTION.
    fields.DBEngineGenericGetFields("CLIENTS", names, types, aliases);
    EXPECT_EQ(names, (QStringList { "kept", "ID", "NAME", "TOWN", "NOTES" }));
    EXPECT_EQ(types, (QStringList { "Numeric", "Text", "List", "Memo" }));
    EXPECT_EQ(aliases, (QStringList { "ID", "Name", "Town", "Notes" }));
}

TEST_F(TdmFieldsTest, TableWithoutDataFieldsOrUnknownGivesTheKeyOnly)
{
    // An unknown name and one holding quotes give the same key-only lists as a form without data
    // fields.
    for (const QString& table : { QStringLiteral("EMPTY"), QStringLiteral("NOPE"), QStringLiteral("X' OR '1'='1") }) {
        QStringList names, types, aliases;
        fields.DBEngineGenericGetFields(table, names, types, aliases);
        EXPECT_EQ(names, QStringList { "ID" }) << table.toStdString();
        EXPECT_EQ(types, QStringList { "Numeric" });
        EXPECT_EQ(aliases, QStringList { "ID" });
    }
}
