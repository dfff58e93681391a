/*
 * Reads a statistics query's row, its ordered grouping fields and its form's candidate fields from
 * the design connection, and writes them back in one transaction. Fields builds the grouping from
 * T_QSTAT_FIELDS first and then asks Candidates for the form's other fields, leaving out every id
 * already grouped. TQStatFieldList then holds the two lists for the editor: Toggle moves a field
 * between them, Up and Down reorder only the grouping, and sort modes pass through KnownMode on
 * the way in and again in Save.
 */
#include "QStatStore.h"

#include "Connection.h"
#include "UQStatSort.h"

#include <QDateTime>
#include <algorithm>

namespace {

// Normalises a stored SORT_MODE by turning it into its sort command and back again. The
// constructor, SetSortMode and Save all pass modes through here.
int KnownMode(int stored)
{
    return StatSortStored(StatSortCommandOf(stored));
}

// Linear search by FieldId that gives the first match's position, or -1 when there is none. For
// example, ids [7, 3] searched for 3 give 1.
qsizetype IndexOf(const QList<TQStatField>& fields, int fieldId)
{
    const auto at = std::find_if(fields.begin(), fields.end(), [&](const TQStatField& f) { return f.FieldId == fieldId; });
    return at == fields.end() ? -1 : at - fields.begin();
}

} // namespace

TQStatFieldList::TQStatFieldList(QList<TQStatField> grouping, QList<TQStatField> candidates)
    : fGrouping(std::move(grouping))
    , fCandidates(std::move(candidates))
{
    // Only modes read for the grouping are normalised here; candidates keep the 0 that Candidates
    // gives them.
    for (TQStatField& f : fGrouping)
        f.SortMode = KnownMode(f.SortMode);
}

int TQStatFieldList::GroupingIndex(int fieldId) const
{
    return int(IndexOf(fGrouping, fieldId));
}

void TQStatFieldList::Toggle(int fieldId)
{
    // An id found in neither list is ignored.
    if (const qsizetype i = IndexOf(fGrouping, fieldId); i >= 0) {
        TQStatField field = fGrouping.takeAt(i);
        // A field leaving the grouping loses its mode, so toggling it back gives it
        // StatSortStored(0), not its earlier mode.
        field.SortMode = 0;
        fCandidates.prepend(field);
    } else if (const qsizetype j = IndexOf(fCandidates, fieldId); j >= 0) {
        TQStatField field = fCandidates.takeAt(j);
        field.SortMode = StatSortStored(0);
        fGrouping.prepend(field);
    }
}

bool TQStatFieldList::CanUp(int fieldId) const
{
    return GroupingIndex(fieldId) > 0;
}

bool TQStatFieldList::CanDown(int fieldId) const
{
    const int i = GroupingIndex(fieldId);
    // Example: with three grouping fields, indices 0 and 1 can move down but index 2 cannot; a
    // candidate (-1) never can.
    return i >= 0 && i < fGrouping.size() - 1;
}

void TQStatFieldList::Up(int fieldId)
{
    if (CanUp(fieldId)) {
        const int i = GroupingIndex(fieldId);
        // Swapping with the neighbour moves the field one place, e.g. index 2 becomes 1 and the
        // field at 1 becomes 2.
        fGrouping.swapItemsAt(i, i - 1);
    }
}

void TQStatFieldList::Down(int fieldId)
{
    if (CanDown(fieldId)) {
        const int i = GroupingIndex(fieldId);
        fGrouping.swapItemsAt(i, i + 1);
    }
}

void TQStatFieldList::SetSortMode(int fieldId, int sortMode)
{
    // Candidates and unknown ids are left unchanged.
    if (const int i = GroupingIndex(fieldId); i >= 0)
        fGrouping[i].SortMode = KnownMode(sortMode);
}

TQStatProps TQStatStore::Props(int qstatId) const
{
    zdb::TStatement q = fDesign.Prepare(
        QStringLiteral("SELECT FK_FORM, CATEGORY, ICON, ICON_TYPE FROM T_QSTAT WHERE PK_QSTAT=:ID"));
    q.Bind(QStringLiteral("ID"), qstatId);
    TQStatProps props;
    // With no row for qstatId the defaults stay: form 0, empty category and no icon.
    if (q.Next()) {
        props.FormId = q.Value(0).toInt();
        props.Category = q.Value(1).toString();
        props.Icon.Extension = q.Value(3).toString();
        // ICON is read only when ICON_TYPE is set, so an empty extension always comes with empty
        // bytes.
        if (!props.Icon.Extension.isEmpty())
            props.Icon.Bytes = q.Value(2).toByteArray();
    }
    return props;
}

