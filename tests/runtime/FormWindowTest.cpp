/*
 * Tests the form runtime in its main window and the data controls it builds. The FormWindow
 * fixture writes a design with TFormFixture, starts TfrmMain on it with StartFormRuntime, and
 * opens forms either by their design id or by their ribbon button. Tests then drive the ribbon's
 * actions, type with QTest, and read back both the widgets and the data database. Security
 * profiles are added as design rows before LoginState is set, and boxes and file dialogs are
 * answered by a TModalWatcher. DataControls instead puts a TsDBRate or TDBImage straight on a
 * TTableDataSet through a TDataSource.
 */
#include "DBControls.h"
#include "DataMaintenance.h"
#include "ErrorDisplay.h"
#include "FormFixture.h"
#include "FileNameEdit.h"
#include "FormRuntime.h"
#include "TestSupport.h"
#include "TDataSet.h"
#include "UForm.h"
#include "UImport.h"
#include "ULang.h"
#include "UMain.h"
#include "SkinManager.h"
#include "sDBRate.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <array>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A runtime without security on an application with a CUSTOMERS form and one-field NOTES and
// PLACES forms, all on the ribbon page "Data".
class FormWindow : public ::testing::Test {
protected:
    // Each table lists its fields with a number the fixture takes as the field's kind; the tests
    // below find which control each one becomes, and NOTHING is expected to get none.
    FormWindow()
        : fApp({ { "CUSTOMERS",
                     { { "NAME", 1 }, { "STARS", 11 }, { "VIP", 9 }, { "TITLE", 14 }, { "NOTHING", 0 },
                         { "LOGO", 8 }, { "AGE", 2 }, { "CITY", 5 }, { "CODE", 4 }, { "PHOTO", 7 } } },
            { "NOTES", { { "TEXT", 1 } } }, { "PLACES", { { "TOWN", 1 } } } })
    {
        // Every form goes on the ribbon page "Data", where Click looks for its button.
        for (const char* table : { "CUSTOMERS", "NOTES", "PLACES" })
            fApp.SetForm(table, { { "CATEGORY", "Data" } });
        // The two lines of TABS give the two pages of CUSTOMERS, and AWIDTH and AHEIGHT give the
        // 400x300 size the page control keeps even when its window is smaller.
        fApp.SetForm("CUSTOMERS", { { "TABS", "Main\r\nMore\r\n" }, { "AWIDTH", 400 }, { "AHEIGHT", 300 } });
        // These are the places, sizes, pages and tab order of each field as the form editor writes
        // them. STARS names page 7, which the form does not have, so it is expected on the first
        // page.
        const std::pair<const char*, QVariantMap> fields[] = {
            { "NAME",
                { { "ATOP", 10 }, { "ALEFT", 20 }, { "AWIDTH", 100 }, { "AHEIGHT", 39 },
                    { "TAB_ORDER", 10 } } },
            { "AGE",
                { { "ATOP", 60 }, { "ALEFT", 20 }, { "AWIDTH", 100 }, { "AHEIGHT", 39 },
                    { "TAB_ORDER", 9 } } },
            { "VIP",
                { { "ATOP", 110 }, { "ALEFT", 20 }, { "AWIDTH", 100 }, { "AHEIGHT", 21 }, { "TAB_ORDER", 11 },
                    { "PARENT_TAB", 1 } } },
            { "STARS",
                { { "ATOP", 5 }, { "ALEFT", 200 }, { "AWIDTH", 300 }, { "AHEIGHT", 50 },
                    { "PARENT_TAB", 7 } } },
            { "TITLE", { { "CAPTION", "Customer" } } },
            { "PHOTO",
                { { "CAPTION", "Photo" }, { "ATOP", 60 }, { "ALEFT", 150 }, { "AWIDTH", 160 },
                    { "AHEIGHT", 120 }, { "PARENT_TAB", 1 }, { "VISIBLE", -1 }, { "ENABLED", -1 } } },
            { "CODE",
                { { "ATOP", 210 }, { "ALEFT", 20 }, { "AWIDTH", 100 }, { "AHEIGHT", 39 },
                    { "UPPERCASE", -1 } } },
            { "CITY",
                { { "ATOP", 160 }, { "ALEFT", 20 }, { "AWIDTH", 100 }, { "AHEIGHT", 39 },
                    { "LIST_TYPE", 1 } } },
        };
        for (const auto& [name, columns] : fields)
            fApp.SetField("CUSTOMERS", name, columns);
        // The window starts only after every design row is written, since the forms it opens are
        // read from those rows.
        fWindow = StartFormRuntime(fApp, fSkins, fErrors);
    }

    // Looks up the form's key in the design database and shows that form; the result is null when
    // ShowObject gives something other than a TfrmForm.
    TfrmForm* Open(const QString& table)
    {
        zdb::TConnection& design = fWindow->ADOConnection;
        const int id
            = design.Scalar("SELECT PK_FORM FROM T_FORM WHERE TABLE_NAME=:T", { { "T", table } }).toInt();
        return qobject_cast<TfrmForm*>(fWindow->ShowObject(id, TDesignObjectType::Form, false));
    }

    // Opened by its button on the ribbon, as a user does.
    TfrmForm* Click(const QString& table)
    {
        for (QToolButton* button : fWindow->ObjectButtons()) {
            if (button->toolTip() != table + " form") // the text may wrap
                continue;
            fWindow->pcMenubar->setCurrentWidget(button->parentWidget());
            QTest::mouseClick(button, Qt::LeftButton);
            return qobject_cast<TfrmForm*>(fWindow->MdiArea->activeSubWindow());
        }
        ADD_FAILURE() << "no button for " << table.toStdString();
        return nullptr;
    }

    int Rows(const QString& table)
    {
        // Counts rows in the data database, not the design one.
        return fWindow->ADOConnectionData.Scalar("SELECT COUNT(*) FROM " + table).toInt();
    }

    QStringList Names()
    {
        QStringList names;
        // Names come back in insertion order, as ID grows with each insert.
        zdb::TStatement query = fWindow->ADOConnectionData.Prepare("SELECT NAME FROM CUSTOMERS ORDER BY ID");
        while (query.Next())
            names << query.Value(0).toString();
        return names;
    }

