/*
 * Lets the user reorder the cases and shows details and a drawing of the selected one. SetData
 * fills four parallel arrays, which InitDialog puts into the upper grid; the arrow buttons then
 * swap neighbouring entries, and a new selection refreshes the details and the preview. The cases
 * themselves are not moved: OnOK leaves the new order in m_aNewPos and the selected row in
 * m_nSelectedRow. SetData has to come before exec.
 */
#include "CaseReplacementDlg.h"

#include "AppSite.h"
#include "Site.h"
#include "Case.h"
#include "ConditionList.h"
#include "Shape.h"
#include "SpreadSheet7.h"

#include "DialogKeys.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const QColor kGridBack(255, 255, 176);

// The preview control: the dialog draws into it.
class CPreview : public QWidget {
public:
    explicit CPreview(CCaseReplacementDlg* dlg) : QWidget(dlg), m_pDlg(dlg) { setMinimumSize(240, 160); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        m_pDlg->DrawPreview(&p, size());
    }

private:
    CCaseReplacementDlg* m_pDlg;
};
} // namespace

CCaseReplacementDlg::CCaseReplacementDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ケースの並べ替え"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_pUpper = new CSpreadSheet7(this);
    m_pUpper->SetMaxCols(2);
    // Rows stay at zero until InitDialog knows the number of cases; row 0 holds the headings.
    m_pUpper->SetMaxRows(0);
    m_pUpper->SetText(1, 0, QStringLiteral("ケース名"));
    m_pUpper->SetText(2, 0, QStringLiteral("計算方法"));
    m_pUpper->SetRowSelectMode(true);
    left->addWidget(m_pUpper);
    auto* moves = new QHBoxLayout;
    m_pUp = new QPushButton(QStringLiteral("▲"), this);
    m_pDown = new QPushButton(QStringLiteral("▼"), this);
    m_pUp->setAutoDefault(false);
    m_pDown->setAutoDefault(false);
    moves->addWidget(m_pUp);
    moves->addWidget(m_pDown);
    left->addLayout(moves);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("選択ケース情報"), this));
    m_pLower = new CSpreadSheet7(this);
    m_pLower->SetMaxCols(2);
    m_pLower->SetMaxRows(5);
    const QString items[] = {QStringLiteral("ケース名"), QStringLiteral("地形"), QStringLiteral("すべり面"),
                             QStringLiteral("水位"), QStringLiteral("荷重")};
    for (int r = 0; r < 5; ++r) {
        m_pLower->SetText(1, r + 1, items[r]);
        m_pLower->SetBlockLock(1, r + 1, 2, r + 1, true);
    }
    m_pLower->SetBlockBackColor(1, 1, 2, 5, kGridBack);
    right->addWidget(m_pLower);
    m_pPreview = new CPreview(this);
    right->addWidget(m_pPreview, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    right->addWidget(buttons);
    layout->addLayout(right);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    // eventFilter keeps Enter from pressing this button.
    m_pOk->installEventFilter(this);

    connect(m_pUp, &QPushButton::clicked, this, [this] { MoveUp(); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { MoveDown(); });
    connect(m_pUpper, &CSpreadSheet7::cellClicked, this,
            [this](long, long row) { SelectRow(static_cast<int>(row) - 1); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    InstallEnterMovesFocus(this);
}

CCaseReplacementDlg::~CCaseReplacementDlg() = default;

// Stores the case and list pointers without taking ownership, so they must stay valid while the
// dialog is in use. m_aIndex starts as 0, 1, 2 and so on, the original position of the case in
// that row.
void CCaseReplacementDlg::SetData(const std::vector<CCase*>& cases, CConditionList* pList) {
    m_pList = pList;
    m_aIndex.clear();
    m_aName.clear();
    m_aKind.clear();
    m_aCase.clear();
    for (size_t i = 0; i < cases.size(); ++i) {
        m_aIndex.push_back(static_cast<int>(i));
        m_aName.push_back(cases[i]->GetCaseName());
        m_aKind.push_back(cases[i]->IsRepeatCaseSetting() ? QStringLiteral("繰返し円弧")
                                                          : QStringLiteral("指定すべり"));
        m_aCase.push_back(cases[i]);
    }
    // Makes the next InitDialog fill the grid again.
    m_bInit = false;
}

int CCaseReplacementDlg::exec() {
    InitDialog();
    return QDialog::exec();
}

void CCaseReplacementDlg::InitDialog() {
    // Filling again would also reset the selection, so a repeated call does nothing until SetData
    // brings new cases.
    if (m_bInit)
        return;
    m_bInit = true;
    const int n = static_cast<int>(m_aIndex.size());
    m_pUpper->SetMaxRows(n);
    for (int r = 0; r < n; ++r)
        FillRow(r);
    m_pUpper->SetBlockBackColor(1, 1, 2, n, kGridBack);
    SelectRow(0);
}

void CCaseReplacementDlg::FillRow(int row) {
    m_pUpper->SetText(1, row + 1, m_aName[static_cast<size_t>(row)]);
    m_pUpper->SetText(2, row + 1, m_aKind[static_cast<size_t>(row)]);
}

void CCaseReplacementDlg::SelectRow(int row) {
    // Ignoring rows out of range keeps m_nSel a valid index for UpdateSelection and DrawPreview.
    if (row < 0 || row >= static_cast<int>(m_aIndex.size()))
        return;
    m_nSel = row;
    UpdateSelection();
}

void CCaseReplacementDlg::UpdateSelection() {
    m_pUp->setEnabled(CanMoveUp());
    m_pDown->setEnabled(CanMoveDown());
    if (m_aCase.empty())
        return;
    m_pUpper->SetActiveCell(1, m_nSel + 1);
    const CCase* c = m_aCase[static_cast<size_t>(m_nSel)];
    // Gives the name of the case's active shape of that kind, or the given text if it has none.
    auto name = [&](int kind, const QString& none) {
        const CShape* s = c->GetActiveShape(kind, m_pList);
        return s ? s->GetName() : none;
    };
    m_pLower->SetText(2, 1, c->GetCaseName());
    m_pLower->SetText(2, 2, name(SHAPE_TOPOGRAPH, QString()));
    m_pLower->SetText(
        2, 3, c->IsRepeatCaseSetting() ? QStringLiteral("(繰返し円弧)") : name(SHAPE_SLIDEFACE, QString()));
    m_pLower->SetText(2, 4, name(SHAPE_WATERLEVEL, QStringLiteral("(水位なし)")));
    const int loads = c->GetActiveKajuCount();
    m_pLower->SetText(2, 5, loads > 0 ? QStringLiteral("考慮(%1)").arg(loads) : QStringLiteral("なし"));
    m_pPreview->update();
}

bool CCaseReplacementDlg::CanMoveUp() const {
    return m_aIndex.size() >= 2 && m_nSel > 0;
}

bool CCaseReplacementDlg::CanMoveDown() const {
    return m_aIndex.size() >= 2 && m_nSel < static_cast<int>(m_aIndex.size()) - 1;
}

// Entry r of the four arrays describes the same case, so they have to be swapped together. The
// case being moved goes from a to b, and the selection follows it: Swap(2, 1) leaves row 1
// selected.
void CCaseReplacementDlg::Swap(int a, int b) {
    std::swap(m_aIndex[static_cast<size_t>(a)], m_aIndex[static_cast<size_t>(b)]);
    std::swap(m_aName[static_cast<size_t>(a)], m_aName[static_cast<size_t>(b)]);
    std::swap(m_aKind[static_cast<size_t>(a)], m_aKind[static_cast<size_t>(b)]);
    std::swap(m_aCase[static_cast<size_t>(a)], m_aCase[static_cast<size_t>(b)]);
    FillRow(a);
    FillRow(b);
    SelectRow(b);
}

void CCaseReplacementDlg::MoveUp() {
    if (CanMoveUp())
        Swap(m_nSel, m_nSel - 1);
}

void CCaseReplacementDlg::MoveDown() {
    if (CanMoveDown())
        Swap(m_nSel, m_nSel + 1);
}

bool CCaseReplacementDlg::OnOK() {
    // Compares with the original order, so a case moved down and up again counts as unchanged. The
    // dialog then closes as if cancelled and the site is not marked modified.
    bool changed = false;
    for (size_t r = 0; r < m_aIndex.size(); ++r)
        changed = changed || m_aIndex[r] != static_cast<int>(r);
    if (!changed) {
        reject();
        return false;
    }
    // Inverts the order: m_aIndex gives the old position for a new row, m_aNewPos the new row for
    // an old position. With the third of three cases moved to the top, m_aIndex is {2, 0, 1} and
    // m_aNewPos becomes {1, 2, 0}.
    m_aNewPos.assign(m_aIndex.size(), 0);
    for (size_t r = 0; r < m_aIndex.size(); ++r)
        m_aNewPos[static_cast<size_t>(m_aIndex[r])] = static_cast<int>(r);
    // Counted from 1, unlike m_nSel.
    m_nSelectedRow = m_nSel + 1;
    AppSite().bModified = true;
    accept();
    return true;
}

void CCaseReplacementDlg::keyPressEvent(QKeyEvent* event) {
    // Swallowed here, because QDialog would reject the dialog on Escape and lose the new order.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CCaseReplacementDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pOk && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true drops the key before the button sees it; a mouse click or the space bar
        // still works.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CCaseReplacementDlg::DrawPreview(QPainter* painter, const QSize& size) {
    // Without a list or cases the preview stays the white area that its paint event filled.
    if (!m_pList || m_aCase.empty())
        return;
    // Works on a copy, so the settings below do not alter m_viewInf.
    ViewInf view = m_viewInf;
    view.m_pDC = painter;
    view.m_szDraw = size;
    view.m_nMarginX = 30;
    view.m_nMarginY = 30;
    view.m_bFixScale = 0;
    // Zoom 100 and no scrolling, so the preview does not depend on a zoom or scroll position held
    // in m_viewInf.
    view.m_nZoomX = view.m_nZoomY = 100;
    view.m_ptScroll = QPoint();
    view.SetExtents(m_pList->m_dXmin, m_pList->m_dXmax, m_pList->m_dYmin, m_pList->m_dYmax);
    // Called once the drawing size, margins and extents of this view are set.
    view.CalcScale();
    view.DispGrid(m_pList->m_nGridMode, m_pList->m_dGridX, m_pList->m_dGridY);
    m_pList->Draw(painter, &view, m_aCase[static_cast<size_t>(m_nSel)]);
}
