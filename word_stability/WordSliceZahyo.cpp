// The slice-coordinate chapter of the case's Word reports ("スライス座標一覧"): one row group per slice
// boundary with its x, ground, water-level and slip-surface heights and the stratum heights on it, and
// per slice its segment type, strength origin, boring and centroid. The boundaries are those of the
// printed list (MakeSliceZahyoRows, print_stability/PrnStableSliceZahyo.cpp).
#include "WordStable.h"

#include "PrnInputTables.h"
#include "PrnStableSlice.h"
#include "WordInputRows.h"
#include "WordStableCalc.h"

#include "Case.h"
#include "Shapes.h"

using namespace wordinput;

namespace {

const QString kHead = QStringLiteral("ＺＰ＿ＳｌｉｃｅＺａｈｙｏ＿０");
const QString kFirstRow = QStringLiteral("ＺＰ＿ＳｌｉｃｅＺａｈｙｏ＿１＿２");
const QString kNextRow = QStringLiteral("ＺＰ＿ＳｌｉｃｅＺａｈｙｏ＿２");
const QString kEnd = QStringLiteral("ＺＰ＿ＳｌｉｃｅＺａｈｙｏ＿３");
const QString kEndBeforeBoundary = QStringLiteral("ＺＰ＿ＳｌｉｃｅＺａｈｙｏ＿５");
const QString kNoSlices = QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿１３");
constexpr int kHeadLines = 4;
const QString kDitto = QStringLiteral("〃");

// The table of the boundaries; slipName heads the slip-surface column.
void WordZahyoTable(CPrnReport& job, const std::vector<CSliceZahyoRow>& rows, const QString& slipName) {
    const auto field = [&job](const char16_t* name, const QString& text) {
        job.SetWordField(QString::fromUtf16(name), text);
    };
    const CSliceZahyoNames names = SliceZahyoNames(job.GetCase(), job.GetCalcKind(), job.m_nWordMode);
    const auto head = [&] {
        field(u"Ｎａｍｅ１", Name(names.ground));
        field(u"Ｎａｍｅ２", Name(names.water));
        field(u"Ｎａｍｅ３", Name(slipName));
        job.WordBlock(kHead, kHeadLines);
    };
    // the table ends on this page (end block) and goes on under its head on the next
    const auto newPage = [&](const QString& end) {
        job.WordBlock(end);
        job.WordPageBreak();
        head();
    };
    head();
    for (const CSliceZahyoRow& row : rows) {
        if (row.hasSlice) {
            field(u"Ｎｏ", row.afterCrack ? Cut(row.number, 0) : Whole(row.number));
            field(u"ａｒｃＴｙｐｅ",
                  row.groupHead ? (row.arc ? QStringLiteral("円弧") : QStringLiteral("直線")) : kDitto);
            field(u"Ｓｔｒｅｎｇｔｈ", row.groupHead ? prninput::StrengthTypeText(row.strengthType) : kDitto);
            field(u"ＢｏｒｉｎｇＮａｍｅ", Name(row.boring));
            field(u"Ｘｊ", Fixed(row.centroid.x, 33));
            field(u"Ｙｊ", Fixed(row.centroid.y, 34));
        } else {
            for (const char16_t* f :
                 {u"Ｎｏ", u"ａｒｃＴｙｐｅ", u"Ｓｔｒｅｎｇｔｈ", u"ＢｏｒｉｎｇＮａｍｅ", u"Ｘｊ", u"Ｙｊ"})
                field(f, QString());
        }
        field(u"ｄ", Fixed(row.x, 33));
        field(u"Ｙ", Fixed(row.top, 34));
        field(u"Ｙｗ", Fixed(row.water, 34));
        field(u"Ｙｓ", Fixed(row.bottom, 34));
        field(u"Ｙｂ", QString());
        // the boundary's layers (one row each, at most) start on a new page when they would not fit
        if (job.m_nWordLine + row.layers + 1 > kPage)
            newPage(kEndBeforeBoundary);
        int k = 0;
        for (double y : row.strata) {
            ++k;
            field(u"Ｙｂ", Fixed(y, 34));
            if (job.m_nWordLine + 1 > kPage)
                newPage(k == 1 ? kEndBeforeBoundary : kEnd);
            job.WordBlock(k == 1 ? kFirstRow : kNextRow, 1);
        }
        if (k == 0) {
            if (job.m_nWordLine + 1 > kPage)
                newPage(kEndBeforeBoundary);
            job.WordBlock(kFirstRow, 1);
        }
    }
    job.WordBlock(kEnd);
}

} // namespace

void CWordStable::WordSliceZahyo() {
    if (!HasSlipPoints(m_pCase))
        return;
    WordCaseTitle(QStringLiteral("スライス座標一覧"), false);
    if (m_pNewmark)
        WordSliceZahyoNewmark();
    else
        WordSliceZahyoTable();
}

void CWordStable::WordSliceZahyoTable() {
    std::unique_ptr<CPrnStable> stable = MakeWordStable(m_job);
    CSliceChapterCalc calc = MakeSliceChapterCalc(*stable, nullptr);
    if (!calc)
        return;
    // the group heads of the same slices, built again by the calculator
    std::vector<unsigned int> heads;
    stable->GetGroupHeads(&heads);
    const auto isHead = [&heads](int j) {
        return j >= 0 && j < static_cast<int>(heads.size()) && heads[j] != 0;
    };
    WordZahyoTable(m_job, MakeSliceZahyoRows(*calc.list, m_nCalcKind, isHead),
                   SliceZahyoNames(m_pCase, m_nCalcKind, m_nWordMode).slip);
}

void CWordStable::WordSliceZahyoNewmark() {
    std::unique_ptr<CPrnStable> stable = MakeWordStable(m_job);
    const auto table = [this](CSliceList& list) {
        const auto isHead = [&list](int j) { return list.IsGroupHead(j) != 0; };
        WordZahyoTable(m_job, MakeSliceZahyoRows(list, m_nCalcKind, isHead), QStringLiteral("変化後円弧"));
    };
    // no slices after the movement (or no Newmark result to move the arc by): the no-data block
    if (RunNewmarkSlices(*stable, table) != NewmarkSlices::Done)
        WordBlock(kNoSlices, 3);
}
