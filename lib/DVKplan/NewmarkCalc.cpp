#include "NewmarkCalc.h"

#include "CalcDriver.h"
#include "ArcCase.h"
#include "CaseSection.h"
#include "RepeatEngine.h"
#include "SliceList.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>

#include <cmath>
#include <memory>

double DatNewmarkArray::AfterMoveRotation() const {
    for (auto it = m_a.rbegin(); it != m_a.rend(); ++it)
        if (it->m_dVel <= 0.0)
            return it->m_dRot;
    return 0.0;
}

double SNewmarkBody::YieldKh(double near) const {
    if (!IsValid())
        return 100.0;
    // The excess of driving over resisting grows with kh: below a kh where it is negative it is negative,
    // above one where it is positive it is positive. Two such kh close around near bracket the balance;
    // the bisection below then takes the same halvings, evaluating only the midpoints between them.
    double below = -2.0, above = 2.0;
    auto excess = [&](double kh) {
        if (kh <= below)
            return -1.0;
        if (kh >= above)
            return 1.0;
        double d, r;
        moments(kh, d, r);
        return d - r;
    };
    constexpr double kNear = 1e-4;
    if (near - kNear > 0.0 && near + kNear < 1.0) {
        const double lo = near - kNear, hi = near + kNear;
        if (excess(lo) < 0.0 && excess(hi) > 0.0) {
            below = lo;
            above = hi;
        }
    }
    const double e0 = excess(0.0);
    if (e0 > 0.0 && bKyMinusTo0)
        return 0.0;
    double lo = e0 > 0.0 ? -1.0 : 0.0, hi = e0 > 0.0 ? 0.0 : 1.0;
    if (e0 == 0.0)
        return 0.0;
    if (excess(lo) > 0.0 || excess(hi) <= 0.0)
        return 100.0;
    for (int it = 0; it < 100 && hi - lo > 1e-10; ++it) {
        const double mid = 0.5 * (lo + hi);
        (excess(mid) > 0.0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
}

namespace {

// Polar moment of a slice's mass about (xo, yo), the slice's own part included.
double SliceInertia(const CSliceCore& c, double xo, double yo, double g) {
    const double h = 0.5 * ((c.yTopL - c.yBotL) + (c.yTopR - c.yBotR));
    const double dx = c.Gx - xo, dy = c.Gy - yo;
    return c.W / g * (dx * dx + dy * dy + (c.b * c.b + h * h) / 12.0);
}

CCalcParams SeismicParams(const CCalcParams& params) {
    CCalcParams p = params;
    p.nQuake = 2;
    p.dPlanFsN = p.dPlanFsQ = DVK_NODATA;
    return p;
}

std::vector<CSliceCore> CoresOf(const CSliceList& list, bool residual) {
    return residual ? CCalcDriver::ResidualCores(&list) : list.Cores();
}

// The parts of an R/a body at kh = 0 (Fellenius forces): the head arc (record 0) and the toe arc
// (record 1) with radius, arm, J about their centre and the moments r·ΣD, r·ΣS of their slices; the
// straight part (record 2) with its mass and forces ΣD, ΣS. The body's equivalent mass is then
// M_0 + Σ J_i/a_i² and its driving force T_0 + Σ MD_i/a_i.
void RaParts(const CSliceList& list, const CCalcParams& params, double g, CNewmarkRaRecord (&ra)[3]) {
    const std::vector<CSliceCore>& cores = list.Cores();
    const int n = (int)cores.size();
    std::vector<int> zone(cores.size());
    dvkcalc::CRaZones z;
    if (n == 0 || !dvkcalc::RaZonesOf(cores.data(), n, list.Info(), zone.data(), z))
        return;
    CCalcParams p = SeismicParams(params);
    p.nCalcKind = 0;
    p.dKh = 0.0;
    std::vector<double> perS(cores.size()), perD(cores.size());
    double sumS = 0.0, sumD = 0.0;
    dvkcalc::ResistAtEx(p, cores.data(), n, list.Info(), 1, 1.0, DVK_NODATA, DVK_NODATA, sumS, sumD,
                        perS.data(), perD.data());
    CNewmarkRaRecord parts[3];
    for (int i = 0; i < n; ++i) {
        const int k = zone[(size_t)i];
        if (k < 0 || k > 2)
            return;
        const double r = k == 0 ? 1.0 : z.r[k];
        parts[k].m_dJ +=
            k == 0 ? cores[(size_t)i].W / g : SliceInertia(cores[(size_t)i], z.xc[k], z.yc[k], g);
        parts[k].m_dMdk += r * perD[(size_t)i];
        parts[k].m_dMrk += r * perS[(size_t)i];
    }
    for (int k : {1, 2}) {
        parts[k].m_bCalc = parts[k].m_dJ > 0.0;
        parts[k].m_dR = z.r[k];
        parts[k].m_dA = z.a[k];
    }
    parts[0].m_bCalc = true;
    ra[0] = parts[1];
    ra[1] = parts[2];
    ra[2] = parts[0];
}

} // namespace

SNewmarkBody NewmarkCircleBody(const CSliceList& list, const CCalcParams& params, double g, bool residual) {
    SNewmarkBody body;
    if (!list.IsBuilt() || g <= 0.0)
        return body;
    auto cores = std::make_shared<std::vector<CSliceCore>>(CoresOf(list, residual));
    const CSliceCore& c0 = cores->front();
    const double xo = c0.Xc, yo = c0.Yc, R = c0.R;
    if (!IsValidValue(R) || R <= 0.0)
        return body;
    double J = 0.0;
    for (const CSliceCore& c : *cores) {
        if (c.nArc != c0.nArc || c.Xc != xo || c.Yc != yo || c.R != R)
            return body; // not a single circle
        J += SliceInertia(c, xo, yo, g);
    }
    const CCalcParams p = SeismicParams(params);
    const dvkcalc::CSurfaceInfo info = list.Info();
    body.dInertia = J;
    body.dRadius = R;
    body.bKyMinusTo0 = params.nKyMinusTo0 != 0;
    body.moments = [cores, info, p, R](double kh, double& drive, double& resist) {
        CCalcParams q = p;
        q.dKh = kh;
        double sumS = 0.0, sumD = 0.0;
        dvkcalc::ResistAt(q, cores->data(), (int)cores->size(), info, 1, 1.0, DVK_NODATA, DVK_NODATA, sumS,
                          sumD);
        drive = R * sumD;
        resist = R * sumS;
    };
    return body;
}

SNewmarkBody NewmarkRaBody(const std::vector<CSliceCore>& cores, const dvkcalc::CSurfaceInfo& info,
                           const std::vector<int>& zone, const dvkcalc::CRaZones& z,
                           const CCalcParams& params, double g) {
    SNewmarkBody body;
    const int n = (int)cores.size();
    if (n == 0 || (int)zone.size() != n || g <= 0.0)
        return body;
    // weight r_i/a_i of the arc zones (a moment about O_i turned into a force along the straight part)
    auto w = std::make_shared<std::vector<double>>(n, 1.0);
    double mass = 0.0, J[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const int k = zone[i];
        if (k == 0) {
            mass += cores[i].W / g;
            continue;
        }
        if (k < 0 || k > 2 || z.a[k] <= 0.0)
            return body;
        (*w)[i] = z.r[k] / z.a[k];
        J[k] += SliceInertia(cores[i], z.xc[k], z.yc[k], g);
    }
    for (int k : {1, 2})
        if (J[k] > 0.0)
            mass += J[k] / (z.a[k] * z.a[k]);
    CCalcParams p = SeismicParams(params);
    p.nCalcKind = 0; // the slices' Fellenius forces; the zone weights are applied here
    auto shared = std::make_shared<std::vector<CSliceCore>>(cores);
    body.dInertia = mass;
    body.dRadius = 1.0;
    body.bKyMinusTo0 = params.nKyMinusTo0 != 0;
    body.moments = [shared, info, p, w](double kh, double& drive, double& resist) {
        CCalcParams q = p;
        q.dKh = kh;
        const int m = (int)shared->size();
        std::vector<double> perS(m), perD(m);
        double sumS = 0.0, sumD = 0.0;
        dvkcalc::ResistAtEx(q, shared->data(), m, info, 1, 1.0, DVK_NODATA, DVK_NODATA, sumS, sumD,
                            perS.data(), perD.data());
        drive = resist = 0.0;
        for (int i = 0; i < m; ++i) {
            drive += (*w)[i] * perD[i];
            resist += (*w)[i] * perS[i];
        }
    };
    return body;
}

SNewmarkBody NewmarkRaBody(const CSliceList& list, const CCalcParams& params, double g, bool residual) {
    if (!list.IsBuilt())
        return {};
    const std::vector<CSliceCore> cores = CoresOf(list, residual);
    std::vector<int> zone(cores.size());
    dvkcalc::CRaZones z;
    if (!dvkcalc::RaZonesOf(cores.data(), (int)cores.size(), list.Info(), zone.data(), z))
        return {};
    return NewmarkRaBody(cores, list.Info(), zone, z, params, g);
}

namespace {

// The first time τ in (0, T] at which the velocity v + a·τ + ½·k·τ² (v >= 0, rising or level at τ = 0)
// falls to 0; a value above T when it does not.
double StopTime(double v, double a, double k, double T) {
    const double none = 2.0 * T + 1.0, eps = 1e-12 * T;
    auto first = [&](double r1, double r2) {
        double best = none;
        for (double r : {r1, r2})
            if (r > eps && r <= T && r < best)
                best = r;
        return best;
    };
    if (k == 0.0)
        return a < 0.0 ? first(-v / a, none) : none;
    const double disc = a * a - 2.0 * k * v;
    if (disc < 0.0)
        return none;
    // the roots in the form that loses no digits: q / (k/2) and v / q
    const double q = -0.5 * (a + std::copysign(std::sqrt(disc), a));
    return first(q / (0.5 * k), q != 0.0 ? v / q : none);
}

// One step of length dt over which the acceleration of the moving body is a0 + (a1 - a0)·s/dt (the
// record's seismic coefficient linear between its samples): at rest the body starts where that rises
// above 0, and it stops where its velocity falls to 0, inside the step; in between the velocity and the
// displacement are integrated exactly. v and q: the velocity and displacement, updated.
void NewmarkStep(double a0, double a1, double dt, double& v, double& q) {
    const double k = (a1 - a0) / dt;
    double s = 0.0;
    for (int pass = 0; pass < 8 && s < dt; ++pass) {
        double as = a0 + k * s;
        if (v <= 0.0) {
            v = 0.0;
            if (!(as > 0.0)) {
                if (!(k > 0.0) || !(a1 > 0.0))
                    return; // at rest to the end of the step
                s = std::max(s, -a0 / k);
                if (s >= dt)
                    return;
                as = 0.0; // it starts where the driving just exceeds the holding
            }
        }
        const double T = dt - s, tau = StopTime(v, as, k, T), d = std::min(tau, T);
        q += d * (v + d * (0.5 * as + d * k / 6.0));
        if (tau > T) {
            v += T * (as + 0.5 * k * T);
            v = std::max(v, 0.0);
            return;
        }
        v = 0.0; // stopped inside the step; it may start again before the step ends
        s += tau;
    }
}

} // namespace

QString DatNewmarkArray::RunOutText() const {
    if (m_nRunOut == 1)
        return QStringLiteral(
                   "記録の終了時に滑動中のため、地震動を0として停止まで計算しました（停止時刻 %1 s）")
            .arg(GetLast() ? GetLast()->GetTime() : 0.0, 0, 'f', 3);
    if (m_nRunOut == 2)
        return QStringLiteral("記録の終了後も地震動なしで滑動が止まりません（降伏震度が0以下）");
    return QString();
}

bool NewmarkIntegrate(const SNewmarkBody& peak, const SNewmarkBody* residual, const std::vector<double>& t,
                      const std::vector<double>& kh, DatNewmarkArray& out, const NewmarkProgress& progress,
                      const NewmarkMoved& moved) {
    out.m_a.clear();
    out.m_nRunOut = 0;
    out.m_nRecordSteps = 0;
    if (!peak.IsValid() || t.size() != kh.size() || t.size() < 2)
        return false;
    for (size_t i = 1; i < t.size(); ++i)
        if (!(t[i] > t[i - 1]))
            return false;
    SNewmarkBody peakBody = peak, residualBody;
    bool useResidual = residual && residual->IsValid();
    if (useResidual)
        residualBody = *residual;
    double kyPeak = peakBody.YieldKh();
    double kyRes = useResidual ? residualBody.YieldKh() : kyPeak;
    out.m_a.reserve(t.size());
    const size_t n = t.size();
    // After the record the ground is at rest (kh 0): a mass still moving goes on, in steps of the record's
    // last step (longer where it would take more than kRunOutSteps of them), until it stops.
    constexpr size_t kRunOutSteps = 100000;
    double dtRunOut = t[n - 1] - t[n - 2];
    double q = 0.0, v = 0.0, qBodies = 0.0;
    int bodyRevision = 0, excessRevision = -1;
    bool excessMoved = false;
    double khPrev = 0.0, excessPrev = 0.0, tPrev = 0.0;
    for (size_t i = 0;; ++i) {
        const bool inRecord = i < n;
        if (!inRecord && !(v > 0.0))
            break;
        if (moved && q - qBodies > 1e-5) {
            SNewmarkBody p2, r2;
            if (moved(q, p2, r2) && p2.IsValid()) {
                peakBody = std::move(p2);
                kyPeak = peakBody.YieldKh(kyPeak);
                if (useResidual && r2.IsValid())
                    residualBody = std::move(r2);
                kyRes = useResidual ? residualBody.YieldKh(kyRes) : kyPeak;
                ++bodyRevision;
            }
            qBodies = q;
        }
        const bool isMoved = q > 0.0;
        const SNewmarkBody& body = isMoved && useResidual ? residualBody : peakBody;
        const double khNow = inRecord ? kh[i] : 0.0;
        double drive, resist;
        body.moments(khNow, drive, resist);
        const double excess = drive - resist;
        double tNow = inRecord ? t[i] : tPrev + dtRunOut;
        if (i == n) {
            // the record ended while the mass moved: without shaking it stops only if it decelerates
            if (!(excess < 0.0)) {
                out.m_nRunOut = 2;
                break;
            }
            out.m_nRunOut = 1;
            const double steps = v / (-excess / body.dInertia) / dtRunOut;
            if (steps > (double)kRunOutSteps)
                dtRunOut *= steps / (double)kRunOutSteps;
            tNow = tPrev + dtRunOut;
        }
        if (i > 0) {
            // the step's starting excess with the body of this step (the previous sample's unless the
            // body changed); after the record the ground acceleration is 0 from its end on
            double e0 = excessPrev;
            const double khStart = i < n ? khPrev : 0.0;
            if (excessRevision != bodyRevision || excessMoved != isMoved || i == n) {
                double d0, r0;
                body.moments(khStart, d0, r0);
                e0 = d0 - r0;
            }
            const double dt = tNow - tPrev;
            const double vBefore = v;
            NewmarkStep(e0 / body.dInertia, excess / body.dInertia, dt, v, q);
            if (!inRecord && vBefore > 0.0 && v == 0.0) {
                // stopped inside the last step: the row at the time it stopped
                const double a = -excess / body.dInertia;
                tNow = tPrev + vBefore / a;
            }
        }
        const double acc = (v > 0.0 || excess > 0.0) ? excess / body.dInertia : 0.0;
        DatNewmark d;
        d.m_dTime = tNow;
        d.m_dKh = khNow;
        d.m_dAcc = i == 0 ? std::max(acc, 0.0) : acc;
        d.m_dVel = v;
        d.m_dRot = q;
        d.m_dKy = isMoved ? kyRes : kyPeak;
        d.m_dJ = body.dInertia;
        d.m_dMdk = drive;
        d.m_dMrk = resist;
        out.m_a.push_back(d);
        khPrev = khNow;
        excessPrev = excess;
        excessRevision = bodyRevision;
        excessMoved = isMoved;
        tPrev = tNow;
        if (inRecord) {
            out.m_nRecordSteps = (int)i + 1;
            const int done = (int)i + 1;
            if (progress && (done % 1000 == 0 || done == (int)n) && !progress(done, (int)n)) {
                out.m_a.clear();
                return false;
            }
        } else if (i - n > kRunOutSteps + 10) {
            break; // (the steps were sized to end before this)
        }
    }
    return true;
}

std::vector<double> CNewmarkWave::SeismicCoefficients(double galUnit, bool reverse) const {
    std::vector<double> kh(aGal.size());
    const double s = (reverse ? -1.0 : 1.0) / (galUnit > 0.0 ? galUnit : 980.0);
    for (size_t i = 0; i < aGal.size(); ++i)
        kh[i] = aGal[i] * s;
    return kh;
}

bool ReadNewmarkWaveCsv(const QString& path, CNewmarkWave& out, QString* error) {
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("%1 を開けません。").arg(path));
    QTextStream in(&f);
    static const QRegularExpression sep(QStringLiteral("[,;\\t ]+"));
    CNewmarkWave w;
    int lineNo = 0;
    bool first = true;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(sep, Qt::SkipEmptyParts);
        double v[2] = {0, 0};
        bool ok[2] = {false, false};
        for (int k = 0; k < 2 && k < fields.size(); ++k) {
            v[k] = fields[k].toDouble(&ok[k]);
            ok[k] = ok[k] && std::isfinite(v[k]);
        }
        if (first && !ok[0] && !ok[1]) { // a heading
            first = false;
            continue;
        }
        first = false;
        if (fields.size() < 2)
            return fail(QStringLiteral("%1 行 %2 列: 時刻と加速度の2列が必要です。")
                            .arg(lineNo)
                            .arg(fields.size() + 1));
        for (int k = 0; k < 2; ++k)
            if (!ok[k])
                return fail(QStringLiteral("%1 行 %2 列: 数値ではありません (%3)。")
                                .arg(lineNo)
                                .arg(k + 1)
                                .arg(fields[k]));
        if (std::fabs(v[0]) > kMaxWaveTime)
            return fail(QStringLiteral("%1 行 1 列: 時刻は ±%2 秒以内にしてください (%3)。")
                            .arg(lineNo)
                            .arg(kMaxWaveTime, 0, 'g')
                            .arg(fields[0]));
        if (std::fabs(v[1]) > kMaxWaveGal)
            return fail(QStringLiteral("%1 行 2 列: 加速度は ±%2 gal 以内にしてください (%3)。")
                            .arg(lineNo)
                            .arg(kMaxWaveGal, 0, 'g')
                            .arg(fields[1]));
        if (!w.aTime.empty() && !(v[0] > w.aTime.back()))
            return fail(QStringLiteral("%1 行 1 列: 時刻が増加していません。").arg(lineNo));
        w.aTime.push_back(v[0]);
        w.aGal.push_back(v[1]);
    }
    if (w.aTime.size() < 2)
        return fail(QStringLiteral("%1 行: 波形のデータが2件未満です。").arg(lineNo));
    out = std::move(w);
    return true;
}

