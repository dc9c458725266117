// Drawings the CAD tests share, built through the control's own drawing calls.
#pragma once

#include <Z_Orv5Gen6.h>

// A3 sheet: the 14 pens of the drawing builder, the 17 layers of the standard layer scheme (each
// with a default pen), and on them polylines, arcs, circles and Japanese texts in all six
// alignments, partly in sheet millimetres and partly in model metres at 1:250.
void BuildSheet(CZ_Orv5Gen6& c);

// The six alignments the drawing calls use.
inline constexpr short kAlignments[6] = {0, 2, 6, 8, 10, 14};

// A4 sheet for pixel checks (sheet mapping, paper centre on model (0, 0)): the frame at
// +-(130, 90) mm with the black 0.25 pen, a dashed red line at y = 40 from x = -100 to 100, a
// dotted black line at y = 20 over the same x, and "安定解析断面図" 10 mm high rotated by 90
// degrees, left/bottom aligned at (-80, -60).
void BuildRenderSheet(CZ_Orv5Gen6& c);
