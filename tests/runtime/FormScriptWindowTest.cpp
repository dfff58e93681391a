/*
 * Drives the form runtime end to end through the action script of the CUSTOMERS form. Each test
 * stores a script in T_FORM and opens the window through Open. It then acts as a user with QTest
 * or calls host commands directly through Call, and checks global variables, stored columns and
 * the texts of message boxes caught by TModalWatcher. Global variables are the way results come
 * back from scripts, so Open clears READY first and waits for the script to set it. Handlers run
 * inside the Qt event loop, so timers set with QTimer::singleShot fire while a handler is still
 * running. The last test covers the pick list on its own.
 */
#include "DBControls.h"
#include "ErrorDisplay.h"
#include "FormFixture.h"
#include "FormRuntime.h"
#include "FormScriptHost.h"
#include "LocalHttpServer.h"
#include "SkinManager.h"
#include "TDataSet.h"
#include "UForm.h"
#include "ULang.h"
#include "UMain.h"
#include "UPickList.h"
#include "USQLParameters.h"
#include "WidgetProperties.h"
#include "sDBRate.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A runtime without security on a CUSTOMERS form (an edit NAME, a number AGE, a label TITLE, a
// button GO, a picture LOGO and a rating STARS on two pages) with one record, and a NOTES form. Each test
// gives CUSTOMERS its action script, which ends by setting the global variable READY.
class FormScriptWindow : public ::testing::Test {
protected:
    FormScriptWindow()
        : fApp({ { "CUSTOMERS",
                     { { "NAME", 1 }, { "AGE", 2 }, { "TITLE", 14 }, { "GO", 16 }, { "LOGO", 7 },
                         { "STARS", 11 } } },
            { "NOTES", { { "TEXT", 1 } } } })
    {
        // The tests compare message box texts with these lines, with %1 and %2 filled in: for
        // example "refused PRICE" comes from msgScriptQueryRefused, so changing a line here
        // changes what the tests expect.
        fApp.Dir.WriteFile("script.lng",
            "[Script]\nmsgScriptError=Error: Line number %1, %2\nmsgScriptStopped=%1 stopped after %2 "
            "s\nmsgScriptOnClick=%1\n"
            "[frmForm]\nmsgScriptQueryRefused=refused %1\nmsgScriptAddressRefused=not opened: %1\n"
            "msgScriptBadColour=no colour %1\nmsgDeleteConfirm=delete?\nmsgRequired=%1 is required\n"
            "msgNotAuthorized=not allowed\n");
        // Set before StartFormRuntime below, so the runtime starts with these messages in place.
        Language.SetFileName(fApp.Dir.Path("script.lng"));
        // TABS lists two pages, Main and More, separated by CR LF; the page checks in the host
        // command test rely on there being exactly two.
        fApp.SetForm("CUSTOMERS", { { "TABS", "Main\r\nMore\r\n" }, { "AWIDTH", 400 }, { "AHEIGHT", 300 } });
        fApp.SetField("CUSTOMERS", "NAME", { { "ATOP", 10 }, { "ALEFT", 20 }, { "AWIDTH", 100 }, { "AHEIGHT", 39 } });
        fApp.SetField("CUSTOMERS", "AGE", { { "ATOP", 60 }, { "ALEFT", 20 }, { "AWIDTH", 100 }, { "AHEIGHT", 39 } });
        fApp.SetField("CUSTOMERS", "TITLE", { { "CAPTION", "Customer" }, { "ATOP", 110 }, { "AWIDTH", 90 } });
        fApp.SetField("CUSTOMERS", "GO",
            { { "CAPTION", "Go" }, { "ATOP", 150 }, { "ALEFT", 20 }, { "AWIDTH", 80 }, { "AHEIGHT", 25 } });
        fApp.SetField("CUSTOMERS", "LOGO", { { "ATOP", 200 }, { "AWIDTH", 50 }, { "AHEIGHT", 50 } });
        fApp.SetField("CUSTOMERS", "STARS", { { "ATOP", 260 }, { "ALEFT", 20 } });
        // After this the fixture's design connection is closed, and the tests go through the
        // window's own connections: ADOConnection for T_FORM and the security tables,
        // ADOConnectionData for the records.
        fWindow = StartFormRuntime(fApp, fSkins, fErrors);
        // The one record every test starts from: NAME Ann, AGE 30.
        fWindow->ADOConnectionData.Execute("INSERT INTO CUSTOMERS (NAME, AGE) VALUES ('Ann', 30)");
    }

