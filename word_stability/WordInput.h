// CWordInput: the Word reports of the site's input data, which belong to no case: the complete input
// coordinates (print kind 100, "DVK_INPUT.docx") and the slope-frame load sheet (print kind 101).
#pragma once

#include "WordWriter.h"

class CReportCatalogue;

class CWordInput : public CWordWriter {
public:
    using CWordWriter::CWordWriter;

    // Print kind 100: every shape of the site, the loads, the borings and the stratum properties of
    // the condition list.
    void WordInput();
    void WordIdvZahyo(int kind, int index);
    void WordInputSuberi(int index);
    void WordInputKajyu();
    void WordInputKajyuTable(int kind, int seismic);
    void WordInputBoring();
    void WordInputTisou();
    // Print kind 101: the slope-frame load sheet of the condition list's editable load.
    void WordWakuLoad();
};

// Registers the input-data reports (print kinds 100 and 101) in the catalogue.
void RegisterInputReports(CReportCatalogue& catalogue);
