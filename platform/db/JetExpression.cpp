// Expressions: Jet's operators by Jet's precedence, written for SQLite.
#include "JetFunctions.h"
#include "JetOperators.h"
#include "JetSqlWriter.h"
#include "JetTypes.h"
#include "JetValues.h"

#include <QSet>

namespace zdb {

namespace {

// Jet's precedence, loosest first.
enum TLevel : int {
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
    return level == OrLevel || level == AndLevel || level == ConcatLevel || level == AddLevel || level == MultiplyLevel;
}

// An operand of an operator at `level`, bracketed unless it binds on its own.
QString Operand(const TExpr& e, int level, bool left)
{
    if (e.Level == 0 || (left && e.Level == level && Chains(level)))
        return e.Sql;
    return u'(' + e.Sql + u')';
}

QString OperatorCall(const char* function, const TExpr& a, const TExpr& b)
{
    return QLatin1String(function) + u'(' + a.Sql + u',' + b.Text() + u')';
}

} // namespace

TExpr TSqlWriter::Expression(int level)
{
    TExpr left = Prefix();
    for (int op = OperatorLevel(); op && op >= level; op = OperatorLevel())
        left = Infix(left, op);
    return left;
}

int TSqlWriter::OperatorLevel() const
{
    const TToken* t = Peek();
    if (!t)
        return 0;
    if (t->Kind == TTokenKind::Word) {
        const QString upper = t->Text.toUpper();
        if (upper == QLatin1String("OR"))
            return OrLevel;
        if (upper == QLatin1String("AND"))
            return AndLevel;
        if (upper == QLatin1String("MOD"))
            return ModLevel;
        static const QSet<QString> comparisons = {"LIKE", "IS", "IN", "BETWEEN"};
        if (comparisons.contains(upper))
            return CompareLevel;
        if (upper == QLatin1String("NOT") && Peek(1) && Peek(1)->Kind == TTokenKind::Word
            && comparisons.contains(Peek(1)->Text.toUpper()) && !Peek(1)->IsWord("IS"))
            return CompareLevel;
        return 0;
    }
    if (t->Kind != TTokenKind::Symbol)
        return 0;
    static const QHash<QString, int> symbols = {
        {"=", CompareLevel},  {"<>", CompareLevel}, {"<", CompareLevel},    {">", CompareLevel},
        {"<=", CompareLevel}, {">=", CompareLevel}, {"!=", CompareLevel},   {"==", CompareLevel},
        {"&", ConcatLevel},   {"||", ConcatLevel},  {"+", AddLevel},        {"-", AddLevel},
        {"\\", IntDivideLevel}, {"*", MultiplyLevel}, {"/", MultiplyLevel}, {"^", PowerLevel},
    };
    return symbols.value(t->Text);
}

TExpr TSqlWriter::Prefix()
{
    if (PeekWord("NOT")) {
        const TToken& op = Take();
        const TExpr e = Expression(NotLevel);
        return {op.Lead, op.Text + e.Lead + Operand(e, NotLevel, false), TExprKind::Number, NotLevel};
    }
    if (PeekSymbol("-") || PeekSymbol("+")) {
        const TToken& op = Take();
        const TExpr e = Expression(NegateLevel);
        const bool literal = e.Level == 0 && e.Kind == TExprKind::Number;
        return {op.Lead, op.Text + e.Lead + Operand(e, NegateLevel, false),
                e.Kind == TExprKind::Number ? TExprKind::Number : TExprKind::Any, literal ? 0 : int(NegateLevel)};
    }
    return Primary();
}

TExpr TSqlWriter::Infix(const TExpr& left, int level)
{
    if (level == CompareLevel)
        return Comparison(left);
    if (PeekSymbol("&"))
        return Concatenation(left);
    const TToken& op = Take();
    // Jet's operators bind their right operand more tightly; powers chain from the left.
    const TExpr right = Expression(level + 1);
    TExpr r{left.Lead, Operand(left, level, true) + op.Lead + op.Text + right.Lead + Operand(right, level, false),
            TExprKind::Number, level};
    switch (level) {
    case OrLevel:
    case AndLevel: return r;
    case MultiplyLevel:
        if (op.Is("/")) { // Jet divides as reals, and by zero not at all
            r.Sql = OperatorCall(JetOperators::Divide(), left, right);
            r.Level = 0;
        }
        return r;
    case ConcatLevel:
        r.Kind = TExprKind::Any;
        r.Collated = left.Collated || right.Collated;
        if (!r.Collated && fOptions.Collate) {
            r.Sql = u'(' + r.Sql + u')' + Collation();
            r.Collated = true;
            r.Level = 0;
        }
        return r;
    case AddLevel: {
        if (left.Kind == TExprKind::Number && right.Kind == TExprKind::Number)
            return r;
        // A date plus or minus days is a date, a date minus a date is days: told apart by the
        // values when the text cannot tell, since a column may hold dates.
        const bool minus = op.Is("-");
        const bool dateLeft = left.Kind == TExprKind::Date, dateRight = right.Kind == TExprKind::Date;
        r.Kind = TExprKind::Any;
        if (minus && dateLeft && dateRight)
            r.Kind = TExprKind::Number;
        else if ((dateLeft && right.Kind == TExprKind::Number) || (!minus && dateRight && left.Kind == TExprKind::Number))
            r.Kind = TExprKind::Date;
        r.Sql = OperatorCall(minus ? JetOperators::Subtract() : JetOperators::Add(), left, right);
        r.Level = 0;
        return r;
    }
    case ModLevel:
    case IntDivideLevel:
    case PowerLevel:
        r.Sql = OperatorCall(level == PowerLevel      ? JetOperators::Power()
                             : level == ModLevel      ? JetOperators::Modulo()
                                                      : JetOperators::IntDivide(),
                             left, right);
        r.Level = 0;
        return r;
    default: Fail(op.Text);
    }
}

// a & b & c: a Null joins as an empty text, and only Nulls give Null. Each operand is written
// once: a Null becomes a mark that no text holds (a Unicode noncharacter), marks alone give
// Null, and the other marks are taken out.
TExpr TSqlWriter::Concatenation(const TExpr& left)
{
    const QChar mark(0xFFFF);
    const QString markText = QuoteString(mark);
    const auto joined = [&](const QString& operand) { return QLatin1String("ifnull(") + operand + u',' + markText + u')'; };
    QString sql = joined(left.Sql);
    qsizetype count = 1;
    while (PeekSymbol("&")) {
        Take();
        sql += QLatin1String(" || ") + joined(Expression(ConcatLevel + 1).Text());
        ++count;
    }
    sql = QLatin1String("replace(nullif(") + sql + u',' + QuoteString(QString(count, mark)) + QLatin1String("),")
        + markText + QLatin1String(",'')") + Collation();
    TExpr r{left.Lead, sql};
    r.Collated = fOptions.Collate;
    return r;
}

TExpr TSqlWriter::Comparison(const TExpr& left)
{
    TExpr r{left.Lead, QString(), TExprKind::Number, CompareLevel};
    const TToken& op = Take();
    const auto operand = [&](bool asDate) {
        const TExpr e = Expression(ConcatLevel);
        return e.Lead + (asDate ? Compared(e, left) : Operand(e, CompareLevel, false));
    };
    if (op.Kind == TTokenKind::Symbol) {
        const TToken* next = Peek();
        if (next && (next->IsWord("ANY") || next->IsWord("SOME") || next->IsWord("ALL")) && PeekSymbol("(", 1))
            return Quantified(left, op.Text);
        const TExpr right = Expression(ConcatLevel);
        r.Sql = Compared(left, right) + op.Lead + op.Text + right.Lead + Compared(right, left);
        return r;
    }
    r.Sql = Operand(left, CompareLevel, false) + op.Lead + op.Text;
    const TToken& word = op.IsWord("NOT") ? Take() : op;
    if (&word != &op)
        r.Sql += word.Lead + word.Text;
    if (word.IsWord("IS")) {
        if (PeekWord("NOT"))
            r.Sql += Token(Take());
        r.Sql += operand(false);
    } else if (word.IsWord("LIKE")) {
        r.Sql += operand(false);
        if (PeekWord("ESCAPE")) {
            r.Sql += Token(Take());
            r.Sql += operand(false);
        }
    } else if (word.IsWord("BETWEEN")) {
        r.Sql += operand(true);
        r.Sql += ExpectWord("AND");
        r.Sql += operand(true);
    } else if (left.Kind == TExprKind::Date && PeekSymbol("(") && !PeekWord("SELECT", 1)) { // IN (a, b...)
        r.Sql += Token(Take());
        for (;;) {
            const TExpr item = Expression();
            r.Sql += item.Lead + Compared(item, left);
            if (!PeekSymbol(","))
                break;
            r.Sql += Token(Take());
        }
        r.Sql += Expect(")");
    } else { // IN: a list or a sub-query
        r.Sql += Expression(ConcatLevel).Text();
    }
    return r;
}

// x op ANY (sub-query), op SOME, op ALL: true, false or unknown as SQL counts them.
TExpr TSqlWriter::Quantified(const TExpr& left, const QString& op)
{
    const bool all = Take().IsWord("ALL");
    Expect("(");
    if (!PeekWord("SELECT"))
        Fail(all ? QStringLiteral("ALL") : QStringLiteral("ANY"));
    const QString value = QuoteName(QStringLiteral("zdb$value"));
    const QString rows = QLatin1String(" FROM (") + Select(QStringLiteral("zdb$value")) + QLatin1String(") WHERE ");
    Expect(")");
    const QString test = u'(' + left.Sql + QLatin1String(") ") + op + u' ' + value;
    const QString unknown = QLatin1String("EXISTS (SELECT 1") + rows + u'(' + test + QLatin1String(") IS NULL)");
    const QString sql = all ? QLatin1String("CASE WHEN EXISTS (SELECT 1") + rows + QLatin1String("NOT (") + test
                                  + QLatin1String(")) THEN 0 WHEN ") + unknown + QLatin1String(" THEN NULL ELSE 1 END")
                            : QLatin1String("CASE WHEN EXISTS (SELECT 1") + rows + test + QLatin1String(") THEN 1 WHEN ")
                                  + unknown + QLatin1String(" THEN NULL ELSE 0 END");
    return {left.Lead, sql, TExprKind::Number};
}

TExpr TSqlWriter::Primary()
{
    const TToken* t = Peek();
    if (!t)
        Fail(fPos > 0 ? fTokens[fPos - 1].Text : QString());
    switch (t->Kind) {
    case TTokenKind::Number: return {t->Lead, Take().Text, TExprKind::Number};
    case TTokenKind::String: {
        const TToken& s = Take();
        TExpr e{s.Lead, QuoteString(s.Text) + Collation()};
        e.Collated = fOptions.Collate;
        return e;
    }
    case TTokenKind::Date: {
        TExpr e = Plain();
        e.Kind = TExprKind::Date;
        return e;
    }
    case TTokenKind::Name: return Reference();
    case TTokenKind::Word: break;
    default:
        if (t->Is("("))
            return Group();
        return Plain();
    }
    const QString upper = t->Text.toUpper();
    if (upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE"))
        return {Take().Lead, upper == QLatin1String("TRUE") ? QStringLiteral("-1") : QStringLiteral("0"), TExprKind::Number};
    if (upper == QLatin1String("EXISTS") && PeekSymbol("(", 1)) {
        const TToken& exists = Take();
        return {exists.Lead, exists.Text + Group().Text(), TExprKind::Number};
    }
    if (upper == QLatin1String("CASE"))
        return CaseExpression();
    if (PeekSymbol("(", 1)) {
        if (upper == QLatin1String("CAST"))
            return Cast();
        if (upper == QLatin1String("EXTRACT"))
            return Extract();
        if (upper == QLatin1String("SUBSTRING"))
            return Substring();
        if (upper == QLatin1String("TRIM"))
            return Trim();
        if (!StaysKeyword(upper) || upper == QLatin1String("LEFT") || upper == QLatin1String("RIGHT"))
            return Call();
    }
    if (!StaysKeyword(upper))
        return Reference();
    return Plain(); // NULL, or a keyword out of place: SQLite has its say
}

TExpr TSqlWriter::Plain()
{
    const QString lead = Peek()->Lead;
    return {lead, Token(Take()).mid(lead.size())};
}

TExpr TSqlWriter::Group()
{
    TExpr r{Peek()->Lead, QString()};
    QString sql = Token(Take()).mid(r.Lead.size());
    if (PeekWord("SELECT")) {
        sql += Select();
    } else if (Peek() && StartsExpression(fPos)) {
        const TExpr e = Expression();
        sql += e.Text();
        if (PeekSymbol(")")) { // one expression in brackets keeps what it is
            r.Kind = e.Kind;
            r.Column = e.Column;
            r.Collated = e.Collated;
        } else {
            sql += Sequence();
        }
    } else {
        sql += Sequence();
    }
    r.Sql = sql + Expect(")");
    return r;
}

TExpr TSqlWriter::Reference()
{
    const TToken& first = Take();
    TExpr r{first.Lead, first.Kind == TTokenKind::Name ? QuoteName(first.Text) : SqliteName(first.Text)};
    QString qualifier, name = first.Text;
    while (PeekSymbol(".") && Peek(1) && (Peek(1)->IsName() || Peek(1)->Is("*"))) {
        Take();
        const TToken& part = Take();
        qualifier = name;
        name = part.Text;
        r.Sql += u'.' + (part.Is("*") ? QStringLiteral("*") : QuoteName(part.Text));
    }
    r.Column = name != QLatin1String("*");
    if (r.Column) {
        const std::optional<TColumnMeta> column = ColumnOf(qualifier, name);
        if (column && ValueKindOf(column->Type.toLatin1().constData()) == TValueKind::Date)
            r.Kind = TExprKind::Date;
    }
    if (fRefs)
        fRefs->append({qualifier, name});
    return r;
}

TExpr TSqlWriter::FunctionResult(const QString& lead, const QString& sql, TExprKind kind)
{
    TExpr e{lead, sql, kind};
    if (kind == TExprKind::Any && fOptions.Collate) { // a text it gives compares case-blind
        e.Sql += Collation();
        e.Collated = true;
    }
    return e;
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

QString JetCall(const char* jetName, const QString& arguments)
{
    return JetFunctions::WrittenSqlName(jetName) + u'(' + arguments + u')';
}

} // namespace

TExpr TSqlWriter::Call()
{
    const TToken& name = Take();
    const QString upper = name.Text.toUpper();
    if (fAggregate && JetFunctions::IsAggregate(upper))
        *fAggregate = true;
    const QString mapped = JetFunctions::SqlName(upper);
    QString sql = (mapped.isEmpty() ? name.Text : mapped) + Token(Take());
    sql += Sequence();
    sql += Expect(")");
    return FunctionResult(name.Lead, sql, KindOf(JetFunctions::ResultKindOf(upper)));
}

TExpr TSqlWriter::CaseExpression()
{
    const TToken& c = Take();
    QString sql = c.Text;
    if (!PeekWord("WHEN"))
        sql += Expression().Text();
    while (PeekWord("WHEN") || PeekWord("ELSE")) {
        const bool otherwise = PeekWord("ELSE");
        sql += Token(Take());
        sql += Expression().Text();
        if (otherwise)
            break;
        sql += ExpectWord("THEN");
        sql += Expression().Text();
    }
    return FunctionResult(c.Lead, sql + ExpectWord("END"), TExprKind::Any);
}

// Beside a date, a value that is no date is read as one, as Jet compares them (by CDATE: a text
// that reads as no date is an error).
QString TSqlWriter::Compared(const TExpr& e, const TExpr& other) const
{
    if (other.Kind == TExprKind::Date && e.Kind != TExprKind::Date)
        return JetCall("CDATE", e.Sql);
    return Operand(e, CompareLevel, false);
}

// CAST(x AS type) with the dialect's types: as Jet's conversion function of that type.
TExpr TSqlWriter::Cast()
{
    const QString lead = Take().Lead;
    Expect("(");
    const TExpr value = Expression();
    ExpectWord("AS");
    if (!Peek() || !Peek()->IsName())
        Fail(QStringLiteral("CAST"));
    const QString typeName = Take().Text;
    int size = -1;
    if (PeekSymbol("(")) {
        Take();
        while (Peek() && !PeekSymbol(")")) {
            const TToken& argument = Take();
            if (size < 0 && argument.Kind == TTokenKind::Number)
                size = argument.Text.toInt();
        }
        Expect(")");
    }
    Expect(")");
    TJetType type;
    if (!ResolveJetType(typeName, size, type))
        Fail(typeName);
    const QString x = value.Sql;
    if (type.Text)
        return FunctionResult(lead, JetCall("CSTR", x), TExprKind::Any);
    if (type.SqlType == QLatin1String("DATETIME"))
        return {lead, JetCall("CDATE", x), TExprKind::Date};
    if (type.SqlType == QLatin1String("BIT"))
        return {lead, JetCall("CBOOL", x), TExprKind::Number};
    if (type.SqlType == QLatin1String("BLOB"))
        return {lead, QLatin1String("CAST(") + x + QLatin1String(" AS BLOB)")};
    static const QHash<QString, const char*> numbers = {
        {"CURRENCY", "CCUR"}, {"DOUBLE", "CDBL"}, {"NUMERIC", "CDBL"}, {"REAL", "CSNG"},
        {"SMALLINT", "CINT"}, {"TINYINT", "CBYTE"},
    };
    return {lead, JetCall(numbers.value(type.SqlType, "CLNG"), x), TExprKind::Number};
}

TExpr TSqlWriter::Extract()
{
    const QString lead = Take().Lead;
    Expect("(");
    static const QSet<QString> fields = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    const TToken* field = Peek();
    if (!field || !fields.contains(field->Text.toUpper()))
        Fail(field ? field->Text : QStringLiteral("EXTRACT"));
    const QString function = Take().Text.toUpper();
    ExpectWord("FROM");
    const TExpr date = Expression();
    Expect(")");
    return {lead, JetCall(function.toLatin1().constData(), date.Sql), TExprKind::Number};
}

// SUBSTRING(x FROM start [FOR length]), or with commas: Jet's MID.
TExpr TSqlWriter::Substring()
{
    const QString lead = Take().Lead;
    Expect("(");
    QStringList arguments{Expression().Sql};
    if (PeekWord("FROM")) {
        Take();
        arguments << Expression().Sql;
        if (PeekWord("FOR")) {
            Take();
            arguments << Expression().Sql;
        }
    } else {
        while (PeekSymbol(",")) {
            Take();
            arguments << Expression().Sql;
        }
    }
    Expect(")");
    if (arguments.size() < 2 || arguments.size() > 3)
        Fail(QStringLiteral("SUBSTRING"));
    return FunctionResult(lead, JetCall("MID", arguments.join(QLatin1String(", "))), TExprKind::Any);
}

// TRIM([LEADING|TRAILING|BOTH] [c] FROM x), or Jet's TRIM(x).
TExpr TSqlWriter::Trim()
{
    const QString lead = Take().Lead;
    Expect("(");
    QString function = QStringLiteral("trim"), characters;
    TExpr value;
    const bool side = PeekWord("LEADING") || PeekWord("TRAILING") || PeekWord("BOTH");
    if (side) {
        const QString which = Take().Text.toUpper();
        function = which == QLatin1String("LEADING") ? QStringLiteral("ltrim")
                 : which == QLatin1String("TRAILING") ? QStringLiteral("rtrim")
                                                       : function;
        if (!PeekWord("FROM"))
            characters = Expression().Sql;
        ExpectWord("FROM");
        value = Expression();
    } else {
        value = Expression();
        if (PeekWord("FROM")) {
            Take();
            characters = value.Sql;
            value = Expression();
        } else if (PeekSymbol(",")) {
            Take();
            characters = Expression().Sql;
        }
    }
    Expect(")");
    const QString arguments = characters.isEmpty() ? value.Sql : value.Sql + QLatin1String(", ") + characters;
    return FunctionResult(lead, function + u'(' + arguments + u')', TExprKind::Any);
}

} // namespace zdb
