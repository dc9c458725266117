// The common terrain data of a cross-section exchanged as XML with the sibling programs: an
// application record, a job-site record (texts, area and grid in metres), a shared vertex table
// (x, y in metres) and features (ground, natural ground, stratum line, stratum polygon with its soil
// constants, slip surface with per-vertex segment style, strength type and arc, water level with
// gamma_w, distributed and concentrated loads), each holding shapes whose vertices refer to the table.
#pragma once

#include "DvkInputTypes.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class CXmlNode;
class QObject;

class CZCmnVertex {
public:
    CZCmnVertex() = default;
    CZCmnVertex(double x, double y) : m_x(x), m_y(y) {}
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }

private:
    double m_x = DVK_NODATA, m_y = DVK_NODATA;
};

class CZCmnShape {
public:
    struct Vertex {
        int num = -1; // number in the structure's vertex table (set by MakeVertex / reading)
        double x = DVK_NODATA, y = DVK_NODATA;
        int style = -1, strength = -1; // -1: none
        double cx = DVK_NODATA, cy = DVK_NODATA, r = DVK_NODATA;
    };
    int GetSize() const { return static_cast<int>(m_aVertex.size()); }
    int GetVertexNum(int i) const { return i >= 0 && i < GetSize() ? m_aVertex[i].num : -1; }
    // Appends a vertex.
    void SetVertexXY(double x, double y) { m_aVertex.push_back({-1, x, y}); }
    void GetType(int i, int& style, int& strength) const;
    void SetType(int i, int style, int strength);
    void GetArc(int i, double& cx, double& cy, double& r) const;
    void SetArc(int i, double cx, double cy, double r);
    std::vector<Vertex>& Vertices() { return m_aVertex; }
    const std::vector<Vertex>& Vertices() const { return m_aVertex; }

private:
    std::vector<Vertex> m_aVertex;
};

class CZCmnFeature {
public:
    enum Kind { none, ground, groundHara, stratumLine, stratumPolygon, slide, water, loadDist, loadConcent };

    int GetKind() const { return m_nKind; }
    BOOL IsGround() const { return m_nKind == ground; }
    BOOL IsGroundHara() const { return m_nKind == groundHara; }
    BOOL IsStratumLine() const { return m_nKind == stratumLine; }
    BOOL IsStratumPolygon() const { return m_nKind == stratumPolygon; }
    BOOL IsSlide() const { return m_nKind == slide; }
    BOOL IsWater() const { return m_nKind == water; }
    BOOL IsLoadDist() const { return m_nKind == loadDist; }
    BOOL IsLoadConcent() const { return m_nKind == loadConcent; }

    void GetGround(QString& name, COLORREF& c) const { GetNamed(name, c); }
    void SetGround(const QString& name, COLORREF c) { SetNamed(ground, name, c); }
    void GetGroundHara(QString& name, COLORREF& c) const { GetNamed(name, c); }
    void SetGroundHara(const QString& name, COLORREF c) { SetNamed(groundHara, name, c); }
    void GetStratumLine(QString& name, COLORREF& c) const { GetNamed(name, c); }
    void SetStratumLine(const QString& name, COLORREF c) { SetNamed(stratumLine, name, c); }
    void GetStratumPolygon(QString& name, QString& soil, int& word, COLORREF& c) const;
    void SetStratumPolygon(const QString& name, const QString& soil, int word, COLORREF c);
    void GetSlide(QString& name, COLORREF& c) const { GetNamed(name, c); }
    void SetSlide(const QString& name, COLORREF c) { SetNamed(slide, name, c); }
    void GetWater(QString& name, COLORREF& c, double& gammaW) const;
    void SetWater(const QString& name, COLORREF c, double gammaW);
    // Name and colour of a load (the kind is set by SetLoadDist / SetLoadConcent).
    void GetLoad(QString& name, COLORREF& c) const { GetNamed(name, c); }
    void SetLoad(const QString& name, COLORREF c);
    void GetStratumProp(double& gt, double& gsat, double& C, double& phi) const;
    void SetStratumProp(double gt, double gsat, double C, double phi);
    void GetLoadDist(double& x1, double& x2, double& q1, double& q2) const;
    void SetLoadDist(double x1, double x2, double q1, double q2);
    void GetLoadConcent(double& x, double& force, double& angle) const;
    void SetLoadConcent(double x, double force, double angle);

