/*
 * Converts between numbers and their text and judges a number while it is being typed. The
 * validator builds on the free functions: validate() grades each keystroke with ParseNumber(), and
 * fixup() parses, clamps and formats again. ParseNumber() also accepts exponents, which validate()
 * refuses in typed text.
 */
#include "NumberInput.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>

QString FormatNumber(double value, int decimals) {
    QString text = QString::number(value, 'f', std::max(0, decimals));
    // "-0.000" reads as a separate value in a grid; a rounded zero is shown without a sign.
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0.0)
        text.remove(0, 1);
    return text;
}

bool ParseNumber(const QString& text, double* pValue) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (pValue)
        *pValue = v;
    return true;
}

double ClampNumber(double value, double min, double max) {
    return std::min(std::max(value, min), max);
}

CNumberValidator::CNumberValidator(double min, double max, int decimals, QObject* parent)
    : QValidator(parent), m_dMin(min), m_dMax(max), m_nDecimals(decimals) {}

void CNumberValidator::SetRange(double min, double max, int decimals) {
    m_dMin = min;
    m_dMax = max;
    m_nDecimals = decimals;
    emit changed();
}

QValidator::State CNumberValidator::validate(QString& input, int& /*pos*/) const {
    const QString s = input.trimmed();
    if (s.isEmpty())
        return Intermediate;
    static const QRegularExpression partial(QStringLiteral("^[+-]?\\d*(\\.\\d*)?$"));
    if (!partial.match(s).hasMatch())
        return Invalid;
    if (s.startsWith(QLatin1Char('-')) && m_dMin >= 0)
        return Invalid;
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    // With two decimals "1.234" has its point at 1 and a size of 5, so 5 - 1 - 1 = 3 digits follow
    // and it is refused.
    if (dot >= 0 && (m_nDecimals <= 0 || s.size() - dot - 1 > m_nDecimals))
        return Invalid;
    double v = 0;
    if (!ParseNumber(s, &v))
        return Intermediate; // "-", ".", "-."
    // More digits only move a number away from zero: past the far end of the range it can never come back.
    if ((v > m_dMax && v > 0) || (v < m_dMin && v < 0))
        return Invalid;
    // For a range of 10 to 50, "5" is Intermediate because it can still grow to 50, while "60" was
    // refused above.
    return (v < m_dMin || v > m_dMax) ? Intermediate : Acceptable;
}

void CNumberValidator::fixup(QString& input) const {
    double v = 0;
    input = ParseNumber(input, &v) ? FormatNumber(ClampNumber(v, m_dMin, m_dMax), m_nDecimals) : QString();
}

void DisableInputMethod(QWidget* w) {
    w->setAttribute(Qt::WA_InputMethodEnabled, false);
    w->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
}
