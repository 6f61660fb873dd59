/*
 * Tests SettingsStore, which loads a TSettings and the subscriptions from the INI file through
 * RegistryKey and saves them back, protecting the proxy password with a SecretProtector. Most
 * tests either write a raw INI text or save through TempStore, then read single stored texts with
 * Raw or reload with Load, so both the file format and the round trip are checked. Load begins
 * from given start settings and a set of defaults. The tests pin down which fields come from the
 * file, which fall back to the defaults and which keep their start value. They also cover the
 * administrator's Enterprise lock-down, the design loader, case in names, passwords whose key is
 * missing, damaged files, and how failed saves report errors.
 */
#include "SettingsTestSupport.h"
#include "WithoutPermissionOverride.h"

#include "colors/ColorNames.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include <gtest/gtest.h>

using namespace settingstest;

namespace {

// Every stored field away from its default.
TSettings ChangedSettings()
{
    // Starting from the defaults and moving every stored field means that a load or save which
    // skipped any field fails the comparison.
    TSettings s = Defaults();
    s.Position = abeBottom;
    s.Monitor = 1;
    s.Height = 64;
    s.FloatWidth = 1500;
    s.FloatHeight = 400;
    s.FloatTop = 300;
    s.FloatLeft = -200;
    s.Fixed = false;
    s.AutoHide = true;
    s.ShowSubTicker = false;
    s.ShowButtons = false;
    s.ShowTickerOnNotify = false;
    s.PlaySoundOnNotify = false;
    // The comma would make QSettings read a list, and the blank and umlaut exercise escaping.
    s.SoundFile = QStringLiteral("/home/u/Töne/ping, laut.wav");
    s.TopColorFrom = 12937777;
    s.TopColorTo = clNone;
    s.TopFont = TFontDescription{QStringLiteral("DejaVu Sans"), 12, clRed, fsBold | fsItalic};
    // This is a system colour, stored by name as the text-form test shows.
    s.TopHighlightFont = TFontDescription{QStringLiteral("Liberation Serif"), 9, TColor(0xFF00000F), fsUnderline};
    s.TopSeparatorFont = TFontDescription{QStringLiteral("Arial"), 11, clBlue, fsStrikeOut};
    s.TopSpeed = 1;
    s.TopSeparator = QStringLiteral(" ; ");
    s.TopHighlighterToken = QStringLiteral("!!");
    s.BottomColorFrom = clBlack;
    s.BottomColorTo = 0x123456;
    s.BottomFont = TFontDescription{QStringLiteral("Tahoma"), 7, clWhite, 0};
    s.BottomHighlightFont = TFontDescription{QStringLiteral("Arial"), 14, clAqua, fsBold};
    s.BottomSeparatorFont = TFontDescription{QStringLiteral("Arial"), 6, clLime, 15};
    s.BottomSpeed = 5;
    s.BottomSeparator = QStringLiteral("•");
    s.BottomHighlighterToken = QStringLiteral("=");
    s.BgColorFrom = clYellow;
    s.BgColorTo = clNone;
    s.DrawingStyle = 1;
    s.FadeAlignment = 0;
    s.FadeTopSpeed = 9;
    s.FadeBottomSpeed = 2;
    s.SuperOnTop = false;
    s.MsgDock = false;
    s.MsgTop = 40;
    s.MsgLeft = 50;
    s.MsgHeight = 333;
    s.MsgWidth = 444;
    s.MsgAlwaysOnTop = true;
    s.UpdateInterval = 7200000;
    s.Update = QStringLiteral("Hour");
    s.ProxyUse = true;
    s.ProxyBasicAuthentication = true;
    s.ProxyHost = QStringLiteral("proxy.example");
    s.ProxyUsername = QStringLiteral("jörg");
    // An equals sign, a comma, a blank and an umlaut in the password must survive both sealing and
    // INI escaping.
    s.ProxyPassword = QStringLiteral("pa=ss, wörd");
    s.ProxyPort = 3128;
    s.Warnings = false;
    return s;
}

// The defaults, as a load that starts from `start` gives them: a docked message window keeps
// the position it had.
TSettings DefaultsFrom(const TSettings &start)
{
    // The defaults dock the message window, and a docked window's position is neither read nor
    // written. Load therefore leaves MsgLeft and MsgTop as they came in.
    TSettings expected = Defaults();
    expected.MsgLeft = start.MsgLeft;
    expected.MsgTop = start.MsgTop;
    return expected;
}

TEST(SettingsStore, FirstRunYieldsExactlyTheDefaults)
{
    TempStore store;
    TSubscriptions subscriptions;
    // Starting from other values shows that each one comes from the defaults.
    const TSettings loaded = store.Load(&subscriptions, ChangedSettings());
    EXPECT_EQ(loaded, DefaultsFrom(ChangedSettings()));
    EXPECT_EQ(loaded.Position, abeTop);
    EXPECT_EQ(loaded.Height, 50);
    EXPECT_EQ(loaded.FloatWidth, 1920);
    EXPECT_EQ(loaded.UpdateInterval, 900000);
    EXPECT_EQ(loaded.Style, QStringLiteral("User"));
    EXPECT_EQ(loaded.PMShortCut, 16464);
    EXPECT_EQ(loaded.TopFont, (TFontDescription{QStringLiteral("Arial"), 10, clWhite, fsBold}));
    EXPECT_TRUE(subscriptions.FeedPool.isEmpty());
    // The two fixed categories are there even without a file.
    EXPECT_EQ(subscriptions.CategoryList, QStringList({QStringLiteral("Alle anzeigen"), QStringLiteral("Allgemein")}));
}

TEST(SettingsStore, DefaultsFollowThePrimaryMonitor)
{
    // Monitor 2 starts at x = -1280. The floating bar takes the rectangle's left, top and width,
    // and MsgLeft is half the width less 250: 1280 / 2 - 250 = 390.
    const TSettings d = MakeDefaultSettings(2, QRect(-1280, 100, 1280, 1024));
    EXPECT_EQ(d.Monitor, 2);
    EXPECT_EQ(d.FloatLeft, -1280);
    EXPECT_EQ(d.FloatTop, 100);
    EXPECT_EQ(d.FloatWidth, 1280);
    EXPECT_EQ(d.MsgLeft, 640 - 250);
}

TEST(SettingsStore, EveryStoredFieldRoundTrips)
{
    TempStore store;
    const TSettings changed = ChangedSettings();
    TSubscriptions subscriptions;
    // The subscriptions are empty; only the settings are compared after the reload.
    ASSERT_TRUE(store.Store().Save(changed, subscriptions));
    EXPECT_EQ(store.Load(), changed);
}

TEST(SettingsStore, ValuesAreStoredInTheirTextForms)
{
    TempStore store;
    TSettings s = ChangedSettings();
    // Active turns lock-down on; without it PMShortCut is not written, as the lock-down tests
    // show.
    s.Active = true;
    s.PMShortCut = scCtrl | scShift | 116;  // F5
    TSubscriptions subscriptions;
    ASSERT_TRUE(store.Store().Save(s, subscriptions));
    const QStringList appearance = {QStringLiteral("Appearance")};
    // Raw gives the stored text. An empty key path means the main section.
    EXPECT_EQ(store.Raw({}, QStringLiteral("Position")), QStringLiteral("Bottom"));
    EXPECT_EQ(store.Raw({}, QStringLiteral("Fixed")), QStringLiteral("0"));
    EXPECT_EQ(store.Raw({}, QStringLiteral("AutoHide")), QStringLiteral("1"));
    EXPECT_EQ(store.Raw({}, QStringLiteral("FloatLeft")), QStringLiteral("-200"));
    // A colour without a name is written as $ and eight hex digits; 12937777 is 0x00C56A31.
    EXPECT_EQ(store.Raw(appearance, QStringLiteral("TopColorFrom")), QStringLiteral("$00C56A31"));
    EXPECT_EQ(store.Raw(appearance, QStringLiteral("TopColorTo")), QStringLiteral("clNone"));
    EXPECT_EQ(store.Raw(appearance, QStringLiteral("TopFontColor")), QStringLiteral("clRed"));
    // fsBold | fsItalic is stored as the number 3.
    EXPECT_EQ(store.Raw(appearance, QStringLiteral("TopFontStyle")), QStringLiteral("3"));
    EXPECT_EQ(store.Raw(appearance, QStringLiteral("TopFontSize")), QStringLiteral("12"));
    EXPECT_EQ(store.Raw(appearance, QStringLiteral("TopHighlightFontColor")), QStringLiteral("clBtnFace"));
    EXPECT_EQ(store.Raw(appearance, QStringLiteral("BgColorFrom")), QStringLiteral("clYellow"));
    EXPECT_EQ(store.Raw({QStringLiteral("Proxy")}, QStringLiteral("Port")), QStringLiteral("3128"));
    // The key text uses German modifier names, with Umsch before Strg whatever order the bits were
    // combined in.
    EXPECT_EQ(store.Raw({QStringLiteral("Enterprise")}, QStringLiteral("PMShortCut")), QStringLiteral("Umsch+Strg+F5"));
}

struct RawCase {
    const char *name;
    const char *ini;
    // Receives the settings loaded from ini and asserts what they must hold.
    std::function<void(const TSettings &)> check;
};

TEST(SettingsStore, StoredTextsReadAsTheirValuesOrTheDefault)
{
    const TSettings d = Defaults();
    // Integers must be plain decimal within 32 bits; booleans may be any integer, with 0 as false;
    // positions must be spelled exactly; colours may be a name in any case or a number. Where a
    // text fails these rules, the expected value is the default in d.
    const std::vector<RawCase> cases = {
        {"negative integer", "[General]\nHeight=-5\n", [](const TSettings &s) { EXPECT_EQ(s.Height, -5); }},
        {"integer with letters", "[General]\nHeight=12px\n", [&](const TSettings &s) { EXPECT_EQ(s.Height, d.Height); }},
        {"integer with blank", "[General]\nHeight=\" 12\"\n", [&](const TSettings &s) { EXPECT_EQ(s.Height, d.Height); }},
        {"integer beyond 32 bits", "[General]\nHeight=4294967296\n", [&](const TSettings &s) { EXPECT_EQ(s.Height, d.Height); }},
        {"hexadecimal integer", "[General]\nHeight=$20\n", [&](const TSettings &s) { EXPECT_EQ(s.Height, d.Height); }},
        {"empty integer", "[General]\nHeight=\n", [&](const TSettings &s) { EXPECT_EQ(s.Height, d.Height); }},
        {"boolean 2 is true", "[General]\nAutoHide=2\n", [](const TSettings &s) { EXPECT_TRUE(s.AutoHide); }},
        {"boolean -1 is true", "[General]\nAutoHide=-1\n", [](const TSettings &s) { EXPECT_TRUE(s.AutoHide); }},
        {"boolean 0 is false", "[General]\nFixed=0\n", [](const TSettings &s) { EXPECT_FALSE(s.Fixed); }},
        {"boolean text is the default", "[General]\nFixed=false\n", [](const TSettings &s) { EXPECT_TRUE(s.Fixed); }},
        {"position Bottom", "[General]\nPosition=Bottom\n", [](const TSettings &s) { EXPECT_EQ(s.Position, abeBottom); }},
        {"position Float", "[General]\nPosition=Float\n", [](const TSettings &s) { EXPECT_EQ(s.Position, abeFloat); }},
        {"position in other case is left alone", "[General]\nPosition=bottom\n", [](const TSettings &s) { EXPECT_EQ(s.Position, 0); }},
        {"position Left is left alone", "[General]\nPosition=Left\n", [](const TSettings &s) { EXPECT_EQ(s.Position, 0); }},
        {"colour name in any case", "[Appearance]\nTopColorFrom=CLWHITE\n", [](const TSettings &s) { EXPECT_EQ(s.TopColorFrom, clWhite); }},
        {"colour as $ number", "[Appearance]\nTopColorFrom=$00C56A31\n", [](const TSettings &s) { EXPECT_EQ(s.TopColorFrom, 12937777); }},
        {"colour as decimal number", "[Appearance]\nTopColorFrom=12937777\n", [](const TSettings &s) { EXPECT_EQ(s.TopColorFrom, 12937777); }},
        {"system colour", "[Appearance]\nBgColorTo=clBtnFace\n", [](const TSettings &s) { EXPECT_EQ(s.BgColorTo, TColor(0xFF00000F)); }},
        {"colour that is no colour", "[Appearance]\nTopColorFrom=hellblau\n", [&](const TSettings &s) { EXPECT_EQ(s.TopColorFrom, d.TopColorFrom); }},
        {"font parts default one by one", "[Appearance]\nTopFontName=Courier\nTopFontStyle=6\n", [&](const TSettings &s) {
             // Size and colour each fall back on their own, and style 6 reads as italic plus
             // underline.
             EXPECT_EQ(s.TopFont, (TFontDescription{QStringLiteral("Courier"), 10, clWhite, fsItalic | fsUnderline}));
         }},
        {"shortcut with German modifiers", "[Enterprise]\nActive=1\nPMShortCut=Strg+Alt+Entf\n",
         [](const TSettings &s) { EXPECT_EQ(s.PMShortCut, scCtrl | scAlt | 46); }},
        {"shortcut text that names nothing", "[Enterprise]\nActive=1\nPMShortCut=Strg+Quatsch\n",
         [](const TSettings &s) { EXPECT_EQ(s.PMShortCut, 0); }},
        {"user's own text kept as is", "[General]\nSoundFile=C:\\\\Sounds\\\\a.wav\nUpdate=Start\n", [](const TSettings &s) {
             // The INI text doubles each backslash, so the path reads back with single ones and is
             // otherwise kept as written.
             EXPECT_EQ(s.SoundFile, QStringLiteral("C:\\Sounds\\a.wav"));
             EXPECT_EQ(s.Update, QStringLiteral("Start"));
         }},
        {"speeds below 1 are 1", "[General]\nTopSpeed=0\nBottomSpeed=-2147483648\n", [](const TSettings &s) {
             // Both 0 and the smallest 32-bit number clamp up to 1 rather than falling back to the
             // default.
             EXPECT_EQ(s.TopSpeed, 1);
             EXPECT_EQ(s.BottomSpeed, 1);
         }},
        {"choices beyond the last are the default", "[General]\nFadeAlignment=256\nDrawingStyle=2\n", [&](const TSettings &s) {
             // Out-of-range choices fall back to the default rather than being clamped.
             EXPECT_EQ(s.FadeAlignment, d.FadeAlignment);
             EXPECT_EQ(s.DrawingStyle, d.DrawingStyle);
         }},
        {"fade intervals take any 32-bit number", "[General]\nFadeTopSpeed=-2147483648\nFadeBottomSpeed=2147483647\n",
         [](const TSettings &s) {
             EXPECT_EQ(s.FadeTopSpeed, std::numeric_limits<std::int32_t>::min());
             EXPECT_EQ(s.FadeBottomSpeed, std::numeric_limits<std::int32_t>::max());
         }},
        {"no monitor below 0", "[General]\nMonitor=-1\n", [&](const TSettings &s) { EXPECT_EQ(s.Monitor, d.Monitor); }},
        {"a refresh period of 0 is the default", "[General]\nUpdate=Minute\nUpdateInterval=0\n",
         [&](const TSettings &s) { EXPECT_EQ(s.UpdateInterval, d.UpdateInterval); }},
        {"refreshing only at start keeps 0", "[General]\nUpdate=Start\nUpdateInterval=0\n",
         [](const TSettings &s) { EXPECT_EQ(s.UpdateInterval, 0); }},
        {"proxy port beyond 16 bits", "[Proxy]\nPort=70000\n", [&](const TSettings &s) { EXPECT_EQ(s.ProxyPort, d.ProxyPort); }},
        {"font size beyond 1638 points", "[Appearance]\nTopFontSize=1639\nBottomFontSize=1638\n", [&](const TSettings &s) {
             // 1638 is the largest size accepted; one more gives the default.
             EXPECT_EQ(s.TopFont.Size, d.TopFont.Size);
             EXPECT_EQ(s.BottomFont.Size, 1638);
         }},
        {"value of another kind", "[General]\nHeight=1, 2\nSoundFile=@ByteArray(x)\n", [&](const TSettings &s) {
             // A list and a byte array are not strings, so both fields keep their defaults.
             EXPECT_EQ(s.Height, d.Height);
             EXPECT_EQ(s.SoundFile, d.SoundFile);
         }},
    };
    for (const RawCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh store, so no case reads another case's file.
        TempStore store;
        store.WriteIni(c.ini);
        c.check(store.Load());
    }
}

TEST(SettingsStore, FloatingExcludesPresentationMode)
{
    // Each case pairs a position with whether presentation mode survives it.
    const struct {
        const char *position;
        bool presentationMode;
    } cases[] = {{"Float", false}, {"Top", true}, {"Bottom", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        TempStore store;
        // Lock-down is on in every case; only the position changes.
        store.WriteIni(QByteArray("[General]\nPosition=") + c.position + "\n[Enterprise]\nActive=1\nPresentationMode=1\n");
        const TSettings s = store.Load();
        EXPECT_TRUE(s.Active);
        // PresentationMode=1 is kept for Top and Bottom but reads as off for a floating bar.
        EXPECT_EQ(s.PresentationMode, c.presentationMode);
    }
}

TEST(SettingsStore, ADesignOtherThanUserIgnoresAndKeepsAppearance)
{
    TempStore store;
    // The style names a design other than User, so the appearance comes from the design loader and
    // the Appearance section is not read.
    store.WriteIni("[General]\nStyle=Blau\n[Appearance]\nTopColorFrom=clRed\nTopSeparator=xx\n");
    SettingsStore settingsStore = store.Store();
    QStringList designsAsked;
    // The loader gets the settings with Style already read and may set appearance fields; it
    // records each call.
    settingsStore.SetDesignLoader([&](TSettings &s) {
        designsAsked << s.Style;
        s.TopColorFrom = clGreen;
    });
    TSettings s;
    TSubscriptions subscriptions;
    settingsStore.Load(s, Defaults(), subscriptions);
    EXPECT_EQ(designsAsked, QStringList{QStringLiteral("Blau")});
    EXPECT_EQ(s.TopColorFrom, clGreen);
    EXPECT_TRUE(s.TopSeparator.isEmpty()) << "nothing read from Appearance";

    s.TopColorFrom = clBlue;
    s.TopSeparator = QStringLiteral("changed");
    // Changed appearance values are not saved under a design: the Appearance section keeps its two
    // values and gains no others.
    ASSERT_TRUE(settingsStore.Save(s, subscriptions));
    EXPECT_EQ(store.Raw({QStringLiteral("Appearance")}, QStringLiteral("TopColorFrom")), QStringLiteral("clRed"));
    EXPECT_EQ(store.Raw({QStringLiteral("Appearance")}, QStringLiteral("TopSeparator")), QStringLiteral("xx"));
    EXPECT_FALSE(store.Raw({QStringLiteral("Appearance")}, QStringLiteral("TopFontName")).has_value());
}

TEST(SettingsStore, UserDesignWithoutLoaderReadsAppearance)
{
    TempStore store;
    // With Style User and no loader set, Appearance is read directly.
    store.WriteIni("[General]\nStyle=User\n[Appearance]\nTopColorFrom=clRed\n");
    EXPECT_EQ(store.Load().TopColorFrom, clRed);
}

TEST(SettingsStore, DockedMessageWindowKeepsItsUndockedPosition)
{
    TempStore store;
    // The window is docked, so the stored 33 and 44 belong to the undocked window.
    store.WriteIni("[General]\nMsgDock=1\nMsgLeft=33\nMsgTop=44\n");
    TSettings start;
    start.MsgLeft = 7;
    start.MsgTop = 8;
    TSettings s = store.Load(nullptr, start);
    EXPECT_EQ(s.MsgLeft, 7) << "not read while docked";
    EXPECT_EQ(s.MsgTop, 8);

    // Moving the docked window must leave 33 and 44 on disk.
    s.MsgLeft = 999;
    s.MsgTop = 998;
    TSubscriptions subscriptions;
    ASSERT_TRUE(store.Store().Save(s, subscriptions));
    EXPECT_EQ(store.Raw({}, QStringLiteral("MsgLeft")), QStringLiteral("33")) << "not written while docked";
    EXPECT_EQ(store.Raw({}, QStringLiteral("MsgTop")), QStringLiteral("44"));

    // Once undocked, the save writes the position and a reload reads it back.
    s.MsgDock = false;
    ASSERT_TRUE(store.Store().Save(s, subscriptions));
    EXPECT_EQ(store.Raw({}, QStringLiteral("MsgLeft")), QStringLiteral("999"));
    EXPECT_EQ(store.Load().MsgLeft, 999);
}

TEST(SettingsStore, WithoutLockDownPresentationModeIsNeitherReadNorWritten)
{
    TempStore store;
    // Active=0 turns lock-down off, so the Enterprise values in the file are ignored on load.
    store.WriteIni("[Enterprise]\nActive=0\nPresentationMode=1\nNoExit=1\nMaxFeeds=3\n");
    TSettings start;
    start.NoExit = true;  // left over from anything: without lock-down the defaults apply
    TSettings s = store.Load(nullptr, start);
    EXPECT_FALSE(s.Active);
    EXPECT_FALSE(s.PresentationMode);
    EXPECT_FALSE(s.NoExit);
    // -1 is the default MaxFeeds; the file's 3 is not read.
    EXPECT_EQ(s.MaxFeeds, -1);

    s.PresentationMode = false;
    s.PMShortCut = scAlt | 'Q';
    TSubscriptions subscriptions;
    // Without lock-down, the save leaves the stored PresentationMode=1 alone and writes no
    // PMShortCut.
    ASSERT_TRUE(store.Store().Save(s, subscriptions));
    EXPECT_EQ(store.Raw({QStringLiteral("Enterprise")}, QStringLiteral("PresentationMode")), QStringLiteral("1"));
    EXPECT_FALSE(store.Raw({QStringLiteral("Enterprise")}, QStringLiteral("PMShortCut")).has_value());
}

TEST(SettingsStore, AdministratorsLockDownValuesSurviveEverySave)
{
    TempStore store;
    // This covers every lock-down value an administrator may set, plus AdminNote, which must come
    // through unchanged.
    const QByteArray enterprise =
        "[Enterprise]\nActive=1\nMaxFeeds=5\nAllowFeedChange=0\nShowFeedConfig=0\nShowDesignConfig=0\n"
        "ShowConnectionConfig=0\nShowOnlyTopTicker=1\nPresentationMode=0\nPMShortCut=Strg+P\nPMAutoHide=0\n"
        "Terminal_Compatibility_Mode=1\nHidePMConfig=1\nShowLogo=1\nLogoWidth=200\nNoExit=1\nNoUpdateLimit=1\n"
        "NoContextMenu=1\nHideSaveAsMenu=1\nNoResizeGrip=1\nAdminNote=do not touch\n";
    store.WriteIni(enterprise);
    // Started from other values: everything the file does not hold comes from the defaults.
    TSettings s = store.Load(nullptr, ChangedSettings());
    TSettings expected = DefaultsFrom(ChangedSettings());
    expected.Active = true;
    expected.MaxFeeds = 5;
    expected.AllowFeedChange = false;
    expected.ShowFeedConfig = false;
    expected.ShowDesignConfig = false;
    expected.ShowConnectionConfig = false;
    expected.ShowOnlyTopTicker = true;
    expected.PMAutoHide = false;
    expected.Terminal_Compatibility_Mode = true;
    expected.HidePMConfig = true;
    expected.ShowLogo = true;
    expected.LogoWidth = 200;
    expected.NoExit = true;
    expected.NoUpdateLimit = true;
    expected.NoContextMenu = true;
    expected.HideSaveAsMenu = true;
    expected.NoResizeGrip = true;
    EXPECT_EQ(s, expected);

    // The program changes what it may and tries to change what it may not.
    s.PresentationMode = true;
    s.PMShortCut = scCtrl | 'L';
    s.MaxFeeds = -1;
    s.NoExit = false;
    s.Active = true;
    TSubscriptions subscriptions;
    // Each of the three saves must leave the administrator's values as they are.
    for (int save = 0; save < 3; ++save)
        ASSERT_TRUE(store.Store().Save(s, subscriptions));

    const QStringList key = {QStringLiteral("Enterprise")};
    // Only PresentationMode and PMShortCut take the program's values; the program's own MaxFeeds,
    // NoExit and Active are not written.
    EXPECT_EQ(store.Raw(key, QStringLiteral("PresentationMode")), QStringLiteral("1"));
    EXPECT_EQ(store.Raw(key, QStringLiteral("PMShortCut")), QStringLiteral("Strg+L"));
    const std::pair<const char *, const char *> untouched[] = {
        {"Active", "1"}, {"MaxFeeds", "5"}, {"AllowFeedChange", "0"}, {"ShowFeedConfig", "0"},
        {"ShowDesignConfig", "0"}, {"ShowConnectionConfig", "0"}, {"ShowOnlyTopTicker", "1"},
        {"PMAutoHide", "0"}, {"Terminal_Compatibility_Mode", "1"}, {"HidePMConfig", "1"},
        {"ShowLogo", "1"}, {"LogoWidth", "200"}, {"NoExit", "1"}, {"NoUpdateLimit", "1"},
        {"NoContextMenu", "1"}, {"HideSaveAsMenu", "1"}, {"NoResizeGrip", "1"}, {"AdminNote", "do not touch"},
    };
    for (const auto &[name, value] : untouched)
        EXPECT_EQ(store.Raw(key, QString::fromLatin1(name)), QString::fromLatin1(value)) << name;
}

// Every "name=" line of an INI text, with the section it stands in: "Section/name".
QStringList IniEntries(const QByteArray &text)
{
    QStringList entries;
    // Entries before any header belong to General, the name QSettings gives the main section.
    QString section = QStringLiteral("General");
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // The brackets are cut off and the section name keeps its case; an entry's name is
        // whatever stands before its first =, and values are ignored.
        if (line.startsWith(u'['))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(u'='))
            entries << section + u'/' + line.section(u'=', 0, 0);
    }
    return entries;
}

