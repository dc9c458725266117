// The Newmark report (print kind 17) of the sample site through the view's print request into a PDF
// (pdftotext): a run from the Newmark dialog prints the sections its print settings choose; the
// time history of 100 steps breaks its pages after 35 rows, then 40 (30 on the first page for the
// specified slip); a residual yield coefficient of 100 (no balance) prints as a dash; a repeated-arc
// case reports the search's arc of least Fs and lists the searched arcs.
#include "ReportCatalogue.h"
#include "Reports.h"
#include "../app/SiteFrameFixture.h"
#include "PdfPrintHooks.h"
#include "RunTool.h"
#include "RepeatArcMesh.h"
#include "../print_stability/PdfText.h"

#include "CalcCommands.h"
#include "CalcDriver.h"
#include "Case.h"
#include "CaseSection.h"
#include "SliceList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NewmarkDialog.h"
#include "PrnDVK.h"
#include "PrnRepeatArc.h"
#include "PrnReport.h"
#include "RepeatList.h"
#include "ArcSet.h"
#include "RecordingServer.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WordNewmark.h"
#include "WordOutput.h"
#include "WorksPrintCommands.h"
#include "resource.h"
#include "NewmarkTestUtil.h"
#include "InkedPixels.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

// A report job that draws its Word pictures for a test.
struct FigureJob : CPrnReport {
    using CPrnReport::CPrnReport;
    using CPrnReport::DrawWordFigure;
};

// The pixels in which two pictures of one size differ.
int DifferentPixels(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < std::min(x.height(), y.height()); ++row)
        for (int col = 0; col < std::min(x.width(), y.width()); ++col)
            n += x.pixel(col, row) != y.pixel(col, row);
    return n;
}

class NewmarkPrint : public NewmarkSiteFixture {
protected:
    void SetUp() override {
        NewmarkSiteFixture::SetUp();
        if (HasFailure())
            return;
        RegisterReports(ReportCatalogue());
    }
    // The pages of the report printed to PDF (pdftotext, one entry a page).
    QStringList PrintedPages() {
        const QString pdf = out.filePath(QStringLiteral("newmark.pdf"));
        QFile::remove(pdf);
        int pages = 0;
        RoutePrintToPdf(pdf, &pages);
        CMessageBoxRecorder boxes;
        SendMessage(view, UWM_PRINT_REQUEST, reinterpret_cast<WPARAM>(theCase), 1);
        GetPrintPathHooks() = {};
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        QStringList text =
            ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                .split(QLatin1Char('\f'));
        if (!text.isEmpty() && text.last().trimmed().isEmpty())
            text.removeLast();
        EXPECT_EQ(text.size(), pages);
        return text;
    }
    // The page (0-based) whose rows hold the time text of a step; -1 when none does.
    static int PageOfTime(const QStringList& pages, double t) {
        QString cell;
        CPrnDVK::FormatRoundBlank(t, 8, 38, CPrnDVK::kNoData, cell, 1);
        const QRegularExpression row(QStringLiteral("^\\s*") + QRegularExpression::escape(cell.trimmed()) +
                                         QStringLiteral("\\s+\\S"),
                                     QRegularExpression::MultilineOption);
        for (int p = 0; p < pages.size(); ++p)
            if (row.match(pages[p]).hasMatch())
                return p;
        return -1;
    }

    // The Word report of the view's Newmark data on a recording server; the chapters it names as not
    // written.
    QStringList RecordWord(RecordingServer& server) {
        CPrnReport job(view->Site());
        job.SetTarget(view->GetDocument(), view, 17);
        job.SetFormFolder(QStringLiteral(DVK_WORKS_FORMS));
        job.m_pWordServer = &server;
        WordNewmark(job);
        job.m_pWordServer = nullptr;
        return job.m_aWordMissing;
    }
    // The blocks and fields of a recording that the built Newmark template lacks.
    static QStringList NotInTemplate(const RecordingServer& server) {
        TemplateNames form;
        if (!form.Read(QStringLiteral(DVK_WORKS_FORMS "/DVK_MORIDO.docx")))
            return {QStringLiteral("no template")};
        return form.Missing(server);
    }
    // As NotInTemplate, but for the two fields the formula setter fills for every formula block, which
    // no block of the conditions shows.
    static QStringList NotInTemplateButFormulaFields(const RecordingServer& server) {
        QStringList missing = NotInTemplate(server);
        missing.removeAll(QStringLiteral("field 添え字"));
        missing.removeAll(QStringLiteral("field Ｕ式２"));
        return missing;
    }
    // The repeat list of the arc case with a centre range active, as after a search; null without a list.
    CRepeatList* ActivateCentreRange(CArcCase& arcCase) {
        CRepeatList* list = CPrnRepeatArc::RepeatListOf(&arcCase, OpenSite());
        if (list && !list->GetActiveArcset(&arcCase)) {
            if (list->GetArcSetCount() == 0)
                list->AddArc(0);
            arcCase.SetActive(CArcSet::kindArc, 0, TRUE);
        }
        return list && list->GetActiveArcset(&arcCase) ? list : nullptr;
    }

    // A wave file: gal for 0.5 s, then 0 up to tEnd, every 0.01 s; empty when it cannot be written.
    QString PulseFile(const QString& name, double gal, double tEnd) {
        QString csv = QStringLiteral("time,acc\n");
        for (int i = 0; i <= std::lround(tEnd * 100); ++i)
            csv += QStringLiteral("%1,%2\n").arg(i * 0.01, 0, 'f', 2).arg(i < 50 ? gal : 0.0);
        const QString path = out.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(csv.toUtf8()) < 0)
            return {};
        return path;
    }

    // The dialog's print button through the view's print request into pdf: the text of its pages.
    static QStringList PrintedPages(CPlanMethodDlg& dlg, const QString& pdf) {
        int count = 0;
        RoutePrintToPdf(pdf, &count);
        dlg.Button(CPlanMethodDlg::IDC_PRINT)->click();
        GetPrintPathHooks() = {};
        return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    }
    // The dialog's Word button through the preview's Word button into docx: the messages it shows.
    static QStringList WordMessages(CPlanMethodDlg& dlg, const QString& docx) {
        RouteWordToDocx(docx);
        CMessageBoxRecorder boxes;
        dlg.Button(CPlanMethodDlg::IDC_WORD)->click();
        GetPrintPathHooks() = {};
        return boxes.Texts();
    }

    // A circle through the ends of the sample's slip surface, dipping below the ground; the case's
    // calculation model in model.
    void CircleThroughSlipEnds(CCaseCalcModel& model, double& xc, double& yc, double& R) {
        CConditionList* list = view->Site().pConditionList;
        ASSERT_EQ(CCaseSection::Build(*theCase, list, model), 0);
        ASSERT_TRUE(model.section.Prepare());
        CSliceList specified;
        ASSERT_EQ(specified.SetSliceArray(model.section, model.slip, model.params), 0);
        const dvkcalc::CSurfaceInfo& ends = specified.Info();
        const double mx = 0.5 * (ends.xLeft + ends.xRight), my = 0.5 * (ends.yLeft + ends.yRight);
        const double hx = 0.5 * (ends.xRight - ends.xLeft), hy = 0.5 * (ends.yRight - ends.yLeft);
        const double half = std::hypot(hx, hy), up = std::sqrt(1.4 * 1.4 - 1.0);
        R = 1.4 * half;
        xc = mx - hy * up;
        yc = my + hx * up;
    }

    // The Word slice figure of the report on the view's case: of the case's own slices, and of the
    // report on the state after the movement of the Newmark data d.
    std::pair<QImage, QImage> SliceFigures(CNewmarkCommon& d) {
        FigureJob job(view->Site());
        job.SetTarget(view->GetDocument(), view, 17);
        job.SetCase(theCase);
        const QImage own = job.DrawWordFigure(QStringLiteral("DANMEN_SLICE_0"), {1240, 760});
        job.m_pNewmark = &d;
        return {own, job.DrawWordFigure(QStringLiteral("DANMEN_SLICE_0"), {1240, 760})};
    }
};

