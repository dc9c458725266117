// The seepage analysis of a case: per time step the phreatic line as the case's water level and Fs
// of the specified slip, zero rain from the steady state, a long rain towards the steady state.
#include "ReservoirSite.h"

#include "CaseSection.h"
#include "PlanLimits.h"
#include "PlanSeepage.h"
#include "SeepageDefaults.h"
#include "StratumProp.h"
#include "PlanTrialRunner.h"
#include "SeepModel.h"
#include "PlanWaterTrials.h"

#include <Archive.h>

#include <RepMesh.h>
#include <RepeatEngine.h>
#include <SeepSolver.h>

#include <gtest/gtest.h>

#include <QtCore/QBuffer>

#include <cmath>

namespace {

// The reservoir slope as a silty embankment (Gardner-like curves) with its water level held at both
// ends; rain on the whole surface.
void AddSeepage(ReservoirSite& site, CSauseDriver& driver) {
    auto& list = site.list;
    auto& cs = site.cs;
    CStratumProp* soil = list->GetStratumProp(0);
    soil->m_dKx = soil->m_dKy = 1e-5;
    soil->m_dSs = 1e-4;
    soil->m_dMeshX = soil->m_dMeshY = 1.0;
    soil->m_strSauName = QStringLiteral("silt");
    soil->m_nSauType = 0;
    soil->m_aSauTokusei.assign(2, {});
    for (int i = 30; i >= 0; --i) {
        const double psi = -0.2 * i, theta = 0.10 + 0.30 * std::exp(0.8 * psi);
        soil->m_aSauTokusei[0].push_back({psi, theta});
        soil->m_aSauTokusei[1].push_back({theta, std::exp(1.6 * psi)});
    }
    auto* water = static_cast<CSpWaterLevel*>(list->GetShape(SHAPE_WATERLEVEL, 0));
    for (auto [x, y] : {std::pair{20.0, 25.0}, {40.0, 27.0}, {70.0, 29.0}})
        water->Add(x, y);
    cs.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
    driver.m_pCase = &cs;
    driver.m_pConditionList = list.get();
    driver.m_bFixLeft = driver.m_bFixRight = 1;
    driver.m_nFlowUnit = CSauseDriver::unitPerHour;
}

void Rain(CSauseDriver& driver, double mmPerHour, int hours) {
    driver.m_aRain.clear();
    for (int h = 0; h < hours; ++h)
        driver.m_aRain.push_back({3600.0 * h, mmPerHour / 1000 / 3600});
}

struct SeepSite : ReservoirSite {
    CSauseDriver driver;
    SeepSite() { AddSeepage(*this, driver); }
    void Rain(double mmPerHour, int hours) { ::Rain(driver, mmPerHour, hours); }
    // Fs of the case with the given line as its water level, through the site's own shapes.
    double CaseFs(const std::vector<QPointF>& line) {
        auto* shape = new CSpWaterLevel;
        for (const QPointF& p : line)
            shape->Add(p.x(), p.y());
        std::unique_ptr<CShape> owned(shape);
        CCaseCalcModel model;
        EXPECT_EQ(CCaseSection::Build(cs, list.get(), model, nullptr, shape), 0);
        CPlanTrialRunner::SFsPr out;
        EXPECT_TRUE(CPlanTrialRunner::Compute(model, out));
        return out.dFsN;
    }
};

double LineGap(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
    EXPECT_EQ(a.size(), b.size());
    double gap = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        EXPECT_NEAR(a[i].x(), b[i].x(), 1e-9);
        gap = std::max(gap, std::abs(a[i].y() - b[i].y()));
    }
    return gap;
}

// The repeated-arc variant: the arc case of the reservoir slope searched at every step.
struct SeepArcSite : ReservoirArcSite {
    CSauseDriver driver;
    SeepArcSite() {
        AddSeepage(*this, driver);
        cs.m_bRepeatCase = 1;
        driver.m_pArcCase = &arcCase;
    }
    // The least Fs of the arc case's own search on the case with the given line as its water level.
    double SearchFs(const std::vector<QPointF>& line) {
        auto* water = static_cast<CSpWaterLevel*>(list->GetShape(SHAPE_WATERLEVEL, 0));
        water->RemoveAll();
        for (const QPointF& p : line)
            water->Add(p.x(), p.y());
        CCalcSection section;
        EXPECT_EQ(CCaseSection::BuildSection(cs, list.get(), section), 0);
        CCalcParams params = CCaseSection::BuildParams(cs, list.get());
        ApplyArcCaseCrack(arcCase, list.get(), params);
        Set()->SetSearchContext(MakeArcCaseContext(section, params, arcCase));
        Set()->SetDataPtr(&cs, list.get(), &arcCase, &repeatList);
        EXPECT_NE(Set()->Keisan(), nullptr);
        std::vector<CRepMeshPoint*> arcs;
        arcCase.SerialResult(&arcs);
        sMeshDataMinMaxInfo info;
        info.Find(arcs);
        return info.dMinFs;
    }
};

} // namespace

