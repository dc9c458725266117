/*
 * Recomputes a case for a detail dialog and turns the results into grid rows, clipboard texts and
 * diagrams. ComputeRows feeds both the value grid and the copied text: it lets Compute build the
 * slices and run the calculation, then arranges the figures for the ordinary or the
 * residential-land mode. The residential-land paths change the case itself for the length of one
 * computation through CTakuchiCaseSwitch, so they have to keep that object alive until the
 * calculation or drawing is over. Data and mode flags must be set before InitDialog, which reads
 * them to choose title, grid and pages.
 */
#include "CalcSafetyRateDlg.h"
#include "CalcCaseCompute.h"

#include "DvkInputTypes.h"
#include "SliceInfoCopy.h"
#include "SliceRuGraph.h"

#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "SpreadSheet7.h"
#include "Takuchi.h"
#include "Tansui.h"
#include "UnitFilter.h"

#include <QtGui/QPainter>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>

#include <cmath>

namespace {

// Written as a negated comparison so that NaN counts as missing too, along with the marker and
// anything below it.
bool IsCellMissing(double v) {
    return !(v > DVK_NODATA);
}
} // namespace

CTakuchiCaseSwitch::CTakuchiCaseSwitch(CCase* pCase, const CTakuchiData* data, CCalcDriver* drv)
    : m_pCase(pCase), m_dKh(pCase->m_dKh), m_nKind(pCase->m_nCalcKind) {
    if (data && IsValidValue(data->GetSeismicCoef()))
        m_pCase->m_dKh = data->GetSeismicCoef();
    m_pCase->m_nCalcKind = CALC_RESIDENTIAL;
    const CTakuchiResult* res = data ? data->GetActiveRes() : nullptr;
    if (drv && res)
        drv->SetTakuchiCenter(res->m_dXO, res->m_dYO);
}

CTakuchiCaseSwitch::~CTakuchiCaseSwitch() {
    m_pCase->m_dKh = m_dKh;
    m_pCase->m_nCalcKind = m_nKind;
}

CCalcSafetyRateDlg::CCalcSafetyRateDlg(QWidget* parent) : CResultDetailDlg(parent, 14) {
    // the stored group labels of column 1
    const std::pair<int, const char16_t*> groups[] = {
        {1, u"安全率"}, {2, u"抑止力"}, {4, u"逆算区間の"}, {5, u"すべり面強度"}, {7, u"合計参考値"}};
    for (const auto& [row, text] : groups)
        m_gridValues->SetText(1, row, QString::fromUtf16(text));
    setWindowTitle(QStringLiteral("詳細情報"));
}

// Rounding is restored only if InitDialog got past its case check; before that m_nSavedRound is
// merely 0 and holds no saved setting.
CCalcSafetyRateDlg::~CCalcSafetyRateDlg() {
    if (m_bInit)
        CUnitFilter::EnableRoundValue(m_nSavedRound);
}

void CCalcSafetyRateDlg::SetData(CCase* pCase, CConditionList* pList) {
    m_pCase = pCase;
    m_pConditionList = pList;
}

void CCalcSafetyRateDlg::SetTansuiData(CTansuiData* data, bool falling) {
    m_pTansuiData = data;
    m_bTansuiDown = falling;
}

void CCalcSafetyRateDlg::SetTakuchiData(CTakuchiData* data) {
    m_pTakuchiData = data;
}

// Both the flag and the data are needed. With the flag alone the values are computed by the
// ordinary path, whereas the title and IsStateButtonMode look at the flag only.
bool CCalcSafetyRateDlg::IsTakuchiMode() const {
    return m_bTakuchi && m_pTakuchiData;
}

bool CCalcSafetyRateDlg::IsStateButtonMode() const {
    return !m_bTakuchi && CResultDetailDlg::IsStateButtonMode();
}

