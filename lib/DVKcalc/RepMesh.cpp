/*
 * Holds the arcs found by a grid search as nodes of a mesh and derives from them the best arc,
 * sorted lists, contour lines and slip surfaces to draw. Arcs enter through FromGrid or are read
 * back by Serialize; each node owns its arcs, and one more refined arc may stand beside the grid.
 * The choice of a typical arc and of the overall best both go through IsBetterPoint, so they agree
 * on what "better" means. Contours interpolate the typical values between neighbouring nodes, so
 * CreateContour picks those values again before it draws. The marked arc is a plain pointer into
 * the owned arcs, which copying and loading have to re-establish.
 */
#include "RepMesh.h"

#include "DvkInputTypes.h"
#include "RepeatArchive.h"
#include "RepeatSearch.h"
#include "RepeateKey.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

using RepArchive::Xfer;

namespace {

// The value a target judges by, or missing.
double TargetValue(const CRepMeshPoint& p, int target, bool seismic) {
    // Target 1 judges by the restraining force Pr; any other target number falls through to the
    // safety factor.
    if (target == 1)
        return seismic ? p.m_dPrQ : p.m_dPr;
    return seismic ? p.m_dFsQ : p.m_dFs;
}

} // namespace

// Strict comparison: a tie is not better, so a loop that keeps its best so far ends with the first
// of equal arcs. A candidate without a value never wins, not even against nothing.
bool CRepMesh::IsBetterPoint(const CRepMeshPoint& a, const CRepMeshPoint* b, int target, bool seismic) {
    const double va = TargetValue(a, target, seismic);
    if (!IsRepValue(va))
        return false;
    if (!b)
        return true;
    const double vb = TargetValue(*b, target, seismic);
    // A current best without a value loses to a candidate that has one.
    if (!IsRepValue(vb))
        return true;
    // The critical arc needs the largest force but has the smallest safety factor. With Fs 0.98
    // against 1.05 the first wins; with Pr 120 against 300 the second does.
    return target == 1 ? va > vb : va < vb;
}

