/*
 * Takes a cross-section from a bounded XML file to a written safety factor. ReadGisFile checks the
 * file and fills a CGisData, and BuildSite turns that into shapes and properties of a condition
 * list and reports the usable slip surfaces. For such an index SetupCase prepares a case,
 * ComputeCaseFs solves it and WriteFsResult saves the figure. BuildSite has to come before
 * SetupCase, which activates shapes by their index in the list. Errors in the input come back as a
 * text, with FALSE as the result.
 */
#include "CommonXml.h"

#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DPoint.h"
#include "SliceList.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"
#include "XmlNode.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A small element tree of a bounded file.
struct Node {
    QString tag;
    QString text;
    std::vector<std::unique_ptr<Node>> children;
    // Looks only at direct children and returns the first match, so a repeated element such as a
    // second NAME is ignored.
    const Node* Child(const char* name) const {
        for (const auto& c : children)
            if (c->tag == QLatin1String(name))
                return c.get();
        return nullptr;
    }
};

// Reads a file under the common XML limits into a tree whose texts are trimmed.
void CopyTrimmed(const CXmlNode& from, Node& to) {
    to.tag = from.GetTag();
    to.text = from.GetText().trimmed();
    for (int i = 0; i < from.GetChildCount(); ++i) {
        to.children.push_back(std::make_unique<Node>());
        CopyTrimmed(*from.GetChild(i), *to.children.back());
    }
}

bool ParseBounded(const QString& path, Node& root, QString& error) {
    CXmlNode doc;
    if (!doc.OpenXml(path, &error))
        return false;
    CopyTrimmed(doc, root);
    return true;
}

