// The construction-stage anchor sections of the countermeasure Word report (print kinds 14 and 15):
// the conditions with the layout ranges, the anchor table on landscape pages, and the design sheet of
// the selected anchor with its total force and safety check. The table rows and texts are the printed
// report's (anchortext), so both reports list the same lines.
#include "WordAnchor.h"

#include "Anchor.h"
#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "PlanBlocks.h"
#include "PrnAnchor.h"
#include "PrnReport.h"
#include "Shape.h"
#include "Taisakukou.h"
#include "WordOutputServer.h"
#include "WordTaisakuText.h"

#include <QtCore/QSize>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Rows of the results table: the count starts at 8, at 4 after a page break, and the page breaks
// when it reaches a multiple of 26.
constexpr int kFirstRow = 8, kLaterRow = 4, kPageRows = 26;

using wordtaisaku::FD;
using wordtaisaku::FDD;
using wordtaisaku::Z;

// Keeps two decimals, so 12.5 gives 12.50. The caller picks the text for a missing value, as some
// fields want a dash and others stay empty.
QString Fixed2(double v, const QString& missing) {
    return IsValidValue(v) ? QString::asprintf("%.2f", v) : missing;
}

// Empty both for a null case and for a case without an active shape of this kind, so callers need
// one test. The name is already escaped here and must not be escaped again.
QString ShapeName(const CCase* c, int kind) {
    const CShape* s = c ? c->GetActiveShape(kind) : nullptr;
    return s ? CPrnReport::EscapeXml(s->GetName()) : QString();
}

QString Dash(const QString& s) {
    return s.isEmpty() ? QStringLiteral("-") : s;
}

// Works in a fixed rhythm: named fields are set on the job, then the template block that shows
// them is written, so each Set must precede its Block. The same field names are filled again for
// later blocks, often in another format, which makes the order of the steps part of the result.
// The writer holds references only and must not outlive the job or the works.
class CAnchorWordWriter {
public:
    // Dereferences the anchor data of the method, so the caller must have checked that it is not
    // null.
    CAnchorWordWriter(CPrnReport& job, CTaisakukou& works, int method)
        : m_job(job), m_works(works), m_nMethod(method), m_data(*works.GetAnchorData(method)) {}

    // Two paths: a design sheet without the check report gives only the sheet and drawing of the
    // selected anchor, or nothing at all when the selection has no anchor. Otherwise title,
    // conditions and results are written, and Kekka adds the design sheet itself.
    void Write() {
        m_job.m_nWordMode = 0;
        if (m_data.m_bDesignSheet && !m_data.m_bCheckReport) {
            if (m_data.GetArrayAnchor(m_data.m_nSelect)) {
                Design();
                Drawing();
            }
            return;
        }
        m_job.WordCaseTitle(Title(), false);
        Jouken();
        m_job.WordLineGap(2);
        Kekka();
    }

private:
    // Method 12 is the anchor work alone; any other method is titled as cut plus anchor. The same
    // test picks the blocks and columns in Jouken and Kekka.
    QString Title() const {
        return m_nMethod == 12 ? QStringLiteral("アンカー工施工時の安定度照査")
                               : QStringLiteral("切土 + アンカー工施工時の安定度照査");
    }
    // Takes the field name as it stands, for names with Greek letters or kanji. The overload for
    // plain literals passes the name through Z first.
    void Set(const QString& name, const QString& text) { m_job.SetWordField(name, text); }
    void Set(const char* name, const QString& text) { m_job.SetWordField(Z(name), text); }
    // The suffix is widened to full-width characters to match the family names, so it must be
    // plain ASCII text; lines goes on unchanged to WordBlock.
    void Block(const QString& family, const char* suffix, int lines = 0) {
        m_job.WordBlock(family + ZenkakuAscii(QString::fromLatin1(suffix)), lines);
    }

