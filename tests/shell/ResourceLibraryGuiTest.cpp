/*
 * Loads the built Data.rcc through TResourceLibrary and checks its contents as Qt widgets show
 * them: the logo scaled into panel bounds, the German and English help pages read into a
 * QTextBrowser from HelpUrl(), and the item template after its placeholders are filled. Helpers
 * measure how much of an image is drawn, collect a document's link targets and do the placeholder
 * replacement. Each test constructs its library before reading anything from it.
 */
#include "ShellTestSupport.h"

#include "l10n/Translations.h"
#include "shell/ResourceLibrary.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

const QString BuiltDataFile = QStringLiteral(STRANDLINE_DATA_RCC);

// The share of pixels that are not fully transparent.
double coveredShare(const QImage &image)
{
    // Converted first so that qAlpha reads a real alpha channel whatever the source format; for
    // example, 5000 drawn pixels in a 120 by 50 logo give 5000 / 6000 ≈ 0.83.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    qint64 covered = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            covered += qAlpha(argb.pixel(x, y)) > 0 ? 1 : 0;
    }
    return double(covered) / double(argb.width() * argb.height());
}

// Every anchor target of the document, in document order.
QStringList anchors(const QTextDocument &document)
{
    QStringList targets;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Fragments without a link target are skipped, and a repeated target is kept only at
            // its first position.
            if (format.isAnchor() && !format.anchorHref().isEmpty() && !targets.contains(format.anchorHref()))
                targets << format.anchorHref();
        }
    }
    return targets;
}

QString fillTemplate(QString page, const QList<std::pair<QString, QString>> &values)
{
    for (const auto &[placeholder, value] : values)
        page.replace(placeholder, value, Qt::CaseInsensitive);
    return page;
}

} // namespace

TEST(ResourceLibraryGui, LogoIsDrawnToFitTheLogoPanel)
{
    TResourceLibrary library(BuiltDataFile);
    ASSERT_TRUE(library.Loaded());
    const QImage own = library.Logo();
    ASSERT_FALSE(own.isNull());
    EXPECT_GT(own.width(), own.height());

    struct Case { QSize bounds; QSize expected; };
    // The expected sizes keep a proportion of 2.4 to 1 and fit inside the bounds: at height 30 the
    // width is 30 × 2.4 = 72, and a 200 high panel is limited by its width of 120, which gives
    // height 50.
    const Case cases[] = {
        {QSize(120, 50), QSize(120, 50)},    // the panel of a bar at its default height
        {QSize(120, 200), QSize(120, 50)},   // a tall bar: as wide as the panel
        {QSize(120, 30), QSize(72, 30)},     // a low bar: as high as the bar
    };
    for (const Case &c : cases) {
        const QImage logo = library.Logo(c.bounds);
        EXPECT_EQ(logo.size(), c.expected) << c.bounds.width() << "x" << c.bounds.height();
        // A drawing, not an empty canvas: most of the badge is opaque.
        EXPECT_GT(coveredShare(logo), 0.8);
    }
}

TEST(ResourceLibraryGui, HelpPageOpensInATextBrowserAndNamesEveryMenuEntry)
{
    // The library is constructed before the browser asks for HelpUrl() and stays in scope while
    // the page is read.
    TResourceLibrary library(BuiltDataFile);
    QTextBrowser browser;
    browser.setSource(TResourceLibrary::HelpUrl());
    EXPECT_EQ(browser.documentTitle(), QStringLiteral("Strandline – Hilfe"));
    const QString text = browser.toPlainText();
    for (const char *entry : {"Einstellungen ...", "Ticker-Position", "Oben", "Unten", "Frei", "Ticker anhalten",
                              "Ticker fixieren (Höhe)", "Extras", "Alle Feeds neu laden",
                              "Verdeckte Anwendungen neu positionieren", "Cache-Ordner leeren", "Über...", "Beenden",
                              "Nachrichtenfenster", "Neuen RSS Feed anlegen", "Design"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(entry))) << entry;
    // No markup leaks into the text: the page was read as HTML.
    EXPECT_FALSE(text.contains(QStringLiteral("<h2>")));
}

