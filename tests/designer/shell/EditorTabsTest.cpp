/*
 * Tests TEditorTabs and TToolPanels on a bare main window built in SetUp: a ribbon with Home and
 * two tool tabs, a parking widget, a page tab widget, an editor button and a Save action bound to
 * Ctrl+S. TTestEditor counts CloseQuery and Save calls, lends a label as its tool panel, shows it
 * through TToolPanels on Activate, and asks for the delayed tool hide when destroyed. Open goes
 * through OpenEditor with a factory that counts creations, so tests can tell a reused page from a
 * new one. The language file is written in Cp1252 with just the object-kind names.
 */
#include "Cp1252.h"
#include "EditorTabs.h"
#include "TestSupport.h"
#include "ToolPanels.h"
#include "ULang.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// An editor that counts what the main window asks of it; as every editor, it lets the tools
// go when it goes.
class TTestEditor : public TEditor {
public:
    TTestEditor(TToolPanels& tools, const QString& name) : fTools(tools), fPanel(new QLabel(name))
    {
        // The adopted panel goes with the editor, as the last test checks through a QPointer.
        AdoptToolPanel(fPanel);
        fPanel->setObjectName(name + "Tools");
    }
    // Each destroyed editor asks for a delayed hide; a following activation cancels it, as the
    // Ctrl+S test checks.
    ~TTestEditor() override { fTools.HideAdditionalToolsDelayed(); }
    bool CloseQuery() override
    {
        ++Asked;
        return AllowClose;
    }
    void Activate() override
    {
        // A save started from the tools panel counts the same as Save.
        fTools.ShowAdditionalTools(fPanel, nullptr, [this] { ++Saves; }, QString(), "Tools", windowTitle());
    }
    void Save() override { ++Saves; }

    QLabel* Panel() const { return fPanel; }
    bool AllowClose = true;
    int Asked = 0;
    int Saves = 0;

private:
    TToolPanels& fTools;
    QLabel* fPanel;
};

// The parts of the main window that editor pages use.
class EditorPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kind names prefix the page captions: kind 0 gives "Form" and kind 1 gives "View".
        UseLanguage("English.lng", "objForm=Form\nobjView=View\n");
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        ribbon = new QTabWidget;
        home = new QWidget;
        tools1 = new QWidget;
        tools2 = new QWidget;
        ribbon->addTab(home, "Home");
        ribbon->addTab(tools1, "tools 1");
        ribbon->addTab(tools2, "tools 2");
        // park is a child of the central widget but outside the layout; panels of editors behind
        // the front one are kept there.
        park = new QWidget(central);
        pages = new QTabWidget;
        editorItem = new QToolButton;
        editorItem->setCheckable(true);
        layout->addWidget(ribbon);
        layout->addWidget(editorItem);
        layout->addWidget(pages);
        window.setCentralWidget(central);
        actSave = new QAction("Save", &window);
        actSave->setShortcut(QKeySequence("Ctrl+S"));
        window.addAction(actSave);
        tools = std::make_unique<TToolPanels>(
            TToolPanels::TParts{ribbon, tools1, tools2, home, park, actSave, nullptr, editorItem});
        tabs = std::make_unique<TEditorTabs>(*pages, *tools);
        window.resize(600, 400);
        window.show();
        // Ctrl+S is only delivered to an active window, so SetUp waits until the window is active.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Editors are closed before the fixture's members go, since each editor's destructor calls
    // into tools.
    void TearDown() override { tabs->CloseEditors(); }

    void UseLanguage(const QString& name, const QString& mainSection)
    {
        dir.WriteFile(name, StringToCp1252("[frmMain]\n" + mainSection));
        Language.SetFileName(dir.Path(name));
    }

    TTestEditor* Open(int kind, int id, const QString& caption)
    {
        // The factory runs only when no page exists for the kind and id, so created counts new
        // editors only.
        return static_cast<TTestEditor*>(tabs->OpenEditor(kind, id, caption, [&] {
            ++created;
            return std::make_unique<TTestEditor>(*tools, caption);
        }));
    }

    TTestDir dir;
    QMainWindow window;
    QTabWidget* ribbon;
    QWidget* home;
    QWidget* tools1;
    QWidget* tools2;
    QWidget* park;
    QTabWidget* pages;
    QToolButton* editorItem;
    QAction* actSave;
    std::unique_ptr<TToolPanels> tools;
    std::unique_ptr<TEditorTabs> tabs;
    int created = 0;
};

} // namespace

