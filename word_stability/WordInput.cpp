// The Word reports of the site's input data: the complete input coordinates (print kind 100, template
// "DVK_INPUT.docx") and the slope-frame load sheet (print kind 101). Both read the condition list only.
// The rows are those of the printed twins (print_stability/PrnInputTables): the same column sets,
// load lists, depth rows and number classes.
#include "WordInput.h"

#include "PrnAllInput.h"
#include "PrnInputTables.h"
#include "ReportCatalogue.h"
#include "WordInputRows.h"

#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"
#include "Site.h"

#include <cmath>
#include <vector>

using namespace prninput;
using namespace wordinput;

namespace {

// Writes two Word documents from the site's condition list: the complete input data and the
// slope-frame load sheet. Each entry method opens its template, resets the line counter, emits
// named blocks and finishes with the end block. Rows work in two steps, first setting fields and
// then writing the block that shows them, and tables compare the counter with kPage to decide when
// to repeat their head on a new page. The point and load row helpers at the end take the report as
// a parameter, so code outside the class can fill the same fields. A registration function ties
// both documents to their print kinds.
template <class T> std::vector<const T*> ShapesOf(CConditionList* list, int kind) {
    std::vector<const T*> out;
    // A missing list or array gives an empty result, and shapes of another class are skipped. The
    // pointers are borrowed from the condition list, so the result must not outlive its shapes.
    if (CShapeArray* shapes = list ? list->GetShapeArrayPtr(kind) : nullptr)
        for (const CShape* s : *shapes)
            if (const T* t = dynamic_cast<const T*>(s))
                out.push_back(t);
    return out;
}

// Declared ahead because WordInput calls it before the unnamed namespace is reopened with its
// body.
void IdvTable(CPrnReport& job, const CShape& shape, bool slide);

} // namespace

// Writes nothing at all without a Word server. With one, the end block is written even when the
// condition list is missing, since each section copes with having no data.
void CWordInput::WordInput() {
    if (!m_pWordServer)
        return;
    m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_INPUT.docx"), true);
    m_nWordLine = 0;
    WordBlock(QStringLiteral("ＺＰ＿ＤＶＫＩＮＰＵＴ＿ＴＩＴＬＥ"), 3);
    CConditionList* list = Site().pConditionList;
    const auto count = [list](int kind) {
        CShapeArray* a = list ? list->GetShapeArrayPtr(kind) : nullptr;
        return a ? a->GetSize() : 0;
    };
    for (int i = 0; i < count(SHAPE_TOPOGRAPH); ++i)
        WordIdvZahyo(SHAPE_TOPOGRAPH, i);
    // Layer boundaries come from this helper and not from a shape kind with an index, so they go
    // to IdvTable directly instead of through WordIdvZahyo.
    const prninput::LayerBoundaries boundaries(list);
    for (const CShape* line : boundaries.Lines())
        IdvTable(m_job, *line, false);
    for (int i = 0; i < count(SHAPE_SLIDEFACE); ++i)
        WordInputSuberi(i);
    for (int i = 0; i < count(SHAPE_WATERLEVEL); ++i)
        WordIdvZahyo(SHAPE_WATERLEVEL, i);
    WordInputKajyu();
    WordInputBoring();
    WordInputTisou();
    WordBlock(CWordOutputServer::kEnd);
}

