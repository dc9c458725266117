/*
 * Keeps which countermeasure method is active and decides whether another may start and which
 * report a print request means. A fixed table with one row per method feeds both decisions. An
 * open dialog locks the method against SetMethod and Start until DialogClosed resets the state.
 */
#include "TaisakuState.h"

#include <array>

namespace {
using R = CTaisakuState::SRule;
using K = PrintKind;
// Marks rows without a fixed report; PrintKindOf then decides by its flags.
constexpr PrintKind kRule = CTaisakuState::kPrintByRule;

// One row per method 0-23.
constexpr std::array<R, 24> kRules{{
    {0, 32934, true, true, false, K::AutoHaido},
    {1, 32935, true, true, false, K::AutoMorido},
    {2, 32936, true, true, false, K::AutoRoad},
    {3, 32937, true, true, false, K::AutoTika},
    {4, 32938, true, true, false, K::AutoHane},
    {5, 32962, true, true, false, K::AutoTansui},
    {6, 0, false, false, false, kRule},
    {7, 32972, true, true, false, K::TaisakuPr},
    {8, 32973, true, true, false, K::TaisakuHane},
    {9, 0, false, false, false, kRule},
    {10, 33042, true, true, false, K::ProjectKirido},
    {11, 33043, true, true, false, K::ProjectMorido},
    {12, 33044, true, false, false, K::ProjectAnchor},
    {13, 33047, true, false, false, K::ProjectKiriAnchor},
    {14, 33055, true, true, false, K::AutoPerDateWater},
    {15, 33060, true, true, false, K::Newmark},
    {16, 33066, true, false, true, CTaisakuState::kPrintSeepage},
    {17, 33069, true, false, true, kRule},
    {18, 33060, true, true, true, K::Newmark},
    {19, 0, false, false, false, kRule},
    {20, 0, false, false, false, kRule},
    {21, 0, false, false, false, kRule},
    {22, 33080, false, false, true, K::RepeatArc},
    {23, 33088, true, false, false, kRule},
}};
} // namespace

// The method number is the table index, so rows must stay in method order and kLastMethod must not
// pass the last row.
const CTaisakuState::SRule* CTaisakuState::GetRule(int m) {
    return m >= 0 && m <= kLastMethod ? &kRules[m] : nullptr;
}

// A fixed kind in the table wins over both flags: method 3 prints AutoTika even while repeated
// arcs are shown. Method 17 has no fixed kind, so the repeat flag is asked first, then the
// impounded-water flag, and Stable remains.
PrintKind CTaisakuState::PrintKindOf(int m, bool bRepeatShowsResult, int nTansuiFlag, bool bResultPrintOpen) {
    if (m == kNone && !bRepeatShowsResult && nTansuiFlag == 0)
        return PrintKind::Stable;
    if (const SRule* rule = GetRule(m)) {
        if (rule->printKind == kPrintSeepage)
            return bResultPrintOpen ? PrintKind::RepeatArc : PrintKind::Sause;
        if (rule->printKind != kPrintByRule)
            return rule->printKind;
    }
    if (bRepeatShowsResult)
        return PrintKind::RepeatArc;
    if (nTansuiFlag != 0)
        return PrintKind::RepeatTansui;
    return m == 23 ? PrintKind::Takuchi : PrintKind::Stable;
}

bool CTaisakuState::SetMethod(int m) {
    if (!IsValidMethod(m) || m_bDialogOpen)
        return false;
    m_nMethod = m;
    return true;
}

void CTaisakuState::OnSetTaisakuMode(WPARAM wParam, LPARAM lParam) {
    // wParam carries a signed index (-1 = none).
    SetMethod(static_cast<int>(static_cast<intptr_t>(wParam)));
    // The display flag follows lParam even when SetMethod refuses the method.
    m_bDisplay = lParam != 0;
}

// A method that needs idle starts only while none is active; the others may replace the active
// one.
bool CTaisakuState::CanStart(int m) const {
    const SRule* rule = GetRule(m);
    if (!rule || m_bDialogOpen)
        return false;
    return !rule->bNeedsIdle || m_nMethod == kNone;
}

bool CTaisakuState::Start(int m) {
    return CanStart(m) && SetMethod(m);
}

// Writes the method directly because SetMethod refuses while a dialog is open. An invalid number
// leaves the method as it was, but the lock is still set.
void CTaisakuState::DialogOpened(int m) {
    if (IsValidMethod(m))
        m_nMethod = m;
    m_bDialogOpen = true;
}

// Clearing the method along with the lock lets methods that need idle start again.
void CTaisakuState::DialogClosed() {
    m_bDialogOpen = false;
    m_nMethod = kNone;
    m_bDisplay = false;
    m_nEditing = 0;
}
