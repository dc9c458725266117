/*
 * Writes the Word report of a repeated arc search by filling named fields and inserting template
 * blocks through the job's Word server. The entry methods open the template, run ItemLoop over the
 * chosen items and add the end block; Chapter leads item 4 to WordEnkoItiran, which writes title,
 * conditions and results in that order. m_pTansuiArc, set by WordRepeatTansui, switches the texts,
 * the result table and the case it is read from. The job's line count, reached through Line(), is
 * raised by hand after blocks and drives the page breaks, so a changed block height needs a
 * changed count.
 */
#include "WordRepeatArc.h"

#include "AppGlobals.h"
#include "ArcCase.h"
#include "ArcSet.h"
#include "CalcArcTansuiDlg.h"
#include "Case.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "PrnRepeatArc.h"
#include "PrnReport.h"
#include "RepMesh.h"
#include "RepeatList.h"
#include "Tansui.h"
#include "WordOutputServer.h"

#include <QtCore/QStringList>

#include <climits>
#include <functional>

#include <vector>

namespace {

// Prefixes of block names. A method adds an optional part such as ＨＥＡＤ＿, ＤＡＴＡ＿ or ＦＯＯＴ＿ and a
// number through Z, so kKekka with ＨＥＡＤ＿ and 3 names the head of the narrow result table.
const QString kJouken = QStringLiteral("ＺＰ＿ＥｎｋｏＪｏｕｋｅｎ＿");
const QString kKekka = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ＿");
const QString kKekka2 = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ２＿");
const QString kKekka3 = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ３＿");
const QString kKekka4 = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ４＿");

// Read before the result caption in WordEnkoKekka; the tables test against limits of 40 or 41
// written in place.
constexpr int kPageLines = 41;
constexpr int kContourLines = 23;

QString Z(int n) { return CWordReportBase::ToZenkakuNo(n); }

// Rounded to the display digits of a unit class; empty for a missing value.
QString D(double v, int cls) { return CWordReportBase::FormatDouble(v, cls, true, QString()); }
// Cut toward zero to the display digits of a unit class.
QString Down(double v, int cls) { return CWordReportBase::FormatDoubleDown(v, cls, true, QString()); }

// A value that meets the overflow test prints as the shared overflow text. Others are cut, not
// rounded, so a positive Fs never prints higher than it was computed.
QString FsText(double v) { return CPrnRepeatArc::IsFsOverflow(v) ? CPrnRepeatArc::kOverflow : Down(v, 13); }
QString PrNText(double v) { return CPrnRepeatArc::IsPrNOverflow(v) ? CPrnRepeatArc::kOverflow : Down(v, 25); }
QString PrQText(double v) { return CPrnRepeatArc::IsPrQOverflow(v) ? CPrnRepeatArc::kOverflow : Down(v, 25); }

} // namespace

CWordRepeatArc::CWordRepeatArc(CPrnReport& job) : m_job(job) {}

// Does nothing without a Word server, and neither does Block; the line count moves on regardless,
// as the callers raise it themselves.
void CWordRepeatArc::Field(const QString& name, const QString& text) {
    if (m_job.m_pWordServer)
        m_job.m_pWordServer->SetField(name, text);
}

void CWordRepeatArc::Block(const QString& name) {
    if (m_job.m_pWordServer)
        m_job.m_pWordServer->InsertBlock(name);
}

// Returns a reference to the job's own counter, so Line() += n and Line() = n change the count for
// the whole job.
int& CWordRepeatArc::Line() { return m_job.m_nWordLine; }

CDVKwinDoc* CWordRepeatArc::Doc() const { return m_job.GetView() ? m_job.GetView()->GetDocument() : nullptr; }

// The override wins over the document's case. Without a view or a document the result is null.
CArcCase* CWordRepeatArc::ArcCase() const {
    if (m_pArcCaseOverride)
        return m_pArcCaseOverride;
    CDVKwinDoc* doc = Doc();
    return doc ? doc->GetArcCase() : nullptr;
}

// Null when the case or its repeat list is absent, so a non-null set proves that both exist;
// WordEnkoItiran and the result tables lean on this.
CArcSetRadius* CWordRepeatArc::ActiveSet() const {
    CArcCase* arcCase = ArcCase();
    CRepeatList* list = CPrnRepeatArc::RepeatListOf(arcCase);
    return list && arcCase ? list->GetActiveArcset(arcCase) : nullptr;
}

// In a ponding report the results come from the case held by the ponding arc; when it holds none,
// or there is no ponding arc, this falls back to ArcCase().
CArcCase* CWordRepeatArc::TableArcCase() const {
    if (m_pTansuiArc && m_pTansuiArc->m_pArcCase)
        return m_pTansuiArc->m_pArcCase;
    return ArcCase();
}

