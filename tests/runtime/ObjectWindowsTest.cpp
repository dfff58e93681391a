/*
 * Builds a design database with security on, starts the main window over it and checks what each
 * login sees: ribbon pages, tool buttons, object buttons and the MDI windows they open. The
 * fixture constructor writes the language file, the design and the data databases, so every test
 * starts from the same two users. Start creates the login answerer before the main window, so its
 * timer is already polling when the login dialog turns modal. The factories it installs make each
 * form and view window a TTestWindow, which counts itself, so tests can see whether a window was
 * reused or made anew.
 */
#include "ApplicationFixture.h"
#include "Connection.h"
#include "ErrorDisplay.h"
#include "ObjectWindow.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "UDBUpdate.h"
#include "ULang.h"
#include "UMDIChild.h"
#include "UMain.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"
#include "SkinManager.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Answers the login dialog with the next of its credentials, and message boxes with OK.
class TLoginAnswers : public QObject {
public:
    // Polls every 10 ms, so the answers come from inside the modal dialog's own event loop.
    explicit TLoginAnswers(QList<std::pair<QString, QString>> credentials) : fCredentials(std::move(credentials))
    {
        connect(&fTimer, &QTimer::timeout, this, &TLoginAnswers::Check);
        fTimer.start(10);
    }
    // Texts of the message boxes accepted, in the order they appeared.
    QStringList Boxes;

private:
    // Handles at most one modal widget per tick: a message box is recorded and accepted, the login
    // dialog gets the next credentials and OK, and any other dialog is rejected. Once the
    // credentials run out, the login dialog is rejected instead.
    void Check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto box = qobject_cast<QMessageBox*>(modal)) {
            Boxes << box->text();
            box->accept();
        } else if (modal && modal->objectName() == "frmLogin") {
            auto dialog = static_cast<QDialog*>(modal);
            if (fCredentials.isEmpty()) {
                dialog->reject();
                return;
            }
            // Taken, not read, so each pair is tried once; a failed login shows a box, and the
            // next tick answers the login dialog again with the following pair.
            const auto [user, password] = fCredentials.takeFirst();
            modal->findChild<QLineEdit*>("edtUser")->setText(user);
            modal->findChild<QLineEdit*>("edtPwd")->setText(password);
            modal->findChild<QPushButton*>("btnOk")->click();
        } else if (auto dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    }
    QList<std::pair<QString, QString>> fCredentials;
    QTimer fTimer;
};

// A window of the test's object kinds: it counts itself and keeps the record it was moved to.
class TTestWindow : public TfrmMDIChild, public TRecordWindow {
public:
    // Made is static and outlives each test, so tests that count windows reset it first.
    explicit TTestWindow(int id) : Id(id) { ++Made; }
    // Keeps the id so a test can check where the window was asked to go.
    void GoToRecord(qint64 id) override { Record = id; }
    void ShowChangedData() override {}
    bool SaveOrDropEdit() override { return true; }
    int Id;
    qint64 Record = -1;
    static inline int Made = 0;
};

