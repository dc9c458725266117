/*
 * Provides two modal dialogs that work on the one seepage driver of the works: the finite element
 * style analysis with its many tables, and a simple method that raises the water level from the
 * accumulated rain. Each fills its widgets from the driver when it opens, checks them in ReadForm
 * and writes to the driver only after the whole form is accepted. Calculate then hands the driver
 * to CPlanSeepage and stores lines, mesh or steps in the works, where the view finds them. The
 * first dialog edits copies of the strata, kept by row index, and shows the curves of one stratum
 * at a time. The rain wave is common to both dialogs.
 */
#include "SauseDlg.h"

#include "PlanGrid.h"
#include "WaterKickUpDlgs.h"

#include "ConditionList.h"
#include "PlanSauseBlock.h"
#include "PlanSeepage.h"
#include "PlanViewHost.h"
#include "SauseGraph.h"
#include "SeepageDefaults.h"
#include "Case.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "Taisakukou.h"

#include <MessageBox.h>
#include <RepMesh.h>

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

// One chooser for both dialogs, since both import through ImportRainRows; while it is empty the
// normal file dialog is used.
CSauseDlg::FileChooser& Chooser() {
    static CSauseDlg::FileChooser chooser;
    return chooser;
}

constexpr double kMmPerHour = 1000.0 * 3600.0; // m/s to mm/h

// A widget that paints what its function draws on white.
class CGraphView : public QWidget {
public:
    CGraphView(QWidget* parent, std::function<void(QPainter&, const QRectF&)> draw)
        : QWidget(parent), m_draw(std::move(draw)) {
        setMinimumSize(480, 420);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        m_draw(p, QRectF(rect()));
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_draw;
};

// The sets of a stratum's characteristic pair that hold theta-psi and Kr-theta (type 1: Kr-theta
// first), the reading the analysis uses.
std::pair<size_t, size_t> CurveSets(int type) {
    // Each type owns two neighbouring sets: type 0 gives sets 0 and 1, type 2 gives 4 and 5. Type
    // 1 is swapped and gives 3 for theta-psi and 2 for Kr-theta. A negative type is read as 0.
    const size_t t = static_cast<size_t>(std::max(0, type));
    return type == 1 ? std::pair{2 * t + 1, 2 * t} : std::pair{2 * t, 2 * t + 1};
}

// The cells start without items, which CellText and IsEmptyRow read as empty.
QTableWidget* NewTable(QWidget* parent, const QStringList& head, int rows) {
    auto* t = new QTableWidget(rows, static_cast<int>(head.size()), parent);
    t->setHorizontalHeaderLabels(head);
    return t;
}

void SetCell(QTableWidget* t, int row, int col, const QString& text, bool editable = true) {
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    t->setItem(row, col, item);
}

QString CellText(const QTableWidget* t, int row, int col) {
    const QTableWidgetItem* item = t->item(row, col);
    return item ? item->text().trimmed() : QString();
}

// The number of a cell (empty: a missing value); false with the refusal naming the table, row and
// column when it is not a number.
bool CellValue(const QTableWidget* t, const QString& table, int row, int col, double& v, QString& error) {
    const QString text = CellText(t, row, col);
    if (text.isEmpty()) {
        // An empty cell is a success here; a caller that needs a number has to test IsValidValue
        // itself, or use RowValues.
        v = DVK_NODATA;
        return true;
    }
    bool ok = false;
    v = text.toDouble(&ok);
    // The conversion also accepts texts such as "inf" and "nan", so the finite test is needed to
    // refuse them.
    if (ok && std::isfinite(v))
        return true;
    error = QStringLiteral("%1の%2行目%3列目：数値ではありません（%4）。")
                .arg(table)
                .arg(row + 1)
                .arg(col + 1)
                .arg(text);
    return false;
}

// A row of numbers from column `from` on, every one required.
bool RowValues(const QTableWidget* t, const QString& table, int row, int from, std::vector<double>& out,
               QString& error) {
    // After a refusal the list holds just the values before the faulty cell, so it must not be
    // used then.
    out.clear();
    for (int c = from; c < t->columnCount(); ++c) {
        double v = DVK_NODATA;
        if (!CellValue(t, table, row, c, v, error))
            return false;
        if (!IsValidValue(v)) {
            error = QStringLiteral("%1の%2行目%3列目：値がありません。").arg(table).arg(row + 1).arg(c + 1);
            return false;
        }
        out.push_back(v);
    }
    return true;
}

// The rows of a rain wave into its table (time h, rainfall mm/h), ten empty rows to spare.
void ShowRainRows(QTableWidget* table, const std::vector<CSauseDriver::RainStep>& wave) {
    // A wave of 24 steps gives 34 rows. The contents are cleared as well, since a shorter wave
    // would otherwise leave old values below its last row.
    table->setRowCount(static_cast<int>(wave.size()) + 10);
    table->clearContents();
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        // The driver keeps seconds and m/s, the table hours and mm/h: a time of 7200 is shown as
        // 2, a rate of 0.00001 as 36.
        SetCell(table, i, 0, CPlanFormFields::Edit(wave[static_cast<size_t>(i)].time / 3600.0));
        SetCell(table, i, 1, CPlanFormFields::Edit(wave[static_cast<size_t>(i)].rate * kMmPerHour));
    }
}

// The rain wave of its table (empty rows skipped); empty when it reads, else the refusal.
QString ReadRainRows(const QTableWidget* table, std::vector<CSauseDriver::RainStep>& wave) {
    // The wave is emptied first and filled row by row, so after a refusal it is incomplete. Both
    // callers therefore pass a copy or a local list and not the driver's own wave.
    wave.clear();
    const QString name = QStringLiteral("降雨波形");
    std::vector<double> row;
    QString error;
    for (int i = 0; i < table->rowCount(); ++i) {
        if (CPlanGrid::IsEmptyRow(table, i))
            continue;
        if (!RowValues(table, name, i, 0, row, error))
            return error;
        int column = 0;
        // The values go on as typed, in hours and mm/h, without a conversion here. The column that
        // comes back serves to name the faulty cell in the refusal.
        if (QString e = CPlanSeepage::AddRainRow(wave, row[0], row[1], column); !e.isEmpty())
            return QStringLiteral("%1の%2行目%3列目：%4").arg(name).arg(i + 1).arg(column).arg(e);
    }
    return {};
}

// The rain tab: the wave's name, its CSV import and its table.
QWidget* RainTab(QWidget* parent, const CSauseDriver& d, QLineEdit*& name, QTableWidget*& table,
                 const std::function<void()>& import) {
    // The name field and the table are handed back through the reference parameters, so the
    // calling dialog can read them later. They belong to the tab through Qt's parent relation and
    // are not deleted by the dialog's own code.
    auto* rain = new QWidget(parent);
    auto* r = new QGridLayout(rain);
    r->addWidget(new QLabel(QStringLiteral("降雨波形名"), rain), 0, 0);
    name = new QLineEdit(d.m_strRainName, rain);
    r->addWidget(name, 0, 1);
    auto* button = new QPushButton(QStringLiteral("CSV読込"), rain);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, rain, import);
    r->addWidget(button, 0, 2);
    table = NewTable(rain, {QStringLiteral("時刻(h)"), QStringLiteral("降雨強度(mm/h)")}, 0);
    r->addWidget(table, 1, 0, 1, 3);
    ShowRainRows(table, d.m_aRain);
    return rain;
}

