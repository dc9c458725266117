// The safety-section sheet through the program's own path: the sample site open on a real main
// frame, the result list opened by its menu command, its two safety-section buttons, the flow
// dialog with its result picker and the sheet dialog, all run without showing a window. The sheet
// goes to a DXF read back with ezdxf and to a PDF page checked with pdfinfo and pdftoppm.
#include "../app/SiteFrameFixture.h"
#include "../calc/BackCalcFixture.h"

#include "AppSystemData.h"
#include "CadExportCommands.h"
#include "CadExportDlg.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "Case.h"
#include "MessageBox.h"
#include "CalcResArray.h"
#include "SaftyDanmen.h"
#include "SaftyDanmenCadDlg.h"
#include "SaftyDanmenDlg.h"
#include "SaftyDanmenResListDlg.h"
#include "RunTool.h"
#include "SaftyItiranDlg.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"
#include "Z_Edit.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <array>
#include <functional>

namespace {

// The path lies in the build folder, so these tests need a build that has already written the
// sample there.
const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

// An outside tool's output; the test fails when it does not end well.
QString Tool(const QString& program, const QStringList& args) {
    // A failed tool is reported with its output but does not stop the test; the caller goes on
    // with whatever text came back, and its own checks may then fail as well.
    bool ok = false;
    const QString out = RunTool(program, args, 60000, &ok);
    EXPECT_TRUE(ok) << program.toStdString() << ": " << out.toStdString();
    return out;
}

// Returns copies in drawing order, so a list taken while a dialog is open can still be checked
// after the dialog has gone.
QStringList DrawingTexts(const CZ_Orv5Gen6& ctrl) {
    QStringList out;
    for (const CadElement& e : ctrl.Drawing().elements)
        if (e.kind == CadKind::Text)
            out << e.text;
    return out;
}

// Runs a whole chain of modal dialogs without an event loop of their own. A test stores what to do
// in each dialog in onList, onFlow and onSheet, then starts the chain with PressInResultList. The
// handlers installed in SetUp pass each dialog to its callback, and the counters tell afterwards
// which dialogs came up.
class SafetySectionPathTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The settings go to a file in the temporary folder, as the export writes its last folder
        // into them.
        settings.SetPath(dir.filePath(QStringLiteral("SystemData.pxm")));
        settings.m_strDefaultCad = QStringLiteral("dxf");
        InstallCalcCommands();
        InstallCadExportCommands(&settings);
        // Results left in the open site would be counted with the two registered below, so they
        // are cleared before the sample is opened.
        OpenSite().ClearResults();
        ASSERT_TRUE(OpenSitePath(kSample)) << "the build writes the sample site";
        // Lets work queued by the opening finish before the cases are read from the frame.
        QCoreApplication::processEvents();
        // two registered results: the cases 1 and 2 of the sample
        std::vector<CCase*> cases;
        frame->GetCaseList(&cases, TRUE);
        // The indices count from 0, and the cases at 1 and 2 carry the names ケース1 and ケース2 that
        // the tests look for. A sample with fewer than three cases makes at() throw and so fails
        // the set-up.
        for (int i : {1, 2}) {
            CCase* c = cases.at(static_cast<size_t>(i));
            CCalcDriver drv;
            // The order matters: the driver gets its data, then the calculation and its slices,
            // and only then computes the safety factors. These are written into the case's own
            // fields, which is why the result is registered afterwards.
            drv.SetDataPtr(c, OpenSite().pConditionList);
            drv.CreateCalc(c);
            drv.CreateSliceList();
            drv.KeisanFsPr(&c->m_dFs, &c->m_dFsQuake, &c->m_dPr, &c->m_dPrQuake, c->m_dPlanFs,
                           c->m_dPlanFsQuake, nullptr);
            AddCalcResTemp(OpenSite(), c, OpenSite().pConditionList);
        }
        // The results were gathered in a temporary store; the merge moves them on to the
        // registered ones, which the next check counts.
        MergeCalcResTemp(OpenSite(), OpenSite().pConditionList, TRUE);
        ASSERT_EQ(GetCalcResSize(OpenSite()), 2);
        // The calculations above are not what the tests watch, so the flag is cleared here. A test
        // that finds it set knows that a dialog did it.
        OpenSite().bModified = false;
        // Records each message and answers OK, so no box waits for a user. The handler in place
        // before is kept for TearDown.
        previousBox = SetMessageBoxHandler([this](const QString& text, const QString&, UINT) {
            messages << text;
            return IDOK;
        });
        // Keeps the request for later checks and returns the file name the test has put into
        // answer. The name is read when the dialog is asked for, so a test may set it after SetUp.
        CCadExportDlg::SetSaveDialog([this](QWidget*, const CCadExportDlg::SaveRequest& r) {
            request = r;
            return answer;
        });
        // every modal dialog of the path is answered here, by its kind
        CalcDialogs().runModal = [this](QDialog* d) {
            // The list is closed with Rejected once the callback returns. Everything the pressed
            // button opens has run by then, inside the callback.
            if (auto* list = qobject_cast<CSaftyItiranDlg*>(d)) {
                onList(*list);
                return static_cast<int>(QDialog::Rejected);
            }
            // The flow and sheet callbacks must be set by a test that reaches these dialogs;
            // calling an empty std::function throws. The count goes up first, so it tells that the
            // dialog was opened whatever the callback does.
            if (auto* flow = qobject_cast<CSaftyDanmenDlg*>(d)) {
                ++flows;
                return onFlow(*flow);
            }
            // The picker takes the row held in pickRow at this moment and confirms it like a user
            // pressing OK.
            if (auto* picker = qobject_cast<CSaftyDanmenResListDlg*>(d)) {
                picker->Grid()->SetActiveCell(1, pickRow);
                picker->OnOK();
                return picker->result();
            }
            if (auto* sheet = qobject_cast<CSaftyDanmenCadDlg*>(d)) {
                ++sheets;
                return onSheet(*sheet);
            }
            // A dialog nobody planned for fails the test, and the rejection lets the chain unwind
            // instead of waiting.
            ADD_FAILURE() << "unexpected dialog " << d->windowTitle().toStdString();
            return static_cast<int>(QDialog::Rejected);
        };
    }
    void TearDown() override {
        // The handlers hold the address of this fixture, which is destroyed after the test, so
        // they have to be taken out here.
        CalcDialogs().runModal = nullptr;
        CCadExportDlg::SetSaveDialog({});
        CSaftyDanmenCadDlg::SetPrintDialog({});
        SetMessageBoxHandler(previousBox);
        // The set belongs to the open site and not to the fixture, so its steps would otherwise
        // still be there for the next test.
        OpenSite().saftyDanmen.RemoveAll();
        SiteFrameFixture::TearDown();
    }
    // Opens the result list through its menu command and presses a button in it.
    void PressInResultList(int button) {
        // The callback is stored first because the command runs it before returning: the list
        // opens, the button is clicked, and the flow and sheet dialogs run nested inside that
        // click. When ExecuteCommand comes back the whole chain has ended and its results can be
        // checked.
        onList = [button](CSaftyItiranDlg& list) {
            ASSERT_TRUE(list.Button(button)->isEnabled());
            list.Button(button)->click();
        };
        ASSERT_TRUE(frame->ExecuteCommand(ID_PRINT_SPECIFIED_SLIP));
    }

    // The folder and everything saved in it are removed when the fixture is destroyed, so files
    // have to be read back within the test.
    QTemporaryDir dir;
    CAppSystemData settings;
    QString answer;
    CCadExportDlg::SaveRequest request;
    QStringList messages;
    MessageBoxHandler previousBox;
    std::function<void(CSaftyItiranDlg&)> onList;
    std::function<int(CSaftyDanmenDlg&)> onFlow;
    std::function<int(CSaftyDanmenCadDlg&)> onSheet;
    // Grid rows count from 1, so row 1 is the first result.
    long pickRow = 1;
    int flows = 0, sheets = 0;
};

