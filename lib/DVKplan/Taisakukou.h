// The countermeasure container of one case: the method index and display state shared with the
// section view (CTaisakuState), the ponding data on the specified slip, the residential-land results
// and the Newmark block, and the entry points of the planning dialogs. One object per case document
// (the input case included) and one site-level object in the site file (field 5).
//
// Site file: below version 440 only the site-level object is written (the active case's object, or
// an empty one) and on reading it is copied into every calculation case; from 440 on the site-level
// object is always empty and every case record carries its own object.
//
// The dialogs of the methods live in the library's widget part (DVKplan_ui), which registers one
// per method with SetMethodDialog. A method without a registered dialog is not available: its
// command stays disabled, and ShowDlg opens nothing, answers 0 and leaves the index at -1.
#pragma once

#include "Newmark.h"
#include "PlanBlocks.h"
#include "PlanResultBlocks.h"
#include "SauseDriver.h"
#include "TaisakuState.h"
#include "Takuchi.h"
#include "Tansui.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

class CArcCase;
class CArchive;
class CCalcResArray;
class CCase;
class CCmdTarget;
class CConditionList;
class CGeologyArray;
class CRepeatList;
class QPainter;
class ViewInf;

// The data blocks of the countermeasure calculations and the construction-stage checks.
struct SPlanBlocks {
    CHaidoData m_haido;                               // method 0
    CMoridoData m_morido;                             // method 1
    CKiriMoriData m_kiriMori;                         // method 2
    CGroundWaterData m_groundWater;                   // method 3
    CHaneageData m_haneage;                           // method 4
    CTeikouData m_teikou;                             // method 7
    CKuihaniData m_kuihani;                           // method 8
    std::array<CPerDateGroundWaterData, 2> m_perDate; // method 14: entered, calculated
    std::array<CProjectLineData, 2> m_projectLine;    // methods 10 (planned cut), 11 (planned fill)
    CProjectCutAncData m_cutAnc;                      // method 13
    CAnchorData m_anchorWorks;                        // method 12

    static constexpr size_t kLinkCount = 12;
    // The run-time links of every block, in a fixed order.
    template <typename F> void ForEachLinks(F&& f) {
        CPlanBlockLinks* all[kLinkCount] = {
            &m_haido,   &m_morido,     &m_kiriMori,   &m_groundWater,    &m_haneage,        &m_teikou,
            &m_kuihani, &m_perDate[0], &m_perDate[1], &m_projectLine[0], &m_projectLine[1], &m_cutAnc};
        for (size_t i = 0; i < kLinkCount; ++i)
            f(*all[i], i);
    }
    CPlanBlockLinks Links(size_t i) {
        CPlanBlockLinks out;
        ForEachLinks([&](CPlanBlockLinks& l, size_t k) {
            if (k == i)
                out = l;
        });
        return out;
    }
    bool operator==(const SPlanBlocks& o) const = default;
};

class CAncOptionDriver;
class CTaisakukou {
public:
    static constexpr int kFirstCaseBlockVersion = 440;

    CTaisakukou();
    ~CTaisakukou();
    CTaisakukou(const CTaisakukou&) = delete;
    CTaisakukou& operator=(const CTaisakukou&) = delete;

    // ---- site file
    void Serialize(CArchive& ar);
    // Whether a case record of this version carries the case's own object.
    static bool HasCaseBlock(int nDocVersion) { return nDocVersion >= kFirstCaseBlockVersion; }
    // Field 5: below 440 the active case's object (an empty one when pActive is null), else empty.
    static void WriteSiteLevel(CArchive& ar, int nDocVersion, const CTaisakukou* pActive);
    // Field 5 read into a new object; the caller keeps it until the cases are read.
    static std::unique_ptr<CTaisakukou> ReadSiteLevel(CArchive& ar);
    // After all cases are read: below 440 the site-level object goes into every calculation case's
    // object (the caller leaves out the input case).
    static void ApplySiteLevel(int nDocVersion, const CTaisakukou& site,
                               const std::vector<CTaisakukou*>& cases);

