/*
 * Holds a number as the text of a line edit and reads it back by parsing that text, so no separate
 * value is stored. Changes of type, decimals or range go through UpdateValidator, which passes
 * them to the validator and rewrites the shown number. Enter and loss of focus both run
 * FinishEditing, which applies the validator's fixup.
 */
#include "Z_Edit.h"

#include "NumberInput.h"

#include "DvkTypes.h"

#include <QtGui/QKeyEvent>

CZ_Edit::CZ_Edit(QWidget* parent) : QLineEdit(parent) {
    m_pValidator = new CNumberValidator(m_dMin, m_dMax, m_nDecimals, this);
    setValidator(m_pValidator);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DisableInputMethod(this);
    // Qt emits textEdited for the user's edits but not for setText, so FinishEditing has to emit
    // valueChanged itself after it replaces the text.
    connect(this, &QLineEdit::textEdited, this, &CZ_Edit::valueChanged);
}

CZ_Edit::~CZ_Edit() = default;

double CZ_Edit::GetValue() const {
    double v = 0;
    return ParseNumber(text(), &v) ? v : m_dEmptyValue;
}

void CZ_Edit::SetValue(double value) {
    setText(IsValidValue(value) ? FormatNumber(value, ShownDecimals()) : QString());
}

void CZ_Edit::SetText(const QString& text) {
    setText(text);
}

void CZ_Edit::SetType(EditType type) {
    m_nType = type;
    UpdateValidator();
}

void CZ_Edit::SetDecimals(int decimals) {
    m_nDecimals = decimals < 0 ? 0 : decimals;
    UpdateValidator();
}

void CZ_Edit::SetRange(double min, double max) {
    m_dMin = min;
    m_dMax = max;
    UpdateValidator();
}

void CZ_Edit::SetFormat(EditType type, int decimals, double min, double max) {
    m_nType = type;
    m_nDecimals = decimals < 0 ? 0 : decimals;
    m_dMin = min;
    m_dMax = max;
    UpdateValidator();
}

void CZ_Edit::UpdateValidator() {
    m_pValidator->SetRange(m_dMin, m_dMax, ShownDecimals());
    // A shown value follows the new format at once.
    double v = 0;
    if (ParseNumber(text(), &v))
        setText(FormatNumber(v, ShownDecimals()));
}

void CZ_Edit::FinishEditing() {
    QString fixed = text();
    if (fixed.trimmed().isEmpty())
        return;
    m_pValidator->fixup(fixed);
    if (fixed == text())
        return;
    // A fixup that merely rewrites the same number stays silent. Text that does not parse already
    // reads as the empty value, so emptying it is tested separately.
    const double before = GetValue();
    setText(fixed);
    if (GetValue() != before || fixed.isEmpty())
        emit valueChanged();
}

void CZ_Edit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        FinishEditing();
        focusNextChild();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CZ_Edit::focusOutEvent(QFocusEvent* e) {
    FinishEditing();
    QLineEdit::focusOutEvent(e);
}
