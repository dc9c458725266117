/*
 * Supplies the two dialogs that CTansuiArc opens through the handlers registered in
 * InstallTansuiDialogs: the calculation conditions and the correlation graph. The conditions
 * dialog works on a Values snapshot: SetData fills it from the data, OnInitDialog shows it,
 * ReadControls replaces it with checked input, and WriteBack stores it. Differs compares that
 * snapshot with a fresh one of the data. The graph dialog only paints what the planning data
 * draws.
 */
#include "TansuiDlgs.h"

#include "CalcDialogs.h"
#include "Z_Edit.h"

#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// The position in this list is the method code itself, passed unchanged between the combo box and
// the data, so reordering the entries would change what existing codes mean.
const char* const kMethods[] = {"Fellenius法 - 基準水面法",
                                "Fellenius法 - フィルダム法",
                                "修正Fellenius法 - 基準水面法",
                                "修正Fellenius法 - フィルダム法",
                                "修正Fellenius法(道路土工) - 基準水面法",
                                "修正Fellenius法(道路土工) - フィルダム法"};
// Indexed by level, so it needs at least CTansuiData::kLevels names, in the order of m_aLevel.
const char* const kLevelNames[] = {"最高水位", "水位A", "水位B", "水位C", "最低水位"};

// Two invalid values count as equal, so a field left blank is no change. Valid values are compared
// exactly, without tolerance: 1.2 against 1.2 is the same, 1.2 against blank is not.
bool Same(double a, double b) {
    return a == b || (!IsValidValue(a) && !IsValidValue(b));
}

// The least Fs of every level against its water level, rising (blue) and falling (red), drawn by the
// planning data as on the printed result graphs.
class CTansuiZuDlg : public QDialog {
public:
    explicit CTansuiZuDlg(const CTansuiArc& t) : m_t(t) {
        setWindowTitle(QStringLiteral("相関図"));
        resize(520, 420);
        auto* layout = new QVBoxLayout(this);
        // The stretch pushes the button to the bottom edge, since the graph is painted on the
        // dialog itself and not in a widget of the layout.
        layout->addStretch(1);
        auto* close = new QPushButton(QStringLiteral("閉じる"), this);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        layout->addWidget(close, 0, Qt::AlignRight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // At a client height of 420 the graph spans y 10 to 330 and the legend 340 to 370, which
        // leaves 50 pixels below for the button.
        const QRectF legend(10, height() - 80, width() - 20, 30);
        m_t.GetTansuiData()->DrawTansuiGraph(&p, QRectF(10, 10, width() - 20, height() - 100), nullptr,
                                             QRectF(), &p, legend, true);
    }

private:
    // Held by reference, so the arc must outlive the dialog.
    const CTansuiArc& m_t;
};

} // namespace

bool CTansuiKeisanJoukenDlg::Values::operator==(const Values& o) const {
    auto same = [](const auto& a, const auto& b) { return std::equal(a.begin(), a.end(), b.begin(), Same); };
    return method == o.method && calc == o.calc && same(level, o.level) && same(rest, o.rest) &&
           same(fs, o.fs) && same(kh, o.kh);
}

CTansuiKeisanJoukenDlg::Values CTansuiKeisanJoukenDlg::From(const CTansuiData& d) {
    Values v;
    v.method = d.GetMethodCode();
    v.calc = d.GetCalcMethod();
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        v.level[i] = d.m_aLevel[i].dElevation;
        v.rest[i] = d.m_aLevel[i].dDownRest;
    }
    const CTansuiBase& b = *d.GetTansuiBase();
    // Index 0 and 1 of both pairs must match the label order in the constructor and the
    // assignments in WriteBack.
    v.fs = {b.m_dPlannedFsN, b.m_dPlannedFsQ};
    v.kh = {b.m_dKhUp, b.m_dKhDown};
    return v;
}

CTansuiKeisanJoukenDlg::CTansuiKeisanJoukenDlg(QWidget* parent) : CCalcLibDlg(parent) {
    setWindowTitle(QStringLiteral("湛水斜面計算 - 計算条件"));
    auto* layout = new QGridLayout(this);
    int row = 0;
    layout->addWidget(new QLabel(QStringLiteral("計算式"), this), row, 0);
    m_pMethod = new QComboBox(this);
    for (const char* m : kMethods)
        m_pMethod->addItem(QString::fromUtf8(m));
    // The row counter advances with the last widget of a row, so the label before it still uses
    // the same row.
    layout->addWidget(m_pMethod, row++, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("計算方法"), this), row, 0);
    m_pCalc = new QComboBox(this);
    m_pCalc->addItems({QStringLiteral("残留間隙水圧の残留率を設定"), QStringLiteral("残留水位ラインを設定")});
    layout->addWidget(m_pCalc, row++, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("湛水標高(m)"), this), row, 1);
    layout->addWidget(new QLabel(QStringLiteral("下降時の残留率(%)"), this), row++, 2);
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        layout->addWidget(new QLabel(QString::fromUtf8(kLevelNames[i]), this), row, 0);
        m_pLevel[i] = NewNumber(3);
        m_pRest[i] = NewNumber(1);
        layout->addWidget(m_pLevel[i], row, 1);
        layout->addWidget(m_pRest[i], row++, 2);
    }
    const char* fsNames[] = {"計画安全率（常時）", "計画安全率（地震時）"};
    const char* khNames[] = {"水平震度（上昇時）", "水平震度（下降時）"};
    for (int k = 0; k < 2; ++k) {
        layout->addWidget(new QLabel(QString::fromUtf8(fsNames[k]), this), row, 0);
        m_pFs[k] = NewNumber(3);
        layout->addWidget(m_pFs[k], row++, 1);
    }
    for (int k = 0; k < 2; ++k) {
        layout->addWidget(new QLabel(QString::fromUtf8(khNames[k]), this), row, 0);
        m_pKh[k] = NewNumber(3);
        layout->addWidget(m_pKh[k], row++, 1);
    }
    FinishLayout(layout, row);
}

