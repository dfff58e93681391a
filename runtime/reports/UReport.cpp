/*
 * Shows one report in a window of the main window: on first show it asks the view's parameters,
 * writes the PDF through a TReportJob, then reads the page sizes in slices before handing the
 * document to the viewer. Printing hands that same PDF to a TPdfPrint run by a second job, with a
 * request filled from the print dialog. The two jobs share the progress panel and its Cancel
 * button, and fJob and fSend tell which one is running. The temporary PDF lives as long as the
 * window: ReleaseFile stops both jobs, lets the viewer go and removes the file.
 */
#include "UReport.h"

#include "DTools.h"
#include "Errors.h"
#include "PdfPrint.h"
#include "ReportJob.h"
#include "ReportPdf.h"
#include "Shell.h"
#include "TDataSet.h"
#include "TempFolder.h"
#include "ULang.h"
#include "UMain.h"
#include "USQLParameters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// The print dialog's own options for the print service (a property of Qt's print engine).
constexpr auto DialogOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Copies the dialog's choices into the request TPdfPrint needs; a print to a file keeps only the
// file name, any other only the printer name.
TPrintRequest PrintRequestOf(QPrinter& printer, const QString& title)
{
    TPrintRequest request;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        request.FileName = printer.outputFileName();
    else
        request.PrinterName = printer.printerName();
    request.Title = title;
    // Any other range leaves Pages empty, which TPdfPrint takes as every page.
    if (printer.printRange() == QPrinter::PageRange)
        for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
            request.Pages.append({ range.from, range.to });
    request.LastFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    request.Copies = printer.copyCount();
    request.Collate = printer.collateCopies();
    request.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        request.Sides = TPrintRequest::TSides::OneSided;
        break;
    case QPrinter::DuplexLongSide:
        request.Sides = TPrintRequest::TSides::LongEdge;
        break;
    case QPrinter::DuplexShortSide:
        request.Sides = TPrintRequest::TSides::ShortEdge;
        break;
    case QPrinter::DuplexAuto: // turned over as a book is, whatever the orientation
        request.Sides
            = request.Landscape ? TPrintRequest::TSides::ShortEdge : TPrintRequest::TSides::LongEdge;
        break;
    }
    // The page size's key is its name, passed on as the paper for the print service.
    request.Media = printer.pageLayout().pageSize().key();
    request.DialogOptions = printer.printEngine()->property(DialogOptionsProperty).toStringList();
    return request;
}

} // namespace

// The PDF's name is chosen in the temporary folder now, but the file is written only once the
// window shows.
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

    // a tool bar: where the window is too narrow for its buttons, the rest go into its extension
    auto tools = new QToolBar;
    tools->setObjectName("tbTools");
    tools->setMovable(false);
    // Each tool button runs its handler through fMain.Guard, as the jobs' slices do.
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
    auto stretch = new QWidget;
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tools->addWidget(stretch);
    lbPage = new QLabel;
    lbPage->setObjectName("lbPage");
    tools->addWidget(lbPage);
    layout->addWidget(tools);

    lbStatus = new QLabel;
    lbStatus->setObjectName("lbStatus");
    lbStatus->setFixedHeight(25);
    lbStatus->setAlignment(Qt::AlignCenter);
    lbStatus->hide();
    layout->addWidget(lbStatus);

    pnlProgress = new QWidget;
    pnlProgress->setObjectName("pnlProgress");
    auto progress = new QHBoxLayout(pnlProgress);
    progress->setContentsMargins(8, 8, 8, 8);
    pbProgress = new QProgressBar;
    pbProgress->setObjectName("pbProgress");
    progress->addWidget(pbProgress, 1);
    btnCancel = new QPushButton("Cancel");
    btnCancel->setObjectName("btnCancel");
    connect(btnCancel, &QPushButton::clicked, this, &TfrmReport::btnCancelClick);
    progress->addWidget(btnCancel);
    pnlProgress->hide();
    layout->addWidget(pnlProgress);

    Document = new QPdfDocument(this);
    Viewer = new QPdfView;
    Viewer->setObjectName("Viewer");
    Viewer->setPageMode(QPdfView::PageMode::MultiPage);
    Viewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    connect(Viewer->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, &TfrmReport::UpdatePage);
    layout->addWidget(Viewer, 1);
    // Once the viewer is hidden, as for an empty result, this stretch takes the free height.
    layout->addStretch(); // the tool bar stays on top while the viewer is hidden
    setWidget(body);

    // A PDF that was cancelled, failed or could not be written closes the window 100 ms after this
    // timer starts.
    TimerClose = new QTimer(this);
    TimerClose->setObjectName("TimerClose");
    TimerClose->setSingleShot(true);
    TimerClose->setInterval(100);
    connect(TimerClose, &QTimer::timeout, this, &QWidget::close);
    // With a 0 ms interval, each slice of ReadPageSizes is queued behind the events already
    // waiting.
    TimerPages = new QTimer(this);
    TimerPages->setObjectName("TimerPages");
    TimerPages->setSingleShot(true);
    TimerPages->setInterval(0);
    connect(TimerPages, &QTimer::timeout, this, &TfrmReport::ReadPageSizes);
    connect(this, &QMdiSubWindow::aboutToActivate, this, &TfrmReport::FormActivate);
    Language.TranslateForm(this);
    // The buttons stay off until ReadPageSizes has given the document to the viewer.
    for (QToolButton* button : { btnZoomOut, btnZoomIn, btnFitWidth, btnFitPage, btnSave, btnPrint })
        button->setEnabled(false);
}

