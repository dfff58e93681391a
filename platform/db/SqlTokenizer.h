#pragma once

#include <QList>
#include <QString>

namespace zdb {

enum class TTokenKind {
    Word,   // identifier or keyword
    Name,   // [bracketed] or `quoted` name; Text holds the name
    String, // 'text' or "text"; Text holds the value
    Number,
    Date,   // #...#; Text holds what is between the marks
    Param,  // :name; Text holds the name
    Symbol, // operators and punctuation, one or two characters
};

struct TToken {
    TTokenKind Kind;
    QString Text;
    QString Lead; // blanks before the token, kept so that translated text stays readable
    qsizetype Start = 0, End = 0; // where the token lies in the text, for its source

    bool Is(const char* symbol) const { return Kind == TTokenKind::Symbol && Text == QLatin1String(symbol); }
    bool IsWord(const char* word) const
    {
        return Kind == TTokenKind::Word && Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsName() const { return Kind == TTokenKind::Word || Kind == TTokenKind::Name; }
};

// Splits Jet SQL into tokens; throws EDatabaseError on an unterminated string, name or date.
// With sqliteQuotes, "..." is a name (the stored schema text of SQLite).
QList<TToken> Tokenize(const QString& sql, bool sqliteQuotes = false);

// "name" for SQLite, with embedded quotes doubled.
QString QuoteName(const QString& name);
QString QuoteString(const QString& text);

} // namespace zdb
