#pragma once

#include "TDataSet.h"
#include "UMDIChild.h"

#include <QList>

class QButtonGroup;
class QLabel;
class QScrollArea;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class TfrmMain;

QT_BEGIN_NAMESPACE
class QChartView;
class QPieSeries;
QT_END_NAMESPACE

// The window of a statistics query: one button per grouping field; a button counts the
// form's records per value of its field and shows the counts as a pie chart. A label that
// would cover another is not drawn (its slice is named in the legend). A query without
// grouping field says so in place of the chart.
class TfrmQStat : public TfrmMDIChild {
    Q_OBJECT
public:
    TfrmQStat(TfrmMain& main, int qstatId, QWidget* parent = nullptr);
    ~TfrmQStat() override;

    void FieldButtonClick(QToolButton* button);
    QList<QToolButton*> FieldButtons() const;

    QScrollArea* sbMenu;
    QSplitter* sSplitter1;
    QLabel* lbTitle; // the chart's title
    QLabel* lbNoField; // in place of the chart when there is no grouping field
    QChartView* Chart;
    QPieSeries* Series1;
    QButtonGroup* Group;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void ShowSlices(const QString& title, const QList<struct TStatSlice>& slices);
    void PlaceLabels();

    TfrmMain& fMain;
    const int fId;
    zdb::TQueryDataSet qryExecQStat;
    QVBoxLayout* fMenuLayout;
    bool fMenuBuilt = false;
};

// Lets the main window open statistics queries.
void RegisterQStatWindows(TfrmMain& main);
