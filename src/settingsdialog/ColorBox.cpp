/*
 * A combo box of named colours whose value is a TColor, not an index. Populate lays out a fixed
 * order: the custom entry at index 0, optionally "Keine Farbe", then the standard, extended and
 * system groups, each after a separator, with each colour item's data holding its colour.
 * Selection reaches m_selected only through Commit, which emits ColorChanged only on a real
 * change, while m_settingIndex mutes IndexChanged whenever the box moves its own current entry.
 * Picking the custom entry opens the colour dialog instead of committing the entry's old colour.
 */
#include "settingsdialog/ColorBox.h"

#include "colors/ColorNames.h"
#include "settingsdialog/ColorChoice.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <array>
#include <span>

namespace {

struct NamedColor {
    TColor color;
    const char *name;
};

// Each system colour is SystemColorBase plus its index, so the list stores that symbolic value,
// not the colour the desktop shows.
constexpr TColor systemColor(int index)
{
    return TColor(std::uint32_t(SystemColorBase) + std::uint32_t(index));
}

constexpr std::array<NamedColor, 16> StandardColors = {{
    {clBlack, QT_TRANSLATE_NOOP("TColorBox", "Schwarz")},
    {clMaroon, QT_TRANSLATE_NOOP("TColorBox", "Kastanienbraun")},
    {clGreen, QT_TRANSLATE_NOOP("TColorBox", "Grün")},
    {clOlive, QT_TRANSLATE_NOOP("TColorBox", "Olivgrün")},
    {clNavy, QT_TRANSLATE_NOOP("TColorBox", "Marineblau")},
    {clPurple, QT_TRANSLATE_NOOP("TColorBox", "Violett")},
    {clTeal, QT_TRANSLATE_NOOP("TColorBox", "Blaugrün")},
    {clGray, QT_TRANSLATE_NOOP("TColorBox", "Grau")},
    {clSilver, QT_TRANSLATE_NOOP("TColorBox", "Silber")},
    {clRed, QT_TRANSLATE_NOOP("TColorBox", "Rot")},
    {clLime, QT_TRANSLATE_NOOP("TColorBox", "Hellgrün")},
    {clYellow, QT_TRANSLATE_NOOP("TColorBox", "Gelb")},
    {clBlue, QT_TRANSLATE_NOOP("TColorBox", "Blau")},
    {clFuchsia, QT_TRANSLATE_NOOP("TColorBox", "Magenta")},
    {clAqua, QT_TRANSLATE_NOOP("TColorBox", "Cyan")},
    {clWhite, QT_TRANSLATE_NOOP("TColorBox", "Weiß")},
}};

constexpr std::array<NamedColor, 4> ExtendedColors = {{
    {0xC0DCC0, QT_TRANSLATE_NOOP("TColorBox", "Mintgrün")},
    {0xF0CAA6, QT_TRANSLATE_NOOP("TColorBox", "Himmelblau")},
    {0xF0FBFF, QT_TRANSLATE_NOOP("TColorBox", "Creme")},
    {0xA4A0A0, QT_TRANSLATE_NOOP("TColorBox", "Mittelgrau")},
}};

// The desktop's colours, by name.
constexpr std::array<NamedColor, 30> SystemColors = {{
    {systemColor(21), QT_TRANSLATE_NOOP("TColorBox", "3D-Schatten")},
    {systemColor(22), QT_TRANSLATE_NOOP("TColorBox", "3D-Licht")},
    {systemColor(10), QT_TRANSLATE_NOOP("TColorBox", "Aktiver Rahmen")},
    {systemColor(2), QT_TRANSLATE_NOOP("TColorBox", "Aktive Titelleiste")},
    {systemColor(12), QT_TRANSLATE_NOOP("TColorBox", "Anwendungshintergrund")},
    {systemColor(0), QT_TRANSLATE_NOOP("TColorBox", "Bildlaufleiste")},
    {systemColor(17), QT_TRANSLATE_NOOP("TColorBox", "Deaktivierter Text")},
    {systemColor(1), QT_TRANSLATE_NOOP("TColorBox", "Desktop")},
    {systemColor(5), QT_TRANSLATE_NOOP("TColorBox", "Fenster")},
    {systemColor(6), QT_TRANSLATE_NOOP("TColorBox", "Fensterrahmen")},
    {systemColor(8), QT_TRANSLATE_NOOP("TColorBox", "Fenstertext")},
    {systemColor(26), QT_TRANSLATE_NOOP("TColorBox", "Hyperlink")},
    {systemColor(11), QT_TRANSLATE_NOOP("TColorBox", "Inaktiver Rahmen")},
    {systemColor(3), QT_TRANSLATE_NOOP("TColorBox", "Inaktive Titelleiste")},
    {systemColor(13), QT_TRANSLATE_NOOP("TColorBox", "Markierung")},
    {systemColor(14), QT_TRANSLATE_NOOP("TColorBox", "Markierter Text")},
    {systemColor(4), QT_TRANSLATE_NOOP("TColorBox", "Menü")},
    {systemColor(30), QT_TRANSLATE_NOOP("TColorBox", "Menüleiste")},
    {systemColor(29), QT_TRANSLATE_NOOP("TColorBox", "Menümarkierung")},
    {systemColor(7), QT_TRANSLATE_NOOP("TColorBox", "Menütext")},
    {systemColor(24), QT_TRANSLATE_NOOP("TColorBox", "QuickInfo-Hintergrund")},
    {systemColor(23), QT_TRANSLATE_NOOP("TColorBox", "QuickInfo-Text")},
    {systemColor(15), QT_TRANSLATE_NOOP("TColorBox", "Schaltfläche")},
    {systemColor(20), QT_TRANSLATE_NOOP("TColorBox", "Schaltflächenglanz")},
    {systemColor(16), QT_TRANSLATE_NOOP("TColorBox", "Schaltflächenschatten")},
    {systemColor(18), QT_TRANSLATE_NOOP("TColorBox", "Schaltflächentext")},
    {systemColor(9), QT_TRANSLATE_NOOP("TColorBox", "Text der aktiven Titelleiste")},
    {systemColor(19), QT_TRANSLATE_NOOP("TColorBox", "Text der inaktiven Titelleiste")},
    {systemColor(27), QT_TRANSLATE_NOOP("TColorBox", "Verlauf der aktiven Titelleiste")},
    {systemColor(28), QT_TRANSLATE_NOOP("TColorBox", "Verlauf der inaktiven Titelleiste")},
}};

constexpr NamedColor NoColor = {clNone, QT_TRANSLATE_NOOP("TColorBox", "Keine Farbe")};
constexpr const char *CustomEntryName = QT_TRANSLATE_NOOP("TColorBox", "Benutzerdefiniert...");

// Looks the name up in the "TColorBox" context, the same context QT_TRANSLATE_NOOP marks the
// tables with; without a translation the German name comes back.
QString translated(const char *name)
{
    return QCoreApplication::translate("TColorBox", name);
}

} // namespace

