/*
 * Builds and runs two dialogs: one turns layers of a CAD drawing into model data, the other picks
 * a case of a loaded site file. In the CAD dialog a chosen file goes to m_control, its layer names
 * fill four lists, and DrawPreview reads the chosen layers through m_converter. Drawing also
 * writes results into the model that QuorInModel() shares, and OK converts the layers. A site file
 * must be loaded before its case dialog is built, because that dialog reads the model;
 * QuorInChooseCase comes last. Dialogs and file choice go through replaceable handlers.
 */
#include "QuorInUi.h"

#include "CadFile.h"
#include "CadView.h"
#include "Case.h"
#include "ConditionList.h"
#include "MessageBox.h"
#include "QuorInModel.h"
#include "QuorInText.h"
#include "Shapes.h"
#include "Z_QuorIn.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <cmath>
#include <cstring>

namespace {
// Serves both as the first entry of each layer list and as the marker that LayerNames turns back
// into an empty name, so both places must use the same text.
const QString kUnset = QStringLiteral("(未設定)");

// A function-local static is built on first use, so a handler can be installed even during static
// initialisation. While it is empty, RunModal shows the real dialog.
QuorInModalHandler& ModalHandler() {
    static QuorInModalHandler handler;
    return handler;
}
QuorInFileHandler& FileHandler() {
    static QuorInFileHandler handler;
    return handler;
}

// A caller without a Qt application (a plain C program) gets one for the library's dialogs.
void EnsureApplication() {
    // Qt allows one application object per process, so one made by the caller is used as it is.
    if (QApplication::instance())
        return;
    // QApplication keeps references to argc and argv for its whole life, so these are static
    // rather than locals that would vanish on return.
    static int argc = 1;
    static char name[] = "Z_QuorIn10";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

int RunModal(QDialog& dialog) {
    if (ModalHandler())
        return ModalHandler()(dialog);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// "desc|pattern|desc|pattern||" to the Qt form "desc (pattern);;...".
QString QtFilter(const QString& filter) {
    // SkipEmptyParts drops the empty pieces after the closing "||", so the rest pairs up as
    // description and pattern. "DXF|*.dxf||" leaves two parts and gives one pass of the loop; an
    // unpaired last part is ignored.
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // Qt separates patterns by spaces. "*.d45; *.dw4" gets a double space here, which
        // simplified() then reduces to one.
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + pattern.simplified() + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

// An empty result means that nothing was chosen. The caption reaches the Qt dialog only; an
// installed handler does not receive it.
QString ChooseFile(const QString& filter, const QString& folder, const QString& caption) {
    if (FileHandler())
        return FileHandler()(filter, folder);
    return QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
}

bool ParseDouble(const QLineEdit* edit, double* value) {
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    if (ok && std::isfinite(v))
        *value = v;
    return ok && std::isfinite(v);
}
} // namespace

// Passing an empty function brings the real dialogs back, because RunModal tests the handler at
// each call.
void QuorInSetModalHandler(QuorInModalHandler handler) {
    ModalHandler() = std::move(handler);
}
void QuorInSetFileHandler(QuorInFileHandler handler) {
    FileHandler() = std::move(handler);
}

// Forwards paint events to the owning dialog. A repaint is more than drawing: DrawPreview may also
// renew the automatic bottom, the fields and the slip surface.
class CCadPreview : public QWidget {
public:
    CCadPreview(CCadInsertDlg* dlg, QWidget* parent) : QWidget(parent), m_pDlg(dlg) {
        setMinimumSize(390, 245);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_pDlg->DrawPreview(p, rect());
    }

private:
    // Not owned. The dialog passes itself as parent too, so it deletes this widget and outlives
    // it.
    CCadInsertDlg* m_pDlg;
};

// The order topography, strata, water level, slip surface is shared by rowFlags, the labels, the
// lists and the layer names read in DrawPreview, so it has to change in all of them together.
CCadInsertDlg::CCadInsertDlg(const QString& initialFolder, const int rowFlags[4], int offerSxfStep,
                             int offerDwg, int showBottom, int controlOption, QWidget* parent)
    : QDialog(parent), m_strInitialFolder(initialFolder), m_nOfferSxfStep(offerSxfStep),
      m_nOfferDwg(offerDwg) {
    setWindowTitle(QStringLiteral("CADから挿入"));
    auto* grid = new QGridLayout(this);
    m_pView = new CadView(this);
    m_pView->SetControl(&m_control);
    m_pView->setMinimumSize(390, 255);
    m_pPreview = new CCadPreview(this, this);
    grid->addWidget(m_pView, 0, 0, 3, 1);
    grid->addWidget(m_pPreview, 3, 0, 3, 1);

    auto* open = new QPushButton(QStringLiteral("ファイルを開く"), this);
    connect(open, &QPushButton::clicked, this, &CCadInsertDlg::OnOpenFile);
    grid->addWidget(open, 0, 1);

    auto* layers = new QGroupBox(QStringLiteral("レイヤー選択"), this);
    auto* lg = new QGridLayout(layers);
    const char* labels[] = {"地形", "地層", "水位", "すべり面"};
    for (int i = 0; i < 4; ++i) {
        m_pLabels[i] = new QLabel(QString::fromUtf8(labels[i]), layers);
        m_pLists[i] = new QComboBox(layers);
        lg->addWidget(m_pLabels[i], 2 * i, 0);
        lg->addWidget(m_pLists[i], 2 * i + 1, 0);
        // An unwanted row is hidden rather than left out, so LayerNames can still read all four
        // lists.
        m_pLabels[i]->setVisible(rowFlags[i] != 0);
        m_pLists[i]->setVisible(rowFlags[i] != 0);
        connect(m_pLists[i], &QComboBox::currentIndexChanged, this, [this] { RefreshPreview(); });
    }
    grid->addWidget(layers, 1, 1);

    auto* correct = new QGroupBox(QStringLiteral("補正"), this);
    auto* cg = new QGridLayout(correct);
    auto edit = [this](QWidget* parentWidget) {
        auto* e = new QLineEdit(parentWidget);
        e->setAlignment(Qt::AlignRight);
        // Lets eventFilter see the Enter key and the loss of focus, which is when typed values are
        // taken over.
        e->installEventFilter(this);
        return e;
    };
    m_pScale = edit(correct);
    m_pMinimum = new QCheckBox(QStringLiteral("地形座標の最小値を指定"), correct);
    m_pOffsetX = edit(correct);
    m_pOffsetY = edit(correct);
    cg->addWidget(new QLabel(QStringLiteral("倍率"), correct), 0, 0);
    cg->addWidget(m_pScale, 0, 1);
    cg->addWidget(m_pMinimum, 1, 0, 1, 2);
    cg->addWidget(new QLabel(QStringLiteral("x"), correct), 2, 0);
    cg->addWidget(m_pOffsetX, 2, 1);
    cg->addWidget(new QLabel(QStringLiteral("y"), correct), 3, 0);
    cg->addWidget(m_pOffsetY, 3, 1);
    grid->addWidget(correct, 2, 1);

    auto* bottom = new QGroupBox(this);
    auto* bg = new QGridLayout(bottom);
    m_pAutoBottom = new QCheckBox(QStringLiteral("底面標高を自動設定"), bottom);
    m_pBottom = edit(bottom);
    bg->addWidget(m_pAutoBottom, 0, 0, 1, 2);
    bg->addWidget(new QLabel(QStringLiteral("yb"), bottom), 1, 0);
    bg->addWidget(m_pBottom, 1, 1);
    bottom->setVisible(showBottom != 0);
    grid->addWidget(bottom, 3, 1);

    // The clicked signal comes from the user's clicks and not from setChecked, so WriteFields can
    // set the boxes from within DrawPreview without starting another refresh.
    for (QCheckBox* box : {m_pMinimum, m_pAutoBottom})
        connect(box, &QCheckBox::clicked, this, [this] {
            UpdateEnables();
            RefreshPreview();
        });

    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of these two while the focus is elsewhere.
    m_pOk->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(m_pOk, &QPushButton::clicked, this, [this] {
        if (OnOK())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(m_pOk, 4, 1);
    grid->addWidget(cancel, 5, 1);

    m_control.SetMode(controlOption);
    m_dBottom = QuorInModel().dModelBottom;
    // The fields must hold text before UpdateEnables runs: it calls ReadFields, and an empty field
    // would bring up the number message while the dialog is still being built.
    WriteFields();
    UpdateEnables();
}

CCadInsertDlg::~CCadInsertDlg() {
    // The view is a child widget, deleted by the base class destructor after the member m_control
    // is already gone. Detaching it here keeps it from holding a pointer to a destroyed control.
    m_pView->SetControl(nullptr);
}

QString CCadInsertDlg::FileFilter(int offerSxfStep, int offerDwg) {
    const QString orv = QStringLiteral("ORVANE5 ﾌｧｲﾙ(*.orv)|*.orv|");
    const QString dwg = QStringLiteral("DWG ﾌｧｲﾙ(*.dwg)|*.dwg|");
    const QString dxf = QStringLiteral("DXF ﾌｧｲﾙ(*.dxf)|*.dxf|");
    const QString sxf = QStringLiteral("SXF ﾌｧｲﾙ (*.sfc)|*.sfc|STEP AP202 ﾌｧｲﾙ (*.p21)|*.p21|");
    const QString all = QStringLiteral("全てのﾌｧｲﾙ(*.*)|*.*||");
    // a format the drawing library cannot read is not offered, whatever the caller asks
    const bool dwgRead = offerDwg && CadCanRead(CadFormat::Dwg);
    // The SXF text carries both the .sfc and the .p21 entry, so both formats must be readable
    // before either is offered.
    const bool sxfRead = offerSxfStep && CadCanRead(CadFormat::Sfc) && CadCanRead(CadFormat::P21);
    return orv + (dwgRead ? dwg : QString()) + dxf + (sxfRead ? sxf : QString()) + all;
}

// Cause 1 has no case of its own and gets the default text for an unknown cause. OpenCadFile
// produces the causes 1, 2, 3 and 5.
QString CCadInsertDlg::FileErrorText(int cause) {
    switch (cause) {
    case 0:
        return QStringLiteral("正常処理です。");
    case 2:
        return QStringLiteral("ファイルが見つかりませんでした。");
    case 3:
        return QStringLiteral("パスの一部またはすべてが無効です。");
    case 4:
        return QStringLiteral("開いているファイル数の制限を超えました。");
    case 5:
        return QStringLiteral("ファイルにアクセスできませんでした。");
    case 6:
        return QStringLiteral("無効なファイルハンドルを使用しようとしました。");
    case 7:
        return QStringLiteral("現在の作業ディレクトリは削除できません。");
    case 8:
        return QStringLiteral("ディレクトリエントリがこれ以上ありません。");
    case 9:
        return QStringLiteral("ファイルポインターを設定しようとしてエラーが発生しました。");
    case 10:
        return QStringLiteral("ハードウェアエラーが発生しました。");
    case 11:
        return QStringLiteral("共有領域がロックされました。 (他アプリが使用中です。)");
    case 12:
        return QStringLiteral("既にロックされている領域をロックしようとしました。");
    case 13:
        return QStringLiteral("ディスクの空き領域がありません。");
    case 14:
        return QStringLiteral("ファイルの末尾に達しました。");
    default:
        return QStringLiteral("原因不明のエラーです。");
    }
}

void CCadInsertDlg::OnOpenFile() {
    const QString ext =
        QuorInModel().strDefaultExt.isEmpty() ? QStringLiteral("orv") : QuorInModel().strDefaultExt;
    QString filter = QtFilter(FileFilter(m_nOfferSxfStep, m_nOfferDwg));
    // The stored extension's type comes first.
    QStringList entries = filter.split(QStringLiteral(";;"));
    // QtFilter ends each entry with its pattern in brackets, so a stored "dxf" is found by the
    // ending "(*.dxf)" in either letter case. If that type is not on offer, the order stays as it
    // is.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].endsWith(QStringLiteral("(*.") + ext + QLatin1Char(')'), Qt::CaseInsensitive)) {
            entries.move(i, 0);
            break;
        }
    const QString path = ChooseFile(entries.join(QStringLiteral(";;")), m_strInitialFolder, QString());
    if (!path.isEmpty())
        OpenCadFile(path);
}

bool CCadInsertDlg::OpenCadFile(const QString& path) {
    QFile file(path);
    // This open only probes the file, to give a precise message on failure; it is closed again
    // before m_control opens it by path.
    if (!file.open(QIODevice::ReadOnly)) {
        // Stays 1 when no better reason is found. For a missing /data/a.dxf the cause is 2 if the
        // folder /data exists and 3 if it does not.
        int cause = 1;
        if (!QFileInfo::exists(path))
            cause = QFileInfo(QFileInfo(path).absolutePath()).isDir() ? 2 : 3;
        else if (file.error() == QFileDevice::PermissionsError || file.error() == QFileDevice::OpenError)
            cause = 5;
        DvkMessageBox(FileErrorText(cause), QStringLiteral("CADファイル読み込み"),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    file.close();
    const QString tail = path.right(3).toLower();
    // The first argument depends on the last three characters of the path, in either case: "A.DXF"
    // gives 0, while "a.orv" and "a.p21" give 1.
    m_control.SetMapping(tail == QLatin1String("dxf") || tail == QLatin1String("dwg") ? 0 : 1, 0, 0, 0, 0);
    m_control.OpenFile(path);
    m_control.ZoomAll();
    // Puts the lists back to unset before the preview is drawn, so layer names chosen for the
    // previous drawing are not looked up in the new one.
    FillLayerLists();
    RefreshPreview();
    return true;
}

void CCadInsertDlg::FillLayerLists() {
    for (QComboBox* list : m_pLists) {
        // The first entry added to an empty list moves its index from -1 to 0. Unblocked, that
        // signal would run RefreshPreview for each list while the others are only half filled.
        const QSignalBlocker block(list);
        list->clear();
        list->addItem(kUnset);
    }
    for (short i = 0; i < 256; ++i) {
        long count = 0;
        const QString name = m_control.GetLayerName(i, &count);
        if (count > 0)
            for (QComboBox* list : m_pLists) {
                const QSignalBlocker block(list);
                list->addItem(name);
            }
    }
    for (QComboBox* list : m_pLists) {
        const QSignalBlocker block(list);
        list->setCurrentIndex(0);
    }
}

CadLayerNames CCadInsertDlg::LayerNames() const {
    CadLayerNames names;
    for (int i = 0; i < 4; ++i) {
        const QString text = m_pLists[i]->currentText();
        // Before a file is opened the lists have no entries and currentText is empty, so that case
        // gives an empty name as well.
        names[i] = text == kUnset ? QString() : text;
    }
    return names;
}

bool CCadInsertDlg::ReadFields() {
    // Works on local copies: the converter and the dialog change only after all four numbers parse
    // and the scale is in range, so a refusal leaves the old settings complete.
    double scale = m_converter.m_dScale, dx = m_converter.m_dOffsetX, dy = m_converter.m_dOffsetY,
           yb = m_dBottom;
    if (!ParseDouble(m_pScale, &scale) || !ParseDouble(m_pOffsetX, &dx) || !ParseDouble(m_pOffsetY, &dy) ||
        !ParseDouble(m_pBottom, &yb)) {
        AfxMessageBox(QStringLiteral("数値を入力してください。"), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Both limits are themselves accepted; a zero or negative scale fails the lower one.
    if (scale < 1e-8 || scale > 1e7) {
        AfxMessageBox(QStringLiteral("1e-08 から 1e+07 までの数値を入力してください。"),
                      MB_OK | MB_ICONEXCLAMATION);
        m_pScale->setFocus();
        return false;
    }
    m_converter.m_dScale = scale;
    m_converter.m_dOffsetX = dx;
    m_converter.m_dOffsetY = dy;
    m_converter.m_bMinimum = m_pMinimum->isChecked() ? 1 : 0;
    m_bAutoBottom = m_pAutoBottom->isChecked() ? 1 : 0;
    if (yb != m_dBottom) {
        m_dBottom = yb;
        QuorInModel().dModelBottom = yb;
    }
    return true;
}

void CCadInsertDlg::WriteFields() {
    // Fields show 10 significant digits, and ReadFields takes its values from this text:
    // 123.45678912 is shown, and read back, as 123.4567891.
    m_pScale->setText(QString::number(m_converter.m_dScale, 'g', 10));
    m_pOffsetX->setText(QString::number(m_converter.m_dOffsetX, 'g', 10));
    m_pOffsetY->setText(QString::number(m_converter.m_dOffsetY, 'g', 10));
    m_pBottom->setText(QString::number(m_dBottom, 'g', 10));
    m_pMinimum->setChecked(m_converter.m_bMinimum != 0);
    m_pAutoBottom->setChecked(m_bAutoBottom != 0);
}

// Relies on ReadFields to carry the check boxes into the flags. If a field is refused, the flags
// and so the enabled states remain as before.
void CCadInsertDlg::UpdateEnables() {
    ReadFields();
    m_pOffsetX->setEnabled(m_converter.m_bMinimum != 0);
    m_pOffsetY->setEnabled(m_converter.m_bMinimum != 0);
    m_pBottom->setEnabled(m_bAutoBottom == 0);
}

void CCadInsertDlg::RefreshPreview() {
    // The preview reads the drawing at once (the automatic bottom follows it), then repaints.
    QImage scratch(m_pPreview->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The image is at least 1 by 1 pixel, because QPainter cannot paint on a null QImage. The
    // picture is thrown away; what counts is the state DrawPreview leaves in the dialog and the
    // model.
    QPainter p(&scratch);
    DrawPreview(p, scratch.rect());
    p.end();
    m_pPreview->update();
}

bool CCadInsertDlg::OnOK() {
    if (!ReadFields())
        return false;
    m_converter.ConvertLayers(LayerNames());
    // ReadFields stores the bottom only when the field differs from m_dBottom. Writing it again
    // after the conversion makes the dialog's value the one that stands on closing.
    QuorInModel().dModelBottom = m_dBottom;
    return true;
}

bool CCadInsertDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in a field moves on; only the OK button closes the dialog.
            focusNextChild();
            // Consumes the key, so neither the field nor the dialog acts on it as well. Moving the
            // focus raises FocusOut, and the branch below then takes over the value.
            return true;
        }
    }
    if (edit && event->type() == QEvent::FocusOut) {
        const double before = m_dBottom;
        ReadFields();
        // Leaving the bottom field without a new value needs no redraw; leaving another field
        // always redraws, without comparing values.
        if (edit != m_pBottom || before != m_dBottom)
            RefreshPreview();
    }
    // FocusOut is passed on after the work above, so the field still handles its own loss of
    // focus.
    return QDialog::eventFilter(watched, event);
}

// Called both for the scratch image and for real paint events, so it must give the same result
// when run twice. It needs the layer lists filled; with all names unset, what is drawn depends on
// FindExtents.
void CCadInsertDlg::DrawPreview(QPainter& dc, const QRect& frame) {
    dc.fillRect(frame, QColor(236, 233, 216));
    const CadLayerNames names = LayerNames();
    CCadConverter& cv = m_converter;
    // Without extents only the background is painted. Returning before dc.save() keeps save and
    // restore balanced.
    if (!cv.FindExtents(names))
        return;
    const double w = cv.m_dXmax - cv.m_dXmin, h = cv.m_dYmax - cv.m_dYmin;
    // The tighter axis sets the scale, and the factor 0.8 leaves a margin. In a frame of 390 by
    // 245, a drawing of 100 by 50 gives 3.9 and 4.9, so the scale is 3.12 and the drawing is about
    // 312 pixels wide. An axis without extent sets no limit as long as the other has one.
    const double sx = w > 0 ? frame.width() / w : 1e300, sy = h > 0 ? frame.height() / h : 1e300;
    double scale = 0.8 * std::min(sx, sy);
    if (!(scale < 1e300))
        scale = 1.0;
    const QPointF c = QRectF(frame).center();
    const double mx = (cv.m_dXmin + cv.m_dXmax) / 2, my = (cv.m_dYmin + cv.m_dYmax) / 2;
    // Maps the centre of the extents to the centre of the frame. The y term is subtracted because
    // drawing coordinates grow upwards and pixels downwards.
    auto to = [&](double x, double y) {
        return QPoint(static_cast<int>(c.x() + std::trunc((x - mx) * scale)),
                      static_cast<int>(c.y() - std::trunc((y - my) * scale)));
    };
    dc.save();
    dc.setClipRect(frame);
    dc.setBackgroundMode(Qt::TransparentMode);
    const QPoint p0 = to(cv.m_dXmin, cv.m_dYmin), p1 = to(cv.m_dXmax, cv.m_dYmax);
    dc.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    dc.drawLine(p0.x(), p0.y(), p1.x(), p0.y());
    dc.drawLine(p1.x(), p0.y(), p1.x(), p1.y());
    dc.drawLine(p1.x(), p1.y(), p0.x(), p1.y());
    dc.drawLine(p0.x(), p1.y(), p0.x(), p0.y());

    // With the automatic bottom on, the computed value replaces both the dialog's and the model's
    // bottom, and WriteFields shows it. If AutoBottom fails, the previous bottom is kept and the
    // fields are still rewritten.
    if (m_bAutoBottom) {
        double yb = 0.0;
        if (cv.AutoBottom(names, &yb)) {
            m_dBottom = yb;
            QuorInModel().dModelBottom = yb;
        }
        WriteFields();
    }
    const QPen pens[3] = {QPen(Qt::black, 1, Qt::SolidLine), QPen(QColor(128, 128, 0), 1, Qt::SolidLine),
                          QPen(QColor(0, 0, 128), 1, Qt::DashDotLine)};
    // The lines of topography, strata and water level come straight from their layers; the slip
    // surface is drawn further down from its draw object.
    for (int role = 0; role < 3; ++role) {
        dc.setPen(pens[role]);
        for (const CCadPiece& piece : cv.ReadLayer(role, 1, names[role])) {
            if (piece.x.size() < 2)
                continue;
            QPolygon line;
            for (std::size_t k = 0; k < piece.x.size(); ++k)
                line << to(piece.x[k], piece.y[k]);
            dc.drawPolyline(line);
        }
    }
    // Has to run before pSlideDrawObj is read, so that the red line follows the layer chosen now.
    // The object may be null, and then no line is drawn.
    cv.BuildSlipSurface(names[CAD_SLIP]);
    if (CSlideDrawObj* obj = QuorInModel().pSlideDrawObj.get()) {
        dc.setPen(QPen(QColor(255, 0, 0), 1, Qt::SolidLine));
        // Tells whether the previous point can be joined to the next. An invalid point breaks the
        // line: A, B, invalid, C, D draws A-B and C-D but not B-C.
        bool running = false;
        QPoint last;
        for (int i = 0; i < obj->GetSize(); ++i) {
            const CDPoint* p = obj->GetAt(i);
            if (!p || !p->IsValidPoint()) {
                running = false;
                continue;
            }
            const QPoint q = to(p->x, p->y);
            if (running)
                dc.drawLine(last, q);
            last = q;
            running = true;
        }
    }
    dc.setPen(QColor(0, 0, 255));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(10);
    dc.setFont(font);
    auto label = [](double v) { return QString::asprintf("%.3f", v); };
    // The labels show the extents after ToModelX, not the raw drawing values. After the turn by
    // -90 degrees the text reads upwards and, being right-aligned, ends at the top edge; its
    // 12-pixel strip runs from x - 6 to x + 6, centred on the box side.
    for (auto [x, v] : {std::pair{p0.x(), cv.ToModelX(cv.m_dXmin)}, {p1.x(), cv.ToModelX(cv.m_dXmax)}}) {
        dc.save();
        dc.translate(x - 6, 1);
        dc.rotate(-90);
        dc.drawText(QRect(-200, 0, 200, 12), Qt::AlignRight | Qt::AlignTop, label(v));
        dc.restore();
    }
    // drawText at a point takes the baseline: the top of the text is meant at 6 pixels above the
    // line, and the font's 10 pixels are added to get there.
    dc.drawText(QPoint(1, p0.y() - 6 + 10), label(cv.ToModelY(cv.m_dYmin)));
    dc.drawText(QPoint(1, p1.y() - 6 + 10), label(cv.ToModelY(cv.m_dYmax)));
    dc.restore();
}

CCaseSelectDlg::CCaseSelectDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Merolith ファイルの読込み"));
    auto* grid = new QGridLayout(this);
    const char* labels[] = {"現場名", "測線名", "備  考"};
    // The list may be null, and the three read-only fields are then empty.
    const CConditionList* list = QuorInModel().pConditionList.get();
    const QString texts[3] = {list ? list->m_strSiteName : QString(), list ? list->m_strLineName : QString(),
                              list ? list->m_strNote : QString()};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        m_pEdits[i] = new QLineEdit(texts[i], this);
        m_pEdits[i]->setReadOnly(true);
        grid->addWidget(m_pEdits[i], i, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("ケース名を選択してください。"), this), 3, 0, 1, 2);
    m_pList = new QTreeWidget(this);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setHeaderLabels({QStringLiteral("ケース名"), QStringLiteral("計算タイプ")});
    m_pList->header()->resizeSection(0, 200);
    m_pList->header()->resizeSection(1, 100);
    const auto& cases = QuorInModel().cases;
    // Case 0, the input screen, is not offered.
    for (std::size_t i = 1; i < cases.size(); ++i)
        new QTreeWidgetItem(m_pList, {cases[i]->GetCaseName(), cases[i]->IsRepeatCaseSetting()
                                                                   ? QStringLiteral("繰返し円弧")
                                                                   : QStringLiteral("指定すべり面")});
    grid->addWidget(m_pList, 4, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (OnOK())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 5, 0, 1, 2);
}

// Rows must keep the order of the cases, because the case index is found by position: row 0 is
// case 1, as case 0 has no row. The old choice is cleared first, so a refused OK leaves -1.
bool CCaseSelectDlg::OnOK() {
    m_nSelected = -1;
    for (int row = 0; row < m_pList->topLevelItemCount(); ++row)
        if (m_pList->topLevelItem(row)->isSelected()) {
            m_nSelected = row + 1;
            break;
        }
    if (m_nSelected >= 1)
        return true;
    AfxMessageBox(QStringLiteral("ケース名を選択してください。"), MB_OK);
    return false;
}

void QuorInChooseCase(int caseIndex) {
    CQuorInModel& m = QuorInModel();
    m.nSelectedCase = caseIndex;
    // The index is stored before the lookup; when no case is found, it stays stored and the lines
    // are left alone.
    CCase* cs = m.SelectedCase();
    if (!cs)
        return;
    // From here on the model must have a condition list, as it is used without a test.
    CConditionList& list = *m.pConditionList;
    const int t = cs->GetActive(SHAPE_TOPOGRAPH);
    // The unique_ptr frees the new array on every way out; its shapes are handled separately at
    // the end.
    std::unique_ptr<CShapeArray> rebuilt(list.CreateStratumlinesFromStratumpoly(t));
    if (!rebuilt)
        return;
    CShapeArray* polys = m.PolygonSet();
    CShapeArray* lines = list.GetShapeArrayPtr(SHAPE_STRATUMLINE);
    if (lines)
        for (CShape* s : *lines) {
            const int n = s ? s->GetSize() : 0;
            if (n < 1)
                continue;
            const CDPoint start = s->GetStartPoint();
            // A closed line inside the polygons that touches none of the rebuilt lines stays.
            bool keep = start == s->GetEndPoint() && polys && polys->IsPointIncludeShapeArray(start) == 1 &&
                        rebuilt->IsPointIncludeShapeArray(start) == 0;
            // The start was tested above and the end equals it, so only the points between are
            // checked: for 5 points these are 1, 2 and 3. The first one found on a rebuilt line
            // drops the whole line.
            for (int i = 1; keep && i < n - 1; ++i)
                keep = rebuilt->IsPointIncludeShapeArray(*s->GetAt(i)) == 0;
            if (keep) {
                // A clone is needed because lines->DeleteAll() below removes the original.
                CShape* copy = s->Clone();
                copy->SetName(QStringLiteral("地層線"));
                rebuilt->Add(copy);
            }
        }
    if (lines) {
        // The old lines go first, then the rebuilt ones are handed over by pointer without
        // copying, so they belong to the condition list afterwards and must not be deleted through
        // rebuilt.
        lines->DeleteAll();
        for (CShape* s : *rebuilt)
            lines->Add(s);
    } else {
        rebuilt->DeleteAll();
    }
    // The lines changed: every case's state arrays follow, and the chosen case uses all of them.
    for (auto& c : m.cases)
        c->AdjustDatasize(&list);
    // Comes after AdjustDatasize, so that the indices set here fit the new number of lines.
    cs->SetInActiveAll(SHAPE_STRATUMLINE);
    for (int i = 0; i < list.GetShapeSize(SHAPE_STRATUMLINE); ++i)
        cs->SetActive(SHAPE_STRATUMLINE, i, FALSE);
}

extern "C" {

int Z_QuorIn_OpenCadFile(const char* initialFolder, int showTopography, int showStrata, int showWaterLevel,
                         int showSlipSurface, int offerSxfStep, int offerDwg, int showBottom,
                         int controlOption) {
    // Must come before the dialog is constructed, since Qt cannot create a widget without a
    // QApplication.
    EnsureApplication();
    const int rows[4] = {showTopography, showStrata, showWaterLevel, showSlipSurface};
    const QString folder = initialFolder ? QuorInReadText(initialFolder, Z_QUORIN_PATH_MAX) : QString();
    CCadInsertDlg dlg(folder, rows, offerSxfStep, offerDwg, showBottom, controlOption);
    return RunModal(dlg) == IDOK ? 1 : 0;
}

int Z_QuorIn_OpenSelect(char* outPath) {
    EnsureApplication();
    const QString filter = QtFilter(QStringLiteral("Merolith Version6 DataFile (*.dw6)|*.dw6|Merolith "
                                                   "Version5.5 DataFile (*.d55)|*.d55|Merolith Version5 "
                                                   "DataFile (*.dw5)|*.dw5|Merolith Versions (*.d45, *.dw4, "
                                                   "*.dw3, *.dw2, *.dkw)|*.d45; *.dw4; *.dw3; *.dw2; "
                                                   "*.dkw|全てのファイル(*.*)|*.*||"));
    const QString path = ChooseFile(filter, QString(), QString());
    if (path.isEmpty())
        return 0;
    // Z_QuorIn_Load takes a byte string, so the path is encoded once and the same bytes are later
    // returned to the caller.
    const QByteArray local = QFile::encodeName(path);
    if (!Z_QuorIn_Load(local.constData())) {
        AfxMessageBox(QStringLiteral("Merolithファイルの読み込みに失敗しました。"), MB_OK);
        return 0;
    }
    CCaseSelectDlg dlg;
    // The second test covers a modal handler that answers IDOK without OnOK having chosen a row;
    // the selection is then still -1. The file is loaded by now, so giving up goes through
    // Z_QuorIn_Init instead of just returning.
    if (RunModal(dlg) != IDOK || dlg.GetSelectedCase() < 1) {
        Z_QuorIn_Init();
        return 0;
    }
    QuorInChooseCase(dlg.GetSelectedCase());
    if (outPath) {
        // Leaves room for the terminator: a path of 5000 bytes is cut to 4095, and the zero goes
        // to outPath[4095], the last byte the caller has to provide.
        const qsizetype n = std::min<qsizetype>(local.size(), Z_QUORIN_PATH_MAX - 1);
        std::memcpy(outPath, local.constData(), n);
        outPath[n] = '\0';
    }
    return 1;
}

} // extern "C"
