// CArcCase: the repeated-arc state of one case: which settings of the site's repeat list it uses
// (centre range, no-pass lines, non-passing strata by polygon index, pass lines), its search key, the
// slip-surface strength type and crack settings of its searches, the working result mesh with its
// child sets, four stored result copies (plain, back-calculation, crack, Newmark), the list of
// computed arcs that pass the key's filters, flags, selection and the back-calculation results.
// CArcCalcResult: one stored copy of a result mesh and its child sets.
#pragma once

#include "ArcSet.h"
#include "RepMesh.h"
#include "RepeateKey.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CRepeatList;

class CArcCalcResult {
public:
    CArcCalcResult() = default;
    CArcCalcResult(const CArcCalcResult& other) { Copy(other.m_pMesh.get(), other.m_pChildren.get()); }
    CArcCalcResult& operator=(const CArcCalcResult& other);

    // Stores copies of the mesh and children (null clears).
    void Copy(const CRepMesh* mesh, const CRepeatArray* children);
    // New copies for the caller to own; null when nothing is stored.
    std::unique_ptr<CRepMesh> GetCopyMesh() const;
    std::unique_ptr<CRepeatArray> GetCopyChildren() const;
    bool IsEmpty() const { return !m_pMesh; }
    CRepMesh* GetMesh() const { return m_pMesh.get(); }
    CRepeatArray* GetChildren() const { return m_pChildren.get(); }
    // Takes the mesh and children over (no copy).
    void Take(std::unique_ptr<CRepMesh> mesh, std::unique_ptr<CRepeatArray> children) {
        m_pMesh = std::move(mesh);
        m_pChildren = std::move(children);
    }
    // Hands the mesh and children over (no copy); the result is empty afterwards.
    std::unique_ptr<CRepMesh> ReleaseMesh() { return std::move(m_pMesh); }
    std::unique_ptr<CRepeatArray> ReleaseChildren() { return std::move(m_pChildren); }
    void Clear();
    void Serialize(CArchive& ar);

private:
    std::unique_ptr<CRepMesh> m_pMesh;
    std::unique_ptr<CRepeatArray> m_pChildren;
};

class CArcCase {
public:
    enum StoredKind { storedPlain = 0, storedBack = 1, storedCrack = 2, storedNewmark = 3 };

    CArcCase();
    ~CArcCase();
    CArcCase(const CArcCase&) = delete;
    CArcCase& operator=(const CArcCase&) = delete;

    void Init(CRepeatList* list) { m_pRepeatList = list; }
    CRepeatList* GetRepeatList() const { return m_pRepeatList; }

    // ---- settings in use (kinds: 0 centre range, 1 no-pass line, 2 non-passing stratum, 3 pass line)
    void Add(int kind);                           // a new setting appended to the repeat list (not set)
    void Remove(int kind, int index);             // the setting at index was deleted
    void SetActive(int kind, int index, BOOL on); // a centre range set clears the others
    BOOL IsActive(int kind, int index) const;
    std::vector<int> GetActiveIndices(int kind) const;
    int GetGyaku(int polygon) const;
    void SetGyaku(int polygon, int on);
    int m_nSelPolygon = -1;

    // ---- search key and settings of the searches
    CRepeateKey& GetKey() { return m_key; }
    const CRepeateKey& GetKey() const { return m_key; }
    int m_nStrengthType = 2;   // 2 "地層値", 3 "地層値 C = 0", 4 "指定値１", 5 "指定値２"
    int m_nCrackOn = 0;        // 1: cracks considered
    int m_nCrackStrength = 3;  // strength type of the crack (3, 4, 5)
    int m_nCrackDepthMode = 0; // != 0: depth below the ground surface
    double m_dCrackDepth = DVK_NODATA;
    RepPolyline m_crackLine;

    // ---- result-kind flags
    int m_nBackCalc = 0, m_nCrack = 0, m_nNewmark = 0, m_nAnchor = 0;
    int m_nNewmarkRunning = 0;
    void ResetStatusFlags();

