// The anchor option's Word report. Page lines are counted as in the other Word reports (a table row
// is preceded by a test whether the counter is a multiple of 40, which breaks the page and repeats
// the table's head); each section starts on a page of its own.
#include "WordArcAnchor.h"

#include "AnchorOption.h"
#include "ArcCase.h"
#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "PrintFlags.h"
#include "PrnArcAnchor.h"
#include "PrnReport.h"
#include "Shape.h"
#include "Taisakukou.h"
#include "WordOutputServer.h"
#include "WordRepeatArc.h"
#include "WordTaisakuText.h"

#include <QtCore/QSize>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

using namespace ancoption;

namespace {

using wordtaisaku::FD;

// A block or field name spelled in half-width letters, as the template spells it (full width).
QString Z(const char* name) {
    return ZenkakuAscii(QString::fromUtf8(name));
}

// Prefixes of the template's block names, spelled in the template's full-width letters. Block()
// appends a part through Z(), so the part "14" on kOp0 becomes "１４" at the end of the name. A
// prefix typed in half-width letters would name a different block.
const QString kOp0 = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐ０＿");
const QString kOpDw = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐＤｗ＿");
const QString kOp1 = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐ１＿");
const QString kOp2 = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐ２＿");
const QString kOp3 = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＡｎｃｈｏｒＯｐ３＿");

// The arc case of the job's view, else the one the driver checked.
CArcCase* ArcCaseOf(const CPrnReport& job, const CAncOptionDriver& d) {
    // A view without a document is asked for its arc case directly, and the driver's case is used
    // only if neither gives one. The result can still be null; the class below then works as
    // without anchor results.
    CDVKwinView* view = job.GetView();
    CDVKwinDoc* doc = view ? view->GetDocument() : nullptr;
    CArcCase* arc = doc ? doc->GetArcCase() : (view ? view->GetArcCase() : nullptr);
    return arc ? arc : d.m_pArcCase;
}

// The comparison is exact, so it catches only the marker value itself, of either sign, and no
// merely large safety factor. Kouka and Hantei print "-" for it instead of a number.
bool IsFull(double v) {
    return std::abs(v) == 9.0e32;
}

// A null case and a case without an active shape of this kind both give an empty string, so the
// caller chooses the wording: Order turns an empty water level into "(水位なし)". The name is already
// escaped and must not be escaped again.
QString ShapeName(const CCase* c, int kind, CConditionList* list) {
    const CShape* s = c ? c->GetActiveShape(kind, list) : nullptr;
    return s ? CPrnReport::EscapeXml(s->GetName()) : QString();
}

// Writes one report and is then dropped. It holds references to the job and the driver, so both
// must outlive it. Fields are set first and the block that shows them is written after, which
// makes the order of Set and Block calls matter in every method.
class CWordArcAnchor {
public:
    // Whether there are anchor results is read once, here. Without an arc case, or with its
    // m_nAnchor at 0, the anchor writers return before their first block, and Write then reports
    // the section as missing.
    CWordArcAnchor(CPrnReport& job, CAncOptionDriver& d, CArcCase* arc)
        : m_job(job), m_chapters(job), m_d(d), m_data(d.m_data), m_bAnchorResult(arc && arc->m_nAnchor) {}

