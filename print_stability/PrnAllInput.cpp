/*
 * Prints a site's complete input data as a run of tables and, separately, the calculation sheet of
 * the slope-frame load being edited. The table methods take their shapes from List(), make room
 * with RoomForTable, set the fields and then place the block that shows them. The line count
 * m_dLine is shared with the functions of PrnInputTables.h, and the page breaks rest on it, so a
 * method that places a head or row itself adds its lines. The load sheet computes its figures
 * first and lets a missing input pass through them as kNoData.
 */
#include "PrnAllInput.h"

#include "PrnInputTables.h"

#include "Case.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"
#include "Site.h"

#include <cmath>

using namespace prninput;

namespace {
const QString kInpKajyu = QStringLiteral("InpKajyu.zfm");
const QString kInpBoring = QStringLiteral("InpBoring.zfm");
const QString kInpTisou = QStringLiteral("InpTisou.zfm");

// Keeps list order and drops null entries and shapes of another class, so the result can be
// dereferenced without a test. A null list or a kind without an array gives an empty vector.
template <class T> std::vector<const T*> ShapesOf(CConditionList* list, int kind) {
    std::vector<const T*> out;
    if (CShapeArray* shapes = list ? list->GetShapeArrayPtr(kind) : nullptr)
        for (const CShape* s : *shapes)
            if (const T* t = dynamic_cast<const T*>(s))
                out.push_back(t);
    return out;
}
} // namespace

CPrnAllInput::CPrnAllInput() {
    SetUnit();
}

// The list given to SetConditionList wins over the site's. The result may be null, which the users
// here allow for.
CConditionList* CPrnAllInput::List() const {
    return m_pList ? m_pList : Site().pConditionList;
}

void CPrnAllInput::PrintAllInput() {
    PutPageHead(0, 0);
    m_strTitle = QStringLiteral("入力全データ");
    PutCaseMemo(0);
    PrintTikei();
    PrintTisLine();
    PrintSuberi();
    PrintSuii();
    PrintKajyu();
    PrintBoring();
    PrintTisou();
}

void CPrnAllInput::PrintShapesOfKind(int kind) {
    CShapeArray* shapes = List() ? List()->GetShapeArrayPtr(kind) : nullptr;
    for (int i = 0; shapes && i < shapes->GetSize(); ++i)
        PrintShapeZahyo(kind, i);
}

void CPrnAllInput::PrintTikei() {
    PrintShapesOfKind(SHAPE_TOPOGRAPH);
}
void CPrnAllInput::PrintTisLine() {
    // The object owns the lines it derives from polygons, so it has to live until the last table
    // is placed.
    const LayerBoundaries boundaries(List());
    for (const CShape* line : boundaries.Lines())
        PutShapeTable(*this, line);
}
void CPrnAllInput::PrintSuii() {
    PrintShapesOfKind(SHAPE_WATERLEVEL);
}

void CPrnAllInput::PrintShapeZahyo(int kind, int index) {
    PutShapeTable(*this, List() ? List()->GetShape(kind, index) : nullptr);
}

void CPrnAllInput::PrintSuberi() {
    // a slip surface without points has no table; the surfaces after it still print
    for (const CSpSlideFace* face : ShapesOf<CSpSlideFace>(List(), SHAPE_SLIDEFACE))
        PutSlideTable(*this, face);
}

void CPrnAllInput::PrintKajyu() {
    if (ShapesOf<CSpOverLoad>(List(), SHAPE_OVERLOAD).empty())
        return;
    PrintKajyuTable(0, 0);
    PrintKajyuTable(0, 1);
    PrintKajyuTable(1, 0);
    PrintKajyuTable(1, 1);
}

void CPrnAllInput::PrintKajyuTable(int kind, int seismic) {
    const auto listed = ListLoads(ShapesOf<CSpOverLoad>(List(), SHAPE_OVERLOAD), kind, seismic);
    const int n = static_cast<int>(listed.size());
    if (n == 0)
        return;
    RoomForTable(*this, n);
    // The head and the rows share fields 0 and 4, so the head block must be placed before
    // SetLoadRow overwrites them.
    SetLoadHead(*this, seismic);
    Put(kInpKajyu, LoadHeadBlock(kind));
    m_dLine += 2;
    for (const CSpOverLoad* load : listed) {
        SetLoadRow(*this, *load);
        Put(kInpKajyu, LoadRowBlock(kind));
        m_dLine += 1;
    }
    Put(kInpKajyu, LoadFootBlock(kind));
}

void CPrnAllInput::PrintBoring() {
    const auto borings = ShapesOf<CSpBoring>(List(), SHAPE_BORING);
    if (borings.empty())
        return;
    RoomForTable(*this, static_cast<int>(borings.size()));
    m_dLine += 2; // the head placed by the table
    PutBoringTable(
        *this, borings,
        [this] {
            if (m_dLine > 35) {
                Put(kInpBoring, QStringLiteral("3"));
                NewPage(0, 0);
                Put(kInpBoring, QStringLiteral("0"));
                m_dLine += 2;
            }
        },
        false);
}

