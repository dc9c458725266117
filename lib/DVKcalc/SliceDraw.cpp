// Painting of a slice list (outlines and the labels of the slice display).
#include "DvkInputTypes.h"
#include "SliceList.h"

#include "UprightText.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>

#include <cmath>

namespace {

// Labels include non-ASCII letters such as γ, hence fromUtf8. Num("W ", 12.5, 2) gives "W 12.50".
QString Num(const char* label, double v, int decimals) {
    return QString::fromUtf8(label) + QString::number(v, 'f', decimals);
}

// The slice numbers that fit: every number at the smallest step of 1, 2, 5, 10, 20, 50, ... whose
// boxes keep apart, and number 1 when it keeps apart from them too.
std::vector<int> NumbersThatFit(const std::vector<SUprightText>& labels) {
    const int n = (int)labels.size();
    auto apart = [&](int a, int b) {
        // Both boxes grow by 1 on every side, so two numbers need a gap of at least 2 between
        // them, horizontally or vertically.
        return !labels[a].box.adjusted(-1, -1, 1, 1).intersects(labels[b].box.adjusted(-1, -1, 1, 1));
    };
    auto allApart = [&](const std::vector<int>& shown) {
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (!apart(shown[i], shown[j]))
                    return false;
        return true;
    };
    // The loop needs no end condition: once the step exceeds n, the list is empty and passes the
    // test. With no labels, step 1 returns an empty list at once.
    for (int decade = 1;; decade *= 10)
        for (int step : {decade, 2 * decade, 5 * decade}) {
            std::vector<int> shown;
            // Index i carries number i + 1, so step 5 with 12 slices takes indices 4 and 9, the
            // numbers 5 and 10.
            for (int i = step - 1; i < n; i += step)
                shown.push_back(i);
            if (!allApart(shown))
                continue;
            // Step 1 already contains number 1. For larger steps index 0 goes in front, keeping
            // the order ascending, and comes out again if it collides.
            if (step > 1) {
                shown.insert(shown.begin(), 0);
                if (!allApart(shown))
                    shown.erase(shown.begin());
            }
            return shown;
        }
}

} // namespace

// Works in two passes: outlines first, collecting the numbers, then marks and value labels over
// them.
void CSliceList::Draw(QPainter& painter, const QTransform& toLogical, const SHOWINFO& flags, int fontPx,
                      std::vector<QRectF>* numberBoxes) const {
    // Cleared before the early return, so a caller never keeps boxes from a previous drawing.
    if (numberBoxes)
        numberBoxes->clear();
    if (!flags.flags[0] || m_aSlices.empty())
        return;
    painter.save();
    const double lineH = fontPx * 1.2;
    auto pt = [&](double x, double y) { return toLogical.map(QPointF(x, y)); };
    // texts start beside their point and stack downwards as the device shows them
    auto text = [&](QPointF at, int row, const QString& s) {
        DrawUprightText(painter, at, s, fontPx, Qt::AlignLeft | Qt::AlignBottom, QPointF(2, row * lineH));
    };

    // Width 0 makes a cosmetic pen, one pixel wide at any painter scale.
    painter.setPen(QPen(Qt::darkGreen, 0));
    std::vector<SUprightText> numbers;
    for (int i = 0; i < (int)m_aSlices.size(); ++i) {
        const CSliceCore& c = m_aSlices[i].Core();
        QPolygonF outline;
        // The polyline runs up the left side, along the top and down the right side; the base
        // stays open.
        outline << pt(c.xL, c.yBotL) << pt(c.xL, c.yTopL) << pt(c.xR, c.yTopR) << pt(c.xR, c.yBotR);
        painter.drawPolyline(outline);
        // Numbers are only placed here, because choosing which to draw needs all the boxes. The
        // flag adds all or none, so indices in numbers match slice indices.
        if (flags.flags[4])
            numbers.push_back(PlaceUprightText(painter, pt(0.5 * (c.xL + c.xR), 0.5 * (c.yTopL + c.yTopR)),
                                               QString::number(i + 1), fontPx,
                                               Qt::AlignHCenter | Qt::AlignBottom, QPointF(0, -2)));
    }
    for (int i : NumbersThatFit(numbers)) {
        DrawUprightText(painter, numbers[i]);
        if (numberBoxes)
            numberBoxes->push_back(numbers[i].box);
    }

    for (int i = 0; i < (int)m_aSlices.size(); ++i) {
        const CSlice& s = m_aSlices[i];
        const CSliceCore& c = s.Core();
        const QPointF g = pt(c.Gx, c.Gy);
        const QPointF base = pt(c.Ax, c.Ay);
        // marks keep their size in device pixels
        const double unit = std::sqrt(std::fabs(painter.worldTransform().determinant()));
        // The determinant scales areas, so its root scales lengths: at a uniform scale of 4 it is
        // 16, mark is 0.25 and a radius of 2 * mark covers 2 pixels. A degenerate transform falls
        // back to 1.
        const double mark = unit > 0.0 ? 1.0 / unit : 1.0;
        int row = 0;
        for (int k = 0; k < s.GetTisoCount(); ++k) {
            const CSliceLayer& l = s.GetLayer(k);
            const QPointF at = pt(l.dGx, l.dGy);
            // Only shown values advance the row, so switching one off leaves no gap.
            int r = 0;
            if (flags.flags[1])
                text(at, r++, Num("A ", l.dArea, 2));
            if (flags.flags[2])
                text(at, r++, Num("γ", l.dGamma, 2));
            if (flags.flags[3])
                text(at, r++, Num("W ", l.dWeight, 2));
            if (flags.flags[8])
                painter.drawEllipse(at, 2.0 * mark, 2.0 * mark);
        }
        if (flags.flags[8]) {
            painter.drawEllipse(g, 3.0 * mark, 3.0 * mark);
            painter.drawEllipse(base, 3.0 * mark, 3.0 * mark);
        }
        if (flags.flags[5])
            text(base, row++, Num("α", c.alpha * 180.0 / DVK_PI, 3));
        if (flags.flags[6] || flags.flags[7]) {
            double C, phi;
            // One call serves both labels; C and phi start uninitialised and are read only when it
            // succeeds, otherwise a question mark is drawn.
            const bool ok = GetCF(i, C, phi);
            if (flags.flags[6])
                text(base, row++, ok ? Num("Ｃ", C, 3) : QStringLiteral("Ｃ?"));
            if (flags.flags[7])
                text(base, row++, ok ? Num("φ", phi, 3) : QStringLiteral("φ?"));
        }
        if (flags.flags[9])
            text(base, row++, Num("L ", c.l, 3));
        if (flags.flags[10])
            text(base, row++, Num("U", s.GetU(), 3));
        if (flags.flags[11]) {
            for (int j = 0; j < s.GetDEVYsize(); ++j) {
                const dvkcalc::CDPoint2 p = s.GetPointLeft(j);
                // Prints the untransformed coordinates, while pt only positions the text.
                text(pt(p.x, p.y), 0, Num("X", p.x, 3) + QLatin1Char(' ') + Num("Y", p.y, 3));
            }
        }
    }
    painter.restore();
}
