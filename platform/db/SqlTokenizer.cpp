#include "SqlTokenizer.h"

#include "Connection.h"
#include "DbMessages.h"

#include <array>

namespace zdb {

namespace {

    // ASCII is told apart in place; only other characters ask Unicode.
    bool IsAsciiLetter(char16_t c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    bool IsWordStart(QChar c)
    {
        const char16_t u = c.unicode();
        return u < 0x80 ? IsAsciiLetter(u) || u == u'_' : c.isLetter();
    }
    bool IsWordChar(QChar c)
    {
        const char16_t u = c.unicode();
        return u < 0x80 ? IsAsciiLetter(u) || (u >= '0' && u <= '9') || u == u'_' || u == u'$'
                        : c.isLetterOrNumber();
    }
    bool IsBlank(QChar c)
    {
        const char16_t u = c.unicode();
        return u < 0x80 ? u == ' ' || (u >= '\t' && u <= '\r') : c.isSpace();
    }
    bool IsDigit(QChar c)
    {
        const char16_t u = c.unicode();
        return u < 0x80 ? u >= '0' && u <= '9' : c.isDigit();
    }

[[noreturn]] void Unterminated(const QString& sql, const char* what)
{
    throw EDatabaseError(TDbErrorKind::Other, DbMessages::Syntax(QString::fromLatin1(what)), sql);
}

// Reads up to the closing character; a doubled closing character stands for itself.
QString ReadDelimited(const QString& sql, int& i, QChar close, bool doubling, const char* what)
{
    QString value;
    ++i;
    for (;;) {
        if (i >= sql.size())
            Unterminated(sql, what);
        const QChar c = sql[i++];
        if (c == close) {
            if (doubling && i < sql.size() && sql[i] == close) {
                value += close;
                ++i;
                continue;
            }
            return value;
        }
        value += c;
    }
}

} // namespace

QList<TToken> Tokenize(const QString& sql, bool sqliteQuotes)
{
    QList<TToken> tokens;
    tokens.reserve(sql.size() / 4 + 4);
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const int leadStart = i;
        while (i < n && IsBlank(sql[i]))
            ++i;
        if (i >= n)
            break;
        static const QString blank(QStringLiteral(" "));
        TToken t { TTokenKind::Symbol, QString(),
            i - leadStart == 1 && sql[leadStart] == u' ' ? blank : sql.mid(leadStart, i - leadStart) };
        t.Start = i;
        const QChar c = sql[i];
        if (IsWordStart(c)) {
            const int start = i;
            while (i < n && IsWordChar(sql[i]))
                ++i;
            t.Kind = TTokenKind::Word;
            t.Text = sql.mid(start, i - start);
        } else if (IsDigit(c) || (c == u'.' && i + 1 < n && IsDigit(sql[i + 1]))) {
            const int start = i;
            while (i < n && IsDigit(sql[i]))
                ++i;
            if (i < n && sql[i] == u'.') {
                ++i;
                while (i < n && IsDigit(sql[i]))
                    ++i;
            }
            if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
                int j = i + 1;
                if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
                    ++j;
                if (j < n && IsDigit(sql[j])) {
                    i = j;
                    while (i < n && IsDigit(sql[i]))
                        ++i;
                }
            }
            t.Kind = TTokenKind::Number;
            t.Text = sql.mid(start, i - start);
        } else if (c == u'[') {
            t.Kind = TTokenKind::Name;
            t.Text = ReadDelimited(sql, i, u']', false, "[");
        } else if (c == u'`') {
            t.Kind = TTokenKind::Name;
            t.Text = ReadDelimited(sql, i, u'`', true, "`");
        } else if (c == u'"' && sqliteQuotes) {
            t.Kind = TTokenKind::Name;
            t.Text = ReadDelimited(sql, i, u'"', true, "\"");
        } else if (c == u'\'' || c == u'"') {
            t.Kind = TTokenKind::String;
            t.Text = ReadDelimited(sql, i, c, true, c == u'\'' ? "'" : "\"");
        } else if (c == u'#') {
            t.Kind = TTokenKind::Date;
            t.Text = ReadDelimited(sql, i, u'#', false, "#").trimmed();
        } else if (c == u':' && i + 1 < n && IsWordStart(sql[i + 1])) {
            const int start = ++i;
            while (i < n && IsWordChar(sql[i]))
                ++i;
            t.Kind = TTokenKind::Param;
            t.Text = sql.mid(start, i - start);
        } else {
            static const char* const pairs[] = {"<>", "<=", ">=", "!=", "==", "||"};
            static const auto symbols = [] { // one text of each ASCII symbol, shared
                std::array<QString, 128> s;
                for (char16_t a = 0; a < 128; ++a)
                    s[a] = QString(QChar(a));
                return s;
            }();
            t.Text = c.unicode() < 128 ? symbols[c.unicode()] : QString(c);
            for (const char* p : pairs)
                if (i + 1 < n && c == QLatin1Char(p[0]) && sql[i + 1] == QLatin1Char(p[1]))
                    t.Text = QString::fromLatin1(p);
            i += int(t.Text.size());
        }
        t.End = i;
        tokens.append(std::move(t));
    }
    return tokens;
}

namespace {

    // The text between two quote marks, a quote mark inside doubled.
    QString Quoted(const QString& text, QChar quote)
    {
        QString q;
        q.reserve(text.size() + 2);
        q += quote;
        for (const QChar c : text) {
            q += c;
            if (c == quote)
                q += c;
        }
        q += quote;
        return q;
    }

} // namespace

QString QuoteName(const QString& name)
{
    return Quoted(name, u'"');
}

QString QuoteString(const QString& text)
{
    return Quoted(text, u'\'');
}

} // namespace zdb
