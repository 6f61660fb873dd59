/*
 * Parses the feedinfo command line, prints its usage, tells an address from a file name and prints
 * the chosen JSON. ParseFeedInfoArguments runs first; IsAddress then decides whether the target is
 * fetched or read, FileAddress gives a file the base its relative links resolve against, and
 * PrintFeedInfo writes the text.
 */
#include "FeedInfoCommand.h"

#include "FeedInfoJson.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>

std::optional<FeedInfoArguments> ParseFeedInfoArguments(int argc, char *argv[])
{
    FeedInfoArguments arguments;
    int next = 1;
    if (next < argc && std::strcmp(argv[next], "--opml") == 0) {
        arguments.opml = true;
        ++next;
    }
    // Exactly one target must remain after the optional flag, so "feedinfo" alone or "--opml" with
    // two names yields nothing.
    if (argc - next != 1)
        return std::nullopt;
    arguments.target = QString::fromLocal8Bit(argv[next]);
    return arguments;
}

int FeedInfoUsage()
{
    std::fputs("usage: feedinfo FILE|URL\n       feedinfo --opml FILE|URL\n", stderr);
    return 2;
}

bool IsAddress(const QString &target)
{
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), followed by "://"
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (target.isEmpty() || !isLetter(target[0]))
        return false;
    for (qsizetype i = 1; i < target.size(); ++i) {
        const QChar c = target[i];
        if (c == u':')
            return QStringView(target).sliced(i).startsWith(u"://");
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return false;
}

QString FileAddress(const QString &path)
{
    return QStringLiteral("file://") + QFileInfo(path).absoluteFilePath();
}

void PrintFeedInfo(const XmlDocument &document, bool opml, const QString &address)
{
    const std::string text = opml ? OpmlJson(document) : FeedDocumentJson(document, address);
    std::fwrite(text.data(), 1, text.size(), stdout);
}
