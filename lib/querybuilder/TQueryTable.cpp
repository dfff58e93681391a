/*
 * Builds the text forms of a table window and its items. The caption, the sort entry and
 * FindItem's exact match all rest on ItemText.
 */
#include "TQueryTable.h"

QString TQueryTable::ItemText(int item) const
{
    // value() gives empty strings past the lists' end, so a missing type yields "NAME ()".
    return FieldNames.value(item) + QStringLiteral(" (") + FieldTypes.value(item) + u')';
}

int TQueryTable::FindItem(const QString& itemText) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (ItemText(i) == itemText)
            return i;
    return -1;
}

QString TableCaption(const QString& tableName, const QString& alias)
{
    return alias == tableName ? tableName : tableName + u'(' + alias + u')';
}

QString TQueryTable::Caption() const { return TableCaption(TableName, Alias); }

QString TQueryTable::SortEntry(int item) const { return Alias + u'.' + ItemText(item); }
