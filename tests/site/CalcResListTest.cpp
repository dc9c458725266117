// The result list: start values, registering temporary results, shape deletions, and its site-file
// block at every document version, whole and damaged.
#include "CalcResList.h"

#include "../DVKcalc/ResultFixture.h"
#include "Archive.h"
#include "Case.h"
#include "DvkInputTypes.h"
#include "TestSite.h"

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

namespace {

// Writes the result block at the process-wide document version, so a test picks the format with
// QuorSetDocVer before the call; nothing in the arguments tells which version the bytes have.
QByteArray StoreBlock(CSite& site) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    SerializeCalcRes(ar, site);
    return buf.data();
}

// The document version must be the same as when the bytes were stored. QBuffer wants a pointer to
// a non-const array, hence the copy. A CArchiveException passes through to the caller, which the
// damage test relies on.
void LoadBlock(const QByteArray& bytes, CSite& site) {
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    SerializeCalcRes(ar, site);
}

// The registered results, the current index and the document version outlive a test, so they are
// reset here. The index is set apart from ClearResults, and TearDown restores the version because
// the parameterized tests change it.
class CalcResList : public ::testing::Test {
protected:
    CTestSite testSite; // the site the test's program works on
    void SetUp() override {
        testSite->ClearResults();
        testSite->nCurCalcRes = -1;
    }
    void TearDown() override {
        testSite->ClearResults();
        testSite->nCurCalcRes = -1;
        QuorSetDocVer(DocVer::current);
    }
    // Two registered results and a safety-section set with one step.
    void Fill() {
        // The third argument comes back as GetCFID and the fourth as m_dFs, with m_dFsQuake at 0.8
        // times it: 0.95 gives 0.76 for the second result. The round trip checks these numbers.
        CCase a = MakeResult(QStringLiteral("ケースA"), CALC_BISHOP, 1, 1.25);
        CCase b = MakeResult(QStringLiteral("ケースB"), CALC_FELLENIUS, -1, 0.95);
        AddCalcResTemp(*testSite, &a, nullptr);
        AddCalcResTemp(*testSite, &b, nullptr);
        MergeCalcResTemp(*testSite, nullptr, TRUE);
        testSite->saftyDanmen.SetSize(1);
        // The section step is filled from a registered result, so the merge has to come first;
        // before it GetCalcResAt has nothing at index 0.
        testSite->saftyDanmen.SetCaseParam(0, GetCalcResAt(*testSite, 0), nullptr);
        testSite->saftyDanmen.m_strRemarkName = QStringLiteral("対策後");
        testSite->saftyDanmen.m_nScale = 200;
    }
};

// Runs first in this binary: the state the program starts with.
TEST_F(CalcResList, StartValuesAndPrintItems) {
    // SetUp does not reset the print items, so this loop sees the start values only while no
    // earlier test has changed them. Items 0 to 4 are on, the rest off.
    for (int i = 0; i < kStabPrintItemCount; ++i)
        EXPECT_EQ(GetStabPrintItem(i) != 0, i <= 4) << i;
    EXPECT_EQ(GetStabPrintItem(12), 0);
    EXPECT_EQ(GetStabPrintItem(-1), 0);

    EXPECT_EQ(GetCurrentCalcRes(*testSite), nullptr);
    Fill();
    EXPECT_EQ(GetCurrentCalcRes(*testSite), nullptr) << "-1 is none";
    testSite->nCurCalcRes = 1;
    EXPECT_EQ(GetCurrentCalcRes(*testSite), GetCalcResAt(*testSite, 1));
    // With two results the valid indexes are 0 and 1, so an index of 2, one past the end, must
    // give null just as -1 does.
    testSite->nCurCalcRes = GetCalcResSize(*testSite);
    EXPECT_EQ(GetCurrentCalcRes(*testSite), nullptr);
}

