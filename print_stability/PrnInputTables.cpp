/*
 * Turns input values into field texts and places the input tables block by block on the writer's
 * page. Fields are set first and the block that shows them is placed after, so the order of the
 * two matters. Place does not count lines; the point and boring tables advance m_dLine themselves,
 * while the strength-increase table asks the writer for the room left. The load and stratum
 * functions supply pieces for callers that run their own row loop.
 */
#include "PrnInputTables.h"

#include "PrnDVK.h"

#include "ConditionList.h"
#include "InsAll3.h"
#include "Shapes.h"

#include <algorithm>
#include <functional>

namespace prninput {

namespace {
const QString kIdvZahyo = QStringLiteral("IdvZahyo.zfm");
const QString kIdvSuberi = QStringLiteral("IdvSuberi.zfm");
const QString kInpKajyu = QStringLiteral("InpKajyu.zfm");
const QString kInpTisou = QStringLiteral("InpTisou.zfm");
constexpr double kNoData = CPrnDVK::kNoData;

void ClearFields(CPrnDVK& w, int from, int to) {
    for (int i = from; i <= to; ++i)
        w.SetItem(i, QString());
}

} // namespace

void RoomForTable(CPrnDVK& w, int rows, int limit) {
    if (w.m_dLine > 0 && w.m_dLine + 2 + rows > limit)
        w.NewPage(0, 0);
    else if (w.m_dLine > 0)
        w.PutGyokan(2);
}

// Without an engine nothing is placed, yet the callers still advance m_dLine.
void Place(CPrnDVK& w, const QString& form, const QString& block) {
    if (CInsAll3* engine = w.GetEngine())
        engine->SetPage(form, 1, block);
}

QString R(double v, int width, int cls) {
    QString s;
    CPrnDVK::FormatRound(v, width, cls, s, 1);
    return s;
}
QString R0(double v, int width) {
    QString s;
    CPrnDVK::FormatRound(v, width, 0, s, 0);
    return s;
}
QString RB(double v, int width, int cls) {
    QString s;
    CPrnDVK::FormatRoundBlank(v, width, cls, kNoData, s, 1);
    return s;
}
QString N0(double v, int width) {
    QString s;
    CPrnDVK::FormatNum(v, width, 0, s, 0);
    return s;
}
QString N(double v, int width, int cls) {
    QString s;
    CPrnDVK::FormatNum(v, width, cls, s, 1);
    return s;
}
QString NB(double v, int width, int cls) {
    QString s;
    CPrnDVK::FormatNumBlank(v, width, cls, kNoData, s, 1);
    return s;
}

// Types 0 and 1 are the back-calculated ones, the split that CPrnStable::GetStrengthKind tests
// for. The bound 6 is the length of texts and has to grow with it.
QString StrengthTypeText(int type) {
    static const char* const texts[] = {"逆算", "逆算C=0", "地層値", "地層値C=0", "指定1", "指定2"};
    return type >= 0 && type < 6 ? QString::fromUtf8(texts[type]) : QString();
}

int ShapeColumns(int n) {
    return n > 10 ? 3 : (n > 5 ? 2 : 1);
}
int SlideColumns(int n) {
    return n > 5 ? 2 : 1;
}

QString LoadDirectionText(const CSpOverLoad& load) {
    switch (load.m_nDirection) {
    case 0:
        return QStringLiteral("鉛直");
    case 1:
        return QStringLiteral("右方向");
    case 2:
        return QStringLiteral("左方向");
    case 3:
        return load.m_dAngle != kNoData ? QString::asprintf("%.1f", load.m_dAngle) : QString();
    default:
        return QString();
    }
}

// m_aValues[0] is not one of the depths (PutBoringTable prints it in field 2), so depth d lies at
// d + 1. The index is kept with the value because gaps are dropped: an entry in m_aValues[3] gives
// d = 2, which BoringDepthName calls 地層1.
std::vector<std::pair<int, double>> BoringDepths(const CSpBoring& boring) {
    std::vector<std::pair<int, double>> out;
    for (int d = 0; d < 12; ++d)
        if (boring.m_aValues[d + 1] != kNoData)
            out.emplace_back(d, boring.m_aValues[d + 1]);
    return out;
}

QString BoringDepthName(int d) {
    return d == 0   ? QStringLiteral("水位")
           : d == 1 ? QStringLiteral("すべり面")
                    : QStringLiteral("地層%1").arg(d - 1);
}

namespace {
// A table of the points of a shape in c column sets side by side, the points running down the
// first set, then the next: head block (c - 1)·3 + 1, row block (c - 1)·3 + 2, foot block 3c; room
// and page breaks by the writer's lines. setPoint fills the fields of point p in set m.
void PutPointTable(CPrnDVK& w, const QString& form, const QString& name, int n, int c,
                   const std::function<void(int m, int p)>& setPoint) {
    // The row count is the points divided by the sets, rounded up: 11 points in 3 sets give (11 +
    // 2) / 3 = 4 rows, with points 0 to 3, 4 to 7 and 8 to 10 in the sets. In the last row the
    // third set would need point 11, which the test in the loop leaves out.
    const int g = (n + c - 1) / c;
    const QString head = QString::number((c - 1) * 3 + 1), row = QString::number((c - 1) * 3 + 2),
                  foot = QString::number(3 * c);
    RoomForTable(w, g);
    // The name stays in field 0 for the head repeated after a page break; setPoint must therefore
    // write from field 1 on.
    w.SetItem(0, name);
    Place(w, form, QStringLiteral("0"));
    Place(w, form, head);
    w.m_dLine += 2;
    for (int r = 0; r < g; ++r) {
        ClearFields(w, 1, 9);
        for (int m = 0; m < c; ++m)
            if (m * g + r < n)
                setPoint(m, m * g + r);
        if (w.m_dLine > 35) {
            Place(w, form, foot);
            w.NewPage(0, 0);
            Place(w, form, QStringLiteral("0"));
            Place(w, form, head);
            w.m_dLine += 2;
        }
        Place(w, form, row);
        w.m_dLine += 1;
    }
    Place(w, form, foot);
}
} // namespace

// Lines without points do not count, so a site whose stratum lines are all empty falls back to the
// polygons, while a single line with points keeps the polygons out for every topography. Direct
// lines are borrowed from the list, which must outlive this object.
LayerBoundaries::LayerBoundaries(const CConditionList* list) {
    if (!list)
        return;
    for (int i = 0; i < list->GetShapeSize(SHAPE_STRATUMLINE); ++i)
        if (const CShape* line = list->GetShape(SHAPE_STRATUMLINE, i); line && line->GetSize() > 0)
            m_lines.push_back(line);
    if (!m_lines.empty())
        return;
    for (int t = 0; t < list->GetShapeSize(SHAPE_TOPOGRAPH); ++t) {
        OwnedShapeArray lines(list->CreateStratumlinesFromStratumpoly(t));
        if (!lines)
            continue;
        for (const CShape* line : *lines)
            m_lines.push_back(line);
        // m_lines points at the shapes of this array, so the array is kept for as long as the
        // object lives.
        m_derived.push_back(std::move(lines));
    }
}

void PutShapeTable(CPrnDVK& w, const CShape* shape) {
    const int n = shape ? shape->GetSize() : 0;
    if (n == 0)
        return;
    PutPointTable(w, kIdvZahyo, shape->GetName(), n, ShapeColumns(n), [&](int m, int p) {
        const CDPoint* pt = shape->GetAt(p);
        w.SetItem(3 * m + 1, R0(p + 1, 4));
        w.SetItem(3 * m + 2, R(pt ? pt->x : kNoData, 8, 33));
        w.SetItem(3 * m + 3, R(pt ? pt->y : kNoData, 8, 34));
    });
}

void PutSlideTable(CPrnDVK& w, const CSpSlideFace* face) {
    const int n = face ? face->GetSize() : 0;
    if (n == 0)
        return;
    PutPointTable(w, kIdvSuberi, face->GetName(), n, SlideColumns(n), [&](int m, int p) {
        const CDPoint* pt = face->GetAt(p);
        w.SetItem(5 * m + 1, R0(p + 1, 4));
        w.SetItem(5 * m + 2, R(pt ? pt->x : kNoData, 8, 33));
        w.SetItem(5 * m + 3, R(pt ? pt->y : kNoData, 8, 34));
        w.SetItem(5 * m + 4, face->GetStyleString(p));
        w.SetItem(5 * m + 5, StrengthTypeText(face->GetStrengthType(p)));
    });
}

std::vector<const CSpOverLoad*> ListLoads(const std::vector<const CSpOverLoad*>& loads, int kind,
                                          int seismic) {
    std::vector<const CSpOverLoad*> out;
    for (const CSpOverLoad* load : loads)
        if (load && load->m_nKind == kind && (seismic ? load->m_bSeismic : load->m_bOrdinary))
            out.push_back(load);
    return out;
}

QString LoadHeadBlock(int kind) {
    return kind == 0 ? QStringLiteral("0") : QStringLiteral("11");
}
QString LoadRowBlock(int kind) {
    return kind == 0 ? QStringLiteral("1") : QStringLiteral("12");
}
QString LoadFootBlock(int kind) {
    return kind == 0 ? QStringLiteral("2") : QStringLiteral("13");
}

void SetLoadHead(CPrnDVK& w, int seismic) {
    w.SetItem(4, w.m_strForceUnit);
    w.SetItem(0, seismic ? QStringLiteral("地震時") : QStringLiteral("常時"));
}

void SetLoadRow(CPrnDVK& w, const CSpOverLoad& load) {
    w.SetItem(0, load.GetName());
    w.SetItem(1, RB(load.m_dX1, 8, 33));
    w.SetItem(2, RB(load.m_dX2, 8, 33));
    w.SetItem(3, RB(load.m_dQ1, 8, 32));
    w.SetItem(4, RB(load.m_dQ2, 8, 32));
    w.SetItem(5, load.m_bAddSliding ? QStringLiteral("○") : QString());
    w.SetItem(6, load.m_bAddResisting ? QStringLiteral("○") : QString());
    w.SetItem(7, LoadDirectionText(load));
}

// The head placed here is not counted in m_dLine, unlike the rows, so the caller adds its lines.
// beforeRow runs after the row's fields are set and must leave fields 0 to 5 alone.
void PutBoringTable(CPrnDVK& w, const std::vector<const CSpBoring*>& borings,
                    const std::function<void()>& beforeRow, bool breakAfterDepths) {
    const QString form = QStringLiteral("InpBoring.zfm");
    Place(w, form, QStringLiteral("0"));
    for (const CSpBoring* boring : borings) {
        w.SetItem(0, boring->GetName());
        w.SetItem(1, RB(boring->m_dX, 8, 33));
        w.SetItem(2, RB(boring->m_aValues[0], 8, 34));
        w.SetItem(3, RB(boring->m_dDepth, 8, 34));
        // Emptied so that a boring without depths does not show the last depth of the one before.
        w.SetItem(4, QString());
        w.SetItem(5, QString());
        bool first = true;
        for (const auto& [d, v] : BoringDepths(*boring)) {
            w.SetItem(4, RB(v, 8, 34));
            w.SetItem(5, BoringDepthName(d));
            beforeRow();
            Place(w, form, first ? QStringLiteral("1") : QStringLiteral("2"));
            first = false;
            w.m_dLine += 1;
        }
        if (breakAfterDepths)
            beforeRow();
        // Still true when the boring has no entered depth; it then gets a single row with blank
        // depth fields.
        if (first) {
            Place(w, form, QStringLiteral("1"));
            w.m_dLine += 1;
        }
    }
    Place(w, form, QStringLiteral("3"));
}

void SetTisouRow(CPrnDVK& w, int index, const QString& name, const QString& soil, double gammaT,
                 double gammaSat, double c, double fai) {
    w.SetItem(0, N0(index + 1, 5));
    w.SetItem(1, name);
    w.SetItem(2, soil);
    w.SetItem(3, NB(gammaT, 7, 16));
    w.SetItem(4, NB(gammaSat, 7, 15));
    w.SetItem(5, RB(c, 7, 3));
    w.SetItem(6, RB(fai, 7, 10));
    // The tangent of the marker would be an ordinary number, so a missing angle is passed on as
    // missing; 30 degrees gives about 0.577.
    w.SetItem(7, RB(fai == kNoData ? kNoData : CPrnDVK::TanDeg(fai), 8, 11));
}

// The rows do not advance m_dLine, so a table counted in lines cannot rely on that count after
// this one. The break is tested before the row's fields are set, so the foot and head of a break
// come between two finished rows.
void PutCoefTable(CPrnDVK& w, const std::vector<CoefRow>& rows) {
    if (rows.empty())
        return;
    if (w.IsShortOfSpace(2500))
        w.NewPage(0, 0);
    else
        w.PutGyokan(2);
    Place(w, kInpTisou, QStringLiteral("9"));
    for (const CoefRow& row : rows) {
        if (w.IsShortOfSpace(900)) {
            Place(w, kInpTisou, QStringLiteral("11"));
            w.NewPage(0, 0);
            Place(w, kInpTisou, QStringLiteral("9"));
        }
        w.SetItem(0, N0(row.index + 1, 5));
        w.SetItem(1, row.name);
        w.SetItem(2, row.soil);
        w.SetItem(3, NB(row.coef, 7, 39));
        w.SetItem(4, RB(row.height, 7, 38));
        Place(w, kInpTisou, QStringLiteral("10"));
    }
    Place(w, kInpTisou, QStringLiteral("11"));
    Place(w, kInpTisou, QStringLiteral("12"));
}

} // namespace prninput
