// CPrnReport: the print job of one print or Word request. It binds the case document and its
// section view to the job's print-form engine, lays every page of the job out by the print kind
// (LayoutPages), records which pages are landscape and paints the picture frames of a page
// (DrawPageFigures) through the section view's own drawing. The same job writes the Word report of
// its print kind (OutputWord); the Word figures are drawn by the painter of the printed figures.
//
// The writers of each print kind are found in the report catalogue (ReportCatalogue.h). The item
// layouts of the stability-based kinds run the stability report's chapters in a fixed order of print
// items: a chapter whose writer is not registered places nothing (docs/report-writer.md, "Print job").
#pragma once

#include "PrintKind.h"
#include "ShowInfo.h"
#include "ViewInf.h"
#include "WordReport.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <vector>

class CArcCase;
class CShape;
class CArcSetRadius;
class CDVKwinDoc;
class CDVKwinView;
class CInsAll3;
class CNewmarkCommon;
class CCase;
class CPrnDVK;
class CTaisakukou;
class CTansui;
class CSliceList;
class CSite;
class CTansuiArc;
class CTansuiData;
class QPainter;

// Print information of a job: the page being drawn and the last page.
struct CPrintInfo {
    bool m_bPreview = false;
    int m_nCurPage = 1;
    int m_nMaxPage = 0;
};

// One ponding page record: the print case's two water levels, the drawdown flag, the figure kind
// (0 summary and slice summary, 1 effective-resisting-force chapter) and the 1-based page.
struct CPrnPageInfo {
    double m_dLevel1 = 0, m_dLevel2 = 0;
    bool m_bDown = false;
    int m_nFigure = 0;
    int m_nPage = 0;
};

class CPrnPageInfoArray {
public:
    void Add(double level1, double level2, bool down, int figure, int page);
    void RemoveAll() { m_records.clear(); }
    // The last record of the page, or null.
    const CPrnPageInfo* FindByPage(int page) const;
    int GetSize() const { return static_cast<int>(m_records.size()); }

private:
    std::vector<CPrnPageInfo> m_records;
};

// The ponding print case a Word report is writing its sections for.
struct CWordTansuiCase {
    bool bFlag = false;
    double dA = -9.0e32, dB = -9.0e32, dC = -9.0e32;
};

class CPrnReport : public CWordReportBase {
public:
    // Chapters of the stability report writer that the item layouts call.
    enum class Chapter {
        Soukatsu,
        KeisanJouken,
        CFaiGyaku,
        FsPr,
        YuukouTeikou,
        CaseItiran,
        InpZahyo,
        InpKajyuTisou,
        SliceSyuukei,
        SliceDetail,
        SliceZahyo,
        CFaiEnkoMinFs,
        CFaiEnko,
        RepeatResult,
        Takuchi,
        TakuchiKekka,
        Count
    };
    // A chapter composes on the writer (attached to the job's view and engine, case set).
    using ChapterWriter = std::function<void(CPrnDVK& writer, CPrnReport& job)>;
    // Registers the writer of a chapter (null removes it; the chapter then places nothing).
    static void SetChapterWriter(Chapter chapter, ChapterWriter fn);
    static bool HasChapterWriter(Chapter chapter);

    // Makes the writer the chapters of a job run on (null: a plain CPrnDVK). The stability report
    // registers its own writer, which keeps the values of the case between its chapters.
    using WriterFactory = std::function<std::unique_ptr<CPrnDVK>(CPrnReport& job)>;
    static void SetWriterFactory(WriterFactory fn);

    // A job reports on the site its starter gives it (the view passes its own); the writers it
    // starts report on the same site.
    explicit CPrnReport(const CSite& site);
    ~CPrnReport();
    CPrnReport(const CPrnReport&) = delete;
    CPrnReport& operator=(const CPrnReport&) = delete;

    const CSite& Site() const { return m_site; }