// An application with security on: forms CLIENTS (category "Sales") and USERS ("Admin"),
// a view of CLIENTS ("Sales") and a hidden form NOTES; the profile Desk is granted CLIENTS and NOTES.
class ObjectWindows : public ::testing::Test {
protected:
    ObjectWindows()
    {
        // msgReady is the status text a test expects back; object0 and object1 give the "Form" and
        // "View" title prefixes; the frmLogin messages are the box texts "who" and "bad".
        fDir.WriteFile("test.lng",
            "[frmMain]\nmsgReady=ready\nobject0=Form\nobject1=View\n"
            "[frmLogin]\nmsgBadLogin=bad\nmsgUserRequired=who\n");
        Language.SetFileName(fDir.Path("test.lng"));
        WriteApplicationDatabase(fDir.Path("app.res"),
            { { "CLIENTS", { { "NAME", 1 } } }, { "USERS", { { "LOGIN", 1 }, { "PWD", 4 }, { "PROFILE", 5 } } },
                { "NOTES", { { "TEXT", 15 } } } });
        zdb::TConnection design;
        design.SetDataSource(fDir.Path("app.res"));
        design.Open();
        auto id = [&](const QString& sql) { return design.Scalar(sql).toString(); };
        design.Execute("UPDATE T_FORM SET CATEGORY='Sales' WHERE TABLE_NAME='CLIENTS'");
        design.Execute("UPDATE T_FORM SET CATEGORY='Admin' WHERE TABLE_NAME='USERS'");
        // FVISIBLE=0 keeps NOTES off the ribbon, though it can still be opened by id.
        design.Execute("UPDATE T_FORM SET CATEGORY='Sales', FVISIBLE=0 WHERE TABLE_NAME='NOTES'");
        design.Execute("INSERT INTO T_VIEW (PK_VIEW, CAPTION, CATEGORY, NORDER, FVISIBLE) VALUES (1, 'All the clients (landscape)', 'Sales', 9, -1)");
        design.Execute("INSERT INTO T_SECURITY_PROFIL (PK_PROFIL, PROFIL) VALUES (1, 'Desk')");
        fClients = id("SELECT PK_FORM FROM T_FORM WHERE TABLE_NAME='CLIENTS'").toInt();
        fNotes = id("SELECT PK_FORM FROM T_FORM WHERE TABLE_NAME='NOTES'").toInt();
        // Grants profile 1, Desk, just CLIENTS and NOTES; USERS stays ungranted, so a Desk user
        // gets no Admin page.
        for (int form : { fClients, fNotes })
            design.Execute("INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM) VALUES (1, :F)", { { "F", form } });
        TdmApplication application(design);
        auto field = [&](const char* name) {
            return id(QStringLiteral("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS WHERE FIELD_NAME='%1'").arg(name));
        };
        // The administrator's password is stored hashed from "top"; logging in with "TOP" is
        // expected to fail, so the check is case-sensitive.
        const std::pair<const char*, QString> params[] = { { ParamKey::ACTIVE, "1" },
            { ParamKey::USER_ADMIN, "Admin" }, { ParamKey::PWD_ADMIN, HashPassword("top") },
            { ParamKey::USER_FORM, id("SELECT PK_FORM FROM T_FORM WHERE TABLE_NAME='USERS'") },
            { ParamKey::USER_FIELD, field("LOGIN") }, { ParamKey::PWD_FIELD, field("PWD") },
            { ParamKey::PROFIL_FIELD, field("PROFILE") } };
        for (const auto& [key, value] : params)
            application.SetParam(TParamGroup::Security, key, value);
        zdb::TConnection data;
        data.SetDataSource(fDir.Path("app.db"));
        // The data database is built from the design before the USERS row can be inserted into it.
        TdmDBUpdate(design, data).UpdateDatabase();
        // ann's password is stored as written; the tests log in with "pw" after "PW" fails.
        data.Execute("INSERT INTO USERS (LOGIN, PWD, PROFILE) VALUES ('ann', 'pw', 'Desk')");
    }
    // Clears the language file so later tests do not read this fixture's texts.
    ~ObjectWindows() override { Language.SetFileName(QString()); }

    TfrmMain& Start(QList<std::pair<QString, QString>> credentials)
    {
        fAnswers = std::make_unique<TLoginAnswers>(std::move(credentials));
        fWindow = std::make_unique<TfrmMain>(nullptr, QStringList { fDir.Path("app.res") }, fSkins,
            fDir.Path("default.asz"), fErrors);
        // Both kinds get the factory, so every window a test opens is a TTestWindow carrying the
        // object's id.
        for (auto kind : { TDesignObjectType::Form, TDesignObjectType::View })
            fWindow->SetObjectWindowFactory(kind, [](int id) { return new TTestWindow(id); });
        fWindow->show();
        return *fWindow;
    }

    // Hidden tabs are skipped, so the list is what the user sees, in tab order.
    QStringList PageTitles() const
    {
        QStringList titles;
        for (int i = 0; i < fWindow->pcMenubar->count(); ++i)
            if (fWindow->pcMenubar->isTabVisible(i))
                titles << fWindow->pcMenubar->tabText(i);
        return titles;
    }

    TTestDir fDir;
    TSkinManager fSkins;
    TErrorDisplay fErrors;
    std::unique_ptr<TLoginAnswers> fAnswers;
    std::unique_ptr<TfrmMain> fWindow;
    int fClients = 0, fNotes = 0;
};

