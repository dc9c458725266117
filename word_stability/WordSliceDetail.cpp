// The slice-detail item of the case's Word reports ("スライス詳細集計表" / "上載荷重集計表"): every
// slice of the slip surface stratum by stratum with its total, then the surcharge table of each
// state the case computes. The rows are those of the printed chapter
// (print_stability/PrnStableSliceDetail.h); this file only lays them out on Word pages.
#include "WordStable.h"

#include "PrnStableSliceDetail.h"
#include "WordInputRows.h"
#include "WordStableCalc.h"

#include "Case.h"

using namespace wordinput;

namespace {

const QString kDash = QStringLiteral("－");
const QString kDashWide = QStringLiteral("   －");
const QString kDetailHead = QStringLiteral("ＺＰ＿ＳｌｉｃｅＤｅｔａｉｌ＿ＨＥＡＤ");
const QString kDetailFoot = QStringLiteral("ＺＰ＿ＳｌｉｃｅＤｅｔａｉｌ＿ＦＯＯＴ");
const QString kKajuHead = QStringLiteral("ＺＰ＿ＳｌｉｃｅＫａｊｕ＿ＨＥＡＤ＿０");
const QString kKajuFoot = QStringLiteral("ＺＰ＿ＳｌｉｃｅＫａｊｕ＿ＦＯＯＴ＿５");

// The detail table is measured in height units: a line is 6.5, a page 261, the head 14.
constexpr double kLine = 6.5;
constexpr double kPageHeight = 261.0;
constexpr double kHeadHeight = 14.0;
constexpr double kLayerHeight = 8.5;

void Field(CPrnReport& job, const char16_t* name, const QString& text) {
    job.SetWordField(QString::fromUtf16(name), text);
}

// The detail table of a list; newmark: the variant of the arc after its movement (the number on the
// slice's middle row, plain dashes for the arc part's heights, the total width cut).
void WordDetailTable(CPrnReport& job, const CSliceList& list, bool newmark) {
    double h = job.m_nWordLine * kLine;
    job.WordBlock(kDetailHead);
    h += kHeadHeight;
    bool afterBreak = false;
    for (const CSliceDetailSlice& slice : MakeSliceDetailRows(list, job.GetCalcKind())) {
        const int n = slice.parts;
        // a slice that fits on a page starts on a new one rather than being split
        const double estimate = n >= 1 ? 13.0 + kLayerHeight * (n - 1) : 13.0;
        const int numberRow = newmark ? n / 2 : 0;
        for (int k = 0; k < static_cast<int>(slice.rows.size()); ++k) {
            const CSliceDetailRow& row = slice.rows[static_cast<size_t>(k)];
            if (h + kLine > kPageHeight || (k == 0 && estimate < kPageHeight && h + estimate > kPageHeight)) {
                job.WordBlock(kDetailFoot);
                job.WordPageBreak();
                job.WordBlock(kDetailHead);
                h = kHeadHeight;
                afterBreak = true;
            }
            const bool total = row.kind == CSliceDetailRow::Total;
            const bool arc = row.kind == CSliceDetailRow::Arc;
            QString number;
            if (k == numberRow && slice.numbered)
                number = newmark ? Fixed(slice.number, 0) : Whole(slice.number);
            Field(job, u"Ｎｏ", number);
            if (total) {
                Field(job, u"Ｎａｍｅ", QStringLiteral("集計"));
                Field(job, u"ｈ１", Cut(row.h1, 19));
                Field(job, u"ｈ２", Cut(row.h2, 20));
                Field(job, u"Ａ", Cut(row.area, 1));
                Field(job, u"ｄ", newmark ? Cut(row.width, 5) : Fixed(row.width, 5));
                Field(job, u"γ", kDash);
                Field(job, u"Ｗ", Cut(row.weight, 32));
                Field(job, u"Ｍｏｉｓｔ", QString());
                Field(job, u"Ｐｒｏｐ", QString());
            } else {
                const QString arcHeight = newmark ? kDash : kDashWide;
                QString moist = QStringLiteral("円弧");
                if (!arc)
                    moist = row.moist ? QStringLiteral("水位線より上") : QStringLiteral("水位線より下");
                Field(job, u"Ｎａｍｅ",
                      row.hang ? QStringLiteral("ｵｰﾊﾞｰﾊﾝｸﾞ")
                      : arc    ? QStringLiteral("〃")
                               : Name(row.name));
                Field(job, u"ｈ１", arc ? arcHeight : Cut(row.h1, 19));
                Field(job, u"ｈ２", arc ? arcHeight : Cut(row.h2, 20));
                Field(job, u"Ａ", Cut(row.area, 1));
                Field(job, u"ｄ", kDash);
                Field(job, u"γ", Cut(row.gamma, 15));
                Field(job, u"Ｗ", Cut(row.weight, 32));
                Field(job, u"Ｍｏｉｓｔ", row.hang ? QString() : moist);
                Field(job, u"Ｐｒｏｐ", row.hang || arc ? QString() : Name(row.soil));
            }
            job.WordBlock(total ? QStringLiteral("ＺＰ＿ＳｌｉｃｅＤｅｔａｉｌ＿ＤＡＴＡ２")
                                : QStringLiteral("ＺＰ＿ＳｌｉｃｅＤｅｔａｉｌ＿ＤＡＴＡ１"));
            const bool tall = !total && !afterBreak && !arc && !row.hang;
            h += tall ? kLayerHeight : kLine;
            afterBreak = false;
        }
    }
    job.WordBlock(kDetailFoot);
    job.m_nWordLine = static_cast<int>(h / kLine) + 1;
}

// The fields of a load row of the surcharge table, then its block.
void WordKajuRow(CPrnReport& job, const CSliceKajuSlice& slice, const CSliceKajuRow& row,
                 const QString& block) {
    Field(job, u"Ｎｏ", row.head && slice.numbered ? Whole(slice.number) : QString());
    Field(job, u"ｂ", row.head ? Fixed(slice.width, 5) : QString());
    Field(job, u"θ", row.head ? Fixed(slice.thetaDeg, 2) : QString());
    const sKaju& k = row.load;
    Field(job, u"Ｑ", row.distributed ? kDash : slicetext::Num(k.Q, 7, 39));
    Field(job, u"α", row.distributed ? kDash : slicetext::Num(k.alpha, 7, 40));
    Field(job, u"ｑ１", row.distributed ? slicetext::Num(k.q1, 7, 39) : kDash);
    Field(job, u"ｑ２", row.distributed ? slicetext::Num(k.q2, 7, 39) : kDash);
    Field(job, u"Ｑｈ", slicetext::Num(k.Qh, 8, 32));
    Field(job, u"ＱｖＮ", slicetext::Num(k.QvN, 8, 32));
    Field(job, u"ＱｖＴ", slicetext::Num(k.QvT, 8, 32));
    Field(job, u"ＱＮ", slicetext::Num(k.QN, 8, 32));
    Field(job, u"ＱＴ", slicetext::Num(k.QT, 8, 32));
    job.WordBlock(block, 1);
}

} // namespace

