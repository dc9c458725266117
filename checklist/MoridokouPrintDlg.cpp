/*
 * Turns the answers and judgements of a check data set into lists of keyword and text pairs and
 * writes each list onto one sheet of an Excel template through m_sheetrix. Both output buttons go
 * through WriteReport, which reads the tick boxes, starts the output file and runs the sheet
 * writers; after that they differ only in how the result is handed over. The functions ending in
 * Cells build the lists without touching the workbook, and the Add helpers are shared so that
 * summary and condition sheet show the same texts. OnInitDialog must have run before either button
 * works, because it creates m_sheetrix and names the template.
 */
#include "MoridokouPrintDlg.h"

#include "ConditionList.h"
#include "DvkTypes.h"
#include "KentouSheetBase.h"
#include "MessageBox.h"
#include "MoridokouCheck.h"
#include "PathUtil.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>

namespace {

QRect Dlu(int x, int y, int cx, int cy) {
    return CKentouSheetBase::Dlu(x, y, cx, cy);
}

// Takes the place of both lateral displacement texts when the deformation scope leaves them out.
const QString kDash = QStringLiteral("―");

using KeyCells = std::vector<std::pair<QString, QString>>;
using Fields = CMoridokouCheckDataSet::SFields;

// Stability and deformation under the normal action.
void AddNormal(KeyCells& c, const Fields& f) {
    // Scope 1 alone prints the lateral displacements. Under another scope the fields may still
    // hold text, so a dash is written over the cells instead of that text.
    const bool lateral = f.nHenkeiScope == 1;
    c.insert(c.end(), {{QStringLiteral("**p2_syousahouhou"), f.strAnteiMethod},
                       {QStringLiteral("**p2_fs_str0"), f.strAnteiFsLong},
                       {QStringLiteral("**p2_fs_str1"), f.strAnteiFsConst},
                       {QStringLiteral("**p2_kajuu0"), f.strAnteiLoadLong},
                       {QStringLiteral("**p2_kajuu1"), f.strAnteiLoadConst},
                       {QStringLiteral("**p3_syousahouhou"), f.strHenkeiMethod},
                       {QStringLiteral("**p3_tinkaryou_str0"), f.strSettleLong},
                       {QStringLiteral("**p3_tinkaryou_str1"), f.strSettleConst},
                       {QStringLiteral("**p3_sokuhou_henni0"), lateral ? f.strLateralLong : kDash},
                       {QStringLiteral("**p3_sokuhou_henni1"), lateral ? f.strLateralConst : kDash},
                       {QStringLiteral("**p3_kajuu0"), f.strHenkeiLoadLong},
                       {QStringLiteral("**p3_kajuu1"), f.strHenkeiLoadConst}});
}

void AddRain(KeyCells& c, const Fields& f) {
    c.insert(c.end(), {{QStringLiteral("**p4_syousahouhou"), f.strRainMethod},
                       {QStringLiteral("**p4_fs_str"), f.strRainFs},
                       {QStringLiteral("**p4_suiatu_str"), f.strPorePressure}});
}

// The earthquake block of level n (0: level 1, 1: level 2) under the judgement of that level.
void AddQuake(KeyCells& c, const Fields& f, int n, int judgement) {
    // The level is the last character of each keyword, so n = 1 gives "**p5_fs_str1", and it is
    // also the index into the strQuake arrays and nQuakeMode. Callers pass 0 or 1.
    const QString s = QString::number(n);
    const QString method = QStringLiteral("**p5_syousahouhou") + s, fs = QStringLiteral("**p5_fs_str") + s,
                  kh = QStringLiteral("**p5_suihei_sindo") + s,
                  anzen = QStringLiteral("**anzen_or_henkei") + s,
                  sindo = QStringLiteral("**sindo_or_hakei") + s;
    // Judgement 1 is the one value that prints conditions. For others the method cell says that no
    // examination is made, and the remaining four keywords get empty texts instead of being left
    // out, so all five cells of the block are written either way.
    if (judgement != 1) {
        c.insert(c.end(), {{method, QStringLiteral("検討を行わない")},
                           {fs, QString()},
                           {kh, QString()},
                           {anzen, QString()},
                           {sindo, QString()}});
        return;
    }
    c.emplace_back(method, f.strQuakeMethod[n]);
    // Two kinds of check share the same cells: mode 0 prints a safety factor and the horizontal
    // seismic coefficient, mode 1 an allowable deformation and the earthquake waveform. The
    // captions in anzen and sindo must change together with the values. Another mode adds nothing
    // beyond the method.
    if (f.nQuakeMode[n] == 0)
        c.insert(c.end(), {{fs, f.strQuakeFs[n]},
                           {kh, f.strQuakeKh[n]},
                           {anzen, QStringLiteral("安全率")},
                           {sindo, QStringLiteral("設計水平震度")}});
    else if (f.nQuakeMode[n] == 1)
        c.insert(c.end(), {{fs, f.strQuakeDeform[n]},
                           {kh, f.strQuakeWave[n]},
                           {anzen, QStringLiteral("許容変形量")},
                           {sindo, QStringLiteral("地震波形")}});
}

void AddItems(KeyCells& c, CMoridokouCheckDataSet& set, int first, int last) {
    // Both ends are included, and the item's index is also the number in its keyword: item 5 goes
    // to "**check5". An index without an item is skipped and its cell is not written.
    for (int i = first; i <= last; ++i)
        if (CMoridokouCheckItem* item = set.GetAt(i))
            c.emplace_back(QStringLiteral("**check%1").arg(i), item->GetHanteiStr());
}

// A judgement 0-2 as one of three texts; any other value writes nothing.
void AddJudgement(KeyCells& c, const QString& keyword, int judgement, const std::array<QString, 3>& texts) {
    // The range test also protects the index into the three texts.
    if (judgement >= 0 && judgement <= 2)
        c.emplace_back(keyword, texts[judgement]);
}

} // namespace

