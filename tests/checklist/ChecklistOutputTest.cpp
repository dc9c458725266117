// The Excel output of the check list: reached through the check-list dialog's "出力" button, the
// keyword cells of the four sheets read back from the saved workbook, the workbook checked with
// openpyxl (values and styles) and converted to PDF by the headless spreadsheet program.
#include "Site.h"
#include "ChecklistCommands.h"
#include "ConditionList.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "MoridokouCheck.h"
#include "MoridokouKentouDlg.h"
#include "MoridokouPrintDlg.h"
#include "RunTool.h"
#include "SheetrixApi.h"
#include "XlsxWorkbook.h"
#include "resource.h"
#include "TestSite.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <map>

namespace {

using Sheet = std::map<QString, QString>; // keyword -> text found in its cell
// These names are the keys into the map that Filled returns, so they must match the template's
// sheet names exactly. Indexing the map with a name it lacks adds an empty Sheet instead of
// failing.
const QString kSoukatsu = QStringLiteral("盛土工指針検討総括表"), kJouken = QStringLiteral("照査条件表"),
              kJuuyoudo = QStringLiteral("重要度判定チェックリスト"),
              kKentou = QStringLiteral("検討チェックリスト");

// A sheet's expected cells from UTF-8 literals.
Sheet S(std::initializer_list<std::pair<const char*, const char*>> cells) {
    // Assignment through operator[] means that a keyword listed twice keeps its last text.
    Sheet sheet;
    for (const auto& [keyword, text] : cells)
        sheet[QString::fromUtf8(keyword)] = QString::fromUtf8(text);
    return sheet;
}

// Saves land in a temporary folder; openings are recorded, nothing is opened.
struct FakeDesktop {
    // Members are initialised in declaration order: answer needs dir, and the callbacks installed
    // by the last member use answer and opened. Keep this order when adding fields.
    QTemporaryDir dir;
    QString answer = dir.filePath(QStringLiteral("out.xlsx"));
    QStringList opened;
    // Installing the callbacks hands back the desktop that was active before, which the destructor
    // puts back. The lambdas capture this, so the object has to stay where it was built for as
    // long as they are installed.
    SheetrixDesktop before =
        SetSheetrixDesktop({[this](QWidget*, const QString&, const QString&) { return answer; },
                            [this](const QString& path) {
                                opened << path;
                                return true;
                            }});
    ~FakeDesktop() {
        // The old desktop returns first, so no callback pointing at this object remains installed
        // once its members are destroyed.
        SetSheetrixDesktop(before);
        // A file saved at answer disappears with dir. A printed copy lies elsewhere, so the whole
        // folder that contains it is removed; this relies on the output giving each printed copy a
        // folder of its own.
        for (const QString& path : opened)
            if (!path.startsWith(dir.path()))
                QDir(QFileInfo(path).absolutePath()).removeRecursively();
    }
};

// What the written workbook holds in the template's keyword cells, sheet by sheet.
std::map<QString, Sheet> Filled(const QString& path) {
    // The template tells which cells carry keywords, and the same cell references are then read
    // from the written book. A template cell "**genbamei" whose counterpart holds "現場A" gives
    // out[sheet]["**genbamei"] = "現場A"; a cell that was not written gives its own keyword back.
    sheetrix::CWorkbook templ, book;
    // EXPECT is used because the function returns a value, and gtest's ASSERT macros can only
    // return from void functions.
    EXPECT_TRUE(templ.Open(CMoridokouPrintDlg::TemplatePath()));
    EXPECT_TRUE(book.Open(path));
    std::map<QString, Sheet> out;
    for (const QString& name : templ.SheetNames()) {
        // The sheet index is looked up in each book separately, so the two need not keep their
        // sheets at the same position.
        const int t = templ.FindSheet(name), b = book.FindSheet(name);
        for (const auto& [ref, text] : templ.Texts(t))
            if (text.startsWith(QLatin1String("**")))
                out[name][text] = book.CellText(b, ref);
    }
    return out;
}

// A set whose every text is distinct, so a value in the wrong cell shows.
void FillTexts(CMoridokouCheckDataSet& set) {
    // Only texts and answers are set here. Judgements, choices, scope, modes and the adopted
    // importance keep the set's starting values, so a test that depends on them sets them itself,
    // after this call.
    auto& f = set.m_f;
    f.strSiteName = QStringLiteral("現場A");
    f.strRouteName = QStringLiteral("国道1号");
    f.strRemarks = QString(); // empty texts stay empty cells
    f.strPerformance = {QStringLiteral("性能1常"), QStringLiteral("性能1雨"), QStringLiteral("性能2L1"),
                        QStringLiteral("性能3L2")};
    f.strAnteiMethod = QStringLiteral("円弧すべり法");
    f.strAnteiFsLong = QStringLiteral("1.2");
    f.strAnteiFsConst = QStringLiteral("1.1");
    f.strAnteiLoadLong = QStringLiteral("自重");
    f.strAnteiLoadConst = QStringLiteral("自重+施工");
    f.strHenkeiMethod = QStringLiteral("沈下計算");
    f.strSettleLong = QStringLiteral("10cm");
    f.strSettleConst = QStringLiteral("5cm");
    f.strLateralLong = QStringLiteral("3cm");
    f.strLateralConst = QStringLiteral("2cm");
    f.strHenkeiLoadLong = QStringLiteral("自重L");
    f.strHenkeiLoadConst = QStringLiteral("自重C");
    f.strRainMethod = QStringLiteral("浸透流");
    f.strRainFs = QStringLiteral("1.2R");
    f.strPorePressure = QStringLiteral("浸透流解析");
    // In the earthquake arrays index 0 is level 1 and index 1 is level 2. Safety factor and
    // deformation, like coefficient and wave, have different texts because each pair competes for
    // one output cell.
    f.strQuakeMethod = {QStringLiteral("震度法"), QStringLiteral("ニューマーク法")};
    f.strQuakeFs = {QStringLiteral("1.0"), QStringLiteral("1.05")};
    f.strQuakeDeform = {QStringLiteral("30cm"), QStringLiteral("50cm")};
    f.strQuakeKh = {QStringLiteral("0.15"), QStringLiteral("0.25")};
    f.strQuakeWave = {QStringLiteral("波形1"), QStringLiteral("波形2")};
    // The answers cycle through 0, 1, 2, so neighbouring questions differ and an answer written
    // one row off is noticed. Question 7, for example, gets answer 1.
    for (int i = 0; i < set.GetSize(); ++i)
        set.GetAt(i)->m_nAnswer = i % 3;
}

// Runs the output dialog on the set (of the site with the condition list, when given) with the given
// boxes ticked and presses the button.
void RunOutput(CMoridokouCheckDataSet& set, bool soukatsu, bool checklist, bool preview,
               const CConditionList* list = nullptr) {
    // The dialog is never run modally: OnInitDialog is called by hand once the data is set, and
    // click() runs the output before it returns, so callers can read the file straight away. A
    // FakeDesktop must be alive during the call, as it supplies the save path. With preview set
    // the result is at its answer path.
    CMoridokouPrintDlg dlg;
    dlg.SetDataSet(&set);
    dlg.SetConditionList(list);
    dlg.OnInitDialog();
    dlg.m_pSoukatsu->setChecked(soukatsu);
    dlg.m_pCheckList->setChecked(checklist);
    (preview ? dlg.m_pPreview : dlg.m_pPrint)->click();
}

// A cell counts as written when it no longer holds its own keyword, so an empty text such as that
// of "**bikou" counts too. A sheet without entries passes both this check and NoneWritten.
bool AllWritten(const Sheet& sheet) {
    for (const auto& [keyword, text] : sheet)
        if (text == keyword)
            return false;
    return true;
}
// This is not the opposite of AllWritten: a sheet that is only partly filled fails both.
bool NoneWritten(const Sheet& sheet) {
    for (const auto& [keyword, text] : sheet)
        if (text != keyword)
            return false;
    return true;
}

} // namespace

