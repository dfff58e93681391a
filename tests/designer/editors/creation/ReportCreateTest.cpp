// The report creation dialog on a real design file: the proposed caption, lengths, duplicates.
#include "Connection.h"
#include "DesignFiles.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UReportCreate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ReportCreate : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWidgetTranslation(Language);
        Language.SetFileName(SourcePath("data/Langs/English.lng"));
        WriteNewDesign(dir.Path("Shop.rivo"));
        OpenForTest(design, dir.Path("Shop.rivo"));
        // Two views, both in category Lists; the test expects them listed by caption, Clients
        // before Sales.
        for (const char* caption : { "Sales", "Clients" })
            design.Execute("INSERT INTO T_VIEW (CAPTION, CATEGORY, NORDER) VALUES (:C, 'Lists', 1)",
                { { "C", QString(caption) } });
    }

    // Clicks OK; the texts of the boxes it showed.
    QStringList Ok(TfrmReportCreate& dlg)
    {
        // Collects the texts of the message boxes the click opens.
        TModalWatcher boxes;
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        // The dialog stays open exactly when a box was shown, that is, when it refused.
        EXPECT_EQ(dlg.isVisible(), !boxes.Texts.isEmpty());
        return boxes.Texts;
    }
    static void Choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only on user choice, so it is
        // emitted here to run the dialog's handlers.
        emit box->activated(index);
    }
    QString Text(const char* key) { return Language.SectionText("frmReportCreate", key); }

    TTestDir dir;
    TDesignConnection design;
};

} // namespace

TEST_F(ReportCreate, TheFirstViewsCaptionIsKeptWhenTheViewChanges)
{
    TfrmReportCreate dlg(design);
    dlg.show();
    ASSERT_EQ(dlg.cbxView->count(), 2);
    // The first view in the list is preselected and proposes the caption.
    EXPECT_EQ(dlg.cbxView->currentText(), "Clients");
    EXPECT_EQ(dlg.edtCaption->text(), "Clients");
    Choose(dlg.cbxView, 1);
    Choose(dlg.cbxReportType, 3);
    // Changing the view or the report type leaves an already filled caption alone.
    EXPECT_EQ(dlg.edtCaption->text(), "Clients");
    // An emptied caption takes the view's again.
    dlg.edtCaption->clear();
    Choose(dlg.cbxView, 1);
    // Only an empty caption is refilled from the chosen view.
    EXPECT_EQ(dlg.edtCaption->text(), "Sales");

    EXPECT_TRUE(Ok(dlg).isEmpty());
    zdb::TStatement row = design.Prepare("SELECT CAPTION, CATEGORY, REPORT_TYPE, FK_VIEW, NORDER FROM T_REPORT");
    ASSERT_TRUE(row.Next());
    EXPECT_EQ(row.Value(0).toString(), "Sales");
    // The category was never touched, so the dialog's default category is stored.
    EXPECT_EQ(row.Value(1).toString(), Text("DefaultCategory"));
    EXPECT_EQ(row.Value(2).toInt(), 3);
    // The report is tied to the view chosen last, not the first one.
    EXPECT_EQ(row.Value(3).toInt(), design.Scalar("SELECT PK_VIEW FROM T_VIEW WHERE CAPTION='Sales'").toInt());
    // The first report takes order 1.
    EXPECT_EQ(row.Value(4).toInt(), 1);
}

TEST_F(ReportCreate, RefusalsKeepTheDialogOpen)
{
    TfrmReportCreate first(design);
    first.show();
    // Creates the report "Clients" with the proposed values.
    EXPECT_TRUE(Ok(first).isEmpty());

    TfrmReportCreate dlg(design);
    dlg.show();
    // The second dialog proposes Clients again and is refused by caption, staying open.
    EXPECT_EQ(Ok(dlg), QStringList({ Text("msgReportAlreadyExist").arg("Clients") }));
    dlg.edtCaption->setText("A");
    // One character is too short for a caption.
    EXPECT_EQ(Ok(dlg), QStringList({ Text("msgCaptionLengthError") }));
    dlg.edtCaption->setText("Another");
    dlg.cbxCategory->setCurrentText("R");
    // A one-character category is refused after the caption has been made valid.
    EXPECT_EQ(Ok(dlg), QStringList({ Text("msgCategoryLengthError") }));
    // Only the first dialog's report was stored.
    EXPECT_EQ(design.Scalar("SELECT COUNT(*) FROM T_REPORT").toInt(), 1);
}
