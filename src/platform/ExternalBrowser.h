#pragma once
// ExternalBrowser: starts the user's default web browser on a URL. The desktop implementation
// (desktop/) takes the default browser's desktop entry from the MIME associations and starts its
// Exec line with the URL as one argument, never through a shell; without such an entry it hands
// the URL to the desktop's "open". FakeExternalBrowser (fakes/) records the URLs, for tests.
//
// The user-facing side, with the two error messages, is OpenInExternalBrowser.

#include <QString>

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

class ExternalBrowser {
public:
    virtual ~ExternalBrowser() = default;

    // Starts the browser on `url` and returns at once; the browser runs on its own.
    virtual TBrowserLaunch Launch(const QString &url) = 0;
};
