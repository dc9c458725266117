/*
 * Runs one stability calculation over a slice list and hands back safety factors, required force,
 * back-calculated strength, yield coefficient and the Ru series. The dvkcalc functions do the
 * mechanics; the code here picks the list, the state and the strengths and turns the results into
 * outputs. The calculating methods go through ListOrOwn, which syncs the case and supplies the
 * driver's own list when the caller passes none. That own list is cut from the bound section,
 * surface and m_params, so SetDataPtr and CreateCalc come first. A list that is not built gives a
 * fallback value, not an error.
 */
#include "CalcDriver.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cmath>

// Each call works out S and D for the whole mass at Fs and then adds up only the slices on the toe
// side of boundary j. n slices have n + 1 boundaries, so j == n is valid.
double CCalcBase::GetRu(int j, const CSliceList* list, int state, double Fs) const {
    if (!list || !list->IsBuilt() || j < 0 || j > list->GetSize() || !IsValidValue(Fs))
        return DVK_NODATA;
    const auto& cores = list->Cores();
    const int n = (int)cores.size();
    std::vector<double> S(n), D(n);
    double sumS, sumD;
    dvkcalc::ResistAtEx(m_params, cores.data(), n, list->Info(), state ? 1 : 0, Fs, DVK_NODATA, DVK_NODATA,
                        sumS, sumD, S.data(), D.data());
    // the toe is the end the mass moves towards
    double ru = 0.0;
    // With 5 slices and j = 2, a positive nDir sums slices 2, 3 and 4, and otherwise slices 0 and
    // 1. The sum is empty, so Ru is 0, at j = n in the first case and at j = 0 in the second.
    if (list->Info().nDir > 0) {
        for (int i = j; i < n; ++i)
            ru += S[i] - Fs * D[i];
    } else {
        for (int i = 0; i < j; ++i)
            ru += S[i] - Fs * D[i];
    }
    return ru;
}

CCalcDriver::CCalcDriver() = default;
CCalcDriver::~CCalcDriver() = default;

// Only the pointers change here. A list the driver already owns keeps its slices until
// CreateSliceList is called again.
void CCalcDriver::SetDataPtr(const CCalcSection* section, const CCalcSlipSurface* slip) {
    m_pSection = section;
    m_pSlip = slip;
}

// The parameters are held twice: m_params serves the driver's own methods, while the calculation
// object keeps its own copy for GetRu. Both must be set together, or the Ru series would follow
// other settings than Fs and Pr.
void CCalcDriver::CreateCalc(const CCalcParams& params) {
    m_params = params;
    m_pCalc = std::make_unique<CCalcBase>(params);
}

// Kinds 3 and 4 depend on the shape of the bound slip surface and give 0 while none is bound.
int CCalcDriver::CheckCaseParams() const {
    switch (m_params.nCalcKind) {
    case 0:
    case 2:
    case 8:
    case 9:
        return 1;
    case 5:
        // -1 (never chosen) computes as type 0, the ordinary one
        return m_params.nJanbuType >= -1 && m_params.nJanbuType <= 1;
    case 1:
        return m_params.nTansuiType >= 0 && m_params.nTansuiType <= 5;
    case 3:
        return m_pSlip && m_pSlip->IsArcLineArc();
    case 4:
        return m_pSlip && m_pSlip->IsSingleArc();
    case 6:
        // the head crack (types 0, 1) or the graben's downstream wall (types 2, 3) must be set
        return m_params.HasCrack() && m_params.nShinJanbuType >= 0 && m_params.nShinJanbuType <= 3;
    case 7:
        return 1;
    // Either a complete centre or a single arc will do; Compute makes the same choice when it
    // measures the arms.
    case 10:
        return (IsValidValue(m_params.dTakuchiXo) && IsValidValue(m_params.dTakuchiYo)) ||
               (m_pSlip && m_pSlip->IsSingleArc());
    default:
        return 0;
    }
}

// Replaces the list owned so far, so pointers from an earlier call or from GetSliceList become
// invalid. Without a section or a surface the list is returned with no slices set, which is why
// callers test IsBuilt.
CSliceList* CCalcDriver::CreateSliceList() {
    m_pList = std::make_unique<CSliceList>();
    m_pList->KeepModel(m_pCaseModel);
    if (m_pSection && m_pSlip)
        m_pList->SetSliceArray(*m_pSection, *m_pSlip, m_params);
    return m_pList.get();
}

