/*
 * Checks what an install into a temporary prefix lays down and how an installed copy finds its
 * shipped data. The Install fixture runs cmake --install once for the whole suite and keeps the
 * exit status and output in statics. Every test's SetUp stops with that output if the install
 * failed, and at() resolves paths under the prefix. Data lookup is checked through a probe program
 * copied into a folder and run; probe() parses its name=value lines. The ShippedData tests build
 * their own folder trees and need no install.
 */
#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString BuildDir = QStringLiteral(STRANDLINE_BUILD_DIR);

// The probe's "name=value" lines.
QMap<QString, QString> probe(const QString &probePath)
{
    // The exit code is only expected, not asserted, so a failing probe still yields whatever lines
    // it printed for the checks that follow.
    const shelltest::RunResult result = shelltest::run(probePath, {});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    QMap<QString, QString> values;
    // Text before the first '=' is the key and everything after it the value, so "styles=/a=b"
    // maps styles to "/a=b"; a line without '=' gets an empty value.
    for (const QString &line : result.output.split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    return values;
}

QString canonical(const QString &path)
{
    // Resolves symbolic links and relative parts so that the probe's paths and the expected ones
    // compare equal even when the temporary folder is reached through a link; it gives an empty
    // string for a path that does not exist.
    return QFileInfo(path).canonicalFilePath();
}

// Puts the probe program into `folder`, where it stands in for the installed program.
QString placeProbe(const QString &folder)
{
    const QString target = folder + QStringLiteral("/shipped_data_probe");
    // QFile::copy neither makes missing folders nor overwrites an existing file, so the folder is
    // made first.
    QDir().mkpath(folder);
    EXPECT_TRUE(QFile::copy(QStringLiteral(STRANDLINE_PROBE), target));
    return target;
}

class Install : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Installs once per suite; the outcome is kept rather than asserted here so that each test
        // reports it through SetUp.
        prefix = new QTemporaryDir;
        const shelltest::RunResult install = shelltest::run(QStringLiteral(STRANDLINE_CMAKE),
            {QStringLiteral("--install"), BuildDir, QStringLiteral("--prefix"), prefix->path()});
        installOutput = install.output;
        installed = install.exitCode == 0;
    }
    static void TearDownTestSuite()
    {
        // Deleting the temporary folder removes the whole installed tree with it.
        delete prefix;
        prefix = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(installed) << installOutput.toStdString(); }

    static QString at(const QString &relative) { return prefix->filePath(relative); }

    static inline QTemporaryDir *prefix = nullptr;
    static inline bool installed = false;
    static inline QString installOutput;
};

} // namespace

TEST_F(Install, PutsProgramsDataDesktopEntryAndIconsInTheirPlaces)
{
    QStringList programs = {QStringLiteral("bin/feedinfo"), QStringLiteral("libexec/strandline/feedinfo-fetch")};
    if (STRANDLINE_HAS_PROGRAM)
        programs << QStringLiteral("bin/strandline");
    for (const QString &program : programs) {
        const QFileInfo file(at(program));
        EXPECT_TRUE(file.isFile() && file.isExecutable()) << program.toStdString();
    }
    for (const char *data : {"share/strandline/Data.rcc", "share/strandline/Styles/Blau.style",
                             "share/strandline/Styles/Schwarz.style", "share/applications/strandline.desktop",
                             "share/icons/hicolor/scalable/apps/strandline.svg",
                             "share/metainfo/de.oberlinn.Strandline.metainfo.xml",
                             "share/doc/strandline/copyright"})
        EXPECT_TRUE(QFileInfo(at(QString::fromLatin1(data))).isFile()) << data;
    // Nothing but the commands a user calls in bin/.
    QStringList commands = {QStringLiteral("feedinfo")};
    if (STRANDLINE_HAS_PROGRAM)
        commands << QStringLiteral("strandline");
    commands.sort();
    // Files and folders alike, sorted by name, must equal the sorted command list exactly, so any
    // extra entry in bin fails the test.
    EXPECT_EQ(QDir(at(QStringLiteral("bin"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              commands);

    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = at(QStringLiteral("share/icons/hicolor/%1x%1/apps/strandline.png").arg(size));
        const QImage icon(path);
        ASSERT_FALSE(icon.isNull()) << path.toStdString();
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        // The corner pixel must be fully transparent and the middle one fully opaque; for the 48
        // pixel icon the middle one is (24, 24).
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "transparent corner at " << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << "opaque middle at " << size;
    }
}

// The man pages and the change log, compressed without a name or time stamp in them.
TEST_F(Install, ManPagesAndChangeLogAreCompressedAndReadable)
{
    for (const char *file : {"share/man/man1/strandline.1.gz", "share/man/man1/feedinfo.1.gz",
                             "share/doc/strandline/changelog.gz"}) {
        const QString path = at(QString::fromLatin1(file));
        QFile compressed(path);
        ASSERT_TRUE(compressed.open(QIODevice::ReadOnly)) << file;
        // The fixed ten-byte gzip header: bytes 0 and 1 are the magic number, bit 0x08 of flag
        // byte 3 marks a stored file name, and bytes 4 to 7 hold the modification time, where zero
        // means none.
        const QByteArray header = compressed.read(10);
        ASSERT_EQ(header.size(), 10) << file;
        EXPECT_EQ(header.left(2), QByteArray("\x1f\x8b")) << file;
        EXPECT_EQ(header[3] & 0x08, 0) << "no file name in " << file;
        EXPECT_EQ(header.mid(4, 4), QByteArray(4, '\0')) << "no time stamp in " << file;
        // Decompressing to standard output shows that the whole stream is readable, not just the
        // header.
        const shelltest::RunResult text = shelltest::run(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
        EXPECT_EQ(text.exitCode, 0) << file;
        EXPECT_FALSE(text.output.isEmpty()) << file;
    }
    const shelltest::RunResult page = shelltest::run(QStringLiteral("gzip"),
        {QStringLiteral("-dc"), at(QStringLiteral("share/man/man1/strandline.1.gz"))});
    EXPECT_TRUE(page.output.startsWith(QStringLiteral(".TH STRANDLINE 1"))) << page.output.toStdString();
}

TEST_F(Install, MetainfoIsValidAndNamesTheDesktopEntry)
{
    const QString metainfo = at(QStringLiteral("share/metainfo/de.oberlinn.Strandline.metainfo.xml"));
    const shelltest::RunResult validate = shelltest::run(QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    QFile file(metainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<launchable type=\"desktop-id\">strandline.desktop</launchable>"));
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("share/applications/strandline.desktop"))));
}