// The report is built once the window is up, so that the parameter dialog opens over it.
void TfrmReport::showEvent(QShowEvent* event)
{
    TfrmMDIChild::showEvent(event);
    // std::exchange hands back the old value, so the report is built only on the first show.
    if (std::exchange(fShown, true))
        return;
    // Deferred by one turn of the event loop, so the window is on screen before the parameter
    // dialog opens.
    QTimer::singleShot(0, this, [this] {
        bool started = false;
        fMain.Guard([this, &started] { started = BuildPdf(); });
        // started stays false when BuildPdf returns false or its call does not complete, and
        // PrintFinished(false) then closes the window.
        if (!started)
            PrintFinished(false); // cancelled, or the error was shown: the window goes
    });
}

bool TfrmReport::Printing() const
{
    return fJob && fJob->Running();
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
    auto writer = std::make_unique<TReportPdfWriter>(definition, query, infos, PdfFileName);
    // An empty result gets no job and no viewer; it still returns true, so the window stays open
    // to show the message.
    if (writer->Empty()) {
        lbStatus->setText(Language.FormText(this, "msgReportEmpty"));
        lbStatus->show();
        Viewer->hide();
        fBuilt = true;
        return true;
    }
    pbProgress->setFormat(Language.FormText(this, "msgPrinting"));
    pbProgress->setRange(0, writer->RowCount());
    pbProgress->setValue(0);
    fJob = new TReportJob(
        std::move(writer), [this](const std::function<void()>& slice) { fMain.Guard(slice); }, this);
    connect(fJob, &TReportJob::Progress, this, [this](int printed, int total) {
        // The maximum is set again on each step, taken from the total the job reports.
        pbProgress->setMaximum(total);
        pbProgress->setValue(printed);
    });
    connect(fJob, &TReportJob::Finished, this, &TfrmReport::PrintFinished);
    pnlProgress->show();
    fJob->Start();
    return true;
}

void TfrmReport::PrintFinished(bool written)
{
    // A finished PDF goes on to be loaded; cancelled or failed, the window closes through
    // TimerClose.
    if (written) {
        ShowPdf();
        return;
    }
    pnlProgress->hide();
    fBuilt = true;
    TimerClose->start();
}

void TfrmReport::btnCancelClick()
{
    // The order follows the steps: while writing, the job is cancelled; while sending, only the
    // send stops; otherwise, as while page sizes are being read, the reading stops and the window
    // closes.
    if (Printing()) {
        fJob->Cancel();
        return;
    }
    if (Sending()) {
        fSend->Cancel(); // the viewer stays
        return;
    }
    TimerPages->stop();
    TimerClose->start();
}

void TfrmReport::ShowPdf()
{
    // A PDF the viewer cannot load is opened with the system's handler instead, and the viewer
    // stays empty.
    if (Document->load(PdfFileName) != QPdfDocument::Error::None) {
        pnlProgress->hide();
        fBuilt = true;
        ShellOpen(PdfFileName);
        return;
    }
    pbProgress->setFormat(Language.FormText(this, "msgOpening"));
    pbProgress->setRange(0, Document->pageCount());
    fPagesRead = 0;
    ReadPageSizes();
}

// The viewer lays every page out at once, and the document reads a page slowly the first
// time: the pages are read in slices before, so that a long report opens without a pause.
void TfrmReport::ReadPageSizes()
{
    QElapsedTimer clock;
    clock.start();
    // Each call reads pages until TReportJob::SliceMs has run out. With 500 pages and 120 read in
    // a slice, the bar shows 120 and TimerPages queues the next slice.
    while (fPagesRead < Document->pageCount() && !clock.hasExpired(TReportJob::SliceMs))
        Document->pagePointSize(fPagesRead++);
    if (fPagesRead < Document->pageCount()) {
        pbProgress->setValue(fPagesRead);
        TimerPages->start();
        return;
    }
    pnlProgress->hide();
    Viewer->setDocument(Document);
    for (QToolButton* button : { btnZoomOut, btnZoomIn, btnFitWidth, btnFitPage, btnSave, btnPrint })
        button->setEnabled(true);
    // The viewer has its document only from the line above, so the page label can now count its
    // pages.
    UpdatePage();
    fBuilt = true;
}