    // The whole plan is the smaller picture for the conditions page, with block 11; the other is
    // the wide one that Drawing puts between its landscape and portrait section blocks, with block
    // 21.
    void Picture(bool wholePlan) {
        Set("PicTitle", QStringLiteral("断面図"));
        if (wholePlan)
            m_job.WordPicture(QStringLiteral("OVERALL_PLAN_TERRAIN_LINE"), QSize(960, 650));
        else
            m_job.WordPicture(QStringLiteral("PLAN_TERRAIN_LINE_DISP"), QSize(1410, 790));
        Block(kJouken, wholePlan ? "11" : "21");
    }
    void Drawing() {
        m_job.WordBlock(QStringLiteral("ＺＰ＿ＳＥＣＴＩＯＮ＿ＬＡＮＤＳＣＡＰＥ１"));
        Picture(false);
        m_job.WordBlock(QStringLiteral("ＺＰ＿ＳＥＣＴＩＯＮ＿ＰＯＲＴＲＡＩＴ１"));
    }

    // The job's current case is taken as the state after the works. For methods other than 12, the
    // state before the cut comes from the case of the cut and anchor block.
    void Jouken() {
        const CCase* after = m_job.GetCase();
        Block(kJouken, "0");
        Picture(true);
        // The branches below fill only some of these. Method 12 leaves the cut elevations and the
        // terrain before at the dash, and a cut without its earlier case also leaves slide face
        // and water level there.
        for (const char* f :
             {"strSiki", "Fs", "SuberiData", "AftTikei", "WLData", "KiridoStart", "KiridoEnd", "BefTikei"})
            Set(f, QStringLiteral("-"));
        Set("strSiki", CCalcDriver::CalcNameFromCase(after));
        Set("Fs", FD(m_data.m_dPlanFs, 13));
        Set("AftTikei", ShapeName(after, SHAPE_TOPOGRAPH));
        // A case without an active water level is written out as such instead of leaving the cell
        // blank.
        auto water = [](const CCase* c) {
            const QString name = ShapeName(c, SHAPE_WATERLEVEL);
            return name.isEmpty() ? QStringLiteral("(水位なし)") : name;
        };
        if (m_nMethod == 12) {
            Set("SuberiData", ShapeName(after, SHAPE_SLIDEFACE));
            Set("WLData", water(after));
        } else if (const CCase* before = m_works.GetBlocks().m_cutAnc.m_pCase) {
            const CProjectLineData& line = m_works.GetBlocks().m_cutAnc.m_line;
            Set("BefTikei", ShapeName(before, SHAPE_TOPOGRAPH));
            // Slide face and water level each have their own flag, so one may come from the state
            // after the cut and the other from the state before.
            Set("SuberiData", ShapeName(line.m_nSlipAfter ? after : before, SHAPE_SLIDEFACE));
            Set("WLData", water(line.m_nWaterAfter ? after : before));
            Set("KiridoStart", FD(line.m_dElevA, 34));
            Set("KiridoEnd", FD(line.m_dElevB, 34));
        }
        m_job.WordHeading(QStringLiteral("計算条件"), 0, false);
        // The suffixes are block numbers, not methods: method 12 takes block 2, and the cut with
        // anchors takes block 12.
        Block(kJouken, m_nMethod == 12 ? "2" : "12");
        m_job.WordPageBreak();
        Set("strTd",
            m_data.m_nForceKind ? QStringLiteral("許容アンカー力") : QStringLiteral("設計アンカー力"));
        Set("a", FD(m_data.m_dA, 39));
        // One angle stands for the whole layout, read from the first anchor; an empty list gives a
        // missing value, as front() needs an element.
        Set(QStringLiteral("θ"),
            FD(m_data.m_aAnchor.empty() ? DVK_NODATA : m_data.m_aAnchor.front().m_dTheta, 39));
        Set("La", FD(m_data.m_dLa, 40));
        Set("Td", FD(m_data.Get_Td(), 41));
        m_job.WordHeading(QStringLiteral("アンカー配置条件"), 0, false);
        Block(kJouken, "3");
        m_job.WordLineGap(2);
        // Block 3 was written without a line count, so the counter is set by hand before the table
        // rows, which pass one line each.
        m_job.m_nWordLine = 8;
        int total = 0;
        for (int s = 0; s < m_data.GetSizeStep(); ++s) {
            // The head comes before the range test, so it is written once whenever there are
            // steps, even if no step yields a row. The foot below depends on the same step count,
            // which keeps the two paired.
            if (s == 0)
                Block(kJouken, "HEAD_4");
            anchortext::SRange range;
            // A step without a range gets no row and adds nothing to the total, but the numbering
            // keeps its place: if the second of three is skipped, the rows read 1 and 3.
            if (!anchortext::StepRange(m_data, s, range))
                continue;
            // A step with no anchors still gets its row with the count 0, while its end points and
            // length are passed as missing, since there is no first or last anchor to measure.
            const bool any = range.nCount > 0;
            Set("PosRange", QString::asprintf("範囲 %2d", s + 1));
            Set("Xs", FD(any ? range.start.x() : DVK_NODATA, 33));
            Set("Ys", FD(any ? range.start.y() : DVK_NODATA, 34));
            Set("Xe", FD(any ? range.end.x() : DVK_NODATA, 33));
            Set("Ye", FD(any ? range.end.y() : DVK_NODATA, 34));
            Set("Length", FD(any ? range.dLength : DVK_NODATA, 39));
            Set("TateSpan", FD(m_data.GetAtStep(s)->m_dTate, 39));
            Set("AncCt", QString::asprintf("%3d", range.nCount));
            Block(kJouken, "DATA_5", 1);
            total += range.nCount;
        }
        // The field of the step counts is used again for the sum: steps of 4, 0 and 3 anchors give
        // 7.
        if (m_data.GetSizeStep() > 0) {
            Set("AncCt", QString::asprintf("%3d", total));
            Block(kJouken, "FOOT_6");
        }
        m_job.m_nWordLine += 1;
        m_job.WordLineGap(2);
        Set("distSlidePlus", FD(m_data.m_dMargin, 40));
        // Comes from a static function of CCase, not from this anchor data as its neighbours do.
        Set("AnchorUnit", FD(CCase::GetAnchorCondition(4), 40));
        Set("distCutSoil", FD(m_data.m_dCutDistance, 38));
        Block(kJouken, "7", 5);
    }

