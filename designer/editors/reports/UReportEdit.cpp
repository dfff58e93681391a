/*
 * Builds the report editor's window: a tab for each report section, each a white design surface in
 * a scroll area, next to a side panel of property pages. Texts for the save prompt, the lent tool
 * groups and the icon-size warning are looked up for this form in the language table. A change of
 * tab makes that section's panel the surface being edited and resets the properties shown.
 */
#include "UReportEdit.h"

#include "EditorParts.h"
#include "ULang.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabWidget>

TfrmReportEdit::TfrmReportEdit(TEditHost host, QWidget* parent)
    : TSurfaceEditor(std::move(host), parent)
{
    Build("frmReportEdit");
}

bool TfrmReportEdit::CloseQuery()
{
    return ConfirmSave(Language.FormText(this, "msgSaveConfirm"));
}

void TfrmReportEdit::LendTools()
{
    LendSurfaceTools(Language.FormText(this, "AdditionalsTools.Organize"),
        Language.FormText(this, "AdditionalsTools.Create"),
        Language.FormText(this, "AdditionalsTools.Theme"));
}

QString TfrmReportEdit::IconSizeWarning() const
{
    return Language.FormText(this, "msgIconSizeWarning");
}

QWidget* TfrmReportEdit::CreateSectionPage(
    const char* pageName, const char* panelName, TDesignSurface*& panel)
{
    auto* scroll = Named(new QScrollArea, pageName);
    // The surface keeps its own size and the scroll area scrolls it, with the dark background
    // around the white page.
    scroll->setWidgetResizable(false);
    scroll->setBackgroundRole(QPalette::Dark);
    panel = Named(new TDesignSurface, panelName);
    panel->setMinimumWidth(300);
    panel->setAutoFillBackground(true);
    QPalette paper = panel->palette();
    paper.setColor(QPalette::Window, Qt::white);
    panel->setPalette(paper);
    // A click on empty surface resets the selection, run as a command through Run.
    connect(panel, &TDesignSurface::Clicked, this, [this] { Run([this] { ResetSelection(); }); });
    scroll->setWidget(panel);
    return scroll;
}

void TfrmReportEdit::CreateComponents()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMain = Named(new QTabWidget, "pcMain");
    tsBody = CreateSectionPage("tsBody", "pnReportBody", pnReportBody);
    tsHeader = CreateSectionPage("tsHeader", "pnReportHeader", pnReportHeader);
    tsFooter = CreateSectionPage("tsFooter", "pnReportFooter", pnReportFooter);
    // The body page is built first but shown as the middle tab (header, body, footer), and it is
    // the tab open at start.
    for (QWidget* page : { tsHeader, tsBody, tsFooter })
        pcMain->addTab(page, QString());
    pcMain->setCurrentWidget(tsBody);
    // Every change the tab widget reports counts as a user change.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { Run([this] { pcMainChange(true); }); });
    layout->addWidget(pcMain, 1);

    tsGeometry = CreateGeometryPage({ { &ckHeader, "ckHeader" }, { &ckShowLabel, "ckShowLabel" } });
    tsGeneral = CreateGeneralPage();
    tsReport = CreateReportPage();
    tsSection = CreateSectionPropertiesPage();
    layout->addWidget(CreateSidePanel({ tsReport, tsSection }));
    CreateSurfaceHelpers();
}

void TfrmReportEdit::pcMainChange(bool byUser)
{
    ShowSurface(pcMain->currentWidget() == tsHeader ? pnReportHeader
            : pcMain->currentWidget() == tsFooter   ? pnReportFooter
                                                    : pnReportBody);
    if (byUser) {
        fShownControl = nullptr;
        ShowProperties();
    }
    UpdateSectionFigures();
}
