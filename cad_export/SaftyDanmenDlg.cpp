/*
 * Edits the ordered steps of a safety-factor flow directly in the set handed to SetData, which
 * also ties each step to a matching result. DoModal then loads the set into the widgets through
 * UpdateFlowData(false), and OnOK stores the edited texts through UpdateFlowData(true).
 * UpdateFlowRows and SetFlowRow keep the flow grid in line with the set, grid row i + 1 standing
 * for step i. Picks and count changes reach the set while the dialog is open, so closing it does
 * not undo them. SetData has to come before DoModal, because nothing is loaded without a set.
 */
#include "SaftyDanmenDlg.h"

#include "Site.h"
#include "CalcDialogs.h"
#include "CalcResArray.h"
#include "Case.h"
#include "MainFrm.h"
#include "Messages.h"
#include "SaftyDanmen.h"
#include "SaftyDanmenResListDlg.h"
#include "SpreadSheet7.h"
#include "Z_Edit.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <tuple>
#include <vector>

namespace {

// Background for value cells whose state applies to the result; FillValueCells receives it as its
// open colour.
const QColor kOpen(255, 255, 192);

// The pictures beside the remark check: a flow of three steps, with the remark step under it.
QPixmap FlowPicture(bool remark) {
    // Boxes start at y = 6, are 40 pixels apart and 22 high: the third ends at 108 and the fourth
    // at 148, so only the picture with the remark step needs the greater height.
    QPixmap pm(120, remark ? 170 : 130);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    const int steps = remark ? 4 : 3;
    for (int i = 0; i < steps; ++i) {
        const int y = 6 + i * 40;
        // Set before the box and its arrow are drawn, so both come out dashed. This is the last
        // step, so the solid pen is not needed again.
        if (remark && i == steps - 1)
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(10, y, 100, 22);
        p.drawText(QRect(10, y, 100, 22), Qt::AlignCenter,
                   remark && i == steps - 1 ? QStringLiteral("備考") : QStringLiteral("ケース%1").arg(i + 1));
        if (i > 0) {
            // For the second box y is 46: the shaft runs from 30 to 37 and the head from 37 to its
            // tip at 44, which leaves a 2 pixel gap to the box above (ending at 28) and to the one
            // below.
            const QPoint head[] = {{60, y - 2}, {54, y - 9}, {66, y - 9}};
            p.drawLine(60, y - 16, 60, y - 9);
            p.drawPolygon(head, 3);
        }
    }
    return pm;
}

} // namespace

