// The 84-byte settings block.

#include "appbar/AppBarSettings.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Checks how TAppBarSettings is written to and read from its fixed 84-byte block. SampleSettings
// gives every field a distinct value, so the layout test can find each one at its offset. The test
// then reads the block back through FromBytes, which accepts only that exact length. Other tests
// fix the default values and how the edge byte is read when it names no edge.
TAppBarSettings SampleSettings()
{
    TAppBarSettings s;
    s.Edge = abeBottom;
    s.Flags = {abfAllowTop, abfAllowBottom, abfAllowFloat};
    s.AutoHide = true;
    s.AlwaysOnTop = false;
    s.SlideEffect = true;
    s.SlideTime = 250;
    s.HorzSizeInc = 2;
    s.VertSizeInc = 3;
    s.VertDockSize = 44;
    s.HorzDockSize = 55;
    s.FloatLeft = -1280;
    s.FloatTop = 7;
    s.FloatRight = -280;
    s.FloatBottom = 67;
    s.MinWidth = 101;
    s.MinHeight = 11;
    s.MaxWidth = 3000;
    s.MaxHeight = 2000;
    s.MinVertDockSize = 12;
    s.MinHorzDockSize = 13;
    s.MaxVertDockSize = 640;
    s.MaxHorzDockSize = 512;
    s.TaskEntry = abtHide;
    return s;
}

// Reads a little-endian 32-bit integer starting at the byte offset; the caller keeps offset + 4
// within the block.
std::int32_t At(const QByteArray &block, int offset)
{
    return qFromLittleEndian<std::int32_t>(block.constData() + offset);
}

TEST(AppBarSettingsBlock, LayoutIsLittleEndianWithZeroPadding)
{
    const QByteArray block = SampleSettings().ToBytes();
    ASSERT_EQ(block.size(), 84);
    // The first integer is the block's own size.
    EXPECT_EQ(At(block, 0), 84);
    EXPECT_EQ(block[4], char(abeBottom));
    EXPECT_EQ(block[5], char(0x1A)); // top, bottom, float
    EXPECT_EQ(block[6], char(1));
    EXPECT_EQ(block[7], char(0));
    EXPECT_EQ(block[8], char(1));
    EXPECT_EQ(block.mid(9, 3), QByteArray(3, '\0'));
    // Seventeen integers follow from offset 12, in field order from SlideTime to MaxHorzDockSize.
    // The last one sits at 12 + 4 * 16 = 76 and ends at 80, where the task-entry byte begins.
    const std::int32_t expected[] = {250, 2, 3, 44, 55, -1280, 7, -280, 67, 101, 11, 3000, 2000, 12, 13, 640, 512};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(At(block, 12 + 4 * i), expected[i]) << "offset " << 12 + 4 * i;
    EXPECT_EQ(block[80], char(abtHide));
    EXPECT_EQ(block.mid(81, 3), QByteArray(3, '\0'));

    const auto back = TAppBarSettings::FromBytes(block);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->ToBytes(), block);
    // A block one byte short or one byte long is rejected, not read in part.
    EXPECT_FALSE(TAppBarSettings::FromBytes(block.left(83)).has_value());
    EXPECT_FALSE(TAppBarSettings::FromBytes(block + '\0').has_value());
}

TEST(AppBarSettingsBlock, DefaultsAreTheBarsDefaults)
{
    const TAppBarSettings defaults;
    EXPECT_EQ(defaults.Edge, abeFloat);
    EXPECT_EQ(defaults.Flags, TAppBarFlags::All());
    EXPECT_FALSE(defaults.AutoHide);
    EXPECT_TRUE(defaults.AlwaysOnTop);
    EXPECT_TRUE(defaults.SlideEffect);
    EXPECT_EQ(defaults.SlideTime, 400);
    EXPECT_EQ(defaults.HorzDockSize, 32);
    EXPECT_EQ(defaults.VertDockSize, 32);
    EXPECT_EQ(defaults.HorzSizeInc, 1);
    EXPECT_EQ(defaults.VertSizeInc, 1);
    // No floating place is stored by default, so the floating rectangle is empty.
    EXPECT_EQ(defaults.FloatRect(), TRect{});
    EXPECT_EQ(defaults.TaskEntry, abtFloatDependent);
}

struct EdgeByteCase {
    unsigned char Byte;
    TAppBarEdge Expected;
};

class EdgeByteTable : public ::testing::TestWithParam<EdgeByteCase> {};

TEST_P(EdgeByteTable, AByteThatNamesNoEdgeReadsAsFloating)
{
    QByteArray block = SampleSettings().ToBytes();
    block[4] = char(GetParam().Byte);
    const auto settings = TAppBarSettings::FromBytes(block);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->Edge, GetParam().Expected);
    EXPECT_EQ(settings->SlideTime, 250) << "the other fields are read as they are";
}

// Bytes 0 to 4 read as the five named edges, and 5 and above as floating. Only the edge byte is
// changed, so SlideTime stays 250.
INSTANTIATE_TEST_SUITE_P(Table, EdgeByteTable,
                         ::testing::Values(EdgeByteCase{0, abeLeft}, EdgeByteCase{1, abeTop}, EdgeByteCase{2, abeRight},
                                           EdgeByteCase{3, abeBottom}, EdgeByteCase{4, abeUnknown},
                                           EdgeByteCase{5, abeFloat}, EdgeByteCase{6, abeFloat},
                                           EdgeByteCase{0x80, abeFloat}, EdgeByteCase{0xFF, abeFloat}));

} // namespace
