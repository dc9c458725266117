/*
 * Prints the conditions and the result tables of a repeated arc search. Print finds the arc case
 * and its active arc set, keeps the set's kind and the crack flag in members, and runs PrintJouken
 * before PrintKekka. That order matters: the condition printers record how many lines they took,
 * and PrintKekka turns those counts into the row budget of the first page. PrintKekka then sets
 * the quake flag, prints the method and caption blocks and chooses one of four tables. The static
 * helpers turn values into texts and row marks and put nothing on the page.
 */
#include "PrnRepeatArc.h"

#include "AnchorOption.h"
#include "Site.h"
#include "ArcCase.h"
#include "ArcSet.h"
#include "CalcDriver.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "RepMesh.h"
#include "RepeatList.h"
#include "RepeatSearch.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "Taisakukou.h"
#include "Tansui.h"

#include <cmath>

namespace {

const QString kJouken = QStringLiteral("EnkoJouken.zfm");
const QString kKekka = QStringLiteral("EnkoKekka.zfm");
const QString kKekka2 = QStringLiteral("EnkoKekka2.zfm");
const QString kKekka3 = QStringLiteral("EnkoKekka3.zfm");
const QString kKekka4 = QStringLiteral("EnkoKekka4.zfm");
const QString kKekkaAnchor = QStringLiteral("EnkoKekkaAnchor.zfm");

constexpr int kFirstPageRows = 15;
constexpr int kLaterPageRows = 35;    // a later page takes rows 0..35
constexpr int kRowAndFootSpace = 800; // a row and the table's foot

QString SoilName(const CShape* polygon) {
    // A null shape or one that is not a stratum fails the cast and yields an empty name.
    const auto* stratum = dynamic_cast<const CSpStratum*>(polygon);
    return stratum ? stratum->GetPropString(0) : QString();
}

const CShapeArray* PolygonsOf(const CCase* pCase, const CSite& site) {
    // The result is null without a case or an active topography, so callers test it before they
    // index polygons.
    const auto* topo =
        pCase ? dynamic_cast<const CSpTopograph*>(pCase->GetActiveShape(SHAPE_TOPOGRAPH, site.pConditionList))
              : nullptr;
    return topo ? topo->GetPolyArray() : nullptr;
}

bool Same(double value, double reference) {
    // The comparison is exact, so the reference must be the very value stored in the row and not a
    // rounded copy. Rows that tie are all marked, and an invalid reference matches no row, which
    // keeps rows without data unmarked.
    return IsValidValue(reference) && value == reference;
}

// A table value of a unit class, or "#########" when it lies outside the column's printable range.
QString CappedText(double v, bool overflow, int width, int cls) {
    // The caller decides about overflow because Fs, the two Pr values and the Fs with anchors have
    // separate limit tests.
    if (overflow)
        return CPrnRepeatArc::kOverflow;
    QString out;
    CPrnDVK::FormatNumBlank(v, width, cls, CPrnDVK::kNoData, out, 1);
    return out;
}

} // namespace

CPrnRepeatArc::CPrnRepeatArc() {
    SetUnit();
}

QString CPrnRepeatArc::R(double v, int width, int cls) const {
    QString out;
    FormatRoundBlank(v, width, cls, kNoData, out, 1);
    return out;
}

QString CPrnRepeatArc::N(double v, int width, int cls) const {
    QString out;
    FormatNumBlank(v, width, cls, kNoData, out, 1);
    return out;
}

QString CPrnRepeatArc::FsText(double fs, int width) {
    return CappedText(fs, IsFsOverflow(fs), width, 13);
}

QString CPrnRepeatArc::PrNText(double pr, int width) {
    // The test for a computed value comes before the overflow test. A value that was not computed
    // gets its own text, padded on the left to the column width.
    return IsRepValue(pr) ? CappedText(pr, IsPrNOverflow(pr), width, 25) : kNotComputed.rightJustified(width);
}

QString CPrnRepeatArc::PrQText(double pr, int width) {
    return IsRepValue(pr) ? CappedText(pr, IsPrQOverflow(pr), width, 25) : kNotComputed.rightJustified(width);
}

QString CPrnRepeatArc::AncFsText(double fs, int width) {
    return CappedText(fs, IsAncFsOverflow(fs), width, 13);
}

CTansui* CPrnRepeatArc::ActiveTansui(CTansuiArc* arc) {
    if (!arc)
        return nullptr;
    const CTansuiData* data = arc->GetTansuiData();
    // The falling and the rising levels are separate lists, and the same result index is used for
    // whichever one m_nFalling selects.
    return data->m_nFalling ? data->GetTansuiDown(data->m_nResultIndex)
                            : data->GetTansuiUp(data->m_nResultIndex);
}

CRepeatList* CPrnRepeatArc::RepeatListOf(const CArcCase* arcCase, const CSite& site) {
    // The arc case's own list takes precedence over the one of the site. Either can be missing, so
    // the result may be null.
    if (arcCase && arcCase->GetRepeatList())
        return arcCase->GetRepeatList();
    return site.pRepeatList;
}

QString CPrnRepeatArc::ResultTitle(const CArcCase& arcCase) {
    // The crack flag is tested first, so an arc case with both crack and anchor flags gets the
    // crack title.
    if (arcCase.m_nCrack)
        return QStringLiteral("繰り返し円弧(軟弱地盤の盛土亀裂)計算結果一覧");
    if (arcCase.m_nAnchor)
        return QStringLiteral("アンカー力を考慮した繰り返し円弧計算結果一覧");
    return QStringLiteral("繰り返し円弧計算結果一覧");
}

