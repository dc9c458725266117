// The last sections of the calculation conditions: the stability formula of the method with its
// legend, and the safety-factor policy (assumed Fs of a back-calculation, planned Fs).
#include "WordStable.h"
#include "WordStableCalc.h"

#include "ArcCase.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "SelectBunkenDlg.h"
#include "Site.h"

namespace {

QString Zen(int n) {
    return CWordReportBase::ToZenkakuNo(n);
}

// The block of reference standard n of the assumed (A) or planned (B) safety factor, with its title
// and the summary of what it says.
QString BunkenBlock(CPrnReport& job, bool planned, int n) {
    job.SetWordField(QStringLiteral("Ｂｕｎｋｅｎ"), CSelectBunkenDlg::Title(n));
    // Drops what stands before the first blank line and keeps all the rest, including later blank
    // lines. A text without a blank line gives an empty field.
    job.SetWordField(QStringLiteral("ＢｕｎｋｅｎＮａｉｙｏｕ"),
                     CSelectBunkenDlg::Explanation(n, planned).section(QStringLiteral("\n\n"), 1));
    // The callers pass this result straight to WordBlock, so both fields are filled before the
    // block that shows them is written.
    return QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ２＿") +
           (planned ? QStringLiteral("Ｂ＿") : QStringLiteral("Ａ＿")) + Zen(n);
}

} // namespace