bool ReadReal(const Node* n, double& out) {
    if (!n)
        return true; // optional: keeps the default
    // Only a missing element is optional. One that is present but empty fails the conversion, and
    // "nan" is stopped by the isfinite test; out is untouched in both cases.
    bool ok = false;
    const double v = n->text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ReadPoints(const Node* n, std::vector<CGisPoint>& out) {
    if (!n)
        return true;
    // Blanks separate the pairs, so none may stand inside one: "0,0 10,5" gives two points, while
    // "0, 0" splits into "0," and "0" and is refused.
    const QStringList pairs = n->text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Tested before any conversion, so an oversized list costs no further work.
    if (pairs.size() > CommonXml::kMaxPoints)
        return false;
    for (const QString& pair : pairs) {
        const QStringList xy = pair.split(QLatin1Char(','));
        bool okX = false, okY = false;
        const double x = xy.size() == 2 ? xy[0].toDouble(&okX) : 0.0;
        const double y = xy.size() == 2 ? xy[1].toDouble(&okY) : 0.0;
        if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
            return false;
        out.push_back({x, y});
    }
    return true;
}

struct KindName {
    const char* text;
    int kind;
};
// The texts are compared exactly, including case; "topography" in small letters is an unknown
// KIND.
constexpr KindName kKinds[] = {{"TOPOGRAPHY", CGisShape::topography},
                               {"STRATUM_LINE", CGisShape::stratumLine},
                               {"STRATUM", CGisShape::stratum},
                               {"WATER_LEVEL", CGisShape::water},
                               {"SLIP_SURFACE", CGisShape::slip},
                               {"DISTRIBUTED_LOAD", CGisShape::loadDist},
                               {"CONCENTRATED_LOAD", CGisShape::loadConcent}};

bool ReadShape(const Node& n, int number, CGisShape& s, QString& error) {
    const Node* kind = n.Child("KIND");
    int k = -1;
    for (const KindName& kn : kKinds)
        if (kind && kind->text == QLatin1String(kn.text))
            k = kn.kind;
    // The number counts from 0, the message from 1, so the first SHAPE of the file is reported as
    // "SHAPE 1".
    const QString where = QStringLiteral("SHAPE %1").arg(number + 1);
    if (k < 0) {
        error = QStringLiteral("%1: unknown KIND \"%2\"").arg(where, kind ? kind->text : QString());
        return false;
    }
    s.nKind = k;
    if (const Node* name = n.Child("NAME"))
        s.strName = name->text;
    if (!ReadPoints(n.Child("POINTS"), s.aPoints)) {
        error = QStringLiteral("%1: POINTS must be \"x,y\" pairs separated by blanks, at most %2")
                    .arg(where)
                    .arg(CommonXml::kMaxPoints);
        return false;
    }
    // These four are read for every kind. A missing value passes here and is only refused below if
    // the kind needs it, but a malformed one rejects the shape even when the kind has no use for
    // it.
    bool ok = ReadReal(n.Child("GAMMA_T"), s.dGammaT) && ReadReal(n.Child("GAMMA_SAT"), s.dGammaSat) &&
              ReadReal(n.Child("C"), s.dC) && ReadReal(n.Child("PHI"), s.dPhi);
    if (const Node* circle = n.Child("CIRCLE"))
        ok = ok && ReadReal(circle->Child("X"), s.dXc) && ReadReal(circle->Child("Y"), s.dYc) &&
             ReadReal(circle->Child("R"), s.dR);
    if (k == CGisShape::loadDist)
        ok = ok && ReadReal(n.Child("X1"), s.dV[0]) && ReadReal(n.Child("X2"), s.dV[1]) &&
             ReadReal(n.Child("Q1"), s.dV[2]) && ReadReal(n.Child("Q2"), s.dV[3]);
    if (k == CGisShape::loadConcent)
        ok = ok && ReadReal(n.Child("X"), s.dV[0]) && ReadReal(n.Child("FORCE"), s.dV[1]) &&
             ReadReal(n.Child("ANGLE"), s.dV[2]);
    if (!ok) {
        error = QStringLiteral("%1: a value is not a number").arg(where);
        return false;
    }
    // what each kind needs
    QString missing;
    // Keeps the first missing item only, so the order of the calls below decides which one the
    // message names.
    const auto need = [&](bool have, const char* what) {
        if (!have && missing.isEmpty())
            missing = QLatin1String(what);
    };
    switch (k) {
    case CGisShape::stratum:
        need(s.aPoints.size() >= 3, "POINTS (at least three)");
        need(isvalids(s.dGammaT), "GAMMA_T");
        need(isvalids(s.dGammaSat), "GAMMA_SAT");
        need(isvalids(s.dC), "C");
        need(isvalids(s.dPhi), "PHI");
        break;
    case CGisShape::slip:
        // A CIRCLE takes precedence: when it is present, the number of points is not checked, and
        // BuildSite derives the points from the circle.
        if (n.Child("CIRCLE")) {
            need(isvalids(s.dXc) && isvalids(s.dYc), "CIRCLE X and Y");
            need(isvalids(s.dR) && s.dR > 0.0, "CIRCLE R (positive)");
        } else {
            need(s.aPoints.size() >= 2, "POINTS (at least two) or CIRCLE");
        }
        break;
    case CGisShape::loadDist:
        need(isvalids(s.dV[0]) && isvalids(s.dV[1]) && isvalids(s.dV[2]), "X1, X2 and Q1");
        // Q2 is optional and falls back to Q1, a uniform load. If Q1 is missing too, the shape has
        // already been marked as incomplete.
        if (!isvalids(s.dV[3]))
            s.dV[3] = s.dV[2];
        break;
    case CGisShape::loadConcent:
        need(isvalids(s.dV[0]) && isvalids(s.dV[1]), "X and FORCE");
        if (!isvalids(s.dV[2]))
            s.dV[2] = 0.0;
        break;
    default:
        need(s.aPoints.size() >= 2, "POINTS (at least two)");
        break;
    }
    if (!missing.isEmpty()) {
        error = QStringLiteral("%1: %2 missing").arg(where, missing);
        return false;
    }
    return true;
}

// Crossings of a circle with a polyline.
std::vector<CGisPoint> CircleCrossings(const std::vector<CGisPoint>& line, double xc, double yc, double r) {
    // Each segment is written as start + t * (dx, dy) and put into the circle equation, a
    // quadratic in t. For the segment (-10,0) to (10,0) and a circle around (0,3) with radius 5, a
    // = 400, b = -400 and c = 84, so t is 0.3 and 0.7 and the crossings lie at x = -4 and x = 4.
    std::vector<CGisPoint> out;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double x1 = line[i].x - xc, y1 = line[i].y - yc;
        const double dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
        const double a = dx * dx + dy * dy, b = 2.0 * (x1 * dx + y1 * dy), c = x1 * x1 + y1 * y1 - r * r;
        const double disc = b * b - 4.0 * a * c;
        // Skips segments of zero length, which would divide by zero below, and segments whose line
        // misses the circle.
        if (a <= 0.0 || disc < 0.0)
            continue;
        // Roots outside 0 to 1 lie on the extension of the segment, not on the ground itself.
        for (double t : {(-b - std::sqrt(disc)) / (2.0 * a), (-b + std::sqrt(disc)) / (2.0 * a)})
            if (t >= 0.0 && t <= 1.0)
                out.push_back({line[i].x + t * dx, line[i].y + t * dy});
    }
    return out;
}

} // namespace

