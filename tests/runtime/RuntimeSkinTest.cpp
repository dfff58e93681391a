/*
 * Runs the real main window on a test folder to check skins. The built skin is applied at start
 * and copied beside the other skins. The chooser lists the skins folder, applies the picked skin
 * to every window and stores its name under the program's settings key. A stored name is taken at
 * the next start, and a design can hide the command. Each run is Start then Stop. The fixture
 * clears the settings key before and after each test and resets the application's style sheet when
 * done, so tests do not see each other's choices.
 */
#include "ApplicationFixture.h"
#include "ErrorDisplay.h"
#include "ProgramSkin.h"
#include "Registry.h"
#include "SkinManager.h"
#include "TestSupport.h"
#include "UMain.h"
#include "USelectSkin.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Texts compared directly with qApp->styleSheet() and with the files the program writes.
const char kBuilt[] = "QLabel { color: #101010; }";
const char kSand[] = "QLabel { color: #c2b280; }";

// The built program on an application database of the test folder: the built skin in "tmp",
// the skins the build copied in "skins".
class RuntimeSkin : public ::testing::Test {
protected:
    RuntimeSkin()
    {
        fDir.WriteFile("skins/Sand.asz", kSand);
        fDir.WriteFile("skins/Graphite.asz", "QLabel { color: #404040; }");
        fDir.WriteFile("skins/Azure.asz", "QLabel { color: #007fff; }"); // stands in for unknown names
        TRegistry().DeleteKey(SettingsKey());
    }
    ~RuntimeSkin() override
    {
        TRegistry().DeleteKey(SettingsKey());
        qApp->setStyleSheet(QString());
    }

    // One run of the program, as far as the user being in.
    TfrmMain& Start(bool selectable = true)
    {
        // app.res is written only on the first Start of a test, so a second Start reuses it and
        // the selectable flag counts only then.
        if (!QFileInfo::exists(fDir.Path("app.res")))
            WriteApplicationDatabase(fDir.Path("app.res"), { { "CLIENTS", { { "NAME", 1 } } } }, "1",
                { { "SkinSelectable", selectable ? "1" : "0" } });
        // Rewritten on each Start, because Stop removes this file.
        fDir.WriteFile("tmp/default.asz", kBuilt); // from the program's resource
        fSkins = std::make_unique<TSkinManager>();
        StartProgramSkin(*fSkins, fDir.Path("tmp/default.asz"), false);
        fWindow = std::make_unique<TfrmMain>(
            nullptr, QStringList { fDir.Path("app.res") }, *fSkins, fDir.Path("tmp/default.asz"), fErrors);
        fWindow->SkinsFolder = fDir.Path("skins/");
        fWindow->show();
        EXPECT_TRUE(WaitUntil([&] { return fWindow->LoggedIn(); }));
        return *fWindow;
    }
    // The user closes the program: its settings are written.
    void Stop()
    {
        // Closing before destroying lets the window write its settings. The skin manager goes last
        // because the window was built with a reference to it.
        fWindow->close();
        fWindow.reset();
        fSkins.reset();
    }

    // The program's settings, kept under its name.
    static QString SettingsKey()
    {
        // The program's file name without its extension; for a test binary named runtime_tests
        // this gives "Software\runtime_tests".
        return "Software\\" + QFileInfo(QApplication::applicationFilePath()).completeBaseName();
    }

    // Runs the skin command while `act` works on the chooser.
    void ChangeSkin(const std::function<void(TfrmSelectSkin&)>& act)
    {
        // The reference cast throws std::bad_cast if a dialog other than the chooser comes up.
        // AnswerDialog is cleared afterwards because act may refer to the caller's locals.
        fBoxes.AnswerDialog = [&](QDialog* dialog) { act(dynamic_cast<TfrmSelectSkin&>(*dialog)); };
        fWindow->actChangeSkin->trigger();
        fBoxes.AnswerDialog = nullptr;
    }

    static void Pick(TfrmSelectSkin& dialog, const QString& name)
    {
        // value(0) gives null when no item matches the name exactly, instead of indexing an empty
        // list.
        dialog.lbxSkins->setCurrentItem(dialog.lbxSkins->findItems(name, Qt::MatchExactly).value(0));
    }

    TTestDir fDir;
    TErrorDisplay fErrors;
    TModalWatcher fBoxes;
    std::unique_ptr<TSkinManager> fSkins;
    std::unique_ptr<TfrmMain> fWindow;
};

QColor TextColour(QWidget& widget)
{
    // Polishing applies the application's style sheet to the widget, so the palette read next
    // reflects the current skin.
    widget.ensurePolished();
    return widget.palette().color(QPalette::WindowText);
}

} // namespace