TEST(ChecklistOutput, TheOutputButtonRunsTheDialogWhichWritesOnlyTheTickedSheets) {
    // The recorder collects the texts of message boxes, which lets the test check the warning and,
    // at the end, that it was the only one.
    CMessageBoxRecorder messages;
    FakeDesktop desktop;
    auto set = std::make_unique<CMoridokouCheckDataSet>();
    FillTexts(*set);
    CLentSite lent(nullptr, nullptr, set.get());
    CMainFrame frame(*lent);
    ASSERT_EQ(frame.OnCreate(), 0);
    InstallChecklistCommands(&frame);

    // Filled in by the inner lambda and compared after the command returns. Without that
    // comparison a lambda that never ran would let its own checks pass unnoticed.
    QStringList seen;
    // ExecuteCommand blocks in the check-list dialog's event loop, so everything the user does is
    // queued beforehand. The zero timer fires inside that loop, when the dialog is the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CMoridokouKentouDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->GetButton(6)->isEnabled());
        // The same trick one level deeper: the click on button 6 below blocks until the output
        // dialog closes, so this timer has to be started before it. Once the inner lambda clicks
        // close, that click returns and the outer dialog can be closed in turn.
        QTimer::singleShot(0, [&] {
            auto* out = qobject_cast<CMoridokouPrintDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(out, nullptr);
            seen << out->windowTitle();
            // Both boxes start unticked: the first press only tells the user.
            EXPECT_FALSE(out->m_pSoukatsu->isChecked() || out->m_pCheckList->isChecked());
            QTest::mouseClick(out->m_pPrint, Qt::LeftButton);
            EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("印刷する項目をオンにしてください")});
            EXPECT_TRUE(desktop.opened.isEmpty());
            // "総括表" alone, saved where the user says and opened.
            out->m_pSoukatsu->setChecked(true);
            // The preview button asks for a path, receives desktop.answer and opens it, which
            // makes it the first entry in opened. The print click further down adds the second.
            QTest::mouseClick(out->m_pPreview, Qt::LeftButton);
            // "チェックリスト" alone, printed: a temporary copy is opened.
            out->m_pSoukatsu->setChecked(false);
            out->m_pCheckList->setChecked(true);
            QTest::mouseClick(out->m_pPrint, Qt::LeftButton);
            QTest::mouseClick(out->m_pClose, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->GetButton(6), Qt::LeftButton);
        QTest::mouseClick(dlg->m_pClose, Qt::LeftButton);
    });
    ASSERT_TRUE(frame.ExecuteCommand(ID_MORIDO_CHECKLIST));
    EXPECT_EQ(seen, QStringList{QStringLiteral("印刷設定")});
    EXPECT_EQ(messages.Texts().size(), 1);
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[0], desktop.answer);
    // Only the end of the path is compared, because the temporary folder in front of it is not
    // known here.
    EXPECT_TRUE(desktop.opened[1].endsWith(QStringLiteral("/Merolith 盛土工検討.xlsx")));

    // The first box governs the summary sheet, the second the three others. Sheets left unticked
    // remain in the workbook with their keywords untouched, which is what NoneWritten looks for.
    auto summary = Filled(desktop.opened[0]);
    EXPECT_TRUE(AllWritten(summary[kSoukatsu]));
    EXPECT_EQ(summary[kSoukatsu][QStringLiteral("**genbamei")], QStringLiteral("現場A"));
    for (const QString& name : {kJouken, kJuuyoudo, kKentou})
        EXPECT_TRUE(NoneWritten(summary[name])) << qPrintable(name);
    auto lists = Filled(desktop.opened[1]);
    EXPECT_TRUE(NoneWritten(lists[kSoukatsu]));
    for (const QString& name : {kJouken, kJuuyoudo, kKentou})
        EXPECT_TRUE(AllWritten(lists[name])) << qPrintable(name);
}

