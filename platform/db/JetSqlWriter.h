#pragma once

// Private to the engine: writes the SQLite text of Jet tokens. Expressions are parsed with
// Jet's precedence and written with SQLite's operators, or with the engine's functions where
// Jet's arithmetic differs; text compares through the case-blind collation wherever it is
// not a column's own; SELECT gets TOP, PERCENT and DISTINCTROW as Jet reads them.

#include "JetTranslator.h"

namespace zdb {

// What an expression gives, as far as its text tells.
enum class TExprKind { Any, Number, Date };

struct TExpr {
    QString Lead; // blanks before it
    QString Sql;
    TExprKind Kind = TExprKind::Any;
    int Level = 0;         // the precedence of its operator; 0 for an operand that needs no brackets
    bool Column = false;   // a column reference: named and collated after its column
    bool Collated = false; // holds an explicit collation
    QString Text() const { return Lead + Sql; }
};

// True for a word that stays a keyword in the SQLite text (SELECT, JOIN, CAST...).
bool StaysKeyword(const QString& word);
// A name as SQLite reads it: a word that SQLite alone takes for a keyword is quoted.
QString SqliteName(const QString& word);

class TSqlWriter {
public:
    struct TOptions {
        bool Collate = true;     // false for DDL values, stored as written
        QString Source;          // the statement's text: names the result columns of expressions
        TColumnLookup Columns;   // the types of column references; DISTINCTROW over a join
    };

    TSqlWriter(const QList<TToken>& tokens, QStringList& params, TOptions options);
    QString Statement();

private:
    struct TColumnRef {
        QString Qualifier; // empty when unqualified
        QString Name;      // "*" for every column
    };
    struct TSource {
        QString Table; // empty for a sub-query
        QString Alias;
    };
    struct TItem {
        QString Sql;   // the expression, without its alias
        QString Alias; // as written; empty when none
        bool Star = false;
    };
    struct TOrderKey {
        TExpr Key;
        bool Descending = false;
        QString Name;            // a bare name, which may name a result column
        int Number = 0;          // a result column by its number
        QList<TColumnRef> Refs;  // the columns it reads
    };
    struct TCore; // one SELECT without ORDER BY (JetSelect.cpp)

    // ---- tokens (JetSqlWriter.cpp)
    const TToken* Peek(qsizetype ahead = 0) const;
    bool PeekWord(const char* word, qsizetype ahead = 0) const;
    bool PeekSymbol(const char* symbol, qsizetype ahead = 0) const;
    const TToken& Take();
    QString Expect(const char* symbol); // the symbol with its lead; a syntax error without it
    QString ExpectWord(const char* word);
    [[noreturn]] void Fail(const QString& detail) const;
    QString Source(qsizetype from, qsizetype to) const; // the text of tokens [from, to)

    // ---- statements (JetSqlWriter.cpp)
    QString Sequence(const QStringList& stops = {}); // up to the end, ')' or a stop word
    QString Token(const TToken& t);                  // one token written alone
    QString Into();                                  // INTO table [(columns)]
    bool StartsExpression(qsizetype at) const;
    QList<TSource> Target() const; // the table of UPDATE t, DELETE FROM t
    // The column a reference names, in the sources of the selects around, innermost first.
    std::optional<TColumnMeta> ColumnOf(const QString& qualifier, const QString& name) const;
    QString Collation() const; // " COLLATE JET" when text is compared case-blind, else empty

    // ---- SELECT (JetSelect.cpp)
    QString Select(const QString& firstAlias = QString());
    TCore Core(const QString& firstAlias);
    QString SelectItem(TCore& core, const QString& forcedAlias);
    QString From(TCore& core);
    QString TableReference(TCore& core);
    QString DistinctRowGroups(const TCore& core);
    QList<TOrderKey> OrderBy(QString& sql);
    QString Limit(const TCore& core, const QList<TOrderKey>& keys, const QString& body, bool compound);
    bool KeysAreUnique(const TCore& core, const QList<TOrderKey>& keys) const;
    bool ResolveKeys(const TCore& core, const QList<TOrderKey>& keys, QStringList& resolved) const;

    // ---- expressions (JetExpression.cpp)
    TExpr Expression(int level = 0);
    TExpr Prefix();
    TExpr Primary();
    TExpr Infix(const TExpr& left, int level);
    int OperatorLevel() const; // of the token at the cursor; 0 when it is none
    TExpr Concatenation(const TExpr& left);
    TExpr Comparison(const TExpr& left);
    QString Compared(const TExpr& e, const TExpr& other) const; // e as an operand compared with other
    TExpr Quantified(const TExpr& left, const QString& op);
    TExpr Plain(); // one token as Token writes it
    TExpr Group();
    TExpr Reference();
    TExpr Call();
    TExpr CaseExpression();
    TExpr Cast();
    TExpr Extract();
    TExpr Substring();
    TExpr Trim();
    TExpr FunctionResult(const QString& lead, const QString& sql, TExprKind kind);

    const QList<TToken>& fTokens;
    qsizetype fPos = 0;
    QStringList& fParams;
    TOptions fOptions;
    QList<const QList<TSource>*> fScopes; // the sources of the selects being written, outermost first
    QList<TColumnRef>* fRefs = nullptr; // where column references are noted, while one is
    bool* fAggregate = nullptr;         // set by an aggregate call, while one is
};

} // namespace zdb
