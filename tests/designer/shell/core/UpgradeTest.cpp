/*
 * Tests the design upgrade on the TDesignTest fixture, whose design starts with no level stored.
 * Each test seeds rows, and sometimes tables or a starting level, then calls Upgrade. It then
 * compares the stored level, the schema (against CurrentSchema or a snapshot taken before) and the
 * data. Together the tests pin the following rules. The steps run from the stored level up to A6.
 * The current level, or one not recognised, runs nothing. A failing step undoes every earlier step
 * and leaves the level as it was. The result has cascading relations and names that must be unique
 * regardless of case.
 */
#include "DesignFixture.h"

#include "UParamKeys.h"

namespace {

using UpgradeTest = TDesignTest;

} // namespace

TEST_F(UpgradeTest, EmptyLevelGainsTheWholeCurrentSchema)
{
    // With no level stored every step runs, and afterwards the schema must equal the current one
    // exactly.
    Upgrade();
    EXPECT_EQ(Level(), "A6");
    EXPECT_EQ(SchemaDifference(DescribeSchema(fConnection), CurrentSchema()).toStdString(), "");
}

TEST_F(UpgradeTest, OldDesignKeepsItsDataThroughEveryStep)
{
    // Groups 1, 2 and 3 each hold a path. After Upgrade group 1 is empty and w, p and j are read
    // back through the Windows, PHP and Jsc groups, so the renumbering moves rows without losing
    // any.
    Exec("INSERT INTO T_APPLICATION (PAPPLICATION, PNAME, PVALUE) VALUES (0, 'Title', 'App'), (1, 'Path', 'w'), "
         "(2, 'Path', 'p'), (3, 'Path', 'j')");
    // A form of 400 by 300 comes back as 410 by 310.
    Exec("INSERT INTO T_FORM (CAPTION, TABLE_NAME, AWIDTH, AHEIGHT) VALUES ('Clients', 'CLIENTS', 400, 300)");
    // FREAD_ONLY true, false and NULL must land unchanged in READ_ONLY, NULL included.
    Exec("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FREAD_ONLY) VALUES (1, 'A', true), (1, 'B', false), "
         "(1, 'C', NULL)");
    Exec("INSERT INTO T_VIEW (CAPTION, QUERY_SQL) VALUES ('All clients', 'SELECT * FROM CLIENTS')");
    // The report height of 200 stays 200, unlike form sizes.
    Exec("INSERT INTO T_REPORT (FK_VIEW, CAPTION, AWIDTH, AHEIGHT) VALUES (1, 'List', 500, 200)");
    // Both report fields, enabled or not, must end with FONT_SIZE 12 and SHOW_LABEL true.
    Exec("INSERT INTO T_REPORT_FIELDS (FK_REPORT, FIELD, ENABLED) VALUES (1, 'A', true), (1, 'B', false)");

    Upgrade();

    EXPECT_EQ(Level(), "A6");
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Common, ParamKey::Title, {}), "App");
    EXPECT_EQ(Count("T_APPLICATION WHERE PAPPLICATION=1"), 0);
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Windows, ParamKey::Path, {}), "w");
    EXPECT_EQ(fApplication.GetParam(TParamGroup::PHP, ParamKey::Path, {}), "p");
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Jsc, ParamKey::Path, {}), "j");

    EXPECT_EQ(Value("SELECT AWIDTH FROM T_FORM").toInt(), 410);
    EXPECT_EQ(Value("SELECT AHEIGHT FROM T_FORM").toInt(), 310);
    // Rows that existed before FVISIBLE was added get true, for forms and views alike.
    EXPECT_EQ(Value("SELECT FVISIBLE FROM T_FORM"), true);
    EXPECT_EQ(Value("SELECT READ_ONLY FROM T_FORM_FIELDS WHERE FIELD_NAME='A'"), true);
    EXPECT_EQ(Value("SELECT READ_ONLY FROM T_FORM_FIELDS WHERE FIELD_NAME='B'"), false);
    EXPECT_TRUE(Value("SELECT READ_ONLY FROM T_FORM_FIELDS WHERE FIELD_NAME='C'").isNull());
    EXPECT_EQ(Value("SELECT FVISIBLE FROM T_VIEW"), true);
    EXPECT_EQ(Value("SELECT QUERY_SQL FROM T_VIEW").toString(), "SELECT * FROM CLIENTS");
    EXPECT_EQ(Value("SELECT AHEIGHT FROM T_REPORT").toInt(), 200);
    EXPECT_EQ(Count("T_REPORT_FIELDS WHERE FONT_SIZE=12 AND SHOW_LABEL=true"), 2);
}