    // The CUSTOMERS window once its action script has run.
    TfrmForm* Open(const QString& script)
    {
        // Cleared first, so the wait below cannot pass on a READY left over from an earlier Open
        // in the same test.
        fWindow->GlobalVars.SetValue("READY", "");
        // The appended line runs last in the script body, so READY becomes 1 only once everything
        // before it has run; the handlers the body registers run later, on their events.
        fWindow->ADOConnection.Execute("UPDATE T_FORM SET JS_ACTION=:S WHERE TABLE_NAME='CUSTOMERS'",
            { { "S", script + "\r\naction.setGlobalVar(\"READY\", \"1\");" } });
        // The cast gives null if ShowObject returns some other widget, which the tests check with
        // ASSERT_NE.
        auto form = qobject_cast<TfrmForm*>(fWindow->ShowObject(FormId("CUSTOMERS"), TDesignObjectType::Form, false));
        // If the wait times out, the expectation fails but the form is still returned.
        EXPECT_TRUE(WaitUntil([&] { return Var("READY") == "1"; }));
        return form;
    }

    int FormId(const QString& table)
    {
        // PK_FORM of the T_FORM row for the table, read through the design connection.
        return fWindow->ADOConnection.Scalar("SELECT PK_FORM FROM T_FORM WHERE TABLE_NAME=:T", { { "T", table } })
            .toInt();
    }
    QString Var(const QString& name) const { return fWindow->GlobalVars.Value(name); }
    static QString Call(TfrmForm* form, const QString& command, const QString& a1 = {}, const QString& a2 = {})
    {
        // Always passes five arguments, the unused ones empty; the fromDataset check needs all
        // five and calls HostCall itself.
        return form->ScriptHost->HostCall(command, { a1, a2, {}, {}, {} });
    }
    QString Stored(const QString& column)
    {
        // The column name is pasted into the SQL, and the scalar reads the single CUSTOMERS row.
        return fWindow->ADOConnectionData.Scalar("SELECT " + column + " FROM CUSTOMERS").toString();
    }

    // Deleted windows are deleted later: outside an event loop that needs a push.
    static bool Gone(const QPointer<TfrmForm>& form)
    {
        // Only deferred deletes are delivered here, and the QPointer turns null once the QObject
        // is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form.isNull();
    }

    TFormFixture fApp;
    TSkinManager fSkins;
    TErrorDisplay fErrors;
    // Declared last, so it is destroyed first, before the skins, the error display and the fixture
    // it was given references to.
    std::unique_ptr<TfrmMain> fWindow;
};

TEST_F(FormScriptWindow, HandlersAreRegisteredByControlNameAndEventAndReplaced)
{
    // The second click handler on NAME replaces the first and still sees who from the script body.
    // "#age" in lower case reaches _AGE. Host.set with "dataset" in lower case, or with the event
    // "press", registers nothing that runs, as the post and the GO click below show.
    TfrmForm* form = Open(R"js(var who = "body";
$("#NAME").click(function () { action.setGlobalVar("CLICK", "first"); });
$("#NAME").click(function () { action.setGlobalVar("CLICK", who + " second"); });
$("#age").dblclick(function () { action.setGlobalVar("DBL", "age"); });
$("#NAME").change(function () { action.setGlobalVar("TYPED", Form._NAME.Text); });
$("#GO").click(function () { action.setGlobalVar("GO", "a\nb"); });
Host.set("dataset", "ON_POST", function () { action.exception("lower-case dataset"); });
Host.set("_GO", "press", function () { action.setGlobalVar("PRESS", "1"); });)js");
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->findChild<QLineEdit*>("_NAME"), Qt::LeftButton);
    EXPECT_EQ(Var("CLICK"), "body second");
    QTest::mouseDClick(form->findChild<QLineEdit*>("_AGE"), Qt::LeftButton);
    EXPECT_EQ(Var("DBL"), "age");
    auto name = form->findChild<QLineEdit*>("_NAME");
    name->setFocus();
    name->selectAll();
    // keyClicks types over the selected Ann one key at a time, so the change handler runs after
    // each key and the last run records "Bo".
    QTest::keyClicks(name, "Bo");
    EXPECT_EQ(Var("TYPED"), "Bo");
    form->findChild<QPushButton*>("_GO")->click();
    EXPECT_EQ(Var("GO"), "a\nb"); // an escape stays an escape
    EXPECT_EQ(Var("PRESS"), "");
    EXPECT_NO_THROW(form->Data().Table.Post());
    EXPECT_EQ(Stored("NAME"), "Bo");
}

