/*
 * Gives gtest fixtures a fresh design holding only the base tables, open exclusively. Helpers run
 * SQL, count rows, read and set the schema level, and run the upgrade on the fixture's connection
 * and application. For schema checks, CurrentSchema renders the expected tables, columns, unique
 * indexes and relations into the same one-line text format that DescribeSchema reads from a live
 * connection. Both lists are sorted, so SchemaDifference can report the lines found on one side
 * only.
 */
#include "DesignFixture.h"

#include "UApplicationUpdate.h"
#include "UDesignSchema.h"
#include "UParamKeys.h"

// Members are built before this body runs, so fApplication is bound to fConnection while it is
// still closed. No upgrade runs here; a test calls SetLevel or Upgrade itself.
TDesignTest::TDesignTest()
{
    zdb::TConnection::CreateDatabase(fDir.Path("design.rivo"));
    fConnection.SetDataSource(fDir.Path("design.rivo"));
    fConnection.SetExclusive(true);
    fConnection.Open();
    CreateBaseTables(fConnection);
}

int TDesignTest::Exec(const QString& sql, const QVariantMap& params)
{
    return fConnection.Execute(sql, params);
}

QVariant TDesignTest::Value(const QString& sql, const QVariantMap& params)
{
    return fConnection.Scalar(sql, params);
}

int TDesignTest::Count(const QString& tableAndWhere)
{
    // The argument is pasted after FROM unquoted, so it may carry a condition: Count("T_FORM WHERE
    // FVISIBLE=true") runs SELECT count(*) FROM T_FORM WHERE FVISIBLE=true.
    return fConnection.Scalar("SELECT count(*) FROM " + tableAndWhere).toInt();
}

QString TDesignTest::Level() const
{
    // Reads DBVERSION from the common group, with "(none)" passed as the fallback text.
    return fApplication.GetParam(TParamGroup::Common, ParamKey::DBVERSION, "(none)");
}

void TDesignTest::SetLevel(const QString& level)
{
    // Writes the same parameter that Level reads, so a test can place the design at any level
    // before calling Upgrade.
    fApplication.SetParam(TParamGroup::Common, ParamKey::DBVERSION, level);
}

void TDesignTest::Upgrade()
{
    // The update object is a temporary over the fixture's own connection and application, and it
    // lives only for this one call.
    TdmApplicationUpdate(fConnection, fApplication).UpgradeSchema();
}

