// The printed reports of the impounded-water slope calculation: CPrnAutoTansui on the case's
// specified slip surface (the countermeasure works' ponding data) and CPrnAutoTansuiEnko on repeated
// arcs (a ponding arc set). Both print the conditions (planned Fs, Kh, the five water levels with
// their choices, optional strata and residual-water lines), the result tables of the rising and the
// falling water, a page of result graphs and a page with the cross-section.
//
// Forms: "AutoTansui.zfm", "AutoTansuiTiso.zfm", "AutoTansuiNewWater.zfm", "Picture.zfm".
#pragma once

#include "PrnDVK.h"

#include <memory>
#include <vector>

class CTansuiArc;
class CTansuiData;
struct CTansuiResult;

// The name of characteristic level i (0 highest … 4 lowest).
QString TansuiLevelName(int i);
// The level records of the repeated-arc calculation as rows of a result table, kept in levels; a
// missing record is a null row.
std::vector<const CTansuiResult*> TansuiLevelRows(const CTansuiData& data, bool falling,
                                                  std::vector<CTansuiResult>& levels);

// What the two writers share: the condition fields, the level table, the strata table, the result
// pages and the result-table paging.
class CPrnTansuiBase : public CPrnDVK {
public:
    CPrnTansuiBase();

    virtual void PrintKekka();
    // The result table of the rising (0) or the falling (1) water.
    virtual void PrintKekkaTable(int falling) = 0;

protected:
    // Fields 0-5; fields 4 and 5 by the method (reference-water-surface or fill-dam).
    void SetJoukenFields(const CTansuiData& data, bool standard, bool filldam, int backCalcClass,
                         const QString& correction);
    void PrintLevelTable(const CTansuiData& data);
    // Number of stratum entries printed.
    int PrintStrataTable();
    void SetRateFields(const CTansuiData& data);
    // One result table: rows of the list (null rows are skipped, their number too); h is the head block.
    void PrintResultTable(const std::vector<const CTansuiResult*>& rows, bool falling, int head);
};

class CPrnAutoTansui : public CPrnTansuiBase {
public:
    void Print();
    void PrintJouken();
    void SetJoukenItems();
    void PrintKekkaTable(int falling) override;

    int m_nSeismic = 0;

private:
    CTansuiData* m_pData = nullptr;
};

class CPrnAutoTansuiEnko : public CPrnTansuiBase {
public:
    void SetTansuiArc(CTansuiArc* arc) { m_pTansuiArc = arc; }
    void Print();
    // The conditions; returns the lines they add beyond the fixed ones.
    int PrintJouken();
    void SetJoukenItems();
    void PrintKekkaTable(int falling) override;

    CTansuiArc* m_pTansuiArc = nullptr;
};
