// The printed writers of the works reports that the report catalogue names (each composes the whole
// document of its print kind on the job's engine), and the registration of the repeated-arc
// layouts' chapters of this folder and of the print-item dialogs that the search dialogs' print
// buttons open.
#pragma once

#include "InsAll3.h"
#include "PrnReport.h"

// The repeated-arc result list and the C–φ chapter of the arc of least Fs as chapters of the
// repeated-arc layouts, and the print-item dialogs of the search dialogs. Call once at start-up.
void InstallWorksPrinters();

// Print kind 7: the impounded-water report on the case's slip surface.
bool LayoutAutoTansui(CPrnReport& job);
// Print kind 11 with the ponding result table chosen: that table is the whole document (false
// otherwise, without composing anything).
bool LayoutTansuiTable(CPrnReport& job);
// Print kinds 14 and 15: the construction-stage anchor report; its results table and its
// cross-section page are landscape.
bool LayoutAnchor(CPrnReport& job);

// A print kind that one automatic-calculation writer lays out alone, on portrait pages, for the job's
// case (the writer takes the case its calculation ran on when the block has one). The trial tables
// of soil removal, counterweight fill and the road (print kinds 1-3) place their own page head.
template <typename Writer, bool kPageHead = true> bool LayoutAutoWriter(CPrnReport& job) {
    CInsAll3* engine = job.GetEngine();
    engine->SetSpace(1200, 0);
    engine->SetStart(job.GetFieldArray(), job.GetFormFolder());
    Writer writer;
    writer.Attach(job);
    writer.SetCase(job.GetCase());
    if (kPageHead)
        writer.PutPageHead(0, 0);
    writer.Print();
    engine->SetEnd();
    return true;
}
