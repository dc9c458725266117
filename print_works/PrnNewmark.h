// CPrnNewmark: the printed Newmark report (print kind 17): the sliding displacement that an
// earthquake record causes on the slip surface of a case. Up to ten sections, each switched on by
// its entry of the Newmark print settings: explanation, result summary, calculation conditions,
// repeated-arc search conditions with the arc list, time history, and the input and slice pages
// of the case, which the embedded stability writer prints in its Newmark mode.
//
// A case with a repeated-arc setting reports the arc of the search the calculation ran on (forms
// "NewmarkResult1.zfm", "NewmarkResult2.zfm"); any other case its specified slip with the R/a
// correction ("NewmarkResult1Ra.zfm", "NewmarkResult2Ra.zfm"). Conditions: "NewmarkResult3.zfm".
#pragma once

#include "Newmark.h"
#include "PrnDVK.h"
#include "PrnStable.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CArcCase;
class CConditionList;
class CArcSetRadius;
class CShapeArray;
class CSpSlideFace;
class CSpStratum;
class CInsAll3;
class CPrnReport;
class CRepMeshPoint;
class CSliceList;

class CPrnNewmark : public CPrnDVK {
public:
    CPrnNewmark();
    ~CPrnNewmark() override;

    // The whole report, by the print settings in m_printSet.
    void Print();
    // "修正Fellenius法" / "修正Fellenius法(道路土工)" by the search key's method (repeated-arc case),
    // "Fellenius法(R/a補正)" otherwise.
    QString GetKeisanSikiName() const;
    // "間隙水圧考慮" or "間隙水圧無視" by the search key's pore-pressure flag.
    QString GetPorePressureText() const;

    // The texts of the result summary, as both the print and the Word report write them.
    // runOut: the note of a mass still moving when the record ended (empty otherwise).
    struct SummaryTexts {
        QString residual, method, wave, delta, rot, ky1, ky2, radius, g, j, mdk, mrk, slices, runOut;
    };
    SummaryTexts GetSummaryTexts() const;
    // The R/a correction table of the summary: rows head arc, straight part, toe arc, each with r,
    // J (the straight part: its mass), MDK, MRK, a and δ (δ·r/a of an arc part). A part not computed
    // keeps nine blanks and "0.000"; the straight part has no r and a ("-"); δ needs a final result.
    using RaTableTexts = std::array<std::array<QString, 6>, 3>;
    RaTableTexts GetRaTableTexts() const;
    // The formula the run computed with: the search's for the arc of a search, the case's for a
    // specified circle, Fellenius with the R/a correction for the R/a body.
    int RunFormula() const;
    // The texts of one step of the time history: time, kh, acceleration, velocity, rotation, δ, and the
    // step's own Ky ("-" while no balance was found), MDK, MRK and J, which change when the slices are
    // treated after the movement.
    // With the three records of an R/a body also δ of its head arc (delta1) and toe arc (delta2),
    // δ / a × r, each where its record was computed.
    struct StepTexts {
        QString time, kh, acc, vel, rot, delta, ky, mdk, mrk, j, delta1, delta2;
    };
    static StepTexts GetStepTexts(const DatNewmark& s, double radius, const CNewmarkRaRecord* ra = nullptr);
    // The values above the time history while every step shares them (slices not treated): Ky (the
    // first step's with the residual option, else the arc's or the case's peak Ky) and the first
    // step's J, MDK and MRK; for an R/a body the rows head arc, straight part, toe arc with r, J (the
    // straight part: its mass), MDK, MRK and a ("0.000" where a record was not computed).
    struct TimeHeadTexts {
        QString ky, j, mdk, mrk;
        std::array<std::array<QString, 5>, 3> ra;
    };
    TimeHeadTexts GetTimeHeadTexts() const;
    // The arcs of the search in the list's order and the texts of the row of arc index (0-based): No.,
    // centre, radius, Fs ("#########" past 99999.999 or not above 0), peak Ky, residual Ky (empty
    // without the residual option) and depth.
    std::vector<CRepMeshPoint*> SearchedArcs() const;
    struct ArcRowTexts {
        QString no, xc, yc, r, fs, ky, kyRes, depth;
    };
    ArcRowTexts GetArcRowTexts(const CRepMeshPoint& p, int index) const;
    // The strength of a stratum: peak C and φ, residual C and φ. The peak strength is the stratum's
    // own C and φ where no separate peak values are given, as the calculation takes it.
    static std::array<QString, 4> GetStrengthTexts(const CSpStratum& s);
    // The strength of a slip that has one of its own on every base (back-calculated or specified, one
    // C and φ): its texts as GetStrengthTexts gives them (the residual is that strength too: only the
    // strata carry residual values) and the strength type of the bases. false when a base takes its
    // stratum's strength or the bases differ.
    static bool CommonSlipStrength(const CSliceList& slices, std::array<QString, 4>& texts, int& type);

