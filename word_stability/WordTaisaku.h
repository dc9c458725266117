// The countermeasure Word report ("DVK_TAISAKU.docx") as the print job's Word writer.
#pragma once

// Registers the writer of the countermeasure report for the print kinds that have a chapter
// (1 soil removal, 2 counterweight fill, 3 road cut and fill, 4 groundwater lowering, 5 kick-up,
// 16 groundwater by survey date, 8 and 9 the pile ranges, 12 and 13 planned cut and fill, 14 and 15
// the construction-stage anchor checks). Call once at start-up.
void RegisterWordTaisakuReport();
