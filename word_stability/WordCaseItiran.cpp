// Print item 5 "計算結果比較一覧" of the Word stability report: one row per registered result of the
// site, then the C–φ back-calculation records those results use.
#include "WordStable.h"
#include "WordStableCalc.h"

#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "Cp932.h"
#include "UnitFilter.h"
#include "Site.h"

#include <algorithm>
#include <vector>

// Writes the table of calculation results and, below it, the list of C–φ records those results
// refer to. A first pass over the site's results settles one column layout for the whole table. A
// second pass writes a row per result and flags the id of the record it used. Those flags drive
// the lower list, so it can start only after the rows are done. Both lists share the running line
// counter, which is tested against 41 before a row goes out so that a full page is continued under
// a repeated head.
void CWordStable::WordCaseItiran() {
    WordCaseTitle(QStringLiteral("計算結果一覧表"), false);
    WordCaseItiranTable();
}

// Returns the number of results. With none it stops before writing a block, although the caller
// has already put out the title.
int CWordStable::WordCaseItiranTable() {
    const CCalcResArray& results = Site().aCalcRes;
    const int n = results.GetSize();
    if (n <= 0)
        return n;
    // The bounds start at the wrong ends of the range 0 to 2, so the first result sets both: a
    // lone mode 1 gives 1 and 1.
    int lowest = 2, highest = 0;
    for (int i = 0; i < n; ++i) {
        const int q = static_cast<int>(results.GetAt(i)->GetQuake());
        lowest = std::min(lowest, q);
        highest = std::max(highest, q);
    }
    // Separate ordinary and seismic columns are needed when the modes differ, or when all are 1,
    // since such a result fills both. Modes 0 and 2 together give bounds 0 and 2, hence mixed.
    const bool mixed = lowest != highest || lowest == 1;
    const bool allSeismic = lowest == 2 && highest == 2;
    const QString head = QStringLiteral("ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＨＥＡＤ＿") +
                         (mixed ? QStringLiteral("３") : QStringLiteral("０"));
    const QString data = QStringLiteral("ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＤＡＴＡ＿") +
                         (mixed ? QStringLiteral("４") : QStringLiteral("１"));
    if (!mixed) {
        SetWordField(QStringLiteral("ＱｕａｋｅＭｏｄｅ"),
                     allSeismic ? QStringLiteral("(地震時)") : QStringLiteral("(常時)"));
        WordBlock(QStringLiteral("ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿１０"), 1);
    }
    WordBlock(head, 3);

    const QString dash = QStringLiteral("      -");
    std::vector<bool> used; // by record id
    for (int i = 0; i < n; ++i) {
        CCase* r = results.GetAt(i);
        // Dashes go in first and are overwritten only where the row has a value, so a column that
        // does not apply still prints something.
        for (const char16_t* f : {u"ＦｓＮ", u"ｐＦｓＮ", u"ＰｒＮ", u"ＦｓＱ", u"ｐＦｓＱ", u"ＰｒＱ"})
            SetWordField(QString::fromUtf16(f), dash);
        const int id = r->GetCFID(Site().pConditionList);
        SetWordField(QStringLiteral("ＣａｓｅＮａｍｅ"), EscapeXml(r->GetCaseName()));
        SetWordField(QStringLiteral("Ｃφ番号"), id != -1 ? WordD(id, 0) : QString());
        const QString method =
            GetKeisanSikiName(r->m_nCalcKind, r->m_nPonding, r->m_nJanbuType, r->m_nShinJanbuType);
        SetWordField(QStringLiteral("ＳｉｋｉＮａｍｅ"), method);
        // The single-column layout has only the N fields, so in an all-seismic table they take the
        // seismic figures.
        if (allSeismic) {
            SetWordField(QStringLiteral("ＦｓＮ"), WordD(r->m_dFsQuake, 13));
            if (isvalids(r->m_dPlanFsQuake)) {
                SetWordField(QStringLiteral("ｐＦｓＮ"), WordD(r->m_dPlanFsQuake, 14));
                SetWordField(QStringLiteral("ＰｒＮ"), WordPr(r->m_dPrQuake));
            }
        } else if (r->GetQuake() != 2) {
            SetWordField(QStringLiteral("ＦｓＮ"), WordD(r->m_dFs, 13));
            if (isvalids(r->m_dPlanFs)) {
                SetWordField(QStringLiteral("ｐＦｓＮ"), WordD(r->m_dPlanFs, 14));
                SetWordField(QStringLiteral("ＰｒＮ"), WordPr(r->m_dPr));
            }
        }
        // A mode 0 row keeps its dashes here, just as a mode 2 row of a mixed table kept them in
        // the N columns.
        if (mixed && r->GetQuake() != 0) {
            SetWordField(QStringLiteral("ＦｓＱ"), WordD(r->m_dFsQuake, 13));
            if (isvalids(r->m_dPlanFsQuake)) {
                SetWordField(QStringLiteral("ｐＦｓＱ"), WordD(r->m_dPlanFsQuake, 14));
                SetWordField(QStringLiteral("ＰｒＱ"), WordPr(r->m_dPrQuake));
            }
        }
        // the mixed layout wraps a long method text (counted in bytes of the program's code page)
        int h = 1;
        if (mixed) {
            const int bytes = static_cast<int>(Cp932::FromUnicode(method).size());
            // Each line holds 13 bytes, and full-width characters take two: eight of them make 16
            // bytes and need two lines. The height is capped at four.
            h = bytes <= 13 ? 1 : bytes <= 26 ? 2 : bytes <= 39 ? 3 : 4;
        }
        if (m_nWordLine + h > 41) {
            WordPageBreak();
            WordBlock(head);
            m_nWordLine = 3;
        }
        WordBlock(data, h);
        if (id != -1) {
            // Grows the flags just far enough: id 5 with three entries resizes to six, the new
            // ones false.
            if (id >= static_cast<int>(used.size()))
                used.resize(id + 1, false);
            if (id >= 0)
                used[id] = true;
        }
    }

    if (std::find(used.begin(), used.end(), true) == used.end())
        return n;
    // Five lines cover the gap of two, the head of two and one row, so a counter of 36 still fits.
    if (m_nWordLine + 5 > 41)
        WordPageBreak();
    else
        WordLineGap(2);
    const QString head6 = QStringLiteral("ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＨＥＡＤ＿６");
    WordBlock(head6, 2);
    // Going through the flags instead of the results lists a shared record once, in ascending id
    // order.
    for (int id = 1; id < static_cast<int>(used.size()); ++id) {
        if (!used[id])
            continue;
        SetWordField(QStringLiteral("Ｃφ番号"), WordD(id, 0));
        const SCF* rec = Site().pConditionList ? Site().pConditionList->GetCF(id) : nullptr;
        // A result can refer to a record that the condition list no longer returns; its number is
        // still printed, with a note in place of the method.
        if (rec) {
            SetWordField(QStringLiteral("ＧｙａｋｕＳｉｋｉＮａｍｅ"),
                         GetKeisanSikiName(rec->m_nCalcKind, rec->m_nPonding, rec->m_nJanbuType,
                                           rec->m_nShinJanbuType));
            SetWordField(QStringLiteral("Ｃ"), WordF(CUnitFilter::RoundUnit(rec->m_dC, 3), 3));
            SetWordField(QStringLiteral("φ"), WordF(CUnitFilter::RoundUnit(rec->m_dFai, 10), 10));
            SetWordField(QStringLiteral("ｔａｎφ"), FormatTanPhi(rec->m_dFai, true));
            SetWordField(QStringLiteral("Ｙｕｒａｉ"),
                         rec->m_nQuakeMode == 2 ? QStringLiteral("地震時") : QStringLiteral("常時"));
        } else {
            SetWordField(QStringLiteral("ＧｙａｋｕＳｉｋｉＮａｍｅ"),
                         QStringLiteral("リストから削除されています"));
            for (const char16_t* f : {u"Ｃ", u"φ", u"ｔａｎφ", u"Ｙｕｒａｉ"})
                SetWordField(QString::fromUtf16(f), QStringLiteral("-"));
        }
        if (m_nWordLine + 1 > 41) {
            WordPageBreak();
            WordBlock(head6);
            m_nWordLine = 2;
        }
        WordBlock(QStringLiteral("ＺＰ＿ＣａｓｅＩｔｉｒａｎ＿ＤＡＴＡ＿７"), 1);
    }
    return n;
}
