// SELECT as Jet reads it: TOP n [PERCENT] with the ties at the cut, DISTINCTROW, and result
// columns of expressions named after their Jet text.
#include "JetSqlWriter.h"

#include <QSet>
#include <set>

namespace zdb {

struct TSqlWriter::TCore {
    QString Head; // SELECT [DISTINCT]
    QList<TItem> Items;
    QString ItemsSql; // the result columns as written, aliases included
    QString From, Where, GroupBy, Having; // each with its keywords
    QList<TSource> Sources;
    QList<TColumnRef> Refs; // the columns the result columns read
    bool Aggregate = false;
    bool Distinct = false;
    bool DistinctRow = false;
    QString Top;
    bool Percent = false;

    QString Body() const { return From + Where + GroupBy + Having; }
    QString Text() const { return Head + ItemsSql + Body(); }
};

namespace {

const QStringList& ClauseWords()
{
    static const QStringList words = {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION"};
    return words;
}

QString Hidden(const char* name) { return QuoteName(QLatin1String("zdb$") + QLatin1String(name)); }

} // namespace

QString TSqlWriter::Select(const QString& firstAlias)
{
    QList<TColumnRef>* refs = fRefs;
    bool* aggregate = fAggregate;
    fRefs = nullptr;
    fAggregate = nullptr;
    TCore first = Core(firstAlias);
    QString body = first.Text();
    bool compound = false;
    while (PeekWord("UNION")) {
        body += Token(Take());
        if (PeekWord("ALL"))
            body += Token(Take());
        if (!PeekWord("SELECT"))
            break;
        const TCore next = Core(QString());
        body += next.Text();
        compound = true;
        if (first.Top.isEmpty()) {
            first.Top = next.Top;
            first.Percent = next.Percent;
        }
    }
    QString order;
    const QList<TOrderKey> keys = OrderBy(order);
    QString out = body + order + Sequence();
    if (!first.Top.isEmpty())
        out += Limit(first, keys, body, compound);
    fRefs = refs;
    fAggregate = aggregate;
    return out;
}

TSqlWriter::TCore TSqlWriter::Core(const QString& firstAlias)
{
    TCore c;
    fScopes.append(&c.Sources);
    c.Head = Token(Take());
    if (PeekWord("DISTINCTROW")) {
        Take();
        c.DistinctRow = true;
    } else if (PeekWord("DISTINCT") || PeekWord("ALL")) {
        c.Distinct = PeekWord("DISTINCT");
        c.Head += Token(Take());
    }
    if (PeekWord("TOP")) {
        Take();
        if (!Peek() || Peek()->Kind != TTokenKind::Number)
            Fail(QStringLiteral("TOP"));
        c.Top = Take().Text;
        if (PeekWord("PERCENT")) {
            Take();
            c.Percent = true;
        }
    }
    fRefs = &c.Refs;
    fAggregate = &c.Aggregate;
    for (;;) {
        c.ItemsSql += SelectItem(c, c.Items.isEmpty() ? firstAlias : QString());
        if (!PeekSymbol(","))
            break;
        c.ItemsSql += Token(Take());
    }
    fRefs = nullptr;
    fAggregate = nullptr;
    for (;;) {
        QString* clause = PeekWord("FROM")                         ? &c.From
                        : PeekWord("WHERE")                        ? &c.Where
                        : PeekWord("GROUP") && PeekWord("BY", 1)   ? &c.GroupBy
                        : PeekWord("HAVING")                       ? &c.Having
                                                                   : nullptr;
        if (!clause)
            break;
        if (clause == &c.GroupBy)
            *clause += Token(Take());
        *clause += Token(Take());
        *clause += clause == &c.From ? From(c) : Sequence(ClauseWords());
    }
    if (c.DistinctRow)
        c.GroupBy += DistinctRowGroups(c);
    fScopes.removeLast();
    return c;
}

// One result column. An expression without an alias is named after its Jet text, which its
// SQLite text (brackets, collations, functions of the engine) would not keep.
QString TSqlWriter::SelectItem(TCore& core, const QString& forcedAlias)
{
    TItem item;
    const qsizetype start = fPos;
    if (!Peek() || (!PeekSymbol("*") && !StartsExpression(fPos))) { // no column: SQLite says so
        core.Items.append(item);
        const bool other = Peek() && !PeekSymbol(")") && !ClauseWords().contains(Peek()->Text.toUpper());
        return other ? Token(Take()) : QString();
    }
    QString sql, alias;
    bool column = false;
    if (PeekSymbol("*")) {
        sql = Token(Take());
        item.Star = column = true;
        core.Refs.append({QString(), QStringLiteral("*")});
    } else {
        const TExpr e = Expression();
        sql = e.Text();
        item.Sql = e.Sql;
        item.Star = !e.Column && e.Sql.endsWith(QLatin1String(".*"));
        column = e.Column || item.Star;
    }
    const qsizetype end = fPos;
    if (PeekWord("AS") && Peek(1)) {
        alias = Token(Take());
        const TToken& name = Take();
        item.Alias = name.Text;
        alias += name.Lead + (name.Kind == TTokenKind::Word ? SqliteName(name.Text) : QuoteName(name.Text));
    } else if (Peek() && (Peek()->Kind == TTokenKind::Name
                          || (Peek()->Kind == TTokenKind::Word && !StaysKeyword(Peek()->Text)))) {
        item.Alias = Peek()->Text;
        alias = Token(Take());
    }
    if (!forcedAlias.isEmpty() && !item.Star) {
        item.Alias = forcedAlias;
        alias = QLatin1String(" AS ") + QuoteName(forcedAlias);
    } else if (item.Alias.isEmpty() && !column && !Source(start, end).isEmpty()) {
        alias = QLatin1String(" AS ") + QuoteName(Source(start, end));
    }
    core.Items.append(item);
    return sql + alias;
}

QString TSqlWriter::From(TCore& core)
{
    QString out;
    bool table = true; // where a table comes
    while (const TToken* t = Peek()) {
        if (t->Is(")") || (t->Kind == TTokenKind::Word && ClauseWords().contains(t->Text.toUpper())))
            break;
        if (table && (t->Is("(") || t->Kind == TTokenKind::Name || (t->Kind == TTokenKind::Word && !StaysKeyword(t->Text)))) {
            out += TableReference(core);
            table = false;
        } else if (t->IsWord("ON")) {
            out += Token(Take());
            out += Expression().Text();
        } else {
            table = t->Is(",") || t->IsWord("JOIN");
            out += Token(Take());
        }
    }
    return out;
}

QString TSqlWriter::TableReference(TCore& core)
{
    QString out;
    TSource source;
    if (PeekSymbol("(")) {
        out = Token(Take());
        const bool joined = !PeekWord("SELECT"); // tables joined in brackets, which are the sources
        out += joined ? From(core) : Select();
        out += Expect(")");
        if (joined)
            return out;
    } else if (Peek()->Kind == TTokenKind::Word && PeekSymbol("(", 1)) { // a table-valued function
        out = Token(Take());
        out += Token(Take());
        out += Sequence();
        out += Expect(")");
    } else {
        out = Reference().Text();
        source.Table = fTokens[fPos - 1].Text;
        source.Alias = source.Table;
    }
    if (PeekWord("AS") && Peek(1) && Peek(1)->IsName()) {
        out += Token(Take());
        source.Alias = Peek()->Text;
        out += Token(Take());
    } else if (Peek() && (Peek()->Kind == TTokenKind::Name
                          || (Peek()->Kind == TTokenKind::Word && !StaysKeyword(Peek()->Text)))) {
        source.Alias = Peek()->Text;
        out += Token(Take());
    }
    core.Sources.append(source);
    return out;
}

// DISTINCTROW: one row per distinct combination of the rows of the tables that the result
// columns come from; nothing to do when they come from every table or the rows are groups.
QString TSqlWriter::DistinctRowGroups(const TCore& core)
{
    if (!core.GroupBy.isEmpty() || !core.Having.isEmpty() || core.Aggregate || core.Sources.size() < 2)
        return {};
    const auto hasColumn = [&](const TSource& s, const QString& name) {
        return !s.Table.isEmpty() && fOptions.Columns && fOptions.Columns(s.Table, name);
    };
    std::set<qsizetype> used;
    for (const TColumnRef& ref : core.Refs) {
        if (ref.Qualifier.isEmpty() && ref.Name == QLatin1String("*"))
            return {};
        for (qsizetype i = 0; i < core.Sources.size(); ++i) {
            const TSource& s = core.Sources[i];
            if (ref.Qualifier.isEmpty() ? hasColumn(s, ref.Name) : s.Alias.compare(ref.Qualifier, Qt::CaseInsensitive) == 0)
                used.insert(i);
        }
    }
    if (used.empty() || used.size() == size_t(core.Sources.size()))
        return {};
    QStringList rows;
    for (qsizetype i : used) {
        if (core.Sources[i].Table.isEmpty()) // a sub-query has no rows of its own to tell apart
            return {};
        rows << QuoteName(core.Sources[i].Alias) + QLatin1String(".rowid");
    }
    return QLatin1String(" GROUP BY ") + rows.join(QLatin1String(", "));
}

QList<TSqlWriter::TOrderKey> TSqlWriter::OrderBy(QString& sql)
{
    QList<TOrderKey> keys;
    if (!PeekWord("ORDER") || !PeekWord("BY", 1))
        return keys;
    sql += Token(Take());
    sql += Token(Take());
    QList<TColumnRef>* refs = fRefs;
    for (;;) {
        TOrderKey key;
        const qsizetype start = fPos;
        fRefs = &key.Refs;
        key.Key = Expression();
        fRefs = refs;
        if (fPos == start + 1 && fTokens[start].IsName())
            key.Name = fTokens[start].Text;
        if (fPos == start + 1 && fTokens[start].Kind == TTokenKind::Number)
            key.Number = fTokens[start].Text.toInt();
        sql += key.Key.Text();
        if (PeekWord("DESC") || PeekWord("ASC")) {
            key.Descending = PeekWord("DESC");
            sql += Token(Take());
        }
        keys.append(key);
        if (!PeekSymbol(","))
            break;
        sql += Token(Take());
    }
    return keys;
}

// TOP n [PERCENT]: n rows (n percent of the rows, rounded up), and with an order, the rows
// that tie with the last of them too.
QString TSqlWriter::Limit(const TCore& core, const QList<TOrderKey>& keys, const QString& body, bool compound)
{
    QString rows = core.Top;
    if (core.Percent) {
        const QString share = Hidden("share");
        rows = QStringLiteral("(SELECT CAST(%1 AS INTEGER) + (%1 > CAST(%1 AS INTEGER)) FROM (SELECT (SELECT count(*) "
                              "FROM (%2)) * %3 / 100.0 AS %1))")
                   .arg(share, body, core.Top);
    }
    QStringList resolved;
    if (keys.isEmpty() || compound || KeysAreUnique(core, keys) || !ResolveKeys(core, keys, resolved))
        return QLatin1String(" LIMIT ") + rows;
    QStringList columns, order;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString name = QuoteName(QStringLiteral("zdb$key%1").arg(i));
        columns << resolved[i] + QLatin1String(" AS ") + name;
        order << name + (keys[i].Descending ? QLatin1String(" DESC") : QLatin1String(""));
    }
    const QString rank = Hidden("rank");
    const QString items = core.Distinct ? QLatin1String("DISTINCT") + core.ItemsSql + QLatin1String(", ") : QString();
    const QString keyed = QLatin1String("SELECT ") + items + columns.join(QLatin1String(", ")) + core.Body();
    return QStringLiteral(" LIMIT (SELECT count(*) FROM (SELECT rank() OVER (ORDER BY %1) AS %2 FROM (%3)) WHERE %2 <= %4)")
        .arg(order.join(QLatin1String(", ")), rank, keyed, rows);
}

// An order by row number of the only table has no ties.
bool TSqlWriter::KeysAreUnique(const TCore& core, const QList<TOrderKey>& keys) const
{
    if (core.Sources.size() != 1)
        return false;
    for (const TOrderKey& key : keys)
        if (key.Key.Column && key.Refs.size() == 1 && key.Refs[0].Name.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The order keys as expressions of the rows before they are cut: result columns named by
// number or alias are their expressions. False when one cannot be (a number of a `*`, an
// alias inside an expression).
bool TSqlWriter::ResolveKeys(const TCore& core, const QList<TOrderKey>& keys, QStringList& resolved) const
{
    const auto aliased = [&](const QString& name) -> const TItem* {
        for (const TItem& item : core.Items)
            if (!item.Alias.isEmpty() && item.Alias.compare(name, Qt::CaseInsensitive) == 0)
                return &item;
        return nullptr;
    };
    for (const TOrderKey& key : keys) {
        if (key.Number > 0) {
            if (key.Number > core.Items.size() || core.Items[key.Number - 1].Star || core.Items[key.Number - 1].Sql.isEmpty())
                return false;
            resolved << core.Items[key.Number - 1].Sql;
            continue;
        }
        if (const TItem* item = key.Name.isEmpty() ? nullptr : aliased(key.Name)) {
            resolved << item->Sql;
            continue;
        }
        for (const TColumnRef& ref : key.Refs)
            if (ref.Qualifier.isEmpty() && aliased(ref.Name))
                return false;
        resolved << key.Key.Sql;
    }
    return true;
}

} // namespace zdb
