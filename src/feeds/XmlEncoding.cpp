#include "feeds/XmlEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace xmlencoding {

namespace {

// Only the start of a document can hold its declaration; a comment or blank line before it is
// tolerated, anything further away is not a declaration.
constexpr qsizetype DeclarationSearchLimit = 1024;

bool isAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class IconvHandle {
public:
    IconvHandle(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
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

// The printable ASCII characters, which every ASCII-compatible encoding writes as they are.
constexpr char PrintableAscii[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
// Characters of other scripts (and the no-break space most 8-bit sets hold): an encoding that
// writes printable ASCII as it is but none of these is ASCII.
constexpr const char *NonAsciiProbes[] = {
    "\xC2\xA0", "\xC3\xA9", "\xCE\xB1", "\xD0\xAF", "\xD5\xA1", "\xD7\x90", "\xD8\xB9",
    "\xE0\xAE\xA4", "\xE0\xB8\x81", "\xE1\x83\x90", "\xE4\xB8\xAD", "\xEB\x85\x84",
};

// The bytes the encoder (from UTF-8) writes for `utf8`; nothing when it cannot write it.
std::optional<QByteArray> encode(const IconvHandle &encoder, QByteArrayView utf8)
{
    iconv(encoder.get(), nullptr, nullptr, nullptr, nullptr);  // a fresh start
    QByteArray in = utf8.toByteArray();
    QByteArray out(utf8.size() * 8 + 16, Qt::Uninitialized);
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    if (iconv(encoder.get(), &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)
        || iconv(encoder.get(), nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
        return std::nullopt;
    out.truncate(outPtr - out.data());
    return out;
}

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
    // "<?" or "<" without a byte-order mark: UTF-16, or UTF-32 (big-endian: three zeros first)
    return (b(0) == 0 && b(1) == '<') || (b(0) == '<' && b(1) == 0) || (b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) == '<');
}

bool isUtf8Compatible(const QByteArray &encoding)
{
    if (encoding.isEmpty())
        return true;
    // A name is judged by what iconv writes for it, so that every alias iconv knows counts.
    const IconvHandle encoder(encoding.constData(), "UTF-8");
    if (!encoder.isOpen())
        return false;
    // A wide encoding writes zero bytes beside "<". A document that names one but reached us in
    // ASCII-compatible bytes was mislabelled; its bytes are most likely UTF-8.
    const std::optional<QByteArray> lessThan = encode(encoder, "<");
    if (lessThan && lessThan->contains('\0'))
        return true;
    if (encode(encoder, PrintableAscii) != QByteArray(PrintableAscii))
        return false;
    const QByteArrayView eAcute = NonAsciiProbes[1];
    if (const std::optional<QByteArray> written = encode(encoder, eAcute))
        return *written == eAcute;  // UTF-8 itself
    return std::none_of(std::begin(NonAsciiProbes), std::end(NonAsciiProbes),
                        [&](const char *probe) { return encode(encoder, probe).has_value(); });
}

std::optional<QByteArray> toUtf8(QByteArrayView bytes, const QByteArray &encoding)
{
    IconvHandle converter("UTF-8", encoding.constData());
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
