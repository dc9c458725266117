/*
 * Supplies the dialogs of methods 3, 4, 12, 13 and 14 and registers them with the works.
 * OpenDialog prepares a dialog's runner before showing it. From then on the dialogs follow one
 * pattern: BuildForm fills the widgets from data held by the works, ReadForm checks the entries
 * and stores them, Calculate computes on the stored data, and RowCount and Row list the results.
 * The groundwater, kick-up and survey calculations work on a copy that replaces the stored data
 * only on success. The cut dialog extends the anchor dialog and calls its form code.
 */
#include "WaterKickUpDlgs.h"

#include "Anchor.h"
#include "Case.h"
#include "PlanBlocks.h"
#include "PlanGeometry.h"
#include "PlanGrid.h"
#include "PlanKickUp.h"
#include "PlanViewHost.h"
#include "PlanWaterTrials.h"
#include "Taisakukou.h"

#include <MessageBox.h>
#include <ViewPointPick.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Builds the dialog for a method, prepares its runner and opens it. Dlg needs the frame's
// constructor arguments and a member m_runner. A refusal deletes the dialog and returns 0;
// otherwise the result of Open is returned.
template <typename Dlg> int OpenDialog(CTaisakukou& works, const CTaisakukou::SDlgArgs& args, int method) {
    auto* dlg = new Dlg(&works, method, CPlanMethodDlg::HostOf(args));
    // Has to run before the water test below and before Open, since both the test and the dialogs'
    // forms read the model held by the runner.
    if (CPlanFormFields::PrepareRunner(works, args.pCond, dlg->m_runner) != 0) {
        delete dlg;
        return 0;
    }
    // Only the groundwater method is refused for a section without water; the other methods open
    // regardless.
    if (method == 3 && !dlg->m_runner.GetModel().section.HasWater()) {
        delete dlg;
        AfxMessageBox(CPlanWaterTrials::NoWaterMessage(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const int r = dlg->Open();
    // A modeless dialog is still in use when Open returns, so only a modal one is deleted here.
    if (!CPlanMethodDlg::IsModeless(method))
        delete dlg;
    return r;
}

// One chooser shared by the survey dialogs, created on the first call. While it is empty, OnImport
// shows the ordinary file dialog.
CPerDateGroundWaterDlg::FileChooser& Chooser() {
    static CPerDateGroundWaterDlg::FileChooser chooser;
    return chooser;
}

} // namespace

// Each number is given twice, as the key of the registration and as the argument of OpenDialog.
// The two must agree, because the water test, the modeless test and the choice of the anchor plan
// go by the number passed on.
void RegisterWaterKickUpDialogs() {
    CTaisakukou::SetMethodDialog(3, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) {
        return OpenDialog<CGroundWaterDlg>(w, a, 3);
    });
    CTaisakukou::SetMethodDialog(
        4, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) { return OpenDialog<CHaneageDlg>(w, a, 4); });
    CTaisakukou::SetMethodDialog(14, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) {
        return OpenDialog<CPerDateGroundWaterDlg>(w, a, 14);
    });
    CTaisakukou::SetMethodDialog(12, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) {
        return OpenDialog<CAnchorWorksDlg>(w, a, 12);
    });
    // The cut dialog derives from the one of method 12; the 13 given here makes its Data() pick
    // the plan of method 13.
    CTaisakukou::SetMethodDialog(13, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) {
        return OpenDialog<CCutAnchorWorksDlg>(w, a, 13);
    });
}

// ---- groundwater lowering

void CGroundWaterDlg::BuildForm(QGridLayout* form) {
    const CGroundWaterData& d = *m_pWorks->GetGroundWaterData();
    setWindowTitle(QStringLiteral("地下水位変化計算"));
    CPlanFormFields f;
    form->addWidget(new QLabel(QStringLiteral("計算方法"), this), 0, 0);
    m_pMode = new QComboBox(this);
    m_pMode->addItems({QStringLiteral("平行水位変化"), QStringLiteral("くさび水位変化")});
    // A stored mode other than 1 is shown as the first entry.
    m_pMode->setCurrentIndex(d.m_nMode == 1 ? 1 : 0);
    form->addWidget(m_pMode, 0, 1);
    // Each mode has its own minimum, maximum and step, and the form shows those of the stored
    // mode. ReadForm files the three fields under the mode selected at that moment, so the other
    // mode's range stays as it was.
    const size_t m = d.m_nMode == 1 ? 1 : 0;
    m_pEdit[0] = f.Add(form, 1, 0, QStringLiteral("最小値"), d.m_dMin[m]);
    m_pEdit[1] = f.Add(form, 1, 1, QStringLiteral("最大値"), d.m_dMax[m]);
    m_pEdit[2] = f.Add(form, 1, 2, QStringLiteral("刻み"), d.m_dStep[m]);
    m_pEdit[3] = f.Add(form, 2, 0, QStringLiteral("X1"), d.m_dX1);
    m_pEdit[4] = f.Add(form, 2, 1, QStringLiteral("Y1"), d.m_dY1);
    m_pEdit[5] = f.Add(form, 3, 0, QStringLiteral("X2"), d.m_dX2);
    m_pEdit[6] = f.Add(form, 3, 1, QStringLiteral("Y2"), d.m_dY2);
    form->addWidget(new QLabel(QStringLiteral("２点の外側"), this), 4, 0);
    m_pOutside = new QComboBox(this);
    m_pOutside->addItems({QStringLiteral("平行"), QStringLiteral("延長")});
    m_pOutside->setCurrentIndex(d.m_nOutside == 1 ? 1 : 0);
    form->addWidget(m_pOutside, 4, 1);
}

// Checks the seven fields and then the range, and stores nothing until both pass. The returned
// text is the refusal; an empty one accepts the form.
QString CGroundWaterDlg::ReadForm() {
    double v[7];
    QString error;
    // The point fields are read in either mode, so text that Read refuses in X1 also stops a
    // parallel calculation.
    for (int i = 0; i < 7; ++i)
        if (!CPlanFormFields::Read(m_pEdit[i], v[i], error))
            return error;
    const int mode = m_pMode->currentIndex();
    QString range = CPlanTrialRunner::RangeError(v[0], v[1], v[2]);
    // The two points matter only in mode 1. Equal X values are refused because a line through such
    // points has no finite slope. A range error found before this keeps its own message.
    if (range.isEmpty() && mode == 1 &&
        (!IsValidValue(v[3]) || !IsValidValue(v[4]) || !IsValidValue(v[5]) || !IsValidValue(v[6]) ||
         v[3] == v[5]))
        range = QStringLiteral("２点の座標を入力してください。２点のＸは異なる値にしてください。");
    if (!range.isEmpty())
        return range;
    CGroundWaterData& d = *m_pWorks->GetGroundWaterData();
    d.m_nMode = mode;
    const size_t m = static_cast<size_t>(mode);
    d.m_dMin[m] = v[0], d.m_dMax[m] = v[1], d.m_dStep[m] = v[2];
    // In the parallel mode the stored points and the choice for the outside are left alone, so
    // they are there again when the user returns to mode 1.
    if (mode == 1) {
        d.m_dX1 = v[3], d.m_dY1 = v[4], d.m_dX2 = v[5], d.m_dY2 = v[6];
        d.m_nOutside = m_pOutside->currentIndex();
    }
    return {};
}

