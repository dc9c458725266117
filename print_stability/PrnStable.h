// CPrnStable: the writer of the printed stability report of one calculated case, and the calculator
// of report values that the chapters and the other report writers share.
//
// Set-up, in this order: Attach (base), SetCase, SetPrintMode, for a ponding print case
// SetTansuiData and m_pTansuiData, then the chapters. Every calculation works on a copy of the case
// (with the writer's calc kind): printing never changes the site's cases, C–φ records or view.
//
// Report slice rule: calc kind 1 in report mode 1 takes the slices of the ponding data for the
// print case; every other case the slices of the case itself (MakeCalc).
#pragma once

#include "PrnDVK.h"
#include "PrnStableRecords.h"

#include "CalcDriver.h"
#include "Case.h"
#include "Slice.h"
#include "SliceList.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class CTansuiData;
class CTakuchiData;
class CNewmarkCommon;
class CShape;
class CPrnReport;
class CArcCase;
class CConditionList;

// One report calculation: a copy of the case set to the writer's calc kind, its slice list by the
// report slice rule and the driver that computed it. The copy lives as long as the list and driver.
struct CStableCalc {
    explicit CStableCalc(const CCase& c) : m_case(c) {}
    CCase m_case;
    CSliceList m_list;
    CCalcDriver m_drv;
    int m_nBuild = 0; // the slicer's code (0: slices made)
    double m_dFsN = CPrnDVK::kNoData, m_dFsQ = CPrnDVK::kNoData;
    double m_dPrN = CPrnDVK::kNoData, m_dPrQ = CPrnDVK::kNoData;
};

class CPrnStable : public CPrnDVK {
public:
    // What MakeCalc computes after building the slices.
    enum CalcLevel { calcSlicesOnly = 0, calcFs = 1, calcFsPr = 2 };

    CPrnStable();
    ~CPrnStable() override;

    // ---- set-up ----
    // Attaches the case: calc kind, seismic flag (quake state not 0), Janbu and SHIN-Janbu types,
    // p.Fs formula form and water-pressure variant are copied from it.
    void SetCase(CCase* pCase) override;
    // 0 ordinary case, 1 ponding print case, 2 result case of a search; -1 behaves as 0.
    void SetPrintMode(int mode) { m_nPrintMode = mode; }
    int GetPrintMode() const { return m_nPrintMode; }
    void SetTansuiData(bool flag, double v1, double v2, double v3, std::vector<double>* levels);

    // ---- calculators ----
    // A calculation of the case (null: the attached case) on a copy, by the report slice rule.
    // Null when no case is attached.
    std::unique_ptr<CStableCalc> MakeCalc(CCase* pCase, int level) const;
    // True when report mode 1 takes the ponding slices for this writer.
    bool UsesTansuiSlices() const;
    // The R/a arm layout of the case: 2 only the second arm, 1 only the first, 0 both.
    int RecalcFsPr(CCase* pCase = nullptr);
    // Rebuilds m_aCFaiGroup: slices summed per exactly equal (C, φ), in order of first appearance.
    void GroupSliceByCFai(CCase* pCase = nullptr);
    int GetCFaiSliceCount() const { return static_cast<int>(m_aCFaiGroup.size()); }
    // Appends one record per section of the slip surface (crack forces added) to m_aKukanResult.
    void MakeKukanResult();
    void MakeTakuchiKukanResult();
    // Appends the distinct C–φ rows of the conditions page to m_aCFaiRow.
    void CollectCFaiRows();
    // Appends per slice 1 when it heads a slice group, else 0.
    void GetGroupHeads(std::vector<unsigned int>* heads);
    // 0 no back-calculated strength, 1 all back-calculated, 2 mixed.
    int GetStrengthKind();
    // A calculation of the case with its loads has surcharge in the printed states.
    bool HasSurcharge();

    // ---- texts and fields ----
    static QString GetKeisanSikiName(int calcKind, int tansuiType, int janbuType, int shinJanbuType);
    // Form file of formula sheet 0-5 (Fs, Pr, effective resistance, check, back-calculation, basic
    // formulas); empty where none. Writes fields 101 and 102.
    QString GetSikiFormName(int calcKind, int tansuiType, int sheet);
    // The rule behind it: the form of a sheet by calc kind and water-pressure variant; sheet 4 takes
    // the seismic back-calculation form when seismicBack, and for kind 6 the strength kind decides.
    static QString SikiFormName(int calcKind, int tansuiType, int sheet, bool seismicBack, int strengthKind);
    // The case's C–φ record (in its own condition list, else in siteList) is a seismic
    // back-calculation.
    static bool IsSeismicBackCalc(CCase* pCase, CConditionList* siteList);
    // Field 100: "ΣT" while the seismic state is printed, else "ΣW・sinα".
    void SetBunboItem();
    bool IsTansuiFilldam() const { return m_nTansuiType == 1 || m_nTansuiType == 3 || m_nTansuiType == 5; }
    bool IsTansuiStandardWater() const {
        return m_nTansuiType == 0 || m_nTansuiType == 2 || m_nTansuiType == 4;
    }
    // The formula value fields of the case (null: the attached case).
    void SetSikiItems(CCase* pCase = nullptr);
    // Field indices SetSikiItems writes (legend texts and values); the others are left alone.
    static const std::vector<int>& SikiFieldIndices();

