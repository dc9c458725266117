// The Word report of the seepage analysis ("DVK_MORIDO.docx", print kind 18) as the print job's
// Word writer: the result summary of the chosen step (unsteady runs), the analysis conditions with
// the mesh, drainage layers and stability settings, the result list and the unsaturated
// characteristics, each when its print flag of the case's seepage driver is set.
#pragma once

class CPrnReport;
class CReportCatalogue;

// Registers the seepage report (print kind 18) in the catalogue, with its figures.
void RegisterSauseReport(CReportCatalogue& catalogue);

// The whole report on the job's Word connection (template opened, sections, "Ｅｎｄ").
void WordSause(CPrnReport& job);

// The lines a face row takes for its area text: 1 up to 34 characters, then one more line for
// each further 34 (at most 4).
int WordSauseFaceRowLines(int textLength);