// The English help page names the menu's entries as the English menu shows them, and none as
// the German one does.
TEST(ResourceLibraryGui, EnglishHelpPageNamesTheEnglishMenuEntries)
{
    TResourceLibrary library(BuiltDataFile);
    // With the English translations in scope, the test expects both the help page and
    // QCoreApplication::translate to give English text.
    const TProgramTranslations english(TUiLanguage::English);
    QTextBrowser browser;
    browser.setSource(TResourceLibrary::HelpUrl());
    EXPECT_EQ(browser.documentTitle(), QStringLiteral("Strandline – Help"));
    const QString text = browser.toPlainText();
    for (const char *entry : {"Einstellungen ...", "Ticker-Position", "Oben", "Unten", "Frei", "Ticker anhalten",
                              "Ticker fixieren (Höhe)", "Extras", "Alle Feeds neu laden",
                              "Verdeckte Anwendungen neu positionieren", "Cache-Ordner leeren", "Über...",
                              "Beenden"}) {
        const QString shown = QCoreApplication::translate("TfrmMain", entry);
        // translate returns the German source unchanged when no translation exists, so this
        // catches a missing entry before the page is searched for it.
        EXPECT_NE(shown, QString::fromUtf8(entry));
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    }
    for (const char *german : {"Einstellungen", "Laufband", "Nachrichtenfenster", "Beenden"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(german))) << german;
}

TEST(ResourceLibraryGui, FilledTemplateShowsTheItemInATextBrowser)
{
    TResourceLibrary library(BuiltDataFile);
    // Values carry raw markup and entities: the title's "&" must reach the document title as text,
    // while the date value's non-breaking spaces and the image block are inserted as HTML.
    const QString page = fillTemplate(library.Template(), {
        {QStringLiteral("<%TITLE%>"), QStringLiteral("Fähre & Hafen")},
        {QStringLiteral("<%APPPATH%>"), QStringLiteral("file:///opt/strandline/bin/")},
        {QStringLiteral("<%DATENOW%>"), QStringLiteral("16.12.26")},
        {QStringLiteral("<%TIMENOW%>"), QStringLiteral("15:52:10")},
        {QStringLiteral("<%SOURCE%>"), QStringLiteral("Hafenkurier")},
        {QStringLiteral("<%SOURCEURL%>"), QStringLiteral("https://example.org/kurier")},
        {QStringLiteral("<%FEEDTITLE%>"), QStringLiteral("Demo-Nachrichten")},
        {QStringLiteral("<%DATE%>"), QStringLiteral("14.12.26 07:30:00&nbsp;&nbsp;|&nbsp;&nbsp;Redaktion")},
        {QStringLiteral("<%TEXT%>"), QStringLiteral("Ab Montag im <i>Zwanzig-Minuten-Takt</i>.")},
        {QStringLiteral("<%LINK%>"), QStringLiteral("https://example.org/faehre")},
        {QStringLiteral("<%IMAGE%>"), QStringLiteral("<div align=\"right\" style=\"padding-bottom:10px\"><img src=\"https://example.org/logo.png\" border=\"0\"></div>")},
    });
    QTextBrowser browser;
    browser.setHtml(page);

    const QString text = browser.toPlainText();
    for (const char *shown : {"Fähre & Hafen", "Demo-Nachrichten", "14.12.26 07:30:00", "Redaktion",
                              "Ab Montag im Zwanzig-Minuten-Takt.", "Hafenkurier", "16.12.26", "15:52:10"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    // The program path may appear only inside markup such as link or image addresses, never as
    // visible text.
    EXPECT_FALSE(text.contains(QStringLiteral("file:///opt/strandline/bin/")));
    // No placeholder, in any letter case, is left unreplaced.
    EXPECT_FALSE(text.contains(QStringLiteral("<%")));
    EXPECT_EQ(browser.documentTitle(), QStringLiteral("Fähre & Hafen"));

    // Both the item link and the source address must end up as real anchors, not just as text.
    const QStringList targets = anchors(*browser.document());
    EXPECT_TRUE(targets.contains(QStringLiteral("https://example.org/faehre")));
    EXPECT_TRUE(targets.contains(QStringLiteral("https://example.org/kurier")));
    // An image shows in no plain text, so its address is looked for in the HTML the browser holds.
    EXPECT_TRUE(browser.toHtml().contains(QStringLiteral("https://example.org/logo.png")));
}
