#pragma once
// The resource library: "Data.rcc", a Qt binary resource file holding the item page template
// (":/Template"), the help page (":/HTML/Help"), the notification sound (":/NotifySND") and the
// logo (":/LOGO", an SVG drawing). The template and the help page are German; their English
// copies lie under ":/en/" (LocalisedResource()). The program registers it once at start and releases it when
// the main window goes away. Without the file every use degrades quietly: the template is
// empty, there is no sound and no logo, and the help page cannot be shown.
//
// The file lies beside the executable in the build tree; installed, the executable is in bin/
// and the file in the program's data folder (share/strandline/).

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

class TResourceLibrary {
public:
    // Registers the Data.rcc that FindDataFile() finds for the running program.
    TResourceLibrary();
    // Registers the resource file at `rccPath`; an empty path registers nothing.
    explicit TResourceLibrary(const QString &rccPath);
    ~TResourceLibrary();

    TResourceLibrary(const TResourceLibrary &) = delete;
    TResourceLibrary &operator=(const TResourceLibrary &) = delete;

    // Where Data.rcc is looked for, in this order, for a program whose executable lies in
    // `programFolder`: beside it, then in the installed data folder.
    static QStringList DataFileCandidates(const QString &programFolder);
    // The first candidate that is a file, or empty.
    static QString FindDataFile(const QString &programFolder);

    // True when the file was registered.
    bool Loaded() const { return m_loaded; }
    // The registered file, empty when none was.
    QString FilePath() const { return m_loaded ? m_path : QString(); }

    // The item page template in the program's language: the resource's text split into lines (ending at CR, LF or CR LF)
    // and joined again with CR LF after every line. Empty without the library or the resource.
    QString Template() const;

    // Whether the notification sound can be played from SoundUrl().
    bool HasSound() const;
    static QUrl SoundUrl() { return QUrl(QStringLiteral("qrc:/NotifySND")); }

    // The logo drawn as large as fits into `bounds`, keeping its proportions (its own size when
    // `bounds` is empty). A null image without the library or the resource. Needs a
    // QGuiApplication (the drawing has text).
    QImage Logo(const QSize &bounds = QSize()) const;

    // The help page in the program's language, for a QTextBrowser's setSource().
    static QUrl HelpUrl();

private:
    QString m_path;
    bool m_loaded = false;
};
