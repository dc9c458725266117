/*
 * Turns typed values into bytes on a QIODevice and back, with one direction fixed per archive at
 * construction. The stream operators for numbers pass through WriteLE or ReadLE, which fix the
 * byte order, and end in the raw Write or Read, where direction and device failures become
 * exceptions. Strings add a length prefix and a code page conversion on top of the same operators.
 * Nothing in the stream marks a value's type, so values must be read in the order and with the
 * widths they were written.
 */
#include "Archive.h"
#include "Cp932.h"

#include <QtCore/QIODevice>
#include <QtCore/QtEndian>

#include <bit>
#include <cstring>

CArchive::CArchive(QIODevice* device, Mode mode) : m_device(device), m_mode(mode) {}

void CArchive::EnsureMode(Mode wanted) const {
    if (m_mode != wanted)
        throw CArchiveException(CArchiveException::badData, "archive used in the wrong direction");
}

void CArchive::Write(const void* data, qint64 n) {
    EnsureMode(store);
    if (n <= 0)
        return;
    if (!m_device || m_device->write(static_cast<const char*>(data), n) != n)
        throw CArchiveException(CArchiveException::writeError, "write failed");
}

void CArchive::Read(void* data, qint64 n) {
    EnsureMode(load);
    // A zero length returns before the device is touched, so an empty string needs nothing beyond
    // its prefix.
    if (n <= 0)
        return;
    if (!m_device)
        throw CArchiveException(CArchiveException::endOfFile, "no device");
    qint64 got = 0;
    char* p = static_cast<char*>(data);
    // The device may hand over fewer bytes than asked, so the loop continues at p + got until n
    // bytes are in.
    while (got < n) {
        qint64 r = m_device->read(p + got, n - got);
        if (r <= 0) {
            // Zero bytes is not yet the end if the device reports more data ready; a negative
            // result is an error and ends up as endOfFile too.
            if (r == 0 && m_device->waitForReadyRead(0))
                continue;
            throw CArchiveException(CArchiveException::endOfFile, "unexpected end of data");
        }
        got += r;
    }
}

qint64 CArchive::Remaining() const {
    if (!m_device || m_device->isSequential())
        return -1;
    return m_device->size() - m_device->pos();
}

template <typename T> CArchive& CArchive::WriteLE(T v) {
    T le = qToLittleEndian(v);
    Write(&le, sizeof(T));
    return *this;
}

template <typename T> CArchive& CArchive::ReadLE(T& v) {
    // Reads into a local first, so v keeps its old value when Read throws.
    T le;
    Read(&le, sizeof(T));
    v = qFromLittleEndian(le);
    return *this;
}

CArchive& CArchive::operator<<(bool v) {
    return WriteLE<uint8_t>(v ? 1 : 0);
}
CArchive& CArchive::operator<<(int8_t v) {
    return WriteLE(v);
}
CArchive& CArchive::operator<<(uint8_t v) {
    return WriteLE(v);
}
CArchive& CArchive::operator<<(int16_t v) {
    return WriteLE(v);
}
CArchive& CArchive::operator<<(uint16_t v) {
    return WriteLE(v);
}
CArchive& CArchive::operator<<(int32_t v) {
    return WriteLE(v);
}
CArchive& CArchive::operator<<(uint32_t v) {
    return WriteLE(v);
}
CArchive& CArchive::operator<<(int64_t v) {
    return WriteLE(v);
}
CArchive& CArchive::operator<<(uint64_t v) {
    return WriteLE(v);
}
CArchive& CArchive::operator<<(float v) {
    // The byte order is applied to the integer image of the float, so the exact bit pattern is
    // stored.
    return WriteLE(std::bit_cast<uint32_t>(v));
}
CArchive& CArchive::operator<<(double v) {
    return WriteLE(std::bit_cast<uint64_t>(v));
}
CArchive& CArchive::operator<<(const QString& v) {
    WriteString(v);
    return *this;
}