namespace {

// Chooses the arc that stands for its node. The reset comes first, so a node with no arcs, none
// shown or none with a value ends at index -1 and a missing value, and the contours leave it out.
void PickTypical(CRepMeshNode& n, int target, bool seismic, bool shownOnly) {
    n.nTypical = -1;
    n.dTypical = DVK_NODATA;
    const CRepMeshPoint* best = nullptr;
    for (size_t i = 0; i < n.arcs.size(); ++i) {
        const CRepMeshPoint& p = *n.arcs[i];
        if (shownOnly && !p.m_nDisp)
            continue;
        if (CRepMesh::IsBetterPoint(p, best, target, seismic)) {
            best = &p;
            n.nTypical = static_cast<int>(i);
        }
    }
    if (best)
        n.dTypical = TargetValue(*best, target, seismic);
}

// Smallest listed step that divides the span into at most 20 intervals. A span of 0.9 gives 90
// intervals at 0.01, 45 at 0.02 and 18 at 0.05, so 0.05 is taken. A span above 20000 exceeds the
// table and is simply divided by 20.
double NiceStep(double span) {
    static const double steps[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    for (double s : steps)
        if (span / s <= 20.0)
            return s;
    return span / 20.0;
}

} // namespace

// ---------------------------------------------------------------- CRepMeshPoint

double CRepMeshPoint::GetKeyValue(int key) const {
    // Integers such as the display flag are widened to double so that one sort routine can serve
    // all keys. An unknown key yields the missing value.
    switch (key) {
    case keyDisp:
        return m_nDisp;
    case keyX:
        return m_dX;
    case keyY:
        return m_dY;
    case keyR:
        return m_dR;
    case keyFs:
        return m_dFs;
    case keyPr:
        return m_dPr;
    case keyDepth:
        return m_dDepth;
    case keyFsQ:
        return m_dFsQ;
    case keyPrQ:
        return m_dPrQ;
    case keyC0:
        return m_dC0;
    case keyFai0:
        return m_dFai0;
    case keyTanFai0:
        return m_dTanFai0;
    case keyC:
        return m_dC;
    case keyFai:
        return m_dFai;
    case keyFsRef:
        return m_dFsRef;
    case keyKh:
        return m_dKh;
    case keySlipLength:
        return m_dSlipLength;
    case keyMeanSlope:
        return m_dMeanSlope;
    case keyT:
        return m_dT;
    case keyTQ:
        return m_dTQ;
    case keyS:
        return m_dS;
    case keySQ:
        return m_dSQ;
    default:
        return DVK_NODATA;
    }
}

QString CRepMeshPoint::GetKeyName(int key) {
    switch (key) {
    case keyDisp:
        return QStringLiteral("表示");
    case keyX:
        return QStringLiteral("中心X");
    case keyY:
        return QStringLiteral("中心Y");
    case keyR:
        return QStringLiteral("半径");
    case keyFs:
        return QStringLiteral("常時安全率");
    case keyPr:
        return QStringLiteral("常時抑止力");
    case keyDepth:
        return QStringLiteral("最大深度");
    case keyFsQ:
        return QStringLiteral("地震時安全率");
    case keyPrQ:
        return QStringLiteral("地震時抑止力");
    case keyC0:
        return QStringLiteral("C(φ=0)");
    case keyFai0:
        return QStringLiteral("φ(C=0)");
    case keyTanFai0:
        return QStringLiteral("tanφ(C=0)");
    case keyC:
        return QStringLiteral("C");
    case keyFai:
        return QStringLiteral("φ");
    case keyFsRef:
        return QStringLiteral("基準安全率");
    case keyKh:
        return QStringLiteral("水平震度逆算値");
    case keySlipLength:
        return QStringLiteral("すべり長");
    case keyMeanSlope:
        return QStringLiteral("平均勾配");
    case keyT:
        return QStringLiteral("常時すべり力");
    case keyTQ:
        return QStringLiteral("地震時すべり力");
    case keyS:
        return QStringLiteral("常時すべり抵抗力");
    case keySQ:
        return QStringLiteral("地震時すべり抵抗力");
    default:
        return QString();
    }
}

// Copies one search result into the point. Fields the search does not supply, such as m_dC,
// m_dFai, m_nCentre and m_nStep, keep what they had; FromGrid sets the centre index itself
// afterwards.
void CRepMeshPoint::SetFromSearch(const SearchArcResult& r) {
    m_dX = r.circle.xc;
    m_dY = r.circle.yc;
    m_dR = r.circle.r;
    m_dXl = r.arc.xl;
    m_dYl = r.arc.yl;
    m_dXr = r.arc.xr;
    m_dYr = r.arc.yr;
    m_dDepth = r.arc.depth;
    m_dFs = r.v.fs;
    m_dPr = r.v.pr;
    m_dFsQ = r.v.fsSeismic;
    m_dPrQ = r.v.prSeismic;
    m_dS = r.v.sumS;
    m_dT = r.v.sumT;
    m_dSQ = r.v.sumSSeismic;
    m_dTQ = r.v.sumTSeismic;
    m_dKh = r.v.khBack;
    m_dSlipLength = r.v.slipLength;
    m_dMeanSlope = r.v.meanSlope;
    m_dC0 = r.v.c0;
    m_dTanFai0 = r.v.tanPhi0;
    // The angle is kept in degrees beside its tangent: tan 0.57735 gives 30. A missing tangent is
    // passed on as missing instead of going through atan.
    m_dFai0 = IsValidValue(r.v.tanPhi0) ? std::atan(r.v.tanPhi0) * 180.0 / DVK_PI : DVK_NODATA;
}

void CRepMeshPoint::Serialize(CArchive& ar) {
    RepArchive::XferSchema(ar, 1);
    Xfer(ar, m_nDisp);
    // The order of this list is the stored layout, used alike for writing and reading. Moving,
    // adding or removing an entry makes existing data read into the wrong fields unless the schema
    // number is handled too.
    for (double* d :
         {&m_dX,    &m_dY,       &m_dR,          &m_dDepth,      &m_dXl,    &m_dYl,      &m_dXr,
          &m_dYr,   &m_dFs,      &m_dPr,         &m_dFsQ,        &m_dPrQ,   &m_dS,       &m_dT,
          &m_dSQ,   &m_dTQ,      &m_dKh,         &m_dC0,         &m_dFai0,  &m_dTanFai0, &m_dC,
          &m_dFai,  &m_dFsRef,   &m_dSlipLength, &m_dMeanSlope,  &m_dAncFs, &m_dAncFsQ,  &m_dFsNoAnc,
          &m_dPCos, &m_dPSinTan, &m_dKyPeak,     &m_dKyResidual, &m_dValue})
        Xfer(ar, *d);
    Xfer(ar, m_nStep);
    Xfer(ar, m_nCentre);
    Xfer(ar, m_bRefined);
}

// ---------------------------------------------------------------- sMeshDataMinMaxInfo

void sMeshDataMinMaxInfo::Find(const std::vector<CRepMeshPoint*>& list) {
    *this = sMeshDataMinMaxInfo{};
    // The indices recorded are places in the caller's list, with null entries counted though they
    // are skipped.
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        CRepMeshPoint* p = list[static_cast<size_t>(i)];
        if (!p)
            continue;
        auto low = [&](double v, double& best, int& idx, CRepMeshPoint*& ptr) {
            if (!IsRepValue(v))
                return;
            // An index below zero means nothing has been found yet, so the first valid value is
            // taken whatever the initial best holds. Later equal values do not replace it.
            if (idx < 0 || v < best) {
                best = v;
                idx = i;
                ptr = p;
            }
        };
        auto high = [&](double v, double& best, int& idx, CRepMeshPoint*& ptr) {
            if (!IsRepValue(v))
                return;
            if (idx < 0 || v > best) {
                best = v;
                idx = i;
                ptr = p;
            }
        };
        // Minimum for safety factors and Kh, maximum for the forces: in each case the extreme that
        // governs. The five searches are independent and may end on different arcs.
        low(p->m_dFs, dMinFs, nMinFs, pMinFs);
        low(p->m_dFsQ, dMinFsQ, nMinFsQ, pMinFsQ);
        high(p->m_dPr, dMaxPr, nMaxPr, pMaxPr);
        high(p->m_dPrQ, dMaxPrQ, nMaxPrQ, pMaxPrQ);
        low(p->m_dKh, dMinKh, nMinKh, pMinKh);
    }
}

