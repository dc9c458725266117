/*
 * Turns numbers into form fields and grid cells, reads typed text back, and holds the start and
 * error steps shared by method dialogs. Missing data is an empty text in both directions: Num and
 * Edit write it that way, and ReadText turns blank text into DVK_NODATA.
 */
#include "PlanFormFields.h"

#include "Case.h"
#include "PlanTrialRunner.h"
#include "PlanViewHost.h"
#include "Taisakukou.h"

#include <MessageBox.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cmath>

void CPlanFormFields::OfferCasesBefore(CPlanViewHost* view, const CCase* current, const CCase* chosen,
                                       std::vector<CCase*>& cases, QComboBox* box) {
    cases.clear();
    if (view)
        cases = view->SiteCases();
    // Both removals come before the box is filled, so row i of an initially empty box is cases[i].
    std::erase(cases, current);
    std::erase(cases, nullptr);
    int index = -1;
    for (size_t i = 0; i < cases.size(); ++i) {
        box->addItem(cases[i]->GetCaseName());
        if (cases[i] == chosen)
            index = static_cast<int>(i);
    }
    // Also undoes Qt's automatic choice of the first item: without a match nothing is selected.
    box->setCurrentIndex(index);
}

QLineEdit* CPlanFormFields::Add(QGridLayout* form, int row, int col, const QString& label, double value) {
    QWidget* parent = form->parentWidget();
    form->addWidget(new QLabel(label, parent), row, col * 2);
    auto* e = new QLineEdit(CPlanFormFields::Edit(value), parent);
    form->addWidget(e, row, col * 2 + 1);
    return e;
}

QString CPlanFormFields::Num(double v, int digits) {
    return IsValidValue(v) ? QString::number(v, 'f', digits) : QString();
}

QString CPlanFormFields::Edit(double v) {
    // Fifteen significant digits bring a typed 0.1 back as 0.1, while Num rounds for display.
    return IsValidValue(v) ? QString::number(v, 'g', 15) : QString();
}

QStringList CPlanFormFields::FsPr(double fsN, double fsQ, double prN, double prQ) {
    return {Num(fsN), Num(fsQ), Num(prN, 2), Num(prQ, 2)};
}

QStringList CPlanFormFields::FsPrColumns() {
    return {QStringLiteral("Fs(常時)"), QStringLiteral("Fs(地震時)"), QStringLiteral("Pr(常時)"),
            QStringLiteral("Pr(地震時)")};
}

int CPlanFormFields::PrepareRunner(CTaisakukou& works, CConditionList* list, CPlanTrialRunner& runner) {
    if (!works.m_pCurrentCase || runner.SetCase(*works.m_pCurrentCase, list) != 0) {
        AfxMessageBox(QStringLiteral("このケースは安定計算ができる状態ではありません。"),
                      MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    return 0;
}

bool CPlanFormFields::Succeeded(const QString& error) {
    if (error.isEmpty())
        return true;
    // Cancelling is the user's own act, so it fails without a message.
    if (error != CPlanTrialRunner::Cancelled())
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CPlanFormFields::Read(QLineEdit* edit, double& value, QString& error) {
    return ReadText(edit->text(), value, error);
}

bool CPlanFormFields::ReadText(const QString& text, double& value, QString& error) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        // Blank counts as success; a caller that needs a number must test for it.
        value = DVK_NODATA;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        error = QStringLiteral("数値を入力してください（%1）。").arg(t);
        return false;
    }
    value = v;
    return true;
}
