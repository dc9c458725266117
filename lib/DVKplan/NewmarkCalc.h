// Newmark sliding displacement: the sliding mass of a slip surface moves as one rigid body while the
// seismic coefficient kh(t) of an earthquake record drives it harder than the ground holds it.
//
// Circle (repeated-arc arc): the mass rotates about the centre O; with the engine's seismic sums at kh
// (fs = 1, the slices' own method) M_D(kh) = R·ΣD(kh), M_R(kh) = R·ΣS(kh), J = Σ W/g·(|G - O|² +
// (b² + h²)/12), θ'' = (M_D - M_R)/J and δ = R·θ. The yield coefficient Ky solves M_D = M_R, i.e. the
// seismic Fs is 1: it is the engine's KeisanKhReverse(1.0).
// R/a variant (arc – straight – arc): the coordinate is the displacement δ along the straight part,
// M_eq·δ'' = F_D - F_R with M_eq = M_0 + Σ J_i/a_i², F_D = T_0 + Σ MD_i/a_i, F_R = S_0 + Σ MR_i/a_i
// (Fellenius forces; arc zone i weighted by r_i/a_i as in the engine's R/a safety factor).
//
// Integration per record step Δt: the seismic coefficient is linear between the record's samples, and so
// is the acceleration q'' = (M_D - M_R)/J of the moving body between its values at the step's ends (the
// step's body at both); velocity and displacement are integrated exactly for it. The body moves only
// towards the movement: at rest it starts where M_D rises above M_R, inside the step, and it stops where
// its velocity falls to 0, inside the step (q' = q'' = 0); q never decreases. A body still moving when the
// record ends goes on with the ground at rest (kh = 0) until it stops (DatNewmarkArray::m_nRunOut).
#pragma once

#include "CalcSection.h"
#include "Slice.h"
#include "SliceEngine.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

class CSliceList;

// One time step of a run.
class DatNewmark {
public:
    double GetTime() const { return m_dTime; }
    double GetHorizontal() const { return m_dKh; }
    double GetAcc() const { return m_dAcc; }
    double GetVel() const { return m_dVel; }
    // Rotation θ (rad) of a circle; the displacement along the straight part for R/a data.
    double GetRot() const { return m_dRot; }
    // Sliding displacement for an arc radius (1.0 for R/a data).
    double GetDisplacement(double radius) const { return m_dRot * radius; }
    // Yield seismic coefficient in force at this step; 100.0 when none exists.
    double GetNowKy() const { return m_dKy; }
    // Moment of inertia J (the equivalent mass for R/a data).
    double GetNowJ(bool = false) const { return m_dJ; }
    double GetNowMdk() const { return m_dMdk; }
    double GetNowMrk() const { return m_dMrk; }

    double m_dTime = 0.0, m_dKh = 0.0, m_dAcc = 0.0, m_dVel = 0.0, m_dRot = 0.0;
    double m_dKy = 100.0, m_dJ = 0.0, m_dMdk = 0.0, m_dMrk = 0.0;
};

class DatNewmarkArray {
public:
    long GetSize() const { return (long)m_a.size(); }
    const DatNewmark* GetResult(long i) const { return i >= 0 && i < GetSize() ? &m_a[(size_t)i] : nullptr; }
    const DatNewmark* GetFirst() const { return GetResult(0); }
    const DatNewmark* GetLast() const { return GetResult(GetSize() - 1); }
    // The rotation of the arc after the movement: that of the last step (scanning backwards) whose
    // velocity is not positive; 0 when there is none.
    double AfterMoveRotation() const;
    std::vector<DatNewmark> m_a;
    // Rows of the record itself; the rows after them (kh 0) follow a mass that still moved when the record
    // ended, up to the time it stopped. m_nRunOut: 0 the mass was at rest when the record ended, 1 it went
    // on without shaking and stopped (the last row), 2 it would not stop (Ky 0 or less; the rows end with
    // the record).
    int m_nRecordSteps = 0;
    int m_nRunOut = 0;
    // The note of the run for the dialog and the report: empty when the mass was at rest at the record's end.
    QString RunOutText() const;
};

// One part of the sliding mass as the reports list it: radius r and arm a of an arc part, its
// moment of inertia J (the mass for the whole body), driving and resisting moments MDK and MRK at
// kh = 0. m_bCalc: the record holds values.
struct CNewmarkRaRecord {
    bool m_bCalc = false;
    double m_dR = 0.0, m_dA = 0.0, m_dJ = 0.0, m_dMdk = 0.0, m_dMrk = 0.0;
};