TEST(ChecklistOutput, KeywordCellsOfTheFourSheets) {
    FakeDesktop desktop;
    CMoridokouCheckDataSet set;
    FillTexts(set);
    auto& f = set.m_f;
    // An importance is adopted so that the page judgements are written as texts; without one their
    // cells come out empty, as the next test shows.
    f.nSaiyou = 1;
    f.nHenkeiScope = 1;
    f.nQuakeHantei = {1, 1};
    // Level 1 uses mode 0 and level 2 mode 1, which covers both uses of the shared cells.
    // "**p5_fs_str0" takes the safety factor "1.0" and "**p5_suihei_sindo0" the coefficient
    // "0.15", while "**p5_fs_str1" takes the deformation "50cm" and "**p5_suihei_sindo1" the wave
    // "波形2". The two label cells of each level change along with them.
    f.nQuakeMode = {0, 1};
    f.nNinni[1] = f.nNinni[2] = f.nNinni[3] = f.nNinni[4] = 1; // judgements picked by hand
    // The three choices differ so that each outcome appears once on the last sheet: 2 gives
    // "安定照査を行う", 1 gives "変形照査を行わない" and 0 leaves "**antei2" empty.
    f.nAnteiChoice = 2;
    f.nHenkeiChoice = 1;
    f.nRainChoice = 0;
    RunOutput(set, true, true, true);
    auto got = Filled(desktop.answer);

    // The whole map is compared, so a keyword added to the template's sheet must be added here as
    // well, even when its expected text is empty.
    Sheet soukatsu = S({{"**genbamei", "現場A"},
                        {"**rosenmei", "国道1号"},
                        {"**bikou", ""},
                        {"**ninniseinou0", "性能1常"},
                        {"**p2_syousahouhou", "円弧すべり法"},
                        {"**p2_fs_str0", "1.2"},
                        {"**p2_fs_str1", "1.1"},
                        {"**p2_kajuu0", "自重"},
                        {"**p2_kajuu1", "自重+施工"},
                        {"**p3_syousahouhou", "沈下計算"},
                        {"**p3_tinkaryou_str0", "10cm"},
                        {"**p3_tinkaryou_str1", "5cm"},
                        {"**p3_sokuhou_henni0", "3cm"},
                        {"**p3_sokuhou_henni1", "2cm"},
                        {"**p3_kajuu0", "自重L"},
                        {"**p3_kajuu1", "自重C"},
                        {"**ninniseinou1", "性能1雨"},
                        {"**p4_syousahouhou", "浸透流"},
                        {"**p4_fs_str", "1.2R"},
                        {"**p4_suiatu_str", "浸透流解析"},
                        {"**ninniseinou2", "性能2L1"},
                        {"**p5_syousahouhou0", "震度法"},
                        {"**p5_fs_str0", "1.0"},
                        {"**p5_suihei_sindo0", "0.15"},
                        {"**anzen_or_henkei0", "安全率"},
                        {"**sindo_or_hakei0", "設計水平震度"},
                        {"**ninniseinou3", "性能3L2"},
                        {"**p5_syousahouhou1", "ニューマーク法"},
                        {"**p5_fs_str1", "50cm"},
                        {"**p5_suihei_sindo1", "波形2"},
                        {"**anzen_or_henkei1", "許容変形量"},
                        {"**sindo_or_hakei1", "地震波形"}});
    // The expected text comes from the set itself, so this checks where it is placed rather than
    // its wording. The later isEmpty check keeps the comparison from passing on an empty string.
    soukatsu[QStringLiteral("**juuyoudohantei_str")] = set.JuuyoudoHantei_str();
    EXPECT_EQ(got[kSoukatsu], soukatsu);
    // The condition table: the same rows without site, importance and required performance.
    Sheet jouken = soukatsu;
    for (const char* k : {"**genbamei", "**rosenmei", "**bikou", "**juuyoudohantei_str", "**ninniseinou0",
                          "**ninniseinou1", "**ninniseinou2", "**ninniseinou3"})
        jouken.erase(QString::fromUtf8(k));
    EXPECT_EQ(got[kJouken], jouken);

    Sheet juuyoudo = S({{"**ninniseinou0", "性能1常"},
                        {"**ninniseinou1", "性能1雨"},
                        {"**ninniseinou2", "性能2L1"},
                        {"**ninniseinou3", "性能3L2"}});
    juuyoudo[QStringLiteral("**juuyoudohantei_str")] = set.JuuyoudoHantei_str();
    Sheet kentou = S({{"**antei1", "安定照査を行う"},
                      {"**henkei", "変形照査を行わない"},
                      {"**antei2", ""},
                      {"**lev1", "レベル１の検討を行う"},
                      {"**lev2", "レベル２の検討を行う"}});
    // Questions 0 to 4 belong to the importance sheet and 5 to 26 to the other one; the
    // conditional picks which map is extended. For i = 7 it sets "**check7" in kentou to the
    // item's answer text 1, matching the i % 3 of FillTexts.
    for (int i = 0; i < 27; ++i)
        (i < 5 ? juuyoudo : kentou)[QStringLiteral("**check%1").arg(i)] = set.GetAt(i)->m_strAnswer[i % 3];
    EXPECT_FALSE(set.JuuyoudoHantei_str().isEmpty());
    EXPECT_EQ(got[kJuuyoudo], juuyoudo);
    EXPECT_EQ(got[kKentou], kentou);
}