TColorBox::TColorBox(QWidget *parent)
    : QComboBox(parent)
{
    setIconSize(QSize(28, 14));
    // A drop-down list of a few entries with a scroll bar, rather than a menu of all fifty.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // With the list popup, at most 16 rows show at a time and the rest scroll.
    setMaxVisibleItems(16);
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The width comes from room for 12 characters plus the icon, not from the longest colour name.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // Populate runs before the signals are connected, so filling the list and selecting the
    // initial black entry reach no listener.
    Populate();
    // currentIndexChanged commits named entries; activated also fires when the user picks the
    // already current entry, so the custom entry opens the dialog every time.
    connect(this, &QComboBox::currentIndexChanged, this, &TColorBox::IndexChanged);
    connect(this, &QComboBox::activated, this, &TColorBox::EntryActivated);
}

QString TColorBox::ColorName(TColor color)
{
    // clNone is named whether or not this box offers it. Among the groups, the first entry of an
    // equal colour gives the name.
    if (color == NoColor.color)
        return translated(NoColor.name);
    for (std::span<const NamedColor> group : {std::span<const NamedColor>(StandardColors),
                                              std::span<const NamedColor>(ExtendedColors),
                                              std::span<const NamedColor>(SystemColors)}) {
        for (const NamedColor &entry : group) {
            if (entry.color == color)
                return translated(entry.name);
        }
    }
    return QString();
}