namespace CommonXml {

QString ReadRootName(const QString& path, QString& error) {
    return CXmlNode::ReadRootTag(path, error);
}

BOOL ReadGisFile(const QString& path, CGisData& out, QString& error) {
    Node root;
    if (!ParseBounded(path, root, error))
        return FALSE;
    if (root.tag != GisRootName()) {
        error = QStringLiteral("the root element is \"%1\", not \"%2\"").arg(root.tag, GisRootName());
        return FALSE;
    }
    // Everything is gathered in a local object and moved to out at the very end, so a failed read
    // leaves the caller's data unchanged.
    CGisData d;
    if (const Node* n = root.Child("SITE_NAME"))
        d.strSiteName = n->text;
    if (const Node* n = root.Child("LINE_NAME"))
        d.strLineName = n->text;
    if (const Node* n = root.Child("NOTE"))
        d.strNote = n->text;
    if (const Node* calc = root.Child("CALCULATION")) {
        double kind = d.nCalcKind;
        // The method is read as a real number, hence the test for a whole one: 2.5 is refused, 3
        // is taken. Without a METHOD element the default kind stays. The range is tested before
        // the cast to int.
        if (!ReadReal(calc->Child("METHOD"), kind) || kind != std::floor(kind) || kind < 0 || kind > 10 ||
            kind == CALC_PONDING) {
            error = QStringLiteral("CALCULATION/METHOD must be a calculation kind 0, 2-10");
            return FALSE;
        }
        d.nCalcKind = static_cast<int>(kind);
        if (!ReadReal(calc->Child("SEISMIC_COEFFICIENT"), d.dKh) ||
            !ReadReal(calc->Child("GAMMA_W"), d.dGammaW) || !ReadReal(calc->Child("PLANNED_FS"), d.dPlanFs)) {
            error = QStringLiteral("CALCULATION: a value is not a number");
            return FALSE;
        }
    }
    int number = 0;
    for (const auto& c : root.children) {
        if (c->tag != QLatin1String("SHAPE"))
            continue;
        // Only SHAPE elements count towards the limit; other children of the root are passed over.
        if (number >= kMaxShapes) {
            error = QStringLiteral("more than %1 shapes").arg(kMaxShapes);
            return FALSE;
        }
        CGisShape s;
        if (!ReadShape(*c, number++, s, error))
            return FALSE;
        d.aShapes.push_back(std::move(s));
    }
    // A stability calculation needs at least one ground and one slip surface; checking it here
    // lets BuildSite start from a ground.
    const auto has = [&](int kind) {
        return std::any_of(d.aShapes.begin(), d.aShapes.end(),
                           [kind](const CGisShape& s) { return s.nKind == kind; });
    };
    if (!has(CGisShape::topography)) {
        error = QStringLiteral("no SHAPE of KIND TOPOGRAPHY");
        return FALSE;
    }
    if (!has(CGisShape::slip)) {
        error = QStringLiteral("no SHAPE of KIND SLIP_SURFACE");
        return FALSE;
    }
    out = std::move(d);
    return TRUE;
}

// Fills list in two passes: shapes in file order first, then the strata and loads, which need a
// topography. On FALSE the list may already hold texts and shapes, so the caller must not go on
// with it.
BOOL BuildSite(const CGisData& data, CConditionList& list, std::vector<int>& slipIndices, QString& error) {
    slipIndices.clear();
    const CGisShape* ground = nullptr;
    // The first topography is looked up beforehand because a slip circle may stand before it in
    // the file and needs its points.
    for (const CGisShape& s : data.aShapes)
        if (s.nKind == CGisShape::topography && !ground)
            ground = &s;
    if (!ground) {
        error = QStringLiteral("no topography");
        return FALSE;
    }
    list.m_strSiteName = data.strSiteName;
    list.m_strLineName = data.strLineName;
    list.m_strNote = data.strNote;
    // Static in CCase, so the value holds for all cases, not only for this site. Without GAMMA_W
    // the present value stays.
    if (isvalids(data.dGammaW))
        CCase::SetGanmaW(data.dGammaW);

    // The limits start inverted, so the first point sets all four of them; with no point at all
    // they stay inverted and the area test at the end fails.
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    const auto extend = [&](double x, double y) {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    };
    const auto addPoints = [&](CShape* shape, const std::vector<CGisPoint>& pts) {
        for (const CGisPoint& p : pts) {
            shape->Add(p.x, p.y);
            extend(p.x, p.y);
        }
    };
    CSpTopograph* firstTopo = nullptr;
    // Set aside in the loop and built after it, so their place in the file relative to the
    // topography does not matter. The pointers go into data.aShapes, which is const here and does
    // not move.
    std::vector<const CGisShape*> strata, loads;
    for (const CGisShape& s : data.aShapes) {
        switch (s.nKind) {
        case CGisShape::topography: {
            auto* topo = static_cast<CSpTopograph*>(list.CreateShape(SHAPE_TOPOGRAPH));
            if (!firstTopo)
                firstTopo = topo;
            if (!s.strName.isEmpty())
                topo->SetName(s.strName);
            addPoints(topo, s.aPoints);
            break;
        }
        case CGisShape::stratumLine:
        case CGisShape::water: {
            CShape* shape =
                list.CreateShape(s.nKind == CGisShape::water ? SHAPE_WATERLEVEL : SHAPE_STRATUMLINE);
            if (!s.strName.isEmpty())
                shape->SetName(s.strName);
            addPoints(shape, s.aPoints);
            break;
        }
        case CGisShape::stratum:
            strata.push_back(&s);
            break;
        case CGisShape::loadDist:
        case CGisShape::loadConcent:
            loads.push_back(&s);
            break;
        case CGisShape::slip: {
            auto* face = static_cast<CSpSlideFace*>(list.CreateShape(SHAPE_SLIDEFACE));
            if (!s.strName.isEmpty())
                face->SetName(s.strName);
            if (isvalids(s.dR)) {
                // the lower arc between the first and the last crossing with the ground
                const std::vector<CGisPoint> cross = CircleCrossings(ground->aPoints, s.dXc, s.dYc, s.dR);
                if (cross.size() < 2) {
                    error =
                        QStringLiteral("the slip circle \"%1\" does not cut the ground twice").arg(s.strName);
                    return FALSE;
                }
                // A circle can cut an uneven ground more than twice; the crossings with the
                // smallest and the largest x are used, so the arc spans all of them.
                const auto [lo, hi] =
                    std::minmax_element(cross.begin(), cross.end(),
                                        [](const CGisPoint& a, const CGisPoint& b) { return a.x < b.x; });
                const double xm = 0.5 * (lo->x + hi->x);
                // Height of the lower half of the circle midway between the ends. With ends at x =
                // -4 and 4 and the circle around (0,3) with radius 5, xm is 0 and ym is 3 - 5 =
                // -2. The max keeps a rounding error from giving the root of a negative number.
                const double ym = s.dYc - std::sqrt(std::max(0.0, s.dR * s.dR - (xm - s.dXc) * (xm - s.dXc)));
                addPoints(face, {*lo, {xm, ym}, *hi});
                // The strength size must match the three points just added before the style is set
                // on the first of them.
                face->SetStrengthSize(3);
                face->SetStyle(0, 1);
                face->SetOR(s.dXc, s.dYc, s.dR);
            } else {
                addPoints(face, s.aPoints);
                face->SetStrengthSize(face->GetSize());
            }
            break;
        }
        default:
            break;
        }
    }
    list.ChangeValidShape();
    // Indices refer to the list, not to the file, and faces without points are left out.
    for (int i = 0; i < list.GetShapeSize(SHAPE_SLIDEFACE); ++i)
        if (list.GetShape(SHAPE_SLIDEFACE, i)->GetSize() > 0)
            slipIndices.push_back(i);

    // stratum polygons of the first topography, each with its own property
    auto* topo = static_cast<CSpTopograph*>(list.GetShape(SHAPE_TOPOGRAPH, 0));
    for (const CGisShape* s : strata) {
        CStratumProp* prop = list.AddNewStratumProp();
        prop->m_strName = s->strName;
        prop->m_dGammaT = s->dGammaT;
        prop->m_dGammaSat = s->dGammaSat;
        prop->m_dC = prop->m_dC2 = s->dC;
        prop->m_dFai = s->dPhi;
        CSpStratum* poly = topo->AddNewStratum();
        addPoints(poly, s->aPoints);
        // Brings all polygons to one direction: one entered the other way round has a negative
        // area and is reversed. This needs the points to be complete.
        if (poly->GetArea() < 0.0)
            poly->Reverse();
        poly->SetPropPtr(prop);
        poly->SetPropID(list.GetStratumPropSize() - 1);
    }
    for (const CGisShape* s : loads) {
        auto* load = static_cast<CSpOverLoad*>(list.CreateShape(SHAPE_OVERLOAD));
        if (!s->strName.isEmpty())
            load->SetName(s->strName);
        if (s->nKind == CGisShape::loadDist) {
            load->m_nKind = 0;
            load->m_dX1 = s->dV[0];
            load->m_dX2 = s->dV[1];
            load->m_dQ1 = s->dV[2];
            load->m_dQ2 = s->dV[3];
        } else {
            load->m_nKind = 1;
            // A concentrated load acts at one place, so both ends get the same x.
            load->m_dX1 = load->m_dX2 = s->dV[0];
            load->m_dQ1 = s->dV[1];
            load->m_nDirection = s->dV[2] == 0.0 ? 0 : 3;
            load->m_dAngle = s->dV[2];
        }
        load->SetDrawingData(topo, 0.0);
    }
    // Needs an extent in both directions; otherwise the list keeps its area. Points of ground,
    // lines, water, slip surfaces and strata count, the positions of loads do not.
    if (xmax > xmin && ymax > ymin) {
        list.m_dXmin = xmin;
        list.m_dXmax = xmax;
        list.m_dYmin = ymin;
        list.m_dYmax = ymax;
    }
    list.ChangeValidGrid();
    return TRUE;
}

// Expects a list filled by BuildSite and a slipIndex from its slipIndices; the index is used
// without a check. Init comes first, so that the settings below are made on the initialised case.
void SetupCase(const CGisData& data, CConditionList& list, int slipIndex, CCase& c) {
    c.Init(&list);
    c.ResetStatusFlags();
    c.SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
    c.SetActive(SHAPE_SLIDEFACE, slipIndex, TRUE);
    // Only the first water level is used, and only if it has points.
    if (list.GetShapeSize(SHAPE_WATERLEVEL) > 0 && list.GetShape(SHAPE_WATERLEVEL, 0)->GetSize() > 0)
        c.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    for (int i = 0; i < list.GetShapeSize(SHAPE_OVERLOAD); ++i)
        c.SetActive(SHAPE_OVERLOAD, i, FALSE);
    // Visibility is copied from the active state, so this must follow all the SetActive calls.
    for (int kind : {SHAPE_TOPOGRAPH, SHAPE_SLIDEFACE, SHAPE_WATERLEVEL, SHAPE_OVERLOAD})
        for (int i = 0; i < list.GetShapeSize(kind); ++i)
            c.SetVisible(c.IsActive(kind, i), kind, i);
    c.SetCaseName(list.GetShape(SHAPE_SLIDEFACE, slipIndex)->GetName());
    c.m_nCalcKind = data.nCalcKind;
    c.m_dPlanFs = data.dPlanFs;
    // A coefficient of 0 counts as no earthquake, just like a missing one; 0.15 is stored and
    // switches the earthquake on.
    if (isvalids(data.dKh) && data.dKh != 0.0) {
        c.m_dKh = data.dKh;
        c.SetQuake(1);
    } else {
        c.SetQuake(0);
    }
}

// The driver's steps build on each other: data, calculation, slices, then the solution. All
// results are stored in the case, the earthquake ones too, but only m_dFs is returned.
double ComputeCaseFs(CCase& c, CConditionList& list) {
    CCalcDriver drv;
    drv.SetDataPtr(&c, &list);
    drv.CreateCalc(&c);
    drv.CreateSliceList();
    drv.KeisanFsPr(&c.m_dFs, &c.m_dFsQuake, &c.m_dPr, &c.m_dPrQuake, c.m_dPlanFs, c.m_dPlanFsQuake, nullptr);
    return c.m_dFs;
}

QString WriteFsResult(const QString& path, const CConditionList& list, double fs, BOOL* pWritten) {
    // An invalid or infinite factor gives the word "Error", so the file gets a SAFETY_FACTOR entry
    // in either case.
    const QString text = isvalids(fs) && std::isfinite(fs)
                             ? QString::asprintf("%.3lf", CUnitFilter::RoundShown(fs, 13))
                             : QStringLiteral("Error");
    CXmlNode root;
    root.SetTag(QStringLiteral("MEROLITHDATASTRUCTURE"), 1);
    CXmlNode* head = root.AddChildNode(QStringLiteral("HEAD"), 1, QString());
    head->AddChildNode(QStringLiteral("SITE_NAME"), 0, list.m_strSiteName);
    head->AddChildNode(QStringLiteral("LINE_NAME"), 0, list.m_strLineName);
    head->AddChildNode(QStringLiteral("NOTE"), 0, list.m_strNote);
    head->AddChildNode(QStringLiteral("DATE"), 0,
                       QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    CXmlNode* result = root.AddChildNode(QStringLiteral("RESULT"), 1, QString());
    result->AddChildNode(QStringLiteral("SAFETY_FACTOR"), 0, text);
    const BOOL written = root.FileSave(path);
    // The caller may pass null if it does not care about the saving; the returned text is the same
    // whether or not the file was written.
    if (pWritten)
        *pWritten = written;
    return text;
}

} // namespace CommonXml
