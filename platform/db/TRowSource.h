#pragma once

#include "Connection.h"
#include "TFieldValue.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace zdb {

struct TSourceColumn {
    QString Name;
    TFieldType Type;
    bool Required = false; // declared NOT NULL, and not filled by the engine
    bool ReadOnly = false;
    QString Caption; // as the statement names it, when Name had to differ from a twin's
};

// The rows behind a data set, in cursor order (positions from 0). Values are in storage
// form, one per column of Columns().
class TRowSource {
public:
    virtual ~TRowSource() = default;

    virtual const QList<TSourceColumn>& Columns() const = 0;
    virtual bool CanModify() const = 0;

    virtual bool Exists(int pos) = 0; // fetches as far as needed
    virtual int Count() = 0;
    virtual int FetchedCount() const = 0; // the rows read so far from the first on, without a gap
    virtual bool AtEnd() const = 0;       // every row has been reached
    virtual int CountAll() = 0;           // every row, counted without reading them all
    // A statement with one row per row, to count them a few at a time; none when the number is
    // known or cheap (CountAll then).
    virtual std::optional<TStatement> CountingSteps() { return std::nullopt; }
    virtual const QVariant* Row(int pos) = 0; // null when pos does not exist
    // The row of the current record: it stays where it is until the next call, whatever
    // other rows are read (after a change at or before it, its values may be null).
    virtual const QVariant* Current(int pos) = 0;
    virtual qint64 Key(int pos) = 0;          // the bookmark of a row
    virtual int PositionOf(qint64 key) = 0;   // -1 when the row is not there

    // Changes: `columns` are indexes into Columns(), `values` a whole row.
    virtual void Update(int pos, const std::vector<int>& columns, const std::vector<QVariant>& values) = 0;
    virtual void Insert(int pos, const std::vector<int>& columns, const std::vector<QVariant>& values) = 0;
    virtual void Delete(int pos) = 0;
};

} // namespace zdb