CMoridokouPrintDlg::CMoridokouPrintDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("印刷設定"));
    setFixedSize(Dlu(0, 0, 203, 81).size());
    auto* group = new QGroupBox(QStringLiteral("出力項目"), this);
    group->setGeometry(Dlu(6, 6, 191, 48));
    m_pSoukatsu = new QCheckBox(QStringLiteral("総括表"), this);
    m_pSoukatsu->setGeometry(Dlu(17, 21, 76, 10));
    m_pCheckList = new QCheckBox(QStringLiteral("チェックリスト"), this);
    m_pCheckList->setGeometry(Dlu(17, 35, 76, 10));
    m_pPrint = new QPushButton(QStringLiteral("印刷"), this);
    m_pPrint->setGeometry(Dlu(7, 60, 40, 14));
    m_pPreview = new QPushButton(QStringLiteral("プレビューとExcel出力"), this);
    m_pPreview->setGeometry(Dlu(52, 60, 75, 14));
    m_pClose = new QPushButton(QStringLiteral("閉じる"), this);
    m_pClose->setGeometry(Dlu(157, 60, 40, 14));
    // Enter closes the dialog unless another push button has the focus, so a stray key press
    // starts no output.
    m_pClose->setDefault(true);
    connect(m_pPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(m_pPreview, &QPushButton::clicked, this, [this] { OnPreview(); });
    // Closing by this button accepts, so DoModal returns IDOK here and IDCANCEL after Esc.
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);
}

QString CMoridokouPrintDlg::TemplatePath() {
    const QString name = QStringLiteral("/PrnFiles/DVK帳票関連.xlsx");
    const QString beside = GetAppPathFolder() + name;
    // An installed program finds it in the shared data folder.
    const QString installed =
        QDir::cleanPath(GetAppPathFolder() + QStringLiteral("/../share/Kalvex7") + name);
    // The copy beside the program wins whenever it exists. The shared folder is chosen only if its
    // file is there and the other is not; with neither present the path beside the program is
    // returned, so a caller always gets a path but not always an existing file.
    return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
}

