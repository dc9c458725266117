// The slice detail chapter of the stability report: every slice layer by layer with an aggregate row,
// then for each state the surcharge table with one row per load acting on a slice.
#include "PrnStableSlice.h"

#include "ConditionList.h"
#include "InsAll3.h"
#include "Newmark.h"
#include "Shapes.h"

#include <cmath>

using namespace slicetext;

namespace {

const QString kDetailForm = QStringLiteral("SliceDetail.zfm");
const QString kKajuForm = QStringLiteral("SliceKaju.zfm");
const QString kDashWide = QStringLiteral("   －");
constexpr double kPi = 3.1415926536;


} // namespace

std::unique_ptr<CCalcDriver> CPrnStable::MakeNewmarkDriver() {
    // Only the settings of the Newmark check exist in the model; the slices after the movement need
    // its result series, so without a result (or for the arc of a search, which moves) none is made.
    if (!m_pNewmark || !m_pNewmark->HasResult() || !m_pNewmark->m_pCase || m_pNewmark->WhatNM() == 15)
        return nullptr;
    CCase* pCase = m_pNewmark->m_pCase;
    CConditionList* list = m_pNewmark->m_pConditionList ? m_pNewmark->m_pConditionList : g_pConditionList;
    auto drv = std::make_unique<CCalcDriver>();
    drv->CreateCalc(pCase);
    drv->SetDataPtr(pCase, list);
    CSliceList* slices = drv->CreateSliceList();
    double fsN = kNoData, fsQ = kNoData, prN = kNoData, prQ = kNoData;
    if (slices)
        drv->KeisanFsPr(&fsN, &fsQ, &prN, &prQ, pCase->m_dPlanFs, pCase->m_dPlanFsQuake, nullptr);
    return drv;
}

void CPrnStable::PrintSliceDetail() {
    if (!BeginSliceItem(*this, QStringLiteral("スライス詳細集計表")))
        return;
    if (m_pNewmark)
        PutSliceDetailNewmark();
    else
        PutSliceDetail();
    const long q = m_pCase->GetQuake();
    bool printed0 = false, printed2 = false;
    if (q == 0 || q == 1)
        printed0 = PutSliceKaju(0, false);
    if (q == 1 || q == 2)
        printed2 = PutSliceKaju(2, printed0);
    if (printed0 || printed2) {
        NewPage(0);
        PutSlicePicExp(false);
    }
}

// The detail table of a list; newmark: the limits of the Newmark variant.
static void PutDetailTable(CPrnStable& w, const CSliceList& list, bool newmark) {
    const auto place = [&w](const QString& block, int mode = 1) {
        if (CInsAll3* engine = w.GetEngine())
            engine->SetPage(kDetailForm, mode, block);
    };
    const CSliceCrack crack(list, w.m_nCalcKind);
    const int limit = newmark ? 40 : 38;
    const int extra = newmark ? 0 : 1;
    w.SetItem(9, w.m_strForceUnit);
    place(QStringLiteral("1"));
    int m = 0;
    double crackArea = 0, crackWidth = 0, crackWeight = 0, hLc = 0, hRc = 0;
    for (int t = 0; t < list.GetSize(); ++t) {
        const CSlice& s = *list.GetSlicePtr(t);
        const bool crackSlice = crack.IsCrackSlice(t);
        if (crack.on) {
            if (t == crack.c) {
                crackArea = crackWidth = crackWeight = 0;
                hLc = s.GetDepthLeft();
            }
            if (t == crack.e)
                hRc = s.GetDepthRight();
            if (t >= crack.c) {
                crackArea += s.GetArea(-1);
                crackWidth += s.GetWidth();
                crackWeight += s.GetWeight(-1);
            }
        }
        const int k = s.GetTisoCount();
        const QString number = Int(crack.Number(t), 3);
        const int middle = k % 2 == 0 ? k / 2 : (k - 1) / 2;
        bool numberShown = crackSlice && t != crack.c;   // the crack's later parts show none
        const int rowsOfSlice = crackSlice && t != crack.e ? k : k + 1;
        for (int e = 0; e < rowsOfSlice; ++e) {
            const bool aggregate = e == k;
            w.SetItem(0, e == middle && !numberShown ? number : QString());
            if (!aggregate) {
                const bool hang = s.IsHang(e);
                w.SetItem(1, hang ? QStringLiteral("ｵｰﾊﾞｰﾊﾝｸﾞ") : s.GetTisoName(e));
                w.SetItem(2, Num(s.GetTisoHtLeft(e), 8, 19));
                w.SetItem(3, Num(s.GetTisoHtRight(e), 8, 20));
                w.SetItem(4, Num(s.GetArea(e), 9, 1));
                w.SetItem(5, kDashWide);
                w.SetItem(6, NumBlank(s.GetGanma(e), 8, 15));
                w.SetItem(7, NumBlank(s.GetWeight(e), 8, 32));
                w.SetItem(8, hang ? QString()
                                  : (s.IsMoist(e) ? QStringLiteral("水位線より上") : QStringLiteral("水位線より下")));
                w.SetItem(10, hang ? QString() : s.GetTishituName(e));
            } else {
                const bool crackTotal = crack.on && t == crack.e;
                w.SetItem(1, QStringLiteral("集計"));
                w.SetItem(2, Num(crackTotal ? hLc : s.GetDepthLeft(), 8, 19));
                w.SetItem(3, Num(crackTotal ? hRc : s.GetDepthRight(), 8, 20));
                w.SetItem(4, Num(crackTotal ? crackArea : s.GetArea(-1), 9, 1));
                const double width = crackTotal ? crackWidth : s.GetWidth();
                w.SetItem(5, newmark ? Num(width, 8, 5) : Round(width, 8, 5));
                w.SetItem(6, kDashWide);
                w.SetItem(7, Num(crackTotal ? crackWeight : s.GetWeight(-1), 8, 32));
                w.SetItem(8, QString());
                w.SetItem(10, QString());
            }
            if (m > limit || (e == 0 && k < limit && m + k + extra > limit)) {
                place(QStringLiteral("6"));
                w.NewPage(0);
                w.SetItem(9, w.m_strForceUnit);
                place(QStringLiteral("1"));
                m = 0;
            }
            if (k % 2 == 1 && m < limit) {
                if (!w.GetFields()->value(0).isEmpty())
                    numberShown = true;
                place(QStringLiteral("3"), 0);
                w.SetItem(0, QString());
            }
            if (aggregate)
                place(QStringLiteral("5"));
            if (m == limit && !numberShown && !crackSlice)
                w.SetItem(0, number);
            if (!w.GetFields()->value(0).isEmpty())
                numberShown = true;
            place(QStringLiteral("2"));
            ++m;
            if (aggregate)
                place(QStringLiteral("4"));
        }
    }
    place(QStringLiteral("6"));
}

