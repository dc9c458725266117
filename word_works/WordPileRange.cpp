// The pile-range chapters of the countermeasure Word report: the range by the effective resistance
// (conditions and its three pictures) and the range by the kick-up over the pile and the sliding below
// it (case, conditions, slip checks and the table of pile positions, a page break when a row would
// pass line 40).
#include "Case.h"
#include "PlanBlocks.h"
#include "WordTaisaku.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"
#include "WordTaisakuText.h"
#include "formulas/FormulaWordNames.h"

#include <QtCore/QSize>

namespace {

// The highest counter value a result row may end on: with the counter at 39 one more row still
// fits, at 40 the table breaks first.
constexpr int kPageLines = 40;

using wordtaisaku::FD;
using wordtaisaku::FDD;
using wordtaisaku::Z;

// Like the two helpers below, it sets the field before writing the block that shows it. The last
// argument of WordBlock is the number of lines the block takes on the page, here 3 against 1 for
// the smaller headings.
void Title(CWordTaisaku& job, const QString& title) {
    job.SetWordField(Z("HeadTitle"), title);
    job.WordBlock(Z("ZP_DVKTAISAKU_TITLE"), 3);
}

void Komidasi(CWordTaisaku& job, const QString& text) {
    job.SetWordField(Z("Komidasi"), text);
    job.WordBlock(Z("ZP_DVKTAISAKU_Komidasi"), 1);
}

void Midasi(CWordTaisaku& job, const QString& text) {
    job.SetWordField(Z("Midasi"), text);
    job.WordBlock(Z("ZP_DVKTAISAKU_MIDASI"), 1);
}

// The seismic mode of the case the block's calculation ran on, else of the report's.
int Quake(const CPlanBlockLinks& block, const CCase* report) {
    // The block's own case wins because its results belong to that case. With neither case present
    // the mode is 0, which the callers treat as the ordinary state alone: neither both states (1)
    // nor seismic only (2).
    const CCase* c = block.m_pCase ? block.m_pCase : report;
    return c ? c->GetQuake() : 0;
}

// C, phi and tan phi of a strength into the fields with the suffix.
void StrengthFields(CWordTaisaku& job, const char* suffix, double c, double phi) {
    // The suffix joins the name before the conversion to full width, so "1" gives the fields C1,
    // Fai1 and TanFai1, which the caller may overwrite afterwards with a text.
    const QString k = QString::fromLatin1(suffix);
    job.SetWordField(ZenkakuAscii(QStringLiteral("C") + k), FD(CUnitFilter::RoundUnit(c, 3), 3));
    job.SetWordField(ZenkakuAscii(QStringLiteral("Fai") + k), FD(CUnitFilter::RoundUnit(phi, 10), 10));
    job.SetWordField(ZenkakuAscii(QStringLiteral("TanFai") + k), CWordTaisaku::FormatTanPhi(phi, true));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The range by the effective resistance (print kind 8)

void CWordTaisaku::WordTaisakuPr() {
    Title(*this, QStringLiteral("有効抵抗力による杭範囲特定"));
    Komidasi(*this, QStringLiteral("入力条件"));
    WordTaisakuPrJouken();
    WordBlock(Z("SpaceLine2"), 1);
    Komidasi(*this, QStringLiteral("計算結果"));
    WordTaisakuPrKekka();
}

void CWordTaisaku::WordTaisakuPrJouken() {
    // The countermeasure object and its resistance data must exist before this runs; both are
    // dereferenced directly. The case may be null and then gives an empty name.
    const CTeikouData& d = *m_pTaisakukou->GetTeikouData();
    SetWordField(Z("strCase"), EscapeXml(m_pCase ? m_pCase->GetCaseName() : QString()));
    SetWordField(Z("PFs"), FDD(d.m_dPlanFs, 14));
    SetWordField(Z("Fs"), FDD(d.m_dFs, 13));
    SetWordField(Z("Pr"), FDD(d.m_dPr, 25));
    SetWordField(Z("X1Pr"), FD(d.m_dX1Pr, 33));
    SetWordField(Z("X2Pr"), FD(d.m_dX2Pr, 33));
    SetWordField(Z("X1Pr07"), FD(d.m_dX1Pr07, 33));
    SetWordField(Z("X2Pr07"), FD(d.m_dX2Pr07, 33));
    WordBlock(Z("ZP_TaisakuPr_0"), 3);
}

void CWordTaisaku::WordTaisakuPrKekka() {
    // The picture is supplied before the block that holds it, and the same order is kept for the
    // other two pictures.
    WordPicture(QStringLiteral("RU_SLICE"), QSize(960, 400));
    WordBlock(Z("ZP_TaisakuPr_Pic1"), 12);
    WordBlock(Z("SpaceLine1"), 1);
    WordPicture(QStringLiteral("RU_KUIAREA"), QSize(960, 533));
    WordBlock(Z("ZP_TaisakuPr_Pic2"), 15);
    WordPicture(QStringLiteral("RU_KUIAREA_LEGEND"), QSize(960, 133));
    WordBlock(Z("ZP_TaisakuPr_Pic3"), 5);
}

// ---------------------------------------------------------------------------------------------
// The range by the kick-up over the pile and the sliding below it (print kind 9)

void CWordTaisaku::WordTaisakuHane() {
    Title(*this, QStringLiteral("杭はね上げ、杭下方すべりによる杭範囲特定"));
    WordAutoCase();
    WordTaisakuHaneJouken();
    WordBlock(Z("SpaceLine2"), 1);
    WordTaisakuHaneKekka();
}

void CWordTaisaku::WordTaisakuHaneJouken() {
    const CKuihaniData& d = *m_pTaisakukou->GetKuihaniData();
    const int quake = Quake(d, m_pCase);
    const bool both = quake == 1, seismicOnly = quake == 2;
    // Any mode other than 1 counts as 0, which keeps the index into the two mode records within
    // range.
    const int mode = d.m_nMode == 1 ? 1 : 0;
    const CKuihaniMode& md = d.m_mode[static_cast<size_t>(mode)];
    Midasi(*this, mode == 0 ? QStringLiteral("杭水平距離変化") : QStringLiteral("杭標高変化"));
    // Positions along the horizontal are formatted with class 33 and elevations with 34, the same
    // classes as the X and Y columns of the result table.
    const int cls = mode == 0 ? 33 : 34;
    SetWordField(Z("Start"), FDD(md.m_dStart, cls));
    SetWordField(Z("End"), FDD(md.m_dEnd, cls));
    SetWordField(Z("Pitch"), FDD(md.m_dStep, cls));
    SetWordField(Z("Kuikei"), md.m_nDiameterFlag == 1 ? FDD(md.m_dDiameter, 40) : QStringLiteral("-"));
    WordBlock(Z("ZP_TaisakuHane_0"), 3);

    // Number of the condition sheet, 1 to 4: a layout adds 2 and printing both states adds 1. No
    // layout with one state gives 1; a layout with both states gives 1 + 2 + 1 = 4.
    const int n = 1 + 2 * (d.m_nLayout ? 1 : 0) + (both ? 1 : 0);
    WordBlock(Z("SpaceLine2"), 1);
    Midasi(*this, QStringLiteral("すべり面条件"));
    // The order fixes the number in the field names: kick-up is 1, sliding below the pile is 2,
    // the whole slope is 3.
    const CKuihaniCheck* checks[] = {&d.m_kick, &d.m_below, &d.m_whole};
    for (int k = 0; k < 3; ++k) {
        const QString no = QString::number(k + 1);
        // With one state printed, its value goes into the N field, so a seismic-only case puts its
        // seismic planned factor there. The Q field is filled in every case.
        SetWordField(ZenkakuAscii(QStringLiteral("PFsN") + no),
                     FDD(seismicOnly ? checks[k]->m_dPlanFsQ : checks[k]->m_dPlanFsN, 14));
        SetWordField(ZenkakuAscii(QStringLiteral("PFsQ") + no), FDD(checks[k]->m_dPlanFsQ, 14));
    }
    const QString stratum = QStringLiteral("地層値");
    SetWordField(Z("Angle1"),
                 d.m_kick.m_nAngleFlag ? FDD(d.m_kick.m_dAngle, 10) : QStringLiteral("45-(地層φ/2)"));
    // the strengths as the calculation takes them: the stratum's where the source says so (the
    // sliding below the pile with source 0: c = 0 and the stratum's phi)
    double c = DVK_NODATA, phi = DVK_NODATA;
    d.GetHaneageKyoudo(c, phi);
    StrengthFields(*this, "1", c, phi);
    // This must follow StrengthFields, because the text replaces the numbers just written to the
    // same fields.
    if (d.m_kick.m_nSource == 0)
        for (const char* f : {"C1", "Fai1", "TanFai1"})
            SetWordField(Z(f), stratum);
    SetWordField(Z("Angle2"),
                 d.m_below.m_nAngleFlag ? FDD(d.m_below.m_dAngle, 10) : QStringLiteral("45-(地層φ/2)"));
    d.GetKahouKyoudo(c, phi);
    // Source 0 prints c as 0 and then replaces both phi fields with the stratum text; source 2
    // replaces all three; other sources keep the numbers.
    StrengthFields(*this, "2", d.m_below.m_nSource == 0 ? 0.0 : c, phi);
    if (d.m_below.m_nSource == 2) {
        for (const char* f : {"C2", "Fai2", "TanFai2"})
            SetWordField(Z(f), stratum);
    } else if (d.m_below.m_nSource == 0) {
        SetWordField(Z("Fai2"), stratum);
        SetWordField(Z("TanFai2"), stratum);
    }
    // The sheets with a layout, numbers 3 and 4, are one line taller than 1 and 2.
    WordBlock(Z("ZP_TaisakuHane_") + ToZenkakuNo(n), n >= 3 ? 6 : 5);
}

void CWordTaisaku::WordTaisakuHaneKekka() {
    const CKuihaniData& d = *m_pTaisakukou->GetKuihaniData();
    const int quake = Quake(d, m_pCase);
    const bool both = quake == 1, seismicOnly = quake == 2;
    // Number of the table's head block: 5, plus 3 with a layout, plus 6 with both states, so 5, 8,
    // 11 or 14. The matching row block has the next number, for example head 14 with row 15.
    const int h = 5 + 3 * (d.m_nLayout ? 1 : 0) + (both ? 6 : 0);
    const QString head = Z("ZP_TaisakuHane_HEAD_") + ToZenkakuNo(h);
    const QString row = Z("ZP_TaisakuHane_DATA_") + ToZenkakuNo(h + 1);
    const int mode = d.m_nMode == 1 ? 1 : 0;
    const auto& list = d.m_mode[static_cast<size_t>(mode)].m_result;
    SetWordField(Z("strChange"), mode == 0 ? QStringLiteral("杭水平距離変化") : QStringLiteral("杭標高変化"));
    SetWordField(Z("strNQ"), seismicOnly ? QStringLiteral("(地震時)") : QStringLiteral("(常時)"));
    // An empty result list writes neither head nor rows. The head's two fields are set once, ahead
    // of the loop, although the head is written again after page breaks.
    if (list.GetSize() > 0)
        WordBlock(head, 3);
    for (int i = 0; i < list.GetSize(); ++i) {
        const CKuihaniResult* r = list.GetAt(i);
        // An empty entry is skipped without taking a line.
        if (!r)
            continue;
        SetWordField(Z("X"), FD(r->m_dX, 33));
        SetWordField(Z("Y"), FD(r->m_dY, 34));
        // As in the conditions, the N columns show the seismic values when the case is seismic
        // only.
        SetWordField(Z("FsN1"), FDD(seismicOnly ? r->m_dKickFsQ : r->m_dKickFsN, 13));
        SetWordField(Z("FsQ1"), FDD(r->m_dKickFsQ, 13));
        SetWordField(Z("FsN2"), FDD(seismicOnly ? r->m_dBelowFsQ : r->m_dBelowFsN, 13));
        SetWordField(Z("FsQ2"), FDD(r->m_dBelowFsQ, 13));
        SetWordField(Z("PrN"), FDD(seismicOnly ? r->m_dPrQ : r->m_dPrN, 25));
        SetWordField(Z("PrQ"), FDD(r->m_dPrQ, 25));
        // At counter 40 the test gives 41 > 40, so the page breaks and the three-line head is
        // repeated before the row. The new row therefore never stands on a page without its head.
        if (m_nWordLine + 1 > kPageLines) {
            WordPageBreak();
            WordBlock(head, 3);
        }
        WordBlock(row, 1);
    }
}
