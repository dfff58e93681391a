/*
 * Upgrades the schema of a design database by walking a fixed ladder of levels, from empty through
 * A0 to A6. Each rung lists statements made by small helpers, and each helper also records how to
 * tell that its work is already in the database. Before each statement, IsDone checks the
 * connection's lists of tables, columns, indexes and relations, so a rung can run over a schema
 * that already holds part of its work. UpgradeSchema reads the stored level before each rung, runs
 * the rung that starts there and writes its target level. All rungs share one schema transaction,
 * and any database error becomes a message naming the level being reached.
 */
#include "UApplicationUpdate.h"

#include "Connection.h"
#include "UApplication.h"
#include "UDbErrors.h"
#include "SchemaTransaction.h"
#include "ULang.h"
#include "UParamKeys.h"

#include <optional>
#include <vector>

namespace {

// What shows that a statement's work is already there.
enum class TWork {
    None, // always runs
    Table, // the table exists
    Column, // the column exists
    NoColumn, // the column is gone (a drop); also guards a copy from a column before its drop
    Index, // the index exists
    Constraint, // the relationship exists
    NoConstraint, // the relationship is gone
};

// One upgrade statement with its done-check. Table is the table the check looks at, and Name is
// the column, index or relationship inside it; both stay empty for TWork::None.
struct TUpgradeStatement {
    QString Sql;
    TWork Done = TWork::None;
    QString Table;
    QString Name;
};

// A rung of the ladder: it runs only when the stored level equals From, and it leaves To as the
// new level.
struct TUpgradeStep {
    QString From;
    QString To;
    std::vector<TUpgradeStatement> Statements;
};

// There is no done-check, so this runs every time its rung runs.
TUpgradeStatement Update(const QString& sql)
{
    return { sql, TWork::None, {}, {} };
}

TUpgradeStatement CreateTable(const QString& table, const QString& sql)
{
    return { sql, TWork::Table, table, {} };
}

TUpgradeStatement CreateIndex(const QString& table, const QString& index, const QString& sql)
{
    return { sql, TWork::Index, table, index };
}

TUpgradeStatement AddColumn(const QString& table, const QString& column, const QString& type)
{
    // Builds the SQL from the names. For example, AddColumn("T_VIEW", "FVISIBLE", "BIT") gives
    // ALTER TABLE T_VIEW ADD COLUMN FVISIBLE BIT, which is skipped once T_VIEW has FVISIBLE in any
    // letter case.
    return { QString("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type), TWork::Column, table, column };
}

TUpgradeStatement DropColumn(const QString& table, const QString& column)
{
    return { QString("ALTER TABLE %1 DROP COLUMN %2").arg(table, column), TWork::NoColumn, table, column };
}

// Runs only while the source column is still there.
TUpgradeStatement CopyColumn(const QString& table, const QString& from, const QString& to)
{
    // %2 is the target and %3 the source, so CopyColumn(T, F, R) gives UPDATE T SET R=F, and the
    // check looks at F.
    return { QString("UPDATE %1 SET %2=%3").arg(table, to, from), TWork::NoColumn, table, from };
}

TUpgradeStatement AddConstraint(const QString& table, const QString& name, const QString& sql)
{
    return { sql, TWork::Constraint, table, name };
}

TUpgradeStatement DropConstraint(const QString& table, const QString& name)
{
    return { QString("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, name), TWork::NoConstraint, table, name };
}

// Shared by the A1 to A2 and A3 to A4 rungs. Its table check turns the second one into a no-op
// when the first has already made the table.
const TUpgradeStatement CreateGlobalVar = CreateTable("T_GLOBAL_VAR",
    "CREATE TABLE T_GLOBAL_VAR (VARNAME VARCHAR(30),DESCRIPTION VARCHAR(80), PRIMARY KEY (VARNAME))");

const std::vector<TUpgradeStep>& Ladder()
{
    // Built once, on the first call, and walked in order. Each rung's From is the previous rung's
    // To, so one pass can climb the whole ladder. Order inside a rung matters. The groups are
    // renumbered 3 to 4, then 2 to 3, then 1 to 2, because going upward would move a row three
    // times (1 to 2, then to 3, then to 4). READ_ONLY is added before FREAD_ONLY is copied into
    // it, and FREAD_ONLY is dropped after the copy. Each AddColumn comes before the Update that
    // fills the column.
    static const std::vector<TUpgradeStep> steps = {
        { "", "A0",
            {
                CreateTable("T_SECURITY_PROFIL",
                    "CREATE TABLE T_SECURITY_PROFIL (PK_PROFIL AUTOINCREMENT NOT NULL, PROFIL VARCHAR(30), "
                    "ANOMYMOUS BIT, PRIMARY KEY (PK_PROFIL))"),
                CreateIndex("T_SECURITY_PROFIL", "PROFILIX", "CREATE UNIQUE INDEX PROFILIX ON T_SECURITY_PROFIL (PROFIL)"),
                CreateTable("T_SECURITY_FORM",
                    "CREATE TABLE T_SECURITY_FORM (FK_PROFIL INTEGER NOT NULL , FK_FORM INTEGER NOT NULL, CMD_SELECT "
                    "BIT, CMD_UPDATE BIT, CMD_INSERT BIT, CMD_DELETE BIT, PRIMARY KEY (FK_PROFIL,FK_FORM))"),
                AddConstraint("T_SECURITY_FORM", "FK_FORM2",
                    "ALTER TABLE T_SECURITY_FORM ADD CONSTRAINT FK_FORM2 FOREIGN KEY (FK_FORM) REFERENCES T_FORM( "
                    "PK_FORM) ON DELETE CASCADE"),
                CreateTable("T_SECURITY_VIEW",
                    "CREATE TABLE T_SECURITY_VIEW (FK_PROFIL INTEGER NOT NULL , FK_VIEW INTEGER NOT NULL,  PRIMARY "
                    "KEY (FK_PROFIL, FK_VIEW))"),
                AddConstraint("T_SECURITY_VIEW", "FK_VIEW2",
                    "ALTER TABLE T_SECURITY_VIEW ADD CONSTRAINT FK_VIEW2 FOREIGN KEY (FK_VIEW) REFERENCES T_VIEW( "
                    "PK_VIEW) ON DELETE CASCADE"),
                CreateTable("T_SECURITY_REPORT",
                    "CREATE TABLE T_SECURITY_REPORT (FK_PROFIL INTEGER NOT NULL , FK_REPORT INTEGER NOT NULL,  "
                    "PRIMARY KEY (FK_PROFIL, FK_REPORT))"),
                AddConstraint("T_SECURITY_REPORT", "FK_REPORT2",
                    "ALTER TABLE T_SECURITY_REPORT ADD CONSTRAINT FK_REPORT2 FOREIGN KEY (FK_REPORT) REFERENCES "
                    "T_REPORT( PK_REPORT) ON DELETE CASCADE"),
                // Old groups 1, 2, 3 become 2, 3, 4: group 1 is Security from now on.
                Update("UPDATE T_APPLICATION SET PAPPLICATION=4 WHERE PAPPLICATION=3"),
                Update("UPDATE T_APPLICATION SET PAPPLICATION=3 WHERE PAPPLICATION=2"),
                Update("UPDATE T_APPLICATION SET PAPPLICATION=2 WHERE PAPPLICATION=1"),
            } },
        { "A0", "A1",
            {
                AddColumn("T_VIEW", "FVISIBLE", "BIT"),
                // Views of older designs stay in the runtime's ribbon.
                Update("UPDATE T_VIEW SET FVISIBLE=true WHERE FVISIBLE IS NULL"),
                AddColumn("T_REPORT", "REPORT_TYPE", "INTEGER"),
                AddColumn("T_FORM_FIELDS", "TAB_ORDER", "INTEGER"),
                AddColumn("T_FORM_FIELDS", "AUNIQUE", "BIT"),
                AddColumn("T_REPORT_FIELDS", "AHEADER", "BIT"),
                AddColumn("T_FORM", "XML_ACTION", "MEMO"),
                AddColumn("T_FORM", "JS_ACTION", "MEMO"),
                AddColumn("T_REPORT", "XML_ACTION", "MEMO"),
                AddColumn("T_REPORT", "JS_ACTION", "MEMO"),
                CreateTable("T_QSTAT",
                    "CREATE TABLE T_QSTAT (PK_QSTAT AUTOINCREMENT NOT NULL, NORDER INTEGER, CREATED DATETIME, "
                    "UPDATED DATETIME, CATEGORY VARCHAR(255),ICON BINARY,ICON_TYPE VARCHAR(10), CAPTION "
                    "VARCHAR(255), FK_FORM INTEGER NOT NULL, PRIMARY KEY (PK_QSTAT))"),
                CreateIndex("T_QSTAT", "T_QSTAT_CAPTION", "CREATE UNIQUE INDEX T_QSTAT_CAPTION ON T_QSTAT (CAPTION)"),
                AddConstraint("T_QSTAT", "T_QSTAT_T_FORM",
                    "ALTER TABLE T_QSTAT ADD CONSTRAINT T_QSTAT_T_FORM FOREIGN KEY (FK_FORM) REFERENCES "
                    "T_FORM(PK_FORM) ON DELETE CASCADE"),
                CreateTable("T_QSTAT_FIELDS",
                    "CREATE TABLE T_QSTAT_FIELDS (PK_QSTAT_FIELD AUTOINCREMENT NOT NULL, NORDER INTEGER, FK_QSTAT "
                    "INTEGER, FK_FORM_FIELD INTEGER, SORT_MODE INTEGER,PRIMARY KEY (PK_QSTAT_FIELD))"),
                AddConstraint("T_QSTAT_FIELDS", "T_QSTAT_FIELDS_T_QSTAT",
                    "ALTER TABLE T_QSTAT_FIELDS ADD CONSTRAINT T_QSTAT_FIELDS_T_QSTAT FOREIGN KEY (FK_QSTAT) "
                    "REFERENCES T_QSTAT(PK_QSTAT) ON DELETE CASCADE"),
                AddConstraint("T_QSTAT_FIELDS", "QSTAT_FIELDS_T_FORM_FIELDS",
                    "ALTER TABLE T_QSTAT_FIELDS ADD CONSTRAINT QSTAT_FIELDS_T_FORM_FIELDS FOREIGN KEY "
                    "(FK_FORM_FIELD) REFERENCES T_FORM_FIELDS(PK_FORM_FIELD) ON DELETE CASCADE"),
                CreateTable("T_SECURITY_QSTAT",
                    "CREATE TABLE T_SECURITY_QSTAT (FK_PROFIL INTEGER NOT NULL , FK_QSTAT INTEGER NOT NULL,  "
                    "PRIMARY KEY (FK_PROFIL, FK_QSTAT))"),
                AddConstraint("T_SECURITY_QSTAT", "FK_QSTAT2",
                    "ALTER TABLE T_SECURITY_QSTAT ADD CONSTRAINT FK_QSTAT2 FOREIGN KEY (FK_QSTAT) REFERENCES "
                    "T_QSTAT(PK_QSTAT) ON DELETE CASCADE"),
            } },
        { "A1", "A2",
            {
                AddColumn("T_FORM_FIELDS", "FOR_DELETE", "INTEGER"),
                CreateGlobalVar,
            } },
        { "A2", "A3",
            {
                AddColumn("T_FORM", "TABS", "MEMO"),
                AddColumn("T_FORM", "TABS_POS", "INTEGER"),
                AddColumn("T_FORM_FIELDS", "PARENT_TAB", "INTEGER"),
                Update("UPDATE T_FORM SET AWIDTH=AWIDTH+10,AHEIGHT=AHEIGHT+10"),
            } },
        { "A3", "A4",
            {
                AddColumn("T_FORM_FIELDS", "USE_INTEGRITY", "BIT"),
                // The read-only flag changes its name and keeps its values.
                AddColumn("T_FORM_FIELDS", "READ_ONLY", "BIT"),
                CopyColumn("T_FORM_FIELDS", "FREAD_ONLY", "READ_ONLY"),
                DropColumn("T_FORM_FIELDS", "FREAD_ONLY"),
                AddColumn("T_FORM", "FVISIBLE", "BIT"),
                Update("UPDATE T_FORM SET FVISIBLE=true"),
                CreateGlobalVar,
            } },
        { "A4", "A5",
            {
                AddColumn("T_REPORT_FIELDS", "COLOR", "INTEGER"),
                AddColumn("T_REPORT_FIELDS", "BG_FILL", "BIT"),
                AddColumn("T_REPORT_FIELDS", "LINE_COLOR", "INTEGER"),
                AddColumn("T_REPORT_FIELDS", "FONT_COLOR", "INTEGER"),
                AddColumn("T_REPORT_FIELDS", "FONT_SIZE", "INTEGER"),
                Update("UPDATE T_REPORT_FIELDS SET FONT_SIZE=12 WHERE FONT_SIZE IS NULL"),
                AddColumn("T_REPORT_FIELDS", "FONT_STYLE", "INTEGER"),
                AddColumn("T_REPORT_FIELDS", "ASECTION", "INTEGER"),
                AddColumn("T_REPORT_FIELDS", "SHOW_LABEL", "BIT"),
                AddColumn("T_REPORT", "AHEIGHT_HEAD", "INTEGER"),
                AddColumn("T_REPORT", "AHEIGHT_FOOT", "INTEGER"),
                AddColumn("T_REPORT", "MARGE_HEAD", "INTEGER"),
                AddColumn("T_REPORT", "MARGE_FOOT", "INTEGER"),
                AddColumn("T_REPORT", "MARGE_RIGHT", "INTEGER"),
                AddColumn("T_REPORT", "MARGE_LEFT", "INTEGER"),
                AddColumn("T_REPORT", "FILL_TABLE", "BIT"),
                DropColumn("T_REPORT", "AWIDTH"),
                DropColumn("T_REPORT_FIELDS", "ENABLED"),
                DropConstraint("T_REPORT", "T_VIEWT_REPORT"),
                AddConstraint("T_REPORT", "T_VIEWT_REPORT_2017",
                    "ALTER TABLE T_REPORT ADD CONSTRAINT T_VIEWT_REPORT_2017 FOREIGN KEY(FK_VIEW) REFERENCES "
                    "T_VIEW(PK_VIEW)"),
            } },
        { "A5", "A6",
            {
                Update("UPDATE T_REPORT_FIELDS SET SHOW_LABEL=true"),
            } },
    };
    return steps;
}

// Names compare without regard to case, so a column stored as fvisible counts for FVISIBLE; the
// same holds for HasIndex and HasRelation.
bool HasColumn(const zdb::TConnection& connection, const QString& table, const QString& column)
{
    for (const zdb::TColumnInfo& info : connection.GetColumns(table))
        if (info.Name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HasIndex(const zdb::TConnection& connection, const QString& table, const QString& index)
{
    for (const zdb::TIndexInfo& info : connection.GetIndexes(table))
        if (info.Name.compare(index, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HasRelation(const zdb::TConnection& connection, const QString& table, const QString& relation)
{
    for (const zdb::TRelationInfo& info : connection.GetRelations(table))
        if (info.Name.compare(relation, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// True means the statement is skipped. NoColumn and NoConstraint invert the lookup, so a drop
// counts as done once the thing is gone.
bool IsDone(const zdb::TConnection& connection, const TUpgradeStatement& statement)
{
    switch (statement.Done) {
    case TWork::None:
        return false;
    case TWork::Table:
        return connection.GetTableNames().contains(statement.Table, Qt::CaseInsensitive);
    case TWork::Column:
        return HasColumn(connection, statement.Table, statement.Name);
    case TWork::NoColumn:
        return !HasColumn(connection, statement.Table, statement.Name);
    case TWork::Index:
        return HasIndex(connection, statement.Table, statement.Name);
    case TWork::Constraint:
        return HasRelation(connection, statement.Table, statement.Name);
    case TWork::NoConstraint:
        return !HasRelation(connection, statement.Table, statement.Name);
    }
    // Reached only for a value outside the enumeration, in which case the statement runs.
    return false;
}

} // namespace

TdmApplicationUpdate::TdmApplicationUpdate(zdb::TConnection& connection, TdmApplication& application)
    : fConnection(connection)
    , fApplication(application)
{
}

void TdmApplicationUpdate::UpgradeSchema()
{
    std::optional<TSchemaTransaction> transaction; // begun by the first step that runs
    // The target level of the rung in progress, used in the failure message; it stays empty if the
    // error comes before any rung starts.
    QString level;
    try {
        for (const TUpgradeStep& step : Ladder()) {
            // The level is read again before each rung, after the previous rung has written its
            // own. So a design at A3 skips the first three rungs and then runs A3 to A4, A4 to A5
            // and A5 to A6 in one call. A missing parameter reads as empty and matches the first
            // rung. A design already at A6, or at a level that no rung starts from, runs nothing.
            if (fApplication.GetParam(TParamGroup::Common, ParamKey::DBVERSION, QString()) != step.From)
                continue;
            // Opened only when a rung is about to run, so an up-to-date design starts no schema
            // transaction.
            if (!transaction)
                transaction.emplace(fConnection);
            level = step.To;
            // Each statement is checked just before it runs, so a check sees the work of earlier
            // statements in the same pass.
            for (const TUpgradeStatement& statement : step.Statements)
                if (!IsDone(fConnection, statement))
                    fConnection.Execute(statement.Sql);
            // The level is written inside the transaction, so a rollback also restores the old
            // level, and the next run starts again from there.
            fApplication.SetParam(TParamGroup::Common, ParamKey::DBVERSION, step.To);
        }
        // Commits only after the last rung. On a throw, the optional is destroyed when the
        // function is left, and TSchemaTransaction's destructor rolls back.
        if (transaction)
            transaction->Commit();
    } catch (const zdb::EDatabaseError& e) {
        // Only database errors are caught here. The message gets the level being reached, and
        // DbErrorDetails takes the caught error. Other exceptions pass through unchanged, and the
        // transaction is still rolled back as the function exits.
        throw EZidoError(Language.SectionText("dmApplicationUpdate", "msgUpgradeFailed").arg(level),
                         DbErrorDetails(e));
    }
}