    // ---- results
    BOOL IsArcCalcExist() const { return m_pMesh != nullptr; }
    CRepMesh* GetResultMesh() const { return m_pMesh.get(); }
    void SetResultMesh(std::unique_ptr<CRepMesh> mesh);
    std::unique_ptr<CRepMesh> DetachResultMesh(); // lends the mesh out (the list of arcs is emptied)
    CRepeatArray* GetChildReps() const { return m_pChildren.get(); }
    void SetChildReps(std::unique_ptr<CRepeatArray> children) { m_pChildren = std::move(children); }
    std::unique_ptr<CRepeatArray> DetachChildReps() { return std::move(m_pChildren); }
    // Takes the results of a copy with the same key (CopyAll): mesh, children, ground ends and list of arcs.
    void TakeResults(CArcCase& from);
    CArcCalcResult& GetStoredResult(int kind) {
        return m_aStored[static_cast<size_t>(std::clamp(kind, 0, 3))];
    }

    // The arcs of the working mesh (grid order, then the refined arc) and of its child sets that pass
    // the key's filters;
    // into list (or the own list when null); returns the count.
    int SerialResult(std::vector<CRepMeshPoint*>* list = nullptr);
    std::vector<CRepMeshPoint*>& GetSerialList() { return m_aSerial; }

    void ClearOldResult();   // drops the working mesh, children, own list and selection
    void ClearOtherResult(); // drops the back-calculation results
    void CopyAll(const CArcCase* src, bool results = true); // results false: without the mesh and children

    // The centre range in use when a search dialog started; whether it changed since.
    void SetCurRepsetID();
    BOOL IsChangeActiveRepset() const;

    // ---- selection and extremes
    void SetCurrentSelectPoint(CRepMeshPoint* p) { m_pSelect = p; }
    CRepMeshPoint* GetCurrentSelectPoint() const { return m_pSelect; }
    void SelectResultMesh(CRepMesh* mesh, int index);
    CRepMeshPoint* GetSelMeshPoint() const;
    CRepMeshPoint* GetMinFsMeshPoint() const;
    double GetMinFs(BOOL seismic) const;
    double GetMaxPr(BOOL seismic) const;
    void GetMinFs2(double& minFs, double& minAncFs, BOOL seismic) const;

    // ---- back-calculation results
    // Every arc's C and phi for the registered value (C when m_nCFaiRegistered is 1, else phi) on the
    // straight line between its intercepts C0 and tan phi0; the reference Fs is the key's assumed Fs.
    // A negative result counts as 0.
    void CalcCFai();
    int m_nCFaiRegistered = 0; // 1 C registered, 0 phi registered
    double m_dRegC = DVK_NODATA, m_dRegFai = DVK_NODATA, m_dRegFsRef = DVK_NODATA;
    double m_dDecC = DVK_NODATA, m_dDecFai = DVK_NODATA, m_dDecTanFai = DVK_NODATA;
    int m_nChosenResult = -1;
    double m_dBackC = DVK_NODATA, m_dBackFai = DVK_NODATA, m_dBackTanFai = DVK_NODATA;

    // ---- display record
    int m_nDispTarget = 0; // 0 least Fs, 1 greatest Pr
    int m_nDispIndex = 0;  // result index: 0 ordinary, 1 seismic
    int m_nDispAnchored = 0, m_nDispContour = 1, m_nDispLabel = 1, m_nModeValue = 0;

    // Ground x range of the last search (overhang filter).
    double m_dGroundLeft = DVK_NODATA, m_dGroundRight = DVK_NODATA;

    // Gravitational to SI: forces and cohesions of the results and settings times factor (kN per tf).
    void ConvertSiUnit(double factor);

    void Serialize(CArchive& ar);

    // Every arc of a mesh and of its child sets.
    static void ForEachPoint(CRepMesh* mesh, CRepeatArray* children,
                             const std::function<void(CRepMeshPoint&)>& f);

private:
    void XferBody(CArchive& ar);
    // The best arc of the working mesh and its child sets (the main mesh wins ties).
    CRepMeshPoint* Best(int target, bool seismic) const;

    CRepeatList* m_pRepeatList = nullptr;
    std::array<std::vector<BOOL>, 4> m_aActive;
    std::vector<int> m_aGyaku;
    CRepeateKey m_key;
    std::unique_ptr<CRepMesh> m_pMesh;
    std::unique_ptr<CRepeatArray> m_pChildren;
    std::array<CArcCalcResult, 4> m_aStored;
    std::vector<CRepMeshPoint*> m_aSerial;
    CRepMeshPoint* m_pSelect = nullptr;
    int m_nCurRepset = -1;
};
