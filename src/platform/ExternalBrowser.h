#pragma once
// ExternalBrowser: starts the user's default web browser on a URL. The desktop implementation
// (desktop/) takes the default browser's desktop entry from the MIME associations and starts its
// Exec line with the URL as one argument, never through a shell; without such an entry it hands
// the URL to the desktop's "open". FakeExternalBrowser (fakes/) records the URLs, for tests.
//
// The user-facing side, with the two error messages, is OpenInExternalBrowser.

#include <QString>

#include <optional>

struct TBrowserLaunch {
    // How the URL was handed on: the default browser's own command, or the desktop's "open".
    enum class TVia { BrowserCommand, DesktopOpen };

    TVia Via = TVia::BrowserCommand;
    // 0 when the program started; otherwise the errno value that says why it could not be
    // started (ENOENT: no such program). The desktop's "open" counts as started once it runs,
    // whatever it then finds.
    int ErrorNumber = 0;

    bool Started() const { return ErrorNumber == 0; }
};

// A link taken from a feed or an item page as a browser may get it: an absolute http, https or
// ftp URL with a host, a news URL with a host or a group, or a mailto URL with an address,
// parsed strictly and written back fully encoded. It always begins with its scheme, so that no
// program can read it as an option. None for anything else: relative and scheme-less links,
// other schemes (file, javascript, smb, ...), blanks, control characters, line breaks.
std::optional<QString> BrowserUrl(const QString &link);

class ExternalBrowser {
public:
    virtual ~ExternalBrowser() = default;

    // Starts the browser on `url` and returns at once; the browser runs on its own.
    virtual TBrowserLaunch Launch(const QString &url) = 0;
};
