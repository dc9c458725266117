// The seepage report of the sample site through the real path: the seepage command opens its
// dialog, the run fills the driver, and the dialog's print button prints every chosen section to PDF
// (pdftotext), with the computed step values and the permeabilities in exponent notation.
#include "ReportCatalogue.h"
#include "Reports.h"
#include "../app/SiteFrameFixture.h"
#include "PdfPrintHooks.h"
#include "RunTool.h"
#include "PdfPages.h"

#include "ConditionList.h"
#include "DVKwinView.h"
#include "InsAll3.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PlanMethodCommands.h"
#include "PrnReport.h"
#include "SauseDlg.h"
#include "SauseLevee.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordOutput.h"
#include "WordSause.h"
#include "WorksPrintCommands.h"
#include "resource.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <cmath>
#include <map>
#include <functional>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

class SausePrintPath : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPrintCommands();
        InstallWorksPrinters();
        RegisterReports(ReportCatalogue());
        InstallPlanMethodCommands();
        CCase::SetPrintPageNum(0);
        ASSERT_NO_FATAL_FAILURE(OpenSiteUnderTest());
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        view->GetCase()->SetActive(SHAPE_WATERLEVEL, 0, TRUE);
        for (int i = 0; i < OpenSite().pConditionList->GetStratumPropSize(); ++i)
            Silt(*OpenSite().pConditionList->GetStratumProp(i));
    }
    // The sample site; the levee fixture opens its own.
    virtual void OpenSiteUnderTest() {
        ASSERT_TRUE(QFile::exists(kSample)) << "the build writes the sample site";
        ASSERT_TRUE(OpenSitePath(kSample));
    }
    // A silty soil with kx 1.5e-5 m/s and a characteristic pair of 31 points.
    static void Silt(CStratumProp& p) {
        p.m_dKx = 1.5e-5, p.m_dKy = 1e-5, p.m_dSs = 1e-4;
        p.m_dMeshX = p.m_dMeshY = 2.0;
        p.m_strSauName = QStringLiteral("シルト");
        p.m_nSauType = 0;
        p.m_aSauTokusei.assign(2, {});
        for (int k = 30; k >= 0; --k) {
            const double psi = -0.2 * k, theta = 0.10 + 0.30 * std::exp(0.8 * psi);
            p.m_aSauTokusei[0].push_back({psi, theta});
            p.m_aSauTokusei[1].push_back({theta, std::exp(1.6 * psi)});
        }
    }
    void TearDown() override {
        GetPrintPathHooks() = {};
        CPlanMethodDlg::SetModalRunner(previous);
        SiteFrameFixture::TearDown();
    }
    // Runs the seepage command; inDialog acts in the open dialog after a run of two hours of rain.
    void RunDialog(int kind, const std::function<void(CSauseDlg&)>& inDialog) {
        previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
            auto& d = dynamic_cast<CSauseDlg&>(dlg);
            d.m_pKind->setCurrentIndex(kind);
            d.m_pFix[0]->setChecked(true);
            d.m_pFix[1]->setChecked(true);
            d.m_pRainName->setText(QStringLiteral("計画降雨"));
            for (int h = 0; h < 2; ++h) {
                d.m_pRain->setItem(h, 0, new QTableWidgetItem(QString::number(h)));
                d.m_pRain->setItem(h, 1, new QTableWidgetItem(QStringLiteral("30")));
            }
            CMessageBoxRecorder boxes;
            d.OnCalc();
            EXPECT_EQ(boxes.Texts(), QStringList());
            inDialog(d);
            return 0;
        });
        ASSERT_TRUE(frame->ExecuteCommand(ID_SEEPAGE_OPTION));
    }
    // The dialog's print button into a PDF file; its text.
    QString Print(CSauseDlg& d, int& pages) {
        const QString pdf = out.filePath(QStringLiteral("seepage.pdf"));
        QFile::remove(pdf);
        RoutePrintToPdf(pdf, &pages);
        CMessageBoxRecorder boxes;
        d.OnPrint();
        GetPrintPathHooks() = {};
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }

    // The dialog's Word button into a .docx file; its text as the word processor converts it.
    QString WordText(CSauseDlg& d) {
        const QString docx = out.filePath(QStringLiteral("seepage.docx"));
        QFile::remove(docx);
        RouteWordToDocx(docx);
        CMessageBoxRecorder boxes;
        d.OnWordOutput();
        GetPrintPathHooks() = {};
        EXPECT_EQ(boxes.Texts(), QStringList{kWordOutputDone});
        const QString pdf = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
        wordPdf = pdf;
        if (pdf.isEmpty())
            return QStringLiteral("<not converted>");
        return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }

    QString wordPdf; // the last Word report as the word processor converts it

    // Every page as the preview paints it: per picture frame, the pixels near each colour asked for.
    using Colours = std::vector<QColor>;
    std::map<QString, std::vector<int>> FrameInk(CSauseDlg& d, const Colours& colours) {
        std::map<QString, std::vector<int>> ink;
        GetPrintPathHooks().preview = [&](CPreviewDlg& dlg) {
            dlg.SetProgramFolder(QStringLiteral(DVK_BINARY_DIR "/bin"));
            if (!dlg.Initialize())
                return -1;
            dlg.PageFrame()->resize(850, 1200);
            for (int page = 0; page < dlg.GetPageCount(); ++page) {
                QImage image(dlg.PageFrame()->size(), QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                dlg.PaintPage(painter);
                painter.end();
                for (const CInsFrame& f : dlg.GetEngine()->GetFrames()) {
                    const QRect box = dlg.PageTransform().mapRect(f.m_rect).adjusted(2, 2, -2, -2);
                    std::vector<int>& counts = ink[f.m_strName];
                    counts.assign(colours.size(), 0);
                    for (int y = std::max(0, box.top()); y <= std::min(image.height() - 1, box.bottom()); ++y)
                        for (int x = std::max(0, box.left()); x <= std::min(image.width() - 1, box.right());
                             ++x) {
                            const QColor c = image.pixelColor(x, y);
                            for (size_t k = 0; k < colours.size(); ++k)
                                counts[k] += std::abs(c.red() - colours[k].red()) +
                                                 std::abs(c.green() - colours[k].green()) +
                                                 std::abs(c.blue() - colours[k].blue()) <
                                             60;
                        }
                }
                dlg.OnNext();
            }
            return -1; // no print
        };
        d.OnPrint();
        GetPrintPathHooks() = {};
        return ink;
    }

    QTemporaryDir out;
    CDVKwinView* view = nullptr;
    CPlanMethodDlg::ModalRunner previous;
};

