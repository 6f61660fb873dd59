/*
 * Tests TDesignPage, where a ticker design (gradient colours, six preview fonts and hidden token
 * and separator fields) is loaded from design files or set by hand. The fixture points
 * XDG_DATA_HOME at a temporary folder, fills DefaultSettings and shows the page. Tests copy
 * fixture .style files into the user's design folder and call PrepareForShow so the list is read
 * again. They then pick entries and drive the colour, font and name dialogs through ModalAnswers.
 * The transfer runs both ways: ColorsAndFontsToDialog and StyleToDialog fill the page,
 * ColorsAndFontsToSettings and StyleToSettings read it back. A colour or font chosen by hand moves
 * the list to the custom entry at index 0, which is saved as style "User".
 */
#include "settingsdialog/DesignPage.h"

#include "colors/ColorNames.h"
#include "colors/ResolvedColor.h"
#include "platform/AppPaths.h"
#include "settings/Settings.h"
#include "settingsdialog/ColorBox.h"
#include "settingsdialog/FontPreviewPanel.h"
#include "styles/Styles.h"

#include "ModalAnswers.h"
#include "PickEntry.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

// gtest looks up this overload to print a TFontDescription in failure messages. It prints the
// name, the size in points, the colour as ColorToString renders it and the style flags as an
// integer.
void PrintTo(const TFontDescription &font, std::ostream *out)
{
    *out << font.Name.toStdString() << ' ' << font.Size << "pt colour " << ColorToString(font.Color).toStdString()
         << " style " << int(font.Style);
}

namespace {

constexpr TColor clBtnFace = TColor(0xFF00000F);
const QString Custom = QStringLiteral("Benutzerdefiniert...");

// The page on the screen, with the user's designs in a folder of the test's own.
class DesignPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value is kept so TearDown can restore it. The user's design folder used by
        // StylesPath is expected under the temporary folder from here on.
        m_previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        // Fills DefaultSettings, which the tests copy as their starting values and compare
        // against.
        SetDefaultSettings(0, QRect(0, 0, 1920, 1080));
        // With no program designs, the only entries in the list are the custom entry and the files
        // a test adds itself.
        ASSERT_FALSE(QFileInfo(ProgramStylesPath()).isDir()) << "the test program has no designs of its own";
        m_page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    }

    void TearDown() override
    {
        // StyleList is global and filled by scanning design files. Clearing it keeps one test's
        // designs out of the next.
        StyleList.clear();
        qputenv("XDG_DATA_HOME", m_previousData);
    }

    // Copies a design file of the fixtures into the user's folder.
    void AddDesign(const QString &fixture, const QString &name)
    {
        // The temporary data folder starts empty, so the design folder has to be created before
        // the first copy. QFile::copy fails if the target already exists.
        ASSERT_TRUE(QDir().mkpath(StylesPath()));
        ASSERT_TRUE(QFile::copy(testsupport::fixture(QStringLiteral("settings/") + fixture + QStringLiteral(".style")),
                                StylesPath() + name + QStringLiteral(".style")));
    }

    // Finds a child of the page by object name. A missing child is reported with its name and null
    // is returned, so the caller then fails at its next use.
    template <class T>
    T *Child(const char *name)
    {
        T *child = m_page.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QComboBox *Styles() { return Child<QComboBox>("cbStyles"); }
    QStringList StyleEntries()
    {
        QStringList entries;
        for (int i = 0; i < Styles()->count(); ++i)
            entries << Styles()->itemText(i);
        return entries;
    }
    TColorBox *Colors(const char *name) { return Child<TColorBox>(name); }
    TFontPreviewPanel *Panel(const char *name) { return Child<TFontPreviewPanel>(name); }
    // These line edits hold the tokens and separators. They stay hidden, but the transfer and
    // design loading fill them.
    QString Hidden(const char *name) { return Child<QLineEdit>(name)->text(); }

    // Saves through "Design speichern" with `name`; returns the texts of the boxes it showed.
    QStringList SaveAs(const QString &name, bool confirm = true)
    {
        ModalAnswers answers;
        // The first modal must be the empty name prompt. It is filled with `name`, then accepted
        // or rejected depending on `confirm`.
        answers.answer([name, confirm](QWidget *modal) {
            auto *prompt = qobject_cast<QInputDialog *>(modal);
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->labelText(), QStringLiteral("Design-Name:"));
            EXPECT_TRUE(prompt->textValue().isEmpty());
            prompt->setTextValue(name);
            confirm ? prompt->accept() : prompt->reject();
        });
        // This is queued as the answer for a second modal: an error box, if one appears, is
        // dismissed with its "Abbrechen" button.
        answers.clickButton(QStringLiteral("Abbrechen"));  // an error box, if one comes
        Child<QToolButton>("btnSaveStyle")->click();
        return answers.texts();
    }

    QTemporaryDir m_data;
    QByteArray m_previousData;
    // Declared last, so it is destroyed before the temporary folder it reads designs from.
    TDesignPage m_page;
};

