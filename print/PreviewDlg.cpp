/*
 * Lays a report out once through an engine of its own, shows it page by page with zoom and pan,
 * and leaves the user's choice in m_nResult. The target, case, program folder and output mode must
 * be set before DoModal, because Initialize reads them and lays the pages out before the window
 * opens. After that, buttons and mouse events change only the page number, zoom and pan and
 * repaint the frame, whose paint event comes back to PaintPage. EndDialog ends the engine, and
 * from then on the page count is 0.
 */
#include "PreviewDlg.h"

#include "Case.h"
#include "MessageBox.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <cstdlib>

namespace {

// The white rectangle the page is painted in; its owner paints it.
class CPageFrame : public QWidget {
public:
    explicit CPageFrame(CPreviewDlg* owner) : QWidget(owner), m_owner(owner) {
        // Qt does not erase an opaque widget before its paint event, so PaintPage has to cover the
        // whole frame; it fills it with grey first, even without a page.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(200, 200);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_owner->PaintPage(painter);
    }

private:
    CPreviewDlg* m_owner;
};

// Buttons in a QDialog are auto-default unless told otherwise and would take Enter as a click.
// With both flags off, Enter on a focused button reaches keyPressEvent below.
QPushButton* MakeButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

CPreviewDlg::CPreviewDlg(const CSite& site, QWidget* parent) : QDialog(parent), m_report(site) {
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_strProgramFolder = QCoreApplication::applicationDirPath();
    m_btnPrint = MakeButton(QStringLiteral("印刷"), this);
    m_btnWord = MakeButton(QStringLiteral("Word出力"), this);
    m_btnPdf = MakeButton(QStringLiteral("PDF出力"), this);
    m_btnZoomIn = MakeButton(QStringLiteral("拡大"), this);
    m_btnZoomOut = MakeButton(QStringLiteral("縮小"), this);
    m_btnPrev = MakeButton(QStringLiteral("←"), this);
    m_edPage = new QLineEdit(this);
    m_edPage->setAlignment(Qt::AlignCenter);
    m_edPage->setMaximumWidth(40);
    m_stPageCount = new QLabel(this);
    m_stPageCount->setAlignment(Qt::AlignCenter);
    m_btnNext = MakeButton(QStringLiteral("→"), this);
    m_btnClose = MakeButton(QStringLiteral("閉じる"), this);
    m_wndPage = new CPageFrame(this);
    m_wndPage->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(m_btnPrint);
    top->addWidget(m_btnPdf);
    top->addWidget(m_btnWord);
    top->addSpacing(12);
    top->addWidget(m_btnZoomIn);
    top->addWidget(m_btnZoomOut);
    top->addSpacing(8);
    top->addWidget(m_btnPrev);
    top->addWidget(m_edPage);
    top->addWidget(m_stPageCount);
    top->addWidget(m_btnNext);
    top->addStretch(1);
    top->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_wndPage, 1);
    resize(690, 640);

    connect(m_btnZoomIn, &QPushButton::clicked, this, &CPreviewDlg::OnZoomIn);
    connect(m_btnZoomOut, &QPushButton::clicked, this, &CPreviewDlg::OnZoomOut);
    connect(m_btnPrev, &QPushButton::clicked, this, &CPreviewDlg::OnPrev);
    connect(m_btnNext, &QPushButton::clicked, this, &CPreviewDlg::OnNext);
    connect(m_edPage, &QLineEdit::editingFinished, this, &CPreviewDlg::OnPageEdited);
    // The output buttons store their choice before accept() closes the dialog, because m_nResult
    // is read afterwards. Closing with reject leaves it at -1.
    connect(m_btnPrint, &QPushButton::clicked, this, [this] {
        m_nResult = 0;
        accept();
    });
    connect(m_btnWord, &QPushButton::clicked, this, [this] {
        m_nResult = 1;
        accept();
    });
    connect(m_btnPdf, &QPushButton::clicked, this, [this] {
        m_nResult = 2;
        accept();
    });
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] { EndDialog(); });
}

CPreviewDlg::~CPreviewDlg() {
    // Covers a dialog that was initialised but never run by exec(), so that finished was not
    // emitted. The engine and print info are declared after m_report and destroyed before it, so
    // the report must let go of them here.
    EndDialog();
}

void CPreviewDlg::SetTarget(CDVKwinDoc* pDoc, CDVKwinView* pView, int printKind) {
    m_pDoc = pDoc;
    m_pView = pView;
    m_nPrintKind = printKind;
}

void CPreviewDlg::SetTarget(CDVKwinDoc* pDoc, CDVKwinView* pView, PrintKind printKind) {
    SetTarget(pDoc, pView, PrintKindNumber(printKind));
}