// "On change of NAME: set TITLE to upper case of NAME" sees what has just been typed, before the
// field is left and its column written.
TEST_F(FormScriptWindow, AChangeHandlerReadsTheValueJustTyped)
{
    TfrmForm* form
        = Open(R"js($("#NAME").change(function () { $("#TITLE").val($("#NAME").val().toUpperCase()); });
$("#AGE").change(function () { action.setGlobalVar("AGE", str2num($("#AGE").val()) + 1); });)js");
    // Each case types over the whole edit and reads what its handler wrote. NAME "Bo" gives TITLE
    // "BO" through the label's value. AGE "41" gives str2num 41 plus 1, that is 42.
    const struct {
        const char* Control;
        const char* Typed;
        const char* Seen;
    } cases[] = { { "_NAME", "Bo", "BO" }, { "_AGE", "41", "42" } };
    for (const auto& c : cases) {
        auto edit = form->findChild<QLineEdit*>(c.Control);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, c.Typed);
        EXPECT_EQ(QString(c.Control) == "_NAME" ? Call(form, "getValue", "_TITLE") : Var("AGE"), c.Seen)
            << c.Control;
    }
    // Typing put the record into edit; the post stores the typed Bo.
    form->Data().Table.Post();
    EXPECT_EQ(Stored("NAME"), "Bo");
}

TEST_F(FormScriptWindow, TheClickAndChangeHandlersOfARatingReadTheValueBeforeTheClick)
{
    // The rating starts at 2 in the stored record, so the value from before the click is known.
    fWindow->ADOConnectionData.Execute("UPDATE CUSTOMERS SET STARS=2");
    TfrmForm* form
        = Open(R"js($("#STARS").click(function () { action.setGlobalVar("CLICKED", $("#STARS").val()); });
$("#STARS").change(function () { action.setGlobalVar("CHANGED", $("#STARS").val()); });)js");
    ASSERT_NE(form, nullptr);
    auto stars = form->findChild<TsDBRate*>("_STARS");
    ASSERT_NE(stars, nullptr);
    // Both handlers report 2, the value from before this click, although the click raises the
    // rating.
    QTest::mouseClick(stars, Qt::LeftButton);
    EXPECT_EQ(Var("CLICKED"), "2");
    EXPECT_EQ(Var("CHANGED"), "2");
    // In this test each click raises the rating by one: 2, then 3 after this click, then 4 stored
    // after the second click.
    EXPECT_EQ(stars->ImageIndex(), 3);
    QTest::mouseClick(stars, Qt::LeftButton);
    EXPECT_EQ(Var("CLICKED"), "3");
    form->Data().Table.Post();
    EXPECT_EQ(Stored("STARS"), "4");
}

TEST_F(FormScriptWindow, HostCommandsActOnTheWindowItsRecordAndTheProgram)
{
    TfrmForm* form = Open("");
    struct TCase {
        const char *Command, *A1, *A2, *Result;
    };
    // The rows run in order and depend on each other. In a value, #10 becomes a line feed for the
    // edit NAME, but the label TITLE keeps it as written. "0x0000FF" and "$FF0000" read back as
    // 255 and 16711680, which is hex FF0000. The picture LOGO and a missing control report colour
    // 0. Of the four page calls, index 1 is the page left showing. Global variable and parameter
    // names ignore case; pick list entries do not. An unknown command gives an empty result.
    const TCase cases[] = {
        { "getValue", "_TITLE", "", "Customer" },
        { "getValue", "_name", "", "Ann" },
        { "getValue", "_AGE", "", "30" },
        { "getValue", "_MISSING", "", "" },
        { "setValue", "_TITLE", "Client#10A", "" },
        { "getValue", "_TITLE", "", "Client#10A" },
        { "setValue", "_MISSING", "x", "" },
        { "infoDataset", "RECORDCOUNT", "", "1" },
        { "setValue", "_NAME", "Bob#10Smith", "" },
        { "getValue", "_NAME", "", "Bob\nSmith" },
        { "setColor", "_NAME", "0x0000FF", "" },
        { "getColor", "_NAME", "", "255" },
        { "setColor", "_TITLE", "$FF0000", "" },
        { "getColor", "_TITLE", "", "16711680" },
        { "setColor", "_LOGO", "255", "" },
        { "getColor", "_LOGO", "", "0" },
        { "getColor", "_MISSING", "", "0" },
        { "setActivePage", "1", "", "" },
        { "setActivePage", "2", "", "" },
        { "setActivePage", "-1", "", "" },
        { "setActivePage", "x", "", "" },
        { "getActivePage", "", "", "1" },
        { "setGlobalVar", "Colour", "red", "" },
        { "getGlobalVar", "COLOUR", "", "red" },
        { "setParameter", "CITY", "Oslo", "" },
        { "HTML2Text", "<p>a <b>b</b></p>", "", "a b" },
        { "stateDataset", "FIRST", "", "true" },
        { "infoDataset", "RECNO", "", "1" },
        { "infoDataset", "OTHER", "", "0" },
        { "pickListClear", "", "", "" },
        { "pickListAdd", "Apple", "1", "" },
        { "pickListExist", "Apple", "", "true" },
        { "pickListExist", "apple", "", "false" },
        { "pickListCount", "", "", "1" },
        { "unknown", "", "", "" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Call(form, c.Command, c.A1, c.A2), c.Result) << c.Command << " " << c.A1 << " " << c.A2;
    // The label shows the text as set, with #10 left in.
    EXPECT_EQ(form->findChild<QLabel*>("_TITLE")->text(), "Client#10A");
    EXPECT_EQ(FontColorOf(form->findChild<QLineEdit*>("_NAME")), 255);
    EXPECT_EQ(form->pcForm->currentIndex(), 1);
    EXPECT_EQ(fWindow->SQLParameters().ParamValues.Names(), QStringList({ "CITY" }));
    EXPECT_EQ(fWindow->SQLParameters().ParamValues.Value("city"), "Oslo");
    // setValue on NAME put the record into edit without posting; the post below writes the line
    // feed into the column.
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Edit);
    form->Data().Table.Post();
    EXPECT_EQ(Stored("NAME"), "Bob\nSmith");
    // The lower-case table name finds CUSTOMERS, and the condition on NAME matches the stored line
    // feed, giving AGE 30.
    EXPECT_EQ(form->ScriptHost->HostCall("fromDataset", { "value", "customers", "age", "NAME =", "Bob\nSmith" }), "30");

    // NOTES opens as a new window in the MDI area and becomes the active one.
    Call(form, "showForm", QString::number(FormId("NOTES")));
    auto notes = qobject_cast<TfrmForm*>(fWindow->MdiArea->activeSubWindow());
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->FormId, FormId("NOTES"));
    EXPECT_TRUE(fWindow->SQLParameters().ParamValues.IsEmpty()); // a form window that shows empties them
    EXPECT_THROW(Call(form, "gotoURL", "file:///etc/passwd"), EZidoError);
}

