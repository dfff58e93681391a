/*
 * Splits SQL text into tokens: words, numbers, bracketed, backquoted or double-quoted names,
 * strings, #date# literals, :parameters and symbols, each with the blanks before it and its start
 * and end positions. ViewTokens returns views into the SQL text, except for delimited texts with
 * doubled closing characters, whose unescaped copies are kept in the returned Values; the SQL text
 * and that structure must outlive the views. OwnedTokens turns views into tokens holding their own
 * strings, and TokenViews turns them back. An unclosed delimiter throws EDatabaseError.
 */
#include "SqlTokenizer.h"

#include "Connection.h"
#include "DbMessages.h"

#include <array>

namespace zdb {

namespace {

    // What each ASCII character may be, told in place; only other characters ask Unicode.
    enum : quint8 { Blank = 1, WordStart = 2, WordChar = 4, Digit = 8 };
    // Blank covers space and \t to \r; words start with a letter or '_' and go on with letters,
    // digits, '_' and '$', so '$' never starts a word.
    constexpr std::array<quint8, 128> AsciiKinds = [] {
        std::array<quint8, 128> kinds {};
        for (int c = 0; c < 128; ++c) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'),
                       digit = c >= '0' && c <= '9';
            kinds[c] = quint8((c == ' ' || (c >= '\t' && c <= '\r') ? Blank : 0)
                | (letter || c == '_' ? WordStart : 0)
                | (letter || digit || c == '_' || c == '$' ? WordChar : 0) | (digit ? Digit : 0));
        }
        return kinds;
    }();
    // What a character that is no ASCII is, as Unicode tells, asked apart from the ASCII test.
    [[gnu::noinline]] quint8 UnicodeKinds(QChar c)
    {
        // Beyond ASCII: Unicode spaces are blanks, letters start words, letters and numbers
        // continue them.
        return quint8((c.isSpace() ? Blank : 0) | (c.isLetter() ? WordStart : 0)
            | (c.isLetterOrNumber() ? WordChar : 0) | (c.isDigit() ? Digit : 0));
    }
    bool Is(QChar c, quint8 kind)
    {
        const char16_t u = c.unicode();
        return (u < 0x80 ? AsciiKinds[u] : UnicodeKinds(c)) & kind;
    }
    bool IsWordStart(QChar c)
    {
        return Is(c, WordStart);
    }
    bool IsWordChar(QChar c)
    {
        return Is(c, WordChar);
    }
    bool IsBlank(QChar c)
    {
        return Is(c, Blank);
    }
    bool IsDigit(QChar c)
    {
        return Is(c, Digit);
    }

    // Throws, naming the opening character and carrying the whole SQL text.
    [[noreturn]] void Unterminated(QStringView sql, const char* what)
    {
        throw EDatabaseError(
            TDbErrorKind::Other, DbMessages::Syntax(QString::fromLatin1(what)), sql.toString());
    }

    // The text up to the closing character, `i` past it. A doubled closing character stands for
    // itself: the value then lies in `values`.
    QStringView ReadDelimited(
        QStringView sql, qsizetype& i, QChar close, bool doubling, const char* what, QStringList& values)
    {
        // `i` is on the opening character, and the text starts after it.
        const qsizetype start = ++i;
        bool doubled = false;
        for (;;) {
            if (i >= sql.size())
                Unterminated(sql, what);
            if (sql[i++] != close)
                continue;
            // Without doubling the first closing character ends the text, so "[a]]" ends at the
            // first ']'.
            if (!doubling || i >= sql.size() || sql[i] != close)
                break;
            doubled = true;
            ++i;
        }
        const QStringView text = sql.mid(start, i - 1 - start);
        if (!doubled)
            return text;
        // The unescaped copy goes into `values`, and the view is of that copy: 'it''s' reads
        // "it's".
        values.append(text.toString().replace(QString(2, close), QString(close)));
        return values.constLast();
    }

    // The end of the number that starts at i.
    qsizetype NumberEnd(QStringView sql, qsizetype i)
    {
        const qsizetype n = sql.size();
        while (i < n && IsDigit(sql[i]))
            ++i;
        if (i < n && sql[i] == u'.') {
            ++i;
            while (i < n && IsDigit(sql[i]))
                ++i;
        }
        // An exponent is taken only when digits follow its optional sign; "1e" ends before the
        // 'e', and "1.e5" is one number.
        if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
            qsizetype j = i + 1;
            if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
                ++j;
            if (j < n && IsDigit(sql[j])) {
                i = j;
                while (i < n && IsDigit(sql[i]))
                    ++i;
            }
        }
        return i;
    }

    qsizetype WordEnd(QStringView sql, qsizetype i)
    {
        while (i < sql.size() && IsWordChar(sql[i]))
            ++i;
        return i;
    }

    // The length of the symbol at i: one character, or one of the pairs.
    qsizetype SymbolLength(QStringView sql, qsizetype i)
    {
        // 0 past the end, which no pair matches.
        const char16_t next = i + 1 < sql.size() ? sql[i + 1].unicode() : 0;
        switch (sql[i].unicode()) { // <> <= >= != == ||
        case '<':
            return next == '>' || next == '=' ? 2 : 1;
        case '>':
        case '!':
        case '=':
            return next == '=' ? 2 : 1;
        case '|':
            return next == '|' ? 2 : 1;
        default:
            return 1;
        }
    }

} // namespace

