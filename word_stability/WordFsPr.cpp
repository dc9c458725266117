// Print item 3 of the Word stability report: the safety-factor chapter (conditions, slide sums per
// strength group, the Fs formula with the case's numbers) and the required-restraint-force chapter.
#include "WordStable.h"
#include "WordStableCalc.h"

#include "Case.h"
#include "ConditionList.h"
#include "UnitFilter.h"

namespace {

// Writes the safety-factor chapter of the current case and, when a planned safety factor is set,
// the required-restraint chapter after it. Quake mode 0 is ordinary, 2 is seismic and 1 is both,
// and it decides which formula parts appear. Formulas and legends are template blocks whose names
// are assembled from a method prefix and a full-width number, so the fields must be set before the
// block that shows them. The strength-group sums come before the formulas, and the legend is held
// back until the last formula part of a chapter.
QString Zen(int n) {
    return CWordReportBase::ToZenkakuNo(n);
}
QString Load(int n) {
    return QStringLiteral("ＺＰ＿ＬｅｇｅｎｄＯｖｅｒＬｏａｄ＿") + Zen(n);
}
QString RuBun(int n) {
    return QStringLiteral("ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿") + Zen(n);
}

} // namespace

// The case must be set, otherwise nothing is written. Part 0 stands for the ordinary state and
// part 1 for the seismic one in the calls to WordFsSiki and WordPrSiki.
void CWordStable::WordFsPr() {
    if (!m_pCase)
        return;
    const int q = m_pCase->GetQuake();
    const bool withQ = q != 0;
    WordCaseTitle(QStringLiteral("安全率計算"), false);
    WordFsPrRuBun();
    WordLineGap(1);
    if (IsPureSeismicCase(m_pCase)) {
        SetSikiFields(withQ, m_pCase);
        WordBlock(RuBun(8));
        WordFsSiki(1, 1);
    } else {
        if (withQ)
            WordHeading(QStringLiteral("常時"), 0, true);
        WordBlock(RuBun(withQ ? 7 : 2));
        // With a seismic part to follow, the legend is suppressed here and comes once, after the
        // seismic formula.
        WordFsSiki(0, withQ ? 0 : 1);
        if (withQ) {
            WordLineGap(1);
            WordHeading(QStringLiteral("地震時"), 0, true);
            WordBlock(RuBun(8));
            WordFsSiki(1, 1);
        }
    }

    const bool pN = isvalids(m_pCase->m_dPlanFs);
    const bool pQ = withQ && isvalids(m_pCase->m_dPlanFsQuake);
    // The second chapter needs a valid planned factor for a state the case covers: in mode 2 an
    // ordinary planned value alone is not enough, and in mode 0 a seismic one is ignored.
    if ((!pN && !pQ) || (q == 2 && !pQ))
        return;
    WordPageBreak();
    WordCaseTitle(QStringLiteral("必要抑止力計算"), false);
    if (IsPureSeismicCase(m_pCase)) {
        if (pQ) {
            WordBlock(RuBun(10));
            WordPrSiki(1, 1);
        }
        return;
    }
    if (pN) {
        if (pQ)
            WordHeading(QStringLiteral("常時"), 0, true);
        // Block 9 and the state headings are used only when both states have a planned factor; a
        // single ordinary one takes block 3, without heading, and carries the legend itself.
        WordBlock(RuBun(pQ ? 9 : 3));
        WordPrSiki(0, pQ ? 0 : 1);
    }
    if (pQ) {
        WordLineGap(1);
        if (pN)
            WordHeading(QStringLiteral("地震時"), 0, true);
        WordBlock(RuBun(10));
        WordPrSiki(1, 1);
    }
}

// Methods outside the Fellenius family get neither the conditions nor the slice sums, so their
// chapter goes straight on to the formula.
void CWordStable::WordFsPrRuBun() {
    if (!m_pCase || !IsFelleniusFamily(m_nCalcKind))
        return;
    WordBlock(RuBun(m_pCase->GetQuake() == 1 ? 6 : 1));
    if (m_nCalcKind == CALC_PONDING || (m_nCalcKind == CALC_TSCHEBOTARIOFF && m_pCase->m_bWaterFill == 1)) {
        WordFillJouken();
        WordLineGap(2);
    }
    WordSlideSum();
}

