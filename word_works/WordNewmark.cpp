// The Newmark Word report: the sections in the print's order, each after a page break when an earlier
// one was written; the texts are the print writer's, so both reports show the same values. Tables
// break their page by the report's line counter (41 lines a page) and repeat their header.
#include "WordNewmark.h"

#include "Case.h"
#include "ArcCase.h"
#include "CalcDriver.h"
#include "ArcSet.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "PrnNewmark.h"
#include "PrnReport.h"
#include "PrnStable.h"
#include "PrnStableSlice.h"
#include "ReportCatalogue.h"
#include "RepMesh.h"
#include "RepeateKey.h"
#include "Shapes.h"
#include "SliceList.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "Site.h"
#include "WordOutputServer.h"
#include "WordRepeatArc.h"
#include "WordStableCalc.h"
#include "WorksNumbers.h"
#include "formulas/FormulaWordNames.h"

#include <QtCore/QSize>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kPageLines = 41;

// A block or field name spelled in half-width letters, as the template spells it (full width).
QString Z(const char* name) {
    return ZenkakuAscii(QString::fromUtf8(name));
}

class CWordNewmark {
public:
    CWordNewmark(CPrnReport& job, CNewmarkCommon& data, CCase* pCase)
        : m_job(job), m_chapters(job), m_d(data) {
        m_writer.Attach(job.Site(), job.GetView(), nullptr, &m_fields);
        m_writer.m_stable.SetSite(job.Site());
        m_writer.m_pNewmark = &data;
        m_writer.m_printSet = data.m_print;
        m_writer.SetCase(pCase);
        m_job.SetCase(pCase);
        m_job.m_nWordMode = 2;
    }

    void Write() {
        bool written = false;
        auto section = [&](bool chosen, void (CWordNewmark::*fn)()) {
            if (!chosen)
                return;
            if (written)
                m_job.WordPageBreak();
            Line() = 0;
            (this->*fn)();
            written = true;
        };
        const auto& item = m_d.m_print.m_nItem;
        m_writer.ShowReportedArc();
        section(item[0] != 0, &CWordNewmark::Setumei);
        section(item[1] != 0, &CWordNewmark::Result);
        section(item[2] != 0, &CWordNewmark::Jouken);
        // the arcs of the search exist only for the arc of a search
        section(item[3] != 0 && m_writer.IsRepeatCase(), &CWordNewmark::WordNewmarkEnkoKekka);
        const DatNewmarkArray* steps = m_d.GetCurrentResult();
        section(item[4] != 0 && steps && steps->GetSize() > 0, &CWordNewmark::WordNewmarkSuii);
        // the input and slice sections of the stability report, on the reported state of the case
        m_writer.UseSearchPore();
        const bool input = m_writer.InputAllowed(), slices = m_writer.SlicesAllowed();
        if (!input && slices)
            m_job.m_pNewmark = &m_d;
        section(input && item[5] != 0, &CWordNewmark::InpZahyo);
        section(input && item[6] != 0, &CWordNewmark::InpKajyu);
        // the slice summary opens a landscape section of its own rather than a new page
        if (slices && item[7] != 0) {
            SliceSum(!written);
            written = true;
        }
        section(slices && item[8] != 0, &CWordNewmark::SliceDetail);
        section(slices && item[9] != 0, &CWordNewmark::SliceZahyo);
        m_writer.RestoreCase();
    }

private:
    void Field(const char* name, const QString& text) {
        m_job.SetWordField(Z(name), CPrnReport::EscapeXml(text.trimmed()));
    }
    void Fields(std::initializer_list<std::pair<const char*, QString>> fields) {
        for (const auto& [name, text] : fields)
            Field(name, text);
    }
    void Block(const char* name, int lines = 0) { m_job.WordBlock(Z(name), lines); }
    int& Line() { return m_job.m_nWordLine; }
    void PageBreak() {
        m_job.WordPageBreak();
        Line() = 0;
    }

