/*
 * Four modal settings pages edit parts of one CRepeateKey through a working copy. SetData stores
 * the caller's pointer and copies the values, OnInitDialog puts them into the controls, and
 * ReadControls checks the input and takes it into the working copy, returning a message when it
 * refuses. Differs compares that copy with the key and WriteBack stores it there, so both depend
 * on a ReadControls that succeeded. The key belongs to the caller and must outlive the dialog's
 * use of it; without a key, Differs reports no change and WriteBack does nothing.
 */
#include "RepeatKeyDlgs.h"

#include "CalcDriver.h"
#include "Z_Edit.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// The limits are compared even when both filters are off, so editing the limits of an unused
// filter still counts as a change.
bool SameFilter(const CRepFilter& a, const CRepFilter& b) {
    return a.bOn == b.bOn && SameValue(a.dMin, b.dMin) && SameValue(a.dMax, b.dMax);
}

// The box must have its layout before the first call, because box->layout() is used without a
// test; the callers create a QVBoxLayout on it first. The box is the parent and owns the button.
QRadioButton* AddRadio(QGroupBox* box, const QString& text) {
    auto* b = new QRadioButton(text, box);
    box->layout()->addWidget(b);
    return b;
}

// Gives the position in the array, not a QButtonGroup id, so the order of creation defines the
// meaning of the result. Empty slots are skipped, and -1 means that no button is checked.
template <size_t N> int CheckedIndex(const std::array<QRadioButton*, N>& group) {
    for (size_t i = 0; i < N; ++i)
        if (group[i] && group[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Formula

CCalcSelectRepeatDlg::CCalcSelectRepeatDlg(QWidget* parent, bool backCalc)
    : CCalcLibDlg(parent), m_bBackCalc(backCalc) {
    setWindowTitle(QStringLiteral("計算式の選択"));
    auto* layout = new QGridLayout(this);
    auto* formula = new QGroupBox(QStringLiteral("計算式"), this);
    new QVBoxLayout(formula);
    auto* formulaGroup = new QButtonGroup(this);
    for (size_t i = 0; i < kFormulas.size(); ++i) {
        QString name = CCalcDriver::CalcNameFromID(kFormulas[i], -1, -1, -1);
        // These three ids get their captions here instead of the name CalcNameFromID returned for
        // them.
        if (kFormulas[i] == 7)
            name = QStringLiteral("チェボタリオフ法");
        else if (kFormulas[i] == 8)
            name = QStringLiteral("修正Fellenius法(道路土工式)");
        else if (kFormulas[i] == 9)
            name = QStringLiteral("Fellenius法(土地改良基準)");
        m_pFormula[i] = AddRadio(formula, name);
        formulaGroup->addButton(m_pFormula[i]);
        // No button may be checked before the constructor has created the remaining controls: the
        // signal runs UpdateControls, which uses the Kh, planned Fs and water level fields without
        // null tests.
        connect(m_pFormula[i], &QRadioButton::toggled, this, [this] { UpdateControls(); });
    }
    layout->addWidget(formula, 0, 0, 3, 1);
    m_pPoreWater = new QCheckBox(QStringLiteral("間隙水圧を考慮する"), this);
    layout->addWidget(m_pPoreWater, 3, 0);

    auto* quake = new QGroupBox(QStringLiteral("計算ケース"), this);
    new QVBoxLayout(quake);
    auto* quakeGroup = new QButtonGroup(this);
    // The position is the value stored in m_nQuake: 0 ordinary, 1 ordinary and seismic, 2 seismic.
    const char* quakes[3] = {"常時", "常時＋地震時", "地震時"};
    for (int q = 0; q < 3; ++q) {
        m_pQuake[q] = AddRadio(quake, QString::fromUtf8(quakes[q]));
        quakeGroup->addButton(m_pQuake[q]);
        connect(m_pQuake[q], &QRadioButton::toggled, this, [this] { UpdateControls(); });
    }
    layout->addWidget(quake, 0, 1, 1, 2);
    // The edit pointer is taken by reference, so each call fills the member it is given while
    // placing caption and field in columns 1 and 2 of the row.
    auto addEdit = [&](int row, const char* caption, CZ_Edit*& edit, int decimals) {
        layout->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 1);
        edit = NewNumber(decimals);
        layout->addWidget(edit, row, 2);
    };
    addEdit(1, "水平震度 Kh", m_pKh, 3);
    addEdit(2, "計画安全率（常時）", m_pPlanN, 2);
    addEdit(3, "計画安全率（地震時）", m_pPlanQ, 2);
    m_pChebo = new QCheckBox(QStringLiteral("湛水位を指定する"), this);
    layout->addWidget(m_pChebo, 4, 0);
    connect(m_pChebo, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    addEdit(4, "湛水位 (m)", m_pCheboElev, 3);
    // Without back-calculation m_pAssumedFs stays null, and the other methods test that pointer
    // rather than m_bBackCalc.
    if (m_bBackCalc)
        addEdit(5, "仮定安全率", m_pAssumedFs, 3);
    FinishLayout(layout, 6);
}

// Copies the whole key, so fields this dialog does not show are carried along in m_work but are
// not written back. A null key leaves m_work as it was.
void CCalcSelectRepeatDlg::SetData(CRepeateKey* key) {
    m_pKey = key;
    if (key)
        m_work = *key;
}

// Translates a formula id into its button position: id 8 stands third in kFormulas and gives
// m_pFormula[2]. An id that is not offered gives null, which callers must handle.
QRadioButton* CCalcSelectRepeatDlg::FormulaButton(int formulaId) const {
    const auto it = std::find(kFormulas.begin(), kFormulas.end(), formulaId);
    return it == kFormulas.end() ? nullptr : m_pFormula[static_cast<size_t>(it - kFormulas.begin())];
}

void CCalcSelectRepeatDlg::OnInitDialog() {
    // A key with a formula that is not offered falls back to the second button, id 2; ReadControls
    // uses the same fallback when nothing is checked.
    QRadioButton* formula = FormulaButton(m_work.m_nFormula);
    (formula ? formula : m_pFormula[1])->setChecked(true);
    m_pPoreWater->setChecked(m_work.m_nPoreWater != 0);
    // A value outside 0 to 2 would index past the three buttons; 5, for example, selects button 2.
    m_pQuake[static_cast<size_t>(std::clamp(m_work.m_nQuake, 0, 2))]->setChecked(true);
    // In ordinary mode a Kh of zero or less is passed as no data, while a positive one left from
    // an earlier seismic setting is still shown.
    m_pKh->SetValue(m_work.m_nQuake != 0 || m_work.m_dKh > 0.0 ? m_work.m_dKh : DVK_NODATA);
    m_pPlanN->SetValue(m_work.m_dPlanFsN);
    m_pPlanQ->SetValue(m_work.m_dPlanFsQ);
    m_pChebo->setChecked(m_work.m_nChebo != 0);
    m_pCheboElev->SetValue(m_work.m_dCheboElev);
    if (m_pAssumedFs)
        m_pAssumedFs->SetValue(m_work.m_dAssumedFs);
    // Needed although the buttons are connected: toggled is not emitted when setChecked leaves the
    // state unchanged, so the enabling could otherwise be out of date.
    UpdateControls();
}

// Kh and the seismic planned Fs belong to modes 1 and 2, the ordinary planned Fs to modes 0 and 1.
// In mode 1 all three fields are therefore open.
void CCalcSelectRepeatDlg::UpdateControls() {
    const int quake = CheckedIndex(m_pQuake);
    m_pKh->setEnabled(quake != 0);
    m_pPlanN->setEnabled(quake != 2);
    m_pPlanQ->setEnabled(quake != 0);
    // Index 4 is formula 7 through the order of kFormulas; reordering that array requires changing
    // this index too.
    const bool chebo = m_pFormula[4]->isChecked();
    m_pChebo->setEnabled(chebo);
    m_pCheboElev->setEnabled(chebo && m_pChebo->isChecked());
}

// Collects the input in a local copy and assigns it to m_work at the very end, so a refused entry
// leaves the previous working values intact. An empty string means accepted.
QString CCalcSelectRepeatDlg::ReadControls() {
    CRepeateKey w = m_work;
    const int formula = CheckedIndex(m_pFormula);
    w.m_nFormula = kFormulas[static_cast<size_t>(formula < 0 ? 1 : formula)];
    w.m_nPoreWater = m_pPoreWater->isChecked() ? 1 : 0;
    w.m_nQuake = std::max(0, CheckedIndex(m_pQuake));
    // In ordinary mode the Kh field is not read, and the value already in m_work is kept.
    if (w.m_nQuake != 0) {
        w.m_dKh = m_pKh->GetValue();
        // Written as a negated comparison so that a NaN is refused as well as zero and negative
        // values.
        if (!IsValidValue(w.m_dKh) || !(w.m_dKh > 0.0))
            return QStringLiteral("水平震度 Kh を入力してください。");
    }
    w.m_dPlanFsN = m_pPlanN->GetValue();
    w.m_dPlanFsQ = m_pPlanQ->GetValue();
    // A planned Fs may be left blank, since a value that is not valid skips the test; an entered 0
    // or -1 is refused. Both fields are tested whatever the quake mode.
    for (double fs : {w.m_dPlanFsN, w.m_dPlanFsQ})
        if (IsValidValue(fs) && !(fs > 0.0))
            return QStringLiteral("計画安全率には0より大きい値を入力してください。");
    // The water level flag survives only together with formula 7: choosing another formula stores
    // 0 even if the box is still ticked. The elevation itself then keeps its earlier value.
    w.m_nChebo = w.m_nFormula == 7 && m_pChebo->isChecked() ? 1 : 0;
    if (w.m_nChebo) {
        w.m_dCheboElev = m_pCheboElev->GetValue();
        if (!IsValidValue(w.m_dCheboElev))
            return QStringLiteral("湛水位を入力してください。");
    }
    if (m_pAssumedFs) {
        w.m_dAssumedFs = m_pAssumedFs->GetValue();
        if (!IsValidValue(w.m_dAssumedFs) || !(w.m_dAssumedFs > 0.0))
            return QStringLiteral("仮定安全率には0より大きい値を入力してください。");
    }
    m_work = w;
    return QString();
}

// Compares the same nine fields that GetData copies. A field added to one of them must be added to
// the other, or a change would go unnoticed or unsaved.
bool CCalcSelectRepeatDlg::Differs() const {
    if (!m_pKey)
        return false;
    const CRepeateKey& k = *m_pKey;
    return k.m_nFormula != m_work.m_nFormula || k.m_nPoreWater != m_work.m_nPoreWater ||
           k.m_nQuake != m_work.m_nQuake || !SameValue(k.m_dKh, m_work.m_dKh) ||
           !SameValue(k.m_dPlanFsN, m_work.m_dPlanFsN) || !SameValue(k.m_dPlanFsQ, m_work.m_dPlanFsQ) ||
           k.m_nChebo != m_work.m_nChebo || !SameValue(k.m_dCheboElev, m_work.m_dCheboElev) ||
           !SameValue(k.m_dAssumedFs, m_work.m_dAssumedFs);
}

// Copies field by field instead of assigning m_work, so the ranges, filters and drawing style in
// the target key are not overwritten.
void CCalcSelectRepeatDlg::GetData(CRepeateKey* key) const {
    if (!key)
        return;
    key->m_nFormula = m_work.m_nFormula;
    key->m_nPoreWater = m_work.m_nPoreWater;
    key->m_nQuake = m_work.m_nQuake;
    key->m_dKh = m_work.m_dKh;
    key->m_dPlanFsN = m_work.m_dPlanFsN;
    key->m_dPlanFsQ = m_work.m_dPlanFsQ;
    key->m_nChebo = m_work.m_nChebo;
    key->m_dCheboElev = m_work.m_dCheboElev;
    key->m_dAssumedFs = m_work.m_dAssumedFs;
}

void CCalcSelectRepeatDlg::WriteBack() {
    GetData(m_pKey);
}

// ---------------------------------------------------------------------------------------------
// Arc limits

CCalcSetSliderangeDlg::CCalcSetSliderangeDlg(QWidget* parent) : CCalcLibDlg(parent) {
    setWindowTitle(QStringLiteral("円弧の制限範囲"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("開始"), this), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("終了"), this), 0, 2);
    // Index 0 is X and 1 is Y in the control arrays and the value arrays alike; SetData and
    // WriteBack rely on this order.
    const char* axes[2] = {"X方向（円弧の両端）", "Y方向（円弧全体）"};
    for (int a = 0; a < 2; ++a) {
        m_pOn[a] = new QCheckBox(QString::fromUtf8(axes[a]), this);
        m_pStart[a] = NewNumber();
        m_pEnd[a] = NewNumber();
        layout->addWidget(m_pOn[a], a + 1, 0);
        layout->addWidget(m_pStart[a], a + 1, 1);
        layout->addWidget(m_pEnd[a], a + 1, 2);
        // The axis is captured by value because the loop variable is gone by the time the signal
        // arrives.
        connect(m_pOn[a], &QCheckBox::toggled, this, [this, a](bool on) {
            m_pStart[a]->setEnabled(on);
            m_pEnd[a]->setEnabled(on);
        });
    }
    FinishLayout(layout, 3);
}

void CCalcSetSliderangeDlg::SetData(CRepeateKey* key) {
    m_pKey = key;
    if (!key)
        return;
    m_on = {key->m_bRangeX, key->m_bRangeY};
    m_start = {key->m_dRangeXs, key->m_dRangeYs};
    m_end = {key->m_dRangeXe, key->m_dRangeYe};
}

void CCalcSetSliderangeDlg::OnInitDialog() {
    for (int a = 0; a < 2; ++a) {
        m_pOn[a]->setChecked(m_on[a] != 0);
        m_pStart[a]->SetValue(m_start[a]);
        m_pEnd[a]->SetValue(m_end[a]);
        // Set directly because a box that is already unticked emits no toggled for
        // setChecked(false), and its fields would stay enabled.
        m_pStart[a]->setEnabled(m_on[a] != 0);
        m_pEnd[a]->setEnabled(m_on[a] != 0);
    }
}

// Limits of an axis that is switched off are read and kept without being checked, so they are
// there again when the axis is switched on.
QString CCalcSetSliderangeDlg::ReadControls() {
    std::array<int, 2> on{};
    std::array<double, 2> start{}, end{};
    for (int a = 0; a < 2; ++a) {
        on[a] = m_pOn[a]->isChecked() ? 1 : 0;
        start[a] = m_pStart[a]->GetValue();
        end[a] = m_pEnd[a]->GetValue();
        if (!on[a])
            continue;
        if (!IsValidValue(start[a]) || !IsValidValue(end[a]))
            return a == 0 ? QStringLiteral("X方向の範囲を入力してください。")
                          : QStringLiteral("Y方向の範囲を入力してください。");
        // The end must be strictly greater: 10 to 10 is refused, 10 to 10.5 is accepted.
        if (!(end[a] > start[a]))
            return QStringLiteral("範囲の終了には開始より大きい値を入力してください。");
    }
    // Stored after both axes have passed, so an error in Y does not leave a new X range behind.
    m_on = on;
    m_start = start;
    m_end = end;
    return QString();
}

// Limits count as well as switches, also for an axis that is off; since DiscardsResults is true
// here, such an edit is reported as a change of that kind.
bool CCalcSetSliderangeDlg::Differs() const {
    if (!m_pKey)
        return false;
    const std::array<int, 2> on{m_pKey->m_bRangeX, m_pKey->m_bRangeY};
    const std::array<double, 2> start{m_pKey->m_dRangeXs, m_pKey->m_dRangeYs};
    const std::array<double, 2> end{m_pKey->m_dRangeXe, m_pKey->m_dRangeYe};
    for (int a = 0; a < 2; ++a)
        if (on[a] != m_on[a] || !SameValue(start[a], m_start[a]) || !SameValue(end[a], m_end[a]))
            return true;
    return false;
}

void CCalcSetSliderangeDlg::WriteBack() {
    if (!m_pKey)
        return;
    m_pKey->m_bRangeX = m_on[0];
    m_pKey->m_dRangeXs = m_start[0];
    m_pKey->m_dRangeXe = m_end[0];
    m_pKey->m_bRangeY = m_on[1];
    m_pKey->m_dRangeYs = m_start[1];
    m_pKey->m_dRangeYe = m_end[1];
}

// ---------------------------------------------------------------------------------------------
// Display filters

CCalcRepeatFilter::CCalcRepeatFilter(QWidget* parent, bool backCalc) : CCalcLibDlg(parent) {
    setWindowTitle(QStringLiteral("結果表示条件"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("下限"), this), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("上限"), this), 0, 2);
    // The row number doubles as the row enum value and as the index into the vectors; the last two
    // rows exist for back-calculated arcs alone.
    const int rows = backCalc ? 6 : 4;
    for (int r = 0; r < rows; ++r) {
        m_pOn.push_back(new QCheckBox(this));
        // The labels stay empty until OnInitDialog, because their unit depends on SetSi, which is
        // called after construction.
        m_pLabel.push_back(new QLabel(this));
        m_pMin.push_back(NewNumber());
        m_pMax.push_back(NewNumber());
        auto* caption = new QWidget(this);
        auto* captionLayout = new QHBoxLayout(caption);
        captionLayout->setContentsMargins(0, 0, 0, 0);
        captionLayout->addWidget(m_pOn.back());
        captionLayout->addWidget(m_pLabel.back(), 1);
        layout->addWidget(caption, r + 1, 0);
        layout->addWidget(m_pMin.back(), r + 1, 1);
        layout->addWidget(m_pMax.back(), r + 1, 2);
        connect(m_pOn.back(), &QCheckBox::toggled, this, [this, r](bool on) {
            m_pMin[static_cast<size_t>(r)]->setEnabled(on);
            m_pMax[static_cast<size_t>(r)]->setEnabled(on);
        });
    }
    m_pNoOverhang = new QCheckBox(QStringLiteral("ｵｰﾊﾞｰﾊﾝｸﾞ除外"), this);
    m_pNoAbnormal = new QCheckBox(QStringLiteral("異常値除外"), this);
    layout->addWidget(m_pNoOverhang, rows + 1, 0, 1, 3);
    layout->addWidget(m_pNoAbnormal, rows + 2, 0, 1, 3);
    FinishLayout(layout, rows + 3);
}

void CCalcRepeatFilter::SetData(CRepeateKey* key) {
    m_pKey = key;
    if (key)
        m_work = *key;
}

// Returns pointers into the given key in the order of the row enum, so they are valid only as long
// as that key lives.
std::vector<CRepFilter*> CCalcRepeatFilter::Filters(CRepeateKey& key) const {
    std::vector<CRepFilter*> all{&key.m_fFs, &key.m_fPr, &key.m_fT, &key.m_fDepth, &key.m_fC0, &key.m_fFai0};
    // Cuts the list to the rows on screen. With four rows the C0 and Fai0 filters drop out, and
    // neither Differs nor WriteBack touches them.
    all.resize(m_pOn.size());
    return all;
}

QString CCalcRepeatFilter::Caption(int row) const {
    const QString force = m_bSI ? QStringLiteral("(kN/m)") : QStringLiteral("(tf/m)");
    const QString stress = m_bSI ? QStringLiteral("(kN/m2)") : QStringLiteral("(tf/m2)");
    switch (row) {
    case rowFs:
        return QStringLiteral("安全率 Fs");
    case rowPr:
        return QStringLiteral("抑止力 Pr ") + force;
    case rowT:
        return QStringLiteral("すべり力 T ") + force;
    case rowDepth:
        return QStringLiteral("最大深度 (m)");
    case rowC0:
        return QStringLiteral("C(φ=0) ") + stress;
    default:
        return QStringLiteral("φ(C=0) (度)");
    }
}

void CCalcRepeatFilter::OnInitDialog() {
    const std::vector<CRepFilter*> filters = Filters(m_work);
    for (int r = 0; r < GetRowCount(); ++r) {
        const CRepFilter& f = *filters[static_cast<size_t>(r)];
        m_pLabel[static_cast<size_t>(r)]->setText(Caption(r));
        m_pOn[static_cast<size_t>(r)]->setChecked(f.bOn != 0);
        m_pMin[static_cast<size_t>(r)]->SetValue(f.dMin);
        m_pMax[static_cast<size_t>(r)]->SetValue(f.dMax);
        m_pMin[static_cast<size_t>(r)]->setEnabled(f.bOn != 0);
        m_pMax[static_cast<size_t>(r)]->setEnabled(f.bOn != 0);
    }
    m_pNoOverhang->setChecked(m_work.m_bNoOverhang != 0);
    m_pNoAbnormal->setChecked(m_work.m_bNoAbnormal != 0);
}

QString CCalcRepeatFilter::ReadControls() {
    CRepeateKey w = m_work;
    // The pointers lead into the local copy w, so the loop below edits w and m_work stays
    // unchanged if a row is refused.
    const std::vector<CRepFilter*> filters = Filters(w);
    for (int r = 0; r < GetRowCount(); ++r) {
        CRepFilter& f = *filters[static_cast<size_t>(r)];
        f.bOn = m_pOn[static_cast<size_t>(r)]->isChecked() ? 1 : 0;
        f.dMin = m_pMin[static_cast<size_t>(r)]->GetValue();
        f.dMax = m_pMax[static_cast<size_t>(r)]->GetValue();
        if (!f.bOn)
            continue;
        // One limit is enough and leaves the other side open; a filter that is on with neither
        // limit is refused.
        if (!IsValidValue(f.dMin) && !IsValidValue(f.dMax))
            return QStringLiteral("「%1」の範囲を入力してください。").arg(Caption(r));
        // Equal limits pass: 1.2 to 1.2 is accepted, 1.3 to 1.2 is refused.
        if (IsValidValue(f.dMin) && IsValidValue(f.dMax) && f.dMin > f.dMax)
            return QStringLiteral("「%1」の下限が上限を超えています。").arg(Caption(r));
    }
    w.m_bNoOverhang = m_pNoOverhang->isChecked() ? 1 : 0;
    w.m_bNoAbnormal = m_pNoAbnormal->isChecked() ? 1 : 0;
    m_work = w;
    return QString();
}

bool CCalcRepeatFilter::Differs() const {
    if (!m_pKey)
        return false;
    CRepeateKey& key = *m_pKey;
    // Filters takes a key it can hand out writable pointers to, which this const method cannot get
    // from m_work; hence the copy.
    CRepeateKey work = m_work;
    const std::vector<CRepFilter*> a = Filters(key), b = Filters(work);
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameFilter(*a[i], *b[i]))
            return true;
    return key.m_bNoOverhang != m_work.m_bNoOverhang || key.m_bNoAbnormal != m_work.m_bNoAbnormal;
}

