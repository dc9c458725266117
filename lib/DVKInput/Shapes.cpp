/*
 * Implements the shape kinds of a slope section on top of the CShape point list: the ground with
 * its stratum polygons, water levels, slip surfaces, surface loads, borings and strata. A slip
 * surface keeps style and strength data per point, held in step with the points through the hooks
 * that CShape offers. For drawing, CreateDrawObj turns those styles into arcs and short chords,
 * CorrectSlideObj cuts the result at the ground, and TransSpSlide turns a drawn curve back into
 * editable points. Loaded strata carry a property index but no property pointer, so
 * BindStratumProps has to run before their properties can be read.
 */
#include "Shapes.h"

#include "SerialHelpers.h"
#include "Geometry.h"
#include "StratumProp.h"

#include <algorithm>
#include <cmath>

// One set of values shared by every slip surface, not one per object. The stretch values are
// written and read by SerializeStrechStatus, apart from the surfaces themselves.
BOOL CSpSlideFace::m_bDrawCorrect = TRUE;
int CSpSlideFace::stretchTypeTail = 0;
int CSpSlideFace::stretchTypeHead = 0;
double CSpSlideFace::stretchAngleTail = 0.0;
double CSpSlideFace::stretchAngleHead = 0.0;
int CSpSlideFace::stretchStrengthTail = -1;
int CSpSlideFace::stretchStrengthHead = -1;
BOOL CSpStratum::m_bShowName = TRUE;

namespace {
constexpr int32_t kMaxPolygons = 100000;
constexpr double kArcStep = 0.5 * DVK_PI / 180.0; // discretisation of drawn arcs, rad

} // namespace

// --- CSpTopograph ---

CSpTopograph::CSpTopograph(const CSpTopograph& o) : CShape(o) {
    // Cloned so that each topography owns its own polygons; sharing the pointer would delete them
    // twice.
    if (o.m_pPolyArray)
        m_pPolyArray.reset(o.m_pPolyArray->CloneAll());
}

CSpTopograph& CSpTopograph::operator=(const CSpTopograph& o) {
    if (this != &o) {
        CShape::operator=(o);
        // The clone is made before reset deletes the old polygons. A source without polygons
        // clears the set here as well.
        m_pPolyArray.reset(o.m_pPolyArray ? o.m_pPolyArray->CloneAll() : nullptr);
    }
    return *this;
}

void CSpTopograph::SetPolyArray(CShapeArray* polys) {
    // Takes ownership of polys, and null drops the present set. Passing the array already held
    // must do nothing, because reset with the same pointer would delete the array and keep it.
    if (polys != m_pPolyArray.get())
        m_pPolyArray.reset(polys);
}

CSpStratum* CSpTopograph::AddNewStratum() {
    // The array is made on first use. The returned stratum belongs to it, so the caller may fill
    // it in but must not delete it.
    if (!m_pPolyArray)
        m_pPolyArray.reset(new CShapeArray);
    auto* s = new CSpStratum;
    m_pPolyArray->Add(s);
    return s;
}

// Compares addresses, not contents, so it finds a polygon only once its property pointer is set.
// With several polygons of the same property the first in the array wins.
CSpStratum* CSpTopograph::FindStratumFromProp(const CStratumProp* prop) const {
    if (!m_pPolyArray || !prop)
        return nullptr;
    for (CShape* s : *m_pPolyArray)
        if (auto* p = dynamic_cast<CSpStratum*>(s); p && p->GetPropPtr() == prop)
            return p;
    return nullptr;
}

BOOL CSpTopograph::IsRightUpper() const {
    const std::vector<CDPoint> v = ValidPoints();
    if (v.size() < 2)
        return TRUE;
    // The ends are ordered by x first, so the direction in which the line was drawn does not
    // matter: a line from (10, 5) to (0, 2) still counts as rising to the right. Level ground and
    // lines with fewer than two valid points also give TRUE.
    const CDPoint& l = v.front().x <= v.back().x ? v.front() : v.back();
    const CDPoint& r = v.front().x <= v.back().x ? v.back() : v.front();
    return r.y >= l.y ? TRUE : FALSE;
}

void CSpTopograph::BindStratumProps(const std::vector<CStratumProp*>& props) {
    if (!m_pPolyArray)
        return;
    for (CShape* s : *m_pPolyArray) {
        auto* p = dynamic_cast<CSpStratum*>(s);
        if (!p)
            continue;
        // The property ID is an index into props. An ID of -1 or one past the end, such as 3 with
        // three properties, leaves the polygon without a property instead of reading outside the
        // vector.
        const int id = p->GetPropID();
        p->SetPropPtr(id >= 0 && id < static_cast<int>(props.size()) ? props[id] : nullptr);
    }
}

