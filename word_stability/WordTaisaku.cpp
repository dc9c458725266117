/*
 * Fills a Word template with one countermeasure chapter, chosen by the job's print kind: soil
 * removal, counterweight fill, or road cut and fill. A short-lived writer opens the template, runs
 * the chapter and closes with the end block. Each chapter first settles its case and seismic flag,
 * since the condition and result blocks are picked from them, then writes its input conditions and
 * then its results. Text reaches the document by setting named fields and then writing the block
 * that shows them, so fields must be set before their block. The running line count is kept in the
 * job, and long tables break their pages by it.
 */
#include "WordTaisaku.h"

#include "Case.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "PlanBlocks.h"
#include "PrnReport.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"

#include <climits>

namespace wordtaisaku {

namespace {

// The lines a page of a result table takes before a page break (the road's table: 50).
constexpr int kTableLines = 40;
constexpr int kRoadTableLines = 50;

// The empty string passed last stands in for a missing value, so absent input leaves a blank cell.
// Gradient depends on this to recognise a missing number.
QString FD(double v, int valueClass) {
    return CPrnReport::FormatDouble(v, valueClass, true, QString());
}

// Rounds down where FD rounds to nearest. The result tables print safety factors and volumes
// through it, so those figures are not rounded up.
QString FDD(double v, int valueClass) {
    return CPrnReport::FormatDoubleDown(v, valueClass, true, QString());
}

// A missing value passes through untouched, so that FD or FDD can still recognise it afterwards
// and print a blank.
double RoundClass(double v, int valueClass) {
    return IsValidValue(v) ? CUnitFilter::RoundUnit(v, valueClass) : v;
}

// A gradient 1 : n; blank when n is missing.
QString Gradient(const QString& prefix, const QString& n) {
    // Without the test a missing gradient would print as a lone prefix. With the prefix "1: " a
    // text of "0.5" gives "1: 0.5", and an empty text stays empty.
    return n.isEmpty() ? n : prefix + n;
}

// The index is the toe or head method number stored with the fill, so the order must not change.
// QStringList::value gives an empty text for a number outside the list.
const QStringList kTreatments{QStringLiteral("すべり面を延長"), QStringLiteral("水平からの角度指定"),
                              QStringLiteral("水平からの角度"), QStringLiteral("すべり面からの角度")};

// The writer of one report: the job, its case and countermeasure works.
class CWriter {
public:
    explicit CWriter(CPrnReport& job) : m_job(job) {
        // The document's works are preferred, and the view's own are used when it has no document.
        // Without a view the pointer stays null and Write skips the chapters.
        CDVKwinDoc* doc = job.GetView() ? job.GetView()->GetDocument() : nullptr;
        m_pWorks = doc ? doc->GetTaisakukou() : (job.GetView() ? job.GetView()->GetTaisakukou() : nullptr);
    }

    void Write();

private:
    // The names are narrow literals read as UTF-8, so this source has to be compiled with UTF-8
    // literals for the full-width names to match the template.
    void Field(const char* name, const QString& text) { m_job.SetWordField(QString::fromUtf8(name), text); }
    void Block(const QString& name, int lines = 0) { m_job.WordBlock(name, lines); }
    void Block(const char* name, int lines = 0) { Block(QString::fromUtf8(name), lines); }
    void Title(const QString& title) {
        Field("ＨｅａｄＴｉｔｌｅ", title);
        Block("ＺＰ＿ＤＶＫＴＡＩＳＡＫＵ＿ＴＩＴＬＥ", 3);
    }
    void Komidasi(const QString& text) {
        Field("Ｋｏｍｉｄａｓｉ", text);
        Block("ＺＰ＿ＤＶＫＴＡＩＳＡＫＵ＿Ｋｏｍｉｄａｓｉ", 1);
    }
    void SpaceLine() { Block("ＳｐａｃｅＬｉｎｅ２", 1); }
    // The block's case when it has one, else the job's; the seismic flag of that case.
    void UseCase(CCase* blockCase) {
        m_pCase = blockCase ? blockCase : m_job.GetCase();
        // Any setting other than 0 counts as seismic, so 1 and 2 both lead to the seismic tables.
        // Having no case counts as not seismic.
        m_nSeismic = m_pCase && m_pCase->GetQuake() != 0 ? 1 : 0;
    }
    void AutoCase();
    void AutoHaido(bool fill);
    void ShapeConditions(const CSlopeWorksData& d, bool fill);
    void ShapeResults(const CSlopeWorksData& d, bool fill);
    void MaterialBlock(const CFillWorks& fill, bool road);
    void AutoRoad();
    void RoadConditions(const CKiriMoriData& d);
    void RoadResults(const CKiriMoriData& d);
    // A table row: the page break with the header again when the row would pass the limit.
    void Row(const QString& head, int headLines, const QString& row, int limit) {
        if (m_job.m_nWordLine + 1 > limit) {
            m_job.WordPageBreak();
            Block(head, headLines);
        }
        Block(row, 1);
    }

