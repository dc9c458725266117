// The slice summary chapter of the stability report: per section of the slip surface the section head
// (arc, straight line or crown crack), the strength table and the slice table with its subtotal, for
// each state the case computes; then the slice figure and the explanation of the symbols. The Newmark
// slice summary prints the same section blocks for the slices of the Newmark calculation.
#include "PrnStableSlice.h"

#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "Henkan.h"
#include "InsAll3.h"
#include "Shapes.h"
#include "Takuchi.h"
#include "UnitFilter.h"
#include "Site.h"

#include <cmath>

using namespace slicetext;

namespace {

const QString kInfoForm = QStringLiteral("SliceInfo.zfm");
const QString kTopForm = QStringLiteral("SliceTop.zfm");
const QString kDash2 = QStringLiteral("  -");
const QString kDash3 = QStringLiteral("   -");

bool IsJanbuKind(int kind) {
    return kind == CALC_JANBU || kind == CALC_SHIN_JANBU;
}

} // namespace

// Fills s through reference parameters. When it returns false the contents of s are not to be
// used, and the callers here skip the section or return.
bool GetSliceSection(const CSliceList& list, int k, CSliceSection& s) {
    return list.GetKukanInfo(k, s.first, s.last, s.start, s.end, s.isArc, s.xc, s.yc, s.r);
}

// The crack slices lie on the piece of the slip surface at the head, so the section may go on
// beyond them (or, with the head at the right, begin before them).
bool IsCrackSection(const CSliceCrack& crack, const CSliceSection& s) {
    // The test looks at the crack's first slice alone. With a crack on slices 0 to 3, a section 0
    // to 9 qualifies and a section 4 to 9 does not.
    return crack.on && s.first <= crack.c && crack.c <= s.last;
}

std::vector<CSliceStrengthRow> SliceStrengthRows(const CSliceList& list, const CSliceCrack& crack,
                                                 const CSliceSection& s) {
    std::vector<CSliceStrengthRow> rows;
    // Outside the crack section the range shrinks to the first slice, which gives exactly one row.
    const int last = IsCrackSection(crack, s) ? s.last : s.first;
    for (int j = s.first; j <= last; ++j) {
        double c = CPrnDVK::kNoData, fai = CPrnDVK::kNoData;
        list.GetCF(j, c, fai);
        // Compares with the last row kept, so just neighbouring slices are merged. C values of 10,
        // 10, 20, 10 at equal φ give rows for the first, third and fourth slice; a strength that
        // returns later is listed again.
        if (!rows.empty() && c == rows.back().c && fai == rows.back().fai)
            continue;
        rows.push_back({j, c, fai});
    }
    return rows;
}

// Tests against the missing-value marker: kNoData and anything below it count as absent, while
// zero and ordinary negative values count as present.
bool PrnPresent(double v) {
    return v > CPrnDVK::kNoData;
}

bool HasSlipPoints(const CCase* c) {
    // a case copied from a search result carries its arc as its own slip surface
    const CShape* face = c ? c->GetSlideFaceForCalc() : nullptr;
    // False for a null case, for a case without an active surface and for a surface with no
    // points, so callers need no null check of their own.
    return face && face->GetSize() > 0;
}

// On false neither title nor memo has been touched, and the caller is expected to leave out the
// whole item.
bool BeginSliceItem(CPrnStable& writer, const QString& title) {
    if (!HasSlipPoints(writer.m_pCase))
        return false;
    writer.m_strTitle = title;
    writer.PutCaseMemo(0);
    return true;
}

// The driver owns the list and is destroyed on return, so table may use the list during the call
// but must not keep a reference or pointer to it.
NewmarkSlices RunNewmarkSlices(CPrnStable& writer, const std::function<void(CSliceList&)>& table) {
    std::unique_ptr<CCalcDriver> drv = writer.MakeNewmarkDriver();
    CSliceList* list = drv ? drv->GetSliceList() : nullptr;
    if (!list)
        return NewmarkSlices::None;
    if (list->GetSize() == 0)
        return NewmarkSlices::Empty;
    table(*list);
    return NewmarkSlices::Done;
}

