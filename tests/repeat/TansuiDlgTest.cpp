// The impounded-water dialog and its arc list on the reservoir slope, driven through their functions
// and through the view's command: the levels of both directions with their colours, the registered
// arc's specified-slip Fs at its level, the result file's round trip and its damaged forms, the
// question before results of another centre range are dropped.
#include "ReservoirSite.h"

#include "Site.h"
#include "CalcArcTansuiDlg.h"
#include "CalcArcTansuiInfoDlg.h"
#include "CalcCommands.h"
#include "CalcDialogs.h"
#include "CalcDriver.h"
#include "CalcLibDlg.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "RepeatCommands.h"
#include "SiteFile.h"
#include "SliceList.h"
#include "SpreadSheet7.h"
#include "TansuiDlgs.h"
#include "UnitFilter.h"
#include "resource.h"
#include "WriterSafety.h"
#include "TestSite.h"

#include <RepMesh.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

class TansuiDlg : public ::testing::Test {
protected:
    ReservoirArcSite site;
    CMessageBoxRecorder messages;
    CCalcLibDlg::ModalRunner previousRunner;
    QTemporaryDir dir;

    void SetUp() override {
        CUnitFilter::EnableSIUnit(1);
        InstallTansuiDialogs();
        previousRunner = CCalcLibDlg::SetModalRunner([](CCalcLibDlg& dlg) {
            dlg.OnOK();
            return dlg.result();
        });
    }
    void TearDown() override {
        CCalcLibDlg::SetModalRunner(previousRunner);
        CCalcArcTansuiDlg::SetPathDialog(nullptr);
        CCalcArcTansuiDlg::SetInfoRunner(nullptr);
    }

    std::unique_ptr<CCalcArcTansuiDlg> Open() {
        auto dlg = std::make_unique<CCalcArcTansuiDlg>();
        dlg->SetData(&site.cs, site.list.get(), &site.tansui, &site.repeatList);
        dlg->SetSIUnit(TRUE);
        EXPECT_TRUE(dlg->OnInitDialog());
        return dlg;
    }
};

TEST_F(TansuiDlg, LevelsOfBothDirectionsWithTheirColours) {
    auto dlg = Open();
    EXPECT_TRUE(dlg->ResultGrid()->isHidden());
    EXPECT_FALSE(dlg->Button("saveResult")->isEnabled());
    EXPECT_TRUE(dlg->Button("loadResult")->isEnabled());
    dlg->OnCalcStart();
    ASSERT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    CSpreadSheet7* g = dlg->ResultGrid();
    ASSERT_EQ(g->GetMaxRows(), 5);
    EXPECT_FALSE(dlg->ResultGrid()->isHidden());
    for (const char* b : {"saveResult", "copy", "printTable", "correlation", "arcInfo"})
        EXPECT_TRUE(dlg->Button(b)->isEnabled()) << b;
    EXPECT_EQ(g->GetText(3, 0), QStringLiteral("常時\n最大抑止力\nPr(kN/m)"));
    // rising from the lowest level; blue at or above the planned Fs 1.2, red below; no seismic values
    for (long r = 1; r <= 5; ++r) {
        const CTansui* level = site.tansui.GetLevel(0, static_cast<int>(r - 1));
        EXPECT_DOUBLE_EQ(g->GetValue(1, r, 0.0), 26.0 + 2.0 * (r - 1));
        EXPECT_EQ(g->GetForeColor(2, r), level->m_dMinFsN >= 1.2 ? QColor(0, 0, 255) : QColor(255, 0, 0));
        EXPECT_TRUE(g->GetText(4, r).isEmpty());
        EXPECT_EQ(g->GetBackColor(4, r), QColor(192, 192, 192));
    }
    dlg->OnDirectionChanged(1);
    EXPECT_DOUBLE_EQ(g->GetValue(1, 1, 0.0), 34.0);
    EXPECT_DOUBLE_EQ(g->GetValue(1, 5, 0.0), 26.0);
    // without a planned Fs there is no judgement
    site.tansui.GetTansuiData()->GetTansuiBase()->m_dPlannedFsN = DVK_NODATA;
    site.arcCase.GetKey().m_dPlanFsN = DVK_NODATA;
    dlg->OnDirectionChanged(0);
    for (long r = 1; r <= 5; ++r)
        EXPECT_EQ(g->GetForeColor(2, r), QColor(0, 0, 0));
    // the clipboard text holds both directions, each with its header
    const QString text = dlg->ClipboardText();
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "上昇時計算結果\nNo. \t 湛水標高WL(m) \t 常時最小安全率Fs \t 常時最大抑止力Pr(kN/m) \n1\t26.000\t")));
    EXPECT_EQ(text.count(QStringLiteral("No. \t")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("下降時計算結果\n")));
}

