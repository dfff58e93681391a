/*
 * Edits one stored view. The query builder fills the window with its toolbar and result page
 * hidden, and a properties tab for the icon, category and visibility is docked next to its table
 * list. LoadView reads the row through TViewStore and loads the query text into the builder.
 * SaveView checks the columns and then writes everything back. Modified combines a flag set by the
 * property controls with a comparison of the builder's current text against a saved baseline.
 * Warnings from loading are held until Activate shows them once.
 */
#include "UViewEdit.h"

#include "Errors.h"
#include "MessageBox.h"
#include "TSQLForm.h"
#include "ULang.h"
#include "ViewStore.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int PropertiesWidth = 250;

} // namespace

TfrmViewEdit::TfrmViewEdit(TEditHost host, QWidget* parent)
    : TEditor(parent)
    , fHost(std::move(host))
    , fFields(*fHost.Connection)
{
    setObjectName("frmViewEdit");
    AskPictureFileName = [this] { return OpenPictureDialog(this); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SQLForm = new TSQLForm(this);
    SQLForm->setObjectName("SQLForm");
    // The builder uses the engine that fFields owns, so SQLForm must not outlive fFields.
    SQLForm->SetDBEngine(&fFields.DBEngineGeneric);
    layout->addWidget(SQLForm);
    // Only the query pages stay visible; the toolbar and the result tab are hidden.
    SQLForm->tbMain->hide();
    SQLForm->pcMain->setTabVisible(SQLForm->pcMain->indexOf(SQLForm->tsResult), false);
    CreateProperties();
    DockProperties();
    Language.TranslateForm(this);
}

TfrmViewEdit::~TfrmViewEdit()
{
    delete SQLForm; // before the engine it reads
    fHost.HideTools();
}

void TfrmViewEdit::Run(const std::function<void()>& command) const
{
    fHost.Run(command);
}

void TfrmViewEdit::CreateProperties()
{
    pcPoperties = new QTabWidget;
    pcPoperties->setObjectName("pcPoperties");
    tsProperties = new QWidget;
    tsProperties->setObjectName("tsProperties");
    pcPoperties->addTab(tsProperties, QString());
    auto* form = new QFormLayout(tsProperties);

    auto* gbIcon = new QGroupBox;
    gbIcon->setObjectName("gbIcon");
    auto* icon = new QHBoxLayout(gbIcon);
    imgIcon = new QLabel;
    imgIcon->setObjectName("imgIcon");
    imgIcon->setFixedSize(34, 34); // a 32 x 32 picture in its frame
    imgIcon->setFrameShape(QFrame::Box);
    imgIcon->setScaledContents(true);
    imgIcon->setAlignment(Qt::AlignCenter);
    btnEraseIcon = new QToolButton;
    btnEraseIcon->setObjectName("btnEraseIcon");
    btnSelectIcon = new QToolButton;
    btnSelectIcon->setObjectName("btnSelectIcon");
    icon->addStretch();
    icon->addWidget(imgIcon);
    icon->addWidget(btnEraseIcon);
    icon->addWidget(btnSelectIcon);
    icon->addStretch();
    form->addRow(gbIcon);
    connect(btnSelectIcon, &QToolButton::clicked, this, [this] { Run([this] { btnSelectIconClick(); }); });
    connect(btnEraseIcon, &QToolButton::clicked, this, [this] {
        SetIcon({});
        // Erasing sets the flag here; SetIcon itself never sets it.
        fModified = true;
    });

    cbxCategory = new QComboBox;
    cbxCategory->setObjectName("cbxCategory");
    cbxCategory->setEditable(true);
    cbxCategory->lineEdit()->setMaxLength(255); // the column's length
    auto* lbCategory = new QLabel;
    lbCategory->setObjectName("lbCategory");
    form->addRow(lbCategory, cbxCategory);
    connect(cbxCategory, &QComboBox::editTextChanged, this, [this] {
        // fLoading covers the text signals that fire while LoadView fills the combo, so loading
        // does not count as an edit.
        if (fLoading)
            return;
        fModified = true;
        // fCategoryChanged makes the next successful SaveView ask the host to refresh its objects.
        fCategoryChanged = true;
    });
    ckVisible = new QCheckBox;
    ckVisible->setObjectName("ckVisible");
    form->addRow(ckVisible);
    // clicked fires only for user clicks, not for setChecked, so LoadView does not set the flag
    // here.
    connect(ckVisible, &QCheckBox::clicked, this, [this] { fModified = true; });
}

// The properties sit below the table list, beside the builder's pages.
void TfrmViewEdit::DockProperties()
{
    // pnBottom's layout must be a QBoxLayout. Set left to right, it places the properties after
    // the table list.
    auto* bottom = static_cast<QBoxLayout*>(SQLForm->pnBottom->layout());
    bottom->setDirection(QBoxLayout::LeftToRight);
    pcPoperties->setFixedWidth(PropertiesWidth);
    bottom->addWidget(pcPoperties);
    SQLForm->pnBottom->setMinimumHeight(200);
    // The table list and the properties share one fixed width, and the splitter handle is hidden
    // and disabled so neither can be resized.
    SQLForm->lbxTables->setFixedWidth(PropertiesWidth);
    SQLForm->spTables->setHandleWidth(0);
    SQLForm->spTables->handle(1)->setEnabled(false);
}

void TfrmViewEdit::LoadView()
{
    TViewStore store(*fHost.Connection);
    const TViewProps view = store.Load(fHost.ObjectId);
    // The tables are read before the document is loaded, so the load can report what the document
    // names that the design lacks.
    SQLForm->Query().ReadTables();
    // An empty source gives no warnings and loads nothing.
    fLoadWarnings = view.Source.isEmpty() ? QStringList() : SQLForm->LoadFromText(view.Source);
    // The baseline is the builder's own text rather than the stored source, so a stored text laid
    // out another way does not count as a change.
    fSavedDocument = SQLForm->Query().SaveToText();
    fLoading = true;
    cbxCategory->clear();
    cbxCategory->addItems(store.Categories());
    cbxCategory->setCurrentText(view.Category);
    fLoading = false;
    ckVisible->setChecked(view.Visible);
    SetIcon(view.Icon);
    // The flags are cleared last, after every control has been set.
    fModified = false;
    fCategoryChanged = false;
}

bool TfrmViewEdit::Modified() const
{
    return fModified || SQLForm->Query().SaveToText() != fSavedDocument;
}

void TfrmViewEdit::SetIcon(const TPictureData& icon)
{
    // An icon with no extension counts as no icon, and its bytes are dropped.
    fIcon = icon.Extension.isEmpty() ? TPictureData() : icon;
    imgIcon->setPixmap(IconPixmap(fIcon));
}

void TfrmViewEdit::btnSelectIconClick()
{
    TPictureData icon;
    // A cancelled dialog or an unreadable file returns early and leaves the icon and the flag
    // unchanged.
    if (!ReadIconFile(this, AskPictureFileName(), Language.FormText(this, "msgIconSizeWarning"), icon))
        return;
    SetIcon(icon);
    fModified = true;
}

bool TfrmViewEdit::SaveView()
{
    // A failed check returns before anything is written.
    if (!SQLForm->ColumnsGrid().Validate()) {
        ErrorBox(this, SQLForm->ColumnsGrid().ErrorText);
        return false;
    }
    TViewProps view;
    view.Source = SQLForm->SaveToText();
    view.Category = cbxCategory->currentText();
    view.Visible = ckVisible->isChecked();
    view.Icon = fIcon;
    TViewStore(*fHost.Connection).Save(fHost.ObjectId, view, QDateTime::currentDateTime());
    // The baseline and the flags change only after Save returns, so a thrown database error leaves
    // the editor marked as modified.
    fSavedDocument = view.Source;
    fModified = false;
    if (fCategoryChanged) {
        fCategoryChanged = false;
        fHost.RefreshObjects();
    }
    return true;
}

void TfrmViewEdit::Translate()
{
    TEditor::Translate();
    SQLForm->Translate();
}

void TfrmViewEdit::Activate()
{
    // No tool panels are lent, only the save command.
    fHost.LendTools(nullptr, nullptr, [this] { Run([this] { SaveView(); }); });
    if (!fLoadWarnings.isEmpty()) {
        const QString text = fLoadWarnings.join(u'\n');
        // The warnings are cleared before the dialog, so they appear only once even if the editor
        // is activated again.
        fLoadWarnings.clear();
        MessageDlg(this, text, TMsgDlgType::Warning);
    }
}

bool TfrmViewEdit::CloseQuery()
{
    bool saved = false;
    // An unmodified view closes at once. Otherwise ConfirmClose gets the save command and a test;
    // saved, captured by reference, makes the test true when SaveView failed or never ran.
    return !Modified()
        || ConfirmClose(Language.FormText(this, "msgSaveConfirm"), [&] { Run([&] { saved = SaveView(); }); },
            [&] { return !saved; });
}
