/*
 * Helpers for the form editor that keep no state. They turn stored CR LF texts into line lists and
 * back, derive tab orders from control positions, check the label typed for a new field, and list
 * the types a field may change into. They also convert a field's VALUES between its stored and its
 * edited form. TabsFromText and the VALUES helpers build on TextLines and LinesText, so a text
 * written by one side reads back the same through the other.
 */
#include "FormRules.h"

#include <algorithm>

int PageOfParentTab(int parentTab, int pageCount)
{
    // Any page out of range falls back to page 0. That includes the -1 that a null PARENT_TAB
    // reads as. For example, parentTab 3 with 3 pages gives 0.
    return parentTab >= 0 && parentTab < pageCount ? parentTab : 0;
}

QStringList TextLines(const QString& text)
{
    // An empty text gives no lines rather than one empty line.
    if (text.isEmpty())
        return {};
    // CR LF is turned into LF first, so "a\r\nb\r\n" splits into "a", "b", "". The one trailing
    // empty piece is then dropped, because LinesText ends every line with CR LF. Only that one
    // piece goes, so "a\n\n" keeps "a", "".
    QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString LinesText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

QStringList TabsFromText(const QString& text, const QString& defaultTitle)
{
    QStringList tabs = TextLines(text);
    if (tabs.isEmpty())
        tabs << defaultTitle;
    return tabs;
}

QList<QList<int>> TabOrders(const QList<QList<QPoint>>& pages)
{
    struct TKey {
        QString Text;
        int Control; // running number over all pages
    };
    QList<TKey> keys;
    QList<QList<int>> orders;
    int next = 0;
    for (const QList<QPoint>& page : pages) {
        const int first = next;
        for (const QPoint& p : page)
            keys.append({ QString::asprintf("%.6d%.6d", p.y(), p.x()), next++ });
        // Keys from earlier pages stay in the list, so index i also counts their controls. The
        // stable sort keeps controls at equal positions in the order they were added. For example,
        // page 0 has tops 10 and 50 and gets orders 0 and 1. Page 1 has top 30 and gets order 1.
        std::stable_sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) { return a.Text < b.Text; });
        QList<int> pageOrders(page.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (keys[i].Control >= first)
                pageOrders[keys[i].Control - first] = int(i);
        orders << pageOrders;
    }
    return orders;
}

bool AsksForLabel(TDesignFieldType type)
{
    // The page control owns a column but has no tool: it is named like the fixed controls.
    return (IsDataFieldType(type) && type != TDesignFieldType::PageControl) || type == TDesignFieldType::Label
        || type == TDesignFieldType::Button;
}

TLabelError CheckFieldLabel(TDesignFieldType type, const QString& label, QString& name)
{
    // The name is upper-cased before the checks, so the reserved-name test ignores the case the
    // user typed.
    name = NormalizeFieldName(label).toUpper();
    if (IsDataFieldType(type) && (label.size() <= 1 || name.isEmpty()))
        return TLabelError::TooShort;
    if (AsksForLabel(type)
        && (name == QLatin1String("ID") || name == QLatin1String("VALUE") || name == QLatin1String("USER")))
        return TLabelError::Reserved;
    return TLabelError::None;
}

QList<TDesignFieldType> ChangeTypeTargets(TDesignFieldType type)
{
    using T = TDesignFieldType;
    static const QList<T> buttonOrder = { T::Text, T::Numeric, T::Password, T::Date, T::Currency, T::List };
    // A Memo is treated as Text. Its targets therefore exclude Text and start at Numeric.
    if (type == T::Memo)
        type = T::Text;
    if (!buttonOrder.contains(type))
        return {};
    QList<T> targets = buttonOrder;
    targets.removeOne(type);
    return targets;
}

QString StoredValues(TDesignFieldType type, const QStringList& values)
{
    // A View's pieces are joined with no separator. Every other type stores one CR LF-ended line
    // per value.
    return type == TDesignFieldType::View ? values.join(QString()) : LinesText(values);
}

QStringList ValuesOfStored(TDesignFieldType type, const QString& text)
{
    if (type != TDesignFieldType::View)
        return TextLines(text);
    // A View reads back as at most one item, and an empty text reads back as none.
    return text.isEmpty() ? QStringList() : QStringList { text };
}

QString ViewValues(const QList<int>& views)
{
    // The leading blank puts a blank on both sides of every key. ViewValues({3, 12}) gives " 3 12
    // ".
    QString text = QStringLiteral(" ");
    for (int view : views)
        text += QString::number(view) + QLatin1Char(' ');
    return text;
}

bool HasView(const QString& values, int view)
{
    // The search is for " key ", so view 2 is not found inside " 12 ".
    return values.contains(QLatin1Char(' ') + QString::number(view) + QLatin1Char(' '));
}
