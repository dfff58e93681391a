#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include <QAbstractItemView>

namespace zdb {

class TDataSetTableModel;

// Shows a data set's model in a view and keeps the view's current row and the data set's
// current record together: choosing a row moves the data set (posting an edited record);
// when the move is refused the view goes back to the data set's record.
class TDataSetViewLink : public QObject {
    Q_OBJECT
public:
    TDataSetViewLink(QAbstractItemView* view, TDataSetTableModel* model);
    ~TDataSetViewLink() override;

    void ShowCurrent(); // the view follows the data set

private:
    class TLink;
    void RowChosen(int row);

    QPointer<QAbstractItemView> fView;
    TDataSetTableModel* fModel;
    std::unique_ptr<TLink> fLink;
    bool fSyncing = false;
};

} // namespace zdb
