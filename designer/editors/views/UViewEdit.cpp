#include "UViewEdit.h"

#include "Errors.h"
#include "MessageBox.h"
#include "TSQLForm.h"
#include "ULang.h"
#include "ViewStore.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QImage>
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

TfrmViewEdit::TfrmViewEdit(TViewEditHost host, QWidget* parent)
    : TEditor(parent)
    , fHost(std::move(host))
    , fFields(*fHost.Connection)
{
    setObjectName("frmViewEdit");
    if (!fHost.Guard)
        fHost.Guard = [](const std::function<void()>& command) { command(); };
    AskPictureFileName = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
            QStringLiteral("*.png; *.jpeg;  *.jpg; *.gif (*.png *.jpeg *.jpg *.gif)"));
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SQLForm = new TSQLForm(this);
    SQLForm->setObjectName("SQLForm");
    SQLForm->SetDBEngine(&fFields.DBEngineGeneric);
    layout->addWidget(SQLForm);
    SQLForm->tbMain->hide();
    SQLForm->pcMain->setTabVisible(SQLForm->pcMain->indexOf(SQLForm->tsResult), false);
    CreateProperties();
    DockProperties();
    Language.TranslateForm(this);
}

TfrmViewEdit::~TfrmViewEdit()
{
    delete SQLForm; // before the engine it reads
    if (fHost.HideTools)
        fHost.HideTools();
}

void TfrmViewEdit::Run(const std::function<void()>& command) const
{
    fHost.Guard(command);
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
        if (fLoading)
            return;
        fModified = true;
        fCategoryChanged = true;
    });
    ckVisible = new QCheckBox;
    ckVisible->setObjectName("ckVisible");
    form->addRow(ckVisible);
    connect(ckVisible, &QCheckBox::clicked, this, [this] { fModified = true; });
}

// The properties sit below the table list, beside the builder's pages.
void TfrmViewEdit::DockProperties()
{
    auto* bottom = static_cast<QBoxLayout*>(SQLForm->pnBottom->layout());
    bottom->setDirection(QBoxLayout::LeftToRight);
    pcPoperties->setFixedWidth(PropertiesWidth);
    bottom->addWidget(pcPoperties);
    SQLForm->pnBottom->setMinimumHeight(200);
    SQLForm->lbxTables->setFixedWidth(PropertiesWidth);
    SQLForm->spTables->setHandleWidth(0);
    SQLForm->spTables->handle(1)->setEnabled(false);
}

void TfrmViewEdit::LoadView()
{
    TViewStore store(*fHost.Connection);
    const TViewProps view = store.Load(fHost.ViewId);
    SQLForm->Query().ReadTables();
    fLoadWarnings = view.Source.isEmpty() ? QStringList() : SQLForm->LoadFromText(view.Source);
    fSavedDocument = SQLForm->Query().SaveToText();
    fLoading = true;
    cbxCategory->clear();
    cbxCategory->addItems(store.Categories());
    cbxCategory->setCurrentText(view.Category);
    fLoading = false;
    ckVisible->setChecked(view.Visible);
    SetIcon(view.Icon);
    fModified = false;
    fCategoryChanged = false;
}

bool TfrmViewEdit::Modified() const
{
    return fModified || SQLForm->Query().SaveToText() != fSavedDocument;
}

// A stored picture that does not decode keeps its bytes and shows nothing.
void TfrmViewEdit::SetIcon(const TPictureData& icon)
{
    fIcon = icon.Extension.isEmpty() ? TPictureData() : icon;
    QPixmap picture;
    if (!fIcon.IsEmpty())
        picture.loadFromData(fIcon.Bytes);
    imgIcon->setPixmap(picture);
}

void TfrmViewEdit::btnSelectIconClick()
{
    const QString fileName = AskPictureFileName();
    if (fileName.isEmpty())
        return;
    // A file that cannot be read, or is no picture, leaves the icon as it was.
    QFile file(fileName);
    const TPictureData icon { file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(),
        QLatin1Char('.') + QFileInfo(fileName).suffix().toLower() };
    const QSize size = QImage::fromData(icon.Bytes).size();
    if (size.isEmpty())
        throw EZidoError(Language.SectionText("ControlField", "msgPictureError"));
    SetIcon(icon);
    fModified = true;
    if (size != QSize(32, 32))
        MessageDlg(this, Language.FormText(this, "msgIconSizeWarning"), TMsgDlgType::Warning);
}

bool TfrmViewEdit::SaveView()
{
    if (!SQLForm->ColumnsGrid().Validate()) {
        ErrorBox(this, SQLForm->ColumnsGrid().ErrorText);
        return false;
    }
    TViewProps view;
    view.Source = SQLForm->SaveToText();
    view.Category = cbxCategory->currentText();
    view.Visible = ckVisible->isChecked();
    view.Icon = fIcon;
    TViewStore(*fHost.Connection).Save(fHost.ViewId, view, QDateTime::currentDateTime());
    fSavedDocument = view.Source;
    fModified = false;
    if (fCategoryChanged) {
        fCategoryChanged = false;
        if (fHost.Refresh)
            fHost.Refresh();
    }
    return true;
}

void TfrmViewEdit::Activate()
{
    if (fHost.LendSave)
        fHost.LendSave([this] { Run([this] { SaveView(); }); });
    if (!fLoadWarnings.isEmpty()) {
        const QString text = fLoadWarnings.join(u'\n');
        fLoadWarnings.clear();
        MessageDlg(this, text, TMsgDlgType::Warning);
    }
}

bool TfrmViewEdit::CloseQuery()
{
    if (!Modified())
        return true;
    switch (MessageDlg(this, Language.FormText(this, "msgSaveConfirm"), TMsgDlgType::Confirmation,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes: {
        bool saved = false;
        Run([&] { saved = SaveView(); });
        return saved;
    }
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}
