// A hand-built MS-DOS site file image for the tests, written field by field.
#pragma once

#include "DosFile.h"

#include <gtest/gtest.h>

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>

#include <vector>

namespace {

// Builds the bytes of a site file without the writer under test, so that an error shared by reader
// and writer cannot hide. MakeFixture writes header, ten case records and point records strictly
// in file order, with size checks at the block limits because one wrong field would shift all that
// follows. FixSlot and FixPoint supply the names and points, with N for a value that is not there.
constexpr int32_t N = DosPointRecord::kNone;

struct FixPoint {
    int32_t x, topo, strat, water, slip;
    int16_t flag, code;
};
// A slot without points counts as unused even if it has a name.
struct FixSlot {
    QByteArray name;
    std::vector<FixPoint> points;
};

// A file image written field by field, independent of the code under test.
inline QByteArray MakeFixture(const std::vector<FixSlot>& cases, bool large = true) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // Cuts longer data first, so the number of zero bytes to append is never negative.
    auto raw = [&](const QByteArray& b, int size) {
        QByteArray f = b.left(size);
        f.append(QByteArray(size - f.size(), '\0'));
        s.writeRawData(f.constData(), size);
    };
    raw(large ? DvkDosFile::kMagicLarge : DvkDosFile::kMagicSmall, 64);
    raw("LINE-A", 42);
    for (int i = 0; i < 10; ++i)
        raw(i < static_cast<int>(cases.size()) ? cases[i].name : QByteArray(), 42);
    raw({}, 420);
    EXPECT_EQ(out.size(), 946);
    s << -1.0 << -1.0 << quint8(0) << quint8(0) << qint32(N) << qint16(0) << qint16(0) << qint16(0);
    s << qint16(0); // thickness rule: greatest
    for (int i = 0; i < 5; ++i)
        s << qint16(1);
    raw({}, 4);
    s << qint16(1) << qint16(2500) << qint16(1); // rounding, slice width, N-U
    EXPECT_EQ(out.size(), 996);
    if (large) {
        s << qint16(40) << qint16(50) << qint16(50) << qint16(50);
        s << qint32(12345) << qint32(N) << qint32(N) << qint32(N) << qint32(N);
        s << qint32(2500) << qint32(0) << qint32(0) << qint32(0); // second lengths, stages 2-5
        s << qint32(1500) << qint32(0) << qint32(0) << qint32(0); // third lengths, stages 1-4
        raw({}, 40);
        s << qint16(1) << qint16(0) << qint16(0) << qint16(0) << qint16(0);
        s << qint16(2) << qint16(0) << qint16(0) << qint16(0) << qint16(0);
        raw({}, 8);
        s << qint16(2);
        raw({}, 90);
        EXPECT_EQ(out.size(), 1216);
    } else {
        // Filler other than zero, so a reader that takes it for stage data gets noticeable values.
        raw(QByteArray(92, '\x5a'), 92);
        EXPECT_EQ(out.size(), 1088);
    }
    // Ten records are written in any case; unused slots get a count of 0 and mostly markers.
    for (int i = 0; i < 10; ++i) {
        const bool used = i < static_cast<int>(cases.size()) && !cases[i].points.empty();
        s << 1.8 << 1.8 << 1.0 << 1.5 << 999.0 << 0.0 << 999.0 << -10.0;
        s << (used ? 2.0 : -1.0) << (used ? 10.0 : -1.0) << (used ? 1.25 : 1.2) << (used ? 12.5 : -1000.0);
        s << qint16(used ? cases[i].points.size() : 0) << qint16(-1) << qint16(-1) << quint8(0) << quint8(0)
          << qint16(1) << 1.0 << (used ? 0.15 : -1.0) << 0.16 << 0.08 << 1.2 << -1000.0;
        raw({}, 38);
    }
    // The points follow without gaps for unused slots, so a reader finds a case by adding up the
    // counts before it.
    for (const FixSlot& sl : cases)
        for (const FixPoint& p : sl.points) {
            s << p.x << p.topo << p.strat << p.water << p.slip << p.flag << p.code;
            raw({}, 24);
        }
    return out;
}

const std::vector<FixPoint> kSection = {
    {0, 10000, N, N, N, 0, 0},
    {5000, 10000, N, 8000, 10000, 1, 1},
    {10000, 5000, N, 4000, 2000, 1, 3},
    {20000, 5000, N, N, 5000, 1, 1},
};

} // namespace
