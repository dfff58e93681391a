/*
 * Builds column filters for a grid. It chooses the menu for a field kind, keeps each column's
 * filter state as set by a menu choice or by checked values, and turns those states into an SQL
 * condition with bound parameters. ChooseFilterItem turns a menu item and typed text into the
 * stored condition item and value, and ToggleFilterValue maintains the checked list. BuildFilter
 * joins the columns' conditions with AND, naming the parameters zgrid0, zgrid1 and so on across
 * all columns. ReadValueList fetches a field's distinct values for the checked list and groups
 * them when there are too many.
 */
#include "UGridFilter.h"

#include "Connection.h"
#include "Errors.h"
#include "TKeySetCursor.h"
#include "TSqlText.h"
#include "ULang.h"

namespace zgrid {

using zdb::TFieldKind;

namespace {

// A backslash is put before LIKE wildcards, brackets and itself, to match the ESCAPE clause:
// "50%_a" becomes "50\%\_a".
QString EscapeLike(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'[' || c == u']' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

QVariant Converted(TFilterMenu menu, const QString& fieldName, const QString& typed)
{
    // Text values are kept exactly as typed, untrimmed.
    if (menu == TFilterMenu::Text)
        return typed;
    zdb::TFieldType type;
    type.Kind = menu == TFilterMenu::Date ? TFieldKind::DateTime : TFieldKind::Float;
    QVariant stored;
    // The text is converted by the storage rules of DateTime or Float, and a null result is
    // rejected like a failed conversion.
    if (zdb::TextToStorage(type, typed.trimmed(), stored) != zdb::TConversion::Ok || stored.isNull())
        throw EZidoError(Language.SectionText("TDBGridEx", "sBadFilterValue").arg(typed, fieldName));
    return stored;
}

// The condition of a menu item on `name`, its value bound as `param`.
QString ItemCondition(TFilterMenu menu, int item, const QString& name, const QString& param)
{
    if (menu == TFilterMenu::Text) {
        switch (item) {
        // Text items 4 to 6 all use LIKE, and ChooseFilterItem has already built their pattern.
        case 0: return QStringLiteral("%1 = '' OR %1 IS NULL").arg(name);
        case 1: return name + QStringLiteral(" <> ''");
        case 2: return name + QStringLiteral(" = ") + param;
        case 3: return name + QStringLiteral(" <> ") + param;
        default: return name + QStringLiteral(" LIKE ") + param + QStringLiteral(" ESCAPE '\\'");
        }
    }
    switch (item) {
    case 0: return name + QStringLiteral(" IS NULL");
    case 1: return name + QStringLiteral(" IS NOT NULL");
    // Items 6 and 10 never reach this switch, because ChooseFilterItem sets no condition for them.
    // Items 5, 11 and any other item fall to the default.
    case 2: case 7: case 8: case 9: return name + QStringLiteral(" = ") + param;
    case 3: return name + QStringLiteral(" <> ") + param;
    case 4: case 12: return name + QStringLiteral(" < ") + param;
    default: return name + QStringLiteral(" > ") + param;
    }
}

} // namespace

TFilterMenu FilterMenuOf(TFieldKind kind)
{
    switch (kind) {
    case TFieldKind::Text: return TFilterMenu::Text;
    case TFieldKind::Integer:
    case TFieldKind::AutoInc:
    case TFieldKind::Float:
    case TFieldKind::Currency: return TFilterMenu::Number;
    case TFieldKind::DateTime: return TFilterMenu::Date;
    case TFieldKind::Boolean: return TFilterMenu::Boolean;
    default: return TFilterMenu::None;
    }
}

int FilterItemCount(TFilterMenu menu)
{
    switch (menu) {
    case TFilterMenu::Text: return 7;
    case TFilterMenu::Number: return 6;
    case TFilterMenu::Date: return 13;
    case TFilterMenu::Boolean: return 2;
    default: return 0;
    }
}

bool FilterItemAsksValue(TFilterMenu menu, int item)
{
    // Date items 2 to 6 and 10 ask for a value, Text and Number items from 2 upward ask for one,
    // and Boolean items never do.
    if (menu == TFilterMenu::Date)
        return (item >= 2 && item <= 6) || item == 10;
    return (menu == TFilterMenu::Text || menu == TFilterMenu::Number) && item >= 2;
}

QVariant BooleanFilterValue(int item)
{
    return item == 0 ? -1 : 0;
}

void ChooseFilterItem(TColumnFilter& filter, const QString& fieldName, const zdb::TFieldType& type, int item,
    const QString& typed, const QDate& today)
{
    const TFilterMenu menu = FilterMenuOf(type.Kind);
    // Boolean and None menus and out-of-range items leave the filter untouched.
    if (menu == TFilterMenu::None || menu == TFilterMenu::Boolean || item < 0 || item >= FilterItemCount(menu))
        return;
    QVariant value;
    if (FilterItemAsksValue(menu, item)) {
        // Empty text cancels the choice and leaves the filter as it was.
        if (typed.isEmpty())
            return;
        value = Converted(menu, fieldName, typed);
        // TypedValue keeps the raw text, and Value keeps the converted value.
        filter.TypedValue = typed;
    } else if (menu == TFilterMenu::Date && item >= 7) {
        // The array is indexed by item minus 7: item 7 gives today plus 1 day, 9 gives today minus
        // 1 day, and 8, 11 and 12 give today, each at midnight. Item 10 takes the branch above.
        const int days[] = {1, 0, -1, 0, 0, 0};
        value = zdb::DateTimeToStorage(QDateTime(today.addDays(days[item - 7]), QTime(0, 0)));
    }
    filter.Kind = item;
    // A menu choice replaces any checked values.
    filter.Values.clear();
    // In this case ConditionItem and Value keep whatever they held before.
    if (menu == TFilterMenu::Date && (item == 6 || item == 10))
        return; // these ask a value and set no condition
    filter.ConditionItem = item;
    if (menu == TFilterMenu::Text && item >= 4) {
        const QString pattern = EscapeLike(typed);
        // Typed "ab" gives "ab%" for item 4, "%ab%" for item 5 and "%ab" for item 6.
        value = item == 4 ? pattern + '%' : item == 5 ? '%' + pattern + '%' : '%' + pattern;
    }
    // For Number and Date items 0 and 1 the value stays invalid, so BuildFilter binds no
    // parameter.
    filter.Value = value;
}

void ClearColumnFilter(TColumnFilter& filter)
{
    filter = TColumnFilter();
}

void ToggleFilterValue(TColumnFilter& filter, const QVariant& value, bool checked)
{
    // Values are compared as QVariants, so checking a value twice adds it once, and unchecking an
    // absent value does nothing.
    const qsizetype at = filter.Values.indexOf(value);
    if (checked && at < 0)
        filter.Values << value;
    else if (!checked && at >= 0)
        filter.Values.removeAt(at);
}

TFilterText BuildFilter(const QList<TFilterColumn>& columns)
{
    TFilterText text;
    QStringList parts;
    int n = 0;
    const auto param = [&](const QVariant& value) {
        // n is shared by all columns, so names are never reused within one condition.
        const QString name = QStringLiteral("zgrid%1").arg(n++);
        text.Params.insert(name, value);
        return ':' + name;
    };
    for (const TFilterColumn& column : columns) {
        const TColumnFilter& filter = *column.Filter;
        const QString name = zdb::BracketName(column.FieldName);
        // A column with a condition ignores its checked values.
        if (filter.HasCondition()) {
            const bool bound = filter.Value.isValid();
            // With name N and item 4 bound to 10, this gives "(N < :zgrid0)".
            parts << '(' + ItemCondition(column.Menu, filter.ConditionItem, name, bound ? param(filter.Value) : QString()) + ')';
        } else if (!filter.Values.isEmpty()) {
            QStringList alternatives;
            for (const QVariant& value : filter.Values)
                alternatives << '(' + name + QStringLiteral(" = ") + param(value) + ')';
            // Two checked values give "((N = :zgrid1) OR (N = :zgrid2))".
            parts << '(' + alternatives.join(QStringLiteral(" OR ")) + ')';
        }
    }
    // With no filtered column the condition is an empty string and no parameters are bound.
    text.Condition = parts.join(QStringLiteral(" AND "));
    return text;
}

TValueList ReadValueList(zdb::TConnection& connection, const QString& sql, const QVariantMap& params,
    const QString& fieldName, TFieldKind kind, const QString* currencySymbol)
{
    QString inner = sql.trimmed();
    // Trailing semicolons are removed so the query can be nested as a subquery.
    while (inner.endsWith(';'))
        inner.chop(1);
    const QString text = QStringLiteral("SELECT DISTINCT %1 FROM (%2) ORDER BY 1 ASC").arg(zdb::BracketName(fieldName), inner);
    zdb::TStatement statement = connection.Prepare(text);
    zdb::BindUsedParams(statement, text, params);
    QList<TValueItem> values;
    for (int rows = 1; statement.Next(); ++rows) {
        // Rows are counted including nulls, and more than MaxDistinctValues rows give an empty
        // list with neither items nor groups.
        if (rows > MaxDistinctValues)
            return {};
        const QVariant stored = statement.StoredValue(0);
        if (stored.isNull())
            continue;
        QString caption = zdb::StorageToDisplay(kind, stored, currencySymbol);
        // Trailing spaces of the display text are trimmed.
        while (caption.endsWith(u' '))
            caption.chop(1);
        values << TValueItem {caption, stored};
    }
    TValueList list;
    // Up to MaxValueGroups values are listed flat, without groups.
    if (values.size() <= MaxValueGroups) {
        list.Items = values;
        return list;
    }
    for (const TValueItem& item : values) {
        // The key is the first 10 characters for dates and the first character otherwise, in upper
        // case. A new group starts whenever the key differs from the previous item's key.
        const QString key = (kind == TFieldKind::DateTime ? item.Caption.left(10) : item.Caption.left(1)).toUpper();
        if (list.Groups.isEmpty() || list.Groups.back().Caption != key) {
            // Once MaxValueGroups groups exist, the remaining values are left out.
            if (list.Groups.size() == MaxValueGroups)
                break;
            list.Groups << TValueGroup {key, {}};
        }
        list.Groups.back().Items << item;
    }
    return list;
}

} // namespace zgrid
