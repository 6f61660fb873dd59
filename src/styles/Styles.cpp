/*
 * Reads and writes design files and moves designs between TDesign and TSettings. The ColorKeys and
 * FontSections tables pair INI section and key names with TDesign members through pointers to
 * members, so reading and writing walk the same table in the same order. ScanStyles fills the
 * global StyleList from the program folder and then the user folder. LoadStyleDesign applies every
 * entry named Settings.Style in that order, so later entries override earlier ones.
 * ReadStyleForDialog and SaveStyle serve the settings dialog.
 */
#include "styles/Styles.h"

#include "colors/ColorNames.h"
#include "platform/AppPaths.h"
#include "settings/ValueText.h"
#include "styles/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

// Filled only by ScanStyles; the indices that ReadStyleForDialog takes refer to its order.
TStyleList StyleList;

namespace {

// Lowercase, used both for new file names and, through its length, to chop the extension off found
// files whatever its case.
const QString StyleExtension = QStringLiteral(".style");
const QString ColorsSection = QStringLiteral("Colors");
// Compared against the UTF-8 byte length of the name plus the extension.
constexpr int MaxFileNameBytes = 255;

// A key under the [Colors] section and the TDesign colour it holds.
struct ColorKey {
    const char *key;
    TColor TDesign::*color;
};

// In the order the file format writes them.
constexpr std::array<ColorKey, 6> ColorKeys = {{
    {"TopFrom", &TDesign::TopColorFrom}, {"TopTo", &TDesign::TopColorTo},
    {"BottomFrom", &TDesign::BottomColorFrom}, {"BottomTo", &TDesign::BottomColorTo},
    {"BgFrom", &TDesign::BgColorFrom}, {"BgTo", &TDesign::BgColorTo},
}};

// Each font has its own section; textKey and text are both null for fonts without an extra text
// key.
struct FontSection {
    const char *section;
    TFontDescription TDesign::*font;
    const char *textKey;  // "Token", "Separator" or none
    QString TDesign::*text;
};

constexpr std::array<FontSection, 6> FontSections = {{
    {"TopFont", &TDesign::TopFont, nullptr, nullptr},
    {"TopHighlightFont", &TDesign::TopHighlightFont, "Token", &TDesign::TopHighlighterToken},
    {"TopSeparatorFont", &TDesign::TopSeparatorFont, "Separator", &TDesign::TopSeparator},
    {"BottomFont", &TDesign::BottomFont, nullptr, nullptr},
    {"BottomHighlightFont", &TDesign::BottomHighlightFont, "Token", &TDesign::BottomHighlighterToken},
    {"BottomSeparatorFont", &TDesign::BottomSeparatorFont, "Separator", &TDesign::BottomSeparator},
}};

// The table strings are ASCII literals, so Latin-1 conversion gives the same text.
QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

// ReadFontValues is given a lookup restricted to `section`, so every font key it asks for is
// looked up in that one section.
TFontDescription readFont(const IniFile &ini, const QString &section, const TFontDescription &fallback)
{
    return ReadFontValues([&](const QString &key) { return ini.Value(section, key); }, fallback);
}

// What applying a design leaves for keys its file lacks: no font name, token or separator,
// size and style 0; colours as they were.
TDesign applyFallback(const TSettings &settings)
{
    // Starting from the current settings is what keeps the colours unchanged.
    TDesign fallback = DesignOf(settings);
    for (const FontSection &entry : FontSections) {
        TFontDescription &font = fallback.*entry.font;
        // Only the colour of the current font is carried over; the other three fields are reset.
        font = TFontDescription{QString(), 0, font.Color, 0};
        if (entry.text)
            (fallback.*entry.text).clear();
    }
    return fallback;
}

} // namespace

