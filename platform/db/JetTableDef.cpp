/*
 * Models a Jet CREATE TABLE as a TTableDef and converts it both ways. TDdlParser walks a token
 * list with a single cursor, fPos. Its Accept methods advance only on a match, while its Expect
 * methods and Fail throw EDatabaseError carrying the statement. CreateTable drives Column and
 * TableConstraint, which fill the table's columns, key, unique and foreign-key lists. Validate
 * settles the counter column and the key, and CreateSql writes SQLite DDL. With stored set, the
 * parser also reads that SQLite text back: it accepts COLLATE and CHECK clauses and renders
 * DEFAULT tokens instead of translating them.
 */
#include "JetTableDef.h"

#include "Connection.h"
#include "DbMessages.h"
#include "JetFunctions.h"
#include "JetTranslator.h"

namespace zdb {

namespace {

// Stored text is SQLite's: "..." are names there.
QString RenderStored(const QList<TToken>& tokens)
{
    QString out;
    // Each token keeps its Lead text in front of it, so the source spacing survives. Names and
    // strings are re-quoted from their plain Text, and parameters get a leading colon.
    for (const TToken& t : tokens) {
        out += t.Lead;
        if (t.Kind == TTokenKind::Name)
            out += QuoteName(t.Text);
        else if (t.Kind == TTokenKind::String)
            out += QuoteString(t.Text);
        else if (t.Kind == TTokenKind::Param)
            out += u':' + t.Text;
        else
            out += t.Text;
    }
    // Trimming drops the first token's lead, which would otherwise start the default text.
    return out.trimmed();
}

QString QuoteList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << QuoteName(n);
    return quoted.join(QLatin1String(", "));
}

} // namespace

// ---- TTableDef ----------------------------------------------------------------------------