void WithNewmarkSlices(CPrnStable& writer, const std::function<void(CSliceList&)>& table) {
    // Both None and Done end here: in the first case nothing is placed, in the second the table
    // has already done its work.
    if (RunNewmarkSlices(writer, table) != NewmarkSlices::Empty)
        return;
    if (CInsAll3* engine = writer.GetEngine())
        engine->SetPage(QStringLiteral("NewmarkResult1.zfm"), 1, QStringLiteral("13"));
}

namespace slicetext {

QString Num(double v, int width, int cls) {
    QString s;
    CPrnDVK::FormatNum(v, width, cls, s, 1);
    return s;
}
QString Round(double v, int width, int cls) {
    QString s;
    CPrnDVK::FormatRound(v, width, cls, s, 1);
    return s;
}
// kNoData is handed over as the value to print as blank, so missing values can be passed in
// unchecked. Num and Round have no such blank value, and their callers have to sort out missing
// values first.
QString NumBlank(double v, int width, int cls) {
    QString s;
    CPrnDVK::FormatNumBlank(v, width, cls, CPrnDVK::kNoData, s, 1);
    return s;
}
QString RoundBlank(double v, int width, int cls) {
    QString s;
    CPrnDVK::FormatRoundBlank(v, width, cls, CPrnDVK::kNoData, s, 1);
    return s;
}
QString Int(int v, int width) {
    QString s;
    CPrnDVK::FormatNum(v, width, 0, s, 0);
    return s;
}

} // namespace slicetext

// Any nonzero state selects the seismic safety factor. An object without a calculation returns
// kNoData, which NumBlank prints as blank.
double CSliceChapterCalc::Ru(int j, int state) const {
    const CCalcBase* base = calc ? calc->m_drv.GetCalcBase() : nullptr;
    return base ? base->GetRu(j, list, state, state ? fsQ : fsN) : CPrnDVK::kNoData;
}

// Without a given list it makes a full calculation and prints that calculation's own slices. With
// one, MakeCalc is asked for slices only and the driver is then run over the caller's list. On
// failure the list stays null, so the result tests false.
CSliceChapterCalc MakeSliceChapterCalc(const CPrnStable& writer, CSliceList* given) {
    CSliceChapterCalc out;
    out.calc = writer.MakeCalc(nullptr, given ? CPrnStable::calcSlicesOnly : CPrnStable::calcFs);
    if (!out.calc)
        return out;
    if (given) {
        CCase& work = out.calc->m_case;
        // The working case's own condition list has priority; the site's list is used when the
        // case has none.
        CConditionList* list =
            work.GetConditionList() ? work.GetConditionList() : writer.Site().pConditionList;
        // The order matters: the calculation object is created for the case, then given its data,
        // and then run. KeisanFs works on the caller's list and supplies the two safety factors
        // that Ru needs later.
        out.calc->m_drv.CreateCalc(&work);
        out.calc->m_drv.SetDataPtr(&work, list);
        out.calc->m_drv.KeisanFs(&out.fsN, &out.fsQ, given);
        // The caller keeps ownership, so its list has to outlive the returned object.
        out.list = given;
    } else {
        // Points into the calculation held by out.calc. Returning or moving the struct keeps the
        // pointer valid, because the unique_ptr hands over the same heap object.
        out.list = &out.calc->m_list;
        out.fsN = out.calc->m_dFsN;
        out.fsQ = out.calc->m_dFsQ;
    }
    return out;
}

CSliceCrack::CSliceCrack(const CSliceList& list, int calcKind, bool janbuOnly) {
    // With janbuOnly set, a crack under another method is ignored. Then c and e stay at -1 and
    // Number(j) is plainly j + 1. With a crack on slices 2 to 5, slices 2 to 5 are all numbered 3,
    // and slice 6 gets 6 + 1 - 3 = 4.
    on = list.HasCrack() && (!janbuOnly || IsJanbuKind(calcKind));
    if (on) {
        c = list.GetCrackFirst();
        e = list.GetCrackLast();
    }
}

// ---------------------------------------------------------------------------------------------
// The print item

