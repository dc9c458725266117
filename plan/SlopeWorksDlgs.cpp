/*
 * Puts the inputs of soil removal, counterweight fill and road works into a form, runs the trial
 * calculation and lists its results. OpenDialog prepares the runner inside the dialog and then
 * opens it. ReadForm copies the block stored in CTaisakukou and puts the inputs into that copy;
 * Calculate runs on a further copy and moves it back when the run succeeds. Columns, RowCount and
 * Row read the stored block, so the grid keeps the last successful results whatever the form
 * holds. A selected row becomes a preview in CTaisakukou, which a new calculation or closing the
 * dialog clears.
 */
#include "SlopeWorksDlgs.h"

#include "PlanSlopeWorks.h"
#include "PlanViewHost.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "WaterKickUpDlgs.h"

#include <Case.h>
#include <MessageBox.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <algorithm>

namespace {

using Fields = CPlanFormFields;

// The position in this list is the number kept in m_nToeMethod, so reordering the texts would
// change the meaning of stored data.
const QStringList kToeMethods{QStringLiteral("すべり面を延長"), QStringLiteral("水平からの角度指定"),
                              QStringLiteral("水平からの角度"), QStringLiteral("すべり面からの角度")};
// The head has just the first two treatments, which is why Build clamps its index to 1 and the
// toe's to 3.
const QStringList kHeadMethods{QStringLiteral("すべり面を延長"), QStringLiteral("水平からの角度指定")};
// The column of the road's stage grid that holds the slope direction.
constexpr int kDirectionCell = 5;

// The points of a polyline for the view.
std::vector<QPointF> Points(const CPlanGeometry::Polyline& line) {
    std::vector<QPointF> out;
    for (const auto& p : line)
        out.emplace_back(p.x, p.y);
    return out;
}

// Opens the dialog for one method and passes on the result of Open, or returns 0 when the case is
// refused or the runner cannot be prepared.
template <typename Dlg> int OpenDialog(CTaisakukou& works, const CTaisakukou::SDlgArgs& args, int method) {
    // the R/a correction needs a slip surface that a fill may not leave
    if (works.m_pCurrentCase && works.m_pCurrentCase->m_nCalcKind == CALC_FELLENIUS_RA &&
        !CPlanSlopeWorks::KindRefusal(method).isEmpty()) {
        AfxMessageBox(CPlanSlopeWorks::KindRefusal(method), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    auto dlg = std::make_unique<Dlg>(&works, method, CPlanMethodDlg::HostOf(args), args.pGeology);
    // The runner is a member of the dialog, so the dialog has to exist before it can be prepared,
    // and the form opens on a runner that is ready for Calculate and for the row preview.
    if (Fields::PrepareRunner(works, args.pCond, dlg->m_runner) != 0)
        return 0;
    return dlg->Open();
}

} // namespace

void RegisterSlopeWorksDialogs() {
    // Methods 0 and 1 share one class. The number handed over here is what IsFill later compares
    // with 1, so it must agree with the number registered.
    CTaisakukou::SetMethodDialog(0, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) {
        return OpenDialog<CSlopeWorksDlg>(w, a, 0);
    });
    CTaisakukou::SetMethodDialog(1, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) {
        return OpenDialog<CSlopeWorksDlg>(w, a, 1);
    });
    CTaisakukou::SetMethodDialog(
        2, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) { return OpenDialog<CKiriMoriDlg>(w, a, 2); });
}

// ---- fill material and slip-surface treatment

