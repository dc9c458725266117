// MS-DOS site files: byte layout, model building, conversions and damaged input.
#include "ConditionList.h"
#include "Cp932.h"
#include "DosFile.h"
#include "DosFixture.h"
#include "MessageBox.h"
#include "SaveDosFileDlg.h"
#include "Shapes.h"
#include "SliceList.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <gtest/gtest.h>

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cmath>
#include <random>

namespace {

// Keeps the process-wide settings that a reading changes.
class DosFileTest : public ::testing::Test {
protected:
    // Reading a file overwrites these static settings, so they are saved before each test. SI
    // units are switched off to let the tests expect the fixture's numbers unscaled; a test that
    // needs SI units switches them on before it reads.
    void SetUp() override {
        m_si = CUnitFilter::IsEnableSIUnit();
        CUnitFilter::EnableSIUnit(0);
        m_gw = CCase::GetGanmaW();
        m_width = CSliceList::m_regDist;
        m_widthOn = CSliceList::m_bEnRegDist;
    }
    // Runs after a failed ASSERT too, so a broken test does not pass its settings on to the next
    // one.
    void TearDown() override {
        CUnitFilter::EnableSIUnit(m_si);
        CCase::SetGanmaW(m_gw);
        CSliceList::m_regDist = m_width;
        CSliceList::m_bEnRegDist = m_widthOn;
    }
    int m_si = 0, m_widthOn = 0;
    double m_gw = 0, m_width = 0;
};

// The image is read into the model and written from it again. Equal bytes mean that names,
// padding, unused slots and marker values survive as well as the section itself.
TEST_F(DosFileTest, OneCaseReadAndWrittenBackGivesTheSameBytes) {
    const QByteArray image = MakeFixture({{"A", kSection}});
    DvkDosFile f;
    ASSERT_EQ(f.ReadImage(image), 1);
    EXPECT_EQ(f.GetLayout(), 1);
    EXPECT_EQ(f.GetSlot(0).GetCaseName(), QStringLiteral("A"));
    EXPECT_TRUE(f.IsSlotEmpty(1));
    EXPECT_EQ(f.GetConditionList()->m_strLineName, QStringLiteral("LINE-A"));
    // Stage lengths are stored in thousandths: 12345 becomes 12.345, and the marker for no value
    // becomes -1000.0.
    EXPECT_EQ(f.GetStages()[0].dElevation, 12.345);
    EXPECT_EQ(f.GetStages()[1].dElevation, -1000.0);
    EXPECT_TRUE(CSliceList::m_bEnRegDist);
    EXPECT_DOUBLE_EQ(CSliceList::m_regDist, 2.5);
    const QByteArray written = f.WriteImage();
    // The sizes must agree before the loop, which indexes both arrays with the same i.
    ASSERT_EQ(written.size(), image.size());
    for (int i = 0; i < image.size(); ++i)
        ASSERT_EQ(written[i], image[i]) << "offset " << i;
}

TEST_F(DosFileTest, SmallLayoutPutsTheCaseRecordsAt1088) {
    DvkDosFile f;
    ASSERT_EQ(f.ReadImage(MakeFixture({{"A", kSection}}, false)), 1);
    EXPECT_EQ(f.GetLayout(), 2);
    // These values come from the first case record, so they are right only if the records are
    // looked for at 996 + 92 = 1088.
    EXPECT_EQ(f.GetCaseRecord(0).nCount, 4);
    EXPECT_DOUBLE_EQ(f.GetCaseRecord(0).dKh, 0.15);
    EXPECT_EQ(f.GetConditionList()->GetShapeSize(SHAPE_TOPOGRAPH), 1);
    // the stage data of the small layout is not read
    EXPECT_EQ(f.GetStages()[0].dElevation, DVK_NODATA);
    // the same bytes read as the large layout shift every case record by 128 bytes: refused or other counts
    QByteArray asLarge = MakeFixture({{"A", kSection}}, false);
    asLarge.replace(0, 64, DvkDosFile::kMagicLarge);
    DvkDosFile g;
    // With the large magic the count is taken from byte 1216 + 96 = 1312. In this image that is
    // byte 32 of the second record, where the low bytes of 999.0 are zero, so a reading that
    // succeeds finds 0 points and not 4.
    EXPECT_TRUE(g.ReadImage(asLarge) == 0 || g.GetCaseRecord(0).nCount != 4);
}

// The first byte, one inside and the last are tried in turn. Flipping a single bit changes the
// byte whatever it held, so one wrong bit is enough for a refusal.
TEST_F(DosFileTest, MagicMustMatchOverAll64Bytes) {
    for (int at : {0, 30, 63}) {
        QByteArray image = MakeFixture({{"A", kSection}});
        image[at] = image[at] ^ 0x20;
        DvkDosFile f;
        EXPECT_EQ(f.ReadImage(image), 0) << at;
    }
}

TEST_F(DosFileTest, DamagedFilesAreRefusedWithoutCrashOrChange) {
    const QByteArray image = MakeFixture({{"A", kSection}, {"B", kSection}});
    // Values that differ from the fixture's 1.0 and 2.5, so a refused reading that had already
    // stored its settings would be noticed below.
    CCase::SetGanmaW(7.0);
    CSliceList::m_regDist = 3.0;
    // The full image has 1216 + 1920 + 8 * 48 = 3520 bytes. The longest cut tried has 3515, so
    // even a file short of five bytes has to be refused.
    for (int len = 0; len < image.size(); len += 5) {
        DvkDosFile f;
        ASSERT_EQ(f.ReadImage(image.left(len)), 0) << len;
    }
    // counts outside the table
    for (qint16 count : {qint16(-1), qint16(201), qint16(-32768), qint16(32767)}) {
        QByteArray bad = image;
        // The point count is a little-endian 16-bit value at byte 96 of the case record. A table
        // holds up to 200 points, which makes 201 the first count that is too large.
        bad[1216 + 96] = static_cast<char>(count & 0xff);
        bad[1216 + 97] = static_cast<char>((count >> 8) & 0xff);
        DvkDosFile f;
        EXPECT_EQ(f.ReadImage(bad), 0) << count;
    }
    // Checked before the random rounds, because a damaged file that is still accepted there may
    // change both settings.
    EXPECT_EQ(CCase::GetGanmaW(), 7.0);
    EXPECT_EQ(CSliceList::m_regDist, 3.0);
    // random damage: reading may succeed or fail but never crashes
    std::mt19937 rng(11);
    for (int round = 0; round < 600; ++round) {
        QByteArray bad = image;
        // every other round damages only the point records (coordinates, flags, codes)
        const int from = round % 2 ? 1216 + 10 * 192 : 0;
        // Eight bytes are overwritten per round. In odd rounds from is 3136, behind the header and
        // the ten case records, which leaves the counts intact and lets more files through to the
        // model building.
        for (int k = 0; k < 8; ++k)
            bad[from + static_cast<int>(rng() % (bad.size() - from))] = static_cast<char>(rng());
        DvkDosFile f;
        // An accepted file is also written, so the damaged values pass through the export code as
        // well.
        if (f.ReadImage(bad))
            f.WriteImage();
    }
}

TEST(DosFileConversions, StrengthCodes) {
    // Pairs of file code and strength type. Codes outside 1 to 4 fall back to type 0, the same as
    // code 1.
    const int readTable[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 4}, {4, 5}, {9, 0}, {-3, 0}};
    for (const auto& r : readTable)
        EXPECT_EQ(DosCodeToStrengthType(r[0]), r[1]) << r[0];
    // The way back loses detail: types 2, 3 and 4 all become code 3, which reads as type 4 again.
    // Types outside 0 to 5 are written as code 1.
    const int writeTable[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 4}, {6, 1}, {-1, 1}};
    for (const auto& r : writeTable)
        EXPECT_EQ(DosStrengthTypeToCode(r[0]), r[1]) << r[0];
}

