// Print item 2 of the Word stability report: the C–φ back-calculation chapter. With several
// back-calculation cases the table of the cases, the C–tanφ chart, the decided values and the check of
// every case; with one case the worked back-calculation and its decided values instead.
//
// Every writer reads a copy of the case's record (the chart's own, shared with the printed chapter):
// the chart refreshes the members' intercepts, the derivation computes the record's C and the check
// recomputes the members, and none of that may reach the site.
#include "WordStable.h"
#include "WordStableCalc.h"

#include "PrnCFaiRecord.h"
#include "PrnStableSlice.h"

#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "UnitFilter.h"
#include "Site.h"

namespace {

QString Zen(int n) {
    return CWordReportBase::ToZenkakuNo(n);
}
QString Load(int n) {
    return QStringLiteral("ＺＰ＿ＬｅｇｅｎｄＯｖｅｒＬｏａｄ＿") + Zen(n);
}
QString CFaiCase(const QString& part) {
    return QStringLiteral("ＺＰ＿ＣＦａｉＣａｓｅ＿") + part;
}
QString CFaiDec(int n) {
    return QStringLiteral("ＺＰ＿ＣＦａｉＤｅｃ＿") + Zen(n);
}

// The case must not be null. The name is returned unescaped, so the caller escapes it when setting
// the field.
QString ActiveName(const CCase* c, int kind) {
    const CShape* s = c->GetActiveShape(kind);
    return s ? s->GetName() : QString();
}

} // namespace

void CWordStable::WordCFaiGyaku() {
    // The chapter needs a slip surface with points and a case that is bound to a back-calculation
    // record; -1 stands for no record. Nothing is written otherwise, not even the title.
    if (!m_pCase || !HasSlipPoints(m_pCase) || m_pCase->GetCFID(Site().pConditionList) == -1)
        return;
    WordCaseTitle(QStringLiteral("C、φ逆計算"), false);
    WordCFaiGyakuCases();
}

void CWordStable::WordCFaiGyakuCases() {
    // Read here only for the number of cases. The writers build their own record, so what one of
    // them changes in its copies does not reach the next. A record without cases writes nothing.
    const CPrnCFaiRecord r(m_pCase, Site().pConditionList);
    const int n = r.Count();
    if (n > 1)
        WordCFaiGyakuMulti();
    else if (n == 1)
        WordCFaiGyakuSingle();
}

void CWordStable::WordCFaiGyakuMulti() {
    WordCFaiCaseTable();
    WordCFaiPicture();
    WordLineGap(1);
    WordCFaiDec(false);
    // The check of the cases starts on a new page; in the single-case form it follows the decided
    // values after a gap.
    WordPageBreak();
    WordCFaiCheck();
}

void CWordStable::WordCFaiGyakuSingle() {
    WordLineGap(2);
    WordCFaiDec2();
    WordLineGap(2);
    WordCFaiDec(true);
    WordLineGap(1);
    WordCFaiCheck();
}

