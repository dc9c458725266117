// The countermeasure Word report: a chapter per print kind in the frame of title, conditions and
// results, each result table with its header and rows and a page break when a row would pass line 40.
#include "WordTaisaku.h"

#include "Case.h"
#include "PlanBlocks.h"
#include "PlanKickUp.h"
#include "PrnReport.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"
#include "formulas/FormulaWordNames.h"

#include <algorithm>

namespace {

constexpr int kPageLines = 40;

// A block or field name spelled in half-width letters, as the template spells it (full width).
QString Z(const char* name) {
    return ZenkakuAscii(QString::fromLatin1(name));
}

QString FD(double v, int valueClass) {
    return CPrnReport::FormatDouble(v, valueClass, true, QString());
}

QString FDD(double v, int valueClass) {
    return CPrnReport::FormatDoubleDown(v, valueClass, true, QString());
}

QString No(int i) {
    return CPrnReport::FormatInt(i + 1, INT_MIN, QString());
}

// The case a block's calculation ran on, else the report's.
CCase* BlockCase(const CPlanBlockLinks& block, CCase* report) {
    return block.m_pCase ? block.m_pCase : report;
}

void Komidasi(CPrnReport& job, const QString& text) {
    job.SetWordField(Z("Komidasi"), text);
    job.WordBlock(Z("ZP_DVKTAISAKU_Komidasi"), 1);
}

} // namespace

void CPrnReport::WordTaisaku() {
    if (!m_pWordServer)
        return;
    m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_TAISAKU.docx"), true);
    m_pTaisakukou = Works();
    if (m_pTaisakukou) {
        switch (m_nPrintKind) {
        case 4: WordAutoTika(); break;
        case 5: WordAutoHane(); break;
        case 16: WordAutoPerDateWater(); break;
        default: break;
        }
    }
    WordBlock(QStringLiteral("Ｅｎｄ"));
}

void CPrnReport::WordAutoCase() {
    SetWordField(Z("PFsN"), FDD(m_pCase ? m_pCase->m_dPlanFs : DVK_NODATA, 14));
    SetWordField(Z("PFsQ"), FDD(m_pCase ? m_pCase->m_dPlanFsQuake : DVK_NODATA, 14));
    SetWordField(Z("Kh"), FD(m_pCase ? m_pCase->m_dKh : DVK_NODATA, 21));
    const int quake = m_pCase ? m_pCase->GetQuake() : 0;
    if (quake == 0)
        WordBlock(Z("ZP_AutoCase_N"), 3);
    else if (quake == 2)
        WordBlock(Z("ZP_AutoCase_Q"), 3);
    else
        WordBlock(Z("ZP_AutoCase_NQ"), 4);
}