    void Write() {
        const CAnchorPrintFlag& f = g_anchorPrintFlag;
        // True until a section has been opened. The first section stays on the page the template
        // begins with, and the later ones get a page break before them.
        bool start = true;
        // a ticked section that wrote nothing is missing from the document
        auto section = [&](bool chosen, const char* label, auto&& write) {
            if (!chosen)
                return;
            if (!start)
                m_job.WordPageBreak();
            start = false;
            // The count is taken after the page break and compared after the writer has run, so
            // only blocks of the section itself count as content. The early returns of the writers
            // need no message of their own for this reason.
            const int blocks = m_job.m_nWordBlocks;
            write();
            if (m_job.m_nWordBlocks == blocks)
                m_job.m_aWordMissing << QString::fromUtf8(label);
        };
        // The step report stands alone: with a step range ticked, the method returns without
        // reaching the sections further down, whatever else is chosen.
        if (f.m_bStepRange) {
            if (!f.m_bCheckReport)
                return;
            const bool order = m_d.m_nMode == CAnchorOption::modeOrder;
            int first = order ? f.m_nOrderFrom : f.m_nStepFrom;
            int last = order ? f.m_nOrderTo : f.m_nStepTo;
            // One negative end is enough to drop the whole range. With 5 steps, a range of -1 to 3
            // becomes 0 to 4. The numbers are step indexes from 0, as OrderDraw uses them.
            if (first < 0 || last < 0) { // an unset range draws every step
                first = 0;
                last = m_d.GetStepCount() - 1;
            }
            const int blocks = m_job.m_nWordBlocks;
            Order();
            if (m_job.m_nWordBlocks == blocks)
                m_job.m_aWordMissing << OrderTitle(m_d.m_nMode);
            // The switch to landscape follows the test for written blocks, so the orientation
            // block cannot pass for content of the table. Portrait is set again after the figures.
            m_job.WordBlock(CWordOutputServer::kLandscape);
            OrderDraw(first, last);
            m_job.WordBlock(CWordOutputServer::kPortrait);
            return;
        }
        section(f.m_bStableReport, "アンカー力を考慮した安定計算報告書", [&] { AnchorReport(); });
        section(f.m_bResultList, "繰り返し円弧計算結果一覧", [&] { m_chapters.WordEnkoItiran(); });
        section(f.m_bDetail[0], "入力座標・ボーリング", [&] { m_chapters.WordInpZahyo(); });
        section(f.m_bDetail[1], "荷重・地質・指定強度", [&] { m_chapters.WordInpKajyu(); });
        // the slice tables of a cut's step are those of its excavation stage
        std::unique_ptr<CAnchorStageShapes> stage;
        // Made only if at least one slice chapter is chosen and the driver checks steps. The
        // object is kept to the end of Write, so it spans all three slice chapters; a narrower
        // scope would drop it before the later ones have run.
        if ((f.m_bDetail[2] || f.m_bDetail[3] || f.m_bDetail[4]) && m_d.m_nMode == CAnchorOption::modeSteps)
            stage = std::make_unique<CAnchorStageShapes>(&m_d);
        if (f.m_bDetail[2]) {
            // the slice sums go on landscape pages without a page break of their own
            if (!start)
                m_job.WordBlock(CWordOutputServer::kLandscape);
            start = true;
            section(true, "スライス集計表", [&] { m_chapters.WordSliceSum(0); });
        }
        section(f.m_bDetail[3], "スライス詳細集計表", [&] { m_chapters.WordSliceDetail(); });
        section(f.m_bDetail[4], "スライス座標一覧", [&] { m_chapters.WordSliceZahyo(); });
    }

private:
    void Set(const char* name, const QString& text) { m_job.SetWordField(Z(name), text); }
    void Set(const QString& name, const QString& text) { m_job.SetWordField(name, text); }
    // The line count is what the block adds to the page's line counter, on which RowTest relies.
    // Blocks written with the default 0 leave the counter as it was.
    void Block(const QString& family, const char* part, int lines = 0) {
        m_job.WordBlock(family + Z(part), lines);
    }
    // Before a table row: at a multiple of 40 lines a page break and the head again.
    void RowTest(const QString& head, int headLines) {
        // The test needs the counter to meet a multiple of 40 exactly, so each table row must
        // count as one line. A row of two lines could go from 39 to 41 and the break would be
        // passed over.
        if (m_job.m_nWordLine % 40 != 0)
            return;
        m_job.WordPageBreak();
        m_job.WordBlock(head, headLines);
    }
    // Two kinds of missing value are kept apart in the table: a step that is not judged shows "-",
    // and one without a result stays empty. The figure pages of OrderDraw show "-" for both.
    QString StepFs(const SAnchorStepResult& step) const {
        if (step.m_bNotJudged)
            return QStringLiteral("-");
        return step.HasResult() ? FD(step.m_result.m_dAncFs, 13) : QString();
    }

    // Common opening of the order check and the stability report. Without a condition list the
    // three site fields are set to empty text, so the block is written all the same.
    void Genba(const QString& title) {
        const CConditionList* list = m_d.m_pConditionList;
        Set("Site", CPrnReport::EscapeXml(list ? list->m_strSiteName : QString()));
        Set("Case", CPrnReport::EscapeXml(list ? list->m_strLineName : QString()));
        Set("Remarks", CPrnReport::EscapeXml(list ? list->m_strNote : QString()));
        m_job.WordCaseTitle(title, false);
        m_job.WordBlock(QStringLiteral("ＺＰ＿Ｇｅｎｂａ＿３"), 5);
        m_job.WordLineGap(2);
    }