    // ---- summary chapter ----
    void PrintSoukatsu();
    void PrintKaniKekka();
    void PrintKaniKekkaTakuchi();
    void PrintKaniDetail();
    void PrintKaniKukanTakuchi(int rows);
    // The method name into field 20, 120 or 121 by its length in CP932 bytes (up to 32, 33 to 40,
    // more); the other two are emptied.
    void SetMethodNameItems(const QString& name);

    // ---- calculation-conditions chapter ----
    void PrintKeisanJouken();
    void PrintKeisanJoukenBody();
    void SetJoukenItems();
    void PrintTaniJuuryo();
    void PrintKyoudo();
    void PrintCFaiReport();
    void PrintCFaiReportTakuchi();
    void PrintAnzenritu();
    void PrintCFaiCase(bool seismic);
    // The blocks of the basic-formula sheet: a for the ordinary state, b for the seismic state and c
    // for the symbols, from the calc kind, water pressure shown, the seismic flag, a seismic-only case
    // and the SHIN-Janbu type.
    static void BasSikiBlockRule(int kind, bool waterShown, bool seismic, bool seismicOnly, int shinJanbuType,
                                 int& a, int& b, int& c);
    // The surcharge legend of a calculated list (loads computed here) for the calc kind: one block of
    // "LegendOverLoad.zfm" after its space rule; the chapters differ in the rooms of Bishop and Janbu
    // and in whether Chebotarioff's legend exists. True when a block was placed.
    bool PutOverLoadLegend(CStableCalc* calc, int calcKind, int bishopRoom, int janbuRoom, bool chebo);

    // ---- safety-factor and restraint-force chapter ----
    void PrintFsPr();
    void PrintFsPrRuBun();
    void PrintSlideSum();
    void PrintFillJouken();
    void GetFsSikiBlocks(QString& first, QString& second, int q, CCase* pCase = nullptr);
    // The rules of the Fs and Pr sheet blocks, from what decides them: the calc kind, the state q,
    // several C–φ groups, U off, the R/a arm layout, the quake state, the water in the crack and the
    // SHIN-Janbu type; for Pr the p.Fs formula form. Pr: p2 is -1 where the kind has none.
    static void FsSikiBlockRule(int kind, int q, bool groups, bool uOff, int raLayout, int quake,
                                bool crackWater, int shinJanbuType, QString& first, QString& second);
    static void PrSikiBlockRule(int kind, int q, int bunbo, int raLayout, int quake, int shinJanbuType,
                                int& p1, int& p2, int& p3);
    void PrintFsSiki(int q, int full);
    void PrintPrSiki(int q, int full);
    void PrintCFaiEnko(bool withCFai);

    // ---- effective-resisting-force chapter ----
    void PrintYuukouTeikou();
    void PrintRuSiki(int quake, int full);
    // The blocks of the effective-resisting-force sheet: r1 the formula (r2 the second state's, empty
    // where there is none) and r3 the head values, from the calc kind, the quake state, U off and the
    // SHIN-Janbu type.
    static void RuSikiBlockRule(int kind, int quake, bool uOff, int shinJanbuType, QString& r1, QString& r2,
                                QString& r3);
    void PrintRuPicture();
    // The quake state of the chapter: 0 for ponding calculations and Bishop or Janbu.
    int RuQuake() const;

    // ---- C–φ back-calculation chapter ----
    void PrintCFaiGyaku();
    void PrintCFaiGyakuCases();
    void PrintCFaiGyakuMulti();
    void PrintCFaiGyakuSingle();
    void PrintCFaiCaseTable();
    void PrintCFaiPicture();
    void PrintCFaiDec(bool single);
    void PrintCFaiCheck();
    // The blocks of the single-case derivation: k0 and k2 of the derivation form, k1, k3 and k4 of the
    // back-calculation sheet, from the record's calc kind, its mode x (1: C given), uniform strength u
    // and the SHIN-Janbu type t.
    static void CFaiDecBlockRule(int kind, int x, int u, int t, int& k0, int& k1, int& k2, int& k3, int& k4);
    void PrintCFaiDec2();
    void SetCFaiGyakuItems();
    // The one-case back-calculation of the record copy (its given C is set when C is computed).
    struct CPrnCFaiGyakuNumbers CFaiGyakuCalc(struct CPrnCFaiRecord& r, bool roundGivenTan) const;
    // " Fs＝" for a record of equal safety factors, else " Fs≦" or " Fs＞" by the case's side.
    static QString FsRelationText(int equalFs, int side);