void ForEachSliceSumState(const CCase& c, const std::function<void(int)>& chapter,
                          const std::function<void()>& pageBreak) {
    // These methods get a single call with both states side by side, so no page break is
    // requested.
    if (c.IsCalcBishopJanbu() || c.IsTansuiKeisanModeNow()) {
        chapter(-1);
        return;
    }
    const long q = c.GetQuake();
    if (q == 0 || q == 1)
        chapter(0);
    if (q == 1)
        pageBreak();
    // The seismic state is passed as 2 here, whereas Ru and the slice accessors use 1 for it.
    // PrintSliceSyuukeiKukan translates by testing state == 2.
    if (q == 1 || q == 2)
        chapter(2);
}

void CPrnStable::PrintSliceSyuukei() {
    if (!m_pCase)
        return;
    ForEachSliceSumState(
        *m_pCase, [this](int state) { PrintSliceSyuukeiKukan(state); }, [this] { NewPage(1); });
    if (IsShortOfSpace(900))
        NewPage(1);
    PlaceBlock(kInfoForm, QStringLiteral("15"));
    // The slice figure gets a separate name just for ponding in print mode 1 with m_bTansuiFlag
    // set. The rename follows the block that brings the figure in; the Newmark summary does the
    // same with its own suffix.
    if (m_nCalcKind == CALC_PONDING && m_nPrintMode == 1 && m_bTansuiFlag)
        RenameFigure(m_pEngine, QStringLiteral("スライス図"), QStringLiteral("_TansuiDown"));
    NewPage(0);
    PutSlicePicExp(true);
}

void CPrnStable::PrintSliceSyuukeiKukan(int state) {
    if (!HasSlipPoints(m_pCase))
        return;
    // This calculation supplies the list for the whole chapter. The writers called below receive
    // that list and each set up a driver of their own on it through MakeSliceChapterCalc.
    CSliceChapterCalc calc = MakeSliceChapterCalc(*this, nullptr);
    if (!calc)
        return;
    m_strTitle = QStringLiteral("スライス集計表");
    // A case without earthquake needs no state in its title. State -1 gets none either, since its
    // table shows both states.
    if (m_pCase->GetQuake() != 0) {
        if (state == 2)
            m_strTitle += QStringLiteral(" (地震時)");
        else if (state == 0)
            m_strTitle += QStringLiteral(" (常時)");
    }
    PutCaseMemo(1);
    bool first = true;
    for (int i = 0; i < calc.list->GetKukanSize(); ++i) {
        CSliceSection s;
        // A section that cannot be read is skipped before the page break and before first is
        // cleared, so it leaves no empty page.
        if (!GetSliceSection(*calc.list, i, s))
            continue;
        if (!first)
            NewPage(1);
        first = false;
        PutSliceTop(i, calc.list);
        PutGyokan(1);
        PutSliceTopTable(i, calc.list);
        PutGyokan(1);
        // The two-state table takes precedence over the calculation kind. The residential method
        // has its own table, and the remaining methods get one table per state.
        if (state == -1)
            PutSliceInfoNQ(i, calc.list);
        else if (m_nCalcKind == CALC_RESIDENTIAL)
            PutSliceInfoTakuchi(i, true, calc.list);
        else
            PutSliceInfo(i, state == 2, calc.list);
    }
}

// ---------------------------------------------------------------------------------------------
// Section head and strength table

