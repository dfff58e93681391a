#pragma once

#include "Connection.h"
#include "TestSupport.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A fresh database file of the engine in a private folder, open on a connection.
struct TDbFixture {
    TTestDir Dir;
    QString File;
    std::unique_ptr<zdb::TConnection> Db;

    explicit TDbFixture(const QString& name = "test.rivo", bool exclusive = false);
    void Run(const QStringList& statements);
    // Each row's values joined by '|', nulls as "NULL".
    QStringList Rows(const QString& sql, const QVariantMap& params = {});
    // The same with the values as SQLite holds them (StoredValue): dates as text, true as -1.
    QStringList StoredRows(const QString& sql, const QVariantMap& params = {});
    QString Schema(const QString& table);  // SQLite's CREATE text of the table and its indexes
};

// The database error `f` raises; a test failure when it raises none.
template <typename F>
zdb::EDatabaseError ErrorOf(F&& f)
{
    try {
        f();
    } catch (const zdb::EDatabaseError& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return zdb::EDatabaseError(zdb::TDbErrorKind::Other, "none");
}

// Another process holding the file open, after running `statements` ("BEGIN" opens a
// transaction), until it is told to stop or killed.
struct THolder {
    QProcess Process;
    THolder(const QString& file, const char* mode, const QStringList& statements = {});
    ~THolder();
    void Kill(); // SIGKILL, as a crash
};
