#include "UReport.h"

#include "DTools.h"
#include "Errors.h"
#include "ReportPdf.h"
#include "Shell.h"
#include "TDataSet.h"
#include "TempFolder.h"
#include "ULang.h"
#include "UMain.h"
#include "USQLParameters.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

TfrmReport::TfrmReport(TfrmMain& main, int reportId)
    : ReportId(reportId)
    , PdfFileName(MakeTempFileName(GetTempDirectory(), ".pdf"))
    , fMain(main)
{
    setObjectName("frmReport");
    auto body = new QWidget;
    auto layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto tools = new QHBoxLayout;
    tools->setContentsMargins(4, 2, 4, 2);
    const auto tool = [&](const char* name, const char* text, auto handler) {
        auto button = new QToolButton;
        button->setObjectName(name);
        button->setText(text);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this,
            [this, handler] { fMain.Guard([this, handler] { (this->*handler)(); }); });
        tools->addWidget(button);
        return button;
    };
    btnZoomOut = tool("btnZoomOut", "-", &TfrmReport::ZoomOut);
    btnZoomIn = tool("btnZoomIn", "+", &TfrmReport::ZoomIn);
    btnFitWidth = tool("btnFitWidth", "Width", &TfrmReport::FitWidth);
    btnFitPage = tool("btnFitPage", "Page", &TfrmReport::FitPage);
    btnSave = tool("btnSave", "Save", &TfrmReport::btnSaveClick);
    btnPrint = tool("btnPrint", "Print", &TfrmReport::Print);
    tools->addStretch(1);
    lbPage = new QLabel;
    lbPage->setObjectName("lbPage");
    tools->addWidget(lbPage);
    layout->addLayout(tools);

    lbStatus = new QLabel;
    lbStatus->setObjectName("lbStatus");
    lbStatus->setFixedHeight(25);
    lbStatus->setAlignment(Qt::AlignCenter);
    lbStatus->hide();
    layout->addWidget(lbStatus);

    Document = new QPdfDocument(this);
    Viewer = new QPdfView;
    Viewer->setObjectName("Viewer");
    Viewer->setPageMode(QPdfView::PageMode::MultiPage);
    Viewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    Viewer->setDocument(Document);
    connect(Viewer->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, &TfrmReport::UpdatePage);
    layout->addWidget(Viewer, 1);
    setWidget(body);

    TimerClose = new QTimer(this);
    TimerClose->setObjectName("TimerClose");
    TimerClose->setSingleShot(true);
    TimerClose->setInterval(100);
    connect(TimerClose, &QTimer::timeout, this, &QWidget::close);
    connect(this, &QMdiSubWindow::aboutToActivate, this, &TfrmReport::FormActivate);
    Language.TranslateForm(this);
    for (QToolButton* button : { btnZoomOut, btnZoomIn, btnFitWidth, btnFitPage, btnSave, btnPrint })
        button->setEnabled(false);
}

// The report is built once the window is up, so that the parameter dialog opens over it.
void TfrmReport::showEvent(QShowEvent* event)
{
    TfrmMDIChild::showEvent(event);
    if (std::exchange(fShown, true))
        return;
    QTimer::singleShot(0, this, [this] {
        bool done = false;
        fMain.Guard([this, &done] { done = BuildPdf(); });
        fBuilt = true;
        if (!done)
            TimerClose->start(); // cancelled, or the error was shown: the window goes
    });
}

// The one place where the view's rows are asked for, with the parameters a view takes. False
// when the user cancelled the parameters.
bool TfrmReport::BuildPdf()
{
    const TReportDefinition definition = LoadReportDefinition(fMain.ADOConnection, ReportId);
    zdb::TQueryDataSet query(fMain.ADOConnectionData);
    QList<TFieldInfo> infos;
    if (!fMain.SQLParameters().Execute(query, definition.ViewSQL, &infos))
        return false;
    if (WriteReportPdf(definition, query, infos, PdfFileName) == TReportResult::Empty) {
        lbStatus->setText(Language.FormText(this, "msgReportEmpty"));
        lbStatus->show();
        Viewer->hide();
        return true;
    }
    ShowPdf();
    return true;
}

void TfrmReport::ShowPdf()
{
    if (Document->load(PdfFileName) != QPdfDocument::Error::None) {
        ShellOpen(PdfFileName);
        return;
    }
    for (QToolButton* button : { btnZoomOut, btnZoomIn, btnFitWidth, btnFitPage, btnSave, btnPrint })
        button->setEnabled(true);
    UpdatePage();
}

void TfrmReport::UpdatePage()
{
    lbPage->setText(Language.FormText(this, "msgPage")
                        .arg(Viewer->pageNavigator()->currentPage() + 1)
                        .arg(Document->pageCount()));
}

void TfrmReport::Zoom(double factor)
{
    const double zoom = std::clamp(Viewer->zoomFactor() * factor, 0.1, 8.0);
    Viewer->setZoomMode(QPdfView::ZoomMode::Custom);
    Viewer->setZoomFactor(zoom);
}

void TfrmReport::ZoomIn()
{
    Zoom(1.25);
}

void TfrmReport::ZoomOut()
{
    Zoom(0.8);
}

void TfrmReport::FitWidth()
{
    Viewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

void TfrmReport::FitPage()
{
    Viewer->setZoomMode(QPdfView::ZoomMode::FitInView);
}

void TfrmReport::btnSaveClick()
{
    const QString fileName = QFileDialog::getSaveFileName(this, Language.FormText(this, "msgSaveTitle"),
        windowTitle().section(": ", 1) + ".pdf", Language.FormText(this, "msgSaveFilter"));
    if (!fileName.isEmpty())
        SaveCopy(fileName);
}

// The copy replaces the file only once it is complete.
void TfrmReport::SaveCopy(const QString& fileName) const
{
    QFile source(PdfFileName);
    QSaveFile target(fileName);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)
        || target.write(source.readAll()) < 0 || !target.commit())
        throw EZidoError(
            Language.SectionText("frmReport", "msgReportNotWritten").arg(fileName), target.errorString());
}

void TfrmReport::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, Document->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? printer.toPage() - 1 : Document->pageCount() - 1;
    QPainter painter;
    if (!painter.begin(&printer))
        throw EZidoError(Language.FormText(this, "msgPrintFailed"));
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.newPage();
        const QRect area = painter.viewport();
        const QSizeF points = Document->pagePointSize(page);
        const QSize size = points.scaled(area.size(), Qt::KeepAspectRatio).toSize();
        painter.drawImage(QRect(area.topLeft(), size), Document->render(page, size));
    }
    painter.end();
}

void TfrmReport::FormActivate()
{
    if (!fMain.AppClosing())
        fMain.StatusPanels[1]->clear();
}

TfrmReport::~TfrmReport()
{
    ReleaseFile();
}

void TfrmReport::closeEvent(QCloseEvent* event)
{
    ReleaseFile();
    TfrmMDIChild::closeEvent(event);
}

// The viewer lets go of the file before it is deleted.
void TfrmReport::ReleaseFile()
{
    Viewer->setDocument(nullptr);
    Document->close();
    QFile::remove(PdfFileName);
}

void RegisterReportWindows(TfrmMain& main)
{
    main.SetObjectWindowFactory(
        TDesignObjectType::Report, [&main](int id) { return new TfrmReport(main, id); });
}