    void InpZahyo() { m_chapters.WordInpZahyo(); }
    void InpKajyu() { m_chapters.WordInpKajyu(); }
    void SliceDetail() { m_chapters.WordSliceDetail(); }
    void SliceZahyo() { m_chapters.WordSliceZahyo(); }
    // The slice summary in the ordinary state: of the arc after the movement when the report shows
    // that state, else of the case's own slip; after an earlier section on landscape pages.
    void SliceSum(bool first) {
        CCase* c = m_writer.m_pCase;
        const long quake = c->GetQuake();
        const int writerQuake = m_writer.m_stable.GetQuake();
        c->SetQuake(0);
        m_writer.m_stable.SetQuake(0);
        if (m_job.m_pNewmark) {
            WordNewmarkSliceSum(first);
        } else {
            if (!first)
                m_job.WordBlock(CWordOutputServer::kLandscape);
            m_chapters.WordSliceSum(0);
        }
        c->SetQuake(quake);
        m_writer.m_stable.SetQuake(writerQuake);
    }
    // The slices of the arc after the movement, from the driver the print builds for them (the mass
    // turned by the rotation of the last step at rest, or the R/a body's own slices): each section's
    // head, strength table and slice table of both states, then the moved arc's slice figure. An arc
    // without slices gets the title and a line saying so.
    void WordNewmarkSliceSum(bool first) {
        CCase* c = m_job.GetCase();
        if (c && m_job.GetCalcKind() >= 0)
            c->m_nCalcKind = m_job.GetCalcKind();
        const std::unique_ptr<CCalcDriver> drv = MakeWordStable(m_job)->MakeNewmarkDriver();
        CSliceList* list = drv ? drv->GetSliceList() : nullptr;
        const QString title = QStringLiteral("スライス集計表");
        if (!list || list->GetSize() == 0) {
            if (!first)
                m_job.WordPageBreak();
            m_job.WordCaseTitle(title, false);
            Block("ZP_NewmarkResult1_13", 1);
            return;
        }
        if (!first)
            m_job.WordBlock(CWordOutputServer::kLandscape);
        m_job.WordCaseTitle(title, false);
        bool written = false;
        for (int k = 0; k < list->GetKukanSize(); ++k) {
            CSliceSection s;
            if (!GetSliceSection(*list, k, s))
                continue;
            if (written)
                m_job.WordPageBreak();
            written = true;
            m_chapters.WordSliceTop(k, list);
            m_job.WordLineGap(1);
            m_chapters.WordSliceTopTable(k, list);
            m_job.WordLineGap(1);
            m_chapters.WordSliceInfoNQ(k, list);
        }
        m_job.WordPageBreak();
        m_chapters.WordSlicePicture(QStringLiteral("DANMEN_SLICE_0"),
                                    QStringLiteral("ＺＰ＿ＳＬＩＣＥ＿ＤＡＮＭＥＮ＿０"));
        m_chapters.WordSlicePicExp(true);
    }

    // The explanation of the method: two blocks for the arc of a search; seven for the R/a body, the
    // third to the seventh each on a page of its own.
    void Setumei() {
        if (m_writer.IsRepeatCase()) {
            Block("ZP_NewmarkSetumei_0");
            Block("ZP_NewmarkSetumei_1");
            return;
        }
        for (int i = 0; i <= 6; ++i) {
            if (i >= 2)
                m_job.WordPageBreak();
            m_job.WordBlock(Z("ZP_NewmarkSetumeiRa_") + CWordReportBase::ToZenkakuNo(i));
        }
    }