// After the calculation and reopened with results, the dialog is large enough for every level of
// its grid (five here).
TEST_F(TansuiDlg, OpensWithEveryLevelOfTheGridInView) {
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "reopened" : "calculated");
        auto dlg = Open();
        dlg->show();
        QCoreApplication::processEvents();
        if (!reopened)
            dlg->OnCalcStart();
        QCoreApplication::processEvents();
        QTableWidget* v = dlg->ResultGrid()->View();
        ASSERT_EQ(v->rowCount(), 5);
        const int last = v->rowViewportPosition(4) + v->rowHeight(4);
        EXPECT_GE(v->viewport()->height(), last)
            << "rows in view: " << v->viewport()->height() / v->rowHeight(0);
        EXPECT_EQ(v->rowViewportPosition(0), 0);
        dlg->close();
    }
}

// The arc list of a level: the least Fs heads it; the registered arc computed as a specified slip at
// the level's water state gives the level's least Fs, rising and falling, for both water-pressure methods.
TEST_F(TansuiDlg, RegisteredArcGivesTheLevelsLeastFs) {
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        site.tansui.GetTansuiData()->SetMethodCode(method);
        site.tansui.ClearResult();
        auto dlg = Open();
        dlg->OnCalcStart();
        for (int direction : {0, 1}) {
            dlg->OnDirectionChanged(direction);
            dlg->ResultGrid()->SetActiveCell(1, 4); // rising 32 m, falling 28 m
            const CTansui* level = site.tansui.GetLevel(direction, 3);
            double fs = DVK_NODATA;
            int faces = 0;
            CCalcArcTansuiDlg::SetInfoRunner([&](CCalcArcTansuiInfoDlg& info) {
                info.OnInitDialog();
                ASSERT_GT(info.GetResults()->size(), 10u);
                EXPECT_EQ(info.GetResults()->front()->m_dFs, level->m_dMinFsN);
                EXPECT_EQ(level->m_nPos[0], 0); // positions follow the sorted list
                const int before = site.list->GetShapeArrayPtr(SHAPE_SLIDEFACE)->GetSize();
                info.OnRegisterSlipFace();
                faces = site.list->GetShapeArrayPtr(SHAPE_SLIDEFACE)->GetSize() - before;
                ASSERT_TRUE(info.PrepareCaseForArc());
                CCase c(*dlg->GetCaseCopy());
                CSliceList slices;
                ASSERT_EQ(
                    site.tansui.GetTansuiData()->CreatePeculiarData(direction, &slices, site.list.get(), &c),
                    0);
                CCalcDriver drv;
                drv.SetDataPtr(&c, site.list.get());
                drv.CreateCalc(&c);
                double fsQ;
                drv.KeisanFs(&fs, &fsQ, &slices);
            });
            dlg->OnArcInfo();
            EXPECT_EQ(faces, 1);
            ASSERT_TRUE(fs > 0.3 && fs < 10.0) << fs;
            EXPECT_NEAR(fs, level->m_dMinFsN, 1e-9) << "direction " << direction;
            EXPECT_TRUE(
                site.arcCase.GetSerialList().empty()); // the arcs were lent only while the list was open
        }
    }
}

