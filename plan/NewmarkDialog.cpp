/*
 * Runs a Newmark sliding-displacement calculation on the current case with a wave read from a CSV
 * file, and shows the run as a summary, a graph and a grid. Install registers one launcher for
 * both methods; it settles the slip, opens the dialog and deletes it when Open returns. ReadForm
 * stores the options in the site's Newmark data, and Calculate builds the run from them and
 * replaces the stored result only on success. Summary, graph and grid read that stored result, so
 * a kept run is shown again when the dialog opens. Selecting a row hands the step's rotation to
 * the view through the same data.
 */
#include "NewmarkDialog.h"

#include "GraphAxes.h"
#include "PlanViewHost.h"
#include "Taisakukou.h"

#include <ArcCase.h>
#include <Case.h>
#include <MessageBox.h>
#include <RepMesh.h>

#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtGui/QFontInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// The seismic coefficient (above) and the displacement (below) of a run over time, each with its
// scales: time along the bottom, the values on the left.
class CNewmarkGraph : public QWidget {
public:
    CNewmarkGraph(const CNewmarkCommon& data, QWidget* parent) : QWidget(parent), m_data(data) {
        setMinimumHeight(300);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const DatNewmarkArray* steps = m_data.GetCurrentResult();
        // One step gives no line and no time range, so the graph then stays a white area.
        if (!steps || steps->GetSize() < 2)
            return;
        const double radius = m_data.m_result.GetRadius();
        GraphAxes::Range t, kh, disp;
        for (const DatNewmark& s : steps->m_a) {
            t.Take(s.GetTime());
            // the seismic coefficient about 0, both ways alike
            kh.Take(std::abs(s.GetHorizontal()));
            kh.Take(-std::abs(s.GetHorizontal()));
            disp.Take(s.GetDisplacement(radius));
        }
        // The scales are finished only after every step has been taken, because the loop below
        // maps each point with them.
        t.Finish(false);
        kh.Finish(false);
        disp.Finish(true);
        const double text = QFontInfo(font()).pixelSize();
        // Two plots of equal height share the widget: at the minimum height of 300 the margins
        // leave 292, so each plot gets 146.
        const QRectF all = QRectF(rect()).adjusted(4, 4, -4, -4);
        const QRectF upper(all.left(), all.top(), all.width(), all.height() / 2);
        const QRectF lower(all.left(), upper.bottom(), all.width(), all.height() / 2);
        const GraphAxes::Plot top(p, upper, false, text), bottom(p, lower, false, text);
        QPolygonF khLine, dispLine;
        for (const DatNewmark& s : steps->m_a) {
            // The bottom edge is passed before the top one because y grows downwards on the
            // screen; swapped, the curve would hang upside down.
            khLine << QPointF(t.At(s.GetTime(), top.area.left(), top.area.right()),
                              kh.At(s.GetHorizontal(), top.area.bottom(), top.area.top()));
            dispLine << QPointF(t.At(s.GetTime(), bottom.area.left(), bottom.area.right()),
                                disp.At(s.GetDisplacement(radius), bottom.area.bottom(), bottom.area.top()));
        }
        top.Frame(p, QString(), QStringLiteral("水平震度 kh"), QString());
        top.XTicks(p, t);
        top.YTicks(p, kh);
        bottom.Frame(p, QStringLiteral("時間(s)"), QStringLiteral("変位 δ(m)"), QString());
        bottom.XTicks(p, t);
        bottom.YTicks(p, disp);
        // Width 0 is Qt's cosmetic pen, one pixel wide at any scale. The curves come last so that
        // frame and ticks do not cover them.
        p.setPen(QPen(Qt::blue, 0));
        p.drawPolyline(khLine);
        p.setPen(QPen(Qt::red, 0));
        p.drawPolyline(dispLine);
    }

private:
    // A reference, not a copy: Calculate moves each new run into this same object, so an update()
    // is enough to show it. The data must outlive the widget.
    const CNewmarkCommon& m_data;
};

// Formats whatever it gets, with no test for a missing value; the callers pick out the Ky that is
// shown as "-" themselves.
QString Num(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

} // namespace

