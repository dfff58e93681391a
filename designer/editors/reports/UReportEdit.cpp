#include "UReportEdit.h"

#include "EditorParts.h"
#include "MessageBox.h"
#include "TDesignSurface.h"
#include "ULang.h"
#include "UControlField.h"
#include "UGrid.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

TfrmReportEdit::TfrmReportEdit(TEditHost host, QWidget* parent) : TEditor(parent), fHost(std::move(host))
{
    setObjectName("frmReportEdit");
    AskPictureFileName = [this] { return OpenPictureDialog(this); };
    AskLabel = [this](const QString& title, const QString& prompt, QString& text) {
        bool ok = false;
        const QString typed = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, text, &ok);
        if (ok)
            text = typed;
        return ok;
    };
    CreateActions();
    CreateComponents();
    CreateToolPanels();
    Language.TranslateForm(this);
    UpdateActions();
}

TfrmReportEdit::~TfrmReportEdit()
{
    // The tool panels go before the window, and the items before the sizer.
    disconnect(fFocusWatch);
    ObjectSizer->disconnect(this);
    fHost.HideTools();
}

void TfrmReportEdit::Run(const std::function<void()>& command) const
{
    fHost.Run(command);
}

QWidget* TfrmReportEdit::CreateSectionPage(const char* pageName, const char* panelName, TDesignSurface*& panel)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(pageName);
    scroll->setWidgetResizable(false);
    scroll->setBackgroundRole(QPalette::Dark);
    panel = new TDesignSurface;
    panel->setObjectName(panelName);
    panel->setMinimumWidth(300);
    panel->setAutoFillBackground(true);
    QPalette paper = panel->palette();
    paper.setColor(QPalette::Window, Qt::white);
    panel->setPalette(paper);
    connect(panel, &TDesignSurface::Clicked, this, [this] { Run([this] { PanelClick(); }); });
    scroll->setWidget(panel);
    return scroll;
}

void TfrmReportEdit::CreateComponents()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget;
    pcMain->setObjectName("pcMain");
    tsBody = CreateSectionPage("tsBody", "pnReportBody", pnReportBody);
    tsHeader = CreateSectionPage("tsHeader", "pnReportHeader", pnReportHeader);
    tsFooter = CreateSectionPage("tsFooter", "pnReportFooter", pnReportFooter);
    for (QWidget* page : { tsHeader, tsBody, tsFooter })
        pcMain->addTab(page, QString());
    pcMain->setCurrentWidget(tsBody);
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { Run([this] { pcMainChange(true); }); });
    layout->addWidget(pcMain, 1);

    auto* side = new QWidget;
    side->setFixedWidth(270);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(2, 2, 2, 2);
    lvFields = new QListWidget;
    lvFields->setObjectName("lvFields");
    lvFields->setIconSize(QSize(24, 24));
    sideLayout->addWidget(lvFields, 1);
    connect(lvFields, &QListWidget::currentItemChanged, this, [this] { Run([this] { lvFieldsChange(); }); });
    pcProperties = new QTabWidget;
    pcProperties->setObjectName("pcProperties");
    pcProperties->setFixedHeight(310);
    tsGeometry = CreateGeometryPage();
    tsInformation = InformationPage(imgFieldType, edtName, [this] { Run([this] { PropertiesChange(); }); });
    tsGeneral = CreateGeneralPage();
    tsReport = CreateReportPage();
    tsSection = CreateSectionPropertiesPage();
    for (QWidget* page : { tsGeometry, tsInformation, tsGeneral, tsReport, tsSection })
        pcProperties->addTab(page, QString());
    ShowPropertyPages(false);
    sideLayout->addWidget(pcProperties);
    layout->addWidget(side);

    ObjectSizer = CreateEditorSizer(this);
    connect(ObjectSizer, &TObjectSizer::OnAttach, this, [this] { Run([this] { ObjectSizerAttach(); }); });
    connect(ObjectSizer, &TObjectSizer::OnDetach, this, [this] {
        TimerDetach->start();
        UpdateActions();
    });
    connect(ObjectSizer, &TObjectSizer::OnEndDrag, this, [this] { Run([this] { ObjectSizerEndDrag(); }); });
    connect(ObjectSizer, &TObjectSizer::Clicked, this, [this] { ObjectSizerClick(); });
    connect(ObjectSizer, &TObjectSizer::DoubleClicked, this, [this] {
        ObjectSizer->Detach();
        PanelClick();
    });

    Grid = CreateEditorGrid(this);
    connect(Grid, &TGrid::Clicked, this, [this] { PanelClick(); });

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

bool TfrmReportEdit::CloseQuery()
{
    if (!fModified)
        return true;
    switch (MessageDlg(this, Language.FormText(this, "msgSaveConfirm"), TMsgDlgType::Confirmation,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        Run([this] { SaveReport(); });
        return !fModified;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TfrmReportEdit::Activate()
{
    fHost.LendTools(pnToolsCreate, pnToolsOrganize, [this] { Run([this] { SaveReport(); }); },
        Language.FormText(this, "AdditionalsTools.Organize"), Language.FormText(this, "AdditionalsTools.Create"),
        Language.FormText(this, "AdditionalsTools.Theme"));
    fLoading = false;
    UpdateActions();
}

void TfrmReportEdit::SetIcon(const TPictureData& icon)
{
    fIcon = icon;
    imgIcon->setPixmap(IconThumbnail(IconPixmap(fIcon)));
}

void TfrmReportEdit::btnSelectIconClick()
{
    TPictureData icon;
    if (!ReadIconFile(this, AskPictureFileName(), Language.FormText(this, "msgIconSizeWarning"), icon))
        return;
    SetIcon(icon);
    SetModified();
}

void TfrmReportEdit::btnEraseIconClick()
{
    SetIcon({});
    SetModified();
}
