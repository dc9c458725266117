// One case of the site: the document behind one case window and its section view.
//
// The document owns the case and the three per-case objects of the calculation and planning
// libraries (created together, attached to the site's condition list and repeat list, deleted
// together). It keeps the document title (the worksheet tab's text) and answers the states the
// main frame's enabling rules read: the input-screen flag (kept in the case, so that it travels
// with the case in the site file), whether the case is a repeated-arc case, whether its
// countermeasure works are in use and whether their shape editing blocks other work.
// A document made without objects only carries these states (the frame's own tests use that).
#pragma once

#include "SiteFile.h"

#include <QtCore/QString>

#include <memory>

class CCase;
class CArcCase;
class CConditionList;
class CRepeatList;
class CTansuiArc;
class CTaisakukou;

// True while closing a case window is the user's request to delete that case; false while the
// program closes case windows itself.
extern bool g_bConfirmCaseDelete;

class CDVKwinDoc {
public:
    CDVKwinDoc();
    // Takes the four objects of a case (a case read from a site file, or a new one).
    explicit CDVKwinDoc(CSiteCase objects);
    // A new case: the four objects created and attached to the site's lists.
    static std::unique_ptr<CDVKwinDoc> Create(CConditionList* pList, CRepeatList* pRepeat);
    // The case leaves the site: its C-phi record copies go with it (its registered results go when
    // the frame deletes the case).
    ~CDVKwinDoc();
    CDVKwinDoc(const CDVKwinDoc&) = delete;
    CDVKwinDoc& operator=(const CDVKwinDoc&) = delete;

    // Borrowed objects (not owned; for a document made without objects).
    void SetObjects(CCase* pCase, CArcCase* pArcCase, CTansuiArc* pTansuiArc, CTaisakukou* pTaisakukou);
    CCase* GetCase() const { return m_pCase; }
    CArcCase* GetArcCase() const { return m_pArcCase; }
    CTansuiArc* GetTansuiArc() const { return m_pTansuiArc; }
    CTaisakukou* GetTaisakukou() const { return m_pTaisakukou; }
    bool OwnsObjects() const { return m_objects.pCase != nullptr; }

    // The case's name (the document's own copy when it owns no case).
    QString GetCaseName() const;
    void SetCaseName(const QString& name);
    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    // Title from a case name: "*" marks a repeated-arc case that is not the input screen.
    void SetCaseTitle(const QString& name);

    // 1 marks the input screen, the case that holds the shared shapes for editing; it also makes
    // every shape of the six kinds inactive in this case.
    void SetInputScreen(int bInput);
    bool IsInputScreen() const;

    bool IsRepeatCaseSetting() const;
    void SetRepeatCaseSetting(bool on) { m_bRepeatCase = on; }
    // Countermeasure works in use: a planning dialog of this case is open.
    bool IsUseTaisaku() const;
    void SetUseTaisaku(bool on) { m_bUseTaisaku = on; }
    // Shape editing of the countermeasure works: the case may be neither deleted nor left.
    int GetTaisakuEditState() const;
    void SetTaisakuEditState(int state) { m_nTaisakuEdit = state; }
    bool CanEditCase() const { return GetTaisakuEditState() == 0; }
    // Asked before the case window closes: while closing is the user's request to delete the case,
    // the input screen and a case in shape editing refuse, and the user confirms the deletion.
    // True when the document may go.
    bool QueryCloseDocument() const;
    // The active topography of the case holds stratum polygons (or the flag was set).
    bool HasStratumPolygons() const;
    void SetHasStratumPolygons(bool on) { m_bStratumPolygons = on; }

private:
    CSiteCase m_objects;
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
