// CCalcLibDlg: the base of the calculation library's setting dialogs.
// Protocol: construct, SetData (the dialog's own), SetConfirmMessage (whether results exist and the
// question to ask before they are discarded), DoModal. DoModal fills the controls (OnInitDialog) and
// runs the dialog through the modal runner, so tests drive a dialog without showing it. OK (OnOK)
// reads and checks the controls: a refusal shows its message and keeps the dialog open with nothing
// written; when results exist and accepting would discard them, the question is asked and Cancel
// there keeps the dialog open with nothing written; otherwise the values are written back and the
// dialog closes. Cancel writes nothing.
#pragma once

#include <DvkTypes.h>

#include <QtWidgets/QDialog>

#include <functional>

class CZ_Edit;
class QGridLayout;

class CCalcLibDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCalcLibDlg(QWidget* parent = nullptr);

    void SetConfirmMessage(BOOL bResultExist, const QString& text);
    BOOL IsResultExist() const { return m_bResultExist; }
    const QString& GetConfirmMessage() const { return m_strConfirm; }
    // The question of the search dialogs.
    static QString DefaultConfirmMessage();

    // IDOK or IDCANCEL.
    int DoModal();
    // Fills the controls from the data.
    virtual void OnInitDialog() = 0;
    // The OK button; true when the dialog was accepted.
    bool OnOK();
    void OnCancel();
    // After OK: whether the accepted values differ from those the dialog was given.
    bool IsChanged() const { return m_bChanged; }

    // Runs a dialog whose controls are filled and returns its QDialog result; empty: exec.
    using ModalRunner = std::function<int(CCalcLibDlg& dlg)>;
    static ModalRunner SetModalRunner(ModalRunner runner); // returns the previous one

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    // Reads the controls into the dialog's working values: empty when they are acceptable, else the
    // message of the refusal.
    virtual QString ReadControls() = 0;
    // Whether the working values differ from the data.
    virtual bool Differs() const = 0;
    // Whether accepting discards the results (the question is asked when results exist).
    virtual bool DiscardsResults() const { return Differs(); }
    virtual void WriteBack() = 0;

    // A numeric edit for a length or value: 3 decimals, empty reads as -9.0e32.
    CZ_Edit* NewNumber(int decimals = 3);
    // The OK and Cancel buttons under the given layout, and Enter moving on.
    void FinishLayout(QGridLayout* layout, int row);

private:
    BOOL m_bResultExist = FALSE;
    QString m_strConfirm;
    bool m_bChanged = false;
};

// Two values alike; every missing value (-9.0e32) counts as the same.
inline bool SameValue(double a, double b) {
    return a == b || (!IsValidValue(a) && !IsValidValue(b));
}