// The three circle values are copied, so the caller's array may go once the constructor returns.
// The search is kept as a pointer and must last as long as the dialog can calculate.
CNewmarkDialog::CNewmarkDialog(CTaisakukou* works, int method, CPlanViewHost* view, CConditionList* list,
                               const double* circle, const CArcCase* arcCase)
    : CPlanMethodDlg(works, method, view), m_pList(list), m_bCircle(circle != nullptr), m_pArcCase(arcCase) {
    if (circle)
        std::copy(circle, circle + 3, m_circle);
}

void CNewmarkDialog::Install() {
    for (int method : {15, 18}) {
        CTaisakukou::SetMethodDialog(method, [method](CTaisakukou& works, const CTaisakukou::SDlgArgs& args) {
            double circle[3];
            bool hasCircle = false;
            // Only method 15 needs an arc. Method 18 skips this block and passes null for both
            // circle and search, which makes the dialog work on the specified slip.
            if (method == 15) {
                // the arc of least Fs of the repeated-arc search
                const CRepMeshPoint* p = args.pArcCase ? args.pArcCase->GetMinFsMeshPoint() : nullptr;
                // A missing search, a missing mesh point and a point without a valid radius all
                // end here, before the running mark is set or a dialog is created.
                if (!p || !IsValidValue(p->m_dR)) {
                    AfxMessageBox(QStringLiteral("繰り返し円弧計算の結果がありません。"),
                                  MB_OK | MB_ICONEXCLAMATION);
                    return 0;
                }
                circle[0] = p->m_dX;
                circle[1] = p->m_dY;
                circle[2] = p->m_dR;
                hasCircle = true;
            }
            // The mark is set before the dialog is built and cleared after it is deleted, so it
            // covers the dialog's whole life. A new early return between the two calls would leave
            // it set.
            works.SetNewmarkRunning(works.GetNewmarkBlock());
            auto* dlg = new CNewmarkDialog(&works, method, CPlanMethodDlg::HostOf(args), args.pCond,
                                           hasCircle ? circle : nullptr, hasCircle ? args.pArcCase : nullptr);
            // The launcher owns the dialog and deletes it below. If Qt also deleted it on close,
            // that delete would free it a second time.
            dlg->setAttribute(Qt::WA_DeleteOnClose, false);
            const int result = dlg->Open();
            delete dlg;
            works.SetNewmarkRunning(nullptr);
            return result;
        });
    }
}

// Hands out the site's own data for reading and writing, even from const methods. It must exist as
// long as the dialog does, since the pointer is dereferenced untested.
CNewmarkCommon& CNewmarkDialog::Data() const {
    return *m_pWorks->GetNewmarkData();
}

