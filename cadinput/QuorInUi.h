// The library's dialogs: CAD insert (resource 2003) and case selection (resource 2007), with the
// seams through which tests drive them without a modal loop.
#pragma once

#include "CadConvert.h"
#include "Z_Orv5Gen6.h"

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class CadView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QGroupBox;

// Runs a dialog modally; tests install a handler that drives it and answers IDOK or IDCANCEL.
using QuorInModalHandler = std::function<int(QDialog& dialog)>;
void QuorInSetModalHandler(QuorInModalHandler handler);
// Chooses a file to open (filter in Qt form, start folder); tests answer a path or "" (cancel).
using QuorInFileHandler = std::function<QString(const QString& filter, const QString& folder)>;
void QuorInSetFileHandler(QuorInFileHandler handler);

// The preview frame: paints what CCadInsertDlg::DrawPreview describes.
class CCadPreview;

class CCadInsertDlg : public QDialog {
    Q_OBJECT
public:
    CCadInsertDlg(const QString& initialFolder, const int rowFlags[4], int offerSxfStep, int offerDwg,
                  int showBottom, int controlOption, QWidget* parent = nullptr);
    ~CCadInsertDlg() override;

    // The open-file filter for the two offer flags (the dialog's own "|" form).
    static QString FileFilter(int offerSxfStep, int offerDwg);
    // Text of a file-error cause.
    static QString FileErrorText(int cause);

    // Opens a file the user chose (or a test names): checks it, maps it, fills the lists, previews.
    bool OpenCadFile(const QString& path);
    void OnOpenFile();
    // Reads the fields; false (with a message) when one is not a number or the scale is out of range.
    bool ReadFields();
    void WriteFields();
    void UpdateEnables();
    // The four layer names chosen ("(未設定)" gives an empty name).
    CadLayerNames LayerNames() const;
    // OK with the focus on the OK button: convert and close; false when a field refused.
    bool OnOK();
    void DrawPreview(QPainter& dc, const QRect& frame);

    CZ_Orv5Gen6& Control() { return m_control; }
    CCadConverter& Converter() { return m_converter; }
    QComboBox* LayerList(int role) const { return m_pLists[role]; }
    QLineEdit* m_pScale;
    QLineEdit* m_pOffsetX;
    QLineEdit* m_pOffsetY;
    QLineEdit* m_pBottom;
    QCheckBox* m_pMinimum;
    QCheckBox* m_pAutoBottom;

    int m_bAutoBottom = 1;
    double m_dBottom = 0.0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillLayerLists();
    void RefreshPreview();

    CZ_Orv5Gen6 m_control;
    CCadConverter m_converter{&m_control};
    QString m_strInitialFolder;
    int m_nOfferSxfStep, m_nOfferDwg;
    CadView* m_pView;
    CCadPreview* m_pPreview;
    QComboBox* m_pLists[4];
    QLabel* m_pLabels[4];
    QPushButton* m_pOk;
};

class CCaseSelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCaseSelectDlg(QWidget* parent = nullptr);
    int GetSelectedCase() const { return m_nSelected; }
    QTreeWidget* List() const { return m_pList; }
    QLineEdit* Edit(int i) const { return m_pEdits[i]; }
    // OK: the first selected row gives the case (row + 1); false with a message when none.
    bool OnOK();

private:
    QTreeWidget* m_pList;
    QLineEdit* m_pEdits[3];
    int m_nSelected = -1;
};

// Selects case index (1 or more) of the loaded model and rebuilds its stratum lines from the
// stratum polygons of the case's active topography.
void QuorInChooseCase(int caseIndex);
