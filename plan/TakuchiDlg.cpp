/*
 * Lets the user enter the seismic coefficient and the centres for method 23, run the calculation
 * and choose among its results. The registered handler gives the current case and conditions to
 * the works' CTakuchiData and to the dialog's runner before the dialog opens. BuildForm fills the
 * fields from that data, ReadForm checks them and writes them back, and Calculate runs the data on
 * the runner. RowCount and Row read the results from the same data, so the dialog keeps no copy of
 * them.
 */
#include "TakuchiDlg.h"

#include "Taisakukou.h"
#include "PlanViewHost.h"
#include "Takuchi.h"
#include "WaterKickUpDlgs.h"

#include <MessageBox.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

namespace {

// Least number of rows in the centre table: 3 stored centres give 20 rows, 25 give 25.
constexpr int kPointRows = 20;

} // namespace

void RegisterTakuchiDialog() {
    CTaisakukou::SetMethodDialog(23, [](CTaisakukou& w, const CTaisakukou::SDlgArgs& a) {
        CTakuchiDlg dlg(&w, 23, CPlanMethodDlg::HostOf(a));
        // the case and conditions the view's result dialog computes the active result on
        w.GetTakuchiData()->m_pCase = w.m_pCurrentCase;
        w.GetTakuchiData()->m_pConditionList = a.pCond;
        // The null test has to come first because the call dereferences the case. A nonzero return
        // from SetCase ends the command with 0 before the dialog is shown.
        if (!w.m_pCurrentCase || dlg.m_runner.SetCase(*w.m_pCurrentCase, a.pCond) != 0) {
            AfxMessageBox(QStringLiteral("このケースは安定計算ができる状態ではありません。"),
                          MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        return dlg.Open();
    });
}

void CTakuchiDlg::BuildForm(QGridLayout* form) {
    const CTakuchiData& d = *m_pWorks->GetTakuchiData();
    setWindowTitle(QStringLiteral("宅地防災マニュアル(二次元の分割法)"));
    CPlanFormFields f;
    m_pKh = f.Add(form, 0, 0, QStringLiteral("設計水平震度 Kh"), d.GetSeismicCoef());
    form->addWidget(new QLabel(QStringLiteral("中心点"), this), 0, 2);
    m_pMode = new QComboBox(this);
    m_pMode->addItems({QStringLiteral("座標入力"), QStringLiteral("格子点")});
    // A stored mode other than 1 selects the first entry, so the index stays within the two items.
    m_pMode->setCurrentIndex(d.m_nCentreMode == 1 ? 1 : 0);
    form->addWidget(m_pMode, 0, 3);
    m_pGrid[0] = f.Add(form, 1, 0, QStringLiteral("X 最小値"), d.m_dGrid[0]);
    m_pGrid[1] = f.Add(form, 1, 1, QStringLiteral("X 最大値"), d.m_dGrid[1]);
    m_pGrid[2] = f.Add(form, 1, 2, QStringLiteral("X 刻み"), d.m_dGrid[2]);
    m_pGrid[3] = f.Add(form, 2, 0, QStringLiteral("Y 最小値"), d.m_dGrid[3]);
    m_pGrid[4] = f.Add(form, 2, 1, QStringLiteral("Y 最大値"), d.m_dGrid[4]);
    m_pGrid[5] = f.Add(form, 2, 2, QStringLiteral("Y 刻み"), d.m_dGrid[5]);
    m_pPoints = new QTableWidget(std::max<int>(kPointRows, static_cast<int>(d.m_aCentres.size())), 2, this);
    m_pPoints->setHorizontalHeaderLabels({QStringLiteral("XO"), QStringLiteral("YO")});
    for (int i = 0; i < static_cast<int>(d.m_aCentres.size()); ++i) {
        m_pPoints->setItem(i, 0, new QTableWidgetItem(CPlanFormFields::Edit(d.m_aCentres[i].x)));
        m_pPoints->setItem(i, 1, new QTableWidgetItem(CPlanFormFields::Edit(d.m_aCentres[i].y)));
    }
    form->addWidget(m_pPoints, 3, 0, 1, 6);
}

// Returns the text of the refusal, or an empty string when the form is accepted. The fields go
// into locals first, so an unreadable number or a half-filled row leaves the stored data as it
// was.
QString CTakuchiDlg::ReadForm() {
    QString error;
    double kh, grid[6];
    if (!CPlanFormFields::Read(m_pKh, kh, error))
        return error;
    for (int i = 0; i < 6; ++i)
        if (!CPlanFormFields::Read(m_pGrid[i], grid[i], error))
            return error;
    std::vector<CTakuchiData::SCentre> points;
    // Blank rows are passed over and the order is kept: with only rows 1 and 4 filled, they become
    // centres 0 and 1.
    for (int r = 0; r < m_pPoints->rowCount(); ++r) {
        double v[2];
        for (int c = 0; c < 2; ++c) {
            const QTableWidgetItem* item = m_pPoints->item(r, c);
            if (!CPlanFormFields::ReadText(item ? item->text() : QString(), v[c], error))
                return error;
        }
        if (IsValidValue(v[0]) != IsValidValue(v[1]))
            return QStringLiteral("%1行目の中心点の X と Y を入力してください。").arg(r + 1);
        if (IsValidValue(v[0]))
            points.push_back({v[0], v[1]});
    }
    CTakuchiData& d = *m_pWorks->GetTakuchiData();
    d.SetSeismicCoef(kh);
    d.m_nCentreMode = m_pMode->currentIndex();
    d.m_aCentres = std::move(points);
    std::copy(std::begin(grid), std::end(grid), d.m_dGrid.begin());
    // Called for what it writes to error. That string is still empty here, so its text becomes the
    // answer of ReadForm; the new values are already stored by then.
    d.Centres(error);
    return error;
}

bool CTakuchiDlg::Calculate(const CPlanTrialRunner::Progress& progress) {
    const QString error = m_pWorks->GetTakuchiData()->Calculate(m_runner, progress);
    if (error.isEmpty())
        return true;
    // A cancelled run also comes back as an error text, so it is singled out to end without a
    // message.
    if (error != CPlanTrialRunner::Cancelled())
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

QStringList CTakuchiDlg::Columns() const {
    return {QStringLiteral("XO"), QStringLiteral("YO"), QStringLiteral("MR"),
            QStringLiteral("MD"), QStringLiteral("Fs"), QStringLiteral("採用")};
}

int CTakuchiDlg::RowCount() const {
    return m_pWorks->GetTakuchiData()->GetResultCount();
}

QStringList CTakuchiDlg::Row(int i) const {
    const CTakuchiData& d = *m_pWorks->GetTakuchiData();
    const CTakuchiResult* r = d.GetResult(i);
    if (!r)
        return {};
    return {CPlanFormFields::Num(r->m_dXO, 3), CPlanFormFields::Num(r->m_dYO, 3),
            CPlanFormFields::Num(r->m_dMR, 2), CPlanFormFields::Num(r->m_dMD, 2),
            CPlanFormFields::Num(r->m_dFs, 3), i == d.GetActiveIndex() ? QStringLiteral("○") : QString()};
}

void CTakuchiDlg::OnRowActivated(int row) {
    CTakuchiData& d = *m_pWorks->GetTakuchiData();
    const CTakuchiResult* r = d.GetResult(row);
    if (!r || !IsValidValue(r->m_dFs))
        return;
    if (row != d.GetActiveIndex()) {
        // The index has to change before FillGrid, since Row() asks for it to place the circle of
        // the active result.
        d.SetActiveIndex(row);
        FillGrid();
        if (m_pView)
            m_pView->RedrawWorks();
    }
    // the view's result dialog of the active result
    if (m_pView)
        m_pView->ShowSafetyResult(2);
}
