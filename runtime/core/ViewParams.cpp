/*
 * Fills the parameters of a view's query. PrepareViewQuery takes their texts from values given
 * beforehand or from the ask callback, then converts each text to the type of the column it is
 * compared with. ParamColumnTypes finds that column in the tokenized SQL: a parameter beside a
 * comparison, or inside BETWEEN … AND, names the column on the other side. The column's type comes
 * from the table its qualifier names, or else from the first FROM table that has it.
 */
#include "ViewParams.h"

#include "Connection.h"
#include "JetTypes.h"
#include "FieldError.h"
#include "SqlTokenizer.h"
#include "TDataSet.h"
#include "TFieldValue.h"

void TParamValues::Set(const QString& name, const QString& value)
{
    // Names are keyed in capitals, so "qty" and "QTY" share one value; fNames keeps the spelling
    // and order of the first Set.
    const QString key = name.toUpper();
    if (!fValues.contains(key))
        fNames << name;
    fValues.insert(key, value);
}

QString TParamValues::Value(const QString& name) const
{
    // An unknown name gives an empty string.
    return fValues.value(name.toUpper());
}

void TParamValues::Clear()
{
    fNames.clear();
    fValues.clear();
}

namespace {

bool IsCompare(const zdb::TToken& token)
{
    static const char* const symbols[] = { "=", "<>", "!=", "<", ">", "<=", ">=" };
    for (const char* symbol : symbols)
        if (token.Is(symbol))
            return true;
    return token.IsWord("LIKE");
}

struct TColumnRef {
    QString Table, Field;
};

// The column reference ending at token `last` (T.F or F).
std::optional<TColumnRef> RefEndingAt(const QList<zdb::TToken>& tokens, qsizetype last)
{
    if (last < 0 || !tokens[last].IsName())
        return std::nullopt;
    // Example: for "T.QTY = :P" the tokens are T . QTY = :P. The parameter is at index 4 and the
    // reference ends at index 2, where tokens 1 and 0 give table T and field QTY.
    if (last >= 2 && tokens[last - 1].Is(".") && tokens[last - 2].IsName())
        return TColumnRef { tokens[last - 2].Text, tokens[last].Text };
    return TColumnRef { QString(), tokens[last].Text };
}

// The column reference starting at token `first`.
std::optional<TColumnRef> RefStartingAt(const QList<zdb::TToken>& tokens, qsizetype first)
{
    if (first >= tokens.size() || !tokens[first].IsName())
        return std::nullopt;
    if (first + 2 < tokens.size() && tokens[first + 1].Is(".") && tokens[first + 2].IsName())
        return TColumnRef { tokens[first].Text, tokens[first + 2].Text };
    return TColumnRef { QString(), tokens[first].Text };
}

std::optional<TColumnRef> ComparedColumn(const QList<zdb::TToken>& tokens, qsizetype at)
{
    const auto is = [&](qsizetype i, const char* word) { return i >= 0 && i < tokens.size() && tokens[i].IsWord(word); };
    // Covers "QTY = :P" and "QTY BETWEEN :P", where the column ends two tokens before the
    // parameter.
    if (at >= 1 && (IsCompare(tokens[at - 1]) || tokens[at - 1].IsWord("BETWEEN")))
        return RefEndingAt(tokens, at - 2);
    // The second bound: in "QTY BETWEEN :A AND :B", at :B the tokens before it are AND, :A and
    // BETWEEN, so the column ends four tokens back.
    if (is(at - 1, "AND") && at >= 3 && tokens[at - 2].Kind == zdb::TTokenKind::Param && is(at - 3, "BETWEEN"))
        return RefEndingAt(tokens, at - 4);
    // The parameter first, as in ":P = QTY".
    if (at + 1 < tokens.size() && IsCompare(tokens[at + 1]))
        return RefStartingAt(tokens, at + 2);
    return std::nullopt;
}

QString ColumnType(zdb::TConnection& connection, const QString& table, const QString& field)
{
    try {
        // The first column whose name matches, ignoring case, gives its engine type text.
        for (const zdb::TColumnInfo& column : connection.GetColumns(table))
            if (column.Name.compare(field, Qt::CaseInsensitive) == 0)
                return column.Type;
    } catch (const std::exception&) {
        // not a table of this database
    }
    return QString();
}

// The tables that the FROM text names.
QStringList FromTables(zdb::TConnection& connection, const QString& fromText)
{
    QStringList tables;
    const QStringList known = connection.GetTableNames();
    try {
        // Only tokens that are known table names are kept, each once, so keywords and aliases in
        // the FROM text drop out.
        for (const zdb::TToken& token : zdb::Tokenize(fromText))
            if (token.IsName() && known.contains(token.Text, Qt::CaseInsensitive)
                && !tables.contains(token.Text, Qt::CaseInsensitive))
                tables << token.Text;
    } catch (const std::exception&) {
        // an unreadable FROM text names nothing
    }
    return tables;
}

} // namespace