    TFormFixture fApp;
    TSkinManager fSkins;
    TErrorDisplay fErrors;
    // Declared last, so it is destroyed first, while the fixture, skins and error display it was
    // started with still exist.
    std::unique_ptr<TfrmMain> fWindow;
};

} // namespace

TEST_F(FormWindow, BuildsOneControlPerFieldOnItsPageWithLabelsAndTabOrder)
{
    TfrmForm* form = Open("CUSTOMERS");
    ASSERT_NE(form, nullptr);
    // The two TABS lines make two pages, so the tab bar shows.
    EXPECT_EQ(form->pcForm->count(), 2);
    EXPECT_TRUE(form->pcForm->tabBar()->isVisibleTo(form));
    EXPECT_EQ(form->pcForm->size(), QSize(400, 300));

    auto name = form->findChild<QLineEdit*>("_NAME");
    ASSERT_NE(name, nullptr);
    // NAME's field is 39 high at top 10. Its label takes 18 of that from y 10, and the edit starts
    // at 10 + 18 = 28 with a height of 21, ending at 49 = 10 + 39.
    EXPECT_EQ(name->geometry(), QRect(20, 28, 100, 21));
    bool labelled = false;
    for (QLabel* l : form->findChildren<QLabel*>())
        labelled |= l->buddy() == name && l->geometry() == QRect(20, 10, 100, 18) && l->text() == "NAME";
    EXPECT_TRUE(labelled);
    // The Tag property carries the field's key in T_FORM_FIELDS.
    EXPECT_EQ(name->property("Tag").toInt(),
        fWindow->ADOConnection.Scalar("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS WHERE FIELD_NAME='NAME'")
            .toInt());
    auto stars = form->findChild<TsDBRate*>("_STARS");
    ASSERT_NE(stars, nullptr);
    // The rating keeps its picture size, 100x19, whatever size the field has.
    EXPECT_EQ(stars->geometry(), QRect(200, 5, 100, 19));
    EXPECT_EQ(stars->parentWidget(), form->pcForm->widget(0)); // page 7 does not exist
    EXPECT_EQ(form->findChild<QCheckBox*>("_VIP")->parentWidget(), form->pcForm->widget(1));
    EXPECT_EQ(form->findChild<QLabel*>("_TITLE")->text(), "Customer");
    EXPECT_EQ(form->findChild<QWidget*>("_NOTHING"), nullptr);
    EXPECT_EQ(form->findChild<QWidget*>("_LOGO"), nullptr); // a fixed picture without a picture
    auto age = form->findChild<QLineEdit*>("_AGE");
    // Tab order 9, 10, 11 puts AGE before NAME and NAME before VIP, even though VIP is on the
    // other page.
    EXPECT_EQ(age->nextInFocusChain(), name);
    EXPECT_EQ(name->nextInFocusChain(), form->findChild<QCheckBox*>("_VIP"));

    TfrmForm* notes = Open("NOTES");
    // A one-page form hides its tab bar.
    EXPECT_FALSE(notes->pcForm->tabBar()->isVisibleTo(notes));
}

// An image field as the form editor writes it: on its page at its place, a frame around its
// caption while it is empty, a picture loaded by a click and its menu once it has one.
TEST_F(FormWindow, AnImageFieldShowsOnItsPageAndLoadsAPicture)
{
    TfrmForm* form = Open("CUSTOMERS");
    auto photo = form->findChild<TDBImage*>("_PHOTO");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->parentWidget(), form->pcForm->widget(1));
    EXPECT_EQ(photo->geometry(), QRect(150, 60, 160, 120));
    // The photo is on the second page, which must be current for the widget to be visible.
    form->pcForm->setCurrentIndex(1);
    EXPECT_TRUE(photo->isVisible());
    EXPECT_EQ(photo->text(), "Photo");
    EXPECT_NE(photo->frameShape(), QFrame::NoFrame);

    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(fApp.Dir.Path("blue.png")));
    // The watcher answers the file dialog the click opens by selecting the blue picture and
    // accepting.
    TModalWatcher dialogs;
    dialogs.AnswerDialog = [&](QDialog* dialog) {
        auto files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(fApp.Dir.Path("blue.png"));
        QMetaObject::invokeMethod(files, "accept");
    };
    QTest::mouseClick(photo, Qt::LeftButton);
    ASSERT_EQ(dialogs.Dialogs.size(), 1);
    EXPECT_TRUE(photo->HasPicture());
    // Once a picture is loaded, the frame around the caption goes.
    EXPECT_EQ(photo->frameShape(), QFrame::NoFrame);
    // Posting writes the picture into PHOTO, which is read back as a 4x3 image.
    fWindow->actDataSetPost->trigger();
    QImage stored;
    EXPECT_TRUE(
        stored.loadFromData(fWindow->ADOConnectionData.Scalar("SELECT PHOTO FROM CUSTOMERS").toByteArray()));
    EXPECT_EQ(stored.size(), QSize(4, 3));

    // A click on a photo that has a picture opens the ppImg menu instead of a dialog, so the
    // dialog count stays at one.
    QTest::mouseClick(photo, Qt::LeftButton);
    EXPECT_TRUE(form->ppImg->isVisible());
    form->ppImg->hide();
    EXPECT_EQ(dialogs.Dialogs.size(), 1);
}

// Tiled windows smaller than their forms scroll to every control; the form keeps its size.
TEST_F(FormWindow, AFormWindowSmallerThanItsFormScrolls)
{
    // Three forms tiled vertically in a 700x500 window leave CUSTOMERS narrower than its 400
    // width.
    fWindow->resize(700, 500);
    TfrmForm* customers = Open("CUSTOMERS");
    Open("NOTES");
    Open("PLACES");
    fWindow->actTileV->trigger();
    ASSERT_LT(customers->width(), 400);
    auto scroll = qobject_cast<QScrollArea*>(customers->widget());
    ASSERT_NE(scroll, nullptr);
    // The scroll area holds the page control itself, which keeps its designed size, so horizontal
    // scrolling is needed.
    EXPECT_EQ(scroll->widget(), customers->pcForm);
    EXPECT_EQ(customers->pcForm->size(), QSize(400, 300));
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    auto code = customers->findChild<QLineEdit*>("_CODE"); // at the bottom
    // CODE lies at top 210, the lowest field; scrolling to it must bring its corner into the
    // viewport.
    scroll->ensureWidgetVisible(code);
    EXPECT_TRUE(scroll->viewport()->rect().contains(code->mapTo(scroll->viewport(), QPoint(0, 0))));
}