    // ---- copies
    // Full copy of the stored data; the running state (method, display, dialogs) is not copied.
    void CopyAll(const CTaisakukou* from);
    // Copy for a case that the library asks for: as CopyAll, without the ponding data.
    void CopyAllFromAddCase(const CTaisakukou* from);
    // Equality of the stored data.
    bool IsSameData(const CTaisakukou& o) const;

    // ---- shared state
    CTaisakuState& State() { return m_state; }
    const CTaisakuState& State() const { return m_state; }
    int GetMethod() const { return m_state.GetMethod(); }
    BOOL IsUseTaisaku() const { return m_state.IsDialogOpen(); }
    static BOOL IsMouseEnable() { return s_bMouseEnable; }
    BOOL IsNewmark() const { return GetMethod() == 15 || GetMethod() == 18; }
    BOOL IsTakuchi() const { return GetMethod() == 23; }
    PrintKind GetPrintKind(bool bRepeatShowsResult, int nTansuiFlag, bool bResultPrintOpen) const {
        return m_state.GetPrintKind(bRepeatShowsResult, nTansuiFlag, bResultPrintOpen);
    }

    // ---- planning dialogs
    // What ShowDlg hands to a method's dialog.
    struct SDlgArgs {
        CCmdTarget* pView = nullptr;
        CConditionList* pCond = nullptr;
        CCalcResArray* pResults = nullptr;
        CGeologyArray* pGeology = nullptr;
        CArcCase* pArcCase = nullptr;
        CRepeatList* pRepeat = nullptr;
        ViewInf* pViewInf = nullptr;
    };
    // Opens the dialog of a method for the container: 1 when it ran (modal) or is open (modeless).
    // The dialog reports its opening and closing to State() and, while open, can be closed by
    // CloseAllModelessDialog through SetOpenDialogCloser.
    using MethodDialog = std::function<int(CTaisakukou& works, const SDlgArgs& args)>;
    // Registers (or with an empty function removes) the dialog of method m.
    static void SetMethodDialog(int m, MethodDialog dialog);
    // Whether method m has a dialog; its command is disabled otherwise.
    static BOOL IsMethodAvailable(int m);
    // The open modeless dialog's close; empty when none is open.
    void SetOpenDialogCloser(std::function<void()> close) { m_closeDialog = std::move(close); }
    // Opens the dialog of the method set beforehand. 1 when a dialog ran or is open, 0 when the
    // method's calculation is not available (nothing opened, the index is back at -1).
    int ShowDlg(CCmdTarget* view, CConditionList* pCond, CCalcResArray* pResults, CGeologyArray* pGeology,
                CArcCase* pArcCase, CRepeatList* pRepeat, ViewInf* pViewInf);
    // The anchor-option flow (method 22): 1 when started, 0 when not available.
    int CreateAncOpitonDialogFlow(CCmdTarget* view, CConditionList* pCond, std::vector<CCase*>* pCases,
                                  CCalcResArray* pResults, CArcCase* pArcCase, CRepeatList* pRepeat,
                                  ViewInf* pViewInf);
    void DestroyAncOptionDialog();
    void CloseAllModelessDialog();
    // Delete the planned cut / fill of the construction-stage checks; no site shapes are removed.
    void DeleteProjectKirido(CCmdTarget* view, CConditionList* pCond, CCalcResArray* pResults);
    void DeleteProjectMorido(CCmdTarget* view, CConditionList* pCond, CCalcResArray* pResults);
    // Mouse input in countermeasure editing; ignored while no dialog wants points.
    void SetShapeMousePoint(QPointF pt);
    void SetMouseMove(QPainter* dc, ViewInf* pViewInf, QPointF pt);
    // Renumbered stratum properties: old index i becomes (*oldToNew)[i].
    void SetTaisakuStratumProp(CConditionList* pCond, const std::vector<UINT>* oldToNew, BOOL bAll);