TEST(PlanSeepage, EachStepsFsIsTheFsOfItsPhreaticLine) {
    SeepSite site;
    site.Rain(20, 6);
    CPlanSeepage run;
    ASSERT_EQ(run.Prepare(site.cs, site.list.get(), site.driver).toStdString(), "");
    int reported = 0;
    ASSERT_EQ(run.RunTransient(site.driver,
                               [&](int done, int total) {
                                   EXPECT_EQ(total, 1000);
                                   EXPECT_GE(done, reported);
                                   reported = done;
                                   return true;
                               })
                  .toStdString(),
              "");
    EXPECT_EQ(reported, 1000);
    ASSERT_EQ(site.driver.m_aTimeStep.size(), 6u);
    ASSERT_EQ(site.driver.m_aResult.size(), 6u);
    const auto& lines = run.GetPhreaticLines();
    double first = 0, last = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_DOUBLE_EQ(site.driver.m_aTimeStep[k].time, k + 1.0);
        EXPECT_GT(site.driver.m_aTimeStep[k].qin, 0.0);
        ASSERT_TRUE(site.driver.m_aResult[k]);
        const double fs = site.driver.m_aResult[k]->m_dFs;
        EXPECT_NEAR(fs, site.CaseFs(lines[k]), 1e-12) << "step " << k;
        (k == 0 ? first : last) = fs;
    }
    EXPECT_LT(last, first) << "the rain raises the water table and lowers Fs";
    EXPECT_EQ(site.driver.m_nCurrentStep, 5);

    // A cancelled run leaves the driver's results as they were.
    CPlanSeepage again;
    ASSERT_EQ(again.Prepare(site.cs, site.list.get(), site.driver).toStdString(), "");
    site.Rain(50, 6);
    EXPECT_EQ(again.RunTransient(site.driver, [](int done, int) { return done < 2; }),
              CPlanTrialRunner::Cancelled());
    ASSERT_EQ(site.driver.m_aResult.size(), 6u);
    EXPECT_EQ(site.driver.m_aResult[5]->m_dFs, last);
}

// Every standard soil offered for a first run gives curves the analysis takes: a stratum with only
// the soil applied and the offered pitch runs; its curves end saturated (θs, Kr 1 at ψ 0).
TEST(PlanSeepage, EveryStandardSoilRunsOnTheOfferedPitch) {
    for (const CStandardSoil& soil : CSeepageDefaults::StandardSoils()) {
        SCOPED_TRACE(soil.name.toStdString());
        SeepSite site;
        CStratumProp& p = *site.list->GetStratumProp(0);
        p.m_dKx = p.m_dKy = p.m_dSs = DVK_NODATA;
        p.m_aSauTokusei.clear();
        CSeepageDefaults::Apply(soil, p);
        p.m_dMeshX = p.m_dMeshY = CSeepageDefaults::MeshPitch(site.cs, site.list.get());
        EXPECT_EQ(p.m_dKx, soil.ks);
        EXPECT_EQ(p.m_dSs, CSeepageDefaults::kSs);
        ASSERT_GT(p.GetSauTokuseiSize(0), 10);
        const int last = p.GetSauTokuseiSize(0) - 1;
        EXPECT_EQ(p.GetSauTokuseiData(0, last).a, 0.0);
        EXPECT_NEAR(p.GetSauTokuseiData(0, last).b, soil.thetaS, 1e-12);
        EXPECT_NEAR(p.GetSauTokuseiData(1, last).b, 1.0, 1e-12);
        site.Rain(20, 2);
        CPlanSeepage run;
        ASSERT_EQ(run.Prepare(site.cs, site.list.get(), site.driver).toStdString(), "");
        ASSERT_EQ(run.RunTransient(site.driver).toStdString(), "");
        EXPECT_EQ(site.driver.m_aTimeStep.size(), 2u);
    }
}