// ---------------------------------------------------------------- CRepMesh

CRepMesh::CRepMesh(const CRepMesh& o)
    : m_nMarked(o.m_nMarked), m_nKind(o.m_nKind), m_nx(o.m_nx), m_ny(o.m_ny), m_aContours(o.m_aContours),
      m_bContourRightup(o.m_bContourRightup) {
    // The nodes own their arcs through unique_ptr, so the copy has to clone each arc.
    m_aNodes.resize(o.m_aNodes.size());
    for (size_t i = 0; i < o.m_aNodes.size(); ++i) {
        const CRepMeshNode& s = o.m_aNodes[i];
        CRepMeshNode& d = m_aNodes[i];
        d.x = s.x;
        d.y = s.y;
        d.nTypical = s.nTypical;
        d.dTypical = s.dTypical;
        for (const auto& p : s.arcs) {
            d.arcs.push_back(std::make_unique<CRepMeshPoint>(*p));
            // The marked pointer must lead to the clone, not to the source's arc, which may be
            // destroyed before this copy.
            if (p.get() == o.m_pMarked)
                m_pMarked = d.arcs.back().get();
        }
    }
    if (o.m_pRefined) {
        m_pRefined = std::make_unique<CRepMeshPoint>(*o.m_pRefined);
        // The mark may also sit on the refined arc, which the loop over the nodes does not visit.
        if (o.m_pMarked == o.m_pRefined.get())
            m_pMarked = m_pRefined.get();
    }
}