void CWordStable::WordCFaiCaseTable() {
    const CPrnCFaiRecord r(m_pCase, Site().pConditionList);
    if (!r.rec)
        return;
    WordBlock(CFaiCase(QStringLiteral("５")));
    WordLineGap(2);
    WordBlock(CFaiCase(QStringLiteral("ＨＥＡＤ")));
    // The row draws on two sources: the shape names come from the live case, looked up among the
    // open ones, and the figures from the record's copy of the case.
    const std::vector<CCase*> open = OpenCases(m_job);
    const int n = r.Count();
    for (int i = 0; i < n; ++i) {
        SetWordField(QStringLiteral("Ｎｏ"), FormatInt(i + 1, INT_MIN, QString()));
        SetWordField(QStringLiteral("ＣａｓｅＮａｍｅ"), EscapeXml(r.list->GetRevCaseName(r.id, i)));
        QString names[3];
        if (const CCase* live = r.list->GetRevCasePtr(r.id, i, open)) {
            names[0] = ActiveName(live, SHAPE_TOPOGRAPH);
            names[1] = ActiveName(live, SHAPE_WATERLEVEL);
            // Only the water level may be absent in a normal case, so it alone gets a "-". If the
            // live case is not found, all three names read "情報なし".
            if (names[1].isEmpty())
                names[1] = QStringLiteral("-");
            names[2] = ActiveName(live, SHAPE_SLIDEFACE);
        } else {
            names[0] = names[1] = names[2] = QStringLiteral("情報なし");
        }
        SetWordField(QStringLiteral("ＴｉｋｅｉＮａｍｅ"), EscapeXml(names[0]));
        SetWordField(QStringLiteral("ＳｕｉｉＮａｍｅ"), EscapeXml(names[1]));
        SetWordField(QStringLiteral("ＳｕｂｅｒｉＮａｍｅ"), EscapeXml(names[2]));
        if (const CCase* c = r.Member(i)) {
            SetWordField(QStringLiteral("ｖＦｓ"), WordD(c->m_dAssumeFs, 38));
            SetWordField(QStringLiteral("ｓｔｒｖＦｓ"),
                         CPrnStable::FsRelationText(r.rec->m_nEqualFs, c->m_nStableSide));
            SetWordField(QStringLiteral("ｐＦｓＮ"), WordD(c->m_dPlanFs, 14));
            SetWordField(QStringLiteral("ＦｓＮ"), WordD(c->m_dFs, 13));
            SetWordField(QStringLiteral("ＰｒＮ"), WordD(c->m_dPr, 25));
            SetWordField(QStringLiteral("ｐＦｓＱ"), WordD(c->m_dPlanFsQuake, 14));
            SetWordField(QStringLiteral("ＦｓＱ"), WordD(c->m_dFsQuake, 13));
            SetWordField(QStringLiteral("ＰｒＱ"), WordD(c->m_dPrQuake, 25));
        }
        WordBlock(CFaiCase(QStringLiteral("ＤＡＴＡ")));
    }
    WordBlock(CFaiCase(QStringLiteral("ＦＯＯＴ")));
    WordLineGap(2);
    WordBlock(CFaiCase(QStringLiteral("６")));
    // The chart comes next and takes 17 lines. Up to 14 cases it stays on the table's page after a
    // gap; from 15 on it moves to a new one.
    if (n < 15)
        WordLineGap(2);
    else
        WordPageBreak();
}

void CWordStable::WordCFaiPicture() {
    WordPicture(QStringLiteral("C_FAI_PIC"), QSize(530, 480));
    WordBlock(QStringLiteral("ＺＰ＿Ｐｉｃｔｕｒｅ＿１"));
    // The picture block is written without a line count, so its height is added to the counter by
    // hand.
    m_nWordLine += 17;
}

void CWordStable::WordCFaiDec(bool single) {
    const CPrnCFaiRecord r(m_pCase, Site().pConditionList);
    if (!r.rec)
        return;
    SetWordField(QStringLiteral("Ｃ"), WordD(CUnitFilter::RoundUnit(r.rec->m_dC, 3), 3));
    SetWordField(QStringLiteral("φ"), WordF(CUnitFilter::RoundUnit(r.rec->m_dFai, 10), 10));
    // Takes the φ rounded as on the line above, so the tanφ printed agrees with the φ printed
    // beside it.
    SetWordField(QStringLiteral("ｔａｎφ"), FormatTanPhi(CUnitFilter::RoundUnit(r.rec->m_dFai, 10), false));
    WordBlock(CFaiDec(single ? 11 : 10));
    WordBlock(CFaiDec(m_nCalcKind == CALC_PONDING ? 8 : 0));
}

