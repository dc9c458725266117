// The choice of cases to recompute: which cases are listed, how their rows start, and which cases
// a confirmation returns bound to the record.
#include "SelectCalcCase.h"

#include "ConditionList.h"
#include "Shapes.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace {

// Calculation cases A (back-calculated section, in the record), B (no back-calculated section, in
// the record) and C (back-calculated section, not in the record); the record also holds D.
struct Fixture {
    CConditionList list{TRUE};
    CCase a, b, c;
    CCaseArray calc;
    SCF cf;
    Fixture() {
        auto* face = static_cast<CSpSlideFace*>(list.GetShape(SHAPE_SLIDEFACE, 0));
        for (auto [x, y] : {std::pair{0.0, 10.0}, {10.0, 5.0}, {20.0, 10.0}})
            face->Add(x, y);
        face->SetStrengthType(0, 0);
        face->SetStrengthType(1, 3);
        for (auto [p, name, rev] : {std::tuple{&a, "A", true}, {&b, "B", false}, {&c, "C", true}}) {
            p->Init(&list);
            p->SetCaseName(QString::fromLatin1(name));
            if (rev)
                p->SetActive(SHAPE_SLIDEFACE, 0, TRUE);
            calc.Add(p);
        }
        cf.m_nNumber = 4;
        cf.m_dC = 12.5;
        cf.m_dFai = 27.0;
        for (const char* name : {"A", "B", "D"}) {
            auto* copy = new CCase;
            copy->SetCaseName(QString::fromLatin1(name));
            cf.AddCase(copy);
        }
    }
};

QStringList Names(CSelectCalcCase& s) {
    QStringList out;
    for (int i = 0; i < s.GetCount(); ++i)
        out << s.GetCase(i)->GetCaseName();
    return out;
}

TEST(SelectCalcCase, ListsTheCalculationCasesWithBackCalculationThenTheRecordsOthers) {
    Fixture f;
    ASSERT_TRUE(f.a.IsIncludeRev(&f.list));
    ASSERT_FALSE(f.b.IsIncludeRev(&f.list));
    CSelectCalcCase s;
    s.SetData(&f.calc, &f.cf, &f.list);
    EXPECT_EQ(Names(s), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B"),
                                     QStringLiteral("D")}));
    EXPECT_EQ(s.GetLastRevCase(), 1);
    EXPECT_EQ(s.GetCase(0), &f.a) << "the calculation's own case, not the record's copy";
    // Columns 1 and 2 as the rows start, and which rows may be chosen.
    const bool used[] = {true, false, true, true}, chosen[] = {true, false, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.IsUsedForCF(i), used[i]) << i;
        EXPECT_EQ(s.IsInitiallyChosen(i), chosen[i]) << i;
        EXPECT_EQ(s.IsChoosable(i), i <= 1) << i;
    }
}

TEST(SelectCalcCase, ConfirmReturnsOnlyTheChosenCalculationCasesBoundToTheRecord) {
    Fixture f;
    CSelectCalcCase s;
    s.SetData(&f.calc, &f.cf, &f.list);
    // The record's cases are never returned, even when checked.
    s.Confirm({true, true, true, true});
    EXPECT_EQ(Names(s), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    for (CCase* c : {&f.a, &f.c}) {
        EXPECT_EQ(c->GetCFID(), 4);
        EXPECT_DOUBLE_EQ(c->m_dC, 12.5);
        EXPECT_DOUBLE_EQ(c->m_dFai, 27.0);
    }

    Fixture g;
    CSelectCalcCase none;
    none.SetData(&g.calc, &g.cf, &g.list);
    none.Confirm({false, false, true, true});
    EXPECT_EQ(none.GetSelectedCases()->GetSize(), 0);
    EXPECT_EQ(g.a.GetCFID(), CCase().GetCFID()) << "nothing is bound";
}

TEST(SelectCalcCase, WithoutBackCalculatedCasesNothingCanBeChosen) {
    Fixture f;
    CCaseArray noRev;
    noRev.Add(&f.b);
    CSelectCalcCase s;
    s.SetData(&noRev, &f.cf, &f.list);
    EXPECT_EQ(Names(s), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}));
    EXPECT_EQ(s.GetLastRevCase(), -1);
    s.Confirm({true, true, true});
    EXPECT_EQ(s.GetCount(), 0);
}

// Names out of order are found wherever they stand.
TEST(SelectCalcCase, FindCaseByNameSearchesTheWholeList) {
    Fixture f;
    CCase z;
    z.SetCaseName(QStringLiteral("B"));
    CCaseArray unordered;
    for (CCase* c : {&f.c, &f.a, &f.b})
        unordered.Add(c);
    EXPECT_EQ(CSelectCalcCase::FindCaseByName(&unordered, &z), 2);
    z.SetCaseName(QStringLiteral("X"));
    EXPECT_EQ(CSelectCalcCase::FindCaseByName(&unordered, &z), -1);
}

} // namespace