int CFillForm::Build(QGridLayout* form, int row, const CFillWorks& fill, CGeologyArray* geology) {
    // The table is kept by pointer and read again at each choice of a material, so it must outlive
    // the form. It may be null, which leaves just the entry for typed values.
    m_pGeology = geology;
    QWidget* parent = form->parentWidget();
    CPlanFormFields f;
    const CFillMaterial& m = fill.m_material;
    form->addWidget(new QLabel(QStringLiteral("盛土材料"), parent), row, 0);
    m_pMaterial = new QComboBox(parent);
    m_pMaterial->addItem(QStringLiteral("(入力値)"));
    for (int i = 0; geology && i < geology->GetSize(); ++i)
        m_pMaterial->addItem(geology->GetAt(i)->m_strName);
    form->addWidget(m_pMaterial, row, 1);
    form->addWidget(new QLabel(QStringLiteral("名称"), parent), row, 2);
    m_pName = new QLineEdit(m.m_strName, parent);
    form->addWidget(m_pName, row, 3);
    ++row;
    m_pEdit[0] = f.Add(form, row, 0, QStringLiteral("γt"), m.m_dGammaT);
    m_pEdit[1] = f.Add(form, row, 1, QStringLiteral("γsat"), m.m_dGammaSat);
    ++row;
    m_pEdit[2] = f.Add(form, row, 0, QStringLiteral("φ"), m.m_dPhi);
    m_pEdit[3] = f.Add(form, row, 1, QStringLiteral("C"), m.m_dC);
    ++row;
    // a material of the table fills the values
    QObject::connect(m_pMaterial, &QComboBox::currentIndexChanged, m_pMaterial, [this](int i) {
        // Item 0 stands for typed values, so the table's entries are shifted by one: item 3 takes
        // entry 2. For item 0, for no selection (-1) and without a table the pointer is null and
        // the fields keep their contents.
        CGeologyArray::Entry* e = m_pGeology && i > 0 ? m_pGeology->GetAt(i - 1) : nullptr;
        if (!e)
            return;
        m_pName->setText(e->m_strName);
        // The order must match m_pEdit[0] to m_pEdit[3], because the loop pairs the two by index.
        const double v[] = {e->m_dGammaT, e->m_dGammaSat, e->m_dFai, e->m_dC};
        for (int k = 0; k < 4; ++k)
            m_pEdit[k]->setText(Fields::Edit(v[k]));
    });
    form->addWidget(new QLabel(QStringLiteral("末端すべり面"), parent), row, 0);
    m_pToe = new QComboBox(parent);
    m_pToe->addItems(kToeMethods);
    // A stored number outside the list would leave the combo without a selection, and Read would
    // then store -1. With the clamp a stored 7 shows item 3, and Read writes 3 back.
    m_pToe->setCurrentIndex(std::clamp(fill.m_nToeMethod, 0, 3));
    form->addWidget(m_pToe, row, 1);
    m_pEdit[4] = f.Add(form, row, 1, QStringLiteral("角度(度)"), fill.m_dToeAngle);
    ++row;
    // The indexes jump from 4 to 6 because both angles come first in the array (4 toe, 5 head).
    // Read depends on the index and not on the place in the form.
    m_pEdit[6] = f.Add(form, row, 0, QStringLiteral("末端 C"), fill.m_toe.c);
    m_pEdit[7] = f.Add(form, row, 1, QStringLiteral("末端 φ"), fill.m_toe.phi);
    ++row;
    form->addWidget(new QLabel(QStringLiteral("頭部すべり面"), parent), row, 0);
    m_pHead = new QComboBox(parent);
    m_pHead->addItems(kHeadMethods);
    m_pHead->setCurrentIndex(std::clamp(fill.m_nHeadMethod, 0, 1));
    form->addWidget(m_pHead, row, 1);
    m_pEdit[5] = f.Add(form, row, 1, QStringLiteral("角度(度)"), fill.m_dHeadAngle);
    ++row;
    m_pEdit[8] = f.Add(form, row, 0, QStringLiteral("頭部 C"), fill.m_head.c);
    m_pEdit[9] = f.Add(form, row, 1, QStringLiteral("頭部 φ"), fill.m_head.phi);
    return row + 1;
}

