#pragma once

#include "Connection.h"
#include "TDataSet.h"
#include "TestSupport.h"

#include <QStringList>
#include <memory>
#include <vector>

// A fresh database file with one connection, and helpers to fill it.
class TDataFile {
public:
    TDataFile();
    zdb::TConnection& Connection() { return fConnection; }
    QString Path() const { return fDir.Path(QStringLiteral("data.mdb")); }

    // CLIENTS (ID COUNTER, NAME VARCHAR(20) unique, CITY VARCHAR(30), AGE INTEGER, BALANCE Currency,
    // BORN DATETIME, ACTIVE BIT, NOTES MEMO) with `rows` rows: NAME "C0001"..., AGE = i % 90,
    // CITY one of four.
    void CreateClients(int rows);
    // ORDERS (ID COUNTER, FK_CLIENT INTEGER, ITEM VARCHAR(20)) with `perClient` orders per client
    // of the first `clients` clients.
    void CreateOrders(int clients, int perClient);

private:
    TTestDir fDir;
    zdb::TConnection fConnection;
};

// Records the events of a data set as text, in order ("BeforePost", "AfterPost"...).
class TEventLog {
public:
    explicit TEventLog(zdb::TDataSet& dataSet);
    ~TEventLog(); // unhooks
    QStringList Take();
    // The named Before event refuses (throws EAbort) from now on.
    void Refuse(const QString& event);

private:
    void Hook(zdb::TDataSet::TEvent& event, const QString& name);
    std::vector<zdb::TDataSet::TEvent*> fHooked;
    QStringList fEvents;
    QString fRefused;
};
