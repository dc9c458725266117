// The Word reports of the repeated-arc searches (print kinds 10 and 11): the plain search, the C–φ
// back-calculation by arcs and the arcs of one impounded-water level. Their own chapter is the result
// list, the Word twin of CPrnRepeatArc: the same settings, values, "#########" rules, marks and order
// (shared through CPrnRepeatArc's static helpers), with a marked row written as a row variant of its
// own and the contour figure drawn into the document by the print job's figure painter.
#include "WordRepeatArc.h"

#include "WordArcAnchor.h"

#include "AnchorOption.h"
#include "AppGlobals.h"
#include "CalcRepeatedArcDlg.h"
#include "PrnStable.h"
#include "ArcCase.h"
#include "ArcSet.h"
#include "CalcArcTansuiDlg.h"
#include "Case.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "PrnRepeatArc.h"
#include "PrnReport.h"
#include "PrnArcAnchor.h"
#include "ReportCatalogue.h"
#include "WordTansui.h"
#include "WorksPrintCommands.h"
#include "RepMesh.h"
#include "RepeatList.h"
#include "RepeatSearch.h"
#include "Tansui.h"
#include "WordOutputServer.h"

#include <QtCore/QStringList>

#include <climits>
#include <memory>
#include <vector>

namespace {

// Prefixes of the block names. A number in full-width digits, or ＨＥＡＤ＿, ＤＡＴＡ＿ or ＦＯＯＴ＿ and a
// number, completes them, so each prefix keeps its closing ＿.
const QString kJouken = QStringLiteral("ＺＰ＿ＥｎｋｏＪｏｕｋｅｎ＿");
const QString kKekka = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ＿");
const QString kKekka2 = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ２＿");
const QString kKekka3 = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ３＿");
const QString kKekka4 = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａ４＿");

// The same page height as kPage of the input tables; the figure counts as 23 of these lines.
constexpr int kPageLines = 41;
constexpr int kContourLines = 23;

// Block and field names carry full-width digits, so every number that goes into a name passes
// through here.
QString Z(int n) {
    return CWordReportBase::ToZenkakuNo(n);
}

// Rounded to the display digits of a unit class; empty for a missing value.
QString D(double v, int cls) {
    return CWordReportBase::FormatDouble(v, cls, true, QString());
}

// The tables show the values as the search grid and the printed list do (rounded), so one arc reads
// the same on screen, on paper and in Word.
QString FsText(double v) {
    // The overflow test comes first, so a value out of range shows the mark instead of a number.
    return CPrnRepeatArc::IsFsOverflow(v) ? CPrnRepeatArc::kOverflow : D(v, 13);
}
// A value that was not computed is recognised before the overflow flag is looked at. The caller
// supplies the flag because ordinary and seismic Pr have tests of their own.
QString PrText(double v, bool overflow) {
    return !IsRepValue(v) ? CPrnRepeatArc::kNotComputed : overflow ? CPrnRepeatArc::kOverflow : D(v, 25);
}
QString PrNText(double v) {
    return PrText(v, CPrnRepeatArc::IsPrNOverflow(v));
}
QString PrQText(double v) {
    return PrText(v, CPrnRepeatArc::IsPrQOverflow(v));
}

// The fields of a result row shared by every table: number, centre, radius, depth.
void SetArcFields(CPrnReport& job, const CRepMeshPoint& p, int number) {
    job.SetWordField(QStringLiteral("Ｎｏ"), CWordReportBase::FormatDouble(number, 0, true, QString()));
    job.SetWordField(QStringLiteral("Ｘｃ"), D(p.m_dX, 33));
    job.SetWordField(QStringLiteral("Ｙｃ"), D(p.m_dY, 34));
    job.SetWordField(QStringLiteral("Ｒ"), D(p.m_dR, 33));
    job.SetWordField(QStringLiteral("Ｄｅｐｔｈ"), D(p.m_dDepth, 34));
}

// The Fs and Pr fields of a plain or ponding row; a seismic-only row shows its seismic values in the
// ordinary fields.
void SetFsPrFields(CPrnReport& job, const CRepMeshPoint& p, bool seismicOnly) {
    // Returns before the Ｑ fields: tables of seismic-only rows have a single Fs and Pr pair,
    // filled here from the seismic members and with the seismic overflow test.
    if (seismicOnly) {
        job.SetWordField(QStringLiteral("ＦｓＮ"), FsText(p.m_dFsQ));
        job.SetWordField(QStringLiteral("ＰｒＮ"), PrQText(p.m_dPrQ));
        return;
    }
    job.SetWordField(QStringLiteral("ＦｓＮ"), FsText(p.m_dFs));
    job.SetWordField(QStringLiteral("ＰｒＮ"), PrNText(p.m_dPr));
    job.SetWordField(QStringLiteral("ＦｓＱ"), FsText(p.m_dFsQ));
    job.SetWordField(QStringLiteral("ＰｒＱ"), PrQText(p.m_dPrQ));
}

// Before a row: when the counter + 2 passes the table's limit, the foot, a page break and the head
// again, the counter at the head's height.
void BreakBeforeRow(CPrnReport& job, const QString& head, const QString& foot, int headLines, int limit) {
    // The 2 lines are the row and the foot after it. With limit 40 a row is still written at 38
    // used lines and breaks at 39.
    if (job.m_nWordLine + 2 <= limit)
        return;
    job.WordBlock(foot);
    job.WordPageBreak();
    job.WordBlock(head);
    // Set outright instead of added, because the new page holds nothing but the head.
    job.m_nWordLine = headLines;
}

// The arcs of the arc case's active centre range, in the list's order (null entries kept).
std::vector<CRepMeshPoint*> ActiveResults(CArcCase* arcCase, const CSite& site) {
    // Without a repeat list the vector stays empty, and a table then consists of its head and
    // foot.
    std::vector<CRepMeshPoint*> results;
    if (CRepeatList* list = CPrnRepeatArc::RepeatListOf(arcCase, site))
        list->GetActiveResult(arcCase, results);
    return results;
}

// The least Fs and greatest Pr a table marks: ordinary Fs, ordinary Pr, seismic Fs, seismic Pr.
struct Extremes {
    // Callers fill this with a braced list, so the order of the members is part of the interface;
    // swapping two would mark the wrong column without a compile error.
    double minFsN, maxPrN, minFsQ, maxPrQ;
};

// The rows of a plain or ponding table (both column pairs: blocks 6-8, else 3-5) between its head and
// its foot, with the least Fs and greatest Pr marked; a row breaks the page when it would pass limit.
void WriteArcTable(CPrnReport& job, CArcCase* arcCase, bool bothColumns, bool seismic, bool seismicOnly,
                   const Extremes& e, int limit, int footLines) {
    // Head, row and foot are consecutive blocks counted from n: 6, 7, 8 with both column pairs and
    // 3, 4, 5 with one.
    const int n = bothColumns ? 6 : 3;
    const QString head = kKekka + QStringLiteral("ＨＥＡＤ＿") + Z(n);
    const QString row = kKekka + QStringLiteral("ＤＡＴＡ＿") + Z(n + 1);
    const QString foot = kKekka + QStringLiteral("ＦＯＯＴ＿") + Z(n + 2);
    const std::vector<CRepMeshPoint*> results = ActiveResults(arcCase, job.Site());
    job.WordBlock(head, 2);
    int number = 0;
    for (const CRepMeshPoint* p : results) {
        // A null entry takes no number, since the counter goes up only for written rows; the
        // numbers stay consecutive.
        if (!p)
            continue;
        // The row's fields are set before a possible break; foot and head are written in between,
        // and the row still needs the values afterwards.
        SetArcFields(job, *p, ++number);
        SetFsPrFields(job, *p, seismicOnly);
        BreakBeforeRow(job, head, foot, 2, limit);
        // The marks come from the printed list's helper, so Word and print mark the same rows.
        // WordEnkoRowBlock turns them into the name of the row variant.
        const CPrnRepeatArc::RowMarks m =
            CPrnRepeatArc::MarksOfRow(*p, bothColumns, seismic, e.minFsN, e.maxPrN, e.minFsQ, e.maxPrQ);
        job.WordBlock(CWordRepeatArc::WordEnkoRowBlock(row, m.fsN, m.prN, m.fsQ, m.prQ, bothColumns), 1);
    }
    job.WordBlock(foot, footLines);
}

// The table of a search checked with the anchor option's anchors; false (nothing written) without
// the option's driver.
bool WriteAnchorTable(CPrnReport& job, CArcCase* arcCase) {
    // The driver holds the mode and the restraint kind. Without it nothing is written, and the
    // caller leaves out the contour too.
    const CAncOptionDriver* driver = AncOptionDriverOf(job);
    if (!driver)
        return false;
    const bool check = driver->m_nMode == CAnchorOption::modeCheck;
    const bool seismic = arcCase->GetKey().GetQuake() != 0;
    const bool seismicOnly = job.GetCase() && job.GetCase()->GetQuake() == 2;
    const int restraint = driver->m_data.m_nRestraint;
    const QString family = QStringLiteral("ＺＰ＿ＥｎｋｏＫｅｋｋａＡｎｃｈｏｒ＿");
    // Check mode uses blocks 3, 4 and 5, the other mode 6, 7 and 8 of the same family.
    const QString head = family + QStringLiteral("ＨＥＡＤ＿") + Z(check ? 3 : 6);
    const QString row = family + QStringLiteral("ＤＡＴＡ＿") + Z(check ? 4 : 7);
    const QString foot = family + QStringLiteral("ＦＯＯＴ＿") + Z(check ? 5 : 8);
    // The first call takes the least anchored Fs under the searched condition, the second the
    // ordinary one. Check mode marks rows by the first, the other mode by the second; minFs is
    // only there to receive the unused result.
    double minFs = 0, minAncFs = 0, minAncFsN = 0;
    arcCase->GetMinFs2(minFs, minAncFs, seismic);
    arcCase->GetMinFs2(minFs, minAncFsN, FALSE);
    const double maxPr = arcCase->GetMaxPr(seismic);
    const std::vector<CRepMeshPoint*> results = ActiveResults(arcCase, job.Site());
    job.WordBlock(head, 3);
    int number = 0;
    for (const CRepMeshPoint* p : results) {
        if (!p)
            continue;
        SetArcFields(job, *p, ++number);
        SetFsPrFields(job, *p, seismicOnly);
        // As in SetFsPrFields, a seismic-only row puts its seismic value into the ordinary field
        // and leaves the seismic one alone.
        job.SetWordField(QStringLiteral("ａｎｃＦｓＮ"), FsText(seismicOnly ? p->m_dAncFsQ : p->m_dAncFs));
        if (!seismicOnly)
            job.SetWordField(QStringLiteral("ａｎｃＦｓＱ"), FsText(p->m_dAncFsQ));
        // One part of the anchor force is replaced by a dash: the cosine part for restraint 1, the
        // sine part for restraint 0. Other values of the restraint show both.
        job.SetWordField(QStringLiteral("Ｐｃｏｓ"),
                         restraint == 1 ? QStringLiteral("-") : D(p->m_dPCos, 39));
        job.SetWordField(QStringLiteral("Ｐｓｉｎ"),
                         restraint == 0 ? QStringLiteral("-") : D(p->m_dPSinTan, 39));
        BreakBeforeRow(job, head, foot, 3, 40);
        QString block = row;
        if (check) {
            // A row is marked when its value equals the extreme exactly, so several arcs with the
            // same value are all marked. The IsValidValue test keeps a missing extreme from
            // matching rows whose own value is missing.
            const bool pr = IsValidValue(maxPr) && (seismic ? p->m_dPrQ : p->m_dPr) == maxPr;
            const bool anc = IsValidValue(minAncFs) && p->GetAncFs(seismic ? 1 : 0) == minAncFs;
            // Greatest Pr alone takes block 11, least anchored Fs alone block 2, and both together
            // the combined block １１＋２.
            if (pr || anc)
                block = family + QStringLiteral("ＤＡＴＡ＿") +
                        (pr && anc ? QStringLiteral("１１＋２")
                         : pr      ? Z(11)
                                   : Z(2));
        } else if (IsValidValue(minAncFsN) && p->m_dAncFs == minAncFsN) {
            // Outside check mode there is one kind of mark, for the ordinary least anchored Fs.
            block = family + QStringLiteral("ＤＡＴＡ＿ＬＩＮＥ＿") + Z(14);
        }
        job.WordBlock(block, 1);
    }
    job.WordBlock(foot, 1);
    // True also for a search without arcs: head and foot are written, and the contour may follow.
    return true;
}

} // namespace