TEST(DosFileConversions, SlipStylesFromPointFlags) {
    struct Row {
        std::vector<int> flags, styles;
    };
    // Flags on the left, expected styles on the right. Two neighbouring points with flag 2 form a
    // pair: the first gets style 1, the second 0, so four of them give 1, 0, 1, 0. A single flag 2
    // gives style 2 at the first point, 3 at the last but one and 4 in between.
    const Row rows[] = {
        {{1, 2, 2, 1, 1}, {0, 1, 0, 0, 0}}, {{2, 1, 1}, {2, 0, 0}},       {{1, 1, 2, 1}, {0, 0, 3, 0}},
        {{1, 2, 1, 1}, {0, 4, 0, 0}},       {{2, 2, 2, 2}, {1, 0, 1, 0}},
    };
    for (const Row& r : rows) {
        CSpSlideFace face;
        for (size_t i = 0; i < r.flags.size(); ++i)
            face.Add(new CDPoint(static_cast<double>(i), 0.0, r.flags[i]));
        // Called once after all points are added, since the style of a point depends on its
        // neighbours and its place in the line.
        DvkDosFile::SetSlipStyles(&face);
        for (size_t i = 0; i < r.styles.size(); ++i)
            EXPECT_EQ(face.GetStyle(static_cast<int>(i)), static_cast<UINT>(r.styles[i])) << i;
    }
}

