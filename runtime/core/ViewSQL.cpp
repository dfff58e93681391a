/*
 * Turns the stored view SQL into runnable text and answers questions about it. PrepareSQL cuts the
 * " as [...]" captions out, fills one TFieldInfo per caption, and rewrites the column list on the
 * second line with bracketed references. FindIdTable and ColumnCaptions then read those infos, and
 * FindIdTable resolves an alias through FromText and TableOfAlias. LinkedSQL wraps a query so that
 * its rows can be filtered by one bound link value.
 */
#include "ViewSQL.h"

#include "SqlTokenizer.h"
#include "TSqlText.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

// The columns of the column list: commas inside brackets, quotes or parentheses part nothing.
QStringList SplitColumns(const QString& line)
{
    QStringList columns;
    QString column;
    int depth = 0;
    QChar close;
    for (const QChar c : line) {
        // While inside a quote or bracket, only the matching closer ends it, and every character,
        // commas included, goes into the current column.
        if (!close.isNull()) {
            if (c == close)
                close = QChar();
        } else if (c == '\'' || c == '"')
            close = c;
        else if (c == '[')
            close = ']';
        else if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
        else if (c == ',' && depth == 0) {
            columns << column;
            column.clear();
            // The separating comma itself is dropped, so "a,(b,c)" gives "a" and "(b,c)".
            continue;
        }
        column += c;
    }
    // The last column is appended even when empty, so an empty line gives one empty column and a
    // trailing comma gives a final empty one.
    columns << column;
    return columns;
}

QString WithoutBrackets(QString text)
{
    text.remove('[');
    text.remove(']');
    return text;
}

bool IsJoinWord(const zdb::TToken& token)
{
    static const char* const words[] = { "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "FULL", "CROSS", "ON", "AS",
        "AND", "OR", "NOT" };
    for (const char* word : words)
        if (token.IsWord(word))
            return true;
    return false;
}

} // namespace

QString PrepareSQL(const QString& sql, QList<TFieldInfo>* infos)
{
    if (infos)
        infos->clear();
    QString text = sql;
    static const QString captionStart = QStringLiteral("as [");
    // Each pass searches again from the start because the found caption has been removed; the
    // search is case-sensitive, so "AS [" is not cut.
    for (qsizetype at = text.indexOf(captionStart); at >= 0; at = text.indexOf(captionStart)) {
        const qsizetype end = text.indexOf(']', at);
        if (end < 0)
            break; // a caption without its end: the rest stays as it is
        const QString piece = text.mid(at, end - at + 1);
        text.remove(at, end - at + 1);
        if (infos)
            infos->append({ {}, {}, {}, piece.mid(4, piece.size() - 5) });
    }

    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // A trailing line break would leave an empty last line, which would otherwise get its own CR
    // LF.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Only the second line is treated as the column list; a text of one line is only re-ended with
    // CR LF.
    if (lines.size() > 1) {
        const QStringList columns = SplitColumns(lines[1]);
        QStringList written;
        for (qsizetype p = 0; p < columns.size(); ++p) {
            QString column = columns[p].trimmed();
            QString distinct;
            static const QRegularExpression distinctWord(
                QStringLiteral("^DISTINCT\\s+"), QRegularExpression::CaseInsensitiveOption);
            // DISTINCT is recognised only before the first column, and it is put back in front of
            // whatever that column becomes.
            if (const auto m = distinctWord.match(column); p == 0 && m.hasMatch()) {
                distinct = QStringLiteral("DISTINCT ");
                column = column.mid(m.capturedLength());
            }
            const QString c = WithoutBrackets(column);
            // Infos are matched to columns by position. Columns beyond the captions found get no
            // info, and a caption beyond the columns keeps empty names.
            TFieldInfo* info = infos && p < infos->size() ? &(*infos)[p] : nullptr;
            if (info)
                info->ColumnText = c;
            // Any parenthesis marks an expression, e.g. "Count(x)". It keeps its brackets, and its
            // info gets no table or field.
            if (column.contains('(')) {
                written << distinct + column; // an expression stays as written
                continue;
            }
            // Brackets are removed before splitting at the first dot, so "[My T].F" gives "[My
            // T].[F]" with TableName "My T" and FieldName "F", and a plain "F" gives "[F]".
            const qsizetype dot = c.indexOf('.');
            if (dot < 0) {
                written << distinct + '[' + c + ']';
                continue;
            }
            const QString table = c.left(dot), field = c.mid(dot + 1);
            written << distinct + '[' + table + "].[" + field + ']';
            if (info) {
                info->TableName = table;
                info->FieldName = field;
            }
        }
        lines[1] = written.join(',');
    }
    QString result;
    for (const QString& line : lines)
        result += line + QStringLiteral("\r\n");
    return result;
}

