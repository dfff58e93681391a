/*
 * Translates a list of Jet SQL tokens into SQLite text, kept in one UTF-16 buffer. The constructor
 * first notes each token: whether a word stays a keyword, is a plain name, or is a name SQLite
 * would read as a keyword and so must be quoted. It also notes where each '(' closes, and counts
 * named parameters when LIKE ranges are wanted. Statement then moves a cursor over the tokens and
 * appends each one's SQLite form at the end of the buffer. Text due before or after something
 * already written is kept as an edit, and Render applies the edits over a range; Cut does the same
 * for a tail and then removes that tail.
 */
#include "JetSqlWriter.h"

#include "Connection.h"
#include "DbMessages.h"
#include "JetFunctions.h"
#include "JetTranslator.h"
#include "JetValues.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <iterator>
#include <sqlite3.h>
#include <string_view>

namespace zdb {

namespace {

// Words that stay keywords, in order. Any other word that SQLite reads as a keyword is a name
// in Jet SQL (LIMIT, OFFSET, REPLACE...) and is quoted.
constexpr std::string_view JetKeywords[] = { "ADD", "ALL", "ALTER", "AND", "AS", "ASC", "BETWEEN", "BY",
    "CASCADE", "CASE", "CAST", "CHECK", "COLUMN", "CONSTRAINT", "CREATE", "CROSS", "DEFAULT", "DELETE",
    "DESC", "DISTINCT", "DROP", "ELSE", "END", "ESCAPE", "EXISTS", "FOREIGN", "FROM", "FULL", "GROUP",
    "HAVING", "IN", "INDEX", "INNER", "INSERT", "INTO", "IS", "JOIN", "KEY", "LEFT", "LIKE", "NOT", "NULL",
    "ON", "OR", "ORDER", "OUTER", "PRAGMA", "PRIMARY", "REFERENCES", "RIGHT", "SELECT", "SET", "TABLE",
    "THEN", "UNION", "UNIQUE", "UPDATE", "VALUES", "WHEN", "WHERE" };

// The word in ASCII capitals, in `out`; empty for a word that is longer or not ASCII (no keyword).
std::string_view Capitals(QStringView word, char (&out)[24])
{
    // The test is ">=" so that out[size] can hold the terminating zero: a 23-character word fills
    // out[0..22] and puts the zero in out[23].
    if (word.size() >= qsizetype(sizeof out))
        return {};
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c >= 0x80)
            return {};
        // Only a..z change, by subtracting 32; digits, underscore and other ASCII characters pass
        // through as they are.
        out[i] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    out[word.size()] = 0;
    return std::string_view(out, size_t(word.size()));
}

// Where the words of each first letter begin in JetKeywords; the next letter's begin ends them.
constexpr std::array<quint8, 27> KeywordLetters = [] {
    // There are 27 entries so that begin[letter + 1] bounds the words of 'Z' too; entry 26 is the
    // table's size.
    std::array<quint8, 27> begin {};
    size_t k = 0;
    for (size_t letter = 0; letter < begin.size(); ++letter) {
        // This relies on JetKeywords being sorted. For 'B' (letter 1), k first skips ADD through
        // ASC, so begin[1] is 6; BETWEEN and BY then fill 6 and 7, and begin[2] is 8.
        while (k < std::size(JetKeywords) && size_t(JetKeywords[k][0] - 'A') < letter)
            ++k;
        begin[letter] = quint8(k);
    }
    return begin;
}();

bool IsListedKeyword(std::string_view capitals)
{
    // A first character below 'A' wraps to a huge size_t, and '_' gives 30, so the check below
    // sends both to false. The caller guarantees the word is non-empty.
    const size_t letter = size_t(capitals[0] - 'A');
    if (letter >= 26)
        return false;
    for (size_t k = KeywordLetters[letter]; k < KeywordLetters[letter + 1]; ++k)
        if (JetKeywords[k] == capitals)
            return true;
    return false;
}

// How SQLite is to read a word of Jet SQL.
TSqlWriter::TWordKind WordKind(QStringView word)
{
    char c[24];
    // no keyword has one letter
    const std::string_view capitals = word.size() > 1 ? Capitals(word, c) : std::string_view();
    if (capitals.empty())
        return TSqlWriter::TWordKind::Name;
    if (IsListedKeyword(capitals))
        return TSqlWriter::TWordKind::Keyword;
    return sqlite3_keyword_check(capitals.data(), int(capitals.size())) ? TSqlWriter::TWordKind::SqliteKeyword
                                                                        : TSqlWriter::TWordKind::Name;
}

// Returns the one-based place of the name, compared case-blind, and appends a new name. With
// params {"a"}, "A" gives 1 and "b" is appended and gives 2, so repeated uses of a parameter share
// one ?N.
int ParamNumber(QStringList& params, QStringView name)
{
    for (qsizetype i = 0; i < params.size(); ++i)
        if (params[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    params.append(name.toString());
    return int(params.size());
}

} // namespace

// This also accepts one-letter words, and it counts TRUE, FALSE, MOD and DISTINCTROW, which
// EmitToken rewrites. An empty word gives false.
bool IsJetKeyword(QStringView word)
{
    char c[24];
    const std::string_view capitals = Capitals(word, c);
    return !capitals.empty()
        && (IsListedKeyword(capitals) || capitals == "TRUE" || capitals == "FALSE" || capitals == "MOD"
            || capitals == "DISTINCTROW");
}

TSqlWriter::TSqlWriter(const QList<TTokenView>& tokens, QStringList& params, TOptions options)
    : fTokens(tokens)
    , fParams(params)
    , fOptions(std::move(options))
    , fNotes(size_t(tokens.size()))
{
    fOut.reserve(size_t(2 * fOptions.Source.size() + 32)); // the statement with what its translation adds
    // Brackets are matched with a stack of open indexes. A ')' with nothing open gets no note, and
    // a '(' that is never closed keeps Close -1.
    QVarLengthArray<int, 32> open;
    for (qsizetype i = 0; i < fTokens.size(); ++i) {
        if (fTokens[i].Kind == TTokenKind::Word) {
            fNotes[size_t(i)].Word = WordKind(fTokens[i].Text);
        } else if (fTokens[i].Is("(")) {
            open.append(int(i));
        } else if (fTokens[i].Is(")") && !open.isEmpty()) {
            fNotes[size_t(open.last())].Close = int(i);
            open.removeLast();
        }
    }
    // The parameters are numbered on a copy, so fParams stays unchanged. With no known names and
    // tokens :a, :b, :a, the copy holds {a, b} and fParamCount is 2.
    if (fOptions.LikeRanges) { // the ranges' parameters are numbered after every named one
        QStringList names = fParams;
        for (const TTokenView& t : fTokens)
            if (t.Kind == TTokenKind::Param)
                ParamNumber(names, t.Text);
        fParamCount = int(names.size());
    }
}

// ---- the buffer ---------------------------------------------------------------------------

TExpr TSqlWriter::Begin(QStringView lead)
{
    // From marks where the lead starts and At marks where the expression's own SQL starts.
    TExpr e;
    e.From = Here();
    Emit(lead);
    e.At = Here();
    return e;
}

void TSqlWriter::Emit(QLatin1String text)
{
    // Each byte goes through uchar, so a byte of 0x80 or more maps to U+0080..U+00FF instead of
    // being sign-extended.
    for (const char c : text)
        fOut += char16_t(uchar(c));
}

void TSqlWriter::Open(qsizetype at, const QString& text)
{
    // At the end of the buffer the text is appended at once. Elsewhere it becomes an opening edit,
    // and Order records the sequence in which edits were made.
    if (at == Here())
        Emit(text);
    else
        fEdits.append({ at, 0, text, false, int(fEdits.size()) });
}

void TSqlWriter::Close(TExpr& e, const QString& text)
{
    // Appending moves e.To forward, so a later Close on e lands outside this text.
    if (e.To == Here()) {
        Emit(text);
        e.To = Here();
    } else {
        fEdits.append({ e.To, 0, text, true, int(fEdits.size()) });
    }
}

void TSqlWriter::Drop(qsizetype from, qsizetype to)
{
    // A range that runs to the end is truncated; any other range becomes a cut edit with no text.
    if (from == to)
        return;
    if (to == Here())
        fOut.resize(size_t(from));
    else
        fEdits.append({ from, to - from, QString(), true, int(fEdits.size()) });
}

void TSqlWriter::Bracket(TExpr& e)
{
    Open(e.At, QStringLiteral("("));
    Close(e, QStringLiteral(")"));
    // Once bracketed, the operand binds on its own.
    e.Level = 0;
}

void TSqlWriter::Wrap(TExpr& e, const char* jetFunction)
{
    Open(e.At, JetFunctions::WrittenSqlName(jetFunction) + u'(');
    Close(e, QStringLiteral(")"));
    e.Level = 0;
}

void TSqlWriter::OpenCall(qsizetype at, const char* function)
{
    Open(at, QLatin1String(function) + u'(');
}

void TSqlWriter::InsertComma(qsizetype at)
{
    // This is always an edit, even at the end of the buffer, and it is marked closing so it
    // follows what ends at `at`.
    fEdits.append({ at, 0, QStringLiteral(","), true, int(fEdits.size()) });
}

QString TSqlWriter::Render(qsizetype from, qsizetype to) const
{
    QVarLengthArray<const TEdit*, 16> edits;
    for (const TEdit& e : fEdits) {
        // A cut counts when it starts in [from, to). An insertion at `from` counts only if it
        // opens, since it belongs before the text starting there. An insertion at `to` counts only
        // if it closes, since it belongs after the text ending there.
        const bool inside = e.Cut
            ? e.At >= from && e.At < to
            : e.At >= from && e.At <= to && !(e.At == from && e.Closing) && !(e.At == to && !e.Closing);
        if (inside)
            edits.append(&e);
    }
    // At one position, closings come before openings. Closings run in the order made, so inner
    // text closes first. Openings run latest first, so Open "(" followed by Open "f(" at the same
    // place renders "f((".
    std::sort(edits.begin(), edits.end(), [](const TEdit* a, const TEdit* b) {
        if (a->At != b->At)
            return a->At < b->At;
        if (a->Closing != b->Closing)
            return a->Closing;
        return a->Closing ? a->Order < b->Order : a->Order > b->Order;
    });
    QString out;
    out.reserve(to - from + 16 * qsizetype(edits.size()));
    qsizetype pos = from;
    for (const TEdit* e : edits) {
        // The buffer is copied up to each edit, then the edit's text is added. pos then skips over
        // any cut, and it never moves backwards.
        if (e->At > pos) {
            out += QStringView(fOut).mid(pos, e->At - pos);
            pos = e->At;
        }
        out += e->Text;
        pos = std::max(pos, e->At + e->Cut);
    }
    if (to > pos)
        out += QStringView(fOut).mid(pos, to - pos);
    return out;
}

QString TSqlWriter::Cut(qsizetype from)
{
    const QString text = Render(from, Here());
    // This removes the edits Render used: all those after `from`, plus cuts and openings at
    // `from`. Closings at `from` stay, because they follow text before it.
    erase_if(fEdits, [&](const TEdit& e) { return e.At > from || (e.At == from && (e.Cut || !e.Closing)); });
    fOut.resize(size_t(from));
    return text;
}

// ---- tokens -------------------------------------------------------------------------------

void TSqlWriter::Fail(QStringView detail) const
{
    throw EDatabaseError(TDbErrorKind::Other, DbMessages::Syntax(detail.toString()));
}

void TSqlWriter::FailAtEnd() const
{
    // The error names the last token taken, or nothing if no token was taken.
    Fail(fPos > 0 ? fTokens[fPos - 1].Text : QStringView());
}

void TSqlWriter::Expect(std::string_view symbol)
{
    // Skip fails unless the symbol is next; the consumed token is then written with its lead.
    Skip(symbol);
    EmitToken(fTokens[fPos - 1]);
}

void TSqlWriter::Skip(std::string_view symbol)
{
    if (!PeekSymbol(symbol))
        Fail(QString::fromLatin1(symbol.data(), qsizetype(symbol.size())));
    Take();
}

void TSqlWriter::ExpectWord(std::string_view word)
{
    SkipWord(word);
    const TTokenView& t = fTokens[fPos - 1];
    // The word is written verbatim, without the quoting EmitToken might add.
    Emit(t.Lead);
    Emit(t.Text);
}

void TSqlWriter::SkipWord(std::string_view word)
{
    if (!PeekWord(word))
        Fail(QString::fromLatin1(word.data(), qsizetype(word.size())));
    Take();
}

QStringView TSqlWriter::Source(qsizetype from, qsizetype to) const
{
    if (fOptions.Source.isEmpty() || from >= to)
        return {};
    // The span runs from the first token's start to the last token's end, so it includes the
    // spaces between tokens.
    const qsizetype start = fTokens[from].Start;
    return fOptions.Source.mid(start, fTokens[to - 1].End - start);
}

QLatin1String TSqlWriter::Collation() const
{
    // Built only once; it is empty when values are stored as written.
    static const QByteArray collate = QByteArray(" COLLATE ") + JetFunctions::CollationName();
    return fOptions.Collate ? QLatin1String(collate) : QLatin1String();
}

// ---- statements ---------------------------------------------------------------------------

QString TSqlWriter::Statement()
{
    if (PeekWord("PRAGMA")) {
        while (Peek())
            EmitToken(Take());
        return Render(0, Here());
    }
    // The table of UPDATE or DELETE becomes the outermost scope, so ColumnOf can resolve column
    // references against it.
    const QList<TSource> target = Target();
    fScopes.append(&target);
    while (Peek()) {
        Sequence();
        if (Peek())
            EmitToken(Take()); // a ')' that closes nothing: SQLite says so
    }
    fScopes.removeLast();
    return Render(0, Here());
}

QList<TSqlWriter::TSource> TSqlWriter::Target() const
{
    qsizetype at = -1;
    if (PeekWord("UPDATE"))
        at = 1;
    // For DELETE, FROM is looked for at offsets 1 to 3. In "DELETE * FROM t", FROM is at 2, so the
    // table is at 3.
    for (qsizetype i = 1; PeekWord("DELETE") && i < 4 && at < 0; ++i)
        if (PeekWord("FROM", i))
            at = i + 1;
    if (at < 0 || !Peek(at) || !Peek(at)->IsName())
        return {};
    return {{Peek(at)->Text, Peek(at)->Text}};
}

const TColumnMeta* TSqlWriter::ColumnOf(QStringView qualifier, QStringView name) const
{
    if (!fOptions.Columns)
        return nullptr;
    // Scopes are searched innermost first. With a qualifier, only the source with that alias
    // answers, even with null. Without one, the first source whose table knows the column answers.
    // A sub-query source (empty Table) gives null.
    for (qsizetype i = fScopes.size(); i-- > 0;) {
        for (const TSource& s : *fScopes[i]) {
            const bool named = !qualifier.isEmpty();
            if (named && s.Alias.compare(qualifier, Qt::CaseInsensitive) != 0)
                continue;
            const TColumnMeta* column = s.Table.isEmpty() ? nullptr : fOptions.Columns(s.Table, name);
            if (column || named)
                return column;
        }
    }
    return nullptr;
}

void TSqlWriter::Sequence(bool clause)
{
    while (const TTokenView* t = Peek()) {
        if (t->Is(")") || (clause && IsClauseWord(*t)))
            break;
        if (t->IsWord("SELECT"))
            Select(NoAlias(), true);
        else if (t->IsWord("INTO"))
            Into();
        else if (StartsExpression(fPos)) {
            // The cursor is marked here, so Group keeps the brackets of a list that starts at this
            // point.
            fKeptGroup = fPos; // VALUES (a + b): a bracket here may be a list's
            Expression();
        } else {
            EmitToken(Take());
        }
    }
}

void TSqlWriter::EmitName(qsizetype at)
{
    const QStringView text = fTokens[at].Text;
    if (fNotes[size_t(at)].Word == TWordKind::SqliteKeyword)
        EmitQuoted(text, u'"');
    else
        Emit(text);
}

bool TSqlWriter::StartsExpression(qsizetype at) const
{
    const TTokenView& t = fTokens[at];
    switch (t.Kind) {
    case TTokenKind::Symbol: return t.Is("(") || t.Is("-") || t.Is("+");
    case TTokenKind::Word:
        // LEFT and RIGHT start an expression only as function calls; otherwise they begin a join.
        if (t.IsWord("LEFT") || t.IsWord("RIGHT")) // functions, or joins
            return at + 1 < fTokens.size() && fTokens[at + 1].Is("(");
        if (t.IsWord("NOT") || t.IsWord("NULL") || t.IsWord("EXISTS") || t.IsWord("CASE") || t.IsWord("CAST"))
            return true;
        return !KeywordAt(at) && !t.IsWord("MOD") && !t.IsWord("DISTINCTROW") && !t.IsWord("TOP");
    default: return true;
    }
}

void TSqlWriter::EmitToken(const TTokenView& t)
{
    // The index comes from pointer arithmetic, so t must be an element of fTokens.
    const qsizetype at = &t - fTokens.constData();
    // A ';' is written nowhere and is allowed only as the last token.
    if (t.Is(";")) {
        if (at + 1 < fTokens.size())
            Fail(QStringLiteral("; ") + fTokens[at + 1].Text.toString());
        return;
    }
    Emit(t.Lead);
    switch (t.Kind) {
    case TTokenKind::Word:
        // A word after '.' is always quoted as a column name.
        if (at > 0 && fTokens[at - 1].Is("."))
            EmitQuoted(t.Text, u'"');
        else if (t.IsWord("TRUE"))
            Emit(QLatin1String("-1"));
        else if (t.IsWord("FALSE"))
            Emit(QChar(u'0'));
        else if (t.IsWord("MOD"))
            Emit(QChar(u'%'));
        else if (t.IsWord("DISTINCTROW"))
            Emit(QLatin1String("DISTINCT"));
        else
            EmitName(at);
        break;
    case TTokenKind::Name:
        EmitQuoted(t.Text, u'"');
        break;
    case TTokenKind::String:
        EmitQuoted(t.Text, u'\'');
        break;
    case TTokenKind::Number:
        Emit(t.Text);
        break;
    case TTokenKind::Date: {
        const QDateTime d = JetValues::ParseDateLiteral(t.Text.toString());
        if (!d.isValid() || d.date().year() < 100 || d.date().year() > 9999) // the years Jet holds
            throw EDatabaseError(TDbErrorKind::Other, DbMessages::BadDate(t.Text.toString()));
        EmitQuoted(JetValues::DateText(d), u'\'');
        break;
    }
    case TTokenKind::Param:
        // This writes ?N, where N is the parameter's shared number from ParamNumber.
        Emit(QChar(u'?'));
        Emit(QString::number(ParamNumber(fParams, t.Text)));
        break;
    case TTokenKind::Symbol:
        Emit(t.Is("&") ? QStringView(u"||") : t.Text);
        break;
    }
}

void TSqlWriter::Into()
{
    EmitToken(Take());
    if (Peek() && Peek()->IsName())
        Reference();
    // A '(' followed by SELECT belongs to a sub-query; any other '(' opens a column list, which is
    // copied until ')', and Expect fails if the tokens run out first.
    if (PeekSymbol("(") && !PeekWord("SELECT", 1)) {
        EmitToken(Take());
        while (Peek() && !PeekSymbol(")"))
            EmitToken(Take());
        Expect(")");
    }
}

} // namespace zdb