TEST_F(UpgradeTest, LevelA5SetsEveryLabelShown)
{
    // Upgrading first gives the report tables SHOW_LABEL and FONT_SIZE. The rows are then seeded
    // and the level set back to A5, so the upgrade restarts from there.
    Upgrade();
    Exec("INSERT INTO T_VIEW (CAPTION) VALUES ('V')");
    Exec("INSERT INTO T_REPORT (FK_VIEW, CAPTION) VALUES (1, 'R')");
    Exec("INSERT INTO T_REPORT_FIELDS (FK_REPORT, FIELD, SHOW_LABEL, FONT_SIZE) VALUES (1, 'A', false, 9), "
         "(1, 'B', true, NULL)");
    SetLevel("A5");
    Upgrade();
    EXPECT_EQ(Level(), "A6");
    // The A5 step shows every label, including A's false one, but leaves FONT_SIZE as found: 9
    // stays 9 and NULL stays NULL.
    EXPECT_EQ(Count("T_REPORT_FIELDS WHERE SHOW_LABEL=true"), 2);
    EXPECT_EQ(Value("SELECT FONT_SIZE FROM T_REPORT_FIELDS WHERE FIELD='A'").toInt(), 9); // only A5 sets 12
    EXPECT_TRUE(Value("SELECT FONT_SIZE FROM T_REPORT_FIELDS WHERE FIELD='B'").isNull());
}

TEST_F(UpgradeTest, CurrentOrUnknownLevelRunsNothing)
{
    Exec("INSERT INTO T_APPLICATION (PAPPLICATION, PNAME, PVALUE) VALUES (1, 'Path', 'w')");
    Exec("INSERT INTO T_FORM (CAPTION, AWIDTH) VALUES ('F', 100)");
    const QStringList before = DescribeSchema(fConnection);
    // A6 is current. Z9, A7 and a0 are not recognised; a0 differs from the A0 step only in case.
    // For each of them level, schema and rows must stay as they were.
    for (const char* level : { "A6", "Z9", "a0", "A7" }) {
        SCOPED_TRACE(level);
        SetLevel(level);
        Upgrade();
        EXPECT_EQ(Level(), level);
        EXPECT_EQ(SchemaDifference(DescribeSchema(fConnection), before).toStdString(), "");
        EXPECT_EQ(Count("T_APPLICATION WHERE PAPPLICATION=1"), 1);
        EXPECT_EQ(Value("SELECT AWIDTH FROM T_FORM").toInt(), 100);
    }
}

