/*
 * Lets the user lay out the safety-section sheet with a live preview and then export it as a CAD
 * drawing or print it on A3. SetData must come before DoModal, which loads the sheet settings and
 * draws the first preview before the dialog runs. UpdateSheetData is the hinge between the
 * controls, the sheet builder and the stored set: it loads with false and stores with true.
 * Changes of paper, pattern and scale are stored first, then the builder redraws the sheet into
 * the drawing control that the view displays. Export takes the contents of that control, while
 * printing has the builder draw directly to the printer.
 */
#include "SaftyDanmenCadDlg.h"

#include "AppSystemData.h"
#include "CadExportDlg.h"
#include "CadView.h"
#include "CalcDialogs.h"
#include "InsAll3.h"
#include "MessageBox.h"
#include "MainFrm.h"
#include "PdfPrintFile.h"
#include "SaftyDanmen.h"
#include "SaftyDanmenDlg.h"
#include "Z_Edit.h"

#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// One settings pointer shared by all instances of the dialog. It is not owned here, so the object
// must outlive its use; with null, OnOK exports without remembering the folder.
CAppSystemData*& SettingsSlot() {
    static CAppSystemData* settings = nullptr;
    return settings;
}

// Empty until SetPrintDialog installs a function, and while it is empty RunPrintDialog shows the
// Qt dialog.
CSaftyDanmenCadDlg::PrintDialogFn& PrintDialogSlot() {
    static CSaftyDanmenCadDlg::PrintDialogFn fn;
    return fn;
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
    if (PrintDialogSlot())
        return PrintDialogSlot()(printer, parent);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void CSaftyDanmenCadDlg::SetSettings(CAppSystemData* settings) {
    SettingsSlot() = settings;
}

// Returns the former function so that the caller can put it back later. The slot is assigned right
// after the move because a moved-from std::function has no specified content.
CSaftyDanmenCadDlg::PrintDialogFn CSaftyDanmenCadDlg::SetPrintDialog(PrintDialogFn fn) {
    PrintDialogFn previous = std::move(PrintDialogSlot());
    PrintDialogSlot() = std::move(fn);
    return previous;
}

CSaftyDanmenCadDlg::CSaftyDanmenCadDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("安定解析断面図"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 0);

    auto* form = new QGridLayout;
    m_pPaper = new QComboBox(this);
    m_pPaper->setObjectName(QStringLiteral("combo1422"));
    m_pCombo2 = new QComboBox(this);
    m_pCombo2->setObjectName(QStringLiteral("combo1424"));
    m_pCombo2->hide();
    m_pScale = new CZ_Edit(this);
    m_pScale->setObjectName(QStringLiteral("edit1443"));
    m_pScale->SetFormat(CZ_Edit::TypeInteger, 0, kMinScale, kMaxScale);
    form->addWidget(new QLabel(QStringLiteral("図面サイズ"), this), 0, 0);
    form->addWidget(m_pPaper, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("スケール       1："), this), 1, 0);
    form->addWidget(m_pScale, 1, 1);
    left->addLayout(form);

    auto* patterns = new QGroupBox(QStringLiteral("配置パターン"), this);
    auto* patternLayout = new QVBoxLayout(patterns);
    const char16_t* patternTexts[] = {u"パターンＡ", u"パターンＢ", u"パターンＣ", u"手動調整"};
    // The loop index is the pattern number that gets stored, and 3 is the manual one that
    // EnableManualControls tests for. The ids follow on from IDC_PATTERN_A, so they must stay
    // consecutive.
    for (int i = 0; i < 4; ++i) {
        m_pPattern[i] = new QRadioButton(QString::fromUtf16(patternTexts[i]), patterns);
        m_pPattern[i]->setObjectName(QStringLiteral("radio%1").arg(IDC_PATTERN_A + i));
        m_buttons[IDC_PATTERN_A + i] = m_pPattern[i];
        patternLayout->addWidget(m_pPattern[i]);
        // The clicked signal comes from user action and not from setChecked, so loading the
        // controls does not store them again.
        connect(m_pPattern[i], &QRadioButton::clicked, this, &CSaftyDanmenCadDlg::OnPattern);
    }
    left->addWidget(patterns);

    auto* manual = new QGroupBox(QStringLiteral("配置位置の手動調整"), this);
    auto* manualLayout = new QVBoxLayout(manual);
    const char16_t* moveTexts[] = {u"断面図", u"フロー", u"条件・結果表", u"Ｃφ関係図"};
    const int moveIds[] = {IDC_MOVE_DANMEN, IDC_MOVE_FLOW, IDC_MOVE_TABLE, IDC_MOVE_CFAI};
    for (int i = 0; i < 4; ++i) {
        m_pMove[i] = new QCheckBox(QString::fromUtf16(moveTexts[i]), manual);
        m_pMove[i]->setObjectName(QStringLiteral("check%1").arg(moveIds[i]));
        m_buttons[moveIds[i]] = m_pMove[i];
        manualLayout->addWidget(m_pMove[i]);
        connect(m_pMove[i], &QCheckBox::clicked, this, &CSaftyDanmenCadDlg::OnMoveCheck);
    }
    auto* arrows = new QGridLayout;
    const char16_t* arrowTexts[] = {u"↑", u"↓", u"←", u"→"};
    const int arrowIds[] = {IDC_UP, IDC_DOWN, IDC_LEFT, IDC_RIGHT};
    const std::pair<int, int> cells[] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}};
    // The index is the direction passed to OnArrow: 0 up, 1 down, 2 left, 3 right. The key
    // handling in eventFilter uses the same numbers, and cells arranges the buttons as a cross in
    // that order.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf16(arrowTexts[i]), manual);
        b->setObjectName(QStringLiteral("button%1").arg(arrowIds[i]));
        b->setAutoDefault(false);
        b->setMaximumWidth(40);
        m_pArrow[i] = b;
        m_buttons[arrowIds[i]] = b;
        arrows->addWidget(b, cells[i].first, cells[i].second);
        connect(b, &QPushButton::clicked, this, [this, i] { OnArrow(i); });
    }
    manualLayout->addLayout(arrows);
    left->addWidget(manual);
    left->addStretch();

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("A3 印刷"), this);
    print->setAutoDefault(false);
    m_pPrint = print;
    m_buttons[IDC_PRINT_A3] = print;
    auto* ok = new QPushButton(QStringLiteral("CAD出力"), this);
    m_pOK = ok;
    m_buttons[1] = ok;
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setAutoDefault(false);
    buttons->addWidget(print);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    left->addLayout(buttons);

    m_pView = new CadView(this);
    m_pView->setObjectName(QStringLiteral("cad1512"));
    m_pView->setMinimumSize(560, 400);
    m_pView->SetControl(&m_ctrl);
    top->addWidget(m_pView, 1);

    // The activated signal fires only when the user picks an entry, so filling the combo and
    // setting its index in code do not start a refit.
    connect(m_pPaper, &QComboBox::activated, this, &CSaftyDanmenCadDlg::OnPaperChanged);
    connect(m_pScale, &CZ_Edit::valueChanged, this, &CSaftyDanmenCadDlg::OnScaleChanged);
    connect(print, &QPushButton::clicked, this, &CSaftyDanmenCadDlg::OnPrintA3);
    connect(ok, &QPushButton::clicked, this, &CSaftyDanmenCadDlg::OnOK);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves on, the cursor keys move the parts, whichever control has the focus
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

