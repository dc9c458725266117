#include "CalcSection.h"

#include <algorithm>
#include <cmath>

using dvkcalc::CDPoint2;
using dvkcalc::CStripLine;

namespace {

constexpr double kEps = 1e-9;

// Height of a polyline (x increasing) at x; DVK_NODATA outside.
double PolylineY(const std::vector<CDPoint2>& line, double x) {
    if (line.size() < 2 || x < line.front().x - kEps || x > line.back().x + kEps)
        return DVK_NODATA;
    auto it =
        std::upper_bound(line.begin(), line.end(), x, [](double v, const CDPoint2& p) { return v < p.x; });
    size_t i = (size_t)std::clamp<ptrdiff_t>(it - line.begin(), 1, (ptrdiff_t)line.size() - 1);
    const CDPoint2& a = line[i - 1];
    const CDPoint2& b = line[i];
    double dx = b.x - a.x;
    if (dx <= 0.0)
        return b.y;
    return a.y + (b.y - a.y) * (x - a.x) / dx;
}

struct Seg {
    CDPoint2 a, b; // a.x <= b.x
    int kind;      // 0 ground, 1 water, 2 stratum edge
};

void AddSegments(std::vector<Seg>& segs, const std::vector<CDPoint2>& pts, bool closed, int kind) {
    size_t n = pts.size();
    if (n < 2)
        return;
    size_t m = closed ? n : n - 1;
    for (size_t i = 0; i < m; ++i) {
        CDPoint2 a = pts[i], b = pts[(i + 1) % n];
        if (a.x > b.x)
            std::swap(a, b);
        segs.push_back({a, b, kind});
    }
}

// Whether the segments p and q (p listed first) cross, as Prepare takes a crossing; its x in *x.
bool SegmentsCross(const Seg& p, const Seg& q, double* x) {
    double rx = p.b.x - p.a.x, ry = p.b.y - p.a.y;
    double sx = q.b.x - q.a.x, sy = q.b.y - q.a.y;
    double den = rx * sy - ry * sx;
    if (std::abs(den) < 1e-14)
        return false;
    double qpx = q.a.x - p.a.x, qpy = q.a.y - p.a.y;
    double t = (qpx * sy - qpy * sx) / den;
    double u = (qpx * ry - qpy * rx) / den;
    if ((t > kEps && t < 1 - kEps && u > -kEps && u < 1 + kEps) ||
        (u > kEps && u < 1 - kEps && t > -kEps && t < 1 + kEps)) {
        *x = p.a.x + t * rx;
        return true;
    }
    return false;
}

// The x of every crossing of two segments, in no particular order. Only two kinds of pair can pass the
// test: pairs whose x ranges meet within margin (the tolerance of the test and its rounding, far below
// margin unless the two are nearly parallel), and nearly parallel pairs, whose crossing the rounding can
// put anywhere. Both kinds are found by sorting (by left end, by direction) and every pair of either
// kind is tested as a test of all pairs would test it, so the crossings are the same.
void Crossings(const std::vector<Seg>& segs, std::vector<double>& xs) {
    const size_t n = segs.size();
    if (n < 2)
        return;
    double x0 = segs[0].a.x, x1 = x0, y0 = segs[0].a.y, y1 = y0;
    for (const Seg& s : segs)
        for (const CDPoint2& p : {s.a, s.b}) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    // the rounding of a crossing that is not nearly parallel stays below 1e-10 of the coordinates
    const double margin = 1e-8 * (std::hypot(x1 - x0, y1 - y0) + std::max(std::abs(x0), std::abs(x1)) +
                                  std::max(std::abs(y0), std::abs(y1)) + 1.0);
    auto meet = [&](const Seg& p, const Seg& q) {
        return q.a.x <= p.b.x + margin && p.a.x <= q.b.x + margin;
    };
    auto test = [&](size_t i, size_t j) {
        double x;
        if (SegmentsCross(segs[std::min(i, j)], segs[std::max(i, j)], &x))
            xs.push_back(x);
    };
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t l, size_t r) { return segs[l].a.x < segs[r].a.x; });
    for (size_t k = 0; k < n; ++k)
        for (size_t m = k + 1; m < n && segs[order[m]].a.x <= segs[order[k]].b.x + margin; ++m)
            test(order[k], order[m]);
    // directions in [0, pi); a pair within kWindow of each other (around pi too) is nearly parallel
    constexpr double kPi = 3.14159265358979323846, kWindow = 4e-6;
    std::vector<double> dir(n);
    for (size_t i = 0; i < n; ++i) {
        const double a = std::atan2(segs[i].b.y - segs[i].a.y, segs[i].b.x - segs[i].a.x);
        dir[i] = a < 0.0 ? a + kPi : a;
    }
    std::sort(order.begin(), order.end(), [&](size_t l, size_t r) { return dir[l] < dir[r]; });
    auto parallel = [&](size_t i, size_t j) {
        if (!meet(segs[i], segs[j]))
            test(i, j);
    };
    for (size_t k = 0; k < n; ++k) {
        for (size_t m = k + 1; m < n && dir[order[m]] - dir[order[k]] <= kWindow; ++m)
            parallel(order[k], order[m]);
        // across pi: the first directions after 0 with the last before pi
        for (size_t m = 0; m < k && dir[order[m]] + kPi - dir[order[k]] <= kWindow; ++m)
            if (dir[order[k]] - dir[order[m]] > kWindow)
                parallel(order[k], order[m]);
    }
}