// The layout is a presence flag, the count, the active index, then for each entry its own presence
// flag and data. Both branches have to keep this order.
void CSpTopograph::SerializeExtra(CArchive& ar) {
    if (ar.IsStoring()) {
        if (!DvkSer::Presence(ar, m_pPolyArray != nullptr))
            return;
        ar.WriteCount(m_pPolyArray->GetSize());
        ar << static_cast<int32_t>(m_pPolyArray->GetActive());
        for (CShape* s : *m_pPolyArray)
            if (DvkSer::Presence(ar, s != nullptr))
                s->Serialize(ar);
    } else {
        if (!DvkSer::Presence(ar, false)) {
            m_pPolyArray.reset();
            return;
        }
        const int32_t n = ar.ReadCount(kMaxPolygons);
        int32_t active;
        ar >> active;
        // -1 means no active polygon; with n = 0 it is the one value that passes.
        CArchive::Check(active >= -1 && active < n, "bad active polygon");
        // The new set is built in a local owner and moved in at the end, so an exception on the
        // way frees the partial set and leaves the previous polygons in place.
        OwnedShapeArray polys(new CShapeArray);
        for (int32_t i = 0; i < n; ++i) {
            // Entries stored as null come back as null, which keeps the positions, and with them
            // the active index, valid. Every other entry is created as a CSpStratum.
            std::unique_ptr<CSpStratum> s(DvkSer::Presence(ar, false) ? new CSpStratum : nullptr);
            if (s)
                s->Serialize(ar);
            polys->Add(s.release());
        }
        polys->SetActive(active);
        m_pPolyArray = std::move(polys);
    }
}

// --- CSpWaterLevel ---

CSpWaterLevel* CSpWaterLevel::CreateFitSuii(const CShape* topography, const CShape* templ) {
    // The caller owns the result, which is an empty level when there is no template.
    auto* w = new CSpWaterLevel;
    if (!templ)
        return w;
    w->SetName(templ->GetName());
    for (int i = 0; i < templ->GetSize(); ++i) {
        CDPoint p = *templ->GetAt(i);
        if (topography && p.IsValidPoint()) {
            const double g = topography->GetY(p.x);
            // A point above the ground is lowered to it at the same x: water at 12 over ground at
            // 10 becomes 10, water at 8 stays. Missing points, and points where the ground has no
            // value, are copied unchanged.
            if (isvalids(g) && p.y > g)
                p.y = g;
        }
        w->Add(new CDPoint(p));
    }
    return w;
}

// --- CSpSlideFace ---

void CSpSlideFace::EnsureData(int n) {
    // Grows the three vectors to at least n entries and never shortens them. The fill values
    // (style 0, strength type 2, index -1) are the defaults used throughout this class, so keep
    // them equal in SetStrengthSize, OnPointInserted and OnPointsReversed.
    if (static_cast<int>(m_aStyle.size()) < n)
        m_aStyle.resize(n, 0);
    if (static_cast<int>(m_aStrengthType.size()) < n)
        m_aStrengthType.resize(n, 2);
    if (static_cast<int>(m_aStrengthIndex.size()) < n)
        m_aStrengthIndex.resize(n, -1);
}

UINT CSpSlideFace::GetStyle(int i) const {
    return i >= 0 && i < static_cast<int>(m_aStyle.size()) ? static_cast<UINT>(m_aStyle[i]) : 0u;
}

void CSpSlideFace::SetStyle(int i, int style) {
    // The data may be longer than the point list when it was sized ahead, so the limit is the
    // larger of the two. After EnsureData the index is inside the vector in either case. Values
    // outside 0 to 5 are ignored, since loading would reject them.
    if (i < 0 || i >= std::max(GetSize(), static_cast<int>(m_aStyle.size())) || style < 0 || style > 5)
        return;
    EnsureData(GetSize());
    m_aStyle[i] = style;
}

WORD CSpSlideFace::GetStrengthType(int i) const {
    return i >= 0 && i < static_cast<int>(m_aStrengthType.size()) ? static_cast<WORD>(m_aStrengthType[i])
                                                                  : WORD(2);
}

void CSpSlideFace::SetStrengthType(int i, int type) {
    if (i < 0 || i >= std::max(GetSize(), static_cast<int>(m_aStrengthType.size())) || type < 0 || type > 5)
        return;
    EnsureData(GetSize());
    m_aStrengthType[i] = type;
}

int CSpSlideFace::GetStrengthIndex(int i) const {
    return i >= 0 && i < static_cast<int>(m_aStrengthIndex.size()) ? m_aStrengthIndex[i] : -1;
}

void CSpSlideFace::SetStrengthIndex(int i, int index) {
    // Just the position is checked here; the index itself is stored as given.
    if (i < 0 || i >= std::max(GetSize(), static_cast<int>(m_aStrengthIndex.size())))
        return;
    EnsureData(GetSize());
    m_aStrengthIndex[i] = index;
}

// Sets all three vectors to exactly n entries, cutting longer ones, unlike EnsureData. It may be
// called before the points are added; OnPointInserted then leaves the prepared entries alone.
void CSpSlideFace::SetStrengthSize(int n) {
    n = std::max(0, n);
    m_aStyle.resize(n, 0);
    m_aStrengthType.resize(n, 2);
    m_aStrengthIndex.resize(n, -1);
}

void CSpSlideFace::InsertPoint(int i, const CDPoint& p, int style, int strengthType, int strengthIndex) {
    // The point goes in first because the insertion hook makes room for entry i in the three
    // vectors; the writes below rely on that entry. Out-of-range styles and strength types are
    // clamped here, whereas the setters ignore them.
    i = std::clamp(i, 0, GetSize());
    InsertAt(i, new CDPoint(p));
    m_aStyle[i] = std::clamp(style, 0, 5);
    m_aStrengthType[i] = std::clamp(strengthType, 0, 5);
    m_aStrengthIndex[i] = strengthIndex;
}