// Each control gets its stored value before its signal is connected, so filling the form writes
// nothing back to the data.
void CNewmarkDialog::BuildForm(QGridLayout* form) {
    setWindowTitle(QStringLiteral("ニューマーク法計算"));
    int row = 0;
    form->addWidget(new QLabel(QStringLiteral("対象すべり面"), this), row, 0);
    form->addWidget(new QLabel(m_bCircle
                                   ? QStringLiteral("最小安全率円弧  中心 (%1, %2)  半径 %3")
                                         .arg(Num(m_circle[0], 3), Num(m_circle[1], 3), Num(m_circle[2], 3))
                                   : QStringLiteral("指定すべり面"),
                               this),
                    row, 1, 1, 3);
    ++row;
    form->addWidget(new QLabel(QStringLiteral("入力波形 (時刻 s, 加速度 gal)"), this), row, 0);
    m_pWaveFile = new QLineEdit(this);
    m_pWaveFile->setReadOnly(true);
    form->addWidget(m_pWaveFile, row, 1, 1, 2);
    auto* browse = new QPushButton(QStringLiteral("参照..."), this);
    // In a Qt dialog a push button is auto-default, so without this Enter could press it and open
    // the file chooser.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CNewmarkDialog::OnBrowse);
    form->addWidget(browse, row, 3);
    ++row;
    m_pWaveInfo = new QLabel(this);
    form->addWidget(m_pWaveInfo, row, 1, 1, 3);
    ++row;
    m_pReverse = new QCheckBox(QStringLiteral("極性を反転する"), this);
    form->addWidget(m_pReverse, row, 0, 1, 2);
    m_pResidual = new QCheckBox(QStringLiteral("移動後は残留強度で計算する"), this);
    m_pResidual->setChecked(Data().m_nResidual != 0);
    form->addWidget(m_pResidual, row, 2, 1, 2);
    ++row;
    m_pSliceTreat = new QCheckBox(QStringLiteral("移動後のスライス処理"), this);
    // Without an arc the box is shown cleared even if the stored flag is set; ReadForm then leaves
    // the flag alone, so the choice for arc runs survives.
    m_pSliceTreat->setChecked(m_bCircle && Data().m_nSliceTreat != 0);
    form->addWidget(m_pSliceTreat, row, 0, 1, 2);
    m_pSliceHow = new QComboBox(this);
    m_pSliceHow->addItems({QStringLiteral("スライス切り直し"), QStringLiteral("浮き上がったスライスを除去")});
    m_pSliceHow->setCurrentIndex(Data().m_nFloatRemove != 0 ? 1 : 0);
    form->addWidget(m_pSliceHow, row, 2, 1, 2);
    // the mass turns about a centre only on the arc of a search
    m_pSliceTreat->setEnabled(m_bCircle);
    // The start state is set by hand because the connection below is made after the box was
    // checked and only reacts to later toggles.
    m_pSliceHow->setEnabled(m_bCircle && m_pSliceTreat->isChecked());
    connect(m_pSliceTreat, &QCheckBox::toggled, m_pSliceHow, &QWidget::setEnabled);
    ++row;
    auto* printBox = new QGroupBox(QStringLiteral("印刷項目"), this);
    auto* printGrid = new QGridLayout(printBox);
    // The order is that of the entries of m_nItem, and there must be one text for each of the 11
    // boxes. The texts have to be UTF-8, as fromUtf8 decodes them.
    static const char* const kItems[] = {
        "説明",       "結果概要",       "計算条件",     "繰り返し円弧計算結果", "時刻歴",        "入力座標",
        "荷重・地質", "スライス集計表", "スライス詳細", "スライス座標",         "ケース名を印刷"};
    PrintNewmarkSet& set = Data().m_print;
    for (int i = 0; i < static_cast<int>(m_pPrintItem.size()); ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kItems[i]), printBox);
        box->setChecked(set.m_nItem[static_cast<size_t>(i)] != 0);
        // Stored on each click and not in ReadForm, so the print choice counts without a new
        // calculation.
        connect(box, &QCheckBox::toggled, this,
                [this, i](bool on) { Data().m_print.m_nItem[static_cast<size_t>(i)] = on ? 1 : 0; });
        printGrid->addWidget(box, i / 4, i % 4);
        m_pPrintItem[static_cast<size_t>(i)] = box;
    }
    // the repeated-arc results exist only for the arc of a search
    m_pPrintItem[3]->setEnabled(m_bCircle);
    m_pPrintState = new QComboBox(printBox);
    m_pPrintState->addItems({QStringLiteral("移動前の状態"), QStringLiteral("移動後の状態")});
    m_pPrintState->setCurrentIndex(set.m_nItem[11] == 1 ? 1 : 0);
    connect(m_pPrintState, &QComboBox::currentIndexChanged, this,
            [this](int index) { Data().m_print.m_nItem[11] = index == 1 ? 1 : 0; });
    // The 11 boxes run four to a row, so the last one (index 10) sits at row 2, column 2, and
    // column 3 is free for this list.
    printGrid->addWidget(m_pPrintState, 2, 3);
    form->addWidget(printBox, row, 0, 1, 4);
    ++row;
    m_pGraph = new CNewmarkGraph(Data(), this);
    form->addWidget(m_pGraph, row, 0, 1, 4);
    ++row;
    m_pRunOut =
        new QLabel(Data().GetCurrentResult() ? Data().GetCurrentResult()->RunOutText() : QString(), this);
    form->addWidget(m_pRunOut, row, 0, 1, 4);
    ++row;
    m_pSummary = new QLabel(this);
    form->addWidget(m_pSummary, row, 0, 1, 4);
    // the run kept with the site: its wave, its polarity and its results
    const CNewmarkCommon& d = Data();
    // The kept wave is copied into the dialog, so the run can be repeated with other options
    // without choosing the file again.
    if (!d.m_wave.IsEmpty()) {
        m_wave = d.m_wave;
        m_pWaveFile->setText(d.m_strWaveName);
        ShowWaveInfo();
    }
    m_pReverse->setChecked(d.m_nReverse != 0);
    ShowSummary();
}

