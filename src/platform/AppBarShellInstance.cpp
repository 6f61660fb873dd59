// AppBarShell::Instance and Install: the installed shell and its fallback. They live apart from
// the interface's own file, which names none of its implementations.

#include "platform/AppBarShell.h"
#include "platform/NullAppBarShell.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<AppBarShell> &InstalledShell()
{
    static QPointer<AppBarShell> shell;
    return shell;
}

} // namespace

AppBarShell *AppBarShell::Instance()
{
    QPointer<AppBarShell> &shell = InstalledShell();
    if (!shell)
        shell = new NullAppBarShell(QCoreApplication::instance());
    return shell;
}

void AppBarShell::Install(AppBarShell *shell)
{
    InstalledShell() = shell;
}
