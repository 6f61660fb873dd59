/*
 * Turns typed or handed-over text into an address to subscribe to. "feed:" forms become web
 * addresses. A web address passes only if Qt parses it strictly and it has a host. A "file:"
 * address or a path, taken relative to the working folder, becomes a link to an existing local
 * file. Anything else yields an empty string.
 */
#include "mainwindow/SubscriptionAddress.h"

#include "feeds/UrlResolution.h"
#include "newfeed/NewFeedForm.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

bool HasScheme(QStringView address, QLatin1StringView scheme)
{
    // Length and prefix must both agree, so a longer scheme that merely starts with "http" does
    // not count as "http".
    return UrlSchemeLength(address) == scheme.size() && address.startsWith(scheme, Qt::CaseInsensitive);
}

bool IsWebAddress(QStringView address)
{
    return (HasScheme(address, QLatin1StringView("http")) || HasScheme(address, QLatin1StringView("https")))
        && QUrl(address.toString(), QUrl::StrictMode).isValid() && !QUrl(address.toString()).host().isEmpty();
}

QString LocalFile(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() ? LocalFeedLink(QDir::cleanPath(file.absoluteFilePath())) : QString();
}

} // namespace

QString SubscriptionAddress(const QString &text, const QString &workingFolder)
{
    const QString address = text.trimmed();
    // Blank text and any control character, including a line break, are refused before any
    // parsing.
    if (address.isEmpty() || std::any_of(address.begin(), address.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
        return {};
    if (HasScheme(address, QLatin1StringView("feed"))) {
        const QString rest = address.mid(5);
        const QString web = rest.startsWith(QLatin1String("//")) ? QStringLiteral("http:") + rest : rest;
        return IsWebAddress(web) ? web : QString();
    }
    if (IsWebAddress(address))
        return address;
    if (HasScheme(address, QLatin1StringView("file"))) {
        const QUrl url(address);
        return url.isLocalFile() ? LocalFile(url.toLocalFile()) : QString();
    }
    // Any other scheme is refused rather than read as a relative path.
    if (UrlSchemeLength(address) > 0)
        return {};
    return LocalFile(QDir(workingFolder).absoluteFilePath(address));
}
