/*
 * Prints the conditions and trial tables of three earthworks calculations by filling numbered
 * fields and then putting numbered form blocks that show them. Soil removal and counterweight fill
 * share one frame: the data block supplies case, mode and fixing choice, then the virtual
 * conditions and result steps run, and the fill class changes only the words, the material block
 * and the row budget. The road report has its own frame with the same order. Field numbers are
 * shared between the steps, so a block has to be put before a later step sets its fields again.
 */
#include "PrnAutoWorks.h"

#include "Case.h"
#include "PlanBlocks.h"
#include "PlanKickUp.h"
#include "Taisakukou.h"
#include "UnitFilter.h"
#include "WorksNumbers.h"

namespace {

const QString kHaidoJouken = QStringLiteral("HaidoJouken.zfm");
const QString kHaidoKekka = QStringLiteral("HaidoKekka.zfm");
const QString kMoridoJouken = QStringLiteral("MoridoJouken.zfm");
const QString kRoadCut = QStringLiteral("RoadCut.zfm");

// Rows a later page of a table takes before its footer and a new page.
constexpr int kLaterPageRows = 35;

// R: rounded, N: not rounded; blank for a missing value. isClass 1: digits is a unit class.
QString R(double v, int width, int digits, int isClass = 1) {
    return worksprint::RNum(v, width, digits, isClass);
}

QString N(double v, int width, int digits, int isClass = 1) {
    return worksprint::Num(v, width, digits, isClass);
}

// A gradient 1:n; blank when n is missing.
QString Gradient(const QString& n) {
    // The blank test trims but the result does not, so a number padded to its field width keeps
    // its padding after "1:".
    return n.trimmed().isEmpty() ? n : QStringLiteral("1:") + n;
}

// Turns a zero-based index into the printed number, so index 0 prints as 1.
QString RowNumber(int k) {
    QString out;
    CPrnDVK::FormatNum(k + 1, 4, 0, out, 0);
    return out;
}

// The position in each list is the stored method number. The head has only two methods, so number
// 2 or 3 finds no text there.
const QStringList kToeMethods{QStringLiteral("すべり面を延長"), QStringLiteral("水平からの角度指定"),
                              QStringLiteral("水平からの角度"), QStringLiteral("すべり面からの角度")};
const QStringList kHeadMethods{QStringLiteral("すべり面を延長"), QStringLiteral("水平からの角度指定")};

// An index outside the list gives an empty text, which callers treat as no method to print.
QString Pick(const QStringList& texts, int i) {
    return i >= 0 && i < texts.size() ? texts[i] : QString();
}

// The round of a value of a class, a missing value kept.
double RoundClass(double v, int valueClass) {
    // Rounding is skipped for a missing value so that it stays recognisable and still prints
    // blank.
    return IsValidValue(v) ? CUnitFilter::RoundUnit(v, valueClass) : v;
}

// The seismic flag of a case: 1 unless it is computed in the ordinary state only.
int SeismicFlag(const CCase* c) {
    return c && c->GetQuake() != 0 ? 1 : 0;
}

} // namespace

QString FillExtensionText(const CFillWorks& fill, int end, bool road) {
    static const QStringList kRoadToe{QStringLiteral("末端すべり面を延長"),
                                      QStringLiteral("水平からの角度指定"), QStringLiteral("水平からの角度"),
                                      QStringLiteral("すべり面末端からの角度")};
    static const QStringList kRoadHead{QStringLiteral("頭部すべり面を延長"),
                                       QStringLiteral("水平からの角度指定")};
    // The method number picks both the name and the source of the angle, so the order of all four
    // name lists has to match the stored numbers.
    const int method = end == 0 ? fill.m_nToeMethod : fill.m_nHeadMethod;
    const QString name =
        Pick(road ? (end == 0 ? kRoadToe : kRoadHead) : (end == 0 ? kToeMethods : kHeadMethods), method);
    double angle = end == 0 ? fill.m_dToeAngle : fill.m_dHeadAngle;
    // Method 2 ignores the stored angle and derives it from the fill's friction angle: φ = 20°
    // gives 45 - 10 = 35°. Without a valid φ the angle is missing and the name is printed alone.
    if (method == 2)
        angle = IsValidValue(fill.m_material.m_dPhi) ? CPlanKickUp::DefaultAngle(fill.m_material.m_dPhi)
                                                     : CPrnDVK::kNoData;
    // Method 0 extends the slip surface itself and has no angle of its own, so a stored angle left
    // from another method is not shown.
    if (name.isEmpty() || method == 0 || !IsValidValue(angle))
        return name;
    return name + QStringLiteral("  ") + R(angle, 7, 10).trimmed() + QStringLiteral("°");
}

