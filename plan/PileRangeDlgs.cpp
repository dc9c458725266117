/*
 * Fills, reads and runs the two dialogs that work out pile ranges for the current case. OpenDialog
 * loads the case into the dialog's trial runner before opening it, because both calculations and
 * one default value depend on the runner. ReadForm writes the input to the site's block; Calculate
 * then works on a copy of the block and moves it back only on success. The grids read the block,
 * so they go on showing the last successful result after a failed run.
 */
#include "PileRangeDlgs.h"

#include "PlanPileRange.h"
#include "Taisakukou.h"
#include "WaterKickUpDlgs.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// Returns 0 without opening when the case cannot be calculated; PrepareRunner has told the user by
// then.
template <typename Dlg> int OpenDialog(CTaisakukou& works, const CTaisakukou::SDlgArgs& args, int method) {
    auto* dlg = new Dlg(&works, method, CPlanMethodDlg::HostOf(args));
    dlg->m_pConditionList = args.pCond;
    if (CPlanFormFields::PrepareRunner(works, args.pCond, dlg->m_runner) != 0) {
        delete dlg;
        return 0;
    }
    const int r = dlg->Open();
    // A modal dialog is finished when Open returns and is deleted here. A modeless one is still on
    // the screen at that point, so deleting it would pull it away from the user.
    if (!CPlanMethodDlg::IsModeless(method))
        delete dlg;
    return r;
}

// The case and condition list a block's results belong to (its figures and reports read them).
void Link(CPlanBlockLinks& block, const CTaisakukou& works, CConditionList* list) {
    // Stores the pointers as they are, not copies of the case or the list.
    block.m_pCase = works.m_pCurrentCase;
    block.m_pConditionList = list;
}

QComboBox* Combo(QWidget* parent, const QStringList& items, int current) {
    auto* c = new QComboBox(parent);
    c->addItems(items);
    // A stored index outside the list goes to the nearest entry: with two items, 5 becomes 1 and
    // -1 becomes 0. The list must not be empty, or the upper bound would fall below the lower one.
    c->setCurrentIndex(std::clamp(current, 0, static_cast<int>(items.size()) - 1));
    return c;
}

} // namespace

// The method number is repeated inside each lambda because the handler's arguments do not carry
// it.
void RegisterPileRangeDialogs() {
    CTaisakukou::SetMethodDialog(
        7, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) { return OpenDialog<CTeikouDlg>(w, a, 7); });
    CTaisakukou::SetMethodDialog(
        8, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) { return OpenDialog<CKuihaniDlg>(w, a, 8); });
}

// ---- the range by the effective resistance

void CTeikouDlg::BuildForm(QGridLayout* form) {
    setWindowTitle(QStringLiteral("有効抵抗力による杭範囲特定"));
    const CTeikouData& d = *m_pWorks->GetTeikouData();
    double planFs = d.m_dPlanFs;
    // This default only fills the field; the block gets it when ReadForm accepts the form. With
    // nQuake 2 it is dPlanFsQ, with any other value dPlanFsN.
    if (!IsValidValue(planFs)) { // the case's planned Fs of its state
        const CCalcParams& p = m_runner.GetModel().params;
        planFs = p.nQuake == 2 ? p.dPlanFsQ : p.dPlanFsN;
    }
    m_pPlanFs = CPlanFormFields().Add(form, 0, 0, QStringLiteral("計画安全率"), planFs);
}

QString CTeikouDlg::ReadForm() {
    double v = DVK_NODATA;
    QString error;
    if (!CPlanFormFields::Read(m_pPlanFs, v, error))
        return error;
    // Read accepts an empty field and returns DVK_NODATA, so a missing value has to be caught here
    // along with zero and negative ones.
    if (!IsValidValue(v) || v <= 0.0)
        return QStringLiteral("計画安全率を入力してください。");
    m_pWorks->GetTeikouData()->m_dPlanFs = v;
    return {};
}

bool CTeikouDlg::Calculate(const CPlanTrialRunner::Progress&) {
    CTeikouData& d = *m_pWorks->GetTeikouData();
    // The trial starts as a copy of the block, so it carries the Fs just read, while d keeps the
    // old result until the run succeeds.
    CTeikouData trial = d;
    if (!CPlanFormFields::Succeeded(CPlanPileRange::RunTeikou(trial, m_runner)))
        return false;
    d = std::move(trial);
    // Linked after the move, because the move also brings in the links that trial copied from the
    // earlier run.
    Link(d, *m_pWorks, m_pConditionList);
    return true;
}

QStringList CTeikouDlg::Columns() const {
    return {QStringLiteral("Fs"),       QStringLiteral("Pr"),           QStringLiteral("Ｘ１Ｐｒ"),
            QStringLiteral("Ｘ２Ｐｒ"), QStringLiteral("Ｘ１Ｐｒ０７"), QStringLiteral("Ｘ２Ｐｒ０７")};
}