void CMoridokouPrintDlg::OnInitDialog() {
    // DoModal calls this each time, so the flag keeps a second call from creating m_sheetrix again
    // and from resetting the ticks.
    if (m_bInit)
        return;
    m_bInit = true;
    m_pSoukatsu->setChecked(m_bSoukatsu != 0);
    m_pCheckList->setChecked(m_bCheckList != 0);
    m_sheetrix.Create(this);
    m_sheetrix.FileName = TemplatePath();
}

int CMoridokouPrintDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CMoridokouPrintDlg::closeEvent(QCloseEvent* e) {
    m_sheetrix.Release();
    QDialog::closeEvent(e);
}

void CMoridokouPrintDlg::UpdateData() {
    m_bSoukatsu = m_pSoukatsu->isChecked() ? 1 : 0;
    m_bCheckList = m_pCheckList->isChecked() ? 1 : 0;
}

bool CMoridokouPrintDlg::WriteReport() {
    // The boxes are read again at each press, so ticks changed between two outputs take effect.
    UpdateData();
    if (!m_bSoukatsu && !m_bCheckList) {
        AfxMessageBox(QStringLiteral("印刷する項目をオンにしてください"), MB_OK);
        return false;
    }
    // Started only after the selection test, so a refused press leaves no output file begun.
    m_sheetrix.start.StartFile();
    if (m_bSoukatsu)
        WriteSoukatsu();
    // One tick stands for three sheets, written in this order after the summary.
    if (m_bCheckList) {
        WriteSyousaJouken();
        WriteJuuyoudo();
        WriteKentouCheck();
    }
    return true;
}

void CMoridokouPrintDlg::OnPrint() {
    if (!WriteReport())
        return;
    // The report is already written when the printer is chosen; a result of 0 from SetPrinter just
    // ends the method without printing.
    if (m_sheetrix.option.SetPrinter(1, 0) != 0)
        m_sheetrix.output.DoPrint(QStringLiteral("Merolith 盛土工検討"), 0, -1);
}

void CMoridokouPrintDlg::OnPreview() {
    if (!WriteReport())
        return;
    m_sheetrix.option.ViewCaption = QStringLiteral("盛土工検討");
    m_sheetrix.output.PreView(-1, -1, 1024, 768);
}

void CMoridokouPrintDlg::WriteSheet(const QString& sheet, const KeyCells& cells) {
    m_sheetrix.page.PageBegin(sheet, QStringLiteral("1-99"));
    // Cells are found by keyword, not by position. A keyword renamed in the template has to be
    // renamed in the lists below as well.
    for (const auto& [keyword, text] : cells)
        m_sheetrix.Cell(keyword, 0, 0).value = text;
    m_sheetrix.page.PageEnd();
}

void CMoridokouPrintDlg::WriteSoukatsu() {
    if (m_pDataSet)
        WriteSheet(QStringLiteral("盛土工指針検討総括表"), SoukatsuCells(*m_pDataSet, m_pConditionList));
}

void CMoridokouPrintDlg::WriteSyousaJouken() {
    if (m_pDataSet)
        WriteSheet(QStringLiteral("照査条件表"), SyousaJoukenCells(*m_pDataSet));
}

void CMoridokouPrintDlg::WriteJuuyoudo() {
    if (m_pDataSet)
        WriteSheet(QStringLiteral("重要度判定チェックリスト"), JuuyoudoCells(*m_pDataSet));
}

void CMoridokouPrintDlg::WriteKentouCheck() {
    if (m_pDataSet)
        WriteSheet(QStringLiteral("検討チェックリスト"), KentouCheckCells(*m_pDataSet));
}