TEST(DosFileConversions, CaseNamesAreMadeUnique) {
    // Slot 1 has a name but is marked empty, so its name is dropped. Slot 4 is empty too and uses
    // up no number: the unnamed slots 3 and 5 become the plain default name and the one with (2).
    std::array<QString, 10> names{QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("A"), {}, {}, {}};
    std::array<bool, 10> empty{false, true, false, false, true, false, true, true, true, true};
    const auto out = DvkDosFile::MakeCaseNames(names, empty);
    EXPECT_EQ(out[0], QStringLiteral("A"));
    EXPECT_EQ(out[1], QString());
    EXPECT_EQ(out[2], QStringLiteral("A(2)"));
    EXPECT_EQ(out[3], QStringLiteral("無名"));
    EXPECT_EQ(out[5], QStringLiteral("無名(2)"));
}

TEST(DosFileConversions, NamesAreCutTo41BytesOnCharacterBoundaries) {
    // The name fields of the file are 42 bytes long, so a cut to 41 leaves room for a closing
    // zero.
    EXPECT_EQ(DosCutName(QString(50, QLatin1Char('x'))).size(), 41);
    const QString kanji(21, QChar(0x5730)); // 42 bytes in code page 932
    EXPECT_EQ(DosCutName(kanji), Cp932::FromUnicode(QString(20, QChar(0x5730))));
    const QString mixed = QStringLiteral("A") + QString(20, QChar(0x5730));
    // One single-byte letter and twenty double-byte characters make exactly 41 bytes, so nothing
    // is cut. The 21 characters above would end in half a character at byte 41 and lose it whole,
    // which leaves 40 bytes.
    EXPECT_EQ(DosCutName(mixed).size(), 41);
}

TEST(DosFileConversions, MillimetresAndAreaEdges) {
    EXPECT_EQ(DosToMm(2.5), 2500);
    // Halves are rounded away from zero: 1234.5 gives 1235 and -1234.5 gives -1235. The value
    // -1000.0 is not converted but turned into the marker for no value.
    EXPECT_EQ(DosToMm(1.2345), 1235);
    EXPECT_EQ(DosToMm(-1.2345), -1235);
    EXPECT_EQ(DosToMm(-1000.0), DosPointRecord::kNone);
    EXPECT_EQ(DosFloor10(23.4), 20.0);
    EXPECT_EQ(DosCeil10(81.2), 90.0);
    // Rounding goes by direction and not towards zero: down from -23.4 is -30, up from -13 is -10.
    // A multiple of 10 stays where it is when rounded down.
    EXPECT_EQ(DosFloor10(-23.4), -30.0);
    EXPECT_EQ(DosCeil10(-13.0), -10.0);
    EXPECT_EQ(DosFloor10(-30.0), -30.0);
}

