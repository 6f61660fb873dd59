#include "feeds/XmlEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace xmlencoding {

namespace {

// Only the start of a document can hold its declaration; a comment or blank line before it is
// tolerated, anything further away is not a declaration.
constexpr qsizetype DeclarationSearchLimit = 1024;

bool isAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class IconvHandle {
public:
    explicit IconvHandle(const QByteArray &from) : m_cd(iconv_open("UTF-8", from.constData())) {}
    ~IconvHandle()
    {
        if (isOpen())
            iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;

    bool isOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

} // namespace

std::optional<QByteArray> declaredEncoding(QByteArrayView bytes)
{
    const QByteArrayView head = bytes.first(qMin(bytes.size(), DeclarationSearchLimit));
    const qsizetype start = head.indexOf("<?xml");
    if (start < 0)
        return std::nullopt;
    const qsizetype end = head.indexOf("?>", start);
    const QByteArrayView declaration = head.sliced(start, (end < 0 ? head.size() : end) - start);
    qsizetype pos = declaration.indexOf("encoding");
    if (pos < 0)
        return std::nullopt;
    pos += 8;
    while (pos < declaration.size() && isAsciiBlank(declaration[pos]))
        ++pos;
    if (pos >= declaration.size() || declaration[pos] != '=')
        return std::nullopt;
    ++pos;
    while (pos < declaration.size() && isAsciiBlank(declaration[pos]))
        ++pos;
    if (pos >= declaration.size() || (declaration[pos] != '"' && declaration[pos] != '\''))
        return std::nullopt;
    const char quote = declaration[pos++];
    const qsizetype close = declaration.indexOf(quote, pos);
    if (close < 0)
        return std::nullopt;
    return declaration.sliced(pos, close - pos).toByteArray().trimmed();
}

bool looksLikeWideUnicode(QByteArrayView bytes)
{
    if (bytes.size() < 2)
        return false;
    const auto b = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0xFFu; };
    if ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0xFF && b(1) == 0xFE))
        return true;  // UTF-16 (or UTF-32LE, which pugixml tells apart) with a byte-order mark
    if (b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF)
        return true;  // UTF-32BE with a byte-order mark
    // "<?" or "<" without a byte-order mark
    return (b(0) == 0 && b(1) == '<') || (b(0) == '<' && b(1) == 0);
}

bool isUtf8Compatible(const QByteArray &encoding)
{
    const QByteArray name = encoding.toLower();
    return name.isEmpty() || name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii"
           // A document that names a wide encoding but reached us in ASCII-compatible bytes was
           // mislabelled; its bytes are most likely UTF-8.
           || name.startsWith("utf-16") || name.startsWith("utf-32") || name == "ucs-2" || name == "ucs-4"
           || name == "unicode";
}

std::optional<QByteArray> toUtf8(QByteArrayView bytes, const QByteArray &encoding)
{
    IconvHandle converter(encoding);
    if (!converter.isOpen())
        return std::nullopt;

    QByteArray out;
    out.resize(bytes.size() * 2 + 16);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    size_t written = 0;
    while (inLeft > 0) {
        if (out.size() - qsizetype(written) < 16)
            out.resize(out.size() * 2);
        char *outPtr = out.data() + written;
        size_t outLeft = size_t(out.size()) - written;
        const size_t rc = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
        written = size_t(outPtr - out.data());
        if (rc != size_t(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (errno == EILSEQ || errno == EINVAL) {
            // An invalid byte, or a multi-byte sequence cut off at the end: mark it and go on.
            static const char Replacement[] = "\xEF\xBF\xBD";
            if (out.size() - qsizetype(written) < 3)
                out.resize(out.size() * 2);
            memcpy(out.data() + written, Replacement, 3);
            written += 3;
            ++in;
            --inLeft;
            iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);  // reset shift state
        } else {
            break;
        }
    }
    out.resize(qsizetype(written));
    return out;
}

} // namespace xmlencoding
