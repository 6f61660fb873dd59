#pragma once
// TColorBox: a choice list of colours, each entry with a swatch and a readable German name: the
// standard colours, the extended ones and the desktop's system colours, with an entry
// "Benutzerdefiniert..." that opens the colour dialog and, where a band may stay plain, the
// entry "Keine Farbe" (clNone). The value is a TColor: a system colour stays a system colour
// value and is resolved only to draw its swatch. A value the list does not name is shown as the
// custom entry.

#include "colors/Color.h"

#include <QComboBox>

class TColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorBox(QWidget *parent = nullptr);

    TColor Selected() const { return m_selected; }
    // Selects the entry of `color`, or shows `color` as the custom entry.
    void SetSelected(TColor color);

    // Whether the list offers "Keine Farbe".
    bool IncludeNone() const { return m_includeNone; }
    void SetIncludeNone(bool include);

    // The readable name of a colour the list offers; empty for any other value.
    static QString ColorName(TColor color);

signals:
    // The selected colour changed, by the user or by SetSelected.
    void ColorChanged(TColor color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Populate();
    void RefreshSwatches();
    int IndexOf(TColor color) const;
    int CustomIndex() const { return 0; }
    void SetCustomColor(TColor color);
    void SelectIndex(int index);
    void IndexChanged(int index);
    void EntryActivated(int index);
    void ChooseCustomColor();
    void Commit(TColor color);

    TColor m_selected = clBlack;
    bool m_includeNone = false;
    bool m_hasCustom = false;
    TColor m_customColor = clBlack;
    int m_settingIndex = 0;  // > 0 while the box itself changes the current entry
};
