// CPrnRepeatArc: the printed result list of a repeated circular-arc search. It prints the search
// conditions (strata, pass and no-pass lines, X/Y range, the centre range of its kind and the mesh
// options) and then the result half: crack data, method and planned values, the column captions and
// one table row per searched arc of the active centre range, with the least Fs and greatest Pr marked
// by overlay blocks, and the contour figure. The ponding variant (a ponding arc set) lists the arcs
// of one impounded-water level.
//
// Forms: "EnkoJouken.zfm" (conditions), "EnkoKekka.zfm", "EnkoKekka2.zfm", "EnkoKekka3.zfm",
// "EnkoKekka4.zfm" (results).
#pragma once

#include "PrnDVK.h"

#include <vector>

class CArcCase;
class CArcSetRadius;
class CRepMeshPoint;
class CTansui;
class CTansuiArc;

class CPrnRepeatArc : public CPrnDVK {
public:
    // Values outside the printable range of the tables print as this text.
    static inline const QString kOverflow = QStringLiteral("#########");

    CPrnRepeatArc();

    void SetTansuiArc(CTansuiArc* arc) { m_pTansuiArc = arc; }
    // The arc case whose settings and results are printed (default: the document's).
    void SetArcCase(CArcCase* arcCase) { m_pArcCaseOverride = arcCase; }

    // The whole result list; nothing without a repeat list, an arc case or an active centre range.
    void Print();
    // The conditions alone; returns the lines they take (0 without an arc set).
    int PrintForNewmark(CArcSetRadius* arcSet, CArcCase* arcCase);

    void PrintJouken();
    void PrintGyakuStratum();
    void PrintNotStratum();
    void PrintPassLine();
    void PrintNotLine();
    void PrintRange();
    void PrintMesh();

    virtual void PrintKekka();
    void PrintCrack();
    void PrintCrackGeometry();
    void PrintSikiName();
    void PrintCaption();
    void PrintKekkaTable();
    void PrintKekkaCFai();
    void PrintKekkaTansui();
    void PrintKekkaAnchor();

    // The texts of the tables' Fs and Pr columns: "#########" outside the printable range.
    static QString FsText(double fs, int width = 9);
    static QString PrNText(double pr, int width = 9);
    static QString PrQText(double pr, int width = 9);
    static QString AncFsText(double fs, int width = 9);
    // The level of the ponding data that the ponding table lists (null when none).
    static CTansui* ActiveTansui(CTansuiArc* arc);

    int m_nArcSetKind = 0;
    int m_nCrackGeometry = 0;
    CTansuiArc* m_pTansuiArc = nullptr;
    int m_nLineBudget = 0;
    int m_nStratumLines = 0;
    int m_nPassLines = 0;
    int m_nNotLines = 0;
    int m_nMeshOptions = 0;

private:
    CArcCase* ArcCase() const;
    CArcCase* TableArcCase() const;
    // Row paging shared by the tables: before a row, the foot, a new page and the head when the page
    // is full; rows counts the rows on the current page.
    void BreakBeforeRow(const QString& form, const QString& head, const QString& foot, int& rows, bool& broken);
    void PutRowMarkers(const CRepMeshPoint& p, int quake, bool seismic, double minFsN, double maxPrN,
                       double minFsQ, double maxPrQ, bool tansui);
    QString R(double v, int width, int cls) const;
    QString N(double v, int width, int cls) const;

    CArcCase* m_pArcCaseOverride = nullptr;
};
