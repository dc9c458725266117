// The stability report's calculators and records on the sample site opened through the site
// commands: method names and formula sheets, C–φ groups and section sums, and that a report
// calculation leaves the site's case as it was.
#include "SiteFrameFixture.h"

#include "DPoint.h"
#include "DVKwinView.h"
#include "PrnStable.h"

#include <QtCore/QFile>

namespace {

// DVK_BINARY_DIR has to expand to a string literal, because it is joined to the relative path by
// literal concatenation at compile time.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// Every test on this fixture gets a freshly opened sample site and its own writer, so groups,
// section sums or a changed method in one test cannot reach the next.
class StableCalcTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so the tests
        // can use view and theCase without null checks of their own.
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        ASSERT_TRUE(OpenSitePath(kSample));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        theCase = view->GetCase();
        ASSERT_TRUE(theCase);
        writer.Attach(OpenSite(), nullptr, nullptr, &fields);
        writer.SetCase(theCase);
        writer.SetPrintMode(0);
    }
    CDVKwinView* view = nullptr;
    CCase* theCase = nullptr;
    QStringList fields;
    // Declared after fields, whose address it receives in SetUp, so it is destroyed before the
    // list.
    CPrnStable writer;
};

TEST(StableRecords, RowsLinesAndEquality) {
    const CPrnInpZahyoPoint none;
    EXPECT_EQ(none.m_dYt, -9.0e32);
    EXPECT_EQ(none.m_dYw, -9.0e32);
    EXPECT_EQ(none.m_dYs, -9.0e32);
    EXPECT_EQ(none.m_nSlideIndex, -1);

    const CPrnCFai a(QStringLiteral("粘土"), 10.0, 30.0, 0.5);
    EXPECT_TRUE(a.IsEqual(CPrnCFai(QStringLiteral("粘土"), 10.0, 30.0, 0.9))) << "tan φ is not compared";
    EXPECT_FALSE(a.IsEqual(CPrnCFai(QStringLiteral("粘土 C=0"), 10.0, 30.0, 0.5)));
    // A difference of 0.000001 in the third value already separates two records, so values must
    // not be rounded before they are compared.
    EXPECT_FALSE(a.IsEqual(CPrnCFai(QStringLiteral("粘土"), 10.0, 30.000001, 0.5)));

    double slope = 0, intercept = 0;
    // Falling from 10 to 0 over a run of 20 gives (0 - 10) / (20 - 0) = -0.5, and the line meets x
    // = 0 at 10.
    CTyokusen(CDPoint(0, 10), CDPoint(20, 0)).GetKatamukiSeppen(&slope, &intercept);
    EXPECT_DOUBLE_EQ(slope, -0.5);
    EXPECT_DOUBLE_EQ(intercept, 10.0);

    CPrnInpZahyo table;
    table.Add(1, 2, 3, 4, 0);
    table.Add(std::make_unique<CPrnInpZahyoPoint>(5, 6, 7, 8, 1));
    // Inserting at the front makes the slide indexes run 2, 0, 1, so the last valid position is 2.
    // Once the front entry is removed below, the point with X = 1 comes first.
    table.InsertAt(0, std::make_unique<CPrnInpZahyoPoint>(0, 0, 0, 0, 2));
    table.RemoveAt(3); // past the end: nothing
    ASSERT_EQ(table.GetSize(), 3);
    EXPECT_EQ(table.GetAt(0)->m_nSlideIndex, 2);
    table.RemoveAt(0);
    EXPECT_EQ(table.GetAt(0)->m_dX, 1.0);
}