QStringList CPrnRepeatArc::GyakuStratumNames(const CArcCase* arcCase, const CCase* pCase, const CSite& site) {
    QStringList names;
    const CShapeArray* polygons = PolygonsOf(pCase, site);
    if (polygons && arcCase)
        for (int i = 0; i < polygons->GetSize(); ++i)
            if (arcCase->GetGyaku(i))
                names.append(SoilName(polygons->GetAt(i)));
    return names;
}

int CPrnRepeatArc::NotStratumNames(const CArcCase* arcCase, const CCase* pCase, const CSite& site,
                                   QStringList& names) {
    names.clear();
    const CRepeatList* list = RepeatListOf(arcCase, site);
    const int n = list && arcCase ? list->GetActiveNotStratumSize(arcCase) : 0;
    const CShapeArray* polygons = PolygonsOf(pCase, site);
    for (int i = 0; i < n; ++i) {
        const int index = list->GetActiveNotStratum(i, arcCase);
        // An index outside the polygon array adds no name but still counts in the result. With
        // three entries of which one is -1, names holds two texts and 3 is returned.
        if (polygons && index >= 0 && index < polygons->GetSize())
            names.append(SoilName(polygons->GetAt(index)));
    }
    return n;
}

QString CPrnRepeatArc::MeshOptionsText(const CArcSetRadius* set) {
    QString options;
    if (!set)
        return options;
    if (set->m_nHalfPitch == 1)
        options = QStringLiteral("ピッチ1/2のメッシュ作成");
    // -1 stands for tracing without a limit and a positive value is the number of rounds, so 3
    // gives "外周追跡する(3回)". An empty result tells PrintMesh to leave out the options block.
    if (set->m_nOuterTrace != 0) {
        if (!options.isEmpty())
            options += QStringLiteral("、");
        if (set->m_nOuterTrace == -1)
            options += QStringLiteral("外周追跡する(回数制限なし)");
        else if (set->m_nOuterTrace > 0)
            options += QStringLiteral("外周追跡する(%1回)").arg(set->m_nOuterTrace);
    }
    return options;
}

QStringList CPrnRepeatArc::RangeCaptions(int arcSetKind) {
    // Kind 0 varies the radius; any other kind gets the depth captions. PrintMesh asks for them
    // with kinds 0 and 1.
    if (arcSetKind == 0)
        return {QStringLiteral("半径の変化範囲"), QStringLiteral("開始半径"), QStringLiteral("終了半径")};
    return {QStringLiteral("地表から深度の変化範囲"), QStringLiteral("開始深度"), QStringLiteral("終了深度")};
}

// The names of the repeated-arc methods; any other method by the library's name.
QString CPrnRepeatArc::KeyMethodText(int formula) {
    switch (formula) {
    case 0:
        return QStringLiteral("Fellenius法");
    case 9:
        return QStringLiteral("Fellenius法(土地改良基準)");
    case 2:
        return QStringLiteral("修正Fellenius法");
    case 8:
        return QStringLiteral("修正Fellenius法(道路土工式)");
    case 7:
        return QStringLiteral("チェボタリオフ法");
    default:
        return CCalcDriver::CalcNameFromID(formula, 0, 0, 0);
    }
}

QString CPrnRepeatArc::PoreWaterText(const CRepeateKey& key) {
    // This method gets no pore water remark, whatever the key's flag says.
    if (key.m_nFormula == 7)
        return {};
    return key.m_nPoreWater == 0 ? QStringLiteral("間隙水圧無視") : QStringLiteral("間隙水圧考慮");
}

QString CPrnRepeatArc::TansuiMethodText(const CTansuiArc& arc) {
    return CCalcDriver::CalcNameFromID(1, arc.GetTansuiData()->GetMethodCode(), 0, 0);
}

QString CPrnRepeatArc::DrawdownText(const CCase& pCase) {
    if (pCase.m_bDrawdownStrata)
        return QStringLiteral("地層値");
    const double ratio = pCase.m_dResidualRatio;
    // The negated comparison sends zero, negative and NaN ratios to the dash. A ratio of 0.5
    // prints as 50.
    return !(ratio > 0) ? QStringLiteral("－") : QString::number(static_cast<int>(ratio * 100));
}

CPrnRepeatArc::RowMarks CPrnRepeatArc::MarksOfRow(const CRepMeshPoint& p, bool bothColumns, bool seismic,
                                                  double minFsN, double maxPrN, double minFsQ,
                                                  double maxPrQ) {
    RowMarks marks;
    // With one pair of columns just the state shown is compared; the flags of the other state keep
    // their defaults. PutRowMarkers depends on this when it joins the two states.
    if (bothColumns || !seismic) {
        marks.fsN = Same(p.m_dFs, minFsN);
        marks.prN = Same(p.m_dPr, maxPrN);
    }
    if (bothColumns || seismic) {
        marks.fsQ = Same(p.m_dFsQ, minFsQ);
        marks.prQ = Same(p.m_dPrQ, maxPrQ);
    }
    return marks;
}

int CPrnRepeatArc::CFaiMarkOfRow(const CRepMeshPoint& p, const CRepeateKey& key) {
    // The result is a block number of kKekka2: 8 marks a row that meets the reference c, 9 one
    // that meets the reference phi. 0 means no mark, and PrintKekkaCFai then puts none.
    if (key.m_nCFaiMode == 1 && Same(p.m_dC, key.m_dRefC))
        return 8;
    if (key.m_nCFaiMode == 0 && Same(p.m_dFai, key.m_dRefFai))
        return 9;
    return 0;
}

