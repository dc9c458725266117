// Result list: merge and duplicate rules, sorting, renaming, and the site-file block at every document
// version with damaged data.
#include "CalcResArray.h"

#include "ResultFixture.h"
#include "Archive.h"
#include "Case.h"
#include "DvkInputTypes.h"

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

namespace {

// The layout follows the global document version in force at the time of the call, so bytes can be
// compared only if they were stored under the same version.
QByteArray Store(CCalcResArray& a) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    a.Serialize(ar);
    return buf.data();
}

// Works on its own copy because QBuffer wants a modifiable array. Exceptions from Serialize pass
// through to the caller, which the damaged-data test relies on.
void Load(CCalcResArray& a, const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    CArchive ar(&buf, CArchive::load);
    a.Serialize(ar);
}

// The document version is global state. Restoring it in the destructor also covers the early
// return of a failed ASSERT, so later tests do not run under a leftover version.
class DocVersionGuard {
public:
    DocVersionGuard() : m_nSaved(QuorGetDocVer()) {}
    ~DocVersionGuard() { QuorSetDocVer(m_nSaved); }

private:
    int m_nSaved;
};

TEST(CalcResArray, AddStoresIndependentCopies) {
    CCalcResArray a;
    CCase c = MakeResult(QStringLiteral("A"), 0, 1, 1.3);
    EXPECT_EQ(a.Add(&c, nullptr), 0);
    // The cast selects the overload for a single case; a bare nullptr would fit the one for a
    // whole list as well.
    EXPECT_EQ(a.Add(static_cast<const CCase*>(nullptr), nullptr), -1);
    // Changing the original after adding it shows that the list holds its own copy: 1.3 must
    // remain.
    c.m_dFs = 9.9;
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_NE(a.GetAt(0), &c);
    EXPECT_DOUBLE_EQ(a.GetAt(0)->m_dFs, 1.3);
    EXPECT_EQ(a.GetAt(1), nullptr);
    EXPECT_EQ(a.GetAt(-1), nullptr);
}

TEST(CalcResArray, MergeReplacesEqualResultsAndAppendsOthers) {
    CCalcResArray reg, temp;
    const CCase a = MakeResult(QStringLiteral("A"), 0, 1, 1.3),
                b = MakeResult(QStringLiteral("B"), 0, 1, 1.1);
    reg.Add(&a, nullptr);
    reg.Add(&b, nullptr);
    // same case and parameters, new value; the same case with another method or record is another result
    const CCase a2 = MakeResult(QStringLiteral("A"), 0, 1, 1.7);
    const CCase aBishop = MakeResult(QStringLiteral("A"), 4, 1, 1.4);
    const CCase aOtherCf = MakeResult(QStringLiteral("A"), 0, 2, 1.5);
    temp.Add(&a2, nullptr);
    temp.Add(&aBishop, nullptr);
    temp.Add(&aOtherCf, nullptr);
    // Name, method and C-phi record decide what counts as the same result. a2 matches entry 0 and
    // replaces it there, while the other two are appended: 2 + 2 = 4 entries.
    reg.Add(&temp, nullptr);
    ASSERT_EQ(reg.GetSize(), 4);
    EXPECT_DOUBLE_EQ(reg.GetAt(0)->m_dFs, 1.7);
    for (int i = 0; i < temp.GetSize(); ++i)
        EXPECT_GE(reg.GetIndexSameParam(temp.GetAt(i), nullptr), 0);
    EXPECT_EQ(temp.GetSize(), 3); // the merged list keeps its results
    reg.Add(&reg, nullptr);       // merging into itself changes nothing
    EXPECT_EQ(reg.GetSize(), 4);
}

TEST(CalcResArray, DuplicatesSortRenameDelete) {
    CCalcResArray a;
    // Adding single cases does not merge, so both results for B with record 2 enter the list. The
    // two for A differ in their record and are not duplicates.
    const CCase r[] = {MakeResult(QStringLiteral("B"), 0, 2, 1.0), MakeResult(QStringLiteral("A"), 0, 2, 1.1),
                       MakeResult(QStringLiteral("B"), 0, 2, 1.2),
                       MakeResult(QStringLiteral("C"), 0, -1, 1.3),
                       MakeResult(QStringLiteral("A"), 0, 1, 1.4)};
    for (const CCase& c : r)
        a.Add(&c, nullptr);
    // Removes the older B at index 0 and the rest moves up: 1.1, 1.2, 1.3, 1.4.
    a.DeleteSameResCase(nullptr);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_DOUBLE_EQ(a.GetAt(1)->m_dFs, 1.2); // the newer "B" stays at its place

    CCase tabA, tabB, tabC;
    tabA.SetCaseName(QStringLiteral("A"));
    tabB.SetCaseName(QStringLiteral("B"));
    tabC.SetCaseName(QStringLiteral("C"));
    // Tab order B, A, C differs from alphabetical order, so the sort below shows which of the two
    // is used.
    const std::vector<CCase*> tabs = {&tabB, &tabA, &tabC};
    a.SortCalcRes(0, nullptr, &tabs);
    // no record first, then C-phi 1, then C-phi 2 in tab order B, A
    const double order[] = {1.3, 1.4, 1.2, 1.1};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(a.GetAt(i)->m_dFs, order[i]) << i;

    // Renames both results of A, at indices 1 and 3 after the sort, so deleting Z then reports 2.
    a.ChangeCasename(QStringLiteral("A"), QStringLiteral("Z"));
    EXPECT_EQ(a.GetAt(1)->GetCaseName(), QStringLiteral("Z"));
    EXPECT_EQ(a.DeleteCase(QStringLiteral("Z")), 2);
    EXPECT_EQ(a.GetSize(), 2);
    // An index outside the list is ignored. The next call removes C, which leaves B.
    a.DeleteAt(7);
    a.DeleteAt(0);
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetAt(0)->GetCaseName(), QStringLiteral("B"));
}

