/*
 * Drives TfrmApplicationSecurity, the window that edits the security settings of a design, against
 * a real design file. SetUp writes a new design, adds two forms and the users' fields, stores the
 * security parameters through TdmApplication and inserts the profile Staff. Open then builds and
 * shows the window, with a help callback that records each topic in fHelp. Tests act through
 * widgets, QTest key and mouse events and TModalWatcher, which collects the texts of message boxes
 * and answers them with the button it is given. Grid editors commit from posted events, so several
 * tests activate the window and pump the event loop before checking the dataset state, the rows
 * and the parameters read back by Stored.
 */
#include "Connection.h"
#include "DesignFiles.h"
#include "TDBGridEx.h"
#include "TDBNavigator.h"
#include "TDataSetTableModel.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "UApplicationSecurity.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A design with a users' form (LOGIN required and unique, PWD, PROFILE a profile list, NOTE a
// required Text that is not unique) and a second form, security applied with the administrator
// "boss" / "top" and one profile "Staff".
class SecurityWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The translation and the English language file are set before any window is built, so the
        // captions and messages compared below are English.
        InstallWidgetTranslation(Language);
        Language.SetFileName(SourcePath("data/Langs/English.lng"));
        WriteNewDesign(fDir.Path("design.rivo"));
        OpenForTest(fDesign, fDir.Path("design.rivo"));
        fUsers = AddTestForm(fDesign, "Users", "", 1);
        fOther = AddTestForm(fDesign, "Stock", "", 2);
        // Each tuple holds caption, FIELD_TYPE, LIST_TYPE, REQUIRED and AUNIQUE, and the caption
        // doubles as FIELD_NAME. The load test shows which field lists each field ends up in.
        const std::tuple<const char*, int, int, bool, bool> fields[] = { { "Login", 1, 0, true, true },
            { "Pwd", 4, 0, false, false }, { "Profile", 5, 3, false, false }, { "Note", 1, 0, true, false } };
        for (const auto& [caption, type, listType, required, unique] : fields)
            fDesign.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, CAPTION, FIELD_NAME, FIELD_TYPE, LIST_TYPE, "
                            "REQUIRED, AUNIQUE) VALUES (:F, :C, :C, :T, :L, :R, :U)",
                { { "F", fUsers }, { "C", caption }, { "T", type }, { "L", listType }, { "R", required },
                    { "U", unique } });
        // The administrator password is stored only as a hash. The field keys hold each field's
        // PK_FORM_FIELD as text, found by caption through Field.
        const std::pair<const char*, QString> params[] = { { ParamKey::ACTIVE, "1" },
            { ParamKey::USER_ADMIN, "boss" }, { ParamKey::PWD_ADMIN, HashPassword("top") },
            { ParamKey::USER_FORM, QString::number(fUsers) }, { ParamKey::USER_FIELD, Field("Login") },
            { ParamKey::PWD_FIELD, Field("Pwd") }, { ParamKey::PROFIL_FIELD, Field("Profile") } };
        for (const auto& [key, value] : params)
            fApplication.SetParam(TParamGroup::Security, key, value);
        // The rights the tests insert refer to this profile as profile 1.
        fDesign.Execute("INSERT INTO T_SECURITY_PROFIL (PROFIL, ANOMYMOUS) VALUES ('Staff', false)");
    }
    void TearDown() override
    {
        fWindow.reset();
        Language.SetFileName(QString());
    }
    QString Field(const char* caption)
    {
        return fDesign
            .Scalar("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS WHERE CAPTION=:C", { { "C", caption } })
            .toString();
    }
    TfrmApplicationSecurity& Open()
    {
        // Each call replaces any earlier window, and the lambda records the help topic asked for.
        fWindow = std::make_unique<TfrmApplicationSecurity>(
            fDesign, [this](const QString& topic) { fHelp << topic; });
        fWindow->show();
        return *fWindow;
    }
    // "(none)" comes back for a key never stored, so it cannot be confused with an empty value.
    QString Stored(const char* key) { return fApplication.GetParam(TParamGroup::Security, key, "(none)"); }
    static QStringList Items(const QComboBox* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
    // A page counts as open when its tab in pcMain is enabled.
    bool PageEnabled(QWidget* page) { return fWindow->pcMain->isTabEnabled(fWindow->pcMain->indexOf(page)); }
    int Count(const QString& tableAndWhere)
    {
        return fDesign.Scalar("SELECT COUNT(*) FROM " + tableAndWhere).toInt();
    }

    TTestDir fDir;
    zdb::TConnection fDesign;
    TdmApplication fApplication { fDesign };
    std::unique_ptr<TfrmApplicationSecurity> fWindow;
    QStringList fHelp;
    int fUsers = 0, fOther = 0;
};

} // namespace