TEST_F(EditorPages, OneObjectOnePageAlsoAfterALanguageChange)
{
    TTestEditor* first = Open(0, 5, "Clients");
    EXPECT_EQ(pages->tabText(0), "Form Clients");
    Open(1, 5, "Clients"); // a view of the same caption and id is another object
    EXPECT_EQ(pages->count(), 2);

    UseLanguage("Français.lng", "objForm=Formulaire\nobjView=Vue\n");
    // Translate renames the open pages to the new kind names.
    tabs->Translate();
    EXPECT_EQ(pages->tabText(0), "Formulaire Clients");
    // Pages are matched by kind and id, so the same page is found after the captions changed.
    EXPECT_EQ(Open(0, 5, "Clients"), first);
    EXPECT_EQ(pages->count(), 2);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(pages->currentWidget(), first);
    EXPECT_EQ(tabs->ActiveEditor(), first);
}

TEST_F(EditorPages, CtrlSSavesTheActiveEditorAndToolsFollowIt)
{
    TTestEditor* a = Open(0, 1, "A");
    TTestEditor* b = Open(0, 2, "B");
    // The front editor's panel sits in the first tools tab, and the panel of the editor behind it
    // is parked.
    EXPECT_EQ(b->Panel()->parentWidget(), tools1);
    EXPECT_EQ(a->Panel()->parentWidget(), park);
    EXPECT_EQ(ribbon->currentWidget(), tools1);
    EXPECT_EQ(editorItem->text(), "Form B");

    // Ctrl+S reaches only the editor in front.
    QTest::keyClick(b, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(b->Saves, 1);
    pages->setCurrentWidget(a);
    QTest::keyClick(a, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(a->Saves, 1);
    EXPECT_EQ(b->Saves, 1);
    EXPECT_EQ(a->Panel()->parentWidget(), tools1);
    EXPECT_FALSE(tools->HidePending()); // the activation cancelled the hide of the tab change
    EXPECT_TRUE(ribbon->isTabVisible(ribbon->indexOf(tools1)));
    EXPECT_TRUE(actSave->isEnabled());
}

TEST_F(EditorPages, SaveIsDisabledAfterTheDelayedHideWhenNoEditorIsLeft)
{
    Open(0, 1, "A");
    // Emitting the signal stands for a click on the page's close button.
    emit pages->tabCloseRequested(0);
    EXPECT_EQ(pages->count(), 0);
    EXPECT_FALSE(actSave->isEnabled());
    EXPECT_TRUE(tools->HidePending());
    // The hide is deferred, so QTRY_VERIFY waits for it before the ribbon is checked.
    QTRY_VERIFY(!tools->HidePending());
    EXPECT_FALSE(ribbon->isTabVisible(ribbon->indexOf(tools1)));
    EXPECT_EQ(ribbon->currentWidget(), home);
    EXPECT_FALSE(editorItem->isVisible());
    EXPECT_EQ(tabs->ActiveEditor(), nullptr);
    EXPECT_EQ(tabs->FindEditor(0, 1), nullptr);
}

// The page closed is the one in front or one behind: the editor in front keeps its tools and
// its Save once the closed one's delayed hide has run.
TEST_F(EditorPages, TheEditorInFrontKeepsItsToolsWhenAnotherPageCloses)
{
    for (const bool closeFront : { true, false }) {
        SCOPED_TRACE(closeFront ? "front" : "behind");
        TTestEditor* kept = Open(0, 1, "A");
        TTestEditor* closed = Open(0, 2, "B");
        if (!closeFront)
            pages->setCurrentWidget(kept);
        emit pages->tabCloseRequested(pages->indexOf(closed));
        // Waits long enough for the closed editor's delayed hide to run.
        QTest::qWait(250);
        EXPECT_EQ(tabs->ActiveEditor(), kept);
        EXPECT_EQ(kept->Panel()->parentWidget(), tools1);
        EXPECT_TRUE(ribbon->isTabVisible(ribbon->indexOf(tools1)));
        EXPECT_EQ(editorItem->text(), "Form A");
        ASSERT_TRUE(actSave->isEnabled());
        const int saves = kept->Saves;
        QTest::keyClick(kept, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(kept->Saves, saves + 1);
        tabs->CloseEditors();
    }
}

TEST_F(EditorPages, AskingEditorsStopsAtTheFirstRefusal)
{
    TTestEditor* a = Open(0, 1, "A");
    TTestEditor* b = Open(0, 2, "B");
    TTestEditor* c = Open(0, 3, "C");
    b->AllowClose = false;
    // Editors are asked in page order, and asking stops at B's refusal, so C is never asked.
    EXPECT_FALSE(tabs->CanCloseEditors());
    EXPECT_EQ(a->Asked, 1);
    EXPECT_EQ(c->Asked, 0);

    // A refused close through the tab leaves the page open.
    emit pages->tabCloseRequested(1); // refused: the page stays
    EXPECT_EQ(pages->count(), 3);

    b->AllowClose = true;
    EXPECT_TRUE(tabs->CanCloseEditors());
    QPointer<QLabel> panel = c->Panel();
    tabs->CloseEditors();
    EXPECT_EQ(pages->count(), 0);
    EXPECT_TRUE(panel.isNull()); // the editor took its lent panel with it
}