// A run with the radius of its arc (1.0 for R/a data).
class DatNewmarkCont {
public:
    double GetRadius() const { return m_dRadius; }
    double m_dRadius = 1.0;
    // The circle of a run about a centre (xc, yc, r) and the side the mass moves to (+1 towards +x);
    // not set for R/a data.
    bool m_bCircle = false;
    double m_circle[3] = {0, 0, 0};
    int m_nDir = 1;
    DatNewmarkArray m_steps;
    // R/a data: the head arc, the toe arc (each only where the surface has it) and the straight part
    // (its mass and forces); a circle: record 2 holds the whole body (J and moments at kh = 0).
    CNewmarkRaRecord m_ra[3];
};

// The rigid body of one strength state: driving and resisting moments (forces for R/a) at kh and its
// inertia (equivalent mass for R/a).
struct SNewmarkBody {
    std::function<void(double kh, double& drive, double& resist)> moments;
    double dInertia = 0.0;
    double dRadius = 1.0; // displacement per unit of the coordinate
    bool bKyMinusTo0 = true;
    bool IsValid() const { return moments && dInertia > 0.0; }
    // kh where the driving and resisting moments balance (bisection in [-1, 1] to 1e-10); 0 when the
    // body already slides without shaking and bKyMinusTo0 is set; 100.0 when there is no balance. near: a
    // value close to the answer (the yield kh of the body before a small movement), which spares the
    // evaluations whose sign it settles; the result is the same.
    double YieldKh(double near = 100.0) const;
};

// Circle: the body of the slices of a circular slip (every slice on the same arc) under the slices'
// own method (params). residual: the strata's residual strength where given. Invalid when the list
// is not built or not a single circle.
SNewmarkBody NewmarkCircleBody(const CSliceList& list, const CCalcParams& params, double g, bool residual);

// R/a: the body of slices with their zones (0 straight, 1 head arc, 2 toe arc) and the zones' radii
// and arms, Fellenius forces.
SNewmarkBody NewmarkRaBody(const std::vector<CSliceCore>& cores, const dvkcalc::CSurfaceInfo& info,
                           const std::vector<int>& zone, const dvkcalc::CRaZones& z,
                           const CCalcParams& params, double g);
// R/a body of an arc – straight – arc slice list; invalid when the surface has no such zones.
SNewmarkBody NewmarkRaBody(const CSliceList& list, const CCalcParams& params, double g, bool residual);

// Rebuilds the bodies (peak and residual) of the mass moved by the coordinate q; false keeps the bodies
// it had.
using NewmarkMoved = std::function<bool(double q, SNewmarkBody& peak, SNewmarkBody& residual)>;

// Integrates the record (times t, seismic coefficients kh, same size, t increasing). residual (may be
// null or invalid): the body once the mass has moved. progress (may be empty) is told (steps done,
// total) every 1000 steps and at the end; it stops the run by answering false. moved (may be empty):
// before a step at which the coordinate has grown by more than 1e-5 since the bodies were made, the
// bodies are made again for the moved mass. Returns false when the input cannot be run or the run was
// stopped.
using NewmarkProgress = std::function<bool(int done, int total)>;
bool NewmarkIntegrate(const SNewmarkBody& peak, const SNewmarkBody* residual, const std::vector<double>& t,
                      const std::vector<double>& kh, DatNewmarkArray& out,
                      const NewmarkProgress& progress = {}, const NewmarkMoved& moved = {});

// The mass of a circle turned about its centre by dRot (rad) towards the side it moves to (nDir +1:
// towards +x). dCutX (DVK_NODATA: none): the floating slices are removed, the mass beyond that x on the
// moving side is dropped before the turn.
struct SNewmarkMove {
    double xc = 0.0, yc = 0.0, r = 0.0;
    int nDir = 1;
    double dRot = 0.0;
    double dCutX = DVK_NODATA;
};
// Where the floating slices of a turn start: the first slice (from the toe side) whose base, turned by
// mv.dRot, lies beyond the lower exit of the circle, no longer on the slip surface under soil; its side
// towards the head. DVK_NODATA when no slice floats.
double NewmarkFloatingCut(const CSliceList& slices, const SNewmarkMove& mv);
// The section after the turn: the soil inside the circle (the strata's parts, with their constants)
// turned, the soil outside and the water level and the loads where they were, the ground the top of
// the soil. The strata's turned parts come first. false when the section has no ground line.
bool NewmarkMovedSection(const CCalcSection& in, const SNewmarkMove& mv, CCalcSection& out);
// The turned mass alone: the outlines of the soil below the ground line inside the circle, turned.
std::vector<std::vector<dvkcalc::CDPoint2>> NewmarkMovedMass(const CCalcSection& in, const SNewmarkMove& mv);

