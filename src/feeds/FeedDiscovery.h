#pragma once
// Finding the feeds of a web page: the `<link rel="alternate">` elements of its head that name
// an RSS, Atom or RDF document, as browsers and feed readers find them. The page is read by an
// HTML5 parser (gumbo), so comments, scripts, character references, upper-case names and a
// head that ends without its end tag are read as a browser reads them; a broken page simply
// has no feeds.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>

struct TFoundFeed {
    QString Title;  // the link's title attribute; empty when it has none
    QString Link;   // the absolute address of the feed

    bool operator==(const TFoundFeed &) const = default;
};

// How much of a page is read at most for its head: a page whose head is longer has its feeds
// looked for in this much.
inline constexpr std::int64_t MaxPageHeadBytes = 4 * 1024 * 1024;

// A tag with more attributes than this ends the head: no element of a head needs them, and the
// parser's time grows with their square.
inline constexpr int MaxHeadTagAttributes = 64;

// The part of `page` that is its head: from the start up to the first text, start tag of an
// element a head does not hold (body, template, a formatting element ...) or </head>, with the
// text of title, style, script and noscript elements skipped whole. A page cut off within its
// head is all head.
QByteArrayView PageHead(QByteArrayView page);

// Whether a document that is not a feed is a web page: by its media type (text/html,
// application/xhtml+xml) or, whatever the server says, by how it begins (an HTML doctype or an
// html or head element, after any XML declaration, comments and white space).
bool IsHtmlPage(QByteArrayView body, QByteArrayView contentType);
bool BeginsAsHtml(QByteArrayView body);

// The feeds that the head of `page` names, in document order, each address once. `pageUrl` is
// the address the page came from (after redirects); relative addresses resolve against it, or
// against the page's `<base href>`. Only http and https feeds count. `contentType` is the
// Content-Type header, for its charset; without one the page is read as UTF-8, or as Latin-1
// when it is not valid UTF-8.
QList<TFoundFeed> FindFeedLinks(QByteArrayView page, const QString &pageUrl, QByteArrayView contentType = {});

// Watches a page as it arrives and says when its head has been read: once it is plainly an
// HTML page and has reached `</head>` or `<body`, or MaxPageHeadBytes. Never for a feed, so a
// feed is read whole. Keeps how far it has looked, so each call looks only at what is new.
class THtmlHeadWatch {
public:
    bool operator()(const QByteArray &bodySoFar);

private:
    enum class Verdict { Unknown, Html, NotHtml };
    Verdict m_verdict = Verdict::Unknown;
    qsizetype m_searched = 0;
};
