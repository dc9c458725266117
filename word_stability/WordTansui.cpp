// The impounded-water chapter of the Word reports, written for the works' ponding data (the report
// of print kind 7) and for the ponding arc of the repeated-arc search (print kind 11). The two
// chapters differ in their data (result lists or the levels' extremes), in a few fields and page
// rules, and in the residual lines (one or two); they share one writer.
#include "WordTansui.h"

#include "Case.h"
#include "ConditionList.h"
#include "PrnAutoTansui.h"
#include "PrnReport.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "WordOutputServer.h"
#include "Site.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

const QString kAuto = QStringLiteral("ＺＰ＿ＡｕｔｏＴａｎｓｕｉ＿");
const QString kTiso = QStringLiteral("ＺＰ＿ＡｕｔｏＴａｎｓｕｉＴｉｓｏ＿");
const QString kNewWater = QStringLiteral("ＺＰ＿ＡｕｔｏＴａｎｓｕｉＮｅｗＷａｔｅｒ＿");
const QString kDash = QStringLiteral("－");
constexpr int kPageLines = 41;

QString Z(int n) {
    return CWordReportBase::ToZenkakuNo(n);
}
// Rounded (FD) and cut toward zero (FDD) with the decimals of a value class; empty for a missing value.
QString FD(double v, int cls) {
    return CWordReportBase::FormatDouble(v, cls, true, QString());
}
QString FDD(double v, int cls) {
    return CWordReportBase::FormatDoubleDown(v, cls, true, QString());
}
// Cut toward zero with digits - 1 decimals.
QString FDDigits(double v, int digits) {
    return CWordReportBase::FormatDoubleDown(v, digits, false, QString());
}

// A residual-line rate as a percentage; "-" above 100 % or without a rate.
QString RateText(double rate) {
    if (!IsValidValue(rate) || !(rate <= 1.0))
        return QStringLiteral("-");
    return FD(rate * 100.0, 40) + QStringLiteral(" %");
}

// What the chapter of the works' data (Auto) and of the ponding arc (Arc) do differently.
struct PondChapter {
    const CTansuiData& data;
    bool arc;  // the ponding arc's chapter
    int quake; // 1: the seismic columns
};

void SetJoukenFields(CPrnReport& job, const PondChapter& c) {
    const CTansuiBase& base = *c.data.GetTansuiBase();
    job.SetWordField(QStringLiteral("ｐＦｓＮ"), FD(base.m_dPlannedFsN, 14));
    job.SetWordField(QStringLiteral("ｐＦｓＱ"), FD(base.m_dPlannedFsQ, 14));
    job.SetWordField(QStringLiteral("ＫｈＵ"), FD(base.m_dKhUp, 21));
    job.SetWordField(QStringLiteral("ＫｈＤ"), FD(base.m_dKhDown, 21));
    if (c.data.IsTansuiStandardWater()) {
        job.SetWordField(QStringLiteral("Ｇｙａｋｕｓａｎ"), FD(base.m_dBackCalc, c.arc ? 14 : 13));
        // the arcs correct every arc on its own
        job.SetWordField(QStringLiteral("Ｈｏｓｅｉ"),
                         c.arc ? QStringLiteral("個々に計算") : FD(base.m_dCorrection, 34));
    } else if (c.data.IsTansuiFilldam()) {
        job.SetWordField(QStringLiteral("Ｇｙａｋｕｓａｎ"), QStringLiteral("-"));
        job.SetWordField(QStringLiteral("Ｈｏｓｅｉ"), QStringLiteral("-"));
    }
}

// The residual-line points of the works' data: one line.
void WriteResidualLine(CPrnReport& job, const CTansuiLine& line) {
    if (line.aPoints.empty())
        return;
    job.WordLineGap(2);
    job.SetWordField(QStringLiteral("Ｎａｍｅ"), CWordReportBase::EscapeXml(line.strName));
    const QString head = kTiso + QStringLiteral("ＨＥＡＤ＿") + Z(9);
    job.WordBlock(head, 1);
    for (size_t i = 0; i < line.aPoints.size(); ++i) {
        if (job.m_nWordLine > kPageLines) {
            job.WordPageBreak();
            job.WordBlock(head);
            job.m_nWordLine = 1;
        }
        job.SetWordField(QStringLiteral("Ｎｏ"), QString::asprintf("%4d", static_cast<int>(i) + 1));
        job.SetWordField(QStringLiteral("Ｘ"), FDD(line.aPoints[i].x(), 33));
        job.SetWordField(QStringLiteral("Ｙ"), FDD(line.aPoints[i].y(), 34));
        job.WordBlock(kTiso + QStringLiteral("ＤＡＴＡ＿") + Z(10), 1);
    }
}

