// Print item 1 "計算条件" of the Word stability report: unit weights, the geology constants of the
// strata, how C and φ were obtained, the stability formula of the method and the safety-factor
// policy.
#include "WordStable.h"
#include "WordStableCalc.h"

#include "ArcCase.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"
#include "Site.h"

#include <cmath>

namespace {

// The stratum polygons of the case's active topography (null entries kept out).
std::vector<const CSpStratum*> Strata(CConditionList* list, const CCase* c) {
    std::vector<const CSpStratum*> out;
    const auto* topo =
        c ? dynamic_cast<const CSpTopograph*>(c->GetActiveShape(SHAPE_TOPOGRAPH, list)) : nullptr;
    const CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr;
    // An entry that is null or no CSpStratum goes in as a null pointer. The vector thus keeps the
    // polygon positions, which WordCFaiKankei needs for GetGyaku(i), and its users must expect
    // null.
    for (int i = 0; polys && i < polys->GetSize(); ++i)
        out.push_back(dynamic_cast<const CSpStratum*>(polys->GetAt(i)));
    return out;
}

// Passes null on, so callers test one pointer for both a missing stratum and a missing property.
const CStratumProp* Prop(const CSpStratum* s) {
    return s ? s->GetPropPtr() : nullptr;
}

// The arc case of the job's view when it holds a C–φ back-calculation.
CArcCase* BackArcCase(CPrnReport& job) {
    CArcCase* arc = job.GetView() ? job.GetView()->GetArcCase() : nullptr;
    return arc && arc->m_nBackCalc ? arc : nullptr;
}

// Chooses between the SI and the older unit texts and limits, such as 18.0 against 1.8.
bool Si() {
    return CUnitFilter::IsEnableSIUnit() != 0;
}

} // namespace

void CWordStable::WordKeisanJouken() {
    WordKeisanJoukenBody();
}

// The order is fixed: WordGanmaSiki only sets fields, so it runs before the chapters that write
// blocks. A residential calculation ends with its own formula and gets neither the stability
// formula nor the safety-factor policy. The argument of WordAnteiSiki is true for quake 1 and 2.
void CWordStable::WordKeisanJoukenBody() {
    WordGanmaSiki();
    WordTisituTeisu();
    WordCFaiKankei();
    if (m_nCalcKind == CALC_RESIDENTIAL) {
        WordTakuchiSiki();
        return;
    }
    WordAnteiSiki(m_pCase && m_pCase->GetQuake() != 0);
    WordAnzenritu();
}

// Writes no block itself; the two fields wait for the blocks written after it.
void CWordStable::WordGanmaSiki() {
    SetWordField(QStringLiteral("γ＿３"), Si() ? QStringLiteral("18.0") : QStringLiteral("1.80"));
    SetWordField(QStringLiteral("ｓｔｒＡｎｔｅｉ"),
                 m_nCalcKind == CALC_RESIDENTIAL ? QStringLiteral("次式を用いて算出する。")
                                                 : GetKeisanSikiName() + QStringLiteral("を用いる。"));
}

// No stratum writes nothing, a single one gives a sentence with its unit weight, and several give
// a table. Both forms end with γw.
void CWordStable::WordTisituTeisu() {
    const std::vector<const CSpStratum*> strata = Strata(Site().pConditionList, m_pCase);
    if (strata.empty())
        return;
    WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿０"));
    WordHeading(QStringLiteral("地質定数"), 0, false);
    const QString gammaW = WordD(CCase::GetGanmaW(), 38);
    if (strata.size() == 1) {
        const CStratumProp* p = Prop(strata.front());
        const double g = p ? p->m_dGammaT : CPrnDVK::kNoData;
        SetWordField(QStringLiteral("γ＿０"), WordD(g, 16));
        const double standard = Si() ? 18.0 : 1.8;
        // The sentence depends on how the unit weight compares with the standard. In SI units 18.0
        // takes block 1, 19.0 block 2 and 17.0 block 3.
        const QString part = g == standard  ? QStringLiteral("１")
                             : g > standard ? QStringLiteral("２")
                                            : QStringLiteral("３");
        WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿") + part, 3);
        SetWordField(QStringLiteral("γｗ"), gammaW);
        WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿８"), 1);
        WordLineGap(1);
        return;
    }
    const int n = static_cast<int>(strata.size());
    WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿４"), 2);
    // Keeps the table on one page when possible: after 10 lines, 29 strata still fit (10 + 29 + 2
    // = 41) and 30 start a new page. Strata without properties count in n although they get no
    // row.
    if (m_nWordLine > 0 && m_nWordLine + n + 2 > 41)
        WordPageBreak();
    const QString head = QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ＿３");
    WordBlock(head, 2);
    for (const CSpStratum* s : strata) {
        const CStratumProp* p = Prop(s);
        if (!p)
            continue;
        SetWordField(QStringLiteral("Ｎａｍｅ"), EscapeXml(p->m_strName));
        SetWordField(QStringLiteral("γｔ"), WordD(p->m_dGammaT, 16));
        if (m_nWordLine + 1 > 40) {
            WordPageBreak();
            WordBlock(head, 2);
        }
        WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＤＡＴＡ＿４"), 1);
    }
    SetWordField(QStringLiteral("γｗ"), gammaW);
    WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿６"), 1);
    if (m_nWordLine + 3 > 41)
        WordPageBreak();
    else
        WordLineGap(1);
}