TEST_F(TansuiDlg, ResultFileRoundTripAndDamagedFilesKeepTheResults) {
    auto dlg = Open();
    dlg->OnCalcStart();
    const QString path = dir.filePath(QStringLiteral("levels"));
    CCalcArcTansuiDlg::SetPathDialog([&](bool, const QString&) { return path; });
    dlg->OnSaveResultFile();
    const QString saved = path + QStringLiteral(".dwr");
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("c4010000"));
    EXPECT_EQ(dlg->GetResultFolder(), dir.path());

    // read into a fresh object through a new dialog
    ReservoirArcSite other;
    auto dlg2 = std::make_unique<CCalcArcTansuiDlg>();
    dlg2->SetData(&other.cs, other.list.get(), &other.tansui, &other.repeatList);
    dlg2->OnInitDialog();
    CCalcArcTansuiDlg::SetPathDialog([&](bool, const QString&) { return saved; });
    messages.Clear();
    dlg2->OnLoadResultFile();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("結果ファイルの読み込みを完了しました")});
    ASSERT_EQ(other.tansui.IsResult(), 10);
    for (int d : {0, 1})
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(*other.tansui.GetLevel(d, i) == *site.tansui.GetLevel(d, i));
            EXPECT_NE(other.tansui.GetLevel(d, i)->GetResultMesh(), nullptr);
        }
    EXPECT_EQ(dlg2->ResultGrid()->GetMaxRows(), 5);

    // damaged files: cut, a forged count, another version; the answer to the question is OK each time
    const QString damaged = dir.filePath(QStringLiteral("damaged.dwr"));
    QByteArray forged = bytes;
    const qint32 huge = 5000;
    std::memcpy(forged.data() + 12, &huge, 4);
    QByteArray version = bytes;
    version[0] = char(0xC5);
    for (const QByteArray& b : {bytes.left(2), bytes.left(4), bytes.left(bytes.size() / 2),
                                bytes.left(bytes.size() - 1), forged, version, bytes + QByteArray(1, '\0')}) {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(b);
        out.close();
        CCalcArcTansuiDlg::SetPathDialog([&](bool, const QString&) { return damaged; });
        messages.Clear();
        messages.QueueAnswer(IDOK);
        dlg2->OnLoadResultFile();
        ASSERT_EQ(messages.Texts().size(), 2) << b.size();
        EXPECT_TRUE(messages.Texts()[1].startsWith(QStringLiteral("結果ファイルを読み込めませんでした。")));
        ASSERT_EQ(other.tansui.IsResult(), 10);
        EXPECT_TRUE(*other.tansui.GetLevel(1, 4) == *site.tansui.GetLevel(1, 4));
    }
    // Cancel to the question leaves everything as it was and opens no file dialog
    int asked = 0;
    CCalcArcTansuiDlg::SetPathDialog([&](bool, const QString&) {
        ++asked;
        return saved;
    });
    messages.QueueAnswer(IDCANCEL);
    dlg2->OnLoadResultFile();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(other.tansui.IsResult(), 10);
}

// The result file replaces the old one in one step: a kill keeps it, a link is replaced.
TEST_F(TansuiDlg, ResultFileSurvivesAKillAndNeverFollowsALink) {
    auto dlg = Open();
    dlg->OnCalcStart();
    const auto write = [&](const QString& path) {
        CCalcArcTansuiDlg::SetPathDialog([&](bool, const QString&) { return path; });
        messages.Clear();
        dlg->OnSaveResultFile();
        return messages.Texts() == QStringList{QStringLiteral("結果ファイルを保存しました")};
    };
    writer_safety::ExpectWriterSafe(QStringLiteral("levels.dwr"), write);
}

// Results of another centre range set are dropped only after the user agreed.
TEST_F(TansuiDlg, ChangedCentreRangeAsksBeforeClearing) {
    {
        auto dlg = Open();
        dlg->OnCalcStart();
    }
    ASSERT_EQ(site.tansui.IsResult(), 10);
    site.repeatList.AddArc(1);
    site.arcCase.Add(CArcSet::kindArc);
    CArcSetRadius* second = site.repeatList.GetArcSet(1);
    const CArcSetRadius* first = site.repeatList.GetArcSet(0);
    second->m_dXs = first->m_dXs, second->m_dXe = first->m_dXe, second->m_dXp = first->m_dXp;
    second->m_dYs = first->m_dYs, second->m_dYe = first->m_dYe, second->m_dYp = first->m_dYp;
    second->m_dRs = first->m_dRs, second->m_dRe = first->m_dRe, second->m_dRp = first->m_dRp;
    site.arcCase.SetActive(CArcSet::kindArc, 1, TRUE);
    for (int answer : {IDCANCEL, IDOK}) {
        messages.Clear();
        messages.QueueAnswer(answer);
        CCalcArcTansuiDlg dlg;
        dlg.SetData(&site.cs, site.list.get(), &site.tansui, &site.repeatList);
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_EQ(site.tansui.IsResult(), answer == IDOK ? 0 : 10);
    }
}

