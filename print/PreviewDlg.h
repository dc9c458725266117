// CPreviewDlg "印刷プレビュー": lays the pages of one print or Word request out once through its
// own print job and engine, shows one page with its figures, pages, zooms (×1.25 up to 8) and pans,
// and ends with the user's choice: print (0), Word output (1), PDF file (2) or closed (-1). The PDF
// choice needs no printer: the pages go to a file the user names.
#pragma once

#include <QtGui/QTransform>

#include "InsAll3.h"
#include "PrnReport.h"

#include <QtCore/QPoint>
#include <QtWidgets/QDialog>

#include <memory>

class CDVKwinDoc;
class CDVKwinView;
class CCase;
class CSite;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

class CPreviewDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 353, IDC_PDF = 1210 };
    static constexpr double kZoomStep = 1.25;
    static constexpr double kZoomMax = 8.0;

    // The preview's job reports on the site given (the view passes its own).
    explicit CPreviewDlg(const CSite& site, QWidget* parent = nullptr);
    ~CPreviewDlg() override;

    // The target of the preview; a print kind of -1 asks the view.
    void SetTarget(CDVKwinDoc* pDoc, CDVKwinView* pView, int printKind);
    void SetTarget(CDVKwinDoc* pDoc, CDVKwinView* pView, PrintKind printKind);
    void SetCase(CCase* pCase) { m_pCase = pCase; }
    CPrnReport* GetReport() { return &m_report; }
    CInsAll3* GetEngine() const { return m_pEngine.get(); }
    // The folder the form folder is searched from (the program's folder unless set).
    void SetProgramFolder(const QString& folder) { m_strProgramFolder = folder; }
    const QString& GetProgramFolder() const { return m_strProgramFolder; }

    // Begins the engine and lays the pages out; false when the dialog is cancelled by it (the
    // engine failed or there is no page). Without a form folder it stays open with no page.
    bool Initialize();
    int DoModal();

    int m_nResult = -1;     // -1 closed, 0 print, 1 Word output, 2 PDF file
    int m_nOutputMode = -1; // -1 both, 1 print only, 2 Word only

    // State and controls, for the view and the tests.
    int GetPage() const { return m_nPage; }
    int GetPageCount() const;
    double GetZoom() const { return m_dZoom; }
    QPoint GetPan() const { return m_ptPan; }
    QAbstractButton* Button(int id) const;
    QLineEdit* PageEdit() const { return m_edPage; }
    QLabel* PageCountLabel() const { return m_stPageCount; }
    QWidget* PageFrame() const { return m_wndPage; }

    void OnZoomIn();
    void OnZoomOut();
    void OnPrev();
    void OnNext();
    void OnPageEdited();
    // A wheel turn over the page: positive deltas zoom in.
    void OnWheel(int delta);
    void PaintPage(QPainter& painter);
    // The paper-to-widget transform of the last PaintPage.
    const QTransform& PageTransform() const { return m_pageTransform; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateButtons();
    void RefreshPage();
    void ShowPage(int page);
    void EndDialog();

    QTransform m_pageTransform;
    QWidget* m_wndPage = nullptr;
    QPushButton* m_btnClose = nullptr;
    QLabel* m_stPageCount = nullptr;
    QLineEdit* m_edPage = nullptr;
    QPushButton* m_btnPrev = nullptr;
    QPushButton* m_btnNext = nullptr;
    QPushButton* m_btnZoomIn = nullptr;
    QPushButton* m_btnZoomOut = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QPushButton* m_btnWord = nullptr;
    QPushButton* m_btnPdf = nullptr;
    CPrnReport m_report;
    CDVKwinDoc* m_pDoc = nullptr;
    CDVKwinView* m_pView = nullptr;
    CCase* m_pCase = nullptr;
    std::unique_ptr<CInsAll3> m_pEngine;
    std::unique_ptr<CPrintInfo> m_pPrintInfo;
    QString m_strProgramFolder;
    bool m_bInitializing = true;
    bool m_bInitialized = false;
    int m_nPage = 1;
    double m_dZoom = 1.0;
    QPoint m_ptLast;
    QPoint m_ptPan;
    bool m_bDragging = false;
    int m_nPrintKind = -1;
};

// The texts the preview shows when it cannot show pages.
namespace PreviewText {
inline const char* kFailed = "Failed to Print.";
inline const char* kNoFormFolder = "印刷用データ zfm フォルダが見つかりません。";
inline const char* kNoPage = "印刷する項目がありません。";
} // namespace PreviewText
