/*
 * Tests the template gallery dialog against a temporary tree of five English designs, each with a
 * picture, spread over the categories Agenda, Contacts and Stock. Stock holds one design in a
 * nested folder and one with a hint text. Run schedules each test's actions on a zero timer so
 * they execute inside the dialog's modal loop. Widgets are then found by object name, and the
 * dialog's own accessors show which buttons and template are current.
 */
#include "Cp1252.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "USelectTemplate.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class Gallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWidgetTranslation(Language);
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The test below expects Depot, which lies in Stock's nested "more" folder, to appear
        // among Stock's buttons, ahead of Shop.
        for (const char* stem : {"English/Contacts/Friends", "English/Stock/Shop", "English/Stock/more/Depot",
                                 "English/Agenda/Week", "English/Agenda/Month"}) {
            dir.WriteFile(QString("Templates/%1.rivo").arg(stem), "design");
            picture.save(dir.Path(QString("Templates/%1.png").arg(stem)));
        }
        // Each line of the hint becomes a line of Shop's tooltip: the test expects
        // "<b>Shop</b><br>Sell.<br>Count.", with no break added for the trailing newline.
        dir.WriteFile("Templates/English/Stock/Shop.txt", "Sell.\nCount.\n");
        UseLanguage("English.lng");
    }

    void UseLanguage(const QString& name)
    {
        // The %1 in msgCount takes the number of buttons shown, giving "2 templates" for Stock.
        dir.WriteFile("Langs/" + name, StringToCp1252("[frmSelectTemplate]\nmsgCount=%1 templates\nbtnOk.Caption=OK\n"));
        Language.SetFileName(dir.Path("Langs/" + name));
    }

    // Shows the gallery, lets `act` work on it while it runs, and returns how it ended.
    int Run(TfrmSelectTemplate& dlg, const std::function<void()>& act)
    {
        // A zero-delay single shot fires only once exec() has started its event loop. Rejecting
        // afterwards makes exec() return even when the actions leave the dialog open. A dialog
        // already accepted by a double click is hidden, so it is left as it is.
        QTimer::singleShot(0, &dlg, [&] {
            act();
            if (dlg.isVisible())
                dlg.reject();
        });
        return dlg.exec();
    }

    QComboBox* Categories(TfrmSelectTemplate& dlg) { return dlg.findChild<QComboBox*>("cbxCategories"); }
    QString Status(TfrmSelectTemplate& dlg) { return dlg.findChild<QLabel*>("lbStatus")->text(); }

    TTestDir dir;
};

} // namespace

// The three categories are listed alphabetically, yet the gallery opens on the second one,
// Contacts, and selects its only template.
TEST_F(Gallery, SecondCategoryFirstWithNestedTemplatesAndHints)
{
    TfrmSelectTemplate dlg(dir.Path("Templates"));
    Run(dlg, [&] {
        QComboBox* box = Categories(dlg);
        ASSERT_EQ(box->count(), 3);
        EXPECT_EQ(box->itemText(0), "Agenda");
        EXPECT_EQ(box->currentText(), "Contacts");
        EXPECT_EQ(dlg.TemplateButtons().size(), 1);
        EXPECT_EQ(dlg.ChosenTemplate(), dir.Path("Templates/English/Contacts/Friends.rivo"));
        EXPECT_EQ(dlg.findChild<QPushButton*>("btnOk")->text(), "OK");

        // setCurrentIndex does not emit activated, so the signal is raised by hand to mimic a user
        // picking Stock.
        box->setCurrentIndex(2);
        emit box->activated(2);
        const QList<QToolButton*> buttons = dlg.TemplateButtons();
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(Status(dlg), "2 templates");
        EXPECT_TRUE(buttons[0]->isChecked());
        EXPECT_EQ(buttons[0]->toolTip(), "");
        EXPECT_EQ(buttons[1]->toolTip(), "<b>Shop</b><br>Sell.<br>Count.");
        // Clicking one button unchecks the other, so only one template is checked at a time, and
        // ChosenTemplate follows the click.
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        EXPECT_FALSE(buttons[0]->isChecked());
        EXPECT_TRUE(buttons[1]->isChecked());
        EXPECT_EQ(dlg.ChosenTemplate(), dir.Path("Templates/English/Stock/Shop.rivo"));
    });
}

TEST_F(Gallery, DoubleClickChoosesAndCloses)
{
    TfrmSelectTemplate dlg(dir.Path("Templates"));
    const int result = Run(dlg, [&] {
        Categories(dlg)->setCurrentIndex(0);
        emit Categories(dlg)->activated(0);
        // In Agenda, Month comes first and Week second, so the double click picks Week and accepts
        // the dialog.
        QTest::mouseDClick(dlg.TemplateButtons().at(1), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dlg.ChosenTemplate(), dir.Path("Templates/English/Agenda/Week.rivo"));
}

TEST_F(Gallery, LanguageWithoutFolderFallsBackToEnglish)
{
    // There is no Templates/Polski folder, so the English templates are expected.
    UseLanguage("Polski.lng");
    // A folder holding no design still becomes a category, sorting between Contacts and Stock at
    // index 2.
    dir.WriteFile("Templates/English/Empty/notes.txt", "x");
    TfrmSelectTemplate dlg(dir.Path("Templates"));
    Run(dlg, [&] {
        EXPECT_EQ(Categories(dlg)->currentText(), "Contacts");
        const QString chosen = dlg.ChosenTemplate();
        Categories(dlg)->setCurrentIndex(2);
        emit Categories(dlg)->activated(2); // "Empty": nothing in it
        EXPECT_TRUE(dlg.TemplateButtons().isEmpty());
        EXPECT_EQ(Status(dlg), "0 templates");
        // An empty category clears the buttons but keeps the template chosen before.
        EXPECT_EQ(dlg.ChosenTemplate(), chosen);
    });
}

TEST_F(Gallery, SingleCategoryShowsEverything)
{
    TTestDir one;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    one.WriteFile("Templates/English/Only/a/A.rivo", "");
    picture.save(one.Path("Templates/English/Only/a/A.png"));
    // B has a picture but no design file, yet two buttons are expected alongside the nested A.
    picture.save(one.Path("Templates/English/Only/B.png"));
    TfrmSelectTemplate dlg(one.Path("Templates"));
    Run(dlg, [&] {
        // With a single category, no combo entry is current and every template of that category is
        // shown.
        EXPECT_EQ(Categories(dlg)->currentIndex(), -1);
        EXPECT_EQ(dlg.TemplateButtons().size(), 2);
    });
}
