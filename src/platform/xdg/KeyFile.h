#pragma once
// TKeyFile: a file in the freedesktop.org key file format (desktop
// entries, mimeapps.list): groups in brackets, "Key=Value" lines, "#" comments. Values are kept
// as written; String and StringList resolve the escapes of the format (\s \n \t \r \\, and \; in
// lists).

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class TKeyFile {
public:
    // None when the file cannot be read.
    static std::optional<TKeyFile> Read(const QString &path);
    static TKeyFile Parse(const QString &text);

    bool HasGroup(const QString &group) const { return m_groups.contains(group); }
    // The keys of a group in the order they appear.
    QStringList Keys(const QString &group) const;
    std::optional<QString> RawValue(const QString &group, const QString &key) const;
    // The value with its escapes resolved; empty when the key is missing.
    QString String(const QString &group, const QString &key) const;
    // The value split at the unescaped semicolons, escapes resolved, empty items left out.
    QStringList StringList(const QString &group, const QString &key) const;
    // True only for the value "true".
    bool Boolean(const QString &group, const QString &key) const;

private:
    struct TGroup {
        QStringList Keys;
        QHash<QString, QString> Values;
    };
    QHash<QString, TGroup> m_groups;
};
