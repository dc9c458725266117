/*
 * Shows the figures behind one back-calculated arc in a read-only grid of fourteen fixed rows and
 * copies them as tab-separated text. SetData runs the reverse calculation on a case copy and keeps
 * the results in members; DoModal has OnInitDialog write those into the grid before the dialog
 * runs, and the copy button reads the cells back. SetData and the choice of m_bSIUnit must
 * therefore come before DoModal. The heading of the value column and the choice of force totals
 * both follow m_nQuake.
 */
#include "ArcReverseInfoDlg.h"

#include "CalcDialogs.h"
#include "Case.h"
#include "SliceList.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"

#include <ArcCase.h>
#include <CalcDriver.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The fixed rows: group label (grid and clipboard), description, symbol, unit, SI unit, value class.
struct InfoRow {
    // The grid splits a long group label over two rows, while clipGroup holds it whole on the
    // first of them and leaves the second empty.
    const char* group;
    const char* clipGroup;
    const char* text;
    const char* symbol;
    const char* unit;
    // Null where the unit is the same in both systems; the grid then shows unit even when
    // m_bSIUnit is set.
    const char* unitSI;
    int valueClass;
};

// The row order is shared with values[] and the totals range 5 to 10 in OnInitDialog, so a row
// added or moved here must be changed there too, along with the literal 14s.
const InfoRow kRows[14] = {
    {"安全率", "安全率", "仮定安全率", "Fs0", "", nullptr, 14},
    {"", "", "安全率", "Fs", "", nullptr, 13},
    {"決定した", "決定したすべり面強度", "粘着力", "C", "tf/m2", "kN/m2", 3},
    {"すべり面強度", "", "内部摩擦角", "φ", "°", nullptr, 10},
    {"", "", "tanφ", "tanφ", "", nullptr, 11},
    {"合計参考値", "合計参考値", "すべり面長", "L", "m", nullptr, 22},
    {"", "", "スライス面積", "A", "m2", nullptr, 1},
    {"", "", "すべり力", "T", "tf/m", "kN/m", 29},
    {"", "", "すべり抵抗力", "S", "tf/m", "kN/m", 28},
    {"", "", "法線力", "N", "tf/m", "kN/m", 24},
    {"", "", "間隙水圧", "U", "tf/m", "kN/m", 31},
    {"逆算区間の", "逆算区間のすべり面強度", "逆算値 (φ=0時)", "C0", "tf/m2", "kN/m2", 3},
    {"すべり面強度", "", "逆算値 (C=0時)", "φ0", "°", nullptr, 10},
    {"", "", "逆算値 (C=0時)", "tanφ0", "", nullptr, 11},
};

} // namespace

