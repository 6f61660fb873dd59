#pragma once
// The settings dialog's page "Design" (tsDesign): the design list with its save button, and
// the advanced pages with the six colour lists and the six font previews. It carries the
// design side of the style files: FillStyleCombo, LoadStyleIntoDialog and the save sequence,
// with the separators and highlighter tokens of the design last loaded into it.

#include <QWidget>

struct TSettings;

class TDesignPage : public QWidget {
    Q_OBJECT
public:
    explicit TDesignPage(QWidget *parent = nullptr);
    ~TDesignPage() override;

    // Every showing of the dialog: rebuilds StyleList (ScanStyles) and the design list.
    void PrepareForShow();

    // The dialog's transfer, split where the settings dialog's order puts its rows:
    // colours and fonts into the lists and previews, then the design choice last (after the
    // font changes, which would otherwise select "Benutzerdefiniert...").
    void ColorsAndFontsToDialog(const TSettings &settings);
    void StyleToDialog(const TSettings &settings);
    // Back: the top band's colours and fonts, the bottom band's, the background colours ...
    void ColorsAndFontsToSettings(TSettings &settings) const;
    // ... and, at the end of the transfer, Style ("User" for "Benutzerdefiniert...").
    void StyleToSettings(TSettings &settings) const;
};