// The block number follows the case: 0 without earthquake, 2 for a seismic Tschebotarioff or
// fill-dam calculation, 1 for other seismic ones.
void CWordStable::WordFillJouken() {
    if (!m_pCase)
        return;
    SetWordField(QStringLiteral("ＷＬ"), WordD(m_pCase->m_dWL, 34));
    SetWordField(QStringLiteral("λ"), WordD(m_pCase->m_dPondLambda, 2));
    SetWordField(QStringLiteral("Ｋｈ"), WordD(m_pCase->m_dKh, 21));
    const QString p = QStringLiteral("ＺＰ＿ＦｉｌｌＪｏｕｋｅｎ＿");
    if (m_pCase->GetQuake() == 0)
        WordBlock(p + QStringLiteral("０"));
    else if (m_nCalcKind == CALC_TSCHEBOTARIOFF || IsTansuiFilldam())
        WordBlock(p + QStringLiteral("２"));
    else
        WordBlock(p + QStringLiteral("１"));
}

void CWordStable::WordSlideSum() {
    if (!m_pCase)
        return;
    // The group list read below belongs to this object, so it has to live until the loop ends.
    auto stable = MakeWordStable(m_job);
    stable->GroupSliceByCFai();
    const int n = stable->GetCFaiSliceCount();
    if (n <= 0)
        return;
    const int q = m_pCase->GetQuake();
    SetSikiFields(q != 0, m_pCase);
    // Only word mode 2 asks the case whether pore pressure applies; other modes keep the U column.
    const bool u = m_nWordMode == 2 ? m_pCase->IsEnableU() != 0 : true;
    // Layout numbers are built additively: 8 drops the U column, 4 marks several groups, and the
    // row block adds 1, or 2 when both states are printed. Three groups without U in mode 1 give
    // head 12 and row 14.
    const int b = (u ? 0 : 8) + (n != 1 ? 4 : 0);
    const QString head = QStringLiteral("ＺＰ＿ＳｌｉｄｅＳｕｍ＿ＨＥＡＤ＿") + Zen(b);
    const QString data = QStringLiteral("ＺＰ＿ＳｌｉｄｅＳｕｍ＿ＤＡＴＡ＿") + Zen(b + (q == 1 ? 2 : 1));
    SetWordField(QStringLiteral("Ｇｅｎｂａ＿２"),
                 q == 1 ? QStringLiteral("※上段：常時、下段：地震時") : QString());
    WordBlock(head);
    // WordBlock gets no line count here, so the head's lines are added by hand, as is one for each
    // row below.
    m_nWordLine += 4;
    const auto& groups = stable->m_aCFaiGroup;
    for (int i = 0; i < n; ++i) {
        const RESULTSLICE& g = groups[static_cast<size_t>(i)];
        SetWordField(QStringLiteral("Ｎｏ"), FormatInt(i + 1, INT_MIN, QString()));
        SetWordField(QStringLiteral("φ"), WordF(CUnitFilter::RoundUnit(g.dPhi, 10), 10));
        SetWordField(QStringLiteral("ｔａｎφ"), FormatTanPhi(g.dPhi, true));
        SetWordField(QStringLiteral("Ｃ"), WordF(CUnitFilter::RoundUnit(g.dC, 3), 3));
        SetWordField(QStringLiteral("Σｌ"), WordD(g.dL, 22));
        SetWordField(QStringLiteral("ΣＮ"), WordD(g.GetN(false), 24));
        SetWordField(QStringLiteral("ΣＵ"), WordD(g.dU, 31));
        SetWordField(QStringLiteral("ΣＳ"), WordD(g.dSN, 28));
        SetWordField(QStringLiteral("ΣＴ"), WordD(g.GetT(false), 29));
        const QString nq = WordD(g.GetNNe(), 24), sq = WordD(g.dSQ, 28), tq = WordD(g.GetTTe(), 29);
        // This must stay after the ordinary sums: in mode 2 the same field names are written
        // again, so the seismic values replace them. In mode 1 both sets stand side by side in
        // separate fields.
        SetWordField(q == 2 ? QStringLiteral("ΣＮ") : QStringLiteral("ΣＮＮｅ"), nq);
        SetWordField(q == 2 ? QStringLiteral("ΣＳ") : QStringLiteral("ΣＳｅ"), sq);
        SetWordField(q == 2 ? QStringLiteral("ΣＴ") : QStringLiteral("ΣＴＴｅ"), tq);
        if (m_nWordLine > 41) {
            WordPageBreak();
            WordBlock(head);
        }
        WordBlock(data);
        m_nWordLine += 1;
    }
    // Leaves the formula that follows a fresh page once the counter has passed 10.
    if (m_nWordLine > 10)
        WordPageBreak();
}