QAbstractButton* CPreviewDlg::Button(int id) const {
    switch (id) {
    case 2:
        return m_btnClose;
    case 1209:
        return m_btnPrint;
    case 1105:
        return m_btnWord;
    case IDC_PDF:
        return m_btnPdf;
    case 8903:
        return m_btnZoomIn;
    case 8904:
        return m_btnZoomOut;
    case 8905:
        return m_btnPrev;
    case 8906:
        return m_btnNext;
    default:
        return nullptr;
    }
}

int CPreviewDlg::GetPageCount() const {
    return m_pEngine ? m_pEngine->GetPageCount() : 0;
}

bool CPreviewDlg::Initialize() {
    if (m_bInitialized)
        return true;
    // Set before the work starts, so that DoModal after an earlier Initialize does not start a
    // second engine or lay the pages out again.
    m_bInitialized = true;
    m_pEngine = std::make_unique<CInsAll3>();
    m_pPrintInfo = std::make_unique<CPrintInfo>();
    m_pPrintInfo->m_bPreview = true;
    m_pEngine->SetSoejiFlag(1);
    m_pEngine->SetPrintPageNum(CCase::GetPrintPageNum());
    if (!m_pEngine->BeginPrinting()) {
        AfxMessageBox(QString::fromUtf8(PreviewText::kFailed), MB_OK);
        return false;
    }
    // The report needs its target, engine and case before LayoutPages. The engine that receives
    // the pages here is the one that draws them in PaintPage.
    m_report.SetTarget(m_pDoc, m_pView, m_nPrintKind);
    m_report.SetEngine(m_pEngine.get(), m_pPrintInfo.get());
    m_report.SetCase(m_pCase);
    // the layouts read the forms from the folder found here
    const QString folder = CInsAll3::FindFormFolder(m_strProgramFolder);
    if (folder.isEmpty()) {
        AfxMessageBox(QString::fromUtf8(PreviewText::kNoFormFolder), MB_OK);
    } else {
        m_report.SetFormFolder(folder);
        m_report.SetOutputMode(1);
        m_report.LayoutPages();
        m_pPrintInfo->m_nMaxPage = m_pEngine->GetPageCount();
        if (m_pEngine->GetPageCount() == 0) {
            AfxMessageBox(QString::fromUtf8(PreviewText::kNoPage), MB_OK);
            return false;
        }
    }
    UpdateButtons();
    m_edPage->setText(QStringLiteral("1"));
    m_stPageCount->setText(QStringLiteral("/ %1").arg(GetPageCount()));
    if (m_nOutputMode == 1)
        m_btnWord->hide();
    // a report without its Word writer cannot be written to Word yet
    m_btnWord->setEnabled(m_report.HasWordWriter());
    if (m_nOutputMode == 2) {
        m_btnPrint->hide();
        m_btnPdf->hide();
        m_pEngine->SetPrintPageNum(0);
    }
    m_bInitializing = false;
    return true;
}

int CPreviewDlg::DoModal() {
    if (!Initialize()) {
        EndDialog();
        return QDialog::Rejected;
    }
    return exec();
}

// A second call does nothing, since the destructor runs this again after finished. The report
// drops its pointers before the objects they point to are destroyed.
void CPreviewDlg::EndDialog() {
    if (!m_pEngine)
        return;
    m_pEngine->EndPrinting();
    m_report.Release();
    m_report.SetEngine(nullptr, nullptr);
    m_report.SetCase(nullptr);
    m_pPrintInfo.reset();
    m_pEngine.reset();
}

void CPreviewDlg::UpdateButtons() {
    m_btnNext->setEnabled(m_nPage < GetPageCount());
    m_btnPrev->setEnabled(m_nPage != 1);
    m_btnZoomIn->setEnabled(!(m_dZoom > kZoomMax));
}

void CPreviewDlg::RefreshPage() {
    m_wndPage->repaint();
}

void CPreviewDlg::ShowPage(int page) {
    m_nPage = page;
    m_edPage->setText(QString::number(page));
    RefreshPage();
    UpdateButtons();
    // On the last page UpdateButtons has just disabled Next, so the focus goes to the page frame
    // instead of staying with that button.
    if (m_nPage == GetPageCount())
        m_wndPage->setFocus();
}

void CPreviewDlg::OnZoomIn() {
    if (m_dZoom >= kZoomMax)
        return;
    m_dZoom = std::min(m_dZoom * kZoomStep, kZoomMax);
    RefreshPage();
    UpdateButtons();
}

// Goes back to the whole page in one step. The pan is cleared too, because an old offset could
// leave the page partly outside the frame; the wheel keeps it.
void CPreviewDlg::OnZoomOut() {
    m_dZoom = 1.0;
    m_ptPan = QPoint();
    m_bDragging = false;
    RefreshPage();
    UpdateButtons();
}

