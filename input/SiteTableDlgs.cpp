/*
 * Runs three modal editors: for two specified strengths, for the strata that arcs must not pass,
 * and for a soil table. They hand back results in different ways. The strength editor keeps
 * nothing but its edits, which the caller fills with SetCF and reads with GetCF. The stratum
 * editor writes straight into the arc case on OK. The soil editor copies the table in SetData,
 * lets the user change the grid and rebuilds its copy only in OnOK, so GetData gives the old table
 * until then.
 */
#include "SiteTableDlgs.h"

#include "ArcCase.h"
#include "ArcSet.h"
#include "Shape.h"
#include "Shapes.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"
#include "Z_Edit.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// CReserevedCFaiDlg

CReserevedCFaiDlg::CReserevedCFaiDlg(QWidget* parent) : CSettingsDlgBase(parent) {
    setWindowTitle(QStringLiteral("指定強度の設定"));
    auto* content = new QWidget(this);
    auto* layout = new QGridLayout(content);
    const bool si = CUnitFilter::IsEnableSIUnit() != 0;
    layout->addWidget(new QLabel(si ? QStringLiteral("C (kN/㎡)") : QStringLiteral("C (tf/㎡)"), content), 0,
                      1);
    layout->addWidget(new QLabel(QStringLiteral("φ (°)"), content), 0, 2);
    for (int k = 0; k < 2; ++k) {
        layout->addWidget(
            new QLabel(k == 0 ? QStringLiteral("指定値１") : QStringLiteral("指定値２"), content), k + 1, 0);
        m_pC[k] = new CZ_Edit(content);
        m_pC[k]->SetFormat(CZ_Edit::TypeReal, CUnitFilter::ValidDigit(3), 0.0, 99999.0);
        // An empty edit reads as DVK_NODATA, which keeps an unset strength apart from an entered
        // 0, a legal value at the lower end of the range.
        m_pC[k]->SetEmptyValue(DVK_NODATA);
        m_pFai[k] = new CZ_Edit(content);
        m_pFai[k]->SetFormat(CZ_Edit::TypeReal, CUnitFilter::ValidDigit(10), 0.0, 90.0);
        m_pFai[k]->SetEmptyValue(DVK_NODATA);
        layout->addWidget(m_pC[k], k + 1, 1);
        layout->addWidget(m_pFai[k], k + 1, 2);
    }
    FinishLayout(content);
}

void CReserevedCFaiDlg::SetCF(const double c[2], const double fai[2]) {
    for (int k = 0; k < 2; ++k) {
        m_pC[k]->SetValue(c[k]);
        m_pFai[k]->SetValue(fai[k]);
    }
}

// Reads the edits whatever button closed the dialog, so the caller must look at the DoModal result
// before using the values.
void CReserevedCFaiDlg::GetCF(double c[2], double fai[2]) const {
    for (int k = 0; k < 2; ++k) {
        c[k] = m_pC[k]->GetValue();
        fai[k] = m_pFai[k]->GetValue();
    }
}

// ---------------------------------------------------------------------------------------------
// CNotpassStratumDlg

CNotpassStratumDlg::CNotpassStratumDlg(CArcCase* arcCase, const CShapeArray* polygons, QWidget* parent)
    : CSettingsDlgBase(parent), m_pArcCase(arcCase) {
    setWindowTitle(QStringLiteral("円弧不通過層の設定"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("円弧が通過しない地層を選択してください"), content));
    const int n = polygons ? polygons->GetSize() : 0;
    for (int i = 0; i < n; ++i) {
        const auto* poly = dynamic_cast<const CSpStratum*>(polygons->GetAt(i));
        // Each polygon gets a box, even one without a property, because OnOK takes the box
        // position as the polygon index. Where no name is found the place serves as one: index 2
        // shows as "3: 地層3".
        QString name = poly && poly->GetPropPtr() ? poly->GetPropPtr()->m_strName : QString();
        if (name.isEmpty())
            name = QStringLiteral("地層%1").arg(i + 1);
        auto* box = new QCheckBox(QStringLiteral("%1: %2").arg(i + 1).arg(name), content);
        box->setChecked(arcCase && arcCase->IsActive(CArcSet::kindStratum, i));
        layout->addWidget(box);
        m_aBoxes.push_back(box);
    }
    FinishLayout(content);
}

bool CNotpassStratumDlg::OnOK() {
    if (!m_pArcCase)
        return true;
    // Every box is written, ticked or not, so that clearing a tick also reaches the arc case. The
    // polygon order must not change while the dialog is open.
    for (int i = 0; i < static_cast<int>(m_aBoxes.size()); ++i)
        m_pArcCase->SetActive(CArcSet::kindStratum, i, m_aBoxes[static_cast<size_t>(i)]->isChecked());
    return true;
}

// ---------------------------------------------------------------------------------------------
// CInputGeologyDlg

