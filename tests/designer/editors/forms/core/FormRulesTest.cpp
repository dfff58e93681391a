/*
 * Tests the pure rules behind the form editor. These cover the tab order of controls and the page
 * a stored ParentTab maps to. They also cover the line format of stored texts, how labels become
 * field names, which types a field may change to, and the blank-separated view keys. Each function
 * is checked on small inputs with the expected result written out.
 */
#include "FormRules.h"

#include <gtest/gtest.h>

using T = TDesignFieldType;

TEST(FormRules, TabOrderCountsTheControlsOfEarlierPages)
{
    // Page 0: (left 300, top 10) and (left 20, top 10); page 1: top 0 and top 50.
    const QList<QList<int>> orders = TabOrders({ { QPoint(300, 10), QPoint(20, 10) }, { QPoint(0, 0), QPoint(0, 50) } });
    // Points are (left, top). Page 0 ranks its right control 1 and its left control 0. On page 1
    // the lower control is expected at 3, which is its rank 1 plus page 0's two controls, and the
    // top one at 0.
    EXPECT_EQ(orders, (QList<QList<int>> { { 1, 0 }, { 0, 3 } }));
}

TEST(FormRules, TabOrderSortsTopBeforeLeft)
{
    const QList<QList<int>> orders = TabOrders({ { QPoint(5, 100), QPoint(400, 20), QPoint(10, 20) } });
    // Two controls share top 20, so the one at left 10 comes before the one at left 400, and the
    // control at top 100 comes last.
    EXPECT_EQ(orders, (QList<QList<int>> { { 2, 1, 0 } }));
}

TEST(FormRules, ParentTabOutsideThePagesIsTheFirstPage)
{
    const struct {
        int ParentTab, Pages, Page;
    } cases[] = { { 1, 3, 1 }, { 2, 3, 2 }, { 3, 3, 0 }, { 7, 3, 0 }, { -1, 3, 0 }, { 0, 1, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(PageOfParentTab(c.ParentTab, c.Pages), c.Page) << c.ParentTab << " of " << c.Pages;
}

TEST(FormRules, StoredLinesRoundTrip)
{
    // Stored texts end every line with CRLF. Reading also accepts bare LF and a missing last
    // terminator, and an empty text gives no lines.
    EXPECT_EQ(TextLines("a\r\nb\r\n"), (QStringList { "a", "b" }));
    EXPECT_EQ(TextLines("a\nb"), (QStringList { "a", "b" }));
    EXPECT_EQ(TextLines(""), QStringList());
    EXPECT_EQ(LinesText({ "a", "b" }), "a\r\nb\r\n");
    // An empty tab text gives the default name alone.
    EXPECT_EQ(TabsFromText("", "Main"), QStringList { "Main" });
    EXPECT_EQ(TabsFromText("One\r\nTwo\r\n", "Main"), (QStringList { "One", "Two" }));
}

TEST(FormRules, LabelsOfNewFields)
{
    const struct {
        T Type;
        const char* Label;
        TLabelError Error;
        const char* Name;
    } cases[] = {
        { T::Text, "x", TLabelError::TooShort, "X" },
        { T::Text, "!!", TLabelError::TooShort, "" },
        { T::Text, "--", TLabelError::TooShort, "" },
        { T::Numeric, "Id", TLabelError::Reserved, "ID" },
        { T::Text, "value", TLabelError::Reserved, "VALUE" },
        { T::Label, "User", TLabelError::Reserved, "USER" },
        { T::Button, "id", TLabelError::Reserved, "ID" },
        { T::Label, "", TLabelError::None, "" },
        { T::Label, "x", TLabelError::None, "X" },
        { T::Text, "Prénom de l'élève", TLabelError::None, "PRENOM_DE_LELEVE" },
        { T::Date, "Idée", TLabelError::None, "IDEE" },
    };
    // "x" is too short but still gives the name X, while "!!" and "--" give no name. Reserved
    // words are refused whatever their case. A Label accepts an empty or one-letter label. Accents
    // are dropped, blanks become underscores and apostrophes vanish.
    for (const auto& c : cases) {
        QString name;
        EXPECT_EQ(CheckFieldLabel(c.Type, QString::fromUtf8(c.Label), name), c.Error) << c.Label;
        EXPECT_EQ(name, QString::fromUtf8(c.Name)) << c.Label;
    }
    // These types are never asked for a label.
    for (T type : { T::FixedImage, T::Shape, T::View, T::PageControl })
        EXPECT_FALSE(AsksForLabel(type));
}

TEST(FormRules, TypeChangesStayAmongTheEditFields)
{
    // Text and Memo may change to the same five types, and List may change to every one of them
    // but itself.
    EXPECT_EQ(ChangeTypeTargets(T::Memo), (QList<T> { T::Numeric, T::Password, T::Date, T::Currency, T::List }));
    EXPECT_EQ(ChangeTypeTargets(T::Text), ChangeTypeTargets(T::Memo));
    EXPECT_EQ(ChangeTypeTargets(T::List), (QList<T> { T::Text, T::Numeric, T::Password, T::Date, T::Currency }));
    for (T type : { T::Checkbox, T::Image, T::Label, T::View, T::RadioButton, T::Rate })
        EXPECT_TRUE(ChangeTypeTargets(type).isEmpty()) << int(type);
}

TEST(FormRules, ViewsAreBlankSeparatedKeys)
{
    EXPECT_EQ(ViewValues({ 3, 12 }), " 3 12 ");
    EXPECT_EQ(ViewValues({}), " ");
    EXPECT_TRUE(HasView(" 3 12 ", 12));
    // Keys match as whole numbers, so " 13 " contains neither 3 nor 1.
    EXPECT_FALSE(HasView(" 13 ", 3));
    EXPECT_FALSE(HasView(" 13 ", 1));
    // A View keeps its text as it stands; other fields keep lines.
    EXPECT_EQ(StoredValues(T::View, ValuesOfStored(T::View, " 3 12 ")), " 3 12 ");
    EXPECT_EQ(StoredValues(T::List, ValuesOfStored(T::List, "a\r\nb\r\n")), "a\r\nb\r\n");
}