// Closed windows go once the event loop deletes them.
bool WaitUntilDeleted(const std::function<bool()>& condition)
{
    // Closed subwindows are deleted later, so posted deferred deletes are flushed on each check;
    // without this a count of tabs would not drop.
    return WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return condition();
    });
}

} // namespace

TEST_F(ObjectWindows, TheAdministratorSeesEveryObjectAndTheTools)
{
    // The empty pair raises "who", "TOP" raises "bad", and "top" logs in, which gives the two
    // boxes expected below.
    TfrmMain& main = Start({ { "", "" }, { "Admin", "TOP" }, { "Admin", "top" } });
    ASSERT_TRUE(WaitUntil([&] { return main.LoggedIn(); }));
    EXPECT_EQ(fAnswers->Boxes, QStringList({ "who", "bad" }));
    EXPECT_TRUE(main.LoginState.AllRights);
    // Admin comes from USERS and Sales from CLIENTS and the view; the administrator also gets
    // Tools.
    EXPECT_EQ(PageTitles(), QStringList({ "File", "Home", "Admin", "Sales", "Tools" }));
    for (const char* name : { "btnDBBackup", "btnDBExport", "btnShowHomePage" })
        EXPECT_TRUE(main.tsTools->findChild<QToolButton*>(name)->isVisibleTo(main.tsTools)) << name;
    QStringList buttons;
    // Each button must show its caption whole: the tooltip equals the text with line breaks as
    // spaces, each line fits the button, and the height holds all lines yet fits the page.
    for (QToolButton* b : main.ObjectButtons()) {
        buttons << b->toolTip();
        // the whole caption, on lines that the button shows whole
        EXPECT_EQ(QString(b->text()).replace('\n', ' '), b->toolTip());
        for (const QString& line : b->text().split('\n'))
            EXPECT_LE(b->fontMetrics().horizontalAdvance(line), b->width() - 8) << line.toStdString();
        EXPECT_GE(b->sizeHint().height(), b->text().count('\n') * b->fontMetrics().height() + 32);
        EXPECT_LE(b->sizeHint().height(), main.pcMenubar->currentWidget()->height());
    }
    // NOTES is hidden, so three buttons remain.
    EXPECT_EQ(buttons, QStringList({ "USERS form", "CLIENTS form", "All the clients (landscape)" }));
    // The view's long caption is wrapped onto two lines.
    EXPECT_EQ(main.ObjectButtons().last()->text().count('\n'), 1);
    // the window of a wrapped button has the caption on one line
    main.ObjectButtons().last()->click();
    ASSERT_NE(main.MdiArea->activeSubWindow(), nullptr);
    EXPECT_TRUE(main.MdiArea->activeSubWindow()->windowTitle().endsWith(": All the clients (landscape)"))
        << main.MdiArea->activeSubWindow()->windowTitle().toStdString();
    // The tab takes the caption on one line even though its button wraps it.
    EXPECT_EQ(main.MDITab->tabText(0).count('\n'), 0);
}

