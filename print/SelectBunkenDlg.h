// The reference-standard dialog "安全率の考え方": the published guideline on which the assumed
// safety factor (back-calculation) and the planned safety factor are based, chosen separately
// from the same nine entries. Each choice shows a cover card and a short explanation. OK stores
// both choices in the case class (CCase::SetBunkenFs / SetBunkenPFs), from which the reports take
// the guideline to cite; Cancel stores nothing.
#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;

class CSelectBunkenDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 319 };
    enum {
        IDC_FS_COMBO = 1425,
        IDC_PFS_COMBO = 1426,
        IDC_FS_PICTURE = 1427,
        IDC_PFS_PICTURE = 1428,
        IDC_FS_TEXT = 1429,
        IDC_PFS_TEXT = 1430
    };
    static constexpr int kEntryCount = 9;

    explicit CSelectBunkenDlg(QWidget* parent = nullptr);

    // The title of an entry (empty outside 0-8), its explanation for the assumed (planned == false)
    // or the planned safety factor ("基準なし" outside 1-8), and its cover card (150 x 190 pixels;
    // null outside 0-8).
    static QString Title(int index);
    static QString Explanation(int index, bool planned);
    static QPixmap Cover(int index);

    QComboBox* FsCombo() const { return m_pFs; }
    QComboBox* PFsCombo() const { return m_pPFs; }
    QLabel* FsPicture() const { return m_pFsPicture; }
    QLabel* PFsPicture() const { return m_pPFsPicture; }
    QPlainTextEdit* FsText() const { return m_pFsText; }
    QPlainTextEdit* PFsText() const { return m_pPFsText; }

    void OnOK();

private:
    void Show(QComboBox* combo, QLabel* picture, QPlainTextEdit* text, bool planned);

    QComboBox* m_pFs = nullptr;
    QComboBox* m_pPFs = nullptr;
    QLabel* m_pFsPicture = nullptr;
    QLabel* m_pPFsPicture = nullptr;
    QPlainTextEdit* m_pFsText = nullptr;
    QPlainTextEdit* m_pPFsText = nullptr;
};
