/*
 * Drives the report windows of the running program end to end. Each test builds a fixture
 * application, opens reports through the main window's ribbon or ShowObject, waits with WaitUntil,
 * and then inspects the window's viewer, progress panel, buttons and temporary PDF. Dialogs that a
 * report raises (parameters, printing, errors) are answered by a TModalWatcher. The watcher must
 * exist before the action that opens the dialog, because it answers from a timer that fires inside
 * the dialog's own loop. Windows close through deferred deletion, so tests flush DeferredDelete
 * events before checking that a window is gone and its file removed.
 */
#include "CurrencyText.h"
#include "ErrorDisplay.h"
#include "ReportFixture.h"
#include "SkinManager.h"
#include "TDBGridEx.h"
#include "TDataSetTableModel.h"
#include "UFieldTypes.h"
#include "UForm.h"
#include "UIView.h"
#include "ULang.h"
#include "UMain.h"
#include "UReport.h"
#include "USQLParameters.h"
#include "UView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The runtime, without security, on an application with a six-row report, an empty one, one
// on a view with a parameter and two long ones (1,296 and 7,776 pages).
class ReportWindow : public ::testing::Test {
protected:
    // Builds every report before the main window starts. With the six ITEMS rows the fixture
    // comment names, the cross joins give 6×6×6 = 216, 6^4 = 1,296 and 6^5 = 7,776 rows, and the
    // tests expect one page per row.
    ReportWindow()
    {
        fApp.AddRows(5);
        TReport report;
        report.Items = { Item(int(TDesignFieldType::Text), "ITEMS.NAME", QRect(0, 0, 200, 30), "Name") };
        fReport = fApp.AddReport(report, "Cards");
        fEmpty = fApp.AddReport(
            report, "Nothing", "SELECT\r\n  ITEMS.NAME as [Name]\r\nFROM ITEMS\r\nWHERE ITEMS.ID<0\r\n");
        // Inserted before any report runs, so every report, queried only when opened, sees this
        // row too; its CODE holds a quote for the binding test.
        fApp.Insert({ { "NAME", "Quoted" }, { "CODE", "O'Brien" } });
        fByCode = fApp.AddReport(report, "By code",
            "SELECT\r\n  ITEMS.NAME as [Name]\r\nFROM ITEMS\r\nWHERE ITEMS.CODE=:CODE\r\n");
        TReport cards;
        cards.Items = { Item(int(TDesignFieldType::Text), "A.NAME", QRect(0, 0, 200, 30), "Name") };
        // Five copies of ITEMS joined without a condition, so each row of one copy pairs with
        // every row of the others.
        fLonger = fApp.AddReport(cards, "Longer",
            "SELECT\r\n  A.NAME as [Name]\r\nFROM ITEMS AS A, ITEMS AS B, ITEMS AS C, ITEMS AS D, ITEMS AS "
            "E\r\n");
        fLong = fApp.AddReport(cards, "Long",
            "SELECT\r\n  A.NAME as [Name]\r\nFROM ITEMS AS A, ITEMS AS B, ITEMS AS C, ITEMS AS D\r\n");
        TReport wide;
        // Landscape, which the printing test checks on the printer and in the printed page size.
        wide.Type = TReportType::StandardLandscape;
        wide.Items = cards.Items;
        fWide = fApp.AddReport(
            wide, "Wide", "SELECT\r\n  A.NAME as [Name]\r\nFROM ITEMS AS A, ITEMS AS B, ITEMS AS C\r\n");
        fForm = fApp.App.FormId("ITEMS");
        // The fixture's connections are closed before the main window opens the same application.
        fApp.App.Design.Close();
        fApp.App.Data.Close();
        fWindow = std::make_unique<TfrmMain>(nullptr, QStringList { fApp.App.Dir.Path("app.res") }, fSkins,
            fApp.App.Dir.Path("default.asz"), fErrors);
        RegisterReportWindows(*fWindow);
        fWindow->show();
        EXPECT_TRUE(WaitUntil([&] { return fWindow->LoggedIn(); }));
    }