TEST_F(UpgradeTest, FailedStepLeavesLevelAndDataAndRunsOnceWhenRepeated)
{
    // The renumbering of group 3 into 4 breaks the unique key of T_APPLICATION.
    Exec("INSERT INTO T_APPLICATION (PAPPLICATION, PNAME, PVALUE) VALUES (1, 'Path', 'w'), (2, 'Path', 'p'), "
         "(3, 'Path', 'j'), (4, 'Path', 'stray')");
    const QStringList before = DescribeSchema(fConnection);

    // The throw must leave no level written and no schema change, and each of groups 1 to 4 must
    // still hold its single row.
    EXPECT_THROW(Upgrade(), EZidoError);
    EXPECT_EQ(Level(), "(none)");
    EXPECT_EQ(SchemaDifference(DescribeSchema(fConnection), before).toStdString(), "");
    for (int group = 1; group <= 4; ++group)
        EXPECT_EQ(Count(QString("T_APPLICATION WHERE PAPPLICATION=%1").arg(group)), 1) << group;

    // With the stray row gone the same call upgrades fully. Group 1 ends empty, so the rows moved
    // by the failed attempt were not moved twice.
    Exec("DELETE FROM T_APPLICATION WHERE PVALUE='stray'");
    Upgrade();
    EXPECT_EQ(Level(), "A6");
    EXPECT_EQ(Count("T_APPLICATION WHERE PAPPLICATION=1"), 0);
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Windows, ParamKey::Path, {}), "w");
    EXPECT_EQ(fApplication.GetParam(TParamGroup::PHP, ParamKey::Path, {}), "p");
    EXPECT_EQ(fApplication.GetParam(TParamGroup::Jsc, ParamKey::Path, {}), "j");
}

TEST_F(UpgradeTest, AFailedStepUndoesTheStepsBeforeIt)
{
    // A design at the empty level that already holds a statistics table with a caption twice:
    // the A0 step passes, the unique index of the A1 step cannot be made.
    Exec("CREATE TABLE T_QSTAT (PK_QSTAT AUTOINCREMENT NOT NULL, NORDER INTEGER, CREATED DATETIME, UPDATED "
         "DATETIME, CATEGORY VARCHAR(255), ICON BINARY, ICON_TYPE VARCHAR(10), CAPTION VARCHAR(255), FK_FORM "
         "INTEGER NOT NULL, PRIMARY KEY (PK_QSTAT))");
    // Two equal captions let A0 pass and make the unique index of A1 fail.
    Exec("INSERT INTO T_QSTAT (CAPTION, FK_FORM) VALUES ('Same', 1), ('Same', 1)");
    Exec("INSERT INTO T_APPLICATION (PAPPLICATION, PNAME, PVALUE) VALUES (1, 'Path', 'w')");
    const QStringList before = DescribeSchema(fConnection);

    EXPECT_THROW(Upgrade(), EZidoError);
    EXPECT_EQ(Level(), "(none)");
    EXPECT_EQ(SchemaDifference(DescribeSchema(fConnection), before).toStdString(), ""); // the tables and columns added before the failure are gone
    EXPECT_EQ(Count("T_APPLICATION WHERE PAPPLICATION=1"), 1); // the A0 renumbering is undone
    // Both duplicate rows survive the rollback.
    EXPECT_EQ(Count("T_QSTAT"), 2);
}

TEST_F(UpgradeTest, GlobalVariablesAlreadyThereAtA3AreKept)
{
    // The table already exists at A3, so the steps after A3 must keep its row.
    Exec("CREATE TABLE T_GLOBAL_VAR (VARNAME VARCHAR(30),DESCRIPTION VARCHAR(80), PRIMARY KEY (VARNAME))");
    Exec("INSERT INTO T_GLOBAL_VAR (VARNAME, DESCRIPTION) VALUES ('TOTAL', 'Sum')");
    Exec("INSERT INTO T_FORM (CAPTION) VALUES ('F')");
    // FREAD_ONLY still turns into READ_ONLY when starting from A3.
    Exec("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FREAD_ONLY) VALUES (1, 'A', true)");
    SetLevel("A3");
    Upgrade();
    EXPECT_EQ(Level(), "A6");
    EXPECT_EQ(Value("SELECT DESCRIPTION FROM T_GLOBAL_VAR WHERE VARNAME='TOTAL'").toString(), "Sum");
    EXPECT_EQ(Value("SELECT READ_ONLY FROM T_FORM_FIELDS"), true);
}

