/*
 * Copies a query's rows into a temporary table on a second connection from a worker thread, then
 * serves them by position on the window's thread through a paged cache. The worker reaches the
 * object only through a weak owner pointer and a queued call to Finished. The destructor clears
 * that pointer, then stops and joins the worker before the members go. Until Finished sets fReady,
 * Count is zero and no row exists.
 */
#include "TSortedRows.h"

#include "DataSetMessages.h"
#include "TKeySetCursor.h"

#include <QCoreApplication>
#include <algorithm>
#include <sqlite3.h>

namespace zdb {

namespace {

constexpr char kTable[] = "zdbSorted";

int StopWhenAsked(void* stop)
{
    // A non-zero return from an SQLite progress handler interrupts the running statement, so
    // setting the flag ends the copy.
    return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

} // namespace

std::unique_ptr<TSortedRows> TSortedRows::Start(
    TConnection& connection, const TQueryText& text, std::function<void(std::exception_ptr error)> ready)
{
    // Prepared on the caller's connection first, so that errors in the query raise from Start on
    // the caller's thread.
    const TStatement statement = connection.Prepare(text.Sql);
    std::unique_ptr<TConnection> copy = connection.OpenReader();
    if (!copy)
        return nullptr;
    std::unique_ptr<TSortedRows> rows(new TSortedRows(std::move(copy), QueryColumns(connection, statement, text),
        ComputedColumns(statement), std::move(ready)));
    // The worker holds references to fCopy and fStop, and the destructor joins it before those
    // members are destroyed.
    rows->fWorker = std::thread(Copy, std::ref(*rows->fCopy), text, std::ref(rows->fStop),
        std::weak_ptr<TOwner>(rows->fOwner));
    return rows;
}

TSortedRows::TSortedRows(std::unique_ptr<TConnection> copy, QList<TSourceColumn> columns, std::vector<int> computed,
    std::function<void(std::exception_ptr)> ready)
    : fCopy(std::move(copy))
    , fColumns(std::move(columns))
    , fComputed(std::move(computed))
    , fOnReady(std::move(ready))
    , fOwner(std::make_shared<TOwner>(TOwner { this }))
    , fCache(int(fColumns.size()), PageSize, MaxPages)
{
}

TSortedRows::~TSortedRows()
{
    // Cleared first, so that a Finished call the worker has already queued finds no rows to reach.
    fOwner->Rows = nullptr;
    fStop = true;
    fCopy->Interrupt();
    if (fWorker.joinable())
        fWorker.join();
}

// The copy and its size; its end is told on the window's thread, to the rows if they are still there.
void TSortedRows::Copy(TConnection& copy, const TQueryText& text, std::atomic<bool>& stop,
    std::weak_ptr<TOwner> owner)
{
    int count = 0;
    std::exception_ptr error;
    try {
        // The handler runs every 1000 virtual machine steps and checks `stop`.
        sqlite3_progress_handler(copy.Handle(), 1000, StopWhenAsked, &stop);
        {
            // The copying statement ends with this block, before the count is read.
            TStatement rows = copy.PrepareTempCopy(QLatin1String(kTable), text.Sql);
            BindUsedParams(rows, text.Sql, text.Params);
            rows.Execute();
        }
        count = copy.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(kTable)).toInt();
    } catch (...) {
        error = std::current_exception();
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [owner, count, error] {
            // Nothing is called when the rows were destroyed, or are being destroyed, in the
            // meantime.
            if (const auto live = owner.lock(); live && live->Rows)
                live->Rows->Finished(count, error);
        },
        Qt::QueuedConnection);
}

// The callback goes last: it may drop the rows.
void TSortedRows::Finished(int count, std::exception_ptr error)
{
    // The worker has already posted this call, so the join only waits for it to return.
    fWorker.join();
    sqlite3_progress_handler(fCopy->Handle(), 0, nullptr, nullptr);
    if (!error) {
        try {
            fCount = count;
            // Set before typing the columns, since Row finds no row until fReady is true.
            fReady = true;
            // Computed columns take their type from the first row only.
            TypeComputedColumns(fColumns, fComputed, [this](int row) { return Row(row); }, 1);
        } catch (...) {
            fReady = false;
            error = std::current_exception();
        }
    }
    fOnReady(error);
}

const QVariant* TSortedRows::Row(int pos)
{
    if (!Exists(pos))
        return nullptr;
    if (const QVariant* row = fCache.Find(pos))
        return row;
    if (!fPage)
        fPage.emplace(fCopy->PrepareNative(QStringLiteral("SELECT * FROM temp.") + QLatin1String(kTable)
            + QStringLiteral(" WHERE rowid > :after ORDER BY rowid LIMIT :rows")));
    // Rows are read a whole page at a time. For pos 600, first is 512, and the rows after rowid
    // 512, up to 256 of them, fill positions 512 on.
    const int first = fCache.PageOf(pos) * PageSize;
    fPage->Bind(QStringLiteral("after"), first);
    fPage->Bind(QStringLiteral("rows"), PageSize);
    const int n = int(fColumns.size());
    int p = first;
    for (; fPage->Next(); ++p)
        fPage->StoredValues(0, n, fCache.Emplace(p));
    // Only a page that starts within the gapless prefix extends fRead. With fRead at 512, reading
    // page 2 raises it to 768, while reading page 3 leaves it.
    if (first <= fRead)
        fRead = std::max(fRead, p);
    return fCache.Find(pos);
}

const QVariant* TSortedRows::Current(int pos)
{
    const QVariant* row = Row(pos);
    // Pinning keeps this row's page out of eviction, so the pointer returned here outlives reads
    // of other rows.
    if (row)
        fCache.Pin(pos);
    return row;
}

void TSortedRows::Update(int, const std::vector<int>&, const std::vector<QVariant>&)
{
    throw EZidoError(DataSetMessages::DataSetReadOnly());
}

void TSortedRows::Insert(int, const std::vector<int>&, const std::vector<QVariant>&)
{
    throw EZidoError(DataSetMessages::DataSetReadOnly());
}

void TSortedRows::Delete(int)
{
    throw EZidoError(DataSetMessages::DataSetReadOnly());
}

} // namespace zdb
