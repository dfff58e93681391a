#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include <QAbstractItemView>

namespace zdb {

class TDataSetTableModel;

// Shows a data set's model in a view and keeps the view's current row and the data set's
// current record together: choosing a row moves the data set (posting an edited record);
// when the move is refused the view goes back to the data set's record. The view follows the
// data set, never the other way round: a cell editor left open on another row is closed, and
// what it holds is written first, when the data set posts or moves. Ctrl+Home and Ctrl+End go
// to the data set's first and last records; the rows before the model's first come in front
// as the view reaches its top. An insert or edit begun outside the view (by a navigator) brings
// the focus into it, so that what the user types goes into the record.
class TDataSetViewLink : public QObject {
    Q_OBJECT
public:
    TDataSetViewLink(QAbstractItemView* view, TDataSetTableModel* model);
    ~TDataSetViewLink() override;

    void ShowCurrent(); // the view follows the data set

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TLink;
    void RowChosen(int row);
    QWidget* OpenEditor() const; // the editor of the current cell, if one is open
    void CommitEditor(); // throws EAbort when the edit was refused (and reported)
    void CloseEditor(); // without writing it
    void TakeFocus(); // when it lies in no other window
    int FetchBefore(); // the rows put in front
    void ScrolledTo(int position);

    QPointer<QAbstractItemView> fView;
    TDataSetTableModel* fModel;
    std::unique_ptr<TLink> fLink;
    bool fSyncing = false;
    bool fCommitting = false;
    bool fLayoutPending = false;
};

} // namespace zdb