    // ---- slice summary, slice detail, Newmark slice summary ----
    void PrintSliceSyuukei();
    void PrintSliceSyuukeiKukan(int state);
    void PutSliceTop(int section, CSliceList* list);
    void PutSliceTopTable(int section, CSliceList* list);
    void PutSliceInfoNQ(int section, CSliceList* list);
    void PutSliceInfo(int section, bool seismic, CSliceList* list);
    void PutSliceInfoTakuchi(int section, bool seismic, CSliceList* list);
    void PutSlicePicExp(bool first);
    void PrintSliceDetail();
    void PutSliceDetail();
    void PutSliceDetailNewmark();
    bool PutSliceKaju(int state, bool afterOther);
    void PrintNewmarkSliceSyuukei();
    // The driver of the Newmark calculation with its slice list; null without a Newmark result.
    std::unique_ptr<CCalcDriver> MakeNewmarkDriver();

    // ---- results comparison list ----
    void PrintCaseItiran();
    void PutCaseItiranTable();

    // ---- input coordinates, loads and strata, slice coordinates ----
    void PrintInpZahyo();
    void MakeInpZahyo();
    void PutInpZahyo();
    void PutIdvZahyo(CShape* pShape);
    void PutInpTisLine();
    void PutInpBoring();
    void PrintInpKajyuTisou();
    void PutInpKajyu();
    void PutInpKajyuTable(int kind, int seismic, int* rows);
    void PutInpTisou();
    void PutInpStrength();
    void PrintSliceZahyo();
    void PutSliceZahyo();
    void PutSliceZahyoNewmark();

    // ---- residential-land report ----
    void PrintTakuchi();
    void PrintTakuchiKekka();

    // ---- members ----
    int m_nCalcKind = -1;
    int m_nTansuiType = -1;
    int m_nBunbo = -1;
    int m_nJanbuType = -1;
    int m_nShinJanbuType = -1;
    CPrnInpZahyo m_inpZahyo;
    std::vector<RESULTSLICE> m_aCFaiGroup;
    std::vector<RESULTSLICE> m_aKukanResult;
    std::vector<CPrnCFai> m_aCFaiRow;
    int m_nPrintMode = -1;
    bool m_bTansuiFlag = false;
    double m_dTansuiValue[3] = {kNoData, kNoData, kNoData};
    std::vector<double>* m_pTansuiLevels = nullptr;
    CTansuiData* m_pTansuiData = nullptr;
    // The page the summary's section figure was placed on (-1 before the summary).
    int m_nSummaryFigurePage = -1;
    CNewmarkCommon* m_pNewmark = nullptr;
    CTakuchiData* m_pTakuchiData = nullptr;

private:
    // Water-pressure column shown: mode 2 follows the case's switch, every other mode shows it.
    bool IsWaterShown() const;
    // A case with quake state 2 printed with the seismic state only (not ponding, not Bishop/Janbu).
    bool IsPureSeismic() const;
    // The document's repeated-arc state when it holds a C–φ back-calculation result, else null.
    CArcCase* BackCalcArc() const;
    // The condition list of the attached case (the site's when the case names none).
    CConditionList* Conditions() const;
    // The C–φ number of the attached case (-1 without one) and, when asked, the number of its record's
    // back-calculation cases.
    int CaseCFID(int* members = nullptr) const;
    // One row of a table of the form: past limit lines the table closes with its foot and goes on
    // under its head (headLines high) on a new page.
    void PutTableRow(const QString& form, const QString& head, const QString& row, const QString& foot,
                     double limit, double headLines);
    void PlaceBlock(const QString& form, const QString& block, int mode = 1) { Put(form, block, mode); }
    // The section figure of the summary (with slices when the view shows them) and a gap of 2.
    void PutSummaryFigure(bool pondingFigure);
    // A row of a summary table: after more than 35 rows the foot, a new page and the head come first.
    void PutSummaryRow(const QString& form, const QString& head, const QString& row, const QString& foot,
                       int& rows);
    // A new page when less than n is left on the page, else a gap of 2.
    void PutSpaceRule(int n);
};

// The first and last slice of section k of the list; false when the list has no such section.
bool SectionSlices(const CSliceList& list, int k, int& first, int& last);
// The calculation kinds of the Fellenius family (0, 1, 2, 7, 8, 9): their Fs and Pr chapters share
// the explanation of Ru and the slide sums.
bool IsFelleniusFamily(int calcKind);

// Length of a text in CP932 bytes: one for ASCII and half-width katakana, two for the others.
int Cp932Length(const QString& text);

// The writer and the chapters of the item layouts of the stability-based reports (print kinds 0,
// 10, 11, 19): a CPrnStable in the report mode of the print kind, with its chapters registered. Call
// once at start-up (the program and tests).
void RegisterStableChapters();
