/*
 * Works out the weight of a slope frame as a distributed load and lets the user put it into the
 * load being edited. SetLoad hands over that load and fixes its slope length, and DoModal then
 * fills the controls and runs the dialog. Edits and the filling check box go through Recalc, which
 * copies them into the load, computes with CalcWakuLoad and shows the results. The reference
 * pickers go the other way: they write into the load and have Recalc refresh the controls from it.
 * The load is therefore the shared state, with m_dQ holding the latest result for printing and
 * assigning.
 */
#include "InputOverloadWakuDlg.h"

#include "DialogKeys.h"
#include "HanSetteiDlg.h"
#include "InputHost.h"
#include "Messages.h"
#include "resource.h"
#include "Shapes.h"
#include "UnitFilter.h"
#include "Z_Edit.h"
#include "Z_Label.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

constexpr int kLoadDigits = 32;     // value class of distributed loads and unit weights
constexpr int kSpanWeight = 38;     // weight of one span
constexpr int kSpanWeightLoad = 39; // weight of one span when loads show one decimal

// The empty value is set to DVK_NODATA so that a blank field reaches the load as missing data and
// not as a zero dimension.
CZ_Edit* NewEdit(QWidget* parent, CZ_Edit::EditType type, int decimals, double min, double max) {
    auto* edit = new CZ_Edit(parent);
    edit->SetFormat(type, decimals, min, max);
    edit->SetEmptyValue(DVK_NODATA);
    edit->setMaximumWidth(80);
    return edit;
}

QString Fixed3(double v) {
    return isvalids(v) ? QString::asprintf("%.3lf", v) : QString();
}

// The frame cross-section with b, h and he, and the frame plan with lx and ly.
QPixmap FramePicture(bool plan) {
    QPixmap pix(150, 110);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    if (plan) {
        // Three bars each way at a pitch of 50 across and 40 down. The last upright covers x = 115
        // to 123, and the cross bars are 108 wide from x = 15, so both end flush at 123.
        for (int i = 0; i < 3; ++i) {
            p.fillRect(QRectF(15 + i * 50, 10, 8, 85), Qt::lightGray);
            p.fillRect(QRectF(15, 10 + i * 40, 108, 8), Qt::lightGray);
        }
        p.drawText(QPointF(60, 106), QStringLiteral("lx"));
        p.drawText(QPointF(128, 55), QStringLiteral("ly"));
        return pix;
    }
    p.fillRect(QRectF(20, 30, 30, 50), Qt::lightGray);
    p.fillRect(QRectF(100, 30, 30, 50), Qt::lightGray);
    // The filling sits between the two ribs on the ground line at y = 80. It is 30 high against 50
    // for the ribs, which makes he visibly different from h.
    p.fillRect(QRectF(50, 50, 50, 30), QColor(200, 170, 120));
    p.drawLine(QPointF(10, 80), QPointF(140, 80));
    p.drawText(QPointF(28, 24), QStringLiteral("b"));
    p.drawText(QPointF(6, 58), QStringLiteral("h"));
    p.drawText(QPointF(66, 46), QStringLiteral("he"));
    return pix;
}

} // namespace

// Fills the result in stages, so a caller has to test each member: without a span weight or a
// positive area all three stay DVK_NODATA, and without a usable range or slope length only dQ
// does. Example before rounding: a span weight of 12 with lx = ly = 2 gives 12 / 4 = 3 along the
// slope; with a slope length of 10 over X = 0 to 8, q = 3 * 10 / 8 = 3.75.
SWakuLoad CalcWakuLoad(const CSpOverLoad& load, double slopeLength) {
    SWakuLoad r{DVK_NODATA, DVK_NODATA, DVK_NODATA};
    const int digits = CUnitFilter::ValidDigit(kLoadDigits);
    const double w = load.CalcWakuOneSpan();
    const double area = load.m_dWakuLy * load.m_dWakuLx;
    // Written as a negated comparison so that a NaN area is rejected along with zero and negative
    // ones, before the division below.
    if (!isvalids(w) || !(area > 0.0))
        return r;
    // The weight is rounded before it is divided, so both later results follow from the rounded
    // figure. The rounding class depends on how many decimals loads have under the current unit
    // setting.
    r.dW = CUnitFilter::RoundUnit2(w, digits == 1 ? kSpanWeightLoad : kSpanWeight);
    // Kept unrounded, because q is derived from it and is rounded only once, at the end.
    // Multiplying by the slope length and dividing by the horizontal width spreads the same total
    // over the X range, whichever of X1 and X2 is larger.
    r.dLine = r.dW / area;
    // q is defined only over a range of some width.
    if (isvalids(load.m_dX1) && isvalids(load.m_dX2) && load.m_dX1 != load.m_dX2 && isvalids(slopeLength))
        r.dQ =
            CUnitFilter::RoundUnit2(r.dLine * slopeLength / std::fabs(load.m_dX1 - load.m_dX2), kLoadDigits);
    return r;
}

