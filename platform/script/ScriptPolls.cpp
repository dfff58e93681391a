/*
 * Inserts engine polls into a JavaScript text without adding or moving any line break. TLexer
 * first splits the text into tokens, linking each bracket to its partner and to the bracket it
 * lies in, and gives up on any construct that does not close. TPolls then walks those tokens,
 * records insertions at loop conditions and at the heads of function bodies, and splices them into
 * the original text in order of position. WithPolls runs the two in that order and hands back the
 * script unchanged when lexing fails.
 */
#include "ScriptPolls.h"

#include <algorithm>
#include <vector>

namespace {

// Open and Close cover "(", "[", "{" and the "${" of a template substitution; a template becomes
// Template tokens on either side of each substitution.
enum class TKind { Word, Number, String, Template, Regex, Punct, Open, Close };

// Start and End are offsets into the lexed text, End exclusive, and Text views that same span, so
// the text must outlive the tokens.
struct TToken {
    TKind Kind;
    qsizetype Start, End;
    QStringView Text;
    int Match = -1; // an opening or closing bracket: the other one
    int Parent = -1; // the opening bracket it lies in
    bool LineBefore = false; // a line break lies between it and the token before
};

// Adds one to the counter and masks it to 0..63, since "+" binds tighter than "&"; from 63 it
// gives 64 & 63 = 0, so the expression is falsy, and the poll after "||" runs, on every 64th turn.
const QString Turn = QStringLiteral("(__zidoLoop = __zidoLoop + 1 & 63)");
const QString Poll = QStringLiteral("__zidoPoll()");
// Counts a call down and polls when the count falls below 0; the var gives each function body its
// own loop counter.
const QString Entry = QStringLiteral("if (--__zidoCalls < 0) __zidoPoll(); var __zidoLoop = 0;");

// Longest first.
const char* const Puncts[] = { ">>>=", "...", "===", "!==", "**=", "<<=", ">>=", ">>>",
    "&&=", "||=", "?\?=", "=>", "==", "!=", "<=", ">=", "&&", "||", "?\?", "?.", "++", "--",
    "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<", ">>", "**" };

// Words after which a "/" begins a regular expression.
const char* const RegexWords[] = { "return", "typeof", "instanceof", "in", "of", "new", "delete", "void",
    "throw", "case", "do", "else", "yield", "await" };

// A backslash, "#" and any non-ASCII character also start a word, so escaped identifiers and
// private names lex as one Word token.
bool IsWordStart(QChar c)
{
    return c.isLetter() || c == '_' || c == '$' || c == '\\' || c == '#' || c.unicode() > 127;
}

bool IsWordPart(QChar c)
{
    return IsWordStart(c) || c.isDigit();
}

// A token matches only when both its kind and its exact text agree.
bool Is(const TToken& token, TKind kind, const char* text)
{
    return token.Kind == kind && token.Text == QLatin1String(text);
}

// One left-to-right pass: Run fills Tokens while a stack of open brackets gives each token its
// enclosing bracket and each bracket its partner.
class TLexer {
public:
    // Keeps only a reference, so the text must outlive the lexer and the views in its tokens.
    explicit TLexer(const QString& text)
        : fText(text)
    {
    }

    // False when a bracket, string, template, regular expression or comment does not close.
    bool Run();
    // In text order; Match and Parent are indices into this vector.
    std::vector<TToken> Tokens;

private:
    // Gives a null QChar past the end, so a look-ahead there matches no real character.
    QChar At(qsizetype i) const { return i < fText.size() ? fText[i] : QChar(); }
    void Add(TKind kind, qsizetype start, qsizetype end);
    bool SkipQuoted(qsizetype& i) const;
    bool SkipRegex(qsizetype& i) const;
    void SkipNumber(qsizetype& i, qsizetype start) const;
    // From inside a template to its end or its next "${"; false when it does not close.
    bool ScanTemplate(qsizetype& i, qsizetype start);
    bool RegexAllowed() const;