bool CGroundWaterDlg::Calculate(const CPlanTrialRunner::Progress& progress) {
    CGroundWaterData& d = *m_pWorks->GetGroundWaterData();
    // The run works on a copy. If it fails, the works keep the earlier results and the grid still
    // has something valid to list.
    CGroundWaterData trial = d;
    if (!CPlanFormFields::Succeeded(CPlanWaterTrials::Run(trial, m_runner, progress)))
        return false;
    d = std::move(trial);
    return true;
}

QStringList CGroundWaterDlg::Columns() const {
    return QStringList{QStringLiteral("水位変化量")} + CPlanFormFields::FsPrColumns();
}

// Each mode has its own result list; the stored mode decides which one the grid shows.
int CGroundWaterDlg::RowCount() const {
    const CGroundWaterData& d = *m_pWorks->GetGroundWaterData();
    return d.m_result[d.m_nMode == 1 ? 1 : 0].GetSize();
}

QStringList CGroundWaterDlg::Row(int i) const {
    const CGroundWaterData& d = *m_pWorks->GetGroundWaterData();
    // A null result gives an empty list of cells, while the row itself still counts in RowCount().
    const CWaterChangeResult* r = d.m_result[d.m_nMode == 1 ? 1 : 0].GetAt(i);
    if (!r)
        return {};
    return QStringList{CPlanFormFields::Num(r->m_dChange)} +
           CPlanFormFields::FsPr(r->m_dFsN, r->m_dFsQ, r->m_dPrN, r->m_dPrQ);
}

// ---- kick-up

void CHaneageDlg::BuildForm(QGridLayout* form) {
    // The form shows the settings of the stored mode. That mode is used unchanged as the argument
    // of GetMode and as the combo index, so it is expected to lie between 0 and 2.
    const CHaneageData& d = *m_pWorks->GetHaneageData();
    const CHaneageMode& md = d.GetMode(d.m_nMode);
    setWindowTitle(QStringLiteral("はね上げ計算"));
    CPlanFormFields f;
    form->addWidget(new QLabel(QStringLiteral("計算方法"), this), 0, 0);
    m_pMode = new QComboBox(this);
    m_pMode->addItems(
        {QStringLiteral("標高変化"), QStringLiteral("水平距離変化"), QStringLiteral("はね上げ角度変化")});
    m_pMode->setCurrentIndex(d.m_nMode);
    form->addWidget(m_pMode, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("はね上げ角度"), this), 0, 2);
    m_pPosType = new QComboBox(this);
    m_pPosType->addItems({QStringLiteral("水平から 45-(地層φ/2)"), QStringLiteral("水平からの角度指定"),
                          QStringLiteral("接線から 45-(地層φ/2)")});
    // A stored type outside the three entries is shown as the nearest one: 5 selects the last.
    m_pPosType->setCurrentIndex(std::clamp(md.m_nPosType, 0, 2));
    form->addWidget(m_pPosType, 0, 3);
    m_pEdit[0] = f.Add(form, 1, 0, QStringLiteral("最小値"), md.m_dMin);
    m_pEdit[1] = f.Add(form, 1, 1, QStringLiteral("最大値"), md.m_dMax);
    m_pEdit[2] = f.Add(form, 1, 2, QStringLiteral("刻み"), md.m_dStep);
    // The angle is kept in the plan's first entry; a plan without entries leaves the field empty.
    const CPlanData* first = md.m_plan.GetFirstData();
    m_pEdit[3] = f.Add(form, 2, 0, QStringLiteral("指定角度(度)"), first ? first->m_dAngle : DVK_NODATA);
    m_pOwn = new QCheckBox(QStringLiteral("はね上げ部の強度を指定する"), this);
    m_pOwn->setChecked(md.m_nStrengthFlag != 0);
    form->addWidget(m_pOwn, 3, 0, 1, 2);
    m_pEdit[4] = f.Add(form, 3, 1, QStringLiteral("C"), md.m_kyoudo.c);
    m_pEdit[5] = f.Add(form, 3, 2, QStringLiteral("φ"), md.m_kyoudo.phi);
    // The fixed point belongs to mode 2 and is shown from there even when another mode is stored.
    m_pEdit[6] = f.Add(form, 4, 0, QStringLiteral("固定点X"), d.GetMode(2).m_dX);
    m_pEdit[7] = f.Add(form, 4, 1, QStringLiteral("固定点Y"), d.GetMode(2).m_dY);
}

// Checks the number fields and the range first, then stores only what the selected mode uses.
QString CHaneageDlg::ReadForm() {
    double v[8];
    QString error;
    for (int i = 0; i < 8; ++i)
        if (!CPlanFormFields::Read(m_pEdit[i], v[i], error))
            return error;
    const QString range = CPlanTrialRunner::RangeError(v[0], v[1], v[2]);
    if (!range.isEmpty())
        return range;
    CHaneageData& d = *m_pWorks->GetHaneageData();
    d.m_nMode = m_pMode->currentIndex();
    // Fetched after m_nMode is set, so the range and strength go to the mode just selected and not
    // to the previous one.
    CHaneageMode& md = d.GetMode(d.m_nMode);
    md.m_dMin = v[0], md.m_dMax = v[1], md.m_dStep = v[2];
    md.m_nStrengthFlag = m_pOwn->isChecked() ? 1 : 0;
    md.m_kyoudo = {v[4], v[5]};
    // Mode 2 takes the fixed point; the other two take the angle rule and the given angle. The
    // fields of the unused branch are read but not stored.
    if (d.m_nMode == 2) {
        md.m_dX = v[6], md.m_dY = v[7];
    } else {
        md.m_nPosType = m_pPosType->currentIndex();
        // front() on an empty vector is undefined, so a plan without entries gets one before the
        // angle is written.
        if (md.m_plan.m_aData.empty())
            md.m_plan.m_aData.emplace_back();
        md.m_plan.m_aData.front().m_dAngle = v[3];
    }
    return {};
}

bool CHaneageDlg::Calculate(const CPlanTrialRunner::Progress& progress) {
    CHaneageData& d = *m_pWorks->GetHaneageData();
    // Computed on a copy, so a failed run leaves both the settings and the earlier results in
    // place.
    CHaneageData trial = d;
    if (!CPlanFormFields::Succeeded(CPlanKickUp::Run(trial, m_runner, progress)))
        return false;
    d = std::move(trial);
    return true;
}

QStringList CHaneageDlg::Columns() const {
    return QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("角度")} +
           CPlanFormFields::FsPrColumns() + QStringList{QStringLiteral("備考")};
}

// Counts the trials of the stored mode, including those without a result, which Row() lists with a
// reason.
int CHaneageDlg::RowCount() const {
    const CHaneageData& d = *m_pWorks->GetHaneageData();
    return d.GetMode(d.m_nMode).m_result.GetSize();
}

