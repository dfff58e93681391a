/*
 * Implements the view grid: a read-only query, its data source and a grid over them, with the host
 * supplying connections, parameters, error display and status line. FormShow reads the view's
 * caption and SQL from T_VIEW and asks the parameters, FormActivate then opens or refreshes the
 * query, and SetLink swaps in a linked SQL. The row total is counted after the first paint and
 * counted again when the rows link hears a change; each data change pushes "row/total" to the
 * host.
 */
#include "UIView.h"

#include "CurrencySymbols.h"
#include "DataSetMessages.h"
#include "Errors.h"
#include "TDBGridEx.h"
#include "TDataSetTableModel.h"
#include "ULang.h"
#include "USQLParameters.h"
#include "ViewHost.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Upper bound in pixels for every column, and the width given to memo and unsized text columns.
constexpr int MaxColumnWidth = 200;

// An error the grid reported, raised again for the host's error display.
[[noreturn]] void Rethrow(const std::exception& error)
{
    // Each known error type is thrown again as its own type so the host's handler can tell them
    // apart; any other becomes an EZidoError carrying its message.
    if (dynamic_cast<const EAbort*>(&error))
        throw EAbort();
    if (auto db = dynamic_cast<const zdb::EDatabaseError*>(&error))
        throw *db;
    if (auto own = dynamic_cast<const EZidoError*>(&error))
        throw *own;
    throw EZidoError(ExceptionMessage(error));
}

} // namespace

// Hears the rows change under the same query: a filter, a sort, a refresh.
class TfrmIView::TRowsLink : public zdb::TDataLink {
public:
    explicit TRowsLink(TfrmIView& view) : fView(view) {}

protected:
    bool IsControl() const override { return false; }
    void DataSetChanged() override { fView.Recount(); }

private:
    TfrmIView& fView;
};

TfrmIView::TfrmIView(TViewHost& host, int viewId, QWidget* parent)
    : QWidget(parent), ViewId(viewId), qryExecView(host.DataConnection()), ds(&qryExecView), fHost(host)
{
    setObjectName("frmIView");
    resize(584, 319);
    qryExecView.SetReadOnly(true);
    qryExecView.SetSortAside(true); // a title's sort of many rows leaves the window free
    // After each open, fields get their currency symbols from the design database, read with the
    // field infos and the prepared SQL.
    qryExecView.AfterOpen = [this](zdb::TDataSet& query) {
        TCurrencySymbols(fHost.DesignConnection()).Apply(query, FieldInfos, fPrepared);
    };
    dbgItems = new TDBGridEx(ds, this);
    dbgItems->setObjectName("dbgItems");
    dbgItems->Model().SetReadOnly(true);
    dbgItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItems->SetAlternateColor(palette().color(QPalette::ToolTipBase));
    dbgItems->SetOptionsEx(TOptionEx::oexPopupMenuColumns | TOptionEx::oexShowGlobalMenu
        | TOptionEx::oexSortColumns | TOptionEx::oexExcelExport);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dbgItems);
    // Grid and counter errors are raised again inside the host's guard, so they end in the host's
    // error handling rather than in the grid.
    ds.OnError = [this](const std::exception& error) { fHost.Guard([&error] { Rethrow(error); }); };
    ds.OnDataChange = [this](zdb::TDataSource&, const zdb::TField*) { dsDataChange(); };
    dbgItems->viewport()->installEventFilter(this);
    // Counting waits for the first paint so the rows show before the total is known.
    connect(dbgItems, &TDBGridEx::FirstPainted, this, [this] { fHost.Guard([this] { Count(); }); });
    fCounter.OnCounted = [this](int count) {
        fCount = count;
        dsDataChange();
    };
    fCounter.OnError = ds.OnError;
    fRowsLink = std::make_unique<TRowsLink>(*this);
    fRowsLink->SetDataSource(&ds);
    // The single-shot timer runs OnCancelled after FormShow has returned rather than from inside
    // it.
    TimerClose = new QTimer(this);
    TimerClose->setObjectName("TimerClose");
    TimerClose->setSingleShot(true);
    TimerClose->setInterval(10);
    connect(TimerClose, &QTimer::timeout, this, [this] {
        if (OnCancelled)
            OnCancelled();
    });
    Language.TranslateForm(this);
}

