// CPrnAllInput: the reports that belong to no case. PrintAllInput writes the complete input data of
// the site ("入力全データ": every shape with its points, the loads, the borings and the stratum
// properties); PrintWakuKajyu the load calculation sheet of the slope frame of the load being edited
// ("のり枠荷重計算書"). The tables are those of the stability report's input chapters over all shapes
// of the site, counting the writer's lines.
#pragma once

#include "PrnDVK.h"

#include <QtCore/QString>

class CConditionList;
class CSpOverLoad;

class CPrnAllInput : public CPrnDVK {
public:
    CPrnAllInput();

    // The site whose data are printed (null: the program's site).
    void SetConditionList(CConditionList* list) { m_pList = list; }

    void PrintAllInput();
    void PrintWakuKajyu();

    // Why the slope-frame sheet of the load cannot be computed (a span lx or ly that is not positive,
    // X1 equal to X2, no X1 or X2); empty when it can.
    static QString WakuKajyuRefusal(const CSpOverLoad& load);

    void PrintTikei();
    void PrintTisLine();
    void PrintSuii();
    void PrintShapeZahyo(int kind, int index);
    void PrintSuberi();
    void PrintKajyu();
    void PrintKajyuTable(int kind, int seismic);
    void PrintBoring();
    void PrintTisou();

private:
    CConditionList* List() const;
    void PrintShapesOfKind(int kind);

    CConditionList* m_pList = nullptr;
};

class CPrnReport;

// The printed writers of print kinds 100 (the complete input data) and 101 (the slope-frame load
// sheet) on the job's engine; their page heads carry the site name.
bool LayoutAllInput(CPrnReport& job);
bool LayoutWakuKajyu(CPrnReport& job);
// Why the job's slope-frame sheet cannot be computed now (no load being edited, or the load's own
// refusal); empty when it can.
QString WakuKajyuRefusalOf(CPrnReport& job);