QString CSpSlideFace::GetStyleString(int i) const {
    // Styles 1 to 5 share the arc label, as they differ only in how CreateDrawObj finds the
    // circle.
    return GetStyle(i) == 0 ? QStringLiteral("直線") : QStringLiteral("円弧");
}

void CSpSlideFace::GetOR(double& x, double& y, double& r) const {
    x = m_dOX;
    y = m_dOY;
    r = m_dOR;
}

void CSpSlideFace::SetOR(double x, double y, double r) {
    m_dOX = x;
    m_dOY = y;
    m_dOR = r;
}

void CSpSlideFace::OnPointInserted(int i) {
    // data sized ahead of the points (SetStrengthSize before the points were added) stays as it is
    if (static_cast<int>(m_aStyle.size()) >= GetSize())
        return;
    // GetSize already counts the new point, so the data is first filled up to the old size. Going
    // from 3 to 4 points with i = 1, the vectors are padded to 3 and a default entry is put in at
    // 1; the old entries 1 and 2 move on with their points.
    EnsureData(GetSize() - 1);
    m_aStyle.insert(m_aStyle.begin() + std::min<size_t>(i, m_aStyle.size()), 0);
    m_aStrengthType.insert(m_aStrengthType.begin() + std::min<size_t>(i, m_aStrengthType.size()), 2);
    m_aStrengthIndex.insert(m_aStrengthIndex.begin() + std::min<size_t>(i, m_aStrengthIndex.size()), -1);
}

void CSpSlideFace::OnPointRemoved(int i) {
    // Each vector is tested by itself because their lengths may differ. The removed point takes
    // its own entry with it, so the segment before it keeps its style and now runs on to the next
    // point.
    if (i < static_cast<int>(m_aStyle.size()))
        m_aStyle.erase(m_aStyle.begin() + i);
    if (i < static_cast<int>(m_aStrengthType.size()))
        m_aStrengthType.erase(m_aStrengthType.begin() + i);
    if (i < static_cast<int>(m_aStrengthIndex.size()))
        m_aStrengthIndex.erase(m_aStrengthIndex.begin() + i);
}

void CSpSlideFace::OnPointsResized(int n) {
    SetStrengthSize(n);
}

void CSpSlideFace::OnPointsReversed() {
    // a style belongs to the segment that starts at its point: reversed, segment i..i+1 starts at
    // the other end, so styles and strengths shift by one
    const int n = GetSize();
    EnsureData(n);
    // With n = 4 and entries a, b, c, d the result is c, b, a, fill: segment 2-3 becomes segment
    // 0-1. The entry d is dropped because the last point starts no segment.
    auto shift = [n](std::vector<int>& v, int fill) {
        std::vector<int> r(n, fill);
        for (int i = 0; i + 1 < n; ++i)
            r[n - 2 - i] = v[i];
        v.swap(r);
    };
    shift(m_aStyle, 0);
    shift(m_aStrengthType, 2);
    shift(m_aStrengthIndex, -1);
}

void CSpSlideFace::SerializeExtra(CArchive& ar) {
    const int ver = QuorGetDocVer();
    // Brings the three vectors to the point count before writing, so that the length check made on
    // loading holds.
    if (ar.IsStoring())
        SetStrengthSize(GetSize());
    DvkSer::IntVector(ar, m_aStyle, 1000000);
    if (ver >= DocVer::strength) {
        DvkSer::IntVector(ar, m_aStrengthType, 1000000);
        DvkSer::IntVector(ar, m_aStrengthIndex, 1000000);
    } else if (ar.IsLoading()) {
        // Documents older than the strength data get the defaults for every point, which also
        // satisfies the length check below.
        m_aStrengthType.assign(GetSize(), 2);
        m_aStrengthIndex.assign(GetSize(), -1);
    }
    DvkSer::Double(ar, m_dOX);
    DvkSer::Double(ar, m_dOY);
    DvkSer::Double(ar, m_dOR);
    if (ar.IsLoading()) {
        CArchive::Check(static_cast<int>(m_aStyle.size()) == GetSize() &&
                            static_cast<int>(m_aStrengthType.size()) == GetSize() &&
                            static_cast<int>(m_aStrengthIndex.size()) == GetSize(),
                        "slip-surface data does not match its points");
        for (int i = 0; i < GetSize(); ++i)
            CArchive::Check(m_aStyle[i] >= 0 && m_aStyle[i] <= 5 && m_aStrengthType[i] >= 0 &&
                                m_aStrengthType[i] <= 5,
                            "bad segment style or strength type");
    }
}