TEST(PlanSeepage, EachStepsAcceptedArcIsTheLeastOfTheSearchOnItsPhreaticLine) {
    SeepArcSite site;
    Rain(site.driver, 30, 3);
    CPlanSeepage run;
    ASSERT_EQ(run.Prepare(site.cs, site.list.get(), site.driver).toStdString(), "");
    ASSERT_EQ(run.RunTransient(site.driver).toStdString(), "");
    ASSERT_EQ(site.driver.m_aResult.size(), 3u);
    EXPECT_EQ(site.arcCase.GetResultMesh(), nullptr) << "the arc case's own results are not touched";
    const auto& lines = run.GetPhreaticLines();
    for (size_t k = 0; k < lines.size(); ++k) {
        ASSERT_TRUE(site.driver.m_aResult[k] && site.driver.m_aResult[k]->GetAcceptData()) << "step " << k;
        EXPECT_NEAR(site.driver.m_aResult[k]->GetAcceptData()->m_dFs, site.SearchFs(lines[k]), 1e-12)
            << "step " << k;
    }
    EXPECT_LT(site.driver.m_aResult[2]->GetAcceptData()->m_dFs,
              site.driver.m_aResult[0]->GetAcceptData()->m_dFs)
        << "the rain raises the water table";
    CPlanSeepage noRange;
    site.driver.m_pArcCase = nullptr;
    EXPECT_EQ(noRange.Prepare(site.cs, site.list.get(), site.driver),
              QStringLiteral("繰り返し円弧の中心範囲が設定されていないので浸透流解析はできません。"));
}

// A wave of uneven steps: each output interval gets its own step's rain, as in one run of the
// solver over the whole wave.
TEST(PlanSeepage, EachIntervalTakesTheRainOfItsStep) {
    SeepSite site;
    const double mmh = 1.0 / 1000 / 3600;
    site.driver.m_aRain = {{0.0, 0.0}, {1800.0, 40 * mmh}, {9000.0, 0.0}, {12600.0, 10 * mmh}};
    CPlanSeepage run;
    ASSERT_EQ(run.Prepare(site.cs, site.list.get(), site.driver).toStdString(), "");
    ASSERT_EQ(run.RunTransient(site.driver).toStdString(), "");

    Seep::Model model;
    ASSERT_EQ(CPlanSeepage::BuildModel(site.cs, site.list.get(), site.driver, model).toStdString(), "");
    Seep::Solver whole;
    ASSERT_EQ(whole.Setup(model).toStdString(), "");
    whole.SetHydrostatic({{20.0, 25.0}, {40.0, 27.0}, {70.0, 29.0}});
    Seep::RainSeries wave;
    for (const auto& step : site.driver.m_aRain) {
        wave.time.push_back(step.time);
        wave.rate.push_back(step.rate);
    }
    const std::vector<double> times = CPlanSeepage::OutputTimes(site.driver);
    ASSERT_EQ(times, (std::vector<double>{1800.0, 9000.0, 12600.0, 16200.0}));
    const Seep::TransientResult ref = whole.RunTransient(wave, times);
    ASSERT_TRUE(ref.ok) << ref.message.toStdString();
    ASSERT_EQ(ref.outputs.size(), 4u);
    ASSERT_EQ(site.driver.m_aTimeStep.size(), 4u);
    double qmax = 0;
    for (const auto& out : ref.outputs)
        qmax = std::max(qmax, out.qin * 3600);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(site.driver.m_aTimeStep[k].time, times[k] / 3600) << "step " << k;
        EXPECT_NEAR(site.driver.m_aTimeStep[k].qin, ref.outputs[k].qin * 3600, 0.02 * qmax) << "step " << k;
        EXPECT_LT(LineGap(run.GetPhreaticLines()[k], ref.outputs[k].phreatic), 0.01) << "step " << k;
    }
}

TEST(PlanSeepage, ZeroRainFromTheSteadyStateKeepsFs) {
    SeepSite site;
    site.driver.m_nKind = 1;
    site.driver.m_dSteadyRain = 0;
    CPlanSeepage run;
    ASSERT_EQ(run.Prepare(site.cs, site.list.get(), site.driver).toStdString(), "");
    ASSERT_EQ(run.RunSteady(site.driver).toStdString(), "");
    ASSERT_EQ(site.driver.m_aTimeStep.size(), 1u);
    const double steadyFs = site.CaseFs(run.GetPhreaticLines().front());
    site.Rain(0, 5);
    ASSERT_EQ(run.RunTransient(site.driver).toStdString(), "");
    for (const auto& res : site.driver.m_aResult) {
        ASSERT_TRUE(res);
        EXPECT_NEAR(res->m_dFs, steadyFs, 1e-6);
    }
}

TEST(PlanSeepage, LongConstantRainReachesTheSteadyWaterLine) {
    SeepSite steady;
    steady.driver.m_dSteadyRain = 5.0 / 1000 / 3600;
    CPlanSeepage s;
    ASSERT_EQ(s.Prepare(steady.cs, steady.list.get(), steady.driver).toStdString(), "");
    ASSERT_EQ(s.RunSteady(steady.driver).toStdString(), "");

    SeepSite site;
    const double rain = 5.0 / 1000 / 3600;
    site.driver.m_aRain = {
        {0.0, rain}, {86400.0, rain}, {20 * 86400.0, rain}}; // outputs at 1, 20 and 39 days
    CPlanSeepage run;
    ASSERT_EQ(run.Prepare(site.cs, site.list.get(), site.driver).toStdString(), "");
    ASSERT_EQ(run.RunTransient(site.driver).toStdString(), "");
    const auto& lines = run.GetPhreaticLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GT(LineGap(lines.front(), s.GetPhreaticLines().front()), 0.2) << "still rising after a day";
    EXPECT_LT(LineGap(lines.back(), s.GetPhreaticLines().front()), 0.02);
}

