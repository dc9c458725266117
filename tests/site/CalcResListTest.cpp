// The result list: start values, registering temporary results, shape deletions, and its site-file
// block at every document version, whole and damaged.
#include "CalcResList.h"

#include "../DVKcalc/ResultFixture.h"
#include "Archive.h"
#include "Case.h"
#include "DvkInputTypes.h"

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray StoreBlock() {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    SerializeCalcRes(ar);
    return buf.data();
}

void LoadBlock(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    SerializeCalcRes(ar);
}

class CalcResList : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCalcResAll();
        g_nCurCalcRes = -1;
    }
    void TearDown() override {
        ClearCalcResAll();
        g_nCurCalcRes = -1;
        QuorSetDocVer(DocVer::current);
    }
    // Two registered results and a safety-section set with one step.
    static void Fill() {
        CCase a = MakeResult(QStringLiteral("ケースA"), CALC_BISHOP, 1, 1.25);
        CCase b = MakeResult(QStringLiteral("ケースB"), CALC_FELLENIUS, -1, 0.95);
        AddCalcResTemp(&a, nullptr);
        AddCalcResTemp(&b, nullptr);
        MergeCalcResTemp(nullptr, TRUE);
        g_saftyDanmen.SetSize(1);
        g_saftyDanmen.SetCaseParam(0, GetCalcResAt(0), nullptr);
        g_saftyDanmen.m_strRemarkName = QStringLiteral("対策後");
        g_saftyDanmen.m_nScale = 200;
    }
};

// Runs first in this binary: the state the program starts with.
TEST_F(CalcResList, StartValuesAndPrintItems) {
    for (int i = 0; i < kStabPrintItemCount; ++i)
        EXPECT_EQ(GetStabPrintItem(i) != 0, i <= 4) << i;
    EXPECT_EQ(GetStabPrintItem(12), 0);
    EXPECT_EQ(GetStabPrintItem(-1), 0);
    EXPECT_EQ(GetCalcResArray(), &g_aCalcRes);

    EXPECT_EQ(GetCurrentCalcRes(), nullptr);
    Fill();
    EXPECT_EQ(GetCurrentCalcRes(), nullptr) << "-1 is none";
    g_nCurCalcRes = 1;
    EXPECT_EQ(GetCurrentCalcRes(), GetCalcResAt(1));
    g_nCurCalcRes = GetCalcResSize();
    EXPECT_EQ(GetCurrentCalcRes(), nullptr);
}

TEST_F(CalcResList, MergeRegistersCopiesAndKeepsOrEmptiesTheTemporaryList) {
    Fill();
    ASSERT_EQ(GetCalcResSize(), 2);
    EXPECT_EQ(g_aCalcResTemp.GetSize(), 0);

    // A new value of a registered result replaces it in place; another method is another result.
    CCase again = MakeResult(QStringLiteral("ケースA"), CALC_BISHOP, 1, 1.40);
    CCase other = MakeResult(QStringLiteral("ケースA"), CALC_FELLENIUS, 1, 1.10);
    AddCalcResTemp(&again, nullptr);
    AddCalcResTemp(&other, nullptr);
    again.m_dFs = 9.0; // the lists hold copies
    MergeCalcResTemp(nullptr, FALSE);
    EXPECT_EQ(g_aCalcResTemp.GetSize(), 2) << "FALSE keeps the temporary results";
    ASSERT_EQ(GetCalcResSize(), 3);
    EXPECT_DOUBLE_EQ(GetCalcResAt(0)->m_dFs, 1.40);
    EXPECT_EQ(GetCalcResAt(1)->GetCaseName(), QStringLiteral("ケースB"));
    EXPECT_EQ(GetCalcResAt(2)->m_nCalcKind, CALC_FELLENIUS);
    for (int i = 0; i < g_aCalcResTemp.GetSize(); ++i)
        EXPECT_GE(g_aCalcRes.GetIndexSameParam(g_aCalcResTemp.GetAt(i), nullptr), 0);

    // Merging the same list once more changes nothing; TRUE empties it.
    MergeCalcResTemp(nullptr, TRUE);
    EXPECT_EQ(GetCalcResSize(), 3);
    EXPECT_EQ(g_aCalcResTemp.GetSize(), 0);

    ChangeCalcResCasename(QStringLiteral("ケースA"), QStringLiteral("ケースC"));
    DeleteCalcResCase(QStringLiteral("ケースB"));
    ASSERT_EQ(GetCalcResSize(), 2);
    EXPECT_EQ(GetCalcResAt(0)->GetCaseName(), QStringLiteral("ケースC"));
    EXPECT_EQ(GetCalcResAt(1)->GetCaseName(), QStringLiteral("ケースC"));

    AddCalcResTemp(&again, nullptr);
    ClearCalcResAll();
    EXPECT_EQ(GetCalcResSize(), 0);
    EXPECT_EQ(g_aCalcResTemp.GetSize(), 0);
    EXPECT_EQ(g_saftyDanmen.GetSize(), 0);
    EXPECT_TRUE(g_saftyDanmen.m_strRemarkName.isEmpty());
}

