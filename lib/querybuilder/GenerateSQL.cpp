// The view SQL of a query. Its line layout is read by the runtime: line 2 holds every column
// with its caption as " as [caption]".
#include "TQueryModel.h"

#include "Errors.h"
#include "SqlTokenizer.h"
#include "ULang.h"
#include "VQBEngine.h"

#include <QSet>

namespace {

// Line ending of the generated text; SaveToText splits the SQL on the same pair.
const QString CRLF = QStringLiteral("\r\n");

// Depth counting over tokens: a ')' that drops the depth below zero returns Unopened at once, so
// ') (' counts as Unopened even though the counts balance; depth still open at the end gives
// Unclosed.
TBracketFault BracketFault(const QList<zdb::TToken>& tokens)
{
    int depth = 0;
    for (const zdb::TToken& t : tokens)
        if (t.Is("("))
            ++depth;
        else if (t.Is(")") && --depth < 0)
            return TBracketFault::Unopened;
    return depth > 0 ? TBracketFault::Unclosed : TBracketFault::None;
}

// A criterion is written as "( text )": it must stay one expression inside those brackets.
bool IsOneExpression(const QString& text)
{
    if (text.contains(u'\n') || text.contains(u'\r'))
        return false;
    QList<zdb::TToken> tokens;
    try {
        tokens = zdb::Tokenize(text);
    } catch (const EZidoError&) {
        return false; // an unterminated quote, name or date
    }
    for (int i = 0; i < tokens.size(); ++i) {
        const zdb::TToken& t = tokens[i];
        const bool joined = i + 1 < tokens.size() && tokens[i + 1].Lead.isEmpty();
        if (t.Is(";") || (joined && t.Is("-") && tokens[i + 1].Is("-"))
            || (joined && t.Is("/") && tokens[i + 1].Is("*")))
            return false;
    }
    // 'a ) OR ( b' balances overall but dips below zero, so it cannot close the wrapping bracket
    // early.
    return BracketFault(tokens) == TBracketFault::None;
}

// Writes the SELECT text from the model's grid columns, tables, links, criteria and sorts; it
// keeps references only, and the constructor dereferences DBEngine, which must therefore be set.
class TSqlWriter {
public:
    TSqlWriter(const TQueryModel& query)
        : q(query)
        , e(*query.DBEngine)
        , grid(query.ColumnsGrid)
    {
    }

    // Returns the field name as the table stores it, not the grid cell's text; an unknown alias or
    // field throws msgColumnError naming 'alias.field'.
    QString RealField(int col) const
    {
        const QString alias = grid.Cell(col, TSQLGrid::rowTable);
        const QString field = grid.Cell(col, TSQLGrid::rowField);
        const int t = q.FindTable(alias);
        const int item = t >= 0 ? q.Tables[t].FindItem(field) : -1;
        if (item < 0)
            throw EZidoError(Language.SectionText("TSQLGrid", "msgColumnError").arg(alias + u'.' + field));
        return q.Tables[t].FieldNames[item];
    }

    QString FieldReference(int col) const
    {
        return e.QuoteName(grid.Cell(col, TSQLGrid::rowTable)) + u'.' + e.QuoteField(RealField(col));
    }

    QString Expression(int col) const
    {
        const QString function = grid.Cell(col, TSQLGrid::rowFunction);
        // With a function cell such as Sum the result is 'Sum (' + reference + ')'; GROUP BY uses
        // the bare reference instead.
        return function.isEmpty() ? FieldReference(col) : function + QStringLiteral(" (") + FieldReference(col) + u')';
    }

    const TQueryTable& LinkTable(const TQueryLink& link, bool first) const
    {
        const int t = q.FindTable(first ? link.Alias1 : link.Alias2);
        const int item = first ? link.FieldIndex1 : link.FieldIndex2;
        // Every index is checked before Condition reads FieldNames or the operator lists, so a bad
        // link raises msgLinkError naming both aliases rather than indexing out of range.
        if (t < 0 || item < 0 || item >= q.Tables[t].ItemCount() || link.JoinOperator < 0
            || link.JoinOperator >= int(JoinOperators.size()) || link.JoinType < 0
            || link.JoinType >= int(JoinTypes.size()))
            throw EZidoError(Language.SectionText("TSQLGrid", "msgLinkError").arg(link.Alias1, link.Alias2));
        return q.Tables[t];
    }