CInputGeologyDlg::CInputGeologyDlg(QWidget* parent) : CSettingsDlgBase(parent) {
    setWindowTitle(QStringLiteral("土質定数の設定"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    m_pCombo = new QComboBox(content);
    m_pCombo->setVisible(false);
    layout->addWidget(m_pCombo);
    m_pGrid = new CSpreadSheet7(content);
    m_pGrid->SetMaxCols(kColCount);
    m_pGrid->SetText(kColName, 0, QStringLiteral("土質名"));
    m_pGrid->SetText(kColGammaT, 0, QStringLiteral("γt (kN/m3)"));
    m_pGrid->SetText(kColGammaSat, 0, QStringLiteral("γsat (kN/m3)"));
    m_pGrid->SetText(kColFai, 0, QStringLiteral("φ (°)"));
    m_pGrid->SetText(kColC, 0, QStringLiteral("C (kN/㎡)"));
    m_pGrid->SetColWidth(kColName, 16);
    layout->addWidget(m_pGrid);
    auto* rowButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("行追加"), content);
    auto* del = new QPushButton(QStringLiteral("行削除"), content);
    // Push buttons in a QDialog are auto-default, so without this Enter could add or delete a row.
    add->setAutoDefault(false);
    del->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CInputGeologyDlg::OnAddRow);
    connect(del, &QPushButton::clicked, this, &CInputGeologyDlg::OnDeleteRow);
    rowButtons->addWidget(add);
    rowButtons->addWidget(del);
    rowButtons->addStretch();
    layout->addLayout(rowButtons);
    // Connected after the headings are written, so those writes do not reach FillCombo.
    connect(m_pGrid, &CSpreadSheet7::cellChanged, this, [this](long col, long) {
        if (col == kColName)
            FillCombo();
    });
    FinishLayout(content);
    resize(660, 420); // every column of the table in view
}

void CInputGeologyDlg::EnableCombo(int on) {
    m_pCombo->setVisible(on != 0);
}

void CInputGeologyDlg::SetData(const CGeologyArray* table) {
    m_data = table ? *table : CGeologyArray();
    FillGrid();
}

void CInputGeologyDlg::FillGrid() {
    const int n = m_data.GetSize();
    // One blank row beyond the entries leaves room for a new soil: 3 entries make 4 rows, an empty
    // table 1.
    m_pGrid->SetMaxRows(n + 1);
    m_pGrid->SetTextCell(kColName, CSpreadSheet7::All, 40);
    m_pGrid->SetNumberCell(kColGammaT, CSpreadSheet7::All, 0.0, 99.999, 3);
    m_pGrid->SetNumberCell(kColGammaSat, CSpreadSheet7::All, 0.0, 99.999, 3);
    m_pGrid->SetNumberCell(kColFai, CSpreadSheet7::All, 0.0, 90.0, 2);
    m_pGrid->SetNumberCell(kColC, CSpreadSheet7::All, 0.0, 99999.0, 2);
    m_pGrid->ClearRange(1, 1, kColCount, n + 1);
    for (int i = 0; i < n; ++i) {
        const CGeologyArray::Entry* e = m_data.GetAt(i);
        const long row = i + 1;
        m_pGrid->SetText(kColName, row, e->m_strName);
        // The order must match the columns from kColGammaT on: c = 0 to 3 fill columns 2 to 5. A
        // value that isvalids rejects leaves its cell blank.
        const double values[4] = {e->m_dGammaT, e->m_dGammaSat, e->m_dFai, e->m_dC};
        for (int c = 0; c < 4; ++c)
            if (isvalids(values[c]))
                m_pGrid->SetValue(kColGammaT + c, row, values[c]);
    }
    FillCombo();
}

// Reads the grid and not m_data, so the list follows unsaved edits. Blank names are skipped, so a
// list position need not match a row.
void CInputGeologyDlg::FillCombo() {
    m_pCombo->clear();
    for (long row = 1; row <= m_pGrid->GetMaxRows(); ++row)
        if (const QString name = m_pGrid->GetText(kColName, row).trimmed(); !name.isEmpty())
            m_pCombo->addItem(name);
}

void CInputGeologyDlg::OnAddRow() {
    m_pGrid->SetMaxRows(m_pGrid->GetMaxRows() + 1);
}

// A row outside the table, such as heading row 0, is left alone. m_data keeps the entry until
// OnOK.
void CInputGeologyDlg::OnDeleteRow() {
    const long row = m_pGrid->GetActiveRow();
    if (row >= 1 && row <= m_pGrid->GetMaxRows())
        m_pGrid->DeleteRows(row, 1);
    FillCombo();
}

// Builds the new table aside, then replaces m_data as a whole. The name alone decides: a named row
// without numbers is kept, an unnamed row with numbers is not.
bool CInputGeologyDlg::OnOK() {
    CGeologyArray table;
    for (long row = 1; row <= m_pGrid->GetMaxRows(); ++row) {
        CGeologyArray::Entry e;
        e.m_strName = m_pGrid->GetText(kColName, row).trimmed();
        if (e.m_strName.isEmpty())
            continue;
        e.m_dGammaT = m_pGrid->GetValue(kColGammaT, row, DVK_NODATA);
        e.m_dGammaSat = m_pGrid->GetValue(kColGammaSat, row, DVK_NODATA);
        e.m_dFai = m_pGrid->GetValue(kColFai, row, DVK_NODATA);
        e.m_dC = m_pGrid->GetValue(kColC, row, DVK_NODATA);
        table.Add(e);
    }
    m_data = table;
    return true;
}
