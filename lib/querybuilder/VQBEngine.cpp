/*
 * The generic engine takes its table and field lists from its two handlers. It clears the lists
 * first, so a missing handler leaves them empty. Names are written by QuoteGenericName.
 */
#include "VQBEngine.h"

#include "Errors.h"
#include "TQueryModel.h"
#include "ULang.h"

void TDBEngineGeneric::ReadTableList()
{
    TablesList.clear();
    if (OnGetTables)
        OnGetTables(*this, TablesList);
}

void TDBEngineGeneric::ReadFieldList(const QString& tableName)
{
    FieldsList.clear();
    FieldsTypeList.clear();
    FieldsAliasList.clear();
    if (OnGetFields)
        OnGetFields(*this, tableName, FieldsList, FieldsTypeList, FieldsAliasList);
}

QString TDBEngineGeneric::QuoteName(const QString& name) const { return QuoteGenericName(name); }

QString TDBEngineGeneric::QuoteField(const QString& name) const { return QuoteGenericName(name); }

QString TDBEngineGeneric::TableReference(const TQueryTable& table) const
{
    QString text = QuoteName(table.TableName) + u' ';
    // The alias is added only when it differs from the table name, as in "Orders Orders_1 ".
    if (table.Alias != table.TableName)
        text += QuoteName(table.Alias) + u' ';
    return text;
}

QString QuoteGenericName(const QString& name)
{
    // A bracketed name ends at its first "]", and the view SQL is read line by line.
    if (name.contains(u']') || name.contains(u'\n') || name.contains(u'\r'))
        throw EZidoError(Language.SectionText("SQLForm", "msgInvalidName").arg(name));
    const QString bracketed = u'[' + name + u']';
    static const QString reserved = QString::fromLatin1(ReservedWords);
    // Searching for " name " in the blank-separated list matches whole words only, and case
    // matters.
    if (reserved.contains(u' ' + name + u' ', Qt::CaseSensitive))
        return bracketed;
    // A name such as "Order Date" is bracketed, while "Amount$" stays plain.
    for (const QChar c : name) {
        const bool plain = c == u'$' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')
            || (c >= u'a' && c <= u'z');
        if (!plain)
            return bracketed;
    }
    return name;
}
