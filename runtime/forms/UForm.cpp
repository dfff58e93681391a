/*
 * Builds and runs a form window. The constructor reads the design and rights, creates TFormData
 * and the script host, wires the data-source callbacks, builds the pages and one control per field
 * row, binds their script events and links the views, then puts the page control in a scroll area.
 * The first show probes the edit and starts the scripts just after the show event returns.
 * Activation reloads the data and runs ON_ACTIVATE unless a record is being edited, and a close
 * first asks to save the edit and lets the scripts refuse. The image menu's three actions act on
 * MenuImage, the image last clicked.
 */
#include "UForm.h"

#include "DBControls.h"
#include "Errors.h"
#include "FormScriptHost.h"
#include "MessageBox.h"
#include "TFieldBinder.h"
#include "UIView.h"
#include "ULang.h"
#include "UMain.h"
#include "USQLParameters.h"
#include "ViewHost.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <utility>

namespace {

// The form at its designed size, scrolled in a window smaller than it.
class TFormScrollArea : public QScrollArea {
public:
    explicit TFormScrollArea(QWidget* parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
    }
    // The hint is the form's own size, so adjustSize on the window fits the whole page control
    // when there is room.
    QSize sizeHint() const override { return widget() ? widget()->size() : QScrollArea::sizeHint(); }
};

} // namespace

