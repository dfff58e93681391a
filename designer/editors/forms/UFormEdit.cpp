#include "UFormEdit.h"

#include "EditorParts.h"
#include "FormStore.h"
#include "MessageBox.h"
#include "TDesignSurface.h"
#include "ULang.h"
#include "UControlField.h"
#include "UGrid.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfrmFormEdit::TfrmFormEdit(TEditHost host, QWidget* parent) : TEditor(parent), fHost(std::move(host))
{
    setObjectName("frmFormEdit");
    AskPictureFileName = [this] { return OpenPictureDialog(this); };
    AskLabel = [this](const QString& title, const QString& prompt, QString& text) {
        bool ok = false;
        const QString typed = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, text, &ok);
        if (ok)
            text = typed;
        return ok;
    };
    CreateActions();
    CreatePageActions();
    CreateComponents();
    CreateToolPanels();
    Language.TranslateForm(this);
    UpdateActions();
}

TfrmFormEdit::~TfrmFormEdit()
{
    // The tool panels go before the window, and the controls before the sizer.
    disconnect(fFocusWatch);
    ObjectSizer->disconnect(this);
    fHost.HideTools();
}

void TfrmFormEdit::Run(const std::function<void()>& command) const
{
    fHost.Run(command);
}

void TfrmFormEdit::CreateComponents()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget;
    pcMain->setObjectName("pcMain");
    pcMain->setTabPosition(QTabWidget::South);
    outer->addWidget(pcMain);
    tsVisual = new QWidget;
    tsVisual->setObjectName("tsVisual");
    pcMain->addTab(tsVisual, QString());
    tsAction = new QWidget;
    tsAction->setObjectName("tsAction");
    pcMain->addTab(tsAction, QString());
    // In simple mode the actions tab cannot be reached.
    pcMain->tabBar()->setVisible(fHost.AdvancedMode);
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { Run([this] { pcMainChange(); }); });

    auto* layout = new QHBoxLayout(tsVisual);
    layout->setContentsMargins(0, 0, 0, 0);

    sbForm = new QScrollArea;
    sbForm->setObjectName("sbForm");
    sbForm->setWidgetResizable(false);
    pcForm = new QTabWidget;
    pcForm->setObjectName("pcForm");
    pcForm->setMinimumSize(100, 50);
    sbForm->setWidget(pcForm);
    layout->addWidget(sbForm, 1);
    connect(pcForm, &QTabWidget::currentChanged, this, [this] { pcFormChange(); });

    auto* side = new QWidget;
    side->setFixedWidth(270);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(2, 2, 2, 2);
    lvFields = new QListWidget;
    lvFields->setObjectName("lvFields");
    lvFields->setIconSize(QSize(24, 24));
    sideLayout->addWidget(lvFields, 1);
    connect(lvFields, &QListWidget::currentItemChanged, this, [this] { Run([this] { lvFieldsChange(); }); });
    connect(lvFields, &QListWidget::itemDoubleClicked, this, [this] { Run([this] { ToggleField(); }); });
    pcProperties = new QTabWidget;
    pcProperties->setObjectName("pcProperties");
    pcProperties->setFixedHeight(310);
    tsGeometry = CreateGeometryPage();
    tsInformation = InformationPage(imgFieldType, edtName, [this] { Run([this] { PropertiesChange(); }); });
    tsGeneral = CreateGeneralPage();
    tsForm = CreateFormProperties();
    tsTabs = CreateTabsPage();
    for (QWidget* page : { tsGeometry, tsInformation, tsGeneral, tsForm, tsTabs })
        pcProperties->addTab(page, QString());
    ShowPropertyPages(false);
    sideLayout->addWidget(pcProperties);
    layout->addWidget(side);

    ObjectSizer = CreateEditorSizer(this);
    connect(ObjectSizer, &TObjectSizer::OnAttach, this, [this] { Run([this] { ObjectSizerAttach(); }); });
    connect(ObjectSizer, &TObjectSizer::OnDetach, this, [this] { ObjectSizerDetach(); });
    connect(ObjectSizer, &TObjectSizer::OnEndDrag, this, [this] { Run([this] { ObjectSizerEndDrag(); }); });
    connect(ObjectSizer, &TObjectSizer::Clicked, this, [this] { ObjectSizerClick(); });
    connect(ObjectSizer, &TObjectSizer::DoubleClicked, this, [this] { ResetSelection(); });

    Grid = CreateEditorGrid(this);
    connect(Grid, &TGrid::Clicked, this, [this] { ResetSelection(); });

    ZAC = new TKeyboardTarget(this);
    Multisel = new TMultisel(this, ObjectSizer);

    TimerDetach = new QTimer(this);
    TimerDetach->setSingleShot(true);
    TimerDetach->setInterval(100);
    connect(TimerDetach, &QTimer::timeout, this, [this] {
        pnTools->hide();
        pnTools->setParent(this);
    });
    TimerShowFormProperties = new QTimer(this);
    TimerShowFormProperties->setSingleShot(true);
    TimerShowFormProperties->setInterval(100);
    connect(TimerShowFormProperties, &QTimer::timeout, this, [this] { TimerShowFormPropertiesTimer(); });
    fFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
}

