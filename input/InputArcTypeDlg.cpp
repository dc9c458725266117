/*
 * Two modal dialogs for a segment of a slip surface: one picks the shape, the other the source of
 * its strength values. The first ends with the id of the action as its result: a style button, a
 * single arc built from an entered circle, the replacement of an arc by three points, or cancel.
 * SetShapes and SetSegment must be called before it is run. A replacement edits the slip surface
 * in place, while a single arc is a new surface obtained from BuildSingleArc. The second dialog
 * ends with IDOK and keeps the chosen type and the apply-to-all setting in its members.
 */
#include "InputArcTypeDlg.h"

#include "ConditionList.h"
#include "DialogKeys.h"
#include "DvkInputTypes.h"
#include "InputHost.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "UnitFilter.h"
#include "Z_Edit.h"
#include "Z_Label.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr double kTwoPi = 2.0 * DVK_PI;
// The two markers lie beyond any angle on opposite sides, so the first crossing replaces them
// through plain std::min and std::max.
constexpr double kNoStart = 9.0e32; // start angle not found
constexpr double kNoEnd = -9.0e32;  // end angle not found

// The picture of a style button: the segment drawn between two straight neighbours, the sliding end
// marked by an arrow along its segment.
QIcon StylePicture(int style) {
    QPixmap pix(56, 40);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 2);
    p.setPen(pen);
    const QPointF a(6, 10), b(28, 32), c(50, 10);
    QPainterPath path(a);
    if (style == 0) {
        path.lineTo(b);
        path.lineTo(c);
    } else if (style == 1) {
        path.quadTo(QPointF(28, 52), c);
    } else if (style == 2) {
        path.quadTo(QPointF(12, 34), b);
        path.lineTo(c);
    } else if (style == 3) {
        path.lineTo(b);
        path.quadTo(QPointF(44, 34), c);
    } else {
        // Styles 4 and 5 share this path, an arc between two straight pieces; just the dot drawn
        // below tells them apart.
        path.lineTo(QPointF(17, 21));
        path.quadTo(b + QPointF(0, 4), QPointF(39, 21));
        path.lineTo(c);
    }
    p.drawPath(path);
    // The red dots mark points of the arc: style 4 has one at its right end, style 5 one at its
    // left end, styles 1 to 3 have them at both outer points and style 0 has none.
    p.setBrush(Qt::red);
    p.setPen(Qt::NoPen);
    if (style == 4)
        p.drawEllipse(QPointF(39, 21), 3, 3);
    else if (style == 5)
        p.drawEllipse(QPointF(17, 21), 3, 3);
    else if (style != 0)
        for (const QPointF& q : {a, c})
            p.drawEllipse(q, 3, 3);
    return QIcon(pix);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CInputArcTypeDlg

