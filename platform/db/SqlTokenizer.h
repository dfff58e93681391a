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

    bool Is(const char* symbol) const { return Kind == TTokenKind::Symbol && Equals(symbol, false); }
    // `word` in capitals
    bool IsWord(const char* word) const { return Kind == TTokenKind::Word && Equals(word, true); }
    bool IsName() const { return Kind == TTokenKind::Word || Kind == TTokenKind::Name; }

private:
    bool Equals(const char* ascii, bool caseBlind) const
    {
        const QChar* c = Text.constData();
        const qsizetype n = Text.size();
        qsizetype i = 0;
        for (; ascii[i]; ++i) {
            if (i == n)
                return false;
            char16_t u = c[i].unicode();
            if (caseBlind && u >= 'a' && u <= 'z')
                u -= 32;
            if (u != char16_t(ascii[i]))
                return false;
        }
        return i == n;
    }
};

// Splits Jet SQL into tokens; throws EDatabaseError on an unterminated string, name or date.
// With sqliteQuotes, "..." is a name (the stored schema text of SQLite).
QList<TToken> Tokenize(const QString& sql, bool sqliteQuotes = false);

// "name" for SQLite, with embedded quotes doubled.
QString QuoteName(const QString& name);
QString QuoteString(const QString& text);

} // namespace zdb