TEST(ChecklistOutput, ScopeAndEarthquakeJudgementsDecideTheConditionCells) {
    struct Case {
        int scope;
        std::array<int, 2> judgement, mode;
        // Only the cells listed are compared, unlike the full maps of the previous test, so each
        // case names just those that its settings affect.
        std::vector<std::pair<const char*, const char*>> expected; // on both condition sheets
        const char* lev1;
        const char* lev2;
    };
    // In the first case judgements 0 and 2 must give the same cells: the "not checked" text as
    // method and the other four emptied. In the second, mode 5 leaves those cells holding their
    // keywords, so the expected text equals the keyword, while level 2 with mode 0 still writes
    // "1.05".
    const Case cases[] = {
        // Settlement only: no lateral displacement. Level 1 not considered, level 2 may be omitted.
        {0,
         {0, 2},
         {0, 1},
         {{"**p3_sokuhou_henni0", "―"},
          {"**p3_sokuhou_henni1", "―"},
          {"**p5_syousahouhou0", "検討を行わない"},
          {"**p5_fs_str0", ""},
          {"**p5_suihei_sindo0", ""},
          {"**anzen_or_henkei0", ""},
          {"**sindo_or_hakei0", ""},
          {"**p5_syousahouhou1", "検討を行わない"},
          {"**p5_fs_str1", ""},
          {"**p5_suihei_sindo1", ""},
          {"**anzen_or_henkei1", ""},
          {"**sindo_or_hakei1", ""}},
         "レベル１の検討を行わない",
         "レベル２の検討を行わない"},
        // A check mode other than the two: only the method is written, the other cells keep the template.
        {1,
         {1, 1},
         {5, 0},
         {{"**p3_sokuhou_henni0", "3cm"},
          {"**p5_syousahouhou0", "震度法"},
          {"**p5_fs_str0", "**p5_fs_str0"},
          {"**anzen_or_henkei0", "**anzen_or_henkei0"},
          {"**p5_fs_str1", "1.05"},
          {"**sindo_or_hakei1", "設計水平震度"}},
         "レベル１の検討を行う",
         "レベル２の検討を行う"},
    };
    for (const Case& c : cases) {
        // Each case gets its own temporary folder and answer path, so a file left by the previous
        // case cannot be read by mistake.
        FakeDesktop desktop;
        CMoridokouCheckDataSet set;
        FillTexts(set);
        set.m_f.nHenkeiScope = c.scope;
        // Without this mark the judgements would be worked out from the answers and the values
        // stored in nQuakeHantei would not reach the sheets.
        set.SetNinnihanteiCheck(4, 1); // the user's own judgement of the earthquake page
        set.m_f.nQuakeHantei = c.judgement;
        set.m_f.nQuakeMode = c.mode;
        RunOutput(set, true, true, true);
        auto got = Filled(desktop.answer);
        for (const QString& name : {kSoukatsu, kJouken})
            for (const auto& [keyword, text] : c.expected)
                EXPECT_EQ(got[name][QString::fromUtf8(keyword)], QString::fromUtf8(text))
                    << qPrintable(name) << keyword;
        EXPECT_EQ(got[kKentou][QStringLiteral("**lev1")], QString::fromUtf8(c.lev1));
        EXPECT_EQ(got[kKentou][QStringLiteral("**lev2")], QString::fromUtf8(c.lev2));
        // No importance adopted: the three page judgements are written as empty cells.
        EXPECT_EQ(got[kKentou][QStringLiteral("**antei1")], QString());
    }
}

