#include "feeds/FeedParser.h"

#include "feeds/HtmlEntities.h"
#include "feeds/IntegerText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
    ForwardFinder(QStringView text, QChar wanted) : m_text(text), m_wanted(wanted) {}

    qsizetype indexFrom(qsizetype from)
    {
        if (m_found == NotSearched || (m_found >= 0 && m_found < from)) {
            m_found = m_text.indexOf(m_wanted, from);
        }
        return m_found;
    }

private:
    static constexpr qsizetype NotSearched = -2;
    QStringView m_text;
    QChar m_wanted;
    qsizetype m_found = NotSearched;
};

struct NamedReference {
    char16_t value;
    qsizetype end;  // just after the ";"
};

// A named reference whose name starts at `from`: letters and digits, then ";", a name of HTML 4.
std::optional<NamedReference> namedReferenceAt(QStringView text, qsizetype from)
{
    const qsizetype limit = std::min(text.size(), from + MaxHtmlEntityNameLength + 1);
    for (qsizetype i = from; i < limit; ++i) {
        const QChar c = text[i];
        if (c == u';') {
            if (const std::optional<char16_t> value = HtmlEntityValue(text.sliced(from, i - from)))
                return NamedReference{*value, i + 1};
            return std::nullopt;
        }
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// The clean-up edits the text and examines the edited position again. This does the same in one
// pass, writing into the text's own buffer behind the reading position: the text from the
// current position on is an optional decoded character (`pending`, the result of the last
// numeric reference) followed by the unread input. Every edit shortens the text (a reference of
// at least four units becomes at most two), so writing never overtakes reading.
QString CleanTitle(QString title)
{
    // The special characters are all below 64: one comparison clears letters, a bit test the rest.
    constexpr std::uint64_t SpecialMask = 1ull << '\r' | 1ull << '\n' | 1ull << '&' | 1ull << '<';
    const auto isSpecial = [](QChar c) { return c.unicode() < 64 && (SpecialMask >> c.unicode() & 1); };
    // Most titles hold nothing to clean; they are returned without a copy.
    const qsizetype firstSpecial = std::find_if(title.cbegin(), title.cend(), isSpecial) - title.cbegin();
    if (firstSpecial == title.size())
        return title;

    QChar *const buffer = title.data();
    const QStringView input(buffer, title.size());
    // Everything before the first special character stays where it is.
    QChar *written = buffer + firstSpecial;
    ForwardFinder semicolons(input, u';');
    ForwardFinder tagEnds(input, u'>');
    std::optional<char32_t> pending;
    qsizetype pos = firstSpecial;  // next unread input character
    const qsizetype length = input.size();

    while (pending || pos < length) {
        const char32_t current = pending ? *pending : input[pos].unicode();
        // Where the text after the current character starts in the input.
        const qsizetype after = pending ? pos : pos + 1;

        if (current == u'\r' || current == u'\n') {
            pending ? pending.reset() : void(++pos);
            continue;
        }
        if (current == u'&' && after < length && input[after] != u'#') {
            // A named reference gives plain text: what it decodes to is not examined again.
            if (const std::optional<NamedReference> named = namedReferenceAt(input, after)) {
                *written++ = QChar(named->value);
                pending.reset();
                pos = named->end;
                continue;
            }
        }
        if (current == u'&' && after < length && input[after] == u'#') {
            const qsizetype semicolon = semicolons.indexFrom(after + 1);
            if (semicolon > after + 1) {
                const std::optional<int> value = ReadIntegerText(input.sliced(after + 1, semicolon - after - 1));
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
        if (pending) {
            const auto units = QChar::fromUcs4(*pending);
            written = std::copy(units.begin(), units.end(), written);
            pending.reset();
            continue;
        }
        // The current character and every ordinary one after it are kept as they are.
        const qsizetype runEnd = std::find_if(input.begin() + pos + 1, input.end(), isSpecial) - input.begin();
        // The run may overlap its new place (it only ever moves towards the start).
        if (written != input.data() + pos)
            std::memmove(static_cast<void *>(written), input.data() + pos, size_t(runEnd - pos) * sizeof(QChar));
        written += runEnd - pos;
        pos = runEnd;
    }
    title.truncate(written - buffer);
    return title;
}
