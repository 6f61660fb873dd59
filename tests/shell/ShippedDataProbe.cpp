// Prints, one "name=value" per line, what the running program finds of its shipped data from
// the folder it lies in: the resource library and the designs.

#include "shell/ResourceLibrary.h"
#include "styles/Styles.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const TResourceLibrary library;
    QStringList designs;
    for (const TStyles &style : ScanStyleFolders({ProgramStylesPath()}))
        designs << style.Name;
    std::printf("library=%s\n", qPrintable(library.FilePath()));
    std::printf("template=%s\n", library.Template().contains(QStringLiteral("<%TITLE%>")) ? "yes" : "no");
    std::printf("styles=%s\n", qPrintable(ProgramStylesPath()));
    std::printf("designs=%s\n", qPrintable(designs.join(u',')));
    return 0;
}
