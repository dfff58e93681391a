#pragma once

#include "TQueryCursor.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace zdb {

// The rows of a query in an order that may take a full sort, made away from the window's
// thread: a second connection on the same file copies them, in their order, into a temporary
// table of its own on a worker thread, and holds the file only while it reads it. The rows are
// then read from the copy by position on the window's thread. Read-only.
class TSortedRows : public TRowSource {
public:
    static constexpr int PageSize = 256;
    static constexpr int MaxPages = 16;

    // Prepares the query (its errors raise here) and starts the copy; `ready` is called on the
    // window's thread once the rows are there, with the copy's error or null. None when no
    // second connection can read the file now (TConnection::OpenReader).
    static std::unique_ptr<TSortedRows> Start(
        TConnection& connection, const TQueryText& text, std::function<void(std::exception_ptr error)> ready);
    ~TSortedRows() override; // stops a copy still running

    bool Ready() const { return fReady; }

    const QList<TSourceColumn>& Columns() const override { return fColumns; }
    bool CanModify() const override { return false; }
    bool Exists(int pos) override { return fReady && pos >= 0 && pos < fCount; }
    int Count() override { return fReady ? fCount : 0; }
    int FetchedCount() const override { return fRead; }
    bool AtEnd() const override { return fReady && fRead >= fCount; }
    int CountAll() override { return Count(); }
    const QVariant* Row(int pos) override;
    const QVariant* Current(int pos) override;
    qint64 Key(int pos) override { return Exists(pos) ? pos : -1; }
    int PositionOf(qint64 key) override { return key >= 0 && key < fCount && fReady ? int(key) : -1; }

    void Update(int, const std::vector<int>&, const std::vector<QVariant>&) override;
    void Insert(int, const std::vector<int>&, const std::vector<QVariant>&) override;
    void Delete(int) override;

private:
    struct TOwner {
        TSortedRows* Rows; // null once the rows have gone
    };

    TSortedRows(std::unique_ptr<TConnection> copy, QList<TSourceColumn> columns, std::vector<int> computed,
        std::function<void(std::exception_ptr)> ready);
    static void Copy(TConnection& copy, const TQueryText& text, std::atomic<bool>& stop,
        std::weak_ptr<TOwner> owner); // on the worker
    void Finished(int count, std::exception_ptr error);

    std::unique_ptr<TConnection> fCopy;
    QList<TSourceColumn> fColumns;
    std::vector<int> fComputed;
    std::function<void(std::exception_ptr)> fOnReady;
    std::shared_ptr<TOwner> fOwner;
    std::atomic<bool> fStop = false;
    bool fReady = false;
    int fCount = 0;
    int fRead = 0; // rows read from the first on, without a gap
    TRowCache fCache;
    std::optional<TStatement> fPage;
    std::thread fWorker;
};

} // namespace zdb