QHash<QString, QString> ParamColumnTypes(zdb::TConnection& connection, const QString& sql)
{
    QHash<QString, QString> types;
    QList<zdb::TToken> tokens;
    try {
        tokens = zdb::Tokenize(sql);
    } catch (const std::exception&) {
        return types;
    }
    const QString from = FromText(sql);
    std::optional<QStringList> fromTables;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // Only the first occurrence of a name, compared in capitals, sets its type.
        if (tokens[i].Kind != zdb::TTokenKind::Param || types.contains(tokens[i].Text.toUpper()))
            continue;
        const auto ref = ComparedColumn(tokens, i);
        if (!ref)
            continue;
        QString type;
        if (!ref->Table.isEmpty())
            type = ColumnType(connection, TableOfAlias(from, ref->Table), ref->Field);
        else {
            // The FROM tables are looked up once, and only when an unqualified reference needs
            // them.
            if (!fromTables)
                fromTables = FromTables(connection, from);
            // The first table in FROM order that has the field decides its type.
            for (const QString& table : *fromTables)
                if (type.isEmpty())
                    type = ColumnType(connection, table, ref->Field);
        }
        if (!type.isEmpty())
            types.insert(tokens[i].Text.toUpper(), type);
    }
    return types;
}

namespace {

std::optional<double> ReadNumber(const QString& text, const QLocale& locale)
{
    bool ok = false;
    double value = locale.toDouble(text, &ok);
    // The locale's form is tried first, then the C form with a plain point.
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<bool> ReadYesNo(const QString& text)
{
    static const QStringList yes = { "-1", "1", "true", "yes" }, no = { "0", "false", "no" };
    if (yes.contains(text, Qt::CaseInsensitive))
        return true;
    if (no.contains(text, Qt::CaseInsensitive))
        return false;
    return std::nullopt;
}

} // namespace

std::optional<QVariant> ConvertParamValue(const QString& text, const QString& columnType, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    zdb::TJetType type;
    // Blank text, or a type that does not resolve, keeps the text as typed; a size in parentheses
    // is cut off before the type is resolved.
    if (trimmed.isEmpty() || !zdb::ResolveJetType(columnType.section('(', 0, 0).trimmed(), -1, type))
        return text;
    const QString& sqlType = type.SqlType;
    if (sqlType == QLatin1String("INTEGER") || sqlType == QLatin1String("SMALLINT")
        || sqlType == QLatin1String("TINYINT")) {
        bool ok = false;
        // An integer column takes a whole number first, then any number as a double.
        if (const qlonglong whole = locale.toLongLong(trimmed, &ok); ok)
            return whole;
        if (const auto number = ReadNumber(trimmed, locale))
            return *number;
    } else if (sqlType == QLatin1String("CURRENCY") || sqlType == QLatin1String("DOUBLE")
        || sqlType == QLatin1String("REAL") || sqlType == QLatin1String("NUMERIC")) {
        if (const auto number = ReadNumber(trimmed, locale))
            return *number;
    } else if (sqlType == QLatin1String("DATETIME")) {
        const QDateTime date = zdb::TextToDateTime(trimmed, locale);
        // Dates are the only type whose unreadable text is refused; for the others the text goes
        // through as typed.
        if (!date.isValid())
            return std::nullopt;
        return date;
    } else if (sqlType == QLatin1String("BIT")) {
        if (const auto yes = ReadYesNo(trimmed))
            return *yes;
    }
    return text;
}

bool PrepareViewQuery(zdb::TQueryDataSet& query, const QString& sql, QList<TFieldInfo>* infos,
    TParamValues& values, const TAskParams& ask, const QLocale& locale)
{
    // Any former SQL and its parameters are dropped before the new text is set.
    query.Close();
    query.ClearParams();
    query.SetSQL(PrepareSQL(sql, infos));
    const QStringList names = query.ParamNames();
    if (names.isEmpty())
        return true;
    QStringList given;
    if (values.IsEmpty()) {
        // Without an ask callback the list is empty, and given.value(i) then yields empty text,
        // which each parameter keeps as it is.
        const std::optional<QStringList> asked = ask ? ask(names) : std::optional(QStringList());
        if (!asked) {
            // A cancel clears the SQL, so the query cannot be opened with unbound parameters.
            query.SetSQL(QString());
            return false;
        }
        given = *asked;
    } else {
        for (const QString& name : names)
            given << values.Value(name);
        // Given values serve one preparation only; the next one asks again.
        values.Clear();
    }
    const QHash<QString, QString> types = ParamColumnTypes(query.Connection(), query.SQL());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const std::optional<QVariant> value = ConvertParamValue(given.value(i), types.value(names[i].toUpper()), locale);
        if (!value) {
            query.SetSQL(QString());
            // The error names the parameter and the text that could not be read.
            throw zdb::EFieldError(zdb::TFieldErrorKind::InvalidValue, names[i], given.value(i));
        }
        query.SetParamValue(names[i], *value);
    }
    return true;
}