KeyCells CMoridokouPrintDlg::SoukatsuCells(CMoridokouCheckDataSet& set, const CConditionList* list) {
    const Fields& f = set.m_f;
    // names the check list leaves empty are the site's
    const auto siteText = [list](const QString& own, QString CConditionList::*name) {
        // The site's name is used only when the own text is empty and a site was given; without
        // one the empty text stays. An empty strRouteName, for instance, prints the site's
        // m_strLineName.
        return own.isEmpty() && list ? list->*name : own;
    };
    // Each performance text stands in front of the block it belongs to: 0 normal action, 1 rain, 2
    // earthquake level 1, 3 earthquake level 2.
    KeyCells c{{QStringLiteral("**genbamei"), siteText(f.strSiteName, &CConditionList::m_strSiteName)},
               {QStringLiteral("**rosenmei"), siteText(f.strRouteName, &CConditionList::m_strLineName)},
               {QStringLiteral("**bikou"), f.strRemarks},
               {QStringLiteral("**juuyoudohantei_str"), set.JuuyoudoHantei_str()},
               {QStringLiteral("**ninniseinou0"), f.strPerformance[0]}};
    AddNormal(c, f);
    c.emplace_back(QStringLiteral("**ninniseinou1"), f.strPerformance[1]);
    AddRain(c, f);
    c.emplace_back(QStringLiteral("**ninniseinou2"), f.strPerformance[2]);
    AddQuake(c, f, 0, set.KentouHantei_page5(0));
    c.emplace_back(QStringLiteral("**ninniseinou3"), f.strPerformance[3]);
    AddQuake(c, f, 1, set.KentouHantei_page5(1));
    return c;
}

KeyCells CMoridokouPrintDlg::SyousaJoukenCells(CMoridokouCheckDataSet& set) {
    // The same four condition blocks as in the summary, without names, importance or performance
    // texts.
    KeyCells c;
    AddNormal(c, set.m_f);
    AddRain(c, set.m_f);
    AddQuake(c, set.m_f, 0, set.KentouHantei_page5(0));
    AddQuake(c, set.m_f, 1, set.KentouHantei_page5(1));
    return c;
}

KeyCells CMoridokouPrintDlg::JuuyoudoCells(CMoridokouCheckDataSet& set) {
    KeyCells c;
    // Items 0 to 4 belong to this sheet and 5 to 26 to KentouCheckCells, so no item is printed on
    // both.
    AddItems(c, set, 0, 4);
    c.emplace_back(QStringLiteral("**juuyoudohantei_str"), set.JuuyoudoHantei_str());
    for (int i = 0; i < 4; ++i)
        c.emplace_back(QStringLiteral("**ninniseinou%1").arg(i), set.m_f.strPerformance[i]);
    return c;
}

KeyCells CMoridokouPrintDlg::KentouCheckCells(CMoridokouCheckDataSet& set) {
    KeyCells c;
    AddItems(c, set, 5, 26);
    // Shared by the two stability judgements. Value 0 writes an empty text, which differs from a
    // value outside 0-2, where the cell is not written at all.
    const std::array<QString, 3> antei{QString(), QStringLiteral("安定照査を行わない"),
                                       QStringLiteral("安定照査を行う")};
    AddJudgement(c, QStringLiteral("**antei1"), set.AnteiseiHantei(), antei);
    AddJudgement(c, QStringLiteral("**henkei"), set.HenkeiHantei(),
                 {QString(), QStringLiteral("変形照査を行わない"), QStringLiteral("変形照査を行う")});
    AddJudgement(c, QStringLiteral("**antei2"), set.AnteiseiHantei_page4(), antei);
    // the level judgements follow the answers as they are now, not the last judgement the page stored
    AddJudgement(c, QStringLiteral("**lev1"), set.KentouHantei_page5(0),
                 {QStringLiteral("レベル１の検討を行わない"), QStringLiteral("レベル１の検討を行う"),
                  QStringLiteral("レベル１の検討を行わない")});
    // For both levels 0 and 2 read as "not examined". That agrees with AddQuake, where only 1
    // prints conditions, so the sheets do not contradict each other.
    AddJudgement(c, QStringLiteral("**lev2"), set.KentouHantei_page5(1),
                 {QStringLiteral("レベル２の検討を行わない"), QStringLiteral("レベル２の検討を行う"),
                  QStringLiteral("レベル２の検討を行わない")});
    return c;
}