TEST_F(NewmarkPrint, TimeHistoryBreaksItsPagesByTheKindOfSlip) {
    struct Case {
        int repeat;
        int method;
        int firstOfPage2, firstOfPage3;
    };
    for (const Case& c : {Case{0, 18, 31, 71}, Case{1, 15, 36, 76}}) {
        SCOPED_TRACE(c.repeat);
        CNewmarkCommon& d = *works->GetNewmarkData();
        d.ClearCurrentResult();
        d.m_pCase = theCase;
        theCase->m_bRepeatCase = c.repeat;
        d.m_result.m_dRadius = 10.0;
        for (int i = 1; i <= 100; ++i) {
            DatNewmark s;
            s.m_dTime = 1000.0 + i; // step i prints at time 1000 + i
            s.m_dRot = 0.001 * i;
            d.m_result.m_steps.m_a.push_back(s);
        }
        d.m_nResultState = 1;
        d.m_print.m_nItem = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
        ASSERT_TRUE(works->State().SetMethod(c.method));
        const QStringList pages = PrintedPages();
        works->State().SetMethod(-1);
        ASSERT_EQ(pages.size(), 3) << pages.join(QStringLiteral("\n----\n")).toStdString();
        EXPECT_EQ(PageOfTime(pages, 1001.0), 0);
        EXPECT_EQ(PageOfTime(pages, 1000.0 + c.firstOfPage2 - 1), 0);
        EXPECT_EQ(PageOfTime(pages, 1000.0 + c.firstOfPage2), 1);
        EXPECT_EQ(PageOfTime(pages, 1000.0 + c.firstOfPage3 - 1), 1);
        EXPECT_EQ(PageOfTime(pages, 1000.0 + c.firstOfPage3), 2);
        EXPECT_EQ(PageOfTime(pages, 1100.0), 2);
        // every page of the table has its head
        for (const QString& page : pages)
            EXPECT_TRUE(NoSpace(page).contains(QStringLiteral("時刻(s)")));
    }
    theCase->m_bRepeatCase = 0;
}

TEST_F(NewmarkPrint, ResidualYieldCoefficientWithoutBalancePrintsADash) {
    CNewmarkCommon& d = *works->GetNewmarkData();
    d.m_pCase = theCase;
    d.m_nResidual = 1;
    d.m_print.m_nItem = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (double ky : {100.0, 0.125}) {
        SCOPED_TRACE(ky);
        d.ClearCurrentResult();
        DatNewmark s;
        s.m_dKy = ky;
        d.m_result.m_steps.m_a = {s, s};
        d.m_nResultState = 1;
        ASSERT_TRUE(works->State().SetMethod(18));
        const QStringList pages = PrintedPages();
        works->State().SetMethod(-1);
        ASSERT_EQ(pages.size(), 1);
        const QString text = NoSpace(pages[0]);
        EXPECT_TRUE(text.contains(QStringLiteral("(ピーク/残留)")));
        if (ky == 100.0)
            EXPECT_TRUE(text.contains(QStringLiteral("/-重力"))) << pages[0].toStdString();
        else
            EXPECT_TRUE(text.contains(QStringLiteral("/0.125"))) << pages[0].toStdString();
    }
}

TEST_F(NewmarkPrint, RepeatedArcCaseReportsItsArcAndListsTheSearch) {
    CArcCase* arcCase = view->GetDocument()->GetArcCase();
    ASSERT_TRUE(arcCase);
    auto mesh = ArcsMesh(50);
    std::vector<CRepMeshPoint*> points;
    mesh->CollectPoints(points);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i]->m_dKyPeak = 0.2 + 0.001 * static_cast<double>(i);
        points[i]->m_dKyResidual = 0.1;
    }
    points[7]->m_dFs = 100000.0; // an Fs beyond the column
    points[3]->m_dFs = 1.25;     // the arc of least Fs
    arcCase->SetResultMesh(std::move(mesh));
    theCase->m_bRepeatCase = 1;
    CNewmarkCommon& d = *works->GetNewmarkData();
    d.ClearCurrentResult();
    d.m_pCase = theCase;
    d.m_nResidual = 0;
    d.m_print.m_nItem = {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    ASSERT_TRUE(works->State().SetMethod(15));
    const QStringList pages = PrintedPages();
    works->State().SetMethod(-1);
    theCase->m_bRepeatCase = 0;
    ASSERT_GE(pages.size(), 2);
    const QString summary = NoSpace(pages[0]);
    EXPECT_TRUE(summary.contains(QStringLiteral("修正Fellenius法"))) << pages[0].toStdString();
    // the summary's Ky and R are those of the arc of least Fs (arc 4: R = 23)
    QString ky, r;
    CPrnDVK::FormatRoundBlank(0.203, 12, 43, CPrnDVK::kNoData, ky, 1);
    CPrnDVK::FormatRoundBlank(23.0, 14, 33, CPrnDVK::kNoData, r, 1);
    EXPECT_TRUE(summary.contains(QStringLiteral("降伏震度Ky") + ky.trimmed())) << pages[0].toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("円弧半径R(m)") + r.trimmed())) << pages[0].toStdString();
    // every searched arc has its row; the one without a valid Fs shows the overflow mark
    const QString all = pages.join(QString());
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+30\\.\\d+\\s+50\\.\\d+\\s"),
                                 QRegularExpression::MultilineOption);
    int rows = 0, last = 0;
    for (auto it = row.globalMatch(all); it.hasNext();) {
        const int no = it.next().captured(1).toInt();
        EXPECT_EQ(no, last + 1);
        last = no;
        ++rows;
    }
    EXPECT_EQ(rows, 50) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("#########")));
    arcCase->SetResultMesh(nullptr);
}