// MergePoint returns the index of the record it filled. The point at 1.0 goes in before the one at
// 5.0, and the one at 7.0 takes index 2 and moves 9.0 to index 3.
TEST(DosFileConversions, MergeKeepsRecordsInAscendingX) {
    CDosfileStruct t;
    EXPECT_EQ(t.MergePoint(CDPoint(5.0, 1.0), 0, 0, 0), 0);
    EXPECT_EQ(t.MergePoint(CDPoint(1.0, 2.0), 2, 0, 0), 0);
    EXPECT_EQ(t.MergePoint(CDPoint(9.0, 3.0), 3, 2, 4), 2);
    EXPECT_EQ(t.MergePoint(CDPoint(7.0, 4.0), 3, 1, 3), 2);
    // 5.0004 rounds to 5000, the x of an existing record. The value goes into that record's second
    // column and no fifth record is made, hence the size of 4 below.
    EXPECT_EQ(t.MergePoint(CDPoint(5.0004, 6.0), 1, 0, 0), 1); // same millimetre
    ASSERT_EQ(t.GetSize(), 4);
    EXPECT_EQ(t.GetAt(0).x, 1000);
    EXPECT_EQ(t.GetAt(1).v[0], 1000);
    EXPECT_EQ(t.GetAt(1).v[1], 6000);
    EXPECT_EQ(t.GetAt(2).nFlag, 1);
    EXPECT_EQ(t.GetAt(3).nCode, 4);
    // The point at 9.0 filled only the last column; columns that no point has filled keep the
    // marker for no value.
    EXPECT_EQ(t.GetAt(3).v[0], N);
}

TEST_F(DosFileTest, SharedTopographyStrataAndDrawingArea) {
    // slot 1 repeats slot 0's section; slot 2 has a stratum line and a right-end stratum value
    const std::vector<FixPoint> strata = {
        {-23400, 10000, 6000, N, N, 0, 0},
        {0, 10000, 6000, N, N, 0, 0},
        {30000, 2000, 1000, N, N, 0, 0},
        {81200, N, 1500, N, N, 0, 0},
    };
    DvkDosFile f;
    ASSERT_EQ(f.ReadImage(MakeFixture({{"A", kSection}, {"A", kSection}, {{}, strata}})), 1);
    CConditionList* list = f.GetConditionList();
    // Slots 0 and 1 have equal sections and share topography 0, so three cases need only two
    // topographies. The one at index 1 belongs to slot 2.
    EXPECT_EQ(list->GetShapeSize(SHAPE_TOPOGRAPH), 2);
    EXPECT_EQ(f.GetSlot(0).GetActive(SHAPE_TOPOGRAPH), 0);
    EXPECT_EQ(f.GetSlot(1).GetActive(SHAPE_TOPOGRAPH), 0);
    EXPECT_EQ(f.GetSlot(1).GetCaseName(), QStringLiteral("A(2)"));
    EXPECT_EQ(f.GetSlot(2).GetCaseName(), QStringLiteral("無名"));
    auto* topo = dynamic_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 1));
    ASSERT_NE(topo, nullptr);
    ASSERT_EQ(topo->GetSize(), 4); // the right-end stratum value became a topography point
    // The last record has no topography value, only 1500 for the stratum, and this becomes the end
    // point of the ground line.
    EXPECT_DOUBLE_EQ(topo->GetAt(3)->y, 1.5);
    ASSERT_NE(topo->GetPolyArray(), nullptr);
    // The stratum line divides the ground into two layers, the upper one first.
    ASSERT_EQ(topo->GetPolyArray()->GetSize(), 2);
    const auto* top = dynamic_cast<CSpStratum*>(topo->GetPolyArray()->GetAt(0));
    const auto* low = dynamic_cast<CSpStratum*>(topo->GetPolyArray()->GetAt(1));
    EXPECT_EQ(top->GetPropPtr()->m_strName, QStringLiteral("地層１"));
    EXPECT_EQ(low->GetPropPtr()->m_strName, QStringLiteral("地層２"));
    // negative and positive extents go outwards to multiples of 10
    EXPECT_EQ(list->m_dXmin, -30.0);
    EXPECT_EQ(list->m_dXmax, 90.0);
    EXPECT_EQ(list->m_dYmin, 0.0);
    EXPECT_EQ(list->m_dYmax, 20.0);
    // the slip surface: strength code 3 reads as "指定1"
    auto* slip = dynamic_cast<CSpSlideFace*>(f.GetSlot(0).GetActiveShape(SHAPE_SLIDEFACE, list));
    ASSERT_NE(slip, nullptr);
    // The first record has no slip value, so slip point 0 comes from the second record with code 1
    // and slip point 1 from the third with code 3.
    EXPECT_EQ(slip->GetStrengthType(1), 4);
    EXPECT_EQ(slip->GetStrengthType(0), 0);
}

