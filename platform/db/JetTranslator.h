#pragma once

#include "SqlTokenizer.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>

namespace zdb {

// A Jet statement made ready for SQLite. Plain statements are one SQLite statement; the
// others are carried out by the engine (JetSchema) from their tokens.
struct TTranslation {
    enum TKind { Plain, CreateTable, CreateIndex, AlterTable, DropTable, DropIndex, SelectInto };
    TKind Kind = Plain;
    QByteArray Sql;       // Plain: SQLite text, parameters as ?1, ?2...; SelectInto: the source query
    QStringList Params;   // parameter names in the order of their numbers
    QList<TToken> Tokens; // DDL: the statement's tokens; SelectInto: the target after INTO
    bool Cacheable = true; // false when it read the tables' columns (DISTINCTROW over a join)
};

// Translates a statement; `columns` gives a table's column names, for the few statements
// that need them.
std::shared_ptr<const TTranslation> Translate(const QString& jetSql,
                                              const std::function<QStringList(const QString&)>& columns = {});

// Translates the tokens of a value as stored in the schema (a column's DEFAULT). Parameter
// names are added to params (same name, same number, without regard to case).
QString TranslateValue(const QList<TToken>& tokens, QStringList& params);

// True when the word stays a keyword of Jet SQL, or is read as a literal or an operator
// (TRUE, FALSE, MOD...): it cannot name a table or a column without brackets.
bool IsJetKeyword(const QString& word);

} // namespace zdb
