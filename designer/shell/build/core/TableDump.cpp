/*
 * Writes design tables as tab-separated text dumps. TableDump builds the query, writes the column
 * names as a header, hands each row to an optional hook, then turns each value into dump text with
 * DumpValue according to its column type. ExportSysTables dumps T_APPLICATION first, limited to
 * the target's parameters and with the administrator password passed through the hashing hook,
 * then the twelve other tables whole, each to "<table>.dbtext".
 */
#include "TableDump.h"

#include "ApplicationBuilder.h"
#include "Connection.h"
#include "Cp1252.h"
#include "DTools.h"
#include "TargetFiles.h"
#include "UBase64.h"
#include "ULang.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"

namespace {

// A table to dump and its ORDER BY list; an empty order adds no ORDER BY.
struct TDumpedTable {
    const char* Table;
    const char* Order;
};

} // namespace

QString DumpValue(const QVariant& stored, const QString& columnType)
{
    // Null and an empty text both become "", so the dump cannot tell them apart.
    if (stored.isNull())
        return {};
    // The BIT type is checked before the blob test, so a Yes/No column gives "1" or "0" whatever
    // form its value is stored in.
    if (columnType.compare(QLatin1String("BIT"), Qt::CaseInsensitive) == 0)
        return stored.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    if (stored.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(Base64EncodeString(stored.toByteArray()) + '=');
    QString text = stored.toString();
    // "a\r\nb" becomes the six characters a\nb: the CR is dropped and the LF is written as
    // backslash and n.
    text.remove(u'\r');
    text.replace(u'\n', QLatin1String("\\n"));
    text.replace(u'\t', QLatin1String("\\t"));
    return text;
}

QByteArray TableDump(zdb::TConnection& design, const QString& table, const QString& filter,
    const QString& order, const TDumpRowHook& hook)
{
    QString sql = "SELECT * FROM " + table;
    if (!filter.isEmpty())
        sql += " WHERE " + filter;
    if (!order.isEmpty())
        sql += " ORDER BY " + order;
    auto rows = design.Prepare(sql);
    // Column names and declared types are read once from the prepared statement, before any row is
    // fetched.
    const int count = rows.ColumnCount();
    QStringList columns;
    QStringList types;
    for (int i = 0; i < count; ++i) {
        columns << rows.ColumnName(i);
        types << rows.ColumnType(i);
    }
    QString text;
    for (const QString& name : std::as_const(columns))
        text += name + u'\t';
    text += QLatin1String("\r\n");
    // One value list is reused for every row; each row's values are all overwritten before the
    // hook sees them.
    QVariantList values(count);
    while (rows.Next()) {
        for (int i = 0; i < count; ++i)
            values[i] = rows.StoredValue(i);
        if (hook)
            hook(columns, values);
        for (int i = 0; i < count; ++i)
            text += DumpValue(values[i], types[i]) + u'\t';
        text += QLatin1String("\r\n");
    }
    return StringToCp1252(text);
}

void ExportSysTables(TApplicationBuilder& builder, TParamGroup group, const QString& folder)
{
    builder.LogStep(Language.SectionText("frmApplicationBuild", "msgCopySysTables"));
    zdb::TConnection& design = builder.Design();

    bool oldPassword = false;
    // Only the Security group's PWD_ADMIN row is changed; columns are found by case-insensitive
    // name, and a table lacking any of the three leaves every row as it is.
    const TDumpRowHook hashPassword = [&](const QStringList& columns, QVariantList& values) {
        const auto column = [&](const char* name) {
            for (qsizetype i = 0; i < columns.size(); ++i)
                if (columns[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return i;
            return qsizetype(-1);
        };
        const qsizetype g = column("PAPPLICATION");
        const qsizetype name = column("PNAME");
        const qsizetype value = column("PVALUE");
        if (g < 0 || name < 0 || value < 0 || values[g].toInt() != int(TParamGroup::Security)
            || values[name].toString().compare(QLatin1String(ParamKey::PWD_ADMIN), Qt::CaseInsensitive) != 0)
            return;
        const QString stored = values[value].toString();
        const QString hashed = HashStoredPassword(stored);
        // A hash that differs from the stored value marks the older form: the row carries the hash
        // and a warning follows the dump.
        if (hashed != stored) {
            oldPassword = true;
            values[value] = hashed;
        }
    };

    // Android orders form fields by tab order, other targets by NORDER.
    const bool android = group == TParamGroup::Android;
    const TDumpedTable tables[] = {
        { "T_FORM", "NORDER" },
        { "T_FORM_FIELDS", android ? "FK_FORM,TAB_ORDER" : "FK_FORM,NORDER" },
        { "T_REPORT", "NORDER" },
        { "T_REPORT_FIELDS", "FK_REPORT,NORDER" },
        { "T_VIEW", "NORDER" },
        { "T_QSTAT", "NORDER" },
        { "T_QSTAT_FIELDS", "NORDER" },
        { "T_SECURITY_PROFIL", "" },
        { "T_SECURITY_FORM", "" },
        { "T_SECURITY_VIEW", "" },
        { "T_SECURITY_REPORT", "" },
        { "T_SECURITY_QSTAT", "" },
    };
    // Only parameters with PAPPLICATION 0, 1 or the target group's number are dumped, in the
    // table's own row order.
    WriteWholeFile(folder + "T_APPLICATION.dbtext",
        TableDump(design, "T_APPLICATION",
            "PAPPLICATION=0 OR PAPPLICATION=1 OR PAPPLICATION=" + QString::number(int(group)), QString(),
            hashPassword));
    if (oldPassword)
        builder.LogWarning(Language.SectionText("frmApplicationBuild", "msgPasswordOldForm"));
    for (const TDumpedTable& t : tables)
        WriteWholeFile(folder + t.Table + ".dbtext", TableDump(design, t.Table, QString(), t.Order));
}