    CPrnReport& m_job;
    CTaisakukou* m_pWorks = nullptr;
    // Set by UseCase at the start of a chapter. It stays null when neither the data nor the job
    // has a case, and AutoCase then prints blanks.
    CCase* m_pCase = nullptr;
    int m_nSeismic = 0;
};

void CWriter::Write() {
    m_job.m_pWordServer->OpenTemplate(m_job.GetFormFolder() + QStringLiteral("DVK_TAISAKU.docx"), true);
    if (m_pWorks) {
        // A print kind without a branch writes no chapter, and the document still gets its end
        // block below.
        switch (m_job.GetPrintKind()) {
        case 1:
            AutoHaido(false);
            break;
        case 2:
            AutoHaido(true);
            break;
        case 3:
            AutoRoad();
            break;
        default:
            break;
        }
    }
    Block("Ｅｎｄ");
}

void CWriter::AutoCase() {
    Field("ＰＦｓＮ", FDD(m_pCase ? m_pCase->m_dPlanFs : DVK_NODATA, 14));
    Field("ＰＦｓＱ", FDD(m_pCase ? m_pCase->m_dPlanFsQuake : DVK_NODATA, 14));
    Field("Ｋｈ", FD(m_pCase ? m_pCase->m_dKh : DVK_NODATA, 21));
    // Setting 0, or no case, takes the three-line normal block, 2 the three-line seismic block,
    // and any other value the four-line block for both. The fields above are set in each
    // situation, whichever block follows.
    const int quake = m_pCase ? static_cast<int>(m_pCase->GetQuake()) : 0;
    if (quake == 0)
        Block("ＺＰ＿ＡｕｔｏＣａｓｅ＿Ｎ", 3);
    else if (quake == 2)
        Block("ＺＰ＿ＡｕｔｏＣａｓｅ＿Ｑ", 3);
    else
        Block("ＺＰ＿ＡｕｔｏＣａｓｅ＿ＮＱ", 4);
}

// ---- soil removal and counterweight fill

void CWriter::AutoHaido(bool fill) {
    // The cast gives both arms the same base type, so removal and fill share the code below. The
    // reference binds to the stored data and nothing is copied.
    CSlopeWorksData& d =
        fill ? static_cast<CSlopeWorksData&>(*m_pWorks->GetMoridoData()) : *m_pWorks->GetHaidoData();
    UseCase(d.m_pCase);
    Title(fill ? QStringLiteral("押さえ盛土工計算") : QStringLiteral("排土工計算"));
    Komidasi(QStringLiteral("入力条件"));
    AutoCase();
    // Only a fill brings in new soil. The data is fetched again because d is seen here as plain
    // slope data, without its material.
    if (fill) {
        MaterialBlock(*m_pWorks->GetMoridoData(), false);
        SpaceLine();
    }
    ShapeConditions(d, fill);
    SpaceLine();
    Komidasi(QStringLiteral("計算結果"));
    ShapeResults(d, fill);
}

// Shared by the counterweight fill and the road chapter. The road flag changes nothing but the
// rounding of the toe and head strengths.
void CWriter::MaterialBlock(const CFillWorks& fill, bool road) {
    const CFillMaterial& m = fill.m_material;
    Field("Ｍｏｒｉｄｏ", QStringLiteral("地層"));
    // The name may hold characters such as & or <, which would break the document's XML if written
    // as they are.
    Field("Ｎａｍｅ", CPrnReport::EscapeXml(m.m_strName));
    Field("Ｓｏｉｌ", m.m_strSoilName);
    Field("Ｇｔ", FD(m.m_dGammaT, 16));
    Field("Ｇｓａｔ", FD(m.m_dGammaSat, 15));
    Field("Ｆａｉ", FD(m.m_dPhi, 10));
    Field("ＴａｎＦａｉ", IsValidValue(m.m_dPhi) ? CPrnReport::FormatTanPhi(m.m_dPhi, true) : QString());
    Field("Ｃ", FD(m.m_dC, 3));
    Field("Ｍａｔｔａｎ", kTreatments.value(fill.m_nToeMethod));
    Field("Ｔｏｕｂｕ", kTreatments.value(fill.m_nHeadMethod));
    double c[2], phi[2];
    // Slot 0 is the toe and slot 1 the head, matching the two rows of field names below. Both
    // calls hand back cohesion first and the angle second.
    fill.GetMattanKyoudo(c[0], phi[0]);
    fill.GetToubuKyoudo(c[1], phi[1]);
    const char* names[2][3] = {{"Ｆａｉ１", "ＴａｎＦａｉ１", "Ｃ１"},
                               {"Ｆａｉ２", "ＴａｎＦａｉ２", "Ｃ２"}};
    for (int k = 0; k < 2; ++k) {
        // Rounding to the value class comes before the road's rounding down, so floating-point
        // noise costs no digit: a computed 29.9999999 becomes 30 first instead of being cut to a
        // lower figure. The tangent below is given the unrounded angle.
        const double phiR = RoundClass(phi[k], 10), cR = RoundClass(c[k], 3);
        Field(names[k][0], road ? FDD(phiR, 10) : FD(phiR, 10));
        Field(names[k][1], IsValidValue(phi[k]) ? CPrnReport::FormatTanPhi(phi[k], true) : QString());
        Field(names[k][2], road ? FDD(cR, 3) : FD(cR, 3));
    }
    Block("ＺＰ＿ＭｏｒｉｄｏＪｏｕｋｅｎ", 11);
}

void CWriter::ShapeConditions(const CSlopeWorksData& d, bool fill) {
    // The mode tells which quantity is varied: 0 the base or crest height, 1 its width, 2 the
    // slope height, 3 the slope gradient. An invalid mode falls back to 0, and ShapeResults does
    // the same so that both parts agree. The tables indexed by mode have four entries, so kModes
    // must not exceed four.
    const int mode = d.m_nMode >= 0 && d.m_nMode < CSlopeWorksData::kModes ? d.m_nMode : 0;
    const CSlopeWorksParam& p = const_cast<CSlopeWorksData&>(d).GetParam(mode);
    const QStringList changes = fill ? QStringList{QStringLiteral("天端高変化"), QStringLiteral("天端幅変化"),
                                                   QStringLiteral("法高変化"), QStringLiteral("法勾配変化")}
                                     : QStringList{QStringLiteral("基面高変化"), QStringLiteral("基面幅変化"),
                                                   QStringLiteral("法高変化"), QStringLiteral("法勾配変化")};
    const QString height = fill ? QStringLiteral("天端高") : QStringLiteral("基面高");
    const QString width = fill ? QStringLiteral("天端幅") : QStringLiteral("基面幅");
    const QString point = fill ? QStringLiteral("法尻") : QStringLiteral("法肩");
    Field("Ｍｉｄａｓｉ", changes.value(mode));
    Block("ＺＰ＿ＤＶＫＴＡＩＳＡＫＵ＿ＭＩＤＡＳＩ", 1);
    // The quantity being varied has no fixed value to show, so mode 3 leaves out the gradient and
    // mode 2 the height.
    if (mode != 3)
        Field("ＮｏｒｉＫｏｕｂａｉ", Gradient(QStringLiteral("1: "), FD(p.m_dGradient, 38)));
    if (mode != 2)
        Field("ＮｏｒｉＴａｋａ", FD(p.m_dHeight, 34));
    Field("ＫｏｄａｎＨａｂａ", FD(p.m_dBermWidth, 33));
    Field("ＫｏｄａｎＫｏｕｂａｉ", FD(p.m_dBermGradient, 39));
    if (mode == 1) {
        Field("Ｎａｍｅ", height);
        Field("Ｖａｌｕｅ", FD(p.m_dBaseHeight, 34));
    }
    // These modes hold two quantities fixed, so the field names are numbered: the height goes
    // first, and the width or the point follows as the second.
    if (mode == 2 || mode == 3) {
        Field("Ｎａｍｅ１", height);
        Field("Ｖａｌｕｅ１", FD(p.m_dBaseHeight, 34));
    }
    if (mode != 2)
        Field("Ｃｈａｎｇｅ", changes.value(mode));
    // The range takes the value class of the varied quantity: 34 as for heights, 33 as for widths,
    // 38 as for gradients.
    static constexpr int kRangeClass[4] = {34, 33, 34, 38};
    Field("Ｍｉｎ", FD(p.m_dMin, kRangeClass[mode]));
    Field("Ｍａｘ", FD(p.m_dMax, kRangeClass[mode]));
    Field("Ｐｉｔｃｈ", FD(p.m_dStep, kRangeClass[mode]));
    const bool widthKept = p.m_nFix == 1;
    // With the width itself varied there is no choice between a fixed width and a fixed point, so
    // one block serves and the rest is skipped.
    if (mode == 1) {
        Block("ＺＰ＿ＨａｉｄｏＪｏｕｋｅｎ＿３", 3);
        return;
    }
    const char* nameField = mode == 0 ? "Ｎａｍｅ" : "Ｎａｍｅ２";
    if (widthKept) {
        Field(nameField, width);
        Field(mode == 0 ? "Ｖａｌｕｅ" : "Ｖａｌｕｅ２", FD(p.m_dBaseWidth, 33));
    } else {
        Field(nameField, point);
        Field("Ｘ", FD(p.m_dPointX, 33));
        Field("Ｙ", FD(p.m_dPointY, 34));
    }
    // Rows are modes; the columns are a fixed point and a fixed width. Mode 2 with the width kept
    // gives block 4, and with the point kept block 5.
    static constexpr int kBlock[4][2] = {{2, 1}, {3, 3}, {5, 4}, {7, 6}};
    Block(QStringLiteral("ＺＰ＿ＨａｉｄｏＪｏｕｋｅｎ＿") +
              CPrnReport::ToZenkakuNo(kBlock[mode][widthKept ? 1 : 0]),
          3);
}

void CWriter::ShapeResults(const CSlopeWorksData& d, bool fill) {
    const int mode = d.m_nMode >= 0 && d.m_nMode < CSlopeWorksData::kModes ? d.m_nMode : 0;
    // The point moves when the width is varied or held fixed, and the table then lists its
    // coordinates. When the point is the fixed part, the table lists the width instead.
    const bool shoulderMoves = mode == 1 || const_cast<CSlopeWorksData&>(d).GetParam(mode).m_nFix == 1;
    const QString point = fill ? QStringLiteral("法尻") : QStringLiteral("法肩");
    const QStringList names = fill ? QStringList{QStringLiteral("天端高"), QStringLiteral("天端幅"),
                                                 QStringLiteral("法高"), QStringLiteral("法勾配")}
                                   : QStringList{QStringLiteral("基面高"), QStringLiteral("基面幅"),
                                                 QStringLiteral("法高"), QStringLiteral("法勾配")};
    Field("Ｕｎｉｔ１", QStringLiteral("(m)"));
    Field("Ｎａｍｅ１", names.value(mode));
    // A gradient has no unit, so this clears the "(m)" set just above.
    if (mode == 3)
        Field("Ｕｎｉｔ１", QString());
    int head, row;
    if (shoulderMoves) {
        Field("ＮａｍｅＸ", point + QStringLiteral(" X"));
        Field("ＮａｍｅＹ", point + QStringLiteral(" Y"));
        // Header and row blocks come in pairs. A moving point in a seismic case takes 6 and 7, a
        // fixed point in a normal case 3 and 4.
        head = m_nSeismic ? 6 : 0;
        row = m_nSeismic ? 7 : 1;
    } else {
        Field("Ｎａｍｅ２", fill ? QStringLiteral("天端幅") : QStringLiteral("基面幅"));
        head = m_nSeismic ? 9 : 3;
        row = m_nSeismic ? 10 : 4;
    }
    Field("ＮａｍｅＶ", fill ? QStringLiteral("盛土量") : QStringLiteral("切土量"));
    const QString headBlock =
        QStringLiteral("ＺＰ＿ＨａｉｄｏＫｅｋｋａ＿ＨＥＡＤ＿") + CPrnReport::ToZenkakuNo(head);
    const QString rowBlock =
        QStringLiteral("ＺＰ＿ＨａｉｄｏＫｅｋｋａ＿ＤＡＴＡ＿") + CPrnReport::ToZenkakuNo(row);
    const int headLines = m_nSeismic ? 3 : 2;
    const CRowArray<CSlopeWorksResult>& rows = d.GetResult(mode);
    if (rows.GetSize() == 0)
        return;
    Block(headBlock, headLines);
    for (int i = 0; i < rows.GetSize(); ++i) {
        // The number follows the position in the list, so a null entry leaves a gap: with the
        // second entry null the table shows 1 and 3.
        Field("Ｎｏ", CPrnReport::FormatInt(i + 1, INT_MIN, QString()));
        const CSlopeWorksResult* r = rows.GetAt(i);
        if (!r)
            continue;
        switch (mode) {
        case 0:
            Field("Ｖａｌｕｅ１", FD(r->m_dBaseHeight, 34));
            break;
        case 1:
            Field("Ｖａｌｕｅ１", FD(r->m_dBaseWidth, 33));
            break;
        case 2:
            Field("Ｖａｌｕｅ１", FD(r->m_dHeight, 34));
            break;
        default:
            Field("Ｖａｌｕｅ１",
                  Gradient(QStringLiteral("1: "), FD(r->m_dGradient, 38)) + QStringLiteral("  "));
            break;
        }
        // Width, point and both sets of safety factors are set whatever the layout; the chosen row
        // block decides which of them appear.
        Field("Ｖａｌｕｅ２", FD(r->m_dBaseWidth, 33));
        Field("Ｘ", FD(r->m_dPointX, 33));
        Field("Ｙ", FD(r->m_dPointY, 34));
        Field("ＦｓＮ", FDD(r->m_dFsN, 13));
        Field("ＰｒＮ", FDD(r->m_dPrN, 25));
        Field("ＦｓＱ", FDD(r->m_dFsQ, 13));
        Field("ＰｒＱ", FDD(r->m_dPrQ, 25));
        Field("ＶａｌｕｅＶ", FDD(r->m_dVolume, 38));
        Row(headBlock, headLines, rowBlock, kTableLines);
    }
}

// ---- road cut and fill

void CWriter::AutoRoad() {
    const CKiriMoriData& d = *m_pWorks->GetKiriMoriData();
    UseCase(d.m_pCase);
    Title(QStringLiteral("道路切り盛り工計算"));
    Komidasi(QStringLiteral("入力条件"));
    AutoCase();
    RoadConditions(d);
    RoadResults(d);
}

void CWriter::RoadConditions(const CKiriMoriData& d) {
    Field("Ｍｉｄａｓｉ", QStringLiteral("法形状の設定"));
    Block("ＺＰ＿ＤＶＫＴＡＩＳＡＫＵ＿ＭＩＤＡＳＩ", 1);
    // Each side takes six stages from two separate runs of the stage array. On the right side the
    // fourth column (s = 3) reads stage 9 and fills the fields ending in 4.
    static constexpr int kSide[2][6] = {{0, 1, 2, 6, 7, 8}, {3, 4, 5, 9, 10, 11}};
    for (int side = 0; side < 2; ++side) {
        Field("Ｈｅａｄ", side == 0 ? QStringLiteral("左側") : QStringLiteral("右側"));
        for (int s = 0; s < 6; ++s) {
            const CKiriMoriStage& st = d.m_stage[static_cast<size_t>(kSide[side][s])];
            const QString k = CPrnReport::ToZenkakuNo(s + 1);
            m_job.SetWordField(QStringLiteral("ＮｏｒｉＫｏｕｂａｉ") + k,
                               Gradient(QStringLiteral(" 1: "), FDD(st.m_dGradient, 38)));
            m_job.SetWordField(QStringLiteral("ＮｏｒｉＴａｋａ") + k, FDD(st.m_dHeight, 34));
            m_job.SetWordField(QStringLiteral("ＫｏｄａｎＨａｂａ") + k, FDD(st.m_dBermWidth, 33));
            m_job.SetWordField(QStringLiteral("ＫｏｄａｎＫｏｕｂａｉ") + k, FDD(st.m_dBermGradient, 39));
            m_job.SetWordField(QStringLiteral("Ｒｅｐ") + k,
                               CPrnReport::FormatInt(st.m_nRepeat, INT_MIN, QString()));
            m_job.SetWordField(QStringLiteral("Ｄｉｒ") + k,
                               st.m_nDirection == 0 ? QStringLiteral("上方向") : QStringLiteral("下方向"));
        }
        Block("ＺＰ＿ＲｏａｄＣｕｔ＿０", 8);
    }
    SpaceLine();
    // Clears the side name, which would otherwise still hold the text for the right side.
    Field("Ｈｅａｄ", QString());
    // Anything but 1 is treated as mode 0, in RoadResults too, so the conditions and the table
    // describe the same calculation.
    const int mode = d.m_nMode == 1 ? 1 : 0;
    const CKiriMoriMode& m = d.m_mode[static_cast<size_t>(mode)];
    Field("Ｃｈａｎｇｅ",
          mode == 1 ? QStringLiteral("道路センター標高変化") : QStringLiteral("道路センター位置変化"));
    Field("ＣｅｎｔｅｒＮａｍｅ", mode == 1 ? QStringLiteral("位置") : QStringLiteral("標高"));
    Field("ＬｅｆｔＷ", FDD(m.m_dLeftWidth, 33));
    Field("ＬｅｆｔＫｏｕｂａｉ", FDD(m.m_dLeftGradient, 39));
    Field("ＲｉｇｈｔＷ", FDD(m.m_dRightWidth, 33));
    Field("ＲｉｇｈｔＫｏｕｂａｉ", FDD(m.m_dRightGradient, 39));
    // The given value is the centre's elevation in mode 0 and its position in mode 1, as the name
    // field above says.
    Field("ＣｅｎｔｅｒＶａｌｕｅ", FDD(m.m_dGiven, 34));
    Field("Ｍｉｎ", FDD(m.m_dMin, 34));
    Field("Ｍａｘ", FDD(m.m_dMax, 34));
    Field("Ｐｉｔｃｈ", FDD(m.m_dStep, 34));
    Block("ＺＰ＿ＲｏａｄＣｕｔ＿１", 4);
    SpaceLine();
    MaterialBlock(d, true);
}

void CWriter::RoadResults(const CKiriMoriData& d) {
    const int mode = d.m_nMode == 1 ? 1 : 0;
    Field("Ｎａｍｅ１", QStringLiteral("センター"));
    Field("Ｎａｍｅ２", mode == 0 ? QStringLiteral("距離") : QStringLiteral("標高"));
    const CRowArray<CKiriMoriResult>& rows = d.m_mode[static_cast<size_t>(mode)].m_result;
    // Leaving before the page break and the heading avoids an empty results page.
    if (rows.GetSize() == 0)
        return;
    const QString head =
        QStringLiteral("ＺＰ＿ＲｏａｄＣｕｔ＿ＨＥＡＤ＿") + CPrnReport::ToZenkakuNo(m_nSeismic ? 5 : 2);
    const QString row =
        QStringLiteral("ＺＰ＿ＲｏａｄＣｕｔ＿ＤＡＴＡ＿") + CPrnReport::ToZenkakuNo(m_nSeismic ? 6 : 3);
    const int headLines = m_nSeismic ? 4 : 2;
    m_job.WordPageBreak();
    Komidasi(QStringLiteral("計算結果"));
    Block(head, headLines);
    for (int i = 0; i < rows.GetSize(); ++i) {
        Field("Ｎｏ", CPrnReport::FormatInt(i + 1, INT_MIN, QString()));
        const CKiriMoriResult* r = rows.GetAt(i);
        if (!r)
            continue;
        Field("Ｖａｌｕｅ１", mode == 1 ? FD(r->m_dCentreY, 34) : FD(r->m_dCentreX, 33));
        Field("ＬＸ", FD(r->m_dLeftX, 33));
        Field("ＬＹ", FD(r->m_dLeftY, 34));
        Field("ＲＸ", FD(r->m_dRightX, 33));
        Field("ＲＹ", FD(r->m_dRightY, 34));
        Field("ＦｓＮ", FDD(r->m_dFsN, 13));
        Field("ＰｒＮ", FDD(r->m_dPrN, 25));
        Field("ＦｓＱ", FDD(r->m_dFsQ, 13));
        Field("ＰｒＱ", FDD(r->m_dPrQ, 25));
        Field("ＣｕｔＶ", FDD(r->m_dCutVolume, 38));
        Field("ＲａｉｓｅＶ", FDD(r->m_dFillVolume, 38));
        Row(head, headLines, row, kRoadTableLines);
    }
}

} // namespace

void WordTaisaku(CPrnReport& job) {
    CWriter(job).Write();
}

} // namespace wordtaisaku

void RegisterWordTaisakuReport() {
    // the chapters of print kinds 1-3 are built; the other countermeasure kinds have none yet
    CPrnReport::SetWordWriter(CPrnReport::WordReport::Taisaku, wordtaisaku::WordTaisaku,
                              [](const CPrnReport& job) {
                                  // Must accept the same kinds as the switch in CWriter::Write. A
                                  // kind accepted here without a branch there would give a
                                  // document holding just the end block.
                                  const int kind = job.GetPrintKind();
                                  return kind >= 1 && kind <= 3;
                              });
}