// y of a line at x (x increasing), by linear interpolation.
double LineY(const std::vector<QPointF>& line, double x) {
    for (size_t i = 1; i < line.size(); ++i)
        if (x <= line[i].x())
            return line[i - 1].y() +
                   (line[i].y() - line[i - 1].y()) * (x - line[i - 1].x()) / (line[i].x() - line[i - 1].x());
    return line.back().y();
}

// The steady state of the site's driver: the step table's flows and the phreatic line.
struct Steady {
    double qin = 0, qout = 0;
    std::vector<QPointF> line;
};
Steady RunSteady(SeepSite& site) {
    CPlanSeepage run;
    Steady out;
    EXPECT_EQ(run.Prepare(site.cs, site.list.get(), site.driver).toStdString(), "");
    EXPECT_EQ(run.RunSteady(site.driver).toStdString(), "");
    if (site.driver.m_aTimeStep.size() == 1 && !run.GetPhreaticLines().empty()) {
        out.qin = site.driver.m_aTimeStep[0].qin;
        out.qout = site.driver.m_aTimeStep[0].qout;
        out.line = run.GetPhreaticLines().front();
    }
    return out;
}

// The sides held at the initial water level's ends (25 m left, 29 m right) reach the model as
// fixed heads on the end verticals, and the steady water table without rain stands at the heads of
// the fixed sides only.
TEST(PlanSeepage, FixedSidesReachTheModelAndTheWaterTable) {
    const struct {
        bool left, right;
        double yLeft, yRight; // the steady table at x = 20 and 70
    } cases[] = {{true, true, 25, 29}, {true, false, 25, 25}, {false, true, 25, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << c.right);
        SeepSite site;
        site.driver.m_bFixLeft = c.left;
        site.driver.m_bFixRight = c.right;
        site.driver.m_dSteadyRain = 0;
        Seep::Model model;
        ASSERT_EQ(CPlanSeepage::BuildModel(site.cs, site.list.get(), site.driver, model), QString());
        std::vector<std::pair<double, double>> heads; // x, head
        for (const Seep::Boundary& b : model.boundaries)
            if (std::isfinite(b.head)) {
                EXPECT_EQ(b.a.x(), b.b.x()) << "a side is vertical";
                heads.emplace_back(b.a.x(), b.head);
            }
        std::vector<std::pair<double, double>> want;
        if (c.left)
            want.emplace_back(20.0, 25.0);
        if (c.right)
            want.emplace_back(70.0, 29.0);
        EXPECT_EQ(heads, want);
        const Steady st = RunSteady(site);
        ASSERT_FALSE(st.line.empty());
        EXPECT_NEAR(LineY(st.line, 70.0), c.yRight, 0.05);
        if (c.left) {
            EXPECT_NEAR(LineY(st.line, 20.0), c.yLeft, 0.05);
        }
    }
}