void CPrnStable::PutSliceTop(int section, CSliceList* given) {
    CSliceChapterCalc calc = MakeSliceChapterCalc(*this, given);
    CSliceSection s;
    if (!calc || !GetSliceSection(*calc.list, section, s))
        return;
    const CSliceList& list = *calc.list;
    SetItem(0, Int(section + 1, 3));
    const CSliceCrack crack(list, m_nCalcKind);
    const bool crackSection = IsCrackSection(crack, s);
    // the geometry of the section, unless it consists of the crack slices alone
    if (!crackSection || s.first < crack.c || s.last > crack.e) {
        if (!s.isArc) {
            double a = 0, b = 0;
            // The constructor takes both x values first and then both y values. The line through
            // the section's two ends is printed as slope a and intercept b.
            CTyokusen(s.start.x, s.end.x, s.start.y, s.end.y).GetKatamukiSeppen(&a, &b);
            SetItem(1, Num(a, 8, 33));
            SetItem(2, Num(b, 8, 33));
            PlaceBlock(kTopForm, QStringLiteral("1"));
        } else {
            SetItem(1, Round(s.xc, 9, 33));
            SetItem(2, Round(s.yc, 9, 34));
            SetItem(3, Round(s.r, 9, 38));
            PlaceBlock(kTopForm, QStringLiteral("0"));
        }
    }
    if (crackSection) {
        SetItem(4, Num(list.GetQ(), 8, 26));
        SetItem(5, Num(list.GetEaN(), 8, 8));
        SetItem(6, m_strForceUnit);
        SetItem(8, Num(list.GetEaQ(), 8, 8));
        PlaceBlock(kTopForm, QStringLiteral("6"), 0);
        // Types 2 and 3 share the wording written to field 7, but the extra block 7 or 8 belongs
        // to type 2 alone and is chosen by whether the case has an earthquake state.
        const bool graben =
            m_nCalcKind == CALC_SHIN_JANBU && (m_nShinJanbuType == 2 || m_nShinJanbuType == 3);
        if (m_nCalcKind == CALC_SHIN_JANBU && m_nShinJanbuType == 2)
            PlaceBlock(kTopForm, GetQuake() == 0 ? QStringLiteral("7") : QStringLiteral("8"), 0);
        SetItem(7, graben ? QStringLiteral("陥没帯下流壁") : QStringLiteral("冠頭部亀裂"));
        PlaceBlock(kTopForm, QStringLiteral("2"));
    }
}

void CPrnStable::PutSliceTopTable(int section, CSliceList* given) {
    CSliceChapterCalc calc = MakeSliceChapterCalc(*this, given);
    CSliceSection s;
    if (!calc || !GetSliceSection(*calc.list, section, s))
        return;
    const CSliceList& list = *calc.list;
    const double x1 = f8_45(s.start.x, 0.001), y1 = f8_45(s.start.y, 0.001);
    const double x2 = f8_45(s.end.x, 0.001), y2 = f8_45(s.end.y, 0.001);
    SetItem(7, m_strForceUnit);
    PlaceBlock(kTopForm, QStringLiteral("3"));
    // The table is framed by block 3 above and block 5 below, with one block 4 per strength row.
    // Outside a crack section that means a single row.
    for (const CSliceStrengthRow& row : SliceStrengthRows(list, CSliceCrack(list, m_nCalcKind), s)) {
        const double c = row.c, fai = row.fai;
        // The end coordinates belong to the section as a whole, so they appear in its first row.
        // Later rows write dashes over those fields, as they would otherwise repeat the
        // coordinates.
        if (row.slice == s.first) {
            SetItem(0, Num(x1, 8, 33));
            SetItem(1, Num(y1, 8, 34));
            SetItem(2, Num(x2, 8, 33));
            SetItem(3, Num(y2, 8, 34));
        } else {
            for (int f = 0; f <= 3; ++f)
                SetItem(f, kDash3);
        }
        // Only a present value is rounded to its unit. A missing one is passed on as kNoData so
        // that RoundBlank still recognises it and prints a blank.
        SetItem(4, RoundBlank(PrnPresent(fai) ? CUnitFilter::RoundUnit(fai, 10) : fai, 8, 10));
        SetItem(5, RoundBlank(TanDeg(fai), 8, 11));
        SetItem(6, RoundBlank(PrnPresent(c) ? CUnitFilter::RoundUnit(c, 3) : c, 8, 3));
        PlaceBlock(kTopForm, QStringLiteral("4"));
    }
    PlaceBlock(kTopForm, QStringLiteral("5"));
}

// ---------------------------------------------------------------------------------------------
// Slice tables

