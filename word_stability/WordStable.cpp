// The standard Word stability report: the ticked print items of the result list in their fixed
// order.
#include "WordStable.h"

#include "PrnStable.h"
#include "WordNewmark.h"
#include "WordRepeatArc.h"
#include "WordSause.h"
#include "WordTaisaku.h"

#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "PrnReport.h"
#include "WordOutputServer.h"
#include "Site.h"

namespace {

// The chapter of each print item 0-10.
using ItemWriter = void (*)(CPrnReport&);
const ItemWriter kItems[] = {
    [](CPrnReport& job) { job.WordKaniReport(0); },   // 0 "総括表"
    [](CPrnReport& job) { job.WordKeisanJouken(); },  // 1 "計算条件"
    [](CPrnReport& job) { job.WordCFaiGyaku(); },     // 2 "逆計算"
    [](CPrnReport& job) { job.WordFsPr(); },          // 3 "安全率･必要抑止力"
    [](CPrnReport& job) { job.WordRu(0); },           // 4 "有効抵抗力"
    [](CPrnReport& job) { job.WordCaseItiran(); },    // 5 "計算結果比較一覧"
    [](CPrnReport& job) { job.WordInpZahyo(); },      // 6 "入力座標･ボーリング"
    [](CPrnReport& job) { job.WordInpKajyu(); },      // 7 "荷重･地質･指定強度"
    [](CPrnReport& job) { job.WordSliceSum(0); },     // 8 "スライス集計表"
    [](CPrnReport& job) { job.WordSliceDetail(); },   // 9 "スライス詳細集計表/上載荷重集計表"
    [](CPrnReport& job) { job.WordSliceZahyo(); },    // 10 "スライス座標一覧"
};
constexpr int kItemCount = static_cast<int>(sizeof(kItems) / sizeof(kItems[0]));

// An item whose chapter is written: ticked (flag 1).
bool Ticked(int item) { return kItems[item] && GetStabPrintItem(item) == 1; }

} // namespace

void CPrnReport::WordStable() {
    if (!m_pWordServer)
        return;
    m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    m_nWordMode = 0;
    bool before = false;   // an earlier item is ticked
    for (int i = 0; i < kItemCount; ++i) {
        if (!Ticked(i))
            continue;
        // the back-calculation chapter needs the case's C–φ record; its tick still counts
        const bool write = i != 2 || (m_pCase && m_pCase->GetCFID(Site().pConditionList) != -1);
        // the slice-sum chapter is written on landscape pages even as the first item: its table is
        // wider than a portrait page (at the start the switch makes no section break)
        if (i == 8)
            WordBlock(CWordOutputServer::kLandscape);
        else if (before)
            WordPageBreak();
        before = true;
        if (!write)
            continue;
        kItems[i](*this);
    }
    WordBlock(CWordOutputServer::kEnd);
}

void RegisterWordStableReport() {
    CPrnReport::SetWordWriter(CPrnReport::WordReport::Stable, [](CPrnReport& job) { job.WordStable(); });
    RegisterWordInputReports();
    RegisterWordTansuiReport();
    RegisterWordTakuchiReport();
}

void RegisterReports() {
    RegisterStableReport();
    RegisterWordStableReport();
    RegisterWordRepeatArcReports();
    RegisterWordNewmarkReport();
    RegisterWordTaisakuReport();
    RegisterWordSauseReport();
}