void FillExtensionStrength(const CFillWorks& fill, int end, double& c, double& phi) {
    // The fallback replaces both values together, so a strength is never a mix of the extension's
    // c and the material's φ. Callers may therefore pass both variables unset.
    if (!(end == 0 ? fill.GetMattanKyoudo(c, phi) : fill.GetToubuKyoudo(c, phi))) {
        c = fill.m_material.m_dC;
        phi = fill.m_material.m_dPhi;
    }
}

QString RoadStageDirection(const CKiriMoriStage& stage) {
    // One valid value is enough to show a direction; the text is dropped only when gradient and
    // height are both missing.
    if (!IsValidValue(stage.m_dGradient) && !IsValidValue(stage.m_dHeight))
        return {};
    return stage.m_nDirection == 0 ? QStringLiteral("上方向") : QStringLiteral("下方向");
}

// Sets fields 38, 56, 59 to 66 and 70 to 77. Fields 38 and 56 have other meanings in the road
// report, so its centre block must be put before this call and its result head set up after it.
void SetFillMaterialItems(CPrnDVK& w, const CFillWorks& fill, bool road) {
    const CFillMaterial& m = fill.m_material;
    w.SetItem(38, w.m_strForceUnit);
    w.SetItem(56, w.m_strForceUnit);
    w.SetItem(70, QStringLiteral("地層"));
    w.SetItem(71, m.m_strName);
    w.SetItem(72, m.m_strSoilName);
    w.SetItem(73, R(m.m_dGammaT, 6, 16));
    w.SetItem(74, R(m.m_dGammaSat, 6, 15));
    w.SetItem(75, R(m.m_dPhi, 7, 10));
    // The tangent is derived here rather than stored, and a missing φ is passed on as missing
    // instead of going through the tangent.
    w.SetItem(76, R(IsValidValue(m.m_dPhi) ? CPrnDVK::TanDeg(m.m_dPhi) : CPrnDVK::kNoData, 8, 11));
    w.SetItem(77, R(m.m_dC, 7, 3));
    for (int k = 0; k < 2; ++k) {
        w.SetItem(59 + k, FillExtensionText(fill, k, road));
        double c, phi;
        FillExtensionStrength(fill, k, c, phi);
        // Three strength fields per end: the toe (k = 0) takes 61 to 63 and the head (k = 1) takes
        // 64 to 66, beside the method texts in 59 and 60.
        const int f = 61 + 3 * k;
        // The tangent comes from the unrounded φ, so it can differ in the last digit from the
        // tangent of the printed angle.
        const double tanPhi = IsValidValue(phi) ? CPrnDVK::TanDeg(phi) : CPrnDVK::kNoData;
        // The road format does not round by itself, so the value is rounded to its unit class
        // first.
        w.SetItem(f, road ? N(RoundClass(phi, 10), 7, 10) : R(RoundClass(phi, 10), 7, 10));
        w.SetItem(f + 1, R(tanPhi, 8, 11));
        w.SetItem(f + 2, road ? N(RoundClass(c, 3), 7, 3) : R(RoundClass(c, 3), 7, 3));
    }
}

// ---------------------------------------------------------------------------------------------
// Soil removal

CPrnAutoHaido::CPrnAutoHaido() {
    SetUnit();
}

