// Print item 0 "総括表" of the Word stability report: the cover, the site block, the main result of
// the case with its section figure, then the strength table and the summed results per section.
#include "WordStable.h"
#include "WordStableCalc.h"

#include "PrnInputTables.h"
#include "PrnStableSlice.h"

#include "ArcCase.h"
#include "Case.h"
#include "ConditionList.h"
#include "DPoint.h"
#include "DVKwinView.h"
#include "RepMesh.h"
#include "Shapes.h"
#include "UnitFilter.h"
#include "Site.h"

#include <cmath>

namespace {

const QString kDash = QStringLiteral("-");

QString Zen(int n) {
    return CWordReportBase::ToZenkakuNo(n);
}

// The arc case of the job's view, with a C–φ back-calculation when asked.
CArcCase* ArcCaseOf(CPrnReport& job) {
    // Null when the job has no view, so callers test the pointer before using it.
    return job.GetView() ? job.GetView()->GetArcCase() : nullptr;
}

} // namespace

// Runs from the cover and site block through the main result to the section tables, which start on
// their own page. The residential-land method has its own main result but shares the rest.
// tansuiCaseNo matters only for the ponding figure.
void CWordStable::WordKaniReport(int tansuiCaseNo) {
    // a case copied from a search result has its arc, not an active slip surface
    if (!HasSlipPoints(m_pCase))
        return;
    WordKaniGenba(GetKeisanSikiName());
    WordLineGap(3);
    if (m_nCalcKind == CALC_RESIDENTIAL)
        WordKaniReportTakuchi();
    else
        WordKaniKekka(tansuiCaseNo);
    WordPageBreak();
    WordKaniDetail();
}

void CWordStable::WordKaniGenba(const QString& methodName) {
    const CConditionList* list = Site().pConditionList;
    // Site, line and note are free text and are escaped, since a character such as & or < would
    // otherwise be read as markup in the document. Without a condition list the three fields are
    // empty.
    SetWordField(QStringLiteral("Ｓｉｔｅ"), EscapeXml(list ? list->m_strSiteName : QString()));
    SetWordField(QStringLiteral("Ｃａｓｅ"), EscapeXml(list ? list->m_strLineName : QString()));
    SetWordField(QStringLiteral("Ｒｅｍａｒｋｓ"), EscapeXml(list ? list->m_strNote : QString()));
    SetWordField(QStringLiteral("ＫｅｉｓａｎＳｉｋｉＮａｍｅ"), methodName);
    WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿０"));
    WordPageBreak();
    WordBlock(QStringLiteral("ＺＰ＿Ｇｅｎｂａ＿０"), 5);
    WordLineGap(2);
}

