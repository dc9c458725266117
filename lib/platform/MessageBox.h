// Message boxes with the program's fixed texts. Every message of the program goes through
// AfxMessageBox; the GUI installs a handler that shows a real box, tests install one that records
// the text and chooses the answer. Without a handler the text goes to stderr and the default
// button is the answer.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <deque>
#include <functional>

using MessageBoxHandler = std::function<int(const QString& text, const QString& caption, UINT type)>;

// Installs a handler and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

int AfxMessageBox(const QString& text, UINT type = MB_OK);
int DvkMessageBox(const QString& text, const QString& caption, UINT type = MB_OK);

// The answer of the default button of a style (MB_DEFBUTTONn honoured).
int DefaultMessageBoxAnswer(UINT type);

// For tests: records every message and answers from a queue (default button when it runs dry).
class CMessageBoxRecorder {
public:
    CMessageBoxRecorder();
    ~CMessageBoxRecorder();
    CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
    CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    const QStringList& Texts() const { return m_texts; }
    QList<UINT> Types() const { return m_types; }
    void Clear() {
        m_texts.clear();
        m_types.clear();
    }

private:
    MessageBoxHandler m_previous;
    QStringList m_texts;
    QList<UINT> m_types;
    std::deque<int> m_answers;
};
