/*
 * Checks the geometry used for a multiple selection. This covers normalizing a rubber band dragged
 * in either direction, hit-testing the band, bounding a group, scaling a group to new bounds, and
 * aligning or spacing a group or a single control inside a 300 x 200 container. Lefts and Tops
 * reduce results to corner coordinates so each case compares plain lists.
 */
#include "UMultiselGeometry.h"

#include <gtest/gtest.h>

namespace {

QList<int> Lefts(const QList<QRect>& rects)
{
    QList<int> lefts;
    for (const QRect& r : rects)
        lefts << r.x();
    return lefts;
}

QList<int> Tops(const QList<QRect>& rects)
{
    QList<int> tops;
    for (const QRect& r : rects)
        tops << r.y();
    return tops;
}

// A at (10, 10) 50 x 20, B at (40, 50) 30 x 30, C at (100, 30) 20 x 40: the group spans
// 10..120 across and 10..80 down.
const QList<QRect> Three = { QRect(10, 10, 50, 20), QRect(40, 50, 30, 30), QRect(100, 30, 20, 40) };
const QSize Container(300, 200);

} // namespace

TEST(MultiselGeometry, BandInEitherDirection)
{
    // A band with negative width and height is flipped to positive size at the same corners.
    EXPECT_EQ(NormalizeBand(QRect(50, 60, -30, -20)), QRect(20, 40, 30, 20));
    EXPECT_EQ(NormalizeBand(QRect(20, 40, 30, 20)), QRect(20, 40, 30, 20));
    const QRect band(20, 40, 30, 20);
    EXPECT_TRUE(BandHolds(band, QPoint(20, 40)));
    EXPECT_TRUE(BandHolds(band, QPoint(49, 59)));
    // The band holds its left and top edges but not its right and bottom ones: x 50 is 20 + 30, so
    // it is outside.
    EXPECT_FALSE(BandHolds(band, QPoint(50, 40)));
    EXPECT_FALSE(BandHolds(band, QPoint(20, 60)));
    EXPECT_EQ(GroupBounds(Three), QRect(10, 10, 110, 70));
}

TEST(MultiselGeometry, ScaleGroupRoundsHalvesToEven)
{
    const QRect remembered(10, 10, 100, 100);
    const QList<QRect> controls = { QRect(11, 13, 25, 27), QRect(13, 10, 27, 10) };
    // The scale is 150 / 100 = 1.5 about the remembered corner. For example, the left is 10 + (11
    // - 10) * 1.5 = 11.5 and the height is 27 * 1.5 = 40.5.
    const QList<QRect> wider = ScaleGroup(remembered, QRect(10, 10, 150, 150), controls);
    // 11.5 -> 12, 14.5 -> 14, 37.5 -> 38, 40.5 -> 40
    EXPECT_EQ(wider, (QList<QRect> { QRect(12, 14, 38, 40), QRect(14, 10, 40, 15) }));
    // A move scales by 1.
    EXPECT_EQ(ScaleGroup(remembered, QRect(30, 40, 100, 100), controls),
        (QList<QRect> { QRect(31, 43, 25, 27), QRect(33, 40, 27, 10) }));
    // A zero width in the remembered rect returns the controls unchanged.
    EXPECT_EQ(ScaleGroup(QRect(10, 10, 0, 100), QRect(10, 10, 50, 50), controls), controls);
}

TEST(MultiselGeometry, AlignGroup)
{
    const struct {
        TAlignCommand command;
        QList<int> lefts, tops;
    } cases[] = {
        { TAlignCommand::AlignLeft, { 10, 10, 10 }, { 10, 50, 30 } },
        { TAlignCommand::AlignRight, { 70, 90, 100 }, { 10, 50, 30 } },
        { TAlignCommand::AlignTop, { 10, 40, 100 }, { 10, 10, 10 } },
        { TAlignCommand::AlignBottom, { 10, 40, 100 }, { 60, 50, 40 } },
        { TAlignCommand::CenterHorizontally, { 95, 125, 185 }, { 10, 50, 30 } },
        { TAlignCommand::CenterVertically, { 10, 40, 100 }, { 65, 105, 85 } },
        { TAlignCommand::AlignMiddles, { 10, 40, 100 }, { 35, 30, 25 } },
        { TAlignCommand::SpaceHorizontally, { 10, 65, 100 }, { 10, 50, 30 } },
        { TAlignCommand::SpaceVertically, { 10, 40, 100 }, { 10, 50, 20 } }, // gap -10: overlapping
    };
    for (const auto& c : cases) {
        const QList<QRect> aligned = AlignGroup(c.command, Three, Container);
        EXPECT_EQ(Lefts(aligned), c.lefts) << int(c.command);
        EXPECT_EQ(Tops(aligned), c.tops) << int(c.command);
        for (qsizetype i = 0; i < aligned.size(); ++i)
            EXPECT_EQ(aligned[i].size(), Three[i].size());
    }
}

TEST(MultiselGeometry, SpacingNeedsThreeAndSortsByExchange)
{
    const QList<QRect> two = { QRect(0, 0, 10, 10), QRect(100, 50, 10, 10) };
    // With only two controls, both spacing commands return the input unchanged.
    EXPECT_EQ(AlignGroup(TAlignCommand::SpaceHorizontally, two, Container), two);
    EXPECT_EQ(AlignGroup(TAlignCommand::SpaceVertically, two, Container), two);
    // X and Y share a left edge; the exchange sort puts Y first: Z, Y, X. Gap (30 - 35) div 2 = -2.
    const QList<QRect> tie = { QRect(10, 0, 10, 10), QRect(10, 20, 20, 10), QRect(0, 40, 5, 10) };
    EXPECT_EQ(Lefts(AlignGroup(TAlignCommand::SpaceHorizontally, tie, Container)), (QList<int> { 21, 3, 0 }));
}

TEST(MultiselGeometry, AlignSingle)
{
    const QRect framed(30, 40, 50, 20);
    const struct {
        TAlignCommand command;
        std::optional<QPoint> corner;
    } cases[] = {
        { TAlignCommand::AlignLeft, QPoint(0, 40) },
        { TAlignCommand::AlignRight, QPoint(250, 40) },
        { TAlignCommand::AlignTop, QPoint(30, 0) },
        { TAlignCommand::AlignBottom, QPoint(30, 180) },
        { TAlignCommand::CenterHorizontally, QPoint(125, 40) },
        { TAlignCommand::CenterVertically, QPoint(30, 90) },
        { TAlignCommand::AlignMiddles, std::nullopt },
        { TAlignCommand::SpaceHorizontally, std::nullopt },
        { TAlignCommand::SpaceVertically, std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<QRect> aligned = AlignSingle(c.command, framed, Container);
        ASSERT_EQ(aligned.has_value(), c.corner.has_value()) << int(c.command);
        if (aligned) {
            EXPECT_EQ(aligned->topLeft(), *c.corner) << int(c.command);
            EXPECT_EQ(aligned->size(), framed.size());
        }
    }
}
