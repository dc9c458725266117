// Ratios of the planning calculations, each side measured alternately in one run (median of the rounds,
// with the load average before and after):
//  - anchor:  the anchor option over the arcs of a repeated-arc search (check mode 19 and installation
//             order mode 20, four rows of anchors) against that search on one thread (ACADS 1(a), 21 x 21
//             centres x 11 depths, simplified Bishop);
//  - trials:  the trial runner (21 trials lowering a seepage line of 2,501 points on the critical circle
//             of ACADS 1(c)) as the program runs it, against the same run in a process whose allocator
//             keeps every byte it was given, and with the allocator's defaults; the same for the search
//             of the anchor site on all threads (each side in child processes of its own, as the
//             allocator's settings belong to the process);
//  - newmark: a Newmark run on the critical arc of ACADS 1(a) (firmer soil) under a 40 s record with the
//             moved mass re-cut after the movement, against the plain run of the same arc and record.
// Dumps of every result at full precision compare two builds: anchor-dump, newmark-dump, prepare-dump
// (bench/compare_dumps.py BEFORE AFTER compares two of them within 1e-12 relative).
// Usage: bench_plan [anchor|trials|newmark|all|...-dump] [rounds] (default all, 7 rounds). Pin it for
// steadier figures (taskset -c N). Times are CPU times of the process (of all its threads) and wall
// times; the ratios are of the medians.
#include "RepeatSite.h"
#include "ReservoirSite.h"

#include <AnchorOption.h>
#include <CaseSection.h>
#include <HeapSettings.h>
#include <NewmarkCalc.h>
#include <PlanTrialRunner.h>
#include <SliceList.h>
#include <RepeatEngine.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Times {
    double cpu = 0.0, wall = 0.0;
};

double CpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + 1e-9 * ts.tv_nsec;
}

double WallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Mean time of one call over reps calls.
Times Measure(const std::function<void()>& f, int reps) {
    const double c0 = CpuNow(), w0 = WallNow();
    for (int i = 0; i < reps; ++i)
        f();
    return {(CpuNow() - c0) / reps, (WallNow() - w0) / reps};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Load() {
    double l = 0.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &l) != 1)
            l = 0.0;
        std::fclose(f);
    }
    return l;
}

// Runs the sides alternately for the rounds and prints each side's median and its ratio to side 0.
void Compare(const char* title, const std::vector<std::pair<std::string, std::function<Times()>>>& sides,
             int rounds) {
    const double load0 = Load();
    std::vector<std::vector<double>> cpu(sides.size()), wall(sides.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t s = 0; s < sides.size(); ++s) {
            const Times t = sides[s].second();
            cpu[s].push_back(t.cpu);
            wall[s].push_back(t.wall);
        }
    std::printf("%s (load %.1f -> %.1f, %d rounds)\n", title, load0, Load(), rounds);
    const double c0 = Median(cpu[0]), w0 = Median(wall[0]);
    for (size_t s = 0; s < sides.size(); ++s) {
        const double c = Median(cpu[s]), w = Median(wall[s]);
        std::printf("  %-44s cpu %10.3f ms  wall %10.3f ms  ratio cpu %6.2f  wall %6.2f\n",
                    sides[s].first.c_str(), 1e3 * c, 1e3 * w, c / c0, w / w0);
    }
    std::fflush(stdout);
}

// ---------------------------------------------------------------- anchor option

CAnchor Anchor(double x, int row) {
    CAnchor a;
    a.m_head = QPointF(x, 25.0 + (x - 30.0) / 2.0); // on the face (30, 25) - (50, 35)
    a.m_dTheta = 20.0;
    a.m_dLf = 12.0;
    a.m_dLa = 6.0;
    a.m_dTd = 250.0;
    a.m_nStage = row;
    return a;
}

// The repeated-arc search of the ACADS 1(a) site (21 x 21 centres x 11 depths, simplified Bishop) on
// threads (0: all cores), as the arc case runs it.
struct ArcSearch {
    RepeatAcadsSite site;
    CCaseCalcModel model;
    std::vector<CRepMeshPoint*> arcs;
    CArcSetRadius* set = nullptr;