TEST_F(FormWindow, AFormWhoseTableIsMissingOpensNoWindow)
{
    fWindow->ADOConnectionData.Execute("DROP TABLE NOTES");
    // The form cannot open over a dropped table: the test expects an exception and neither a
    // window nor a tab left behind.
    EXPECT_THROW(Open("NOTES"), std::exception);
    EXPECT_TRUE(fWindow->MdiArea->subWindowList().isEmpty());
    EXPECT_EQ(fWindow->MDITab->count(), 0);
}

TEST_F(FormWindow, RecordsAreAddedChangedAndDeletedThroughTheRibbon)
{
    TfrmForm* form = Open("CUSTOMERS");
    auto name = form->findChild<QLineEdit*>("_NAME");
    for (const char* text : { "Ann", "Bob", "Cy" }) {
        ASSERT_TRUE(fWindow->actDataSetInsert->isEnabled());
        fWindow->actDataSetInsert->trigger();
        // The new record counts before it is saved: with two names stored, the third insert shows
        // "3/3".
        const int typed = Names().size() + 1;
        EXPECT_EQ(fWindow->StatusPanels[1]->text(), QStringLiteral("%1/%1").arg(typed)) << "the new record counts";
        name->setFocus();
        QTest::keyClicks(name, text);
        ASSERT_TRUE(fWindow->actDataSetPost->isEnabled());
        fWindow->actDataSetPost->trigger();
    }
    EXPECT_EQ(Names(), QStringList({ "Ann", "Bob", "Cy" }));
    EXPECT_EQ(fWindow->StatusPanels[1]->text(), "3/3");

    fWindow->actDataSetFirst->trigger();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Anna");
    // Typing into the stored record puts its table into Edit.
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Edit);
    // activation keeps the pending edit
    Open("NOTES");
    // Activating CUSTOMERS again must neither post nor cancel its edit.
    Open("CUSTOMERS");
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Edit);
    fWindow->actDataSetPost->trigger();
    EXPECT_EQ(Names(), QStringList({ "Anna", "Bob", "Cy" }));

    // After First and the post, Next moves to Bob, the record the delete removes.
    fWindow->actDataSetNext->trigger();
    {
        // A No at the delete question keeps the record; the question text is msgDeleteConfirm.
        TModalWatcher no(QMessageBox::No);
        fWindow->actDataSetDelete->trigger();
        EXPECT_EQ(no.Texts, QStringList({ Language.SectionText("frmForm", "msgDeleteConfirm") }));
    }
    TModalWatcher yes(QMessageBox::Yes);
    fWindow->actDataSetDelete->trigger();
    EXPECT_EQ(Names(), QStringList({ "Anna", "Cy" }));
}

// The window opened last is in front, inside the area, with the focus; the ribbon's record
// commands act on it.
TEST_F(FormWindow, TheRecordCommandsActOnTheFormOpenedLast)
{
    fWindow->resize(900, 600);
    fWindow->activateWindow();
    // Ribbon clicks need the main window active, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow.get()));
    TfrmForm* customers = Click("CUSTOMERS");
    TfrmForm* notes = Click("NOTES");
    ASSERT_TRUE(customers && notes);
    EXPECT_NE(customers, notes);
    // The insert goes to NOTES, the window clicked last, so CUSTOMERS stays empty.
    fWindow->actDataSetInsert->trigger();
    auto text = notes->findChild<QLineEdit*>("_TEXT");
    text->setFocus();
    QTest::keyClicks(text, "saved");
    fWindow->actDataSetPost->trigger();
    ASSERT_EQ(Rows("NOTES"), 1);

    TfrmForm* places = Click("PLACES");
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->Design().Table, "PLACES");
    // Events are processed before checking that PLACES is active and holds the focus.
    QCoreApplication::processEvents();
    EXPECT_EQ(fWindow->MdiArea->activeSubWindow(), places);
    EXPECT_TRUE(places->isAncestorOf(QApplication::focusWidget()));
    fWindow->actDataSetInsert->trigger();
    QTest::keyClicks(places->findChild<QLineEdit*>("_TOWN"), "Oslo");
    fWindow->actDataSetPost->trigger();
    EXPECT_EQ(Rows("PLACES"), 1);
    EXPECT_EQ(Rows("NOTES"), 1);
    EXPECT_EQ(Rows("CUSTOMERS"), 0);
    // Each sub window must lie inside the area's viewport or sit at its origin.
    const QRect area = fWindow->MdiArea->viewport()->rect();
    for (QMdiSubWindow* window : fWindow->MdiArea->subWindowList())
        EXPECT_TRUE(area.contains(window->geometry()) || window->pos() == QPoint(0, 0))
            << window->windowTitle().toStdString();
}

TEST_F(FormWindow, TheCommandsAProfileDoesNotGrantAreDisabledForThatWindow)
{
    zdb::TConnection& design = fWindow->ADOConnection;
    // Desk is a profile; each grant row gives it a form with select granted and the listed update,
    // insert and delete values. As the expectations below show, 0 takes a right away and -1 grants
    // it.
    design.Execute("INSERT INTO T_SECURITY_PROFIL (PROFIL) VALUES ('Desk')");
    const struct {
        const char* Table;
        int Update, Insert, Delete;
    } grants[] = { { "CUSTOMERS", 0, 0, 0 }, { "NOTES", -1, -1, -1 }, { "PLACES", 0, -1, 0 } };
    for (const auto& g : grants) {
        design.Execute("INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM, CMD_SELECT, CMD_UPDATE, CMD_INSERT, "
                       "CMD_DELETE) SELECT PK_PROFIL, PK_FORM, -1, :U, :I, :D FROM T_SECURITY_PROFIL, T_FORM "
                       "WHERE TABLE_NAME=:T",
            { { "T", g.Table }, { "U", g.Update }, { "I", g.Insert }, { "D", g.Delete } });
        // One record in each table gives edit and delete something to act on.
        fWindow->ADOConnectionData.Execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(g.Table));
    }
    fWindow->LoginState = { false, "Desk" };
    // In the order insert, edit, delete.
    auto commands = [&] {
        return QList<bool> { fWindow->actDataSetInsert->isEnabled(), fWindow->actDataSetEdit->isEnabled(),
            fWindow->actDataSetDelete->isEnabled() };
    };
    Open("CUSTOMERS");
    EXPECT_EQ(commands(), QList<bool>({ false, false, false }));
    Open("NOTES");
    EXPECT_EQ(commands(), QList<bool>({ true, true, true }));
    Open("PLACES");
    // PLACES grants only inserts.
    EXPECT_EQ(commands(), QList<bool>({ true, false, false }));
    // Coming back to CUSTOMERS shows its grants again, so the commands follow the active window.
    Open("CUSTOMERS");
    EXPECT_EQ(commands(), QList<bool>({ false, false, false }));
}

