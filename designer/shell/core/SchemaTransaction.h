#pragma once

#include "Connection.h"

// A transaction in which tables may be rebuilt; rolled back unless committed.
class TSchemaTransaction {
public:
    explicit TSchemaTransaction(zdb::TConnection& connection)
        : fConnection(connection)
    {
        fConnection.BeginSchemaTrans();
    }
    ~TSchemaTransaction()
    {
        if (fConnection.InTransaction())
            fConnection.RollbackTrans();
    }
    TSchemaTransaction(const TSchemaTransaction&) = delete;
    TSchemaTransaction& operator=(const TSchemaTransaction&) = delete;

    void Commit() { fConnection.CommitTrans(); }

private:
    zdb::TConnection& fConnection;
};