TEST_F(CalcResList, ShapeDeletionRemovesOneStateWhereTheArrayIsLongEnough) {
    CCase longer = MakeResult(QStringLiteral("A"), CALC_BISHOP, 1, 1.2);
    CCase shorter = MakeResult(QStringLiteral("B"), CALC_BISHOP, 1, 1.2);
    for (int i = 0; i < 4; ++i)
        longer.Add(SHAPE_OVERLOAD);
    for (int i = 0; i < 2; ++i)
        shorter.Add(SHAPE_OVERLOAD);
    longer.SetActive(SHAPE_OVERLOAD, 3, FALSE);
    AddCalcResTemp(&longer, nullptr);
    AddCalcResTemp(&shorter, nullptr);
    MergeCalcResTemp(nullptr, TRUE);
    ASSERT_EQ(GetCalcResAt(0)->GetStatusSize(SHAPE_OVERLOAD), 4);
    ASSERT_EQ(GetCalcResAt(1)->GetStatusSize(SHAPE_OVERLOAD), 2);

    // Index 2 equals the second result's size: only the first one loses an element, the one at 2.
    RemoveCalcResShapeIndex(SHAPE_OVERLOAD, 2);
    EXPECT_EQ(GetCalcResAt(0)->GetStatusSize(SHAPE_OVERLOAD), 3);
    EXPECT_TRUE(GetCalcResAt(0)->IsActive(SHAPE_OVERLOAD, 2));
    EXPECT_EQ(GetCalcResAt(1)->GetStatusSize(SHAPE_OVERLOAD), 2);
    EXPECT_EQ(GetCalcResAt(0)->GetStatusSize(SHAPE_TOPOGRAPH), longer.GetStatusSize(SHAPE_TOPOGRAPH));
}

// The block at each document version: written, emptied and read back it gives the same bytes; the
// safety sections travel from 370 on, and a file without them leaves none of the previous site.
class CalcResListBlock : public CalcResList, public ::testing::WithParamInterface<int> {};

TEST_P(CalcResListBlock, RoundTripAtTheVersion) {
    const int v = GetParam();
    QuorSetDocVer(v);
    Fill();
    const QByteArray bytes = StoreBlock();

    CCalcResArray resultsOnly;
    resultsOnly.Add(GetCalcResAt(0), nullptr);
    resultsOnly.Add(GetCalcResAt(1), nullptr);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    resultsOnly.Serialize(ar);
    EXPECT_EQ(bytes.startsWith(buf.data()), true);
    EXPECT_EQ(bytes.size() > buf.data().size(), v >= kSafetySectionVersion);

    ClearCalcResAll();
    CCase stale = MakeResult(QStringLiteral("前の現場"), CALC_BISHOP, 1, 2.0);
    g_aCalcRes.Add(&stale, nullptr);
    g_saftyDanmen.SetSize(3);
    LoadBlock(bytes);
    ASSERT_EQ(GetCalcResSize(), 2);
    EXPECT_EQ(GetCalcResAt(0)->GetCaseName(), QStringLiteral("ケースA"));
    EXPECT_DOUBLE_EQ(GetCalcResAt(0)->m_dFs, 1.25);
    EXPECT_DOUBLE_EQ(GetCalcResAt(1)->m_dFsQuake, 0.95 * 0.8);
    EXPECT_EQ(GetCalcResAt(1)->GetCFID(), -1);
    if (v >= kSafetySectionVersion) {
        EXPECT_EQ(g_saftyDanmen.GetSize(), 1);
        EXPECT_EQ(g_saftyDanmen.m_strRemarkName, QStringLiteral("対策後"));
        EXPECT_EQ(g_saftyDanmen.m_nScale, 200);
    } else {
        EXPECT_EQ(g_saftyDanmen.GetSize(), 0);
        EXPECT_TRUE(g_saftyDanmen.m_strRemarkName.isEmpty());
    }
    EXPECT_EQ(StoreBlock(), bytes);
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, CalcResListBlock,
                         ::testing::Values(104, 200, 302, 369, 370, 375, 412, 450, 452));

TEST_F(CalcResList, DamagedBlockLeavesTheListAndTheSectionsUntouched) {
    Fill();
    const QByteArray bytes = StoreBlock();
    ClearCalcResAll();
    CCase kept = MakeResult(QStringLiteral("開いている現場"), CALC_BISHOP, 2, 1.7);
    g_aCalcRes.Add(&kept, nullptr);
    g_saftyDanmen.SetSize(2);
    g_saftyDanmen.m_strRemarkName = QStringLiteral("今の断面");
    const QByteArray before = StoreBlock();

    QByteArray forged = bytes;
    forged[0] = forged[1] = forged[2] = char(0xFF);
    forged[3] = char(0x7F); // a result count far beyond the data
    std::vector<QByteArray> damaged = {forged, QByteArray()};
    // Cut inside the count, inside a result, between the results and the sections, inside the sections.
    for (qsizetype cut : {qsizetype{2}, qsizetype{9}, bytes.size() / 2, bytes.size() - 30, bytes.size() - 1})
        damaged.push_back(bytes.left(cut));
    for (const QByteArray& d : damaged) {
        EXPECT_THROW(LoadBlock(d), CArchiveException) << d.size();
        EXPECT_EQ(StoreBlock(), before) << d.size();
    }
}

} // namespace
