// The Word report of the residential-land method (print kind 19): the chosen items of the
// residential-land data, its own chapters being the calculation about the active result's centre
// (moment arms, resisting and sliding moments, safety factor) and the list of every result.
#include "WordTakuchi.h"

#include "DvkInputTypes.h"
#include "ReportCatalogue.h"
#include "WordStableCalc.h"

#include "Case.h"
#include "ConditionList.h"
#include "Taisakukou.h"
#include "Takuchi.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"
#include "Site.h"

#include <climits>
#include <functional>

namespace {

// The chapter of each print item 1-9.
using ItemWriter = void (*)(CWordTakuchi&);
// The index is the print item number, so the order of the entries is fixed. Slot 0 holds no
// function and must never be called, which is why the loop in WordTakuchi starts at 1. A new item
// needs both an entry here and a higher loop bound there.
const ItemWriter kItems[] = {
    nullptr,                                        // 0 (not written; its choice still counts)
    [](CWordTakuchi& w) { w.WordKaniReport(0); },   // 1 summary
    [](CWordTakuchi& w) { w.WordKeisanJouken(); },  // 2 calculation conditions
    [](CWordTakuchi& w) { w.WordTakuchiKekka(); },  // 3 calculation results and moment tables
    [](CWordTakuchi& w) { w.WordTakuchiItiran(); }, // 4 list of results
    [](CWordTakuchi& w) { w.WordInpZahyo(); },      // 5 input coordinates and borings
    [](CWordTakuchi& w) { w.WordInpKajyu(); },      // 6 loads, geology and specified strength
    [](CWordTakuchi& w) { w.WordSliceSum(0); },     // 7 slice summary tables
    [](CWordTakuchi& w) { w.WordSliceDetail(); },   // 8 slice detail and surcharge tables
    [](CWordTakuchi& w) { w.WordSliceZahyo(); },    // 9 slice coordinates
};

} // namespace

void CWordTakuchi::WordTakuchi() {
    if (!m_pWordServer)
        return;
    m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    m_nWordMode = 0;
    const CTakuchiData* data = TakuchiData(m_job);
    // Null data fails the loop condition at once, so the document is still opened and closed with
    // its end block, just without chapters.
    for (int i = 1; data && i <= 9; ++i) {
        if (data->IsPrint(i) != 1)
            continue;
        // The separator goes before a chapter and depends on the choices, not on what was written:
        // a chosen chapter that returns early still counts for the ones after it. Item 1 never
        // gets a break, even when item 0 is chosen.
        if (i >= 2 && IsAnyPrintBefore(5, i)) {
            if (i == 7)
                WordBlock(CWordOutputServer::kLandscape);
            else
                WordPageBreak();
        }
        kItems[i](*this);
    }
    WordBlock(CWordOutputServer::kEnd);
}

// Prints the stored results as they are, with no recalculation, unlike WordTakuchiKekka. The guard
// comes before the title, so an empty list leaves no heading behind.
void CWordTakuchi::WordTakuchiItiran() {
    const CTakuchiData* data = TakuchiData(m_job);
    if (!data || data->GetResultCount() < 1)
        return;
    WordCaseTitle(QStringLiteral("計算結果一覧表"), false);
    // Without a case the no-data value goes to the formatter in place of Kh. The mode text below
    // is fixed and does not depend on the case.
    SetWordField(QStringLiteral("Ｋｈ"), WordD(m_pCase ? m_pCase->m_dKh : DVK_NODATA, 21));
    SetWordField(QStringLiteral("Ｍｏｄｅ"), QStringLiteral("(地震時)"));
    const QString title = QStringLiteral("ＺＰ＿ＴａｋｕｃｈｉＲｅｓ＿１");
    const QString head = QStringLiteral("ＺＰ＿ＴａｋｕｃｈｉＲｅｓ＿ＨＥＡＤ＿１");
    WordBlock(title, 1);
    WordBlock(head, 4);
    for (int i = 0; i < data->GetResultCount(); ++i) {
        // A row is still written with the counter at 39 (39 + 2 = 41), while 40 starts a new page.
        // The repeated title passes no line count; the counter is set to 1 by hand instead, so it
        // does not carry over the old page's position.
        if (m_nWordLine + 2 > 41) {
            WordPageBreak();
            WordBlock(title);
            m_nWordLine = 1;
            WordBlock(head, 4);
        }
        const CTakuchiResult* r = data->GetResult(i);
        SetWordField(QStringLiteral("Ｎｏ"), WordNo(i + 1));
        SetWordField(QStringLiteral("ＸＯ"), WordD(r->m_dXO, 33));
        SetWordField(QStringLiteral("ＹＯ"), WordD(r->m_dYO, 33));
        SetWordField(QStringLiteral("ＭＲ"), WordF(r->m_dMR, 52));
        SetWordField(QStringLiteral("ＭＤ"), WordF(r->m_dMD, 53));
        SetWordField(QStringLiteral("Ｆｓ"), WordD(r->m_dFs, 13));
        WordBlock(QStringLiteral("ＺＰ＿ＴａｋｕｃｈｉＲｅｓ＿ＤＡＴＡ＿１"), 1);
    }
}

