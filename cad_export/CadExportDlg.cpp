/*
 * Lets the user choose what a CAD sheet shows, previews it and saves it. The dialog holds one
 * builder and one drawing control: a change of paper, scale, title, datum level, table side or
 * switch leads to Preview, which copies the widgets into the builder and draws the case anew into
 * the control. OnOK saves that same control, so the file holds what the last preview drew. The
 * data setters must be called before DoModal, because OnInitDialog derives the locked rows and the
 * automatic level from that data. Two replaceable hooks stand in for the save dialog and the modal
 * loop when they are set.
 */
#include "CadExportDlg.h"

#include "Site.h"
#include "Case.h"
#include "CadView.h"
#include "ConditionList.h"
#include "DialogKeys.h"
#include "Henkan.h"
#include "MessageBox.h"
#include "PathUtil.h"
#include "Shapes.h"
#include "ShowInfo.h"
#include "SpreadSheet7.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

const QColor kLockedColour(208, 208, 208);
const QColor kOpenColour(255, 255, 208);

// The save dialog's entries: description and extension, in filter order. Only the formats the
// drawing control writes are offered.
struct FilterEntry {
    const char16_t* text;
    const char* ext;
};
// The order matters: positions in this table are matched with positions in SaveRequest::filters,
// and the first entry is the fallback for an unknown extension.
constexpr FilterEntry kFilters[] = {{u"ORVANE5 ﾌｧｲﾙ(*.orv)", "orv"}, {u"DXF ﾌｧｲﾙ(*.dxf)", "dxf"}};

CCadExportDlg::SaveDialogFn& SaveDialogSlot() {
    static CCadExportDlg::SaveDialogFn fn;
    return fn;
}

CCadExportDlg::ModalRunner& ModalRunnerSlot() {
    static CCadExportDlg::ModalRunner fn;
    return fn;
}

// Returns the chosen path, or an empty string when the user cancels. An installed hook replaces
// the Qt dialog entirely.
QString RunSaveDialog(QWidget* owner, const CCadExportDlg::SaveRequest& r) {
    if (SaveDialogSlot())
        return SaveDialogSlot()(owner, r);
    QFileDialog dlg(owner, QString(),
                    r.folder.isEmpty() ? r.fileName : r.folder + QLatin1Char('/') + r.fileName);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(r.filters);
    // filterIndex counts from 1 and is clamped into the list: 2 gives position 1, the DXF entry,
    // and 0 or less gives position 0. The list must not be empty, or the clamp would have its
    // bounds reversed.
    const int at = std::clamp(r.filterIndex, 1, static_cast<int>(r.filters.size())) - 1;
    dlg.selectNameFilter(r.filters.value(at));
    dlg.setDefaultSuffix(QString::fromLatin1(kFilters[at].ext));
    // the suffix follows the entry the user picks
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &r](const QString& filter) {
        const int i = static_cast<int>(r.filters.indexOf(filter));
        if (i >= 0)
            dlg.setDefaultSuffix(QString::fromLatin1(kFilters[i].ext));
    });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

} // namespace

// Hands back the previous hook so that the caller can put it back afterwards; an empty function
// restores the Qt dialog.
CCadExportDlg::SaveDialogFn CCadExportDlg::SetSaveDialog(SaveDialogFn fn) {
    SaveDialogFn previous = std::move(SaveDialogSlot());
    SaveDialogSlot() = std::move(fn);
    return previous;
}

CCadExportDlg::ModalRunner CCadExportDlg::SetModalRunner(ModalRunner fn) {
    ModalRunner previous = std::move(ModalRunnerSlot());
    ModalRunnerSlot() = std::move(fn);
    return previous;
}

CCadExportDlg::CCadExportDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("CADデータに保存"));
    BuildControls();
    InstallEnterMovesFocus(this);
}

// The view is a child widget, which Qt deletes only in the base destructor, after the members are
// gone. Detaching the control here keeps the view from holding a pointer to a destroyed m_ctrl.
CCadExportDlg::~CCadExportDlg() {
    if (m_pView)
        m_pView->SetControl(nullptr);
}

void CCadExportDlg::SetData(CConditionList* list, CCase* pCase) {
    m_builder.SetData(list, pCase);
}

void CCadExportDlg::SetRepeatData(CRepeatList* list, CArcCase* arcCase) {
    m_builder.SetRepeatData(list, arcCase);
}

