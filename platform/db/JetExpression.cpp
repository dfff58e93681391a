// Expressions: Jet's operators by Jet's precedence, written for SQLite.
#include "Connection.h"
#include "DbMessages.h"
#include "JetFunctions.h"
#include "JetLike.h"
#include "JetOperators.h"
#include "JetSqlWriter.h"
#include "JetTypes.h"
#include "JetValues.h"

#include <QSet>

namespace zdb {

namespace {

// Jet's precedence, loosest first.
enum TLevel : int {
    // Higher binds tighter; Expression(level) takes only operators at or above level, and a TExpr
    // with Level 0 is written as an atom.
    OrLevel = 1,
    AndLevel,
    NotLevel,
    CompareLevel,
    ConcatLevel,
    AddLevel,
    ModLevel,
    IntDivideLevel,
    MultiplyLevel,
    NegateLevel,
    PowerLevel,
};

// Operators whose chains read alike from the left in both dialects.
bool Chains(int level)
{
    // E.g. a - b - c reads as (a - b) - c in both dialects, so the left operand at the same level
    // needs no brackets. Levels written as function calls, and comparisons, are not listed.
    return level == OrLevel || level == AndLevel || level == ConcatLevel || level == AddLevel || level == MultiplyLevel;
}

// Atoms (Level 0) are never bracketed; any other operand is, unless it is the left side of the
// same chaining level. E.g. a + b as the right operand of + is written x + (a + b).
bool NeedsBrackets(const TExpr& e, int level, bool left)
{
    return e.Level != 0 && !(left && e.Level == level && Chains(level));
}

} // namespace

// Precedence climbing: each operator is folded into left, and Infix parses its right operand at
// level + 1, so operators of one level group from the left.
TExpr TSqlWriter::Expression(int level)
{
    TExpr left = Prefix();
    for (int op = OperatorLevel(); op && op >= level; op = OperatorLevel())
        Infix(left, op);
    return left;
}

// 0 means no binary operator: end of input, a non-operator word, or a symbol longer than two
// characters. NOT is a comparison only before LIKE, IN or BETWEEN.
int TSqlWriter::OperatorLevel() const
{
    const TTokenView* t = Peek();
    if (!t)
        return 0;
    if (t->Kind == TTokenKind::Word) {
        if (t->IsWord("OR"))
            return OrLevel;
        if (t->IsWord("AND"))
            return AndLevel;
        if (t->IsWord("MOD"))
            return ModLevel;
        const auto comparison = [](const TTokenView& w) {
            return w.IsWord("LIKE") || w.IsWord("IS") || w.IsWord("IN") || w.IsWord("BETWEEN");
        };
        if (comparison(*t))
            return CompareLevel;
        if (t->IsWord("NOT") && Peek(1) && comparison(*Peek(1)) && !Peek(1)->IsWord("IS"))
            return CompareLevel;
        return 0;
    }
    if (t->Kind != TTokenKind::Symbol || t->Text.size() > 2)
        return 0;
    const QChar a = t->Text[0], b = t->Text.size() > 1 ? t->Text[1] : QChar();
    switch (a.unicode()) {
    case '=':
        return b.isNull() || b == u'=' ? CompareLevel : 0;
    case '<':
        return b.isNull() || b == u'>' || b == u'=' ? CompareLevel : 0;
    case '>':
        return b.isNull() || b == u'=' ? CompareLevel : 0;
    case '!':
        return b == u'=' ? CompareLevel : 0;
    case '&':
        return b.isNull() ? ConcatLevel : 0;
    case '|':
        return b == u'|' ? ConcatLevel : 0;
    case '+':
    case '-':
        return b.isNull() ? AddLevel : 0;
    case '\\':
        return b.isNull() ? IntDivideLevel : 0;
    case '*':
    case '/':
        return b.isNull() ? MultiplyLevel : 0;
    case '^':
        return b.isNull() ? PowerLevel : 0;
    default:
        return 0;
    }
}

TExpr TSqlWriter::Prefix()
{
    if (!PeekWord("NOT") && !PeekSymbol("-") && !PeekSymbol("+"))
        return Primary();
    return Negation();
}

// NOT takes its operand at NotLevel, so NOT a = b negates the comparison. A sign takes
// NegateLevel, which still admits ^, so -a ^ 2 is -(a ^ 2).
TExpr TSqlWriter::Negation()
{
    const bool negation = PeekWord("NOT");
    const TTokenView& op = Take();
    TExpr r = Begin(op.Lead);
    Emit(op.Text);
    TExpr e = Expression(negation ? NotLevel : NegateLevel);
    // A signed number literal such as -5 keeps Level 0, so it is never bracketed as an operand.
    const bool literal = e.Level == 0 && e.Kind == TExprKind::Number;
    Operand(e, negation ? NotLevel : NegateLevel, false);
    r.To = Here();
    if (negation) {
        r.Kind = TExprKind::Number;
        r.Level = NotLevel;
    } else {
        r.Kind = e.Kind == TExprKind::Number ? TExprKind::Number : TExprKind::Any;
        r.Level = literal ? 0 : int(NegateLevel);
    }
    return r;
}

void TSqlWriter::Operand(TExpr& e, int level, bool left)
{
    if (NeedsBrackets(e, level, left))
        Bracket(e);
}

void TSqlWriter::Infix(TExpr& left, int level)
{
    if (level == CompareLevel)
        return Comparison(left);
    if (PeekSymbol("&"))
        return Concatenation(left);
    const TTokenView& op = Take();
    TExprKind kind = TExprKind::Number;
    int written = 0;
    bool collated = false;
    // Written as calls: OpenCall puts the function name before the left operand, so a / b becomes
    // the divide function of (a, b). The result stays an atom, since written is 0.
    if (level == PowerLevel || level == ModLevel || level == IntDivideLevel || op.Is("/")) {
        // Jet divides as reals, and by zero not at all; powers chain from the left
        const char* function = level == PowerLevel ? JetOperators::Power()
            : level == ModLevel                    ? JetOperators::Modulo()
            : level == IntDivideLevel              ? JetOperators::IntDivide()
                                                   : JetOperators::Divide();
        OpenCall(left.At, function);
        Emit(QChar(u','));
        Expression(level + 1); // Jet's operators bind their right operand more tightly
        Emit(QChar(u')'));
    } else {
        // The operator's place in the output is kept, so it can be cut out when the operation
        // turns into a call.
        const qsizetype opFrom = Here();
        Emit(op.Lead);
        Emit(op.Text);
        const qsizetype opTo = Here();
        TExpr right = Expression(level + 1);
        collated = left.Collated || right.Collated;
        // With either side not known to be a number: date - date is Number, date ± number and
        // number + date are Date, anything else is Any. E.g. 1 - d stays Any.
        if (level == AddLevel && !(left.Kind == TExprKind::Number && right.Kind == TExprKind::Number)) {
            // A date plus or minus days is a date, a date minus a date is days: told apart by
            // the values when the text cannot tell, since a column may hold dates.
            const bool minus = op.Is("-");
            const bool dateLeft = left.Kind == TExprKind::Date, dateRight = right.Kind == TExprKind::Date;
            kind = TExprKind::Any;
            if (minus && dateLeft && dateRight)
                kind = TExprKind::Number;
            else if ((dateLeft && right.Kind == TExprKind::Number)
                || (!minus && dateRight && left.Kind == TExprKind::Number))
                kind = TExprKind::Date;
            OpenCall(left.At, minus ? JetOperators::Subtract() : JetOperators::Add());
            Drop(opFrom, opTo);
            InsertComma(opFrom);
            Emit(QChar(u')'));
        } else {
            // Otherwise the operator is kept, and the result carries its level so an enclosing
            // operator can bracket it.
            Operand(left, level, true);
            Operand(right, level, false);
            written = level;
        }
    }
    left.To = Here();
    left.Kind = kind;
    left.Level = written;
    left.Column = false;
    left.Collated = false;
    // Only || gets here at ConcatLevel, since & is handled by Concatenation; its result is text,
    // and collation is added unless an operand already had it.
    if (level != ConcatLevel)
        return;
    left.Kind = TExprKind::Any; // a || b
    left.Collated = collated;
    if (!collated && fOptions.Collate) {
        Bracket(left);
        Emit(Collation());
        left.To = Here();
        left.Collated = true;
    }
}

// a & b & c: a Null joins as an empty text, and only Nulls give Null. Each operand is written
// once: a Null becomes a mark that no text holds (a Unicode noncharacter), marks alone give
// Null, and the other marks are taken out.
void TSqlWriter::Concatenation(TExpr& left)
{
    // a & b is written replace(nullif(ifnull(a,M) || ifnull(b,M), MM), M, ''), where M is the
    // mark. Both Null gives MM, which nullif turns to Null; otherwise the marks are removed. The
    // all-Null string has count marks, one per operand.
    const QChar mark(0xFFFF);
    const QString markText = QuoteString(QString(mark));
    const QString joined = u',' + markText + u')';
    Open(left.At, QStringLiteral("replace(nullif(ifnull("));
    Close(left, joined);
    qsizetype count = 1;
    while (PeekSymbol("&")) {
        Take();
        Emit(QLatin1String(" || ifnull("));
        // Each later operand is parsed above ConcatLevel, so this loop, not recursion, takes every
        // & in the chain.
        Expression(ConcatLevel + 1);
        Emit(joined);
        ++count;
    }
    Emit(u',' + QuoteString(QString(count, mark)) + QLatin1String("),") + markText + QLatin1String(",'')"));
    Emit(Collation());
    left.To = Here();
    left.Kind = TExprKind::Any;
    // The whole replace(...) call is one atom.
    left.Level = 0;
    left.Column = false;
    left.Collated = fOptions.Collate;
}

void TSqlWriter::Comparison(TExpr& left)
{
    const TTokenView& op = Take();
    if (op.Kind != TTokenKind::Symbol)
        return WordComparison(left, op);
    const TTokenView* next = Peek();
    // A symbol followed by ANY, SOME or ALL and a bracket is a quantified comparison.
    if (next && (next->IsWord("ANY") || next->IsWord("SOME") || next->IsWord("ALL")) && PeekSymbol("(", 1))
        return Quantified(left, op.Text);
    Emit(op.Lead);
    Emit(op.Text);
    // The right side is parsed at ConcatLevel, so it stops before the next comparison, AND or OR.
    TExpr right = Expression(ConcatLevel);
    // Left's kind is saved before Compared can change it, so each side is measured against the
    // other's original kind.
    const TExprKind kind = left.Kind;
    Compared(left, right.Kind);
    Compared(right, kind);
    Compares(left);
}

void TSqlWriter::Compares(TExpr& e)
{
    e.To = Here();
    e.Kind = TExprKind::Number;
    e.Level = CompareLevel;
    e.Column = e.Collated = false;
}

// x [NOT] LIKE, IS, BETWEEN, IN
void TSqlWriter::WordComparison(TExpr& left, const TTokenView& op)
{
    Operand(left, CompareLevel, false);
    Emit(op.Lead);
    Emit(op.Text);
    const bool negated = op.IsWord("NOT");
    const TTokenView& word = negated ? Take() : op;
    if (negated) {
        Emit(word.Lead);
        Emit(word.Text);
    }
    if (word.IsWord("LIKE"))
        return LikeOperands(left, negated);
    // IS [NOT] compares against Any, so its operand, e.g. NULL, is never wrapped as a date.
    if (word.IsWord("IS")) {
        if (PeekWord("NOT"))
            EmitToken(Take());
        ComparedOperand(TExprKind::Any);
    } else if (word.IsWord("BETWEEN")) {
        // Both bounds are parsed at ConcatLevel, so the AND between them is not taken as a logical
        // AND.
        ComparedOperand(left.Kind);
        ExpectWord("AND");
        ComparedOperand(left.Kind);
    } else if (left.Kind == TExprKind::Date && PeekSymbol("(") && !PeekWord("SELECT", 1)) { // IN (a, b...)
        DateList();
    } else { // IN: a list or a sub-query, whose brackets stay
        // Marks this opening bracket so Group keeps it: IN without its brackets would not parse.
        fKeptGroup = fPos;
        Expression(ConcatLevel);
    }
    Compares(left);
}

void TSqlWriter::ComparedOperand(TExprKind other)
{
    TExpr e = Expression(ConcatLevel);
    Compared(e, other);
}

void TSqlWriter::DateList()
{
    EmitToken(Take());
    for (;;) {
        TExpr item = Expression();
        Compared(item, TExprKind::Date);
        if (!PeekSymbol(","))
            break;
        EmitToken(Take());
    }
    Expect(")");
}

void TSqlWriter::LikeOperands(TExpr& left, bool negated)
{
    // Copied before Compares overwrites left, for the range's column name.
    const TExpr column = left;
    const qsizetype pattern = fPos;
    ComparedOperand(TExprKind::Any);
    // The pattern was one token, a literal or a parameter; only then, and for a positive LIKE with
    // a one-token escape if any, is a range added.
    const bool single = fPos == pattern + 1;
    qsizetype escape = -1;
    if (PeekWord("ESCAPE")) {
        EmitToken(Take());
        escape = fPos;
        ComparedOperand(TExprKind::Any);
    }
    Compares(left);
    if (!negated && single && (escape < 0 || fPos == escape + 1))
        LikeRange(left, column, pattern, escape);
}

// column LIKE 'ab%': the texts from 'ab' to 'ac' in the collation's order, so that an index
// of the column serves; a pattern that is a parameter takes its range when it is bound.
void TSqlWriter::LikeRange(TExpr& like, const TExpr& column, qsizetype pattern, qsizetype escape)
{
    // Only a text column qualifies, and only when the caller gave a list to collect parameter
    // ranges; an escape must be a literal string.
    if (!column.Column || column.Kind != TExprKind::Text || !fOptions.LikeRanges)
        return;
    const TTokenView& p = fTokens[pattern];
    const TTokenView* e = escape >= 0 ? &fTokens[escape] : nullptr;
    if (e && e->Kind != TTokenKind::String)
        return;
    const QString escapeText = e ? e->Text.toString() : QString();
    QString low, high;
    if (p.Kind == TTokenKind::String) {
        const JetLike::TRange range = JetLike::PrefixRange(p.Text.toString(), escapeText);
        // A pattern with no fixed prefix, such as '%x', gives no range.
        if (range.Low.isEmpty())
            return;
        low = QuoteString(range.Low);
        high = range.HasHigh ? QuoteString(range.High) : QString();
    } else if (p.Kind == TTokenKind::Param) {
        // A range's bounds come after every ordinary parameter, two numbers each: with 3
        // parameters and no earlier range they are ?4 and ?5, and the next range gets ?6 and ?7.
        const int number = fParamCount + 2 * int(fOptions.LikeRanges->size()) + 1;
        int index = 0; // Token numbered it: the same name without regard to case
        while (fParams[index].compare(p.Text, Qt::CaseInsensitive) != 0)
            ++index;
        fOptions.LikeRanges->append({ index, escapeText, number });
        low = u'?' + QString::number(number);
        high = u'?' + QString::number(number + 1);
    } else {
        return;
    }
    // The column's written text is repeated, giving (col LIKE p AND col >= low AND col < high),
    // where the upper test appears only when a high bound exists.
    const QString name = QStringView(fOut).mid(column.At, column.To - column.At).toString();
    Open(like.At, QStringLiteral("("));
    Emit(QLatin1String(" AND ") + name + QLatin1String(" >= ") + low);
    if (!high.isEmpty())
        Emit(QLatin1String(" AND ") + name + QLatin1String(" < ") + high);
    Emit(QChar(u')'));
    like.To = Here();
    like.Level = 0;
}

// x op ANY (sub-query), op SOME, op ALL: true, false or unknown as SQL counts them, from the
// tests of x with each value (one true or false decides, else one unknown). x and the sub-query
// are each written once, where they stand.
void TSqlWriter::Quantified(TExpr& left, QStringView op)
{
    // For ANY (max, 1) and 1 with tests {0, Null}: max is 0, count(*) 2 > count 1, so the result
    // is Null. An empty sub-query gives 0 for ANY and 1 for ALL.
    const bool all = Take().IsWord("ALL");
    Skip("(");
    if (!PeekWord("SELECT"))
        Fail(all ? u"ALL" : u"ANY");
    QuantifiedTest(left, op, all);
    Select(QuantifiedAlias(), false);
    Skip(")");
    // Closes, in order, the FROM bracket around the sub-query, the inner SELECT and the outer one.
    Emit(QLatin1String(")))"));
    left.To = Here();
    left.Kind = TExprKind::Number;
    left.Level = 0;
    left.Column = left.Collated = false;
}

const QString& TSqlWriter::QuantifiedAlias()
{
    static const QString alias = QStringLiteral("zdb$value");
    return alias;
}

void TSqlWriter::QuantifiedTest(TExpr& left, QStringView op, bool all)
{
    const QString test = QuoteName(QStringLiteral("zdb$test"));
    Open(left.At,
        QStringLiteral(
            "(SELECT CASE WHEN %1(%2) = %3 THEN %3 WHEN count(*) > count(%2) THEN NULL ELSE %4 END "
            "FROM (SELECT (")
            .arg(all ? QLatin1String("min") : QLatin1String("max"), test,
                all ? QLatin1String("0") : QLatin1String("1"),
                all ? QLatin1String("1") : QLatin1String("0")));
    Emit(QLatin1String(") "));
    Emit(op);
    Emit(QChar(u' '));
    EmitQuoted(QuantifiedAlias(), u'"');
    Emit(QLatin1String(" AS ") + test + QLatin1String(" FROM ("));
}

// The recursion passes here at every level of brackets: what needs room on the stack is done
// apart (Literal, Exists, Call...).
TExpr TSqlWriter::Primary()
{
    const TTokenView* t = Peek();
    if (!t)
        FailAtEnd();
    switch (t->Kind) {
    case TTokenKind::Number:
    case TTokenKind::String:
    case TTokenKind::Date:
        return Literal();
    case TTokenKind::Name: return Reference();
    case TTokenKind::Word: break;
    default:
        if (t->Is("("))
            return Group();
        return Plain();
    }
    if (t->IsWord("TRUE") || t->IsWord("FALSE"))
        return Literal();
    if (t->IsWord("EXISTS") && PeekSymbol("(", 1))
        return Exists();
    if (t->IsWord("CASE"))
        return CaseExpression();
    // A non-keyword word before a bracket is a function call; LEFT and RIGHT are keywords that are
    // also functions.
    const bool keyword = KeywordAt(fPos);
    if (PeekSymbol("(", 1)) {
        if (t->IsWord("CAST"))
            return Cast();
        if (t->IsWord("EXTRACT"))
            return Extract();
        if (t->IsWord("SUBSTRING"))
            return Substring();
        if (t->IsWord("TRIM"))
            return Trim();
        if (t->IsWord("IIF"))
            return Iif();
        if (!keyword || t->IsWord("LEFT") || t->IsWord("RIGHT"))
            return Call();
    }
    if (!keyword)
        return Reference();
    return Plain(); // NULL, or a keyword out of place: SQLite has its say
}

TExpr TSqlWriter::Literal()
{
    const TTokenView& t = *Peek();
    if (t.Kind == TTokenKind::String) {
        Take();
        TExpr e = Begin(t.Lead);
        EmitQuoted(t.Text, u'\'');
        Emit(Collation());
        e.To = Here();
        e.Collated = fOptions.Collate;
        return e;
    }
    if (t.Kind == TTokenKind::Word) { // TRUE, FALSE
        Take();
        TExpr e = Begin(t.Lead);
        // Jet's True is -1.
        Emit(t.IsWord("TRUE") ? QLatin1String("-1") : QLatin1String("0"));
        e.To = Here();
        e.Kind = TExprKind::Number;
        return e;
    }
    TExpr e = Plain();
    e.Kind = t.Kind == TTokenKind::Date ? TExprKind::Date : TExprKind::Number;
    return e;
}

TExpr TSqlWriter::Exists()
{
    const TTokenView& exists = Take();
    TExpr e = Begin(exists.Lead);
    Emit(exists.Text);
    Group();
    e.To = Here();
    e.Kind = TExprKind::Number;
    return e;
}

TExpr TSqlWriter::Plain()
{
    const TTokenView& t = Take();
    TExpr e;
    e.From = Here();
    EmitToken(t);
    // From is before the token's leading blanks, At after them, so operators and calls can be put
    // before the value itself.
    e.At = std::min(e.From + t.Lead.size(), Here());
    e.To = Here();
    return e;
}

// Brackets around one expression of several tokens are left out, unless they are a list's
// (fKeptGroup): the writer brackets each operand that needs it, and SQLite's parser, whose stack
// holds few levels, is spared the rest.
TExpr TSqlWriter::Group()
{
    // Tested before Take moves fPos past the bracket.
    const bool kept = fPos == fKeptGroup;
    const TTokenView& open = Take();
    TExpr r = Begin(open.Lead);
    Emit(QChar(u'('));
    if (PeekWord("SELECT")) {
        Select(NoAlias(), false);
    } else if (Peek() && StartsExpression(fPos)) {
        const qsizetype first = fPos;
        TExpr e = Expression();
        // Only a multi-token expression that fills the brackets loses them: the written bracket
        // becomes a blank, and the expression keeps its own Level so the enclosing operator
        // brackets it if needed. A single token such as (5) keeps its brackets.
        if (PeekSymbol(")") && !kept && fPos > first + 1) {
            fOut[size_t(r.At)] = u' '; // a blank keeps apart what the brackets did
            const TTokenView& close = Take();
            Emit(close.Lead);
            Emit(QChar(u' '));
            e.From = r.From;
            return e;
        }
        if (PeekSymbol(")")) { // one expression in brackets keeps what it is
            r.Kind = e.Kind;
            r.Column = e.Column;
            r.Collated = e.Collated;
        } else {
            Sequence();
        }
    } else {
        Sequence();
    }
    Expect(")");
    r.To = Here();
    return r;
}

namespace {