TEST_F(Install, DesktopEntryIsValidAndStartsTheProgramByName)
{
    const QString entry = at(QStringLiteral("share/applications/strandline.desktop"));
    const shelltest::RunResult validate = shelltest::run(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    // An empty output means the validator printed not even hints or warnings, which a zero exit
    // code alone would let through.
    EXPECT_TRUE(validate.output.trimmed().isEmpty()) << validate.output.toStdString();

    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each expected key must match a whole line exactly, so trailing spaces or a different order
    // of categories fail.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The program takes the feed link or feed document it is opened for.
    for (const char *line : {"Exec=strandline %u", "Icon=strandline", "Categories=Network;News;", "Type=Application",
                             "MimeType=x-scheme-handler/feed;application/rss+xml;application/atom+xml;"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
}

TEST_F(Install, InstalledProgramFindsDataAndDesignsInTheDataFolder)
{
    // The probe sits in the installed bin folder, so what it finds is what a program there would
    // find relative to its own location.
    const QMap<QString, QString> found = probe(placeProbe(at(QStringLiteral("bin"))));
    EXPECT_EQ(canonical(found.value(QStringLiteral("library"))), canonical(at(QStringLiteral("share/strandline/Data.rcc"))));
    EXPECT_EQ(found.value(QStringLiteral("template")), QStringLiteral("yes"));
    EXPECT_EQ(canonical(found.value(QStringLiteral("styles"))), canonical(at(QStringLiteral("share/strandline/Styles"))));
    // Exactly the two installed style files, Blau and Schwarz, are listed by base name.
    EXPECT_EQ(found.value(QStringLiteral("designs")), QStringLiteral("Blau,Schwarz"));
}

TEST_F(Install, InstalledFeedinfoReadsFilesAndHandsAddressesToItsSibling)
{
    const QString feed = testsupport::sourceDir() + QStringLiteral("/resources/demo/technik.xml");
    for (const QString &target : {feed, QStringLiteral("file://") + feed}) {
        const shelltest::RunResult info = shelltest::run(at(QStringLiteral("bin/feedinfo")), {target});
        EXPECT_EQ(info.exitCode, 0) << info.output.toStdString();
        EXPECT_TRUE(info.output.contains(QStringLiteral("Rechenzentrum heizt das Freibad"))) << target.toStdString();
    }
}

// The build tree: Data.rcc and "Styles" beside the executable win over an installed data folder.
TEST(ShippedData, ProgramInTheBuildTreeFindsDataBesideIt)
{
    QTemporaryDir tree;
    const QString bin = tree.filePath(QStringLiteral("bin"));
    const QString probePath = placeProbe(bin);
    // Data.rcc and one style file beside the copied probe give it the layout of a build tree.
    ASSERT_TRUE(QFile::copy(BuildDir + QStringLiteral("/bin/Data.rcc"), bin + QStringLiteral("/Data.rcc")));
    ASSERT_TRUE(shelltest::writeFile(bin + QStringLiteral("/Styles/Hell.style"), "[Colors]\n"));
    // A data folder as an installation would have it, which must not be used.
    ASSERT_TRUE(shelltest::writeFile(tree.filePath(QStringLiteral("share/strandline/Styles/Dunkel.style")), "[Colors]\n"));

    const QMap<QString, QString> found = probe(probePath);
    EXPECT_EQ(canonical(found.value(QStringLiteral("library"))), canonical(bin + QStringLiteral("/Data.rcc")));
    EXPECT_EQ(found.value(QStringLiteral("template")), QStringLiteral("yes"));
    EXPECT_EQ(canonical(found.value(QStringLiteral("styles"))), canonical(bin + QStringLiteral("/Styles")));
    // Only Hell from the bin folder is listed; Dunkel from the data folder next to it is not
    // looked at.
    EXPECT_EQ(found.value(QStringLiteral("designs")), QStringLiteral("Hell"));
}

TEST(ShippedData, ProgramWithoutDataRunsWithNeither)
{
    QTemporaryDir tree;
    const QMap<QString, QString> found = probe(placeProbe(tree.filePath(QStringLiteral("bin"))));
    // With no Data.rcc and no Styles folder near the probe, it reports no library, no template and
    // no designs, and probe() still expects a zero exit code.
    EXPECT_TRUE(found.value(QStringLiteral("library")).isEmpty());
    EXPECT_EQ(found.value(QStringLiteral("template")), QStringLiteral("no"));
    EXPECT_TRUE(found.value(QStringLiteral("designs")).isEmpty());
}
