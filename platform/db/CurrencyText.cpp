/*
 * Formats money with the default locale's decimal point and a trailing symbol, and strips that
 * symbol from typed text again.
 */
#include "CurrencyText.h"

#include <QLocale>
#include <cmath>

namespace zdb {

QString SystemCurrencySymbol()
{
    return QLocale().currencySymbol(QLocale::CurrencySymbol);
}

QString FieldCurrencySymbol(const QString& own, bool useSystem)
{
    return useSystem ? SystemCurrencySymbol() : own;
}

QString CurrencyText(double amount, const QString& symbol)
{
    const QString suffix = symbol.isEmpty() ? QString() : u' ' + symbol;
    // Beyond 9e14 the ten-thousandths would overflow a qint64.
    if (!std::isfinite(amount) || std::fabs(amount) > 9e14)
        return QLocale::c().toString(amount, 'f', 2) + suffix;
    // to the four decimals kept first, so that 12.345 is not read as 12.3449999...
    const qint64 tenThousandths = std::llround(amount * 10000);
    // Half away from zero: 12.345 gives 123450, then (123450 + 50) / 100 = 1235 cents, shown
    // 12.35.
    const qint64 cents = (std::llabs(tenThousandths) + 50) / 100;
    const QString digits = QString::number(cents / 100) + QLocale().decimalPoint()
        + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    // -0.004 rounds to 0 cents and shows 0.00, without a minus.
    return (tenThousandths < 0 && cents != 0 ? QStringLiteral("-") : QString()) + digits + suffix;
}

QString CurrencyAmountText(const QString& text, const QString& symbol)
{
    const QString trimmed = text.trimmed();
    if (symbol.isEmpty() || !trimmed.endsWith(symbol))
        return trimmed;
    // Trimmed again, so "12,35 €" leaves "12,35".
    return trimmed.chopped(symbol.size()).trimmed();
}

} // namespace zdb