// Names written by hand in any case are read like the program's own; a save writes the names in
// the program's spelling, replacing rather than doubling what stood under another case.
TEST(SettingsStore, NamesAreReadInAnyCaseAndWrittenInTheirOwnSpelling)
{
    TempStore store;
    // Every name here is in a spelling other than the program's own, including the feed's nested
    // url and TICKER values.
    store.WriteIni("[General]\nheight=77\nSTYLE=User\nfadeTopSpeed=9\n"
                   "[enterprise]\nactive=1\nmaxfeeds=5\npresentationmode=1\n"
                   "[PROXY]\nhost=proxy.example\nPort=3128\n"
                   "[appearance]\ntopcolorfrom=clRed\n"
                   "[feeds]\nHeise\\url=http://heise.example/rss\nHeise\\TICKER=1\n");
    TSubscriptions subscriptions;
    TSettings s = store.Load(&subscriptions, Defaults());
    EXPECT_EQ(s.Height, 77);
    EXPECT_EQ(s.FadeTopSpeed, 9);
    EXPECT_TRUE(s.Active);
    EXPECT_EQ(s.MaxFeeds, 5);
    EXPECT_TRUE(s.PresentationMode);
    EXPECT_EQ(s.ProxyHost, QStringLiteral("proxy.example"));
    EXPECT_EQ(s.ProxyPort, 3128);
    EXPECT_EQ(s.TopColorFrom, clRed);
    ASSERT_EQ(subscriptions.FeedPool.size(), 1);
    EXPECT_EQ(subscriptions.FeedPool[0].Link, QStringLiteral("http://heise.example/rss"));
    // TICKER=1 puts the feed in the top band.
    EXPECT_EQ(subscriptions.TopFeeds.size(), 1);

    s.Height = 80;
    s.PresentationMode = false;
    // Height and PresentationMode change, and the save writes them under the program's spelling.
    ASSERT_TRUE(store.Store().Save(s, subscriptions));
    // ReadIni gives the raw bytes, so the check sees every name as it is spelled on disk.
    const QStringList entries = IniEntries(store.ReadIni());
    // No name may appear twice when case is ignored: the save replaced the hand-written spelling
    // instead of adding its own beside it.
    for (const QString &entry : entries)
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [&](const QString &other) { return other.compare(entry, Qt::CaseInsensitive) == 0; }),
                  1)
            << "doubled: " << entry.toStdString();
    // Section and value names that the program writes come out in its own spelling.
    for (const char *spelled : {"General/Height", "General/Style", "General/FadeTopSpeed", "Enterprise/PresentationMode",
                                "Proxy/Host", "Proxy/Port", "Appearance/TopColorFrom", "Feeds/Heise\\URL", "Feeds/Heise\\Ticker"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(spelled))) << spelled;
    // The administrator's values stay as they were written.
    EXPECT_TRUE(entries.contains(QStringLiteral("Enterprise/active")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Enterprise/maxfeeds")));

    const TSettings reloaded = store.Load(nullptr, Defaults());
    EXPECT_EQ(reloaded.Height, 80);
    EXPECT_TRUE(reloaded.Active);
    EXPECT_EQ(reloaded.MaxFeeds, 5);
    // The save wrote PresentationMode as off over the file's presentationmode=1, which lock-down
    // allows.
    EXPECT_FALSE(reloaded.PresentationMode);
    EXPECT_EQ(reloaded.ProxyHost, QStringLiteral("proxy.example"));
}

TEST(SettingsStore, LegacyPasswordIsReadAndStoredProtectedByTheNextSave)
{
    TempStore store;
    const QString legacy = SecretProtector::ToLegacyForm(QStringLiteral("geheim!"));
    // A legacy form equal to the clear text would make the test prove nothing.
    ASSERT_NE(legacy, QStringLiteral("geheim!"));
    {
        // The value is written through RegistryKey alone, so the file holds the legacy form.
        auto key = RegistryKey::OpenForWriting(store.IniPath());
        key->OpenSubKey(QStringLiteral("Proxy"))->WriteString(QStringLiteral("Password"), legacy);
    }
    TSettings s = store.Load();
    EXPECT_EQ(s.ProxyPassword, QStringLiteral("geheim!"));

    TSubscriptions subscriptions;
    ASSERT_TRUE(store.Store().Save(s, subscriptions));
    const QString stored = store.Raw({QStringLiteral("Proxy")}, QStringLiteral("Password")).value_or(QString());
    // The next save seals the password, and the sealed form loads to the same password.
    EXPECT_TRUE(SecretProtector::IsProtectedForm(stored)) << stored.toStdString();
    EXPECT_EQ(store.Load().ProxyPassword, QStringLiteral("geheim!"));
}

TEST(SettingsStore, ProxyPasswordIsNowhereInClear)
{
    TempStore store;
    TSettings s = Defaults();
    const QString password = QStringLiteral("Sehr-Geheim-Pässwort-42");
    s.ProxyPassword = password;
    TSubscriptions subscriptions;
    ASSERT_TRUE(store.Store().Save(s, subscriptions));
    ASSERT_TRUE(store.Store().Save(s, subscriptions));

    // Both files are searched as raw bytes.
    const QByteArray ini = store.ReadIni();
    const QByteArray keyFile = store.ReadKeyFile();
    ASSERT_FALSE(ini.isEmpty());
    ASSERT_EQ(keyFile.size(), 32);
    // These are the forms in which the password could leak: UTF-8, Latin-1, raw UTF-16, base64,
    // the legacy form and a plain-ASCII prefix.
    const QByteArray forms[] = {
        password.toUtf8(), password.toLatin1(),
        QByteArray(reinterpret_cast<const char *>(password.utf16()), password.size() * 2),
        password.toUtf8().toBase64(), SecretProtector::ToLegacyForm(password).toUtf8(),
        QByteArray("Sehr-Geheim"),
    };
    for (const QByteArray &form : forms) {
        EXPECT_FALSE(ini.contains(form)) << form.toStdString();
        EXPECT_FALSE(keyFile.contains(form)) << form.toStdString();
    }
    // No group or other permission bit may be set on the key file.
    EXPECT_EQ(QFile::permissions(store.KeyPath()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    // None of these forms is on disk, yet the password loads back.
    EXPECT_EQ(store.Load().ProxyPassword, password);
}

// A password stored under a key that a run cannot load reads as none in that run, but the
// run's saves leave it as it is stored, so that it is there again once the key is back.
TEST(SettingsStore, AStoredPasswordWhoseKeyIsMissingSurvivesSavesUntilTheKeyIsBack)
{
    // Each case breaks the key file in its own way after a password has been sealed with it.
    const struct {
        const char *name;
        std::function<void(const QString &keyPath)> breakKey;
    } cases[] = {
        {"no key file", [](const QString &path) { QFile::remove(path); }},
        {"key file cut short", [](const QString &path) {
             // The file ends up with three bytes where 32 are needed.
             QFile file(path);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write("abc");
         }},
        {"key file that cannot be read", [](const QString &path) {
             QFile::remove(path);
             // A folder in the file's place cannot be read as a key.
             QDir().mkpath(path);
         }},
        {"key file holding another key", [](const QString &path) {
             QFile file(path);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             // The length is right, but the key is a different one.
             file.write(QByteArray(32, 'x'));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        TSettings s = Defaults();
        s.ProxyPassword = QStringLiteral("geheim");
        TSubscriptions subscriptions;
        ASSERT_TRUE(store.Store().Save(s, subscriptions));
        const QString stored = store.Raw({QStringLiteral("Proxy")}, QStringLiteral("Password")).value_or(QString());
        ASSERT_TRUE(SecretProtector::IsProtectedForm(stored));
        const QByteArray key = store.ReadKeyFile();
        ASSERT_EQ(key.size(), 32);

        c.breakKey(store.KeyPath());
        TSettings withoutKey = store.Load(nullptr, Defaults());
        // The password cannot be opened, so it reads as empty.
        EXPECT_TRUE(withoutKey.ProxyPassword.isEmpty());
        withoutKey.Height = 77;
        const TSaveResult saved = store.Store().Save(withoutKey, subscriptions);
        EXPECT_TRUE(saved.Written);
        // The empty password came from the failed load, so the save reports nothing lost and keeps
        // the sealed form.
        EXPECT_FALSE(saved.PasswordNotSaved);
        EXPECT_EQ(store.Raw({QStringLiteral("Proxy")}, QStringLiteral("Password")), stored);
        EXPECT_EQ(store.Raw({}, QStringLiteral("Height")), QStringLiteral("77"));

        // The key is back.
        QDir(store.KeyPath()).removeRecursively();
        // Any folder left in the key file's place is gone by now, and the original 32 bytes go
        // back into the file.
        QFile file(store.KeyPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(key);
        file.close();
        // With the original key back, the form that the broken runs left alone opens again.
        EXPECT_EQ(store.Load(nullptr, Defaults()).ProxyPassword, QStringLiteral("geheim"));
    }
}

// Where no key can be kept, a new password is not written (never in clear), the stored one
// stays, and the save says so.
TEST(SettingsStore, ANewPasswordThatCannotBeProtectedIsReportedAndTheStoredOneKept)
{
    TempStore store;
    const QString legacy = SecretProtector::ToLegacyForm(QStringLiteral("alt"));
    // The stored password is in legacy form, which opens without a key.
    store.WriteIni("[Proxy]\nPassword=" + legacy.toLatin1() + "\n");
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The key file's folder would have to be where a file is.
    const SettingsStore noKey(store.IniPath(), KeyFileProtector(dir.filePath(QStringLiteral("file/2.0.key"))));
    TSettings s = Defaults();
    TSubscriptions subscriptions;
    noKey.Load(s, Defaults(), subscriptions);
    EXPECT_EQ(s.ProxyPassword, QStringLiteral("alt"));

    s.ProxyPassword = QStringLiteral("neu");
    // The settings are written, but the new password cannot be sealed: the legacy value stays and
    // the new one appears nowhere in the file.
    const TSaveResult failed = noKey.Save(s, subscriptions);
    EXPECT_TRUE(failed.Written);
    // Written is true because the rest of the save succeeded; PasswordNotSaved tells the caller
    // that the password was not saved.
    EXPECT_TRUE(failed.PasswordNotSaved);
    EXPECT_EQ(store.Raw({QStringLiteral("Proxy")}, QStringLiteral("Password")), legacy);
    EXPECT_FALSE(store.ReadIni().contains("neu"));

    s.ProxyPassword.clear();
    const TSaveResult cleared = noKey.Save(s, subscriptions);
    EXPECT_FALSE(cleared.PasswordNotSaved) << "an empty password needs no key";
    // The empty password replaces the legacy one.
    EXPECT_EQ(store.Raw({QStringLiteral("Proxy")}, QStringLiteral("Password")), QString());
}

QByteArray randomBytes(std::size_t count, unsigned seed)
{
    // A fixed seed gives the same garbage on every run.
    std::mt19937 generator(seed);
    QByteArray bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.append(char(generator() & 0xFF));
    return bytes;
}

TEST(SettingsStore, DamagedFilesLoadWithDefaultsAndTheNextSaveWritesAGoodFile)
{
    TempStore good;
    TSubscriptions pool;
    pool.FeedPool = {TFeedClass{QStringLiteral("Heise"), QStringLiteral("http://h/rss"), QStringLiteral("IT"), 1, 0, 0}};
    // This is a good file with every field changed and one feed, to be cut and spoiled below.
    ASSERT_TRUE(good.Store().Save(ChangedSettings(), pool));
    // The text of the good file, which the cases cut short or mix with garbage.
    const QByteArray full = good.ReadIni();

    // A file cut short keeps what stands before the cut (the main values) and loses the rest
    // (the proxy, at the end); a file with nothing readable gives the defaults.
    const struct {
        const char *name;
        QByteArray content;
        bool keepsItsStart;
    } cases[] = {
        {"truncated", full.left(full.size() / 2), true},
        {"cut inside a section header", full.left(full.indexOf("[Feeds") + 4), true},
        {"binary garbage", randomBytes(4096, 7), false},
        {"garbage after a valid start", full.left(200) + randomBytes(500, 11), true},
        {"values of the wrong kind", "[General]\nHeight=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x12)\nMonitor=1, 2\n"
                                     "[Appearance]\nTopFontSize=@ByteArray(12)\n[Feeds]\nx=1\n", false},
        {"empty file", QByteArray(), false},
    };
    const TSettings start = ChangedSettings();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        store.WriteIni(c.content);
        TSubscriptions subscriptions;
        const TSettings loaded = store.Load(&subscriptions, start);
        // The two fixed categories head the list whatever the file held.
        EXPECT_EQ(subscriptions.CategoryList.mid(0, 2), QStringList({QStringLiteral("Alle anzeigen"), QStringLiteral("Allgemein")}));
        if (c.keepsItsStart) {
            EXPECT_EQ(loaded.Height, ChangedSettings().Height);
            EXPECT_EQ(loaded.ProxyHost, Defaults().ProxyHost);
        } else {
            // Nothing in the file is readable, so every field takes its default except the docked
            // message window's place.
            EXPECT_EQ(loaded, DefaultsFrom(start));
        }

        // After any damage, one save writes a file that reloads to exactly what was saved, feeds
        // included.
        const TSettings next = ChangedSettings();
        ASSERT_TRUE(store.Store().Save(next, pool));
        TSubscriptions reloaded;
        EXPECT_EQ(store.Load(&reloaded), next);
        EXPECT_EQ(reloaded.FeedPool, pool.FeedPool);
    }
}

TEST(SettingsStore, AStoreThatCannotBeWrittenDropsTheWritesButRebuildsTheBands)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The settings folder would have to be where the file blocker is, so nothing can be written;
    // the key file lies elsewhere.
    const SettingsStore store(dir.filePath(QStringLiteral("blocker/2.0.ini")), KeyFileProtector(dir.filePath(QStringLiteral("k"))));
    TSubscriptions subscriptions;
    subscriptions.FeedPool = {TFeedClass{QStringLiteral("A"), QStringLiteral("http://a"), QStringLiteral("Allgemein"), 2, 0, 0}};
    // The save fails, yet the bands are still rebuilt from FeedPool, and this feed lands in
    // BottomFeeds.
    EXPECT_FALSE(store.Save(Defaults(), subscriptions));
    ASSERT_EQ(subscriptions.BottomFeeds.size(), 1);
    EXPECT_EQ(subscriptions.BottomFeeds.first().Title, QStringLiteral("A"));
}

// A save that fails says why, in the system's words, with the path that failed: the caller shows
// it to the user, whose change would otherwise be gone at the next start unannounced.
TEST(SettingsStore, AFailedSaveSaysWhyInTheSystemsWords)
{
    // Each case spoils the file system in one way. It names the path the error must report and the
    // errno whose message the error must carry.
    const struct {
        const char *what;
        std::function<void(const QString &ini)> prepare;
        QString failingPath;  // relative to the folder of the settings file
        int error;
    } cases[] = {
        {"read-only file",
         [](const QString &ini) {
             // An empty file is made read-only for everyone.
             QFile(ini).open(QIODevice::WriteOnly);
             QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
         },
         QStringLiteral("2.0.ini"), EACCES},
        {"read-only folder",
         [](const QString &ini) {
             QFile(ini).open(QIODevice::WriteOnly);
             // The folder keeps read and search but loses write, so no file can be created in it;
             // the error names the folder.
             QFile::setPermissions(QFileInfo(ini).absolutePath(), QFile::ReadOwner | QFile::ExeOwner);
         },
         QString(), EACCES},
        {"folder that is a file",
         [](const QString &ini) {
             QDir(QFileInfo(ini).absolutePath()).removeRecursively();
             // A file now stands where the folder was, so paths below it fail with ENOTDIR.
             QFile(QFileInfo(ini).absolutePath()).open(QIODevice::WriteOnly);
         },
         QString(), ENOTDIR},
        {"file that is a folder", [](const QString &ini) { QDir().mkpath(ini); }, QStringLiteral("2.0.ini"), EISDIR},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        // Each case gets a fresh folder, so one case's permission changes do not reach the next.
        const QString folder = dir.filePath(QStringLiteral("Strandline"));
        const QString ini = folder + QStringLiteral("/2.0.ini");
        ASSERT_TRUE(QDir().mkpath(folder));
        c.prepare(ini);
        const SettingsStore store(ini, KeyFileProtector(dir.filePath(QStringLiteral("k"))));
        TSubscriptions subscriptions;
        TSaveResult saved;
        {
            const WithoutPermissionOverride asAnyUser;
            saved = store.Save(ChangedSettings(), subscriptions);
        }
        // Write access comes back so that QTemporaryDir can remove the folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(saved.Written) << c.what;
        const QString path = c.failingPath.isEmpty() ? folder : folder + u'/' + c.failingPath;
        // The expected text is the path, a colon and a blank, then the strerror message in the
        // local encoding; for the read-only file, the path is the folder followed by /2.0.ini.
        EXPECT_EQ(saved.Error, path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(c.error))) << c.what;
    }

    // A save that succeeds has nothing to say.
    TempStore good;
    TSubscriptions subscriptions;
    const TSaveResult saved = good.Store().Save(ChangedSettings(), subscriptions);
    EXPECT_TRUE(saved.Written);
    EXPECT_TRUE(saved.Error.isEmpty());
}

} // namespace
