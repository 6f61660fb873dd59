#pragma once
// Handing links to the user's web browser (ExternalBrowser), and which links of the message
// window go there.

#include "platform/ExternalBrowser.h"

#include <QString>

#include <optional>

class QWidget;

// True for a link target that the message window hands to the external browser: one that begins
// with "http://", "https://", "ftp://", "news://" or "mailto:", compared exactly (letter case
// included). Any other target stays inside the window.
bool IsExternalLink(const QString &target);

// The URL as the browser gets it, as one argument: its double quotes percent-encoded.
QString BrowserArgument(const QString &url);

// Starts `browser` on BrowserUrl(BrowserArgument(url)) and reports nothing; nothing happens
// without a browser or for a link that BrowserUrl refuses.
std::optional<TBrowserLaunch> LaunchExternalBrowser(ExternalBrowser *browser, const QString &url);

// Starts `browser` on `url`; when it cannot start, tells the user in an error box owned by
// `owner` (whatever the setting Warnings says), naming the number of the failure and the URL.
// A link that BrowserUrl refuses opens nothing and is not reported.
void OpenInExternalBrowser(ExternalBrowser *browser, QWidget *owner, const QString &url);