TEST_F(SafetySectionPathTest, FlowOfTwoResultsShowsTheMultiSectionSheetAndSavesItAsDxfWithTheStandardLayers) {
    answer = dir.filePath(QStringLiteral("safety.dxf"));
    onFlow = [this](CSaftyDanmenDlg& dlg) {
        // The set is empty at first, so the flow grid has no rows until a count is entered.
        EXPECT_EQ(dlg.FlowGrid()->GetMaxRows(), 0);
        EXPECT_TRUE(dlg.PlainPicture()->isVisibleTo(&dlg));
        // Sets the number in the edit and then calls the change handler directly, as the test does
        // for the other edits and combos.
        dlg.FlowCountEdit()->SetValue(2);
        dlg.OnFlowCountChanged();
        EXPECT_EQ(OpenSite().saftyDanmen.GetSize(), 2) << "the flow count goes into the set at once";
        EXPECT_TRUE(OpenSite().bModified) << "the set is saved with the site";
        // Cells are addressed as column, then row: column 4 holds the comment, column 3 the case
        // name and columns 5 and 6 the safety factors.
        EXPECT_TRUE(dlg.FlowGrid()->GetLock(4, 1)) << "the first step has no comment";
        // The button's signal opens the picker before emit returns, so pickRow has to be set
        // first. Step 1 gets the first result and step 2 the second.
        for (long row : {1L, 2L}) {
            pickRow = row;
            emit dlg.FlowGrid()->buttonClicked(1, row, 0);
        }
        EXPECT_EQ(dlg.FlowGrid()->GetText(3, 2), QStringLiteral("ケース2"));
        // The expected text goes through the same rounding and formatting calls on the registered
        // result, so the check does not depend on a fixed number of decimals.
        EXPECT_EQ(
            dlg.FlowGrid()->GetText(5, 2),
            CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(GetCalcResAt(OpenSite(), 1)->m_dFs, 13), 13));
        // A value that does not apply is shown as dashes with trailing blanks on a grey cell; the
        // blanks are part of the text compared.
        EXPECT_EQ(dlg.FlowGrid()->GetText(6, 2), QStringLiteral("---   ")) << "ordinary only";
        EXPECT_EQ(dlg.FlowGrid()->GetBackColor(6, 2), QColor(208, 208, 208));
        dlg.FlowGrid()->SetText(4, 2, QStringLiteral("押え盛土"));
        dlg.RemarkCheck()->click();
        EXPECT_TRUE(dlg.RemarkPicture()->isVisibleTo(&dlg));
        dlg.RemarkGrid()->SetText(1, 1, QStringLiteral("将来"));
        dlg.OnOK();
        return dlg.result();
    };
    QStringList texts;
    onSheet = [&](CSaftyDanmenCadDlg& dlg) {
        // Pattern C is stored as 2 in the set, as checked below. The texts are read after this
        // click, so they show the sheet in the new arrangement, and before the output button is
        // pressed.
        dlg.Button(CSaftyDanmenCadDlg::IDC_PATTERN_C)->click();
        texts = DrawingTexts(dlg.GetControl());
        dlg.Button(1)->click(); // "CAD出力"
        return dlg.result();
    };
    PressInResultList(CSaftyItiranDlg::IDC_MULTI_SECTION);
    EXPECT_EQ(flows, 1);
    ASSERT_EQ(sheets, 1);
    ASSERT_EQ(OpenSite().saftyDanmen.GetSize(), 2);
    // These values were entered in the flow dialog; finding them in the site's set after both
    // dialogs are gone shows that they were written back.
    EXPECT_EQ(OpenSite().saftyDanmen.GetAt(0)->m_strCaseName, QStringLiteral("ケース1"));
    EXPECT_EQ(OpenSite().saftyDanmen.GetAt(1)->m_strComment, QStringLiteral("押え盛土"));
    EXPECT_EQ(OpenSite().saftyDanmen.m_bRemark, 1);
    EXPECT_EQ(OpenSite().saftyDanmen.m_strRemarkName, QStringLiteral("将来"));
    EXPECT_EQ(OpenSite().saftyDanmen.GetCadPos()->m_nPattern, 2);
    for (const char* t : {"対策工フロー図", "ケース1", "ケース2", "押え盛土", "将来", "安定解析断面図"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // Two sections share one sheet, yet the table of conditions appears once.
    EXPECT_EQ(texts.filter(QStringLiteral("解析条件")).size(), 1);

    // the save dialog of the CAD export, the settings' folder remembered
    EXPECT_EQ(request.fileName, QStringLiteral("sample"));
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_EQ(messages, QStringList{QStringLiteral("CAD出力が完了しました")});
    EXPECT_EQ(settings.m_strLastExport, dir.path());
    // Prints one JSON object: the names in the layer table, which may include layers without any
    // element, the texts on C-STR-TXT, and the number of elements on C-BGD.
    const QString script = QStringLiteral(R"(
import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(json.dumps({"layers": [l.dxf.name for l in doc.layers],
                  "titles": [t.dxf.text for t in doc.modelspace().query('TEXT[layer=="C-STR-TXT"]')],
                  "sections": len(doc.modelspace().query('*[layer=="C-BGD"]'))}))
)");
    const QJsonObject out =
        QJsonDocument::fromJson(
            Tool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, answer}).toUtf8())
            .object();
    QStringList layers;
    for (const QJsonValue& v : out[QStringLiteral("layers")].toArray())
        layers << v.toString();
    const char* names[] = {"C-TTL",     "C-TTL-FRAM", "C-TTL-LINE", "C-TTL-TXT",  "C-BGD",    "C-BGD-DIM",
                           "C-BGD-TXT", "C-BGD-HTXT", "C-BMK",      "C-BMK-HTXT", "C-STR",    "C-STR-DIM",
                           "C-STR-TXT", "C-STR-HTXT", "C-MTR",      "C-MTR-FRAM", "C-MTR-TXT"};
    // Looks for each standard layer by name; further layers in the file do not matter.
    for (const char* name : names)
        EXPECT_TRUE(layers.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(out[QStringLiteral("titles")].toArray().first().toString(), QStringLiteral("安定解析断面図"));
    EXPECT_GT(out[QStringLiteral("sections")].toInt(), 4) << "both sections drawn on C-BGD";
}