    // Set-up, in this order. A print kind of -1 asks the view (GetViewPrintKind).
    void SetTarget(CDVKwinDoc* pDoc, CDVKwinView* pView, int printKind);
    void SetTarget(CDVKwinDoc* pDoc, CDVKwinView* pView, PrintKind printKind);
    void SetKind(int printKind);
    void SetEngine(CInsAll3* pEngine, CPrintInfo* pInfo);
    void SetCase(CCase* pCase);
    // The folder of the print forms (with or without a trailing separator).
    void SetFormFolder(const QString& folder);
    void SetOutputMode(int mode) { m_nOutputMode = mode; }
    // Composes every page with the printed writer the catalogue holds for the job's print kind; a
    // kind without one composes an empty document.
    void LayoutPages();
    // Why the job's kind cannot be printed now (empty: it can).
    QString CheckKind();

    // The item layouts of the stability-based reports (the printed writers of print kinds 0, 10,
    // 11 and 19): each chosen item on a page of its own, closing the engine's document.
    void LayoutStable();
    void LayoutRepeatArc(int set, int mode);
    void LayoutRepeatCFai();
    void LayoutRepeatTansui();
    void LayoutTakuchi();
    // The report of print kind 10 by the document's repeated-arc state: 0 anchor results, 1 the
    // back-calculation without soft-ground crack, 2 plain repeated arcs.
    int RepeatReport() const;
    // Print kind 10 of a search: the back-calculation or the plain layout by RepeatReport; false
    // (nothing composed) for the anchor results, which the anchor option's layout prints.
    bool LayoutRepeatSearch();

    // 1 portrait or 2 landscape; 1 for a page outside the array.
    int GetPageOrientation(int page) const;
    void SaveSliceInfoShow(sSliceInfoShow* out);
    void RestoreSliceInfoShow(const sSliceInfoShow* in);
    // Empties the document's field array and forgets document and view.
    void Release();
    void Init();
    // True when an item 0 .. n-1 of the flag set is chosen.
    bool IsAnyPrintBefore(int set, int n) const;
    static int IsItemChosen(int set, int item);

    // Whether the catalogue holds a Word writer for the job's print kind that writes this request.
    bool HasWordWriter() const;
    // Writes the Word report of the job's print kind to path and tells the user the outcome.
    // 1 when it was attempted (saved or not), 0 when it could not start (no form folder).
    int OutputWord(const QString& path);
    // The folder the form folder is searched from (the program's folder unless set).
    void SetProgramFolder(const QString& folder) { m_strProgramFolder = folder; }
    // The ponding print case of the Word sections that follow, and its list of ponding levels.
    void SetTansuiCase(bool flag, double a, double b, double c, std::vector<CTansui*>* levels);
    const CWordTansuiCase& GetTansuiCase() const { return m_tansuiCase; }
    std::vector<CTansui*>* GetTansuiCaseList() const { return m_pTansuiCaseList; }
    // The section figure of a Word picture into the painter that T carries, with T as prepared by
    // the picture (n: the ponding print case, -1 none).
    void DrawWordSection(ViewInf* T, int n);

    // ---- The Word state the Word writers (CWordWriter) share with the figure painter ----
    // Word report mode: 0 standard report, 1 ponding report, 2 repeated-arc report. Each Word writer
    // sets it before its first chapter; the shared chapters choose slices and blocks by it.
    int m_nWordMode = 0;
    // The case parameters copied from the job's case (-1 without a case).
    int GetCalcKind() const { return m_nCalcKind; }
    // The method whose formulas the chapters write (a report on a run with its own method sets it).
    void SetCalcKind(int kind) { m_nCalcKind = kind; }
    int GetTansuiType() const { return m_nTansuiType; }
    int GetJanbuType() const { return m_nJanbuType; }
    int GetShinJanbuType() const { return m_nShinJanbuType; }
    // The Newmark data of a Newmark report (null in every other report).
    CNewmarkCommon* m_pNewmark = nullptr;
    // The ponding arc whose level the repeated-arc result list writes (null: the plain variants).
    CTansuiArc* m_pWordTansuiArc = nullptr;
    // The works the report reads (the layout's, else the document's or the view's); SetWorks gives
    // a job without a document its works.
    CTaisakukou* GetWorks() const { return Works(); }
    // The anchors of the anchor option's current result on its step's surface (method 22 with the
    // arc case's anchor results; nothing otherwise).
    void RefreshAnchorResult();
    void SetWorks(CTaisakukou* works) { m_pTaisakukou = works; }

