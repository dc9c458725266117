// CPrnReport: the print job of one print or Word request. It binds the case document and its
// section view to the job's print-form engine, lays every page of the job out by the print kind
// (LayoutPages), records which pages are landscape and paints the picture frames of a page
// (DrawPageFigures) through the section view's own drawing. The same job writes the Word report of
// its print kind (OutputWord); the Word figures are drawn by the painter of the printed figures.
//
// The report writers run on the engine in a fixed order of print items. The chapters of the
// stability report are looked up in a table of chapter writers: a chapter whose writer is not
// registered places nothing (docs/report-writer.md, "Print job", lists the chapters without one).
#pragma once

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
        Soukatsu, KeisanJouken, CFaiGyaku, FsPr, YuukouTeikou, CaseItiran, InpZahyo, InpKajyuTisou,
        SliceSyuukei, SliceDetail, SliceZahyo, CFaiEnkoMinFs, CFaiEnko, RepeatResult, Takuchi,
        TakuchiKekka, Count
    };
    // A chapter composes on the writer (attached to the job's view and engine, case set).
    using ChapterWriter = std::function<void(CPrnDVK& writer, CPrnReport& job)>;
    // Registers the writer of a chapter (null removes it; the chapter then places nothing).
    static void SetChapterWriter(Chapter chapter, ChapterWriter fn);
    static bool HasChapterWriter(Chapter chapter);
    // A print kind's own layout: it runs first and, when it answers true, was the whole document
    // (it opens and ends the engine's document itself). Null removes it.
    using KindLayout = std::function<bool(CPrnReport& job)>;
    static void SetKindLayout(int kind, KindLayout fn);
    static bool HasKindLayout(int kind);

    // Word reports, one writer per report (the print kind picks the report, see GetWordReport).
    enum class WordReport {
        Stable, RepeatArc, RepeatCFai, RepeatAnchor, RepeatTansui, AutoTansui, Taisaku, Newmark, Sause,
        Takuchi, Input, WakuLoad, Count
    };
    // A Word writer opens its template from the job's form folder through the job's connection
    // (m_pWordServer) and writes the whole report, ending with the block "Ｅｎｄ"; it does not save.
    using WordWriter = std::function<void(CPrnReport& job)>;
    // Registers the writer of a Word report (null removes it). A writer that cannot write every
    // request of its report answers through the check whether it can write the job's (no check: it can).
    using WordCheck = std::function<bool(const CPrnReport& job)>;
    static void SetWordWriter(WordReport report, WordWriter fn, WordCheck canWrite = {});

    // Makes the writer the chapters of a job run on (null: a plain CPrnDVK). The stability report
    // registers its own writer, which keeps the values of the case between its chapters.
    using WriterFactory = std::function<std::unique_ptr<CPrnDVK>(CPrnReport& job)>;
    static void SetWriterFactory(WriterFactory fn);
    // The writer of a print kind that one writer lays out alone (the complete input data 100, the
    // slope-frame load sheet 101): it composes on the job's started engine. The check answers why
    // the kind cannot be printed now (empty: it can).
    using KindWriter = std::function<void(CPrnReport& job)>;
    using KindCheck = std::function<QString(CPrnReport& job)>;
    static void SetKindWriter(int printKind, KindWriter fn, KindCheck check = {});
    static bool HasKindWriter(int printKind);
    QString CheckKind();

    CPrnReport();
    ~CPrnReport();
    CPrnReport(const CPrnReport&) = delete;
    CPrnReport& operator=(const CPrnReport&) = delete;

    // Set-up, in this order.
    void SetTarget(CDVKwinDoc* pDoc, CDVKwinView* pView, int printKind);
    // The site the job reports on; without one, the target view's (the program's without a view).
    void SetSite(const CSite& site) { m_pSite = &site; }
    const CSite& Site() const;
    void SetKind(int printKind);
    void SetEngine(CInsAll3* pEngine, CPrintInfo* pInfo);
    void SetCase(CCase* pCase);
    // The folder of the print forms (with or without a trailing separator).
    void SetFormFolder(const QString& folder);
    void SetOutputMode(int mode) { m_nOutputMode = mode; }
    void LayoutPages();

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

    // The Word report of the job's print kind (Count for a kind without one) and whether its writer
    // is there.
    WordReport GetWordReport() const;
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

    // ---- Word reports: the conventions every Word writer keeps ----
    // Block names are "ＺＰ＿" + family + "＿" + part (full-width); fields keep their texts until set
    // again; numbers go through FormatDouble / FormatDoubleDown / FormatInt, user texts through
    // EscapeXml. The page line counter (m_nWordLine) counts the lines of the current page: a page
    // break sets it to 0, a case title to 2, a heading adds 1, every block the lines it takes; tables
    // break their page by the budget of their writer (mostly 41 lines).
    //
    // The text of a calculation method ("" for a combination that has none).
    static QString GetKeisanSikiName(int method, int waterVariant, int janbuVariant, int shinType);
    // The method text of the job's case.
    QString GetKeisanSikiName() const;
    // Field of the Word document (nothing outside a Word output).
    void SetWordField(const QString& name, const QString& text);
    // Appends a block and adds its height in lines to the page line counter.
    void WordBlock(const QString& name, int lines = 0);
    // Title block of a case or report ("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１", landscape "…Ｙ＿１"): headings
    // start again at 0 and the counter at 2.
    void WordCaseTitle(const QString& title, bool landscape);
    // Numbered heading: level 0 "1.", 1 "1.1", 2 "1.1.1"; any other level has no number and changes
    // no number. Adds one line, and a gap of one line when gapAfter.
    void WordHeading(const QString& title, int level, bool gapAfter);
    // The fixed headings of the repeated-arc search conditions and results, each with a gap.
    void WordEnkoJoukenHeading();
    void WordEnkoKekkaHeading();

    // Word report mode: 0 standard report, 1 ponding report, 2 repeated-arc report. Each Word driver
    // sets it before its first chapter; the shared chapters choose slices and blocks by it.
    int m_nWordMode = 0;
    // The case parameters copied from the job's case (-1 without a case).
    int GetCalcKind() const { return m_nCalcKind; }
    int GetTansuiType() const { return m_nTansuiType; }
    int GetJanbuType() const { return m_nJanbuType; }
    int GetShinJanbuType() const { return m_nShinJanbuType; }

    // ---- Word report of one calculated case (print kind 0), defined in word_stability/ ----
    // The ticked items of the result list in their fixed order, each chapter after a page break
    // when an earlier item is ticked (the slice-sum table on a landscape section instead).
    void WordStable();
    // Item 0 "総括表": cover, site block, main result with the section figure, detail tables.
    void WordKaniReport(int tansuiCaseNo);
    void WordKaniGenba(const QString& methodName);
    void WordKaniKekka(int tansuiCaseNo);
    void WordKaniDetail();
    // Item 1 "計算条件": unit weights, geology constants, relation of C and φ, formula and policy.
    void WordKeisanJouken();
    void WordKeisanJoukenBody();
    void WordGanmaSiki();
    void WordTisituTeisu();
    void WordCFaiKankei();
    void WordAnteiSiki(bool quake);
    void WordAnzenritu();
    void WordCFaiCaseFs(bool second);
    // Item 3 "安全率･必要抑止力": the safety-factor chapter and, with a planned safety factor, the
    // required-restraint-force chapter; the parts the repeated-arc sections call too.
    void WordFsPr();
    void WordFsPrRuBun();
    void WordFillJouken();
    void WordSlideSum();
    void WordFsSiki(int part, int withLegend);
    void WordPrSiki(int part, int withLegend);
    // Item 5 "計算結果比較一覧": the registered results and the C–φ records they use.
    // C–φ back-calculation chapter (print item 2), defined in word_stability/WordCFai.cpp; it works on a
    // copy of the case's C–φ record and never changes the site's records.
    void WordCFaiGyaku();
    void WordCFaiGyakuCases();
    void WordCFaiGyakuMulti();
    void WordCFaiGyakuSingle();
    void WordCFaiCaseTable();
    void WordCFaiPicture();
    void WordCFaiDec(bool single);
    void WordCFaiCheck();
    void WordCFaiDec2();
    void WordCFaiGyakuCalc();
    // Effective-resistance chapter (print item 4), defined in word_stability/WordRu.cpp.
    void WordRu(int tansuiCaseNo);
    void WordRuSiki(int type, int withLegend);
    void WordRuPicture(int tansuiCaseNo);
    void WordCaseItiran();
    int WordCaseItiranTable();
    // ---- Slice-sum chapter of the case's Word reports, defined in word_stability/WordSliceSum.cpp ----
    // The whole item on landscape pages (n: the picture's number, the ponding print case or 0), the
    // sums of one state (-1 both together, 0 ordinary, 2 seismic) and the section writers; a null
    // list makes a writer build the report's slices, a list handed in stays the caller's.
    void WordSliceSum(int n);
    void WordSliceSumKukan(int mode);
    void WordSliceTop(int section, CSliceList* list);
    void WordSliceTopTable(int section, CSliceList* list);
    void WordSliceInfoNQ(int section, CSliceList* list);
    void WordSliceInfo(int section, bool seismic, CSliceList* list);
    void WordSlicePicture(const QString& pictureId, const QString& blockName);
    void WordSlicePicExp(bool toPortrait);
    // ---- Slice-detail item of the case's Word reports, defined in word_stability/WordSliceDetail.cpp ----
    // The whole item: the slice-detail table (of the slices after the movement with Newmark data),
    // then the surcharge table of each state (mode 0 ordinary, 2 seismic; afterOther: the ordinary
    // table was just written; true when the table was written).
    void WordSliceDetail();
    void WordSliceDetailTable();
    void WordSliceDetailNewmark();
    bool WordSliceKaju(int mode, bool afterOther);
    // The Newmark data of a Newmark report (null in every other report).
    CNewmarkCommon* m_pNewmark = nullptr;
    // ---- Input-data chapters of the case's Word reports, defined in word_stability/WordInputCase.cpp ----
    // Item "入力座標･ボーリング": the slip surface with topography and water level, the stratum lines
    // and the borings; item "荷重･地質･指定強度": loads, stratum properties and specified strengths.
    void WordInpZahyo();
    void WordInpKajyu();
    void WordInpSuberi();
    void WordInpShapeZahyo(CShape* shape);
    void WordInpTisLine();
    void WordInpBoring();
    void WordInpKajyuModes();
    void WordInpKajyuTable(int kind, int seismic);
    void WordInpTisou();
    void WordInpStrength();
    // ---- Slice-coordinate chapter (item "スライス座標一覧"), defined in word_stability/WordSliceZahyo.cpp ----
    // Per slice boundary its x, ground, water level, slip surface and stratum heights, per slice its
    // segment, strength origin, boring and centroid: of the report's slices, or of the Newmark
    // calculation's slices after the movement when the job holds Newmark data.
    void WordSliceZahyo();
    void WordSliceZahyoTable();
    void WordSliceZahyoNewmark();
    // ---- Word reports of the site's input data, defined in word_stability/WordInput.cpp ----
    // Print kind 100 "DVK_INPUT.docx": every shape of the site, the loads, the borings and the
    // stratum properties of the condition list, without any case.
    void WordInput();
    void WordIdvZahyo(int kind, int index);
    void WordInputSuberi(int index);
    void WordInputKajyu();
    void WordInputKajyuTable(int kind, int seismic);
    void WordInputBoring();
    void WordInputTisou();
    // Print kind 101: the slope-frame load sheet of the condition list's editable load.
    void WordWakuLoad();
    // ---- Countermeasure Word report (the automatic calculations), defined in word_stability/WordTaisaku.cpp ----
    // "DVK_TAISAKU.docx": the chapter of the print kind, then "Ｅｎｄ". The case block of a chapter
    // holds the planned Fs and Kh of the job's case.
    void WordTaisaku();
    void WordAutoCase();
    // Print kind 1: soil removal.
    void WordAutoHaido();
    void WordHaidoJouken();
    void WordHaidoKekka();
    // Print kind 2: counterweight fill (the fill material, then the soil-removal blocks with the fill's names).
    void WordAutoMorido();
    void WordMoridoJouken();
    void WordMoridoKekka();
    // Print kind 3: road cut and fill (its results start a page of their own).
    void WordAutoRoad();
    void WordRoadJouken();
    void WordRoadKekka();
    // Print kind 4: groundwater lowering.
    void WordAutoTika();
    void WordTikaJouken();
    void WordTikaKekka();
    // Print kind 5: kick-up of the slip surface.
    void WordAutoHane();
    void WordAutoHaneJouken();
    void WordAutoHaneKekka();
    // Print kind 16: groundwater by survey date.
    void WordAutoPerDateWater();
    void WordAutoPerDateWaterJouken();
    void WordAutoPerDateWaterKekka();
    // Print kind 8: the pile range by the effective resistance (word_stability/WordPileRange.cpp).
    void WordTaisakuPr();
    void WordTaisakuPrJouken();
    void WordTaisakuPrKekka();
    // Print kind 9: the pile range by the kick-up over the pile and the sliding below it.
    void WordTaisakuHane();
    void WordTaisakuHaneJouken();
    void WordTaisakuHaneKekka();
    // Print kinds 12 and 13: stability during a planned cut or fill (word_stability/WordStages.cpp).
    void WordProjectKirido();
    void WordProjectMorido();
    void WordProjectJouken(bool fill);
    void WordProjectKekka(bool fill);
    // ---- Word report of the residential-land method (print kind 19), defined in word_stability/ ----
    // The chosen print items 1-9 of the residential-land data, each after a page break when an
    // earlier item (0 included) is chosen (item 7 on a landscape section instead), then "Ｅｎｄ".
    void WordTakuchi();
    // Item 3: the slices about the active result's centre (arms, resisting and sliding moments) and
    // the safety factor; nothing without the data or an active result.
    void WordTakuchiKekka();
    // Item 4: every result of the data in list order; nothing without results.
    void WordTakuchiItiran();
    // The residential-land variants of the shared sections, for a case whose recorded method is the
    // residential-land one; each writes nothing without the data's active result. The summary's main
    // result and its per-section moment table, the stability formula of the conditions, and the slice
    // table of one section (seismic: the seismic N and S; list null: the variant builds its own).
    void WordKaniReportTakuchi();
    void WordKaniReportTakuchiDetail();
    void WordTakuchiSiki();
    void WordSliceInfoTakuchi(int section, int seismic, CSliceList* list);
    // The works the report reads (the layout's, else the document's or the view's); SetWorks gives
    // a job without a document its works.
    CTaisakukou* GetWorks() const { return Works(); }
    // The anchors of the anchor option's current result on its step's surface (method 22 with the
    // arc case's anchor results; nothing otherwise).
    void RefreshAnchorResult();
    void SetWorks(CTaisakukou* works) { m_pTaisakukou = works; }

    // ---- Word reports of the repeated-arc searches (print kinds 10 and 11), defined in word_stability/ ----
    // The ticked items of the plain search (flag set 2), the back-calculation by arcs (flag set 3) and
    // the arcs of the document's impounded-water level; each opens the template and ends with "Ｅｎｄ".
    void WordRepeatArc();
    void WordRepeatCFai();
    void WordRepeatTansui();
    // The result list of the document's arc case: nothing without a repeat list, an arc case or its
    // active centre range. The job's case becomes the centre range's case when it has none.
    void WordEnkoItiran();
    // The search conditions; the kind picks the centre-range block.
    void WordEnkoJouken(int arcSetKind);
    void WordEnkoGyakuStratum();
    void WordEnkoNotStratum();
    void WordEnkoPassLine();
    void WordEnkoNotLine();
    void WordEnkoRange();
    void WordEnkoMesh(int arcSetKind);
    // The results: crack data, method, captions and the table of the search's variant.
    void WordEnkoKekka();
    void WordEnkoCrack();
    void WordEnkoCrackGeometry();
    void WordEnkoSikiName();
    void WordEnkoCaption();
    void WordEnkoKekkaTable();
    void WordEnkoKekkaCFai();
    void WordEnkoKekkaTansui();
    // The C–φ back-calculation of one arc of the document's arc case (items 2 and 3 of the
    // back-calculation report): minFsPoint the arc of the least Fs with the title, the C–tanφ relation
    // figure and the decided strength, else the arc selected in the result list; then the arc, the
    // slide sums and the Fs formula of the case's slip surface, which the caller has set to that arc.
    void WordEnkoCFaiGyaku(bool minFsPoint);
    // The block of a result row: the row block, or its marked variant when the row holds a marked
    // value ("…ＤＡＴＡ＿ＬＩＮＥ＿" + marks with both pairs of columns, "…ＤＡＴＡ＿１０", "…＿１１",
    // "…＿１０＋１１" with one).
    static QString WordEnkoRowBlock(const QString& row, bool fsN, bool prN, bool fsQ, bool prQ, bool bothColumns);
    // The ponding arc whose level the result list writes (null: the plain variants).
    CTansuiArc* m_pWordTansuiArc = nullptr;
    // ---- Word reports of the impounded water, defined in word_stability/WordTansui.cpp ----
    // The report of print kind 7: every rising, then falling print case of the works' ponding data
    // with its chosen stability items in its water state (page records for the figures), then the
    // impounded-water chapter; the job's case comes back at the end.
    void WordAutoTansui();
    // The impounded-water chapter of the works' ponding data: title, conditions, the rising and
    // falling tables, the graphs and the section.
    void WordAutoTansuiReport();
    void WordAutoTansuiJouken();
    void WordAutoTansuiJoukenFields();
    void WordAutoTansuiKekka();
    void WordAutoTansuiTable(bool falling);
    // The same chapter of the ponding arc (m_pWordTansuiArc): its levels' extremes, two residual lines.
    void WordTansuiArc();
    // Returns the page line counter at its end.
    int WordTansuiArcJouken();
    void WordTansuiArcJoukenFields();
    void WordTansuiArcKekka();
    void WordTansuiArcTable(bool falling);

    // Block prefix of the formula blocks of a method ("ＺＰ＿ＢａｓＦｅｌｌｅＮｏ＿" …; "" when the
    // method has none of the kind); sets the water-pressure term fields first.
    // Kinds: 0 Fs, 1 Pr, 2 effective resistance, 3 check, 4 back-calculation, 5 stability formula.
    QString GetSikiBlockName(int method, int waterVariant, int formulaKind, int strengthKind);
    // Recomputes the case (null: the job's case) with the job's method and sets every legend text and
    // worked number of the formula blocks; quake only picks "Ｂｕｎｂｏ". True when the case fails its
    // safety-factor check ("判定" "...OUT").
    bool SetSikiFields(int quake, CCase* pCase);
    // The part texts of the main and second line of the Fs formula, part 0 ordinary or 1 seismic;
    // unchanged for a method outside 0-9.
    void GetSikiLineParts(QString& mainPart, QString& secondPart, int part, CCase* pCase);
    // "Ｂｕｎｂｏ": "ΣT" when flag is set, else "ΣW･sinα".
    void SetBunboField(int ignored, int flag);
    bool IsTansuiStandardWater() const;
    bool IsTansuiFilldam() const;

    // Figures: every picture frame of the page the engine drew last, then the engine's figure
    // painter is released.
    void DrawPageFigures(QPainter* dc);
    // The section of the case fitted into a frame (engine units, normalised, y up).
    void DrawSection(QPainter* dc, const QRect& frame);
    // The coordinate grid, ticks, border and labels of the section figure being drawn.
    void DrawScale(QPainter* dc);
    // The section zoomed to the extent of the slices, with the slices.
    void DrawSliceSection(QPainter* dc, ViewInf& T, const QString& name, const QRect& frame, int kind);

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

