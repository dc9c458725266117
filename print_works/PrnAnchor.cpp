/*
 * Prints the anchor works report: the conditions, a table of results by stage and the design sheet
 * of one selected anchor. Print fetches the data for the current method and decides which parts
 * run. Values go into numbered items through SetItem and Put then prints numbered blocks of a
 * sheet file, so a block's items must be set before its Put. Item numbers are reused with other
 * contents from sheet to sheet, and PrintTotalForce reads back item 4 as PrintDesignSheet left it.
 * Missing values are carried as DVK_NODATA and tested with IsValidValue.
 */
#include "PrnAnchor.h"

#include "Anchor.h"
#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "InsAll3.h"
#include "PathUtil.h"
#include "PlanBlocks.h"
#include "Shape.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WorksNumbers.h"

#include <algorithm>
#include <cmath>

namespace {

// Sheet files handed to Put together with block numbers. The block numbers in this code belong to
// one sheet each, so "0" on kSheet1 and "0" on kSheet2 are different blocks.
const QString kJouken = QStringLiteral("KeikakuAnchorJouken.zfm");
const QString kJouken2 = QStringLiteral("KeikakuAnchorJouken2.zfm");
const QString kKekka = QStringLiteral("KeikakuAnchorKekka2.zfm");
const QString kSheet1 = QStringLiteral("KeikakuAnchor1.zfm");
const QString kSheet2 = QStringLiteral("KeikakuAnchor2.zfm");
const QString kSheet3 = QStringLiteral("KeikakuAnchor3.zfm");
const QString kSheet4 = QStringLiteral("KeikakuAnchor4.zfm");
const QString kSheet4Sub = QStringLiteral("KeikakuAnchor4Sub.zfm");

// Rows of the results table: the count starts at 8 on the first page, at 4 on a later one, and the
// page breaks when it reaches a multiple of 26.
constexpr int kFirstLine = 8, kLaterLine = 4, kPageLines = 26;

// R: rounded; N: not rounded; blank for a missing value; c a unit class.
QString R(double v, int width, int c) {
    return worksprint::RNum(v, width, c, 1);
}
QString N(double v, int width, int c) {
    return worksprint::Num(v, width, c, 1);
}

// Plain two-decimal text without a unit class or a field width. The caller chooses what stands for
// a missing value, because some cells show a dash and others stay blank.
QString Fixed2(double v, const QString& missing) {
    return IsValidValue(v) ? QString::asprintf("%.2f", v) : missing;
}

// A missing case and a case without an active shape of this kind both give an empty string, so
// callers test only isEmpty.
QString ShapeName(const CCase* c, int kind) {
    const CShape* s = c ? c->GetActiveShape(kind) : nullptr;
    return s ? s->GetName() : QString();
}

} // namespace

namespace anchortext {

QString Kakudo(const CAnchorData& d) {
    return d.m_nAngleKind == 3 ? QStringLiteral("すべり面となす角") : QStringLiteral("水平となす角");
}

// Value 2 and any value outside 0 to 2 read as both effects. PrintTotalForce splits its sin and
// cos terms by the same cases, so the two have to change together.
QString Yokusi(const CAnchorData& d) {
    switch (d.m_nRestraint) {
    case 0:
        return QStringLiteral("引止め");
    case 1:
        return QStringLiteral("締付け");
    default:
        return QStringLiteral("引止め・締付け");
    }
}

QString AncType(const CAnchorData&) {
    return QStringLiteral("永久アンカー");
}

// Results row k + 1 belongs to entry k of the install order, because row 0 is the state before the
// first installation. With the order 3, 1, 2 an anchor of stage 1 is found at k = 1 and gets
// m_aResult[2]. The result is null when the stage is not in the order or the results stop short of
// it, so an empty result list gives null for any anchor. The pointer refers into d and lasts only
// as long as m_aResult is left unchanged.
const SAnchorStageRow* RowOfAnchor(const CAnchorData& d, const CAnchor& a) {
    const std::vector<int> order = d.InstallOrder();
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k] == a.m_nStage && k + 1 < d.m_aResult.size())
            return &d.m_aResult[k + 1];
    return nullptr;
}