// What a profile may not change is read-only and looks it, with no refusal box: a guest who may
// only read, and one who may add PLACES records, into a new one only.
TEST_F(FormWindow, TheControlsOfARecordTheUserMayNotChangeAreReadOnly)
{
    zdb::TConnection& design = fWindow->ADOConnection;
    design.Execute("INSERT INTO T_SECURITY_PROFIL (PROFIL) VALUES ('Guest')");
    // Guest may only read CUSTOMERS, and may read and insert PLACES.
    for (const auto& [table, insert] : { std::pair("CUSTOMERS", 0), std::pair("PLACES", -1) })
        design.Execute("INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM, CMD_SELECT, CMD_UPDATE, CMD_INSERT, "
                       "CMD_DELETE) SELECT PK_PROFIL, PK_FORM, -1, 0, :I, 0 FROM T_SECURITY_PROFIL, T_FORM "
                       "WHERE TABLE_NAME=:T",
            { { "T", table }, { "I", insert } });
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    // The picture is stored as PNG bytes so that PHOTO has one and its menu can be checked.
    picture.save(&buffer, "PNG");
    fWindow->ADOConnectionData.Execute(
        "INSERT INTO CUSTOMERS (NAME, VIP, STARS, PHOTO) VALUES ('Ann', 0, 2, :P)", { { "P", png } });
    fWindow->ADOConnectionData.Execute("INSERT INTO PLACES (TOWN) VALUES ('Oslo')");
    fWindow->LoginState = { false, "Guest" };

    // Watches from before the form opens; the test expects no box at all.
    TModalWatcher boxes;
    TfrmForm* form = Open("CUSTOMERS");
    auto name = form->findChild<QLineEdit*>("_NAME");
    auto code = form->findChild<QLineEdit*>("_CODE");
    auto city = form->findChild<QComboBox*>("_CITY");
    auto vip = form->findChild<QCheckBox*>("_VIP");
    auto stars = form->findChild<TsDBRate*>("_STARS");
    auto photo = form->findChild<TDBImage*>("_PHOTO");
    ASSERT_TRUE(name && code && city && city->lineEdit() && vip && stars && photo);
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_TRUE(city->lineEdit()->isReadOnly());
    EXPECT_EQ(vip->focusPolicy(), Qt::NoFocus);
    // A read-only text here is drawn with the window colour as its base.
    const auto looksReadOnly = [](const QWidget* control) {
        return control->palette().color(QPalette::Base) == control->palette().color(QPalette::Window);
    };
    EXPECT_TRUE(looksReadOnly(name) && looksReadOnly(vip) && looksReadOnly(city));
    // a list's face, which the style draws as a button, is not an editable one's
    const QColor editableFace = QApplication::palette(city).color(QPalette::Button);
    EXPECT_NE(city->palette().color(QPalette::Button), editableFace);
    // Controls with no read-only state of their own carry it as a readOnly property.
    for (QWidget* control : std::initializer_list<QWidget*> { city, vip, stars, photo })
        EXPECT_TRUE(control->property("readOnly").toBool()) << control->objectName().toStdString();
    name->setFocus();
    // Typing, a click on VIP on its page and a click on the rating must change nothing and leave
    // the table in Browse.
    QTest::keyClicks(name, "Bob");
    QTest::keyClicks(city->lineEdit(), "Rome");
    form->pcForm->setCurrentIndex(1);
    QTest::mouseClick(vip, Qt::LeftButton);
    form->pcForm->setCurrentIndex(0);
    stars->click();
    EXPECT_EQ(name->text(), "Ann");
    EXPECT_FALSE(vip->isChecked());
    EXPECT_EQ(stars->ImageIndex(), 2);
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Browse);
    form->pcForm->setCurrentIndex(1);
    QTest::mouseClick(photo, Qt::LeftButton);
    // The photo menu only lets the picture be shown, not loaded or deleted.
    ASSERT_TRUE(form->ppImg->isVisible());
    EXPECT_TRUE(form->mnuShowImg->isEnabled());
    EXPECT_FALSE(form->mnuLoadImg->isEnabled());
    EXPECT_FALSE(form->mnuDelImg->isEnabled());
    form->ppImg->hide();
    EXPECT_EQ(boxes.Texts, QStringList());

    TfrmForm* places = Open("PLACES");
    auto town = places->findChild<QLineEdit*>("_TOWN");
    // A stored PLACES record is read-only, since the profile has no update right, but a new one
    // can be typed into. After the post the record is stored and read-only again.
    EXPECT_TRUE(town->isReadOnly());
    fWindow->actDataSetInsert->trigger();
    EXPECT_FALSE(town->isReadOnly());
    EXPECT_FALSE(looksReadOnly(town));
    town->setFocus();
    QTest::keyClicks(town, "Rome");
    fWindow->actDataSetPost->trigger();
    EXPECT_EQ(Rows("PLACES"), 2);
    EXPECT_TRUE(town->isReadOnly());
    EXPECT_EQ(boxes.Texts, QStringList());

    // The form is closed and reopened after the login changes, and deferred deletes are sent so
    // the old window is gone before the new one opens.
    fWindow->LoginState = { true, "" }; // a window opened with every right
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = Open("CUSTOMERS");
    EXPECT_FALSE(form->findChild<QLineEdit*>("_NAME")->isReadOnly());
    EXPECT_EQ(form->findChild<QCheckBox*>("_VIP")->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(form->findChild<QComboBox*>("_CITY")->palette().color(QPalette::Button), editableFace);
}