// Without a judgement of the user's own, the written judgements follow the answers, whatever the
// pages stored last (here the opposite of what the answers say), and the site's names fill the
// names the check list leaves empty.
TEST(ChecklistOutput, JudgementsAreThoseOfTheAnswersWhenWritten) {
    CConditionList site(TRUE);
    site.m_strSiteName = QStringLiteral("現場B");
    site.m_strLineName = QStringLiteral("測線3");
    CLentSite lent(&site);
    struct Case {
        int answer;       // every question's answer
        int stored;       // judgement the earthquake page stored last
        const char* lev1; // written judgements
        const char* lev2;
        const char* answerText;
    };
    const Case cases[] = {
        {0, 0, "レベル１の検討を行う", "レベル２の検討を行う", "該当する"},
        {2, 1, "レベル１の検討を行わない", "レベル２の検討を行わない", "対象外"},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop;
        CMoridokouCheckDataSet set;
        FillTexts(set);
        // FillTexts has just set both names, and the condition list's names are used only for
        // empty ones, so they are cleared first.
        set.m_f.strSiteName.clear();
        set.m_f.strRouteName.clear();
        set.SetSaiyou(1);
        for (int i = 0; i < set.GetSize(); ++i)
            set.GetAt(i)->m_nAnswer = c.answer;
        // The stored value contradicts the answers in both cases: 0 where answers of 0 call for
        // the check, and 1 where answers of 2 do not. Output that merely copied the stored
        // judgement would therefore fail.
        set.m_f.nQuakeHantei = {c.stored, c.stored};
        RunOutput(set, true, true, true, &site);
        auto got = Filled(desktop.answer);
        EXPECT_EQ(got[kKentou][QStringLiteral("**lev1")], QString::fromUtf8(c.lev1)) << c.answer;
        EXPECT_EQ(got[kKentou][QStringLiteral("**lev2")], QString::fromUtf8(c.lev2)) << c.answer;
        EXPECT_EQ(got[kKentou][QStringLiteral("**check21")], QString::fromUtf8(c.answerText)) << c.answer;
        // The judgement derived from the answers must also decide the condition cells, not just
        // the judgement texts on the last sheet.
        EXPECT_EQ(got[kSoukatsu][QStringLiteral("**p5_syousahouhou0")],
                  c.answer == 0 ? QStringLiteral("震度法") : QStringLiteral("検討を行わない"));
        EXPECT_EQ(got[kSoukatsu][QStringLiteral("**genbamei")], QStringLiteral("現場B"));
        EXPECT_EQ(got[kSoukatsu][QStringLiteral("**rosenmei")], QStringLiteral("測線3"));
    }
}