// Names the data block of a row by its marks, keeping the part before ＤＡＴＡ＿ and building a new
// ending. With both column pairs, fsN and prQ give ＤＡＴＡ＿ＬＩＮＥ＿ with Z(0), ＋ and Z(13). With one
// pair the N and Q flags count alike, so fsQ alone gives ＤＡＴＡ＿ with Z(10). Without marks the plain
// row name comes back unchanged.
QString CWordRepeatArc::RowBlock(const QString& row, bool fsN, bool prN, bool fsQ, bool prQ, bool bothColumns) {
    const QString family = row.left(row.indexOf(QStringLiteral("ＤＡＴＡ＿")));
    if (bothColumns) {
        // The marks are added in the fixed order 0, 1, 12, 13 because the joined text is part of a
        // block name; another order would name another block.
        QStringList marks;
        if (fsN)
            marks << Z(0);
        if (prN)
            marks << Z(1);
        if (fsQ)
            marks << Z(12);
        if (prQ)
            marks << Z(13);
        return marks.isEmpty() ? row : family + QStringLiteral("ＤＡＴＡ＿ＬＩＮＥ＿") + marks.join(QStringLiteral("＋"));
    }
    const bool fs = fsN || fsQ, pr = prN || prQ;
    if (fs && pr)
        return family + QStringLiteral("ＤＡＴＡ＿") + Z(10) + QStringLiteral("＋") + Z(11);
    if (fs)
        return family + QStringLiteral("ＤＡＴＡ＿") + Z(10);
    if (pr)
        return family + QStringLiteral("ＤＡＴＡ＿") + Z(11);
    return row;
}

// ---------------------------------------------------------------------------------------------
// Reports