void CCadExportDlg::SetTansuiArc(CTansuiArc* tansui) {
    m_builder.SetTansuiArc(tansui);
}

void CCadExportDlg::SetTaisakukou(CTaisakukou* works) {
    m_builder.SetTaisakukou(works);
}

void CCadExportDlg::SetSliceInfoFlags(sSliceInfoShow* flags) {
    m_builder.SetSliceInfoFlags(flags);
}

// Runs in the constructor, before there is any data, so it only builds and connects the widgets;
// OnInitDialog fills in what depends on the case.
void CCadExportDlg::BuildControls() {
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 0);

    auto* form = new QGridLayout;
    left->addLayout(form);
    m_pTitle = new QLineEdit(this);
    m_pTitle->setObjectName(QStringLiteral("edit1564"));
    m_pPaper = new QComboBox(this);
    m_pPaper->setObjectName(QStringLiteral("combo1422"));
    m_pScale = new QComboBox(this);
    m_pScale->setObjectName(QStringLiteral("combo1424"));
    form->addWidget(new QLabel(QStringLiteral("タイトル"), this), 0, 0);
    form->addWidget(m_pTitle, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("図面サイズ"), this), 1, 0);
    form->addWidget(m_pPaper, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("スケール"), this), 2, 0);
    form->addWidget(m_pScale, 2, 1);

    auto* dlGroup = new QGroupBox(QStringLiteral("DL標高の設定"), this);
    auto* dlLayout = new QHBoxLayout(dlGroup);
    m_pAutoDL = new QCheckBox(QStringLiteral("自動設定"), dlGroup);
    m_pDL = new QLineEdit(dlGroup);
    m_pDL->setObjectName(QStringLiteral("edit1569"));
    dlLayout->addWidget(m_pAutoDL);
    dlLayout->addWidget(new QLabel(QStringLiteral("DL ="), dlGroup));
    dlLayout->addWidget(m_pDL);
    dlLayout->addWidget(new QLabel(QStringLiteral("(m)"), dlGroup));
    left->addWidget(dlGroup);

    auto* onOff = new QHBoxLayout;
    auto* allOn = new QPushButton(QStringLiteral("全ON"), this);
    auto* allOff = new QPushButton(QStringLiteral("全OFF"), this);
    // Push buttons in a QDialog are auto-default, so Enter could press one of these; that is
    // switched off here and for the close button.
    allOn->setAutoDefault(false);
    allOff->setAutoDefault(false);
    onOff->addWidget(allOn);
    onOff->addWidget(allOff);
    onOff->addStretch();
    left->addLayout(onOff);

    m_pGrid = new CSpreadSheet7(this);
    m_pGrid->setObjectName(QStringLiteral("grid1565"));
    m_pGrid->SetMaxCols(3);
    m_pGrid->SetMaxRows(CCadExport::PartCount);
    m_pGrid->SetText(1, 0, QStringLiteral("出力"));
    m_pGrid->SetText(2, 0, QStringLiteral("項目"));
    m_pGrid->SetText(3, 0, QStringLiteral("レイヤ名"));
    m_pGrid->SetCheckBoxCell(1, CSpreadSheet7::All);
    m_pGrid->SetColWidth(1, 4);
    m_pGrid->SetColWidth(2, 12);
    m_pGrid->SetColWidth(3, 12);
    // Grid row 0 holds the headings, so part p stands on row p + 1: topography (0) on row 1, the
    // frame (16) on row 17. The other loops over the parts use the same offset.
    for (int part = 0; part < CCadExport::PartCount; ++part) {
        m_pGrid->SetText(2, part + 1, CCadExport::GetPartLayerTitle(part));
        m_pGrid->SetText(3, part + 1, CCadExport::GetPartLayerName(part));
    }
    m_pGrid->SetBlockLock(2, 1, 3, CCadExport::PartCount, true);
    left->addWidget(m_pGrid, 1);

    auto* side = new QGroupBox(QStringLiteral("土質表の位置設定"), this);
    auto* sideLayout = new QHBoxLayout(side);
    m_pLeft = new QRadioButton(QStringLiteral("左側"), side);
    m_pRight = new QRadioButton(QStringLiteral("右側"), side);
    sideLayout->addWidget(m_pLeft);
    sideLayout->addWidget(m_pRight);
    left->addWidget(side);

    auto* buttons = new QHBoxLayout;
    m_pOK = new QPushButton(QStringLiteral("CAD出力"), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_pOK);
    buttons->addWidget(close);
    left->addLayout(buttons);

    m_pView = new CadView(this);
    m_pView->setObjectName(QStringLiteral("cad1512"));
    m_pView->setMinimumSize(480, 340);
    m_pView->SetControl(&m_ctrl);
    top->addWidget(m_pView, 1);

    // The signals activated and clicked fire on user action only, so OnInitDialog can fill the
    // boxes and set the buttons without starting a preview for each change.
    connect(m_pPaper, &QComboBox::activated, this, &CCadExportDlg::OnPaperChanged);
    connect(m_pScale, &QComboBox::activated, this, &CCadExportDlg::OnScaleChanged);
    connect(m_pTitle, &QLineEdit::editingFinished, this, &CCadExportDlg::OnTitleEdited);
    connect(m_pAutoDL, &QCheckBox::clicked, this, &CCadExportDlg::OnAutoDL);
    connect(m_pDL, &QLineEdit::editingFinished, this, &CCadExportDlg::OnDLEdited);
    connect(allOn, &QPushButton::clicked, this, &CCadExportDlg::OnAllOn);
    connect(allOff, &QPushButton::clicked, this, &CCadExportDlg::OnAllOff);
    connect(m_pLeft, &QRadioButton::clicked, this, &CCadExportDlg::Preview);
    connect(m_pRight, &QRadioButton::clicked, this, &CCadExportDlg::Preview);
    connect(m_pGrid, &CSpreadSheet7::buttonClicked, this, &CCadExportDlg::OnGridClicked);
    connect(m_pOK, &QPushButton::clicked, this, &CCadExportDlg::OnOK);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