void TfrmReport::UpdatePage()
{
    // The navigator counts pages from 0, so page 0 of 12 shows as 1 of 12.
    lbPage->setText(Language.FormText(this, "msgPage")
                        .arg(Viewer->pageNavigator()->currentPage() + 1)
                        .arg(Document->pageCount()));
}

void TfrmReport::Zoom(double factor)
{
    // The factor is kept between 0.1 and 8.0. At 7.0, ZoomIn gives 8.75, which becomes 8.0. Custom
    // mode stops the fit modes from resizing the page again.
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
    // The suggested name is the window title after ": ", so a title "Report: Sales" offers
    // "Sales.pdf".
    const QString fileName = QFileDialog::getSaveFileName(this, Language.FormText(this, "msgSaveTitle"),
        windowTitle().section(": ", 1) + ".pdf", Language.FormText(this, "msgSaveFilter"));
    if (!fileName.isEmpty())
        SaveCopy(fileName);
}

// The copy replaces the file only once it is complete.
void TfrmReport::SaveCopy(const QString& fileName) const
{
    // The whole PDF is read into memory and written in one piece; a failed open, write or commit
    // raises EZidoError with the target's error text.
    QFile source(PdfFileName);
    QSaveFile target(fileName);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)
        || target.write(source.readAll()) < 0 || !target.commit())
        throw EZidoError(
            Language.SectionText("frmReport", "msgReportNotWritten").arg(fileName), target.errorString());
}

// The dialog opens on the report's paper and orientation; the PDF goes as it is, in slices.
void TfrmReport::Print()
{
    // Only one send runs at a time; btnPrint is also disabled until SendFinished.
    if (Sending())
        return;
    QPrinter printer;
    // The first page gives the paper. Its sides are sorted so that the size is portrait and the
    // orientation is set apart: a page of 842 × 595 points becomes 595 × 842, Landscape.
    // FuzzyMatch lets a size close to a standard one take that size.
    const QSizeF page = Document->pagePointSize(0);
    printer.setPageSize(
        QPageSize(QSizeF(std::min(page.width(), page.height()), std::max(page.width(), page.height())),
            QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(page.width() > page.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QString title = windowTitle().section(": ", 1);
    printer.setDocName(title);
    QPrintDialog dialog(&printer, this);
    // The page range the user picks is limited to the document's pages.
    dialog.setMinMax(1, Document->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto work = std::make_unique<TPdfPrint>(PdfFileName, PrintRequestOf(printer, title));
    pbProgress->setFormat(Language.FormText(this, "msgSending"));
    pbProgress->setRange(0, work->Total());
    pbProgress->setValue(0);
    fSend = new TReportJob(
        std::move(work), [this](const std::function<void()>& slice) { fMain.Guard(slice); }, this);
    connect(fSend, &TReportJob::Progress, pbProgress, &QProgressBar::setValue);
    connect(fSend, &TReportJob::Finished, this, &TfrmReport::SendFinished);
    btnPrint->setEnabled(false);
    pnlProgress->show();
    fSend->Start();
}

bool TfrmReport::Sending() const
{
    // fSend is set from Print until SendFinished, whether the job is still sending or has already
    // ended.
    return fSend != nullptr;
}

void TfrmReport::SendFinished()
{
    pnlProgress->hide();
    btnPrint->setEnabled(true);
    // The job is only scheduled for deletion, as this call comes from its own Finished signal.
    std::exchange(fSend, nullptr)->deleteLater();
}

void TfrmReport::FormActivate()
{
    if (!fMain.AppClosing())
        fMain.StatusPanels[1]->clear();
}

TfrmReport::~TfrmReport()
{
    // Also covers a window that is deleted without being closed.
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
    // Both jobs are stopped first. The viewer lets go of the document before it is closed, and the
    // file is removed last.
    if (fJob)
        fJob->Cancel();
    if (fSend)
        fSend->Cancel();
    TimerPages->stop();
    Viewer->setDocument(nullptr);
    Document->close();
    QFile::remove(PdfFileName);
}

void RegisterReportWindows(TfrmMain& main)
{
    // Each report id opens a new TfrmReport.
    main.SetObjectWindowFactory(
        TDesignObjectType::Report, [&main](int id) { return new TfrmReport(main, id); });
}