// Returns an empty string on success and otherwise the message for the first bad field. The ten
// numbers are parsed before anything is written, so a bad field leaves the target untouched. Build
// must have run, since the widgets are used without a null check.
QString CFillForm::Read(CFillWorks& fill) const {
    double v[10];
    QString error;
    for (int i = 0; i < 10; ++i)
        if (!CPlanFormFields::Read(m_pEdit[i], v[i], error))
            return error;
    CFillMaterial& m = fill.m_material;
    const int chosen = m_pMaterial->currentIndex();
    m.m_strName = m_pName->text().trimmed();
    // Item 0 is the entry for typed values and no soil of the table, so it stores an empty soil
    // name.
    m.m_strSoilName = chosen > 0 ? m_pMaterial->currentText() : QString();
    m.m_dGammaT = v[0], m.m_dGammaSat = v[1], m.m_dPhi = v[2], m.m_dC = v[3];
    fill.m_nToeMethod = m_pToe->currentIndex();
    fill.m_nHeadMethod = m_pHead->currentIndex();
    fill.m_dToeAngle = v[4], fill.m_dHeadAngle = v[5];
    // The braces rely on the order of the members, C before φ, which is how Build loaded fields 6
    // and 7 (and 8 and 9 for the head).
    fill.m_toe = {v[6], v[7]};
    fill.m_head = {v[8], v[9]};
    return {};
}

// ---- soil removal and counterweight fill

CSlopeWorksDlg::CSlopeWorksDlg(CTaisakukou* works, int method, CPlanViewHost* view, CGeologyArray* geology)
    : CPlanMethodDlg(works, method, view), m_pGeology(geology) {}

// Once this destructor has finished, a virtual call from the base would no longer reach this
// class, so the preview is cleared here. The IsClosed test avoids doing it a second time after a
// normal close, and the qualified name makes the call plainly non-virtual.
CSlopeWorksDlg::~CSlopeWorksDlg() {
    if (!IsClosed())
        CSlopeWorksDlg::OnClosed();
}

void CSlopeWorksDlg::OnClosed() {
    m_pWorks->SetPreview({}, {});
}

namespace {
// Gives the stored block itself and not a copy, so writing through the result changes the plan.
// The cast is needed because the two branches have different types and the conditional operator
// needs a common one, here the shared base.
CSlopeWorksData& SlopeData(CTaisakukou& w, bool fill) {
    return fill ? static_cast<CSlopeWorksData&>(*w.GetMoridoData()) : *w.GetHaidoData();
}
} // namespace

