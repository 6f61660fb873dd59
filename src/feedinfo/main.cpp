// feedinfo FILE          what the ticker reads from a feed document, as JSON
// feedinfo --opml FILE   the subscriptions an OPML import reads, as JSON
// FILE may also be an address ("http://...", "file:///..."): feedinfo then hands over to its
// sibling program feedinfo-fetch (same arguments), which fetches it as the ticker fetches it.
// Reading a file thus needs neither the download layer nor the settings, and starts in a
// fraction of the time (only Qt Core and pugixml are loaded).

#include "FeedInfoCommand.h"

#include "feeds/XmlDocument.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <limits.h>
#include <unistd.h>

namespace {

constexpr char FetchProgram[] = "feedinfo-fetch";

// The fetching program beside this one's executable (the build tree), or else where the
// installation puts it, relative to this one's folder.
std::string fetchProgramPath()
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return FetchProgram;
    const std::string path(self, std::size_t(length));
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const std::string beside = folder + FetchProgram;
    if (access(beside.c_str(), X_OK) == 0)
        return beside;
    return folder + FEEDINFO_FETCH_FROM_BIN + "/" + FetchProgram;
}

int fetchWithSibling(char *argv[])
{
    const std::string program = fetchProgramPath();
    execv(program.c_str(), argv);
    std::fprintf(stderr, "feedinfo: cannot fetch addresses: %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<FeedInfoArguments> arguments = ParseFeedInfoArguments(argc, argv);
    if (!arguments)
        return FeedInfoUsage();
    if (IsAddress(arguments->target))
        return fetchWithSibling(argv);

    const QString &path = arguments->target;
    // Only regular files, of a feed's size at most: a FIFO or a device is refused, never waited on.
    const std::optional<XmlDocument> document = XmlDocument::fromFile(path);
    if (!document) {
        std::fprintf(stderr, "feedinfo: cannot read %s\n", qPrintable(path));
        return 1;
    }
    PrintFeedInfo(*document, arguments->opml, FileAddress(path));
    return 0;
}
