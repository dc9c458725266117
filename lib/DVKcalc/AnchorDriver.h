// CAnchorDriver: the driver of the anchor checks as far as the result dialogs read it: the current
// result of the check. A repeated-arc case has a current mesh whose marked point is its current
// record; a specified-slip case has one current record. A record (CRepMeshPoint) carries the safety
// factor with the anchors of the ordinary and the seismic state (GetAncFs(0), GetAncFs(1)).
// The driver borrows both; either may be null.
#pragma once

#include "RepMesh.h"

class CAnchorDriver {
public:
    CRepMesh* GetCurrentMesh() const { return m_pCurrentMesh; }
    CRepMeshPoint* GetCurrentResult() const { return m_pCurrentResult; }
    void SetCurrentMesh(CRepMesh* mesh) { m_pCurrentMesh = mesh; }
    void SetCurrentResult(CRepMeshPoint* result) { m_pCurrentResult = result; }

private:
    CRepMesh* m_pCurrentMesh = nullptr;
    CRepMeshPoint* m_pCurrentResult = nullptr;
};