CPrnRepeatArc::CrackGeometry CPrnRepeatArc::CrackGeometryOf(const CArcCase& arcCase, const CSite& site) {
    CrackGeometry g;
    // The crack of the search is given by its depth below the ground or its line; its top and bottom
    // are the line's ends.
    const auto& line = arcCase.m_crackLine;
    // Two points are the least that give a line. With more points just the two ends count, so the
    // length is the straight distance between them and not the length along the line.
    if (line.size() >= 2) {
        g.line = true;
        g.xs = line.front().x;
        g.ys = line.front().y;
        g.xe = line.back().x;
        g.ye = line.back().y;
        const double dx = g.xe - g.xs, dy = g.ye - g.ys;
        // The absolute values keep the angle between 0 and 90 degrees whichever way the line was
        // drawn. From (0, 10) to (3, 6) the differences are 3 and -4, which gives about 53.13
        // degrees and a length of 5.
        g.angle = std::atan2(std::abs(dy), std::abs(dx)) * 180.0 / 3.14159265358979;
        g.length = std::hypot(dx, dy);
    } else {
        g.length = arcCase.m_dCrackDepth;
    }
    switch (arcCase.m_nCrackStrength) {
    case 3:
        g.strength = true;
        g.faiIsStrata = true;
        break;
    case 4:
    case 5:
        if (const CConditionList* list = site.pConditionList) {
            // Strength kinds 4 and 5 select pair 0 and pair 1 of the condition list. Without a
            // condition list the strength flag is not set and PrintCrackGeometry leaves the
            // strength items alone.
            const int pair = arcCase.m_nCrackStrength - 4;
            g.strength = true;
            g.c = list->m_dCrackC[pair];
            g.fai = list->m_dCrackFai[pair];
        }
        break;
    default:
        break;
    }
    return g;
}

CArcCase* CPrnRepeatArc::ArcCase() const {
    // The override lets a caller print an arc case other than the document's current one.
    if (m_pArcCaseOverride)
        return m_pArcCaseOverride;
    return m_pDoc ? m_pDoc->GetArcCase() : nullptr;
}

CArcCase* CPrnRepeatArc::TableArcCase() const {
    // A ponding arc that carries its own arc case supplies the rows and the contour kind of the
    // table from it. The conditions and headings still come from ArcCase.
    if (m_pTansuiArc && m_pTansuiArc->m_pArcCase)
        return m_pTansuiArc->m_pArcCase;
    return ArcCase();
}

// ---------------------------------------------------------------------------------------------
// Conditions

void CPrnRepeatArc::Print() {
    CArcCase* arcCase = ArcCase();
    CRepeatList* list = RepeatListOf(arcCase, Site());
    CArcSetRadius* set = list && arcCase ? list->GetActiveArcset(arcCase) : nullptr;
    // Without an active arc set nothing is printed, not even the title. Past this point arcCase is
    // known to be non-null.
    if (!set)
        return;
    // The request's case is the one printed; the set's own case is only a fallback (the search
    // dialog's case copy it points at does not outlive the dialog).
    if (!m_pCase)
        m_pCase = set->GetCase();
    // Both members have to be set before PrintJouken: PrintMesh chooses its block by the kind, and
    // PrintKekka later reads the crack flag for its row budget and for the crack block.
    m_nArcSetKind = set->GetKind();
    m_nCrackGeometry = arcCase->m_nCrackOn;
    m_strTitle = ResultTitle(*arcCase);
    PutCaseMemo(0);
    PrintJouken();
    PutGyokan(2);
    PrintKekka();
}

int CPrnRepeatArc::PrintForNewmark(CArcSetRadius* arcSet, CArcCase* arcCase) {
    if (!arcSet)
        return 0;
    if (!m_pCase)
        m_pCase = arcSet->GetCase();
    m_nArcSetKind = arcSet->GetKind();
    m_nCrackGeometry = arcCase ? arcCase->m_nCrackOn : 0;
    // The quake flag is cleared here because PrintKekka, which otherwise sets it from the key, is
    // not run on this path.
    SetQuake(0);
    m_strTitle = QStringLiteral("繰り返し円弧計算結果一覧");
    PutCaseMemo(0);
    PrintJouken();
    // Returns the lines used by the conditions, for the caller's own layout. Three excluded strata
    // together with a mesh options line give 12 + 6 = 18.
    return (m_nMeshOptions ? 12 : 10) + TableLines();
}

int CPrnRepeatArc::TableLines() const {
    int lines = 0;
    if (m_nStratumLines > 0)
        lines += m_nStratumLines * 4 / 3 + 2;
    if (m_nPassLines > 0)
        lines += m_nPassLines + 2;
    if (m_nNotLines > 0)
        lines += m_nNotLines + 2;
    return lines;
}

void CPrnRepeatArc::PrintJouken() {
    PutJoukenMidasi();
    const CArcCase* arcCase = ArcCase();
    // A ponding arc overrides the back calculation here, just as it does in PrintCaption and in
    // the choice of table in PrintKekka.
    if (arcCase && arcCase->m_nBackCalc && !m_pTansuiArc)
        PrintGyakuStratum();
    else
        PrintNotStratum();
    PrintPassLine();
    PrintNotLine();
    PrintRange();
    PrintMesh();
}

