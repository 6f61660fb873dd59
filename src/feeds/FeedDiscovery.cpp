/*
 * Finds the feed links of a web page, and decides whether a body is HTML, also while the page is
 * still arriving. FindFeedLinks takes at most MaxPageHeadBytes and decodes them to UTF-8 by the
 * Content-Type charset. It cuts that text at the end of the head with a byte-level scan, and only
 * then hands it to gumbo. The link elements of the parsed head are filtered by rel and type,
 * resolved against the page or base address, and kept once each. HtmlStart serves both
 * BeginsAsHtml and THtmlHeadWatch, and answers yes, no or not yet from the first bytes.
 */
#include "feeds/FeedDiscovery.h"

#include "feeds/UrlResolution.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <gumbo.h>

#include <algorithm>
#include <optional>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Whether `text` begins with `word` (lower case), ignoring letter case.
bool StartsWithNoCase(QByteArrayView text, QByteArrayView word)
{
    if (text.size() < word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (Lower(text[i]) != word[i])
            return false;
    }
    return true;
}

// Only the text side is folded to lower case, so `word` must already be lower case. A negative
// `from` counts as 0.
qsizetype IndexOfNoCase(QByteArrayView text, QByteArrayView word, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i + word.size() <= text.size(); ++i) {
        if (Lower(text[i]) == word[0] && StartsWithNoCase(text.sliced(i), word))
            return i;
    }
    return -1;
}

// Whether the text at the start of a document's first element (or doctype) is HTML; none
// while too little of it has come to tell.
std::optional<bool> HtmlStart(QByteArrayView body)
{
    // A UTF-8 byte order mark is skipped before anything else.
    qsizetype at = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        while (at < body.size() && IsSpace(body[at]))
            ++at;
        const QByteArrayView rest = body.sliced(at);
        QByteArrayView end;
        // XML declarations, processing instructions and comments before the first element are
        // stepped over one after another. If one has not reached its end yet, the answer stays
        // open.
        if (rest.startsWith("<?"))
            end = "?>";
        else if (rest.startsWith("<!--"))
            end = "-->";
        else
            break;
        const qsizetype found = rest.indexOf(end);
        if (found < 0)
            return std::nullopt;
        at += found + end.size();
    }
    const QByteArrayView rest = body.sliced(at);
    // The longest start told apart below, "<!doctype html" and the character after it.
    constexpr qsizetype Needed = 15;
    // Fewer than 15 bytes with no '>' could still grow into a doctype or element name, so there is
    // no answer yet. A '>' means the start is complete enough to judge.
    if (rest.size() < Needed && !rest.contains('>'))
        return std::nullopt;
    // The name must end there: '<header' is not '<head', because the character after '<head' is
    // 'e'.
    const auto elementNamed = [&rest](QByteArrayView start) {
        return StartsWithNoCase(rest, start)
            && (rest.size() == start.size() || IsSpace(rest[start.size()]) || rest[start.size()] == '>'
                || rest[start.size()] == '/');
    };
    if (StartsWithNoCase(rest, "<!doctype")) {
        // Nine is the length of '<!doctype'. Blanks before the name are allowed, so '<!DOCTYPE
        // html>' counts and '<!doctype htmlx' does not.
        qsizetype name = 9;
        while (name < rest.size() && IsSpace(rest[name]))
            ++name;
        const QByteArrayView tail = rest.sliced(name);
        return StartsWithNoCase(tail, "html")
            && (tail.size() == 4 || IsSpace(tail[4]) || tail[4] == '>');
    }
    return elementNamed("<html") || elementNamed("<head");
}

