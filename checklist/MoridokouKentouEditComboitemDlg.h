// "登録文字編集": edits the six lists of registered texts that the check pages' condition cells offer
// as choices. One text per line; OK keeps the lists and saves them for the user.
#pragma once

#include <QtWidgets/QDialog>

#include <array>

class CMoridokouCheckDataSet;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class CMoridokouKentouEditComboitemDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 346, kCategories = 6 };

    explicit CMoridokouKentouEditComboitemDlg(QWidget* parent = nullptr);

    // The category the editor opens on; it outlives the dialog.
    static void SetLastCategory(int category);
    static int GetLastCategory();
    void SetDataSet(CMoridokouCheckDataSet* set) { m_pDataSet = set; }

    void OnInitDialog();
    int DoModal();

    void ShowCategory();
    // The edit box lost the focus: its text becomes the working text of the shown category.
    void OnKillFocusEdit();
    // "初期値に戻す".
    void OnDefault();
    // "OK".
    void StoreTexts();
    void accept() override;

    static QStringList CategoryNames();

    QComboBox* m_pCategory = nullptr;           // 1000
    QPlainTextEdit* m_pEdit = nullptr;          // 1485
    QPushButton* m_pDefault = nullptr;          // 1025
    std::array<QString, kCategories> m_strWork; // "\r\n" after each text

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CMoridokouCheckDataSet* m_pDataSet = nullptr;
    int m_nShown = -1;
};
