// The 84-byte settings block and its registry value.

#include "AppBarFixture.h"

#include "appbar/AppBarSettings.h"
#include "platform/RegistryKey.h"

#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Every field gets its own distinct value, and the float coordinates are negative. A field written
// at the wrong offset or with a lost sign therefore shows up in the layout test.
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

// Reads the little-endian signed 32-bit value starting at byte offset of block. The caller must
// leave four bytes from offset.
std::int32_t At(const QByteArray &block, int offset)
{
    return qFromLittleEndian<std::int32_t>(block.constData() + offset);
}

} // namespace

TEST(AppBarSettingsBlock, LayoutIsLittleEndianWithZeroPadding)
{
    const QByteArray block = SampleSettings().ToBytes();
    ASSERT_EQ(block.size(), 84);
    // The block opens with its own length, 84, as a 32-bit integer.
    EXPECT_EQ(At(block, 0), 84);
    EXPECT_EQ(block[4], char(abeBottom));
    EXPECT_EQ(block[5], char(0x1A)); // top, bottom, float
    // Bytes 6, 7 and 8 hold AutoHide, AlwaysOnTop and SlideEffect, one byte each, as 1 or 0.
    EXPECT_EQ(block[6], char(1));
    EXPECT_EQ(block[7], char(0));
    EXPECT_EQ(block[8], char(1));
    // Bytes 9 to 11 are zero padding, so the integers start on the 4-byte boundary at 12.
    EXPECT_EQ(block.mid(9, 3), QByteArray(3, '\0'));
    const std::int32_t expected[] = {250, 2, 3, 44, 55, -1280, 7, -280, 67, 101, 11, 3000, 2000, 12, 13, 640, 512};
    // The 17 integers fill offsets 12 to 79. For example, SlideTime sits at 12 and MaxHorzDockSize
    // at 12 + 4 * 16 = 76.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(At(block, 12 + 4 * i), expected[i]) << "offset " << 12 + 4 * i;
    // TaskEntry takes byte 80, and three zero bytes finish the block at 84.
    EXPECT_EQ(block[80], char(abtHide));
    EXPECT_EQ(block.mid(81, 3), QByteArray(3, '\0'));

    const auto back = TAppBarSettings::FromBytes(block);
    ASSERT_TRUE(back.has_value());
    // A round trip gives the identical bytes, padding included.
    EXPECT_EQ(back->ToBytes(), block);
    // FromBytes accepts exactly 84 bytes: the 83-byte and 85-byte blocks both give nothing.
    EXPECT_FALSE(TAppBarSettings::FromBytes(block.left(83)).has_value());
    EXPECT_FALSE(TAppBarSettings::FromBytes(block + '\0').has_value());
}

// Each test gets its own temporary XDG_CONFIG_HOME, restored in TearDown. The bar's key name is
// set only after the base SetUp has created the bar.
class AppBarSettingsStoreTest : public AppBarTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        AppBarTest::SetUp();
        bar->SetKeyName("Software\\Oberlinn\\AppBarTest");
    }
    void TearDown() override
    {
        AppBarTest::TearDown();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};

TEST_F(AppBarSettingsStoreTest, SavedBlockLoadsIntoAnotherBar)
{
    bar->SetAutoHide(true);
    bar->SetEdge(abeTop);
    // AutoHide is toggled around SetEdge, so the saved block must carry the final AutoHide value
    // along with the top edge.
    bar->SetAutoHide(false);
    bar->SetFlags({abfAllowTop, abfAllowFloat});
    bar->SetSlideTime(123);
    bar->SetFloatRect(TRect{-5, 6, 700, 80});
    bar->SetMaxHorzDockSize(99);
    bar->SetTaskEntry(abtShow);
    ASSERT_TRUE(bar->SaveBarSettings());

    const auto key = RegistryKey::OpenForReading(RegistryKey::FileForKey("Software\\Oberlinn\\AppBarTest"));
    ASSERT_TRUE(key.has_value());
    ASSERT_TRUE(key->ReadDefaultBinary().has_value());
    EXPECT_EQ(key->ReadDefaultBinary()->size(), 84);

    RecordingBar other(&shell);
    other.SetKeyName("Software\\Oberlinn\\AppBarTest");
    ASSERT_TRUE(other.LoadBarSettings());
    EXPECT_EQ(other.StoredEdge(), abeTop);
    EXPECT_EQ(other.Flags(), (TAppBarFlags{abfAllowTop, abfAllowFloat}));
    EXPECT_FALSE(other.AutoHide());
    EXPECT_EQ(other.SlideTime(), 123);
    EXPECT_EQ(other.FloatRect(), (TRect{-5, 6, 700, 80}));
    EXPECT_EQ(other.MaxHorzDockSize(), 99);
    EXPECT_EQ(other.TaskEntry(), abtShow);
}

TEST_F(AppBarSettingsStoreTest, MissingKeyOrWrongLengthChangesNothing)
{
    bar->SetSlideTime(321);
    EXPECT_FALSE(bar->LoadBarSettings()); // no key yet

    // One writable key is kept open for both writes below. Each write is flushed before the bar
    // loads.
    const auto key = RegistryKey::OpenForWriting(RegistryKey::FileForKey("Software\\Oberlinn\\AppBarTest"));
    ASSERT_TRUE(key.has_value());
    // The sample block cut to 83 bytes, one short of the required length.
    QByteArray shortBlock = SampleSettings().ToBytes().left(83);
    ASSERT_TRUE(key->WriteDefaultBinary(shortBlock));
    ASSERT_TRUE(key->Flush());
    EXPECT_FALSE(bar->LoadBarSettings());
    EXPECT_EQ(bar->SlideTime(), 321);
    // A refused load leaves the bar's own placement untouched: Edge is still abeFloat.
    EXPECT_EQ(bar->Edge(), abeFloat);

    // The full sample block replaces the short one in the same default value.
    ASSERT_TRUE(key->WriteDefaultBinary(SampleSettings().ToBytes()));
    ASSERT_TRUE(key->Flush());
    EXPECT_TRUE(bar->LoadBarSettings());
    EXPECT_EQ(bar->SlideTime(), 250);
    EXPECT_EQ(bar->StoredEdge(), abeBottom);

    // With the root switched to HKEY_LOCAL_MACHINE, both saving and loading report failure.
    bar->SetRootKey("HKEY_LOCAL_MACHINE");
    EXPECT_FALSE(bar->SaveBarSettings());
    EXPECT_FALSE(bar->LoadBarSettings());
}
