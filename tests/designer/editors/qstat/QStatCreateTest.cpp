// The statistics creation dialog on a real design file.
#include "Connection.h"
#include "DesignFiles.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UQStatCreate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A fresh design file with the English language file and two forms in category Sales. clients
// keeps the id of the second form for the FK_FORM check.
class QStatCreate : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWidgetTranslation(Language);
        Language.SetFileName(SourcePath("data/Langs/English.lng"));
        WriteNewDesign(dir.Path("Shop.rivo"));
        OpenForTest(design, dir.Path("Shop.rivo"));
        AddTestForm(design, "Orders", "Sales", 1);
        clients = AddTestForm(design, "Clients", "Sales", 2);
    }

    TTestDir dir;
    TDesignConnection design;
    int clients = 0;
};

} // namespace

TEST_F(QStatCreate, TheChosenFormNamesTheQueryUntilACaptionIsTyped)
{
    TfrmQStatCreate dlg(design);
    dlg.show();
    EXPECT_EQ(dlg.cbxForm->currentText(), "Clients"); // the first by caption
    EXPECT_EQ(dlg.edtCaption->text(), "");
    EXPECT_EQ(dlg.cbxCategory->currentText(), Language.SectionText("frmQStatCreate", "DefaultCategory"));
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // dialog's handler.
    dlg.cbxForm->setCurrentIndex(1);
    emit dlg.cbxForm->activated(1);
    EXPECT_EQ(dlg.edtCaption->text(), "Orders");
    dlg.cbxForm->setCurrentIndex(0);
    emit dlg.cbxForm->activated(0);
    EXPECT_EQ(dlg.edtCaption->text(), "Clients");
    // Once the user has added to the caption, choosing another form no longer replaces it.
    QTest::keyClicks(dlg.edtCaption, " by town");
    dlg.cbxForm->setCurrentIndex(1);
    emit dlg.cbxForm->activated(1);
    EXPECT_EQ(dlg.edtCaption->text(), "Clients by town");
    // The combo goes back to index 0, Clients, so the stored query is linked to that form.
    dlg.cbxForm->setCurrentIndex(0);
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(design.Scalar("SELECT FK_FORM FROM T_QSTAT WHERE CAPTION='Clients by town'").toInt(), clients);
}

TEST_F(QStatCreate, ADuplicateCaptionIsRefusedAndTheDialogStays)
{
    // The first round stores "Counts". The second round is refused with the translated message and
    // its dialog stays visible, so only one row exists at the end.
    for (int round = 0; round < 2; ++round) {
        TfrmQStatCreate dlg(design);
        dlg.show();
        QTest::keyClicks(dlg.edtCaption, "Counts");
        TModalWatcher boxes;
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        EXPECT_EQ(boxes.Texts, round == 0 ? QStringList()
                                          : QStringList { Language.SectionText("frmQStatCreate", "msgQStatAlreadyExist")
                                                              .arg("Counts") });
        EXPECT_EQ(dlg.isVisible(), round == 1);
    }
    EXPECT_EQ(design.Scalar("SELECT count(*) FROM T_QSTAT").toInt(), 1);
}