void CWordStable::WordSliceDetail() {
    if (!HasSlipPoints(m_pCase))
        return;
    WordCaseTitle(QStringLiteral("スライス詳細集計表"), false);
    if (m_pNewmark)
        WordSliceDetailNewmark();
    else
        WordSliceDetailTable();
    if (ForEachKajuState(*m_pCase,
                         [this](int mode, bool afterOther) { return WordSliceKaju(mode, afterOther); })) {
        WordPageBreak();
        WordSlicePicExp(false);
    }
}

void CWordStable::WordSliceDetailTable() {
    std::unique_ptr<CPrnStable> stable = MakeWordStable(m_job);
    CSliceChapterCalc calc = MakeSliceChapterCalc(*stable, nullptr);
    if (calc)
        WordDetailTable(m_job, *calc.list, false);
}

void CWordStable::WordSliceDetailNewmark() {
    std::unique_ptr<CPrnStable> stable = MakeWordStable(m_job);
    bool shown = false;
    WithNewmarkSlices(*stable, [this, &shown](CSliceList& list) {
        shown = true;
        WordDetailTable(m_job, list, true);
    });
    // no slices after the movement (or none could be made): the no-data note alone
    if (!shown)
        WordBlock(QStringLiteral("ＺＰ＿ＮｅｗｍａｒｋＲｅｓｕｌｔ１＿１３"), 3);
}

bool CWordStable::WordSliceKaju(int mode, bool afterOther) {
    if (!m_pCase)
        return false;
    // the slices of the table's state alone
    const long quake = m_pCase->GetQuake();
    m_pCase->SetQuake(mode == 2 ? 2 : 0);
    std::unique_ptr<CPrnStable> stable = MakeWordStable(m_job);
    const CSliceKajuTable table = MakeSliceKajuTable(*stable, mode);
    m_pCase->SetQuake(quake);
    if (!table.ok)
        return false;

    const QString title = QStringLiteral("上載荷重集計表") +
                          (mode == 0 ? QStringLiteral(" (常時)") : QStringLiteral(" (地震時)"));
    if (afterOther && m_nWordLine + 6 <= kPage)
        WordBlock(kSpace2, 1);
    else
        WordPageBreak();
    // the title does not count on the page
    const int line = m_nWordLine;
    WordCaseTitle(title, false);
    m_nWordLine = line;
    WordBlock(kKajuHead, 3);

    const QString more = QStringLiteral("ＺＰ＿ＳｌｉｃｅＫａｊｕ＿ＤＡＴＡ＿１");
    // a row waits until it is known whether another row of its slice or range follows
    const CSliceKajuRow* pending = nullptr;
    for (const CSliceKajuSlice& slice : table.slices) {
        for (const CSliceKajuRow& row : slice.rows) {
            if (row.pageTest && m_nWordLine >= 40) {
                WordBlock(kKajuFoot);
                WordPageBreak();
                WordBlock(kKajuHead, 3);
            }
            if (pending)
                WordKajuRow(m_job, slice, *pending, more);
            pending = &row;
        }
        if (slice.unitEnd && slice.unitRows >= 2) {
            if (pending)
                WordKajuRow(m_job, slice, *pending, more);
            Field(m_job, u"Ｎｏ", QString());
            Field(m_job, u"ｂ", QStringLiteral("集計"));
            for (const char16_t* f : {u"θ", u"Ｑ", u"ｑ１", u"ｑ２", u"α"})
                Field(m_job, f, QString());
            const char16_t* sums[] = {u"Ｑｈ", u"ＱｖＮ", u"ＱｖＴ", u"ＱＮ", u"ＱＴ"};
            for (int f = 0; f < 5; ++f)
                Field(m_job, sums[f], slicetext::Num(slice.sums[f], 8, 32));
            WordBlock(QStringLiteral("ＺＰ＿ＳｌｉｃｅＫａｊｕ＿ＤＡＴＡ＿２"), 1);
        } else if (pending) {
            WordKajuRow(m_job, slice, *pending,
                        slice.unitEnd ? QStringLiteral("ＺＰ＿ＳｌｉｃｅＫａｊｕ＿ＤＡＴＡ＿３") : more);
        }
        pending = nullptr;
    }
    WordBlock(kKajuFoot, 1);
    return true;
}