TEST_F(RuntimeSkin, TheChooserListsTheSkinsBesideTheProgramAndOkSkinsEveryWindowNowAndAtTheNextStart)
{
    TfrmMain& main = Start();
    // A label in a child window shows that the picked skin reaches windows other than the main
    // one.
    auto label = new QLabel("in a child window");
    main.MdiArea->addSubWindow(label)->show();
    EXPECT_TRUE(main.actChangeSkin->isVisible());
    EXPECT_TRUE(main.actChangeSkin->isEnabled());
    EXPECT_TRUE(main.tsTools->findChild<QToolButton*>("btnChangeSkin")->isVisibleTo(main.tsTools));
    EXPECT_EQ(qApp->styleSheet(), kBuilt);
    // At start, the built skin is copied into the skins folder as default.asz, and it is listed as
    // "default".
    QFile copied(fDir.Path("skins/default.asz"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), kBuilt);

    QStringList listed;
    QString current;
    ChangeSkin([&](TfrmSelectSkin& dialog) {
        for (int i = 0; i < dialog.lbxSkins->count(); ++i)
            listed << dialog.lbxSkins->item(i)->text();
        current = dialog.lbxSkins->currentItem() ? dialog.lbxSkins->currentItem()->text() : QString();
        Pick(dialog, "Sand");
        dialog.btnOk->click();
    });
    // The skins are listed by file name without extension, in case-insensitive order.
    EXPECT_EQ(listed, QStringList({ "Azure", "default", "Graphite", "Sand" }));
    EXPECT_EQ(current, "default");
    EXPECT_EQ(fSkins->SkinName(), "Sand");
    EXPECT_EQ(qApp->styleSheet(), kSand);
    EXPECT_EQ(TextColour(*label), QColor("#c2b280"));
    EXPECT_TRUE(fBoxes.Texts.isEmpty()) << fBoxes.Texts.join('\n').toStdString();
    Stop();
    EXPECT_EQ(TRegistryIniFile(SettingsKey()).ReadString("Settings", "SkinName", QString()), "Sand");
    // Stop removes the built skin's file from tmp.
    EXPECT_FALSE(QFileInfo::exists(fDir.Path("tmp/default.asz")));

    Start();
    EXPECT_EQ(fSkins->SkinName(), "Sand");
    EXPECT_EQ(qApp->styleSheet(), kSand);
}

TEST_F(RuntimeSkin, CancelOrClosingTheChooserChangesNothing)
{
    Start();
    // Cancel and closing the window are the two ways out; each leaves the skin and style sheet as
    // built.
    for (const auto& leave : std::initializer_list<std::function<void(TfrmSelectSkin&)>> {
             [](TfrmSelectSkin& dialog) { dialog.btnCancel->click(); },
             [](TfrmSelectSkin& dialog) { dialog.close(); } }) {
        ChangeSkin([&](TfrmSelectSkin& dialog) {
            Pick(dialog, "Graphite");
            leave(dialog);
        });
        EXPECT_EQ(fSkins->SkinName(), "default");
        EXPECT_EQ(qApp->styleSheet(), kBuilt);
    }
    EXPECT_EQ(fBoxes.Dialogs, QStringList({ "frmSelectSkin", "frmSelectSkin" }));
    Stop();
    EXPECT_EQ(TRegistryIniFile(SettingsKey()).ReadString("Settings", "SkinName", QString()), "default");
}

TEST_F(RuntimeSkin, AStoredSkinIsTakenOnlyWhileItIsThereElseTheBuiltOneWithoutAMessage)
{
    const struct {
        const char* stored;
        const char* taken;
    } cases[]
        = { { "Gone", "default" }, { "sand", "Sand" }, { "../skins/Sand", "default" }, { "", "default" } };
    for (const auto& c : cases) {
        TRegistryIniFile(SettingsKey()).WriteString("Settings", "SkinName", c.stored);
        Start();
        EXPECT_EQ(fSkins->SkinName(), c.taken) << c.stored;
        EXPECT_EQ(qApp->styleSheet(), fSkins->StyleSheet(c.taken)) << c.stored;
        Stop();
    }
    EXPECT_TRUE(fBoxes.Texts.isEmpty()) << fBoxes.Texts.join('\n').toStdString();
}

TEST_F(RuntimeSkin, ADesignThatDoesNotLetTheUserChooseHidesTheCommandAndKeepsTheBuiltSkin)
{
    TRegistryIniFile(SettingsKey()).WriteString("Settings", "SkinName", "Sand");
    TfrmMain& main = Start(false);
    EXPECT_FALSE(main.actChangeSkin->isVisible());
    // its button on the tools page goes with it
    EXPECT_FALSE(main.tsTools->findChild<QToolButton*>("btnChangeSkin")->isVisibleTo(main.tsTools));
    EXPECT_EQ(fSkins->SkinName(), "default");
    EXPECT_EQ(qApp->styleSheet(), kBuilt);
    // When choosing is not allowed, the built skin is not copied into the skins folder either.
    EXPECT_FALSE(QFileInfo::exists(fDir.Path("skins/default.asz")));
}
