// Window messages and commands between the program's windows.
//
// A CCmdTarget keeps two handler tables: window messages (UWM_ numbers, WM_USER + offset) and
// commands (menu and toolbar ids) with their update handlers for the enabled and checked state.
// SendMessage calls the target's handler at once and returns its result; PostMessage queues the
// call on the event loop and drops it if the target is gone by then. WM_COMMAND reaches
// OnCmdMsg, which a frame overrides to route a command through the active view, itself and the
// application (CCommandChain).
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// State of one command as its update handlers decide it.
class CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    void Enable(bool on = true) {
        m_bEnabled = on;
        m_bHandled = true;
    }
    void SetCheck(int check = 1) {
        m_nCheck = check;
        m_bHandled = true;
    }
    void SetText(const QString& text) {
        m_strText = text;
        m_bHandled = true;
    }

    UINT m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    QString m_strText;
    bool m_bHandled = false;
};

class CCmdTarget {
public:
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    using CommandHandler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI*)>;

    CCmdTarget();
    virtual ~CCmdTarget();
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    void SetMessageHandler(UINT message, MessageHandler handler);
    void SetCommandHandler(UINT id, CommandHandler handler);
    void SetCommandRangeHandler(UINT first, UINT last, std::function<void(UINT)> handler);
    void SetUpdateHandler(UINT id, UpdateHandler handler);
    bool HasMessageHandler(UINT message) const { return m_messages.count(message) != 0; }
    // The state handler of a command (empty: none), so that a later handler can build on it.
    UpdateHandler GetUpdateHandler(UINT id) const {
        const auto it = m_updates.find(id);
        return it != m_updates.end() ? it->second : UpdateHandler();
    }
    // True when this target (or what it routes to) can run the command, not only report its state.
    virtual bool HasCommandHandler(UINT id) const;

    // Runs the handler of a message; *handled tells whether there was one.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool* handled = nullptr);

    // Command routing. With pUI null: runs the command's handler. With pUI: asks for its state.
    // Returns true when this target (or what it routes to) has a handler.
    virtual bool OnCmdMsg(UINT id, CCmdUI* pUI);

    // Token whose expiry tells queued messages that the target is gone.
    std::weak_ptr<void> LifeToken() const { return m_life; }

private:
    struct Range {
        UINT first, last;
        std::function<void(UINT)> handler;
    };
    std::map<UINT, MessageHandler> m_messages;
    std::map<UINT, CommandHandler> m_commands;
    std::vector<Range> m_ranges;
    std::map<UINT, UpdateHandler> m_updates;
    std::shared_ptr<void> m_life;
};

// Synchronous: the handler runs before SendMessage returns; 0 when the target has none.
LRESULT SendMessage(CCmdTarget* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queued on the event loop of the application; false when there is no event loop to queue on.
bool PostMessage(CCmdTarget* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// An ordered chain of targets that a command is offered to: the first with a handler takes it.
class CCommandChain {
public:
    using Provider = std::function<std::vector<CCmdTarget*>()>;
    explicit CCommandChain(Provider provider) : m_provider(std::move(provider)) {}

    // Runs the command on the first target that handles it; false when none does.
    bool Execute(UINT id) const;
    // Asks the first target with an update handler (or a command handler: then enabled).
    // A command nobody handles is disabled.
    CCmdUI Update(UINT id) const;

private:
    Provider m_provider;
};