    // Figures: every picture frame of the page the engine drew last, then the engine's figure
    // painter is released.
    void DrawPageFigures(QPainter* dc);
    // The section of the case fitted into a frame (engine units, normalised, y up).
    void DrawSection(QPainter* dc, const QRect& frame);
    // The coordinate grid, ticks, border and labels of the section figure being drawn.
    void DrawScale(QPainter* dc);
    // The section zoomed to the extent of the slices, with the slices.
    void DrawSliceSection(QPainter* dc, ViewInf& T, const QString& name, const QRect& frame, int kind);

    // The print kind of the job, and its number (which the figures and several writers compare).
    PrintKind Kind() const { return ToPrintKind(m_nPrintKind); }
    int GetPrintKind() const { return m_nPrintKind; }
    CCase* GetCase() const { return m_pCase; }
    CInsAll3* GetEngine() const { return m_pEngine; }
    CDVKwinView* GetView() const { return m_pView; }
    const QString& GetFormFolder() const { return m_strFormFolder; }
    int GetOutputMode() const { return m_nOutputMode; }
    const std::vector<int>& GetOrientationArray() const { return m_aPageOrientation; }
    sSliceInfoShow& GetSliceInfoShow() { return m_sliceInfoShow; }
    CPrnPageInfoArray& GetPageInfo() { return m_pageInfo; }
    // The case the chapters and page figures read, for a layout that prints several states of its case
    // in one document: unlike SetCase it leaves the page orientations as they are.
    void SetWorkCase(CCase* pCase) { m_pCase = pCase; }
    // The orientation array as long as the engine's pages; a page marked landscape.
    void GrowOrientation();
    void MarkLandscape(int page);
    // The field array the engine reads while the pages are laid out.
    QStringList* GetFieldArray() { return &m_fields; }

    // The figures a page frame or a Word picture shows.
    enum class Figure {
        None,
        Section,
        AnchorBase,
        AnchorStep,
        CFaiChart,
        SectionWithSlices,
        RuGraph,
        TansuiGraph,
        PileRange,
        RepeatCFai,
        PlanLine,
        PlanAll,
        Rain,
        SeepageGraph,
        DrainageGraph,
        SeepageSection,
        SeepageResult,
        Newmark,
        Slices,
        RepeatResult,
        Tansui
    };
    // Where a figure is drawn: a frame of a printed page (engine units, normalised, y up) or a Word
    // picture (pixels from the top left corner).
    struct FigureArea {
        QPainter* dc = nullptr;
        QRect rect;
        bool word = false;
    };
    // The section figure of the job's case into a frame or a Word picture (tansui: the ponding print
    // case of a Word picture, -1 none).
    void DrawSectionFigure(const FigureArea& area, int tansui);
    // A graph's painter state: y down from the area's upper left corner (a page frame, y up, is
    // turned over). The caller saves and restores the painter.
    static void GraphTopDown(const FigureArea& area);

protected:
    // The Word figure of an id at a size in pixels, painted by the painter of its printed twin;
    // white for an id no figure has.
    QImage DrawWordFigure(const QString& id, const QSize& size) override;

private:
    friend class CWordWriter; // the Word writers work on the job's Word state and case

    static Figure PageFigure(const QString& name);
    static Figure WordFigureOfRow(int row);
    // The figures the job draws itself; the others are drawn by the report of the job's print kind.
    void DrawFigure(Figure figure, const QString& name, const FigureArea& area);
    // The pile-range figures: the two graph frames are remembered, the legend frame draws all three.
    void DrawPileRange(const FigureArea& area, const QString& name);
    // The model area a section figure is fitted to: the site's, taking in the centre ranges of the
    // search the figure shows (m_pFigureArc), so that its grid is not cut by the frame.
    void SetSectionExtents(ViewInf& T) const;
    // The countermeasure works of the job: taken by the layout, else the document's or the view's.
    CTaisakukou* Works() const;