    // Breaks its pages by its own row count, not by the job's line counter, because the table
    // blocks here are written without a line count.
    void Kekka() {
        m_job.WordBlock(QStringLiteral("ＺＰ＿ＳＥＣＴＩＯＮ＿ＬＡＮＤＳＣＡＰＥ１"));
        // Head, row and foot must come from the same column set. These serve method 12; the other
        // method replaces all three together.
        const char* head = "HEAD_9";
        const char* row = "DATA_10";
        const char* foot = "FOOT_11";
        if (m_nMethod == 12)
            Set("strAnchor",
                (m_data.m_nOrder == 0 ? QStringLiteral("上段から下段へ") : QStringLiteral("下段から上段へ")) +
                    QStringLiteral("打設する。"));
        else
            head = "HEAD_13", row = "DATA_14", foot = "FOOT_15";
        m_job.WordHeading(QStringLiteral("計算結果"), 0, false);
        Block(kKekka, "8");
        int count = kFirstRow;
        const std::vector<anchortext::SLine> lines = anchortext::Lines(m_data, m_nMethod);
        for (size_t i = 0; i < lines.size(); ++i) {
            // The count starts at 8, so the first page holds 18 rows (8 to 25); after a break it
            // restarts at 4, giving 22 rows. 45 lines are split 18, 22 and 5. Testing before a
            // row, not after it, avoids an empty page when the last row just fills one.
            if (i == 0 || count % kPageRows == 0) {
                if (i != 0) {
                    // The open table is closed with its foot before the break, and the head is
                    // repeated on the new page.
                    Block(kKekka, foot);
                    m_job.WordPageBreak();
                    count = kLaterRow;
                }
                Block(kKekka, head);
            }
            // Either pointer may be null: a line can have an anchor without a result, or a result
            // without an anchor, so the two are tested separately below.
            const CAnchor* a = lines[i].pAnchor;
            const SAnchorStageRow* r = lines[i].pRow;
            // The sets below are skipped for missing values; starting each row from dashes keeps a
            // value of the row before from showing again.
            for (const QString& f : {Z("X"), Z("Y"), Z("LengthFree"), QStringLiteral("α"),
                                     QStringLiteral("β"), Z("Fs"), Z("CutHeight"), Z("BefFs"), Z("CutW")})
                Set(f, QStringLiteral("-"));
            Set("Dan", a ? CPrnReport::FormatInt(a->m_nStage, INT_MIN, QString()) : QStringLiteral("-"));
            if (a) {
                Set("X", FD(a->m_head.x(), 33));
                Set("Y", FD(a->m_head.y(), 34));
                Set("LengthFree", FD(a->GetLengthFree(), 39));
                Set(QStringLiteral("α"), FD(a->m_dTheta, 39));
                if (IsValidValue(anchortext::Beta(a)))
                    Set(QStringLiteral("β"), FD(anchortext::Beta(a), 39));
            }
            if (r && IsValidValue(r->dFs))
                Set("Fs", FDD(r->dFs, 13));
            Set(QStringLiteral("判定"), r ? CAnchorCalc::Judge(m_data, *r) : QStringLiteral("-"));
            // The remark is printed only on lines without an anchor. It is set on every row, so it
            // is cleared where it does not apply.
            Set("strBikou", !a && r ? CPrnReport::EscapeXml(r->strRemark) : QString());
            if (r && IsValidValue(r->dCutHeight))
                Set("CutHeight", FD(r->dCutHeight, 34));
            if (r && IsValidValue(r->dFsBefore))
                Set("BefFs", FDD(r->dFsBefore, 13));
            if (r && IsValidValue(r->dCutVolume))
                Set("CutW", FDD(r->dCutVolume, 38));
            Block(kKekka, row);
            ++count;
        }
        // Without lines no head was written, so there is no table to close.
        if (!lines.empty())
            Block(kKekka, foot);
        m_job.WordBlock(QStringLiteral("ＺＰ＿ＳＥＣＴＩＯＮ＿ＰＯＲＴＲＡＩＴ１"));
        // Reached with the design sheet flag set only when the check report is wanted too, as
        // Write handles the sheet alone. The portrait section is restored first, since the sheets
        // follow in it.
        if (m_data.m_nSelect >= 0 && m_data.m_bDesignSheet && m_data.GetArrayAnchor(m_data.m_nSelect)) {
            Design();
            Drawing();
        }
    }