// Builds the widgets with an empty flow grid. The set is still null at this point, so the handlers
// that use it test m_pSet first.
CSaftyDanmenDlg::CSaftyDanmenDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("安全率フローの設定"));
    auto* layout = new QVBoxLayout(this);
    auto* countRow = new QHBoxLayout;
    m_pCount = new CZ_Edit(this);
    m_pCount->setObjectName(QStringLiteral("edit1437"));
    m_pCount->SetFormat(CZ_Edit::TypeInteger, 0, 0, 9);
    m_pCount->setMaximumWidth(60);
    countRow->addWidget(new QLabel(QStringLiteral("フロー数 ＝"), this));
    countRow->addWidget(m_pCount);
    countRow->addWidget(new QLabel(QStringLiteral("個"), this));
    countRow->addStretch();
    layout->addLayout(countRow);

    m_pFlowGrid = new CSpreadSheet7(this);
    m_pFlowGrid->setObjectName(QStringLiteral("grid1438"));
    m_pFlowGrid->SetMaxCols(8);
    m_pFlowGrid->SetMaxRows(0);
    const char16_t* heads[] = {
        u"選択",         u"Cφ 番号",        u"ケース名",         u"ケース間のコメント",
        u"安全率\n常時", u"安全率\n地震時", u"必要抑止力\n常時", u"必要抑止力\n地震時"};
    // Row 0 is the heading row and columns count from 1, hence col - 1 into the array.
    for (long col = 1; col <= 8; ++col)
        m_pFlowGrid->SetText(col, 0, QString::fromUtf16(heads[col - 1]));
    m_pFlowGrid->SetRowHeight(0, 36);
    m_pFlowGrid->SetColWidth(3, 14);
    m_pFlowGrid->SetColWidth(4, 20);
    m_pFlowGrid->setMinimumSize(720, 220);
    layout->addWidget(m_pFlowGrid);

    auto* remarkRow = new QHBoxLayout;
    auto* remarkLeft = new QVBoxLayout;
    m_pRemark = new QCheckBox(QStringLiteral("備考（追加入力）"), this);
    remarkLeft->addWidget(m_pRemark);
    m_pRemarkGrid = new CSpreadSheet7(this);
    m_pRemarkGrid->setObjectName(QStringLiteral("grid1436"));
    m_pRemarkGrid->SetMaxCols(4);
    m_pRemarkGrid->SetMaxRows(1);
    const char16_t* remarkHeads[] = {u"ケース名", u"ケース間のコメント", u"備考１", u"備考２"};
    for (long col = 1; col <= 4; ++col) {
        m_pRemarkGrid->SetText(col, 0, QString::fromUtf16(remarkHeads[col - 1]));
        m_pRemarkGrid->SetColWidth(col, 16);
    }
    m_pRemarkGrid->setMinimumHeight(60);
    remarkLeft->addWidget(m_pRemarkGrid);
    remarkRow->addLayout(remarkLeft, 1);
    m_pPlain = new QLabel(this);
    m_pPlain->setObjectName(QStringLiteral("picture1441"));
    m_pPlain->setPixmap(FlowPicture(false));
    m_pWithRemark = new QLabel(this);
    m_pWithRemark->setObjectName(QStringLiteral("picture1442"));
    m_pWithRemark->setPixmap(FlowPicture(true));
    remarkRow->addWidget(m_pPlain);
    remarkRow->addWidget(m_pWithRemark);
    layout->addLayout(remarkRow);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("断面表示"), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    ok->setDefault(true);
    // In a QDialog a focused auto-default button takes over as the default; switching that off
    // keeps Enter on "断面表示".
    close->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_pFlowGrid, &CSpreadSheet7::buttonClicked, this, &CSaftyDanmenDlg::OnFlowGridButton);
    connect(m_pCount, &CZ_Edit::valueChanged, this, &CSaftyDanmenDlg::OnFlowCountChanged);
    connect(m_pRemark, &QCheckBox::clicked, this, &CSaftyDanmenDlg::OnRemarkCheck);
    connect(ok, &QPushButton::clicked, this, &CSaftyDanmenDlg::OnOK);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the flow count or on the remark check moves on instead of closing the dialog
    m_pCount->installEventFilter(this);
    m_pRemark->installEventFilter(this);
}

// Installed on the flow count and the remark check, which are treated alike, so watched is not
// examined. Returning true consumes the key; passed on, it could reach the default button and run
// OnOK.
bool CSaftyDanmenDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog keeps plain pointers, so the three objects must stay alive while it is in use. A null
// set is accepted: nothing is bound and the result is 0.
int CSaftyDanmenDlg::SetData(CCalcResArray* results, CSaftyDanmen* set, CConditionList* list) {
    m_pResults = results;
    m_pSet = set;
    m_pConditionList = list;
    BindResults();
    return m_pSet ? m_pSet->GetSize() : 0;
}

int CSaftyDanmenDlg::DoModal() {
    OnInitDialog();
    return RunCalcModal(this);
}

// A step matches a result when case name, calculation kind and Cφ number all agree; the first
// match in list order wins. The old binding is cleared first, so a step whose result is gone ends
// up null instead of keeping a stale pointer. A null result list unbinds every step.
void CSaftyDanmenDlg::BindResults() {
    if (!m_pSet)
        return;
    for (int i = 0; i < m_pSet->GetSize(); ++i) {
        sKaiseki* step = m_pSet->GetAt(i);
        step->m_pCase = nullptr;
        for (int r = 0; m_pResults && r < m_pResults->GetSize(); ++r) {
            CCase* c = m_pResults->GetAt(r);
            if (c && c->GetCaseName() == step->m_strCaseName && c->m_nCalcKind == step->m_nCalcKind &&
                c->GetCFID(m_pConditionList) == step->m_nCFID) {
                step->m_pCase = c;
                break;
            }
        }
    }
}