// A CSV file of the rain wave chosen and read into the table; a file that does not read leaves
// the table as it was and says why.
void ImportRainRows(QWidget* parent, QTableWidget* table) {
    // A chooser that is set replaces the file dialog altogether. An empty path means that nothing
    // was chosen and ends the import without a message.
    const QString path = Chooser() ? Chooser()(parent)
                                   : QFileDialog::getOpenFileName(parent, QStringLiteral("降雨波形のCSV読込"),
                                                                  QString(), QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    std::vector<CSauseDriver::RainStep> wave;
    if (const QString error = CPlanSeepage::ImportRainFile(path, wave); !error.isEmpty()) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowRainRows(table, wave);
}

// The initial water level: the case's active one.
QString WaterCaption(const CTaisakukou& works, const CSauseDriver& d) {
    // The condition list takes part in the choice of the active water level, so it has to be in
    // the driver before the form is built.
    const CShape* water = works.m_pCurrentCase
                              ? works.m_pCurrentCase->GetActiveShape(SHAPE_WATERLEVEL, d.m_pConditionList)
                              : nullptr;
    return QStringLiteral("初期水位：%1").arg(water ? water->GetName() : QStringLiteral("なし"));
}

void RedrawView(CPlanViewHost* view) {
    if (view)
        view->RedrawWorks();
}

// ReadForm relies on this order: columns 0 to 3 are required numbers, column 4 is free text.
const QStringList kFaceHead{QStringLiteral("始点X"), QStringLiteral("始点Y"), QStringLiteral("終点X"),
                            QStringLiteral("終点Y"), QStringLiteral("範囲")};

// The dialog of a method on the container's seepage driver, which takes the current case, its
// condition list and the arc case first.
template <typename Dlg> void RegisterDriverDialog(int method, const QString& refusal) {
    // The dialog is a local object of the registered function, so this suits modal methods alone;
    // a modeless one would be destroyed as soon as Open returned. Methods 16 and 17 are both modal
    // by IsModeless.
    CTaisakukou::SetMethodDialog(method,
                                 [method, refusal](CTaisakukou& works, const CTaisakukou::SDlgArgs& args) {
                                     if (!works.m_pCurrentCase || !args.pCond) {
                                         AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
                                         // 0 tells that no dialog was opened, where Open itself
                                         // returns 1.
                                         return 0;
                                     }
                                     CSauseDriver& d = *works.GetSauseDriver();
                                     // These three are set before the dialog is made, because
                                     // BuildForm reads the condition list from the driver and the
                                     // calculation later uses the same one.
                                     d.m_pCase = works.m_pCurrentCase;
                                     d.m_pConditionList = args.pCond;
                                     d.m_pArcCase = args.pArcCase;
                                     Dlg dlg(&works, method, CPlanMethodDlg::HostOf(args));
                                     return dlg.Open();
                                 });
}

} // namespace

void RegisterSauseDialog() {
    RegisterDriverDialog<CSauseDlg>(16, QStringLiteral("このケースは浸透流解析ができる状態ではありません。"));
}

void RegisterSauseSimpleDialog() {
    RegisterDriverDialog<CSauseSimpleDlg>(17, QStringLiteral("このケースは計算ができる状態ではありません。"));
}