    // Sheet 1 is written for every force kind, sheets 2 and 3 only for the allowable force, and
    // Force closes on a new page. Anchor, result row and case may each be missing; their fields
    // then fall back to blanks, dashes or 0.
    void Design() {
        const CAnchorData& d = m_data;
        const CAnchor* a = m_data.GetArrayAnchor(d.m_nSelect);
        const SAnchorStageRow* r = a ? anchortext::RowOfAnchor(d, *a) : nullptr;
        const double fs = r ? r->dFs : DVK_NODATA;
        const CConditionList* list = m_job.GetCase() ? m_job.GetCase()->GetConditionList() : nullptr;
        Set("Site", list ? CPrnReport::EscapeXml(list->m_strSiteName) : QString());
        Set("Case", list ? CPrnReport::EscapeXml(list->m_strLineName) : QString());
        Set("Remarks", list ? CPrnReport::EscapeXml(list->m_strNote) : QString());
        Set("pFsN", FD(d.m_dPlanFs, 13));
        Set(QStringLiteral("ΣＳ"), FD(r ? r->dSumS : DVK_NODATA, 28));
        Set(QStringLiteral("ΣＴ"), FD(r ? r->dSumT : DVK_NODATA, 29));
        Set(QStringLiteral("ｓｔｒｔａｎφ"), anchortext::TanPhi(d));
        Set("a", FD(d.m_dA, 39));
        Set("Dan", QString::asprintf("%4d", a ? a->m_nStage : 0));
        Set(QStringLiteral("θ"), a ? Fixed2(a->m_dTheta, QString()) : QString());
        Set(QStringLiteral("ｓｔｒα"), QStringLiteral("(") + anchortext::Kakudo(d) + QStringLiteral(")"));
        Set(QStringLiteral("α"), Fixed2(anchortext::Alpha(a), QStringLiteral("-  ")));
        // Angle kind 3 has no β here; the same kind selects the Sub family of blocks in Force.
        Set(QStringLiteral("β"),
            d.m_nAngleKind != 3 ? Fixed2(anchortext::Beta(a), QStringLiteral("-  ")) : QStringLiteral("-  "));
        Set("strAnchor", anchortext::Yokusi(d) + QStringLiteral("効果"));
        Set("KozaiName", Dash(CPrnReport::EscapeXml(d.m_strMaterial)));
        Set("KozaiType", Dash(CPrnReport::EscapeXml(d.m_strType)));
        Set("strKikaku", Dash(CPrnReport::EscapeXml(d.m_strStandard)));
        Set("strAncType", anchortext::AncType(d));
        Set("Tus", FD(d.m_dTus, 40));
        Set("Tys", !d.m_bYieldOff && IsValidValue(d.m_dTys) ? FD(d.m_dTys, 40) : QStringLiteral("-"));
        Set("La", FD(d.m_dLa, 40));
        // One condition governs both τｂ and U, so they turn to dashes together when the bond part
        // is off or its stress is missing.
        const bool bond = !d.m_bBondOff && IsValidValue(d.m_dTauB);
        Set(QStringLiteral("τｂ"), bond ? FD(d.m_dTauB, 39) : QStringLiteral("-"));
        Set("U", bond ? FD(d.m_dU, 40) : QStringLiteral("-"));
        Set(QStringLiteral("τ"), FD(d.m_dTau, 39));
        Set("HikiFs", FD(d.m_dHiki, 40));
        // dA is kept in metres and written in millimetres
        Set("dA", IsValidValue(d.m_dDA) ? QString::asprintf("%.0f", d.m_dDA * 1000.0) : QStringLiteral("-"));
        Set("Td", FD(d.Get_Td(), 41));
        Set("Td1", FD(d.Get_Td1(), 41));
        Set("Td2", FD(d.Get_MinTdForLa(), 41));
        Set("FsN", FD(fs, 13));
        // Compares the unrounded values, and equality passes: 1.2 against a planned 1.2 gives ≧
        // and OK.
        const bool ok = IsValidValue(fs) && fs >= d.m_dPlanFs;
        Set(QStringLiteral("≧"), FD(fs, 13) + (ok ? QStringLiteral(" ≧") : QStringLiteral(" ＜")));
        Set(QStringLiteral("判定"),
            FD(d.m_dPlanFs, 13) + (ok ? QStringLiteral(" … OK") : QStringLiteral(" … OUT")));
        // Force kind 1 takes the longer sheet and the two calculation sheets that follow; any
        // other kind goes from the shorter sheet straight to Force.
        const bool allowable = d.m_nForceKind == 1;
        if (allowable) {
            Block(kSheet1, "0", 31);
            m_job.WordLineGap(2);
            Block(kSheet1, "2", 7);
        } else {
            Block(kSheet1, "3", 19);
            m_job.WordLineGap(2);
            Block(kSheet1, "4", 5);
        }

        // Refills the fields for sheet 2, some in other formats than on sheet 1, so this must stay
        // below the sheet 1 blocks. The sets run for every force kind, though only the allowable
        // force writes the sheet.
        Set("KozaiName", CPrnReport::EscapeXml(d.m_strMaterial));
        Set("Tus", FD(d.m_dTus, 40));
        Set("Tys", FD(d.m_dTys, 40));
        Set("aTus", FD(d.m_daTus, 39));
        Set("aTys", FD(d.m_daTys, 39));
        // The strength is tested before multiplying, because a scaled missing marker would no
        // longer be recognised as missing and would print as a number.
        Set("resTd1", FD(IsValidValue(d.m_dTus) ? d.m_daTus * d.m_dTus : DVK_NODATA, 39));
        Set("resTd2", FD(IsValidValue(d.m_dTys) ? d.m_daTys * d.m_dTys : DVK_NODATA, 39));
        Set("MinTendon", FD(d.Get_MinTendon(), 39));
        // The reduction is shown twice: 0.85 appears here as 85 and in the next field as the
        // factor itself.
        Set("TeigenPer", IsValidValue(d.m_dReduction) ? QString::asprintf("%.0f", d.m_dReduction * 100)
                                                      : QStringLiteral("-"));
        Set("Coef", FD(d.m_dReduction, 39));
        Set("Td1", FD(d.Get_Td1(), 39));
        if (allowable) {
            // One flag picks both the opening block and the calculation block, so the two always
            // describe the same case, with or without the yield strength.
            const bool yield = !d.m_bYieldOff && IsValidValue(d.m_dTys);
            m_job.WordPageBreak();
            m_job.WordHeading(QStringLiteral("許容アンカー力の算出"), 0, false);
            Block(kSheet2, yield ? "0" : "1", 3);
            m_job.WordHeading(QStringLiteral("テンドン強度から求まる許容アンカー力の算出"), 1, false);
            Block(kSheet2, yield ? "0_1" : "1_1", 13);
        }

        // Another refill, for sheet 3: Td2 and Td now use a finer class than the sheet 1 fields
        // needed, and a missing diameter becomes blank instead of a dash.
        Set("LaInput", FD(d.m_dLa, 40));
        Set("La", FD(d.m_dLa, 40));
        Set("HikiFs", FD(d.m_dHiki, 40));
        Set(QStringLiteral("τ"), FD(d.m_dTau, 39));
        Set("U", !d.m_bBondOff ? FD(d.m_dU, 40) : QStringLiteral("-"));
        Set(QStringLiteral("τｂ"), !d.m_bBondOff ? FD(d.m_dTauB, 39) : QStringLiteral("-"));
        Set("dA", IsValidValue(d.m_dDA) ? QString::asprintf("%.0f", d.m_dDA * 1000.0) : QString());
        Set("Td2sa", FD(d.Get_Td2sa(), 39));
        Set("Td2a", FD(d.Get_Td2a(), 39));
        Set("Td2", FD(d.Get_MinTdForLa(), 39));
        Set("Td", FD(d.Get_Td(), 39));
        if (allowable) {
            m_job.WordPageBreak();
            m_job.WordHeading(QStringLiteral("アンカー体長から求まる許容アンカー力の算出"), 1, false);
            Block(kSheet3, "0", 3);
            m_job.WordHeading(QStringLiteral("算出条件"), 2, false);
            Block(kSheet3, "0_1", 7);
            m_job.WordHeading(QStringLiteral("計算結果"), 2, false);
            // The layout with the bond part needs it switched on and a valid Td2sa; otherwise the
            // other layout is used.
            Block(kSheet3, !d.m_bBondOff && IsValidValue(d.Get_Td2sa()) ? "0_2" : "1_2", 16);
        }
        m_job.WordPageBreak();
        Force(a, r);
    }

