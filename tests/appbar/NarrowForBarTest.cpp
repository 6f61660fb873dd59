// The shell's narrowing rule: strips of other bars narrow a dock rectangle; on the bar's own
// edge only those further out than the bar's own strip count, so that stacked bars stay put.

#include "platform/AppBarShell.h"

#include <gtest/gtest.h>

namespace {

// A single monitor at the origin. Strips whose rectangles lie beyond it, as in the last case,
// leave it whole.
constexpr TRect Monitor{0, 0, 1920, 1080};
// The window id of the bar being narrowed. Its own strip is never subtracted.
constexpr WId Self = 10;

struct NarrowCase {
    const char *Name;
    // The edge of the bar being placed, as an ABE_ value.
    unsigned Edge;
    // The strips already reserved, each with its edge, rectangle and owning window id.
    std::vector<TReservedStrip> Strips;
    TRect Expected;
};

class NarrowForBarTest : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(NarrowForBarTest, Table)
{
    const NarrowCase &c = GetParam();
    // The case name goes into the failure message, so a failing row of the table can be found.
    EXPECT_EQ(NarrowForBar(Monitor, c.Edge, Self, c.Strips), c.Expected) << c.Name;
}

// On its own edge, another bar counts only if it reaches less far into the monitor than this bar.
// For example, in "outer top bar counts" the other strip ends at 32 and this bar's own at 64, so
// the top moves to 32. When the reach is equal, the lower window id wins: id 1 beats Self's 10,
// but 11 does not. In the other-edges case, the left strip narrows the left side to 50 and the
// bottom strip the bottom to 1050.
INSTANTIATE_TEST_SUITE_P(
    Table, NarrowForBarTest,
    ::testing::Values(
        NarrowCase{"no other bars", ABE_TOP, {}, Monitor},
        NarrowCase{"own strip is skipped", ABE_TOP, {{ABE_TOP, {0, 0, 1920, 32}, Self}}, Monitor},
        NarrowCase{"undocked bar goes inside all bars of its edge", ABE_TOP,
                   {{ABE_TOP, {0, 0, 1920, 32}, 1}, {ABE_TOP, {0, 32, 1920, 64}, 2}}, {0, 64, 1920, 1080}},
        NarrowCase{"outer top bar counts", ABE_TOP,
                   {{ABE_TOP, {0, 0, 1920, 32}, 1}, {ABE_TOP, {0, 32, 1920, 64}, Self}}, {0, 32, 1920, 1080}},
        NarrowCase{"inner top bar does not", ABE_TOP,
                   {{ABE_TOP, {0, 0, 1920, 64}, 1}, {ABE_TOP, {0, 0, 1920, 32}, Self}}, Monitor},
        NarrowCase{"equal reach: the lower window id is further out", ABE_TOP,
                   {{ABE_TOP, {0, 0, 1920, 32}, 1}, {ABE_TOP, {0, 0, 1920, 32}, Self}}, {0, 32, 1920, 1080}},
        NarrowCase{"equal reach: a higher id is not", ABE_TOP,
                   {{ABE_TOP, {0, 0, 1920, 32}, 11}, {ABE_TOP, {0, 0, 1920, 32}, Self}}, Monitor},
        NarrowCase{"outer bottom bar counts", ABE_BOTTOM,
                   {{ABE_BOTTOM, {0, 1048, 1920, 1080}, 1}, {ABE_BOTTOM, {0, 1016, 1920, 1048}, Self}},
                   {0, 0, 1920, 1048}},
        NarrowCase{"inner bottom bar does not", ABE_BOTTOM,
                   {{ABE_BOTTOM, {0, 1000, 1920, 1080}, 1}, {ABE_BOTTOM, {0, 1048, 1920, 1080}, Self}}, Monitor},
        NarrowCase{"outer right bar counts", ABE_RIGHT,
                   {{ABE_RIGHT, {1880, 0, 1920, 1080}, 1}, {ABE_RIGHT, {1840, 0, 1880, 1080}, Self}},
                   {0, 0, 1880, 1080}},
        NarrowCase{"inner left bar does not", ABE_LEFT,
                   {{ABE_LEFT, {0, 0, 90, 1080}, 1}, {ABE_LEFT, {0, 0, 40, 1080}, Self}}, Monitor},
        NarrowCase{"bars of other edges always count", ABE_TOP,
                   {{ABE_LEFT, {0, 0, 50, 1080}, 1}, {ABE_BOTTOM, {0, 1050, 1920, 1080}, 2},
                    {ABE_TOP, {0, 0, 1920, 32}, Self}},
                   {50, 0, 1920, 1050}},
        NarrowCase{"strips of another monitor do not count", ABE_TOP,
                   {{ABE_TOP, {1920, 0, 3200, 40}, 1}}, Monitor}));

} // namespace
