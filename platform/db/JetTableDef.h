#pragma once

#include "JetTypes.h"
#include "SqlTokenizer.h"

#include <QList>
#include <QStringList>

namespace zdb {

struct TColumnDef {
    QString Name;
    QString JetType; // as written: "VARCHAR(50)", "COUNTER", "Currency"...
    TJetType Type;
    bool NotNull = false;
    QString Default; // SQLite expression text, or empty
};

struct TForeignKeyDef {
    QString Name; // empty when unnamed
    QStringList Columns;
    QString RefTable;
    QStringList RefColumns;
    QString OnDelete; // "CASCADE", "SET NULL"... or empty
    QString OnUpdate;
};

struct TUniqueDef {
    QString Name;
    QStringList Columns;
};

// A table as the engine declares it to SQLite.
struct TTableDef {
    QString Name;
    QList<TColumnDef> Columns;
    QStringList PrimaryKey;
    QString PrimaryKeyName;
    QList<TForeignKeyDef> ForeignKeys;
    QList<TUniqueDef> Uniques; // from CREATE TABLE: made unique indexes

    qsizetype IndexOf(const QString& column) const;
    QString CreateSql(const QString& schema, const QString& tableName) const; // SQLite text
    static QString ColumnSql(const TColumnDef& column, bool inlineKey, const QString& keyName);
    void Validate(const QString& statement); // counter columns and keys; adds NOT NULL to key columns
};

// Reads Jet DDL (and the stored SQLite text that this engine writes) token by token.
class TDdlParser {
public:
    TDdlParser(const QList<TToken>& tokens, const QString& statement, bool stored = false);

    const TToken* Peek(qsizetype ahead = 0) const;
    bool AtEnd() const { return fPos >= fTokens.size(); }
    bool AcceptWord(const char* word);
    void ExpectWord(const char* word);
    bool AcceptSymbol(const char* symbol);
    void ExpectSymbol(const char* symbol);
    QString Name();
    QStringList NameList(); // ( a [ASC|DESC], b ... )
    void ExpectEnd();
    [[noreturn]] void Fail() const;

    TTableDef CreateTable(); // after CREATE TABLE
    TColumnDef Column(TTableDef& table);
    bool TableConstraint(TTableDef& table); // false when none is here
    TForeignKeyDef References(); // after REFERENCES
    QList<TToken> Rest(); // the tokens left

private:
    QString Action();
    void SkipParenthesized();

    const QList<TToken>& fTokens;
    QString fStatement;
    bool fStored;
    qsizetype fPos = 0;
};

} // namespace zdb
