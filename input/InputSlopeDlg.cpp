/*
 * Computes the next point of a designed topography from a start point and a slope or a berm, and
 * hands it on through the main frame. OnSlope and OnBerm read the edits, SlopeEnd or BermEnd gives
 * the new end, and AddPoint sends it and then tests the new segment against the visible
 * topographies of the case. An accepted crossing replaces the point already sent, which
 * DeleteLastPoint takes back first. UpdateStartPoint decides whether the start comes from the
 * shape or is typed, and m_bStartTyped carries that choice to AddPoint.
 */
#include "InputSlopeDlg.h"

#include "Case.h"
#include "ConditionList.h"
#include "DialogKeys.h"
#include "DvkInputTypes.h"
#include "EditValue.h"
#include "InputHost.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Shapes.h"
#include "Z_Edit.h"
#include "Z_Label.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// A crossing closer than this to the start is the start itself (the line the start lies on).
constexpr double kSamePoint = 1e-9;
// Fraction of the segment stepped off the start to look past a line the start lies on.
constexpr double kStepOffStart = 1e-6;

// The object name carries the control id, IDC_1293 for the gradient, so that an edit can be looked
// up by name among the children.
CZ_Edit* NewEdit(QWidget* parent, int id, int decimals, double min, double max) {
    CZ_Edit* e = NewRealEdit(parent, decimals, min, max);
    e->setObjectName(QStringLiteral("IDC_%1").arg(id));
    return e;
}