TDesign DesignOf(const TSettings &s)
{
    // Aggregate initialisation follows TDesign's member order, so a new TDesign member needs a
    // place here and a line in ApplyDesign.
    return TDesign{s.TopColorFrom, s.TopColorTo, s.BottomColorFrom, s.BottomColorTo, s.BgColorFrom, s.BgColorTo,
                   s.TopFont, s.TopHighlightFont, s.TopSeparatorFont,
                   s.BottomFont, s.BottomHighlightFont, s.BottomSeparatorFont,
                   s.TopHighlighterToken, s.TopSeparator, s.BottomHighlighterToken, s.BottomSeparator};
}

// Copies all 16 design fields; Style and every other setting stay as they are.
void ApplyDesign(const TDesign &d, TSettings &s)
{
    s.TopColorFrom = d.TopColorFrom;
    s.TopColorTo = d.TopColorTo;
    s.BottomColorFrom = d.BottomColorFrom;
    s.BottomColorTo = d.BottomColorTo;
    s.BgColorFrom = d.BgColorFrom;
    s.BgColorTo = d.BgColorTo;
    s.TopFont = d.TopFont;
    s.TopHighlightFont = d.TopHighlightFont;
    s.TopSeparatorFont = d.TopSeparatorFont;
    s.BottomFont = d.BottomFont;
    s.BottomHighlightFont = d.BottomHighlightFont;
    s.BottomSeparatorFont = d.BottomSeparatorFont;
    s.TopHighlighterToken = d.TopHighlighterToken;
    s.TopSeparator = d.TopSeparator;
    s.BottomHighlighterToken = d.BottomHighlighterToken;
    s.BottomSeparator = d.BottomSeparator;
}

QString ProgramStylesPath()
{
    // Beside the executable in the build tree; installed, in the program's data folder.
    const QString beside = ProgramPath() + QStringLiteral("Styles/");
    // cleanPath removes any "." or ".." steps that the joined path contains; the trailing slash is
    // added back because cleanPath drops it.
    const QString installed = QDir::cleanPath(ProgramPath() + QStringLiteral(STRANDLINE_DATA_FROM_BIN "/Styles")) + u'/';
    // The installed folder is used only when the folder beside the executable is missing and the
    // installed one exists; when neither exists, the folder beside the executable is returned.
    return !QFileInfo(beside).isDir() && QFileInfo(installed).isDir() ? installed : beside;
}

