// CCalcDriver: runs one stability calculation (see SliceEngine.h for the equations): safety factors of
// the ordinary and the seismic state, required resisting force Pr from the planned safety factors,
// back-calculation of C and tan phi at an assumed safety factor, the effective resisting force series and
// the method names. CCalcBase is the calculation object of one calculation kind that CreateCalc makes.
//
// Effective resisting force Ru (kN/m) at slice boundary i, for a safety factor Fs of the state:
//   Ru_i = Σ over the slices between boundary i and the toe of (S_j - Fs·(T_j + Te_j)),
// i.e. the resistance the part of the mass below the boundary has left over when the whole mass is held
// at Fs. It is 0 at the toe; at the head it equals ΣS - Fs·Σ(T + Te) (0 when Fs is the computed Fs).
#pragma once

#include "SliceList.h"

#include <QtCore/QString>

#include <memory>
#include <utility>
#include <vector>

class CCase;
class CConditionList;
struct CCaseCalcModel;

class CCalcBase {
public:
    explicit CCalcBase(const CCalcParams& p) : m_params(p) {}
    virtual ~CCalcBase() = default;
    int GetKind() const { return m_params.nCalcKind; }
    const CCalcParams& Params() const { return m_params; }
    // Effective resisting force at boundary j (0..n) for the state (0 ordinary, 1 seismic) at Fs.
    double GetRu(int j, const CSliceList* list, int state, double Fs) const;

private:
    CCalcParams m_params;
};

class CCalcDriver {
public:
    CCalcDriver();
    ~CCalcDriver();
    CCalcDriver(const CCalcDriver&) = delete;
    CCalcDriver& operator=(const CCalcDriver&) = delete;

    // Binds the section and the slip surface (borrowed; they must outlive the driver's use).
    void SetDataPtr(const CCalcSection* section, const CCalcSlipSurface* slip);
    // Makes the calculation object of the parameters' calculation kind and sub-types.
    void CreateCalc(const CCalcParams& params);
    const CCalcParams& Params() const { return m_params; }
    CCalcBase* GetCalcBase() const { return m_pCalc.get(); }

    // Case side (CaseSection.cpp), SetDataPtr and CreateCalc in either order: the driver builds the case's
    // model (CCaseSection) and the calculation object of the case's method; list null: the case's
    // condition list. The case is borrowed; its seismic mode at the time of each Keisan... call decides
    // the states computed.
    void SetDataPtr(CCase* pCase, CConditionList* list);
    void CreateCalc(CCase* pCase);
    CCase* GetCase() const { return m_pCase; }
    // Residential land (kind 10): the centre of the moments (the active result's centre), handed before
    // CreateCalc; DVK_NODATA: the arc centre of the slip surface.
    void SetTakuchiCenter(double xo, double yo);

    // Non-zero when the case can be computed by its method: kind 3 needs an arc–line–arc surface, kind 4
    // a single arc, kind 10 a residential-land centre, kind 1 a ponding variant, kind 5 a Janbu type
    // (-1, 0, 1), kind 6 a tension crack and a SHIN-Janbu type 0-3; kind 7 (the port circle) always.
    int CheckCaseParams() const;

    // Slices of the bound section and surface, owned by the driver.
    CSliceList* CreateSliceList();
    CSliceList* GetSliceList() const { return m_pList.get(); }

    // Safety factors (ordinary, seismic) and Pr; a state that is not computed or a value that cannot be
    // computed is DVK_NODATA; a planned Fs <= 0 counts as missing. list == nullptr: the driver's list.
    void KeisanFsPr(double* FsN, double* FsQ, double* PrN, double* PrQ, double pFsN, double pFsQ,
                    CSliceList* list);
    void KeisanFs(double* FsN, double* FsQ, CSliceList* list);
    void KeisanPr(double* PrN, double* PrQ, double pFsN, double pFsQ, CSliceList* list);

    // Back-calculation at the assumed safety factor Fs, in the state of the seismic mode (2 seismic,
    // otherwise ordinary): C0 at tan phi = 0 and tanPhi0 at C = 0 of the back-calculated slices. The list
    // also receives the slices' forces and sums as KeisanFsPr leaves them.
    BOOL KeisanReverse(CSliceList* list, double* C0, double* tanPhi0, double Fs);
    // The C–tan phi line at Fs: tan phi for C, and C for tan phi (numerical for kinds 4-6, straight
    // otherwise). DVK_NODATA when the line gives no value (negative or no back-calculated slice).
    double KeisanTFFromC(CSliceList* list, double C, double Fs);
    double KeisanCFromTF(CSliceList* list, double tanPhi, double Fs);
    // Horizontal seismic coefficient at which the seismic Fs equals Fs, with the peak (residual = 0) or the
    // residual strength of the strata (where a stratum gives one); 100.0 when not found.
    double KeisanKhReverse(CSliceList* list, double Fs, int residual);
    // The list's slices with the residual strength of their base strata where a stratum gives one
    // (bases that take the stratum's strength).
    static std::vector<CSliceCore> ResidualCores(const CSliceList* list);

    void GetMinMaxRu(CSliceList* list, int quake, double Fs, double& min, double& max);
    void GetFullRu(CSliceList* list, int seismic, double Fs, std::vector<std::pair<double, double>>& out);

    // Method names.
    static QString CalcNameFromID(int kind, int tansuiType, int janbuType, int shinJanbuType);
    static QString CalcNameFromCase(const CCalcParams& p);
    static QString CalcNameFromCase(const CCase* pCase);

private:
    CSliceList* ListOrOwn(CSliceList* list);
    int Compute(CSliceList* list, dvkcalc::CMethodResult& r);
    int BackState() const { return m_params.nQuake == 2 ? 1 : 0; }

    void BindCase();
    void SyncCase();
    CCase* m_pCase = nullptr;
    CConditionList* m_pCondList = nullptr;
    std::shared_ptr<CCaseCalcModel> m_pCaseModel;
    double m_dTakuchiXo = DVK_NODATA, m_dTakuchiYo = DVK_NODATA;

    const CCalcSection* m_pSection = nullptr;
    const CCalcSlipSurface* m_pSlip = nullptr;
    CCalcParams m_params;
    std::unique_ptr<CCalcBase> m_pCalc;
    std::unique_ptr<CSliceList> m_pList;
};

// Puts text on the system clipboard.
void SetClipboardText(const QString& text);
