#include "JetTranslator.h"

#include "Connection.h"
#include "DbMessages.h"
#include "JetFunctions.h"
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

const TToken* NextToken(const QList<TToken>& tokens, qsizetype i)
{
    return i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
}

int ParamNumber(QStringList& params, const QString& name)
{
    for (qsizetype i = 0; i < params.size(); ++i)
        if (params[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    params.append(name);
    return int(params.size());
}

bool IsWordAt(const QList<TToken>& tokens, qsizetype i, const char* word)
{
    return i >= 0 && i < tokens.size() && tokens[i].IsWord(word);
}

TTranslation::TKind KindOf(const QList<TToken>& t)
{
    if (IsWordAt(t, 0, "CREATE")) {
        if (IsWordAt(t, 1, "TABLE"))
            return TTranslation::CreateTable;
        if (IsWordAt(t, 1, "INDEX") || (IsWordAt(t, 1, "UNIQUE") && IsWordAt(t, 2, "INDEX")))
            return TTranslation::CreateIndex;
    }
    if (IsWordAt(t, 0, "ALTER") && IsWordAt(t, 1, "TABLE"))
        return TTranslation::AlterTable;
    if (IsWordAt(t, 0, "DROP") && IsWordAt(t, 1, "TABLE"))
        return TTranslation::DropTable;
    if (IsWordAt(t, 0, "DROP") && IsWordAt(t, 1, "INDEX"))
        return TTranslation::DropIndex;
    if (IsWordAt(t, 0, "SELECT")) {
        int depth = 0;
        for (const TToken& token : t) {
            if (token.Is("("))
                ++depth;
            else if (token.Is(")"))
                --depth;
            else if (depth == 0 && token.IsWord("FROM"))
                break;
            else if (depth == 0 && token.IsWord("INTO"))
                return TTranslation::SelectInto;
        }
    }
    return TTranslation::Plain;
}

} // namespace

bool IsJetKeyword(const QString& word)
{
    const QString upper = word.toUpper();
    return JetKeywords().contains(upper) || upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE")
        || upper == QLatin1String("MOD") || upper == QLatin1String("DISTINCTROW");
}

QString TranslateTokens(const QList<TToken>& tokens, QStringList& params)
{
    QString out;
    QList<QString> limits{QString()}; // TOP of the select at each depth of parentheses
    const TToken* previous = nullptr;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const TToken& t = tokens[i];
        const TToken* next = NextToken(tokens, i);
        out += t.Lead;
        switch (t.Kind) {
        case TTokenKind::Word: {
            const QString upper = t.Text.toUpper();
            const bool afterDot = previous && previous->Is(".");
            if (afterDot) {
                out += QuoteName(t.Text);
            } else if (next && next->Is("(")) {
                const QString mapped = JetFunctions::SqlName(upper);
                out += mapped.isEmpty() ? t.Text : mapped;
            } else if (upper == QLatin1String("TRUE")) {
                out += QLatin1String("-1");
            } else if (upper == QLatin1String("FALSE")) {
                out += QLatin1String("0");
            } else if (upper == QLatin1String("MOD")) {
                out += QLatin1String("%");
            } else if (upper == QLatin1String("DISTINCTROW")) {
                out += QLatin1String("DISTINCT");
            } else if (upper == QLatin1String("TOP") && previous
                       && (previous->IsWord("SELECT") || previous->IsWord("DISTINCT") || previous->IsWord("ALL")
                           || previous->IsWord("DISTINCTROW"))) {
                if (!next || next->Kind != TTokenKind::Number)
                    throw EDatabaseError(TDbErrorKind::Other, DbMessages::Syntax("TOP"));
                limits.last() = next->Text;
                out.chop(t.Lead.size());
                ++i;
                previous = next;
                continue;
            } else if (JetKeywords().contains(upper) || !IsSqliteKeyword(t.Text)) {
                out += t.Text;
            } else {
                out += QuoteName(t.Text);
            }
            break;
        }
        case TTokenKind::Name: out += QuoteName(t.Text); break;
        case TTokenKind::String: out += QuoteString(t.Text); break;
        case TTokenKind::Number: out += t.Text; break;
        case TTokenKind::Date: {
            const QDateTime d = JetValues::ParseDateLiteral(t.Text);
            if (!d.isValid())
                throw EDatabaseError(TDbErrorKind::Other, DbMessages::BadDate(t.Text));
            out += QuoteString(JetValues::DateText(d));
            break;
        }
        case TTokenKind::Param:
            out += u'?' + QString::number(ParamNumber(params, t.Text));
            break;
        case TTokenKind::Symbol:
            if (t.Is("&")) {
                out += QLatin1String("||");
            } else if (t.Is("(")) {
                out += t.Text;
                limits.append(QString());
            } else if (t.Is(")")) {
                if (limits.size() > 1) {
                    if (!limits.last().isEmpty())
                        out.insert(out.size() - t.Lead.size(), QLatin1String(" LIMIT ") + limits.last());
                    limits.removeLast();
                }
                out += t.Text;
            } else if (t.Is(";")) {
                if (next)
                    throw EDatabaseError(TDbErrorKind::Other, DbMessages::Syntax(QStringLiteral("; ") + next->Text));
                out.chop(t.Lead.size());
            } else {
                out += t.Text;
            }
            break;
        }
        previous = &t;
    }
    if (!limits.first().isEmpty())
        out += QLatin1String(" LIMIT ") + limits.first();
    return out;
}

std::shared_ptr<const TTranslation> Translate(const QString& jetSql)
{
    auto translation = std::make_shared<TTranslation>();
    QList<TToken> tokens = Tokenize(jetSql);
    if (!tokens.isEmpty() && tokens.last().Is(";"))
        tokens.removeLast();
    translation->Kind = KindOf(tokens);
    if (translation->Kind == TTranslation::Plain) {
        translation->Sql = TranslateTokens(tokens, translation->Params).toUtf8();
    } else if (translation->Kind == TTranslation::SelectInto) {
        // SELECT list INTO target FROM ...: the target apart, the rest as the source query.
        qsizetype into = 0, from = 0;
        int depth = 0;
        for (qsizetype i = 0; i < tokens.size() && !from; ++i) {
            depth += tokens[i].Is("(") ? 1 : tokens[i].Is(")") ? -1 : 0;
            if (depth == 0 && tokens[i].IsWord("INTO"))
                into = i;
            else if (depth == 0 && into && tokens[i].IsWord("FROM"))
                from = i;
        }
        if (!from)
            throw EDatabaseError(TDbErrorKind::Other, DbMessages::Syntax("INTO"), jetSql);
        translation->Tokens = tokens.mid(into + 1, from - into - 1);
        const QList<TToken> source = tokens.mid(0, into) + tokens.mid(from);
        translation->Sql = TranslateTokens(source, translation->Params).toUtf8();
    } else {
        translation->Tokens = tokens;
    }
    return translation;
}

} // namespace zdb