// Loads the parameter set of the stored mode. No handler is attached to the mode combo here, so
// the fields stay as they are when another mode is picked, and ReadForm files them under the mode
// selected at that time.
void CSlopeWorksDlg::BuildForm(QGridLayout* form) {
    CSlopeWorksData& d = SlopeData(*m_pWorks, IsFill());
    // The mode indexes the parameter sets, the results and the combo, so a stored value out of
    // range is brought to the nearest end: -1 becomes 0 and 7 becomes 3.
    const int mode = std::clamp(d.m_nMode, 0, 3);
    const CSlopeWorksParam& p = d.GetParam(mode);
    setWindowTitle(IsFill() ? QStringLiteral("押さえ盛土工計算") : QStringLiteral("排土工計算"));
    CPlanFormFields f;
    form->addWidget(new QLabel(QStringLiteral("計算方法"), this), 0, 0);
    m_pMode = new QComboBox(this);
    // The position of a text is the mode number. Columns names the varied quantity in the same
    // order, so the two lists have to change together.
    if (IsFill())
        m_pMode->addItems({QStringLiteral("天端高変化"), QStringLiteral("天端幅変化"),
                           QStringLiteral("法高変化"), QStringLiteral("法勾配変化")});
    else
        m_pMode->addItems({QStringLiteral("基面高変化"), QStringLiteral("基面幅変化"),
                           QStringLiteral("法高変化"), QStringLiteral("法勾配変化")});
    m_pMode->setCurrentIndex(mode);
    form->addWidget(m_pMode, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("固定"), this), 0, 2);
    m_pFix = new QComboBox(this);
    m_pFix->addItems(IsFill() ? QStringList{QStringLiteral("法尻固定"), QStringLiteral("天端幅指定")}
                              : QStringList{QStringLiteral("法肩固定"), QStringLiteral("基面幅指定")});
    // A stored value other than 1 shows the first choice, a fixed point.
    m_pFix->setCurrentIndex(p.m_nFix == 1 ? 1 : 0);
    form->addWidget(m_pFix, 0, 3);
    const QString width = IsFill() ? QStringLiteral("天端幅") : QStringLiteral("基面幅");
    const QString height = IsFill() ? QStringLiteral("天端高") : QStringLiteral("基面高");
    const QString point = IsFill() ? QStringLiteral("法尻") : QStringLiteral("法肩");
    // The indexes 0 to 10 are the contract with ReadForm, which reads the fields in this order and
    // assigns them by number.
    m_pEdit[0] = f.Add(form, 1, 0, QStringLiteral("法勾配 1:n"), p.m_dGradient);
    m_pEdit[1] = f.Add(form, 1, 1, QStringLiteral("法高"), p.m_dHeight);
    m_pEdit[2] = f.Add(form, 2, 0, QStringLiteral("小段幅"), p.m_dBermWidth);
    m_pEdit[3] = f.Add(form, 2, 1, QStringLiteral("小段勾配"), p.m_dBermGradient);
    m_pEdit[4] = f.Add(form, 3, 0, width, p.m_dBaseWidth);
    m_pEdit[5] = f.Add(form, 3, 1, height, p.m_dBaseHeight);
    m_pEdit[6] = f.Add(form, 4, 0, point + QStringLiteral("X"), p.m_dPointX);
    m_pEdit[7] = f.Add(form, 4, 1, point + QStringLiteral("Y"), p.m_dPointY);
    // Minimum, maximum and step belong to the quantity that the chosen mode varies, so their
    // meaning changes with the mode: an elevation in mode 0, a gradient in mode 3.
    m_pEdit[8] = f.Add(form, 5, 0, QStringLiteral("最小値"), p.m_dMin);
    m_pEdit[9] = f.Add(form, 5, 1, QStringLiteral("最大値"), p.m_dMax);
    m_pEdit[10] = f.Add(form, 5, 2, QStringLiteral("刻み"), p.m_dStep);
    // The fill rows exist for method 1 alone. For soil removal the pointers in m_fill stay null,
    // so ReadForm has to make the same test before it reads them.
    if (IsFill())
        m_fill.Build(form, 6, *m_pWorks->GetMoridoData(), m_pGeology);
}

// Parses the eleven numbers first and returns the message of the first bad one. An empty string
// means that m_haido or m_morido is ready for Calculate.
QString CSlopeWorksDlg::ReadForm() {
    double v[11];
    QString error;
    for (int i = 0; i < 11; ++i)
        if (!CPlanFormFields::Read(m_pEdit[i], v[i], error))
            return error;
    // the inputs go into a copy of the block that replaces it only when the calculation ran
    m_haido = *m_pWorks->GetHaidoData();
    // Both members are refreshed on each call, although the method uses one of them. What an
    // earlier rejected input left behind is overwritten this way.
    m_morido = *m_pWorks->GetMoridoData();
    CSlopeWorksData& d = IsFill() ? static_cast<CSlopeWorksData&>(m_morido) : m_haido;
    const int mode = m_pMode->currentIndex();
    // Works on a copy of the chosen mode's set, so whatever that set holds beyond the form's
    // fields is kept. It is written back after the fill form has been accepted too.
    CSlopeWorksParam p = d.GetParam(mode);
    p.m_dGradient = v[0], p.m_dHeight = v[1], p.m_dBermWidth = v[2], p.m_dBermGradient = v[3];
    p.m_dBaseWidth = v[4], p.m_dBaseHeight = v[5], p.m_dPointX = v[6], p.m_dPointY = v[7];
    p.m_dMin = v[8], p.m_dMax = v[9], p.m_dStep = v[10];
    p.m_nFix = m_pFix->currentIndex();
    if (IsFill())
        if (const QString e = m_fill.Read(m_morido); !e.isEmpty())
            return e;
    d.m_nMode = mode;
    d.GetParam(mode) = p;
    return {};
}