    ~ReportWindow() override
    {
        // fWindow is null after a test has reset it. Closing the sub-windows and then flushing
        // deferred deletions destroys the report windows, and with them their PDF files, before
        // the other members go.
        if (fWindow)
            fWindow->MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a report and waits for its build.
    TfrmReport* Open(int id)
    {
        // A QPointer, since a report that fails or is cancelled deletes itself during the wait.
        // The wait then ends at once and the caller gets null instead of a dangling pointer.
        QPointer<TfrmReport> window
            = qobject_cast<TfrmReport*>(fWindow->ShowObject(id, TDesignObjectType::Report, false));
        EXPECT_TRUE(WaitUntil([&] { return !window || window->Built(); }));
        return window;
    }

    // Opens the parameter report, typing `value` and clicking `button` in the parameter dialog.
    QPointer<TfrmReport> OpenByCode(const QString& value, QPushButton* TfrmSQLParameters::*button)
    {
        // Created before Open: ShowObject shows the parameter dialog modally, and the watcher's
        // timer answers it from inside that dialog's loop.
        TModalWatcher dialogs;
        dialogs.AnswerDialog = [&](QDialog* dialog) {
            auto parameters = qobject_cast<TfrmSQLParameters*>(dialog);
            ASSERT_NE(parameters, nullptr);
            // The dialog must offer exactly one edit, the one for :CODE.
            ASSERT_EQ(parameters->Edits().size(), 1);
            parameters->Edits()[0]->setText(value);
            (parameters->*button)->click();
        };
        QPointer<TfrmReport> window = Open(fByCode);
        EXPECT_EQ(dialogs.Dialogs, QStringList { "frmSQLParameters" });
        // Message boxes raised while the dialog was answered; the cancelled-parameters test
        // expects none.
        fBoxes = dialogs.Texts;
        return window;
    }

    // Clicks Print and prints into `fileName` through the print dialog, pages `from` to `to`
    // (none: every page); `accepted` runs once the dialog is accepted.
    void PrintToFile(TfrmReport& window, const QString& fileName, int from = 0, int to = 0,
        const std::function<void(QPrinter&)>& accepted = {})
    {
        // Must exist before the click below, because the click opens the print dialog modally.
        TModalWatcher dialogs;
        dialogs.AnswerDialog = [&](QDialog* dialog) {
            auto print = qobject_cast<QPrintDialog*>(dialog);
            ASSERT_NE(print, nullptr);
            auto printers = print->findChild<QComboBox*>("printers");
            ASSERT_NE(printers, nullptr);
            printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
            print->findChild<QLineEdit*>("filename")->setText(fileName);
            // A `from` of 0 leaves the dialog's default of all pages; otherwise the range is set,
            // e.g. 3 and 5 print the third to fifth pages.
            if (from > 0) {
                print->findChild<QRadioButton*>("printRange")->setChecked(true);
                print->findChild<QSpinBox*>("from")->setValue(from);
                print->findChild<QSpinBox*>("to")->setValue(to);
            }
            print->accept();
            // Called after accept, so the printer carries the settings the dialog applied.
            if (accepted)
                accepted(*print->printer());
        };
        window.btnPrint->click();
        // Exactly one modal dialog, the print dialog, must have been answered.
        EXPECT_EQ(dialogs.Dialogs.size(), 1);
    }

    QToolButton* Button(int id) const
    {
        // Ribbon buttons are matched by an object name built from the object's id; null when no
        // button carries it.
        for (QToolButton* button : fWindow->ObjectButtons())
            if (button->objectName() == QString("btnObject2_%1").arg(id))
                return button;
        return nullptr;
    }

    TReportFixture fApp;
    int fForm = 0, fReport = 0, fEmpty = 0, fByCode = 0, fLong = 0, fLonger = 0, fWide = 0;
    QStringList fBoxes; // message boxes shown while the parameter dialog was answered
    TSkinManager fSkins;
    TErrorDisplay fErrors;
    std::unique_ptr<TfrmMain> fWindow;
};

TEST_F(ReportWindow, TheRibbonOpensAReportThatShowsItsPagesAndDeletesItsFileOnClose)
{
    QToolButton* button = Button(fReport);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    auto window = qobject_cast<TfrmReport*>(fWindow->MdiArea->activeSubWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return window->Built(); }));
    // Six rows, one per page.
    EXPECT_EQ(window->Document->pageCount(), 6);
    EXPECT_FALSE(window->lbStatus->isVisible());
    EXPECT_EQ(window->lbPage->text(), "Page 1 of 6");
    const QString file = window->PdfFileName;
    EXPECT_TRUE(QFile::exists(file));

    // Fit width first, so that zooming in from that factor must switch the mode to Custom and grow
    // the factor.
    window->btnFitWidth->click();
    const double fitted = window->Viewer->zoomFactor();
    window->btnZoomIn->click();
    EXPECT_EQ(window->Viewer->zoomMode(), QPdfView::ZoomMode::Custom);
    EXPECT_GT(window->Viewer->zoomFactor(), fitted);

    // too narrow for its tools, as tiled among many: those shown stand apart, inside the window
    window->resize(180, 300);
    // Flushes pending layout so the tool positions below reflect the new size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<QRect> shown;
    for (QToolButton* tool : { window->btnZoomOut, window->btnZoomIn, window->btnFitWidth, window->btnFitPage,
             window->btnSave, window->btnPrint })
        if (tool->isVisible()) {
            const QRect at(tool->mapTo(window, QPoint()), tool->size());
            // A visible tool is never squeezed below its size hint, ends inside the window and
            // overlaps none placed before it; at 180 pixels at least one of the six must be
            // hidden.
            EXPECT_GE(tool->width(), tool->sizeHint().width()) << tool->objectName().toStdString();
            EXPECT_LE(at.right(), window->width()) << tool->objectName().toStdString();
            for (const QRect& other : shown)
                EXPECT_FALSE(at.intersects(other)) << tool->objectName().toStdString();
            shown << at;
        }
    EXPECT_LT(shown.size(), 6);

    // The saved copy must match the window's temporary PDF byte for byte.
    window->SaveCopy(fApp.App.Dir.Path("copy.pdf"));
    QFile copy(fApp.App.Dir.Path("copy.pdf")), original(file);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());

    QPointer<TfrmReport> closing = window;
    window->close();
    // close only schedules deletion; flushing DeferredDelete destroys the window, which must
    // remove its file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ReportWindow, AnEmptyResultShowsTheMessageAndWritesNothing)
{
    TfrmReport* window = Open(fEmpty);
    ASSERT_NE(window, nullptr);
    // With no rows, the status label shows instead of pages, no PDF is written and Save stays
    // disabled.
    EXPECT_TRUE(window->lbStatus->isVisible());
    EXPECT_EQ(window->lbStatus->text(), "This report has no row to print.");
    EXPECT_FALSE(QFile::exists(window->PdfFileName));
    EXPECT_FALSE(window->btnSave->isEnabled());
    // the tool bar stays on top, the message below it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QWidget* body = window->widget();
    // Offsets in the window's central widget: the tool bar within 10 pixels of its top, the
    // message within 60.
    EXPECT_LT(window->btnSave->mapTo(body, QPoint()).y(), 10);
    EXPECT_LT(window->lbStatus->mapTo(body, QPoint()).y(), 60);
}