// Has to succeed before any other step, since those read the data block, mode and fixing choice
// without checking them.
bool CPrnAutoHaido::Begin(CSlopeWorksData* data) {
    if (!data)
        return false;
    m_pData = data;
    if (data->m_pCase)
        SetCase(data->m_pCase);
    // Taken after the case is set, because the flag selects the seismic table blocks from that
    // case. A block without a case leaves the writer's current case in use.
    m_nQuake = SeismicFlag(m_pCase);
    // The mode indexes the parameter sets, the result tables and the block table, so a value
    // outside the range falls back to 0.
    m_nMode = data->m_nMode >= 0 && data->m_nMode < CSlopeWorksData::kModes ? data->m_nMode : 0;
    m_nFix = data->GetParam(m_nMode).m_nFix;
    return true;
}

void CPrnAutoHaido::Print() {
    if (m_pTaisakukou)
        PrintReport(m_pTaisakukou->GetHaidoData(), QStringLiteral("排土工計算"));
}

// The conditions and the table are virtual calls, which is how the fill report runs through this
// same frame with its own blocks and words.
void CPrnAutoHaido::PrintReport(CSlopeWorksData* data, const QString& title) {
    if (!Begin(data))
        return;
    m_strTitle = title;
    PutPageHead(0, 0);
    PutCaseMemo(0);
    PrintJouken();
    PutGyokan(2);
    PrintKekka();
}

// The mode tells which quantity varies: 0 base height, 1 base width, 2 height, 3 gradient. That
// quantity is left out of the fixed fields and described by minimum, maximum and step instead. The
// names in changeNames must follow the same order.
void CPrnAutoHaido::SetShapeItems(const QString& widthName, const QStringList& changeNames,
                                  const QString& pointName, const QString& heightName) {
    const CSlopeWorksParam& p = m_pData->GetParam(m_nMode);
    const int m = m_nMode;
    if (m != 3)
        SetItem(5, Gradient(R(p.m_dGradient, 7, 4, 0)));
    if (m != 2)
        SetItem(6, R(p.m_dHeight, m == 3 ? 7 : 8, 34));
    SetItem(7, R(p.m_dBermWidth, 8, 33));
    SetItem(8, R(p.m_dBermGradient, 8, 3, 0));
    if (m != 1)
        SetItem(9, R(p.m_dBaseWidth, 8, 33));
    // The range is formatted like the quantity it varies: class 33 for widths, class 34 for
    // heights, and in mode 3 four plain decimals without a unit class, since a gradient is a
    // ratio.
    const int rangeDigits = m == 1 ? 33 : 34;
    const int rangeClass = m == 3 ? 0 : 1;
    const double range[3] = {p.m_dMin, p.m_dMax, p.m_dStep};
    for (int k = 0; k < 3; ++k)
        SetItem(10 + k, R(range[k], 8, m == 3 ? 4 : rangeDigits, rangeClass));
    // Mode 1 has no given point, so its coordinates and name are not set.
    if (m != 1) {
        SetItem(13, R(p.m_dPointX, 8, 33));
        SetItem(14, R(p.m_dPointY, 8, 34));
        SetItem(18, pointName);
    }
    if (m != 0) {
        SetItem(15, R(p.m_dBaseHeight, 8, 34));
        SetItem(19, heightName);
    }
    SetItem(16, widthName);
    SetItem(17, changeNames.value(m));
    if (m == 1)
        SetItem(20, changeNames.value(1));
    if (m == 3)
        SetItem(21, changeNames.value(3));
}

void CPrnAutoHaido::SetJoukenItems() {
    SetShapeItems(QStringLiteral("基面幅"),
                  {QStringLiteral("基面高変化"), QStringLiteral("基面幅変化"), QStringLiteral("法高変化"),
                   QStringLiteral("法勾配変化")},
                  QStringLiteral("法肩"), QStringLiteral("基面高"));
}

void CPrnAutoHaido::PutShapeBlock() {
    // Rows are modes; the second column is for fixing choice 1. Mode 0 with choice 1 puts block 1,
    // any other choice puts block 2, while mode 1 has one block for both.
    static const char* const kBlocks[4][2] = {{"2", "1"}, {"3", "3"}, {"5", "4"}, {"7", "6"}};
    Put(kHaidoJouken, QString::fromLatin1(kBlocks[m_nMode][m_nFix == 1 ? 1 : 0]));
}

void CPrnAutoHaido::PrintJouken() {
    PutJoukenMidasi();
    PutAutoCase();
    SetJoukenItems();
    PutShapeBlock();
}

