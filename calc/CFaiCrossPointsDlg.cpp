/*
 * Offers the crossing points of the chart's lines as candidate pairs and hands back the one
 * picked; a separate dialog shows a fixed notice with a painted sample grid. The caller fills
 * m_points before exec, OnInitDialog turns point i into grid row i + 1, and OnOK reads the active
 * row back into the result members. Since the values come from the cell text, the caller receives
 * the numbers as displayed, not the full precision of the points.
 */
#include "CFaiCrossPointsDlg.h"

#include "DvkInputTypes.h"
#include "ResultDetailDlg.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"

#include "DialogKeys.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

CCFaiCrossPointsDlg::CCFaiCrossPointsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Cφ関係図上の交点一覧"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("現在の C,φ関係図上の交点一覧から、\n逆算値として採用したい値を選択してください。"),
        this));
    m_grid = new CSpreadSheet7(this);
    m_grid->SetMaxCols(3);
    m_grid->SetMaxRows(0);
    // Selecting whole rows suits the choice, because OnOK looks only at the row and not at the
    // column.
    m_grid->SetRowSelectMode(true);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK (選択)"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Goes through OnOK rather than accept, so that the pair is stored before the dialog closes.
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    InstallEnterMovesFocus(this);
}

CCFaiCrossPointsDlg::~CCFaiCrossPointsDlg() = default;

// The grid is filled before the modal loop starts. With m_bShow at 0 the loop must not be entered,
// because the reject made during filling comes too early to end it.
int CCFaiCrossPointsDlg::exec() {
    OnInitDialog();
    if (!m_bShow)
        return QDialog::Rejected;
    return QDialog::exec();
}

void CCFaiCrossPointsDlg::OnInitDialog() {
    m_grid->SetText(
        1, 0, CUnitFilter::IsEnableSIUnit() ? QStringLiteral("C (kN/m2)") : QStringLiteral("C (tf/m2)"));
    m_grid->SetText(2, 0, QStringLiteral("tanφ"));
    m_grid->SetText(3, 0, QStringLiteral("φ (°)"));
    const int n = m_points.GetSize();
    m_grid->SetMaxRows(n);
    for (int i = 0; i < n; ++i) {
        const CDPoint* p = m_points.GetAt(i);
        // Phi is worked out from the rounded tangent, so the two columns agree: 0.5 gives about
        // 26.57 degrees.
        const double t = CUnitFilter::GetRoundRevTanFai(p->x);
        // The points hold tan phi in x and C in y, whereas the list shows C first.
        m_grid->SetText(
            1, i + 1, CUnitFilter::FormatFixed(CUnitFilter::GetRoundRevC(p->y), CUnitFilter::ValidDigit(3)));
        m_grid->SetText(2, i + 1, CUnitFilter::FormatFixed(t, CUnitFilter::ValidDigit(11)));
        m_grid->SetText(3, i + 1,
                        CUnitFilter::FormatFixed(std::atan(t) / DVK_PI * 180.0, CUnitFilter::ValidDigit(10)));
    }
    m_grid->FitWidthToColumns();
    if (!m_bShow)
        reject();
}

void CCFaiCrossPointsDlg::OnOK() {
    const long r = m_grid->GetActiveRow();
    // Row 0 is the heading. Without a valid row the result members keep what they held, and the
    // dialog still ends with IDOK.
    if (r > 0 && r <= m_points.GetSize()) {
        bool okC = false, okT = false;
        const double c = m_grid->GetText(1, r).toDouble(&okC);
        const double t = m_grid->GetText(2, r).toDouble(&okT);
        m_dC = okC ? c : DVK_NODATA;
        m_dTanFai = okT ? t : DVK_NODATA;
        // Computed from the tangent just read instead of from column 3, which avoids a second
        // rounding of phi.
        m_dFai = okT ? std::atan(t) / DVK_PI * 180.0 : DVK_NODATA;
    }
    done(IDOK);
}

CErrMsgTakuchiDlg::CErrMsgTakuchiDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("入力確認：宅地防災マニュアル"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("すべり面区間の強度指定に［逆算］が設定されています。"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("入力画面（すべり面座標）に戻り、座標入力されている箇所の強度を"), this));
    // The red words and the rest of the sentence are separate labels side by side; the stretch
    // keeps them together at the left.
    auto* line = new QHBoxLayout;
    auto* red = new QLabel(QStringLiteral("［逆算］以外に変更"), this);
    red->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    line->addWidget(red);
    line->addWidget(new QLabel(QStringLiteral("してください。"), this));
    line->addStretch(1);
    layout->addLayout(line);
    layout->addWidget(new QLabel(QStringLiteral("※すべり面強度の入力例"), this));
    auto* picture = new QLabel(this);
    picture->setPixmap(ExamplePicture());
    layout->addWidget(picture);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QPixmap CErrMsgTakuchiDlg::ExamplePicture() {
    // A sketch of the slip-surface grid: the strength column with a changed entry marked.
    QPixmap pm(290, 238);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    const QString heads[] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("形状"),
                             QStringLiteral("強度")};
    // Four points bound three segments, so the last row has no shape or strength.
    const QString rows[][4] = {
        {QStringLiteral("10.000"), QStringLiteral("20.000"), QStringLiteral("直線"),
         QStringLiteral("地層値")},
        {QStringLiteral("25.000"), QStringLiteral("14.000"), QStringLiteral("直線"),
         QStringLiteral("地層値")},
        {QStringLiteral("40.000"), QStringLiteral("9.000"), QStringLiteral("直線"), QStringLiteral("指定１")},
        {QStringLiteral("50.000"), QStringLiteral("10.000"), QString(), QString()}};
    // The table has to fit the 290 by 238 picture: four columns end at x = 8 + 4 * 68 = 280, and
    // the heading plus four rows end at y = 20 + 5 * 36 = 200.
    const int colW = 68, rowH = 36, x0 = 8, y0 = 20;
    for (int c = 0; c < 4; ++c)
        p.drawText(QRect(x0 + c * colW, y0, colW, rowH), Qt::AlignCenter, heads[c]);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const QRect cell(x0 + c * colW, y0 + (r + 1) * rowH, colW, rowH);
            p.drawRect(cell);
            p.drawText(cell, Qt::AlignCenter, rows[r][c]);
        }
    // Drawn last to lie over the black cell borders. It surrounds the three filled strength cells,
    // from y = 56 to 164.
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.drawRect(QRect(x0 + 3 * colW, y0 + rowH, colW, 3 * rowH));
    return pm;
}
