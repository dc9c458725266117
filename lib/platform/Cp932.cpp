#include "Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <algorithm>

namespace {

// iconv descriptors are not thread-safe; each conversion opens its own (cheap next to file I/O).
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Length of the UTF-8 sequence that starts with lead byte c (1 for anything malformed).
int Utf8Len(unsigned char c) {
    if (c < 0x80)
        return 1;
    if ((c >> 5) == 0x6)
        return 2;
    if ((c >> 4) == 0xE)
        return 3;
    if ((c >> 3) == 0x1E)
        return 4;
    return 1;
}

// Runs iconv over the whole input; on an unconvertible sequence writes `replacement` and skips
// `skip(input)` bytes.
template <typename Skip>
QByteArray Convert(const char* to, const char* from, const QByteArray& in, const QByteArray& replacement,
                   Skip skip) {
    Iconv cd(to, from);
    QByteArray out;
    if (!cd.ok() || in.isEmpty())
        return out;
    out.reserve(in.size() * 2 + 8);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char buf[4096];
    while (inLeft > 0) {
        char* outPtr = buf;
        size_t outLeft = sizeof(buf);
        size_t r = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buf, static_cast<qsizetype>(outPtr - buf));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (truncated sequence at the end): replace and move on.
            out.append(replacement);
            size_t n = std::min(inLeft, static_cast<size_t>(skip(static_cast<unsigned char>(*inPtr))));
            inPtr += n;
            inLeft -= n;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace

namespace Cp932 {

QByteArray FromUnicode(const QString& text) {
    return Convert("CP932", "UTF-8", text.toUtf8(), QByteArray("?"), Utf8Len);
}

QString ToUnicode(const QByteArray& bytes) {
    // A lead byte of a double-byte character skips two bytes, any other bad byte one.
    auto skip = [](unsigned char c) {
        return ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
    };
    return QString::fromUtf8(Convert("UTF-8", "CP932", bytes, QByteArray("\xEF\xBF\xBD"), skip));
}

bool RoundTrips(const QString& text) {
    return ToUnicode(FromUnicode(text)) == text;
}

} // namespace Cp932