// While a long report prints, the events run between its slices and it shows its progress; its
// Cancel closes it and leaves no file, and the program goes on.
TEST_F(ReportWindow, ALongReportPrintsBetweenTheEventsAndItsCancelLeavesNoFile)
{
    // Ticks of a 1 ms timer advance only while the event loop runs, so ticks during printing prove
    // that the loop turned between slices.
    int ticks = 0;
    QTimer clock;
    clock.setInterval(1);
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start();
    QPointer<TfrmReport> window
        = qobject_cast<TfrmReport*>(fWindow->ShowObject(fLonger, TDesignObjectType::Report, false));
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitUntil([&] { return window->Printing(); }));
    const QString file = window->PdfFileName;
    // The folder's files, hidden ones included, taken while printing, so the check after Cancel
    // shows no new or partial file was left.
    const QStringList before = QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(window->pnlProgress->isVisible());
    // One progress step per row of the five-way join: 7,776.
    EXPECT_EQ(window->pbProgress->maximum(), 7776);
    EXPECT_FALSE(window->btnSave->isEnabled());
    // Reset once printing runs, so only ticks during printing count.
    ticks = 0;
    bool cancelled = false;
    QObject::connect(window->pbProgress, &QProgressBar::valueChanged, window, [&] {
        // Cancels once, after at least three ticks during printing and while the bar is still
        // below its maximum, i.e. midway.
        if (ticks >= 3 && !cancelled) {
            cancelled = true;
            EXPECT_LT(window->pbProgress->value(), 7776);
            window->btnCancel->click();
        }
    });
    // Cancel closes and deletes the window by itself.
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_TRUE(fWindow->MdiArea->subWindowList().isEmpty());

    // The program still opens and builds another report after the cancel.
    TfrmReport* next = Open(fReport);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Document->pageCount(), 6);
}