// The angles exist only for an anchor whose crossing was found (bCross); a null anchor and one
// without a crossing both give DVK_NODATA. Beta follows the same rule.
double Alpha(const CAnchor* a) {
    return a && a->m_cross.bCross ? a->m_cross.dAlpha : DVK_NODATA;
}
double Beta(const CAnchor* a) {
    return a && a->m_cross.bCross ? a->m_cross.dBeta : DVK_NODATA;
}

// False means the step is absent or empty and is to be skipped. True with nCount 0 means the step
// exists but none of its anchors is in use; start, end and dLength then hold no measured range, so
// callers must look at nCount first.
bool StepRange(const CAnchorData& d, int i, SRange& out) {
    const CAnchorStepInfo* step = d.GetAtStep(i);
    if (!step || step->IsEmpty())
        return false;
    std::vector<const CAnchor*> heads;
    // The heads are collected in the order of m_aAnchor, not in that of the step's m_aRow, so
    // start and end are the first and last used anchors of the data.
    for (const CAnchor& a : d.m_aAnchor)
        if (a.m_bUse && std::find(step->m_aRow.begin(), step->m_aRow.end(), a.m_nStage) != step->m_aRow.end())
            heads.push_back(&a);
    out = {};
    if (!heads.empty()) {
        out.start = heads.front()->m_head, out.end = heads.back()->m_head;
        // Straight distance between the two outer heads: (0, 0) and (3, 4) give 5. A single anchor
        // is both start and end and gives 0.
        out.dLength = std::hypot(out.end.x() - out.start.x(), out.end.y() - out.start.y());
    }
    out.nCount = static_cast<int>(heads.size());
    return true;
}

// Restraint 0 gives a bare "-", and PrintTotalForce compares item 4 with exactly that text.
// Otherwise the tangent and the angle are added independently, so either may be absent, and the
// text is empty when both are.
QString TanPhi(const CAnchorData& d) {
    if (d.m_nRestraint == 0)
        return QStringLiteral("-");
    QString text;
    if (IsValidValue(d.m_dTanPhi))
        text = QString::asprintf("%9.6f", d.m_dTanPhi);
    if (IsValidValue(d.m_dPhi))
        text +=
            QStringLiteral("  ( φ=") +
            TrimString(GetFormatStr(CUnitFilter::RoundUnit(d.m_dPhi, 10), 10, CUnitFilter::ValidDigit(10))) +
            QStringLiteral("°)");
    return text;
}

// Builds the table in three parts: the state before the first anchor, the anchors, then the rows
// that belong to no anchor. A line holds pointers into d, so d must outlive the result and its
// vectors must not be resized meanwhile.
std::vector<SLine> Lines(const CAnchorData& d, int method) {
    std::vector<SLine> out;
    const std::vector<SAnchorStageRow>& rows = d.m_aResult;
    if (!rows.empty())
        out.push_back({nullptr, -1, &rows.front()});
    const int n = d.GetSizeAllAnchor();
    for (int i = 0; i < n; ++i) {
        const CAnchor& a = d.m_aAnchor[static_cast<size_t>(i)];
        // The first anchor is listed even when it is not in use, and for method 13 the last one
        // too. Such an anchor gets a null row, so its position is printed but its results stay
        // dashes.
        if (a.m_bUse || i == 0 || (method == 13 && i == n - 1))
            out.push_back({&a, i, a.m_bUse ? RowOfAnchor(d, a) : nullptr});
    }
    // the stages that install no anchor in use (cut stages), and the end of the cut
    const std::vector<int> order = d.InstallOrder();
    // Starts at 1 because row 0 is already the first line. With three entries in the install order
    // and five rows, rows 1 to 3 pair with the order and row 4 has k - 1 = 3, past its end, so it
    // is added here. A row inside the order is added only if it carries a remark.
    for (size_t k = 1; k < rows.size(); ++k)
        if (k - 1 >= order.size() || !rows[k].strRemark.isEmpty())
            out.push_back({nullptr, -1, &rows[k]});
    return out;
}

} // namespace anchortext

