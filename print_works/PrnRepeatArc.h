// CPrnRepeatArc: the printed result list of a repeated circular-arc search. It prints the search
// conditions (strata, pass and no-pass lines, X/Y range, the centre range of its kind and the mesh
// options) and then the result half: crack data, method and planned values, the column captions and
// one table row per searched arc of the active centre range, with the least Fs and greatest Pr marked
// by overlay blocks, and the contour figure. The ponding variant (a ponding arc set) lists the arcs
// of one impounded-water level.
//
// Forms: "EnkoJouken.zfm" (conditions), "EnkoKekka.zfm", "EnkoKekka2.zfm", "EnkoKekka3.zfm",
// "EnkoKekka4.zfm", "EnkoKekkaAnchor.zfm" (results).
#pragma once

#include "PrnDVK.h"

#include <functional>
#include <vector>

class CAncOptionDriver;
class CArcCase;
class CArcNotLine;
class CArcSetRadius;
class CCase;
class CRepMeshPoint;
class CRepeatList;
class CRepeateKey;
class CSite;
class CTansui;
class CTansuiArc;

class CPrnRepeatArc : public CPrnDVK {
public:
    // Values outside the printable range of the tables print as this text.
    static inline const QString kOverflow = QStringLiteral("#########");
    // A restraint force the search did not compute (no planned Fs) prints as the result grid shows it.
    static inline const QString kNotComputed = QStringLiteral("---");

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
    int PrintArcLines(int n, const QString& head, const std::function<const CArcNotLine*(int)>& line);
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

    // What the printed list and its Word twin share.
    // The ranges "#########" stands for.
    static bool IsFsOverflow(double fs) { return fs > 99999.999 || !(fs > 0); }
    static bool IsPrNOverflow(double pr) { return pr > 99999.999 || !(pr > -99999.999); }
    static bool IsPrQOverflow(double pr) { return pr > 99999.999 || pr < -99999.999; }
    static bool IsAncFsOverflow(double fs) { return fs >= 100000 || !(fs > 0); }
    // The repeat list that holds the search settings and results of an arc case (its own, else the
    // site's).
    static CRepeatList* RepeatListOf(const CArcCase* arcCase, const CSite& site);
    // The title of the result list: crack search, search with anchor force or plain.
    static QString ResultTitle(const CArcCase& arcCase);
    // The soil names of the back-calculated strata of the case's active topography (of the site).
    static QStringList GyakuStratumNames(const CArcCase* arcCase, const CCase* pCase, const CSite& site);
    // The soil names of the not-passing strata (entries that name no stratum are skipped); returns
    // the number of entries of the list.
    static int NotStratumNames(const CArcCase* arcCase, const CCase* pCase, const CSite& site,
                               QStringList& names);
    // The mesh options of a centre range ("ピッチ1/2のメッシュ作成", "外周追跡する(…)"), empty for none.
    static QString MeshOptionsText(const CArcSetRadius* set);
    // The captions of the radius or depth range of kinds 0 and 1: range, start, end.
    static QStringList RangeCaptions(int arcSetKind);
    // The method text of the search key and its pore-pressure text (empty for the method 7).
    static QString KeyMethodText(int formula);
    static QString PoreWaterText(const CRepeateKey& key);
    // The ponding method text of a ponding arc and the drawdown residual-ratio text of a case.
    static QString TansuiMethodText(const CTansuiArc& arc);
    static QString DrawdownText(const CCase& pCase);
    // The values of a row that equal the least Fs or greatest Pr. With both columns (a case with
    // ordinary and seismic results, or seismic ponding levels) all four are compared; otherwise
    // only the seismic pair (seismic) or the ordinary pair, which the row shows in its one column.
    struct RowMarks {
        bool fsN = false, prN = false, fsQ = false, prQ = false;
        bool Any() const { return fsN || prN || fsQ || prQ; }
    };
    static RowMarks MarksOfRow(const CRepMeshPoint& p, bool bothColumns, bool seismic, double minFsN,
                               double maxPrN, double minFsQ, double maxPrQ);
    // The mark of a back-calculation row: 8 when the C registered is the reference C, 9 when the
    // phi registered is the reference phi, else 0.
    static int CFaiMarkOfRow(const CRepMeshPoint& p, const CRepeateKey& key);
    // The crack of the search: top and bottom (the ends of its line), angle and length, and its
    // strength by the crack's strength type (C, and phi or the text that stands for it).
    struct CrackGeometry {
        bool line = false; // top and bottom known
        double xs = 0, ys = 0, xe = 0, ye = 0, angle = 0, length = 0;
        bool strength = false; // C and phi given
        double c = 0, fai = 0;
        bool faiIsStrata = false; // phi is "地層値"
    };
    // The crack of a search; a given C and phi pair is the site's.
    static CrackGeometry CrackGeometryOf(const CArcCase& arcCase, const CSite& site);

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
    // The anchor option's driver while the countermeasure's method is 22; null otherwise.
    CAncOptionDriver* AnchorDriver() const;
    CArcCase* TableArcCase() const;
    // The lines the conditions' strata, pass-line and no-pass-line tables took.
    int TableLines() const;
    // Row paging shared by the tables: before a row, the foot, a new page and the head when the page
    // is full; rows counts the rows on the current page.
    void BreakBeforeRow(const QString& form, const QString& head, const QString& foot, int& rows,
                        bool& broken);
    void PutRowMarkers(const RowMarks& marks, bool bothColumns);
    void PrintArcTable(CArcCase* arcCase, bool bothColumns, bool seismic, bool seismicOnly, double minFsN,
                       double maxPrN, double minFsQ, double maxPrQ);
    QString R(double v, int width, int cls) const;
    QString N(double v, int width, int cls) const;

    CArcCase* m_pArcCaseOverride = nullptr;
};