void CPrnRepeatArc::PrintGyakuStratum() {
    const CArcCase* arcCase = ArcCase();
    QStringList notPassing;
    NotStratumNames(arcCase, m_pCase, Site(), notPassing);
    SetItem(1, GyakuStratumNames(arcCase, m_pCase, Site()).join(QStringLiteral(", ")));
    SetItem(2, notPassing.join(QStringLiteral(", ")));
    Put(kJouken, QStringLiteral("13"));
    PutGyokan(2);
    // The names are joined into one block, so the count is 1 however many strata there are.
    m_nStratumLines = 1;
}

void CPrnRepeatArc::PrintNotStratum() {
    QStringList names;
    const int n = NotStratumNames(ArcCase(), m_pCase, Site(), names);
    // Stored before the early return, so that a count left by an earlier print does not shrink the
    // row budget.
    m_nStratumLines = n;
    if (n <= 0)
        return;
    Put(kJouken, QStringLiteral("3"));
    for (const QString& name : names) {
        SetItem(13, name);
        Put(kJouken, QStringLiteral("4"));
    }
    Put(kJouken, QStringLiteral("5"));
    PutGyokan(2);
}

void CPrnRepeatArc::PrintPassLine() {
    const CArcCase* arcCase = ArcCase();
    const CRepeatList* list = RepeatListOf(arcCase, Site());
    m_nPassLines =
        PrintArcLines(list && arcCase ? list->GetActivePassLineSize(arcCase) : 0, QStringLiteral("11"),
                      [&](int i) { return list->GetActivePassLine(i, arcCase); });
}

void CPrnRepeatArc::PrintNotLine() {
    const CArcCase* arcCase = ArcCase();
    const CRepeatList* list = RepeatListOf(arcCase, Site());
    m_nNotLines =
        PrintArcLines(list && arcCase ? list->GetActiveNotLineSize(arcCase) : 0, QStringLiteral("6"),
                      [&](int i) { return list->GetActiveNotLine(i, arcCase); });
}

// A table of pass or no-pass lines under its head block: name, start and end of each line.
int CPrnRepeatArc::PrintArcLines(int n, const QString& head,
                                 const std::function<const CArcNotLine*(int)>& line) {
    if (n <= 0)
        return n;
    Put(kJouken, head);
    for (int i = 0; i < n; ++i)
        if (const CArcNotLine* l = line(i)) {
            SetItem(14, l->GetName());
            SetItems(15, 16, R(l->m_ptStart.x, 8, 33), R(l->m_ptStart.y, 8, 34));
            SetItems(17, 18, R(l->m_ptEnd.x, 8, 33), R(l->m_ptEnd.y, 8, 34));
            Put(kJouken, QStringLiteral("7"));
        }
    Put(kJouken, QStringLiteral("8"));
    PutGyokan(2);
    return n;
}

void CPrnRepeatArc::PrintRange() {
    const CArcCase* arcCase = ArcCase();
    if (!arcCase)
        return;
    const CRepeateKey& key = arcCase->GetKey();
    // The block appears when at least one axis is limited. The limits of both axes are filled in,
    // and the circle shows which of them applies.
    if (!key.m_bRangeX && !key.m_bRangeY)
        return;
    const QString used = QStringLiteral("○");
    SetItem(1, key.m_bRangeX ? used : QString());
    SetItems(2, 3, R(key.m_dRangeXs, 8, 33), R(key.m_dRangeXe, 8, 33));
    SetItem(4, key.m_bRangeY ? used : QString());
    SetItems(5, 6, R(key.m_dRangeYs, 8, 34), R(key.m_dRangeYe, 8, 34));
    Put(kJouken, QStringLiteral("15"));
    PutGyokan(2);
}

