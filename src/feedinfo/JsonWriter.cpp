/*
 * Builds the JSON text in m_text, with m_depth, m_first and m_afterKey as the state every write
 * shares. Each element goes through beforeElement, which adds the comma and the indented line,
 * except right after key(), where the value stays on the key's line. open and close change the
 * depth by one each, so begin and end calls must pair, and each key must be followed by exactly
 * one value.
 */
#include "JsonWriter.h"

#include <charconv>

namespace {

constexpr int IndentWidth = 4;

constexpr char HexDigits[] = "0123456789abcdef";

void appendUtf8(std::string &out, char32_t code)
{
    // Called only for code points of 0x80 and above: 0xE9 gives 0xC3 then 0xA9, the last byte
    // always coming from the shared line below.
    if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
    }
    out += char(0x80 | (code & 0x3F));
}

} // namespace

void JsonWriter::newline()
{
    m_text += '\n';
    m_text.append(std::size_t(m_depth * IndentWidth), ' ');
}

void JsonWriter::beforeElement()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first)
        m_text += ',';
    m_first = false;
    if (m_depth > 0)
        newline();
}

void JsonWriter::open(char bracket)
{
    beforeElement();
    m_text += bracket;
    ++m_depth;
    m_first = true;
}

void JsonWriter::close(char bracket)
{
    --m_depth;
    // An empty object or array closes on the same line it opened on, giving {} rather than a brace
    // on a new line.
    if (!m_first)
        newline();
    m_text += bracket;
    m_first = false;
}

void JsonWriter::key(std::string_view name)
{
    beforeElement();
    m_text += '"';
    m_text += name;
    m_text += "\": ";
    m_afterKey = true;
}

void JsonWriter::value(const QString &text)
{
    beforeElement();
    m_text += '"';
    appendEscaped(text);
    m_text += '"';
}

void JsonWriter::value(std::int64_t number)
{
    beforeElement();
    // Twenty-four bytes hold the longest int64 text, "-9223372036854775808" at twenty characters.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_text.append(digits, end);
}

void JsonWriter::raw(std::string_view json)
{
    beforeElement();
    m_text += json;
}

// Quotes, backslashes and control characters escaped, everything else as UTF-8. A lone
// surrogate (no character at all) becomes U+FFFD.
void JsonWriter::appendEscaped(const QString &text)
{
    const char16_t *unit = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = unit + text.size();
    while (unit < end) {
        const char16_t c = *unit++;
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                m_text += char(c);
                continue;
            }
            m_text += '\\';
            switch (c) {
            case u'"': m_text += '"'; break;
            case u'\\': m_text += '\\'; break;
            case u'\b': m_text += 'b'; break;
            case u'\f': m_text += 'f'; break;
            case u'\n': m_text += 'n'; break;
            case u'\r': m_text += 'r'; break;
            case u'\t': m_text += 't'; break;
            default:
                m_text += "u00";
                m_text += HexDigits[c >> 4];
                m_text += HexDigits[c & 0xF];
            }
            continue;
        }
        char32_t code = c;
        // A high surrogate followed by a low one forms one code point: D83D then DE00 gives
        // 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && unit < end && *unit >= 0xDC00 && *unit <= 0xDFFF)
            code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*unit++) - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            code = 0xFFFD;
        appendUtf8(m_text, code);
    }
}