// Builds one node per search centre, in the order of the grid result. CreateContour later
// addresses nodes as iy * nx + ix, so the centres have to come row by row with x running fastest.
std::unique_ptr<CRepMesh> CRepMesh::FromGrid(const GridOutcome& g, int target, bool seismic) {
    auto m = std::make_unique<CRepMesh>();
    m->m_nKind = g.arcSpec.nKind;
    m->m_nx = g.nx;
    m->m_ny = g.ny;
    m->m_aNodes.resize(g.centres.size());
    for (size_t i = 0; i < g.centres.size(); ++i) {
        const CentreResult& c = g.centres[i];
        CRepMeshNode& n = m->m_aNodes[i];
        n.x = c.x;
        n.y = c.y;
        n.arcs.reserve(c.arcs.size());
        for (const SearchArcResult& r : c.arcs) {
            auto p = std::make_unique<CRepMeshPoint>();
            p->SetFromSearch(r);
            p->m_nCentre = static_cast<int>(i);
            n.arcs.push_back(std::move(p));
        }
        // Hidden arcs take part here; MovTypicalFromResarray later repeats the choice among the
        // shown ones.
        PickTypical(n, target, seismic, false);
    }
    return m;
}

// Appends to the list without clearing it. The order, nodes first, then arcs within a node, then
// the refined arc, is also what Serialize uses to number the marked arc, so it must stay stable.
// The pointers remain owned by the mesh.
void CRepMesh::CollectPoints(std::vector<CRepMeshPoint*>& out) const {
    for (const CRepMeshNode& n : m_aNodes)
        for (const auto& p : n.arcs)
            out.push_back(p.get());
    if (m_pRefined)
        out.push_back(m_pRefined.get());
}

int CRepMesh::GetArcCount() const {
    int n = m_pRefined ? 1 : 0;
    for (const CRepMeshNode& node : m_aNodes)
        n += static_cast<int>(node.arcs.size());
    return n;
}

// Looks at all arcs, shown or hidden, and returns null when none has a value. The refined arc is
// tried last and must be strictly better to displace a grid arc.
CRepMeshPoint* CRepMesh::GetBest(int target, bool seismic) const {
    CRepMeshPoint* best = nullptr;
    for (const CRepMeshNode& n : m_aNodes)
        for (const auto& p : n.arcs)
            if (CRepMesh::IsBetterPoint(*p, best, target, seismic))
                best = p.get();
    if (m_pRefined && CRepMesh::IsBetterPoint(*m_pRefined, best, target, seismic))
        best = m_pRefined.get();
    return best;
}

void CRepMesh::SortSerial(std::vector<CRepMeshPoint*>& list, int key, bool descending) {
    // Each arc's key is read once: a long list is sorted on its keys, not by visiting the arcs again at every
    // comparison; on (key, place in the list), the order of a stable sort. A missing value sorts after every
    // value (the values lie within +-9e32).
    struct Entry {
        double k;
        size_t i;
    };
    std::vector<Entry> entries(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const CRepMeshPoint* p = list[i];
        const double v = p ? p->GetKeyValue(key) : 0.0;
        // The display flag is taken as it is, without the validity test meant for calculated
        // values. A null pointer counts as missing.
        const bool has = p && (key == CRepMeshPoint::keyDisp || IsRepValue(v));
        // Descending order negates the key instead of reversing the comparison, so missing entries
        // at 1e300 stay at the end in both directions and equal keys keep their list order. Keys
        // 1.2 and 0.9 become -1.2 and -0.9, which puts 1.2 first.
        entries[i] = {has ? (descending ? -v : v) : 1e300, i};
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.k < b.k || (a.k == b.k && a.i < b.i); });
    // The entries hold places in the old order, so that order must be kept while the list is
    // overwritten.
    const std::vector<CRepMeshPoint*> before = list;
    for (size_t i = 0; i < entries.size(); ++i)
        list[i] = before[entries[i].i];
}

// Picks the typical arcs again among the shown arcs, by the target in the key. Without a key the
// ordinary safety factor decides.
void CRepMesh::MovTypicalFromResarray(const CRepeateKey* key) {
    const int target = key && key->m_nContourKind == 1 ? 1 : 0;
    const bool seismic = key && key->IsSeismicTarget();
    for (CRepMeshNode& n : m_aNodes)
        PickTypical(n, target, seismic, true);
}