QStringList CHaneageDlg::Row(int i) const {
    const CHaneageData& d = *m_pWorks->GetHaneageData();
    const CHaneageMode& md = d.GetMode(d.m_nMode);
    const CHaneageResult* r = md.m_result.GetAt(i);
    if (!r) { // the trial could not be built: why, in the last column
        const QString why = md.NullReason(i);
        QStringList cells;
        // Seven blanks stand for X, Y, the angle and the four safety factor and Pr cells, so the
        // reason lands in the eighth column, the remarks. A computed row gives just the seven
        // values and leaves the remarks blank.
        for (int c = 0; c < 7; ++c)
            cells << QString();
        return cells << (why.isEmpty() ? QStringLiteral("計算不可") : why);
    }
    return QStringList{CPlanFormFields::Num(r->m_dX), CPlanFormFields::Num(r->m_dY),
                       CPlanFormFields::Num(r->m_dAngle, 2)} +
           CPlanFormFields::FsPr(r->m_dFsN, r->m_dFsQ, r->m_dPrN, r->m_dPrQ);
}

// Removes the preview when the dialog is destroyed without having been closed. The call names the
// class because virtual dispatch does not reach further derived classes from a destructor. The
// works must outlive the dialog, since OnClosed uses them.
CHaneageDlg::~CHaneageDlg() {
    if (!IsClosed())
        CHaneageDlg::OnClosed();
}

// Passes the slip surface of the selected trial to the works as the preview and redraws the view
// to show it. The surface is worked out from the stored data, the runner and the row number.
void CHaneageDlg::OnRowSelected(int row) {
    m_pWorks->SetPreview({}, {}, CPlanKickUp::TrialSurface(*m_pWorks->GetHaneageData(), m_runner, row));
    if (m_pView)
        m_pView->RedrawWorks();
}

// Clears the preview set by OnRowSelected. It asks for no redraw itself.
void CHaneageDlg::OnClosed() {
    m_pWorks->SetPreview({}, {});
}

// ---- groundwater by survey date

CPerDateGroundWaterDlg::FileChooser CPerDateGroundWaterDlg::SetFileChooser(FileChooser chooser) {
    // The old chooser is moved out before the new one takes its place, so the caller can put it
    // back later by passing it in again.
    FileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

// Builds two grids that depend on each other: a row per gauge above, and a row per survey below
// with one level column per gauge. The connections made here keep the level columns in step when
// gauge rows are added, removed or renamed.
void CPerDateGroundWaterDlg::BuildForm(QGridLayout* form) {
    setWindowTitle(QStringLiteral("観測日時別地下水位安定計算"));
    m_pGauges = new QTableWidget(this);
    m_pSurveys = new QTableWidget(this);
    form->addWidget(new QLabel(QStringLiteral("観測孔"), this), 0, 0);
    form->addWidget(m_pGauges, 1, 0);
    form->addWidget(CPlanGrid::RowButtons(m_pGauges, this), 2, 0);
    form->addWidget(new QLabel(QStringLiteral("観測データ"), this), 3, 0);
    form->addWidget(m_pSurveys, 4, 0);
    QWidget* surveyButtons = CPlanGrid::RowButtons(m_pSurveys, this);
    // Auto default is switched off so that Enter pressed elsewhere in the dialog does not start an
    // import.
    auto* import = new QPushButton(QStringLiteral("CSV読込"), surveyButtons);
    import->setAutoDefault(false);
    connect(import, &QPushButton::clicked, this, &CPerDateGroundWaterDlg::OnImport);
    surveyButtons->layout()->addWidget(import);
    form->addWidget(surveyButtons, 5, 0);
    // Fills the grids before the signals below are connected. Later calls of ShowData rely on
    // m_bShowing to keep the handlers quiet.
    ShowData(*m_pWorks->GetPerDateData(false));
    // the survey grid has a level column per gauge row, in the same order and under its name
    const QAbstractItemModel* gauges = m_pGauges->model();
    connect(gauges, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (m_bShowing)
            return;
        // Ascending, so each column goes in at its final place. Five cells precede the levels, so
        // new gauge rows 2 and 3 get columns 7 and 8.
        for (int g = first; g <= last; ++g)
            m_pSurveys->insertColumn(kSurveyEndCells + g);
        ShowGaugeHeads();
    });
    connect(gauges, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (m_bShowing)
            return;
        // Descending, so a removal does not shift the columns still to be removed. For gauge rows
        // 1 and 2, column 7 goes first and then 6; the other way round, the second step would hit
        // the column that had been 8.
        for (int g = last; g >= first; --g)
            m_pSurveys->removeColumn(kSurveyEndCells + g);
        // Unnamed gauges are headed by their row number, so the headings after a removed row have
        // to be made again.
        ShowGaugeHeads();
    });
    connect(m_pGauges, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Only the name in column 0 appears in a heading; changes to position, elevation or pipe
        // length need no update.
        if (!m_bShowing && item->column() == 0)
            ShowGaugeHeads();
    });
    CPlanGrid::ShowRows(m_pGauges, 5);
    CPlanGrid::ShowRows(m_pSurveys, 5);
}

// Writes each gauge's name over its level column. A blank name is replaced by one made from the
// row number, so an unnamed second row is headed 観測孔2.
void CPerDateGroundWaterDlg::ShowGaugeHeads() {
    for (int g = 0; g < m_pGauges->rowCount(); ++g) {
        const QTableWidgetItem* name = m_pGauges->item(g, 0);
        const QString text = name && !name->text().trimmed().isEmpty()
                                 ? name->text().trimmed()
                                 : QStringLiteral("観測孔%1").arg(g + 1);
        // The table owns its header items and deletes the one being replaced.
        m_pSurveys->setHorizontalHeaderItem(kSurveyEndCells + g, new QTableWidgetItem(text));
    }
}

// Rebuilds both grids from the given data, which need not be the data held by the works: OnImport
// passes its own copy.
void CPerDateGroundWaterDlg::ShowData(const CPerDateGroundWaterData& d) {
    // Setting the row count below emits the row signals. Without this flag their handlers would
    // add or remove survey columns while both grids are being sized here.
    m_bShowing = true;
    // clear() drops the items and headings but keeps the table's size, so the counts and headings
    // are set again.
    m_pGauges->clear();
    m_pGauges->setColumnCount(4);
    m_pGauges->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("位置X"),
                                          QStringLiteral("孔口標高"), QStringLiteral("管長")});
    m_pGauges->setRowCount(d.GetGaugeCount());
    for (int g = 0; g < d.GetGaugeCount(); ++g) {
        const CPerDateGroundWaterGauge* p = d.GetGaugePointer(g);
        const QString cells[] = {p->m_strName, CPlanFormFields::Edit(p->GetPositionX()),
                                 CPlanFormFields::Edit(p->GetHeadHigh()),
                                 CPlanFormFields::Edit(p->GetPipeLength())};
        for (int c = 0; c < 4; ++c)
            m_pGauges->setItem(g, c, new QTableWidgetItem(cells[c]));
    }
    QStringList head{QStringLiteral("観測日時"), QStringLiteral("左端X"), QStringLiteral("左端水位"),
                     QStringLiteral("右端X"), QStringLiteral("右端水位")};
    m_pSurveys->clear();
    m_pSurveys->setColumnCount(kSurveyEndCells + d.GetGaugeCount());
    m_pSurveys->setHorizontalHeaderLabels(head);
    // Takes the names from the gauge grid, so that grid has to be filled first. The labels set
    // just above cover only the five cells before the levels.
    ShowGaugeHeads();
    m_pSurveys->setRowCount(d.GetSurveyCount());
    for (int s = 0; s < d.GetSurveyCount(); ++s) {
        const CPerDateGroundWater* p = d.GetSurveyDataPointer(s);
        // A missing survey leaves its row blank.
        if (!p)
            continue;
        QStringList cells{p->m_strTime, CPlanFormFields::Edit(p->m_dLeftX),
                          CPlanFormFields::Edit(p->m_dLeftLevel), CPlanFormFields::Edit(p->m_dRightX),
                          CPlanFormFields::Edit(p->m_dRightLevel)};
        // The levels follow the gauge order, which is also the order of the columns.
        for (int g = 0; g < d.GetGaugeCount(); ++g)
            cells << CPlanFormFields::Edit(p->GetWaterLevel(g));
        for (int c = 0; c < cells.size(); ++c)
            m_pSurveys->setItem(s, c, new QTableWidgetItem(cells[c]));
    }
    // From here on, edits by the user adjust the survey columns again.
    m_bShowing = false;
}

