/*
 * Turns a centre range and its limits into a circle search and hands the results to the arc case.
 * Keisan is the main path: CheckSetting tests the input, ToSpec and BuildConstraints describe the
 * search, RunSearch computes it, and the grids become a main mesh plus one child set per outer
 * trace. SetDataPtr and SetSearchContext have to be called before it, since the arc case, repeat
 * list and context are read from there. The serializers use one transfer order for loading and
 * storing, so that order is the file format.
 */
#include "ArcSet.h"

#include "ArcCase.h"
#include "RepeatArchive.h"
#include "RepeatList.h"

#include <cmath>

using RepArchive::Xfer;

// ---------------------------------------------------------------- CArcNotLine

bool CArcNotLine::IsComplete() const {
    // One coordinate left unset makes the whole line incomplete, and BuildConstraints then leaves
    // it out of the search.
    return IsValidValue(m_ptStart.x) && IsValidValue(m_ptStart.y) && IsValidValue(m_ptEnd.x) &&
           IsValidValue(m_ptEnd.y);
}

// The setting kind is not written. It comes from the constructor, so a loader must create the
// object as a pass or no-pass line before reading into it.
void CArcNotLine::Serialize(CArchive& ar) {
    RepArchive::XferSchema(ar, 1);
    Xfer(ar, m_strName);
    Xfer(ar, m_ptStart);
    Xfer(ar, m_ptEnd);
}

// ---------------------------------------------------------------- CArcSetRadius

CArcSetRadius::CArcSetRadius(const CArcSetRadius& o)
    : CArcSet(o), m_dXs(o.m_dXs), m_dXe(o.m_dXe), m_dXp(o.m_dXp), m_dYs(o.m_dYs), m_dYe(o.m_dYe),
      m_dYp(o.m_dYp), m_dRs(o.m_dRs), m_dRe(o.m_dRe), m_dRp(o.m_dRp), m_dX1(o.m_dX1), m_dY1(o.m_dY1),
      m_dX2(o.m_dX2), m_dY2(o.m_dY2), m_nHalfPitch(o.m_nHalfPitch), m_nOuterTrace(o.m_nOuterTrace),
      m_dRefValue(o.m_dRefValue), m_nKind(o.m_nKind) {}

// Name and reference value are not part of the spec. A field added here must be added to FromSpec
// too, or child sets lose it.
ArcSetSpec CArcSetRadius::ToSpec() const {
    ArcSetSpec s;
    s.nKind = m_nKind;
    s.xs = m_dXs;
    s.xe = m_dXe;
    s.xp = m_dXp;
    s.ys = m_dYs;
    s.ye = m_dYe;
    s.yp = m_dYp;
    s.ss = m_dRs;
    s.se = m_dRe;
    s.sp = m_dRp;
    s.p1 = {m_dX1, m_dY1};
    s.p2 = {m_dX2, m_dY2};
    s.nHalfPitch = m_nHalfPitch;
    s.nOuterTrace = m_nOuterTrace;
    return s;
}

// Overwrites the geometry and options only; name, reference value and bindings stay as they were.
void CArcSetRadius::FromSpec(const ArcSetSpec& s) {
    m_nKind = s.nKind;
    m_dXs = s.xs;
    m_dXe = s.xe;
    m_dXp = s.xp;
    m_dYs = s.ys;
    m_dYe = s.ye;
    m_dYp = s.yp;
    m_dRs = s.ss;
    m_dRe = s.se;
    m_dRp = s.sp;
    m_dX1 = s.p1.x;
    m_dY1 = s.p1.y;
    m_dX2 = s.p2.x;
    m_dY2 = s.p2.y;
    m_nHalfPitch = s.nHalfPitch;
    m_nOuterTrace = s.nOuterTrace;
}

// The pointers are kept without ownership, so the objects must outlive their use by this set.
void CArcSetRadius::SetDataPtr(CCase* pCase, CConditionList* pList, CArcCase* pArcCase,
                               CRepeatList* pRepeatList) {
    m_pCase = pCase;
    m_pCondList = pList;
    m_pArcCase = pArcCase;
    m_pRepeatList = pRepeatList;
}

