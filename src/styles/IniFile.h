#pragma once
// IniFile: a Windows-style INI file as design files use it. Sections and keys are found
// without regard to case; a value is the text after "=", trimmed, with one pair of enclosing
// quotes removed. Writing keeps the order in which sections and keys were set.

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class IniFile {
public:
    // The file's sections and values; an empty IniFile when it cannot be read. UTF-8, or
    // Latin-1 when the bytes are not UTF-8.
    static IniFile Load(const QString &path);
    static IniFile Parse(const QByteArray &bytes);

    std::optional<QString> Value(const QString &section, const QString &key) const;
    void SetValue(const QString &section, const QString &key, const QString &value);

    QByteArray ToBytes() const;
    // Replaces the file at once (temporary file renamed over it). False when it cannot.
    bool Save(const QString &path) const;

private:
    struct Section {
        QString name;
        QList<std::pair<QString, QString>> values;
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    QList<Section> m_sections;
};