// Runs on a copy of the inputs taken by ReadForm, which must have succeeded before. On failure the
// function returns before the move, so the stored block, its earlier results and the grid stay as
// they were.
bool CSlopeWorksDlg::Calculate(const CPlanTrialRunner::Progress& progress) {
    if (IsFill()) {
        CMoridoData trial = m_morido;
        if (!Fields::Succeeded(CPlanSlopeWorks::Run(trial, m_runner, progress)))
            return false;
        *m_pWorks->GetMoridoData() = std::move(trial);
    } else {
        CHaidoData trial = m_haido;
        if (!Fields::Succeeded(CPlanSlopeWorks::Run(trial, m_runner, progress)))
            return false;
        *m_pWorks->GetHaidoData() = std::move(trial);
    }
    // This has to follow the move, which replaces the whole block and would overwrite a case set
    // earlier. It ties the results to the case they were calculated for.
    SlopeData(*m_pWorks, IsFill()).m_pCase = m_pWorks->m_pCurrentCase;
    // The preview may still show a trial of the results just replaced.
    m_pWorks->SetPreview({}, {});
    return true;
}

// The titles follow the mode in the stored block and not the combo, so they keep matching the
// listed results while the user is already choosing another mode.
QStringList CSlopeWorksDlg::Columns() const {
    const CSlopeWorksData& d = SlopeData(*m_pWorks, IsFill());
    const QStringList varied = IsFill() ? QStringList{QStringLiteral("天端高"), QStringLiteral("天端幅"),
                                                      QStringLiteral("法高"), QStringLiteral("法勾配")}
                                        : QStringList{QStringLiteral("基面高"), QStringLiteral("基面幅"),
                                                      QStringLiteral("法高"), QStringLiteral("法勾配")};
    const QString point = IsFill() ? QStringLiteral("法尻") : QStringLiteral("法肩");
    // The list must have the same number and order of columns as Row. In mode 1 the width is
    // itself the varied quantity, so the first two columns carry the same title.
    return QStringList{varied.value(std::clamp(d.m_nMode, 0, 3)),
                       IsFill() ? QStringLiteral("天端幅") : QStringLiteral("基面幅"),
                       point + QStringLiteral(" X"), point + QStringLiteral(" Y")} +
           Fields::FsPrColumns() +
           QStringList{IsFill() ? QStringLiteral("盛土量") : QStringLiteral("切土量")};
}

// Results are kept per mode, so the count comes from the stored mode, with the same clamp as in
// Row.
int CSlopeWorksDlg::RowCount() const {
    const CSlopeWorksData& d = SlopeData(*m_pWorks, IsFill());
    return d.GetResult(std::clamp(d.m_nMode, 0, 3)).GetSize();
}

QStringList CSlopeWorksDlg::Row(int i) const {
    const CSlopeWorksData& d = SlopeData(*m_pWorks, IsFill());
    const int mode = std::clamp(d.m_nMode, 0, 3);
    // An index without a result gives a null pointer, which turns into an empty row.
    const CSlopeWorksResult* r = d.GetResult(mode).GetAt(i);
    if (!r)
        return {};
    return QStringList{Fields::Num(r->GetVaried(mode)), Fields::Num(r->m_dBaseWidth),
                       Fields::Num(r->m_dPointX), Fields::Num(r->m_dPointY)} +
           Fields::FsPr(r->m_dFsN, r->m_dFsQ, r->m_dPrN, r->m_dPrQ) +
           QStringList{Fields::Num(r->m_dVolume, 2)};
}