TEST_F(SafetySectionPathTest, SingleCaseSheetClampsTheScaleMovesCheckedPartsAndPrintsOneCentredA3Page) {
    // The scale is stored far out of range on purpose; the dialog has to bring it down to 5000
    // both in the edit and in the sheet's own text.
    OpenSite().saftyDanmen.m_nScale = 99999;
    OpenSite().saftyDanmen.m_nPaper = 0;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    // Stands in for the print dialog: it turns the printer to a PDF file and returns true for
    // "print". The path is captured by reference and lives until the end of the test.
    CSaftyDanmenCadDlg::SetPrintDialog([&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    onSheet = [this](CSaftyDanmenCadDlg& dlg) {
        EXPECT_EQ(dlg.GetScaleEdit()->GetValue(), 5000.0) << "clamped when the dialog opens";
        EXPECT_TRUE(DrawingTexts(dlg.GetControl()).contains(QStringLiteral("S=1:5000")));
        // The single-case sheet is expected to carry one result table.
        EXPECT_EQ(DrawingTexts(dlg.GetControl()).filter(QStringLiteral("計算結果")).size(), 1);
        EXPECT_FALSE(dlg.Button(CSaftyDanmenCadDlg::IDC_UP)->isEnabled()) << "pattern A";
        // Choosing the entry in code is followed by a direct call of the handler, which must store
        // the paper and mark the site as changed.
        dlg.GetPaperCombo()->setCurrentIndex(3);
        dlg.OnPaperChanged();
        EXPECT_EQ(OpenSite().saftyDanmen.m_nPaper, 3);
        EXPECT_TRUE(OpenSite().bModified);
        dlg.GetScaleEdit()->SetValue(250);
        dlg.OnScaleChanged();
        EXPECT_TRUE(DrawingTexts(dlg.GetControl()).contains(QStringLiteral("S=1:250")));

        // manual: the cursor key in the scale edit moves the checked table up, the section stays
        const sCadDanmenPos& pos = *OpenSite().saftyDanmen.GetCadPos();
        // pos is a reference to the live positions while table and section are copies from before
        // the moves. Comparing the two shows what a key press has changed.
        const CDPoint table = pos.m_ptTable, section = pos.m_ptDanmen;
        QTest::keyClick(dlg.GetScaleEdit(), Qt::Key_Up);
        EXPECT_EQ(pos.m_ptTable, table) << "the arrows act in the manual pattern only";
        dlg.Button(CSaftyDanmenCadDlg::IDC_PATTERN_MANUAL)->click();
        // Both conditions for moving are now met: the manual pattern is on and the table is
        // checked. The section is not checked and so has to stay.
        dlg.Button(CSaftyDanmenCadDlg::IDC_MOVE_TABLE)->click();
        EXPECT_EQ(pos.m_bMoveTable, 1);
        QTest::keyClick(dlg.GetScaleEdit(), Qt::Key_Up);
        // One key press moves the part by 0.1 in y.
        EXPECT_NEAR(pos.m_ptTable.y, table.y + 0.1, 1e-12);
        EXPECT_EQ(pos.m_ptDanmen, section);
        // The key was sent to the scale edit, so this makes sure that it moved the table without
        // also stepping the number.
        EXPECT_EQ(dlg.GetScaleEdit()->GetValue(), 250.0);

        dlg.Button(CSaftyDanmenCadDlg::IDC_PRINT_A3)->click();
        // The page has been printed by the click before; rejecting merely closes the dialog.
        dlg.reject();
        return dlg.result();
    };
    PressInResultList(CSaftyItiranDlg::IDC_SINGLE_SECTION);
    ASSERT_EQ(sheets, 1);
    EXPECT_EQ(flows, 0);

    const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // A PDF states its size in points of 1/72 inch: 420 mm / 25.4 · 72 is about 1190.6, and 297 mm
    // about 841.9. The width coming first as the larger value shows the landscape page.
    EXPECT_NEAR(size.captured(1).toDouble(), 420 / 25.4 * 72, 1.0) << "landscape A3";
    EXPECT_NEAR(size.captured(2).toDouble(), 297 / 25.4 * 72, 1.0);

    // the raster: the sheet's frame (400 x 277 mm on A3) lies in the middle of the page
    const QString png = dir.filePath(QStringLiteral("page"));
    // At 30 dots per inch the page is about 496 pixels wide, enough to find the frame quickly.
    // With -singlefile the picture's name gets no page number, only the .png added below.
    Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                      QStringLiteral("-singlefile"), pdf, png});
    const QImage image(png + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    // The bounds start inside out, so the first dark pixel sets all four. On an empty page they
    // stay so and the size checks below fail.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pixels close to white are passed over, so faint edges from smoothing do not widen
            // the box.
            if (c.red() < 240 || c.green() < 240 || c.blue() < 240) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    // Pixels per millimetre, about 1.18, so the 400 mm frame is about 472 pixels wide and 277 mm
    // about 327 high. The tolerance of 3 pixels is roughly 2.5 mm.
    const double px = 30 / 25.4;
    EXPECT_NEAR(right - left, 400 * px, 3);
    EXPECT_NEAR(bottom - top, 277 * px, 3);
    // The free space left of the frame must equal that on its right; width - 1 is the last pixel
    // column, hence the subtraction.
    EXPECT_NEAR(left, image.width() - 1 - right, 2) << "centred across";
    EXPECT_NEAR(top, image.height() - 1 - bottom, 2) << "centred up and down";
}

TEST(SafetyFlowDialog, StepsBindToTheFirstEqualResultAndAnUnmatchedStepStaysEmpty) {
    CTestSite testSite;
    BackCalcSite site;
    CCalcResArray results;
    // The same case is added twice with another Fs each time. As the first result still shows 1.1
    // in the grid further down, the Fs tells which of the two a step was bound to.
    for (double fs : {1.1, 1.3}) { // two results of the same name, kind and C-phi number
        site.a.m_dFs = fs;
        results.Add(&site.a, site.list.get());
    }
    CSaftyDanmen set;
    set.SetSize(2);
    set.GetAt(0)->m_strCaseName = QStringLiteral("A");
    set.GetAt(0)->m_nCalcKind = CALC_FELLENIUS;
    // No result has this name, so the step cannot be matched although its calculation kind fits.
    set.GetAt(1)->m_strCaseName = QStringLiteral("renamed");
    set.GetAt(1)->m_nCalcKind = CALC_FELLENIUS;
    // Cleared just before the dialog is made, so the last check covers what the dialog does and
    // not the preparation.
    testSite->bModified = false;
    CSaftyDanmenDlg dlg;
    EXPECT_EQ(dlg.SetData(&results, &set, site.list.get()), 2);
    EXPECT_EQ(set.GetAt(0)->m_pCase, results.GetAt(0));
    EXPECT_EQ(set.GetAt(1)->m_pCase, nullptr);
    // Called directly, as the dialog is not shown; the steps have been bound by SetData before the
    // grid is read.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.FlowGrid()->GetText(3, 1), QStringLiteral("A"));
    EXPECT_EQ(dlg.FlowGrid()->GetText(5, 1), CUnitFilter::ValidValStr(CUnitFilter::RoundUnit(1.1, 13), 13));
    EXPECT_EQ(dlg.FlowGrid()->GetText(3, 2), QString()) << "an unbound step shows an empty row";
    // the picker cancelled: the step stays as it was, the site unchanged
    CalcDialogs().runModal = [](QDialog*) { return static_cast<int>(QDialog::Rejected); };
    // Column 1 of row 2 is the button of the unbound step. Its stored name "renamed" has to
    // survive the cancelled choice.
    emit dlg.FlowGrid()->buttonClicked(1, 2, 0);
    CalcDialogs().runModal = nullptr;
    EXPECT_EQ(set.GetAt(1)->m_pCase, nullptr);
    EXPECT_EQ(set.GetAt(1)->m_strCaseName, QStringLiteral("renamed"));
    EXPECT_FALSE(testSite->bModified);
}

} // namespace