// The faces marked non-infiltration get no rain and those marked non-seepage no seepage face in the
// model (only while the face setting is on); the steady inflow under rain drops by the rain on the
// non-infiltration face, and a toe sealed against seepage keeps the water in.
TEST(PlanSeepage, NonInfiltrationAndNonSeepageFacesReachTheModelAndTheFlow) {
    SeepSite site;
    site.driver.m_dSteadyRain = 10.0 / 1000 / 3600;
    site.driver.m_aNoInfilFace = {{30, 25, 50, 35, {}}};
    site.driver.m_aNoSeepFace = {{20, 25, 30, 25, {}}};
    for (int faceSet : {0, 1}) {
        SCOPED_TRACE(faceSet);
        site.driver.m_nFaceSet = faceSet;
        Seep::Model model;
        ASSERT_EQ(CPlanSeepage::BuildModel(site.cs, site.list.get(), site.driver, model), QString());
        double surface = 0;
        for (const Seep::Boundary& b : model.boundaries) {
            if (std::isfinite(b.head))
                continue;
            const double mid = 0.5 * (b.a.x() + b.b.x());
            surface += std::abs(b.b.x() - b.a.x());
            EXPECT_EQ(b.rain, !(faceSet && mid > 30 && mid < 50)) << mid;
            EXPECT_EQ(b.seepage, !(faceSet && mid > 20 && mid < 30)) << mid;
        }
        EXPECT_DOUBLE_EQ(surface, 50.0) << "the whole ground surface";
    }
    site.driver.m_nFaceSet = 0;
    const Steady open = RunSteady(site);
    site.driver.m_nFaceSet = 1;
    const Steady faced = RunSteady(site);
    // 20 m of the 50 m in plan take no rain: the inflow drops (the sides' inflow aside)
    EXPECT_LT(faced.qin, open.qin * 0.9);
    EXPECT_GT(faced.qin, 0.0);

    // Sides not fixed, the toe flat and the foot of the slope (20-40 m) taking no rain: the water
    // leaves through the toe's seepage face; sealed against seepage as well, it cannot leave and
    // the water table under the slope stands higher.
    double qout[2] = {}, y40[2] = {};
    for (int sealed : {0, 1}) {
        SeepSite toe;
        toe.Rain(50, 6);
        toe.driver.m_bFixLeft = toe.driver.m_bFixRight = 0;
        toe.driver.m_nFaceSet = 1;
        toe.driver.m_aNoInfilFace = {{20, 25, 40, 30, {}}};
        if (sealed)
            toe.driver.m_aNoSeepFace = toe.driver.m_aNoInfilFace;
        CPlanSeepage run;
        ASSERT_EQ(run.Prepare(toe.cs, toe.list.get(), toe.driver).toStdString(), "");
        ASSERT_EQ(run.RunTransient(toe.driver).toStdString(), "");
        qout[sealed] = toe.driver.m_aTimeStep.back().qout;
        y40[sealed] = LineY(run.GetPhreaticLines().back(), 40.0);
    }
    EXPECT_GT(qout[0], 0.01);
    EXPECT_LT(qout[1], 0.1 * qout[0]);
    EXPECT_GT(y40[1], y40[0] + 0.02);
}

TEST(PlanSeepage, MissingInputIsRefusedByName) {
    SeepSite site;
    site.list->GetStratumProp(0)->m_dKy = DVK_NODATA;
    CPlanSeepage run;
    // each refusal says where to enter what is missing
    EXPECT_EQ(run.Prepare(site.cs, site.list.get(), site.driver),
              QStringLiteral("「soil」の透水係数kyが入力されていません。\n"
                             "「地層の浸透特性」の表に入力するか、標準の土質を選んで設定してください。"));
    site.list->GetStratumProp(0)->m_dKy = 1e-5;
    const double pitch = site.list->GetStratumProp(0)->m_dMeshY;
    site.list->GetStratumProp(0)->m_dMeshY = DVK_NODATA;
    const double offered = CSeepageDefaults::MeshPitch(site.cs, site.list.get());
    ASSERT_GT(offered, 0.0);
    EXPECT_EQ(run.Prepare(site.cs, site.list.get(), site.driver),
              QStringLiteral("「soil」のメッシュ間隔yが入力されていません。\n"
                             "「地層の浸透特性」の表に入力してください（断面の大きさからの目安：%1 m）。")
                  .arg(offered));
    site.list->GetStratumProp(0)->m_dMeshY = pitch;
    site.list->GetStratumProp(0)->m_aSauTokusei.clear();
    EXPECT_EQ(run.Prepare(site.cs, site.list.get(), site.driver),
              QStringLiteral("「soil」の不飽和浸透特性が入力されていません。\n"
                             "「地層の浸透特性」で地層を選んで θ–ψ と Kr–θ "
                             "を入力するか、標準の土質を選んで設定してください。"));
    site.cs.SetInActive(SHAPE_WATERLEVEL, 0);
    EXPECT_EQ(run.Prepare(site.cs, site.list.get(), site.driver),
              QStringLiteral("このケースには水位が登録されていないので浸透流解析はできません。"));
    EXPECT_EQ(run.RunTransient(site.driver), QStringLiteral("浸透流解析の準備ができていません。"));
}