CInputArcTypeDlg::CInputArcTypeDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("円弧のタイプ"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new CZ_Label(QStringLiteral("円弧の形状を選択、または数値を入力してください"), this));
    auto* styles = new QGridLayout;
    const std::pair<int, int> order[6] = {{IDC_ARC_STRAIGHT, 0},      {IDC_ARC_THREE_POINTS, 1},
                                          {IDC_ARC_POINT_TANGENT, 2}, {IDC_ARC_TANGENT_POINT, 3},
                                          {IDC_ARC_TANGENT_END, 4},   {IDC_ARC_TANGENT_START, 5}};
    // Three buttons to a row: index 4 goes to row 1, column 1.
    for (int i = 0; i < 6; ++i)
        styles->addWidget(AddStyleButton(order[i].first, order[i].second), i / 3, i % 3);
    layout->addLayout(styles);

    auto* circle = new QGridLayout;
    // An empty edit reads as DVK_NODATA, which OnSingleArc recognises with isvalids. The lower
    // limit of 0.1 for the radius keeps an entered circle from shrinking to a point.
    auto makeEdit = [this](double min, double max) {
        auto* e = new CZ_Edit(this);
        e->SetFormat(CZ_Edit::TypeReal, 3, min, max);
        e->SetEmptyValue(DVK_NODATA);
        return e;
    };
    m_pEditX = makeEdit(-999.999, 9999.999);
    m_pEditY = makeEdit(-999.999, 9999.999);
    m_pEditR = makeEdit(0.1, 99999.999);
    const QString captions[3] = {QStringLiteral("Ｘ"), QStringLiteral("Ｙ"), QStringLiteral("半径")};
    CZ_Edit* edits[3] = {m_pEditX, m_pEditY, m_pEditR};
    for (int i = 0; i < 3; ++i) {
        circle->addWidget(new CZ_Label(captions[i], this), i, 0);
        circle->addWidget(edits[i], i, 1);
        circle->addWidget(new CZ_Label(QStringLiteral("(m)"), this), i, 2);
    }
    auto* single = new QPushButton(QStringLiteral("単円弧"), this);
    // A QDialog lets Enter press an auto-default button. That is switched off for all buttons
    // here, because Enter is meant to move the focus.
    single->setAutoDefault(false);
    connect(single, &QPushButton::clicked, this, [this] { OnSingleArc(); });
    circle->addWidget(single, 1, 3);
    layout->addLayout(circle);

    auto* bottom = new QHBoxLayout;
    m_pReplace = new QPushButton(QStringLiteral("３点円弧に置換"), this);
    m_pReplace->setAutoDefault(false);
    connect(m_pReplace, &QPushButton::clicked, this, [this] { OnReplaceByThreePoints(); });
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    bottom->addWidget(m_pReplace);
    bottom->addStretch();
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    InstallEnterMovesFocus(this);
}

CInputArcTypeDlg::~CInputArcTypeDlg() = default;

QPushButton* CInputArcTypeDlg::AddStyleButton(int id, int style) {
    auto* b = new QPushButton(this);
    // The number in the name counts from IDC_ARC_POINT_TANGENT, which gets 1. The array below is
    // indexed by style, not by id, and OnInitDialog relies on that.
    b->setObjectName(QStringLiteral("ARCBUTTON%1").arg(id - IDC_ARC_POINT_TANGENT + 1));
    b->setIcon(StylePicture(style));
    b->setIconSize(QSize(56, 40));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, id] { OnStyleButton(id); });
    m_pStyleButtons[style] = b;
    return b;
}

void CInputArcTypeDlg::SetShapes(CSpSlideFace* slide, CShape* topography) {
    // Just the pointers are kept, so both shapes must live as long as the dialog uses them. Either
    // may be null; the methods check for it.
    m_pSlide = slide;
    m_pTopograph = topography;
}

void CInputArcTypeDlg::SetSegment(int style, int pointIndex) {
    // A style outside 0 to 5 becomes 5, so that m_nStyle is a valid index into the style buttons.
    // The point index is taken unchecked.
    m_nStyle = style >= 0 && style <= 5 ? style : 5;
    m_nPoint = pointIndex;
}

// Inverse of ButtonOfStyle for the six style ids. Other ids, such as those of the single arc or
// the replacement, give -1.
int CInputArcTypeDlg::StyleOfButton(int id) {
    switch (id) {
    case IDC_ARC_POINT_TANGENT:
        return 2;
    case IDC_ARC_TANGENT_POINT:
        return 3;
    case IDC_ARC_TANGENT_END:
        return 4;
    case IDC_ARC_TANGENT_START:
        return 5;
    case IDC_ARC_THREE_POINTS:
        return 1;
    case IDC_ARC_STRAIGHT:
        return 0;
    default:
        return -1;
    }
}

int CInputArcTypeDlg::ButtonOfStyle(int style) {
    // The ids are listed in style order, 0 to 5. Any other style gives the button of style 5, the
    // same fallback as in SetSegment.
    static const int ids[6] = {IDC_ARC_STRAIGHT,      IDC_ARC_THREE_POINTS, IDC_ARC_POINT_TANGENT,
                               IDC_ARC_TANGENT_POINT, IDC_ARC_TANGENT_END,  IDC_ARC_TANGENT_START};
    return style >= 0 && style <= 5 ? ids[style] : IDC_ARC_TANGENT_START;
}

