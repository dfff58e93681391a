#pragma once

#include "ApplicationFixture.h"
#include "Connection.h"
#include "TestSupport.h"

#include <QVariantMap>

// An application database and its data file for form tests: the forms are made by
// WriteApplicationDatabase, then field rows get further columns through SetField.
class TFormFixture {
public:
    explicit TFormFixture(const QList<TFormDef>& forms);
    ~TFormFixture();

    int FormId(const QString& table);
    int FieldId(const QString& table, const QString& field);
    // Sets columns of a field row (FIELD_TYPE, LIST_TYPE, REQUIRED...).
    void SetField(const QString& table, const QString& field, const QVariantMap& columns);
    void SetForm(const QString& table, const QVariantMap& columns);
    // Brings the data file in line with the design and opens both connections.
    void OpenData();

    TTestDir Dir;
    zdb::TConnection Design, Data;
};