CSliceTable MakeSliceTable(const CPrnStable& w, int section, SliceTableKind kind, CSliceList* given) {
    // Until ok is set the table is empty, and PutSliceTable places nothing for it. The rest
    // collects the rows and running sums in one pass, then adjusts the subtotal for forces at the
    // crack or at the head of the surface.
    CSliceTable t;
    CSliceChapterCalc calc = MakeSliceChapterCalc(w, given);
    CSliceSection s;
    if (!calc || !GetSliceSection(*calc.list, section, s))
        return t;
    t.ok = true;
    CSliceList& list = *calc.list;
    const int calcKind = w.m_nCalcKind;
    const bool both = kind == SliceTableKind::Both;
    const bool takuchi = kind == SliceTableKind::Takuchi;
    // The residential table reads the seismic values whatever the case's state, which is why
    // PutSliceInfoTakuchi can ignore its seismic argument.
    const bool seismic = kind == SliceTableKind::Seismic || takuchi;
    const int st = seismic ? 1 : 0;

    // Ru series of the one-state table (points j and j+1 of the curve of the state)
    std::vector<std::pair<double, double>> ruCurve;
    if (kind == SliceTableKind::Ordinary || kind == SliceTableKind::Seismic) {
        calc.Driver().GetFullRu(&list, st, st ? calc.fsQ : calc.fsN, ruCurve);
        // For these methods the list is calculated once more after the Ru curve and before the
        // rows read its results, so this step has to stay ahead of the row loop. The two factors
        // returned here are local and dropped; calc.fsN and calc.fsQ are unchanged.
        if (calcKind == CALC_BISHOP || IsJanbuKind(calcKind)) {
            double fsN = CPrnDVK::kNoData, fsQ = CPrnDVK::kNoData;
            calc.Driver().KeisanFs(&fsN, &fsQ, &list);
        }
    }
    // The two-state table asks for the ordinary Ru at each boundary. The others read the curve
    // built above, and an index outside it gives kNoData. The residential table has no curve, so
    // its Ru is missing throughout.
    const auto ruAt = [&](int j) {
        if (both)
            return calc.Ru(j, 0);
        return j >= 0 && j < static_cast<int>(ruCurve.size()) ? ruCurve[static_cast<size_t>(j)].second
                                                              : CPrnDVK::kNoData;
    };

    const CSliceCrack crack(list, calcKind);
    t.crackSection = IsCrackSection(crack, s);
    t.shinType0 = calcKind == CALC_SHIN_JANBU && w.m_nShinJanbuType == 0;
    CSliceTableRow& sum = t.sum;
    for (int j = s.first; j <= s.last; ++j) {
        const CSlice& slice = *list.GetSlicePtr(j);
        const RESULTSLICE& r = slice.GetResult();
        CSliceTableRow row;
        row.crackRow = t.crackSection && crack.IsCrackSlice(j);
        // The residential table numbers its slices straight through; the others count the crack as
        // one slice.
        row.number = takuchi ? j + 1 : crack.Number(j);
        row.ditto = !takuchi && crack.on && j > crack.c && j <= crack.e;
        row.hL = slice.GetDepthLeft();
        row.hR = slice.GetDepthRight();
        row.d = slice.GetWidth();
        row.l = slice.GetLength();
        row.alphaDeg = slice.GetAlpha() * 180.0 / DVK_PI;
        row.hw = slice.GetShowHwater();
        row.W = r.dW;
        row.U = r.dU;
        row.H = r.dH;
        // every row shows the forces of its own slice, crack rows included
        if (both) {
            row.NN = r.dNN, row.NQ = r.GetNNe();
            row.SN = r.dSN, row.SQ = r.dSQ;
            row.TN = r.dTN, row.TQ = r.GetTTe();
            row.naN = slice.GetNAlpha(0), row.naQ = slice.GetNAlpha(1);
        } else {
            row.NN = r.GetN(seismic);
            row.NQ = r.GetNNe();
            row.SN = seismic ? r.dSQ : r.dSN;
            row.TN = seismic ? r.GetTTe() : r.dTN;
            row.naN = slice.GetNAlpha(st);
        }
        row.dashForces = row.crackRow && t.shinType0;
        // Crack rows keep the default zero for Ru; PutSliceTable prints a dash there by testing
        // crackRow, not the value.
        if (!takuchi && !row.crackRow) {
            row.RuL = ruAt(j);
            row.RuR = ruAt(j + 1);
        }
        sum.d += row.d;
        sum.l += row.l;
        sum.W += row.W;
        sum.NN += row.NN;
        // The seismic sums are taken from the slice result instead of the row, because one-state
        // rows do not fill SQ and TQ. For those tables the three sums are reset to zero after the
        // loop.
        sum.NQ += r.GetNNe();
        sum.U += row.U;
        sum.SN += row.SN;
        sum.SQ += r.dSQ;
        sum.TN += row.TN;
        sum.TQ += r.GetTTe();
        sum.H += row.H;
        t.rows.push_back(row);
    }
    if (!both)
        sum.NQ = sum.SQ = sum.TQ = 0.0;

    // the crack block pushes on the section; a Janbu surface without a crack may carry Q at its head
    t.q = list.GetQ();
    // t.q keeps the raw value, marker included, while q0 is the amount that may be added. Adding
    // kNoData itself would ruin the subtotal.
    const double q0 = PrnPresent(t.q) ? t.q : 0.0;
    // The force belongs to the uppermost section. With three sections that is index 2 when the
    // head is at the right and index 0 otherwise.
    t.upperEnd = !takuchi && calcKind == CALC_JANBU && !list.HasCrack() && PrnPresent(t.q) &&
                 (list.IsRightUpper() ? section == list.GetKukanSize() - 1 : section == 0);
    if (!takuchi && t.crackSection) {
        const double eaN = PrnPresent(list.GetEaN()) ? list.GetEaN() : 0.0;
        // A missing seismic earth pressure falls back on the ordinary one, and a missing ordinary
        // one counts as zero. With Q = 5, an ordinary pressure of 20 and no seismic value, both T
        // sums grow by 25.
        const double eaQ = PrnPresent(list.GetEaQ()) ? list.GetEaQ() : eaN;
        if (both) {
            sum.TN += q0 + eaN;
            sum.TQ += q0 + eaQ;
        } else {
            sum.TN += q0 + (seismic ? eaQ : eaN);
        }
    } else if (t.upperEnd) {
        sum.TN += t.q;
        sum.TQ += t.q;
    }
    if (!takuchi && t.crackSection && t.shinType0) {
        // the crack block counts as the crack's first slice
        t.sumFromCrack = true;
        const CSlice& head0 = *list.GetSlicePtr(crack.c);
        const RESULTSLICE& r0 = head0.GetResult();
        if (both) {
            sum.SN = r0.dSN, sum.SQ = r0.dSQ;
            sum.TN = r0.dTN + q0, sum.TQ = r0.GetTTe() + q0;
            sum.naN = head0.GetNAlpha(0), sum.naQ = head0.GetNAlpha(1);
        } else {
            sum.SN = seismic ? r0.dSQ : r0.dSN;
            sum.TN = (seismic ? r0.GetTTe() : r0.dTN) + q0;
            sum.naN = head0.GetNAlpha(st);
        }
    }
    // The subtotal row shows Ru at the two edges of the crack's first slice, since the crack rows
    // themselves show none.
    if (t.crackSection) {
        sum.RuL = ruAt(crack.c);
        sum.RuR = ruAt(crack.c + 1);
    }
    return t;
}

