#pragma once

// Private to the engine: writes the SQLite text of Jet tokens. Expressions are parsed with
// Jet's precedence and written with SQLite's operators, or with the engine's functions where
// Jet's arithmetic differs; text compares through the case-blind collation wherever it is
// not a column's own; SELECT gets TOP, PERCENT and DISTINCTROW as Jet reads them.
//
// The text is written once, left to right, into one buffer: what an operand learns later (a
// bracket, a function around it) is an edit kept aside and applied when the text is read, so
// that writing takes time in proportion to the statement and the recursion keeps small frames.

#include "JetTranslator.h"

#include <QVarLengthArray>
#include <string>
#include <vector>

namespace zdb {

// What an expression gives, as far as its text tells.
enum class TExprKind : quint8 { Any, Number, Date, Text };

// An expression already written: where it lies in the writer's buffer.
struct TExpr {
    int From = 0; // where its lead (the blanks before it) begins
    int At = 0; // where its SQL begins
    int To = 0; // where it ends
    TExprKind Kind = TExprKind::Any;
    qint8 Level = 0; // the precedence of its operator; 0 for an operand that needs no brackets
    bool Column = false;   // a column reference: named and collated after its column
    bool Collated = false; // holds an explicit collation
};

// FROM, WHERE, GROUP, HAVING, ORDER, UNION: a word that ends a clause of a select.
bool IsClauseWord(const TTokenView& t);

class TSqlWriter {
public:
    struct TOptions {
        bool Collate = true;     // false for DDL values, stored as written
        QStringView Source; // the statement's text: names the result columns of expressions
        TColumnLookup Columns;   // the types of column references; DISTINCTROW over a join
        QList<TLikeRange>* LikeRanges = nullptr; // where a text column's LIKE of a parameter gets its range
    };

    TSqlWriter(const QList<TTokenView>& tokens, QStringList& params, TOptions options);
    QString Statement();

    // How SQLite is to read a word: as a keyword it stays (SELECT, JOIN...), as a name, or as a
    // name it would take for a keyword of its own (LIMIT, REPLACE...), which is quoted.
    enum class TWordKind : quint8 { Name, Keyword, SqliteKeyword };

private:
    struct TColumnRef {
        QStringView Qualifier; // empty when unqualified
        QStringView Name; // "*" for every column
    };
    struct TSource {
        QStringView Table; // empty for a sub-query
        QStringView Alias;
    };
    struct TItem {
        qsizetype At = 0, To = 0; // the expression, without its alias
        qsizetype First = 0, Last = 0; // its tokens [First, Last)
        QStringView Alias; // as written; empty when none
        bool Star = false;
    };
    // A column reference outside every aggregate, by its tokens [First, Last).
    struct TLooseRef {
        TColumnRef Ref;
        qsizetype First = 0, Last = 0;
    };
    struct TOrderKey {
        TExpr Key;
        bool Descending = false;
        QStringView Name; // a bare name, which may name a result column
        int Number = 0;          // a result column by its number
        QList<TColumnRef> Refs;  // the columns it reads
    };
    struct TCore; // one SELECT without ORDER BY (JetSelect.cpp)
    // Text put in at a place of the buffer when it is read, and characters left out there.
    struct TEdit {
        qsizetype At;
        qsizetype Cut; // characters from At left out
        QString Text; // put in at At
        bool Closing; // after what ends at At (in the order made); else before what begins there
                      // (the last made first)
        int Order;
    };

    // ---- the buffer (JetSqlWriter.cpp)
    qsizetype Here() const { return qsizetype(fOut.size()); }
    void Emit(QStringView text) { fOut.append(text.utf16(), size_t(text.size())); }
    void Emit(QLatin1String text);
    void Emit(QChar c) { fOut += c.unicode(); }
    void EmitQuoted(QStringView text, char16_t quote) { AppendQuoted(fOut, text, quote); }
    [[gnu::noinline]] void EmitToken(const TTokenView& t); // one token as SQLite reads it
    TExpr Begin(QStringView lead); // an expression whose SQL comes next
    void Open(qsizetype at, const QString& text); // before what begins at `at`
    void Close(TExpr& e, const QString& text); // after e
    void Drop(qsizetype from, qsizetype to); // leaves the text out
    [[gnu::noinline]] void Bracket(TExpr& e);
    [[gnu::noinline]] void Wrap(TExpr& e, const char* jetFunction); // the engine's function of it
    [[gnu::noinline]] void OpenCall(qsizetype at, const char* function); // function( before what begins there
    [[gnu::noinline]] void InsertComma(qsizetype at);
    QString Render(qsizetype from, qsizetype to) const; // the text between, edits applied
    QString Cut(qsizetype from); // the text from there on, taken out

    // ---- tokens (JetSqlWriter.cpp)
    const TTokenView* Peek(qsizetype ahead = 0) const
    {
        return fPos + ahead < fTokens.size() ? &fTokens[fPos + ahead] : nullptr;
    }
    bool PeekWord(std::string_view word, qsizetype ahead = 0) const
    {
        const TTokenView* t = Peek(ahead);
        return t && t->IsWord(word);
    }
    bool PeekSymbol(std::string_view symbol, qsizetype ahead = 0) const
    {
        const TTokenView* t = Peek(ahead);
        return t && t->Is(symbol);
    }
    const TTokenView& Take() { return fTokens[fPos++]; }
    void Expect(std::string_view symbol); // writes the symbol with its lead; a syntax error without it
    void Skip(std::string_view symbol); // the same, written nowhere
    void ExpectWord(std::string_view word);
    void SkipWord(std::string_view word);
    [[noreturn]] void Fail(QStringView detail) const;
    [[noreturn, gnu::noinline]] void FailAtEnd() const; // the statement ends where an operand is due
    QStringView Source(qsizetype from, qsizetype to) const; // the text of tokens [from, to)

