#pragma once

#include "SqlTokenizer.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace zdb {

// A statement nests its brackets, calls, sub-queries, CASE and prefix operators at most this
// deep; a deeper one is refused before it is parsed (TooDeep).
inline constexpr int MaxNesting = 1000;

// A LIKE of a text column with a parameter for its pattern: the parameters Low and Low + 1 take
// the range of texts that the pattern's literal start allows (JetLike), so that the column's
// index serves.
struct TLikeRange {
    int Pattern = 0; // the pattern's parameter, by its index in Params
    QString Escape; // the ESCAPE text; empty when none
    int Low = 0; // SQLite number of the range's low end; Low + 1 is its high end
};

// A Jet statement made ready for SQLite. Plain statements are one SQLite statement; the
// others are carried out by the engine (JetSchema) from their tokens.
struct TTranslation {
    enum TKind { Plain, CreateTable, CreateIndex, AlterTable, DropTable, DropIndex, SelectInto };
    TKind Kind = Plain;
    QByteArray Sql;       // Plain: SQLite text, parameters as ?1, ?2...; SelectInto: the source query
    QStringList Params;   // parameter names in the order of their numbers
    QList<TLikeRange> LikeRanges; // parameters bound with the patterns they follow
    QList<TToken> Tokens; // DDL: the statement's tokens; SelectInto: the target after INTO
    bool ChangesSchema = false; // DDL: translations made before it may read the schema wrongly
};

// A column as its table declares it.
struct TColumnMeta {
    QString Type;      // the declared SQLite type: "DATETIME", "VARCHAR(50)", "INTEGER"...
    QString Collation; // "JET" for text, else "BINARY"
};

// A column of a table by its name; null when the table has no such column or there is no such
// table. What it points to lasts as long as the translation that asks.
using TColumnLookup = std::function<const TColumnMeta*(QStringView table, QStringView column)>;

// Translates a statement; `columns` tells the columns of the tables it reads (their types
// decide some translations, which then hold while the schema does).
// Throws EDatabaseError of kind TooDeep for a statement nested deeper than MaxNesting.
std::shared_ptr<const TTranslation> Translate(const QString& jetSql, const TColumnLookup& columns = {});

// Translates the tokens of a value as stored in the schema (a column's DEFAULT). Parameter
// names are added to params (same name, same number, without regard to case).
QString TranslateValue(const QList<TToken>& tokens, QStringList& params);

// True when the word stays a keyword of Jet SQL, or is read as a literal or an operator
// (TRUE, FALSE, MOD...): it cannot name a table or a column without brackets.
bool IsJetKeyword(QStringView word);

} // namespace zdb