TEST(StableTexts, MethodNamesAndFormulaSheets) {
    struct Name {
        int kind, sub;
        const char* text;
    };
    // The rows with an empty text pin the fallback: a sub-kind past the last known one (1/6, 5/2)
    // or an unknown kind (11) yields an empty name.
    const Name names[] = {{0, 0, "Fellenius法"},
                          {1, 0, "Fellenius法(基準水面法)"},
                          {1, 1, "Fellenius法(フィルダム法)"},
                          {1, 2, "修正Fellenius法(基準水面法)"},
                          {1, 3, "修正Fellenius法(フィルダム法)"},
                          {1, 4, "修正Fellenius法(道路土工式・基準水面法)"},
                          {1, 5, "修正Fellenius法(道路土工式・フィルダム法)"},
                          {1, 6, ""},
                          {2, 0, "修正Fellenius法"},
                          {3, 0, "Fellenius法(R/a補正)"},
                          {4, 0, "簡易Bishop法"},
                          {5, 0, "簡易Janbu法"},
                          {5, 1, "簡易Janbu法(自由地下水対応)"},
                          {5, 2, ""},
                          {6, 0, "SHIN-Janbu法(初動すべり)"},
                          {6, 1, "SHIN-Janbu法(変則すべり)"},
                          {6, 2, "SHIN-Janbu法(単独すべり)"},
                          {6, 3, "SHIN-Janbu法(一体すべり)"},
                          {7, 0, "チェボタリオフ法"},
                          {8, 0, "修正Fellenius法(道路土工式)"},
                          {9, 0, "Fellenius法(土地改良基準)"},
                          {10, 0, "宅地防災マニュアル(二次元の分割法)"},
                          {11, 0, ""}};
    // The same sub goes into all three sub-kind parameters, so this table does not show which of
    // them a given kind reads.
    for (const Name& n : names)
        EXPECT_EQ(CPrnStable::GetKeisanSikiName(n.kind, n.sub, n.sub, n.sub), QString::fromUtf8(n.text))
            << n.kind << "/" << n.sub;

    // The list starts empty, yet entries 101 and 102 are assigned below, so Attach has to grow it
    // to at least 103 entries first.
    QStringList fields;
    const CSite noSite;
    CPrnStable w;
    w.Attach(noSite, nullptr, nullptr, &fields);
    struct Sheet {
        int kind, variant, sheet;
        const char* form;
        const char* f101;
        const char* f102;
    };
    const Sheet sheets[] = {{8, -1, 1, "PrFelleRevise.zfm", "l", ""},
                            {1, 3, 0, "FelleFill.zfm", "l・cos α", "2"},
                            {1, 4, 3, "ChkFelleTansui.zfm", "d・cosα", ""},
                            {1, 0, 4, "CFai0FelleTansui.zfm", "l", ""},
                            {7, -1, 4, "", "l", ""},
                            {10, -1, 0, "", "l", ""},
                            {10, -1, 5, "BasTakuchi.zfm", "l", ""},
                            {0, -1, 6, "", "l", ""},
                            {4, -1, 1, "PrKaniBishop.zfm", "l", ""},
                            {5, -1, 0, "KaniJanbu.zfm", "l", ""}};
    for (const Sheet& s : sheets) {
        // Both entries are refilled before each call, so a sheet that leaves one untouched fails
        // even where the expected text is empty. Sheets without a form name still have to write
        // "l" to entry 101.
        fields[101] = fields[102] = QStringLiteral("stale");
        EXPECT_EQ(w.GetSikiFormName(s.kind, s.variant, s.sheet), QString::fromUtf8(s.form))
            << s.kind << "/" << s.sheet;
        EXPECT_EQ(fields[101], QString::fromUtf8(s.f101));
        EXPECT_EQ(fields[102], QString::fromUtf8(s.f102));
    }
    // Kind 1 was requested above with variants 3, 4 and 0, but those arguments must not carry over
    // into what these two queries answer.
    EXPECT_FALSE(w.IsTansuiFilldam());
    EXPECT_FALSE(w.IsTansuiStandardWater());
}

TEST_F(StableCalcTest, CalculatorsLeaveTheSiteAsItWas) {
    const int kind = theCase->m_nCalcKind;
    const double fs = theCase->m_dFs;
    // The method is chosen to differ from the case's own, otherwise a calculation that wrote its
    // method back into the case would go unnoticed.
    writer.m_nCalcKind = kind == CALC_BISHOP ? CALC_FELLENIUS : CALC_BISHOP; // a report of another method
    writer.GroupSliceByCFai();
    writer.MakeKukanResult();
    writer.CollectCFaiRows();
    writer.RecalcFsPr();
    EXPECT_EQ(theCase->m_nCalcKind, kind);
    // Compared exactly, without a tolerance: a safety factor recalculated to nearly the same value
    // would still count as a change.
    EXPECT_EQ(theCase->m_dFs, fs);
    EXPECT_FALSE(OpenSite().bModified);
}

TEST_F(StableCalcTest, GroupsAndSectionSumsAddUpToTheTotals) {
    auto calc = writer.MakeCalc(nullptr, CPrnStable::calcFs);
    ASSERT_TRUE(calc);
    ASSERT_EQ(calc->m_nBuild, 0);
    writer.GroupSliceByCFai();
    const int groups = writer.GetCFaiSliceCount();
    ASSERT_GT(groups, 0);
    writer.GroupSliceByCFai();
    EXPECT_EQ(writer.GetCFaiSliceCount(), groups) << "regrouping starts afresh";
    // These sums read the result of the second grouping, so groups appended instead of rebuilt
    // would double them. A slice left out or put in two groups would also break the match with the
    // totals.
    double sumS = 0, sumT = 0;
    for (const RESULTSLICE& g : writer.m_aCFaiGroup) {
        sumS += g.dSN;
        sumT += g.dTN;
    }
    EXPECT_NEAR(sumS, calc->m_list.GetTotalS(), 1e-6);
    EXPECT_NEAR(sumT, calc->m_list.GetTotalT(), 1e-6);

    writer.MakeKukanResult();
    const size_t sections = writer.m_aKukanResult.size();
    ASSERT_EQ(static_cast<int>(sections), calc->m_list.GetKukanSize());
    double sumW = 0;
    for (const RESULTSLICE& k : writer.m_aKukanResult)
        sumW += k.dW;
    // Added up slice by slice from the separate calculation, which makes it an independent check
    // on the weights gathered per section.
    double totalW = 0;
    for (int i = 0; i < calc->m_list.GetSize(); ++i)
        totalW += calc->m_list.GetSlicePtr(i)->GetResult().dW;
    EXPECT_NEAR(sumW, totalW, 1e-6);
    // A second call appends: 3 sections would become 6 entries. The weights therefore have to be
    // summed before this call, and code that needs each section once must not call it twice on the
    // same writer without emptying the array.
    writer.MakeKukanResult();
    EXPECT_EQ(writer.m_aKukanResult.size(), 2 * sections) << "the section sums only grow";
}

} // namespace