    // What a column holds, as its declared type tells.
    TExprKind ColumnKind(const TColumnMeta& column)
    {
        // Collation is tested first: a column with the engine's collation is Text whatever its
        // type. Other types are matched exactly, and anything unlisted is Any.
        if (column.Collation == QLatin1String(JetFunctions::CollationName()))
            return TExprKind::Text;
        if (column.Type == QLatin1String("DATETIME"))
            return TExprKind::Date;
        for (const char* number :
            { "INTEGER", "SMALLINT", "TINYINT", "BIT", "CURRENCY", "DOUBLE", "REAL", "NUMERIC" })
            if (column.Type == QLatin1String(number))
                return TExprKind::Number;
        return TExprKind::Any;
    }

} // namespace

TExpr TSqlWriter::Reference()
{
    const qsizetype at = fPos;
    const TTokenView& first = Take();
    TExpr r = Begin(first.Lead);
    if (first.Kind == TTokenKind::Name)
        EmitQuoted(first.Text, u'"');
    else
        EmitName(fPos - 1);
    QStringView qualifier, name = first.Text;
    // Each dotted part shifts the name into the qualifier, so a.b.c ends with qualifier b and name
    // c; t.* is no column.
    while (PeekSymbol(".") && Peek(1) && (Peek(1)->IsName() || Peek(1)->Is("*"))) {
        Take();
        const TTokenView& part = Take();
        qualifier = name;
        name = part.Text;
        Emit(QChar(u'.'));
        if (part.Is("*"))
            Emit(QChar(u'*'));
        else
            EmitQuoted(part.Text, u'"');
    }
    r.To = Here();
    r.Column = !(name.size() == 1 && name[0] == u'*'); // any name but *
    if (r.Column) {
        if (const TColumnMeta* column = ColumnOf(qualifier, name))
            r.Kind = ColumnKind(*column);
    }
    if (fRefs)
        fRefs->append({ qualifier, name });
    if (fLoose && r.Column)
        fLoose->append({ { qualifier, name }, at, fPos });
    return r;
}

void TSqlWriter::FunctionResult(TExpr& e, TExprKind kind)
{
    e.Kind = kind;
    // Only a result of unknown kind gets the collation.
    if (kind == TExprKind::Any && fOptions.Collate) { // a text it gives compares case-blind
        Emit(Collation());
        e.Collated = true;
    }
    e.To = Here();
}

namespace {

TExprKind KindOf(JetFunctions::TResultKind kind)
{
    switch (kind) {
    case JetFunctions::TResultKind::Number: return TExprKind::Number;
    case JetFunctions::TResultKind::Date: return TExprKind::Date;
    default: return TExprKind::Any;
    }
}

} // namespace

TExpr TSqlWriter::Call()
{
    const TTokenView& name = Take();
    const JetFunctions::TCall& call = JetFunctions::CallOf(name.Text);
    if (fAggregate && call.Aggregate)
        *fAggregate = true;
    QList<TLooseRef>* const loose = fLoose;
    // fLoose is suspended while an aggregate's arguments are written, and restored after its
    // closing bracket.
    if (call.Aggregate) // what it reads is no loose column
        fLoose = nullptr;
    TExpr r = Begin(name.Lead);
    Emit(call.SqlName.isEmpty() ? name.Text : QStringView(call.SqlName));
    EmitToken(Take());
    // A conversion whose only argument is a date gets it through SERIAL first; further arguments
    // are left to Sequence.
    if (call.Conversion && Peek() && !PeekSymbol(")") && StartsExpression(fPos)) {
        TExpr value = Expression();
        if (value.Kind == TExprKind::Date && PeekSymbol(")"))
            Wrap(value, "SERIAL");
    }
    Sequence();
    Expect(")");
    fLoose = loose;
    FunctionResult(r, KindOf(call.Result));
    return r;
}

// IIF(c1, a1, IIF(c2, a2, b)) as CASE WHEN c1 THEN a1 WHEN c2 THEN a2 ELSE b END: a chain of IIFs
// in their false parts is one CASE, which costs SQLite's parser and the writer no depth per IIF.
TExpr TSqlWriter::Iif()
{
    TExpr r = Begin(Take().Lead);
    Emit(QLatin1String("CASE"));
    TExprKind kind = TExprKind::Any;
    bool first = true;
    const auto refuse = [] {
        throw EDatabaseError(TDbErrorKind::Other, DbMessages::WrongArgumentCount(QStringLiteral("IIF")));
    };
    const auto part = [&](bool last) {
        if (!Peek() || PeekSymbol(")") || PeekSymbol(","))
            refuse();
        const TExpr e = Argument();
        if (!PeekSymbol(last ? ")" : ","))
            refuse();
        return e;
    };
    const auto branch = [&](const TExpr& e) {
        // The result kind is one shared by every branch, else Any.
        kind = first || kind == e.Kind ? e.Kind : TExprKind::Any;
        first = false;
    };
    int levels = 0;
    for (;;) {
        // The position of this bracket's match, noted before parsing.
        const int close = fNotes[size_t(fPos)].Close;
        Take(); // (
        ++levels;
        Emit(QLatin1String(" WHEN "));
        part(false);
        Take();
        Emit(QLatin1String(" THEN "));
        branch(part(false));
        Take();
        // Flattened only when the nested IIF is the whole false part: its bracket closes just
        // before ours, as in IIF(a, 1, IIF(b, 2, 3)). IIF(b, 2, 3) + 1 stays an ordinary argument.
        if (PeekWord("IIF") && PeekSymbol("(", 1) && close > 0 && fNotes[size_t(fPos + 1)].Close + 1 == close) {
            Take();
            continue;
        }
        Emit(QLatin1String(" ELSE "));
        branch(part(true));
        break;
    }
    // One closing bracket is required for each IIF taken into the CASE.
    for (; levels > 0; --levels) {
        if (!PeekSymbol(")"))
            refuse();
        Take();
    }
    Emit(QLatin1String(" END"));
    FunctionResult(r, kind);
    return r;
}

TExpr TSqlWriter::CaseExpression()
{
    const TTokenView& c = Take();
    TExpr r = Begin(c.Lead);
    Emit(c.Text);
    // With no WHEN straight after CASE, an operand comes first (CASE x WHEN ...).
    if (!PeekWord("WHEN"))
        Expression();
    while (PeekWord("WHEN") || PeekWord("ELSE")) {
        const bool otherwise = PeekWord("ELSE");
        EmitToken(Take());
        Expression();
        if (otherwise)
            break;
        ExpectWord("THEN");
        Expression();
    }
    ExpectWord("END");
    FunctionResult(r, TExprKind::Any);
    return r;
}

// Beside a date, a value that is no date is read as one, as Jet compares them (by CDATE: a text
// that reads as no date is an error).
void TSqlWriter::Compared(TExpr& e, TExprKind other)
{
    if (other == TExprKind::Date && e.Kind != TExprKind::Date)
        Wrap(e, "CDATE");
    else
        Operand(e, CompareLevel, false);
}

TExpr TSqlWriter::Argument()
{
    // The leading blanks are dropped, so the argument follows the comma or bracket written before
    // it.
    TExpr e = Expression();
    Drop(e.From, e.At);
    e.At = e.From;
    e.To = Here();
    return e;
}

// CAST(x AS type) with the dialect's types: as Jet's conversion function of that type.
TExpr TSqlWriter::Cast()
{
    TExpr r = Begin(Take().Lead);
    Skip("(");
    TExpr value = Argument();
    SkipWord("AS");
    if (!Peek() || !Peek()->IsName())
        Fail(QStringLiteral("CAST"));
    const QString typeName = Take().Text.toString();
    int size = -1;
    if (PeekSymbol("(")) {
        Take();
        // Only the first number inside the type's brackets counts as its size, e.g. 20 in
        // VARCHAR(20).
        while (Peek() && !PeekSymbol(")")) {
            const TTokenView& argument = Take();
            if (size < 0 && argument.Kind == TTokenKind::Number)
                size = argument.Text.toInt();
        }
        Skip(")");
    }
    Skip(")");
    TJetType type;
    if (!ResolveJetType(typeName, size, type))
        Fail(typeName);
    static const QHash<QString, const char*> numbers = {
        {"CURRENCY", "CCUR"}, {"DOUBLE", "CDBL"}, {"NUMERIC", "CDBL"}, {"REAL", "CSNG"},
        {"SMALLINT", "CINT"}, {"TINYINT", "CBYTE"},
    };
    // BLOB keeps SQLite's own CAST.
    if (type.SqlType == QLatin1String("BLOB")) {
        Open(value.At, QStringLiteral("CAST("));
        Emit(QLatin1String(" AS BLOB)"));
        r.To = Here();
        return r;
    }
    // Text types map to CSTR, DATETIME to CDATE, BIT to CBOOL, the table's numeric types to their
    // function, and anything else to CLNG.
    const char* function = type.Text                ? "CSTR"
        : type.SqlType == QLatin1String("DATETIME") ? "CDATE"
        : type.SqlType == QLatin1String("BIT")      ? "CBOOL"
                                                    : numbers.value(type.SqlType, "CLNG");
    // A date made into a number goes through SERIAL first.
    if (value.Kind == TExprKind::Date && !type.Text && type.SqlType != QLatin1String("DATETIME"))
        Wrap(value, "SERIAL");
    Wrap(value, function);
    if (type.Text) {
        FunctionResult(r, TExprKind::Any);
        return r;
    }
    r.To = Here();
    r.Kind = type.SqlType == QLatin1String("DATETIME") ? TExprKind::Date : TExprKind::Number;
    return r;
}

TExpr TSqlWriter::Extract()
{
    TExpr r = Begin(Take().Lead);
    Skip("(");
    static const QSet<QString> fields = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    const TTokenView* field = Peek();
    if (!field || !fields.contains(field->Text.toString().toUpper()))
        Fail(field ? field->Text : QStringView(u"EXTRACT"));
    const QString function = Take().Text.toString().toUpper();
    SkipWord("FROM");
    // The field name is the Jet function written: EXTRACT(YEAR FROM d) becomes that YEAR function
    // of (d).
    Emit(JetFunctions::WrittenSqlName(function.toLatin1().constData()) + u'(');
    Argument();
    Skip(")");
    Emit(QChar(u')'));
    r.To = Here();
    r.Kind = TExprKind::Number;
    return r;
}

// SUBSTRING(x FROM start [FOR length]), or with commas: Jet's MID.
TExpr TSqlWriter::Substring()
{
    TExpr r = Begin(Take().Lead);
    Skip("(");
    Emit(JetFunctions::WrittenSqlName("MID") + u'(');
    Argument();
    // Counts arguments; MID takes two or three, so any other count fails.
    int count = 1;
    const auto next = [&] {
        Take();
        Emit(QLatin1String(", "));
        Argument();
        ++count;
    };
    if (PeekWord("FROM")) {
        next();
        if (PeekWord("FOR"))
            next();
    } else {
        while (PeekSymbol(","))
            next();
    }
    Skip(")");
    if (count < 2 || count > 3)
        Fail(QStringLiteral("SUBSTRING"));
    Emit(QChar(u')'));
    FunctionResult(r, TExprKind::Any);
    return r;
}

// TRIM([LEADING|TRAILING|BOTH] [c] FROM x), or Jet's TRIM(x).
TExpr TSqlWriter::Trim()
{
    TExpr r = Begin(Take().Lead);
    Skip("(");
    QString function = QStringLiteral("trim"), characters;
    const bool side = PeekWord("LEADING") || PeekWord("TRAILING") || PeekWord("BOTH");
    if (side) {
        const TTokenView& which = Take();
        function = which.IsWord("LEADING") ? QStringLiteral("ltrim")
            : which.IsWord("TRAILING")     ? QStringLiteral("rtrim")
                                           : function;
    }
    Emit(function + u'(');
    if (side) {
        // The characters are cut from the output and written after the value, so TRIM(LEADING 'x'
        // FROM s) becomes ltrim(s, 'x').
        if (!PeekWord("FROM"))
            characters = Cut(Argument().At);
        SkipWord("FROM");
        Argument();
    } else {
        const TExpr value = Argument();
        // TRIM(c FROM x) with no side: what was read first was the characters, not the value.
        if (PeekWord("FROM")) {
            Take();
            characters = Cut(value.At);
            Argument();
        } else if (PeekSymbol(",")) {
            Take();
            Emit(QLatin1String(", "));
            Argument();
        }
    }
    Skip(")");
    if (!characters.isEmpty())
        Emit(QLatin1String(", ") + characters);
    Emit(QChar(u')'));
    FunctionResult(r, TExprKind::Any);
    return r;
}

} // namespace zdb
