// Numeric input shared by the numeric edit and the number cells of the grid: the text of a value
// with a fixed number of decimals, reading a typed text back, and a validator that lets through only
// keystrokes that can still end in a number inside the range.
#pragma once

#include <QtGui/QValidator>

// The value with the given decimals ("%.*f").
QString FormatNumber(double value, int decimals);

// Reads a decimal number ("12", "-3.5", ".5"); false for an empty or malformed text.
bool ParseNumber(const QString& text, double* pValue);

// Narrows a value to [min, max].
double ClampNumber(double value, double min, double max);

// Validator for typed numbers: digits, one decimal point (none with 0 decimals), a leading minus only
// when the range has negative values, at most `decimals` digits after the point. A number that
// further digits could only push farther out of the range is refused; one that is out of range but
// could still be corrected (0 typed with a minimum of 1) is Intermediate and clamped by fixup().
class CNumberValidator : public QValidator {
public:
    CNumberValidator(double min, double max, int decimals, QObject* parent = nullptr);
    void SetRange(double min, double max, int decimals);
    double Min() const { return m_dMin; }
    double Max() const { return m_dMax; }
    int Decimals() const { return m_nDecimals; }

    State validate(QString& input, int& pos) const override;
    // Clamps a complete number into the range and writes it with the decimals; empty and partial
    // texts ("-", ".") become empty.
    void fixup(QString& input) const override;

private:
    double m_dMin;
    double m_dMax;
    int m_nDecimals;
};

// Numeric widgets keep the input method closed: values are typed as plain ASCII digits.
class QWidget;
void DisableInputMethod(QWidget* w);