// Rebuilds the contour lines as separate two-point pieces, cell by cell. Old lines are dropped
// first, so each early return leaves the mesh without contours. Past the first test the typical
// arcs of the nodes have been changed as well.
void CRepMesh::CreateContour(const CRepeateKey* key) {
    m_aContours.clear();
    const int kind = key ? key->m_nContourKind : 0;
    if ((kind != 0 && kind != 1) || m_nx < 2 || m_ny < 2 || m_nKind == 3)
        return;
    MovTypicalFromResarray(key);
    double vmin = 0, vmax = 0;
    bool any = false;
    for (const CRepMeshNode& n : m_aNodes) {
        if (!IsRepValue(n.dTypical))
            continue;
        vmin = any ? std::min(vmin, n.dTypical) : n.dTypical;
        vmax = any ? std::max(vmax, n.dTypical) : n.dTypical;
        any = true;
    }
    // A flat field has no level to cross, and the range must be positive for the step to make
    // sense.
    if (!any || vmax - vmin <= 0.0)
        return;
    const double step = NiceStep(vmax - vmin);
    auto node = [&](int ix, int iy) -> const CRepMeshNode& {
        return m_aNodes[static_cast<size_t>(iy * m_nx + ix)];
    };
    // Levels are multiples of the step, starting at the first one not below the minimum. Values
    // from 0.93 to 1.42 give step 0.05 and ceil(18.6) * 0.05 = 0.95 as the first level.
    for (double level = std::ceil(vmin / step) * step; level <= vmax; level += step) {
        for (int iy = 0; iy + 1 < m_ny; ++iy) {
            for (int ix = 0; ix + 1 < m_nx; ++ix) {
                // The corners go round the cell, so that entries e and e + 1 (modulo 4) share an
                // edge.
                const CRepMeshNode* c[4] = {&node(ix, iy), &node(ix + 1, iy), &node(ix + 1, iy + 1),
                                            &node(ix, iy + 1)};
                bool ok = true;
                for (const CRepMeshNode* p : c)
                    ok &= IsRepValue(p->dTypical);
                // One corner without a value drops the whole cell, leaving a gap in the lines
                // there.
                if (!ok)
                    continue;
                // Crossing points on the four cell edges, in edge order.
                RepPolyline cross;
                for (int e = 0; e < 4; ++e) {
                    const CRepMeshNode* a = c[e];
                    const CRepMeshNode* b = c[(e + 1) % 4];
                    // A corner exactly on the level counts as above, so each corner has one
                    // definite side. Going round the closed cell, the side changes an even number
                    // of times, which is why the crossings always pair up.
                    const bool sa = a->dTypical >= level, sb = b->dTypical >= level;
                    if (sa == sb)
                        continue;
                    // The corners lie on different sides here, so the divisor cannot be zero. With
                    // a = 1.0, b = 1.2 and level 1.05, t is 0.25, a quarter of the way from a to
                    // b.
                    const double t = (level - a->dTypical) / (b->dTypical - a->dTypical);
                    cross.push_back({a->x + t * (b->x - a->x), a->y + t * (b->y - a->y)});
                }
                // Two crossings: one piece; four (a saddle): pair them by edge order.
                for (size_t i = 0; i + 1 < cross.size(); i += 2)
                    m_aContours.push_back(CContour{level, kind, {cross[i], cross[i + 1]}});
            }
        }
    }
}

