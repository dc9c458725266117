/*
 * Shows the site's registered stability results in a grid, recomputes them with the current input
 * on opening, and passes the chosen one on to print, drawing and detail functions. The constructor
 * builds and wires the widgets; InitDialog fills them, so the condition list, frame and opening
 * mode have to be set in between. Grid rows are 1-based and map to result index row - 1. Deleting
 * and sorting change the site's list, refill the grid and then run the row selection again, which
 * resets the print controls and rewrites the XML file. Closing stores the print items, removes
 * that file and restores the rounding mode.
 */
#include "SaftyItiranDlg.h"

#include "Site.h"
#include "AppIdentity.h"
#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinView.h"
#include "DialogKeys.h"
#include "FormatResultValue.h"
#include "MainFrm.h"
#include "Messages.h"
#include "MessageBox.h"
#include "PathUtil.h"
#include "ResultDetailDlg.h"
#include "SliceList.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"
#include "XmlNode.h"
#include "resource.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <vector>

// The position in this table is the print item number and is shared with kItemTexts and
// g_nStabPrintItem, so the three must keep the same order. Items 0-4 sit in the report group, 5
// stands alone, 6-10 are the detail data and 11 is the case name option.
const int CSaftyItiranDlg::kItemIds[12] = {1218, 1326, 1220, 1226, 1228, 1221,
                                           1222, 1223, 1219, 1224, 1225, 1229};

namespace {

const QColor kGrey(208, 208, 208);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QString kNone = QStringLiteral("---");

// Kept as UTF-8 bytes and decoded with QString::fromUtf8 where the check boxes are made; the
// source file therefore has to stay UTF-8.
const char* const kItemTexts[12] = {"総括表",
                                    "計算条件",
                                    "逆計算",
                                    "安全率･必要抑止力",
                                    "有効抵抗力",
                                    "計算結果比較一覧",
                                    "入力座標･ボーリング",
                                    "荷重･地質･指定強度",
                                    "スライス集計表",
                                    "スライス詳細集計表/\n上載荷重集計表",
                                    "スライス座標一覧",
                                    "ケース名も印刷"};

// The copy button's picture: two overlapping sheets.
QIcon CopyIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(Qt::white);
    // The white brush fills both sheets, so the second one, drawn later, covers the overlapping
    // corner of the first.
    p.drawRect(1, 1, 9, 10);
    p.drawRect(5, 4, 9, 10);
    // Three text lines on the front sheet, at y = 7, 9 and 11.
    for (int y = 7; y <= 11; y += 2)
        p.drawLine(7, y, 12, y);
    return QIcon(pm);
}

// The text of the class as the screens show it; empty for a missing value.
QString ValueText(double value, int valueClass) {
    // Unlike SetValueCell, a missing value becomes an empty text instead of "Error!", and no
    // RoundUnit step is applied before formatting.
    if (value == DVK_NODATA)
        return QString();
    return CUnitFilter::ValidValStr(value, valueClass);
}

// The planned Fs rounded and written with the class of Fs.
QString PlanFsText(double value) {
    return CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(value, 13), 13);
}

// Accepts null and answers false for it. Results for which this is true have their print controls
// switched off.
bool IsFreeWaterJanbu(const CCase* c) {
    return c && c->m_nCalcKind == CALC_JANBU && c->m_nJanbuType == 1;
}

} // namespace