void CCalcSafetyRateDlg::InitDialog() {
    if (!m_pCase)
        return;
    m_bInitDone = true;
    // The present setting is passed straight back in, so what matters is the returned value, kept
    // for the restoring calls at the end of this method and in the destructor.
    m_nSavedRound = CUnitFilter::EnableRoundValue(CUnitFilter::IsEnableRoundValue());
    m_bInit = true;
    if (m_bSeepage) {
        setWindowTitle(
            QStringLiteral("詳細情報 (浸透流解析 : %1)").arg(CCalcDriver::CalcNameFromCase(m_pCase)));
        m_gridValues->SetText(5, 0, QStringLiteral("降雨時"));
    } else if (m_bTakuchi) {
        setWindowTitle(QStringLiteral("詳細情報 (%1 : 宅地防災マニュアル)").arg(m_pCase->GetCaseName()));
    } else {
        setWindowTitle(QStringLiteral("詳細情報 (%1 : %2)")
                           .arg(m_pCase->GetCaseName(), CCalcDriver::CalcNameFromCase(m_pCase)));
    }
    FillCaseGrid();
    if (IsTakuchiMode())
        FillTakuchiValueGrid();
    else
        FillValueGrid();
    CUnitFilter::EnableRoundValue(m_nSavedRound);
    UpdateStateButtons(true);
    SetPages(IsTakuchiMode() ? QStringLiteral("スライス分割図")
                             : QStringLiteral("スライス分割図・有効抵抗力図"));
    OnSelchangeTab();
}

// Ponding data takes precedence over the case's own slices. The value rows and the two
// PrepareSliceCopy texts build their slices here, so they agree on the water level.
void CCalcSafetyRateDlg::BuildSlices(CSliceList& list) {
    if (m_pTansuiData)
        m_pTansuiData->CreatePeculiarData(m_bTansuiDown, &list, m_pConditionList, m_pCase);
    else
        list.SetSliceArray(m_pConditionList, m_pCase, nullptr, nullptr, nullptr);
}

// In the residential-land mode the caller must already hold a CTakuchiCaseSwitch, because
// CreateCalc is given the case and has to see the switched kind. The slices are built before the
// calculation, and the row builders read their sums from the same list afterwards.
void CCalcSafetyRateDlg::Compute(CCalcDriver& drv, CSliceList& list, Values& v) {
    drv.SetDataPtr(m_pCase, m_pConditionList);
    drv.CreateCalc(m_pCase);
    BuildSlices(list);
    // A repeated-arc case, or one without a condition list, keeps C and φ at the marker, so the
    // strength cells count as missing.
    if (!m_pCase->IsRepeatCaseSetting() && m_pConditionList) {
        v.C = m_pConditionList->GetC(m_pCase->GetCFID(m_pConditionList));
        v.phi = m_pConditionList->GetF(m_pCase->GetCFID(m_pConditionList));
    }
    // φ is in degrees: 30 becomes 30 / 180 * π = 0.5236 rad and a tangent of about 0.577. The
    // marker has to bypass the tangent, which would turn it into an ordinary-looking number.
    v.tanPhi = IsValidValue(v.phi) ? std::tan(v.phi / 180.0 * DVK_PI) : DVK_NODATA;
    // Only the safety factors are computed in the residential-land mode, so PrN and PrQ keep the
    // marker.
    if (IsTakuchiMode())
        drv.KeisanFs(&v.FsN, &v.FsQ, &list);
    else
        drv.KeisanFsPr(&v.FsN, &v.FsQ, &v.PrN, &v.PrQ, m_pCase->m_dPlanFs, m_pCase->m_dPlanFsQuake, &list);
}

// The strength does not depend on the state, so C, φ and tanφ carry the same value in both
// columns. ApplyQuake comes last so that it receives the complete set of rows.
std::vector<CResultRow> CCalcSafetyRateDlg::OrdinaryRows(const CSliceList& list, const Values& v) const {
    using U = CResultRow::Unit;
    std::vector<CResultRow> rows = SafetyRows(m_pCase, v.FsN, v.FsQ, v.PrN, v.PrQ, IsCellMissing);
    rows.push_back({QStringLiteral("逆算区間のすべり面強度"),
                    QStringLiteral("逆算値"),
                    QStringLiteral("C"),
                    U::Stress,
                    3,
                    {v.C, v.C}});
    rows.push_back(
        {QStringLiteral(" "), QStringLiteral("逆算値"), QStringLiteral("φ"), U::Degree, 10, {v.phi, v.phi}});
    rows.push_back({QStringLiteral(" "),
                    QStringLiteral("逆算値"),
                    QStringLiteral("tanφ"),
                    U::None,
                    11,
                    {v.tanPhi, v.tanPhi}});
    AppendSumRows(rows, list, m_pCase);
    ApplyQuake(rows, m_pCase);
    return rows;
}

