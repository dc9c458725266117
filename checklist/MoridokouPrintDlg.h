// "印刷設定": writes the embankment check list into the Excel template "DVK帳票関連.xlsx" (the summary
// sheet and/or the three check-list sheets) and hands the workbook over: "印刷" opens it for
// printing, "プレビューとExcel出力" saves it where the user chooses and opens it.
#pragma once

#include "Sheetrix.h"

#include <QtWidgets/QDialog>

#include <utility>
#include <vector>

class CConditionList;
class CMoridokouCheckDataSet;
class QCheckBox;
class QPushButton;

class CMoridokouPrintDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 345 };
    explicit CMoridokouPrintDlg(QWidget* parent = nullptr);

    void SetDataSet(CMoridokouCheckDataSet* set) { m_pDataSet = set; }
    // The site whose names fill the site and route names the check list leaves empty.
    void SetConditionList(const CConditionList* list) { m_pConditionList = list; }
    void OnInitDialog();
    int DoModal();

    void OnPrint();
    void OnPreview();

    // The template: "PrnFiles/DVK帳票関連.xlsx" in the program's folder (or in share/Kalvex7 beside
    // the program's folder once installed).
    static QString TemplatePath();

    QCheckBox* m_pSoukatsu = nullptr;  // 1218
    QCheckBox* m_pCheckList = nullptr; // 1478
    QPushButton* m_pPrint = nullptr;   // 33063
    QPushButton* m_pPreview = nullptr; // 1572
    QPushButton* m_pClose = nullptr;   // 1

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // A keyword cell of a sheet and the text written into it, in writing order.
    using KeyCells = std::vector<std::pair<QString, QString>>;
    // What each sheet's writer puts into its keyword cells.
    static KeyCells SoukatsuCells(CMoridokouCheckDataSet& set, const CConditionList* list);
    static KeyCells SyousaJoukenCells(CMoridokouCheckDataSet& set);
    static KeyCells JuuyoudoCells(CMoridokouCheckDataSet& set);
    static KeyCells KentouCheckCells(CMoridokouCheckDataSet& set);

    void UpdateData();
    // Steps shared by both buttons: false (after the message) when nothing is ticked.
    bool WriteReport();
    void WriteSheet(const QString& sheet, const KeyCells& cells);
    void WriteSoukatsu();
    void WriteSyousaJouken();
    void WriteJuuyoudo();
    void WriteKentouCheck();

    CSheetrix m_sheetrix;
    int m_bSoukatsu = 0;
    int m_bCheckList = 0;
    CMoridokouCheckDataSet* m_pDataSet = nullptr;
    const CConditionList* m_pConditionList = nullptr;
    bool m_bInit = false;
};
