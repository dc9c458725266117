/*
 * Passes the operations of the input bar on to the dialog inside each pane. The point panes share
 * the forwarding code of CIwBaseWnd and differ in what their InitPane hands to SetUpPointPane and
 * in their colour; CIwOverloadWnd overrides the operations that make sense for loads and sends
 * them to its own dialog. The base m_pDlg stays null until InitPane has run, and for good in the
 * load pane, so the forwarding methods test it and otherwise do nothing or return 0.
 */
#include "IwPanes.h"

#include "InputBaseDlg.h"
#include "InputHost.h"
#include "InputOverloadDlg.h"
#include "Messages.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"
#include "Z_Label.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

CIwBaseWnd::CIwBaseWnd(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
}

CIwBaseWnd::~CIwBaseWnd() = default;

// A depth of 8 bits means 256 colours. Without a screen the answer is false and the true-colour
// values are used.
bool CIwBaseWnd::IsDisplay256Color() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->depth() == 8;
}

void CIwBaseWnd::CreateGridDlg() {
    m_pDlg = new CInputBaseDlg(this);
    m_pDlg->show();
}

// Must be called from InitPane and not from the base constructor: PaneColor is virtual, and the
// derived pane's colour is not reachable until that pane is constructed.
void CIwBaseWnd::SetUpPointPane(int cols, const QString& caption) {
    CreateGridDlg();
    m_pDlg->SetColumnCount(cols);
    m_pDlg->SetGridColor(PaneColor(IsDisplay256Color()));
    m_pDlg->GetNameLabel()->SetCaption(caption);
}

void CIwBaseWnd::resizeEvent(QResizeEvent*) {
    // The grid dialog is in no layout, so it is stretched over the pane here. The load pane has a
    // layout for this and a null m_pDlg.
    if (m_pDlg)
        m_pDlg->setGeometry(0, 0, width(), height());
}

int CIwBaseWnd::SetPoint(const CDPoint* pt) {
    return m_pDlg ? m_pDlg->SetPoint(pt) : 0;
}
void CIwBaseWnd::OnCellChange(int col, int row) {
    if (m_pDlg)
        m_pDlg->OnCellChange(col, row);
}
void CIwBaseWnd::UpdateGrid(int row) {
    if (m_pDlg)
        m_pDlg->UpdateGrid(row);
}
void CIwBaseWnd::NotifyChanged() {
    SendInputChanged();
}
void CIwBaseWnd::InsertPointAt(int col, int row) {
    if (m_pDlg)
        m_pDlg->InsertPointAt(col, row);
}
void CIwBaseWnd::DeletePointAt(int col, int row) {
    if (m_pDlg)
        m_pDlg->DeletePointAt(col, row);
}
int CIwBaseWnd::InsertRows() {
    return m_pDlg ? m_pDlg->InsertRows() : 0;
}
int CIwBaseWnd::DeleteRows() {
    return m_pDlg ? m_pDlg->DeleteRows() : 0;
}
void CIwBaseWnd::SetShapeName(const QString& name, int kind, int index) {
    if (m_pDlg)
        m_pDlg->SetShapeName(name, kind, index);
}
void CIwBaseWnd::ClearInput() {
    if (m_pDlg)
        m_pDlg->ClearInput();
}
void CIwBaseWnd::CutRows() {
    if (m_pDlg)
        m_pDlg->CutRows();
}
void CIwBaseWnd::CopyRows() {
    if (m_pDlg)
        m_pDlg->CopyRows();
}
void CIwBaseWnd::PasteRows() {
    if (m_pDlg)
        m_pDlg->PasteRows();
}
void CIwBaseWnd::CorrectPoints() {
    if (m_pDlg)
        m_pDlg->CorrectPoints();
}

void CIwBaseWnd::EnableInput(bool enable) {
    if (!m_pDlg)
        return;
    m_pDlg->EnableEditing(enable);
    // Grey marks a locked grid; enabling brings back the pane's own colour.
    m_pDlg->SetGridColor(enable ? PaneColor(IsDisplay256Color()) : QColor(128, 128, 128));
}

// ---------------------------------------------------------------------------------------------

CIwOverloadWnd::CIwOverloadWnd(QWidget* parent) : CIwBaseWnd(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pScroll = new QScrollArea(this);
    m_pOverloadDlg = new CInputOverloadDlg;
    // The dialog is created without a parent; setWidget makes the scroll area its owner.
    m_pScroll->setWidget(m_pOverloadDlg);
    m_pScroll->setWidgetResizable(true);
    layout->addWidget(m_pScroll);
    m_pOverloadDlg->OnInitDialog();
    // Takes the unit system in force at creation; later changes arrive through CInputWnd::SetUnit.
    SetUnit(CUnitFilter::m_bSIUnit != 0);
}

int CIwOverloadWnd::SetPoint(const CDPoint* pt) {
    return m_pOverloadDlg->SetPoint(pt);
}

// The argument is ignored: the dialog refreshes itself from its own state.
void CIwOverloadWnd::UpdateGrid(int) {
    m_pOverloadDlg->UpdateGrid();
}

void CIwOverloadWnd::SetShapeName(const QString& name, int kind, int index) {
    m_pOverloadDlg->SetShapeName(name, kind, index);
}

void CIwOverloadWnd::EnableInput(bool enable) {
    m_pOverloadDlg->EnableInput(enable);
}

void CIwOverloadWnd::ClearInput() {
    m_pOverloadDlg->ClearInput();
}

void CIwOverloadWnd::SetUnit(bool bSI) {
    m_pOverloadDlg->SetUnit(bSI);
}

int CIwOverloadWnd::GetIndex() const {
    return m_pOverloadDlg->m_nIndex;
}
