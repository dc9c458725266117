// CCreatePolygonDlg: the choice before the strata of a topography are recognised: which topography
// (fixed when a case's command asks for its own) and the bottom elevation (m) that closes the lowest
// polygons. It serves the condition list's recognition as its dialog.
#pragma once

#include <QtWidgets/QDialog>

class CConditionList;
class CZ_Edit;
class QComboBox;

class CCreatePolygonDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCreatePolygonDlg(QWidget* parent = nullptr);

    // The list's topographies with `topographyIndex` chosen (not changeable when fixed) and the bottom.
    void SetData(const CConditionList& list, int topographyIndex, double bottom, bool fixed);
    int GetTopograph() const { return m_nTopograph; }
    double GetBottom() const { return m_dBottom; }
    int DoModal();
    // An empty bottom is refused.
    void accept() override;

    QComboBox* GetCombo() const { return m_pCombo; }
    CZ_Edit* GetBottomEdit() const { return m_pBottom; }

    // The recognition's dialog hook: IDOK with the choice written back, or IDCANCEL.
    static int Run(CConditionList& list, int& topographyIndex, double& bottom, bool fixed);

private:
    int m_nTopograph = 0;
    double m_dBottom = 0.0;
    QComboBox* m_pCombo;
    CZ_Edit* m_pBottom;
};
