// The Word report of the residential-land method (print kind 19): the chosen items of the
// residential-land data, its own chapters being the calculation about the active result's centre
// (moment arms, resisting and sliding moments, safety factor) and the list of every result.
#include "DvkInputTypes.h"
#include "WordStable.h"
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

// INT_MIN is the number treated as missing, which no row number reaches, so each row gets its
// number printed.
QString WordNo(int i) {
    return CWordReportBase::FormatInt(i, INT_MIN, QString());
}

// Slice angles are held in radians and the report shows degrees: DVK_PI / 6 becomes 30.
double Degrees(double alpha) {
    return alpha * 180.0 / DVK_PI;
}

// Null when the job has no countermeasure works. The chapters below test the result and write
// nothing in that event.
CTakuchiData* TakuchiData(const CPrnReport& job) {
    CTaisakukou* works = job.GetWorks();
    return works ? works->GetTakuchiData() : nullptr;
}

// The chapter of each print item 1-9.
using ItemWriter = void (*)(CPrnReport&);
// The index is the print item number, so entries must keep their places. Entry 0 is null and is
// not called, because the loop in WordTakuchi starts at 1; a further item needs an entry here and
// a higher bound there.
const ItemWriter kItems[] = {
    nullptr,                                           // 0 (not written; its choice still counts)
    [](CPrnReport& job) { job.WordKaniReport(0); },    // 1 summary
    [](CPrnReport& job) { job.WordKeisanJouken(); },   // 2 calculation conditions
    [](CPrnReport& job) { job.WordTakuchiKekka(); },   // 3 calculation results and moment tables
    [](CPrnReport& job) { job.WordTakuchiItiran(); },  // 4 list of results
    [](CPrnReport& job) { job.WordInpZahyo(); },       // 5 input coordinates and borings
    [](CPrnReport& job) { job.WordInpKajyu(); },       // 6 loads, geology and specified strength
    [](CPrnReport& job) { job.WordSliceSum(0); },      // 7 slice summary tables
    [](CPrnReport& job) { job.WordSliceDetail(); },    // 8 slice detail and surcharge tables
    [](CPrnReport& job) { job.WordSliceZahyo(); },     // 9 slice coordinates
};

} // namespace

void CPrnReport::WordTakuchi() {
    if (!m_pWordServer)
        return;
    m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    m_nWordMode = 0;
    const CTakuchiData* data = TakuchiData(*this);
    // The data test sits in the loop condition, so a job without data writes no items yet still
    // reaches the end block.
    for (int i = 1; data && i <= 9; ++i) {
        if (data->IsPrint(i) != 1)
            continue;
        // A break goes before an item only when an earlier one was chosen, so the report does not
        // open with an empty page. Item 1 is the first that can be written and needs none.
        if (i >= 2 && IsAnyPrintBefore(5, i)) {
            // The slice summary tables are wide, and the landscape block takes the place of the
            // page break before them.
            if (i == 7)
                WordBlock(CWordOutputServer::kLandscape);
            else
                WordPageBreak();
        }
        kItems[i](*this);
    }
    WordBlock(CWordOutputServer::kEnd);
}