namespace {
// The point table of one shape in the site report: a gap or a page first, the shape's name, then the
// rows under the head of its column sets; the head alone repeats on a new page. A slip surface's head
// takes a line more.
void IdvTable(CPrnReport& job, const CShape& shape, bool slide) {
    const int n = shape.GetSize();
    if (n == 0)
        return;
    const int c = slide ? SlideColumns(n) : ShapeColumns(n);
    // Rounds up so that the columns hold every point: 10 points in 3 columns need (10 + 2) / 3 = 4
    // rows.
    const int r = (n + c - 1) / c;
    const int headLines = slide ? 2 : 1;
    // Tries to keep name, head and rows together: 4 rows under a one-line head ask for 8 lines. A
    // table taller than a page still splits in the loop below.
    if (job.m_nWordLine + r + 3 + headLines > kPage)
        job.WordPageBreak();
    else
        job.WordBlock(kSpace2, 1);
    const QString family =
        slide ? QStringLiteral("ＺＰ＿ＩｄｖＳｕｂｅｒｉ＿") : QStringLiteral("ＺＰ＿ＩｄｖＺａｈｙｏ＿");
    const QString head = family + Z(c) + QStringLiteral("＿ＨＥＡＤ");
    job.SetWordField(QStringLiteral("Ｓｈａｐｅ"), Name(shape.GetName()));
    job.WordBlock(QStringLiteral("ＺＰ＿ＩｄｖＺａｈｙｏ＿ＮＡＭＥ"), 1);
    job.WordBlock(head, headLines);
    for (int k = 0; k < r; ++k) {
        // Rows stop one line short of kPage: the last one starts at kPage - 2 at the latest.
        if (job.m_nWordLine + 1 > kPage - 1) {
            NewPageUnder(job, head, headLines);
        }
        SetPointRow(job, shape, c, r, k, 33, true);
        job.WordBlock(family + Z(c) + QStringLiteral("＿ＤＡＴＡ"), 1);
    }
}
} // namespace

// An index without a shape, or a missing condition list, prints nothing.
void CWordInput::WordIdvZahyo(int kind, int index) {
    if (const CShape* shape = Site().pConditionList ? Site().pConditionList->GetShape(kind, index) : nullptr)
        IdvTable(m_job, *shape, false);
}

// Differs from WordIdvZahyo in the slide flag, which selects the slip-surface column count, block
// family and two-line head.
void CWordInput::WordInputSuberi(int index) {
    if (const CShape* face =
            Site().pConditionList ? Site().pConditionList->GetShape(SHAPE_SLIDEFACE, index) : nullptr)
        IdvTable(m_job, *face, true);
}

// Distributed loads come first, then concentrated ones, each for the ordinary and then the seismic
// state. A combination without loads leaves no trace, because WordLoadTable returns on an empty
// list.
void CWordInput::WordInputKajyu() {
    if (ShapesOf<CSpOverLoad>(Site().pConditionList, SHAPE_OVERLOAD).empty())
        return;
    WordInputKajyuTable(0, 0);
    WordInputKajyuTable(0, 1);
    WordInputKajyuTable(1, 0);
    WordInputKajyuTable(1, 1);
}

void CWordInput::WordInputKajyuTable(int kind, int seismic) {
    WordLoadTable(m_job,
                  ListLoads(ShapesOf<CSpOverLoad>(Site().pConditionList, SHAPE_OVERLOAD), kind, seismic),
                  kind, seismic, true);
}