// A text's background as drawn tells whether it may be changed, also for the password edit,
// which has a style sheet of its own, and whether a skin draws it or the palette does; a
// disabled one keeps its look. The edits start read-only (a record, no update right) or
// editable (an empty table, the insert right), and a new record makes them editable.
TEST_F(FormWindow, WhatTheUserMayNotChangeIsDrawnReadOnlyWithOrWithoutASkin)
{
    zdb::TConnection& design = fWindow->ADOConnection;
    design.Execute("INSERT INTO T_SECURITY_PROFIL (PROFIL) VALUES ('Guest')");
    design.Execute("INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM, CMD_SELECT, CMD_UPDATE, CMD_INSERT, "
                   "CMD_DELETE) SELECT PK_PROFIL, PK_FORM, -1, 0, -1, 0 FROM T_SECURITY_PROFIL, T_FORM "
                   "WHERE TABLE_NAME='CUSTOMERS'");
    // AGE is disabled in the design, so it shows the disabled colour in every case.
    design.Execute("UPDATE T_FORM_FIELDS SET ENABLED=0 WHERE FIELD_NAME='AGE'");
    fWindow->LoginState = { false, "Guest" };
    // Without a skin the expected colours come from the application's palette: Base for editable,
    // Window for read-only, and the disabled Base for disabled.
    const QPalette plain = QApplication::palette();
    const auto name = [](const QColor& colour) { return colour.name().toStdString(); };
    const struct {
        const char* Skin; // none: the palette draws
        std::string Editable, ReadOnly, Disabled;
    } cases[] = {
        { nullptr, name(plain.color(QPalette::Base)), name(plain.color(QPalette::Window)),
            name(plain.color(QPalette::Disabled, QPalette::Base)) },
        { "QLineEdit { background-color: #fafafa; } QLineEdit:read-only { background-color: #d0dae6; } "
          "QLineEdit:disabled { background-color: #e0e0e0; }",
            "#fafafa", "#d0dae6", "#e0e0e0" },
    };
    // The guard turns the skin off when the test ends, even after a failed assertion.
    const auto unskin = qScopeGuard([&] { fSkins.SetActive(false); });
    for (const auto& c : cases) {
        if (c.Skin) {
            fSkins.InternalSkins.insert("Test", c.Skin);
            fSkins.SetSkinName("Test");
        }
        fSkins.SetActive(c.Skin != nullptr);
        // With a record, the form opens on it with no update right, so it is read-only. With an
        // empty table it opens editable under the insert right, and after Bob is typed and posted
        // it is read-only.
        for (const bool empty : { false, true }) {
            SCOPED_TRACE(std::string(c.Skin ? "skin" : "no skin") + (empty ? ", empty table" : ", a record"));
            fWindow->ADOConnectionData.Execute("DELETE FROM CUSTOMERS");
            if (!empty)
                fWindow->ADOConnectionData.Execute("INSERT INTO CUSTOMERS (NAME) VALUES ('Ann')");
            TfrmForm* form = Open("CUSTOMERS");
            auto text = form->findChild<QLineEdit*>("_NAME");
            auto code = form->findChild<QLineEdit*>("_CODE");
            auto age = form->findChild<QLineEdit*>("_AGE");
            ASSERT_TRUE(text && code && age);
            const auto drawnAs = [&](bool editable) {
                EXPECT_EQ(code->isReadOnly(), !editable);
                for (QLineEdit* edit : { text, code, age }) {
                    // The pixel 6 from the right edge at half the height is read from the drawn
                    // edit, away from its text.
                    const QImage image = edit->grab().toImage();
                    const std::string& look = editable ? c.Editable : c.ReadOnly;
                    EXPECT_EQ(name(image.pixelColor(image.width() - 6, image.height() / 2)),
                        edit == age ? c.Disabled : look)
                        << edit->objectName().toStdString();
                }
            };
            if (empty) {
                drawnAs(true);
                text->setFocus();
                QTest::keyClicks(text, "Bob");
                fWindow->actDataSetPost->trigger();
            }
            drawnAs(false);
            // An insert makes the edits editable again; the cancel and close give the next round a
            // fresh form.
            fWindow->actDataSetInsert->trigger();
            drawnAs(true);
            fWindow->actDataSetCancel->trigger();
            form->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A cancelled file dialog leaves the record as it was: no edit, no question at the close.
TEST_F(FormWindow, ACancelledPictureDialogLeavesTheRecordInBrowse)
{
    fWindow->ADOConnectionData.Execute("INSERT INTO CUSTOMERS (NAME) VALUES ('Ann')");
    TfrmForm* form = Open("CUSTOMERS");
    auto photo = form->findChild<TDBImage*>("_PHOTO");
    form->pcForm->setCurrentIndex(1);
    TModalWatcher dialogs;
    // The file dialog is rejected.
    dialogs.AnswerDialog = [](QDialog* dialog) { QMetaObject::invokeMethod(dialog, "reject"); };
    QTest::mouseClick(photo, Qt::LeftButton);
    ASSERT_EQ(dialogs.Dialogs.size(), 1);
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Browse);
    EXPECT_FALSE(photo->HasPicture());
    // The close succeeds without a question, as no edit started.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dialogs.Texts, QStringList());
}

TEST_F(FormWindow, ClosingAWindowOrTheProgramWithAPendingEditAsksWhatBecomesOfIt)
{
    fWindow->ADOConnectionData.Execute("INSERT INTO CUSTOMERS (NAME) VALUES ('Ann')");
    const QString question = Language.SectionText("frmForm", "msgSaveRecord");
    auto type = [](TfrmForm* form, const char* field, const char* text) {
        auto edit = form->findChild<QLineEdit*>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    // Closes a window with every box answered by the given button, then runs deferred deletes. It
    // returns whether the window was deleted, seen through the QPointer, and the texts of the
    // boxes.
    auto closed = [](QWidget* window, QMessageBox::StandardButton answer) {
        QPointer<QWidget> alive(window);
        TModalWatcher boxes(answer);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return std::pair { alive.isNull(), boxes.Texts };
    };

    TfrmForm* form = Open("CUSTOMERS");
    type(form, "_NAME", "Anna");
    // Cancel keeps the window and its edit.
    EXPECT_EQ(closed(form, QMessageBox::Cancel), std::pair(false, QStringList { question }));
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Edit);
    EXPECT_EQ(form->findChild<QLineEdit*>("_NAME")->text(), "Anna");
    // No deletes the window and drops the edit, so Ann is still stored.
    EXPECT_EQ(closed(form, QMessageBox::No), std::pair(true, QStringList { question }));
    EXPECT_EQ(Names(), QStringList { "Ann" });
    // with no window left, no record command can act
    EXPECT_FALSE(fWindow->actDataSetPost->isEnabled());
    EXPECT_FALSE(fWindow->actDataSetCancel->isEnabled());
    EXPECT_FALSE(fWindow->actDataSetDelete->isEnabled());

    form = Open("CUSTOMERS");
    type(form, "_NAME", "Bea");
    // Yes saves the edit before closing.
    EXPECT_EQ(closed(form, QMessageBox::Yes), std::pair(true, QStringList { question }));
    EXPECT_EQ(Names(), QStringList { "Bea" });

    // a save that is refused shows why and keeps the window with the edit
    form = Open("CUSTOMERS");
    // "old" in AGE makes the save fail: the question is followed by a second box, the window stays
    // in Edit, and only No then closes it.
    type(form, "_AGE", "old");
    const auto [gone, texts] = closed(form, QMessageBox::Yes);
    EXPECT_FALSE(gone);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], question);
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Edit);
    EXPECT_EQ(closed(form, QMessageBox::No).first, true);

    // the program's quit asks as well, and a cancel keeps it open
    form = Open("CUSTOMERS");
    type(form, "_NAME", "Cy");
    // Closing the main window asks the same question for the open form; Cancel keeps the program
    // running, with AppClosing false and the edit intact.
    EXPECT_EQ(closed(fWindow.get(), QMessageBox::Cancel), std::pair(false, QStringList { question }));
    EXPECT_TRUE(fWindow->isVisible());
    EXPECT_FALSE(fWindow->AppClosing());
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Edit);
    // Yes saves Cy and lets the program close.
    closed(fWindow.get(), QMessageBox::Yes);
    EXPECT_TRUE(fWindow->AppClosing());
    EXPECT_EQ(Names(), QStringList { "Cy" });
}

