/*
 * Tests ResolveUrl and IsAbsoluteUrl with table-driven cases. The first table resolves references
 * against one fixed base with a path, parameters and a query. The second covers behaviour the
 * standard leaves open: white space trimmed from base and reference, text kept exactly as given,
 * bases without a path, and file URLs. The last test fixes which strings count as having a scheme.
 */
#include "feeds/UrlResolution.h"

#include "FeedTestSupport.h"

#include <gtest/gtest.h>

// The examples of RFC 3986, section 5.4, against its base "http://a/b/c/d;p?q".
TEST(UrlResolution, ResolvesTheStandardsExamples)
{
    // Each pair is a reference and its expected result. Dot segments inside a query or fragment
    // are kept as written, and http:g stays unchanged because it has a scheme of its own.
    const std::pair<const char *, const char *> cases[] = {
        // 5.4.1, normal examples
        {"g:h", "g:h"}, {"g", "http://a/b/c/g"}, {"./g", "http://a/b/c/g"}, {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"}, {"//g", "http://g"}, {"?y", "http://a/b/c/d;p?y"}, {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"}, {"g#s", "http://a/b/c/g#s"}, {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"}, {"g;x", "http://a/b/c/g;x"}, {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"}, {".", "http://a/b/c/"}, {"./", "http://a/b/c/"}, {"..", "http://a/b/"},
        {"../", "http://a/b/"}, {"../g", "http://a/b/g"}, {"../..", "http://a/"}, {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        // 5.4.2, abnormal examples
        {"../../../g", "http://a/g"}, {"../../../../g", "http://a/g"}, {"/./g", "http://a/g"}, {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."}, {".g", "http://a/b/c/.g"}, {"g..", "http://a/b/c/g.."}, {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"}, {"./g/.", "http://a/b/c/g/"}, {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"}, {"g;x=1/./y", "http://a/b/c/g;x=1/y"}, {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"}, {"g?y/../x", "http://a/b/c/g?y/../x"}, {"g#s/./x", "http://a/b/c/g#s/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"}, {"http:g", "http:g"},
    };
    for (const auto &[reference, expected] : cases)
        EXPECT_EQ(ResolveUrl(u"http://a/b/c/d;p?q", QString::fromUtf8(reference)), QString::fromUtf8(expected)) << reference;
}

TEST(UrlResolution, KeepsCharactersAsWrittenAndTrimsWhiteSpace)
{
    // Base, reference and expected result, given as UTF-16 literals so non-ASCII characters reach
    // ResolveUrl without any byte conversion.
    const struct {
        const char16_t *base;
        const char16_t *reference;
        const char16_t *expected;
    } cases[] = {
        // Nothing is decoded, encoded or folded in case.
        {u"http://Site.Example/Ä%20b/", u"Grüße mal.html", u"http://Site.Example/Ä%20b/Grüße mal.html"},
        {u" http://site.example/news/ \n", u"\n  story.html  ", u"http://site.example/news/story.html"},
        // A base without a path, and a file's folder.
        {u"http://site.example", u"story.html", u"http://site.example/story.html"},
        {u"file:///home/leser/my feeds/lokal.xml", u"bild.png", u"file:///home/leser/my feeds/bild.png"},
        {u"file:///home/leser/feeds/lokal.xml", u"/2024/story.html", u"file:///2024/story.html"},
        {u"https://site.example/a?x#y", u"//cdn.example/s.js", u"https://cdn.example/s.js"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResolveUrl(c.base, c.reference), QString::fromUtf16(c.expected)) << QString::fromUtf16(c.reference).toStdString();
}

TEST(UrlResolution, TellsAbsoluteFromRelative)
{
    // Schemes count in any letter case, after leading blanks, with a plus sign, and without a
    // double slash as in the mailto and urn cases.
    for (const char16_t *absolute : {u"http://a/", u"  HTTPS://a/", u"mailto:x@y.example", u"urn:isbn:1", u"svn+ssh://h/p"})
        EXPECT_TRUE(IsAbsoluteUrl(absolute)) << QString::fromUtf16(absolute).toStdString();
    // Not absolute: empty or blank text, a colon that comes after a slash, a dot or a blank, a
    // scheme beginning with a digit, and an empty scheme before the colon.
    for (const char16_t *relative : {u"", u"  ", u"story.html", u"/a:b", u"//host/x", u"?q", u"#f", u"1http://a/", u":x",
                                     u"./a:b", u"a b:c"})
        EXPECT_FALSE(IsAbsoluteUrl(relative)) << QString::fromUtf16(relative).toStdString();
}