// Creates the controls and their connections without reading any result. Each control that is
// looked up later is entered in m_controls under its id, which is how Control and Button find it.
CSaftyItiranDlg::CSaftyItiranDlg(CSite& site, QWidget* parent) : QDialog(parent), m_site(site) {
    setWindowTitle(QStringLiteral("計算結果一覧と印刷"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_pNewest = new QLabel(QStringLiteral("最新の計算結果は青色で表示されています"), this);
    m_pNewest->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
    m_controls[IDC_NEWEST_LABEL] = m_pNewest;
    top->addWidget(m_pNewest);
    top->addStretch();
    auto* copy = new QPushButton(this);
    copy->setIcon(CopyIcon());
    copy->setToolTip(QStringLiteral("データをクリップボードにコピー"));
    m_controls[IDC_COPY] = copy;
    top->addWidget(copy);
    layout->addLayout(top);

    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->SetMaxCols(colCount);
    m_pGrid->SetMaxRows(0);
    m_pGrid->SetRowSelectMode(true);
    m_pGrid->SetText(colCF, 0, QStringLiteral("C,φ番号"));
    m_pGrid->SetText(colCase, 0, QStringLiteral("ケース"));
    m_pGrid->SetText(colMethod, 0, QStringLiteral("計算式"));
    m_pGrid->SetColWidth(colCase, 16);
    m_pGrid->SetColWidth(colMethod, 20);
    m_pGrid->SetRowHeight(0, 36);
    m_pGrid->setMinimumHeight(220);
    m_pGrid->FitWidthToColumns();
    m_controls[IDC_GRID] = m_pGrid;
    layout->addWidget(m_pGrid);
    m_pFailedNote = new QLabel(QStringLiteral("赤色の結果は現在の入力データでは計算できません"), this);
    m_pFailedNote->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    m_pFailedNote->hide();
    layout->addWidget(m_pFailedNote);

    // Creates a push button and registers it in one step; an id left out of m_controls would give
    // a null pointer in the connection loop further down.
    auto button = [this](int id, const QString& text, QWidget* parent) {
        auto* b = new QPushButton(text, parent);
        m_controls[id] = b;
        return b;
    };
    auto check = [this](int id, const QString& text, QWidget* parent) {
        auto* b = new QCheckBox(text, parent);
        m_controls[id] = b;
        return b;
    };

    auto* middle = new QHBoxLayout;
    auto* items = new QGroupBox(QStringLiteral("印刷項目"), this);
    m_controls[IDC_GROUP_ITEMS] = items;
    auto* itemsLayout = new QGridLayout(items);
    auto* report = new QGroupBox(QStringLiteral("安定計算報告書"), items);
    m_controls[IDC_GROUP_REPORT] = report;
    auto* reportLayout = new QVBoxLayout(report);
    // Items 0-4; the bounds here and in the detail loop follow the item numbering of kItemIds.
    for (int i = 0; i <= 4; ++i)
        reportLayout->addWidget(check(kItemIds[i], QString::fromUtf8(kItemTexts[i]), report));
    reportLayout->addWidget(button(IDC_SELECT_BUNKEN, QStringLiteral("基準選択"), report));
    itemsLayout->addWidget(report, 0, 0, 2, 1);
    itemsLayout->addWidget(check(kItemIds[5], QString::fromUtf8(kItemTexts[5]), items), 0, 1);
    auto* detail = new QGroupBox(QStringLiteral("詳細データ"), items);
    m_controls[IDC_GROUP_DETAIL] = detail;
    auto* detailLayout = new QVBoxLayout(detail);
    for (int i = 6; i <= 10; ++i)
        detailLayout->addWidget(check(kItemIds[i], QString::fromUtf8(kItemTexts[i]), detail));
    itemsLayout->addWidget(detail, 1, 1);
    itemsLayout->addWidget(check(kItemIds[11], QString::fromUtf8(kItemTexts[11]), items), 2, 0);
    itemsLayout->addWidget(check(IDC_PAGE_NUMBER, QStringLiteral("左上にページ数を印刷"), items), 2, 1);
    auto* allRow = new QHBoxLayout;
    allRow->addWidget(button(IDC_ALL_ON, QStringLiteral("全ON"), items));
    allRow->addWidget(button(IDC_ALL_OFF, QStringLiteral("全OFF"), items));
    itemsLayout->addLayout(allRow, 3, 0, 1, 2);
    middle->addWidget(items);

    auto* right = new QVBoxLayout;
    auto* section = new QGroupBox(QStringLiteral("安定解析断面図"), this);
    m_controls[IDC_GROUP_SECTION] = section;
    auto* sectionLayout = new QHBoxLayout(section);
    sectionLayout->addWidget(button(IDC_SINGLE_SECTION, QStringLiteral("単断面\n（１ケース）"), section));
    sectionLayout->addWidget(button(IDC_MULTI_SECTION, QStringLiteral("複数断面\n(安全率フロー)"), section));
    right->addWidget(section);
    right->addWidget(button(IDC_DETAIL, QStringLiteral("詳細情報と\n有効抵抗力図"), this));
    auto* tidy = new QGroupBox(QStringLiteral("結果の整理"), this);
    auto* tidyLayout = new QVBoxLayout(tidy);
    tidyLayout->addWidget(button(IDC_SORT, QStringLiteral("結果の並べ替え"), tidy));
    tidyLayout->addWidget(button(IDC_DELETE_ROW, QStringLiteral("選択行を消去"), tidy));
    tidyLayout->addWidget(button(IDC_DELETE_ALL, QStringLiteral("全て消去"), tidy));
    right->addWidget(tidy);
    right->addStretch();
    middle->addLayout(right);
    layout->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(button(IDC_PRINT, QStringLiteral("印刷"), this));
    bottom->addWidget(button(IDC_WORD, QStringLiteral("Word出力"), this));
    bottom->addWidget(button(IDC_INPUT_COORDS, QStringLiteral("入力座標データの出力"), this));
    bottom->addStretch();
    bottom->addWidget(button(IDC_CLOSE, QStringLiteral("閉じる"), this));
    layout->addLayout(bottom);

    Button(IDC_SORT)->setToolTip(QStringLiteral("Cφ番号およびケースタブの順に結果を並べ替えます"));
    Button(IDC_DELETE_ROW)->setToolTip(QStringLiteral("選択した結果ケースを削除します"));
    Button(IDC_DELETE_ALL)->setToolTip(QStringLiteral("全結果ケースを削除します"));

    // Pairs button ids with member functions so that one loop connects them. Each id must already
    // have been registered as a button, because the result of Button is passed to connect as it
    // is.
    const std::pair<int, void (CSaftyItiranDlg::*)()> handlers[] = {
        {IDC_COPY, &CSaftyItiranDlg::OnCopyList},
        {IDC_ALL_ON, &CSaftyItiranDlg::OnAllOn},
        {IDC_ALL_OFF, &CSaftyItiranDlg::OnAllOff},
        {IDC_DETAIL, &CSaftyItiranDlg::OnDetail},
        {IDC_SORT, &CSaftyItiranDlg::OnSortResults},
        {IDC_DELETE_ROW, &CSaftyItiranDlg::OnDeleteRow},
        {IDC_DELETE_ALL, &CSaftyItiranDlg::OnDeleteAll},
        {IDC_PRINT, &CSaftyItiranDlg::OnPrint},
        {IDC_WORD, &CSaftyItiranDlg::OnWordOutput},
        {IDC_INPUT_COORDS, &CSaftyItiranDlg::OnPrintInputCoords},
        {IDC_SELECT_BUNKEN, &CSaftyItiranDlg::OnSelectBunken},
        {IDC_SINGLE_SECTION, &CSaftyItiranDlg::OnSingleSection},
        {IDC_MULTI_SECTION, &CSaftyItiranDlg::OnMultiSection},
    };
    for (const auto& [id, fn] : handlers)
        connect(Button(id), &QAbstractButton::clicked, this, fn);
    // QDialog::reject ends in the virtual done, so the close button also passes through OnDestroy.
    connect(Button(IDC_CLOSE), &QAbstractButton::clicked, this, &QDialog::reject);
    // Of the cell positions in the signal just the new row matters. OnSelectRow checks its range,
    // so a change to the header or to no row has no effect.
    connect(m_pGrid, &CSpreadSheet7::leaveCell, this,
            [this](long, long, long, long newRow, bool*) { OnSelectRow(newRow); });
    // The reference-standard choice comes with the print path, the safety-section drawings with the
    // CAD export.
    for (int id : {IDC_SINGLE_SECTION, IDC_MULTI_SECTION})
        Button(id)->setEnabled(IsAvailable(id));
    Button(IDC_SELECT_BUNKEN)->setEnabled(IsAvailable(IDC_SELECT_BUNKEN));
    InstallEnterMovesFocus(this);
}

CSaftyItiranDlg::~CSaftyItiranDlg() = default;

QWidget* CSaftyItiranDlg::Control(int id) const {
    // An id that was not registered gives null; EnableControl relies on this and passes over such
    // ids.
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QAbstractButton* CSaftyItiranDlg::Button(int id) const {
    // Also null when the control exists but is no button, for example a label or a group box.
    return qobject_cast<QAbstractButton*>(Control(id));
}

// InitDialog returns at once if the caller has already run it, so preparing the dialog before exec
// does not compute the results twice.
int CSaftyItiranDlg::exec() {
    InitDialog();
    return QDialog::exec();
}

// Accepting and rejecting both arrive here, which makes it the one place for the closing work. It
// runs while the check boxes still exist, since OnDestroy reads them.
void CSaftyItiranDlg::done(int r) {
    OnDestroy();
    QDialog::done(r);
}

int CSaftyItiranDlg::ResultCount() const {
    return GetCalcResSize(m_site);
}

long CSaftyItiranDlg::ActiveRow() const {
    const long row = m_pGrid->GetActiveRow();
    // Row 0 is the header, so 0 can serve as "no result". A row beyond the list is treated the
    // same way, which lets callers compute row - 1 after one test against 0.
    return row >= 1 && row <= ResultCount() ? row : 0;
}

int CSaftyItiranDlg::Ask(const QString& text) const {
    return DvkMessageBox(text, windowTitle(), MB_OKCANCEL | MB_ICONWARNING);
}

// With a frame the change is reported to it by message; without one, as when the dialog is used
// alone, the flag of the site is set directly.
void CSaftyItiranDlg::MarkModified() {
    if (m_pFrame)
        SendMessage(m_pFrame, UWM_SET_MODIFIED, 1, 0);
    else
        m_site.bModified = true;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void CSaftyItiranDlg::InitDialog() {
    // A second opening would recompute the results and save the rounding mode again, so it is
    // refused.
    if (m_bInit)
        return;
    m_bInit = true;
    // Remembered here and put back by OnDestroy.
    m_nRoundSaved = CUnitFilter::IsEnableRoundValue();
    // Removes a file left from before, so that no old result is described if the list turns out to
    // be empty.
    DeleteStabResultXml();
    m_pNewest->setVisible(!m_bFromMenu);

    const QString unit = CUnitFilter::IsEnableSIUnit() ? QStringLiteral("(kN/m)") : QStringLiteral("(tf/m)");
    m_pGrid->SetText(colFsN, 0, QStringLiteral("常時\nFs"));
    m_pGrid->SetText(colPFsN, 0, QStringLiteral("常時\np.Fs"));
    m_pGrid->SetText(colPrN, 0, QStringLiteral("常時\nPr") + unit);
    m_pGrid->SetText(colFsQ, 0, QStringLiteral("地震時\nFs"));
    m_pGrid->SetText(colPFsQ, 0, QStringLiteral("地震時\np.Fs"));
    m_pGrid->SetText(colPrQ, 0, QStringLiteral("地震時\nPr") + unit);

    // The order of the next steps matters. UpdateResults drops unusable entries from aCalcResTemp
    // and uses the rest to tell which registered results are new, so it precedes the merge.
    // FillGrid still needs aCalcResTemp to find the rows to colour blue, so the list is emptied
    // after it.
    UpdateResults();
    MergeCalcResTemp(m_site, m_pConditionList, FALSE);
    FillGrid();
    m_site.aCalcResTemp.DeleteAll();
    if (ResultCount() > 0) {
        m_pGrid->SetActiveCell(colCF, 1);
        EnablePrintControls(!IsFreeWaterJanbu(GetCalcResAt(m_site, 0)));
    }
    // FillGrid sets the sort button by the number of rows, so this has to come later to take
    // effect.
    if (!m_bFromMenu)
        Button(IDC_SORT)->setEnabled(false);
    LoadPrintItems();
    // The first row was made active above, so the file describes that one.
    if (ResultCount() > 0)
        WriteStabResultXml(1);
}

void CSaftyItiranDlg::OnDestroy() {
    // Without a preceding InitDialog the check boxes and m_nRoundSaved hold no loaded state, and
    // storing them would overwrite the user's settings. The second flag keeps a repeated closing
    // from storing again.
    if (!m_bInit || m_bDestroyed)
        return;
    m_bDestroyed = true;
    StorePrintItems();
    DeleteStabResultXml();
    CUnitFilter::EnableRoundValue(m_nRoundSaved);
}

int CSaftyItiranDlg::RecalcFsPr(CCase* result, CSliceList* slices, CConditionList* list) {
    // A back-calculated result takes its C and phi from a record in the condition list; without
    // that record there is nothing to compute with, so all four values are cleared together.
    if (result->IsIncludeRev(list) && result->GetCFID(list) < 0) {
        result->m_dFs = result->m_dFsQuake = result->m_dPr = result->m_dPrQuake = DVK_NODATA;
        return 0;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A list that is already built is used as it is. The caller keeps ownership and can read
    // further values from it afterwards, as WriteStabResultXml does with GetF0.
    if (!slices->IsBuilt())
        slices->SetSliceArray(list, result);
    CCalcDriver driver;
    // The calculation is chosen from the case first, then given its data, then run. The planned Fs
    // values are inputs; Fs and Pr for both states are written straight into the result.
    driver.CreateCalc(result);
    driver.SetDataPtr(result, list);
    driver.KeisanFsPr(&result->m_dFs, &result->m_dFsQuake, &result->m_dPr, &result->m_dPrQuake,
                      result->m_dPlanFs, result->m_dPlanFsQuake, slices);
    // Qt stacks override cursors, so each set needs its own restore; a return added between the
    // two would leave the wait cursor on.
    QGuiApplication::restoreOverrideCursor();
    return 1;
}

void CSaftyItiranDlg::UpdateResults() {
    // Results of the calculation dialog that lack the C-phi record of their back-calculation are
    // not registered.
    for (int i = m_site.aCalcResTemp.GetSize() - 1; i >= 0; --i) {
        // The loop runs from the end, so deleting an entry does not shift those still to be
        // visited.
        const CCase* c = m_site.aCalcResTemp.GetAt(i);
        if (c->IsIncludeRev(m_pConditionList) && c->GetCFID(m_pConditionList) < 0)
            m_site.aCalcResTemp.DeleteAt(i);
    }
    // Every older registered result is computed anew. One that cannot be computed any more stays
    // in the list without values, marked, for the user to delete.
    m_failed.clear();
    for (int i = m_site.aCalcRes.GetSize() - 1; i >= 0; --i) {
        CCase* result = m_site.aCalcRes.GetAt(i);
        // A result with the same parameters in aCalcResTemp has just been calculated, so the work
        // is not repeated.
        if (m_site.aCalcResTemp.GetIndexSameParam(result, m_pConditionList) >= 0)
            continue;
        // A new list for each result, because RecalcFsPr would reuse slices that were built for
        // another one.
        CSliceList slices;
        // CheckFsCalculatable answers 0 when the calculation is possible. The recalculation runs
        // only in that case; a refusal by either one leads to the same marking.
        if (CSliceList::CheckFsCalculatable(m_pConditionList, result) != 0 ||
            RecalcFsPr(result, &slices, m_pConditionList) == 0) {
            result->m_dFs = result->m_dFsQuake = result->m_dPr = result->m_dPrQuake = DVK_NODATA;
            // The set holds plain pointers to results owned by the site's list. Whoever removes a
            // result from that list must also erase it here.
            m_failed.insert(result);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The grid

void CSaftyItiranDlg::SetValueCell(long col, long row, double value, int valueClass) {
    // A value at or below DVK_NODATA counts as missing. Others are rounded by the rule of their
    // class before being formatted with it.
    const QString text =
        value <= DVK_NODATA ? QStringLiteral("Error!")
                            : CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(value, valueClass), valueClass);
    m_pGrid->SetText(col, row, text);
    m_pGrid->SetAlignment(col, row, Qt::AlignRight | Qt::AlignVCenter);
}

void CSaftyItiranDlg::FillGrid() {
    // Drawing is held back until the whole grid is written and is turned on again near the end;
    // any early return added between must restore it.
    m_pGrid->SetRedraw(false);
    const int n = ResultCount();
    m_pGrid->SetMaxRows(n);
    bool anyFailed = false;
    for (int i = 0; i < n; ++i) {
        const CCase* c = GetCalcResAt(m_site, i);
        const long row = i + 1;
        const int cf = c->GetCFID(m_pConditionList);
        m_pGrid->SetText(colCF, row, cf < 1 ? kNone : QString::asprintf("%d", cf));
        m_pGrid->SetText(colCase, row, c->GetCaseName());
        m_pGrid->SetText(colMethod, row, CCalcDriver::CalcNameFromCase(c));
        // All six value cells are first reset to a centred "---". The grid is refilled after
        // deleting and sorting, so a row may still hold texts and alignment of another result.
        for (long col = colFsN; col <= colPrQ; ++col) {
            m_pGrid->SetText(col, row, kNone);
            m_pGrid->SetAlignment(col, row, Qt::AlignCenter);
        }
        // 0 means the normal state alone, 2 the earthquake state alone, and other values both.
        // With 0, for example, columns colFsN to colPrN are filled and colFsQ to colPrQ stay "---"
        // on grey.
        const long quake = c->GetQuake();
        struct State {
            bool on;
            long col;
            double fs, planFs, pr;
        };
        const State states[] = {{quake != 2, colFsN, c->m_dFs, c->m_dPlanFs, c->m_dPr},
                                {quake != 0, colFsQ, c->m_dFsQuake, c->m_dPlanFsQuake, c->m_dPrQuake}};
        for (const State& s : states) {
            // The three columns of a state lie side by side: Fs at s.col, planned Fs at s.col + 1
            // and Pr at s.col + 2. Reordering the column enum would break this.
            if (s.on) {
                SetValueCell(s.col, row, s.fs, 13);
                // Planned Fs and Pr appear together or not at all. If no planned Fs was given, or
                // Pr is not below -DVK_NODATA, both keep "---". A result that failed but has a
                // planned Fs shows that Fs, with "Error!" for Pr.
                if (s.planFs > DVK_NODATA && s.pr < -DVK_NODATA) {
                    m_pGrid->SetText(s.col + 1, row, PlanFsText(s.planFs));
                    m_pGrid->SetAlignment(s.col + 1, row, Qt::AlignRight | Qt::AlignVCenter);
                    SetValueCell(s.col + 2, row, s.pr, 25);
                }
            }
            for (long col = s.col; col <= s.col + 2; ++col)
                m_pGrid->SetBackColor(col, row, s.on ? kWhite : kGrey);
        }
        const bool failed = IsNotComputable(c);
        anyFailed = anyFailed || failed;
        // The colour is set on good rows too, since after a deletion a good result can move onto a
        // row that was red.
        for (long col = colCF; col <= colCount; ++col)
            m_pGrid->SetForeColor(col, row, failed ? kRed : QColor());
    }
    // Runs after the red pass, so blue wins where both apply. InitDialog empties aCalcResTemp
    // after its filling, so a refill after deleting or sorting finds nothing there to colour.
    if (!m_bFromMenu) {
        for (int i = 0; i < m_site.aCalcResTemp.GetSize(); ++i) {
            const int index =
                m_site.aCalcRes.GetIndexSameParam(m_site.aCalcResTemp.GetAt(i), m_pConditionList);
            if (index >= 0)
                for (long col = colCF; col <= colCount; ++col)
                    m_pGrid->SetForeColor(col, index + 1, kBlue);
        }
    }
    m_pFailedNote->setVisible(anyFailed);
    m_pGrid->SetRedraw(true);
    // This goes by the number of rows only. The limits that depend on the selected result come
    // from EnablePrintControls, which therefore has to run after FillGrid.
    for (int id : {IDC_DETAIL, IDC_DELETE_ROW, IDC_DELETE_ALL, IDC_SORT, IDC_PRINT, IDC_WORD,
                   IDC_SINGLE_SECTION, IDC_MULTI_SECTION})
        EnableControl(id, n > 0);
}

// Tells whether the function behind a control is present in this program and for the active view.
// Ids not listed have no such condition and are available.
bool CSaftyItiranDlg::IsAvailable(int id) const {
    switch (id) {
    case IDC_SELECT_BUNKEN:
        return static_cast<bool>(CalcDialogs().selectBunken);
    case IDC_SINGLE_SECTION:
        return static_cast<bool>(CalcDialogs().safetySheet);
    case IDC_MULTI_SECTION:
        // Both functions are needed, because the flow dialog is followed by the sheet when it is
        // confirmed.
        return static_cast<bool>(CalcDialogs().safetySheet) && static_cast<bool>(CalcDialogs().safetyFlow);
    case IDC_DETAIL:
        return static_cast<bool>(CalcDialogs().resultDetail);
    case IDC_PRINT:
    case IDC_WORD: {
        // Without a frame or an active case view nobody can take the print request, so printing
        // and Word output stay disabled.
        CDVKwinView* view = m_pFrame ? m_pFrame->GetActiveCaseView() : nullptr;
        return view && view->HasMessageHandler(UWM_PRINT_REQUEST);
    }
    case IDC_INPUT_COORDS: {
        CDVKwinView* view = m_pFrame ? m_pFrame->GetActiveCaseView() : nullptr;
        CCmdUI ui(ID_PRINT_INPUT_COORDS);
        return view && view->OnCmdMsg(ID_PRINT_INPUT_COORDS, &ui) && ui.m_bEnabled;
    }
    default:
        return true;
    }
}

// Asking for "on" is not enough to enable a control: IsAvailable can still hold it off. Asking for
// "off" works in any case.
void CSaftyItiranDlg::EnableControl(int id, bool on) {
    if (QWidget* w = Control(id))
        w->setEnabled(on && IsAvailable(id));
}

void CSaftyItiranDlg::EnablePrintControls(bool enable) {
    for (int id : {IDC_GROUP_ITEMS, IDC_GROUP_REPORT, IDC_GROUP_DETAIL, IDC_SELECT_BUNKEN, IDC_PAGE_NUMBER,
                   IDC_ALL_ON, IDC_ALL_OFF})
        EnableControl(id, enable);
    for (int id : kItemIds)
        EnableControl(id, enable);
    // The item check boxes may be used with an empty list, but drawing and printing need a result.
    // After everything is deleted, enable is true while this is false.
    const bool withResults = enable && ResultCount() > 0;
    for (int id : {IDC_GROUP_SECTION, IDC_SINGLE_SECTION, IDC_MULTI_SECTION, IDC_PRINT, IDC_WORD})
        EnableControl(id, withResults);
}

void CSaftyItiranDlg::OnSelectRow(long row) {
    if (row < 1 || row > ResultCount())
        return;
    // Row 3, for example, reads result index 2. Both the controls and the file follow the selected
    // result, so they are updated together.
    EnablePrintControls(!IsFreeWaterJanbu(GetCalcResAt(m_site, static_cast<int>(row - 1))));
    WriteStabResultXml(row);
}

// ---------------------------------------------------------------------------------------------
// Print items

void CSaftyItiranDlg::LoadPrintItems() {
    // Needs one registered check box for each stored item; the count must not exceed the 12
    // entries of kItemIds.
    for (int i = 0; i < kStabPrintItemCount; ++i)
        Button(kItemIds[i])->setChecked(g_nStabPrintItem[i] != 0);
    Button(IDC_PAGE_NUMBER)->setChecked(CCase::GetPrintPageNum() != 0);
}

// Copies the check boxes into program-wide settings, where the next opening finds them. It runs on
// closing and also before a print request, so the request works with the current choice.
void CSaftyItiranDlg::StorePrintItems() {
    for (int i = 0; i < kStabPrintItemCount; ++i)
        g_nStabPrintItem[i] = Button(kItemIds[i])->isChecked() ? 1 : 0;
    CCase::SetPrintPageNum(Button(IDC_PAGE_NUMBER)->isChecked() ? 1 : 0);
    // Item 11 is the case name option; CCase keeps its own copy, taken after the loop has stored
    // the new value.
    CCase::SetPrintCaseName(g_nStabPrintItem[11]);
}

void CSaftyItiranDlg::SetAllPrintItems(int value) {
    // Stops at 10: the case name (item 11) and the page number are options of the printout rather
    // than contents, and keep their state.
    for (int i = 0; i <= 10; ++i)
        Button(kItemIds[i])->setChecked(value != 0);
}

// ---------------------------------------------------------------------------------------------
// Commands

void CSaftyItiranDlg::OnDeleteRow() {
    const long row = ActiveRow();
    if (row == 0 || Ask(QStringLiteral("この計算結果を消去します。\nよろしいですか？")) != IDOK)
        return;
    // Erased while the pointer can still be fetched from the list. Left behind, it could match a
    // later result created at the same address and draw it red.
    m_failed.erase(GetCalcResAt(m_site, static_cast<int>(row - 1)));
    m_site.aCalcRes.DeleteAt(static_cast<int>(row - 1));
    MarkModified();
    FillGrid();
    // The row now in the deleted one's place (the last row when it was the last) is selected.
    const long n = ResultCount();
    // The active row can lie past the end after a deletion. Deleting row 5 of 5 leaves n = 4, and
    // min(5, 4) selects row 4; after deleting row 2 of 5, an active row 2 is still valid and now
    // shows the next result.
    const long active = m_pGrid->GetActiveRow();
    if (n > 0 && (active < 1 || active > n))
        m_pGrid->SetActiveCell(colCF, std::min(row, n));
    // The row number may be unchanged while the result on it is another one, so the selection is
    // processed explicitly.
    OnSelectRow(m_pGrid->GetActiveRow());
}

void CSaftyItiranDlg::OnDeleteAll() {
    if (ResultCount() == 0 || Ask(QStringLiteral("全ての計算結果を消去します。\nよろしいですか？")) != IDOK)
        return;
    // Cancel here only keeps the C-phi list; the results were already confirmed and are deleted
    // either way.
    if (Ask(QStringLiteral("C,φ逆算値リストの内容も消去しますか？")) == IDOK && m_pConditionList)
        m_pConditionList->DeleteAllCF();
    m_site.aCalcRes.DeleteAll();
    m_failed.clear();
    MarkModified();
    FillGrid();
    // The section data used by the drawing commands is emptied along with the results.
    m_site.saftyDanmen.RemoveAll();
    // Frees the item check boxes in case the last selected result had them disabled. The print and
    // section buttons stay off because no result is left.
    EnablePrintControls(true);
    DeleteStabResultXml();
}

void CSaftyItiranDlg::OnSortResults() {
    // The open cases in tab order serve as a sort key; without a frame this list stays empty.
    std::vector<CCase*> cases;
    if (m_pFrame)
        m_pFrame->GetCaseList(&cases, TRUE);
    // The pointers are noted before and after, so one comparison shows both a changed order and
    // removed duplicates. If neither happened, the site is not marked modified.
    std::vector<const CCase*> before;
    for (int i = 0; i < ResultCount(); ++i)
        before.push_back(GetCalcResAt(m_site, i));
    m_site.aCalcRes.DeleteSameResCase(m_pConditionList);
    m_site.aCalcRes.SortCalcRes(0, m_pConditionList, &cases);
    std::vector<const CCase*> after;
    for (int i = 0; i < ResultCount(); ++i)
        after.push_back(GetCalcResAt(m_site, i));
    // Duplicates removed or a new order: the site's result list changed.
    if (after != before) {
        // Results missing from the new list may no longer exist, so their pointers are only
        // compared and never followed.
        std::set<const CCase*> kept(after.begin(), after.end());
        for (const CCase* c : before)
            if (!kept.count(c))
                m_failed.erase(c);
        MarkModified();
    }
    FillGrid();
    OnSelectRow(m_pGrid->GetActiveRow());
}

void CSaftyItiranDlg::OnDetail() {
    const long row = ActiveRow();
    if (row == 0 || !CalcDialogs().resultDetail)
        return;
    CalcDialogs().resultDetail(GetCalcResAt(m_site, static_cast<int>(row - 1)), m_pConditionList);
}

void CSaftyItiranDlg::SendPrintRequest(LPARAM mode) {
    // GetCurrentCalcRes takes its result from this index, which is set just for the request. Row 1
    // gives 0, and no active row gives -1. It must return to -1 on each way out.
    m_site.nCurCalcRes = static_cast<int>(m_pGrid->GetActiveRow()) - 1;
    // Has to come before the check below, which reads the stored items and not the check boxes.
    StorePrintItems();
    bool any = false;
    // Items 0-10 are the printable contents. The case name option alone would print nothing, so it
    // does not count.
    for (int i = 0; i <= 10; ++i)
        any = any || g_nStabPrintItem[i] != 0;
    if (!any) {
        m_site.nCurCalcRes = -1;
        DvkMessageBox(QStringLiteral("印刷項目を1つ以上選択してください。"), windowTitle(),
                      MB_OK | MB_ICONWARNING);
        return;
    }
    if (CDVKwinView* view = m_pFrame ? m_pFrame->GetActiveCaseView() : nullptr)
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(GetCurrentCalcRes(m_site)), mode);
    m_site.nCurCalcRes = -1;
}

void CSaftyItiranDlg::OnSelectBunken() {
    if (CalcDialogs().selectBunken)
        CalcDialogs().selectBunken(this);
}

void CSaftyItiranDlg::OnSingleSection() {
    if (!CalcDialogs().safetySheet)
        return;
    // Set for the length of the call and then reset, in the same way as for a print request.
    m_site.nCurCalcRes = static_cast<int>(m_pGrid->GetActiveRow()) - 1;
    CalcDialogs().safetySheet(m_pConditionList, GetCurrentCalcRes(m_site), &m_site.saftyDanmen);
    m_site.nCurCalcRes = -1;
}

void CSaftyItiranDlg::OnMultiSection() {
    if (!CalcDialogs().safetyFlow || !CalcDialogs().safetySheet)
        return;
    // The flow dialog and the sheet share saftyDanmen. No single result is passed to the sheet
    // here, and cancelling the flow skips it.
    if (CalcDialogs().safetyFlow(&m_site.aCalcRes, &m_site.saftyDanmen, m_pConditionList) == IDOK)
        CalcDialogs().safetySheet(m_pConditionList, nullptr, &m_site.saftyDanmen);
}

void CSaftyItiranDlg::OnPrint() {
    SendPrintRequest(1);
}

void CSaftyItiranDlg::OnWordOutput() {
    SendPrintRequest(2);
}

void CSaftyItiranDlg::OnPrintInputCoords() {
    if (CDVKwinView* view = m_pFrame ? m_pFrame->GetActiveCaseView() : nullptr)
        view->OnCmdMsg(ID_PRINT_INPUT_COORDS, nullptr);
}

QString CSaftyItiranDlg::GetListText() const {
    // The unit is chosen as in InitDialog, so the copied heading agrees with the grid's.
    const QString unit = CUnitFilter::IsEnableSIUnit() ? QStringLiteral("(kN/m)") : QStringLiteral("(tf/m)");
    // Ten tab-separated columns: a running number followed by the nine grid columns. Each line
    // built below must yield the same number of fields to stay aligned when pasted into a table.
    QString text = QStringLiteral("No. \t C,φ番号 \t ケース \t 計算式 ") +
                   QStringLiteral("\t 常時Fs \t 常時p.Fs \t") + QStringLiteral(" 常時Pr") + unit +
                   QStringLiteral("\t") + QStringLiteral(" 地震時Fs \t 地震時p.Fs ") +
                   QStringLiteral("\t 地震時Pr") + unit + QStringLiteral("\n");
    for (int i = 0; i < ResultCount(); ++i) {
        const CCase* c = GetCalcResAt(m_site, i);
        const int cf = c->GetCFID(m_pConditionList);
        text += QString::asprintf("%d\t", i + 1) + (cf < 1 ? kNone : QString::asprintf("%d", cf)) +
                QStringLiteral("\t") + c->GetCaseName() + QStringLiteral("\t") +
                CCalcDriver::CalcNameFromCase(c);
        const long quake = c->GetQuake();
        const struct {
            bool on;
            double fs, planFs, pr;
        } states[] = {{quake != 2, c->m_dFs, c->m_dPlanFs, c->m_dPr},
                      {quake != 0, c->m_dFsQuake, c->m_dPlanFsQuake, c->m_dPrQuake}};
        for (const auto& s : states) {
            // A state that was not calculated still writes three fields, which keeps the
            // earthquake values in their columns when the normal state is absent.
            if (!s.on) {
                text += QStringLiteral("\t-\t-\t-");
                continue;
            }
            text += QStringLiteral("\t") + FormatResultValue(s.fs, 13);
            // The exact opposite of the condition in FillGrid, so the text leaves out planned Fs
            // and Pr where the grid shows "---"; the two should be changed together.
            if (s.planFs <= DVK_NODATA || s.pr >= -DVK_NODATA)
                text += QStringLiteral("\t-\t-");
            else
                text += QStringLiteral("\t") + PlanFsText(s.planFs) + QStringLiteral("\t") +
                        FormatResultValue(s.pr, 25);
        }
        text += QStringLiteral("\n");
    }
    return text;
}

void CSaftyItiranDlg::OnCopyList() {
    SetClipboardText(GetListText());
}

// ---------------------------------------------------------------------------------------------
// "StabResult.xml"

QString CSaftyItiranDlg::StabResultXmlPath() {
    return QDir(GetAppPathFolderEx()).filePath(QStringLiteral("StabResult.xml"));
}

void CSaftyItiranDlg::DeleteStabResultXml() {
    // Removing a file that does not exist merely returns false, so this can be called at any time.
    QFile::remove(StabResultXmlPath());
}

void CSaftyItiranDlg::WriteStabResultXml(long row) {
    if (row < 1 || row > ResultCount())
        return;
    CCase* c = GetCalcResAt(m_site, static_cast<int>(row - 1));
    // 1 for Bishop, 2 for both Janbu kinds and 0 for the rest. Value 2 also decides whether F0 is
    // written at the end.
    const int genre = c->m_nCalcKind == CALC_BISHOP                                       ? 1
                      : c->m_nCalcKind == CALC_JANBU || c->m_nCalcKind == CALC_SHIN_JANBU ? 2
                                                                                          : 0;
    // A state that was not calculated keeps DVK_NODATA, which ValueText turns into an empty text.
    // The element is therefore still present, and readers find the same structure for each result.
    double fsN = DVK_NODATA, pfsN = DVK_NODATA, prN = DVK_NODATA;
    double fsQ = DVK_NODATA, pfsQ = DVK_NODATA, prQ = DVK_NODATA;
    if (c->GetQuake() != 2) {
        fsN = c->m_dFs;
        pfsN = c->m_dPlanFs;
        prN = c->m_dPr;
    }
    if (c->GetQuake() != 0) {
        fsQ = c->m_dFsQuake;
        pfsQ = c->m_dPlanFsQuake;
        prQ = c->m_dPrQuake;
    }

    CXmlNode root;
    root.SetTag(QStringLiteral("VELMO_STABILITY_RESULT"), 1);
    root.AddChildNode(QStringLiteral("FILE_VERSION"), 0, QStringLiteral("1.00"));
    CXmlNode* app = root.AddChildNode(QStringLiteral("APPLICATION"), 1, QString());
    app->AddChildNode(QStringLiteral("APP_NAME"), 0, QStringLiteral("Merolith KTV"));
    app->AddChildNode(QStringLiteral("APP_VER"), 0, GetVersionText(2));
    app->AddChildNode(QStringLiteral("CALC_KIND"), 0, GetIntStr(c->m_nCalcKind, -1));
    app->AddChildNode(QStringLiteral("CALC_KINDNAME"), 0, CCalcDriver::CalcNameFromCase(c));
    app->AddChildNode(QStringLiteral("CALC_GENRE"), 0, QString::number(genre));
    app->AddChildNode(QStringLiteral("PRFORM"), 0, QString::number(c->GetIsBunbo() ? 1 : 0));
    app->AddChildNode(QStringLiteral("FS_N"), 0, ValueText(fsN, 13));
    app->AddChildNode(QStringLiteral("PFS_N"), 0, ValueText(pfsN, 13));
    app->AddChildNode(QStringLiteral("PR_N"), 0, ValueText(prN, 25));
    app->AddChildNode(QStringLiteral("FS_Q"), 0, ValueText(fsQ, 13));
    app->AddChildNode(QStringLiteral("PFS_Q"), 0, ValueText(pfsQ, 13));
    app->AddChildNode(QStringLiteral("PR_Q"), 0, ValueText(prQ, 25));
    // F0 is not stored in the result but comes out of the slice list, so the calculation is run
    // again for it. This also writes Fs and Pr of the result anew, after the values above were
    // taken. If it cannot be run, F0 is given as 1.0.
    if (genre == 2) {
        double f0 = 1.0;
        CSliceList slices;
        if (CSliceList::CheckFsCalculatable(m_pConditionList, c) == 0 &&
            RecalcFsPr(c, &slices, m_pConditionList) == 1)
            f0 = slices.GetF0();
        app->AddChildNode(QStringLiteral("F0"), 0, ValueText(f0, 9));
    }
    // The folder must exist before the file is saved; mkpath also succeeds when it is already
    // there.
    QDir().mkpath(GetAppPathFolderEx());
    root.FileSave(StabResultXmlPath());
}