// Combines two sources: the active result supplies the centre and the closing safety factor, while
// the slice tables come from a calculation run again here. Every early return comes before the
// first heading, so a failure leaves no partial chapter.
void CWordTakuchi::WordTakuchiKekka() {
    CTakuchiData* data = TakuchiData(m_job);
    const CTakuchiResult* res = data ? data->GetActiveRes(-1) : nullptr;
    if (!res)
        return;
    // the slices of the report case with the recorded method about the result's centre
    auto stable = MakeWordStable(m_job);
    // The data has to be attached before MakeCalc is called, since the calculation is to run about
    // the centre held there.
    stable->m_pTakuchiData = data;
    const auto calc = stable->MakeCalc(nullptr, CPrnStable::calcFs);
    if (!calc)
        return;
    // This is a reference into calc, and the lambdas below capture both by reference, so calc must
    // stay alive until the last table is written.
    CSliceList& list = calc->m_list;
    // The loads are worked out before IsKajuExist is asked. Its answer selects the layout of the
    // sliding table, its extra column and the closing block, which must all agree.
    list.CalcKaju(Site().pConditionList, &calc->m_case);
    const bool loads = list.IsKajuExist(2);
    const int n = list.GetSize();

    ResetHeadings();
    WordHeading(QStringLiteral("計算結果"), 5, true);
    const QString titleBlock = QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿１");
    auto titled = [&](const QString& chapter) {
        WordHeading(chapter, 0, true);
        // The title block and the table rows share this field, so it is emptied to keep a row
        // number out of the title.
        SetWordField(QStringLiteral("Ｎｏ"), QString());
        SetWordField(QStringLiteral("ＸＯ"), WordD(res->m_dXO, 33));
        SetWordField(QStringLiteral("ＹＯ"), WordD(res->m_dYO, 34));
        SetWordField(QStringLiteral("Ｋｈ"), WordD(m_pCase ? m_pCase->m_dKh : DVK_NODATA, 21));
        WordBlock(titleBlock, 1);
    };
    // the rows of one table: a page that is full takes the title block and the header again
    auto rows = [&](const QString& family, const std::function<void(const CSlice&, int)>& fields) {
        // The family is a full-width digit that completes the block names: "１" gives ＨＥＡＤ＿１ and
        // ＤＡＴＡ＿１. It must match the template's names exactly, full-width characters included.
        const QString head = QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿ＨＥＡＤ＿") + family;
        WordBlock(head, 4);
        for (int i = 0; i < n; ++i) {
            if (m_nWordLine + 2 > 41) {
                WordPageBreak();
                // The previous row left its number in this field, so it is cleared before the
                // title is repeated. The centre and Kh are not set again because no row writes to
                // those fields.
                SetWordField(QStringLiteral("Ｎｏ"), QString());
                WordBlock(titleBlock);
                m_nWordLine = 1;
                WordBlock(head, 4);
            }
            SetWordField(QStringLiteral("Ｎｏ"), WordNo(i + 1));
            // The callback only fills the column fields; the block written after it outputs them,
            // so this order must stay.
            fields(*list.GetSlicePtr(i), i);
            WordBlock(QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿ＤＡＴＡ＿") + family, 1);
        }
    };

    titled(QStringLiteral("各モーメントの腕の長さ"));
    rows(QStringLiteral("１"), [&](const CSlice& s, int) {
        const auto g = s.TotalJuushin(&calc->m_case, 0);
        const auto a = s.TotalJuushinBtm(&calc->m_case, 0);
        SetWordField(QStringLiteral("Ｘｇ"), WordF(g.x, 33));
        SetWordField(QStringLiteral("Ｙｇ"), WordF(g.y, 34));
        SetWordField(QStringLiteral("Ｘａ"), WordF(a.x, 33));
        SetWordField(QStringLiteral("Ｙａ"), WordF(a.y, 34));
        SetWordField(QStringLiteral("α"), WordF(Degrees(s.GetAlpha()), 2));
        SetWordField(QStringLiteral("Ｒｗ"), WordF(s.m_dRw, 51));
        SetWordField(QStringLiteral("Ｒｒ"), WordF(s.m_dRr, 51));
        SetWordField(QStringLiteral("Ｒｅ"), WordF(s.m_dRe, 51));
        SetWordField(QStringLiteral("Ｒｔ"), WordF(s.m_dRt, 51));
    });
    // The titled helper does not start a page itself, so each table ends with its own break, and
    // the safety factor also begins on a fresh page.
    WordPageBreak();

    titled(QStringLiteral("抵抗モーメント"));
    rows(QStringLiteral("２"), [&](const CSlice& s, int) {
        const RESULTSLICE& r = s.GetResult();
        SetWordField(QStringLiteral("φ"), WordF(CUnitFilter::RoundUnit(r.dPhi, 10), 10));
        // The tangent is formed from the unrounded angle, not from the rounded φ printed beside
        // it.
        SetWordField(QStringLiteral("ｔａｎφ"), FormatTanPhi(r.dPhi, true));
        SetWordField(QStringLiteral("Ｃ"), WordF(CUnitFilter::RoundUnit(r.dC, 3), 3));
        SetWordField(QStringLiteral("ｌ"), WordD(r.dL, 22));
        SetWordField(QStringLiteral("α"), WordF(Degrees(s.GetAlpha()), 2));
        SetWordField(QStringLiteral("Ｎ"), WordD(r.GetNNe(), 24));
        SetWordField(QStringLiteral("Ｕ"), WordD(r.dU, 31));
        SetWordField(QStringLiteral("Ｓ"), WordD(r.dSQ, 28));
        SetWordField(QStringLiteral("ＭＲ"), WordF(r.dMR, 52));
    });
    // The footer reuses the field name of the row column. The total must therefore be set after
    // the last row, or the footer would show the last slice's moment.
    SetWordField(QStringLiteral("ＭＲ"), WordF(list.GetTotalMR(), 52));
    WordBlock(QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿ＦＯＯＴ＿２"));
    WordPageBreak();

    titled(QStringLiteral("滑動モーメント"));
    // With loads the table uses family ３, which has the extra ＱＴＲｔ column; without them it uses
    // family ４. Header, rows and footer all take the same family.
    const QString family = loads ? QStringLiteral("３") : QStringLiteral("４");
    rows(family, [&](const CSlice& s, int) {
        const RESULTSLICE& r = s.GetResult();
        SetWordField(QStringLiteral("Ｗ"), WordF(r.dW, 32));
        SetWordField(QStringLiteral("Ｎ"), WordD(r.GetNNe(), 24));
        SetWordField(QStringLiteral("Ｈ"), WordF(r.dH, 50));
        SetWordField(QStringLiteral("ＷＲｗ"), WordF(r.dWRw, 53));
        SetWordField(QStringLiteral("ＮＲｒ"), WordF(r.dNRr, 53));
        SetWordField(QStringLiteral("ＨＲｅ"), WordF(r.dHRe, 53));
        if (loads)
            SetWordField(QStringLiteral("ＱＴＲｔ"), WordF(r.dQtRt, 53));
        SetWordField(QStringLiteral("ＭＤ"), WordF(r.dMD, 53));
    });
    SetWordField(QStringLiteral("ＭＤ"), WordF(list.GetTotalMD(), 53));
    WordBlock(QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿ＦＯＯＴ＿") + family);
    WordPageBreak();

    WordHeading(QStringLiteral("安全率計算結果"), 0, true);
    // These are the moments and factor stored with the active result, not the totals just summed
    // from the slices.
    SetWordField(QStringLiteral("ＭＤ"), WordF(res->m_dMD, 53));
    SetWordField(QStringLiteral("ＭＲ"), WordF(res->m_dMR, 52));
    SetWordField(QStringLiteral("ＦｓＱ"), WordD(res->m_dFs, 13));
    // The suffix here is not the table family: with loads the block ends in ３＿２, and without them
    // in ３, although the sliding table then used family ４.
    WordBlock(loads ? QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿３＿２")
                    : QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿３"));
}

void RegisterTakuchiReport(CReportCatalogue& catalogue) {
    // Ties the print kind to both of its outputs, the printed layout and the Word report, whose
    // entry point is WordTakuchi.
    catalogue.Register({PrintKind::Takuchi, "residential land", &JobLayout<&CPrnReport::LayoutTakuchi>,
                        &WriteWordReport<CWordTakuchi, &CWordTakuchi::WordTakuchi>});
}
