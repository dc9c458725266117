// One case of the site: the document behind one case window and its section view.
//
// The document refers to the case and the three per-case objects of the calculation and planning
// libraries. It holds the case name and the document title (the worksheet tab's text) and the
// states the main frame's enabling rules read: the input-screen flag, whether the case is a
// repeated-arc case, whether its countermeasure works are in use and whether their shape editing
// blocks other work.
#pragma once

#include <QtCore/QString>

class CCase;
class CArcCase;
class CTansuiArc;
class CTaisakukou;

// True while closing a case window is the user's request to delete that case; false while the
// program closes case windows itself.
extern bool g_bConfirmCaseDelete;

class CDVKwinDoc {
public:
    CDVKwinDoc() = default;
    CDVKwinDoc(const CDVKwinDoc&) = delete;
    CDVKwinDoc& operator=(const CDVKwinDoc&) = delete;

    // The case objects (not owned here).
    void SetObjects(CCase* pCase, CArcCase* pArcCase, CTansuiArc* pTansuiArc, CTaisakukou* pTaisakukou);
    CCase* GetCase() const { return m_pCase; }
    CArcCase* GetArcCase() const { return m_pArcCase; }
    CTansuiArc* GetTansuiArc() const { return m_pTansuiArc; }
    CTaisakukou* GetTaisakukou() const { return m_pTaisakukou; }

    QString GetCaseName() const { return m_strCaseName; }
    void SetCaseName(const QString& name) { m_strCaseName = name; }
    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    // Title from a case name: "*" marks a repeated-arc case that is not the input screen.
    void SetCaseTitle(const QString& name);

    // 1 marks the input screen, the case that holds the shared shapes for editing.
    void SetInputScreen(int bInput) { m_bInputScreen = bInput != 0; }
    bool IsInputScreen() const { return m_bInputScreen; }

    bool IsRepeatCaseSetting() const { return m_bRepeatCase; }
    void SetRepeatCaseSetting(bool on) { m_bRepeatCase = on; }
    // Countermeasure works in use: a planning dialog of this case is open.
    bool IsUseTaisaku() const { return m_bUseTaisaku; }
    void SetUseTaisaku(bool on) { m_bUseTaisaku = on; }
    // Shape editing of the countermeasure works: the case may be neither deleted nor left.
    int GetTaisakuEditState() const { return m_nTaisakuEdit; }
    void SetTaisakuEditState(int state) { m_nTaisakuEdit = state; }
    bool CanEditCase() const { return m_nTaisakuEdit == 0; }
    // Asked before the case window closes: while closing is the user's request to delete the case,
    // the input screen and a case in shape editing refuse, and the user confirms the deletion.
    // True when the document may go.
    bool QueryCloseDocument() const;
    // The active topography of the case holds stratum polygons.
    bool HasStratumPolygons() const { return m_bStratumPolygons; }
    void SetHasStratumPolygons(bool on) { m_bStratumPolygons = on; }

private:
    CCase* m_pCase = nullptr;
    CArcCase* m_pArcCase = nullptr;
    CTansuiArc* m_pTansuiArc = nullptr;
    CTaisakukou* m_pTaisakukou = nullptr;
    QString m_strCaseName;
    QString m_strTitle;
    bool m_bInputScreen = false;
    bool m_bRepeatCase = false;
    bool m_bUseTaisaku = false;
    int m_nTaisakuEdit = 0;
    bool m_bStratumPolygons = false;
};
