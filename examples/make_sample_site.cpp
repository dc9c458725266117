// Writes a sample site: the three-soil slope of the ACADS check 1(c) with the input case, a case on
// the check's critical circle (simplified Bishop) and a second case with a water level and a load.
// Usage: make_sample_site <output.dw7>
#include "SiteFile.h"

#include "ArcCase.h"
#include "Case.h"
#include "ConditionList.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "StratumProp.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// Strength and unit weight of one soil. The inner point ties the soil to its stratum, so it has to
// stay inside the intended region whenever the ground or the stratum lines in BuildSite are
// changed.
struct Soil {
    const char* name;
    double c, phi, gamma;
    CDPoint inner; // a point inside the soil's stratum
};

// Ground surface of the section, left to right.
const std::pair<double, double> kGround[] = {{20, 25}, {30, 25}, {50, 35}, {70, 35}};

// Interpolates linearly on the segment that contains x: x = 40 lies on the slope and gives 25 + 10
// * 10 / 20 = 30. Outside 20 to 70 the height of the first point, 25, is returned.
double GroundY(double x) {
    for (size_t i = 0; i + 1 < std::size(kGround); ++i) {
        const auto [x0, y0] = kGround[i];
        const auto [x1, y1] = kGround[i + 1];
        if (x >= x0 && x <= x1)
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    }
    return kGround[0].second;
}