// The two residual lines of the ponding arc side by side; a shorter line leaves its columns empty.
void WriteResidualLines(CPrnReport& job, const CTansuiLine& first, const CTansuiLine& second) {
    job.WordLineGap(2);
    job.SetWordField(QStringLiteral("Ｎａｍｅ１"), CWordReportBase::EscapeXml(first.strName));
    job.SetWordField(QStringLiteral("Ｎａｍｅ２"), CWordReportBase::EscapeXml(second.strName));
    const QString head = kTiso + QStringLiteral("ＨＥＡＤ＿") + Z(13);
    job.WordBlock(head, 2);
    const size_t n = std::max(first.aPoints.size(), second.aPoints.size());
    for (size_t i = 0; i < n; ++i) {
        if (job.m_nWordLine > kPageLines) {
            job.WordPageBreak();
            job.WordBlock(head);
            job.m_nWordLine = 2;
        }
        for (const char* f : {"Ｎｏ", "Ｘ１", "Ｙ１", "Ｘ２", "Ｙ２"})
            job.SetWordField(QString::fromUtf8(f), QString());
        job.SetWordField(QStringLiteral("Ｎｏ"), QString::asprintf("%4d", static_cast<int>(i) + 1));
        if (i < first.aPoints.size()) {
            job.SetWordField(QStringLiteral("Ｘ１"), FDD(first.aPoints[i].x(), 33));
            job.SetWordField(QStringLiteral("Ｙ１"), FDD(first.aPoints[i].y(), 34));
        }
        if (i < second.aPoints.size()) {
            job.SetWordField(QStringLiteral("Ｘ２"), FDD(second.aPoints[i].x(), 33));
            job.SetWordField(QStringLiteral("Ｙ２"), FDD(second.aPoints[i].y(), 34));
        }
        job.WordBlock(kTiso + QStringLiteral("ＤＡＴＡ＿") + Z(14), 1);
    }
}

