#include "JetSqlWriter.h"

#include "Connection.h"
#include "DbMessages.h"
#include "JetFunctions.h"
#include "JetTranslator.h"
#include "JetValues.h"

#include <QSet>
#include <sqlite3.h>

namespace zdb {

namespace {

// Words that stay keywords. Any other word that SQLite reads as a keyword is a name in Jet
// SQL (LIMIT, OFFSET, REPLACE...) and is quoted.
const QSet<QString>& JetKeywords()
{
    static const QSet<QString> words = {
        "ADD", "ALL", "ALTER", "AND", "AS", "ASC", "BETWEEN", "BY", "CASCADE", "CASE", "CHECK", "COLUMN",
        "CONSTRAINT", "CREATE", "CROSS", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "END",
        "ESCAPE", "EXISTS", "FOREIGN", "FROM", "FULL", "GROUP", "HAVING", "IN", "INDEX", "INNER", "INSERT",
        "INTO", "IS", "JOIN", "KEY", "LEFT", "LIKE", "NOT", "NULL", "ON", "OR", "ORDER", "OUTER", "PRIMARY",
        "REFERENCES", "RIGHT", "SELECT", "SET", "TABLE", "THEN", "UNION", "UNIQUE", "UPDATE", "VALUES",
        "WHEN", "WHERE", "CAST", "PRAGMA",
    };
    return words;
}

bool IsSqliteKeyword(const QString& word)
{
    const QByteArray utf8 = word.toUtf8();
    return sqlite3_keyword_check(utf8.constData(), int(utf8.size())) != 0;
}

int ParamNumber(QStringList& params, const QString& name)
{
    for (qsizetype i = 0; i < params.size(); ++i)
        if (params[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    params.append(name);
    return int(params.size());
}

} // namespace

bool IsJetKeyword(const QString& word)
{
    const QString upper = word.toUpper();
    return JetKeywords().contains(upper) || upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE")
        || upper == QLatin1String("MOD") || upper == QLatin1String("DISTINCTROW");
}

bool StaysKeyword(const QString& word) { return JetKeywords().contains(word.toUpper()); }

QString SqliteName(const QString& word)
{
    return StaysKeyword(word) || !IsSqliteKeyword(word) ? word : QuoteName(word);
}

TSqlWriter::TSqlWriter(const QList<TToken>& tokens, QStringList& params, TOptions options)
    : fTokens(tokens)
    , fParams(params)
    , fOptions(std::move(options))
{
}

// ---- tokens -------------------------------------------------------------------------------

const TToken* TSqlWriter::Peek(qsizetype ahead) const
{
    return fPos + ahead < fTokens.size() ? &fTokens[fPos + ahead] : nullptr;
}

bool TSqlWriter::PeekWord(const char* word, qsizetype ahead) const
{
    const TToken* t = Peek(ahead);
    return t && t->IsWord(word);
}

bool TSqlWriter::PeekSymbol(const char* symbol, qsizetype ahead) const
{
    const TToken* t = Peek(ahead);
    return t && t->Is(symbol);
}

const TToken& TSqlWriter::Take() { return fTokens[fPos++]; }

void TSqlWriter::Fail(const QString& detail) const
{
    throw EDatabaseError(TDbErrorKind::Other, DbMessages::Syntax(detail));
}

QString TSqlWriter::Expect(const char* symbol)
{
    if (!PeekSymbol(symbol))
        Fail(QString::fromLatin1(symbol));
    return Token(Take());
}

QString TSqlWriter::ExpectWord(const char* word)
{
    if (!PeekWord(word))
        Fail(QString::fromLatin1(word));
    const TToken& t = Take();
    return t.Lead + t.Text;
}

QString TSqlWriter::Source(qsizetype from, qsizetype to) const
{
    if (fOptions.Source.isEmpty() || from >= to)
        return {};
    const qsizetype start = fTokens[from].Start;
    return fOptions.Source.mid(start, fTokens[to - 1].End - start);
}

QString TSqlWriter::Collation() const
{
    return fOptions.Collate ? QLatin1String(" COLLATE ") + QLatin1String(JetFunctions::CollationName()) : QString();
}

// ---- statements ---------------------------------------------------------------------------

QString TSqlWriter::Statement()
{
    QString out;
    if (PeekWord("PRAGMA")) {
        while (Peek())
            out += Token(Take());
        return out;
    }
    const QList<TSource> target = Target();
    fScopes.append(&target);
    while (Peek()) {
        out += Sequence();
        if (Peek())
            out += Token(Take()); // a ')' that closes nothing: SQLite says so
    }
    fScopes.removeLast();
    return out;
}

QList<TSqlWriter::TSource> TSqlWriter::Target() const
{
    qsizetype at = -1;
    if (PeekWord("UPDATE"))
        at = 1;
    for (qsizetype i = 1; PeekWord("DELETE") && i < 4 && at < 0; ++i)
        if (PeekWord("FROM", i))
            at = i + 1;
    if (at < 0 || !Peek(at) || !Peek(at)->IsName())
        return {};
    return {{Peek(at)->Text, Peek(at)->Text}};
}

std::optional<TColumnMeta> TSqlWriter::ColumnOf(const QString& qualifier, const QString& name) const
{
    if (!fOptions.Columns)
        return {};
    for (qsizetype i = fScopes.size(); i-- > 0;) {
        for (const TSource& s : *fScopes[i]) {
            const bool named = !qualifier.isEmpty();
            if (named && s.Alias.compare(qualifier, Qt::CaseInsensitive) != 0)
                continue;
            std::optional<TColumnMeta> column = s.Table.isEmpty() ? std::nullopt : fOptions.Columns(s.Table, name);
            if (column || named)
                return column;
        }
    }
    return {};
}

QString TSqlWriter::Sequence(const QStringList& stops)
{
    QString out;
    while (const TToken* t = Peek()) {
        if (t->Is(")") || (t->Kind == TTokenKind::Word && stops.contains(t->Text.toUpper())))
            break;
        if (t->IsWord("SELECT"))
            out += Select();
        else if (t->IsWord("INTO"))
            out += Into();
        else if (StartsExpression(fPos))
            out += Expression().Text();
        else
            out += Token(Take());
    }
    return out;
}

bool TSqlWriter::StartsExpression(qsizetype at) const
{
    const TToken& t = fTokens[at];
    switch (t.Kind) {
    case TTokenKind::Symbol: return t.Is("(") || t.Is("-") || t.Is("+");
    case TTokenKind::Word: {
        static const QSet<QString> starters = {"NOT", "NULL", "EXISTS", "CASE", "CAST"};
        static const QSet<QString> others = {"MOD", "DISTINCTROW", "TOP"};
        const QString upper = t.Text.toUpper();
        if (upper == QLatin1String("LEFT") || upper == QLatin1String("RIGHT")) // functions, or joins
            return at + 1 < fTokens.size() && fTokens[at + 1].Is("(");
        return starters.contains(upper) || (!StaysKeyword(upper) && !others.contains(upper));
    }
    default: return true;
    }
}

QString TSqlWriter::Token(const TToken& t)
{
    const qsizetype at = &t - fTokens.constData();
    const TToken* previous = at > 0 ? &fTokens[at - 1] : nullptr;
    QString text;
    switch (t.Kind) {
    case TTokenKind::Word: {
        const QString upper = t.Text.toUpper();
        if (previous && previous->Is("."))
            text = QuoteName(t.Text);
        else if (upper == QLatin1String("TRUE"))
            text = QStringLiteral("-1");
        else if (upper == QLatin1String("FALSE"))
            text = QStringLiteral("0");
        else if (upper == QLatin1String("MOD"))
            text = QStringLiteral("%");
        else if (upper == QLatin1String("DISTINCTROW"))
            text = QStringLiteral("DISTINCT");
        else
            text = SqliteName(t.Text);
        break;
    }
    case TTokenKind::Name: text = QuoteName(t.Text); break;
    case TTokenKind::String: text = QuoteString(t.Text); break;
    case TTokenKind::Number: text = t.Text; break;
    case TTokenKind::Date: {
        const QDateTime d = JetValues::ParseDateLiteral(t.Text);
        if (!d.isValid() || d.date().year() < 100 || d.date().year() > 9999) // the years Jet holds
            throw EDatabaseError(TDbErrorKind::Other, DbMessages::BadDate(t.Text));
        text = QuoteString(JetValues::DateText(d));
        break;
    }
    case TTokenKind::Param: text = u'?' + QString::number(ParamNumber(fParams, t.Text)); break;
    case TTokenKind::Symbol:
        if (t.Is("&")) {
            text = QStringLiteral("||");
        } else if (t.Is(";")) {
            if (at + 1 < fTokens.size())
                Fail(QStringLiteral("; ") + fTokens[at + 1].Text);
            return QString();
        } else {
            text = t.Text;
        }
        break;
    }
    return t.Lead + text;
}

QString TSqlWriter::Into()
{
    QString out = Token(Take());
    if (Peek() && Peek()->IsName())
        out += Reference().Text();
    if (PeekSymbol("(") && !PeekWord("SELECT", 1)) {
        out += Token(Take());
        while (Peek() && !PeekSymbol(")"))
            out += Token(Take());
        out += Expect(")");
    }
    return out;
}

} // namespace zdb
