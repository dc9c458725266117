// Sections of the published slope problems (tests/data/DVKcalc/slope-problems.json), shared by the
// tests and the benchmark program.
#pragma once

#include "CalcSection.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <string>

namespace bench {

#ifndef DVK_TEST_DATA_DIR
// Fallback relative to the working directory. A value from the build must be a string literal too,
// because it is joined to the file name by literal concatenation.
#define DVK_TEST_DATA_DIR "tests/data"
#endif

// A file that cannot be opened or parsed gives an empty array, not an error, so callers simply
// find no problems.
inline QJsonArray LoadProblems() {
    QFile f(QStringLiteral(DVK_TEST_DATA_DIR "/DVKcalc/slope-problems.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("problems")).toArray();
}

// Reads [x, y] pairs. Qt returns 0 for a missing or non-numeric coordinate, so a malformed pair
// becomes a point on an axis.
inline std::vector<dvkcalc::CDPoint2> Points(const QJsonArray& a) {
    std::vector<dvkcalc::CDPoint2> out;
    for (const QJsonValue& v : a) {
        const QJsonArray p = v.toArray();
        out.push_back({p.at(0).toDouble(), p.at(1).toDouble()});
    }
    return out;
}

// One unit weight from the data serves both above and below the water level.
inline CCalcStratum Soil(const QJsonObject& s, std::vector<dvkcalc::CDPoint2> poly) {
    CCalcStratum st;
    st.strName = s.value(QStringLiteral("name")).toString();
    st.aPolygon = std::move(poly);
    st.dGammaT = st.dGammaSat = s.value(QStringLiteral("gamma")).toDouble();
    st.dC = s.value(QStringLiteral("c")).toDouble();
    st.dPhi = s.value(QStringLiteral("phi")).toDouble();
    return st;
}

// The section of problem `id`; the ground line is the top of the outline. Problem 1(c)'s regions are
// written out as polygons from its two boundaries.
inline CCalcSection MakeSection(const std::string& id) {
    // Stays empty if no problem has this id. The section is returned unprepared, so the caller
    // runs Prepare after adding any water level or loads.
    CCalcSection sec;
    for (const QJsonValue& pv : LoadProblems()) {
        const QJsonObject p = pv.toObject();
        if (p.value(QStringLiteral("id")).toString().toStdString() != id)
            continue;
        const auto outline = Points(p.value(QStringLiteral("ground_polygon")).toArray());
        sec.SetGround(CCalcSection::UpperEnvelope(outline));
        const QJsonArray strata = p.value(QStringLiteral("strata")).toArray();
        // The three polygons repeat the same boundary points, for instance (40, 27), (50, 29) and
        // (54, 31), so neighbouring regions meet without gap or overlap. Moving a point means
        // changing it in each polygon that uses it. The strata in the file must be in the order
        // upper, middle, lower.
        if (id == "acads-1c") {
            sec.AddStratum(Soil(strata.at(0).toObject(),
                                {{30, 25}, {40, 27}, {50, 29}, {54, 31}, {70, 31}, {70, 35}, {50, 35}}));
            sec.AddStratum(
                Soil(strata.at(1).toObject(), {{40, 27}, {50, 29}, {54, 31}, {70, 31}, {70, 24}, {52, 24}}));
            sec.AddStratum(Soil(strata.at(2).toObject(),
                                {{20, 20}, {70, 20}, {70, 24}, {52, 24}, {40, 27}, {30, 25}, {20, 25}}));
        } else {
            // Other problems are taken as homogeneous: the first stratum fills the whole outline.
            sec.AddStratum(Soil(strata.at(0).toObject(), outline));
        }
    }
    return sec;
}

} // namespace bench
