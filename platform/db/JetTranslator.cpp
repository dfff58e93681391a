/*
 * Turns a Jet SQL statement into a TTranslation. Translate tokenizes the text, drops a trailing
 * semicolon and refuses statements nested deeper than MaxNesting before anything else. KindOf then
 * sorts the statement by its leading words. TSqlWriter writes Plain statements and the source
 * query of SELECT ... INTO as SQLite text, filling Params and LikeRanges; DDL kinds keep their
 * tokens for the engine. TranslateValue uses the same nesting check and writer for a single stored
 * value.
 */
#include "JetTranslator.h"

#include "Connection.h"
#include "DbMessages.h"
#include "JetSqlWriter.h"

#include <algorithm>

namespace zdb {

namespace {

bool IsWordAt(const QList<TTokenView>& tokens, qsizetype i, std::string_view word)
{
    // Positions out of range, negative ones included, give false, so probing past a short
    // statement is harmless.
    return i >= 0 && i < tokens.size() && tokens[i].IsWord(word);
}

TTranslation::TKind KindOf(const QList<TTokenView>& t)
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
    // A SELECT is SelectInto only when INTO comes at bracket depth zero before the first top-level
    // FROM. An INTO inside a sub-query or after FROM leaves it Plain.
    if (IsWordAt(t, 0, "SELECT")) {
        int depth = 0;
        for (const TTokenView& token : t) {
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

// How deep the writer's recursion goes: brackets (calls and sub-queries have theirs), CASE ...
// END, and prefix operators (NOT, - and +) one after another.
int NestingDepth(const QList<TTokenView>& tokens)
{
    int depth = 0, deepest = 0, run = 0;
    const TTokenView* previous = nullptr;
    for (const TTokenView& t : tokens) {
        // A - or + is a prefix sign at the start, after a symbol other than ), or after a Jet
        // keyword; after a name, number or ) it is binary. In a - - b only the second - counts.
        const bool sign = (t.Is("-") || t.Is("+"))
            && (!previous || (previous->Kind == TTokenKind::Symbol && !previous->Is(")"))
                || (previous->Kind == TTokenKind::Word && IsJetKeyword(previous->Text)));
        // Consecutive prefix operators add to the depth. In NOT NOT (x) the two NOTs reach 2, then
        // the bracket resets the run to 0 at depth 1, so the result is 2.
        run = sign || t.IsWord("NOT") ? run + 1 : 0;
        if (t.Is("(") || t.IsWord("CASE"))
            ++depth;
        else if ((t.Is(")") || t.IsWord("END")) && depth > 0)
            --depth;
        deepest = std::max(deepest, depth + run);
        previous = &t;
    }
    return deepest;
}

void CheckNesting(const QList<TTokenView>& tokens, const QString& statement)
{
    const int depth = NestingDepth(tokens);
    if (depth > MaxNesting)
        throw EDatabaseError(TDbErrorKind::TooDeep, DbMessages::TooDeep(depth, MaxNesting), statement,
            { QString::number(depth), QString::number(MaxNesting) });
}

} // namespace

QString TranslateValue(const QList<TToken>& tokens, QStringList& params)
{
    const QList<TTokenView> views = TokenViews(tokens);
    // The nesting check runs with no statement text, since a stored value has no statement of its
    // own.
    CheckNesting(views, QString());
    return TSqlWriter(views, params, { false, QString(), {} }).Statement();
}

std::shared_ptr<const TTranslation> Translate(const QString& jetSql, const TColumnLookup& columns)
{
    auto translation = std::make_shared<TTranslation>();
    TTokenViews views = ViewTokens(jetSql);
    QList<TTokenView>& tokens = views.Tokens;
    if (!tokens.isEmpty() && tokens.last().Is(";"))
        tokens.removeLast();
    CheckNesting(tokens, jetSql);
    translation->Kind = KindOf(tokens);
    // Any statement starting with CREATE, DROP or ALTER changes the schema even when KindOf leaves
    // it Plain, as with a CREATE of something other than a table or index.
    translation->ChangesSchema = translation->Kind != TTranslation::Plain || IsWordAt(tokens, 0, "CREATE")
                              || IsWordAt(tokens, 0, "DROP") || IsWordAt(tokens, 0, "ALTER");
    const auto write = [&](const QList<TTokenView>& statement) {
        TSqlWriter writer(
            statement, translation->Params, { true, jetSql, columns, &translation->LikeRanges });
        translation->Sql = writer.Statement().toUtf8();
    };
    if (translation->Kind == TTranslation::Plain) {
        write(tokens);
    } else if (translation->Kind == TTranslation::SelectInto) {
        // SELECT list INTO target FROM ...: the target apart, the rest as the source query.
        qsizetype into = 0, from = 0;
        int depth = 0;
        // For SELECT a INTO t FROM x, INTO is found at 2 and FROM at 4. Tokens becomes t, and the
        // query written is SELECT a FROM x. Zero stands for not found, which works because INTO
        // cannot be first.
        for (qsizetype i = 0; i < tokens.size() && !from; ++i) {
            depth += tokens[i].Is("(") ? 1 : tokens[i].Is(")") ? -1 : 0;
            if (depth == 0 && tokens[i].IsWord("INTO"))
                into = i;
            else if (depth == 0 && into && tokens[i].IsWord("FROM"))
                from = i;
        }
        // An INTO with no top-level FROM after it, as in SELECT 1 INTO t, fails.
        if (!from)
            throw EDatabaseError(TDbErrorKind::Other, DbMessages::Syntax("INTO"), jetSql);
        translation->Tokens = OwnedTokens(tokens.mid(into + 1, from - into - 1));
        write(tokens.mid(0, into) + tokens.mid(from));
    } else {
        // DDL kinds produce no SQL text; their tokens are kept for the engine.
        translation->Tokens = OwnedTokens(tokens);
    }
    return translation;
}

} // namespace zdb
