// DvkDosFile: reader and writer of the predecessor's MS-DOS site file (".dvk"), a flat
// little-endian image: 64-byte magic, name block (882 bytes), settings block, layout extension
// (large 220 bytes of impounded-water stage data, small 92 bytes ignored), ten 192-byte case
// records and the 48-byte point records of each case. Lengths are whole millimetres
// (-1000000 = none), forces and weights gravitational (tf, tf/m2, tf/m3), strength angles tan(phi).
// CDosfileStruct: the point-record table of one case, one record per x (ascending) carrying the
// topography, stratum-line, water-level and slip-surface elevations at that x.
#pragma once

#include "Case.h"
#include "Tansui.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CConditionList;
class CStratumProp;
class CDPoint;

// One 48-byte point record (the 24-byte point text is always written as zeros).
struct DosPointRecord {
    static constexpr int32_t kNone = -1000000;
    int32_t x = 0;
    std::array<int32_t, 4> v{kNone, kNone, kNone, kNone}; // topography, stratum, water, slip (mm)
    int16_t nFlag = 0;                                    // slip point: 1 plain, 2 curve point
    int16_t nCode = 0;                                    // slip strength code 0-4
};

// The 192-byte case record; the unnamed fields are written with their defaults and ignored on reading.
struct DosCaseRecord {
    double dGammaUpper = 1.8, dGammaLower = 1.8, dGammaW = 1.0;
    std::array<double, 2> dSpecC{999.0, 999.0}, dSpecTan{999.0, 999.0};
    double dFs = -10.0, dBackC = -1.0, dBackFai = -1.0, dPlanFs = 1.2, dPr = -1000.0;
    int16_t nCount = 0;
    double dKh = -1.0, dPlanFsQuake = 1.2;
};

// Strength codes of the point records <-> strength types of the slip surface.
int DosCodeToStrengthType(int code);
int DosStrengthTypeToCode(int type);
// Metres to whole millimetres, halves away from zero, clamped to the int32 range.
int32_t DosToMm(double metres);
// Bytes of a text for a fixed field of 42: cut to 41 bytes without splitting a double-byte character.
QByteArray DosCutName(const QString& text);
// Drawing-area edges on multiples of 10: low edges down, high edges one step above (also below 0).
double DosFloor10(double v);
double DosCeil10(double v);

class CDosfileStruct {
public:
    // Empties the list and fills it from the case's active topography, the upper boundary of the
    // topography's polygon of the lower layer (when given), the active water level and the active
    // slip surface. 0 when the case has no active topography (no records), else 1.
    int Build(CConditionList* list, const CCase* cs, const CStratumProp* lowerLayer);
    // Puts the point (m) into column 0-3, inserting a record at a new x. Index of the record used.
    int MergePoint(const CDPoint& p, int column, int16_t flag, int16_t code);
    // Copies the records to the buffer (capacity maxCount); -1 when they do not fit.
    int CopyTo(DosPointRecord* buffer, int maxCount) const;
    int GetSize() const { return static_cast<int>(m_aRecords.size()); }
    const DosPointRecord& GetAt(int i) const { return *m_aRecords.at(i); }
    void RemoveAll() { m_aRecords.clear(); }

private:
    std::vector<std::unique_ptr<DosPointRecord>> m_aRecords;
};

class DvkDosFile {
public:
    static constexpr int kSlots = 10;
    static constexpr int kMaxRecords = 200;
    static constexpr int kMagicSize = 64;
    static constexpr int kNameSize = 42;
    static constexpr int kNameBlockSize = 882;
    static const char kMagicLarge[kMagicSize + 1];
    static const char kMagicSmall[kMagicSize + 1];

    DvkDosFile();
    ~DvkDosFile();
    DvkDosFile(const DvkDosFile&) = delete;
    DvkDosFile& operator=(const DvkDosFile&) = delete;

