#include "DbTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zdb;

namespace {

// Runs f and returns the EDatabaseError it throws; any other exception passes straight through.
// When f returns normally, ADD_FAILURE marks the test failed without stopping it, and a
// placeholder of kind Other is returned so callers can still call Kind, Message or Statement on
// it.
template <typename F>
EDatabaseError ErrorOf(F&& f)
{
    try {
        f();
    } catch (const EDatabaseError& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return EDatabaseError(TDbErrorKind::Other, "none");
}

// The schema of a table as SQLite reports it: columns, foreign keys, indexes.
QStringList Dump(TDbFixture& f, const QString& table)
{
    QStringList lines;
    const QVariantMap t{{"t", table}};
    // Each table_info row renders like "col PK_REPORT|INTEGER|1|1": name, declared type, NOT NULL
    // flag, and position in the primary key, which is 0 for columns outside it.
    for (const QString& r : f.Rows("SELECT name, type, [notnull], pk FROM pragma_table_info(:t)", t))
        lines << "col " + r;
    // Foreign keys are sorted by source column so the expected lists do not depend on the order
    // SQLite keeps them in.
    for (const QString& r : f.Rows("SELECT [from], [table], [to], on_delete FROM pragma_foreign_key_list(:t) ORDER BY [from]", t))
        lines << "fk " + r;
    // origin 'c' keeps only indexes made by CREATE INDEX and leaves out SQLite's automatic key and
    // UNIQUE indexes. group_concat lists each index's columns, and the name appears as stored,
    // e.g. T_REPORT.T_REPORT_CAPTION.
    for (const QString& r : f.Rows("SELECT l.name, l.[unique], group_concat(i.name) FROM pragma_index_list(:t) l, "
                                   "pragma_index_info(l.name) i WHERE l.origin = 'c' GROUP BY l.name ORDER BY l.name", t))
        lines << "index " + r;
    return lines;
}

// The base tables of a design template, with a few rows.
const QStringList BaseDesign = {
    "CREATE TABLE T_APPLICATION (PAPPLICATION INTEGER NOT NULL, PNAME VARCHAR(255) NOT NULL, PVALUE MEMO, BVALUE LongBinary, "
    "PRIMARY KEY (PAPPLICATION, PNAME))",
    "CREATE TABLE T_FORM (PK_FORM COUNTER, TABLE_NAME VARCHAR(255), CAPTION VARCHAR(255), CATEGORY VARCHAR(255), NORDER INTEGER, "
    "ICON LongBinary, ICON_TYPE VARCHAR(10), CREATED DATETIME, UPDATED DATETIME, AWIDTH INTEGER, AHEIGHT INTEGER, PRIMARY KEY (PK_FORM))",
    "CREATE UNIQUE INDEX T_FORM_CAPTION ON T_FORM (CAPTION)",
    "CREATE TABLE T_FORM_FIELDS (PK_FORM_FIELD COUNTER, FK_FORM INTEGER, NORDER INTEGER, CAPTION VARCHAR(255), FIELD_NAME VARCHAR(255), "
    "FIELD_TYPE INTEGER, REQUIRED BIT, FREAD_ONLY BIT, [VALUES] MEMO, PRIMARY KEY (PK_FORM_FIELD))",
    "ALTER TABLE T_FORM_FIELDS ADD CONSTRAINT T_FORMT_FORM_FIELDS FOREIGN KEY (FK_FORM) REFERENCES T_FORM (PK_FORM) ON DELETE CASCADE",
    "CREATE TABLE T_VIEW (PK_VIEW COUNTER, CAPTION VARCHAR(255), CATEGORY VARCHAR(255), NORDER INTEGER, QUERY_SRC MEMO, QUERY_SQL MEMO, "
    "PRIMARY KEY (PK_VIEW))",
    "CREATE UNIQUE INDEX T_VIEW_CAPTION ON T_VIEW (CAPTION)",
    "CREATE TABLE T_REPORT (PK_REPORT COUNTER, FK_VIEW INTEGER, CAPTION VARCHAR(255), AWIDTH INTEGER, AHEIGHT INTEGER, PRIMARY KEY (PK_REPORT))",
    "CREATE UNIQUE INDEX T_REPORT_CAPTION ON T_REPORT (CAPTION)",
    "ALTER TABLE T_REPORT ADD CONSTRAINT T_VIEWT_REPORT FOREIGN KEY (FK_VIEW) REFERENCES T_VIEW (PK_VIEW)",
    "CREATE TABLE T_REPORT_FIELDS (FK_REPORT INTEGER, NORDER INTEGER, CAPTION VARCHAR(255), ENABLED BIT)",
    "ALTER TABLE T_REPORT_FIELDS ADD CONSTRAINT T_REPORTT_REPORT_FIELDS FOREIGN KEY (FK_REPORT) REFERENCES T_REPORT (PK_REPORT) ON DELETE CASCADE",
    "INSERT INTO T_APPLICATION (PAPPLICATION, PNAME, PVALUE) VALUES (1, 'Path', 'w')",
    "INSERT INTO T_APPLICATION (PAPPLICATION, PNAME, PVALUE) VALUES (3, 'Theme', 'j')",
    "INSERT INTO T_FORM (TABLE_NAME, CAPTION, NORDER, AWIDTH, AHEIGHT) VALUES ('CLIENTS', 'Clients', 1, 100, 50)",
    "INSERT INTO T_FORM_FIELDS (FK_FORM, NORDER, FIELD_NAME, FIELD_TYPE, FREAD_ONLY) VALUES (1, 1, 'NAME', 1, true)",
    "INSERT INTO T_VIEW (CAPTION) VALUES ('All clients')",
    "INSERT INTO T_REPORT (FK_VIEW, CAPTION, AWIDTH) VALUES (1, 'List', 600)",
    "INSERT INTO T_REPORT_FIELDS (FK_REPORT, NORDER, CAPTION, ENABLED) VALUES (1, 1, 'Name', true)",
};

// The upgrade ladder of the design schema, statement for statement.
const QStringList Upgrade = {
    "CREATE TABLE T_SECURITY_PROFIL (PK_PROFIL AUTOINCREMENT NOT NULL, PROFIL VARCHAR(30), ANOMYMOUS BIT, PRIMARY KEY (PK_PROFIL))",
    "CREATE UNIQUE INDEX PROFILIX ON T_SECURITY_PROFIL (PROFIL)",
    "CREATE TABLE T_SECURITY_FORM (FK_PROFIL INTEGER NOT NULL , FK_FORM INTEGER NOT NULL, CMD_SELECT BIT, CMD_UPDATE BIT, CMD_INSERT BIT, CMD_DELETE BIT, PRIMARY KEY (FK_PROFIL,FK_FORM))",
    "ALTER TABLE T_SECURITY_FORM ADD CONSTRAINT FK_FORM2 FOREIGN KEY (FK_FORM) REFERENCES T_FORM( PK_FORM) ON DELETE CASCADE",
    "CREATE TABLE T_SECURITY_VIEW (FK_PROFIL INTEGER NOT NULL , FK_VIEW INTEGER NOT NULL,  PRIMARY KEY (FK_PROFIL, FK_VIEW))",
    "ALTER TABLE T_SECURITY_VIEW ADD CONSTRAINT FK_VIEW2 FOREIGN KEY (FK_VIEW) REFERENCES T_VIEW( PK_VIEW) ON DELETE CASCADE",
    "CREATE TABLE T_SECURITY_REPORT (FK_PROFIL INTEGER NOT NULL , FK_REPORT INTEGER NOT NULL,  PRIMARY KEY (FK_PROFIL, FK_REPORT))",
    "ALTER TABLE T_SECURITY_REPORT ADD CONSTRAINT FK_REPORT2 FOREIGN KEY (FK_REPORT) REFERENCES T_REPORT( PK_REPORT) ON DELETE CASCADE",
    "UPDATE T_APPLICATION SET PAPPLICATION=4 WHERE PAPPLICATION=3",
    "UPDATE T_APPLICATION SET PAPPLICATION=3 WHERE PAPPLICATION=2",
    "UPDATE T_APPLICATION SET PAPPLICATION=2 WHERE PAPPLICATION=1",
    // A0 -> A1
    "ALTER TABLE T_VIEW ADD COLUMN FVISIBLE BIT", "ALTER TABLE T_REPORT ADD COLUMN REPORT_TYPE INTEGER",
    "ALTER TABLE T_FORM_FIELDS ADD COLUMN TAB_ORDER INTEGER", "ALTER TABLE T_FORM_FIELDS ADD COLUMN AUNIQUE BIT",
    "ALTER TABLE T_REPORT_FIELDS ADD COLUMN AHEADER BIT", "ALTER TABLE T_FORM ADD COLUMN XML_ACTION MEMO",
    "ALTER TABLE T_FORM ADD COLUMN JS_ACTION MEMO", "ALTER TABLE T_REPORT ADD COLUMN XML_ACTION MEMO",
    "ALTER TABLE T_REPORT ADD COLUMN JS_ACTION MEMO",
    "CREATE TABLE T_QSTAT (PK_QSTAT AUTOINCREMENT NOT NULL, NORDER INTEGER, CREATED DATETIME, UPDATED DATETIME, CATEGORY VARCHAR(255),ICON BINARY,ICON_TYPE VARCHAR(10), CAPTION VARCHAR(255), FK_FORM INTEGER NOT NULL, PRIMARY KEY (PK_QSTAT))",
    "CREATE UNIQUE INDEX T_QSTAT_CAPTION ON T_QSTAT (CAPTION)",
    "ALTER TABLE T_QSTAT ADD CONSTRAINT T_QSTAT_T_FORM FOREIGN KEY (FK_FORM) REFERENCES T_FORM(PK_FORM) ON DELETE CASCADE",
    "CREATE TABLE T_QSTAT_FIELDS (PK_QSTAT_FIELD AUTOINCREMENT NOT NULL, NORDER INTEGER, FK_QSTAT INTEGER, FK_FORM_FIELD INTEGER, SORT_MODE INTEGER,PRIMARY KEY (PK_QSTAT_FIELD))",
    "ALTER TABLE T_QSTAT_FIELDS ADD CONSTRAINT T_QSTAT_FIELDS_T_QSTAT FOREIGN KEY (FK_QSTAT) REFERENCES T_QSTAT(PK_QSTAT) ON DELETE CASCADE",
    "ALTER TABLE T_QSTAT_FIELDS ADD CONSTRAINT QSTAT_FIELDS_T_FORM_FIELDS FOREIGN KEY (FK_FORM_FIELD) REFERENCES T_FORM_FIELDS(PK_FORM_FIELD) ON DELETE CASCADE",
    "CREATE TABLE T_SECURITY_QSTAT (FK_PROFIL INTEGER NOT NULL , FK_QSTAT INTEGER NOT NULL,  PRIMARY KEY (FK_PROFIL, FK_QSTAT))",
    "ALTER TABLE T_SECURITY_QSTAT ADD CONSTRAINT FK_QSTAT2 FOREIGN KEY (FK_QSTAT) REFERENCES T_QSTAT(PK_QSTAT) ON DELETE CASCADE",
    // A1 -> A2
    "ALTER TABLE T_FORM_FIELDS ADD COLUMN FOR_DELETE INTEGER",
    "CREATE TABLE T_GLOBAL_VAR (VARNAME VARCHAR(30),DESCRIPTION VARCHAR(80), PRIMARY KEY (VARNAME))",
    // A2 -> A3
    "ALTER TABLE T_FORM ADD COLUMN TABS MEMO", "ALTER TABLE T_FORM ADD COLUMN TABS_POS INTEGER",
    "ALTER TABLE T_FORM_FIELDS ADD COLUMN PARENT_TAB INTEGER", "UPDATE T_FORM SET AWIDTH=AWIDTH+10,AHEIGHT=AHEIGHT+10",
    // A3 -> A4
    "ALTER TABLE T_FORM_FIELDS ADD COLUMN USE_INTEGRITY BIT", "ALTER TABLE T_FORM_FIELDS DROP COLUMN FREAD_ONLY",
    "ALTER TABLE T_FORM_FIELDS ADD COLUMN READ_ONLY BIT", "ALTER TABLE T_FORM ADD COLUMN FVISIBLE BIT",
    "UPDATE T_FORM SET FVISIBLE=true",
    // A4 -> A5
    "ALTER TABLE T_REPORT_FIELDS ADD COLUMN COLOR INTEGER", "ALTER TABLE T_REPORT_FIELDS ADD COLUMN BG_FILL BIT",
    "ALTER TABLE T_REPORT_FIELDS ADD COLUMN LINE_COLOR INTEGER", "ALTER TABLE T_REPORT_FIELDS ADD COLUMN FONT_COLOR INTEGER",
    "ALTER TABLE T_REPORT_FIELDS ADD COLUMN FONT_SIZE INTEGER", "ALTER TABLE T_REPORT_FIELDS ADD COLUMN FONT_STYLE INTEGER",
    "ALTER TABLE T_REPORT_FIELDS ADD COLUMN ASECTION INTEGER", "ALTER TABLE T_REPORT_FIELDS ADD COLUMN SHOW_LABEL BIT",
    "ALTER TABLE T_REPORT ADD COLUMN AHEIGHT_HEAD INTEGER", "ALTER TABLE T_REPORT ADD COLUMN AHEIGHT_FOOT INTEGER",
    "ALTER TABLE T_REPORT ADD COLUMN MARGE_HEAD INTEGER", "ALTER TABLE T_REPORT ADD COLUMN MARGE_FOOT INTEGER",
    "ALTER TABLE T_REPORT ADD COLUMN MARGE_RIGHT INTEGER", "ALTER TABLE T_REPORT ADD COLUMN MARGE_LEFT INTEGER",
    "ALTER TABLE T_REPORT ADD COLUMN FILL_TABLE BIT", "ALTER TABLE T_REPORT DROP COLUMN AWIDTH",
    "ALTER TABLE T_REPORT_FIELDS DROP COLUMN ENABLED", "ALTER TABLE T_REPORT DROP CONSTRAINT T_VIEWT_REPORT",
    "ALTER TABLE T_REPORT ADD CONSTRAINT T_VIEWT_REPORT_2017 FOREIGN KEY(FK_VIEW) REFERENCES T_VIEW(PK_VIEW)",
    // A5 -> A6
    "UPDATE T_REPORT_FIELDS SET SHOW_LABEL=true",
};

} // namespace

// After the whole ladder, every base row survives the renumbering, column swaps and rebuilds. The
// new tables carry their declared keys and cascades, and those cascades act on live rows.
TEST(Schema, TheDesignUpgradeRunsWholeAndKeepsEveryRow)
{
    TDbFixture f;
    f.Run(BaseDesign);
    // Upgrade runs after BaseDesign in one go; any failing statement throws and ends the test
    // here.
    f.Run(Upgrade);
    // T_GLOBAL_VAR already exists after Upgrade, so creating it again is refused, with the generic
    // kind Other rather than Duplicate.
    EXPECT_EQ(ErrorOf([&] { f.Run({"CREATE TABLE T_GLOBAL_VAR (VARNAME VARCHAR(30),DESCRIPTION VARCHAR(80), PRIMARY KEY (VARNAME))"}); })
                  .Kind(),
              TDbErrorKind::Other)
        << "the A4 step's second creation fails, as the upgrade expects";

    // The renumbering runs top down: Theme goes from 3 to 4, nothing sits at 2, then Path goes
    // from 1 to 2. Run bottom up, Path would climb 1, 2, 3, 4 and end beside Theme.
    EXPECT_EQ(f.Rows("SELECT PAPPLICATION, PNAME FROM T_APPLICATION ORDER BY PAPPLICATION"), (QStringList{"2|Path", "4|Theme"}));
    // AWIDTH 100 + 10 = 110 and AHEIGHT 50 + 10 = 60 come from the A2 to A3 step; FVISIBLE was
    // added and set true by the next step.
    EXPECT_EQ(f.Rows("SELECT PK_FORM, AWIDTH, AHEIGHT, FVISIBLE FROM T_FORM"), QStringList{"1|110|60|true"});
    // FREAD_ONLY held true, but it was dropped and READ_ONLY was added as a new column, so nothing
    // carries over and it reads NULL, as does the new USE_INTEGRITY.
    EXPECT_EQ(f.Rows("SELECT FIELD_NAME, READ_ONLY, USE_INTEGRITY FROM T_FORM_FIELDS"), QStringList{"NAME|NULL|NULL"});
    // Multiplying by 1 exposes the stored number: a true BIT comes out as -1.
    EXPECT_EQ(f.Rows("SELECT CAPTION, SHOW_LABEL * 1 FROM T_REPORT_FIELDS"), QStringList{"Name|-1"});

    // AWIDTH is gone and columns follow in the order they were added. The MEMO columns report
    // LONGTEXT and the COUNTER key reports INTEGER. The re-added key has no ON DELETE, so it shows
    // NO ACTION.
    EXPECT_EQ(Dump(f, "T_REPORT"),
              (QStringList{"col PK_REPORT|INTEGER|1|1", "col FK_VIEW|INTEGER|0|0", "col CAPTION|VARCHAR(255)|0|0",
                           "col AHEIGHT|INTEGER|0|0", "col REPORT_TYPE|INTEGER|0|0", "col XML_ACTION|LONGTEXT|0|0",
                           "col JS_ACTION|LONGTEXT|0|0", "col AHEIGHT_HEAD|INTEGER|0|0", "col AHEIGHT_FOOT|INTEGER|0|0",
                           "col MARGE_HEAD|INTEGER|0|0", "col MARGE_FOOT|INTEGER|0|0", "col MARGE_RIGHT|INTEGER|0|0",
                           "col MARGE_LEFT|INTEGER|0|0", "col FILL_TABLE|BIT|0|0", "fk FK_VIEW|T_VIEW|PK_VIEW|NO ACTION",
                           "index T_REPORT.T_REPORT_CAPTION|1|CAPTION"}));
    // The composite key shows its columns at positions 1 and 2, and both keep NOT NULL.
    EXPECT_EQ(Dump(f, "T_SECURITY_FORM"),
              (QStringList{"col FK_PROFIL|INTEGER|1|1", "col FK_FORM|INTEGER|1|2", "col CMD_SELECT|BIT|0|0",
                           "col CMD_UPDATE|BIT|0|0", "col CMD_INSERT|BIT|0|0", "col CMD_DELETE|BIT|0|0",
                           "fk FK_FORM|T_FORM|PK_FORM|CASCADE"}));
    // Sorted by source column, FK_FORM_FIELD comes before FK_QSTAT; both cascade.
    EXPECT_EQ(Dump(f, "T_QSTAT_FIELDS"),
              (QStringList{"col PK_QSTAT_FIELD|INTEGER|1|1", "col NORDER|INTEGER|0|0", "col FK_QSTAT|INTEGER|0|0",
                           "col FK_FORM_FIELD|INTEGER|0|0", "col SORT_MODE|INTEGER|0|0",
                           "fk FK_FORM_FIELD|T_FORM_FIELDS|PK_FORM_FIELD|CASCADE", "fk FK_QSTAT|T_QSTAT|PK_QSTAT|CASCADE"}));
    // The replacing constraint's name survives in the table's stored CREATE statement.
    EXPECT_TRUE(f.Schema("T_REPORT").contains("CONSTRAINT \"T_VIEWT_REPORT_2017\""));
    // Six base tables, plus four from the first security block, plus T_QSTAT, T_QSTAT_FIELDS,
    // T_SECURITY_QSTAT and T_GLOBAL_VAR: 6 + 4 + 4 = 14.
    EXPECT_EQ(f.Db->GetTableNames().size(), 14);

    // The relationships at work: a view that a report prints cannot go; a form takes its rows with it.
    f.Run({"INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM) VALUES (1, 1)",
           "INSERT INTO T_QSTAT (CAPTION, FK_FORM) VALUES ('Count', 1)",
           "INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD) VALUES (1, 1)"});
    // Report 1 still points at view 1 with no cascade, so this delete must raise.
    ErrorOf([&] { f.Run({"DELETE FROM T_VIEW WHERE PK_VIEW = 1"}); });
    // One delete empties four tables. The form's fields, its security row and its statistic go
    // with it, and the statistic's field goes both through the statistic and through the form
    // field it names.
    f.Run({"DELETE FROM T_FORM WHERE PK_FORM = 1"});
    EXPECT_EQ(f.Rows("SELECT (SELECT count(*) FROM T_SECURITY_FORM) + (SELECT count(*) FROM T_QSTAT) + "
                     "(SELECT count(*) FROM T_QSTAT_FIELDS) + (SELECT count(*) FROM T_FORM_FIELDS)"),
              QStringList{"0"});
}

// Text key comparisons ignore case. 'title' collides with the stored 'Title' on insert, yet the
// same values find it on update and select, and the stored row keeps its first spelling.
TEST(Schema, ParameterKeysAreCaseBlindForInsertThenUpdate)
{
    TDbFixture f;
    f.Run({BaseDesign[0]});
    const QVariantMap title{{"PAPPLICATION", 0}, {"PNAME", "Title"}, {"PVALUE", "One"}};
    const QString insert = "INSERT INTO T_APPLICATION ( PAPPLICATION, PNAME, PVALUE ) VALUES ( :PAPPLICATION, :PNAME, :PVALUE )";
    f.Db->Execute(insert, title);
    QVariantMap lower{{"PAPPLICATION", 0}, {"PNAME", "title"}, {"PVALUE", "Two"}};
    // Same PAPPLICATION 0 and a PNAME differing only in case: the engine reports Duplicate.
    EXPECT_EQ(ErrorOf([&] { f.Db->Execute(insert, lower); }).Kind(), TDbErrorKind::Duplicate);
    // Execute returns the number of rows changed, here the one 'Title' row.
    EXPECT_EQ(f.Db->Execute("UPDATE T_APPLICATION SET PVALUE=:PVALUE WHERE PAPPLICATION=:PAPPLICATION AND PNAME=:PNAME", lower), 1);
    // PNAME stays 'Title', and the never-set BVALUE reads NULL.
    EXPECT_EQ(f.Rows("SELECT * FROM T_APPLICATION WHERE PAPPLICATION=:PAPPLICATION AND PNAME=:PNAME",
                     {{"PAPPLICATION", 0}, {"PNAME", "TITLE"}}),
              QStringList{"0|Title|Two|NULL"});
}

// Dropping a column and changing a type rebuild T_FORM while T_FORM_FIELDS points at it. The
// rebuild must keep the child rows, the unique index, the counter and the cascade.
TEST(Schema, RebuildingAParentKeepsItsChildrenIndexesAndRules)
{
    TDbFixture f;
    f.Run(BaseDesign);
    const QStringList childrenBefore = f.Rows("SELECT * FROM T_FORM_FIELDS");
    f.Run({"ALTER TABLE T_FORM DROP COLUMN CATEGORY", "ALTER TABLE T_FORM ALTER COLUMN AWIDTH Currency"});
    // T_FORM already has its COUNTER key. The test expects this ADD COLUMN to be refused, and the
    // checks below run after that failure.
    ErrorOf([&] { f.Run({"ALTER TABLE T_FORM ADD COLUMN CODE COUNTER"}); });
    // The child rows are identical to before, so the rebuild did not fire the cascade.
    EXPECT_EQ(f.Rows("SELECT * FROM T_FORM_FIELDS"), childrenBefore);
    EXPECT_EQ(f.Rows("SELECT PK_FORM, CAPTION, AWIDTH FROM T_FORM"), QStringList{"1|Clients|100"});
    // The unique caption index was recreated on the new table.
    EXPECT_TRUE(Dump(f, "T_FORM").contains("index T_FORM.T_FORM_CAPTION|1|CAPTION"));
    // 'CLIENTS' against the stored 'Clients': the recreated unique index still compares without
    // regard to case.
    EXPECT_EQ(ErrorOf([&] { f.Run({"INSERT INTO T_FORM (CAPTION) VALUES ('CLIENTS')"}); }).Kind(), TDbErrorKind::Duplicate);
    f.Run({"INSERT INTO T_FORM (CAPTION) VALUES ('Other')"});
    // Only row 1 existed, so getting 2 next shows the counter's sequence carried into the rebuilt
    // table.
    EXPECT_EQ(f.Db->Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt(), 2) << "the counter goes on";
    // No form 99 exists, and the foreign key is still checked.
    ErrorOf([&] { f.Run({"INSERT INTO T_FORM_FIELDS (FK_FORM) VALUES (99)"}); });
    f.Run({"DELETE FROM T_FORM WHERE PK_FORM = 1"});
    EXPECT_TRUE(f.Rows("SELECT * FROM T_FORM_FIELDS").isEmpty()) << "the cascade still works";
    // With CATEGORY gone, AWIDTH is index 8 (PK_FORM, TABLE_NAME, CAPTION, NORDER, ICON,
    // ICON_TYPE, CREATED, UPDATED, AWIDTH), and its type reads exactly as written in the ALTER.
    EXPECT_EQ(f.Db->GetColumns("T_FORM")[8].Type, "Currency");
}

// A type change that some stored value cannot take fails as a whole. After each attempt the test
// checks the schema, the rows and the error's statement text.
TEST(Schema, ATypeChangeTheValuesCannotTakeChangesNothing)
{
    TDbFixture f;
    f.Run({"CREATE TABLE T (ID COUNTER, S VARCHAR(20), PRIMARY KEY (ID))", "INSERT INTO T (S) VALUES ('12')",
           "INSERT INTO T (S) VALUES ('abc')", "CREATE INDEX TS ON T (S)"});
    const QString schema = f.Schema("T");
    // 'abc' is no INTEGER, neither value is a DATETIME, 'abc' has three characters against
    // VARCHAR(2), and NOPE is not a column.
    for (const char* sql : {"ALTER TABLE T ALTER COLUMN S INTEGER", "ALTER TABLE T ALTER COLUMN S DATETIME",
                            "ALTER TABLE T ALTER COLUMN S VARCHAR(2)", "ALTER TABLE T ALTER COLUMN NOPE INTEGER"}) {
        const EDatabaseError e = ErrorOf([&] { f.Run({sql}); });
        // The error carries the exact statement that failed.
        EXPECT_EQ(e.Statement(), sql);
        EXPECT_EQ(f.Schema("T"), schema) << sql;
        EXPECT_EQ(f.Rows("SELECT ID, S FROM T"), (QStringList{"1|12", "2|abc"})) << sql;
        // No attempt leaves a transaction open behind it.
        EXPECT_FALSE(f.Db->InTransaction());
    }
    // With only '12' left, the same change succeeds and converts the stored text to an integer.
    f.Run({"DELETE FROM T WHERE S = 'abc'", "ALTER TABLE T ALTER COLUMN S INTEGER"});
    EXPECT_EQ(f.Rows("SELECT S, typeof(S) FROM T"), QStringList{"12|integer"});
    EXPECT_EQ(f.Db->GetColumns("T")[1].Type, "INTEGER");
}

// Index names are looked up per table, so IX on A and IX on B are separate indexes.
TEST(Schema, IndexNamesBelongToTheirTable)
{
    TDbFixture f;
    f.Run({"CREATE TABLE A (N INTEGER)", "CREATE TABLE B (N INTEGER)", "CREATE UNIQUE INDEX IX ON A (N)",
           "CREATE UNIQUE INDEX IX ON B (N)", "DROP INDEX IX ON A", "INSERT INTO A VALUES (1)", "INSERT INTO A VALUES (1)",
           "INSERT INTO B VALUES (1)"});
    // Only A's IX was dropped, so A took a second 1, but B's unique IX still refuses one.
    EXPECT_EQ(ErrorOf([&] { f.Run({"INSERT INTO B VALUES (1)"}); }).Kind(), TDbErrorKind::Duplicate);
    // A's IX is already gone.
    ErrorOf([&] { f.Run({"DROP INDEX IX ON A"}); });
    // B still has its IX.
    ErrorOf([&] { f.Run({"CREATE UNIQUE INDEX IX ON B (N)"}); });
}

// Dropping a referenced parent fails with a message naming the child and leaves the child's rows
// alone. It succeeds once the child is dropped first.
TEST(Schema, DropTableIsRefusedWhileAnotherTableReferencesIt)
{
    TDbFixture f;
    f.Run(BaseDesign);
    const EDatabaseError e = ErrorOf([&] { f.Run({"DROP TABLE T_FORM"}); });
    EXPECT_TRUE(e.Message().contains("T_FORM_FIELDS"));
    EXPECT_EQ(f.Rows("SELECT count(*) FROM T_FORM_FIELDS"), QStringList{"1"});
    f.Run({"DROP TABLE T_FORM_FIELDS", "DROP TABLE T_FORM"});
    EXPECT_FALSE(f.Db->GetTableNames().contains("T_FORM"));
    // A new T_FORM under the old name gets only its own single column.
    f.Run({"CREATE TABLE T_FORM (X MEMO)"});
    EXPECT_EQ(f.Db->GetColumns("T_FORM").size(), 1) << "the catalog forgot the dropped table";
}

// ADD CONSTRAINT checks both the existing rows and the target. Neither refused attempt changes C.
TEST(Schema, AForeignKeyOverOrphanRowsOrWithoutAKeyIsRefused)
{
    TDbFixture f;
    f.Run({"CREATE TABLE P (ID INTEGER, CODE INTEGER, PRIMARY KEY (ID))", "CREATE TABLE C (P_ID INTEGER)",
           "INSERT INTO C VALUES (5)"});
    // P has no row 5 yet, so C's row would be an orphan.
    ErrorOf([&] { f.Run({"ALTER TABLE C ADD CONSTRAINT FKP FOREIGN KEY (P_ID) REFERENCES P (ID)"}); });
    // Also refused: row 5 is still an orphan here, and CODE is not P's key.
    ErrorOf([&] { f.Run({"ALTER TABLE C ADD CONSTRAINT FKP FOREIGN KEY (P_ID) REFERENCES P (CODE)"}); });
    // Neither attempt left a foreign key or an index on C.
    EXPECT_EQ(Dump(f, "C"), QStringList{"col P_ID|INTEGER|0|0"});
    EXPECT_EQ(f.Rows("SELECT P_ID FROM C"), QStringList{"5"});
    EXPECT_FALSE(f.Db->InTransaction());
    // With parent 5 present, the constraint is accepted, and without a column list it references
    // P's key ID. Dropping the constraint frees P, so DELETE FROM P succeeds.
    f.Run({"INSERT INTO P (ID) VALUES (5)", "ALTER TABLE C ADD CONSTRAINT FKP FOREIGN KEY (P_ID) REFERENCES P",
           "ALTER TABLE C DROP CONSTRAINT FKP", "DELETE FROM P"});
    // FKP no longer exists.
    ErrorOf([&] { f.Run({"ALTER TABLE C DROP CONSTRAINT FKP"}); });
}

// A data file takes DDL with line breaks and bracketed names, and reports each column's type as it
// was declared.
TEST(Schema, DataTablesFollowTheirDesign)
{
    TDbFixture f("data.db");
    // AGE becomes varchar(255) holding '1' and '2', so the unique index on it accepts them. The
    // index is dropped and made again, then AGE is dropped while that index is on it.
    f.Run({"CREATE TABLE CLIENTS\n(\nID AUTOINCREMENT NOT NULL ,\n[NAME] varchar(255)\n,\n[AGE] integer\n,\n[PHOTO] LongBinary\n,\n"
           "[PAID] Bit\n,\nPRIMARY KEY (ID)\n)",
           "INSERT INTO CLIENTS (NAME, AGE) VALUES ('a', 1)", "INSERT INTO CLIENTS (NAME, AGE) VALUES ('A', 2)",
           "ALTER TABLE CLIENTS\nADD COLUMN [NOTE] Memo", "ALTER TABLE CLIENTS\nALTER COLUMN [AGE] varchar(255)",
           "CREATE UNIQUE INDEX CLIENTS_AGE\nON CLIENTS\n(AGE)", "DROP INDEX CLIENTS_AGE ON CLIENTS",
           "CREATE UNIQUE INDEX CLIENTS_AGE\nON CLIENTS\n(AGE)", "ALTER TABLE CLIENTS DROP COLUMN [AGE]",
           "CREATE TABLE EXTRA (ID AUTOINCREMENT NOT NULL , PRIMARY KEY (ID) )", "DROP TABLE EXTRA"});
    // NAME holds 'a' and 'A'.
    const EDatabaseError e = ErrorOf([&] { f.Run({"CREATE UNIQUE INDEX CLIENTS_NAME\nON CLIENTS\n(NAME)"}); });
    EXPECT_EQ(e.Kind(), TDbErrorKind::Duplicate) << "stored values repeat without regard to case";
    // EXTRA was created and then dropped, so only CLIENTS is listed.
    EXPECT_EQ(f.Db->GetTableNames(), QStringList{"CLIENTS"});
    QStringList columns;
    for (const TColumnInfo& c : f.Db->GetColumns("CLIENTS"))
        columns << c.Name + " " + c.Type;
    // Types keep their spelling from the DDL, such as lower-case varchar and mixed-case Bit and
    // Memo. NOTE comes last as the added column, and the dropped AGE is absent.
    EXPECT_EQ(columns, (QStringList{"ID AUTOINCREMENT", "NAME varchar(255)", "PHOTO LongBinary", "PAID Bit", "NOTE Memo"}));
    // A prepared SELECT * reports the same declared types, column by column.
    TStatement all = f.Db->Prepare("SELECT * FROM  CLIENTS");
    QStringList types;
    for (int i = 0; i < all.ColumnCount(); ++i)
        types << all.ColumnType(i);
    EXPECT_EQ(types, (QStringList{"AUTOINCREMENT", "varchar(255)", "LongBinary", "Bit", "Memo"}));
}

// SELECT ... INTO [file].[table] creates and fills a table in another database file, and the copy
// keeps its columns, key and counter.
TEST(Schema, SelectIntoCopiesATableIntoAnotherFile)
{
    TDbFixture f;
    f.Run(BaseDesign);
    TTestDir other;
    const QString target = other.Path("App.res");
    // The target file is created before any table is copied into it.
    TConnection::CreateDatabase(target);
    for (const char* table : {"T_FORM", "T_FORM_FIELDS", "T_APPLICATION"})
        f.Db->Execute(QStringLiteral("SELECT * INTO [%1].[%2] FROM [%2]").arg(target, table));
    // T_FORM already exists in the target.
    EXPECT_EQ(ErrorOf([&] { f.Db->Execute(QStringLiteral("SELECT * INTO [%1].[T_FORM] FROM [T_FORM]").arg(target)); }).Kind(),
              TDbErrorKind::Other);

    TConnection app;
    app.SetDataSource(target);
    app.Open();
    // Listed in name order, not in the order they were copied.
    EXPECT_EQ(app.GetTableNames(), (QStringList{"T_APPLICATION", "T_FORM", "T_FORM_FIELDS"}));
    // Gives each column's name, declared type and primary-key flag, so the two files can be
    // compared.
    const auto describe = [](TConnection& c, const QString& t) {
        QStringList d;
        for (const TColumnInfo& col : c.GetColumns(t))
            d << QStringLiteral("%1 %2 %3").arg(col.Name, col.Type).arg(col.PrimaryKey);
        return d;
    };
    EXPECT_EQ(describe(app, "T_FORM"), describe(*f.Db, "T_FORM"));
    EXPECT_EQ(app.Scalar("SELECT CAPTION FROM T_FORM WHERE PK_FORM = 1").toString(), "Clients");
    EXPECT_EQ(app.Scalar("SELECT count(*) FROM T_APPLICATION").toInt(), 2);
    app.Execute("INSERT INTO T_FORM (CAPTION) VALUES ('New')");
    // The copy held form 1, so the counter gives the new row 2.
    EXPECT_EQ(app.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt(), 2);

    // Without a file prefix, INTO creates COPY in the same database, using the aliased name N and
    // a named parameter in the WHERE.
    f.Db->Execute("SELECT FIELD_NAME AS N, FIELD_TYPE INTO COPY FROM T_FORM_FIELDS WHERE FIELD_TYPE = :t", {{"t", 1}});
    EXPECT_EQ(f.Rows("SELECT * FROM COPY"), QStringList{"NAME|1"});
}