void CCalcRepeatFilter::WriteBack() {
    if (!m_pKey)
        return;
    CRepeateKey work = m_work;
    // Both lists have one entry per row, so they pair up by index. Fields of the key outside these
    // filters and the two exclusion flags stay as they are.
    const std::vector<CRepFilter*> to = Filters(*m_pKey), from = Filters(work);
    for (size_t i = 0; i < to.size(); ++i)
        *to[i] = *from[i];
    m_pKey->m_bNoOverhang = m_work.m_bNoOverhang;
    m_pKey->m_bNoAbnormal = m_work.m_bNoAbnormal;
}

// ---------------------------------------------------------------------------------------------
// Drawing style

CRepGridStyleDlg::CRepGridStyleDlg(QWidget* parent) : CCalcLibDlg(parent) {
    setWindowTitle(QStringLiteral("作図の設定"));
    auto* layout = new QGridLayout(this);
    auto* style = new QGroupBox(QStringLiteral("表示方法"), this);
    new QVBoxLayout(style);
    auto* styleGroup = new QButtonGroup(this);
    const char* styles[4] = {"代表値とコンター", "中心メッシュと表示円弧", "選択した円弧のみ",
                             "代表値とコンターと表示円弧"};
    for (int s = 0; s < 4; ++s) {
        m_pStyle[s] = AddRadio(style, QString::fromUtf8(styles[s]));
        styleGroup->addButton(m_pStyle[s]);
    }
    layout->addWidget(style, 0, 0);
    auto* contour = new QGroupBox(QStringLiteral("コンター"), this);
    new QVBoxLayout(contour);
    auto* contourGroup = new QButtonGroup(this);
    for (int c = 0; c < 3; ++c) {
        // Created without text; OnInitDialog sets it once the unit for the restraint force is
        // known.
        m_pContour[c] = AddRadio(contour, QString());
        contourGroup->addButton(m_pContour[c]);
    }
    layout->addWidget(contour, 0, 1);
    FinishLayout(layout, 1);
}