void CWordStable::WordCFaiCheck() {
    // Not const, because the members are changed below: their quake state and their record number.
    // They are copies that go with this record.
    CPrnCFaiRecord r(m_pCase, Site().pConditionList);
    if (r.id == -1 || !r.rec)
        return;
    const int n = r.Count();
    const bool seismic = IsPureSeismicCase(m_pCase);
    const int strength = MakeWordStable(m_job)->GetStrengthKind();
    const bool reportQuake = m_pCase->GetQuake() != 0;
    bool allOk = true;
    for (int i = 0; i < n; ++i) {
        CCase* p = r.Member(i);
        if (!p)
            continue;
        const int savedQuake = p->GetQuake();
        // All members are checked in the state the report's case calls for, 2 for a purely seismic
        // case and 0 otherwise, whatever state they hold. The saved state is put back at the end
        // of the pass.
        p->SetQuake(seismic ? 2 : 0);
        if (n > 1) {
            SetWordField(QStringLiteral("Ｔｉｔｌｅ"),
                         EscapeXml(QStringLiteral("(%1) %2").arg(i + 1).arg(p->GetCaseName())));
            WordBlock(CFaiDec(2));
        }
        // the copies were taken before their cases were bound to the record: the check computes them
        // with the decided strength of the record
        p->SetCFID(r.id);
        const bool failed = SetSikiFields(reportQuake, p);
        // With one case, or with m_nEqualFs at 1, there is no inequality to judge: the three
        // fields are blanked and a failure is not counted. The blanks are set after SetSikiFields
        // so that they are what the block receives.
        if (n == 1 || r.rec->m_nEqualFs == 1) {
            SetWordField(QStringLiteral("≦"), QString());
            SetWordField(QStringLiteral("ｖＦｓ"), QString());
            SetWordField(QStringLiteral("判定"), QString());
        } else if (failed) {
            allOk = false;
        }
        const QString prefix = GetSikiBlockName(r.rec->m_nCalcKind, r.rec->m_nPonding, 3, strength);
        QString main, second;
        GetSikiLineParts(main, second, p->GetQuake() == 2 ? 1 : 0, p);
        WordBlock(prefix + main);
        WordLineGap(2);
        p->SetQuake(savedQuake);
    }
    // The closing sentence appears only for several cases judged by inequality. If the second of
    // three fails, allOk is false and block 12 is written in place of 11.
    if (n > 1 && r.rec->m_nEqualFs == 0)
        WordBlock(QStringLiteral("ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿") + Zen(allOk ? 11 : 12));
}

void CWordStable::WordCFaiDec2() {
    const CPrnCFaiRecord r(m_pCase, Site().pConditionList);
    if (!r.rec)
        return;
    auto stable = MakeWordStable(m_job);
    const int strength = stable->GetStrengthKind();
    const bool uniform = strength == 1;
    const int t = r.rec->m_nShinJanbuType;
    const int x = r.rec->m_nCEntered == 1 ? 1 : 0;
    int line = 0, a = 0, after = 0, c = 0, d = 0;
    // Fills the five block numbers from the calculation method, the way C is given, the strength
    // kind and the Janbu type. They are written in the order d, line, a, after, c, with a and c,
    // like d, taken from the method's own block family.
    CPrnStable::CFaiDecBlockRule(r.rec->m_nCalcKind, x, uniform ? 1 : 0, t, line, a, after, c, d);
    // Only sets fields and writes no block, so it has to run before the first block of the
    // derivation.
    WordCFaiGyakuCalc();
    const QString prefix = GetSikiBlockName(r.rec->m_nCalcKind, r.rec->m_nPonding, 4, strength);
    const QString dec =
        uniform ? QStringLiteral("ＺＰ＿ＣＦａｉＤｅｃ２＿") : QStringLiteral("ＺＰ＿ＣＦａｉＤｅｃ＿");
    WordBlock(dec + Zen(1));
    WordBlock(prefix + Zen(d));
    WordLineGap(2);
    WordBlock(dec + Zen(line));
    WordLineGap(2);
    WordBlock(prefix + Zen(a));
    WordBlock(dec + Zen(after));
    WordLineGap(2);
    // Sets the fields of the check formula from the report's case; the block after it shows them.
    SetSikiFields(m_pCase->GetQuake() != 0, m_pCase);
    WordBlock(prefix + Zen(c));
    if (m_nCalcKind == CALC_SHIN_JANBU) {
        if (t == 2)
            WordBlock(prefix + Zen(10));
        else if (t == 0)
            WordBlock(prefix + Zen(11));
    }

    // the load legend of the first case, in the report case's quake state
    if (CCase* m0 = r.Member(0)) {
        // Worked on as a further copy, so the quake state set here does not alter the record's
        // member. The legend is written only if the load calculation finds a load in that state.
        CCase work(*m0);
        work.SetQuake(m_pCase->GetQuake());
        auto calc = stable->MakeCalc(&work, CPrnStable::calcFs);
        const int q = m_pCase->GetQuake();
        if (calc) {
            calc->m_list.CalcKaju(Site().pConditionList, m_pCase);
            if (calc->m_list.IsKajuExist(q)) {
                const int kind = r.rec->m_nCalcKind;
                if (kind == CALC_BISHOP) {
                    WordBlock(Load(9));
                } else if (kind == CALC_SHIN_JANBU && t == 0) {
                    WordPageBreak();
                    WordBlock(Load(1));
                } else if (kind == CALC_JANBU || kind == CALC_SHIN_JANBU) {
                    // With strength kind 1 the legend stays on the current page; the other kinds
                    // begin a new one.
                    if (!uniform)
                        WordPageBreak();
                    WordBlock(Load(0));
                } else if (kind == CALC_FELLENIUS || kind == CALC_MOD_FELLENIUS ||
                           kind == CALC_FELLENIUS_RA || kind == CALC_MOD_FELLENIUS_ROAD) {
                    if (q == 0) {
                        WordBlock(Load(3));
                    } else {
                        WordPageBreak();
                        WordBlock(Load(4));
                    }
                } else if (m_nCalcKind == CALC_FELLENIUS_LAND) {
                    if (m0->GetQuake() == 0) {
                        WordBlock(Load(3));
                    } else {
                        if (!uniform)
                            WordPageBreak();
                        WordBlock(Load(6));
                    }
                }
            }
        }
    }
    WordPageBreak();
    WordCFaiPicture();
}

