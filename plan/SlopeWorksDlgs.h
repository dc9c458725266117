// The dialogs of soil removal (method 0), counterweight fill (method 1) and road cut and fill
// (method 2), on the frame of the countermeasure dialogs. Choosing a result row shows that trial's
// new ground and fill in the view.
#pragma once

#include "PlanBlocks.h"
#include "PlanMethodDlg.h"

class CFillWorks;
class CGeologyArray;
class QComboBox;
class QLineEdit;
class QTableWidget;

// Registers the three dialogs with CTaisakukou::SetMethodDialog. Methods 1 and 2 refuse a case of
// calculation kind 3.
void RegisterSlopeWorksDialogs();

// The fill material (chosen from the geology table or entered) and the slip-surface treatment at the
// toe and the head, shared by the fill and the road dialogs.
class CFillForm {
public:
    // Adds the rows from `row` on; returns the next free row.
    int Build(QGridLayout* form, int row, const CFillWorks& fill, CGeologyArray* geology);
    QString Read(CFillWorks& fill) const;

    QComboBox* m_pMaterial = nullptr; // "(入力値)" then the geology table's entries
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pEdit[10] =
        {}; // gamma t, gamma sat, phi, C, toe angle, head angle, toe C, toe phi, head C, head phi
    QComboBox* m_pToe = nullptr;
    QComboBox* m_pHead = nullptr;

private:
    CGeologyArray* m_pGeology = nullptr;
};

// Soil removal and counterweight fill.
class CSlopeWorksDlg : public CPlanMethodDlg {
public:
    CSlopeWorksDlg(CTaisakukou* works, int method, CPlanViewHost* view, CGeologyArray* geology);
    ~CSlopeWorksDlg() override;
    QComboBox* m_pMode = nullptr;
    QComboBox* m_pFix = nullptr;
    // gradient, stage height, berm width, berm gradient, base (crest) width, base (crest) height,
    // point X, point Y, minimum, maximum, step
    QLineEdit* m_pEdit[11] = {};
    CFillForm m_fill;
    CPlanTrialRunner m_runner;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
    void OnRowSelected(int row) override;
    // The shown trial goes.
    void OnClosed() override;

private:
    bool IsFill() const { return m_nMethod == 1; }
    CGeologyArray* m_pGeology;
    CHaidoData m_haido; // the inputs of the form, until a calculation ran on them
    CMoridoData m_morido;
};

// Road cut and fill.
class CKiriMoriDlg : public CPlanMethodDlg {
public:
    CKiriMoriDlg(CTaisakukou* works, int method, CPlanViewHost* view, CGeologyArray* geology);
    ~CKiriMoriDlg() override;
    QComboBox* m_pMode = nullptr;
    // the twelve stage records: gradient, height, berm width, berm gradient, repeat count, direction
    // ("上方向" upward, "下方向" downward)
    QTableWidget* m_pStages = nullptr;
    // left width, left gradient, right width, right gradient, given centre value, minimum, maximum, step
    QLineEdit* m_pEdit[8] = {};
    CFillForm m_fill;
    CPlanTrialRunner m_runner;

protected:
    void BuildForm(QGridLayout* form) override;
    QString ReadForm() override;
    bool Calculate(const CPlanTrialRunner::Progress& progress) override;
    QStringList Columns() const override;
    int RowCount() const override;
    QStringList Row(int i) const override;
    void OnRowSelected(int row) override;
    // The shown trial goes.
    void OnClosed() override;

private:
    CGeologyArray* m_pGeology;
    CKiriMoriData m_pending; // the inputs of the form, until a calculation ran on them
};