// Builds the controls and connections only. Values, unit captions and the reference buttons' state
// come later from OnInitDialog, once SetLoad has supplied a load.
CInputOverloadWakuDlg::CInputOverloadWakuDlg(QWidget* parent) : QDialog(parent), m_dQ(DVK_NODATA) {
    setWindowTitle(QStringLiteral("のり枠重量の入力補助"));
    InstallEnterMovesFocus(this);
    auto* top = new QVBoxLayout(this);

    auto* target = new QGridLayout;
    m_pTextTopography = new QLabel(this);
    m_pTextX1 = new QLabel(this);
    m_pTextX2 = new QLabel(this);
    m_pTextL = new QLabel(this);
    target->addWidget(new QLabel(QStringLiteral("対象地形"), this), 0, 0);
    target->addWidget(m_pTextTopography, 0, 1, 1, 3);
    target->addWidget(new QLabel(QStringLiteral("作用範囲  X ="), this), 1, 0);
    target->addWidget(m_pTextX1, 1, 1);
    target->addWidget(new QLabel(QStringLiteral("～"), this), 1, 2);
    target->addWidget(m_pTextX2, 1, 3);
    target->addWidget(new QLabel(QStringLiteral("(m)"), this), 1, 4);
    target->addWidget(new QLabel(QStringLiteral("のり長  L ="), this), 2, 0);
    target->addWidget(m_pTextL, 2, 1);
    target->addWidget(new QLabel(QStringLiteral("(m)"), this), 2, 2);
    top->addLayout(target);

    auto* pictures = new QHBoxLayout;
    // The cross-section comes first, on the left, then the plan.
    for (bool plan : {false, true}) {
        auto* pic = new QLabel(this);
        pic->setPixmap(FramePicture(plan));
        pictures->addWidget(pic);
    }
    top->addLayout(pictures);

    auto* values = new QGridLayout;
    m_pEditB = NewEdit(this, CZ_Edit::TypeInteger, 0, 1, 1000);
    m_pEditH = NewEdit(this, CZ_Edit::TypeInteger, 0, 1, 1000);
    m_pEditHe = NewEdit(this, CZ_Edit::TypeInteger, 0, 0, 1000);
    m_pEditLx = NewEdit(this, CZ_Edit::TypeReal, 3, 0.001, 9.999);
    m_pEditLy = NewEdit(this, CZ_Edit::TypeReal, 3, 0.001, 9.999);
    const int digits = CUnitFilter::ValidDigit(kLoadDigits);
    m_pEditGammaC = NewEdit(this, CZ_Edit::TypeReal, digits, 0.1, 99.9);
    m_pEditGammaE = NewEdit(this, CZ_Edit::TypeReal, digits, 0.1, 99.9);
    m_pRefSunpou = new QPushButton(QStringLiteral("参考値"), this);
    m_pRefGammaC = new QPushButton(QStringLiteral("参考値"), this);
    m_pRefGammaE = new QPushButton(QStringLiteral("参考値"), this);
    m_pUnitGammaC = new CZ_Label(this);
    m_pUnitGammaE = new CZ_Label(this);
    m_pLabelHe = new QLabel(QStringLiteral("中詰厚  he ="), this);
    m_pUnitHe = new QLabel(QStringLiteral("(mm)"), this);
    m_pLabelFilling = new QLabel(QStringLiteral("中詰材"), this);
    m_pLabelGammaE = new QLabel(QStringLiteral("単位体積重量  γe ="), this);
    m_pFilling = new QCheckBox(QStringLiteral("中詰材を考慮"), this);

    int row = 0;
    values->addWidget(new QLabel(QStringLiteral("枠幅  b ="), this), row, 0);
    values->addWidget(m_pEditB, row, 1);
    values->addWidget(new QLabel(QStringLiteral("(mm)"), this), row, 2);
    // Spans the rows of b and h, since one pick from the reference table sets both.
    values->addWidget(m_pRefSunpou, row, 3, 2, 1);
    ++row;
    values->addWidget(new QLabel(QStringLiteral("枠高  h ="), this), row, 0);
    values->addWidget(m_pEditH, row, 1);
    values->addWidget(new QLabel(QStringLiteral("(mm)"), this), row, 2);
    ++row;
    values->addWidget(new QLabel(QStringLiteral("横枠間隔  lx ="), this), row, 0);
    values->addWidget(m_pEditLx, row, 1);
    values->addWidget(new QLabel(QStringLiteral("(m)"), this), row, 2);
    ++row;
    values->addWidget(new QLabel(QStringLiteral("縦枠間隔  ly ="), this), row, 0);
    values->addWidget(m_pEditLy, row, 1);
    values->addWidget(new QLabel(QStringLiteral("(m)"), this), row, 2);
    ++row;
    values->addWidget(new QLabel(QStringLiteral("のり枠"), this), row, 0);
    ++row;
    values->addWidget(new QLabel(QStringLiteral("単位体積重量  γc ="), this), row, 0);
    values->addWidget(m_pEditGammaC, row, 1);
    values->addWidget(m_pUnitGammaC, row, 2);
    values->addWidget(m_pRefGammaC, row, 3);
    ++row;
    values->addWidget(m_pFilling, row, 0, 1, 2);
    ++row;
    values->addWidget(m_pLabelFilling, row, 0);
    ++row;
    values->addWidget(m_pLabelHe, row, 0);
    values->addWidget(m_pEditHe, row, 1);
    values->addWidget(m_pUnitHe, row, 2);
    ++row;
    values->addWidget(m_pLabelGammaE, row, 0);
    values->addWidget(m_pEditGammaE, row, 1);
    values->addWidget(m_pUnitGammaE, row, 2);
    values->addWidget(m_pRefGammaE, row, 3);
    top->addLayout(values);

    auto* results = new QGridLayout;
    m_pTextLine = new QLabel(this);
    m_pTextQ = new QLabel(this);
    m_pUnitLine = new CZ_Label(this);
    m_pUnitQ = new CZ_Label(this);
    results->addWidget(new QLabel(QStringLiteral("地形線あたりの分布荷重"), this), 0, 0);
    results->addWidget(m_pTextLine, 0, 1);
    results->addWidget(m_pUnitLine, 0, 2);
    results->addWidget(new QLabel(QStringLiteral("分割幅あたりの分布荷重  q ="), this), 1, 0);
    results->addWidget(m_pTextQ, 1, 1);
    results->addWidget(m_pUnitQ, 1, 2);
    top->addLayout(results);

    auto* buttons = new QHBoxLayout;
    m_pPrint = new QPushButton(QStringLiteral("計算書印刷"), this);
    m_pAssign = new QPushButton(QStringLiteral("代入"), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    buttons->addWidget(m_pPrint);
    buttons->addStretch();
    buttons->addWidget(m_pAssign);
    buttons->addWidget(close);
    top->addLayout(buttons);

    // A change in one edit stores all the fields again and recomputes, so the load follows the
    // typing without waiting for the assign button.
    for (CZ_Edit* edit : {m_pEditB, m_pEditH, m_pEditHe, m_pEditLx, m_pEditLy, m_pEditGammaC, m_pEditGammaE})
        connect(edit, &CZ_Edit::valueChanged, this, [this] { Recalc(true); });
    // clicked is emitted for user action only. The setChecked call in Recalc therefore does not
    // come back here and trigger a store while the controls are still being filled.
    connect(m_pFilling, &QCheckBox::clicked, this, [this] { OnFilling(); });
    connect(m_pRefSunpou, &QPushButton::clicked, this, [this] { OnSunpouRef(); });
    connect(m_pRefGammaC, &QPushButton::clicked, this, [this] { OnJuuryoRef(0); });
    connect(m_pRefGammaE, &QPushButton::clicked, this, [this] { OnJuuryoRef(1); });
    connect(m_pAssign, &QPushButton::clicked, this, [this] { OnAssign(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
    // Stays off until Recalc finds a valid q and a view to print through.
    m_pPrint->setEnabled(false);
}

CInputOverloadWakuDlg::~CInputOverloadWakuDlg() = default;

// Keeps the pointer without taking ownership, so the load must outlive its use here. The slope
// length is read once; if the load's geometry changes, this has to be called again.
void CInputOverloadWakuDlg::SetLoad(CSpOverLoad* load, const QString& topographyName) {
    m_pLoad = load;
    m_strTopography = topographyName;
    m_dL = load ? load->GetTotalLength() : 0.0;
}

// Looked up afresh on each call and possibly null, which is why the pickers test it and the
// reference buttons are disabled without it.
CHanSettei* CInputOverloadWakuDlg::ReferenceData() const {
    return InputHost().pHanSettei;
}

// Maps the resource ids to the edits; an id that is not listed gives nullptr.
CZ_Edit* CInputOverloadWakuDlg::GetEdit(int id) const {
    switch (id) {
    case IDC_WAKU_B:
        return m_pEditB;
    case IDC_WAKU_H:
        return m_pEditH;
    case IDC_WAKU_HE:
        return m_pEditHe;
    case IDC_WAKU_LX:
        return m_pEditLx;
    case IDC_WAKU_LY:
        return m_pEditLy;
    case IDC_GAMMA_C:
        return m_pEditGammaC;
    case IDC_GAMMA_E:
        return m_pEditGammaE;
    default:
        return nullptr;
    }
}

QString CInputOverloadWakuDlg::GetLineText() const {
    return m_pTextLine->text();
}

QString CInputOverloadWakuDlg::GetQText() const {
    return m_pTextQ->text();
}

void CInputOverloadWakuDlg::OnInitDialog() {
    if (m_pLoad) {
        m_pTextX1->setText(Fixed3(m_pLoad->m_dX1));
        m_pTextX2->setText(Fixed3(m_pLoad->m_dX2));
    }
    m_pTextL->setText(Fixed3(m_dL));
    m_pTextTopography->setText(m_strTopography);
    const bool si = CUnitFilter::m_bSIUnit != 0;
    m_pUnitGammaC->SetCaption(si ? QStringLiteral("(kN/m{^3})") : QStringLiteral("(tf/m{^3})"));
    m_pUnitGammaE->SetCaption(m_pUnitGammaC->GetCaption());
    m_pUnitLine->SetCaption(si ? QStringLiteral("(kN/m{^2})") : QStringLiteral("(tf/m{^2})"));
    m_pUnitQ->SetCaption(m_pUnitLine->GetCaption());
    const int digits = CUnitFilter::ValidDigit(kLoadDigits);
    // The decimals are set again here, before Recalc fills the edits, because the unit setting may
    // differ from the one at construction.
    m_pEditGammaC->SetDecimals(digits);
    m_pEditGammaE->SetDecimals(digits);
    const bool hasReference = ReferenceData() != nullptr;
    m_pRefSunpou->setEnabled(hasReference);
    m_pRefGammaC->setEnabled(hasReference);
    // Recalc has to come first: it sets the filling check box from the load, and EnableFilling
    // reads that box. EnableFilling also decides the state of the third reference button, which is
    // why it is not set above.
    Recalc(false);
    EnableFilling();
}

// Every result other than IDOK, such as the reject of the close button, is returned as IDCANCEL.
int CInputOverloadWakuDlg::DoModal() {
    OnInitDialog();
    return RunModalDialog(this) == IDOK ? IDOK : IDCANCEL;
}

// With store the controls are written into the load, otherwise the load is shown in the controls;
// the results are recomputed either way. Without a load nothing happens and the shown texts stay
// as they are.
void CInputOverloadWakuDlg::Recalc(bool store) {
    if (!m_pLoad)
        return;
    CSpOverLoad& load = *m_pLoad;
    // One table serves both directions, so a further numeric field needs a single entry here to be
    // both loaded and stored.
    const std::pair<CZ_Edit*, double*> fields[] = {
        {m_pEditB, &load.m_dWakuB},      {m_pEditH, &load.m_dWakuH},   {m_pEditHe, &load.m_dWakuHe},
        {m_pEditLy, &load.m_dWakuLy},    {m_pEditLx, &load.m_dWakuLx}, {m_pEditGammaC, &load.m_dGammaC},
        {m_pEditGammaE, &load.m_dGammaE}};
    if (store) {
        for (const auto& [edit, value] : fields)
            *value = edit->GetValue();
        load.m_bFilling = m_pFilling->isChecked() ? 1 : 0;
    } else {
        for (const auto& [edit, value] : fields)
            edit->SetValue(*value);
        m_pFilling->setChecked(load.m_bFilling != 0);
    }

    const SWakuLoad result = CalcWakuLoad(load, m_dL);
    const int digits = CUnitFilter::ValidDigit(kLoadDigits);
    // Kept for OnAssign and OnPrint, so they use the very value shown.
    m_dQ = result.dQ;
    // The load along the slope is an intermediate value and gets one decimal more than q: with one
    // decimal for loads, 3 appears as "3.00" and a q of 3.8 as "3.8".
    m_pTextLine->setText(isvalids(result.dLine) ? QString::asprintf("%.*f", digits + 1, result.dLine)
                                                : QString());
    m_pTextQ->setText(isvalids(m_dQ) ? QString::asprintf("%.*f", digits, m_dQ) : QString());
    m_pPrint->setEnabled(isvalids(m_dQ) && m_pView);
}

// Only greys out the filling inputs. Their values are not cleared, and Recalc still transfers
// them, so switching the filling back on finds them again.
void CInputOverloadWakuDlg::EnableFilling() {
    const bool on = m_pFilling->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pLabelHe, m_pUnitHe, m_pLabelFilling, m_pLabelGammaE,
                                                      m_pEditHe, m_pEditGammaE, m_pUnitGammaE})
        w->setEnabled(on);
    m_pRefGammaE->setEnabled(on && ReferenceData() != nullptr);
}

void CInputOverloadWakuDlg::OnFilling() {
    Recalc(true);
    EnableFilling();
}

// Takes width and height from the chosen row; cancelling leaves the load as it was.
void CInputOverloadWakuDlg::OnSunpouRef() {
    CHanSettei* han = ReferenceData();
    if (!han || !m_pLoad)
        return;
    CHanSunpouDlg dlg(this);
    dlg.SetData(han, TRUE);
    dlg.OnInitDialog();
    if (RunModalDialog(&dlg) != IDOK)
        return;
    m_pLoad->m_dWakuB = dlg.GetChosen().m_dWidth;
    m_pLoad->m_dWakuH = dlg.GetChosen().m_dHeight;
    // Must be false: storing here would overwrite the values just picked with the old contents of
    // the edits.
    Recalc(false);
}

// Table 0 supplies the unit weight of the frame, any other table that of the filling.
void CInputOverloadWakuDlg::OnJuuryoRef(int table) {
    CHanSettei* han = ReferenceData();
    if (!han || !m_pLoad)
        return;
    CHanJuuryoDlg dlg(this);
    dlg.SetData(han, table, TRUE);
    dlg.OnInitDialog();
    if (RunModalDialog(&dlg) != IDOK)
        return;
    const CDataJuuryo& chosen = dlg.GetChosen();
    // Each row carries its weight in both units; the one matching the current setting is taken,
    // because the load holds plain numbers in that unit.
    const double value = CUnitFilter::m_bSIUnit ? chosen.m_dKN : chosen.m_dTf;
    (table == 0 ? m_pLoad->m_dGammaC : m_pLoad->m_dGammaE) = value;
    Recalc(false);
}

// Repeats the condition that enables the button, so a direct call without a result or a view does
// nothing.
void CInputOverloadWakuDlg::OnPrint() {
    if (!isvalids(m_dQ) || !m_pView)
        return;
    SendMessage(m_pView, WM_COMMAND, ID_PRINT_FRAME_LOAD, 0);
    // the print dialogs may have taken the focus: this dialog stays the one in front
    setEnabled(true);
    activateWindow();
    setFocus();
}

// Writes the same q to both ends, which makes the load uniform over its range. Only q1 and q2 wait
// for this button; the frame dimensions were stored as they were edited and remain in the load
// when the dialog is closed without assigning.
void CInputOverloadWakuDlg::OnAssign() {
    if (m_pLoad) {
        m_pLoad->m_dQ1 = m_dQ;
        m_pLoad->m_dQ2 = m_dQ;
    }
    done(IDOK);
}
