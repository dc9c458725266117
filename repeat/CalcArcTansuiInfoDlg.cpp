/*
 * Shows the arcs found at one water level and serves requests on the marked one: detail, print,
 * registration as a slip face and clipboard copy. SetData has to run before DoModal, which sorts
 * by Fs, fills the grid and marks the first arc. The arc vector, level, case copy and condition
 * list are borrowed pointers that must outlive the dialog. Each sort passes the new arc order on
 * to the level and to the arc case's serial list, and the destructor ends that sharing. Detail and
 * print both go through PrepareCaseForArc, which loads the marked arc and the level's water into
 * the case copy.
 */
#include "CalcArcTansuiInfoDlg.h"

#include "CalcDialogs.h"
#include "CalcRepeatedArcDlg.h"
#include "Case.h"
#include "ConditionList.h"
#include "FormatValueStr.h"
#include "RepeatCaseDlgs.h"
#include "Shapes.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"

#include <ArcCase.h>
#include <CalcDriver.h>
#include <RepMesh.h>
#include <Tansui.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

CCalcArcTansuiInfoDlg::CCalcArcTansuiInfoDlg(QWidget* parent)
    : CRepeatResultDlg(CCalcRepeatedArcDlg::Columns(), parent) {
    setWindowTitle(QStringLiteral("繰り返し円弧一覧"));
    setSizeGripEnabled(true);
    auto* top = new QVBoxLayout(this);
    top->addWidget(m_pResultGrid, 1);
    // The object name given here is the key by which Button() and UpdateControls find the button
    // again, so both places must change together. Auto-default is off so that Enter in the dialog
    // does not press a button.
    auto button = [this](const char* name, const QString& caption, void (CCalcArcTansuiInfoDlg::*fn)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
        return b;
    };
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("表示 ："), this));
    row->addWidget(button("allOn", QStringLiteral("全ON"), &CCalcArcTansuiInfoDlg::OnAllOn));
    row->addWidget(button("allOff", QStringLiteral("全OFF"), &CCalcArcTansuiInfoDlg::OnAllOff));
    row->addStretch(1);
    row->addWidget(button("detail", QStringLiteral("詳細情報"), &CCalcArcTansuiInfoDlg::OnDetail));
    row->addWidget(button("print", QStringLiteral("印刷"), &CCalcArcTansuiInfoDlg::OnPrint));
    row->addWidget(
        button("register", QStringLiteral("すべり面登録"), &CCalcArcTansuiInfoDlg::OnRegisterSlipFace));
    QPushButton* copy = button("copy", QStringLiteral("コピー"), &CCalcArcTansuiInfoDlg::OnCopyToClipboard);
    copy->setToolTip(QStringLiteral("データをクリップボードにコピー"));
    row->addWidget(copy);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    top->addLayout(row);
    resize(760, 520);
}

// The arc case and the mesh outlive the dialog, so the serial list, the selected point and the
// mark set for this list are dropped here.
CCalcArcTansuiInfoDlg::~CCalcArcTansuiInfoDlg() {
    if (m_pArcCase) {
        m_pArcCase->GetSerialList().clear();
        m_pArcCase->SetCurrentSelectPoint(nullptr);
    }
    if (m_pResultMesh) {
        m_pResultMesh->m_pMarked = nullptr;
        m_pResultMesh->m_nMarked = -1;
    }
    // the level's positions refer to its arcs in their stored order again
    if (m_pTansuiArc && m_pLevel) {
        // The order is fetched anew from LevelArcs because m_pResults may still be in the order of
        // the last sort.
        std::vector<CRepMeshPoint*> stored;
        m_pTansuiArc->LevelArcs(m_pLevel, stored);
        m_pLevel->SetFsPr(stored);
    }
}

QPushButton* CCalcArcTansuiInfoDlg::Button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// Stores the pointers without taking ownership. Direction 1 means falling water, anything else
// rising. The serial list receives its own copy of the arc pointers, so a later reordering of the
// vector does not reach it by itself; SortResults copies it again.
void CCalcArcTansuiInfoDlg::SetData(BOOL si, BOOL quake, int direction, std::vector<CRepMeshPoint*>* arcs,
                                    CTansui* level, CTansuiArc* tansui, CCase* caseCopy, CConditionList* list,
                                    CArcCase* arcCase) {
    m_bSIUnit = si;
    m_bQuake = quake;
    m_nDirection = direction;
    m_pResults = arcs;
    m_pLevel = level;
    m_pResultMesh = level ? level->GetResultMesh() : nullptr;
    m_pTansuiArc = tansui;
    m_pCase = caseCopy;
    m_pCondList = list;
    m_pArcCase = arcCase;
    if (m_pArcCase && m_pResults)
        m_pArcCase->GetSerialList() = *m_pResults;
}

