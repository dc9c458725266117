// CArchive: the binary stream of site files. Values are little-endian; strings carry the classic
// length prefix (one byte below 255, 0xFF + uint16 up to 65533, 0xFF 0xFFFF + uint32 beyond) and
// their text in code page 932. Reading never trusts the file: an early end or an impossible length
// throws CArchiveException, which the caller turns into the standard file-error message.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <stdexcept>

class QIODevice;

class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        endOfFile,  // the data ended before the value
        badLength,  // a string length or count that the data cannot hold
        badSchema,  // a version or kind this reader does not know
        badIndex,   // a reference to an object that does not exist
        writeError, // the device refused the bytes
        badData     // any other value that cannot be right
    };
    CArchiveException(Cause cause, const char* what) : std::runtime_error(what), m_cause(cause) {}
    Cause m_cause;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // Strings longer than this are taken as damage, whatever the prefix says.
    static constexpr uint32_t kMaxStringBytes = 64u * 1024u * 1024u;

    CArchive(QIODevice* device, Mode mode);

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    QIODevice* GetFile() const { return m_device; }

    // Raw bytes. Read throws endOfFile when fewer than n bytes remain.
    void Write(const void* data, qint64 n);
    void Read(void* data, qint64 n);
    // Bytes left to read, or -1 when the device cannot tell (a sequential stream).
    qint64 Remaining() const;

    CArchive& operator<<(bool v);
    CArchive& operator<<(int8_t v);
    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(int16_t v);
    CArchive& operator<<(uint16_t v);
    CArchive& operator<<(int32_t v);
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(int64_t v);
    CArchive& operator<<(uint64_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const QString& v);

    CArchive& operator>>(bool& v);
    CArchive& operator>>(int8_t& v);
    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(uint16_t& v);
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(int64_t& v);
    CArchive& operator>>(uint64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(QString& v);

    // String in code page 932 with the length prefix; raw bytes variants for byte-exact fields.
    void WriteString(const QString& text);
    QString ReadString();
    void WriteStringBytes(const QByteArray& bytes);
    QByteArray ReadStringBytes();

    // A count stored as int32 that must lie in [0, maxCount]; anything else is damage.
    int32_t ReadCount(int32_t maxCount);
    void WriteCount(qsizetype count) { *this << static_cast<int32_t>(count); }

    // Throws badData unless cond holds: for reading code that validates a value it has read.
    static void Check(bool cond, const char* what = "invalid data in archive") {
        if (!cond)
            throw CArchiveException(CArchiveException::badData, what);
    }

private:
    template <typename T> CArchive& WriteLE(T v);
    template <typename T> CArchive& ReadLE(T& v);
    void EnsureMode(Mode wanted) const;

    QIODevice* m_device;
    Mode m_mode;
};