// Whether the characteristics tables' head lines (ψ and Kr columns) name each column differently:
// the two curves' θ columns are told apart.
bool CurveHeadsDistinct(const QString& text) {
    int heads = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.contains(QStringLiteral("ψ(m)")) || !line.contains(QStringLiteral("Kr")))
            continue;
        ++heads;
        // the layout text parts columns by two spaces or more
        const QStringList words =
            line.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
        if (QSet<QString>(words.begin(), words.end()).size() != words.size())
            return false;
    }
    return heads > 0;
}

TEST_F(SausePrintPath, UnsteadyRunPrintsEveryChosenSection) {
    QString text;
    int pages = 0;
    double fs = DVK_NODATA;
    RunDialog(0, [&](CSauseDlg& d) {
        const CSauseDriver& driver = *view->GetTaisakukou()->GetSauseDriver();
        ASSERT_EQ(driver.m_aResult.size(), 2u);
        ASSERT_TRUE(driver.m_aResult[0]);
        fs = driver.m_aResult[0]->m_dFs;
        d.Grid()->cellDoubleClicked(0, 0); // the summary reports the chosen step
        EXPECT_EQ(driver.m_nCurrentStep, 0);
        text = Print(d, pages);
    });
    EXPECT_GE(pages, 5);
    for (const char* title :
         {"浸透流解析結果", "非定常流解析による地下水位の推定と安定度照査", "比貯留係数", "初期水位",
          "FEMメッシュ設定", "安定計算条件", "安全率の経時変化", "不飽和浸透特性"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(title))) << title << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("計画降雨")));
    EXPECT_TRUE(text.contains(QStringLiteral("水位固定")));
    // kx 1.5e-5: mantissa, multiplier and exponent
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1\\.500\\s*×10\\s*-5"))))
        << text.toStdString();
    // the chosen step's Fs in the summary and both steps in the list
    const QString fsText = CUnitFilter::ValidValStr(fs, 13);
    EXPECT_GE(text.count(fsText), 2) << fsText.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*1\\s+1\\.00\\s+") +
                                                 QRegularExpression::escape(fsText))))
        << text.toStdString();
    // 31-point curves: the table stops at row 30
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*30\\s+-0\\.200"))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*31\\s+-?0\\.000\\s"))));
    EXPECT_TRUE(CurveHeadsDistinct(text)) << text.toStdString();
    // the Kr axis of the curves is labelled in powers of ten, not in fractional exponents
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b1e-?\\d+\\.\\d"))))
        << text.toStdString();
}

