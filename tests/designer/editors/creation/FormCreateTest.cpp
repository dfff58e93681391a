/*
 * Tests the new-form dialog over a design, Shop.rivo, that holds "Clients", and a catalogue,
 * Templates.rivo, with "Products" and "Contacts", where Contacts has a NAME field. SetUp builds
 * both files, and Show opens the dialog and finds its caption, model, category and OK widgets by
 * object name. The tests drive it with QTest keys and clicks. They check the model list, how the
 * caption follows the model, creation on OK, refusals reported in message boxes, and a catalogue
 * that cannot be read.
 */
#include "Connection.h"
#include "DesignFiles.h"
#include "TestSupport.h"
#include "UFormCreate.h"
#include "ULang.h"
#include "ULangWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The dialog on a design holding "Clients", with a catalogue of two models.
class FormCreate : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWidgetTranslation(Language);
        Language.SetFileName(SourcePath("data/Langs/English.lng"));
        WriteNewDesign(dir.Path("Shop.rivo"));
        OpenForTest(design, dir.Path("Shop.rivo"));
        AddTestForm(design, "Clients", "Sales", 1);
        WriteNewDesign(dir.Path("Templates.rivo"));
        // The catalogue connection is local, so it is destroyed when SetUp returns and the dialog
        // must open the file itself.
        TDesignConnection catalogue;
        OpenForTest(catalogue, dir.Path("Templates.rivo"));
        AddTestForm(catalogue, "Products", "Stock", 1);
        const int contacts = AddTestForm(catalogue, "Contacts", "People", 2);
        catalogue.Execute(
            "INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE) VALUES (:F, 'NAME', 1)",
            { { "F", contacts } });
    }

    std::unique_ptr<TfrmFormCreate> Show(const QString& catalogue = "Templates.rivo")
    {
        auto dlg = std::make_unique<TfrmFormCreate>(design, dir.Path("Shop.rivo"), dir.Path(catalogue));
        dlg->show();
        caption = dlg->findChild<QLineEdit*>("edtCaption");
        model = dlg->findChild<QComboBox*>("cbxModel");
        category = dlg->findChild<QComboBox*>("cbxCategory");
        ok = dlg->findChild<QPushButton*>("btnOk");
        return dlg;
    }

    int Forms() { return design.Scalar("SELECT COUNT(*) FROM T_FORM").toInt(); }

    TTestDir dir;
    TDesignConnection design;
    QLineEdit* caption = nullptr;
    QComboBox *model = nullptr, *category = nullptr;
    QPushButton* ok = nullptr;
};

} // namespace

TEST_F(FormCreate, ModelsOfTheCatalogueThenOfTheDesignFillACaptionNobodyTyped)
{
    auto dlg = Show();
    EXPECT_EQ(dlg->windowTitle(), "New form");
    // "(no model)" comes first, then the catalogue models sorted, then the design's forms prefixed
    // with the design's base name. Catalogue categories such as Stock are not offered; only
    // "Forms" and the design's own are.
    EXPECT_EQ(Items(model), QStringList({ "(no model)", "Contacts", "Products", "Shop: Clients" }));
    EXPECT_EQ(Items(category), QStringList({ "Forms", "Sales" }));
    EXPECT_EQ(category->currentText(), "Forms");
    EXPECT_EQ(caption->text(), "");

    // Each step through the models writes that model's caption while the caption has not been
    // typed. Going back to "(no model)" empties it.
    QTest::keyClick(model, Qt::Key_Down);
    EXPECT_EQ(caption->text(), "Contacts");
    QTest::keyClick(model, Qt::Key_Down);
    EXPECT_EQ(caption->text(), "Products") << "a caption put there by a model follows the model";
    QTest::keyClick(model, Qt::Key_Home);
    EXPECT_EQ(caption->text(), "") << "no model takes its caption back";

    // Once text is typed, changing the model leaves the caption alone.
    QTest::keyClicks(caption, "Stock");
    QTest::keyClick(model, Qt::Key_End);
    EXPECT_EQ(caption->text(), "Stock") << "a typed caption stays";
}

