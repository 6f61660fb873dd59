#include "platform/desktop/QtPlatformChoice.h"

#include <QtGlobal>

namespace {

bool NamesPlatform(const QList<QByteArray> &arguments)
{
    // Qt reads the option with one dash or two; the first argument is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            return true;
    }
    return false;
}

} // namespace

TSessionEnvironment TSessionEnvironment::OfThisProcess()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY")};
}

QByteArray ChooseQtPlatform(const TSessionEnvironment &session, const QList<QByteArray> &arguments)
{
    if (!session.QtPlatform.isEmpty() || NamesPlatform(arguments))
        return {};
    if (session.Display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

TQtPlatformArguments::TQtPlatformArguments(int argc, char **argv, const TSessionEnvironment &session)
{
    for (int i = 0; i < argc; ++i)
        m_arguments.append(QByteArray(argv[i]));
    const QByteArray platform = ChooseQtPlatform(session, m_arguments);
    if (!platform.isEmpty())
        m_arguments << QByteArrayLiteral("-platform") << platform;
    // QApplication keeps the pointers and may reorder them; the texts stay in m_arguments.
    for (QByteArray &argument : m_arguments)
        m_pointers.push_back(argument.data());
    m_argc = int(m_arguments.size());
    m_pointers.push_back(nullptr);
}