// A rain wave file: hours and mm/h; a malformed file names the line and column and keeps the wave.
TEST(PlanSeepage, RainWaveImport) {
    std::vector<CSauseDriver::RainStep> wave{{0.0, 1e-6}};
    const auto before = wave;
    ASSERT_EQ(CPlanSeepage::ImportRain("\xEF\xBB\xBF"
                                       "0,10\r\n\n1.5,\"20\"\n3,0\n",
                                       wave),
              QString());
    ASSERT_EQ(wave.size(), 3u);
    EXPECT_DOUBLE_EQ(wave[1].time, 5400.0);
    EXPECT_DOUBLE_EQ(wave[1].rate, 20.0 / 1000 / 3600);
    EXPECT_EQ(wave[2].rate, 0.0);

    const struct {
        const char* csv;
        const char* message;
    } bad[] = {
        {"0,10\n1,x\n", "2行目2列目：数値ではありません（x）。"},
        {"0,10\n\n0,5\n", "3行目1列目：時刻は前の行より大きくしてください。"},
        {"-1,10\n", "1行目1列目：最初の行の時刻は0にしてください。"},
        {"0.5,10\n1,0\n", "1行目1列目：最初の行の時刻は0にしてください。"},
        {"0,-3\n", "1行目2列目：降雨強度は0以上にしてください。"},
        {"0,10,4\n", "1行目：列の数が3です（2列必要です：時刻(h)、降雨強度(mm/h)）。"},
        {"0,\"10\n", "1行目：引用符が閉じていません。"},
        {"\n\n", "降雨データがありません。"},
    };
    for (const auto& b : bad) {
        wave = before;
        EXPECT_EQ(CPlanSeepage::ImportRain(b.csv, wave), QString::fromUtf8(b.message)) << b.csv;
        EXPECT_EQ(wave, before);
    }
    EXPECT_TRUE(CPlanSeepage::ImportRainFile(QStringLiteral("/nonexistent/rain.csv"), wave)
                    .startsWith(QStringLiteral("ファイル /nonexistent/rain.csv を開けません")));
    EXPECT_EQ(wave, before);
}

// The simplified method: the initial level risen by alpha * rain fallen / ne, capped by the ground
// (or by the level itself where it stands above the ground), with Fs of each step's line.
namespace {

double YAt(const std::vector<QPointF>& line, double x) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1];
        if (x >= a.x() && x <= b.x())
            return a.x() == b.x() ? std::max(a.y(), b.y())
                                  : a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
    }
    ADD_FAILURE() << "x " << x << " outside the line";
    return 0;
}

struct SimpleSite : SeepSite {
    SimpleSite() {
        driver.m_dSimpleAlpha = 0.5;
        driver.m_dSimplePorosity = 0.25;
    }
    std::vector<QPointF> Initial() const { return {{20, 25}, {40, 27}, {70, 29}}; }
};

} // namespace

TEST(PlanSeepageSimple, EachStepRaisesTheLevelByTheRainFallenAndTakesTheFsOfThatLine) {
    SimpleSite site;
    site.driver.m_aRain = {{0, 10.0 / 3.6e6}, {3600, 0}, {7200, 30.0 / 3.6e6}}; // 10, 0, 30 mm/h
    const auto before = site.driver.m_aTimeStep;
    CPlanSeepage run;
    std::vector<CPlanSeepage::SSimpleStep> steps;
    ASSERT_EQ(run.RunSimple(site.cs, site.list.get(), site.driver, steps).toStdString(), "");
    ASSERT_EQ(steps.size(), 3u);
    const double fallen[] = {0.010, 0.010, 0.040}, hours[] = {1, 2, 3};
    for (size_t k = 0; k < steps.size(); ++k) {
        const auto& s = steps[k];
        EXPECT_DOUBLE_EQ(s.time, hours[k]);
        EXPECT_NEAR(s.rain, fallen[k], 1e-15);
        EXPECT_NEAR(s.rise, 2 * fallen[k], 1e-15) << "alpha / ne = 2";
        // below the ground the whole level moves up by the rise; the ponded toe stays
        EXPECT_NEAR(YAt(s.line, 40), 27 + s.rise, 1e-12);
        EXPECT_NEAR(YAt(s.line, 70), 29 + s.rise, 1e-12);
        EXPECT_NEAR(YAt(s.line, 25), 25.5, 1e-12);
        ASSERT_TRUE(s.result);
        EXPECT_NEAR(s.result->m_dFs, site.CaseFs(s.line), 1e-12) << "step " << k;
    }
    EXPECT_EQ(steps[0].result->m_dFs, steps[1].result->m_dFs) << "no rain in the second hour";
    EXPECT_LT(steps[2].result->m_dFs, steps[0].result->m_dFs);
    EXPECT_EQ(site.driver.m_aTimeStep, before) << "the seepage analysis' results are not touched";

    // without rain every step is the case itself
    site.Rain(0, 3);
    ASSERT_EQ(run.RunSimple(site.cs, site.list.get(), site.driver, steps).toStdString(), "");
    const double own = site.CaseFs(site.Initial());
    for (const auto& s : steps) {
        EXPECT_EQ(s.line, site.Initial());
        EXPECT_NEAR(s.result->m_dFs, own, 1e-12);
    }
}

