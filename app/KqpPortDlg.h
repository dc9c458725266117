// The two dialogs of the deformation-analysis option.
//
// CKqpPort2Dlg "ケース情報": the option's case files ("*.fec") of the case-file folder; the user opens
// one (outcome 0), asks for a new case (outcome 1) or deletes one. CKqpPortDlg "変形解析オプション
// (新規ケースの作成)": the source case of a new option case, its name and which strata of the source
// case's topography are fill layers (the flag stays with the stratum property).
// Everything is reachable without running the dialogs: InitDialog fills them, the On... members are
// the buttons.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <vector>

class CCase;
class CConditionList;
class CSpreadSheet7;
class CStratumProp;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CKqpPort2Dlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 1026, IDC_LIST = 1001, IDC_NEW = 1497, IDC_DELETE = 1026 };
    enum { outcomeOpen = 0, outcomeNew = 1 };

    explicit CKqpPort2Dlg(QWidget* parent = nullptr);
    ~CKqpPort2Dlg() override;

    // The cases offered for a new case and the site's condition list.
    void SetData(const std::vector<CCase*>& cases, CConditionList* list);
    // The case-file folder whose files are listed (empty: nothing is listed).
    void SetFolder(const QString& folder) { m_strFolder = folder; }
    void InitDialog();
    int exec() override;

    // Buttons; true when the dialog ended with OK.
    bool OnOpen();
    bool OnNew();
    void OnDelete();

    // The name is one of the listed case names (exact comparison).
    BOOL IsFileListed(const QString& name) const;
    int GetOutcome() const { return m_nOutcome; }
    QString GetCaseName() const { return m_strName; }
    QListWidget* List() const { return m_pList; }
    // Full paths of the listed files, at the indices of the list.
    const QStringList& GetPaths() const { return m_aPaths; }

private:
    std::vector<CCase*> m_aCases;
    CConditionList* m_pConditionList = nullptr;
    QString m_strFolder;
    bool m_bInit = false;
    QStringList m_aNames;
    QStringList m_aPaths;
    QString m_strName;
    int m_nOutcome = outcomeOpen;
    QListWidget* m_pList = nullptr;
};

class CKqpPortDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 548, IDC_SOURCE = 1495, IDC_NAME = 1496, IDC_GRID = 1129 };
    // Grid columns.
    enum { colFill = 1, colName, colColor, colSoil, colGammaT, colGammaSat, colFai, colC, colCount = colC };

    explicit CKqpPortDlg(QWidget* parent = nullptr);
    ~CKqpPortDlg() override;

    // The cases offered as sources, the condition list and the active case (chosen first when it is
    // among the cases).
    void SetData(const std::vector<CCase*>& cases, CConditionList* list, CCase* activeCase);
    void InitDialog();
    int exec() override;

    // Another source case: the grid and the name are filled from it.
    void OnSourceChanged(int index);
    // Create: checks the strata and the name; true when the dialog ended with OK.
    bool OnOK();

    QString GetCaseName() const { return m_strName; }
    // A create changed a fill-layer flag of a stratum property.
    bool IsFillLayerChanged() const { return m_bFillChanged; }
    QComboBox* SourceCombo() const { return m_pSource; }
    QLineEdit* NameEdit() const { return m_pName; }
    CSpreadSheet7* Grid() const { return m_pGrid; }

private:
    void FillGrid();

    std::vector<CCase*> m_aCases;
    CConditionList* m_pConditionList = nullptr;
    CCase* m_pActiveCase = nullptr;
    bool m_bInit = false;
    bool m_bFillChanged = false;
    QString m_strName;
    std::vector<CStratumProp*> m_aRowProps; // property of each grid row (may be null)
    QComboBox* m_pSource = nullptr;
    QLineEdit* m_pName = nullptr;
    CSpreadSheet7* m_pGrid = nullptr;
};