    // ---- the construction-order check

    void Order() {
        if (!m_bAnchorResult)
            return;
        const bool order = m_d.m_nMode == CAnchorOption::modeOrder;
        Genba(OrderTitle(m_d.m_nMode));
        m_job.WordPicture(QStringLiteral("DANMEN_ANCHORMAE"), QSize(900, 540));
        m_job.WordBlock(QStringLiteral("ＺＰ＿Ｐｉｃｔｕｒｅ＿１３"), 17);
        m_job.WordLineGap(2);
        CConditionList* list = m_d.m_pConditionList;
        // Each field starts as "-" because not every mode fills them all: the order check leaves
        // BefTikei, KiridoStart and KiridoEnd alone, and a step check without heights leaves the
        // last two.
        for (const char* name :
             {"strSiki", "pFs", "SuberiData", "AftTikei", "WLData", "KiridoStart", "KiridoEnd", "BefTikei"})
            Set(name, QStringLiteral("-"));
        // The method's name comes from the job's case if there is one, whereas the shape names
        // below are taken from the driver's case.
        const CCase* printed = m_job.GetCase() ? m_job.GetCase() : m_d.m_pCase;
        Set("strSiki", CCalcDriver::CalcNameFromCase(printed));
        Set("pFs", FD(m_data.m_dPlanFs, 13));
        Set("AftTikei", ShapeName(m_d.m_pCase, SHAPE_TOPOGRAPH, list));
        Set("SuberiData",
            m_d.IsRepeat() ? QStringLiteral("(繰返し円弧)") : ShapeName(m_d.m_pCase, SHAPE_SLIDEFACE, list));
        const QString water = ShapeName(m_d.m_pCase, SHAPE_WATERLEVEL, list);
        Set("WLData", water.isEmpty() ? QStringLiteral("(水位なし)") : water);
        if (!order) {
            if (m_d.m_pRefCase)
                Set("BefTikei", ShapeName(m_d.m_pRefCase, SHAPE_TOPOGRAPH, list));
            const auto heights = CAnchorOption::SortedHeights(m_data);
            // SortedHeights gives the cuts in order, so the first and last entries are the start
            // and end of the excavation. With one height both fields show the same value; with
            // none they keep their "-".
            if (!heights.empty()) {
                Set("KiridoStart", FD(heights.front()->m_dHeight, 34));
                Set("KiridoEnd", FD(heights.back()->m_dHeight, 34));
            }
        }
        Block(kOp0, order ? "14" : "13", 11);
        m_job.WordPageBreak();
        Block(kOp0, "15", 4);
        Set("FsName", m_d.IsRepeat() ? QStringLiteral("最小安全率") : QStringLiteral("安全率"));
        // the head of the first page is not counted: 36 rows on it, 38 on each later page
        const QString head = kOp0 + Z(order ? "HEAD_0" : "HEAD_3");
        const QString row = kOp0 + Z(order ? "DATA_1" : "DATA_4");
        // The head is written without a line count, so only the 4 lines of the title block stand
        // on the counter: 40 - 4 = 36 rows. After a break RowTest counts the head's 2 lines, which
        // leaves 38.
        m_job.WordBlock(head);
        const auto heights = CAnchorOption::SortedHeights(m_data);
        // Starts at the no-data value so that the first cut has nothing to repeat. Depths of 3, 3
        // and 5 are shown as 3, "-" and 5, and a depth of 0 or less is "-" too. An invalid depth
        // leaves the field empty but still becomes the one compared with next.
        double previousDepth = DVK_NODATA;
        for (int s = 0; s < m_d.GetStepCount(); ++s) {
            const SAnchorStepResult& step = m_d.m_aStep[static_cast<size_t>(s)];
            RowTest(head, 2);
            Set("AncFs", StepFs(step));
            Set("strJudge", Judge(m_d, step));
            if (order) {
                SetOrderStep(s, "No");
                Set("Bikou", CPrnReport::EscapeXml(step.m_strNote));
            } else {
                // Cleared for each row because there may be more steps than heights. Without this,
                // a step past the last height would show the values of the row before it.
                for (const char* name : {"DigStep", "Height", "Cut", "AncNo", "Count"})
                    Set(name, QString());
                // The step number is the row's position from 1, while the stage in DigStep is the
                // number stored with the height, so the two need not agree.
                Set("Step", QString::number(s + 1));
                if (const CConstructionHeight* h =
                        s < static_cast<int>(heights.size()) ? heights[static_cast<size_t>(s)] : nullptr) {
                    Set("DigStep", QStringLiteral("%1 段目掘削").arg(h->m_nStage));
                    Set("Height", FD(h->m_dHeight, 38));
                    const double depth = h->m_dCutDepth;
                    if (IsValidValue(depth))
                        Set("Cut",
                            depth <= 0 || depth == previousDepth ? QStringLiteral("-") : FD(depth, 38));
                    previousDepth = depth;
                    SetStageAnchors(*h, QStringLiteral("～"));
                }
            }
            m_job.WordBlock(row, 1);
        }
    }