// Returns the chooser that was set before, so a caller can restore it after its own use.
CSauseDlg::FileChooser CSauseDlg::SetFileChooser(FileChooser chooser) {
    FileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

// The driver is fetched anew from the works at each call. ReadForm assigns into this same object,
// so it changes the contents and not the object that callers refer to.
CSauseDriver& CSauseDlg::Driver() const {
    return *m_pWorks->GetSauseDriver();
}

// Most widgets hold their values until ReadForm takes them over. The mesh and print check boxes
// are different and write to the driver at once; ReadForm starts from a copy of the driver, so
// their choices survive it.
void CSauseDlg::BuildForm(QGridLayout* form) {
    const CSauseDriver& d = Driver();
    setWindowTitle(QStringLiteral("浸透流解析"));
    auto* tabs = new QTabWidget(this);
    form->addWidget(tabs, 0, 0);

    // the run
    auto* run = new QWidget(tabs);
    auto* g = new QGridLayout(run);
    g->addWidget(new QLabel(QStringLiteral("解析方法"), run), 0, 0);
    m_pKind = new QComboBox(run);
    m_pKind->addItems(
        {QStringLiteral("非定常（降雨波形・各時刻の安定計算）"), QStringLiteral("定常（パラメータ推定）")});
    // Entry 1 is the steady analysis and entry 0 the unsteady one; ReadForm turns them back into
    // the kinds 1 and 2.
    m_pKind->setCurrentIndex(d.IsTeijouKeisan() ? 1 : 0);
    g->addWidget(m_pKind, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("定常降雨強度(mm/h)"), run), 1, 0);
    m_pSteadyRain = new QLineEdit(CPlanFormFields::Edit(d.m_dSteadyRain * kMmPerHour), run);
    g->addWidget(m_pSteadyRain, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("流量の単位"), run), 2, 0);
    m_pUnit = new QComboBox(run);
    m_pUnit->addItems({QStringLiteral("m3/min/m"), QStringLiteral("m3/h/m"), QStringLiteral("m3/day/m")});
    // The driver counts the units from 1 and the box from 0. The clamp keeps a stored value out of
    // range from selecting nothing: 0 becomes the first unit and 7 the third.
    m_pUnit->setCurrentIndex(std::clamp(d.m_nFlowUnit, 1, 3) - 1);
    g->addWidget(m_pUnit, 2, 1);
    m_pFix[0] = new QCheckBox(QStringLiteral("左端の水位を固定"), run);
    m_pFix[1] = new QCheckBox(QStringLiteral("右端の水位を固定"), run);
    m_pFix[0]->setChecked(d.m_bFixLeft != 0);
    m_pFix[1]->setChecked(d.m_bFixRight != 0);
    g->addWidget(m_pFix[0], 3, 0);
    g->addWidget(m_pFix[1], 3, 1);
    m_pQuake = new QCheckBox(QStringLiteral("地震時の安全率で最小円弧を選ぶ"), run);
    m_pQuake->setChecked(d.m_bQuake != 0);
    g->addWidget(m_pQuake, 4, 0, 1, 2);
    m_pWater = new QLabel(WaterCaption(*m_pWorks, d), run);
    g->addWidget(m_pWater, 5, 0, 1, 2);
    m_pShowMesh = new QCheckBox(QStringLiteral("メッシュを表示"), run);
    int mesh = 0, value = 0, other = 0;
    d.GetShowMesh(mesh, value, other);
    // Set before the signal is connected, so that opening the dialog does not mark the site as
    // modified.
    m_pShowMesh->setChecked(mesh != 0);
    connect(m_pShowMesh, &QCheckBox::toggled, this, [this](bool on) {
        int mesh = 0, value = 0, other = 0;
        // SetShowMesh takes all three flags together, so the other two are read first and passed
        // back unchanged.
        Driver().GetShowMesh(mesh, value, other);
        Driver().SetShowMesh(on ? 1 : 0, value, other);
        MarkModified();
        RedrawView(m_pView);
    });
    g->addWidget(m_pShowMesh, 6, 0);
    auto* meshButton = new QPushButton(QStringLiteral("メッシュ作成"), run);
    meshButton->setAutoDefault(false);
    connect(meshButton, &QPushButton::clicked, this, &CSauseDlg::OnMesh);
    g->addWidget(meshButton, 6, 1);
    // the sections of the report
    auto* prints = new QHBoxLayout;
    prints->addWidget(new QLabel(QStringLiteral("印刷項目"), run));
    // The flags and the captions below are matched by position, so a new print item has to be
    // added at the same place in both lists.
    int CSauseDriver::*flags[] = {&CSauseDriver::m_bPrintSummary, &CSauseDriver::m_bPrintCondition,
                                  &CSauseDriver::m_bPrintResultList, &CSauseDriver::m_bPrintSauTokusei};
    const char* captions[] = {"結果概要", "解析条件", "結果一覧", "不飽和浸透特性"};
    for (int i = 0; i < 4; ++i) {
        m_pPrint[i] = new QCheckBox(QString::fromUtf8(captions[i]), run);
        m_pPrint[i]->setChecked(d.*flags[i] != 0);
        // a choice holds at once: the print button prints what is ticked
        connect(m_pPrint[i], &QCheckBox::toggled, this, [this, flag = flags[i]](bool on) {
            Driver().*flag = on ? 1 : 0;
            MarkModified();
        });
        prints->addWidget(m_pPrint[i]);
    }
    g->addLayout(prints, 7, 0, 1, 2);
    m_pDetail = new QPushButton(QStringLiteral("安定計算詳細"), run);
    m_pArcResult = new QPushButton(QStringLiteral("繰り返し円弧結果"), run);
    for (auto [button, slot] :
         {std::pair{m_pDetail, &CSauseDlg::OnDetail}, {m_pArcResult, &CSauseDlg::OnArcResult}}) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
    }
    g->addWidget(m_pDetail, 8, 0);
    g->addWidget(m_pArcResult, 8, 1);
    tabs->addTab(run, QStringLiteral("解析条件"));

    // the rain wave
    QWidget* rain = RainTab(tabs, d, m_pRainName, m_pRain, [this] { OnImport(); });
    tabs->addTab(rain, QStringLiteral("降雨波形"));

    // strata: permeabilities, pitches and the characteristic curves in use
    auto* strata = new QWidget(tabs);
    auto* s = new QVBoxLayout(strata);
    CConditionList* list = d.m_pConditionList;
    // Without a condition list the strata table has no rows, and the rest of the form is still
    // built.
    const int nProps = list ? list->GetStratumPropSize() : 0;
    m_pStrata =
        NewTable(strata,
                 {QStringLiteral("地層名"), QStringLiteral("kx(m/s)"), QStringLiteral("ky(m/s)"),
                  QStringLiteral("Ss(1/m)"), QStringLiteral("メッシュX(m)"), QStringLiteral("メッシュY(m)"),
                  QStringLiteral("不飽和特性名"), QStringLiteral("特性タイプ")},
                 nProps);
    m_pCurves = NewTable(
        strata, {QStringLiteral("ψ(m)"), QStringLiteral("θ"), QStringLiteral("θ"), QStringLiteral("Kr")}, 30);
    for (int i = 0; i < nProps; ++i) {
        const CStratumProp* p = list->GetStratumProp(i);
        // Row i of the table, m_work[i] and stratum i of the list belong together. The curves are
        // edited in these copies, and the strata themselves change only when ReadForm accepts the
        // whole form.
        m_work.push_back(*p);
        SetCell(m_pStrata, i, 0, p->m_strName, false);
        int c = 1;
        for (double v : {p->m_dKx, p->m_dKy, p->m_dSs, p->m_dMeshX, p->m_dMeshY})
            SetCell(m_pStrata, i, c++, CPlanFormFields::Edit(v));
        SetCell(m_pStrata, i, 6, p->m_strSauName);
        SetCell(m_pStrata, i, 7, QString::number(p->m_nSauType));
    }
    // empty pitches get the one offered for the section
    const double pitch =
        m_pWorks->m_pCurrentCase ? CSeepageDefaults::MeshPitch(*m_pWorks->m_pCurrentCase, list) : DVK_NODATA;
    // Only the cells are filled here, so the offered pitch reaches the stratum through ReadForm
    // like a typed value. Pitches already entered are kept, and without a valid pitch the loop
    // does not run at all.
    for (int i = 0; i < nProps && IsValidValue(pitch); ++i)
        for (int c : {4, 5})
            if (CellText(m_pStrata, i, c).isEmpty())
                SetCell(m_pStrata, i, c, CPlanFormFields::Edit(pitch));
    s->addWidget(m_pStrata);
    if (IsValidValue(pitch))
        s->addWidget(
            new QLabel(QStringLiteral("メッシュ間隔の目安（断面の大きさから）：%1 m").arg(pitch), strata));
    auto* soils = new QHBoxLayout;
    soils->addWidget(new QLabel(QStringLiteral("標準の土質"), strata));
    m_pSoil = new QComboBox(strata);
    for (const CStandardSoil& soil : CSeepageDefaults::StandardSoils())
        m_pSoil->addItem(soil.name);
    soils->addWidget(m_pSoil);
    auto* apply = new QPushButton(QStringLiteral("選択した地層に設定"), strata);
    apply->setAutoDefault(false);
    connect(apply, &QPushButton::clicked, this, &CSauseDlg::OnStandardSoil);
    soils->addWidget(apply);
    soils->addStretch();
    s->addLayout(soils);
    m_pSoilText = new QLabel(strata);
    s->addWidget(m_pSoilText);
    const auto showSoil = [this](int i) {
        const auto& all = CSeepageDefaults::StandardSoils();
        m_pSoilText->setText(i >= 0 && i < static_cast<int>(all.size())
                                 ? CSeepageDefaults::ParameterText(all[static_cast<size_t>(i)])
                                 : QString());
    };
    connect(m_pSoil, &QComboBox::currentIndexChanged, this, showSoil);
    // The entries were added before the signal was connected, so the text of the first soil has to
    // be shown by this direct call.
    showSoil(m_pSoil->currentIndex());
    s->addWidget(new QLabel(QStringLiteral("選択した地層の不飽和浸透特性（θ–ψ、Kr–θ）"), strata));
    s->addWidget(m_pCurves);
    connect(m_pStrata, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) { SwitchCurves(previous, row); });
    if (nProps > 0)
        ShowCurves(0);
    m_nCurveRow = nProps > 0 ? 0 : -1;
    tabs->addTab(strata, QStringLiteral("地層の浸透特性"));

    // faces and meshes
    auto* faces = new QWidget(tabs);
    auto* f = new QVBoxLayout(faces);
    m_pFaceSet = new QCheckBox(QStringLiteral("面を設定する"), faces);
    m_pFaceSet->setChecked(d.m_nFaceSet == 1);
    f->addWidget(m_pFaceSet);
    const std::vector<CSauseDriver::Face>* lists[2] = {&d.m_aNoSeepFace, &d.m_aNoInfilFace};
    const QString titles[2] = {QStringLiteral("非浸出面"), QStringLiteral("非浸透面")};
    for (int k = 0; k < 2; ++k) {
        f->addWidget(new QLabel(titles[k], faces));
        // Five empty rows are left for new faces; ReadForm skips those that stay empty. Index 0 is
        // the first list of faces and index 1 the second, here and in ReadForm.
        m_pFaces[k] = NewTable(faces, kFaceHead, static_cast<int>(lists[k]->size()) + 5);
        for (int i = 0; i < static_cast<int>(lists[k]->size()); ++i) {
            const CSauseDriver::Face& face = (*lists[k])[static_cast<size_t>(i)];
            int c = 0;
            for (double v : {face.xs, face.ys, face.xe, face.ye})
                SetCell(m_pFaces[k], i, c++, CPlanFormFields::Edit(v));
            SetCell(m_pFaces[k], i, 4, face.area);
        }
        f->addWidget(m_pFaces[k]);
    }
    f->addWidget(new QLabel(QStringLiteral("部分メッシュ"), faces));
    m_pPartMesh = NewTable(faces,
                           {QStringLiteral("始点X"), QStringLiteral("始点Y"), QStringLiteral("終点X"),
                            QStringLiteral("終点Y"), QStringLiteral("間隔X"), QStringLiteral("間隔Y")},
                           static_cast<int>(d.m_aPartMesh.size()) + 5);
    for (int i = 0; i < static_cast<int>(d.m_aPartMesh.size()); ++i) {
        const CSauseDriver::PartMesh& m = d.m_aPartMesh[static_cast<size_t>(i)];
        int c = 0;
        for (double v : {m.xs, m.ys, m.xe, m.ye, m.px, m.py})
            SetCell(m_pPartMesh, i, c++, CPlanFormFields::Edit(v));
    }
    f->addWidget(m_pPartMesh);
    tabs->addTab(faces, QStringLiteral("面・メッシュ"));

    // drainage layers
    auto* drains = new QWidget(tabs);
    auto* dl = new QVBoxLayout(drains);
    m_pDrain = NewTable(drains,
                        {QStringLiteral("名称"), QStringLiteral("不飽和特性(地層名)"), QStringLiteral("使用"),
                         QStringLiteral("始点X"), QStringLiteral("始点Y"), QStringLiteral("終点X"),
                         QStringLiteral("終点Y"), QStringLiteral("幅(m)"), QStringLiteral("kx(m/s)"),
                         QStringLiteral("ky(m/s)"), QStringLiteral("Ss(1/m)"), QStringLiteral("メッシュX(m)"),
                         QStringLiteral("メッシュY(m)")},
                        static_cast<int>(d.m_aDrain.size()) + 3);
    for (int i = 0; i < static_cast<int>(d.m_aDrain.size()); ++i) {
        const CStratumProp* p = d.m_aDrain[static_cast<size_t>(i)].get();
        // A missing layer leaves its row empty, and ReadForm then drops that row.
        if (!p)
            continue;
        SetCell(m_pDrain, i, 0, p->m_strDrainName);
        SetCell(m_pDrain, i, 1, p->m_strSauName);
        SetCell(m_pDrain, i, 2, QString::number(p->m_bDrainUse));
        // The ten numbers fill columns 3 to 12. ReadForm reads them back in the same order, so the
        // two lists have to be changed together.
        int c = 3;
        for (double v : {p->m_dDrainX0, p->m_dDrainY0, p->m_dDrainX1, p->m_dDrainY1, p->m_dDrainWidth,
                         p->m_dKx, p->m_dKy, p->m_dSs, p->m_dMeshX, p->m_dMeshY})
            SetCell(m_pDrain, i, c++, CPlanFormFields::Edit(v));
    }
    dl->addWidget(m_pDrain);
    tabs->addTab(drains, QStringLiteral("排水層"));

    // the result graphs: rain and Fs of every step with the chosen step, and the curves of the
    // stratum chosen in the strata table
    m_pGraph = new CGraphView(tabs, [this](QPainter& p, const QRectF& r) {
        // The driver is read at each painting, so after a change of the step or the results it is
        // enough to call update() on the widget.
        const CSauseDriver& d = Driver();
        const bool repeat = m_pWorks->m_pCurrentCase && m_pWorks->m_pCurrentCase->IsRepeatCaseSetting() != 0;
        SauseGraph::DrawRainFs(p, QRectF(r.left(), r.top(), r.width(), r.height() / 2), d, repeat, true);
        // The lower half stays white when no stratum is chosen. The curves come from the working
        // copy, so they show the values taken over last and not what is being typed.
        if (m_nCurveRow >= 0 && m_nCurveRow < static_cast<int>(m_work.size()))
            SauseGraph::DrawCurves(p, QRectF(r.left(), r.center().y(), r.width(), r.height() / 2),
                                   m_work[static_cast<size_t>(m_nCurveRow)]);
    });
    tabs->addTab(m_pGraph, QStringLiteral("結果グラフ"));
    // the grids show their rows at the dialog's opening size (a long list scrolls)
    CPlanGrid::ShowRows(m_pRain, 6);
    // At least 3 and at most 6 rows are shown: no strata give 3, twelve give 6 and the rest
    // scrolls.
    CPlanGrid::ShowRows(m_pStrata, std::clamp(nProps, 3, 6));
    CPlanGrid::ShowRows(m_pCurves, 6);
    for (QTableWidget* t : {m_pFaces[0], m_pFaces[1], m_pPartMesh})
        CPlanGrid::ShowRows(t, 3);
    CPlanGrid::ShowRows(m_pDrain, std::clamp(m_pDrain->rowCount(), 3, 6));
    SelectStepResult(); // a run read with the site
}