TEST_F(UpgradeTest, RelationshipsCascadeExceptFromReportsToViews)
{
    // Upgrade first, then build one chain of linked rows: form, field, statistics and their field,
    // rights on form, statistics, view and report, and a report with a field on view 1.
    Upgrade();
    Exec("INSERT INTO T_FORM (CAPTION) VALUES ('F')");
    Exec("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME) VALUES (1, 'A')");
    Exec("INSERT INTO T_QSTAT (CAPTION, FK_FORM) VALUES ('Q', 1)");
    Exec("INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD) VALUES (1, 1)");
    Exec("INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM) VALUES (1, 1)");
    Exec("INSERT INTO T_SECURITY_QSTAT (FK_PROFIL, FK_QSTAT) VALUES (1, 1)");
    Exec("INSERT INTO T_VIEW (CAPTION) VALUES ('V')");
    Exec("INSERT INTO T_SECURITY_VIEW (FK_PROFIL, FK_VIEW) VALUES (1, 1)");
    Exec("INSERT INTO T_REPORT (FK_VIEW, CAPTION) VALUES (1, 'R')");
    Exec("INSERT INTO T_REPORT_FIELDS (FK_REPORT, FIELD) VALUES (1, 'A')");
    Exec("INSERT INTO T_SECURITY_REPORT (FK_PROFIL, FK_REPORT) VALUES (1, 1)");

    // A view still used by a report cannot be deleted, because that relation does not cascade; the
    // refusal comes as zdb::EDatabaseError.
    EXPECT_THROW(Exec("DELETE FROM T_VIEW WHERE PK_VIEW=1"), zdb::EDatabaseError);
    EXPECT_EQ(Count("T_VIEW"), 1);

    // Deleting the form must empty all five dependent tables in one cascade.
    Exec("DELETE FROM T_FORM WHERE PK_FORM=1");
    for (const char* table : { "T_FORM_FIELDS", "T_QSTAT", "T_QSTAT_FIELDS", "T_SECURITY_FORM", "T_SECURITY_QSTAT" })
        EXPECT_EQ(Count(table), 0) << table;

    // Once the report has gone, with its fields and rights, the view can be deleted and takes its
    // rights with it.
    Exec("DELETE FROM T_REPORT WHERE PK_REPORT=1");
    EXPECT_EQ(Count("T_REPORT_FIELDS"), 0);
    EXPECT_EQ(Count("T_SECURITY_REPORT"), 0);
    Exec("DELETE FROM T_VIEW WHERE PK_VIEW=1");
    EXPECT_EQ(Count("T_SECURITY_VIEW"), 0);
}

TEST_F(UpgradeTest, DuplicateNamesAreRefusedWithoutRegardToCase)
{
    Upgrade();
    Exec("INSERT INTO T_FORM (CAPTION) VALUES ('Owner')");
    Exec("INSERT INTO T_VIEW (CAPTION) VALUES ('Owner')");
    // Each statement runs twice with names that differ only in case, and the second must fail.
    // Form and view both hold "Owner" already, so one name in two different tables is allowed.
    const char* const inserts[] = {
        "INSERT INTO T_FORM (CAPTION) VALUES (:C)",
        "INSERT INTO T_VIEW (CAPTION) VALUES (:C)",
        "INSERT INTO T_REPORT (FK_VIEW, CAPTION) VALUES (1, :C)",
        "INSERT INTO T_QSTAT (FK_FORM, CAPTION) VALUES (1, :C)",
        "INSERT INTO T_SECURITY_PROFIL (PROFIL) VALUES (:C)",
        "INSERT INTO T_GLOBAL_VAR (VARNAME) VALUES (:C)",
    };
    for (const char* sql : inserts) {
        SCOPED_TRACE(sql);
        Exec(sql, { { "C", "Clients" } });
        try {
            Exec(sql, { { "C", "CLIENTS" } });
            ADD_FAILURE() << "duplicate accepted";
        } catch (const zdb::EDatabaseError& e) {
            // The refusal is classed as Duplicate, and its message carries the text "risque de
            // doublon".
            EXPECT_EQ(e.Kind(), zdb::TDbErrorKind::Duplicate);
            EXPECT_TRUE(e.Message().contains("risque de doublon"));
        }
    }
}
