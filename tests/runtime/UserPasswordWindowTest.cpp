/*
 * Starts the form runtime on an application whose security parameters name USERS as the users form
 * and PWD as its password field, then drives the opened forms through their edits, posts and
 * script calls. The fixture writes the translation, lays out the fields, sets the parameters and
 * only then starts the window, so the runtime reads them as it opens. It also stores a hash of
 * "old" for ann and a plain "1234" in SAFE. Each test opens one form by its table name and
 * compares the edit's text and mask with what the database holds.
 */
#include "ErrorDisplay.h"
#include "FormFixture.h"
#include "FormRuntime.h"
#include "FormScriptHost.h"
#include "SkinManager.h"
#include "TDataSet.h"
#include "UApplication.h"
#include "UForm.h"
#include "ULang.h"
#include "UMain.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A runtime whose users form USERS (LOGIN, PWD a password field, NOTE) holds "ann" with a
// hashed password, beside a form SAFE whose password field CODE holds "1234".
class UserPasswordWindow : public ::testing::Test {
protected:
    // Each field gets the same left, width and height; only its top differs.
    UserPasswordWindow()
        : fApp({ { "USERS", { { "LOGIN", 1 }, { "PWD", 4 }, { "NOTE", 1 } } }, { "SAFE", { { "CODE", 4 } } } })
    {
        fApp.Dir.WriteFile("users.lng", "[frmForm]\nmsgPasswordStored=stored\nmsgRequired=%1 is required\n");
        Language.SetFileName(fApp.Dir.Path("users.lng"));
        // top is incremented before each use, giving ATOP 45, 90 and 135, so the 39-high edits
        // never overlap.
        int top = 0;
        for (const char* field : { "LOGIN", "PWD", "NOTE" })
            fApp.SetField("USERS", field, { { "ATOP", top += 45 }, { "ALEFT", 10 }, { "AWIDTH", 150 }, { "AHEIGHT", 39 } });
        fApp.SetField("SAFE", "CODE", { { "ATOP", 10 }, { "ALEFT", 10 }, { "AWIDTH", 150 }, { "AHEIGHT", 39 } });
        // The parameters are written to the design database through this object before
        // StartFormRuntime, which opens the runtime on that design.
        TdmApplication application(fApp.Design);
        application.SetParam(TParamGroup::Security, ParamKey::USER_FORM, QString::number(fApp.FormId("USERS")));
        application.SetParam(
            TParamGroup::Security, ParamKey::PWD_FIELD, QString::number(fApp.FieldId("USERS", "PWD")));
        fWindow = StartFormRuntime(fApp, fSkins, fErrors);
        // The password is bound as a parameter, already hashed, so the row looks like one posted
        // through the form.
        fWindow->ADOConnectionData.Execute(
            "INSERT INTO USERS (LOGIN, PWD) VALUES ('ann', :P)", { { "P", HashPassword("old") } });
        fWindow->ADOConnectionData.Execute("INSERT INTO SAFE (CODE) VALUES ('1234')");
    }

    // Finds the form's id by its table in T_FORM and shows it; the qobject_cast yields null if
    // ShowObject returns anything but a TfrmForm, which every test asserts against.
    TfrmForm* Open(const QString& table)
    {
        const int id = fWindow->ADOConnection.Scalar("SELECT PK_FORM FROM T_FORM WHERE TABLE_NAME=:T", { { "T", table } })
                           .toInt();
        return qobject_cast<TfrmForm*>(fWindow->ShowObject(id, TDesignObjectType::Form, false));
    }

    QString StoredPassword() { return fWindow->ADOConnectionData.Scalar("SELECT PWD FROM USERS").toString(); }

    // Focus first, then real key events, so the edit reacts as it does to a user's typing rather
    // than to setText.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    TFormFixture fApp;
    TSkinManager fSkins;
    TErrorDisplay fErrors;
    std::unique_ptr<TfrmMain> fWindow;
};

} // namespace

TEST_F(UserPasswordWindow, TheEditShowsOnlyWhatIsTypedAndThePostStoresItsHash)
{
    TfrmForm* form = Open("USERS");
    ASSERT_NE(form, nullptr);
    // A field's edit is found by its name with a leading underscore.
    auto pwd = form->findChild<QLineEdit*>("_PWD");
    ASSERT_NE(pwd, nullptr);
    const QString old = StoredPassword();
    // The stored hash is never put in the edit; the placeholder "stored" comes from
    // msgPasswordStored in the translation.
    EXPECT_EQ(pwd->text(), "");
    EXPECT_EQ(pwd->placeholderText(), "stored");
    EXPECT_EQ(pwd->echoMode(), QLineEdit::Password);

    // NOTE is the third edit, at top 135.
    Type(form->findChild<QLineEdit*>("_NOTE"), "desk"); // another field: the hash stays
    form->Data().Table.Post();
    EXPECT_EQ(StoredPassword(), old);
    EXPECT_EQ(pwd->text(), "");

    Type(pwd, "n3w");
    EXPECT_EQ(pwd->text(), "n3w"); // the first key starts the edit and stays
    form->Data().Table.Post();
    const QString hash = StoredPassword();
    // The stored text is a hash that CheckPassword accepts for what was typed, not the typed text
    // itself.
    EXPECT_TRUE(CheckPassword("n3w", hash)) << hash.toStdString();
    EXPECT_EQ(pwd->text(), "");
    EXPECT_EQ(pwd->placeholderText(), "stored");

    Type(pwd, "x"); // typed, then emptied: the password stays
    QTest::keyClick(pwd, Qt::Key_Backspace);
    form->Data().Table.Post();
    EXPECT_EQ(StoredPassword(), hash);

    // scripts: setValue stores the hash of its value, getValue reads the stored value
    form->ScriptHost->HostCall("setValue", { "_PWD", "by script", {}, {}, {} });
    const QString set = form->ScriptHost->HostCall("getValue", { "_PWD", {}, {}, {}, {} });
    EXPECT_TRUE(CheckPassword("by script", set)) << set.toStdString();
    EXPECT_EQ(pwd->text(), "");
    form->Data().Table.Post();
    EXPECT_EQ(StoredPassword(), set);
}

TEST_F(UserPasswordWindow, AnotherFormsPasswordFieldShowsItsText)
{
    TfrmForm* form = Open("SAFE");
    ASSERT_NE(form, nullptr);
    auto code = form->findChild<QLineEdit*>("_CODE");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text(), "1234");
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
}
