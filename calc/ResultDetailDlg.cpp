/*
 * Lays out a tabbed dialog that shows one case as value grids or as a painted diagram. Filling it
 * is left to InitDialog, which exec runs while m_bInitDone is false. Static helpers build
 * CResultRow records, mark the columns that do not apply and turn a row into grid cells or
 * tab-separated text. Rows must be in the list before ApplyQuake runs, since it marks only what is
 * there. The selected tab and the seismic radio button decide what a repaint draws, and without
 * m_pCase the case grid and the diagram stay empty.
 */
#include "ResultDetailDlg.h"

#include "CalcCaseCompute.h"

#include "FormatResultValue.h"
#include "SliceRuGraph.h"

#include "CalcDriver.h"
#include "Case.h"
#include "SliceList.h"
#include "ConditionList.h"
#include "Shape.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

const QColor kGrey(208, 208, 208);

// The diagram frame of page 1: the dialog draws into it on every paint.
class CDiagramFrame : public QWidget {
public:
    explicit CDiagramFrame(CResultDetailDlg* dlg) : QWidget(dlg), m_pDlg(dlg) { setMinimumSize(420, 360); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_pDlg->DrawDiagram(&p, rect());
    }

private:
    // The dialog is also the Qt parent that deletes this frame, so the frame must not delete it.
    CResultDetailDlg* m_pDlg;
};

} // namespace

