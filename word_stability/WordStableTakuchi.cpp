// The residential-land variants of the stability report's shared sections, written for a case whose
// recorded method is the residential-land one: the summary's main result and its per-section moment
// table, the stability formula of the conditions and the slice table of one section, all about the
// centre of the residential-land data's active result.
#include "WordStable.h"
#include "WordStableCalc.h"

#include "Case.h"
#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "Taisakukou.h"
#include "Takuchi.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"
#include "Site.h"

#include <climits>
#include <functional>

// Prints the figure first and then the totals of one calculation about the active result's centre.
// Without residential-land data or an active result nothing is written, not even the figure.
void CWordStable::WordKaniReportTakuchi() {
    CTakuchiData* data = TakuchiData(m_job);
    if (!data || !data->GetActiveRes(-1))
        return;
    auto stable = MakeWordStable(m_job);
    // calcFs is enough here: the block shows a factor of safety but no required resisting force.
    const auto calc = stable->MakeCalc(nullptr, CPrnStable::calcFs);
    if (!calc)
        return;
    // The list is a reference into calc, so calc has to stay alive until the last total is read.
    const CSliceList& list = calc->m_list;
    WordSummaryPicture(m_job);
    WordLineGap(3);
    SetWordField(QStringLiteral("Ｌ"), WordD(list.GetTotalL(), 22));
    SetWordField(QStringLiteral("Ａ"), WordD(list.GetTotalA(), 1));
    SetWordField(QStringLiteral("Ｕ"), WordD(list.GetTotalU(), 31));
    SetWordField(QStringLiteral("ＮＱ"), WordD(list.GetTotalNNe(), 24));
    SetWordField(QStringLiteral("ＳＱ"), WordD(list.GetTotalSe(), 28));
    SetWordField(QStringLiteral("Ｋｈ"), WordD(m_pCase->m_dKh, 21));
    // H, MR and MD are rounded to nearest by WordF, while the forces and the factor of safety
    // around them are cut toward zero by WordD.
    SetWordField(QStringLiteral("Ｈ"), WordF(list.GetTotalH(), 50));
    SetWordField(QStringLiteral("ＭＲ"), WordF(list.GetTotalMR(), 52));
    SetWordField(QStringLiteral("ＭＤ"), WordF(list.GetTotalMD(), 53));
    SetWordField(QStringLiteral("ＦｓＱ"), WordD(calc->m_dFsQ, 13));
    SetWordField(QStringLiteral("ＳｉｋｉＮａｍｅ"), GetKeisanSikiName());
    WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＴＫ＿３"));
    WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＴＫ＿４"));
}