TEST_F(SecurityWindow, LoadsWithoutShowingThePasswordAndOffersTheRightFields)
{
    TfrmApplicationSecurity& w = Open();
    EXPECT_EQ(w.windowTitle(), "Security");
    EXPECT_FALSE(w.Modified());
    EXPECT_TRUE(w.ckSecurityActive->isChecked());
    EXPECT_EQ(w.edtUserdAdmin->text(), "boss");
    // The stored hash is never put into either password field; the non-empty placeholder stands in
    // for it.
    EXPECT_EQ(w.edtPwdAdmin->text(), "");
    EXPECT_EQ(w.edtPwdAdminVerif->text(), "");
    EXPECT_FALSE(w.edtPwdAdmin->placeholderText().isEmpty());
    EXPECT_EQ(w.cbxSecurityUserForm->currentText(), "Users");
    EXPECT_EQ(Items(w.cbxSecurityUserForm), QStringList({ "Users", "Stock" }));
    EXPECT_EQ(Items(w.cbxSecurityUserField), QStringList({ "Login" }));
    // The user field list keeps only Login, which is required and unique, unlike Note. The
    // password list offers Login, Pwd and Note but not Profile. The profile list offers Profile
    // alone.
    EXPECT_EQ(Items(w.cbxSecurityPwdField), QStringList({ "Login", "Pwd", "Note" }));
    EXPECT_EQ(Items(w.cbxSecurityProfilField), QStringList({ "Profile" }));
    EXPECT_EQ(w.cbxSecurityPwdField->currentText(), "Pwd");
    // A stored setup that checks out shows imgOk and hides imgNok. With nothing changed Apply is
    // disabled and both other pages are open.
    EXPECT_FALSE(w.imgOk->isHidden());
    EXPECT_TRUE(w.imgNok->isHidden());
    EXPECT_FALSE(w.btnApply->isEnabled());
    EXPECT_TRUE(PageEnabled(w.tsSecurityProfils));
    EXPECT_TRUE(PageEnabled(w.tsSecurityObjects));
    // Exactly five columns of the forms grid are visible; the rest are hidden.
    EXPECT_EQ(
        w.dbgForms->horizontalHeader()->count() - w.dbgForms->horizontalHeader()->hiddenSectionCount(), 5);
    EXPECT_EQ(w.dbgForms->Column(0).Caption, "Form");
    const int anonymous = w.dbgProfils->DataSet()->FieldByName("ANOMYMOUS").Index();
    EXPECT_EQ(w.dbgProfils->Model().headerData(anonymous, Qt::Horizontal).toString(),
        "Anonymous"); // shared with dbgProfil

    // Help goes through the callback passed in Open, with this topic.
    w.btnHelp->click();
    EXPECT_EQ(fHelp, QStringList({ "application.security" }));
}

TEST_F(SecurityWindow, TheFirstPageSaysWhatOpensTheOthersAndTitlesReadWhole)
{
    // Runs in English and in French, opening a fresh window for each language.
    for (const char* language : { "data/Langs/English.lng", "data/Langs/Français.lng" }) {
        Language.SetFileName(SourcePath(language));
        TfrmApplicationSecurity& w = Open();
        EXPECT_TRUE(w.lbPagesHint->isHidden()) << language; // the pages are open
        // Switching security off is a change: it closes the pages and shows the hint, whose text
        // comes from the language file.
        w.ckSecurityActive->click();
        EXPECT_FALSE(w.lbPagesHint->isHidden()) << language;
        EXPECT_EQ(
            w.lbPagesHint->text(), Language.SectionText("frmApplicationSecurity", "lbPagesHint.Caption"));
        EXPECT_FALSE(w.lbPagesHint->text().isEmpty());
        for (const TDBGridEx* grid :
            { w.dbgProfils, w.dbgProfil, w.dbgForms, w.dbgViews, w.dbgReports, w.dbgQStats }) {
            const QHeaderView* header = grid->horizontalHeader();
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i))
                    continue;
                // Each visible column must be at least as wide as its header's size hint, so no
                // title is cut.
                EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i))
                    << language << ' ' << grid->objectName().toStdString() << ' '
                    << grid->Model().headerData(i, Qt::Horizontal).toString().toStdString();
            }
        }
    }
}

