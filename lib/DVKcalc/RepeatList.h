// CRepeatList: the site's repeated-arc settings: centre ranges, pass lines and no-pass lines (the
// candidates for non-passing strata are the stratum polygons of the active topography, by index). It
// knows the active case and arc case and answers, for an arc case, its centre range and the pass
// lines, no-pass lines and non-passing strata it uses (a null arc case means the active one).
// ShowSetDlg opens the setting dialog of one setting; the dialogs live in the library's widget part,
// which installs them (SetSetDlgHandler), so this library links no widgets.
#pragma once

#include "ArcSet.h"

#include <DvkTypes.h>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CArcCase;
class CCase;
class CRepMesh;
class CRepMeshPoint;
class CRepeatArray;
class CRepeateKey;
class QPainter;
class QTransform;

class CRepeatList {
public:
    CRepeatList() = default;
    CRepeatList(const CRepeatList&) = delete;
    CRepeatList& operator=(const CRepeatList&) = delete;

    void SetActiveArcCase(CArcCase* arcCase) { m_pActiveArcCase = arcCase; }
    CArcCase* GetActiveArcCase() const { return m_pActiveArcCase; }
    void SetActiveCase(CCase* pCase) { m_pActiveCase = pCase; }
    CCase* GetActiveCase() const { return m_pActiveCase; }
    void SetShowResult(BOOL on) { m_bShowResult = on; }
    BOOL IsShowResult() const { return m_bShowResult; }

    // New settings; each returns the new index (-1 when it cannot) and becomes the current setting.
    int AddArc(int method);
    int AddPassLine();
    int AddNotLine();
    int m_nCurKind = -1;
    int m_nCurIndex = -1;
    // Colours the pass lines and the no-pass lines are drawn in (the site file keeps them).
    static inline const QColor kPassLineColor{0, 160, 0};
    static inline const QColor kNotLineColor{255, 0, 0};
    QColor m_crPassLine = kPassLineColor;
    QColor m_crNotLine = kNotLineColor;
    BOOL m_bRangeEditing = FALSE;

    // Settings by kind (0 centre range, 1 no-pass line, 3 pass line).
    int GetSize(int kind) const;
    CArcSet* GetSettingObjectPtr(int kind, int index) const;
    CArcSetRadius* GetArcSet(int index) const;
    // Takes a setting out of its list (the caller then removes the index from every arc case).
    std::unique_ptr<CArcSet> RemoveSetting(int kind, int index);
    void RenameRepSet(int kind, int index, const QString& name);
    int GetArcSetCount() const { return GetSize(CArcSet::kindArc); }
    // Number of stratum polygons of the active topography (candidates for non-passing strata).
    void SetTopographStratumCount(int n) {
        m_nStrata = n < 0 ? 0 : n;
        m_aStratumNames.clear();
    }
    int GetTopographStratumCount() const { return m_nStrata; }
    // The polygons by their stratum names (the count becomes the number of names).
    void SetTopographStratumNames(const QStringList& names) {
        m_nStrata = static_cast<int>(names.size());
        m_aStratumNames = names;
    }
    // The name of polygon i; "地層%d" (i + 1) when no name was given.
    QString GetTopographStratumName(int i) const;

    // The setting dialog of a setting: kind 0 centre range, 1 no-pass line, 3 pass line (index of the
    // setting), 2 the non-passing strata of the arc case (index: the polygon to show first). arcCase
    // null means the active arc case; it tells whether results would be discarded and holds the strata.
    // Returns IDOK when the user accepted, IDCANCEL, or -1 when there is no such setting or no dialog.
    using SetDlgHandler = std::function<int(CRepeatList& list, int kind, int index, CArcCase* arcCase)>;
    static void SetSetDlgHandler(SetDlgHandler handler);
    static bool HasSetDlg();
    int ShowSetDlg(int kind, int index, CArcCase* arcCase = nullptr);