// Printed, a long report's pages are read a slice at a time before the viewer lays them out.
TEST_F(ReportWindow, ALongReportOpensItsPagesBetweenTheEvents)
{
    QStringList texts; // of the progress bar
    // Keeps each distinct phase name, the bar text before its first colon, in the order it was
    // first seen.
    const auto seen = [&](QProgressBar* bar) {
        if (!texts.contains(bar->text().section(':', 0, 0)))
            texts << bar->text().section(':', 0, 0);
    };
    QPointer<TfrmReport> window
        = qobject_cast<TfrmReport*>(fWindow->ShowObject(fLong, TDesignObjectType::Report, false));
    ASSERT_TRUE(window);
    QObject::connect(
        window->pbProgress, &QProgressBar::valueChanged, window, [&] { seen(window->pbProgress); });
    // A longer timeout for 1,296 pages. The wait also ends if the window deletes itself, which the
    // ASSERT after it catches.
    ASSERT_TRUE(WaitUntil([&] { return !window || window->Built(); }, 60000));
    ASSERT_TRUE(window);
    // Printing must come strictly before Opening, and no other phase may show.
    EXPECT_EQ(texts, (QStringList { "Printing", "Opening" }));
    EXPECT_FALSE(window->pnlProgress->isVisible());
    // The viewer shows the document once all slices are read.
    EXPECT_EQ(window->Viewer->document(), window->Document);
    EXPECT_EQ(window->Document->pageCount(), 1296);
    EXPECT_EQ(window->lbPage->text(), "Page 1 of 1296");
    EXPECT_TRUE(window->btnSave->isEnabled());
}

