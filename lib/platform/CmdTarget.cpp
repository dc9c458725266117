/*
 * Setters fill tables that WindowProc and OnCmdMsg search at dispatch, so a handler must be
 * registered before its message or command arrives. WindowProc looks in the message table first
 * and passes an unclaimed WM_COMMAND to the virtual OnCmdMsg. OnCmdMsg both runs commands and
 * answers for their state, and CCommandChain makes that same call on one target after another
 * until one returns true.
 */
#include "CmdTarget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

// The int's value is never read, only its lifetime counts: m_life is the sole owner, so the weak
// copies handed out expire with the target.
CCmdTarget::CCmdTarget() : m_life(std::make_shared<int>(0)) {}

CCmdTarget::~CCmdTarget() = default;

void CCmdTarget::SetMessageHandler(UINT message, MessageHandler handler) {
    m_messages[message] = std::move(handler);
}

void CCmdTarget::SetCommandHandler(UINT id, CommandHandler handler) {
    m_commands[id] = std::move(handler);
}

// Both ends are inclusive. Ranges are searched in the order they were added, so the earlier of two
// overlapping ones wins, and a handler for the exact id goes before any range.
void CCmdTarget::SetCommandRangeHandler(UINT first, UINT last, std::function<void(UINT)> handler) {
    m_ranges.push_back({first, last, std::move(handler)});
}

void CCmdTarget::SetUpdateHandler(UINT id, UpdateHandler handler) {
    m_updates[id] = std::move(handler);
}

bool CCmdTarget::HasCommandHandler(UINT id) const {
    if (m_commands.count(id) != 0)
        return true;
    for (const Range& r : m_ranges)
        if (id >= r.first && id <= r.last)
            return true;
    return false;
}

LRESULT CCmdTarget::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
    auto it = m_messages.find(message);
    if (it != m_messages.end()) {
        if (handled)
            *handled = true;
        return it->second(wParam, lParam);
    }
    if (message == WM_COMMAND) {
        // The command id is the low 16 bits: wParam 0x18003 runs command 0x8003.
        bool done = OnCmdMsg(static_cast<UINT>(wParam & 0xFFFF), nullptr);
        if (handled)
            *handled = done;
        return done ? 1 : 0;
    }
    if (handled)
        *handled = false;
    return 0;
}

bool CCmdTarget::OnCmdMsg(UINT id, CCmdUI* pUI) {
    if (pUI) {
        auto u = m_updates.find(id);
        if (u != m_updates.end()) {
            // Set before the call, so a handler that only sets the check mark leaves the command
            // enabled.
            pUI->m_bEnabled = true;
            u->second(pUI);
            // Covers handlers that write the fields directly or change nothing.
            pUI->m_bHandled = true;
            return true;
        }
        if (m_commands.count(id) != 0) {
            pUI->Enable(true);
            return true;
        }
        for (const Range& r : m_ranges)
            if (id >= r.first && id <= r.last) {
                pUI->Enable(true);
                return true;
            }
        return false;
    }
    auto c = m_commands.find(id);
    if (c != m_commands.end()) {
        c->second();
        return true;
    }
    for (const Range& r : m_ranges)
        if (id >= r.first && id <= r.last) {
            r.handler(id);
            return true;
        }
    return false;
}

LRESULT SendMessage(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!target)
        return 0;
    return target->WindowProc(message, wParam, lParam);
}

bool PostMessage(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!target || !app)
        return false;
    // Taken now, while the target is alive; the queued call may use the raw pointer only after
    // this token proves unexpired.
    std::weak_ptr<void> life = target->LifeToken();
    return QMetaObject::invokeMethod(
        app,
        [life, target, message, wParam, lParam]() {
            if (!life.expired())
                target->WindowProc(message, wParam, lParam);
        },
        Qt::QueuedConnection);
}

bool CCommandChain::Execute(UINT id) const {
    for (CCmdTarget* t : m_provider())
        if (t && t->OnCmdMsg(id, nullptr))
            return true;
    return false;
}

CCmdUI CCommandChain::Update(UINT id) const {
    for (CCmdTarget* t : m_provider()) {
        // A fresh state for each target, so one that declines leaves nothing behind for the next.
        CCmdUI ui(id);
        if (t && t->OnCmdMsg(id, &ui))
            return ui;
    }
    CCmdUI none(id);
    // A new CCmdUI starts enabled, so the unclaimed case has to switch it off.
    none.m_bEnabled = false;
    return none;
}