    int GetSizeShape() const { return static_cast<int>(m_aShapes.size()); }
    CZCmnShape* GetAtShape(int i) const {
        return i >= 0 && i < GetSizeShape() ? m_aShapes[i].get() : nullptr;
    }
    // The feature takes the shape.
    void AddNewShape(CZCmnShape* shape) { m_aShapes.emplace_back(shape); }

private:
    friend class CZCmnStructure;
    void GetNamed(QString& name, COLORREF& c) const;
    void SetNamed(int kind, const QString& name, COLORREF c);

    int m_nKind = none;
    QString m_strName, m_strText2;
    int m_nWord = 0;
    COLORREF m_color = 0;
    double m_dV[4] = {DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA};    // per kind: loads
    double m_dProp[4] = {DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA}; // gamma_t, gamma_sat, C, phi
    double m_dGammaW = DVK_NODATA;
    std::vector<std::unique_ptr<CZCmnShape>> m_aShapes;
};

class CZCmnJobSite {
public:
    QString GetSiteName() const { return m_strSite; }
    QString GetLineName() const { return m_strLine; }
    QString GetSiteNote() const { return m_strNote; }
    QString GetCaseName() const { return m_strCase; }
    void GetSiteArea(double& left, double& right, double& bottom, double& top) const;
    void GetSiteGrid(double& gx, double& gy, double& lx, double& ly) const;
    void SetSiteName(const QString& s) { m_strSite = s; }
    void SetLineName(const QString& s) { m_strLine = s; }
    void SetSiteNote(const QString& s) { m_strNote = s; }
    void SetCaseName(const QString& s) { m_strCase = s; }
    void SetSiteArea(double left, double right, double bottom, double top);
    void SetSiteGrid(double gx, double gy, double lx, double ly);

private:
    friend class CZCmnStructure;
    QString m_strSite, m_strLine, m_strNote, m_strCase;
    double m_dArea[4] = {DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA};
    double m_dGrid[4] = {DVK_NODATA, DVK_NODATA, DVK_NODATA, DVK_NODATA};
};

class CZCmnStructure {
public:
    // The file dialog of the user interface registers itself here: it answers the chosen path
    // (empty when cancelled) for opening (save false) or saving, starting in folder.
    using FileDialogFn = QString (*)(bool save, const QString& folder, QObject* owner);
    static void SetFileDialog(FileDialogFn fn) { s_pfnFileDialog = fn; }

    // Lets the user choose a file and reads it; FALSE when cancelled or unreadable (with a message).
    BOOL ReadXML(const QString& initialFolder, QObject* owner);
    BOOL ReadXMLDirect(const QString& path);
    BOOL WriteXML(const QString& initialFolder, QObject* owner);
    BOOL WriteXMLDirect(const QString& path);
    QString GetXmlFile() const { return m_strFile; }

    CZCmnJobSite* GetSite() { return &m_site; }
    void SetSite(const CZCmnJobSite& site) { m_site = site; }
    void SetApp(const QString& product, const QString& version, const QString& options);
    void GetApp(QString& product, QString& version, QString& options) const;
    int GetSizeFeature() const { return static_cast<int>(m_aFeatures.size()); }
    CZCmnFeature* GetAtFeature(int i) const {
        return i >= 0 && i < GetSizeFeature() ? m_aFeatures[i].get() : nullptr;
    }
    // The structure takes the feature.
    void AddNewFeature(CZCmnFeature* f) { m_aFeatures.emplace_back(f); }
    // Numbers every shape vertex into the shared table (equal coordinates share a number).
    void MakeVertex();
    const CZCmnVertex* GetAtVertex(int number) const;

private:
    bool Parse(const CXmlNode& root);

    QString m_strFile;
    QString m_strProduct, m_strVersion, m_strOptions;
    CZCmnJobSite m_site;
    std::vector<std::unique_ptr<CZCmnFeature>> m_aFeatures;
    std::vector<CZCmnVertex> m_aVertex;
    static FileDialogFn s_pfnFileDialog;
};