    // The result summary: the site texts, the arc with its movement, the summary and for the R/a body
    // its correction table, closed by the block of the variant (with the slices treated: "２").
    void Result() {
        if (const CConditionList* list = m_job.Site().pConditionList)
            Fields(
                {{"Site", list->m_strSiteName}, {"Case", list->m_strLineName}, {"Remarks", list->m_strNote}});
        m_job.WordPicture(QStringLiteral("NEWMARK_ARC"), QSize(1100, 790));
        Block("ZP_NewmarkResult1_0");
        const CPrnNewmark::SummaryTexts t = m_writer.GetSummaryTexts();
        Fields({{"strKy", t.residual},
                {"strSiki", t.method},
                {"Ky1", t.ky1},
                {"Ky2", t.ky2},
                {"g", t.g},
                {"strSlice", t.slices},
                {"strRunOut", t.runOut}});
        m_job.SetWordField(Z("strCurDataName"), t.wave);
        // values the run does not have leave their fields as they were
        for (const auto& [name, text] : {std::pair{"δ", t.delta},
                                         {"θ", t.rot},
                                         {"r", t.radius},
                                         {"J", t.j},
                                         {"MDK", t.mdk},
                                         {"MRK", t.mrk}})
            if (!text.isEmpty())
                Field(name, text);
        const bool repeat = m_writer.IsRepeatCase();
        if (!repeat) {
            // the R/a table: a part not computed shows its "0.000" texts as they stand
            static const char* const names[3][6] = {{"r1", "J1", "MDK1", "MRK1", "a1", "δ1"},
                                                    {"r2", "mass", "MDK2", "MRK2", "a2", "δ2"},
                                                    {"r3", "J3", "MDK3", "MRK3", "a3", "δ3"}};
            const CPrnNewmark::RaTableTexts ra = m_writer.GetRaTableTexts();
            const auto fixed = [](const QString& text) {
                return text.trimmed() == QStringLiteral("0.000") || text.trimmed() == QStringLiteral("-");
            };
            for (size_t r = 0; r < 3; ++r)
                for (size_t c = 0; c < 6; ++c) {
                    const QString& text = ra[r][c];
                    m_job.SetWordField(Z(names[r][c]), fixed(text) ? text : text.trimmed());
                }
        }
        const char* closing =
            repeat ? (m_writer.TreatsSlices() ? "ZP_NewmarkResult1_2" : "ZP_NewmarkResult1_1")
                   : (m_writer.TreatsSlices() ? "ZP_NewmarkResult1Ra_2" : "ZP_NewmarkResult1Ra_1");
        Block(closing);
    }

