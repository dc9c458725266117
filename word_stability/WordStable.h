// CWordStable: the Word stability report of one calculated case (print kind 0, "DVK_REPORT.docx")
// and its chapters, which the other Word reports of stability results (repeated arcs, impounded
// water, residential land, Newmark) write for their cases as well.
#pragma once

#include "WordWriter.h"

class CReportCatalogue;
class CShape;
class CSliceList;

class CWordStable : public CWordWriter {
public:
    using CWordWriter::CWordWriter;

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
    // C–φ back-calculation chapter (print item 2, WordCFai.cpp); it works on a copy of the case's
    // C–φ record and never changes the site's records.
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
    // Effective-resistance chapter (print item 4, WordRu.cpp).
    void WordRu(int tansuiCaseNo);
    void WordRuSiki(int type, int withLegend);
    void WordRuPicture(int tansuiCaseNo);
    // Item 5 "計算結果比較一覧": the registered results and the C–φ records they use.
    void WordCaseItiran();
    int WordCaseItiranTable();
    // ---- Slice-sum chapter (WordSliceSum.cpp) ----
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
    // ---- Slice-detail item (WordSliceDetail.cpp) ----
    // The whole item: the slice-detail table (of the slices after the movement with Newmark data),
    // then the surcharge table of each state (mode 0 ordinary, 2 seismic; afterOther: the ordinary
    // table was just written; true when the table was written).
    void WordSliceDetail();
    void WordSliceDetailTable();
    void WordSliceDetailNewmark();
    bool WordSliceKaju(int mode, bool afterOther);
    // ---- Input-data chapters (WordInputCase.cpp) ----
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
    // ---- Slice-coordinate chapter (item "スライス座標一覧", WordSliceZahyo.cpp) ----
    // Per slice boundary its x, ground, water level, slip surface and stratum heights, per slice its
    // segment, strength origin, boring and centroid: of the report's slices, or of the Newmark
    // calculation's slices after the movement when the job holds Newmark data.
    void WordSliceZahyo();
    void WordSliceZahyoTable();
    void WordSliceZahyoNewmark();
    // ---- The residential-land variants of the shared sections (WordStableTakuchi.cpp) ----
    // For a case whose recorded method is the residential-land one; each writes nothing without the
    // data's active result. The summary's main result and its per-section moment table, the
    // stability formula of the conditions, and the slice table of one section (seismic: the seismic N
    // and S; list null: the variant builds its own).
    void WordKaniReportTakuchi();
    void WordKaniReportTakuchiDetail();
    void WordTakuchiSiki();
    void WordSliceInfoTakuchi(int section, int seismic, CSliceList* list);

    // ---- Formula blocks (WordSiki.cpp) ----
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
};

// Registers the stability report (print kind 0) in the catalogue: the job's item layout of the
// stability chapters and CWordStable::WordStable.
void RegisterStableReport(CReportCatalogue& catalogue);
