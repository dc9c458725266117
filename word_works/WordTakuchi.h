// CWordTakuchi: the Word report of the residential-land method (print kind 19, "DVK_REPORT.docx").
#pragma once

#include "WordStable.h"

class CReportCatalogue;

class CWordTakuchi : public CWordStable {
public:
    using CWordStable::CWordStable;

    // The chosen print items 1-9 of the residential-land data, each after a page break when an
    // earlier item (0 included) is chosen (item 7 on a landscape section instead), then "Ｅｎｄ".
    void WordTakuchi();
    // Item 3: the slices about the active result's centre (arms, resisting and sliding moments) and
    // the safety factor; nothing without the data or an active result.
    void WordTakuchiKekka();
    // Item 4: every result of the data in list order; nothing without results.
    void WordTakuchiItiran();
};

// Registers the residential-land report (print kind 19) in the catalogue.
void RegisterTakuchiReport(CReportCatalogue& catalogue);
