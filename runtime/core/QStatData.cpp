/*
 * Reads a statistic's design and data. StatFields lists its fields in their set order,
 * StatFieldQuery gives one field's table, column and sort mode, and ReadSlices runs StatisticsSQL
 * for those on a query dataset and turns its rows into labelled counts. Rows that display the same
 * text are merged into one slice.
 */
#include "QStatData.h"

#include "Connection.h"
#include "TDataSet.h"
#include "UQStatSort.h"

#include <QHash>
#include <algorithm>

QList<TStatField> StatFields(zdb::TConnection& design, int qstatId)
{
    QList<TStatField> fields;
    zdb::TStatement q = design.Prepare(QStringLiteral(
        "SELECT T_FORM_FIELDS.CAPTION, PK_QSTAT_FIELD FROM T_QSTAT_FIELDS, T_FORM_FIELDS WHERE "
        "T_QSTAT_FIELDS.FK_FORM_FIELD=T_FORM_FIELDS.PK_FORM_FIELD AND FK_QSTAT=:FK_QSTAT ORDER BY T_QSTAT_FIELDS.NORDER"));
    q.Bind(QStringLiteral("FK_QSTAT"), qstatId);
    while (q.Next())
        fields.append({ q.Value(0).toString(), q.Value(1).toInt() });
    return fields;
}

std::optional<TStatFieldQuery> StatFieldQuery(zdb::TConnection& design, int statFieldId)
{
    zdb::TStatement q = design.Prepare(QStringLiteral(
        "SELECT T_FORM.TABLE_NAME, T_FORM_FIELDS.FIELD_NAME, T_QSTAT_FIELDS.SORT_MODE FROM T_QSTAT_FIELDS, "
        "T_FORM_FIELDS, T_FORM WHERE FK_FORM=PK_FORM AND T_QSTAT_FIELDS.FK_FORM_FIELD=T_FORM_FIELDS.PK_FORM_FIELD "
        "AND PK_QSTAT_FIELD=:PK_QSTAT_FIELD"));
    q.Bind(QStringLiteral("PK_QSTAT_FIELD"), statFieldId);
    // An unknown field id, or one whose form field or form no longer exists, matches no row and
    // gives nullopt.
    if (!q.Next())
        return std::nullopt;
    return TStatFieldQuery { q.Value(0).toString(), q.Value(1).toString(), q.Value(2).toInt() };
}

QList<TStatSlice> ReadSlices(zdb::TQueryDataSet& query, const TStatFieldQuery& field)
{
    // Any earlier result is closed before the new SQL is set and opened, so one dataset serves
    // each field in turn.
    query.Close();
    query.SetSQL(StatisticsSQL(field.Table, field.Field, field.SortMode));
    query.Open();
    QList<TStatSlice> slices;
    QHash<QString, qsizetype> byLabel;
    bool merged = false;
    // Column 0 holds the value and StatCountColumn the count; both fields are looked up once and
    // read on each row.
    const zdb::TField& value = query.Fields(0);
    const zdb::TField& count = query.FieldByName(QLatin1String(StatCountColumn));
    for (query.First(); !query.Eof(); query.Next()) {
        // values shown alike (a null and an empty text) are one slice, where the first stood
        const QString label = value.DisplayText();
        if (const auto at = byLabel.constFind(label); at != byLabel.constEnd()) {
            slices[*at].Count += count.AsInteger();
            merged = true;
        } else {
            byLabel.insert(label, slices.size());
            slices.append({ label, count.AsInteger() });
        }
    }
    const auto mode = TStatSortMode(field.SortMode);
    // Merging adds counts, so an order by count from the SQL may no longer hold: a 5, null 3,
    // empty 3 becomes a 5, empty 6 and is re-sorted to empty 6, a 5. Other modes keep the order of
    // first appearance.
    if (merged && (mode == TStatSortMode::CountDesc || mode == TStatSortMode::CountAsc))
        std::stable_sort(slices.begin(), slices.end(), [mode](const TStatSlice& x, const TStatSlice& y) {
            return mode == TStatSortMode::CountDesc ? x.Count > y.Count : x.Count < y.Count;
        });
    return slices;
}
