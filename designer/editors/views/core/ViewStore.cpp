/*
 * Reads and writes one view's row in T_VIEW through the connection, and lists the categories
 * already used by forms, views and reports. Load and Save share one rule: an empty ICON_TYPE means
 * the view has no icon.
 */
#include "ViewStore.h"

#include "Connection.h"
#include "Errors.h"

TViewProps TViewStore::Load(int viewId) const
{
    zdb::TStatement row = fConnection.Prepare(
        "SELECT QUERY_SRC, CATEGORY, FVISIBLE, ICON, ICON_TYPE FROM T_VIEW WHERE PK_VIEW=:PK_VIEW");
    row.Bind("PK_VIEW", viewId);
    // A missing row throws an error naming the table and the id.
    if (!row.Next())
        throw EZidoError(QStringLiteral("T_VIEW %1").arg(viewId));
    TViewProps view;
    view.Source = row.Value("QUERY_SRC").toString();
    view.Category = row.Value("CATEGORY").toString();
    view.Visible = row.Value("FVISIBLE").toBool();
    view.Icon.Extension = row.Value("ICON_TYPE").toString();
    // The icon bytes are read only when a type is stored.
    if (!view.Icon.Extension.isEmpty())
        view.Icon.Bytes = row.Value("ICON").toByteArray();
    return view;
}

QStringList TViewStore::Categories() const
{
    // UNION removes duplicates across the three tables. Empty categories are left out, and the
    // list is sorted by its only column.
    zdb::TStatement rows = fConnection.Prepare(
        "SELECT CATEGORY FROM T_FORM WHERE CATEGORY<>'' UNION SELECT CATEGORY FROM T_VIEW WHERE CATEGORY<>'' "
        "UNION SELECT CATEGORY FROM T_REPORT WHERE CATEGORY<>'' ORDER BY 1");
    QStringList categories;
    while (rows.Next())
        categories << rows.Value(0).toString();
    return categories;
}

void TViewStore::Save(int viewId, const TViewProps& view, const QDateTime& updated)
{
    // Without an icon, ICON is bound as a null value of byte-array type and ICON_TYPE as an empty
    // QString.
    const bool icon = !view.Icon.Extension.isEmpty();
    fConnection.Execute("UPDATE T_VIEW SET QUERY_SRC=:QUERY_SRC, CATEGORY=:CATEGORY, FVISIBLE=:FVISIBLE, ICON=:ICON, "
                        "ICON_TYPE=:ICON_TYPE, UPDATED=:UPDATED WHERE PK_VIEW=:PK_VIEW",
        {
            { "QUERY_SRC", view.Source },
            { "CATEGORY", view.Category },
            { "FVISIBLE", view.Visible },
            { "ICON", icon ? QVariant(view.Icon.Bytes) : QVariant(QMetaType(QMetaType::QByteArray)) },
            { "ICON_TYPE", icon ? view.Icon.Extension : QString() },
            { "UPDATED", updated },
            { "PK_VIEW", viewId },
        });
}
