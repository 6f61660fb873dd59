#pragma once
// Where the links of a feed document lead. A relative link is resolved against the nearest
// "xml:base" of its element and the element's ancestors (a relative xml:base itself against the
// next one out, the outermost against the document's address), and where no xml:base applies
// against a fallback base: the channel's own link or the document's address. An absolute link is
// kept exactly as written, as is an empty one; so is a relative one with nothing absolute to
// resolve it against.

#include "feeds/UrlResolution.h"

#include <QString>

#include <pugixml.hpp>

class FeedLinkResolver {
public:
    // `documentAddress`: where the document came from. `fallbackBase`: the base where no xml:base
    // applies. Either may be empty; one that is not absolute counts as none.
    FeedLinkResolver(const QString &documentAddress, const QString &fallbackBase);

    // `link` as written in `element` (its text or one of its attributes), resolved.
    QString resolve(const pugi::xml_node &element, QString link) const
    {
        // Most links of real feeds are absolute: they cost this one test.
        return IsAbsoluteUrl(link) ? link : resolveRelative(element, std::move(link));
    }

private:
    QString resolveRelative(const pugi::xml_node &element, QString link) const;

    QString m_documentAddress;
    QString m_fallbackBase;
};

// The first of two bases that is absolute, else an empty one.
QString FirstAbsoluteBase(const QString &first, const QString &second);