TEST_F(DosFileTest, SiteConstantsAndUnits) {
    // Set before the reading, because the values are multiplied by the unit coefficient as they
    // are taken over.
    CUnitFilter::EnableSIUnit(1);
    DvkDosFile f;
    ASSERT_EQ(f.ReadImage(MakeFixture({{"A", kSection}})), 1);
    const double g = CUnitFilter::GetCoefValue();
    EXPECT_DOUBLE_EQ(CCase::GetGanmaW(), g);
    EXPECT_DOUBLE_EQ(f.GetConditionList()->m_dSpecC[0], 1.5 * g);
    EXPECT_DOUBLE_EQ(f.GetConditionList()->m_dSpecFai[0], 0.0);
    // The file holds 999.0 here, which stands for no value and is therefore not multiplied by g.
    EXPECT_EQ(f.GetConditionList()->m_dSpecC[1], DVK_NODATA);
    EXPECT_DOUBLE_EQ(f.GetSlot(0).m_dPr, 12.5 * g);
    EXPECT_DOUBLE_EQ(f.GetSlot(0).m_dC, 2.0 * g);
    EXPECT_EQ(f.GetSlot(0).m_dAssumeFs, DVK_NODATA);

    // writing: tan of the specified angle, gravitational values, fixed width off, Fs result
    f.GetConditionList()->m_dSpecFai[1] = 30.0;
    f.GetSlot(0).m_dFs = DVK_NODATA;
    // WriteImage takes this from the static setting, so it has to be changed before the call
    // below. The fixture itself switches the width on, so the final check shows that the new state
    // went through the file.
    CSliceList::m_bEnRegDist = 0;
    DvkDosFile g2;
    ASSERT_EQ(g2.ReadImage(f.WriteImage()), 1);
    // Record 3 belongs to an empty slot: the constants of the site are written there as well.
    EXPECT_NEAR(g2.GetCaseRecord(3).dSpecTan[1], std::tan(30.0 * M_PI / 180.0), 1e-9);
    EXPECT_NEAR(g2.GetConditionList()->m_dSpecFai[1], 30.0, 1e-9);
    // The raw record holds 1.0 and 12.5 again because writing takes the factor g out. The
    // comparison allows a small difference, since multiplying and dividing can round.
    EXPECT_NEAR(g2.GetCaseRecord(0).dGammaW, 1.0, 1e-12);
    EXPECT_NEAR(g2.GetCaseRecord(0).dPr, 12.5, 1e-12);
    // A result that does not exist is stored as -10.0.
    EXPECT_EQ(g2.GetCaseRecord(0).dFs, -10.0);
    EXPECT_FALSE(CSliceList::m_bEnRegDist);
}

