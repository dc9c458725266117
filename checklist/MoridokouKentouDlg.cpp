/*
 * Runs the check list window: it builds the flow buttons, creates six pages over one shared data
 * set and keeps one page in front beside its reference text. DoModal calls OnInitDialog, which
 * creates the pages hidden and then opens the site page. From there the flow buttons lead to
 * ShowPage, which stores the page being left, swaps visibility and loads the matching reference.
 * Output, text editing and closing also store the front page first, because its entries reach the
 * data set through StoreData.
 */
#include "MoridokouKentouDlg.h"

#include "DialogKeys.h"
#include "DvkTypes.h"
#include "KentouSheets.h"
#include "MoridokouCheck.h"
#include "MoridokouKentouEditComboitemDlg.h"
#include "MoridokouPrintDlg.h"
#include "PathUtil.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTextBrowser>

namespace {
// Uses the pages' own conversion from dialog units, so the frame and the pages are measured alike.
QRect Dlu(int x, int y, int cx, int cy) {
    return CKentouSheetBase::Dlu(x, y, cx, cy);
}
} // namespace

// The reference pages are compiled into this static library; nothing refers to them, so the linker
// keeps them only when they are registered by name (outside any namespace).
static void InitReferencePages() {
    // The function-local static registers the resource once per program run, however many dialogs
    // are built.
    static const bool done = [] {
        Q_INIT_RESOURCE(ChecklistPages);
        return true;
    }();
    (void)done;
}

// --- flow buttons

CFowButton::CFowButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

// The base class is not called, so the whole look comes from here, including the disabled state.
void CFowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_bSelected ? QColor(0, 0, 180) : QColor(220, 220, 220);
    p.setBrush(fill);
    p.setPen(isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Mid));
    // The one-pixel outline is centred on its path; moving it in by half a pixel keeps it inside
    // the widget and sharp.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(m_bSelected ? Qt::white : isEnabled() ? Qt::black : QColor(128, 128, 128));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}

// --- the dialog

CMoridokouKentouDlg::CMoridokouKentouDlg(QWidget* parent) : QDialog(parent) {
    InitReferencePages();
    setWindowTitle(QStringLiteral("盛土工検討チェックリスト"));
    setSizeGripEnabled(true);
    resize(Dlu(0, 0, 686, 441).size());
    struct Flow {
        int index;
        const char* text;
        QRect place;
    };
    // Listed from top to bottom as the work flows, while index is the page number. That is why the
    // site page, 5, comes first; 6 is the output button and has no page.
    const Flow flows[] = {{5, "現場の設定", Dlu(3, 5, 74, 28)},
                          {0, "重要度判定\n性能レベル", Dlu(3, 61, 74, 28)},
                          {1, "常時の作用に対する\n盛土の安定照査", Dlu(3, 119, 74, 28)},
                          {2, "常時の作用に対する\n盛土の変形照査", Dlu(3, 181, 74, 28)},
                          {3, "降雨時の作用に対する\n盛土の安定照査", Dlu(3, 243, 74, 28)},
                          {4, "地震時の作用に対する\n盛土の安定・変形照査", Dlu(3, 304, 74, 28)},
                          {6, "出力", Dlu(3, 384, 74, 28)}};
    for (const Flow& f : flows) {
        auto* button = new CFowButton(QString::fromUtf8(f.text), this);
        button->setGeometry(f.place);
        // Push buttons in a QDialog are auto-default, so without this a focused flow button would
        // take over Enter from the close button.
        button->setAutoDefault(false);
        m_aButtons[f.index] = button;
        if (f.index < kPages)
            connect(button, &QPushButton::clicked, this, [this, i = f.index] { ShowPage(i); });
    }
    connect(m_aButtons[6], &QPushButton::clicked, this, [this] { OnOutput(); });
    // Connectors of the flow between the buttons.
    for (int y : {37, 94, 153, 215, 278}) {
        auto* arrow = new QLabel(QStringLiteral("▼"), this);
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setGeometry(Dlu(30, y, 20, 20));
    }
    m_pPlaceholder = new QFrame(this);
    m_pPlaceholder->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // CreatePage copies this geometry to the pages, so moving the frame moves them all.
    m_pPlaceholder->setGeometry(Dlu(81, 4, 260, 413));
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setGeometry(Dlu(344, 4, 339, 413));
    m_pBrowser->hide();
    m_pEditTexts = new QPushButton(QStringLiteral("登録文字編集"), this);
    m_pEditTexts->setGeometry(Dlu(81, 423, 51, 15));
    m_pEditTexts->setAutoDefault(false);
    connect(m_pEditTexts, &QPushButton::clicked, this, [this] { OnEditRegisteredText(); });
    m_pClose = new QPushButton(QStringLiteral("閉じる"), this);
    m_pClose->setGeometry(Dlu(294, 423, 42, 15));
    m_pClose->setDefault(true);
    connect(m_pClose, &QPushButton::clicked, this, &CMoridokouKentouDlg::accept);
    InstallEnterMovesFocus(this);
}

// The widgets and pages are children of the dialog, so Qt deletes them.
CMoridokouKentouDlg::~CMoridokouKentouDlg() = default;