// Does nothing when the writer has no engine, so the table code above it needs no check.
static void Place(CPrnStable& w, const QString& form, const QString& block) {
    if (CInsAll3* engine = w.GetEngine())
        engine->SetPage(form, 1, block);
}

// The printed slice table of one section; shared by the three public writers.
static void PutSliceTable(CPrnStable& w, int section, SliceTableKind kind, CSliceList* given) {
    const CSliceTable t = MakeSliceTable(w, section, kind, given);
    if (!t.ok)
        return;
    const int calcKind = w.m_nCalcKind;
    const bool takuchi = kind == SliceTableKind::Takuchi;
    const bool both = kind == SliceTableKind::Both;

    QString form = kInfoForm;
    if (takuchi)
        form = QStringLiteral("SliceInfoTakuchi.zfm");
    else if (w.GetPrintMode() == 2 && w.m_pCase && !w.m_pCase->IsEnableU())
        form = QStringLiteral("SliceInfoNotU.zfm");
    int b = 0;
    if (!takuchi) {
        // Each table layout takes three consecutive blocks: head, row and foot. A two-state table
        // moves on by three per earthquake setting, and Bishop and Janbu kinds by six more. Both
        // states with GetQuake() 1 under Bishop give 3 + 6 = 9, so head 9, row 10 and foot 11.
        if (both)
            b = 3 * w.GetQuake();
        if (calcKind == CALC_BISHOP || IsJanbuKind(calcKind))
            b += 6;
    }
    const QString head = QString::number(b), rowBlock = QString::number(b + 1), foot = QString::number(b + 2);

    w.SetItem(18, w.m_strForceUnit);
    Place(w, form, head);
    // The first page holds 15 rows and each further page 20, since the section head and strength
    // table come before the first part. Forty slices are split 15, 20 and 5.
    int rows = 0, limit = 15;
    for (const CSliceTableRow& row : t.rows) {
        w.SetItem(0, row.ditto ? QStringLiteral(" 〃") : Int(row.number, 3));
        w.SetItem(1, Num(row.hL, 8, 19));
        w.SetItem(2, Num(row.hR, 8, 20));
        w.SetItem(3, RoundBlank(row.d, 7, 5));
        w.SetItem(4, Num(row.l, 7, 22));
        w.SetItem(5, RoundBlank(row.alphaDeg, 7, 2));
        // -1.0 is the marker for a slice without a water height and is compared exactly.
        w.SetItem(6, row.hw == -1.0 ? kDash2 : RoundBlank(row.hw, 8, 18));
        w.SetItem(7, Num(row.W, 8, 32));
        w.SetItem(8, Num(row.NN, 8, 24));
        w.SetItem(10, Num(row.U, 8, 31));
        w.SetItem(11, Num(row.SN, 11, 28));
        if (both) {
            w.SetItem(9, Num(row.NQ, 8, 24));
            w.SetItem(12, Num(row.SQ, 11, 28));
            w.SetItem(13, Num(row.TN, 11, 29));
            w.SetItem(14, Num(row.TQ, 11, 29));
            w.SetItem(17, Num(row.naN, 9, 23));
            w.SetItem(19, Num(row.naQ, 9, 23));
        } else if (takuchi) {
            w.SetItem(13, Round(row.H, 11, 50));
        } else {
            w.SetItem(13, Num(row.TN, 11, 29));
            w.SetItem(17, Num(row.naN, 9, 23));
        }
        // Comes after the normal assignments so that the dashes replace the numbers just written.
        if (row.dashForces) {
            for (int f : {11, 12, 13, 14, 17, 19})
                w.SetItem(f, kDash3);
        }
        if (!takuchi) {
            w.SetItem(15, row.crackRow ? kDash2 : NumBlank(row.RuL, 9, 27));
            w.SetItem(16, row.crackRow ? kDash2 : NumBlank(row.RuR, 9, 27));
        }
        // Checked before a row is placed, so a section of exactly 15 slices stays on one page. The
        // table is closed with its foot, and the unit text and head are set again on the new page.
        if (rows >= limit) {
            Place(w, form, foot);
            w.NewPage(1);
            w.SetItem(18, w.m_strForceUnit);
            Place(w, form, head);
            rows = 0;
            limit = 20;
        }
        Place(w, form, rowBlock);
        ++rows;
    }

    const CSliceTableRow& sum = t.sum;
    Place(w, form, foot);
    // The subtotal reuses the row block, so the fields of the last slice have to be overwritten
    // here. A field left out would show that slice's value as if it were a total.
    w.SetItem(0, QStringLiteral("小計"));
    w.SetItem(1, kDash2);
    w.SetItem(2, kDash2);
    w.SetItem(3, Num(sum.d, 7, 5));
    w.SetItem(4, Num(sum.l, 7, 22));
    w.SetItem(5, kDash2);
    w.SetItem(6, kDash2);
    w.SetItem(7, Num(sum.W, 8, 32));
    w.SetItem(8, Num(sum.NN, 8, 24));
    w.SetItem(10, Num(sum.U, 8, 31));
    w.SetItem(11, Num(sum.SN, 11, 28));
    if (takuchi) {
        w.SetItem(13, Round(sum.H, 11, 50));
    } else {
        w.SetItem(13, Num(sum.TN, 11, 29));
        // An nα cannot be summed, so the subtotal has a dash except where it stands for the
        // crack's first slice.
        w.SetItem(17, t.sumFromCrack ? Num(sum.naN, 9, 23) : kDash2);
        w.SetItem(19, t.sumFromCrack && both ? Num(sum.naQ, 9, 23) : kDash2);
        if (both) {
            w.SetItem(9, Num(sum.NQ, 8, 24));
            w.SetItem(12, Num(sum.SQ, 11, 28));
            w.SetItem(14, Num(sum.TQ, 11, 29));
        }
        w.SetItem(15, t.crackSection ? NumBlank(sum.RuL, 9, 27) : kDash2);
        w.SetItem(16, t.crackSection ? NumBlank(sum.RuR, 9, 27) : kDash2);
    }
    Place(w, form, rowBlock);
    Place(w, form, foot);
    if (takuchi)
        return;
    if (t.crackSection) {
        // The note under a crack section depends on the type: block 13 for type 2, none for type
        // 0, block 12 for the rest. A section without a crack gets block 14 when Q acts at its
        // head.
        if (calcKind == CALC_SHIN_JANBU && w.m_nShinJanbuType == 2)
            Place(w, kInfoForm, QStringLiteral("13"));
        else if (!t.shinType0)
            Place(w, kInfoForm, QStringLiteral("12"));
    } else if (t.upperEnd) {
        w.SetItem(13, Num(t.q, 8, 26));
        Place(w, kInfoForm, QStringLiteral("14"));
    }
}

