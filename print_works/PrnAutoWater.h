// The printed reports of the groundwater calculations and the kick-up of the slip surface:
// CPrnAutoTika (groundwater lowering, print kind 4), CPrnAutoHane (kick-up, print kind 5) and
// CPrnAutoPerDateWater (groundwater by survey date, print kind 16). Each prints the case block and
// its conditions, then its result table with its own row budget per page.
//
// Forms: "UnderWater.zfm", "Haneage.zfm", "PerDateWater.zfm".
#pragma once

#include "PrnDVK.h"

#include <functional>

class CPerDateGroundWaterData;

// A writer of result tables with a row budget per page.
class CPrnAutoRows : public CPrnDVK {
protected:
    CPrnAutoRows();
    // The report starts: the case its calculation ran on (when the block has one) with its seismic
    // flag, the title and the case memo.
    void Begin(CCase* blockCase, const QString& title);
    // A table starts: its first page takes rows until more than `first` are on it, later pages
    // until more than `later` are.
    void StartRows(int first, int later);
    // Before a row: a page over its budget ends with the foot block, the next page begins with the
    // page head and the head block (refresh sets the head's fields again first). Counts the row.
    void BeforeRow(const QString& form, const QString& head, const QString& foot,
                   const std::function<void()>& refresh = {});

private:
    int m_nFirst = 0, m_nLater = 0, m_nRows = 0;
    bool m_bFirstPage = true;
};

class CPrnAutoTika : public CPrnAutoRows {
public:
    void Print();
    void PrintJouken();
    void SetJoukenItems();
    virtual void PrintKekka();

    int m_nMode = 0;
};

class CPrnAutoHane : public CPrnAutoRows {
public:
    void Print();
    void PrintJouken();
    void SetJoukenItems();
    virtual void PrintKekka();

    int m_nMode = 0;
};

class CPrnAutoPerDateWater : public CPrnAutoRows {
public:
    void Print();
    void PrintJouken();
    // The gauges and the levels of every survey, in column groups: the two ends with gauges 0-3,
    // then six gauges a group, each group after the first on a new page.
    void PrintSurveyTable();
    // The surveys of the lowest and highest Fs, ordinary and (with the seismic state) seismic.
    void PrintSummary();
    virtual void PrintKekka();

private:
    const CPerDateGroundWaterData* m_pData = nullptr;
};