qsizetype TTableDef::IndexOf(const QString& column) const
{
    // Matching ignores case. A result of -1 means the table has no such column, and callers test
    // for it before indexing Columns.
    for (qsizetype i = 0; i < Columns.size(); ++i)
        if (Columns[i].Name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TTableDef::ColumnSql(const TColumnDef& c, bool inlineKey, const QString& keyName)
{
    // Clauses come in a fixed order: type, NOT NULL, inline key, DEFAULT, COLLATE, length CHECK.
    // For a VARCHAR(20) column Qty this gives the quoted Qty and VARCHAR(20), then COLLATE with
    // the engine's collation, then a CHECK named zdb$len$Qty that tests length(Qty) <= 20.
    QString sql = QuoteName(c.Name) + u' ' + c.Type.SqlType;
    if (c.NotNull)
        sql += QLatin1String(" NOT NULL");
    if (inlineKey) {
        if (!keyName.isEmpty())
            sql += QLatin1String(" CONSTRAINT ") + QuoteName(keyName);
        // SQLite allows AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, so a counter
        // key must be written here rather than as a table constraint.
        sql += QLatin1String(" PRIMARY KEY AUTOINCREMENT");
    }
    if (!c.Default.isEmpty())
        sql += QLatin1String(" DEFAULT (") + c.Default + u')';
    if (c.Type.Text)
        sql += QLatin1String(" COLLATE ") + QLatin1String(JetFunctions::CollationName());
    // SQLite does not limit VARCHAR(n), so this CHECK is what enforces the length. Reading stored
    // text, the parser skips it and rebuilds it from the type.
    if (c.Type.Size > 0)
        sql += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                   .arg(QuoteName(QStringLiteral("zdb$len$") + c.Name), QuoteName(c.Name))
                   .arg(c.Type.Size);
    return sql;
}

QString TTableDef::CreateSql(const QString& schema, const QString& tableName) const
{
    QStringList parts;
    // The key goes inline only when it is a single existing counter column. The short-circuit
    // keeps PrimaryKey[0] from being read when the key is empty.
    const bool inlineKey = PrimaryKey.size() == 1 && IndexOf(PrimaryKey[0]) >= 0
                        && Columns[IndexOf(PrimaryKey[0])].Type.Counter;
    for (const TColumnDef& c : Columns)
        parts << ColumnSql(c, inlineKey && c.Name.compare(PrimaryKey[0], Qt::CaseInsensitive) == 0, PrimaryKeyName);
    // Any other non-empty key becomes a table constraint, named when PrimaryKeyName is set.
    if (!PrimaryKey.isEmpty() && !inlineKey) {
        QString pk;
        if (!PrimaryKeyName.isEmpty())
            pk = QLatin1String("CONSTRAINT ") + QuoteName(PrimaryKeyName) + u' ';
        parts << pk + QLatin1String("PRIMARY KEY (") + QuoteList(PrimaryKey) + u')';
    }
    for (const TForeignKeyDef& fk : ForeignKeys) {
        QString sql;
        if (!fk.Name.isEmpty())
            sql = QLatin1String("CONSTRAINT ") + QuoteName(fk.Name) + u' ';
        sql += QLatin1String("FOREIGN KEY (") + QuoteList(fk.Columns) + QLatin1String(") REFERENCES ")
             + QuoteName(fk.RefTable);
        if (!fk.RefColumns.isEmpty())
            sql += QLatin1String(" (") + QuoteList(fk.RefColumns) + u')';
        // An empty action, whether absent or NO ACTION, writes no clause, which SQLite reads as NO
        // ACTION.
        if (!fk.OnDelete.isEmpty())
            sql += QLatin1String(" ON DELETE ") + fk.OnDelete;
        if (!fk.OnUpdate.isEmpty())
            sql += QLatin1String(" ON UPDATE ") + fk.OnUpdate;
        parts << sql;
    }
    QString name = QuoteName(tableName);
    if (!schema.isEmpty())
        name = QuoteName(schema) + u'.' + name;
    // The result is CREATE TABLE with the optional schema-qualified name, then one part per line,
    // indented two spaces inside the brackets. Uniques are not written here.
    return QLatin1String("CREATE TABLE ") + name + QLatin1String(" (\n  ") + parts.join(QLatin1String(",\n  "))
         + QLatin1String("\n)");
}

void TTableDef::Validate(const QString& statement)
{
    const auto fail = [&](const QString& message) { throw EDatabaseError(TDbErrorKind::Other, message, statement); };
    const auto check = [&](const QStringList& columns) {
        for (const QString& c : columns)
            if (IndexOf(c) < 0)
                fail(DbMessages::NoSuchColumn(Name, c));
    };
    QString counter;
    // At most one counter column is allowed; a second one fails, naming its type as written.
    for (const TColumnDef& c : Columns) {
        if (!c.Type.Counter)
            continue;
        if (!counter.isEmpty())
            fail(DbMessages::Syntax(c.JetType));
        counter = c.Name;
    }
    if (!counter.isEmpty()) {
        // A counter with no declared key becomes the key. Any other key, such as two columns or a
        // different column, fails.
        if (PrimaryKey.isEmpty())
            PrimaryKey = {counter};
        if (PrimaryKey.size() != 1 || PrimaryKey[0].compare(counter, Qt::CaseInsensitive) != 0)
            fail(DbMessages::Syntax(QStringLiteral("PRIMARY KEY (") + PrimaryKey.join(u',') + u')'));
    }
    // Key columns must exist before the loop below indexes Columns through IndexOf; check throws
    // on the first missing one.
    check(PrimaryKey);
    for (const QString& k : PrimaryKey)
        Columns[IndexOf(k)].NotNull = true;
    // Only the local columns of foreign keys are checked; referenced tables and columns are not
    // looked at here.
    for (const TForeignKeyDef& fk : ForeignKeys)
        check(fk.Columns);
    for (const TUniqueDef& u : Uniques)
        check(u.Columns);
}

// ---- TDdlParser ---------------------------------------------------------------------------

TDdlParser::TDdlParser(const QList<TToken>& tokens, const QString& statement, bool stored)
    : fTokens(tokens), fStatement(statement), fStored(stored)
{
}

const TToken* TDdlParser::Peek(qsizetype ahead) const
{
    // Returns null past the end, so callers test the pointer before use.
    return fPos + ahead < fTokens.size() ? &fTokens[fPos + ahead] : nullptr;
}

void TDdlParser::Fail() const
{
    // At the end of the tokens, the message names the end of the statement instead of a token.
    const QString near = AtEnd() ? QStringLiteral("fin de l'instruction") : fTokens[fPos].Text;
    throw EDatabaseError(TDbErrorKind::Other, DbMessages::Syntax(near) + u'\n' + fStatement, fStatement);
}

bool TDdlParser::AcceptWord(const char* word)
{
    // The cursor moves only on a match, so a failed Accept leaves it in place for the next
    // alternative.
    if (AtEnd() || !fTokens[fPos].IsWord(word))
        return false;
    ++fPos;
    return true;
}

void TDdlParser::ExpectWord(const char* word)
{
    if (!AcceptWord(word))
        Fail();
}

bool TDdlParser::AcceptSymbol(const char* symbol)
{
    if (AtEnd() || !fTokens[fPos].Is(symbol))
        return false;
    ++fPos;
    return true;
}

void TDdlParser::ExpectSymbol(const char* symbol)
{
    if (!AcceptSymbol(symbol))
        Fail();
}

QString TDdlParser::Name()
{
    if (AtEnd())
        Fail();
    const TToken& t = fTokens[fPos];
    if (!t.IsName())
        Fail();
    ++fPos;
    return t.Text;
}

QStringList TDdlParser::NameList()
{
    // At least one name is required, with commas between names. ASC or DESC after a name is read
    // and dropped.
    QStringList names;
    ExpectSymbol("(");
    do {
        names << Name();
        if (!AcceptWord("ASC"))
            AcceptWord("DESC");
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    return names;
}

void TDdlParser::ExpectEnd()
{
    if (!AtEnd())
        Fail();
}

QList<TToken> TDdlParser::Rest()
{
    // Moves the cursor to the end, so AtEnd holds afterwards and ExpectEnd passes.
    QList<TToken> rest = fTokens.mid(fPos);
    fPos = fTokens.size();
    return rest;
}

void TDdlParser::SkipParenthesized()
{
    ExpectSymbol("(");
    // Depth starts at one after the opening bracket, and the loop stops with fPos just past the
    // matching closer. Running out of tokens first fails.
    for (int depth = 1; depth > 0; ++fPos) {
        if (AtEnd())
            Fail();
        if (fTokens[fPos].Is("("))
            ++depth;
        else if (fTokens[fPos].Is(")"))
            --depth;
    }
}

QString TDdlParser::Action()
{
    if (AcceptWord("CASCADE"))
        return QStringLiteral("CASCADE");
    if (AcceptWord("RESTRICT"))
        return QStringLiteral("RESTRICT");
    if (AcceptWord("SET")) {
        if (AcceptWord("NULL"))
            return QStringLiteral("SET NULL");
        ExpectWord("DEFAULT");
        return QStringLiteral("SET DEFAULT");
    }
    // NO ACTION returns an empty action, the same as none written; any other word fails here.
    ExpectWord("NO");
    ExpectWord("ACTION");
    return QString();
}

TForeignKeyDef TDdlParser::References()
{
    TForeignKeyDef fk;
    fk.RefTable = Name();
    // A column list follows only when the next token opens a bracket. ON DELETE and ON UPDATE may
    // come in any order and repeat, with the last one winning.
    if (Peek() && Peek()->Is("("))
        fk.RefColumns = NameList();
    while (AcceptWord("ON")) {
        if (AcceptWord("DELETE"))
            fk.OnDelete = Action();
        else if (AcceptWord("UPDATE"))
            fk.OnUpdate = Action();
        else
            Fail();
    }
    return fk;
}

TColumnDef TDdlParser::Column(TTableDef& table)
{
    TColumnDef c;
    c.Name = Name();
    // The type must be a word token. Its name and arguments are kept as written in JetType, so
    // NUMERIC(10,2) stays NUMERIC(10,2) there.
    if (AtEnd() || fTokens[fPos].Kind != TTokenKind::Word)
        Fail();
    const QString typeName = fTokens[fPos++].Text;
    c.JetType = typeName;
    int size = -1;
    if (AcceptSymbol("(")) {
        if (AtEnd() || fTokens[fPos].Kind != TTokenKind::Number)
            Fail();
        // Only the first argument is passed on as size; a second one is kept only in JetType.
        size = fTokens[fPos].Text.toInt();
        c.JetType += u'(' + fTokens[fPos++].Text;
        if (AcceptSymbol(",")) {
            if (AtEnd() || fTokens[fPos].Kind != TTokenKind::Number)
                Fail();
            c.JetType += u',' + fTokens[fPos++].Text;
        }
        ExpectSymbol(")");
        c.JetType += u')';
    }
    if (!ResolveJetType(typeName, size, c.Type)) {
        // Steps back one token so Fail names the type's last token rather than whatever follows
        // it.
        --fPos;
        Fail();
    }
    QString constraintName;
    // Constraints are read until the comma or closing bracket that belongs to CreateTable.
    while (!AtEnd() && !Peek()->Is(",") && !Peek()->Is(")")) {
        if (AcceptWord("CONSTRAINT")) {
            // A CONSTRAINT name applies only to the next constraint; it is cleared after each one.
            constraintName = Name();
            continue;
        }
        if (AcceptWord("NOT")) {
            ExpectWord("NULL");
            c.NotNull = true;
        } else if (AcceptWord("NULL")) {
        } else if (AcceptWord("PRIMARY")) {
            ExpectWord("KEY");
            if (!AcceptWord("ASC"))
                AcceptWord("DESC");
            // AUTOINCREMENT makes any type a counter, and Validate then requires that column to be
            // the sole key.
            if (AcceptWord("AUTOINCREMENT"))
                c.Type.Counter = true;
            // An inline key replaces any key set earlier in the statement.
            table.PrimaryKey = {c.Name};
            table.PrimaryKeyName = constraintName;
        } else if (AcceptWord("UNIQUE")) {
            table.Uniques.append({constraintName, {c.Name}});
        } else if (AcceptWord("REFERENCES")) {
            TForeignKeyDef fk = References();
            fk.Name = constraintName;
            fk.Columns = {c.Name};
            table.ForeignKeys.append(fk);
        } else if (AcceptWord("DEFAULT")) {
            QList<TToken> value;
            if (Peek() && Peek()->Is("(")) {
                // For DEFAULT (1) with the bracket at position 5, SkipParenthesized leaves fPos at
                // 8, and mid(6, 1) takes just the 1 inside.
                const qsizetype start = fPos;
                SkipParenthesized();
                value = fTokens.mid(start + 1, fPos - start - 2);
            } else {
                // Without brackets the default is a single token with an optional sign, as in -5.
                if (Peek() && (Peek()->Is("-") || Peek()->Is("+")))
                    value << fTokens[fPos++];
                if (AtEnd())
                    Fail();
                value << fTokens[fPos++];
            }
            QStringList params;
            c.Default = fStored ? RenderStored(value) : TranslateValue(value, params).trimmed();
            // A default cannot hold parameters, so any name the translation collects fails the
            // statement.
            if (!params.isEmpty())
                Fail();
        } else if (fStored && AcceptWord("COLLATE")) {
            // Stored text carries the COLLATE that CreateSql writes. Its name is read and dropped,
            // since the collation follows from the type.
            Name();
        } else if (fStored && Peek()->IsWord("CHECK")) {
            ++fPos;
            SkipParenthesized(); // length checks are made again from the type
        } else if (AcceptWord("WITH")) {
            if (!AcceptWord("COMPRESSION"))
                ExpectWord("COMP");
        } else {
            Fail();
        }
        constraintName.clear();
    }
    return c;
}

bool TDdlParser::TableConstraint(TTableDef& table)
{
    // The cursor is remembered so it can rewind when no table constraint starts here.
    const qsizetype start = fPos;
    QString name;
    if (AcceptWord("CONSTRAINT"))
        name = Name();
    if (AcceptWord("PRIMARY")) {
        ExpectWord("KEY");
        table.PrimaryKey = NameList();
        table.PrimaryKeyName = name;
    } else if (AcceptWord("UNIQUE")) {
        table.Uniques.append({name, NameList()});
    } else if (AcceptWord("FOREIGN")) {
        ExpectWord("KEY");
        const QStringList columns = NameList();
        ExpectWord("REFERENCES");
        TForeignKeyDef fk = References();
        fk.Name = name;
        fk.Columns = columns;
        table.ForeignKeys.append(fk);
    } else if (fStored && AcceptWord("CHECK")) {
        SkipParenthesized();
    } else {
        // A CONSTRAINT name with no known constraint after it fails. Without a name, the cursor
        // rewinds and the caller reads a column.
        if (!name.isEmpty())
            Fail();
        fPos = start;
        return false;
    }
    return true;
}

TTableDef TDdlParser::CreateTable()
{
    TTableDef table;
    table.Name = Name();
    ExpectSymbol("(");
    do {
        // Each item is a table constraint when one starts there, and a column definition
        // otherwise.
        if (!TableConstraint(table))
            table.Columns.append(Column(table));
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    // Nothing may follow the closing bracket.
    ExpectEnd();
    return table;
}

} // namespace zdb