void CPrnRepeatArc::PrintMesh() {
    CArcCase* arcCase = ArcCase();
    CRepeatList* list = RepeatListOf(arcCase, Site());
    // The figures come from the active set, while the block follows m_nArcSetKind, which the
    // caller took from its own set. The active set can therefore be missing here when
    // PrintForNewmark was given a set directly.
    const CArcSetRadius* set = list && arcCase ? list->GetActiveArcset(arcCase) : nullptr;
    // Fills items 0 to 6, which the blocks share except the one for kind 3. That kind is described
    // by two points and sets its items itself.
    auto mesh = [&](const CArcSetRadius& s) {
        SetItem(0, s.GetName());
        SetItems(1, 2, R(s.m_dXs, 8, 33), R(s.m_dYs, 8, 34));
        SetItems(3, 4, R(s.m_dXe, 8, 33), R(s.m_dYe, 8, 34));
        SetItems(5, 6, R(s.m_dXp, 8, 33), R(s.m_dYp, 8, 34));
    };
    QString block;
    if (m_nArcSetKind == 0 || m_nArcSetKind == 1) {
        block = QStringLiteral("0");
        if (set) {
            mesh(*set);
            SetItems(7, 8, R(set->m_dRs, 8, 33), R(set->m_dRe, 8, 33));
            SetItem(9, R(set->m_dRp, 8, 33));
        }
        const QStringList captions = RangeCaptions(m_nArcSetKind);
        SetItems(10, 11, captions[0], captions[1]);
        SetItem(12, captions[2]);
    } else if (m_nArcSetKind == 2) {
        block = QStringLiteral("1");
        if (set) {
            mesh(*set);
            SetItems(7, 8, R(set->m_dX2, 8, 33), R(set->m_dY2, 8, 34));
        }
    } else if (m_nArcSetKind == 3) {
        block = QStringLiteral("2");
        if (set) {
            SetItem(0, set->GetName());
            SetItems(1, 2, R(set->m_dX1, 8, 33), R(set->m_dY1, 8, 34));
            SetItems(3, 4, R(set->m_dX2, 8, 33), R(set->m_dY2, 8, 34));
            SetItems(7, 8, R(set->m_dRs, 8, 34), R(set->m_dRe, 8, 33));
            SetItem(9, R(set->m_dRp, 8, 34));
        }
    } else {
        block = QStringLiteral("10");
        if (set) {
            mesh(*set);
            SetItems(7, 8, R(set->m_dX1, 8, 33), R(set->m_dY1, 8, 34));
            SetItems(9, 20, R(set->m_dX2, 8, 33), R(set->m_dY2, 8, 34));
            SetItem(21, R(set->m_dRp, 8, 34));
        }
    }
    if (!set) {
        // Clears the items so that texts from an earlier block, such as the range block with items
        // 1 to 6, do not show up in this one.
        for (int i = 0; i <= 9; ++i)
            SetItem(i, QString());
        if (m_nArcSetKind == 4)
            SetItems(20, 21, QString(), QString());
    }
    Put(kJouken, block);

    const QString options = MeshOptionsText(set);
    SetItem(19, options);
    if (!options.isEmpty()) {
        PutGyokan(2);
        Put(kJouken, QStringLiteral("9"));
    }
    // Read later by PrintKekka, which takes two rows off the first page for the options, and by
    // PrintForNewmark.
    m_nMeshOptions = options.isEmpty() ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// Results

void CPrnRepeatArc::PrintKekka() {
    PutKekkaMidasi();
    CArcCase* arcCase = ArcCase();
    CRepeatList* list = RepeatListOf(arcCase, Site());
    // The printers called below dereference the arc case, and some of them the list as well,
    // without a test, so this check has to stay ahead of them.
    if (!list || !arcCase || !list->GetActiveArcset(arcCase))
        return;
    const CRepeateKey& key = arcCase->GetKey();
    // Has to come before PrintSikiName and the tables, which read the flag back through GetQuake
    // to choose blocks and columns.
    SetQuake(key.GetQuake() != 0 ? 1 : 0);
    SetItem(21, m_strForceUnit);
    if (arcCase->m_nCrack)
        PrintCrack();
    else
        PrintCrackGeometry();
    PrintSikiName();

    // Estimates how many rows fit under the blocks already printed. A crack line of 7 points costs
    // (7 + 2) / 3 = 3 rows, so 15 becomes 12. With no crack block at all 5 rows are gained: mesh
    // options and three excluded strata then give 13 + 5 - 6 = 12.
    int budget = m_nMeshOptions ? kFirstPageRows - 2 : kFirstPageRows;
    if (arcCase->m_nCrack && !arcCase->m_nCrackDepthMode)
        budget -= (static_cast<int>(arcCase->m_crackLine.size()) + 2) / 3;
    else if (!arcCase->m_nCrack && m_nCrackGeometry == 0)
        budget += 5;
    budget -= TableLines();
    // With so few rows left the caption and the table start together on a new page, under a budget
    // for that page.
    if (budget < 3) {
        NewPage(0);
        budget = 31;
    }
    m_nLineBudget = budget;

    PrintCaption();
    // The order settles mixed flags: a ponding arc comes before the back calculation, and that
    // before the anchor table.
    if (m_pTansuiArc)
        PrintKekkaTansui();
    else if (arcCase->m_nBackCalc)
        PrintKekkaCFai();
    else if (arcCase->m_nAnchor)
        PrintKekkaAnchor();
    else
        PrintKekkaTable();
}

void CPrnRepeatArc::BreakBeforeRow(const QString& form, const QString& head, const QString& foot, int& rows,
                                   bool& broken) {
    // the line budget counts the blocks above the table; what the engine has left decides as well, so
    // no row goes over to a page of its own without the table's head
    if ((rows > m_nLineBudget && !broken) || rows > kLaterPageRows ||
        (rows > 0 && IsShortOfSpace(kRowAndFootSpace))) {
        Put(form, foot);
        NewPage(0);
        Put(form, head);
        rows = 0;
        broken = true;
    }
}

void CPrnRepeatArc::PutRowMarkers(const RowMarks& marks, bool bothColumns) {
    // The four marks are independent here, as one row may hold the extreme of both states. The
    // seismic marks come from kKekka and the ordinary ones from kKekka2.
    if (bothColumns) {
        if (marks.fsQ)
            Put(kKekka, QStringLiteral("12"), 0);
        if (marks.prQ)
            Put(kKekka, QStringLiteral("13"), 0);
        if (marks.fsN)
            Put(kKekka2, QStringLiteral("0"), 0);
        if (marks.prN)
            Put(kKekka2, QStringLiteral("1"), 0);
        return;
    }
    // the one pair of columns: the seismic values with the seismic flag, else the ordinary ones
    if (marks.fsN || marks.fsQ)
        Put(kKekka, QStringLiteral("10"), 0);
    if (marks.prN || marks.prQ)
        Put(kKekka, QStringLiteral("11"), 0);
}

void CPrnRepeatArc::PrintKekkaTable() {
    CArcCase* arcCase = ArcCase();
    // The case decides between one and two pairs of columns, while the printer's own quake flag
    // says which state a single pair is marked for. Without a case the table has one pair.
    const int quake = m_pCase ? static_cast<int>(m_pCase->GetQuake()) : 0;
    PrintArcTable(arcCase, quake == 1, GetQuake() != 0, quake == 2, arcCase->GetMinFs(FALSE),
                  arcCase->GetMaxPr(FALSE), arcCase->GetMinFs(TRUE), arcCase->GetMaxPr(TRUE));
}

// The rows of a plain or ponding table (both column pairs: blocks 6-8, else 3-5) with the least Fs and
// greatest Pr marked; a seismic-only row shows its seismic values in the one pair. Then the contour
// figure of the arc case.
void CPrnRepeatArc::PrintArcTable(CArcCase* arcCase, bool bothColumns, bool seismic, bool seismicOnly,
                                  double minFsN, double maxPrN, double minFsQ, double maxPrQ) {
    const int first = bothColumns ? 6 : 3;
    const QString head = QString::number(first), row = QString::number(first + 1),
                  foot = QString::number(first + 2);
    std::vector<CRepMeshPoint*> results;
    if (CRepeatList* list = RepeatListOf(arcCase, Site()))
        list->GetActiveResult(arcCase, results);
    Put(kKekka, head);
    int rows = 0, number = 0;
    bool broken = false;
    for (const CRepMeshPoint* p : results) {
        if (!p)
            continue;
        // Has to run before the row's items are set, since it may put the foot and a new head
        // first.
        BreakBeforeRow(kKekka, head, foot, rows, broken);
        QString no;
        // The number runs on across pages, whereas rows starts again at each break. Null results
        // are skipped without using up a number.
        FormatRound(++number, 4, 0, no, 0);
        SetItem(14, no);
        SetItems(15, 16, R(p->m_dX, 8, 33), R(p->m_dY, 8, 34));
        SetItems(17, 20, R(p->m_dR, 8, 33), R(p->m_dDepth, 8, 34));
        if (seismicOnly) {
            // Items 18 and 19 are the first pair of columns. A seismic-only case puts its seismic
            // values there, while the other branch keeps those in items 23 and 22.
            SetItems(18, 19, FsText(p->m_dFsQ), PrQText(p->m_dPrQ));
        } else {
            SetItems(18, 19, FsText(p->m_dFs), PrNText(p->m_dPr));
            SetItems(23, 22, FsText(p->m_dFsQ), PrQText(p->m_dPrQ));
        }
        // The marks are put ahead of the row block they belong to.
        PutRowMarkers(MarksOfRow(*p, bothColumns, seismic, minFsN, maxPrN, minFsQ, maxPrQ), bothColumns);
        Put(kKekka, row);
        ++rows;
    }
    Put(kKekka, foot);
    const int contour = arcCase ? arcCase->GetKey().m_nContourKind : -1;
    if (contour == 0)
        Put(kKekka, QStringLiteral("9"));
    else if (contour == 1)
        Put(kKekka, QStringLiteral("14"));
}

void CPrnRepeatArc::PrintKekkaCFai() {
    CArcCase* arcCase = ArcCase();
    const CRepeateKey& key = arcCase->GetKey();
    std::vector<CRepMeshPoint*> results;
    RepeatListOf(arcCase, Site())->GetActiveResult(arcCase, results);
    SetItem(21, m_strForceUnit);
    Put(kKekka2, QStringLiteral("5"));
    int rows = 0, number = 0;
    bool broken = false;
    for (const CRepMeshPoint* p : results) {
        if (!p)
            continue;
        // This table breaks pages itself instead of calling BreakBeforeRow, because its head needs
        // the force unit in item 21. The rows use the same item for a strength, so the unit has to
        // be set again before each head.
        if ((rows > m_nLineBudget && !broken) || rows > kLaterPageRows) {
            Put(kKekka2, QStringLiteral("7"));
            NewPage(0);
            SetItem(21, m_strForceUnit);
            Put(kKekka2, QStringLiteral("5"));
            rows = 0;
            broken = true;
        }
        QString no;
        FormatRound(++number, 4, 0, no, 0);
        SetItem(14, no);
        SetItems(15, 16, R(p->m_dX, 8, 33), R(p->m_dY, 8, 34));
        SetItems(17, 20, R(p->m_dR, 7, 33), R(p->m_dDepth, 7, 34));
        SetItems(21, 22, R(p->m_dC0, 8, 3), R(p->m_dFai0, 8, 10));
        SetItem(23, R(p->m_dTanFai0, 9, 11));
        SetItems(24, 25, N(p->m_dC, 8, 3), N(p->m_dFai, 8, 10));
        SetItem(18, N(p->m_dFsRef, 9, 13));
        if (const int mark = CFaiMarkOfRow(*p, key))
            Put(kKekka2, QString::number(mark), 0);
        Put(kKekka2, QStringLiteral("6"));
        ++rows;
    }
    Put(kKekka2, QStringLiteral("7"));
}

void CPrnRepeatArc::PrintKekkaTansui() {
    const CTansui* level = ActiveTansui(m_pTansuiArc);
    // Without an active level no table is printed, not even its head.
    if (!level)
        return;
    const bool seismic = GetQuake() != 0;
    // The extremes come from the active level and not from the arc case. With the quake flag set
    // both pairs are shown, else the ordinary pair alone, so the table is never treated as seismic
    // only.
    PrintArcTable(TableArcCase(), seismic, seismic, false, level->m_dMinFsN, level->m_dMaxPrN,
                  level->m_dMinFsQ, level->m_dMaxPrQ);
}

CAncOptionDriver* CPrnRepeatArc::AnchorDriver() const {
    // The driver is handed out for method 22 alone. In other cases PrintKekkaAnchor prints nothing
    // and PrintCaption falls back to block 14.
    return m_pTaisakukou && m_pTaisakukou->GetMethod() == 22 ? m_pTaisakukou->GetAncOptionDriver() : nullptr;
}

// The arcs of the search with the anchor force of the anchor option's last check: the anchor check
// (blocks 3-5) marks the greatest Pr and least Fs with anchors of the state shown, the other modes
// (6-8) the least ordinary Fs with anchors. The restraint kind leaves out the component it has not.
void CPrnRepeatArc::PrintKekkaAnchor() {
    const CAncOptionDriver* driver = AnchorDriver();
    if (!driver)
        return;
    CArcCase* arcCase = ArcCase();
    const bool check = driver->m_nMode == CAnchorOption::modeCheck;
    const QString head = check ? QStringLiteral("3") : QStringLiteral("6");
    const QString row = check ? QStringLiteral("4") : QStringLiteral("7");
    const QString foot = check ? QStringLiteral("5") : QStringLiteral("8");
    const int quake = m_pCase ? static_cast<int>(m_pCase->GetQuake()) : 0;
    const bool seismic = GetQuake() != 0;
    double minFsN = 0, minAncN = 0, minFsQ = 0, minAncQ = 0;
    // Each call returns two minima for one state; the second is compared with the Fs with anchors
    // when the rows are marked.
    arcCase->GetMinFs2(minFsN, minAncN, FALSE);
    arcCase->GetMinFs2(minFsQ, minAncQ, TRUE);
    const double maxPrN = arcCase->GetMaxPr(FALSE), maxPrQ = arcCase->GetMaxPr(TRUE);
    const int restraint = driver->m_data.m_nRestraint;
    std::vector<CRepMeshPoint*> results;
    RepeatListOf(arcCase, Site())->GetActiveResult(arcCase, results);
    Put(kKekkaAnchor, head);
    int rows = 0, number = 0;
    bool broken = false;
    for (const CRepMeshPoint* p : results) {
        if (!p)
            continue;
        BreakBeforeRow(kKekkaAnchor, head, foot, rows, broken);
        QString no;
        FormatRound(++number, 4, 0, no, 0);
        SetItem(14, no);
        SetItems(15, 16, R(p->m_dX, 8, 33), R(p->m_dY, 8, 34));
        SetItems(17, 20, R(p->m_dR, 8, 33), R(p->m_dDepth, 7, 34));
        if (quake == 2) {
            SetItems(18, 19, FsText(p->m_dFsQ), PrQText(p->m_dPrQ, 8));
            SetItem(26, AncFsText(p->m_dAncFsQ));
        } else {
            SetItems(18, 19, FsText(p->m_dFs), PrNText(p->m_dPr, 8));
            SetItem(26, AncFsText(p->m_dAncFs));
            SetItems(23, 22, FsText(p->m_dFsQ), PrQText(p->m_dPrQ, 8));
            SetItem(27, AncFsText(p->m_dAncFsQ));
        }
        // Restraint 1 puts a dash in item 29 and restraint 0 a dash in item 30; any other value
        // shows both components.
        SetItem(29, restraint == 1 ? QStringLiteral("     -") : R(p->m_dPCos, 8, 39));
        SetItem(30, restraint == 0 ? QStringLiteral("     -") : R(p->m_dPSinTan, 8, 39));
        if (check) {
            if (seismic ? Same(p->m_dPrQ, maxPrQ) : Same(p->m_dPr, maxPrN))
                Put(kKekkaAnchor, QStringLiteral("11"), 0);
            if (seismic ? Same(p->m_dAncFsQ, minAncQ) : Same(p->m_dAncFs, minAncN))
                Put(kKekkaAnchor, QStringLiteral("2"), 0);
        } else if (Same(p->m_dAncFs, minAncN)) {
            Put(kKekkaAnchor, QStringLiteral("14"), 0);
        }
        Put(kKekkaAnchor, row);
        ++rows;
    }
    Put(kKekkaAnchor, foot);
    const int contour = arcCase->GetKey().m_nContourKind;
    // The contour blocks belong to kKekka, not to the anchor form used for the rows.
    if (contour == 0)
        Put(kKekka, QStringLiteral("9"));
    else if (contour == 1)
        Put(kKekka, QStringLiteral("14"));
}

void CPrnRepeatArc::PrintCrack() {
    const CArcCase* arcCase = ArcCase();
    if (arcCase->m_nCrackDepthMode) {
        SetItem(31, R(arcCase->m_dCrackDepth, 8, 34));
        Put(kKekka3, QStringLiteral("0"));
        Put(kKekka3, QStringLiteral("1"));
    } else {
        Put(kKekka3, QStringLiteral("0"));
        Put(kKekka3, QStringLiteral("2"));
        const auto& points = arcCase->m_crackLine;
        const int n = static_cast<int>(points.size());
        // Rounds up, as three points share a row: 7 points need 3 rows. PrintKekka uses the same
        // formula for its budget, so the two have to change together.
        const int rowCount = (n + 2) / 3;
        for (int r = 0; r < rowCount; ++r) {
            // The space is checked before a row, and the table head is repeated on the new page so
            // that the points stay under their captions.
            if (IsShortOfSpace(1800)) {
                NewPage(0);
                Put(kKekka3, QStringLiteral("2"));
            }
            // Clears the three cells first, since a row with fewer points would otherwise repeat
            // those of the row before.
            for (int f = 30; f <= 38; ++f)
                SetItem(f, QString());
            for (int c = 0; c < 3; ++c) {
                // The points run down the columns. With 7 points and 3 rows, row 0 takes indexes
                // 0, 3 and 6, printed as numbers 1, 4 and 7. Row 1 takes 1 and 4, and its third
                // cell stays blank because 7 is past the end.
                const int index = r + c * rowCount;
                if (index >= n)
                    continue;
                SetItem(30 + c * 3, QString::number(index + 1));
                SetItems(31 + c * 3, 32 + c * 3, R(points[static_cast<size_t>(index)].x, 8, 33),
                         R(points[static_cast<size_t>(index)].y, 8, 34));
            }
            Put(kKekka3, QStringLiteral("3"));
        }
        Put(kKekka3, QStringLiteral("4"));
    }
    PutGyokan(2);
}

void CPrnRepeatArc::PrintCrackGeometry() {
    if (m_nCrackGeometry != 1)
        return;
    const CrackGeometry g = CrackGeometryOf(*ArcCase(), Site());
    if (g.line) {
        SetItems(0, 1, R(g.xs, 8, 33), R(g.ys, 8, 34));
        SetItems(4, 5, R(g.xe, 8, 33), R(g.ye, 8, 34));
        SetItems(2, 3, R(g.angle, 8, 10), R(g.length, 8, 34));
    } else {
        // With a depth alone there are no end points or angle, so their items are emptied and the
        // depth goes where the length would stand.
        for (int f = 0; f <= 5; ++f)
            SetItem(f, QString());
        SetItem(3, R(g.length, 8, 34));
    }
    if (g.strength)
        SetItems(24, 25, R(g.c, 8, 3), g.faiIsStrata ? QStringLiteral(" 地層値 ") : R(g.fai, 8, 10));
    Put(kKekka, QStringLiteral("0"));
    PutGyokan(2);
}

void CPrnRepeatArc::PrintSikiName() {
    const CArcCase* arcCase = ArcCase();
    const CRepeateKey& key = arcCase->GetKey();
    const int quake = m_pCase ? static_cast<int>(m_pCase->GetQuake()) : 0;
    if (m_pTansuiArc) {
        SetItem(8, TansuiMethodText(*m_pTansuiArc));
        if (m_pCase) {
            // For a ponding arc the planned safety factors, the water level and the seismic
            // coefficient come from the case; the other branch takes its values from the search
            // key.
            SetItems(6, 7, R(m_pCase->m_dPlanFs, 8, 14), R(m_pCase->m_dPlanFsQuake, 8, 14));
            SetItems(9, 10, R(m_pCase->m_dWL, 8, 34), R(m_pCase->m_dKh, 8, 21));
            SetItem(11, DrawdownText(*m_pCase));
        }
        Put(kKekka2, GetQuake() != 0 ? QStringLiteral("13") : QStringLiteral("12"));
    } else {
        SetItem(8, KeyMethodText(key.m_nFormula));
        SetItem(9, PoreWaterText(key));
        if (arcCase->m_nBackCalc) {
            SetItem(6, R(key.m_dAssumedFs, 8, 14));
            // The seismic coefficient is added to a back calculation just for a seismic-only case,
            // which has its own block.
            if (quake == 2) {
                SetItem(10, R(key.m_dKh, 8, 21));
                Put(kKekka4, QStringLiteral("3"));
            } else {
                Put(kKekka2, QStringLiteral("3"));
            }
        } else {
            SetItems(6, 7, R(key.m_dPlanFsN, 8, 14), R(key.m_dPlanFsQ, 8, 14));
            SetItem(10, R(key.m_dKh, 8, 21));
            // The printer's flag separates the ordinary state first. Of the seismic reports, a
            // case with quake 2 shows its state alone and the rest use the block for both.
            if (GetQuake() == 0)
                Put(kKekka, QStringLiteral("2"));
            else if (quake == 2)
                Put(kKekka4, QStringLiteral("1"));
            else
                Put(kKekka, QStringLiteral("1"));
        }
    }
    PutGyokan(2);
}

void CPrnRepeatArc::PrintCaption() {
    const CArcCase* arcCase = ArcCase();
    const CRepeateKey& key = arcCase->GetKey();
    // The back calculation table has columns for c and phi instead of Fs and Pr, so it gets other
    // captions and its own block.
    if (arcCase->m_nBackCalc && !m_pTansuiArc) {
        SetItems(11, 12, key.GetPrintMoji_C0(), key.GetPrintMoji_Fai0());
        SetItem(13, key.GetPrintMoji_Depth());
        Put(kKekka2, QStringLiteral("4"));
        return;
    }
    SetItem(11, key.GetPrintMoji_Fs());
    if (arcCase->m_nAnchor)
        SetItem(15, key.GetPrintMoji_AncFs());
    // The rows reuse items 14 and 15 for their number and X coordinate, so the caption block has
    // to be put before the first row is filled.
    SetItems(12, 14, key.GetPrintMoji_Pr(), key.GetPrintMoji_T());
    SetItem(13, key.GetPrintMoji_Depth());
    if (arcCase->m_nAnchor) {
        const CAncOptionDriver* driver = AnchorDriver();
        Put(kKekka3, driver && driver->m_nMode == CAnchorOption::modeCheck ? QStringLiteral("15")
                                                                           : QStringLiteral("14"));
    } else
        Put(kKekka, QStringLiteral("15"));
}