void CRepGridStyleDlg::SetData(CRepeateKey* key) {
    m_pKey = key;
    if (!key)
        return;
    // Brings the key's values into the range of the buttons: style 9 becomes 3, and a contour kind
    // other than 0 or 1 becomes 2, none.
    m_nStyle = std::clamp(key->m_nStyle, 0, 3);
    m_nContour = key->m_nContourKind == 0 || key->m_nContourKind == 1 ? key->m_nContourKind : 2;
}

void CRepGridStyleDlg::OnInitDialog() {
    m_pContour[0]->setText(QStringLiteral("最小安全率"));
    m_pContour[1]->setText(m_bSI ? QStringLiteral("最大抑止力 (kN/m)") : QStringLiteral("最大抑止力 (tf/m)"));
    m_pContour[2]->setText(QStringLiteral("なし"));
    // The substitutes for choices not on offer go into locals; m_nStyle and m_nContour change when
    // ReadControls reads the buttons back.
    int style = m_nStyle;
    if (m_bTwoPoints && (style == CRepeateKey::styleTypical || style == CRepeateKey::styleTypicalArcs))
        style = CRepeateKey::styleArcs;
    int contour = m_nContour;
    if (m_bFsOnly && contour == 1)
        contour = 0;
    m_pStyle[static_cast<size_t>(style)]->setChecked(true);
    m_pContour[static_cast<size_t>(contour)]->setChecked(true);
    m_pStyle[CRepeateKey::styleTypical]->setEnabled(!m_bTwoPoints);
    m_pStyle[CRepeateKey::styleTypicalArcs]->setEnabled(!m_bTwoPoints);
    for (QRadioButton* b : m_pContour)
        b->setEnabled(!m_bTwoPoints);
    // Must follow the loop, which enables this button again whenever the centre mesh is available.
    m_pContour[1]->setEnabled(!m_bTwoPoints && !m_bFsOnly);
}

// Reads checked buttons whether enabled or not, so with two pass points the greyed contour choice
// is kept. There is no input to refuse, hence the empty result.
QString CRepGridStyleDlg::ReadControls() {
    const int style = CheckedIndex(m_pStyle);
    const int contour = CheckedIndex(m_pContour);
    m_nStyle = style < 0 ? 0 : style;
    m_nContour = contour < 0 ? 0 : contour;
    return QString();
}

bool CRepGridStyleDlg::Differs() const {
    if (!m_pKey)
        return false;
    // Uses the same mapping as SetData, so a key holding contour kind 5 does not differ from the
    // button for none. The style is compared unmapped: a key with 9, shown as 3, does differ.
    const int contour =
        m_pKey->m_nContourKind == 0 || m_pKey->m_nContourKind == 1 ? m_pKey->m_nContourKind : 2;
    return m_pKey->m_nStyle != m_nStyle || contour != m_nContour;
}

void CRepGridStyleDlg::WriteBack() {
    if (!m_pKey)
        return;
    m_pKey->m_nStyle = m_nStyle;
    m_pKey->m_nContourKind = m_nContour;
}