TEST_F(SecurityWindow, AChangeClosesTheOtherPagesUntilApplyAndAnUnconfirmedPasswordBlocksIt)
{
    TfrmApplicationSecurity& w = Open();
    const QString storedBefore = Stored(ParamKey::PWD_ADMIN);
    // Typing a password without its confirmation modifies the window and shows imgNok. Apply stays
    // disabled and Cancel enabled.
    w.edtPwdAdmin->setFocus();
    QTest::keyClicks(w.edtPwdAdmin, "new");
    EXPECT_TRUE(w.Modified());
    EXPECT_FALSE(w.imgNok->isHidden());
    EXPECT_FALSE(w.btnApply->isEnabled());
    EXPECT_TRUE(w.btnCancel->isEnabled());
    // Any change closes both other pages until it is applied or cancelled, and asking for a closed
    // page leaves the first page current.
    EXPECT_FALSE(PageEnabled(w.tsSecurityProfils));
    EXPECT_FALSE(PageEnabled(w.tsSecurityObjects));
    w.pcMain->setCurrentWidget(w.tsSecurityObjects); // falls back to the first page
    EXPECT_EQ(w.pcMain->currentWidget(), w.tsSecurity);

    // Once the confirmation matches, Apply is possible. After it the field is cleared again, and
    // the stored hash checks against "new".
    QTest::keyClicks(w.edtPwdAdminVerif, "new");
    EXPECT_TRUE(w.btnApply->isEnabled());
    w.btnApply->click();
    EXPECT_FALSE(w.Modified());
    EXPECT_EQ(w.edtPwdAdmin->text(), ""); // never shown again
    EXPECT_NE(Stored(ParamKey::PWD_ADMIN), storedBefore);
    EXPECT_TRUE(CheckPassword("new", Stored(ParamKey::PWD_ADMIN)));
    EXPECT_TRUE(PageEnabled(w.tsSecurityObjects));

    // Off: Apply after any change, stored with the other values.
    w.ckSecurityActive->click();
    // Switching off disables the administrator box, yet Apply is still possible and the stored
    // password is kept.
    EXPECT_FALSE(w.gbAdmin->isEnabled());
    EXPECT_TRUE(w.btnApply->isEnabled());
    w.btnApply->click();
    EXPECT_EQ(Stored(ParamKey::ACTIVE), "0");
    EXPECT_TRUE(CheckPassword("new", Stored(ParamKey::PWD_ADMIN)));
    EXPECT_FALSE(PageEnabled(w.tsSecurityProfils));
}

TEST_F(SecurityWindow, ClearingTheUserFormStoresMinusOneFourTimes)
{
    TfrmApplicationSecurity& w = Open();
    // Clearing the user form empties its field lists and modifies the window. After Apply all four
    // keys hold "-1" and the profiles page is closed.
    w.btnClearUserForm->click();
    EXPECT_EQ(w.cbxSecurityUserForm->currentIndex(), -1);
    EXPECT_EQ(w.cbxSecurityUserField->count(), 0);
    EXPECT_TRUE(w.Modified());
    w.btnApply->click();
    for (const char* key :
        { ParamKey::USER_FORM, ParamKey::USER_FIELD, ParamKey::PWD_FIELD, ParamKey::PROFIL_FIELD })
        EXPECT_EQ(Stored(key), "-1") << key;
    EXPECT_FALSE(PageEnabled(w.tsSecurityProfils));

    // Cancel goes back to what is stored.
    w.cbxSecurityUserForm->setCurrentIndex(0);
    // Choosing a form refills its user fields. Cancel then restores the stored cleared state and
    // leaves the window unmodified.
    EXPECT_EQ(Items(w.cbxSecurityUserField), QStringList({ "Login" }));
    w.btnCancel->click();
    EXPECT_EQ(w.cbxSecurityUserForm->currentIndex(), -1);
    EXPECT_FALSE(w.Modified());
}