namespace {

// Table: columns as "NAME TYPE", "autonumber" for an autonumber key, "+key" for a part of
// the primary key, "+required" for NOT NULL.
struct TExpectedTable {
    const char* Name;
    // Each string is compared verbatim with DescribeSchema's output, which writes +required before
    // +key. So "INTEGER +required +key" matches, but "INTEGER +key +required" never would.
    std::vector<const char*> Columns;
};

// Type names must be spelled as the connection reports them (LongBinary, MEMO, BIT). "autonumber"
// matches only a column that is auto-increment, primary key and NOT NULL at once. Column order
// here is free, because CurrentSchema sorts every line.
const std::vector<TExpectedTable> ExpectedTables = {
    { "T_APPLICATION",
        { "PAPPLICATION INTEGER +required +key", "PNAME VARCHAR(50) +required +key", "PVALUE MEMO",
            "BVALUE LongBinary" } },
    { "T_FORM",
        { "PK_FORM autonumber", "TABLE_NAME VARCHAR(64)", "CAPTION VARCHAR(255)", "CATEGORY VARCHAR(255)",
            "NORDER INTEGER", "ICON LongBinary", "ICON_TYPE VARCHAR(10)", "CREATED DATETIME", "UPDATED DATETIME",
            "AWIDTH INTEGER", "AHEIGHT INTEGER", "XML_ACTION MEMO", "JS_ACTION MEMO", "TABS MEMO",
            "TABS_POS INTEGER", "FVISIBLE BIT" } },
    { "T_FORM_FIELDS",
        { "PK_FORM_FIELD autonumber", "FK_FORM INTEGER", "NORDER INTEGER", "CAPTION VARCHAR(255)",
            "FIELD_NAME VARCHAR(64)", "FIELD_TYPE INTEGER", "REQUIRED BIT", "UPPERCASE BIT", "LIST_TYPE INTEGER",
            "VALUES MEMO", "DEFAULT_VALUE VARCHAR(255)", "CURRENCY_STRING VARCHAR(10)",
            "USE_SYS_CURRENCY_STRING BIT", "VISIBLE BIT", "ENABLED BIT", "LOCKED BIT", "ATOP INTEGER",
            "ALEFT INTEGER", "AWIDTH INTEGER", "AHEIGHT INTEGER", "PICTURE_TYPE VARCHAR(10)",
            "PICTURE_ATTRS INTEGER", "PICTURE LongBinary", "FK_FORM_FIELD INTEGER", "TAB_ORDER INTEGER",
            "AUNIQUE BIT", "FOR_DELETE INTEGER", "PARENT_TAB INTEGER", "USE_INTEGRITY BIT", "READ_ONLY BIT" } },
    { "T_VIEW",
        { "PK_VIEW autonumber", "CAPTION VARCHAR(255)", "CATEGORY VARCHAR(255)", "NORDER INTEGER",
            "ICON LongBinary", "ICON_TYPE VARCHAR(10)", "CREATED DATETIME", "UPDATED DATETIME", "QUERY_SRC MEMO",
            "QUERY_SQL MEMO", "FVISIBLE BIT" } },
    { "T_REPORT",
        { "PK_REPORT autonumber", "FK_VIEW INTEGER", "CAPTION VARCHAR(255)", "CATEGORY VARCHAR(255)",
            "NORDER INTEGER", "ICON LongBinary", "ICON_TYPE VARCHAR(10)", "CREATED DATETIME", "UPDATED DATETIME",
            "AHEIGHT INTEGER", "REPORT_TYPE INTEGER", "XML_ACTION MEMO", "JS_ACTION MEMO",
            "AHEIGHT_HEAD INTEGER", "AHEIGHT_FOOT INTEGER", "MARGE_HEAD INTEGER", "MARGE_FOOT INTEGER",
            "MARGE_RIGHT INTEGER", "MARGE_LEFT INTEGER", "FILL_TABLE BIT" } },
    { "T_REPORT_FIELDS",
        { "FK_REPORT INTEGER", "NORDER INTEGER", "CAPTION VARCHAR(255)", "FIELD VARCHAR(255)",
            "FIELD_NAME VARCHAR(64)", "FIELD_TYPE INTEGER", "LOCKED BIT", "ATOP INTEGER", "ALEFT INTEGER",
            "AWIDTH INTEGER", "AHEIGHT INTEGER", "PICTURE_TYPE VARCHAR(10)", "PICTURE_ATTRS INTEGER",
            "PICTURE LongBinary", "AHEADER BIT", "COLOR INTEGER", "BG_FILL BIT", "LINE_COLOR INTEGER",
            "FONT_COLOR INTEGER", "FONT_SIZE INTEGER", "FONT_STYLE INTEGER", "ASECTION INTEGER",
            "SHOW_LABEL BIT" } },
    { "T_QSTAT",
        { "PK_QSTAT autonumber", "NORDER INTEGER", "CREATED DATETIME", "UPDATED DATETIME", "CATEGORY VARCHAR(255)",
            "ICON BINARY", "ICON_TYPE VARCHAR(10)", "CAPTION VARCHAR(255)", "FK_FORM INTEGER +required" } },
    { "T_QSTAT_FIELDS",
        { "PK_QSTAT_FIELD autonumber", "NORDER INTEGER", "FK_QSTAT INTEGER", "FK_FORM_FIELD INTEGER",
            "SORT_MODE INTEGER" } },
    { "T_SECURITY_PROFIL", { "PK_PROFIL autonumber", "PROFIL VARCHAR(30)", "ANOMYMOUS BIT" } },
    { "T_SECURITY_FORM",
        { "FK_PROFIL INTEGER +required +key", "FK_FORM INTEGER +required +key", "CMD_SELECT BIT", "CMD_UPDATE BIT",
            "CMD_INSERT BIT", "CMD_DELETE BIT" } },
    { "T_SECURITY_VIEW", { "FK_PROFIL INTEGER +required +key", "FK_VIEW INTEGER +required +key" } },
    { "T_SECURITY_REPORT", { "FK_PROFIL INTEGER +required +key", "FK_REPORT INTEGER +required +key" } },
    { "T_SECURITY_QSTAT", { "FK_PROFIL INTEGER +required +key", "FK_QSTAT INTEGER +required +key" } },
    { "T_GLOBAL_VAR", { "VARNAME VARCHAR(30) +required +key", "DESCRIPTION VARCHAR(80)" } },
};

// "index TABLE NAME (COLUMNS)" of the unique indexes that are not primary keys.
const char* const ExpectedIndexes[] = {
    "index T_FORM T_FORM_CAPTION (CAPTION)",
    "index T_QSTAT T_QSTAT_CAPTION (CAPTION)",
    "index T_REPORT T_REPORT_CAPTION (CAPTION)",
    "index T_SECURITY_PROFIL PROFILIX (PROFIL)",
    "index T_VIEW T_VIEW_CAPTION (CAPTION)",
};

// "relation TABLE NAME (COLUMN) -> TABLE (COLUMN) cascade|restrict"
const char* const ExpectedRelations[] = {
    "relation T_FORM_FIELDS T_FORMT_FORM_FIELDS (FK_FORM) -> T_FORM (PK_FORM) cascade",
    "relation T_QSTAT T_QSTAT_T_FORM (FK_FORM) -> T_FORM (PK_FORM) cascade",
    "relation T_QSTAT_FIELDS QSTAT_FIELDS_T_FORM_FIELDS (FK_FORM_FIELD) -> T_FORM_FIELDS (PK_FORM_FIELD) cascade",
    "relation T_QSTAT_FIELDS T_QSTAT_FIELDS_T_QSTAT (FK_QSTAT) -> T_QSTAT (PK_QSTAT) cascade",
    "relation T_REPORT T_VIEWT_REPORT_2017 (FK_VIEW) -> T_VIEW (PK_VIEW) restrict",
    "relation T_REPORT_FIELDS T_REPORTT_REPORT_FIELDS (FK_REPORT) -> T_REPORT (PK_REPORT) cascade",
    "relation T_SECURITY_FORM FK_FORM2 (FK_FORM) -> T_FORM (PK_FORM) cascade",
    "relation T_SECURITY_QSTAT FK_QSTAT2 (FK_QSTAT) -> T_QSTAT (PK_QSTAT) cascade",
    "relation T_SECURITY_REPORT FK_REPORT2 (FK_REPORT) -> T_REPORT (PK_REPORT) cascade",
    "relation T_SECURITY_VIEW FK_VIEW2 (FK_VIEW) -> T_VIEW (PK_VIEW) cascade",
};

} // namespace

