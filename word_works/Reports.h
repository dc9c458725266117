// Every report of the program, registered in a report catalogue.
#pragma once

class CReportCatalogue;

// Registers each report once; false when the catalogue refused a registration (Refused() names it).
bool RegisterReports(CReportCatalogue& catalogue);
