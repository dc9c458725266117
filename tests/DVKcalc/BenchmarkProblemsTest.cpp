// Published slope problems with a given circle: Fs of the named method within the published tolerance.
#include "BenchmarkSections.h"
#include "EngineFixture.h"

#include "CircleCalc.h"

#include <cstdio>

namespace {

// One parameter of the test below. kind goes into CCalcParams::nCalcKind, and tol is a fraction of
// reference, not an absolute difference.
struct CircleCheck {
    std::string name;
    std::string problem;
    int kind;
    double xc, yc, r;
    int slices;
    double reference, tol;
};

std::vector<CircleCheck> LoadCircleChecks() {
    std::vector<CircleCheck> out;
    const QJsonArray problems = bench::LoadProblems();
    for (const QJsonValue& pv : problems) {
        const QJsonObject p = pv.toObject();
        const QString id = p.value(QStringLiteral("id")).toString();
        int k = 0;
        for (const QJsonValue& cv : p.value(QStringLiteral("checks")).toArray()) {
            const QJsonObject c = cv.toObject();
            // Counted before the checks without a circle are skipped, so the number in a test name
            // is the check's place in the JSON array, starting at 1.
            ++k;
            if (!c.contains(QStringLiteral("circle")))
                continue;
            const QJsonObject circ = c.value(QStringLiteral("circle")).toObject();
            const QString method = c.value(QStringLiteral("method")).toString();
            CircleCheck ch;
            ch.problem = id.toStdString();
            // Any method other than "bishop" is computed as kind 0.
            ch.kind = method == QStringLiteral("bishop") ? 4 : 0;
            ch.xc = circ.value(QStringLiteral("xc")).toDouble();
            ch.yc = circ.value(QStringLiteral("yc")).toDouble();
            ch.r = circ.value(QStringLiteral("r")).toDouble();
            ch.slices = c.value(QStringLiteral("slices")).toInt(100);
            ch.reference = c.value(QStringLiteral("reference")).toDouble();
            ch.tol = c.value(QStringLiteral("tol")).toDouble();
            ch.name = (id + QStringLiteral("_") + method + QStringLiteral("_%1").arg(k)).toStdString();
            // GoogleTest allows only letters, digits and underscores in parameter names, so an id
            // such as acads-1c becomes acads_1c.
            for (char& ch2 : ch.name)
                if (ch2 == '-')
                    ch2 = '_';
            out.push_back(ch);
        }
    }
    return out;
}

class PublishedCircle : public EngineTestP<CircleCheck> {};

TEST_P(PublishedCircle, SafetyFactorWithinTolerance) {
    const CircleCheck& c = GetParam();
    CCalcSection sec = bench::MakeSection(c.problem);
    // Evaluate needs a prepared section, and MakeSection does not prepare it. An unknown problem
    // id would give an empty section here.
    ASSERT_EQ(sec.Prepare(), 1);
    CCalcParams p;
    p.nCalcKind = c.kind;
    p.nSliceCount = c.slices;
    CCircleCalc calc(sec, p);
    CCircleResult r;
    // 0 means the circle could be computed; only then is r.dFsN worth comparing.
    ASSERT_EQ(calc.Evaluate(c.xc, c.yc, c.r, r), 0);
    const double diff = r.dFsN - c.reference;
    std::printf("[ %-36s ] expected %.4f actual %.4f difference %+.4f (%+.2f %%, tol %.1f %%)\n",
                c.name.c_str(), c.reference, r.dFsN, diff, 100.0 * diff / c.reference, 100.0 * c.tol);
    // The tolerance scales with the reference: 0.01 on a reference of 1.4 allows a difference of
    // 0.014 either way.
    EXPECT_LE(std::abs(diff), c.tol * c.reference)
        << "expected " << c.reference << " actual " << r.dFsN << " difference " << diff;
}

// The list is built from the JSON file before the tests run. The name function needs distinct
// names, which id, method and position together provide.
INSTANTIATE_TEST_SUITE_P(SlopeProblems, PublishedCircle, ::testing::ValuesIn(LoadCircleChecks()),
                         [](const auto& info) { return info.param.name; });

} // namespace