    // Installation step s of the order: its number (field), head X and Y; "-" for step 0 or a step
    // without an anchor. Returns the index of the step's first anchor, -1 none.
    int SetOrderStep(int s, const char* numberField) {
        const int a = FirstAnchorOfStep(m_data, s);
        Set(numberField, s == 0 ? QStringLiteral("-") : QString::number(s));
        const CAnchor* anchor = s > 0 && a >= 0 ? &m_data.m_aAnchor[static_cast<size_t>(a)] : nullptr;
        Set("X", anchor ? FD(anchor->m_head.x(), 33) : QStringLiteral("-"));
        Set("Y", anchor ? FD(anchor->m_head.y(), 34) : QStringLiteral("-"));
        return a;
    }

    // StageAnchors returns how many anchors belong to the stage and sets the index of the first,
    // counted from 0. The stored m_nAnchor is printed as the last number as it stands: an index of
    // 3 with m_nAnchor 6 gives "4 ～ 6". The text for a stage without anchors differs between table
    // and figure, so the caller passes it.
    void SetStageAnchors(const CConstructionHeight& h, const QString& none) {
        int first = -1;
        const int count = StageAnchors(h, first);
        Set("AncNo", count ? QStringLiteral("%1 ～ %2").arg(first + 1).arg(h.m_nAnchor) : none);
        Set("Count", count ? QString::number(count) : QStringLiteral("-"));
    }

    void OrderDraw(int firstStep, int lastStep) {
        if (!m_bAnchorResult)
            return;
        const bool order = m_d.m_nMode == CAnchorOption::modeOrder;
        if (!order && m_d.m_nMode != CAnchorOption::modeSteps)
            return;
        const auto heights = CAnchorOption::SortedHeights(m_data);
        // Counts the pages written, apart from the step index. Steps 4 to 6 ask for the pictures
        // DANMEN_ANCHOR_A004_P000, A005_P001 and A006_P002, and the picture block of each page
        // carries the same page number in full-width digits. The count also keeps a page break
        // from coming before the first figure.
        int p = 0;
        // The range is cut to the steps that exist, so a last step beyond the end is harmless, and
        // a first step greater than the last draws nothing.
        for (int s = std::max(0, firstStep); s <= lastStep && s < m_d.GetStepCount(); ++s) {
            if (p > 0)
                m_job.WordPageBreak();
            const SAnchorStepResult& step = m_d.m_aStep[static_cast<size_t>(s)];
            Set("AncFs", step.HasResult() && !step.m_bNotJudged ? FD(step.m_result.m_dAncFs, 13)
                                                                : QStringLiteral("-"));
            if (order) {
                const int a = SetOrderStep(s, "Order");
                Set("AncNo", s == 0 ? QStringLiteral("当初状態") : QString::number(a + 1));
            } else {
                Set("Step", QString::number(s + 1));
                for (const char* name : {"DigStep", "Height", "AncNo", "Count"})
                    Set(name, QString());
                if (const CConstructionHeight* h =
                        s < static_cast<int>(heights.size()) ? heights[static_cast<size_t>(s)] : nullptr) {
                    Set("DigStep", QString::number(h->m_nStage));
                    Set("Height", FD(h->m_dHeight, 38));
                    SetStageAnchors(*h, QStringLiteral("　～　"));
                }
            }
            Block(kOpDw, order ? "0" : "1", 1);
            m_job.WordLineGap(3);
            m_job.WordPicture(QStringLiteral("DANMEN_ANCHOR_A%1_P%2")
                                  .arg(s, 3, 10, QLatin1Char('0'))
                                  .arg(p, 3, 10, QLatin1Char('0')),
                              QSize(1410, 820));
            m_job.WordBlock(kOpDw + Z("2") + QStringLiteral("＿") + CPrnReport::ToZenkakuNo(p));
            ++p;
        }
    }