// The conditions: the fields, the level table, the strata's drawdown rates and the residual lines.
// Returns the page line counter at the end.
int WriteJouken(CPrnReport& job, const PondChapter& c) {
    const CTansuiData& data = c.data;
    job.WordEnkoJoukenHeading();
    SetJoukenFields(job, c);
    job.WordBlock(kAuto + Z(c.quake));
    job.WordLineGap(2);
    const bool strata = data.GetTansuiBase()->m_nStrataFlag != 0;
    const bool newWater = data.m_nNewWater == 1;
    const QString p = strata ? kTiso : kAuto;
    const QString levels = newWater ? kNewWater : p;
    job.WordBlock(levels + QStringLiteral("ＨＥＡＤ＿") + Z(2), 2);
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        const CTansuiLevel& l = data.m_aLevel[static_cast<size_t>(i)];
        const bool highest = i == 0, lowest = i == CTansuiData::kLevels - 1;
        const QString chosen = QStringLiteral("選択");
        job.SetWordField(QStringLiteral("Ｎａｍｅ"), CWordReportBase::EscapeXml(TansuiLevelName(i)));
        job.SetWordField(QStringLiteral("ＷＬ"), FDD(l.dElevation, 34));
        job.SetWordField(QStringLiteral("ｕｐＳｅｌ"), l.nUpChoice ? chosen : QString());
        job.SetWordField(QStringLiteral("ｕｐＰ"), highest ? kDash : FDD(l.dUpValue, 34));
        job.SetWordField(QStringLiteral("ｄｏｗｎＳｅｌ"), l.nDownChoice ? chosen : QString());
        job.SetWordField(QStringLiteral("ｄｏｗｎＰ"), lowest ? kDash : FDD(l.dDownValue, 34));
        job.SetWordField(QStringLiteral("ｄｏｗｎＲｅｓｔ"), lowest ? kDash : FDDigits(l.dDownRest, 3));
        job.SetWordField(QStringLiteral("ｒｅｓｔＣｌｅａｒ"),
                         highest ? kDash : (l.nRestClear ? chosen : QString()));
        job.WordBlock(levels + QStringLiteral("ＤＡＴＡ＿") + Z(3), 1);
    }
    if (strata) {
        job.WordLineGap(2);
        job.WordBlock(p + QStringLiteral("ＨＥＡＤ＿") + Z(5), 2);
        const CConditionList* list = job.Site().pConditionList;
        const int n = list ? list->GetStratumPropSize() : 0;
        for (int i = 0; i < n; ++i) {
            const CStratumProp* prop = list->GetStratumProp(i);
            if (!prop)
                continue;
            job.SetWordField(QStringLiteral("Ｎａｍｅ"), CWordReportBase::EscapeXml(prop->m_strName));
            job.SetWordField(QStringLiteral("ｄｏｗｎＲａｔｅ"), FDDigits(prop->m_dResidualU, 38));
            job.WordBlock(p + QStringLiteral("ＤＡＴＡ＿") + Z(6), 1);
        }
        if (c.arc)
            job.m_nWordLine += 3;
    }
    if (newWater) {
        job.WordLineGap(2);
        // the first rate field shows the second rate, as the printed conditions do
        job.SetWordField(QStringLiteral("ｒａｔｅＢｙＺａｎｌｉｎｅ＿ＭａｘＢ"), RateText(data.m_dRate2));
        job.SetWordField(QStringLiteral("ｒａｔｅＢｙＺａｎｌｉｎｅ＿ＭａｘＭｉｎ"), RateText(data.m_dRate1));
        job.WordBlock(kTiso + Z(12), c.arc ? 3 : 2);
        if (c.arc)
            WriteResidualLines(job, data.m_aResidualLine[0], data.m_aResidualLine[1]);
        else
            WriteResidualLine(job, data.m_aResidualLine[0]);
    }
    return job.m_nWordLine;
}

// One result table, rising or falling: a head with the direction, a row per result (a missing one
// keeps its number). The works' table breaks before a row that would pass line 40, the arc's when
// more than 41 lines are used.
void WriteTable(CPrnReport& job, const PondChapter& c, bool falling) {
    const QString head = kAuto + QStringLiteral("ＨＥＡＤ＿") + Z(3 * c.quake + 5);
    const QString row = kAuto + QStringLiteral("ＤＡＴＡ＿") + Z(3 * c.quake + 6);
    std::vector<CTansuiResult> levels;
    std::vector<const CTansuiResult*> rows;
    if (c.arc) {
        rows = TansuiLevelRows(c.data, falling, levels);
    } else {
        const CTansuiBase& base = *c.data.GetTansuiBase();
        for (const auto& r : falling ? base.m_aDown : base.m_aUp)
            rows.push_back(r.get());
    }
    if (rows.empty())
        return;
    if (falling && job.m_nWordLine > 35)
        job.WordPageBreak();
    job.SetWordField(QStringLiteral("ｕｐｄｏｗｎ"),
                     falling ? QStringLiteral("下降時") : QStringLiteral("上昇時"));
    job.WordBlock(head, 3);
    for (size_t i = 0; i < rows.size(); ++i) {
        job.SetWordField(QStringLiteral("Ｎｏ"),
                         CWordReportBase::FormatInt(static_cast<int>(i) + 1, INT_MIN, QString()));
        const CTansuiResult* r = rows[i];
        if (!r)
            continue;
        job.SetWordField(QStringLiteral("ＷＬ"), FDD(r->dWL, 34));
        job.SetWordField(QStringLiteral("ＲＤＮ"), FDD(r->dFsN, 13));
        job.SetWordField(QStringLiteral("ＰｒＮ"), FDD(r->dPrN, 25));
        job.SetWordField(QStringLiteral("ＲＤＱ"), FDD(r->dFsQ, 13));
        job.SetWordField(QStringLiteral("ＰｒＱ"), FDD(r->dPrQ, 25));
        if (c.arc ? job.m_nWordLine > kPageLines : job.m_nWordLine + 1 > 40) {
            job.WordPageBreak();
            job.WordBlock(head, 3);
        }
        job.WordBlock(row, 1);
    }
}