    // The calculation conditions: unit weights, strengths, the formula chapter and, for the arc of a
    // search, the analysis conditions of that arc. The repeated-arc form counts a line more or less
    // than the R/a form at a few places, as the print does.
    void Jouken() {
        const bool repeat = m_writer.IsRepeatCase();
        const CCase* c = m_writer.m_pCase;
        const auto* topo = c ? dynamic_cast<const CSpTopograph*>(
                                   c->GetActiveShape(SHAPE_TOPOGRAPH, m_job.Site().pConditionList))
                             : nullptr;
        const CShapeArray* polys = topo ? topo->GetPolyArray() : nullptr;
        const int n = polys ? polys->GetSize() : 0;
        if (n < 1)
            return;
        Block("ZP_NewmarkResult3_0", 0);
        m_job.WordHeading(QStringLiteral("地質定数"), 0, false);
        Block("ZP_NewmarkResult3_0_1", repeat ? 2 : 0);
        Field("strAntei", m_writer.GetKeisanSikiName() + QStringLiteral("を用いる。"));
        const int headLines = repeat ? 2 : 3;
        auto stratum = [&](int i) { return dynamic_cast<const CSpStratum*>(polys->GetAt(i)); };
        const QString gammaW = worksprint::Num(CCase::GetGanmaW(), 6, 38, 1);
        if (n == 1) {
            if (const CSpStratum* s = stratum(0)) {
                const bool si = CUnitFilter::IsEnableSIUnit() != 0;
                const double ref = si ? 18.0 : 1.8;
                const double g = s->GetPropValue(3);
                Fields({{"γ", worksprint::Num(g, 7, 16, 1)},
                        {"γ_3", si ? QStringLiteral("18.0") : QStringLiteral("1.80")}});
                Block(g == ref ? "ZP_NewmarkResult3_1"
                               : (g > ref ? "ZP_NewmarkResult3_2" : "ZP_NewmarkResult3_3"),
                      headLines);
            }
            Field("γw", gammaW);
            Block("ZP_InpTisou_8", 1);
        } else {
            Block("ZP_NewmarkResult3_4", headLines);
            if (Line() > 0 && Line() + n + 2 > kPageLines)
                PageBreak();
            Block("ZP_InpTisou_HEAD_3", 2);
            for (int i = 0; i < n; ++i) {
                const CSpStratum* s = stratum(i);
                if (!s)
                    continue;
                Fields(
                    {{"Name", s->GetPropString(0)}, {"γt", worksprint::Num(s->GetPropValue(3), 7, 16, 1)}});
                if (Line() + 1 >= kPageLines) {
                    PageBreak();
                    Block("ZP_InpTisou_HEAD_3", 2);
                }
                Block("ZP_InpTisou_DATA_4", 1);
            }
            Field("γw", gammaW);
            Block("ZP_InpTisou_6", 1);
        }
        m_job.WordLineGap(1);
        // strengths: peak and residual of every stratum
        if (Line() > 36)
            PageBreak();
        Block("ZP_NewmarkResult3_5", headLines);
        // the R/a body on a slip with one strength of its own reports that strength, which the run took
        std::array<QString, 4> common;
        int type = -1;
        CSliceList slices;
        CConditionList* conditions =
            m_d.m_pConditionList ? m_d.m_pConditionList : m_job.Site().pConditionList;
        if (!repeat && CDVKwinView::BuildSlices(slices, m_writer.m_pCase, conditions) == 0 &&
            CPrnNewmark::CommonSlipStrength(slices, common, type)) {
            Block("ZP_NewmarkResult3_HEAD_10");
            Fields(
                {{"C_Peak", common[0]}, {"φ_Peak", common[1]}, {"C_Res", common[2]}, {"φ_Res", common[3]}});
            Block(type == 4 || type == 5 ? "ZP_NewmarkResult3_DATA_12" : "ZP_NewmarkResult3_DATA_11");
            WordFormulaChapter(repeat);
            return;
        }
        Block("ZP_NewmarkResult3_HEAD_6", 2);
        for (int i = 0; i < n; ++i) {
            const CSpStratum* s = stratum(i);
            if (!s)
                continue;
            const std::array<QString, 4> strength = CPrnNewmark::GetStrengthTexts(*s);
            Fields({{"Name", s->GetPropString(0)},
                    {"GeoName", s->GetPropString(1)},
                    {"C_Peak", strength[0]},
                    {"φ_Peak", strength[1]},
                    {"C_Res", strength[2]},
                    {"φ_Res", strength[3]}});
            if (repeat ? Line() + 1 > kPageLines : Line() > kPageLines) {
                PageBreak();
                Block("ZP_NewmarkResult3_HEAD_6", 2);
            }
            Block("ZP_NewmarkResult3_DATA_7", 1);
        }
        WordFormulaChapter(repeat);
    }

