// CSauseDriver: the settings and results of one seepage analysis of a case (steady, to estimate
// parameters, or unsteady under a rain wave with a stability check per time step), as the planning
// container keeps them and the reports read them. CSauseResultSuii: the stability result of one time
// step. The case, its condition list and the arc case are borrowed and relinked by the owner after
// a load; everything else is owned and serialised here.
#pragma once

#include "RepMesh.h"

#include <DvkTypes.h>

#include <QtCore/QString>

#include <memory>
#include <vector>

class CArchive;
class CArcCase;
class CCase;
class CConditionList;
class CStratumProp;

class CSauseResultSuii {
public:
    CSauseResultSuii() = default;
    CSauseResultSuii(const CSauseResultSuii& other);
    CSauseResultSuii& operator=(const CSauseResultSuii& other);

    // The accepted arc of a repeated-arc case (may be null).
    CRepMeshPoint* GetAcceptData() const { return m_pAccept.get(); }
    void SetAcceptData(std::unique_ptr<CRepMeshPoint> arc) { m_pAccept = std::move(arc); }

    double m_dFs = DVK_NODATA;  // specified slip: ordinary Fs
    double m_dFsQ = DVK_NODATA; // specified slip: seismic Fs

    void Serialize(CArchive& ar);

private:
    std::unique_ptr<CRepMeshPoint> m_pAccept;
};

class CSauseDriver {
public:
    // Flow units of the step table.
    enum { unitPerMin = 1, unitPerHour = 2, unitPerDay = 3 }; // other values: volume (m3)

    struct PartMesh {
        double xs = 0, ys = 0, xe = 0, ye = 0, px = 1, py = 1;
        bool operator==(const PartMesh&) const = default;
    };
    struct Face {
        double xs = 0, ys = 0, xe = 0, ye = 0;
        QString area; // area text
        bool operator==(const Face&) const = default;
    };
    struct RainStep {
        double time = 0; // s from the start
        double rate = 0; // m/s from this time on
        bool operator==(const RainStep&) const = default;
    };
    struct TimeStep {
        double time = 0, qin = 0, qout = 0;
        bool operator==(const TimeStep&) const = default;
    };

    CSauseDriver();
    ~CSauseDriver();
    CSauseDriver(const CSauseDriver& other);
    CSauseDriver& operator=(const CSauseDriver& other);

    // Borrowed context.
    CCase* m_pCase = nullptr;
    CConditionList* m_pConditionList = nullptr;
    CArcCase* m_pArcCase = nullptr;

    int m_nKind = 0; // 1 steady, other unsteady
    BOOL IsTeijouKeisan() const { return m_nKind == 1; }
    int m_nFlowUnit = unitPerHour;
    int m_nSauType = 0; // the characteristic pair 2k, 2k + 1 of each stratum property

    std::vector<PartMesh> m_aPartMesh;
    struct AddPoint {
        double x = 0, y = 0;
        bool operator==(const AddPoint&) const = default;
    };
    std::vector<AddPoint> m_aAddPoint;
    int m_nFaceSet = 0; // 1: the faces below are set
    std::vector<Face> m_aNoSeepFace;
    std::vector<Face> m_aNoInfilFace;

    QString m_strRainName;
    std::vector<RainStep> m_aRain;
    double m_dSteadyRain = 0; // m/s, the constant rain of a steady run

    // Drainage layers (entries may be null).
    std::vector<std::unique_ptr<CStratumProp>> m_aDrain;

    int m_bFixLeft = 0, m_bFixRight = 0; // the initial water level held at that end

    std::vector<TimeStep> m_aTimeStep;
    int m_bQuake = 0;
    std::vector<std::unique_ptr<CSauseResultSuii>> m_aResult; // one per time step; may be null
    int m_nCurrentStep = 0;

    int m_bPrintSummary = 1, m_bPrintCondition = 1, m_bPrintResultList = 1, m_bPrintSauTokusei = 1;
    int m_nTransient = 1; // 1 transient (normal), 0 steady figures

    // The simplified method (no seepage analysis): the share of the rain that reaches the water
    // table and the effective porosity of the ground above it; the water level rises by the rain
    // fallen times alpha over ne.
    double m_dSimpleAlpha = DVK_NODATA;
    double m_dSimplePorosity = DVK_NODATA;

    void GetShowMesh(int& mesh, int& value, int& other) const;
    void SetShowMesh(int mesh, int value, int other);

    // The flow of one step in the unit chosen (m3/s per metre run in): per minute, hour or day, or
    // the volume over the step for another unit (dt in s).
    double ToFlowUnit(double q, double dt) const;

    // Hours from the start until the rain stops for good: the start of the dry step after the last
    // rainy one, or the run's last output time when the wave rains to its end. 0 without rain.
    double RainDurationHours() const;

    void Serialize(CArchive& ar);

private:
    int m_nShowMesh[3] = {0, 0, 0};
};
