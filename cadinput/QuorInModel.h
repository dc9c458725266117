// The CAD input library's one model per process: the condition list, repeated-arc list, cases and
// arc cases it holds, its own slip surface with its drawing form, the pre-polygons, the selected
// case and the node and link caches of the mesh queries. The model bottom and the default CAD
// extension outlive every reset.
#pragma once

#include "Shape.h"

#include <QtCore/QString>

#include <array>
#include <memory>
#include <vector>

class CArcCase;
class CCase;
class CConditionList;
class CRepeatList;
class CSlideDrawObj;
class CSpSlideFace;
class CSpTopograph;

constexpr int kQuorInNodeMax = 500;
constexpr int kQuorInLinkRows = 50;

struct CQuorInModel {
    std::unique_ptr<CConditionList> pConditionList;
    std::unique_ptr<CRepeatList> pRepeatList;
    std::unique_ptr<CSpSlideFace> pSlideFace;
    std::unique_ptr<CSlideDrawObj> pSlideDrawObj;
    OwnedShapeArray pPrePolygons;
    std::vector<std::unique_ptr<CCase>> cases;
    std::vector<std::unique_ptr<CArcCase>> arcCases;
    int nSelectedCase = -1;

    bool bNodeCache = false;
    std::vector<double> nodeX, nodeY;
    std::array<std::vector<int>, kQuorInLinkRows> polyLinks, blankLinks;

    double dModelBottom = 0.0;
    QString strDefaultExt;

    CQuorInModel();
    ~CQuorInModel();
    // Frees the whole model; no case is selected afterwards.
    void Reset();
    // Reset, then an empty condition list, repeated-arc list and pre-polygon array.
    void Init();
    CCase* SelectedCase() const;
    // The selected case's active topography, or null.
    CSpTopograph* ActiveTopograph() const;
    // Its polygon set, or null.
    CShapeArray* PolygonSet() const;
    // Makes case 0 when there is none (input-screen flag cleared) and selects it.
    void EnsureCase();
    // Replaces the library's slip surface by a copy of face and makes its draw object.
    void SetSlideFace(std::unique_ptr<CSpSlideFace> face);
};

CQuorInModel& QuorInModel();