// The tools page keeps its options for a user; the commands on every table are not there.
TEST_F(ObjectWindows, AUserSeesTheGrantedObjectsAndTheToolsOptions)
{
    // "PW" fails because the stored password is "pw".
    TfrmMain& main = Start({ { "ann", "PW" }, { "ann", "pw" } });
    ASSERT_TRUE(WaitUntil([&] { return main.LoggedIn(); }));
    EXPECT_EQ(main.LoginState.LoggedProfile, "Desk");
    // Only Sales shows: Desk has no grant in the Admin category.
    EXPECT_EQ(PageTitles(), QStringList({ "File", "Home", "Sales", "Tools" }));
    main.pcMenubar->setCurrentWidget(main.tsTools);
    for (const char* name : { "btnDBBackup", "btnDBRestore", "btnDBClean", "btnDBExport", "btnDBImport" })
        EXPECT_FALSE(main.tsTools->findChild<QToolButton*>(name)->isVisibleTo(main.tsTools)) << name;
    for (const char* name : { "btnAbout", "btnShowHomePage", "btnShowStatusbar" }) {
        const QToolButton* button = main.tsTools->findChild<QToolButton*>(name);
        EXPECT_TRUE(button->isVisibleTo(main.tsTools) && button->isEnabled()) << name;
    }
    main.tsTools->findChild<QToolButton*>("btnShowStatusbar")->click();
    EXPECT_FALSE(main.StatusBar->isVisibleTo(&main));

    // The single button is CLIENTS; its click opens one window.
    ASSERT_EQ(main.ObjectButtons().size(), 1);
    main.ObjectButtons().first()->click();
    EXPECT_EQ(main.MdiArea->subWindowList().size(), 1);
    // what a script or a view opens, the designer's script decides: a grant is not asked, and
    // the window has the object's caption without a ribbon button
    QMdiSubWindow* notes = main.ShowObject(fNotes, TDesignObjectType::Form, false);
    QMdiSubWindow* view = main.ShowObject(1, TDesignObjectType::View, false);
    ASSERT_TRUE(notes && view);
    EXPECT_EQ(notes->windowTitle(), "Form: NOTES form");
    EXPECT_EQ(view->windowTitle(), "View: All the clients (landscape)");
    // Index 1 because NOTES is the second window opened.
    EXPECT_EQ(main.MDITab->tabText(1), "Form: NOTES form");
    EXPECT_EQ(main.MdiArea->subWindowList().size(), 3);
}

TEST_F(ObjectWindows, OneWindowPerObjectKindAndId)
{
    TfrmMain& main = Start({ { "Admin", "top" } });
    ASSERT_TRUE(WaitUntil([&] { return main.LoggedIn(); }));
    TTestWindow::Made = 0;
    // Four distinct windows follow: CLIENTS, the view, NOTES, and an id no form has, given the
    // caption of NOTES.
    QMdiSubWindow* form = main.ShowObject(fClients, TDesignObjectType::Form, false);
    QMdiSubWindow* view = main.ShowObject(1, TDesignObjectType::View, false);
    // two objects of the same caption still have their own windows
    QMdiSubWindow* notes = main.ShowObject(fNotes, TDesignObjectType::Form, false);
    QMdiSubWindow* users = main.OpenObject(fNotes + 100, TDesignObjectType::Form, false, "NOTES form");
    EXPECT_EQ(notes->windowTitle(), "Form: NOTES form");
    EXPECT_EQ(users->windowTitle(), "Form: NOTES form");
    EXPECT_EQ(TTestWindow::Made, 4);
    EXPECT_EQ(main.MDITab->count(), 4);
    // Asking again for an open object returns and activates its window; Made stays at 4.
    EXPECT_EQ(main.ShowObject(fClients, TDesignObjectType::Form, false), form);
    EXPECT_EQ(main.MdiArea->activeSubWindow(), form);
    EXPECT_NE(view, form);
    EXPECT_EQ(TTestWindow::Made, 4);

    main.actTileH->trigger(); // one above the other, as wide as the area
    const QSize area = main.MdiArea->viewport()->size();
    QList<int> tops;
    for (QMdiSubWindow* w : main.MdiArea->subWindowList()) {
        EXPECT_EQ(w->width(), area.width());
        tops << w->y();
    }
    // Four windows stacked by quarters; with a viewport 400 high the tops are 0, 100, 200 and 300.
    EXPECT_EQ(tops, QList<int>({ 0, area.height() / 4, area.height() / 2, 3 * area.height() / 4 }));
    main.actTileV->trigger();
    EXPECT_EQ(main.MdiArea->subWindowList().last()->x(), 3 * area.width() / 4);

    // With true a fifth window is made, and the tab count returns to four once deletions run, so
    // the earlier view window closes in its place.
    QMdiSubWindow* again = main.ShowObject(1, TDesignObjectType::View, true);
    EXPECT_EQ(TTestWindow::Made, 5);
    EXPECT_TRUE(WaitUntilDeleted([&] { return main.MDITab->count() == 4; }));
    // A kind other than Form or View opens nothing.
    EXPECT_EQ(main.OpenObject(1, static_cast<TDesignObjectType>(7), false, "x"), nullptr);
    EXPECT_TRUE(main.actCloseAll->isEnabled());
    main.actCloseAll->trigger();
    EXPECT_TRUE(WaitUntilDeleted([&] { return main.MDITab->count() == 0; }));
    // With no window left, closing all is disabled.
    EXPECT_FALSE(main.actCloseAll->isEnabled());
    Q_UNUSED(again);
}