// Writes one row per section and a closing total row. The forces and moments come from the
// calculator's section results, the widths from the slices of a separate calculation.
void CWordStable::WordKaniReportTakuchiDetail() {
    CTakuchiData* data = TakuchiData(m_job);
    if (!data || !data->GetActiveRes(-1))
        return;
    auto stable = MakeWordStable(m_job);
    // This call has to come before m_aKukanResult is read, since the row count and the row values
    // are taken from it.
    stable->MakeTakuchiKukanResult();
    const std::vector<RESULTSLICE>& results = stable->m_aKukanResult;
    const int n = static_cast<int>(results.size());
    if (n <= 0)
        return;
    const auto calc = stable->MakeCalc(nullptr, CPrnStable::calcFs);
    if (!calc)
        return;
    const CSliceList& list = calc->m_list;
    if (m_nWordLine > 41)
        WordPageBreak();
    else
        WordLineGap(2);
    const QString head = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＴＫ＿１");
    WordBlock(head, 5);
    RESULTSLICE total;
    double totalD = 0.0;
    // The loop runs one step past the last section: at e == n the pointer and the width keep their
    // defaults, the accumulated total and totalD, and the same field code prints the total row.
    for (int e = 0; e <= n; ++e) {
        const RESULTSLICE* r = &total;
        double d = totalD;
        if (e < n) {
            int first = 0, last = 0;
            // A section without a slice range gets no row and adds nothing to the total. Numbers
            // follow the section index, so if the second of three sections is skipped the rows
            // read 1 and 3.
            if (!SectionSlices(list, e, first, last))
                continue;
            d = 0.0;
            for (int j = first; j <= last; ++j)
                d += list.GetSlicePtr(j)->GetWidth();
            r = &results[e];
            SetWordField(QStringLiteral("Ｎｏ"), WordNo(e + 1));
            totalD += d;
            // The total adds the unrounded section values, not the printed ones. At one decimal,
            // two sections of 1.26 print as 1.2 each, while their total 2.52 prints as 2.5.
            for (int selector : {1, 2, 3})
                total.PlusData(*r, selector);
        } else {
            SetWordField(QStringLiteral("Ｎｏ"), QStringLiteral("合計"));
        }
        SetWordField(QStringLiteral("ｄ"), WordD(d, 5));
        SetWordField(QStringLiteral("ｌ"), WordD(r->dL, 22));
        SetWordField(QStringLiteral("Ｗ"), WordD(r->dW, 32));
        SetWordField(QStringLiteral("Ｕ"), WordD(r->dU, 31));
        SetWordField(QStringLiteral("ＮＱ"), WordD(r->GetNNe(), 24));
        SetWordField(QStringLiteral("ＳＱ"), WordD(r->dSQ, 28));
        SetWordField(QStringLiteral("Ｈ"), WordF(r->dH, 50));
        SetWordField(QStringLiteral("ＭＲ"), WordF(r->dMR, 52));
        SetWordField(QStringLiteral("ＭＤ"), WordF(r->dMD, 53));
        if (m_nWordLine + 2 > 41) {
            WordPageBreak();
            WordBlock(head);
            m_nWordLine = 3;
        }
        WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＴＫ＿２"), 1);
    }
}

void CWordStable::WordTakuchiSiki() {
    CTakuchiData* data = TakuchiData(m_job);
    if (!data || !data->GetActiveRes(-1))
        return;
    if (m_nWordLine + 29 > 30)
        WordPageBreak();
    WordHeading(QStringLiteral("安定計算式"), 0, false);
    WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１５"), 2);
    SetSikiFields(2, nullptr);
    WordBlock(QStringLiteral("ＺＰ＿ＢａｓＴａｋｕｃｈｉ＿０"));
    WordPageBreak();
    WordBlock(QStringLiteral("ＺＰ＿ＢａｓＴａｋｕｃｈｉ＿１"), 23);
    // The calculation serves only the load legend below, so if it fails the formula pages are
    // already complete and just the legend is left out.
    auto stable = MakeWordStable(m_job);
    const auto calc = stable->MakeCalc(nullptr, CPrnStable::calcFs);
    if (!calc)
        return;
    // The loads are worked out on the slice list before the list is asked whether it has any of
    // kind 2.
    calc->m_list.CalcKaju(Site().pConditionList, &calc->m_case);
    if (calc->m_list.IsKajuExist(2)) {
        WordLineGap(1);
        WordBlock(QStringLiteral("ＺＰ＿ＬｅｇｅｎｄＯｖｅｒＬｏａｄ＿１１"));
    }
}