// The results hold figures for the grid; the shapes are worked out again from the runner's model
// and the stored block for the chosen row. If that gives no shape, the preview is emptied so that
// the former row's shape does not remain.
void CSlopeWorksDlg::OnRowSelected(int row) {
    CPlanGeometry::Polyline ground, body;
    if (CPlanSlopeWorks::SlopeTrial(m_runner.GetModel(), SlopeData(*m_pWorks, IsFill()), IsFill(), row,
                                    ground, body))
        m_pWorks->SetPreview(Points(ground), Points(body));
    else
        m_pWorks->SetPreview({}, {});
    // The redraw comes after the preview is set or emptied, so that the view paints the new state.
    // A dialog without a view still records the preview.
    if (m_pView)
        m_pView->RedrawWorks();
}

// ---- road cut and fill

CKiriMoriDlg::CKiriMoriDlg(CTaisakukou* works, int method, CPlanViewHost* view, CGeologyArray* geology)
    : CPlanMethodDlg(works, method, view), m_pGeology(geology) {}

// Clears the preview here for the same reason as in CSlopeWorksDlg: the override can no longer be
// reached from the base destructor.
CKiriMoriDlg::~CKiriMoriDlg() {
    if (!IsClosed())
        CKiriMoriDlg::OnClosed();
}

void CKiriMoriDlg::OnClosed() {
    m_pWorks->SetPreview({}, {});
}

// The stage records belong to the block and serve both modes, whereas widths, gradients, the given
// value and the range are loaded from the stored mode's own set.
void CKiriMoriDlg::BuildForm(QGridLayout* form) {
    const CKiriMoriData& d = *m_pWorks->GetKiriMoriData();
    // A value other than 1 counts as mode 0. RowCount and Row use the same rule, so a stray number
    // cannot index outside the two modes.
    const int mode = d.m_nMode == 1 ? 1 : 0;
    const CKiriMoriMode& m = d.m_mode[static_cast<size_t>(mode)];
    setWindowTitle(QStringLiteral("道路切り盛り工計算"));
    form->addWidget(new QLabel(QStringLiteral("計算方法"), this), 0, 0);
    m_pMode = new QComboBox(this);
    m_pMode->addItems({QStringLiteral("道路センター位置変化"), QStringLiteral("道路センター標高変化")});
    m_pMode->setCurrentIndex(mode);
    form->addWidget(m_pMode, 0, 1);
    m_pStages = new QTableWidget(CKiriMoriData::kStages, 6, this);
    m_pStages->setHorizontalHeaderLabels({QStringLiteral("法勾配"), QStringLiteral("法高"),
                                          QStringLiteral("小段幅"), QStringLiteral("小段勾配"),
                                          QStringLiteral("繰返し"), QStringLiteral("方向")});
    QStringList rows;
    // As an example, r = 7 gives 7 % 6 = 1, which is below 3, so the row is headed 左 8; r = 9
    // gives 3 and is headed 右 10.
    for (int r = 0; r < CKiriMoriData::kStages; ++r) {
        // left side: records 1-3 and 7-9, right side: 4-6 and 10-12
        rows << QStringLiteral("%1 %2")
                    .arg(r % 6 < 3 ? QStringLiteral("左") : QStringLiteral("右"))
                    .arg(r + 1);
        const CKiriMoriStage& s = d.m_stage[static_cast<size_t>(r)];
        // INT_MIN marks a repeat count that was not entered. It shows as an empty cell, and
        // ReadForm turns an empty cell back into INT_MIN.
        const QString cells[] = {Fields::Edit(s.m_dGradient), Fields::Edit(s.m_dHeight),
                                 Fields::Edit(s.m_dBermWidth), Fields::Edit(s.m_dBermGradient),
                                 s.m_nRepeat == INT_MIN ? QString() : QString::number(s.m_nRepeat)};
        // Columns 0 to 4 are text cells; the last one, kDirectionCell, gets a combo instead, so
        // ReadForm has to fetch it as a cell widget.
        for (int c = 0; c < 5; ++c)
            m_pStages->setItem(r, c, new QTableWidgetItem(cells[c]));
        // the direction is one of two: 0 upward (a cut slope), any other value downward (a fill slope)
        auto* direction = new QComboBox(m_pStages);
        direction->addItems({QStringLiteral("上方向"), QStringLiteral("下方向")});
        direction->setCurrentIndex(s.m_nDirection == 0 ? 0 : 1);
        m_pStages->setCellWidget(r, kDirectionCell, direction);
    }
    m_pStages->setVerticalHeaderLabels(rows);
    form->addWidget(m_pStages, 1, 0, 1, 6);
    CPlanFormFields f;
    m_pEdit[0] = f.Add(form, 2, 0, QStringLiteral("左幅員"), m.m_dLeftWidth);
    m_pEdit[1] = f.Add(form, 2, 1, QStringLiteral("左勾配"), m.m_dLeftGradient);
    m_pEdit[2] = f.Add(form, 3, 0, QStringLiteral("右幅員"), m.m_dRightWidth);
    m_pEdit[3] = f.Add(form, 3, 1, QStringLiteral("右勾配"), m.m_dRightGradient);
    // One field serves both modes: the fixed elevation when the centre moves sideways, the fixed
    // position when the elevation varies.
    m_pEdit[4] = f.Add(form, 4, 0, QStringLiteral("センター標高(位置変化)/位置(標高変化)"), m.m_dGiven);
    m_pEdit[5] = f.Add(form, 5, 0, QStringLiteral("最小値"), m.m_dMin);
    m_pEdit[6] = f.Add(form, 5, 1, QStringLiteral("最大値"), m.m_dMax);
    m_pEdit[7] = f.Add(form, 5, 2, QStringLiteral("刻み"), m.m_dStep);
    m_fill.Build(form, 6, d, m_pGeology);
}