// Writes the formulas, then their legend, then the legend of the surcharges. Block names are the
// prefix P plus a suffix: a for the ordinary formula, b for the seismic one, c for the legend.
// Heights are estimates in lines, used to choose the page breaks.
void CWordStable::WordAnteiSiki(bool quake) {
    if (!m_pCase)
        return;
    const int method = m_nCalcKind;
    const bool s = IsPureSeismicCase(m_pCase);
    const int F = method == CALC_SHIN_JANBU ? 4 : 3;
    const bool fill = m_nTansuiType == 1 || m_nTansuiType == 3 || m_nTansuiType == 5;
    int L = 10; // legend height, ordinary / with seismic state
    switch (method) {
    case 0:
    case 2:
    case 8:
    case 9:
        L = quake ? 13 : 10;
        break;
    case 1:
        L = fill ? (quake ? 42 : 33) : (quake ? 33 : 27);
        break;
    case 3:
        L = quake ? 20 : 16;
        break;
    case 4:
        L = quake ? 15 : 12;
        break;
    case 5:
    case 7:
        L = quake ? 16 : 15;
        break;
    case 6:
        L = quake ? 14 : 11;
        break;
    default:
        L = quake ? 13 : 10;
        break;
    }
    // Each formula counts F lines plus one for its title. Method 0 without a quake needs 10 + 4 +
    // 2 = 16 lines, so it starts a new page once more than 14 are used; with a quake it needs 13 +
    // 8 + 2 = 23 and the limit drops to 7.
    if (m_nWordLine + L + (F + 1) * (quake ? 2 : 1) + 2 > 30)
        WordPageBreak();
    WordHeading(QStringLiteral("安定計算式"), 0, false);
    WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１５"), 2);

    auto stable = MakeWordStable(m_job);
    const int k = stable->GetStrengthKind();
    const QString P = GetSikiBlockName(method, m_nTansuiType, 5, k);
    if (P.isEmpty())
        return;
    // IsEnableU is asked in word mode 2 alone; the other modes take the first pair of formulas, 0
    // and 1, instead of 2 and 3.
    const bool u = m_nWordMode == 2 ? m_pCase->IsEnableU() != 0 : true;
    QString a, b, c;
    if (method == CALC_SHIN_JANBU) {
        // Each type has its own pair of formulas: type 1 takes 2 for the ordinary state and 3 for
        // the seismic one. The legend is 8, or 9 with a quake, whatever the type.
        const int t = m_nShinJanbuType;
        a = Zen(2 * t), b = Zen(2 * t + 1), c = Zen(8 + (quake ? 1 : 0));
    } else {
        a = u ? QStringLiteral("０") : QStringLiteral("２");
        b = u ? QStringLiteral("１") : QStringLiteral("３");
        c = Zen(4 + (quake ? 1 : 0));
        if (method == CALC_FELLENIUS_RA && m_pCase->GetQuake() == 2)
            c = QStringLiteral("１４");
    }
    const QString dec = QStringLiteral("ＺＰ＿ＣＦａｉＤｅｃ＿２");
    // A purely seismic case gets the seismic formula alone and untitled. Otherwise the ordinary
    // formula comes first, and the state titles appear only when the seismic one follows it.
    if (s) {
        WordBlock(P + b, F);
    } else {
        if (quake) {
            SetWordField(QStringLiteral("Ｔｉｔｌｅ"), QStringLiteral("＜常時＞"));
            WordBlock(dec, 1);
        }
        WordBlock(P + a, F);
        if (quake) {
            SetWordField(QStringLiteral("Ｔｉｔｌｅ"), QStringLiteral("＜地震時＞"));
            WordBlock(dec, 1);
            WordBlock(P + b, F);
        }
    }
    // Ponding with a quake skips the page test here, as its legend is split by a page break of its
    // own further down.
    if (method == CALC_PONDING && quake)
        WordLineGap(2);
    else if (m_nWordLine + L <= 41)
        WordLineGap(2);
    else
        WordPageBreak();
    if (method == CALC_SHIN_JANBU)
        WordBlock(P + QStringLiteral("１１"));
    WordBlock(P + c);
    if (quake && (method == 0 || method == 2 || method == 4 || method == 8)) {
        const QString n = method == CALC_BISHOP
                              ? QStringLiteral("６")
                              : (m_pCase->GetQuake() == 2 ? QStringLiteral("９") : QStringLiteral("５"));
        WordBlock(QStringLiteral("ＺＰ＿ＳｅｔｕｍｅｉＴ＿") + n);
    }
    if (method == CALC_PONDING && quake) {
        WordPageBreak();
        WordBlock(P + QStringLiteral("７"));
    }
    // The legend blocks above are written without a line count, so their estimated height is added
    // here in one step. Later page tests depend on it.
    m_nWordLine += L;
    if (method == CALC_SHIN_JANBU && m_nShinJanbuType == 0)
        WordBlock(P + QStringLiteral("１３"), 4);

    // the legend of the surcharges, when the case carries loads in a state it computes
    if (method == CALC_PONDING || method == CALC_RESIDENTIAL)
        return;
    auto calc = stable->MakeCalc(nullptr, CPrnStable::calcFs);
    if (!calc)
        return;
    // The loads are worked out on this calculation's own list before that list is asked whether
    // the state has any.
    calc->m_list.CalcKaju(Site().pConditionList, &calc->m_case);
    if (!calc->m_list.IsKajuExist(quake ? 1 : 0))
        return;
    QString n;
    bool breakFirst = false;
    switch (method) {
    case 4:
        n = quake ? QStringLiteral("１０") : QStringLiteral("９");
        break;
    case 6:
        if (m_nShinJanbuType == 0) {
            n = QStringLiteral("１");
            breakFirst = quake;
        } else {
            n = QStringLiteral("０");
        }
        break;
    case 5:
        n = QStringLiteral("０");
        break;
    case 9:
        n = quake ? QStringLiteral("６") : QStringLiteral("３");
        break;
    case 7:
        n = quake ? QStringLiteral("８") : QStringLiteral("７");
        break;
    default: // 0, 2, 3, 8
        n = quake ? QStringLiteral("４") : QStringLiteral("３");
        // A purely seismic case has printed one formula instead of two and stays on the page.
        breakFirst = quake && !s;
        break;
    }
    if (breakFirst)
        WordPageBreak();
    WordBlock(QStringLiteral("ＺＰ＿ＬｅｇｅｎｄＯｖｅｒＬｏａｄ＿") + n);
}