// Three ways through: an arc back-calculation writes its own table and returns; strength kind 0
// writes one fixed block; other kinds explain how C and φ were found from the case's C–φ record.
// Kinds other than 1 then add the table of known values.
void CWordStable::WordCFaiKankei() {
    auto stable = MakeWordStable(m_job);
    const int k = stable->GetStrengthKind();
    const QString cfai = QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿");
    const auto breakIf = [this](int lines) {
        if (m_nWordLine + lines > 41)
            WordPageBreak();
    };

    if (CArcCase* arc = BackArcCase(m_job)) {
        breakIf(6);
        WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ３＿２"));
        WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ３＿ＨＥＡＤ"), 4);
        const std::vector<const CSpStratum*> strata = Strata(Site().pConditionList, m_pCase);
        int back = 0;
        for (int i = 0; i < static_cast<int>(strata.size()); ++i) {
            const CStratumProp* p = Prop(strata[i]);
            SetWordField(QStringLiteral("Ｎａｍｅ"), EscapeXml(p ? p->m_strName : QString()));
            // The index must be the polygon position. A back-calculated stratum gets the row
            // variant for which no C and φ are set; the others show their entered values.
            if (arc->GetGyaku(i) == 1) {
                WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ３＿ＤＡＴＡ２"), 1);
                ++back;
            } else {
                SetWordField(QStringLiteral("Ｃ"), WordF(p ? p->m_dC : CPrnDVK::kNoData, 3));
                SetWordField(QStringLiteral("φ"), WordF(p ? p->m_dFai : CPrnDVK::kNoData, 10));
                WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ３＿ＤＡＴＡ１"), 1);
            }
        }
        // Block 6 follows only when at least two strata were back-calculated.
        if (back > 1)
            WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ３＿６"), 1);
        WordLineGap(1);
        return;
    }
    if (k == 0) {
        breakIf(3);
        WordBlock(cfai + QStringLiteral("１２"), 2);
    } else {
        const int id = m_pCase ? m_pCase->GetCFID(Site().pConditionList) : -1;
        // Without a record the method ends here, so the table of known values is not written
        // either.
        if (id == -1)
            return;
        const int r = Site().pConditionList ? Site().pConditionList->GetRevCaseCount(id) : 0;
        // Exactly one case behind the record gets the detailed explanation; any other count gets
        // blocks 9 and 10.
        if (r == 1) {
            const SCF* rec = Site().pConditionList->GetCF(id);
            if (!rec)
                return;
            if (rec->m_nCEntered == 1) {
                // C was entered, so it is compared with the H of the slice list. Outside SI units
                // H is divided by 10 first: 12.3 becomes 1.23.
                auto calc = stable->MakeCalc(nullptr, CPrnStable::calcSlicesOnly);
                double h = calc ? calc->m_list.GetH(CConditionList::GetHMax()) : CPrnDVK::kNoData;
                if (!Si())
                    h /= 10.0;
                // A difference below 0.5 counts as equal: H 12.3 and C 12.0 take the blocks that
                // derive C from H, while C 13.0 is shown as a plain value in block 11.
                if (std::fabs(h - rec->m_dC) < 0.5) {
                    breakIf(15);
                    WordBlock(cfai + QStringLiteral("５＿Ｃ"));
                    WordBlock(cfai + (Si() ? QStringLiteral("７") : QStringLiteral("６")), 15);
                    breakIf(3);
                    WordBlock(cfai + QStringLiteral("５＿φ"), 3);
                } else {
                    breakIf(8);
                    SetWordField(QStringLiteral("Ｃ"), WordF(rec->m_dC, 3));
                    WordBlock(cfai + QStringLiteral("１１"), 8);
                }
            } else {
                breakIf(10);
                WordBlock(cfai + QStringLiteral("８"), 10);
            }
            if (k == 2) {
                breakIf(3);
                WordBlock(cfai + QStringLiteral("１３"), 2);
            }
        } else {
            breakIf(3);
            WordBlock(cfai + QStringLiteral("９"), 1);
            WordBlock(cfai + QStringLiteral("１０"), 1);
            if (k == 2) {
                if (m_nWordLine + 3 > 41)
                    WordPageBreak();
                else
                    WordLineGap(2);
                WordBlock(cfai + QStringLiteral("１４"), 2);
            }
        }
    }
    WordLineGap(2);
    // Kind 1 stops after the explanation; kinds 0 and 2 go on to the table.
    if (k == 1)
        return;

    // Fills m_aCFaiRow, which the page estimate and the loop below read.
    stable->CollectCFaiRows();
    const int m = static_cast<int>(stable->m_aCFaiRow.size());
    if (m_nWordLine > 0 && m_nWordLine + m + 2 > 41)
        WordPageBreak();
    const QString head = QStringLiteral("ＺＰ＿ＣＦａｉＫｎｏｗｎ＿ＨＥＡＤ");
    WordBlock(head, 2);
    for (const CPrnCFai& row : stable->m_aCFaiRow) {
        SetWordField(QStringLiteral("Ｃ"), WordF(row.m_dC, 3));
        SetWordField(QStringLiteral("φ"), WordF(row.m_dFai, 10));
        SetWordField(QStringLiteral("ｔａｎφ"), WordF(row.m_dTanFai, 11));
        SetWordField(QStringLiteral("Ｔｙｐｅ"), EscapeXml(row.m_strName));
        if (m_nWordLine + 1 > 40) {
            WordPageBreak();
            WordBlock(head);
            m_nWordLine = 2;
        }
        WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＫｎｏｗｎ＿ＤＡＴＡ"), 1);
    }
    WordLineGap(1);
}
