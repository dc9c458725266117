// The workspace bar's client "ケース構成要素": a tab window with the case-composition tree (tab 0
// "構成要素") and the repeated-arc tree (tab 1 "円弧すべり"). The tab window is never narrower than
// 210 pixels, however narrow the bar is made.
#pragma once

#include <QtWidgets/QWidget>

class CMainFrame;
class CWsComposView;
class CWsRepeatedArcView;
class QTabWidget;

class CWorkspaceWnd : public QWidget {
    Q_OBJECT
public:
    explicit CWorkspaceWnd(CMainFrame* frame, QWidget* parent = nullptr);

    static constexpr int kMinTabWidth = 210;

    QTabWidget* GetTabs() const { return m_wndTabs; }
    CWsComposView* GetComposView() const { return m_pComposView; }
    CWsRepeatedArcView* GetArcView() const { return m_pArcView; }

    // Brings tab 0 or 1 to the front.
    void SelectTab(int tab);
    void EnableTab(int tab, bool enable);
    // Hands a shape the frame created to the composition tree.
    void InsertShapeItem(int kind, const QString& name, int state, int active);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateTabFonts();

    QTabWidget* m_wndTabs = nullptr;
    CWsComposView* m_pComposView = nullptr;
    CWsRepeatedArcView* m_pArcView = nullptr;
};
