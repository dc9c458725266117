/*
 * Builds the two pages and passes each tick straight on to the main frame. m_barIds ties the parts
 * together: its order is the row order of both the toolbar list and the group list, so a row
 * number of either is an index into it. Choosing a group refills the button list, and each button
 * row carries its command id in Qt::UserRole for the way back to the frame.
 */
#include "ToolBarCustomizeDlg.h"

#include "CommandTable.h"
#include "MainFrm.h"
#include "resource.h"

#include <QtGui/QAction>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

CToolBarCustomizeDlg::CToolBarCustomizeDlg(CMainFrame* pFrame) : QDialog(pFrame), m_pFrame(pFrame) {
    setWindowTitle(QStringLiteral("Customize"));
    auto* layout = new QVBoxLayout(this);
    m_pPages = new QTabWidget(this);
    layout->addWidget(m_pPages);

    // Only toolbars the frame really has get a row. The code below and OnToolBarChecked use
    // GetToolBar's result unchecked and rely on this.
    for (UINT id :
         {AFX_IDW_TOOLBAR, IDW_TOOLBAR_VIEW, IDW_TOOLBAR_CREATE, IDW_TOOLBAR_CALC, IDW_TOOLBAR_MORIDO})
        if (pFrame->GetToolBar(static_cast<UINT>(id)))
            m_barIds.push_back(static_cast<UINT>(id));

    m_pBars = new QListWidget(m_pPages);
    m_pPages->addTab(m_pBars, QStringLiteral("ｶｽﾀﾏｲｽﾞ"));
    for (UINT id : m_barIds) {
        QToolBar* bar = pFrame->GetToolBar(id);
        auto* item = new QListWidgetItem(bar->windowTitle(), m_pBars);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(bar->isVisible() ? Qt::Checked : Qt::Unchecked);
    }

    auto* commands = new QWidget(m_pPages);
    auto* row = new QHBoxLayout(commands);
    m_pGroups = new QListWidget(commands);
    m_pButtons = new QListWidget(commands);
    row->addWidget(m_pGroups);
    row->addWidget(m_pButtons, 1);
    m_pPages->addTab(commands, QStringLiteral("ｺﾏﾝﾄﾞ"));
    for (UINT id : m_barIds)
        m_pGroups->addItem(pFrame->GetToolBar(id)->windowTitle());

    // Connected after the toolbar list is filled, so the initial ticks switch nothing, but before
    // setCurrentRow(0) below, whose signal fills the button list for the first group.
    connect(m_pBars, &QListWidget::itemChanged, this, &CToolBarCustomizeDlg::OnToolBarChecked);
    connect(m_pGroups, &QListWidget::currentRowChanged, this, &CToolBarCustomizeDlg::SelectGroup);
    connect(m_pButtons, &QListWidget::itemChanged, this, &CToolBarCustomizeDlg::OnButtonChecked);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    // The Close button has the reject role, so its click arrives as rejected. It ends the dialog
    // as accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    layout->addWidget(buttons);
    m_pGroups->setCurrentRow(0);
}

void CToolBarCustomizeDlg::SelectGroup(int index) {
    if (index < 0 || index >= static_cast<int>(m_barIds.size()))
        return;
    // Setting up a row emits itemChanged. The flag makes OnButtonChecked ignore that, otherwise
    // filling the list would send every button back to the frame.
    m_bFilling = true;
    m_pButtons->clear();
    const UINT barId = m_barIds[static_cast<size_t>(index)];
    for (UINT id : m_pFrame->GetDefaultToolBarEntries(barId)) {
        if (id == 0)
            continue;
        QAction* action = m_pFrame->GetCommandAction(id);
        // A command without an action still gets its row, just without an icon.
        auto* item = new QListWidgetItem(action ? action->icon() : QIcon(), CommandToolTip(id), m_pButtons);
        item->setData(Qt::UserRole, id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(m_pFrame->IsButtonOnToolBar(barId, id) ? Qt::Checked : Qt::Unchecked);
    }
    m_bFilling = false;
}

void CToolBarCustomizeDlg::OnToolBarChecked(QListWidgetItem* item) {
    const int row = m_pBars->row(item);
    if (row < 0 || row >= static_cast<int>(m_barIds.size()))
        return;
    m_pFrame->GetToolBar(m_barIds[static_cast<size_t>(row)])->setVisible(item->checkState() == Qt::Checked);
}

void CToolBarCustomizeDlg::OnButtonChecked(QListWidgetItem* item) {
    const int group = m_pGroups->currentRow();
    if (m_bFilling || group < 0 || group >= static_cast<int>(m_barIds.size()))
        return;
    m_pFrame->SetToolBarButton(m_barIds[static_cast<size_t>(group)], item->data(Qt::UserRole).toUInt(),
                               item->checkState() == Qt::Checked);
}