TEST(ChecklistOutput, TemplateQuestionsAreThoseOfTheCheckList) {
    sheetrix::CWorkbook book;
    ASSERT_TRUE(book.Open(CMoridokouPrintDlg::TemplatePath()));
    CMoridokouCheckDataSet set;
    // Each answer cell "**checkN" sits right of the text of question N.
    for (const QString& name : {kJuuyoudo, kKentou}) {
        const int sheet = book.FindSheet(name);
        ASSERT_GE(sheet, 0);
        // Keywords are tied to questions by number alone, so inserting or reordering questions on
        // one side would silently print answers beside the wrong text. The comparison is exact:
        // wording has to change in the template and in the set together.
        for (const auto& [ref, text] : book.Texts(sheet)) {
            if (!text.startsWith(QLatin1String("**check")))
                continue;
            // The prefix "**check" is seven characters long, so "**check12" yields 12, the index
            // passed to GetAt.
            CMoridokouCheckItem* item = set.GetAt(text.mid(7).toInt());
            ASSERT_NE(item, nullptr) << qPrintable(text);
            int column = 0, row = 0;
            ASSERT_TRUE(sheetrix::CWorkbook::ParseRef(ref, &column, &row));
            EXPECT_EQ(book.CellText(sheet, sheetrix::CWorkbook::CellRef(column - 1, row)),
                      item->m_strQuestion)
                << qPrintable(text);
        }
    }
}