void CSauseDlg::ShowCurves(int row) {
    // Cleared before the range test, so a row of -1 leaves an empty table and not the curves of
    // the stratum shown before.
    m_pCurves->clearContents();
    if (row < 0 || row >= static_cast<int>(m_work.size()))
        return;
    const CStratumProp& p = m_work[static_cast<size_t>(row)];
    const auto [theta, kr] = CurveSets(p.m_nSauType);
    // Columns 0 and 1 show the theta-psi set, columns 2 and 3 the Kr-theta set. The two may differ
    // in length, and the shorter one leaves empty cells at its end.
    for (int col : {0, 2}) {
        const int set = static_cast<int>(col == 0 ? theta : kr);
        const int n = p.GetSauTokuseiSize(set);
        // The table only grows here, so the empty rows for further points are kept when a short
        // curve is shown.
        if (m_pCurves->rowCount() < n)
            m_pCurves->setRowCount(n);
        for (int i = 0; i < n; ++i) {
            const auto v = p.GetSauTokuseiData(set, i);
            SetCell(m_pCurves, i, col, CPlanFormFields::Edit(v.a));
            SetCell(m_pCurves, i, col + 1, CPlanFormFields::Edit(v.b));
        }
    }
}

// Takes the curves on screen into the working copy of the given stratum. A row outside the copies
// counts as read, so a form without strata passes.
QString CSauseDlg::ReadCurves(int row) {
    if (row < 0 || row >= static_cast<int>(m_work.size()))
        return {};
    CStratumProp& p = m_work[static_cast<size_t>(row)];
    const QString table = QStringLiteral("「%1」の不飽和浸透特性").arg(p.m_strName);
    bool ok = false;
    // The type comes from the cell and not from the copy, because it may have just been edited.
    // Curves shown under type 0 and then changed to type 1 move from sets 0 and 1 to sets 3 and 2,
    // while the columns keep their meaning.
    const int type = CellText(m_pStrata, row, 7).toInt(&ok);
    if (!ok || type < 0 || type > 9)
        return QStringLiteral("「%1」の特性タイプは0～9の整数にしてください。").arg(p.m_strName);
    p.m_nSauType = type;
    const auto [theta, kr] = CurveSets(type);
    // The list of sets grows to the higher of the two indexes: type 3 uses sets 6 and 7 and needs
    // 8 entries. It is not shortened, so the sets of other types stay.
    if (p.m_aSauTokusei.size() < kr + 1 || p.m_aSauTokusei.size() < theta + 1)
        p.m_aSauTokusei.resize(std::max(theta, kr) + 1);
    for (int col : {0, 2}) {
        std::vector<CStratumProp::SAU_TOKUSEI> curve;
        for (int i = 0; i < m_pCurves->rowCount(); ++i) {
            // A row counts as unused for a curve when both of its cells are empty. When just one
            // is empty the row goes on and is refused below as a missing value.
            if (CellText(m_pCurves, i, col).isEmpty() && CellText(m_pCurves, i, col + 1).isEmpty())
                continue;
            double a = 0, b = 0;
            QString error;
            if (!CellValue(m_pCurves, table, i, col, a, error) ||
                !CellValue(m_pCurves, table, i, col + 1, b, error))
                return error;
            if (!IsValidValue(a) || !IsValidValue(b))
                return QStringLiteral("%1の%2行目：値がありません。").arg(table).arg(i + 1);
            curve.push_back({a, b});
        }
        // The column pair decides which set is replaced, so the swapped order of type 1 is settled
        // by CurveSets alone.
        p.m_aSauTokusei[col == 0 ? theta : kr] = std::move(curve);
    }
    return {};
}