// Collects everything in a local copy and hands it to m_pending at the end. A bad cell or field
// therefore leaves both the stored block and the previous m_pending unchanged.
QString CKiriMoriDlg::ReadForm() {
    double v[8];
    QString error;
    for (int i = 0; i < 8; ++i)
        if (!CPlanFormFields::Read(m_pEdit[i], v[i], error))
            return error;
    CKiriMoriData d = *m_pWorks->GetKiriMoriData();
    for (int r = 0; r < CKiriMoriData::kStages; ++r) {
        CKiriMoriStage& s = d.m_stage[static_cast<size_t>(r)];
        // A table cell can be without an item, which is read like an empty cell.
        auto cell = [&](int c) {
            return m_pStages->item(r, c) ? m_pStages->item(r, c)->text().trimmed() : QString();
        };
        // The pointers stand in column order, so column c of the grid goes to values[c].
        double* values[] = {&s.m_dGradient, &s.m_dHeight, &s.m_dBermWidth, &s.m_dBermGradient};
        // An empty cell is valid and becomes DVK_NODATA; ok stays true because no conversion is
        // tried. Text that is not a number is reported with positions counted from 1, so r = 2, c
        // = 1 is named row 3, column 2.
        for (int c = 0; c < 4; ++c) {
            bool ok = true;
            *values[c] = cell(c).isEmpty() ? DVK_NODATA : cell(c).toDouble(&ok);
            if (!ok)
                return QStringLiteral("法形状 %1 行 %2 列：数値ではありません。").arg(r + 1).arg(c + 1);
        }
        bool ok = true;
        s.m_nRepeat = cell(4).isEmpty() ? INT_MIN : cell(4).toInt(&ok);
        if (!ok)
            return QStringLiteral("法形状 %1 行 5 列：整数ではありません。").arg(r + 1);
        // a downward value read from a file stays as it was
        const auto* direction = static_cast<const QComboBox*>(m_pStages->cellWidget(r, kDirectionCell));
        // Upward stores 0. Downward changes the record just when it was upward before: a stored 0
        // becomes 1, while a stored 2 stays 2.
        if (direction->currentIndex() == 0)
            s.m_nDirection = 0;
        else if (s.m_nDirection == 0)
            s.m_nDirection = 1;
    }
    d.m_nMode = m_pMode->currentIndex();
    // The numbers go to the mode chosen in the combo, and the other mode keeps its own set.
    CKiriMoriMode& m = d.m_mode[static_cast<size_t>(d.m_nMode)];
    m.m_dLeftWidth = v[0], m.m_dLeftGradient = v[1], m.m_dRightWidth = v[2], m.m_dRightGradient = v[3];
    m.m_dGiven = v[4], m.m_dMin = v[5], m.m_dMax = v[6], m.m_dStep = v[7];
    if (const QString e = m_fill.Read(d); !e.isEmpty())
        return e;
    // the block takes the inputs when the calculation ran
    m_pending = std::move(d);
    return {};
}