// Fills the fields for the ordinary and the seismic result alike, then picks the template blocks
// by method, earthquake setting and report mode. The fields have to be set before the blocks that
// show them.
void CWordStable::WordKaniKekka(int tansuiCaseNo) {
    auto stable = MakeWordStable(m_job);
    // calcFsPr is asked for because this page prints the required resisting forces as well as the
    // factors of safety.
    auto calc = stable->MakeCalc(nullptr, CPrnStable::calcFsPr);
    if (!calc)
        return;
    const CSliceList& list = calc->m_list;
    CCase* c = m_pCase;
    const int method = m_nCalcKind;

    // the figure, 15 lines
    if (m_nWordMode == 1 && method == CALC_PONDING) {
        // The picture and its block both carry the case number and must match: case 3 places
        // TANSUI3 and writes the block ending in ３.
        WordPicture(QStringLiteral("TANSUI%1").arg(tansuiCaseNo), QSize(900, 460));
        WordBlock(QStringLiteral("ＺＰ＿Ｐｉｃｔｕｒｅ＿１５＿") + Zen(tansuiCaseNo), 15);
    } else {
        WordSummaryPicture(m_job);
    }
    WordLineGap(3);

    SetWordField(QStringLiteral("Ｌ"), WordD(list.GetTotalL(), 22));
    SetWordField(QStringLiteral("Ａ"), WordD(list.GetTotalA(), 1));
    SetWordField(QStringLiteral("ＮＮ"), WordD(list.GetTotalN(), 24));
    SetWordField(QStringLiteral("Ｕ"), WordD(list.GetTotalU(), 31));
    SetWordField(QStringLiteral("ＳＮ"), WordD(list.GetTotalS(), 28));
    SetWordField(QStringLiteral("ＴＮ"), WordD(list.GetTotalT(), 29));
    SetWordField(QStringLiteral("ＦｓＮ"), WordD(calc->m_dFsN, 13));
    // A planned factor of safety that is not set leaves its field empty rather than showing a
    // number.
    SetWordField(QStringLiteral("ｐＦｓＮ"), isvalids(c->m_dPlanFs) ? WordD(c->m_dPlanFs, 13) : QString());
    SetWordField(QStringLiteral("ＰｒＮ"), WordPr(calc->m_dPrN));
    SetWordField(QStringLiteral("ｆ０"), WordD(list.GetF0(), 9));
    SetWordField(QStringLiteral("ＷＬ"), WordD(c->m_dWL, 34));
    // Both texts start as a dash, so methods other than the two Janbu ones print dashes for Ｑ and
    // Ｚｗ.
    QString q = kDash, zw = kDash;
    const bool janbu = method == CALC_JANBU || method == CALC_SHIN_JANBU;
    if (janbu && isvalids(list.GetQ())) {
        q = WordD(list.GetQ(), 26);
        // Only CALC_SHIN_JANBU with type 2 or 3 takes m_dZw2. CALC_SHIN_JANBU with another type
        // and CALC_JANBU take m_dZw0.
        const bool second =
            method == CALC_SHIN_JANBU && (c->m_nShinJanbuType == 2 || c->m_nShinJanbuType == 3);
        zw = WordD(second ? c->m_dZw2 : c->m_dZw0, 35);
    } else if (method == CALC_JANBU && c->m_bJanbuWater && isvalids(c->m_dJanbuWater)) {
        q = WordD(list.GetQ(), 26);
    }
    SetWordField(QStringLiteral("Ｑ"), q);
    SetWordField(QStringLiteral("Ｚｗ"), zw);
    SetWordField(QStringLiteral("ＮＱ"), WordD(list.GetTotalNNe(), 24));
    SetWordField(QStringLiteral("ＳＱ"), WordD(list.GetTotalSe(), 28));
    SetWordField(QStringLiteral("ＴＱ"), WordD(list.GetTotalTTe(), 29));
    SetWordField(QStringLiteral("Ｋｈ"), WordD(c->m_dKh, 21));
    SetWordField(QStringLiteral("ＦｓＱ"), WordD(calc->m_dFsQ, 13));
    SetWordField(QStringLiteral("ｐＦｓＱ"),
                 isvalids(c->m_dPlanFsQuake) ? WordD(c->m_dPlanFsQuake, 13) : QString());
    SetWordField(QStringLiteral("ＰｒＱ"), WordPr(calc->m_dPrQ));
    SetWordField(QStringLiteral("ＳｉｋｉＮａｍｅ"), GetKeisanSikiName());

    CArcCase* arc = ArcCaseOf(m_job);
    const bool repeat = c->IsRepeatCaseSetting() != 0;
    if (repeat) {
        const CRepMeshPoint* p = nullptr;
        // A ponding case shows the point selected in the arc case, other methods the mesh point
        // with the smallest factor of safety. Without an arc case or such a point the three fields
        // are set empty.
        if (arc)
            p = method == CALC_PONDING ? arc->GetCurrentSelectPoint() : arc->GetMinFsMeshPoint();
        SetWordField(QStringLiteral("Ｘ"), p ? WordF(p->m_dX, 33) : QString());
        SetWordField(QStringLiteral("Ｙ"), p ? WordF(p->m_dY, 33) : QString());
        SetWordField(QStringLiteral("Ｒ"), p ? WordF(p->m_dR, 33) : QString());
    }
    const bool seismicOnly = c->GetQuake() == 2;
    // In report mode 2 a back-calculation replaces the usual result blocks: this branch writes its
    // own four and returns, so none of the choices further down apply to it.
    if (m_nWordMode == 2 && arc && arc->m_nBackCalc) {
        SetWordField(QStringLiteral("Ｆｓ０"), WordD(arc->m_dRegFsRef, 14));
        SetWordField(QStringLiteral("Ｃ０"), WordF(arc->m_dBackC, 3));
        SetWordField(QStringLiteral("φ０"), WordF(arc->m_dBackFai, 10));
        SetWordField(QStringLiteral("ｔａｎφ０"), WordF(arc->m_dBackTanFai, 11));
        SetWordField(QStringLiteral("Ｃ"), WordD(arc->m_dDecC, 3));
        SetWordField(QStringLiteral("φ"), WordD(arc->m_dDecFai, 10));
        SetWordField(QStringLiteral("ｔａｎφ"), WordD(arc->m_dDecTanFai, 11));
        // The result block depends first on the method: a CALC_TSCHEBOTARIOFF case with water fill
        // takes ８ even when it is seismic only. Otherwise seismic only gives １１ and the rest １０.
        const QString s1 = method == CALC_TSCHEBOTARIOFF && c->m_bWaterFill
                               ? QStringLiteral("８")
                               : (seismicOnly ? QStringLiteral("１１") : QStringLiteral("１０"));
        const bool u = c->IsEnableU();
        // The formula block follows from two answers: with IsEnableU true it is ５ for seismic only
        // and ４ otherwise, with it false １５ and １４.
        const QString s2 = seismicOnly ? (u ? QStringLiteral("５") : QStringLiteral("１５"))
                                       : (u ? QStringLiteral("４") : QStringLiteral("１４"));
        WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＲｖ＿") + s1);
        WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔ３＿１５"));
        WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＲｖ＿") + s2);
        WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＲｖ＿１２"));
        return;
    }

    const bool quake = c->GetQuake() != 0;
    // Only report mode 2 asks the case whether U is enabled; the other modes use the blocks with
    // U.
    const bool u = m_nWordMode == 2 ? c->IsEnableU() != 0 : true;
    const QString base = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿");
    const QString base2 = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿");
    const QString base3 = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔ３＿");
    // First block, the values of the result. Within a pair the earthquake variant has the higher
    // number, as in ６ and ７ for Janbu. For an ordinary method, GetQuake 0 gives １０ and 1 gives １１
    // of the base family, while 2 takes １１ from the third family.
    if (janbu) {
        WordBlock(base + (quake ? QStringLiteral("７") : QStringLiteral("６")));
    } else if (method == CALC_PONDING || (method == CALC_TSCHEBOTARIOFF && c->m_bWaterFill)) {
        if (c->m_nWaterChange == 1 || c->m_nWaterChange == 2) {
            // When the two levels differ, the earlier level and an arrow stand before the current
            // one: WL0 = 10 and WL = 12 read as 10 → 12. When they are equal, a word for rising or
            // falling replaces the earlier level and the arrow is emptied.
            if (c->m_dWL != c->m_dWL0) {
                SetWordField(QStringLiteral("ＷＬ０"), WordD(c->m_dWL0, 38));
                SetWordField(QStringLiteral("Ａｒｗ"), QStringLiteral("→"));
            } else {
                SetWordField(QStringLiteral("ＷＬ０"),
                             c->m_nWaterChange == 1 ? QStringLiteral("上昇時") : QStringLiteral("下降時"));
                SetWordField(QStringLiteral("Ａｒｗ"), QString());
            }
            WordBlock(base3 + (quake ? QStringLiteral("９") : QStringLiteral("８")));
        } else if (c->m_nWaterChange == 0) {
            WordBlock(base + (quake ? QStringLiteral("９") : QStringLiteral("８")));
        }
    } else {
        WordBlock((seismicOnly ? base3 : base) + (quake ? QStringLiteral("１１") : QStringLiteral("１０")));
    }
    if (repeat)
        WordBlock(base3 + QStringLiteral("１５"));
    // Second block, the formula. Janbu and Bishop are tested before seismicOnly, so they keep
    // their own blocks even when GetQuake is 2; U decides only for the methods that remain.
    if (janbu)
        WordBlock(base + (quake ? QStringLiteral("１３") : QStringLiteral("１２")));
    else if (method == CALC_BISHOP)
        WordBlock(base2 + (quake ? QStringLiteral("１３") : QStringLiteral("１２")));
    else if (seismicOnly)
        WordBlock(base3 + (u ? QStringLiteral("１２") : QStringLiteral("１３")));
    else if (u)
        WordBlock(base + (quake ? QStringLiteral("５") : QStringLiteral("４")));
    else
        WordBlock(base + (quake ? QStringLiteral("１５") : QStringLiteral("１４")));
    // This method adds one more block after the formula, whatever was chosen above.
    if (method == CALC_FELLENIUS_RA)
        WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＲＡ＿６"));
}