    explicit ArcSearch(int threads) {
        CCaseSection::BuildSection(site.cs, site.list.get(), model.section);
        model.params = CCaseSection::BuildParams(site.cs, site.list.get());
        ApplyKeyToParams(site.arcCase.GetKey(), model.params);
        ApplyArcCaseCrack(site.arcCase, site.list.get(), model.params);
        set = site.repeatList.GetActiveArcset(&site.arcCase);
        set->SetSearchContext(MakeArcCaseContext(model.section, model.params, site.arcCase, threads));
        set->SetDataPtr(&site.cs, site.list.get(), &site.arcCase, &site.repeatList);
        Search();
        if (!model.section.IsPrepared())
            model.section.Prepare();
    }
    double Search() {
        set->Keisan();
        return site.arcCase.SerialResult(&arcs);
    }
};

// The anchor option over the arcs of the search on one thread, with four rows of anchors on the face.
struct AnchorFixture : ArcSearch {
    CAnchorData plan;

    AnchorFixture() : ArcSearch(1) {
        plan.m_dA = 2.0;
        plan.m_dMargin = 1.5;
        plan.m_aAnchor = {Anchor(34, 1), Anchor(38, 2), Anchor(42, 3), Anchor(46, 4)};
    }
    std::vector<CRepMeshPoint> Option(int mode) {
        std::vector<CRepMeshPoint> steps;
        CAnchorOption::Run(model, arcs, plan, mode, 0, steps);
        return steps;
    }
};

void BenchAnchor(int rounds) {
    AnchorFixture f;
    const std::vector<CRepMeshPoint> order = f.Option(CAnchorOption::modeOrder);
    std::printf(
        "anchor option: %zu arcs, %zu steps in installation order, least Fs %.6f without anchors, %.6f "
        "with every anchor\n",
        f.arcs.size(), order.size(), order.empty() ? 0.0 : order.front().m_dAncFs,
        order.empty() ? 0.0 : order.back().m_dAncFs);
    Compare("anchor option against the search it checks",
            {{"search (1 thread)", [&] { return Measure([&] { f.Search(); }, 3); }},
             {"anchor option, check (19)",
              [&] { return Measure([&] { f.Option(CAnchorOption::modeCheck); }, 3); }},
             {"anchor option, installation order (20)",
              [&] { return Measure([&] { f.Option(CAnchorOption::modeOrder); }, 3); }}},
            rounds);
}

// Every record of both modes and every arc's crossings at full precision, to compare two builds.
void DumpAnchor() {
    AnchorFixture f;
    for (int mode : {CAnchorOption::modeCheck, CAnchorOption::modeOrder})
        for (const CRepMeshPoint& r : f.Option(mode))
            std::printf("mode %d step %d: %.17g %.17g %.17g %.17g %.17g at %.17g %.17g %.17g\n", mode,
                        r.m_nStep, r.m_dAncFs, r.m_dFsNoAnc, r.m_dPCos, r.m_dPSinTan, r.m_dS, r.m_dX, r.m_dY,
                        r.m_dR);
    for (const CRepMeshPoint* arc : f.arcs) {
        CCaseCalcModel trial = f.model;
        trial.slip.SetCircle(arc->m_dX, arc->m_dY, arc->m_dR);
        CAnchorCalc::STerms t;
        if (!CAnchorCalc::Terms(trial, f.plan, 0, nullptr, t))
            continue;
        std::printf("arc %.17g %.17g %.17g: Fs %.17g", arc->m_dX, arc->m_dY, arc->m_dR, t.dFs);
        for (const CAnchor& a : f.plan.m_aAnchor)
            std::printf(" | %d %.17g %.17g %.17g %d", a.m_cross.bCross, a.m_cross.dDistance, a.m_cross.dAlpha,
                        a.m_dTanPhi, a.m_bActing);
        std::printf("\n");
    }
}

// ---------------------------------------------------------------- trial runner and grid search in child
// processes

// The allocator of a side: "program" as the program sets it, "default" the allocator's own settings,
// "kept" every byte kept once given (no trim, no mapping of its own for large blocks).
void SetAllocator(const std::string& side) {
    if (side == "program")
        dvk::ConfigureHeap();
    else if (side == "kept") {
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
    }
}

// A water line as a seepage run gives it: the free surface at every 2 cm, from 20 to 70 m.
std::vector<dvkcalc::CDPoint2> SeepageLine(double drop) {
    std::vector<dvkcalc::CDPoint2> line;
    for (int i = 0; i <= 2500; ++i) {
        const double x = 20.0 + 0.02 * i;
        line.push_back({x, 26.0 + 5.0 * (x - 20.0) / 50.0 + 0.3 * std::sin(0.7 * x) - drop});
    }
    return line;
}

