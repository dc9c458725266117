// The number texts and rows that the Word input tables of the site report and of the case chapters
// share (word_stability/WordInput.cpp, WordInputCase.cpp).
#pragma once

#include "PrnReport.h"

#include <climits>
#include <vector>

class CShape;
class CSpOverLoad;

namespace wordinput {

// fixed(c), cut(c) and whole of the unit filter's value class c; a missing value is empty.
inline QString Fixed(double v, int cls) {
    return CWordReportBase::FormatDouble(v, cls, true, QString());
}
inline QString Cut(double v, int cls) {
    return CWordReportBase::FormatDoubleDown(v, cls, true, QString());
}
inline QString Whole(int v) {
    return CWordReportBase::FormatInt(v, INT_MIN, QString());
}
inline QString Z(int n) {
    return CWordReportBase::ToZenkakuNo(n);
}
inline QString Name(const QString& s) {
    return CWordReportBase::EscapeXml(s);
}

inline const QString kSpace2 = QStringLiteral("ＳｐａｃｅＬｉｎｅ２");
constexpr int kPage = 41;         // lines of a page
constexpr double kNone = -9.0e32; // a value not entered

// A page break, then the head of the table going on; the page counts lines from there.
inline void NewPageUnder(CPrnReport& job, const QString& head, int lines) {
    job.WordPageBreak();
    job.WordBlock(head);
    job.m_nWordLine = lines;
}

// Row k of a point table of c column sets and r rows: the fields of every set emptied (Ｎｏ, Ｘ, Ｙ
// and, for a slip surface, Ｋｅｉｊｏ, Ｋｙｏｄｏ), then set j showing point j·r + k: the number (whole, or
// fixed(0) when wholeNo is false), x in class 33, y in class yClass and the slip surface's texts.
void SetPointRow(CPrnReport& job, const CShape& shape, int c, int r, int k, int yClass, bool wholeNo);
// The fields of a load row (both load tables set all of them).
void SetLoadRow(CPrnReport& job, const CSpOverLoad& load);
// One load table (kind 0 distributed, 1 concentrated; seismic 0 ordinary, 1 seismic) of the rows; a
// page break repeats the table's head, or the common load head of the site report (commonHead).
void WordLoadTable(CPrnReport& job, const std::vector<const CSpOverLoad*>& rows, int kind, int seismic,
                   bool commonHead);

} // namespace wordinput