// Print sends the written PDF as it is: into a file, every page in the report's orientation and
// of the report's size, or the pages asked for; the events run meanwhile, with the progress
// shown, and a Cancel leaves no file and the viewer open.
TEST_F(ReportWindow, PrintSendsTheWrittenPdfAsItIsBetweenTheEvents)
{
    // Three copies joined: 216 rows and pages.
    TfrmReport* window = Open(fWide);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Document->pageCount(), 216);
    // The report's own page texts, to compare with what the printer writes.
    const TPdfContents report = ReadPdf(window->PdfFileName);

    // Emplaced in the accepted callback, so pauses are measured only from the start of sending and
    // not while the dialog is handled.
    std::optional<TLoopPauses> pauses;
    const QString all = fApp.App.Dir.Path("all.pdf");
    PrintToFile(*window, all, 0, 0, [&](QPrinter& printer) {
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        pauses.emplace();
    });
    // Read right after the dialog returns, while sending is still under way.
    const bool progressShown = window->pnlProgress->isVisible();
    const bool printDisabled = !window->btnPrint->isEnabled();
    ASSERT_TRUE(WaitUntil([&] { return !window->Sending(); }));
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(printDisabled);
    EXPECT_FALSE(window->pnlProgress->isVisible());
    EXPECT_TRUE(window->btnPrint->isEnabled());
    ASSERT_TRUE(pauses);
    // No turn of the loop took 100 ms or more of the thread's own CPU time while sending.
    EXPECT_LT(pauses->LongestMs(), 100);
    const TPdfContents printed = ReadPdf(all);
    EXPECT_EQ(printed.Pages, 216);
    // Landscape page of the report's size in points, width above height.
    EXPECT_EQ(printed.PageSize, QSizeF(842, 596));
    // The printed file may be at most twice the size of the written PDF.
    EXPECT_LE(QFileInfo(all).size(), 2 * QFileInfo(window->PdfFileName).size());
    EXPECT_EQ(printed.Texts, report.Texts);

    const QString some = fApp.App.Dir.Path("some.pdf");
    PrintToFile(*window, some, 3, 5);
    ASSERT_TRUE(WaitUntil([&] { return !window->Sending(); }));
    // Pages 3 to 5 are indices 2, 3 and 4, hence mid(2, 3) of the report's texts.
    EXPECT_EQ(ReadPdf(some).Texts, report.Texts.mid(2, 3));
    EXPECT_LT(QFileInfo(some).size(), QFileInfo(all).size());

    const QString cancelled = fApp.App.Dir.Path("cancelled.pdf");
    // The folder's files before the cancelled print, to compare with afterwards.
    const QStringList files = QDir(fApp.App.Dir.Path()).entryList(QDir::Files | QDir::Hidden);
    PrintToFile(*window, cancelled);
    // Sending must still run after the dialog returns, so the Cancel below stops it midway.
    ASSERT_TRUE(window->Sending());
    window->btnCancel->click();
    // Cancel stops sending at once, so no wait is needed before these checks.
    EXPECT_FALSE(window->Sending());
    EXPECT_FALSE(window->pnlProgress->isVisible());
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(QDir(fApp.App.Dir.Path()).entryList(QDir::Files | QDir::Hidden), files);
    // After a short pause the viewer is still open and holds its document.
    QTest::qWait(50);
    EXPECT_TRUE(window->Viewer->isVisible());
    EXPECT_EQ(window->Document->pageCount(), 216);
}

TEST_F(ReportWindow, AReportThatCannotBePrintedShowsItsErrorAndCloses)
{
    // Stores a report type the window cannot print; the window must report it in one message box
    // and close itself.
    fWindow->ADOConnection.Execute(
        "UPDATE T_REPORT SET REPORT_TYPE=9 WHERE PK_REPORT=:P", { { "P", fReport } });
    TModalWatcher boxes;
    QPointer<TfrmReport> window
        = qobject_cast<TfrmReport*>(fWindow->ShowObject(fReport, TDesignObjectType::Report, false));
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
    ASSERT_EQ(boxes.Texts.size(), 1);
    // The message names the stored value.
    EXPECT_TRUE(boxes.Texts[0].contains("9"));
}

// The view's parameters come as a view takes them: asked, or set by a script; they are bound,
// so a quote in a value matches a quote and changes nothing in the SQL.
TEST_F(ReportWindow, AViewParameterIsAskedOrTakenFromTheScriptAndBound)
{
    // The quote is bound as data, so CODE='O'Brien' matches the inserted row and yields one page.
    QPointer<TfrmReport> window = OpenByCode("O'Brien", &TfrmSQLParameters::btnOK);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->Document->pageCount(), 1);
    EXPECT_TRUE(ReadPdf(window->PdfFileName).Texts[0].contains("Quoted"));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A value built to alter the WHERE clause matches no CODE once bound, so the result is empty
    // and no PDF is written.
    window = OpenByCode("x' OR '1'='1", &TfrmSQLParameters::btnOK);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->lbStatus->isVisible());
    EXPECT_FALSE(QFile::exists(window->PdfFileName));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TModalWatcher dialogs;
    // A value set in advance, as a script sets it, under a lowercase name that still binds :CODE.
    // The dialog is skipped and the value is used once, leaving ParamValues empty.
    fWindow->SQLParameters().ParamValues.Set("code", "C2.");
    window = Open(fByCode);
    ASSERT_TRUE(window);
    EXPECT_TRUE(dialogs.Dialogs.isEmpty());
    EXPECT_TRUE(fWindow->SQLParameters().ParamValues.IsEmpty());
    ASSERT_EQ(window->Document->pageCount(), 1);
    EXPECT_TRUE(ReadPdf(window->PdfFileName).Texts[0].contains("Item2"));
}

