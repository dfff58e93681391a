#pragma once

#include "TDataSet.h"
#include "TDataSource.h"
#include "TRowCounter.h"
#include "ViewSQL.h"

#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QTimer;
class TDBGridEx;
class TViewHost;

// The link between a view embedded in a form and that form's record.
struct TSubFormInfo {
    bool Broken = false;  // a link error was shown; the link is no longer applied
    int KeyFieldId = 0;   // the form's field that the view's rows refer to
    QString KeyFieldName; // its column
    QString LinkFieldName; // the view's column that refers to it; empty when none was found
    QString Caption;      // the view's caption
};

// The rows of a designed view in a read-only grid, alone in a view window or embedded in a
// form. Made empty; its show prepares the SQL (asking the parameters), its first activation
// runs it, every further activation runs it again at the same row.
class TfrmIView : public QWidget {
    Q_OBJECT
public:
    TfrmIView(TViewHost& host, int viewId, QWidget* parent = nullptr);
    ~TfrmIView() override;

    int ViewId;
    QList<TFieldInfo> FieldInfos;
    int SavedRecNo = -1;
    bool Embedded = false;
    bool ShowsPosition = false; // the status line follows the record (in a view window)
    TSubFormInfo SubFormInfo;
    // A form opened at the row double-clicked.
    std::function<void(TfrmIView& view, QWidget* form)> OnOpenForm;
    // The parameters were cancelled: the window holding the view closes.
    std::function<void()> OnCancelled;

    zdb::TQueryDataSet qryExecView;
    zdb::TDataSource ds;
    TDBGridEx* dbgItems;
    QTimer* TimerClose;

    void FormShow();
    void FormActivate();
    void SaveRecNo();
    void RestoreRecNo();
    QString FindIdTable() const;
    // The SQL was prepared: its parameters were not cancelled.
    bool Prepared() const { return !fPrepared.isEmpty(); }
    // Shows only the rows whose link column equals `value` (null: none); raises when the
    // query cannot run so.
    void SetLink(const QVariant& value);
    // Counted after the first paint without holding the window, and again when the rows change
    // (a filter, a refresh); -1 until known.
    int RecordCount() const { return fCount; }

signals:
    // The current record moved, or the rows changed.
    void RecordMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OpenQuery();
    void ApplyColumns();
    void Count();
    void Recount();
    void dsDataChange();
    void dbgItemsDblClick(const QModelIndex& index);

    TViewHost& fHost;
    QString fPrepared;
    bool fShown = false;
    bool fLinked = false;
    QVariant fLinkValue;
    int fCount = -1;
    zdb::TRowCounter fCounter;
    class TRowsLink;
    std::unique_ptr<TRowsLink> fRowsLink;
    QStringList fSized; // columns given their first width
};
