#include "feeds/FeedParser.h"

#include "feeds/IntegerText.h"

#include <optional>

namespace {

bool isValidCodePoint(int value)
{
    return value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

// Finds the first occurrence of a character at or after a position, remembering the last answer:
// the scan only moves forward, so each search can start where the previous one ended.
class ForwardFinder {
public:
    ForwardFinder(const QString &text, QChar wanted) : m_text(text), m_wanted(wanted) {}

    qsizetype indexFrom(qsizetype from)
    {
        if (m_found == NotSearched || (m_found >= 0 && m_found < from)) {
            m_found = m_text.indexOf(m_wanted, from);
        }
        return m_found;
    }

private:
    static constexpr qsizetype NotSearched = -2;
    const QString &m_text;
    QChar m_wanted;
    qsizetype m_found = NotSearched;
};

} // namespace

// The clean-up edits the text in place and examines the edited position again. This does the
// same in one pass: the text from the current position on is an optional decoded character
// (`pending`, the result of the last reference) followed by the unread input.
QString CleanTitle(const QString &title)
{
    QString out;
    out.reserve(title.size());
    ForwardFinder semicolons(title, u';');
    ForwardFinder tagEnds(title, u'>');
    std::optional<char32_t> pending;
    qsizetype pos = 0;  // next unread input character
    const qsizetype length = title.size();

    while (pending || pos < length) {
        const char32_t current = pending ? *pending : title[pos].unicode();
        // Where the text after the current character starts in the input.
        const qsizetype after = pending ? pos : pos + 1;
        const auto consumeCurrent = [&] {
            if (pending)
                pending.reset();
            else
                ++pos;
        };

        if (current == u'\r' || current == u'\n') {
            consumeCurrent();
            continue;
        }
        if (current == u'&' && after < length && title[after] == u'#') {
            const qsizetype semicolon = semicolons.indexFrom(after + 1);
            if (semicolon > after + 1) {
                const std::optional<int> value = ReadIntegerText(QStringView(title).sliced(after + 1, semicolon - after - 1));
                if (value && isValidCodePoint(*value)) {
                    pending = char32_t(*value);
                    pos = semicolon + 1;
                    continue;
                }
            }
        }
        if (current == u'<') {
            const qsizetype tagEnd = tagEnds.indexFrom(after);
            if (tagEnd >= 0) {
                pending.reset();
                pos = tagEnd + 1;
                continue;
            }
        }
        if (pending)
            out.append(QString::fromUcs4(&*pending, 1));
        else
            out.append(title[pos]);
        consumeCurrent();
    }
    return out;
}