TEST_F(FormScriptWindow, ErrorsOfHostCommandsReachTheErrorDisplayAndTheScriptGoesOn)
{
    // Each host command in the GO handler fails in its own way. The ON_POST exception refuses the
    // post. PRICE is no column of CUSTOMERS. A javascript: address is not opened. "#zz" is
    // reported in its $ form as "$zz". Each failure gives one box, and the handler continues to
    // AFTER.
    TfrmForm* form = Open(R"js(action.onDatasetEvent("ON_POST", function () { action.exception("not now"); });
$("#GO").click(function () {
    $("#NAME").val("Zed");
    action.doDataset("POST");
    action.setGlobalVar("SUM", action.fromDataset("SUM", "CUSTOMERS", "PRICE", "NAME", "=", "Ann"));
    action.gotoURL("javascript:void");
    $("#GO").css("color", "#zz");
    action.setGlobalVar("AFTER", "went on");
});)js");
    // Collects the texts of the message boxes shown while it lives, in order.
    TModalWatcher boxes;
    form->findChild<QPushButton*>("_GO")->click();
    EXPECT_EQ(boxes.Texts,
        QStringList({ "not now", "refused PRICE", "not opened: javascript:void", "no colour $zz" }));
    // The refused post leaves the record in edit, and the refused SUM leaves the variable empty.
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Edit);
    EXPECT_EQ(Var("SUM"), "");
    EXPECT_EQ(Var("AFTER"), "went on");
}

// A script opens a form the profile does not list; the rights on its records still hold there.
TEST_F(FormScriptWindow, TheRightsOfTheUserHoldForTheScriptAndTheFormsItOpens)
{
    zdb::TConnection& design = fWindow->ADOConnection;
    // Desk gets a T_SECURITY_FORM row for CUSTOMERS only; NOTES has no row for it.
    design.Execute("INSERT INTO T_SECURITY_PROFIL (PROFIL) VALUES ('Desk')");
    design.Execute("INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM, CMD_SELECT, CMD_UPDATE, CMD_INSERT, CMD_DELETE) "
                   "SELECT PK_PROFIL, :F, -1, 0, 0, 0 FROM T_SECURITY_PROFIL",
        { { "F", FormId("CUSTOMERS") } });
    // The rights of Desk apply from the next Open on.
    fWindow->LoginState = { false, "Desk" };
    TfrmForm* form = Open(QStringLiteral(R"js($("#GO").click(function () {
    $("#NAME").val("Zed");
    action.showForm(%1);
    action.setGlobalVar("AFTER", $("#NAME").val());
});)js")
                              .arg(FormId("NOTES")));
    TModalWatcher boxes;
    form->findChild<QPushButton*>("_GO")->click();
    // Setting NAME is refused once with "not allowed" and NAME keeps Ann, yet the handler goes on
    // to open NOTES.
    EXPECT_EQ(boxes.Texts, QStringList({ "not allowed" }));
    EXPECT_EQ(Var("AFTER"), "Ann");
    auto notes = qobject_cast<TfrmForm*>(fWindow->MdiArea->activeSubWindow());
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Design().Table, "NOTES");
    // NOTES opens although Desk does not list it, with no insert, update or delete right, so its
    // edit is read-only.
    EXPECT_FALSE(notes->Rights().MayInsert() || notes->Rights().MayUpdate() || notes->Rights().MayDelete());
    EXPECT_TRUE(notes->findChild<QLineEdit*>("_TEXT")->isReadOnly());
}