    // The centre range set in the arc case, or null.
    CArcSetRadius* GetActiveArcset(const CArcCase* arcCase) const;
    int GetActiveArcsetIndex(const CArcCase* arcCase) const;
    int GetActiveNotStratumSize(const CArcCase* arcCase = nullptr) const;
    int GetActiveNotStratum(int i, const CArcCase* arcCase = nullptr) const; // polygon index, -1 none
    int GetActivePassLineSize(const CArcCase* arcCase = nullptr) const;
    CArcNotLine* GetActivePassLine(int i, const CArcCase* arcCase = nullptr) const;
    int GetActiveNotLineSize(const CArcCase* arcCase = nullptr) const;
    CArcNotLine* GetActiveNotLine(int i, const CArcCase* arcCase = nullptr) const;
    // The results of the arc case's active centre range, one record per searched arc.
    void GetActiveResult(CArcCase* arcCase, std::vector<CRepMeshPoint*>& out) const;

    // Reads into a fresh list; a damaged block throws and leaves this list as it was.
    void Serialize(CArchive& ar);

    // Drawing (screen and paper alike): the arc case's centre range with its mesh and a preview of
    // its radii, its pass lines (green) and no-pass lines (red), the setting being edited with its
    // handles, and the working results in the key's display style (centre mesh, typical values,
    // contours, shown arcs, the marked arc). toLogical maps world metres to the painter's logical
    // coordinates; fontPx is the text height there. A null arc case means the active one.
    void Draw(QPainter& painter, const QTransform& toLogical, CArcCase* arcCase, int fontPx = 12);
    // The results of one search in the key's display style: a mesh with its child sets (dashed
    // ranges; contoured with the mesh when they share active's reference value) and the marked arc
    // red (null: none). The part of Draw that the impounded-water levels share.
    static void DrawResults(QPainter& painter, const QTransform& toLogical, CRepMesh& mesh,
                            const CRepeatArray* children, const CRepeateKey& key, const CArcSetRadius* active,
                            const CRepMeshPoint* marked, int fontPx = 12);

    // Mouse editing of one setting (kind 0 centre range, 1 no-pass line, 3 pass line): the corners
    // of a centre mesh, its pass points and the ends of a line are dragged.
    void BeginRangeEdit(int kind, int index);
    // Grabs the handle of the edited setting within kGrabPixels of the world point; false when none.
    bool OnLButtonDown(const QTransform& toLogical, RepPoint world);
    // Moves the grabbed handle: by the distance moved since the press, or onto the point when it is
    // a snapped shape point. False when nothing is grabbed.
    bool OnMouseMove(RepPoint world, bool snapped);
    // Releases the handle (start and end values of the mesh put in order); true when it moved.
    bool OnLButtonUp();
    bool IsDragging() const { return m_pDragX != nullptr; }
    static constexpr double kGrabPixels = 6.0;

private:
    const CArcCase* Resolve(const CArcCase* arcCase) const { return arcCase ? arcCase : m_pActiveArcCase; }
    std::vector<CArcNotLine*> ActiveLines(int kind, const CArcCase* arcCase) const;
    CArcNotLine* LineList(int kind, int index) const; // a no-pass or pass line, or null
    CArcNotLine* ActiveLineAt(int kind, int i, const CArcCase* arcCase) const;

    std::vector<std::unique_ptr<CArcSetRadius>> m_aArcs;
    std::vector<std::unique_ptr<CArcNotLine>> m_aPassLines;
    std::vector<std::unique_ptr<CArcNotLine>> m_aNotLines;
    int m_nStrata = 0;
    QStringList m_aStratumNames;
    CArcCase* m_pActiveArcCase = nullptr;
    CCase* m_pActiveCase = nullptr;
    BOOL m_bShowResult = FALSE;
    // the handle being dragged: its two values, their values and the world point at the press
    double* m_pDragX = nullptr;
    double* m_pDragY = nullptr;
    RepPoint m_dragOrig{0.0, 0.0};
    RepPoint m_dragFrom{0.0, 0.0};
    bool m_bDragMoved = false;
};
