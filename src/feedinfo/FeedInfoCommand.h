#pragma once
// What both feedinfo programs share: the command line, the usage text and the output.
//   feedinfo FILE|URL
//   feedinfo --opml FILE|URL

#include <QString>

#include <optional>

class XmlDocument;

struct FeedInfoArguments {
    bool opml = false;
    QString target;  // a file name or an address
};

// The arguments after the program name, or nothing when they don't fit the usage.
std::optional<FeedInfoArguments> ParseFeedInfoArguments(int argc, char *argv[]);

// Prints the usage on stderr; the exit code for wrong arguments.
int FeedInfoUsage();

// True for "scheme://...", which is fetched rather than read as a file.
bool IsAddress(const QString &target);

// The address of a file as a subscription gives it: "file://" and the absolute path.
QString FileAddress(const QString &path);

// Prints the document as JSON on stdout (as a feed, or as an OPML catalogue). A feed's relative
// links resolve against `address`, where the document came from.
void PrintFeedInfo(const XmlDocument &document, bool opml, const QString &address);