// Prints the formula for one part and, if asked, its legend. Each method family has its own block
// order and page breaks, so the ponding, Tschebotarioff and modified Janbu branches return early
// and the rest share the tail.
void CWordStable::WordFsSiki(int part, int withLegend) {
    if (!m_pCase)
        return;
    const int qm = m_pCase->GetQuake();
    const int method = m_nCalcKind;
    SetSikiFields(qm, m_pCase);
    auto stable = MakeWordStable(m_job);
    const bool loads = stable->HasSurcharge();
    QString main, second;
    // Fills both names: main is the formula block, and second is the legend block that goes with
    // it.
    GetSikiLineParts(main, second, part, m_pCase);
    const QString P = GetSikiBlockName(method, m_nTansuiType, 0, stable->GetStrengthKind());
    WordBlock(P + main);
    if (!withLegend)
        return;
    const bool seismicPart = part == 1;
    if (method == CALC_PONDING || method == CALC_TSCHEBOTARIOFF) {
        if ((method == CALC_PONDING && IsTansuiStandardWater()) ||
            (method == CALC_PONDING && seismicPart && IsTansuiFilldam()) || method == CALC_TSCHEBOTARIOFF)
            WordPageBreak();
        else
            WordLineGap(2);
        WordBlock(P + (method == CALC_PONDING ? QStringLiteral("６") : QStringLiteral("１０")));
        // For the ordinary part of a fill dam the break falls here, after block 6; the seismic
        // part had its break before that block.
        if (method == CALC_PONDING && !seismicPart && IsTansuiFilldam())
            WordPageBreak();
        WordBlock(P + second);
        if (method == CALC_TSCHEBOTARIOFF) {
            if (qm == 0) {
                WordBlock(Load(7));
            } else {
                WordPageBreak();
                WordBlock(Load(8));
            }
        }
        return;
    }
    if (method == CALC_SHIN_JANBU) {
        const int t = m_nShinJanbuType;
        WordLineGap(3);
        if (t == 2) {
            WordBlock(P + QStringLiteral("１２"));
            if (!loads)
                WordBlock(P + QStringLiteral("１４"));
            if (seismicPart)
                WordBlock(P + QStringLiteral("１０"));
            WordBlock(P + QStringLiteral("１５"));
        } else if (t == 0 && !loads) {
            WordBlock(P + QStringLiteral("１３"));
        }
        // Types 0 and 2 get one break per call at most. With surcharge, a seismic part breaks
        // here, ahead of the second block, while an ordinary part breaks later, just before the
        // load legend.
        if (seismicPart && (t == 2 || t == 0))
            WordPageBreak();
        WordBlock(P + second);
        if (loads) {
            if (t == 2 || t == 0) {
                if (!seismicPart)
                    WordPageBreak();
                WordBlock(Load(t == 2 ? 2 : 1));
            } else {
                if (seismicPart)
                    WordPageBreak();
                WordBlock(Load(0));
            }
        }
        return;
    }
    if (qm == 1)
        WordPageBreak();
    else
        WordLineGap(1);
    if (method == CALC_JANBU) {
        // the legend block of the Janbu form, then the line of the water in the crack
        WordBlock(P + (m_nJanbuType == 1 ? QStringLiteral("５") : QStringLiteral("４")));
        WordBlock(P + second);
        WordLineGap(3);
        // The block number is derived from the part: 2 for ordinary, 3 for seismic.
        WordBlock(P + Zen(part + 2));
    } else {
        WordBlock(P + second);
    }
    if (method == CALC_FELLENIUS_RA)
        WordBlock(P + QStringLiteral("６"));
    if (seismicPart) {
        const QString t = QStringLiteral("ＺＰ＿ＳｅｔｕｍｅｉＴ＿");
        if (method == CALC_BISHOP) {
            WordBlock(t + QStringLiteral("６"));
            WordBlock(t + QStringLiteral("７"));
        } else if (method != CALC_FELLENIUS_RA && method != CALC_JANBU && method != CALC_FELLENIUS_LAND) {
            // The remaining methods take legend 9 in a purely seismic mode and 5 when the ordinary
            // state was printed as well.
            WordBlock(t + (qm == 2 ? QStringLiteral("９") : QStringLiteral("５")));
        }
    }
    if (!loads)
        return;
    if (method == CALC_BISHOP) {
        if (qm != 0 && seismicPart)
            WordPageBreak();
        WordBlock(Load(qm == 0 ? 9 : 10));
    } else if (method == CALC_JANBU) {
        WordBlock(Load(0));
    } else {
        // Mode 1 already broke the page before its legend, so only mode 2 needs a break here.
        if (qm == 2)
            WordPageBreak();
        WordBlock(Load(qm == 0 ? 3 : method == CALC_FELLENIUS_LAND ? 6 : 4));
    }
}