// Writes two tables from one slice list: the strengths along each section, then the results summed
// per section. The residential-land method shares the first table and hands over to its own
// version of the second.
void CWordStable::WordKaniDetail() {
    auto stable = MakeWordStable(m_job);
    auto calc = stable->MakeCalc(nullptr, CPrnStable::calcSlicesOnly);
    if (!calc)
        return;
    const CSliceList& list = calc->m_list;
    const int method = m_nCalcKind;
    // Narrower than a plain test for GetQuake 2: ponding, Bishop and Janbu cases are excluded and
    // keep the ordinary column assignment below.
    const bool s = IsPureSeismicCase(m_pCase);
    // methods 5 and 6 list every strength change inside the section of the crown crack
    const CSliceCrack crack(list, method);

    // strength table
    const QString strengthHead = QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿１");
    WordBlock(strengthHead, 4);
    for (int k = 0; k < list.GetKukanSize(); ++k) {
        CSliceSection section;
        if (!GetSliceSection(list, k, section))
            continue;
        CDPoint ps(section.start.x, section.start.y), pe(section.end.x, section.end.y);
        // The end points are set to three digits before WordD cuts them. A coordinate stored as
        // 12.2999999 would otherwise lose a step, printing 12.29 instead of 12.30 at two decimals.
        // The copies leave the section itself unchanged.
        ps.SetDigit(3);
        pe.SetDigit(3);
        for (const CSliceStrengthRow& row : SliceStrengthRows(list, crack, section)) {
            const int j = row.slice;
            // Only the row of the section's first slice carries the number and the end points.
            // Further rows, one per strength change, show a ditto mark and dashes, so a section
            // with three strengths is numbered once.
            if (j == section.first) {
                SetWordField(QStringLiteral("Ｎｏ"), FormatInt(k + 1, INT_MIN, QString()));
                SetWordField(QStringLiteral("Ｘｓ"), WordD(ps.x, 33));
                SetWordField(QStringLiteral("Ｙｓ"), WordD(ps.y, 34));
                SetWordField(QStringLiteral("Ｘｅ"), WordD(pe.x, 33));
                SetWordField(QStringLiteral("Ｙｅ"), WordD(pe.y, 34));
            } else {
                SetWordField(QStringLiteral("Ｎｏ"), QStringLiteral("〃"));
                for (const char16_t* f : {u"Ｘｓ", u"Ｙｓ", u"Ｘｅ", u"Ｙｅ"})
                    SetWordField(QString::fromUtf16(f), kDash);
            }
            // C and φ pass through the unit filter's rounding before they are formatted, whereas
            // tan φ is derived from the unrounded angle.
            SetWordField(QStringLiteral("Ｃ"), WordF(CUnitFilter::RoundUnit(row.c, 3), 3));
            SetWordField(QStringLiteral("φ"), WordF(CUnitFilter::RoundUnit(row.fai, 10), 10));
            SetWordField(QStringLiteral("ｔａｎφ"), FormatTanPhi(row.fai, true));
            const CSlice* slice = list.GetSlicePtr(j);
            const int kind = slice->GetStrengthType();
            // A back-calculated slice is labelled as such whatever its strength type says, so this
            // test comes first.
            if (slice->IsGyaku())
                SetWordField(QStringLiteral("Ｓｔｒｅｎｇｔｈ"), QStringLiteral("逆算"));
            else if (kind >= 0 && kind <= 5)
                SetWordField(QStringLiteral("Ｓｔｒｅｎｇｔｈ"), prninput::StrengthTypeText(kind));
            SetWordField(QStringLiteral("ａｒｃＴｙｐｅ"),
                         section.isArc ? QStringLiteral("円弧") : QStringLiteral("直線"));
            if (m_nWordLine + 1 > 41) {
                WordPageBreak();
                WordBlock(strengthHead);
                m_nWordLine = 4;
            }
            WordBlock(QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔ＿２"), 1);
        }
    }
    if (method == CALC_RESIDENTIAL) {
        WordKaniReportTakuchiDetail();
        return;
    }

    // summed results per section
    stable->MakeKukanResult();
    const std::vector<RESULTSLICE>& results = stable->m_aKukanResult;
    if (results.empty())
        return;
    if (m_nWordLine <= 41)
        WordLineGap(2);
    else
        WordPageBreak();
    const bool u = m_nWordMode == 2 ? m_pCase->IsEnableU() != 0 : true;
    const QString h = method == CALC_FELLENIUS_RA ? QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔＲＡ＿")
                      : u ? QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔ２＿")
                          : QStringLiteral("ＺＰ＿ＫａｎｉＲｅｐｏｒｔ３＿");
    // Each table variant owns three consecutive block numbers: head, data and foot. The base is 0,
    // or 6 for Bishop and Janbu, plus 3 when seismic columns are added. An ordinary method without
    // earthquake uses 0, 1, 2, with earthquake 3, 4, 5; Bishop with earthquake uses 9, 10, 11. A
    // purely seismic case stays without the 3, because its forces go into the ordinary columns.
    int b = (method == CALC_BISHOP || method == CALC_JANBU || method == CALC_SHIN_JANBU) ? 6 : 0;
    if (!s && m_pCase->GetQuake() != 0)
        b += 3;
    const QString head = h + Zen(b), data = h + Zen(b + 1), foot = h + Zen(b + 2);
    WordBlock(head, 4);
    const int n = static_cast<int>(results.size());
    RESULTSLICE total;
    double totalD = 0.0;
    const QString nq = s ? QStringLiteral("ＮＮ") : QStringLiteral("ＮＱ");
    const QString sq = s ? QStringLiteral("ＳＮ") : QStringLiteral("ＳＱ");
    const QString tq = s ? QStringLiteral("ＴＮ") : QStringLiteral("ＴＱ");
    // The extra pass at k == n prints the total row, using the total and totalD that the earlier
    // passes have built up.
    for (int k = 0; k <= n; ++k) {
        const RESULTSLICE* r = &total;
        double d = totalD;
        if (k < n) {
            int first = 0, last = 0;
            // A section without slices is passed over and left out of the total, while later
            // sections keep their own numbers.
            if (!SectionSlices(list, k, first, last))
                continue;
            d = 0.0;
            for (int j = first; j <= last; ++j)
                d += list.GetSlicePtr(j)->GetWidth();
            r = &results[k];
            SetWordField(QStringLiteral("Ｎｏ"), FormatInt(k + 1, INT_MIN, QString()));
            // Ra belongs to a single section: an invalid value prints a dash, and the total row
            // shows a dash as well.
            const double ra = list.GetKukanRa(k);
            SetWordField(QStringLiteral("Ｒａ"),
                         isvalids(ra) ? FormatDoubleDown(ra, 5, false, QString()) : kDash);
            totalD += d;
            // The components are added singly and unrounded. The total row reads them through the
            // same getters as a section row, so a component left out here could make the total
            // disagree with the rows.
            total.dL += r->dL;
            total.dW += r->dW;
            total.dNN += r->dNN;
            total.dU += r->dU;
            total.dSN += r->dSN;
            total.dTN += r->dTN;
            total.dNQ += r->dNQ;
            total.dSQ += r->dSQ;
            total.dTQ += r->dTQ;
            total.dTe += r->dTe;
        } else {
            SetWordField(QStringLiteral("Ｎｏ"), QStringLiteral("合計"));
            SetWordField(QStringLiteral("Ｒａ"), kDash);
        }
        SetWordField(QStringLiteral("ｄ"), WordD(d, 5));
        SetWordField(QStringLiteral("ｌ"), WordD(r->dL, 22));
        SetWordField(QStringLiteral("Ｗ"), WordD(r->dW, 32));
        SetWordField(QStringLiteral("ＮＮ"), WordD(r->GetN(false), 24));
        SetWordField(QStringLiteral("Ｕ"), WordD(r->dU, 31));
        SetWordField(QStringLiteral("ＳＮ"), WordD(r->dSN, 28));
        SetWordField(QStringLiteral("ＴＮ"), WordD(r->GetT(false), 29));
        // In a purely seismic case nq, sq and tq name the ordinary columns, so these three lines
        // overwrite the values set just above. They must stay after them, or the row would print
        // the ordinary forces instead of the seismic ones.
        SetWordField(nq, WordD(r->GetNNe(), 24));
        SetWordField(sq, WordD(r->dSQ, 28));
        SetWordField(tq, WordD(r->GetTTe(), 29));
        if (m_nWordLine + 2 > 41) {
            WordBlock(foot);
            WordPageBreak();
            WordBlock(head);
            m_nWordLine = 4;
        }
        WordBlock(data, 1);
    }
    // Closes the table under the total row; the foot written at a page break closed only the part
    // on that page.
    WordBlock(foot);
}