TEST_F(CalcResList, MergeRegistersCopiesAndKeepsOrEmptiesTheTemporaryList) {
    Fill();
    ASSERT_EQ(GetCalcResSize(*testSite), 2);
    EXPECT_EQ(testSite->aCalcResTemp.GetSize(), 0);

    // A new value of a registered result replaces it in place; another method is another result.
    CCase again = MakeResult(QStringLiteral("ケースA"), CALC_BISHOP, 1, 1.40);
    // Same case name as the first result, but the calculation method differs, so the merge may not
    // treat it as a new value of that result.
    CCase other = MakeResult(QStringLiteral("ケースA"), CALC_FELLENIUS, 1, 1.10);
    AddCalcResTemp(*testSite, &again, nullptr);
    AddCalcResTemp(*testSite, &other, nullptr);
    again.m_dFs = 9.0; // the lists hold copies
    MergeCalcResTemp(*testSite, nullptr, FALSE);
    EXPECT_EQ(testSite->aCalcResTemp.GetSize(), 2) << "FALSE keeps the temporary results";
    // Two registered and two merged make three: the Bishop result of ケースA goes from 1.25 to 1.40
    // at index 0, ケースB stays at 1 and the Fellenius result is appended at 2.
    ASSERT_EQ(GetCalcResSize(*testSite), 3);
    EXPECT_DOUBLE_EQ(GetCalcResAt(*testSite, 0)->m_dFs, 1.40);
    EXPECT_EQ(GetCalcResAt(*testSite, 1)->GetCaseName(), QStringLiteral("ケースB"));
    EXPECT_EQ(GetCalcResAt(*testSite, 2)->m_nCalcKind, CALC_FELLENIUS);
    for (int i = 0; i < testSite->aCalcResTemp.GetSize(); ++i)
        EXPECT_GE(testSite->aCalcRes.GetIndexSameParam(testSite->aCalcResTemp.GetAt(i), nullptr), 0);

    // Merging the same list once more changes nothing; TRUE empties it.
    MergeCalcResTemp(*testSite, nullptr, TRUE);
    EXPECT_EQ(GetCalcResSize(*testSite), 3);
    EXPECT_EQ(testSite->aCalcResTemp.GetSize(), 0);

    // The rename must reach both results of ケースA, at 0 and 2. Deleting ケースB at 1 then moves the
    // Fellenius result down to 1, so both remaining entries carry the new name.
    ChangeCalcResCasename(*testSite, QStringLiteral("ケースA"), QStringLiteral("ケースC"));
    DeleteCalcResCase(*testSite, QStringLiteral("ケースB"));
    ASSERT_EQ(GetCalcResSize(*testSite), 2);
    EXPECT_EQ(GetCalcResAt(*testSite, 0)->GetCaseName(), QStringLiteral("ケースC"));
    EXPECT_EQ(GetCalcResAt(*testSite, 1)->GetCaseName(), QStringLiteral("ケースC"));

    // The last merge emptied the temporary list, so one entry is put back to show that
    // ClearResults empties that list too.
    AddCalcResTemp(*testSite, &again, nullptr);
    testSite->ClearResults();
    EXPECT_EQ(GetCalcResSize(*testSite), 0);
    EXPECT_EQ(testSite->aCalcResTemp.GetSize(), 0);
    EXPECT_EQ(testSite->saftyDanmen.GetSize(), 0);
    EXPECT_TRUE(testSite->saftyDanmen.m_strRemarkName.isEmpty());
}

TEST_F(CalcResList, ShapeDeletionRemovesOneStateWhereTheArrayIsLongEnough) {
    CCase longer = MakeResult(QStringLiteral("A"), CALC_BISHOP, 1, 1.2);
    // The different case names make the merge register two results, at 0 and 1 in the order they
    // were added.
    CCase shorter = MakeResult(QStringLiteral("B"), CALC_BISHOP, 1, 1.2);
    for (int i = 0; i < 4; ++i)
        longer.Add(SHAPE_OVERLOAD);
    for (int i = 0; i < 2; ++i)
        shorter.Add(SHAPE_OVERLOAD);
    longer.SetActive(SHAPE_OVERLOAD, 3, FALSE);
    AddCalcResTemp(*testSite, &longer, nullptr);
    AddCalcResTemp(*testSite, &shorter, nullptr);
    MergeCalcResTemp(*testSite, nullptr, TRUE);
    ASSERT_EQ(GetCalcResAt(*testSite, 0)->GetStatusSize(SHAPE_OVERLOAD), 4);
    ASSERT_EQ(GetCalcResAt(*testSite, 1)->GetStatusSize(SHAPE_OVERLOAD), 2);

    // Index 2 equals the second result's size: only the first one loses an element, the one at 2.
    RemoveCalcResShapeIndex(*testSite, SHAPE_OVERLOAD, 2);
    EXPECT_EQ(GetCalcResAt(*testSite, 0)->GetStatusSize(SHAPE_OVERLOAD), 3);
    EXPECT_TRUE(GetCalcResAt(*testSite, 0)->IsActive(SHAPE_OVERLOAD, 2));
    EXPECT_EQ(GetCalcResAt(*testSite, 1)->GetStatusSize(SHAPE_OVERLOAD), 2);
    // Only the states of the given shape kind may shrink. The list holds copies, so the local case
    // still has the size from before the removal.
    EXPECT_EQ(GetCalcResAt(*testSite, 0)->GetStatusSize(SHAPE_TOPOGRAPH),
              longer.GetStatusSize(SHAPE_TOPOGRAPH));
}

