#pragma once

#include "TFieldValue.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace zdb {
class TConnection;
}

// Column filters of the data grid: menu items, the condition on the result columns of a
// query with its bound parameters, and the distinct values a column offers.
namespace zgrid {

enum class TFilterMenu { None, Text, Number, Date, Boolean };

TFilterMenu FilterMenuOf(zdb::TFieldKind kind);
int FilterItemCount(TFilterMenu menu); // 7 text, 6 number, 13 date items; 2 Boolean values
bool FilterItemAsksValue(TFilterMenu menu, int item);
QVariant BooleanFilterValue(int item); // the stored value of the Boolean items: -1, 0

// The filter state of one column.
struct TColumnFilter {
    int Kind = -1;          // the filter item chosen last; -1: none
    int ConditionItem = -1; // the item whose condition holds; -1: none
    QString TypedValue;     // what was typed last
    QVariant Value;         // the condition's value in storage form
    QVariantList Values;    // the ticked values (storage form)
    bool HasCondition() const { return ConditionItem >= 0; }
    bool HasFilter() const { return HasCondition() || !Values.isEmpty(); }
};

// Sets item `item` of the column's filter menu; `typed` is the value asked for, ignored by
// the items that ask none (an empty one changes nothing). Throws EZidoError with a clear
// message when the value does not convert to the column's type.
void ChooseFilterItem(TColumnFilter& filter, const QString& fieldName, const zdb::TFieldType& type, int item,
    const QString& typed, const QDate& today);
void ClearColumnFilter(TColumnFilter& filter);
void ToggleFilterValue(TColumnFilter& filter, const QVariant& value, bool checked);

struct TFilterColumn {
    QString FieldName;
    TFilterMenu Menu;
    const TColumnFilter* Filter;
};

struct TFilterText {
    QString Condition; // empty: no filter
    QVariantMap Params;
};

// The conditions of every column joined by AND; a column's condition wins over its values.
TFilterText BuildFilter(const QList<TFilterColumn>& columns);

// The values of the column's value list.
struct TValueItem {
    QString Caption;
    QVariant Value; // storage form
};
struct TValueGroup {
    QString Caption; // the group key
    QList<TValueItem> Items;
};
struct TValueList {
    QList<TValueItem> Items;   // up to 26 values, listed directly
    QList<TValueGroup> Groups; // more: at most 26 groups by their first character(s)
};

constexpr int MaxDistinctValues = 675;
constexpr int MaxValueGroups = 26;

// SELECT DISTINCT of one result column of the query, with the query's parameters; empty when
// the column has more than MaxDistinctValues values. Nulls are not listed. The captions read as
// the grid shows the values: amounts with `currencySymbol` when the column is one of money.
TValueList ReadValueList(zdb::TConnection& connection, const QString& sql, const QVariantMap& params,
    const QString& fieldName, zdb::TFieldKind kind, const QString* currencySymbol = nullptr);

} // namespace zgrid