void CInputArcTypeDlg::OnInitDialog() {
    m_pStyleButtons[m_nStyle]->setFocus();
    if (m_pSlide) {
        double x, y, r;
        m_pSlide->GetOR(x, y, r);
        CZ_Edit* edits[3] = {m_pEditX, m_pEditY, m_pEditR};
        const double values[3] = {x, y, r};
        // A value that is not valid leaves its edit untouched, so a surface without a stored
        // circle shows empty edits.
        for (int i = 0; i < 3; ++i)
            if (isvalids(values[i]))
                edits[i]->SetValue(values[i]);
    }
    m_pReplace->setEnabled(CanReplaceByThreePoints());
}

int CInputArcTypeDlg::DoModal() {
    OnInitDialog();
    return RunModalDialog(this);
}

bool CInputArcTypeDlg::CanReplaceByThreePoints() const {
    // Style 0 is straight and style 1 already runs through three points, so neither qualifies. The
    // segment also needs an end point: with 5 points the last usable index is 3.
    return m_pSlide && m_nStyle >= 2 && m_nPoint < m_pSlide->GetSize() - 1;
}

void CInputArcTypeDlg::OnStyleButton(int id) {
    // The stored circle is cleared, since it would no longer describe the surface once a segment
    // changes. The new style is not set here; the caller gets the id and can convert it with
    // StyleOfButton.
    if (m_pSlide)
        m_pSlide->SetOR(DVK_NODATA, DVK_NODATA, DVK_NODATA);
    done(id);
}

void CInputArcTypeDlg::SetCircle(double x, double y, double r) {
    // The members are set along with the edits because BuildSingleArc reads the members, not the
    // edits.
    m_dX = x;
    m_dY = y;
    m_dR = r;
    m_pEditX->SetValue(x);
    m_pEditY->SetValue(y);
    m_pEditR->SetValue(r);
}

void CInputArcTypeDlg::OnSingleArc() {
    m_dX = m_pEditX->GetValue();
    m_dY = m_pEditY->GetValue();
    m_dR = m_pEditR->GetValue();
    if (!m_pTopograph) {
        AfxMessageBox(QStringLiteral("地形がないため、すべり面を作成できません。"));
        return;
    }
    if (!isvalids(m_dX) || !isvalids(m_dY) || !isvalids(m_dR)) {
        AfxMessageBox(QStringLiteral("項目を入力してください。"));
        return;
    }
    // This surface is just a test that the circle can be used and is freed on return. Since the
    // values stay in the members, BuildSingleArc gives the same surface again after the dialog has
    // closed.
    std::unique_ptr<CSpSlideFace> trial(BuildSingleArc());
    if (!trial) {
        AfxMessageBox(QStringLiteral("すべり面が作成できません。\n入力値を確認してください。"));
        return;
    }
    done(IDC_SINGLE_ARC);
}