TEST(ChecklistOutput, TheWorkbookReadsBackInOpenpyxlAndConvertsToPdf) {
    FakeDesktop desktop;
    CMoridokouCheckDataSet set;
    FillTexts(set);
    // The lateral displacement cells get their texts only with this scope; with scope 0 they would
    // hold a dash instead of the "2cm" expected below.
    set.m_f.nHenkeiScope = 1;
    set.SetNinnihanteiCheck(4, 1);
    // Level 1 is checked and level 2 is not, so one workbook contains both written values and the
    // cells emptied for a level without a check.
    set.m_f.nQuakeHantei = {1, 2};
    RunOutput(set, true, true, true);
    ASSERT_TRUE(QFile::exists(desktop.answer));

    // openpyxl: every keyword cell of the template holds the written text in the output, with the
    // template cell's font, fill, border, alignment and number format.
    const QString script = QStringLiteral(R"(
import json, sys, openpyxl
t = openpyxl.load_workbook(sys.argv[1]); o = openpyxl.load_workbook(sys.argv[2])
out = {"sheets": o.sheetnames, "cells": {}, "styleDiffs": [], "styles": {}}
for ws in t.worksheets:
    wo = o[ws.title]
    for row in ws.iter_rows():
        for c in row:
            if isinstance(c.value, str) and c.value.startswith("**"):
                d = wo[c.coordinate]
                out["cells"][ws.title + "!" + c.value] = d.value if d.value is not None else ""
                for a in ("font", "fill", "border", "alignment", "number_format"):
                    if repr(getattr(c, a)) != repr(getattr(d, a)):
                        out["styleDiffs"].append(ws.title + "!" + c.coordinate + " " + a)
                out["styles"][ws.title + "!" + c.value] = [d.border.left.style, d.border.bottom.style,
                                                           bool(d.alignment.wrap_text), d.number_format]
json.dump(out, sys.stdout, ensure_ascii=False)
)");
    bool ok = false;
    const QString json = RunTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), script, CMoridokouPrintDlg::TemplatePath(), desktop.answer}, 180000, &ok);
    ASSERT_TRUE(ok) << qPrintable(json);
    const QJsonObject res = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(res[QStringLiteral("sheets")].toVariant().toStringList(),
              (QStringList{kSoukatsu, kJouken, kJuuyoudo, kKentou}));
    EXPECT_TRUE(res[QStringLiteral("styleDiffs")].toArray().isEmpty()) << qPrintable(json);
    const QJsonObject cells = res[QStringLiteral("cells")].toObject();
    // The same cells are now known from two independent readers, the program's own workbook class
    // and openpyxl, and have to agree.
    const auto filled = Filled(desktop.answer);
    int count = 0;
    for (const auto& [sheet, values] : filled)
        for (const auto& [keyword, text] : values) {
            EXPECT_EQ(cells[sheet + QLatin1Char('!') + keyword].toString(), text)
                << qPrintable(sheet + keyword);
            // All boxes were ticked and the modes are among the handled ones, so no cell may still
            // hold its keyword.
            EXPECT_NE(text, keyword) << qPrintable(sheet + keyword);
            ++count;
        }
    // A key missing from the JSON object reads as an empty string and would match an empty cell,
    // so the number of cells is compared as well.
    EXPECT_EQ(cells.size(), count);
    // The template's value style: thin frame, wrapped, text format.
    EXPECT_EQ(res[QStringLiteral("styles")]
                  .toObject()[kSoukatsu + QStringLiteral("!**genbamei")]
                  .toVariant()
                  .toList(),
              (QVariantList{QStringLiteral("thin"), QStringLiteral("thin"), true, QStringLiteral("@")}));
    EXPECT_EQ(cells[kSoukatsu + QStringLiteral("!**p3_sokuhou_henni1")].toString(), QStringLiteral("2cm"));
    EXPECT_EQ(cells[kJouken + QStringLiteral("!**p5_syousahouhou1")].toString(),
              QStringLiteral("検討を行わない"));

    // The headless spreadsheet program converts it to PDF; the text of the first sheet is in it.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(office.isEmpty()) << "the headless spreadsheet program is installed by ./test";
    // A profile inside the temporary folder keeps the run apart from the user's own settings and
    // from an instance already open, and it is deleted with the folder. The option expects a file
    // URL rather than a plain path.
    const QString profile =
        QUrl::fromLocalFile(desktop.dir.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded);
    const QString log =
        RunTool(office,
                {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                 QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                 QStringLiteral("--outdir"), desktop.dir.path(), desktop.answer},
                180000, &ok);
    const QString pdf = desktop.dir.filePath(QStringLiteral("out.pdf"));
    // The result file is checked in addition to the exit state, since the converter can end
    // normally without having produced one.
    ASSERT_TRUE(ok && QFile::exists(pdf)) << qPrintable(log);
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, 180000, &ok);
    ASSERT_TRUE(ok);
    // The first text has a space that the sheet's name lacks, so it must come from the sheet's
    // content.
    for (const char* expected : {"盛土工指針 検討総括表", "現場A", "円弧すべり法", "検討チェックリスト"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
    // Any pair of asterisks counts as a leftover keyword, so texts in FillTexts must not contain
    // one.
    EXPECT_FALSE(text.contains(QStringLiteral("**"))) << qPrintable(text);
}