    // ---- drawing
    // Draws the section as the countermeasure works of the current method: the view draws no shapes
    // in this state, so the case's shapes come first (the current case, else the document's), then
    // the works of the method (residential land: the centres of the results while m_nTakuchiDraw is 1;
    // the earthworks: the chosen trial's new ground and fill; Newmark: the sliding mass turned by the
    // chosen rotation; the kick-up: the chosen trial's slip surface; the anchor works: the plan's
    // anchors).
    void Draw(QPainter* dc, ViewInf* pViewInf);
    // The sliding mass of the Newmark run turned by its rotation m_dRotation (nothing at rest).
    void DrawNewmarkMass(QPainter* dc, ViewInf* pViewInf);
    // The trial the earthworks and kick-up dialogs show: its new ground, its fill body and its slip
    // surface (all empty: none). Not saved; the dialog clears it when it closes.
    void SetPreview(std::vector<QPointF> ground, std::vector<QPointF> fill,
                    std::vector<QPointF> surface = {}) {
        m_previewGround = std::move(ground);
        m_previewFill = std::move(fill);
        m_previewSurface = std::move(surface);
    }
    const std::vector<QPointF>& GetPreviewGround() const { return m_previewGround; }
    // The three pile-range figures of method 7 (a null painter skips its figure; PlanPileRange.cpp).
    void DrawTeikouGraph(QPainter* sliceDc, const QRectF& sliceRect, QPainter* pileDc, const QRectF& pileRect,
                         QPainter* legendDc, const QRectF& legendRect, int mode) const;

    // ---- blocks
    CTansuiData* GetTansuiData() { return m_pTansuiData.get(); }
    // The ponding data, made empty when absent (the MS-DOS import gives it the stage records).
    CTansuiData* CreateTansuiData();
    void DeleteTansuiData() { m_pTansuiData.reset(); }
    CTakuchiData* GetTakuchiData() { return &m_takuchi; }
    SPlanBlocks& GetBlocks() { return m_blocks; }
    const SPlanBlocks& GetBlocks() const { return m_blocks; }
    CHaidoData* GetHaidoData() { return &m_blocks.m_haido; }
    CMoridoData* GetMoridoData() { return &m_blocks.m_morido; }
    CKiriMoriData* GetKiriMoriData() { return &m_blocks.m_kiriMori; }
    CGroundWaterData* GetGroundWaterData() { return &m_blocks.m_groundWater; }
    CHaneageData* GetHaneageData() { return &m_blocks.m_haneage; }
    CTeikouData* GetTeikouData() { return &m_blocks.m_teikou; }
    CKuihaniData* GetKuihaniData() { return &m_blocks.m_kuihani; }
    // The per-date groundwater data the readers use: the calculated one when it has results.
    CPerDateGroundWaterData* GetPerDateData(bool calculated) {
        return &m_blocks.m_perDate[calculated ? 1 : 0];
    }
    CPerDateGroundWaterData* GetPerDateDataInUse() {
        return GetPerDateData(m_blocks.m_perDate[1].IsExistCalcResult() != 0);
    }
    // 0 the planned cut (method 10), 1 the planned fill (method 11).
    CProjectLineData* GetProjectLineData(int fill) { return &m_blocks.m_projectLine[fill ? 1 : 0]; }
    CProjectCutAncData* GetProjectCutAncData() { return &m_blocks.m_cutAnc; }
    // The anchor plan of method 12 (anchor works) or 13 (cut with anchors); null for other methods.
    CAnchorData* GetAnchorData(int m) {
        return m == 12 ? &m_blocks.m_anchorWorks : m == 13 ? &m_blocks.m_cutAnc.m_anchor : nullptr;
    }