CPrnAutoProjectAnchor::CPrnAutoProjectAnchor() {
    SetUnit();
}

// Does nothing when there is no data for the current method. The other print methods dereference
// m_pData without a test of their own and depend on this check.
void CPrnAutoProjectAnchor::Print() {
    m_nMethod = m_pTaisakukou ? m_pTaisakukou->GetMethod() : -1;
    m_pData = m_pTaisakukou ? m_pTaisakukou->GetAnchorData(m_nMethod) : nullptr;
    if (!m_pData)
        return;
    m_strTitle = m_nMethod == 12 ? QStringLiteral("アンカー工施工時の安定度照査")
                                 : QStringLiteral("切土 + アンカー工施工時の安定度照査");
    m_nQuake = 0;
    // Page ranges start at -1, meaning none, and are filled in as the pages concerned are opened.
    m_nLandFrom1 = m_nLandTo1 = m_nLandFrom2 = m_nLandTo2 = -1;
    // Blanks items 0 to 199 so that the sheets start without values set before this call.
    for (int i = 0; i < 200; ++i)
        SetItem(i, QString());
    // The design sheet stands alone only when it is requested and there are no results. In all
    // other cases the conditions and the table are printed, and PrintKekka adds the design sheet
    // itself if it is wanted.
    if (!m_pData->m_bDesignSheet || !m_pData->m_aResult.empty()) {
        PutPageHead(0, 0);
        PutCaseMemo(0);
        PrintJouken();
        PutGyokan(2);
        m_pEngine->SetSpace(600, 0);
        PrintKekka();
        m_pEngine->SetSpace(1200, 0);
    } else {
        PutPageHead(0, 0);
        PrintDesignSheet();
        NewPage(1, 1);
        PutSectionFigure(0, 2);
    }
}

// Placement 1 puts the figure on the conditions page already in progress. Any other value puts it
// on a page of its own and records that page's number, so the caller must have called NewPage
// first. A nonzero alternate selects another block of the same sheet.
void CPrnAutoProjectAnchor::PutSectionFigure(int alternate, int placement) {
    SetItem(21, QStringLiteral("断面図"));
    if (placement == 1) {
        Put(kJouken, alternate ? QStringLiteral("11") : QStringLiteral("1"));
        return;
    }
    m_nLandFrom2 = m_nLandTo2 = m_pEngine ? m_pEngine->GetPageCount() : -1;
    Put(kJouken2, alternate ? QStringLiteral("0") : QStringLiteral("1"));
}