std::vector<CResultRow> CCalcSafetyRateDlg::TakuchiRows(const CSliceList& list, const Values& v) const {
    using U = CResultRow::Unit;
    const double none = DVK_NODATA;
    // The order of these 14 rows is relied on elsewhere: FillTakuchiValueGrid hides grid rows 2 to
    // 6, which are indexes 1 to 5, and ValuesText picks indexes 0 and 6 to 13. Inserting or moving
    // a row means changing both places.
    std::vector<CResultRow> rows = {
        {QStringLiteral("安全率"),
         QStringLiteral("安全率"),
         QStringLiteral("Fs"),
         U::None,
         13,
         {none, v.FsQ}},
        {QString(),
         QStringLiteral("計画安全率"),
         QStringLiteral("p.Fs"),
         U::None,
         14,
         {none, none},
         {true, true}},
        {QString(),
         QStringLiteral("必要抑止力"),
         QStringLiteral("Pr"),
         U::Force,
         25,
         {none, none},
         {true, true}},
        {QString(), QString(), QStringLiteral("C"), U::Stress, 3, {none, v.C}},
        {QString(), QString(), QStringLiteral("φ"), U::Degree, 10, {none, v.phi}},
        {QString(), QString(), QStringLiteral("tanφ"), U::None, 11, {none, v.tanPhi}},
        {QStringLiteral("合計参考値"),
         QStringLiteral("すべり面長"),
         QStringLiteral("L"),
         U::Length,
         22,
         {none, list.GetTotalL()}},
        {QStringLiteral(" "),
         QStringLiteral("スライス面積"),
         QStringLiteral("A"),
         U::Area,
         1,
         {none, list.GetTotalA()}},
        {QStringLiteral(" "),
         QStringLiteral("間隙水圧"),
         QStringLiteral("U"),
         U::Force,
         31,
         {none, list.GetTotalU()}},
        {QStringLiteral(" "),
         QStringLiteral("法線力"),
         QStringLiteral("N"),
         U::Force,
         24,
         {none, list.GetTotalNNe()}},
        {QStringLiteral(" "),
         QStringLiteral("地すべり抵抗力"),
         QStringLiteral("S"),
         U::Force,
         28,
         {none, list.GetTotalSe()}},
        {QStringLiteral(" "),
         QStringLiteral("スライスの地震力"),
         QStringLiteral("H"),
         U::Force,
         50,
         {none, list.GetTotalH()}},
        {QStringLiteral(" "),
         QStringLiteral("抵抗モーメント"),
         QStringLiteral("MR"),
         U::Moment,
         52,
         {none, list.GetTotalMR()}},
        {QStringLiteral(" "),
         QStringLiteral("滑動モーメント"),
         QStringLiteral("MD"),
         U::Moment,
         53,
         {none, list.GetTotalMD()}},
    };
    // This mode has no ordinary state, so the first column is marked not applicable in every row.
    for (auto& r : rows)
        r.na[0] = true;
    return rows;
}

std::vector<CResultRow> CCalcSafetyRateDlg::ComputeRows() {
    CWaitCursor wait;
    CCalcDriver drv;
    CSliceList list;
    Values v;
    if (IsTakuchiMode()) {
        // The switch lives until this block is left, so the case gets its own Kh and kind back on
        // the return as well as on an exception. The rows are built from the list and the values
        // before that happens.
        CTakuchiCaseSwitch sw(m_pCase, m_pTakuchiData, &drv);
        Compute(drv, list, v);
        return TakuchiRows(list, v);
    }
    Compute(drv, list, v);
    return OrdinaryRows(list, v);
}

void CCalcSafetyRateDlg::FillValueGrid() {
    const std::vector<CResultRow> rows = ComputeRows();
    for (size_t i = 0; i < rows.size(); ++i)
        WriteRow(static_cast<long>(i) + 1, rows[i], IsCellMissing);
    // Grid rows 13 and 14 hold the moments MR and MD in the residential-land layout, and the
    // ordinary layout hides them.
    m_gridValues->SetRowHidden(13, true);
    m_gridValues->SetRowHidden(14, true);
    const long quake = m_pCase->GetQuake();
    ShadeColumns(quake == 2, quake == 0);
}