TQStatFieldList TQStatStore::Fields(int qstatId, int formId) const
{
    QList<TQStatField> grouping;
    zdb::TStatement q = fDesign.Prepare(QStringLiteral(
        "SELECT T_FORM_FIELDS.PK_FORM_FIELD, T_FORM_FIELDS.CAPTION, T_FORM_FIELDS.FIELD_TYPE, T_QSTAT_FIELDS.SORT_MODE "
        "FROM T_QSTAT_FIELDS, T_FORM_FIELDS WHERE T_QSTAT_FIELDS.FK_FORM_FIELD=T_FORM_FIELDS.PK_FORM_FIELD "
        "AND FK_QSTAT=:ID ORDER BY T_QSTAT_FIELDS.NORDER"));
    q.Bind(QStringLiteral("ID"), qstatId);
    // Rows arrive by NORDER, so list position becomes grouping order; SORT_MODE stays raw here and
    // the TQStatFieldList constructor normalises it.
    while (q.Next())
        grouping.append({ q.Value(0).toInt(), q.Value(1).toString(), FieldTypeFromValue(q.Value(2).toInt()),
            q.Value(3).toInt() });
    QList<TQStatField> candidates = Candidates(formId, grouping);
    return TQStatFieldList(std::move(grouping), std::move(candidates));
}

QList<TQStatField> TQStatStore::Candidates(int formId, const QList<TQStatField>& grouping) const
{
    QList<TQStatField> candidates;
    zdb::TStatement q = fDesign.Prepare(
        QStringLiteral("SELECT PK_FORM_FIELD, CAPTION, FIELD_TYPE FROM T_FORM_FIELDS WHERE FK_FORM=:F AND "
                       "FIELD_TYPE IN (1, 2, 5, 6, 11) ORDER BY CAPTION, PK_FORM_FIELD"));
    q.Bind(QStringLiteral("F"), formId);
    while (q.Next())
        if (IndexOf(grouping, q.Value(0).toInt()) < 0)
            candidates.append({ q.Value(0).toInt(), q.Value(1).toString(), FieldTypeFromValue(q.Value(2).toInt()), 0 });
    return candidates;
}

QList<QPair<QString, int>> TQStatStore::Forms() const
{
    QList<QPair<QString, int>> forms;
    zdb::TStatement q
        = fDesign.Prepare(QStringLiteral("SELECT CAPTION, MIN(PK_FORM) FROM T_FORM GROUP BY CAPTION ORDER BY CAPTION"));
    while (q.Next())
        forms.append({ q.Value(0).toString(), q.Value(1).toInt() });
    return forms;
}

QStringList TQStatStore::GroupingOn(int fieldId) const
{
    QStringList captions;
    // DISTINCT keeps each query caption once, even when several rows match the field.
    zdb::TStatement q = fDesign.Prepare(QStringLiteral(
        "SELECT DISTINCT CAPTION FROM T_QSTAT, T_QSTAT_FIELDS WHERE PK_QSTAT=FK_QSTAT AND FK_FORM_FIELD=:FIELD ORDER BY 1"));
    q.Bind(QStringLiteral("FIELD"), fieldId);
    while (q.Next())
        captions << q.Value(0).toString();
    return captions;
}

void TQStatStore::Save(int qstatId, const TQStatProps& props, const QList<TQStatField>& grouping)
{
    // If any statement below throws, Commit is never reached.
    zdb::TTransactionGuard transaction(fDesign);
    // All stored grouping rows are deleted and the list is inserted afresh, so removed and
    // reordered fields need no separate handling.
    fDesign.Execute(QStringLiteral("DELETE FROM T_QSTAT_FIELDS WHERE FK_QSTAT=:ID"), { { "ID", qstatId } });
    for (int i = 0; i < grouping.size(); ++i)
        fDesign.Execute(QStringLiteral("INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD, SORT_MODE, NORDER) "
                                       "VALUES (:Q, :F, :M, :N)"),
            { { "Q", qstatId }, { "F", grouping[i].FieldId }, { "M", KnownMode(grouping[i].SortMode) }, { "N", i } });
    // Without an extension ICON gets a typed null QByteArray, while ICON_TYPE still gets the empty
    // extension.
    const bool icon = !props.Icon.Extension.isEmpty();
    fDesign.Execute(QStringLiteral("UPDATE T_QSTAT SET FK_FORM=:F, CATEGORY=:C, ICON=:I, ICON_TYPE=:T, UPDATED=:U "
                                   "WHERE PK_QSTAT=:ID"),
        { { "F", props.FormId }, { "C", props.Category },
            { "I", icon ? QVariant(props.Icon.Bytes) : QVariant(QMetaType(QMetaType::QByteArray)) },
            { "T", props.Icon.Extension }, { "U", QDateTime::currentDateTime() }, { "ID", qstatId } });
    transaction.Commit();
}