void CPrnAutoProjectAnchor::PrintJouken() {
    CAnchorData& d = *m_pData;
    Put(kJouken, QStringLiteral("0"));
    PutSectionFigure(1, 1);
    // Dashes first, since the branches below fill different items: method 12 leaves 95 to 97
    // untouched, and the other methods leave 92 and 94 to 97 untouched when the cut has no case of
    // its own.
    for (int i = 90; i <= 97; ++i)
        SetItem(i, QStringLiteral("-"));
    SetItem(90, CCalcDriver::CalcNameFromCase(m_pCase));
    SetItem(91, R(d.m_dPlanFs, 10, 13));
    SetItem(93, ShapeName(m_pCase, SHAPE_TOPOGRAPH));
    if (m_nMethod == 12) {
        SetItem(92, ShapeName(m_pCase, SHAPE_SLIDEFACE));
        const QString water = ShapeName(m_pCase, SHAPE_WATERLEVEL);
        SetItem(94, water.isEmpty() ? QStringLiteral("(水位なし)") : water);
        Put(kJouken, QStringLiteral("2"));
    } else {
        CProjectCutAncData& cut = m_pTaisakukou->GetBlocks().m_cutAnc;
        const CCase* before = cut.m_pCase;
        if (before) {
            const CProjectLineData& line = cut.m_line;
            SetItem(92, ShapeName(before, SHAPE_TOPOGRAPH));
            // The slip surface and the water level are each taken from the current case or from
            // the one before the cut, as their own flag says. The two choices are independent, so
            // they may come from different cases.
            SetItem(97, ShapeName(line.m_nSlipAfter ? m_pCase : before, SHAPE_SLIDEFACE));
            const QString water = ShapeName(line.m_nWaterAfter ? m_pCase : before, SHAPE_WATERLEVEL);
            SetItem(94, water.isEmpty() ? QStringLiteral("(水位なし)") : water);
            SetItem(95, R(line.m_dElevA, 10, 34));
            SetItem(96, R(line.m_dElevB, 10, 34));
        }
        Put(kJouken, QStringLiteral("12"));
    }
    NewPage(0, 0);
    SetItem(3, d.m_nForceKind ? QStringLiteral("許容アンカー力") : QStringLiteral("設計アンカー力"));
    SetItem(4, R(d.m_dA, 5, 39));
    // The angle of the first anchor stands for the whole list. An empty list has no front element,
    // so it is replaced by the missing value.
    SetItem(6, R(d.m_aAnchor.empty() ? DVK_NODATA : d.m_aAnchor.front().m_dTheta, 5, 39));
    SetItem(7, R(d.m_dLa, 4, 40));
    SetItem(5, R(d.Get_Td(), 8, 41));
    Put(kJouken, QStringLiteral("3"));
    int total = 0, ranges = 0;
    for (int i = 0; i < d.GetSizeStep(); ++i) {
        // The heading is printed before the step is tested, so it appears even if the first step
        // is empty; with no steps at all there is no heading.
        if (i == 0)
            Put(kJouken, QStringLiteral("4"));
        anchortext::SRange range;
        if (!anchortext::StepRange(d, i, range))
            continue;
        // a range without anchors in use shows blanks
        const bool any = range.nCount > 0;
        // The number is the step's own position, not a running count: if step 2 is empty, the
        // ranges printed are 1 and 3.
        SetItem(1, QString::asprintf("範囲 %2d", i + 1));
        SetItem(2, R(any ? range.start.x() : DVK_NODATA, 8, 33));
        SetItem(3, R(any ? range.start.y() : DVK_NODATA, 8, 34));
        SetItem(4, R(any ? range.end.x() : DVK_NODATA, 8, 33));
        SetItem(5, R(any ? range.end.y() : DVK_NODATA, 8, 34));
        SetItem(6, R(any ? range.dLength : DVK_NODATA, 6, 39));
        // GetAtStep is dereferenced without a test because StepRange has returned true, which it
        // does only for an existing step.
        SetItem(7, R(d.GetAtStep(i)->m_dTate, 6, 39));
        SetItem(8, QString::asprintf("%3d", range.nCount));
        Put(kJouken, QStringLiteral("5"));
        total += range.nCount;
        ++ranges;
    }
    // The total depends on the number of ranges printed, not on the anchors counted, so ranges
    // without used anchors still end in a total of 0.
    if (ranges > 0) {
        SetItem(8, QString::asprintf("%3d", total));
        Put(kJouken, QStringLiteral("6"));
    }
    SetItem(9, R(d.m_dMargin, 4, 40));
    SetItem(10, R(CCase::GetAnchorCondition(4), 4, 40));
    SetItem(11, R(d.m_dCutDistance, 6, 38));
    Put(kJouken, QStringLiteral("7"));
    SetJoukenItems();
}

