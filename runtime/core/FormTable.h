#pragma once

#include "TDataSet.h"

#include <functional>

// The table of a form: each row write runs in one transaction on its connection with what
// BeforeWrite does first (the key cascade), and both roll back together when either fails.
class TFormTable : public zdb::TTableDataSet {
public:
    using TTableDataSet::TTableDataSet;

    std::function<void()> BeforeWrite;

protected:
    std::unique_ptr<zdb::TRowSource> OpenSource(
        const QString& where, const QVariantMap& params, const QString& orderBy) override;
};