// "exception" with a message, empty and "!" in a post, a delete and a close.
TEST_F(FormScriptWindow, AnExceptionRefusesThePostTheDeleteOrTheCloseItRanIn)
{
    // A text, an empty message and "!". The last two refuse without any text, so shown is empty
    // for both.
    for (const QString& message : { QString("no way"), QString(), QString("!") }) {
        SCOPED_TRACE(message.toStdString());
        // Cleared so that AFTER from the previous round cannot satisfy the checks of this one.
        fWindow->GlobalVars.Clear();
        // Each handler calls exception and then sets AFTER, so the checks on AFTER show that a
        // handler runs on after exception.
        const QString call = QStringLiteral("action.exception(\"%1\"); action.setGlobalVar(\"AFTER\", ").arg(message);
        TfrmForm* form = Open("action.onDatasetEvent(\"ON_POST\", function () { " + call + "\"post\"); });\r\n"
            + "action.onDatasetEvent(\"ON_DELETE\", function () { " + call + "\"delete\"); });\r\n"
            + "action.onFormEvent(\"ON_UNLOAD\", function () { " + call + "\"close\"); });");
        zdb::TDataSet& table = form->Data().Table;
        const QString shown = message == "!" ? QString() : message;
        // Returns the text of the refusal: empty for EAbort, the message for EZidoError, "not
        // refused" if the call returned. Either exception counts as a refusal.
        auto refusal = [&](const std::function<void()>& run) {
            try {
                run();
            } catch (const EAbort&) {
                return QString();
            } catch (const EZidoError& e) {
                return ExceptionMessage(e);
            }
            return QStringLiteral("not refused");
        };
        table.Edit();
        table.FieldByName("NAME").SetAsString("Zed");
        // The refusal keeps the record in edit, with Zed not saved.
        EXPECT_EQ(refusal([&] { table.Post(); }), shown);
        EXPECT_EQ(table.State(), zdb::TDataSetState::Edit);
        EXPECT_EQ(Var("AFTER"), "post");
        // Cancel drops Zed, so the delete below works on the stored Ann.
        table.Cancel();
        {
            // Answers Yes to the delete question, so only the script can stop the delete.
            TModalWatcher yes(QMessageBox::Yes);
            EXPECT_EQ(refusal([&] { table.Delete(); }), shown);
        }
        EXPECT_EQ(Var("AFTER"), "delete");
        EXPECT_EQ(Stored("NAME"), "Ann");
        {
            TModalWatcher boxes;
            // The ON_UNLOAD exception keeps the window open; a box is shown only for a non-empty
            // message.
            EXPECT_FALSE(form->close());
            EXPECT_EQ(boxes.Texts, shown.isEmpty() ? QStringList() : QStringList { shown });
        }
        EXPECT_EQ(Var("AFTER"), "close");
        EXPECT_EQ(fWindow->MdiArea->subWindowList().size(), 1);
        // To end the round, the script is removed from T_FORM and the form's scripts are closed,
        // so the close is no longer refused; the wait makes sure this window is destroyed before
        // the next round opens CUSTOMERS again.
        fWindow->ADOConnection.Execute("UPDATE T_FORM SET JS_ACTION='' WHERE TABLE_NAME='CUSTOMERS'");
        form->ScriptHost->Scripts.Close();
        QPointer<TfrmForm> alive(form);
        ASSERT_TRUE(form->close());
        ASSERT_TRUE(WaitUntil([&] { return Gone(alive); }));
    }
}