void CWordInput::WordInputBoring() {
    const auto borings = ShapesOf<CSpBoring>(Site().pConditionList, SHAPE_BORING);
    if (borings.empty())
        return;
    const QString head = QStringLiteral("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＨＥＡＤ");
    bool first = true;
    for (const CSpBoring* boring : borings) {
        // Each entry pairs a depth index, used for its name, with the depth value. A boring
        // without depths still takes one line.
        const auto depths = BoringDepths(*boring);
        const int h = depths.empty() ? 1 : static_cast<int>(depths.size());
        if (first) {
            // The first boring decides where the table starts: one line per boring, its own depth
            // rows and four more. Three borings, the first with 4 depths, ask for 3 + 4 + 4 = 11
            // lines. Later borings are tested on their own height alone.
            if (m_nWordLine + static_cast<int>(borings.size()) + h + 4 > kPage) {
                NewPageUnder(m_job, head, 3);
            } else {
                WordBlock(kSpace2);
                WordBlock(head, 4);
            }
            first = false;
        } else if (m_nWordLine + h > kPage - 1) {
            // a boring is never split over two pages
            NewPageUnder(m_job, head, 3);
        }
        SetWordField(QStringLiteral("Ｎａｍｅ"), Name(boring->GetName()));
        SetWordField(QStringLiteral("Ｘ"), Fixed(boring->m_dX, 33));
        SetWordField(QStringLiteral("Ｙｇ"), Fixed(boring->m_aValues[0], 34));
        SetWordField(QStringLiteral("Ｙｈ"), Fixed(boring->m_dDepth, 34));
        if (depths.empty()) {
            // The depth fields are emptied so that this row does not show values left from the
            // boring before it.
            SetWordField(QStringLiteral("Ｄｅｐｔｈ"), QString());
            SetWordField(QStringLiteral("Ｓｈａｐｅ"), QString());
            WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＤＡＴＡ１"), 1);
            continue;
        }
        for (size_t k = 0; k < depths.size(); ++k) {
            const int d = depths[k].first;
            SetWordField(QStringLiteral("Ｄｅｐｔｈ"), Fixed(depths[k].second, 34));
            SetWordField(QStringLiteral("Ｓｈａｐｅ"), BoringDepthName(d));
            // The row blocks differ by position: three depths use 2, 3 and 4. The first-row test
            // comes before the last-row test, so a single depth takes block 2.
            const QString part = k == 0
                                     ? QStringLiteral("２")
                                     : (k + 1 == depths.size() ? QStringLiteral("４") : QStringLiteral("３"));
            WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＢｏｒｉｎｇ＿ＤＡＴＡ") + part, 1);
        }
    }
}

// Prints the stratum table, the unit weight of water and, only if some stratum uses coefficients,
// a second table for those strata.
void CWordInput::WordInputTisou() {
    const int n = Site().pConditionList ? Site().pConditionList->GetStratumPropSize() : 0;
    if (n == 0)
        return;
    const QString head = QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ");
    if (m_nWordLine + n + 5 > kPage) {
        NewPageUnder(m_job, head, 3);
    } else {
        WordBlock(kSpace2);
        WordBlock(head, 4);
    }
    // Holds list positions, not pointers, because the second table prints the same stratum numbers
    // as the first.
    std::vector<int> coef;
    for (int i = 0; i < n; ++i) {
        const CStratumProp* p = Site().pConditionList->GetStratumProp(i);
        // A skipped entry leaves a gap in the printed numbers, since they follow the list
        // position.
        if (!p)
            continue;
        if (m_nWordLine + 1 > kPage - 1) {
            NewPageUnder(m_job, head, 3);
        }
        SetWordField(QStringLiteral("Ｎｏ"), Whole(i + 1));
        SetWordField(QStringLiteral("Ｎａｍｅ"), Name(p->m_strName));
        SetWordField(QStringLiteral("Ｓｏｉｌ"), Name(p->m_strSoilName));
        SetWordField(QStringLiteral("Ｇｔ"), Cut(p->m_dGammaT, 16));
        SetWordField(QStringLiteral("Ｇｓａｔ"), Cut(p->m_dGammaSat, 15));
        SetWordField(QStringLiteral("Ｃ"), Fixed(p->m_dC, 3));
        SetWordField(QStringLiteral("Ｆａｉ"), Fixed(p->m_dFai, 10));
        SetWordField(QStringLiteral("ＴａｎＦａｉ"), FormatTanPhi(p->m_dFai, true));
        WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＤＡＴＡ"), 1);
        if (p->m_bUseCoef)
            coef.push_back(i);
    }
    SetWordField(QStringLiteral("Ｇｗ"), Cut(CCase::GetGanmaW(), 38));
    WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿７"), 1);
    if (coef.empty())
        return;
    // The second table stays on this page only if more than six lines remain; otherwise the break
    // replaces the gap.
    if (m_nWordLine + 6 < kPage)
        WordBlock(kSpace2);
    else
        WordPageBreak();
    const QString coefHead = QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ＿９");
    WordBlock(coefHead, 3);
    for (int i : coef) {
        // No null test is needed here: the first loop stored a position only after finding its
        // stratum.
        const CStratumProp* p = Site().pConditionList->GetStratumProp(i);
        if (m_nWordLine + 1 > kPage - 1) {
            NewPageUnder(m_job, coefHead, 3);
        }
        SetWordField(QStringLiteral("Ｎｏ"), Whole(i + 1));
        SetWordField(QStringLiteral("Ｎａｍｅ"), Name(p->m_strName));
        SetWordField(QStringLiteral("Ｇｅｏｌｏｇｙ"), Name(p->m_strSoilName));
        SetWordField(QStringLiteral("Ｃｏｅｆ"), Fixed(p->m_dK, 39));
        SetWordField(QStringLiteral("Ｈｅｉｇｈｔ"), Fixed(p->m_dH, 38));
        WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＤＡＴＡ＿１０"), 1);
    }
    WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＴｉｓｏｕ＿１２"), 1);
}

