// Setting dialogs of an arc case that the search dialogs open:
// CRepeateStrengthDlg  the strength type of the slip surfaces (2 stratum values, 3 stratum values C = 0,
//                      4 specified 1, 5 specified 2; the specified ones need their C and phi);
// CRepeateCrackDlg     cracks: on/off, the crack's strength type (3-5), the crack depth below the ground
//                      or a crack-depth line (points in m; the view adds picked points through
//                      SetShapeMousePoint);
// CSlideNameDlg        the name of a slip surface about to be registered;
// CCalcSelectReverse   the three dialogs of the back-calculation by arcs: the strata to back-calculate
//                      (unknown layers), the formula with the assumed Fs, and the registered C or phi.
#pragma once

#include "CalcLibDlg.h"
#include "RepeatSetDlgs.h"

#include "RepeatGeometry.h"

#include <QtGui/QColor>

#include <array>
#include <functional>
#include <vector>

class CArcCase;
class CRepeatList;
class QPushButton;
class CConditionList;
class CRepeateKey;
class CShape;
class CShapeArray;
class CSpSlideFace;
class CSpreadSheet7;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CRepeateStrengthDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    explicit CRepeateStrengthDlg(QWidget* parent = nullptr);
    void SetData(int type, const CConditionList* list);
    int GetType() const { return m_nType; }
    void OnInitDialog() override;
    // type 2-5.
    QRadioButton* TypeButton(int type) const;

protected:
    QString ReadControls() override;
    bool Differs() const override { return m_nType != m_nGiven; }
    void WriteBack() override {}

private:
    const CConditionList* m_pList = nullptr;
    int m_nGiven = 2, m_nType = 2;
    std::array<QRadioButton*, 4> m_pType{};
};

class CRepeateCrackDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    static constexpr int kMaxPoints = 50;

    // While it exists the dialog takes the points picked in the section view (ViewPointPick).
    explicit CRepeateCrackDlg(QWidget* parent = nullptr);
    ~CRepeateCrackDlg() override;
    // mode 1: the back-calculation's crack settings, whose strength the back-calculation decides: the
    // crack strength is not offered. topo: the ground the view's picked points belong to.
    void SetData(CArcCase* arcCase, const CShape* topo, const CConditionList* list, int mode);
    void OnInitDialog() override;
    // A point picked in the view: the next row of the crack-depth line (line mode only); false when
    // it was not taken.
    bool SetShapeMousePoint(double x, double y);

    QCheckBox* CrackOn() const { return m_pOn; }
    // type 3-5.
    QRadioButton* StrengthButton(int type) const;
    QRadioButton* DepthModeButton() const { return m_pDepthMode; }
    QRadioButton* LineModeButton() const { return m_pLineMode; }
    CZ_Edit* DepthEdit() const { return m_pDepth; }
    CSpreadSheet7* LineGrid() const { return m_pGrid; }

protected:
    QString ReadControls() override;
    bool Differs() const override;
    bool DiscardsResults() const override { return true; }
    void WriteBack() override;

private:
    void UpdateControls();

    CArcCase* m_pArcCase = nullptr;
    const CShape* m_pTopo = nullptr;
    const CConditionList* m_pList = nullptr;
    int m_nMode = 0;
    int m_nOn = 0, m_nStrength = 3, m_nDepthMode = 1;
    double m_dDepth = DVK_NODATA;
    RepPolyline m_line;
    QCheckBox* m_pOn = nullptr;
    std::array<QRadioButton*, 3> m_pStrength{};
    QRadioButton* m_pDepthMode = nullptr;
    QRadioButton* m_pLineMode = nullptr;
    CZ_Edit* m_pDepth = nullptr;
    CSpreadSheet7* m_pGrid = nullptr;
};

// The crack settings of the soft-ground crack search, modeless: the crack is always considered, its
// depth is a depth below the ground or a crack-depth line whose points may come from the view
// (SetShapeMousePoint) while the dialog is open. Create fills and shows it; when it closes (OK or
// Cancel) it emits closed (1: its settings were accepted) and waits to be deleted by its owner.
class CRepeatWeakStratumDlg : public CRepeateCrackDlg {
    Q_OBJECT
public:
    explicit CRepeatWeakStratumDlg(QWidget* parent = nullptr);
    void SetData(CArcCase* arcCase, const CShape* topo, const CConditionList* list);
    void Create();

signals:
    void closed(int accepted);

protected:
    // only a change of the crack discards the results
    bool DiscardsResults() const override { return Differs(); }
};

