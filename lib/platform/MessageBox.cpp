/*
 * Routes each message box through one replaceable process-wide handler, with stderr and a computed
 * default answer as the fallback. The recorder swaps itself in on construction and puts the
 * earlier handler back on destruction, so nested recorders must end in reverse order.
 */
#include "MessageBox.h"

#include <cstdio>

namespace {
MessageBoxHandler& Handler() {
    // Built on first use, so a call during static initialisation finds it ready.
    static MessageBoxHandler handler;
    return handler;
}
} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

int DefaultMessageBoxAnswer(UINT type) {
    static const int kButtons[6][3] = {{IDOK, IDOK, IDOK},           {IDOK, IDCANCEL, IDCANCEL},
                                       {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
                                       {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL}};
    // MB_YESNOCANCEL | MB_DEFBUTTON3 is 0x203: kind 3, def 2, answer IDCANCEL. Short rows repeat
    // their last button, so each def from 0 to 2 has an entry.
    UINT kind = type & MB_TYPEMASK;
    UINT def = (type & MB_DEFMASK) >> 8;
    if (kind > 5)
        kind = 0;
    if (def > 2)
        def = 0;
    return kButtons[kind][def];
}

int DvkMessageBox(const QString& text, const QString& caption, UINT type) {
    if (Handler())
        return Handler()(text, caption, type);
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return DefaultMessageBoxAnswer(type);
}

int AfxMessageBox(const QString& text, UINT type) {
    return DvkMessageBox(text, QString(), type);
}

CMessageBoxRecorder::CMessageBoxRecorder() {
    // Captures this, hence the class cannot be copied.
    m_previous = SetMessageBoxHandler([this](const QString& text, const QString&, UINT type) {
        m_texts.append(text);
        m_types.append(type);
        if (m_answers.empty())
            return DefaultMessageBoxAnswer(type);
        int a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

CMessageBoxRecorder::~CMessageBoxRecorder() {
    SetMessageBoxHandler(std::move(m_previous));
}
