/*
 * Implements an owned list of points used as polyline or polygon, and a list of such shapes.
 * Geometry queries first collect the valid points, drop a repeated closing point where a ring is
 * meant, and hand the work to the Geo functions. Editing methods change the list first and then
 * call a hook, so a derived class sees the new size. CShapeArray builds on this to form stratum
 * polygons from lines, lines from polygons, and to carry properties from old polygons to new ones.
 */
#include "Shape.h"

#include "Archive.h"
#include "Geometry.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

BOOL CShape::bMovCap = FALSE;
double CShape::small_limit = 1.0e-6;

namespace {
constexpr int32_t kMaxPoints = 1000000;
}

// Deep copy: each point is duplicated, so the shapes can be edited independently.
CShape::CShape(const CShape& o) : m_nStability(o.m_nStability), m_strName(o.m_strName) {
    m_aPoints.reserve(o.m_aPoints.size());
    for (const auto& p : o.m_aPoints)
        m_aPoints.push_back(p ? std::make_unique<CDPoint>(*p) : nullptr);
}

CShape& CShape::operator=(const CShape& o) {
    if (this != &o) {
        // The copy is complete before a member changes, so a failed allocation leaves this shape
        // as it was.
        CShape tmp(o);
        m_strName = tmp.m_strName;
        m_nStability = tmp.m_nStability;
        m_aPoints.swap(tmp.m_aPoints);
    }
    return *this;
}

CShape::~CShape() = default;

// The shape keeps ownership. The pointer survives insertions elsewhere in the list because points
// are allocated singly, but not the removal or replacement of its own point.
CDPoint* CShape::GetAt(int i) const {
    return i >= 0 && i < GetSize() ? m_aPoints[i].get() : nullptr;
}

// Growing fills the new slots with default points, since much of the code dereferences entries
// without a test. A negative size counts as 0.
void CShape::SetSize(int n) {
    n = std::max(0, n);
    const int old = GetSize();
    m_aPoints.resize(n);
    for (int i = old; i < n; ++i)
        m_aPoints[i] = std::make_unique<CDPoint>();
    OnPointsResized(n);
}

// Takes ownership of p in every case: an index out of range deletes it, so the caller must not use
// it after a failed call. Null is replaced by a default point.
void CShape::SetAt(int i, CDPoint* p) {
    if (i < 0 || i >= GetSize()) {
        delete p;
        return;
    }
    m_aPoints[i].reset(p ? p : new CDPoint());
}

int CShape::Add(CDPoint* p) {
    m_aPoints.emplace_back(p ? p : new CDPoint());
    OnPointInserted(GetSize() - 1);
    return GetSize() - 1;
}

void CShape::InsertAt(int i, CDPoint* p) {
    // An index beyond the end appends and a negative one inserts at the front.
    i = std::clamp(i, 0, GetSize());
    m_aPoints.insert(m_aPoints.begin() + i, std::unique_ptr<CDPoint>(p ? p : new CDPoint()));
    OnPointInserted(i);
}

void CShape::RemoveAt(int i) {
    if (i < 0 || i >= GetSize())
        return;
    m_aPoints.erase(m_aPoints.begin() + i);
    OnPointRemoved(i);
}

void CShape::RemoveAll() {
    m_aPoints.clear();
    OnPointsResized(0);
}

void CShape::Reverse() {
    std::reverse(m_aPoints.begin(), m_aPoints.end());
    OnPointsReversed();
}

// The caller owns the returned shape.
CShape* CShape::RevCopy() const {
    CShape* c = Clone();
    c->Reverse();
    return c;
}

std::vector<CDPoint> CShape::ValidPoints() const {
    std::vector<CDPoint> v;
    v.reserve(m_aPoints.size());
    for (const auto& p : m_aPoints)
        if (p && p->IsValidPoint())
            v.push_back(*p);
    return v;
}

namespace {
// Returns the first of equally good points, because the comparisons passed in are strict, and a
// default point when none is valid.
template <typename Better> CDPoint Extreme(const std::vector<std::unique_ptr<CDPoint>>& pts, Better better) {
    CDPoint best;
    bool found = false;
    for (const auto& p : pts) {
        if (!p || !p->IsValidPoint())
            continue;
        if (!found || better(*p, best)) {
            best = *p;
            found = true;
        }
    }
    return best;
}
} // namespace