// The block holds a single result, and a valid Fs is the sign that there is one. Row can therefore
// ignore its index.
int CTeikouDlg::RowCount() const {
    return IsValidValue(m_pWorks->GetTeikouData()->m_dFs) ? 1 : 0;
}

QStringList CTeikouDlg::Row(int) const {
    const CTeikouData& d = *m_pWorks->GetTeikouData();
    return {CPlanFormFields::Num(d.m_dFs),     CPlanFormFields::Num(d.m_dPr, 2),
            CPlanFormFields::Num(d.m_dX1Pr),   CPlanFormFields::Num(d.m_dX2Pr),
            CPlanFormFields::Num(d.m_dX1Pr07), CPlanFormFields::Num(d.m_dX2Pr07)};
}

// ---- the range by the kick-up over the pile and the sliding below it

void CKuihaniDlg::BuildForm(QGridLayout* form) {
    setWindowTitle(QStringLiteral("杭はね上げ、杭下方すべりによる杭範囲特定"));
    const CKuihaniData& d = *m_pWorks->GetKuihaniData();
    // A stored mode other than 1 counts as 0 here; RowCount and Row choose the same way, which
    // keeps the index inside the array.
    const CKuihaniMode& md = d.m_mode[static_cast<size_t>(d.m_nMode == 1 ? 1 : 0)];
    CPlanFormFields f;
    form->addWidget(new QLabel(QStringLiteral("計算方法"), this), 0, 0);
    m_pMode = Combo(this, {QStringLiteral("杭水平距離変化"), QStringLiteral("杭標高変化")}, d.m_nMode);
    form->addWidget(m_pMode, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("印刷様式"), this), 0, 2);
    m_pLayout = Combo(this, {QStringLiteral("標準"), QStringLiteral("見出し付き")}, d.m_nLayout);
    form->addWidget(m_pLayout, 0, 3);
    // The third argument of Add counts pairs of label and field, so 0, 1 and 2 start at grid
    // columns 0, 2 and 4.
    m_pEdit[0] = f.Add(form, 1, 0, QStringLiteral("開始"), md.m_dStart);
    m_pEdit[1] = f.Add(form, 1, 1, QStringLiteral("終了"), md.m_dEnd);
    m_pEdit[2] = f.Add(form, 1, 2, QStringLiteral("刻み"), md.m_dStep);
    m_pDiameter = new QCheckBox(QStringLiteral("杭径を指定する"), this);
    m_pDiameter->setChecked(md.m_nDiameterFlag == 1);
    form->addWidget(m_pDiameter, 2, 0, 1, 2);
    m_pEdit[3] = f.Add(form, 2, 1, QStringLiteral("杭径(m)"), md.m_dDiameter);

    // Lays out one check on three rows and fills five entries of m_pEdit from first on: both Fs,
    // angle, C and phi. The kick-up takes 4 to 8 on rows 3 to 5, the sliding below takes 9 to 13
    // on rows 6 to 8. ReadForm reads by the same indexes, so a change here must be made there too.
    const auto check = [&](int row, const QString& title, const CKuihaniCheck& c, int first,
                           QCheckBox*& angle, QComboBox*& source, const QStringList& sources) {
        form->addWidget(new QLabel(title, this), row, 0);
        m_pEdit[first] = f.Add(form, row, 1, QStringLiteral("計画安全率"), c.m_dPlanFsN);
        m_pEdit[first + 1] = f.Add(form, row, 2, QStringLiteral("地震時"), c.m_dPlanFsQ);
        angle = new QCheckBox(QStringLiteral("角度を指定する"), this);
        angle->setChecked(c.m_nAngleFlag != 0);
        form->addWidget(angle, row + 1, 0, 1, 2);
        m_pEdit[first + 2] = f.Add(form, row + 1, 1, QStringLiteral("角度(度)"), c.m_dAngle);
        source = Combo(this, sources, c.m_nSource);
        form->addWidget(source, row + 2, 0, 1, 2);
        m_pEdit[first + 3] = f.Add(form, row + 2, 1, QStringLiteral("C"), c.m_kyoudo.c);
        m_pEdit[first + 4] = f.Add(form, row + 2, 2, QStringLiteral("φ"), c.m_kyoudo.phi);
    };
    check(3, QStringLiteral("杭はね上げ"), d.m_kick, 4, m_pKickAngle, m_pKickSource,
          {QStringLiteral("地層値"), QStringLiteral("強度を指定")});
    // The position of a text in the list is the number stored in m_nSource, so the texts cannot be
    // reordered freely.
    check(6, QStringLiteral("杭下方すべり"), d.m_below, 9, m_pBelowAngle, m_pBelowSource,
          {QStringLiteral("地層値 C = 0"), QStringLiteral("強度を指定"), QStringLiteral("地層値")});
    form->addWidget(new QLabel(QStringLiteral("全体"), this), 9, 0);
    m_pEdit[14] = f.Add(form, 9, 1, QStringLiteral("計画安全率"), d.m_whole.m_dPlanFsN);
    m_pEdit[15] = f.Add(form, 9, 2, QStringLiteral("地震時"), d.m_whole.m_dPlanFsQ);
}