TEST_F(DesignPageTest, ListsTheDesignsFoundAfterTheCustomEntry)
{
    m_page.PrepareForShow();
    // No design files at all leaves only the custom entry.
    EXPECT_EQ(StyleEntries(), QStringList{Custom}) << "no design files at all";

    AddDesign(QStringLiteral("Meer"), QStringLiteral("Meer"));
    AddDesign(QStringLiteral("Partial"), QStringLiteral("Halb"));
    m_page.PrepareForShow();
    // The second PrepareForShow picks up the new files and lists them after the custom entry, with
    // "Halb" ahead of "Meer" even though it was added later.
    EXPECT_EQ(StyleEntries(), QStringList({Custom, QStringLiteral("Halb"), QStringLiteral("Meer")}));
    EXPECT_EQ(Child<QToolButton>("btnSaveStyle")->toolTip(), QStringLiteral("Design speichern..."));
}

TEST_F(DesignPageTest, ChoosingADesignLoadsItAndKeepsItChosen)
{
    AddDesign(QStringLiteral("Meer"), QStringLiteral("Meer"));
    m_page.PrepareForShow();
    // Filling the page from the defaults first makes index 0 current. The spies then count only
    // the changes caused by loading Meer.
    m_page.ColorsAndFontsToDialog(DefaultSettings);
    m_page.StyleToDialog(DefaultSettings);
    ASSERT_EQ(Styles()->currentIndex(), 0);
    QSignalSpy colourChanges(Colors("clbTickerTopFrom"), &TColorBox::ColorChanged);
    QSignalSpy fontChanges(Panel("TopStandardFontPanel"), &TFontPreviewPanel::FontChanged);

    PickEntry(Styles(), QStringLiteral("Meer"));
    EXPECT_EQ(Styles()->currentText(), QStringLiteral("Meer"));
    // Loading a design sets each list and font once. It does not tick "advanced", so the tabs stay
    // hidden.
    EXPECT_EQ(colourChanges.size(), 1) << "the lists did change";
    EXPECT_EQ(fontChanges.size(), 1);
    EXPECT_FALSE(Child<QCheckBox>("cbShowAdvancedSettings")->isChecked());
    EXPECT_FALSE(Child<QTabWidget>("pcDesign")->isVisible());

    const QList<TColor> colours = {Colors("clbTickerTopFrom")->Selected(), Colors("clbTickerTopTo")->Selected(),
                                   Colors("clbTickerBottomFrom")->Selected(), Colors("clbTickerBottomTo")->Selected(),
                                   Colors("clbBgFrom")->Selected(), Colors("clbBgTo")->Selected()};
    // Meer's six gradient colours include a value without a name, clNone and a system colour.
    // clNone shows as "Keine Farbe" because these boxes include that entry.
    EXPECT_EQ(colours, QList<TColor>({12937777, clNone, clNavy, clBtnFace, TColor(0xF0FBFF), TColor(0x102030)}));
    EXPECT_EQ(Colors("clbTickerTopTo")->currentText(), QStringLiteral("Keine Farbe"));
    EXPECT_EQ(Panel("TopStandardFontPanel")->PreviewFont(), (TFontDescription{QStringLiteral("DejaVu Sans"), 12, clWhite, fsBold}));
    EXPECT_EQ(Panel("TopHighlightFontPanel")->PreviewFont(), (TFontDescription{QStringLiteral("DejaVu Serif"), 9, clYellow, fsItalic}));
    EXPECT_EQ(Panel("BottomSeparatorFontPanel")->PreviewFont(),
              (TFontDescription{QStringLiteral("DejaVu Sans"), 8, TColor(0xC0DCC0), fsStrikeOut}));
    // Loading a design fills the hidden token and separator fields from the file.
    EXPECT_EQ(Hidden("editTopHighlighterToken"), QStringLiteral("!"));
    EXPECT_EQ(Hidden("editTopSeparator"), QStringLiteral("~"));
    EXPECT_EQ(Hidden("editBottomHighlighterToken"), QStringLiteral(">>"));
    EXPECT_EQ(Hidden("editBottomSeparator"), QStringLiteral(" * "));
    for (const char *edit : {"editTopSeparator", "editTopHighlighterToken", "editBottomSeparator", "editBottomHighlighterToken"})
        EXPECT_FALSE(Child<QLineEdit>(edit)->isVisible()) << edit;

    TSettings applied = DefaultSettings;
    // While a design is chosen, StyleToSettings stores its file name in Style.
    m_page.StyleToSettings(applied);
    EXPECT_EQ(applied.Style, QStringLiteral("Meer"));

    // A colour chosen by hand makes the design the user's own.
    Child<QCheckBox>("cbShowAdvancedSettings")->click();
    ASSERT_TRUE(Child<QTabWidget>("pcDesign")->isVisible());
    // Picking a colour by hand moves the list to the custom entry. Style then becomes "User", and
    // the colours loaded from Meer stay on the page next to the hand-picked one.
    PickEntry(Colors("clbBgFrom"), QStringLiteral("Rot"));
    EXPECT_EQ(Styles()->currentIndex(), 0);
    m_page.StyleToSettings(applied);
    EXPECT_EQ(applied.Style, QStringLiteral("User"));
    m_page.ColorsAndFontsToSettings(applied);
    EXPECT_EQ(applied.BgColorFrom, clRed);
    EXPECT_EQ(applied.TopColorFrom, 12937777);
    EXPECT_EQ(applied.TopSeparator, DefaultSettings.TopSeparator) << "tokens and separators are not the dialog's";
}