// Only "exception" refuses: a script error is shown and the save, the delete or the close is done.
TEST_F(FormScriptWindow, AScriptErrorIsShownAndTheSaveTheDeleteOrTheCloseIsDone)
{
    TfrmForm* form = Open(R"js(action.onDatasetEvent("ON_POST", function () { undefinedCheck(); });
action.onDatasetEvent("ON_DELETE", function () { undefinedToo(); });
action.onFormEvent("ON_UNLOAD", function () { undefinedEither(); });)js");
    zdb::TDataSet& table = form->Data().Table;
    // Yes answers the delete question.
    TModalWatcher boxes(QMessageBox::Yes);
    table.Edit();
    table.FieldByName("NAME").SetAsString("Zed");
    table.Post();
    // The error box is shown, but the post goes through.
    EXPECT_EQ(Stored("NAME"), "Zed");
    ASSERT_EQ(boxes.Texts.size(), 1);
    EXPECT_TRUE(boxes.Texts[0].startsWith("Error: Line number 1, ")) << boxes.Texts[0].toStdString();
    table.Delete();
    EXPECT_EQ(fWindow->ADOConnectionData.Scalar("SELECT COUNT(*) FROM CUSTOMERS").toInt(), 0);
    ASSERT_EQ(boxes.Texts.size(), 3); // the question, then the error
    EXPECT_TRUE(boxes.Texts[2].startsWith("Error: Line number 2, ")) << boxes.Texts[2].toStdString();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(boxes.Texts.size(), 4);
}

TEST_F(FormScriptWindow, ANestedRunKeepsTheOuterRefusalAndTheTwelfthNestedRunIsSkipped)
{
    // ON_POST refuses with "outer" and then sets AGE to 41, which runs the ON_DATA_CHANGE handler
    // nested inside it; the nested run must not clear the outer refusal.
    TfrmForm* form = Open(R"js(action.onDatasetEvent("ON_POST", function () { action.exception("outer"); $("#AGE").val(41); });
$("#GO").click(function () {
    action.onDatasetEvent("ON_DATA_CHANGE", function () {
        var n = str2num($("#AGE").val());
        action.setGlobalVar("DEEPEST", n);
        $("#AGE").val(n + 1);
    });
});
action.onDatasetEvent("ON_DATA_CHANGE", function () { action.setGlobalVar("NESTED", $("#AGE").val()); });)js");
    zdb::TDataSet& table = form->Data().Table;
    table.Edit();
    try {
        table.Post();
        ADD_FAILURE() << "not refused";
    } catch (const EZidoError& e) {
        EXPECT_EQ(ExceptionMessage(e), "outer");
    }
    EXPECT_EQ(Var("NESTED"), "41");
    table.Cancel();

    // GO replaces the ON_DATA_CHANGE handler with one that sets AGE to its value plus 1, so each
    // change starts a deeper run.
    form->findChild<QPushButton*>("_GO")->click();
    table.Edit();
    // Worked: AGE 0 starts the run at depth 0, which sets 1 and starts depth 1, and so on up to
    // depth 10, which stores DEEPEST 10 and sets AGE 11. The twelfth run, at depth 11, is skipped,
    // so AGE stays 11.
    table.FieldByName("AGE").SetAsString("0");
    EXPECT_EQ(Var("DEEPEST"), "10"); // runs at depths 0 to 10
    EXPECT_EQ(table.FieldByName("AGE").AsString(), "11");
    // Depth is -1 when no run is active, so all eleven runs have ended.
    EXPECT_EQ(form->ScriptHost->Scripts.Depth(), -1);
}

TEST_F(FormScriptWindow, ARunawayLoopIsStoppedAndTheFormStaysUsable)
{
    TfrmForm* form = Open(R"js($("#NAME").click(function () { action.setGlobalVar("CLICK", "yes"); });
$("#GO").click(function () {
    while (true) {}
});)js");
    // The limit is in milliseconds: 300 shows as 0.3 s, with %1 filled by the button caption Go.
    form->ScriptHost->Scripts.SetStopLimit(300);
    TModalWatcher boxes;
    form->findChild<QPushButton*>("_GO")->click();
    EXPECT_EQ(boxes.Texts, QStringList({ "Go stopped after 0.3 s" }));
    // After the stop, other handlers still run and the record is unchanged.
    QTest::mouseClick(form->findChild<QLineEdit*>("_NAME"), Qt::LeftButton);
    EXPECT_EQ(Var("CLICK"), "yes");
    EXPECT_EQ(Call(form, "getValue", "_NAME"), "Ann");
}

