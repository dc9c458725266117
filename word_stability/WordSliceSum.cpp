// The slice-sum chapter of the case's Word reports ("スライス集計表"), on landscape pages: per section
// of the slip surface its head (arc, straight line or crown crack), its strength table and its slice
// table with the subtotal, for each state the case computes; then the slice picture and the
// explanation of the symbols, back on portrait pages. The section geometry, strength rows and slice
// rows are those of the printed chapter (print_stability/PrnStableSlice).
#include "WordStable.h"

#include "PrnStableSlice.h"
#include "PrnStableRecords.h"
#include "WordInputRows.h"
#include "WordStableCalc.h"

#include "Case.h"
#include "ConditionList.h"
#include "Henkan.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"

using namespace wordinput;

namespace {

const QString kDash = QStringLiteral("-");
constexpr int kSliceRowsPage = 28; // a slice table breaks its page when a row would reach this line

// These three methods use the second set of table blocks, starting at number 6 in WordSliceTable.
bool IsBishopJanbu(int method) {
    return method == CALC_BISHOP || method == CALC_JANBU || method == CALC_SHIN_JANBU;
}

} // namespace

// Prints the section tables state by state, then the slice picture on a page of its own, and
// finally the symbol explanation, which switches the pages back to portrait. n numbers both the
// picture and the block that holds it.
void CWordStable::WordSliceSum(int n) {
    if (!m_pCase)
        return;
    ForEachSliceSumState(
        *m_pCase, [this](int mode) { WordSliceSumKukan(mode); }, [this] { WordPageBreak(); });
    WordPageBreak();
    QString id = QStringLiteral("DANMEN_SLICE_%1").arg(n);
    // Ponding in word mode 1 with the flag of the ponding case set uses a different picture, so
    // for n = 1 the id becomes DANMEN_SLICE_1_TansuiDown. The block name stays the same.
    if (m_nCalcKind == CALC_PONDING && m_nWordMode == 1 && GetTansuiCase().bFlag)
        id += QStringLiteral("_TansuiDown");
    WordSlicePicture(id, QStringLiteral("ＺＰ＿ＳＬＩＣＥ＿ＤＡＮＭＥＮ＿") + Z(n));
    WordSlicePicExp(true);
}

// mode selects the table form: -1 puts both states side by side, 2 is the seismic state and 0 the
// ordinary one.
void CWordStable::WordSliceSumKukan(int mode) {
    if (!HasSlipPoints(m_pCase))
        return;
    std::unique_ptr<CPrnStable> stable = MakeWordStable(m_job);
    // This calculation supplies the section count and the check for usable sections. The methods
    // called in the loop receive nullptr and make their own, so they must arrive at the same
    // sections for index k to match.
    CSliceChapterCalc calc = MakeSliceChapterCalc(*stable, nullptr);
    if (!calc)
        return;
    QString title = QStringLiteral("スライス集計表");
    // The title names a state just when the case has a seismic one. The combined mode -1 keeps the
    // plain title, as its table shows both.
    if (m_pCase->GetQuake() != 0) {
        if (mode == 2)
            title += QStringLiteral(" (地震時)");
        else if (mode == 0)
            title += QStringLiteral(" (常時)");
    }
    WordCaseTitle(title, true);
    // The break comes before each printed section except the first. Since the flag changes only
    // after the section test, an unusable section leaves no blank page behind.
    bool first = true;
    for (int k = 0; k < calc.list->GetKukanSize(); ++k) {
        CSliceSection s;
        if (!GetSliceSection(*calc.list, k, s))
            continue;
        if (!first)
            WordPageBreak();
        first = false;
        WordSliceTop(k, nullptr);
        WordLineGap(2);
        WordSliceTopTable(k, nullptr);
        WordLineGap(2);
        // The combined form is tested first, so mode -1 takes precedence over the residential
        // table.
        if (mode == -1)
            WordSliceInfoNQ(k, nullptr);
        else if (m_nCalcKind == CALC_RESIDENTIAL)
            WordSliceInfoTakuchi(k, 1, nullptr);
        else
            WordSliceInfo(k, mode == 2, nullptr);
    }
}

