// The standard Word stability report: the ticked print items of the result list in their fixed
// order.
#include "WordStable.h"

#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "PrnReport.h"
#include "ReportCatalogue.h"
#include "WordOutputServer.h"
#include "Site.h"

namespace {

// The chapter of each print item 0-10.
using ItemWriter = void (*)(CWordStable&);
const ItemWriter kItems[] = {
    [](CWordStable& w) { w.WordKaniReport(0); },  // 0 "総括表"
    [](CWordStable& w) { w.WordKeisanJouken(); }, // 1 "計算条件"
    [](CWordStable& w) { w.WordCFaiGyaku(); },    // 2 "逆計算"
    [](CWordStable& w) { w.WordFsPr(); },         // 3 "安全率･必要抑止力"
    [](CWordStable& w) { w.WordRu(0); },          // 4 "有効抵抗力"
    [](CWordStable& w) { w.WordCaseItiran(); },   // 5 "計算結果比較一覧"
    [](CWordStable& w) { w.WordInpZahyo(); },     // 6 "入力座標･ボーリング"
    [](CWordStable& w) { w.WordInpKajyu(); },     // 7 "荷重･地質･指定強度"
    [](CWordStable& w) { w.WordSliceSum(0); },    // 8 "スライス集計表"
    [](CWordStable& w) { w.WordSliceDetail(); },  // 9 "スライス詳細集計表/上載荷重集計表"
    [](CWordStable& w) { w.WordSliceZahyo(); },   // 10 "スライス座標一覧"
};
constexpr int kItemCount = static_cast<int>(sizeof(kItems) / sizeof(kItems[0]));

// An item whose chapter is written: ticked (flag 1).
bool Ticked(int item) {
    return kItems[item] && GetStabPrintItem(item) == 1;
}

} // namespace

void CWordStable::WordStable() {
    if (!m_pWordServer)
        return;
    m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    m_nWordMode = 0;
    bool before = false; // an earlier item is ticked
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

void RegisterStableReport(CReportCatalogue& catalogue) {
    catalogue.Register({PrintKind::Stable, "stability report of one case",
                        &JobLayout<&CPrnReport::LayoutStable>,
                        &WriteWordReport<CWordStable, &CWordStable::WordStable>});
}