// Needs at least one sample, since front() and back() are undefined on an empty wave; BuildForm
// tests for that first and LoadWave calls it only after a successful read. The peak ignores the
// sign: samples of -312.4 and 250 give 312.4.
void CNewmarkDialog::ShowWaveInfo() {
    double peak = 0.0;
    for (double a : m_wave.aGal)
        peak = std::max(peak, std::abs(a));
    m_pWaveInfo->setText(QStringLiteral("%1 個  %2 ～ %3 s  最大 %4 gal")
                             .arg(m_wave.aTime.size())
                             .arg(Num(m_wave.aTime.front(), 3), Num(m_wave.aTime.back(), 3), Num(peak, 1)));
}

void CNewmarkDialog::ShowSummary() {
    const CNewmarkCommon& d = Data();
    const DatNewmarkArray* steps = d.GetCurrentResult();
    // Without a first step there is nothing to read Ky from, so an earlier text is removed rather
    // than left beside an empty grid.
    if (!steps || !steps->GetFirst()) {
        m_pSummary->clear();
        return;
    }
    // Ky of the mass at rest (the first step) and the displacement at the end of the run
    const double ky = steps->GetFirst()->GetNowKy();
    m_pSummary->setText(QStringLiteral("降伏震度 Ky = %1    最終変位 δ = %2 m")
                            .arg(ky == 100.0 ? QStringLiteral("-") : Num(ky, 4),
                                 Num(steps->GetLast()->GetDisplacement(d.m_result.GetRadius()), 4)));
}

void CNewmarkDialog::OnBrowse() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("入力波形"), QString(),
                                                      QStringLiteral("CSV (*.csv);;すべてのファイル (*)"));
    // A cancelled file chooser returns an empty path, and the present wave stays.
    if (!path.isEmpty())
        LoadWave(path);
}

bool CNewmarkDialog::LoadWave(const QString& path) {
    QString error;
    // The reader gets m_wave itself, so keeping the old wave after a refused file depends on
    // ReadNewmarkWaveCsv changing it only on success. The name and info fields are touched only
    // after that.
    if (!ReadNewmarkWaveCsv(path, m_wave, &error)) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_pWaveFile->setText(path);
    ShowWaveInfo();
    return true;
}

// A returned text refuses the run and an empty one accepts it. Both tests come before the first
// write, so a refused form changes no stored option. The polarity is not stored here but in
// Calculate, together with the result it belongs to.
QString CNewmarkDialog::ReadForm() {
    if (m_wave.IsEmpty())
        return QStringLiteral("入力波形を読み込んでください。");
    if (!m_pWorks->m_pCurrentCase)
        return QStringLiteral("計算するケースがありません。");
    Data().m_nResidual = m_pResidual->isChecked() ? 1 : 0;
    if (m_bCircle) {
        Data().m_nSliceTreat = m_pSliceTreat->isChecked() ? 1 : 0;
        Data().m_nFloatRemove = m_pSliceHow->currentIndex() == 1 ? 1 : 0;
    }
    return {};
}