// Replaces the gauges in d by those in the grid. Blank rows are dropped, so rows, when given,
// records the grid row each gauge came from: with rows 0 and 2 filled it receives 0 and 2 for
// gauges 0 and 1. A refusal can leave d partly filled, which is why both callers pass a copy.
QString CPerDateGroundWaterDlg::ReadGauges(CPerDateGroundWaterData& d, std::vector<int>* rows) const {
    d.m_aGauge.clear();
    for (int g = 0; g < m_pGauges->rowCount(); ++g) {
        if (CPlanGrid::IsEmptyRow(m_pGauges, g))
            continue; // a row added and left empty
        CPerDateGroundWaterGauge gauge;
        auto cell = [&](int c) {
            return m_pGauges->item(g, c) ? m_pGauges->item(g, c)->text().trimmed() : QString();
        };
        gauge.m_strName = cell(0);
        // In the order of grid columns 1 to 3, hence the index c - 1 below.
        double* values[] = {&gauge.m_dPositionX, &gauge.m_dHeadHigh, &gauge.m_dPipeLength};
        for (int c = 1; c < 4; ++c) {
            bool ok = true;
            *values[c - 1] = cell(c).isEmpty() ? DVK_NODATA : cell(c).toDouble(&ok);
            // Rows and columns are counted from 1 in the message: the elevation cell of the second
            // row is reported as row 2, column 3.
            if (!ok)
                return QStringLiteral("観測孔 %1 行 %2 列：数値ではありません。").arg(g + 1).arg(c + 1);
        }
        // without its position a gauge's levels would be left out of every survey's water line
        if (!IsValidValue(gauge.m_dPositionX))
            return QStringLiteral("観測孔 %1 行：位置Xを入力してください。").arg(g + 1);
        d.m_aGauge.push_back(gauge);
        if (rows)
            rows->push_back(g);
    }
    return {};
}