// The document given to the job comes before that of the view; without either the result is null,
// which WordArcCase passes on.
CDVKwinDoc* CWordRepeatArc::WordDocument() const {
    return m_pDoc ? m_pDoc : (m_pView ? m_pView->GetDocument() : nullptr);
}

CArcCase* CWordRepeatArc::WordArcCase() const {
    CDVKwinDoc* doc = WordDocument();
    return doc ? doc->GetArcCase() : nullptr;
}

// Null when the arc case, its repeat list or the active set is missing, so a non-null result also
// proves that WordArcCase is not null.
CArcSetRadius* CWordRepeatArc::WordArcSet() const {
    CArcCase* arcCase = WordArcCase();
    CRepeatList* list = CPrnRepeatArc::RepeatListOf(arcCase, Site());
    return list && arcCase ? list->GetActiveArcset(arcCase) : nullptr;
}

// A ponding arc with an arc case of its own supplies the table rows; everything else uses the
// document's arc case. Conditions and captions keep to WordArcCase even in the ponding report.
CArcCase* CWordRepeatArc::WordTableArcCase() const {
    if (m_pWordTansuiArc && m_pWordTansuiArc->m_pArcCase)
        return m_pWordTansuiArc->m_pArcCase;
    return WordArcCase();
}

// Builds the name of a marked row from the plain row's name: the family is all that stands before
// ＤＡＴＡ＿, so row must contain that part. Without a mark the plain name is returned.
QString CWordRepeatArc::WordEnkoRowBlock(const QString& row, bool fsN, bool prN, bool fsQ, bool prQ,
                                         bool bothColumns) {
    const QString family = row.left(row.indexOf(QStringLiteral("ＤＡＴＡ＿")));
    if (bothColumns) {
        // With both column pairs each mark has its number: 0 and 1 for ordinary Fs and Pr, 12 and
        // 13 for the seismic ones. They are joined in this order, so least ordinary Fs with
        // greatest seismic Pr gives ＤＡＴＡ＿ＬＩＮＥ＿０＋１３.
        QStringList marks;
        if (fsN)
            marks << Z(0);
        if (prN)
            marks << Z(1);
        if (fsQ)
            marks << Z(12);
        if (prQ)
            marks << Z(13);
        return marks.isEmpty()
                   ? row
                   : family + QStringLiteral("ＤＡＴＡ＿ＬＩＮＥ＿") + marks.join(QStringLiteral("＋"));
    }
    // With one column pair the ordinary fields may hold seismic values, so the marks of both
    // conditions fall together: block 10 for Fs, 11 for Pr and １０＋１１ for both.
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

namespace {

// The chapter of each print item 0-9 of the repeated-arc reports, with the item's check-box text; the
// back-calculation report has its own chapters for items 2 and 3 (null: the plain one).
using ItemWriter = void (*)(CWordRepeatArc&);
// A null back writer means that the back-calculation report uses the plain chapter for this item,
// and a null labelBack that it uses the plain label.
struct RepeatItem {
    const char* label;
    const char* labelBack;
    ItemWriter plain;
    ItemWriter back;
};
// The position in this array is the print item number. WordRepeatItems passes it to IsItemChosen
// and treats item 7 specially, so entries must not be reordered or inserted in the middle.
const RepeatItem kItems[] = {
    {"総括表", nullptr, [](CWordRepeatArc& w) { w.WordKaniReport(0); }, nullptr},
    {"計算条件", nullptr, [](CWordRepeatArc& w) { w.WordKeisanJouken(); }, nullptr},
    {"安全率・抑止力", "Cφ逆計算（最小安全率）", [](CWordRepeatArc& w) { w.WordFsPr(); },
     [](CWordRepeatArc& w) { w.WordEnkoCFaiGyaku(true); }},
    {"有効抵抗力", "計算結果(選択行の円弧）", [](CWordRepeatArc& w) { w.WordRu(0); },
     [](CWordRepeatArc& w) { w.WordEnkoCFaiGyaku(false); }},
    {"繰り返し円弧計算結果一覧", nullptr, [](CWordRepeatArc& w) { w.WordEnkoItiran(); }, nullptr},
    {"入力座標・ボーリング", nullptr, [](CWordRepeatArc& w) { w.WordInpZahyo(); }, nullptr},
    {"荷重・地質・指定強度", nullptr, [](CWordRepeatArc& w) { w.WordInpKajyu(); }, nullptr},
    {"スライス集計表", nullptr, [](CWordRepeatArc& w) { w.WordSliceSum(0); }, nullptr},
    {"スライス詳細集計表/上載荷重集計表", nullptr, [](CWordRepeatArc& w) { w.WordSliceDetail(); }, nullptr},
    {"スライス座標一覧", nullptr, [](CWordRepeatArc& w) { w.WordSliceZahyo(); }, nullptr},
};
constexpr int kItemCount = static_cast<int>(sizeof(kItems) / sizeof(kItems[0]));

// The case's repeated-arc slip surface is the arc of a mesh point of arcCase's search while it lives; the
// one the case had comes back afterwards.
class ScopedArcFace {
public:
    // With a null case or point nothing is changed, and the destructor then restores nothing
    // either; a caller can switch the exchange off by passing null.
    ScopedArcFace(CCase* pCase, const CRepMeshPoint* point, const CArcCase* arcCase) : m_pCase(pCase) {
        if (!pCase || !point)
            return;
        CSpSlideFace* before = pCase->GetRepSlideFace();
        // A copy is kept instead of the pointer, so the restored surface does not depend on the
        // old object surviving the exchange. A case without such a surface leaves m_saved empty.
        m_saved.reset(before ? static_cast<CSpSlideFace*>(before->Clone()) : nullptr);
        m_pSavedSearch = pCase->GetSearchArcCase();
        SetSearchedArcFace(*pCase, *point, arcCase);
        // Set last, after the old surface and the old search have been stored, because the
        // destructor writes both back when it is true.
        m_bSet = true;
    }
    // release() hands the copy over to the case, so the unique_ptr does not delete it as well. If
    // there was no surface before, the case gets null back.
    ~ScopedArcFace() {
        if (m_bSet) {
            m_pCase->SetRepSlideFace(m_saved.release());
            m_pCase->SetSearchArcCase(m_pSavedSearch);
        }
    }
    // A copied guard would restore the same case twice.
    ScopedArcFace(const ScopedArcFace&) = delete;
    ScopedArcFace& operator=(const ScopedArcFace&) = delete;

private:
    CCase* m_pCase;
    std::unique_ptr<CSpSlideFace> m_saved;
    // Only borrowed: the pointer is put back as it was, unlike the surface, which is cloned.
    const CArcCase* m_pSavedSearch = nullptr;
    bool m_bSet = false;
};

} // namespace

// Item set 2 and mode 2. The ponding report shares set 2 with mode 1, and the back-calculation has
// set 3, the one set for which WordRepeatItems uses the back writers.
void CWordRepeatArc::WordRepeatArc() {
    WordRepeatItems(2, 2);
}

void CWordRepeatArc::WordRepeatCFai() {
    WordRepeatItems(3, 2);
}

// Two documents are possible. When the ponding result table is chosen, its chapter is the whole
// document and the method returns; otherwise the chosen items are written as in the other
// searches, with the result list taken from the ponding arc.
void CWordRepeatArc::WordRepeatTansui() {
    CDVKwinDoc* doc = WordDocument();
    CTansuiArc* arc = doc ? doc->GetTansuiArc() : nullptr;
    // the impounded-water dialog's result table: the levels' chapter is the whole document
    if (arc && GetTansuiTablePrintItem(5)) {
        if (!m_pWordServer)
            return;
        // The template is opened before the first block, and kEnd is the last one; this branch
        // does both itself because it does not pass through WordRepeatItems.
        m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
        if (IsAnyPrintBefore(4, 5))
            WordPageBreak();
        m_pWordTansuiArc = arc;
        // The ponding data's case, if there is one, becomes the working case before the chapter is
        // written.
        if (CCase* pondCase = arc->GetTansuiData()->m_pCase)
            SetWorkCase(pondCase);
        // The block counter is compared after the chapter: if it has not moved, the chapter wrote
        // nothing and its title goes to the list of missing ones.
        const int blocks = m_nWordBlocks;
        CWordTansui(m_job).WordTansuiArc();
        if (m_nWordBlocks == blocks)
            m_aWordMissing << QStringLiteral("湛水計算結果");
        WordBlock(CWordOutputServer::kEnd);
        return;
    }
    // The three -9.0e32 arguments are the value for not entered. The first argument is true when
    // the case's m_nWaterChange is 2. This comes before the items, which report the case.
    if (arc)
        SetTansuiCase(m_pCase && m_pCase->m_nWaterChange == 2, -9.0e32, -9.0e32, -9.0e32, nullptr);
    // the result list writes the arcs of the ponding arc's level
    m_pWordTansuiArc = arc;
    WordRepeatItems(2, 1);
}

// Runs through the items in table order and writes those chosen in the set, all into one document.
// The mode is stored before the first item because chapters read it, for instance WordInpSuberi
// for its calculator.
void CWordRepeatArc::WordRepeatItems(int set, int mode) {
    if (!m_pWordServer)
        return;
    m_pWordServer->OpenTemplate(GetFormFolder() + QStringLiteral("DVK_REPORT.docx"), true);
    m_nWordMode = mode;
    bool before = false; // an earlier item was written
    for (int i = 0; i < kItemCount; ++i) {
        if (CPrnReport::IsItemChosen(set, i) != 1)
            continue;
        const RepeatItem& item = kItems[i];
        // Items 2 and 3 are the ones with a back writer; outside set 3 even these use the plain
        // chapter.
        const bool back = set == 3 && item.back;
        // The separator belongs to the item that follows, so the first chosen item gets none.
        // Before item 7 the landscape block takes the place of the page break.
        if (before) {
            if (i == 7)
                WordBlock(CWordOutputServer::kLandscape);
            else
                WordPageBreak();
        }
        before = true;
        // Taken after the separator; a page break or landscape block counted in would hide that
        // the chapter itself wrote nothing.
        const int blocks = m_nWordBlocks;
        (back ? item.back : item.plain)(*this);
        // a chapter that wrote nothing is missing from the document
        if (m_nWordBlocks == blocks)
            m_aWordMissing << QString::fromUtf8(back && item.labelBack ? item.labelBack : item.label);
    }
    WordBlock(CWordOutputServer::kEnd);
}

// Serves two items: with true the arc of least Fs, with title, figure and back-calculated C and φ;
// with false the arc of the selected row, without these. Both then show centre, radius and the
// safety-factor formula. No case or no such arc writes nothing, and WordRepeatItems lists the item
// as missing.
void CWordRepeatArc::WordEnkoCFaiGyaku(bool minFsPoint) {
    CArcCase* arcCase = WordArcCase();
    const CRepMeshPoint* point =
        arcCase ? (minFsPoint ? arcCase->GetMinFsMeshPoint() : arcCase->GetSelMeshPoint()) : nullptr;
    if (!m_pCase || !point)
        return;
    // For the least-Fs arc the case takes this arc as its slip surface until the method returns,
    // so the slide sums and the formula below belong to it. It has to stay a named local; a
    // temporary would restore the case at once. For the selected arc the null case switches the
    // exchange off.
    ScopedArcFace face(minFsPoint ? m_pCase : nullptr, point, arcCase);
    if (minFsPoint) {
        WordCaseTitle(QStringLiteral("C、φ逆計算"), false);
        WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＣａｓｅ＿８"), 1);
        // The picture is supplied before the block that belongs to it is written, as in
        // WordEnkoContour.
        WordPicture(QStringLiteral("ARC_C_PHI"), QSize(650, 550));
        WordBlock(kKekka2 + Z(10), 10);
        WordLineGap(1);
        // These are the search's back-calculated results from the arc case, not values of the
        // single arc.
        SetWordField(QStringLiteral("ｔａｎφ"), D(arcCase->m_dDecTanFai, 11));
        SetWordField(QStringLiteral("φ"), D(arcCase->m_dDecFai, 10));
        SetWordField(QStringLiteral("Ｃ"), D(arcCase->m_dDecC, 3));
        WordBlock(QStringLiteral("ＺＰ＿ＣＦａｉＲｅｌａｙ＿３"));
        WordPageBreak();
    }
    SetWordField(QStringLiteral("Ｘ"), D(point->m_dX, 33));
    SetWordField(QStringLiteral("Ｙ"), D(point->m_dY, 33));
    SetWordField(QStringLiteral("Ｒ"), D(point->m_dR, 33));
    WordBlock(QStringLiteral("ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿１４"));
    const int kind = m_pCase->m_nCalcKind;
    // The filling conditions appear for a ponding calculation, and for Tschebotarioff only when
    // the case has water filling switched on.
    if (kind == CALC_PONDING || (kind == CALC_TSCHEBOTARIOFF && m_pCase->m_bWaterFill == 1)) {
        WordFillJouken();
        WordLineGap(2);
    }
    if (IsFelleniusFamily(kind))
        WordSlideSum();
    // The seismic formula is chosen only for a seismic-only case outside the ponding mode and the
    // Bishop and Janbu methods. It selects block 8 instead of 2 and the first argument 1 of
    // WordFsSiki.
    const bool seismic =
        m_pCase->GetQuake() == 2 && !m_pCase->IsTansuiKeisanModeNow() && !m_pCase->IsCalcBishopJanbu();
    WordLineGap(1);
    WordBlock(QStringLiteral("ＺＰ＿ＦｓＰｒＲｕＢｕｎ＿") + Z(seismic ? 8 : 2));
    WordFsSiki(seismic ? 1 : 0, 1);
}

// ---------------------------------------------------------------------------------------------
// Result list

void CWordRepeatArc::WordEnkoItiran() {
    CArcCase* arcCase = WordArcCase();
    CArcSetRadius* set = WordArcSet();
    // Passing this test also means that there is an arc case, which the title below dereferences.
    if (!set)
        return;
    // The request's case is the one reported; the set's own case is only a fallback (the search
    // dialog's case copy it points at does not outlive the dialog).
    if (!m_pCase)
        SetCase(set->GetCase());
    WordCaseTitle(CPrnRepeatArc::ResultTitle(*arcCase), false);
    WordEnkoJouken(set->GetKind());
    WordLineGap(2);
    WordEnkoKekka();
}

// ---------------------------------------------------------------------------------------------
// Conditions

void CWordRepeatArc::WordEnkoJouken(int arcSetKind) {
    // Each part after the heading writes nothing when it has no data, except the mesh block, which
    // is written even without an arc set. A ponding report lists the strata in the plain form even
    // when the arc case holds a back-calculation.
    WordEnkoJoukenHeading();
    const CArcCase* arcCase = WordArcCase();
    if (arcCase && arcCase->m_nBackCalc && !m_pWordTansuiArc)
        WordEnkoGyakuStratum();
    else
        WordEnkoNotStratum();
    WordEnkoPassLine();
    WordEnkoNotLine();
    WordEnkoRange();
    WordEnkoMesh(arcSetKind);
}

void CWordRepeatArc::WordEnkoGyakuStratum() {
    const CArcCase* arcCase = WordArcCase();
    QStringList notPassing;
    // The returned count is not needed here: the block has one field for the back-calculated
    // strata and one for those not to be passed, and is written even if a list is empty.
    CPrnRepeatArc::NotStratumNames(arcCase, m_pCase, Site(), notPassing);
    const QString gyaku =
        CPrnRepeatArc::GyakuStratumNames(arcCase, m_pCase, Site()).join(QStringLiteral(", "));
    // The names are joined first and escaped as one text, since they may contain characters that
    // are special in XML.
    SetWordField(QStringLiteral("ｓｔｒＧｙａｋｕＰｒｏｐ"), CWordReportBase::EscapeXml(gyaku));
    SetWordField(QStringLiteral("ｓｔｒＰｒｏｐ"),
                 CWordReportBase::EscapeXml(notPassing.join(QStringLiteral(", "))));
    WordBlock(kJouken + Z(13), 2);
    WordLineGap(2);
}

void CWordRepeatArc::WordEnkoNotStratum() {
    QStringList names;
    // No such stratum means no heading either; otherwise every name gets a row of its own.
    if (CPrnRepeatArc::NotStratumNames(WordArcCase(), m_pCase, Site(), names) <= 0)
        return;
    WordBlock(kJouken + QStringLiteral("ＨＥＡＤ＿") + Z(3), 1);
    for (const QString& name : names) {
        SetWordField(QStringLiteral("ｓｔｒＰｒｏｐ"), CWordReportBase::EscapeXml(name));
        WordBlock(kJouken + QStringLiteral("ＤＡＴＡ＿") + Z(4), 1);
    }
    WordLineGap(2);
}

void CWordRepeatArc::WordEnkoPassLine() {
    WordEnkoLineRows(true);
}

void CWordRepeatArc::WordEnkoNotLine() {
    WordEnkoLineRows(false);
}

// Lines to be passed and lines not to be crossed differ in the list they are read from and in the
// head, block 11 or 6. They share row block 7. Without lines neither head nor gap is written.
void CWordRepeatArc::WordEnkoLineRows(bool pass) {
    CArcCase* arcCase = WordArcCase();
    CRepeatList* list = CPrnRepeatArc::RepeatListOf(arcCase, Site());
    if (!list || !arcCase)
        return;
    const int n = pass ? list->GetActivePassLineSize(arcCase) : list->GetActiveNotLineSize(arcCase);
    if (n <= 0)
        return;
    WordBlock(kJouken + QStringLiteral("ＨＥＡＤ＿") + Z(pass ? 11 : 6), 2);
    // A null line is skipped without a row; the size was taken from the list's own count and may
    // include such entries.
    for (int i = 0; i < n; ++i)
        if (const CArcNotLine* l =
                pass ? list->GetActivePassLine(i, arcCase) : list->GetActiveNotLine(i, arcCase)) {
            SetWordField(QStringLiteral("ｓｔｒＰｒｏｐ"), CWordReportBase::EscapeXml(l->GetName()));
            SetWordField(QStringLiteral("Ｘｓ"), D(l->m_ptStart.x, 33));
            SetWordField(QStringLiteral("Ｙｓ"), D(l->m_ptStart.y, 34));
            SetWordField(QStringLiteral("Ｘｅ"), D(l->m_ptEnd.x, 33));
            SetWordField(QStringLiteral("Ｙｅ"), D(l->m_ptEnd.y, 34));
            WordBlock(kJouken + QStringLiteral("ＤＡＴＡ＿") + Z(7), 1);
        }
    WordLineGap(2);
}

void CWordRepeatArc::WordEnkoRange() {
    const CArcCase* arcCase = WordArcCase();
    if (!arcCase)
        return;
    const CRepeateKey& key = arcCase->GetKey();
    // One restricted axis is enough for the block. The limits of both axes are then shown, and
    // only the circle tells which of them is in use.
    if (!key.m_bRangeX && !key.m_bRangeY)
        return;
    const QString used = QStringLiteral("○");
    SetWordField(QStringLiteral("ｂＸ"), key.m_bRangeX ? used : QString());
    SetWordField(QStringLiteral("Ｘｓｔａｒｔ"), D(key.m_dRangeXs, 33));
    SetWordField(QStringLiteral("Ｘｅｎｄ"), D(key.m_dRangeXe, 33));
    SetWordField(QStringLiteral("ｂＹ"), key.m_bRangeY ? used : QString());
    SetWordField(QStringLiteral("Ｙｓｔａｒｔ"), D(key.m_dRangeYs, 34));
    SetWordField(QStringLiteral("Ｙｅｎｄ"), D(key.m_dRangeYe, 34));
    WordBlock(kJouken + Z(15), 3);
    WordLineGap(2);
}

// The arc set's kind decides which block is written and which fields it needs: kinds 0 and 1 take
// block 0, kind 2 block 1, kind 3 block 2 and any other kind block 10.
void CWordRepeatArc::WordEnkoMesh(int arcSetKind) {
    const CArcSetRadius* set = WordArcSet();
    // a missing set leaves every value of the block empty
    auto x = [&](double CArcSetRadius::*member, int cls) { return set ? D(set->*member, cls) : QString(); };
    const QString name = set ? CWordReportBase::EscapeXml(set->GetName()) : QString();
    // Start, end and pitch of the centre grid are shared by three of the layouts. The suffix
    // exists because block 1 has its grid fields numbered, Ｘｓ１ instead of Ｘｓ.
    auto centreMesh = [&](const QString& suffix) {
        SetWordField(QStringLiteral("Ｘｓ") + suffix, x(&CArcSetRadius::m_dXs, 33));
        SetWordField(QStringLiteral("Ｙｓ") + suffix, x(&CArcSetRadius::m_dYs, 34));
        SetWordField(QStringLiteral("Ｘｅ") + suffix, x(&CArcSetRadius::m_dXe, 33));
        SetWordField(QStringLiteral("Ｙｅ") + suffix, x(&CArcSetRadius::m_dYe, 34));
        SetWordField(QStringLiteral("Ｘｐ") + suffix, x(&CArcSetRadius::m_dXp, 33));
        SetWordField(QStringLiteral("Ｙｐ") + suffix, x(&CArcSetRadius::m_dYp, 34));
    };
    SetWordField(QStringLiteral("Ｎａｍｅ"), name);
    int lines = 4;
    QString block;
    if (arcSetKind == 0 || arcSetKind == 1) {
        // Kinds 0 and 1 share block 0 and differ only in three texts, so RangeCaptions has to
        // return at least three entries for them.
        const QStringList captions = CPrnRepeatArc::RangeCaptions(arcSetKind);
        SetWordField(QStringLiteral("Ｔｙｐｅ"), captions[0]);
        SetWordField(QStringLiteral("ｓｔｒＳｔａｒｔ"), captions[1]);
        SetWordField(QStringLiteral("ｓｔｒＥｎｄ"), captions[2]);
        centreMesh(QString());
        SetWordField(QStringLiteral("Ｒｓ"), x(&CArcSetRadius::m_dRs, 33));
        SetWordField(QStringLiteral("Ｒｅ"), x(&CArcSetRadius::m_dRe, 33));
        SetWordField(QStringLiteral("Ｒｐ"), x(&CArcSetRadius::m_dRp, 33));
        block = kJouken + Z(0);
    } else if (arcSetKind == 2) {
        // Kind 2 has a centre grid and one point, and no radius fields.
        centreMesh(QStringLiteral("１"));
        SetWordField(QStringLiteral("Ｘ２"), x(&CArcSetRadius::m_dX2, 33));
        SetWordField(QStringLiteral("Ｙ２"), x(&CArcSetRadius::m_dY2, 34));
        block = kJouken + Z(1);
    } else if (arcSetKind == 3) {
        // Kind 3 has no centre grid: two points and a radius range describe it, and its block
        // counts 3 lines where the others count 4.
        SetWordField(QStringLiteral("Ｘ１"), x(&CArcSetRadius::m_dX1, 33));
        SetWordField(QStringLiteral("Ｙ１"), x(&CArcSetRadius::m_dY1, 34));
        SetWordField(QStringLiteral("Ｘ２"), x(&CArcSetRadius::m_dX2, 33));
        SetWordField(QStringLiteral("Ｙ２"), x(&CArcSetRadius::m_dY2, 34));
        SetWordField(QStringLiteral("Ｒｓ"), x(&CArcSetRadius::m_dRs, 34));
        SetWordField(QStringLiteral("Ｒｅ"), x(&CArcSetRadius::m_dRe, 33));
        SetWordField(QStringLiteral("Ｒｐ"), x(&CArcSetRadius::m_dRp, 34));
        block = kJouken + Z(2);
        lines = 3;
    } else {
        // The remaining kinds combine the centre grid with two points and a radius pitch.
        centreMesh(QString());
        SetWordField(QStringLiteral("Ｘ１"), x(&CArcSetRadius::m_dX1, 33));
        SetWordField(QStringLiteral("Ｙ１"), x(&CArcSetRadius::m_dY1, 34));
        SetWordField(QStringLiteral("Ｘ２"), x(&CArcSetRadius::m_dX2, 33));
        SetWordField(QStringLiteral("Ｙ２"), x(&CArcSetRadius::m_dY2, 34));
        SetWordField(QStringLiteral("Ｒｐ"), x(&CArcSetRadius::m_dRp, 34));
        block = kJouken + Z(10);
    }
    WordBlock(block);
    m_nWordLine += lines;
    const QString options = CPrnRepeatArc::MeshOptionsText(set);
    SetWordField(QStringLiteral("ｓｔｒＭｅｓｈ"), options);
    // The options get their block only when there is a text, so a set without options leaves no
    // blank gap.
    if (!options.isEmpty()) {
        WordLineGap(2);
        WordBlock(kJouken + Z(9), 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Results

void CWordRepeatArc::WordEnkoKekka() {
    // The heading is written before the checks. Then come the crack, the method, the captions and
    // one result table, chosen in a fixed order: ponding, back-calculation, anchors, plain search.
    // The helpers called after the check use the arc case without testing it again.
    WordEnkoKekkaHeading();
    CArcCase* arcCase = WordArcCase();
    if (!arcCase || !WordArcSet())
        return;
    if (arcCase->m_nCrack)
        WordEnkoCrack();
    else
        WordEnkoCrackGeometry();
    WordEnkoSikiName();
    // At least 3 lines have to be left for the captions: at 38 used lines they stay, at 39 a new
    // page starts.
    if (kPageLines - m_nWordLine < 3)
        WordPageBreak();
    WordEnkoCaption();
    if (m_pWordTansuiArc)
        WordEnkoKekkaTansui();
    else if (arcCase->m_nBackCalc)
        WordEnkoKekkaCFai();
    else if (arcCase->m_nAnchor) {
        // The contour belongs to the table, so it is left out when the anchor table could not be
        // written.
        if (WriteAnchorTable(m_job, arcCase))
            WordEnkoContour(arcCase);
    } else
        WordEnkoKekkaTable();
}

void CWordRepeatArc::WordEnkoCrack() {
    const CArcCase* arcCase = WordArcCase();
    // A crack is given either by one depth for the whole section or by a line of points; the first
    // needs one block, the second a table.
    if (arcCase->m_nCrackDepthMode) {
        SetWordField(QStringLiteral("ＷｅａｋＤｅｐｔｈ"), D(arcCase->m_dCrackDepth, 34));
        WordBlock(kKekka3 + Z(0));
        WordBlock(kKekka3 + Z(1), 2);
    } else {
        WordBlock(kKekka3 + Z(0));
        WordBlock(kKekka3 + Z(2), 2);
        const auto& points = arcCase->m_crackLine;
        const int n = static_cast<int>(points.size());
        // Three points to a row, rounded up: 7 points need (7 + 2) / 3 = 3 rows.
        const int rows = (n + 2) / 3;
        for (int r = 0; r < rows; ++r) {
            if (m_nWordLine + 1 > 40) {
                WordPageBreak();
                WordBlock(kKekka3 + Z(2));
                m_nWordLine = 2;
            }
            // the points column by column: r, r + rows, r + 2 rows
            for (int c = 0; c < 3; ++c) {
                // For 7 points in 3 rows, row 0 shows points 1, 4 and 7, row 1 points 2 and 5, row
                // 2 points 3 and 6. An index past the end empties its cells.
                const int index = r + c * rows;
                const bool has = index < n;
                const QString k = Z(c + 1);
                SetWordField(QStringLiteral("Ｎｏ") + k,
                             has ? CWordReportBase::FormatInt(index + 1, INT_MIN, QString()) : QString());
                SetWordField(QStringLiteral("Ｘ") + k,
                             has ? D(points[static_cast<size_t>(index)].x, 33) : QString());
                SetWordField(QStringLiteral("Ｙ") + k,
                             has ? D(points[static_cast<size_t>(index)].y, 34) : QString());
            }
            WordBlock(kKekka3 + Z(3), 1);
        }
    }
    WordLineGap(2);
}

void CWordRepeatArc::WordEnkoCrackGeometry() {
    const CArcCase* arcCase = WordArcCase();
    if (arcCase->m_nCrackOn != 1)
        return;
    // The geometry comes from the printed list's helper. Without a crack line its ends and angle
    // are left empty, while the length is still shown.
    const CPrnRepeatArc::CrackGeometry g = CPrnRepeatArc::CrackGeometryOf(*arcCase, Site());
    SetWordField(QStringLiteral("Ｘｓ"), g.line ? D(g.xs, 33) : QString());
    SetWordField(QStringLiteral("Ｙｓ"), g.line ? D(g.ys, 34) : QString());
    SetWordField(QStringLiteral("Ａｎｇｌｅ"), g.line ? D(g.angle, 10) : QString());
    SetWordField(QStringLiteral("ＣｒａｃｋＬｅｎｇｔｈ"), D(g.length, 34));
    SetWordField(QStringLiteral("Ｘｅ"), g.line ? D(g.xe, 33) : QString());
    SetWordField(QStringLiteral("Ｙｅ"), g.line ? D(g.ye, 34) : QString());
    if (g.strength) {
        SetWordField(QStringLiteral("Ｃ"), D(g.c, 3));
        // φ may be taken from the strata; then the text says so in place of a number.
        SetWordField(QStringLiteral("φ"), g.faiIsStrata ? QStringLiteral("地層値") : D(g.fai, 10));
    }
    WordBlock(kKekka + Z(0), 5);
    WordLineGap(2);
}

// Where the planned safety factors come from depends on the report: the case for ponding, the
// search key for a plain search. A back-calculation shows the key's assumed Fs in the same field.
void CWordRepeatArc::WordEnkoSikiName() {
    const CArcCase* arcCase = WordArcCase();
    const CRepeateKey& key = arcCase->GetKey();
    const CCase* pCase = m_pCase;
    const int quake = pCase ? static_cast<int>(pCase->GetQuake()) : 0;
    if (m_pWordTansuiArc) {
        SetWordField(QStringLiteral("ｓｔｒＣａｌｃ"), CPrnRepeatArc::TansuiMethodText(*m_pWordTansuiArc));
        if (pCase) {
            SetWordField(QStringLiteral("ｐＦｓＮ"), D(pCase->m_dPlanFs, 14));
            SetWordField(QStringLiteral("ｐＦｓＱ"), D(pCase->m_dPlanFsQuake, 14));
            SetWordField(QStringLiteral("ＷＬ"), D(pCase->m_dWL, 34));
            SetWordField(QStringLiteral("Ｋｈ"), D(pCase->m_dKh, 21));
            SetWordField(QStringLiteral("ｄｏｗｎＲｅｓｔ"), CPrnRepeatArc::DrawdownText(*pCase));
        }
        // The ponding arc's own arc case decides whether the seismic block 13 with 3 lines or the
        // ordinary block 12 with 2 lines is written.
        const CArcCase* own = WordTableArcCase();
        const bool seismic = own && own->GetKey().GetQuake() != 0;
        WordBlock(kKekka2 + Z(seismic ? 13 : 12));
        m_nWordLine += seismic ? 3 : 2;
    } else {
        SetWordField(QStringLiteral("ｓｔｒＣａｌｃ"), CPrnRepeatArc::KeyMethodText(key.m_nFormula));
        SetWordField(QStringLiteral("Ｔｙｐｅ"), CPrnRepeatArc::PoreWaterText(key));
        if (arcCase->m_nBackCalc) {
            SetWordField(QStringLiteral("ｐＦｓＮ"), D(key.m_dAssumedFs, 14));
            // Kh is shown only for a seismic-only case, which has a block of its own.
            if (quake == 2) {
                SetWordField(QStringLiteral("Ｋｈ"), D(key.m_dKh, 21));
                WordBlock(kKekka4 + Z(3));
            } else {
                WordBlock(kKekka2 + Z(3));
            }
            m_nWordLine += 2;
        } else {
            SetWordField(QStringLiteral("ｐＦｓＮ"), D(key.m_dPlanFsN, 14));
            SetWordField(QStringLiteral("ｐＦｓＱ"), D(key.m_dPlanFsQ, 14));
            SetWordField(QStringLiteral("Ｋｈ"), D(key.m_dKh, 21));
            // The key tells whether the search included an earthquake, the case whether it was
            // seismic only. No earthquake takes block 2, seismic only the block of the fourth
            // family, and both conditions block 1 with one line more.
            if (key.GetQuake() == 0) {
                WordBlock(kKekka + Z(2), 2);
            } else if (quake == 2) {
                WordBlock(kKekka4 + Z(1), 2);
            } else {
                WordBlock(kKekka + Z(1), 3);
            }
        }
    }
    WordLineGap(2);
}

void CWordRepeatArc::WordEnkoCaption() {
    const CArcCase* arcCase = WordArcCase();
    const CRepeateKey& key = arcCase->GetKey();
    // In a ponding report this form is passed over even when the arc case holds a
    // back-calculation, in line with the choice of table in WordEnkoKekka.
    if (arcCase->m_nBackCalc && !m_pWordTansuiArc) {
        SetWordField(QStringLiteral("ｓｔｒＧｙａｋｕＣ"), key.GetPrintMoji_C0());
        SetWordField(QStringLiteral("ｓｔｒＧｙａｋｕφ"), key.GetPrintMoji_Fai0());
        SetWordField(QStringLiteral("ｓｔｒＤｅｐｔｈ"), key.GetPrintMoji_Depth());
        WordBlock(kKekka2 + Z(4), 4);
        return;
    }
    SetWordField(QStringLiteral("ｓｔｒＦｓ"), key.GetPrintMoji_Fs());
    SetWordField(QStringLiteral("ｓｔｒＰｒ"), key.GetPrintMoji_Pr());
    SetWordField(QStringLiteral("ｓｔｒＴ"), key.GetPrintMoji_T());
    SetWordField(QStringLiteral("ｓｔｒＤｅｐｔｈ"), key.GetPrintMoji_Depth());
    if (arcCase->m_nAnchor) {
        SetWordField(QStringLiteral("ｓｔｒＡｎｃＦｓ"), key.GetPrintMoji_AncFs());
        const CAncOptionDriver* driver = AncOptionDriverOf(m_job);
        const bool check = driver && driver->m_nMode == CAnchorOption::modeCheck;
        // The caption block has to suit the table that follows: check mode takes block 15 with 6
        // lines, the other mode 14 with 4. A missing driver counts as not checking.
        WordBlock(kKekka3 + Z(check ? 15 : 14), check ? 6 : 4);
        return;
    }
    WordBlock(kKekka + Z(15), 5);
}

void CWordRepeatArc::WordEnkoContour(const CArcCase* arcCase) {
    // The search key chooses the figure: 0 draws the contours of least Fs, 1 those of greatest Pr.
    // A null arc case gives -1, for which there is no figure.
    const int contour = arcCase ? arcCase->GetKey().m_nContourKind : -1;
    if (contour == 0) {
        WordPicture(QStringLiteral("ARC_FS_MIN_CONTOUR"), QSize(950, 780));
        WordBlock(kKekka + Z(9));
    } else if (contour == 1) {
        WordPicture(QStringLiteral("ARC_PR_MAX_CONTOUR"), QSize(950, 780));
        WordBlock(kKekka + Z(14));
    }
    m_nWordLine += kContourLines;
}

// Both column pairs appear only for a case calculated for both conditions (quake 1); quake 2 puts
// the seismic values into the single pair. Without a case quake counts as 0, which gives the
// ordinary columns.
void CWordRepeatArc::WordEnkoKekkaTable() {
    CArcCase* arcCase = WordArcCase();
    const int quake = m_pCase ? static_cast<int>(m_pCase->GetQuake()) : 0;
    WriteArcTable(m_job, arcCase, quake == 1, arcCase->GetKey().GetQuake() != 0, quake == 2,
                  {arcCase->GetMinFs(FALSE), arcCase->GetMaxPr(FALSE), arcCase->GetMinFs(TRUE),
                   arcCase->GetMaxPr(TRUE)},
                  40, 1);
    WordEnkoContour(arcCase);
}

void CWordRepeatArc::WordEnkoKekkaCFai() {
    CArcCase* arcCase = WordArcCase();
    const CRepeateKey& key = arcCase->GetKey();
    const QString head = kKekka2 + QStringLiteral("ＨＥＡＤ＿") + Z(5);
    const QString foot = kKekka2 + QStringLiteral("ＦＯＯＴ＿") + Z(7);
    const std::vector<CRepMeshPoint*> results = ActiveResults(arcCase, Site());
    // The head counts 3 lines here, and the same number goes to BreakBeforeRow; the two have to
    // change together.
    WordBlock(head, 3);
    int number = 0;
    for (const CRepMeshPoint* p : results) {
        if (!p)
            continue;
        SetArcFields(m_job, *p, ++number);
        SetWordField(QStringLiteral("Ｃ０"), D(p->m_dC0, 3));
        SetWordField(QStringLiteral("Ｃ０φ"), D(p->m_dFai0, 10));
        SetWordField(QStringLiteral("Ｃ０ｔａｎφ"), D(p->m_dTanFai0, 11));
        SetWordField(QStringLiteral("Ｃ"), D(p->m_dC, 3));
        SetWordField(QStringLiteral("φ"), D(p->m_dFai, 10));
        SetWordField(QStringLiteral("ＣφＦｓ"), D(p->m_dFsRef, 13));
        BreakBeforeRow(m_job, head, foot, 3, 41);
        // The helper returns the block number of the marked row, or 0 for an unmarked one, which
        // takes the plain row 6.
        const int mark = CPrnRepeatArc::CFaiMarkOfRow(*p, key);
        WordBlock(kKekka2 + QStringLiteral("ＤＡＴＡ＿") + Z(mark ? mark : 6), 1);
    }
    WordBlock(foot);
}

// The ponding twin of WordEnkoKekkaTable. The extremes to be marked are stored in the active water
// level, and both column pairs appear when the arc case's key includes an earthquake. Without an
// active level nothing is written.
void CWordRepeatArc::WordEnkoKekkaTansui() {
    const CTansui* level = CPrnRepeatArc::ActiveTansui(m_pWordTansuiArc);
    if (!level)
        return;
    CArcCase* arcCase = WordTableArcCase();
    const bool seismic = arcCase && arcCase->GetKey().GetQuake() != 0;
    WriteArcTable(m_job, arcCase, seismic, seismic, false,
                  {level->m_dMinFsN, level->m_dMaxPrN, level->m_dMinFsQ, level->m_dMaxPrQ}, 41, 0);
    WordEnkoContour(arcCase);
}

// ---------------------------------------------------------------------------------------------

namespace {

// Print kind 10: the anchor option's results while the search holds them, else the layout of the
// search's report.
bool PrintRepeatArc(CPrnReport& job) {
    // The order matters: the search's own layout runs only when the anchor layout reports false.
    return LayoutRepeatAnchor(job) || job.LayoutRepeatSearch();
}

// Report 0 is the anchor report, 1 the back-calculation, and any other value the plain search.
void WordRepeatSearch(CPrnReport& job) {
    switch (job.RepeatReport()) {
    case 0:
        WordRepeatAnchor(job);
        break;
    case 1:
        CWordRepeatArc(job).WordRepeatCFai();
        break;
    default:
        CWordRepeatArc(job).WordRepeatArc();
        break;
    }
}

// Has to agree with WordRepeatSearch: only report 0 depends on anchor results being there, and the
// other reports can be written at any time.
bool CanWriteRepeatSearch(const CPrnReport& job) {
    return job.RepeatReport() != 0 || HasWordRepeatAnchor(job);
}

// Print kind 11: the levels' table alone when it is chosen, else the arcs of the level.
bool PrintRepeatTansui(CPrnReport& job) {
    // The levels' table takes the place of the arcs when it lays itself out. The result is true in
    // both cases, unlike print kind 10, which passes on what its layout returns.
    if (!LayoutTansuiTable(job))
        job.LayoutRepeatTansui();
    return true;
}

} // namespace

void RegisterRepeatArcReports(CReportCatalogue& catalogue) {
    // The entry gives the print layout, the Word writer and the test whether Word can write the
    // job. The ponding entry below has no such test.
    catalogue.Register(
        {PrintKind::RepeatArc, "repeated arcs", PrintRepeatArc, WordRepeatSearch, CanWriteRepeatSearch});
    catalogue.Register({PrintKind::RepeatTansui, "impounded-water arcs", PrintRepeatTansui,
                        &WriteWordReport<CWordRepeatArc, &CWordRepeatArc::WordRepeatTansui>});
}