void CSpSlideFace::SerializeStrechStatus(CArchive& ar) {
    // Works on local copies so that the shared values change only after both range checks, and a
    // rejected document leaves them as they were.
    int tail = stretchTypeTail, head = stretchTypeHead;
    double aTail = stretchAngleTail, aHead = stretchAngleHead;
    int sTail = stretchStrengthTail, sHead = stretchStrengthHead;
    DvkSer::Int(ar, tail);
    DvkSer::Int(ar, head);
    DvkSer::Double(ar, aTail);
    DvkSer::Double(ar, aHead);
    if (QuorGetDocVer() >= DocVer::crackStrength) {
        DvkSer::Int(ar, sTail);
        DvkSer::Int(ar, sHead);
    }
    if (ar.IsLoading()) {
        CArchive::Check(tail >= 0 && tail <= 3 && head >= 0 && head <= 2, "bad stretch type");
        CArchive::Check(sTail >= -1 && sTail <= 5 && sHead >= -1 && sHead <= 5, "bad stretch strength");
        stretchTypeTail = tail;
        stretchTypeHead = head;
        stretchAngleTail = aTail;
        stretchAngleHead = aHead;
        stretchStrengthTail = sTail;
        stretchStrengthHead = sHead;
    }
}

namespace {
CDPoint Unit(double x, double y) {
    const double l = std::hypot(x, y);
    // A zero-length direction gives a zero vector instead of a division by zero;
    // CentreTangentThrough then finds a zero denominator and reports failure.
    return l > 0.0 ? CDPoint(x / l, y / l) : CDPoint(0.0, 0.0);
}
// Left normal of a direction.
CDPoint Normal(const CDPoint& d) {
    return CDPoint(-d.y, d.x);
}
double Dot(const CDPoint& a, const CDPoint& b) {
    return a.x * b.x + a.y * b.y;
}

// The arc direction that leaves p moving along d on the circle around c.
bool CcwAt(const CDPoint& c, const CDPoint& p, const CDPoint& d) {
    // For centre (0, 0) and p = (1, 0) the tangent is (0, 1), so a direction pointing up means
    // counter-clockwise.
    const CDPoint t(-(p.y - c.y), p.x - c.x); // counter-clockwise tangent
    return Dot(t, d) > 0.0;
}

// Centre of the circle tangent to direction d at p that passes through q; false when degenerate.
bool CentreTangentThrough(const CDPoint& p, const CDPoint& d, const CDPoint& q, CDPoint& c) {
    // The centre lies on the normal at p, at p + s * n, and must be as far from q as from p, which
    // gives s = |pq|² / (2 n·pq). For p = (0, 0), d = (1, 0), q = (1, 1) this is 2 / 2 = 1 and the
    // centre is (0, 1). When q lies on the tangent itself the denominator vanishes and there is no
    // circle.
    const CDPoint n = Normal(Unit(d.x, d.y));
    const CDPoint pq(q.x - p.x, q.y - p.y);
    const double den = 2.0 * Dot(n, pq);
    if (std::fabs(den) < 1e-12)
        return false;
    const double s = Dot(pq, pq) / den;
    c = CDPoint(p.x + s * n.x, p.y + s * n.y);
    return true;
}

// Circle tangent at p to line 1 (direction d1) and tangent to line 2 (through q, direction d2),
// running from p along d1 and leaving along d2. Gives the centre and the tangent point on line 2.
bool CentreTwoTangents(const CDPoint& p, const CDPoint& d1, const CDPoint& q, const CDPoint& d2, CDPoint& c,
                       CDPoint& t) {
    const CDPoint u1 = Unit(d1.x, d1.y), u2 = Unit(d2.x, d2.y);
    const CDPoint n1 = Normal(u1), n2 = Normal(u2);
    const double k = Dot(n2, CDPoint(p.x - q.x, p.y - q.y));
    const double m = Dot(n1, n2);
    for (double sign : {1.0, -1.0}) {
        const double den = sign - m;
        if (std::fabs(den) < 1e-12)
            continue;
        const double s = k / den;
        if (std::fabs(s) < 1e-9)
            continue;
        const CDPoint cc(p.x + s * n1.x, p.y + s * n1.y);
        const double dist = k + s * m; // signed distance of the centre from line 2
        const CDPoint tt(cc.x - dist * n2.x, cc.y - dist * n2.y);
        const bool ccw = CcwAt(cc, p, u1);
        const CDPoint tan(-(tt.y - cc.y), tt.x - cc.x);
        // Both signs can give a circle that touches the two lines. Accepted is the one whose
        // turning sense at p also leads along d2 at the tangent point, so the path does not double
        // back.
        if ((Dot(tan, u2) > 0.0) == ccw) {
            c = cc;
            t = tt;
            return true;
        }
    }
    return false;
}
} // namespace

