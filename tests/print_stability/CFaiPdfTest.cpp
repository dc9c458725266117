// A site back-calculated from two cases in the calculation dialog, its C–φ chapter printed to a PDF
// file through the view's print request (preview, print dialog, printer): the C–tanφ chart is drawn
// inside its frame, the decided C and φ read as the dialog's record list shows them, and the site
// saved after printing is byte for byte the site saved before, although the soil changed after the
// record was registered.
#include "StablePrintFixture.h"

#include "PdfText.h"

#include "CalcReverseDlg.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "SiteFile.h"
#include "SpreadSheet7.h"
#include "StratumProp.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>

namespace {

// A 20 m slope of one soil with the input case and two cases, A shallow and B deep, whose slip
// surfaces take the back-calculated strength throughout.
bool WriteBackCalcSite(const QString& path) {
    CSiteData site;
    site.pConditionList = std::make_unique<CConditionList>(TRUE);
    site.pRepeatList = std::make_unique<CRepeatList>();
    site.pCheckSet = std::make_unique<CMoridokouCheckDataSet>();
    CConditionList* list = site.pConditionList.get();
    list->m_dXmin = 0.0;
    list->m_dXmax = 60.0;
    list->m_dYmin = 0.0;
    list->m_dYmax = 30.0;
    CShape* topo = list->GetShape(SHAPE_TOPOGRAPH, 0);
    topo->SetName(QStringLiteral("地形1"));
    for (auto [x, y] : {std::pair{0.0, 20.0}, {20.0, 20.0}, {40.0, 10.0}, {60.0, 10.0}})
        topo->Add(x, y);
    if (list->RecognizeStrata(0, 0.0) < 1)
        return false;
    CStratumProp* soil = list->GetStratumPropSize() > 0 ? list->GetStratumProp(0) : list->AddNewStratumProp();
    soil->SetStraProp_BasicSet(QStringLiteral("土砂"), RGB(220, 200, 150));
    soil->m_dGammaT = soil->m_dGammaSat = 18.0;
    soil->m_dC = 10.0;
    soil->m_dFai = 30.0;
    for (CShape* s : *static_cast<CSpTopograph*>(topo)->GetPolyArray())
        static_cast<CSpStratum*>(s)->SetPropID(0);
    list->BindStratumProps();
    const std::vector<std::vector<std::pair<double, double>>> faces = {
        {{15, 20}, {25, 14}, {40, 9}, {50, 10}}, {{6, 20}, {20, 8}, {40, 4}, {56, 10}}};
    for (int k = 0; k < 2; ++k) {
        auto* face = static_cast<CSpSlideFace*>(k == 0 ? list->GetShape(SHAPE_SLIDEFACE, 0)
                                                       : list->CreateShape(SHAPE_SLIDEFACE));
        face->SetName(k == 0 ? QStringLiteral("すべり面A") : QStringLiteral("すべり面B"));
        for (auto [x, y] : faces[k])
            face->Add(x, y);
        face->SetStrengthSize(face->GetSize());
        for (int i = 0; i < face->GetSize(); ++i)
            face->SetStrengthType(i, 0);
    }
    const char* names[] = {"入力画面", "A", "B"};
    for (int i = 0; i < 3; ++i) {
        CSiteCase c = CSiteCase::Create(list, site.pRepeatList.get());
        CCase* cs = c.pCase.get();
        cs->SetCaseName(QString::fromUtf8(names[i]));
        if (i == 0) {
            cs->SetInputScreen(1);
            list->SetVisibleFlag(cs);
        } else {
            cs->SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
            cs->SetVisible(TRUE, SHAPE_TOPOGRAPH, 0);
            cs->SetActive(SHAPE_SLIDEFACE, i - 1, TRUE);
            cs->SetVisible(TRUE, SHAPE_SLIDEFACE, i - 1);
            cs->m_nCalcKind = CALC_FELLENIUS;
            cs->SetQuake(0);
            cs->m_dPlanFs = 1.2;
            cs->m_dAssumeFs = 1.2;
        }
        site.cases.push_back(std::move(c));
    }
    site.nActiveCase = 1;
    return SaveSiteFile(path, SiteFile::kCurrentVersion, site.Source());
}

class CFaiPdfTest : public StablePrintFixture {
protected:
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The site written to the path and opened, its cases back-calculated in the calculation dialog,
    // from both at the crossing of their lines or from case A alone with the C the dialog proposes,
    // and the record registered: the record list's C and φ, and the view of the case of the record.
    void OpenBackCalculated(const QString& sitePath, bool twoCases, QString& dialogC, QString& dialogPhi,
                            CDVKwinView*& view) {
        ASSERT_TRUE(WriteBackCalcSite(sitePath));
        ASSERT_TRUE(OpenSitePath(sitePath));
        std::vector<CCase*> open;
        frame->GetCaseList(&open, 1);
        CCaseArray cases;
        for (CCase* c : open)
            if (c && !c->GetInputScreen())
                cases.Add(c);
        ASSERT_EQ(cases.GetSize(), 2);
        CCalcReverseDlg dlg(OpenSite());
        dlg.SetData(&cases, OpenSite().pConditionList);
        dlg.OnInitDialog();
        dlg.OnFirstPaint();
        dlg.OneCaseRadio()->setChecked(!twoCases);
        dlg.MultiCaseRadio()->setChecked(twoCases);
        dlg.TwoCasesCheck()->setChecked(twoCases);
        dlg.OnModeChanged();
        dlg.CaseGrid()->SetValue(1, 1, 1);
        if (twoCases)
            dlg.CaseGrid()->SetValue(1, 2, 1);
        dlg.OnRegister();
        ASSERT_EQ(dlg.RecordGrid()->GetMaxRows(), 1) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        dialogC = dlg.RecordGrid()->GetText(1, 1);
        dialogPhi = dlg.RecordGrid()->GetText(2, 1);
        dlg.OnDestroy();
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        ASSERT_NE(view->GetCase()->GetCFID(OpenSite().pConditionList), -1);
    }
    // The view's case printed to the PDF file with the chosen items; the site saved before and after
    // printing is the same file.
    void PrintKeepingTheSite(CDVKwinView* view, const QString& sitePath, const QString& pdf) {
        ASSERT_TRUE(site->OnFileSave());
        const QByteArray before = Read(sitePath);
        ASSERT_FALSE(before.isEmpty());
        PrintToPdf(view, pdf);
        ASSERT_TRUE(QFile::exists(pdf)) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(site->OnFileSave());
        EXPECT_TRUE(Read(sitePath) == before) << "printing changed the site";
    }
    CMessageBoxRecorder boxes;
};

TEST_F(CFaiPdfTest, TwoCaseBackCalculationPrintsItsChartInTheFrameAndTheDialogsValues) {
    QTemporaryDir dir;
    const QString sitePath = dir.filePath(QStringLiteral("back.dw7"));
    // back-calculate from both cases at the crossing of their lines and register the record
    QString dialogC, dialogPhi;
    CDVKwinView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenBackCalculated(sitePath, true, dialogC, dialogPhi, view));
    ASSERT_FALSE(dialogC.isEmpty());