// The parameter is the document version under which the block is written and read.
class CalcResArrayVersion : public ::testing::TestWithParam<int> {};

TEST_P(CalcResArrayVersion, RoundTripReplacesTheWholeList) {
    DocVersionGuard guard;
    QuorSetDocVer(GetParam());
    CCalcResArray a;
    const CCase r1 = MakeResult(QStringLiteral("ケース1"), 5, 3, 1.234),
                r2 = MakeResult(QStringLiteral("B"), 4, 1, 0.9);
    a.Add(&r1, nullptr);
    a.Add(&r2, nullptr);
    const QByteArray bytes = Store(a);

    CCalcResArray b;
    // An entry already present before loading shows that reading replaces the list: the size
    // afterwards is 2, not 3.
    const CCase old = MakeResult(QStringLiteral("old site"), 0, 1, 2.0);
    b.Add(&old, nullptr);
    Load(b, bytes);
    ASSERT_EQ(b.GetSize(), 2);
    // Blocks from before DocVer::strength carry neither the C-phi record nor the Janbu type; both
    // then read as -1.
    const bool hasCf = GetParam() >= DocVer::strength;
    for (int i = 0; i < 2; ++i) {
        const CCase& w = *a.GetAt(i);
        const CCase& g = *b.GetAt(i);
        EXPECT_EQ(g.GetCaseName(), w.GetCaseName());
        EXPECT_EQ(g.m_nCalcKind, w.m_nCalcKind);
        EXPECT_EQ(g.GetQuake(), w.GetQuake());
        // Compared exactly, without a tolerance, since the binary block must reproduce the doubles
        // unchanged.
        for (auto m : {&CCase::m_dFs, &CCase::m_dFsQuake, &CCase::m_dPr, &CCase::m_dPrQuake,
                       &CCase::m_dPlanFs, &CCase::m_dKh})
            EXPECT_EQ(g.*m, w.*m);
        EXPECT_EQ(g.GetCFID(), hasCf ? w.GetCFID() : -1);
        EXPECT_EQ(g.m_nJanbuType, hasCf ? w.m_nJanbuType : -1);
    }
    // Storing the loaded list again must give identical bytes, which also covers stored items not
    // compared one by one above.
    EXPECT_EQ(Store(b), bytes);
}

INSTANTIATE_TEST_SUITE_P(DocVersions, CalcResArrayVersion,
                         ::testing::Values(DocVer::v104, DocVer::v200, DocVer::v302, DocVer::v375,
                                           DocVer::v412, DocVer::v450, DocVer::v452));

TEST(CalcResArray, DamagedBlockLeavesTheListAsItWas) {
    DocVersionGuard guard;
    QuorSetDocVer(DocVer::current);
    CCalcResArray a;
    const CCase r = MakeResult(QStringLiteral("A"), 0, 1, 1.3);
    a.Add(&r, nullptr);
    // The second entry matters for the block cut short by one byte: the first result can be read
    // whole before the failure, and must still not reach the list.
    a.Add(&r, nullptr);
    const QByteArray good = Store(a);

    QByteArray hugeCount = good;
    // Byte 3 is the high byte of the little-endian count, so 2 becomes 0x7F000002, or 2130706434.
    // With 0xFF in its place the count is negative, -16777214.
    hugeCount[3] = char(0x7f); // count far beyond the bound
    QByteArray negative = good;
    negative[3] = char(0xff);
    QByteArray badKind = good;
    // the calculation kind follows the name, the input flag and the six state arrays of the first case
    const int kindAt = good.indexOf(QByteArray("\x01A", 2)) + 2 + 4 + 6 * 4;
    badKind[kindAt] = char(42);
    const QByteArray cases[] = {good.left(good.size() - 1), good.left(4), hugeCount, negative, badKind};
    for (const QByteArray& bytes : cases) {
        CCalcResArray b;
        // A result already in the list makes the rule visible: after the exception it must be
        // there, alone and unchanged.
        const CCase keep = MakeResult(QStringLiteral("keep"), 2, 1, 1.05);
        b.Add(&keep, nullptr);
        EXPECT_THROW(Load(b, bytes), CArchiveException);
        ASSERT_EQ(b.GetSize(), 1);
        EXPECT_EQ(b.GetAt(0)->GetCaseName(), QStringLiteral("keep"));
    }
}

} // namespace