void CWordRepeatArc::WordRepeatArc() {
    // The server is used here without a null test, so the job must bring one. The template has to
    // be open before ItemLoop inserts the first block.
    m_job.m_pWordServer->OpenTemplate(m_job.GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    m_nWordReportMode = 2;
    ItemLoop(2);
    Block(CWordOutputServer::kEnd);
}

// Differs from WordRepeatArc in the item set alone, 3 instead of 2; the table of C and φ is picked
// later, from m_nBackCalc of the case.
void CWordRepeatArc::WordRepeatCFai() {
    m_job.m_pWordServer->OpenTemplate(m_job.GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    m_nWordReportMode = 2;
    ItemLoop(3);
    Block(CWordOutputServer::kEnd);
}

void CWordRepeatArc::WordRepeatTansui() {
    m_job.m_pWordServer->OpenTemplate(m_job.GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    CDVKwinDoc* doc = Doc();
    // With no ponding arc in the document m_pTansuiArc ends up null, and the report takes the same
    // branches as WordRepeatArc, over the same item set 2.
    CTansuiArc* arc = doc ? doc->GetTansuiArc() : nullptr;
    m_nWordReportMode = 1;
    if (arc) {
        CCase* pCase = m_job.GetCase();
        m_job.SetTansuiCase(pCase && pCase->m_nWaterChange == 2, -9.0e32, -9.0e32, -9.0e32, nullptr);
    }
    // the result list writes the arcs of the ponding arc's level
    m_pTansuiArc = arc;
    ItemLoop(2);
    Block(CWordOutputServer::kEnd);
}

void CWordRepeatArc::ItemLoop(int set) {
    for (int i = 0; i <= 9; ++i) {
        // A result other than 1 counts as not chosen. The break depends on IsAnyPrintBefore, so
        // the first printed item does not start with one; item 7 gets the landscape block in place
        // of the plain page break.
        if (CPrnReport::IsItemChosen(set, i) != 1)
            continue;
        if (m_job.IsAnyPrintBefore(set, i)) {
            if (i == 7)
                Block(CWordOutputServer::kLandscape);
            else
                m_job.WordPageBreak();
        }
        Chapter(set, i);
    }
}

void CWordRepeatArc::Chapter(int /*set*/, int item) {
    if (item == 4)
        WordEnkoItiran();
}

// ---------------------------------------------------------------------------------------------
// Result list

void CWordRepeatArc::WordEnkoItiran() {
    CArcCase* arcCase = ArcCase();
    CArcSetRadius* set = ActiveSet();
    // ActiveSet gives null without a case, so past this test arcCase is non-null too and can be
    // dereferenced for the title.
    if (!set)
        return;
    // The request's case is the one reported; the set's own case is only a fallback (the search
    // dialog's case copy it points at does not outlive the dialog).
    if (!m_job.GetCase())
        m_job.SetCase(set->GetCase());
    // Titles and names are escaped because they go into the document's XML, where a raw & or <
    // would break the markup.
    Field(QStringLiteral("Ｔｉｔｌｅ"), CWordReportBase::EscapeXml(CPrnRepeatArc::ResultTitle(*arcCase)));
    Block(QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"));
    m_job.ResetHeadings();
    // The count starts at 2 below the title; from here the section methods add the lines of what
    // they insert.
    Line() = 2;
    WordEnkoJouken(set->GetKind());
    m_job.WordLineGap(2);
    WordEnkoKekka();
}

// ---------------------------------------------------------------------------------------------
// Conditions

void CWordRepeatArc::WordEnkoJouken(int arcSetKind) {
    Block(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１０"));
    m_job.WordLineGap(3);
    const CArcCase* arcCase = ArcCase();
    // The block with the back-calculated strata is for a back-calculation outside a ponding
    // report; with m_pTansuiArc set the plain list is used even if m_nBackCalc is on.
    if (arcCase && arcCase->m_nBackCalc && !m_pTansuiArc)
        WordEnkoGyakuStratum();
    else
        WordEnkoNotStratum();
    WordEnkoPassLine();
    WordEnkoNotLine();
    WordEnkoRange();
    WordEnkoMesh(arcSetKind);
}

void CWordRepeatArc::WordEnkoGyakuStratum() {
    const CArcCase* arcCase = ArcCase();
    QStringList notPassing;
    // The returned count is not tested here, unlike in WordEnkoNotStratum: the block also carries
    // the back-calculated names, so it is inserted even when the other list is empty.
    CPrnRepeatArc::NotStratumNames(arcCase, m_job.GetCase(), notPassing);
    const QString gyaku = CPrnRepeatArc::GyakuStratumNames(arcCase, m_job.GetCase()).join(QStringLiteral(", "));
    Field(QStringLiteral("ｓｔｒＧｙａｋｕＰｒｏｐ"), CWordReportBase::EscapeXml(gyaku));
    Field(QStringLiteral("ｓｔｒＰｒｏｐ"), CWordReportBase::EscapeXml(notPassing.join(QStringLiteral(", "))));
    Block(kJouken + Z(13));
    Line() += 2;
    m_job.WordLineGap(2);
}

void CWordRepeatArc::WordEnkoNotStratum() {
    QStringList names;
    // With no such stratum the head is left out as well, and no lines are counted.
    if (CPrnRepeatArc::NotStratumNames(ArcCase(), m_job.GetCase(), names) <= 0)
        return;
    Block(kJouken + QStringLiteral("ＨＥＡＤ＿") + Z(3));
    Line() += 1;
    for (const QString& name : names) {
        Field(QStringLiteral("ｓｔｒＰｒｏｐ"), CWordReportBase::EscapeXml(name));
        Block(kJouken + QStringLiteral("ＤＡＴＡ＿") + Z(4));
        Line() += 1;
    }
    m_job.WordLineGap(2);
}

// Shared by WordEnkoPassLine and WordEnkoNotLine, which insert their own head first; this adds one
// data block per line. lineAt may give null for an index, and that row is then left out and not
// counted.
void CWordRepeatArc::WordLineRows(int n, const std::function<const CArcNotLine*(int)>& lineAt) {
    for (int i = 0; i < n; ++i)
        if (const CArcNotLine* l = lineAt(i)) {
            Field(QStringLiteral("ｓｔｒＰｒｏｐ"), CWordReportBase::EscapeXml(l->GetName()));
            Field(QStringLiteral("Ｘｓ"), D(l->m_ptStart.x, 33));
            Field(QStringLiteral("Ｙｓ"), D(l->m_ptStart.y, 34));
            Field(QStringLiteral("Ｘｅ"), D(l->m_ptEnd.x, 33));
            Field(QStringLiteral("Ｙｅ"), D(l->m_ptEnd.y, 34));
            Block(kJouken + QStringLiteral("ＤＡＴＡ＿") + Z(7));
            Line() += 1;
        }
    m_job.WordLineGap(2);
}

void CWordRepeatArc::WordEnkoPassLine() {
    CArcCase* arcCase = ArcCase();
    CRepeatList* list = CPrnRepeatArc::RepeatListOf(arcCase);
    // n is 0 when the list or the case is missing, so the lambda below, which uses both without a
    // test, runs only when they exist.
    const int n = list && arcCase ? list->GetActivePassLineSize(arcCase) : 0;
    if (n <= 0)
        return;
    Block(kJouken + QStringLiteral("ＨＥＡＤ＿") + Z(11));
    Line() += 2;
    WordLineRows(n, [&](int i) { return list->GetActivePassLine(i, arcCase); });
}

void CWordRepeatArc::WordEnkoNotLine() {
    CArcCase* arcCase = ArcCase();
    CRepeatList* list = CPrnRepeatArc::RepeatListOf(arcCase);
    // The same guard as in WordEnkoPassLine; what differs is the source of the lines and the head
    // block, 6 instead of 11.
    const int n = list && arcCase ? list->GetActiveNotLineSize(arcCase) : 0;
    if (n <= 0)
        return;
    Block(kJouken + QStringLiteral("ＨＥＡＤ＿") + Z(6));
    Line() += 2;
    WordLineRows(n, [&](int i) { return list->GetActiveNotLine(i, arcCase); });
}

void CWordRepeatArc::WordEnkoRange() {
    const CArcCase* arcCase = ArcCase();
    if (!arcCase)
        return;
    const CRepeateKey& key = arcCase->GetKey();
    // With neither axis limited the block is omitted. With one limited, both ranges are still
    // written and the circle tells which applies: with just m_bRangeX on, ｂＸ gets ○ and ｂＹ an
    // empty text.
    if (!key.m_bRangeX && !key.m_bRangeY)
        return;
    const QString used = QStringLiteral("○");
    Field(QStringLiteral("ｂＸ"), key.m_bRangeX ? used : QString());
    Field(QStringLiteral("Ｘｓｔａｒｔ"), D(key.m_dRangeXs, 33));
    Field(QStringLiteral("Ｘｅｎｄ"), D(key.m_dRangeXe, 33));
    Field(QStringLiteral("ｂＹ"), key.m_bRangeY ? used : QString());
    Field(QStringLiteral("Ｙｓｔａｒｔ"), D(key.m_dRangeYs, 34));
    Field(QStringLiteral("Ｙｅｎｄ"), D(key.m_dRangeYe, 34));
    Block(kJouken + Z(15));
    Line() += 3;
    m_job.WordLineGap(2);
}

// Picks the block by the kind of arc set: kinds 0 and 1 share block 0 and differ in their
// captions, 2 takes block 1, 3 takes block 2, and other kinds fall to block 10.
void CWordRepeatArc::WordEnkoMesh(int arcSetKind) {
    const CArcSetRadius* set = ActiveSet();
    // a missing set leaves every value of the block empty
    auto x = [&](double CArcSetRadius::*member, int cls) { return set ? D(set->*member, cls) : QString(); };
    const QString name = set ? CWordReportBase::EscapeXml(set->GetName()) : QString();
    // The suffix fits the six mesh field names to the block: kind 2 uses names ending in １, such
    // as Ｘｓ１, next to Ｘ２ and Ｙ２, while the other callers use the plain names.
    auto centreMesh = [&](const QString& suffix) {
        Field(QStringLiteral("Ｘｓ") + suffix, x(&CArcSetRadius::m_dXs, 33));
        Field(QStringLiteral("Ｙｓ") + suffix, x(&CArcSetRadius::m_dYs, 34));
        Field(QStringLiteral("Ｘｅ") + suffix, x(&CArcSetRadius::m_dXe, 33));
        Field(QStringLiteral("Ｙｅ") + suffix, x(&CArcSetRadius::m_dYe, 34));
        Field(QStringLiteral("Ｘｐ") + suffix, x(&CArcSetRadius::m_dXp, 33));
        Field(QStringLiteral("Ｙｐ") + suffix, x(&CArcSetRadius::m_dYp, 34));
    };
    Field(QStringLiteral("Ｎａｍｅ"), name);
    // Height of the block to insert; the branch for kind 3, which has no centre mesh, lowers it to
    // 3.
    int lines = 4;
    QString block;
    if (arcSetKind == 0 || arcSetKind == 1) {
        const QStringList captions = CPrnRepeatArc::RangeCaptions(arcSetKind);
        Field(QStringLiteral("Ｔｙｐｅ"), captions[0]);
        Field(QStringLiteral("ｓｔｒＳｔａｒｔ"), captions[1]);
        Field(QStringLiteral("ｓｔｒＥｎｄ"), captions[2]);
        centreMesh(QString());
        Field(QStringLiteral("Ｒｓ"), x(&CArcSetRadius::m_dRs, 33));
        Field(QStringLiteral("Ｒｅ"), x(&CArcSetRadius::m_dRe, 33));
        Field(QStringLiteral("Ｒｐ"), x(&CArcSetRadius::m_dRp, 33));
        block = kJouken + Z(0);
    } else if (arcSetKind == 2) {
        centreMesh(QStringLiteral("１"));
        Field(QStringLiteral("Ｘ２"), x(&CArcSetRadius::m_dX2, 33));
        Field(QStringLiteral("Ｙ２"), x(&CArcSetRadius::m_dY2, 34));
        block = kJouken + Z(1);
    } else if (arcSetKind == 3) {
        Field(QStringLiteral("Ｘ１"), x(&CArcSetRadius::m_dX1, 33));
        Field(QStringLiteral("Ｙ１"), x(&CArcSetRadius::m_dY1, 34));
        Field(QStringLiteral("Ｘ２"), x(&CArcSetRadius::m_dX2, 33));
        Field(QStringLiteral("Ｙ２"), x(&CArcSetRadius::m_dY2, 34));
        Field(QStringLiteral("Ｒｓ"), x(&CArcSetRadius::m_dRs, 34));
        Field(QStringLiteral("Ｒｅ"), x(&CArcSetRadius::m_dRe, 33));
        Field(QStringLiteral("Ｒｐ"), x(&CArcSetRadius::m_dRp, 34));
        block = kJouken + Z(2);
        lines = 3;
    } else {
        centreMesh(QString());
        Field(QStringLiteral("Ｘ１"), x(&CArcSetRadius::m_dX1, 33));
        Field(QStringLiteral("Ｙ１"), x(&CArcSetRadius::m_dY1, 34));
        Field(QStringLiteral("Ｘ２"), x(&CArcSetRadius::m_dX2, 33));
        Field(QStringLiteral("Ｙ２"), x(&CArcSetRadius::m_dY2, 34));
        Field(QStringLiteral("Ｒｐ"), x(&CArcSetRadius::m_dRp, 34));
        block = kJouken + Z(10);
    }
    Block(block);
    Line() += lines;
    const QString options = CPrnRepeatArc::MeshOptionsText(set);
    // The field is set even for an empty text, but the gap, block 9 and its line are added only
    // when there are options to show.
    Field(QStringLiteral("ｓｔｒＭｅｓｈ"), options);
    if (!options.isEmpty()) {
        m_job.WordLineGap(2);
        Block(kJouken + Z(9));
        Line() += 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Results

void CWordRepeatArc::WordEnkoKekka() {
    // The heading comes before the tests, so it appears even when the case or its active set is
    // missing.
    Block(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１１"));
    m_job.WordLineGap(3);
    CArcCase* arcCase = ArcCase();
    if (!arcCase || !ActiveSet())
        return;
    // A non-zero m_nCrack leads to the depth or the crack line; otherwise WordEnkoCrackGeometry
    // decides by m_nCrackOn whether it writes at all.
    if (arcCase->m_nCrack)
        WordEnkoCrack();
    else
        WordEnkoCrackGeometry();
    WordEnkoSikiName();
    // Keeps the caption from starting at the foot of a page: at Line() 38 three lines are left and
    // it stays, at 39 two are left and the page turns.
    if (kPageLines - Line() < 3)
        m_job.WordPageBreak();
    WordEnkoCaption();
    // The ponding arc outranks back-calculation here as in WordEnkoSikiName and WordEnkoCaption,
    // so formula, caption and table agree on the variant even when the case has m_nBackCalc set.
    if (m_pTansuiArc)
        WordEnkoKekkaTansui();
    else if (arcCase->m_nBackCalc)
        WordEnkoKekkaCFai();
    else if (!arcCase->m_nAnchor)
        WordEnkoKekkaTable();
    // the search with anchor force reports through the anchor option's own report
}

void CWordRepeatArc::WordEnkoCrack() {
    const CArcCase* arcCase = ArcCase();
    // Two forms that share block 0: a single depth, or a table with the points of the crack line.
    if (arcCase->m_nCrackDepthMode) {
        Field(QStringLiteral("ＷｅａｋＤｅｐｔｈ"), D(arcCase->m_dCrackDepth, 34));
        Block(kKekka3 + Z(0));
        Block(kKekka3 + Z(1));
        Line() += 2;
    } else {
        Block(kKekka3 + Z(0));
        Block(kKekka3 + Z(2));
        Line() += 2;
        const auto& points = arcCase->m_crackLine;
        const int n = static_cast<int>(points.size());
        // Rounds up to the rows needed for three columns. With 7 points there are 3 rows, holding
        // points 1, 4, 7, then 2, 5, then 3, 6; cells past the last point get empty text.
        const int rows = (n + 2) / 3;
        for (int r = 0; r < rows; ++r) {
            if (Line() + 1 > 40) {
                m_job.WordPageBreak();
                Block(kKekka3 + Z(2));
                Line() = 2;
            }
            // the points column by column: r, r + rows, r + 2 rows
            for (int c = 0; c < 3; ++c) {
                const int index = r + c * rows;
                const bool has = index < n;
                const QString k = Z(c + 1);
                Field(QStringLiteral("Ｎｏ") + k, has ? CWordReportBase::FormatInt(index + 1, INT_MIN, QString()) : QString());
                Field(QStringLiteral("Ｘ") + k, has ? D(points[static_cast<size_t>(index)].x, 33) : QString());
                Field(QStringLiteral("Ｙ") + k, has ? D(points[static_cast<size_t>(index)].y, 34) : QString());
            }
            Block(kKekka3 + Z(3));
            Line() += 1;
        }
    }
    m_job.WordLineGap(2);
}

void CWordRepeatArc::WordEnkoCrackGeometry() {
    const CArcCase* arcCase = ArcCase();
    if (arcCase->m_nCrackOn != 1)
        return;
    const CPrnRepeatArc::CrackGeometry g = CPrnRepeatArc::CrackGeometryOf(*arcCase);
    // Start, angle and end are filled only when the geometry has a line, while the length is
    // written either way. C and φ are set only with a strength, and φ may then be a text pointing
    // to the strata instead of a number.
    Field(QStringLiteral("Ｘｓ"), g.line ? D(g.xs, 33) : QString());
    Field(QStringLiteral("Ｙｓ"), g.line ? D(g.ys, 34) : QString());
    Field(QStringLiteral("Ａｎｇｌｅ"), g.line ? D(g.angle, 10) : QString());
    Field(QStringLiteral("ＣｒａｃｋＬｅｎｇｔｈ"), D(g.length, 34));
    Field(QStringLiteral("Ｘｅ"), g.line ? D(g.xe, 33) : QString());
    Field(QStringLiteral("Ｙｅ"), g.line ? D(g.ye, 34) : QString());
    if (g.strength) {
        Field(QStringLiteral("Ｃ"), D(g.c, 3));
        Field(QStringLiteral("φ"), g.faiIsStrata ? QStringLiteral("地層値") : D(g.fai, 10));
    }
    Block(kKekka + Z(0));
    Line() += 5;
    m_job.WordLineGap(2);
}

void CWordRepeatArc::WordEnkoSikiName() {
    const CArcCase* arcCase = ArcCase();
    const CRepeateKey& key = arcCase->GetKey();
    const CCase* pCase = m_job.GetCase();
    // The state of the job's case, with 0 when there is none. It is kept apart from
    // key.GetQuake(), the arc case's own setting, because the choice of block below needs both.
    const int quake = pCase ? static_cast<int>(pCase->GetQuake()) : 0;
    if (m_pTansuiArc) {
        Field(QStringLiteral("ｓｔｒＣａｌｃ"), CPrnRepeatArc::TansuiMethodText(*m_pTansuiArc));
        if (pCase) {
            Field(QStringLiteral("ｐＦｓＮ"), D(pCase->m_dPlanFs, 14));
            Field(QStringLiteral("ｐＦｓＱ"), D(pCase->m_dPlanFsQuake, 14));
            Field(QStringLiteral("ＷＬ"), D(pCase->m_dWL, 34));
            Field(QStringLiteral("Ｋｈ"), D(pCase->m_dKh, 21));
            Field(QStringLiteral("ｄｏｗｎＲｅｓｔ"), CPrnRepeatArc::DrawdownText(*pCase));
        }
        const CArcCase* own = TableArcCase();
        // The seismic block 13 is one line taller than block 12, hence the count of 3 against 2.
        const bool seismic = own && own->GetKey().GetQuake() != 0;
        Block(kKekka2 + Z(seismic ? 13 : 12));
        Line() += seismic ? 3 : 2;
    } else {
        Field(QStringLiteral("ｓｔｒＣａｌｃ"), CPrnRepeatArc::KeyMethodText(key.m_nFormula));
        Field(QStringLiteral("Ｔｙｐｅ"), CPrnRepeatArc::PoreWaterText(key));
        // A back-calculation shows the one assumed Fs in place of the two planned ones; Kh is
        // added, with a block of its own, only when the job's case has state 2.
        if (arcCase->m_nBackCalc) {
            Field(QStringLiteral("ｐＦｓＮ"), D(key.m_dAssumedFs, 14));
            if (quake == 2) {
                Field(QStringLiteral("Ｋｈ"), D(key.m_dKh, 21));
                Block(kKekka4 + Z(3));
            } else {
                Block(kKekka2 + Z(3));
            }
            Line() += 2;
        } else {
            Field(QStringLiteral("ｐＦｓＮ"), D(key.m_dPlanFsN, 14));
            Field(QStringLiteral("ｐＦｓＱ"), D(key.m_dPlanFsQ, 14));
            Field(QStringLiteral("Ｋｈ"), D(key.m_dKh, 21));
            // The order of the tests matters: a key state of 0 wins whatever the job's case says,
            // then state 2 of the job's case takes a block of 2 lines, and what remains takes one
            // of 3 lines.
            if (key.GetQuake() == 0) {
                Block(kKekka + Z(2));
                Line() += 2;
            } else if (quake == 2) {
                Block(kKekka4 + Z(1));
                Line() += 2;
            } else {
                Block(kKekka + Z(1));
                Line() += 3;
            }
        }
    }
    m_job.WordLineGap(2);
}

void CWordRepeatArc::WordEnkoCaption() {
    const CArcCase* arcCase = ArcCase();
    const CRepeateKey& key = arcCase->GetKey();
    // The back-calculation caption is one line shorter than the usual one, 4 against 5, and ends
    // the method here; a ponding report keeps the usual caption.
    if (arcCase->m_nBackCalc && !m_pTansuiArc) {
        Field(QStringLiteral("ｓｔｒＧｙａｋｕＣ"), key.GetPrintMoji_C0());
        Field(QStringLiteral("ｓｔｒＧｙａｋｕφ"), key.GetPrintMoji_Fai0());
        Field(QStringLiteral("ｓｔｒＤｅｐｔｈ"), key.GetPrintMoji_Depth());
        Block(kKekka2 + Z(4));
        Line() += 4;
        return;
    }
    Field(QStringLiteral("ｓｔｒＦｓ"), key.GetPrintMoji_Fs());
    Field(QStringLiteral("ｓｔｒＰｒ"), key.GetPrintMoji_Pr());
    Field(QStringLiteral("ｓｔｒＴ"), key.GetPrintMoji_T());
    Field(QStringLiteral("ｓｔｒＤｅｐｔｈ"), key.GetPrintMoji_Depth());
    Block(kKekka + Z(15));
    Line() += 5;
}

void CWordRepeatArc::ContourFigure(const CArcCase* arcCase) {
    // A null case, which WordEnkoKekkaTansui can pass, counts as kind -1. That matches neither
    // contour, so neither a picture nor a block goes in.
    const int contour = arcCase ? arcCase->GetKey().m_nContourKind : -1;
    if (contour == 0) {
        m_job.WordPicture(QStringLiteral("ARC_FS_MIN_CONTOUR"), QSize(950, 780));
        Block(kKekka + Z(9));
    } else if (contour == 1) {
        m_job.WordPicture(QStringLiteral("ARC_PR_MAX_CONTOUR"), QSize(950, 780));
        Block(kKekka + Z(14));
    }
    Line() += kContourLines;
}

void CWordRepeatArc::WordEnkoKekkaTable() {
    CArcCase* arcCase = ArcCase();
    const int quake = m_job.GetCase() ? static_cast<int>(m_job.GetCase()->GetQuake()) : 0;
    const bool seismic = arcCase->GetKey().GetQuake() != 0;
    // Head, row and foot are numbered in sequence: state 1 has both column pairs and takes 6, 7
    // and 8, the other states have one pair and take 3, 4 and 5.
    const int n = quake == 1 ? 6 : 3;
    const QString head = kKekka + QStringLiteral("ＨＥＡＤ＿") + Z(n);
    const QString row = kKekka + QStringLiteral("ＤＡＴＡ＿") + Z(n + 1);
    const QString foot = kKekka + QStringLiteral("ＦＯＯＴ＿") + Z(n + 2);
    // The extremes of the whole case, handed to MarksOfRow for each row so that it can tell which
    // values to mark.
    const double minFsN = arcCase->GetMinFs(FALSE), minFsQ = arcCase->GetMinFs(TRUE);
    const double maxPrN = arcCase->GetMaxPr(FALSE), maxPrQ = arcCase->GetMaxPr(TRUE);
    std::vector<CRepMeshPoint*> results;
    // WordEnkoKekka has already tested ActiveSet(), which needs the repeat list, so the list is
    // not null here.
    CPrnRepeatArc::RepeatListOf(arcCase)->GetActiveResult(arcCase, results);

    Block(head);
    Line() += 2;
    int number = 0;
    for (const CRepMeshPoint* p : results) {
        // Null points are skipped before the number is raised, so the printed numbers have no
        // gaps: with the second of three points null, the rows read 1 and 2.
        if (!p)
            continue;
        Field(QStringLiteral("Ｎｏ"), CWordReportBase::FormatDouble(++number, 0, true, QString()));
        Field(QStringLiteral("Ｘｃ"), D(p->m_dX, 33));
        Field(QStringLiteral("Ｙｃ"), D(p->m_dY, 34));
        Field(QStringLiteral("Ｒ"), D(p->m_dR, 33));
        Field(QStringLiteral("Ｄｅｐｔｈ"), D(p->m_dDepth, 34));
        // The narrow table has a single column pair, fed by ＦｓＮ and ＰｒＮ, so in state 2 the seismic
        // values go into these fields despite their names.
        if (quake == 2) {
            Field(QStringLiteral("ＦｓＮ"), FsText(p->m_dFsQ));
            Field(QStringLiteral("ＰｒＮ"), PrQText(p->m_dPrQ));
        } else {
            Field(QStringLiteral("ＦｓＮ"), FsText(p->m_dFs));
            Field(QStringLiteral("ＰｒＮ"), PrNText(p->m_dPr));
            Field(QStringLiteral("ＦｓＱ"), FsText(p->m_dFsQ));
            Field(QStringLiteral("ＰｒＱ"), PrQText(p->m_dPrQ));
        }
        // Leaves room for the foot: a row begun at Line() 38 ends at 39 and the foot takes 40,
        // while at 39 the table is closed, the page turned and the head repeated. The row block is
        // inserted after this test and so lands on the new page.
        if (Line() + 2 > 40) {
            Block(foot);
            m_job.WordPageBreak();
            Block(head);
            Line() = 2;
        }
        const CPrnRepeatArc::RowMarks m =
            CPrnRepeatArc::MarksOfRow(*p, quake == 1, seismic, minFsN, maxPrN, minFsQ, maxPrQ);
        Block(RowBlock(row, m.fsN, m.prN, m.fsQ, m.prQ, quake == 1));
        Line() += 1;
    }
    Block(foot);
    Line() += 1;
    ContourFigure(arcCase);
}

// Built like WordEnkoKekkaTable, but with a head of 3 lines, a row block chosen by a single mark,
// and no contour figure after the foot.
void CWordRepeatArc::WordEnkoKekkaCFai() {
    CArcCase* arcCase = ArcCase();
    const CRepeateKey& key = arcCase->GetKey();
    const QString head = kKekka2 + QStringLiteral("ＨＥＡＤ＿") + Z(5);
    const QString foot = kKekka2 + QStringLiteral("ＦＯＯＴ＿") + Z(7);
    std::vector<CRepMeshPoint*> results;
    CPrnRepeatArc::RepeatListOf(arcCase)->GetActiveResult(arcCase, results);
    Block(head);
    Line() += 3;
    int number = 0;
    for (const CRepMeshPoint* p : results) {
        if (!p)
            continue;
        Field(QStringLiteral("Ｎｏ"), CWordReportBase::FormatDouble(++number, 0, true, QString()));
        Field(QStringLiteral("Ｘｃ"), D(p->m_dX, 33));
        Field(QStringLiteral("Ｙｃ"), D(p->m_dY, 34));
        Field(QStringLiteral("Ｒ"), D(p->m_dR, 33));
        Field(QStringLiteral("Ｄｅｐｔｈ"), D(p->m_dDepth, 34));
        Field(QStringLiteral("Ｃ０"), D(p->m_dC0, 3));
        Field(QStringLiteral("Ｃ０φ"), D(p->m_dFai0, 10));
        Field(QStringLiteral("Ｃ０ｔａｎφ"), D(p->m_dTanFai0, 11));
        // The values up to here are rounded by D, while C, φ and Fs below are cut toward zero by
        // Down, so the two groups can differ in the last digit for equal input.
        Field(QStringLiteral("Ｃ"), Down(p->m_dC, 3));
        Field(QStringLiteral("φ"), Down(p->m_dFai, 10));
        Field(QStringLiteral("ＣφＦｓ"), Down(p->m_dFsRef, 13));
        // The limit is one line higher than in WordEnkoKekkaTable: a row begun at 39 ends at 40
        // and the foot takes 41. The count restarts at 3 for the taller head.
        if (Line() + 2 > 41) {
            Block(foot);
            m_job.WordPageBreak();
            Block(head);
            Line() = 3;
        }
        // 0 stands for a plain row and gives block 6; another value is used directly as the number
        // of the data block, so the marks and the template's block numbers have to change
        // together.
        const int mark = CPrnRepeatArc::CFaiMarkOfRow(*p, key);
        Block(kKekka2 + QStringLiteral("ＤＡＴＡ＿") + Z(mark ? mark : 6));
        Line() += 1;
    }
    Block(foot);
}

void CWordRepeatArc::WordEnkoKekkaTansui() {
    // Without an active level nothing is written, not even an empty table. The level also supplies
    // the extremes for the row marks, in place of the case's GetMinFs and GetMaxPr.
    const CTansui* level = CPrnRepeatArc::ActiveTansui(m_pTansuiArc);
    if (!level)
        return;
    CArcCase* arcCase = TableArcCase();
    const bool seismic = arcCase && arcCase->GetKey().GetQuake() != 0;
    // The width follows the arc case's own seismic setting, not the state of the job's case as in
    // WordEnkoKekkaTable.
    const int n = seismic ? 6 : 3;
    const QString head = kKekka + QStringLiteral("ＨＥＡＤ＿") + Z(n);
    const QString row = kKekka + QStringLiteral("ＤＡＴＡ＿") + Z(n + 1);
    const QString foot = kKekka + QStringLiteral("ＦＯＯＴ＿") + Z(n + 2);
    std::vector<CRepMeshPoint*> results;
    // The list is tested here because WordEnkoKekka checked the set of ArcCase(), and
    // TableArcCase() may be another case. Without a list the table consists of head and foot.
    if (CRepeatList* list = CPrnRepeatArc::RepeatListOf(arcCase))
        list->GetActiveResult(arcCase, results);
    Block(head);
    Line() += 2;
    int number = 0;
    for (const CRepMeshPoint* p : results) {
        if (!p)
            continue;
        Field(QStringLiteral("Ｎｏ"), CWordReportBase::FormatDouble(++number, 0, true, QString()));
        Field(QStringLiteral("Ｘｃ"), D(p->m_dX, 33));
        Field(QStringLiteral("Ｙｃ"), D(p->m_dY, 34));
        Field(QStringLiteral("Ｒ"), D(p->m_dR, 33));
        Field(QStringLiteral("Ｄｅｐｔｈ"), D(p->m_dDepth, 34));
        Field(QStringLiteral("ＦｓＮ"), FsText(p->m_dFs));
        Field(QStringLiteral("ＰｒＮ"), PrNText(p->m_dPr));
        Field(QStringLiteral("ＦｓＱ"), FsText(p->m_dFsQ));
        Field(QStringLiteral("ＰｒＱ"), PrQText(p->m_dPrQ));
        // The same limit as in WordEnkoKekkaCFai, but the head is 2 lines high, so the count
        // restarts at 2.
        if (Line() + 2 > 41) {
            Block(foot);
            m_job.WordPageBreak();
            Block(head);
            Line() = 2;
        }
        // Both flags are the same value because a seismic table here has both column pairs;
        // RowBlock below gets it too, so that marks and block names fit the width chosen above.
        const CPrnRepeatArc::RowMarks m = CPrnRepeatArc::MarksOfRow(
            *p, seismic, seismic, level->m_dMinFsN, level->m_dMaxPrN, level->m_dMinFsQ, level->m_dMaxPrQ);
        Block(RowBlock(row, m.fsN, m.prN, m.fsQ, m.prQ, seismic));
        Line() += 1;
    }
    Block(foot);
    ContourFigure(arcCase);
}

// ---------------------------------------------------------------------------------------------

void InstallRepeatArcWordWriters() {
    // Each call builds a fresh writer that lives for that one report, so a ponding arc set by
    // WordRepeatTansui cannot carry over into the next report.
    CPrnReport::SetWordWriter(CPrnReport::WordReport::RepeatArc, [](CPrnReport& job) { CWordRepeatArc(job).WordRepeatArc(); });
    CPrnReport::SetWordWriter(CPrnReport::WordReport::RepeatCFai, [](CPrnReport& job) { CWordRepeatArc(job).WordRepeatCFai(); });
    // the result table of the impounded-water levels has no Word sections yet: the impounded-water
    // dialog's Word request is refused while it is served
    CPrnReport::SetWordWriter(
        CPrnReport::WordReport::RepeatTansui, [](CPrnReport& job) { CWordRepeatArc(job).WordRepeatTansui(); },
        [](const CPrnReport&) { return GetTansuiTablePrintItem(5) == 0; });
}