// Where the circle leaves the ground: from its lowest point outwards until it is above the ground.
double CrossingX(double xc, double yc, double r, int side) {
    // Bisection that needs lo below the ground and hi above it. For the circle used here the
    // lowest point is at 43.177 - 18.708 = 24.469 under a ground of about 27.17, and both ends of
    // the diameter lie at 43.177, above the highest ground of 35. A circle without this property
    // would give a meaningless x.
    double lo = xc, hi = xc + side * r;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        // Lower half of the circle. The max keeps a tiny negative rounding result near the end of
        // the diameter out of the root.
        const double y = yc - std::sqrt(std::max(0.0, r * r - (mid - xc) * (mid - xc)));
        (y < GroundY(mid) ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

bool BuildSite(CSiteData& site) {
    site.pConditionList = std::make_unique<CConditionList>(TRUE);
    site.pRepeatList = std::make_unique<CRepeatList>();
    site.pCheckSet = std::make_unique<CMoridokouCheckDataSet>();
    CConditionList* list = site.pConditionList.get();
    list->m_strSiteName = QStringLiteral("サンプル現場");
    list->m_strLineName = QStringLiteral("ACADS 1(c)");
    list->m_dXmin = 10.0;
    list->m_dXmax = 80.0;
    list->m_dYmin = 15.0;
    list->m_dYmax = 50.0;
    list->m_nGridMode = 2;
    list->m_dGridX = list->m_dGridY = list->m_dLabelX = list->m_dLabelY = 5.0;

    CShape* topo = list->GetShape(SHAPE_TOPOGRAPH, 0);
    topo->SetName(QStringLiteral("地形1"));
    for (auto [x, y] : kGround)
        topo->Add(x, y);
    // The second line starts at (40, 27), a point of the first, so the two join and divide the
    // section into three regions.
    for (const auto& line :
         {std::vector<std::pair<double, double>>{{30, 25}, {40, 27}, {50, 29}, {54, 31}, {70, 31}},
          std::vector<std::pair<double, double>>{{40, 27}, {52, 24}, {70, 24}}}) {
        CShape* s = list->CreateShape(SHAPE_STRATUMLINE);
        for (auto [x, y] : line)
            s->Add(x, y);
    }

    const Soil soils[] = {{"soil 1", 0.0, 38.0, 19.5, CDPoint(62.0, 33.0)},
                          {"soil 2", 5.3, 23.0, 19.5, CDPoint(58.0, 27.5)},
                          {"soil 3", 7.2, 20.0, 19.5, CDPoint(60.0, 22.0)}};
    // Recognition works on the ground and the lines just added, so it has to come after them. With
    // fewer than three strata the soils could not all be placed, and the site is given up.
    if (list->RecognizeStrata(0, 20.0) < 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        // Property entries that already exist are reused and missing ones appended, so entry i
        // describes soils[i] afterwards. The colour is stepped by i as well: i = 2 gives RGB(135,
        // 140, 200).
        CStratumProp* p =
            list->GetStratumPropSize() > i ? list->GetStratumProp(i) : list->AddNewStratumProp();
        p->SetStraProp_BasicSet(QString::fromUtf8(soils[i].name),
                                RGB(255 - 60 * i, 220 - 40 * i, 120 + 40 * i));
        p->m_dC = soils[i].c;
        p->m_dFai = soils[i].phi;
        p->m_dGammaT = p->m_dGammaSat = soils[i].gamma;
    }
    // Strata are looked up by a point inside them, so the result does not depend on the order in
    // which they were recognised.
    for (int i = 0; i < 3; ++i)
        if (CSpStratum* st = list->GetPointedStratum(0, soils[i].inner))
            st->SetPropID(i);
    list->BindStratumProps();

    // The published critical circle as a three-point arc.
    const double xc = 34.345, yc = 43.177, r = 18.708;
    auto* face = static_cast<CSpSlideFace*>(list->GetShape(SHAPE_SLIDEFACE, 0));
    face->SetName(QStringLiteral("すべり面1"));
    const double xl = CrossingX(xc, yc, r, -1), xr = CrossingX(xc, yc, r, +1);
    // Halfway between the ends in x, which need not be the lowest point. All three heights come
    // from the circle equation, so the arc through them is the given circle.
    const double xm = 0.5 * (xl + xr);
    face->Add(xl, yc - std::sqrt(r * r - (xl - xc) * (xl - xc)));
    face->Add(xm, yc - std::sqrt(r * r - (xm - xc) * (xm - xc)));
    face->Add(xr, yc - std::sqrt(r * r - (xr - xc) * (xr - xc)));
    face->SetStyle(0, 1);
    face->SetOR(xc, yc, r);

    CShape* water = list->GetShape(SHAPE_WATERLEVEL, 0);
    water->SetName(QStringLiteral("水位1"));
    for (auto [x, y] : {std::pair{20.0, 24.0}, {40.0, 26.0}, {60.0, 29.0}, {70.0, 29.0}})
        water->Add(x, y);
    auto* load = static_cast<CSpOverLoad*>(list->CreateShape(SHAPE_OVERLOAD));
    load->SetName(QStringLiteral("荷重1"));
    // The range lies on the level crest, where the ground is 35 from x = 50 to x = 70.
    load->m_dX1 = 52.0;
    load->m_dX2 = 62.0;
    load->m_dQ1 = load->m_dQ2 = 10.0;
    load->SetDrawingData(topo, 0.0);

    const char* names[] = {"入力画面", "ケース1", "ケース2"};
    for (int i = 0; i < 3; ++i) {
        CSiteCase c = CSiteCase::Create(list, site.pRepeatList.get());
        CCase* cs = c.pCase.get();
        cs->SetCaseName(QString::fromUtf8(names[i]));
        // The first case is the input screen and gets no calculation settings. The other two share
        // ground, slip surface, method and planned safety factor.
        if (i == 0) {
            cs->SetInputScreen(1);
            list->SetVisibleFlag(cs);
        } else {
            cs->SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
            cs->SetVisible(TRUE, SHAPE_TOPOGRAPH, 0);
            cs->SetActive(SHAPE_SLIDEFACE, 0, TRUE);
            cs->SetVisible(TRUE, SHAPE_SLIDEFACE, 0);
            cs->m_nCalcKind = CALC_BISHOP;
            cs->m_dPlanFs = 1.2;
        }
        if (i == 2) {
            cs->SetActive(SHAPE_WATERLEVEL, 0, TRUE);
            cs->SetVisible(TRUE, SHAPE_WATERLEVEL, 0);
            cs->SetActive(SHAPE_OVERLOAD, 0, FALSE);
            cs->SetVisible(TRUE, SHAPE_OVERLOAD, 0);
        }
        site.cases.push_back(std::move(c));
    }
    site.nActiveCase = 1;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exit codes: 2 for a wrong call, 1 when the section or the file fails, 0 once the file is
    // written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_site <output.dw7>\n");
        return 2;
    }
    CSiteData site;
    if (!BuildSite(site)) {
        std::fprintf(stderr, "make_sample_site: the strata of the section could not be recognised\n");
        return 1;
    }
    QString error;
    if (!SaveSiteFile(QString::fromLocal8Bit(argv[1]), SiteFile::kCurrentVersion, site.Source(), &error)) {
        std::fprintf(stderr, "make_sample_site: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
