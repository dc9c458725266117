/*
 * Turns the elements of four drawing layers into the shapes of the input model. ReadLayer fetches
 * a layer as point lists, which FindExtents and AutoBottom measure and BuildSlipSurface joins into
 * one slip surface; ConvertLayers drives the conversion and reads the other three layers itself.
 * ToModelX and ToModelY map drawing to model coordinates and, with m_bMinimum set, depend on the
 * minimum that FindExtents stores, so that has to be known first.
 */
#include "CadConvert.h"

#include "Case.h"
#include "ConditionList.h"
#include "QuorInModel.h"
#include "Shapes.h"
#include "Z_Orv5Gen6.h"
#include "Z_QuorIn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Kind 1 is copied as a polyline and kind 2, an arc, becomes its start, middle and end points. Any
// other kind returns false with out already emptied.
bool MakeCadPiece(const CadElementRecord& record, int kind, CCadPiece& out) {
    out = CCadPiece{};
    if (kind == 1) {
        out.kind = 1;
        // The count is capped by the shorter coordinate array, so the copies cannot run past
        // either end.
        const int n =
            std::min<int>(record.count, static_cast<int>(std::min(record.x.size(), record.y.size())));
        out.x.assign(record.x.begin(), record.x.begin() + n);
        out.y.assign(record.y.begin(), record.y.begin() + n);
        return true;
    }
    if (kind == 2) {
        out.kind = 2;
        const double a1 = record.a0;
        double a2 = record.a1;
        // Keeps the middle point on the arc when it passes angle 0: from 3π/2 to π/2 the end
        // becomes 5π/2 and the middle 2π, the rightmost point. Without this the middle would be π,
        // on the opposite side.
        if (a2 < a1)
            a2 += 2.0 * std::numbers::pi;
        for (double a : {a1, (a1 + a2) / 2.0, a2}) {
            out.x.push_back(record.cx + record.r * std::cos(a));
            out.y.push_back(record.cy + record.r * std::sin(a));
        }
        return true;
    }
    return false;
}

// With m_bMinimum, a minimum of 100, scale 2 and offset 5, x = 110 becomes 25. Without it only the
// scale applies, giving 220, and the offset is ignored.
double CCadConverter::ToModelX(double x) const {
    return m_bMinimum ? (x - m_dXmin) * m_dScale + m_dOffsetX : x * m_dScale;
}

double CCadConverter::ToModelY(double y) const {
    return m_bMinimum ? (y - m_dYmin) * m_dScale + m_dOffsetY : y * m_dScale;
}

std::vector<CCadPiece> CCadConverter::ReadLayer(int role, short mode, const QString& name) const {
    std::vector<CCadPiece> pieces;
    if (!m_pControl || name.isEmpty())
        return pieces;
    CadElementRecord rec;
    long n = m_pControl->SelectElements(&rec, mode, name);
    // Topography and water are single lines, so only the first element of their layers is read.
    if (role == CAD_TOPOGRAPHY || role == CAD_WATER)
        n = std::min<long>(n, 1);
    for (long i = 0; i < n; ++i) {
        CCadPiece piece;
        const long kind = m_pControl->GetElement(i, &rec);
        if (!MakeCadPiece(rec, static_cast<int>(kind), piece))
            continue;
        // A piece with fewer than two points ends the reading, but pieces before it are kept. Mode
        // -1 lets short and even empty pieces through, so BuildSlipSurface filters out the empty
        // ones itself.
        if (piece.x.size() < 2 && mode != -1)
            break;
        pieces.push_back(std::move(piece));
    }
    // Pairs with SelectElements; the break above leaves only the loop, so this still runs.
    m_pControl->FreeElements(&rec);
    return pieces;
}

// The first layer in role order that yields a piece sets the extents, and later layers are not
// read. If none does, the result is false and the stored extents stay unchanged.
bool CCadConverter::FindExtents(const CadLayerNames& names) {
    bool lastHadElements = false;
    for (int role = 0; role < 4; ++role) {
        const std::vector<CCadPiece> pieces = ReadLayer(role, 0, names[role]);
        lastHadElements = !pieces.empty();
        bool hasX = false, hasY = false;
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (const CCadPiece& p : pieces) {
            // X is taken from the two ends of a piece, Y from all its points. Mode 0 yields only
            // pieces with at least two points, so front and back exist.
            const double a = std::min(p.x.front(), p.x.back()), b = std::max(p.x.front(), p.x.back());
            x0 = hasX ? std::min(x0, a) : a;
            x1 = hasX ? std::max(x1, b) : b;
            hasX = true;
            for (double y : p.y) {
                y0 = hasY ? std::min(y0, y) : y;
                y1 = hasY ? std::max(y1, y) : y;
                hasY = true;
            }
        }
        if (hasX && hasY) {
            m_dXmin = x0;
            m_dXmax = x1;
            m_dYmin = y0;
            m_dYmax = y1;
            return true;
        }
    }
    return lastHadElements;
}

