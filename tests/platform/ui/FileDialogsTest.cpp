#include "FileDialogs.h"
#include "TestSupport.h"

#include <QAbstractItemDelegate>
#include <QFileDialog>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

// At the dialog's first size the name, size, type and date of a file show whole.
TEST(FileDialogs, TheDetailColumnsFitWhatTheyShow)
{
    TTestDir dir, config;
    // The dialog keeps its columns in Qt's own settings: a private folder, never the user's.
    qputenv("XDG_CONFIG_HOME", config.Path().toLocal8Bit());
    dir.WriteFile("A design with a rather long name.rivo", QByteArray(156 * 1024, 'x'));
    QFileDialog dialog(nullptr, QString(), dir.Path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    FitFileDialogColumns(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return tree->model()->rowCount(tree->rootIndex()) == 1; }));
    for (int column = 0; column < tree->model()->columnCount(); ++column) {
        SCOPED_TRACE(column);
        const QModelIndex cell = tree->model()->index(0, column, tree->rootIndex());
        // what the cell needs: its text, its margins and its icon
        const int needed = tree->itemDelegateForIndex(cell)->sizeHint(QStyleOptionViewItem(), cell).width();
        EXPECT_TRUE(WaitUntil([&] { return tree->header()->sectionSize(column) >= needed; }, 2000))
            << cell.data().toString().toStdString() << ": " << tree->header()->sectionSize(column) << " for "
            << needed;
    }
}