int CCadExportDlg::DoModal() {
    OnInitDialog();
    if (ModalRunnerSlot())
        return ModalRunnerSlot()(*this);
    return exec();
}

// Takes the lowest valid point of all topography shapes and puts it through RoundDown with 10.0.
// Without a list or a valid point the level is 0.
double CCadExportDlg::AutomaticDL(const CConditionList* list) {
    if (!list)
        return 0.0;
    double lowest = DVK_NODATA;
    bool any = false;
    for (int i = 0; i < list->GetShapeSize(SHAPE_TOPOGRAPH); ++i) {
        const CShape* topo = list->GetShape(SHAPE_TOPOGRAPH, i);
        if (!topo)
            continue;
        // The flag makes the first valid point count unconditionally, so the no-data start value
        // is never compared with an elevation.
        for (const CDPoint& p : topo->ValidPoints())
            if (!any || p.y < lowest) {
                lowest = p.y;
                any = true;
            }
    }
    return any ? RoundDown(lowest, 10.0) : 0.0;
}

// Gives the 1-based filter position for an extension in any letter case: "DXF" gives 2. The loop
// skips entry 0 because "orv" and unknown extensions both end in the fallback 1.
int CCadExportDlg::FilterIndexOf(const QString& extension) {
    const QString ext = extension.toLower();
    for (int i = 1; i < static_cast<int>(std::size(kFilters)); ++i)
        if (ext == QLatin1String(kFilters[i].ext))
            return i + 1;
    return 1;
}

void CCadExportDlg::OnInitDialog() {
    m_nPaperIndex = m_builder.GetPaperIndex();
    m_nScaleIndex = m_builder.GetScaleIndex();
    m_pTitle->setText(m_builder.GetTitle());
    m_pAutoDL->setChecked(true);
    // The locks come before WriteSwitches below, since they turn off the builder's switches of
    // locked parts and the grid must show that result.
    ApplyLocks();
    m_pDL->setEnabled(!m_pAutoDL->isChecked());
    m_pDL->setText(QString::asprintf("%.1f", AutomaticDL(m_builder.GetConditionList())));
    m_pPaper->clear();
    for (int i = 0; i < CCadExport::kPaperCount; ++i)
        m_pPaper->addItem(CCadExport::GetPaper(i).GetLabel());
    m_pPaper->setCurrentIndex(m_nPaperIndex);
    m_pScale->clear();
    for (int i = 0; i < CCadExport::kScaleCount; ++i)
        m_pScale->addItem(QStringLiteral("1:%1").arg(CCadExport::GetScaleAt(i)));
    m_pScale->setCurrentIndex(m_nScaleIndex);
    WriteSwitches();
    // A side of -1 checks neither button, and Preview then reads -1 back, meaning no side.
    const int sideIndex = m_builder.GetTableSide();
    m_pLeft->setChecked(sideIndex == 0);
    m_pRight->setChecked(sideIndex == 1);
    Preview();
}