    // ---- the anchor-force stability report

    const CRepMeshPoint* Result() const { return m_d.GetCurrentResult(); }

    // Leaving before Genba writes no block at all, which is how Write learns that the report is
    // missing. The sections after it run in a fixed order, since each takes up the page where the
    // previous one ended.
    void AnchorReport() {
        const CCase* c = m_job.GetCase() ? m_job.GetCase() : m_d.m_pCase;
        const CShape* slip = c ? c->GetActiveShape(SHAPE_SLIDEFACE, m_d.m_pConditionList) : nullptr;
        // a specified slip needs its points; a repeated-arc case checks the arcs of its search
        if (!c || (!c->IsRepeatCaseSetting() && (!slip || slip->GetSize() < 1)))
            return;
        Genba(QStringLiteral("アンカー力を考慮した安定計算報告書"));
        m_job.WordLineGap(3);
        Kouka();
        // Haiti opens no page itself, so the break is made here. Yokusi, Hantei and Detail each
        // make their own.
        m_job.WordPageBreak();
        Haiti();
        Yokusi();
        Hantei();
        Detail();
    }

    // The sums of the result: S, T, the terms (by restraint kind), the Fs with anchors and the judgement.
    void SetJudgement(const CRepMeshPoint& r) {
        // Sets only the planned Fs, S, T and the judgement; Kouka and Hantei add the P terms and
        // safety factors themselves. The comparison uses the stored values, not the rounded text:
        // with 1.20 planned, 1.20 gives "≧" and "OK", while 1.1999 gives "＜" and "OUT".
        Set("pFs", FD(m_data.m_dPlanFs, 13));
        Set("S", FD(r.m_dS, 28));
        Set("T", FD(r.m_dT, 28));
        const bool ok = r.m_dAncFs >= m_data.m_dPlanFs;
        Set(QStringLiteral("≦"), ok ? QStringLiteral("≧") : QStringLiteral("＜"));
        Set("Judge1", ok ? QStringLiteral("OK") : QStringLiteral("OUT"));
    }

    void Kouka() {
        if (!m_bAnchorResult)
            return;
        m_job.WordPicture(QStringLiteral("DANMEN"), QSize(900, 450));
        m_job.WordBlock(QStringLiteral("ＺＰ＿Ｐｉｃｔｕｒｅ＿１４"), 15);
        Set("Yokusi", YokusiText(m_data.m_nRestraint) + QStringLiteral("効果"));
        if (const CRepMeshPoint* r = Result()) {
            SetJudgement(*r);
            // Restraint kind 1 does not show the Pcos term and kind 0 does not show the Psin term;
            // any other kind shows both. The same rule returns in Yokusi and Hantei, so a change
            // here has to be made there as well.
            Set("Pcos", m_data.m_nRestraint == 1 ? QStringLiteral("-") : FD(r->m_dPCos, 39));
            Set("Psin", m_data.m_nRestraint == 0 ? QStringLiteral("-") : FD(r->m_dPSinTan, 39));
            Set("Fs", FD(r->m_dFsNoAnc, 13));
            Set("Pr", FD(r->m_dPr, 25));
            Set("AncFs", IsFull(r->m_dAncFs) ? QStringLiteral("-") : FD(r->m_dAncFs, 13));
        }
        m_job.WordLineGap(2);
        Block(kOp1, m_data.m_nCheckKind == 19 ? "1" : "2", 13);
    }

