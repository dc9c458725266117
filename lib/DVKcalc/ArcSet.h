// Repeated-arc settings of a site.
// CArcSet: a named setting. CArcSetRadius: a centre range that makes the trial circles of a search by
// its kind (0 centre mesh + radius, 1 centre mesh + depth below the ground, 2 centre mesh + one pass
// point, 3 two pass points + radius, 4 centre mesh + passing range) and runs the search (Keisan).
// CArcNotLine: a pass line or no-pass line (start and end point). CRepeatArray: the child sets of a
// search (the centre ranges of the outer trace, each with its own result mesh). Lengths in m;
// values not entered are -9.0e32.
#pragma once

#include "RepMesh.h"
#include "RepeatSearch.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class CArchive;
class CArcCase;
class CCase;
class CConditionList;
class CRepeatList;

// What a centre range needs besides its settings: the ground surface, the stratum polygons of the
// active topography (by polygon index; the non-passing strata refer to them) and the engine that
// computes a circle with the case's method and state.
struct CSearchContext {
    RepPolyline ground;
    std::vector<RepPolyline> stratumPolygons;
    CircleEvaluatorFactory factory;
    int nThreads = 0; // 0: all cores
    bool bRefine = true;
    bool bKindComputable = true; // false: the calculation kind gives no Fs for any circle
};

class CArcSet {
public:
    // Setting kinds of the repeat list and the arc case.
    enum { kindArc = 0, kindNotLine = 1, kindStratum = 2, kindPassLine = 3 };

    virtual ~CArcSet() = default;
    QString GetName() const { return m_strName; }
    void SetName(const QString& name) { m_strName = name; }
    virtual int GetSettingKind() const = 0;
    virtual void Serialize(CArchive& ar) = 0;

protected:
    QString m_strName;
};

class CArcNotLine : public CArcSet {
public:
    explicit CArcNotLine(int settingKind = kindNotLine) : m_nSettingKind(settingKind) {}
    int GetSettingKind() const override { return m_nSettingKind; }
    void Serialize(CArchive& ar) override;

    RepPoint m_ptStart{DVK_NODATA, DVK_NODATA};
    RepPoint m_ptEnd{DVK_NODATA, DVK_NODATA};
    bool IsComplete() const;

private:
    int m_nSettingKind;
};

class CArcSetRadius : public CArcSet {
public:
    explicit CArcSetRadius(int kind = 0) : m_nKind(kind) {}
    CArcSetRadius(const CArcSetRadius& other);
    CArcSetRadius& operator=(const CArcSetRadius&) = delete;

    int GetSettingKind() const override { return kindArc; }
    int GetKind() const { return m_nKind; }
    int GetRangeMethod() const { return m_nKind; }
    void Serialize(CArchive& ar) override;

    // Centre mesh; radius (kinds 0, 3) or depth (1) start, end, pitch; pass points; passing range.
    double m_dXs = DVK_NODATA, m_dXe = DVK_NODATA, m_dXp = DVK_NODATA;
    double m_dYs = DVK_NODATA, m_dYe = DVK_NODATA, m_dYp = DVK_NODATA;
    double m_dRs = DVK_NODATA, m_dRe = DVK_NODATA, m_dRp = DVK_NODATA;
    double m_dX1 = DVK_NODATA, m_dY1 = DVK_NODATA, m_dX2 = DVK_NODATA, m_dY2 = DVK_NODATA;
    int m_nHalfPitch = 0;     // 1: the mesh is made at half the pitch
    int m_nOuterTrace = 0;    // 0 none, -1 without limit, n > 0 n times
    double m_dRefValue = 0.0; // reference value of a child set (equal to the active set's: contour it)

    // The pass point of kind 2 (replaced for a while by the construction-step reports).
    RepPoint GetRefPoint() const { return {m_dX2, m_dY2}; }
    void SetRefPoint(RepPoint p) {
        m_dX2 = p.x;
        m_dY2 = p.y;
    }

    ArcSetSpec ToSpec() const;
    void FromSpec(const ArcSetSpec& arcSpec);

    // Binds the search to a case copy, the site's conditions, the arc case and the repeat list.
    void SetDataPtr(CCase* pCase, CConditionList* pList, CArcCase* pArcCase, CRepeatList* pRepeatList);
    CCase* GetCase() const { return m_pCase; }
    CArcCase* GetArcCase() const { return m_pArcCase; }
    void SetSearchContext(std::shared_ptr<const CSearchContext> ctx) { m_pContext = std::move(ctx); }
    const CSearchContext* GetSearchContext() const { return m_pContext.get(); }

    // 0 ready; 1 values missing or inconsistent; 2 no arc case, repeat list or search context bound;
    // 5 a pass point lies inside an active non-passing stratum; 7 the calculation kind of the search
    // computes no circle (SHIN-Janbu without a crack, an unknown kind).
    virtual int CheckSetting() const;

    // The constraints of the bound arc case: ground, active pass and no-pass lines, active non-passing
    // strata, the key's X/Y ranges.
    SearchConstraints BuildConstraints() const;

    // Runs the search over this centre range for the bound arc case and keeps the new result mesh and
    // child sets in the arc case (replacing the old ones); returns the mesh, or null when the settings
    // are not ready, nothing could be computed or the search was cancelled (the old results then stay).
    CRepMesh* Keisan(CSearchFeedback* feedback = nullptr);
    // Outcome of the last Keisan: 0 done, 1 values missing, 2 not bound, 3 cancelled, 4 no circle could be
    // computed, 5 a pass point inside a non-passing stratum, 7 the calculation kind computes no circle;
    // and the number of circles computed.
    int GetLastStatus() const { return m_nLastStatus; }
    int GetLastEvaluated() const { return m_nLastEvaluated; }

    // A child set takes the active set's circle rule (kind, radii, points, options) and keeps its centres.
    void SyncWithActive(const CArcSetRadius* active);

private:
    int m_nKind;
    CCase* m_pCase = nullptr;
    CConditionList* m_pCondList = nullptr;
    CArcCase* m_pArcCase = nullptr;
    CRepeatList* m_pRepeatList = nullptr;
    std::shared_ptr<const CSearchContext> m_pContext;
    int m_nLastStatus = 0;
    int m_nLastEvaluated = 0;
};

struct CRepeatChild {
    std::unique_ptr<CArcSetRadius> pSet;
    std::unique_ptr<CRepMesh> pMesh;
};

class CRepeatArray {
public:
    CRepeatArray() = default;
    CRepeatArray(const CRepeatArray& other);
    CRepeatArray& operator=(const CRepeatArray&) = delete;

    int GetSize() const { return static_cast<int>(m_aChildren.size()); }
    CArcSetRadius* GetSet(int i) const { return m_aChildren[static_cast<size_t>(i)].pSet.get(); }
    CRepMesh* GetMesh(int i) const { return m_aChildren[static_cast<size_t>(i)].pMesh.get(); }
    void Add(std::unique_ptr<CArcSetRadius> set, std::unique_ptr<CRepMesh> mesh);
    void Serialize(CArchive& ar);

private:
    std::vector<CRepeatChild> m_aChildren;
};
