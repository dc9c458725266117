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

bool PointInPolygon(const std::vector<CDPoint2>& poly, double x, double y) {
    bool in = false;
    size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const CDPoint2& a = poly[i];
        const CDPoint2& b = poly[j];
        if ((a.y > y) != (b.y > y)) {
            double xi = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x < xi)
                in = !in;
        }
    }
    return in;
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
    // Crossings of every pair of segments.
    for (size_t i = 0; i < segs.size(); ++i) {
        for (size_t j = i + 1; j < segs.size(); ++j) {
            const Seg& p = segs[i];
            const Seg& q = segs[j];
            double rx = p.b.x - p.a.x, ry = p.b.y - p.a.y;
            double sx = q.b.x - q.a.x, sy = q.b.y - q.a.y;
            double den = rx * sy - ry * sx;
            if (std::abs(den) < 1e-14)
                continue;
            double qpx = q.a.x - p.a.x, qpy = q.a.y - p.a.y;
            double t = (qpx * sy - qpy * sx) / den;
            double u = (qpx * ry - qpy * rx) / den;
            if (t > kEps && t < 1 - kEps && u > -kEps && u < 1 + kEps)
                xs.push_back(p.a.x + t * rx);
            else if (u > kEps && u < 1 - kEps && t > -kEps && t < 1 + kEps)
                xs.push_back(p.a.x + t * rx);
        }
    }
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
    for (size_t i = 0; i + 1 < m_aBreakX.size(); ++i) {
        const double x0 = m_aBreakX[i], x1 = m_aBreakX[i + 1];
        const double xm = 0.5 * (x0 + x1);
        lines.clear();
        kinds.clear();
        Strip st;
        st.x0 = x0;
        st.x1 = x1;
        bool haveGround = false;
        for (const Seg& s : segs) {
            if (s.b.x - s.a.x < 1e-12 || s.a.x > x0 + 1e-7 || s.b.x < x1 - 1e-7)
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
                    if (m_aStrata[s].aPolygon.size() >= 3 && PointInPolygon(m_aStrata[s].aPolygon, xm, ym)) {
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