    void Haiti() {
        if (!m_bAnchorResult)
            return;
        Block(kOp1, "3", 6);
        Block(kOp1, "HEAD_4", 3);
        for (size_t i = 0; i < m_data.m_aArea.size(); ++i) {
            const CAnchorHaitiArea& area = m_data.m_aArea[i];
            // Areas that are not valid are skipped but keep their number. If the second of three
            // is not valid, the table lists areas 1 and 3, which still match the m_nArea + 1 shown
            // for the anchors in the next table.
            if (!area.IsValid())
                continue;
            Set("Area", QStringLiteral("範囲%1").arg(static_cast<int>(i) + 1, 2));
            Set("X1", FD(area.GetStart().x(), 33));
            Set("Y1", FD(area.GetStart().y(), 34));
            Set("X2", FD(area.GetEnd().x(), 33));
            Set("Y2", FD(area.GetEnd().y(), 34));
            Set("Length", FD(area.Length(), 38));
            Set("Line", area.m_bContinuous ? QStringLiteral("連続線") : QStringLiteral("単線"));
            Set("Direc", area.m_nRefEnd == 1 ? QStringLiteral("下端点") : QStringLiteral("上端点"));
            // A negative count means that no number is shown, so the field gets a blank rather
            // than the value.
            Set("Hon", area.m_nCount < 0 ? QStringLiteral(" ") : QString::number(area.m_nCount));
            Set("Hanare", FD(area.m_dSpacing, 39));
            Block(kOp1, "DATA_5", 1);
        }
        if (m_job.m_nWordLine + 6 >= 40)
            m_job.WordPageBreak();
        else
            m_job.WordLineGap(2);
        Block(kOp1, "7", 2);
        const QString head = kOp1 + Z("HEAD_8");
        m_job.WordBlock(head, 2);
        for (size_t i = 0; i < m_data.m_aAnchor.size(); ++i) {
            const CAnchor& a = m_data.m_aAnchor[i];
            RowTest(head, 2);
            Set("No", QString::number(static_cast<int>(i) + 1));
            Set("Area",
                a.m_nArea >= 0 ? QStringLiteral("範囲%1").arg(a.m_nArea + 1, 2) : QStringLiteral("-"));
            Set("Direc", a.m_nRefEnd == 1 ? QStringLiteral("下端点") : QStringLiteral("上端点"));
            Set("Hanare", FD(a.m_dHanare, 39));
            Set("Tate", IsValidValue(a.m_dTate) ? FD(a.m_dTate, 39) : QStringLiteral("-  "));
            Set("X1", FD(a.m_head.x(), 33));
            Set("Y1", FD(a.m_head.y(), 34));
            Set("Hanryoku", FD(a.m_dHanryoku, 39));
            Set("Lf", FD(a.m_dLf, 39));
            Set("La", FD(a.m_dLa, 39));
            Set("L", FD(a.GetL(), 39));
            Block(kOp1, "DATA_9", 1);
        }
    }

    void Yokusi() {
        if (!m_bAnchorResult)
            return;
        m_job.WordPageBreak();
        Set("Yokusi", QStringLiteral("アンカー抑止力は、") + RestraintText(m_data.m_nRestraint) +
                          QStringLiteral("以下のように算出する。"));
        Block(kOp2, "0", 5);
        const QString head = kOp2 + Z("HEAD_1");
        m_job.WordBlock(head, 4);
        const int kind = m_data.m_nRestraint;
        const QString dash = QStringLiteral("- ");
        // Both tables of RestraintRow's last argument: an anchor counts as installed if its place
        // in the installation order is below the number installed so far. With 2 installed, places
        // 0 and 1 count and place 2 does not. The list is read by anchor index, so it needs one
        // entry for each anchor.
        const std::vector<int> install = InstallIndexes(m_d);
        const int installed = InstalledCount(m_d);
        double sumCos = 0, sumSinTan = 0;
        bool mark = false;
        for (size_t i = 0; i < m_data.m_aAnchor.size(); ++i) {
            // Emptied before each row, since an anchor that is not used sets nothing but its
            // number and would otherwise show the figures of the anchor above.
            for (const char* name : {"No", "T", "a", "θ", "φ", "tanφ", "α", "Po", "β", "Pcos", "Psin"})
                Set(name, QString());
            RowTest(head, 4);
            Set("No", QString::number(static_cast<int>(i) + 1));
            const SRestraintRow r = RestraintRow(m_data, m_data.m_aAnchor[i], install[i] < installed);
            if (r.bUsed) {
                Set("T", FD(r.dT, 39));
                Set("a", FD(r.dSpacing, 39));
                Set("θ", FD(r.dTheta, 39));
                Set("φ", r.bPhi ? FD(r.dPhi, 44) : dash);
                Set("tanφ", r.bPhi ? FD(r.dTanPhi, 11) : dash);
                if (r.bActing) {
                    Set("α", FD(r.dAlpha, 39));
                    Set("β", FD(r.dBeta, 39));
                    Set("Pcos", kind == 1 ? dash : FD(r.dPCos, 39));
                    Set("Psin", kind == 0 ? dash : FD(r.dPSinTan, 39));
                    Set("Po", FD(r.dPo, 39));
                    // Only acting anchors enter the sums. Both terms are added whatever the
                    // restraint kind; the total row below puts "-" over the one that does not
                    // apply.
                    sumCos += r.dPCos;
                    sumSinTan += r.dPSinTan;
                }
                // These tests run after the acting values are set because they write over them:
                // first the dashes, then the mark on Po. In the other order the dash would remove
                // the mark.
                if (r.bDashes)
                    for (const char* name : {"α", "Po", "β", "Pcos", "Psin"})
                        Set(name, dash);
                if (r.bMark) {
                    Set("Po", QStringLiteral("※  ") + (r.bActing ? FD(r.dPo, 39) : dash));
                    mark = true;
                }
            }
            Block(kOp2, "DATA_2", 1);
        }
        Set("Pcos", kind == 1 ? dash : FD(sumCos, 39));
        Set("Psin", kind == 0 ? dash : FD(sumSinTan, 39));
        Block(kOp2, "4", 1);
        // The footnote for "※" is written only if at least one row carried the mark.
        if (mark)
            Block(kOp2, "5", 1);
        m_job.WordLineGap(2);
        Set("Kobai", KakudoText());
        Block(kOp2, "6", 9);
    }

