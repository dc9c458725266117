// CPlanFormFields: the fields of a planning dialog's form and what the countermeasure dialogs share
// around them (number cells, the Fs and Pr columns, the runner's case, the case before the works).
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class CCase;
class CConditionList;
class CPlanTrialRunner;
class CPlanViewHost;
class CTaisakukou;
class QComboBox;
class QGridLayout;
class QLineEdit;

// The fields of a dialog form: line edits read as numbers (an empty field is a missing value), and
// what the countermeasure dialogs share around them.
class CPlanFormFields {
public:
    QLineEdit* Add(QGridLayout* form, int row, int col, const QString& label, double value);
    // The value of an edit; false (with the refusal's text) when it is not a number.
    static bool Read(QLineEdit* edit, double& value, QString& error);
    // The same for the text of a table cell.
    static bool ReadText(const QString& text, double& value, QString& error);
    // A grid cell of a value (digits decimals), empty for a missing value.
    static QString Num(double v, int digits = 3);
    // The text of a value in an edit, empty for a missing value.
    static QString Edit(double v);
    // The Fs and Pr cells of a result row, and their column titles.
    static QStringList FsPr(double fsN, double fsQ, double prN, double prQ);
    static QStringList FsPrColumns();
    // The case's model for a dialog's runner: 0 when it can be computed (a message was shown otherwise).
    static int PrepareRunner(CTaisakukou& works, CConditionList* list, CPlanTrialRunner& runner);
    // After a run: true when it succeeded; a refusal other than a cancel is shown.
    static bool Succeeded(const QString& error);
    // The choices of the case before the works: the site's cases (the view's SiteCases) other than
    // the works' own into cases and box; chosen is selected (nothing when it is not among them).
    static void OfferCasesBefore(CPlanViewHost* view, const CCase* current, const CCase* chosen,
                                 std::vector<CCase*>& cases, QComboBox* box);
};
