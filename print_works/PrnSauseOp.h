// CPrnSauseOp: the printed report of the seepage analysis of a case (print kind 18): the result
// summary of the chosen time step (unsteady runs only), the analysis conditions, the result list and
// the unsaturated characteristics of the strata and drainage layers, each when its print flag of the
// case's seepage driver is set. The sections break their pages by the room left on the page.
//
// Forms: "ShintouryuResult.zfm", "ShintouryuItiran.zfm", "ShintouryuJouken1.zfm" … "4_Siki.zfm",
// "ShintouryuHuhowa.zfm".
#pragma once

#include "PrnDVK.h"
#include "PrnReport.h"

#include <functional>

class CConditionList;
class CPrnReport;
class CSauseDriver;
class CSpStratum;
class CStratumProp;

class CPrnSauseOp : public CPrnDVK {
public:
    CPrnSauseOp();

    void PrintResult();
    void PrintJouken();
    void PrintItiran();
    void PrintHuhowa();

    void PrintHaisui();
    void PrintStabilityFormula();
    void PrintJibanTeisu();
    void PrintStrength();
    void PrintSauTokusei(const CStratumProp* prop);

    // The stratum polygons of the seepage case's active topography.
    int GetTisoPolySize() const;
    CSpStratum* GetTisoPoly(int i) const;

    // The driver of the writer's countermeasure works (null without works).
    CSauseDriver* Driver() const;
    // The condition list of the driver (the program's when the driver has none).
    CConditionList* List() const;
    // True for a case of the repeated-arc search.
    bool IsRepeatCase() const;

    // A value in exponent notation: the mantissa "%.3f" of the value rounded to four digits, and the
    // multiplier "×10" with the exponent "%d" when the exponent is not 0 (both empty when it is).
    static void ExpTexts(double v, QString& mantissa, QString& multiplier, QString& exponent);
    // The text of a flow unit: "(m^3/min)", "(m^3/h)", "(m^3/day)", else "(m^3)".
    static QString FlowUnitText(int unit);
    // A drainage layer's name and geology name (the stratum's when the layer has none of its own).
    static QString DrainName(const CStratumProp& layer);
    static QString DrainGeology(const CStratumProp& layer);
    // Whether any layer of the driver is in use.
    static bool AnyDrainInUse(const CSauseDriver& d);
    // Each layer in use with its place in the driver's list.
    static void ForEachDrainInUse(const CSauseDriver& d,
                                  const std::function<void(int, const CStratumProp&)>& fn);
    // The stability settings of the check per step: planned Fs ordinary and seismic, Kh, method id,
    // and whether the seismic values are reported (the seismic setting and the driver's flag).
    struct Stability {
        double planFsN, planFsQ, kh;
        int method;
        bool seismic;
    };
    Stability GetStability() const;

private:
    void SetExp(int mantissa, int multiplier, int exponent, double v);
    // A table that repeats its head after a foot and a new page when less than `need` is left.
    void RowRoom(const QString& form, const QString& head, const QString& foot, int need);
};

// Print kind 18: the sections of the seepage driver of the job's case in their order, each after a
// page head (the first) or on a new page.
bool LayoutSauseOp(CPrnReport& job);

// The seepage figures of a page frame or a Word picture: graphs of rain and Fs, characteristic
// curves, the section with the water line of the chosen step or the mesh (PrnSauseFigures.cpp).
void DrawSauseFigure(CPrnReport& job, CPrnReport::Figure figure, const QString& name,
                     const CPrnReport::FigureArea& area);