void CSauseDlg::OnStandardSoil() {
    // The current row of the table is preferred; when there is none, the stratum whose curves are
    // on screen is taken.
    const int row = m_pStrata->currentRow() >= 0 ? m_pStrata->currentRow() : m_nCurveRow;
    const auto& soils = CSeepageDefaults::StandardSoils();
    const int soil = m_pSoil->currentIndex();
    if (row < 0 || row >= static_cast<int>(m_work.size()) || soil < 0 ||
        soil >= static_cast<int>(soils.size()))
        return;
    CStratumProp& p = m_work[static_cast<size_t>(row)];
    // the permeabilities and Ss entered stay; a cell that is not a number is refused when the form is read
    double* fields[] = {&p.m_dKx, &p.m_dKy, &p.m_dSs};
    // Remembers which of the three cells could be read, so that a cell with faulty text is not
    // overwritten after the soil is applied and the user can still correct it.
    bool read[3] = {};
    for (int c = 0; c < 3; ++c) {
        QString error;
        double v = DVK_NODATA;
        // An empty cell counts as read and puts DVK_NODATA into the field. After Apply such a cell
        // shows whatever the field then holds. The refusal text is not used here, so no table name
        // is given.
        read[c] = CellValue(m_pStrata, QString(), row, c + 1, v, error);
        if (read[c])
            *fields[c] = v;
    }
    CSeepageDefaults::Apply(soils[static_cast<size_t>(soil)], p);
    for (int c = 0; c < 3; ++c)
        if (read[c])
            SetCell(m_pStrata, row, c + 1, CPlanFormFields::Edit(*fields[c]));
    // The name and the type have to be written into the cells, because ReadForm takes both from
    // the table and would otherwise put the old ones back.
    SetCell(m_pStrata, row, 6, p.m_strSauName);
    SetCell(m_pStrata, row, 7, QString::number(p.m_nSauType));
    // The curve table belongs to the stratum m_nCurveRow; showing another stratum's curves there
    // would let ReadCurves store them under the wrong one.
    if (row == m_nCurveRow)
        ShowCurves(row);
    if (m_pGraph)
        m_pGraph->update();
}

void CSauseDlg::SwitchCurves(int from, int to) {
    if (from == to || m_nCurveRow != from)
        return;
    // The curves of the row left are stored before those of the new row replace them on screen;
    // otherwise edits made to them would be lost.
    if (const QString error = ReadCurves(from); !error.isEmpty()) {
        // the curves of the row left stay on screen until they read
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        // Moving the current cell back would emit the same signal and call this function again, so
        // the table's signals are held until the end of the block.
        QSignalBlocker block(m_pStrata);
        m_pStrata->setCurrentCell(from, 0);
        return;
    }
    // The row changes together with the table, since ReadCurves, the graph and OnStandardSoil take
    // it as the owner of the curves on screen. With -1 the table is emptied.
    m_nCurveRow = to;
    if (m_pGraph)
        m_pGraph->update();
    ShowCurves(to);
}

void CSauseDlg::OnImport() {
    ImportRainRows(this, m_pRain);
}

