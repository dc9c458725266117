// Helpers of the Newmark report tests: a pulse record file, a search result of one arc, a run from the
// Newmark dialog opened by the frame's command, its print button into a PDF and a page of that PDF as
// an image.
#pragma once

#include "ReportCatalogue.h"
#include "Reports.h"
#include "../app/SiteFrameFixture.h"
#include "PdfPrintHooks.h"

#include "ArcCase.h"
#include "CalcCommands.h"
#include "PrintCommands.h"
#include "Case.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "NewmarkDialog.h"
#include "RepMesh.h"
#include "RepeatList.h"
#include "RepeatSearch.h"
#include "Taisakukou.h"
#include "WorksPrintCommands.h"
#include "resource.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QTableWidget>

#include <cmath>
#include <functional>
#include <vector>

// A record of gal for the first 0.5 s and 0 afterwards up to tEnd, every 0.01 s, written to path; false
// when it cannot be written.
inline bool WritePulseRecord(const QString& path, double gal, double tEnd) {
    QByteArray csv("t,gal\n");
    const long steps = std::lround(tEnd / 0.01);
    for (long i = 0; i <= steps; ++i)
        csv += QByteArray::number(0.01 * static_cast<double>(i), 'f', 2) + ',' +
               QByteArray::number(i < 50 ? gal : 0.0, 'f', 3) + '\n';
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(csv) == csv.size();
}

// The search result of arcCase: the one arc (xc, yc, r), which is then the arc of least Fs.
inline void SetOneArcSearch(CArcCase& arcCase, double xc, double yc, double r) {
    GridOutcome g;
    g.nx = g.ny = 1;
    CentreResult c;
    c.x = xc, c.y = yc;
    SearchArcResult a;
    a.circle = {xc, yc, r};
    a.v.fs = 1.2;
    c.arcs.push_back(a);
    g.centres.push_back(c);
    auto mesh = CRepMesh::FromGrid(g, 0, false);
    std::vector<CRepMeshPoint*> points;
    mesh->CollectPoints(points);
    for (CRepMeshPoint* p : points)
        p->m_dFs = 1.2;
    arcCase.SetResultMesh(std::move(mesh));
    // a search had its centre range active: the Newmark command checks that range first
    if (CRepeatList* list = arcCase.GetRepeatList(); list && !list->GetActiveArcset(&arcCase)) {
        if (list->GetArcSetCount() == 0) {
            list->AddArc(1);
            CArcSetRadius* set = list->GetArcSet(0);
            set->m_dXs = xc - 2.0, set->m_dXe = xc + 2.0, set->m_dXp = 1.0;
            set->m_dYs = yc - 2.0, set->m_dYe = yc + 2.0, set->m_dYp = 1.0;
            set->m_dRs = 0.0, set->m_dRe = 15.0, set->m_dRp = 1.5;
        }
        arcCase.SetActive(CArcSet::kindArc, 0, TRUE);
    }
}

// The frame's Newmark command with the dialog answered by the test: prepare sets the dialog up, then
// it calculates, and after (when the run gave a result) works with it before it closes. The message
// boxes shown meanwhile go to boxes.
inline void RunNewmarkCommand(CMainFrame& frame, const std::function<void(CNewmarkDialog&)>& prepare,
                              const std::function<void(CNewmarkDialog&)>& after, QStringList& boxes) {
    const auto previous = CPlanMethodDlg::SetModalRunner([&](CPlanMethodDlg& base) {
        auto& dlg = static_cast<CNewmarkDialog&>(base);
        prepare(dlg);
        dlg.Button(CPlanMethodDlg::IDC_CALC)->click();
        if (dlg.Grid()->rowCount() > 0)
            after(dlg);
        return 0;
    });
    CMessageBoxRecorder recorder;
    frame.ExecuteCommand(ID_CALC_NEWMARK);
    CPlanMethodDlg::SetModalRunner(previous);
    boxes = recorder.Texts();
}

// The dialog's print button through the preview into pdf: its page count, -1 when no preview opened.
inline int PrintDialogToPdf(CPlanMethodDlg& dlg, const QString& pdf) {
    int pages = -1;
    QFile::remove(pdf);
    RoutePrintToPdf(pdf, &pages);
    dlg.Button(CPlanMethodDlg::IDC_PRINT)->click();
    GetPrintPathHooks() = {};
    return pages;
}

// Page (1-based) of the PDF at dpi as an image (pdftoppm; stem names the file); null when it fails.
inline QImage PdfPageImage(const QString& pdf, int page, int dpi, const QString& stem) {
    ToolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

// The sample site open in the frame with the print, works-print and calculation commands installed:
// its view, case and works, and a folder for the test's files.
class NewmarkSiteFixture : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPrintCommands();
        InstallWorksPrinters();
        RegisterReports(ReportCatalogue());
        InstallCalcCommands();
        CCase::SetPrintPageNum(0);
        ASSERT_TRUE(OpenSitePath(QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7")));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        theCase = view->GetCase();
        works = view->GetTaisakukou();
        ASSERT_TRUE(works);
    }
    void TearDown() override {
        GetPrintPathHooks() = {};
        SiteFrameFixture::TearDown();
    }

    QTemporaryDir out;
    CDVKwinView* view = nullptr;
    CCase* theCase = nullptr;
    CTaisakukou* works = nullptr;
};