// Writes the head of one section. given supplies a ready slice list, and null lets the chapter
// calculation make one. section counts from 0 and is printed from 1. An unusable section prints
// nothing.
void CWordStable::WordSliceTop(int section, CSliceList* given) {
    std::unique_ptr<CPrnStable> stable = MakeWordStable(m_job);
    CSliceChapterCalc calc = MakeSliceChapterCalc(*stable, given);
    CSliceSection s;
    if (!calc || !GetSliceSection(*calc.list, section, s))
        return;
    const CSliceList& list = *calc.list;
    SetWordField(QStringLiteral("Ｎｏ"), Whole(section + 1));
    const CSliceCrack crack(list, m_nCalcKind);
    // The crack test comes before the arc test, so a crack section gets the crack head whatever
    // its shape.
    if (IsCrackSection(crack, s)) {
        // Types 2 and 3 of SHIN-Janbu share the graben wording, but only type 2 has head blocks of
        // its own: 8 when the case has a seismic state, 7 when not. Type 3 therefore combines the
        // graben text with the general block 6.
        const bool graben =
            m_nCalcKind == CALC_SHIN_JANBU && (m_nShinJanbuType == 2 || m_nShinJanbuType == 3);
        SetWordField(QStringLiteral("ｓｔｒ"),
                     graben ? QStringLiteral("陥没帯下流壁") : QStringLiteral("冠頭部亀裂"));
        SetWordField(QStringLiteral("Ｑ"), Cut(list.GetQ(), 26));
        SetWordField(QStringLiteral("ＥａＮ"), Cut(list.GetEaN(), 8));
        SetWordField(QStringLiteral("ＥａＱ"), Cut(list.GetEaQ(), 8));
        QString block = QStringLiteral("ＺＰ＿ＳｌｉｃｅＴｏｐ＿６");
        if (m_nCalcKind == CALC_SHIN_JANBU && m_nShinJanbuType == 2)
            block = m_pCase && m_pCase->GetQuake() != 0 ? QStringLiteral("ＺＰ＿ＳｌｉｃｅＴｏｐ＿８")
                                                        : QStringLiteral("ＺＰ＿ＳｌｉｃｅＴｏｐ＿７");
        WordBlock(block, 1);
    } else if (s.isArc) {
        SetWordField(QStringLiteral("Ｘｃ"), Fixed(s.xc, 33));
        SetWordField(QStringLiteral("Ｙｃ"), Fixed(s.yc, 34));
        SetWordField(QStringLiteral("Ｒ"), Fixed(s.r, 38));
        WordBlock(QStringLiteral("ＺＰ＿ＳｌｉｃｅＴｏｐ＿０"), 1);
    } else {
        // a vertical piece has no finite slope: both texts are a dash
        const bool vertical = s.start.x == s.end.x;
        double a = 0, b = 0;
        // The constructor takes both x values first and then both y values, not two points. The
        // results are the slope a and the intercept b of the line.
        if (!vertical)
            CTyokusen(s.start.x, s.end.x, s.start.y, s.end.y).GetKatamukiSeppen(&a, &b);
        SetWordField(QStringLiteral("ａ"), vertical ? kDash : Cut(a, 33));
        SetWordField(QStringLiteral("ｂ"), vertical ? kDash : Cut(b, 33));
        WordBlock(QStringLiteral("ＺＰ＿ＳｌｉｃｅＴｏｐ＿１"), 1);
    }
}

// Prints a row for each strength entry of the section, using the same given/null convention as
// WordSliceTop.
void CWordStable::WordSliceTopTable(int section, CSliceList* given) {
    std::unique_ptr<CPrnStable> stable = MakeWordStable(m_job);
    CSliceChapterCalc calc = MakeSliceChapterCalc(*stable, given);
    CSliceSection s;
    if (!calc || !GetSliceSection(*calc.list, section, s))
        return;
    const CSliceList& list = *calc.list;
    // The end points are brought to steps of 0.001 once, before formatting, so the printed digits
    // start from the adjusted coordinate and not from the raw one.
    const double x1 = f8_45(s.start.x, 0.001), y1 = f8_45(s.start.y, 0.001);
    const double x2 = f8_45(s.end.x, 0.001), y2 = f8_45(s.end.y, 0.001);
    WordBlock(QStringLiteral("ＺＰ＿ＳｌｉｃｅＴｏｐ＿ＨＥＡＤ"), 2);
    for (const CSliceStrengthRow& row : SliceStrengthRows(list, CSliceCrack(list, m_nCalcKind), s)) {
        // The end points belong to the section as a whole, so they appear just in the row of its
        // first slice; later strength rows show dashes.
        const bool firstRow = row.slice == s.first;
        SetWordField(QStringLiteral("Ｘｓ"), firstRow ? Cut(x1, 33) : kDash);
        SetWordField(QStringLiteral("Ｙｓ"), firstRow ? Cut(y1, 34) : kDash);
        SetWordField(QStringLiteral("Ｘｅ"), firstRow ? Cut(x2, 33) : kDash);
        SetWordField(QStringLiteral("Ｙｅ"), firstRow ? Cut(y2, 34) : kDash);
        // A value at or below kNone is missing. It bypasses the unit rounding, which would alter
        // the mark, and goes to Fixed unchanged; ｔａｎφ is then left empty.
        const bool hasFai = row.fai > kNone, hasC = row.c > kNone;
        SetWordField(QStringLiteral("φ"), Fixed(hasFai ? CUnitFilter::RoundUnit(row.fai, 10) : row.fai, 10));
        SetWordField(QStringLiteral("ｔａｎφ"), hasFai ? FormatTanPhi(row.fai, true) : QString());
        SetWordField(QStringLiteral("Ｃ"), Fixed(hasC ? CUnitFilter::RoundUnit(row.c, 3) : row.c, 3));
        WordBlock(QStringLiteral("ＺＰ＿ＳｌｉｃｅＴｏｐ＿ＤＡＴＡ"), 1);
    }
}

