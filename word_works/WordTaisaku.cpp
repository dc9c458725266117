// The countermeasure Word report: a chapter per print kind in the frame of title, conditions and
// results, each result table with its header and rows and a page break when a row would pass line 40
// (the road's table: 50).
#include "WordTaisaku.h"

#include "Case.h"
#include "PlanBlocks.h"
#include "PlanKickUp.h"
#include "PrnAnchor.h"
#include "PrnAutoWater.h"
#include "PrnAutoWorks.h"
#include "PrnPileRange.h"
#include "PrnReport.h"
#include "PrnStages.h"
#include "ReportCatalogue.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordAnchor.h"
#include "WordOutputServer.h"
#include "WordTaisakuText.h"
#include "WorksPrintCommands.h"
#include "formulas/FormulaWordNames.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kPageLines = 40;
// Used only by WordRoadKekka, whose table begins on a fresh page of its own.
constexpr int kRoadPageLines = 50;

using wordtaisaku::FD;
using wordtaisaku::FDD;
using wordtaisaku::Z;

// Lists index from 0 and the tables count from 1, so index 0 prints as 1.
QString No(int i) {
    return CWordTaisaku::FormatInt(i + 1, INT_MIN, QString());
}

// The case a block's calculation ran on, else the report's.
CCase* BlockCase(const CPlanBlockLinks& block, CCase* report) {
    // The result is null when neither the block nor the report has a case, so callers test it
    // before asking for the seismic flag.
    return block.m_pCase ? block.m_pCase : report;
}

// The field is filled first and the block written after it. The same order holds for the other
// blocks here: a value set after its WordBlock call would come too late for that block.
void Komidasi(CWordTaisaku& job, const QString& text) {
    job.SetWordField(Z("Komidasi"), text);
    job.WordBlock(Z("ZP_DVKTAISAKU_Komidasi"), 1);
}

// The seismic flag of the case a block's calculation ran on (else the report's).
bool Seismic(const CPlanBlockLinks& block, CCase* report) {
    // Both seismic codes, 1 and 2, count as seismic here, so a seismic-only case also gets the
    // wide tables with the N and Q columns. With no case at all the answer is false and the narrow
    // tables are used.
    const CCase* c = BlockCase(block, report);
    return c && c->GetQuake() != 0;
}

} // namespace

// Opens the template, then lets the print kind pick one chapter. The chapters registered in
// RegisterTaisakuReports all enter through this method, so a new kind needs a case here as well as
// an entry there.
void CWordTaisaku::WordTaisaku() {
    if (!m_pWordServer)
        return;
    // The template has to be open before any block is written, since the chapters refer to blocks
    // only by name.
    m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_TAISAKU.docx"), true);
    // Kept in the member because the chapter methods read their data through it. Most of them
    // dereference it without a test, so they may only run inside the check that follows.
    m_pTaisakukou = GetWorks();
    if (m_pTaisakukou) {
        switch (GetPrintKind()) {
        case 1:
            WordAutoHaido();
            break;
        case 2:
            WordAutoMorido();
            break;
        case 3:
            WordAutoRoad();
            break;
        case 4:
            WordAutoTika();
            break;
        case 5:
            WordAutoHane();
            break;
        case 16:
            WordAutoPerDateWater();
            break;
        // Both anchor kinds share one writer, a free function that takes the print job instead of
        // this object.
        case 14:
        case 15:
            WordProjectAnchor(m_job, m_pTaisakukou);
            break;
        case 8:
            WordTaisakuPr();
            break;
        case 9:
            WordTaisakuHane();
            break;
        case 12:
            WordProjectKirido();
            break;
        case 13:
            WordProjectMorido();
            break;
        default:
            break;
        }
    }
    // Written on every path that opened the template, also when there are no works or the kind has
    // no chapter, so the document is closed in the same way each time.
    WordBlock(QStringLiteral("Ｅｎｄ"));
}

// Writes the planned safety factors and the seismic coefficient in the block that suits the case's
// seismic flag. Without a case the three values are passed as missing and the flag counts as 0,
// which gives the normal-only block.
void CWordTaisaku::WordAutoCase() {
    SetWordField(Z("PFsN"), FDD(m_pCase ? m_pCase->m_dPlanFs : DVK_NODATA, 14));
    SetWordField(Z("PFsQ"), FDD(m_pCase ? m_pCase->m_dPlanFsQuake : DVK_NODATA, 14));
    SetWordField(Z("Kh"), FD(m_pCase ? m_pCase->m_dKh : DVK_NODATA, 21));
    const int quake = m_pCase ? m_pCase->GetQuake() : 0;
    // 0 is normal only, 2 is seismic only, and any other value takes the block for both, which is
    // 4 lines high instead of 3.
    if (quake == 0)
        WordBlock(Z("ZP_AutoCase_N"), 3);
    else if (quake == 2)
        WordBlock(Z("ZP_AutoCase_Q"), 3);
    else
        WordBlock(Z("ZP_AutoCase_NQ"), 4);
}