TTokenViews ViewTokens(QStringView sql, bool sqliteQuotes)
{
    TTokenViews views;
    QList<TTokenView>& tokens = views.Tokens;
    // A capacity guess: one token per two characters, plus a few.
    tokens.reserve(sql.size() / 2 + 4);
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const qsizetype leadStart = i;
        // The blanks before a token become its Lead; blanks after the last token belong to no
        // token.
        while (i < n && IsBlank(sql[i]))
            ++i;
        if (i >= n)
            break;
        // `t` stays valid below: ReadDelimited appends only to views.Values, not to `tokens`.
        TTokenView& t = tokens.emplaceBack();
        t.Kind = TTokenKind::Symbol;
        t.Lead = sql.sliced(leadStart, i - leadStart);
        t.Start = i;
        const QChar c = sql[i];
        if (IsWordStart(c)) {
            t.Kind = TTokenKind::Word;
            i = WordEnd(sql, i);
            t.Text = sql.sliced(t.Start, i - t.Start);
        } else if (IsDigit(c) || (c == u'.' && i + 1 < n && IsDigit(sql[i + 1]))) {
            t.Kind = TTokenKind::Number;
            i = NumberEnd(sql, i);
            t.Text = sql.sliced(t.Start, i - t.Start);
        } else if (c == u'[') {
            t.Kind = TTokenKind::Name;
            t.Text = ReadDelimited(sql, i, u']', false, "[", views.Values);
        } else if (c == u'`') {
            t.Kind = TTokenKind::Name;
            t.Text = ReadDelimited(sql, i, u'`', true, "`", views.Values);
        } else if (c == u'"' && sqliteQuotes) {
            t.Kind = TTokenKind::Name;
            t.Text = ReadDelimited(sql, i, u'"', true, "\"", views.Values);
        } else if (c == u'\'' || c == u'"') {
            t.Kind = TTokenKind::String;
            t.Text = ReadDelimited(sql, i, c, true, c == u'\'' ? "'" : "\"", views.Values);
        } else if (c == u'#') {
            t.Kind = TTokenKind::Date;
            // Blanks inside the hashes are dropped: "# 1/2/2000 #" gives "1/2/2000".
            t.Text = ReadDelimited(sql, i, u'#', false, "#", views.Values).trimmed();
        } else if (c == u':' && i + 1 < n && IsWordStart(sql[i + 1])) {
            t.Kind = TTokenKind::Param;
            i = WordEnd(sql, i + 1);
            t.Text = sql.sliced(t.Start + 1, i - t.Start - 1);
        } else {
            t.Text = sql.sliced(i, SymbolLength(sql, i));
            i += t.Text.size();
        }
        // End is one past the token's last character, the closing delimiter included.
        t.End = i;
    }
    return views;
}

namespace {

    // A text of its own; one ASCII character (a symbol, a blank) shares a text of it.
    QString Owned(QStringView text)
    {
        // One shared string per ASCII character, so single-character symbols and blanks share data
        // instead of each allocating.
        static const auto characters = [] {
            std::array<QString, 128> s;
            for (char16_t a = 0; a < 128; ++a)
                s[a] = QString(QChar(a));
            return s;
        }();
        return text.size() == 1 && text[0].unicode() < 128 ? characters[text[0].unicode()] : text.toString();
    }

} // namespace

QList<TToken> OwnedTokens(const QList<TTokenView>& tokens)
{
    QList<TToken> owned;
    owned.reserve(tokens.size());
    for (const TTokenView& t : tokens)
        owned.append({ t.Kind, Owned(t.Text), Owned(t.Lead), t.Start, t.End });
    return owned;
}

QList<TTokenView> TokenViews(const QList<TToken>& tokens)
{
    QList<TTokenView> views;
    views.reserve(tokens.size());
    for (const TToken& t : tokens)
        views.append({ t.Kind, t.Text, t.Lead, t.Start, t.End });
    return views;
}

QList<TToken> Tokenize(const QString& sql, bool sqliteQuotes)
{
    return OwnedTokens(ViewTokens(sql, sqliteQuotes).Tokens);
}

QString QuoteName(QStringView name)
{
    QString q;
    // The name plus two quotes, written by AppendQuoted with the double quote.
    q.reserve(name.size() + 2);
    AppendQuoted(q, name, u'"');
    return q;
}

QString QuoteString(QStringView text)
{
    QString q;
    // As in QuoteName, with the single quote.
    q.reserve(text.size() + 2);
    AppendQuoted(q, text, u'\'');
    return q;
}

} // namespace zdb