CSlideDrawObj* CSpSlideFace::CreateDrawObj() const {
    // Missing points are dropped together with their styles, so st[i] stays the style of the
    // segment starting at p[i]. Indices below refer to these valid points. The caller owns the
    // result, which is null with fewer than two of them.
    std::vector<CDPoint> p;
    std::vector<int> st;
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i)->IsValidPoint()) {
            p.push_back(*GetAt(i));
            st.push_back(static_cast<int>(GetStyle(i)));
        }
    }
    const int n = static_cast<int>(p.size());
    if (n < 2)
        return nullptr;
    auto* obj = new CSlideDrawObj(GetName());
    auto last = [obj]() { return obj->GetAt(obj->GetSize() - 1); };
    // A point's flag is the index of the arc on which its following segment lies, or -1 for a
    // straight one. The arc's start is already in the object, so it just gets its flag, and adding
    // begins at j = 1. Four points on arc 0 end up with flags 0, 0, 0, -1.
    auto addArc = [&](const CArc& arc) {
        const int k = obj->AddArc(arc);
        const std::vector<CDPoint> pts = arc.Discretize(kArcStep);
        last()->SetFlag(k);
        for (size_t j = 1; j < pts.size(); ++j)
            obj->Add(new CDPoint(pts[j].x, pts[j].y, j + 1 < pts.size() ? k : -1));
    };
    obj->Add(new CDPoint(p[0].x, p[0].y, -1));
    int i = 0;
    while (i < n - 1) {
        // Continues from the end of what is drawn so far, which is not p[i] after a style 4 arc:
        // that one ends at its tangent point.
        const CDPoint cur = *last();
        const int s = st[i];
        CDPoint c, t;
        bool done = false;
        if (s == 1 && i + 2 < n) {
            const CDPoint& a = cur;
            const CDPoint& b = p[i + 1];
            const CDPoint& e = p[i + 2];
            // Style 1 is the circle through three points. d is four times the signed triangle
            // area, so it vanishes when they lie on one line. For (1, 0), (0, 1), (-1, 0) d is 4
            // and the centre (0, 0). The arc covers two segments, hence the step of 2, and the
            // style of the middle point is not read.
            const double d = 2.0 * (a.x * (b.y - e.y) + b.x * (e.y - a.y) + e.x * (a.y - b.y));
            if (std::fabs(d) > 1e-12) {
                const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y,
                             e2 = e.x * e.x + e.y * e.y;
                const double cx = (a2 * (b.y - e.y) + b2 * (e.y - a.y) + e2 * (a.y - b.y)) / d;
                const double cy = (a2 * (e.x - b.x) + b2 * (a.x - e.x) + e2 * (b.x - a.x)) / d;
                const bool ccw = (b.x - a.x) * (e.y - b.y) - (b.y - a.y) * (e.x - b.x) > 0.0;
                addArc(CArc::FromEnds(cx, cy, a, e, ccw));
                i += 2;
                done = true;
            }
        } else if (s == 2 && i + 2 < n) {
            // Style 2 ends tangent to the segment that follows, so the circle is fixed by the
            // direction at p[i + 1] and passes through the current point.
            const CDPoint d(p[i + 2].x - p[i + 1].x, p[i + 2].y - p[i + 1].y);
            if (CentreTangentThrough(p[i + 1], d, cur, c)) {
                addArc(CArc::FromEnds(c.x, c.y, cur, p[i + 1], CcwAt(c, p[i + 1], d)));
                ++i;
                done = true;
            }
        } else if (s == 3 && i >= 1) {
            // Style 3 starts tangent to the preceding segment and passes through p[i + 1].
            const CDPoint d(cur.x - p[i - 1].x, cur.y - p[i - 1].y);
            if (CentreTangentThrough(cur, d, p[i + 1], c)) {
                addArc(CArc::FromEnds(c.x, c.y, cur, p[i + 1], CcwAt(c, cur, d)));
                ++i;
                done = true;
            }
        } else if (s == 4 && i >= 1 && i + 2 < n) {
            // Style 4 is tangent to both neighbouring segments with its start fixed. It ends at t
            // on the line of the following segment, and t takes the place of p[i + 1].
            const CDPoint d1(cur.x - p[i - 1].x, cur.y - p[i - 1].y);
            const CDPoint d2(p[i + 2].x - p[i + 1].x, p[i + 2].y - p[i + 1].y);
            if (CentreTwoTangents(cur, d1, p[i + 1], d2, c, t)) {
                addArc(CArc::FromEnds(c.x, c.y, cur, t, CcwAt(c, cur, d1)));
                ++i; // the next segment starts at the tangent point
                done = true;
            }
        } else if (s == 5 && i >= 1 && i + 2 < n) {
            // mirror of style 4: run backwards from the fixed end along the following segment
            const CDPoint d2(p[i + 1].x - p[i + 2].x, p[i + 1].y - p[i + 2].y);
            const CDPoint d1(p[i - 1].x - cur.x, p[i - 1].y - cur.y);
            if (CentreTwoTangents(p[i + 1], d2, cur, d1, c, t)) {
                // the start slides back along the preceding segment to the tangent point
                last()->x = t.x;
                last()->y = t.y;
                // CcwAt describes the backward run from p[i + 1], so the sense is inverted for the
                // arc drawn forwards from t.
                addArc(CArc::FromEnds(c.x, c.y, t, p[i + 1], !CcwAt(c, p[i + 1], d2)));
                ++i;
                done = true;
            }
        }
        // A style that lacks the neighbours it needs, such as 3 on the first segment, or whose
        // circle is degenerate, is drawn straight. This also guarantees that the loop advances.
        if (!done) {
            obj->Add(new CDPoint(p[i + 1].x, p[i + 1].y, -1));
            ++i;
        }
    }
    return obj;
}

