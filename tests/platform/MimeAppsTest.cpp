// Which application the mimeapps.list files of a scratch profile make the default for a scheme:
// the order of the files, the lists within them, and which entries count as installed.

#include "XdgTestProfile.h"
#include "platform/xdg/MimeApps.h"

#include <gtest/gtest.h>

namespace {

const QString Http = QStringLiteral("x-scheme-handler/http");

QString DefaultId(TXdgTestProfile &profile, const QString &mimeType = Http)
{
    // The profile's own PATH is passed along with its folders. "(none)" stands for no result, so
    // every check compares plain strings.
    const std::optional<TDesktopEntry> entry =
        DefaultApplication(mimeType, profile.Dirs(), profile.Environment().value(QStringLiteral("PATH")));
    return entry ? entry->Id : QStringLiteral("(none)");
}

// Builds a [Default Applications] group with one http line. The list may hold several IDs
// separated by semicolons.
QString Defaults(const QString &list) { return QStringLiteral("[Default Applications]\n") + Http + '=' + list + '\n'; }

TEST(MimeAppsTest, FilesInTheFreedesktopOrder)
{
    TXdgTestProfile profile;
    profile.Environment().insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("Foo:LXQt"));
    // XDG_CURRENT_DESKTOP "Foo:LXQt" gives the lists foo-, then lxqt-, then plain mimeapps.list.
    // These three come in each of the four folders in turn: config, etc-xdg, data and share,
    // making 12 paths.
    EXPECT_EQ(MimeAppsLists(profile.Dirs()),
              (QStringList{profile.Path("config/foo-mimeapps.list"), profile.Path("config/lxqt-mimeapps.list"),
                           profile.Path("config/mimeapps.list"), profile.Path("etc-xdg/foo-mimeapps.list"),
                           profile.Path("etc-xdg/lxqt-mimeapps.list"), profile.Path("etc-xdg/mimeapps.list"),
                           profile.Path("data/applications/foo-mimeapps.list"),
                           profile.Path("data/applications/lxqt-mimeapps.list"),
                           profile.Path("data/applications/mimeapps.list"),
                           profile.Path("share/applications/foo-mimeapps.list"),
                           profile.Path("share/applications/lxqt-mimeapps.list"),
                           profile.Path("share/applications/mimeapps.list")}));
}

TEST(MimeAppsTest, TheFirstFileThatNamesAnInstalledDefaultWins)
{
    TXdgTestProfile profile;
    for (const char *id : {"user.desktop", "site.desktop", "system.desktop", "desktop.desktop"})
        profile.WriteEntry(QString::fromLatin1(id), QStringLiteral("browser %u"));
    // Traced: share alone gives system. etc-xdg ranks higher and gives site. A config list naming
    // only gone.desktop falls through to site. A config list "gone;user;site" gives user, the
    // first installed ID in that list.
    profile.WriteMimeApps("share/applications/mimeapps.list", Defaults("system.desktop"));
    EXPECT_EQ(DefaultId(profile), "system.desktop");
    profile.WriteMimeApps("etc-xdg/mimeapps.list", Defaults("site.desktop"));
    EXPECT_EQ(DefaultId(profile), "site.desktop");
    // A file that names only programs that are not installed does not count.
    profile.WriteMimeApps("config/mimeapps.list", Defaults("gone.desktop"));
    EXPECT_EQ(DefaultId(profile), "site.desktop");
    profile.WriteMimeApps("config/mimeapps.list", Defaults("gone.desktop;user.desktop;site.desktop"));
    EXPECT_EQ(DefaultId(profile), "user.desktop");
    // The current desktop's own list comes before the general one in the same folder.
    profile.WriteMimeApps("config/foo-mimeapps.list", Defaults("desktop.desktop"));
    // The foo- list is not read until XDG_CURRENT_DESKTOP names FOO. Set in upper case, the name
    // still finds the lower-case file, and that list ranks above config/mimeapps.list.
    EXPECT_EQ(DefaultId(profile), "user.desktop");
    profile.Environment().insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("FOO"));
    EXPECT_EQ(DefaultId(profile), "desktop.desktop");
}