// A stratum's outline with its edges listed by height, for the point-in-polygon test of Prepare's bands:
// the edges that toggle are those a plain walk over every edge toggles, the others are not looked at.
class CIndexedPolygon {
public:
    explicit CIndexedPolygon(const std::vector<CDPoint2>& poly) : m_poly(poly) {
        const size_t n = poly.size();
        if (n < 3)
            return;
        m_x0 = m_x1 = poly[0].x;
        m_y0 = m_y1 = poly[0].y;
        for (const CDPoint2& p : poly) {
            m_x0 = std::min(m_x0, p.x), m_x1 = std::max(m_x1, p.x);
            m_y0 = std::min(m_y0, p.y), m_y1 = std::max(m_y1, p.y);
        }
        m_nBuckets = std::max<size_t>(1, n);
        m_dH = (m_y1 - m_y0) / static_cast<double>(m_nBuckets);
        m_first.assign(m_nBuckets + 1, 0);
        // each edge in the buckets its heights reach, one bucket more at either end against rounding
        auto range = [&](size_t i, size_t& lo, size_t& hi) {
            const CDPoint2& a = poly[i];
            const CDPoint2& b = poly[i == 0 ? n - 1 : i - 1];
            lo = Bucket(std::min(a.y, b.y));
            hi = Bucket(std::max(a.y, b.y));
            lo = lo > 0 ? lo - 1 : 0;
            hi = std::min(hi + 1, m_nBuckets - 1);
        };
        for (size_t i = 0; i < n; ++i) {
            size_t lo, hi;
            range(i, lo, hi);
            for (size_t k = lo; k <= hi; ++k)
                ++m_first[k + 1];
        }
        for (size_t k = 0; k < m_nBuckets; ++k)
            m_first[k + 1] += m_first[k];
        m_edges.resize(m_first.back());
        std::vector<size_t> fill(m_first.begin(), m_first.end() - 1);
        for (size_t i = 0; i < n; ++i) {
            size_t lo, hi;
            range(i, lo, hi);
            for (size_t k = lo; k <= hi; ++k)
                m_edges[fill[k]++] = i;
        }
    }

