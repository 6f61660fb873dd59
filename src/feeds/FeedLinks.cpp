/*
 * Resolves the links of a feed document. resolve() tests for an absolute link first, and only a
 * relative one walks the element's ancestors for xml:base attributes, folds them from the
 * outermost in, then falls back to the constructor's base. Both stored bases are emptied when not
 * absolute, so the fold can test them by emptiness.
 */
#include "feeds/FeedLinks.h"

#include "feeds/UrlResolution.h"

#include <vector>

namespace {

QString absoluteOrNone(const QString &base)
{
    return IsAbsoluteUrl(base) ? base : QString();
}

} // namespace

FeedLinkResolver::FeedLinkResolver(const QString &documentAddress, const QString &fallbackBase)
    : m_documentAddress(absoluteOrNone(documentAddress)), m_fallbackBase(absoluteOrNone(fallbackBase))
{
}

QString FeedLinkResolver::resolveRelative(const pugi::xml_node &element, QString link) const
{
    if (TrimmedUrl(link).isEmpty())
        return link;

    std::vector<const char *> bases;  // innermost first
    for (pugi::xml_node node = element; node; node = node.parent()) {
        if (const pugi::xml_attribute base = node.attribute("xml:base"))
            bases.push_back(base.value());
    }
    QString base;
    for (auto it = bases.rbegin(); it != bases.rend(); ++it) {
        const QString value = QString::fromUtf8(*it);
        if (IsAbsoluteUrl(value))
            base = TrimmedUrl(value).toString();
        else if (!base.isEmpty())
            base = ResolveUrl(base, value);
        else if (!m_documentAddress.isEmpty())
            base = ResolveUrl(m_documentAddress, value);
        // A relative xml:base with nothing absolute outside it gives no base.
    }
    if (base.isEmpty())
        base = m_fallbackBase;
    return base.isEmpty() ? link : ResolveUrl(base, link);
}

QString FirstAbsoluteBase(const QString &first, const QString &second)
{
    if (IsAbsoluteUrl(first))
        return first;
    return IsAbsoluteUrl(second) ? second : QString();
}