void CPrnReport::WordTakuchiItiran() {
    const CTakuchiData* data = TakuchiData(*this);
    // With no results the chapter is left out altogether, title included.
    if (!data || data->GetResultCount() < 1)
        return;
    WordCaseTitle(QStringLiteral("計算結果一覧表"), false);
    SetWordField(QStringLiteral("Ｋｈ"), WordD(m_pCase ? m_pCase->m_dKh : DVK_NODATA, 21));
    SetWordField(QStringLiteral("Ｍｏｄｅ"), QStringLiteral("(地震時)"));
    const QString title = QStringLiteral("ＺＰ＿ＴａｋｕｃｈｉＲｅｓ＿１");
    const QString head = QStringLiteral("ＺＰ＿ＴａｋｕｃｈｉＲｅｓ＿ＨＥＡＤ＿１");
    WordBlock(title, 1);
    WordBlock(head, 4);
    for (int i = 0; i < data->GetResultCount(); ++i) {
        if (m_nWordLine + 2 > 41) {
            WordPageBreak();
            WordBlock(title);
            // The repeated title is written without a line count, so its one line is entered by
            // hand before the header adds its four.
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

void CPrnReport::WordTakuchiKekka() {
    CTakuchiData* data = TakuchiData(*this);
    // The centre and the closing safety factor come from this stored result, while the tables are
    // filled from slices calculated again below. Nothing is written until both are available, so a
    // failed calculation leaves no half-finished chapter.
    const CTakuchiResult* res = data ? data->GetActiveRes(-1) : nullptr;
    if (!res)
        return;
    // the slices of the report case with the recorded method about the result's centre
    auto stable = MakeWordStable(*this);
    stable->m_pTakuchiData = data;
    const auto calc = stable->MakeCalc(nullptr, CPrnStable::calcFs);
    if (!calc)
        return;
    // A reference into calc, which therefore has to live until the last table is written. The row
    // callbacks below also read calc's case.
    CSliceList& list = calc->m_list;
    // The loads must be worked out before IsKajuExist is asked. Its answer selects the
    // sliding-moment table and the final block, which have variants with and without the load
    // term.
    list.CalcKaju(Site().pConditionList, &calc->m_case);
    const bool loads = list.IsKajuExist(2);
    const int n = list.GetSize();

    ResetHeadings();
    WordHeading(QStringLiteral("計算結果"), 5, true);
    const QString titleBlock = QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿１");
    // Starts a table with its heading and the line giving the centre and the seismic coefficient.
    // The number field is cleared because the previous table leaves its last row number there.
    auto titled = [&](const QString& chapter) {
        WordHeading(chapter, 0, true);
        SetWordField(QStringLiteral("Ｎｏ"), QString());
        SetWordField(QStringLiteral("ＸＯ"), WordD(res->m_dXO, 33));
        SetWordField(QStringLiteral("ＹＯ"), WordD(res->m_dYO, 34));
        SetWordField(QStringLiteral("Ｋｈ"), WordD(m_pCase ? m_pCase->m_dKh : DVK_NODATA, 21));
        WordBlock(titleBlock, 1);
    };
    // the rows of one table: a page that is full takes the title block and the header again
    auto rows = [&](const QString& family, const std::function<void(const CSlice&, int)>& fields) {
        const QString head = QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿ＨＥＡＤ＿") + family;
        WordBlock(head, 4);
        for (int i = 0; i < n; ++i) {
            if (m_nWordLine + 2 > 41) {
                WordPageBreak();
                // Cleared so that the repeated title does not show the number of the row written
                // last. The row's own number is set after the break for the same reason.
                SetWordField(QStringLiteral("Ｎｏ"), QString());
                WordBlock(titleBlock);
                m_nWordLine = 1;
                WordBlock(head, 4);
            }
            SetWordField(QStringLiteral("Ｎｏ"), WordNo(i + 1));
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
        // The arms are read from the slice as the calculation left them, so MakeCalc must have
        // succeeded before this table is written.
        SetWordField(QStringLiteral("Ｒｗ"), WordF(s.m_dRw, 51));
        SetWordField(QStringLiteral("Ｒｒ"), WordF(s.m_dRr, 51));
        SetWordField(QStringLiteral("Ｒｅ"), WordF(s.m_dRe, 51));
        SetWordField(QStringLiteral("Ｒｔ"), WordF(s.m_dRt, 51));
    });
    WordPageBreak();

    titled(QStringLiteral("抵抗モーメント"));
    rows(QStringLiteral("２"), [&](const CSlice& s, int) {
        const RESULTSLICE& r = s.GetResult();
        // The angle is rounded to its value class before it is formatted, while the tangent is
        // given the unrounded angle.
        SetWordField(QStringLiteral("φ"), WordF(CUnitFilter::RoundUnit(r.dPhi, 10), 10));
        SetWordField(QStringLiteral("ｔａｎφ"), FormatTanPhi(r.dPhi, true));
        SetWordField(QStringLiteral("Ｃ"), WordF(CUnitFilter::RoundUnit(r.dC, 3), 3));
        SetWordField(QStringLiteral("ｌ"), WordD(r.dL, 22));
        SetWordField(QStringLiteral("α"), WordF(Degrees(s.GetAlpha()), 2));
        // The normal force and the resisting force are the seismic values, the same pair that
        // WordSliceInfoTakuchi selects when its seismic flag is set.
        SetWordField(QStringLiteral("Ｎ"), WordD(r.GetNNe(), 24));
        SetWordField(QStringLiteral("Ｕ"), WordD(r.dU, 31));
        SetWordField(QStringLiteral("Ｓ"), WordD(r.dSQ, 28));
        SetWordField(QStringLiteral("ＭＲ"), WordF(r.dMR, 52));
    });
    // After the rows this field still holds the last slice's moment, so the total has to replace
    // it before the foot is written.
    SetWordField(QStringLiteral("ＭＲ"), WordF(list.GetTotalMR(), 52));
    WordBlock(QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿ＦＯＯＴ＿２"));
    WordPageBreak();

    titled(QStringLiteral("滑動モーメント"));
    // Variant 3 has the extra column for the load moment and variant 4 does without it. Header,
    // rows and foot are all named from this one value, so they cannot disagree.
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
    // As with the resisting moment, the total replaces the last slice's value before the foot is
    // written.
    SetWordField(QStringLiteral("ＭＤ"), WordF(list.GetTotalMD(), 53));
    WordBlock(QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿ＦＯＯＴ＿") + family);
    WordPageBreak();

    WordHeading(QStringLiteral("安全率計算結果"), 0, true);
    // These are the stored result's own moments and safety factor, not the totals shown under the
    // two tables above.
    SetWordField(QStringLiteral("ＭＤ"), WordF(res->m_dMD, 53));
    SetWordField(QStringLiteral("ＭＲ"), WordF(res->m_dMR, 52));
    SetWordField(QStringLiteral("ＦｓＱ"), WordD(res->m_dFs, 13));
    WordBlock(loads ? QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿３＿２") : QStringLiteral("ＺＰ＿Ｔａｋｕｃｈｉ＿３"));
}

void CPrnReport::WordKaniReportTakuchi() {
    CTakuchiData* data = TakuchiData(*this);
    if (!data || !data->GetActiveRes(-1))
        return;
    auto stable = MakeWordStable(*this);
    // The summary is built from a fresh calculation: the totals come from its slices, and the
    // safety factor further down from calc and not from the stored result. It runs before the
    // picture, so a failure writes nothing at all.
    const auto calc = stable->MakeCalc(nullptr, CPrnStable::calcFs);
    if (!calc)
        return;
    const CSliceList& list = calc->m_list;
    WordSummaryPicture(*this);
    WordLineGap(3);
    SetWordField(QStringLiteral("Ｌ"), WordD(list.GetTotalL(), 22));
    SetWordField(QStringLiteral("Ａ"), WordD(list.GetTotalA(), 1));
    SetWordField(QStringLiteral("Ｕ"), WordD(list.GetTotalU(), 31));
    SetWordField(QStringLiteral("ＮＱ"), WordD(list.GetTotalNNe(), 24));
    SetWordField(QStringLiteral("ＳＱ"), WordD(list.GetTotalSe(), 28));
    SetWordField(QStringLiteral("Ｋｈ"), WordD(m_pCase->m_dKh, 21));
    SetWordField(QStringLiteral("Ｈ"), WordF(list.GetTotalH(), 50));
    SetWordField(QStringLiteral("ＭＲ"), WordF(list.GetTotalMR(), 52));
    SetWordField(QStringLiteral("ＭＤ"), WordF(list.GetTotalMD(), 53));
    SetWordField(QStringLiteral("ＦｓＱ"), WordD(calc->m_dFsQ, 13));
    SetWordField(QStringLiteral("ＳｉｋｉＮａｍｅ"), GetKeisanSikiName());
    // Both blocks draw on the fields set above, so the fields must be complete before the first
    // block is written.
    WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＴＫ＿３"));
    WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＴＫ＿４"));
}

void CPrnReport::WordKaniReportTakuchiDetail() {
    CTakuchiData* data = TakuchiData(*this);
    if (!data || !data->GetActiveRes(-1))
        return;
    auto stable = MakeWordStable(*this);
    // Fills m_aKukanResult, so it must run before the list is read. The results are used by
    // reference, which ties them to the lifetime of stable.
    stable->MakeTakuchiKukanResult();
    const std::vector<RESULTSLICE>& results = stable->m_aKukanResult;
    const int n = static_cast<int>(results.size());
    if (n <= 0)
        return;
    // The section results supply the forces and moments; this calculation supplies the slices,
    // whose widths are added up for each section.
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
    // The loop makes one pass more than there are sections, and the last pass prints the total.
    // With three sections, passes 0 to 2 print them and pass 3 the total row.
    for (int e = 0; e <= n; ++e) {
        const RESULTSLICE* r = &total;
        double d = totalD;
        if (e < n) {
            // A section without slices gets no row and adds nothing to the total. The rows after
            // it keep their own section numbers.
            int first = 0, last = 0;
            if (!SectionSlices(list, e, first, last))
                continue;
            d = 0.0;
            // Both ends belong to the section, so a section of slices 2 to 4 adds three widths.
            for (int j = first; j <= last; ++j)
                d += list.GetSlicePtr(j)->GetWidth();
            r = &results[e];
            SetWordField(QStringLiteral("Ｎｏ"), WordNo(e + 1));
            totalD += d;
            // The total is built up through three selectors, and the last row depends on all three
            // having been added for each printed section.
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

void CPrnReport::WordTakuchiSiki() {
    CTakuchiData* data = TakuchiData(*this);
    if (!data || !data->GetActiveRes(-1))
        return;
    if (m_nWordLine + 29 > 30)
        WordPageBreak();
    WordHeading(QStringLiteral("安定計算式"), 0, false);
    WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１５"), 2);
    // The formula fields have to be in place before the formula blocks below are written.
    SetSikiFields(2, nullptr);
    WordBlock(QStringLiteral("ＺＰ＿ＢａｓＴａｋｕｃｈｉ＿０"));
    WordPageBreak();
    WordBlock(QStringLiteral("ＺＰ＿ＢａｓＴａｋｕｃｈｉ＿１"), 23);
    // The calculation serves only to find out whether loads exist, which decides on the extra
    // legend. If it fails, the formulas already written stand without that legend.
    auto stable = MakeWordStable(*this);
    const auto calc = stable->MakeCalc(nullptr, CPrnStable::calcFs);
    if (!calc)
        return;
    calc->m_list.CalcKaju(Site().pConditionList, &calc->m_case);
    if (calc->m_list.IsKajuExist(2)) {
        WordLineGap(1);
        WordBlock(QStringLiteral("ＺＰ＿ＬｅｇｅｎｄＯｖｅｒＬｏａｄ＿１１"));
    }
}

// Prints the slices of one section with a subtotal row. The slices come from the caller's list if
// one is given, otherwise from a calculation made here; the seismic flag selects which normal and
// resisting forces are shown.
void CPrnReport::WordSliceInfoTakuchi(int section, int seismic, CSliceList* given) {
    CTakuchiData* data = TakuchiData(*this);
    if (!data || !data->GetActiveRes(-1))
        return;
    auto stable = MakeWordStable(*this);
    // the slices of the call's own, or the given list, computed about the result's centre
    const auto calc = stable->MakeCalc(nullptr, given ? CPrnStable::calcSlicesOnly : CPrnStable::calcFs);
    if (!calc)
        return;
    CSliceList& list = given ? *given : calc->m_list;
    int first = 0, last = 0;
    if (!SectionSlices(list, section, first, last))
        return;
    // A given list was not part of the calculation made above, so it is run through the same
    // driver before its slice results are read. The driver needs its calculation created and its
    // data set first, and the work is skipped when the section has no slices.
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
    const auto field = [this](const char16_t* name, const QString& text) { SetWordField(QString::fromUtf16(name), text); };
    for (int i = first; i <= last; ++i) {
        const CSlice& s = *list.GetSlicePtr(i);
        const RESULTSLICE& r = s.GetResult();
        field(u"Ｎｏ", WordNo(i + 1));
        field(u"ｈＬ", WordD(s.GetDepthLeft(), 19));
        field(u"ｈＲ", WordD(s.GetDepthRight(), 20));
        field(u"ｄ", WordF(s.GetWidth(), 5));
        field(u"α", WordF(Degrees(s.GetAlpha()), 2));
        // The value -1 marks a slice with no water height to show, and a dash is printed in its
        // place.
        const double hw = s.GetShowHwater(m_pCase);
        field(u"ｈｗ", hw == -1.0 ? QStringLiteral("-") : WordF(hw, 18));
        field(u"ｌ", WordD(r.dL, 22));
        field(u"Ｗ", WordD(r.dW, 32));
        // One column serves both situations, so despite its name this field carries the seismic
        // force when the flag is set. The resisting force below works the same way.
        field(u"ＮＮ", WordD(seismic ? r.GetNNe() : r.GetN(false), 24));
        field(u"Ｕ", WordD(r.dU, 31));
        field(u"ＳＮ", WordD(seismic ? r.dSQ : r.dSN, 28));
        field(u"Ｈ", WordD(r.dH, 50));
        // The sums add unrounded values, so the subtotal can differ from the sum of the printed
        // rows: at one decimal, two values of 1.04 print as 1.0 each while their sum prints as
        // 2.1.
        sumD += s.GetWidth();
        sum.dL += r.dL;
        sum.dW += r.dW;
        // The sum keeps whichever force was printed in its normal-case members, so they must be
        // read directly, as the subtotal does, and not through GetNNe.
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
    field(u"Ｎｏ", QStringLiteral("小計"));
    // Depths, angle and water height have no meaningful sum. Without the dashes these fields would
    // still show the values of the last slice.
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

void RegisterWordTakuchiReport() {
    // No print-kind test is passed along here, in contrast to the registration of the
    // countermeasure report.
    CPrnReport::SetWordWriter(CPrnReport::WordReport::Takuchi, [](CPrnReport& job) { job.WordTakuchi(); });
}