TEST_F(FormScriptWindow, ClosingTheFormOrTheProgramDuringAScriptStopsItFirst)
{
    TfrmForm* form = Open(R"js($("#GO").click(function () {
    action.setGlobalVar("RUNNING", "1");
    while (true) { action.getActivePage(); }
});)js");
    QPointer<TfrmForm> alive(form);
    // The close fires from the event loop 100 ms into the endless GO handler; click() returns only
    // after the handler has stopped.
    QTimer::singleShot(100, form, [form] { form->close(); });
    form->findChild<QPushButton*>("_GO")->click();
    EXPECT_EQ(Var("RUNNING"), "1");
    EXPECT_TRUE(WaitUntil([&] { return Gone(alive); }));

    form = Open(R"js($("#GO").click(function () { while (true) { action.getActivePage(); } });)js");
    alive = form;
    TModalWatcher boxes;
    // The same with the whole program: no stop message, AppClosing reports the closing program,
    // and the form is deleted.
    QTimer::singleShot(100, fWindow.get(), [this] { fWindow->close(); });
    form->findChild<QPushButton*>("_GO")->click();
    EXPECT_EQ(boxes.Texts, QStringList());
    EXPECT_TRUE(fWindow->AppClosing());
    EXPECT_TRUE(WaitUntil([&] { return Gone(alive); }));
}

// The handler of GO computes 1.5 s without calling the host; meanwhile a click on NAME runs its
// handler, typing reaches AGE, the NOTES window comes to the front and a timer goes on.
TEST_F(FormScriptWindow, WhileAHandlerOnlyComputesTheUserClicksTypesAndActivatesAnotherWindow)
{
    // NOTES is opened first, so there is another window to bring to the front.
    auto notes
        = qobject_cast<TfrmForm*>(fWindow->ShowObject(FormId("NOTES"), TDesignObjectType::Form, false));
    TfrmForm* form = Open(R"js($("#GO").click(function () {
    var end = Date.now() + 1500;
    while (Date.now() < end) {}
    action.setGlobalVar("GO", "done");
});
$("#NAME").click(function () {
    action.setGlobalVar("CLICK", action.getGlobalVar("GO") || "during GO");
});)js");
    ASSERT_TRUE(notes && form);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // Ticks every 10 ms; at least 20 ticks during the 1.5 s handler show that the event loop kept
    // running.
    ticker.start(10);
    bool running = false, active = false;
    // Fires 100 ms into the GO handler: Depth 0 shows the handler is still running, and the click,
    // the typing and the activation all happen inside it.
    QTimer::singleShot(100, form, [&] {
        running = form->ScriptHost->Scripts.Depth() == 0;
        QTest::mouseClick(form->findChild<QLineEdit*>("_NAME"), Qt::LeftButton);
        auto age = form->findChild<QLineEdit*>("_AGE");
        age->selectAll();
        QTest::keyClicks(age, "41");
        fWindow->MdiArea->setActiveSubWindow(notes);
        active = fWindow->MdiArea->activeSubWindow() == notes;
    });
    form->findChild<QPushButton*>("_GO")->click();
    EXPECT_GE(ticks, 20);
    EXPECT_TRUE(running);
    // GO is still unset when NAME is clicked, so its empty value is falsy and || gives "during
    // GO".
    EXPECT_EQ(Var("CLICK"), "during GO");
    EXPECT_EQ(form->findChild<QLineEdit*>("_AGE")->text(), "41");
    EXPECT_TRUE(active);
    EXPECT_EQ(Var("GO"), "done");
    // Typing into AGE put the record into edit; Cancel leaves the stored row as it was.
    form->Data().Table.Cancel();
}