// The results: the rising and the falling table, then the page of the result graphs.
void WriteKekka(CPrnReport& job, const PondChapter& c) {
    job.WordEnkoKekkaHeading();
    WriteTable(job, c, false);
    job.WordLineGap(2);
    WriteTable(job, c, true);
    job.WordPageBreak();
    job.WordPicture(QStringLiteral("TANSUI_WL_RD"), QSize(950, 560));
    job.WordPicture(QStringLiteral("TANSUI_WL_PR"), QSize(950, 560));
    job.WordPicture(QStringLiteral("TANSUI_LEGEND"), QSize(950, 120));
    job.WordBlock(kAuto + Z(11));
}

QString ChapterTitle(const CTansuiData& data) {
    return data.IsTansuiStandardWater() ? QStringLiteral("湛水計算(基準水面法)")
                                        : QStringLiteral("湛水計算(フィルダム法)");
}

// The section after the results.
void WriteSection(CPrnReport& job) {
    job.WordPageBreak();
    job.WordPicture(QStringLiteral("DANMEN"), QSize(900, 450));
    job.WordBlock(QStringLiteral("ＺＰ＿Ｐｉｃｔｕｒｅ＿１４"), 15);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The works' ponding data

void CWordTansui::WordAutoTansuiReport() {
    CTansuiData* data = m_pTaisakukou ? m_pTaisakukou->GetTansuiData() : nullptr;
    if (!data)
        return;
    if (data->m_pCase)
        SetWorkCase(data->m_pCase);
    // the title follows the ponding data's own method, whatever case the job was given last
    WordCaseTitle(ChapterTitle(*data), false);
    WordAutoTansuiJouken();
    WordPageBreak();
    WordAutoTansuiKekka();
    WriteSection(m_job);
}

void CWordTansui::WordAutoTansuiJouken() {
    const CTansuiData& data = *m_pTaisakukou->GetTansuiData();
    WriteJouken(m_job, {data, false, m_pCase && m_pCase->GetQuake() != 0 ? 1 : 0});
}

void CWordTansui::WordAutoTansuiJoukenFields() {
    const CTansuiData& data = *m_pTaisakukou->GetTansuiData();
    SetJoukenFields(m_job, {data, false, 0});
}

void CWordTansui::WordAutoTansuiKekka() {
    const CTansuiData& data = *m_pTaisakukou->GetTansuiData();
    WriteKekka(m_job, {data, false, m_pCase && m_pCase->GetQuake() != 0 ? 1 : 0});
}

void CWordTansui::WordAutoTansuiTable(bool falling) {
    const CTansuiData& data = *m_pTaisakukou->GetTansuiData();
    WriteTable(m_job, {data, false, m_pCase && m_pCase->GetQuake() != 0 ? 1 : 0}, falling);
}

// ---------------------------------------------------------------------------------------------
// The ponding arc of the repeated-arc search

void CWordTansui::WordTansuiArc() {
    if (!m_pWordTansuiArc)
        return;
    WordCaseTitle(ChapterTitle(*m_pWordTansuiArc->GetTansuiData()), false);
    const int lines = WordTansuiArcJouken();
    if (m_pWordTansuiArc->IsResult() > kPageLines - lines)
        WordPageBreak();
    else
        WordLineGap(0);
    WordTansuiArcKekka();
    WriteSection(m_job);
}

int CWordTansui::WordTansuiArcJouken() {
    const CTansuiData& data = *m_pWordTansuiArc->GetTansuiData();
    return WriteJouken(m_job, {data, true, data.IsQuake() ? 1 : 0});
}

void CWordTansui::WordTansuiArcJoukenFields() {
    SetJoukenFields(m_job, {*m_pWordTansuiArc->GetTansuiData(), true, 0});
}

void CWordTansui::WordTansuiArcKekka() {
    const CTansuiData& data = *m_pWordTansuiArc->GetTansuiData();
    WriteKekka(m_job, {data, true, data.IsQuake() ? 1 : 0});
}

void CWordTansui::WordTansuiArcTable(bool falling) {
    const CTansuiData& data = *m_pWordTansuiArc->GetTansuiData();
    WriteTable(m_job, {data, true, data.IsQuake() ? 1 : 0}, falling);
}
