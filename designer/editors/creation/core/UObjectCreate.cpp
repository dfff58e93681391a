/*
 * Inserts object rows of the design and lists the categories in use. TObjectCreation::Insert adds
 * the common columns to the caller's, takes the next display order and passes the map to
 * InsertRow, which builds a parameterized INSERT; a duplicate key becomes the caller's refusal
 * text.
 */
#include "UObjectCreate.h"

#include "Connection.h"
#include "DesignObjects.h"

#include <QDateTime>
#include <algorithm>

qint64 InsertRow(zdb::TConnection& connection, const QString& table, const QVariantMap& values)
{
    QStringList names, params;
    QVariantMap numbered;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names.append(QLatin1Char('[') + it.key() + QLatin1Char(']'));
        // Columns are bracket-quoted and bound through numbered parameters in the map's key order:
        // {CAPTION, NORDER} gives ([CAPTION], [NORDER]) VALUES (:P0, :P1).
        params.append(QStringLiteral(":P%1").arg(numbered.size()));
        numbered.insert(QStringLiteral("P%1").arg(numbered.size()), it.value());
    }
    connection.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, names.join(QLatin1String(", ")), params.join(QLatin1String(", "))),
        numbered);
    return connection.LastInsertId();
}

QStringList TObjectCreation::Categories(const QString& defaultCategory) const
{
    QStringList categories;
    zdb::TStatement q = fDesign.Prepare(QStringLiteral(
        "SELECT CATEGORY FROM T_FORM WHERE CATEGORY<>'' UNION SELECT CATEGORY FROM T_VIEW WHERE CATEGORY<>'' "
        "UNION SELECT CATEGORY FROM T_REPORT WHERE CATEGORY<>'' UNION SELECT CATEGORY FROM T_QSTAT "
        "WHERE CATEGORY<>'' ORDER BY 1"));
    while (q.Next())
        categories.append(q.Value(0).toString());
    // The default category is offered even before any object uses it, inserted before the first
    // entry that sorts after it case-insensitively: with Archive and Sales, Other lands between
    // them.
    if (!defaultCategory.isEmpty() && !categories.contains(defaultCategory, Qt::CaseInsensitive)) {
        const auto at = std::find_if(categories.cbegin(), categories.cend(),
            [&](const QString& c) { return c.compare(defaultCategory, Qt::CaseInsensitive) > 0; });
        categories.insert(at - categories.cbegin(), defaultCategory);
    }
    return categories;
}

void TObjectCreation::CheckLengths(const QString& caption, const QString& category,
    const QString& captionError, const QString& categoryError)
{
    // One character or none is refused, so captions and categories need at least two.
    if (caption.size() <= 1)
        throw EZidoError(captionError);
    if (category.size() <= 1)
        throw EZidoError(categoryError);
}

int TObjectCreation::NextOrder() const
{
    return fDesign.Scalar(QStringLiteral("SELECT MAX(NORDER) FROM %1").arg(ObjectTable(fKind))).toInt() + 1;
}

int TObjectCreation::Insert(
    const QString& caption, const QString& category, const QVariantMap& columns, const QString& alreadyExist)
{
    QVariantMap values = columns;
    values.insert(QStringLiteral("CREATED"), QDateTime::currentDateTime());
    values.insert(QStringLiteral("NORDER"), NextOrder());
    values.insert(QStringLiteral("CAPTION"), caption);
    values.insert(QStringLiteral("CATEGORY"), category);
    const QString table = ObjectTable(fKind);
    try {
        return int(InsertRow(fDesign, table, values));
    } catch (const zdb::EDatabaseError& e) {
        // Only duplicate-key errors get the caller's text; other database errors propagate
        // unchanged.
        if (e.Kind() == zdb::TDbErrorKind::Duplicate)
            throw EZidoError(alreadyExist);
        throw;
    }
}