// Reuses field numbers of the shape conditions, such as 5 to 14, 16 and 20, so the shape block
// must already be put. With no trials the head and foot still print as an empty table.
void CPrnAutoHaido::PrintTable(int firstPageRows, const QStringList& variedNames, const QString& pointName,
                               const QString& widthName, const QString& volumeName) {
    PutKekkaMidasi();
    const bool shoulder = m_nMode == 1 || m_nFix == 1;
    // The table blocks come in groups of head, row and foot. Mode 0 without fixing choice 1 in a
    // seismic case gives 3 + 6 = 9, so head 9, row 10 and foot 11.
    const int first = (shoulder ? 0 : 3) + (m_nQuake ? 6 : 0);
    const QString head = QString::number(first), row = QString::number(first + 1),
                  foot = QString::number(first + 2);
    SetItem(0, variedNames.value(m_nMode));
    // The unit belongs to the varied column and is blank for a gradient.
    SetItem(20, m_nMode == 3 ? QString() : QStringLiteral("(m)"));
    SetItem(8, worksprint::ForcePerMetre(*this));
    SetItem(9, pointName + QStringLiteral(" X"));
    SetItem(10, pointName + QStringLiteral(" Y"));
    SetItem(11, widthName);
    SetItem(16, volumeName);
    Put(kHaidoKekka, head);
    const CRowArray<CSlopeWorksResult>& rows = m_pData->GetResult(m_nMode);
    int count = 0, budget = firstPageRows;
    for (int k = 0; k < rows.GetSize(); ++k) {
        // The number follows the trial index and not the printed rows: if the second of three
        // trials has no record, the rows read 1 and 3. A skipped trial does not use up the page
        // budget.
        SetItem(1, RowNumber(k));
        const CSlopeWorksResult* r = rows.GetAt(k);
        if (!r)
            continue;
        switch (m_nMode) {
        case 0:
            SetItem(2, R(r->m_dBaseHeight, 8, 34));
            break;
        case 1:
            SetItem(2, R(r->m_dBaseWidth, 8, 33));
            break;
        case 2:
            SetItem(2, R(r->m_dHeight, 8, 34));
            break;
        default:
            SetItem(2, Gradient(R(r->m_dGradient, 6, 4, 0)));
            break;
        }
        SetItem(3, R(r->m_dPointX, 8, 33));
        SetItem(4, R(r->m_dPointY, 8, 34));
        SetItem(5, N(r->m_dFsN, 8, 13));
        SetItem(6, N(r->m_dPrN, 8, 25));
        SetItem(7, R(r->m_dBaseWidth, 8, 33));
        SetItem(12, N(r->m_dFsQ, 8, 13));
        SetItem(13, N(r->m_dPrQ, 8, 25));
        SetItem(14, N(r->m_dVolume, 10, 33));
        // The test runs before a row is put, so a page takes one row more than its budget: 25
        // gives 26 rows, and later pages take 36. As a break only happens when another row
        // follows, no page ends up with an empty table.
        if (count > budget) {
            Put(kHaidoKekka, foot);
            NewPage(0, 0);
            SetItem(0, variedNames.value(m_nMode));
            Put(kHaidoKekka, head);
            count = 0;
            budget = kLaterPageRows;
        }
        Put(kHaidoKekka, row);
        ++count;
    }
    Put(kHaidoKekka, foot);
}

void CPrnAutoHaido::PrintKekka() {
    // The first budget is smaller than that of later pages because the table starts below the
    // conditions on the same page.
    PrintTable(25,
               {QStringLiteral("基面高"), QStringLiteral("基面幅"), QStringLiteral("法高"),
                QStringLiteral("法勾配")},
               QStringLiteral("法肩"), QStringLiteral("基面幅"), QStringLiteral("切土量"));
}

// ---------------------------------------------------------------------------------------------
// Counterweight fill

CPrnAutoMorido::CPrnAutoMorido() {
    SetUnit();
}

void CPrnAutoMorido::Print() {
    if (m_pTaisakukou)
        PrintReport(m_pTaisakukou->GetMoridoData(), QStringLiteral("押さえ盛土工計算"));
}