// Prints one sheet for the load shape currently being edited. If there is none, or it is not a
// CSpOverLoad, the document holds just the end block.
void CWordInput::WordWakuLoad() {
    if (!m_pWordServer)
        return;
    m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    m_nWordLine = 0;
    auto* load = Site().pConditionList
                     ? dynamic_cast<CSpOverLoad*>(Site().pConditionList->GetEditableShape(SHAPE_OVERLOAD))
                     : nullptr;
    if (load) {
        // Has to precede the readings of total length and span below, which are taken from this
        // same object.
        if (load->m_pBaseShape)
            load->SetDrawingData(load->m_pBaseShape, 0.0);
        // One number class serves both the rounding and the printing of the span weight, and also
        // the printing of the weight per area. It follows the digits in use for class 32.
        const int k = CUnitFilter::ValidDigit(32) == 1 ? 39 : 38;
        // a sheet that cannot be computed (no span, X1 equal to X2) leaves the weights per length
        // empty, as the printed sheet does, instead of dividing by zero
        const bool computable = CPrnAllInput::WakuKajyuRefusal(*load).isEmpty();
        const double le = CUnitFilter::RoundUnit(load->GetTotalLength(), 33);
        // The width is taken as an absolute value, so X1 may lie on either side of X2.
        const double wd = computable ? std::fabs(load->m_dX2 - load->m_dX1) : kNone;
        const double span = load->CalcWakuOneSpan();
        // The span can fail in two ways, as kNone or as a non-finite number; both become kNone.
        // Rounding happens before the divisions below, so the derived weights agree with the
        // printed span weight.
        const double tw = span != kNone && std::isfinite(span) ? CUnitFilter::RoundUnit(span, k) : kNone;
        // Weight per frame area: a span weight of 12 on a 2 by 3 grid gives 2.
        const double q1 = computable && tw != kNone ? tw / (load->m_dWakuLy * load->m_dWakuLx) : kNone;
        // Spreads the weight along the slope over the horizontal width: 2 with a length of 10 and
        // a width of 8 gives 2.5. A valid q1 implies a computable sheet, so the width is valid
        // here too.
        const double q2 = q1 != kNone ? q1 * le / wd : kNone;
        // Converts millimetres to metres, 300 becoming 0.3. kNone passes through unscaled, because
        // a scaled marker would no longer compare equal to kNone and would print as a number.
        const auto mm = [](double v) { return v == kNone ? kNone : v / 1000.0; };
        const bool infill = load->m_bFilling != 0;

        SetWordField(QStringLiteral("Ｎａｍｅ"),
                     load->m_pBaseShape ? Name(load->m_pBaseShape->GetName()) : QString());
        SetWordField(QStringLiteral("Ｘ１"), Fixed(load->m_dX1, 33));
        SetWordField(QStringLiteral("Ｘ２"), Fixed(load->m_dX2, 33));
        SetWordField(QStringLiteral("ｌｅ"), Fixed(le, 33));
        SetWordField(QStringLiteral("ｗｄ"), Fixed(wd, 33));
        SetWordField(QStringLiteral("ｔｗ"), Fixed(tw, k));
        SetWordField(QStringLiteral("ｂ"), Fixed(mm(load->m_dWakuB), 33));
        SetWordField(QStringLiteral("ｈ"), Fixed(mm(load->m_dWakuH), 34));
        SetWordField(QStringLiteral("ｂｍｍ"), Fixed(load->m_dWakuB, 42));
        SetWordField(QStringLiteral("ｈｍｍ"), Fixed(load->m_dWakuH, 42));
        SetWordField(QStringLiteral("ｌｙ"), Fixed(load->m_dWakuLy, 33));
        SetWordField(QStringLiteral("ｌｘ"), Fixed(load->m_dWakuLx, 33));
        SetWordField(QStringLiteral("γｃ"), Fixed(load->m_dGammaC, 40));
        if (infill) {
            SetWordField(QStringLiteral("ｈｅ"), Fixed(mm(load->m_dWakuHe), 34));
            SetWordField(QStringLiteral("ｈｅｍｍ"), Fixed(load->m_dWakuHe, 42));
            SetWordField(QStringLiteral("γｅ"), Fixed(load->m_dGammaE, 40));
        } else {
            SetWordField(QStringLiteral("ｈｅｍｍ"), QStringLiteral("-"));
            SetWordField(QStringLiteral("γｅ"), QStringLiteral("-"));
        }
        SetWordField(QStringLiteral("ＵｎｉｔＱ１"), Fixed(q1, k));
        SetWordField(QStringLiteral("ＵｎｉｔＱ２"), Fixed(q2, 32));
        // No page test is made for this sheet: its blocks come to 31 lines with infill and 30
        // without.
        WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿５"), 19);
        if (infill)
            WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿６"), 4);
        else
            WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿７"), 3);
        WordBlock(QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿８"), 8);
    }
    WordBlock(CWordOutputServer::kEnd);
}

namespace wordinput {

// Fills one printed row of a point table that reads down its columns; c and r are the column and
// row counts, k is the row from 0. The caller writes the block afterwards.
void SetPointRow(CPrnReport& job, const CShape& shape, int c, int r, int k, int yClass, bool wholeNo) {
    const auto* face = dynamic_cast<const CSpSlideFace*>(&shape);
    // Blanks the columns first, two for a slip surface and three otherwise, so that a column that
    // has run out of points stays empty.
    for (int j = 1; j <= (face ? 2 : 3); ++j)
        for (const char16_t* f : {u"Ｎｏ", u"Ｘ", u"Ｙ", u"Ｋｅｉｊｏ", u"Ｋｙｏｄｏ"})
            if (face || f[0] != u'Ｋ')
                job.SetWordField(QString::fromUtf16(f) + Z(j), QString());
    const int n = shape.GetSize();
    for (int j = 0; j < c; ++j) {
        // Points run down each column. With 10 points, 3 columns and 4 rows, row 2 asks for
        // indexes 2, 6 and 10: points 3 and 7 are printed, and the third cell stays blank because
        // 10 is past the end.
        const int i = j * r + k;
        const CDPoint* pt = i < n ? shape.GetAt(i) : nullptr;
        if (!pt)
            continue;
        job.SetWordField(QStringLiteral("Ｎｏ") + Z(j + 1), wholeNo ? Whole(i + 1) : Fixed(i + 1, 0));
        job.SetWordField(QStringLiteral("Ｘ") + Z(j + 1), Fixed(pt->x, 33));
        job.SetWordField(QStringLiteral("Ｙ") + Z(j + 1), Fixed(pt->y, yClass));
        if (face) {
            job.SetWordField(QStringLiteral("Ｋｅｉｊｏ") + Z(j + 1), Name(face->GetStyleString(i)));
            job.SetWordField(QStringLiteral("Ｋｙｏｄｏ") + Z(j + 1),
                             StrengthTypeText(face->GetStrengthType(i)));
        }
    }
}

// Writes the loads of one kind and state. The rows are expected to be filtered already, as kind
// and seismic only choose the blocks and the label here.
void WordLoadTable(CPrnReport& job, const std::vector<const CSpOverLoad*>& rows, int kind, int seismic,
                   bool commonHead) {
    if (rows.empty())
        return;
    const QString family = kind == 0 ? QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＤＩＳＴ＿")
                                     : QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＣＯＮＣ＿");
    // Set before the head goes out, because a field takes effect in the block written after it.
    job.SetWordField(QStringLiteral("Ｍｏｄｅ"), seismic ? QStringLiteral("地震時") : QStringLiteral("常時"));
    if (job.m_nWordLine + static_cast<int>(rows.size()) + 4 > kPage)
        job.WordPageBreak();
    else if (job.m_nWordLine > 0)
        job.WordBlock(kSpace2, 1);
    job.WordBlock(family + QStringLiteral("ＨＥＡＤ"), 3);
    for (const CSpOverLoad* load : rows) {
        // Asks for two lines, so that the closing block of a concentrated table still fits below
        // the row.
        if (job.m_nWordLine + 2 > kPage - 1) {
            // The concentrated layout has a closing block, which must end the table on the old
            // page before the head is repeated on the next.
            if (kind == 1)
                job.WordBlock(family + QStringLiteral("ＦＯＯＴ"));
            NewPageUnder(job,
                         commonHead ? QStringLiteral("ＺＰ＿ＩｎｐＫａｊｙｕ＿ＨＥＡＤ")
                                    : family + QStringLiteral("ＨＥＡＤ"),
                         3);
        }
        SetLoadRow(job, *load);
        job.WordBlock(family + QStringLiteral("ＤＡＴＡ"), 1);
    }
    if (kind == 1)
        job.WordBlock(family + QStringLiteral("ＦＯＯＴ"), 1);
}

// Serves both load kinds by filling the fields of each: X1 also goes out as the single position,
// and the first intensity appears both as a concentrated load in class 39 and as a distributed one
// in class 32. Which of them show depends on the row block.
void SetLoadRow(CPrnReport& job, const CSpOverLoad& load) {
    job.SetWordField(QStringLiteral("Ｎａｍｅ"), Name(load.GetName()));
    job.SetWordField(QStringLiteral("Ｘ１"), Fixed(load.m_dX1, 33));
    job.SetWordField(QStringLiteral("Ｘ２"), Fixed(load.m_dX2, 33));
    job.SetWordField(QStringLiteral("Ｘ"), Fixed(load.m_dX1, 33));
    job.SetWordField(QStringLiteral("Ｑ"), Fixed(load.m_dQ1, 39));
    job.SetWordField(QStringLiteral("ｑ１"), Fixed(load.m_dQ1, 32));
    job.SetWordField(QStringLiteral("ｑ２"), Fixed(load.m_dQ2, 32));
    job.SetWordField(QStringLiteral("ＡｄｄＴ"), load.m_bAddSliding ? QStringLiteral("○") : QString());
    job.SetWordField(QStringLiteral("ＡｄｄＳ"), load.m_bAddResisting ? QStringLiteral("○") : QString());
    job.SetWordField(QStringLiteral("Ｄ"), LoadDirectionText(load));
}

} // namespace wordinput

// Each entry joins a print kind to its printed layout function and to the CWordInput method that
// writes the Word version.
void RegisterInputReports(CReportCatalogue& catalogue) {
    catalogue.Register({PrintKind::AllInput, "complete input data", LayoutAllInput,
                        &WriteWordReport<CWordInput, &CWordInput::WordInput>});
    // This entry also names a refusal check, which the complete input report does without.
    catalogue.Register({PrintKind::WakuLoad, "slope-frame load sheet", LayoutWakuKajyu,
                        &WriteWordReport<CWordInput, &CWordInput::WordWakuLoad>, nullptr,
                        WakuKajyuRefusalOf});
}