protected:
    // The Word figure of an id at a size in pixels, painted by the painter of its printed twin;
    // white for an id no figure has.
    QImage DrawWordFigure(const QString& id, const QSize& size) override;

private:
    // The figures a page frame or a Word picture shows.
    enum class Figure {
        None, Section, AnchorBase, AnchorStep, CFaiChart, SectionWithSlices, RuGraph, TansuiGraph,
        PileRange, RepeatCFai, PlanLine, PlanAll, Rain, SeepageGraph, DrainageGraph, SeepageSection,
        SeepageResult, Newmark, Slices, RepeatResult, Tansui
    };
    // Where a figure is drawn: a frame of a printed page (engine units, normalised, y up) or a Word
    // picture (pixels from the top left corner).
    struct FigureArea {
        QPainter* dc = nullptr;
        QRect rect;
        bool word = false;
    };
    static Figure PageFigure(const QString& name);
    static Figure WordFigureOfRow(int row);
    void DrawFigure(Figure figure, const QString& name, const FigureArea& area);
    void DrawSectionFigure(const FigureArea& area, int tansui);
    // The pile-range figures: the two graph frames are remembered, the legend frame draws all three.
    void DrawPileRange(const FigureArea& area, const QString& name);
    // The model area a section figure is fitted to: the site's, taking in the centre ranges of the
    // search the figure shows (m_pFigureArc), so that its grid is not cut by the frame.
    void SetSectionExtents(ViewInf& T) const;
    int RepeatReport() const;
    // The countermeasure works of the job: taken by the layout, else the document's or the view's.
    CTaisakukou* Works() const;

    struct Item {
        Chapter chapter = Chapter::Count;   // Count: the item is not in the layout
        bool landscape = false;
    };
    void LayoutStable();
    void LayoutRepeatArc(int set, int mode);
    void LayoutRepeatCFai();
    void LayoutTakuchi();
    void LayoutRepeatTansui();
    // The items of one layout on one stability writer; orientation marks after the end.
    void LayoutItems(int set, int mode, const std::vector<Item>& items, bool endHere);
    void StartWriter(CPrnDVK& writer, bool landscapeFirst);
    void RunChapter(Chapter chapter, CPrnDVK& writer);
    // What the repeated-arc Word sections read: the document, its arc case and active centre range,
    // and the arc case of the table (the ponding arc's own one for a ponding report).
    CDVKwinDoc* WordDocument() const;
    CArcCase* WordArcCase() const;
    CArcSetRadius* WordArcSet() const;
    CArcCase* WordTableArcCase() const;
    // A whole repeated-arc document: the ticked items of the flag set in the Word report mode.
    void WordRepeatItems(int set, int mode);
    // The pass-line (pass) or no-pass-line table: head, a row per line, the gap; nothing without lines.
    void WordEnkoLineRows(bool pass);
    // The contour figure of the arc case's contour kind after a table; 23 lines whatever the kind.
    void WordEnkoContour(const CArcCase* arcCase);
    // The ponding result graphs of the countermeasure works' data, or of the document's ponding arc.
    void DrawTansuiGraph(const FigureArea& area, const QString& name);
    // The seepage figures: graphs of rain and Fs, characteristic curves, the section with the water
    // line of the chosen step or the mesh (print/PrnSauseFigures.cpp).
    void DrawSauseFigure(Figure figure, const QString& name, const FigureArea& area);
    // A graph's painter state: y down from the area's upper left corner (a page frame, y up, is
    // turned over). The caller saves and restores the painter.
    static void GraphTopDown(const FigureArea& area);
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
    // The C–tanφ relation of the repeated arcs' back-calculation: the line of the arc of the least Fs
    // and the decided pair of the document's arc case.
    void DrawRepeatCFaiChart(const FigureArea& area);

    CDVKwinDoc* m_pDoc = nullptr;
    CDVKwinView* m_pView = nullptr;
    const CSite* m_pSite = nullptr;
    CInsAll3* m_pEngine = nullptr;
    CPrintInfo* m_pPrintInfo = nullptr;
    CCase* m_pCase = nullptr;
    QString m_strFormFolder;
    std::vector<int> m_aPageOrientation;   // index = page number
    int m_nOutputMode = 0;
    sSliceInfoShow m_sliceInfoShow;
    ViewInf m_viewInf;
    int m_nPrintKind = 0;
    bool m_bAltState = false;
    bool m_bViewBusy = false;
    CArcCase* m_pFigureArc = nullptr;   // the search of the figure being drawn
    std::function<void(QPainter*, const ViewInf&)> m_sectionOverlay;   // drawn over the figure's section
    QRect m_pileSliceRect, m_pileRangeRect;   // the pile-range frames met on the page so far
    CPrnPageInfoArray m_pageInfo;
    int m_nCalcKind = -1, m_nTansuiType = -1, m_nBunbo = -1, m_nJanbuType = -1, m_nShinJanbuType = -1;
    CTaisakukou* m_pTaisakukou = nullptr;
    int m_nLandFirst = -1, m_nLandLast = -1;   // landscape run of the last item layout
    QStringList m_fields;   // the field array the engine reads during the layout
    QString m_strProgramFolder;
    CWordTansuiCase m_tansuiCase;
    std::vector<CTansui*>* m_pTansuiCaseList = nullptr;
};

// The report a print request of the view means: 100/101 while the view prints its input data,
// else by the countermeasure method, the repeated-arc and the impounded-water results.
int GetViewPrintKind(CDVKwinView* pView);
