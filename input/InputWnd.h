// CInputWnd: the contents of the input-data bar: a tab window with one pane per editable shape kind.
// Tabs in order: topography, stratum line, slip surface, water level, load; the pane array is indexed
// by shape kind (0 topography, 1 stratum line, 2 water level, 3 slip surface, 4 load), so tab and
// kind differ only in 2 and 3. Whenever the tab in front changes (picked by the user or brought to
// the front by ShowEditable) the shape last shown in that pane becomes editable and the main frame
// hears of it with UWM_EDITABLE_CHANGED.
#pragma once

#include <QtWidgets/QWidget>

class CDPoint;
class CIwBaseWnd;
class CIwOverloadWnd;
class CIwSlideFaceWnd;
class CIwStratumWnd;
class CIwTopographWnd;
class CIwWaterLevelWnd;
class CMainFrame;
class QTabWidget;

class CInputWnd : public QWidget {
    Q_OBJECT
public:
    explicit CInputWnd(QWidget* parent = nullptr);
    ~CInputWnd() override;

    void ShowEditable(int kind, int index);
    int InputPoint(const CDPoint* point);
    void InsertRow();
    void DeleteRow();
    void CutRows();
    void CopyRows();
    void PasteRows();
    void CorrectPoints();
    void SetUnit(bool bSI);
    void EnableInput(bool enable);
    void ClearPanes(int kind);
    int GetActiveKind() const;
    // The tab in front changed.
    void OnTabSelected();

    static int TabOfKind(int kind) { return kind == 2 ? 3 : kind == 3 ? 2 : kind; }

    CIwBaseWnd* m_pPanes[5] = {};
    QTabWidget* GetTabs() const { return m_pTabs; }
    bool IsInputEnabled() const { return m_bInputEnabled; }
    int GetCurKind() const { return m_nCurKind; }
    int GetCurIndex() const { return m_nCurIndex; }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    CIwBaseWnd* ActivePointPane() const;

    CIwTopographWnd* m_pTopograph;
    CIwStratumWnd* m_pStratum;
    CIwWaterLevelWnd* m_pWaterLevel;
    CIwSlideFaceWnd* m_pSlideFace;
    CIwOverloadWnd* m_pOverload;
    QTabWidget* m_pTabs;
    bool m_bInputEnabled = false;
    int m_nCurKind = -1;
    int m_nCurIndex = -1;
};

// Builds the input-data bar's contents into the main frame's bar, points the input host at the frame
// and routes the frame's pane commands and point messages to the bar.
CInputWnd* InstallInputWnd(CMainFrame* frame);
// Only points the input host at the frame, without the bar's window: for a run that never shows it.
void InstallInputHost(CMainFrame* frame);
