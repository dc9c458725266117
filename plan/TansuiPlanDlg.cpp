/*
 * Runs method 5 from a form of water levels and lists the results of the rising and falling
 * states. The installed handler makes sure the works hold a CTansuiData, points it at the case and
 * conditions, and then opens the dialog. BuildForm and ReadForm move values between that data and
 * the widgets, and Calculate lets the data compute. The grid joins two result lists, rising first,
 * and RowCount, Row and OnResult all depend on that order.
 */
#include "TansuiPlanDlg.h"

#include "Taisakukou.h"
#include "PlanViewHost.h"
#include "Tansui.h"

#include <Case.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

namespace {

constexpr int kMethod = 5;

// Text for an editable field: up to 10 significant digits without padding, so 0.25 shows as 0.25.
// A missing value gives an empty field, which Read turns back into a missing value.
QString Text(double v) {
    return isvalids(v) ? QString::number(v, 'g', 10) : QString();
}

// Text for a grid cell with fixed decimals: 1.2 with 3 decimals shows as 1.200.
QString Value(double v, int decimals) {
    return isvalids(v) ? QString::number(v, 'f', decimals) : QString();
}

// An empty field is a missing value; anything else must be a number.
bool Read(QLineEdit* edit, double& out) {
    const QString t = edit->text().trimmed();
    if (t.isEmpty()) {
        out = DVK_NODATA;
        return true;
    }
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

} // namespace

void CTansuiPlanDlg::Install() {
    CTaisakukou::SetMethodDialog(kMethod, [](CTaisakukou& works, const CTaisakukou::SDlgArgs& args) {
        // The data has to exist before the dialog is built, because Data() dereferences the
        // pointer without a test.
        CTansuiData* data = works.GetTansuiData() ? works.GetTansuiData() : works.CreateTansuiData();
        // the calculation runs on the case the command was given for
        if (works.m_pCurrentCase)
            data->m_pCase = works.m_pCurrentCase;
        // Without conditions in the arguments the data keeps the list it already has.
        if (args.pCond)
            data->m_pConditionList = args.pCond;
        auto* dlg = new CTansuiPlanDlg(&works, kMethod, CPlanMethodDlg::HostOf(args));
        // The handler deletes the dialog itself after Open returns; deletion on close as well
        // would free it twice.
        dlg->setAttribute(Qt::WA_DeleteOnClose, false);
        const int result = dlg->Open();
        delete dlg;
        return result;
    });
}

CTansuiData& CTansuiPlanDlg::Data() const {
    return *m_pWorks->GetTansuiData();
}

void CTansuiPlanDlg::BuildForm(QGridLayout* form) {
    setWindowTitle(QStringLiteral("湛水斜面計算(指定すべり）"));
    CTansuiData& d = Data();
    const CTansuiBase& b = *d.GetTansuiBase();
    int row = 0;
    form->addWidget(new QLabel(QStringLiteral("計算方法"), this), row, 0);
    m_pMethodCode = new QComboBox(this);
    // The entry's index is the method code that ReadForm stores. Even codes carry the first name
    // and odd ones the second, so code 3 reads "3 フィルダム法".
    for (int i = 0; i < 6; ++i)
        m_pMethodCode->addItem(QStringLiteral("%1 %2").arg(i).arg(
            i % 2 == 0 ? QStringLiteral("基準水面法") : QStringLiteral("フィルダム法")));
    m_pMethodCode->setCurrentIndex(d.GetMethodCode());
    form->addWidget(m_pMethodCode, row, 1, 1, 2);
    m_pCalcMethod = new QComboBox(this);
    m_pCalcMethod->addItems({QStringLiteral("残留水位比"), QStringLiteral("残留水位線")});
    m_pCalcMethod->setCurrentIndex(d.GetCalcMethod());
    form->addWidget(m_pCalcMethod, row, 3, 1, 2);
    ++row;
    auto edit = [&](const QString& label, double v, int r, int c) {
        form->addWidget(new QLabel(label, this), r, c);
        auto* e = new QLineEdit(Text(v), this);
        form->addWidget(e, r, c + 1);
        return e;
    };
    m_pPlanFsN = edit(QStringLiteral("計画安全率(常時)"), b.m_dPlannedFsN, row, 0);
    m_pPlanFsQ = edit(QStringLiteral("計画安全率(地震時)"), b.m_dPlannedFsQ, row, 2);
    ++row;
    m_pKhUp = edit(QStringLiteral("Kh(上昇時)"), b.m_dKhUp, row, 0);
    m_pKhDown = edit(QStringLiteral("Kh(下降時)"), b.m_dKhDown, row, 2);
    ++row;
    const QStringList heads = {QStringLiteral("水位"), QStringLiteral("標高"), QStringLiteral("上昇時"),
                               QStringLiteral("下降時"), QStringLiteral("残留水位(%)")};
    for (int c = 0; c < heads.size(); ++c)
        form->addWidget(new QLabel(heads[c], this), row, c);
    ++row;
    const QStringList names = {QStringLiteral("最高水位"), QStringLiteral("A水位"), QStringLiteral("B水位"),
                               QStringLiteral("C水位"), QStringLiteral("最低水位")};
    // The widget arrays and the list of names have five entries each, so kLevels must not exceed
    // five.
    for (int i = 0; i < CTansuiData::kLevels; ++i, ++row) {
        const CTansuiLevel& l = d.GetLevel(i);
        form->addWidget(new QLabel(names[i], this), row, 0);
        form->addWidget(m_pElevation[i] = new QLineEdit(Text(l.dElevation), this), row, 1);
        form->addWidget(m_pUp[i] = new QCheckBox(this), row, 2);
        m_pUp[i]->setChecked(l.nUpChoice != 0);
        form->addWidget(m_pDown[i] = new QCheckBox(this), row, 3);
        m_pDown[i]->setChecked(l.nDownChoice != 0);
        form->addWidget(m_pRest[i] = new QLineEdit(Text(l.dDownRest), this), row, 4);
    }
}

// Checks the whole form into locals before the first write, so a refusal leaves the stored data
// untouched. The planned safety factors and both Kh may be left empty and are then stored as
// missing.
QString CTansuiPlanDlg::ReadForm() {
    const QString notNumber = QStringLiteral("数値を入力してください。");
    double fsN, fsQ, khUp, khDown;
    // Naming std::pair in the first element fixes the list's type; the braced elements after it
    // could not be deduced alone.
    for (auto [e, v] :
         {std::pair{m_pPlanFsN, &fsN}, {m_pPlanFsQ, &fsQ}, {m_pKhUp, &khUp}, {m_pKhDown, &khDown}})
        if (!Read(e, *v))
            return notNumber;
    std::array<double, CTansuiData::kLevels> elevation{}, rest{};
    int chosen = 0;
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        if (!Read(m_pElevation[i], elevation[i]) || !Read(m_pRest[i], rest[i]))
            return notNumber;
        // 0 and 100 are accepted, and so is an empty field.
        if (isvalids(rest[i]) && (rest[i] < 0.0 || rest[i] > 100.0))
            return QStringLiteral("残留水位は 0～100 %の範囲で入力してください。");
        if ((m_pUp[i]->isChecked() || m_pDown[i]->isChecked())) {
            if (!isvalids(elevation[i]))
                return QStringLiteral("選択した水位の標高を入力してください。");
            // Counts levels, not states: a level ticked for both rising and falling adds one.
            ++chosen;
        }
    }
    if (chosen == 0)
        return QStringLiteral("計算する水位を選択してください。");
    CTansuiData& d = Data();
    d.SetMethodCode(m_pMethodCode->currentIndex());
    d.SetCalcMethod(m_pCalcMethod->currentIndex());
    CTansuiBase& b = *d.GetTansuiBase();
    b.m_dPlannedFsN = fsN;
    b.m_dPlannedFsQ = fsQ;
    b.m_dKhUp = khUp;
    b.m_dKhDown = khDown;
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        CTansuiLevel& l = d.GetLevel(i);
        l.dElevation = elevation[i];
        l.dDownRest = rest[i];
        l.nUpChoice = m_pUp[i]->isChecked() ? 1 : 0;
        l.nDownChoice = m_pDown[i]->isChecked() ? 1 : 0;
    }
    return {};
}

