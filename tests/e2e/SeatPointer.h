#pragma once
// The seat's pointer in a Wayland session whose compositor offers virtual pointers (the project's
// virtual_pointer tool): one device for a whole test, as a user's mouse (the X server drops its
// grabs, an open menu's, when the seat loses its pointer).

#include <QProcess>
#include <QStringList>

class SeatPointer {
public:
    explicit SeatPointer(const QString &tool);
    ~SeatPointer();
    SeatPointer(const SeatPointer &) = delete;
    SeatPointer &operator=(const SeatPointer &) = delete;

    // Runs the actions (see virtual_pointer: move X Y, click [right], press/release BUTTON,
    // wait MS) and waits until the compositor has them; false, with the tool's complaint in
    // Error(), when it refused them.
    bool operator()(const QStringList &actions);
    QString Error() const { return m_error; }

private:
    QProcess m_process;
    QString m_error;
};