    // Fills all fields first, then picks the blocks from spacing, force kind, angle kind, formula
    // and restraint. Both pointers may be null, which leaves dashes or missing values and no
    // verdict.
    void Force(const CAnchor* a, const SAnchorStageRow* r) {
        const CAnchorData& d = m_data;
        const double beta = anchortext::Beta(a), fs = r ? r->dFs : DVK_NODATA;
        Set(QStringLiteral("β"), Fixed2(beta, QStringLiteral("-")));
        Set(QStringLiteral("α"), Fixed2(anchortext::Alpha(a), QStringLiteral("-")));
        Set("Po", FD(r ? r->dPo : DVK_NODATA, 41));
        Set("m", QString::asprintf("%4d", a ? a->m_nStage : 0));
        Set("Fs", FD(fs, 13));
        Set("pFs", FD(d.m_dPlanFs, 13));
        const bool b = IsValidValue(beta);
        // Restraint 0 drops the sine term, 1 drops the cosine term and 2 keeps both. With β = 30,
        // restraint 0 gives 0.0 and cos(30.00); a missing β gives 0.0 for both.
        Set(QStringLiteral("ｓｉｎβ"),
            d.m_nRestraint != 0 && b ? QString::asprintf("sin(%.2f)", beta) : QStringLiteral("0.0"));
        Set(QStringLiteral("ｃｏｓβ"),
            d.m_nRestraint != 1 && b ? QString::asprintf("cos(%.2f)", beta) : QStringLiteral("0.0"));
        // as on paper: the numbers the run used, so that the formula gives the Fs written
        Set(QStringLiteral("ｔａｎφ"), FD(r ? r->dTanPhi : DVK_NODATA, 11));
        Set("ds", FD(r ? r->dDs : DVK_NODATA, 28));
        Set("dt", FD(r ? r->dDt : DVK_NODATA, 29));
        // A verdict needs both numbers; if either is missing, the sign and the closing words stay
        // empty and the judgement is a dash.
        if (IsValidValue(d.m_dPlanFs) && IsValidValue(fs)) {
            const bool ok = fs >= d.m_dPlanFs;
            Set(QStringLiteral("≧"), ok ? QStringLiteral("≧") : QStringLiteral("＜"));
            Set(QStringLiteral("判定"), ok ? QStringLiteral("OK") : QStringLiteral("OUT"));
            Set("strManzoku", ok ? QStringLiteral("いる。") : QStringLiteral("いない。"));
        } else {
            Set(QStringLiteral("≧"), QString());
            Set(QStringLiteral("判定"), QStringLiteral("-"));
            Set("strManzoku", QString());
        }
        // Two choices are packed into one block number from 0 to 3: uneven horizontal spacing adds
        // 2 and force kind 0 adds 1, so uneven spacing with kind 0 gives 3.
        const int n = (d.IsSameHorizonSpace() ? 0 : 2) + (d.m_nForceKind == 0 ? 1 : 0);
        // Indexed by formula, then restraint: formula 1 with restraint 2 gives block 6.
        static const char* const kResult[2][3] = {{"7", "8", "9"}, {"4", "5", "6"}};
        // Guards the table index; values outside the two formulas and three restraints must not
        // reach kResult.
        const bool known =
            (d.m_nFormula == 0 || d.m_nFormula == 1) && d.m_nRestraint >= 0 && d.m_nRestraint <= 2;
        // The Sub family replaces only the condition and result blocks; the total force and the
        // final judgement use the common family.
        const QString family = d.m_nAngleKind == 3 ? kSheet4Sub : kSheet4;
        m_job.WordHeading(QStringLiteral("総アンカー力の算出"), 0, false);
        m_job.WordBlock(kSheet4 + CPrnReport::ToZenkakuNo(n), 7);
        m_job.WordLineGap(2);
        m_job.WordHeading(QStringLiteral("安全率の照査"), 0, false);
        m_job.WordHeading(QStringLiteral("照査条件"), 1, false);
        Block(family, "11");
        m_job.WordHeading(QStringLiteral("照査結果"), 1, false);
        // For an unknown combination the block is the family name without its last character, the
        // separator before a suffix.
        if (known)
            Block(family, kResult[d.m_nFormula][d.m_nRestraint]);
        else
            m_job.WordBlock(family.chopped(1));
        Block(kSheet4, "11_Judge");
    }