CArchive& CArchive::operator>>(bool& v) {
    uint8_t b;
    ReadLE(b);
    v = b != 0;
    return *this;
}
CArchive& CArchive::operator>>(int8_t& v) {
    return ReadLE(v);
}
CArchive& CArchive::operator>>(uint8_t& v) {
    return ReadLE(v);
}
CArchive& CArchive::operator>>(int16_t& v) {
    return ReadLE(v);
}
CArchive& CArchive::operator>>(uint16_t& v) {
    return ReadLE(v);
}
CArchive& CArchive::operator>>(int32_t& v) {
    return ReadLE(v);
}
CArchive& CArchive::operator>>(uint32_t& v) {
    return ReadLE(v);
}
CArchive& CArchive::operator>>(int64_t& v) {
    return ReadLE(v);
}
CArchive& CArchive::operator>>(uint64_t& v) {
    return ReadLE(v);
}
CArchive& CArchive::operator>>(float& v) {
    uint32_t bits;
    ReadLE(bits);
    v = std::bit_cast<float>(bits);
    return *this;
}
CArchive& CArchive::operator>>(double& v) {
    uint64_t bits;
    ReadLE(bits);
    v = std::bit_cast<double>(bits);
    return *this;
}
CArchive& CArchive::operator>>(QString& v) {
    v = ReadString();
    return *this;
}

void CArchive::WriteStringBytes(const QByteArray& bytes) {
    const auto n = static_cast<uint64_t>(bytes.size());
    // Checked before the prefix goes out, so an oversized string leaves no partial record; it also
    // guarantees that n fits the uint32 form.
    if (n > kMaxStringBytes)
        throw CArchiveException(CArchiveException::badLength, "string too long to store");
    if (n < 0xFF) {
        *this << static_cast<uint8_t>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(n);
    } else {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(n);
    }
    Write(bytes.constData(), bytes.size());
}

// Widens the length step by step as each escape value is met. The bytes FF FE FF 03 give the
// UTF-16 marker, then n = 3 and so 6 bytes of text.
QByteArray CArchive::ReadStringBytes() {
    uint8_t b;
    *this >> b;
    uint32_t n = b;
    bool utf16 = false;
    if (b == 0xFF) {
        uint16_t w;
        *this >> w;
        if (w == 0xFFFE) {
            // Marker of a UTF-16 string: the real length prefix follows.
            utf16 = true;
            *this >> b;
            n = b;
            if (b == 0xFF) {
                *this >> w;
                n = w;
            }
        } else {
            n = w;
        }
        if (n == 0xFFFF) {
            uint32_t d;
            *this >> d;
            n = d;
        }
    }
    // For UTF-16 the prefix counts 16-bit units; doubling in 64 bits cannot overflow.
    const uint64_t bytes = utf16 ? uint64_t(n) * 2 : n;
    const qint64 left = Remaining();
    // Must come before the allocation, so a damaged prefix cannot demand a huge buffer. On a
    // sequential device left is -1 and only the fixed limit applies.
    if (bytes > kMaxStringBytes || (left >= 0 && bytes > static_cast<uint64_t>(left)))
        throw CArchiveException(CArchiveException::badLength, "string length beyond the data");
    QByteArray data(static_cast<qsizetype>(bytes), Qt::Uninitialized);
    Read(data.data(), data.size());
    if (utf16) {
        QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
        for (uint32_t i = 0; i < n; ++i)
            s[i] = QChar(qFromLittleEndian<uint16_t>(data.constData() + 2 * i));
        // Converted to code page 932, so callers get the same encoding whichever form was stored.
        return Cp932::FromUnicode(s);
    }
    return data;
}

void CArchive::WriteString(const QString& text) {
    WriteStringBytes(Cp932::FromUnicode(text));
}

QString CArchive::ReadString() {
    return Cp932::ToUnicode(ReadStringBytes());
}

int32_t CArchive::ReadCount(int32_t maxCount) {
    int32_t n;
    *this >> n;
    // The signed read makes a stored 0xFFFFFFFF arrive as -1, which is rejected here; maxCount
    // itself is accepted.
    if (n < 0 || n > maxCount)
        throw CArchiveException(CArchiveException::badLength, "count out of range");
    return n;
}
