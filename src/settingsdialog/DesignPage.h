#pragma once
// The settings dialog's page "Design" (tsDesign): the design list with its save button, and
// the advanced pages with the six colour lists and the six font previews. It carries the
// design side of the style files: FillStyleCombo, LoadStyleIntoDialog and the save sequence,
// with the separators and highlighter tokens of the design last loaded into it.

#include <QWidget>

#include <memory>

struct TSettings;
struct TDesign;
class TFontPreviewPanel;

namespace Ui {
class TDesignPage;
}

class TDesignPage : public QWidget {
    Q_OBJECT
public:
    explicit TDesignPage(QWidget *parent = nullptr);
    ~TDesignPage() override;

    // Every showing of the dialog: rebuilds StyleList (ScanStyles) and the design list.
    void PrepareForShow();

    // The dialog's transfer, split where the settings dialog's order puts its rows:
    // colours and fonts into the lists and previews (and the separators and tokens into the
    // hidden fields, what a save writes until a design is loaded), then the design choice last
    // (after the font changes, which would otherwise select "Benutzerdefiniert...").
    void ColorsAndFontsToDialog(const TSettings &settings);
    void StyleToDialog(const TSettings &settings);
    // Back: the top band's colours and fonts, the bottom band's, the background colours ...
    void ColorsAndFontsToSettings(TSettings &settings) const;
    // ... and, at the end of the transfer, Style ("User" for "Benutzerdefiniert..."). With no
    // entry chosen (the stored design's file is gone) Style keeps its value.
    void StyleToSettings(TSettings &settings) const;

    // The design list: "Benutzerdefiniert...", then the names of StyleList in order.
    void FillStyleCombo();
    // Copies the design file of StyleList[Index] into the colour lists, the previews and the
    // hidden token and separator fields; values it lacks come from DefaultSettings. The
    // design choice stays as it is.
    void LoadStyleIntoDialog(int Index);
    // What a save writes: the colours, the preview fonts, and the tokens and separators of the
    // design last loaded, or those of the settings last filled in.
    TDesign CurrentDesign() const;

    // The page's controls, named as the dialog names them.
    const std::unique_ptr<Ui::TDesignPage> ui;

private:
    // The colour lists, the previews and the hidden token and separator fields.
    void DesignToDialog(const TDesign &design);
    void cbStylesChange(int index);
    void cbShowAdvancedSettingsClick(bool checked);
    void StyleChange();
    void FontChange();
    void ChooseFont(TFontPreviewPanel *panel);
    // The colour of a row's font, in the colour dialog of the colour lists.
    void ChooseFontColor(TFontPreviewPanel *panel);
    // Each row's colour button shows the colour of its font.
    void ShowFontColors();
    void btnSaveStyleClick();
    // The design entry named `name`: the one with exactly that name, else the first whose name
    // differs only in letter case, else none.
    void SelectStyle(const QString &name);

    // Set while a chosen design is copied into the controls: those changes are the design's,
    // not the user's, and keep the design chosen.
    bool m_loadingDesign = false;
};