    // Whether (x, y) lies inside: a horizontal ray towards +x crosses the outline an odd number of times.
    bool Contains(double x, double y) const {
        const size_t n = m_poly.size();
        // outside the heights no edge toggles; beyond the widths every toggle pairs with another
        if (n < 3 || !(y >= m_y0 && y < m_y1))
            return false;
        const double slack = 1e-9 * (std::abs(m_x0) + std::abs(m_x1) + 1.0);
        if (x > m_x1 + slack || x < m_x0 - slack)
            return false;
        bool in = false;
        const size_t k = Bucket(y);
        for (size_t e = m_first[k]; e < m_first[k + 1]; ++e) {
            const size_t i = m_edges[e];
            const CDPoint2& a = m_poly[i];
            const CDPoint2& b = m_poly[i == 0 ? n - 1 : i - 1];
            if ((a.y > y) != (b.y > y)) {
                double xi = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x < xi)
                    in = !in;
            }
        }
        return in;
    }

private:
    size_t Bucket(double y) const {
        if (!(m_dH > 0.0) || !(y > m_y0))
            return 0;
        return std::min(static_cast<size_t>((y - m_y0) / m_dH), m_nBuckets - 1);
    }
    const std::vector<CDPoint2>& m_poly;
    double m_x0 = 0.0, m_x1 = 0.0, m_y0 = 0.0, m_y1 = 0.0, m_dH = 0.0;
    size_t m_nBuckets = 0;
    std::vector<size_t> m_first, m_edges;
};

} // namespace

bool CCalcLoad::IsComplete() const {
    if (bPoint)
        return IsValidValue(dX1) && IsValidValue(dQ1);
    return IsValidValue(dX1) && IsValidValue(dX2) && IsValidValue(dQ1) && IsValidValue(dQ2) && dX2 > dX1;
}

CCalcSection::CCalcSection() = default;

void CCalcSection::SetGround(std::vector<CDPoint2> line) {
    m_aGround = std::move(line);
    m_bPrepared = false;
}

void CCalcSection::SetWaterLevel(std::vector<CDPoint2> line) {
    m_aWater = std::move(line);
    m_bPrepared = false;
}

int CCalcSection::AddStratum(CCalcStratum stratum) {
    m_aStrata.push_back(std::move(stratum));
    m_bPrepared = false;
    return (int)m_aStrata.size() - 1;
}

void CCalcSection::AddLoad(CCalcLoad load) {
    m_aLoads.push_back(std::move(load));
    m_bPrepared = false;
}

std::vector<CDPoint2> CCalcSection::UpperEnvelope(const std::vector<CDPoint2>& polygon) {
    size_t n = polygon.size();
    std::vector<CDPoint2> out;
    if (n < 3)
        return out;
    double area2 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const CDPoint2& a = polygon[i];
        const CDPoint2& b = polygon[(i + 1) % n];
        area2 += a.x * b.y - b.x * a.y;
    }
    // Counter-clockwise outlines run right to left along their top.
    std::vector<std::pair<CDPoint2, CDPoint2>> top;
    for (size_t i = 0; i < n; ++i) {
        CDPoint2 a = polygon[i], b = polygon[(i + 1) % n];
        double dx = b.x - a.x;
        if ((area2 > 0 && dx < 0) || (area2 < 0 && dx > 0)) {
            if (a.x > b.x)
                std::swap(a, b);
            top.push_back({a, b});
        }
    }
    std::sort(top.begin(), top.end(), [](const auto& p, const auto& q) { return p.first.x < q.first.x; });
    for (const auto& [a, b] : top) {
        if (out.empty() || std::abs(out.back().x - a.x) > kEps || std::abs(out.back().y - a.y) > kEps)
            out.push_back(a);
        out.push_back(b);
    }
    return out;
}

CCalcSection CCalcSection::Mirrored() const {
    CCalcSection m;
    auto flip = [](std::vector<CDPoint2> v) {
        for (CDPoint2& p : v)
            p.x = -p.x;
        std::reverse(v.begin(), v.end());
        return v;
    };
    m.m_aGround = flip(m_aGround);
    m.m_aWater = flip(m_aWater);
    for (CCalcStratum s : m_aStrata) {
        s.aPolygon = flip(s.aPolygon);
        m.m_aStrata.push_back(std::move(s));
    }
    for (CCalcLoad l : m_aLoads) {
        if (l.bPoint) {
            l.dX1 = -l.dX1;
        } else {
            double x1 = l.dX1, x2 = l.dX2;
            l.dX1 = -x2;
            l.dX2 = -x1;
            std::swap(l.dQ1, l.dQ2);
        }
        l.dAngle = -l.dAngle;
        m.m_aLoads.push_back(std::move(l));
    }
    return m;
}

