/*
 * Lets the user put together a calculation case from a topography, a slide face, a water level and
 * a set of loads, in one dialog with three modes: new case, change of an existing case, and copy.
 * SetData comes first, then InitDialog fills the lists and preselects what the source case uses,
 * and OnOK checks the choices and turns list rows back into shape indices. The load choices live
 * in m_aLoad, kept in step with the grid by SetLoadRow and read through IsLoadConsidered. The
 * dialog does not change the case itself; it stores the choices and marks the site as modified.
 */
#include "NewCaseDlg.h"

#include "AppSite.h"
#include "Site.h"
#include "Case.h"
#include "ConditionList.h"
#include "DialogKeys.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "SpreadSheet7.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const QColor kOn(0, 128, 48);
const QColor kOff(176, 176, 176);
const QString kConsidered = QStringLiteral("考慮する");
const QString kNotConsidered = QStringLiteral("考慮せず");
const QString kMark = QStringLiteral("●");
} // namespace

CNewCaseDlg::CNewCaseDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ケースの新規作成"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("ケース名"), this));
    m_pName = new QLineEdit(this);
    // The limit also holds for text set by the program, so a longer proposed or source name is cut
    // in InitDialog.
    m_pName->setMaxLength(kMaxName);
    nameRow->addWidget(m_pName);
    layout->addLayout(nameRow);
    m_pPrompt = new QLabel(QStringLiteral("このケースで計算に使用する要素を選択してください"), this);
    layout->addWidget(m_pPrompt);

    auto* lists = new QGridLayout;
    const QString captions[] = {QStringLiteral("地形"), QStringLiteral("すべり面"), QStringLiteral("水位")};
    // The addresses of the members are collected so that the loop can create each list and its
    // label in the same column. The labels stay hidden until copy mode shows them in place of the
    // lists.
    QListWidget** boxes[] = {&m_pTopo, &m_pSlide, &m_pWater};
    QLabel** names[] = {&m_pTopoName, &m_pSlideName, &m_pWaterName};
    for (int i = 0; i < 3; ++i) {
        lists->addWidget(new QLabel(captions[i], this), 0, i);
        *boxes[i] = new QListWidget(this);
        lists->addWidget(*boxes[i], 1, i);
        *names[i] = new QLabel(this);
        (*names[i])->hide();
        lists->addWidget(*names[i], 2, i);
    }
    layout->addLayout(lists);

    m_pGridLabel = new QLabel(QStringLiteral("荷重有無の設定は選択欄の列をクリックしてください"), this);
    layout->addWidget(m_pGridLabel);
    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->SetMaxCols(colCount);
    m_pGrid->SetMaxRows(0);
    const QString heads[] = {QStringLiteral("荷重名称"), QStringLiteral("選択欄"), QStringLiteral("分布"),
                             QStringLiteral("集中"),     QStringLiteral("常時"),   QStringLiteral("地震時")};
    // Headings are taken at c - 1, so their order must follow the column enum, and a new column
    // needs a new heading.
    for (int c = colName; c <= colCount; ++c)
        m_pGrid->SetText(c, 0, heads[c - 1]);
    layout->addWidget(m_pGrid);
    // The cells are locked against typing; a click in the selection column is how the user changes
    // a load.
    connect(m_pGrid, &CSpreadSheet7::cellClicked, this, [this](long col, long row) {
        if (col == colSelect)
            ToggleLoad(row);
    });

    m_pHint = new QLabel(this);
    m_pHint->hide();
    layout->addWidget(m_pHint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    InstallEnterMovesFocus(this);
}

CNewCaseDlg::~CNewCaseDlg() = default;

// The pointers are kept, not owned. Without a source the dialog makes a new case, and without a
// case array no name counts as taken.
void CNewCaseDlg::SetData(CConditionList* pList, CCaseArray* pCases, CCase* pSource) {
    m_pList = pList;
    m_pCases = pCases;
    m_pSource = pSource;
}

int CNewCaseDlg::exec() {
    InitDialog();
    return QDialog::exec();
}

