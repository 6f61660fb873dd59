// Numbers from the settings file and from design files, at their extremes, through the load and
// into the ticker: each gets a defined value, and the ticker draws frames with them (the build's
// sanitizers end the test at any undefined arithmetic on the way).

#include "TickerTestSupport.h"

#include "settings/FontDescriptionQFont.h"
#include "settings/SettingsStore.h"
#include "settings/ValueText.h"
#include "styles/Styles.h"
#include "ticker/TickerPaint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

using namespace tickertest;

namespace {

// Built fresh on each call, so the settings a load fills and the defaults handed to the store's
// Load never share values between rounds.
TSettings Defaults()
{
    return MakeDefaultSettings(0, QRect(0, 0, 1920, 1080));
}

// Five thousand nines, far past any integer type, so a parse of it has to overflow or refuse.
const QString HugeNumber = QString(5000, u'9');

// The texts every number is tried with.
const QString Extremes[] = {
    QStringLiteral("-2147483648"), QStringLiteral("2147483647"), QStringLiteral("-1"), QStringLiteral("0"),
    QStringLiteral("1"), QStringLiteral("255"), QStringLiteral("256"), QStringLiteral("65536"),
    QStringLiteral("99999999999999999999"), HugeNumber, QStringLiteral("zwölf"), QStringLiteral("$7FFFFFFF"),
    QStringLiteral(""), QStringLiteral("-"),
};

// One temporary directory holds the settings file and the key file; the store is created once and
// reads the file anew on each Load, so a test rewrites the file and loads again for every text it
// tries.
class SettingsFile {
public:
    SettingsFile()
    {
        // With useKeyring off and the key file inside the temporary directory, the protector's key
        // lies next to this run's settings file.
        SecretProtector::Options noKeyring;
        noKeyring.keyFilePath = m_dir.filePath(QStringLiteral("2.0.key"));
        noKeyring.useKeyring = false;
        m_store.emplace(m_dir.filePath(QStringLiteral("2.0.ini")), SecretProtector(noKeyring));
    }

    // Writes the given bytes as the whole settings file and returns what the store makes of them
    // on top of the defaults; the subscriptions read are dropped.
    TSettings Load(const QByteArray &ini)
    {
        QFile file(m_dir.filePath(QStringLiteral("2.0.ini")));
        // Truncate matters because one SettingsFile serves a whole loop: a file shorter than the
        // last must leave none of the last one's lines behind.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(ini);
        file.close();
        TSettings settings = Defaults();
        TSubscriptions subscriptions;
        m_store->Load(settings, Defaults(), subscriptions);
        return settings;
    }