    // The file dialogs of the user interface register here: save false asks for a file to open.
    // Empty answer = cancel.
    using PathDialogFn = std::function<QString(bool save, const QString& initialPath)>;
    static void SetPathDialog(PathDialogFn fn) { s_pfnPathDialog = std::move(fn); }
    // The export option dialog: lower layer and unit weights (tf/m3); IDOK or IDCANCEL.
    using OptionDialogFn = int (*)(CConditionList& list, CStratumProp*& lowerLayer, double& gammaUpper,
                                   double& gammaLower);
    static void SetOptionDialog(OptionDialogFn fn) { s_pfnOptionDialog = fn; }
    // The path last used for an MS-DOS file (kept for the run).
    static QString GetDosPath() { return s_strDosPath; }

    // Reads the file (null: asks for it). 1 on success; 0 on cancel or a bad file (with the
    // message). Nothing outside this object changes unless the whole file was valid.
    int ReadFile(const char* path);
    int ReadFile(const QString& path);
    // Reads a complete file image. 1 when valid; 0 (and no change outside this object) otherwise.
    int ReadImage(const QByteArray& bytes);
    // Asks for the path and the options, builds and writes the large layout. 1 when written.
    int WriteFile();
    int WriteFile(const QString& path);
    // Builds the records from the slots and returns the file image; empty when a case needs more
    // point records than a slot holds (GetOverfullCase names it).
    QByteArray WriteImage();
    QString GetOverfullCase() const { return m_strOverfull; }

    int GetLayout() const { return m_nLayout; }
    // The list read (the caller takes it) or the list written from (borrowed).
    CConditionList* GetConditionList() const { return m_pList; }
    CConditionList* ReleaseConditionList();
    void SetConditionList(CConditionList* list);
    // Case slots: a copy of cs, or empty for null.
    void SetSlot(int i, const CCase* cs);
    CCase& GetSlot(int i) { return m_aSlots.at(i); }
    bool IsSlotEmpty(int i) const { return m_aEmpty.at(i); }
    // Stage data: read from a large-layout file; for writing, the active case's.
    const std::array<CTansuiDosStage, 5>& GetStages() const { return m_aStages; }
    void SetStages(const std::array<CTansuiDosStage, 5>& stages) { m_aStages = stages; }
    // Export options.
    void SetLowerLayer(CStratumProp* p) { m_pLowerProp = p; }
    void SetUnitWeights(double upper, double lower) {
        m_dGammaUpper = upper;
        m_dGammaLower = lower;
    }
    const DosCaseRecord& GetCaseRecord(int i) const { return m_aRec.at(i); }

    // Segment styles of an imported slip surface from its point flags.
    static void SetSlipStyles(class CSpSlideFace* face);
    // Final case names of the non-empty slots: "無名" for no name, "(k)" for repeats.
    static std::array<QString, kSlots> MakeCaseNames(const std::array<QString, kSlots>& names,
                                                     const std::array<bool, kSlots>& empty);

private:
    struct Header;
    bool ParseImage(const QByteArray& bytes, Header& h, std::array<DosCaseRecord, kSlots>& rec,
                    std::vector<std::vector<DosPointRecord>>& points) const;
    void BuildModel(const Header& h, const std::vector<std::vector<DosPointRecord>>& points);
    void ApplySettings(const Header& h);
    void InitRecords(Header& h);
    bool BuildRecords(Header& h);

    int m_nLayout = 0;
    std::unique_ptr<Header> m_pHeader;
    std::array<DosCaseRecord, kSlots> m_aRec;
    std::unique_ptr<CConditionList> m_pOwnList;
    CConditionList* m_pList = nullptr;
    std::array<CCase, kSlots> m_aSlots;
    std::array<bool, kSlots> m_aEmpty{true, true, true, true, true, true, true, true, true, true};
    std::array<CTansuiDosStage, 5> m_aStages;
    CStratumProp* m_pLowerProp = nullptr;
    double m_dGammaUpper = 1.8, m_dGammaLower = 1.8;
    QString m_strOverfull;

    static QString s_strDosPath;
    static PathDialogFn s_pfnPathDialog;
    static OptionDialogFn s_pfnOptionDialog;
};