// All 16 fields and the range are checked in local values before the block is written, so a bad
// entry leaves the stored input whole. An empty field passes as DVK_NODATA and is stored as such.
QString CKuihaniDlg::ReadForm() {
    double v[16];
    QString error;
    for (int i = 0; i < 16; ++i)
        if (!CPlanFormFields::Read(m_pEdit[i], v[i], error))
            return error;
    const QString range = CPlanTrialRunner::RangeError(v[0], v[1], v[2]);
    if (!range.isEmpty())
        return range;
    CKuihaniData& d = *m_pWorks->GetKuihaniData();
    d.m_nMode = m_pMode->currentIndex();
    d.m_nLayout = m_pLayout->currentIndex();
    // Start, end, step and diameter go to the mode chosen now; the set of the other mode stays as
    // it was.
    CKuihaniMode& md = d.m_mode[static_cast<size_t>(d.m_nMode)];
    md.m_dStart = v[0], md.m_dEnd = v[1], md.m_dStep = v[2];
    md.m_nDiameterFlag = m_pDiameter->isChecked() ? 1 : 0;
    md.m_dDiameter = v[3];
    // The counterpart of the lambda in BuildForm, with the same offsets from first.
    const auto check = [&](CKuihaniCheck& c, int first, const QCheckBox* angle, const QComboBox* source) {
        c.m_dPlanFsN = v[first], c.m_dPlanFsQ = v[first + 1];
        c.m_nAngleFlag = angle->isChecked() ? 1 : 0;
        c.m_dAngle = v[first + 2];
        c.m_nSource = source->currentIndex();
        c.m_kyoudo = {v[first + 3], v[first + 4]};
    };
    check(d.m_kick, 4, m_pKickAngle, m_pKickSource);
    check(d.m_below, 9, m_pBelowAngle, m_pBelowSource);
    d.m_whole.m_dPlanFsN = v[14], d.m_whole.m_dPlanFsQ = v[15];
    return {};
}

bool CKuihaniDlg::Calculate(const CPlanTrialRunner::Progress& progress) {
    CKuihaniData& d = *m_pWorks->GetKuihaniData();
    CKuihaniData trial = d;
    // A cancelled run is dropped as a failed one is, so the rows of the previous run stay complete
    // instead of being mixed with partial ones.
    if (!CPlanFormFields::Succeeded(CPlanPileRange::RunKuihani(trial, m_runner, progress)))
        return false;
    d = std::move(trial);
    Link(d, *m_pWorks, m_pConditionList);
    return true;
}

QStringList CKuihaniDlg::Columns() const {
    return {QStringLiteral("X"),          QStringLiteral("Y"),
            QStringLiteral("はね上げFs"), QStringLiteral("はね上げFs(地震時)"),
            QStringLiteral("下方Fs"),     QStringLiteral("下方Fs(地震時)"),
            QStringLiteral("Pr"),         QStringLiteral("Pr(地震時)")};
}

int CKuihaniDlg::RowCount() const {
    const CKuihaniData& d = *m_pWorks->GetKuihaniData();
    // Follows the mode stored by ReadForm, not the list's present choice, so switching the list
    // alone does not change the rows.
    return d.m_mode[static_cast<size_t>(d.m_nMode == 1 ? 1 : 0)].m_result.GetSize();
}

QStringList CKuihaniDlg::Row(int i) const {
    const CKuihaniData& d = *m_pWorks->GetKuihaniData();
    const CKuihaniResult* r = d.m_mode[static_cast<size_t>(d.m_nMode == 1 ? 1 : 0)].m_result.GetAt(i);
    if (!r)
        return {};
    // Same order as Columns. A value without data becomes an empty cell through Num.
    return {CPlanFormFields::Num(r->m_dX),        CPlanFormFields::Num(r->m_dY),
            CPlanFormFields::Num(r->m_dKickFsN),  CPlanFormFields::Num(r->m_dKickFsQ),
            CPlanFormFields::Num(r->m_dBelowFsN), CPlanFormFields::Num(r->m_dBelowFsQ),
            CPlanFormFields::Num(r->m_dPrN, 2),   CPlanFormFields::Num(r->m_dPrQ, 2)};
}
