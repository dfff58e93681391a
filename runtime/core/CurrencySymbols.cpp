/*
 * Loads, from the design database, the symbol of each form's Currency field into a hash keyed by
 * upper-cased TABLE.COLUMN. It then maps a view's result columns onto those entries. Columns
 * resolves each column's table through the aliases in the FROM text and also recognises a
 * one-field function call such as SUM(o.Price). ColumnSymbols returns only the symbols, while
 * Apply sets the symbols and the currency display on a dataset's fields.
 */
#include "CurrencySymbols.h"

#include "Connection.h"
#include "CurrencyText.h"
#include "TDataSet.h"
#include "UFieldTypes.h"

#include <QRegularExpression>

namespace {

QString Key(const QString& table, const QString& column)
{
    // Upper-casing makes lookups ignore case: "orders" plus "price" gives "ORDERS.PRICE".
    return (table + u'.' + column).toUpper();
}

} // namespace

TCurrencySymbols::TCurrencySymbols(zdb::TConnection& design)
{
    zdb::TStatement fields = design.Prepare(QStringLiteral(
        "SELECT TABLE_NAME, FIELD_NAME, CURRENCY_STRING, USE_SYS_CURRENCY_STRING FROM T_FORM, T_FORM_FIELDS "
        "WHERE PK_FORM=FK_FORM AND FIELD_TYPE=:TYPE"));
    fields.Bind("TYPE", static_cast<int>(TDesignFieldType::Currency));
    while (fields.Next()) {
        const QVariant useSystem = fields.Value(3);
        // A null USE_SYS_CURRENCY_STRING is treated like a non-zero one, meaning the system symbol
        // is used.
        fSymbols.insert(Key(fields.Value(0).toString(), fields.Value(1).toString()),
            zdb::FieldCurrencySymbol(
                fields.Value(2).toString(), useSystem.isNull() || useSystem.toInt() != 0));
    }
}

// A column reads a field, or applies a function to one: an amount when the field is a form's
// Currency field and the function keeps its type.
QList<TCurrencySymbols::TColumn> TCurrencySymbols::Columns(
    const QList<TFieldInfo>& infos, const QString& sql, int columns) const
{
    // Matches the whole column text. For example, "sum(DISTINCT o.Price)" captures "sum", "o" and
    // "Price", while an expression with two fields does not match.
    static const QRegularExpression applied(
        QStringLiteral("^(\\w+)\\s*\\(\\s*(?:DISTINCT\\s+)?(\\w+)\\.(\\w+)\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList keepingType { "SUM", "AVG", "MIN", "MAX", "FIRST", "LAST" };
    const QString from = FromText(sql);
    QList<TColumn> result;
    for (int i = 0; i < columns; ++i) {
        QString table, column;
        bool keepsType = true;
        if (i < infos.size()) {
            table = infos[i].TableName;
            column = infos[i].FieldName;
            // The function form is tried only when the engine reported no table for the column.
            if (const auto m = applied.match(infos[i].ColumnText); table.isEmpty() && m.hasMatch()) {
                // COUNT(o.Price) still finds the Price symbol, but keepsType is false, so the
                // column is not an amount.
                keepsType = keepingType.contains(m.captured(1), Qt::CaseInsensitive);
                table = m.captured(2);
                column = m.captured(3);
            }
        }
        // A column with no table, or a field that is not a Currency field, gets the system symbol
        // and is not an amount.
        const auto found = table.isEmpty() ? fSymbols.constEnd()
                                           : fSymbols.constFind(Key(TableOfAlias(from, table), column));
        if (found == fSymbols.constEnd())
            result.append({ zdb::SystemCurrencySymbol(), false });
        else
            result.append({ *found, keepsType });
    }
    return result;
}

QStringList TCurrencySymbols::ColumnSymbols(
    const QList<TFieldInfo>& infos, const QString& sql, int columns) const
{
    QStringList symbols;
    for (const TColumn& column : Columns(infos, sql, columns))
        symbols.append(column.Symbol);
    return symbols;
}

void TCurrencySymbols::Apply(zdb::TDataSet& rows, const QList<TFieldInfo>& infos, const QString& sql) const
{
    // Columns returns one entry per field even when infos is shorter, so columns[i] stays in
    // range.
    const QList<TColumn> columns = Columns(infos, sql, rows.FieldCount());
    for (int i = 0; i < rows.FieldCount(); ++i) {
        zdb::TField& field = rows.Fields(i);
        // The engine's own Currency kind keeps the currency display even when the form mapping
        // finds no amount.
        field.SetCurrency(field.Kind() == zdb::TFieldKind::Currency || columns[i].Amount, columns[i].Symbol);
    }
}