QWidget* TfrmFormEdit::CreateFormProperties()
{
    auto* page = new QWidget;
    page->setObjectName("tsForm");
    auto* form = new QFormLayout(page);
    const auto spin = [&](const char* name, int minimum) {
        auto* box = new QSpinBox;
        box->setObjectName(name);
        box->setRange(minimum, 10000);
        box->setSingleStep(10);
        connect(box, &QSpinBox::valueChanged, this, [this] { FormPropertiesChange(); });
        return box;
    };
    spFormWidth = spin("spFormWidth", 100);
    spFormHeight = spin("spFormHeight", 50);
    const auto label = [](const char* name) {
        auto* text = new QLabel;
        text->setObjectName(name);
        return text;
    };
    form->addRow(label("lbFormWidth"), spFormWidth);
    form->addRow(label("lbFormHeight"), spFormHeight);
    cbxCategory = new QComboBox;
    cbxCategory->setObjectName("cbxCategory");
    cbxCategory->setEditable(true);
    connect(cbxCategory, &QComboBox::editTextChanged, this, [this] {
        if (fPropsGuard)
            return;
        SetModified();
        fRefreshObjects = true;
    });
    form->addRow(label("lbCategory"), cbxCategory);
    ckFVisible = new QCheckBox;
    ckFVisible->setObjectName("ckFVisible");
    connect(ckFVisible, &QCheckBox::clicked, this, [this] { SetModified(); });
    form->addRow(ckFVisible);
    imgIcon = new QLabel;
    imgIcon->setObjectName("imgIcon");
    imgIcon->setFixedSize(34, 34);
    imgIcon->setFrameShape(QFrame::Box);
    imgIcon->setAlignment(Qt::AlignCenter);
    btnSelectIcon = new QToolButton;
    btnSelectIcon->setObjectName("btnSelectIcon");
    connect(btnSelectIcon, &QToolButton::clicked, this, [this] { Run([this] { btnSelectIconClick(); }); });
    btnEraseIcon = new QToolButton;
    btnEraseIcon->setObjectName("btnEraseIcon");
    connect(btnEraseIcon, &QToolButton::clicked, this, [this] { btnEraseIconClick(); });
    auto* icon = new QHBoxLayout;
    icon->addWidget(imgIcon);
    icon->addWidget(btnSelectIcon);
    icon->addWidget(btnEraseIcon);
    icon->addStretch();
    form->addRow(label("lbIcon"), icon);
    return page;
}

void TfrmFormEdit::SetModified()
{
    fModified = true;
}

bool TfrmFormEdit::CloseQuery()
{
    pcMain->setCurrentWidget(tsVisual); // takes the actions back first
    return !fModified
        || ConfirmClose(Language.FormText(this, "msgSaveConfirm"), [this] { Run([this] { SaveForm(); }); },
            [this] { return fModified; });
}

void TfrmFormEdit::Activate()
{
    const auto save = [this] { Run([this] { SaveForm(); }); };
    const QString caption = Language.FormText(this, "AdditionalsTools.Theme");
    if (pcMain->currentWidget() == tsAction) {
        fHost.LendTools(
            pnToolsActions, nullptr, save, QString(), Language.FormText(this, "AdditionalsTools.Actions"), caption);
    } else {
        fHost.LendTools(pnToolsCreate, pnToolsOrganize, save,
            Language.FormText(this, "AdditionalsTools.Organize"), Language.FormText(this, "AdditionalsTools.Create"),
            caption);
    }
    fActivating = false;
    UpdateActions();
}

void TfrmFormEdit::FormPropertiesChange()
{
    if (fPropsGuard)
        return;
    SetModified();
    pcForm->setFixedSize(spFormWidth->value(), spFormHeight->value());
}

void TfrmFormEdit::SetIcon(const TPictureData& icon)
{
    fIcon = icon;
    imgIcon->setPixmap(IconThumbnail(IconPixmap(fIcon)));
}

void TfrmFormEdit::btnSelectIconClick()
{
    TPictureData icon;
    if (!ReadIconFile(this, AskPictureFileName(), Language.FormText(this, "msgIconSizeWarning"), icon))
        return;
    SetIcon(icon);
    SetModified();
}

void TfrmFormEdit::btnEraseIconClick()
{
    SetIcon({});
    SetModified();
}
