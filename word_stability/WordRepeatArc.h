// CWordRepeatArc: the Word reports of the repeated-arc searches (print kinds 10 and 11,
// "DVK_REPORT.docx"): the plain search, the back-calculation by arcs and the arcs of one
// impounded-water level, each the ticked items of its flag set. Their own chapter is the result list;
// the others are the stability report's.
#pragma once

#include "WordStable.h"

class CArcCase;
class CArcSetRadius;
class CDVKwinDoc;
class CReportCatalogue;

class CWordRepeatArc : public CWordStable {
public:
    using CWordStable::CWordStable;

    // The ticked items of the plain search (flag set 2), the back-calculation by arcs (flag set 3)
    // and the arcs of the document's impounded-water level; each opens the template and ends with
    // "Ｅｎｄ".
    void WordRepeatArc();
    void WordRepeatCFai();
    void WordRepeatTansui();
    // The result list of the document's arc case: nothing without a repeat list, an arc case or its
    // active centre range. The job's case becomes the centre range's case when it has none.
    void WordEnkoItiran();
    // The search conditions; the kind picks the centre-range block.
    void WordEnkoJouken(int arcSetKind);
    void WordEnkoGyakuStratum();
    void WordEnkoNotStratum();
    void WordEnkoPassLine();
    void WordEnkoNotLine();
    void WordEnkoRange();
    void WordEnkoMesh(int arcSetKind);
    // The results: crack data, method, captions and the table of the search's variant.
    void WordEnkoKekka();
    void WordEnkoCrack();
    void WordEnkoCrackGeometry();
    void WordEnkoSikiName();
    void WordEnkoCaption();
    void WordEnkoKekkaTable();
    void WordEnkoKekkaCFai();
    void WordEnkoKekkaTansui();
    // The C–φ back-calculation of one arc of the document's arc case (items 2 and 3 of the
    // back-calculation report): minFsPoint the arc of the least Fs with the title, the C–tanφ relation
    // figure and the decided strength, else the arc selected in the result list; then the arc, the
    // slide sums and the Fs formula of the case's slip surface, which the caller has set to that arc.
    void WordEnkoCFaiGyaku(bool minFsPoint);
    // The block of a result row: the row block, or its marked variant when the row holds a marked
    // value ("…ＤＡＴＡ＿ＬＩＮＥ＿" + marks with both pairs of columns, "…ＤＡＴＡ＿１０", "…＿１１",
    // "…＿１０＋１１" with one).
    static QString WordEnkoRowBlock(const QString& row, bool fsN, bool prN, bool fsQ, bool prQ,
                                    bool bothColumns);

private:
    // What the repeated-arc sections read: the document, its arc case and active centre range, and
    // the arc case of the table (the ponding arc's own one for a ponding report).
    CDVKwinDoc* WordDocument() const;
    CArcCase* WordArcCase() const;
    CArcSetRadius* WordArcSet() const;
    CArcCase* WordTableArcCase() const;
    // A whole repeated-arc document: the ticked items of the flag set in the Word report mode.
    void WordRepeatItems(int set, int mode);
    // The pass-line (pass) or no-pass-line table: head, a row per line, the gap; nothing without lines.
    void WordEnkoLineRows(bool pass);
    // The contour figure of the arc case's contour kind after a table; 23 lines whatever the kind.
    void WordEnkoContour(const CArcCase* arcCase);
};

// Registers the repeated-arc reports in the catalogue: print kind 10 (the anchor option's results
// while the search holds them, else the back-calculation or the plain search) and 11 (the
// impounded-water arcs, or their levels' table alone).
void RegisterRepeatArcReports(CReportCatalogue& catalogue);
