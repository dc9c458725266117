// The setting dialogs of the repeated-arc settings that CRepeatList::ShowSetDlg opens:
// CArcSetDlg, a centre range of any kind (0 centre mesh + radii, 1 centre mesh + depths below the
// ground, 2 centre mesh + one pass point, 3 two pass points + radii, 4 centre mesh + passing range),
// with the half pitch and the outer trace of the mesh kinds; CArcLineDlg, a pass or no-pass line;
// CNotStratumDlg, which strata of the active topography the arc case's circles must not pass.
// Lengths in m. InstallRepeatSetDialogs makes ShowSetDlg open them.
#pragma once

#include "CalcLibDlg.h"

#include "ArcSet.h"

#include <array>
#include <vector>

class CArcCase;
class CRepeatList;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CArcSetDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    // Rows of the edits: centre X and Y (start, end, pitch), radius or depth (start, end, pitch; kind 4:
    // the pitch along the passing range), the first and second point (x, y).
    enum Row { rowX = 0, rowY = 1, rowS = 2, rowP1 = 3, rowP2 = 4, rowCount = 5 };
    // Outer trace: none, without limit, a number of times.
    enum Trace { traceNone = 0, traceUnlimited = 1, traceCount = 2 };

    explicit CArcSetDlg(QWidget* parent = nullptr);
    void SetData(CArcSetRadius* set);

    void OnInitDialog() override;
    CZ_Edit* Edit(int row, int col) const;
    // Whether an edit is offered for the set's kind.
    bool IsUsed(int row, int col) const;
    QCheckBox* HalfPitch() const { return m_pHalfPitch; }
    QRadioButton* TraceButton(int trace) const { return m_pTrace[static_cast<size_t>(trace)]; }
    CZ_Edit* TraceCountEdit() const { return m_pTraceCount; }
    // "マウスで修正": accepts like OK, then the range is edited with the mouse in the section view.
    QPushButton* MouseEditButton() const { return m_pMouseEdit; }
    bool IsMouseEditRequested() const { return m_bMouseEdit; }

protected:
    QString ReadControls() override;
    bool Differs() const override;
    void WriteBack() override;

private:
    QString CheckValues() const;
    void UpdateControls();

    CArcSetRadius* m_pSet = nullptr;
    ArcSetSpec m_work;
    std::array<std::array<CZ_Edit*, 3>, rowCount> m_pEdit{};
    std::array<QLabel*, rowCount> m_pRowLabel{};
    std::array<QLabel*, 3> m_pColLabel{};
    QCheckBox* m_pHalfPitch = nullptr;
    std::array<QRadioButton*, 3> m_pTrace{};
    CZ_Edit* m_pTraceCount = nullptr;
    QPushButton* m_pMouseEdit = nullptr;
    bool m_bMouseEdit = false;
};

class CArcLineDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    explicit CArcLineDlg(QWidget* parent = nullptr);
    void SetData(CArcNotLine* line);
    void OnInitDialog() override;
    // 0 start x, 1 start y, 2 end x, 3 end y.
    CZ_Edit* Edit(int i) const { return m_pEdit[static_cast<size_t>(i)]; }
    // "マウスで修正": accepts like OK, then the line is edited with the mouse in the section view.
    QPushButton* MouseEditButton() const { return m_pMouseEdit; }
    bool IsMouseEditRequested() const { return m_bMouseEdit; }

protected:
    QString ReadControls() override;
    bool Differs() const override;
    void WriteBack() override;

private:
    CArcNotLine* m_pLine = nullptr;
    RepPoint m_start{DVK_NODATA, DVK_NODATA}, m_end{DVK_NODATA, DVK_NODATA};
    std::array<CZ_Edit*, 4> m_pEdit{};
    QPushButton* m_pMouseEdit = nullptr;
    bool m_bMouseEdit = false;
};

// A choice among the stratum polygons of the active topography: one check per polygon. The derived
// dialogs give the names, the flags and where the accepted flags go.
class CStrataChoiceDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    int GetCount() const { return static_cast<int>(m_pChecks.size()); }
    QCheckBox* Check(int i) const { return m_pChecks[static_cast<size_t>(i)]; }
    void OnInitDialog() override;

protected:
    explicit CStrataChoiceDlg(QWidget* parent, const QString& title);
    // caption above the checks; names[i] (empty: "地層%d"); given[i] whether polygon i is chosen;
    // needOne: at least one must be chosen, else the refusal text.
    void Build(const QString& caption, const QStringList& names, const std::vector<bool>& given,
               const QString& needOne = QString());
    QString ReadControls() override;
    bool Differs() const override { return m_work != m_given; }
    const std::vector<bool>& Chosen() const { return m_work; }
    int m_nFocus = -1;

private:
    std::vector<QCheckBox*> m_pChecks;
    std::vector<bool> m_given, m_work;
    QString m_strNeedOne;
};

// Which strata the arc case's circles must not pass.
class CNotStratumDlg : public CStrataChoiceDlg {
    Q_OBJECT
public:
    explicit CNotStratumDlg(QWidget* parent = nullptr);
    // The strata are the repeat list's polygons of the active topography; focus: the one to show first.
    void SetData(const CRepeatList* list, CArcCase* arcCase, int focus);

protected:
    void WriteBack() override;

private:
    CArcCase* m_pArcCase = nullptr;
};

// Shows the setting dialog of a setting (CRepeatList::ShowSetDlg's handler). When the arc case holds
// results that use the setting, the dialog asks before accepting a change, and accepting it drops them.
int ShowRepeatSetDlg(CRepeatList& list, int kind, int index, CArcCase* arcCase);
void InstallRepeatSetDialogs();
