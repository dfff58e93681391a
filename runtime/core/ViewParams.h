#pragma once

#include "ViewSQL.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace zdb {
class TConnection;
class TQueryDataSet;
} // namespace zdb

// Values of view parameters by name (without regard to case), in the order they were set: what
// a script sets for the next view or report opened.
class TParamValues {
public:
    void Set(const QString& name, const QString& value);
    QString Value(const QString& name) const; // empty when not set
    bool IsEmpty() const { return fNames.isEmpty(); }
    void Clear();
    QStringList Names() const { return fNames; }

private:
    QStringList fNames;
    QHash<QString, QString> fValues; // by upper-case name
};

// The Jet type of the column that a criterion compares each :parameter with (`col op :p`,
// `:p op col`, `col BETWEEN :a AND :b`, `col LIKE :p`), by upper-case parameter name, read from
// the tables of the connection; a parameter compared with no known column is missing.
QHash<QString, QString> ParamColumnTypes(zdb::TConnection& connection, const QString& sql);

// A typed value, read in `locale`, for a column of the Jet type `columnType`: numbers, dates
// (TextToDateTime) and yes/no; anything else, or a text that does not read as a number or yes/no,
// stays the text. None for a text that is no date, for a date column.
std::optional<QVariant> ConvertParamValue(const QString& text, const QString& columnType, const QLocale& locale);

// Asks the user for the values of the parameters in order; none when cancelled.
using TAskParams = std::function<std::optional<QStringList>(const QStringList& names)>;

// Makes `query` ready to run the view SQL `sql`: its text prepared (PrepareSQL, into `infos`),
// its parameters given the values waiting in `values` (which are then emptied; a missing name
// gets the empty text) or, when none wait, the values `ask` returns. Each value is converted
// for the column it is compared with. False when the user cancelled: the query then has no
// text; so too when a value is refused (EFieldError naming the parameter), which throws. A query
// without parameters leaves `values` as they were.
bool PrepareViewQuery(zdb::TQueryDataSet& query, const QString& sql, QList<TFieldInfo>* infos,
    TParamValues& values, const TAskParams& ask, const QLocale& locale = QLocale());