// valueRows fixes both the row count and the minimum height of the value grid, so it has to cover
// all the rows a subclass writes.
CResultDetailDlg::CResultDetailDlg(QWidget* parent, int valueRows) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    m_tab = new QTabBar(this);
    layout->addWidget(m_tab);

    m_lblCase = new QLabel(QStringLiteral("ケース情報"), this);
    layout->addWidget(m_lblCase);
    m_gridCase = new CSpreadSheet7(this);
    m_gridCase->SetMaxCols(5);
    m_gridCase->SetMaxRows(1);
    const QString caseHeads[5] = {QStringLiteral("ケース名"), QStringLiteral("地形"),
                                  QStringLiteral("すべり面"), QStringLiteral("水位"), QStringLiteral("荷重")};
    // Row 0 is the header and columns count from 1, so caseHeads[0] goes to column 1.
    for (int c = 0; c < 5; ++c)
        m_gridCase->SetText(c + 1, 0, caseHeads[c]);
    m_gridCase->SetHeadersVisible(true, false);
    m_gridCase->SetRowSelectMode(true);
    layout->addWidget(m_gridCase);

    auto* valuesHead = new QHBoxLayout;
    m_lblValues = new QLabel(QStringLiteral("設定値・計算値"), this);
    valuesHead->addWidget(m_lblValues);
    valuesHead->addStretch();
    m_btnCopyValues = new QPushButton(this);
    m_btnCopyValues->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_btnCopyValues->setToolTip(QStringLiteral("データをクリップボードにコピー"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter could
    // trigger the copy.
    m_btnCopyValues->setAutoDefault(false);
    valuesHead->addWidget(m_btnCopyValues);
    layout->addLayout(valuesHead);

    m_gridValues = new CSpreadSheet7(this);
    m_gridValues->SetMaxCols(6);
    m_gridValues->SetMaxRows(valueRows);
    const QString valueHeads[6] = {QStringLiteral("項目"), QStringLiteral("説明"), QStringLiteral("記号"),
                                   QStringLiteral("単位"), QStringLiteral("常時"), QStringLiteral("地震時")};
    for (int c = 0; c < 6; ++c)
        m_gridValues->SetText(c + 1, 0, valueHeads[c]);
    m_gridValues->SetHeadersVisible(true, false);
    m_gridValues->SetRowSelectMode(true);
    layout->addWidget(m_gridValues, 1);
    m_gridCase->FitWidthToColumns();
    // the case grid has one row: it takes no more height than that row
    QTableWidget* caseView = m_gridCase->View();
    // The scroll bar's height is included so that a horizontal scroll bar, when it appears, does
    // not cover the only row.
    m_gridCase->setFixedHeight(caseView->horizontalHeader()->sizeHint().height() +
                               m_gridCase->GetRowHeight(1) + 2 * caseView->frameWidth() +
                               caseView->horizontalScrollBar()->sizeHint().height());
    m_gridValues->FitWidthToColumns();
    // every value row is visible without scrolling
    QTableWidget* valueView = m_gridValues->View();
    // Row 1 stands for all rows here, so the sum holds only while the rows are equally high.
    m_gridValues->setMinimumHeight(valueView->horizontalHeader()->sizeHint().height() +
                                   valueRows * m_gridValues->GetRowHeight(1) + 2 * valueView->frameWidth());

    m_stcDiagram = new CDiagramFrame(this);
    layout->addWidget(m_stcDiagram, 1);
    auto* states = new QHBoxLayout;
    m_rbNormal = new QRadioButton(QStringLiteral("常時"), this);
    m_rbQuake = new QRadioButton(QStringLiteral("地震時"), this);
    states->addWidget(m_rbNormal);
    states->addWidget(m_rbQuake);
    states->addStretch();
    layout->addLayout(states);

    auto* buttons = new QHBoxLayout;
    m_btnCopySlices = new QPushButton(QStringLiteral("スライス情報をコピー"), this);
    m_btnCopySlices->setAutoDefault(false);
    m_btnClose = new QPushButton(QStringLiteral("閉じる"), this);
    buttons->addWidget(m_btnCopySlices);
    buttons->addStretch();
    buttons->addWidget(m_btnClose);
    layout->addLayout(buttons);

    // The dialog starts in the state of page 0. SetPages blocks the tab's signals and relies on
    // this, because no page change is reported for the first page.
    m_stcDiagram->hide();
    m_rbNormal->hide();
    m_rbQuake->hide();

    connect(m_tab, &QTabBar::currentChanged, this, [this](int) { OnSelchangeTab(); });
    // clicked comes from the user only; a setChecked call, as in UpdateStateButtons, does not
    // repaint the diagram.
    connect(m_rbNormal, &QRadioButton::clicked, this, [this] { OnStateButton(); });
    connect(m_rbQuake, &QRadioButton::clicked, this, [this] { OnStateButton(); });
    connect(m_btnCopyValues, &QPushButton::clicked, this, [this] { OnCopyValues(); });
    connect(m_btnCopySlices, &QPushButton::clicked, this, [this] { OnCopySliceInfo(); });
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CResultDetailDlg::~CResultDetailDlg() = default;

int CResultDetailDlg::exec() {
    // exec only reads the flag. An InitDialog that leaves it false is run again at the next exec,
    // and a caller that ran InitDialog itself avoids a second filling only if the flag was set.
    if (!m_bInitDone)
        InitDialog();
    return QDialog::exec();
}

QString CResultDetailDlg::GridUnit(CResultRow::Unit u) {
    // The unit system is read at each call, so texts already in the grid keep their old unit until
    // the row is written again.
    const bool si = CUnitFilter::IsEnableSIUnit();
    switch (u) {
    case CResultRow::Force:
        return si ? QStringLiteral("kN/m") : QStringLiteral("tf/m");
    case CResultRow::Stress:
        return si ? QStringLiteral("kN/㎡") : QStringLiteral("tf/㎡");
    case CResultRow::Length:
        return QStringLiteral("ｍ");
    case CResultRow::Area:
        return QStringLiteral("㎡");
    case CResultRow::Degree:
        return QStringLiteral("°");
    case CResultRow::Moment:
        return si ? QStringLiteral("kN・m/m") : QStringLiteral("tf・m/m");
    // None leaves the switch and gives a null text, which makes an empty unit cell.
    case CResultRow::None:
        break;
    }
    return QString();
}

// Differs from the grid in two kinds: Length uses a plain "m" instead of the full-width letter,
// and None gives a space so that the tab-separated field is not empty.
QString CResultDetailDlg::ClipUnit(CResultRow::Unit u) {
    switch (u) {
    case CResultRow::Length:
        return QStringLiteral("m");
    case CResultRow::None:
        return QStringLiteral(" ");
    default:
        return GridUnit(u);
    }
}

void CResultDetailDlg::SetDashCell(CSpreadSheet7* grid, long col, long row) {
    grid->SetText(col, row, QStringLiteral("---"));
    grid->SetAlignment(col, row, Qt::AlignCenter);
}

void CResultDetailDlg::SetValueCell(CSpreadSheet7* grid, long col, long row, double value, int cls,
                                    bool missing) {
    // Missing values are centred, while a present value out of range also reads "########" but is
    // right-aligned by the path below. For example, class 3 missing gives "---" and class 13
    // missing gives "########".
    if (missing) {
        grid->SetText(col, row, IsStrengthClass(cls) ? QStringLiteral("---") : QStringLiteral("########"));
        grid->SetAlignment(col, row, Qt::AlignCenter);
        return;
    }
    grid->SetText(col, row, ResultValueText(value, cls));
    grid->SetAlignment(col, row, Qt::AlignRight | Qt::AlignVCenter);
}

QString CResultDetailDlg::RowLead(const CResultRow& r) {
    // The trailing tab lets a caller append RowValue directly. The Fs row gives group,
    // description, "Fs" and a space, each followed by a tab.
    return r.group + QLatin1Char('\t') + r.desc + QLatin1Char('\t') + r.sym + QLatin1Char('\t') +
           ClipUnit(r.unit) + QLatin1Char('\t');
}

QString CResultDetailDlg::RowValue(const CResultRow& r, int column) {
    // The na flag wins over the value, so whatever is stored in v for such a column is never
    // formatted. " - " marks a column that does not apply, "-" a missing strength value.
    return r.na[column] ? QStringLiteral(" - ") : FormatResultValue(r.v[column], r.cls);
}

// Column 1, the group, is not touched here. Index k maps to column 5 + k: 0 is the ordinary state
// in column 5, 1 the seismic state in column 6.
void CResultDetailDlg::WriteRow(long row, const CResultRow& r, bool (*isMissing)(double)) {
    m_gridValues->SetText(2, row, r.desc);
    m_gridValues->SetText(3, row, r.sym);
    m_gridValues->SetText(4, row, GridUnit(r.unit));
    for (int k = 0; k < 2; ++k) {
        if (r.na[k])
            SetDashCell(m_gridValues, 5 + k, row);
        else
            SetValueCell(m_gridValues, 5 + k, row, r.v[k], r.cls, isMissing(r.v[k]));
        // The decimals are set for dash cells too, so the cell's format follows the row's class
        // whatever it shows.
        m_gridValues->SetDecimals(5 + k, row, CUnitFilter::ValidDigit(r.cls));
    }
}

void CResultDetailDlg::ShadeColumns(bool ordinaryOff, bool seismicOff) {
    const long rows = m_gridValues->GetMaxRows();
    // Both columns are painted on each call, white included, so a column greyed earlier is
    // restored when its state applies again.
    m_gridValues->SetBlockBackColor(5, 1, 5, rows, ordinaryOff ? kGrey : QColor(Qt::white));
    m_gridValues->SetBlockBackColor(6, 1, 6, rows, seismicOff ? kGrey : QColor(Qt::white));
}

void CResultDetailDlg::FillCaseGrid() {
    if (!m_pCase)
        return;
    // Slip surface and water level read "なし" when the case has no active shape, whereas a missing
    // topography below leaves its cell blank.
    const auto name = [this](int kind) {
        CShape* s = m_pCase->GetActiveShape(kind, m_pConditionList);
        return s ? s->GetName() : QStringLiteral("なし");
    };
    m_gridCase->SetText(1, 1, m_pCase->GetCaseName());
    CShape* topo = m_pCase->GetActiveShape(SHAPE_TOPOGRAPH, m_pConditionList);
    m_gridCase->SetText(2, 1, topo ? topo->GetName() : QString());
    m_gridCase->SetText(3, 1, name(SHAPE_SLIDEFACE));
    m_gridCase->SetText(4, 1, name(SHAPE_WATERLEVEL));
    // Only the index of the active load is tested: 0 or above counts as present, and no name is
    // shown.
    m_gridCase->SetText(
        5, 1, m_pCase->GetActive(SHAPE_OVERLOAD) >= 0 ? QStringLiteral("あり") : QStringLiteral("なし"));
}

void CResultDetailDlg::SetPages(const QString& page1) {
    // Removing and adding tabs changes the current index; with signals on, OnSelchangeTab would
    // run on a half-built tab bar. The blocker also silences setCurrentIndex(0), so a call made
    // while page 1 is showing must be followed by OnSelchangeTab.
    const QSignalBlocker block(m_tab);
    while (m_tab->count() > 0)
        m_tab->removeTab(0);
    m_tab->addTab(QStringLiteral("設定値・計算値"));
    m_tab->addTab(page1);
    m_tab->setCurrentIndex(0);
}

void CResultDetailDlg::SelectPage(int page) {
    m_tab->setCurrentIndex(page);
    // QTabBar reports only a real change of index, so this call is needed when the page is already
    // selected. After a real change the handler runs twice, with the same result.
    OnSelchangeTab();
}

void CResultDetailDlg::OnSelchangeTab() {
    // Any index other than 1 counts as the value page, including -1 for a tab bar without tabs.
    const bool values = m_tab->currentIndex() != 1;
    for (QWidget* w : {static_cast<QWidget*>(m_gridCase), static_cast<QWidget*>(m_gridValues),
                       static_cast<QWidget*>(m_btnCopyValues), static_cast<QWidget*>(m_lblCase),
                       static_cast<QWidget*>(m_lblValues)})
        w->setVisible(values);
    m_stcDiagram->setVisible(!values);
    // Passing false keeps the state the user chose when switching between pages.
    UpdateStateButtons(false);
}

bool CResultDetailDlg::IsStateButtonMode() const {
    // Seismic mode 1 computes both states, so only then is there a choice to offer; ApplyQuake
    // blanks one column for mode 0 or 2.
    return m_pCase && m_pCase->GetQuake() == 1 && !m_pCase->IsCalcBishopJanbu() &&
           !m_pCase->IsTansuiKeisanModeNow();
}

void CResultDetailDlg::UpdateStateButtons(bool reset) {
    const bool show = IsStateButtonMode() && m_tab->currentIndex() == 1;
    m_rbNormal->setVisible(show);
    m_rbQuake->setVisible(show);
    if (reset && m_pCase) {
        // The buttons are set even while hidden, because DrawDiagram reads the seismic one
        // regardless. In mode 2 it is checked, so the seismic diagram is drawn without any button
        // on screen.
        const bool quake = m_pCase->GetQuake() == 2;
        m_rbNormal->setChecked(!quake);
        m_rbQuake->setChecked(quake);
    }
}

void CResultDetailDlg::OnCopyValues() {
    const QString text = ValuesText();
    // The test is for null, not empty: an empty but non-null text is still passed to the
    // clipboard.
    if (!text.isNull())
        SetClipboardText(text);
}

void CResultDetailDlg::OnCopySliceInfo() {
    const QString text = SliceInfoText();
    if (!text.isNull())
        SetClipboardText(text);
}

void CResultDetailDlg::OnStateButton() {
    update();
    m_stcDiagram->update();
}

std::vector<CResultRow> CResultDetailDlg::SafetyRows(const CCase* c, double FsN, double FsQ, double PrN,
                                                     double PrQ, bool (*planMissing)(double)) {
    using U = CResultRow::Unit;
    // A missing planned Fs turns off p.Fs and Pr of its own column only. With the ordinary one
    // missing, column 0 of both rows does not apply while column 1 keeps its values; the Fs row is
    // unaffected.
    const bool offN = planMissing(c->m_dPlanFs), offQ = planMissing(c->m_dPlanFsQuake);
    return {
        {QStringLiteral("安全率"), QStringLiteral("安全率"), QStringLiteral("Fs"), U::None, 13, {FsN, FsQ}},
        {QStringLiteral("抑止力"),
         QStringLiteral("計画安全率"),
         QStringLiteral("p.Fs"),
         U::None,
         14,
         {c->m_dPlanFs, c->m_dPlanFsQuake},
         {offN, offQ}},
        {QStringLiteral(" "),
         QStringLiteral("必要抑止力"),
         QStringLiteral("Pr"),
         U::Force,
         25,
         {PrN, PrQ},
         {offN, offQ}},
    };
}

// Appends six rows whatever the calculation kind, since both choices below swap a row rather than
// drop one. L, A, f0, P and U have the same value in both columns; T, S and N have a seismic total
// of their own.
void CResultDetailDlg::AppendSumRows(std::vector<CResultRow>& rows, const CSliceList& list, const CCase* c) {
    using U = CResultRow::Unit;
    const int kind = c->m_nCalcKind;
    const QString blank = QStringLiteral(" ");
    rows.push_back({QStringLiteral("合計参考値"),
                    QStringLiteral("すべり面長"),
                    QStringLiteral("L"),
                    U::Length,
                    22,
                    {list.GetTotalL(), list.GetTotalL()}});
    rows.push_back({blank,
                    QStringLiteral("スライス面積"),
                    QStringLiteral("A"),
                    U::Area,
                    1,
                    {list.GetTotalA(), list.GetTotalA()}});
    rows.push_back({blank,
                    QStringLiteral("すべり力"),
                    QStringLiteral("T"),
                    U::Force,
                    29,
                    {list.GetTotalT(), list.GetTotalTTe()}});
    rows.push_back({blank,
                    QStringLiteral("すべり抵抗力"),
                    QStringLiteral("S"),
                    U::Force,
                    28,
                    {list.GetTotalS(), list.GetTotalSe()}});
    // Both Janbu kinds replace N by f0, but the P row below is limited to CALC_JANBU with type 1,
    // so CALC_SHIN_JANBU shows f0 together with U.
    if (kind == CALC_JANBU || kind == CALC_SHIN_JANBU)
        rows.push_back({blank,
                        QStringLiteral("修正係数"),
                        QStringLiteral("f0"),
                        U::None,
                        9,
                        {list.GetF0(), list.GetF0()}});
    else
        rows.push_back({blank,
                        QStringLiteral("法線力"),
                        QStringLiteral("N"),
                        U::Force,
                        24,
                        {list.GetTotalN(), list.GetTotalNNe()}});
    if (kind == CALC_JANBU && c->m_nJanbuType == 1)
        rows.push_back({blank,
                        QStringLiteral("浸透水圧"),
                        QStringLiteral("P"),
                        U::Force,
                        31,
                        {list.GetTotalP(), list.GetTotalP()}});
    else
        rows.push_back({blank,
                        QStringLiteral("間隙水圧"),
                        QStringLiteral("U"),
                        U::Force,
                        31,
                        {list.GetTotalU(), list.GetTotalU()}});
}

void CResultDetailDlg::ApplyQuake(std::vector<CResultRow>& rows, const CCase* c) {
    const long quake = c->GetQuake();
    for (auto& r : rows) {
        // The flags are only ever added, so a column already turned off by SafetyRows stays off.
        // Mode 0 turns off the seismic column, mode 2 the ordinary one, and mode 1 neither.
        r.na[0] = r.na[0] || quake == 2;
        r.na[1] = r.na[1] || quake == 0;
    }
}

void CResultDetailDlg::DrawDiagram(QPainter* dc, const QRect& rc) {
    if (!m_pCase || m_tab->currentIndex() != 1)
        return;
    CWaitCursor wait;
    // The driver and the graph are built anew for each paint, so the diagram follows the current
    // case without any cached state, at the cost of repeating the work on every repaint.
    CCalcDriver drv;
    drv.SetDataPtr(m_pCase, m_pConditionList);
    CSliceRuGraph graph;
    graph.m_bQuake = m_rbQuake->isChecked() ? 1 : 0;
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to pass the outer
    // edge: a frame 420 wide at left 0 has right() 419 and passes 420.
    graph.SetDrawArea(rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1, dc);
    DrawGraph(graph, drv);
}

// An override gets a driver already bound to the case and a graph with its state and area set, and
// has only to choose what is drawn.
void CResultDetailDlg::DrawGraph(CSliceRuGraph& graph, CCalcDriver& drv) {
    graph.Draw(&drv);
}