// The case is synced even when the caller brings a list, because the parameters are used with
// either list. An own list that already exists is reused as it stands.
CSliceList* CCalcDriver::ListOrOwn(CSliceList* list) {
    SyncCase();
    if (list)
        return list;
    if (!m_pList)
        CreateSliceList();
    return m_pList.get();
}

// Resets r first, so a refused list leaves no values of an earlier run in it. Besides filling r,
// it writes the results back into the list.
int CCalcDriver::Compute(CSliceList* list, dvkcalc::CMethodResult& r) {
    r = dvkcalc::CMethodResult();
    if (!list || !list->IsBuilt() || list->Info().bMissingRev) {
        r.nCode = dvkcalc::SLICE_NOT_MADE;
        return r.nCode;
    }
    // Both states are computed so that the list carries every value; the outputs follow the seismic mode.
    CCalcParams p = m_params;
    // Set on a copy: m_params keeps the real mode, by which KeisanFs later decides which of the
    // two states to hand out.
    p.nQuake = 1;
    const auto& cores = list->Cores();
    std::vector<RESULTSLICE> res(cores.size());
    // Two values per slice, one for each state, starting from 1.0.
    std::vector<double> mAlpha(2 * cores.size(), 1.0);
    dvkcalc::ComputeMethod(p, cores.data(), (int)cores.size(), list->Info(), r, res.data(), mAlpha.data());
    list->StoreResults(r, res, mAlpha);
    if (p.nCalcKind == 10) {
        // the arms of the residential-land moments, about the centre the moments were taken about
        const bool centre = IsValidValue(p.dTakuchiXo) && IsValidValue(p.dTakuchiYo);
        for (int i = 0; i < list->GetSize(); ++i) {
            const CSliceCore& c = cores[i];
            // Without a given centre the slice's own Xc, Yc is used, so a slice with no arc index
            // is passed over and its arms are not written here.
            if (!centre && c.nArc < 0)
                continue;
            const dvkcalc::CResidentialArms a = dvkcalc::ResidentialArms(
                c, list->Info(), centre ? p.dTakuchiXo : c.Xc, centre ? p.dTakuchiYo : c.Yc);
            CSlice* s = list->GetSlicePtr(i);
            s->m_dRw = a.rw;
            s->m_dRr = a.rr;
            s->m_dRe = a.re;
            s->m_dRt = a.rt;
        }
    }
    return r.nCode;
}

void CCalcDriver::KeisanFs(double* FsN, double* FsQ, CSliceList* list) {
    list = ListOrOwn(list);
    dvkcalc::CMethodResult r;
    Compute(list, r);
    if (FsN)
        *FsN = m_params.IsOrdinaryComputed() ? r.st[0].dFs : DVK_NODATA;
    if (FsQ)
        *FsQ = m_params.IsSeismicComputed() ? r.st[1].dFs : DVK_NODATA;
}

// Solves the chosen fraction form for Pr from S and D taken at the planned Fs, not at the computed
// one. A state that is skipped stays DVK_NODATA, and kind 10 gives no Pr at all.
void CCalcDriver::KeisanPr(double* PrN, double* PrQ, double pFsN, double pFsQ, CSliceList* list) {
    list = ListOrOwn(list);
    double pr[2] = {DVK_NODATA, DVK_NODATA};
    const double pf[2] = {pFsN, pFsQ};
    if (list && list->IsBuilt() && !list->Info().bMissingRev) {
        const auto& cores = list->Cores();
        for (int st = 0; st < 2; ++st) {
            if ((st == 0 && !m_params.IsOrdinaryComputed()) || (st == 1 && !m_params.IsSeismicComputed()))
                continue;
            if (!IsValidValue(pf[st]) || pf[st] <= 0.0 || m_params.nCalcKind == 10)
                continue;
            double S, D;
            dvkcalc::ResistAt(m_params, cores.data(), (int)cores.size(), list->Info(), st, pf[st], DVK_NODATA,
                              DVK_NODATA, S, D);
            if (D == 0.0 && S == 0.0)
                continue;
            // With S = 900, D = 1000 and a planned Fs of 1.2, the first form gives 1000 - 900 /
            // 1.2 = 250 and the second 1.2 * 1000 - 900 = 300. The result is not cut off at 0: S =
            // 1300 gives -100 in the second form.
            pr[st] = m_params.nIsBunbo ? D - S / pf[st] : pf[st] * D - S;
        }
    }
    if (PrN)
        *PrN = pr[0];
    if (PrQ)
        *PrQ = pr[1];
}