    // The design test creates its Styles folder under this path.
    QString Folder() const { return m_dir.path(); }

private:
    // Declared before m_store, so the directory exists when the constructor builds the store and
    // is removed only after the store is destroyed.
    QTemporaryDir m_dir;
    std::optional<SettingsStore> m_store;
};

// Pairs the QFont made from the description with the description's colour, the form in which a
// band keeps its fonts.
TTickerFont TickerFont(const TFontDescription &font)
{
    return TTickerFont{ToQFont(font), font.Color};
}

// The settings into the ticker's bands, as applying the settings does through the ticker's
// properties (speeds below 1 are stored as 1).
void ApplyToTicker(const TSettings &s, TTickerState &state)
{
    // The stored numbers become enums as they stand; ExpectDefinedValues is what checks that the
    // load kept them within range.
    state.DrawingStyle = TDrawingStyle(s.DrawingStyle);
    state.ShowTickerBottom = s.ShowSubTicker;
    // One row of references per band, top first, so the loop below fills both bands the same way
    // without copying the settings.
    const struct {
        int speed, fadeInterval;
        TColor from, to;
        const TFontDescription &font, &highlight, &separatorFont;
        const QString &separator, &token;
    } bands[] = {
        {s.TopSpeed, s.FadeTopSpeed, s.TopColorFrom, s.TopColorTo, s.TopFont, s.TopHighlightFont, s.TopSeparatorFont,
         s.TopSeparator, s.TopHighlighterToken},
        {s.BottomSpeed, s.FadeBottomSpeed, s.BottomColorFrom, s.BottomColorTo, s.BottomFont, s.BottomHighlightFont,
         s.BottomSeparatorFont, s.BottomSeparator, s.BottomHighlighterToken},
    };
    for (int b = 0; b < 2; ++b) {
        TTickerBand &band = state.Bands[std::size_t(b)];
        band.Speed = std::max(bands[b].speed, 1);
        // Taken unclamped, so every 32-bit interval the load keeps, INT_MIN included, reaches the
        // fade arithmetic.
        band.FadeInterval = bands[b].fadeInterval;
        band.FadeTime = 5000;
        band.FadeAlignment = TAlignment(s.FadeAlignment);
        band.ColorFrom = bands[b].from;
        band.ColorTo = bands[b].to;
        band.Font = TickerFont(bands[b].font);
        band.HighlighterFont = TickerFont(bands[b].highlight);
        band.SeparatorFont = TickerFont(bands[b].separatorFont);
        band.Separator = bands[b].separator;
        band.HighlighterToken = bands[b].token;
        // The first entry begins with "#", so whenever a band's token is "#" the highlighter path
        // is drawn as well.
        band.Text = {QStringLiteral("#Eilmeldung"), QStringLiteral("Zweite Meldung")};
    }
}

// Frames in both drawing styles, with and without speed-up, for long enough that every fade
// turns at least once, at the screen's density and at twice that; the hit areas must make sense.
void RunFrames(const TSettings &settings)
{
    // The loaded style comes first and then both styles explicitly, so every loaded file is drawn
    // in each style at least once.
    const TDrawingStyle styles[] = {TDrawingStyle(settings.DrawingStyle), dsScrollHorizontal, dsBlending};
    for (const qreal ratio : {1.0, 2.0}) {
        for (const TDrawingStyle style : styles) {
            TTickerState state;
            ApplyToTicker(settings, state);
            state.DrawingStyle = style;
            TTickerRenderer renderer;
            // Twelve frames per run; frames 3, 6, 9 and 12 are sped up, and frame 6 passes 10000,
            // the highest value NextFrameCounter gives, in place of its own number.
            for (int frame = 1; frame <= 12; ++frame) {
                for (TTickerBand &band : state.Bands)
                    band.SpeedUp = frame % 3 == 0;
                DrawFrame(renderer, state, frame == 6 ? 10000 : frame, QSize(300, 40), ratio);
                // An ASSERT here leaves RunFrames at the first inverted area; the calling test
                // then goes on with its next text.
                for (const TTickerHitArea &area : state.HitAreas) {
                    ASSERT_LE(area.Left, area.Right);
                    ASSERT_LE(area.Top, area.Bottom);
                }
            }
        }
    }
}

// What the load must make of every number, whatever its text.
void ExpectDefinedValues(const TSettings &s)
{
    EXPECT_GE(s.TopSpeed, 1);
    EXPECT_GE(s.BottomSpeed, 1);
    // Bounds for the enum-valued numbers, which ApplyToTicker casts without a check of its own.
    EXPECT_LE(s.FadeAlignment, 2);
    EXPECT_LE(s.DrawingStyle, 1);
    EXPECT_GE(s.Monitor, 0);
    EXPECT_GT(s.UpdateInterval, 0);
    EXPECT_GE(s.ProxyPort, 0);
    EXPECT_LE(s.ProxyPort, 65535);
    // All six fonts of both bands are checked, with the font's name in the failure message.
    for (const TFontDescription *font : {&s.TopFont, &s.TopHighlightFont, &s.TopSeparatorFont, &s.BottomFont,
                                         &s.BottomHighlightFont, &s.BottomSeparatorFont})
        EXPECT_LE(font->Size, 1638) << font->Name.toStdString();
}

// For each text in Extremes every listed key of every section gets that same text, so numbers of
// every kind meet it in one file.
TEST(ExtremeValues, EveryNumberOfTheSettingsFileGetsADefinedValueAndTheTickerRunsWithIt)
{
    const char *mainNumbers[] = {"TopSpeed", "BottomSpeed", "FadeTopSpeed", "FadeBottomSpeed", "FadeAlignment",
                                 "DrawingStyle", "Monitor", "UpdateInterval", "ShowSubTicker"};
    // Colours, font sizes and a font style of both bands, plus the bottom separator font's colour.
    const char *appearanceNumbers[] = {"TopColorFrom", "TopColorTo", "TopFontSize", "TopFontStyle",
                                       "TopHighlightFontSize", "TopSeparatorFontSize", "BottomFontSize",
                                       "BottomSeparatorFontColor", "BottomColorTo"};
    // One file for the whole loop; Load rewrites it in full each round.
    SettingsFile file;
    for (const QString &extreme : Extremes) {
        const QByteArray text = extreme.toUtf8();
        QByteArray ini = "[General]\n";
        for (const char *name : mainNumbers)
            ini += QByteArray(name) + '=' + text + '\n';
        ini += "[Appearance]\n";
        for (const char *name : appearanceNumbers)
            ini += QByteArray(name) + '=' + text + '\n';
        ini += "[Proxy]\nPort=" + text + "\n";
        // Only the first 30 characters, so HugeNumber does not flood the failure output.
        SCOPED_TRACE(extreme.left(30).toStdString());
        const TSettings settings = file.Load(ini);
        ExpectDefinedValues(settings);
        RunFrames(settings);
        // When ParseDecimalInteger reads "-2147483648" as INT_MIN, both fades must be INT_MIN;
        // where it returns nothing, this loop checks nothing.
        for (int fade : {settings.FadeTopSpeed, settings.FadeBottomSpeed}) {
            // Any 32-bit fade interval is the ticker's to take; texts that are no number give the default.
            if (const std::optional<std::int32_t> number = ParseDecimalInteger(extreme))
                EXPECT_EQ(fade, *number);
        }
    }
}

// Writes a design whose colours and whose font sizes, colours and styles all carry the text, then
// scans the folder and applies the design by name to fresh defaults.
TEST(ExtremeValues, EveryNumberOfADesignFileGetsADefinedValueAndTheTickerRunsWithIt)
{
    SettingsFile file;
    const QString designs = file.Folder() + QStringLiteral("/Styles/");
    // Created before the first write, since QFile does not create the folder itself.
    QDir().mkpath(designs);
    for (const QString &extreme : Extremes) {
        SCOPED_TRACE(extreme.left(30).toStdString());
        QByteArray style = "[Colors]\n";
        for (const char *key : {"TopFrom", "TopTo", "BottomFrom", "BottomTo", "BgFrom", "BgTo"})
            style += QByteArray(key) + '=' + extreme.toUtf8() + '\n';
        for (const char *section : {"TopFont", "TopHighlightFont", "TopSeparatorFont", "BottomFont",
                                    "BottomHighlightFont", "BottomSeparatorFont"})
            style += "[" + QByteArray(section) + "]\nName=DejaVu Sans\nSize=" + extreme.toUtf8() + "\nColor=" +
                     extreme.toUtf8() + "\nStyle=" + extreme.toUtf8() + "\nToken=#\nSeparator=+++\n";
        // Its base name is the one set in settings.Style below; each round overwrites it.
        QFile design(designs + QStringLiteral("Extrem.style"));
        ASSERT_TRUE(design.open(QIODevice::WriteOnly | QIODevice::Truncate));
        design.write(style);
        design.close();

        // Fresh defaults each round, so only this round's design is applied.
        TSettings settings = Defaults();
        settings.Style = QStringLiteral("Extrem");
        // The folder is scanned anew each round, so the file just rewritten is the one applied.
        ApplyStylesNamed(ScanStyleFolders({designs}), settings);
        ExpectDefinedValues(settings);
        RunFrames(settings);
    }
}

// A separator or token far longer than any band still gives frames that end; so does a font
// size that Qt's own measures overflow at (the ticker takes any font it is given).
TEST(ExtremeValues, HugeTextsAndSizesStillGiveFrames)
{
    SettingsFile file;
    // Eight thousand W characters, far wider than the 300-pixel band.
    const QByteArray longText(8000, 'W');
    const TSettings settings = file.Load("[Appearance]\nTopSeparator=" + longText + "\nBottomSeparator=" + longText +
                                         "\nTopHighlighterToken=" + longText + "\n");
    // The load keeps the separator at its full length.
    ASSERT_EQ(settings.TopSeparator.size(), longText.size());
    RunFrames(settings);

    // Made directly, so the INT_MAX sizes below reach the fonts without passing through the load.
    TTickerState state = MakeState({QStringLiteral("Hallo Welt"), QStringLiteral("#Zweite")}, {QStringLiteral("Unten")}, true);
    state.Bands[0].Font.Font.setPointSize(INT_MAX);
    state.Bands[1].SeparatorFont.Font.setPointSize(INT_MAX);
    // A 1-by-1 image is enough surface to measure on; only the measured values are checked.
    const QImage surface(1, 1, QImage::Format_RGB32);
    for (TMeasure measure : {TMeasure::Width, TMeasure::Height})
        EXPECT_GE(MeasureText(surface, QStringLiteral("Hallo Welt"), measure, fkNormal, state.Bands[0]), 0);
    TTickerRenderer renderer;
    for (int frame = 1; frame <= 6; ++frame) {
        // Frames 1 to 3 draw at ratio 1, frames 4 to 6 at ratio 2.
        DrawFrame(renderer, state, frame, QSize(300, 40), frame > 3 ? 2 : 1);
        for (const TTickerHitArea &area : state.HitAreas) {
            ASSERT_LE(area.Left, area.Right);
            ASSERT_LE(area.Top, area.Bottom);
        }
    }
}

} // namespace