// For T_GLOBAL_VAR this yields "table T_GLOBAL_VAR", "column T_GLOBAL_VAR.VARNAME VARCHAR(30)
// +required +key" and "column T_GLOBAL_VAR.DESCRIPTION VARCHAR(80)". These are the same texts
// DescribeSchema builds from the catalogue.
QStringList CurrentSchema()
{
    QStringList lines;
    for (const TExpectedTable& table : ExpectedTables) {
        lines << QString("table %1").arg(table.Name);
        for (const char* column : table.Columns)
            lines << QString("column %1.%2").arg(table.Name, column);
    }
    for (const char* index : ExpectedIndexes)
        lines << index;
    for (const char* relation : ExpectedRelations)
        lines << relation;
    // Sorting makes the result independent of declaration order and catalogue order, so two
    // schemas with the same content give equal lists.
    lines.sort();
    return lines;
}

QStringList DescribeSchema(const zdb::TConnection& connection)
{
    QStringList lines;
    for (const QString& table : connection.GetTableNames()) {
        lines << "table " + table;
        for (const zdb::TColumnInfo& c : connection.GetColumns(table)) {
            QString line = QString("column %1.%2 ").arg(table, c.Name);
            // Only a column with all three flags set reads as "autonumber". An auto-increment
            // column that is not a key falls to the other branch and shows its type.
            if (c.AutoIncrement && c.PrimaryKey && c.NotNull) {
                line += "autonumber";
            } else {
                line += c.Type;
                if (c.NotNull)
                    line += " +required";
                if (c.PrimaryKey)
                    line += " +key";
            }
            lines << line;
        }
        // Non-unique indexes are left out, so they never show up as a difference.
        for (const zdb::TIndexInfo& index : connection.GetIndexes(table))
            if (index.Unique)
                lines << QString("index %1 %2 (%3)").arg(table, index.Name, index.Columns.join(", "));
        for (const zdb::TRelationInfo& r : connection.GetRelations(table))
            lines << QString("relation %1 %2 (%3) -> %4 (%5) %6")
                         .arg(table, r.Name, r.Columns.join(", "), r.RefTable, r.RefColumns.join(", "),
                             r.CascadeDelete ? "cascade" : "restrict");
    }
    lines.sort();
    return lines;
}

// Only membership is checked. A line held once in expected and twice in actual therefore gives no
// difference. Missing lines ("- ") come before extra lines ("+ ").
QString SchemaDifference(const QStringList& actual, const QStringList& expected)
{
    QStringList lines;
    for (const QString& line : expected)
        if (!actual.contains(line))
            lines << "- " + line;
    for (const QString& line : actual)
        if (!expected.contains(line))
            lines << "+ " + line;
    return lines.join('\n');
}