void CPrnStable::PutSliceInfoNQ(int section, CSliceList* list) {
    PutSliceTable(*this, section, SliceTableKind::Both, list);
}

void CPrnStable::PutSliceInfo(int section, bool seismic, CSliceList* list) {
    PutSliceTable(*this, section, seismic ? SliceTableKind::Seismic : SliceTableKind::Ordinary, list);
}

void CPrnStable::PutSliceInfoTakuchi(int section, bool /*seismic*/, CSliceList* list) {
    // Without an active residential-land result nothing is placed, although the section head and
    // strength table may already be on the page.
    if (!m_pTakuchiData || !m_pTakuchiData->GetActiveRes(-1))
        return;
    PutSliceTable(*this, section, SliceTableKind::Takuchi, list);
}

void CPrnStable::PutSlicePicExp(bool first) {
    SetItem(0, m_strForceUnit);
    PlaceBlock(QStringLiteral("SlicePicExp.zfm"), first ? QStringLiteral("0") : QStringLiteral("2"));
}

// ---------------------------------------------------------------------------------------------
// Newmark slice summary

void CPrnStable::PrintNewmarkSliceSyuukei() {
    // The slices after the movement come from the Newmark calculation's result series; without a
    // Newmark result there is nothing to show, and the chapter places nothing.
    std::unique_ptr<CCalcDriver> drv = MakeNewmarkDriver();
    // The list belongs to drv, which therefore has to live until the last section has been
    // written.
    CSliceList* list = drv ? drv->GetSliceList() : nullptr;
    if (!list)
        return;
    m_strTitle = QStringLiteral("スライス集計表");
    // A result without slices still gets the title and memo, followed by the notice block in place
    // of the tables.
    if (list->GetSize() == 0) {
        if (m_pEngine)
            m_pEngine->SetSpace(1200, 900);
        PutCaseMemo(0);
        PlaceBlock(QStringLiteral("NewmarkResult1.zfm"), QStringLiteral("13"));
        return;
    }
    PutCaseMemo(1);
    bool first = true;
    for (int i = 0; i < list->GetKukanSize(); ++i) {
        CSliceSection s;
        if (!GetSliceSection(*list, i, s))
            continue;
        if (!first)
            NewPage(1);
        first = false;
        PutSliceTop(i, list);
        PutGyokan(1);
        PutSliceTopTable(i, list);
        PutGyokan(1);
        // The Newmark summary prints both states in one table whatever the calculation kind,
        // unlike PrintSliceSyuukeiKukan, which chooses the table by state and method.
        PutSliceInfoNQ(i, list);
    }
    // Checked before the figure block is placed, so that it starts on a new page when too little
    // room is left under the last table.
    if (IsShortOfSpace(900))
        NewPage(1);
    PlaceBlock(kInfoForm, QStringLiteral("15"));
    RenameFigure(m_pEngine, QStringLiteral("スライス図"), QStringLiteral("_Newmark"));
    NewPage(0);
    PutSlicePicExp(true);
}