// The elements a head holds; any other start tag, and text, begin the body.
bool IsHeadElement(QByteArrayView name)
{
    for (const char *element : {"html", "head", "title", "base", "link", "meta", "style", "script", "noscript"}) {
        if (name.compare(QByteArrayView(element), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether the contents of the element are text up to its end tag rather than markup.
bool HasTextContents(QByteArrayView name)
{
    for (const char *element : {"title", "style", "script", "noscript"}) {
        if (name.compare(QByteArrayView(element), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Where the tag that begins at `at` ends (after its '>'), quotes respected; -1 when it does not
// end in `page` or has more attributes than any head element needs.
qsizetype TagEnd(QByteArrayView page, qsizetype at, int *attributes)
{
    // Each run of characters outside quotes, delimited by blanks, '/' or '=', counts as one. That
    // includes the tag name and unquoted values. A '>' inside a quoted value does not end the tag.
    char quote = 0;
    bool inName = false;
    *attributes = 0;
    for (qsizetype i = at + 1; i < page.size(); ++i) {
        const char c = page[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        } else if (IsSpace(c) || c == '/' || c == '=') {
            inName = false;
        } else if (!inName) {
            inName = true;
            if (++*attributes > MaxHeadTagAttributes)
                return -1;
        }
    }
    return -1;
}

// The name of the tag that begins at `at` ("<name" or "</name").
QByteArrayView TagName(QByteArrayView page, qsizetype at)
{
    qsizetype start = at + 1;
    if (start < page.size() && page[start] == '/')
        ++start;
    qsizetype end = start;
    while (end < page.size() && !IsSpace(page[end]) && page[end] != '>' && page[end] != '/')
        ++end;
    return page.sliced(start, end - start);
}

// The charset parameter of a Content-Type header, or empty.
QByteArray CharsetOf(QByteArrayView contentType)
{
    const qsizetype at = IndexOfNoCase(contentType, "charset=", 0);
    if (at < 0)
        return {};
    // 8 is the length of 'charset='. For 'text/html; charset="ISO-8859-1"; x=y' the value is cut
    // at ';', trimmed and unquoted, giving ISO-8859-1.
    QByteArray value = contentType.sliced(at + 8).toByteArray();
    const qsizetype end = value.indexOf(';');
    if (end >= 0)
        value.truncate(end);
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.sliced(1, value.size() - 2);
    return value;
}

// The page as UTF-8, which is what the parser reads.
QByteArray PageAsUtf8(QByteArrayView page, QByteArrayView contentType)
{
    const QByteArray charset = CharsetOf(contentType);
    // A charset that QStringDecoder does not know falls through to the UTF-8 path below, as an
    // explicit utf-8 does.
    if (!charset.isEmpty() && charset.compare("utf-8", Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return QString(decoder(page)).toUtf8();
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(page);
    // Bytes that are not valid UTF-8 are read as Latin-1, which maps every byte to a character.
    return utf8.hasError() ? QString::fromLatin1(page).toUtf8() : text.toUtf8();
}

QString Attribute(const GumboElement &element, const char *name)
{
    const GumboAttribute *attribute = gumbo_get_attribute(&element.attributes, name);
    return attribute ? QString::fromUtf8(attribute->value) : QString();
}

bool HasToken(const QString &list, QLatin1StringView token)
{
    // rel is a token list compared without case, so rel="Alternate stylesheet" holds alternate.
    const QStringList tokens = list.split(QRegularExpression(QStringLiteral("[ \t\n\r\f]+")), Qt::SkipEmptyParts);
    return std::any_of(tokens.begin(), tokens.end(),
                       [token](const QString &t) { return t.compare(token, Qt::CaseInsensitive) == 0; });
}

bool IsFeedType(const QString &type)
{
    // A parameter ("; charset=utf-8") does not change what the link points to.
    const QString media = type.section(u';', 0, 0).trimmed().toLower();
    return media == u"application/rss+xml" || media == u"application/atom+xml" || media == u"application/rdf+xml";
}

bool IsWebAddress(const QString &link)
{
    const qsizetype scheme = UrlSchemeLength(link);
    // A negative scheme length is clamped to 0, which gives an empty name that matches neither
    // http nor https.
    const QStringView name = QStringView(link).first(std::max<qsizetype>(scheme, 0));
    return name.compare(u"http", Qt::CaseInsensitive) == 0 || name.compare(u"https", Qt::CaseInsensitive) == 0;
}

const GumboNode *HeadOf(const GumboNode *root)
{
    // Only the direct children of the root element are searched for the head.
    if (!root || root->type != GUMBO_NODE_ELEMENT)
        return nullptr;
    const GumboVector &children = root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_HEAD)
            return child;
    }
    return nullptr;
}

struct GumboParse {
    explicit GumboParse(const QByteArray &utf8)
    {
        // The options are kept in the object because gumbo_destroy_output needs them again.
        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0;  // nobody reads them
        m_options = options;
        m_output = gumbo_parse_with_options(&m_options, utf8.constData(), size_t(utf8.size()));
    }
    ~GumboParse() { gumbo_destroy_output(&m_options, m_output); }
    GumboParse(const GumboParse &) = delete;
    GumboParse &operator=(const GumboParse &) = delete;

    GumboOptions m_options;
    GumboOutput *m_output;
};

} // namespace

QByteArrayView PageHead(QByteArrayView page)
{
    qsizetype at = 0;
    while (at < page.size()) {
        const char c = page[at];
        if (IsSpace(c)) {
            ++at;
            continue;
        }
        // Text outside any tag begins the body, so the head ends before it.
        if (c != '<')
            return page.first(at);
        const QByteArrayView rest = page.sliced(at);
        // '<!--' is tested first so that its end is '-->'. Other '<!' and '<?' constructs end at
        // the next '>'. Each search starts after the opener.
        if (rest.startsWith("<!--") || rest.startsWith("<!") || rest.startsWith("<?")) {
            const QByteArrayView end = rest.startsWith("<!--") ? QByteArrayView("-->") : QByteArrayView(">");
            const qsizetype found = rest.indexOf(end, rest.startsWith("<!--") ? 4 : 2);
            // An unterminated construct means the page was cut off inside its head, so all of it
            // counts as head.
            if (found < 0)
                return page;
            at += found + end.size();
            continue;
        }
        const bool endTag = rest.startsWith("</");
        const QByteArrayView name = TagName(page, at);
        // End tags other than </head>, such as </title>, are stepped over. A start tag counts only
        // when its element can sit in a head.
        if (endTag ? name.compare(QByteArrayView("head"), Qt::CaseInsensitive) == 0 : !IsHeadElement(name))
            return page.first(at);
        int attributes = 0;
        const qsizetype end = TagEnd(page, at, &attributes);
        if (end < 0)
            return attributes > MaxHeadTagAttributes ? page.first(at) : page;
        at = end;
        if (!endTag && HasTextContents(name)) {
            // The element's text runs to its end tag, whatever it holds.
            const QByteArray close = "</" + name.toByteArray();
            // After this, `at` points at the end tag, which the next round steps over as an
            // ordinary end tag. In <script>s="</head>"</script>, the quoted </head> is never read
            // as a tag.
            const qsizetype closing = IndexOfNoCase(page, close.toLower(), at);
            if (closing < 0)
                return page;
            at = closing;
        }
    }
    return page;
}

bool BeginsAsHtml(QByteArrayView body)
{
    return HtmlStart(body).value_or(false);
}

bool IsHtmlPage(QByteArrayView body, QByteArrayView contentType)
{
    // Only the media type before any parameter is compared. The body check applies even when the
    // server names another type.
    const QByteArrayView media = contentType.first(contentType.contains(';') ? contentType.indexOf(';')
                                                                            : contentType.size());
    const QByteArray name = media.toByteArray().trimmed().toLower();
    return name == "text/html" || name == "application/xhtml+xml" || BeginsAsHtml(body);
}

QList<TFoundFeed> FindFeedLinks(QByteArrayView page, const QString &pageUrl, QByteArrayView contentType)
{
    // Only the head is parsed: the parser takes time out of all proportion for some bodies
    // (thousands of nested formatting elements or tables), which a hostile page can have.
    const QByteArray utf8 = PageAsUtf8(page.first(std::min<qsizetype>(page.size(), MaxPageHeadBytes)), contentType);
    const QByteArray headText = utf8.first(PageHead(utf8).size());
    const GumboParse parse(headText);
    const GumboNode *head = HeadOf(parse.m_output->root);
    if (!head)
        return {};

    QString base = pageUrl;
    QList<const GumboElement *> links;
    bool baseSeen = false;
    const GumboVector &children = head->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type != GUMBO_NODE_ELEMENT)
            continue;
        const GumboElement &element = child->v.element;
        // The first base element with an address sets the base of the whole page.
        if (element.tag == GUMBO_TAG_BASE && !baseSeen && gumbo_get_attribute(&element.attributes, "href")) {
            baseSeen = true;
            const QString href = Attribute(element, "href");
            if (IsAbsoluteUrl(pageUrl))
                base = ResolveUrl(pageUrl, href);
        } else if (element.tag == GUMBO_TAG_LINK) {
            links.append(&element);
        }
    }

    QList<TFoundFeed> found;
    QSet<QString> known;
    for (const GumboElement *element : links) {
        // Both an alternate rel token and a feed media type are required. A type of
        // 'application/rss+xml; charset=utf-8' qualifies.
        if (!HasToken(Attribute(*element, "rel"), QLatin1StringView("alternate"))
            || !IsFeedType(Attribute(*element, "type")))
            continue;
        const QString href = TrimmedUrl(Attribute(*element, "href")).toString();
        if (href.isEmpty())
            continue;
        // With no absolute base the href stays as written. Then only an address that is already
        // absolute http or https passes the next check.
        const QString link = IsAbsoluteUrl(base) ? ResolveUrl(base, href) : href;
        if (!IsWebAddress(link))
            continue;
        // Duplicates are judged on the resolved address, so the title of the first such link is
        // the one kept.
        if (!known.contains(link)) {
            known.insert(link);
            found.append({Attribute(*element, "title").simplified(), link});
        }
    }
    return found;
}

bool THtmlHeadWatch::operator()(const QByteArray &bodySoFar)
{
    // The verdict is made once, from the start of the body. Until that start can be judged, the
    // watch keeps asking for more.
    if (m_verdict == Verdict::Unknown) {
        const std::optional<bool> html = HtmlStart(bodySoFar);
        if (!html)
            return false;
        m_verdict = *html ? Verdict::Html : Verdict::NotHtml;
    }
    // A feed, or anything else that is not HTML, is never cut short.
    if (m_verdict == Verdict::NotHtml)
        return false;
    if (bodySoFar.size() >= MaxPageHeadBytes)
        return true;
    // Look again a little before where the last look ended: a mark may straddle two pieces.
    const qsizetype from = std::max<qsizetype>(m_searched - 6, 0);
    m_searched = bodySoFar.size();
    return IndexOfNoCase(bodySoFar, "</head", from) >= 0 || IndexOfNoCase(bodySoFar, "<body", from) >= 0;
}