// Reads the fill block directly, so it relies on the report having found one. Material and shape
// use separate field numbers, which lets both be set before either block is put.
void CPrnAutoMorido::SetJoukenItems() {
    SetFillMaterialItems(*this, *m_pTaisakukou->GetMoridoData(), false);
    SetShapeItems(QStringLiteral("天端幅"),
                  {QStringLiteral("天端高変化"), QStringLiteral("天端幅変化"), QStringLiteral("法高変化"),
                   QStringLiteral("法勾配変化")},
                  QStringLiteral("法尻"), QStringLiteral("天端高"));
}

void CPrnAutoMorido::PrintJouken() {
    PutJoukenMidasi();
    PutAutoCase();
    SetJoukenItems();
    Put(kMoridoJouken, QStringLiteral("0"));
    PutGyokan(2);
    PutShapeBlock();
}

void CPrnAutoMorido::PrintKekka() {
    // The material block takes up more of the first page than in the soil removal report, hence
    // the smaller budget of 15, which admits 16 rows.
    PrintTable(15,
               {QStringLiteral("天端高"), QStringLiteral("天端幅"), QStringLiteral("法高"),
                QStringLiteral("法勾配")},
               QStringLiteral("法尻"), QStringLiteral("天端幅"), QStringLiteral("盛土量"));
}

// ---------------------------------------------------------------------------------------------
// Road cut and fill

CPrnAutoRoad::CPrnAutoRoad() {
    SetUnit();
}

void CPrnAutoRoad::Print() {
    CKiriMoriData* d = m_pTaisakukou ? m_pTaisakukou->GetKiriMoriData() : nullptr;
    if (!d)
        return;
    if (d->m_pCase)
        SetCase(d->m_pCase);
    m_nQuake = SeismicFlag(m_pCase);
    // Any stored mode other than 1 counts as 0, which keeps the index into the two mode records
    // valid.
    m_nMode = d->m_nMode == 1 ? 1 : 0;
    m_strTitle = QStringLiteral("道路切り盛り工計算");
    PutPageHead(0, 0);
    PutCaseMemo(0);
    PrintJouken();
    // The table starts on a fresh page, so one row budget serves the first and the later pages
    // alike.
    NewPage(0, 0);
    PrintKekka();
}

void CPrnAutoRoad::SetSideItems(int side) {
    const CKiriMoriData& d = *m_pTaisakukou->GetKiriMoriData();
    // The twelve stages are stored in threes alternating between the sides: the left side owns 0
    // to 2 and 6 to 8, the right side 3 to 5 and 9 to 11.
    static constexpr int kSide[2][6] = {{0, 1, 2, 6, 7, 8}, {3, 4, 5, 9, 10, 11}};
    SetItem(0, side == 0 ? QStringLiteral("左側") : QStringLiteral("右側"));
    for (int s = 0; s < 6; ++s) {
        const CKiriMoriStage& st = d.m_stage[static_cast<size_t>(kSide[side ? 1 : 0][s])];
        // Six fields per stage after the side name in field 0: stage s = 0 fills 1 to 6 and s = 5
        // fills 31 to 36.
        SetItem(6 * s + 1, Gradient(N(st.m_dGradient, 6, 4, 0)));
        SetItem(6 * s + 2, N(st.m_dHeight, 8, 34));
        SetItem(6 * s + 3, N(st.m_dBermWidth, 8, 33));
        SetItem(6 * s + 4, N(st.m_dBermGradient, 7, 3, 0));
        // INT_MIN marks a missing repeat count; the check keeps it from being printed as a number.
        SetItem(6 * s + 5, st.m_nRepeat == INT_MIN ? QString() : N(st.m_nRepeat, 4, 0, 0));
        SetItem(6 * s + 6, RoadStageDirection(st));
    }
}