void CWordStable::WordCFaiGyakuCalc() {
    CPrnCFaiRecord r(m_pCase, Site().pConditionList);
    if (!r.rec)
        return;
    // The calculation works on the record itself and computes its C, so the record is not const
    // and m_dC is read only afterwards. If it fails, no field is set.
    const CPrnCFaiGyakuNumbers g = MakeWordStable(m_job)->CFaiGyakuCalc(r, true);
    if (!g.ok)
        return;
    const CCase* m0 = r.Member(0);
    // The force unit is set before the fields so that the values below are given in it.
    SetWordForceUnit();
    SetWordField(QStringLiteral("Ｃ"), WordD(CUnitFilter::RoundUnit(r.rec->m_dC, 3), 3));
    // An invalid tanφ leaves the field empty. This is the value straight from the
    // back-calculation; the field ｔａｎφ two statements on is formed from the record's φ.
    SetWordField(QStringLiteral("ｔａｎφＧｙａｋｕ"),
                 isvalids(g.tanPhi) ? WordD(CUnitFilter::RoundUnit(g.tanPhi, 11), 11) : QString());
    SetWordField(QStringLiteral("ｔａｎφ"), FormatTanPhi(r.rec->m_dFai, false));
    SetWordField(QStringLiteral("ｔａｎφ０"), WordD(m0->m_dTanFai0, 12));
    SetWordField(QStringLiteral("Ｃ０"), WordD(m0->m_dC0, 4));
    SetWordField(QStringLiteral("ｖＦｓ"), WordF(m0->m_dAssumeFs, 13));
    SetWordField(QStringLiteral("ΣＴ"), WordD(g.totalT, 29));
    SetWordField(QStringLiteral("ΣＳ"), WordD(g.totalS, 28));
    SetWordField(QStringLiteral("ΣＳＣ０"), WordD(g.sumSC0, 28));
    SetWordField(QStringLiteral("ΣＳＦ０"), WordD(g.sumSF0, 22));
    // The C that was given, as opposed to the computed one in the field Ｃ above.
    SetWordField(QStringLiteral("ｃＧｙａｋｕ"), WordD(r.rec->m_dGivenC, 3));
    SetWordField(QStringLiteral("Ｆ０"), WordD(g.f0, 9));
}
