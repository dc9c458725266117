// CAD layers to model shapes: the settings of the CAD insert dialog (scale, offsets, minimum
// option, the extents the last preview found), the reading of a layer's elements as pieces, the
// slip-surface assembly from lines and arcs, and the conversion run when the dialog is confirmed.
// Window-free: the dialog and the tests drive it with a CAD drawing control.
#pragma once

#include <QtCore/QString>

#include <array>
#include <vector>

class CZ_Orv5Gen6;

// One CAD element as the library keeps it: kind 1 polyline, 2 arc (as three points: start, middle
// and end angle).
struct CCadPiece {
    int kind = 0;
    std::vector<double> x, y;
};

// Layer order of the dialog's four lists.
enum CadLayerRole { CAD_TOPOGRAPHY = 0, CAD_STRATA = 1, CAD_WATER = 2, CAD_SLIP = 3 };
using CadLayerNames = std::array<QString, 4>;

class CCadConverter {
public:
    explicit CCadConverter(CZ_Orv5Gen6* control) : m_pControl(control) {}

    double m_dScale = 1.0;
    double m_dOffsetX = 0.0, m_dOffsetY = 0.0;
    int m_bMinimum = 0;
    double m_dXmin = 0.0, m_dXmax = 0.0, m_dYmin = 0.0, m_dYmax = 0.0;

    // (x - xmin) * s + dx with the minimum option, else x * s; likewise y.
    double ToModelX(double x) const;
    double ToModelY(double y) const;

    // The pieces of a layer (mode as SelectElements; topography and water level keep the first
    // element only). A piece with fewer than 2 points ends the layer.
    std::vector<CCadPiece> ReadLayer(int role, short mode, const QString& name) const;
    // Drawing extents for the preview: the first layer (topography, strata, water level, slip
    // surface) that gives an x and a y extent. False when the last layer looked at had no element.
    bool FindExtents(const CadLayerNames& names);
    // The automatic model bottom: the whole part of ToModelY (ymin - (ymax - ymin) / 2) over all
    // four layers; false when no layer gives a y value.
    bool AutoBottom(const CadLayerNames& names, double* pBottom) const;

    // The slip surface of the layer assembled from its lines and arcs, appended to the model and
    // made the library's slip surface (in drawing coordinates); no element removes it.
    void BuildSlipSurface(const QString& name);
    // Rebuilds the model from the four layers in model coordinates.
    void ConvertLayers(const CadLayerNames& names);

private:
    CZ_Orv5Gen6* m_pControl;
};

// A piece from the element the record holds; false for other kinds.
struct CadElementRecord;
bool MakeCadPiece(const CadElementRecord& record, int kind, CCadPiece& out);
