#pragma once
// Writes indented JSON text (RFC 8259, UTF-8) straight into a byte buffer, members in the order
// they are written. Building a QJsonObject per record and serialising it cost more than reading
// the feed; feedinfo prints thousands of records per document.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class JsonWriter {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The name of the next member of the current object.
    void key(std::string_view name);
    void value(const QString &text);
    void value(std::int64_t number);
    // A member of the current object: its key and its value.
    void member(std::string_view name, const QString &text)
    {
        key(name);
        value(text);
    }
    void member(std::string_view name, std::int64_t number)
    {
        key(name);
        value(number);
    }
    // Text already written as JSON by another writer at the same depth (a shared sub-object).
    void raw(std::string_view json);

    // Starts a fragment to be pasted in with raw() after a key at `depth` (its own indentation).
    void beginFragmentAt(int depth)
    {
        m_depth = depth;
        m_afterKey = true;
    }

    const std::string &text() const { return m_text; }
    std::string takeText() { return std::move(m_text); }

private:
    void open(char bracket);
    void close(char bracket);
    // The separator and indentation before a value in an array or a key in an object.
    void beforeElement();
    void newline();
    void appendEscaped(const QString &text);

    std::string m_text;
    int m_depth = 0;
    bool m_first = true;       // nothing written yet in the current object or array
    bool m_afterKey = false;   // the next value follows a key on the same line
};
