#pragma once

#include "TQueryModel.h"
#include "VQBEngine.h"

#include <QMap>
#include <ostream>

// Texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Tables and fields served from memory through the generic engine's two handlers, in the
// order given; each field is "NAME:Type:Caption".
struct TFakeEngine {
    TFakeEngine();
    TDBEngineGeneric Engine;
    QList<QPair<QString, QStringList>> Tables;
};

// The tables of the query tests: T_CLIENT, T_ORDER, ORDER, T_PRODUCT, T_STOCK.
TFakeEngine& SampleEngine();

// A model on the sample engine with its table list read, and the English language loaded.
struct TSampleQuery {
    TSampleQuery();
    TQueryModel Query;
    // A window of `table` with the named fields checked, in that order; its index.
    int Add(const QString& table, const QStringList& checked = {});
    int Col(const QString& alias, const QString& field) const; // grid column of alias.FIELD
    int Item(int table, const QString& field) const;
    int Link(int table1, const QString& field1, int table2, const QString& field2);
    void Sort(const QString& alias, const QString& field, bool descending = false);
};

// A query with two linked windows of the sample tables, a criterion, criteria type 2,
// duplicates removed and two sort entries.
void MakeRichQuery(TSampleQuery& sample);

// The documents of the document tests, written from the sample engine: the empty builder, one
// table with all its fields, and the rich query.
QStringList SampleDocuments();