TEST_F(SausePrintPath, SteadyRunPrintsNoSummaryAndNoStabilitySettings) {
    QString text;
    int pages = 0;
    RunDialog(1, [&](CSauseDlg& d) {
        for (int i : {1, 3})
            d.m_pPrint[i]->setChecked(false); // summary and result list only
        text = Print(d, pages);
    });
    EXPECT_EQ(pages, 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("定常流解析結果"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("浸透流解析結果")));
    EXPECT_FALSE(text.contains(QStringLiteral("安定計算条件")));
}

TEST_F(SausePrintPath, UnsteadyRunWritesEveryChosenSectionAsWord) {
    QString text;
    RunDialog(0, [&](CSauseDlg& d) { text = WordText(d); });
    for (const char* title :
         {"浸透流解析結果", "非定常流解析による地下水位の推定と安定度照査", "初期水位", "メッシュ設定",
          "安定計算条件", "地盤定数", "安全率の経時変化", "不飽和浸透特性"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(title))) << title << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("計画降雨")));
    EXPECT_TRUE(text.contains(QStringLiteral("水位固定")));
    // the planned Fs in the summary and in the stability settings of the case's method
    EXPECT_GE(text.count(QStringLiteral("計画安全率")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1\\.500\\s*×10\\s*-5"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*30\\s+-0\\.200"))))
        << text.toStdString();
    EXPECT_TRUE(CurveHeadsDistinct(text)) << text.toStdString();
}

// Every page of the printed and of the Word report holds text or a figure.
TEST_F(SausePrintPath, UnsteadyRunHasNoNearBlankPage) {
    QList<int> printed, written;
    RunDialog(0, [&](CSauseDlg& d) {
        int pages = 0;
        Print(d, pages);
        printed = NearBlankPages(out.filePath(QStringLiteral("seepage.pdf")));
        WordText(d);
        written = NearBlankPages(wordPdf);
    });
    ASSERT_FALSE(wordPdf.isEmpty());
    EXPECT_EQ(printed, QList<int>());
    EXPECT_EQ(written, QList<int>());
}

// The figures of the printed report as the preview paints them: rain bars and the Fs line of the
// steps, the characteristic curves, the chosen step's water line on the result section only, and
// the mesh on the mesh figure only.
TEST_F(SausePrintPath, ResultFiguresAreDrawnOnThePages) {
    const QColor red(200, 30, 30), rain(150, 180, 240), green(30, 120, 30), water(0, 170, 255),
        mesh(128, 128, 128);
    std::map<QString, std::vector<int>> ink;
    RunDialog(0, [&](CSauseDlg& d) { ink = FrameInk(d, {red, rain, green, water, mesh}); });
    auto at = [&](const char* name, int colour) {
        const auto it = ink.find(QString::fromUtf8(name));
        return it == ink.end() ? -1 : it->second[static_cast<size_t>(colour)];
    };
    EXPECT_GT(at("安全率と降雨の選択", 0), 20);
    EXPECT_GT(at("安全率と降雨の選択", 1), 100);
    EXPECT_GT(at("安全率と降雨の経時変化図", 0), 20);
    EXPECT_GT(at("降雨波形", 1), 100);
    EXPECT_EQ(at("降雨波形", 0), 0);
    EXPECT_GT(at("不飽和浸透特性グラフ図0", 2), 20);
    EXPECT_GT(at("浸透流結果画面", 3), 20);
    EXPECT_EQ(at("浸透流初期画面", 3), 0);
    EXPECT_GT(at("非定常解析時メッシュ図", 4), at("浸透流初期画面", 4) + 200);
}