void CSpSlideFace::CorrectSlideObj(const CShape* topography, CShapeArray& out, bool) const {
    // Each stretch of the curve at or below the ground goes to out as an object of its own. Since
    // out does not own its elements, the caller has to delete them. Without a topography the whole
    // curve is passed on.
    std::unique_ptr<CSlideDrawObj> obj(CreateDrawObj());
    if (!obj)
        return;
    if (!topography) {
        out.Add(obj.release());
        return;
    }
    auto below = [topography](const CDPoint& q) {
        const double g = topography->GetY(q.x);
        // The small margin keeps points lying on the ground inside despite rounding. Where the
        // ground has no value a point counts as outside.
        return isvalids(g) && q.y <= g + 1e-9;
    };
    CSlideDrawObj* piece = nullptr;
    auto startPiece = [&]() {
        piece = new CSlideDrawObj(GetName());
        // Every piece receives all arcs in their original order, because the point flags are
        // indices into that list.
        for (int k = 0; k < obj->GetArcCount(); ++k)
            piece->AddArc(*obj->GetArcAt(k));
        out.Add(piece);
    };
    for (int i = 0; i < obj->GetSize(); ++i) {
        const CDPoint& q = *obj->GetAt(i);
        const bool in = below(q);
        if (i > 0) {
            const CDPoint& prev = *obj->GetAt(i - 1);
            if (in != below(prev)) {
                CDPoint x;
                if (topography->GetCrossPoint(prev, q, 1e-9, x)) {
                    // On entering, the crossing starts the rest of the segment that began at prev
                    // and so takes over its flag. On leaving, it is the last point of the piece
                    // and starts nothing.
                    x.SetFlag(in ? prev.GetFlag() : -1);
                    if (in) {
                        startPiece();
                        piece->Add(new CDPoint(x));
                    } else if (piece) {
                        piece->Add(new CDPoint(x));
                        piece = nullptr;
                    }
                }
            }
        } else if (in) {
            startPiece();
        }
        if (in) {
            if (!piece)
                startPiece();
            piece->Add(new CDPoint(q));
        }
    }
}

// --- CSlideDrawObj ---

CArc* CSlideDrawObj::GetArcFromPointIndex(int i) {
    const CDPoint* p = GetAt(i);
    return p ? GetArcAt(p->GetFlag()) : nullptr;
}

CArc* CSlideDrawObj::GetArc(double x) {
    // Compares x with the two arc ends only, and returns the first match where arcs share an x.
    for (auto& a : m_aArcs) {
        const CDPoint s = a.GetStart(), e = a.GetEnd();
        if (IsRangeValue(s.x, e.x, x, 1e-9))
            return &a;
    }
    return nullptr;
}

void CSlideDrawObj::CutAtX(double x, CShapeArray& out) const {
    // Left and right follow the point order. Both parts carry all arcs so that the flags stay
    // valid, and both are added to out even when x misses the line; the right one is then empty.
    auto* left = new CSlideDrawObj(GetName());
    auto* right = new CSlideDrawObj(GetName());
    for (const auto& a : m_aArcs) {
        left->AddArc(a);
        right->AddArc(a);
    }
    bool cut = false;
    for (int i = 0; i < GetSize(); ++i) {
        const CDPoint& q = *GetAt(i);
        if (!cut && i > 0) {
            const CDPoint& prev = *GetAt(i - 1);
            // Vertical segments are passed over, since the interpolation divides by the x
            // difference. Between (0, 10) and (4, 6) a cut at x = 1 gives t = 0.25 and y = 9.
            if (IsRangeValue(prev.x, q.x, x, 0.0) && prev.x != q.x) {
                const double t = (x - prev.x) / (q.x - prev.x);
                const CDPoint c(x, prev.y + t * (q.y - prev.y), prev.GetFlag());
                left->Add(new CDPoint(c.x, c.y, -1));
                right->Add(new CDPoint(c));
                cut = true;
                if (t >= 1.0)
                    continue;
            }
        }
        (cut ? right : left)->Add(new CDPoint(q));
    }
    out.Add(left);
    out.Add(right);
}

CSpSlideFace* CSlideDrawObj::TransSpSlide(int) const {
    auto* f = new CSpSlideFace(GetName());
    int i = 0;
    const int n = GetSize();
    while (i < n) {
        const CDPoint& q = *GetAt(i);
        const int k = q.GetFlag();
        if (k >= 0 && k < GetArcCount() && i + 1 < n) {
            const CArc& a = m_aArcs[k];
            // Runs to the first point that no longer carries flag k, which is the arc's end: flags
            // 0, 0, 0, -1 from i = 0 give j = 3. The chords between are replaced by start and mid
            // point, and with the end point they form the three points that style 1 needs.
            int j = i;
            while (j + 1 < n && GetAt(j)->GetFlag() == k)
                ++j;
            const CDPoint mid = a.GetMid(0.5);
            // A drawn curve holds no strength data, so the points get the default type 2 and index
            // -1.
            f->InsertPoint(f->GetSize(), CDPoint(q.x, q.y), 1, 2, -1);
            f->InsertPoint(f->GetSize(), CDPoint(mid.x, mid.y), 0, 2, -1);
            i = j; // the arc's end point starts what follows
            if (i == n - 1) {
                f->InsertPoint(f->GetSize(), CDPoint(GetAt(i)->x, GetAt(i)->y), 0, 2, -1);
                break;
            }
            continue;
        }
        f->InsertPoint(f->GetSize(), CDPoint(q.x, q.y), 0, 2, -1);
        ++i;
    }
    // A slip surface stores a single centre and radius; they are taken from the first arc.
    if (const CArc* a = m_aArcs.empty() ? nullptr : &m_aArcs.front())
        f->SetOR(a->m_cx, a->m_cy, a->m_r);
    return f;
}

// --- CSpOverLoad ---

