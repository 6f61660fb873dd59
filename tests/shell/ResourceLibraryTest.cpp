/*
 * Tests the resource library, which loads a compiled Qt resource file and serves its item-page
 * template, notification sound, logo and help page. Most tests open the data file the build
 * produced. Others build a small file with rcc that holds only a template, to check line endings
 * and quiet failure when the other resources are absent. The resources appear under ':/' only
 * while an instance lives, so each test creates its own. The language test changes the
 * program-wide language and sets it back to German at its end.
 */
#include "ShellTestSupport.h"

#include "l10n/UiLanguage.h"
#include "shell/ResourceLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Path of the data file the build produced, fixed at compile time by the STRANDLINE_DATA_RCC
// macro.
const QString BuiltDataFile = QStringLiteral(STRANDLINE_DATA_RCC);

// Every placeholder of the item page, in the order they are replaced.
const QStringList Placeholders = {
    QStringLiteral("<%TITLE%>"), QStringLiteral("<%APPPATH%>"), QStringLiteral("<%DATENOW%>"),
    QStringLiteral("<%TIMENOW%>"), QStringLiteral("<%SOURCE%>"), QStringLiteral("<%SOURCEURL%>"),
    QStringLiteral("<%FEEDTITLE%>"), QStringLiteral("<%DATE%>"), QStringLiteral("<%TEXT%>"),
    QStringLiteral("<%LINK%>"), QStringLiteral("<%IMAGE%>"),
};

// A resource file holding only a template with the given bytes, built with rcc in `folder`.
QString buildTemplateOnlyLibrary(const QTemporaryDir &folder, const QByteArray &templateBytes)
{
    EXPECT_TRUE(shelltest::writeFile(folder.filePath(QStringLiteral("template.txt")), templateBytes));
    // The alias places the given bytes at ':/Template', the same path the release test checks.
    EXPECT_TRUE(shelltest::writeFile(folder.filePath(QStringLiteral("only.qrc")),
        "<RCC><qresource prefix=\"/\"><file alias=\"Template\">template.txt</file></qresource></RCC>"));
    const QString output = folder.filePath(QStringLiteral("Only.rcc"));
    // rcc with --binary writes a loadable resource file instead of C++ source; a nonzero exit code
    // fails the test, with rcc's output attached.
    const shelltest::RunResult rcc = shelltest::run(QStringLiteral(STRANDLINE_RCC_TOOL),
        {QStringLiteral("--binary"), QStringLiteral("--output"), output, folder.filePath(QStringLiteral("only.qrc"))});
    EXPECT_EQ(rcc.exitCode, 0) << rcc.output.toStdString();
    return output;
}

} // namespace

TEST(ResourceLibrary, BuiltFileHoldsEveryResourceByItsName)
{
    TResourceLibrary library(BuiltDataFile);
    ASSERT_TRUE(library.Loaded());
    EXPECT_EQ(library.FilePath(), BuiltDataFile);

    const QString page = library.Template();
    for (const QString &placeholder : Placeholders)
        EXPECT_TRUE(page.contains(placeholder, Qt::CaseInsensitive)) << placeholder.toStdString();

    EXPECT_TRUE(library.HasSound());
    EXPECT_TRUE(QFileInfo(QStringLiteral(":/LOGO")).isFile());
    QFile help(QStringLiteral(":/HTML/Help"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_TRUE(help.readAll().contains("Ticker anhalten"));
    // HelpUrl and SoundUrl are called on the class; they give qrc URLs that open only while some
    // library holds the resources.
    EXPECT_EQ(TResourceLibrary::HelpUrl().toString(), QStringLiteral("qrc:/HTML/Help"));
}

TEST(ResourceLibrary, NotificationSoundIsShortPcmWave)
{
    TResourceLibrary library(BuiltDataFile);
    EXPECT_EQ(TResourceLibrary::SoundUrl().toString(), QStringLiteral("qrc:/NotifySND"));
    QFile sound(QStringLiteral(":/NotifySND"));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray wave = sound.readAll();
    // A canonical WAVE header takes 44 bytes: RIFF at 0, WAVE and the 'fmt ' chunk id at 8, the
    // format code at 20 and the byte rate at 28; sound data must follow it.
    ASSERT_GT(wave.size(), 44);
    EXPECT_EQ(wave.left(4), QByteArray("RIFF"));
    EXPECT_EQ(wave.mid(8, 8), QByteArray("WAVEfmt "));
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wave.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wave.constData() + at); };
    EXPECT_EQ(u16(20), 1);  // PCM
    const quint32 bytesPerSecond = u32(28);
    ASSERT_GT(bytesPerSecond, 0u);
    // Duration is the data size over the byte rate: 88244 bytes at 88200 bytes per second gives
    // (88244 - 44) / 88200 = 1.0 s, inside the 0.2 to 2 s window.
    const double seconds = double(wave.size() - 44) / bytesPerSecond;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 2.0);
}