// The form is chosen in its column by a typed letter, which writes nothing yet; Return posts
// the right, and a duplicate is refused naming the profile and the form.
TEST_F(SecurityWindow, AFormRightWithNoBoxTickedCanBeReadAndADuplicateIsRefused)
{
    TfrmApplicationSecurity& w = Open();
    // Key events go to the focus widget, so the window must be active before any typing.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.pcMain->setCurrentWidget(w.tsSecurityObjects);
    ASSERT_EQ(w.pcMain->currentWidget(), w.tsSecurityObjects);
    zdb::TDataSet& rights = *w.dbgForms->DataSet();
    // Inserts a row, moves to its form column, focuses the grid and types one letter. That opens
    // the lookup editor on a form starting with the letter; the editor, or null, is returned.
    const auto typeForm = [&](Qt::Key letter) {
        QTest::mouseClick(w.navForms->Button(zdb::TNavigateBtn::nbInsert), Qt::LeftButton);
        const int row = w.dbgForms->currentIndex().row();
        w.dbgForms->setCurrentIndex(
            w.dbgForms->Model().index(row, rights.FieldByName("CAPTION_FORM").Index()));
        w.dbgForms->setFocus();
        // The previous editor is deleted first, so findChild cannot return it instead of the new
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the last editor
        QTest::keyClick(w.dbgForms, letter);
        return w.dbgForms->findChild<QComboBox*>("LookupEditor");
    };
    QComboBox* editor = typeForm(Qt::Key_S);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentText(), "Stock");
    QApplication::processEvents();
    // Choosing in the editor leaves the dataset in Insert and the table empty; only Return posts
    // the row.
    EXPECT_EQ(rights.State(), zdb::TDataSetState::Insert);
    EXPECT_EQ(Count("T_SECURITY_FORM"), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor commits from the event loop
    EXPECT_EQ(rights.State(), zdb::TDataSetState::Browse);
    // The posted right has CMD_SELECT set although no box was ticked.
    EXPECT_EQ(Count("T_SECURITY_FORM WHERE CMD_SELECT=true AND FK_FORM=" + QString::number(fOther)), 1);

    // From here on every message box text is collected.
    TModalWatcher watcher;
    editor = typeForm(Qt::Key_S);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(
        watcher.Texts, QStringList { Language.FormText(&w, "msgDuplicateRight").arg("Staff", "Stock") });
    EXPECT_EQ(rights.State(), zdb::TDataSetState::Insert);
    EXPECT_EQ(Count("T_SECURITY_FORM"), 1);
    // The refused row is cancelled before the next insert, and the window is activated again after
    // the box.
    rights.Cancel();
    w.activateWindow(); // back from the box
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // leaving the row posts it too
    editor = typeForm(Qt::Key_U);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentText(), "Users");
    const QModelIndex here = w.dbgForms->currentIndex();
    // Moving to another row posts the pending insert; row 1 is picked when the new row is row 0.
    w.dbgForms->setCurrentIndex(here.siblingAtRow(here.row() == 0 ? 1 : 0));
    QApplication::processEvents();
    EXPECT_EQ(Count("T_SECURITY_FORM WHERE FK_FORM=" + QString::number(fUsers)), 1);
    // Posting by leaving the row must show no further box.
    EXPECT_TRUE(watcher.Texts.size() == 1) << watcher.Texts.join('|').toStdString();
}

TEST_F(SecurityWindow, DeletingTheLastProfileTakesItsRightsAndClosesTheRightsPage)
{
    // A right for profile 1 on Stock, so the test can see that deleting the profile takes it
    // along.
    fDesign.Execute("INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM, CMD_SELECT) VALUES (1, :F, true)",
        { { "F", fOther } });
    TfrmApplicationSecurity& w = Open();
    w.pcMain->setCurrentWidget(w.tsSecurityProfils);
    ASSERT_EQ(w.pcMain->currentWidget(), w.tsSecurityProfils);
    // Yes answers the confirmation asked before the delete.
    TModalWatcher watcher(QMessageBox::Yes);
    QTest::mouseClick(w.navProfils->Button(zdb::TNavigateBtn::nbDelete), Qt::LeftButton);
    EXPECT_EQ(watcher.Texts.size(), 1); // asked first
    EXPECT_EQ(Count("T_SECURITY_PROFIL"), 0);
    EXPECT_EQ(Count("T_SECURITY_FORM"), 0);
    // With no profile left the rights page closes, while the profiles page stays open so a profile
    // can be added.
    EXPECT_FALSE(PageEnabled(w.tsSecurityObjects));
    EXPECT_TRUE(PageEnabled(w.tsSecurityProfils));
}