struct CCaseCalcModel;
// The model of the arc after the movement: the circle's mass of base (slices: its slices) turned by
// rot, floating slices removed or the mass re-cut on the same circle; out.section prepared. false when
// the slices are not those of one circle or the moved section cannot be made.
bool NewmarkMovedModel(const CCaseCalcModel& base, const CSliceList& slices, double rot, bool floatRemove,
                       CCaseCalcModel& out);
// The models of the arc after the movement for the rotations of one run: as NewmarkMovedModel, with the
// cuts of the section that do not depend on the rotation made once. base and slices must outlive it.
class CNewmarkMover {
public:
    CNewmarkMover(const CCaseCalcModel& base, const CSliceList& slices, bool floatRemove);
    ~CNewmarkMover();
    CNewmarkMover(const CNewmarkMover&) = delete;
    CNewmarkMover& operator=(const CNewmarkMover&) = delete;
    bool Model(double rot, CCaseCalcModel& out);

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};

// An acceleration record (time in s, acceleration in gal).
struct CNewmarkWave {
    std::vector<double> aTime, aGal;
    bool IsEmpty() const { return aTime.empty(); }
    // Seismic coefficients for a gal unit (gal of kh = 1); reverse: polarity reversed.
    std::vector<double> SeismicCoefficients(double galUnit, bool reverse) const;
};

// The bounds of a record's values: a time within ±kMaxWaveTime s (a day and more; records last
// minutes), an acceleration within ±kMaxWaveGal gal (about 100 g; the strongest records stay below
// 5 g). Beyond them the integration overflows into infinite displacements.
constexpr double kMaxWaveTime = 1.0e5, kMaxWaveGal = 1.0e5;
// Reads a CSV of time and acceleration: one record a line, separated by commas (or semicolons, tabs,
// blanks); lines that are empty or start with '#' are skipped, as is a first line without numbers
// (a heading). Refuses (false, *error = "line L, column C: ...") a field that is not a finite number
// or lies beyond its bound, a line with fewer than two fields, a time that does not increase, or a
// file with fewer than two records; out is changed only on success.
bool ReadNewmarkWaveCsv(const QString& path, CNewmarkWave& out, QString* error);

class CArcCase;
class CCase;
class CConditionList;

// One Newmark run of a case: the arc is the circle (xc, yc, r) when circle is given (the arc of a
// repeated-arc search), else the case's slip surface (a circle, or arc – straight – arc for R/a).
struct SNewmarkRun {
    const double* circle = nullptr; // xc, yc, r
    bool bReverse = false;          // polarity reversed
    bool bResidual = false;         // residual strength once the mass moves
    double dGalUnit = 980.0;        // gal of kh = 1; g = dGalUnit / 100 m/s²
    // Slices after the movement (a circle only): 0 untreated, 1 the moved mass re-cut on the circle,
    // 2 the floating slices removed.
    int nSliceTreat = 0;
    // The repeated-arc search whose arc the circle is (may be null): the run computes as the search did
    // (NewmarkArcParams).
    const CArcCase* pArcCase = nullptr;
};
// The calculation settings of a run on the arc of a repeated-arc search, which the reports of the run
// print: those of every view of the search's arcs (ArcSearchParams: the case's, with the search's formula,
// pore-pressure switch, seismic settings and crack), so that Ky is that of the arc the search found.
CCalcParams NewmarkArcParams(const CCase& c, CConditionList* list, const CArcCase& arc);
// false with *error set when the case's slices or the arc cannot be computed.
// A stopped run (progress answered false) leaves out unchanged and *error empty.
bool NewmarkRunCase(const CCase& c, CConditionList* list, const CNewmarkWave& wave, const SNewmarkRun& run,
                    DatNewmarkCont& out, QString* error, const NewmarkProgress& progress = {});