// A seepage run whose results do not agree with its step table (step results without their rows,
// the current step one of them): the dialog's graph and the print draw it without reading past the
// table, and the site saved with it opens with a message, its other cases and the run's settings,
// and without the run.
TEST_F(SausePrintPath, RunThatDisagreesWithItsStepTableIsDroppedOnOpening) {
    RunDialog(0, [](CSauseDlg&) {});
    CSauseDriver& run = *view->GetTaisakukou()->GetSauseDriver();
    ASSERT_EQ(run.m_aResult.size(), 2u);
    ASSERT_TRUE(run.m_aResult[1]);
    run.m_aTimeStep.clear();
    run.m_aTimeStep.shrink_to_fit();
    run.m_nCurrentStep = 1; // a step with a result but without its row
    const QString caseName = view->GetCase()->GetCaseName();
    // Opens the seepage dialog without a run, draws its graph and prints the case's seepage report.
    const auto drawAndPrint = [&](int& pages) {
        previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& dlg) {
            auto& d = dynamic_cast<CSauseDlg&>(dlg);
            d.m_pGraph->resize(600, 500);
            EXPECT_FALSE(d.m_pGraph->grab().toImage().isNull());
            const QString pdf = out.filePath(QStringLiteral("seepage.pdf"));
            QFile::remove(pdf);
            RoutePrintToPdf(pdf, &pages);
            SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(view->GetCase()), 1);
            GetPrintPathHooks() = {};
            return 0;
        });
        ASSERT_TRUE(frame->ExecuteCommand(ID_SEEPAGE_OPTION));
    };
    int pages = 0;
    drawAndPrint(pages);
    EXPECT_GE(pages, 1);

    const size_t cases = site->CollectSource().cases.size();
    const QString path = out.filePath(QStringLiteral("damaged.dw7"));
    dialogAnswer = path;
    ASSERT_TRUE(site->OnFileSaveAs());
    CMessageBoxRecorder boxes;
    ASSERT_TRUE(OpenSitePath(path));
    EXPECT_EQ(
        boxes.Texts(),
        QStringList{QStringLiteral(
                        "ケース「%1」の浸透流解析の結果は、時刻ステップの表と合わないため読み込みませんでした"
                        "（解析条件は読み込みました）。")
                        .arg(caseName)});
    EXPECT_EQ(site->CollectSource().cases.size(), cases);
    view = frame->GetActiveCaseView();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->GetCase()->GetCaseName(), caseName);
    const CSauseDriver& read = *view->GetTaisakukou()->GetSauseDriver();
    EXPECT_TRUE(read.m_aTimeStep.empty());
    EXPECT_TRUE(read.m_aResult.empty());
    EXPECT_EQ(read.m_strRainName, QStringLiteral("計画降雨"));
    EXPECT_EQ(read.m_aRain.size(), 2u);
    pages = 0;
    drawAndPrint(pages);
    EXPECT_GE(pages, 1);
}