struct TrialFixture {
    CPlanTrialRunner runner;
    TrialFixture() {
        CCaseCalcModel m;
        m.section = bench::MakeSection("acads-1c");
        for (int i = 0; i < m.section.GetStratumCount(); ++i)
            m.section.GetStratumRef(i).dGammaSat = 20.5;
        m.section.SetWaterLevel(SeepageLine(0.0));
        m.section.Prepare();
        m.slip = CCalcSlipSurface::Circle(34.345, 43.177, 18.708);
        m.params.nCalcKind = 4;
        m.params.nSliceCount = 50;
        m.params.nQuake = 1;
        m.params.dKh = 0.15;
        runner.SetModel(std::move(m));
    }
    // 21 trials: the seepage line lowered by 0 to 4 m
    double Run() {
        std::vector<std::unique_ptr<CPlanTrialRunner::SFsPr>> rows;
        runner.Run(
            0.0, 4.0, 0.2,
            [](double v, CCaseCalcModel& model) {
                model.section.SetWaterLevel(SeepageLine(v));
                return true;
            },
            rows);
        return rows.empty() || !rows.back() ? 0.0 : rows.back()->dFsN;
    }
};

// A child: the side's allocator, one run to warm up, then reps runs; prints the mean CPU and wall times.
int Child(const std::string& what, const std::string& side) {
    SetAllocator(side);
    std::function<double()> run;
    int reps = 20;
    std::unique_ptr<TrialFixture> trials;
    std::unique_ptr<ArcSearch> search;
    if (what == "trials") {
        trials = std::make_unique<TrialFixture>();
        run = [&] { return trials->Run(); };
    } else {
        search = std::make_unique<ArcSearch>(0);
        run = [&] { return search->Search(); };
        reps = 10;
    }
    volatile double sink = run();
    const Times t = Measure([&] { sink = run(); }, reps);
    std::printf("%.9f %.9f\n", t.cpu, t.wall);
    return 0;
}

Times RunChild(const char* exe, const std::string& what, const std::string& side) {
    const std::string cmd = std::string(exe) + " child " + what + " " + side;
    Times t;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%lf %lf", &t.cpu, &t.wall) != 2)
            t = {};
        pclose(p);
    }
    return t;
}

void BenchAllocator(const char* exe, int rounds) {
    for (const char* what : {"trials", "search"}) {
        const std::string w = what;
        Compare(w == "trials" ? "trial runner (21 trials), allocator of the process"
                              : "grid search (all threads), allocator of the process",
                {{"memory kept", [&] { return RunChild(exe, w, "kept"); }},
                 {"as the program runs", [&] { return RunChild(exe, w, "program"); }},
                 {"allocator's defaults", [&] { return RunChild(exe, w, "default"); }}},
                rounds);
    }
}

// ---------------------------------------------------------------- Newmark

struct NewmarkFixture {
    RepeatAcadsSite site;
    CNewmarkWave wave;
    double circle[3] = {29.07, 55.495, 30.4956368485163};
    bool bResidual = false;
    explicit NewmarkFixture(double amplitude) {
        // a firmer soil than the problem's, so that the arc stands without shaking
        site.list->GetStratumProp(0)->m_dC = 9.0;
        site.cs.SetQuake(1);
        SetRecord(amplitude);
    }
    // 40 s at 100 Hz: a sine of 1 s period whose amplitude rises to the given kh and falls again
    void SetRecord(double amplitude) {
        wave = CNewmarkWave();
        for (int i = 0; i <= 4000; ++i) {
            const double t = 0.01 * i;
            wave.aTime.push_back(t);
            wave.aGal.push_back(980.0 * amplitude * std::sin(M_PI * t / 40.0) * std::sin(2.0 * M_PI * t));
        }
    }
    DatNewmarkCont Run(int treat) {
        SNewmarkRun run;
        run.circle = circle;
        run.nSliceTreat = treat;
        run.bResidual = bResidual;
        DatNewmarkCont out;
        QString error;
        NewmarkRunCase(site.cs, site.list.get(), wave, run, out, &error);
        return out;
    }
};

