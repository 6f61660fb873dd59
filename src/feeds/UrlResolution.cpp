/*
 * Resolves URL references against a base the RFC 3986 way. split() cuts both strings into views,
 * ResolveUrl() picks which parts come from the reference and which from the base, mergePaths() and
 * removeDotSegments() build the path, and recompose() joins the parts. The parts are views into
 * the trimmed input strings, so they must not outlive them.
 */
#include "feeds/UrlResolution.h"

#include <algorithm>

namespace {

bool isWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

// The five parts of a URL reference (RFC 3986, appendix B); a part that is absent is null, which
// differs from present but empty ("http://a/b?" has an empty query).
struct UrlParts {
    QStringView scheme;
    QStringView authority;
    QStringView path;
    QStringView query;
    QStringView fragment;
    bool hasScheme = false;
    bool hasAuthority = false;
    bool hasQuery = false;
    bool hasFragment = false;
};

// The fragment is cut before the query, so in "b?x#y?z" the fragment is "y?z" and the query "x";
// the authority ends at the first "/" after "//", and that "/" stays with the path.
UrlParts split(QStringView text)
{
    UrlParts parts;
    if (const qsizetype length = UrlSchemeLength(text); length >= 0) {
        parts.scheme = text.first(length);
        parts.hasScheme = true;
        text = text.sliced(length + 1);
    }
    if (const qsizetype hash = text.indexOf(u'#'); hash >= 0) {
        parts.fragment = text.sliced(hash + 1);
        parts.hasFragment = true;
        text = text.first(hash);
    }
    if (const qsizetype question = text.indexOf(u'?'); question >= 0) {
        parts.query = text.sliced(question + 1);
        parts.hasQuery = true;
        text = text.first(question);
    }
    if (text.startsWith(u"//")) {
        text = text.sliced(2);
        const qsizetype slash = text.indexOf(u'/');
        parts.authority = slash >= 0 ? text.first(slash) : text;
        parts.hasAuthority = true;
        // An authority with nothing after it, as in "//host", leaves an empty path.
        text = slash >= 0 ? text.sliced(slash) : QStringView();
    }
    parts.path = text;
    return parts;
}

// RFC 3986, 5.2.4: the path without "." and ".." segments.
QString removeDotSegments(QStringView input)
{
    QString output;
    output.reserve(input.size());
    while (!input.isEmpty()) {
        if (input.startsWith(u"../")) {
            input = input.sliced(3);
        } else if (input.startsWith(u"./")) {
            input = input.sliced(2);
        } else if (input.startsWith(u"/./")) {
            input = input.sliced(2);
        } else if (input == u"/.") {
            input = u"/";
        } else if (input.startsWith(u"/../") || input == u"/..") {
            input = input.size() == 3 ? QStringView(u"/") : input.sliced(3);
            // Drops the last output segment with its "/"; with no "/" in the output, lastIndexOf
            // gives -1 and the output empties. "/a/b/../c" thus gives "/a/c".
            output.truncate(std::max<qsizetype>(0, output.lastIndexOf(u'/')));
        } else if (input == u"." || input == u"..") {
            input = {};
        } else {
            // The first segment, with its leading "/" if any, up to the next "/".
            const qsizetype end = input.indexOf(u'/', input.startsWith(u'/') ? 1 : 0);
            const QStringView segment = end >= 0 ? input.first(end) : input;
            output += segment;
            input = input.sliced(segment.size());
        }
    }
    return output;
}

// RFC 3986, 5.2.3.
QString mergePaths(const UrlParts &base, QStringView referencePath)
{
    const QStringView directory =
        base.hasAuthority && base.path.isEmpty() ? QStringView(u"/") : base.path.first(base.path.lastIndexOf(u'/') + 1);
    QString merged;
    merged.reserve(directory.size() + referencePath.size());
    merged += directory;
    merged += referencePath;
    return merged;
}

// RFC 3986, 5.3.
QString recompose(QStringView scheme, bool hasAuthority, QStringView authority, QStringView path, bool hasQuery,
                  QStringView query, bool hasFragment, QStringView fragment)
{
    QString result;
    result.reserve(scheme.size() + authority.size() + path.size() + query.size() + fragment.size() + 6);
    result += scheme;
    result += u':';
    if (hasAuthority) {
        result += u"//";
        result += authority;
    }
    result += path;
    if (hasQuery) {
        result += u'?';
        result += query;
    }
    if (hasFragment) {
        result += u'#';
        result += fragment;
    }
    return result;
}

} // namespace

// Returns a view into the caller's text, so no copy is made.
QStringView TrimmedUrl(QStringView text)
{
    while (!text.isEmpty() && isWhiteSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isWhiteSpace(text.back()))
        text.chop(1);
    return text;
}

// RFC 3986, 5.2.2 (strict: a reference with a scheme is absolute whatever the base's scheme).
QString ResolveUrl(QStringView base, QStringView reference)
{
    reference = TrimmedUrl(reference);
    const UrlParts ref = split(reference);
    if (ref.hasScheme)
        return reference.toString();
    const UrlParts from = split(TrimmedUrl(base));

    // A network-path reference ("//host/p") keeps only the base's scheme.
    if (ref.hasAuthority) {
        return recompose(from.scheme, true, ref.authority, removeDotSegments(ref.path), ref.hasQuery, ref.query,
                         ref.hasFragment, ref.fragment);
    }
    if (ref.path.isEmpty()) {
        const bool hasQuery = ref.hasQuery || from.hasQuery;
        return recompose(from.scheme, from.hasAuthority, from.authority, from.path, hasQuery,
                         ref.hasQuery ? ref.query : from.query, ref.hasFragment, ref.fragment);
    }
    // A null string marks an absolute path, which goes to dot removal as written; a relative path
    // is merged with the base's directory first.
    const QString merged = ref.path.startsWith(u'/') ? QString() : mergePaths(from, ref.path);
    const QString path = removeDotSegments(merged.isNull() ? ref.path : QStringView(merged));
    return recompose(from.scheme, from.hasAuthority, from.authority, path, ref.hasQuery, ref.query, ref.hasFragment,
                     ref.fragment);
}
