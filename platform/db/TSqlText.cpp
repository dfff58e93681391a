/*
 * Scans SQL text without a parser. MaskSqlLiterals blanks the inside of literals and bracketed
 * names while keeping the length unchanged. The other functions run regular expressions on the
 * masked text and take the pieces they return from the original at the same offsets.
 */
#include "TSqlText.h"

#include "DataSetMessages.h"
#include "Errors.h"

#include <QRegularExpression>

namespace zdb {

QString MaskSqlLiterals(const QString& sql)
{
    QString masked = sql;
    QChar close;
    for (qsizetype i = 0; i < masked.size(); ++i) {
        const QChar c = masked[i];
        // `close` holds the delimiter that ends the literal being read; it is null outside any
        // literal.
        if (!close.isNull()) {
            if (c == close) {
                // A doubled quote inside a quoted literal stands for the quote itself and is
                // blanked, while a bracketed name ends at its first closing bracket. For 'it''s'
                // the result is a quote, five spaces and a quote.
                const bool doubled = close != ']' && i + 1 < masked.size() && masked[i + 1] == close;
                if (doubled) {
                    masked[i] = ' ';
                    masked[++i] = ' ';
                    continue;
                }
                close = QChar();
            } else
                masked[i] = ' ';
            continue;
        }
        // The delimiters themselves are kept, so the masked text still shows where each literal
        // lies.
        if (c == '\'' || c == '"')
            close = c;
        else if (c == '[')
            close = ']';
        else if (c == '#' && i + 1 < masked.size() && masked[i + 1].isDigit())
            close = '#';
    }
    return masked;
}

QStringList SqlParameterNames(const QString& sql)
{
    // The look-behind skips a colon that follows a word character or another colon, as in a::b.
    static const QRegularExpression param(QStringLiteral("(?<![\\w:]):([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList names;
    const QString masked = MaskSqlLiterals(sql);
    for (auto it = param.globalMatch(masked); it.hasNext();) {
        const QString name = it.next().captured(1);
        // Names are compared without case, so the first spelling used is the one kept.
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

QString WithoutOrderBy(const QString& sql)
{
    static const QRegularExpression words(
        QStringLiteral("\\bTOP\\b|\\bORDER\\s+BY\\b|[()]"), QRegularExpression::CaseInsensitiveOption);
    const QString masked = MaskSqlLiterals(sql);
    int depth = 0;
    qsizetype order = -1;
    for (auto it = words.globalMatch(masked); it.hasNext();) {
        const auto m = it.next();
        const QChar c = m.captured().at(0);
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (depth == 0 && c.toUpper() == 'T')
            return sql; // TOP n of an order
        else if (depth == 0)
            order = m.capturedStart();
    }
    if (order < 0)
        return sql;
    QString text = sql.left(order);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QString BracketName(const QString& name)
{
    // A bracket inside a name cannot be written in bracket syntax, so such a name, or an empty
    // one, is reported as a field not found.
    if (name.isEmpty() || name.contains(']') || name.contains('['))
        throw EZidoError(DataSetMessages::FieldNotFound(name));
    return '[' + name + ']';
}

namespace {

QString Unbracket(const QString& name)
{
    const QString n = name.trimmed();
    if (n.startsWith('[') && n.endsWith(']'))
        return n.mid(1, n.size() - 2);
    return n;
}

} // namespace

std::optional<TPlainSelect> ParsePlainSelect(const QString& sql)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+(\\[[^\\]]+\\]|[A-Za-z_]\\w*)(.*?)[\\s;]*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression notPlain(
        QStringLiteral("\\b(SELECT|JOIN|GROUP|HAVING|UNION|DISTINCT|DISTINCTROW|TOP|INTO|AS|LIMIT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^(\\[[^\\]]+\\]|[A-Za-z_]\\w*)$"));
    static const QRegularExpression where(QStringLiteral("^\\s*WHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(
        QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);

    const QString masked = MaskSqlLiterals(sql);
    const auto m = shape.match(masked);
    // The keyword search starts at the column list, past the leading SELECT. Any of these words
    // later on, as in a sub-query, join or alias, rejects the statement.
    if (!m.hasMatch() || notPlain.match(masked, m.capturedStart(1)).hasMatch())
        return std::nullopt;
    const auto original = [&](qsizetype from, qsizetype length) { return sql.mid(from, length).trimmed(); };

    TPlainSelect select;
    select.Table = Unbracket(original(m.capturedStart(2), m.capturedLength(2)));
    const QString columns = m.captured(1).trimmed();
    if (columns != QLatin1String("*")) {
        qsizetype from = m.capturedStart(1);
        // The split runs on masked text, so commas inside a bracketed name do not split it; `from`
        // walks the same offsets in the original.
        for (const QString& part : m.captured(1).split(',')) {
            const QString name = original(from, part.size());
            from += part.size() + 1;
            if (!column.match(name).hasMatch())
                return std::nullopt;
            select.Columns << Unbracket(name);
        }
    }

    const qsizetype restStart = m.capturedStart(3);
    const QString rest = m.captured(3);
    const auto order = orderBy.match(rest);
    // The text between the table and ORDER BY must be empty or a WHERE clause.
    const qsizetype whereLength = order.hasMatch() ? order.capturedStart() : rest.size();
    const QString wherePart = rest.left(whereLength);
    if (!wherePart.trimmed().isEmpty()) {
        const auto w = where.match(wherePart);
        if (!w.hasMatch())
            return std::nullopt; // a second table, a join...
        select.Where = original(restStart + w.capturedEnd(), whereLength - w.capturedEnd());
        // A WHERE with nothing after it gives no plain select; the same holds for ORDER BY below.
        if (select.Where.isEmpty())
            return std::nullopt;
    }
    if (order.hasMatch()) {
        select.OrderBy = original(restStart + order.capturedEnd(), rest.size() - order.capturedEnd());
        if (select.OrderBy.isEmpty())
            return std::nullopt;
    }
    return select;
}

} // namespace zdb