void CPrnStable::PutSliceDetail() {
    CSliceChapterCalc calc = MakeSliceChapterCalc(*this, nullptr);
    if (calc)
        PutDetailTable(*this, *calc.list, false);
}

void CPrnStable::PutSliceDetailNewmark() {
    WithNewmarkSlices(*this, [this](CSliceList& list) { PutDetailTable(*this, list, true); });
}

bool CPrnStable::PutSliceKaju(int state, bool afterOther) {
    if (!m_pCase)
        return false;
    CConditionList* condList = m_pCase->GetConditionList() ? m_pCase->GetConditionList() : g_pConditionList;
    CShapeArray shapes;
    m_pCase->GetShapeActiveList(SHAPE_OVERLOAD, condList, &shapes);
    std::vector<const CSpOverLoad*> loads;
    for (int i = 0; i < shapes.GetSize(); ++i) {
        const auto* load = dynamic_cast<const CSpOverLoad*>(shapes.GetAt(i));
        if (load && load->IsValidSettings())
            loads.push_back(load);
    }
    if (loads.empty())
        return false;

    std::unique_ptr<CCalcDriver> newmarkDrv;
    CSliceChapterCalc calc;
    CSliceList* list = nullptr;
    if (m_pNewmark) {
        newmarkDrv = MakeNewmarkDriver();
        list = newmarkDrv ? newmarkDrv->GetSliceList() : nullptr;
    } else {
        calc = MakeSliceChapterCalc(*this, nullptr);
        list = calc.list;
    }
    if (!list || list->GetSize() == 0)
        return false;
    const int n = list->GetSize();
    const auto concentratedAtEnd = [](const CSpOverLoad* load, double xR) {
        return load->IsSyutyu() && load->IsInRange(xR - 1e-7, xR + 1e-7);
    };
    bool anyInRange = false;
    for (int l = 0; l < n && !anyInRange; ++l) {
        const CSlice& s = *list->GetSlicePtr(l);
        for (const CSpOverLoad* load : loads)
            anyInRange = anyInRange || load->IsInRange(s.GetLeftX(), s.GetRightX()) ||
                         (l == n - 1 && concentratedAtEnd(load, s.GetRightX()));
    }
    if (!anyInRange)
        return false;
    list->CalcKaju(condList, m_pCase);
    if (!list->IsKajuExist(state))
        return false;

    const int st = state == 0 ? 0 : 1;
    m_strTitle = QStringLiteral("上載荷重集計表") + (state == 0 ? QStringLiteral(" (常時)") : QStringLiteral(" (地震時)"));
    if (!afterOther) {
        NewPage(0);
    } else if (IsShortOfSpace(4200)) {
        NewPage(0);
    } else {
        const int saved = m_nPrintCaseName;
        m_nPrintCaseName = 0;
        PutPageHead(0);
        m_nPrintCaseName = saved;
    }
    PutCaseMemo(0);
    SetItem(9, m_strForceUnit);
    PlaceBlock(kKajuForm, QStringLiteral("0"));

    // the crack as one slice: any crack of the list counts here
    const CSliceCrack crack(*list, m_nCalcKind, false);
    double crackSum[5] = {0, 0, 0, 0, 0};
    int numbered = -1;
    int rows = 0;
    const bool rightUpper = list->IsRightUpper();
    // one load row: the load's values and its components
    const auto putRow = [this](const sKaju& k, bool distributed) {
        if (distributed) {
            SetItem(4, Num(k.q1, 7, 39));
            SetItem(5, Num(k.q2, 7, 39));
        } else {
            SetItem(3, Num(k.Q, 7, 39));
            SetItem(6, Num(k.alpha, 7, 40));
        }
        const double v[5] = {k.Qh, k.QvN, k.QvT, k.QN, k.QT};
        for (int f = 0; f < 5; ++f)
            SetItem(7 + f, Num(v[f], 8, 32));
        PlaceBlock(kKajuForm, QStringLiteral("1"));
    };
    for (int l = 0; l < n; ++l) {
        const CSlice& s = *list->GetSlicePtr(l);
        double own[5] = {0, 0, 0, 0, 0};
        s.GetKaju(st, own[0], own[1], own[2], own[3], own[4]);
        if (crack.on) {
            if (l == crack.c) {
                for (double& v : crackSum)
                    v = 0;
                numbered = -1;
            }
            if (l >= crack.c) {
                for (int f = 0; f < 5; ++f)
                    crackSum[f] += own[f];
            }
            if (crack.IsCrackSlice(l) && numbered < 0) {
                for (double v : own)
                    if (v != 0.0 && PrnPresent(v))
                        numbered = l;
            }
        }
        const double theta = std::abs(s.GetAlpha() / kPi * 180.0) < 0.0001 ? 0.0 : s.GetAlpha() / kPi * 180.0;
        bool first = true;
        for (const CSpOverLoad* load : loads) {
            if ((state == 0 && !load->m_bOrdinary) || (state != 0 && !load->m_bSeismic))
                continue;
            const auto head = [&] {
                if (first) {
                    const bool hidden = crack.IsCrackSlice(l) && l != numbered;
                    SetItem(0, hidden ? QString() : Int(crack.Number(l), 3));
                    SetItem(1, RoundBlank(s.GetWidth(), 8, 5));
                    SetItem(2, RoundBlank(theta, 7, 2));
                } else {
                    SetItem(0, QString());
                    SetItem(1, QString());
                    SetItem(2, QString());
                }
                for (int f = 3; f <= 10; ++f)
                    SetItem(f, kDashWide);
            };
            head();
            sKaju k;
            k.Init();
            if (load->CalcQ(rightUpper, s.GetLeftX(), s.GetRightX(), s.GetWidth(), s.GetAlpha(), k)) {
                if (IsShortOfSpace(1260)) {
                    PlaceBlock(kKajuForm, QStringLiteral("5"));
                    NewPage(0);
                    PutGyokan(5);
                    SetItem(9, m_strForceUnit);
                    PlaceBlock(kKajuForm, QStringLiteral("0"));
                    head();
                }
                putRow(k, load->IsBunpu());
                ++rows;
                first = false;
            }
            if (l == n - 1 && load->IsSyutyu()) {
                head();
                k.Init();
                if (load->CalcQ(rightUpper, s.GetRightX() - 1e-7, s.GetRightX() + 1e-7, s.GetWidth(), s.GetAlpha(),
                                k)) {
                    putRow(k, false);
                    ++rows;
                    first = false;
                }
            }
        }
        const bool groupEnds = !crack.IsCrackSlice(l) || l == crack.e;
        if (!groupEnds)
            continue;
        if (rows >= 2) {
            PlaceBlock(kKajuForm, QStringLiteral("4"));
            SetItem(0, QString());
            SetItem(1, QStringLiteral("集計"));
            for (int f = 2; f <= 6; ++f)
                SetItem(f, QString());
            const double* sums = crack.on && l == crack.e ? crackSum : own;
            for (int f = 0; f < 5; ++f)
                SetItem(7 + f, Num(sums[f], 8, 32));
            PlaceBlock(kKajuForm, QStringLiteral("2"));
            PlaceBlock(kKajuForm, QStringLiteral("3"));
        } else if (rows == 1) {
            PlaceBlock(kKajuForm, QStringLiteral("3"));
        }
        rows = 0;
    }
    PlaceBlock(kKajuForm, QStringLiteral("5"));
    return true;
}