    // The result blocks the section view shows on the library's request (of the seepage block only
    // its step results are saved): the seepage block, and the anchor blocks 0-2 (construction stages) and 3
    // (the anchor option). Null when the calculation has not made one.
    CPlanArcResultBlock* GetSauseBlock() { return m_pSauseBlock.get(); }
    void SetSauseBlock(std::unique_ptr<CPlanArcResultBlock> b) { m_pSauseBlock = std::move(b); }
    CPlanAncBlock* GetAncBlock(int i) {
        return i >= 0 && i < 4 ? m_pAncBlock[static_cast<size_t>(i)].get() : nullptr;
    }
    void SetAncBlock(int i, std::unique_ptr<CPlanAncBlock> b) {
        if (i >= 0 && i < 4)
            m_pAncBlock[static_cast<size_t>(i)] = std::move(b);
    }
    // The anchor option's driver (method 22; saved with the site): null until made with create.
    CAncOptionDriver* GetAncOptionDriver(bool create = false);
    // The document's case and the site's condition list. Blocks without a case (fresh or just read)
    // take them, so that the result displays of those blocks always have both.
    void BindDocument(CCase* pCase, CConditionList* pCond);
    // The Newmark data in force: the running slot, else the own block.
    CNewmarkCommon* GetNewmarkData() { return m_pNewmarkRunning ? m_pNewmarkRunning : &m_newmark; }
    CNewmark* GetNewmarkBlock() { return &m_newmark; }
    // The seepage analysis of the case (method 16): settings, step table and per-step results.
    CSauseDriver* GetSauseDriver() { return &m_sause; }
    const CSauseDriver* GetSauseDriver() const { return &m_sause; }
    // A seepage run (as read from a file) whose step table, step results, current step, water
    // lines and step arc results do not agree is dropped: its settings and mesh stay. True when one
    // was.
    bool DropInconsistentSauseRun();
    CNewmarkCommon* GetNewmarkRunning() const { return m_pNewmarkRunning; }
    void SetNewmarkRunning(CNewmarkCommon* p) { m_pNewmarkRunning = p; }

    // Run state shared with the view (not saved).
    CCase* m_pCurrentCase = nullptr;
    CCase* m_pDocCase = nullptr;
    CConditionList* m_pConditionList = nullptr;
    QString m_strSiteFile;  // the site file's path, set before the ponding method
    int m_nTakuchiDraw = 0; // 1: Draw shows the residential-land results
    // The water line of every step of the last seepage run (saved); while method 16 is set, Draw
    // shows the one of the driver's current step.
    std::vector<std::vector<QPointF>> m_aSauseLines;
    // The seepage mesh last made (saved); Draw shows it while method 16 is set and the driver's
    // mesh display is on.
    std::vector<std::array<QPointF, 3>> m_aSauseMesh;
    // The water line of every step of the last simplified seepage run and the step chosen (not
    // saved); Draw shows that step's line while method 17 is set.
    std::vector<std::vector<QPointF>> m_aSauseSimpleLines;
    int m_nSauseSimpleStep = -1;
    // Saved: the name of the case the data belongs to (follows the case's renames).
    QString m_strCaseName;
    // The site's cases (after a read, a rename, an added or a deleted case): the case before the works
    // of each construction-stage plan is found again by its recorded name when it has no link (a site
    // just read), a link to a case no longer in the site is dropped, and a linked case's name is
    // recorded anew (so the link follows its renames into the file).
    void BindSiteCases(const std::vector<CCase*>& cases);
    // A case was renamed: the recorded names that equal the old name take the new one (the
    // container's and the Newmark block's, so the Newmark results are still its own case's).
    void OnCaseRenamed(const QString& oldName, const QString& newName);

private:
    void SerialBody(CArchive& ar);
    void CopyData(const CTaisakukou& from, bool bWithTansui);
    // The seepage run: water lines, mesh and the seepage block's step results.
    void SerialSauseRunBlock(CArchive& ar);
    QByteArray StoredSauseRun() const;
    // The anchor option's check becomes a copy of from's (none without), keeping this object's links.
    void CopyAncOption(const CAncOptionDriver* from);

    static inline BOOL s_bMouseEnable = FALSE;

    CTaisakuState m_state;
    std::unique_ptr<CTansuiData> m_pTansuiData;
    CTakuchiData m_takuchi;
    CNewmark m_newmark;
    CNewmarkCommon* m_pNewmarkRunning = nullptr;
    SPlanBlocks m_blocks;
    CSauseDriver m_sause;
    std::function<void()> m_closeDialog;
    std::unique_ptr<CPlanArcResultBlock> m_pSauseBlock;
    std::array<std::unique_ptr<CPlanAncBlock>, 4> m_pAncBlock;
    std::vector<QPointF> m_previewGround, m_previewFill, m_previewSurface;
    std::unique_ptr<CAncOptionDriver> m_pAncOption;
};
