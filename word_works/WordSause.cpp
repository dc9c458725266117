// The seepage Word report: sections in the driver's order, each after a page break when an earlier
// one was written; tables break their page by the report's line counter (41 lines a page) and repeat
// their header.
#include "WordSause.h"

#include "ArcCase.h"
#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "PrnReport.h"
#include "PrnSauseOp.h"
#include "ReportCatalogue.h"
#include "SauseDriver.h"
#include "SauseGraph.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"
#include "formulas/FormulaWordNames.h"

#include <algorithm>
#include <climits>

namespace {

// The tables test against this limit in two ways. Some break once the counter is above 41, so a
// row may still start at 41; others break when counter + 1 reaches 41, so their last row starts at
// 39.
constexpr int kPageLines = 41;

// A block or field name spelled in half-width letters, as the template spells it (full width).
QString Z(const char* name) {
    return ZenkakuAscii(QString::fromUtf8(name));
}

QString FD(double v, int valueClass) {
    return CPrnReport::FormatDouble(v, valueClass, true, QString());
}

// Turns a zero-based index into the number shown in the table: index 0 prints as 1.
QString No(int i) {
    return CPrnReport::FormatInt(i + 1, INT_MIN, QString());
}

// Fixed decimals without a value class, for times, flows and mesh sizes: 2.5 with two digits gives
// "2.50".
QString F(double v, int digits) {
    return QString::number(v, 'f', digits);
}

// The writer of one report: the job, its seepage driver and the print writer whose stratum
// accessors and settings the sections share.
class CWordSause {
public:
    // The body runs after all members are constructed, so the address of m_fields is valid when
    // handed to Attach. The works come from the job only when Attach left them null, and the
    // driver's case takes precedence over the job's.
    CWordSause(CPrnReport& job, CSauseDriver& d) : m_job(job), m_d(d) {
        m_writer.Attach(job.Site(), job.GetView(), nullptr, &m_fields);
        if (!m_writer.m_pTaisakukou)
            m_writer.m_pTaisakukou = job.GetWorks();
        m_writer.SetCase(d.m_pCase ? d.m_pCase : job.GetCase());
    }

    void Write();

private:
    // Takes half-width names. Names with Greek letters are given to the job directly, already
    // spelled as the template has them.
    void Field(const char* name, const QString& text) { m_job.SetWordField(Z(name), text); }
    void Block(const char* name, int lines) { m_job.WordBlock(Z(name), lines); }
    void BlockN(const QString& name, int lines) { m_job.WordBlock(name, lines); }
    // Returned by reference so that RowBreak can set the counter as well as read it.
    int& Line() { return m_job.m_nWordLine; }
    // A page break when the lines do not fit, else a gap of two lines.
    void BreakOrGap(int lines) {
        // At counter 30, a request for 11 lines gives 41 and gets the gap; a request for 12 gives
        // 42 and starts a new page. Callers pass the lines of what must stay together, not the
        // length of a whole table.
        if (Line() + lines > kPageLines)
            m_job.WordPageBreak();
        else
            m_job.WordLineGap(2);
    }
    // Before a row: when the test holds, a page break and the header again (counter 2).
    void RowBreak(bool full, const QString& head) {
        // The caller supplies the test because the tables differ in row height and in the last
        // line they allow.
        if (!full)
            return;
        // The head is written with 0 lines and the counter is then set to 2 outright, the height
        // of the head, so the rows that follow count from a known value.
        m_job.WordPageBreak();
        m_job.WordBlock(head, 0);
        Line() = 2;
    }
    // Splits a value into mantissa, multiplication sign and exponent, which the template keeps in
    // three fields: the plain name and the name with each of two suffixes. Used for permeabilities
    // and storage coefficients, whose size calls for exponent notation.
    void Exp(const char* name, double v) {
        QString m, mul, e;
        CPrnSauseOp::ExpTexts(v, m, mul, e);
        const QString base = Z(name);
        m_job.SetWordField(base, m);
        m_job.SetWordField(base + QStringLiteral("Ｍｕｌ"), mul);
        m_job.SetWordField(base + QStringLiteral("Ｋｅｔａ"), e);
    }
    // Kind 1 is the steady analysis; every other value is treated as transient.
    bool Steady() const { return m_d.m_nKind == 1; }

    void Result();
    void Jouken();
    void Faces();
    void Mesh();
    void Haisui();
    void AnteiSiki();
    void Jiban();
    void Kyoudo();
    void Itiran();
    void Huhowa();
    void HuhowaTable(const CStratumProp& prop);