BOOL CSpOverLoad::IsValidSettings() const {
    // Direction 3 is the one that uses the load's own angle. A concentrated load needs one
    // position and value, a spread load two different positions, because CalcQ divides by their
    // distance.
    if (m_nDirection == 3 && !isvalids(m_dAngle))
        return FALSE;
    if (IsSyutyu())
        return isvalids(m_dX1) && isvalids(m_dQ1);
    return isvalids(m_dX1) && isvalids(m_dX2) && isvalids(m_dQ1) && isvalids(m_dQ2) && m_dX1 != m_dX2;
}

BOOL CSpOverLoad::IsInRange(double x1, double x2) const {
    if (x1 > x2)
        std::swap(x1, x2);
    // a concentrated load on the edge between two stretches acts on the right one, as the calculation
    // applies it to the slice it stands at the left edge of
    if (IsSyutyu())
        return isvalids(m_dX1) && m_dX1 >= x1 && m_dX1 < x2;
    if (!isvalids(m_dX1) || !isvalids(m_dX2))
        return FALSE;
    const double a = std::min(m_dX1, m_dX2), b = std::max(m_dX1, m_dX2);
    // Touching at an edge is not enough: a load from 2 to 5 and a stretch from 5 to 8 overlap by 0
    // and give FALSE.
    return std::min(b, x2) - std::max(a, x1) > 0.0;
}

double CSpOverLoad::GetSyutyuAngle() const {
    // Degrees from straight down; CalcQ turns -90 into a push to the right and 90 into one to the
    // left. Despite its name it is used there for spread loads too.
    switch (m_nDirection) {
    case 1:
        return -90.0;
    case 2:
        return 90.0;
    case 3:
        return isvalids(m_dAngle) ? m_dAngle : 0.0;
    default:
        return 0.0;
    }
}

void CSpOverLoad::SetDrawingData(const CShape* topography, double) {
    RemoveAll();
    if (!topography || !isvalids(m_dX1))
        return;
    if (IsSyutyu() || !isvalids(m_dX2)) {
        Add(m_dX1, topography->GetY(m_dX1));
        return;
    }
    const double a = std::min(m_dX1, m_dX2), b = std::max(m_dX1, m_dX2);
    Add(a, topography->GetY(a));
    // The load line follows the ground between its ends. The strict comparison keeps a ground
    // vertex at a or b from being added twice.
    for (const CDPoint& p : topography->ValidPoints())
        if (p.x > a && p.x < b)
            Add(p.x, p.y);
    Add(b, topography->GetY(b));
}

BOOL CSpOverLoad::CalcQ(BOOL rightUpper, double xL, double xR, double, double alpha, sKaju& out) const {
    // Cleared first, so a refused load leaves zeroed or default results rather than those of an
    // earlier slice.
    out.Init();
    if (!IsValidSettings() || !IsInRange(xL, xR))
        return FALSE;
    double total = 0.0;
    if (IsSyutyu()) {
        out.Q = m_dQ1;
        total = m_dQ1;
    } else {
        const double a = std::min(m_dX1, m_dX2), b = std::max(m_dX1, m_dX2);
        // The intensities are swapped along with the positions, so qa belongs to the left end
        // whichever way the load was entered.
        const double qa = m_dX1 <= m_dX2 ? m_dQ1 : m_dQ2, qb = m_dX1 <= m_dX2 ? m_dQ2 : m_dQ1;
        auto q = [&](double x) { return x < a || x > b ? 0.0 : qa + (qb - qa) * (x - a) / (b - a); };
        const double l = std::max(a, xL), r = std::min(b, xR);
        out.q1 = q(xL);
        out.q2 = q(xR);
        // Trapezoid over the part of the slice under the load. A load from 10 at x = 0 to 20 at x
        // = 10 on a slice from 8 to 12 gives 0.5 * (18 + 20) * 2 = 38, while q2 at x = 12 is 0. xL
        // must not exceed xR, or the width turns negative.
        total = 0.5 * (q(l) + q(r)) * (r - l);
    }
    // the load turned clockwise from straight down by its angle: a positive angle pushes leftwards
    out.alpha = GetSyutyuAngle();
    const double a = out.alpha * DVK_PI / 180.0;
    const double qv = total * std::cos(a);  // downwards
    const double qh = -total * std::sin(a); // positive to the right
    // sliding runs downhill: to the left when the ground rises to the right
    const double dir = rightUpper ? -1.0 : 1.0;
    out.Qh = qh;
    out.QvN = qv * std::cos(alpha);
    out.QvT = qv * std::sin(alpha);
    // Splits the horizontal part on a base inclined by alpha (radians). On ground rising to the
    // right, a leftward push of 10 with alpha at 30 degrees gives QN = -5 and QT = 8.66: it
    // relieves the base and drives the sliding.
    out.QN = out.QvN - dir * qh * std::sin(alpha);
    out.QT = out.QvT + dir * qh * std::cos(alpha);
    return TRUE;
}

