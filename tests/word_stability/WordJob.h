// A print job of a built site's case writing its Word report into a recording server.
#pragma once

#include "RecordingServer.h"
#include "SliceSite.h"

#include "CalcResList.h"
#include "ConditionList.h"
#include "Shapes.h"
#include "PrnReport.h"
#include "WordStable.h"
#include "TestSite.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

// The template the build makes.
inline const QString kReportTemplate = QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles/DVK_REPORT.docx");

// A test site with registered results for the result list; the results go with it at the end.
struct Results {
    CTestSite site;

    CCase* Add(SliceSite& slice, const QString& name, int quake, int method, double fs, double planned) {
        CCase c = slice.cs;
        c.SetCaseName(name);
        c.SetQuake(quake);
        c.m_nCalcKind = method;
        c.m_nPonding = method == CALC_PONDING ? 5 : -1;
        c.m_dFs = fs;
        c.m_dFsQuake = fs - 0.2;
        c.m_dPlanFs = planned;
        c.m_dPlanFsQuake = planned;
        c.m_dPr = 12.5;
        c.m_dPrQuake = 30.25;
        const int i = site->aCalcRes.Add(&c, slice.list.get());
        return site->aCalcRes.GetAt(i);
    }
};

// The job runs on the site of the results when given (its condition list lent there), else on a
// test site of its own.
struct WordJob {
    explicit WordJob(SliceSite& site, Results* results = nullptr)
        : lent(results ? results->site : own.emplace(), site.list.get()),
          job(results ? *results->site : **own) {
        job.SetTarget(nullptr, nullptr, 0);
        job.SetCase(&site.cs);
        job.SetFormFolder(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles"));
        job.m_pWordServer = &server;
    }
    ~WordJob() { job.m_pWordServer = nullptr; }
    WordJob(const WordJob&) = delete;
    WordJob& operator=(const WordJob&) = delete;

    std::optional<CTestSite> own;
    CLentList lent;
    CPrnReport job;
    CWordStable chapters{job}; // the stability report's chapters on the job
    RecordingServer server;
};

// Sets the print items of the stability report (the others clear) and restores the defaults after.
struct StabPrintItems {
    explicit StabPrintItems(std::initializer_list<int> ticked) {
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        for (int i : ticked)
            g_nStabPrintItem[i] = 1;
    }
    ~StabPrintItems() {
        std::fill(std::begin(g_nStabPrintItem), std::end(g_nStabPrintItem), 0);
        std::fill(g_nStabPrintItem, g_nStabPrintItem + 5, 1);
    }
};

// A slope falling to the right over two strata, an arc through both.
inline SliceSite SmallArc() {
    return SliceSite({{0, 30}, {20, 30}, {50, 15}, {70, 15}}, {22}, {{10, 30}, {35, 8}, {60, 15}});
}

// A slip surface of many straight pieces, for tables longer than a page.
inline SliceSite ManySections(int pieces) {
    Points slip;
    for (int i = 0; i <= pieces; ++i) {
        const double x = 10.0 + 50.0 * i / pieces;
        slip.push_back({x, 30.0 - 20.0 * std::sin(3.14159265 * i / pieces) - 0.3 * (x - 10.0)});
    }
    slip.front().second = 30.0;
    slip.back().second = 15.0;
    return SliceSite({{0, 30}, {20, 30}, {50, 15}, {70, 15}}, {22}, slip, false);
}

// Every segment of the case's slip surface back-calculated (strength type 0), with a C–φ record of
// the given member cases.
inline int BackCalculated(SliceSite& site, int members, bool cGiven, double c) {
    auto* face = static_cast<CSpSlideFace*>(site.list->GetShape(SHAPE_SLIDEFACE, 0));
    for (int i = 0; i + 1 < face->GetSize(); ++i)
        face->SetStrengthType(i, 0);
    auto* rec = new SCF;
    rec->m_dC = c;
    rec->m_dFai = 20.0;
    rec->m_nCEntered = cGiven ? 1 : 0;
    for (int i = 0; i < members; ++i) {
        auto* m = new CCase(site.cs);
        m->SetCaseName(QStringLiteral("逆算%1").arg(i + 1));
        m->m_dFs = 1.0 - 0.01 * i;
        m->m_nStableSide = i % 2;
        rec->AddCase(m);
    }
    const int id = site.list->AddCF(rec, 0, -1);
    site.cs.SetCFID(id);
    return id;
}