// With null data the snapshot keeps its previous values, Differs reports false and WriteBack does
// nothing.
void CTansuiKeisanJoukenDlg::SetData(CTansuiData* data) {
    m_pData = data;
    if (data)
        m_v = From(*data);
}

void CTansuiKeisanJoukenDlg::OnInitDialog() {
    m_pMethod->setCurrentIndex(m_v.method);
    m_pCalc->setCurrentIndex(m_v.calc);
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        m_pLevel[i]->SetValue(m_v.level[i]);
        m_pRest[i]->SetValue(m_v.rest[i]);
    }
    for (int k = 0; k < 2; ++k) {
        m_pFs[k]->SetValue(m_v.fs[k]);
        m_pKh[k]->SetValue(m_v.kh[k]);
    }
}

// Gathers the input in a local copy and returns the refusal text at the first bad value. m_v is
// replaced only once everything has passed, so refused input leaves it as it was.
QString CTansuiKeisanJoukenDlg::ReadControls() {
    Values v;
    // A combo box without a selection gives -1, which becomes the first entry.
    v.method = std::max(0, m_pMethod->currentIndex());
    v.calc = std::max(0, m_pCalc->currentIndex());
    bool any = false;
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        v.level[i] = m_pLevel[i]->GetValue();
        v.rest[i] = m_pRest[i]->GetValue();
        // One valid elevation among the levels is enough; the others may stay blank.
        any = any || IsValidValue(v.level[i]);
        // The limits themselves are accepted: 0 and 100 pass, 100.5 is refused, and a blank rate
        // passes too.
        if (IsValidValue(v.rest[i]) && (v.rest[i] < 0.0 || v.rest[i] > 100.0))
            return QStringLiteral("残留率には 0～100 の値を入力してください。");
    }
    if (!any)
        return QStringLiteral("湛水標高を入力してください。");
    for (int k = 0; k < 2; ++k) {
        v.fs[k] = m_pFs[k]->GetValue();
        v.kh[k] = m_pKh[k]->GetValue();
        // A blank safety factor is allowed, but an entered 0 is refused.
        if (IsValidValue(v.fs[k]) && v.fs[k] <= 0.0)
            return QStringLiteral("計画安全率には 0 より大きい値を入力してください。");
    }
    m_v = v;
    return QString();
}

bool CTansuiKeisanJoukenDlg::Differs() const {
    return m_pData && !(From(*m_pData) == m_v);
}

void CTansuiKeisanJoukenDlg::WriteBack() {
    if (!m_pData)
        return;
    m_pData->SetMethodCode(m_v.method);
    m_pData->SetCalcMethod(m_v.calc);
    for (int i = 0; i < CTansuiData::kLevels; ++i) {
        m_pData->m_aLevel[i].dElevation = m_v.level[i];
        m_pData->m_aLevel[i].dDownRest = m_v.rest[i];
    }
    CTansuiBase& b = *m_pData->GetTansuiBase();
    b.m_dPlannedFsN = m_v.fs[0];
    b.m_dPlannedFsQ = m_v.fs[1];
    b.m_dKhUp = m_v.kh[0];
    b.m_dKhDown = m_v.kh[1];
}

void InstallTansuiDialogs() {
    CTansuiArc::SetJoukenDlg([](CTansuiArc& t) {
        CTansuiKeisanJoukenDlg dlg;
        dlg.SetData(t.GetTansuiData());
        // Confirmation is tied to the arc already holding a result.
        dlg.SetConfirmMessage(t.IsResult() > 0, CCalcLibDlg::DefaultConfirmMessage());
        return dlg.DoModal() == IDOK ? 1 : 0;
    });
    CTansuiArc::SetZuDlg([](CTansuiArc& t) {
        // The dialog changes nothing, so 1 is returned however it was closed.
        CTansuiZuDlg dlg(t);
        RunCalcModal(&dlg);
        return 1;
    });
}