CCalcParams NewmarkArcParams(const CCase& c, CConditionList* list, const CArcCase& arc) {
    return ArcSearchParams(c, list, arc);
}

bool NewmarkRunCase(const CCase& c, CConditionList* list, const CNewmarkWave& wave, const SNewmarkRun& run,
                    DatNewmarkCont& out, QString* error, const NewmarkProgress& progress) {
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    if (wave.IsEmpty())
        return fail(QStringLiteral("入力波形が読み込まれていません。"));
    CCaseCalcModel model;
    int code = 0;
    if (run.circle) {
        code = CCaseSection::BuildSection(c, list, model.section);
        model.params =
            run.pArcCase ? NewmarkArcParams(c, list, *run.pArcCase) : CCaseSection::BuildParams(c, list);
        model.slip = CCalcSlipSurface::Circle(run.circle[0], run.circle[1], run.circle[2]);
    } else {
        code = CCaseSection::Build(c, list, model);
    }
    if (code == 0 && !model.section.IsPrepared() && model.section.Prepare() == 0)
        code = 3;
    CSliceList slices;
    if (code == 0)
        code = slices.SetSliceArray(model.section, model.slip, model.params);
    if (code != 0)
        return fail(QStringLiteral("すべり面のスライスを作成できません。(コード %1)").arg(code));
    const double g = run.dGalUnit / 100.0;
    SNewmarkBody peak = NewmarkCircleBody(slices, model.params, g, false), residual;
    const bool circle = peak.IsValid();
    if (circle) {
        if (run.bResidual)
            residual = NewmarkCircleBody(slices, model.params, g, true);
    } else {
        peak = NewmarkRaBody(slices, model.params, g, false);
        if (run.bResidual)
            residual = NewmarkRaBody(slices, model.params, g, true);
    }
    if (!peak.IsValid())
        return fail(QStringLiteral("ニューマーク法は円弧、または円弧-直線-円弧のすべり面で計算します。"));
    DatNewmarkCont cont;
    cont.m_dRadius = circle ? peak.dRadius : 1.0;
    NewmarkMoved moved;
    if (circle) {
        const CSliceCore& c0 = slices.Cores().front();
        cont.m_bCircle = true;
        cont.m_circle[0] = c0.Xc;
        cont.m_circle[1] = c0.Yc;
        cont.m_circle[2] = c0.R;
        cont.m_nDir = slices.Info().nDir;
        if (run.nSliceTreat != 0)
            moved = [&, mover = std::make_shared<CNewmarkMover>(model, slices, run.nSliceTreat == 2)](
                        double q, SNewmarkBody& p, SNewmarkBody& r) {
                CCaseCalcModel m;
                CSliceList list;
                if (!mover->Model(q, m) || list.SetSliceArray(m.section, m.slip, m.params) != 0)
                    return false;
                p = NewmarkCircleBody(list, m.params, g, false);
                if (run.bResidual)
                    r = NewmarkCircleBody(list, m.params, g, true);
                return p.IsValid();
            };
    }
    if (circle) {
        CNewmarkRaRecord& whole = cont.m_ra[2];
        whole.m_bCalc = true;
        whole.m_dJ = peak.dInertia;
        peak.moments(0.0, whole.m_dMdk, whole.m_dMrk);
    } else {
        RaParts(slices, model.params, g, cont.m_ra);
    }
    bool stopped = false;
    const NewmarkProgress told = [&](int done, int total) {
        stopped = progress && !progress(done, total);
        return !stopped;
    };
    if (!NewmarkIntegrate(peak, run.bResidual ? &residual : nullptr, wave.aTime,
                          wave.SeismicCoefficients(run.dGalUnit, run.bReverse), cont.m_steps, told, moved))
        return stopped ? fail(QString()) : fail(QStringLiteral("入力波形を計算できません。"));
    out = std::move(cont);
    return true;
}