    // On a new page the stability report's formula chapter with the run's formula; for the arc of a
    // search seismic, with the search's pore-pressure switch, then the analysis conditions of that arc.
    void WordFormulaChapter(bool repeat) {
        PageBreak();
        const int calcKind = m_job.GetCalcKind();
        m_job.SetCalcKind(m_writer.RunFormula());
        if (!repeat) {
            m_chapters.WordAnteiSiki(m_writer.m_stable.GetQuake() != 0);
            m_job.SetCalcKind(calcKind);
            return;
        }
        CCase* pc = m_writer.m_pCase;
        const int quake = m_writer.m_stable.GetQuake();
        const BOOL savedU = pc->IsEnableU();
        const bool pore = m_writer.SearchUsesPore();
        m_writer.m_stable.SetQuake(1);
        pc->SetEnableU(pore);
        m_chapters.WordAnteiSiki(true);
        m_job.SetCalcKind(calcKind);
        m_writer.m_stable.SetQuake(quake);
        pc->SetEnableU(savedU);
        // the analysis conditions of the arc the calculation ran on
        int index = -1;
        if (const CRepMeshPoint* arc = m_writer.SelectedArc(&index)) {
            Fields({{"No", QString::number(index + 1)},
                    {"Xc", worksprint::Num(arc->m_dX, 8, 33, 1)},
                    {"Yc", worksprint::Num(arc->m_dY, 8, 33, 1)},
                    {"R", worksprint::Num(arc->m_dR, 7, 33, 1)},
                    {"KhRev", worksprint::Num(arc->m_dKyPeak, 8, 43, 1)},
                    {"KhRevRes", m_d.m_nResidual ? worksprint::Num(arc->m_dKyResidual, 8, 43, 1)
                                                 : QString(5, QLatin1Char(' ')) + QStringLiteral("-")},
                    {"strSiki", m_writer.GetKeisanSikiName()},
                    {"Type", m_writer.GetPorePressureText()}});
        }
        m_job.WordLineGap(2);
        Block(!pore ? "ZP_NewmarkResult1_3"
                    : (m_writer.SearchFormula() == 8 ? "ZP_NewmarkResult1_4" : "ZP_NewmarkResult1_5"));
        Block("ZP_NewmarkResult1_6");
    }

    // The arcs of the search: the search conditions under the case title, then one row an arc, the
    // head again on every page.
    void WordNewmarkEnkoKekka() {
        WordNewmarkEnkoTitle(m_writer.ActiveArcSet());
        if (Line() > 31)
            PageBreak();
        else
            m_job.WordLineGap(1);
        if (const CArcCase* arcCase = m_writer.ArcCase()) {
            const CRepeateKey& key = arcCase->GetKey();
            Fields({{"strKy", key.GetPrintMoji_Ky()},
                    {"strFs", key.GetPrintMoji_Fs()},
                    {"strDepth", key.GetPrintMoji_Depth()}});
        }
        Block("ZP_NewmarkResult1_8", 4);
        Block("ZP_NewmarkResult1_HEAD_9", 2);
        const std::vector<CRepMeshPoint*> arcs = m_writer.SearchedArcs();
        for (int i = 0; i < static_cast<int>(arcs.size()); ++i) {
            const CPrnNewmark::ArcRowTexts t = m_writer.GetArcRowTexts(*arcs[static_cast<size_t>(i)], i);
            Fields({{"No", t.no},
                    {"Xc", t.xc},
                    {"Yc", t.yc},
                    {"R", t.r},
                    {"Fs", t.fs},
                    {"KhRev", t.ky},
                    {"KhRevRes", t.kyRes},
                    {"Depth", t.depth}});
            if (Line() + 2 > kPageLines) {
                PageBreak();
                Block("ZP_NewmarkResult1_HEAD_9");
                Line() = 2;
            }
            Block("ZP_NewmarkResult1_DATA_10", 1);
        }
    }
    // The case title and the search conditions of the active centre range; nothing without one.
    // The report keeps its case (the Newmark case, the search's): the range's own case may be a
    // search dialog's copy that is gone by now.
    int WordNewmarkEnkoTitle(const CArcSetRadius* set) {
        if (!set)
            return 0;
        m_job.WordCaseTitle(QStringLiteral("繰り返し円弧計算結果一覧"), false);
        m_chapters.WordEnkoJouken(set->GetKind());
        return Line();
    }