QString FromText(const QString& sql)
{
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral("\\b(WHERE|GROUP\\s+BY|ORDER\\s+BY|HAVING|UNION)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Literals are masked so that a FROM or WHERE inside a string does not count. The positions
    // found in the masked text then cut the original text.
    const QString masked = zdb::MaskSqlLiterals(sql);
    const auto start = from.match(masked);
    if (!start.hasMatch())
        return QString();
    const auto stop = end.match(masked, start.capturedEnd());
    // Without a later clause, everything after FROM is taken.
    const qsizetype last = stop.hasMatch() ? stop.capturedStart() : sql.size();
    return sql.mid(start.capturedEnd(), last - start.capturedEnd()).trimmed();
}

QString TableOfAlias(const QString& fromText, const QString& name)
{
    QList<zdb::TToken> tokens;
    // A text that does not tokenize is answered with the name itself, as for an unknown alias.
    try {
        tokens = zdb::Tokenize(fromText);
    } catch (const std::exception&) {
        return name;
    }
    // Each name that is not a join keyword is tried as a table followed by an optional AS and an
    // alias; the first match wins. In "Orders AS O INNER JOIN Items I", the name "I" gives
    // "Items".
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        const zdb::TToken& table = tokens[i];
        if (!table.IsName() || IsJoinWord(table))
            continue;
        qsizetype alias = i + 1;
        if (tokens[alias].IsWord("AS") && alias + 1 < tokens.size())
            ++alias;
        if (tokens[alias].IsName() && !IsJoinWord(tokens[alias])
            && tokens[alias].Text.compare(name, Qt::CaseInsensitive) == 0)
            return table.Text;
    }
    return name;
}

QStringList ColumnCaptions(const QList<TFieldInfo>& infos)
{
    QStringList captions;
    for (const TFieldInfo& info : infos) {
        const auto same = [&info](const TFieldInfo& other) {
            return other.Caption.compare(info.Caption, Qt::CaseInsensitive) == 0;
        };
        // The count includes the item itself, so more than one means a twin, and case is ignored.
        // Two "ID" columns of SUPPLIERS and PARTS give "ID (SUPPLIERS)" and "ID (PARTS)"; a twin
        // without a table keeps its bare caption.
        const bool twin = std::count_if(infos.begin(), infos.end(), same) > 1;
        captions << (twin && !info.TableName.isEmpty()
                ? QStringLiteral("%1 (%2)").arg(info.Caption, info.TableName)
                : info.Caption);
    }
    return captions;
}

QString FindIdTable(const QList<TFieldInfo>& infos, const QString& sql)
{
    // The first info whose field is exactly "ID" (case-sensitive) decides, even when it has no
    // table.
    for (const TFieldInfo& info : infos)
        if (info.FieldName == QLatin1String("ID"))
            return info.TableName.isEmpty() ? QString() : TableOfAlias(FromText(sql), info.TableName);
    return QString();
}

QString LinkedSQL(const QString& sql, const QString& linkField)
{
    QString inner = sql.trimmed();
    // Trailing semicolons are dropped because the text becomes a subquery.
    while (inner.endsWith(';'))
        inner.chop(1);
    // For "SELECT ...;" and the field Code, this gives "SELECT * FROM (SELECT ...) WHERE" followed
    // by Code as BracketName writes it, "= :zidoLinkValue".
    return QStringLiteral("SELECT * FROM (%1) WHERE %2 = :%3")
        .arg(inner, zdb::BracketName(linkField), QLatin1String(LinkValueParam));
}
