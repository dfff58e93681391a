#pragma once

#include <QString>

namespace zdb {

// The system's currency symbol: the default locale's.
QString SystemCurrencySymbol();

// The symbol of a Currency field: its own, or the system's when it uses the system's.
QString FieldCurrencySymbol(const QString& own, bool useSystem);

// An amount of money as the forms, grids, reports and the designer show it: rounded half away
// from zero to two decimals (from the four the data keeps), the default locale's decimal
// separator, no group separator, then a blank and the symbol (nothing for an empty symbol).
QString CurrencyText(double amount, const QString& symbol);

// A typed amount without the `symbol` that a CurrencyText ends with, to be read as a number.
QString CurrencyAmountText(const QString& text, const QString& symbol);

} // namespace zdb
