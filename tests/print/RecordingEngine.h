// An engine that logs what a writer asks of it: "form:block:mode" for every block with the fields
// the test watches ("form:block:mode 0=' 1.' 1='Title'"), "SetSpace a b" and "SetReturn". It
// composes as the real engine does unless the test fixes the page height and current position.
#pragma once

#include "InsAll3.h"

#include <QtCore/QStringList>

#include <optional>
#include <vector>

class RecordingEngine : public CInsAll3 {
public:
    std::vector<int> watched; // field indices logged with each block
    QStringList log;
    std::optional<int> pageHeight, curPos;

    void SetSpace(int a, int b) override {
        log.append(QStringLiteral("SetSpace %1 %2").arg(a).arg(b));
        CInsAll3::SetSpace(a, b);
    }
    void SetReturn() override {
        log.append(QStringLiteral("SetReturn"));
        CInsAll3::SetReturn();
    }
    void SetPage(const QString& form, int mode, const QString& block) override {
        QString entry = QStringLiteral("%1:%2:%3").arg(form, block).arg(mode);
        for (int i : watched)
            entry +=
                QStringLiteral(" %1='%2'").arg(i).arg(m_pFieldsSeen ? m_pFieldsSeen->value(i) : QString());
        log.append(entry);
        CInsAll3::SetPage(form, mode, block);
    }
    int GetPageHeight() const override { return pageHeight ? *pageHeight : CInsAll3::GetPageHeight(); }
    int GetCurPos() const override { return curPos ? *curPos : CInsAll3::GetCurPos(); }
    // The blocks of a form in order ("1", "10", "8", …), "|" for each page break.
    QStringList BlocksAndBreaks(const QString& form) const {
        QStringList out;
        for (const QString& entry : log)
            if (entry == QLatin1String("SetReturn"))
                out.append(QStringLiteral("|"));
            else if (entry.startsWith(form + QLatin1Char(':')))
                out.append(entry.section(QLatin1Char(':'), 1, 1));
        return out;
    }
    // The blocks logged from the form, in order, without the page breaks.
    QStringList Blocks(const QString& form) const {
        QStringList out = BlocksAndBreaks(form);
        out.removeAll(QStringLiteral("|"));
        return out;
    }

    QStringList* m_pFieldsSeen = nullptr;
};
