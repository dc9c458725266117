/*
 * Builds a complete PNG file in memory. EncodePng brings the image to plain RGB or RGBA bytes,
 * filters the rows into one buffer, compresses that in a single call and wraps the result in
 * chunks. A failed compression gives an empty array, as a null image does.
 */
#include "PngWriter.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>

namespace {

// PNG stores its integers with the high byte first: 300 becomes 00 00 01 2C.
void PutBE(QByteArray& out, quint32 value) {
    for (int i = 3; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// A chunk: length, type, data, CRC of type and data.
void PutChunk(QByteArray& out, const char* type, const QByteArray& data) {
    // The length counts the data alone, while the CRC below starts at the type.
    PutBE(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    PutBE(out, libdeflate_crc32(0, out.constData() + start, size_t(out.size() - start)));
}

// Lets unique_ptr free the compressor on the early returns as well.
struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

} // namespace

QByteArray EncodePng(const QImage& source) {
    if (source.isNull())
        return {};
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int width = image.width(), height = image.height();
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);

    // The filtered rows: a filter byte (2, "up": the difference to the pixel above), then the row.
    QByteArray raw(qsizetype((rowBytes + 1) * size_t(height)), Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(raw.data());
    for (int y = 0; y < height; ++y) {
        // QImage pads each row to a multiple of 4 bytes, so rows are fetched one by one: 5 RGB
        // pixels use 15 bytes of a 16-byte line.
        const uchar* row = image.constScanLine(y);
        *out++ = 2;
        // The row above the first one counts as zeros, so its differences are the bytes
        // themselves.
        if (y == 0) {
            std::memcpy(out, row, rowBytes);
        } else {
            const uchar* above = image.constScanLine(y - 1);
            // The difference wraps at 256: 10 below 250 is stored as 16, and the decoder gets 250
            // + 16 = 266, which is 10 again.
            for (size_t i = 0; i < rowBytes; ++i)
                out[i] = uchar(row[i] - above[i]);
        }
        out += rowBytes;
    }

    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(6));
    if (!compressor)
        return {};
    // The bound is the largest size the result can have; the buffer is cut to the real size
    // afterwards.
    QByteArray packed(qsizetype(libdeflate_zlib_compress_bound(compressor.get(), size_t(raw.size()))),
                      Qt::Uninitialized);
    const size_t packedSize = libdeflate_zlib_compress(compressor.get(), raw.constData(), size_t(raw.size()),
                                                       packed.data(), size_t(packed.size()));
    if (packedSize == 0)
        return {};
    packed.truncate(qsizetype(packedSize));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    PutBE(header, quint32(width));
    PutBE(header, quint32(height));
    header.append(char(8));             // bits per sample
    header.append(char(alpha ? 6 : 2)); // RGBA or RGB
    header.append(3, char(0));          // deflate, adaptive filters, no interlace
    PutChunk(png, "IHDR", header);
    // The resolution is written only when both values are known, and it must come before the image
    // data.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys;
        PutBE(phys, quint32(image.dotsPerMeterX()));
        PutBE(phys, quint32(image.dotsPerMeterY()));
        phys.append(char(1)); // per metre
        PutChunk(png, "pHYs", phys);
    }
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", QByteArray());
    return png;
}
