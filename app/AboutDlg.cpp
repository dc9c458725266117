/*
 * Shows the program's version and options beside a small looping animation. The constructor builds
 * the widgets, starts the timer and draws the first picture; after that each timeout advances
 * m_nFrame and ShowFrame cuts that frame out of m_strip, a strip drawn once at construction. The
 * timer runs until done() stops it.
 */
#include "AboutDlg.h"

#include "AppArt.h"
#include "AppIdentity.h"
#include "SystemDataFolder.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_strip(DrawAboutStrip()) {
    setWindowTitle(QStringLiteral("バージョン情報"));
    // Grey background of the dialog and its texts.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(191, 191, 191));
    setPalette(pal);
    setAutoFillBackground(true);

    m_pPicture = new QLabel;
    // Two pixels more than a frame in both directions, for the one-pixel border that ShowFrame
    // leaves around it.
    m_pPicture->setFixedSize(kAboutFrameWidth + 2, kAboutFrameHeight + 2);
    auto* name = new QLabel(GetProductName());
    QFont font = name->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    name->setFont(font);
    m_pVersion = new QLabel(QStringLiteral("Version ") + GetVersionText(2));
    QString options;
    for (const QString& option : GetOptionNameList())
        options += option + QLatin1Char('\n');
    m_pOptions = new QLabel(options);

    auto* readme = new QPushButton(QStringLiteral("Readme 表示"));
    connect(readme, &QPushButton::clicked, this, &CAboutDlg::OnReadme);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pPicture, 0, 0, 4, 1);
    layout->addWidget(name, 0, 1);
    layout->addWidget(m_pVersion, 1, 1);
    layout->addWidget(m_pOptions, 2, 1);
    layout->addWidget(readme, 4, 0);
    layout->addWidget(buttons, 4, 1);

    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kTimerMs);
    connect(m_pTimer, &QTimer::timeout, this, &CAboutDlg::OnTimer);
    m_pTimer->start();
    ShowFrame();
}

CAboutDlg::~CAboutDlg() = default;

int CAboutDlg::DoModal() {
    // Maps Qt's result to the Windows values of IDOK (1) and IDCANCEL (2).
    return exec() == Accepted ? 1 : 2;
}

void CAboutDlg::OnTimer() {
    m_nFrame = m_nFrame >= kAboutFrameCount - 1 ? 0 : m_nFrame + 1;
    ShowFrame();
}

void CAboutDlg::ShowFrame() {
    QPixmap framed(kAboutFrameWidth + 2, kAboutFrameHeight + 2);
    framed.fill(QColor(191, 191, 191));
    QPainter p(&framed);
    // The frames lie below one another in the strip, so frame 2 starts at y = 2 *
    // kAboutFrameHeight.
    p.drawPixmap(1, 1, m_strip, 0, m_nFrame * kAboutFrameHeight, kAboutFrameWidth, kAboutFrameHeight);
    // Painting must have ended before the pixmap is shared with the label.
    p.end();
    m_pPicture->setPixmap(framed);
}

QString CAboutDlg::GetReadmePath() {
    return SystemDataFolder::GetProgramFolder() + QStringLiteral("/readme.txt");
}

void CAboutDlg::OnReadme() {
    QDesktopServices::openUrl(QUrl::fromLocalFile(GetReadmePath()));
}

void CAboutDlg::done(int result) {
    // accept() and reject() both end here, so the animation stops whichever way the dialog is
    // closed.
    m_pTimer->stop();
    QDialog::done(result);
}
