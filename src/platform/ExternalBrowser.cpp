/*
 * Vets a link for the browser: it parses the link strictly, accepts it only for an allowed scheme
 * with the host or path that scheme needs, and returns it fully encoded.
 */
#include "platform/ExternalBrowser.h"

#include <QUrl>

std::optional<QString> BrowserUrl(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme();  // in lower case
    const bool hasHost = !url.host().isEmpty();
    const bool hasPath = !url.path().isEmpty();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
    // For example, "mailto:a@b" has a path and no host, so it passes; "http:/x" has no host, so it
    // is refused.
    const bool accepted = (web && hasHost) || (scheme == QLatin1String("news") && (hasHost || hasPath))
                          || (scheme == QLatin1String("mailto") && !hasHost && hasPath);
    if (!accepted)
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}
