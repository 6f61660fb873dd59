#pragma once
// TAutostartEntry: the program's desktop entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart, freedesktop.org Autostart), which makes the desktop session
// start the program when the user logs in. The file itself is the setting: there is the entry
// or there is none; one the session must ignore ("Hidden=true") counts as none.

#include <QString>

class TAutostartEntry {
public:
    // The desktop entry's ID, the same as that of the program's entry in the applications menu.
    static inline const QString Id = QStringLiteral("strandline.desktop");

    // `configHome`: the user's configuration folder; `program`: the executable's absolute path.
    TAutostartEntry(const QString &configHome, const QString &program);
    // The running program's entry in the folder the process environment names.
    static TAutostartEntry OfThisProgram();

    QString FilePath() const { return m_filePath; }
    QString Program() const { return m_program; }

    // Whether the session starts an entry of this ID at login.
    bool IsOn() const;
    // Writes the entry that starts the program, replacing a file of that name. False (Error()
    // says why) when it could not be written.
    bool SwitchOn();
    // Removes the entry. False (Error() says why) when a file stays behind.
    bool SwitchOff();
    QString Error() const { return m_error; }

    // The text of the entry that starts `program`.
    static QByteArray EntryText(const QString &program);

private:
    QString m_filePath;
    QString m_program;
    QString m_error;
};
