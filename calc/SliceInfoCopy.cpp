/*
 * Turns computed slices into tab-separated text, one line per slice under one or more heading
 * lines. PrepareSliceCopy does the calculation and fills a CSliceCopyData; the table functions
 * then only read the lists and the Ru series. The standard and residential-land tables share
 * kHeadSlices and SliceFields, while the other two lay out their own columns. Headings and values
 * are written separately, so a column added to one has to be added at the same place in the other.
 * Ru belongs to slice boundaries, so a row takes two neighbouring points of the series.
 */
#include "SliceInfoCopy.h"

#include "Case.h"
#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "PathUtil.h"
#include "UnitFilter.h"

#include <QtCore/QStringList>

namespace {

QString F(const char* fmt, double v) {
    return QString::asprintf(fmt, v);
}

// "%.3lf" of a value, or "- " when it does not apply.
QString OrDash(double v, bool present) {
    // The dash keeps the cell filled, so the columns after it stay under their headings.
    return present ? F("%.3f", v) : QStringLiteral("- ");
}

// The decimals come from the unit class 27, so Ru follows the digits set for that class instead of
// a fixed format.
QString RuText(double v) {
    return GetFormatStr(v, 9, CUnitFilter::ValidDigit(27), QString());
}

// The fields No. to Te of the standard and the residential-land tables, each followed by "\t".
QString SliceFields(const CSlice& s, int number) {
    const RESULTSLICE& r = s.GetResult();
    // The slip line under this slice is an arc or a straight piece; y, Xc, Yc and R have a meaning
    // for an arc only and show a dash otherwise.
    const bool arc = s.GetArcFlag() != 0;
    const auto g = s.TotalJuushin(nullptr, 0);
    const auto a = s.TotalJuushinBtm(nullptr, 0);
    QStringList f;
    // The angle is held in radians and written twice: in degrees with three decimals, then in
    // radians with fifteen, so that a calculation from the pasted table loses little precision.
    f << QString::number(number) << F("%.3f", s.GetDepthLeft()) << F("%.3f", s.GetDepthRight())
      << F("%.3f", s.GetWidth()) << F("%.3f", s.GetLength()) << F("%.3f", s.GetAlpha() * 180.0 / DVK_PI)
      << F("%.15f", s.GetAlpha());
    // A negative water height means that there is none to show, so it becomes a dash; zero is a
    // valid height and is printed.
    const double hw = s.GetShowHwater(nullptr);
    f << OrDash(hw, hw >= 0.0) << OrDash(s.GetY(), arc);
    f << F("%.3f", g.x) << F("%.3f", g.y) << F("%.3f", a.x) << F("%.3f", a.y) << F("%.2f", s.GetC())
      << F("%.4f", s.GetPhi());
    f << OrDash(s.GetXc(), arc) << OrDash(s.GetYc(), arc) << OrDash(s.GetR(), arc);
    f << F("%.2f", s.GetArea()) << F("%.2f", s.GetWeight()) << F("%.2f", r.dNN) << F("%.2f", r.dNQ)
      << F("%.2f", r.dNe) << F("%.2f", r.dU);
    // State 0 is the ordinary and state 1 the seismic load, five components each, in the order qh,
    // qNv, qTv, qN, qT of the headings.
    for (int state = 0; state < 2; ++state) {
        double q[5];
        s.GetKaju(state, q[0], q[1], q[2], q[3], q[4]);
        for (double v : q)
            f << F("%.2f", v);
    }
    f << F("%.3f", r.dSN) << F("%.3f", r.dSQ) << F("%.3f", r.dTN) << F("%.3f", r.dTQ) << F("%.3f", r.dTe);
    // The closing tab lets a caller append its own columns directly; without it the first of them
    // would merge with Te.
    return f.join(QLatin1Char('\t')) + QLatin1Char('\t');
}

// Headings for the fields of SliceFields up to qT(Q). The five that follow, S to Te, are added by
// each table together with its own columns.
const QString kHeadSlices =
    QStringLiteral("No. \t h1 \t h2 \t d \t l \t α \t α(rad) \t hw \t y \t"
                   " Gx \t Gy \t Ax \t Ay \t c \t φ \t Xc \t Yc \t R \t A \t W \t"
                   " N(N) \t N(Q) \t Ne \t U \t"
                   " qh(N) \t qNv(N) \t qTv(N) \t qN(N) \t qT(N) \t qh(Q) \t qNv(Q) \t"
                   " qTv(Q) \t qN(Q) \t qT(Q) \t ");

} // namespace

