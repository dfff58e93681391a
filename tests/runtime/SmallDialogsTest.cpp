/*
 * Tests small runtime dialogs under a language file the fixture writes: the About box, the pick
 * list, the global variable dialog and the picture viewer. The fixture points the shared Language
 * at that file and installs widget translation, so captions such as "About it", "Take" and "Var"
 * come from it, and it clears the file on teardown. Modal dialogs are driven through
 * TModalWatcher's AnswerDialog, whose function runs while the dialog is up.
 */
#include "TPictureBox.h"
#include "TestSupport.h"
#include "UAbout.h"
#include "UGlobalVar.h"
#include "UImagePP.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UPickList.h"
#include "USplash.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class SmallDialogs : public ::testing::Test {
protected:
    SmallDialogs()
    {
        dir.WriteFile("test.lng",
            "[frmAbout]\nCaption=About it\nmsgLink=made here\n[frmPickList]\nbtnOk.Caption=Take\n"
            "[frmGlobalVar]\nlbName.Caption=Var\n[frmImagePP]\nCaption=Picture\n");
        Language.SetFileName(dir.Path("test.lng"));
        InstallWidgetTranslation(Language);
    }
    ~SmallDialogs() override { Language.SetFileName(QString()); }

    TTestDir dir;
};

// Gives the About box a title with HTML markup, a version and the given description, and an empty
// text for any other key, so the author comes out empty.
QString Param(const QString& key, const QString& description)
{
    if (key == "Title")
        return "A <b>title</b>";
    if (key == "Version")
        return "1.2";
    return key == "Description" ? description : QString();
}

} // namespace

TEST_F(SmallDialogs, TheAboutBoxShowsTheDescriptionPageOnlyWhenThereIsOne)
{
    TfrmSplash splash(TSplashPicture {});
    zrt::TfrmAbout about(&splash);
    for (const QString& description : { QString(), QStringLiteral("What it does") }) {
        SCOPED_TRACE(description.toStdString());
        // The lambda reads description by reference; the loop variable lives for the whole round
        // in which the box is shown.
        about.Param = [&](const QString& key) { return Param(key, description); };
        about.show();
        EXPECT_EQ(about.windowTitle(), "About it");
        EXPECT_EQ(about.lbTitle->text(), "A <b>title</b>");
        // Plain text keeps the title's markup showing literally instead of being rendered.
        EXPECT_EQ(about.lbTitle->textFormat(), Qt::PlainText);
        EXPECT_EQ(about.lbVersion->text(), "1.2");
        EXPECT_EQ(about.lbAuthor->text(), "");
        EXPECT_EQ(about.lbDescription->text(), description);
        // The msgLink text appears as the content of a link.
        EXPECT_TRUE(about.lbLink->text().contains(">made here<"));
        EXPECT_EQ(about.pcMain->currentWidget(), about.tsAbout);
        EXPECT_EQ(about.pcMain->isTabVisible(1), !description.isEmpty());
        EXPECT_EQ(about.pcMain->tabBar()->isVisible(), !description.isEmpty());
        // Moves to the second tab before hiding, so the next round checks that showing the box
        // goes back to tsAbout.
        about.pcMain->setCurrentIndex(1);
        about.hide();
    }
}

TEST_F(SmallDialogs, TheAboutBoxTakesTheSplashPicture)
{
    TfrmSplash builtIn(TSplashPicture {});
    zrt::TfrmAbout plain(&builtIn);
    plain.show();
    EXPECT_TRUE(plain.imgSplash->isVisible());
    EXPECT_FALSE(plain.imgPNG->isVisible());
    // With an empty splash picture, the built-in picture is shown at its own size.
    EXPECT_EQ(plain.imgSplash->Picture().size(), QSize(538, 346));

    // A PNG splash picture goes to imgPNG at its 40x30 size, and imgSplash stays hidden.
    TfrmSplash png(TSplashPicture { TestPng(40, 30), true });
    builtIn.close();
    zrt::TfrmAbout about(&png);
    about.show();
    EXPECT_TRUE(about.imgPNG->isVisible());
    EXPECT_FALSE(about.imgSplash->isVisible());
    EXPECT_EQ(about.imgPNG->Picture().size(), QSize(40, 30));
}