QString CSauseDlg::ReadForm() {
    // The form is read into this copy, and a refusal anywhere on the way returns with the driver
    // and the strata as they were. Only the dialog's own copies in m_work may already have taken
    // some of the values.
    CSauseDriver d = Driver();
    QString error;
    double v = DVK_NODATA;
    // Entry 1 of the box is kind 1, the steady analysis. Any other entry, also none, gives kind 2.
    d.m_nKind = m_pKind->currentIndex() == 1 ? 1 : 2;
    d.m_nFlowUnit = m_pUnit->currentIndex() + 1;
    d.m_bFixLeft = m_pFix[0]->isChecked() ? 1 : 0;
    d.m_bFixRight = m_pFix[1]->isChecked() ? 1 : 0;
    d.m_bQuake = m_pQuake->isChecked() ? 1 : 0;
    const QString steady = m_pSteadyRain->text().trimmed();
    // An empty field is read as no rain. Text that is not a number, an infinite value and a
    // negative one are refused.
    bool ok = steady.isEmpty();
    v = ok ? 0.0 : steady.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0.0)
        return QStringLiteral("定常降雨強度は0以上の数値にしてください（%1）。").arg(steady);
    // Back to m/s: 36 mm/h divided by 3600000 gives 0.00001.
    d.m_dSteadyRain = v / kMmPerHour;

    d.m_strRainName = m_pRainName->text().trimmed();
    if (QString e = ReadRainRows(m_pRain, d.m_aRain); !e.isEmpty())
        return e;
    std::vector<double> row;

    // Only the curves on screen can still differ from m_work, since SwitchCurves stores the others
    // on leaving them. This has to come before the drainage layers, which copy their curves from
    // m_work.
    if (QString e = ReadCurves(m_nCurveRow); !e.isEmpty())
        return e;
    const QString strataTable = QStringLiteral("地層の浸透特性");
    for (int i = 0; i < static_cast<int>(m_work.size()); ++i) {
        CStratumProp& p = m_work[static_cast<size_t>(i)];
        double* fields[] = {&p.m_dKx, &p.m_dKy, &p.m_dSs, &p.m_dMeshX, &p.m_dMeshY};
        for (int c = 0; c < 5; ++c) {
            if (!CellValue(m_pStrata, strataTable, i, c + 1, *fields[c], error))
                return error;
            // Column index 2 is Ss, which may be 0; the permeabilities and the pitches have to be
            // greater than 0. An empty cell passes for each of the five, as a missing value.
            const bool positive = c != 2;
            if (IsValidValue(*fields[c]) && (positive ? *fields[c] <= 0.0 : *fields[c] < 0.0))
                return QStringLiteral("%1の%2行目%3列目：%4にしてください。")
                    .arg(strataTable)
                    .arg(i + 1)
                    .arg(c + 2)
                    .arg(positive ? QStringLiteral("正の値") : QStringLiteral("0以上"));
        }
        p.m_strSauName = CellText(m_pStrata, i, 6);
        bool typeOk = false;
        // The conversion fails for an empty cell and for a text such as "1.5", so both are refused
        // along with numbers outside 0 to 9.
        const int type = CellText(m_pStrata, i, 7).toInt(&typeOk);
        if (!typeOk || type < 0 || type > 9)
            return QStringLiteral("「%1」の特性タイプは0～9の整数にしてください。").arg(p.m_strName);
        p.m_nSauType = type;
    }

    d.m_nFaceSet = m_pFaceSet->isChecked() ? 1 : 0;
    std::vector<CSauseDriver::Face>* faces[2] = {&d.m_aNoSeepFace, &d.m_aNoInfilFace};
    const QString faceTables[2] = {QStringLiteral("非浸出面"), QStringLiteral("非浸透面")};
    for (int k = 0; k < 2; ++k) {
        // The lists of the copy are rebuilt from the tables, so a face whose row was emptied
        // disappears and the remaining ones keep their order.
        faces[k]->clear();
        for (int i = 0; i < m_pFaces[k]->rowCount(); ++i) {
            if (CPlanGrid::IsEmptyRow(m_pFaces[k], i))
                continue;
            CSauseDriver::Face face;
            double* xy[] = {&face.xs, &face.ys, &face.xe, &face.ye};
            for (int c = 0; c < 4; ++c) {
                if (!CellValue(m_pFaces[k], faceTables[k], i, c, *xy[c], error))
                    return error;
                // CellValue lets an empty cell pass, but a face needs all four coordinates, so the
                // missing ones are refused here. The text of the last column may stay empty.
                if (!IsValidValue(*xy[c]))
                    return QStringLiteral("%1の%2行目%3列目：値がありません。")
                        .arg(faceTables[k])
                        .arg(i + 1)
                        .arg(c + 1);
            }
            face.area = CellText(m_pFaces[k], i, 4);
            faces[k]->push_back(face);
        }
    }
    d.m_aPartMesh.clear();
    const QString meshTable = QStringLiteral("部分メッシュ");
    for (int i = 0; i < m_pPartMesh->rowCount(); ++i) {
        if (CPlanGrid::IsEmptyRow(m_pPartMesh, i))
            continue;
        if (!RowValues(m_pPartMesh, meshTable, i, 0, row, error))
            return error;
        // The coordinates may be of either sign; only the two pitches at positions 4 and 5 have to
        // be greater than 0.
        if (row[4] <= 0.0 || row[5] <= 0.0)
            return QStringLiteral("%1の%2行目：メッシュ間隔は正の値にしてください。")
                .arg(meshTable)
                .arg(i + 1);
        d.m_aPartMesh.push_back({row[0], row[1], row[2], row[3], row[4], row[5]});
    }

    const QString drainTable = QStringLiteral("排水層");
    d.m_aDrain.clear();
    CConditionList* list = d.m_pConditionList;
    for (int i = 0; i < m_pDrain->rowCount(); ++i) {
        if (CPlanGrid::IsEmptyRow(m_pDrain, i))
            continue;
        auto layer = std::make_unique<CStratumProp>();
        layer->m_strDrainName = CellText(m_pDrain, i, 0);
        // The number is that of the table row, not of the layer: an unnamed layer in the fourth
        // row becomes number 4, even when the rows above it are empty.
        if (layer->m_strDrainName.isEmpty())
            layer->m_strDrainName = QStringLiteral("排水層%1").arg(i + 1);
        // the characteristic curves of the stratum named
        const QString sau = CellText(m_pDrain, i, 1);
        const CStratumProp* from = nullptr;
        // The text may name either a stratum or its characteristic. When several strata match, the
        // first one in the table's order is used. An empty text matches none and leaves the layer
        // without curves from here.
        for (const CStratumProp& p : m_work)
            if (!sau.isEmpty() && (p.m_strSauName == sau || p.m_strName == sau))
                from = from ? from : &p;
        if (!sau.isEmpty() && !from)
            return QStringLiteral("%1の%2行目2列目：「%3」という地層か不飽和特性はありません。")
                .arg(drainTable)
                .arg(i + 1)
                .arg(sau);
        if (from) {
            // The text is kept as typed, so the dialog shows it again at the next opening and
            // looks the stratum up anew. The curves are copied and follow a later change of the
            // stratum only when the form is read again.
            layer->m_strSauName = sau;
            layer->m_nSauType = from->m_nSauType;
            layer->m_aSauTokusei = from->m_aSauTokusei;
        }
        // Just the text "0" switches a layer off; an empty cell or any other text counts as in
        // use.
        layer->m_bDrainUse = CellText(m_pDrain, i, 2) == QStringLiteral("0") ? 0 : 1;
        double* fields[] = {&layer->m_dDrainX0,    &layer->m_dDrainY0, &layer->m_dDrainX1, &layer->m_dDrainY1,
                            &layer->m_dDrainWidth, &layer->m_dKx,      &layer->m_dKy,      &layer->m_dSs,
                            &layer->m_dMeshX,      &layer->m_dMeshY};
        // The first number is in column 3, after the name, the characteristic and the use. Empty
        // cells are accepted and stay missing values; their meaning is left to the analysis.
        for (int c = 0; c < 10; ++c)
            if (!CellValue(m_pDrain, drainTable, i, c + 3, *fields[c], error))
                return error;
        d.m_aDrain.push_back(std::move(layer));
    }

    // accepted: the driver and the strata take the form
    CSauseDriver& target = Driver();
    // The steps and results of the last run do not come from the form. They are moved into the
    // copy before it replaces the driver, so the result grid keeps its rows when a new run is
    // refused or only a mesh is made.
    d.m_aTimeStep = std::move(target.m_aTimeStep);
    d.m_aResult = std::move(target.m_aResult);
    target = std::move(d);
    // The loop stops at the shorter of the copies and the list, and without a list no stratum is
    // written.
    for (int i = 0; list && i < static_cast<int>(m_work.size()) && i < list->GetStratumPropSize(); ++i) {
        CStratumProp* p = list->GetStratumProp(i);
        const CStratumProp& w = m_work[static_cast<size_t>(i)];
        // The fields are copied one by one, and not the whole stratum, so that the properties this
        // form does not edit keep their present values in the list.
        p->m_dKx = w.m_dKx;
        p->m_dKy = w.m_dKy;
        p->m_dSs = w.m_dSs;
        p->m_dMeshX = w.m_dMeshX;
        p->m_dMeshY = w.m_dMeshY;
        p->m_strSauName = w.m_strSauName;
        p->m_nSauType = w.m_nSauType;
        p->m_aSauTokusei = w.m_aSauTokusei;
    }
    return {};
}