void PrintNewmark(const char* name, double amplitude, int treat, const DatNewmarkCont& c) {
    std::printf("%s %g %d: %ld steps, run-out %d\n", name, amplitude, treat, c.m_steps.GetSize(),
                c.m_steps.m_nRunOut);
    for (const DatNewmark& d : c.m_steps.m_a)
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", d.m_dTime, d.m_dKh, d.m_dAcc,
                    d.m_dVel, d.m_dRot, d.m_dKy, d.m_dJ, d.m_dMdk, d.m_dMrk);
}

// Every step of the runs at full precision, to compare two builds: the circle of ACADS 1(a) by Bishop,
// also with a water level, by Fellenius with its forces rounded and unrounded, and with residual strength
// once the mass moves, each under records of 1.2, 1.6 and 2.5 times its Ky, plain, re-cut and with the
// floating slices removed; and an arc - straight - arc slip of the same slope (Fellenius R/a).
void DumpNewmark() {
    struct Variant {
        const char* name;
        int kind;
        bool water, rounded, residual;
    };
    for (const Variant& v : {Variant{"bishop", CALC_BISHOP, false, true, false},
                             Variant{"bishop-water", CALC_BISHOP, true, true, false},
                             Variant{"fellenius-rounded", CALC_FELLENIUS, false, true, false},
                             Variant{"fellenius-water", CALC_FELLENIUS, true, false, false},
                             Variant{"janbu-residual", CALC_JANBU, false, true, true}}) {
        const int round = CUnitFilter::EnableRoundValue(v.rounded ? 1 : 0);
        NewmarkFixture f(0.0);
        f.site.cs.m_nCalcKind = v.kind;
        f.bResidual = v.residual;
        if (v.residual) {
            f.site.list->GetStratumProp(0)->m_dResC = 6.0;
            f.site.list->GetStratumProp(0)->m_dResFai = 19.0;
        }
        if (v.water) {
            auto* water = static_cast<CSpWaterLevel*>(f.site.list->GetShape(SHAPE_WATERLEVEL, 0));
            for (auto [x, y] : {std::pair{20.0, 24.5}, {40.0, 29.0}, {70.0, 33.0}})
                water->Add(x, y);
            f.site.cs.SetActive(SHAPE_WATERLEVEL, 0, TRUE);
        }
        const double ky = f.Run(0).m_steps.GetFirst()->GetNowKy();
        for (double times : {1.2, 1.6, 2.5}) {
            f.SetRecord(times * ky);
            for (int treat : {0, 1, 2})
                PrintNewmark(v.name, times, treat, f.Run(treat));
        }
        CUnitFilter::EnableRoundValue(round);
    }
    ReservoirSite ra;
    SetArcStraightArcSlip(*static_cast<CSpSlideFace*>(ra.list->GetShape(SHAPE_SLIDEFACE, 0)));
    ra.cs.m_nCalcKind = 3;
    ra.cs.SetQuake(1);
    NewmarkFixture f(0.0);
    auto run = [&] {
        DatNewmarkCont out;
        QString error;
        NewmarkRunCase(ra.cs, ra.list.get(), f.wave, SNewmarkRun(), out, &error);
        return out;
    };
    const double ky = run().m_steps.GetFirst()->GetNowKy();
    for (double times : {1.2, 1.6, 2.5}) {
        f.SetRecord(times * ky);
        PrintNewmark("ra", times, 0, run());
    }
}