TEST_F(SmallDialogs, ThePickListNeedsARowGivesItsValueAndKeepsItsRows)
{
    TfrmPickList list;
    list.Add("One", "1");
    list.Add("Two", "2");
    list.Add("Three", "3");
    // The second column, holding the values, is hidden, so only captions show.
    EXPECT_TRUE(list.lvPickList->isColumnHidden(1));

    TModalWatcher dialogs;
    int shown = 0;
    dialogs.AnswerDialog = [&](QDialog* dialog) {
        ++shown;
        EXPECT_EQ(dialog->windowTitle(), "Pick");
        EXPECT_EQ(list.btnOk->text(), "Take");
        // OK stays disabled until a row is current.
        EXPECT_FALSE(list.btnOk->isEnabled());
        QWidget* viewport = list.lvPickList->viewport();
        // A double-click below the last row picks nothing, so the dialog stays open.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 3)); // below the rows
        EXPECT_TRUE(dialog->isVisible());
        QTreeWidgetItem* second = list.lvPickList->topLevelItem(1);
        list.lvPickList->setCurrentItem(second);
        EXPECT_TRUE(list.btnOk->isEnabled());
        // Double-clicking the second row closes the dialog with that row's value, "2".
        emit list.lvPickList->itemDoubleClicked(second, 0);
    };
    EXPECT_EQ(list.Choose("Pick"), "2");
    EXPECT_EQ(shown, 1);
    // Choosing leaves all three rows in the list for the next call.
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Exists("Three"));
    // Exists matches the caption with case.
    EXPECT_FALSE(list.Exists("three"));

    // Rejecting the dialog gives an empty value.
    dialogs.AnswerDialog = [&](QDialog* dialog) { dialog->reject(); };
    EXPECT_EQ(list.Choose("Pick"), "");
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(SmallDialogs, TheGlobalVariableDialogGivesBackWhatWasTyped)
{
    TfrmGlobalVar dialog;
    dialog.edtName->setText("TOTAL");
    dialog.edtValue->setText("12");
    TModalWatcher dialogs;
    dialogs.AnswerDialog = [&](QDialog*) {
        EXPECT_EQ(dialog.findChild<QLabel*>("lbName")->text(), "Var");
        EXPECT_EQ(dialog.edtName->text(), "TOTAL");
        // The value typed while the dialog is up stays in the edit after OK, and the name set
        // before exec is still there.
        dialog.edtValue->setText("13");
        dialog.btnOk->click();
    };
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.edtValue->text(), "13");
}

TEST_F(SmallDialogs, TheViewerFitsThePictureProportionallyAndCentred)
{
    QWidget main;
    // The same main widget always gives back the same viewer.
    TfrmImagePP& viewer = ImageViewerOf(main);
    EXPECT_EQ(&ImageViewerOf(main), &viewer);
    EXPECT_TRUE(viewer.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QPixmap picture(100, 50);
    picture.fill(Qt::red);
    viewer.Image->SetPicture(picture);
    viewer.resize(300, 300);
    viewer.show();
    EXPECT_EQ(viewer.windowTitle(), "Picture");
    const QImage shown = viewer.Image->grab().toImage();
    const int w = shown.width(), h = shown.height();
    // A 100x50 picture fitted to a window about 300 wide becomes about 150 tall and is centred.
    // The middle is picture, the top rows are margin, and the left edge at mid-height is picture.
    EXPECT_EQ(shown.pixelColor(w / 2, h / 2), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(w / 2, 2), QColor(Qt::red));     // margins above and below
    EXPECT_EQ(shown.pixelColor(2, h / 2), QColor(Qt::red));     // as wide as the window
}