bool CCadExportDlg::IsRowLocked(int row) const {
    return row >= 1 && row <= CCadExport::PartCount && m_bLocked[row - 1];
}

// Locks the parts for which the case has nothing to draw. A locked part also loses its switch; an
// open one keeps the switch it had.
void CCadExportDlg::ApplyLocks() {
    CCase* pCase = m_builder.GetCase();
    CConditionList* list = m_builder.GetConditionList();
    const sSliceInfoShow* info = m_builder.GetSliceInfoFlags();
    // Must come first: the repeat, countermeasure and planned-stage flags read below are worked
    // out by this call.
    m_builder.DecideCaseFlags();
    const bool repeat = m_builder.IsRepeatCase();
    std::fill(std::begin(m_bLocked), std::end(m_bLocked), false);
    auto count = [&](int kind) {
        if (!pCase)
            return 0;
        CShapeArray shapes;
        return pCase->GetShapeActiveList(kind, list, &shapes);
    };
    CDPoint p1, p2;
    // A crack counts only when both of its end points are valid.
    const bool crack =
        pCase && pCase->GetCrackCoordinates(list, p1, p2, -1) && p1.IsValidPoint() && p2.IsValidPoint();
    m_bLocked[CCadExport::PartLoads] = count(SHAPE_OVERLOAD) == 0;
    m_bLocked[CCadExport::PartCracks] = !crack;
    m_bLocked[CCadExport::PartBorings] = count(SHAPE_BORING) == 0;
    m_bLocked[CCadExport::PartContour] = !repeat;
    m_bLocked[CCadExport::PartCountermeasure] = !m_builder.HasCountermeasureLayer();
    m_bLocked[CCadExport::PartSlices] = !info || repeat || m_builder.HasPlannedStageFlag();
    // The slice lock is already set when info is null, so the test stops before info is
    // dereferenced; slice information also needs at least one value to be shown.
    m_bLocked[CCadExport::PartSliceInfo] = m_bLocked[CCadExport::PartSlices] || !info->IsAnyValueShown();
    m_bLocked[CCadExport::PartSoilTable] = !list || list->GetStratumPropSize() < 1;
    for (int part = 0; part < CCadExport::PartCount; ++part) {
        const int row = part + 1;
        if (m_bLocked[part]) {
            m_pGrid->SetBlockBackColor(1, row, 3, row, kLockedColour);
            m_builder.SetPartSwitch(part, false);
        } else {
            m_pGrid->SetBackColor(1, row, Qt::white);
            m_pGrid->SetBlockBackColor(2, row, 3, row, kOpenColour);
        }
        m_pGrid->SetLock(1, row, m_bLocked[part]);
    }
}

void CCadExportDlg::WriteSwitches() {
    // While this flag is set OnGridClicked returns at once, so a click signal raised by writing
    // the cells cannot start a preview with the grid half written.
    m_bGridUpdating = true;
    for (int part = 0; part < CCadExport::PartCount; ++part)
        m_pGrid->SetValue(1, part + 1, m_builder.GetPartSwitch(part) ? 1.0 : 0.0);
    m_bGridUpdating = false;
}

// The grid is the source here: each switch in the builder is overwritten by its cell, and a locked
// part reads as off whatever its cell holds.
void CCadExportDlg::ReadSwitches() {
    for (int part = 0; part < CCadExport::PartCount; ++part)
        m_builder.SetPartSwitch(part, !m_bLocked[part] && m_pGrid->GetValue(1, part + 1, 0.0) == 1.0);
}

// Every setting goes into the builder before SetCadCtrl, because that call starts the drawing on
// the chosen paper and centres the model at the chosen scale. A later change would not reach the
// sheet already set up.
void CCadExportDlg::Preview() {
    m_builder.SetScaleIndex(m_nScaleIndex);
    m_builder.SetPaperIndex(m_nPaperIndex);
    m_builder.SetTitle(m_pTitle->text());
    ReadSwitches();
    m_builder.SetTableSide(m_pLeft->isChecked() ? 0 : m_pRight->isChecked() ? 1 : -1);
    // Empty or unreadable text leaves ok false, and the level becomes kNoLevel, so no datum line
    // is drawn.
    bool ok = false;
    const double dl = m_pDL->text().trimmed().toDouble(&ok);
    m_builder.SetDLLevel(ok ? dl : CCadExport::kNoLevel);
    m_builder.SetCadCtrl(&m_ctrl);
    m_builder.DrawCase();
    m_ctrl.ZoomAll();
    m_ctrl.Redraw();
}

