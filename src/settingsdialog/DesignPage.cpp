/*
 * Shows a design's colours, fonts, separators and highlighter tokens in the page's controls and
 * moves them back into the settings. Three tables of member pointers bind each control to its
 * TDesign field, so every transfer loops over the same pairs. The design list cbStyles holds
 * "Benutzerdefiniert..." at index 0 and StyleList from index 1, each item's data carrying the
 * design's name. Choosing a design loads it, and a colour or font edited while no design is
 * loading returns the list to index 0. Saving asks for a name, checks it, writes the current
 * controls and selects the new design.
 */
#include "settingsdialog/DesignPage.h"

#include "ui_DesignPage.h"

#include "boxes/MessageBoxes.h"
#include "colors/ResolvedColor.h"
#include "settings/FontDescriptionQFont.h"
#include "settings/Settings.h"
#include "settingsdialog/ColorChoice.h"
#include "styles/Styles.h"

#include <QCoreApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyle>

#include <algorithm>
#include <array>

namespace {

// The stored Style for "Benutzerdefiniert...", index 0 of cbStyles.
const QString UserStyle = QStringLiteral("User");

// The designs that come with the program, by their file names; the list shows them in the
// program's language. Every other design is shown by its name.
const char *const ShippedDesignNames[] = {QT_TRANSLATE_NOOP("TDesignPage", "Blau"),
                                          QT_TRANSLATE_NOOP("TDesignPage", "Schwarz")};

// Case-insensitive, so "blue" counts as a design named "Blue".
bool isDesignNamed(const TStyleList &designs, const QString &name)
{
    return std::any_of(designs.begin(), designs.end(),
                       [&name](const TStyles &design) { return design.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

// A shipped design keeps its own name where its translation is the name of another design (a
// user's "Blue" beside "Blau"): two entries of one caption could not be told apart.
QString designCaption(const QString &name, const TStyleList &designs)
{
    for (const char *shipped : ShippedDesignNames) {
        if (name != QLatin1String(shipped))
            continue;
        const QString translated = QCoreApplication::translate("TDesignPage", shipped);
        // A translation equal to the name gives the same caption either way; only a translation
        // that another design already bears makes the shipped design keep its file name as
        // caption.
        return translated != name && isDesignNamed(designs, translated) ? name : translated;
    }
    // Every design that is not shipped is shown by its name.
    return name;
}

struct ColorRow {
    TColorBox *box;
    TColor TDesign::*color;
};

struct FontRow {
    TFontPreviewPanel *panel;
    TFontDescription TDesign::*font;
    QToolButton *button;
    QToolButton *colorButton;
};

struct TextRow {
    QLineEdit *edit;
    QString TDesign::*text;
};

// Only the three "to" boxes offer "Keine Farbe"; the constructor sets that up.
std::array<ColorRow, 6> colorRows(const Ui::TDesignPage &ui)
{
    return {{
        {ui.clbTickerTopFrom, &TDesign::TopColorFrom}, {ui.clbTickerTopTo, &TDesign::TopColorTo},
        {ui.clbTickerBottomFrom, &TDesign::BottomColorFrom}, {ui.clbTickerBottomTo, &TDesign::BottomColorTo},
        {ui.clbBgFrom, &TDesign::BgColorFrom}, {ui.clbBgTo, &TDesign::BgColorTo},
    }};
}

// Each row pairs a preview panel and its font field with the button for the font dialog and the
// button for the colour dialog.
std::array<FontRow, 6> fontRows(const Ui::TDesignPage &ui)
{
    return {{
        {ui.TopStandardFontPanel, &TDesign::TopFont, ui.ChooseTopFontButton, ui.ChooseTopFontColor},
        {ui.TopHighlightFontPanel, &TDesign::TopHighlightFont, ui.ChooseTopHighlighterFont,
         ui.ChooseTopHighlighterFontColor},
        {ui.TopSeparatorFontPanel, &TDesign::TopSeparatorFont, ui.ChooseTopSeparatorFont,
         ui.ChooseTopSeparatorFontColor},
        {ui.BottomStandardFontPanel, &TDesign::BottomFont, ui.ChooseBottomFontButton, ui.ChooseBottomFontColor},
        {ui.BottomHighlightFontPanel, &TDesign::BottomHighlightFont, ui.ChooseBottomHighlighterFontButton,
         ui.ChooseBottomHighlighterFontColor},
        {ui.BottomSeparatorFontPanel, &TDesign::BottomSeparatorFont, ui.ChooseBottomSeparatorFontButton,
         ui.ChooseBottomSeparatorFontColor},
    }};
}

// Only DesignToDialog and CurrentDesign use these rows; ColorsAndFontsToSettings leaves the text
// fields as DesignOf gave them.
std::array<TextRow, 4> textRows(const Ui::TDesignPage &ui)
{
    return {{
        {ui.editTopHighlighterToken, &TDesign::TopHighlighterToken}, {ui.editTopSeparator, &TDesign::TopSeparator},
        {ui.editBottomHighlighterToken, &TDesign::BottomHighlighterToken},
        {ui.editBottomSeparator, &TDesign::BottomSeparator},
    }};
}

// The font dialog lists only the faces installed here: a face that this desktop substitutes
// ("Arial") is offered as the face drawn in its place, and when the user keeps that face, the
// font keeps its own name.
QFont offeredFont(const TFontDescription &font)
{
    QFont offered = ToQFont(font);
    offered.setFamily(QFontInfo(offered).family());
    return offered;
}

TFontDescription confirmedFont(const QFont &chosen, const TFontDescription &before)
{
    TFontDescription font = FromQFont(chosen, before.Color);
    // The dialog does not carry a colour, so the colour of `before` is kept. When the user keeps
    // the substituted face, the stored name is restored; any other pick takes the chosen family's
    // name.
    if (font.Name == QFontInfo(ToQFont(before)).family())
        font.Name = before.Name;
    return font;
}

} // namespace

TDesignPage::TDesignPage(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TDesignPage>())
{
    ui->setupUi(this);
    ui->btnSaveStyle->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // clNone is offered only in the three end-colour boxes.
    for (TColorBox *plainBandAllowed : {ui->clbTickerTopTo, ui->clbTickerBottomTo, ui->clbBgTo})
        plainBandAllowed->SetIncludeNone(true);

    // activated, not currentIndexChanged: only the user's choice loads a design, while
    // setCurrentIndex from StyleChange, FontChange or StyleToDialog loads nothing.
    connect(ui->cbStyles, &QComboBox::activated, this, &TDesignPage::cbStylesChange);
    connect(ui->cbShowAdvancedSettings, &QCheckBox::toggled, this, &TDesignPage::cbShowAdvancedSettingsClick);
    connect(ui->btnSaveStyle, &QToolButton::clicked, this, &TDesignPage::btnSaveStyleClick);
    // Each colour or font change goes to StyleChange or FontChange, which move the list to
    // "Benutzerdefiniert..." unless a design is loading.
    for (const ColorRow &row : colorRows(*ui))
        connect(row.box, &TColorBox::ColorChanged, this, &TDesignPage::StyleChange);
    for (const FontRow &row : fontRows(*ui)) {
        connect(row.panel, &TFontPreviewPanel::FontChanged, this, &TDesignPage::FontChange);
        connect(row.button, &QToolButton::clicked, this, [this, panel = row.panel] { ChooseFont(panel); });
        connect(row.colorButton, &QToolButton::clicked, this, [this, panel = row.panel] { ChooseFontColor(panel); });
    }
    // Filled from StyleList as it stands now; PrepareForShow rescans and refills before each
    // showing.
    FillStyleCombo();
    ShowFontColors();
}

TDesignPage::~TDesignPage() = default;

void TDesignPage::PrepareForShow()
{
    // Scan first, so the refill sees designs added or removed on disk.
    ScanStyles();
    FillStyleCombo();
}

void TDesignPage::ColorsAndFontsToDialog(const TSettings &settings)
{
    // Until a design is loaded, a saved design carries the separators and tokens the ticker
    // uses now: empty ones would be the ticker's after the next start.
    DesignToDialog(DesignOf(settings));
}

void TDesignPage::DesignToDialog(const TDesign &design)
{
    // Each SetSelected may emit ColorChanged and so reach StyleChange; StyleToDialog running
    // afterwards sets the list's final choice.
    for (const ColorRow &row : colorRows(*ui))
        row.box->SetSelected(design.*row.color);
    for (const FontRow &row : fontRows(*ui))
        row.panel->SetPreviewFont(design.*row.font);
    for (const TextRow &row : textRows(*ui))
        row.edit->setText(design.*row.text);
}

void TDesignPage::StyleToDialog(const TSettings &settings)
{
    // A Style that no item names leaves no entry selected (index -1).
    if (settings.Style == UserStyle)
        ui->cbStyles->setCurrentIndex(0);
    else
        SelectStyle(settings.Style);
}

void TDesignPage::ColorsAndFontsToSettings(TSettings &settings) const
{
    // Starts from the design in the settings, so the separators and tokens, which this loop does
    // not touch, carry over unchanged.
    TDesign design = DesignOf(settings);
    for (const ColorRow &row : colorRows(*ui))
        design.*row.color = row.box->Selected();
    for (const FontRow &row : fontRows(*ui))
        design.*row.font = row.panel->PreviewFont();
    ApplyDesign(design, settings);
}

void TDesignPage::StyleToSettings(TSettings &settings) const
{
    // Index -1, no entry selected, leaves settings.Style as it was.
    const int index = ui->cbStyles->currentIndex();
    if (index == 0)
        settings.Style = UserStyle;
    else if (index > 0)
        settings.Style = ui->cbStyles->itemData(index).toString();
}

void TDesignPage::FillStyleCombo()
{
    ui->cbStyles->clear();
    // Index 0 has no item data; StyleToSettings handles it apart.
    ui->cbStyles->addItem(tr("Benutzerdefiniert..."));
    for (const TStyles &style : StyleList)
        ui->cbStyles->addItem(designCaption(style.Name, StyleList), style.Name);
}

void TDesignPage::LoadStyleIntoDialog(int Index)
{
    // `Index` counts into StyleList, one below the list's index.
    const TDesign design = ReadStyleForDialog(Index);
    // m_loadingDesign stays true through DesignToDialog and is restored on return, so the change
    // signals it sets off leave the chosen design selected.
    const QScopedValueRollback loading(m_loadingDesign, true);
    DesignToDialog(design);
}

TDesign TDesignPage::CurrentDesign() const
{
    // Unlike ColorsAndFontsToSettings, it starts from a default TDesign and also takes the four
    // text fields.
    TDesign design;
    for (const ColorRow &row : colorRows(*ui))
        design.*row.color = row.box->Selected();
    for (const FontRow &row : fontRows(*ui))
        design.*row.font = row.panel->PreviewFont();
    for (const TextRow &row : textRows(*ui))
        design.*row.text = row.edit->text();
    return design;
}

void TDesignPage::cbStylesChange(int index)
{
    // Index 0 is no design to load; choosing it opens the advanced pages so the colours and fonts
    // can be edited.
    if (index > 0) {
        LoadStyleIntoDialog(index - 1);
    } else if (index == 0) {
        ui->cbShowAdvancedSettings->setChecked(true);
        ui->pcDesign->setVisible(true);
    }
}

void TDesignPage::cbShowAdvancedSettingsClick(bool checked)
{
    ui->pcDesign->setVisible(checked);
}

void TDesignPage::StyleChange()
{
    if (!m_loadingDesign)
        ui->cbStyles->setCurrentIndex(0);
}

void TDesignPage::FontChange()
{
    if (!m_loadingDesign)
        ui->cbStyles->setCurrentIndex(0);
    // Dark text on white, bright text on black, so that every preview stays readable.
    for (const FontRow &row : fontRows(*ui))
        row.panel->SetBackgroundColor(ColorBrightness(row.panel->PreviewFont().Color) < 256 ? clWhite : clBlack);
    // Runs after every font change, so a colour-only change also updates the swatch of that font's
    // colour button.
    ShowFontColors();
}

void TDesignPage::ShowFontColors()
{
    for (const FontRow &row : fontRows(*ui)) {
        row.colorButton->setIcon(ColorSwatch(row.panel->PreviewFont().Color, row.colorButton->iconSize(),
                                             row.colorButton->devicePixelRatioF()));
    }
}

void TDesignPage::ChooseFontColor(TFontPreviewPanel *panel)
{
    const QPointer<TDesignPage> self(this);
    TFontDescription font = panel->PreviewFont();
    const std::optional<TColor> chosen = ChooseColor(this, font.Color);
    // The page may be gone after the nested loop; a cancel or the same colour leaves the preview
    // untouched.
    if (!self || !chosen || *chosen == font.Color)
        return;
    font.Color = *chosen;
    panel->SetPreviewFont(font);
}

void TDesignPage::ChooseFont(TFontPreviewPanel *panel)
{
    const TFontDescription before = panel->PreviewFont();
    const QPointer<TDesignPage> self(this);
    // Held by QPointer because the page, its parent, may be deleted during exec().
    const QPointer<QFontDialog> dialog = new QFontDialog(offeredFont(before), this);
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    dialog->setWindowTitle(tr("Schriftart"));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!self || !dialog)
        return;
    const QFont chosen = dialog->selectedFont();
    // Deleted after the font is read, so no dialog stays behind as the page's child.
    delete dialog.data();
    if (accepted)
        panel->SetPreviewFont(confirmedFont(chosen, before));
}

void TDesignPage::btnSaveStyleClick()
{
    const QPointer<TDesignPage> self(this);
    const QPointer<QInputDialog> dialog = new QInputDialog(this);
    dialog->setWindowTitle(tr("Design speichern"));
    dialog->setLabelText(tr("Design-Name:"));
    dialog->setOkButtonText(tr("OK"));
    dialog->setCancelButtonText(tr("Abbrechen"));
    // Room for the caption and a longer name (the dialog sizes itself to its field).
    if (auto *field = dialog->findChild<QLineEdit *>())
        field->setMinimumWidth(280);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!self || !dialog)
        return;
    const QString name = dialog->textValue();
    delete dialog.data();
    if (!accepted || name.isEmpty())
        return;
    // A name the list shows already (a shipped design's translation) is as taken as a file's.
    if (ui->cbStyles->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) > 0) {
        ShowErrorBox(this, QCoreApplication::translate("TDesignPage", "Ein Design mit diesem Namen existiert bereits!"));
        return;
    }
    // StyleNameError checks the name against the scanned designs and returns the message to show.
    if (const std::optional<QString> error = StyleNameError(StyleList, name)) {
        ShowErrorBox(this, *error);
        return;
    }
    if (!SaveStyle(name, CurrentDesign())) {
        ShowErrorBox(this, tr("Das Design konnte nicht gespeichert werden!"));
        return;
    }
    // Rescan and refill so the new design appears; SelectStyle uses setCurrentIndex, which does
    // not fire activated, so the saved design is not loaded again.
    ScanStyles();
    FillStyleCombo();
    SelectStyle(name);
}

void TDesignPage::SelectStyle(const QString &name)
{
    QComboBox *styles = ui->cbStyles;
    int found = -1;
    // An exact match wins over a case-insensitive one; with neither, index -1 leaves no entry
    // selected.
    for (int i = 1; i < styles->count() && found < 0; ++i) {
        if (styles->itemData(i).toString() == name)
            found = i;
    }
    for (int i = 1; i < styles->count() && found < 0; ++i) {
        if (styles->itemData(i).toString().compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    }
    styles->setCurrentIndex(found);
}