    // ---- statements (JetSqlWriter.cpp)
    void Sequence(bool clause = false); // up to the end, ')' or, in a clause, the next clause's word
    void Into(); // INTO table [(columns)]
    bool StartsExpression(qsizetype at) const;
    // the word there stays a keyword in the SQLite text
    bool KeywordAt(qsizetype at) const { return fNotes[size_t(at)].Word == TWordKind::Keyword; }
    void EmitName(qsizetype at); // the word there as a name: quoted where SQLite alone takes it for a keyword
    QList<TSource> Target() const; // the table of UPDATE t, DELETE FROM t
    // The column a reference names, in the sources of the selects around, innermost first.
    const TColumnMeta* ColumnOf(QStringView qualifier, QStringView name) const;
    QLatin1String Collation() const; // " COLLATE JET" when text is compared case-blind, else empty

    // ---- SELECT (JetSelect.cpp)
    // `named`: its result columns show (a statement's, a FROM's sub-query), so an expression
    // without an alias is named after its Jet text.
    void Select(const QString& firstAlias, bool named);
    void Core(TCore& core, const QString& firstAlias, bool named);
    [[gnu::noinline]] void CoreHead(TCore& core);
    [[gnu::noinline]] void EarlySources(TCore& core);
    void SelectItem(TCore& core, const QString& forcedAlias, bool named);
    [[gnu::noinline]] void ItemAlias(
        TCore& core, const TExpr& e, qsizetype start, const QString& forcedAlias, bool named);
    static const QString& NoAlias();
    [[gnu::noinline]] void NoItem(TCore& core);
    void From(TCore& core);
    void TableReference(TCore& core);
    [[gnu::noinline]] void DistinctRowGroups(const TCore& core);
    [[gnu::noinline]] void StarRef(TCore& core);
    QList<TOrderKey> OrderBy(bool keep); // its keys when kept (TOP cuts the rows by them)
    [[gnu::noinline]] void Limit(
        const TCore& core, const QList<TOrderKey>& keys, qsizetype bodyFrom, qsizetype bodyTo, bool compound);
    bool KeysAreUnique(const TCore& core, const QList<TOrderKey>& keys) const;
    bool ResolveKeys(const TCore& core, const QList<TOrderKey>& keys, QStringList& resolved) const;
    [[gnu::noinline]] void GroupItems(TCore& core, qsizetype from, qsizetype to) const;
    // Beside an aggregate or a GROUP BY, each column reference is grouped or inside an aggregate.
    [[gnu::noinline]] void CheckGrouped(const TCore& core, const QList<TLooseRef>& refs) const;
    bool TokensAt(qsizetype at, qsizetype from, qsizetype to) const; // tokens [from, to) stand at `at` too

    // ---- expressions (JetExpression.cpp)
    TExpr Expression(int level = 0);
    TExpr Prefix();
    [[gnu::noinline]] TExpr Negation();
    TExpr Primary();
    [[gnu::noinline]] TExpr Literal();
    [[gnu::noinline]] TExpr Exists();
    void Infix(TExpr& left, int level);
    int OperatorLevel() const; // of the token at the cursor; 0 when it is none
    [[gnu::noinline]] void Concatenation(TExpr& left);
    void Comparison(TExpr& left);
    void WordComparison(TExpr& left, const TTokenView& op);
    void Compares(TExpr& e); // e is now the comparison that began with it
    void ComparedOperand(TExprKind other);
    [[gnu::noinline]] void DateList();
    [[gnu::noinline]] void LikeOperands(TExpr& left, bool negated);
    void Compared(TExpr& e, TExprKind other); // e as an operand compared with a value of that kind
    void Operand(TExpr& e, int level, bool left); // bracketed unless it binds on its own
    [[gnu::noinline]] void LikeRange(TExpr& like, const TExpr& column, qsizetype pattern, qsizetype escape);
    void Quantified(TExpr& left, QStringView op);
    [[gnu::noinline]] void QuantifiedTest(TExpr& left, QStringView op, bool all);
    static const QString& QuantifiedAlias();
    TExpr Plain(); // one token as EmitToken writes it
    TExpr Group();
    TExpr Reference();
    TExpr Call();
    TExpr CaseExpression();
    [[gnu::noinline]] TExpr Iif();
    TExpr Cast();
    TExpr Extract();
    TExpr Substring();
    TExpr Trim();
    void FunctionResult(TExpr& e, TExprKind kind);
    TExpr Argument(); // an expression without its lead

    const QList<TTokenView>& fTokens;
    qsizetype fPos = 0;
    QStringList& fParams;
    TOptions fOptions;
    std::u16string fOut;
    QVarLengthArray<TEdit, 8> fEdits; // room in place for those of most statements
    // What is known of each token before it is written: how a word reads, where a '(' closes.
    struct TTokenNote {
        int Close = -1; // the index of the ')'; -1 when none
        TWordKind Word = TWordKind::Name; // Name for what is no word
    };
    std::vector<TTokenNote> fNotes;
    int fParamCount = 0; // the statement's named parameters: its ranges' numbers follow them
    QList<const QList<TSource>*> fScopes; // the sources of the selects being written, outermost first
    QList<TColumnRef>* fRefs = nullptr; // where column references are noted, while one is
    bool* fAggregate = nullptr;         // set by an aggregate call, while one is
    QList<TLooseRef>* fLoose = nullptr; // where column references outside aggregates are noted, while they are
    qsizetype fKeptGroup = -1; // the '(' of a list (IN, VALUES...), whose brackets Group keeps
};

} // namespace zdb
