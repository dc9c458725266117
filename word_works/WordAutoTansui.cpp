// The Word report of the impounded water on a specified slip surface (print kind 7): the stability
// chapters of every print case of the works' ponding data in its water state, then the
// impounded-water chapter.
#include "WordAutoTansui.h"

#include "Case.h"
#include "ReportCatalogue.h"
#include "Taisakukou.h"
#include "Tansui.h"
#include "WordOutputServer.h"
#include "WordTansui.h"
#include "WorksPrintCommands.h"

#include <memory>
#include <vector>

namespace {

// The stability items of a print case, in the order they are written, with their check-box texts.
struct PondItem {
    int item;
    const char* label;
};
const PondItem kPrintCaseItems[] = {
    {1, "総括表"},
    {2, "計算条件"},
    {3, "安全率・抑止力"},
    {4, "有効抵抗力"},
    {6, "入力座標・ボーリング"},
    {7, "荷重・地質・指定強度"},
    {8, "スライス集計表"},
    {9, "スライス詳細集計表/上載荷重集計表"},
    {10, "スライス座標一覧"},
};

} // namespace

void CWordAutoTansui::WordAutoTansui() {
    if (!m_pWordServer)
        return;
    m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    CTansuiData* data = m_pTaisakukou ? m_pTaisakukou->GetTansuiData() : nullptr;
    CCase* saved = m_pCase;
    m_pageInfo.RemoveAll();
    int summary = 0, ru = 0, slices = 0;
    bool before = false; // anything written before: the next item starts a new page
    // the print cases live until the end: the job's case points at the last one
    std::vector<std::unique_ptr<CCase>> cases;
    for (BOOL falling : {FALSE, TRUE}) {
        const int count = data ? data->GetPrintCaseCount(falling) : 0;
        for (int k = 0; k < count; ++k) {
            ResetHeadings();
            auto work = std::make_unique<CCase>();
            double a = 0, b = 0, c = 0;
            BOOL flag = falling;
            std::vector<double> levels;
            if (!(falling ? data->GetPrintCaseDown(k, work.get(), a, flag, b, c, levels)
                          : data->GetPrintCaseUp(k, work.get(), a, flag, b, c, levels)))
                continue;
            SetTansuiCase(flag != 0, a, b, c, nullptr);
            m_nWordMode = 1;
            SetCase(work.get());
            CCase& w = *cases.emplace_back(std::move(work));
            auto record = [&](int figure, int number) {
                m_pageInfo.Add(w.m_dPondWL1, w.m_dPondWL2, flag != 0, figure, number);
            };
            for (const PondItem& it : kPrintCaseItems) {
                if (it.item == 2 ? data->IsPrint(2) != 1 : data->IsPrint(it.item) == 0)
                    continue;
                // the slice summary goes on landscape pages also as the first item (as in the
                // stability report: at the start the switch makes no section break)
                if (it.item == 8)
                    WordBlock(CWordOutputServer::kLandscape);
                else if (before)
                    WordPageBreak();
                before = true;
                const int blocks = m_nWordBlocks;
                switch (it.item) {
                case 1:
                    record(0, ++summary), WordKaniReport(summary - 1);
                    break;
                case 2:
                    WordKeisanJouken();
                    break;
                case 3:
                    WordFsPr();
                    break;
                case 4:
                    record(1, ++ru), WordRu(ru - 1);
                    break;
                case 6:
                    WordInpZahyo();
                    break;
                case 7:
                    WordInpKajyu();
                    break;
                case 8:
                    record(0, ++slices), WordSliceSum(slices - 1);
                    break;
                case 9:
                    WordSliceDetail();
                    break;
                case 10:
                    WordSliceZahyo();
                    break;
                }
                if (m_nWordBlocks == blocks && !m_aWordMissing.contains(QString::fromUtf8(it.label)))
                    m_aWordMissing << QString::fromUtf8(it.label);
            }
        }
    }
    if (data && data->IsPrint(5)) {
        if (before)
            WordPageBreak();
        const int blocks = m_nWordBlocks;
        CWordTansui(m_job).WordAutoTansuiReport();
        if (m_nWordBlocks == blocks)
            m_aWordMissing << QStringLiteral("湛水計算結果");
    }
    SetCase(saved);
    WordBlock(CWordOutputServer::kEnd);
}

void RegisterAutoTansuiReport(CReportCatalogue& catalogue) {
    catalogue.Register({PrintKind::AutoTansui, "impounded water on the case's slip surface", LayoutAutoTansui,
                        &WriteWordReport<CWordAutoTansui, &CWordAutoTansui::WordAutoTansui>});
}