    void Hantei() {
        if (!m_bAnchorResult)
            return;
        m_job.WordPageBreak();
        Set("Yokusi", YokusiText(m_data.m_nRestraint) + QStringLiteral("効果"));
        Set("Remark", NeglectedTermText(m_data.m_nRestraint));
        if (const CRepMeshPoint* r = Result()) {
            SetJudgement(*r);
            const QString pcos = FD(r->m_dPCos, 39), psin = FD(r->m_dPSinTan, 39);
            // The terms are given twice: these two fields hold the computed values for every
            // restraint kind, and the pair ending in 0 shows "-" for the term the kind leaves out.
            Set("Pcos", pcos);
            Set("Psin", psin);
            Set("Pcos0", m_data.m_nRestraint == 1 ? QStringLiteral("-") : pcos);
            Set("Psin0", m_data.m_nRestraint == 0 ? QStringLiteral("-") : psin);
            // Here the field holds the safety factor with anchors, while Kouka puts the one
            // without anchors into a field of the same name. It therefore has to be set again
            // before this chapter's blocks.
            Set("Fs", IsFull(r->m_dAncFs) ? QStringLiteral("-") : FD(r->m_dAncFs, 13));
            Set("Judge2",
                r->m_dAncFs >= m_data.m_dPlanFs ? QStringLiteral("いる。") : QStringLiteral("いない。"));
        }
        Block(kOp3, "0", 8);
        Block(kOp3, m_data.m_bJudgeLayout ? "2" : "1", 5);
        m_job.WordLineGap(3);
        Block(kOp3, "3", 3);
    }