// A Cancel at the close question of a window with an edit stops the compaction and the
// restore: the window keeps its edit and the data file stays the very same file.
TEST_F(FormWindow, CompactionAndRestoreDoNothingWhileAWindowKeepsItsEdit)
{
    fWindow->ADOConnectionData.Execute("INSERT INTO CUSTOMERS (NAME) VALUES ('Ann')");
    const QString data = fWindow->ADOConnectionData.DataSource();
    // A backup is made first, so the restore has a file to pick.
    TDataMaintenance(fWindow->ADOConnection, fWindow->ADOConnectionData, false).Backup(fApp.Dir.Path("copy.bck"));
    // The data file's inode shows whether it was replaced by another file; a failed stat gives 0.
    const auto inode = [&] {
        struct stat info { };
        return stat(QFile::encodeName(data).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    TfrmForm* form = Open("CUSTOMERS");
    auto edit = form->findChild<QLineEdit*>("_NAME");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "Anna");
    const QString question = Language.SectionText("frmForm", "msgSaveRecord");
    const QString main = QStringLiteral("frmMain");

    TModalWatcher boxes;
    // Yes answers the compaction warning, and Cancel answers the save question of the open form,
    // which stops the compaction.
    boxes.Answers = { QMessageBox::Yes, QMessageBox::Cancel };
    fWindow->actDBClean->trigger();
    EXPECT_EQ(boxes.Texts, QStringList({ Language.SectionText(main, "msgDBCleanWarning"), question }));

    boxes.Texts.clear();
    // For the restore, Yes answers its warning, the file dialog picks the backup, Cancel answers
    // the save question, and Ok answers the box saying the restore was stopped.
    boxes.Answers = { QMessageBox::Yes, QMessageBox::Cancel, QMessageBox::Ok };
    boxes.AnswerDialog = [&](QDialog* dialog) {
        auto files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(fApp.Dir.Path("copy.bck"));
        QMetaObject::invokeMethod(files, "accept");
    };
    fWindow->actDBRestore->trigger();
    EXPECT_EQ(boxes.Dialogs, QStringList { "dlgDBRestore" });
    EXPECT_EQ(boxes.Texts,
        QStringList({ Language.SectionText(main, "msgRestoreWarning"), question,
            Language.SectionText(main, "msgRestoreAbortUser") }));

    // Deferred deletes are sent so that any window the maintenance closed would be gone before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fWindow->MdiArea->subWindowList(), QList<QMdiSubWindow*> { form });
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Edit);
    EXPECT_EQ(edit->text(), "Anna");
    EXPECT_TRUE(fWindow->ADOConnectionData.Connected());
    EXPECT_TRUE(fWindow->isVisible());
    // The same inode means the data file was neither rebuilt nor restored.
    EXPECT_EQ(inode(), before);
    // Cancelling the edit leaves the stored Ann.
    fWindow->actDataSetCancel->trigger();
    EXPECT_EQ(Names(), QStringList { "Ann" });
}

TEST_F(FormWindow, TheRecordPanelShowsTheActiveFormAndEmptiesWithTheLastWindow)
{
    fWindow->ADOConnectionData.Execute("INSERT INTO CUSTOMERS (NAME) VALUES ('Ann'), ('Bob')");
    fWindow->ADOConnectionData.Execute("INSERT INTO NOTES (TEXT) VALUES ('n')");
    QLabel* panel = fWindow->StatusPanels[1];
    TfrmForm* customers = Open("CUSTOMERS");
    // The panel shows the position and count of the active form: first of two customers, then
    // first of one note.
    EXPECT_EQ(panel->text(), "1/2");
    TfrmForm* notes = Open("NOTES");
    EXPECT_EQ(panel->text(), "1/1");

    notes->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing NOTES makes CUSTOMERS active, and the panel follows it.
    EXPECT_EQ(fWindow->MdiArea->activeSubWindow(), customers);
    EXPECT_EQ(panel->text(), "1/2");
    customers->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(fWindow->MDITab->count(), 0);
    // With no window left, the panel is empty.
    EXPECT_EQ(panel->text(), "");
}

