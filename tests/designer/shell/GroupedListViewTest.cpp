/*
 * Drives a grouped list view with real mouse clicks and key presses over two groups: "Contacts"
 * with two entries and "Stock" with one. Selection is addressed as {group, entry}. The tests check
 * selection, activation, the folding of a group and key navigation in each view style.
 */
#include "DesignObjects.h"
#include "GroupedListView.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds an object from the only fields the list shows and groups by.
TDesignObject Obj(const QString& category, int kind, int id, const QString& caption)
{
    TDesignObject o;
    o.Category = category;
    o.Kind = kind;
    o.Id = id;
    o.Caption = caption;
    return o;
}

class ListView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed size, and waiting until the window is exposed, give a settled layout, so
        // positions computed from VisualRect hit the intended entries.
        view.resize(520, 400);
        view.SetModel(BuildObjectList({Obj("Contacts", otForm, 1, "People"), Obj("Contacts", otView, 1, "All people"),
                                       Obj("Stock", otForm, 2, "Items")}));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Aims a click at the middle of an entry's current rectangle.
    QPoint Centre(TEntryRef ref) { return view.VisualRect(ref).center(); }

    TGroupedListView view;
};

} // namespace

TEST_F(ListView, ClicksSelectActivateAndFoldGroups)
{
    QSignalSpy selection(&view, &TGroupedListView::SelectionChanged);
    QSignalSpy activated(&view, &TGroupedListView::EntryActivated);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, Centre({0, 1}));
    EXPECT_EQ(view.Selected(), (TEntryRef{0, 1}));
    EXPECT_EQ(selection.count(), 1);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, Centre({1, 0}));
    EXPECT_EQ(view.SelectedEntry()->Caption, "Items");
    EXPECT_EQ(activated.count(), 1);

    // A click on the first group's header folds it: its entries go, the second group moves up.
    const QPoint header = view.CurrentLayout().Headers[0].center();
    // The second group's top is recorded before folding, so the test can show that it moves up
    // afterwards.
    const int secondTop = view.VisualRect({1, 0}).top();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, header);
    // Entries of a folded group have no visual rectangle.
    EXPECT_TRUE(view.VisualRect({0, 0}).isNull());
    EXPECT_LT(view.VisualRect({1, 0}).top(), secondTop);
    EXPECT_EQ(view.Selected(), (TEntryRef{1, 0})); // still visible, still selected
}

TEST_F(ListView, KeysWalkTheVisibleEntriesInEveryStyle)
{
    for (TListStyle style : {TListStyle::Tile, TListStyle::SmallIcon, TListStyle::Report}) {
        view.SetViewStyle(style);
        view.setFocus();
        // With nothing selected, the first Down selects the first entry.
        view.Select({});
        QTest::keyClick(&view, Qt::Key_Down);
        EXPECT_EQ(view.Selected(), (TEntryRef{0, 0}));
        QTest::keyClick(&view, Qt::Key_Down);
        // From {0, 0} the two presses pass through {0, 1} and then cross into the next group,
        // reaching {1, 0}.
        QTest::keyClick(&view, Qt::Key_Down);
        EXPECT_EQ(view.Selected(), (TEntryRef{1, 0}));
        QTest::keyClick(&view, Qt::Key_Down); // stays on the last
        EXPECT_EQ(view.Selected(), (TEntryRef{1, 0}));
        QTest::keyClick(&view, Qt::Key_Up);
        EXPECT_EQ(view.Selected(), (TEntryRef{0, 1}));
        QSignalSpy activated(&view, &TGroupedListView::EntryActivated);
        QTest::keyClick(&view, Qt::Key_Return);
        EXPECT_EQ(activated.count(), 1);
        // Return activates the selected entry and leaves the group holding it unfolded.
        EXPECT_FALSE(view.VisualRect({1, 0}).isNull());
    }
}