void CSauseDlg::OnMesh() {
    // The form is taken over as for a calculation, so the mesh follows what is on screen. From
    // here to the drawing the error text decides: each step runs only while it is empty.
    QString error = ReadForm();
    if (error.isEmpty())
        MarkModified();
    CSauseDriver& d = Driver();
    CPlanSeepage seepage;
    if (error.isEmpty())
        error = m_pWorks->m_pCurrentCase
                    ? seepage.Prepare(*m_pWorks->m_pCurrentCase, d.m_pConditionList, d,
                                      [this](int done, int total) { return OnProgress(done, total); })
                    : QStringLiteral("このケースは浸透流解析ができる状態ではありません。");
    // Called on success, refusal and cancel alike, and before the message, so that no progress
    // window stays behind it.
    EndProgress();
    if (!error.isEmpty()) {
        // A cancel was the user's own choice and is not reported.
        if (error != CPlanTrialRunner::Cancelled())
            AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_pWorks->m_aSauseMesh = seepage.MeshTriangles();
    // When the box was off, this runs its handler, which stores the flag and redraws the view.
    // When it was on already nothing is emitted, so the redraw below is needed for the new mesh.
    m_pShowMesh->setChecked(true);
    RedrawView(m_pView);
}

bool CSauseDlg::Calculate(const CPlanTrialRunner::Progress& progress) {
    CSauseDriver& d = Driver();
    CPlanSeepage seepage;
    // The mesh takes the first fifth of the progress, the run the rest.
    const auto part = [&progress](double from, double to) {
        return [&progress, from, to](int done, int total) {
            return progress(static_cast<int>(1000 * (from + (to - from) * done / std::max(total, 1))), 1000);
        };
    };
    QString error = m_pWorks->m_pCurrentCase
                        ? seepage.Prepare(*m_pWorks->m_pCurrentCase, d.m_pConditionList, d, part(0, 0.2))
                        : QStringLiteral("このケースは浸透流解析ができる状態ではありません。");
    // The run starts only on a mesh that was prepared, and both use the same seepage object, which
    // carries the prepared state from one to the other.
    if (error.isEmpty())
        error =
            d.IsTeijouKeisan() ? seepage.RunSteady(d, part(0.2, 1)) : seepage.RunTransient(d, part(0.2, 1));
    if (!error.isEmpty()) {
        if (error != CPlanTrialRunner::Cancelled())
            AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        // Nothing has been stored in the works at this point, so the lines, the mesh and the
        // result block of the previous run remain there.
        return false;
    }
    m_pWorks->m_aSauseLines = seepage.GetPhreaticLines();
    m_pWorks->m_aSauseMesh = seepage.MeshTriangles();
    // The last step is chosen after a run: 25 steps give index 24. Without steps the index is 0,
    // and the readers of the results test it against the list's size.
    d.m_nCurrentStep = std::max(0, static_cast<int>(d.m_aTimeStep.size()) - 1);
    auto block = std::make_unique<CSauseResultBlock>();
    block->m_aResult = seepage.TakeArcResults();
    // The works have to own the new block before SelectStepResult is called, since that function
    // fetches it from there.
    m_pWorks->SetSauseBlock(std::move(block));
    SelectStepResult();
    m_pGraph->update();
    return true;
}

void CSauseDlg::SelectStepResult() {
    // The works may hold no block or one of another class; both give null, and then the two result
    // buttons are disabled.
    auto* block = dynamic_cast<CSauseResultBlock*>(m_pWorks->GetSauseBlock());
    if (block)
        block->SelectStep(Driver(), m_pWorks->m_aSauseLines);
    // the detail computes a specified slip: a step of an unsteady run without a repeated-arc search
    const CSauseDriver& d = Driver();
    const size_t step = static_cast<size_t>(std::max(0, d.m_nCurrentStep));
    // The range test comes first because the list of results can be shorter than the list of
    // steps, and an entry in it can be null. An accepted arc means that the step's Fs came from
    // the repeated search, for which the detail is not offered.
    const bool slipFs = step < d.m_aResult.size() && d.m_aResult[step] && !d.m_aResult[step]->GetAcceptData();
    m_pDetail->setEnabled(block && block->m_pCase && slipFs);
    m_pArcResult->setEnabled(block && block->m_pCase && block->m_pArcCase && block->HasArcResult());
}

void CSauseDlg::OnDetail() {
    if (m_pView)
        m_pView->ShowSafetyResult(1);
}

void CSauseDlg::OnArcResult() {
    if (m_pView)
        m_pView->ShowRepeatResult();
}

QStringList CSauseDlg::Columns() const {
    static const QString unit[] = {QStringLiteral("m3/min/m"), QStringLiteral("m3/h/m"),
                                   QStringLiteral("m3/day/m")};
    // The texts are in the order of the unit box in BuildForm, and the clamp is the same, so the
    // titles and the box agree also for a stored value out of range.
    const QString u = unit[std::clamp(Driver().m_nFlowUnit, 1, 3) - 1];
    return {QStringLiteral("時刻(h)"), QStringLiteral("流入量(%1)").arg(u),
            QStringLiteral("流出量(%1)").arg(u), QStringLiteral("Fs(常時)"), QStringLiteral("Fs(地震時)")};
}

int CSauseDlg::RowCount() const {
    // The rows come from the driver and not from the dialog, so the grid is already filled at
    // opening when the driver holds the steps of an earlier run.
    return static_cast<int>(Driver().m_aTimeStep.size());
}

QStringList CSauseDlg::Row(int i) const {
    const CSauseDriver& d = Driver();
    const CSauseDriver::TimeStep& s = d.m_aTimeStep[static_cast<size_t>(i)];
    double fs = DVK_NODATA, fsQ = DVK_NODATA;
    // A step without a result keeps both factors missing, and Num turns those into empty cells
    // while the time and the flows are still shown.
    if (static_cast<size_t>(i) < d.m_aResult.size() && d.m_aResult[static_cast<size_t>(i)]) {
        const CSauseResultSuii& r = *d.m_aResult[static_cast<size_t>(i)];
        const CRepMeshPoint* arc = r.GetAcceptData();
        // The accepted arc of a repeated search goes before the step's own values, for both
        // factors, so a row does not mix the two sources.
        fs = arc ? arc->m_dFs : r.m_dFs;
        fsQ = arc ? arc->m_dFsQ : r.m_dFsQ;
    }
    // The flows are given with 4 significant digits because their size varies widely: 1.23456
    // becomes 1.235 and 12345.6 becomes 1.235e+04.
    return {CPlanFormFields::Num(s.time, 2), QString::number(s.qin, 'g', 4), QString::number(s.qout, 'g', 4),
            CPlanFormFields::Num(fs, 3), CPlanFormFields::Num(fsQ, 3)};
}

void CSauseDlg::OnRowActivated(int row) {
    if (row < 0 || row >= RowCount())
        return;
    // The grid row is the index of the step. It is set first, since the result block, the graph
    // and the view all take the chosen step from the driver.
    Driver().m_nCurrentStep = row;
    SelectStepResult();
    if (m_pGraph)
        m_pGraph->update();
    RedrawView(m_pView);
}

CSauseSimpleDlg::~CSauseSimpleDlg() {
    // Covers a dialog destroyed without being closed, which the base destructor can no longer do
    // for this class. The call names the class, as a virtual call in a destructor would not go to
    // a further derived one anyway.
    if (!IsClosed())
        CSauseSimpleDlg::OnClosed();
}

void CSauseSimpleDlg::OnClosed() {
    // The lines and the step are lent to the view only while the dialog is open. OnClose calls
    // this before it redraws the view, so the drawing then has no lines left to show; -1 stands
    // for no step.
    m_pWorks->m_aSauseSimpleLines.clear();
    m_pWorks->m_nSauseSimpleStep = -1;
}

CSauseDriver& CSauseSimpleDlg::Driver() const {
    return *m_pWorks->GetSauseDriver();
}

void CSauseSimpleDlg::BuildForm(QGridLayout* form) {
    const CSauseDriver& d = Driver();
    setWindowTitle(QStringLiteral("浸透流の簡易設定法"));
    auto* tabs = new QTabWidget(this);
    form->addWidget(tabs, 0, 0);
    auto* run = new QWidget(tabs);
    auto* g = new QGridLayout(run);
    CPlanFormFields fields;
    // The two fields are filled from the driver, where a missing value gives an empty field. Their
    // pointers are kept for ReadForm.
    m_pAlpha = fields.Add(g, 0, 0, QStringLiteral("浸透率α"), d.m_dSimpleAlpha);
    m_pPorosity = fields.Add(g, 1, 0, QStringLiteral("有効間隙率ne"), d.m_dSimplePorosity);
    m_pQuake = new QCheckBox(QStringLiteral("地震時の安全率で最小円弧を選ぶ"), run);
    m_pQuake->setChecked(d.m_bQuake != 0);
    g->addWidget(m_pQuake, 2, 0, 1, 2);
    g->addWidget(new QLabel(WaterCaption(*m_pWorks, d), run), 3, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("水位上昇量 = α × 累積雨量 / ne（地表面まで）"), run), 4, 0, 1, 2);
    tabs->addTab(run, QStringLiteral("計算条件"));
    tabs->addTab(RainTab(tabs, d, m_pRainName, m_pRain, [this] { OnImport(); }), QStringLiteral("降雨波形"));
}