TEST_F(DesignPageTest, ValuesADesignFileLacksComeFromTheDefaults)
{
    AddDesign(QStringLiteral("Partial"), QStringLiteral("Halb"));
    m_page.PrepareForShow();
    PickEntry(Styles(), QStringLiteral("Halb"));
    const TSettings &d = DefaultSettings;
    // Partial.style has some values and lacks or garbles others. Each missing or unreadable value
    // comes from DefaultSettings, while readable ones are used: red, the Courier New face, bold
    // italic, the "!!" token and the " | " separator.
    EXPECT_EQ(Colors("clbTickerTopFrom")->Selected(), clRed);
    EXPECT_EQ(Colors("clbTickerTopTo")->Selected(), clNone);
    EXPECT_EQ(Colors("clbTickerBottomFrom")->Selected(), d.BottomColorFrom);
    EXPECT_EQ(Colors("clbTickerBottomTo")->Selected(), d.BottomColorTo) << "unreadable colour";
    EXPECT_EQ(Colors("clbBgFrom")->Selected(), d.BgColorFrom);
    EXPECT_EQ(Panel("TopStandardFontPanel")->PreviewFont(), d.TopFont);
    EXPECT_EQ(Panel("TopHighlightFontPanel")->PreviewFont(),
              (TFontDescription{QStringLiteral("Courier New"), d.TopHighlightFont.Size, d.TopHighlightFont.Color,
                                d.TopHighlightFont.Style}))
        << "unreadable size";
    EXPECT_EQ(Panel("BottomSeparatorFontPanel")->PreviewFont().Style, fsBold | fsItalic);
    EXPECT_EQ(Hidden("editTopHighlighterToken"), QStringLiteral("!!"));
    EXPECT_EQ(Hidden("editTopSeparator"), d.TopSeparator);
    EXPECT_EQ(Hidden("editBottomHighlighterToken"), d.BottomHighlighterToken);
    EXPECT_EQ(Hidden("editBottomSeparator"), QStringLiteral(" | "));
    // The partial design still stays the chosen entry.
    EXPECT_EQ(Styles()->currentText(), QStringLiteral("Halb"));
}