// Writes the slices of one section, counted from 0, with a subtotal. A nonzero seismic selects the
// seismic normal and shear forces for the same two columns; given replaces the slices of the
// call's own calculation.
void CWordStable::WordSliceInfoTakuchi(int section, int seismic, CSliceList* given) {
    CTakuchiData* data = TakuchiData(m_job);
    if (!data || !data->GetActiveRes(-1))
        return;
    auto stable = MakeWordStable(m_job);
    // the slices of the call's own, or the given list, computed about the result's centre
    const auto calc = stable->MakeCalc(nullptr, given ? CPrnStable::calcSlicesOnly : CPrnStable::calcFs);
    if (!calc)
        return;
    CSliceList& list = given ? *given : calc->m_list;
    int first = 0, last = 0;
    if (!SectionSlices(list, section, first, last))
        return;
    // A given list is calculated here with the driver of calc, in the order create, set data,
    // compute. This must precede the row loop, which reads each slice's result from that list.
    if (given) {
        calc->m_drv.CreateCalc(&calc->m_case);
        calc->m_drv.SetDataPtr(&calc->m_case, Site().pConditionList);
        calc->m_drv.KeisanFs(nullptr, nullptr, given);
    }
    const QString family = QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏＴａｋｕｃｈｉ＿");
    const QString head = family + QStringLiteral("ＨＥＡＤ＿１");
    const QString row = family + QStringLiteral("ＤＡＴＡ＿１");
    WordBlock(head, 3);
    RESULTSLICE sum;
    double sumD = 0.0;
    const auto field = [this](const char16_t* name, const QString& text) {
        SetWordField(QString::fromUtf16(name), text);
    };
    for (int i = first; i <= last; ++i) {
        const CSlice& s = *list.GetSlicePtr(i);
        const RESULTSLICE& r = s.GetResult();
        // Slice numbers run through the whole list and do not restart per section: a section whose
        // first slice has index 5 begins with number 6.
        field(u"Ｎｏ", WordNo(i + 1));
        field(u"ｈＬ", WordD(s.GetDepthLeft(), 19));
        field(u"ｈＲ", WordD(s.GetDepthRight(), 20));
        field(u"ｄ", WordF(s.GetWidth(), 5));
        field(u"α", WordF(Degrees(s.GetAlpha()), 2));
        const double hw = s.GetShowHwater(m_pCase);
        // Exactly -1.0 is the marker for no water height to show and prints a dash; a height of 0
        // is still printed as a number.
        field(u"ｈｗ", hw == -1.0 ? QStringLiteral("-") : WordF(hw, 18));
        field(u"ｌ", WordD(r.dL, 22));
        field(u"Ｗ", WordD(r.dW, 32));
        field(u"ＮＮ", WordD(seismic ? r.GetNNe() : r.GetN(false), 24));
        field(u"Ｕ", WordD(r.dU, 31));
        field(u"ＳＮ", WordD(seismic ? r.dSQ : r.dSN, 28));
        field(u"Ｈ", WordD(r.dH, 50));
        sumD += s.GetWidth();
        sum.dL += r.dL;
        sum.dW += r.dW;
        // dNN and dSN of the sum collect whichever variant the rows show, seismic or not. The
        // subtotal therefore reads these two members directly instead of choosing between the
        // getters again.
        sum.dNN += seismic ? r.GetNNe() : r.GetN(false);
        sum.dU += r.dU;
        sum.dSN += seismic ? r.dSQ : r.dSN;
        sum.dH += r.dH;
        if (m_nWordLine + 1 >= 28) {
            WordBlock(family + QStringLiteral("ＦＯＯＴ＿１"));
            WordPageBreak();
            WordBlock(head);
            m_nWordLine = 3;
        }
        WordBlock(row, 1);
    }
    // Only width, length and forces are summed; depths, angle and water height have no meaningful
    // sum and get a dash.
    field(u"Ｎｏ", QStringLiteral("小計"));
    for (const char16_t* f : {u"ｈＬ", u"ｈＲ", u"α", u"ｈｗ"})
        field(f, QStringLiteral("-"));
    field(u"ｄ", WordD(sumD, 5));
    field(u"ｌ", WordD(sum.dL, 22));
    field(u"Ｗ", WordD(sum.dW, 32));
    field(u"ＮＮ", WordD(sum.dNN, 24));
    field(u"Ｕ", WordD(sum.dU, 31));
    field(u"ＳＮ", WordD(sum.dSN, 28));
    field(u"Ｈ", WordD(sum.dH, 50));
    WordBlock(row + QStringLiteral("＿ＳＵＭ"));
}