// Unlike FindExtents, this spans the heights of all four layers. The bottom lies half the total
// height below the lowest point, cut toward zero: for 12 to 25 at scale 1 without m_bMinimum, 12 -
// 6.5 = 5.5 gives 5. If nothing is found, *pBottom is left alone.
bool CCadConverter::AutoBottom(const CadLayerNames& names, double* pBottom) const {
    bool found = false;
    double y0 = 0, y1 = 0;
    for (int role = 0; role < 4; ++role)
        for (const CCadPiece& p : ReadLayer(role, 0, names[role]))
            for (double y : p.y) {
                y0 = found ? std::min(y0, y) : y;
                y1 = found ? std::max(y1, y) : y;
                found = true;
            }
    if (found && pBottom)
        *pBottom = std::trunc(ToModelY(y0 - 0.5 * (y1 - y0)));
    return found;
}

// Works in drawing coordinates; ConvertLayers maps the points afterwards. A layer without points
// clears the model's slip surface.
void CCadConverter::BuildSlipSurface(const QString& name) {
    CQuorInModel& m = QuorInModel();
    std::vector<CCadPiece> pieces = ReadLayer(CAD_SLIP, -1, name);
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const CCadPiece& p) { return p.x.empty(); }),
                 pieces.end());
    if (pieces.empty()) {
        m.SetSlideFace(nullptr);
        return;
    }
    // Each piece runs left to right; pieces go by their left ends.
    for (CCadPiece& p : pieces)
        if (p.x.back() < p.x.front()) {
            std::reverse(p.x.begin(), p.x.end());
            std::reverse(p.y.begin(), p.y.end());
        }
    // Stable, so pieces with equal left ends keep their drawing order.
    std::stable_sort(pieces.begin(), pieces.end(), [](const CCadPiece& a, const CCadPiece& b) {
        return std::min(a.x.front(), a.x.back()) < std::min(b.x.front(), b.x.back());
    });
    auto face = std::make_unique<CSpSlideFace>();
    double px = -999.9, py = -999.9;
    int current = -1;
    for (const CCadPiece& p : pieces)
        for (std::size_t k = 0; k < p.x.size(); ++k) {
            const double x = p.x[k], y = p.y[k];
            // A point within 0.001 of the one before is the same point: an arc that starts where
            // a line ends marks the shared point as its start.
            if (std::fabs(px - x) > 0.001 || std::fabs(py - y) > 0.001)
                current = face->Add(x, y);
            px = x;
            py = y;
            // Line (0,10)-(5,5) followed by arc (5,5), (8,4), (11,5) gives four points: the arc's
            // first point is not added again but changes the style of (5,5) to 1, and the other
            // points have style 0.
            if (current >= 0)
                face->SetStyle(current, k == 0 && p.kind == 2 ? 1 : 0);
        }
    if (!m.pConditionList) {
        m.SetSlideFace(std::move(face));
        return;
    }
    // Cloned before release() gives the original away to the condition list; the model needs an
    // object of its own.
    auto copy = std::unique_ptr<CSpSlideFace>(static_cast<CSpSlideFace*>(face->Clone()));
    m.pConditionList->Add(face.release());
    m.EnsureCase();
    if (CCase* cs = m.SelectedCase()) {
        // The case is fitted to the enlarged list before slip surface 0 is made active in it.
        cs->AdjustDatasize(m.pConditionList.get());
        cs->SetActive(SHAPE_SLIDEFACE, 0, TRUE);
    }
    m.SetSlideFace(std::move(copy));
}

void CCadConverter::ConvertLayers(const CadLayerNames& names) {
    Z_QuorIn_Init();
    for (int role : {CAD_TOPOGRAPHY, CAD_STRATA, CAD_WATER}) {
        if (!m_pControl || names[role].isEmpty())
            continue;
        CadElementRecord rec;
        long n = m_pControl->SelectElements(&rec, 1, names[role]);
        if (role != CAD_STRATA)
            n = std::min<long>(n, 1);
        for (long i = 0; i < n; ++i) {
            // Only polylines are taken for these three layers; arcs are skipped.
            if (m_pControl->GetElement(i, &rec) != 1)
                continue;
            const int count =
                std::min<int>(rec.count, static_cast<int>(std::min(rec.x.size(), rec.y.size())));
            std::vector<double> xs(count), ys(count);
            for (int k = 0; k < count; ++k) {
                xs[k] = ToModelX(rec.x[k]);
                ys[k] = ToModelY(rec.y[k]);
            }
            Z_QuorIn_AddShape(role, count, xs.data(), ys.data());
        }
        m_pControl->FreeElements(&rec);
    }
    // Comes before the mapping below, which works on the slip surface just placed in the condition
    // list.
    BuildSlipSurface(names[CAD_SLIP]);
    CQuorInModel& m = QuorInModel();
    if (CShape* face = m.pConditionList ? m.pConditionList->GetShape(SHAPE_SLIDEFACE, 0) : nullptr) {
        for (int i = 0; i < face->GetSize(); ++i)
            if (CDPoint* p = face->GetAt(i)) {
                p->x = ToModelX(p->x);
                p->y = ToModelY(p->y);
            }
        // The model's copy was made before the mapping, so it is replaced by a clone of the mapped
        // shape.
        m.SetSlideFace(std::unique_ptr<CSpSlideFace>(static_cast<CSpSlideFace*>(face->Clone())));
    }
}
