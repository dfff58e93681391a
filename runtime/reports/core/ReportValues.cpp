/*
 * Helpers that turn a report column's stored value into what it prints: the column an item's field
 * names, a currency text and the index of a rating picture.
 */
#include "ReportValues.h"

#include "CurrencyText.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

int FieldIndex(const QStringList& columnTexts, const QString& field)
{
    if (field.isEmpty())
        return -1;
    const int exact = int(columnTexts.indexOf(field));
    if (exact >= 0)
        return exact;
    // The field is escaped so that its dots and brackets match as they stand, and the pattern must
    // cover the whole column text, so "SUM(T.AMOUNT)" and "DISTINCT T.AMOUNT" match "T.AMOUNT" but
    // "SUM(T.AMOUNT) AS S" does not.
    const QString name = QRegularExpression::escape(field);
    const QRegularExpression applied("^(?:\\w+\\s*\\(\\s*" + name + "\\s*\\)|DISTINCT\\s+" + name + ")$",
        QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < columnTexts.size(); ++i)
        if (applied.match(columnTexts[i]).hasMatch())
            return i;
    return -1;
}

QString CurrencyText(const QVariant& stored, const QString& symbol)
{
    if (stored.isNull())
        return QString();
    const QString text = stored.toString();
    bool ok = false;
    double amount = 0;
    // A stored text is read in the C locale with group separators refused, so "12.5" reads 12.5
    // while "1,000" fails and prints as it stands.
    if (stored.typeId() == QMetaType::QString) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        amount = c.toDouble(text.trimmed(), &ok);
    } else {
        amount = stored.toDouble(&ok);
    }
    // NaN, infinities and amounts beyond 9e14 in size also print as the raw text.
    if (!ok || !std::isfinite(amount) || std::fabs(amount) > 9e14)
        return text;
    return zdb::CurrencyText(amount, symbol);
}

std::optional<int> RatingIndex(const QVariant& value, int count)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong index = value.toString().trimmed().toLongLong(&ok); // 3.0 reads "3", 3.5 not
    if (!ok || index < 0 || index >= count)
        return std::nullopt;
    return int(index);
}
