#pragma once
// RegistryKey: the per-user registry of the program, kept as INI files.
//
// A key below HKEY_CURRENT_USER\Software is one INI file below $XDG_CONFIG_HOME (the key
// "Software\Oberlinn\Strandline\2.0" is "Oberlinn/Strandline/2.0.ini"); its subkeys are
// groups of that file and its values keep their names. Every value is text, as the program
// stores it; the only other kind is the binary default (unnamed) value of a key.
//
// As in the registry, names of subkeys and values are found without regard to case (a name in
// its exact spelling first), so that hand-written files may spell them as they like. Writing
// uses the spelling the program gives: a value or subkey that stood under another spelling is
// replaced, not joined by a second one.
//
// All handles opened from one another share one QSettings object, so that everything written
// through them reaches the disk in a single atomic replacement of the file (QSettings writes
// through QSaveFile: a temporary file renamed over the old one). That happens when the last
// handle goes away or on Flush().

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QSettings;

class RegistryKey {
public:
    // "Software\Oberlinn\Strandline\2.0": the key of all settings and subscriptions.
    static QString SettingsKeyPath();
    // The INI file that holds the key `keyPath` (a path below HKEY_CURRENT_USER, separated by
    // backslashes, starting with "Software").
    static QString FileForKey(const QString &keyPath);

    // Opens the key stored in `filePath` (the key itself, not a subkey) without creating it;
    // no value when the file does not exist.
    static std::optional<RegistryKey> OpenForReading(const QString &filePath);
    // Opens the key stored in `filePath` for writing; the file and its folder are created at
    // the first flush. No value when the file cannot be written.
    static std::optional<RegistryKey> OpenForWriting(const QString &filePath);

    // How a subkey name is found: without regard to case, or exactly (for names that are the
    // user's data and may differ in case alone, such as subscription titles).
    enum class NameMatch { IgnoreCase, Exact };

    // A subkey named `name` (one level; the name may hold any character, "/" and "\"
    // included). Read-only keys give no value for a missing subkey; writable keys create it.
    std::optional<RegistryKey> OpenSubKey(const QString &name, NameMatch match = NameMatch::IgnoreCase) const;
    // The names of the direct subkeys, sorted without regard to case.
    QStringList SubKeyNames() const;
    bool HasSubKey(const QString &name) const;
    // Deletes the subkey `name` with everything below it. False on a read-only key.
    bool DeleteSubKeyTree(const QString &name) const;

    // The text of value `name`; no value when it is missing or is not text.
    std::optional<QString> ReadString(const QString &name) const;
    // False when the key was opened for reading only.
    bool WriteString(const QString &name, const QString &value) const;

    // The key's default (unnamed) value when it is binary.
    std::optional<QByteArray> ReadDefaultBinary() const;
    bool WriteDefaultBinary(const QByteArray &data) const;

    bool IsWritable() const { return m_writable; }
    // Writes pending changes to disk now. True when the file on disk holds them.
    bool Flush() const;

    // Why the key stored in `filePath` cannot be written, in the system's words, after
    // OpenForWriting or Flush failed: the path and the system's message of the first step of a
    // save that fails when tried again (nothing is left behind but the folder a save makes
    // too); a general text when every step succeeds now.
    static QString WriteError(const QString &filePath);

private:
    RegistryKey(std::shared_ptr<QSettings> store, QStringList groups, bool writable);

    QStringList childGroups(const QString &name, NameMatch match) const;
    const std::vector<QStringList> &childrenOfGroups() const;
    std::optional<QString> storedValue(const QString &name) const;
    void moveGroup(const QString &from, const QString &to) const;

    std::shared_ptr<QSettings> m_store;
    // Escaped group paths in the store (empty for the file's own key) that make up this key:
    // the one in the requested spelling first, then those in other spellings. A writable key
    // has exactly one.
    QStringList m_groups;
    bool m_writable = false;
    mutable std::optional<std::vector<QStringList>> m_children;  // see childrenOfGroups()
};