// The application's picture on every window, else the kind's; never the toolkit's.
TEST_F(ObjectWindows, WindowsShowTheApplicationsPicture)
{
    TfrmMain& main = Start({ { "Admin", "top" } });
    ASSERT_TRUE(WaitUntil([&] { return main.LoggedIn(); }));
    // The toolkit's title-bar icon is what the windows must never show.
    const QIcon toolkit = main.style()->standardIcon(QStyle::SP_TitleBarMenuButton);
    QMdiSubWindow* form = main.ShowObject(fClients, TDesignObjectType::Form, false);
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_NE(form->windowIcon().pixmap(16).toImage(), toolkit.pixmap(16).toImage());
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    // Once the application has a picture, new windows take it; it is cleared after so other tests
    // see no icon.
    QApplication::setWindowIcon(QIcon(picture));
    QMdiSubWindow* view = main.ShowObject(1, TDesignObjectType::View, false);
    EXPECT_EQ(view->windowIcon().pixmap(16).toImage(), picture.toImage());
    QApplication::setWindowIcon(QIcon());
}

TEST_F(ObjectWindows, OpenFormAtATableAndARecord)
{
    TfrmMain& main = Start({ { "Admin", "top" } });
    ASSERT_TRUE(WaitUntil([&] { return main.LoggedIn(); }));
    // An unknown or empty table name gives no window; the table name matches regardless of case.
    EXPECT_EQ(main.OpenFormAt("NOSUCH", 1), nullptr);
    EXPECT_EQ(main.OpenFormAt("", 1), nullptr);
    auto window = dynamic_cast<TTestWindow*>(main.OpenFormAt("clients", 42));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Id, fClients);
    EXPECT_EQ(window->Record, 42); // an id no record has: the form stays on its first one
    EXPECT_EQ(window->windowTitle(), "Form: CLIENTS form");
}

// The record panel shows nothing once the last window has gone, also when the window wrote its
// position while it was closing (its data set going back to browse).
TEST_F(ObjectWindows, TheRecordPanelEmptiesWithTheLastWindow)
{
    TfrmMain& main = Start({ { "Admin", "top" } });
    ASSERT_TRUE(WaitUntil([&] { return main.LoggedIn(); }));
    QMdiSubWindow* form = main.ShowObject(fClients, TDesignObjectType::Form, false);
    form->close();
    // Written after close but before the deferred delete runs, as a closing window does, so the
    // panel must still be cleared when the last window goes.
    main.StatusPanels[1]->setText("1/8"); // what a closing window writes last
    main.SetStatusText("a command's hint");
    EXPECT_TRUE(WaitUntilDeleted([&] { return main.MDITab->count() == 0; }));
    EXPECT_EQ(main.StatusPanels[1]->text(), "");
    // The status text returns to msgReady from the language file.
    EXPECT_EQ(main.StatusText(), "ready");
}

TEST_F(ObjectWindows, MaximisingTwiceGivesBackTheBounds)
{
    TfrmMain& main = Start({ { "Admin", "top" } });
    ASSERT_TRUE(WaitUntil([&] { return main.LoggedIn(); }));
    auto window = qobject_cast<TfrmMDIChild*>(main.ShowObject(1, TDesignObjectType::View, false));
    ASSERT_NE(window, nullptr);
    // A view opens maximised by the window's own flag, while Qt's state stays normal; each
    // showMaximized toggles that flag.
    EXPECT_TRUE(window->Maximized());
    window->showMaximized();
    ASSERT_TRUE(WaitUntil([&] { return !window->Maximized(); }));
    const QRect normal = window->geometry();
    EXPECT_FALSE(window->isMaximized());
    window->showMaximized();
    ASSERT_TRUE(WaitUntil([&] { return window->Maximized(); }));
    EXPECT_FALSE(window->isMaximized());
    window->showMaximized();
    ASSERT_TRUE(WaitUntil([&] { return !window->Maximized(); }));
    // The second toggle back restores the geometry saved before maximising.
    EXPECT_EQ(window->geometry(), normal);
}
