// The results comparison list of the stability report: one row per registered result of the site's
// result list (case, C–φ record, method, Fs, p.Fs and Pr of one or both quake states), then the C–φ
// records those results use, each once in ascending order.
#include "PrnStable.h"
#include "PrnStableSlice.h"

#include "CalcResList.h"
#include "ConditionList.h"
#include "UnitFilter.h"
#include "Site.h"

#include <algorithm>

namespace {

// Fills form fields with SetItem, then places a numbered block of the form, so a row's fields must
// be set before its block. The first pass over the results picks the layout for one or two states;
// the second prints the rows and marks in used the record ids it meets. Those marks drive the
// second table, and the row counter t carries over to decide whether it starts on a new page.
const QString kForm = QStringLiteral("CaseItiran.zfm");

using slicetext::NumBlank;
using slicetext::RoundBlank;

} // namespace

void CPrnStable::PrintCaseItiran() {
    m_strTitle = QStringLiteral("計算結果一覧表");
    PutCaseMemo(0);
    PutCaseItiranTable();
}

void CPrnStable::PutCaseItiranTable() {
    const CCalcResArray& results = Site().aCalcRes;
    const int count = results.GetSize();
    if (count <= 0)
        return;
    CConditionList* conditions = Site().pConditionList;
    // The bounds start crossed, so the first result sets both. A list of only 0 or only 2 takes
    // the one-state layout; a 1, or a mix such as 0 and 2, takes the two-state one, with blocks 3,
    // 4 and 5 instead of 0, 1 and 2.
    int minQuake = 2, maxQuake = 0;
    for (int i = 0; i < count; ++i) {
        const int q = static_cast<int>(results.GetAt(i)->GetQuake());
        minQuake = std::min(minQuake, q);
        maxQuake = std::max(maxQuake, q);
    }
    const bool both = minQuake != maxQuake || minQuake == 1;
    const bool allSeismic = minQuake == 2 && maxQuake == 2;
    const int b = both ? 3 : 0;
    const QString head = QString::number(b), row = QString::number(b + 1), foot = QString::number(b + 2);

    int t = 0;
    if (!both) {
        SetItem(0, allSeismic ? QStringLiteral("(地震時)") : QStringLiteral("(常時)"));
        PlaceBlock(kForm, QStringLiteral("10"));
        t = 1;
    }
    SetItem(9, m_strForceUnit);
    PlaceBlock(kForm, head);

    std::vector<unsigned int> used(static_cast<size_t>(conditions ? conditions->GetCFSize() + 1 : 1), 0);
    const QString none = QStringLiteral("      -");
    for (int i = 0; i < count; ++i) {
        const CCase* c = results.GetAt(i);
        SetItems(0, 1, QString(), QString());
        SetItem(2, QString());
        for (int f = 3; f <= 8; ++f)
            SetItem(f, none);
        const int id = c->GetCFID(conditions);
        SetItem(0, c->GetCaseName());
        QString idText; // no C–φ record prints blanks
        FormatNumBlank(id, 4, 0, -1, idText, 0);
        SetItem(1, idText);
        SetItem(2, GetKeisanSikiName(c->m_nCalcKind, c->m_nPonding, c->m_nJanbuType, c->m_nShinJanbuType));
        // p.Fs decides for Pr as well: without a planned factor both keep the dash set above.
        const auto state = [this](int first, double fs, double planFs, double pr) {
            SetItem(first, NumBlank(fs, 8, 13));
            if (PrnPresent(planFs)) {
                SetItem(first + 1, NumBlank(planFs, 8, 14));
                SetItem(first + 2, NumBlank(pr, 8, 25));
            }
        };
        // In the two-state layout a result of kind 2 leaves fields 3 to 5 dashed and fills 6 to 8,
        // while kind 0 does the reverse. If all results are seismic, their values go to 3 to 5
        // instead.
        const int quake = static_cast<int>(c->GetQuake());
        if (allSeismic)
            state(3, c->m_dFsQuake, c->m_dPlanFsQuake, c->m_dPrQuake);
        else if (quake != 2)
            state(3, c->m_dFs, c->m_dPlanFs, c->m_dPr);
        if (both) {
            if (quake != 0)
                state(6, c->m_dFsQuake, c->m_dPlanFsQuake, c->m_dPrQuake);
            if (t > 25) {
                PlaceBlock(kForm, foot);
                NewPage(0);
                PlaceBlock(kForm, head);
                t = 0;
            }
        }
        PlaceBlock(kForm, row);
        ++t;
        if (id >= 0) {
            if (static_cast<size_t>(id) >= used.size())
                used.resize(static_cast<size_t>(id) + 1, 0);
            used[static_cast<size_t>(id)] = 1;
        }
    }
    PlaceBlock(kForm, foot);

    if (std::find(used.begin(), used.end(), 1u) == used.end())
        return;
    // A row of the two-state table counts as one and a half lines here: t = 20 gives 30 and the
    // next table stays on this page, t = 21 gives 31 and starts a new one.
    if (both)
        t = static_cast<int>(t * 1.5);
    if (t > 30) {
        NewPage(0);
        t = 0;
    } else {
        PutGyokan(2);
        t += 4;
    }
    SetItem(9, m_strForceUnit);
    PlaceBlock(kForm, QStringLiteral("6"));
    for (size_t id = 1; id < used.size(); ++id) {
        if (used[id] != 1)
            continue;
        QString number;
        FormatNum(static_cast<double>(id), 4, 0, number, 0);
        SetItem(10, number);
        // A result may name a record that the list no longer yields; its id is then printed with a
        // notice and dashes.
        if (const SCF* rec = conditions ? conditions->GetCF(static_cast<int>(id)) : nullptr) {
            SetItem(11, GetKeisanSikiName(rec->m_nCalcKind, rec->m_nPonding, rec->m_nJanbuType,
                                          rec->m_nShinJanbuType));
            SetItem(12, RoundBlank(CUnitFilter::RoundUnit(rec->m_dC, 3), 8, 3));
            SetItem(13, RoundBlank(CUnitFilter::RoundUnit(rec->m_dFai, 10), 8, 10));
            // tan φ is taken from the stored angle, not from the rounded one printed beside it.
            SetItem(14, RoundBlank(PrnPresent(rec->m_dFai) ? TanDeg(rec->m_dFai) : kNoData, 8, 11));
            SetItem(15, rec->m_nQuakeMode == 2 ? QStringLiteral("地震時") : QStringLiteral("常時"));
        } else {
            SetItem(11, QStringLiteral("リストから削除されています"));
            for (int f = 12; f <= 15; ++f)
                SetItem(f, QStringLiteral("  -"));
        }
        if (t > 35) {
            PlaceBlock(kForm, QStringLiteral("8"));
            NewPage(0);
            PlaceBlock(kForm, QStringLiteral("6"));
            t = 0;
        }
        PlaceBlock(kForm, QStringLiteral("7"));
        ++t;
    }
    PlaceBlock(kForm, QStringLiteral("8"));
}