void CPrnAutoProjectAnchor::PrintKekka() {
    CAnchorData& d = *m_pData;
    NewPage(1, 0);
    // Taken after NewPage, so that the range begins with the table's own page; m_nLandTo1 closes
    // it after the last foot.
    m_nLandFrom1 = m_pEngine ? m_pEngine->GetPageCount() : -1;
    // Head, row and foot blocks must come from the same set: 9, 10, 11 for method 12 and 13, 14,
    // 15 for the others.
    QString head = QStringLiteral("9"), row = QStringLiteral("10"), foot = QStringLiteral("11");
    if (m_nMethod == 12)
        SetItem(89, (d.m_nOrder == 0 ? QStringLiteral("上段から下段へ") : QStringLiteral("下段から上段へ")) +
                        QStringLiteral("打設する。"));
    else
        head = QStringLiteral("13"), row = QStringLiteral("14"), foot = QStringLiteral("15");
    Put(kKekka, QStringLiteral("8"));
    int count = kFirstLine;
    const std::vector<anchortext::SLine> lines = anchortext::Lines(d, m_nMethod);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The counter goes from 8 to 25 on the first page, which gives 18 lines, and breaks at 26.
        // It then restarts at 4 and gives 22 lines per page. The test comes before a line is
        // printed, so a table that exactly fills a page does not open an empty one.
        if (i == 0 || count % kPageLines == 0) {
            if (i != 0) {
                Put(kKekka, foot);
                NewPage(1, 0);
                count = kLaterLine;
            }
            Put(kKekka, head);
        }
        const anchortext::SLine& line = lines[i];
        const CAnchor* a = line.pAnchor;
        const SAnchorStageRow* r = line.pRow;
        // Each line writes dashes first and replaces those it has values for, so nothing of the
        // line before can remain in a line without an anchor or a row.
        SetItem(22, QStringLiteral("    -"));
        SetItem(23, QStringLiteral("    -"));
        SetItem(24, QStringLiteral("   -"));
        SetItem(25, QStringLiteral("   -"));
        SetItem(26, QStringLiteral("   -"));
        SetItem(27, QStringLiteral("    -"));
        SetItem(21, a ? QString::number(a->m_nStage) : QStringLiteral("-"));
        if (a) {
            SetItem(22, R(a->m_head.x(), 8, 33));
            SetItem(23, R(a->m_head.y(), 8, 34));
            SetItem(24, R(a->GetLengthFree(), 6, 39));
            SetItem(25, R(a->m_dTheta, 6, 39));
            if (IsValidValue(anchortext::Beta(a)))
                SetItem(26, R(anchortext::Beta(a), 6, 39));
        }
        if (r && IsValidValue(r->dFs))
            SetItem(27, N(r->dFs, 8, 13));
        SetItem(28, r ? CAnchorCalc::Judge(d, *r) : QStringLiteral("-"));
        // The remark is shown only on lines without an anchor, such as the cut stages added at the
        // end of Lines.
        SetItem(30, !a && r ? r->strRemark : QString());
        SetItem(31, QStringLiteral("    -"));
        SetItem(32, QStringLiteral("    -"));
        SetItem(33, QStringLiteral("      -"));
        if (r && IsValidValue(r->dCutHeight))
            SetItem(31, R(r->dCutHeight, 8, 34));
        if (r && IsValidValue(r->dFsBefore))
            SetItem(32, N(r->dFsBefore, 8, 13));
        if (r && IsValidValue(r->dCutVolume))
            SetItem(33, N(r->dCutVolume, 10, 38));
        Put(kKekka, row);
        ++count;
    }
    // Closes the last page; the earlier ones got their foot at the break. Without lines no head
    // was printed, so there is no foot either.
    if (!lines.empty())
        Put(kKekka, foot);
    m_nLandTo1 = m_pEngine ? m_pEngine->GetPageCount() : -1;
    if (d.m_nSelect >= 0 && d.m_bDesignSheet) {
        NewPage(0, 0);
        PrintDesignSheet();
        NewPage(1, 1);
        PutSectionFigure(0, 2);
    }
}