// The A2 sheet printed on A3 through "A3 印刷" comes out at 1/√2 of its size: the scale the PDF
// states is the one on paper, and its texts read back whole with pdftotext.
TEST_F(SafetySectionPathTest, SheetPrintedOnOtherPaperStatesTheScaleItHas) {
    // Paper 2 is A2 and differs from the A3 page printed on, so the stated scale has to be
    // converted.
    OpenSite().saftyDanmen.m_nScale = 250;
    OpenSite().saftyDanmen.m_nPaper = 2;
    const QString pdf = dir.filePath(QStringLiteral("a3.pdf"));
    CSaftyDanmenCadDlg::SetPrintDialog([&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    onSheet = [](CSaftyDanmenCadDlg& dlg) {
        EXPECT_EQ(dlg.GetScaleEdit()->GetValue(), 250.0) << "the sample fits A2 at 1:250";
        dlg.Button(CSaftyDanmenCadDlg::IDC_PRINT_A3)->click();
        // Read after printing: the conversion applies to the printed page and must not stay behind
        // in the drawing on screen.
        EXPECT_TRUE(DrawingTexts(dlg.GetControl()).contains(QStringLiteral("S=1:250")))
            << "the sheet itself keeps its scale";
        dlg.reject();
        return dlg.result();
    };
    PressInResultList(CSaftyItiranDlg::IDC_SINGLE_SECTION);
    // The dash makes pdftotext write to its standard output, which Tool returns.
    const QString text = Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // 250 · 1.41421 = 353.55, rounded to 354. The unconverted scale must be absent as well, so
    // that the page does not state two.
    EXPECT_TRUE(text.contains(QStringLiteral("S=1:354"))) << "250 · √2\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("S=1:250")));
    EXPECT_TRUE(text.contains(QStringLiteral("安定解析断面図")));
}

// The sample section is 70 m across: at the set's A2 1:100 it is wider than the paper, and at 1:150
// it does not keep clear of the sheet's other parts either. The sheet opens at the smallest usual
// scale at which the section lies inside the frame and clear of the other parts; the DXF, read with
// ezdxf, has every element inside the frame and the section apart from the result table.
TEST_F(SafetySectionPathTest, SheetOpensAtAScaleAtWhichTheSectionLiesWithinItsPaper) {
    // Prints four boxes, each as left, bottom, right, top: the frame, all elements, the section
    // with its dimensions, and the result table with its frame and texts.
    const QString script = QStringLiteral(R"(
import json, sys, ezdxf
from ezdxf import bbox
msp = ezdxf.readfile(sys.argv[1]).modelspace()
def box(query):
    b = bbox.extents(msp.query(query))
    return [b.extmin.x, b.extmin.y, b.extmax.x, b.extmax.y]
print(json.dumps({"frame": box('*[layer=="C-TTL"]'), "all": box('*'),
                  "section": box('*[layer=="C-BGD" | layer=="C-BGD-DIM"]'),
                  "table": box('*[layer=="C-MTR" | layer=="C-MTR-FRAM" | layer=="C-MTR-TXT"]')}))
)");
    auto corners = [](const QJsonValue& v) {
        const QJsonArray a = v.toArray();
        return std::array<double, 4>{a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()};
    };
    for (int stored : {100, 150}) {
        SCOPED_TRACE(stored);
        OpenSite().saftyDanmen.m_nPaper = 2;
        OpenSite().saftyDanmen.m_nScale = stored;
        // The pattern is set back to the first one for each pass, so both scales are tried with
        // the same arrangement of the parts.
        OpenSite().saftyDanmen.GetCadPos()->m_nPattern = 0;
        // Each pass saves under its own name, so the second cannot read the first one's drawing by
        // mistake.
        answer = dir.filePath(QStringLiteral("a2-%1.dxf").arg(stored));
        int shown = 0;
        onSheet = [&shown](CSaftyDanmenCadDlg& dlg) {
            // The scale the dialog opened with is handed out by reference, since the edit is gone
            // when it is compared with the stored one.
            shown = static_cast<int>(dlg.GetScaleEdit()->GetValue());
            EXPECT_TRUE(DrawingTexts(dlg.GetControl()).contains(QStringLiteral("S=1:%1").arg(shown)));
            dlg.Button(1)->click(); // "CAD出力"
            return dlg.result();
        };
        // The counter belongs to the fixture and would go on from the first pass, so it starts
        // again at zero here.
        sheets = 0;
        PressInResultList(CSaftyItiranDlg::IDC_SINGLE_SECTION);
        ASSERT_EQ(sheets, 1);
        EXPECT_GT(shown, stored) << "the stored scale does not fit the sample";
        const QJsonObject out =
            QJsonDocument::fromJson(
                Tool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, answer}).toUtf8())
                .object();
        const auto frame = corners(out[QStringLiteral("frame")]), all = corners(out[QStringLiteral("all")]),
                   section = corners(out[QStringLiteral("section")]),
                   table = corners(out[QStringLiteral("table")]);
        // The small allowance of 0.01 drawing units lets elements touch the frame. The frame is
        // itself part of all elements, so the two boxes are equal when everything lies inside.
        EXPECT_GE(all[0], frame[0] - 0.01);
        EXPECT_GE(all[1], frame[1] - 0.01);
        EXPECT_LE(all[2], frame[2] + 0.01);
        EXPECT_LE(all[3], frame[3] + 0.01);
        // Two boxes are apart when one lies wholly to the left, right, below or above the other,
        // so a single true comparison is enough. Boxes that merely touch do not count as apart.
        EXPECT_TRUE(section[2] < table[0] || table[2] < section[0] || section[3] < table[1] ||
                    table[3] < section[1])
            << "section " << section[0] << " " << section[1] << " " << section[2] << " " << section[3]
            << ", table " << table[0] << " " << table[1] << " " << table[2] << " " << table[3];
    }
}
