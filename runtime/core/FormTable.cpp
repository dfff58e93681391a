/*
 * Wraps the row source of a form table so that each update and insert runs the table's BeforeWrite
 * hook and the write in one transaction. Every read passes straight to the inner source; Delete
 * passes through without the hook or a transaction of its own.
 */
#include "FormTable.h"

#include "TRowSource.h"

namespace {

class TTransactedSource : public zdb::TRowSource {
public:
    TTransactedSource(std::unique_ptr<zdb::TRowSource> inner, TFormTable& table)
        : fInner(std::move(inner))
        , fTable(table)
    {
    }

    const QList<zdb::TSourceColumn>& Columns() const override { return fInner->Columns(); }
    bool CanModify() const override { return fInner->CanModify(); }
    bool Exists(int pos) override { return fInner->Exists(pos); }
    int Count() override { return fInner->Count(); }
    int FetchedCount() const override { return fInner->FetchedCount(); }
    bool AtEnd() const override { return fInner->AtEnd(); }
    int CountAll() override { return fInner->CountAll(); }
    const QVariant* Row(int pos) override { return fInner->Row(pos); }
    const QVariant* Current(int pos) override { return fInner->Current(pos); }
    qint64 Key(int pos) override { return fInner->Key(pos); }
    int PositionOf(qint64 key) override { return fInner->PositionOf(key); }

    void Update(int pos, const std::vector<int>& columns, const std::vector<QVariant>& values) override
    {
        Write([&] { fInner->Update(pos, columns, values); });
    }
    void Insert(int pos, const std::vector<int>& columns, const std::vector<QVariant>& values) override
    {
        Write([&] { fInner->Insert(pos, columns, values); });
    }
    // No BeforeWrite and no transaction here, unlike Update and Insert.
    void Delete(int pos) override { fInner->Delete(pos); }

private:
    void Write(const std::function<void()>& write)
    {
        zdb::TConnection& connection = fTable.Connection();
        if (connection.InTransaction()) { // the caller's transaction holds both
            if (fTable.BeforeWrite)
                fTable.BeforeWrite();
            write();
            return;
        }
        // Commit is reached only when both the hook and the write return; an exception skips it.
        zdb::TTransactionGuard transaction(connection);
        if (fTable.BeforeWrite)
            fTable.BeforeWrite();
        write();
        transaction.Commit();
    }

    std::unique_ptr<zdb::TRowSource> fInner;
    TFormTable& fTable;
};

} // namespace

std::unique_ptr<zdb::TRowSource> TFormTable::OpenSource(
    const QString& where, const QVariantMap& params, const QString& orderBy)
{
    // The base source is opened as before and only wrapped, so reading behaves the same.
    return std::make_unique<TTransactedSource>(TTableDataSet::OpenSource(where, params, orderBy), *this);
}
