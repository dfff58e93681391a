/*
 * Reads and changes the four kinds of design objects (forms, views, reports and statistics
 * queries) by running SQL on the shared connection. Load merges the four tables into one list,
 * where the kind is the OBJECT_TYPE column: 0 for a form, 1 for a view, 2 for a report and 3 for a
 * statistics query. The other methods take that kind back, and ObjectTable and ObjectKey turn it
 * into the table and its key column. Nothing is kept between calls except the connection.
 */
#include "ObjectStore.h"

#include "Connection.h"
#include "ULang.h"

// Statistics queries are joined with T_FORM, so their object name is the table name of their form,
// and a query whose form row is missing does not appear.
static const char* const SelectObjects =
    "SELECT CATEGORY, NORDER, 0 as OBJECT_TYPE, PK_FORM AS ID, CAPTION, TABLE_NAME AS OBJECT_NAME, "
    "CREATED, UPDATED, ICON FROM T_FORM "
    "UNION SELECT CATEGORY, NORDER, 1 as OBJECT_TYPE, PK_VIEW AS ID, CAPTION, '' AS OBJECT_NAME, "
    "CREATED, UPDATED, ICON FROM T_VIEW "
    "UNION SELECT CATEGORY, NORDER, 2 as OBJECT_TYPE, PK_REPORT AS ID, CAPTION, '' AS OBJECT_NAME, "
    "CREATED, UPDATED, ICON FROM T_REPORT "
    "UNION SELECT T_QSTAT.CATEGORY, T_QSTAT.NORDER, 3 as OBJECT_TYPE, T_QSTAT.PK_QSTAT AS ID, "
    "T_QSTAT.CAPTION, T_FORM.TABLE_NAME AS OBJECT_NAME, T_QSTAT.CREATED, T_QSTAT.UPDATED, T_QSTAT.ICON "
    "FROM T_QSTAT, T_FORM WHERE PK_FORM=FK_FORM "
    "ORDER BY 1,2,3,4 ASC";

QList<TDesignObject> TObjectStore::Load() const
{
    QList<TDesignObject> objects;
    zdb::TStatement q = fConnection.Prepare(QString::fromLatin1(SelectObjects));
    while (q.Next()) {
        TDesignObject o;
        o.Category = q.Value(0).toString();
        o.Order = q.Value(1).toInt();
        o.Kind = q.Value(2).toInt();
        o.Id = q.Value(3).toInt();
        o.Caption = q.Value(4).toString();
        o.ObjectName = q.Value(5).toString();
        o.Created = q.Value(6).toString();
        o.Updated = q.Value(7).toString();
        o.Icon = q.Value(8).toByteArray();
        objects.append(o);
    }
    return objects;
}

void TObjectStore::Delete(int kind, int id)
{
    const QString key = ObjectKey(kind);
    // The key column is also used as the bind name, so a key column K gives DELETE FROM <table>
    // WHERE K=:K.
    fConnection.Execute(QStringLiteral("DELETE FROM %1 WHERE %2=:%2").arg(ObjectTable(kind), key), {{key, id}});
}

QStringList TObjectStore::RelationListUsers(int formId) const
{
    QStringList captions;
    // R is a field of another form that takes its values from field S of this form. DISTINCT lists
    // each such form once, however many of these fields it has. R.FK_FORM<>:FORM leaves out the
    // form's own fields.
    zdb::TStatement q = fConnection.Prepare(QStringLiteral(
        "SELECT DISTINCT T_FORM.CAPTION FROM T_FORM, T_FORM_FIELDS AS R, T_FORM_FIELDS AS S "
        "WHERE T_FORM.PK_FORM=R.FK_FORM AND R.FIELD_TYPE=5 AND R.LIST_TYPE=2 "
        "AND R.FK_FORM_FIELD=S.PK_FORM_FIELD AND S.FK_FORM=:FORM AND R.FK_FORM<>:FORM ORDER BY 1"));
    q.Bind(QStringLiteral("FORM"), formId);
    while (q.Next())
        captions << q.Value(0).toString();
    return captions;
}

QStringList TObjectStore::QStatsOfForm(int formId) const
{
    QStringList captions;
    zdb::TStatement q = fConnection.Prepare(QStringLiteral("SELECT CAPTION FROM T_QSTAT WHERE FK_FORM=:FORM ORDER BY 1"));
    q.Bind(QStringLiteral("FORM"), formId);
    while (q.Next())
        captions << q.Value(0).toString();
    return captions;
}

void TObjectStore::Rename(int kind, int id, const QString& caption)
{
    if (caption.size() <= 1)
        throw EZidoError(Language.SectionText("frmMain", "msgCaptionLengthError"));
    const QString key = ObjectKey(kind);
    try {
        fConnection.Execute(QStringLiteral("UPDATE %1 SET CAPTION=:CAPTION WHERE %2=:%2").arg(ObjectTable(kind), key),
                            {{QStringLiteral("CAPTION"), caption}, {key, id}});
    } catch (const zdb::EDatabaseError& e) {
        // Only a duplicate-key failure becomes the kind's message, with the caption in place of
        // %1. Every other database error is raised again unchanged.
        if (e.Kind() == zdb::TDbErrorKind::Duplicate)
            throw EZidoError(ObjectAlreadyExistText(kind).arg(caption));
        throw;
    }
}

void TObjectStore::Move(const QList<TDesignObject>& category, int index, int step)
{
    const QList<TOrderUpdate> updates = PlanMove(category, index, step);
    // When there are no changed orders, no transaction is opened. Otherwise the updates are
    // written one after another, and Commit runs only after the last one, so an Execute that
    // throws leaves the guard uncommitted.
    if (updates.isEmpty())
        return;
    zdb::TTransactionGuard transaction(fConnection);
    for (const TOrderUpdate& u : updates)
        fConnection.Execute(QStringLiteral("UPDATE %1 SET NORDER=:NORDER WHERE %2=:ID").arg(ObjectTable(u.Kind), ObjectKey(u.Kind)),
                            {{QStringLiteral("NORDER"), u.Order}, {QStringLiteral("ID"), u.Id}});
    transaction.Commit();
}
