// CWordTaisaku: the countermeasure Word report ("DVK_TAISAKU.docx") of the automatic calculations,
// the pile ranges, the construction-stage checks of planned cut, fill and anchor works and the
// groundwater by survey date: the chapter of the job's print kind, then "Ｅｎｄ". The case block of a
// chapter holds the planned Fs and Kh of the job's case.
#pragma once

#include "WordWriter.h"

class CReportCatalogue;

class CWordTaisaku : public CWordWriter {
public:
    using CWordWriter::CWordWriter;

    void WordTaisaku();
    void WordAutoCase();
    // Print kind 1: soil removal.
    void WordAutoHaido();
    void WordHaidoJouken();
    void WordHaidoKekka();
    // Print kind 2: counterweight fill (the fill material, then the soil-removal blocks with the fill's
    // names).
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
    // Print kind 8: the pile range by the effective resistance (WordPileRange.cpp).
    void WordTaisakuPr();
    void WordTaisakuPrJouken();
    void WordTaisakuPrKekka();
    // Print kind 9: the pile range by the kick-up over the pile and the sliding below it.
    void WordTaisakuHane();
    void WordTaisakuHaneJouken();
    void WordTaisakuHaneKekka();
    // Print kinds 12 and 13: stability during a planned cut or fill (WordStages.cpp); print kinds 14
    // and 15 are the construction-stage anchor sections (WordAnchor.h).
    void WordProjectKirido();
    void WordProjectMorido();
    void WordProjectJouken(bool fill);
    void WordProjectKekka(bool fill);
};

// Registers the countermeasure reports in the catalogue: print kinds 1-5, 8, 9 and 12-16, each with
// its printed writer and this Word report.
void RegisterTaisakuReports(CReportCatalogue& catalogue);