// Takes effect once. Without a data set it returns before setting m_bInit, so a later call can
// still build the pages; until then m_aPages holds nulls, which the other methods check for.
void CMoridokouKentouDlg::OnInitDialog() {
    if (m_bInit || !m_pDataSet)
        return;
    m_bInit = true;
    // Only the width can change: narrowing covers the reference pane, widening uncovers it.
    const int h = height();
    setMinimumSize(610, h);
    // The maximum follows the current width if that is above 1210, so the limit never shrinks the
    // window.
    setMaximumSize(std::max(1210, width()), h);
    // The order fixes the page numbers used by the buttons, ReferenceFileOf and GetPage.
    m_aPages = {new CMoridokouKentouSheet1(this), new CMoridokouKentouSheet2(this),
                new CMoridokouKentouSheet3(this), new CMoridokouKentouSheet4(this),
                new CMoridokouKentouSheet5(this), new CMoridokouKentouSheetGenba(this)};
    for (CKentouSheetBase* page : m_aPages) {
        page->hide();
        page->SetDataSet(m_pDataSet);
    }
    // With m_nPage already 5, ShowPage(5) below stores nothing. The page still appears, because
    // its button is not yet selected.
    m_nPage = 5;
    // The registered texts are loaded before any page runs its OnInitDialog.
    m_pDataSet->LoadComboboxItemConfig();
    CreatePage(0, CMoridokouKentouSheet1::IDD);
    for (int i = 1; i < kPages; ++i)
        CreatePage(i, 1020 + i);
    ShowPage(5);
    m_pBrowser->show();
}

// The page object already exists, so the dialog id is not used. The page stays hidden until
// ShowPage reveals it.
void CMoridokouKentouDlg::CreatePage(int index, int) {
    m_pPlaceholder->hide();
    CKentouSheetBase* page = m_aPages[index];
    page->setGeometry(m_pPlaceholder->geometry());
    page->OnInitDialog();
    page->hide();
}

int CMoridokouKentouDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CMoridokouKentouDlg::ShowPage(int index) {
    // This must come before the loop, which overwrites m_nPage. Clicking the button of the current
    // page stores nothing and just reloads the reference.
    if (m_nPage >= 0 && m_nPage != index && m_aPages[m_nPage])
        m_aPages[m_nPage]->StoreData(m_aPages[m_nPage]->m_pItemGrid);
    for (int i = 0; i < kButtons; ++i) {
        const bool selected = i == index;
        // Only buttons whose state changes are touched. Going from page 5 to 2, button 2 is
        // selected and its page shown, then button 5 is cleared and its page hidden; the others
        // are skipped.
        if (selected == m_aButtons[i]->IsSelected())
            continue;
        if (selected)
            m_nPage = i;
        m_aButtons[i]->SetSelected(selected);
        m_aButtons[i]->update();
        if (i < kPages && m_aPages[i])
            m_aPages[i]->setVisible(selected);
    }
    LoadReferencePage();
}

QString CMoridokouKentouDlg::ReferenceFileOf(int page) {
    static const char* const files[kPages] = {"md1.htm", "md2.htm", "md3.mht",
                                              "md4.htm", "md5.htm", "md6.htm"};
    return page >= 0 && page < kPages ? QLatin1String(files[page]) : QString();
}

void CMoridokouKentouDlg::LoadReferencePage() {
    m_strReference = ReferenceFileOf(m_nPage);
    if (m_strReference.isEmpty())
        return;
    // A PrnFiles folder beside the program replaces the pages built into it.
    QFile file(GetAppPathFolder() + QStringLiteral("/PrnFiles/") + m_strReference);
    // The test is for existence, not readability: a file that is there but cannot be opened leads
    // to the plain file name being shown, not to the built-in page.
    if (!file.exists())
        file.setFileName(QStringLiteral(":/checklist/PrnFiles/") + m_strReference);
    if (file.open(QIODevice::ReadOnly))
        m_pBrowser->setHtml(QString::fromUtf8(file.readAll()));
    else
        m_pBrowser->setPlainText(m_strReference);
}

void CMoridokouKentouDlg::OnOutput() {
    if (m_nPage >= 0 && m_aPages[m_nPage])
        m_aPages[m_nPage]->StoreData(m_aPages[m_nPage]->m_pItemGrid);
    CMoridokouPrintDlg dlg(this);
    dlg.SetDataSet(m_pDataSet);
    dlg.SetConditionList(m_pConditionList);
    dlg.DoModal();
}

void CMoridokouKentouDlg::OnEditRegisteredText() {
    CKentouSheetBase* page = m_nPage >= 0 ? m_aPages[m_nPage] : nullptr;
    if (!page)
        return;
    // Stored first because ShowData below refills the page after OK, and entries not yet in the
    // data set would be lost.
    page->StoreData(page->m_pItemGrid);
    CMoridokouKentouEditComboitemDlg dlg(this);
    if (page->GetComboCategory() != -1)
        CMoridokouKentouEditComboitemDlg::SetLastCategory(page->GetComboCategory());
    dlg.SetDataSet(m_pDataSet);
    if (dlg.DoModal() == IDOK)
        page->ShowData(nullptr);
}

void CMoridokouKentouDlg::accept() {
    // The front page is stored while it is still visible, before the base class closes the dialog.
    if (m_nPage >= 0 && m_aPages[m_nPage])
        m_aPages[m_nPage]->StoreData(m_aPages[m_nPage]->m_pItemGrid);
    QDialog::accept();
}