    QString Condition(const TQueryLink& link) const
    {
        const TQueryTable& t1 = LinkTable(link, true);
        const TQueryTable& t2 = LinkTable(link, false);
        return e.QuoteName(link.Alias1) + u'.' + e.QuoteField(t1.FieldNames[link.FieldIndex1]) + u' '
            + QLatin1String(JoinOperators.at(link.JoinOperator)) + u' ' + e.QuoteName(link.Alias2) + u'.'
            + e.QuoteField(t2.FieldNames[link.FieldIndex2]);
    }

    QString PlainReference(const TQueryTable& table) const
    {
        QString text = e.QuoteName(table.TableName);
        if (table.Alias != table.TableName)
            text += u' ' + e.QuoteName(table.Alias);
        return text;
    }

    // Each pair of windows joined once: a chain grows by a window it does not name yet.
    QString JoinText() const
    {
        // First pass: links with the same Alias1 and Alias2, in that order, form one pair in order
        // of first appearance, and their conditions are joined by AND; a link from B to A is a
        // pair of its own.
        QList<QList<int>> pairs;
        QList<bool> grouped(q.Links.size(), false);
        for (int i = 0; i < q.Links.size(); ++i) {
            if (grouped[i])
                continue;
            QList<int> pair;
            for (int j = i; j < q.Links.size(); ++j)
                if (!grouped[j] && q.Links[j].Alias1 == q.Links[i].Alias1 && q.Links[j].Alias2 == q.Links[i].Alias2) {
                    grouped[j] = true;
                    pair.append(j);
                }
            pairs.append(pair);
        }
        QString join;
        QSet<QString> named;
        for (const QList<int>& pair : pairs) {
            const TQueryLink& link = q.Links[pair.first()];
            QString conditions = QStringLiteral("( ") + Condition(link) + QStringLiteral(" )");
            for (int k = 1; k < pair.size(); ++k)
                conditions += QStringLiteral(" AND ( ") + Condition(q.Links[pair[k]]) + QStringLiteral(" )");
            const bool has1 = named.contains(link.Alias1), has2 = named.contains(link.Alias2);
            int type = link.JoinType;
            const TQueryTable* joined = &LinkTable(link, false);
            // Both windows are already in the chain: joining them again would close a loop, so it
            // is refused.
            if (has1 && has2)
                throw EZidoError(Language.SectionText("TSQLGrid", "msgJoinError").arg(link.Alias1, link.Alias2));
            if (!has1 && has2) {
                // Dragged from a new window onto a joined one: the new window is joined in.
                joined = &LinkTable(link, true);
                // The joined table now stands on the other side, so join types 1 and 2 trade
                // places while the ON text keeps its order.
                type = type == 1 ? 2 : type == 2 ? 1 : type;
            }
            // Each step prepends '(' and appends ')', nesting to the left: links A-B then B-C give
            // '((A … JOIN B ON …) … JOIN C ON …)'.
            join.prepend(u'(');
            if (!has1 && !has2) {
                if (!named.isEmpty())
                    join += QStringLiteral(", ") + CRLF;
                join += e.TableReference(LinkTable(link, true));
            }
            join += CRLF + QStringLiteral("    ") + QLatin1String(JoinTypes.at(type)) + u' ' + e.TableReference(*joined)
                + QStringLiteral("ON ") + conditions + u')';
            named << link.Alias1 << link.Alias2;
        }
        return join;
    }

