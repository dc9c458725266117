// CZ_Orv5Gen6: the CAD drawing control without its window. It holds one drawing (CadDrawing),
// takes drawing calls in model coordinates through the current mapping, saves and opens CAD
// files and hands a file's elements out layer by layer. A view (CadView in cad_ui) shows it.
//
// Mapping: a model point m lies on the paper point p + (m - m0) * u / S (mm from the lower left
// corner of the paper), with u = 1000 for kind 1 (model in metres) and u = 1 for kind 0 (model
// in sheet millimetres), S the scale denominator. Reading elements back applies the inverse.
// Text sizes are paper mm whatever the mapping.
#pragma once

#include "CadDrawing.h"

#include <functional>
#include <memory>

// The element record SelectElements prepares and GetElement fills. kind 1 polyline (count, x, y),
// 2 arc (cx, cy, r, start a0, end a1 in radians, counter-clockwise).
struct CadElementRecord {
    int kind = 0;
    int count = 0;
    std::vector<double> x, y;
    double cx = 0, cy = 0, r = 0, a0 = 0, a1 = 0;
    std::vector<int> selection; // drawing element indices held by the last SelectElements
    int mode = 0;
};

// Results of SaveFile and OpenFile.
enum CadFileResult : short { CAD_FILE_UNSUPPORTED = -1, CAD_FILE_FAILED = 0, CAD_FILE_OK = 1 };

class CZ_Orv5Gen6 {
public:
    CZ_Orv5Gen6();

    void SetMode(long mode) { m_nMode = mode; }
    long GetMode() const { return m_nMode; }
    void NewDrawing();
    void SetPaper(short paper, short orientation, double margin, double, double);
    void SetMapping(short kind, double paperX, double paperY, double modelX, double modelY);
    void SetScale(short denominator);

    void ClearPens();
    short CreatePen(const QString& name, short lineType, short widthCode, double width, long colour,
                    long cadColour, short dashCount, const double* dashes);
    void DefineLayer(short id, const QString& title, const QString& name);
    void SetLayer(short id);
    void SetPen(short id);
    void SetLayerPen(short layer, short pen);

    void BeginPolyline();
    void AddPoint(double x, double y);
    void DrawArc(double cx, double cy, double r, double start, double end);
    void DrawCircle(double cx, double cy, double r);
    void DrawText(const QString& text, double x, double y, double width, double height, double, double angle,
                  short alignment);
    void EndElement();

    void Redraw();
    void ZoomAll();

    // Format by extension (.orv, .dxf; .dwg, .sfc and .p21 answer CAD_FILE_UNSUPPORTED). On any
    // failure GetLastMessage says why; a failed OpenFile leaves the drawing as it was.
    short SaveFile(const QString& path);
    short OpenFile(const QString& path);
    QString GetLastMessage() const { return m_strLastMessage; }

    // Name of the layer at this position (0-255) and its element count; empty and 0 past the end.
    QString GetLayerName(short index, long* count) const;
    // Mode 1: polylines and lines of the layer (arcs as polylines through points at most 5
    // degrees apart); -1 and 0: polylines and lines as kind 1, arcs as kind 2. Circles and texts
    // are never selected. An unknown layer gives 0.
    long SelectElements(CadElementRecord* record, short mode, const QString& layerName);
    // Fills the record with the selected element i; returns its kind, 0 when i is out of range.
    long GetElement(long index, CadElementRecord* record) const;
    void FreeElements(CadElementRecord* record);

    const CadDrawing& Drawing() const { return m_drawing; }
    CadDrawing& Drawing() { return m_drawing; }
    // Called on Redraw (false) and ZoomAll (true); a view registers itself here.
    void SetViewHandler(std::function<void(bool fit)> handler) { m_viewHandler = std::move(handler); }
    // Expires when the control is destroyed, so a view that outlives it lets go of it.
    std::weak_ptr<void> LifeToken() const { return m_life; }

    // Model to paper and back through the current mapping.
    CadPoint ToPaper(double x, double y) const;
    CadPoint ToModel(double px, double py) const;

private:
    double Factor() const; // paper mm per model unit
    void Add(CadElement e);

    CadDrawing m_drawing;
    long m_nMode = 0;
    short m_nMapKind = 0;
    double m_dPaperX = 0, m_dPaperY = 0, m_dModelX = 0, m_dModelY = 0;
    short m_nScale = 1;
    int m_nLayer = -1; // index into the drawing's layers
    int m_nPen = -1;
    bool m_bInPolyline = false;
    std::vector<CadPoint> m_polyline;
    QString m_strLastMessage;
    std::function<void(bool)> m_viewHandler;
    std::shared_ptr<void> m_life = std::make_shared<int>(0);
};
