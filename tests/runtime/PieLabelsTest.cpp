// Which labels of a pie chart are drawn: never two over each other; a thin slice beside
// others is named in the legend only.
#include "PieLabels.h"

#include <QLineF>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const TPieGeometry kPie { { 300, 200 }, 140, 28 };

// The shown labels keep clear of each other.
bool Overlapping(const QList<QRectF>& rects, const QList<bool>& shown)
{
    for (qsizetype i = 0; i < rects.size(); ++i)
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            if (shown[i] && shown[j] && rects[i].intersects(rects[j]))
                return true;
    return false;
}

} // namespace

TEST(PieLabels, LabelsFollowTheSlicesOutsideThePie)
{
    // Four quarters: the labels lie beyond the rim, to the right of the arm on the right half
    // and to its left on the left half.
    const QList<QRectF> rects = PieLabelRects({ 1, 1, 1, 1 }, QList<QSizeF>(4, QSizeF(50, 14)), kPie);
    ASSERT_EQ(rects.size(), 4);
    EXPECT_GT(rects[0].left(), kPie.Center.x()); // top right
    EXPECT_LT(rects[0].bottom(), kPie.Center.y());
    EXPECT_GT(rects[1].left(), kPie.Center.x()); // bottom right
    EXPECT_GT(rects[1].bottom(), kPie.Center.y());
    EXPECT_LT(rects[2].right(), kPie.Center.x()); // bottom left
    EXPECT_LT(rects[3].right(), kPie.Center.x()); // top left
    for (const QRectF& r : rects) { // clear of the pie: its nearest point lies beyond the rim
        const QPointF nearest(std::clamp(kPie.Center.x(), r.left(), r.right()),
            std::clamp(kPie.Center.y(), r.top(), r.bottom()));
        EXPECT_GT(QLineF(kPie.Center, nearest).length(), kPie.Radius);
    }
    EXPECT_EQ(ShownPieLabels({ 1, 1, 1, 1 }, QList<QSizeF>(4, QSizeF(50, 14)), kPie), QList<bool>(4, true));
}

TEST(PieLabels, ThinSlicesShowOneLabelAtMost)
{
    const struct {
        const char* Name;
        QList<qreal> Values;
        QList<bool> Shown;
    } cases[] = {
        // five records of a million: their labels would lie on one spot; the first stays
        { "thin at the end", { 1000013, 1, 1, 1, 1, 1 }, { true, true, false, false, false, false } },
        // between two large slices, the largest thin one keeps its label
        { "thin between", { 600000, 1, 2, 1, 400000 }, { true, false, true, false, true } },
        { "no slice", {}, {} },
        { "one slice", { 7 }, { true } },
    };
    for (const auto& c : cases) {
        const QList<QSizeF> sizes(c.Values.size(), QSizeF(70, 15));
        const QList<bool> shown = ShownPieLabels(c.Values, sizes, kPie);
        EXPECT_EQ(shown, c.Shown) << c.Name;
        EXPECT_FALSE(Overlapping(PieLabelRects(c.Values, sizes, kPie), shown)) << c.Name;
    }
}

TEST(PieLabels, ShownLabelsNeverOverlap)
{
    QRandomGenerator random(58);
    for (int round = 0; round < 200; ++round) {
        QList<qreal> values;
        QList<QSizeF> sizes;
        for (int i = 0, n = random.bounded(1, 40); i < n; ++i) {
            values << (random.bounded(4) == 0 ? random.bounded(1, 3) : random.bounded(1, 100000));
            sizes << QSizeF(random.bounded(20, 120), 15);
        }
        const QList<bool> shown = ShownPieLabels(values, sizes, kPie);
        EXPECT_FALSE(Overlapping(PieLabelRects(values, sizes, kPie), shown)) << round;
        // the largest slice is always labelled
        EXPECT_TRUE(shown[std::max_element(values.begin(), values.end()) - values.begin()]) << round;
    }
}
