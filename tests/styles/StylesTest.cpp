/*
 * Tests the design layer: colours written as text, font descriptions passed through QFont, reading
 * and writing .style files, scanning design folders, applying designs to settings and checking
 * design names. Settings start from defaults(). DesignOf turns settings into a design, and
 * ApplyDesign or ApplyStyle turn it back. Tests that use the global StyleList fill it and clear it
 * again. Files live in temporary folders.
 */
#include "colors/ColorNames.h"
#include "colors/ResolvedColor.h"
#include "platform/AppPaths.h"
#include "settings/FontDescriptionQFont.h"
#include "settings/SettingsStore.h"
#include "styles/IniFile.h"
#include "styles/Styles.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TSettings defaults()
{
    return MakeDefaultSettings(0, QRect(0, 0, 1920, 1080));
}

// Creates an empty file after making its parent folders; the scan tests need only the names.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

QStringList names(const TStyleList &list)
{
    QStringList result;
    for (const TStyles &style : list)
        result << style.Name;
    return result;
}

// Each pair is checked both ways: a colour with a name is written as that name, any other as '$'
// and eight hex digits, and reading the text gives the same colour back; TColor(0xFF000019) has no
// name, so it stays hexadecimal.
TEST(ColorText, IdentifiersAndHexadecimalTexts)
{
    const struct {
        TColor color;
        const char *text;
    } cases[] = {
        {12937777, "$00C56A31"}, {clWhite, "clWhite"}, {clBlack, "clBlack"}, {0x00FFFF, "clYellow"},
        {clNone, "clNone"}, {clDefault, "clDefault"}, {TColor(0xFF00000F), "clBtnFace"},
        {TColor(0xFF000008), "clWindowText"}, {TColor(0xFF000019), "$FF000019"}, {0xC0DCC0, "clMoneyGreen"},
        {0x123456, "$00123456"}, {TColor(0x80000000u), "$80000000"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ColorToString(c.color), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.text)), c.color) << c.text;
    }
}

// Reading accepts names in any case, '$' with fewer digits, and decimal numbers either signed
// (-16777201 is 0xFF00000F as 32 bits) or unsigned (4278190095); 4294967296 is one past 32 bits
// and is refused, as are unknown names, empty text and a bare '$'.
TEST(ColorText, ReadingAcceptsAnyCaseAndDecimalNumbers)
{
    const struct {
        const char *text;
        std::optional<TColor> color;
    } cases[] = {
        {"clwhite", clWhite}, {"CLNONE", clNone}, {"12937777", 12937777}, {"$c56a31", 0xC56A31},
        {"-16777201", TColor(0xFF00000F)}, {"4278190095", TColor(0xFF00000F)}, {"$FF00000F", TColor(0xFF00000F)},
        {"hellblau", std::nullopt}, {"", std::nullopt}, {"$", std::nullopt}, {"4294967296", std::nullopt},
        {"clWhitee", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.text)), c.color) << c.text;
}

TEST(ColorText, BrightnessAndContrast)
{
    // Brightness is the sum of the three channels, so white reaches 3 × 255 = 765; 12937777 is
    // $00C56A31, whose low bytes 0x31, 0x6A and 0xC5 are 49, 106 and 197.
    EXPECT_EQ(ColorBrightness(clWhite), 765);
    EXPECT_EQ(ColorBrightness(clBlack), 0);
    EXPECT_EQ(ColorBrightness(12937777), 49 + 106 + 197);
    EXPECT_EQ(ContrastFontColor(clBlack), clWhite);
    // The cut lies between sums 255 and 256: grey 85,85,85 sums to 255 and gets white text, while
    // 85,85,86 sums to 256 and gets black.
    EXPECT_EQ(ContrastFontColor(RGBToColor(85, 85, 85)), clWhite);
    EXPECT_EQ(ContrastFontColor(RGBToColor(85, 85, 86)), clBlack);
    // A system colour is resolved before it is summed.
    const TColor face = ResolveColor(TColor(0xFF00000F));
    EXPECT_EQ(ColorBrightness(TColor(0xFF00000F)), ColorRed(face) + ColorGreen(face) + ColorBlue(face));
}

TEST(FontDescriptions, CarryNameSizeAndEveryStyleBitThroughQFont)
{
    // Styles 0 to 15 cover every combination of the four low bits, and each must survive the round
    // trip through QFont.
    for (TFontStyles style = 0; style <= 15; ++style) {
        const TFontDescription font{QStringLiteral("DejaVu Sans"), 11, clRed, style};
        EXPECT_EQ(FromQFont(ToQFont(font), clRed), font) << int(style);
    }
}