// The close comes while the script loops without calling the host: no stop message, the window goes.
TEST_F(FormScriptWindow, ClosingTheFormOrTheProgramDuringAScriptThatOnlyComputesStopsIt)
{
    for (const bool program : { false, true }) {
        SCOPED_TRACE(program ? "program" : "form");
        TfrmForm* form = Open(R"js($("#GO").click(function () { while (true) {} });)js");
        // 3000 ms is far past the 100 ms close, so the stop limit is not what ends the loop, and
        // no stop message appears.
        form->ScriptHost->Scripts.SetStopLimit(3000);
        QPointer<TfrmForm> alive(form);
        TModalWatcher boxes;
        QTimer::singleShot(100, form, [&] { program ? fWindow->close() : form->close(); });
        form->findChild<QPushButton*>("_GO")->click();
        EXPECT_EQ(boxes.Texts, QStringList());
        EXPECT_TRUE(WaitUntil([&] { return Gone(alive); }));
        // AppClosing is true only in the round that closed the program.
        EXPECT_EQ(fWindow->AppClosing(), program);
    }
}

TEST_F(FormScriptWindow, RunsAreLoggedWhileTheDebugPanelShows)
{
    TfrmForm* form = Open(R"js($("#GO").click(function () { action.showDebug("hello"); action.exception("x"); });)js");
    // Lines are logged only while the debug panel is visible, as the second click below checks.
    fWindow->pcDebug->setVisible(true);
    fWindow->lbxLog->clear();
    TModalWatcher boxes;
    form->findChild<QPushButton*>("_GO")->click();
    QStringList lines;
    for (int i = 0; i < fWindow->lbxLog->count(); ++i)
        lines << fWindow->lbxLog->item(i)->text();
    // Seven lines for one run: the brackets, the form, the event, the showDebug text, the
    // exception and the duration.
    ASSERT_EQ(lines.size(), 7);
    // The duration varies, so its number is replaced before the comparison.
    lines[5].replace(QRegularExpression("\\d+ms$"), "Nms");
    EXPECT_EQ(lines,
        QStringList({ "<<", "  - CUSTOMERS", "  - ON CLICK OF _GO", "  - hello", "  - Exception: x",
            "  - Nms", ">>" }));
    // The log selects its last line.
    EXPECT_EQ(fWindow->lbxLog->currentRow(), 6);
    EXPECT_EQ(boxes.Texts, QStringList({ "x" }));

    fWindow->pcDebug->setVisible(false);
    form->findChild<QPushButton*>("_GO")->click();
    EXPECT_EQ(fWindow->lbxLog->count(), 7);
}

TEST_F(FormScriptWindow, PicturesAreLoadedFromWebAddressesOnlyAndAFailedDownloadKeepsTheColumn)
{
    TfrmForm* form = Open("");
    // A short timeout keeps the case of the server that never answers quick.
    form->ScriptHost->HttpTimeoutMs = 300;
    TLocalHttpServer server;
    const QString url = "http://" + server.Host() + "/logo.png";
    server.Body = TestPng(4, 3);
    // A reachable web picture is loaded into LOGO and saved by the post.
    Call(form, "loadImage", "LOGO", url);
    form->Data().Table.Post();
    EXPECT_EQ(fWindow->ADOConnectionData.Scalar("SELECT LOGO FROM CUSTOMERS").toByteArray(), TestPng(4, 3));

    fApp.Dir.WriteFile("other.png", TestPng(2, 2));
    // Each load from here on fails: not found, a body that is no picture, an empty body, a server
    // that never answers, and a file address; none of them writes the column.
    server.Status = 404;
    Call(form, "loadImage", "LOGO", url);
    server.Status = 200;
    server.Body = "no picture";
    Call(form, "loadImage", "LOGO", url);
    server.Body.clear();
    Call(form, "loadImage", "LOGO", url);
    server.Silent = true;
    Call(form, "loadImage", "LOGO", url);
    EXPECT_EQ(Call(form, "getHTTP", url), "");
    Call(form, "loadImage", "LOGO", "file://" + fApp.Dir.Path("other.png"));
    EXPECT_EQ(Call(form, "getHTTP", "file://" + fApp.Dir.Path("other.png")), "");
    // Browse shows that no failed load put the record into edit.
    EXPECT_EQ(form->Data().Table.State(), zdb::TDataSetState::Browse);
    EXPECT_EQ(fWindow->ADOConnectionData.Scalar("SELECT LOGO FROM CUSTOMERS").toByteArray(), TestPng(4, 3));
}

TEST(PickList, ConfirmsOnlyAChosenRowAndKeepsItsRows)
{
    QWidget main;
    TfrmPickList& list = PickListOf(main);
    // The same widget always gets the same list back.
    EXPECT_EQ(&PickListOf(main), &list);
    list.Add("Apple", "1");
    list.Add("Pear", "2");
    EXPECT_TRUE(list.lvPickList->isColumnHidden(1));
    QString seen;
    // Choose shows the list and waits, so these checks are queued to run while it waits.
    QTimer::singleShot(0, &list, [&] {
        EXPECT_FALSE(list.btnOk->isEnabled());
        // A double click near the bottom of the viewport, below the two rows, chooses nothing, and
        // the list must stay shown.
        QTest::mouseDClick(list.lvPickList->viewport(), Qt::LeftButton, {}, QPoint(5, list.lvPickList->viewport()->height() - 5));
        seen = list.isVisible() ? "still shown" : "closed";
        QTreeWidgetItem* pear = list.lvPickList->topLevelItem(1);
        const QPoint at = list.lvPickList->visualItemRect(pear).center();
        QTest::mouseClick(list.lvPickList->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(list.btnOk->isEnabled());
        // Double-clicking Pear closes the list, and Choose returns its value 2.
        QTest::mouseDClick(list.lvPickList->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(list.Choose("Fruit"), "2");
    EXPECT_EQ(seen, "still shown");
    EXPECT_EQ(list.windowTitle(), "Fruit");
    // Cancel makes Choose return an empty string, and the rows stay for the next use.
    QTimer::singleShot(0, &list, [&] { list.btnCancel->click(); });
    EXPECT_EQ(list.Choose("Again"), "");
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