// Counterpart of WordFsSiki for the restraint force: the shared rule picks the block numbers, then
// the formula, the legend and any load legend follow.
void CWordStable::WordPrSiki(int part, int withLegend) {
    if (!m_pCase)
        return;
    const int q = m_pCase->GetQuake();
    const int method = m_nCalcKind;
    const int t = m_nShinJanbuType;
    auto stable = MakeWordStable(m_job);
    // The rule fills these numbers; p2 stays negative when there is no middle block. RecalcFsPr
    // runs only for CALC_FELLENIUS_RA, other methods pass 0, and the denominator setting is
    // reduced to 0 or 1.
    int p1 = 0, p2 = -1, p3 = 0;
    CPrnStable::PrSikiBlockRule(method, part, m_nBunbo > 0 ? 1 : 0,
                                method == CALC_FELLENIUS_RA ? stable->RecalcFsPr(m_pCase) : 0, q, t, p1, p2,
                                p3);
    SetSikiFields(q, m_pCase);
    const QString P = GetSikiBlockName(method, m_nTansuiType, 1, stable->GetStrengthKind());
    WordBlock(P + Zen(p1));
    if (!withLegend)
        return;
    if (q != 2 && method == CALC_FELLENIUS_RA && part == 1)
        WordPageBreak();
    if (method == CALC_SHIN_JANBU) {
        if (p2 >= 0)
            WordBlock(P + Zen(p2));
        WordBlock(P + Zen(p3));
    } else {
        WordLineGap(2);
        WordBlock(P + Zen(p3));
    }
    // Without surcharge the legend is complete. Ponding and residential calculations also end
    // without a load legend, as no branch below accepts them.
    if (!stable->HasSurcharge())
        return;
    if (method == CALC_BISHOP) {
        WordBlock(Load(q != 0 ? 10 : 9));
    } else if (method == CALC_SHIN_JANBU && t == 0) {
        WordBlock(Load(1));
    } else if (method == CALC_JANBU || method == CALC_SHIN_JANBU) {
        WordBlock(Load(0));
    } else if (method != CALC_PONDING && method != CALC_RESIDENTIAL) {
        if (q != 0 && q == 1)
            WordPageBreak();
        // The land method differs only in seismic modes: it takes legend 6 there, but shares
        // legend 3 with the others in mode 0.
        if (q != 0)
            WordBlock(Load(method == CALC_FELLENIUS_LAND ? 6 : method == CALC_TSCHEBOTARIOFF ? 8 : 4));
        else
            WordBlock(Load(method == CALC_TSCHEBOTARIOFF ? 7 : 3));
    }
}