void CPrnAutoRoad::SetCenterItems() {
    const CKiriMoriData& d = *m_pTaisakukou->GetKiriMoriData();
    if (m_nMode != 0 && m_nMode != 1)
        return;
    const CKiriMoriMode& m = d.m_mode[static_cast<size_t>(m_nMode)];
    SetItem(37, N(m.m_dLeftWidth, 8, 33));
    SetItem(38, N(m.m_dLeftGradient, 8, 3, 0));
    SetItem(39, N(m.m_dRightWidth, 8, 33));
    SetItem(40, N(m.m_dRightGradient, 8, 3, 0));
    SetItem(41, N(m.m_dGiven, 8, 34));
    // Mode 1 varies the centre's elevation and mode 0 its position, so the range takes the height
    // class or the width class. The label in field 45 names the other quantity, the one held
    // fixed.
    const int rangeClass = m_nMode == 1 ? 34 : 33;
    SetItem(42, N(m.m_dMin, 8, rangeClass));
    SetItem(43, N(m.m_dMax, 8, rangeClass));
    SetItem(44, N(m.m_dStep, 8, rangeClass));
    SetItem(45, m_nMode == 1 ? QStringLiteral("位置") : QStringLiteral("標高"));
    SetItem(46,
            m_nMode == 1 ? QStringLiteral("道路センター標高変化") : QStringLiteral("道路センター位置変化"));
}

void CPrnAutoRoad::PrintJouken() {
    PutJoukenMidasi();
    PutAutoCase();
    Put(kRoadCut, QStringLiteral("9"));
    // Both sides use the same fields 0 to 36, so each side's block is put before the next side is
    // set.
    for (int side = 0; side < 2; ++side) {
        SetSideItems(side);
        Put(kRoadCut, QStringLiteral("0"));
    }
    PutGyokan(2);
    SetCenterItems();
    Put(kRoadCut, QStringLiteral("1"));
    PutGyokan(2);
    // Must follow the centre block, because it overwrites field 38, the left gradient there, with
    // the force unit.
    SetFillMaterialItems(*this, *m_pTaisakukou->GetKiriMoriData(), true);
    Put(kMoridoJouken, QStringLiteral("0"));
}

void CPrnAutoRoad::PrintKekka() {
    PutKekkaMidasi();
    const CKiriMoriData& d = *m_pTaisakukou->GetKiriMoriData();
    const CRowArray<CKiriMoriResult>& rows = d.m_mode[static_cast<size_t>(m_nMode)].m_result;
    SetItem(55, m_nMode == 0 ? QStringLiteral("センター距離") : QStringLiteral("センター標高"));
    // Without trials only the heading is printed, with no table head or foot.
    if (rows.GetSize() == 0)
        return;
    SetItem(56, worksprint::ForcePerMetre(*this));
    // The flag is 0 or 1, so the blocks are 2, 3 and 4 for an ordinary case and 5, 6 and 7 for a
    // seismic one; blocks 0, 1 and 9 belong to the conditions.
    const QString head = QString::number(3 * m_nQuake + 2), row = QString::number(3 * m_nQuake + 3),
                  foot = QString::number(3 * m_nQuake + 4);
    Put(kRoadCut, head);
    int count = 0;
    for (int k = 0; k < rows.GetSize(); ++k) {
        SetItem(47, RowNumber(k));
        const CKiriMoriResult* r = rows.GetAt(k);
        if (!r)
            continue;
        SetItem(48, m_nMode == 0 ? R(r->m_dCentreX, 8, 33) : R(r->m_dCentreY, 8, 34));
        SetItem(49, R(r->m_dLeftX, 8, 33));
        SetItem(50, R(r->m_dLeftY, 8, 34));
        SetItem(51, R(r->m_dRightX, 8, 33));
        SetItem(52, R(r->m_dRightY, 8, 34));
        SetItem(53, N(r->m_dFsN, 8, 13));
        SetItem(54, N(r->m_dPrN, 9, 25));
        SetItem(57, N(r->m_dFsQ, 8, 13));
        SetItem(58, N(r->m_dPrQ, 9, 25));
        SetItem(81, N(r->m_dCutVolume, 10, 33));
        SetItem(82, N(r->m_dFillVolume, 10, 33));
        // Checked before the row is put, so every full page holds 36 rows.
        if (count > kLaterPageRows) {
            Put(kRoadCut, foot);
            NewPage(0, 0);
            Put(kRoadCut, head);
            count = 0;
        }
        Put(kRoadCut, row);
        ++count;
    }
    Put(kRoadCut, foot);
}