SearchConstraints CArcSetRadius::BuildConstraints() const {
    SearchConstraints k;
    if (m_pContext)
        k.ground = m_pContext->ground;
    // Without an arc case nothing tells which settings are active, so only the ground is returned.
    if (!m_pArcCase)
        return k;
    if (m_pRepeatList) {
        for (int i = 0; i < m_pRepeatList->GetActivePassLineSize(m_pArcCase); ++i)
            if (const CArcNotLine* l = m_pRepeatList->GetActivePassLine(i, m_pArcCase); l && l->IsComplete())
                k.passLines.emplace_back(l->m_ptStart, l->m_ptEnd);
        for (int i = 0; i < m_pRepeatList->GetActiveNotLineSize(m_pArcCase); ++i)
            if (const CArcNotLine* l = m_pRepeatList->GetActiveNotLine(i, m_pArcCase); l && l->IsComplete())
                k.notLines.emplace_back(l->m_ptStart, l->m_ptEnd);
    }
    // Active strata are stored as polygon indices; an index outside the context's present polygon
    // list is skipped.
    if (m_pContext)
        for (int poly : m_pArcCase->GetActiveIndices(kindStratum))
            if (poly >= 0 && poly < static_cast<int>(m_pContext->stratumPolygons.size()))
                k.notPassPolygons.push_back(m_pContext->stratumPolygons[static_cast<size_t>(poly)]);
    const CRepeateKey& key = m_pArcCase->GetKey();
    // A range counts only when it is switched on and both ends are entered. The ends may come in
    // either order: 30 and 10 give xMin 10 and xMax 30.
    if (key.m_bRangeX && IsValidValue(key.m_dRangeXs) && IsValidValue(key.m_dRangeXe)) {
        k.bRangeX = true;
        k.xMin = std::min(key.m_dRangeXs, key.m_dRangeXe);
        k.xMax = std::max(key.m_dRangeXs, key.m_dRangeXe);
    }
    if (key.m_bRangeY && IsValidValue(key.m_dRangeYs) && IsValidValue(key.m_dRangeYe)) {
        k.bRangeY = true;
        k.yMin = std::min(key.m_dRangeYs, key.m_dRangeYe);
        k.yMax = std::max(key.m_dRangeYs, key.m_dRangeYe);
    }
    return k;
}

// The binding test comes first because the later steps read the context and the arc case. The
// first failing test decides the code returned.
int CArcSetRadius::CheckSetting() const {
    if (!m_pArcCase || !m_pContext || !m_pContext->factory)
        return 2;
    if (!m_pContext->bKindComputable)
        return 7;
    CSearchPlan plan;
    if (!plan.Build(ToSpec(), m_pContext->ground))
        return 1;
    // Kind 2 uses only the second point, kinds 3 and 4 use both, and kinds 0 and 1 have no point
    // to test.
    std::vector<RepPoint> passPoints;
    if (m_nKind == 2)
        passPoints = {{m_dX2, m_dY2}};
    else if (m_nKind == 3 || m_nKind == 4)
        passPoints = {{m_dX1, m_dY1}, {m_dX2, m_dY2}};
    const SearchConstraints k = BuildConstraints();
    for (const RepPoint& p : passPoints)
        for (const RepPolyline& poly : k.notPassPolygons)
            if (RepGeom::PointInPolygon(poly, p))
                return 5;
    return 0;
}

// The returned mesh belongs to the arc case, so the pointer holds only until that result is
// replaced or dropped.
CRepMesh* CArcSetRadius::Keisan(CSearchFeedback* feedback) {
    m_nLastEvaluated = 0;
    m_nLastStatus = CheckSetting();
    if (m_nLastStatus != 0)
        return nullptr;
    CRepeateKey& key = m_pArcCase->GetKey();
    SearchOptions opt;
    opt.nThreads = m_pContext->nThreads;
    opt.nTarget = 0;
    opt.bSeismic = key.IsSeismicTarget();
    opt.bRefine = m_pContext->bRefine;
    const SearchOutcome o = RunSearch(ToSpec(), BuildConstraints(), m_pContext->factory, opt, feedback);
    // Stored before the status test, so the count is also available after a cancelled search.
    m_nLastEvaluated = o.nEvaluated;
    if (o.nStatus != 0) {
        m_nLastStatus = o.nStatus == 2 ? 3 : 1; // 3: cancelled
        return nullptr;
    }
    // Meshes and children are built in locals; the arc case keeps its old results until the arc
    // count is known to be above zero.
    std::unique_ptr<CRepMesh> mesh = CRepMesh::FromGrid(o.main, opt.nTarget, opt.bSeismic);
    auto children = std::make_unique<CRepeatArray>();
    int arcs = mesh->GetArcCount();
    for (const GridOutcome& g : o.traces) {
        // The copy constructor leaves out the bindings and the context, so a child set cannot
        // search until it is bound itself. FromSpec then replaces the copied geometry with that of
        // the trace.
        auto set = std::make_unique<CArcSetRadius>(*this);
        set->FromSpec(g.arcSpec);
        set->SetName(GetName());
        auto childMesh = CRepMesh::FromGrid(g, opt.nTarget, opt.bSeismic);
        arcs += childMesh->GetArcCount();
        children->Add(std::move(set), std::move(childMesh));
    }
    // The count covers main grid and traces together: a main grid with 0 arcs and a trace with 5
    // is still a result.
    if (arcs == 0) {
        m_nLastStatus = 4; // no circle could be computed
        return nullptr;
    }
    if (o.bRefined) {
        auto p = std::make_unique<CRepMeshPoint>();
        p->SetFromSearch(o.refined);
        p->m_bRefined = 1;
        mesh->SetRefined(std::move(p));
    }
    // The ground ends are set before SerialResult runs, because the overhang filter refers to
    // them.
    if (!m_pContext->ground.empty()) {
        m_pArcCase->m_dGroundLeft = m_pContext->ground.front().x;
        m_pArcCase->m_dGroundRight = m_pContext->ground.back().x;
    }
    CRepMesh* result = mesh.get();
    m_pArcCase->SetResultMesh(std::move(mesh));
    m_pArcCase->SetChildReps(std::move(children));
    // The list points into the main mesh and the child meshes, so it is rebuilt only after both
    // are in place.
    m_pArcCase->SerialResult(nullptr);
    return result;
}