void CCalcArcTansuiInfoDlg::SetView(QWidget* view, CCmdTarget* target) {
    m_pView = view;
    m_pTarget = target;
}

// The base class sorts first, then the level and the serial list take the new order. Positions
// kept from the old order would point at other arcs: with Fs 1.30 and 1.05, an ascending sort
// moves the second arc from index 1 to index 0.
void CCalcArcTansuiInfoDlg::SortResults(int key, bool descending) {
    CRepeatResultDlg::SortResults(key, descending);
    if (m_pLevel && m_pResults)
        m_pLevel->SetFsPr(*m_pResults);
    if (m_pArcCase && m_pResults)
        m_pArcCase->GetSerialList() = *m_pResults;
}

// Sorting comes before filling so that the rows appear in ascending Fs. Grid row 1 is the arc at
// index 0, hence cell row 1 but mark 0. An empty list gets no active cell.
void CCalcArcTansuiInfoDlg::OnInitDialog() {
    SortResults(CRepMeshPoint::keyFs, false);
    InitResultGrid();
    FillResultGrid();
    if (m_pResults && !m_pResults->empty())
        m_pResultGrid->SetActiveCell(1, 1);
    MarkResult(0);
    UpdateControls();
}

int CCalcArcTansuiInfoDlg::DoModal() {
    OnInitDialog();
    return RunCalcModal(this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CCalcArcTansuiInfoDlg::UpdateControls() {
    const bool arcs = m_pResults && !m_pResults->empty();
    // The result of Button() is used unchecked, so every name here needs a button created in the
    // constructor.
    for (const char* name : {"allOn", "allOff", "detail", "print", "copy", "register"})
        Button(name)->setEnabled(arcs);
    // Overrides the loop's setting: detail also needs an installed tansuiDetail handler.
    Button("detail")->setEnabled(arcs && static_cast<bool>(CalcDialogs().tansuiDetail));
}

void CCalcArcTansuiInfoDlg::RepaintView() {
    if (m_pArcCase)
        m_pArcCase->SetCurrentSelectPoint(m_pResultMesh ? m_pResultMesh->m_pMarked : nullptr);
    if (m_pView)
        m_pView->update();
}

// Returns false, with the case copy untouched, when no arc is marked or the level, mesh or case is
// absent. Otherwise the copy holds the marked arc, the search's arc case and the level's water,
// and callers may go on.
bool CCalcArcTansuiInfoDlg::PrepareCaseForArc() {
    const int cursor = GetCursorIndex();
    if (cursor < 0 || !m_pLevel || !m_pResultMesh || !m_pResultMesh->m_pMarked || !m_pCase)
        return false;
    const CRepMeshPoint* p = m_pResultMesh->m_pMarked;
    // release() gives up ownership of the newly built face, which passes to the case.
    m_pCase->SetRepSlideFace(RepeatArcFace(*p).release());
    // the detail and the reports compute the arc with the search's settings (its crack, its formula)
    m_pCase->SetSearchArcCase(m_pArcCase);
    m_pTansuiArc->SetCaseLevel(m_pCase, *m_pLevel, m_nDirection == 1);
    return true;
}

void CCalcArcTansuiInfoDlg::OnDetail() {
    // the level's water, rising or falling, from the impounded-water data as the search had it
    if (!PrepareCaseForArc() || !CalcDialogs().tansuiDetail)
        return;
    CalcDialogs().tansuiDetail(m_pCase, m_pCondList, m_pTansuiArc->GetTansuiData(), m_nDirection == 1);
}

void CCalcArcTansuiInfoDlg::OnPrint() {
    if (!PrepareCaseForArc())
        return;
    // the level listed here is the one the ponding table reports
    if (CTansuiData* data = m_pTansuiArc ? m_pTansuiArc->GetTansuiData() : nullptr) {
        const bool falling = m_nDirection == 1;
        // Finds the level's index in the list of its own direction, which ends at the first null.
        // The third falling level gives m_nResultIndex 2 and m_nFalling 1; without a match both
        // keep their values.
        for (int i = 0; CTansui* level = falling ? data->GetTansuiDown(i) : data->GetTansuiUp(i); ++i)
            if (level == m_pLevel) {
                data->m_nResultIndex = i;
                data->m_nFalling = falling ? 1 : 0;
            }
    }
    OpenRepeatPrintItems(this, m_pTarget, m_pCase, GetCursorIndex(), m_pResults, 1);
}

// The new face belongs to the unique_ptr until it is added, so cancelling the name dialog discards
// it and leaves the list unchanged.
void CCalcArcTansuiInfoDlg::OnRegisterSlipFace() {
    const int cursor = GetCursorIndex();
    if (cursor < 0 || !m_pResultMesh || !m_pResultMesh->m_pMarked)
        return;
    const CRepMeshPoint* p = m_pResultMesh->m_pMarked;
    std::unique_ptr<CSpSlideFace> face = RepeatArcFace(*p);
    // The proposed name comes from the radius: 12.5 gives "R12.500".
    face->SetName(QString::asprintf("R%.3lf", p->m_dR));
    m_pCondList->CorrectShapeName(face.get());
    CSlideNameDlg dlg;
    dlg.SetData(face.get());
    if (dlg.DoModal() != IDOK)
        return;
    // The user may have changed the name in the dialog, so it is corrected against the list once
    // more before the face is added.
    m_pCondList->CorrectShapeName(face.get());
    m_pCondList->Add(face.release());
}

// Builds tab-separated text with one heading line and one line per arc: 10 columns, or 14 with the
// earthquake values. Headings and row values are written separately and must keep the same order
// and number of tabs.
QString CCalcArcTansuiInfoDlg::ClipboardText() const {
    const QString unit = m_bSIUnit ? QStringLiteral("kN/m") : QStringLiteral("tf/m");
    QString text = QStringLiteral("No. \t 表示 \t 中心X \t 中心Y \t 半径 \t");
    text += QStringLiteral(" 常時すべり抵抗力(%1) \t").arg(unit) +
            QStringLiteral(" 常時すべり力(%1) \t").arg(unit);
    text += QStringLiteral(" 常時安全率 \t") + QStringLiteral(" 常時抑止力(%1) \t").arg(unit) +
            QStringLiteral(" 最大深度(m) ");
    if (m_bQuake)
        text += QStringLiteral("\t 地震時すべり抵抗力(%1)").arg(unit) +
                QStringLiteral("\t 地震時すべり力(%1)").arg(unit) + QStringLiteral("\t 地震時安全率 \t") +
                QStringLiteral(" 地震時抑止力(%1) \n").arg(unit);
    else
        text += QStringLiteral("\n");
    // Fs is shown only strictly between 0 and 100000 and Pr strictly between -100000 and 100000,
    // so -5 is blank as Fs but printed as Pr. A blank value still keeps its column, since the tabs
    // are added outside these helpers.
    auto fs = [](double v) { return v > 0.0 && v < 100000.0 ? CUnitFilter::ValidValStr(v, 13) : QString(); };
    auto pr = [](double v) {
        return v > -100000.0 && v < 100000.0 ? CUnitFilter::ValidValStr(v, 25) : QString();
    };
    // Stands in for a null result list, which then yields the heading line alone.
    const std::vector<CRepMeshPoint*> empty;
    const std::vector<CRepMeshPoint*>& list = m_pResults ? *m_pResults : empty;
    for (size_t i = 0; i < list.size(); ++i) {
        const CRepMeshPoint& p = *list[i];
        // The number is the arc's place in the current sort order, counted from 1, so it changes
        // when the list is sorted again.
        text += QString::asprintf("%d\t", static_cast<int>(i) + 1);
        text += p.m_nDisp ? QStringLiteral("○\t") : QStringLiteral("\t");
        text += FormatValueStr(p.m_dX, 33, DVK_NODATA) + QStringLiteral("\t") +
                FormatValueStr(p.m_dY, 34, DVK_NODATA) + QStringLiteral("\t") +
                FormatValueStr(p.m_dR, 33, DVK_NODATA) + QStringLiteral("\t");
        text += CUnitFilter::ValidValStr(p.m_dS, 28) + QStringLiteral("\t") +
                CUnitFilter::ValidValStr(p.m_dT, 29) + QStringLiteral("\t");
        text += fs(p.m_dFs) + QStringLiteral("\t") + pr(p.m_dPr) + QStringLiteral("\t") +
                QString::asprintf("%.3lf", p.m_dDepth);
        // The depth before this has no trailing tab, so each earthquake value brings its own
        // leading one.
        if (m_bQuake)
            text += QStringLiteral("\t") + FormatValueStr(p.m_dSQ, 28, DVK_NODATA) + QStringLiteral("\t") +
                    FormatValueStr(p.m_dTQ, 29, DVK_NODATA) + QStringLiteral("\t") + fs(p.m_dFsQ) +
                    QStringLiteral("\t") + pr(p.m_dPrQ);
        text += QStringLiteral("\n");
    }
    return text;
}

void CCalcArcTansuiInfoDlg::OnCopyToClipboard() {
    SetClipboardText(ClipboardText());
}