TEST(StyleFiles, WrittenWithEverySectionAndKeyInOrder)
{
    QTemporaryDir dir;
    TSettings s = defaults();
    s.TopColorFrom = 12937777;
    s.TopColorTo = clNone;
    s.TopFont.Style = fsBold | fsItalic;
    s.BottomSeparator = QStringLiteral(" | ");
    const QString path = dir.filePath(QStringLiteral("Mein.style"));
    // The changed fields show in the expected bytes: the colour as '$00C56A31', clNone by name,
    // bold plus italic as Style=3, and a separator with outer blanks in double quotes.
    ASSERT_TRUE(WriteStyleFile(path, DesignOf(s)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray expected =
        "[Colors]\nTopFrom=$00C56A31\nTopTo=clNone\nBottomFrom=$00D07D39\nBottomTo=$00944325\nBgFrom=clWhite\nBgTo=$00BC7C43\n"
        "\n[TopFont]\nName=Arial\nSize=10\nColor=clWhite\nStyle=3\n"
        "\n[TopHighlightFont]\nName=Arial\nSize=8\nColor=clYellow\nStyle=0\nToken=#\n"
        "\n[TopSeparatorFont]\nName=Arial\nSize=10\nColor=clYellow\nStyle=1\nSeparator=+++\n"
        "\n[BottomFont]\nName=Arial\nSize=10\nColor=clWhite\nStyle=0\n"
        "\n[BottomHighlightFont]\nName=Arial\nSize=10\nColor=clYellow\nStyle=0\nToken=#\n"
        "\n[BottomSeparatorFont]\nName=Arial\nSize=10\nColor=clYellow\nStyle=0\nSeparator=\" | \"\n";
    EXPECT_EQ(file.readAll(), expected);
}

TEST(StyleFiles, DesignsRoundTrip)
{
    QTemporaryDir dir;
    TDesign design = DesignOf(defaults());
    design.TopHighlightFont = TFontDescription{QStringLiteral("DejaVu Sans Mono"), 13, TColor(0xFF000018), fsUnderline | fsStrikeOut};
    design.BgColorTo = clNone;
    // Texts that could confuse a reader of the file (a non-ASCII star, outer blanks, quotes, '=',
    // ';' and brackets) must come back unchanged; the empty TDesign fallback makes every value
    // come from the file.
    design.TopSeparator = QStringLiteral("  ★  ");
    design.BottomHighlighterToken = QStringLiteral("\"!\"");
    design.TopHighlighterToken = QStringLiteral("=;[x]");
    const QString path = dir.filePath(QStringLiteral("R.style"));
    ASSERT_TRUE(WriteStyleFile(path, design));
    EXPECT_EQ(ReadStyleFile(path, TDesign()), design);
}

TEST(StyleFiles, MissingAndUnreadableValuesComeFromTheFallback)
{
    const TDesign fallback = DesignOf(defaults());
    const std::optional<TDesign> read = ReadStyleFile(testsupport::fixture(QStringLiteral("settings/Partial.style")), fallback);
    ASSERT_TRUE(read);
    // The messages name what the fixture exercises; missing or unreadable values take the
    // fallback's value field by field, even inside one font, where only the name comes from the
    // file.
    EXPECT_EQ(read->TopColorFrom, 0x0000FF) << "keys and sections found in any letter case";
    EXPECT_EQ(read->TopColorTo, clNone) << "quotes removed";
    EXPECT_EQ(read->BottomColorTo, fallback.BottomColorTo) << "unreadable colour";
    EXPECT_EQ(read->BgColorFrom, fallback.BgColorFrom) << "missing colour";
    EXPECT_EQ(read->TopHighlightFont, (TFontDescription{QStringLiteral("Courier New"), fallback.TopHighlightFont.Size,
                                                        fallback.TopHighlightFont.Color, fallback.TopHighlightFont.Style}));
    EXPECT_EQ(read->TopHighlighterToken, QStringLiteral("!!")) << "blanks around a value are trimmed";
    EXPECT_EQ(read->BottomSeparator, QStringLiteral(" | "));
    EXPECT_EQ(read->BottomSeparatorFont.Style, fsBold | fsItalic);
    EXPECT_EQ(read->TopSeparator, fallback.TopSeparator);
    EXPECT_FALSE(ReadStyleFile(QStringLiteral("/nonexistent/x.style"), fallback).has_value());
}

TEST(StyleFiles, ApplyingLeavesMissingTextsEmptyAndKeepsColours)
{
    TSettings s = defaults();
    s.Style = QStringLiteral("Partial");
    const TStyleList list = {TStyles{QStringLiteral("Partial"), testsupport::fixture(QStringLiteral("settings/"))}};
    // Unlike reading with a fallback, applying by name makes text and font fields the file lacks
    // empty or zero, while colours it lacks keep the values in the settings.
    ApplyStylesNamed(list, s);
    EXPECT_EQ(s.TopColorFrom, 0x0000FF);
    EXPECT_EQ(s.BgColorFrom, defaults().BgColorFrom);
    EXPECT_EQ(s.TopFont, (TFontDescription{QString(), 0, defaults().TopFont.Color, 0}));
    EXPECT_EQ(s.TopHighlightFont.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(s.TopHighlightFont.Size, 0) << "unreadable size";
    EXPECT_EQ(s.TopHighlighterToken, QStringLiteral("!!"));
    EXPECT_TRUE(s.TopSeparator.isEmpty());
    EXPECT_TRUE(s.BottomHighlighterToken.isEmpty());
    EXPECT_EQ(s.BottomSeparator, QStringLiteral(" | "));
}

TEST(StyleFiles, ApplyingADesignWhoseFileIsGoneChangesNothing)
{
    QTemporaryDir dir;
    TDesign blue = DesignOf(defaults());
    blue.TopColorFrom = clNavy;
    blue.BottomSeparator = QStringLiteral(" + ");
    ASSERT_TRUE(WriteStyleFile(dir.filePath(QStringLiteral("Blau.style")), blue));
    const TStyleList list = ScanStyleFolders({dir.path()});
    ASSERT_EQ(list.size(), 1);

    TSettings applied = defaults();
    ApplyStyle(list.first(), applied);
    EXPECT_EQ(DesignOf(applied), blue);

    // The list entry outlives its file, and applying it must then leave the settings exactly as
    // they were.
    ASSERT_TRUE(QFile::remove(StyleFilePath(list.first())));
    TSettings untouched = defaults();
    ApplyStyle(list.first(), untouched);
    EXPECT_EQ(untouched, defaults());
}

TEST(StyleFiles, TheUsersDesignOverridesTheProgramsDesignOfTheSameName)
{
    QTemporaryDir program;
    QTemporaryDir user;
    TDesign blue = DesignOf(defaults());
    TDesign mine = blue;
    mine.TopColorFrom = clRed;
    mine.TopSeparator = QStringLiteral("---");
    ASSERT_TRUE(WriteStyleFile(program.filePath(QStringLiteral("Blau.style")), blue));
    ASSERT_TRUE(WriteStyleFile(user.filePath(QStringLiteral("Blau.style")), mine));
    ASSERT_TRUE(WriteStyleFile(user.filePath(QStringLiteral("blau.style")), blue));
    const TStyleList list = ScanStyleFolders({program.path(), user.path()});
    EXPECT_EQ(names(list), QStringList({QStringLiteral("Blau"), QStringLiteral("Blau"), QStringLiteral("blau")}));

    TSettings s = defaults();
    s.Style = QStringLiteral("Blau");
    ApplyStylesNamed(list, s);
    // Of the two entries named 'Blau', the one from the user's folder, scanned later, is applied;
    // the lower-case 'blau' entry does not match.
    EXPECT_EQ(DesignOf(s), mine);

    s.Style = QStringLiteral("Grün");
    ApplyStylesNamed(list, s);
    EXPECT_EQ(DesignOf(s), mine) << "no design of that name: nothing changes";
}

TEST(StyleFiles, TheNextStartReadsTheChosenDesignFromItsFileAsItIsThen)
{
    QTemporaryDir dir;
    const QString designs = dir.filePath(QStringLiteral("Styles"));
    QDir().mkpath(designs);
    TDesign blue = DesignOf(defaults());
    blue.TopColorFrom = clNavy;
    ASSERT_TRUE(WriteStyleFile(designs + QStringLiteral("/Blau.style"), blue));
    // The global StyleList is filled from this folder for the design loader used below and cleared
    // at the end of the test.
    StyleList = ScanStyleFolders({designs});

    SecretProtector::Options noKeyring;
    noKeyring.keyFilePath = dir.filePath(QStringLiteral("key"));
    noKeyring.useKeyring = false;
    // Secrets go to a key file in the temporary folder instead of the desktop keyring.
    SettingsStore store(dir.filePath(QStringLiteral("2.0.ini")), SecretProtector(noKeyring));
    store.SetDesignLoader(LoadStyleDesign);
    TSettings chosen = defaults();
    ApplyDesign(blue, chosen);
    chosen.Style = QStringLiteral("Blau");
    TSubscriptions subscriptions;
    // The file is rewritten after saving, and the loaded settings must follow the new file, so the
    // design is read again on load by its name.
    ASSERT_TRUE(store.Save(chosen, subscriptions));

    // The file is edited between two runs.
    blue.TopSeparator = QStringLiteral("***");
    blue.BottomFont.Name = QStringLiteral("Liberation Sans");
    ASSERT_TRUE(WriteStyleFile(designs + QStringLiteral("/Blau.style"), blue));
    TSettings loaded = defaults();
    store.Load(loaded, defaults(), subscriptions);
    EXPECT_EQ(loaded.Style, QStringLiteral("Blau"));
    EXPECT_EQ(DesignOf(loaded), blue);
    StyleList.clear();
}

TEST(StyleFolders, ProgramDesignsComeFirstAndOnlyStyleFilesCount)
{
    QTemporaryDir program;
    QTemporaryDir user;
    // Only 'Blau', 'grau' and 'Schwarz' count: other extensions, '.bak' after '.style' and a file
    // named just '.style' are skipped, as is a folder named 'Ordner.style'.
    for (const char *name : {"Schwarz.style", "Blau.style", "readme.txt", ".style", "Alt.style.bak", "grau.style"})
        touch(program.filePath(QString::fromLatin1(name)));
    QDir(program.path()).mkdir(QStringLiteral("Ordner.style"));
    touch(user.filePath(QStringLiteral("Aaa.style")));
    // A trailing slash and a missing folder are both tolerated, and every entry's Folder ends in a
    // slash.
    const TStyleList list = ScanStyleFolders({program.path(), user.path() + u'/', QStringLiteral("/nonexistent/folder")});
    // Names sort without regard to case inside a folder (Blau, grau, Schwarz), and the second
    // folder's designs come after all of the first folder's.
    EXPECT_EQ(names(list), QStringList({QStringLiteral("Blau"), QStringLiteral("grau"), QStringLiteral("Schwarz"), QStringLiteral("Aaa")}));
    EXPECT_EQ(list.first().Folder, program.path() + u'/');
    EXPECT_EQ(list.last().Folder, user.path() + u'/');
    EXPECT_TRUE(ScanStyleFolders({}).isEmpty());
}

TEST(StyleFolders, AListedDesignLoadsWhateverTheCaseOfItsExtension)
{
    QTemporaryDir folder;
    TDesign blue = DesignOf(defaults());
    blue.TopColorFrom = clNavy;
    TDesign red = blue;
    red.TopColorFrom = clRed;
    TDesign plain = blue;
    plain.TopColorFrom = clGreen;
    ASSERT_TRUE(WriteStyleFile(folder.filePath(QStringLiteral("Blau.STYLE")), blue));
    ASSERT_TRUE(WriteStyleFile(folder.filePath(QStringLiteral("Rot.Style")), red));
    ASSERT_TRUE(WriteStyleFile(folder.filePath(QStringLiteral("Rot.style")), plain));
    const TStyleList list = ScanStyleFolders({folder.path()});
    ASSERT_EQ(names(list), QStringList({QStringLiteral("Blau"), QStringLiteral("Rot"), QStringLiteral("Rot")}));
    // Each entry reads its own file.
    QList<TColor> colours;
    for (const TStyles &style : list)
        colours << ReadStyleFile(StyleFilePath(style), TDesign()).value_or(TDesign()).TopColorFrom;
    // The two 'Rot' entries have no fixed order, so only the colours after the first are sorted
    // before comparing.
    std::sort(colours.begin() + 1, colours.end());
    EXPECT_EQ(colours, QList<TColor>({clNavy, clRed, clGreen}));

    TSettings s = defaults();
    s.Style = QStringLiteral("Blau");
    ApplyStylesNamed(list, s);
    EXPECT_EQ(DesignOf(s), blue);
}

TEST(StyleFolders, TheShippedDesignsAreInstalledBesideTheProgramAndComplete)
{
    const TStyleList list = ScanStyleFolders({testsupport::binDir() + QStringLiteral("/Styles")});
    EXPECT_EQ(names(list), QStringList({QStringLiteral("Blau"), QStringLiteral("Schwarz")}));
    for (const TStyles &style : list) {
        SCOPED_TRACE(style.Name.toStdString());
        // Reading with two different fallbacks gives the same design only when every key is there.
        TDesign other;
        other.TopColorFrom = 1;
        // An empty TDesign and the defaults differ, so the two reads agree only if the file sets
        // every key itself.
        const std::optional<TDesign> withDefaults = ReadStyleFile(StyleFilePath(style), DesignOf(defaults()));
        ASSERT_TRUE(withDefaults);
        EXPECT_EQ(ReadStyleFile(StyleFilePath(style), TDesign()), withDefaults);
        EXPECT_FALSE(withDefaults->TopFont.Name.isEmpty());
        EXPECT_GT(withDefaults->TopFont.Size, 0);
    }
}

// Names with either kind of path separator, '.', '..', tabs or nothing are refused; the length
// limit counts encoded bytes, since 249 'x' pass, 250 fail, and 125 'ä', two bytes each in UTF-8,
// fail too.
TEST(StyleNames, NamesThatCannotBeFileNamesAreRefused)
{
    const TStyleList list = {TStyles{QStringLiteral("Blau"), QStringLiteral("/p/")}};
    const struct {
        QString name;
        bool accepted;
    } cases[] = {
        {QStringLiteral("Mein Design"), true}, {QStringLiteral("blau"), true}, {QStringLiteral("Grün-Ä"), true},
        {QStringLiteral("a/b"), false}, {QStringLiteral("..\\x"), false}, {QStringLiteral("../../etc/x"), false},
        {QStringLiteral(".."), false}, {QStringLiteral("."), false}, {QString(), false},
        {QStringLiteral("tab\there"), false}, {QString(249, u'x'), true}, {QString(250, u'x'), false},
        {QString(125, u'ä'), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsValidStyleName(c.name), c.accepted) << c.name.toStdString();
        EXPECT_EQ(StyleNameError(list, c.name).has_value(), !c.accepted) << c.name.toStdString();
    }
    EXPECT_EQ(StyleNameError(list, QStringLiteral("Blau")), QStringLiteral("Ein Design mit diesem Namen existiert bereits!"));
}

TEST(StyleNames, SavingWritesIntoTheUsersFolderOnly)
{
    QTemporaryDir data;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // StylesPath follows XDG_DATA_HOME, so the user's design folder lands in the temporary folder;
    // the previous value is put back at the end.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const TDesign design = DesignOf(defaults());
    EXPECT_TRUE(SaveStyle(QStringLiteral("Mein Design"), design));
    EXPECT_FALSE(SaveStyle(QStringLiteral("../Ausbruch"), design));
    EXPECT_TRUE(QFile::exists(StylesPath() + QStringLiteral("Mein Design.style")));
    EXPECT_FALSE(QFile::exists(StylesPath() + QStringLiteral("../Ausbruch.style")));
    EXPECT_TRUE(StylesPath().startsWith(data.path()));

    // The rescan lists the new design last, as the only one in the user's folder, and
    // ReadStyleForDialog reads it by that index.
    ScanStyles();
    const int index = int(StyleList.size()) - 1;
    ASSERT_GE(index, 0);
    EXPECT_EQ(StyleList.at(index).Name, QStringLiteral("Mein Design"));
    EXPECT_EQ(ReadStyleForDialog(index), design);
    qputenv("XDG_DATA_HOME", previous);
}

TEST(IniFiles, WindowsProfileRules)
{
    // Traced: the UTF-8 BOM and the ';' comment are skipped, 'k' and 'K' are one key, blanks
    // around key and value are trimmed, a line without '=' gives no entry, '[a]' adds to '[A]',
    // single quotes are stripped, and '[B' without its bracket still opens B.
    const IniFile ini = IniFile::Parse("\xEF\xBB\xBF; comment\r\n[A]\r\nk=1\r\nK=2\r\n  spaced key  =  v  \r\nnoequals\r\n[a]\r\nx='q'\r\n[B\r\ny=z\r\n");
    EXPECT_EQ(ini.Value(QStringLiteral("a"), QStringLiteral("K")), QStringLiteral("1")) << "first of two keys wins";
    EXPECT_EQ(ini.Value(QStringLiteral("A"), QStringLiteral("spaced key")), QStringLiteral("v"));
    EXPECT_EQ(ini.Value(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("q")) << "sections merge without regard to case";
    EXPECT_EQ(ini.Value(QStringLiteral("B"), QStringLiteral("y")), QStringLiteral("z"));
    EXPECT_FALSE(ini.Value(QStringLiteral("A"), QStringLiteral("noequals")).has_value());
    // The byte 0xFC is not valid UTF-8 here, so the text is read as Latin-1, where it is 'ü'.
    EXPECT_EQ(IniFile::Parse("[S]\nName=M\xFC""ller\n").Value(QStringLiteral("S"), QStringLiteral("Name")), QStringLiteral("Müller"))
        << "Latin-1 when the file is not UTF-8";
}

} // namespace