QPushButton* NewButton(QWidget* parent, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    // A push button in a QDialog is auto-default otherwise, and Enter in an edit would press it
    // instead of moving the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

CInputSlopeDlg::CInputSlopeDlg(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("勾配入力"));
    setModal(false);
    m_pStartX = NewEdit(this, IDC_START_X, 3, -999.999, 9999.999);
    m_pStartY = NewEdit(this, IDC_START_Y, 3, -999.999, 9999.999);
    m_pGradient = NewEdit(this, IDC_GRADIENT, 3, -10.0, 10.0);
    m_pHeight = NewEdit(this, IDC_HEIGHT, 3, -9999.999, 9999.999);
    m_pBermWidth = NewEdit(this, IDC_BERM_WIDTH, 3, -9999.999, 9999.999);
    m_pBermGradient = NewEdit(this, IDC_BERM_GRADIENT, 2, -99.99, 99.99);

    auto* layout = new QVBoxLayout(this);
    auto* start = new QGroupBox(QStringLiteral("開始座標"), this);
    auto* startRow = new QHBoxLayout(start);
    startRow->addWidget(new CZ_Label(QStringLiteral("X"), start));
    startRow->addWidget(m_pStartX);
    startRow->addWidget(new CZ_Label(QStringLiteral("Y"), start));
    startRow->addWidget(m_pStartY);
    layout->addWidget(start);

    auto* grid = new QGridLayout;
    grid->addWidget(new CZ_Label(QStringLiteral("のり勾配"), this), 0, 0);
    grid->addWidget(new CZ_Label(QStringLiteral("1："), this), 0, 1);
    grid->addWidget(m_pGradient, 0, 2);
    grid->addWidget(new CZ_Label(QStringLiteral("のり高"), this), 1, 0);
    grid->addWidget(m_pHeight, 1, 2);
    grid->addWidget(new CZ_Label(QStringLiteral("(m)"), this), 1, 3);
    auto* slope = NewButton(this, QStringLiteral("のり面"));
    grid->addWidget(slope, 0, 4, 2, 1);
    grid->addWidget(new CZ_Label(QStringLiteral("小段幅"), this), 2, 0);
    grid->addWidget(m_pBermWidth, 2, 2);
    grid->addWidget(new CZ_Label(QStringLiteral("(m)"), this), 2, 3);
    grid->addWidget(new CZ_Label(QStringLiteral("小段勾配"), this), 3, 0);
    grid->addWidget(m_pBermGradient, 3, 2);
    grid->addWidget(new CZ_Label(QStringLiteral("(%)"), this), 3, 3);
    auto* berm = NewButton(this, QStringLiteral("小段"));
    grid->addWidget(berm, 2, 4, 2, 1);
    layout->addLayout(grid);

    auto* bottom = new QHBoxLayout;
    auto* del = NewButton(this, QStringLiteral("削除"));
    auto* close = NewButton(this, QStringLiteral("終了"));
    bottom->addWidget(del);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(slope, &QPushButton::clicked, this, [this] { OnSlope(); });
    connect(berm, &QPushButton::clicked, this, [this] { OnBerm(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    // Hiding keeps the object and its edits, so the slope and berm values typed are still there
    // when the dialog is shown again.
    connect(close, &QPushButton::clicked, this, [this] { hide(); });
    InstallEnterMovesFocus(this);
}

CInputSlopeDlg::~CInputSlopeDlg() = default;

CZ_Edit* CInputSlopeDlg::GetEdit(int id) const {
    switch (id) {
    case IDC_START_X:
        return m_pStartX;
    case IDC_START_Y:
        return m_pStartY;
    case IDC_GRADIENT:
        return m_pGradient;
    case IDC_HEIGHT:
        return m_pHeight;
    case IDC_BERM_WIDTH:
        return m_pBermWidth;
    case IDC_BERM_GRADIENT:
        return m_pBermGradient;
    default:
        return nullptr;
    }
}

// The sign of h moves both coordinates: from (10, 5) with n = 1.5, h = 4 gives (16, 9) and h = -4
// gives (4, 1). A slope falling to the right therefore needs n and h both negative.
CDPoint CInputSlopeDlg::SlopeEnd(const CDPoint& start, double n, double h) {
    return CDPoint(start.x + h * n, start.y + h);
}

CDPoint CInputSlopeDlg::BermEnd(const CDPoint& start, double w, double g) {
    // A berm built to the left falls the same way as one built to the right.
    if (w < 0.0)
        g = -g;
    // With g = 2, w = 3 gives a rise of 3 · 2 / 100 = 0.06, and w = -3 gives -3 · -2 / 100 = 0.06
    // as well.
    return CDPoint(start.x + w, start.y + w * g / 100.0);
}

QString CInputSlopeDlg::CrossingQuestion(const QString& name) {
    return QStringLiteral("”%1”に到達しました。交点座標を採用しますか？").arg(name);
}

// Gives -1 without a condition list. For another shape kind the edits and m_bStartTyped stay as
// they were; StartPoint checks the kind again before anything is built.
int CInputSlopeDlg::UpdateStartPoint() {
    CConditionList* list = InputConditionList();
    if (!list)
        return -1;
    const int kind = list->GetEditableType();
    if (kind != SHAPE_TOPOGRAPH)
        return kind;
    const CShape* shape = list->GetEditableShape(SHAPE_TOPOGRAPH);
    const int k = list->GetEditablePointId();
    // k is the index of the current point, so its predecessor is GetAt(k - 1): for k = 3 the shape
    // needs at least 3 points and the start is the one at index 2. With k = 0, a shorter shape or
    // an invalid point there is no predecessor and the start has to be typed.
    const CDPoint* start = shape && k > 0 && shape->GetSize() >= k ? shape->GetAt(k - 1) : nullptr;
    if (start && start->IsValidPoint()) {
        m_pStartX->SetValue(start->x);
        m_pStartY->SetValue(start->y);
        // The start is already a point of the shape here; an edited value would detach the new
        // segment from it.
        m_pStartX->Enable(false);
        m_pStartY->Enable(false);
        m_bStartTyped = false;
    } else {
        m_pStartX->SetText(QString());
        m_pStartY->SetText(QString());
        m_pStartX->Enable(true);
        m_pStartY->Enable(true);
        m_bStartTyped = true;
    }
    return kind;
}

bool CInputSlopeDlg::StartPoint(CDPoint& s) const {
    CConditionList* list = InputConditionList();
    // Only a topography is built here.
    if (!list || list->GetEditableType() != SHAPE_TOPOGRAPH || !list->GetEditableShape(SHAPE_TOPOGRAPH))
        return false;
    return GetEditValue(m_pStartX, s.x) && GetEditValue(m_pStartY, s.y);
}

void CInputSlopeDlg::OnSlope() {
    CDPoint s;
    double n, h;
    // An empty gradient or height gives no point (rather than one built from no value).
    if (!StartPoint(s) || !GetEditValue(m_pGradient, n) || !GetEditValue(m_pHeight, h))
        return;
    AddPoint(s, SlopeEnd(s, n, h));
}

void CInputSlopeDlg::OnBerm() {
    CDPoint s;
    double w, g;
    if (!StartPoint(s) || !GetEditValue(m_pBermWidth, w) || !GetEditValue(m_pBermGradient, g))
        return;
    AddPoint(s, BermEnd(s, w, g));
}

// The receiver gets the address of the parameter p, which ends with this call, so it has to copy
// the point and not keep the pointer.
void CInputSlopeDlg::SendPoint(CDPoint p) {
    if (CCmdTarget* main = InputHost().pMain)
        SendMessage(main, UWM_INPUT_POINT, reinterpret_cast<WPARAM>(&p), 0);
    SendInputChanged();
}

void CInputSlopeDlg::AddPoint(const CDPoint& s, CDPoint p) {
    CConditionList* list = InputConditionList();
    // A typed start is not in the topography yet, so it goes in as a point of its own ahead of the
    // end point.
    if (m_bStartTyped)
        SendPoint(s);
    SendPoint(p);
    CShapeArray* topographies = list ? list->GetShapeArrayPtr(SHAPE_TOPOGRAPH) : nullptr;
    if (!topographies || !m_pCase)
        return;
    // The lines are tried in array order, not by distance. An accepted crossing becomes the new p,
    // so later lines are tested against the shortened segment, and several questions can follow
    // one another.
    for (int i = 0; i < topographies->GetSize(); ++i) {
        const CShape* topo = topographies->GetAt(i);
        CDPoint c;
        if (!topo || !m_pCase->IsVisible(SHAPE_TOPOGRAPH, i) || !topo->GetCrossPoint(s, p, 0.0, c))
            continue;
        if (c.Distance(s) < kSamePoint) {
            // The start lies on this line (the first crossing found is the start itself): look for
            // where the segment reaches the line again further on. Reaching it only at the new
            // point itself changes nothing.
            const CDPoint from(s.x + (p.x - s.x) * kStepOffStart, s.y + (p.y - s.y) * kStepOffStart);
            // For a 10 m segment this second search begins 0.00001 m past s, well beyond
            // kSamePoint, so the crossing at s itself is left behind.
            if (!topo->GetCrossPoint(from, p, 0.0, c) || c.Distance(s) < kSamePoint ||
                c.Distance(p) < kSamePoint)
                continue;
        }
        if (AfxMessageBox(CrossingQuestion(topo->GetName()), MB_YESNO | MB_ICONQUESTION) != IDYES)
            continue;
        // p has already been sent, so it is removed before the crossing goes out; otherwise both
        // points would be entered.
        DeleteLastPoint();
        p = c;
        SendPoint(p);
    }
}

void CInputSlopeDlg::DeleteLastPoint() {
    CConditionList* list = InputConditionList();
    if (CCmdTarget* main = InputHost().pMain)
        SendMessage(main, UWM_DELETE_POINT, 0, 0);
    // The index steps back with the removal, so that UpdateStartPoint reads the predecessor of the
    // freed position. It does not go below 0.
    if (list && list->GetEditablePointId() > 0)
        list->SetEditablePointId(list->GetEditablePointId() - 1);
    UpdateStartPoint();
}

void CInputSlopeDlg::OnDelete() {
    CConditionList* list = InputConditionList();
    // DeleteLastPoint sends its message whatever shape is being edited, so the kind is checked
    // here.
    if (list && list->GetEditableType() == SHAPE_TOPOGRAPH)
        DeleteLastPoint();
}