void CCalcDriver::KeisanFsPr(double* FsN, double* FsQ, double* PrN, double* PrQ, double pFsN, double pFsQ,
                             CSliceList* list) {
    list = ListOrOwn(list);
    // Held in locals because Pr depends on the validity of Fs even when the caller passes null for
    // FsN or FsQ.
    double fs[2];
    KeisanFs(&fs[0], &fs[1], list);
    if (FsN)
        *FsN = fs[0];
    if (FsQ)
        *FsQ = fs[1];
    double pr[2];
    KeisanPr(&pr[0], &pr[1], pFsN, pFsQ, list);
    // no Pr for a state whose Fs could not be computed
    if (PrN)
        *PrN = IsValidValue(fs[0]) ? pr[0] : DVK_NODATA;
    if (PrQ)
        *PrQ = IsValidValue(fs[1]) ? pr[1] : DVK_NODATA;
}

// Returns 0 with both intercepts DVK_NODATA when the list is not built. Otherwise the list is
// changed too: it receives the slice results from Compute and the reverse sums.
BOOL CCalcDriver::KeisanReverse(CSliceList* list, double* C0, double* tanPhi0, double Fs) {
    list = ListOrOwn(list);
    double c0 = DVK_NODATA, t0 = DVK_NODATA;
    int ok = 0;
    if (list && list->IsBuilt()) {
        // the slices' forces and sums, as the safety-factor calculation leaves them (none when the
        // back-calculated strength has no values)
        dvkcalc::CMethodResult r;
        Compute(list, r);
        const auto& cores = list->Cores();
        const int st = BackState();
        ok = dvkcalc::ReverseIntercepts(m_params, cores.data(), (int)cores.size(), list->Info(), st, Fs, c0,
                                        t0);
        // sums for the C–phi decision: the force the varying slices must supply and their base length
        double S, D;
        dvkcalc::ResistAt(m_params, cores.data(), (int)cores.size(), list->Info(), st, Fs, 0.0, 0.0, S, D);
        double lv = 0.0;
        for (const CSliceCore& c : cores)
            if (c.bGyaku && c.bVarC && !c.bVoid)
                lv += c.l;
        list->SetReverseSums(Fs * D - S, lv);
    }
    if (C0)
        *C0 = c0;
    if (tanPhi0)
        *tanPhi0 = t0;
    return ok;
}

// The closing flag tells ReverseLinePoint which value is given: true for C, returning tan phi (not
// an angle), and false for the opposite direction in KeisanCFromTF.
double CCalcDriver::KeisanTFFromC(CSliceList* list, double C, double Fs) {
    list = ListOrOwn(list);
    if (!list || !list->IsBuilt())
        return DVK_NODATA;
    const auto& cores = list->Cores();
    return dvkcalc::ReverseLinePoint(m_params, cores.data(), (int)cores.size(), list->Info(), BackState(), Fs,
                                     C, true);
}

double CCalcDriver::KeisanCFromTF(CSliceList* list, double tanPhi, double Fs) {
    list = ListOrOwn(list);
    if (!list || !list->IsBuilt())
        return DVK_NODATA;
    const auto& cores = list->Cores();
    return dvkcalc::ReverseLinePoint(m_params, cores.data(), (int)cores.size(), list->Info(), BackState(), Fs,
                                     tanPhi, false);
}

// Works on a copy, so the list keeps its peak strengths. The list must not be null. A stratum has
// to give both residual values; with only one of them the slice stays as it was.
std::vector<CSliceCore> CCalcDriver::ResidualCores(const CSliceList* list) {
    // residual strength on the bases that take the stratum's strength (types 2 and 3), where it is given
    std::vector<CSliceCore> cores = list->Cores();
    if (!list->Section())
        return cores;
    for (CSliceCore& c : cores) {
        if ((c.nStrengthType != 2 && c.nStrengthType != 3) || c.nBaseStratum < 0 || c.bVoid)
            continue;
        const CCalcStratum& st = list->Section()->GetStratum(c.nBaseStratum);
        if (!IsValidValue(st.dResC) || !IsValidValue(st.dResPhi))
            continue;
        c.c = c.nStrengthType == 3 ? 0.0 : st.dResC;
        c.phi = st.dResPhi;
        // tan phi is stored beside phi and has to change with it; a residual phi of 20 degrees
        // gives about 0.364.
        c.tanPhi = std::tan(st.dResPhi * 3.14159265358979323846 / 180.0);
    }
    return cores;
}

