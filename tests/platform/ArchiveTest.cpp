/*
 * Pins the byte layout of CArchive in both directions. Store runs a writer over a memory buffer
 * and returns the bytes, and Load runs a reader over given bytes, so a test can compare the output
 * with fixed hex and read it back. The damage tests pass handmade bytes to Load and expect a
 * CArchiveException.
 */
#include "Archive.h"
#include "Cp932.h"

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray Store(const std::function<void(CArchive&)>& write) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    write(ar);
    // The archive is still alive here, so what was written must have reached the buffer without
    // waiting for its destructor.
    return buf.data();
}

template <typename F> void Load(const QByteArray& bytes, F read) {
    QBuffer buf;
    // QBuffer accepts new data only while it is closed, so this comes before open.
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    read(ar);
}

struct PrefixCase {
    int length;
    QByteArray prefix;
};

class ArchiveStringPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(ArchiveStringPrefix, WritesClassicPrefixAndReadsBack) {
    const PrefixCase& c = GetParam();
    const QString text(c.length, QLatin1Char('a'));
    QByteArray bytes = Store([&](CArchive& ar) { ar << text; });
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(bytes.left(c.prefix.size()).toHex(), c.prefix.toHex());
    QString back;
    Load(bytes, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back, text);
}

// The lengths sit on both sides of each change of form. Up to 254 one byte is enough; from 255 an
// ff is followed by two bytes, low byte first. 65534 would be fffe in two bytes, but already takes
// the long form: ff, ffff, then four bytes. 70000 is 0x11170, stored as 70110100.
INSTANTIATE_TEST_SUITE_P(Lengths, ArchiveStringPrefix,
                         ::testing::Values(PrefixCase{0, QByteArray::fromHex("00")},
                                           PrefixCase{254, QByteArray::fromHex("fe")},
                                           PrefixCase{255, QByteArray::fromHex("ffff00")},
                                           PrefixCase{65533, QByteArray::fromHex("fffdff")},
                                           PrefixCase{65534, QByteArray::fromHex("fffffffeff0000")},
                                           PrefixCase{70000, QByteArray::fromHex("ffffff70110100")}));

TEST(Archive, JapaneseTextIsCodePage932) {
    const QString text = QStringLiteral("入力画面");
    QByteArray bytes = Store([&](CArchive& ar) { ar << text; });
    // Four double-byte characters: prefix 8, then the Shift-JIS bytes of 入力画面.
    EXPECT_EQ(bytes.toHex(), QByteArray("08"
                                        "93fc"
                                        "97cd"
                                        "89e6"
                                        "96ca"));
    QString back;
    Load(bytes, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back, text);
    // Both characters take two bytes each in code page 932.
    EXPECT_EQ(Cp932::FromUnicode(QStringLiteral("Ω①")).size(), 4);
}

TEST(Archive, NumbersAreLittleEndian) {
    // The casts fix the width of each number: 4 + 2 + 8 + 1 = 15 bytes.
    QByteArray bytes = Store([](CArchive& ar) { ar << int32_t(-2) << uint16_t(0x1234) << 1.5 << true; });
    EXPECT_EQ(bytes.toHex(), QByteArray("feffffff"
                                        "3412"
                                        "000000000000f83f"
                                        "01"));
    // All start values differ from the stored ones, so a read that leaves its variable untouched
    // fails.
    int32_t i = 0;
    uint16_t w = 0;
    double d = 0;
    bool b = false;
    Load(bytes, [&](CArchive& ar) { ar >> i >> w >> d >> b; });
    EXPECT_EQ(i, -2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(b);
}

struct DamageCase {
    const char* name;
    QByteArray bytes;
    CArchiveException::Cause cause;
};

class ArchiveDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ArchiveDamage, FailsWithTypedError) {
    const DamageCase& c = GetParam();
    try {
        Load(c.bytes, [](CArchive& ar) {
            QString s;
            ar >> s;
        });
        FAIL() << "no error for " << c.name;
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, c.cause) << c.name;
    }
}

// A prefix that breaks off is an end of file: ff promises two more bytes and only one follows. A
// complete prefix that promises more than is left is a bad length: 5 with three bytes there, or
// 4294967295 with one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveDamage,
    ::testing::Values(DamageCase{"empty", QByteArray(), CArchiveException::endOfFile},
                      DamageCase{"short prefix", QByteArray::fromHex("ff01"), CArchiveException::endOfFile},
                      DamageCase{"text shorter than its length", QByteArray::fromHex("05616263"),
                                 CArchiveException::badLength},
                      DamageCase{"forged 4 GiB length", QByteArray::fromHex("ffffffffffffff41"),
                                 CArchiveException::badLength}));

TEST(Archive, TruncatedNumberAndForgedCount) {
    EXPECT_THROW(Load(QByteArray::fromHex("0102"),
                      [](CArchive& ar) {
                          int32_t v;
                          ar >> v;
                      }),
                 CArchiveException);
    // The count is 2147483647, far over the limit; the next one reads as -1. Both must be refused.
    EXPECT_THROW(Load(QByteArray::fromHex("ffffff7f"), [](CArchive& ar) { ar.ReadCount(1000); }),
                 CArchiveException);
    EXPECT_THROW(Load(QByteArray::fromHex("ffffffff"), [](CArchive& ar) { ar.ReadCount(1000); }),
                 CArchiveException);
    int32_t n = -1;
    // e8030000 is 1000, so the limit itself is still allowed.
    Load(QByteArray::fromHex("e8030000"), [&](CArchive& ar) { n = ar.ReadCount(1000); });
    EXPECT_EQ(n, 1000);
}

} // namespace
