// CWordAutoTansui: the Word report of the impounded water on a specified slip surface (print kind 7,
// "DVK_REPORT.docx").
#pragma once

#include "WordStable.h"

class CReportCatalogue;

class CWordAutoTansui : public CWordStable {
public:
    using CWordStable::CWordStable;

    // Every rising, then falling print case of the works' ponding data with its chosen stability
    // items in its water state (page records for the figures), then the impounded-water chapter; the
    // job's case comes back at the end.
    void WordAutoTansui();
};

// Registers the impounded-water report (print kind 7) in the catalogue.
void RegisterAutoTansuiReport(CReportCatalogue& catalogue);