CCalcArcReverseInfoDlg::CCalcArcReverseInfoDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("詳細情報"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("設定値・計算値"), this));
    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->SetMaxCols(5);
    m_pGrid->SetMaxRows(14);
    m_pGrid->SetLock(CSpreadSheet7::All, CSpreadSheet7::All, true);
    v->addWidget(m_pGrid, 1);
    auto* row = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("コピー"), this);
    copy->setToolTip(QStringLiteral("データをクリップボードにコピー"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    row->addWidget(copy);
    row->addStretch(1);
    row->addWidget(close);
    v->addLayout(row);
    connect(copy, &QPushButton::clicked, this, [this] { OnCopyToClipboard(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 420);
}

// arcCase and result must not be null. The strengths come from arcCase, Fs and the C0, φ0 and
// tanφ0 values from result, and only the totals from the slices calculated here.
void CCalcArcReverseInfoDlg::SetData(CCase* caseCopy, CConditionList* list, CArcCase* arcCase,
                                     const CRepMeshPoint* result) {
    CCalcDriver driver;
    driver.SetDataPtr(caseCopy, list);
    driver.CreateCalc(caseCopy);
    CSliceList* slices = driver.CreateSliceList();
    m_dFs0 = arcCase->GetKey().m_dAssumedFs;
    m_dFs = result->m_dFsRef;
    m_dC = arcCase->m_dDecC;
    m_dPhi = arcCase->m_dDecFai;
    m_dTanPhi = arcCase->m_dDecTanFai;
    // the back-calculation fills the slices' forces with the case copy's strengths (the decided C and
    // phi); its own two values give way to the arc's
    double c0 = DVK_NODATA, tan0 = DVK_NODATA;
    driver.KeisanReverse(nullptr, &c0, &tan0, m_dFs0);
    m_dC0 = result->m_dC0;
    m_dPhi0 = result->m_dFai0;
    m_dTanPhi0 = result->m_dTanFai0;
    m_nQuake = static_cast<int>(caseCopy->GetQuake());
    // The totals are read after KeisanReverse because that call fills the slice forces. Without a
    // slice list the total members are left untouched.
    if (slices) {
        m_dTotalL = slices->GetTotalL();
        m_dTotalA = slices->GetTotalA();
        m_dTotalU = slices->GetTotalU();
        // Quake state 2 switches T, S and N to their seismic sums; L, A and U have one sum for
        // both states.
        const bool seismic = m_nQuake == 2;
        m_dTotalT = seismic ? slices->GetTotalTTe() : slices->GetTotalT();
        m_dTotalS = seismic ? slices->GetTotalSe() : slices->GetTotalS();
        m_dTotalN = seismic ? slices->GetTotalNNe() : slices->GetTotalN();
    }
}

void CCalcArcReverseInfoDlg::OnInitDialog() {
    CSpreadSheet7* g = m_pGrid;
    const char* headers[5] = {"項目", "説明", "記号", "単位", nullptr};
    for (int c = 0; c < 4; ++c)
        g->SetText(c + 1, 0, QString::fromUtf8(headers[c]));
    // SetText takes the column first, then the row; row 0 is the heading, which is why data row r
    // goes to grid row r + 1.
    g->SetText(5, 0, m_nQuake == 2 ? QStringLiteral("地震時") : QStringLiteral("常時"));
    const double values[14] = {m_dFs0,    m_dFs,     m_dC,      m_dPhi,    m_dTanPhi, m_dTotalL, m_dTotalA,
                               m_dTotalT, m_dTotalS, m_dTotalN, m_dTotalU, m_dC0,     m_dPhi0,   m_dTanPhi0};
    // An arc without a valid Fs shows no totals, even if the slices gave numbers.
    const bool totals = isvalids(m_dFs);
    const QColor headerBack = g->GetBackColor(0, 0);
    for (int r = 0; r < 14; ++r) {
        const InfoRow& row = kRows[r];
        const long gr = r + 1;
        g->SetText(1, gr, QString::fromUtf8(row.group));
        g->SetText(2, gr, QString::fromUtf8(row.text));
        g->SetText(3, gr, QString::fromUtf8(row.symbol));
        g->SetText(4, gr, QString::fromUtf8(m_bSIUnit && row.unitSI ? row.unitSI : row.unit));
        // Rows 5 to 10 are L, A, T, S, N and U. For example r = 7 takes m_dTotalT, lands in grid
        // row 8 and is labelled kN/m in SI, otherwise tf/m.
        const bool isTotal = r >= 5 && r <= 10;
        const double v = values[r];
        if ((isTotal && !totals) || !isvalids(v)) {
            g->SetText(5, gr, QStringLiteral("---"));
            g->SetBackColor(5, gr, headerBack);
        } else {
            g->SetText(5, gr,
                       CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(v, row.valueClass), row.valueClass));
        }
    }
}

int CCalcArcReverseInfoDlg::DoModal() {
    OnInitDialog();
    return RunCalcModal(this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Columns 2 to 5 come from the grid, so the text carries the same rounding, units and "---" as the
// screen; an empty unit still gets its tab, which keeps the columns aligned.
QString CCalcArcReverseInfoDlg::ClipboardText() const {
    QString t = QStringLiteral("項目 \t 説明 \t 記号 \t 単位 \t") +
                (m_nQuake == 2 ? QStringLiteral(" 地震時 \t") : QStringLiteral(" 常時 \t")) +
                QStringLiteral("\n");
    for (int r = 0; r < 14; ++r) {
        t += QString::fromUtf8(kRows[r].clipGroup) + QStringLiteral(" \t");
        for (long c = 2; c <= 5; ++c)
            t += m_pGrid->GetText(c, r + 1) + QStringLiteral(" \t");
        t += QLatin1Char('\n');
    }
    return t;
}

void CCalcArcReverseInfoDlg::OnCopyToClipboard() {
    SetClipboardText(ClipboardText());
}
