// "バージョン情報": the program's version, its options and a small animation.
#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class QLabel;
class QTimer;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 100 };
    static constexpr int kTimerMs = 300;

    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    int DoModal();

    // One step of the animation: the next frame (after the last, the first) into the picture.
    void OnTimer();
    // "Readme 表示": readme.txt of the program's folder in the desktop's viewer.
    void OnReadme();
    static QString GetReadmePath();

    int m_nFrame = 0;
    QLabel* m_pVersion;
    QLabel* m_pOptions;
    QLabel* m_pPicture;
    QTimer* m_pTimer;

protected:
    void done(int result) override;

private:
    void ShowFrame();
    QPixmap m_strip;
};