// The pitch option m_nHalfPitch stays with the child along with its centres, as do its name and
// reference value.
void CArcSetRadius::SyncWithActive(const CArcSetRadius* active) {
    if (!active || active == this)
        return;
    m_nKind = active->m_nKind;
    m_dRs = active->m_dRs;
    m_dRe = active->m_dRe;
    m_dRp = active->m_dRp;
    m_dX1 = active->m_dX1;
    m_dY1 = active->m_dY1;
    m_dX2 = active->m_dX2;
    m_dY2 = active->m_dY2;
    m_nOuterTrace = active->m_nOuterTrace;
}

void CArcSetRadius::Serialize(CArchive& ar) {
    RepArchive::XferSchema(ar, 1);
    Xfer(ar, m_strName);
    Xfer(ar, m_nKind);
    for (double* d : {&m_dXs, &m_dXe, &m_dXp, &m_dYs, &m_dYe, &m_dYp, &m_dRs, &m_dRe, &m_dRp, &m_dX1, &m_dY1,
                      &m_dX2, &m_dY2, &m_dRefValue})
        Xfer(ar, *d);
    Xfer(ar, m_nHalfPitch);
    Xfer(ar, m_nOuterTrace);
    // Checked on loading only, since a kind outside 0 to 4 has no circle rule.
    if (ar.IsLoading())
        CArchive::Check(m_nKind >= 0 && m_nKind <= 4, "centre-range kind out of range");
}

// ---------------------------------------------------------------- CRepeatArray

CRepeatArray::CRepeatArray(const CRepeatArray& o) {
    // Sets and meshes are duplicated, so the two arrays share nothing they own; a missing set or
    // mesh stays missing.
    for (const CRepeatChild& c : o.m_aChildren)
        Add(c.pSet ? std::make_unique<CArcSetRadius>(*c.pSet) : nullptr,
            c.pMesh ? std::make_unique<CRepMesh>(*c.pMesh) : nullptr);
}

void CRepeatArray::Add(std::unique_ptr<CArcSetRadius> set, std::unique_ptr<CRepMesh> mesh) {
    m_aChildren.push_back(CRepeatChild{std::move(set), std::move(mesh)});
}

void CRepeatArray::Serialize(CArchive& ar) {
    RepArchive::XferSchema(ar, 1);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<qsizetype>(m_aChildren.size()));
        for (CRepeatChild& c : m_aChildren) {
            // The flag tells the loader whether a mesh follows the set. The set itself has no
            // flag, so every child stored needs one.
            ar << static_cast<int32_t>(c.pMesh ? 1 : 0);
            c.pSet->Serialize(ar);
            if (c.pMesh)
                c.pMesh->Serialize(ar);
        }
        return;
    }
    const int n = ar.ReadCount(10000);
    std::vector<CRepeatChild> tmp;
    for (int i = 0; i < n; ++i) {
        int32_t hasMesh = 0;
        ar >> hasMesh;
        CRepeatChild c;
        c.pSet = std::make_unique<CArcSetRadius>();
        c.pSet->Serialize(ar);
        if (hasMesh) {
            c.pMesh = std::make_unique<CRepMesh>();
            c.pMesh->Serialize(ar);
        }
        tmp.push_back(std::move(c));
    }
    // Swapped in only after the last child is read, so an exception during reading leaves the
    // present children untouched.
    m_aChildren.swap(tmp);
}