TfrmForm::TfrmForm(TfrmMain& main, int formId)
    : FormId(formId)
    , fMain(main)
{
    setObjectName("frmForm");
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    pcForm = new QTabWidget(this); // the window's own widget once built
    pcForm->setObjectName("pcForm");
    ppImg = new QMenu(this);
    ppImg->setObjectName("ppImg");
    mnuShowImg = ppImg->addAction(QStringLiteral("mnuShowImg"));
    mnuShowImg->setObjectName("mnuShowImg");
    mnuLoadImg = ppImg->addAction(QStringLiteral("mnuLoadImg"));
    mnuLoadImg->setObjectName("mnuLoadImg");
    mnuDelImg = ppImg->addAction(QStringLiteral("mnuDelImg"));
    mnuDelImg->setObjectName("mnuDelImg");
    connect(mnuShowImg, &QAction::triggered, this, [this] { fMain.Guard([this] { mnuShowImgClick(); }); });
    connect(mnuLoadImg, &QAction::triggered, this, [this] { fMain.Guard([this] { mnuLoadImgClick(); }); });
    connect(mnuDelImg, &QAction::triggered, this, [this] { fMain.Guard([this] { mnuDelImgClick(); }); });
    // Runs after the menu actions exist, so their texts, set to their object names, are translated
    // with the rest.
    Language.TranslateForm(this);

    fDesign = ReadFormDesign(main.ADOConnection, formId);
    LockUserFields(fDesign, main.Application(), main.LoginState.AllRights);
    fData = std::make_unique<TFormData>(main.ADOConnection, main.ADOConnectionData, fDesign,
        ReadFormRights(main.ADOConnection, formId, main.LoginState));
    zdb::TDataSource& ds = fData->Source;
    ds.OnError = [this](const std::exception& e) { ShowError(e); };
    ds.OnDataChange = [this](zdb::TDataSource&, const zdb::TField*) { dsDataChange(); };
    ds.OnStateChange = [this](zdb::TDataSource&) { emit DataStateChanged(); };
    // Asked before a delete. No is the default button, so pressing Enter keeps the record.
    fData->ConfirmDelete = [this] {
        return MessageDlg(this, Language.FormText(this, "msgDeleteConfirm"), TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    fData->Table.AfterPost = [this](zdb::TDataSet&) { ADOTableAfterPost(); };
    // Created before RunDataScript is routed to it. The table only opens later, in BuildForm, so
    // data events raised by the open already find the host.
    ScriptHost = new TFormScriptHost(*this, main);
    fData->RunDataScript = [this](const QString& event) { ScriptHost->RunDataEvent(event); };
    fData->Table.AfterDelete = [this](zdb::TDataSet&) { RefreshViews(); };

    // the window is built here, so its show starts here: the values scripts set for views wait for
    // the next one, not for this form's
    fMain.SQLParameters().ParamValues.Clear();
    // The order matters. BuildForm opens the table and makes the pages, BuildFields puts controls
    // on those pages, ConnectControls binds the controls just made, and LinkViews needs both the
    // open table and the views created among the fields.
    BuildForm();
    BuildFields();
    ScriptHost->ConnectControls();
    LinkViews();
    auto scroll = new TFormScrollArea(this);
    scroll->setObjectName("sbForm");
    scroll->setWidget(pcForm);
    setWidget(scroll);
    adjustSize();
    connect(
        this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates old, Qt::WindowStates now) {
            // Only a change of the WindowActive flag counts. Other window state changes call
            // neither handler.
            if ((now & Qt::WindowActive) && !(old & Qt::WindowActive))
                FormActivate();
            else if (!(now & Qt::WindowActive) && (old & Qt::WindowActive))
                FormDeactivate();
        });
}

// Nothing of the window runs once it goes: no activation handler, no script.
TfrmForm::~TfrmForm()
{
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    fData->Source.OnError = nullptr;
    fData->Source.OnDataChange = nullptr;
    fData->Source.OnStateChange = nullptr;
    fData->RunDataScript = nullptr;
    delete ScriptHost; // its event filters on the controls go with it
    ScriptHost = nullptr;
}

void TfrmForm::BuildForm()
{
    const TSplitScript script = SplitScript(fDesign.Script);
    ScriptDeclarations = script.Declarations;
    ScriptBody = script.Body;
    for (const QString& caption : fDesign.Tabs) {
        auto page = new QWidget;
        page->setObjectName(QStringLiteral("tsPage%1").arg(pcForm->count() + 1));
        pcForm->addTab(page, caption);
    }
    // The tab bar shows only with two or more pages, so a single-page form looks like a plain
    // panel.
    pcForm->tabBar()->setVisible(pcForm->count() >= 2);
    pcForm->setCurrentIndex(0);
    static const QTabWidget::TabPosition positions[]
        = { QTabWidget::North, QTabWidget::South, QTabWidget::West, QTabWidget::East };
    // TabsPos indexes this table: 0 top, 1 bottom, 2 left, 3 right.
    pcForm->setTabPosition(positions[fDesign.TabsPos]);
    // The page control is fixed at the designed size, and the scroll area around it handles
    // windows smaller than that.
    pcForm->setFixedSize(fDesign.Width, fDesign.Height);
    fData->Open();
}

void TfrmForm::BuildFields()
{
    QList<QWidget*> controls;
    for (const TFormField& field : fDesign.Fields) {
        QWidget* page = pcForm->widget(PageOfField(field.ParentTab, pcForm->count()));
        QWidget* control = CreateField(field, page);
        // A null control is stored too, which keeps controls aligned with fDesign.Fields, so the
        // indexes TabOrderOf returns pick the right control.
        controls << control;
        if (!control)
            continue;
        control->setParent(page);
        control->setObjectName(field.ControlName());
        control->setProperty("Tag", field.Id);
        control->setVisible(field.Visible);
        control->setEnabled(field.Enabled);
        const TFieldGeometry geometry = FieldGeometry(field.Type, field.Rect);
        control->setGeometry(geometry.Control);
        // Rate fields never get a caption label, even when the geometry leaves room for one.
        if (!geometry.Label.isEmpty() && field.Type != TDesignFieldType::Rate) {
            auto label = new QLabel(field.Caption, page);
            label->setGeometry(geometry.Label);
            label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            label->setBuddy(control);
            label->setVisible(field.Visible);
        }
    }
    QWidget* previous = nullptr;
    // Controls are chained in TabOrderOf's order, skipping fields that made no control.
    // fTabControls keeps that same order.
    for (int index : TabOrderOf(fDesign.Fields)) {
        QWidget* control = controls[index];
        if (!control)
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
        fTabControls << control;
    }
}

void TfrmForm::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // Only the first show goes on. Later shows, such as a restore, do not probe or start the
    // scripts again.
    if (fShown)
        return;
    fShown = true;
    adjustSize(); // the frame of the area it is shown in around the whole page control
    fMain.Guard([this] { fData->ProbeEdit(); });
    // Queued on a timer so the scripts start after this show event has returned, not inside it.
    QTimer::singleShot(25, this, [this] { fMain.Guard([this] { ScriptHost->Start(); }); });
}

void TfrmForm::closeEvent(QCloseEvent* event)
{
    // A running script defers the close outright. Otherwise, until Closing is set, the edit must
    // be saved or dropped and neither ON_DEACTIVATE nor ON_UNLOAD may refuse; failing either keeps
    // the window open. Once Closing is set, a repeated close skips both questions.
    if (ScriptHost->DeferClose() || (!Closing && (!SaveOrDropEdit() || !ScriptHost->QueryClose()))) {
        event->ignore();
        return;
    }
    Closing = true;
    QMdiSubWindow::closeEvent(event);
}

// Saved as the Save command does: a refusal shows its message and keeps the edit.
bool TfrmForm::SaveOrDropEdit()
{
    if (!fData->Table.Active() || !fData->Editing())
        return true;
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this); // the record asked about is in front
    const auto answer = MessageDlg(this, Language.FormText(this, "msgSaveRecord"), TMsgDlgType::Confirmation,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Guard's result is returned, so a failed post keeps the window open.
    if (answer == QMessageBox::Yes)
        return fData->Source.Guard([this] { fData->Table.Post(); });
    // Cancel, or a dismissed dialog, keeps both the edit and the window.
    if (answer != QMessageBox::No)
        return false;
    fData->Table.Cancel();
    return true;
}