// The strips of several sections at full precision, to compare two builds' Prepare: the published
// sections, one with a seepage line, the sections of a turned mass, and random polygons.
void DumpPrepare() {
    std::vector<CCalcSection> sections;
    for (const char* id : {"acads-1a", "acads-1c"})
        sections.push_back(bench::MakeSection(id));
    sections.push_back(bench::MakeSection("acads-1c"));
    sections.back().SetWaterLevel(SeepageLine(0.3));
    {
        NewmarkFixture f(0.4);
        CCaseCalcModel model;
        CCaseSection::BuildSection(f.site.cs, f.site.list.get(), model.section);
        model.section.Prepare();
        model.slip = CCalcSlipSurface::Circle(f.circle[0], f.circle[1], f.circle[2]);
        CSliceList slices;
        slices.SetSliceArray(model.section, model.slip, model.params);
        for (double rot : {0.0, 0.001, 0.01, 0.05, 0.2})
            for (bool floating : {false, true}) {
                CCaseCalcModel m;
                if (NewmarkMovedModel(model, slices, rot, floating, m))
                    sections.push_back(m.section);
            }
    }
    unsigned seed = 12345;
    auto rnd = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xffff) / 65536.0;
    };
    for (int k = 0; k < 20; ++k) {
        CCalcSection sec;
        std::vector<dvkcalc::CDPoint2> ground;
        for (int i = 0; i <= 30; ++i)
            ground.push_back({i * 2.0 + 0.3 * rnd(), 20.0 + 10.0 * rnd()});
        sec.SetGround(ground);
        for (int j = 0; j < 4; ++j) {
            CCalcStratum st;
            st.dGammaT = st.dGammaSat = 18.0 + j;
            st.bHasProperty = true;
            for (int i = 0; i < 12; ++i) {
                const double a = 2.0 * M_PI * i / 12.0;
                st.aPolygon.push_back({30.0 + 25.0 * rnd() * std::cos(a), 15.0 + 10.0 * rnd() * std::sin(a)});
            }
            sec.AddStratum(st);
        }
        // collinear pieces on one sloped line
        CCalcStratum line;
        line.aPolygon = {{0.1, 0.3}, {10.7, 3.478}, {10.7, 0.0}};
        sec.AddStratum(line);
        line.aPolygon = {{30.3, 9.388}, {40.9, 12.566}, {40.9, 0.0}};
        sec.AddStratum(line);
        sec.SetWaterLevel({{0, 18.0 + rnd()}, {60, 22.0 + rnd()}});
        sections.push_back(sec);
    }
    for (size_t k = 0; k < sections.size(); ++k) {
        CCalcSection& sec = sections[k];
        const int prepared = sec.Prepare();
        std::printf("section %zu prepared %d strips %d\n", k, prepared, sec.GetStripCount());
        for (int i = 0; i < sec.GetStripCount(); ++i) {
            const CCalcSection::Strip& st = sec.GetStrip(i);
            std::printf("%.17g %.17g %d %d %d:", st.x0, st.x1, st.nLineCount, st.nFirstLine, st.nFirstBand);
            for (int l = 0; l < st.nLineCount; ++l)
                std::printf(" %.17g/%.17g", sec.GetLine(st.nFirstLine + l).a,
                            sec.GetLine(st.nFirstLine + l).b);
            for (int b = 0; b + 1 < st.nLineCount; ++b) {
                const CCalcSection::Band& band = sec.GetBand(st.nFirstBand + b);
                std::printf(" [%d %d %.17g]", band.nStratum, band.bWet, band.dGamma);
            }
            std::printf("\n");
        }
    }
}

void BenchNewmark(int rounds) {
    // a peak of 0.18 against Ky 0.152: the mass slides a few centimetres and is made again about 40 times
    NewmarkFixture f(0.18);
    for (int treat : {0, 1, 2}) {
        const DatNewmarkCont c = f.Run(treat);
        const DatNewmark* last = c.m_steps.GetLast();
        int bodies = 0;
        for (long i = 0; i < c.m_steps.GetSize(); ++i)
            bodies += i == 0 || c.m_steps.GetResult(i)->GetNowJ() != c.m_steps.GetResult(i - 1)->GetNowJ();
        std::printf(
            "newmark, slices after the movement %d: %ld steps, %d bodies, Ky %.17g -> %.17g, displacement "
            "%.17g m\n",
            treat, c.m_steps.GetSize(), bodies, c.m_steps.GetFirst() ? c.m_steps.GetFirst()->GetNowKy() : 0.0,
            last ? last->GetNowKy() : 0.0, last ? last->GetDisplacement(c.GetRadius()) : 0.0);
    }
    Compare("Newmark run with the moved mass re-cut against the plain run",
            {{"plain run", [&] { return Measure([&] { f.Run(0); }, 5); }},
             {"moved mass re-cut", [&] { return Measure([&] { f.Run(1); }, 1); }},
             {"floating slices removed", [&] { return Measure([&] { f.Run(2); }, 1); }}},
            rounds);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "child") == 0)
        return Child(argv[2], argv[3]);
    dvk::ConfigureHeap();
    const std::string what = argc >= 2 ? argv[1] : "all";
    const int rounds = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 7;
    if (what == "anchor-dump")
        DumpAnchor();
    if (what == "newmark-dump")
        DumpNewmark();
    if (what == "prepare-dump")
        DumpPrepare();
    if (what == "anchor" || what == "all")
        BenchAnchor(rounds);
    if (what == "trials" || what == "all")
        BenchAllocator(argv[0], rounds);
    if (what == "newmark" || what == "all")
        BenchNewmark(rounds);
    return 0;
}