// A list without a section has no strata to take residual values from, so it is computed with the
// peak strength even when residual is set.
double CCalcDriver::KeisanKhReverse(CSliceList* list, double Fs, int residual) {
    list = ListOrOwn(list);
    if (!list || !list->IsBuilt())
        return 100.0;
    if (!residual || !list->Section())
        return dvkcalc::YieldKh(m_params, list->Cores().data(), list->GetSize(), list->Info(), Fs);
    const std::vector<CSliceCore> cores = ResidualCores(list);
    return dvkcalc::YieldKh(m_params, cores.data(), (int)cores.size(), list->Info(), Fs);
}

// Leaves out empty unless CreateCalc has made the calculation object. Every point calls GetRu,
// which works out all slices again, so the cost grows with the square of the slice count.
void CCalcDriver::GetFullRu(CSliceList* list, int seismic, double Fs,
                            std::vector<std::pair<double, double>>& out) {
    out.clear();
    list = ListOrOwn(list);
    if (!list || !list->IsBuilt() || !m_pCalc)
        return;
    const auto& cores = list->Cores();
    const int n = (int)cores.size();
    for (int j = 0; j <= n; ++j) {
        // Boundary j is the left edge of slice j, and the last one is the right edge of the last
        // slice: 3 slices give 4 points.
        double x = j < n ? cores[j].xL : cores[n - 1].xR;
        out.push_back({x, m_pCalc->GetRu(j, list, seismic ? 1 : 0, Fs)});
    }
}

// Boundaries without a value are passed over; if none has one, min and max both stay DVK_NODATA.
void CCalcDriver::GetMinMaxRu(CSliceList* list, int quake, double Fs, double& min, double& max) {
    std::vector<std::pair<double, double>> ru;
    GetFullRu(list, quake, Fs, ru);
    min = max = DVK_NODATA;
    for (const auto& [x, v] : ru) {
        if (!IsValidValue(v))
            continue;
        if (!IsValidValue(min) || v < min)
            min = v;
        if (!IsValidValue(max) || v > max)
            max = v;
    }
}

// Each sub-type counts only for its own kind: 1, 5 or 6. An unknown kind or sub-type gives an
// empty string, and so does Janbu type -1.
QString CCalcDriver::CalcNameFromID(int kind, int tansuiType, int janbuType, int shinJanbuType) {
    switch (kind) {
    case 0:
        return QStringLiteral("Fellenius法");
    case 1:
        switch (tansuiType) {
        case 0:
            return QStringLiteral("Fellenius法(基準水面法)");
        case 1:
            return QStringLiteral("Fellenius法(フィルダム法)");
        case 2:
            return QStringLiteral("修正Fellenius法(基準水面法)");
        case 3:
            return QStringLiteral("修正Fellenius法(フィルダム法)");
        case 4:
            return QStringLiteral("修正Fellenius法(道路土工式・基準水面法)");
        case 5:
            return QStringLiteral("修正Fellenius法(道路土工式・フィルダム法)");
        default:
            return QString();
        }
    case 2:
        return QStringLiteral("修正Fellenius法");
    case 3:
        return QStringLiteral("Fellenius法(R/a補正)");
    case 4:
        return QStringLiteral("簡易Bishop法");
    case 5:
        if (janbuType == 1)
            return QStringLiteral("簡易Janbu法(自由地下水対応)");
        return janbuType == 0 ? QStringLiteral("簡易Janbu法") : QString();
    case 6:
        switch (shinJanbuType) {
        case 0:
            return QStringLiteral("SHIN-Janbu法(初動すべり)");
        case 1:
            return QStringLiteral("SHIN-Janbu法(変則すべり)");
        case 2:
            return QStringLiteral("SHIN-Janbu法(単独すべり)");
        case 3:
            return QStringLiteral("SHIN-Janbu法(一体すべり)");
        default:
            return QString();
        }
    case 7:
        return QStringLiteral("チェボタリオフ法");
    case 8:
        return QStringLiteral("修正Fellenius法(道路土工式)");
    case 9:
        return QStringLiteral("Fellenius法(土地改良基準)");
    case 10:
        return QStringLiteral("宅地防災マニュアル(二次元の分割法)");
    default:
        return QString();
    }
}

QString CCalcDriver::CalcNameFromCase(const CCalcParams& p) {
    return CalcNameFromID(p.nCalcKind, p.nTansuiType, p.nJanbuType, p.nShinJanbuType);
}

void SetClipboardText(const QString& text) {
    // The clipboard needs a GUI application; in a console program, or before the application
    // object exists, the call does nothing.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}
