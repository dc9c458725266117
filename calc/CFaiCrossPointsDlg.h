// The two small dialogs around the C–tan(phi) chart: the list of the intersections of the lines of
// a several-cases back-calculation, from which the user picks the pair to adopt, and the fixed notice
// that the residential-land calculation cannot start while the slip surface uses back-calculated
// strength. Both can be driven without running them (OnInitDialog, SelectRow, OnOK).
#pragma once

#include "DvkTypes.h"
#include "Shape.h"

#include <QtWidgets/QDialog>

class CSpreadSheet7;

class CCFaiCrossPointsDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 371, IDC_GRID = 1562 };

    explicit CCFaiCrossPointsDlg(QWidget* parent = nullptr);
    ~CCFaiCrossPointsDlg() override;

    int exec() override;
    // Fills the list; cancels at once when m_bShow is 0.
    void OnInitDialog();
    // The current row's pair becomes the choice (missing values without a current row); ends with IDOK.
    void OnOK();
    CSpreadSheet7* Grid() const { return m_grid; }

    double m_dC = DVK_NODATA;
    double m_dTanFai = DVK_NODATA;
    double m_dFai = DVK_NODATA; // degrees
    CShape m_points;            // the intersections, (tan phi, C)
    unsigned char m_bShow = 1;

private:
    CSpreadSheet7* m_grid = nullptr;
};

class CErrMsgTakuchiDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 373, IDB_EXAMPLE = 374 };
    explicit CErrMsgTakuchiDlg(QWidget* parent = nullptr);
    // The example of the slip-surface strength input (290 × 238 pixels).
    static QPixmap ExamplePicture();
};