TfrmIView::~TfrmIView()
{
    // The rows link, the counter and the data source's handlers are cleared first so that none of
    // them calls back into this view while it is destroyed.
    fRowsLink.reset();
    fCounter.Stop();
    ds.OnError = nullptr;
    ds.OnDataChange = nullptr;
    dbgItems->viewport()->removeEventFilter(this); // the grid's events while it goes are its own
    delete dbgItems; // before the data source it reads
}

// The grid's own double-click signal is lost when the press moves the current record.
bool TfrmIView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgItems->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex index = dbgItems->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        fHost.Guard([this, index] { dbgItemsDblClick(index); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// An embedded view fits its columns to the page it is shown on.
void TfrmIView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (Embedded && qryExecView.Active() && dbgItems->isVisible())
        dbgItems->FitColumns();
}

void TfrmIView::FormShow()
{
    if (fShown) {
        FormActivate();
        return;
    }
    fShown = true;
    // With no T_VIEW row for ViewId the caption is left as it was and an empty SQL goes to the
    // parameter dialog.
    zdb::TStatement view = fHost.DesignConnection().Prepare(
        QStringLiteral("SELECT CAPTION, QUERY_SQL FROM T_VIEW WHERE PK_VIEW=:PK_VIEW"));
    view.Bind("PK_VIEW", ViewId);
    QString sql;
    if (view.Next()) {
        SubFormInfo.Caption = view.Value(0).toString();
        sql = view.Value(1).toString();
    }
    // False means the parameters were cancelled: fPrepared stays empty, so Prepared() is false,
    // FormActivate and SetLink do nothing, and the timer closes the holding window.
    if (!fHost.SQLParameters().Execute(qryExecView, sql, &FieldInfos)) {
        TimerClose->start();
        return;
    }
    fPrepared = qryExecView.SQL();
}

// Runs the query again at the same row; the rows held stay shown while a sort of them is made.
void TfrmIView::FormActivate()
{
    if (fHost.AppClosing() || !Prepared())
        return;
    if (qryExecView.Active())
        qryExecView.Refresh();
    else
        OpenQuery();
}

// Opens the query again; the total is counted once the grid has painted its first rows.
void TfrmIView::OpenQuery()
{
    // The counter stops before the close so it never counts a closed query; -1 hides the total
    // until a new count ends.
    fCounter.Stop();
    qryExecView.Close();
    fCount = -1;
    qryExecView.Open();
    ApplyColumns();
    if (Embedded && dbgItems->isVisible())
        dbgItems->FitColumns();
    // Queued to the next event-loop turn so the open returns first; Count skips a count already
    // running or already done.
    if (ShowsPosition && dbgItems->isVisible())
        QTimer::singleShot(0, this, [this] { fHost.Guard([this] { Count(); }); });
}

void TfrmIView::ApplyColumns()
{
    // A column is sized only the first time its field name is seen, so widths a user set survive a
    // reopen; captions, visibility, styles and the width cap apply on every open.
    const QFontMetrics metrics = dbgItems->fontMetrics();
    const QStringList captions = ColumnCaptions(FieldInfos);
    for (int i = 0; i < dbgItems->ColumnCount(); ++i) {
        TDBColumnEx& column = dbgItems->Column(i);
        const zdb::TField* field = dbgItems->FieldOfColumn(i);
        if (!field)
            continue;
        if (!fSized.contains(column.FieldName)) {
            fSized << column.FieldName;
            if (field->Kind() == zdb::TFieldKind::Memo || (field->Kind() == zdb::TFieldKind::Text && field->Size() == 0))
                column.Width = MaxColumnWidth;
            else if (field->Kind() == zdb::TFieldKind::Text)
                column.Width = std::max(column.Width, field->Size() * metrics.averageCharWidth() + 8);
        }
        // The ID column and the link column (compared without case) are hidden; a field info with
        // no field name leaves its column shown.
        if (field->Index() < FieldInfos.size()) {
            const TFieldInfo& info = FieldInfos[field->Index()];
            column.SetVisible(info.FieldName.isEmpty()
                || (info.FieldName != QLatin1String("ID")
                    && info.FieldName.compare(SubFormInfo.LinkFieldName, Qt::CaseInsensitive) != 0));
            column.Caption = captions[field->Index()];
        }
        if (field->Kind() == zdb::TFieldKind::Boolean)
            column.Style = TDBColumnStyle::csCheckBox;
        else if (field->IsBlob())
            column.Style = TDBColumnStyle::csImage;
        column.Width = std::min(column.Width, MaxColumnWidth);
    }
    dbgItems->ColumnsChanged();
}

void TfrmIView::Count()
{
    // A count starts only when no total is known, none is running, the position is shown and the
    // query is open.
    if (fCount >= 0 || fCounter.Counting() || !ShowsPosition || !qryExecView.Active())
        return;
    fCounter.Start(qryExecView);
}

// The rows changed: the total is counted again, and not shown until it is known.
void TfrmIView::Recount()
{
    if (!ShowsPosition || !qryExecView.Active())
        return;
    fCounter.Stop();
    fCount = -1;
    Count();
}

void TfrmIView::dsDataChange()
{
    // Until the total is known the status text is empty; at row 3 of 120 it reads "3/120".
    if (ShowsPosition && qryExecView.Active())
        fHost.ShowPosition(
            this, fCount >= 0 ? QStringLiteral("%1/%2").arg(qryExecView.RecNo()).arg(fCount) : QString());
    emit RecordMoved();
}

void TfrmIView::SaveRecNo()
{
    SavedRecNo = qryExecView.Active() ? qryExecView.RecNo() : -1;
}

void TfrmIView::RestoreRecNo()
{
    // RecNo counts from 1, so from the first row SavedRecNo - 1 moves reach the saved row, e.g. 4
    // moves for row 5.
    if (SavedRecNo <= 0 || !qryExecView.Active())
        return;
    qryExecView.First();
    qryExecView.MoveBy(SavedRecNo - 1);
}

QString TfrmIView::FindIdTable() const
{
    return ::FindIdTable(FieldInfos, fPrepared);
}

void TfrmIView::SetLink(const QVariant& value)
{
    // The same value on an open linked query does nothing; comparing nullness as well keeps a null
    // and a non-null apart even when they compare equal.
    if (!Prepared() || (fLinked && qryExecView.Active() && value == fLinkValue && value.isNull() == fLinkValue.isNull()))
        return;
    // The query is opened with the base SQL first so the link column can be looked up among its
    // fields.
    if (!qryExecView.Active())
        OpenQuery();
    if (!qryExecView.FindField(SubFormInfo.LinkFieldName))
        throw EZidoError(zdb::DataSetMessages::FieldNotFound(SubFormInfo.LinkFieldName));
    // On any failure the base SQL is put back and the link dropped before the error goes on, so
    // the view is left unlinked.
    try {
        qryExecView.SetSQL(LinkedSQL(fPrepared, SubFormInfo.LinkFieldName));
        qryExecView.SetParamValue(LinkValueParam, value);
        fLinked = true;
        fLinkValue = value;
        OpenQuery();
    } catch (...) {
        fLinked = false;
        qryExecView.SetSQL(fPrepared);
        throw;
    }
}

void TfrmIView::dbgItemsDblClick(const QModelIndex& index)
{
    const QString table = FindIdTable();
    if (table.isEmpty() || !index.isValid() || !qryExecView.Active())
        return;
    // The model row is mapped to its data-set row before the query moves there, so a sorted grid
    // opens the record that was clicked.
    qryExecView.GotoRow(dbgItems->Model().DataSetRow(index.row()));
    if (qryExecView.IsEmpty())
        return;
    const qint64 id = qryExecView.FieldByName(QStringLiteral("ID")).AsInteger();
    QWidget* form = fHost.OpenFormAt(table, id);
    if (form && OnOpenForm)
        OnOpenForm(*this, form);
}