void CSaftyDanmenDlg::OnInitDialog() {
    m_pFlowGrid->SetText(2, 0, QStringLiteral("Cφ\n番号"));
    UpdateFlowData(false);
}

// Works in both directions: false loads the widgets from the set, true stores them into it. Either
// way m_bRemark is current before EnableRemarkGrid runs at the end, so locks and pictures follow
// it.
void CSaftyDanmenDlg::UpdateFlowData(bool save) {
    if (!m_pSet)
        return;
    CSaftyDanmen& set = *m_pSet;
    if (!save) {
        // Should this raise valueChanged, OnFlowCountChanged finds the count equal to the set's
        // size and returns, so loading does not mark the site modified.
        m_pCount->SetValue(set.GetSize());
        UpdateFlowRows(false);
        m_bRemark = set.m_bRemark;
        m_pRemark->setChecked(m_bRemark != 0);
        const QString* texts[] = {&set.m_strRemarkName, &set.m_strRemarkArrow, &set.m_strRemarkLine1,
                                  &set.m_strRemarkLine2};
        for (long col = 1; col <= 4; ++col)
            m_pRemarkGrid->SetText(col, 1, *texts[col - 1]);
    } else {
        m_bRemark = m_pRemark->isChecked() ? 1 : 0;
        // The set is resized first because UpdateFlowRows takes the number of grid rows and its
        // loop limits from the set.
        set.SetSize(static_cast<int>(m_pCount->GetValue()));
        UpdateFlowRows(true);
        set.m_bRemark = m_bRemark;
        QString* texts[] = {&set.m_strRemarkName, &set.m_strRemarkArrow, &set.m_strRemarkLine1,
                            &set.m_strRemarkLine2};
        for (long col = 1; col <= 4; ++col)
            *texts[col - 1] = m_pRemarkGrid->GetText(col, 1);
    }
    EnableRemarkGrid();
}

// Sizes the grid to the set and renews buttons and locks, since the count may have changed. Saving
// reads back the comments alone, as the other columns are derived from the bound result; loading
// rewrites whole rows.
void CSaftyDanmenDlg::UpdateFlowRows(bool save) {
    const int n = m_pSet->GetSize();
    m_pFlowGrid->SetMaxRows(n);
    for (long row = 1; row <= n; ++row) {
        m_pFlowGrid->SetButtonCell(1, row, QStringLiteral("選択"));
        // Columns 2-3 and 5-8 show values of the result and are read-only, which leaves the button
        // and the comment column for input.
        m_pFlowGrid->SetBlockLock(2, row, 3, row, true);
        m_pFlowGrid->SetBlockLock(5, row, 8, row, true);
        m_pFlowGrid->SetLock(4, row, row == 1); // the first step has no arrow and no comment
    }
    for (int i = 0; i < n; ++i) {
        sKaiseki* step = m_pSet->GetAt(i);
        if (save)
            step->m_strComment = m_pFlowGrid->GetText(4, i + 1);
        else
            SetFlowRow(i + 1, *step);
    }
}

void CSaftyDanmenDlg::SetFlowRow(long row, const sKaiseki& step) {
    // With no bound result there are no values to show. Resetting the background also removes the
    // colours an earlier result left in the row; the button in column 1 stays usable.
    if (!step.m_pCase) {
        for (long col = 2; col <= 8; ++col) {
            m_pFlowGrid->SetText(col, row, QString());
            m_pFlowGrid->SetBackColor(col, row, QColor(Qt::white));
        }
        return;
    }
    m_pFlowGrid->SetText(2, row, step.m_nCFID >= 1 ? QString::asprintf("%d", step.m_nCFID) : QString());
    m_pFlowGrid->SetText(3, row, step.m_strCaseName);
    m_pFlowGrid->SetText(4, row, step.m_strComment);
    CSaftyDanmenResListDlg::FillValueCells(m_pFlowGrid, row, 5, step.m_pCase, kOpen);
}