// Takes one of three routes. A back-calculation prints the assumed safety factor and ends;
// strength kind 0 prints just the planned factor; other kinds print the factor of the
// back-calculated cases first and the planned one after it. Fields are set before the blocks that
// show them.
void CWordStable::WordAnzenritu() {
    if (!m_pCase)
        return;
    const QString r2 = QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ２＿");
    CArcCase* arc = m_pView ? m_pView->GetArcCase() : nullptr;
    if (arc && arc->m_nBackCalc) {
        SetWordField(QStringLiteral("Ｆｓ"), WordF(arc->m_dRegFsRef, 13));
        WordPageBreak();
        WordHeading(QStringLiteral("仮定安全率"), 0, false);
        // Zero means that no reference standard is chosen, and one block without a citation
        // replaces the group of three.
        const int n = CCase::GetBunkenFs();
        if (n != 0) {
            WordBlock(r2 + QStringLiteral("１４"), 1);
            WordBlock(BunkenBlock(m_job, false, n), 3);
            WordBlock(r2 + QStringLiteral("２"));
        } else {
            WordBlock(r2 + QStringLiteral("１５"));
        }
        m_nWordLine += 1;
        return;
    }
    const bool okN = isvalids(m_pCase->m_dPlanFs), okQ = isvalids(m_pCase->m_dPlanFsQuake);
    // t tells which planned factors can be shown: 0 none, 1 the ordinary one of a case without a
    // quake, 2 the ordinary one alone in a case with both states, 3 the seismic one, 4 both. A
    // case with both states and just a valid seismic factor gives 3.
    int t = 0;
    switch (m_pCase->GetQuake()) {
    case 0:
        t = okN ? 1 : 0;
        break;
    case 2:
        t = okQ ? 3 : 0;
        break;
    default:
        t = okN && okQ ? 4 : okQ ? 3 : okN ? 2 : 0;
        break;
    }
    SetWordField(QStringLiteral("ｐＦｓＮ"), WordD(m_pCase->m_dPlanFs, 14));
    SetWordField(QStringLiteral("ｐＦｓＱ"), WordD(m_pCase->m_dPlanFsQuake, 14));
    // Picks the closing block from t, with one set of blocks for text that follows a cited
    // standard and another for text without one. Values 1 and 2 share a block.
    const auto planned = [&](bool withStandard) {
        if (withStandard) {
            const QString part = t == 1 || t == 2 ? QStringLiteral("８")
                                 : t == 3         ? QStringLiteral("９")
                                 : t == 4         ? QStringLiteral("１０")
                                                  : QString();
            if (!part.isEmpty())
                WordBlock(r2 + part);
        } else {
            const QString part = t == 1 || t == 2 ? QStringLiteral("１１")
                                 : t == 3         ? QStringLiteral("１２")
                                 : t == 4         ? QStringLiteral("１３")
                                                  : QString();
            if (!part.isEmpty())
                WordBlock(r2 + part);
        }
        m_nWordLine += 1;
    };
    const int nP = CCase::GetBunkenPFs();
    auto stable = MakeWordStable(m_job);
    const int k = stable->GetStrengthKind();
    if (k == 0) {
        // Leaves before the page break, so that no page with a bare heading is produced.
        if (t == 0)
            return;
        WordPageBreak();
        WordHeading(QStringLiteral("計画安全率"), 0, false);
        if (nP != 0) {
            WordBlock(r2 + QStringLiteral("７"), 1);
            WordBlock(BunkenBlock(m_job, true, nP), 6);
        }
        planned(nP != 0);
        return;
    }
    WordPageBreak();
    WordHeading(QStringLiteral("安全率の考え方"), 0, false);
    const std::vector<CCase*> open = OpenCases(m_job);
    const int id = m_pCase->GetCFID(Site().pConditionList);
    if (id == -1 || !Site().pConditionList || !Site().pConditionList->GetCF(id))
        return;
    const int r = Site().pConditionList->GetRevCaseCount(id);
    const int nF = CCase::GetBunkenFs();
    // A single back-calculated case is described in a sentence block, two or more go into the
    // table of WordCFaiCaseFs, and with none neither is written.
    if (r == 1) {
        const CCase* back = Site().pConditionList->GetRevCasePtr(id, 0, open);
        const SCF* rec = Site().pConditionList->GetCF(id);
        const CCase* member = rec->GetCases().GetCase(0);
        // When GetRevCasePtr finds no case, the first case stored in the record supplies the
        // factor, and without that one it is kNoData.
        const double fs = back ? back->m_dFs : (member ? member->m_dFs : CPrnDVK::kNoData);
        SetWordField(QStringLiteral("Ｆｓ"),
                     WordD(back && back->GetQuake() == 2 ? back->m_dFsQuake : fs, 13));
        if (nF != 0) {
            WordBlock(r2 + QStringLiteral("１"), 1);
            WordBlock(BunkenBlock(m_job, false, nF), 3);
            WordBlock(r2 + QStringLiteral("２"), 2);
        } else {
            WordBlock(r2 + QStringLiteral("３"), 2);
        }
    } else if (r >= 2) {
        WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ３＿０"), 2);
        WordCFaiCaseFs(true);
    }
    WordLineGap(1);
    if (nP != 0) {
        WordBlock(r2 + QStringLiteral("５"), 1);
        WordBlock(r2 + QStringLiteral("７"), 1);
        WordBlock(BunkenBlock(m_job, true, nP), 6);
        planned(true);
    } else {
        if (t != 0)
            WordBlock(r2 + QStringLiteral("５"), 1);
        planned(false);
    }
}

