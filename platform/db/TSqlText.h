#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zdb {

// The text with every string literal, bracketed name and #date# literal blanked out (same
// length), so that keywords and parameters can be searched in what is left.
QString MaskSqlLiterals(const QString& sql);

// The names of the `:name` parameters of a statement, in order of first use.
QStringList SqlParameterNames(const QString& sql);

// The statement without its last ORDER BY clause (outside parentheses), when dropping it
// keeps the same rows: not under a TOP of the statement itself.
QString WithoutOrderBy(const QString& sql);

// A name between brackets; throws EZidoError for a name that cannot be written so.
QString BracketName(const QString& name);

// SELECT columns FROM table [WHERE ...] [ORDER BY ...]: one table, no join, grouping,
// DISTINCT, TOP, alias, expression or sub-query.
struct TPlainSelect {
    QString Table;
    QStringList Columns; // empty: every column (*)
    QString Where;
    QString OrderBy;
};
std::optional<TPlainSelect> ParsePlainSelect(const QString& sql);

} // namespace zdb