TEST_F(DosFileTest, ImportExportImportKeepsThreeCases) {
    const std::vector<FixPoint> other = {
        {0, 8000, N, N, 7000, 1, 2}, {4000, 8000, N, 6000, 6000, 2, 4}, {8000, 3000, N, 2000, 3000, 1, 1}};
    DvkDosFile a;
    ASSERT_EQ(a.ReadImage(MakeFixture({{"A", kSection}, {"B", other}, {"C", kSection}})), 1);
    DvkDosFile b;
    ASSERT_EQ(b.ReadImage(a.WriteImage()), 1);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(b.GetSlot(s).GetCaseName(), a.GetSlot(s).GetCaseName());
        EXPECT_EQ(b.GetSlot(s).m_dKh, a.GetSlot(s).m_dKh);
        EXPECT_EQ(b.GetSlot(s).m_dPlanFs, a.GetSlot(s).m_dPlanFs);
        for (int kind : {SHAPE_TOPOGRAPH, SHAPE_WATERLEVEL, SHAPE_SLIDEFACE}) {
            const CShape* x = a.GetSlot(s).GetActiveShape(kind, a.GetConditionList());
            const CShape* y = b.GetSlot(s).GetActiveShape(kind, b.GetConditionList());
            ASSERT_TRUE(x && y);
            ASSERT_EQ(x->GetSize(), y->GetSize());
            for (int i = 0; i < x->GetSize(); ++i) {
                // Exact comparison is possible because the coordinates are whole thousandths in
                // the file and come from the same integers both times.
                EXPECT_EQ(x->GetAt(i)->x, y->GetAt(i)->x);
                EXPECT_EQ(x->GetAt(i)->y, y->GetAt(i)->y);
            }
        }
    }
    EXPECT_TRUE(b.IsSlotEmpty(3));
    // A and C have the same section, so the second import finds two different topographies for
    // three cases, just like the first.
    EXPECT_EQ(b.GetConditionList()->GetShapeSize(SHAPE_TOPOGRAPH), 2);
}

} // namespace

namespace {

TEST_F(DosFileTest, LowerLayerIsWrittenAsTheStratumLine) {
    const std::vector<FixPoint> strata = {
        {0, 10000, 6000, N, N, 0, 0}, {10000, 10000, 6000, N, N, 0, 0}, {30000, 4000, 2000, N, N, 0, 0}};
    DvkDosFile a;
    ASSERT_EQ(a.ReadImage(MakeFixture({{"S", strata}})), 1);
    CConditionList* list = a.GetConditionList();
    auto* topo = dynamic_cast<CSpTopograph*>(list->GetShape(SHAPE_TOPOGRAPH, 0));
    ASSERT_TRUE(topo && topo->GetPolyArray());
    ASSERT_EQ(topo->GetPolyArray()->GetSize(), 2);

    // without a lower layer only the topography is written: one layer on reading back
    DvkDosFile b;
    ASSERT_EQ(b.ReadImage(a.WriteImage()), 1);
    auto* topoB = dynamic_cast<CSpTopograph*>(b.GetConditionList()->GetShape(SHAPE_TOPOGRAPH, 0));
    ASSERT_TRUE(topoB && topoB->GetPolyArray());
    EXPECT_EQ(topoB->GetPolyArray()->GetSize(), 1);

    // with "地層２" as the lower layer its upper boundary comes back as the dividing line
    a.SetLowerLayer(list->GetStratumProp(1));
    DvkDosFile c;
    ASSERT_EQ(c.ReadImage(a.WriteImage()), 1);
    auto* topoC = dynamic_cast<CSpTopograph*>(c.GetConditionList()->GetShape(SHAPE_TOPOGRAPH, 0));
    ASSERT_TRUE(topoC && topoC->GetPolyArray());
    ASSERT_EQ(topoC->GetPolyArray()->GetSize(), 2);
    const auto* low = dynamic_cast<CSpStratum*>(topoC->GetPolyArray()->GetAt(1));
    EXPECT_EQ(low->GetPropPtr()->m_strName, QStringLiteral("地層２"));
    // The stratum line starts at 6000 and falls to 2000, so the highest point of the lower layer
    // is at 6.0.
    EXPECT_NEAR(low->Top().y, 6.0, 1e-9);
}

TEST_F(DosFileTest, AnOverfullCaseIsNotWritten) {
    std::vector<FixPoint> many;
    // 200 points, the largest count a case can hold, with x from 0 to 199.0. This still reads
    // without an error.
    for (int i = 0; i < 200; ++i)
        many.push_back({i * 1000, 10000, N, N, N, 0, 0});
    DvkDosFile a;
    ASSERT_EQ(a.ReadImage(MakeFixture({{"Big", many}})), 1);
    auto* slip = new CSpSlideFace;
    slip->Add(500.5, 1.0); // beyond the last record: a 201st record
    slip->Add(600.5, 1.0);
    const int idx = a.GetConditionList()->Add(slip);
    // The list has just grown by the slip surface, so the case is adjusted to it before the new
    // index is made active.
    a.GetSlot(0).AdjustDatasize(a.GetConditionList());
    a.GetSlot(0).SetActive(SHAPE_SLIDEFACE, idx, TRUE);
    // A case with too many points makes the whole image empty instead of being cut short;
    // GetOverfullCase then tells which case it was.
    EXPECT_TRUE(a.WriteImage().isEmpty());
    EXPECT_EQ(a.GetOverfullCase(), QStringLiteral("Big"));
}

} // namespace