// The block at each document version: written, emptied and read back it gives the same bytes; the
// safety sections travel from 370 on, and a file without them leaves none of the previous site.
class CalcResListBlock : public CalcResList, public ::testing::WithParamInterface<int> {};

TEST_P(CalcResListBlock, RoundTripAtTheVersion) {
    const int v = GetParam();
    // Set before Fill and StoreBlock, and left alone until the end, so that writing, reading and
    // writing again all use one format.
    QuorSetDocVer(v);
    Fill();
    const QByteArray bytes = StoreBlock(*testSite);

    // The array serialized alone gives the expected start of the block. Below the section version
    // the block is exactly these bytes; from it on, the sections follow.
    CCalcResArray resultsOnly;
    resultsOnly.Add(GetCalcResAt(*testSite, 0), nullptr);
    resultsOnly.Add(GetCalcResAt(*testSite, 1), nullptr);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    resultsOnly.Serialize(ar);
    EXPECT_EQ(bytes.startsWith(buf.data()), true);
    EXPECT_EQ(bytes.size() > buf.data().size(), v >= kSafetySectionVersion);

    testSite->ClearResults();
    // Leftovers of another site: loading must replace them, giving 2 results and not 3. The three
    // section steps must go even at versions whose block holds no sections.
    CCase stale = MakeResult(QStringLiteral("前の現場"), CALC_BISHOP, 1, 2.0);
    testSite->aCalcRes.Add(&stale, nullptr);
    testSite->saftyDanmen.SetSize(3);
    LoadBlock(bytes, *testSite);
    ASSERT_EQ(GetCalcResSize(*testSite), 2);
    EXPECT_EQ(GetCalcResAt(*testSite, 0)->GetCaseName(), QStringLiteral("ケースA"));
    EXPECT_DOUBLE_EQ(GetCalcResAt(*testSite, 0)->m_dFs, 1.25);
    EXPECT_DOUBLE_EQ(GetCalcResAt(*testSite, 1)->m_dFsQuake, 0.95 * 0.8);
    EXPECT_EQ(GetCalcResAt(*testSite, 1)->GetCFID(), -1);
    if (v >= kSafetySectionVersion) {
        EXPECT_EQ(testSite->saftyDanmen.GetSize(), 1);
        EXPECT_EQ(testSite->saftyDanmen.m_strRemarkName, QStringLiteral("対策後"));
        EXPECT_EQ(testSite->saftyDanmen.m_nScale, 200);
    } else {
        EXPECT_EQ(testSite->saftyDanmen.GetSize(), 0);
        EXPECT_TRUE(testSite->saftyDanmen.m_strRemarkName.isEmpty());
    }
    EXPECT_EQ(StoreBlock(*testSite), bytes);
}

// 369 and 370 stand on either side of the version where the safety sections enter the block.
INSTANTIATE_TEST_SUITE_P(EveryVersion, CalcResListBlock,
                         ::testing::Values(104, 200, 302, 369, 370, 375, 412, 450, 452));

TEST_F(CalcResList, DamagedBlockLeavesTheListAndTheSectionsUntouched) {
    Fill();
    const QByteArray bytes = StoreBlock(*testSite);
    testSite->ClearResults();
    CCase kept = MakeResult(QStringLiteral("開いている現場"), CALC_BISHOP, 2, 1.7);
    testSite->aCalcRes.Add(&kept, nullptr);
    testSite->saftyDanmen.SetSize(2);
    testSite->saftyDanmen.m_strRemarkName = QStringLiteral("今の断面");
    // The stored bytes serve as a fingerprint of the results and sections together, so one
    // comparison after each failed load covers both.
    const QByteArray before = StoreBlock(*testSite);

    QByteArray forged = bytes;
    // Low byte first, the four bytes FF FF FF 7F read as 0x7FFFFFFF, the largest positive 32-bit
    // count, so a check for negative counts alone would not refuse it.
    forged[0] = forged[1] = forged[2] = char(0xFF);
    forged[3] = char(0x7F); // a result count far beyond the data
    std::vector<QByteArray> damaged = {forged, QByteArray()};
    // Cut inside the count, inside a result, between the results and the sections, inside the sections.
    for (qsizetype cut : {qsizetype{2}, qsizetype{9}, bytes.size() / 2, bytes.size() - 30, bytes.size() - 1})
        damaged.push_back(bytes.left(cut));
    for (const QByteArray& d : damaged) {
        EXPECT_THROW(LoadBlock(d, *testSite), CArchiveException) << d.size();
        // In the block short of its last byte the results can still be read whole before the
        // failure, so loading may not hand them to the site until the sections have been read too.
        EXPECT_EQ(StoreBlock(*testSite), before) << d.size();
    }
}

} // namespace