CDPoint CShape::Top() const {
    return Extreme(m_aPoints, [](const CDPoint& a, const CDPoint& b) { return a.y > b.y; });
}
CDPoint CShape::Bottom() const {
    return Extreme(m_aPoints, [](const CDPoint& a, const CDPoint& b) { return a.y < b.y; });
}
CDPoint CShape::Left() const {
    return Extreme(m_aPoints, [](const CDPoint& a, const CDPoint& b) { return a.x < b.x; });
}
CDPoint CShape::Right() const {
    return Extreme(m_aPoints, [](const CDPoint& a, const CDPoint& b) { return a.x > b.x; });
}
CDPoint CShape::GetStartPoint() const {
    return GetSize() ? *m_aPoints.front() : CDPoint();
}
CDPoint CShape::GetEndPoint() const {
    return GetSize() ? *m_aPoints.back() : CDPoint();
}

// Where the line passes x more than once, the highest y wins. For (0,0)-(4,2), x = 1 gives 0.5. An
// invalid point interrupts the line, so nothing is interpolated across it.
double CShape::GetY(double x) const {
    if (!isvalids(x))
        return DVK_NODATA;
    // The missing value lies far below real heights, so std::max replaces it at the first hit.
    double best = DVK_NODATA;
    const CDPoint* prev = nullptr;
    for (const auto& up : m_aPoints) {
        const CDPoint* p = up.get();
        if (!p || !p->IsValidPoint()) {
            prev = nullptr;
            continue;
        }
        if (prev) {
            const double x1 = prev->x, x2 = p->x;
            if (IsRangeValue(x1, x2, x, 1e-12)) {
                double y;
                // A vertical segment would divide by zero; its upper end is taken instead, in line
                // with the highest-y rule.
                if (std::fabs(x2 - x1) < 1e-12)
                    y = std::max(prev->y, p->y);
                else
                    y = prev->y + (p->y - prev->y) * (x - x1) / (x2 - x1);
                best = std::max(best, y);
            }
        } else if (GetSize() == 1 && std::fabs(p->x - x) < 1e-12) {
            best = p->y;
        }
        prev = p;
    }
    return best;
}

// An invalid point leaves a gap that is not measured.
double CShape::GetTotalLength() const {
    double len = 0.0;
    const CDPoint* prev = nullptr;
    for (const auto& up : m_aPoints) {
        if (!up || !up->IsValidPoint()) {
            prev = nullptr;
            continue;
        }
        if (prev)
            len += prev->Distance(*up);
        prev = up.get();
    }
    return len;
}

// TRUE unless x grows strictly from point to point, so a vertical step counts, and so does a line
// drawn from right to left.
BOOL CShape::IsVerticalOverhung() const {
    const std::vector<CDPoint> v = ValidPoints();
    for (size_t i = 1; i < v.size(); ++i)
        if (!(v[i].x > v[i - 1].x))
            return TRUE;
    return FALSE;
}