void CNewCaseDlg::InitDialog() {
    // Without a condition list the call does not count as the one filling, so it can be repeated
    // after SetData.
    if (m_bInit || !m_pList)
        return;
    m_bInit = true;
    const int nCases = m_pCases ? m_pCases->GetSize() : 0;
    // A proposed name wins over the source's name, and that over a numbered one: with 3 existing
    // cases the last gives "ケース3".
    if (!m_strProposed.isEmpty())
        m_pName->setText(m_strProposed);
    else
        m_pName->setText(m_pSource ? m_pSource->GetCaseName() : QStringLiteral("ケース%1").arg(nCases));

    // Only topographies with a size above 1 are offered, so list rows and shape indices can
    // differ. With sizes 5, 1, 7 the table becomes {0, 2}, and list row 1 stands for shape 2.
    m_aTopoIndex.clear();
    for (int i = 0; i < m_pList->GetShapeSize(SHAPE_TOPOGRAPH); ++i) {
        const CShape* s = m_pList->GetShape(SHAPE_TOPOGRAPH, i);
        if (s && s->GetSize() > 1) {
            m_aTopoIndex.push_back(i);
            m_pTopo->addItem(s->GetName());
        }
    }
    // This fixed entry takes row 0, so slide face i stands in row i + 1. The water list below is
    // shifted in the same way by its "no water level" entry.
    m_pSlide->addItem(QStringLiteral("（繰返し円弧）"));
    for (int i = 0; i < m_pList->GetShapeSize(SHAPE_SLIDEFACE); ++i)
        m_pSlide->addItem(m_pList->GetShape(SHAPE_SLIDEFACE, i)->GetName());
    m_pWater->addItem(QStringLiteral("（水位なし）"));
    for (int i = 0; i < m_pList->GetShapeSize(SHAPE_WATERLEVEL); ++i)
        m_pWater->addItem(m_pList->GetShape(SHAPE_WATERLEVEL, i)->GetName());

    const int nLoads = m_pList->GetShapeSize(SHAPE_OVERLOAD);
    // Must be sized before the loop, because SetLoadRow ignores rows beyond m_aLoad.
    m_aLoad.assign(static_cast<size_t>(nLoads), 0);
    m_pGrid->SetMaxRows(nLoads);
    for (int i = 0; i < nLoads; ++i) {
        const auto* load = static_cast<const CSpOverLoad*>(m_pList->GetShape(SHAPE_OVERLOAD, i));
        const long row = i + 1;
        m_pGrid->SetText(colName, row, load->GetName());
        m_pGrid->SetText(load->IsSyutyu() ? colConcentrated : colDistributed, row, kMark);
        if (load->m_bOrdinary)
            m_pGrid->SetText(colOrdinary, row, kMark);
        if (load->m_bSeismic)
            m_pGrid->SetText(colSeismic, row, kMark);
        m_pGrid->SetBlockLock(colName, row, colCount, row, true);
        // Without a source case every load starts as not considered.
        SetLoadRow(row, m_pSource && m_pSource->IsActive(SHAPE_OVERLOAD, i));
    }

    if (m_pSource) {
        const int topo = m_pSource->GetActive(SHAPE_TOPOGRAPH);
        // A source topography that was filtered out of the list matches no row, so nothing is
        // preselected here.
        for (size_t r = 0; r < m_aTopoIndex.size(); ++r)
            if (m_aTopoIndex[r] == topo)
                m_pTopo->setCurrentRow(static_cast<int>(r));
        // The reverse of the shift in OnOK: slide face 2 is shown in row 3 and comes back as 2. A
        // repeated-arc case takes row 0 whatever its active slide face is.
        m_pSlide->setCurrentRow(m_pSource->IsRepeatCaseSetting() ? 0
                                                                 : m_pSource->GetActive(SHAPE_SLIDEFACE) + 1);
        m_pWater->setCurrentRow(m_pSource->GetActive(SHAPE_WATERLEVEL) + 1);
    }

    // Copy mode shows the source's choices as plain text. The lists are only hidden and keep their
    // current rows, which OnOK still reads.
    if (m_bCopy) {
        setWindowTitle(QStringLiteral("ケースの新規作成 (コピー)"));
        const QListWidget* boxes[] = {m_pTopo, m_pSlide, m_pWater};
        QLabel* names[] = {m_pTopoName, m_pSlideName, m_pWaterName};
        for (int i = 0; i < 3; ++i) {
            const QListWidgetItem* item = boxes[i]->currentItem();
            names[i]->setText(item ? item->text() : QString());
            const_cast<QListWidget*>(boxes[i])->hide();
            names[i]->show();
        }
        m_pGrid->setEnabled(false);
        m_pGrid->SetBlockBackColor(colName, 1, colCount, nLoads, QColor(255, 255, 192));
        m_pHint->setText(QStringLiteral("※ 上記の内容で、ケースの新規作成を行います。"));
        m_pHint->show();
        m_pPrompt->hide();
        m_pGridLabel->hide();
    } else if (m_pSource) {
        // A source without copy mode means that the source case itself is being changed.
        setWindowTitle(QStringLiteral("ケース登録変更"));
        m_pHint->setText(QStringLiteral("※ 構成要素を変更した場合は再計算をしてください。"));
        m_pHint->show();
    }
}

