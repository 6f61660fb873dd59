#pragma once
// The Qt platform plugin the program's windows use, decided before the QApplication exists.
//
// The bar docks through the X11 struts, which the X window managers and GNOME's compositor
// (through XWayland) honour. Left to itself, Qt takes its Wayland plugin wherever a Wayland
// compositor is reachable and that plugin is installed, and a Wayland client cannot reserve a
// strip of the screen that way. So wherever the session offers an X display, the program asks
// for X11, keeping Wayland as the fall-back for an X display that does not answer. A platform the
// user or the packager chose (QT_QPA_PLATFORM, -platform) is left as it is.

#include <QByteArray>
#include <QList>

#include <vector>

struct TSessionEnvironment {
    QByteArray QtPlatform; // QT_QPA_PLATFORM
    QByteArray Display;    // DISPLAY

    static TSessionEnvironment OfThisProcess();
};

// The value for Qt's -platform option, or empty to leave the choice to Qt.
QByteArray ChooseQtPlatform(const TSessionEnvironment &session, const QList<QByteArray> &arguments);

// The command line the QApplication is made with: the program's own, plus -platform where
// ChooseQtPlatform asks for one. The option goes on the command line rather than into the
// environment, so that the programs the ticker starts (the browser) keep the user's own choice.
// Must outlive the QApplication made from it.
class TQtPlatformArguments
{
public:
    TQtPlatformArguments(int argc, char **argv, const TSessionEnvironment &session);
    TQtPlatformArguments(const TQtPlatformArguments &) = delete;
    TQtPlatformArguments &operator=(const TQtPlatformArguments &) = delete;

    int &argc() { return m_argc; }
    char **argv() { return m_pointers.data(); }
    QList<QByteArray> arguments() const { return m_arguments; }

private:
    QList<QByteArray> m_arguments;
    std::vector<char *> m_pointers;
    int m_argc = 0;
};