// Of several crossings the one nearest p1, with the smallest t, is returned. out stays unchanged
// when there is none.
int CShape::GetCrossPoint(CDPoint p1, CDPoint p2, double tol, CDPoint& out) const {
    const std::vector<CDPoint> v = ValidPoints();
    double bestT = std::numeric_limits<double>::max();
    for (size_t i = 1; i < v.size(); ++i) {
        double t, u;
        if (Geo::SegmentCross(p1, p2, v[i - 1], v[i], tol, t, u) && t < bestT) {
            bestT = t;
            out = CDPoint(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
        }
    }
    return bestT < std::numeric_limits<double>::max() ? 1 : 0;
}

// Appends the crossings to out in the order of travel along this line and returns how many were
// added. Points already in out stay, and its last one takes part in the duplicate test.
int CShape::GetCrossPointList(const CShape* other, CShape* out) const {
    if (!other || !out)
        return 0;
    const std::vector<CDPoint> a = ValidPoints(), b = other->ValidPoints();
    int n = 0;
    for (size_t i = 1; i < a.size(); ++i) {
        std::vector<std::pair<double, CDPoint>> hits;
        for (size_t j = 1; j < b.size(); ++j) {
            double t, u;
            if (Geo::SegmentCross(a[i - 1], a[i], b[j - 1], b[j], 0.0, t, u))
                hits.emplace_back(t, CDPoint(a[i - 1].x + t * (a[i].x - a[i - 1].x),
                                             a[i - 1].y + t * (a[i].y - a[i - 1].y)));
        }
        // Hits arrive in the order of the other line's segments, so they are sorted by the
        // position on this segment.
        std::sort(hits.begin(), hits.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        for (const auto& h : hits) {
            // a crossing at a shared vertex is found on both neighbouring segments: keep one
            if (out->GetSize() > 0 && out->GetEndPoint().Distance(h.second) < 1e-9)
                continue;
            out->Add(new CDPoint(h.second));
            ++n;
        }
    }
    return n;
}

// Returns null when the line does not divide the polygon, which shows as fewer than two faces.
// Otherwise the caller owns the array and its shapes.
CShapeArray* CShape::CutPolyWithLine(const CShape* line) const {
    if (!line)
        return nullptr;
    const auto faces = Geo::SplitRegion(Geo::OpenRing(ValidPoints()), {line->ValidPoints()});
    if (faces.size() < 2)
        return nullptr;
    auto* arr = new CShapeArray;
    for (const auto& f : faces) {
        auto* s = new CShape;
        for (const auto& p : f)
            s->Add(new CDPoint(p));
        // Faces come as open rings; repeating the first point closes the shape.
        s->Add(new CDPoint(f.front()));
        arr->Add(s);
    }
    return arr;
}

CDPoint CShape::CalcInnerPoint() const {
    return Geo::InnerPoint(Geo::OpenRing(ValidPoints()));
}

// A point on the boundary counts as inside.
BOOL CShape::PolyRgn(CDPoint p) const {
    return Geo::PointInRing(Geo::OpenRing(ValidPoints()), p, 1e-9) >= 0 ? TRUE : FALSE;
}

// Adds a vertex where this line crosses the polygon's outline, so that both can later share points
// there.
void CShape::InsCrossPoint(const CShape* polygon, bool) {
    if (!polygon)
        return;
    const std::vector<CDPoint> ring = Geo::OpenRing(polygon->ValidPoints());
    if (ring.size() < 2)
        return;
    // Runs backwards because an insertion at i shifts only segments that have already been
    // handled.
    for (int i = GetSize() - 1; i >= 1; --i) {
        const CDPoint* a = GetAt(i - 1);
        const CDPoint* b = GetAt(i);
        if (!a->IsValidPoint() || !b->IsValidPoint())
            continue;
        std::vector<std::pair<double, CDPoint>> hits;
        for (size_t j = 0; j < ring.size(); ++j) {
            double t, u;
            const CDPoint& c = ring[j];
            const CDPoint& d = ring[(j + 1) % ring.size()];
            // Crossings at the segment's own ends are left out since a vertex already exists
            // there.
            if (Geo::SegmentCross(*a, *b, c, d, 0.0, t, u) && t > 1e-9 && t < 1.0 - 1e-9)
                hits.emplace_back(t, CDPoint(a->x + t * (b->x - a->x), a->y + t * (b->y - a->y)));
        }
        // Descending order, as each hit goes in at the same index i. With t = 0.25 and 0.75, the
        // second is inserted first and the first then lands before it.
        std::sort(hits.begin(), hits.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
        for (const auto& h : hits) {
            // After an insertion this is the point just added, so a crossing at a polygon corner,
            // found on both adjoining edges, is inserted once.
            const CDPoint* next = GetAt(i);
            if (next->Distance(h.second) < 1e-9)
                continue;
            InsertAt(i, new CDPoint(h.second));
        }
    }
}

// Of two close neighbours the later one goes, so the first point is kept. Going backwards keeps
// the remaining indices valid.
void CShape::DelSamePoint(double tol) {
    for (int i = GetSize() - 1; i >= 1; --i) {
        const CDPoint* a = GetAt(i - 1);
        const CDPoint* b = GetAt(i);
        if (a->IsValidPoint() && b->IsValidPoint() && a->Distance(*b) < tol)
            RemoveAt(i);
    }
}

// Ascending for dir > 0, otherwise descending. Points of equal height keep their order.
void CShape::SortY(int dir) {
    std::stable_sort(m_aPoints.begin(), m_aPoints.end(),
                     [dir](const auto& a, const auto& b) { return dir > 0 ? a->y < b->y : a->y > b->y; });
    OnPointsResized(GetSize());
}

// Signed: positive for counter-clockwise points, negative for clockwise ones.
double CShape::GetArea() const {
    return Geo::SignedArea(Geo::OpenRing(ValidPoints()));
}

// Moves every match, so the repeated closing point of a polygon follows its first point and the
// ring stays closed.
void CShape::MoveAtSamePoint(CDPoint P, CDPoint Q) {
    for (auto& p : m_aPoints) {
        if (p && p->IsValidPoint() && *p == P) {
            p->x = Q.x;
            p->y = Q.y;
        }
    }
}

// Extracts the upper outline as a ground line from left to right. The square (0,0), (4,0), (4,2),
// (0,2) gives (0,2), (4,2). With fewer than two points the line comes back empty, not null; the
// caller owns it.
CShape* CShape::PolyToTopograph() const {
    std::vector<CDPoint> ring = Geo::OpenRing(ValidPoints());
    auto* line = new CSpTopograph;
    line->SetName(GetName());
    if (ring.size() < 2)
        return line;
    if (Geo::SignedArea(ring) < 0.0)
        std::reverse(ring.begin(), ring.end());
    // counter-clockwise: the upper chain runs from the right-most to the left-most point
    const size_t n = ring.size();
    size_t iL = 0, iR = 0;
    // Among points with equal x the higher one wins, which keeps vertical sides out of the result.
    for (size_t i = 1; i < n; ++i) {
        if (ring[i].x < ring[iL].x || (ring[i].x == ring[iL].x && ring[i].y > ring[iL].y))
            iL = i;
        if (ring[i].x > ring[iR].x || (ring[i].x == ring[iR].x && ring[i].y > ring[iR].y))
            iR = i;
    }
    std::vector<CDPoint> chain;
    // Has no end condition of its own; it stops at iL, which the wrap-around reaches within n
    // steps.
    for (size_t i = iR;; i = (i + 1) % n) {
        chain.push_back(ring[i]);
        if (i == iL)
            break;
    }
    std::reverse(chain.begin(), chain.end());
    for (const auto& p : chain)
        line->Add(new CDPoint(p.x, p.y));
    return line;
}

BOOL CShape::IsPointOnline(CDPoint p, double tol) const {
    const std::vector<CDPoint> v = ValidPoints();
    // A single point has no segment, so its distance is tested directly.
    if (v.size() == 1)
        return v[0].Distance(p) <= tol;
    for (size_t i = 1; i < v.size(); ++i)
        if (Geo::SegmentDistance(v[i - 1], v[i], p) <= tol)
            return TRUE;
    return FALSE;
}

// Cuts out the part between two x values, with interpolated ends. The line (0,0), (2,2), (4,0)
// between x = 1 and 3 gives (1,1), (2,2), (3,1). An end outside the line is left out. The caller
// owns the result.
CShape* CShape::GetShapePointRange(CDPoint a, CDPoint b) const {
    auto* out = new CShape(GetName());
    const double x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
    const double y1 = GetY(x1), y2 = GetY(x2);
    if (isvalids(y1))
        out->Add(x1, y1);
    for (const CDPoint& p : ValidPoints())
        if (p.x > x1 && p.x < x2)
            out->Add(p.x, p.y);
    // The second test avoids a doubled point when both limits coincide.
    if (isvalids(y2) && x2 > x1)
        out->Add(x2, y2);
    return out;
}

// Gives one interval that spans every departure from the other line, including stretches between
// them where the lines coincide. With vertices at x = 0, 2 and 4 and only the middle one off the
// other line, the result is 0 to 4.
BOOL CShape::GetShapeNotOverlapRange(const CShape* other, double tol, double& x1, double& x2) const {
    x1 = x2 = DVK_NODATA;
    if (!other)
        return FALSE;
    const std::vector<CDPoint> v = ValidPoints();
    bool found = false;
    auto widen = [&](double a, double b) {
        x1 = found ? std::min({x1, a, b}) : std::min(a, b);
        x2 = found ? std::max({x2, a, b}) : std::max(a, b);
        found = true;
    };
    for (size_t i = 0; i < v.size(); ++i) {
        // a vertex off the other line: the lines part at the vertex before and meet at the one after
        if (!other->IsPointOnline(v[i], tol))
            widen(v[i > 0 ? i - 1 : i].x, v[i + 1 < v.size() ? i + 1 : i].x);
        // a segment that leaves the other line between two vertices on it
        if (i + 1 < v.size() &&
            !other->IsPointOnline(CDPoint(0.5 * (v[i].x + v[i + 1].x), 0.5 * (v[i].y + v[i + 1].y)), tol))
            widen(v[i].x, v[i + 1].x);
    }
    return found ? TRUE : FALSE;
}

// Returns -1 and leaves nearest unchanged when the shape has no valid point.
double CShape::FindNearPoint(CDPoint p, CDPoint& nearest) const {
    double best = -1.0;
    for (const auto& q : m_aPoints) {
        if (!q || !q->IsValidPoint())
            continue;
        const double d = q->Distance(p);
        if (best < 0.0 || d < best) {
            best = d;
            nearest = *q;
        }
    }
    return best;
}

void CShape::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName;
        ar.WriteCount(m_aPoints.size());
        for (const auto& p : m_aPoints)
            p->Serialize(ar);
        ar << static_cast<int32_t>(m_nStability);
    } else {
        ar >> m_strName;
        const int32_t n = ar.ReadCount(kMaxPoints);
        // Points are read into a separate list and swapped in once complete, so a failure while
        // reading them leaves the old points in place.
        std::vector<std::unique_ptr<CDPoint>> pts;
        pts.reserve(n);
        for (int32_t i = 0; i < n; ++i) {
            auto p = std::make_unique<CDPoint>();
            p->Serialize(ar);
            pts.push_back(std::move(p));
        }
        int32_t st;
        ar >> st;
        m_nStability = st;
        m_aPoints.swap(pts);
        // Must precede SerializeExtra, so that a derived class has adjusted to the new point count
        // before it reads its own data.
        OnPointsResized(GetSize());
    }
    SerializeExtra(ar);
}

// --- CShapeArray ---

CShape* CShapeArray::GetAt(int i) const {
    return i >= 0 && i < GetSize() ? m_aShapes[i] : nullptr;
}

int CShapeArray::Add(CShape* s) {
    m_aShapes.push_back(s);
    return GetSize() - 1;
}

// Replaces the pointer without deleting the old shape; RemoveAt does the same. Only DeleteAll
// frees shapes.
void CShapeArray::SetAt(int i, CShape* s) {
    if (i >= 0 && i < GetSize())
        m_aShapes[i] = s;
}

void CShapeArray::InsertAt(int i, CShape* s) {
    i = std::clamp(i, 0, GetSize());
    m_aShapes.insert(m_aShapes.begin() + i, s);
}

void CShapeArray::RemoveAt(int i) {
    if (i >= 0 && i < GetSize())
        m_aShapes.erase(m_aShapes.begin() + i);
    if (m_nActive >= GetSize())
        m_nActive = -1;
}

void CShapeArray::DeleteAll() {
    for (CShape* s : m_aShapes)
        delete s;
    m_aShapes.clear();
    m_nActive = -1;
}

// Null entries are copied as null, so indices and the active index keep their meaning.
CShapeArray* CShapeArray::CloneAll() const {
    auto* a = new CShapeArray;
    for (CShape* s : m_aShapes)
        a->Add(s ? s->Clone() : nullptr);
    a->m_nActive = m_nActive;
    return a;
}

// The first shape containing p becomes active. If none does, the previous selection stays.
BOOL CShapeArray::Activate(CDPoint p) {
    for (int i = 0; i < GetSize(); ++i) {
        if (m_aShapes[i] && m_aShapes[i]->PolyRgn(p)) {
            m_nActive = i;
            return TRUE;
        }
    }
    return FALSE;
}

int CShapeArray::IsPointIncludeShapeArray(CDPoint p) const {
    for (CShape* s : m_aShapes)
        if (s && s->PolyRgn(p))
            return 1;
    return 0;
}

// Carries stratum properties over after polygons were rebuilt. Each new polygon is probed at one
// inner point and takes the properties of the first old polygon containing it, so both halves of a
// split stratum inherit the same ones. A polygon without a match keeps what it has.
void CShapeArray::CopyStratumProp(const CShapeArray* prePolygons, bool) {
    if (!prePolygons)
        return;
    for (CShape* s : m_aShapes) {
        auto* poly = dynamic_cast<CSpStratum*>(s);
        if (!poly)
            continue;
        const CDPoint inner = poly->CalcInnerPoint();
        if (!inner.IsValidPoint())
            continue;
        for (CShape* q : *prePolygons) {
            auto* pre = dynamic_cast<CSpStratum*>(q);
            if (pre && pre->PolyRgn(inner)) {
                poly->SetPropID(pre->GetPropID());
                poly->SetPropPtr(pre->GetPropPtr());
                break;
            }
        }
    }
}

// Shape 0 is the ground line and the later ones are dividing lines. With ground (0,10)-(50,12) and
// bottom 0, the region has the corners (0,10), (50,12), (50,0), (0,0) and is split by the lines.
// Null means unusable ground, an invalid bottom or no face; otherwise the caller owns the result.
CShapeArray* CShapeArray::CreatePolygon(double bottom) const {
    const CShape* topo = GetAt(0);
    if (!topo)
        return nullptr;
    std::vector<CDPoint> ground = topo->ValidPoints();
    if (ground.size() < 2 || !isvalids(bottom))
        return nullptr;
    // Compares only the ends, because the ring below expects the ground to run from left to right.
    if (ground.back().x < ground.front().x)
        std::reverse(ground.begin(), ground.end());
    for (const CDPoint& p : ground)
        if (p.y < bottom)
            return nullptr; // the bottom must not lie above the ground
    // region: ground left to right, then down the right end, along the bottom, up the left end
    std::vector<CDPoint> ring = ground;
    ring.emplace_back(ground.back().x, bottom);
    ring.emplace_back(ground.front().x, bottom);
    std::reverse(ring.begin(), ring.end()); // counter-clockwise
    std::vector<std::vector<CDPoint>> lines;
    for (int i = 1; i < GetSize(); ++i)
        if (const CShape* s = GetAt(i))
            lines.push_back(s->ValidPoints());
    auto faces = Geo::SplitRegion(ring, lines);
    if (faces.empty())
        return nullptr;
    // Orders the strata from top to bottom by the height of their centroids.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const auto& a, const auto& b) { return Geo::Centroid(a).y > Geo::Centroid(b).y; });
    auto* arr = new CShapeArray;
    for (const auto& f : faces) {
        auto* s = new CSpStratum;
        for (const auto& p : f)
            s->Add(new CDPoint(p.x, p.y));
        s->Add(new CDPoint(f.front().x, f.front().y));
        arr->Add(s);
    }
    return arr;
}

// Turns the edges that polygons have in common back into lines; outer edges belong to one polygon
// and drop out. Returns null when nothing is shared.
CShapeArray* CShapeArray::CreateStratumlinesFromStratumpoly(int) const {
    std::vector<std::vector<CDPoint>> rings;
    for (CShape* s : m_aShapes)
        if (s)
            rings.push_back(Geo::OpenRing(s->ValidPoints()));
    const auto chains = Geo::SharedEdgeChains(rings);
    if (chains.empty())
        return nullptr;
    auto* arr = new CShapeArray;
    int n = 1;
    // Copied by value because the chain may be reversed so that the line runs from left to right.
    for (auto chain : chains) {
        if (chain.front().x > chain.back().x)
            std::reverse(chain.begin(), chain.end());
        auto* line = new CSpStratumLine(QStringLiteral("地層線%1").arg(n++));
        for (const auto& p : chain)
            line->Add(new CDPoint(p.x, p.y));
        arr->Add(line);
    }
    return arr;
}