    // Job and driver are held by reference and must outlive the writer, which WordSause ensures by
    // keeping the writer local to one call.
    CPrnReport& m_job;
    CSauseDriver& m_d;
    CPrnSauseOp m_writer;
    QStringList m_fields;
};

// The flag turns true only after a section has run, so the first chosen section starts without a
// page break whichever one it is, and sections that are switched off leave no blank page.
void CWordSause::Write() {
    bool written = false;
    auto section = [&](bool chosen, void (CWordSause::*fn)()) {
        if (!chosen)
            return;
        if (written)
            m_job.WordPageBreak();
        (this->*fn)();
        written = true;
    };
    // The summary describes one time step, so it is left out for a steady calculation even when
    // its print flag is set. The other three sections depend on their flags alone.
    section(m_d.m_bPrintSummary && !m_d.IsTeijouKeisan(), &CWordSause::Result);
    section(m_d.m_bPrintCondition != 0, &CWordSause::Jouken);
    section(m_d.m_bPrintResultList != 0, &CWordSause::Itiran);
    section(m_d.m_bPrintSauTokusei != 0, &CWordSause::Huhowa);
}

// ---------------------------------------------------------------------------------------------
// Summary and result list

void CWordSause::Result() {
    // A negative step becomes a very large index here, so one comparison with the size rejects
    // steps on both sides of the range. Step and result are checked separately because the two
    // lists may differ in length.
    const size_t k = static_cast<size_t>(m_d.m_nCurrentStep);
    const CSauseDriver::TimeStep* step = k < m_d.m_aTimeStep.size() ? &m_d.m_aTimeStep[k] : nullptr;
    const CSauseResultSuii* result = k < m_d.m_aResult.size() ? m_d.m_aResult[k].get() : nullptr;
    const bool repeat = m_writer.IsRepeatCase();
    const bool quake = m_d.m_bQuake != 0;
    const CPrnSauseOp::Stability s = m_writer.GetStability();
    Field("strSiki", Steady() ? QStringLiteral("定常流解析") : QStringLiteral("非定常流解析"));
    Field("RainName", CPrnReport::EscapeXml(m_d.m_strRainName));
    Field("CalcName", CCalcDriver::CalcNameFromID(s.method, -1, -1, -1));
    Field("SuberiType", repeat ? QStringLiteral("繰り返し円弧すべり") : QStringLiteral("指定すべり"));
    // The seismic flag selects which planned factor stands beside the calculated one.
    Field("pFs", FD(quake ? s.planFsQ : s.planFsN, 13));
    // a step outside the run writes no step values
    Field("Fs", result ? FD(SauseGraph::StepFs(m_d, m_d.m_nCurrentStep, repeat), 13) : QString());
    Field("Time", step ? F(step->time, 2) : QString());
    Field("RainDuration", F(m_d.RainDurationHours(), 2));
    Field("qin", step ? F(step->qin, 3) : QString());
    Field("qout", step ? F(step->qout, 3) : QString());
    Field("UTM", CPrnSauseOp::FlowUnitText(m_d.m_nFlowUnit));
    // Both pictures belong to the one block below, so both are supplied before it. The block
    // counts 0 lines, which does no harm to the paging because Write breaks the page before the
    // next section.
    m_job.WordPicture(QStringLiteral("FS_RAIN_SEL"), QSize(960, 420));
    m_job.WordPicture(QStringLiteral("SAUSE_RESULT"), QSize(960, 650));
    Block("ZP_ShintouryuResult_0", 0);
}

void CWordSause::Itiran() {
    // A steady analysis has no list over time: one picture replaces the graph and the table.
    if (Steady()) {
        m_job.WordPicture(QStringLiteral("STEADY_FLOW_ANALYSIS_RESULT"), QSize(900, 650));
        Block("ZP_ShintouryuItiran_10", 23);
        return;
    }
    BreakOrGap(15);
    m_job.WordPicture(QStringLiteral("FS_RAIN_CHANGE_WITH_TIME"), QSize(900, 400));
    Block("ZP_ShintouryuItiran_0", 15);
    if (m_d.m_aTimeStep.empty())
        return;
    const bool repeat = m_writer.IsRepeatCase();
    // Head and row blocks come in pairs. The repeated-arc pair (1 and 2) has columns for the
    // centre and radius of the arc; the other pair (5 and 6) has none, so those fields are set
    // only when repeat is true.
    const QString head = Z(repeat ? "ZP_ShintouryuItiran_HEAD_1" : "ZP_ShintouryuItiran_HEAD_5");
    const QString row = Z(repeat ? "ZP_ShintouryuItiran_DATA_2" : "ZP_ShintouryuItiran_DATA_6");
    // Keeps the two-line head together with its first rows: from counter 38 on, 38 + 4 = 42 is
    // over the limit and the table starts on a new page.
    if (Line() + 4 > kPageLines)
        m_job.WordPageBreak();
    BlockN(head, 2);
    for (size_t i = 0; i < m_d.m_aTimeStep.size(); ++i) {
        const CSauseResultSuii* r = i < m_d.m_aResult.size() ? m_d.m_aResult[i].get() : nullptr;
        // A step without a result gets no row. The number comes from the step index, so later rows
        // keep their own step numbers: if step 2 is missing, the list runs 1, 3, 4.
        if (!r)
            continue;
        if (repeat) {
            // With repeated arcs, a step that has no accepted arc is skipped in the same way,
            // since its centre and radius could not be filled.
            const CRepMeshPoint* arc = r->GetAcceptData();
            if (!arc)
                continue;
            Field("Xc", FD(arc->m_dX, 33));
            Field("Yc", FD(arc->m_dY, 34));
            Field("r", FD(arc->m_dR, 33));
        }
        const double fs = SauseGraph::StepFs(m_d, static_cast<int>(i), repeat);
        Field("No", No(static_cast<int>(i)));
        Field("RainTime", F(m_d.m_aTimeStep[i].time, 2));
        Field("Fs", FD(fs, 13));
        Field("strBikou", QString());
        // A row may start at counter 41, which takes the counter to 42; the next row then finds it
        // above 41 and breaks first.
        RowBreak(Line() > kPageLines, head);
        BlockN(row, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Conditions

void CWordSause::Jouken() {
    // The opening differs by kind and is one line taller for the transient analysis.
    // Permeabilities, unsaturated characteristics, water level, faces and mesh follow for both
    // kinds; rain wave and stability conditions are for the transient one.
    if (Steady()) {
        m_job.WordHeading(QStringLiteral("定常流解析によるパラメータの推定"), 0, false);
        Block("ZP_ShintouryuJouken1_1", 2);
    } else {
        m_job.WordHeading(QStringLiteral("非定常流解析による地下水位の推定と安定度照査"), 0, false);
        Block("ZP_ShintouryuJouken1_0", 3);
    }
    // permeabilities
    m_job.WordHeading(QStringLiteral("透水係数･比貯留係数"), 1, false);
    Block("ZP_ShintouryuJouken1_2", 1);
    const QString head = Z("ZP_ShintouryuJouken1_HEAD_3");
    BlockN(head, 2);
    const int n = m_writer.GetTisoPolySize();
    for (int i = 0; i < n; ++i) {
        const CSpStratum* s = m_writer.GetTisoPoly(i);
        if (!s)
            continue;
        // Breaks from counter 40 on, before the row's fields are set. Here the head is counted as
        // two lines by its own block instead of the counter being set by RowBreak.
        if (Line() + 1 >= kPageLines) {
            m_job.WordPageBreak();
            BlockN(head, 2);
        }
        Field("No", No(i));
        Field("Name", s->GetPropString(0));
        Field("Geology", s->GetPropString(1));
        // These three values take exponent notation; each call fills three fields of the row.
        Exp("kx", s->GetPropValue(15));
        Exp("ky", s->GetPropValue(16));
        Exp("Ss", s->GetPropValue(17));
        Block("ZP_ShintouryuJouken1_DATA_4", 1);
    }
    // unsaturated characteristics, rain wave
    BreakOrGap(8);
    m_job.WordHeading(QStringLiteral("不飽和浸透特性"), 1, false);
    Block("ZP_ShintouryuJouken1_6", 6);
    // Rain drives the transient analysis only. Heading and picture block are kept together by
    // asking for 14 lines, so counter 27 still fits and 28 does not.
    if (!Steady()) {
        if (Line() + 14 > kPageLines)
            m_job.WordPageBreak();
        m_job.WordHeading(QStringLiteral("降雨波形"), 1, false);
        m_job.WordPicture(QStringLiteral("RAIN_WAVE"), QSize(960, 400));
        Block("ZP_ShintouryuJouken1_7", 14);
    }
    // initial water level
    CCase* c = m_writer.m_pCase;
    // Without a case, or without an active water level in it, the whole part is left out, picture
    // included.
    if (const CShape* wl = c ? c->GetActiveShape(SHAPE_WATERLEVEL, m_writer.List()) : nullptr) {
        // The 27 lines cover the 21-line picture, the two-line gap and the two-line head with a
        // little to spare, so the table starts on the page of its picture.
        BreakOrGap(27);
        m_job.WordHeading(QStringLiteral("初期水位"), 1, false);
        m_job.WordPicture(QStringLiteral("SAUSE_INIT"), QSize(960, 650));
        Block("ZP_ShintouryuJouken1_10", 21);
        m_job.WordLineGap(2);
        const QString wlHead = Z("ZP_ShintouryuJouken1_HEAD_11");
        BlockN(wlHead, 2);
        // Both ends are taken once from the shape and compared with each point below.
        const CDPoint left = wl->Left(), right = wl->Right();
        for (int j = 0; j < wl->GetSize(); ++j) {
            const CDPoint p = *wl->GetAt(j);
            RowBreak(Line() > kPageLines, wlHead);
            Field("No", No(j));
            Field("X", FD(p.x, 33));
            Field("Y", FD(p.y, 34));
            // A point gets the remark when it equals an end of the line and that end is held
            // fixed. Inner points get an empty remark, which also clears the text set for the row
            // before.
            const bool fixed = (p == left && m_d.m_bFixLeft) || (p == right && m_d.m_bFixRight);
            Field("strBikou", fixed ? QStringLiteral("水位固定") : QString());
            Block("ZP_ShintouryuJouken1_DATA_12", 1);
        }
    }
    Faces();
    Mesh();
    // The steady analysis ends here, as the stability conditions that follow apply to the
    // calculation made for each time step.
    if (Steady())
        return;
    // the stability check per step
    Field("strCalc", m_writer.IsRepeatCase()
                         ? QStringLiteral("繰り返し円弧によりすべり面の安定計算を実施する。")
                         : QStringLiteral("指定すべりによりすべり面の安定計算を実施する。"));
    // This part starts on a fresh page whatever the counter says; the formula, soil constants and
    // strengths then follow in that order.
    m_job.WordPageBreak();
    m_job.WordHeading(QStringLiteral("安定計算条件"), 1, false);
    Block("ZP_ShintouryuJouken4_0", 2);
    AnteiSiki();
    Jiban();
    Kyoudo();
}

// Measures the text by its length in characters, without regard to the width of single letters.
int WordSauseFaceRowLinesOf(const QString& text) {
    return WordSauseFaceRowLines(static_cast<int>(text.size()));
}

void CWordSause::Faces() {
    const bool set = m_d.m_nFaceSet == 1;
    // Lines wanted for the first table that has faces, so that the introduction and that table
    // share a page where possible. With 12 faces, keep is 17 and the request below is 22: counter
    // 19 fits (41), counter 20 breaks. A table too long for one page is broken later, row by row.
    int keep = 0;
    if (set && !m_d.m_aNoInfilFace.empty())
        keep = static_cast<int>(m_d.m_aNoInfilFace.size()) + 5;
    else if (set && !m_d.m_aNoSeepFace.empty())
        keep = static_cast<int>(m_d.m_aNoSeepFace.size()) + 5;
    BreakOrGap(keep + 5);
    Field("strSintou", set ? QStringLiteral("浸透しない面や浸出しない面を予め設定し、解析結果に反映する。")
                           : QStringLiteral("地表面全てに浸透・浸出があるものとして、解析結果に反映する。"));
    m_job.WordHeading(QStringLiteral("浸透面･浸出面設定"), 1, false);
    Block("ZP_ShintouryuJouken2_0", 3);
    if (!set)
        return;
    // One entry per kind of face, so both tables run through the same loop. The lists are held by
    // reference and belong to the driver.
    struct Table {
        const std::vector<CSauseDriver::Face>& faces;
        const char* heading;
        const char* title;
        const char* head;
        const char* row;
    };
    const Table tables[] = {
        {m_d.m_aNoInfilFace, "不浸透面設定", "ZP_ShintouryuJouken2_1", "ZP_ShintouryuJouken2_HEAD_2",
         "ZP_ShintouryuJouken2_DATA_3"},
        {m_d.m_aNoSeepFace, "不浸出面設定", "ZP_ShintouryuJouken2_6", "ZP_ShintouryuJouken2_HEAD_7",
         "ZP_ShintouryuJouken2_DATA_8"},
    };
    for (const Table& t : tables) {
        // A kind without faces gets no heading or head.
        if (t.faces.empty())
            continue;
        // Seven lines leave room for the three-line title block, the two-line head and the start
        // of the rows.
        if (Line() + 7 > kPageLines)
            m_job.WordPageBreak();
        m_job.WordHeading(QString::fromUtf8(t.heading), 2, false);
        Block(t.title, 3);
        const QString head = Z(t.head);
        BlockN(head, 2);
        for (size_t j = 0; j < t.faces.size(); ++j) {
            const CSauseDriver::Face& f = t.faces[j];
            Field("No", No(static_cast<int>(j)));
            Field("XYArea", f.area);
            Field("Xs", F(f.xs, 3));
            Field("Ys", F(f.ys, 3));
            Field("Xe", F(f.xe, 3));
            Field("Ye", F(f.ye, 3));
            // The area text may wrap, so the height of a row is worked out first and used for both
            // the page test and the line count. At counter 39 a row of 2 lines fits exactly; a row
            // of 3 gives 42 and moves to the next page.
            const int h = WordSauseFaceRowLinesOf(f.area);
            RowBreak(Line() + h > kPageLines, head);
            Block(t.row, h);
        }
        BreakOrGap(2);
    }
}

void CWordSause::Mesh() {
    const int n = m_writer.GetTisoPolySize();
    // Breaks only when the page is already more than 20 lines full. Near the top of a page a long
    // list would gain nothing from a new page, so it starts here and breaks by rows. With 10
    // strata and counter 25, 25 + 10 + 8 = 43 starts a new page.
    if (Line() > 20 && Line() + n + 8 > kPageLines)
        m_job.WordPageBreak();
    m_job.WordHeading(QStringLiteral("FEMメッシュ設定"), 1, false);
    Block("ZP_ShintouryuJouken3_0", 2);
    // The same test again for the basic mesh table alone, now that the heading and its block have
    // moved the counter.
    if (Line() > 20 && Line() + n + 5 > kPageLines)
        m_job.WordPageBreak();
    m_job.WordHeading(QStringLiteral("基本メッシュ設定"), 2, false);
    Block("ZP_ShintouryuJouken3_1", 2);
    QString head = Z("ZP_ShintouryuJouken3_HEAD_2");
    BlockN(head, 2);
    for (int i = 0; i < n; ++i) {
        const CSpStratum* s = m_writer.GetTisoPoly(i);
        if (!s)
            continue;
        // No row of this table starts at counter 40 or later. The number printed is the stratum's
        // index plus one, so skipped strata leave gaps in the numbering.
        RowBreak(Line() + 1 >= kPageLines, head);
        Field("No", No(i));
        Field("Name", CPrnReport::EscapeXml(s->GetPropString(0)));
        Field("Geology", CPrnReport::EscapeXml(s->GetPropString(1)));
        Field("Xp", F(s->GetPropValue(21), 1));
        Field("Yp", F(s->GetPropValue(22), 1));
        Block("ZP_ShintouryuJouken3_DATA_3", 1);
    }
    BreakOrGap(1);
    // Partial meshes and additional points are optional; an empty list leaves out heading, head
    // and rows together.
    if (!m_d.m_aPartMesh.empty()) {
        if (Line() + 7 > kPageLines)
            m_job.WordPageBreak();
        m_job.WordHeading(QStringLiteral("部分メッシュ"), 2, false);
        Block("ZP_ShintouryuJouken3_5", 2);
        // The head variable is reused for each table. It must be set before the rows, since
        // RowBreak repeats whatever it holds.
        head = Z("ZP_ShintouryuJouken3_HEAD_6");
        BlockN(head, 2);
        for (size_t j = 0; j < m_d.m_aPartMesh.size(); ++j) {
            const CSauseDriver::PartMesh& p = m_d.m_aPartMesh[j];
            // This table allows a row to start at counter 40; the point table below stops one line
            // earlier.
            RowBreak(Line() + 1 > kPageLines, head);
            Field("No", No(static_cast<int>(j)));
            Field("Xs", FD(p.xs, 33));
            Field("Ys", FD(p.ys, 34));
            Field("Xe", FD(p.xe, 33));
            Field("Ye", FD(p.ye, 34));
            Field("Xp", FD(p.px, 33));
            Field("Yp", FD(p.py, 34));
            Block("ZP_ShintouryuJouken3_DATA_7", 1);
        }
        BreakOrGap(1);
    }
    if (!m_d.m_aAddPoint.empty()) {
        if (Line() + 7 > kPageLines)
            m_job.WordPageBreak();
        m_job.WordHeading(QStringLiteral("追加点メッシュ設定"), 2, false);
        Block("ZP_ShintouryuJouken3_9", 2);
        head = Z("ZP_ShintouryuJouken3_HEAD_10");
        BlockN(head, 2);
        for (size_t j = 0; j < m_d.m_aAddPoint.size(); ++j) {
            RowBreak(Line() + 1 >= kPageLines, head);
            Field("No", No(static_cast<int>(j)));
            Field("X", FD(m_d.m_aAddPoint[j].x, 33));
            Field("Y", FD(m_d.m_aAddPoint[j].y, 34));
            Block("ZP_ShintouryuJouken3_DATA_11", 1);
        }
        BreakOrGap(1);
    }
    // Drainage layers are described for the transient analysis only, ahead of the mesh picture
    // that closes the part.
    if (!Steady())
        Haisui();
    // The picture block is 21 lines high and cannot be split: at counter 20 it ends exactly on 41,
    // at 21 it needs a new page.
    if (Line() + 21 > kPageLines)
        m_job.WordPageBreak();
    if (Steady()) {
        m_job.WordPicture(QStringLiteral("MESH_STEADY_ANALYSIS"), QSize(960, 650));
        Block("ZP_ShintouryuJouken3_14", 21);
    } else {
        m_job.WordPicture(QStringLiteral("MESH_TRANSIENT_ANALYSIS"), QSize(960, 650));
        Block("ZP_ShintouryuJouken3_13", 21);
    }
}

void CWordSause::Haisui() {
    // With no drain in use, both drain tables are left out. The same test guards the drain part of
    // the unsaturated characteristics.
    if (!CPrnSauseOp::AnyDrainInUse(m_d))
        return;
    if (Line() + 8 > kPageLines)
        m_job.WordPageBreak();
    m_job.WordHeading(QStringLiteral("排水層の設定"), 1, false);
    Block("ZP_ShintouryuJouken3_Haisui_0", 2);
    QString head = Z("ZP_ShintouryuJouken3_Haisui_HEAD_1");
    BlockN(head, 2);
    // The drains are gone through twice, first for their material values and then for their
    // position and mesh. Both passes use the same iteration, so the number j + 1 refers to the
    // same drain in both tables.
    CPrnSauseOp::ForEachDrainInUse(m_d, [&](int j, const CStratumProp& p) {
        Field("No", No(j));
        Field("Name", CPrnReport::EscapeXml(CPrnSauseOp::DrainName(p)));
        Field("Geology", CPrnSauseOp::DrainGeology(p));
        Exp("kx", p.m_dKx);
        Exp("ky", p.m_dKy);
        Exp("Ss", p.m_dSs);
        RowBreak(Line() > kPageLines, head);
        Block("ZP_ShintouryuJouken3_Haisui_DATA_2", 1);
    });
    BreakOrGap(7);
    Block("ZP_ShintouryuJouken3_Haisui_5", 2);
    // Head is captured by reference and changed between the two passes, so a page break in the
    // second pass repeats the second table's head.
    head = Z("ZP_ShintouryuJouken3_Haisui_HEAD_6");
    BlockN(head, 2);
    CPrnSauseOp::ForEachDrainInUse(m_d, [&](int j, const CStratumProp& p) {
        Field("No", No(j));
        Field("Name", CPrnReport::EscapeXml(CPrnSauseOp::DrainName(p)));
        Field("Xs", FD(p.m_dDrainX0, 33));
        Field("Ys", FD(p.m_dDrainY0, 34));
        Field("Xe", FD(p.m_dDrainX1, 33));
        Field("Ye", FD(p.m_dDrainY1, 34));
        Field("wd", F(p.m_dDrainWidth, 3));
        Field("MeshX", F(p.m_dMeshX, 1));
        Field("MeshY", F(p.m_dMeshY, 1));
        RowBreak(Line() > kPageLines, head);
        Block("ZP_ShintouryuJouken3_Haisui_DATA_7", 1);
    });
}

void CWordSause::AnteiSiki() {
    // Planned factor and horizontal coefficient for the seismic state, with their labels further
    // down, are set to empty texts when the check is not seismic, so the sheet shows no leftover
    // values.
    const CPrnSauseOp::Stability s = m_writer.GetStability();
    Field("pFsN", FD(s.planFsN, 14));
    Field("pFsQ", s.seismic ? FD(s.planFsQ, 14) : QString());
    Field("Kh", s.seismic ? FD(s.kh, 21) : QString());
    struct Part {
        int method;
        int ordinary, ordinaryLines, seismic, seismicLines;
    };
    // Each entry holds a method number, then sheet number and height for the ordinary state, then
    // the same for the seismic one. Method 9 in the seismic state takes sheet 3 with 15 lines. The
    // heights must match the template, because the page test relies on them.
    static const Part parts[] = {{0, 0, 13, 1, 21}, {9, 2, 13, 3, 15}, {2, 4, 13, 5, 21}, {8, 6, 14, 7, 22}};
    // a method without a formula sheet takes the bare prefix: the method's name and the planned Fs
    QString part;
    // Height of the bare sheet, kept when no entry matches the method.
    int h = 3;
    Field("CalcName", CCalcDriver::CalcNameFromID(s.method, -1, -1, -1));
    Field("strPFsQ", s.seismic ? QStringLiteral("地震時 ") : QString());
    Field("strKh", s.seismic ? QStringLiteral("設計水平震度 Kh ") : QString());
    for (const Part& p : parts)
        if (p.method == s.method) {
            part = CPrnReport::ToZenkakuNo(s.seismic ? p.seismic : p.ordinary);
            h = s.seismic ? p.seismicLines : p.ordinaryLines;
        }
    // The sheet is kept whole with its heading, for which 2 lines are added. A sheet of 21 lines
    // fits up to counter 18, since 18 + 21 + 2 = 41.
    if (Line() + h + 2 > kPageLines)
        m_job.WordPageBreak();
    m_job.WordHeading(QStringLiteral("安定計算式･計画安全率"), 2, false);
    BlockN(Z("ZP_ShintouryuJouken4_Siki_") + part, h);
}

void CWordSause::Jiban() {
    const int n = m_writer.GetTisoPolySize();
    // Without strata the unit weight of water below the table is left out too.
    if (n < 1)
        return;
    BreakOrGap(5);
    m_job.WordHeading(QStringLiteral("地盤定数"), 2, false);
    Block("ZP_ShintouryuJouken4_3", 3);
    const QString head = Z("ZP_ShintouryuJouken4_HEAD_4");
    BlockN(head, 2);
    for (int i = 0; i < n; ++i) {
        const CSpStratum* s = m_writer.GetTisoPoly(i);
        if (!s)
            continue;
        Field("Name", CPrnReport::EscapeXml(s->GetPropString(0)));
        // Both unit weights go through FormatDoubleDown, unlike the other values of this report,
        // and their Greek field names bypass Z.
        m_job.SetWordField(QStringLiteral("γｔ"),
                           CPrnReport::FormatDoubleDown(s->GetPropValue(3), 16, true, QString()));
        RowBreak(Line() > kPageLines, head);
        Block("ZP_ShintouryuJouken4_DATA_5", 1);
    }
    // The unit weight of water is one value for all strata, so it is written once after the rows.
    m_job.SetWordField(QStringLiteral("γｗ"),
                       CPrnReport::FormatDoubleDown(CCase::GetGanmaW(), 38, true, QString()));
    Block("ZP_ShintouryuJouken4_7", 2);
}

void CWordSause::Kyoudo() {
    CDVKwinDoc* doc = m_writer.m_pDoc;
    // The arc case of the document takes precedence; the driver's own serves when there is no
    // document or the document has none. With neither, the kind is 0 and no table is written.
    const CArcCase* arc = doc && doc->GetArcCase() ? doc->GetArcCase() : m_d.m_pArcCase;
    const int kind = arc ? arc->m_nStrengthType : 0;
    // Kind 2 lists the strength of every stratum found; kinds 4 and 5 print a single row with the
    // first or second specified strength. Other kinds have no table.
    if (kind != 2 && kind != 4 && kind != 5)
        return;
    BreakOrGap(kind == 2 ? 8 : 7);
    Block("ZP_ShintouryuJouken4_8", 3);
    const QString head = Z("ZP_ShintouryuJouken4_HEAD_9");
    BlockN(head, 2);
    // Writes one row without testing the page; the loop over the strata calls RowBreak before it,
    // while the single row of the other kinds relies on the room asked for above.
    auto row = [&](const QString& type, const QString& c, const QString& phi, const QString& tan) {
        Field("Type", type);
        Field("C", c);
        m_job.SetWordField(QStringLiteral("φ"), phi);
        m_job.SetWordField(QStringLiteral("ｔａｎφ"), tan);
        Block("ZP_ShintouryuJouken4_DATA_10", 1);
    };
    if (kind == 2) {
        const int n = m_writer.GetTisoPolySize();
        for (int i = 0; i < n; ++i) {
            const CSpStratum* s = m_writer.GetTisoPoly(i);
            if (!s)
                continue;
            RowBreak(Line() > kPageLines, head);
            // Phi is property 4 and c is property 5, the reverse of the column order. Phi is read
            // first because it is also needed for tan phi.
            const double phi = s->GetPropValue(4);
            row(s->GetPropString(0), FD(s->GetPropValue(5), 3), FD(phi, 10),
                CPrnReport::FormatTanPhi(phi, false));
        }
        return;
    }
    const CConditionList* list = m_writer.List();
    // Kind 4 reads index 0 of the specified strengths and kind 5 reads index 1.
    const int set = kind == 4 ? 0 : 1;
    const double c = list ? list->m_dSpecC[set] : DVK_NODATA, phi = list ? list->m_dSpecFai[set] : DVK_NODATA;
    // The row is dropped when both values are missing. One value alone is enough for a row.
    if (c == DVK_NODATA && phi == DVK_NODATA)
        return;
    row(kind == 4 ? QStringLiteral("指定値1") : QStringLiteral("指定値2"),
        CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(c, 3), 3),
        CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(phi, 10), 10), CPrnReport::FormatTanPhi(phi, false));
}

// ---------------------------------------------------------------------------------------------
// Unsaturated characteristics

void CWordSause::Huhowa() {
    const int n = m_writer.GetTisoPolySize();
    if (n == 0)
        return;
    // The curves are stored in pairs by type: type 0 uses curves 0 and 1, type 1 uses curves 2 and
    // 3.
    const int s = 2 * m_d.m_nSauType;
    // The longer curve decides, so a material with 12 points on one curve and none on the other
    // still counts as having data.
    auto rows = [s](const CStratumProp& p) {
        return std::max(p.GetSauTokuseiSize(s), p.GetSauTokuseiSize(s + 1));
    };
    for (int i = 0; i < n; ++i) {
        const CSpStratum* poly = m_writer.GetTisoPoly(i);
        const CStratumProp* prop = poly ? poly->GetPropPtr() : nullptr;
        // A stratum without properties is passed over, while one without a name for its
        // characteristics ends the method.
        if (!prop)
            continue;
        Field("Name", CPrnReport::EscapeXml(poly->GetPropString(0)));
        Field("Geology", CPrnReport::EscapeXml(poly->GetPropString(1)));
        Field("SauGeology", CPrnReport::EscapeXml(poly->GetPropString(18)));
        if (prop->m_strSauName.isEmpty())
            return; // the strata after the first without characteristics are not written
        if (rows(*prop) == 0)
            continue;
        if (i > 0)
            m_job.WordPageBreak();
        Block("ZP_ShintouryuHuhowa_0", 3);
        // The stratum index is part of both the picture name and the block name below. The two
        // must agree for the block to show this stratum's graph; index 2 gives a picture ending in
        // _2 and the block with the full-width 2.
        m_job.WordPicture(QStringLiteral("UNSATURATED_PENETRATION_CHARACTERISTICS_%1").arg(i),
                          QSize(900, 450));
        BlockN(Z("ZP_ShintouryuHuhowa_1_") + CPrnReport::ToZenkakuNo(i), 11);
        m_job.WordLineGap(2);
        HuhowaTable(*prop);
    }
    if (!CPrnSauseOp::AnyDrainInUse(m_d))
        return;
    // This break separates the drains from the strata and serves the drain at index 0; drains at
    // later indexes bring their own break below.
    m_job.WordPageBreak();
    for (size_t j = 0; j < m_d.m_aDrain.size(); ++j) {
        const CStratumProp* p = m_d.m_aDrain[j].get();
        if (!p)
            continue;
        Field("Name", CPrnReport::EscapeXml(CPrnSauseOp::DrainName(*p)));
        Field("Geology", CPrnReport::EscapeXml(CPrnSauseOp::DrainGeology(*p)));
        Field("SauGeology", CPrnReport::EscapeXml(p->m_strSauName));
        if (p->m_strSauName.isEmpty() || rows(*p) == 0)
            continue;
        if (j > 0)
            m_job.WordPageBreak();
        Block("ZP_ShintouryuHuhowa_11", 3);
        // As with the strata, the drain's index links the picture to its block, and a skipped
        // drain does not shift the indexes of those after it.
        m_job.WordPicture(QStringLiteral("DRAINAGE_GRAPH_%1").arg(j), QSize(900, 450));
        BlockN(Z("ZP_ShintouryuHuhowa_12_") + CPrnReport::ToZenkakuNo(static_cast<int>(j)), 11);
        m_job.WordLineGap(2);
        HuhowaTable(*p);
    }
}

void CWordSause::HuhowaTable(const CStratumProp& prop) {
    // The type comes from the material itself. It selects the head, the row block and the pair of
    // curves, which have to match, as the columns differ between the types.
    const int m = prop.m_nSauType, t = 2 * m;
    Block(m == 1 ? "ZP_ShintouryuHuhowa_HEAD_3" : "ZP_ShintouryuHuhowa_HEAD_7", 0);
    const QString row = Z(m == 1 ? "ZP_ShintouryuHuhowa_DATA_4" : "ZP_ShintouryuHuhowa_DATA_8");
    const int first = prop.GetSauTokuseiSize(t), second = prop.GetSauTokuseiSize(t + 1);
    const QString kr = Z("Kr");
    // one curve's fields of a row: its first value twice, its second in exponent notation (Kr) or
    // twice plain; empty when the curve has no such row
    auto curve = [&](bool has, const CStratumProp::SAU_TOKUSEI& v, const char* a1, const char* a2,
                     bool exponent) {
        // The template holds the first value under two field names, one for each table that shares
        // the curve, so both get the same text.
        m_job.SetWordField(Z(a1), has ? F(v.a, 3) : QString());
        m_job.SetWordField(Z(a2), has ? F(v.a, 3) : QString());
        if (exponent) {
            if (has) {
                Exp("Kr", v.b);
            } else {
                // All three parts of the exponent notation are emptied, so that a row past the end
                // of the curve shows no mantissa, sign or exponent of an earlier row.
                for (const QString& suffix :
                     {QString(), QStringLiteral("Ｍｕｌ"), QStringLiteral("Ｋｅｔａ")})
                    m_job.SetWordField(kr + suffix, QString());
            }
        } else {
            m_job.SetWordField(QStringLiteral("ψ"), has ? F(v.b, 3) : QString());
            m_job.SetWordField(QStringLiteral("θ"), has ? F(v.b, 3) : QString());
        }
    };
    // The table has a fixed height of 30 rows. A curve with 12 points fills the first 12, and the
    // remaining rows keep their number with empty values. The rows count 0 lines and do not test
    // the page; the caller starts a new page for the next material.
    for (int r = 0; r < 30; ++r) {
        Field("No", No(r));
        const bool hasA = r < first, hasB = r < second;
        // A point is read only while the row lies within the curve. Past its end an empty point is
        // passed, which curve does not use. For type 1 this first curve supplies the exponent
        // fields; for type 0 the second one does.
        curve(hasA, hasA ? prop.GetSauTokuseiData(t, r) : CStratumProp::SAU_TOKUSEI{}, "Kr－θ", "θ－ψ",
              m == 1);
        curve(hasB, hasB ? prop.GetSauTokuseiData(t + 1, r) : CStratumProp::SAU_TOKUSEI{}, "ψ－θ", "θ－Kr",
              m == 0);
        BlockN(row, 0);
    }
}

} // namespace

// A line holds 34 characters: 34 give 1 line, 35 give 2, 69 give 3 and 103 give 4. Longer texts
// stay at 4, so the row height has an upper bound for the page test.
int WordSauseFaceRowLines(int textLength) {
    if (textLength > 102)
        return 4;
    if (textLength > 68)
        return 3;
    return textLength > 34 ? 2 : 1;
}

// Without a Word connection nothing is done. Otherwise the template must be opened before the
// first field or block is written.
void WordSause(CPrnReport& job) {
    if (!job.m_pWordServer)
        return;
    job.m_pWordServer->OpenTemplate(job.GetFormFolder() + QStringLiteral("DVK_MORIDO.docx"), true);
    CTaisakukou* works = job.GetWorks();
    // Works or seepage driver may be missing; the report then has no sections, but the closing
    // block below is still written.
    if (CSauseDriver* d = works ? works->GetSauseDriver() : nullptr) {
        CWordSause writer(job, *d);
        writer.Write();
    }
    job.WordBlock(QStringLiteral("Ｅｎｄ"));
}

// Ties the seepage print kind to its layout, Word and figure functions, so that WordSause is
// reached through the catalogue with the job as its only argument.
void RegisterSauseReport(CReportCatalogue& catalogue) {
    catalogue.Register(
        {PrintKind::Sause, "seepage analysis", LayoutSauseOp, WordSause, nullptr, nullptr, DrawSauseFigure});
}