// 0.8 is the inverse of 1.25, so a turn back undoes a turn forward, except after the cut at 8,
// where it gives 6.4.
void CPreviewDlg::OnWheel(int delta) {
    if (delta > 0)
        m_dZoom = std::min(m_dZoom * kZoomStep, kZoomMax);
    else if (delta < 0)
        m_dZoom = std::max(m_dZoom * 0.8, 1.0);
    RefreshPage();
    UpdateButtons();
}

void CPreviewDlg::OnPrev() {
    if (m_nPage < 2)
        return;
    ShowPage(m_nPage - 1);
}

void CPreviewDlg::OnNext() {
    if (m_nPage >= GetPageCount())
        return;
    ShowPage(m_nPage + 1);
}

void CPreviewDlg::OnPageEdited() {
    bool ok = false;
    const double value = m_edPage->text().trimmed().toDouble(&ok);
    // Text that is no number, infinity, NaN and values from 1e9 up become 0, so the cast stays
    // within int. Fractions are cut off: 2.7 opens page 2, while 0.9 becomes 0 and the box gets
    // the current page number back.
    const int page = ok && std::isfinite(value) && std::abs(value) < 1e9 ? static_cast<int>(value) : 0;
    if (page < 1 || page > GetPageCount()) {
        m_edPage->setText(QString::number(m_nPage));
        return;
    }
    ShowPage(page);
}

void CPreviewDlg::keyPressEvent(QKeyEvent* event) {
    // Enter moves on to the next control; it never closes the dialog
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_edPage->hasFocus())
            OnPageEdited();
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CPreviewDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_wndPage) {
        switch (event->type()) {
        case QEvent::Wheel:
            OnWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                m_bDragging = true;
                m_ptLast = e->position().toPoint();
            }
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (m_bDragging) {
                // Each move adds only the distance since the last one: a press at x 100 with moves
                // to 110 and 115 pans by 10 and then 5. The sum stays in widget pixels.
                m_ptPan += e->position().toPoint() - m_ptLast;
                m_ptLast = e->position().toPoint();
                RefreshPage();
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_bDragging = false;
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CPreviewDlg::PaintPage(QPainter& painter) {
    const int W = m_wndPage->width(), H = m_wndPage->height();
    painter.fillRect(m_wndPage->rect(), QColor(201, 201, 201));
    if (!m_pEngine || GetPageCount() == 0 || W <= 0 || H <= 0)
        return;
    m_pEngine->SetDrawOrientation(m_report.GetPageOrientation(m_nPage) == 2 ? 2 : 1);
    const QSize paper = m_pEngine->GetPaperSize();
    const int cx = paper.width(), cy = paper.height();
    // whole paper units per pixel, the page centred across the other direction
    const int pw = static_cast<int>(cx / m_dZoom + 0.5), ph = static_cast<int>(cy / m_dZoom + 0.5);
    // Whole-number division; the larger result decides which direction the page fills. A 2100 by
    // 2970 page in a 600 by 500 frame at zoom 1 gives sx 3 and sy 5, so the height fills the
    // frame, vw is 600 * 5 = 3000 units and dx is (3000 - 2100) / 2 = 450.
    const int sx = pw / W, sy = std::abs(ph) / H;
    int vw = 0, vh = 0, dx = 0, dy = 0;
    if (sx > sy) {
        vw = pw;
        vh = static_cast<int>(H * sx + 0.5);
        dy = (vh - std::abs(ph)) / 2;
    } else {
        vw = static_cast<int>(W * sy + 0.5);
        vh = std::abs(ph);
        dx = (vw - pw) / 2;
    }
    // A dragged pixel counts as 20 units at zoom 1 and 2.5 at zoom 8, so an enlarged page does not
    // race ahead of the mouse.
    const int px = static_cast<int>(m_ptPan.x() * 20 / m_dZoom),
              py = static_cast<int>(m_ptPan.y() * 20 / m_dZoom);
    const double ox = -dx - px - 300.0, oy = dy + py + 300.0; // the logical point at the top left
    painter.save();
    painter.setClipRect(m_wndPage->rect());
    // QTransform applies the later call first: (ox, oy) moves to the origin, then everything is
    // scaled, with y turned over because paper units run upwards. The 600 leaves 300 units on each
    // side. In the example above the page's left edge lands at 750 / 3600 * 600 = 125 pixels and
    // its right edge at 475.
    QTransform t;
    t.scale(double(W) / (vw + 600), -double(H) / (vh + 600));
    t.translate(-ox, -oy);
    painter.setTransform(t);
    m_pageTransform = t;
    painter.fillRect(QRect(QPoint(0, cy), QPoint(cx, 0)).normalized(), Qt::white);
    // DrawPageFigures takes no page number, so the print info shared with the report must name the
    // page before the figures are drawn.
    if (m_pPrintInfo)
        m_pPrintInfo->m_nCurPage = m_nPage;
    m_pEngine->DrawPage(&painter, m_nPage, m_nPage);
    m_report.DrawPageFigures(m_pEngine->GetGraphDC(&painter));
    painter.restore();
}