TEST_F(ReportWindow, CancelledParametersLeaveNoWindowAndNoFile)
{
    // Cancelling the dialog still hands back the window briefly; it then deletes itself without
    // any message box.
    QPointer<TfrmReport> window = OpenByCode("C1.", &TfrmSQLParameters::btnCancel);
    ASSERT_TRUE(window);
    const QString file = window->PdfFileName;
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(fWindow->MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(fBoxes.isEmpty());
}

// The main window goes with object windows open: their tabs go without their bar.
TEST_F(ReportWindow, TheMainWindowIsDeletedWithObjectWindowsOpen)
{
    // A form window is opened too, so two kinds of object window are open when the main window is
    // destroyed.
    RegisterFormWindows(*fWindow);
    ASSERT_NE(fWindow->ShowObject(fForm, TDesignObjectType::Form, false), nullptr);
    QPointer<TfrmReport> report = Open(fReport);
    ASSERT_TRUE(report && report->Built());
    const QString file = report->PdfFileName;
    // Destroying the main window destroys the report window and removes its file. The fixture's
    // destructor then skips its cleanup, since fWindow is null.
    fWindow.reset();
    EXPECT_TRUE(report.isNull());
    EXPECT_FALSE(QFile::exists(file));
}

// An amount reads the same wherever it shows and at all times: with its field's own symbol on
// the form, while typed and once its window comes back by its tab, in a view's grid and its
// totals, and in a report.
TEST(CurrencyTexts, TheFormTheGridAndTheReportShowTheSymbolOfTheField)
{
    // Three items: Tea and Coffee priced, Biscuits with neither AMOUNT nor QTY.
    TReportFixture app;
    app.App.SetField("ITEMS", "AMOUNT", { { "CURRENCY_STRING", "CHF" } });
    app.Insert({ { "NAME", "Tea" }, { "AMOUNT", 42 }, { "QTY", 3 } });
    app.Insert({ { "NAME", "Coffee" }, { "AMOUNT", 90.345 }, { "QTY", 1 } });
    app.Insert({ { "NAME", "Biscuits" } });
    TReport report;
    report.Items = { Item(int(TDesignFieldType::Currency), "ITEMS.AMOUNT", QRect(0, 0, 200, 30)) };
    const int reportId = app.AddReport(report, "Prices");
    const int formId = app.App.FormId("ITEMS");
    // by name, so that the first row's total is null
    app.App.Design.Execute("INSERT INTO T_VIEW (CAPTION, NORDER, QUERY_SQL) VALUES ('Totals', 2, :SQL)",
        { { "SQL",
            "SELECT\r\n  ITEMS.NAME as [Name], SUM(ITEMS.AMOUNT) as [Total], SUM(ITEMS.QTY) as [Units], "
            "COUNT(ITEMS.AMOUNT) as [Priced]\r\nFROM ITEMS\r\nGROUP BY ITEMS.NAME\r\nORDER BY ITEMS.NAME\r\n" } });
    const int totalsId = int(app.App.Design.LastInsertId());
    // The expected text for 42 with the field's own symbol, which must end with a space and CHF.
    const QString shown = zdb::CurrencyText(42, "CHF");
    ASSERT_TRUE(shown.endsWith(" CHF"));

    ASSERT_EQ(app.Print(reportId, app.App.Dir.Path("prices.pdf")), TReportResult::Written);
    const QString printed = ReadPdf(app.App.Dir.Path("prices.pdf")).Texts.value(0);
    // The PDF text is compared with the spaces of the expected text removed.
    EXPECT_TRUE(printed.contains(QString(shown).remove(' '))) << printed.toStdString();
    // Closed before the main window opens the same application.
    app.App.Design.Close();
    app.App.Data.Close();

    TSkinManager skins;
    TErrorDisplay errors;
    TfrmMain main(
        nullptr, QStringList { app.App.Dir.Path("app.res") }, skins, app.App.Dir.Path("default.asz"), errors);
    RegisterFormWindows(main);
    RegisterViewWindows(main);
    main.show();
    ASSERT_TRUE(WaitUntil([&] { return main.LoggedIn(); }));
    auto form = qobject_cast<TfrmForm*>(main.ShowObject(formId, TDesignObjectType::Form, false));
    ASSERT_NE(form, nullptr);
    auto amount = form->findChild<QLineEdit*>("_AMOUNT");
    // The form's first record shows 42 in the field's format.
    EXPECT_EQ(amount->text(), shown);

    auto view = qobject_cast<TfrmView*>(main.ShowObject(app.ViewId, TDesignObjectType::View, false));
    ASSERT_NE(view, nullptr);
    TfrmIView& items = *view->View();
    ASSERT_TRUE(WaitUntil([&] { return items.qryExecView.Active(); }));
    const TDBGridEx& grid = *items.dbgItems;
    // The view's first row shows the same text.
    EXPECT_EQ(grid.Model().index(0, grid.ColumnIndexOf("AMOUNT")).data().toString(), shown);

    // back by its tab, and in the amount
    for (int i = 0; i < main.MDITab->count(); ++i)
        if (main.MDITab->tabData(i).value<QObject*>() == form)
            main.MDITab->setCurrentIndex(i);
    ASSERT_EQ(main.MdiArea->activeSubWindow(), form);
    QTest::qWait(200); // the refresh of its activation
    EXPECT_EQ(amount->text(), shown);
    // Focusing the field does not change the display format.
    amount->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(amount->hasFocus());
    EXPECT_EQ(amount->text(), shown);
    amount->selectAll();
    // Typed in the display format, symbol included, and read back as 7.25 once Tab leaves the
    // field.
    QTest::keyClicks(amount, zdb::CurrencyText(7.25, "CHF"));
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_EQ(form->Data().Table.FieldByName("AMOUNT").AsFloat(), 7.25);
    EXPECT_EQ(amount->text(), zdb::CurrencyText(7.25, "CHF"));
    // Discards the edit so the record keeps 42.
    form->Data().Table.Cancel();

    auto totals = qobject_cast<TfrmView*>(main.ShowObject(totalsId, TDesignObjectType::View, false));
    ASSERT_NE(totals, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return totals->View()->qryExecView.Active(); }));
    TDBGridEx& sums = *totals->View()->dbgItems;
    const auto cell = [&](int row, int column, int role = Qt::DisplayRole) {
        return sums.Model().index(row, column).data(role);
    };
    // Grouped and ordered by name, the rows are Biscuits, Coffee and Tea. Biscuits has no amount,
    // so its SUM is null and shows as empty.
    EXPECT_EQ(cell(0, 1).toString(), QString()); // Biscuits: no amount
    EXPECT_EQ(cell(1, 1).toString(), zdb::CurrencyText(90.345, "CHF"));
    EXPECT_EQ(cell(2, 1).toString(), shown);
    // The QTY sum stays a plain number.
    EXPECT_EQ(cell(2, 2).toString(), "3");
    // All three numeric columns are right-aligned, even in row 0, where the Total cell is null.
    for (const int column : { 1, 2, 3 })
        for (const int row : { 0, 1 })
            EXPECT_EQ(cell(row, column, Qt::TextAlignmentRole), QVariant(int(Qt::AlignRight | Qt::AlignVCenter)))
                << column;
    // the values a title's menu offers to filter by read as the cells
    sums.BuildColumnMenu(1);
    // The menu's action texts must include both amounts as the cells show them.
    QStringList offered;
    for (const QAction* action : sums.ColumnMenu().actions())
        offered << action->text();
    EXPECT_TRUE(offered.contains(shown)) << offered.join('|').toStdString();
    EXPECT_TRUE(offered.contains(zdb::CurrencyText(90.345, "CHF"))) << offered.join('|').toStdString();
    // Closes the windows and flushes their deletion before `main` and the fixture go.
    main.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