    // The time history, one row a step, in the table of the arc of a search or of the R/a body; with
    // the slices treated after the movement the wider table, whose rows carry each step's Ky, moments
    // and J. A page closes with the table's closing lines where they and one more row would reach the
    // page's end; the next page starts with the head.
    void WordNewmarkSuii() {
        const DatNewmarkArray* steps = m_d.GetCurrentResult();
        const bool repeat = m_writer.IsRepeatCase();
        const bool treated = m_writer.TreatsSlices();
        const QString p = Z(repeat ? "ZP_NewmarkResult2_" : "ZP_NewmarkResult2Ra_");
        const QString title = p + Z(treated ? "12" : "7"), head = p + Z(treated ? "HEAD_13" : "HEAD_8");
        const QString row = p + Z(treated ? "DATA_14" : "DATA_9"), closing = p + Z(treated ? "15" : "11");
        const int closingLines = treated ? 4 : 2;
        Field("WaveName", m_d.m_strWaveName);
        if (treated) {
            Line() += 3;
        } else {
            const CPrnNewmark::TimeHeadTexts h = m_writer.GetTimeHeadTexts();
            Field("Ky", h.ky);
            if (repeat) {
                Fields({{"J", h.j}, {"MDK", h.mdk}, {"MRK", h.mrk}});
                Line() += 6;
            } else {
                // rows head arc, straight part (the mass in place of J), toe arc
                static const char* const names[3][5] = {{"r1", "J1", "MDK1", "MRK1", "a1"},
                                                        {"r2", "mass", "MDK2", "MRK2", "a2"},
                                                        {"r3", "J3", "MDK3", "MRK3", "a3"}};
                for (size_t r = 0; r < 3; ++r)
                    for (size_t c = 0; c < 5; ++c)
                        Field(names[r][c], h.ra[r][c]);
                Line() += 10;
            }
        }
        m_job.WordBlock(title);
        m_job.WordLineGap(2);
        m_job.WordBlock(head, 2);
        const double radius = m_d.m_result.GetRadius();
        const CNewmarkRaRecord* ra = repeat ? nullptr : m_d.m_result.m_ra;
        for (long i = 0; i < steps->GetSize(); ++i) {
            const CPrnNewmark::StepTexts t = CPrnNewmark::GetStepTexts(*steps->GetResult(i), radius, ra);
            Fields(
                {{"t", t.time}, {"Kh", t.kh}, {"Acc", t.acc}, {"Vel", t.vel}, {"θ", t.rot}, {"δ", t.delta}});
            if (treated)
                Fields({{"Ky", t.ky}, {"MDK", t.mdk}, {"MRK", t.mrk}, {"J", t.j}});
            if (!repeat)
                Fields({{"δ1", t.delta1}, {"δ2", t.delta2}});
            if (Line() + closingLines + 1 >= kPageLines) {
                m_job.WordLineGap(2);
                m_job.WordBlock(closing);
                PageBreak();
                m_job.WordBlock(head, 2);
            }
            m_job.WordBlock(row, 1);
        }
        m_job.WordLineGap(2);
        m_job.WordBlock(closing, closingLines);
    }

    CPrnReport& m_job;
    CWordRepeatArc m_chapters; // the stability report's sections and the search conditions
    CNewmarkCommon& m_d;
    CPrnNewmark m_writer;
    QStringList m_fields;
};

// The Newmark data of the job's view and the case it reports (the request's, else the run's).
CNewmarkCommon* JobData(const CPrnReport& job, CCase** pCase) {
    CDVKwinView* view = job.GetView();
    CTaisakukou* works = view ? view->GetTaisakukou() : nullptr;
    CNewmarkCommon* data = works ? works->GetNewmarkData() : nullptr;
    if (pCase)
        *pCase = data ? (job.GetCase() ? job.GetCase() : data->m_pCase) : nullptr;
    return data;
}

} // namespace

void WordNewmark(CPrnReport& job) {
    if (!job.m_pWordServer)
        return;
    job.m_pWordServer->OpenTemplate(job.GetFormFolder() + QStringLiteral("DVK_MORIDO.docx"), true);
    CCase* c = nullptr;
    CNewmarkCommon* data = JobData(job, &c);
    // nothing chosen: the document stays the bare template
    if (!data || !c || !data->m_print.IsPrint())
        return;
    {
        CWordNewmark writer(job, *data, c);
        writer.Write();
    }
    job.WordBlock(QStringLiteral("Ｅｎｄ"));
}

void RegisterNewmarkReport(CReportCatalogue& catalogue) {
    catalogue.Register({PrintKind::Newmark, "Newmark sliding displacement", LayoutNewmark, WordNewmark});
}