void CSauseSimpleDlg::OnImport() {
    ImportRainRows(this, m_pRain);
}

QString CSauseSimpleDlg::ReadForm() {
    double alpha = DVK_NODATA, ne = DVK_NODATA;
    QString error;
    // The first field that is not a number ends the reading with its own message. An empty field
    // passes here as a missing value and is judged by CheckSimple below.
    if (!CPlanFormFields::Read(m_pAlpha, alpha, error) || !CPlanFormFields::Read(m_pPorosity, ne, error))
        return error;
    std::vector<CSauseDriver::RainStep> wave;
    if (QString e = ReadRainRows(m_pRain, wave); !e.isEmpty())
        return e;
    // The values are tried on a separate driver, so a refusal leaves the common one as it was.
    CSauseDriver check;
    check.m_dSimpleAlpha = alpha;
    check.m_dSimplePorosity = ne;
    check.m_aRain = wave;
    if (QString e = CPlanSeepage::CheckSimple(check); !e.isEmpty())
        return e;
    // accepted: the driver takes the form (the rain wave is the seepage analysis' too)
    CSauseDriver& d = Driver();
    // Single fields are assigned, and not the checked driver as a whole, because the same driver
    // holds the settings and results of the full analysis, which have to stay.
    d.m_dSimpleAlpha = alpha;
    d.m_dSimplePorosity = ne;
    d.m_strRainName = m_pRainName->text().trimmed();
    d.m_aRain = std::move(wave);
    d.m_bQuake = m_pQuake->isChecked() ? 1 : 0;
    return {};
}

// The progress callback is not used, so no progress window appears and the run cannot be
// cancelled.
bool CSauseSimpleDlg::Calculate(const CPlanTrialRunner::Progress&) {
    CSauseDriver& d = Driver();
    CPlanSeepage seepage;
    std::vector<CPlanSeepage::SSimpleStep> steps;
    const QString error = m_pWorks->m_pCurrentCase
                              ? seepage.RunSimple(*m_pWorks->m_pCurrentCase, d.m_pConditionList, d, steps)
                              : QStringLiteral("このケースは計算ができる状態ではありません。");
    if (!error.isEmpty()) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The steps live in the dialog and not in the driver, so the grid starts empty at each
    // opening. They are replaced only after a run that succeeded.
    m_steps = std::move(steps);
    m_pWorks->m_aSauseSimpleLines.clear();
    // The lines keep the order of m_steps, so one index serves for the grid row, the step and its
    // line in the view.
    for (const auto& s : m_steps)
        m_pWorks->m_aSauseSimpleLines.push_back(s.line);
    // The last step is shown first; without steps this gives -1, which means none.
    m_pWorks->m_nSauseSimpleStep = static_cast<int>(m_steps.size()) - 1;
    RedrawView(m_pView);
    return true;
}

QStringList CSauseSimpleDlg::Columns() const {
    return {QStringLiteral("時刻(h)"), QStringLiteral("累積雨量(mm)"), QStringLiteral("水位上昇量(m)"),
            QStringLiteral("Fs(常時)"), QStringLiteral("Fs(地震時)")};
}

int CSauseSimpleDlg::RowCount() const {
    return static_cast<int>(m_steps.size());
}

QStringList CSauseSimpleDlg::Row(int i) const {
    const CPlanSeepage::SSimpleStep& s = m_steps[static_cast<size_t>(i)];
    double fs = DVK_NODATA, fsQ = DVK_NODATA;
    // A step without a result shows its rain and rise but leaves both factors empty. As in the
    // full analysis, an accepted arc goes before the result's own values.
    if (const CSauseResultSuii* r = s.result.get()) {
        const CRepMeshPoint* arc = r->GetAcceptData();
        fs = arc ? arc->m_dFs : r->m_dFs;
        fsQ = arc ? arc->m_dFsQ : r->m_dFsQ;
    }
    // The accumulated rain is kept in metres and shown in millimetres, so 0.0125 appears as 12.5;
    // the rise stays in metres.
    return {CPlanFormFields::Num(s.time, 2), CPlanFormFields::Num(s.rain * 1000.0, 1),
            CPlanFormFields::Num(s.rise, 3), CPlanFormFields::Num(fs, 3), CPlanFormFields::Num(fsQ, 3)};
}

void CSauseSimpleDlg::OnRowSelected(int row) {
    // A grid without a current row reports -1, and the step chosen before is kept then. A simple
    // move to another row is enough here, where the full analysis waits for a double click.
    if (row < 0 || row >= RowCount())
        return;
    m_pWorks->m_nSauseSimpleStep = row;
    RedrawView(m_pView);
}
