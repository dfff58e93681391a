#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// The fixed frame of a table window of the diagram: its first size, and its height less its
// client height (the caption bar and the borders), the same on a screen and without one.
inline constexpr int TableWindowWidth = 153;
inline constexpr int TableWindowHeight = 160;
inline constexpr int TableFrameHeight = 20;

// The caption of a table window: the table's name, followed by "(", the alias and ")" when
// they differ.
QString TableCaption(const QString& tableName, const QString& alias);

// One table window of the diagram: a table under an alias, with its fields.
struct TQueryTable {
    QString TableName;
    QString Alias; // windows, links and columns find each other by it; never changed
    QRect Bounds;  // in the diagram's client area
    QStringList FieldNames, FieldTypes, FieldAliases; // parallel to the items
    QList<bool> Checked;

    int ItemCount() const { return int(FieldNames.size()); }
    QString ItemText(int item) const; // "NAME (Text)"
    int FindItem(const QString& itemText) const; // -1 when none
    QString Caption() const; // TableName, or TableName(Alias) when they differ
    QString SortEntry(int item) const; // alias, ".", item text
};

// A link between an item of the window the drag started from (1) and one of the window it
// was dropped on (2).
struct TQueryLink {
    int FieldIndex1 = 0;
    QString Alias1;
    int FieldIndex2 = 0;
    QString Alias2;
    int JoinOperator = 0; // index into JoinOperators
    int JoinType = 0;     // index into JoinTypes
};

// One entry of the sort order.
struct TSortEntry {
    QString Caption; // alias, ".", field text
    QString Order;   // "ASC" or "DESC"
    bool operator==(const TSortEntry&) const = default;
};