TEST_F(DesignPageTest, TheCustomEntryShowsTheAdvancedSettings)
{
    AddDesign(QStringLiteral("Meer"), QStringLiteral("Meer"));
    m_page.PrepareForShow();
    auto *advanced = Child<QCheckBox>("cbShowAdvancedSettings");
    auto *pages = Child<QTabWidget>("pcDesign");
    EXPECT_EQ(advanced->text(), QStringLiteral("Erweiterte Einstellungen anzeigen"));
    EXPECT_FALSE(pages->isVisible());
    PickEntry(Styles(), Custom);
    // Choosing the custom entry ticks the advanced box, which shows the tabs. Unticking it hides
    // them again.
    EXPECT_TRUE(advanced->isChecked());
    EXPECT_TRUE(pages->isVisible());
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Farben"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Schriftart"));
    advanced->click();
    EXPECT_FALSE(pages->isVisible());
}

TEST_F(DesignPageTest, AFontChosenByHandKeepsItsColourAndMakesTheDesignTheUsers)
{
    AddDesign(QStringLiteral("Meer"), QStringLiteral("Meer"));
    m_page.PrepareForShow();
    PickEntry(Styles(), QStringLiteral("Meer"));
    Child<QCheckBox>("cbShowAdvancedSettings")->click();
    Child<QTabWidget>("pcDesign")->setCurrentIndex(1);
    TFontPreviewPanel *panel = Panel("BottomHighlightFontPanel");
    auto *button = Child<QToolButton>("ChooseBottomHighlighterFontButton");
    EXPECT_EQ(button->toolTip(), QStringLiteral("Schriftart auswählen..."));

    // Cancelled: nothing changes.
    ModalAnswers answers;
    // A rejected font dialog leaves the panel at Meer's font, and Meer stays chosen.
    answers.answer([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    button->click();
    EXPECT_EQ(panel->PreviewFont(), (TFontDescription{QStringLiteral("DejaVu Sans"), 10, clRed, fsUnderline}));
    EXPECT_EQ(Styles()->currentText(), QStringLiteral("Meer"));

    QFont offered;
    // The dialog must start at the panel's font. Accepting a serif 14-point bold font replaces the
    // name, size and style, dropping underline, while the colour stays clRed.
    answers.answer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFontDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->currentFont();
        QFont serif(QStringLiteral("DejaVu Serif"));
        serif.setPointSize(14);
        serif.setBold(true);
        dialog->setCurrentFont(serif);
        dialog->accept();
    });
    button->click();
    EXPECT_EQ(answers.pending(), 0);
    EXPECT_EQ(offered.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(offered.pointSize(), 10);
    EXPECT_TRUE(offered.underline());
    EXPECT_EQ(panel->PreviewFont(), (TFontDescription{QStringLiteral("DejaVu Serif"), 14, clRed, fsBold}));
    // A font chosen by hand moves the list to the custom entry.
    EXPECT_EQ(Styles()->currentIndex(), 0);
}

// Each font row has its colour in the colour dialog of the colour lists; the preview and its
// background follow, and the colour goes into the settings with the font.
TEST_F(DesignPageTest, EachFontRowChoosesItsColourInTheColourDialog)
{
    AddDesign(QStringLiteral("Meer"), QStringLiteral("Meer"));
    m_page.PrepareForShow();
    PickEntry(Styles(), QStringLiteral("Meer"));
    Child<QCheckBox>("cbShowAdvancedSettings")->click();
    Child<QTabWidget>("pcDesign")->setCurrentIndex(1);
    const struct {
        const char *panel;
        const char *button;
        // Pointer to the settings field this row's panel is written to by
        // ColorsAndFontsToSettings.
        TFontDescription TSettings::*font;
    } rows[] = {
        {"TopStandardFontPanel", "ChooseTopFontColor", &TSettings::TopFont},
        {"TopHighlightFontPanel", "ChooseTopHighlighterFontColor", &TSettings::TopHighlightFont},
        {"TopSeparatorFontPanel", "ChooseTopSeparatorFontColor", &TSettings::TopSeparatorFont},
        {"BottomStandardFontPanel", "ChooseBottomFontColor", &TSettings::BottomFont},
        {"BottomHighlightFontPanel", "ChooseBottomHighlighterFontColor", &TSettings::BottomHighlightFont},
        {"BottomSeparatorFontPanel", "ChooseBottomSeparatorFontColor", &TSettings::BottomSeparatorFont},
    };
    for (const auto &row : rows) {
        TFontPreviewPanel *panel = Panel(row.panel);
        auto *button = m_page.findChild<QToolButton *>(QString::fromLatin1(row.button));
        ASSERT_NE(button, nullptr) << row.button;
        EXPECT_EQ(button->toolTip(), QStringLiteral("Schriftfarbe auswählen...")) << row.button;
        const TFontDescription before = panel->PreviewFont();

        // Cancelled: the font keeps its colour, the design stays chosen.
        PickEntry(Styles(), QStringLiteral("Meer"));
        ModalAnswers answers;
        answers.answer([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        button->click();
        // Exactly one modal appears, and its text is "Farbe".
        ASSERT_EQ(answers.texts(), QStringList{QStringLiteral("Farbe")}) << row.button;
        EXPECT_EQ(panel->PreviewFont(), before);
        EXPECT_EQ(Styles()->currentText(), QStringLiteral("Meer"));

        // Dark text on a white preview, then bright text on a black one.
        for (const TColor text : {RGBToColor(0x10, 0x20, 0x30), RGBToColor(0xF0, 0xE0, 0xD0)}) {
            QColor offered;
            answers.answer([&](QWidget *modal) {
                auto *dialog = qobject_cast<QColorDialog *>(modal);
                ASSERT_NE(dialog, nullptr);
                offered = dialog->currentColor();
                dialog->setCurrentColor(ToQColor(text));
                dialog->accept();
            });
            // The dialog must start at the colour shown before this click. For the second colour
            // that is the first one just set.
            const TFontDescription shown = panel->PreviewFont();
            button->click();
            EXPECT_EQ(answers.pending(), 0);
            EXPECT_EQ(offered, ToQColor(shown.Color)) << row.button;
            TFontDescription expected = before;
            expected.Color = text;
            EXPECT_EQ(panel->PreviewFont(), expected) << row.button;
            EXPECT_EQ(Styles()->currentIndex(), 0) << "a colour chosen by hand makes the design the user's";
            // Text darker than brightness 256 gets a white preview, any other text a black one.
            // The first colour is the dark case, the second the bright one.
            const TColor background = ColorBrightness(text) < 256 ? clWhite : clBlack;
            EXPECT_EQ(panel->BackgroundColor(), background) << row.button;
            const QImage picture = panel->grab().toImage();
            // Sampled two pixels inside the contents corner, clear of the frame, where only
            // background is drawn.
            EXPECT_EQ(picture.pixelColor(panel->contentsRect().topLeft() + QPoint(2, 2)), ToQColor(background));
            const QRect inside = panel->contentsRect();
            bool textDrawn = false;
            // Scans the contents until a pixel exactly matches the text colour. Finding one shows
            // the sample text was redrawn in its new colour.
            for (int y = inside.top(); y <= inside.bottom() && !textDrawn; ++y) {
                for (int x = inside.left(); x <= inside.right() && !textDrawn; ++x)
                    textDrawn = picture.pixelColor(x, y) == ToQColor(text);
            }
            EXPECT_TRUE(textDrawn) << row.button << ": the sample text in its new colour";
            // The colour button's icon is sampled at its centre and must show the chosen colour.
            EXPECT_EQ(button->icon().pixmap(button->iconSize()).toImage().pixelColor(button->iconSize().width() / 2,
                                                                                    button->iconSize().height() / 2),
                      ToQColor(text))
                << row.button << ": the button shows the colour";

            TSettings applied = DefaultSettings;
            m_page.ColorsAndFontsToSettings(applied);
            // The chosen colour reaches only this row's font field in the settings, with name,
            // size and style unchanged.
            EXPECT_EQ(applied.*row.font, expected) << row.button;
        }
    }
}

TEST_F(DesignPageTest, AFaceThisDesktopSubstitutesKeepsItsNameWhenTheUserKeepsIt)
{
    // "Arial" is drawn in a substitute on most Linux desktops; the second face nowhere exists.
    for (const QString &face : {QStringLiteral("Arial"), QStringLiteral("Strandline Gibt Es Nicht")}) {
        TSettings settings = DefaultSettings;
        settings.TopFont = TFontDescription{face, 10, clWhite, fsBold};
        m_page.ColorsAndFontsToDialog(settings);
        ModalAnswers answers;
        // The font dialog is accepted without changes. The stored face name must survive, whether
        // the desktop substitutes the face or lacks it, and must not be replaced by the face the
        // dialog resolved.
        answers.answer([](QWidget *modal) { qobject_cast<QDialog *>(modal)->accept(); });
        Child<QToolButton>("ChooseTopFontButton")->click();
        EXPECT_EQ(answers.pending(), 0);
        EXPECT_EQ(Panel("TopStandardFontPanel")->PreviewFont(), settings.TopFont);
    }
}

TEST_F(DesignPageTest, EachPreviewIsDrawnOnABackgroundItsTextStandsOutOn)
{
    const struct {
        const char *panel;
        TColor text;
        TColor background;
    } cases[] = {
        {"TopStandardFontPanel", RGBToColor(85, 85, 85), clWhite},   // brightness 255
        {"TopHighlightFontPanel", RGBToColor(85, 85, 86), clBlack},  // 256
        {"TopSeparatorFontPanel", clBlack, clWhite},
        {"BottomStandardFontPanel", clWhite, clBlack},
        {"BottomHighlightFontPanel", clNavy, clWhite},
        {"BottomSeparatorFontPanel", clYellow, clBlack},
    };
    // Showing the advanced settings and the font tab makes the panels visible, so grab draws them.
    Child<QCheckBox>("cbShowAdvancedSettings")->click();
    Child<QTabWidget>("pcDesign")->setCurrentIndex(1);
    for (const auto &c : cases) {
        TFontPreviewPanel *panel = Panel(c.panel);
        // A style of 0 leaves the sample plain. Every panel is set before any is checked.
        panel->SetPreviewFont(TFontDescription{QStringLiteral("DejaVu Sans"), 10, c.text, 0});
    }
    for (const auto &c : cases) {
        TFontPreviewPanel *panel = Panel(c.panel);
        EXPECT_EQ(panel->BackgroundColor(), c.background) << c.panel;
        const QImage picture = panel->grab().toImage();
        const QPoint inside = panel->contentsRect().topLeft() + QPoint(2, 2);
        // The painted background must be pure white or black, matching BackgroundColor.
        EXPECT_EQ(picture.pixelColor(inside), c.background == clWhite ? QColor(Qt::white) : QColor(Qt::black)) << c.panel;
    }
}

TEST_F(DesignPageTest, SavingRefusesTakenAndImpossibleNamesAndSelectsTheNewDesign)
{
    AddDesign(QStringLiteral("Meer"), QStringLiteral("Meer"));
    m_page.PrepareForShow();
    const QStringList before = QDir(StylesPath()).entryList(QDir::Files);

    // A rejected prompt shows only the prompt. An empty name is also dropped without an error box.
    EXPECT_EQ(SaveAs(QStringLiteral("Neu"), false), QStringList{QStringLiteral("Design speichern")});
    EXPECT_EQ(SaveAs(QString()), QStringList{QStringLiteral("Design speichern")});
    // An existing name brings an error box after the prompt, and nothing is written.
    EXPECT_EQ(SaveAs(QStringLiteral("Meer")),
              QStringList({QStringLiteral("Design speichern"), QStringLiteral("Ein Design mit diesem Namen existiert bereits!")}));
    // A name reaching outside the folder is refused with a different message. Nothing is added to
    // the folder or created beside it.
    const QStringList refused = SaveAs(QStringLiteral("../Ausbruch"));
    ASSERT_EQ(refused.size(), 2);
    EXPECT_NE(refused.at(1), QStringLiteral("Ein Design mit diesem Namen existiert bereits!"));
    EXPECT_EQ(QDir(StylesPath()).entryList(QDir::Files), before);
    EXPECT_FALSE(QFile::exists(QFileInfo(StylesPath() + QStringLiteral("../Ausbruch.style")).absoluteFilePath()));

    // Another letter case is another design; it is listed and chosen.
    PickEntry(Colors("clbTickerTopFrom"), QStringLiteral("Olivgrün"));
    // "meer" differs from "Meer" only in letter case. It is saved as its own file and listed after
    // "Meer".
    EXPECT_EQ(SaveAs(QStringLiteral("meer")), QStringList{QStringLiteral("Design speichern")});
    EXPECT_TRUE(QFile::exists(StylesPath() + QStringLiteral("meer.style")));
    EXPECT_EQ(StyleEntries(), QStringList({Custom, QStringLiteral("Meer"), QStringLiteral("meer")}));
    // After saving, the list moves to the new design at index 2.
    EXPECT_EQ(Styles()->currentIndex(), 2);
    ASSERT_EQ(StyleList.size(), 2);
    // The second StyleList entry is the new design. Reading it back with default TDesign values
    // finds the colour picked by hand.
    EXPECT_EQ(ReadStyleFile(StyleFilePath(StyleList.at(1)), TDesign())->TopColorFrom, clOlive);
}

// Before any design is loaded, a saved design carries the separators and tokens of the settings
// the page was filled from (the ones the ticker shows), never empty ones that the next start
// would make the ticker's.
TEST_F(DesignPageTest, ASavedDesignCarriesTheTokensOfTheSettingsOrOfTheDesignLastLoaded)
{
    TSettings settings = DefaultSettings;
    settings.TopHighlighterToken = QStringLiteral("+++");
    settings.TopSeparator = QStringLiteral(" // ");
    settings.BottomHighlighterToken = QStringLiteral("!!");
    settings.BottomSeparator = QStringLiteral(" ~ ");
    // The page is filled from the settings without loading any design, so the hidden fields hold
    // the settings' tokens.
    m_page.ColorsAndFontsToDialog(settings);
    ASSERT_EQ(SaveAs(QStringLiteral("Erster")).size(), 1);
    const std::optional<TDesign> first = ReadStyleFile(StylesPath() + QStringLiteral("Erster.style"), TDesign());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->TopColorFrom, DefaultSettings.TopColorFrom);
    EXPECT_EQ(first->BottomFont, DefaultSettings.BottomFont);
    // The whole saved design must equal DesignOf(settings), tokens and separators included.
    EXPECT_EQ(*first, DesignOf(settings)) << "no design was loaded: the settings' separators and tokens";

    // Applied at the next start, the saved design gives the ticker the same texts again.
    ScanStyles();
    TSettings next = DefaultSettings;
    next.Style = QStringLiteral("Erster");
    LoadStyleDesign(next);
    EXPECT_EQ(next.TopHighlighterToken, settings.TopHighlighterToken);
    EXPECT_EQ(next.TopSeparator, settings.TopSeparator);
    EXPECT_EQ(next.BottomHighlighterToken, settings.BottomHighlighterToken);
    EXPECT_EQ(next.BottomSeparator, settings.BottomSeparator);

    AddDesign(QStringLiteral("Meer"), QStringLiteral("Meer"));
    m_page.PrepareForShow();
    PickEntry(Styles(), QStringLiteral("Meer"));
    PickEntry(Styles(), Custom);  // the user's own again: the tokens stay those of Meer
    PickEntry(Colors("clbBgTo"), QStringLiteral("Keine Farbe"));
    ASSERT_EQ(SaveAs(QStringLiteral("Zweiter")).size(), 1);
    const std::optional<TDesign> second = ReadStyleFile(StylesPath() + QStringLiteral("Zweiter.style"), TDesign());
    ASSERT_TRUE(second);
    // The expected design is Meer's file with only BgColorTo changed to clNone. This shows the
    // tokens loaded from Meer outlive the switch back to the custom entry.
    TDesign expected = *ReadStyleFile(testsupport::fixture(QStringLiteral("settings/Meer.style")), TDesign());
    expected.BgColorTo = clNone;
    EXPECT_EQ(*second, expected);
    // The saved design becomes the chosen entry.
    EXPECT_EQ(Styles()->currentText(), QStringLiteral("Zweiter"));
}

TEST_F(DesignPageTest, TheTransferCarriesColoursFontsAndTheDesignChoice)
{
    // Two copies of one file whose names differ only in letter case.
    AddDesign(QStringLiteral("Meer"), QStringLiteral("Blau"));
    AddDesign(QStringLiteral("Meer"), QStringLiteral("blau"));
    m_page.PrepareForShow();

    TSettings settings = DefaultSettings;
    settings.TopColorFrom = clBtnFace;
    settings.TopColorTo = clNone;
    settings.BottomColorFrom = 12937777;
    settings.BgColorTo = clNone;
    settings.BottomSeparatorFont = TFontDescription{QStringLiteral("DejaVu Serif"), 17, TColor(0xFF000008), fsItalic | fsUnderline};
    settings.TopSeparator = QStringLiteral("##");
    const struct {
        QString style;
        QString entry;  // empty: none chosen
        QString back;
    } cases[] = {
        {QStringLiteral("User"), Custom, QStringLiteral("User")},
        {QStringLiteral("blau"), QStringLiteral("blau"), QStringLiteral("blau")},
        {QStringLiteral("Blau"), QStringLiteral("Blau"), QStringLiteral("Blau")},
        {QStringLiteral("BLAU"), QStringLiteral("Blau"), QStringLiteral("Blau")},
        {QStringLiteral("Grün"), QString(), QStringLiteral("Grün")},
    };
    // "BLAU" matches no file exactly and lands on "Blau", so Style comes back as "Blau". "Grün"
    // matches nothing, so no entry is chosen, yet StyleToSettings returns it unchanged.
    for (const auto &c : cases) {
        settings.Style = c.style;
        m_page.ColorsAndFontsToDialog(settings);
        m_page.StyleToDialog(settings);
        EXPECT_EQ(Styles()->currentText(), c.entry) << c.style.toStdString();

        TSettings back = DefaultSettings;
        back.Style = c.style;
        m_page.ColorsAndFontsToSettings(back);
        m_page.StyleToSettings(back);
        EXPECT_EQ(back.Style, c.back);
        TSettings expected = settings;
        expected.Style = c.back;
        // ColorsAndFontsToSettings does not write the hidden fields, so TopSeparator keeps the
        // value of `back`.
        expected.TopSeparator = DefaultSettings.TopSeparator;
        EXPECT_EQ(back, expected) << c.style.toStdString();
    }
    EXPECT_EQ(Hidden("editTopSeparator"), QStringLiteral("##")) << "the transfer fills the hidden fields, one way";
}

} // namespace
