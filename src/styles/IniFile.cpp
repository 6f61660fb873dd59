/*
 * Parses INI bytes into sections of key/value pairs kept in file order, answers lookups by section
 * and key without regard to case, and writes the pairs back as UTF-8. Load reads a file and hands
 * its bytes to Parse. Parse decodes the text and fills m_sections through findSection and Value,
 * so a repeated section or key is merged or ignored. SetValue adds or replaces entries. ToBytes
 * flattens and quotes values so that Parse reads them back unchanged, and Save writes those bytes
 * through QSaveFile.
 */
#include "styles/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// A stateless decoder treats the array as one complete chunk; any invalid sequence sets hasError,
// and then the whole text is reread as Latin-1, which maps every byte to a character.
QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// Removes one matching pair of double or single quotes only; a lone quote character or mismatched
// quotes such as 'a" stay as they are.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Reading trims values; quotes keep leading and trailing blanks (and quotes) of a value.
QString quotedIfNeeded(const QString &value)
{
    // An empty value is written bare; Parse reads "key=" back as an empty string.
    if (value.isEmpty())
        return value;
    const bool blankAtEdge = value.front().isSpace() || value.back().isSpace();
    // For example, " a" is written as "\" a\"", and 'x' (quotes included) as "\"'x'\"", so that
    // unquoted strips only the added outer pair.
    const bool quoteAtEdges = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front();
    return blankAtEdge || quoteAtEdges ? u'"' + value + u'"' : value;
}

} // namespace

IniFile IniFile::Load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IniFile();
    return Parse(file.readAll());
}

IniFile IniFile::Parse(const QByteArray &bytes)
{
    IniFile ini;
    QString text = decode(bytes);
    // A UTF-8 byte order mark survives decoding as U+FEFF and would otherwise become part of the
    // first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Section *current = nullptr;
    // Splitting on '\n' alone still handles CRLF files, because trimmed() removes the trailing
    // '\r'.
    for (const QStringView rawLine : QStringView(text).split(u'\n')) {
        const QString line = rawLine.trimmed().toString();
        // Only ';' starts a comment line; a line starting with '#' is read as a key if it holds
        // '='.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header without ']' takes the rest of the line as its name; "[ Top ]x" gives close
            // 6, mid(1, 5) " Top ", trimmed to "Top".
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // A repeated header, in any letter case, continues the earlier section, so its keys
            // merge into that section.
            current = ini.findSection(name);
            if (!current) {
                ini.m_sections.append(Section{name, {}});
                // The pointer is taken after the append because appending may move the list's
                // elements.
                current = &ini.m_sections.last();
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Key lines before any header, lines without '=', and lines starting with '=' (an empty
        // key) are dropped.
        if (!current || equals <= 0)
            continue;
        // Only the first '=' splits the line, so a value may itself contain '='.
        const QString key = line.left(equals).trimmed();
        // The first of two equal keys counts, as with the Windows profile functions.
        if (!ini.Value(current->name, key))
            current->values.append({key, unquoted(line.mid(equals + 1).trimmed())});
    }
    return ini;
}

// Linear search; the first section whose name matches case-insensitively is returned.
IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &section : m_sections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    // The const overload reuses the mutable search, which only reads.
    return const_cast<IniFile *>(this)->findSection(name);
}

// std::nullopt tells a missing section or key apart from a key with an empty value.
std::optional<QString> IniFile::Value(const QString &section, const QString &key) const
{
    const Section *found = findSection(section);
    if (!found)
        return std::nullopt;
    for (const auto &[name, value] : found->values) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// A new section keeps the spelling it is first given; for an existing key, only the value is
// replaced and the key keeps its stored spelling.
void IniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    Section *target = findSection(section);
    if (!target) {
        m_sections.append(Section{section, {}});
        target = &m_sections.last();
    }
    for (auto &[name, stored] : target->values) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            stored = value;
            return;
        }
    }
    target->values.append({key, value});
}

QByteArray IniFile::ToBytes() const
{
    QString text;
    for (const Section &section : m_sections) {
        // A blank line separates sections; the first section starts the output.
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + section.name + QStringLiteral("]\n");
        for (const auto &[key, value] : section.values) {
            // A line break inside a value would start a new line of the file.
            QString flat = value;
            flat.replace(u'\r', u' ').replace(u'\n', u' ');
            text += key + u'=' + quotedIfNeeded(flat) + u'\n';
        }
    }
    // Output is always UTF-8 without a byte order mark, so Parse takes the UTF-8 path when reading
    // it back.
    return text.toUtf8();
}

bool IniFile::Save(const QString &path) const
{
    // QSaveFile writes to a temporary file; commit renames it over the target and returns false if
    // any write failed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(ToBytes());
    return file.commit();
}