    // While a report is written the case shows the selected arc of a repeated-arc case as its slip
    // face (ShowReportedArc) and, for the input and slice sections, the pore-pressure switch of the
    // search (UseSearchPore); RestoreCase (also the destructor) puts both back.
    void ShowReportedArc();
    void UseSearchPore();
    void RestoreCase();
    // The reported state allows the input sections (the state before the movement) and the slice
    // sections (before the movement, or after it when the slices are treated and a result exists).
    bool InputAllowed() const { return m_printSet.m_nItem[11] != 1; }
    bool SlicesAllowed() const;

    void PrintResult();
    void PrintJoukenEnko();
    void PrintJoukenRa();
    void PrintEnkoItiran();
    void PrintTimeHistory();

    // The repeated-arc case of the data (the document's without one) and its active centre range.
    CArcCase* ArcCase() const;
    CArcSetRadius* ActiveArcSet() const;
    // The arc the calculation ran on and its 0-based index in the arc list (repeated-arc case).
    const CRepMeshPoint* SelectedArc(int* index = nullptr) const;
    // Peak (residual = false) or residual yield coefficient of the writer's case's slip by the engine.
    double CaseYieldKh(bool residual) const;
    bool IsRepeatCase() const;
    // The search's pore-pressure switch where the case has a water level, and the search's formula
    // (-1 without a repeated-arc case): the formula chapter and the analysis conditions follow them.
    bool SearchUsesPore() const;
    int SearchFormula() const;
    // Whether the slices of the moved arc are re-cut or their floating slices removed.
    bool TreatsSlices() const { return m_pNewmark && m_pNewmark->m_nSliceTreat != 0; }

    CNewmarkCommon* m_pNewmark = nullptr;
    PrintNewmarkSet m_printSet;
    CPrnStable m_stable;

private:
    // The conditions of the run's case (null before a run has bound them).
    CConditionList* Conditions() const;
    // The run's radius: the arc's for a circle (θ in rad), 1 for the R/a body (θ is the displacement).
    double Radius() const;
    // The common part of the conditions: strata, unit weights and the strength table; false when
    // the case has no strata.
    bool PrintJoukenCommon();
    // One row a stratum (fill sets its fields); past 34 lines the table closes with its foot and goes
    // on under its head on a new page.
    void StrataRows(const CShapeArray& polys, const QString& form, const QString& head, const QString& row,
                    const QString& foot, const std::function<void(const CSpStratum&)>& fill);
    // Opens a section: the page head on the first one, a new page afterwards.
    void OpenSection(bool landscape = false);
    bool m_bFirstSection = true;
    std::unique_ptr<CSpSlideFace> m_keptFace;
    const CArcCase* m_pKeptSearch = nullptr; // the search the kept face came from
    bool m_bFaceSet = false, m_bPoreSet = false;
    BOOL m_savedU = FALSE;
};

// Print kind 17: the Newmark report of the works' Newmark data is the whole document; false (and
// nothing composed) without data or without a chosen section.
bool LayoutNewmark(CPrnReport& job);
