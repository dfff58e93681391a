/*
 * Tests the design field type helpers: names and data-column flags for each stored value, lookup
 * by name and by value, turning a label into a field name, and the picture attribute bits with the
 * rectangle a picture is drawn in.
 */
#include "UFieldTypes.h"

#include <gtest/gtest.h>
#include <set>

TEST(FieldTypes, NamesAndDataColumns)
{
    // Values in this set have no data column; every other value from 0 to 18 must report one, and
    // each name must match FieldTypeNames.
    const std::set<int> withoutColumn = { 0, 8, 13, 14, 16, 17, 18 };
    for (int value = 0; value <= 18; ++value) {
        const auto type = static_cast<TDesignFieldType>(value);
        EXPECT_EQ(IsDataFieldType(type), !withoutColumn.count(value)) << value;
        EXPECT_EQ(FieldTypeName(type), QString::fromLatin1(FieldTypeNames[value]));
    }
    EXPECT_EQ(FieldTypeName(TDesignFieldType::Memo), "Memo");
    EXPECT_EQ(FieldTypeName(TDesignFieldType::EndMark), "");
}

TEST(FieldTypes, FromName)
{
    const struct {
        const char* name;
        TDesignFieldType type;
    } cases[] = {
        { "text", TDesignFieldType::Text },
        { "TEXT", TDesignFieldType::Text },
        { "fixedimage", TDesignFieldType::FixedImage },
        { "View", TDesignFieldType::View },
        { "None", TDesignFieldType::None },
        { "Unknown", TDesignFieldType::None },
        { "Text ", TDesignFieldType::None },
        { "", TDesignFieldType::EndMark },
    };
    // Lookup ignores case but not a trailing blank; an unknown name gives None and the empty name
    // EndMark.
    for (const auto& c : cases)
        EXPECT_EQ(FieldTypeFromName(QString::fromUtf8(c.name)), c.type) << c.name;
}

TEST(FieldTypes, FromStoredValue)
{
    EXPECT_EQ(FieldTypeFromValue(15), TDesignFieldType::Memo);
    EXPECT_EQ(FieldTypeFromValue(18), TDesignFieldType::EndMark);
    // Values outside 0 to 18, negatives included, map to None.
    EXPECT_EQ(FieldTypeFromValue(19), TDesignFieldType::None);
    EXPECT_EQ(FieldTypeFromValue(-1), TDesignFieldType::None);
}

TEST(FieldTypes, NormalizeFieldName)
{
    // Accents lose their marks, blanks and dashes become underscores, other signs go and letters
    // are raised; each pair of underscores then becomes one in a single pass, so four give two.
    const struct {
        const char* label;
        const char* name;
    } cases[] = {
        { "Prénom de l'élève", "PRENOM_DE_LELEVE" },
        { "a - b", "A__B" }, // blank, dash, blank: three underscores, one pass leaves two
        { "a  b", "A_B" },
        { "a____b", "A__B" },
        { "x-y_z", "X_Y_Z" },
        { "ça et là", "CA_ET_LA" },
        { "prix (€) 2024!", "PRIX_2024" },
        { "N°", "N" },
        { "?!()", "" },
        { "--", "" }, // no letter or digit left: no name
        { "_ -", "" },
        { "_a_", "_A_" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeFieldName(QString::fromUtf8(c.label)), QString::fromUtf8(c.name)) << c.label;
}

TEST(FieldTypes, PictureAttrsRoundTrip)
{
    // The values show Stretch as 1, Proportional as 2 and Center as 4; the loop checks every
    // three-bit value goes round.
    EXPECT_EQ(IntToPictureAttrs(5), TPictureAttr::Stretch | TPictureAttr::Center);
    EXPECT_EQ(PictureAttrsToInt(TPictureAttr::Stretch | TPictureAttr::Center), 5);
    EXPECT_EQ(PictureAttrsToInt(TPictureAttr::Proportional), 2);
    EXPECT_EQ(IntToPictureAttrs(0), TPictureAttrs());
    EXPECT_EQ(IntToPictureAttrs(8 + 1), TPictureAttrs(TPictureAttr::Stretch)); // bits above 2 ignored
    for (int value = 0; value < 8; ++value)
        EXPECT_EQ(PictureAttrsToInt(IntToPictureAttrs(value)), value);
}

TEST(FieldTypes, PictureDestRect)
{
    // In this 100x50 box, Center puts 20x10 at (40, 20); Proportional with Center fits 400x100 to
    // 100x25 at y 12, from (50 - 25) / 2 rounded down; Proportional with Stretch enlarges 20x20 to
    // 50x50.
    const QSize box(100, 50);
    const struct {
        QSize picture;
        TPictureAttrs attrs;
        QRect expected;
    } cases[] = {
        { QSize(20, 10), {}, QRect(0, 0, 20, 10) },
        { QSize(20, 10), TPictureAttr::Stretch, QRect(0, 0, 100, 50) },
        { QSize(20, 10), TPictureAttr::Center, QRect(40, 20, 20, 10) },
        { QSize(20, 10), TPictureAttr::Proportional, QRect(0, 0, 20, 10) }, // smaller: kept
        { QSize(20, 20), TPictureAttr::Proportional | TPictureAttr::Stretch, QRect(0, 0, 50, 50) },
        { QSize(400, 100), TPictureAttr::Proportional | TPictureAttr::Center, QRect(0, 12, 100, 25) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureDestRect(c.picture, box, c.attrs), c.expected) << c.picture.width() << "x" << c.picture.height();
}
