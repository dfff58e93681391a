// SELECT as Jet reads it: TOP n [PERCENT] with the ties at the cut, DISTINCTROW, and result
// columns of expressions named after their Jet text.
#include "JetSqlWriter.h"

#include "Connection.h"
#include "DbMessages.h"

#include <QSet>
#include <memory>
#include <set>

namespace zdb {

struct TSqlWriter::TCore {
    qsizetype Start = 0; // SELECT [DISTINCT]
    qsizetype ItemsFrom = 0, ItemsTo = 0; // the result columns as written, aliases included
    qsizetype BodyFrom = 0, BodyTo = 0; // FROM, WHERE, GROUP BY, HAVING, each with its keywords
    QList<TItem> Items;
    QList<TSource> Sources;
    QList<TColumnRef> Refs; // the columns the result columns read, noted for DISTINCTROW
    QList<TLooseRef> Loose; // the column references of the result columns and HAVING outside aggregates
    QList<std::pair<qsizetype, qsizetype>> Groups; // the GROUP BY expressions by their tokens
    qsizetype ItemsEnd = 0; // the token after the result columns
    bool Aggregate = false;
    bool Grouped = false; // GROUP BY or HAVING
    bool Distinct = false;
    bool DistinctRow = false;
    QStringView Top;
    bool Percent = false;
};

bool IsClauseWord(const TTokenView& t)
{
    return t.IsWord("FROM") || t.IsWord("WHERE") || t.IsWord("GROUP") || t.IsWord("HAVING") || t.IsWord("ORDER")
        || t.IsWord("UNION");
}

namespace {

QString Hidden(const char* name) { return QuoteName(QLatin1String("zdb$") + QLatin1String(name)); }

} // namespace

void TSqlWriter::StarRef(TCore& core)
{
    if (core.DistinctRow)
        core.Refs.append({ QStringView(), u"*" });
}

const QString& TSqlWriter::NoAlias()
{
    static const QString none;
    return none;
}

void TSqlWriter::Select(const QString& firstAlias, bool named)
{
    QList<TColumnRef>* refs = fRefs;
    bool* aggregate = fAggregate;
    QList<TLooseRef>* loose = fLoose;
    fRefs = nullptr;
    fAggregate = nullptr;
    fLoose = nullptr;
    const auto first = std::make_unique<TCore>();
    Core(*first, firstAlias, named);
    bool compound = false;
    while (PeekWord("UNION")) {
        EmitToken(Take());
        if (PeekWord("ALL"))
            EmitToken(Take());
        if (!PeekWord("SELECT"))
            break;
        const auto next = std::make_unique<TCore>();
        Core(*next, NoAlias(), false);
        compound = true;
        if (first->Top.isEmpty()) {
            first->Top = next->Top;
            first->Percent = next->Percent;
        }
    }
    const qsizetype bodyTo = Here();
    const bool grouped = !compound && (first->Aggregate || first->Grouped);
    QList<TLooseRef> ordered;
    fLoose = grouped ? &ordered : nullptr;
    const QList<TOrderKey> keys = OrderBy(!first->Top.isEmpty());
    fLoose = nullptr;
    if (grouped)
        CheckGrouped(*first, ordered);
    Sequence();
    if (!first->Top.isEmpty())
        Limit(*first, keys, first->Start, bodyTo, compound);
    fRefs = refs;
    fAggregate = aggregate;
    fLoose = loose;
}

void TSqlWriter::Core(TCore& c, const QString& firstAlias, bool named)
{
    fScopes.append(&c.Sources);
    CoreHead(c);
    EarlySources(c);
    fRefs = c.DistinctRow ? &c.Refs : nullptr;
    fAggregate = &c.Aggregate;
    fLoose = &c.Loose;
    for (;;) {
        SelectItem(c, c.Items.isEmpty() ? firstAlias : NoAlias(), named);
        if (!PeekSymbol(","))
            break;
        EmitToken(Take());
    }
    fRefs = nullptr;
    fAggregate = nullptr;
    fLoose = nullptr;
    c.ItemsEnd = fPos;
    c.Sources.clear(); // FROM names them again as it is written
    c.ItemsTo = c.BodyFrom = Here();
    for (;;) {
        const bool from = PeekWord("FROM"), group = PeekWord("GROUP") && PeekWord("BY", 1);
        const bool having = PeekWord("HAVING");
        if (!from && !group && !having && !PeekWord("WHERE"))
            break;
        c.Grouped = c.Grouped || group || having;
        if (group)
            EmitToken(Take());
        EmitToken(Take());
        const qsizetype clause = fPos;
        fLoose = having ? &c.Loose : nullptr;
        if (from)
            From(c);
        else
            Sequence(true);
        fLoose = nullptr;
        if (group)
            GroupItems(c, clause, fPos);
    }
    if (c.Aggregate || c.Grouped)
        CheckGrouped(c, c.Loose);
    if (c.DistinctRow)
        DistinctRowGroups(c);
    c.BodyTo = Here();
    fScopes.removeLast();
}

// The expressions of GROUP BY, split at its commas.
void TSqlWriter::GroupItems(TCore& core, qsizetype from, qsizetype to) const
{
    qsizetype first = from;
    for (qsizetype i = from; i <= to; ++i) {
        if (i == to || fTokens[i].Is(",")) {
            if (i > first)
                core.Groups.append({ first, i });
            first = i + 1;
        } else if (fTokens[i].Is("(") && fNotes[size_t(i)].Close > i && fNotes[size_t(i)].Close < to) {
            i = fNotes[size_t(i)].Close;
        }
    }
}

bool TSqlWriter::TokensAt(qsizetype at, qsizetype from, qsizetype to) const
{
    if (at < 0 || at + (to - from) > fTokens.size())
        return false;
    for (qsizetype k = 0; k < to - from; ++k) {
        const TTokenView &a = fTokens[at + k], &b = fTokens[from + k];
        if (a.Kind != b.Kind || a.Text.compare(b.Text, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// A reference is grouped when a GROUP BY item is its column, or an expression that holds it
// (YEAR(D) + 1 beside GROUP BY YEAR(D)), or the alias of the result column that holds it; in
// HAVING and ORDER BY, the alias of a result column is no column of the rows.
void TSqlWriter::CheckGrouped(const TCore& core, const QList<TLooseRef>& refs) const
{
    const auto sameName = [](QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    const auto aliased = [&](QStringView name) {
        for (const TItem& item : core.Items)
            if (!item.Alias.isEmpty() && sameName(item.Alias, name))
                return &item;
        return static_cast<const TItem*>(nullptr);
    };
    for (const TLooseRef& ref : refs) {
        if (ref.First >= core.ItemsEnd && ref.Ref.Qualifier.isEmpty() && aliased(ref.Ref.Name))
            continue;
        bool grouped = false;
        for (const auto& [from, to] : core.Groups) {
            const TTokenView& last = fTokens[to - 1];
            const bool bare = last.IsName() && (to - from == 1 || (to - from == 3 && fTokens[from + 1].Is(".")));
            if (bare) {
                const QStringView qualifier = to - from == 3 ? fTokens[from].Text : QStringView();
                grouped = sameName(last.Text, ref.Ref.Name)
                    && (qualifier.isEmpty() || ref.Ref.Qualifier.isEmpty() || sameName(qualifier, ref.Ref.Qualifier));
                if (const TItem* item = to - from == 1 ? aliased(last.Text) : nullptr; !grouped && item)
                    grouped = ref.First >= item->First && ref.Last <= item->Last;
            }
            for (qsizetype k = 0; !grouped && k < to - from; ++k) {
                const qsizetype at = ref.First - k;
                grouped = at != from && at + (to - from) >= ref.Last && TokensAt(at, from, to);
            }
            if (grouped)
                break;
        }
        if (!grouped) {
            const QString name = ref.Ref.Qualifier.isEmpty()
                ? ref.Ref.Name.toString()
                : ref.Ref.Qualifier.toString() + u'.' + ref.Ref.Name.toString();
            throw EDatabaseError(TDbErrorKind::NotInAggregate, DbMessages::NotInAggregate(name), QString(), { name });
        }
    }
}

// The tables of the FROM ahead, read before the result columns are written, so that those know
// their columns' types too: a table, its alias; a sub-query with its alias; tables joined in
// brackets.
void TSqlWriter::EarlySources(TCore& c)
{
    const qsizetype n = fTokens.size();
    const auto clause = [&](qsizetype i) {
        return IsClauseWord(fTokens[i]);
    };
    qsizetype i = fPos;
    while (i < n && !fTokens[i].IsWord("FROM")) {
        if (fTokens[i].Is(")") || (clause(i) && !fTokens[i].IsWord("FROM")))
            return;
        i = fTokens[i].Is("(") ? fNotes[size_t(i)].Close + 1 : i + 1;
        if (i <= 0)
            return;
    }
    int level = 0;
    bool table = true;
    for (++i; i < n && !clause(i);) {
        const TTokenView& t = fTokens[i];
        if (t.Is(")")) {
            if (level-- == 0)
                return;
            ++i;
        } else if (table && t.Is("(") && i + 1 < n && fTokens[i + 1].IsWord("SELECT")) {
            if (fNotes[size_t(i)].Close < 0)
                return;
            i = fNotes[size_t(i)].Close + 1;
            TSource sub;
            if (i < n && fTokens[i].IsWord("AS"))
                ++i;
            if (i < n && fTokens[i].IsName())
                sub.Alias = fTokens[i++].Text;
            c.Sources.append(sub);
            table = false;
        } else if (t.Is("(")) {
            ++level;
            ++i;
        } else if (table && t.IsName()) {
            TSource source { t.Text, t.Text };
            ++i;
            if (i < n && fTokens[i].IsWord("AS"))
                ++i;
            if (i < n
                && (fTokens[i].Kind == TTokenKind::Name
                    || (fTokens[i].Kind == TTokenKind::Word && !KeywordAt(i) && !clause(i))))
                source.Alias = fTokens[i++].Text;
            c.Sources.append(source);
            table = false;
        } else if (t.IsWord("ON")) { // its condition, up to what follows the join
            for (++i; i < n && !clause(i) && !fTokens[i].Is(")") && !fTokens[i].Is(",")
                 && !fTokens[i].IsWord("JOIN") && !fTokens[i].IsWord("INNER") && !fTokens[i].IsWord("LEFT")
                 && !fTokens[i].IsWord("RIGHT");)
                i = fTokens[i].Is("(") && fNotes[size_t(i)].Close > 0 ? fNotes[size_t(i)].Close + 1 : i + 1;
        } else {
            table = t.Is(",") || t.IsWord("JOIN");
            ++i;
        }
    }
}

// SELECT [DISTINCT|DISTINCTROW] [TOP n [PERCENT]]
void TSqlWriter::CoreHead(TCore& c)
{
    c.Items.reserve(8); // room for the result columns of most selects
    c.Start = Here();
    EmitToken(Take());
    if (PeekWord("DISTINCTROW")) {
        Take();
        c.DistinctRow = true;
    } else if (PeekWord("DISTINCT") || PeekWord("ALL")) {
        c.Distinct = PeekWord("DISTINCT");
        EmitToken(Take());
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
    c.ItemsFrom = Here();
}

// One result column. An expression without an alias is named after its Jet text, which its
// SQLite text (brackets, collations, functions of the engine) would not keep.
void TSqlWriter::SelectItem(TCore& core, const QString& forcedAlias, bool named)
{
    const qsizetype start = fPos;
    if (!Peek() || (!PeekSymbol("*") && !StartsExpression(fPos))) // no column: SQLite says so
        return NoItem(core);
    if (PeekSymbol("*")) {
        EmitToken(Take());
        return ItemAlias(core, TExpr(), start, forcedAlias, named);
    }
    ItemAlias(core, Expression(), start, forcedAlias, named);
}

void TSqlWriter::NoItem(TCore& core)
{
    core.Items.append(TItem());
    if (Peek() && !PeekSymbol(")") && !IsClauseWord(*Peek()))
        EmitToken(Take());
}

void TSqlWriter::ItemAlias(
    TCore& core, const TExpr& e, qsizetype start, const QString& forcedAlias, bool named)
{
    TItem item;
    const qsizetype end = fPos;
    const bool star = end == start + 1 && fTokens[start].Is("*");
    if (star) {
        item.Star = true;
        StarRef(core);
    } else {
        item.At = e.At;
        item.To = e.To;
        item.First = start;
        item.Last = end;
        item.Star = !e.Column && QStringView(fOut).mid(e.At, e.To - e.At).endsWith(QLatin1String(".*"));
    }
    const bool column = star || e.Column || item.Star;
    const bool forced = !forcedAlias.isEmpty() && !item.Star;
    if (PeekWord("AS") && Peek(1)) {
        const TTokenView& as = Take();
        const TTokenView& name = Take();
        item.Alias = name.Text;
        if (!forced) {
            EmitToken(as);
            Emit(name.Lead);
            if (name.Kind == TTokenKind::Word)
                EmitName(fPos - 1);
            else
                EmitQuoted(name.Text, u'"');
        }
    } else if (Peek() && (Peek()->Kind == TTokenKind::Name
                          || (Peek()->Kind == TTokenKind::Word && !KeywordAt(fPos)))) {
        item.Alias = Peek()->Text;
        const TTokenView& name = Take();
        if (!forced)
            EmitToken(name);
    }
    if (forced) {
        item.Alias = forcedAlias;
        Emit(QLatin1String(" AS "));
        EmitQuoted(forcedAlias, u'"');
    } else if (const QStringView source
               = named && item.Alias.isEmpty() && !column ? Source(start, end) : QStringView();
               !source.isEmpty()) {
        Emit(QLatin1String(" AS "));
        EmitQuoted(source, u'"');
    }
    core.Items.append(item);
}

void TSqlWriter::From(TCore& core)
{
    bool table = true; // where a table comes
    while (const TTokenView* t = Peek()) {
        if (t->Is(")")
            || IsClauseWord(*t))
            break;
        if (table && (t->Is("(") || t->Kind == TTokenKind::Name || (t->Kind == TTokenKind::Word && !KeywordAt(fPos)))) {
            TableReference(core);
            table = false;
        } else if (t->IsWord("ON")) {
            EmitToken(Take());
            Expression();
        } else {
            table = t->Is(",") || t->IsWord("JOIN");
            EmitToken(Take());
        }
    }
}

void TSqlWriter::TableReference(TCore& core)
{
    TSource source;
    if (PeekSymbol("(")) {
        EmitToken(Take());
        const bool joined = !PeekWord("SELECT"); // tables joined in brackets, which are the sources
        if (joined)
            From(core);
        else
            Select(NoAlias(), true);
        Expect(")");
        if (joined)
            return;
    } else if (Peek()->Kind == TTokenKind::Word && PeekSymbol("(", 1)) { // a table-valued function
        EmitToken(Take());
        EmitToken(Take());
        Sequence();
        Expect(")");
    } else {
        Reference();
        source.Table = fTokens[fPos - 1].Text;
        source.Alias = source.Table;
    }
    if (PeekWord("AS") && Peek(1) && Peek(1)->IsName()) {
        EmitToken(Take());
        source.Alias = Peek()->Text;
        EmitToken(Take());
    } else if (Peek() && (Peek()->Kind == TTokenKind::Name
                          || (Peek()->Kind == TTokenKind::Word && !KeywordAt(fPos)))) {
        source.Alias = Peek()->Text;
        EmitToken(Take());
    }
    core.Sources.append(source);
}

// DISTINCTROW: one row per distinct combination of the rows of the tables that the result
// columns come from; nothing to do when they come from every table or the rows are groups.
void TSqlWriter::DistinctRowGroups(const TCore& core)
{
    if (core.Grouped || core.Aggregate || core.Sources.size() < 2)
        return;
    const auto hasColumn = [&](const TSource& s, QStringView name) {
        return !s.Table.isEmpty() && fOptions.Columns && fOptions.Columns(s.Table, name);
    };
    std::set<qsizetype> used;
    for (const TColumnRef& ref : core.Refs) {
        if (ref.Qualifier.isEmpty() && ref.Name == u"*")
            return;
        for (qsizetype i = 0; i < core.Sources.size(); ++i) {
            const TSource& s = core.Sources[i];
            if (ref.Qualifier.isEmpty() ? hasColumn(s, ref.Name) : s.Alias.compare(ref.Qualifier, Qt::CaseInsensitive) == 0)
                used.insert(i);
        }
    }
    if (used.empty() || used.size() == size_t(core.Sources.size()))
        return;
    QStringList rows;
    for (qsizetype i : used) {
        if (core.Sources[i].Table.isEmpty()) // a sub-query has no rows of its own to tell apart
            return;
        rows << QuoteName(core.Sources[i].Alias) + QLatin1String(".rowid");
    }
    Emit(QLatin1String(" GROUP BY ") + rows.join(QLatin1String(", ")));
}

QList<TSqlWriter::TOrderKey> TSqlWriter::OrderBy(bool keep)
{
    QList<TOrderKey> keys;
    if (!PeekWord("ORDER") || !PeekWord("BY", 1))
        return keys;
    EmitToken(Take());
    EmitToken(Take());
    QList<TColumnRef>* refs = fRefs;
    for (;;) {
        TOrderKey key;
        const qsizetype start = fPos;
        fRefs = keep ? &key.Refs : nullptr;
        key.Key = Expression();
        fRefs = refs;
        if (keep && fPos == start + 1) { // a bare name or number may name a result column
            const TTokenView& bare = fTokens[start];
            if (bare.IsName())
                key.Name = bare.Text;
            else if (bare.Kind == TTokenKind::Number)
                key.Number = bare.Text.toInt();
        }
        if (PeekWord("DESC") || PeekWord("ASC")) {
            key.Descending = PeekWord("DESC");
            EmitToken(Take());
        }
        if (keep)
            keys.append(key);
        if (!PeekSymbol(","))
            break;
        EmitToken(Take());
    }
    return keys;
}

// TOP n [PERCENT]: n rows (n percent of the rows, rounded up), and with an order, the rows
// that tie with the last of them too.
void TSqlWriter::Limit(
    const TCore& core, const QList<TOrderKey>& keys, qsizetype bodyFrom, qsizetype bodyTo, bool compound)
{
    QString rows = core.Top.toString();
    if (core.Percent) {
        const QString share = Hidden("share");
        rows = QStringLiteral(
            "(SELECT CAST(%1 AS INTEGER) + (%1 > CAST(%1 AS INTEGER)) FROM (SELECT (SELECT count(*) "
            "FROM (%2)) * %3 / 100.0 AS %1))")
                   .arg(share, Render(bodyFrom, bodyTo), core.Top);
    }
    QStringList resolved;
    if (keys.isEmpty() || compound || KeysAreUnique(core, keys) || !ResolveKeys(core, keys, resolved))
        return Emit(QLatin1String(" LIMIT ") + rows);
    QStringList columns, order;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString name = QuoteName(QStringLiteral("zdb$key%1").arg(i));
        columns << resolved[i] + QLatin1String(" AS ") + name;
        order << name + (keys[i].Descending ? QLatin1String(" DESC") : QLatin1String(""));
    }
    const QString rank = Hidden("rank");
    const QString items = core.Distinct
        ? QLatin1String("DISTINCT") + Render(core.ItemsFrom, core.ItemsTo) + QLatin1String(", ")
        : QString();
    const QString keyed = QLatin1String("SELECT ") + items + columns.join(QLatin1String(", "))
        + Render(core.BodyFrom, core.BodyTo);
    Emit(QStringLiteral(
        " LIMIT (SELECT count(*) FROM (SELECT rank() OVER (ORDER BY %1) AS %2 FROM (%3)) WHERE %2 <= %4)")
             .arg(order.join(QLatin1String(", ")), rank, keyed, rows));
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
    const auto aliased = [&](QStringView name) -> const TItem* {
        for (const TItem& item : core.Items)
            if (!item.Alias.isEmpty() && item.Alias.compare(name, Qt::CaseInsensitive) == 0)
                return &item;
        return nullptr;
    };
    for (const TOrderKey& key : keys) {
        if (key.Number > 0) {
            const TItem* item = key.Number > core.Items.size() ? nullptr : &core.Items[key.Number - 1];
            if (!item || item->Star || item->At == item->To)
                return false;
            resolved << Render(item->At, item->To);
            continue;
        }
        if (const TItem* item = key.Name.isEmpty() ? nullptr : aliased(key.Name)) {
            resolved << Render(item->At, item->To);
            continue;
        }
        for (const TColumnRef& ref : key.Refs)
            if (ref.Qualifier.isEmpty() && aliased(ref.Name))
                return false;
        resolved << Render(key.Key.At, key.Key.To);
    }
    return true;
}

} // namespace zdb