// Writes the back-calculated cases as a table of head, one row per case, and foot. The two layouts
// use consecutive block numbers: 0, 1, 2 for the first and 3, 4, 5 for the second.
void CWordStable::WordCFaiCaseFs(bool second) {
    if (!m_pCase || !Site().pConditionList)
        return;
    const int id = m_pCase->GetCFID(Site().pConditionList);
    const SCF* rec = id != -1 ? Site().pConditionList->GetCF(id) : nullptr;
    if (!rec)
        return;
    const int base = second ? 3 : 0;
    const QString head = QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔＣａｓｅ＿ＨＥＡＤ＿") + Zen(base);
    const QString data = QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔＣａｓｅ＿ＤＡＴＡ＿") + Zen(base + 1);
    const QString foot = QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔＣａｓｅ＿ＦＯＯＴ＿") + Zen(base + 2);
    const int n = Site().pConditionList->GetRevCaseCount(id);
    if (m_nWordLine > 0 && m_nWordLine + n + 2 > 41)
        WordPageBreak();
    WordBlock(head, 1);
    for (int i = 0; i < n; ++i) {
        const CCase* member = rec->GetCases().GetCase(i);
        SetWordField(QStringLiteral("ＣａｓｅＮａｍｅ"),
                     EscapeXml(Site().pConditionList->GetRevCaseName(id, i)));
        const double fs =
            member ? (member->GetQuake() == 2 ? member->m_dFsQuake : member->m_dFs) : CPrnDVK::kNoData;
        SetWordField(QStringLiteral("ｖＦｓ"), WordD(fs, 38));
        QString rel;
        // An equal-Fs record overrides the stable side of its cases. The field is set for each row
        // even when empty, otherwise the sign of the previous row could remain.
        if (rec->m_nEqualFs == 1)
            rel = QStringLiteral(" Fs＝");
        else if (member && member->m_nStableSide == 0)
            rel = QStringLiteral(" Fs≦");
        else if (member && member->m_nStableSide == 1)
            rel = QStringLiteral(" Fs＞");
        SetWordField(QStringLiteral("ｓｔｒｖＦｓ"), rel);
        // A table longer than a page is closed with its foot and reopened with its head, so each
        // page holds a complete table.
        if (m_nWordLine + 2 > 41) {
            WordBlock(foot);
            WordPageBreak();
            WordBlock(head, 1);
        }
        WordBlock(data, 1);
    }
    WordBlock(foot);
}
