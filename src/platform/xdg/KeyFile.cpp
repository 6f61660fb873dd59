/*
 * Parses key files into groups of raw values and resolves escapes only when a value is read. Read
 * loads the file as UTF-8 and hands the text to Parse, which fills m_groups line by line, keeping
 * each group's key order in Keys and its values in Values. String, StringList and Boolean all go
 * through RawValue.
 */
#include "platform/xdg/KeyFile.h"

#include <QFile>

namespace {

// Resolves the escapes of a value; in a list, "\;" stands for a semicolon. An unknown escape
// stays as written, so that what follows (the quoting of an Exec line) still sees it.
QString Unescape(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': text += QLatin1Char(' '); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case '\\': text += QLatin1Char('\\'); break;
        case ';': text += QLatin1Char(';'); break;
        default:
            text += c;
            text += next;
        }
    }
    return text;
}

} // namespace

std::optional<TKeyFile> TKeyFile::Read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Parse(QString::fromUtf8(file.readAll()));
}

TKeyFile TKeyFile::Parse(const QString &text)
{
    TKeyFile keyFile;
    TGroup *group = nullptr;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        // Trimming drops indentation and the "\r" of CRLF lines; only a line starting with "#" is
        // a comment.
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2);
            // A group that appears twice is read once, as the format allows each group once.
            group = keyFile.m_groups.contains(name) ? nullptr : &keyFile.m_groups[name];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines before any group, under a repeated group, without "=", or with "=" first (an empty
        // key) are skipped.
        if (!group || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Only the first line for a key counts; "Name[de]" is a different key from "Name", so it
        // never replaces the plain one.
        if (group->Values.contains(key))
            continue;
        group->Keys.append(key);
        group->Values.insert(key, line.mid(equals + 1).trimmed());
    }
    return keyFile;
}

QStringList TKeyFile::Keys(const QString &group) const
{
    const auto it = m_groups.constFind(group);
    return it == m_groups.cend() ? QStringList() : it->Keys;
}

std::optional<QString> TKeyFile::RawValue(const QString &group, const QString &key) const
{
    const auto it = m_groups.constFind(group);
    if (it == m_groups.cend())
        return std::nullopt;
    const auto value = it->Values.constFind(key);
    if (value == it->Values.cend())
        return std::nullopt;
    return *value;
}

QString TKeyFile::String(const QString &group, const QString &key) const
{
    return Unescape(RawValue(group, key).value_or(QString()));
}

QStringList TKeyFile::StringList(const QString &group, const QString &key) const
{
    const QString raw = RawValue(group, key).value_or(QString());
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // An escaped pair is copied whole, so "\;" does not split and Unescape later turns it into
        // ";". For example, "a\;b;c;" gives "a;b" and "c"; the trailing empty item is removed.
        if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
            item += raw[i];
            item += raw[++i];
        } else if (raw[i] == QLatin1Char(';')) {
            items.append(Unescape(item));
            item.clear();
        } else {
            item += raw[i];
        }
    }
    items.append(Unescape(item));
    items.removeAll(QString());
    return items;
}

bool TKeyFile::Boolean(const QString &group, const QString &key) const
{
    // The raw value is compared, so a missing key (none) gives false, and so do "True" and "1".
    return RawValue(group, key) == QStringLiteral("true");
}
