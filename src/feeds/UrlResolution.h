#pragma once
// Turning the relative links of a feed document into addresses a browser can open: reference
// resolution as URLs define it (RFC 3986, section 5), done on the text itself. Nothing is decoded,
// re-encoded or normalised beyond the removal of "." and ".." segments, so the parts taken from
// the base and from the reference keep their characters as written.

#include <QString>
#include <QStringView>

// The length of the scheme the text begins with (letters, digits, "+", "-", "." after a first
// letter, then ":"), or -1.
inline qsizetype UrlSchemeLength(QStringView text)
{
    const auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (text.isEmpty() || !isLetter(text[0].unicode()))
        return -1;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u':')
            return i;
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return -1;
    }
    return -1;
}

// Whether the text (after any leading white space) begins with a scheme and ":", as in
// "http://", "mailto:" or "urn:". Everything else, "//host/x" included, is a relative reference.
// (Inline: every link of a feed is asked.)
inline bool IsAbsoluteUrl(QStringView text)
{
    if (UrlSchemeLength(text) > 0)
        return true;
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t' || text[start] == u'\r'
                                   || text[start] == u'\n' || text[start] == u'\f' || text[start] == u'\v'))
        ++start;
    return start > 0 && UrlSchemeLength(text.sliced(start)) > 0;
}

// The text without leading and trailing white space (blanks, tabs, line breaks).
QStringView TrimmedUrl(QStringView text);

// `reference` resolved against `base`, both taken without surrounding white space. `base` must be
// absolute (IsAbsoluteUrl); an absolute reference comes back as it stands.
QString ResolveUrl(QStringView base, QStringView reference);