bool CTansuiPlanDlg::Calculate(const CPlanTrialRunner::Progress& progress) {
    // A negative return means failure; zero counts as success.
    return Data().TryalUpDown(progress) >= 0;
}

QStringList CTansuiPlanDlg::Columns() const {
    return {QStringLiteral("上昇・下降"), QStringLiteral("水位"),       QStringLiteral("Fs(常時)"),
            QStringLiteral("Pr(常時)"),   QStringLiteral("Fs(地震時)"), QStringLiteral("Pr(地震時)")};
}

int CTansuiPlanDlg::RowCount() const {
    const CTansuiBase& b = *Data().GetTansuiBase();
    return static_cast<int>(b.m_aUp.size() + b.m_aDown.size());
}

// With 3 rising and 2 falling results, row 2 is the last rising one and row 3 is m_aDown[0]. The
// index is not checked here, so it must be below RowCount().
QStringList CTansuiPlanDlg::Row(int i) const {
    const CTansuiBase& b = *Data().GetTansuiBase();
    const int nUp = static_cast<int>(b.m_aUp.size());
    const bool falling = i >= nUp;
    const CTansuiResult* r = falling ? b.m_aDown[i - nUp].get() : b.m_aUp[i].get();
    if (!r)
        return {};
    return {falling ? QStringLiteral("下降時") : QStringLiteral("上昇時"),
            Value(r->dWL, 3),
            Value(r->dFsN, 3),
            Value(r->dPrN, 2),
            Value(r->dFsQ, 3),
            Value(r->dPrQ, 2)};
}

void CTansuiPlanDlg::OnResult(int row) {
    const CTansuiBase& b = *Data().GetTansuiBase();
    const int nUp = static_cast<int>(b.m_aUp.size());
    if (row < 0 || row >= RowCount() || !m_pView)
        return;
    CTansuiData& d = Data();
    // The state and the index within its list are set before the view is called. With 3 rising
    // results, row 4 gives falling state 1 and index 1.
    d.m_nFalling = row >= nUp ? 1 : 0;
    d.m_nResultIndex = row >= nUp ? row - nUp : row;
    m_pView->ShowSafetyResult(0);
}