// The colours of the pass lines and the no-pass lines of a repeat list: a swatch button each, which
// opens the colour chooser. OK writes both into the list.
class CColorPassLineNotLineDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    explicit CColorPassLineNotLineDlg(QWidget* parent = nullptr);
    void SetData(CRepeatList* list);
    void OnInitDialog() override;
    // which 0 the pass lines, 1 the no-pass lines: the chooser's colour, when it gives a valid one,
    // becomes the working colour.
    void ChooseColor(int which);
    QColor GetColor(int which) const { return m_colors[static_cast<size_t>(which ? 1 : 0)]; }
    QPushButton* ColorButton(int which) const { return m_pButtons[static_cast<size_t>(which ? 1 : 0)]; }

    // The colour chooser (initial colour, title); empty: the system's colour dialog. Returns the
    // previous one.
    using ColorChooser = std::function<QColor(const QColor& initial, const QString& title)>;
    static ColorChooser SetColorChooser(ColorChooser chooser);

protected:
    QString ReadControls() override { return QString(); }
    bool Differs() const override;
    bool DiscardsResults() const override { return false; }
    void WriteBack() override;

private:
    void ShowColors();

    CRepeatList* m_pList = nullptr;
    std::array<QColor, 2> m_colors;
    std::array<QPushButton*, 2> m_pButtons{};
};

class CSlideNameDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    explicit CSlideNameDlg(QWidget* parent = nullptr);
    void SetData(CSpSlideFace* face);
    void OnInitDialog() override;
    QLineEdit* NameEdit() const { return m_pName; }

protected:
    QString ReadControls() override;
    bool Differs() const override;
    bool DiscardsResults() const override { return false; }
    void WriteBack() override;

private:
    CSpSlideFace* m_pFace = nullptr;
    QString m_strName;
    QLineEdit* m_pName = nullptr;
};

// The strata of the back-calculation: a check per stratum polygon, at least one marked.
class CFumeiSouDlg : public CStrataChoiceDlg {
    Q_OBJECT
public:
    explicit CFumeiSouDlg(QWidget* parent = nullptr);
    void SetData(CArcCase* arcCase, const CShapeArray* polys);

protected:
    void WriteBack() override;

private:
    CArcCase* m_pArcCase = nullptr;
};

// The registered value of the back-calculation: C or phi of the unknown layers.
class CCFaiSettingDlg : public CCalcLibDlg {
    Q_OBJECT
public:
    explicit CCFaiSettingDlg(QWidget* parent = nullptr);
    void SetData(CArcCase* arcCase, const QString& unknownLayers);
    void OnInitDialog() override;
    // 1 C registered, 0 phi registered.
    QRadioButton* RegisterButton(int c) const { return c ? m_pC : m_pFai; }
    CZ_Edit* ValueEdit() const { return m_pValue; }

protected:
    QString ReadControls() override;
    bool Differs() const override;
    bool DiscardsResults() const override { return false; }
    void WriteBack() override;

private:
    CArcCase* m_pArcCase = nullptr;
    QString m_strLayers;
    int m_nRegistered = 1;
    double m_dValue = DVK_NODATA;
    QLabel* m_pLayers = nullptr;
    QRadioButton* m_pC = nullptr;
    QRadioButton* m_pFai = nullptr;
    CZ_Edit* m_pValue = nullptr;
};

class CCalcSelectReverse {
public:
    void SetConfirmMessage(BOOL bResultExist, const QString& text) {
        m_bResultExist = bResultExist;
        m_strConfirm = text;
    }
    // Each returns 1 when the user accepted, else 0.
    int FumeiSouDlgShow(CArcCase* arcCase, const CShapeArray* polys);
    int SelectSikiDlgShow(CRepeateKey* key, CArcCase* arcCase);
    int CFaiDlgShow(CArcCase* arcCase, const CShapeArray* polys, const QString& unknownLayers);

private:
    int Run(CCalcLibDlg& dlg);
    BOOL m_bResultExist = FALSE;
    QString m_strConfirm;
};
