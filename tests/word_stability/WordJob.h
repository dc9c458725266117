// A print job of a built site's case writing its Word report into a recording server.
#pragma once

#include "RecordingServer.h"
#include "SliceSite.h"

#include "CalcResList.h"
#include "PrnReport.h"

#include <algorithm>
#include <iterator>

// The template the build makes.
inline const QString kReportTemplate = QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles/DVK_REPORT.docx");

struct WordJob {
    explicit WordJob(SliceSite& site) {
        g_pConditionList = site.list.get();
        job.SetTarget(nullptr, nullptr, 0);
        job.SetCase(&site.cs);
        job.SetFormFolder(QStringLiteral(DVK_BINARY_DIR "/bin/PrnFiles"));
        job.m_pWordServer = &server;
    }
    ~WordJob() {
        job.m_pWordServer = nullptr;
        g_pConditionList = nullptr;
    }
    WordJob(const WordJob&) = delete;
    WordJob& operator=(const WordJob&) = delete;

    CPrnReport job;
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
