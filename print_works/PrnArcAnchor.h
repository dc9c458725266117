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

#include <vector>

class CAncOptionDriver;
class CAnchor;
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
