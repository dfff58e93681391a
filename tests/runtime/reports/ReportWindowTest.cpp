#include "ErrorDisplay.h"
#include "ReportFixture.h"
#include "UFieldTypes.h"
#include "ULang.h"
#include "UMain.h"
#include "UReport.h"
#include "SkinManager.h"

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPdfDocument>
#include <QPdfView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The runtime, without security, on an application with a five-row report and an empty one.
class ReportWindow : public ::testing::Test {
protected:
    ReportWindow()
    {
        fApp.AddRows(5);
        TReport report;
        report.Items = { Item(int(TDesignFieldType::Text), "ITEMS.NAME", QRect(0, 0, 200, 30), "Name") };
        fReport = fApp.AddReport(report, "Cards");
        fEmpty = fApp.AddReport(
            report, "Nothing", "SELECT\r\n  ITEMS.NAME as [Name]\r\nFROM ITEMS\r\nWHERE ITEMS.ID<0\r\n");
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
        fWindow->MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TfrmReport* Open(int id)
    {
        return qobject_cast<TfrmReport*>(fWindow->ShowObject(id, TDesignObjectType::Report, false));
    }

    QToolButton* Button(int id) const
    {
        for (QToolButton* button : fWindow->ObjectButtons())
            if (button->objectName() == QString("btnObject2_%1").arg(id))
                return button;
        return nullptr;
    }

    TReportFixture fApp;
    int fReport = 0, fEmpty = 0;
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
    EXPECT_TRUE(window->Built());
    EXPECT_EQ(window->Document->pageCount(), 5);
    EXPECT_FALSE(window->lbStatus->isVisible());
    EXPECT_EQ(window->lbPage->text(), "Page 1 of 5");
    const QString file = window->PdfFileName;
    EXPECT_TRUE(QFile::exists(file));

    window->btnFitWidth->click();
    const double fitted = window->Viewer->zoomFactor();
    window->btnZoomIn->click();
    EXPECT_EQ(window->Viewer->zoomMode(), QPdfView::ZoomMode::Custom);
    EXPECT_GT(window->Viewer->zoomFactor(), fitted);

    window->SaveCopy(fApp.App.Dir.Path("copy.pdf"));
    QFile copy(fApp.App.Dir.Path("copy.pdf")), original(file);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());

    QPointer<TfrmReport> closing = window;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ReportWindow, AnEmptyResultShowsTheMessageAndWritesNothing)
{
    TfrmReport* window = Open(fEmpty);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->lbStatus->isVisible());
    EXPECT_EQ(window->lbStatus->text(), "This report has no row to print.");
    EXPECT_FALSE(QFile::exists(window->PdfFileName));
    EXPECT_FALSE(window->btnSave->isEnabled());
}

TEST_F(ReportWindow, AReportThatCannotBePrintedShowsItsErrorAndCloses)
{
    fWindow->ADOConnection.Execute(
        "UPDATE T_REPORT SET REPORT_TYPE=9 WHERE PK_REPORT=:P", { { "P", fReport } });
    TModalWatcher boxes;
    QPointer<TfrmReport> window = Open(fReport);
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
    ASSERT_EQ(boxes.Texts.size(), 1);
    EXPECT_TRUE(boxes.Texts[0].contains("9"));
}

} // namespace