// Integrates into a local container, so a failed or cancelled run leaves the previous result, its
// wave and its case untouched.
bool CNewmarkDialog::Calculate(const CPlanTrialRunner::Progress& progress) {
    SNewmarkRun run;
    run.circle = m_bCircle ? m_circle : nullptr;
    run.pArcCase = m_bCircle ? m_pArcCase : nullptr;
    run.bReverse = m_pReverse->isChecked();
    run.bResidual = Data().m_nResidual != 0;
    run.dGalUnit = CCase::GetGalUnit();
    // Packs two stored flags into one number: box checked with re-cutting gives 1, box checked
    // with removal gives 2. Otherwise the run keeps its default.
    if (m_bCircle && Data().m_nSliceTreat != 0)
        run.nSliceTreat = Data().m_nFloatRemove != 0 ? 2 : 1;
    DatNewmarkCont cont;
    QString error;
    if (!NewmarkRunCase(*m_pWorks->m_pCurrentCase, m_pList, m_wave, run, cont, &error, progress)) {
        // A run can also stop without an error text; it then ends without a message.
        if (!error.isEmpty())
            AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CNewmarkCommon& d = Data();
    // cont is moved from here, so everything below must read the run from d.m_result.
    d.m_result = std::move(cont);
    d.m_nResultState = 1;
    d.m_strCaseName = m_pWorks->m_pCurrentCase->GetCaseName();
    // the reports read the case, its conditions and the wave of the run from the data
    d.m_pCase = m_pWorks->m_pCurrentCase;
    d.m_pConditionList = m_pList;
    // The field holds a full path after LoadWave but a bare name for a kept wave; fileName() gives
    // "a.csv" for both "waves/a.csv" and "a.csv".
    d.m_strWaveName = QFileInfo(m_pWaveFile->text()).fileName();
    d.m_wave = m_wave;
    d.m_nReverse = run.bReverse ? 1 : 0;
    // Puts the view back to the end of the new run; a rotation left from a row of the old run
    // would not fit it.
    d.m_dRotation = d.m_result.m_steps.AfterMoveRotation();
    m_pRunOut->setText(d.m_result.m_steps.RunOutText());
    ShowSummary();
    m_pGraph->update();
    if (m_pView)
        m_pView->RedrawWorks();
    return true;
}

void CNewmarkDialog::OnRowSelected(int row) {
    CNewmarkCommon& d = Data();
    const DatNewmark* s = d.GetCurrentResult() ? d.GetCurrentResult()->GetResult(row) : nullptr;
    // A row without a step falls back to the rotation after the movement, the same state Calculate
    // sets.
    d.m_dRotation = s ? s->GetRot() : d.m_result.m_steps.AfterMoveRotation();
    if (m_pView)
        m_pView->RedrawWorks();
}

// The ten titles must stay in the order of the values in Row.
QStringList CNewmarkDialog::Columns() const {
    return {QStringLiteral("時刻(s)"),    QStringLiteral("水平震度"), QStringLiteral("加速度"),
            QStringLiteral("速度"),       QStringLiteral("回転角θ"),  QStringLiteral("変位δ(m)"),
            QStringLiteral("降伏震度Ky"), QStringLiteral("J"),        QStringLiteral("MDK"),
            QStringLiteral("MRK")};
}

int CNewmarkDialog::RowCount() const {
    const DatNewmarkArray* steps = Data().GetCurrentResult();
    return steps ? (int)steps->GetSize() : 0;
}

QStringList CNewmarkDialog::Row(int i) const {
    const CNewmarkCommon& d = Data();
    // The result is not tested for null here, so a row may be asked for only while RowCount is
    // above 0.
    const DatNewmark* s = d.GetCurrentResult()->GetResult(i);
    if (!s)
        return {};
    // Values that can be very small use six significant digits: 0.0000123456 appears as
    // 1.23456e-05, where four fixed decimals would show 0.0000.
    return {Num(s->GetTime(), 3),
            Num(s->GetHorizontal(), 4),
            QString::number(s->GetAcc(), 'g', 6),
            QString::number(s->GetVel(), 'g', 6),
            QString::number(s->GetRot(), 'g', 6),
            Num(s->GetDisplacement(d.m_result.GetRadius()), 4),
            s->GetNowKy() == 100.0 ? QStringLiteral("-") : Num(s->GetNowKy(), 4),
            QString::number(s->GetNowJ(), 'g', 6),
            QString::number(s->GetNowMdk(), 'g', 6),
            QString::number(s->GetNowMrk(), 'g', 6)};
}