// Works with no selected anchor or no results: a or r is then null, and the figures taken from
// them print as missing. That happens when Print calls it alone, since an empty m_aResult never
// yields a row.
void CPrnAutoProjectAnchor::PrintDesignSheet() {
    CAnchorData& d = *m_pData;
    const CAnchor* a = d.GetArrayAnchor(d.m_nSelect);
    const SAnchorStageRow* r = a ? anchortext::RowOfAnchor(d, *a) : nullptr;
    const double fs = r ? r->dFs : DVK_NODATA;
    const int d13 = CUnitFilter::ValidDigit(13);
    const CConditionList* list = m_pCase ? m_pCase->GetConditionList() : nullptr;
    SetItem(101, list ? list->m_strSiteName : QString());
    SetItem(102, list ? list->m_strLineName : QString());
    SetItem(103, list ? list->m_strNote : QString());
    SetItem(1, R(d.m_dPlanFs, d13 + 11, 13));
    SetItem(2, R(r ? r->dSumS : DVK_NODATA, 14, 28));
    SetItem(3, R(r ? r->dSumT : DVK_NODATA, 14, 29));
    SetItem(4, anchortext::TanPhi(d));
    SetItem(5, R(d.m_dA, 5, 39));
    SetItem(28, QString::asprintf("%4d", a ? a->m_nStage : 0));
    SetItem(6, a ? Fixed2(a->m_dTheta, QString()) : QString());
    SetItem(7, QStringLiteral("(") + anchortext::Kakudo(d) + QStringLiteral(")"));
    SetItem(20, Fixed2(anchortext::Alpha(a), QStringLiteral("-  ")));
    // For angle kind 3, the angle to the slip surface, beta is suppressed here even if it is
    // known.
    SetItem(8,
            d.m_nAngleKind != 3 ? Fixed2(anchortext::Beta(a), QStringLiteral("-  ")) : QStringLiteral("-  "));
    SetItem(9, anchortext::Yokusi(d) + QStringLiteral("効果"));
    auto dash = [](const QString& s) { return s.isEmpty() ? QStringLiteral("-") : s; };
    SetItem(10, dash(d.m_strMaterial));
    SetItem(19, dash(d.m_strType));
    SetItem(11, dash(d.m_strStandard));
    SetItem(12, anchortext::AncType(d));
    SetItem(26, R(d.m_dTus, 8, 40));
    SetItem(27, d.m_bYieldOff || !IsValidValue(d.m_dTys) ? QStringLiteral("      -") : R(d.m_dTys, 8, 40));
    SetItem(13, R(d.m_dLa, 8, 40));
    SetItem(15, R(d.m_dTau, 9, 39));
    SetItem(16, R(d.m_dHiki, 8, 40));
    // The bond stress and the value that goes with it are shown or dashed together, so switching
    // the bond off hides both.
    const bool bond = !d.m_bBondOff && IsValidValue(d.m_dTauB);
    SetItem(14, bond ? R(d.m_dTauB, 9, 39) : QStringLiteral("      -"));
    SetItem(17, bond ? R(d.m_dU, 8, 40) : QStringLiteral("      -"));
    // dA is kept in metres and printed in millimetres
    SetItem(18, IsValidValue(d.m_dDA) ? QString::asprintf("%.0f", d.m_dDA * 1000.0) : QStringLiteral("-"));
    SetItem(21, R(d.Get_Td(), 13, 41));
    SetItem(22, R(d.Get_Td1(), 13, 41));
    SetItem(23, R(d.Get_MinTdForLa(), 13, 41));
    SetItem(24, R(fs, d13 + 11, 13));
    // a missing Fs compares below the required one
    const bool ok = IsValidValue(fs) && fs >= d.m_dPlanFs;
    // The two halves of the comparison are separate items but share one verdict. A required 1.20
    // with an Fs of 1.25 gives "≧" and OK, while a missing Fs gives "＜" and OUT.
    SetItem(80, GetFormatStr(fs, d13 + 2, d13) + (ok ? QStringLiteral(" ≧") : QStringLiteral(" ＜")));
    SetItem(81, GetFormatStr(d.m_dPlanFs, d13 + 2, d13) +
                    (ok ? QStringLiteral(" … OK") : QStringLiteral(" … OUT")));
    // Force kind 1 uses its own two blocks here and adds the pages of sheets 2 and 3; other kinds
    // go straight on to the total force page.
    const bool allowable = d.m_nForceKind == 1;
    Put(kSheet1, allowable ? QStringLiteral("0") : QStringLiteral("3"));
    Put(kSheet1, allowable ? QStringLiteral("2") : QStringLiteral("4"));

    // Item 10 is set again without the dash, so from here on an empty material stays blank.
    SetItem(10, d.m_strMaterial);
    SetItem(30, R(d.m_dTus, 7, 40));
    SetItem(31, R(d.m_dTys, 7, 40));
    SetItem(32, R(d.m_daTus, 4, 39));
    SetItem(34, R(d.m_daTys, 4, 39));
    // Tested before multiplying, because the product of a factor and the missing marker would look
    // like an ordinary number.
    SetItem(33, R(IsValidValue(d.m_dTus) ? d.m_daTus * d.m_dTus : DVK_NODATA, 7, 39));
    SetItem(35, R(IsValidValue(d.m_dTys) ? d.m_daTys * d.m_dTys : DVK_NODATA, 7, 39));
    SetItem(36, R(d.Get_MinTendon(), 7, 39));
    // The reduction is a ratio shown twice, as a percentage here and as it is in item 38: 0.65
    // gives "65".
    SetItem(37, IsValidValue(d.m_dReduction) ? QString::asprintf("%.0f", d.m_dReduction * 100)
                                             : QStringLiteral("-"));
    SetItem(38, R(d.m_dReduction, 4, 39));
    SetItem(39, R(d.Get_Td1(), 7, 39));
    if (allowable) {
        NewPage(0, 0);
        Put(kSheet2, !d.m_bYieldOff && IsValidValue(d.m_dTys) ? QStringLiteral("0") : QStringLiteral("1"));
    }
    SetItem(50, R(d.m_dLa, 6, 40));
    SetItem(51, R(d.m_dU, 7, 40));
    SetItem(52, R(d.m_dTauB, 5, 39));
    SetItem(53, R(d.m_dHiki, 5, 40));
    SetItem(56, R(d.m_dTau, 5, 39));
    SetItem(54, IsValidValue(d.m_dDA) ? QString::asprintf("%.0f", d.m_dDA * 1000.0) : QString());
    SetItem(57, R(d.Get_Td2sa(), 11, 39));
    SetItem(58, R(d.Get_Td2a(), 9, 39));
    SetItem(59, R(d.Get_MinTdForLa(), 9, 39));
    SetItem(60, R(d.Get_Td(), 8, 39));
    if (allowable) {
        NewPage(0, 0);
        Put(kSheet3, QStringLiteral("0"));
        // The block with the bond part needs both the bond check switched on and a computed Td2sa.
        Put(kSheet3,
            !d.m_bBondOff && IsValidValue(d.Get_Td2sa()) ? QStringLiteral("2") : QStringLiteral("1"));
    }
    NewPage(0, 0);
    PrintTotalForce();
}