TEST(ResourceLibrary, TemplateLinesEndInCrLfWhateverTheFileUses)
{
    QTemporaryDir folder;
    // Traced: a lone CR after '<p>', a lone LF after '<b>', a CRLF after the placeholder and no
    // ending after '</b>' each become CRLF, so even the last line gets one.
    const QString path = buildTemplateOnlyLibrary(folder, "<p>\r<b>\n<%TITLE%>\r\n</b>");
    TResourceLibrary library(path);
    ASSERT_TRUE(library.Loaded());
    EXPECT_EQ(library.Template(), QStringLiteral("<p>\r\n<b>\r\n<%TITLE%>\r\n</b>\r\n"));
}

TEST(ResourceLibrary, LibraryWithoutTheOtherResourcesFailsQuietly)
{
    QTemporaryDir folder;
    // The file holds only the template, so the sound and logo lookups must report absence without
    // making the load fail.
    TResourceLibrary library(buildTemplateOnlyLibrary(folder, "<html>\n"));
    ASSERT_TRUE(library.Loaded());
    EXPECT_EQ(library.Template(), QStringLiteral("<html>\r\n"));
    EXPECT_FALSE(library.HasSound());
    EXPECT_TRUE(library.Logo().isNull());
}

TEST(ResourceLibrary, MissingFileLeavesEveryUseEmpty)
{
    // An empty path and a missing file both leave the library unloaded, and its path is then
    // reported empty, not as given.
    for (const QString &path : {QString(), QStringLiteral("/nonexistent/Data.rcc")}) {
        TResourceLibrary library(path);
        EXPECT_FALSE(library.Loaded());
        EXPECT_TRUE(library.FilePath().isEmpty());
        EXPECT_TRUE(library.Template().isEmpty());
        EXPECT_FALSE(library.HasSound());
        EXPECT_TRUE(library.Logo(QSize(120, 50)).isNull());
    }
}

TEST(ResourceLibrary, ReleasingTheLibraryRemovesItsResources)
{
    {
        TResourceLibrary library(BuiltDataFile);
        ASSERT_TRUE(QFileInfo(QStringLiteral(":/Template")).isFile());
    }
    // Destroying the library unregisters the file, so its resource paths stop existing once it
    // leaves scope.
    EXPECT_FALSE(QFileInfo(QStringLiteral(":/Template")).exists());
    EXPECT_FALSE(QFileInfo(QStringLiteral(":/NotifySND")).exists());
}

TEST(ResourceLibrary, FoundBesideTheProgramFirstThenInTheInstalledDataFolder)
{
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString beside = bin + QStringLiteral("/Data.rcc");
    const QString installed = prefix.filePath(QStringLiteral("share/strandline/Data.rcc"));
    ASSERT_TRUE(QDir().mkpath(bin));

    EXPECT_TRUE(TResourceLibrary::FindDataFile(bin).isEmpty());
    ASSERT_TRUE(shelltest::writeFile(installed, "x"));
    // The installed copy lies in share/strandline beside bin; canonical paths are compared, so any
    // spelling of the found path counts.
    EXPECT_EQ(QFileInfo(TResourceLibrary::FindDataFile(bin)).canonicalFilePath(), QFileInfo(installed).canonicalFilePath());
    EXPECT_EQ(TResourceLibrary::FindDataFile(bin + u'/'), TResourceLibrary::FindDataFile(bin));
    ASSERT_TRUE(shelltest::writeFile(beside, "x"));
    // Once both files exist, the one beside the program wins over the installed one.
    EXPECT_EQ(TResourceLibrary::FindDataFile(bin), beside);
}

// The template and the help page follow the program's language; the English template has every
// placeholder of the German one, as often.
TEST(ResourceLibrary, TemplateAndHelpPageFollowTheProgramsLanguage)
{
    TResourceLibrary library(BuiltDataFile);
    ASSERT_TRUE(library.Loaded());
    struct Case {
        TUiLanguage language;
        QString helpUrl;
        QStringList templateTexts;
        QByteArray helpText;
    };
    const Case cases[] = {
        {TUiLanguage::German, QStringLiteral("qrc:/HTML/Help"), {"Weiterlesen", "Abgerufen am"}, "Ticker anhalten"},
        {TUiLanguage::English, QStringLiteral("qrc:/en/HTML/Help"), {"Read more", "Retrieved on"}, "Pause ticker"},
    };
    // Taken before the loop, while the language is still the German default; it is the base for
    // the placeholder counts.
    const QString german = library.Template();
    for (const Case &c : cases) {
        // The library is built once, but Template() follows each language change, so the language
        // is chosen when the text is asked for.
        SetProgramLanguage(c.language);
        const QString page = library.Template();
        for (const QString &text : c.templateTexts)
            EXPECT_TRUE(page.contains(text)) << text.toStdString();
        for (const QString &placeholder : Placeholders)
            EXPECT_EQ(page.count(placeholder, Qt::CaseInsensitive), german.count(placeholder, Qt::CaseInsensitive))
                << placeholder.toStdString();
        EXPECT_EQ(TResourceLibrary::HelpUrl().toString(), c.helpUrl);
        // mid(3) drops 'qrc' from the URL, leaving a ':/' path that QFile can open.
        QFile help(TResourceLibrary::HelpUrl().toString().mid(3));
        ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << c.helpUrl.toStdString();
        EXPECT_TRUE(help.readAll().contains(c.helpText));
    }
    // Restores German so that later tests in the process see the default language.
    SetProgramLanguage(TUiLanguage::German);
}