// The two-stratum levee as a site of its own in the frame: a specified slip through the landside
// slope, the foundation less permeable than the embankment. Its run prints and writes every chosen
// section with both strata.
class SauseLeveePath : public SausePrintPath {
protected:
    void OpenSiteUnderTest() override {
        CUnitFilter::EnableSIUnit(1);
        CConditionList& list = *OpenSite().pConditionList;
        AddSauseLevee(list);
        for (int i = 0; i < 2; ++i)
            list.GetStratumProp(i)->m_dGammaSat = 19.0 + i;
        // a circle from the riverside toe to the crest, 1 m into the foundation
        auto* face = static_cast<CSpSlideFace*>(list.GetShape(SHAPE_SLIDEFACE, 0));
        const double xc = 15.0, yc = 22.0, r = 13.0;
        for (auto [x, y] : {std::pair{10.0, 10.0}, {xc, yc - r}, {xc + std::sqrt(r * r - 49.0), 15.0}})
            face->Add(x, y);
        face->SetStrengthSize(3);
        face->SetStyle(0, 1);
        auto doc = CDVKwinDoc::Create(OpenSite().pConditionList, OpenSite().pRepeatList);
        CCase* cs = doc->GetCase();
        for (int kind : {SHAPE_TOPOGRAPH, SHAPE_SLIDEFACE})
            cs->SetActive(kind, 0, TRUE);
        cs->m_nCalcKind = CALC_FELLENIUS;
        cs->m_dPlanFs = 1.2;
        cs->SetQuake(0);
        doc->SetCaseName(QStringLiteral("堤防"));
        doc->SetCaseTitle(QStringLiteral("堤防"));
        frame->AddCaseDocument(std::move(doc));
    }
    void SetUp() override {
        SausePrintPath::SetUp();
        CStratumProp* foundation = OpenSite().pConditionList->GetStratumProp(1);
        ASSERT_TRUE(foundation);
        foundation->m_dKx = foundation->m_dKy = 2.5e-6;
        foundation->m_strSauName = QStringLiteral("粘土");
    }
};

TEST_F(SauseLeveePath, RunPrintsAndWritesEverySectionWithBothStrata) {
    QString pdfText, wordText;
    int pages = 0;
    double fs = DVK_NODATA;
    RunDialog(0, [&](CSauseDlg& d) {
        const CSauseDriver& driver = *view->GetTaisakukou()->GetSauseDriver();
        ASSERT_EQ(driver.m_aResult.size(), 2u);
        ASSERT_TRUE(driver.m_aResult[1]);
        fs = driver.m_aResult[1]->m_dFs;
        d.Grid()->cellDoubleClicked(1, 0);
        pdfText = Print(d, pages);
        wordText = WordText(d);
    });
    ASSERT_GT(fs, 0.0);
    EXPECT_GE(pages, 5);
    const QString fsText = CUnitFilter::ValidValStr(fs, 13);
    for (const QString* text : {&pdfText, &wordText}) {
        for (const char* title :
             {"浸透流解析結果", "非定常流解析による地下水位の推定と安定度照査", "初期水位", "メッシュ設定",
              "安定計算条件", "安全率の経時変化", "不飽和浸透特性"})
            EXPECT_TRUE(text->contains(QString::fromUtf8(title))) << title << "\n" << text->toStdString();
        for (const QString& name :
             {QStringLiteral("盛土"), QStringLiteral("基礎"), QStringLiteral("計画降雨"),
              QStringLiteral("シルト"), QStringLiteral("粘土")})
            EXPECT_TRUE(text->contains(name)) << name.toStdString() << "\n" << text->toStdString();
        // both strata's permeabilities (the converted .docx may lift an exponent onto the line above)
        // and the chosen step's Fs (summary and result list)
        for (const char* kx : {"1\\.500\\s*×10", "2\\.500\\s*×10\\s*-6"})
            EXPECT_TRUE(text->contains(QRegularExpression(QString::fromUtf8(kx)))) << kx << "\n"
                                                                                   << text->toStdString();
        EXPECT_GE(text->count(fsText), 2) << fsText.toStdString() << "\n" << text->toStdString();
    }
    EXPECT_TRUE(pdfText.contains(QRegularExpression(QStringLiteral("1\\.500\\s*×10\\s*-5"))))
        << pdfText.toStdString();
}

} // namespace