    // Returns if no anchor is designed, so the two tables always have at least one row that is not
    // all dashes.
    void Detail() {
        if (!m_bAnchorResult || std::none_of(m_data.m_aAnchor.begin(), m_data.m_aAnchor.end(), IsDesigned))
            return;
        Set("kTus", FD(m_data.m_daTus, 39));
        Set("kTys", FD(m_data.m_daTys, 39));
        Set("Hiki", FD(m_data.m_dHiki, 40));
        Set("Rank", CPrnReport::EscapeXml(AncTypeText(m_data)));
        m_job.WordPageBreak();
        Block(kOp2, "7", 8);
        // Names exactly the fields the function below sets. Rows writes "-" into these for an
        // anchor that is not designed, so a field left out here would keep the previous anchor's
        // value. The length of ten is part of Rows' parameter type; a new column means changing
        // that too.
        const char* ten[] = {"Name", "by", "bt", "λ", "Tus", "Tys", "U", "da", "τb", "τ"};
        Rows(kOp2 + Z("HEAD_8"), 3, kOp2 + Z("DATA_9"), ten, [&](const CAnchor& a) {
            Set("Name", CPrnReport::EscapeXml(a.m_strTendon));
            Set("by", a.m_bYieldOff ? QStringLiteral("しない") : QStringLiteral("する"));
            Set("bt", a.m_bBondOff ? QStringLiteral("しない") : QStringLiteral("する"));
            Set("λ", FD(a.m_dLambda, 39));
            Set("Tus", FD(a.m_dTus, 40));
            // A check that is switched off prints "しない" in its own column and "-" in the columns
            // that belong to it: Tys for yielding, U and τb for bond.
            Set("Tys", a.m_bYieldOff ? QStringLiteral("-") : FD(a.m_dTys, 40));
            Set("U", a.m_bBondOff ? QStringLiteral("-") : FD(a.m_dU, 40));
            Set("τb", a.m_bBondOff ? QStringLiteral("-") : FD(a.m_dTauB, 39));
            Set("da", FD(a.m_dDa, 42));
            Set("τ", FD(a.m_dTau, 39));
        });
        m_job.WordLineGap(2);
        Block(kOp2, "11", 8);
        m_job.WordPageBreak();
        Block(kOp3, "4", 1);
        m_job.WordLineGap(2);
        const char* allowable[] = {"Name", "Tus", "Tys", "λ", "Ta1", "La", "Tab", "Tag", "Ta2", "Ta"};
        Rows(kOp3 + Z("HEAD_5"), 4, kOp3 + Z("DATA_6"), allowable, [&](const CAnchor& a) {
            Set("Name", CPrnReport::EscapeXml(a.m_strTendon));
            Set("Tus", FD(a.GetkTus(), 39));
            Set("Tys", a.m_bYieldOff ? QStringLiteral("-") : FD(a.GetkTys(), 39));
            Set("λ", FD(a.m_dLambda, 39));
            Set("Ta1", FD(a.GetTa1(), 39));
            Set("La", FD(a.m_dLa, 39));
            Set("Tab", a.m_bBondOff ? QStringLiteral("-") : FD(a.GetTab(), 39));
            Set("Tag", FD(a.GetTag(), 39));
            Set("Ta2", FD(a.GetTa2(), 39));
            Set("Ta", FD(a.GetTa(), 39));
        });
        m_job.WordLineGap(2);
        Block(kOp3, "8", 10);
    }

    // One row per anchor under head: the designed ones by fill, the others "-" in the ten fields.
    template <typename Fill>
    void Rows(const QString& head, int headLines, const QString& row, const char* const (&fields)[10],
              Fill fill) {
        // This head is counted on its first page too, unlike the one in Order. After the 8 lines
        // of the block before it and a 3-line head the counter is at 11, so 29 rows fit there and
        // 37 on each later page.
        m_job.WordBlock(head, headLines);
        for (size_t i = 0; i < m_data.m_aAnchor.size(); ++i) {
            const CAnchor& a = m_data.m_aAnchor[i];
            RowTest(head, headLines);
            Set("No", QString::number(static_cast<int>(i) + 1));
            if (IsDesigned(a))
                fill(a);
            else
                for (const char* name : fields)
                    Set(name, QStringLiteral("-"));
            m_job.WordBlock(row, 1);
        }
    }

    CPrnReport& m_job;
    CWordRepeatArc m_chapters; // the repeated-arc report's chapters
    CAncOptionDriver& m_d;
    // A reference to the driver's own data, not a copy, so the driver must not be replaced while
    // the report is being written.
    CAnchorData& m_data;
    bool m_bAnchorResult;
};

} // namespace

CAncOptionDriver* AncOptionDriverOf(const CPrnReport& job) {
    CTaisakukou* works = job.GetWorks();
    return works && works->GetMethod() == 22 ? works->GetAncOptionDriver() : nullptr;
}

bool HasWordRepeatAnchor(const CPrnReport& job) {
    // Tells only that the driver is there. Whether it has results is found out while writing,
    // where a section without them is listed as missing.
    return AncOptionDriverOf(job) != nullptr;
}

void WordRepeatAnchor(CPrnReport& job) {
    if (!job.m_pWordServer)
        return;
    job.m_pWordServer->OpenTemplate(job.GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    job.m_nWordMode = 2;
    job.SetWordForceUnit();
    if (CAncOptionDriver* d = AncOptionDriverOf(job)) {
        // Refreshed before the writer is built, because its constructor reads the arc case's
        // m_nAnchor once and does not look again.
        job.RefreshAnchorResult();
        CWordArcAnchor(job, *d, ArcCaseOf(job, *d)).Write();
    }
    // Written even if there is no driver, so that a template opened above is always brought to its
    // end.
    job.WordBlock(CWordOutputServer::kEnd);
}
