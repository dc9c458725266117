// Print item 4 of the Word stability report: the effective-resistance chapter. The formula of the
// effective resisting force with the case's numbers and its load legend, then one page per quake
// state with the slice division and the effective-resistance diagram.
#include "WordStable.h"
#include "WordStableCalc.h"

#include "Case.h"
#include "ConditionList.h"
#include "Site.h"

namespace {

QString Zen(int n) {
    return CWordReportBase::ToZenkakuNo(n);
}
QString Load(int n) {
    return QStringLiteral("ＺＰ＿ＬｅｇｅｎｄＯｖｅｒＬｏａｄ＿") + Zen(n);
}
// A part number of the printed sheet as the full-width part of a block name.
QString Part(const QString& n) {
    return Zen(n.toInt());
}

} // namespace

// Runs the chapter in a fixed order: title and fixed heading block, the formula with its legend,
// then the picture pages. RuQuake() gives the state code that selects the formula layout here.
// WordRuPicture asks for it again itself, so both parts follow the same rule. Without a case
// nothing is printed.
void CWordStable::WordRu(int tansuiCaseNo) {
    if (!m_pCase)
        return;
    WordCaseTitle(QStringLiteral("有効抵抗力計算式"), false);
    WordBlock(QStringLiteral("ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿４"));
    WordRuSiki(MakeWordStable(m_job)->RuQuake(), 1);
    WordRuPicture(tansuiCaseNo);
}

// type is the RuQuake() code: 1 prints two formulas, one for each state, while 0 and 2 print a
// single one. The method works in two stages: first the formula blocks, then a separate
// calculation that decides whether a load legend follows.
void CWordStable::WordRuSiki(int type, int withLegend) {
    if (!m_pCase)
        return;
    const int method = m_nCalcKind;
    const int t = m_nShinJanbuType;
    const int q = m_pCase->GetQuake();
    // The case's own U switch counts only in word mode 2. In the other modes the pore-water term
    // is taken as present, and RuSikiBlockRule receives the negated flag.
    const bool u = m_nWordMode == 2 ? m_pCase->IsEnableU() != 0 : true;
    auto stable = MakeWordStable(m_job);
    QString second, third, last;
    CPrnStable::RuSikiBlockRule(method, type, !u, t, second, third, last);
    // Fields have to be filled before the blocks that show them are placed. GetSikiBlockName on
    // the next line also sets the pore-water fields, so both calls stay ahead of the first
    // WordBlock.
    SetSikiFields(type != 0, m_pCase);
    const QString P = GetSikiBlockName(method, m_nTansuiType, 2, stable->GetStrengthKind());
    WordBlock(P + Zen(0));
    // With both states each formula gets its own common block in front. The seismic formula is
    // skipped when the rule returns no third part, though its common block is still placed.
    if (type == 1) {
        WordBlock(QStringLiteral("ＺＰ＿ＰＣｏｍｍｏｎ＿０"));
        WordBlock(P + Part(second));
        WordBlock(QStringLiteral("ＺＰ＿ＰＣｏｍｍｏｎ＿１"));
        if (!third.isEmpty())
            WordBlock(P + Part(third));
    } else {
        WordBlock(P + Part(second));
    }
    if (withLegend) {
        WordLineGap(2);
        WordBlock(P + Part(last));
    }
    // SHIN-Janbu types 2 and 0 each add their own crack block, 11 or 12. Other types add nothing.
    if (method == CALC_SHIN_JANBU) {
        if (t == 2)
            WordBlock(P + Zen(11));
        else if (t == 0)
            WordBlock(P + Zen(12));
    }

    // This calculation serves the load legend alone, so it asks for calcFs and not for the
    // restraint force. The loads must be computed by CalcKaju before IsKajuExist can answer for
    // the state.
    auto calc = stable->MakeCalc(nullptr, CPrnStable::calcFs);
    if (!calc)
        return;
    calc->m_list.CalcKaju(Site().pConditionList, &calc->m_case);
    if (!calc->m_list.IsKajuExist(type))
        return;
    switch (method) {
    case CALC_BISHOP:
        // Bishop chooses its legend by the case's quake setting, not by type as the Fellenius
        // family does below.
        WordBlock(Load(q != 0 ? 10 : 9));
        break;
    case CALC_JANBU:
    case CALC_SHIN_JANBU:
        // Legend 1 belongs to SHIN-Janbu type 0 alone. Plain Janbu and the remaining SHIN-Janbu
        // types share legend 0.
        WordBlock(Load(method == CALC_SHIN_JANBU && t == 0 ? 1 : 0));
        break;
    case CALC_FELLENIUS:
    case CALC_MOD_FELLENIUS:
    case CALC_FELLENIUS_RA:
    case CALC_MOD_FELLENIUS_ROAD:
    case CALC_TSCHEBOTARIOFF:
        if (type != 0) {
            // A seismic legend starts a new page just when the case's quake setting is 1. With
            // setting 2 it follows the formula on the same page.
            if (q == 1)
                WordPageBreak();
            WordBlock(Load(method == CALC_TSCHEBOTARIOFF ? 8 : 4));
        } else {
            WordBlock(Load(method == CALC_TSCHEBOTARIOFF ? 7 : 3));
        }
        break;
    case CALC_FELLENIUS_LAND:
        WordBlock(Load(type != 0 ? 6 : 3));
        break;
    default: // ponding and the residential form: no legend
        break;
    }
}

// Code 1 passes both tests and gives two pages, marked (常時) and (地震時). Code 0 gives the first page
// and code 2 the second, each with the plain title. For case number 3, code 1 uses the pictures
// SLICE_RU_N3 and SLICE_RU_Q3.
void CWordStable::WordRuPicture(int tansuiCaseNo) {
    if (!m_pCase)
        return;
    const int qe = MakeWordStable(m_job)->RuQuake();
    const QString title = QStringLiteral("スライス分割図と有効抵抗力図");
    const QString n = QString::number(tansuiCaseNo);
    const QString part = QStringLiteral("＿") + Zen(tansuiCaseNo);
    if (qe == 0 || qe == 1) {
        WordPageBreak();
        WordCaseTitle(qe == 1 ? title + QStringLiteral("(常時)") : title, false);
        WordPicture(QStringLiteral("SLICE_RU_N") + n, QSize(1000, 950));
        WordBlock(QStringLiteral("ＺＰ＿Ｐｉｃｔｕｒｅ＿２") + part);
        // The picture block is placed without a line count, so its 27 lines are added by hand to
        // keep the page position right for what follows.
        m_nWordLine += 27;
    }
    if (qe == 1 || qe == 2) {
        WordPageBreak();
        WordCaseTitle(qe == 1 ? title + QStringLiteral("(地震時)") : title, false);
        WordPicture(QStringLiteral("SLICE_RU_Q") + n, QSize(1000, 950));
        WordBlock(QStringLiteral("ＺＰ＿Ｐｉｃｔｕｒｅ＿４") + part);
        m_nWordLine += 27;
    }
}
