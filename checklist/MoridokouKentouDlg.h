// "盛土工検討チェックリスト": the embankment check list of the site. Seven flow buttons on the left
// switch between the site page and the five check pages; a reference pane on the right explains
// the page in front. The dialog edits the data set it is given in place.
#pragma once

#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

#include <array>

class CConditionList;
class CMoridokouCheckDataSet;
class CKentouSheetBase;
class QFrame;
class QTextBrowser;

// A flow button: a rounded box, blue with white text when selected, grey with black text otherwise.
class CFowButton : public QPushButton {
    Q_OBJECT
public:
    explicit CFowButton(const QString& text, QWidget* parent = nullptr);
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool on) { m_bSelected = on; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_bSelected = false;
};

class CMoridokouKentouDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 339, kPages = 6, kButtons = 7 };
    explicit CMoridokouKentouDlg(QWidget* parent = nullptr);
    ~CMoridokouKentouDlg() override;

    void SetDataSet(CMoridokouCheckDataSet* set) { m_pDataSet = set; }
    // The site's condition list, whose names the output fills in where the check list has none.
    void SetConditionList(const CConditionList* list) { m_pConditionList = list; }
    // Builds the pages and opens on the site page; DoModal calls it.
    void OnInitDialog();
    int DoModal();

    void ShowPage(int index);
    void LoadReferencePage();
    // "出力": the page in front stores its data, then the Excel output dialog runs.
    void OnOutput();
    void OnEditRegisteredText();
    // "閉じる": the page in front stores its data.
    void accept() override;

    int GetPageIndex() const { return m_nPage; }
    CKentouSheetBase* GetPage(int index) const {
        return index >= 0 && index < kPages ? m_aPages[index] : nullptr;
    }
    CFowButton* GetButton(int index) const {
        return index >= 0 && index < kButtons ? m_aButtons[index] : nullptr;
    }
    QTextBrowser* ReferencePane() const { return m_pBrowser; }
    // The file name of the reference page shown last.
    QString ReferenceFile() const { return m_strReference; }
    QPushButton* m_pEditTexts = nullptr; // 1484
    QPushButton* m_pClose = nullptr;     // 1

    static QString ReferenceFileOf(int page);

private:
    void CreatePage(int index, int dialogId);

    CMoridokouCheckDataSet* m_pDataSet = nullptr;
    const CConditionList* m_pConditionList = nullptr;
    std::array<CFowButton*, kButtons> m_aButtons{};
    std::array<CKentouSheetBase*, kPages> m_aPages{};
    int m_nPage = -1;
    QFrame* m_pPlaceholder = nullptr;
    QTextBrowser* m_pBrowser = nullptr;
    QString m_strReference;
    bool m_bInit = false;
};