TEST(PlanSeepageSimple, TheRiseStopsAtTheGroundAndStandingWaterStays) {
    // ground: flat at 10 to x 10, down to 0 at x 20, flat; the level stands above the ground
    // beyond x 16.8 (a pond in front of the slope)
    const std::vector<QPointF> ground{{0, 10}, {10, 10}, {20, 0}, {30, 0}}, initial{{0, 6}, {30, 1}};
    const struct {
        double x, y;
    } rise3[] = {{0, 9}, {5, 9 - 5.0 / 6}, {12, 9 - 2.0}, {15, 5}, {16, 4}, {25, 6 - 25.0 / 6}, {30, 1}};
    const auto line = CPlanSeepage::RaisedLine(initial, ground, 3);
    for (const auto& p : rise3)
        EXPECT_NEAR(YAt(line, p.x), p.y, 1e-12) << "x " << p.x;
    // the ground given right to left is the same ground
    EXPECT_EQ(CPlanSeepage::RaisedLine(initial, {ground.rbegin(), ground.rend()}, 3), line);
    EXPECT_EQ(CPlanSeepage::RaisedLine(initial, ground, 0), initial);

    // on the site: a heavy rain brings the level to the ground's surface behind the toe
    SimpleSite site;
    site.driver.m_dSimplePorosity = 0.05;
    site.Rain(100, 3);
    CPlanSeepage run;
    std::vector<CPlanSeepage::SSimpleStep> steps;
    ASSERT_EQ(run.RunSimple(site.cs, site.list.get(), site.driver, steps).toStdString(), "");
    const auto& last = steps.back();
    EXPECT_NEAR(last.rise, 3.0, 1e-12);
    EXPECT_NEAR(YAt(last.line, 40), 30, 1e-12) << "the ground";
    EXPECT_NEAR(YAt(last.line, 35), 27.5, 1e-12) << "the ground";
    EXPECT_NEAR(YAt(last.line, 55), 31, 1e-12) << "risen below the ground";
    EXPECT_NEAR(last.result->m_dFs, site.CaseFs(last.line), 1e-12);
}

TEST(PlanSeepageSimple, RefusalsNameWhatIsWrong) {
    const struct {
        double alpha, ne;
        std::vector<CSauseDriver::RainStep> rain;
        const char* message;
    } cases[] = {
        {DVK_NODATA, 0.2, {{0, 1e-6}}, "浸透率αは0以上1以下にしてください。"},
        {1.5, 0.2, {{0, 1e-6}}, "浸透率αは0以上1以下にしてください。"},
        {0.5, 0, {{0, 1e-6}}, "有効間隙率neは0より大きく1以下にしてください。"},
        {0.5, DVK_NODATA, {{0, 1e-6}}, "有効間隙率neは0より大きく1以下にしてください。"},
        {0.5, 0.2, {}, "降雨波形が入力されていません。"},
        {0.5,
         0.2,
         {{0, 1e-6}, {0, 1e-6}},
         "降雨波形の2行目が正しくありません（時刻は0から増加、降雨強度は0以上）。"},
    };
    for (const auto& c : cases) {
        SimpleSite site;
        site.driver.m_dSimpleAlpha = c.alpha;
        site.driver.m_dSimplePorosity = c.ne;
        site.driver.m_aRain = c.rain;
        CPlanSeepage run;
        std::vector<CPlanSeepage::SSimpleStep> steps(1);
        EXPECT_EQ(run.RunSimple(site.cs, site.list.get(), site.driver, steps).toStdString(), c.message);
        EXPECT_TRUE(steps.empty());
    }
    SimpleSite site;
    site.Rain(10, 1);
    site.cs.SetInActive(SHAPE_WATERLEVEL, 0);
    CPlanSeepage run;
    std::vector<CPlanSeepage::SSimpleStep> steps;
    EXPECT_EQ(run.RunSimple(site.cs, site.list.get(), site.driver, steps),
              QStringLiteral("ケースにアクティブな水位線がないと、このコマンドは実行できません。"));
}

TEST(PlanSeepageSimple, RepeatedArcStepsAcceptTheLeastArcOfTheSearchOnTheirLine) {
    SeepArcSite site;
    site.driver.m_dSimpleAlpha = 1.0;
    site.driver.m_dSimplePorosity = 0.1;
    Rain(site.driver, 50, 2);
    CPlanSeepage run;
    std::vector<CPlanSeepage::SSimpleStep> steps;
    ASSERT_EQ(run.RunSimple(site.cs, site.list.get(), site.driver, steps).toStdString(), "");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(site.arcCase.GetResultMesh(), nullptr) << "the arc case's own results are not touched";
    for (size_t k = 0; k < steps.size(); ++k) {
        ASSERT_TRUE(steps[k].result && steps[k].result->GetAcceptData()) << "step " << k;
        EXPECT_NEAR(steps[k].result->GetAcceptData()->m_dFs, site.SearchFs(steps[k].line), 1e-12)
            << "step " << k;
    }
    EXPECT_LT(steps[1].result->GetAcceptData()->m_dFs, steps[0].result->GetAcceptData()->m_dFs);
}

