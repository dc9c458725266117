// CZ_Edit: the numeric edit of the dialogs. It holds one number of a given type (real or integer),
// number of decimals and range; typing is limited to numbers that fit, and a value outside the range
// is clamped to it when the edit is left. An empty edit reads as the empty value (negative: the
// dialogs' "not entered"; a dialog may set -9.0e32 instead). Only the user's changes are reported
// (valueChanged); values set by the program are not, so a dialog calls its own change handler after
// setting one. Enter moves the focus to the next control instead of closing the dialog.
#pragma once

#include <QtWidgets/QLineEdit>

class CNumberValidator;

class CZ_Edit : public QLineEdit {
    Q_OBJECT
public:
    enum EditType { TypeReal = 0, TypeInteger = 1 };

    explicit CZ_Edit(QWidget* parent = nullptr);
    ~CZ_Edit() override;

    // The number shown; the empty value when the edit is empty.
    double GetValue() const;
    // Shows a value with the edit's decimals; a missing value (-9.0e32 or below) empties the edit.
    void SetValue(double value);
    // Shows a text as it is (not checked against the type or range).
    void SetText(const QString& text);
    QString GetText() const { return text(); }
    void Enable(bool enable) { setEnabled(enable); }

    void SetType(EditType type);
    EditType GetType() const { return m_nType; }
    void SetDecimals(int decimals);
    int GetDecimals() const { return m_nDecimals; }
    void SetRange(double min, double max);
    double GetMin() const { return m_dMin; }
    double GetMax() const { return m_dMax; }
    // Type, decimals and range in one call, as a dialog sets up each edit.
    void SetFormat(EditType type, int decimals, double min, double max);
    void SetEmptyValue(double value) { m_dEmptyValue = value; }
    double GetEmptyValue() const { return m_dEmptyValue; }
    bool IsEmpty() const { return text().trimmed().isEmpty(); }

signals:
    // The user changed the value (typing, pasting, or the clamp when the edit was left).
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // Decimals shown: none for an integer edit.
    int ShownDecimals() const { return m_nType == TypeInteger ? 0 : m_nDecimals; }
    void UpdateValidator();
    // Clamps and reformats the typed text; reports a change of the value.
    void FinishEditing();

    EditType m_nType = TypeReal;
    int m_nDecimals = 3;
    double m_dMin = -999999999.0;
    double m_dMax = 999999999.0;
    double m_dEmptyValue = -1.0;
    CNumberValidator* m_pValidator; // owned by the edit (Qt parent)
};
