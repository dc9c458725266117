/*
 * Keeps a case's choice of shapes as state words that share their index with the condition list's
 * shapes, so the arrays have to follow the list whenever shapes are added or deleted. Lookups find
 * an index in the state words, then fetch the shape from the list passed in or, failing that, the
 * attached one. The readiness check, the back-calculation test and the XML export all get the slip
 * surface through GetSlideFaceForCalc, where a representative face hides the active one. Loading
 * goes through a temporary case, so a failed read leaves the present one as it was. The array
 * class at the end holds cases and keeps their names distinct on request.
 */
#include "Case.h"

#include "SerialHelpers.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"
#include "ZCmn.h"

#include <cmath>

// These initial values are repeated in ResetStatics; a changed default has to be changed in both
// places.
double CCase::s_dGanmaW = 10.0;
int CCase::s_nNU0 = 1;
int CCase::s_nNoCalcUoverGeo = 0;
double CCase::s_aAnchorCondition[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
double CCase::s_dGalUnit = 980.0;
int CCase::s_nKyMinusTo0 = 1;
int CCase::s_nPrintCaseName = 1;
int CCase::s_nPrintPageNum = 0;
int CCase::s_nBunkenFs = 0;
int CCase::s_nBunkenPFs = 0;

namespace {
// The two bits are written to the document as they are, so their values belong to the file format.
// Together they give 3, the largest state word SerializeBody accepts.
constexpr UINT kActive = 1u;
constexpr UINT kVisible = 2u;
// Upper limit for element counts read from an archive, so that a damaged count cannot ask for a
// huge allocation. It serves the state arrays and the impounded-water levels alike.
constexpr int32_t kMaxStates = 100000;
constexpr int32_t kCaseSchema = 1;
using DvkSer::Double;
using DvkSer::Int;
} // namespace

CCase::CCase() = default;

CCase::~CCase() = default;

// The list is only borrowed and has to outlive its use here. A null list detaches the case but
// leaves the state arrays at their present size.
void CCase::Init(CConditionList* list) {
    m_pCondList = list;
    AdjustDatasize(list);
}

// --- per-shape state ---

namespace {
bool ValidKind(int kind) {
    return kind >= 0 && kind < SHAPE_KIND_COUNT;
}
} // namespace

// Grows the state array when the index lies beyond it: index 4 on an array of two adds entries 2
// to 4, of which 2 and 3 stay visible but inactive.
void CCase::SetActive(int kind, int index, BOOL exclusive) {
    if (!ValidKind(kind) || index < 0)
        return;
    auto& st = m_aStatus[kind];
    if (index >= static_cast<int>(st.size()))
        st.resize(index + 1, kVisible);
    // Clearing comes before setting, otherwise the chosen shape would lose its own active bit.
    // Without exclusive several shapes of a kind can be active at once, as loads are.
    if (exclusive)
        for (UINT& s : st)
            s &= ~kActive;
    // Activating a hidden shape also shows it; the reverse does not hold, since SetInActive leaves
    // the visible bit alone.
    st[index] |= kActive | kVisible;
}

void CCase::SetInActive(int kind, int index) {
    if (ValidKind(kind) && index >= 0 && index < static_cast<int>(m_aStatus[kind].size()))
        m_aStatus[kind][index] &= ~kActive;
}

void CCase::SetInActiveAll(int kind) {
    if (ValidKind(kind))
        for (UINT& s : m_aStatus[kind])
            s &= ~kActive;
}

BOOL CCase::IsActive(int kind, int index) const {
    return ValidKind(kind) && index >= 0 && index < static_cast<int>(m_aStatus[kind].size()) &&
           (m_aStatus[kind][index] & kActive);
}

// When several shapes are active, the lowest index wins; the others are reached only through
// GetShapeActiveList.
int CCase::GetActive(int kind) const {
    if (!ValidKind(kind))
        return -1;
    for (size_t i = 0; i < m_aStatus[kind].size(); ++i)
        if (m_aStatus[kind][i] & kActive)
            return static_cast<int>(i);
    return -1;
}

// Unlike SetActive this never grows the array: an index past the end changes nothing, and any
// negative index means the whole kind.
void CCase::SetVisible(BOOL visible, int kind, int index) {
    if (!ValidKind(kind))
        return;
    auto& st = m_aStatus[kind];
    for (size_t i = 0; i < st.size(); ++i) {
        if (index >= 0 && static_cast<int>(i) != index)
            continue;
        if (visible)
            st[i] |= kVisible;
        else
            st[i] &= ~kVisible;
    }
}

BOOL CCase::IsVisible(int kind, int index) const {
    return ValidKind(kind) && index >= 0 && index < static_cast<int>(m_aStatus[kind].size()) &&
           (m_aStatus[kind][index] & kVisible);
}

void CCase::SetBoringStatus(const CCase* source) {
    if (!source)
        return;
    auto& st = m_aStatus[SHAPE_BORING];
    const auto& src = source->m_aStatus[SHAPE_BORING];
    // Takes over only the visible bit and keeps this case's own active bit. With 3 here and 1 in
    // the source the result is (3 & ~2) | (1 & 2) = 1: still active, now hidden. Entries beyond
    // the shorter array stay as they are.
    for (size_t i = 0; i < st.size() && i < src.size(); ++i)
        st[i] = (st[i] & ~kVisible) | (src[i] & kVisible);
}

// Clears both bits, so the shapes end up hidden as well as inactive; the array sizes stay.
void CCase::ResetStatusFlags() {
    for (auto& st : m_aStatus)
        std::fill(st.begin(), st.end(), 0u);
}

void CCase::Add(int kind) {
    if (ValidKind(kind))
        m_aStatus[kind].push_back(kVisible);
}

// Later entries move down by one, just as the shapes behind a deleted one do. It has to be called
// with the deleted shape's index, or every later shape would take its neighbour's state.
void CCase::RemoveStatusAt(int kind, int index) {
    if (ValidKind(kind) && index >= 0 && index < static_cast<int>(m_aStatus[kind].size()))
        m_aStatus[kind].erase(m_aStatus[kind].begin() + index);
}

// Adds or cuts entries at the end only. After a deletion in the middle of the list RemoveStatusAt
// must run first; resizing alone would drop the last shape's state instead of the deleted one's.
void CCase::AdjustDatasize(CConditionList* list) {
    if (!list)
        return;
    for (int k = 0; k < SHAPE_KIND_COUNT; ++k)
        m_aStatus[k].resize(list->GetShapeSize(k), kVisible);
}

int CCase::GetStatusSize(int kind) const {
    return ValidKind(kind) ? static_cast<int>(m_aStatus[kind].size()) : 0;
}

// The index comes from this case's states even when another list is passed, so that list must hold
// its shapes in the same order.
CShape* CCase::GetActiveShape(int kind, CConditionList* list) const {
    CConditionList* l = list ? list : m_pCondList;
    if (!l)
        return nullptr;
    const int i = GetActive(kind);
    return i >= 0 ? l->GetShape(kind, i) : nullptr;
}

// Appends to out without emptying it, and the count covers only what this call added. Shapes
// without a state entry count as inactive.
int CCase::GetShapeActiveList(int kind, CConditionList* list, CShapeArray* out) const {
    CConditionList* l = list ? list : m_pCondList;
    if (!l || !out || !ValidKind(kind))
        return 0;
    int n = 0;
    for (int i = 0; i < l->GetShapeSize(kind); ++i)
        if (IsActive(kind, i))
            if (CShape* s = l->GetShape(kind, i)) {
                out->Add(s);
                ++n;
            }
    return n;
}

// Goes by the visible bit, not the active one, and appends kind by kind, so the shapes come out in
// the order of the kind numbers.
void CCase::GetShapeList(CConditionList* list, CShapeArray* out) const {
    CConditionList* l = list ? list : m_pCondList;
    if (!l || !out)
        return;
    for (int k = SHAPE_TOPOGRAPH; k <= SHAPE_SLIDEFACE; ++k)
        for (int i = 0; i < l->GetShapeSize(k); ++i)
            if (IsVisible(k, i))
                if (CShape* s = l->GetShape(k, i))
                    out->Add(s);
}

// Counts state words rather than shapes, so it needs no condition list but relies on the array
// having been adjusted to it.
int CCase::GetActiveKajuCount() const {
    int n = 0;
    for (UINT s : m_aStatus[SHAPE_OVERLOAD])
        if (s & kActive)
            ++n;
    return n;
}

void CCase::SetRepSlideFace(CSpSlideFace* face) {
    // Setting the face already held must do nothing, because the case owns it and replacing it by
    // itself could destroy it.
    if (face != m_pRepSlideFace.get())
        m_pRepSlideFace.reset(face);
}

CSpSlideFace* CCase::GetSlideFaceForCalc(CConditionList* list) const {
    if (m_pRepSlideFace)
        return m_pRepSlideFace.get();
    return dynamic_cast<CSpSlideFace*>(GetActiveShape(SHAPE_SLIDEFACE, list));
}

// Both points are written even when the result is 0, so callers must test the result before using
// them.
int CCase::GetCrackCoordinates(CConditionList*, CDPoint& p1, CDPoint& p2, int) const {
    p1 = m_ptCrack1;
    p2 = m_ptCrack2;
    return p1.IsValidPoint() && p2.IsValidPoint() ? 1 : 0;
}

// Modes outside 0 to 2 give an empty text. Loading refuses such a mode, but SetQuake does not
// check its argument.
QString CCase::GetQuakeSourceText(int) const {
    switch (m_nQuake) {
    case 0:
        return QStringLiteral("常時");
    case 1:
        return QStringLiteral("常時・地震時");
    case 2:
        return QStringLiteral("地震時");
    default:
        return {};
    }
}

BOOL CCase::IsIncludeRev(CConditionList* list) const {
    const CSpSlideFace* f = GetSlideFaceForCalc(list);
    if (!f)
        return FALSE;
    // Strength type i belongs to the segment from point i to point i + 1. The last point starts no
    // segment, so its type is not looked at.
    for (int i = 0; i + 1 < f->GetSize(); ++i)
        if (f->GetStrengthType(i) <= 1)
            return TRUE;
    return FALSE;
}

int CCase::IsValidFsArea(double Fs) const {
    if (m_nStableSide < 0 || !isvalids(m_dAssumeFs) || !isvalids(Fs))
        return 1;
    // Equality belongs to side 0, so the sides never overlap. With an assumed Fs of 0.95, a result
    // of 0.95 passes on side 0 and fails on side 1; 0.96 does the opposite.
    return m_nStableSide == 0 ? (Fs <= m_dAssumeFs ? 1 : 0) : (Fs > m_dAssumeFs ? 1 : 0);
}

BOOL CCase::IsCalcBishopJanbu() const {
    return m_nCalcKind == CALC_BISHOP || m_nCalcKind == CALC_JANBU || m_nCalcKind == CALC_SHIN_JANBU;
}

// The list's setting decides when it is 1 or 2. Otherwise the heights of the topography's first
// and last valid points are compared: 10 m at the start and 25 m at the end gives TRUE. Level
// ground, or no usable topography, also counts as TRUE.
BOOL CCase::IsRightUpper(CConditionList* list) const {
    CConditionList* l = list ? list : m_pCondList;
    const int dir = l ? l->GetNorimenProperty() : 0;
    if (dir == 1)
        return TRUE;
    if (dir == 2)
        return FALSE;
    const auto* topo = dynamic_cast<const CSpTopograph*>(GetActiveShape(SHAPE_TOPOGRAPH, l));
    if (!topo)
        return TRUE;
    const std::vector<CDPoint> v = topo->ValidPoints();
    return v.size() < 2 || v.back().y >= v.front().y ? TRUE : FALSE;
}

// The checks run from the geometry to the soil constants, and the first failure is reported,
// except for code 6.
int CCase::CheckValidDataSetting2(CConditionList* list) const {
    CConditionList* l = list ? list : m_pCondList;
    const auto* topo = dynamic_cast<const CSpTopograph*>(GetActiveShape(SHAPE_TOPOGRAPH, l));
    if (!topo || topo->ValidPoints().size() < 2)
        return 1;
    // A repeated-arc case may be ready without any slip surface.
    if (!m_bRepeatCase && !GetSlideFaceForCalc(l))
        return 2;
    const CShapeArray* polys = topo->GetPolyArray();
    if (!polys || polys->GetSize() == 0)
        return 3;
    int code = 0;
    for (const CShape* s : *polys) {
        const auto* p = dynamic_cast<const CSpStratum*>(s);
        if (!p)
            continue;
        const CStratumProp* prop = p->GetPropPtr();
        if (!prop)
            return 4;
        if (!isvalids(prop->m_dGammaT) || !isvalids(prop->m_dGammaSat))
            return 5;
        // Missing C or phi is only noted and the loop goes on, so that a missing property or unit
        // weight in a later polygon still takes precedence. With C missing in polygon 0 and
        // gamma_t missing in polygon 2 the result is 5.
        if (!isvalids(prop->m_dC) || !isvalids(prop->m_dFai))
            code = 6;
    }
    return code;
}

// Converts in place towards the unit system already set, so it must run after the switch and once
// per switch; a second call would convert the converted values again.
void CCase::ConvertSiUnit() {
    const bool toSI = CUnitFilter::IsEnableSIUnit();
    for (double* v : {&m_dPr, &m_dPrQuake, &m_dC, &m_dC0, &m_dGammaT2, &m_dGammaSat2})
        *v = CUnitFilter::ConvertValue(*v, toSI);
}

// The unit weight of water is shared by all cases, so it is converted once per switch and not once
// per case.
void CCase::ConvertSiUnitStatic() {
    s_dGanmaW = CUnitFilter::ConvertValue(s_dGanmaW, CUnitFilter::IsEnableSIUnit());
}

double CCase::GetAnchorCondition(int i) {
    return i >= 0 && i < 6 ? s_aAnchorCondition[i] : DVK_NODATA;
}

void CCase::SetAnchorCondition(int i, double v) {
    if (i >= 0 && i < 6)
        s_aAnchorCondition[i] = v;
}

void CCase::ResetStatics() {
    s_dGanmaW = 10.0;
    s_nNU0 = 1;
    s_nNoCalcUoverGeo = 0;
    for (double& a : s_aAnchorCondition)
        a = 0.0;
    s_dGalUnit = 980.0;
    s_nKyMinusTo0 = 1;
    s_nPrintCaseName = 1;
    s_nPrintPageNum = 0;
    s_nBunkenFs = 0;
    s_nBunkenPFs = 0;
}

void CCase::Serialize(CArchive& ar) {
    // The temporary case starts with every member at its default, so fields that an older document
    // lacks get defaults rather than leftovers of this case. The list pointer is not stored and is
    // therefore carried over; the borrowed search pointer is not, and is null after a load.
    if (ar.IsLoading()) {
        // read into a fresh case; this one changes only when the whole block was read
        CCase fresh;
        fresh.m_pCondList = m_pCondList;
        CArchive* a = &ar;
        int32_t schema;
        *a >> schema;
        if (schema != kCaseSchema)
            throw CArchiveException(CArchiveException::badSchema, "unknown case layout");
        fresh.SerializeBody(ar);
        *this = fresh;
        return;
    }
    ar << kCaseSchema;
    SerializeBody(ar);
}

// One routine both reads and writes, so the order of its statements is the file layout. A new
// field needs a document version test of its own, or older documents would be read out of step.
void CCase::SerializeBody(CArchive& ar) {
    const int ver = QuorGetDocVer();
    if (ar.IsStoring())
        ar << m_strCaseName;
    else
        ar >> m_strCaseName;
    Int(ar, m_bInputScreen);
    for (auto& st : m_aStatus) {
        if (ar.IsStoring()) {
            ar.WriteCount(st.size());
            for (UINT s : st)
                ar << static_cast<uint32_t>(s);
        } else {
            // The states are read into a temporary array of the stored size, which then replaces
            // the old one. The size can differ from the list's shape count until AdjustDatasize is
            // called.
            std::vector<UINT> t(ar.ReadCount(kMaxStates));
            for (UINT& s : t) {
                uint32_t v;
                ar >> v;
                CArchive::Check(v <= 3u, "bad shape state");
                s = v;
            }
            st.swap(t);
        }
    }
    Int(ar, m_nCalcKind);
    Int(ar, m_nQuake);
    Int(ar, m_nIsBunbo);
    Int(ar, m_bRepeatCase);
    for (double* v : {&m_dKh, &m_dPlanFs, &m_dPlanFsQuake, &m_dFs, &m_dFsQuake, &m_dPr, &m_dPrQuake, &m_dC,
                      &m_dFai, &m_dC0, &m_dTanFai0, &m_dAssumeFs, &m_dWL, &m_dHorizWL})
        Double(ar, *v);
    Int(ar, m_nStableSide);
    // The flag comes before the face so that loading knows whether to create an empty face for
    // Serialize to fill. Without one, nothing more is read here.
    const bool hasRep = DvkSer::Presence(ar, m_pRepSlideFace.get() != nullptr);
    if (ar.IsLoading())
        m_pRepSlideFace.reset(hasRep ? new CSpSlideFace : nullptr);
    if (m_pRepSlideFace)
        m_pRepSlideFace->Serialize(ar);
    if (ver >= DocVer::ponding) {
        Int(ar, m_nPonding);
        Int(ar, m_nWaterChange);
        Int(ar, m_bImpound);
        Int(ar, m_bWaterFill);
        Int(ar, m_bDrawdownStrata);
        for (double* v : {&m_dWL0, &m_dResidualRatio, &m_dWaterExtra, &m_dPondWL1, &m_dPondWL2,
                          &m_dImpoundLevel, &m_dImpoundElev, &m_dPondLambda, &m_dDrawdownRatio})
            Double(ar, *v);
        DvkSer::DoubleVector(ar, m_aTansui, kMaxStates);
    }
    if (ver >= DocVer::strength) {
        Int(ar, m_nCFID);
        Int(ar, m_nJanbuType);
        Int(ar, m_nShinJanbuType);
        Int(ar, m_bCrackWater);
        Int(ar, m_bJanbuWater);
        Int(ar, m_bJanbuOption);
        Int(ar, m_nIrregular);
        for (double* v : {&m_dCrackWater, &m_dCrackDepth1, &m_dCrackDepth2, &m_dTheta0, &m_dZw0, &m_dFaiE2,
                          &m_dGammaT2, &m_dGammaSat2, &m_dTheta2, &m_dZw2, &m_dJanbuWater})
            Double(ar, *v);
    }
    if (ver >= DocVer::newmark)
        Int(ar, m_bEnableU);
    if (ver >= DocVer::crackStrength) {
        m_ptCrack1.Serialize(ar);
        m_ptCrack2.Serialize(ar);
        Int(ar, m_nSpecialSel);
    }
    // The checks stand after all version blocks. Members whose block was skipped still hold their
    // defaults, such as -1 for the ponding variant, and pass.
    if (ar.IsLoading()) {
        CArchive::Check(m_nCalcKind >= -1 && m_nCalcKind <= 10, "bad calculation kind");
        CArchive::Check(m_nQuake >= 0 && m_nQuake <= 2, "bad seismic mode");
        CArchive::Check(m_nPonding >= -1 && m_nPonding <= 5, "bad ponding variant");
        CArchive::Check(m_nStableSide >= -1 && m_nStableSide <= 1, "bad stability side");
    }
}

// Only these four statics are stored here; the other site-wide settings are not touched.
void CCase::SerializeStatic(CArchive& ar) {
    // Starting from the current values means that a document holding only two of them leaves the
    // last two settings unchanged. The statics are assigned after the range check, so a bad value
    // changes none of them.
    int v[4] = {s_nPrintCaseName, s_nPrintPageNum, s_nBunkenFs, s_nBunkenPFs};
    const int n = QuorGetDocVer() >= DocVer::frame ? 4 : 2;
    for (int i = 0; i < n; ++i)
        Int(ar, v[i]);
    if (ar.IsLoading()) {
        CArchive::Check(v[2] >= 0 && v[2] <= 8 && v[3] >= 0 && v[3] <= 8, "bad reference standard");
        s_nPrintCaseName = v[0];
        s_nPrintPageNum = v[1];
        s_nBunkenFs = v[2];
        s_nBunkenPFs = v[3];
    }
}

// A topography is required; strata, water, slip surface and loads are each left out when the case
// has none.
BOOL CCase::DataExportFor7velCommon(const QString& path, CConditionList* list) const {
    CConditionList* l = list ? list : m_pCondList;
    const auto* topo = dynamic_cast<const CSpTopograph*>(GetActiveShape(SHAPE_TOPOGRAPH, l));
    if (!l || !topo)
        return FALSE;
    CZCmnStructure data;
    data.SetApp(QStringLiteral("Merolith"), QString(), QString());
    CZCmnJobSite site;
    site.SetSiteName(l->m_strSiteName);
    site.SetCaseName(m_strCaseName);
    site.SetLineName(l->m_strLineName);
    site.SetSiteNote(l->m_strNote);
    site.SetSiteArea(l->m_dXmin, l->m_dXmax, l->m_dYmin, l->m_dYmax);
    site.SetSiteGrid(l->m_dGridX, l->m_dGridY, l->m_dLabelX, l->m_dLabelY);
    data.SetSite(site);
    // Copies only valid points, so vertex numbers in the export can differ from point numbers in
    // the shape.
    auto shapeOf = [](const CShape& s) {
        auto* z = new CZCmnShape;
        for (const CDPoint& p : s.ValidPoints())
            z->SetVertexXY(p.x, p.y);
        return z;
    };
    auto* ground = new CZCmnFeature;
    ground->SetGround(topo->GetName(), 0);
    ground->AddNewShape(shapeOf(*topo));
    data.AddNewFeature(ground);
    if (const CShapeArray* polys = topo->GetPolyArray()) {
        for (const CShape* s : *polys) {
            const auto* poly = dynamic_cast<const CSpStratum*>(s);
            if (!poly)
                continue;
            const CStratumProp* prop = poly->GetPropPtr();
            auto* f = new CZCmnFeature;
            // A polygon without a property is still exported, with fill flag 0.
            f->SetStratumPolygon(poly->GetPropString(0), poly->GetPropString(1),
                                 prop ? prop->m_bFillLayer : 0, poly->GetPropColor());
            f->SetStratumProp(poly->GetPropValue(3), poly->GetPropValue(2), poly->GetPropValue(5),
                              poly->GetPropValue(4));
            f->AddNewShape(shapeOf(*poly));
            data.AddNewFeature(f);
        }
    }
    if (const CShape* w = GetActiveShape(SHAPE_WATERLEVEL, l)) {
        auto* f = new CZCmnFeature;
        f->SetWater(w->GetName(), 0, GetGanmaW());
        f->AddNewShape(shapeOf(*w));
        data.AddNewFeature(f);
    }
    if (const CSpSlideFace* face = GetSlideFaceForCalc(l)) {
        auto* f = new CZCmnFeature;
        f->SetSlide(face->GetName(), 0);
        CZCmnShape* z = new CZCmnShape;
        for (int i = 0; i < face->GetSize(); ++i) {
            if (!face->GetAt(i)->IsValidPoint())
                continue;
            z->SetVertexXY(face->GetAt(i)->x, face->GetAt(i)->y);
            // The index is that of the vertex just added, not i, because invalid points are
            // skipped: if point 1 is invalid, point 2 becomes vertex 1 and must carry its own
            // style and strength type there.
            z->SetType(z->GetSize() - 1, static_cast<int>(face->GetStyle(i)), face->GetStrengthType(i));
        }
        double ox, oy, r;
        face->GetOR(ox, oy, r);
        // The arc's centre and radius are attached to vertex 0, so at least one vertex has to
        // exist.
        if (z->GetSize() > 0)
            z->SetArc(0, ox, oy, r);
        f->AddNewShape(z);
        data.AddNewFeature(f);
    }
    CShapeArray loads;
    GetShapeActiveList(SHAPE_OVERLOAD, l, &loads);
    for (const CShape* s : loads) {
        const auto* load = static_cast<const CSpOverLoad*>(s);
        auto* f = new CZCmnFeature;
        // A concentrated load is given by one position, one intensity and an angle; a distributed
        // one by its two ends with an intensity at each.
        if (load->IsSyutyu())
            f->SetLoadConcent(load->m_dX1, load->m_dQ1, load->GetSyutyuAngle());
        else
            f->SetLoadDist(load->m_dX1, load->m_dX2, load->m_dQ1, load->m_dQ2);
        f->SetLoad(load->GetName(), 0);
        data.AddNewFeature(f);
    }
    return data.WriteXMLDirect(path);
}

void CCase::DrawSpecialSettings(QPainter*, const ViewInf*, CConditionList*) const {}

// --- CCaseArray ---

CCaseArray::~CCaseArray() {
    RemoveAll();
}

// Later cases move down one index, so a loop that removes while counting upwards would skip the
// next case.
void CCaseArray::RemoveAt(int i) {
    if (i < 0 || i >= GetSize())
        return;
    // The case is deleted before its entry is erased, as the entry holds the pointer. A non-owning
    // array only forgets it.
    if (m_bOwn)
        delete m_aCases[i];
    m_aCases.erase(m_aCases.begin() + i);
}

void CCaseArray::RemoveAll() {
    if (m_bOwn)
        for (CCase* c : m_aCases)
            delete c;
    m_aCases.clear();
}

// Returns the first match in array order and passes over null entries; the comparison is
// case-sensitive.
CCase* CCaseArray::CaseNameToPtr(const QString& name) const {
    for (CCase* c : m_aCases)
        if (c && c->GetCaseName() == name)
            return c;
    return nullptr;
}

QString CCaseArray::GetCorrectCaseName(const QString& name) const {
    if (!CaseNameToPtr(name))
        return name;
    // Numbering starts at 2 and takes the first free number: with "A" and "A(2)" present, "A"
    // becomes "A(3)". An existing suffix is not parsed, so a taken "A(2)" becomes "A(2)(2)". The
    // loop ends because the array holds finitely many names.
    for (int n = 2;; ++n) {
        const QString cand = QStringLiteral("%1(%2)").arg(name).arg(n);
        if (!CaseNameToPtr(cand))
            return cand;
    }
}