double CSpOverLoad::CalcWakuOneSpan() const {
    if (!isvalids(m_dWakuB) || !isvalids(m_dWakuH) || !isvalids(m_dWakuLx) || !isvalids(m_dWakuLy) ||
        !isvalids(m_dGammaC))
        return DVK_NODATA;
    const double b = m_dWakuB / 1000.0, h = m_dWakuH / 1000.0;
    // Both beams of one span minus their crossing, which would otherwise count twice. Width and
    // height come in millimetres, the spans in metres: 300 by 300 with spans of 2 and a unit
    // weight of 24 gives 0.09 * 3.7 * 24 = 7.99.
    double w = b * h * (m_dWakuLx + m_dWakuLy - b) * m_dGammaC;
    // The filling occupies the clear opening between the beams; it is left out if its height or
    // unit weight is missing.
    if (m_bFilling && isvalids(m_dWakuHe) && isvalids(m_dGammaE))
        w += (m_dWakuLx - b) * (m_dWakuLy - b) * m_dWakuHe / 1000.0 * m_dGammaE;
    return w;
}

void CSpOverLoad::SerializeExtra(CArchive& ar) {
    // The same statements write and read, so the order of the fields in these lists is the file
    // format and must not change.
    for (double* v : {&m_dX1, &m_dX2, &m_dQ1, &m_dQ2, &m_dAngle})
        DvkSer::Double(ar, *v);
    for (int* v : {&m_nKind, &m_nDirection, &m_bAddSliding, &m_bAddResisting, &m_bOrdinary, &m_bSeismic,
                   &m_nSecondWord})
        DvkSer::Int(ar, *v);
    if (QuorGetDocVer() >= DocVer::frame) {
        for (double* v : {&m_dWakuB, &m_dWakuH, &m_dWakuHe, &m_dWakuLx, &m_dWakuLy, &m_dGammaC, &m_dGammaE})
            DvkSer::Double(ar, *v);
        DvkSer::Int(ar, m_bFilling);
    }
    if (ar.IsLoading())
        CArchive::Check(m_nKind >= 0 && m_nKind <= 1 && m_nDirection >= 0 && m_nDirection <= 3,
                        "bad load kind or direction");
}

// --- CSpBoring ---

void CSpBoring::SerializeExtra(CArchive& ar) {
    DvkSer::Double(ar, m_dX);
    DvkSer::Double(ar, m_dDepth);
    // No count is stored, so the number of values is part of the format.
    for (double& v : m_aValues)
        DvkSer::Double(ar, v);
}

// --- CSpStratum ---

QString CSpStratum::GetPropString(int i) const {
    // Item numbers are shared with GetPropValue: the texts are here, the numeric items there. An
    // unbound stratum and a number that is not a text both give an empty string.
    if (!m_pProp)
        return {};
    switch (i) {
    case 0:
        return m_pProp->m_strName;
    case 1:
        return m_pProp->m_strSoilName;
    case 18:
        return m_pProp->m_strSauName;
    default:
        return {};
    }
}

double CSpStratum::GetPropValue(int i) const {
    // DVK_NODATA stands for an unbound stratum as well as for an item without a numeric value.
    if (!m_pProp)
        return DVK_NODATA;
    const CStratumProp& p = *m_pProp;
    switch (i) {
    case 2:
        return p.m_dGammaSat;
    case 3:
        return p.m_dGammaT;
    case 4:
        return p.m_dFai;
    case 5:
        return p.m_dC;
    case 6:
        return p.m_dK;
    case 7:
        return p.m_dH;
    case 11:
        return p.m_dPeakC;
    case 12:
        return p.m_dPeakFai;
    case 13:
        return p.m_dResC;
    case 14:
        return p.m_dResFai;
    case 15:
        return p.m_dKx;
    case 16:
        return p.m_dKy;
    case 17:
        return p.m_dSs;
    case 21:
        return p.m_dMeshX;
    case 22:
        return p.m_dMeshY;
    default:
        return DVK_NODATA;
    }
}

int CSpStratum::UseCoef() const {
    return m_pProp ? m_pProp->m_bUseCoef : 0;
}

COLORREF CSpStratum::GetPropColor() const {
    return m_pProp ? m_pProp->m_color : RGB(255, 255, 255);
}

void CSpStratum::SerializeExtra(CArchive& ar) {
    DvkSer::Int(ar, m_nPropID);
    DvkSer::Int(ar, m_nRevFlag);
    if (ar.IsLoading()) {
        // The upper limit depends on the property list, which is not at hand here;
        // BindStratumProps tests it. The pointer is cleared because it would still refer to the
        // property held before loading.
        CArchive::Check(m_nPropID >= -1, "bad property index");
        m_pProp = nullptr;
    }
}

CShape* CreateShapeOfKind(int kind) {
    // The caller owns the new, empty shape. Unknown kinds, including that of a plain line, give
    // null, so the result needs a check; a new shape kind needs a case here.
    switch (kind) {
    case SHAPE_TOPOGRAPH:
        return new CSpTopograph;
    case SHAPE_STRATUMLINE:
        return new CSpStratumLine;
    case SHAPE_WATERLEVEL:
        return new CSpWaterLevel;
    case SHAPE_SLIDEFACE:
        return new CSpSlideFace;
    case SHAPE_OVERLOAD:
        return new CSpOverLoad;
    case SHAPE_BORING:
        return new CSpBoring;
    case SHAPE_STRATUM:
        return new CSpStratum;
    case SHAPE_SLIDEDRAWOBJ:
        return new CSlideDrawObj;
    default:
        return nullptr;
    }
}