// The slice table of one section in one of the two forms: both states side by side (the N, S, T
// and nα of the seismic state in the "…Ｑ" fields) or one state in the ordinary fields.
static void WordSliceTable(CPrnReport& job, int section, bool both, bool seismic, CSliceList* given) {
    std::unique_ptr<CPrnStable> stable = MakeWordStable(job);
    const SliceTableKind kind = both      ? SliceTableKind::Both
                                : seismic ? SliceTableKind::Seismic
                                          : SliceTableKind::Ordinary;
    const CSliceTable t = MakeSliceTable(*stable, section, kind, given);
    if (!t.ok)
        return;
    const int method = job.GetCalcKind();
    const CCase* c = job.GetCase();
    // The NotU blocks are used in word mode 2 for a case with U switched off. The closing notes 12
    // to 14 come from the ordinary family in either case.
    const QString family = job.m_nWordMode == 2 && c && !c->IsEnableU()
                               ? QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏＮｏｔＵ＿")
                               : QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿");
    const bool quake = c && c->GetQuake() != 0;
    // Blocks come in threes: head b, data b + 1, foot b + 2. The start is 0, or 6 for Bishop and
    // the Janbu methods, plus 3 for the combined form of a seismic case. Bishop with both states
    // therefore uses 9, 10 and 11, and Fellenius with one state 0, 1 and 2.
    int b = IsBishopJanbu(method) ? 6 : 0;
    if (both && quake)
        b += 3;
    const QString head = family + QStringLiteral("ＨＥＡＤ＿") + Z(b);
    const QString data = family + QStringLiteral("ＤＡＴＡ＿") + Z(b + 1);
    const QString foot = family + QStringLiteral("ＦＯＯＴ＿") + Z(b + 2);
    const auto field = [&job](const char16_t* name, const QString& text) {
        job.SetWordField(QString::fromUtf16(name), text);
    };

    job.WordBlock(head, 3);
    for (const CSliceTableRow& row : t.rows) {
        field(u"Ｎｏ", row.ditto ? (both ? QStringLiteral(" 〃") : QStringLiteral("〃"))
                                 : (both ? Cut(row.number, 0) : Whole(row.number)));
        field(u"ｈＬ", Cut(row.hL, 19));
        field(u"ｈＲ", Cut(row.hR, 20));
        field(u"ｄ", Fixed(row.d, 5));
        field(u"α", Fixed(row.alphaDeg, 2));
        // Exactly -1 marks a slice without a water height. It is compared directly, so the row
        // maker must store that very value.
        field(u"ｈｗ", row.hw == -1.0 ? kDash : Fixed(row.hw, 18));
        field(u"ｌ", Cut(row.l, 22));
        field(u"Ｗ", Cut(row.W, 32));
        field(u"ＮＮ", Cut(row.NN, 24));
        field(u"Ｕ", Cut(row.U, 31));
        // Rows flagged dashForces show dashes for resistance, sliding force and nα, while weight,
        // normal force and pore pressure are still printed.
        field(u"ＳＮ", row.dashForces ? kDash : Cut(row.SN, 28));
        field(u"ＴＮ", row.dashForces ? kDash : Cut(row.TN, 29));
        field(u"ｎαＮ", row.dashForces ? kDash : Cut(row.naN, 23));
        if (both) {
            field(u"ＮＱ", Cut(row.NQ, 24));
            field(u"ＳＱ", row.dashForces ? kDash : Cut(row.SQ, 28));
            field(u"ＴＱ", row.dashForces ? kDash : Cut(row.TQ, 29));
            field(u"ｎαＱ", row.dashForces ? kDash : Cut(row.naQ, 23));
        }
        field(u"ＲｕＬ", row.crackRow ? kDash : Cut(row.RuL, 27));
        field(u"ＲｕＲ", row.crackRow ? kDash : Cut(row.RuR, 27));
        if (job.m_nWordLine + 1 >= kSliceRowsPage) {
            job.WordBlock(foot);
            job.WordPageBreak();
            job.WordBlock(head);
            // The repeated head is placed without a line count, so the counter is set to the
            // head's 3 lines here. Leaving this out would shift the next break.
            job.m_nWordLine = 3;
        }
        job.WordBlock(data, 1);
    }

    const CSliceTableRow& sum = t.sum;
    // The subtotal row reuses the row's field names, so values of the last slice must be
    // overwritten; columns that cannot be summed get a dash.
    field(u"Ｎｏ", QStringLiteral("小計"));
    for (const char16_t* f : {u"ｈＬ", u"ｈＲ", u"α", u"ｈｗ"})
        field(f, kDash);
    field(u"ｄ", Cut(sum.d, 5));
    field(u"ｌ", Cut(sum.l, 22));
    field(u"Ｗ", Cut(sum.W, 32));
    field(u"ＮＮ", Cut(sum.NN, 24));
    field(u"ＮＱ", Cut(sum.NQ, 24));
    field(u"Ｕ", Cut(sum.U, 31));
    field(u"ＳＮ", Cut(sum.SN, 28));
    field(u"ＴＮ", Cut(sum.TN, 29));
    // nα has a subtotal only when it is taken from the crack. The seismic one further down also
    // needs the combined form.
    field(u"ｎαＮ", t.sumFromCrack ? Cut(sum.naN, 23) : kDash);
    if (both) {
        field(u"ＳＱ", Cut(sum.SQ, 28));
        field(u"ＴＱ", Cut(sum.TQ, 29));
    }
    field(u"ｎαＱ", t.sumFromCrack && both ? Cut(sum.naQ, 23) : kDash);
    field(u"ＲｕＬ", t.crackSection ? Cut(sum.RuL, 27) : kDash);
    field(u"ＲｕＲ", t.crackSection ? Cut(sum.RuR, 27) : kDash);
    job.WordBlock(data + QStringLiteral("＿Ｓｕｍ"));

    const int shinType = job.GetShinJanbuType();
    // A crack section ends with note 13 for SHIN-Janbu type 2, otherwise with note 12, or with
    // none when shinType0 is set. A section that is no crack but forms the upper end shows Q with
    // note 14.
    if (t.crackSection) {
        if (method == CALC_SHIN_JANBU && shinType == 2)
            job.WordBlock(QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿１３"));
        else if (!t.shinType0)
            job.WordBlock(QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿１２"));
    } else if (t.upperEnd) {
        field(u"Ｑ", Cut(t.q, 26));
        job.WordBlock(QStringLiteral("ＺＰ＿ＳｌｉｃｅＩｎｆｏ＿１４"));
    }
}

void CWordStable::WordSliceInfoNQ(int section, CSliceList* list) {
    WordSliceTable(m_job, section, true, false, list);
}

void CWordStable::WordSliceInfo(int section, bool seismic, CSliceList* list) {
    WordSliceTable(m_job, section, false, seismic, list);
}

// The picture is registered under its id before the block made for it is placed. The counts passed
// along, 1 for the title and 29 for the picture block, keep the page position.
void CWordStable::WordSlicePicture(const QString& pictureId, const QString& blockName) {
    WordBlock(QStringLiteral("ＺＰ＿ＳＬＩＣＥ＿ＤＡＮＭＥＮ＿ＴＩＴＬＥ"), 1);
    WordPicture(pictureId, QSize(1240, 760));
    WordBlock(blockName, 29);
}

// true is for the landscape slice-sum chapter: the portrait switch has to precede the explanation
// so that it lands on the new page form. false, used by the slice-detail item, leaves the
// orientation alone and places a different block.
void CWordStable::WordSlicePicExp(bool toPortrait) {
    if (toPortrait) {
        WordBlock(CWordOutputServer::kPortrait);
        WordBlock(QStringLiteral("ＺＰ＿ＳｌｉｃｅＰｉｃＥｘｐ＿０"));
    } else {
        WordBlock(QStringLiteral("ＺＰ＿ＳｌｉｃｅＰｉｃＥｘｐ＿２"));
    }
}