TEST_F(FormCreate, TypingAfterChoosingAModelReplacesItsCaption)
{
    auto dlg = Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    model->setFocus();
    QTest::keyClick(model, Qt::Key_Down);
    ASSERT_EQ(caption->text(), "Contacts");
    // The first click into a caption set by a model selects it, so typing replaces it. After the
    // user has typed, a click only places the cursor and "s" is added.
    QTest::mouseClick(caption, Qt::LeftButton, {}, caption->rect().center()); // into the edit
    QApplication::processEvents();
    QTest::keyClicks(caption, "Customers");
    EXPECT_EQ(caption->text(), "Customers");
    QTest::mouseClick(caption, Qt::LeftButton, {}, caption->rect().center());
    QApplication::processEvents();
    QTest::keyClicks(caption, "s");
    EXPECT_NE(caption->text(), "s") << "a typed caption is the user's: a click places the cursor";
}

TEST_F(FormCreate, OkCreatesTheFormFromTheChosenModel)
{
    int id = -1;
    QString typed;
    bool done = false;
    {
        TfrmFormCreate dlg(design, dir.Path("Shop.rivo"), dir.Path("Templates.rivo"));
        // Run executes the dialog modally, so the clicks are queued to run inside its event loop.
        // Down picks Contacts, and OK then closes it.
        QTimer::singleShot(0, &dlg, [&] {
            auto* box = dlg.findChild<QComboBox*>("cbxModel");
            QTest::keyClick(box, Qt::Key_Down); // Contacts
            QTest::mouseClick(dlg.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        done = dlg.Run(id, typed);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(typed, "Contacts");
    // The new form takes the model's caption, the default category "Forms" and the model's NAME
    // field. The catalogue file is no longer open afterwards.
    EXPECT_EQ(
        design.Scalar("SELECT CAPTION FROM T_FORM WHERE PK_FORM=:P", { { "P", id } }).toString(), "Contacts");
    EXPECT_EQ(
        design.Scalar("SELECT CATEGORY FROM T_FORM WHERE PK_FORM=:P", { { "P", id } }).toString(), "Forms");
    EXPECT_EQ(
        design.Scalar("SELECT FIELD_NAME FROM T_FORM_FIELDS WHERE FK_FORM=:P", { { "P", id } }).toString(),
        "NAME");
    EXPECT_EQ(zdb::TConnection::OpenCount(dir.Path("Templates.rivo")), 0) << "the catalogue is closed again";
}

TEST_F(FormCreate, ARefusalIsShownAndKeepsTheDialogOpen)
{
    // TModalWatcher records the text of each message box shown while it lives.
    TModalWatcher watcher;
    auto dlg = Show();
    QTest::keyClicks(caption, "User");
    QTest::mouseClick(ok, Qt::LeftButton);
    // "User" is refused as a reserved name, quoted upper-cased as USER. No form is added, and the
    // caption keeps what was typed.
    EXPECT_EQ(watcher.Texts,
        QStringList({ Language.SectionText("frmFormCreate", "msgReservedNameError").arg("USER") }));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(caption->text(), "User");
    EXPECT_EQ(Forms(), 1);

    caption->setText("Clients!");
    QTest::mouseClick(ok, Qt::LeftButton);
    // "Clients!" is reported as the existing CLIENTS, so the caption is normalized before the
    // existence check.
    EXPECT_EQ(
        watcher.Texts.last(), Language.SectionText("frmFormCreate", "msgFormAlreadyExist").arg("CLIENTS"));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Forms(), 1);
}

TEST_F(FormCreate, ACatalogueThatCannotBeReadIsToldAndTheDesignFormsRemainModels)
{
    dir.WriteFile("Text.rivo", "not a database");
    // A file that is not a database and a missing file each give one message naming the path. Only
    // the design's forms remain as models.
    for (const char* name : { "Text.rivo", "Missing.rivo" }) {
        TModalWatcher watcher;
        auto dlg = Show(name);
        EXPECT_EQ(watcher.Texts,
            QStringList({ Language.SectionText("frmFormCreate", "msgCatalogueUnreadable").arg(dir.Path(name)) }));
        EXPECT_EQ(Items(model), QStringList({ "(no model)", "Shop: Clients" })) << name;
    }
    TModalWatcher watcher;
    auto dlg = Show("Missing.rivo");
    // Down picks "Shop: Clients". The accepted form gets the table SHOP_CLIENTS, and the missing
    // catalogue is not created by the attempt to read it.
    QTest::keyClick(model, Qt::Key_Down);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(
        design.Scalar("SELECT TABLE_NAME FROM T_FORM WHERE PK_FORM=:P", { { "P", dlg->CurrentObjectId() } })
            .toString(),
        "SHOP_CLIENTS");
    EXPECT_FALSE(QFileInfo::exists(dir.Path("Missing.rivo")));
}
