#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The position of the view column that an item's FIELD names among the columns' texts: the
// column of that text, else the one that applies a function to exactly that text
// ("SUM (T.AMOUNT)" for "T.AMOUNT") or is that text after DISTINCT; -1 for an empty text or
// no such column.
int FieldIndex(const QStringList& columnTexts, const QString& field);

// A currency value (as stored) printed with `symbol` as every window shows an amount
// (zdb::CurrencyText); a null prints nothing, and a text that is no number prints as it stands.
QString CurrencyText(const QVariant& stored, const QString& symbol);

// The rating picture a stored value prints (0 to `count` - 1); none for a null, a value that
// is no integer or one out of range.
std::optional<int> RatingIndex(const QVariant& value, int count);
