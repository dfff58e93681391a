#pragma once

#include "ErrorDisplay.h"
#include "GlobalVarTable.h"

#include <QDialog>
#include <memory>

class QTableView;

namespace zdb {
class TDBNavigator;
class TDataSetTableModel;
class TDataSetViewLink;
}

// The global variables of the design, edited in a grid; every change is written at once.
// The table is open only while the window shows, so that the design may change in between.
class TfrmEditGlobalVar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditGlobalVar(zdb::TConnection& design, QWidget* parent = nullptr);
    ~TfrmEditGlobalVar() override;

    TGlobalVarTable Table;
    QTableView* dbGrid;
    zdb::TDBNavigator* sDBNavigator1;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    bool FormClose(); // false keeps the window open
    void CommitEditor();

    zdb::TConnection& fDesign;
    TErrorDisplay fErrors;
    std::unique_ptr<zdb::TDataSetTableModel> fModel;
    std::unique_ptr<zdb::TDataSetViewLink> fLink;
};
