// The printed reports of the anchor option (the countermeasure works' method 22): CPrnArcAnchor
// prints the construction-order check (the conditions, the table of the steps with their safety
// factor and judgement, one landscape figure page per chosen step) and the anchor-force stability
// report in five sections (the safety factor with the anchor effect, the layout areas and anchors,
// the restraint force of every anchor, the judgement of the effect, the allowable anchor force).
// LayoutRepeatAnchor is the page layout of print kind 10 while the arc case carries anchor results.
//
// Forms: "KaniReportAnchorOp0.zfm" (conditions, tables), "KaniReportAnchorOpDraw.zfm" (figure pages),
// "KaniReportAnchorOp1.zfm", "KaniReportAnchorOp2.zfm", "KaniReportAnchorOp3.zfm" (the anchor-force
// report), "Genba.zfm", "Picture.zfm".
#pragma once

#include "PrnDVK.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <vector>

class CAncOptionDriver;
class CAnchor;
class CAnchorData;
class CConstructionHeight;
class CRepMeshPoint;
class CShape;
class CCase;
class CConditionList;
class CPrnReport;
struct SAnchorStepResult;

class CPrnArcAnchor : public CPrnDVK {
public:
    CPrnArcAnchor();
    // The driver the writer reads; by default the works' anchor-option driver while the works'
    // method is 22.
    void SetDriver(CAncOptionDriver* driver) { m_pDriver = driver; }
    CAncOptionDriver* Driver() const;

    // The construction-order check.
    void PrintOpJouken();
    void PrintOpKekka();
    void PrintOpDraw(int firstStep, int lastStep);
    // The anchor-force stability report.
    void PrintAncKouka();
    void PrintAncHaiti();
    void PrintYokusiryoku();
    void PrintKoukaHantei();
    void PrintAncDetail();

    // Set by LayoutRepeatAnchor's callers: the document's arc case carries anchor results.
    bool m_bAnchorResult = true;

private:
    // The record the anchor-force report reads: the driver's current result.
    const CRepMeshPoint* Result() const;
    // The table paging: before a row, when the line count reaches a multiple of 39, the foot, a new
    // portrait page, the head and the head's lines.
    void PageTest(const QString& form, const QString& foot, const QString& head, double headLines, bool gap);
    QString Judge(const SAnchorStepResult& step) const;
    QString FsText(const SAnchorStepResult& step, int width) const;
    // The case memo with the title, the site texts and the section figure (a block of "Picture.zfm").
    void PutHead(const QString& picture);
    // Installation step s: its order (field), head x and y (field + 1, + 2; dash for step 0 or a
    // step without an anchor); returns the index of the step's first anchor, -1 none.
    int SetOrderStep(int s, int field, const QString& dash);

    CAncOptionDriver* m_pDriver = nullptr;
};

// The texts and choices the printed and the Word anchor reports share, so both show the same values.
namespace ancoption {

// The title of the construction-order check of a check mode (20 installation order, else the steps
// of a cut with anchors).
QString OrderTitle(int mode);
// The restraint effect of a restraint kind ("引き止め", "締め付け", both), the anchor type of a plan.
QString YokusiText(int restraint);
QString AncTypeText(const CAnchorData& d);
// What the restraint force takes into account, for "アンカー抑止力は、" + it + "以下のように算出する。";
// empty for an unknown kind.
QString RestraintText(int restraint);
// The note on the term a restraint kind leaves out; empty with both terms.
QString NeglectedTermText(int restraint);
// The angle convention of the restraint table.
inline QString KakudoText() {
    return QStringLiteral("β = α + θ");
}
// The first anchor of installation step j (1-based) in the plan's list; -1 none.
int FirstAnchorOfStep(const CAnchorData& d, int j);
// A step's judgement against the required Fs: "OK", "OUT", "-" when not judged, empty without a result.
QString Judge(const CAncOptionDriver& d, const SAnchorStepResult& step);
// The anchors of an excavation stage: count (0 none) and the 0-based first one.
int StageAnchors(const CConstructionHeight& h, int& first);
// Whether an anchor has a design-force calculation (its tendon strength is given).
bool IsDesigned(const CAnchor& a);
// The installation index of every anchor of the plan (0-based place in the installation order): the
// entered index, else the place of its row in the installation order (anchors of one row in list
// order), for a cut's stages the list position.
std::vector<int> InstallIndexes(const CAncOptionDriver& d);
// How many anchors the driver's current step has installed (every anchor for the plain check).
int InstalledCount(const CAncOptionDriver& d);

// One row of the restraint-force table.
struct SRestraintRow {
    bool bUsed = false; // else the row shows only its number
    double dT = 0, dSpacing = 0, dTheta = 0;
    bool bPhi = false; // φ and tanφ shown (not for the pulling effect alone)
    double dPhi = 0, dTanPhi = 0;
    bool bActing = false; // Po and the terms
    double dAlpha = 0, dPo = 0, dBeta = 0, dPCos = 0, dPSinTan = 0;
    bool bMark = false;   // the axis meets the surface, the bond body does not clear it
    bool bDashes = false; // no Po on a placed or marked anchor: dashes
};
// The row of an anchor; placed: its installation index is below the installed count.
SRestraintRow RestraintRow(const CAnchorData& data, const CAnchor& a, bool placed);

} // namespace ancoption

// The page layout of print kind 10 with anchor results: false (nothing composed) unless the
// document's arc case carries anchor results and the works hold the anchor option's driver
// (method 22).
bool LayoutRepeatAnchor(CPrnReport& job);

// For the slice chapters of a construction step: the case's active topography, slip surface and water
// level take the points of the driver's current excavation stage (each only when the case has such
// an active shape and the stage gives the line), and the case's active loads become the reference
// case's unless the driver keeps the case's own; everything comes back when the scope ends.
class CAnchorStageShapes {
public:
    explicit CAnchorStageShapes(CAncOptionDriver* driver);
    ~CAnchorStageShapes();
    CAnchorStageShapes(const CAnchorStageShapes&) = delete;
    CAnchorStageShapes& operator=(const CAnchorStageShapes&) = delete;
    bool Swapped() const { return !m_aSaved.empty() || m_bLoads; }

private:
    struct SSaved {
        CShape* shape;
        std::vector<QPointF> points;
    };
    std::vector<SSaved> m_aSaved;
    CCase* m_pCase = nullptr;
    std::vector<unsigned int> m_aLoads;
    bool m_bLoads = false;
};
