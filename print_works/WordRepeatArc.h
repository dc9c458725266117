// CWordRepeatArc: the Word reports of a repeated circular-arc search, written by a print job into
// "DVK_REPORT.docx": the plain search (print kind 10), the C-phi back-calculation by arcs (print kind
// 10) and the impounded-water arcs of one level (print kind 11). They write the chapters the user
// ticked; the chapter of their own is the result list (conditions and results), the Word twin of
// CPrnRepeatArc: the same settings, values, "#########" rules, marks and order, with whole marked row
// variants in place of marks laid over a row and the contour figure drawn into the document.
#pragma once

#include <QtCore/QString>

#include <functional>

class CArcCase;
class CArcNotLine;
class CArcSetRadius;
class CCase;
class CDVKwinDoc;
class CPrnReport;
class CRepMeshPoint;
class CTansuiArc;

class CWordRepeatArc {
public:
    explicit CWordRepeatArc(CPrnReport& job);
    // The arc case whose settings and results are written (default: the document's).
    void SetArcCase(CArcCase* arcCase) { m_pArcCaseOverride = arcCase; }

    // Whole documents; each opens the template and ends with "Ｅｎｄ".
    void WordRepeatArc();
    void WordRepeatCFai();
    void WordRepeatTansui();

    // The result-list chapter: nothing without a repeat list, an arc case or its active centre range.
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

    // 2 repeated-arc report, 1 ponding report (the shared chapters build their slices by it).
    int m_nWordReportMode = 2;
    // The ponding arc whose level the result chapter lists (null: the plain variants).
    CTansuiArc* m_pTansuiArc = nullptr;

    // The block of a table row: the row block, or the marked row variant when the row holds a
    // marked value ("ＺＰ＿ＥｎｋｏＫｅｋｋａ＿ＤＡＴＡ＿ＬＩＮＥ＿…" with both pairs of columns,
    // "…＿ＤＡＴＡ＿１０", "…＿１１", "…＿１０＋１１" with one).
    static QString RowBlock(const QString& row, bool fsN, bool prN, bool fsQ, bool prQ, bool bothColumns);

private:
    // The rows of a pass-line or no-pass-line table under its head, then the gap.
    void WordLineRows(int n, const std::function<const CArcNotLine*(int)>& lineAt);
    void ItemLoop(int set);
    void Chapter(int set, int item);
    void Field(const QString& name, const QString& text);
    void Block(const QString& name);
    void ContourFigure(const CArcCase* arcCase);
    CDVKwinDoc* Doc() const;
    CArcCase* ArcCase() const;
    CArcSetRadius* ActiveSet() const;
    CArcCase* TableArcCase() const;
    int& Line();

    CPrnReport& m_job;
    CArcCase* m_pArcCaseOverride = nullptr;
};

// Registers the Word writers of print kinds 10 and 11 with the print job.
void InstallRepeatArcWordWriters();