// The Word conditions on a recording server: the unit-weight form by the one stratum's weight against
// the reference weight, the unit-weight and strength tables of many strata breaking their pages by the
// line count, the formula chapter after a page break and, for the arc of a search, its analysis
// conditions.
TEST_F(NewmarkPrint, WordConditionsFollowTheStrataAndTheLineCount) {
    CArcCase* arcCase = view->GetDocument()->GetArcCase();
    ASSERT_TRUE(arcCase);
    auto mesh = ArcsMesh(5);
    std::vector<CRepMeshPoint*> points;
    mesh->CollectPoints(points);
    for (CRepMeshPoint* p : points)
        p->m_dKyPeak = 0.2, p->m_dKyResidual = 0.1;
    points[3]->m_dFs = 1.25; // the arc of least Fs: No. 4
    arcCase->SetResultMesh(std::move(mesh));
    auto* topo =
        dynamic_cast<CSpTopograph*>(theCase->GetActiveShape(SHAPE_TOPOGRAPH, view->Site().pConditionList));
    ASSERT_TRUE(topo && topo->GetPolyArray() && topo->GetPolyArray()->GetSize() > 0);
    CShapeArray& polys = *topo->GetPolyArray();
    const CShapeArray kept = polys;
    auto* first = dynamic_cast<CSpStratum*>(kept.GetAt(0));
    ASSERT_TRUE(first && first->GetPropPtr());
    CStratumProp& prop = *first->GetPropPtr();
    const double keptGamma = prop.m_dGammaT;
    const double ref = CUnitFilter::IsEnableSIUnit() ? 18.0 : 1.8;
    CNewmarkCommon& d = *works->GetNewmarkData();
    d.ClearCurrentResult();
    d.m_pCase = theCase;
    d.m_nResidual = 0;
    d.m_print.m_nItem = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const QString pageBreak = CWordOutputServer::kPageBreak;
    auto z = [](const char16_t* s) { return QString::fromUtf16(s); };
    struct Case {
        const char* name;
        bool repeat;
        int strata;
        double gamma;                 // of the one stratum (its multiple of the reference)
        const char16_t* form;         // the one stratum's unit-weight block
        int unitRows1, strengthRows1; // rows of the tables' first pages (many strata)
    } cases[] = {
        {"weight equal to the reference", true, 1, 1.0, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿１", 0, 0},
        {"heavier", false, 1, 1.1, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿２", 0, 0},
        {"lighter", true, 1, 0.9, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿３", 0, 0},
        // 45 strata: the unit-weight table starts a page (38 rows), the strength table fills its first page
        {"many strata, arc of a search", true, 45, 0, nullptr, 38, 25},
        {"many strata, specified slip", false, 45, 0, nullptr, 38, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        polys.RemoveAll();
        for (int i = 0; i < c.strata; ++i)
            polys.Add(first);
        if (c.strata == 1)
            prop.m_dGammaT = ref * c.gamma;
        theCase->m_bRepeatCase = c.repeat ? 1 : 0;
        ASSERT_TRUE(works->State().SetMethod(c.repeat ? 15 : 18));
        RecordingServer server;
        RecordWord(server);
        works->State().SetMethod(-1);
        const QStringList names = server.BlockNames();
        const QString all = names.join(QLatin1Char(' '));
        EXPECT_EQ(names.value(0), z(u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿０")) << all.toStdString();
        if (c.strata == 1) {
            const int form = server.Find(z(c.form));
            ASSERT_GE(form, 0) << all.toStdString();
            EXPECT_EQ(server.blocks[static_cast<size_t>(form)].Field(u"γ＿３"),
                      ref == 18.0 ? QStringLiteral("18.0") : QStringLiteral("1.80"));
            EXPECT_EQ(names.value(form + 1), z(u"ＺＰ＿ＩｎｐＴｉｓｏｕ＿８"));
            EXPECT_EQ(server.Count(z(u"ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ＿３")), 0);
        } else {
            // the table does not fit after its caption: a page break, then rows up to the 41st line
            const int head = server.Find(z(u"ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ＿３"));
            ASSERT_GT(head, 0) << all.toStdString();
            EXPECT_EQ(names[head - 1], pageBreak);
            EXPECT_EQ(names.value(head + c.unitRows1 + 1), pageBreak) << all.toStdString();
            EXPECT_EQ(server.Count(z(u"ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＨＥＡＤ＿３")), 2);
            EXPECT_EQ(server.Count(z(u"ＺＰ＿ＩｎｐＴｉｓｏｕ＿ＤＡＴＡ＿４")), c.strata);
            const int sHead = server.Find(z(u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿ＨＥＡＤ＿６"));
            ASSERT_GT(sHead, head);
            EXPECT_EQ(names.value(sHead + c.strengthRows1 + 1), pageBreak) << all.toStdString();
            EXPECT_EQ(names.value(sHead + c.strengthRows1 + 2),
                      z(u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿ＨＥＡＤ＿６"));
            EXPECT_EQ(server.Count(z(u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿ＤＡＴＡ＿７")), c.strata);
        }
        // the formula chapter of the stability report follows on a new page
        const int formula = server.Find(z(u"ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１５"));
        ASSERT_GT(formula, 0) << all.toStdString();
        EXPECT_GT(names.lastIndexOf(pageBreak, formula),
                  names.lastIndexOf(z(u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿ＤＡＴＡ＿７"), formula));
        // the analysis conditions of the arc (one form by the search's pore pressure and formula), only
        // for the arc of a search
        int arc = -1;
        for (const char16_t* form :
             {u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿３", u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿４",
              u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿５"})
            arc = std::max(arc, server.Find(z(form)));
        if (c.repeat) {
            ASSERT_GT(arc, formula) << all.toStdString();
            EXPECT_EQ(server.blocks[static_cast<size_t>(arc)].Field(u"Ｎｏ"), QStringLiteral("4"));
            EXPECT_EQ(server.blocks[static_cast<size_t>(arc)].Field(u"ＫｈＲｅｖＲｅｓ"),
                      QStringLiteral("-"));
            EXPECT_EQ(names.value(arc + 1), z(u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿６"));
        } else {
            EXPECT_EQ(arc, -1);
            EXPECT_EQ(server.Count(z(u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿６")), 0);
        }
        // every block and field is the template's (but the two the formula setter fills for every
        // formula block, which no block shows yet)
        const QStringList missing = NotInTemplateButFormulaFields(server);
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    }
    polys = kept;
    prop.m_dGammaT = keptGamma;
    theCase->m_bRepeatCase = 0;
    arcCase->SetResultMesh(nullptr);
}

// The Word conditions of the R/a body on a slip with a specified strength on every base: one row with
// that strength (the one the run took, also as the residual), not the strata's table.
TEST_F(NewmarkPrint, WordConditionsOfASpecifiedSlipStrength) {
    CConditionList& list = *view->Site().pConditionList;
    auto* face = dynamic_cast<CSpSlideFace*>(theCase->GetActiveShape(SHAPE_SLIDEFACE, &list));
    ASSERT_TRUE(face);
    std::vector<int> kept;
    for (int i = 0; i < face->GetSize(); ++i) {
        kept.push_back(face->GetStrengthType(i));
        face->SetStrengthType(i, 4);
    }
    const double keptC = list.m_dSpecC[0], keptPhi = list.m_dSpecFai[0];
    list.m_dSpecC[0] = 7.5;
    list.m_dSpecFai[0] = 21.0;
    CNewmarkCommon& d = *works->GetNewmarkData();
    d.ClearCurrentResult();
    d.m_pCase = theCase;
    d.m_print.m_nItem = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    theCase->m_bRepeatCase = 0;
    ASSERT_TRUE(works->State().SetMethod(18));
    RecordingServer server;
    RecordWord(server);
    works->State().SetMethod(-1);
    for (int i = 0; i < face->GetSize(); ++i)
        face->SetStrengthType(i, kept[static_cast<size_t>(i)]);
    list.m_dSpecC[0] = keptC;
    list.m_dSpecFai[0] = keptPhi;
    const QString all = server.BlockNames().join(QLatin1Char(' '));
    const QString row = QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿ＤＡＴＡ＿１２");
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿ＨＥＡＤ＿１０")), 1)
        << all.toStdString();
    EXPECT_EQ(server.Count(QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ３＿ＨＥＡＤ＿６")), 0)
        << all.toStdString();
    EXPECT_EQ(server.Texts(row, u"Ｃ＿Ｐｅａｋ"), QStringList{QStringLiteral("7.5")});
    EXPECT_EQ(server.Texts(row, u"φ＿Ｒｅｓ"), QStringList{QStringLiteral("21.0")});
    EXPECT_GE(server.Find(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１５")), 0)
        << "the formula chapter follows";
    const QStringList missing = NotInTemplateButFormulaFields(server);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

// The formula chapter of the Word conditions is the run's: the R/a body computes with the R/a form of
// Fellenius whatever method the case names.
TEST_F(NewmarkPrint, WordFormulaChapterIsTheRunsFormula) {
    CNewmarkCommon& d = *works->GetNewmarkData();
    d.ClearCurrentResult();
    d.m_pCase = theCase;
    d.m_print.m_nItem = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    theCase->m_bRepeatCase = 0;
    const int kept = theCase->m_nCalcKind;
    const auto formulaBlocks = [&](int method) {
        theCase->m_nCalcKind = method;
        EXPECT_TRUE(works->State().SetMethod(18));
        RecordingServer server;
        RecordWord(server);
        works->State().SetMethod(-1);
        const QStringList names = server.BlockNames();
        return names.mid(names.indexOf(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｐｏｒｔ＿１５")));
    };
    const QStringList ra = formulaBlocks(CALC_FELLENIUS_RA), bishop = formulaBlocks(CALC_BISHOP);
    theCase->m_nCalcKind = kept;
    ASSERT_GT(ra.size(), 1);
    EXPECT_EQ(bishop, ra);
}

// The Word arcs of a search: the case title and the search conditions of the active centre range, then
// a line gap before the caption up to 31 lines used and a page break from 32 on; one row an arc with
// "#########" for an Fs not above 0 or beyond 99999.999, the residual Ky only with the residual option,
// and the head again on every page. Never for the R/a body.
TEST_F(NewmarkPrint, WordArcListFollowsTheSearchAndTheLineCount) {
    CArcCase* arcCase = view->GetDocument()->GetArcCase();
    ASSERT_TRUE(arcCase);
    CRepeatList* list = ActivateCentreRange(*arcCase);
    ASSERT_TRUE(list);
    const int arcs = 100;
    auto mesh = ArcsMesh(arcs);
    std::vector<CRepMeshPoint*> points;
    mesh->CollectPoints(points);
    for (CRepMeshPoint* p : points)
        p->m_dKyPeak = 0.2, p->m_dKyResidual = 0.1;
    points[0]->m_dFs = 0.0;
    points[1]->m_dFs = -1.0;
    points[2]->m_dFs = 99999.999;
    points[3]->m_dFs = 100000.0;
    arcCase->SetResultMesh(std::move(mesh));
    CNewmarkCommon& d = *works->GetNewmarkData();
    d.ClearCurrentResult();
    d.m_pCase = theCase;
    d.m_print.m_nItem = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    const QString caption = QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿８");
    const QString head = QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿ＨＥＡＤ＿９");
    const QString row = QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿ＤＡＴＡ＿１０");
    auto record = [&](bool repeat, int residual, RecordingServer& server) {
        theCase->m_bRepeatCase = repeat ? 1 : 0;
        d.m_nResidual = residual;
        EXPECT_TRUE(works->State().SetMethod(repeat ? 15 : 18));
        const QStringList missing = RecordWord(server);
        works->State().SetMethod(-1);
        theCase->m_bRepeatCase = 0;
        return missing;
    };
    {
        SCOPED_TRACE("values");
        for (int residual : {0, 1}) {
            RecordingServer server;
            EXPECT_TRUE(record(true, residual, server).isEmpty());
            const QString all = server.BlockNames().join(QLatin1Char(' '));
            ASSERT_EQ(server.Count(caption), 1) << all.toStdString();
            EXPECT_EQ(server.blocks.front().name, QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"));
            EXPECT_EQ(server.blocks.front().Field(u"Ｔｉｔｌｅ"), QStringLiteral("繰り返し円弧計算結果一覧"));
            EXPECT_LT(server.Find(QStringLiteral("ＺＰ＿ＥｎｋｏＪｏｕｋｅｎ＿０")), server.Find(caption))
                << all.toStdString();
            EXPECT_EQ(server.blocks[static_cast<size_t>(server.Find(caption))].Field(u"ｓｔｒＫｙ"),
                      QStringLiteral("降伏震度"));
            const QStringList fs = server.Texts(row, u"Ｆｓ");
            ASSERT_EQ(fs.size(), arcs);
            EXPECT_EQ(fs.mid(0, 5), (QStringList{QStringLiteral("#########"), QStringLiteral("#########"),
                                                 QStringLiteral("99999.999"), QStringLiteral("#########"),
                                                 QStringLiteral("2.040")}));
            EXPECT_EQ(server.Texts(row, u"Ｎｏ").value(arcs - 1), QString::number(arcs));
            EXPECT_EQ(server.Texts(row, u"ＫｈＲｅｖ").value(0), QStringLiteral("0.200"));
            EXPECT_EQ(server.Texts(row, u"ＫｈＲｅｖＲｅｓ").value(0),
                      residual ? QStringLiteral("0.100") : QString());
            EXPECT_TRUE(NotInTemplate(server).isEmpty())
                << NotInTemplate(server).join(QLatin1Char(' ')).toStdString();
        }
        // the R/a body has no search: nothing, whatever the setting
        RecordingServer server;
        record(false, 0, server);
        EXPECT_EQ(server.BlockNames(), QStringList{CWordOutputServer::kEnd});
    }
    // Each line of a passing line adds a line to the conditions: the first count with a page break before
    // the caption follows one with a single row on its first page (31 lines used: gap 2, caption 4,
    // head 2, the row on the 40th); from 32 lines a page break, then 34 rows (lines 6 to 39), and 38
    // rows under the head of every later page.
    std::vector<int> gapRows, breakRows;
    for (int lines = 0; lines <= 40 && breakRows.empty(); ++lines) {
        SCOPED_TRACE(lines);
        if (lines > 0) {
            const int i = list->AddPassLine();
            arcCase->Add(CArcSet::kindPassLine);
            arcCase->SetActive(CArcSet::kindPassLine, i, TRUE);
        }
        RecordingServer server;
        record(true, 0, server);
        const QStringList names = server.BlockNames();
        const int at = names.indexOf(caption);
        ASSERT_GT(at, 0);
        if (names[at - 1] == CWordOutputServer::kPageBreak) {
            ASSERT_GE(lines, 2) << "the conditions already pass 31 lines";
            breakRows = server.RowsPerPage(head, row);
        } else {
            EXPECT_EQ(names[at - 1], QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿１"));
            gapRows = server.RowsPerPage(head, row);
        }
    }
    EXPECT_EQ(gapRows, (std::vector<int>{1, 38, 38, 23}));
    EXPECT_EQ(breakRows, (std::vector<int>{34, 38, 28}));
    arcCase->SetResultMesh(nullptr);
}

// The Word time history in its four forms (arc of a search or R/a body, slices treated after the
// movement or not): the values above the table, the rows (with the slices treated each step's Ky, "-"
// while the step found no balance, moments and J; for the R/a body the arc parts' δ), and a page that
// closes with a line gap and the closing block where the closing lines and one more row would reach the
// 41st line, the next page starting with the head.
TEST_F(NewmarkPrint, WordTimeHistoryClosesEachPageBeforeItsEnd) {
    CNewmarkCommon& d = *works->GetNewmarkData();
    d.m_pCase = theCase;
    d.m_nResidual = 0;
    d.m_print.m_nItem = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    const QString pageBreak = CWordOutputServer::kPageBreak;
    auto z = [](const char16_t* s) { return QString::fromUtf16(s); };
    struct Case {
        const char* name;
        bool repeat;
        int treat;
        const char16_t *title, *head, *row, *closing;
        int rows1, rowsN; // rows on the first page and on a full later page
    } cases[] = {
        // the title with Ky, J, MDK and MRK takes 6 lines, the line gap 1, the head 2; a row moves on at
        // 38 lines used (2 closing lines + 1 reach the 41st)
        {"arc of a search", true, 0, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２＿７",
         u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２＿ＨＥＡＤ＿８",
         u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２＿ＤＡＴＡ＿９", u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２＿１１", 29,
         36},
        // the title 3 lines; 4 closing lines: a row moves on at 36 lines used
        {"arc of a search, slices treated", true, 1, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２＿１２",
         u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２＿ＨＥＡＤ＿１３",
         u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２＿ＤＡＴＡ＿１４", u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２＿１５",
         30, 34},
        // the title with the three parts takes 10 lines
        {"R/a body", false, 0, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２Ｒａ＿７",
         u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２Ｒａ＿ＨＥＡＤ＿８",
         u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２Ｒａ＿ＤＡＴＡ＿９",
         u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２Ｒａ＿１１", 25, 36},
        {"R/a body, slices treated", false, 1, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２Ｒａ＿１２",
         u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２Ｒａ＿ＨＥＡＤ＿１３",
         u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２Ｒａ＿ＤＡＴＡ＿１４",
         u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ２Ｒａ＿１５", 30, 34},
    };
    const int steps = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.ClearCurrentResult();
        d.m_result.m_dRadius = c.repeat ? 10.0 : 1.0;
        for (int i = 0; i < steps; ++i) {
            DatNewmark s;
            s.m_dTime = 0.01 * i;
            s.m_dRot = 0.001 * i;
            s.m_dKy = i == 0 ? 100.0 : 0.125;
            s.m_dMdk = 1234.5;
            s.m_dJ = 77.0;
            d.m_result.m_steps.m_a.push_back(s);
        }
        // the R/a parts: the head arc computed (r / a = 2), the toe arc not, the straight part's mass
        d.m_result.m_ra[0] = {true, 20.0, 10.0, 5.0, 6.0, 7.0};
        d.m_result.m_ra[1] = {};
        d.m_result.m_ra[2] = {true, 0.0, 0.0, 55.0, 8.0, 9.0};
        d.m_nResultState = 1;
        d.m_nSliceTreat = c.treat;
        theCase->m_bRepeatCase = c.repeat ? 1 : 0;
        ASSERT_TRUE(works->State().SetMethod(c.repeat ? 15 : 18));
        RecordingServer server;
        RecordWord(server);
        works->State().SetMethod(-1);
        const QStringList names = server.BlockNames();
        const QString all = names.join(QLatin1Char(' '));
        const QString title = z(c.title), head = z(c.head), row = z(c.row), closing = z(c.closing);
        ASSERT_EQ(names.value(0), title) << all.toStdString();
        // the rows of each page under its head
        std::vector<int> expected{c.rows1};
        for (int left = steps - c.rows1; left > 0; left -= c.rowsN)
            expected.push_back(std::min(left, c.rowsN));
        EXPECT_EQ(server.RowsPerPage(head, row), expected) << all.toStdString();
        EXPECT_EQ(server.Count(row), steps);
        // every page ends with a line gap and the closing block; the next starts with the head
        for (int i = names.indexOf(pageBreak); i >= 0; i = names.indexOf(pageBreak, i + 1)) {
            EXPECT_EQ(names.mid(i - 2, 4),
                      (QStringList{QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿２"), closing, pageBreak, head}))
                << all.toStdString();
        }
        EXPECT_EQ(names.mid(names.size() - 3),
                  (QStringList{QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿２"), closing, CWordOutputServer::kEnd}));
        const Recording::Block& top = server.blocks.front();
        if (c.treat) {
            const QStringList ky = server.Texts(row, u"Ｋｙ");
            EXPECT_EQ(ky.value(0), QStringLiteral("-"));
            EXPECT_EQ(ky.value(1), QStringLiteral("0.125"));
            EXPECT_TRUE(server.Texts(row, u"ＭＤＫ").value(1).startsWith(QStringLiteral("1234.5")));
            EXPECT_TRUE(top.Field(u"Ｋｙ").isEmpty());
        } else if (c.repeat) {
            // Ky of the arc of least Fs is not there (no search): the first step's values
            EXPECT_TRUE(top.Field(u"Ｊ").startsWith(QStringLiteral("77.0")));
            EXPECT_TRUE(top.Field(u"ＭＤＫ").startsWith(QStringLiteral("1234.5")));
        } else {
            EXPECT_TRUE(top.Field(u"ｒ１").startsWith(QStringLiteral("20.0")));
            EXPECT_TRUE(top.Field(u"ｍａｓｓ").startsWith(QStringLiteral("55.0")));
            EXPECT_EQ(top.Field(u"ｒ２"), QStringLiteral("0.000"));
            EXPECT_EQ(top.Field(u"ａ３"), QStringLiteral("0.000"));
        }
        if (!c.repeat) {
            // δ of the head arc: δ × r / a; none for the toe arc, whose record was not computed
            const QStringList d1 = server.Texts(row, u"δ１");
            EXPECT_EQ(d1.value(10), QStringLiteral("0.020"));
            EXPECT_EQ(server.Texts(row, u"δ２").value(10), QString());
        }
        EXPECT_EQ(server.Texts(row, u"δ").value(10),
                  c.repeat ? QStringLiteral("0.100") : QStringLiteral("0.010"));
        EXPECT_TRUE(NotInTemplate(server).isEmpty())
            << NotInTemplate(server).join(QLatin1Char(' ')).toStdString();
    }
    d.m_nSliceTreat = 0;
    d.m_result.m_ra[0] = d.m_result.m_ra[2] = {};
    theCase->m_bRepeatCase = 0;
}

// The result summary, printed and in Word: the site texts, the picture of the arc, the closing block of
// the variant (arc of a search or R/a body, with the slices treated or not); the R/a table's rows with
// δ·r/a of the computed arc parts and the fixed "0.000" and "-" texts elsewhere; the note of a mass
// still sliding when the record ended.
TEST_F(NewmarkPrint, SummaryVariantsWithTheRaTableAndTheRunOutNote) {
    CNewmarkCommon& d = *works->GetNewmarkData();
    d.m_pCase = theCase;
    d.m_nResidual = 0;
    d.m_print.m_nItem = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    d.ClearCurrentResult();
    for (int i = 0; i < 3; ++i) {
        DatNewmark s;
        s.m_dTime = 0.5 * i;
        s.m_dRot = 0.05 * i; // δ = 0.1 at the end on the R/a body (radius 1)
        d.m_result.m_steps.m_a.push_back(s);
    }
    d.m_result.m_steps.m_nRunOut = 1;
    d.m_nFloatRemove = 0;
    // the head arc computed (r / a = 2), the toe arc not, the straight part's mass
    d.m_result.m_ra[0] = {true, 20.0, 10.0, 5.0, 6.0, 7.0};
    d.m_result.m_ra[1] = {};
    d.m_result.m_ra[2] = {true, 0.0, 0.0, 55.0, 8.0, 9.0};
    d.m_nResultState = 1;
    CConditionList& list = *view->Site().pConditionList;
    const QString keptSite = list.m_strSiteName;
    list.m_strSiteName = QStringLiteral("現場Ａ");
    const QString runOut = d.m_result.m_steps.RunOutText();
    ASSERT_FALSE(runOut.isEmpty());
    auto z = [](const char16_t* t) { return QString::fromUtf16(t); };
    struct Case {
        const char* name;
        bool repeat;
        int treat;
        const char16_t* closing;
    } cases[] = {
        {"arc of a search", true, 0, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿１"},
        {"arc of a search, slices treated", true, 1, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿２"},
        {"R/a body", false, 0, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１Ｒａ＿１"},
        {"R/a body, slices treated", false, 1, u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１Ｒａ＿２"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.m_nSliceTreat = c.treat;
        d.m_result.m_dRadius = c.repeat ? 10.0 : 1.0;
        theCase->m_bRepeatCase = c.repeat ? 1 : 0;
        ASSERT_TRUE(works->State().SetMethod(c.repeat ? 15 : 18));
        RecordingServer server;
        EXPECT_TRUE(RecordWord(server).isEmpty());
        const QStringList pages = PrintedPages();
        works->State().SetMethod(-1);
        const QString opening = z(u"ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿０"), closing = z(c.closing);
        EXPECT_EQ(server.BlockNames(), (QStringList{opening, closing, CWordOutputServer::kEnd}));
        // the picture goes into the opening block
        int picture = -1, open = -1;
        for (int i = 0; i < static_cast<int>(server.calls.size()); ++i) {
            const Recording::Call& call = server.calls[static_cast<size_t>(i)];
            if (call.op == QStringLiteral("picture") && call.name == QStringLiteral("NEWMARK_ARC") &&
                call.size == QSize(1100, 790))
                picture = i;
            if (call.op == QStringLiteral("block") && call.name == opening)
                open = i;
        }
        EXPECT_GE(picture, 0);
        EXPECT_LT(picture, open);
        EXPECT_EQ(server.Texts(opening, u"Ｓｉｔｅ"), QStringList{QStringLiteral("現場Ａ")});
        const Recording::Block& summary = server.blocks[static_cast<size_t>(server.Find(closing))];
        EXPECT_EQ(summary.Field(u"ｓｔｒＲｕｎＯｕｔ"), runOut);
        EXPECT_EQ(summary.Field(u"ｓｔｒＳｌｉｃｅ"),
                  c.treat ? QStringLiteral("スライス切り直し") : QString());
        EXPECT_EQ(summary.Field(u"δ"), c.repeat ? QStringLiteral("1.000") : QStringLiteral("0.100"));
        if (!c.repeat) {
            const QString zero = QString(9, QLatin1Char(' ')) + QStringLiteral("0.000");
            const QString dash = QString(10, QLatin1Char(' ')) + QStringLiteral("-");
            EXPECT_TRUE(summary.Field(u"ｒ１").startsWith(QStringLiteral("20.0")));
            EXPECT_TRUE(summary.Field(u"ａ１").startsWith(QStringLiteral("10.0")));
            EXPECT_EQ(summary.Field(u"δ１"), QStringLiteral("0.200")); // δ · r / a
            EXPECT_TRUE(summary.Field(u"ｍａｓｓ").startsWith(QStringLiteral("55.0")));
            EXPECT_EQ(summary.Field(u"ｒ２"), dash);
            EXPECT_EQ(summary.Field(u"ａ２"), dash);
            EXPECT_EQ(summary.Field(u"δ２"), QStringLiteral("0.100"));
            for (const char16_t* field : {u"ｒ３", u"Ｊ３", u"ＭＤＫ３", u"ＭＲＫ３", u"ａ３", u"δ３"})
                EXPECT_EQ(summary.Field(field), zero) << QString::fromUtf16(field).toStdString();
        }
        EXPECT_TRUE(NotInTemplate(server).isEmpty())
            << NotInTemplate(server).join(QLatin1Char(' ')).toStdString();
        // the print's summary carries the note too
        EXPECT_TRUE(NoSpace(pages.join(QString())).contains(NoSpace(runOut)))
            << pages.join(QString()).toStdString();
    }
    list.m_strSiteName = keptSite;
    d.ClearCurrentResult();
    d.m_result.m_ra[0] = d.m_result.m_ra[2] = {};
    d.m_nSliceTreat = 0;
    theCase->m_bRepeatCase = 0;
}

// The Word explanation: two blocks for the arc of a search, seven for the R/a body with the third to
// the seventh each on a new page; it is written, not named as missing.
TEST_F(NewmarkPrint, WordExplanationByTheKindOfSlip) {
    CNewmarkCommon& d = *works->GetNewmarkData();
    d.m_pCase = theCase;
    d.m_print.m_nItem = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const QString pageBreak = CWordOutputServer::kPageBreak;
    for (bool repeat : {true, false}) {
        SCOPED_TRACE(repeat);
        theCase->m_bRepeatCase = repeat ? 1 : 0;
        ASSERT_TRUE(works->State().SetMethod(repeat ? 15 : 18));
        RecordingServer server;
        EXPECT_TRUE(RecordWord(server).isEmpty());
        works->State().SetMethod(-1);
        QStringList expected;
        if (repeat) {
            expected << QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＳｅｔｕｍｅｉ＿０")
                     << QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＳｅｔｕｍｅｉ＿１");
        } else {
            for (int i = 0; i <= 6; ++i) {
                if (i >= 2)
                    expected << pageBreak;
                expected << QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＳｅｔｕｍｅｉＲａ＿") +
                                CWordReportBase::ToZenkakuNo(i);
            }
        }
        expected << CWordOutputServer::kEnd;
        EXPECT_EQ(server.BlockNames(), expected);
        EXPECT_TRUE(NotInTemplate(server).isEmpty())
            << NotInTemplate(server).join(QLatin1Char(' ')).toStdString();
    }
    theCase->m_bRepeatCase = 0;
}

// The slice summary of the arc after the movement: the tables list the moved arc's slices (as many
// as the driver of the arc after the movement makes, not the unmoved arc's count), the figure draws
// them, and nothing is named as not written. Alone, the section opens the report without a page break
// or landscape section; after another it opens a landscape section. An arc without slices gets the
// title and a line saying so.
TEST_F(NewmarkPrint, WordSliceSummaryOfTheArcAfterTheMovement) {
    CCaseCalcModel model;
    double xc = 0, yc = 0, R = 0;
    ASSERT_NO_FATAL_FAILURE(CircleThroughSlipEnds(model, xc, yc, R));
    CSliceList unmoved;
    model.slip = CCalcSlipSurface::Circle(xc, yc, R);
    ASSERT_EQ(unmoved.SetSliceArray(model.section, model.slip, model.params), 0);

    CNewmarkCommon& d = *works->GetNewmarkData();
    d.m_pCase = theCase;
    d.m_pConditionList = view->Site().pConditionList;
    d.m_nSliceTreat = 1;
    d.m_nFloatRemove = 0;
    d.ClearCurrentResult();
    d.m_result.m_bCircle = true;
    d.m_result.m_dRadius = R;
    d.m_result.m_nDir = unmoved.Info().nDir;
    d.m_result.m_circle[0] = xc, d.m_result.m_circle[1] = yc, d.m_result.m_circle[2] = R;
    // turning, then at rest at 0.08 rad; the last step moves again and is not the arc's rest
    for (const auto& [rot, vel] :
         std::vector<std::pair<double, double>>{{0.0, 0.0}, {0.04, 0.5}, {0.08, 0.0}, {0.09, 0.1}}) {
        DatNewmark s;
        s.m_dRot = rot;
        s.m_dVel = vel;
        d.m_result.m_steps.m_a.push_back(s);
    }
    d.m_nResultState = 1;
    ASSERT_EQ(d.m_result.m_steps.AfterMoveRotation(), 0.08);
    CCalcDriver moved;
    CNewmarkTempData temp;
    ASSERT_TRUE(d.MakeCalcDriverAfterMoveEnko(moved, 0.08, temp));
    const int slices = moved.GetSliceList()->GetSize();
    ASSERT_NE(slices, unmoved.GetSize());

    const QString landscape = CWordOutputServer::kLandscape, pageBreak = CWordOutputServer::kPageBreak;
    const QString title = QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"),
                  picture = QStringLiteral("ＺＰ＿ＳＬＩＣＥ＿ＤＡＮＭＥＮ＿０");
    for (bool alone : {true, false}) {
        SCOPED_TRACE(alone);
        d.m_print.m_nItem = {0, alone ? 0 : 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1};
        RecordingServer server;
        EXPECT_TRUE(RecordWord(server).isEmpty());
        const QStringList blocks = server.BlockNames();
        const int at = static_cast<int>(blocks.indexOf(title));
        ASSERT_GE(at, 0) << blocks.join(QLatin1Char(' ')).toStdString();
        if (alone)
            EXPECT_EQ(at, 0) << blocks.join(QLatin1Char(' ')).toStdString();
        else
            EXPECT_EQ(blocks.mid(at - 2, 2),
                      (QStringList{QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１Ｒａ＿２"), landscape}))
                << blocks.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(server.Texts(title, u"Ｔｉｔｌｅ"), QStringList{QStringLiteral("スライス集計表")});
        // the slice numbers of the tables run up to the moved arc's count
        int last = 0;
        for (const Recording::Block& b : server.blocks)
            if (b.name.startsWith(QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ")) &&
                b.name.contains(QStringLiteral("ＤＡＴＡ")) && !b.name.endsWith(QStringLiteral("Ｓｕｍ")))
                last = std::max(last, b.Field(u"Ｎｏ").trimmed().toInt());
        EXPECT_EQ(last, slices);
        EXPECT_GE(server.Find(QStringLiteral("ＺＰ＿ＳｌｉｃｅＴｏｐ＿ＤＡＴＡ"), at), 0);
        // the figure on a page of its own, back on portrait pages after it
        const int figure = static_cast<int>(blocks.indexOf(picture));
        ASSERT_GE(figure, 2);
        EXPECT_EQ(blocks.mid(figure - 2, 2),
                  (QStringList{pageBreak, QStringLiteral("ＺＰ＿ＳＬＩＣＥ＿ＤＡＮＭＥＮ＿ＴＩＴＬＥ")}));
        EXPECT_EQ(blocks.value(blocks.indexOf(picture) + 1), CWordOutputServer::kPortrait);
        int pictures = 0;
        for (const Recording::Call& call : server.calls)
            pictures += call.op == QStringLiteral("picture") && call.name == QStringLiteral("DANMEN_SLICE_0");
        EXPECT_EQ(pictures, 1);
        EXPECT_TRUE(NotInTemplate(server).isEmpty())
            << NotInTemplate(server).join(QLatin1Char(' ')).toStdString();
    }

    // the figure of the report's state after the movement draws the moved arc, not the case's own slip
    const auto [before, after] = SliceFigures(d);
    EXPECT_NE(after, before);

    // an arc after the movement that gives no slices: the title and the line, after a page break
    d.m_print.m_nItem = {0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1};
    d.m_result.m_circle[2] = 0.01; // a circle that cuts no ground
    RecordingServer empty;
    EXPECT_TRUE(RecordWord(empty).isEmpty());
    const QStringList blocks = empty.BlockNames();
    const int at = static_cast<int>(blocks.indexOf(title));
    ASSERT_GE(at, 1) << blocks.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(blocks.value(at - 1), pageBreak);
    EXPECT_EQ(blocks.mid(at + 1), (QStringList{QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿１３"),
                                               CWordOutputServer::kEnd}));
    EXPECT_EQ(empty.Texts(title, u"Ｔｉｔｌｅ"), QStringList{QStringLiteral("スライス集計表")});
    EXPECT_TRUE(NotInTemplate(empty).isEmpty()) << NotInTemplate(empty).join(QLatin1Char(' ')).toStdString();
    d.ClearCurrentResult();
    d.m_nSliceTreat = 0;
}

// A run on the sample site from the dialog: the print (PDF) and the Word report (.docx through the
// word processor) of the chosen sections.
TEST_F(NewmarkPrint, DialogRunPrintsAndWritesTheChosenSections) {
    // a pulse above the slip's yield coefficient for 0.5 s, sampled every 0.01 s over 1 s
    const QString wave = PulseFile(QStringLiteral("pulse.csv"), 600.0, 1.0);
    ASSERT_FALSE(wave.isEmpty());
    QStringList pages;
    QString word, explained;
    double delta = -1.0;
    const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& base) {
        auto& dlg = static_cast<CNewmarkDialog&>(base);
        EXPECT_TRUE(dlg.LoadWave(wave));
        // the print settings of the dialog: no explanation, the input coordinates of the state before
        // the movement
        dlg.m_pPrintItem[0]->setChecked(false);
        dlg.m_pPrintItem[5]->setChecked(true);
        dlg.m_pPrintState->setCurrentIndex(0);
        EXPECT_FALSE(dlg.m_pPrintItem[3]->isEnabled()); // no search arc on a specified slip
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        const CNewmarkCommon& d = *works->GetNewmarkData();
        if (!d.GetFinalResult())
            return 0;
        delta = d.GetFinalResult()->GetDisplacement(d.m_result.GetRadius());
        EXPECT_TRUE(dlg.Button(CPlanMethodDlg::IDC_PRINT)->isEnabled());
        // the dialog's print button sends the request the test routes to the PDF
        pages = PrintedPages(dlg, out.filePath(QStringLiteral("run.pdf")));
        // the dialog's Word button through the preview's Word button into a .docx
        const QString docx = out.filePath(QStringLiteral("run.docx"));
        EXPECT_FALSE(dlg.Button(CPlanMethodDlg::IDC_WORD)->isHidden());
        EXPECT_EQ(WordMessages(dlg, docx), QStringList{kWordOutputDone});
        const QString converted = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
        word = converted.isEmpty() ? QStringLiteral("<not converted>")
                                   : ToolOutput(QStringLiteral("pdftotext"),
                                                {QStringLiteral("-layout"), converted, QStringLiteral("-")});
        // ticked, the explanation of the R/a body is written too
        dlg.m_pPrintItem[0]->setChecked(true);
        const QString explainedDocx = out.filePath(QStringLiteral("explained.docx"));
        EXPECT_EQ(WordMessages(dlg, explainedDocx), QStringList{kWordOutputDone});
        const QString explainedPdf = ConvertWithOffice(explainedDocx, out.path(), QStringLiteral("pdf"));
        explained = explainedPdf.isEmpty()
                        ? QStringLiteral("<not converted>")
                        : ToolOutput(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), explainedPdf, QStringLiteral("-")});
        dlg.m_pPrintItem[0]->setChecked(false);
        return 0;
    });
    CMessageBoxRecorder boxes;
    ASSERT_TRUE(frame->ExecuteCommand(ID_CALC_NEWMARK));
    CPlanMethodDlg::SetModalRunner(previous);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_GT(delta, 0.0);
    EXPECT_EQ(works->GetNewmarkData()->m_print.m_nItem,
              (std::array<int, 12>{0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
    const QString all = NoSpace(pages.join(QString()));
    // summary, conditions, time history and the input coordinates; no explanation
    EXPECT_FALSE(all.contains(QStringLiteral("ニューマーク法による滑動変位量の算定"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("■入力座標")));
    EXPECT_TRUE(all.contains(QStringLiteral("Fellenius法(R/a補正)")));
    EXPECT_TRUE(all.contains(QStringLiteral("pulse.csv")));
    QString deltaText;
    CPrnDVK::FormatRoundBlank(delta, 12, 33, CPrnDVK::kNoData, deltaText, 1);
    EXPECT_TRUE(all.contains(QStringLiteral("滑動変位量δ(m)") + deltaText.trimmed())) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("計算条件")) && all.contains(QStringLiteral("強度定数")));
    EXPECT_TRUE(all.contains(QStringLiteral("時刻歴")));

    // the Word report: summary with the run's δ, conditions with the strength table, the time history and
    // the input coordinates
    const QString doc = NoSpace(word);
    EXPECT_TRUE(doc.contains(QStringLiteral("ニューマーク法による滑動変位量の算定結果")))
        << word.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("Fellenius法(R/a補正)")));
    EXPECT_TRUE(doc.contains(QStringLiteral("pulse.csv")));
    EXPECT_TRUE(doc.contains(QStringLiteral("滑動変位量δ(m)") + deltaText.trimmed())) << word.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("計算条件")) && doc.contains(QStringLiteral("強度定数")));
    EXPECT_TRUE(doc.contains(QStringLiteral("φ(残留)")));
    // the conditions' unit weights and the stability report's formula chapter
    EXPECT_TRUE(doc.contains(QStringLiteral("地質定数")) && doc.contains(QStringLiteral("土の単位体積重量")));
    EXPECT_TRUE(doc.contains(QStringLiteral("安定計算には"))) << word.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("時刻歴")) && doc.contains(QStringLiteral("時刻t(s)")));
    EXPECT_TRUE(doc.contains(QStringLiteral("入力座標")));
    // the explanation of the R/a body, its parts' displacement on a page of its own
    const QStringList explainedPages = explained.split(QLatin1Char('\f'));
    EXPECT_TRUE(NoSpace(explainedPages.value(0))
                    .contains(QStringLiteral("ニューマーク法による滑動変位量の算定（R/a補正）")))
        << explained.toStdString();
    EXPECT_TRUE(NoSpace(explainedPages.value(1)).startsWith(QStringLiteral("円弧部の滑動変位量")))
        << explained.toStdString();
}

// A run on the arc of a search with the slices re-cut after the movement: the view draws the turned
// mass of the chosen step; the print and the Word report of the state after the movement show the
// slices of the moved arc ("変化後円弧"), whose toe lies further out than the searched arc's.
TEST_F(NewmarkPrint, RepeatedArcRunReportsTheArcAfterTheMovement) {
    CCaseCalcModel model;
    double xc = 0, yc = 0, R = 0;
    ASSERT_NO_FATAL_FAILURE(CircleThroughSlipEnds(model, xc, yc, R));
    CArcCase* arcCase = view->GetArcCase();
    SetOneArcSearch(*arcCase, xc, yc, R);
    ASSERT_TRUE(ActivateCentreRange(*arcCase));
    theCase->m_bRepeatCase = 1;

    const QString wave = PulseFile(QStringLiteral("strong.csv"), 800.0, 3.0);
    ASSERT_FALSE(wave.isEmpty());
    QStringList pages;
    QString word, docx;
    QStringList wordBoxTexts;
    int redAtRest = -1, redTurned = -1;
    auto reds = [&] {
        const QImage img = view->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor px = img.pixelColor(x, y);
                n += px.red() > 200 && px.green() < 60 && px.blue() < 60;
            }
        return n;
    };
    const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& base) {
        auto& dlg = static_cast<CNewmarkDialog&>(base);
        EXPECT_TRUE(dlg.LoadWave(wave));
        EXPECT_TRUE(dlg.m_pSliceTreat->isEnabled());
        dlg.m_pSliceTreat->setChecked(true);
        dlg.m_pSliceHow->setCurrentIndex(0); // re-cut
        for (QCheckBox* box : dlg.m_pPrintItem)
            box->setChecked(false);
        for (int i : {0, 1, 2, 3, 4, 7, 9})
            dlg.m_pPrintItem[static_cast<size_t>(i)]->setChecked(true);
        dlg.m_pPrintState->setCurrentIndex(1); // after the movement
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        const CNewmarkCommon& d = *works->GetNewmarkData();
        if (!d.GetFinalResult())
            return 0;
        // the view: nothing turned at the first step, the turned mass (red) at the last
        QTableWidget* grid = dlg.Grid();
        grid->setCurrentCell(0, 0);
        redAtRest = reds();
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        EXPECT_EQ(d.m_dRotation, d.GetFinalResult()->GetRot());
        redTurned = reds();
        pages = PrintedPages(dlg, out.filePath(QStringLiteral("moved.pdf")));
        // Word: the moved arc's slice summary and its coordinates
        docx = out.filePath(QStringLiteral("moved.docx"));
        wordBoxTexts = WordMessages(dlg, docx);
        const QString converted = ConvertWithOffice(docx, out.path(), QStringLiteral("pdf"));
        word = converted.isEmpty() ? QStringLiteral("<not converted>")
                                   : ToolOutput(QStringLiteral("pdftotext"),
                                                {QStringLiteral("-layout"), converted, QStringLiteral("-")});
        return 0;
    });
    CMessageBoxRecorder boxes;
    ASSERT_TRUE(frame->ExecuteCommand(ID_CALC_NEWMARK));
    CPlanMethodDlg::SetModalRunner(previous);
    theCase->m_bRepeatCase = 0;
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    CNewmarkCommon& d = *works->GetNewmarkData();
    ASSERT_TRUE(d.GetFinalResult());
    ASSERT_EQ(d.GetFinalResult()->GetVel(), 0.0); // at rest before the record ends
    const double rot = d.m_result.m_steps.AfterMoveRotation();
    ASSERT_GT(rot, 1e-3);
    EXPECT_TRUE(d.m_result.m_bCircle);
    EXPECT_EQ(d.m_nSliceTreat, 1);
    EXPECT_EQ(d.m_nFloatRemove, 0);
    EXPECT_GT(redTurned, redAtRest + 50);

    // the moved arc's slices: the toe runs out towards the movement
    CCalcDriver moved;
    CNewmarkTempData temp;
    ASSERT_TRUE(d.MakeCalcDriverAfterMoveEnko(moved, rot, temp));
    const CSliceList& after = *moved.GetSliceList();
    ASSERT_TRUE(after.IsBuilt());
    CCaseCalcModel arcModel = model;
    arcModel.slip = CCalcSlipSurface::Circle(xc, yc, R);
    CSliceList searched;
    ASSERT_EQ(searched.SetSliceArray(arcModel.section, arcModel.slip, arcModel.params), 0);
    const int dir = searched.Info().nDir;
    const double toe = dir > 0 ? after.Info().xRight : after.Info().xLeft;
    const double toeBefore = dir > 0 ? searched.Info().xRight : searched.Info().xLeft;
    EXPECT_GT(dir * (toe - toeBefore), 0.05);

    const QString all = NoSpace(pages.join(QString()));
    EXPECT_TRUE(all.contains(QStringLiteral("スライス切り直し"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("変化後円弧"))) << all.toStdString();
    QString toeText, toeBeforeText;
    CPrnDVK::FormatRoundBlank(toe, 8, 33, CPrnDVK::kNoData, toeText, 1);
    CPrnDVK::FormatRoundBlank(toeBefore, 8, 33, CPrnDVK::kNoData, toeBeforeText, 1);
    ASSERT_NE(toeText, toeBeforeText);
    EXPECT_TRUE(pages.join(QString()).contains(toeText.trimmed())) << pages.join(QString()).toStdString();
    EXPECT_EQ(wordBoxTexts, QStringList{kWordOutputDone});
    // the Word report of the repeated-arc case: its summary with the treatment, the time history and the
    // moved arc's coordinates
    const QString doc = NoSpace(word);
    EXPECT_TRUE(doc.contains(QStringLiteral("ニューマーク法による滑動変位量の算定結果")))
        << word.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("スライス切り直し")));
    EXPECT_TRUE(doc.contains(QStringLiteral("時刻歴")) && doc.contains(QStringLiteral("時刻t(s)")));
    EXPECT_TRUE(doc.contains(QStringLiteral("変化後円弧"))) << word.toStdString();
    // the conditions end with the analysis conditions of the arc the run took (the search's only arc)
    EXPECT_TRUE(doc.contains(QStringLiteral("解析条件")) &&
                doc.contains(QStringLiteral("計算に用いた円弧No.1")))
        << word.toStdString();
    EXPECT_TRUE(word.contains(toeText.trimmed())) << word.toStdString();
    // the slice summary, before the coordinates, of the moved arc: its toe, and a row for its last slice
    const qsizetype sum = word.indexOf(QStringLiteral("スライス集計表")),
                    zahyo = word.indexOf(QStringLiteral("スライス座標一覧"));
    ASSERT_GE(sum, 0) << word.toStdString();
    ASSERT_GT(zahyo, sum);
    const QString summary = word.mid(sum, zahyo - sum);
    const auto cell = [](const QString& text) {
        return QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(text.trimmed()) +
                                      QStringLiteral("(\\s|$)"),
                                  QRegularExpression::MultilineOption);
    };
    EXPECT_TRUE(cell(toeText).match(summary).hasMatch()) << summary.toStdString();
    EXPECT_FALSE(cell(toeBeforeText).match(summary).hasMatch()) << summary.toStdString();
    const QRegularExpression lastRow(QStringLiteral("^\\s*%1\\s+\\S").arg(after.GetSize()),
                                     QRegularExpression::MultilineOption);
    EXPECT_TRUE(lastRow.match(summary).hasMatch()) << summary.toStdString();
    // its figure in the .docx is the moved arc's: nearer the figure of the state after the movement than
    // the case's own slices
    ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-o"), QStringLiteral("-q"), docx,
                                         QStringLiteral("word/media/*"), QStringLiteral("-d"), out.path()});
    QImage figure;
    for (const QFileInfo& f : QDir(out.filePath(QStringLiteral("word/media"))).entryInfoList(QDir::Files))
        if (const QImage image(f.filePath()); image.size() == QSize(1240, 760))
            figure = image;
    ASSERT_FALSE(figure.isNull()) << "no slice figure in the .docx";
    // the summary's picture of the arc: the section with the mass turned by the final rotation, whose
    // light red fill no other layer has
    QImage arcPicture;
    for (const QFileInfo& f : QDir(out.filePath(QStringLiteral("word/media"))).entryInfoList(QDir::Files))
        if (const QImage image(f.filePath()); image.size() == QSize(1100, 790))
            arcPicture = image;
    ASSERT_FALSE(arcPicture.isNull()) << "no picture of the arc in the .docx";
    EXPECT_GE(InkedShare(arcPicture), 0.001);
    EXPECT_GT(PixelsWhere(arcPicture,
                          [](const QColor& c) {
                              return c.red() > 240 && c.green() > 195 && c.green() < 235 &&
                                     std::abs(c.green() - c.blue()) < 8;
                          }),
              1000)
        << "the turned mass";
    const auto [own, turned] = SliceFigures(d);
    const int fromTurned = DifferentPixels(figure, turned), fromOwn = DifferentPixels(figure, own);
    EXPECT_LT(fromTurned * 4, fromOwn) << fromTurned << " " << fromOwn;
    // the explanation and the search's arcs: the search's only arc with its Fs
    EXPECT_TRUE(doc.contains(QStringLiteral("円弧中心まわりの回転運動"))) << word.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("繰り返し円弧計算結果一覧"))) << word.toStdString();
    QString xcText, ycText, rText;
    CPrnDVK::FormatRoundBlank(xc, 8, 33, CPrnDVK::kNoData, xcText, 1);
    CPrnDVK::FormatRoundBlank(yc, 8, 33, CPrnDVK::kNoData, ycText, 1);
    CPrnDVK::FormatRoundBlank(R, 8, 33, CPrnDVK::kNoData, rText, 1);
    EXPECT_TRUE(doc.contains(QStringLiteral("1") + xcText.trimmed() + ycText.trimmed() + rText.trimmed() +
                             QStringLiteral("1.200")))
        << word.toStdString();
    arcCase->SetResultMesh(nullptr);
}

} // namespace