// Must follow PrintDesignSheet, whose item 4 it reads. Unlike that sheet's verdict, a missing Fs
// or required value gives a dash here and not OUT.
void CPrnAutoProjectAnchor::PrintTotalForce() {
    CAnchorData& d = *m_pData;
    const CAnchor* a = d.GetArrayAnchor(d.m_nSelect);
    const SAnchorStageRow* r = a ? anchortext::RowOfAnchor(d, *a) : nullptr;
    const double fs = r ? r->dFs : DVK_NODATA;
    const QString form = d.m_nAngleKind == 3 ? kSheet4Sub : kSheet4;
    if (m_pFields && m_pFields->value(4) == QStringLiteral("-"))
        SetItem(4, QStringLiteral("-") + SameString(10, QStringLiteral(" ")));
    SetItem(85, QStringLiteral("総アンカー力の算出"));
    SetItem(86, QStringLiteral("安全率の照査"));
    const double beta = anchortext::Beta(a);
    // Beta is printed here for angle kind 3 as well, replacing the dash that PrintDesignSheet put
    // into this item.
    SetItem(8, Fixed2(beta, QStringLiteral("-  ")));
    SetItem(20, Fixed2(anchortext::Alpha(a), QStringLiteral("-  ")));
    SetItem(61, R(r ? r->dPo : DVK_NODATA, 12, 41));
    SetItem(28, QString::asprintf("%4d", a ? a->m_nStage : 0));
    const int d13 = CUnitFilter::ValidDigit(13);
    SetItem(73, R(fs, d13 + 3, 13));
    SetItem(75, R(d.m_dPlanFs, d13 + 3, 13));
    const bool b = IsValidValue(beta);
    // Restraint 0 keeps only the cos term, 1 only the sin term, and other values both; a dropped
    // term prints as 0.0. With beta 35.5 and restraint 2 the items read sin(35.50) and cos(35.50).
    // Without beta both are 0.0.
    SetItem(92, d.m_nRestraint != 0 && b ? QString::asprintf("sin(%.2f)", beta) : QStringLiteral("0.0"));
    SetItem(91, d.m_nRestraint == 1 ? QStringLiteral("0.0")
                                    : (b ? QString::asprintf("cos(%.2f)", beta) : QStringLiteral("0.0")));
    // the numbers the run used, so that the formula printed above them gives the Fs printed: dt as
    // computed (flag 0 adds it to the resistance, flag 1 takes it from the driving force)
    SetItem(93, GetFormatStr(r ? r->dTanPhi : DVK_NODATA, 8, CUnitFilter::ValidDigit(11)));
    SetItem(94, GetFormatStr(r ? r->dDs : DVK_NODATA, 8, CUnitFilter::ValidDigit(28)));
    SetItem(95, GetFormatStr(r ? r->dDt : DVK_NODATA, 8, CUnitFilter::ValidDigit(29)));
    if (IsValidValue(d.m_dPlanFs) && IsValidValue(fs)) {
        const bool ok = fs >= d.m_dPlanFs;
        SetItem(74, ok ? QStringLiteral("≧") : QStringLiteral("＜"));
        SetItem(76, ok ? QStringLiteral("OK") : QStringLiteral("OUT"));
        SetItem(77, ok ? QStringLiteral("いる。") : QStringLiteral("いない。"));
    } else {
        SetItem(74, QString());
        SetItem(76, QStringLiteral("-"));
        SetItem(77, QString());
    }
    // Gives 0 to 3: 2 for unequal horizontal spacing plus 1 for force kind 0. Unequal spacing with
    // kind 0, formula 1 and restraint 2 gives the block list "3,11,6".
    const int n = (d.IsSameHorizonSpace() ? 0 : 2) + (d.m_nForceKind == 0 ? 1 : 0);
    QString list = QString::asprintf("%d,11", n);
    static const char* const kFormula[2][3] = {{",7", ",8", ",9"}, {",4", ",5", ",6"}};
    // Keeps both indexes inside the 2 by 3 table. With other values the page is printed without a
    // formula block.
    if ((d.m_nFormula == 0 || d.m_nFormula == 1) && d.m_nRestraint >= 0 && d.m_nRestraint <= 2)
        list += QLatin1String(kFormula[d.m_nFormula][d.m_nRestraint]);
    Put(form, list);
}