    // the soil is heavier since the record was registered: the record's copies keep the intercepts
    // of their registration, which a chart built on the record itself would recompute and store
    CStratumProp* soil = OpenSite().pConditionList->GetStratumProp(0);
    soil->m_dGammaT = soil->m_dGammaSat = 19.0;

    g_nStabPrintItem[2] = 1; // the back-calculation chapter alone
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("cfai.pdf"));
    ASSERT_NO_FATAL_FAILURE(PrintKeepingTheSite(view, sitePath, pdf));

    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("C、φ逆計算")));
    // the decided values as the dialog's record list shows them
    const QString decided = text.mid(text.indexOf(QStringLiteral("決定した強度定数")), 400);
    static const QRegularExpression cLine(QStringLiteral("(?:^|\\s)C\\s*＝\\s*(\\S+)"));
    static const QRegularExpression phiLine(QStringLiteral("(?:^|\\s)φ\\s*＝\\s*(\\S+)"));
    EXPECT_EQ(cLine.match(decided).captured(1), dialogC) << decided.toStdString();
    EXPECT_EQ(phiLine.match(decided).captured(1), dialogPhi) << decided.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("すべり面A")) && text.contains(QStringLiteral("すべり面B")))
        << "the open cases' slip surfaces in the case table";

    // the chart's frame lies below its caption: find the caption on its page, render that page at
    // 72 dpi (one pixel a point) and look for ink inside the frame
    const QString bbox =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0, chartPage = -1;
    double captionTop = -1;
    for (const QString& line : bbox.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("<page ")))
            ++page;
        const auto m = word.match(line);
        if (m.hasMatch() && m.captured(5).contains(QStringLiteral("関係図")) && chartPage < 0) {
            chartPage = page;
            captionTop = m.captured(2).toDouble();
        }
    }
    ASSERT_GT(chartPage, 0) << bbox.toStdString();
    const QString png = out.filePath(QStringLiteral("chart"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
             QString::number(chartPage), QStringLiteral("-l"), QString::number(chartPage),
             QStringLiteral("-singlefile"), pdf, png});
    const QImage image(png + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    // the frame: 36 pt margin + 720..9720 twips across; from 18 pt to 378 pt below the block's top,
    // which is the caption's line (the caption is centred in its 18 pt line)
    const int left = 36 + 36, right = 36 + 486;
    const int top = static_cast<int>(captionTop) + 18, bottom = static_cast<int>(captionTop) + 370;
    int ink = 0;
    for (int y = top + 4; y < bottom - 4; ++y)
        for (int x = left + 4; x < right - 4; ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ++ink;
    EXPECT_GT(ink, 400) << "dark pixels inside the chart's frame";
}

// One case back-calculated with the C the dialog proposes: the conditions and back-calculation
// chapters print the basic formulas of the method, the derivation of the strength from the case's
// C–tanφ line and the check of the case with the decided strength.
TEST_F(CFaiPdfTest, OneCaseBackCalculationPrintsTheDerivationAndTheBasicFormulas) {
    QTemporaryDir dir;
    const QString sitePath = dir.filePath(QStringLiteral("one.dw7"));
    QString dialogC, dialogPhi;
    CDVKwinView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenBackCalculated(sitePath, false, dialogC, dialogPhi, view));
    g_nStabPrintItem[1] = 1; // calculation conditions
    g_nStabPrintItem[2] = 1; // back-calculation
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("one.pdf"));
    ASSERT_NO_FATAL_FAILURE(PrintKeepingTheSite(view, sitePath, pdf));

    const QString flat =
        NoSpace(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    // the basic formulas of the Fellenius method and their symbols
    EXPECT_TRUE(flat.contains(NoSpace(QStringLiteral("＝ (C・Σl＋")))) << flat.toStdString();
    EXPECT_TRUE(flat.contains(NoSpace(QStringLiteral("N ＝ W・cosα（法線力）"))));
    // the derivation from the case's C–tanφ line and the check with the decided strength
    EXPECT_TRUE(flat.contains(QStringLiteral("単一ケースによる強度定数の逆算")));
    EXPECT_TRUE(flat.contains(NoSpace(QStringLiteral("C/C0＋tanφ/tanφ0 ＝ 1")))) << flat.toStdString();
    // the intercept from the sums of the back-calculation, all of them printed
    static const QRegularExpression c0Line(
        NoSpace(QStringLiteral("C0 ＝ Fs0・ΣT / Σl ＝ [\\d.]+ × [\\d.]+ / [\\d.]+")));
    EXPECT_TRUE(flat.contains(c0Line)) << flat.toStdString();
    EXPECT_TRUE(flat.contains(QStringLiteral("決定した強度定数による安全率")));
    EXPECT_TRUE(flat.contains(NoSpace(QStringLiteral("判定： Fs ＝"))));
}

} // namespace
