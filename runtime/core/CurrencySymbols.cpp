#include "CurrencySymbols.h"

#include "Connection.h"
#include "CurrencyText.h"
#include "TDataSet.h"
#include "UFieldTypes.h"

#include <QRegularExpression>

namespace {

QString Key(const QString& table, const QString& column)
{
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
        fSymbols.insert(Key(fields.Value(0).toString(), fields.Value(1).toString()),
            zdb::FieldCurrencySymbol(
                fields.Value(2).toString(), useSystem.isNull() || useSystem.toInt() != 0));
    }
}

QString TCurrencySymbols::Of(const QString& table, const QString& column) const
{
    const auto found = fSymbols.constFind(Key(table, column));
    return found == fSymbols.constEnd() ? zdb::SystemCurrencySymbol() : *found;
}

QStringList TCurrencySymbols::ColumnSymbols(
    const QList<TFieldInfo>& infos, const QString& sql, int columns) const
{
    static const QRegularExpression applied(
        QStringLiteral("^\\w+\\s*\\(\\s*(?:DISTINCT\\s+)?(\\w+)\\.(\\w+)\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString from = FromText(sql);
    QStringList symbols;
    for (int i = 0; i < columns; ++i) {
        QString table, column;
        if (i < infos.size()) {
            table = infos[i].TableName;
            column = infos[i].FieldName;
            if (const auto m = applied.match(infos[i].ColumnText); table.isEmpty() && m.hasMatch()) {
                table = m.captured(1);
                column = m.captured(2);
            }
        }
        symbols.append(table.isEmpty() ? zdb::SystemCurrencySymbol() : Of(TableOfAlias(from, table), column));
    }
    return symbols;
}

void TCurrencySymbols::Apply(zdb::TDataSet& rows, const QList<TFieldInfo>& infos, const QString& sql) const
{
    const QStringList symbols = ColumnSymbols(infos, sql, rows.FieldCount());
    for (int i = 0; i < rows.FieldCount(); ++i) {
        zdb::TField& field = rows.Fields(i);
        field.SetCurrency(field.Kind() == zdb::TFieldKind::Currency, symbols[i]);
    }
}