TStyleList ScanStyleFolders(const QStringList &folders)
{
    TStyleList list;
    for (const QString &folder : folders) {
        // The slash is ensured so that Folder ends with "/" and StyleFilePath can join it with the
        // file name directly.
        const QString withSlash = folder.endsWith(u'/') ? folder : folder + u'/';
        TStyleList found;
        // The pattern matches the extension in any case.
        const QFileInfoList files = QDir(withSlash).entryInfoList({u'*' + StyleExtension}, QDir::Files | QDir::Hidden);
        for (const QFileInfo &file : files) {
            // A file named just ".style" leaves an empty name and is skipped.
            const QString name = file.fileName().chopped(StyleExtension.size());
            if (!name.isEmpty())
                found.append(TStyles{name, withSlash, file.fileName()});
        }
        // Ties under case-folding fall back to a case-sensitive compare for a fixed order: "ABC"
        // sorts before "abc" because 'A' has the lower code point.
        std::sort(found.begin(), found.end(), [](const TStyles &a, const TStyles &b) {
            const int folded = a.Name.compare(b.Name, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a.Name < b.Name;
        });
        // The folders' lists are appended in turn, so the same name can appear once per folder.
        list.append(found);
    }
    return list;
}

std::optional<TDesign> ReadStyleFile(const QString &path, const TDesign &fallback)
{
    // Only a missing path or a path that is not a file gives no value; an existing file that
    // parses to nothing gives the fallback for every field.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const IniFile ini = IniFile::Load(path);
    // The tables cover all 16 fields, so none of TDesign's default values survive.
    TDesign design;
    for (const ColorKey &entry : ColorKeys)
        design.*entry.color = ColorOr(ini.Value(ColorsSection, latin1(entry.key)), fallback.*entry.color);
    for (const FontSection &entry : FontSections) {
        const QString section = latin1(entry.section);
        design.*entry.font = readFont(ini, section, fallback.*entry.font);
        if (entry.text)
            design.*entry.text = ini.Value(section, latin1(entry.textKey)).value_or(fallback.*entry.text);
    }
    return design;
}

bool WriteStyleFile(const QString &path, const TDesign &design)
{
    // A fresh IniFile, so sections come out in table order: Colors first, then the six font
    // sections.
    IniFile ini;
    for (const ColorKey &entry : ColorKeys)
        ini.SetValue(ColorsSection, latin1(entry.key), ColorToString(design.*entry.color));
    for (const FontSection &entry : FontSections) {
        const QString section = latin1(entry.section);
        WriteFontValues(design.*entry.font,
                        [&](const QString &key, const QString &text) { ini.SetValue(section, key, text); });
        if (entry.text)
            ini.SetValue(section, latin1(entry.textKey), design.*entry.text);
    }
    return ini.Save(path);
}

QString StyleFilePath(const TStyles &style)
{
    // An empty FileName, as in entries not made by ScanStyleFolders, means Name plus the lowercase
    // extension.
    return style.Folder + (style.FileName.isEmpty() ? style.Name + StyleExtension : style.FileName);
}

void ApplyStyle(const TStyles &style, TSettings &settings)
{
    // The fallback is built from the settings as they are before this file is applied.
    if (const std::optional<TDesign> design = ReadStyleFile(StyleFilePath(style), applyFallback(settings)))
        ApplyDesign(*design, settings);
}

// When both folders hold "Blue", the user's file is applied second; fonts it lacks are emptied
// again, while colours it lacks keep the values the program's file set.
void ApplyStylesNamed(const TStyleList &list, TSettings &settings)
{
    const QString wanted = settings.Style;
    for (const TStyles &style : list) {
        if (style.Name == wanted)
            ApplyStyle(style, settings);
    }
}

bool IsValidStyleName(const QString &name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar ch : name) {
        // Other_Control covers the C0 and C1 control characters; other characters, such as ':' or
        // '*', pass.
        if (ch == u'/' || ch == u'\\' || ch.category() == QChar::Other_Control)
            return false;
    }
    // For example, 249 ASCII characters plus ".style" make 255 bytes and pass, and 250 fail; 83
    // three-byte characters also reach 255.
    return (name + StyleExtension).toUtf8().size() <= MaxFileNameBytes;
}

std::optional<QString> StyleNameError(const TStyleList &list, const QString &name)
{
    // The taken-name test comes first, so a listed name reports that error even if it also could
    // not be a file name.
    const bool taken = std::any_of(list.begin(), list.end(), [&](const TStyles &style) { return style.Name == name; });
    if (taken)
        return QCoreApplication::translate("TDesignPage", "Ein Design mit diesem Namen existiert bereits!");
    if (!IsValidStyleName(name))
        return QCoreApplication::translate("TDesignPage", "Dieser Name kann nicht als Dateiname verwendet werden!");
    return std::nullopt;
}

void ScanStyles()
{
    // Program designs come first, so user designs with the same name override them when applied.
    StyleList = ScanStyleFolders({ProgramStylesPath(), StylesPath()});
}

void LoadStyleDesign(TSettings &settings)
{
    ApplyStylesNamed(StyleList, settings);
}

TDesign ReadStyleForDialog(int Index)
{
    // An index outside StyleList, or a file that cannot be read, gives these defaults unchanged.
    const TDesign defaults = DesignOf(DefaultSettings);
    if (Index < 0 || Index >= StyleList.size())
        return defaults;
    return ReadStyleFile(StyleFilePath(StyleList.at(Index)), defaults).value_or(defaults);
}

bool SaveStyle(const QString &Name, const TDesign &design)
{
    // mkpath creates the folder with any missing parents and also succeeds when the folder already
    // exists.
    if (!IsValidStyleName(Name) || !QDir().mkpath(StylesPath()))
        return false;
    // The file is written with the lowercase extension; an existing file of that exact name is
    // replaced.
    return WriteStyleFile(StylesPath() + Name + StyleExtension, design);
}
