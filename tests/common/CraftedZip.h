// Zip archives built byte by byte, for readers that must refuse what a damaged or hostile archive
// claims: an entry may claim an uncompressed size of its own (its data is then an empty deflate
// stream), written as a 64-bit size when it does not fit 32 bits; names may repeat.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <vector>

namespace crafted_zip {

struct Entry {
    QString name;
    QByteArray data;      // stored as it is
    uint64_t claimed = 0; // when not 0: the size the entry claims (data ignored)
};

inline uint32_t Crc32(const QByteArray& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void Le(QByteArray& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

inline QByteArray Build(const std::vector<Entry>& entries) {
    QByteArray out, central;
    for (const Entry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        const bool claims = e.claimed != 0;
        const bool big = claims && e.claimed >= 0xFFFFFFFFu;
        const QByteArray data = claims ? QByteArray("\x03\x00", 2) : e.data;
        const uint32_t crc = claims ? 0 : Crc32(data);
        const uint64_t size = claims ? e.claimed : uint64_t(data.size());
        const uint16_t method = claims ? 8 : 0;
        QByteArray localExtra, centralExtra;
        if (big) {
            Le(localExtra, 1, 2), Le(localExtra, 16, 2), Le(localExtra, size, 8),
                Le(localExtra, uint64_t(data.size()), 8);
            Le(centralExtra, 1, 2), Le(centralExtra, 8, 2), Le(centralExtra, size, 8);
        }
        const uint32_t offset = uint32_t(out.size());
        Le(out, 0x04034b50, 4), Le(out, big ? 45 : 20, 2), Le(out, 0x800, 2), Le(out, method, 2);
        Le(out, 0, 2), Le(out, 0x21, 2), Le(out, crc, 4);
        Le(out, big ? 0xFFFFFFFFu : uint32_t(data.size()), 4), Le(out, big ? 0xFFFFFFFFu : uint32_t(size), 4);
        Le(out, uint64_t(name.size()), 2), Le(out, uint64_t(localExtra.size()), 2);
        out += name + localExtra + data;

        Le(central, 0x02014b50, 4), Le(central, big ? 45 : 20, 2), Le(central, big ? 45 : 20, 2);
        Le(central, 0x800, 2), Le(central, method, 2), Le(central, 0, 2), Le(central, 0x21, 2),
            Le(central, crc, 4);
        Le(central, uint32_t(data.size()), 4), Le(central, big ? 0xFFFFFFFFu : uint32_t(size), 4);
        Le(central, uint64_t(name.size()), 2), Le(central, uint64_t(centralExtra.size()), 2),
            Le(central, 0, 2);
        Le(central, 0, 2), Le(central, 0, 2), Le(central, 0, 4), Le(central, offset, 4);
        central += name + centralExtra;
    }
    const uint32_t cdOffset = uint32_t(out.size());
    out += central;
    Le(out, 0x06054b50, 4), Le(out, 0, 2), Le(out, 0, 2), Le(out, entries.size(), 2),
        Le(out, entries.size(), 2);
    Le(out, uint64_t(central.size()), 4), Le(out, cdOffset, 4), Le(out, 0, 2);
    return out;
}

} // namespace crafted_zip
