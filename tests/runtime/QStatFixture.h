#pragma once

#include "FormFixture.h"

#include <QStringList>
#include <QVariantList>

// An application with a CLIENTS form (TOWN, STARS) and a statistics query "Towns" on it; the
// grouping fields are added with AddGroupingField, the rows with AddTowns.
class TQStatFixture : public TFormFixture {
public:
    TQStatFixture();
    int QStatId = 0;
    // Returns the PK_QSTAT_FIELD.
    int AddGroupingField(const QString& field, int sortMode, int order);
    void AddTowns(const QVariantList& towns); // opens the data first
};