// Runs on a copy of m_pending, so a failed or stopped run spoils neither the inputs nor the stored
// results.
bool CKiriMoriDlg::Calculate(const CPlanTrialRunner::Progress& progress) {
    CKiriMoriData trial = m_pending;
    if (!Fields::Succeeded(CPlanSlopeWorks::Run(trial, m_runner, progress)))
        return false;
    // The case is set before the move, so the block arrives complete with the case its results
    // belong to.
    trial.m_pCase = m_pWorks->m_pCurrentCase;
    *m_pWorks->GetKiriMoriData() = std::move(trial);
    m_pWorks->SetPreview({}, {});
    return true;
}

// The first title depends on the stored mode and must agree with the value that Row puts first:
// centre elevation in mode 1, centre distance otherwise.
QStringList CKiriMoriDlg::Columns() const {
    const CKiriMoriData& d = *m_pWorks->GetKiriMoriData();
    return QStringList{d.m_nMode == 1 ? QStringLiteral("センター標高") : QStringLiteral("センター距離"),
                       QStringLiteral("左端X"), QStringLiteral("左端Y"), QStringLiteral("右端X"),
                       QStringLiteral("右端Y")} +
           Fields::FsPrColumns() + QStringList{QStringLiteral("切土量"), QStringLiteral("盛土量")};
}

int CKiriMoriDlg::RowCount() const {
    const CKiriMoriData& d = *m_pWorks->GetKiriMoriData();
    return d.m_mode[d.m_nMode == 1 ? 1 : 0].m_result.GetSize();
}

// Cut and fill volumes are both listed, since one road trial can produce both. An index without a
// result gives an empty row.
QStringList CKiriMoriDlg::Row(int i) const {
    const CKiriMoriData& d = *m_pWorks->GetKiriMoriData();
    const CKiriMoriResult* r = d.m_mode[d.m_nMode == 1 ? 1 : 0].m_result.GetAt(i);
    if (!r)
        return {};
    return QStringList{Fields::Num(d.m_nMode == 1 ? r->m_dCentreY : r->m_dCentreX), Fields::Num(r->m_dLeftX),
                       Fields::Num(r->m_dLeftY), Fields::Num(r->m_dRightX), Fields::Num(r->m_dRightY)} +
           Fields::FsPr(r->m_dFsN, r->m_dFsQ, r->m_dPrN, r->m_dPrQ) +
           QStringList{Fields::Num(r->m_dCutVolume, 2), Fields::Num(r->m_dFillVolume, 2)};
}

// Works like the row preview of the slope dialog, with RoadTrial deriving the ground and the fill
// body from the stored block.
void CKiriMoriDlg::OnRowSelected(int row) {
    CPlanGeometry::Polyline ground, body;
    if (CPlanSlopeWorks::RoadTrial(m_runner.GetModel(), *m_pWorks->GetKiriMoriData(), row, ground, body))
        m_pWorks->SetPreview(Points(ground), Points(body));
    else
        m_pWorks->SetPreview({}, {});
    if (m_pView)
        m_pView->RedrawWorks();
}