    QString FromText() const
    {
        // Tables that no link names go after the joins, separated by commas.
        QStringList plain;
        for (const TQueryTable& t : q.Tables) {
            const bool linked = std::any_of(q.Links.begin(), q.Links.end(),
                [&](const TQueryLink& l) { return l.Alias1 == t.Alias || l.Alias2 == t.Alias; });
            if (!linked)
                plain << PlainReference(t);
        }
        if (q.Links.isEmpty())
            return plain.join(QStringLiteral(", "));
        const QString join = JoinText();
        return plain.isEmpty() ? join : join + QStringLiteral(", ") + plain.join(QStringLiteral(", "));
    }

    QString Text() const
    {
        QStringList columns, groups, sorts, criteria;
        // Columns start at 1, as in the document's grid; a column can be grouped without being
        // shown.
        for (int col = 1; col < grid.ColCount(); ++col) {
            if (grid.IsShown(col)) {
                QString caption = grid.Cell(col, TSQLGrid::rowCaption);
                if (caption.isEmpty())
                    caption = RealField(col); // the runtime pairs captions with columns by position
                columns << Expression(col) + QStringLiteral(" as [") + SafeCaption(caption) + u']';
            }
            if (grid.IsGrouped(col))
                groups << FieldReference(col);
        }
        // A sort entry matches the first shown column whose 'alias.field' equals its caption;
        // entries with no shown column are left out without error.
        for (const TSortEntry& entry : q.SortDest)
            for (int col = 1; col < grid.ColCount(); ++col)
                if (grid.IsShown(col)
                    && grid.Cell(col, TSQLGrid::rowTable) + u'.' + grid.Cell(col, TSQLGrid::rowField) == entry.Caption) {
                    sorts << Expression(col) + u' ' + entry.Order;
                    break;
                }
        // Blank criteria are skipped; the error reports the 1-based row of the criterion that
        // fails.
        for (int row = 0; row < q.Criteria.size(); ++row) {
            const QString& text = q.Criteria[row];
            if (text.trimmed().isEmpty())
                continue;
            if (!IsOneExpression(text))
                throw EZidoError(Language.SectionText("TSQLGrid", "msgCriterionError").arg(row + 1));
            criteria << QStringLiteral("( ") + text + QStringLiteral(" )");
        }

        QString sql = QStringLiteral("SELECT") + CRLF + QStringLiteral("  ");
        if (q.RemoveDuplicates)
            sql += QStringLiteral("DISTINCT ");
        sql += columns.join(QStringLiteral(", "));
        sql += CRLF + QStringLiteral("FROM") + CRLF + QStringLiteral("  ") + FromText();
        if (!criteria.isEmpty()) {
            // CriteriaType picks the connector from CriteriaConnectors, and from 2 upward the
            // whole joined list is wrapped in NOT ( … ).
            const bool negated = q.CriteriaType >= 2;
            sql += CRLF + QStringLiteral("WHERE") + CRLF + QStringLiteral("  ");
            if (negated)
                sql += QStringLiteral("NOT ( ");
            sql += criteria.join(QLatin1String(CriteriaConnectors.at(q.CriteriaType)));
            if (negated)
                sql += QStringLiteral(" )");
        }
        if (!groups.isEmpty())
            sql += CRLF + QStringLiteral("GROUP BY") + CRLF + QStringLiteral("  ") + groups.join(QStringLiteral(", "));
        if (!sorts.isEmpty())
            sql += CRLF + QStringLiteral("ORDER BY") + CRLF + QStringLiteral("  ") + sorts.join(QStringLiteral(", "));
        return sql;
    }

private:
    const TQueryModel& q;
    const TDBEngine& e;
    const TSQLGrid& grid;
};

} // namespace

TBracketFault BracketFault(const QString& criterion)
{
    try {
        return BracketFault(zdb::Tokenize(criterion));
    } catch (const EZidoError&) {
        return TBracketFault::None; // an unterminated quote: the criteria check says so
    }
}

QString TQueryModel::GenerateSQL() const
{
    // An empty grid gives no SQL, and the engine is not touched.
    if (ColumnsGrid.IsEmpty())
        return QString();
    return TSqlWriter(*this).Text();
}