// Runs the steps in the order they depend on each other: the driver gets its case, both lists are
// built, Fs is computed, and only then Ru, which takes Fs as input.
void PrepareSliceCopy(CSliceCopyData& d, CCase* pCase, CConditionList* pList,
                      const std::function<void(CSliceList&)>& build) {
    const bool seismic = pCase->GetQuake() != 0;
    d.drv.SetDataPtr(pCase, pList);
    d.drv.CreateCalc(pCase);
    // Two lists come from the same builder because the driver gets each by pointer and may write
    // to it; the Ru pass on ruList thus cannot disturb the slices that the table prints from list.
    build(d.list);
    build(d.ruList);
    d.drv.KeisanFsPr(&d.FsN, &d.FsQ, &d.PrN, &d.PrQ, pCase->m_dPlanFs, pCase->m_dPlanFsQuake, &d.list);
    // All three conditions must hold: a seismic case, a method other than Bishop or Janbu, and no
    // ponding mode. SliceTableFreeWater reads this flag again to decide on its last two columns.
    d.seismicRu = seismic && !pCase->IsCalcBishopJanbu() && !pCase->IsTansuiKeisanModeNow();
    d.drv.GetFullRu(&d.ruList, 0, d.FsN, d.ruN);
    // Emptied even when no seismic series follows, so a reused structure keeps no old values; RuAt
    // then yields DVK_NODATA for each index.
    d.ruQ.clear();
    if (d.seismicRu)
        d.drv.GetFullRu(&d.ruList, 1, d.FsQ, d.ruQ);
}

// The bounds check lets tables ask for points without testing first: an empty series, a negative
// index or one past the end gives DVK_NODATA. The second member of the pair is Ru, the first its
// x.
double RuAt(const std::vector<std::pair<double, double>>& ru, int i) {
    return i >= 0 && i < static_cast<int>(ru.size()) ? ru[static_cast<size_t>(i)].second : DVK_NODATA;
}

QString SliceTableStandard(const CSliceList& list, const std::vector<std::pair<double, double>>& ruN,
                           const std::vector<std::pair<double, double>>& ruQ) {
    QString text = kHeadSlices +
                   QStringLiteral(" S \t Se \t T(N) \t T(Q) \t Te \t Ru(L) \t Ru(R) \t RuQ(L) \t RuQ(R) \n");
    for (int i = 0; i < list.GetSize(); ++i) {
        text += SliceFields(*list.GetSlicePtr(i), i + 1);
        // Point i is the left side of slice i and point i + 1 its right side, so neighbouring rows
        // share a value. Three slices use points 0 to 3: the last row shows points 2 and 3.
        text += RuText(RuAt(ruN, i)) + QLatin1Char('\t') + RuText(RuAt(ruN, i + 1)) + QLatin1Char('\t') +
                RuText(RuAt(ruQ, i)) + QLatin1Char('\t') + RuText(RuAt(ruQ, i + 1)) + QLatin1Char('\n');
    }
    return text;
}

