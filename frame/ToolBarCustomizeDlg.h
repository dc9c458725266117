// Customisation sheet of the toolbars: a page that shows or hides each toolbar and a page that
// puts the buttons of the five command groups (the default toolbars) on or off their toolbar.
// Changes apply at once, as the user makes them.
#pragma once

#include "DvkTypes.h"

#include <QtWidgets/QDialog>

class CMainFrame;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

class CToolBarCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CToolBarCustomizeDlg(CMainFrame* pFrame);

    QTabWidget* Pages() const { return m_pPages; }
    QListWidget* ToolBarList() const { return m_pBars; }
    QListWidget* GroupList() const { return m_pGroups; }
    QListWidget* ButtonList() const { return m_pButtons; }
    // Shows the buttons of group (toolbar) index.
    void SelectGroup(int index);

private:
    void OnToolBarChecked(QListWidgetItem* item);
    void OnButtonChecked(QListWidgetItem* item);

    CMainFrame* m_pFrame;
    QTabWidget* m_pPages;
    QListWidget* m_pBars;
    QListWidget* m_pGroups;
    QListWidget* m_pButtons;
    std::vector<UINT> m_barIds;
    bool m_bFilling = false;
};