TEST(MimeAppsTest, OnlyInstalledApplicationsCount)
{
    TXdgTestProfile profile;
    // The entries that do not count are: hidden in config over its share copy, a TryExec program
    // that cannot be found, Type=Link, an unclosed quote, an empty Exec, no [Desktop Entry] group,
    // and an ID holding a relative path. Only the plain fallback.desktop from share is left.
    profile.WriteEntry("fallback.desktop", QStringLiteral("browser %u"), {}, QStringLiteral("share"));
    // Hidden in the user's folder: the system's entry of the same name is gone too.
    profile.WriteEntry("hidden.desktop", QStringLiteral("browser %u"), {}, QStringLiteral("share"));
    profile.WriteEntry("hidden.desktop", QStringLiteral("browser %u"), QStringLiteral("Hidden=true\n"));
    profile.WriteEntry("tryexec.desktop", QStringLiteral("browser %u"), QStringLiteral("TryExec=no-such-program-here\n"));
    profile.Write("data/applications/link.desktop", QStringLiteral("[Desktop Entry]\nType=Link\nExec=browser %u\n"));
    profile.WriteEntry("broken.desktop", QStringLiteral("\"browser %u"));
    profile.WriteEntry("noexec.desktop", QString());
    profile.Write("data/applications/nogroup.desktop", QStringLiteral("[Something]\nExec=browser\n"));
    profile.WriteMimeApps("config/mimeapps.list",
                          Defaults("hidden.desktop;tryexec.desktop;link.desktop;broken.desktop;noexec.desktop;"
                                   "nogroup.desktop;../share/applications/fallback.desktop;fallback.desktop"));
    EXPECT_EQ(DefaultId(profile), "fallback.desktop");

    // A TryExec program that exists, and an ID whose dash stands for a subfolder.
    profile.WriteEntry("vendor/web.desktop", QStringLiteral("browser %u"), QStringLiteral("TryExec=sh\n"));
    profile.WriteMimeApps("config/mimeapps.list", Defaults("vendor-web.desktop;fallback.desktop"));
    EXPECT_EQ(DefaultId(profile), "vendor-web.desktop");
}

TEST(MimeAppsTest, AddedAssociationsWhenNoDefaultIsInstalled)
{
    TXdgTestProfile profile;
    for (const char *id : {"a.desktop", "b.desktop", "mail.desktop"})
        profile.WriteEntry(QString::fromLatin1(id), QStringLiteral("app %u"));
    // Installed entries alone give no default for http here.
    EXPECT_EQ(DefaultId(profile), "(none)");
    profile.WriteMimeApps("share/applications/mimeapps.list",
                          QStringLiteral("[Added Associations]\n") + Http + "=a.desktop;b.desktop;\n"
                              + "x-scheme-handler/mailto=mail.desktop\n");
    // Added associations are used only when no installed default exists. A Removed Associations
    // entry in a higher-ranked file drops a.desktop, so b.desktop comes next. Each scheme keeps
    // its own lines, and ftp has none. A default in the same file still comes before the added
    // ones.
    EXPECT_EQ(DefaultId(profile), "a.desktop");
    // Removed by a file of higher rank.
    profile.WriteMimeApps("config/mimeapps.list", QStringLiteral("[Removed Associations]\n") + Http + "=a.desktop\n");
    EXPECT_EQ(DefaultId(profile), "b.desktop");
    EXPECT_EQ(DefaultId(profile, QStringLiteral("x-scheme-handler/mailto")), "mail.desktop");
    EXPECT_EQ(DefaultId(profile, QStringLiteral("x-scheme-handler/ftp")), "(none)");
    // A default, where there is one, comes first.
    profile.WriteMimeApps("share/applications/mimeapps.list",
                          QStringLiteral("[Added Associations]\n") + Http + "=a.desktop;b.desktop;\n" + Defaults("mail.desktop"));
    EXPECT_EQ(DefaultId(profile), "mail.desktop");
}

} // namespace