CSpSlideFace* CInputArcTypeDlg::BuildSingleArc() const {
    // Returns a new surface that the caller owns, or null. The radius test is written as a negated
    // comparison so that it refuses the negative no-data value and NaN as well as zero.
    if (!m_pTopograph || !isvalids(m_dX) || !isvalids(m_dY) || !(m_dR > 0.0))
        return nullptr;
    // The slip surface uses the lower half of the circle, running from the left end at pi through
    // the lowest point to the right end at 2*pi.
    const CArc half(m_dX, m_dY, m_dR, DVK_PI, kTwoPi);
    const CDPoint left(m_dX - m_dR, m_dY), right(m_dX + m_dR, m_dY);
    // Every crossing lies on the lower half circle: its angle is taken in [pi, 2*pi], so that a
    // crossing at the right end counts as 2*pi and not as 0.
    auto angleOf = [&](const CDPoint& p) {
        double a = NormalizeAngle(MyAtan(p.y - m_dY, p.x - m_dX));
        if (a < DVK_PI * 0.5)
            a += kTwoPi;
        return a;
    };
    // The smallest and largest crossing angles become the ends of the arc. For centre (10, 3),
    // radius 5 and level ground at y = 0, the crossings (6, 0) and (14, 0) have angles 3.785 and
    // 5.640, and the arc dips to (10, -2) between them.
    double a0 = kNoStart, a1 = kNoEnd;
    const std::vector<CDPoint> ground = m_pTopograph->ValidPoints();
    for (size_t i = 0; i + 1 < ground.size(); ++i) {
        const CDPoint& p = ground[i];
        const CDPoint& q = ground[i + 1];
        // A ground vertex lying exactly on an end of the half circle sets that limit directly, so
        // the result does not hang on whether CrossAL reports a touch at the end of its arc.
        if (left == p || left == q)
            a0 = DVK_PI;
        if (right == p || right == q)
            a1 = kTwoPi;
        CDPoint cross[2];
        const int n = half.CrossAL(p, q, 0.0, cross);
        for (int k = 0; k < n; ++k) {
            const double a = angleOf(cross[k]);
            a0 = std::min(a0, a);
            a1 = std::max(a1, a);
        }
    }
    double single = kNoStart;
    // Equal limits mean a single crossing angle, which could be either the start or the end. It is
    // set aside and both limits are cleared, so that the ground is looked for above both ends.
    if (a0 == a1) {
        single = a0;
        a0 = kNoStart;
        a1 = kNoEnd;
    }
    CDPoint leftUpper, rightUpper;
    bool hasLeft = false, hasRight = false;
    if (a0 == kNoStart)
        hasLeft = m_pTopograph->GetCrossPoint(left, CDPoint(left.x, left.y + 1000.0), 0.0001, leftUpper) != 0;
    if (a1 == kNoEnd)
        hasRight =
            m_pTopograph->GetCrossPoint(right, CDPoint(right.x, right.y + 1000.0), 0.0001, rightUpper) != 0;
    // Ground above the right end makes the crossing the start; otherwise ground above the left end
    // makes it the end. For centre (10, 0), radius 5 and ground (0, -3), (10, -3), (20, 7), the
    // single crossing is (6, -3). The right end (15, 0) lies under (15, 2), so the arc starts at
    // (6, -3) and a vertical closes it on the right.
    if (single != kNoStart) {
        if (hasRight)
            a0 = single;
        else if (hasLeft)
            a1 = single;
    }
    // A limit still missing moves to the end of the half circle, but just where ground was found
    // above it. Otherwise the surface would not reach the ground and null is returned.
    if (a1 == kNoEnd) {
        if (!hasRight)
            return nullptr;
        a1 = kTwoPi;
    }
    if (a0 == kNoStart) {
        if (!hasLeft)
            return nullptr;
        a0 = DVK_PI;
    }
    if (!(a1 > a0))
        return nullptr;
    const CArc arc(m_dX, m_dY, m_dR, a0, a1);
    auto* slide = new CSpSlideFace;
    // Points are added from left to right. With centre (10, -2), radius 5 and ground at y = 0
    // there is no crossing, and the result is (5, 0), (5, -2), (10, -7), (15, -2), (15, 0).
    if (hasLeft)
        slide->Add(new CDPoint(leftUpper.x, leftUpper.y));
    for (const CDPoint& p : {arc.GetStart(), arc.GetMid(0.5), arc.GetEnd()})
        slide->Add(new CDPoint(p.x, p.y));
    if (hasRight)
        slide->Add(new CDPoint(rightUpper.x, rightUpper.y));
    // Has to follow the last Add, because it takes the final number of points.
    slide->SetStrengthSize(slide->GetSize());
    // Style 1, the arc through three points, belongs to the segment where the arc starts: index 1
    // after a left vertical, else index 0.
    slide->SetStyle(hasLeft ? 1 : 0, 1);
    slide->SetOR(m_dX, m_dY, m_dR);
    return slide;
}

