/*
 * Recomputes one case and shows its values in a grid, as tab-separated text and as a slice table,
 * with an added row for the two safety factors held by the anchor driver's record. SetData has to
 * run before InitDialog, which returns at once without a case. The grid and the text both go
 * through Rows, so each request runs a fresh calculation and no result is kept between them.
 */
#include "CalcSafetyRateAnchorDlg.h"
#include "CalcCaseCompute.h"

#include "FormatResultValue.h"
#include "SliceInfoCopy.h"

#include "AnchorDriver.h"
#include "CalcDriver.h"
#include "Case.h"
#include "SpreadSheet7.h"

namespace {
// Only the exact marker counts as missing, so a value below DVK_NODATA would still be treated as
// present. SafetyRows receives this function as its test.
bool IsPlanMissing(double v) {
    return v == DVK_NODATA;
}
} // namespace

CCalcSafetyRateAnchorDlg::CCalcSafetyRateAnchorDlg(QWidget* parent) : CResultDetailDlg(parent, 10) {
    const std::pair<int, const char16_t*> groups[] = {
        {1, u"安全率"}, {2, u"抑止力"}, {4, u"アンカー安全率"}, {5, u"合計参考値"}};
    for (const auto& [row, text] : groups)
        m_gridValues->SetText(1, row, QString::fromUtf16(text));
    setWindowTitle(QStringLiteral("詳細情報　アンカーから"));
}

CCalcSafetyRateAnchorDlg::~CCalcSafetyRateAnchorDlg() = default;

void CCalcSafetyRateAnchorDlg::SetData(CCase* pCase, CConditionList* pList, CAnchorDriver* driver) {
    m_pCase = pCase;
    m_pConditionList = pList;
    m_pAnchorDriver = driver;
}

void CCalcSafetyRateAnchorDlg::InitDialog() {
    if (!m_pCase)
        return;
    m_bInitDone = true;
    setWindowTitle(QStringLiteral("詳細情報 (%1 : %2)")
                       .arg(m_pCase->GetCaseName(), CCalcDriver::CalcNameFromCase(m_pCase)));
    FillCaseGrid();
    FillValueGrid();
    UpdateStateButtons(true);
    SetPages(QStringLiteral("スライス分割図・有効抵抗力図"));
    OnSelchangeTab();
}

// A missing driver, case, mesh or marked point ends as null, so the caller has one test to make.
// The mesh path is taken only when the setting equals exactly 1.
const CRepMeshPoint* CCalcSafetyRateAnchorDlg::AnchorRecord() const {
    if (!m_pAnchorDriver || !m_pCase)
        return nullptr;
    if (m_pCase->IsRepeatCaseSetting() == 1) {
        const CRepMesh* mesh = m_pAnchorDriver->GetCurrentMesh();
        return mesh ? mesh->m_pMarked : nullptr;
    }
    return m_pAnchorDriver->GetCurrentResult();
}

std::vector<CResultRow> CCalcSafetyRateAnchorDlg::Rows() {
    CWaitCursor wait;
    CCalcDriver drv;
    drv.SetDataPtr(m_pCase, m_pConditionList);
    drv.CreateCalc(m_pCase);
    CSliceList list;
    list.SetSliceArray(m_pConditionList, m_pCase, nullptr, nullptr, nullptr);
    // The results start at the marker, so one that the calculation leaves unset reads as missing
    // and not as zero.
    double FsN = DVK_NODATA, FsQ = DVK_NODATA, PrN = DVK_NODATA, PrQ = DVK_NODATA;
    drv.KeisanFsPr(&FsN, &FsQ, &PrN, &PrQ, m_pCase->m_dPlanFs, m_pCase->m_dPlanFsQuake, &list);

    std::vector<CResultRow> rows = SafetyRows(m_pCase, FsN, FsQ, PrN, PrQ, IsPlanMissing);
    const CRepMeshPoint* rec = AnchorRecord();
    // Index 0 is the ordinary state and 1 the seismic one. Without a record both cells get the
    // marker and both are flagged as not applicable.
    rows.push_back({QStringLiteral("アンカー安全率"),
                    QStringLiteral("安全率"),
                    QStringLiteral("ancFs"),
                    CResultRow::None,
                    13,
                    {rec ? rec->GetAncFs(0) : DVK_NODATA, rec ? rec->GetAncFs(1) : DVK_NODATA},
                    {!rec, !rec}});
    AppendSumRows(rows, list, m_pCase);
    // Runs after the last row is appended, so the anchor and sum rows are passed to it as well.
    ApplyQuake(rows, m_pCase);
    return rows;
}

void CCalcSafetyRateAnchorDlg::FillValueGrid() {
    const std::vector<CResultRow> rows = Rows();
    // Grid row 0 holds the captions, so rows[0] is written to grid row 1.
    for (size_t i = 0; i < rows.size(); ++i)
        WriteRow(static_cast<long>(i) + 1, rows[i], IsExactResultMissing);
    const long quake = m_pCase->GetQuake();
    ShadeColumns(quake == 2, quake == 0);
}

QString CCalcSafetyRateAnchorDlg::ValuesText() {
    if (!m_pCase)
        return QString();
    QString text = QStringLiteral("項目 \t 説明 \t 記号 \t 単位 \t 常時 \t 地震時\n");
    for (const auto& r : Rows())
        text += RowLead(r) + RowValue(r, 0) + QLatin1Char('\t') + RowValue(r, 1) + QLatin1Char('\n');
    return text;
}

QString CCalcSafetyRateAnchorDlg::SliceInfoText() {
    // A case of the CALC_JANBU kind with type 1 has no slice table here and yields an empty text.
    if (!m_pCase || (m_pCase->m_nCalcKind == CALC_JANBU && m_pCase->m_nJanbuType == 1))
        return QString();
    CSliceCopyData d;
    PrepareSliceCopy(d, m_pCase, m_pConditionList, [this](CSliceList& l) {
        l.SetSliceArray(m_pConditionList, m_pCase, nullptr, nullptr, nullptr);
    });
    return SliceTableAnchor(d.list, d.ruN, d.ruQ);
}