namespace {

// The opening of a chapter: title, "入力条件" and the case block.
void ChapterHead(CWordTaisaku& job, const QString& title) {
    // Uses 7 lines, or 8 when the case covers both states: 3 for the title, 1 for the heading and
    // 3 or 4 for the case block. The conditions of the chapter follow directly below.
    job.SetWordField(Z("HeadTitle"), title);
    job.WordBlock(Z("ZP_DVKTAISAKU_TITLE"), 3);
    Komidasi(job, QStringLiteral("入力条件"));
    job.WordAutoCase();
}

// A gap and the "計算結果" heading.
void ResultsHeading(CWordTaisaku& job) {
    job.WordBlock(Z("SpaceLine2"), 1);
    Komidasi(job, QStringLiteral("計算結果"));
}

// One row of a result table: a page break and the header again when the row would pass the page.
void TableRow(CWordTaisaku& job, const QString& head, int headLines, const QString& row,
              int pageLines = kPageLines) {
    // Checks before writing whether one more line still fits. With a limit of 40, a counter at 39
    // gives 40 and the row stays; a counter at 40 gives 41, so the page is broken and the header
    // repeated first. Rows are therefore assumed to be one line high.
    if (job.m_nWordLine + 1 > pageLines) {
        job.WordPageBreak();
        job.WordBlock(head, headLines);
    }
    // The caller must have filled the row's fields already; only the header and the row block are
    // written here.
    job.WordBlock(row, 1);
}

// A result table: the header when the list has rows, then each row numbered by its index; a null
// row writes nothing more, the others are filled and written.
template <typename Row, typename Fill>
void ResultRows(CWordTaisaku& job, const CRowArray<Row>& list, const QString& head, int headLines,
                const QString& row, Fill fill, int pageLines = kPageLines) {
    // An empty list writes nothing, not even the header. The header's own fields must be set by
    // the caller before this call, because they are not set again when TableRow repeats the header
    // on a later page.
    if (list.GetSize() > 0)
        job.WordBlock(head, headLines);
    // Numbers follow the position in the list, not the count of printed rows: with a null at index
    // 1, the rows at indexes 0 and 2 print as 1 and 3.
    for (int i = 0; i < list.GetSize(); ++i) {
        job.SetWordField(Z("No"), No(i));
        if (const Row* r = list.GetAt(i)) {
            // The callback only sets fields. Writing the row is left to TableRow, so the page
            // check is the same for each table built this way.
            fill(*r);
            TableRow(job, head, headLines, row, pageLines);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Soil removal and counterweight fill (one construction, the fill's the mirror of the cut) and
// road cut and fill

namespace {

// The full-width field names of this section are plain char literals decoded as UTF-8, so the
// source has to be compiled with UTF-8 literals or the names will not match the template.
void Set(CWordTaisaku& job, const char* name, const QString& text) {
    job.SetWordField(QString::fromUtf8(name), text);
}

// The counterpart of Set for blocks. The line count has to agree with the block's height in the
// template, as the page check of the tables depends on the lines used.
void Put(CWordTaisaku& job, const char* name, int lines) {
    job.WordBlock(QString::fromUtf8(name), lines);
}

// A missing value is passed through unrounded, so the formatter still recognises it as missing;
// rounding could turn the marker into an ordinary number.
double RoundClass(double v, int valueClass) {
    return IsValidValue(v) ? CUnitFilter::RoundUnit(v, valueClass) : v;
}

// A gradient 1 : n; blank when n is missing.
QString Gradient(const QString& prefix, const QString& n) {
    // Without the test, a missing gradient would leave a lone "1: " in the table.
    return n.isEmpty() ? n : prefix + n;
}

// A mode outside the range is treated as 0. The conditions and the results both go through here,
// so they agree on the mode, and the result can index the four-entry tables below: 0 base height,
// 1 base width, 2 slope height, 3 gradient. A fifth mode would need those tables extended.
int SlopeMode(const CSlopeWorksData& d) {
    return d.m_nMode >= 0 && d.m_nMode < CSlopeWorksData::kModes ? d.m_nMode : 0;
}

// The fill material with the slip surface's treatment at the toe and the head (the road's strengths
// cut down).
void MaterialBlock(CWordTaisaku& job, const CFillWorks& fill, bool road) {
    const CFillMaterial& m = fill.m_material;
    Set(job, "Ｍｏｒｉｄｏ", QStringLiteral("地層"));
    Set(job, "Ｎａｍｅ", CWordTaisaku::EscapeXml(m.m_strName));
    Set(job, "Ｓｏｉｌ", m.m_strSoilName);
    Set(job, "Ｇｔ", FD(m.m_dGammaT, 16));
    Set(job, "Ｇｓａｔ", FD(m.m_dGammaSat, 15));
    Set(job, "Ｆａｉ", FD(m.m_dPhi, 10));
    // The tangent is derived from the angle, so it is left blank when the angle is missing.
    Set(job, "ＴａｎＦａｉ", IsValidValue(m.m_dPhi) ? CWordTaisaku::FormatTanPhi(m.m_dPhi, true) : QString());
    Set(job, "Ｃ", FD(m.m_dC, 3));
    // Index 0 and 1 are the two ends of the slip surface; the strength loop below uses the same
    // index for the fields ending in １ and ２.
    Set(job, "Ｍａｔｔａｎ", FillExtensionText(fill, 0, road));
    Set(job, "Ｔｏｕｂｕ", FillExtensionText(fill, 1, road));
    double c[2], phi[2];
    const char* names[2][3] = {{"Ｆａｉ１", "ＴａｎＦａｉ１", "Ｃ１"},
                               {"Ｆａｉ２", "ＴａｎＦａｉ２", "Ｃ２"}};
    for (int k = 0; k < 2; ++k) {
        // Hands back cohesion first and the angle second, whereas the field names are listed as
        // angle, tangent, cohesion.
        FillExtensionStrength(fill, k, c[k], phi[k]);
        // Only the printed angle and cohesion are rounded. The tangent two lines below is formed
        // from the unrounded angle, so it can differ slightly from the tangent of the angle shown.
        const double phiR = RoundClass(phi[k], 10), cR = RoundClass(c[k], 3);
        Set(job, names[k][0], road ? FDD(phiR, 10) : FD(phiR, 10));
        Set(job, names[k][1], IsValidValue(phi[k]) ? CWordTaisaku::FormatTanPhi(phi[k], true) : QString());
        Set(job, names[k][2], road ? FDD(cR, 3) : FD(cR, 3));
    }
    Put(job, "ＺＰ＿ＭｏｒｉｄｏＪｏｕｋｅｎ", 11);
}

// Fills the fields for the quantity that is varied, the ones held fixed and the range, then picks
// one of seven block layouts by mode and by what stays fixed. The cut and the fill share the
// layouts and differ only in their wording.
void SlopeConditions(CWordTaisaku& job, const CSlopeWorksData& d, bool fill) {
    const int mode = SlopeMode(d);
    // GetParam is not a const method, hence the cast; the parameters are only read here.
    const CSlopeWorksParam& p = const_cast<CSlopeWorksData&>(d).GetParam(mode);
    const QStringList changes = fill ? QStringList{QStringLiteral("天端高変化"), QStringLiteral("天端幅変化"),
                                                   QStringLiteral("法高変化"), QStringLiteral("法勾配変化")}
                                     : QStringList{QStringLiteral("基面高変化"), QStringLiteral("基面幅変化"),
                                                   QStringLiteral("法高変化"), QStringLiteral("法勾配変化")};
    const QString height = fill ? QStringLiteral("天端高") : QStringLiteral("基面高");
    const QString width = fill ? QStringLiteral("天端幅") : QStringLiteral("基面幅");
    const QString point = fill ? QStringLiteral("法尻") : QStringLiteral("法肩");
    Set(job, "Ｍｉｄａｓｉ", changes.value(mode));
    Put(job, "ＺＰ＿ＤＶＫＴＡＩＳＡＫＵ＿ＭＩＤＡＳＩ", 1);
    // The varied quantity has no single value to show: in mode 3 the gradient is given by the
    // range below, and in mode 2 the slope height is.
    if (mode != 3)
        Set(job, "ＮｏｒｉＫｏｕｂａｉ", Gradient(QStringLiteral("1: "), FD(p.m_dGradient, 38)));
    if (mode != 2)
        Set(job, "ＮｏｒｉＴａｋａ", FD(p.m_dHeight, 34));
    Set(job, "ＫｏｄａｎＨａｂａ", FD(p.m_dBermWidth, 33));
    Set(job, "ＫｏｄａｎＫｏｕｂａｉ", FD(p.m_dBermGradient, 39));
    // Mode 1 varies the base width, so the base height is its one fixed base value and takes the
    // unnumbered pair of fields. Modes 2 and 3 show two fixed quantities and use the pairs
    // numbered １ and ２.
    if (mode == 1) {
        Set(job, "Ｎａｍｅ", height);
        Set(job, "Ｖａｌｕｅ", FD(p.m_dBaseHeight, 34));
    }
    if (mode == 2 || mode == 3) {
        Set(job, "Ｎａｍｅ１", height);
        Set(job, "Ｖａｌｕｅ１", FD(p.m_dBaseHeight, 34));
    }
    if (mode != 2)
        Set(job, "Ｃｈａｎｇｅ", changes.value(mode));
    // The format class of the range follows the varied quantity and matches the class SlopeResults
    // uses for that value: heights 34, widths 33, gradients 38.
    static constexpr int kRangeClass[4] = {34, 33, 34, 38};
    Set(job, "Ｍｉｎ", FD(p.m_dMin, kRangeClass[mode]));
    Set(job, "Ｍａｘ", FD(p.m_dMax, kRangeClass[mode]));
    Set(job, "Ｐｉｔｃｈ", FD(p.m_dStep, kRangeClass[mode]));
    const bool widthKept = p.m_nFix == 1;
    // With the base width itself varied there is no choice between a kept width and a fixed point,
    // so this mode has a single layout and ends here.
    if (mode == 1) {
        Put(job, "ＺＰ＿ＨａｉｄｏＪｏｕｋｅｎ＿３", 3);
        return;
    }
    // In mode 0 the base height is varied, which leaves the unnumbered pair free for the width or
    // the point. In modes 2 and 3 the height already holds pair １, so this goes into ２.
    const char* nameField = mode == 0 ? "Ｎａｍｅ" : "Ｎａｍｅ２";
    if (widthKept) {
        Set(job, nameField, width);
        Set(job, mode == 0 ? "Ｖａｌｕｅ" : "Ｖａｌｕｅ２", FD(p.m_dBaseWidth, 33));
    } else {
        Set(job, nameField, point);
        Set(job, "Ｘ", FD(p.m_dPointX, 33));
        Set(job, "Ｙ", FD(p.m_dPointY, 34));
    }
    // Rows are modes; the first column is the layout with a fixed point, the second the one with a
    // kept width. Mode 2 with the width kept gives block 4, with a fixed point block 5. The row
    // for mode 1 is not reached because that mode has returned above.
    static constexpr int kBlock[4][2] = {{2, 1}, {3, 3}, {5, 4}, {7, 6}};
    job.WordBlock(QStringLiteral("ＺＰ＿ＨａｉｄｏＪｏｕｋｅｎ＿") +
                      CWordTaisaku::ToZenkakuNo(kBlock[mode][widthKept ? 1 : 0]),
                  3);
}

// Chooses header and row blocks from two questions, whether the slope's reference point moves and
// whether the case is seismic, then lets ResultRows print the list of the active mode.
void SlopeResults(CWordTaisaku& job, const CSlopeWorksData& d, bool fill, bool seismic) {
    const int mode = SlopeMode(d);
    // When the width is kept or is itself varied, the point differs from row to row and its X and
    // Y are printed. Otherwise the point is fixed and the resulting base width is printed instead.
    const bool shoulderMoves = mode == 1 || const_cast<CSlopeWorksData&>(d).GetParam(mode).m_nFix == 1;
    const QString point = fill ? QStringLiteral("法尻") : QStringLiteral("法肩");
    const QStringList names = fill ? QStringList{QStringLiteral("天端高"), QStringLiteral("天端幅"),
                                                 QStringLiteral("法高"), QStringLiteral("法勾配")}
                                   : QStringList{QStringLiteral("基面高"), QStringLiteral("基面幅"),
                                                 QStringLiteral("法高"), QStringLiteral("法勾配")};
    // A gradient has no unit, so mode 3 blanks the field that shows metres for the other modes.
    Set(job, "Ｕｎｉｔ１", mode == 3 ? QString() : QStringLiteral("(m)"));
    Set(job, "Ｎａｍｅ１", names.value(mode));
    int head, row;
    if (shoulderMoves) {
        Set(job, "ＮａｍｅＸ", point + QStringLiteral(" X"));
        Set(job, "ＮａｍｅＹ", point + QStringLiteral(" Y"));
        // The row block is always the header's number plus 1, and the seismic pair lies 6 above
        // the normal one: a moving point gives 0 and 1, or 6 and 7 with seismic columns.
        head = seismic ? 6 : 0;
        row = seismic ? 7 : 1;
    } else {
        Set(job, "Ｎａｍｅ２", fill ? QStringLiteral("天端幅") : QStringLiteral("基面幅"));
        head = seismic ? 9 : 3;
        row = seismic ? 10 : 4;
    }
    Set(job, "ＮａｍｅＶ", fill ? QStringLiteral("盛土量") : QStringLiteral("切土量"));
    const QString headBlock =
        QStringLiteral("ＺＰ＿ＨａｉｄｏＫｅｋｋａ＿ＨＥＡＤ＿") + CWordTaisaku::ToZenkakuNo(head);
    const QString rowBlock =
        QStringLiteral("ＺＰ＿ＨａｉｄｏＫｅｋｋａ＿ＤＡＴＡ＿") + CWordTaisaku::ToZenkakuNo(row);
    // The callback sets the fields of all four layouts, with point, width, N and Q values alike,
    // so it does not need to know which row block was chosen.
    ResultRows(job, d.GetResult(mode), headBlock, seismic ? 3 : 2, rowBlock,
               [&job, mode](const CSlopeWorksResult& r) {
                   switch (mode) {
                   case 0:
                       Set(job, "Ｖａｌｕｅ１", FD(r.m_dBaseHeight, 34));
                       break;
                   case 1:
                       Set(job, "Ｖａｌｕｅ１", FD(r.m_dBaseWidth, 33));
                       break;
                   case 2:
                       Set(job, "Ｖａｌｕｅ１", FD(r.m_dHeight, 34));
                       break;
                   default:
                       Set(job, "Ｖａｌｕｅ１",
                           Gradient(QStringLiteral("1: "), FD(r.m_dGradient, 38)) + QStringLiteral("  "));
                       break;
                   }
                   Set(job, "Ｖａｌｕｅ２", FD(r.m_dBaseWidth, 33));
                   Set(job, "Ｘ", FD(r.m_dPointX, 33));
                   Set(job, "Ｙ", FD(r.m_dPointY, 34));
                   Set(job, "ＦｓＮ", FDD(r.m_dFsN, 13));
                   Set(job, "ＰｒＮ", FDD(r.m_dPrN, 25));
                   Set(job, "ＦｓＱ", FDD(r.m_dFsQ, 13));
                   Set(job, "ＰｒＱ", FDD(r.m_dPrQ, 25));
                   Set(job, "ＶａｌｕｅＶ", FDD(r.m_dVolume, 38));
               });
}

} // namespace

// The usual frame of a chapter: head with case, conditions, results heading, results table. The
// order of the calls is the order on the page.
void CWordTaisaku::WordAutoHaido() {
    ChapterHead(*this, QStringLiteral("排土工計算"));
    WordHaidoJouken();
    ResultsHeading(*this);
    WordHaidoKekka();
}

void CWordTaisaku::WordHaidoJouken() {
    SlopeConditions(*this, *m_pTaisakukou->GetHaidoData(), false);
}

void CWordTaisaku::WordHaidoKekka() {
    // The seismic flag comes from the case the calculation ran on, which need not be the report's
    // case; the columns then match the stored results.
    const CHaidoData& d = *m_pTaisakukou->GetHaidoData();
    SlopeResults(*this, d, false, Seismic(d, m_pCase));
}

void CWordTaisaku::WordAutoMorido() {
    ChapterHead(*this, QStringLiteral("押さえ盛土工計算"));
    WordMoridoJouken();
    ResultsHeading(*this);
    WordMoridoKekka();
}

// Unlike the cut, the fill needs its material, so that block comes first and a spacer line
// separates it from the slope conditions.
void CWordTaisaku::WordMoridoJouken() {
    const CMoridoData& d = *m_pTaisakukou->GetMoridoData();
    MaterialBlock(*this, d, false);
    WordBlock(Z("SpaceLine2"), 1);
    SlopeConditions(*this, d, true);
}

void CWordTaisaku::WordMoridoKekka() {
    const CMoridoData& d = *m_pTaisakukou->GetMoridoData();
    SlopeResults(*this, d, true, Seismic(d, m_pCase));
}

// There is no ResultsHeading call here because WordRoadKekka writes the heading itself, after its
// own page break and only if there are results.
void CWordTaisaku::WordAutoRoad() {
    ChapterHead(*this, QStringLiteral("道路切り盛り工計算"));
    WordRoadJouken();
    WordRoadKekka();
}

void CWordTaisaku::WordRoadJouken() {
    const CKiriMoriData& d = *m_pTaisakukou->GetKiriMoriData();
    Set(*this, "Ｍｉｄａｓｉ", QStringLiteral("法形状の設定"));
    Put(*this, "ＺＰ＿ＤＶＫＴＡＩＳＡＫＵ＿ＭＩＤＡＳＩ", 1);
    // Maps the six printed columns of each side to the twelve stored stages, which alternate
    // between the sides in groups of three. The fourth column on the left (s = 3) reads stage 6
    // and fills the fields ending in ４.
    static constexpr int kSide[2][6] = {{0, 1, 2, 6, 7, 8}, {3, 4, 5, 9, 10, 11}};
    for (int side = 0; side < 2; ++side) {
        Set(*this, "Ｈｅａｄ", side == 0 ? QStringLiteral("左側") : QStringLiteral("右側"));
        for (int s = 0; s < 6; ++s) {
            const CKiriMoriStage& st = d.m_stage[static_cast<size_t>(kSide[side][s])];
            const QString k = ToZenkakuNo(s + 1);
            SetWordField(QStringLiteral("ＮｏｒｉＫｏｕｂａｉ") + k,
                         Gradient(QStringLiteral(" 1: "), FDD(st.m_dGradient, 38)));
            SetWordField(QStringLiteral("ＮｏｒｉＴａｋａ") + k, FDD(st.m_dHeight, 34));
            SetWordField(QStringLiteral("ＫｏｄａｎＨａｂａ") + k, FDD(st.m_dBermWidth, 33));
            SetWordField(QStringLiteral("ＫｏｄａｎＫｏｕｂａｉ") + k, FDD(st.m_dBermGradient, 39));
            SetWordField(QStringLiteral("Ｒｅｐ") + k, FormatInt(st.m_nRepeat, INT_MIN, QString()));
            SetWordField(QStringLiteral("Ｄｉｒ") + k, RoadStageDirection(st));
        }
        Put(*this, "ＺＰ＿ＲｏａｄＣｕｔ＿０", 8);
    }
    WordBlock(Z("SpaceLine2"), 1);
    // The loop leaves the field at the right side's label, so it is blanked before the blocks that
    // belong to neither side.
    Set(*this, "Ｈｅａｄ", QString());
    // Any mode other than 1 is handled as 0, here and in WordRoadKekka, so conditions and results
    // refer to the same mode.
    const int mode = d.m_nMode == 1 ? 1 : 0;
    const CKiriMoriMode& m = d.m_mode[static_cast<size_t>(mode)];
    Set(*this, "Ｃｈａｎｇｅ",
        mode == 1 ? QStringLiteral("道路センター標高変化") : QStringLiteral("道路センター位置変化"));
    // Names the fixed coordinate, so it is the opposite of the varied one: if the centre's
    // elevation changes, its position is given, and the other way round.
    Set(*this, "ＣｅｎｔｅｒＮａｍｅ", mode == 1 ? QStringLiteral("位置") : QStringLiteral("標高"));
    Set(*this, "ＬｅｆｔＷ", FDD(m.m_dLeftWidth, 33));
    Set(*this, "ＬｅｆｔＫｏｕｂａｉ", FDD(m.m_dLeftGradient, 39));
    Set(*this, "ＲｉｇｈｔＷ", FDD(m.m_dRightWidth, 33));
    Set(*this, "ＲｉｇｈｔＫｏｕｂａｉ", FDD(m.m_dRightGradient, 39));
    Set(*this, "ＣｅｎｔｅｒＶａｌｕｅ", FDD(m.m_dGiven, 34));
    Set(*this, "Ｍｉｎ", FDD(m.m_dMin, 34));
    Set(*this, "Ｍａｘ", FDD(m.m_dMax, 34));
    Set(*this, "Ｐｉｔｃｈ", FDD(m.m_dStep, 34));
    Put(*this, "ＺＰ＿ＲｏａｄＣｕｔ＿１", 4);
    WordBlock(Z("SpaceLine2"), 1);
    MaterialBlock(*this, d, true);
}

void CWordTaisaku::WordRoadKekka() {
    const CKiriMoriData& d = *m_pTaisakukou->GetKiriMoriData();
    const int mode = d.m_nMode == 1 ? 1 : 0;
    Set(*this, "Ｎａｍｅ１", QStringLiteral("センター"));
    Set(*this, "Ｎａｍｅ２", mode == 0 ? QStringLiteral("距離") : QStringLiteral("標高"));
    const CRowArray<CKiriMoriResult>& rows = d.m_mode[static_cast<size_t>(mode)].m_result;
    // Without results the chapter ends after the conditions, with no empty page and no heading.
    if (rows.GetSize() == 0)
        return;
    // the table starts on a page of its own with its own heading
    const bool seismic = Seismic(d, m_pCase);
    WordPageBreak();
    Komidasi(*this, QStringLiteral("計算結果"));
    ResultRows(
        *this, rows, Z("ZP_RoadCut_HEAD_") + ToZenkakuNo(seismic ? 5 : 2), seismic ? 4 : 2,
        Z("ZP_RoadCut_DATA_") + ToZenkakuNo(seismic ? 6 : 3),
        [this, mode](const CKiriMoriResult& r) {
            // The first column is the varied centre coordinate, the elevation in mode 1 and the
            // distance otherwise, in agreement with the header text set above.
            Set(*this, "Ｖａｌｕｅ１", mode == 1 ? FD(r.m_dCentreY, 34) : FD(r.m_dCentreX, 33));
            Set(*this, "ＬＸ", FD(r.m_dLeftX, 33));
            Set(*this, "ＬＹ", FD(r.m_dLeftY, 34));
            Set(*this, "ＲＸ", FD(r.m_dRightX, 33));
            Set(*this, "ＲＹ", FD(r.m_dRightY, 34));
            Set(*this, "ＦｓＮ", FDD(r.m_dFsN, 13));
            Set(*this, "ＰｒＮ", FDD(r.m_dPrN, 25));
            Set(*this, "ＦｓＱ", FDD(r.m_dFsQ, 13));
            Set(*this, "ＰｒＱ", FDD(r.m_dPrQ, 25));
            Set(*this, "ＣｕｔＶ", FDD(r.m_dCutVolume, 38));
            Set(*this, "ＲａｉｓｅＶ", FDD(r.m_dFillVolume, 38));
        },
        kRoadPageLines);
}

// ---------------------------------------------------------------------------------------------
// Groundwater lowering

void CWordTaisaku::WordAutoTika() {
    ChapterHead(*this, QStringLiteral("地下水位変化計算"));
    WordTikaJouken();
    ResultsHeading(*this);
    WordTikaKekka();
}

void CWordTaisaku::WordTikaJouken() {
    const CGroundWaterData& d = *m_pTaisakukou->GetGroundWaterData();
    const int mode = d.m_nMode == 1 ? 1 : 0;
    SetWordField(Z("Midasi"), mode == 0 ? QStringLiteral("平行水位変化") : QStringLiteral("くさび水位変化"));
    WordBlock(Z("ZP_DVKTAISAKU_MIDASI"), 1);
    const size_t m = static_cast<size_t>(mode);
    // The range is stored separately for each mode, so the values of the mode not in use stay out
    // of the report.
    SetWordField(Z("Min"), FD(d.m_dMin[m], 38));
    SetWordField(Z("Max"), FD(d.m_dMax[m], 38));
    SetWordField(Z("Pitch"), FD(d.m_dStep[m], 38));
    // A parallel shift is fully described by its range; the two points and the rule for the
    // outside belong to the wedge-shaped change only.
    if (mode == 0) {
        WordBlock(Z("ZP_UnderWater_0"), 3);
        return;
    }
    SetWordField(Z("X1"), FD(d.m_dX1, 33));
    SetWordField(Z("Y1"), FD(d.m_dY1, 34));
    SetWordField(Z("X2"), FD(d.m_dX2, 33));
    SetWordField(Z("Y2"), FD(d.m_dY2, 34));
    // Other values leave the field untouched instead of choosing a text for them.
    if (d.m_nOutside == 0 || d.m_nOutside == 1)
        SetWordField(Z("Jouken"), d.m_nOutside == 0 ? QStringLiteral("平行") : QStringLiteral("延長"));
    WordBlock(Z("ZP_UnderWater_1"), 3);
}

void CWordTaisaku::WordTikaKekka() {
    const CGroundWaterData& d = *m_pTaisakukou->GetGroundWaterData();
    const CCase* c = BlockCase(d, m_pCase);
    const bool seismic = c && c->GetQuake() != 0;
    // Normal tables use header 2 and row 3, seismic ones header 5 and row 6; the seismic header is
    // a line higher.
    const QString head = Z("ZP_UnderWater_HEAD_") + ToZenkakuNo(seismic ? 5 : 2);
    const QString row = Z("ZP_UnderWater_DATA_") + ToZenkakuNo(seismic ? 6 : 3);
    const int headLines = seismic ? 3 : 2;
    ResultRows(*this, d.m_result[d.m_nMode == 1 ? 1 : 0], head, headLines, row,
               [this](const CWaterChangeResult& r) {
                   SetWordField(QStringLiteral("ｈ"), FD(r.m_dChange, 34));
                   SetWordField(Z("FsN"), FDD(r.m_dFsN, 13));
                   SetWordField(Z("PrN"), FDD(r.m_dPrN, 25));
                   SetWordField(Z("FsQ"), FDD(r.m_dFsQ, 13));
                   SetWordField(Z("PrQ"), FDD(r.m_dPrQ, 25));
               });
}

// ---------------------------------------------------------------------------------------------
// Kick-up of the slip surface

void CWordTaisaku::WordAutoHane() {
    ChapterHead(*this, QStringLiteral("はね上げ計算"));
    WordAutoHaneJouken();
    ResultsHeading(*this);
    WordAutoHaneKekka();
}

void CWordTaisaku::WordAutoHaneJouken() {
    const CHaneageData& d = *m_pTaisakukou->GetHaneageData();
    // Keeps the index within the texts in kChange: 0 elevation, 1 horizontal distance, 2 kick-up
    // angle.
    const int mode = d.m_nMode >= 0 && d.m_nMode < CHaneageData::kModes ? d.m_nMode : 0;
    const CHaneageMode& md = d.GetMode(mode);
    static const QString kChange[] = {QStringLiteral("標高変化"), QStringLiteral("水平距離変化"),
                                      QStringLiteral("はね上げ角度変化")};
    SetWordField(Z("Change"), kChange[mode]);
    // Modes 0 and 1 search for the position, so they state how the angle is determined. Mode 2
    // varies the angle and states the fixed point instead.
    if (mode < 2) {
        SetWordField(Z("Pos"), md.m_nPosType > 1 ? QStringLiteral("接線") : QStringLiteral("水平"));
        const CPlanData* given = md.m_plan.GetFirstData();
        // Only position type 1 has an angle of its own, taken from the first plan entry and blank
        // if there is none. The other types print the rule that derives it from the stratum's
        // friction angle.
        SetWordField(Z("Angle"), md.m_nPosType == 1 ? (given ? FD(given->m_dAngle, 39) : QString())
                                                    : QStringLiteral("45-(地層φ/2)"));
    } else {
        SetWordField(Z("X"), FD(md.m_dX, 33));
        SetWordField(Z("Y"), FD(md.m_dY, 34));
    }
    double c = DVK_NODATA, phi = DVK_NODATA;
    d.GetKyoudo(c, phi);
    // When the strength comes from the strata there is no single number to print, so all three
    // fields carry the same explanatory text.
    if (CPlanKickUp::UsesStratumStrength(d)) {
        for (const char* f : {"C", "Fai", "TanFai"})
            SetWordField(Z(f), CPlanKickUp::StratumStrengthText());
    } else {
        SetWordField(Z("C"), FD(CUnitFilter::RoundUnit(c, 3), 3));
        SetWordField(Z("Fai"), FD(CUnitFilter::RoundUnit(phi, 10), 10));
        // Formed from the unrounded angle, as in MaterialBlock.
        SetWordField(Z("TanFai"), FormatTanPhi(phi, true));
    }
    // Class 39 formats the angles of mode 2, class 38 the lengths of the other two modes.
    const int rangeClass = mode == 2 ? 39 : 38;
    SetWordField(Z("Min"), FD(md.m_dMin, rangeClass));
    SetWordField(Z("Max"), FD(md.m_dMax, rangeClass));
    SetWordField(Z("Pitch"), FD(md.m_dStep, rangeClass));
    WordBlock(mode == 2 ? Z("ZP_Haneage_7") : Z("ZP_Haneage_0"), 5);
}

void CWordTaisaku::WordAutoHaneKekka() {
    const CHaneageData& d = *m_pTaisakukou->GetHaneageData();
    const CCase* c = BlockCase(d, m_pCase);
    const int quake = c ? c->GetQuake() : 0;
    // Unlike the other chapters, this one tells the seismic codes apart: code 1 prints both states
    // side by side, while the others print one state in a shared single-state layout.
    const bool both = quake == 1, seismicOnly = quake == 2;
    const QString head = Z("ZP_Haneage_HEAD_") + ToZenkakuNo(both ? 4 : 1);
    const QString row = Z("ZP_Haneage_DATA_") + ToZenkakuNo(both ? 5 : 2);
    // The single-state header needs a label saying which state its columns show; the header for
    // both states does not use this branch.
    if (!both)
        SetWordField(Z("NQ"), seismicOnly ? QStringLiteral("(地震時)") : QStringLiteral("(常時)"));
    ResultRows(*this, d.GetMode(d.m_nMode).m_result, head, 3, row,
               [this, seismicOnly](const CHaneageResult& r) {
                   SetWordField(Z("X"), FD(r.m_dX, 33));
                   SetWordField(Z("Y"), FD(r.m_dY, 34));
                   SetWordField(Z("Angle"), FD(r.m_dAngle, 39));
                   SetWordField(Z("FsN"), FDD(r.m_dFsN, 13));
                   SetWordField(Z("FsQ"), FDD(r.m_dFsQ, 13));
                   // FsValue and PrValue feed the single-state layout and take the seismic or the
                   // normal figures to match the label. The separate N and Q fields are set too,
                   // for the layout with both.
                   SetWordField(Z("FsValue"), FDD(seismicOnly ? r.m_dFsQ : r.m_dFsN, 13));
                   SetWordField(Z("PrN"), FDD(r.m_dPrN, 25));
                   SetWordField(Z("PrQ"), FDD(r.m_dPrQ, 25));
                   SetWordField(Z("PrValue"), FDD(seismicOnly ? r.m_dPrQ : r.m_dPrN, 25));
               });
}

// ---------------------------------------------------------------------------------------------
// Groundwater by survey date

void CWordTaisaku::WordAutoPerDateWater() {
    ChapterHead(*this, QStringLiteral("観測日時別地下水位安定計算"));
    WordAutoPerDateWaterJouken();
    // The conditions are printed even if nothing has been calculated yet; the results, with their
    // page break and headings, only once results exist.
    if (m_pTaisakukou->GetPerDateDataInUse()->IsExistCalcResult())
        WordAutoPerDateWaterKekka();
}

// Prints the gauge table in groups of six columns, one group after another, each with its headers
// and a row for every survey. The two slope ends take the first two columns of the first group,
// leaving room for four gauges there.
void CWordTaisaku::WordAutoPerDateWaterJouken() {
    const CPerDateGroundWaterData& d = *m_pTaisakukou->GetPerDateDataInUse();
    SetWordField(Z("Midasi"), QStringLiteral("観測日時別地下水位値"));
    WordBlock(Z("ZP_DVKTAISAKU_MIDASI"), 1);
    const int gauges = d.GetGaugeCount(), surveys = d.GetSurveyCount();
    const CPerDateGroundWater* first = d.GetSurveyDataPointer(0);
    const QString head = Z("ZP_PerDateWater_HEAD_1");
    // The first group holds 4 gauges, later ones 6, so the start runs 0, 4, 10, 16. Eleven gauges
    // give the groups 0 to 3, 4 to 9 and gauge 10 alone.
    for (int start = 0; start < gauges; start = start == 0 ? 4 : start + 6) {
        const bool firstGroup = start == 0;
        if (!firstGroup)
            WordPageBreak();
        const int end = std::min(gauges, firstGroup ? 4 : start + 6);
        const int col0 = firstGroup ? 2 : 0; // the ends take the first two columns of the first group
        // Header fields are numbered by column and line: the tens digit is the column from 1 to 6,
        // the units digit the line from 1 to 3.
        auto headField = [](int n) { return Z("Head") + ToZenkakuNo(n); };
        // Resets all six columns for each group, so that a last group with fewer gauges does not
        // repeat names from the group before.
        for (int k = 0; k < 6; ++k) {
            SetWordField(headField(10 * k + 11), QStringLiteral("-"));
            SetWordField(headField(10 * k + 12), QString());
            SetWordField(headField(10 * k + 13), QString());
        }
        if (firstGroup) {
            SetWordField(headField(11), QStringLiteral("左端水位"));
            SetWordField(headField(12), QStringLiteral("標高"));
            SetWordField(headField(13), QStringLiteral("(m)"));
            SetWordField(headField(21), QStringLiteral("右端水位"));
            SetWordField(headField(22), QStringLiteral("標高"));
            SetWordField(headField(23), QStringLiteral("(m)"));
        }
        for (int g = start; g < end; ++g) {
            // Gauge 0 stands in column 3 of the first group, 10 * 2 + 11 = 31; gauge 4 opens the
            // second group in column 1, at 11.
            const int base = 10 * (col0 + g - start) + 11;
            QString line1, line2;
            // A long gauge name is spread over the first two header lines; the third is kept for
            // the unit.
            CPerDateGroundWaterData::StringDivision(d.GetGaugeName(g), line1, line2, 10);
            SetWordField(headField(base), EscapeXml(line1));
            SetWordField(headField(base + 1), EscapeXml(line2));
            SetWordField(headField(base + 2), QStringLiteral("(m)"));
        }
        WordBlock(head, 3);
        auto column = [](const char* prefix, int k) { return Z(prefix) + ToZenkakuNo(k); };
        for (int k = 1; k <= 6; ++k)
            for (const char* p : {"Y", "D", "X"})
                SetWordField(column(p, k), QString());
        if (firstGroup) {
            // The slope ends are not gauges and have no pipe head or pipe length, only a position,
            // so these cells show a dash.
            for (const char* f : {"Y1", "D1", "Y2", "D2"})
                SetWordField(Z(f), QStringLiteral("-"));
            // The positions of the ends are read from the first survey and apply to the whole
            // table; without a survey they are passed as missing.
            SetWordField(Z("X1"), FD(first ? first->m_dLeftX : DVK_NODATA, 33));
            SetWordField(Z("X2"), FD(first ? first->m_dRightX : DVK_NODATA, 33));
        }
        for (int g = start; g < end; ++g) {
            // The same column as in the header above, but counted from 1: gauge 0 goes to column 3
            // in the first group, gauge 4 to column 1 in the second.
            const int k = col0 + g - start + 1;
            const CPerDateGroundWaterGauge* gauge = d.GetGaugePointer(g);
            SetWordField(column("Y", k), FD(gauge->GetHeadHigh(), 34));
            SetWordField(column("D", k), FD(gauge->GetPipeLength(), 34));
            SetWordField(column("X", k), FD(gauge->GetPositionX(), 33));
        }
        WordBlock(Z("ZP_PerDateWater_HEAD_10"), 3);
        for (int s = 0; s < surveys; ++s) {
            // Cleared for each survey, so that unused columns and surveys without data stay blank
            // instead of showing the previous row's levels.
            for (int k = 1; k <= 6; ++k)
                SetWordField(column("Wa", k), QString());
            SetWordField(Z("No"), No(s));
            SetWordField(Z("Date"), EscapeXml(d.GetSurveyTimeText(s)));
            // A survey without data still gets its row with number and date; only the levels are
            // blank. The results table below skips such surveys instead.
            if (const CPerDateGroundWater* survey = d.GetSurveyDataPointer(s)) {
                if (firstGroup) {
                    SetWordField(Z("Wa1"), FD(survey->m_dLeftLevel, 34));
                    SetWordField(Z("Wa2"), FD(survey->m_dRightLevel, 34));
                }
                for (int g = start; g < end; ++g)
                    SetWordField(column("Wa", col0 + g - start + 1), FD(survey->GetWaterLevel(g), 34));
            }
            // On a new page only the three-line name header is repeated, not the block with the
            // elevations, pipe lengths and positions.
            TableRow(*this, head, 3, Z("ZP_PerDateWater_DATA_8"));
        }
    }
}

// Prints a short summary of the lowest and highest safety factor per state, then the full table by
// survey. It writes its own headings, so the caller adds none.
void CWordTaisaku::WordAutoPerDateWaterKekka() {
    const CPerDateGroundWaterData& d = *m_pTaisakukou->GetPerDateDataInUse();
    WordPageBreak();
    const bool seismic = m_pCase && m_pCase->GetQuake() != 0;
    // Part 0 is the normal state, part 1 the seismic one, which is added only for a seismic case.
    for (int part = 0; part < (seismic ? 2 : 1); ++part) {
        if (part)
            WordBlock(Z("SpaceLine2"), 1);
        Komidasi(*this,
                 part ? QStringLiteral("地震時安全率 結果概略") : QStringLiteral("常時安全率 結果概略"));
        // Cleared for each part, so that a missing extreme stays blank and the seismic summary
        // cannot show the normal one's values.
        for (const char* f : {"NoMIN", "DateMIN", "FsMIN", "PrMIN", "NoMAX", "DateMAX", "FsMAX", "PrMAX"})
            SetWordField(Z(f), QString());
        for (int high = 0; high < 2; ++high) {
            int survey = -1;
            double value = DVK_NODATA;
            // The selector combines state and extreme: 0 normal minimum, 1 normal maximum, 2
            // seismic minimum, 3 seismic maximum. The call returns the survey's index, through
            // which the record is fetched.
            d.GetMinMaxFsRating(2 * part + high, survey, value);
            const CPerDateGroundWater* s = d.GetSurveyDataPointer(survey);
            if (!s)
                continue;
            const QString suffix = high ? QStringLiteral("ＭＡＸ") : QStringLiteral("ＭＩＮ");
            SetWordField(Z("No") + suffix, No(survey));
            SetWordField(Z("Date") + suffix, EscapeXml(d.GetSurveyTimeText(survey)));
            // Factor and resistance are read from the survey's own record, so both belong to the
            // same survey; the value returned above is not printed.
            SetWordField(Z("Fs") + suffix, FDD(part ? s->m_dFsQ : s->m_dFsN, 13));
            SetWordField(Z("Pr") + suffix, FDD(part ? s->m_dPrQ : s->m_dPrN, 25));
        }
        WordBlock(Z("ZP_PerDateWater_11"), 3);
    }
    ResultsHeading(*this);
    const QString head = Z("ZP_PerDateWater_HEAD_") + ToZenkakuNo(seismic ? 5 : 2);
    const QString row = Z("ZP_PerDateWater_DATA_") + ToZenkakuNo(seismic ? 6 : 3);
    const int headLines = seismic ? 3 : 2;
    // The header is written directly because the surveys are reached through accessors, not
    // through a row list that ResultRows could walk.
    WordBlock(head, headLines);
    for (int i = 0; i < d.GetSurveyCount(); ++i) {
        const CPerDateGroundWater* s = d.GetSurveyDataPointer(i);
        // Surveys without data are left out, yet the number is still the survey's index plus 1, so
        // it matches the numbers in the conditions table and the summary.
        if (!s)
            continue;
        SetWordField(Z("No"), No(i));
        SetWordField(Z("Date"), EscapeXml(d.GetSurveyTimeText(i)));
        SetWordField(Z("FsN"), FDD(s->m_dFsN, 13));
        SetWordField(Z("PrN"), FDD(s->m_dPrN, 25));
        SetWordField(Z("FsQ"), FDD(s->m_dFsQ, 13));
        SetWordField(Z("PrQ"), FDD(s->m_dPrQ, 25));
        TableRow(*this, head, headLines, row);
    }
}

// ---------------------------------------------------------------------------------------------

void RegisterTaisakuReports(CReportCatalogue& catalogue) {
    // One Word entry point serves all these kinds, as WordTaisaku itself branches on the print
    // kind. Only the layout writer differs between the entries.
    const auto word = &WriteWordReport<CWordTaisaku, &CWordTaisaku::WordTaisaku>;
    catalogue.Register({PrintKind::AutoHaido, "soil removal", LayoutAutoWriter<CPrnAutoHaido, false>, word});
    catalogue.Register(
        {PrintKind::AutoMorido, "counterweight fill", LayoutAutoWriter<CPrnAutoMorido, false>, word});
    catalogue.Register(
        {PrintKind::AutoRoad, "road cut and fill", LayoutAutoWriter<CPrnAutoRoad, false>, word});
    catalogue.Register({PrintKind::AutoTika, "groundwater lowering", LayoutAutoWriter<CPrnAutoTika>, word});
    catalogue.Register(
        {PrintKind::AutoHane, "kick-up of the slip surface", LayoutAutoWriter<CPrnAutoHane>, word});
    catalogue.Register({PrintKind::TaisakuPr, "pile range by the effective resistance",
                        LayoutAutoWriter<CPrnTaisakuPr>, word});
    catalogue.Register({PrintKind::TaisakuHane, "pile range by the kick-up and the sliding below the pile",
                        LayoutAutoWriter<CPrnTaisakuHane>, word});
    catalogue.Register({PrintKind::ProjectKirido, "stability during a planned cut",
                        LayoutAutoWriter<CPrnAutoProjectKirido>, word});
    catalogue.Register({PrintKind::ProjectMorido, "stability during a planned fill",
                        LayoutAutoWriter<CPrnAutoProjectMorido>, word});
    // Both anchor kinds also share their layout writer, just as they share one case in
    // WordTaisaku.
    catalogue.Register({PrintKind::ProjectAnchor, "construction stages of anchor works", LayoutAnchor, word});
    catalogue.Register(
        {PrintKind::ProjectKiriAnchor, "construction stages of a cut with anchor works", LayoutAnchor, word});
    catalogue.Register({PrintKind::AutoPerDateWater, "groundwater by survey date",
                        LayoutAutoWriter<CPrnAutoPerDateWater>, word});
}