    // Each family name ends in the full-width underscore, because Block appends the suffix
    // directly and Force cuts that one character off.
    static inline const QString kJouken = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＡｎｃｈｏｒＪｏｕｋｅｎ＿");
    static inline const QString kKekka = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＡｎｃｈｏｒＫｅｋｋａ２＿");
    static inline const QString kSheet1 = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＡｎｃｈｏｒ１＿");
    static inline const QString kSheet2 = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＡｎｃｈｏｒ２＿");
    static inline const QString kSheet3 = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＡｎｃｈｏｒ３＿");
    static inline const QString kSheet4 = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＡｎｃｈｏｒ４＿");
    static inline const QString kSheet4Sub = QStringLiteral("ＺＰ＿ＫｅｉｋａｋｕＡｎｃｈｏｒ４Ｓｕｂ＿");

    CPrnReport& m_job;
    CTaisakukou& m_works;
    int m_nMethod;
    CAnchorData& m_data;
};

} // namespace

// Writes nothing when there are no works or the method has no anchor data. This test comes first
// because the writer's constructor dereferences that data.
void WordProjectAnchor(CPrnReport& job, CTaisakukou* works) {
    const int method = works ? works->GetMethod() : -1;
    if (!works || !works->GetAnchorData(method))
        return;
    CAnchorWordWriter(job, *works, method).Write();
}
