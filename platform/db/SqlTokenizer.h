#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <string_view>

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

// A token whose texts are of type S: QString holds them (TToken), QStringView sees them where
// they lie (TTokenView).
template <class S> struct TBasicToken {
    TTokenKind Kind;
    S Text;
    S Lead; // blanks before the token, kept so that translated text stays readable
    qsizetype Start = 0, End = 0; // where the token lies in the text, for its source

    bool Is(std::string_view symbol) const { return Kind == TTokenKind::Symbol && Equals(symbol, false); }
    // `word` in capitals
    bool IsWord(std::string_view word) const { return Kind == TTokenKind::Word && Equals(word, true); }
    bool IsName() const { return Kind == TTokenKind::Word || Kind == TTokenKind::Name; }

private:
    bool Equals(std::string_view ascii, bool caseBlind) const
    {
        if (Text.size() != qsizetype(ascii.size())) // told at once for most tokens
            return false;
        const QChar* c = Text.data();
        for (size_t i = 0; i < ascii.size(); ++i) {
            char16_t u = c[i].unicode();
            if (caseBlind && u >= 'a' && u <= 'z')
                u -= 32;
            if (u != char16_t(ascii[i]))
                return false;
        }
        return true;
    }
};

using TToken = TBasicToken<QString>;
using TTokenView = TBasicToken<QStringView>;

// The tokens of a statement seen in its text, which must outlive them; the value of a string
// or name that doubles its quote mark lies in Values.
struct TTokenViews {
    QList<TTokenView> Tokens;
    QStringList Values;
};

// Splits Jet SQL into tokens; throws EDatabaseError on an unterminated string, name or date.
// With sqliteQuotes, "..." is a name (the stored schema text of SQLite).
TTokenViews ViewTokens(QStringView sql, bool sqliteQuotes = false);
QList<TToken> Tokenize(const QString& sql, bool sqliteQuotes = false);

// The tokens with texts of their own, or seen in the texts of `tokens`.
QList<TToken> OwnedTokens(const QList<TTokenView>& tokens);
QList<TTokenView> TokenViews(const QList<TToken>& tokens);

// The text between quote marks, a quote mark inside doubled, appended to `out` (a QString or
// a std::u16string).
template <class Out> void AppendQuoted(Out& out, QStringView text, char16_t quote)
{
    out += quote;
    for (const QChar c : text) {
        out += c.unicode();
        if (c == quote)
            out += quote;
    }
    out += quote;
}

// "name" for SQLite, with embedded quotes doubled.
QString QuoteName(QStringView name);
QString QuoteString(QStringView text);

} // namespace zdb