// Only the button column of a data row counts: row 3 picks the result for step 2 (counted from 0).
// Cancelling the picker leaves the step and the modified mark alone.
void CSaftyDanmenDlg::OnFlowGridButton(long col, long row, short) {
    if (col != 1 || !m_pSet || row < 1 || row > m_pSet->GetSize())
        return;
    CSaftyDanmenResListDlg picker(this);
    picker.SetData(m_pResults, m_pConditionList);
    if (picker.DoModal() != QDialog::Accepted)
        return;
    m_pSet->SetCaseParam(static_cast<int>(row - 1), picker.m_pSelCase, m_pConditionList);
    // Repaints this row only, so comments typed in other rows but not yet stored stay in the grid.
    SetFlowRow(row, *m_pSet->GetAt(static_cast<int>(row - 1)));
    MarkModified();
}

void CSaftyDanmenDlg::OnFlowCountChanged() {
    if (!m_pSet)
        return;
    const int n = static_cast<int>(m_pCount->GetValue());
    // An unchanged count ends here, so neither the set nor the modified mark is touched.
    if (n < 0 || n == m_pSet->GetSize())
        return;
    m_pSet->SetSize(n);
    // Called to save, not to load: comments typed so far exist only in the grid, and loading would
    // overwrite them with the older texts of the set. Going from 5 steps to 3 cuts the grid to 3
    // rows and reads those three comments.
    UpdateFlowRows(true);
    MarkModified();
}

// Exactly one of the two pictures is shown, and the remark cells are locked whenever the grid is
// disabled.
void CSaftyDanmenDlg::EnableRemarkGrid() {
    const bool on = m_bRemark != 0;
    m_pRemarkGrid->setEnabled(on);
    m_pRemarkGrid->SetBlockLock(1, 1, 4, 1, !on);
    m_pPlain->setVisible(!on);
    m_pWithRemark->setVisible(on);
}

// Changes the dialog's own flag and display; the set gets the flag in OnOK, so "閉じる" leaves the
// stored remark step as it was.
void CSaftyDanmenDlg::OnRemarkCheck() {
    m_bRemark = m_pRemark->isChecked() ? 1 : 0;
    EnableRemarkGrid();
}

void CSaftyDanmenDlg::OnOK() {
    if (m_pSet) {
        // the comments and the remark step go into the set; a change is a change of the site
        std::vector<QString> before;
        // Taken before UpdateFlowData(true), which overwrites the comments in place.
        for (int i = 0; i < m_pSet->GetSize(); ++i)
            before.push_back(m_pSet->GetAt(i)->m_strComment);
        // s refers to the live set, while the tuple and size hold copies. After the store, reading
        // through s gives the new values to compare with them.
        const CSaftyDanmen& s = *m_pSet;
        const auto remark = std::make_tuple(s.m_bRemark, s.m_strRemarkName, s.m_strRemarkArrow,
                                            s.m_strRemarkLine1, s.m_strRemarkLine2);
        const int size = s.GetSize();
        UpdateFlowData(true);
        std::vector<QString> after;
        for (int i = 0; i < m_pSet->GetSize(); ++i)
            after.push_back(m_pSet->GetAt(i)->m_strComment);
        if (size != s.GetSize() || before != after ||
            remark != std::make_tuple(s.m_bRemark, s.m_strRemarkName, s.m_strRemarkArrow, s.m_strRemarkLine1,
                                      s.m_strRemarkLine2))
            MarkModified();
    }
    accept();
}

void CSaftyDanmenDlg::MarkModified() {
    MarkSiteModified();
}

// Static, so the mark can be set without an instance of this dialog; with no main frame it does
// nothing.
void CSaftyDanmenDlg::MarkSiteModified() {
    if (CMainFrame* frame = CMainFrame::FindMainFrame())
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
}