namespace {

// The opening of a chapter: title, "入力条件" and the case block.
void ChapterHead(CPrnReport& job, const QString& title) {
    job.SetWordField(Z("HeadTitle"), title);
    job.WordBlock(Z("ZP_DVKTAISAKU_TITLE"), 3);
    Komidasi(job, QStringLiteral("入力条件"));
    job.WordAutoCase();
}

// A gap and the "計算結果" heading.
void ResultsHeading(CPrnReport& job) {
    job.WordBlock(Z("SpaceLine2"), 1);
    Komidasi(job, QStringLiteral("計算結果"));
}

// One row of a result table: a page break and the header again when the row would pass the page.
void TableRow(CPrnReport& job, const QString& head, int headLines, const QString& row) {
    if (job.m_nWordLine + 1 > kPageLines) {
        job.WordPageBreak();
        job.WordBlock(head, headLines);
    }
    job.WordBlock(row, 1);
}

// A result table: the header when the list has rows, then each row numbered by its index; a null
// row writes nothing more, the others are filled and written.
template <typename Row, typename Fill>
void ResultRows(CPrnReport& job, const CRowArray<Row>& list, const QString& head, int headLines, const QString& row,
                Fill fill) {
    if (list.GetSize() > 0)
        job.WordBlock(head, headLines);
    for (int i = 0; i < list.GetSize(); ++i) {
        job.SetWordField(Z("No"), No(i));
        if (const Row* r = list.GetAt(i)) {
            fill(*r);
            TableRow(job, head, headLines, row);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Groundwater lowering

void CPrnReport::WordAutoTika() {
    ChapterHead(*this, QStringLiteral("地下水位変化計算"));
    WordTikaJouken();
    ResultsHeading(*this);
    WordTikaKekka();
}

void CPrnReport::WordTikaJouken() {
    const CGroundWaterData& d = *m_pTaisakukou->GetGroundWaterData();
    const int mode = d.m_nMode == 1 ? 1 : 0;
    SetWordField(Z("Midasi"), mode == 0 ? QStringLiteral("平行水位変化") : QStringLiteral("くさび水位変化"));
    WordBlock(Z("ZP_DVKTAISAKU_MIDASI"), 1);
    const size_t m = static_cast<size_t>(mode);
    SetWordField(Z("Min"), FD(d.m_dMin[m], 38));
    SetWordField(Z("Max"), FD(d.m_dMax[m], 38));
    SetWordField(Z("Pitch"), FD(d.m_dStep[m], 38));
    if (mode == 0) {
        WordBlock(Z("ZP_UnderWater_0"), 3);
        return;
    }
    SetWordField(Z("X1"), FD(d.m_dX1, 33));
    SetWordField(Z("Y1"), FD(d.m_dY1, 34));
    SetWordField(Z("X2"), FD(d.m_dX2, 33));
    SetWordField(Z("Y2"), FD(d.m_dY2, 34));
    if (d.m_nOutside == 0 || d.m_nOutside == 1)
        SetWordField(Z("Jouken"), d.m_nOutside == 0 ? QStringLiteral("平行") : QStringLiteral("延長"));
    WordBlock(Z("ZP_UnderWater_1"), 3);
}

void CPrnReport::WordTikaKekka() {
    const CGroundWaterData& d = *m_pTaisakukou->GetGroundWaterData();
    const CCase* c = BlockCase(d, m_pCase);
    const bool seismic = c && c->GetQuake() != 0;
    const QString head = Z("ZP_UnderWater_HEAD_") + ToZenkakuNo(seismic ? 5 : 2);
    const QString row = Z("ZP_UnderWater_DATA_") + ToZenkakuNo(seismic ? 6 : 3);
    const int headLines = seismic ? 3 : 2;
    ResultRows(*this, d.m_result[d.m_nMode == 1 ? 1 : 0], head, headLines, row, [this](const CWaterChangeResult& r) {
        SetWordField(QStringLiteral("ｈ"), FD(r.m_dChange, 34));
        SetWordField(Z("FsN"), FDD(r.m_dFsN, 13));
        SetWordField(Z("PrN"), FDD(r.m_dPrN, 25));
        SetWordField(Z("FsQ"), FDD(r.m_dFsQ, 13));
        SetWordField(Z("PrQ"), FDD(r.m_dPrQ, 25));
    });
}

// ---------------------------------------------------------------------------------------------
// Kick-up of the slip surface

void CPrnReport::WordAutoHane() {
    ChapterHead(*this, QStringLiteral("はね上げ計算"));
    WordAutoHaneJouken();
    ResultsHeading(*this);
    WordAutoHaneKekka();
}

void CPrnReport::WordAutoHaneJouken() {
    const CHaneageData& d = *m_pTaisakukou->GetHaneageData();
    const int mode = d.m_nMode >= 0 && d.m_nMode < CHaneageData::kModes ? d.m_nMode : 0;
    const CHaneageMode& md = d.GetMode(mode);
    static const QString kChange[] = {QStringLiteral("標高変化"), QStringLiteral("水平距離変化"),
                                      QStringLiteral("はね上げ角度変化")};
    SetWordField(Z("Change"), kChange[mode]);
    if (mode < 2) {
        SetWordField(Z("Pos"), md.m_nPosType > 1 ? QStringLiteral("接線") : QStringLiteral("水平"));
        const CPlanData* given = md.m_plan.GetFirstData();
        SetWordField(Z("Angle"), md.m_nPosType == 1 ? (given ? FD(given->m_dAngle, 39) : QString())
                                                    : QStringLiteral("45-(地層φ/2)"));
    } else {
        SetWordField(Z("X"), FD(md.m_dX, 33));
        SetWordField(Z("Y"), FD(md.m_dY, 34));
    }
    double c = DVK_NODATA, phi = DVK_NODATA;
    d.GetKyoudo(c, phi);
    if (CPlanKickUp::UsesStratumStrength(d)) {
        for (const char* f : {"C", "Fai", "TanFai"})
            SetWordField(Z(f), CPlanKickUp::StratumStrengthText());
    } else {
        SetWordField(Z("C"), FD(CUnitFilter::RoundUnit(c, 3), 3));
        SetWordField(Z("Fai"), FD(CUnitFilter::RoundUnit(phi, 10), 10));
        SetWordField(Z("TanFai"), FormatTanPhi(phi, true));
    }
    const int rangeClass = mode == 2 ? 39 : 38;
    SetWordField(Z("Min"), FD(md.m_dMin, rangeClass));
    SetWordField(Z("Max"), FD(md.m_dMax, rangeClass));
    SetWordField(Z("Pitch"), FD(md.m_dStep, rangeClass));
    WordBlock(mode == 2 ? Z("ZP_Haneage_7") : Z("ZP_Haneage_0"), 5);
}

void CPrnReport::WordAutoHaneKekka() {
    const CHaneageData& d = *m_pTaisakukou->GetHaneageData();
    const CCase* c = BlockCase(d, m_pCase);
    const int quake = c ? c->GetQuake() : 0;
    const bool both = quake == 1, seismicOnly = quake == 2;
    const QString head = Z("ZP_Haneage_HEAD_") + ToZenkakuNo(both ? 4 : 1);
    const QString row = Z("ZP_Haneage_DATA_") + ToZenkakuNo(both ? 5 : 2);
    if (!both)
        SetWordField(Z("NQ"), seismicOnly ? QStringLiteral("(地震時)") : QStringLiteral("(常時)"));
    ResultRows(*this, d.GetMode(d.m_nMode).m_result, head, 3, row, [this, seismicOnly](const CHaneageResult& r) {
        SetWordField(Z("X"), FD(r.m_dX, 33));
        SetWordField(Z("Y"), FD(r.m_dY, 34));
        SetWordField(Z("Angle"), FD(r.m_dAngle, 39));
        SetWordField(Z("FsN"), FDD(r.m_dFsN, 13));
        SetWordField(Z("FsQ"), FDD(r.m_dFsQ, 13));
        SetWordField(Z("FsValue"), FDD(seismicOnly ? r.m_dFsQ : r.m_dFsN, 13));
        SetWordField(Z("PrN"), FDD(r.m_dPrN, 25));
        SetWordField(Z("PrQ"), FDD(r.m_dPrQ, 25));
        SetWordField(Z("PrValue"), FDD(seismicOnly ? r.m_dPrQ : r.m_dPrN, 25));
    });
}

// ---------------------------------------------------------------------------------------------
// Groundwater by survey date

void CPrnReport::WordAutoPerDateWater() {
    ChapterHead(*this, QStringLiteral("観測日時別地下水位安定計算"));
    WordAutoPerDateWaterJouken();
    if (m_pTaisakukou->GetPerDateDataInUse()->IsExistCalcResult())
        WordAutoPerDateWaterKekka();
}

void CPrnReport::WordAutoPerDateWaterJouken() {
    const CPerDateGroundWaterData& d = *m_pTaisakukou->GetPerDateDataInUse();
    SetWordField(Z("Midasi"), QStringLiteral("観測日時別地下水位値"));
    WordBlock(Z("ZP_DVKTAISAKU_MIDASI"), 1);
    const int gauges = d.GetGaugeCount(), surveys = d.GetSurveyCount();
    const CPerDateGroundWater* first = d.GetSurveyDataPointer(0);
    const QString head = Z("ZP_PerDateWater_HEAD_1");
    for (int start = 0; start < gauges; start = start == 0 ? 4 : start + 6) {
        const bool firstGroup = start == 0;
        if (!firstGroup)
            WordPageBreak();
        const int end = std::min(gauges, firstGroup ? 4 : start + 6);
        const int col0 = firstGroup ? 2 : 0; // the ends take the first two columns of the first group
        auto headField = [](int n) { return Z("Head") + ToZenkakuNo(n); };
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
            const int base = 10 * (col0 + g - start) + 11;
            QString line1, line2;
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
            for (const char* f : {"Y1", "D1", "Y2", "D2"})
                SetWordField(Z(f), QStringLiteral("-"));
            SetWordField(Z("X1"), FD(first ? first->m_dLeftX : DVK_NODATA, 33));
            SetWordField(Z("X2"), FD(first ? first->m_dRightX : DVK_NODATA, 33));
        }
        for (int g = start; g < end; ++g) {
            const int k = col0 + g - start + 1;
            const CPerDateGroundWaterGauge* gauge = d.GetGaugePointer(g);
            SetWordField(column("Y", k), FD(gauge->GetHeadHigh(), 34));
            SetWordField(column("D", k), FD(gauge->GetPipeLength(), 34));
            SetWordField(column("X", k), FD(gauge->GetPositionX(), 33));
        }
        WordBlock(Z("ZP_PerDateWater_HEAD_10"), 3);
        for (int s = 0; s < surveys; ++s) {
            for (int k = 1; k <= 6; ++k)
                SetWordField(column("Wa", k), QString());
            SetWordField(Z("No"), No(s));
            SetWordField(Z("Date"), EscapeXml(d.GetSurveyTimeText(s)));
            if (const CPerDateGroundWater* survey = d.GetSurveyDataPointer(s)) {
                if (firstGroup) {
                    SetWordField(Z("Wa1"), FD(survey->m_dLeftLevel, 34));
                    SetWordField(Z("Wa2"), FD(survey->m_dRightLevel, 34));
                }
                for (int g = start; g < end; ++g)
                    SetWordField(column("Wa", col0 + g - start + 1), FD(survey->GetWaterLevel(g), 34));
            }
            TableRow(*this, head, 3, Z("ZP_PerDateWater_DATA_8"));
        }
    }
}

void CPrnReport::WordAutoPerDateWaterKekka() {
    const CPerDateGroundWaterData& d = *m_pTaisakukou->GetPerDateDataInUse();
    WordPageBreak();
    const bool seismic = m_pCase && m_pCase->GetQuake() != 0;
    for (int part = 0; part < (seismic ? 2 : 1); ++part) {
        if (part)
            WordBlock(Z("SpaceLine2"), 1);
        Komidasi(*this, part ? QStringLiteral("地震時安全率 結果概略") : QStringLiteral("常時安全率 結果概略"));
        for (const char* f : {"NoMIN", "DateMIN", "FsMIN", "PrMIN", "NoMAX", "DateMAX", "FsMAX", "PrMAX"})
            SetWordField(Z(f), QString());
        for (int high = 0; high < 2; ++high) {
            int survey = -1;
            double value = DVK_NODATA;
            d.GetMinMaxFsRating(2 * part + high, survey, value);
            const CPerDateGroundWater* s = d.GetSurveyDataPointer(survey);
            if (!s)
                continue;
            const QString suffix = high ? QStringLiteral("ＭＡＸ") : QStringLiteral("ＭＩＮ");
            SetWordField(Z("No") + suffix, No(survey));
            SetWordField(Z("Date") + suffix, EscapeXml(d.GetSurveyTimeText(survey)));
            SetWordField(Z("Fs") + suffix, FDD(part ? s->m_dFsQ : s->m_dFsN, 13));
            SetWordField(Z("Pr") + suffix, FDD(part ? s->m_dPrQ : s->m_dPrN, 25));
        }
        WordBlock(Z("ZP_PerDateWater_11"), 3);
    }
    ResultsHeading(*this);
    const QString head = Z("ZP_PerDateWater_HEAD_") + ToZenkakuNo(seismic ? 5 : 2);
    const QString row = Z("ZP_PerDateWater_DATA_") + ToZenkakuNo(seismic ? 6 : 3);
    const int headLines = seismic ? 3 : 2;
    WordBlock(head, headLines);
    for (int i = 0; i < d.GetSurveyCount(); ++i) {
        const CPerDateGroundWater* s = d.GetSurveyDataPointer(i);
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

void RegisterWordTaisakuReport() {
    CPrnReport::SetWordWriter(
        CPrnReport::WordReport::Taisaku, [](CPrnReport& job) { job.WordTaisaku(); },
        [](const CPrnReport& job) {
            const int kind = job.GetPrintKind();
            return kind == 4 || kind == 5 || kind == 16;
        });
}