    const QString& fText;
    // Indices into Tokens of the opening brackets, innermost last.
    std::vector<int> fOpen; // the brackets not closed yet
    // Set by a line break, also one inside a block comment, and handed to the next token added.
    bool fLineBefore = false;
};

// Stamps the token with the innermost open bracket and the pending line-break flag, then clears
// the flag so only the first token after a break carries it. An opening bracket is added before it
// is pushed, so its Parent is the bracket around it.
void TLexer::Add(TKind kind, qsizetype start, qsizetype end)
{
    TToken token { kind, start, end, QStringView(fText).mid(start, end - start) };
    token.Parent = fOpen.empty() ? -1 : fOpen.back();
    token.LineBefore = fLineBefore;
    fLineBefore = false;
    Tokens.push_back(token);
}

// Starts on the opening quote and leaves i just past the closing one. A backslash skips the next
// character, so an escaped quote or line break stays inside; a bare line break or the end of the
// text means the string does not close.
bool TLexer::SkipQuoted(qsizetype& i) const
{
    const QChar quote = fText[i];
    for (++i; i < fText.size(); ++i) {
        if (fText[i] == '\\')
            ++i;
        else if (fText[i] == quote)
            return ++i, true;
        else if (fText[i] == '\n')
            return false;
    }
    return false;
}

// From the opening slash, finds a closing slash that lies outside any [...] class, with escapes
// skipped, and then takes the flags; a line break or the end of the text fails.
bool TLexer::SkipRegex(qsizetype& i) const
{
    bool inClass = false;
    for (++i; i < fText.size(); ++i) {
        const QChar c = fText[i];
        if (c == '\\')
            ++i;
        else if (c == '\n')
            return false;
        else if (inClass)
            inClass = c != ']';
        else if (c == '[')
            inClass = true;
        else if (c == '/')
            break;
    }
    // The loop ran out of text without a closing slash.
    if (i >= fText.size())
        return false;
    // The flags, such as "gi", are word characters after the slash.
    for (++i; i < fText.size() && IsWordPart(fText[i]);)
        ++i;
    return true;
}

// Takes letters, digits and dots, so hex digits, exponents, a trailing n and "_" separators join
// the number. A sign joins only right after e or E in a non-hexadecimal literal: "1e-5" is one
// token, but "0xE-1" ends at the E.
void TLexer::SkipNumber(qsizetype& i, qsizetype start) const
{
    const bool hexadecimal
        = QStringView(fText).mid(start, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0;
    while (i < fText.size()) {
        const QChar c = fText[i];
        const bool exponentSign
            = (c == '+' || c == '-') && (At(i - 1) == 'e' || At(i - 1) == 'E') && !hexadecimal;
        if (!IsWordPart(c) && c != '.' && !exponentSign)
            break;
        ++i;
    }
}

// Called with i inside the template text. The literal part from start becomes a Template token; at
// "${" an Open token is also pushed on fOpen, so the matching "}" in Run resumes the scan. Returns
// with i past the backtick or past the "${".
bool TLexer::ScanTemplate(qsizetype& i, qsizetype start)
{
    for (; i < fText.size(); ++i) {
        if (fText[i] == '\\') {
            ++i;
        } else if (fText[i] == '`') {
            Add(TKind::Template, start, ++i);
            return true;
        } else if (fText[i] == '$' && At(i + 1) == '{') {
            // The literal part stops before the "${", which becomes its own Open token.
            Add(TKind::Template, start, i);
            Add(TKind::Open, i, i + 2);
            fOpen.push_back(int(Tokens.size()) - 1);
            i += 2;
            return true;
        }
    }
    return false;
}

// Chooses from the last token whether "/" starts a regular expression or divides. Division follows
// an operand: a number, string, template or regex, any word outside RegexWords, "++" or "--", "]",
// and a ")" not closing an if, while, for or with head.
bool TLexer::RegexAllowed() const
{
    if (Tokens.empty())
        return true;
    const TToken& last = Tokens.back();
    switch (last.Kind) {
    case TKind::Number:
    case TKind::String:
    case TKind::Template:
    case TKind::Regex:
        return false;
    case TKind::Word:
        return std::any_of(std::begin(RegexWords), std::end(RegexWords),
            [&](const char* word) { return last.Text == QLatin1String(word); });
    case TKind::Punct:
        return last.Text != QLatin1String("++") && last.Text != QLatin1String("--");
    case TKind::Open:
        return true;
    case TKind::Close:
        if (last.Text == QLatin1String(")")) {
            // "if (...) /x/.test(s)": a statement, not a division
            const int before = last.Match - 1;
            return before >= 0 && Tokens[before].Kind == TKind::Word
                && (Tokens[before].Text == QLatin1String("if")
                    || Tokens[before].Text == QLatin1String("while")
                    || Tokens[before].Text == QLatin1String("for")
                    || Tokens[before].Text == QLatin1String("with"));
        }
        // After "}" a block has ended and "/" begins a new statement; after "]" it divides.
        return last.Text == QLatin1String("}");
    }
    return false;
}

// Returns false at once on an unclosed comment, string, template or regular expression or on a
// mismatched close, and at the end only when every bracket has closed.
bool TLexer::Run()
{
    const qsizetype n = fText.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = fText[i];
        // Checked before isSpace, which would also take the '\n' and lose the line break.
        if (c == '\n') {
            fLineBefore = true;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Stops on the '\n', leaving it for the line-break check.
        if (c == '/' && At(i + 1) == '/') {
            while (i < n && fText[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && At(i + 1) == '*') {
            const qsizetype end = fText.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return false;
            // A line break inside a block comment still separates the tokens around it.
            fLineBefore = fLineBefore || fText.mid(i, end - i).contains('\n');
            i = end + 2;
            continue;
        }
        const qsizetype start = i;
        if (IsWordStart(c)) {
            while (i < n && IsWordPart(fText[i]))
                ++i;
            Add(TKind::Word, start, i);
        } else if (c.isDigit() || (c == '.' && At(i + 1).isDigit())) {
            SkipNumber(i, start);
            Add(TKind::Number, start, i);
        } else if (c == '"' || c == '\'') {
            if (!SkipQuoted(i))
                return false;
            Add(TKind::String, start, i);
        } else if (c == '`') {
            // Steps over the backtick; ScanTemplate adds the tokens itself.
            ++i;
            if (!ScanTemplate(i, start))
                return false;
        } else if (c == '/' && RegexAllowed()) {
            if (!SkipRegex(i))
                return false;
            Add(TKind::Regex, start, i);
        } else if (c == '(' || c == '[' || c == '{') {
            // Added before it is pushed, so its Parent is the enclosing bracket.
            Add(TKind::Open, start, ++i);
            fOpen.push_back(int(Tokens.size()) - 1);
        } else if (c == ')' || c == ']' || c == '}') {
            if (fOpen.empty())
                return false;
            const int open = fOpen.back();
            const QStringView opening = Tokens[open].Text;
            const bool substitution = opening == QLatin1String("${");
            // Each close must meet its own kind of open, and "}" may also close a "${"; "(]" fails
            // because c is "]" while the opening is not "[".
            if ((c == ')') != (opening == QLatin1String("(")) || (c == ']') != (opening == QLatin1String("["))
                || (c == '}') != (opening == QLatin1String("{") || substitution))
                return false;
            fOpen.pop_back();
            // Popped before it is added, so the Close gets the same Parent as its Open, and then
            // the two are linked both ways.
            Add(TKind::Close, start, ++i);
            Tokens.back().Match = open;
            Tokens[open].Match = int(Tokens.size()) - 1;
            // Closing a substitution resumes the template's literal text just after the "}".
            if (substitution && !ScanTemplate(i, i))
                return false;
        } else {
            // Takes the first, and so the longest, operator in Puncts that starts here, or else a
            // single character; ">>>=" wins over ">>" and ">=".
            const auto punct = std::find_if(std::begin(Puncts), std::end(Puncts),
                [&](const char* p) { return QStringView(fText).mid(i).startsWith(QLatin1String(p)); });
            i += punct == std::end(Puncts) ? 1 : qsizetype(qstrlen(*punct));
            Add(TKind::Punct, start, i);
        }
    }
    return fOpen.empty();
}

// Records insertions against token positions; Apply then sorts them and copies the text with each
// one spliced in. The tokens must come from a successful TLexer run on the same text.
class TPolls {
public:
    explicit TPolls(const std::vector<TToken>& tokens)
        : fTokens(tokens)
    {
    }

    QString Apply(const QString& text);

private:
    // At is an offset in the original text; Text goes in before the character there.
    struct TInsertion {
        qsizetype At;
        QString Text;
    };

    // Checks the bounds, so a keyword that is the last token just does not match.
    bool IsOpen(int k, const char* bracket) const
    {
        return k < int(fTokens.size()) && Is(fTokens[k], TKind::Open, bracket);
    }
    void Insert(qsizetype at, const QString& text) { fInsertions.push_back({ at, text }); }
    void Condition(int before, int after); // the tokens between the two
    void Loop(int keyword);
    void Function(int keyword);
    void Body(int brace);

    const std::vector<TToken>& fTokens;
    std::vector<TInsertion> fInsertions;
};

// With nothing between the two tokens, as in "for (;;)", turn and poll stand alone as the
// condition. Otherwise condition C is wrapped so the turn and poll come first: "while (x)" becomes
// "while ((turn || poll) && (x))".
void TPolls::Condition(int before, int after)
{
    if (after == before + 1) {
        Insert(fTokens[after].Start, Turn + " || " + Poll);
        return;
    }
    Insert(fTokens[before].End, "(" + Turn + " || " + Poll + ") && (");
    Insert(fTokens[after].Start, QStringLiteral(")"));
}

// A while condition is wrapped directly. For a for loop, the semicolons directly in its
// parentheses tell the kind: two mark a three-part loop whose middle is wrapped, and none with a
// braced body mark a for-in or for-of, whose body then starts with the poll. Any other shape gets
// no poll.
void TPolls::Loop(int keyword)
{
    const int open = keyword + 1, close = fTokens[open].Match;
    if (fTokens[keyword].Text == QLatin1String("while")) {
        Condition(open, close);
        return;
    }
    std::vector<int> semicolons;
    // Parent == open skips semicolons nested deeper, such as those in an arrow body inside the
    // head.
    for (int k = open + 1; k < close; ++k)
        if (fTokens[k].Parent == open && Is(fTokens[k], TKind::Punct, ";"))
            semicolons.push_back(k);
    if (semicolons.size() == 2)
        Condition(semicolons[0], semicolons[1]);
    else if (semicolons.empty() && IsOpen(close + 1, "{")) // for-in, for-of
        Insert(fTokens[close + 1].End, " " + Turn + " || " + Poll + ";");
}

// Steps over an optional "*" and name to the parameter list, so "function* g(a) {" and "function
// (a) {" both qualify; a body is entered only when a "(...)" is followed directly by "{".
void TPolls::Function(int keyword)
{
    int k = keyword + 1;
    if (k < int(fTokens.size()) && Is(fTokens[k], TKind::Punct, "*"))
        ++k;
    if (k < int(fTokens.size()) && fTokens[k].Kind == TKind::Word)
        ++k;
    if (IsOpen(k, "(") && IsOpen(fTokens[k].Match + 1, "{"))
        Body(fTokens[k].Match + 1);
}

// After the directives ("use strict"): one ended by a line break needs a ";" before the poll.
void TPolls::Body(int brace)
{
    const int count = int(fTokens.size());
    // With no directive, the entry goes right after the "{".
    qsizetype at = fTokens[brace].End;
    QString separator = QStringLiteral(" ");
    // Each string that forms a whole statement moves the entry past it, so a "use strict" stays
    // first in the body.
    for (int k = brace + 1; k < count && fTokens[k].Kind == TKind::String;) {
        const int next = k + 1;
        // A directive ended by ";" takes the entry after the ";".
        if (next < count && Is(fTokens[next], TKind::Punct, ";")) {
            at = fTokens[next].End;
            separator = QStringLiteral(" ");
            k = next + 1;
        } else if (next >= count || fTokens[next].Kind == TKind::Close
            || (fTokens[next].LineBefore
                && (fTokens[next].Kind == TKind::Word || fTokens[next].Kind == TKind::String))) {
            at = fTokens[k].End;
            separator = QStringLiteral("; ");
            k = next;
        } else {
            // Anything else, such as "'a' + b", means the string begins an expression; the entry
            // stays where the last directive left it.
            break;
        }
    }
    Insert(at, separator + Entry);
}

QString TPolls::Apply(const QString& text)
{
    const int count = int(fTokens.size());
    for (int k = 0; k < count; ++k) {
        const TToken& token = fTokens[k];
        // A word after "." or "?." is a property name, so "obj.for(" is not a loop.
        const bool member
            = k > 0 && (Is(fTokens[k - 1], TKind::Punct, ".") || Is(fTokens[k - 1], TKind::Punct, "?."));
        if (token.Kind == TKind::Word && !member
            && (token.Text == QLatin1String("while") || token.Text == QLatin1String("for"))
            && IsOpen(k + 1, "("))
            Loop(k);
        else if (token.Kind == TKind::Word && !member && token.Text == QLatin1String("function"))
            Function(k);
        else if (Is(token, TKind::Punct, "=>") && IsOpen(k + 1, "{"))
            Body(k + 1);
    }
    // stable_sort keeps insertions at the same offset in the order they were recorded.
    std::stable_sort(fInsertions.begin(), fInsertions.end(),
        [](const TInsertion& a, const TInsertion& b) { return a.At < b.At; });
    QString result;
    // Leaves rough room of 64 characters per insertion; the string grows beyond it when needed.
    result.reserve(text.size() + fInsertions.size() * 64);
    qsizetype from = 0;
    for (const TInsertion& insertion : fInsertions) {
        // Copies the original up to each insertion point, so every token and line break keeps its
        // place.
        result += QStringView(text).mid(from, insertion.At - from);
        result += insertion.Text;
        from = insertion.At;
    }
    result += QStringView(text).mid(from);
    return result;
}

} // namespace

QString WithPolls(const QString& script)
{
    TLexer lexer(script);
    // A text that does not lex as closed is returned unchanged.
    if (!lexer.Run())
        return script;
    return TPolls(lexer.Tokens).Apply(script);
}
