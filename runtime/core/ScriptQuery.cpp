/*
 * Turns a script's fromDataset arguments into one parameterised SELECT on the data database. Each
 * table and column name is matched case-insensitively against the database's own names and
 * replaced by the real name in brackets. The function and the operator must come from fixed lists,
 * and only the value travels as a parameter. Any other input throws EZidoError carrying the
 * refused text.
 */
#include "ScriptQuery.h"

#include "ComponentScriptlet.h"
#include "Connection.h"
#include "Errors.h"
#include "TSqlText.h"
#include "ULang.h"

#include <QRegularExpression>

namespace {

QString Refused(const QString& what)
{
    return Language.SectionText("frmForm", "msgScriptQueryRefused").arg(what);
}

QString ExistingName(const QStringList& names, const QString& name)
{
    for (const QString& known : names)
        if (known.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return zdb::BracketName(known);
    throw EZidoError(Refused(name));
}

QStringList ColumnNames(zdb::TConnection& data, const QString& table)
{
    QStringList names;
    for (const zdb::TColumnInfo& column : data.GetColumns(table))
        names << column.Name;
    return names;
}

} // namespace

QString FromDatasetSql(zdb::TConnection& data, const QString& function, const QString& table,
    const QString& column, const QString& condition)
{
    static const QStringList functions { "COUNT", "SUM", "AVG", "MIN", "MAX" };
    static const QStringList operators { "=", "<>", "<", "<=", ">", ">=", "LIKE" };
    const QString tableName = ExistingName(data.GetTableNames(), table);
    // Drops the first and last characters, the brackets ExistingName added, so that GetColumns
    // gets the plain table name.
    const QStringList columns = ColumnNames(data, tableName.mid(1, tableName.size() - 2));
    const QString columnName = ExistingName(columns, column);
    QString selected = columnName;
    if (function.trimmed().compare("value", Qt::CaseInsensitive) != 0) {
        const QString name = function.trimmed().toUpper();
        if (!functions.contains(name))
            throw EZidoError(Refused(function));
        selected = name + "(" + columnName + ")";
    }
    // The lazy first group leaves the operator to the second, and two-character operators are
    // tried before =, < and >. So "AGE <= " gives column AGE and operator <=. The \b stops LIKE
    // from being split off the end of a word such as QTYLIKE.
    static const QRegularExpression parts(QStringLiteral("^\\s*(.*?)\\s*(<>|<=|>=|=|<|>|\\bLIKE)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = parts.match(condition);
    if (!match.hasMatch() || !operators.contains(match.captured(2).toUpper()))
        throw EZidoError(Refused(condition));
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4 :Value")
        .arg(selected, tableName, ExistingName(columns, match.captured(1)), match.captured(2).toUpper());
}

QString FromDataset(zdb::TConnection& data, const QString& function, const QString& table,
    const QString& column, const QString& condition, const QString& value)
{
    zdb::TStatement query = data.Prepare(FromDatasetSql(data, function, table, column, condition));
    query.Bind("Value", value);
    // When no row is found, the result is an empty string.
    return query.Next() ? ToScriptText(query.Value(0)) : QString();
}