void TfrmForm::FormActivate()
{
    if (fMain.AppClosing() || Closing)
        return;
    fMain.Guard([this] {
        ShowPosition();
        // SkipActivation is cleared as it is read, so it suppresses one activation only. The
        // position is still shown for that activation.
        if (std::exchange(SkipActivation, false))
            return;
        if (fData->Editing())
            return; // unposted changes stay as they are
        ReloadData();
        ScriptHost->RunFormEvent("ON_ACTIVATE");
        // Each view goes back to the record number that ReloadData saved.
        for (TfrmIView* view : fViews)
            view->RestoreRecNo();
    });
}

void TfrmForm::ShowChangedData()
{
    if (Closing)
        return;
    fMain.Guard([this] {
        if (fData->Editing())
            return;
        ReloadData();
        for (TfrmIView* view : fViews)
            view->RestoreRecNo();
    });
}

// The lists, the views (their record kept to restore) and the form's rows, read again.
void TfrmForm::ReloadData()
{
    for (auto list : findChildren<TsDBLookupComboBoxEx*>())
        list->RefreshList();
    for (auto list : findChildren<TsDBComboboxEX*>())
        list->MarkReload();
    for (TfrmIView* view : fViews) {
        view->SaveRecNo();
        view->FormActivate();
    }
    // The form's own rows are refreshed last, after every view has saved its record number and
    // been reactivated.
    fData->Refresh();
}

void TfrmForm::FormDeactivate()
{
    if (!Closing && !fMain.AppClosing())
        fMain.Guard([this] { ScriptHost->RunFormEvent("ON_DEACTIVATE"); });
}

void TfrmForm::GoToRecord(qint64 id)
{
    fData->Table.First();
    fData->Table.Locate({ "ID" }, { id });
}

// The record being typed counts among the records, as its number does.
void TfrmForm::ShowPosition()
{
    const zdb::TDataSet& table = fData->Table;
    // For example, 10 stored rows plus a record being inserted give a count of 11.
    const int count = table.RecordCount() + (table.State() == zdb::TDataSetState::Insert ? 1 : 0);
    fMain.ShowRecordPosition(this, QStringLiteral("%1/%2").arg(table.RecNo()).arg(count));
}

void TfrmForm::dsDataChange()
{
    ShowPosition();
    emit DataStateChanged();
    // ON_DATA_CHANGE runs first, then the views are relinked to the record now current. Views
    // marked Broken are left out.
    fMain.Guard([this] { ScriptHost->RunDataEvent("ON_DATA_CHANGE"); });
    LinkViews();
}

void TfrmForm::ADOTableAfterPost()
{
    // Only the focused list, and only when its type is Automatic, reloads its items after a post.
    if (auto list = qobject_cast<TsDBComboboxEX*>(focusWidget());
        list && list->ListType == TListType::Automatic)
        list->ReloadItems();
    RefreshViews();
}

void TfrmForm::ShowError(const std::exception& error)
{
    // Aborts, and any error while the application closes, are silent. Other errors go through
    // fData->RecordError, which supplies the message and details shown.
    if (dynamic_cast<const EAbort*>(&error) || fMain.AppClosing())
        return;
    const EZidoError shown = fData->RecordError(error);
    ErrorBox(this, shown.Message(), shown.Details());
}

// Load and Remove only where the user may change the record.
void TfrmForm::ImageClick(TDBImage* image)
{
    MenuImage = image;
    const bool mayEdit = image->Binder->CanEdit();
    // An image with no picture gets no menu. With edit rights the file dialog opens directly;
    // without them nothing happens.
    if (!image->HasPicture()) {
        if (mayEdit)
            mnuLoadImgClick();
        return;
    }
    // Show stays enabled. Load and Remove follow the binder's edit right.
    mnuLoadImg->setEnabled(mayEdit);
    mnuDelImg->setEnabled(mayEdit);
    ppImg->popup(QCursor::pos());
}

// The edit starts once a file is chosen: a cancelled dialog leaves the record as it was.
void TfrmForm::mnuLoadImgClick()
{
    // Returns without a dialog when no image was clicked or it may not be edited.
    if (!MenuImage || !MenuImage->Binder->CanEdit())
        return;
    const QString fileName = QFileDialog::getOpenFileName(
        this, QString(), QString(), Language.FormText(this, "msgPictureFilter"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EZidoError(file.errorString());
    MenuImage->SetBytes(file.readAll());
}

void TfrmForm::mnuDelImgClick()
{
    if (MenuImage)
        MenuImage->SetBytes({});
}

void RegisterFormWindows(TfrmMain& main)
{
    // Each form id opens a new TfrmForm. main is captured by reference and must outlive the
    // factory.
    main.SetObjectWindowFactory(TDesignObjectType::Form, [&main](int id) { return new TfrmForm(main, id); });
}