void CCalcSafetyRateDlg::FillTakuchiValueGrid() {
    // Without an active result there is no centre to compute about, so the value cells are left
    // unfilled.
    if (!m_pTakuchiData->GetActiveRes())
        return;
    const std::vector<CResultRow> rows = ComputeRows();
    for (size_t i = 0; i < rows.size(); ++i)
        WriteRow(static_cast<long>(i) + 1, rows[i], IsCellMissing);
    m_gridValues->SetColWidth(4, 7.0);
    // Hides p.Fs, Pr, C, φ and tanφ, leaving Fs and the sums visible.
    for (long r = 2; r <= 6; ++r)
        m_gridValues->SetRowHidden(r, true);
    ShadeColumns(true, false);
}

QString CCalcSafetyRateDlg::ValuesText() {
    if (!m_pCase || (IsTakuchiMode() && !m_pTakuchiData->GetActiveRes()))
        return QString();
    const std::vector<CResultRow> rows = ComputeRows();
    const QString head = QStringLiteral("項目 \t 説明 \t 記号 \t 単位 \t");
    if (IsTakuchiMode()) {
        QString text = head + QStringLiteral(" 地震時\n");
        // Picks the rows that the grid leaves visible. An index is one less than its grid row:
        // index 6, the slip surface length, stands in grid row 7, where the constructor put the
        // label of the sums.
        for (size_t i : {0, 6, 7, 8, 9, 10, 11, 12, 13})
            text += RowLead(rows[i]) + RowValue(rows[i], 1) + QLatin1Char('\n');
        return text;
    }
    QString text = head + (m_bSeepage ? QStringLiteral(" 降雨時 \t") : QStringLiteral(" 常時 \t")) +
                   QStringLiteral(" 地震時\n");
    for (const auto& r : rows)
        text += RowLead(r) + RowValue(r, 0) + QLatin1Char('\t') + RowValue(r, 1) + QLatin1Char('\n');
    return text;
}

QString CCalcSafetyRateDlg::SliceInfoText() {
    if (!m_pCase)
        return QString();
    // Tested before the residential-land mode, so it wins when both apply. The kind read here is
    // the case's own, since no switch is active at this point.
    if (m_pCase->m_nCalcKind == CALC_JANBU && m_pCase->m_nJanbuType == 1)
        return FreeWaterSliceText();
    if (IsTakuchiMode())
        return TakuchiSliceText();
    return StandardSliceText();
}

QString CCalcSafetyRateDlg::StandardSliceText() {
    CSliceCopyData d;
    PrepareSliceCopy(d, m_pCase, m_pConditionList, [this](CSliceList& l) { BuildSlices(l); });
    return SliceTableStandard(d.list, d.ruN, d.ruQ);
}

QString CCalcSafetyRateDlg::FreeWaterSliceText() {
    CSliceCopyData d;
    PrepareSliceCopy(d, m_pCase, m_pConditionList, [this](CSliceList& l) { BuildSlices(l); });
    return SliceTableFreeWater(d, m_pCase, m_pConditionList);
}

QString CCalcSafetyRateDlg::TakuchiSliceText() {
    if (!m_pTakuchiData->GetActiveRes())
        return QString();
    CCalcDriver drv;
    CTakuchiCaseSwitch sw(m_pCase, m_pTakuchiData, &drv);
    drv.SetDataPtr(m_pCase, m_pConditionList);
    drv.CreateCalc(m_pCase);
    CSliceList list;
    list.SetSliceArray(m_pConditionList, m_pCase, nullptr, nullptr, nullptr);
    double fsN = DVK_NODATA, fsQ = DVK_NODATA;
    // The two factors are not used afterwards. The calculation runs on the list before the table
    // is made from it, in the same order as in Compute.
    drv.KeisanFs(&fsN, &fsQ, &list);
    return SliceTableTakuchi(list);
}

// Ponding is tested first, as in BuildSlices, and hands its own slices to the graph. In the
// residential-land branch the switch stays in scope during the drawing call, so the graph meets
// the switched case; without an active result nothing is drawn.
void CCalcSafetyRateDlg::DrawGraph(CSliceRuGraph& graph, CCalcDriver& drv) {
    if (m_pTansuiData) {
        CSliceList list;
        m_pTansuiData->CreatePeculiarData(m_bTansuiDown, &list, m_pConditionList, m_pCase);
        drv.CreateCalc(m_pCase);
        graph.DrawWithList(&drv, &list);
    } else if (IsTakuchiMode()) {
        if (!m_pTakuchiData->GetActiveRes())
            return;
        CTakuchiCaseSwitch sw(m_pCase, m_pTakuchiData, &drv);
        graph.DrawSlicesOnly(&drv);
    } else {
        graph.Draw(&drv);
    }
}