double CCalcSection::GroundY(double x) const {
    return PolylineY(m_aGround, x);
}

double CCalcSection::WaterY(double x) const {
    return PolylineY(m_aWater, x);
}

int CCalcSection::FindStrip(double x) const {
    if (m_aStrips.empty())
        return -1;
    auto it = std::upper_bound(m_aStrips.begin(), m_aStrips.end(), x,
                               [](double v, const Strip& s) { return v < s.x0; });
    ptrdiff_t i = (it - m_aStrips.begin()) - 1;
    return (int)std::clamp<ptrdiff_t>(i, 0, (ptrdiff_t)m_aStrips.size() - 1);
}

int CCalcSection::Prepare() {
    m_aBreakX.clear();
    m_aStrips.clear();
    m_aLines.clear();
    m_aBands.clear();
    m_aTanPhi.clear();
    m_bStandingWater = false;
    m_bLoads =
        std::any_of(m_aLoads.begin(), m_aLoads.end(), [](const CCalcLoad& l) { return l.IsComplete(); });
    m_bGyaku =
        std::any_of(m_aStrata.begin(), m_aStrata.end(), [](const CCalcStratum& s) { return s.bGyaku; });
    for (const CCalcStratum& s : m_aStrata)
        m_aTanPhi.push_back(IsValidValue(s.dPhi) ? std::tan(s.dPhi * 3.14159265358979323846 / 180.0) : 0.0);
    m_bPrepared = false;
    if (m_aGround.size() < 2)
        return 0;

    std::vector<Seg> segs;
    AddSegments(segs, m_aGround, false, 0);
    AddSegments(segs, m_aWater, false, 1);
    for (const CCalcStratum& s : m_aStrata)
        AddSegments(segs, s.aPolygon, true, 2);

    const double gx0 = m_aGround.front().x, gx1 = m_aGround.back().x;
    std::vector<double> xs;
    for (const Seg& s : segs) {
        xs.push_back(s.a.x);
        xs.push_back(s.b.x);
    }
    Crossings(segs, xs);
    std::sort(xs.begin(), xs.end());
    for (double x : xs) {
        if (x < gx0 - kEps || x > gx1 + kEps)
            continue;
        x = std::clamp(x, gx0, gx1);
        if (m_aBreakX.empty() || x - m_aBreakX.back() > 1e-7)
            m_aBreakX.push_back(x);
    }
    if (m_aBreakX.size() < 2)
        return 0;

    std::vector<CStripLine> lines;
    std::vector<int> kinds;
    std::vector<int> order;
    // the segments over a strip, in their order: those starting at its left end at the latest, less those
    // ending before its right end (strips run left to right, so a segment ended stays ended)
    std::vector<size_t> byLeft(segs.size()), over, spans;
    for (size_t k = 0; k < segs.size(); ++k)
        byLeft[k] = k;
    std::sort(byLeft.begin(), byLeft.end(), [&](size_t l, size_t r) { return segs[l].a.x < segs[r].a.x; });
    size_t next = 0;
    std::vector<CIndexedPolygon> polygons;
    polygons.reserve(m_aStrata.size());
    for (const CCalcStratum& s : m_aStrata)
        polygons.emplace_back(s.aPolygon);
    for (size_t i = 0; i + 1 < m_aBreakX.size(); ++i) {
        const double x0 = m_aBreakX[i], x1 = m_aBreakX[i + 1];
        const double xm = 0.5 * (x0 + x1);
        while (next < byLeft.size() && !(segs[byLeft[next]].a.x > x0 + 1e-7))
            over.push_back(byLeft[next++]);
        std::erase_if(over, [&](size_t k) { return segs[k].b.x < x1 - 1e-7; });
        spans = over;
        std::sort(spans.begin(), spans.end());
        lines.clear();
        kinds.clear();
        Strip st;
        st.x0 = x0;
        st.x1 = x1;
        bool haveGround = false;
        for (size_t k : spans) {
            const Seg& s = segs[k];
            if (s.b.x - s.a.x < 1e-12)
                continue;
            double b = (s.b.y - s.a.y) / (s.b.x - s.a.x);
            CStripLine ln{s.a.y - b * s.a.x, b};
            if (s.kind == 0) {
                st.ground = ln;
                haveGround = true;
            } else if (s.kind == 1) {
                st.water = ln;
                st.bHasWater = true;
            }
            lines.push_back(ln);
            kinds.push_back(s.kind);
        }
        if (!haveGround)
            continue;
        order.resize(lines.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = (int)k;
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return lines[a].At(xm) < lines[b].At(xm); });
        st.nFirstLine = (int)m_aLines.size();
        for (int k : order) {
            const CStripLine& ln = lines[k];
            if (m_aLines.size() > (size_t)st.nFirstLine) {
                const CStripLine& last = m_aLines.back();
                if (std::abs(last.At(x0) - ln.At(x0)) < 1e-9 && std::abs(last.At(x1) - ln.At(x1)) < 1e-9)
                    continue;
            }
            m_aLines.push_back(ln);
        }
        st.nLineCount = (int)m_aLines.size() - st.nFirstLine;
        st.nFirstBand = (int)m_aBands.size();
        const double gm = st.ground.At(xm);
        for (int k = 0; k + 1 < st.nLineCount; ++k) {
            double ym = 0.5 * (m_aLines[st.nFirstLine + k].At(xm) + m_aLines[st.nFirstLine + k + 1].At(xm));
            Band band;
            if (ym < gm) {
                for (int s = 0; s < (int)m_aStrata.size(); ++s) {
                    if (m_aStrata[s].aPolygon.size() >= 3 && polygons[s].Contains(xm, ym)) {
                        band.nStratum = s;
                        break;
                    }
                }
                band.bWet = st.bHasWater && ym < st.water.At(xm);
                if (band.nStratum >= 0 && m_aStrata[band.nStratum].bHasProperty)
                    band.dGamma =
                        band.bWet ? m_aStrata[band.nStratum].dGammaSat : m_aStrata[band.nStratum].dGammaT;
            }
            m_aBands.push_back(band);
        }
        if (st.bHasWater && (st.water.At(x0) > st.ground.At(x0) || st.water.At(x1) > st.ground.At(x1)))
            m_bStandingWater = true;
        m_aStrips.push_back(st);
    }
    m_bPrepared = !m_aStrips.empty();
    return m_bPrepared ? 1 : 0;
}

std::vector<CDPoint2> dvkcalc::RaiseWaterLine(const std::vector<CDPoint2>& water, double level, double x0,
                                              double x1) {
    if (water.size() < 2)
        return {{x0, level}, {x1, level}};
    std::vector<CDPoint2> w;
    if (x0 < water.front().x)
        w.push_back({x0, water.front().y});
    w.insert(w.end(), water.begin(), water.end());
    if (x1 > water.back().x)
        w.push_back({x1, water.back().y});
    std::vector<CDPoint2> out;
    auto add = [&out](double x, double y) {
        if (out.empty() || x > out.back().x + kEps)
            out.push_back({x, y});
    };
    add(w.front().x, std::max(w.front().y, level));
    for (size_t i = 1; i < w.size(); ++i) {
        const CDPoint2& a = w[i - 1];
        const CDPoint2& b = w[i];
        // the water line crosses the level inside the segment: a vertex at the crossing
        if ((a.y - level) * (b.y - level) < 0.0 && b.x > a.x)
            add(a.x + (level - a.y) * (b.x - a.x) / (b.y - a.y), level);
        add(b.x, std::max(b.y, level));
    }
    return out;
}