// What the site file cannot keep is refused where it enters, naming the limit, and changes nothing:
// a mesh finer than the file's nodes (before any meshing), a rain wave of more rows than its steps
// (entered or read from CSV), more surveys than the file keeps.
TEST(PlanSeepage, MoreThanTheSiteKeepsIsRefusedAtEntry) {
    SeepSite site;
    site.list->GetStratumProp(0)->m_dMeshX = site.list->GetStratumProp(0)->m_dMeshY = 0.02;
    CPlanSeepage run;
    const QString refusal = run.Prepare(site.cs, site.list.get(), site.driver);
    EXPECT_TRUE(refusal.startsWith(
        QStringLiteral("浸透流解析のモデルを作れません：メッシュの節点数が上限の100000を超えます")))
        << refusal.toStdString();
    EXPECT_EQ(run.RunSteady(site.driver), QStringLiteral("浸透流解析の準備ができていません。"));

    QByteArray csv;
    for (int row = 0; row <= PlanLimits::kMaxRows; ++row)
        csv += QByteArray::number(row) + ",1\n";
    std::vector<CSauseDriver::RainStep> wave{{0.0, 1e-6}};
    EXPECT_EQ(CPlanSeepage::ImportRain(csv, wave),
              QStringLiteral("100001行目1列目：降雨波形は100000行までです。"));
    EXPECT_EQ(wave.size(), 1u);
    csv.truncate(csv.lastIndexOf("100000,"));
    EXPECT_EQ(CPlanSeepage::ImportRain(csv, wave), QString());
    EXPECT_EQ(wave.size(), static_cast<size_t>(PlanLimits::kMaxRows));
    site.driver.m_aRain = wave;
    site.driver.m_aRain.push_back({wave.back().time + 3600, 0.0});
    CPlanSeepage longWave;
    site.list->GetStratumProp(0)->m_dMeshX = site.list->GetStratumProp(0)->m_dMeshY = 1.0;
    ASSERT_EQ(longWave.Prepare(site.cs, site.list.get(), site.driver), QString());
    EXPECT_EQ(longWave.RunTransient(site.driver), QStringLiteral("降雨波形は100000行までです。"));
    EXPECT_TRUE(site.driver.m_aTimeStep.empty());

    CPerDateGroundWaterData surveys;
    QByteArray rows;
    for (int row = 0; row <= PlanLimits::kMaxRows; ++row)
        rows += "day " + QByteArray::number(row) + ",10,20,90,25\n";
    EXPECT_EQ(CPlanWaterTrials::ImportSurveys(rows, surveys),
              QStringLiteral("100001行目：観測データは100000件までです。"));
    EXPECT_EQ(surveys.GetSurveyCount(), 0);
}

// Each long piece of work reports its progress and stops when asked, leaving the driver as it was:
// the meshing, a steady run, a transient run (also over a wave that reaches 10^9 h, which would not
// end).
TEST(PlanSeepage, CancelledWorkLeavesTheDriverAsItWas) {
    SeepSite site;
    site.Rain(20, 2);
    CPlanSeepage done;
    ASSERT_EQ(done.Prepare(site.cs, site.list.get(), site.driver), QString());
    ASSERT_EQ(done.RunTransient(site.driver), QString());
    const auto stored = [](CSauseDriver& d) {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        CArchive ar(&buf, CArchive::store);
        d.Serialize(ar);
        return buf.data();
    };
    const QByteArray before = stored(site.driver);
    int calls = 0;
    const CPlanSeepage::Progress cancelAtOnce = [&](int, int) { return ++calls, false; };

    CPlanSeepage mesh;
    EXPECT_EQ(mesh.Prepare(site.cs, site.list.get(), site.driver, cancelAtOnce),
              CPlanTrialRunner::Cancelled());
    EXPECT_TRUE(mesh.MeshTriangles().empty());
    EXPECT_EQ(calls, 1);
    for (const bool steady : {true, false}) {
        CPlanSeepage run;
        ASSERT_EQ(run.Prepare(site.cs, site.list.get(), site.driver), QString());
        calls = 0;
        EXPECT_EQ(steady ? run.RunSteady(site.driver, cancelAtOnce)
                         : run.RunTransient(site.driver, cancelAtOnce),
                  CPlanTrialRunner::Cancelled());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(stored(site.driver), before) << (steady ? "steady" : "transient");
    }
    CSauseDriver endless = site.driver;
    endless.m_aRain = {{0.0, 5e-6}, {3.6e12, 0.0}};
    CPlanSeepage run;
    ASSERT_EQ(run.Prepare(site.cs, site.list.get(), endless), QString());
    calls = 0;
    EXPECT_EQ(run.RunTransient(endless, cancelAtOnce), CPlanTrialRunner::Cancelled());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(endless.m_aTimeStep, site.driver.m_aTimeStep);
}
