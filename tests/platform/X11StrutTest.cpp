// Struts as other programs write them, and as the bar writes its own: the strips they keep on a
// 1920 x 1080 root window, also for values near the limits of a CARDINAL and of an int.

#include "PlatformTestSupport.h"
#include "platform/x11/X11Strut.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The root window every strut is measured against.
constexpr TRect Root{0, 0, 1920, 1080};
// Any value: the test only checks that each strip carries it through.
constexpr WId Owner = 7;
constexpr quint32 MaxCardinal = 0xFFFFFFFF;
constexpr quint32 MaxInt = INT_MAX;

struct StrutCase {
    const char *Name;
    TStrut Strut;
    std::vector<TReservedStrip> Expected;
};

// Twelve values in _NET_WM_STRUT_PARTIAL order: widths left, right, top, bottom, then start and
// end of each edge's span, ends inclusive.
TStrut Partial(std::array<quint32, StrutPartialLength> values)
{
    return TStrut{values, false};
}

// The legacy form has widths only; its remaining eight values stay zero.
TStrut Legacy(quint32 left, quint32 right, quint32 top, quint32 bottom)
{
    return TStrut{{left, right, top, bottom}, true};
}

void PrintTo(const StrutCase &c, std::ostream *os)
{
    *os << c.Name;
}

class StripsOfStrutTest : public ::testing::TestWithParam<StrutCase> {};

TEST_P(StripsOfStrutTest, Table)
{
    const StrutCase &c = GetParam();
    // Strips come out in the order left, right, top, bottom, and an edge of width zero gives none.
    const auto strips = StripsOfStrut(c.Strut, Root, Owner);
    ASSERT_EQ(strips.size(), c.Expected.size());
    for (std::size_t i = 0; i < strips.size(); ++i) {
        EXPECT_EQ(strips[i].Edge, c.Expected[i].Edge) << i;
        EXPECT_EQ(strips[i].Rect, c.Expected[i].Rect) << i;
        EXPECT_EQ(strips[i].Owner, Owner);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StripsOfStrutTest,
    ::testing::Values(
        StrutCase{"no widths keep nothing", Partial({0, 0, 0, 0, 0, 1079, 0, 1079, 0, 1919, 0, 1919}), {}},
        StrutCase{"top across the whole width", Partial({0, 0, 32, 0, 0, 0, 0, 0, 0, 1919, 0, 0}),
                  {{ABE_TOP, {0, 0, 1920, 32}}}},
        StrutCase{"each edge on a part of its length",
                  Partial({40, 50, 20, 30, 100, 499, 200, 299, 300, 899, 1000, 1099}),
                  {{ABE_LEFT, {0, 100, 40, 500}},
                   {ABE_RIGHT, {1870, 200, 1920, 300}},
                   {ABE_TOP, {300, 0, 900, 20}},
                   {ABE_BOTTOM, {1000, 1050, 1100, 1080}}}},
        StrutCase{"legacy widths keep their whole edge", Legacy(10, 0, 0, 25),
                  {{ABE_LEFT, {0, 0, 10, 1080}}, {ABE_BOTTOM, {0, 1055, 1920, 1080}}}},
        StrutCase{"an end at the largest CARDINAL runs to the root's edge",
                  Partial({0, 0, 32, 0, 0, 0, 0, 0, 0, MaxCardinal, 0, 0}), {{ABE_TOP, {0, 0, 1920, 32}}}},
        StrutCase{"an end at the largest int runs to the root's edge",
                  Partial({64, 0, 0, 0, 0, MaxInt, 0, 0, 0, 0, 0, 0}), {{ABE_LEFT, {0, 0, 64, 1080}}}},
        StrutCase{"widths beyond the root are cut to it",
                  Partial({MaxCardinal, MaxInt, 0, 0, 0, 1079, 0, 1079, 0, 0, 0, 0}),
                  {{ABE_LEFT, {0, 0, 1920, 1080}}, {ABE_RIGHT, {0, 0, 1920, 1080}}}},
        StrutCase{"starts beyond the root are cut to its edge",
                  Partial({0, 0, 0, 10, 0, 0, 0, 0, 0, 0, MaxCardinal, MaxCardinal}),
                  {{ABE_BOTTOM, {1920, 1070, 1920, 1080}}}}));

struct OwnStripCase {
    const char *Name;
    unsigned Edge;
    TRect Rect;
    std::array<quint32, StrutPartialLength> Expected;
};

void PrintTo(const OwnStripCase &c, std::ostream *os)
{
    *os << c.Name;
}

class StrutForStripTest : public ::testing::TestWithParam<OwnStripCase> {};

TEST_P(StrutForStripTest, WrittenAndReadBack)
{
    const OwnStripCase &c = GetParam();
    // The bar's own strip is turned into a partial strut and read back, so writing and reading
    // must agree case by case.
    const auto strut = StrutForStrip(c.Edge, c.Rect, Root);
    EXPECT_EQ(strut, c.Expected);
    const auto strips = StripsOfStrut(TStrut{strut, false}, Root, Owner);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].Edge, c.Edge);
    EXPECT_EQ(strips[0].Rect, c.Rect);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrutForStripTest,
    ::testing::Values(OwnStripCase{"top", ABE_TOP, {0, 0, 1920, 32}, {0, 0, 32, 0, 0, 0, 0, 0, 0, 1919, 0, 0}},
                      OwnStripCase{"bottom", ABE_BOTTOM, {0, 1048, 1920, 1080}, {0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 1919}},
                      OwnStripCase{"left, part of the height", ABE_LEFT, {0, 100, 40, 600},
                                   {40, 0, 0, 0, 100, 599, 0, 0, 0, 0, 0, 0}},
                      OwnStripCase{"right of a second monitor", ABE_RIGHT, {1800, 0, 1920, 1024},
                                   {0, 120, 0, 0, 0, 0, 0, 1023, 0, 0, 0, 0}}));

// Rectangles with corners at the limits of int still give CARDINALs without overflow.
TEST(StrutForStrip, ExtremeRectanglesGiveCardinalsInRange)
{
    EXPECT_EQ(StrutForStrip(ABE_TOP, {INT_MIN, INT_MIN, INT_MAX, 32}, Root),
              (std::array<quint32, StrutPartialLength>{0, 0, 32, 0, 0, 0, 0, 0, 0, MaxInt - 1, 0, 0}));
    // The right width 1920 - INT_MIN, taken as unsigned, is 1920 + INT_MAX + 1, which still fits
    // in 32 bits.
    EXPECT_EQ(StrutForStrip(ABE_RIGHT, {INT_MIN, 0, 1920, INT_MIN}, Root),
              (std::array<quint32, StrutPartialLength>{0, 1920 + MaxInt + 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // An edge outside ABE_LEFT..ABE_BOTTOM gives a strut of all zeros.
    EXPECT_EQ(StrutForStrip(ABE_LEFT + 5, {0, 0, 10, 10}, Root), (std::array<quint32, StrutPartialLength>{}));
}

} // namespace
