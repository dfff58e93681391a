/*
 * A dialog that edits T_GLOBAL_VAR in a grid. The grid is bound through a table model and a view
 * link to TGlobalVarTable's data source, and a navigator gives the row commands. The table opens
 * on each show the application makes and closes when the dialog closes. Before it closes, an open
 * cell editor is committed and the row is finished, and a refused write keeps the dialog open.
 * Data-set errors go to fErrors, which describes them with the design connection's data source.
 */
#include "UEditGlobalVar.h"

#include "MessageBox.h"
#include "TDBNavigator.h"
#include "TDataSetTableModel.h"
#include "TDataSetViewLink.h"
#include "UDbErrors.h"
#include "ULang.h"
#include "UNavigatorHints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

TfrmEditGlobalVar::TfrmEditGlobalVar(zdb::TConnection& design, QWidget* parent)
    : QDialog(parent)
    , Table(design)
    , fDesign(design)
{
    setObjectName("frmEditGlobalVar");
    fErrors.SetParent(this);
    fErrors.Describe = [this](const std::exception& e) { return UserError(e, fDesign.DataSource()); };
    Table.DataSource1.OnError = [this](const std::exception& e) {
        // When called from inside a handler, current_exception gives the live exception so fErrors
        // can show it in full. Otherwise only its text is shown.
        if (const std::exception_ptr current = std::current_exception())
            fErrors.Show(current);
        else
            ErrorBox(this, e.what());
    };

    fModel = std::make_unique<zdb::TDataSetTableModel>(Table.DataSource1);
    dbGrid = new QTableView;
    dbGrid->setObjectName("dbGrid");
    dbGrid->setModel(fModel.get());
    dbGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    dbGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGrid->setTabKeyNavigation(true);
    dbGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    dbGrid->horizontalHeader()->setStretchLastSection(true);
    fLink = std::make_unique<zdb::TDataSetViewLink>(dbGrid, fModel.get());

    sDBNavigator1 = new zdb::TDBNavigator;
    sDBNavigator1->setObjectName("sDBNavigator1");
    sDBNavigator1->SetDataSource(&Table.DataSource1);
    // Deleting a row asks first, and No is the default button.
    sDBNavigator1->ConfirmDelete = [this] {
        return MessageDlg(this, Language.FormText(this, "msgDeleteConfirm"), TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };

    auto layout = new QVBoxLayout(this);
    layout->addWidget(dbGrid, 1);
    layout->addWidget(sDBNavigator1);
    resize(480, 360);
}

TfrmEditGlobalVar::~TfrmEditGlobalVar()
{
    fLink.reset();
    // The table is closed here as well, in case the dialog is destroyed without a close.
    Table.tblGlobalVar.Close();
}

void TfrmEditGlobalVar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on a restore. Only the
    // application's own show opens the table again.
    if (!event->spontaneous())
        FormShow();
}

void TfrmEditGlobalVar::FormShow()
{
    // Guard reports a failed open instead of letting it escape, and translation still runs.
    fErrors.Guard([this] { Table.tblGlobalVar.Open(); });
    Language.TranslateForm(this);
    TranslateNavigator(*sDBNavigator1);
    // Column titles are taken by column index from the language section, one per field.
    for (int n = 0; n < Table.tblGlobalVar.FieldCount(); ++n)
        Table.tblGlobalVar.Fields(n).SetDisplayLabel(
            Language.SectionText("frmEditGlobalVar", QStringLiteral("dbGrid.Columns[%1].Title.Caption").arg(n)));
    // The labels were set on the fields directly, so the view is told to reread its header. qMax
    // keeps the range valid when there are no columns.
    fModel->headerDataChanged(Qt::Horizontal, 0, qMax(0, fModel->columnCount() - 1));
    dbGrid->setColumnWidth(0, 160);
}

// The text typed in an open cell editor goes to the data set.
void TfrmEditGlobalVar::CommitEditor()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && dbGrid->viewport()->isAncestorOf(focus))
        QMetaObject::invokeMethod(dbGrid, "commitData", Q_ARG(QWidget*, focus));
}

bool TfrmEditGlobalVar::FormClose()
{
    // The editor is committed first so that the typed text is part of the row that Finish writes.
    CommitEditor();
    if (!Table.Finish())
        return false;
    Table.tblGlobalVar.Close();
    return true;
}

void TfrmEditGlobalVar::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TfrmEditGlobalVar::reject()
{
    // Escape reaches reject rather than closeEvent, so the same check is needed here.
    if (FormClose())
        QDialog::reject();
}