// The view's command opens the dialog for the view's case and the results stay in the document's
// impounded-water object; after the print, Word and CAD requests the main window is usable again.
TEST(TansuiCommand, OpensTheDialogAndKeepsItsResults) {
    InstallCalcCommands();
    InstallRepeatCommands();
    const CCalcDialogs savedDialogs = CalcDialogs();
    const CCalcLibDlg::ModalRunner runner = CCalcLibDlg::SetModalRunner([](CCalcLibDlg& dlg) {
        dlg.OnOK();
        return dlg.result();
    });
    CMessageBoxRecorder messages;
    ReservoirArcSite site;
    CLentSite lent(site.list.get(), &site.repeatList);
    {
        auto frame = std::make_unique<CMainFrame>(*lent);
        ASSERT_EQ(frame->OnCreate(), 0);
        CMainFrame::AppLink link;
        link.setSiteModified = [](bool) {};
        frame->SetAppLink(link);
        auto input = std::make_unique<CDVKwinDoc>(CSiteCase::Create(site.list.get(), &site.repeatList));
        input->SetInputScreen(1);
        frame->AddCaseDocument(std::move(input));
        CSiteCase sc = CSiteCase::Create(site.list.get(), &site.repeatList);
        *sc.pCase = site.cs;
        sc.pCase->m_bRepeatCase = 1;
        sc.pArcCase->CopyAll(&site.arcCase);
        auto doc = std::make_unique<CDVKwinDoc>(std::move(sc));
        CDVKwinDoc* docPtr = doc.get();
        ASSERT_NE(docPtr->GetTansuiArc(), nullptr);
        *docPtr->GetTansuiArc()->GetTansuiData() = *site.tansui.GetTansuiData();
        frame->AddCaseDocument(std::move(doc));
        frame->show();
        frame->ActivateCaseByIndex(1);
        QCoreApplication::processEvents();
        CDVKwinView* view = frame->GetActiveCaseView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(frame->CommandState(ID_CALC_REPEAT_TANSUI).m_bEnabled);
        long rows = -1;
        // the result file's dialog starts in the system settings' last work folder, and the folder
        // the file went to is remembered there
        QTemporaryDir work;
        const QString lastWork = work.filePath(QStringLiteral("last"));
        const QString savedTo = work.filePath(QStringLiteral("saved"));
        ASSERT_TRUE(QDir().mkpath(lastWork) && QDir().mkpath(savedTo));
        QStringList remembered;
        GetTansuiWorkFolder() = {[&] { return lastWork; }, [&](const QString& f) { remembered << f; }};
        QString offered;
        const auto previousPath = CCalcArcTansuiDlg::SetPathDialog([&](bool, const QString& folder) {
            offered = folder;
            return QDir(savedTo).filePath(QStringLiteral("levels.tsr"));
        });
        CalcDialogs().runModal = [&rows](QDialog* dlg) {
            if (auto* d = qobject_cast<CCalcArcTansuiDlg*>(dlg)) {
                d->OnCalcStart();
                rows = d->ResultGrid()->GetMaxRows();
                d->OnSaveResultFile();
            }
            return static_cast<int>(QDialog::Rejected);
        };
        view->OnCmdMsg(ID_CALC_REPEAT_TANSUI, nullptr);
        CCalcArcTansuiDlg::SetPathDialog(previousPath);
        GetTansuiWorkFolder() = {};
        EXPECT_EQ(offered, lastWork);
        EXPECT_EQ(remembered, QStringList{QFileInfo(savedTo).absoluteFilePath()});
        messages.Clear(); // the saved file's notice
        EXPECT_EQ(rows, 5);
        EXPECT_EQ(docPtr->GetTansuiArc()->IsResult(), 10);
        EXPECT_EQ(docPtr->GetTansuiArc()->m_nDialogOpen, 0);
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();

        // Each request button disables the main window while the dialog stays open; closing the
        // dialog gives the window and its commands back.
        using Request = void (CCalcArcTansuiDlg::*)();
        for (Request request : {&CCalcArcTansuiDlg::OnPrintTable, &CCalcArcTansuiDlg::OnWordOutput,
                                &CCalcArcTansuiDlg::OnCadExport}) {
            bool lockedWhileOpen = false;
            CalcDialogs().runModal = [&](QDialog* dlg) {
                if (auto* d = qobject_cast<CCalcArcTansuiDlg*>(dlg)) {
                    (d->*request)();
                    lockedWhileOpen = !frame->isEnabled() && d->isEnabled();
                }
                return static_cast<int>(QDialog::Rejected);
            };
            view->OnCmdMsg(ID_CALC_REPEAT_TANSUI, nullptr);
            EXPECT_TRUE(lockedWhileOpen);
            EXPECT_TRUE(frame->isEnabled());
            EXPECT_TRUE(frame->menuBar()->isEnabled());
            frame->UpdateCommandStates();
            EXPECT_TRUE(frame->CommandState(ID_CALC_REPEAT_TANSUI).m_bEnabled);
            EXPECT_TRUE(frame->GetCommandAction(ID_CALC_REPEAT_TANSUI)->isEnabled());
        }
        frame->CloseAllCases();
    }
    CalcDialogs() = savedDialogs;
    CCalcLibDlg::SetModalRunner(runner);
}

} // namespace