void TColorBox::SetSelected(TColor color)
{
    // IndexOf skips the custom entry, so a colour that a named entry holds always selects that
    // entry. Any other colour becomes the custom entry's data and swatch, e.g. 0x123456 selects
    // index 0. On a box without "Keine Farbe", clNone is also shown as the custom entry.
    const int index = IndexOf(color);
    if (index < 0)
        SetCustomColor(color);
    SelectIndex(index < 0 ? CustomIndex() : index);
    // Commit emits only if the value differs, so re-selecting the current colour stays silent.
    Commit(color);
}

void TColorBox::SetIncludeNone(bool include)
{
    // The same setting would only rebuild the list for nothing.
    if (include == m_includeNone)
        return;
    m_includeNone = include;
    // m_selected survives the rebuild because Populate reselects it; turning "Keine Farbe" off
    // while it is selected moves clNone to the custom entry.
    Populate();
}

void TColorBox::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    // System colours follow the desktop's palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        RefreshSwatches();
}

void TColorBox::Populate()
{
    // clear and addItem move the current index; the counter keeps IndexChanged from committing
    // those interim entries.
    ++m_settingIndex;
    clear();
    // The custom entry carries m_customColor, so a custom colour chosen before survives a rebuild.
    addItem(translated(CustomEntryName), m_customColor);
    if (m_includeNone)
        addItem(translated(NoColor.name), NoColor.color);
    for (std::span<const NamedColor> group : {std::span<const NamedColor>(StandardColors),
                                              std::span<const NamedColor>(ExtendedColors),
                                              std::span<const NamedColor>(SystemColors)}) {
        // A separator carries no item data, so RefreshSwatches and IndexOf skip it through
        // isValid().
        insertSeparator(count());
        for (const NamedColor &entry : group)
            addItem(translated(entry.name), entry.color);
    }
    --m_settingIndex;
    // Swatches are drawn once the list is complete, and SetSelected then restores the selection
    // that clear() dropped.
    RefreshSwatches();
    SetSelected(m_selected);
}

void TColorBox::RefreshSwatches()
{
    for (int i = 0; i < count(); ++i) {
        const QVariant color = itemData(i);
        if (color.isValid())
            setItemIcon(i, ColorSwatch(TColor(color.toInt()), iconSize(), devicePixelRatioF(),
                                  i == CustomIndex() && !m_hasCustom));
    }
}

int TColorBox::IndexOf(TColor color) const
{
    for (int i = 0; i < count(); ++i) {
        const QVariant data = itemData(i);
        // The custom entry never matches, even when its colour equals the one sought.
        if (i != CustomIndex() && data.isValid() && TColor(data.toInt()) == color)
            return i;
    }
    return -1;
}

void TColorBox::SetCustomColor(TColor color)
{
    // Once set, m_hasCustom stays true, so the custom swatch remains drawn after a named colour is
    // chosen.
    m_hasCustom = true;
    m_customColor = color;
    setItemData(CustomIndex(), color);
    setItemIcon(CustomIndex(), ColorSwatch(color, iconSize(), devicePixelRatioF()));
}

void TColorBox::SelectIndex(int index)
{
    // Muted so the programmatic move does not commit the entry's colour a second time.
    ++m_settingIndex;
    setCurrentIndex(index);
    --m_settingIndex;
}

void TColorBox::IndexChanged(int index)
{
    // The custom entry waits for the colour dialog, which its activation opens.
    if (m_settingIndex > 0 || index < 0 || index == CustomIndex())
        return;
    // The item data is the entry's colour, read back as an int.
    Commit(TColor(itemData(index).toInt()));
}

void TColorBox::EntryActivated(int index)
{
    // activated follows only the user's choice, so SetSelected selecting the custom entry never
    // opens the dialog.
    if (index == CustomIndex())
        ChooseCustomColor();
}

void TColorBox::ChooseCustomColor()
{
    // The colour dialog runs a nested event loop; if the box is deleted meanwhile, the guard stops
    // any use of `this` afterwards.
    const QPointer<TColorBox> self(this);
    const std::optional<TColor> chosen = ChooseColor(this, m_selected);
    if (!self)
        return;
    // Cancelled: back to the entry of the colour kept.
    SetSelected(chosen.value_or(m_selected));
}

void TColorBox::Commit(TColor color)
{
    // Equal values emit nothing, so the page's StyleChange and FontChange see only real changes.
    if (color == m_selected)
        return;
    m_selected = color;
    emit ColorChanged(color);
}
