#include "MoridokouCheck.h"

#include "PlanArchive.h"

using namespace PlanArchive;

namespace {
// Items per page of the check list.
constexpr std::array<int, CMoridokouCheckDataSet::kPageCount> kItemsPerPage{5, 3, 3, 8, 8};
constexpr int kLayout = 1;

template <size_t N> void Texts(CArchive& ar, std::array<QString, N>& texts) {
    for (QString& s : texts)
        String(ar, s);
}
} // namespace

QString CMoridokouCheckItem::GetHanteiStr() const {
    return m_nAnswer >= 0 && m_nAnswer < 3 ? m_strAnswer[m_nAnswer] : QString();
}

void CMoridokouCheckItem::SerialBody(CArchive& ar) {
    IntIn(ar, m_nAnswer, 0, 2);
}

CMoridokouCheckDataSet::CMoridokouCheckDataSet() {
    for (int page = 0; page < kPageCount; ++page)
        for (int i = 0; i < kItemsPerPage[page]; ++i)
            m_aItems.emplace_back(page);
}

CMoridokouCheckItem* CMoridokouCheckDataSet::GetAt(int index) {
    return index >= 0 && index < GetSize() ? &m_aItems[index] : nullptr;
}

int CMoridokouCheckDataSet::FindIdOnPage(int pageId) const {
    for (int i = 0; i < GetSize(); ++i)
        if (m_aItems[i].m_nPageId == pageId)
            return i;
    return -1;
}

int CMoridokouCheckDataSet::GetNinnihanteiCheck(int page) const {
    return page >= 0 && page < kPageCount ? m_f.nNinni[page] : 0;
}

void CMoridokouCheckDataSet::SetNinnihanteiCheck(int page, int flag) {
    if (page >= 0 && page < kPageCount)
        m_f.nNinni[page] = flag ? 1 : 0;
}

void CMoridokouCheckDataSet::SetSaiyou(int n) {
    if (n >= 0 && n <= 2)
        m_f.nSaiyou = n;
}

void CMoridokouCheckDataSet::CopyData(const CMoridokouCheckDataSet* from) {
    if (from && from != this) {
        m_f = from->m_f;
        m_aItems = from->m_aItems;
        m_aRegistered = from->m_aRegistered;
    }
}

int CMoridokouCheckDataSet::Compare(const CMoridokouCheckDataSet* other) const {
    if (!other)
        return 1;
    return (m_f == other->m_f && m_aItems == other->m_aItems) ? 0 : 1;
}

void CMoridokouCheckDataSet::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SerialBody(ar);
        return;
    }
    // Read into a scratch set so that a damaged block leaves this one as it was.
    CMoridokouCheckDataSet scratch;
    scratch.m_aItems = m_aItems; // keep the texts; the block carries only the chosen answers
    scratch.SerialBody(ar);
    m_f = scratch.m_f;
    m_aItems = std::move(scratch.m_aItems);
}

void CMoridokouCheckDataSet::SerialBody(CArchive& ar) {
    Layout(ar, kLayout);
    String(ar, m_f.strSiteName);
    String(ar, m_f.strRouteName);
    String(ar, m_f.strRemarks);
    // The item count is fixed by the check list; another count is a damaged block.
    const int n = Count(ar, m_aItems.size(), kItemCount);
    CArchive::Check(n == kItemCount, "check list with a wrong number of items");
    for (CMoridokouCheckItem& item : m_aItems)
        item.SerialBody(ar);
    Texts(ar, m_f.strPerformance);
    IntIn(ar, m_f.nAnteiChoice, 0, 2);
    Texts(ar, m_f.strAnteiHantei);
    for (QString* s : {&m_f.strAnteiMethod, &m_f.strAnteiFsLong, &m_f.strAnteiFsConst, &m_f.strAnteiLoadLong,
                       &m_f.strAnteiLoadConst})
        String(ar, *s);
    IntIn(ar, m_f.nHenkeiChoice, 0, 2);
    Texts(ar, m_f.strHenkeiHantei);
    for (QString* s : {&m_f.strHenkeiMethod, &m_f.strSettleLong, &m_f.strSettleConst, &m_f.strLateralLong,
                       &m_f.strLateralConst, &m_f.strHenkeiLoadLong, &m_f.strHenkeiLoadConst})
        String(ar, *s);
    IntIn(ar, m_f.nHenkeiScope, 0, 1);
    IntIn(ar, m_f.nRainChoice, 0, 2);
    Texts(ar, m_f.strRainHantei);
    for (QString* s : {&m_f.strRainMethod, &m_f.strRainFs, &m_f.strPorePressure})
        String(ar, *s);
    Texts(ar, m_f.strQuakeHantei);
    for (int level = 0; level < 2; ++level) {
        IntIn(ar, m_f.nQuakeMode[level], 0, 1);
        IntIn(ar, m_f.nQuakeHantei[level], 0, 2);
        for (QString* s : {&m_f.strQuakeMethod[level], &m_f.strQuakeFs[level], &m_f.strQuakeDeform[level],
                           &m_f.strQuakeKh[level], &m_f.strQuakeWave[level]})
            String(ar, *s);
    }
    for (int& flag : m_f.nNinni)
        IntIn(ar, flag, 0, 1);
    IntIn(ar, m_f.nSaiyou, 0, 2);
}