TEST_F(FormWindow, AnImportShowsItsRowsInAnOpenFormOfTheTable)
{
    fWindow->ADOConnectionData.Execute("INSERT INTO CUSTOMERS (NAME) VALUES ('Ann'), ('Bob')");
    TfrmForm* customers = Open("CUSTOMERS");
    ASSERT_EQ(customers->Data().Table.RecordCount(), 2);
    // A semicolon-separated file with a header row and one record.
    fApp.Dir.WriteFile("in.csv", "NAME;AGE\r\nCy;7\r\n");
    const int form = fWindow->ADOConnection
                         .Scalar("SELECT PK_FORM FROM T_FORM WHERE TABLE_NAME='CUSTOMERS'")
                         .toInt();
    // Answers the box the import ends with; the test expects exactly one.
    TModalWatcher ok;
    TfrmImport dialog(*fWindow);
    dialog.show();
    dialog.cbxForm->setCurrentIndex(dialog.cbxForm->findData(form));
    // The form, the file, format index 1 and clearing the table are all chosen before the three
    // button clicks that run the import.
    dialog.edtFileName->Edit->setText(fApp.Dir.Path("in"));
    dialog.cbxFormat->setCurrentIndex(1);
    dialog.ckClearTable->setChecked(true);
    dialog.btnOk->click();
    dialog.btnAuto->click();
    dialog.btnOk->click();
    ASSERT_EQ(ok.Texts.size(), 1);
    EXPECT_EQ(Names(), QStringList { "Cy" });
    // The open form must reread its table: the two cleared rows are gone and the imported Cy is
    // shown.
    EXPECT_EQ(customers->Data().Table.RecordCount(), 1) << "the form no longer shows the emptied rows";
    EXPECT_EQ(customers->findChild<QLineEdit*>("_NAME")->text(), "Cy");
    EXPECT_EQ(fWindow->StatusPanels[1]->text(), "1/1");
}

TEST_F(FormWindow, APasswordFieldHidesWhatIsTypedAndAnUpperCaseFieldStoresCapitals)
{
    TfrmForm* form = Open("CUSTOMERS");
    auto code = form->findChild<QLineEdit*>("_CODE");
    ASSERT_NE(code, nullptr);
    // CODE shows as a password field and stores upper case, so "ab1c" typed is stored as "AB1C".
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    fWindow->actDataSetInsert->trigger();
    code->setFocus();
    QTest::keyClicks(code, "ab1c");
    fWindow->actDataSetPost->trigger();
    EXPECT_EQ(fWindow->ADOConnectionData.Scalar("SELECT CODE FROM CUSTOMERS").toString(), "AB1C");
}

TEST_F(FormWindow, AnAutomaticListReadsItsItemsWhenFocusedAndAgainAfterAPost)
{
    fWindow->ADOConnectionData.Execute(
        "INSERT INTO CUSTOMERS (NAME, CITY) VALUES ('Ann', 'Oslo'), ('Bob', 'Lima'), ('Cy', 'Oslo')");
    TfrmForm* form = Open("CUSTOMERS");
    auto city = form->findChild<TsDBComboboxEX*>("_CITY");
    ASSERT_NE(city, nullptr);
    // The list has no items until it gets the focus, yet it already shows the record's CITY.
    EXPECT_EQ(city->count(), 0);
    EXPECT_EQ(city->currentText(), "Oslo");
    city->setFocus();
    // The items arrive after a wait: Oslo, Lima and Oslo give two distinct items, with Lima first.
    ASSERT_TRUE(WaitUntil([&] { return city->count() == 2; }));
    EXPECT_EQ(city->itemText(0), "Lima");
    EXPECT_EQ(city->currentText(), "Oslo");

    city->lineEdit()->selectAll();
    QTest::keyClicks(city->lineEdit(), "Rome");
    fWindow->actDataSetPost->trigger();
    EXPECT_EQ(
        fWindow->ADOConnectionData.Scalar("SELECT CITY FROM CUSTOMERS WHERE NAME='Ann'").toString(), "Rome");
    QStringList items;
    for (int i = 0; i < city->count(); ++i)
        items << city->itemText(i);
    // After the post the list is read again. Ann's Oslo became Rome and Cy's Oslo remains, so the
    // items are Lima, Oslo and Rome.
    EXPECT_EQ(items, QStringList({ "Lima", "Oslo", "Rome" }));
}

namespace {

// Controls over a table of three records with a rating R and a picture P.
class DataControls : public ::testing::Test {
protected:
    // T has a rating R and a picture P; its three rows hold R values 3, NULL and 9, and no
    // picture.
    DataControls()
        : fApp({ { "T", { { "R", 11 }, { "P", 7 } } } })
    {
        fApp.OpenData();
        fApp.Data.Execute("INSERT INTO T (R) VALUES (3), (NULL), (9)");
        fTable.SetTableName("T");
        fTable.Open();
        // Errors that reach the data source are collected rather than shown.
        fSource.OnError = [this](const std::exception& e) { fErrors << ExceptionMessage(e); };
    }
    TFormFixture fApp;
    zdb::TTableDataSet fTable { fApp.Data };
    zdb::TDataSource fSource { &fTable };
    QStringList fErrors;
};

} // namespace

TEST_F(DataControls, ARatingShowsTheStoredValueAndEachClickRaisesItWrappingAfterFive)
{
    TsDBRate rate(fSource, "R");
    // 3 shows as 3, NULL as 0, and 9, above the top value of 5, also as 0.
    EXPECT_EQ(rate.ImageIndex(), 3);
    fTable.Next();
    EXPECT_EQ(rate.ImageIndex(), 0); // empty
    fTable.Next();
    EXPECT_EQ(rate.ImageIndex(), 0); // out of range
    // All ratings are emptied and the table reopened, so the clicks start from the empty value.
    fApp.Data.Execute("UPDATE T SET R=NULL");
    fTable.Close();
    fTable.Open();

    QList<int> seen, before;
    // OnClick sees the value before the click raises it.
    rate.OnClick = [&] { before << fTable.FieldByName("R").AsInteger(); };
    for (int i = 0; i < 6; ++i) {
        rate.click();
        seen << rate.ImageIndex();
    }
    // From empty, each click adds one, 1 to 5, and the sixth wraps to 0, so the posted value is 0.
    EXPECT_EQ(seen, QList<int>({ 1, 2, 3, 4, 5, 0 }));
    EXPECT_EQ(before, QList<int>({ 0, 1, 2, 3, 4, 5 }));
    fTable.Post();
    EXPECT_EQ(fApp.Data.Scalar("SELECT R FROM T ORDER BY ID").toInt(), 0);
    // Six pictures, one for each value from 0 to 5, each 100x19.
    EXPECT_EQ(RatingPictures().size(), 6);
    EXPECT_EQ(RatingPictures().first().size(), QSize(100, 19));
}

