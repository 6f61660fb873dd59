#pragma once
// Designs: named sets of the ticker's colours, fonts, highlighter tokens and separators, one
// per ".style" file, in the "Styles" folder beside the program and in the user's StylesPath.

#include "settings/Settings.h"

#include <QList>
#include <QString>

#include <optional>

// One design file found.
struct TStyles {
    QString Name;    // the file name without folder and without ".style"
    QString Folder;  // the folder holding it, ending in "/"
    // The file's name as the folder holds it (its extension may be "STYLE"); when empty,
    // Name + ".style".
    QString FileName;

    bool operator==(const TStyles &) const = default;
};

using TStyleList = QList<TStyles>;

// The values a design holds.
struct TDesign {
    TColor TopColorFrom = clBlack;
    TColor TopColorTo = clBlack;
    TColor BottomColorFrom = clBlack;
    TColor BottomColorTo = clBlack;
    TColor BgColorFrom = clBlack;
    TColor BgColorTo = clBlack;
    TFontDescription TopFont;
    TFontDescription TopHighlightFont;
    TFontDescription TopSeparatorFont;
    TFontDescription BottomFont;
    TFontDescription BottomHighlightFont;
    TFontDescription BottomSeparatorFont;
    QString TopHighlighterToken;
    QString TopSeparator;
    QString BottomHighlighterToken;
    QString BottomSeparator;

    bool operator==(const TDesign &) const = default;
};

TDesign DesignOf(const TSettings &settings);
void ApplyDesign(const TDesign &design, TSettings &settings);

// The designs that come with the program: "Styles/" beside the executable, or, when there is
// none, the "Styles/" of the installed data folder (share/strandline/ seen from bin/).
QString ProgramStylesPath();
// The designs in `folders`, folder by folder, each folder's files by name without regard to
// case. A missing folder adds nothing.
TStyleList ScanStyleFolders(const QStringList &folders);

// The design file at `path`; each value that is missing or cannot be read comes from
// `fallback`. No value when the file cannot be read.
std::optional<TDesign> ReadStyleFile(const QString &path, const TDesign &fallback);
// Writes every section and key of the format in its order. False when the file cannot be
// written.
bool WriteStyleFile(const QString &path, const TDesign &design);

// The file of a StyleList entry.
QString StyleFilePath(const TStyles &style);
// Reads the design file of `style` into `settings`. Keys the file lacks leave a font name, token
// or separator empty and a size or style 0; colours keep their values. A file that cannot be
// read changes nothing.
void ApplyStyle(const TStyles &style, TSettings &settings);
// ApplyStyle for every entry of `list` named exactly `settings.Style`, in list order (a user's
// design overrides the program's design of the same name).
void ApplyStylesNamed(const TStyleList &list, TSettings &settings);

// A design name that can be a file name here: not empty, no path separator ("/" or "\"), no
// control character, not "." or "..", not longer than a file name may be.
bool IsValidStyleName(const QString &name);

// The error the dialog shows for a new design name, or none when it may be saved:
// "Ein Design mit diesem Namen existiert bereits!" when a listed design has exactly that
// name (letter case counts), a text naming the problem when the name cannot be a file name.
std::optional<QString> StyleNameError(const TStyleList &list, const QString &name);

// ---- The program's list and the operations of the settings dialog and the settings load ----

extern TStyleList StyleList;

// Rebuilds StyleList from ProgramStylesPath(), then StylesPath().
void ScanStyles();
// The TDesignLoader of the settings store: applies the StyleList designs named Settings.Style.
void LoadStyleDesign(TSettings &settings);
// The design of StyleList[Index] as the dialog shows it: missing values from DefaultSettings.
TDesign ReadStyleForDialog(int Index);
// Writes `design` as StylesPath() + Name + ".style" (creating the folder). False when the name
// is not a valid file name or the file cannot be written.
bool SaveStyle(const QString &Name, const TDesign &design);