    struct Item {
        Chapter chapter = Chapter::Count; // Count: the item is not in the layout
        bool landscape = false;
    };
    // The items of one layout on one stability writer, closing the engine's document; orientation
    // marks after the end.
    void LayoutItems(int set, int mode, const std::vector<Item>& items);
    void StartWriter(CPrnDVK& writer, bool landscapeFirst);
    void RunChapter(Chapter chapter, CPrnDVK& writer);
    // The ponding result graphs of the countermeasure works' data, or of the document's ponding arc.
    void DrawTansuiGraph(const FigureArea& area, const QString& name);
    // The slice-division and effective-resistance diagrams of one state.
    void DrawRuGraph(const FigureArea& area, const QString& name);
    // What the ponding figures of kinds 7 and 11 show: the ponding data, the page record of a frame
    // or picture, and the slices of the ponding state on a copy of the case.
    CTansuiData* FigureTansuiData() const;
    const CPrnPageInfo* FigurePageRecord(const QString& name, bool word) const;
    int MakeTansuiSlices(CSliceList& list, CCase& work, const QString& name, bool word, bool falling) const;
    // Kind 7: the print case of the ponding data whose levels and direction a page record holds,
    // loaded into work; false without a record or such a print case.
    bool LoadRecordCase(const CPrnPageInfo* record, CCase& work) const;
    // The section of the job's case, or of the record's print case with its water; then the overlay
    // of the figure being drawn, when it has one.
    void DrawCaseSection(QPainter* dc, ViewInf& T, const CPrnPageInfo* record);
    // "アンカー配置図_A<step>_P<picture>": the section with the anchor option's step (its anchors,
    // its arc) while the countermeasure's method is 22; the plain section otherwise.
    void DrawAnchorStepFigure(const FigureArea& area, const QString& name);
    // "計画地形線全体図": the planned anchor works' section with their planned line and every anchor.
    void DrawPlanAllFigure(const FigureArea& area);
    // The C–tanφ relation of the repeated arcs' back-calculation: the line of the arc of the least Fs
    // and the decided pair of the document's arc case.
    void DrawRepeatCFaiChart(const FigureArea& area);

    CDVKwinDoc* m_pDoc = nullptr;
    CDVKwinView* m_pView = nullptr;
    const CSite& m_site;
    CInsAll3* m_pEngine = nullptr;
    CPrintInfo* m_pPrintInfo = nullptr;
    CCase* m_pCase = nullptr;
    QString m_strFormFolder;
    std::vector<int> m_aPageOrientation; // index = page number
    int m_nOutputMode = 0;
    sSliceInfoShow m_sliceInfoShow;
    ViewInf m_viewInf;
    int m_nPrintKind = 0;
    bool m_bAltState = false;
    bool m_bViewBusy = false;
    CArcCase* m_pFigureArc = nullptr;                                // the search of the figure being drawn
    std::function<void(QPainter*, const ViewInf&)> m_sectionOverlay; // drawn over the figure's section
    QRect m_pileSliceRect, m_pileRangeRect; // the pile-range frames met on the page so far
    CPrnPageInfoArray m_pageInfo;
    int m_nCalcKind = -1, m_nTansuiType = -1, m_nBunbo = -1, m_nJanbuType = -1, m_nShinJanbuType = -1;
    CTaisakukou* m_pTaisakukou = nullptr;
    QStringList m_fields; // the field array the engine reads during the layout
    QString m_strProgramFolder;
    CWordTansuiCase m_tansuiCase;
    std::vector<CTansui*>* m_pTansuiCaseList = nullptr;
};

// The report a print request of the view means: 100/101 while the view prints its input data,
// else by the countermeasure method, the repeated-arc and the impounded-water results.
PrintKind GetViewPrintKind(CDVKwinView* pView);
