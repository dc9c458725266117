// The countermeasure Word report ("DVK_TAISAKU.docx") as the print job's Word writer: the frame
// (title, case block, conditions, results), and the chapters of soil removal (print kind 1),
// counterweight fill (2) and road cut and fill (3).
#pragma once

class CPrnReport;

// Registers the writer with the print job; it answers that it can write print kinds 1, 2 and 3. Call
// once at start-up (the program and tests).
void RegisterWordTaisakuReport();

namespace wordtaisaku {
// The whole report of the job's print kind, ending with "Ｅｎｄ".
void WordTaisaku(CPrnReport& job);
} // namespace wordtaisaku
