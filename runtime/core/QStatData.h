#pragma once

// What the statistics window reads: the grouping fields of a statistics query from the
// application database, and the slices of one field counted in the data database.
#include <QList>
#include <QString>
#include <optional>

namespace zdb {
class TConnection;
class TQueryDataSet;
}

// A grouping field as the window's menu shows it.
struct TStatField {
    QString Caption;
    int Id = 0; // PK_QSTAT_FIELD
};

// The grouping fields of a statistics query, by NORDER.
QList<TStatField> StatFields(zdb::TConnection& design, int qstatId);

// What a grouping field counts; none when its row has gone from the design.
struct TStatFieldQuery {
    QString Table, Field;
    int SortMode = 0;
};
std::optional<TStatFieldQuery> StatFieldQuery(zdb::TConnection& design, int statFieldId);

// One value of a field with the number of records holding it; a null has the empty label.
struct TStatSlice {
    QString Label;
    qint64 Count = 0;
    bool operator==(const TStatSlice&) const = default;
};

// Opens `query` (on the data connection) on the counting SQL of the field and reads its
// slices in the query's order; values of one label (a null and an empty text) are counted
// as one slice. The query stays open on them.
QList<TStatSlice> ReadSlices(zdb::TQueryDataSet& query, const TStatFieldQuery& field);
