// The reports a print or Word request can mean. The values are the print kind numbers the program
// has always used (kind 6 is never produced); the countermeasure state maps its methods onto them and
// the print job finds each kind's writers in its report catalogue.
#pragma once

enum class PrintKind : int {
    Stable = 0,             // the stability report of one calculated case
    AutoHaido = 1,          // soil removal
    AutoMorido = 2,         // counterweight fill
    AutoRoad = 3,           // road cut and fill
    AutoTika = 4,           // groundwater lowering
    AutoHane = 5,           // kick-up of the slip surface
    AutoTansui = 7,         // impounded water on the case's slip surface
    TaisakuPr = 8,          // pile range by the effective resistance
    TaisakuHane = 9,        // pile range by the kick-up over the pile and the sliding below it
    RepeatArc = 10,         // repeated arcs: plain search, back-calculation or the anchor option's results
    RepeatTansui = 11,      // the arcs of the impounded-water slope
    ProjectKirido = 12,     // stability during a planned cut
    ProjectMorido = 13,     // stability during a planned fill
    ProjectAnchor = 14,     // construction stages of anchor works
    ProjectKiriAnchor = 15, // construction stages of a cut with anchor works
    AutoPerDateWater = 16,  // groundwater by survey date
    Newmark = 17,           // Newmark sliding displacement
    Sause = 18,             // seepage analysis
    Takuchi = 19,           // residential land
    AllInput = 100,         // every input data of the site
    WakuLoad = 101,         // load sheet of a slope frame
};

// The kind of a number (the old integer form); a number that names no kind stays as it is.
constexpr PrintKind ToPrintKind(int kind) {
    return static_cast<PrintKind>(kind);
}
constexpr int PrintKindNumber(PrintKind kind) {
    return static_cast<int>(kind);
}