TEST_F(SecurityWindow, ClosingAModifiedWindowAsksFirst)
{
    TfrmApplicationSecurity& w = Open();
    // Setting the administrator name modifies the window.
    w.edtUserdAdmin->setText("chief");
    {
        // Cancel on the close question keeps the window open. Yes stores the change and closes it,
        // leaving the password hash as it was.
        TModalWatcher watcher(QMessageBox::Cancel);
        w.btnClose->click();
        EXPECT_TRUE(w.isVisible());
    }
    {
        TModalWatcher watcher(QMessageBox::Yes);
        w.btnClose->click();
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(Stored(ParamKey::USER_ADMIN), "chief");
    EXPECT_TRUE(CheckPassword("top", Stored(ParamKey::PWD_ADMIN)));
}

TEST_F(SecurityWindow, AFailedApplyIsToldAndKeepsTheChanges)
{
    TfrmApplicationSecurity& w = Open();
    // A trigger aborts updates of the USER_FIELD row, so Apply fails.
    fDesign
        .PrepareNative("CREATE TRIGGER refuse BEFORE UPDATE ON T_APPLICATION WHEN NEW.PNAME='USER_FIELD' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .Execute();
    w.edtUserdAdmin->setText("chief");
    TModalWatcher watcher;
    w.btnApply->click();
    // The failure is told in one box. The window keeps its edits and Apply stays possible, while
    // the stored administrator name is still "boss".
    EXPECT_EQ(watcher.Texts.size(), 1);
    EXPECT_TRUE(w.Modified());
    EXPECT_TRUE(w.btnApply->isEnabled());
    EXPECT_EQ(w.edtUserdAdmin->text(), "chief");
    EXPECT_EQ(Stored(ParamKey::USER_ADMIN), "boss");
}

// After "+" the typed name goes into the new profile, wherever the focus was; Return posts it
// and the dialog stays. A profile without a name is refused with the field's message.
TEST_F(SecurityWindow, AProfileIsTypedAfterPlusAndReturnPostsItWithoutClosingTheWindow)
{
    TfrmApplicationSecurity& w = Open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.pcMain->setCurrentWidget(w.tsSecurityProfils);
    w.pcMain->tabBar()->setFocus(); // where a click on the page's tab leaves it
    // Each key goes to whatever widget has focus at that moment, which checks that Insert moves
    // the focus into the new profile's name.
    const auto type = [](const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    QTest::mouseClick(w.navProfils->Button(zdb::TNavigateBtn::nbInsert), Qt::LeftButton);
    type("Admins");
    // Return posts the profile and the dialog stays open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor commits from the event loop
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Count("T_SECURITY_PROFIL WHERE PROFIL='Admins'"), 1);
    EXPECT_EQ(w.dbgProfils->DataSet()->State(), zdb::TDataSetState::Browse);

    // The expected refusal is the required-field message filled with the title of the grid's first
    // column.
    const QString refusal = Language.SectionText("DbErrors", "msgFieldRequired")
                                .arg(Language.FormText(&w, "dbgProfils.Columns[0].Title.Caption"));
    // An empty name and a name of spaces are both refused on Post, leaving the row in Insert until
    // Cancel drops it.
    for (const QString& typed : { QString(), QString("  ") }) {
        SCOPED_TRACE(typed.toStdString());
        w.activateWindow(); // back from the last refusal's box
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        TModalWatcher watcher;
        QTest::mouseClick(w.navProfils->Button(zdb::TNavigateBtn::nbInsert), Qt::LeftButton);
        type(typed);
        QTest::mouseClick(w.navProfils->Button(zdb::TNavigateBtn::nbPost), Qt::LeftButton);
        EXPECT_EQ(watcher.Texts, QStringList { refusal });
        EXPECT_EQ(w.dbgProfils->DataSet()->State(), zdb::TDataSetState::Insert);
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(w.navProfils->Button(zdb::TNavigateBtn::nbCancel), Qt::LeftButton);
    }
    // Only Staff and Admins remain, so neither refused row was stored.
    EXPECT_EQ(Count("T_SECURITY_PROFIL"), 2);
}
