/*
 * Checks the photo zoom rules: a 32-bit float factor built by multiplying steps, which becomes
 * exactly 1 again when it ends close enough to it; steps refused once a side would drop below one
 * pixel or grow past maxSide; and a print scale that is the largest whole multiple of the picture
 * fitting the page, 0 when none fits or a size is empty.
 */
#include "installation/documentation/rules/PhotoZoom.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr long double in = PhotoZoom::zoomInStep;
constexpr long double out = PhotoZoom::zoomOutStep;

TEST(PhotoZoom, StepsRoundTo32BitsAndSnapBackNearOne)
{
    const struct
    {
        const char* name;
        std::vector<long double> steps;
        float factor;
        QSize shownOf1000x800;
    } cases[] = {
        {"in", {in}, 1.1f, {1100, 880}},
        {"out", {out}, 0.9f, {900, 720}},
        // 0.99000001 lies 0.00999999 from 1: exactly 1 again, the photo unscaled.
        {"in, out", {in, out}, 1.0f, {1000, 800}},
        // 0.98999995 lies 0.01000005 from 1: it stays.
        {"out, in", {out, in}, 0.98999995f, {989, 791}},
        {"in, in, out, out", {in, in, out, out}, 0.9801f, {980, 784}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoZoom zoom;
        for (long double k : c.steps)
            EXPECT_TRUE(zoom.step(k, {1000, 800}));
        EXPECT_EQ(zoom.factor(), c.factor);
        EXPECT_EQ(zoom.isOriginal(), c.factor == 1.0f);
        // The shown size drops the fraction: 0.98999995 gives 989.99995 x 791.99996, shown as 989
        // x 791, and 0.9801 gives 980.1 x 784.08, shown as 980 x 784.
        EXPECT_EQ(zoom.shownSize({1000, 800}), c.shownOf1000x800);
    }
}

TEST(PhotoZoom, NeverBelowOnePixelNorPastTheLargestSize)
{
    PhotoZoom small;
    int taken = 0;
    for (int i = 0; i < 100; ++i)
        taken += small.step(out, {10, 20}) ? 1 : 0;
    // Fewer than 100 taken: step returns false for a zoom-out that would leave the 10 x 20 photo
    // under one pixel.
    EXPECT_LT(taken, 100);
    EXPECT_GE(small.shownSize({10, 20}).width(), 1);
    EXPECT_GE(small.shownSize({10, 20}).height(), 1);

    PhotoZoom large;
    for (int i = 0; i < 200; ++i)
        large.step(in, {6000, 4000});
    EXPECT_LE(large.shownSize({6000, 4000}).width(), PhotoZoom::maxSide);
    EXPECT_GT(large.shownSize({6000, 4000}).width(), PhotoZoom::maxSide * 9 / 10);
}

// For {1100, 1500} on {4800, 6800}, 4800 / 1100 is 4.36 and 6800 / 1500 is 4.53; the smaller,
// rounded down, gives 4.
TEST(PhotoZoom, PrintScaleIsTheLargestWholeScaleThatFits)
{
    const struct
    {
        QSize page;
        QSize picture;
        int scale;
    } cases[] = {
        {{4800, 6800}, {1100, 1500}, 4},                      // printed as 4400 x 6000
        {{4800, 6800}, {5000, 100}, 0},                       // wider than the page
        {{4800, 6800}, {4800, 6800}, 1}, {{}, {100, 100}, 0}, // no printer
        {{4800, 6800}, {}, 0},                                // nothing shown
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoZoom::printScale(c.page, c.picture), c.scale)
            << c.picture.width() << "x" << c.picture.height();
}

} // namespace
