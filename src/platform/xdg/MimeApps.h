#pragma once
// The default application for a MIME type (here the URL schemes' "x-scheme-handler/<scheme>")
// as the freedesktop.org MIME application associations determine it from the mimeapps.list
// files: in $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, $XDG_DATA_HOME/applications and
// $XDG_DATA_DIRS/applications, in that order, each folder's "<desktop>-mimeapps.list" of the
// current desktops before its "mimeapps.list".
//
// The first installed application of a "[Default Applications]" list wins; without one, the
// first of the "[Added Associations]" that no file of the same or a higher rank removes
// ("[Removed Associations]"). Installed: found in the "applications" folders, not Hidden, of
// type Application, with an Exec line that can be read and, when it names a TryExec program,
// with that program present.

#include "platform/xdg/DesktopEntry.h"
#include "platform/xdg/XdgDirs.h"

#include <optional>

// The mimeapps.list files to read, most important first (existing or not).
QStringList MimeAppsLists(const TXdgDirs &dirs);

// The default application for `mimeType`, or none. `searchPath` (a PATH value) is where
// TryExec programs are looked for.
std::optional<TDesktopEntry> DefaultApplication(const QString &mimeType, const TXdgDirs &dirs, const QString &searchPath);