void CInputArcTypeDlg::OnReplaceByThreePoints() {
    if (!m_pSlide || !CanReplaceByThreePoints())
        return;
    const int h = m_nPoint;
    const CDPoint* p0 = m_pSlide->GetAt(h);
    const CDPoint* p1 = m_pSlide->GetAt(h + 1);
    std::unique_ptr<CSlideDrawObj> draw(m_pSlide->CreateDrawObj());
    // The arc is looked up at the x midway between the two points, clear of the neighbouring
    // segments. It is null where the surface has no arc there, and it is read while draw is still
    // alive.
    const CArc* arc = draw && p0 && p1 ? draw->GetArc((p0->x + p1->x) / 2.0) : nullptr;
    if (!arc) {
        AfxMessageBox(QStringLiteral("この区間を３点に置換できませんでした。"));
        return;
    }
    CDPoint start = arc->GetStart(), mid = arc->GetMid(0.5), end = arc->GetEnd();
    // The arc's own running direction may be against the slip surface's point order.
    if (start.Distance(*p0) > end.Distance(*p0))
        std::swap(start, end);
    // The message counts points from 1: for h = 2 it names points 3, 4 and 5. Nothing has been
    // changed yet, so declining leaves the surface as it was.
    const QString text =
        QString::asprintf("現在の円弧区間を３点に置換します。\n\n %d. x=%.3lf y=%.3lf \n %d. x=%.3lf "
                          "y=%.3lf\n %d. x=%.3lf y=%.3lf",
                          h + 1, start.x, start.y, h + 2, mid.x, mid.y, h + 3, end.x, end.y);
    if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return;
    // Both ends are written before the middle is inserted. For h = 2 the end goes to index 3, then
    // the middle takes index 3 and pushes the end to 4; inserting first would make the second
    // SetAt overwrite the middle.
    m_pSlide->SetAt(h, new CDPoint(start.x, start.y));
    m_pSlide->SetAt(h + 1, new CDPoint(end.x, end.y));
    const CDPoint middle(CUnitFilter::RoundUnit(mid.x, 33), CUnitFilter::RoundUnit(mid.y, 34));
    // The new point takes over the strength type and index of segment h, so both parts keep the
    // same strength. Style 1 is set on h afterwards, because this call still reads the old style.
    m_pSlide->InsertPoint(h + 1, middle, static_cast<int>(m_pSlide->GetStyle(h)),
                          m_pSlide->GetStrengthType(h), m_pSlide->GetStrengthIndex(h));
    m_pSlide->SetStyle(h, 1);
    // The points have changed, so the circle stored with the surface is cleared, as in
    // OnStyleButton.
    m_pSlide->SetOR(DVK_NODATA, DVK_NODATA, DVK_NODATA);
    done(IDC_REPLACE_THREE);
}

// ---------------------------------------------------------------------------------------------
// CInputSlideFaceStrengthDlg

QRect CInputSlideFaceStrengthDlg::s_lastRect;

namespace {
// Button ids of the strength types 0-5 and their captions.
const int kTypeButtonIds[6] = {1105, 1108, 1106, 1109, 1107, 1110};
const char* const kTypeButtonCaptions[6] = {"逆  算",        "逆算  C = 0", "地層値",
                                            "地層値  C = 0", "指定値１",    "指定値２"};
} // namespace

QString CInputSlideFaceStrengthDlg::TypeCaption(int type) {
    // Shorter wording than on the buttons, in the same type order. A type outside 0 to 5 gives an
    // empty string.
    static const char* const captions[6] = {"逆算", "逆算C=0", "地層値", "地層値C=0", "指定１", "指定２"};
    return type >= 0 && type <= 5 ? QString::fromUtf8(captions[type]) : QString();
}