void CCadExportDlg::OnPaperChanged(int index) {
    m_nPaperIndex = index;
    Preview();
}

void CCadExportDlg::OnScaleChanged(int index) {
    m_nScaleIndex = index;
    Preview();
}

void CCadExportDlg::OnTitleEdited() {
    Preview();
}

void CCadExportDlg::OnAutoDL() {
    m_pDL->setEnabled(!m_pAutoDL->isChecked());
    // Switching automatic mode off leaves the last computed level in the field as the starting
    // value for editing.
    if (m_pAutoDL->isChecked())
        m_pDL->setText(QString::asprintf("%.1f", AutomaticDL(m_builder.GetConditionList())));
    Preview();
}

// Normalises a typed level to one decimal before the preview reads it back: "12.34" becomes
// "12.3", and the datum line is drawn at 12.3. In automatic mode the field is left alone.
void CCadExportDlg::OnDLEdited() {
    if (m_pAutoDL->isChecked())
        return;
    bool ok = false;
    const double dl = m_pDL->text().trimmed().toDouble(&ok);
    // an empty or unreadable entry means no datum line
    m_pDL->setText(ok ? QString::asprintf("%.1f", dl) : QString());
    Preview();
}

void CCadExportDlg::OnAllOn() {
    for (int part = 0; part < CCadExport::PartCount; ++part)
        if (!m_bLocked[part])
            m_builder.SetPartSwitch(part, true);
    // The grid has to be written before Preview, which reads the switches back from it; otherwise
    // the old ticks would undo the change. OnAllOff keeps the same order.
    WriteSwitches();
    Preview();
}

void CCadExportDlg::OnAllOff() {
    for (int part = 0; part < CCadExport::PartCount; ++part)
        m_builder.SetPartSwitch(part, false);
    WriteSwitches();
    Preview();
}

// Only the check box column changes the output. The new state is not taken from the arguments, as
// Preview reads the whole column.
void CCadExportDlg::OnGridClicked(long col, long, short) {
    if (m_bGridUpdating || col != 1)
        return;
    Preview();
}

// Asks for a path, saves the control there and reports the outcome. An empty result means that the
// user cancelled; a chosen path is returned whatever SaveFile reports. Without a site path the
// suggested name is the untitled one, and without a default extension it is "orv".
QString CCadExportDlg::SaveDrawingAs(CZ_Orv5Gen6& control, QWidget* dialog, QWidget* owner,
                                     const QString& sitePath, const QString& folder,
                                     const QString& defaultCad) {
    const QString name = sitePath.isEmpty() ? QStringLiteral("無題") : GetSingleFileNameNoExt(sitePath);
    const QString ext = defaultCad.isEmpty() ? QStringLiteral("orv") : defaultCad;
    SaveRequest request;
    request.fileName = name;
    request.folder = folder;
    for (const FilterEntry& f : kFilters)
        request.filters << QString::fromUtf16(f.text);
    request.filterIndex = FilterIndexOf(ext);
    // The dialog stays disabled during both the save dialog and the message that follows. An early
    // return added before the matching call below would leave it disabled.
    if (dialog)
        dialog->setEnabled(false);
    const QString path = RunSaveDialog(owner, request);
    if (!path.isEmpty()) {
        // the file is complete on disk before the user is told so; a failed save says why
        if (control.SaveFile(path) == CAD_FILE_OK)
            AfxMessageBox(QStringLiteral("CAD出力が完了しました"), MB_OK);
        else
            AfxMessageBox(control.GetLastMessage(), MB_OK | MB_ICONEXCLAMATION);
    }
    if (dialog)
        dialog->setEnabled(true);
    return path;
}

// Closes the dialog with Accepted even when the save dialog was cancelled; the folder then keeps
// its former value, and the caller stores that one again.
void CCadExportDlg::OnOK() {
    const QString path =
        SaveDrawingAs(m_ctrl, this, m_pSaveOwner, m_strSitePath, m_strFolder, m_strDefaultCad);
    if (!path.isEmpty()) {
        m_strFolder = QFileInfo(path).absolutePath();
        m_strLastPath = path;
    }
    accept();
}
