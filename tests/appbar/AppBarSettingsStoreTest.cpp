// The settings block in the registry: a bar saves and loads its settings as a whole.

#include "AppBarFixture.h"

#include "platform/RegistryKey.h"

#include <QTemporaryDir>

#include <limits>

class AppBarSettingsStoreTest : public AppBarTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        // The old value is kept so that TearDown can restore it. The override comes before
        // AppBarTest::SetUp, so the bar is built while XDG_CONFIG_HOME already names this test's
        // temporary folder.
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        AppBarTest::SetUp();
        bar->SetKeyName(KeyName);
    }
    void TearDown() override
    {
        // The base TearDown runs while the temporary XDG_CONFIG_HOME is still set. Only after it
        // does the old environment come back.
        AppBarTest::TearDown();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    // Opens for writing the file that FileForKey gives for KeyName. Store uses it to plant blocks
    // that the bar itself never wrote.
    static std::optional<RegistryKey> Key() { return RegistryKey::OpenForWriting(RegistryKey::FileForKey(KeyName)); }
    // Writes the block as the key's default binary value and flushes it, so a LoadBarSettings call
    // right after sees it. An ASSERT inside this void helper ends only the helper, not the calling
    // test.
    static void Store(const QByteArray &block)
    {
        const auto key = Key();
        ASSERT_TRUE(key.has_value());
        ASSERT_TRUE(key->WriteDefaultBinary(block));
        ASSERT_TRUE(key->Flush());
    }

    static inline const QString KeyName = QStringLiteral("Software\\Oberlinn\\AppBarTest");
    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};

TEST_F(AppBarSettingsStoreTest, SavedBlockLoadsIntoAnotherBar)
{
    // AutoHide is switched on before SetEdge and off after it. The loaded block must then hold
    // edge top together with AutoHide false, which is the bar's final state.
    bar->SetAutoHide(true);
    bar->SetEdge(abeTop);
    bar->SetAutoHide(false);
    bar->SetFlags({abfAllowTop, abfAllowFloat});
    bar->SetSlideTime(123);
    bar->SetFloatRect(TRect{-5, 6, 700, 80});
    bar->SetMaxHorzDockSize(99);
    bar->SetTaskEntry(abtShow);
    ASSERT_TRUE(bar->SaveBarSettings());

    const auto key = RegistryKey::OpenForReading(RegistryKey::FileForKey(KeyName));
    ASSERT_TRUE(key.has_value());
    ASSERT_TRUE(key->ReadDefaultBinary().has_value());
    // The whole setting set lives in one 84-byte default value, not in one value per setting.
    EXPECT_EQ(key->ReadDefaultBinary()->size(), 84);

    // A second bar reads the same key. Loading fills StoredEdge; Edge itself follows only once the
    // window is created, as the parameterised test shows.
    RecordingBar other(&shell);
    other.SetKeyName(KeyName);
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

    TAppBarSettings stored;
    stored.Edge = abeBottom;
    stored.SlideTime = 250;
    // The block is one byte short of 84, so it is refused as a whole. The SlideTime and Edge
    // checks below prove that no field was taken from it.
    Store(stored.ToBytes().left(83));
    EXPECT_FALSE(bar->LoadBarSettings());
    EXPECT_EQ(bar->SlideTime(), 321);
    EXPECT_EQ(bar->Edge(), abeFloat);

    Store(stored.ToBytes());
    EXPECT_TRUE(bar->LoadBarSettings());
    EXPECT_EQ(bar->SlideTime(), 250);
    EXPECT_EQ(bar->StoredEdge(), abeBottom);

    // Once the root is switched to HKEY_LOCAL_MACHINE, both saving and loading report failure.
    bar->SetRootKey("HKEY_LOCAL_MACHINE");
    EXPECT_FALSE(bar->SaveBarSettings());
    EXPECT_FALSE(bar->LoadBarSettings());
}

// Values the file may hold that no bar writes: each gets a defined result.
struct StoredValueCase {
    // The raw byte planted at offset 4, where the block keeps the edge.
    unsigned char EdgeByte;
    std::int32_t SlideTime;
    // The edge expected both after loading and after the window places the bar.
    TAppBarEdge Edge;
    // Whether the auto-hide timer is expected to run after show; when it runs, its interval must
    // equal SlideTime.
    bool TimerTicks;
};

class OutOfRangeStoredValues : public AppBarSettingsStoreTest, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(OutOfRangeStoredValues, GiveADefinedPlaceAndTimer)
{
    const StoredValueCase &c = GetParam();
    TAppBarSettings stored;
    stored.SlideTime = c.SlideTime;
    // A nonzero right and bottom give the float rectangle a size for the abeFloat cases.
    stored.FloatRight = 300;
    stored.FloatBottom = 40;
    QByteArray block = stored.ToBytes();
    // The edge byte is overwritten after ToBytes, so values that no TAppBarEdge produces reach the
    // file.
    block[4] = char(c.EdgeByte);
    Store(block);

    RecordingBar fresh(&shell);
    fresh.SetKeyName(KeyName);
    ASSERT_TRUE(fresh.LoadBarSettings());
    EXPECT_EQ(fresh.StoredEdge(), c.Edge);
    fresh.show(); // creates the window, which places the bar at the loaded edge
    Deliver();
    EXPECT_EQ(fresh.Edge(), c.Edge);
    ASSERT_NE(fresh.AutoHideTimer(), nullptr);
    EXPECT_EQ(fresh.AutoHideTimer()->isActive(), c.TimerTicks);
    if (c.TimerTicks) {
        EXPECT_EQ(fresh.AutoHideTimer()->interval(), c.SlideTime);
    }
    EXPECT_EQ(fresh.Sliding(), false);
}

// Edge bytes 6, 0xFF and 9 fall back to abeFloat, while 1 and 3 give top and bottom. The timer
// runs only for positive slide times: 400 and 1 run at that interval, and 0, -1 and the smallest
// int leave it stopped.
INSTANTIATE_TEST_SUITE_P(Table, OutOfRangeStoredValues,
                         ::testing::Values(StoredValueCase{6, 400, abeFloat, true},
                                           StoredValueCase{0xFF, 1, abeFloat, true},
                                           StoredValueCase{1, 0, abeTop, false},
                                           StoredValueCase{3, -1, abeBottom, false},
                                           StoredValueCase{9, std::numeric_limits<int>::min(), abeFloat, false}));
