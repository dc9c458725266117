// The print-item dialogs of the repeated-arc, back-calculation and anchor reports. They store the
// user's choice in the print flags (PrintFlags.h) and send the print request to the active case
// view (lParam 1 印刷, 2 Word出力); they print nothing themselves. A dialog changes the flags only
// when its request succeeds; Cancel leaves them untouched.
//
// Everything is reachable without running the dialog: the constructor builds the controls,
// InitDialog is the opening and the On... members are the buttons.
#pragma once

#include "DvkTypes.h"

#include <QtWidgets/QDialog>

#include <map>
#include <vector>

class CMainFrame;
class CRepMeshPoint;
class CAnchorDriver;
class CCase;
class CCmdTarget;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;

// What the repeated-arc and back-calculation dialogs share: the item boxes, 全ON/全OFF, the page
// number box, 基準選択 and the request.
class CPrintItemDlgBase : public QDialog {
    Q_OBJECT
public:
    enum {
        IDC_PAGE_NUMBER = 1231,
        IDC_ALL_ON = 1383,
        IDC_ALL_OFF = 1384,
        IDC_SELECT_BUNKEN = 1431,
        IDC_WORD = 1025,
        IDC_CASE_NAME = 1301
    };
    // Check boxes of items 0-11 (10: none).
    static const int kItemIds[12];

    // The frame whose active case view takes the request; by default the program's main frame.
    void SetMainFrame(CMainFrame* frame) { m_pFrame = frame; }
    // Where the request goes and the case it reports (the search dialog's case copy of the chosen
    // arc); without a target the active case view of the frame, without a case that view's case.
    void SetRequest(CCmdTarget* target, CCase* printCase) {
        m_pTarget = target;
        m_pRequestCase = printCase;
    }
    QCheckBox* Box(int id) const;
    QLabel* Label(int id) const;
    QAbstractButton* Button(int id) const;

    virtual void InitDialog();
    void OnAllOn();
    void OnAllOff();
    void OnSelectBunken();
    void OnPrint();
    void OnWordOutput();

protected:
    CPrintItemDlgBase(int idd, const QString& title, const QStringList& itemTexts, QWidget* parent);
    // The flag set the boxes edit.
    virtual int* Item(int item) = 0;
    // The record of the chosen arc, the view's current result for the request.
    virtual const CRepMeshPoint* ChosenArc() const = 0;
    void ShowArcTexts(bool withResults);
    void Request(LPARAM mode);
    QLabel* AddValue(int id, const QString& caption, int row);

    CMainFrame* m_pFrame = nullptr;
    CCmdTarget* m_pTarget = nullptr;
    CCase* m_pRequestCase = nullptr;
    QGridLayout* m_pArcGrid = nullptr;
    std::map<int, QCheckBox*> m_boxes;
    std::map<int, QLabel*> m_labels;
    std::map<int, QAbstractButton*> m_buttons;
};

// IDD 259: the repeated-arc search and the impounded-water arcs.
class CCalcRepeatPrint : public CPrintItemDlgBase {
    Q_OBJECT
public:
    enum { IDD = 259 };
    explicit CCalcRepeatPrint(QWidget* parent = nullptr);
    // Before the dialog opens: the chosen arc, the list of arc results, and the print mode (1 the
    // impounded-water arcs, 0 otherwise), which stays in force after the dialog.
    void SetData(int arcIndex, std::vector<CRepMeshPoint*>* arcResults, int mode);
    void InitDialog() override;

protected:
    int* Item(int item) override;
    const CRepMeshPoint* ChosenArc() const override;

private:
    int m_nArc = -1;
    std::vector<CRepMeshPoint*>* m_pArcs = nullptr;
};

// IDD 1017: the C-phi back-calculation by repeated arcs.
class CArcReversePrintDlg : public CPrintItemDlgBase {
    Q_OBJECT
public:
    enum { IDD = 1017 };
    explicit CArcReversePrintDlg(QWidget* parent = nullptr);
    void SetArc(int row, std::vector<CRepMeshPoint*>* arcResults);
    void InitDialog() override;

protected:
    int* Item(int item) override;
    const CRepMeshPoint* ChosenArc() const override;

private:
    int m_nRow = -1;
    std::vector<CRepMeshPoint*>* m_pArcs = nullptr;
};

// The anchor dialogs read the anchor check they report on: its mode (19 anchor check, 20
// installation order, 21 construction steps), its number of steps and its case.
struct CAnchorPrintSource {
    CAnchorDriver* m_pDriver = nullptr;
    CCase* m_pCase = nullptr;
    int m_nMode = 19;
    int m_nSteps = 0;
};

// IDD 366: the parts of the anchor reports, with check boxes.
class CArcAnchorPrintDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 366 };
    enum {
        IDC_STABLE = 1296,
        IDC_LIST = 1295,
        IDC_DETAIL_FIRST = 1218,
        IDC_DETAIL_LAST = 1222,
        IDC_CASE_NAME = 1229,
        IDC_PAGE_NUMBER = 1231,
        IDC_ALL_ON = 1383,
        IDC_ALL_OFF = 1384,
        IDC_HINT = 1026,
        IDC_WORD = 1025,
        IDC_NOTE = 1594
    };
    explicit CArcAnchorPrintDlg(QWidget* parent = nullptr);
    // Only the mode of the three arguments is used; the anchor check comes with SetSource.
    void SetMode(int, void*, int mode) { m_nMode = mode; }
    void SetSource(const CAnchorPrintSource& source) { m_source = source; }
    void SetMainFrame(CMainFrame* frame) { m_pFrame = frame; }
    QCheckBox* Box(int id) const;
    QLabel* Note() const { return m_pNote; }

    void InitDialog();
    void OnAllOn();
    void OnAllOff();
    void OnHint();
    void OnPrint();
    void OnWordOutput();

private:
    void Request(LPARAM mode);

    CMainFrame* m_pFrame = nullptr;
    CAnchorPrintSource m_source;
    int m_nMode = 19;
    std::map<int, QCheckBox*> m_boxes;
    QLabel* m_pNote = nullptr;
};

// IDD 549: the range of construction steps whose sections the anchor report prints.
class CArcAnchorPrint2Dlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 549 };
    enum { IDC_FIRST = 1586, IDC_LAST = 1587, IDC_WORD = 1025 };
    static constexpr int kWordStepLimit = 40;
    explicit CArcAnchorPrint2Dlg(QWidget* parent = nullptr);
    void SetSource(const CAnchorPrintSource& source) { m_source = source; }
    void SetMainFrame(CMainFrame* frame) { m_pFrame = frame; }
    QComboBox* First() const { return m_pFirst; }
    QComboBox* Last() const { return m_pLast; }

    void InitDialog();
    void OnPrint();
    void OnWordOutput();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Request(LPARAM mode);

    CMainFrame* m_pFrame = nullptr;
    CAnchorPrintSource m_source;
    QComboBox* m_pFirst = nullptr;
    QComboBox* m_pLast = nullptr;
    QAbstractButton* m_pPrint = nullptr;
};