namespace {

TEST_F(DosFileTest, OptionDialogChoosesTheLowerLayerAndAsksForWeights) {
    CConditionList list(FALSE);
    for (const char* name : {"砂", "粘土"}) {
        auto* p = new CStratumProp;
        p->SetStraProp_BasicSet(QString::fromUtf8(name), RGB(1, 2, 3));
        list.AddStratumProp(p);
    }
    // Only the first layer gets a weight. It appears in the upper edit, while the second layer has
    // none to offer and leads to the message tested below.
    list.GetStratumProp(0)->m_dGammaT = 1.9;
    CMessageBoxRecorder boxes;
    CSaveDosFileDlg dlg;
    dlg.SetData(&list);
    dlg.OnInitDialog();
    // The entry for no layer comes first, so a combo index is one higher than the index of the
    // layer: entry 2 selects layer 1.
    ASSERT_EQ(dlg.m_pCombo->count(), 3);
    EXPECT_EQ(dlg.m_pCombo->itemText(0), QStringLiteral("( 地層なし )"));
    EXPECT_TRUE(dlg.m_pCombo->isEnabled());
    EXPECT_FALSE(dlg.m_pLower->isEnabled());
    EXPECT_EQ(dlg.m_pUpper->text(), QStringLiteral("1.9"));
    // no lower layer and an empty lower edit: accepted
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.m_pLowerProp, nullptr);
    EXPECT_DOUBLE_EQ(dlg.m_dGammaUpper, 1.9);
    // a lower layer without a weight: the lower-layer message
    dlg.m_pCombo->setCurrentIndex(2);
    // Called directly, so that the lower edit is enabled whether or not the combo box signal
    // reaches the dialog.
    dlg.OnSelChange(2);
    EXPECT_TRUE(dlg.m_pLower->isEnabled());
    EXPECT_FALSE(dlg.OnOK());
    // Exactly one message also proves that the first OnOK, with no lower layer, passed silently.
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], QStringLiteral("「下層」の単位体積重量を入力してください。"));
    dlg.m_pLower->setText(QStringLiteral("2.0"));
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.m_pLowerProp, list.GetStratumProp(1));
    EXPECT_DOUBLE_EQ(dlg.m_dGammaLower, 2.0);
    // an empty upper weight: the upper-layer message
    dlg.m_pUpper->clear();
    // The lower weight is still 2.0 from the step before, so only the upper one is missing.
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(boxes.Texts().back(), QStringLiteral("「上層」の単位体積重量を入力してください。"));
}

} // namespace