void CRepMesh::Serialize(CArchive& ar) {
    RepArchive::XferSchema(ar, 1);
    if (ar.IsStoring()) {
        ar << m_nKind << m_nx << m_ny << m_bContourRightup << m_nMarked;
        ar.WriteCount(static_cast<qsizetype>(m_aNodes.size()));
        for (CRepMeshNode& n : m_aNodes) {
            ar << n.x << n.y << n.nTypical << n.dTypical;
            ar.WriteCount(static_cast<qsizetype>(n.arcs.size()));
            for (auto& p : n.arcs)
                p->Serialize(ar);
        }
        ar << static_cast<int32_t>(m_pRefined ? 1 : 0);
        if (m_pRefined)
            m_pRefined->Serialize(ar);
        // The marked arc as its place in CollectPoints order.
        std::vector<CRepMeshPoint*> all;
        CollectPoints(all);
        // A pointer cannot be stored, so its position is. No marked arc, or one not found in the
        // list, is written as -1.
        const auto it = std::find(all.begin(), all.end(), m_pMarked);
        ar << static_cast<int32_t>(it == all.end() ? -1 : it - all.begin());
        return;
    }
    // Everything is read into a temporary mesh and checked there; the members of this mesh are
    // replaced only after the last check.
    CRepMesh tmp;
    ar >> tmp.m_nKind >> tmp.m_nx >> tmp.m_ny >> tmp.m_bContourRightup >> tmp.m_nMarked;
    const int nNodes = ar.ReadCount(4000000);
    // The node count must equal nx * ny because CreateContour indexes the nodes from those two
    // numbers. The product is formed in 64 bits so that large stored sizes cannot overflow int.
    CArchive::Check(tmp.m_nx >= 0 && tmp.m_ny >= 0 && static_cast<long long>(tmp.m_nx) * tmp.m_ny == nNodes,
                    "result mesh size does not match its grid");
    for (int i = 0; i < nNodes; ++i) {
        CRepMeshNode n;
        ar >> n.x >> n.y >> n.nTypical >> n.dTypical;
        const int nArcs = ar.ReadCount(1000000);
        for (int j = 0; j < nArcs; ++j) {
            auto p = std::make_unique<CRepMeshPoint>();
            p->Serialize(ar);
            n.arcs.push_back(std::move(p));
        }
        // -1 is allowed: it marks a node without a typical arc.
        CArchive::Check(n.nTypical >= -1 && n.nTypical < nArcs, "typical arc out of range");
        tmp.m_aNodes.push_back(std::move(n));
    }
    int32_t hasRefined = 0;
    ar >> hasRefined;
    if (hasRefined) {
        tmp.m_pRefined = std::make_unique<CRepMeshPoint>();
        tmp.m_pRefined->Serialize(ar);
    }
    int32_t marked = -1;
    ar >> marked;
    std::vector<CRepMeshPoint*> all;
    tmp.CollectPoints(all);
    // The position refers to the list just collected, so this can be resolved only after the nodes
    // and the refined arc have been read.
    CArchive::Check(marked >= -1 && marked < static_cast<int32_t>(all.size()), "marked arc out of range");
    tmp.m_pMarked = marked >= 0 ? all[static_cast<size_t>(marked)] : nullptr;
    // Contours are rebuilt from the typical values by their owner; they are not stored.
    m_nKind = tmp.m_nKind;
    m_nx = tmp.m_nx;
    m_ny = tmp.m_ny;
    m_bContourRightup = tmp.m_bContourRightup;
    m_nMarked = tmp.m_nMarked;
    m_aNodes = std::move(tmp.m_aNodes);
    // Moving the vector and the unique_ptr transfers ownership without relocating the arcs, so the
    // marked pointer taken from the temporary stays valid.
    m_pRefined = std::move(tmp.m_pRefined);
    m_pMarked = tmp.m_pMarked;
    m_aContours.clear();
}

// Turns the stored circle into a slip surface of three points: left end, a point on the lower arc,
// right end. Returns null when the centre or an end is missing or the radius is not positive.
std::unique_ptr<CSpSlideFace> CRepMeshPoint::CreateSlideFace() const {
    if (!isvalids(m_dX) || !isvalids(m_dY) || !(m_dR > 0.0) || !isvalids(m_dXl) || !isvalids(m_dYl) ||
        !isvalids(m_dXr) || !isvalids(m_dYr))
        return nullptr;
    const double xm = 0.5 * (m_dXl + m_dXr);
    const double dx = xm - m_dX;
    auto face = std::make_unique<CSpSlideFace>();
    face->Add(m_dXl, m_dYl);
    // The lower half of the circle at the x midway between the ends. Centre (10, 20), R 15 and
    // ends at x 10 and 28 give xm 19, dx 9, root 12 and y 8. The clamp at zero keeps the square
    // root defined should dx exceed R.
    face->Add(xm, m_dY - std::sqrt(std::max(0.0, m_dR * m_dR - dx * dx)));
    face->Add(m_dXr, m_dYr);
    face->SetStyle(0, 1);
    face->SetOR(m_dX, m_dY, m_dR);
    return face;
}

// The slip surface is a temporary released on return; the caller gets the draw object as a raw
// pointer, or null when no surface can be formed.
CSlideDrawObj* CRepMeshPoint::CreateDrawObj() const {
    const std::unique_ptr<CSpSlideFace> face = CreateSlideFace();
    return face ? face->CreateDrawObj() : nullptr;
}