// The flag, the text and the colours of a load change together here, so the grid cannot show
// something other than m_aLoad holds. The row counts from 1, the vector from 0.
void CNewCaseDlg::SetLoadRow(long row, bool considered) {
    if (row < 1 || row > static_cast<long>(m_aLoad.size()))
        return;
    m_aLoad[static_cast<size_t>(row - 1)] = considered ? 1 : 0;
    m_pGrid->SetText(colSelect, row, considered ? kConsidered : kNotConsidered);
    for (long c = colSelect; c <= colCount; ++c)
        m_pGrid->SetForeColor(c, row, considered ? kOn : kOff);
}

void CNewCaseDlg::ToggleLoad(long row) {
    // The range is tested here as well because the flag is read before SetLoadRow can test it; a
    // heading click gives row 0. Copy mode is refused even for a direct call that bypasses the
    // disabled grid.
    if (m_bCopy || row < 1 || row > static_cast<long>(m_aLoad.size()))
        return;
    SetLoadRow(row, m_aLoad[static_cast<size_t>(row - 1)] == 0);
}

// Takes the load's index from 0, not its grid row; an index out of range counts as not considered.
int CNewCaseDlg::IsLoadConsidered(int index) const {
    return index >= 0 && index < static_cast<int>(m_aLoad.size()) ? m_aLoad[static_cast<size_t>(index)] : 0;
}

bool CNewCaseDlg::OnOK() {
    // Fills the dialog when OnOK is called without exec; after exec it does nothing.
    InitDialog();
    const QString name = m_pName->text();
    if (name.isEmpty()) {
        AfxMessageBox(QStringLiteral("ケース名は必ず入力してください。"), MB_OK);
        return false;
    }
    for (int i = 0; m_pCases && i < m_pCases->GetSize(); ++i) {
        const CCase* c = m_pCases->GetCase(i);
        // A case being changed may keep its own name, so the source is left out of the comparison.
        // In a copy the source remains as a separate case, so its name is taken too.
        if (c && c->GetCaseName() == name && (m_bCopy || c != m_pSource)) {
            AfxMessageBox(
                QStringLiteral("”%1” はすでに使われています。\n違うケース名を入力してください").arg(name),
                MB_OK);
            return false;
        }
    }
    const int topoRow = m_pTopo->currentRow();
    if (topoRow < 0 || topoRow >= static_cast<int>(m_aTopoIndex.size())) {
        AfxMessageBox(QStringLiteral("地形を選択してください。"), MB_OK);
        return false;
    }
    if (m_pSlide->currentRow() < 0) {
        AfxMessageBox(QStringLiteral("すべり面を選択してください。"), MB_OK);
        return false;
    }
    // Results are stored only after all checks have passed, so a refused OK leaves them as they
    // were.
    m_strName = name;
    m_nTopograph = m_aTopoIndex[static_cast<size_t>(topoRow)];
    m_nSlide = m_pSlide->currentRow() - 1;
    // Row 0 gives -1, no water level. With no row chosen, -1 - 1 = -2 is raised to -1, so a
    // missing choice also means no water level and needs no message.
    m_nWater = std::max(-1, m_pWater->currentRow() - 1);
    AppSite().bModified = true;
    accept();
    return true;
}