CSaftyDanmenCadDlg::~CSaftyDanmenCadDlg() {
    // The view is a child widget and is deleted by the base class, after the member m_ctrl is
    // already gone. It has to let go of the control here.
    if (m_pView)
        m_pView->SetControl(nullptr);
}

QAbstractButton* CSaftyDanmenCadDlg::Button(int id) const {
    // Searching with find returns null for an unknown id and adds no entry to the map.
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

// Installed at the end of the constructor on the child widgets that exist by then. The filter sees
// a key before the widget does, and returning true keeps it there, so the cursor keys do not
// change the combo, the radio buttons or the edit, and Enter does not press a button.
bool CSaftyDanmenCadDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            focusNextChild();
            return true;
        case Qt::Key_Up:
            OnArrow(0);
            return true;
        case Qt::Key_Down:
            OnArrow(1);
            return true;
        case Qt::Key_Left:
            OnArrow(2);
            return true;
        case Qt::Key_Right:
            OnArrow(3);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The same set goes to the builder and to this dialog, so a position moved by the builder is seen
// here too. Only the pointers are kept, and the set must live as long as the dialog uses it.
void CSaftyDanmenCadDlg::SetData(CConditionList* list, CCase* result, CSaftyDanmen* set) {
    m_builder.SetData(list, result);
    m_builder.SetSaftyDanmen(set);
    m_pSet = set;
}

int CSaftyDanmenCadDlg::DoModal() {
    OnInitDialog();
    return RunCalcModal(this);
}

void CSaftyDanmenCadDlg::OnInitDialog() {
    m_builder.SetScaleIndex(0);
    // The builder needs the stored paper and scale first. The combo is filled afterwards and takes
    // its index from the builder, and the fit comes last because it works on the sheet set up
    // before.
    UpdateSheetData(false);
    InitPaperCombo();
    FitScale();
    RedrawPreview();
}

// Writes a differing fitted scale to the builder and the edit and reports it, so that a caller can
// store it in the set.
bool CSaftyDanmenCadDlg::FitScale() {
    const short fitted = m_builder.FitDanmenScale();
    if (fitted == m_builder.GetScale())
        return false;
    m_builder.SetSheetScale(fitted);
    m_pScale->SetValue(fitted);
    return true;
}

void CSaftyDanmenCadDlg::UpdateSheetData(bool save) {
    if (!m_pSet)
        return;
    sCadDanmenPos& pos = *m_pSet->GetCadPos();
    // Same order as the move check boxes, so index i links a box to its stored flag in both
    // directions.
    int* flags[] = {&pos.m_bMoveDanmen, &pos.m_bMoveFlow, &pos.m_bMoveTable, &pos.m_bMoveCFai};
    if (!save) {
        m_builder.SetPaperIndex(m_pSet->m_nPaper);
        // the typed scale is a 16-bit denominator within the edit's range
        const int scale = std::clamp(m_pSet->m_nScale, kMinScale, kMaxScale);
        m_builder.SetSheetScale(static_cast<short>(scale));
        m_nPattern = pos.m_nPattern;
        for (int i = 0; i < 4; ++i)
            m_bMove[i] = *flags[i];
        m_pPaper->setCurrentIndex(m_builder.GetPaperIndex());
        m_pScale->SetValue(scale);
        for (int i = 0; i < 4; ++i) {
            m_pPattern[i]->setChecked(m_nPattern == i);
            m_pMove[i]->setChecked(m_bMove[i] != 0);
        }
    } else {
        // Stays -1 if no pattern button is checked.
        m_nPattern = -1;
        for (int i = 0; i < 4; ++i) {
            if (m_pPattern[i]->isChecked())
                m_nPattern = i;
            m_bMove[i] = m_pMove[i]->isChecked() ? 1 : 0;
        }
        const int paper = m_pPaper->currentIndex();
        const int scale = std::clamp(static_cast<int>(m_pScale->GetValue()), kMinScale, kMaxScale);
        // The comparison must come before the set is overwritten, or nothing would ever count as
        // changed. This way storing identical values does not mark the site as modified.
        const bool changed = paper != m_pSet->m_nPaper || scale != m_pSet->m_nScale ||
                             m_nPattern != pos.m_nPattern || m_bMove[0] != pos.m_bMoveDanmen ||
                             m_bMove[1] != pos.m_bMoveFlow || m_bMove[2] != pos.m_bMoveTable ||
                             m_bMove[3] != pos.m_bMoveCFai;
        m_builder.SetPaperIndex(paper);
        m_builder.SetSheetScale(static_cast<short>(scale));
        m_pSet->m_nPaper = paper;
        m_pSet->m_nScale = scale;
        pos.m_nPattern = m_nPattern;
        for (int i = 0; i < 4; ++i)
            *flags[i] = m_bMove[i];
        if (changed)
            CSaftyDanmenDlg::MarkSiteModified();
    }
    // Runs last because it reads the pattern from the stored position, which has only just been
    // written when saving.
    EnableManualControls();
}

void CSaftyDanmenCadDlg::EnableManualControls() {
    const bool manual = m_pSet && m_pSet->GetCadPos()->m_nPattern == 3;
    for (int i = 0; i < 4; ++i) {
        m_pArrow[i]->setEnabled(manual);
        m_pMove[i]->setEnabled(manual);
    }
}

void CSaftyDanmenCadDlg::InitPaperCombo() {
    m_pPaper->clear();
    // The position in the list is the paper index, so the combo index can be stored and restored
    // without translation.
    for (int i = 0; i <= 4; ++i)
        m_pPaper->addItem(CCadExport::GetPaper(i).GetLabel());
    m_pPaper->setCurrentIndex(m_builder.GetPaperIndex());
}

void CSaftyDanmenCadDlg::RedrawPreview() {
    m_builder.SetCadCtrl(&m_ctrl);
    m_builder.DrawDanmenList();
    m_ctrl.ZoomAll();
}

void CSaftyDanmenCadDlg::OnPaperChanged() {
    // The first call hands the new paper or pattern to the builder, which FitScale needs for its
    // result. If the scale then changes, the second call stores the fitted value in the set.
    UpdateSheetData(true);
    if (FitScale())
        UpdateSheetData(true);
    RedrawPreview();
    m_ctrl.Redraw();
}

void CSaftyDanmenCadDlg::OnPattern() {
    OnPaperChanged();
}

void CSaftyDanmenCadDlg::OnScaleChanged() {
    // a typed scale is the user's, whether the sections fit or not
    UpdateSheetData(true);
    RedrawPreview();
    m_ctrl.Redraw();
}

void CSaftyDanmenCadDlg::OnArrow(int direction) {
    if (!m_pSet)
        return;
    // A copy, not a reference, because MovePart changes the position in this same set. Only a real
    // change in one of the four points marks the site as modified.
    const sCadDanmenPos before = *m_pSet->GetCadPos();
    m_builder.MovePart(direction);
    const sCadDanmenPos& after = *m_pSet->GetCadPos();
    if (before.m_ptDanmen != after.m_ptDanmen || before.m_ptFlow != after.m_ptFlow ||
        before.m_ptTable != after.m_ptTable || before.m_ptCFai != after.m_ptCFai)
        CSaftyDanmenDlg::MarkSiteModified();
    RedrawPreview();
    m_ctrl.Redraw();
}

void CSaftyDanmenCadDlg::OnMoveCheck() {
    // Ticking a part moves nothing yet, so no redraw is needed. The flags have to be in the set
    // because MovePart is given only a direction.
    UpdateSheetData(true);
}

void CSaftyDanmenCadDlg::OnOK() {
    CAppSystemData* settings = SettingsSlot();
    CMainFrame* frame = CMainFrame::FindMainFrame();
    const QString path = CCadExportDlg::SaveDrawingAs(
        m_ctrl, this, frame, frame ? frame->Site().strFilePath : QString(),
        settings ? settings->m_strLastExport : QString(), settings ? settings->m_strDefaultCad : QString());
    // An empty path leaves the remembered folder as it was. Otherwise just the folder is kept,
    // without the file name, and written out at once.
    if (!path.isEmpty() && settings) {
        settings->m_strLastExport = QFileInfo(path).absolutePath();
        settings->Save();
    }
    accept();
}

void CSaftyDanmenCadDlg::OnPrintA3() {
    QPrinter printer(QPrinter::HighResolution);
    if (!RunPrintDialog(printer, this))
        return;
    // Set after the print dialog, so A3 landscape replaces any page format chosen there, and
    // before the painter begins. With the full page, the origin is the corner of the paper and not
    // that of the printable area.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A3));
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Merolith"));
    CPdfPrintFile<QPrinter> pdfFile(printer);
    if (pdfFile.Failed()) {
        AfxMessageBox(CInsAll3::PrintFailedText(printer), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QPainter painter;
    bool ok = painter.begin(&printer);
    if (ok) {
        m_builder.DrawToDC(&painter);
        // The painter has to end before Finish, because the output is complete only then and
        // Finish passes the PDF bytes on for correction. Finish is also called when painting
        // failed and gets that result through ok.
        ok = painter.end();
    }
    ok = pdfFile.Finish(ok, [](QByteArray& pdf) { CInsAll3::MendPdfText(pdf); });
    if (!ok)
        AfxMessageBox(CInsAll3::PrintFailedText(printer), MB_OK | MB_ICONEXCLAMATION);
}