CInputSlideFaceStrengthDlg::CInputSlideFaceStrengthDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("すべり面強度 Cφ指定方法"));
    auto* layout = new QGridLayout(this);
    // The loop index is the strength type itself, and each button passes its own value to
    // OnTypeButton.
    for (int t = 0; t < 6; ++t) {
        m_pButtons[t] = new QPushButton(QString::fromUtf8(kTypeButtonCaptions[t]), this);
        m_pButtons[t]->setObjectName(QStringLiteral("IDC_%1").arg(kTypeButtonIds[t]));
        m_pButtons[t]->setAutoDefault(false);
        connect(m_pButtons[t], &QPushButton::clicked, this, [this, t] { OnTypeButton(t); });
    }
    // Row 0: the back-calculated types; row 1: stratum values; rows 2-3: the specified values.
    layout->addWidget(m_pButtons[0], 0, 0);
    layout->addWidget(m_pButtons[1], 0, 1);
    layout->addWidget(m_pButtons[2], 1, 0);
    layout->addWidget(m_pButtons[3], 1, 1);
    // Types 4 and 5 each have two read-only edits, C and then φ: edits 0 and 1 belong to type 4,
    // edits 2 and 3 to type 5.
    for (int k = 0; k < 2; ++k) {
        layout->addWidget(m_pButtons[4 + k], 2 + k, 0);
        for (int j = 0; j < 2; ++j) {
            m_pEdits[2 * k + j] = new QLineEdit(this);
            m_pEdits[2 * k + j]->setReadOnly(true);
            layout->addWidget(m_pEdits[2 * k + j], 2 + k, 1 + j);
        }
    }
    layout->addWidget(
        new CZ_Label(QStringLiteral("[設定]-[指定強度] メニューで指定値を変更できます。"), this), 4, 0, 1, 3);
    m_pApplyAll = new QCheckBox(QStringLiteral("すべての区間に適用する"), this);
    connect(m_pApplyAll, &QCheckBox::toggled, this, [this](bool on) { m_nApplyAll = on ? 1 : 0; });
    layout->addWidget(m_pApplyAll, 5, 0, 1, 3);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    layout->addWidget(cancel, 6, 2);
    InstallEnterMovesFocus(this);
}

CInputSlideFaceStrengthDlg::~CInputSlideFaceStrengthDlg() = default;

void CInputSlideFaceStrengthDlg::SetApplyToAll(int on) {
    // The member is not set here: when the state changes, setChecked emits toggled and the handler
    // from the constructor updates m_nApplyAll.
    m_pApplyAll->setChecked(on != 0);
}

void CInputSlideFaceStrengthDlg::OnInitDialog() {
    for (int k = 0; k < 2; ++k) {
        // Without specified values both pairs count as missing: the edits are empty and buttons 4
        // and 5 are disabled.
        const double c = m_pSpecified ? m_pSpecified->m_dSpecC[k] : DVK_NODATA;
        const double f = m_pSpecified ? m_pSpecified->m_dSpecFai[k] : DVK_NODATA;
        m_pEdits[2 * k]->setText(
            isvalids(c) ? QStringLiteral("Ｃ=") +
                              QString::number(CUnitFilter::RoundUnit(c, 3), 'f', CUnitFilter::ValidDigit(3))
                        : QString());
        m_pEdits[2 * k + 1]->setText(
            isvalids(f) ? QStringLiteral("φ=") +
                              QString::number(CUnitFilter::RoundUnit(f, 10), 'f', CUnitFilter::ValidDigit(10))
                        : QString());
        // A specified type needs both values. With C entered and φ missing, C is shown but the
        // button stays disabled.
        m_pButtons[4 + k]->setEnabled(isvalids(c) && isvalids(f));
    }
    if (m_nType >= 0 && m_nType <= 5)
        m_pButtons[m_nType]->setFocus();
    // The rectangle is static and shared by all instances. It is invalid until a dialog has been
    // closed once, so the first one gets its default place.
    if (s_lastRect.isValid())
        setGeometry(s_lastRect);
}

int CInputSlideFaceStrengthDlg::DoModal() {
    OnInitDialog();
    return RunModalDialog(this);
}

void CInputSlideFaceStrengthDlg::OnTypeButton(int type) {
    // A direct call with a disabled or unknown type leaves the dialog open and the current type
    // unchanged.
    if (!IsTypeEnabled(type))
        return;
    m_nType = type;
    done(IDOK);
}

bool CInputSlideFaceStrengthDlg::IsTypeEnabled(int type) const {
    return type >= 0 && type <= 5 && m_pButtons[type]->isEnabled();
}

QString CInputSlideFaceStrengthDlg::GetSpecifiedText(int edit) const {
    return edit >= 0 && edit < 4 ? m_pEdits[edit]->text() : QString();
}

void CInputSlideFaceStrengthDlg::done(int r) {
    // QDialog's accept and reject both end in done, so the position is kept after a cancel too.
    // geometry and setGeometry both leave out the window frame, so the dialog does not drift
    // between uses.
    s_lastRect = geometry();
    QDialog::done(r);
}
