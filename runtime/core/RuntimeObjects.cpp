/*
 * Builds the ribbon's object list and per-object lookups from the application database. Each
 * design kind maps through kKinds to its table, key column and grant table. Pages unions one
 * select per kind and, unless the login has all rights, binds the login's profile once for each
 * kind. The connection and the login state are held by reference, so both must outlive the object.
 */
#include "RuntimeObjects.h"

#include "Connection.h"

namespace {

struct TKindTables {
    const char* Table;
    const char* Key;
    const char* Rights;     // the profile's grants
    const char* RightsKey;
    bool HasVisibleFlag;
};

const TKindTables kKinds[] = {
    { "T_FORM", "PK_FORM", "T_SECURITY_FORM", "FK_FORM", true },
    { "T_VIEW", "PK_VIEW", "T_SECURITY_VIEW", "FK_VIEW", true },
    { "T_REPORT", "PK_REPORT", "T_SECURITY_REPORT", "FK_REPORT", false },
    { "T_QSTAT", "PK_QSTAT", "T_SECURITY_QSTAT", "FK_QSTAT", false },
};

const TKindTables& TablesOf(TDesignObjectType kind)
{
    // The enum values 0 to 3 are the indices of kKinds, so a new kind needs its row at the
    // matching place.
    return kKinds[static_cast<int>(kind)];
}

// The select of one kind: the objects, restricted to the profile's grants unless `all`.
QString SelectOf(int kind, bool all)
{
    const TKindTables& k = kKinds[kind];
    // The kind number is written as a literal OBJECT_TYPE, so each row of the union carries its
    // kind, and Pages turns it back into the enum.
    QString sql = QStringLiteral("SELECT CATEGORY, NORDER, %1 AS OBJECT_TYPE, %2 AS ID, CAPTION FROM %3")
                      .arg(kind)
                      .arg(QLatin1String(k.Key), QLatin1String(k.Table));
    QStringList where;
    if (!all) {
        // Joins the grant table and T_SECURITY_PROFIL. Each kind gets its own parameter, PROFIL1
        // to PROFIL4 (kind + 1), because the four selects of the union are bound separately. For
        // views this gives FROM T_VIEW, T_SECURITY_VIEW, T_SECURITY_PROFIL WHERE FVISIBLE=true AND
        // PK_VIEW=FK_VIEW AND PK_PROFIL=FK_PROFIL AND PROFIL=:PROFIL2.
        sql += QStringLiteral(", %1, T_SECURITY_PROFIL").arg(QLatin1String(k.Rights));
        where << QStringLiteral("%1=%2 AND PK_PROFIL=FK_PROFIL AND PROFIL=:PROFIL%3")
                     .arg(QLatin1String(k.Key), QLatin1String(k.RightsKey))
                     .arg(kind + 1);
    }
    if (k.HasVisibleFlag)
        where.prepend("FVISIBLE=true");
    // With all rights, reports and statistics queries have no condition at all, so no WHERE is
    // added.
    return where.isEmpty() ? sql : sql + " WHERE " + where.join(" AND ");
}

} // namespace

TRuntimeObjects::TRuntimeObjects(zdb::TConnection& design, const TLoginState& login)
    : fDesign(design), fLogin(login)
{
}

QList<TObjectPage> TRuntimeObjects::Pages() const
{
    QStringList selects;
    for (int kind = 0; kind < 4; ++kind)
        selects << SelectOf(kind, fLogin.AllRights);
    // ORDER BY 1,2 sorts by category, then by NORDER, so each category's rows arrive together.
    zdb::TStatement query = fDesign.Prepare(selects.join(" UNION ") + " ORDER BY 1,2 ASC");
    if (!fLogin.AllRights)
        for (int kind = 1; kind <= 4; ++kind)
            query.Bind(QStringLiteral("PROFIL%1").arg(kind), fLogin.LoggedProfile);
    QList<TObjectPage> pages;
    while (query.Next()) {
        const QString category = query.Value(0).toString();
        if (category.isEmpty())
            continue; // objects without a category get no button
        // A new page starts each time the category changes. This grouping is correct only because
        // the rows come sorted by category.
        if (pages.isEmpty() || pages.last().Category != category)
            pages.append({ category, {} });
        pages.last().Objects.append({ category, static_cast<TDesignObjectType>(query.Value(2).toInt()),
            query.Value(3).toInt(), query.Value(4).toString() });
    }
    return pages;
}

QByteArray TRuntimeObjects::Icon(TDesignObjectType kind, int id) const
{
    const TKindTables& k = TablesOf(kind);
    zdb::TStatement query = fDesign.Prepare(
        QStringLiteral("SELECT ICON, ICON_TYPE FROM %1 WHERE %2=:ID").arg(QLatin1String(k.Table), QLatin1String(k.Key)));
    query.Bind("ID", id);
    // A row whose icon or icon type is null gives empty bytes, the same as a missing row.
    if (!query.Next() || query.IsNull(0) || query.IsNull(1))
        return QByteArray();
    return query.Value(0).toByteArray();
}

QString TRuntimeObjects::Caption(TDesignObjectType kind, int id) const
{
    const TKindTables& k = TablesOf(kind);
    return fDesign
        .Scalar(QStringLiteral("SELECT CAPTION FROM %1 WHERE %2=:ID")
                    .arg(QLatin1String(k.Table), QLatin1String(k.Key)),
            { { "ID", id } })
        .toString();
}

std::pair<int, QString> TRuntimeObjects::FormOfTable(const QString& table) const
{
    zdb::TStatement query = fDesign.Prepare("SELECT PK_FORM, CAPTION FROM T_FORM WHERE TABLE_NAME=:TABLE_NAME");
    query.Bind("TABLE_NAME", table);
    // An empty table name returns id 0 without reading a row. When several forms use the same
    // table, the first row returned is taken.
    if (table.isEmpty() || !query.Next())
        return { 0, QString() };
    return { query.Value(0).toInt(), query.Value(1).toString() };
}