// Reads a survey file into the grids. The works' own data is not changed here; that happens in
// ReadForm.
void CPerDateGroundWaterDlg::OnImport() {
    const QString path = Chooser() ? Chooser()(this)
                                   : QFileDialog::getOpenFileName(this, QStringLiteral("CSV読込"), QString(),
                                                                  QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // the gauges as entered so far decide the columns; the entered data stays when the file is refused
    CPerDateGroundWaterData d = *m_pWorks->GetPerDateData(false);
    // The source rows are not asked for, since ShowData lays the gauge grid out again without its
    // blank rows.
    QString error = ReadGauges(d);
    // The file is opened only when the gauges are in order, because its level columns are read
    // against them.
    if (error.isEmpty())
        error = CPlanWaterTrials::ImportSurveyFile(path, d);
    if (!error.isEmpty()) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowData(d);
    WarnUnstorable(d);
}

// Warns about texts that UnstorableTexts reports, but each only once per dialog. m_aWarned
// remembers what was shown, so an import followed by a start of the calculation does not repeat
// the same warning.
void CPerDateGroundWaterDlg::WarnUnstorable(const CPerDateGroundWaterData& d) {
    QStringList fresh;
    for (const QString& t : CPlanWaterTrials::UnstorableTexts(d))
        if (!m_aWarned.contains(t))
            fresh << t;
    if (fresh.isEmpty())
        return;
    m_aWarned << fresh;
    AfxMessageBox(CPlanWaterTrials::UnstorableWarning(fresh), MB_OK | MB_ICONWARNING);
}

// Reads both grids into a copy and moves it into the works only when neither is refused.
QString CPerDateGroundWaterDlg::ReadForm() {
    CPerDateGroundWaterData d = *m_pWorks->GetPerDateData(false);
    std::vector<int> gaugeRows;
    QString error = ReadGauges(d, &gaugeRows);
    if (!error.isEmpty())
        return error;
    // the survey grid goes through the same reader as a file, so both refuse alike; rows left empty
    // and the levels of empty gauge rows are not read
    std::vector<int> columns;
    // Lists the grid columns to pass on: the five leading ones, then the column of each gauge that
    // was kept. With gauge rows 0 and 2 in use this gives 0 to 4, 5 and 7, which closes the gap of
    // the blank row.
    for (int c = 0; c < kSurveyEndCells; ++c)
        columns.push_back(c);
    for (int g : gaugeRows)
        columns.push_back(kSurveyEndCells + g);
    QByteArray csv;
    for (int s = 0; s < m_pSurveys->rowCount(); ++s) {
        QStringList cells;
        if (CPlanGrid::IsEmptyRow(m_pSurveys, s)) {
            csv += '\n'; // keeps the line numbers of the refusals those of the grid
            continue;
        }
        for (int c : columns) {
            QString t = m_pSurveys->item(s, c) ? m_pSurveys->item(s, c)->text() : QString();
            // Each cell is quoted and its inner quotes are doubled, so a comma or quote typed by
            // the user stays within its field: a"b is written as "a""b".
            cells << QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                         QLatin1Char('"');
        }
        csv += cells.join(u',').toUtf8() + '\n';
    }
    // Reads the surveys against the gauges already placed in d, so ReadGauges has to come first.
    error = CPlanWaterTrials::ImportSurveys(csv, d);
    if (!error.isEmpty())
        return QStringLiteral("観測データ ") + error;
    // Has to precede the move below, which empties d.
    WarnUnstorable(d);
    *m_pWorks->GetPerDateData(false) = std::move(d);
    return {};
}

bool CPerDateGroundWaterDlg::Calculate(const CPlanTrialRunner::Progress& progress) {
    // GetPerDateData(true) holds the results and GetPerDateData(false) the entries. The run fills
    // a copy of the results, so a failure keeps the earlier list.
    CPerDateGroundWaterData out = *m_pWorks->GetPerDateData(true);
    if (!CPlanFormFields::Succeeded(
            CPlanWaterTrials::Run(*m_pWorks->GetPerDateData(false), out, m_runner, progress)))
        return false;
    *m_pWorks->GetPerDateData(true) = std::move(out);
    return true;
}

QStringList CPerDateGroundWaterDlg::Columns() const {
    return QStringList{QStringLiteral("観測日時")} + CPlanFormFields::FsPrColumns();
}

// Counts the computed surveys, not the rows of the entry grid, which may have changed since the
// last run.
int CPerDateGroundWaterDlg::RowCount() const {
    return m_pWorks->GetPerDateData(true)->GetSurveyCount();
}

QStringList CPerDateGroundWaterDlg::Row(int i) const {
    const CPerDateGroundWaterData* d = m_pWorks->GetPerDateData(true);
    const CPerDateGroundWater* r = d->GetSurveyDataPointer(i);
    if (!r)
        return {};
    return QStringList{r->m_strTime} + CPlanFormFields::FsPr(r->m_dFsN, r->m_dFsQ, r->m_dPrN, r->m_dPrQ);
}

// ---- anchor works

namespace {
// The order of these headings is the cell order that BuildForm writes and ReadForm reads by index,
// and kAnchorCells must equal their number.
const QStringList kAnchorColumns{QStringLiteral("段"),     QStringLiteral("頭部X"),
                                 QStringLiteral("頭部Y"),  QStringLiteral("角度θ"),
                                 QStringLiteral("自由長"), QStringLiteral("設計アンカー力"),
                                 QStringLiteral("打設順")};
constexpr int kAnchorCells = 7;
// Blank rows offered after the stored anchors: 3 anchors give a table of 8 rows.
constexpr int kSpareAnchorRows = 5;
// start X, start Y, end X, end Y, reference end, count, spacing, distance from the reference end, θ, Lf
const QStringList kAreaColumns{QStringLiteral("始点X"),
                               QStringLiteral("始点Y"),
                               QStringLiteral("終点X"),
                               QStringLiteral("終点Y"),
                               QStringLiteral("基準端(0:上端 1:下端)"),
                               QStringLiteral("本数"),
                               QStringLiteral("間隔(m)"),
                               QStringLiteral("離れ(m)"),
                               QStringLiteral("角度θ"),
                               QStringLiteral("自由長")};
// Column indices of the area grid, in the order of kAreaColumns. Each elevation directly follows
// its x, and PickAreaPoint relies on that when it writes to column c + 1.
enum {
    kAreaX0,
    kAreaY0,
    kAreaX1,
    kAreaY1,
    kAreaRef,
    kAreaCount,
    kAreaSpacing,
    kAreaHanare,
    kAreaTheta,
    kAreaLf
};
constexpr int kSpareAreaRows = 3;

// For the area grid only, since the columns it locks are those of the area's elevations.
void SetCell(QTableWidget* t, int r, int c, double v) {
    auto* item = new QTableWidgetItem(CPlanFormFields::Edit(v));
    // the elevations of an area's ends follow the face; only its x are entered
    if (c == kAreaY0 || c == kAreaY1)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    t->setItem(r, c, item);
}

QString CellText(const QTableWidget* t, int r, int c) {
    const QTableWidgetItem* item = t->item(r, c);
    return item ? item->text().trimmed() : QString();
}

// The face between x0 and x1 (in that direction): both ends on the ground and its vertices between.
std::vector<QPointF> FaceBetween(const CPlanGeometry::Polyline& ground, double x0, double x1) {
    // YAt is dereferenced without a test, so both x values must lie on the ground; ReadAreas
    // checks this before calling.
    std::vector<QPointF> line{QPointF(x0, *CPlanGeometry::YAt(ground, x0))};
    std::vector<QPointF> inner;
    // Takes vertices strictly between the ends, so one lying exactly at x0 or x1 is not entered
    // twice.
    for (const auto& p : ground)
        if (p.x > std::min(x0, x1) && p.x < std::max(x0, x1))
            inner.emplace_back(p.x, p.y);
    // The vertices were collected in the ground's order, taken as rising x, so a line running to
    // the left needs them reversed. With vertices at 0, 5 and 10, going from 10 to 2 gives points
    // at 10, 5 and 2.
    if (x0 > x1)
        std::reverse(inner.begin(), inner.end());
    line.insert(line.end(), inner.begin(), inner.end());
    line.emplace_back(x1, *CPlanGeometry::YAt(ground, x1));
    return line;
}
// Upper limit of the installation order, which keeps the later conversion to int within range.
constexpr double kMaxInstallOrder = 100000;
} // namespace

// The functions registered in BuildForm hold this pointer, so they must be withdrawn before the
// dialog goes.
CAnchorWorksDlg::~CAnchorWorksDlg() {
    ViewPointPick::Unregister(this);
}

// Puts a point picked in the view into the first empty end of an area, row by row and start before
// end. Only x is used; the elevation comes from the ground at that x. Returns false when x is off
// the ground or no end is empty.
bool CAnchorWorksDlg::PickAreaPoint(double x, double) {
    if (!m_pAreas)
        return false;
    const std::optional<double> y = CPlanGeometry::YAt(m_runner.GetModel().section.GetGround(), x);
    if (!y)
        return false;
    for (int r = 0; r < m_pAreas->rowCount(); ++r) {
        // If row 1 already has its start but no end, the next pick fills the end, and the one
        // after that starts row 2.
        for (const int c : {kAreaX0, kAreaX1}) {
            if (!CellText(m_pAreas, r, c).isEmpty())
                continue;
            SetCell(m_pAreas, r, c, x);
            SetCell(m_pAreas, r, c + 1, *y);
            m_pAreas->setCurrentCell(r, c);
            return true;
        }
    }
    return false;
}

// Turns the rows of the area grid into layout areas. The angle and free length have no place in
// the area, so they go into thetaLf, which grows in step: entry i belongs to area i. Nothing is
// written to the works here.
QString CAnchorWorksDlg::ReadAreas(std::vector<CAnchorHaitiArea>& areas,
                                   std::vector<QPointF>& thetaLf) const {
    const CPlanGeometry::Polyline& ground = m_runner.GetModel().section.GetGround();
    for (int r = 0; r < m_pAreas->rowCount(); ++r) {
        double cell[10];
        bool any = false;
        for (int c = 0; c < 10; ++c) {
            const QString t = CellText(m_pAreas, r, c);
            // The two elevations do not count as input, so a row holding nothing else is passed
            // over as blank.
            any = any || (!t.isEmpty() && c != kAreaY0 && c != kAreaY1);
            QString error;
            if (!CPlanFormFields::ReadText(t, cell[c], error))
                return error;
        }
        if (!any)
            continue;
        const double x0 = cell[kAreaX0], x1 = cell[kAreaX1], count = cell[kAreaCount];
        // The validity tests come first, so YAt is asked only for entered values. Both ends must
        // be on the ground and differ in x.
        const bool ends = IsValidValue(x0) && IsValidValue(x1) && x0 != x1 &&
                          CPlanGeometry::YAt(ground, x0) && CPlanGeometry::YAt(ground, x1);
        // A count has to be a whole number of at least 1. With 2.5 the row passes only if it has a
        // positive spacing, and the count is then stored as not given.
        const bool counted = IsValidValue(count) && count >= 1 && count == std::floor(count);
        const bool spaced = IsValidValue(cell[kAreaSpacing]) && cell[kAreaSpacing] > 0.0;
        const bool ref = !IsValidValue(cell[kAreaRef]) || cell[kAreaRef] == 0.0 || cell[kAreaRef] == 1.0;
        // Either a count or a spacing is enough. A blank reference end is accepted and becomes 0,
        // the upper end.
        if (!ends || !(counted || spaced) || !ref || !IsValidValue(cell[kAreaTheta]) ||
            !IsValidValue(cell[kAreaLf]) || cell[kAreaLf] <= 0.0)
            return QStringLiteral("%1行目の配置範囲の始点、終点（地表面上）、本数または間隔、角度、自由長を入"
                                  "力してください。")
                .arg(r + 1);
        CAnchorHaitiArea a;
        a.m_line = FaceBetween(ground, x0, x1);
        a.m_bContinuous = 1;
        a.m_nRefEnd = IsValidValue(cell[kAreaRef]) ? static_cast<int>(cell[kAreaRef]) : 0;
        // -1 marks a missing count; BuildForm shows counts of 0 or less as an empty cell.
        a.m_nCount = counted ? static_cast<int>(count) : -1;
        a.m_dSpacing = spaced ? cell[kAreaSpacing] : DVK_NODATA;
        a.m_dHanare = IsValidValue(cell[kAreaHanare]) ? cell[kAreaHanare] : 0.0;
        // Asks for the anchor positions now, so an area that would produce no anchors is refused
        // with its row number and does not vanish unnoticed later.
        if (a.Heads().empty())
            return QStringLiteral("%1行目の配置範囲にアンカーが配置されません。").arg(r + 1);
        areas.push_back(std::move(a));
        thetaLf.emplace_back(cell[kAreaTheta], cell[kAreaLf]);
    }
    return {};
}

// Lays out the form used by both anchor dialogs: four choices, eleven numbers and two tabs, one
// for anchors entered singly and one for areas. The derived dialog adds its own rows under the
// tabs.
void CAnchorWorksDlg::BuildForm(QGridLayout* form) {
    const CAnchorData& d = Data();
    setWindowTitle(m_nMethod == 13 ? QStringLiteral("逆巻き施工による照査")
                                   : QStringLiteral("打設順序による照査"));
    CPlanFormFields f;
    const QStringList labels[4] = {{QStringLiteral("上段から"), QStringLiteral("下段から")},
                                   {QStringLiteral("抵抗力に加える"), QStringLiteral("滑動力から差し引く")},
                                   {QStringLiteral("引止め効果のみ"), QStringLiteral("締付け効果のみ"),
                                    QStringLiteral("引止め＋締付け効果")},
                                   {QStringLiteral("設計アンカー力"), QStringLiteral("許容アンカー力")}};
    const QString captions[4] = {QStringLiteral("打設順序"), QStringLiteral("計算式"),
                                 QStringLiteral("抑止効果"), QStringLiteral("アンカー力")};
    // Same order as the labels and captions above, and as ReadForm reads the four combos back.
    const int values[4] = {d.m_nOrder, d.m_nFormula, d.m_nRestraint, d.m_nForceKind};
    for (int i = 0; i < 4; ++i) {
        // Two choices to a grid row, each with a label and a combo: number 3 gets row 1, label
        // column 2 and combo column 3.
        form->addWidget(new QLabel(captions[i], this), i / 2, (i % 2) * 2);
        m_pCombo[i] = new QComboBox(this);
        m_pCombo[i]->addItems(labels[i]);
        m_pCombo[i]->setCurrentIndex(std::clamp(values[i], 0, static_cast<int>(labels[i].size()) - 1));
        form->addWidget(m_pCombo[i], i / 2, (i % 2) * 2 + 1);
    }
    const QString names[11] = {QStringLiteral("必要安全率"),  QStringLiteral("水平間隔a(m)"),
                               QStringLiteral("定着長La(m)"), QStringLiteral("すべり面からの離れ(m)"),
                               QStringLiteral("Tus(kN)"),     QStringLiteral("Tys(kN)"),
                               QStringLiteral("Tus係数"),     QStringLiteral("Tys係数"),
                               QStringLiteral("dA(mm)"),      QStringLiteral("τ(kN/m2)"),
                               QStringLiteral("引抜き安全率")};
    // The value labelled dA(mm) is stored at a thousandth of what is shown: 0.115 appears as 115,
    // and ReadForm divides it again. A missing value is not scaled.
    const double v[11] = {d.m_dPlanFs, d.m_dA,    d.m_dLa,
                          d.m_dMargin, d.m_dTus,  d.m_dTys,
                          d.m_daTus,   d.m_daTys, IsValidValue(d.m_dDA) ? d.m_dDA * 1000.0 : DVK_NODATA,
                          d.m_dTau,    d.m_dHiki};
    // Three fields to a row from row 2 on, so the eleven end in row 5 and the tabs can take row 6.
    for (int i = 0; i < 11; ++i)
        m_pEdit[i] = f.Add(form, 2 + i / 3, i % 3, names[i], v[i]);
    // the anchors entered one by one, and the layout areas (their anchors are made from the areas)
    std::vector<const CAnchor*> entered;
    // Anchors with an area index were made from an area. Listed here, they would be read back as
    // single anchors and then made a second time from their area.
    for (const CAnchor& a : d.m_aAnchor)
        if (a.m_nArea < 0)
            entered.push_back(&a);
    auto* tabs = new QTabWidget(this);
    m_pAnchors =
        new QTableWidget(static_cast<int>(entered.size()) + kSpareAnchorRows, kAnchorColumns.size(), tabs);
    m_pAnchors->setHorizontalHeaderLabels(kAnchorColumns);
    for (int r = 0; r < static_cast<int>(entered.size()); ++r) {
        const CAnchor& a = *entered[static_cast<size_t>(r)];
        // the installation order is shown from 1; empty when not given
        const double order = a.m_nInstallIndex >= 0 ? a.m_nInstallIndex + 1.0 : DVK_NODATA;
        const double cells[kAnchorCells] = {
            static_cast<double>(a.m_nStage), a.m_head.x(), a.m_head.y(), a.m_dTheta, a.m_dLf, a.m_dTd, order};
        for (int c = 0; c < kAnchorCells; ++c)
            m_pAnchors->setItem(r, c, new QTableWidgetItem(CPlanFormFields::Edit(cells[c])));
    }
    tabs->addTab(m_pAnchors, QStringLiteral("アンカー"));
    auto* page = new QWidget(tabs);
    auto* box = new QVBoxLayout(page);
    m_pPickArea = new QPushButton(QStringLiteral("画面で指定"), page);
    m_pPickArea->setCheckable(true);
    box->addWidget(m_pPickArea, 0, Qt::AlignLeft);
    const int areas = static_cast<int>(d.m_aArea.size());
    m_pAreas = new QTableWidget(areas + kSpareAreaRows, kAreaColumns.size(), page);
    m_pAreas->setHorizontalHeaderLabels(kAreaColumns);
    // The elevation cells get locked items even in blank rows, because a cell without an item
    // could be edited.
    for (int r = 0; r < areas + kSpareAreaRows; ++r)
        for (const int c : {kAreaY0, kAreaY1})
            SetCell(m_pAreas, r, c, DVK_NODATA);
    for (int r = 0; r < areas; ++r) {
        const CAnchorHaitiArea& area = d.m_aArea[static_cast<size_t>(r)];
        // The area itself has no angle or free length, so both are taken from the first anchor
        // made from it. ReadForm gives the anchors of one area the same two values.
        const auto first = std::find_if(d.m_aAnchor.begin(), d.m_aAnchor.end(),
                                        [r](const CAnchor& a) { return a.m_nArea == r; });
        // Without such an anchor or a line, the ends, angle and free length are shown empty.
        const bool has = first != d.m_aAnchor.end() && !area.m_line.empty();
        const double cells[10] = {has ? area.m_line.front().x() : DVK_NODATA,
                                  has ? area.m_line.front().y() : DVK_NODATA,
                                  has ? area.m_line.back().x() : DVK_NODATA,
                                  has ? area.m_line.back().y() : DVK_NODATA,
                                  static_cast<double>(area.m_nRefEnd),
                                  area.m_nCount > 0 ? static_cast<double>(area.m_nCount) : DVK_NODATA,
                                  area.m_dSpacing,
                                  area.m_dHanare,
                                  has ? first->m_dTheta : DVK_NODATA,
                                  has ? first->m_dLf : DVK_NODATA};
        for (int c = 0; c < 10; ++c)
            SetCell(m_pAreas, r, c, cells[c]);
    }
    box->addWidget(m_pAreas);
    tabs->addTab(page, QStringLiteral("配置範囲"));
    CPlanGrid::ShowRows(m_pAnchors, kSpareAnchorRows);
    CPlanGrid::ShowRows(m_pAreas, kSpareAreaRows);
    form->addWidget(tabs, 6, 0, 1, 6);
    // Offers the dialog for points picked in the view. The first function limits this to times
    // when the button is pressed and the dialog is visible; the second stores the point.
    ViewPointPick::Register(
        this, [this] { return m_pPickArea->isChecked() && isVisible(); },
        [this](double x, double y) { return PickAreaPoint(x, y); });
}

// Reads the numbers, the single anchors and the areas into locals, and writes to the plan only
// when none is refused. It then has the area anchors made and copies the plan's common values into
// the anchors.
QString CAnchorWorksDlg::ReadForm() {
    double v[11];
    QString error;
    for (int i = 0; i < 11; ++i)
        if (!CPlanFormFields::Read(m_pEdit[i], v[i], error))
            return error;
    // The first four fields are required. The safety factor, spacing and bond length must be above
    // 0, while the distance from the slip surface may be 0. The remaining seven may be left empty.
    for (int i : {0, 1, 2, 3})
        if (!IsValidValue(v[i]) || v[i] < 0.0 || (i < 3 && v[i] == 0.0))
            return QStringLiteral("必要安全率、水平間隔、定着長、すべり面からの離れを入力してください。");
    std::vector<CAnchor> anchors;
    for (int r = 0; r < m_pAnchors->rowCount(); ++r) {
        double cell[kAnchorCells];
        bool any = false;
        for (int c = 0; c < kAnchorCells; ++c) {
            const QTableWidgetItem* item = m_pAnchors->item(r, c);
            const QString t = item ? item->text().trimmed() : QString();
            any = any || !t.isEmpty();
            bool ok = t.isEmpty();
            cell[c] = t.isEmpty() ? DVK_NODATA : t.toDouble(&ok);
            if (!ok || (!t.isEmpty() && !std::isfinite(cell[c])))
                return QStringLiteral("数値を入力してください（%1）。").arg(t);
        }
        if (!any)
            continue;
        // the design force may be left to the plan's allowable force
        if (!IsValidValue(cell[0]) || cell[0] < 1 || !IsValidValue(cell[1]) || !IsValidValue(cell[2]) ||
            !IsValidValue(cell[3]) || !IsValidValue(cell[4]) || cell[4] <= 0.0)
            return QStringLiteral("%1行目のアンカーの段、頭部座標、角度、自由長を入力してください。")
                .arg(r + 1);
        // An empty order is allowed; otherwise it must be whole and between 1 and
        // kMaxInstallOrder, so 0 and 2.5 are refused.
        if (IsValidValue(cell[6]) &&
            (cell[6] < 1 || cell[6] > kMaxInstallOrder || cell[6] != std::floor(cell[6])))
            return QStringLiteral("%1行目のアンカーの打設順は 1 以上の整数で入力してください。").arg(r + 1);
        CAnchor a;
        a.m_nStage = static_cast<int>(cell[0]);
        // Entered from 1 and stored from 0: order 3 becomes index 2, and an empty cell becomes -1,
        // as BuildForm expects.
        a.m_nInstallIndex = IsValidValue(cell[6]) ? static_cast<int>(cell[6]) - 1 : -1;
        a.m_head = QPointF(cell[1], cell[2]);
        a.m_dTheta = cell[3];
        a.m_dLf = cell[4];
        a.m_dTd = cell[5];
        anchors.push_back(a);
    }
    std::vector<CAnchorHaitiArea> areas;
    std::vector<QPointF> thetaLf;
    // Read before the first write below, so a bad area row leaves the plan as it was.
    if (const QString error = ReadAreas(areas, thetaLf); !error.isEmpty())
        return error;
    // Either tab alone is enough.
    if (anchors.empty() && areas.empty())
        return QStringLiteral("アンカーを入力してください。");
    CAnchorData& d = Data();
    d.m_nOrder = m_pCombo[0]->currentIndex();
    d.m_nFormula = m_pCombo[1]->currentIndex();
    d.m_nRestraint = m_pCombo[2]->currentIndex();
    d.m_nForceKind = m_pCombo[3]->currentIndex();
    d.m_dPlanFs = v[0], d.m_dA = v[1], d.m_dLa = v[2], d.m_dMargin = v[3];
    // An empty Tus or Tys is stored as missing, whereas an empty coefficient keeps the value
    // already in the plan. The pull-out safety factor below is treated like the coefficients.
    d.m_dTus = v[4], d.m_dTys = v[5], d.m_daTus = IsValidValue(v[6]) ? v[6] : d.m_daTus;
    d.m_daTys = IsValidValue(v[7]) ? v[7] : d.m_daTys;
    d.m_dDA = IsValidValue(v[8]) ? v[8] / 1000.0 : DVK_NODATA;
    d.m_dTau = v[9];
    d.m_dHiki = IsValidValue(v[10]) ? v[10] : d.m_dHiki;
    d.m_aAnchor = std::move(anchors);
    d.m_aArea = std::move(areas);
    // Needs the new anchors and areas in place. The loop after it deals with anchors that carry an
    // area index, so it has to follow this call.
    d.SetCalcArrayAnchorHaiti();
    for (CAnchor& a : d.m_aAnchor) {
        if (a.m_nArea >= 0) {
            // The area index also selects the entry of thetaLf: x holds the angle and y the free
            // length.
            a.m_dTheta = thetaLf[static_cast<size_t>(a.m_nArea)].x();
            a.m_dLf = thetaLf[static_cast<size_t>(a.m_nArea)].y();
        }
        // the plan's bond and tendon values reach every anchor
        a.m_dLa = d.m_dLa;
        a.m_dTus = d.m_dTus, a.m_dTys = d.m_dTys, a.m_dkTus = d.m_daTus, a.m_dkTys = d.m_daTys;
        a.m_dDa = d.m_dDA, a.m_dTau = d.m_dTau, a.m_dHiki = d.m_dHiki;
    }
    return {};
}

// Methods 12 and 13 have separate plans, so entries made in one dialog do not alter the other's.
CAnchorData& CAnchorWorksDlg::Data() const {
    // the anchor option's dialog builds on the anchor works' plan
    return *m_pWorks->GetAnchorData(m_nMethod == 13 ? 13 : 12);
}

// Works directly on the stored plan, not on a copy, and reports no progress. RowCount and Row read
// m_aResult from that same plan.
bool CAnchorWorksDlg::Calculate(const CPlanTrialRunner::Progress&) {
    return CPlanFormFields::Succeeded(CAnchorCalc::RunAnchorWorks(m_runner.GetModel(), Data(), 0));
}

QStringList CAnchorWorksDlg::Columns() const {
    return {QStringLiteral("段階"), QStringLiteral("備考"), QStringLiteral("Fs"),
            QStringLiteral("ΣS"),   QStringLiteral("ΣT"),   QStringLiteral("ds"),
            QStringLiteral("dt"),   QStringLiteral("Po"),   QStringLiteral("判定")};
}

int CAnchorWorksDlg::RowCount() const {
    return static_cast<int>(Data().m_aResult.size());
}

// i is used as an index without a test, so it must be below RowCount(). The verdict in the last
// cell needs the plan as well as the row.
QStringList CAnchorWorksDlg::Row(int i) const {
    const CAnchorData& d = Data();
    const SAnchorStageRow& r = d.m_aResult[static_cast<size_t>(i)];
    return {QString::number(r.nStage),        r.strRemark,
            CPlanFormFields::Num(r.dFs),      CPlanFormFields::Num(r.dSumS, 2),
            CPlanFormFields::Num(r.dSumT, 2), CPlanFormFields::Num(r.dDs, 2),
            CPlanFormFields::Num(r.dDt, 2),   CPlanFormFields::Num(r.dPo, 2),
            CAnchorCalc::Judge(d, r)};
}

// ---- cut plus anchor works

namespace {
const QStringList kHeightColumns{QStringLiteral("段階"), QStringLiteral("掘削標高(m)")};
// Blank rows offered after the stored excavation stages.
constexpr int kSpareHeightRows = 5;
} // namespace

// The base form comes first and ends with its tabs in grid row 6; the additions here use rows 7
// and 8.
void CCutAnchorWorksDlg::BuildForm(QGridLayout* form) {
    CAnchorWorksDlg::BuildForm(form);
    const CProjectCutAncData& cut = m_pWorks->GetBlocks().m_cutAnc;
    form->addWidget(new QLabel(QStringLiteral("施工前ケース"), this), 7, 0);
    m_pBefore = new QComboBox(this);
    // Fills the combo and m_aCases together. ReadForm uses the combo's index to look up m_aCases,
    // so the two must stay in the same order.
    CPlanFormFields::OfferCasesBefore(m_pView, m_pWorks->m_pCurrentCase, cut.m_line.GetBase()->m_pCaseBefore,
                                      m_aCases, m_pBefore);
    form->addWidget(m_pBefore, 7, 1, 1, 3);
    const CAnchorData& d = Data();
    m_pHeights = new QTableWidget(static_cast<int>(d.m_aHeight.size()) + kSpareHeightRows,
                                  kHeightColumns.size(), this);
    m_pHeights->setHorizontalHeaderLabels(kHeightColumns);
    for (int r = 0; r < static_cast<int>(d.m_aHeight.size()); ++r) {
        const CConstructionHeight& h = d.m_aHeight[static_cast<size_t>(r)];
        m_pHeights->setItem(r, 0, new QTableWidgetItem(CPlanFormFields::Edit(h.m_nStage)));
        m_pHeights->setItem(r, 1, new QTableWidgetItem(CPlanFormFields::Edit(h.m_dHeight)));
    }
    form->addWidget(m_pHeights, 8, 0, 1, 6);
    CPlanGrid::ShowRows(m_pHeights, kSpareHeightRows);
}

// Checks its own fields before calling the base class, because the base stores its values as soon
// as it accepts them. A wrong height therefore stops the form before anything is written.
QString CCutAnchorWorksDlg::ReadForm() {
    const int chosen = m_pBefore->currentIndex();
    // currentIndex is -1 when no case is selected, for instance when there was none to offer.
    if (chosen < 0 || chosen >= static_cast<int>(m_aCases.size()))
        return QStringLiteral("施工前のケースを選択してください。");
    std::vector<CConstructionHeight> heights;
    for (int r = 0; r < m_pHeights->rowCount(); ++r) {
        double cell[2];
        bool any = false;
        for (int c = 0; c < 2; ++c) {
            const QTableWidgetItem* item = m_pHeights->item(r, c);
            const QString t = item ? item->text().trimmed() : QString();
            any = any || !t.isEmpty();
            QString error;
            if (!CPlanFormFields::ReadText(t, cell[c], error))
                return error;
        }
        if (!any)
            continue;
        // A row in use needs both cells, with a stage of at least 1. A row with neither was passed
        // over above.
        if (!IsValidValue(cell[0]) || cell[0] < 1 || !IsValidValue(cell[1]))
            return QStringLiteral("%1行目の掘削段階と標高を入力してください。").arg(r + 1);
        CConstructionHeight h;
        h.m_nStage = static_cast<int>(cell[0]);
        h.m_dHeight = cell[1];
        heights.push_back(h);
    }
    if (heights.empty())
        return QStringLiteral("掘削段階の高さを入力してください。");
    if (const QString error = CAnchorWorksDlg::ReadForm(); !error.isEmpty())
        return error;
    CProjectCutAncData& cut = m_pWorks->GetBlocks().m_cutAnc;
    // The chosen case is recorded in two places: Calculate takes it from the block, while
    // BuildForm preselects it from the line's base, where its name is kept too.
    cut.m_pCase = m_aCases[static_cast<size_t>(chosen)];
    cut.m_line.GetBase()->m_pCaseBefore = cut.m_pCase;
    cut.m_line.GetBase()->m_strCaseBefore = cut.m_pCase->GetCaseName();
    // Stored last, once the base class has accepted the rest of the form.
    Data().m_aHeight = std::move(heights);
    return {};
}

// Compares two cases, so it needs two runners: a local one set to the case before the works, and
// m_runner with the current case. The local one is needed only for this call.
bool CCutAnchorWorksDlg::Calculate(const CPlanTrialRunner::Progress&) {
    CCase* before = m_pWorks->GetBlocks().m_cutAnc.m_pCase;
    CPlanTrialRunner runner;
    // The null test guards both uses of the pointer that follow it.
    if (!before || runner.SetCase(*before, before->GetConditionList()) != 0)
        return CPlanFormFields::Succeeded(
            QStringLiteral("施工前のケースは安定計算ができる状態ではありません。"));
    // The model comes from the case before the works and only the ground line from the current
    // case; the plan supplies the anchors and excavation heights.
    return CPlanFormFields::Succeeded(CAnchorCalc::RunCutWithAnchors(
        runner.GetModel(), m_runner.GetModel().section.GetGround(), Data(), 0));
}

// Adds three columns after those of the anchor dialog; Row() appends its cells in the same order.
QStringList CCutAnchorWorksDlg::Columns() const {
    return CAnchorWorksDlg::Columns() +
           QStringList{QStringLiteral("掘削標高"), QStringLiteral("施工前Fs"), QStringLiteral("切土量")};
}

QStringList CCutAnchorWorksDlg::Row(int i) const {
    const SAnchorStageRow& r = Data().m_aResult[static_cast<size_t>(i)];
    return CAnchorWorksDlg::Row(i) + QStringList{CPlanFormFields::Num(r.dCutHeight, 2),
                                                 CPlanFormFields::Num(r.dFsBefore),
                                                 CPlanFormFields::Num(r.dCutVolume, 2)};
}
