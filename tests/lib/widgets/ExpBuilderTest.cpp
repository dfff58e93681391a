// The expression builder driven through its widgets: buttons, tree, list and the bracket check.
#include "ExpressBuilder.h"
#include "FakeEngine.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// One builder shown over a query that holds table T twice, so the tree offers T and the second
// alias T_1. Members are declared engine, query, builder because the query points at the engine
// and the builder at both; destruction runs in reverse, removing the builder first.
class ExpBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loaded first, so captions, help labels and refusal texts compare against the English
        // file.
        Language.SetFileName(SourcePath("data/Langs/English.lng"));
        fEngine.Tables = { { "T", { "ID:Numeric:ID", "DATE:Text:Day" } } };
        fQuery.DBEngine = &fEngine.Engine;
        fQuery.ReadTables();
        fQuery.AddTable("T", false);
        fQuery.AddTable("T", false);
        fBuilder.Tables = &fQuery.Tables;
        fBuilder.Engine = &fEngine.Engine;
        fBuilder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fBuilder));
    }
    QTreeWidgetItem* Node(const QString& caption)
    {
        // Exact match searched through every level; the first hit, or nullptr when none.
        const auto found = fBuilder.TreeView1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Finds the button by object name, so the tests depend on the form keeping these names.
    void Click(const char* name) { QTest::mouseClick(fBuilder.findChild<QPushButton*>(name), Qt::LeftButton); }
    QString Text() const { return fBuilder.Memo1->toPlainText(); }

    TFakeEngine fEngine;
    TQueryModel fQuery;
    TExpBuilder fBuilder;
};

} // namespace

// Each click appends at the end of the text, so the expectation is the five buttons' texts in
// click order.
TEST_F(ExpBuilder, OperatorButtonsAppendTheirText)
{
    for (const char* name : { "Button9", "Button5", "Button16", "Button10", "Button14" })
        Click(name);
    EXPECT_EQ(Text(), "<> %_AND ( ");
}

TEST_F(ExpBuilder, OperatorButtonsShowTheirCaptionsWholeInTheSkin)
{
    QFile skin(StagePath("Skins/Azure.asz"));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    fBuilder.setStyleSheet(QString::fromUtf8(skin.readAll()));
    // Lets the new sheet take effect before any geometry is read.
    QApplication::processEvents();
    const QList<QPushButton*> buttons
        = fBuilder.findChildren<QPushButton*>(QRegularExpression("^Button\\d+$"));
    // Sixteen operator buttons; each must show its whole caption, be at least its hinted height
    // and lie inside the dialog.
    ASSERT_EQ(buttons.size(), 16);
    for (QPushButton* button : buttons) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect text = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_GE(text.width(), button->fontMetrics().horizontalAdvance(button->text()))
            << button->text().toStdString();
        EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
        EXPECT_TRUE(fBuilder.rect().contains(button->geometry())) << button->text().toStdString();
    }
    fBuilder.setStyleSheet(QString());
}

TEST_F(ExpBuilder, TablesAndFieldsAreQuoted)
{
    // As the expected text shows, the aliased table goes in as name then alias, the plain one as
    // its name, and a field as table.[field].
    fBuilder.TreeView1->setCurrentItem(Node("T_1"));
    fBuilder.TreeDoubleClick();
    fBuilder.TreeView1->setCurrentItem(Node("T"));
    fBuilder.TreeDoubleClick();
    // Selecting T lists its two fields; row 1 is DATE.
    ASSERT_EQ(fBuilder.ListBox1->count(), 2);
    fBuilder.ListBox1->setCurrentRow(1);
    fBuilder.ListDoubleClick();
    EXPECT_EQ(Text(), "T T_1 T T.[DATE] ");
}

TEST_F(ExpBuilder, HelpOfTheFunctionsAndTheEmptyUdfNode)
{
    fBuilder.TreeView1->setCurrentItem(Node("Aggregate"));
    // A function node fills the list; the selected row's syntax goes to Label1 and its meaning to
    // Label2, and a double click inserts the row's text.
    ASSERT_EQ(fBuilder.ListBox1->count(), 5);
    fBuilder.ListBox1->setCurrentRow(1);
    EXPECT_EQ(fBuilder.ListBox1->item(1)->text(), "COUNT ");
    EXPECT_EQ(fBuilder.Label1->text(), "COUNT(* | [ALL] column_reference | DISTINCT column_reference)");
    EXPECT_EQ(fBuilder.Label2->text(), QString::fromUtf8("Returns the number of rows that satisfy a query\u2019s search condition"));
    fBuilder.ListDoubleClick();
    EXPECT_EQ(Text(), "COUNT ");
    fBuilder.TreeView1->setCurrentItem(Node("UDF"));
    EXPECT_EQ(fBuilder.ListBox1->count(), 0);
    EXPECT_TRUE(fBuilder.Label1->text().isEmpty());
}

TEST_F(ExpBuilder, BracketsAreCountedOutsideQuotesAndInOrder)
{
    const struct {
        const char* text;
        const char* refusal;
    } cases[] = {
        { "", nullptr }, { "A = 1", nullptr }, { "(A = 1) AND (B = 2)", nullptr }, { "NAME = ')'", nullptr },
        { "[a(b] = 1", nullptr }, { "((A = 1)", "resExpRight" }, { "(A = 1))", "resExpLeft" },
        { ") a (", "resExpLeft" },
    };
    // Brackets inside quotes or square brackets are not counted, and the count may never drop
    // below zero: ") a (" balances yet is refused as resExpLeft, while "((A = 1)" ends one short
    // and is refused as resExpRight.
    for (const auto& c : cases) {
        fBuilder.Memo1->setPlainText(c.text);
        TModalWatcher boxes;
        Click("btnOK");
        if (c.refusal) {
            EXPECT_EQ(boxes.Texts, QStringList({ Language.SectionText("ExpBuilder", c.refusal) })) << c.text;
            EXPECT_TRUE(fBuilder.isVisible()) << c.text;
            // A refusal keeps the dialog open and the text unchanged.
            EXPECT_EQ(Text(), c.text);
        } else {
            EXPECT_TRUE(boxes.Texts.isEmpty()) << c.text;
            EXPECT_EQ(fBuilder.result(), QDialog::Accepted) << c.text;
            EXPECT_EQ(fBuilder.Expression, c.text);
            // Accepting hides the dialog, so it is shown again for the next case.
            fBuilder.show();
        }
    }
}

TEST_F(ExpBuilder, ReturnAddsNoLineBreak)
{
    fBuilder.Memo1->setPlainText(QString());
    QTest::keyClick(fBuilder.Memo1, Qt::Key_A);
    QTest::keyClick(fBuilder.Memo1, Qt::Key_Return);
    EXPECT_EQ(Text(), "a");
}
