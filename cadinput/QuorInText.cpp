/*
 * Converts between QString and fixed-width code page 932 fields, cutting on character boundaries
 * when writing and stopping at the terminator or field end when reading.
 */
#include "QuorInText.h"

#include "Cp932.h"

#include <cstring>

namespace {
bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
} // namespace

void QuorInCopyText(char* out, std::size_t width, const QString& text) {
    if (!out || width == 0)
        return;
    const QByteArray bytes = Cp932::FromUnicode(text);
    std::size_t n = 0;
    // Whole characters only: a double-byte character that does not fit is left out.
    while (n < static_cast<std::size_t>(bytes.size())) {
        const std::size_t len = IsLeadByte(static_cast<unsigned char>(bytes[n])) ? 2 : 1;
        // With width 4, three bytes are usable: one double-byte character fits, a second would
        // need four and is dropped whole.
        if (n + len > width - 1 || n + len > static_cast<std::size_t>(bytes.size()))
            break;
        n += len;
    }
    std::memcpy(out, bytes.constData(), n);
    std::memset(out + n, 0, width - n);
}

QString QuorInReadText(const char* in, std::size_t width) {
    if (!in)
        return {};
    // A field without a terminator is read to its full width.
    const void* end = std::memchr(in, 0, width);
    const std::size_t n = end ? static_cast<const char*>(end) - in : width;
    return Cp932::ToUnicode(in, static_cast<qsizetype>(n));
}
