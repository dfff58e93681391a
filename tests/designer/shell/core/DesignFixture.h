#pragma once

#include "Connection.h"
#include "TestSupport.h"
#include "UApplication.h"

#include <QStringList>
#include <gtest/gtest.h>

// A fresh design file with the base tables at the empty level, open exclusively.
class TDesignTest : public ::testing::Test {
protected:
    TDesignTest();

    int Exec(const QString& sql, const QVariantMap& params = {});
    QVariant Value(const QString& sql, const QVariantMap& params = {});
    int Count(const QString& tableAndWhere);
    QString Level() const;
    void SetLevel(const QString& level);
    void Upgrade();

    TTestDir fDir;
    zdb::TConnection fConnection;
    TdmApplication fApplication { fConnection };
};

// Tables, columns with their declared types, unique indexes and relationships with
// their cascade flag, one line each, sorted.
QStringList DescribeSchema(const zdb::TConnection& connection);
// The same for a design at the current level.
QStringList CurrentSchema();
// The lines of `expected` missing from `actual` ("- ") and those too many ("+ "); empty when equal.
QString SchemaDifference(const QStringList& actual, const QStringList& expected);