void CPrnAllInput::PrintTisou() {
    CConditionList* list = List();
    const int n = list ? list->GetStratumPropSize() : 0;
    if (n == 0)
        return;
    RoomForTable(*this, n, 34);
    // Field 8 lies outside fields 0 to 7 that SetTisouRow writes, so no row overwrites the unit
    // before a later page's head needs it.
    SetItem(8, m_strForceUnit);
    Put(kInpTisou, QStringLiteral("0"));
    m_dLine += 2;
    std::vector<CoefRow> coefRows;
    for (int i = 0; i < n; ++i) {
        const CStratumProp* p = list->GetStratumProp(i);
        // A missing property is passed over but keeps its number: with the second of three
        // missing, the rows read 1 and 3.
        if (!p)
            continue;
        SetTisouRow(*this, i, p->m_strName, p->m_strSoilName, p->m_dGammaT, p->m_dGammaSat, p->m_dC,
                    p->m_dFai);
        if (m_dLine > 34) {
            Put(kInpTisou, QStringLiteral("2"));
            NewPage(0, 0);
            Put(kInpTisou, QStringLiteral("0"));
            m_dLine += 2;
        }
        Put(kInpTisou, QStringLiteral("1"));
        m_dLine += 1;
        if (p->m_bUseCoef)
            coefRows.push_back({i, p->m_strName, p->m_strSoilName, p->m_dK, p->m_dH});
    }
    Put(kInpTisou, QStringLiteral("2"));
    SetItem(9, NB(CCase::GetGanmaW(), 6, 38));
    Put(kInpTisou, QStringLiteral("7"));
    m_dLine += 1;
    PutCoefTable(*this, coefRows);
}

// The spans are tested before the range, so a load that fails both gets the first message. In
// PrintWakuKajyu lx and ly divide q1 and the distance from X1 to X2 divides q2, hence the refusal
// of zero, NaN and infinite values.
QString CPrnAllInput::WakuKajyuRefusal(const CSpOverLoad& load) {
    const auto present = [](double v) { return v != kNoData && std::isfinite(v); };
    if (!present(load.m_dWakuLx) || !present(load.m_dWakuLy) || load.m_dWakuLx <= 0.0 ||
        load.m_dWakuLy <= 0.0)
        return QStringLiteral("のり枠の間隔 lx, ly が 0 または未入力のため、計算書を作成できません。");
    if (!present(load.m_dX1) || !present(load.m_dX2) || load.m_dX1 == load.m_dX2)
        return QStringLiteral("荷重の作用範囲 X1 と X2 が同じか未入力のため、計算書を作成できません。");
    return QString();
}

void CPrnAllInput::PrintWakuKajyu() {
    PutGyokan(0);
    PutGyokan(0);
    m_strTitle = QStringLiteral("のり枠荷重計算書");
    PutCaseMemo(0);
    auto* load = List() ? dynamic_cast<CSpOverLoad*>(List()->GetEditableShape(SHAPE_OVERLOAD)) : nullptr;
    if (!load)
        return;
    if (load->m_pBaseShape)
        load->SetDrawingData(load->m_pBaseShape, 0);
    const bool computable = WakuKajyuRefusal(*load).isEmpty();
    const int d32 = CUnitFilter::ValidDigit(32);
    const int k = d32 == 1 ? 39 : 38;
    const double wd = CUnitFilter::RoundUnit(load->GetTotalLength(), 33);
    const double le = computable ? std::fabs(load->m_dX2 - load->m_dX1) : kNoData;
    const double span = load->CalcWakuOneSpan();
    const double tw = span != kNoData && std::isfinite(span) ? CUnitFilter::RoundUnit(span, k) : kNoData;
    // a sheet that cannot be computed shows blanks, never a division by zero
    const double q1 = computable && tw != kNoData ? tw / (load->m_dWakuLy * load->m_dWakuLx) : kNoData;
    // le cannot be zero here, since q1 is present only for a load that passed the refusal test.
    // With tw 12, lx and ly 2, wd 10 and le 5, q1 is 3 and q2 is 6.
    const double q2 = q1 != kNoData ? q1 * wd / le : kNoData;
    const bool cover = load->m_bFilling != 0;

    SetItem(4, m_strForceUnit);
    SetItem(0, load->m_pBaseShape ? load->m_pBaseShape->GetName() : QString());
    SetItem(1, RB(load->m_dX1, 8, 33));
    SetItem(2, RB(load->m_dX2, 8, 33));
    SetItem(15, RB(le, 8, 33));
    SetItem(13, RB(wd, 7, 33));
    SetItem(14, RB(tw, 8, k));
    SetItem(36, RB(load->m_dWakuB, 6, 42));
    SetItem(37, RB(load->m_dWakuH, 6, 42));
    // The marker is tested before the division, as kNoData / 1000 would no longer equal it and
    // could print as a number.
    SetItem(6, RB(load->m_dWakuB == kNoData ? kNoData : load->m_dWakuB / 1000.0, 5, 33));
    SetItem(7, RB(load->m_dWakuH == kNoData ? kNoData : load->m_dWakuH / 1000.0, 5, 33));
    SetItem(10, RB(load->m_dWakuLy, 5, 33));
    SetItem(9, RB(load->m_dWakuLx, 5, 33));
    SetItem(11, RB(load->m_dGammaC, 5, 40));
    if (cover) {
        SetItem(38, RB(load->m_dWakuHe, 6, 42));
        SetItem(8, RB(load->m_dWakuHe == kNoData ? kNoData : load->m_dWakuHe / 1000.0, 5, 33));
        SetItem(12, RB(load->m_dGammaE, 5, 40));
    } else {
        SetItem(38, QStringLiteral("  -"));
        SetItem(12, QStringLiteral("  -"));
    }
    SetItem(16, RB(q1, 6 + d32, k));
    SetItem(17, RB(q2, 5 + d32, 32));
    Put(kInpKajyu, QStringLiteral("5"));
    Put(kInpKajyu, cover ? QStringLiteral("6") : QStringLiteral("7"));
    Put(kInpKajyu, QStringLiteral("8"));
}
