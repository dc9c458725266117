// The effective-resisting-force chapter of the stability report: the formula of the effective
// resisting force with the case's numbers for each quake state, the surcharge legend, and one figure
// page per quake state with the slice division and the effective-resisting-force diagram.
#include "PrnStable.h"

namespace {

const QString kPicture = QStringLiteral("Picture.zfm");

} // namespace

// The quake state the chapter prints: ponding calculations and Bishop or Janbu print the ordinary
// state only.
int CPrnStable::RuQuake() const {
    if (!m_pCase || m_pCase->IsTansuiKeisanModeNow() || m_pCase->IsCalcBishopJanbu())
        return 0;
    return static_cast<int>(m_pCase->GetQuake());
}

void CPrnStable::PrintYuukouTeikou() {
    m_strTitle = QStringLiteral("有効抵抗力計算式");
    PutCaseMemo(0);
    PlaceBlock(QStringLiteral("FsPrRuBun.zfm"), QStringLiteral("4"));
    PrintRuSiki(RuQuake(), 1);
    PrintRuPicture();
}

void CPrnStable::RuSikiBlockRule(int kind, int quake, bool uOff, int shinJanbuType, QString& r1, QString& r2,
                                 QString& r3) {
    const int s = quake == 2 ? 1 : quake;
    const int w = uOff ? 4 : 0;
    r1.clear();
    r2.clear();
    r3.clear();
    if (kind == CALC_SHIN_JANBU) {
        // the second block of quake state 1 has no number: nothing is placed for it
        r1 = QString::number(s + 2 * shinJanbuType + 2);
        r3 = QStringLiteral("10");
    } else if (quake == 1) {
        r1 = QString::number(w + 2);
        r2 = QString::number(w + 3);
        r3 = QString::number(s + 4);
    } else {
        r1 = QString::number(s + w + 2);
        r3 = QString::number(s + 4);
    }
}

void CPrnStable::PrintRuSiki(int quake, int full) {
    const int t = m_nShinJanbuType;
    QString r1, r2, r3;
    RuSikiBlockRule(m_nCalcKind, quake, !IsWaterShown(), t, r1, r2, r3);
    SetSikiItems();
    const QString sheet = GetSikiFormName(m_nCalcKind, m_nTansuiType, 2);
    PlaceBlock(sheet, QStringLiteral("0"));
    if (quake == 1) {
        PlaceBlock(QStringLiteral("PCommon.zfm"), QStringLiteral("0"));
        PlaceBlock(sheet, r1);
        PlaceBlock(QStringLiteral("PCommon.zfm"), QStringLiteral("1"));
        if (!r2.isEmpty())
            PlaceBlock(sheet, r2);
    } else {
        PlaceBlock(sheet, r1);
    }
    if (full) {
        PutGyokan(2);
        PlaceBlock(sheet, r3);
    }
    if (m_nCalcKind == CALC_SHIN_JANBU) {
        if (t == 2)
            PlaceBlock(sheet, QStringLiteral("11"));
        else if (t == 0)
            PlaceBlock(sheet, QStringLiteral("12"));
    }
    auto calc = MakeCalc(nullptr, calcFs);
    PutOverLoadLegend(calc.get(), m_nCalcKind, 4000, 3000, true);
}

void CPrnStable::PrintRuPicture() {
    const int q = RuQuake();
    const QString title = QStringLiteral("スライス分割図と有効抵抗力図");
    if (q == 0 || q == 1) {
        NewPage(0);
        m_strTitle = q == 1 ? title + QStringLiteral("(常時)") : title;
        PutCaseMemo(0);
        PlaceBlock(kPicture, QStringLiteral("2"));
    }
    if (q == 1 || q == 2) {
        NewPage(0);
        m_strTitle = q == 1 ? title + QStringLiteral("(地震時)") : title;
        PutCaseMemo(0);
        PlaceBlock(kPicture, QStringLiteral("4"));
    }
}