TEST_F(DataControls, ARefusedEditChangesNeitherTheRatingNorItsValue)
{
    // Every edit is refused, so the click cannot start one.
    fTable.BeforeEdit = [](zdb::TDataSet&) { throw EZidoError("no"); };
    TsDBRate rate(fSource, "R");
    rate.click();
    EXPECT_EQ(rate.ImageIndex(), 3);
    EXPECT_EQ(fTable.State(), zdb::TDataSetState::Browse);
    // The refusal reaches fErrors through the data source, and the rating keeps 3.
    EXPECT_EQ(fErrors, QStringList({ "no" }));
}

TEST_F(DataControls, AnImageFieldStoresThePictureBytesAndKeepsThemWhenTheEditIsRefused)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    picture.save(&buffer, "PNG");

    TDBImage image(fSource, "P");
    image.resize(100, 75);
    EXPECT_FALSE(image.HasPicture());
    // SetBytes starts the edit itself and stores the bytes unchanged, so the post writes the very
    // same PNG.
    ASSERT_TRUE(image.SetBytes(png));
    fTable.Post();
    EXPECT_EQ(fApp.Data.Scalar("SELECT P FROM T ORDER BY ID").toByteArray(), png);
    EXPECT_EQ(image.Picture().size(), QSize(4, 3));

    fTable.BeforeEdit = [](zdb::TDataSet&) { throw EZidoError("no"); };
    // With edits refused, clearing the picture fails, the stored picture stays, and the table
    // stays in Browse.
    EXPECT_FALSE(image.SetBytes({}));
    EXPECT_TRUE(image.HasPicture());
    EXPECT_EQ(fTable.State(), zdb::TDataSetState::Browse);
    fTable.Next();
    // The second row has no picture.
    EXPECT_FALSE(image.HasPicture());
}

TEST_F(FormWindow, TheEditCommandsActOnTheFocusedTextOnlyWhenTheyCan)
{
    // In the order copy, paste, cut, undo.
    const auto enabled = [&] {
        return std::array { fWindow->actCopy->isEnabled(), fWindow->actPaste->isEnabled(),
            fWindow->actCut->isEnabled(), fWindow->actUndo->isEnabled() };
    };
    using TCan = std::array<bool, 4>; // copy, paste, cut, undo
    // With an empty clipboard, paste starts disabled.
    QGuiApplication::clipboard()->clear();
    fWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow.get()));
    EXPECT_EQ(enabled(), TCan({ false, false, false, false })) << "no window, no text";

    TfrmForm* form = Open("CUSTOMERS");
    fWindow->actDataSetInsert->trigger();
    auto name = form->findChild<QLineEdit*>("_NAME");
    name->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == name; }));
    // An empty new text has nothing to copy, cut or undo.
    EXPECT_EQ(enabled(), TCan({ false, false, false, false }));
    QTest::keyClicks(name, "Ann");
    EXPECT_EQ(enabled(), TCan({ false, false, false, true })) << "a change to undo";
    name->selectAll();
    // A selection enables copy and cut.
    EXPECT_EQ(enabled(), TCan({ true, false, true, true }));

    // clicked on the ribbon as the windowing system delivers it
    QToolButton* cut = fWindow->findChild<QToolButton*>("btnCut");
    ASSERT_NE(cut, nullptr);
    fWindow->pcMenubar->setCurrentWidget(fWindow->tsHome);
    // The window is made wide enough that the cut button lies inside it, which the wait checks
    // before the click.
    fWindow->resize(1366, 705); // the whole page in sight
    ASSERT_TRUE(WaitUntil([&] { return cut->isVisible() && fWindow->rect().contains(cut->mapTo(fWindow.get(), cut->rect().center())); }));
    // The click goes to the window's handle at the button's centre, as a real click would.
    QTest::mouseClick(fWindow->windowHandle(), Qt::LeftButton, {}, cut->mapTo(fWindow.get(), cut->rect().center()));
    EXPECT_EQ(QApplication::focusWidget(), name) << "the click leaves the focus in the text";
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Ann");
    EXPECT_EQ(enabled(), TCan({ false, true, false, true }));
    fWindow->actPaste->trigger();
    // "Ann" pasted twice gives "AnnAnn", and one undo takes back the last paste.
    fWindow->actPaste->trigger();
    EXPECT_EQ(name->text(), "AnnAnn");
    fWindow->actUndo->trigger();
    EXPECT_EQ(name->text(), "Ann");
    fWindow->actDataSetPost->trigger();
    ASSERT_EQ(Names(), QStringList { "Ann" });

    // a paste into a stored record starts its edit with the pasted text
    QGuiApplication::clipboard()->setText("Bob");
    name->selectAll();
    // Pasting "Bob" over the selected name of the stored record starts its edit, so post is
    // enabled.
    fWindow->actPaste->trigger();
    EXPECT_EQ(name->text(), "Bob");
    ASSERT_TRUE(fWindow->actDataSetPost->isEnabled());
    fWindow->actDataSetPost->trigger();
    EXPECT_EQ(Names(), QStringList { "Bob" });

    // A read-only text can be copied, but not pasted into, cut or undone.
    name->setReadOnly(true);
    name->selectAll();
    EXPECT_EQ(enabled(), TCan({ true, false, false, false })) << "a read-only text is only copied";
    auto vip = form->findChild<QCheckBox*>("_VIP");
    ASSERT_NE(vip, nullptr);
    form->pcForm->setCurrentIndex(1);
    vip->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == vip; }));
    // A check box has no text, so every edit command is off.
    EXPECT_EQ(enabled(), TCan({ false, false, false, false })) << "no text in focus";
}