// Ends each row with the arm and moment columns where the standard table has Ru, so it needs no Ru
// series and works from the slice list alone.
QString SliceTableTakuchi(const CSliceList& list) {
    QString text = kHeadSlices + QStringLiteral(" S \t Se \t T(N) \t T(Q) \t Te \t") +
                   QStringLiteral(" H \t Rw \t Rr \t Re \t Rt \t WRw \t NRr \t HRe \t QtRt \t MR \t MD \n");
    for (int i = 0; i < list.GetSize(); ++i) {
        const CSlice& s = *list.GetSlicePtr(i);
        const RESULTSLICE& r = s.GetResult();
        QStringList f;
        // H has two decimals, the ten values after it three; their order must match the second
        // part of the heading.
        f << F("%.2f", r.dH);
        for (double v : {s.m_dRw, s.m_dRr, s.m_dRe, s.m_dRt, r.dWRw, r.dNRr, r.dHRe, r.dQtRt, r.dMR, r.dMD})
            f << F("%.3f", v);
        text += SliceFields(s, i + 1) + f.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

// Writes a summary block, two empty lines, four heading lines and then the slices. Both blocks
// grow to the right for a seismic case. pCase supplies the planned values and the seismic mode,
// pList only the three descriptive texts, which stay empty when it is null.
QString SliceTableFreeWater(const CSliceCopyData& d, CCase* pCase, CConditionList* pList) {
    const bool seismic = pCase->GetQuake() != 0;
    const CSliceList& list = d.list;
    // summary block
    const auto num = [](double v, int cls) {
        return GetFormatStr(CUnitFilter::RoundShown(v, cls), 9, CUnitFilter::ValidDigit(cls), QString());
    };
    // One summary line. Members left out of an initialiser stay empty strings, so the name lines
    // carry their text in the second cell and a line without a seismic value leaves that cell
    // blank.
    struct Line {
        QString label, sym, unit, ord, seis;
    };
    const QString e;
    const std::vector<Line> lines = {
        {QStringLiteral("現場名"), pList ? pList->m_strSiteName : e},
        {QStringLiteral("測線名"), pList ? pList->m_strLineName : e},
        {QStringLiteral("備考"), pList ? pList->m_strNote : e},
        {QStringLiteral("ケース名"), pCase->GetCaseName()},
        {},
        {QStringLiteral("安定解析式"), CCalcDriver::CalcNameFromCase(pCase)},
        {QStringLiteral("安全率"), QStringLiteral("Fs"), e, num(d.FsN, 13), num(d.FsQ, 13)},
        {QStringLiteral("計画安全率"), QStringLiteral("p.Fs"), e, num(pCase->m_dPlanFs, 13),
         num(pCase->m_dPlanFsQuake, 13)},
        {QStringLiteral("必要抑止力"), QStringLiteral("Pr"), QStringLiteral("(kN/m)"), num(d.PrN, 25),
         num(d.PrQ, 25)},
        {QStringLiteral("水平震度係数"), QStringLiteral("Kh"), e, QStringLiteral("-"), num(pCase->m_dKh, 21)},
        {QStringLiteral("すべり面長"), QStringLiteral("Σl"), QStringLiteral("(m)"),
         num(list.GetTotalL(), 22)},
        {QStringLiteral("すべり面の弦からの深さ"), QStringLiteral("b"), QStringLiteral("(m)"),
         num(list.GetJanbuB(), 5)},
        {QStringLiteral("すべり面の斜面弦長"), QStringLiteral("L"), QStringLiteral("(m)"),
         num(list.GetJanbuL(), 22)},
        {QStringLiteral("修正係数"), QStringLiteral("f0"), e, num(list.GetF0(), 9)},
        {QStringLiteral("スライス面積"), QStringLiteral("ΣA"), QStringLiteral("(m2)"),
         num(list.GetTotalA(), 1)},
        {QStringLiteral("地すべり抵抗力"), QStringLiteral("ΣS"), QStringLiteral("(kN/m)"),
         num(list.GetTotalS(), 28), num(list.GetTotalSe(), 28)},
        {QStringLiteral("地すべり力"), QStringLiteral("ΣT"), QStringLiteral("(kN/m)"),
         num(list.GetTotalT(), 29), num(list.GetTotalTTe(), 29)},
        {QStringLiteral("間隙水圧"), QStringLiteral("ΣU"), QStringLiteral("(kN/m)"),
         num(list.GetTotalU(), 31)},
        {QStringLiteral("浸透水圧"), QStringLiteral("ΣP"), QStringLiteral("(kN/m)"),
         num(list.GetTotalP(), 31)},
        {QStringLiteral("水圧外力"), QStringLiteral("Q"), QStringLiteral("(kN/m)"), num(list.GetQ(), 26)},
    };
    QString text;
    // The order of the lines matters here, because the seismic caption is tied to index 6, the Fs
    // line. Counting from 0, the empty separator line is 4 and the method name 5, so a line
    // inserted above Fs would move the caption.
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // An ordinary case writes four cells per line. A seismic one writes six: a caption cell,
        // filled on the Fs line only, and the seismic value.
        QStringList cells{l.label, l.sym, l.unit, l.ord};
        if (seismic)
            cells << (i == 6 ? QStringLiteral("(地震時)") : e) << l.seis;
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    text += QStringLiteral("\n\n");

    // slice table
    struct Col {
        // The heading is spread over four lines: title, subtitle, symbol and unit. Width and
        // decimals go to GetFormatStr for the values below.
        const char16_t *title, *sub, *sym, *unit;
        int width, decimals;
    };
    // Column order is shared with the array v below, index by index. The columns from 25 on are
    // the seismic ones, with the two seismic Ru columns last, so that a table can be shortened
    // simply by stopping earlier.
    static const Col cols[33] = {
        {u"", u"", u"No.", u"", 4, 0},
        {u"すべり面深さ", u"左側", u"h1", u"(m)", 8, 3},
        {u"", u"右側", u"h2", u"(m)", 8, 3},
        {u"スライス幅", u"", u"d", u"(m)", 8, 3},
        {u"すべり面長", u"", u"l", u"(m)", 8, 3},
        {u"すべり面", u"傾斜角", u"α", u"(°)", 7, 3},
        {u"水位からの", u"すべり面深さ", u"hw", u"(m)", 8, 3},
        {u"", u"", u"y", u"(m)", 8, 3},
        {u"重心位置", u"", u"Gx", u"(m)", 8, 3},
        {u"", u"", u"Gy", u"(m)", 8, 3},
        {u"粘着力", u"", u"c", u"(kN/m2)", 7, 2},
        {u"内部摩擦角", u"", u"φ", u"(°)", 8, 4},
        {u"面積", u"", u"A", u"(m2)", 7, 2},
        {u"スライスの", u"重量", u"W", u"(kN/m)", 7, 1},
        {u"浸透水圧の", u"傾斜角", u"θp", u"(°)", 5, 1},
        {u"浸透水圧", u"", u"P", u"(kN/m)", 6, 1},
        {u"間隙水圧", u"", u"U", u"(kN/m)", 6, 1},
        {u"荷重分力", u"水平方向", u"Qh", u"(kN/m)", 7, 1},
        {u"", u"鉛直(法線)", u"QNv", u"(kN/m)", 7, 1},
        {u"", u"鉛直(接線)", u"QTv", u"(kN/m)", 7, 1},
        {u"地すべり抵抗力", u"", u"S", u"(kN/m)", 9, 3},
        {u"", u"", u"nα", u"", 7, 4},
        {u"地すべり力", u"", u"T", u"(kN/m)", 9, 4},
        {u"有効抵抗力", u"左側", u"Ru", u"(kN/m)", 9, 1},
        {u"", u"右側", u"", u"(kN/m)", 9, 1},
        {u"荷重分力(地震時)", u"水平方向", u"Qh", u"(kN/m)", 7, 1},
        {u"", u"鉛直(法線)", u"QNv", u"(kN/m)", 7, 1},
        {u"", u"鉛直(接線)", u"QTv", u"(kN/m)", 7, 1},
        {u"地すべり抵抗力", u"(地震時)", u"Se", u"(kN/m)", 9, 3},
        {u"", u"", u"nα", u"", 7, 4},
        {u"地すべり力", u"(地震時)", u"TTe", u"(kN/m)", 9, 4},
        {u"有効抵抗力", u"左側", u"Ru", u"(kN/m)", 9, 1},
        {u"(地震時)", u"右側", u"", u"(kN/m)", 9, 1},
    };
    // 25 columns for an ordinary case, 31 for a seismic one without a Ru series, 33 with it. Both
    // the headings and the rows stop at n.
    const int n = !seismic ? 25 : (d.seismicRu ? 33 : 31);
    // Each pass writes one heading line across the columns: titles, subtitles, symbols, then
    // units.
    for (int part = 0; part < 4; ++part) {
        QStringList cells;
        for (int c = 0; c < n; ++c) {
            const Col& col = cols[c];
            const char16_t* t = part == 0 ? col.title : part == 1 ? col.sub : part == 2 ? col.sym : col.unit;
            cells << QString::fromUtf16(t);
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    // The two columns that may be blanked, hw and y, are both 8 wide, so one filler serves both.
    const QString blank8 = SameString(8, QStringLiteral(" "));
    for (int i = 0; i < list.GetSize(); ++i) {
        const CSlice& s = *list.GetSlicePtr(i);
        const RESULTSLICE& r = s.GetResult();
        double qN[5], qQ[5];
        s.GetKaju(0, qN[0], qN[1], qN[2], qN[3], qN[4]);
        s.GetKaju(1, qQ[0], qQ[1], qQ[2], qQ[3], qQ[4]);
        const auto g = s.TotalJuushin(pCase, 0);
        // the seepage force and its inclination count in Janbu's free-groundwater type only
        const bool seep = list.Params().nCalcKind == 5 && list.Params().nJanbuType == 1;
        // All 33 values are gathered for each slice, even when fewer are written; RuAt makes this
        // possible by accepting an empty seismic series.
        const double v[33] = {double(i + 1),
                              s.GetDepthLeft(),
                              s.GetDepthRight(),
                              s.GetWidth(),
                              s.GetLength(),
                              s.GetAlpha() * 180.0 / DVK_PI,
                              s.GetShowHwater(pCase),
                              s.GetY(),
                              g.x,
                              g.y,
                              s.GetC(),
                              s.GetPhi(),
                              s.GetArea(),
                              s.GetWeight(),
                              seep ? s.GetThetaP() * 180.0 / DVK_PI : DVK_NODATA,
                              seep ? s.GetSeepageP() : DVK_NODATA,
                              r.dU,
                              qN[0],
                              qN[1],
                              qN[2],
                              r.dSN,
                              s.GetNAlpha(0),
                              r.dTN,
                              RuAt(d.ruN, i),
                              RuAt(d.ruN, i + 1),
                              qQ[0],
                              qQ[1],
                              qQ[2],
                              r.dSQ,
                              s.GetNAlpha(1),
                              r.dTQ + r.dTe,
                              RuAt(d.ruQ, i),
                              RuAt(d.ruQ, i + 1)};
        QStringList cells;
        for (int c = 0; c < n; ++c) {
            // Index 6 is hw, where exactly -1 marks a slice without water, and index 7 is y, which
            // has no meaning off an arc. Both become blanks instead of a number.
            if ((c == 6 && v[c] == -1.0) || (c == 7 && s.GetArcFlag() == 0))
                cells << blank8;
            else
                cells << GetFormatStr(v[c], cols[c].width, cols[c].decimals, QString());
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

// Has its own heading and row format: the angle is given in degrees only. Values that do not apply
// stay numeric instead of turning into a dash.
QString SliceTableAnchor(const CSliceList& list, const std::vector<std::pair<double, double>>& ruN,
                         const std::vector<std::pair<double, double>>& ruQ) {
    QString text =
        QStringLiteral("No. \t h1 \t h2 \t d \t l \t α \t hw \t y \t") +
        QStringLiteral(
            " Gx \t Gy \t Ax \t Ay \t c \t φ \t Xc \t Yc \t r \t A \t W \t N(N) \t N(Q) \t Ne \t U \t") +
        QStringLiteral(" (N)Qh \t QNv \t QTv \t QN \t QT \t (Q)Qh \t QNv \t QTv \t QN \t QT \t ") +
        QStringLiteral(" S \t Se \t T(N) \t T(Q) \t Te \t Ru(L) \t Ru(R) \t RuQ(L) \t RuQ(R) \n");
    for (int i = 0; i < list.GetSize(); ++i) {
        const CSlice& s = *list.GetSlicePtr(i);
        const RESULTSLICE& r = s.GetResult();
        const bool arc = s.GetArcFlag() != 0;
        const auto g = s.TotalJuushin(nullptr, 0);
        const auto a = s.TotalJuushinBtm(nullptr, 0);
        QString line = QString::asprintf("%d\t", i + 1);
        line += QString::asprintf("%.3f\t%.3f\t%.3f\t", s.GetDepthLeft(), s.GetDepthRight(), s.GetWidth());
        // A slice off an arc writes -1 for y; the centre and radius below use -9999 in the same
        // case, so a reader of the table has to know both marks.
        line += QString::asprintf("%.3f\t%.3f\t%.3f\t%.3f\t", s.GetLength(), s.GetAlpha() * 180.0 / DVK_PI,
                                  s.GetShowHwater(nullptr), arc ? s.GetY() : -1.0);
        line += QString::asprintf("%.3f\t%.3f\t%.3f\t%.3f\t%.2f\t%.4f\t%.3f\t%.3f\t%.3f\t", g.x, g.y, a.x,
                                  a.y, s.GetC(), s.GetPhi(), arc ? s.GetXc() : -9999.0,
                                  arc ? s.GetYc() : -9999.0, arc ? s.GetR() : -9999.0);
        line += QString::asprintf("%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t", s.GetArea(), s.GetWeight(), r.dNN,
                                  r.dNQ, r.dNe, r.dU);
        for (int state = 0; state < 2; ++state) {
            double q[5];
            s.GetKaju(state, q[0], q[1], q[2], q[3], q[4]);
            line += QString::asprintf("%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t", q[0], q[1], q[2], q[3], q[4]);
        }
        line += QString::asprintf("%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t", r.dSN, r.dSQ, r.dTN, r.dTQ, r.dTe);
        // The same boundary rule as in the standard table: points i and i + 1 are the two sides of
        // slice i, and a missing seismic series gives DVK_NODATA texts.
        line += RuText(RuAt(ruN, i)) + QLatin1Char('\t') + RuText(RuAt(ruN, i + 1)) + QLatin1Char('\t') +
                RuText(RuAt(ruQ, i)) + QLatin1Char('\t') + RuText(RuAt(ruQ, i + 1)) + QLatin1Char('\n');
        text += line;
    }
    return text;
}
