// The user manual: "取り扱い説明書(PDF)" finds the manual the build wrote (or the installed one) and
// hands it to the desktop's opener, and the PDF holds what a user looks up in it: every menu title,
// every planning command, and in every chapter a screenshot that shows something.
#include "DVKwinApp.h"
#include "InkedPixels.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "RunTool.h"
#include "SystemDataFolder.h"
#include "TestSite.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Checks the built PDF manual from two sides: through the running main window, and by reading the
// PDF with the external tools pdftotext, pdfinfo and pdfimages. The fixture starts an application
// for each of its tests and catches file URLs, so one test can compare what the manual command
// opens and another can take the menu captions to search for. The chapter test needs no
// application: it takes titles from the HTML sources, finds their page ranges and measures the
// images there. Text from either side goes through the same normalisation before it is compared.
const QString kManual = QStringLiteral(DVK_BINARY_DIR "/bin/SystemData/manual.pdf");
const QString kChapters = QStringLiteral(DVK_SOURCE_DIR "/docs/manual");

// The open requests end here instead of a viewer.
class OpenCatcher : public QObject {
    Q_OBJECT
public:
    // Collects URLs until cleared; the command test empties it before each row.
    QStringList urls;
public slots:
    // Must stay a slot, because QDesktopServices calls it by the name given as a string in SetUp.
    void open(const QUrl& url) { urls << url.toString(); }
};

// What a caption reads as in running text: no accelerator mark, no shortcut, no blanks.
QString Plain(QString text) {
    // Cut at the tab before blanks are removed: the pattern below also matches tabs, and the
    // shortcut would then stick to the caption. "&Open\tCtrl+O" becomes "Open", while "自動計算(&A)"
    // keeps its letter as "自動計算(A)".
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Without arguments the whole document is read; last counts only when first is above 0.
QString PdfText(int first = 0, int last = 0) {
    QStringList args;
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
             << QString::number(last);
    args << kManual << QStringLiteral("-");
    bool ok = false;
    const QString text = RunTool(QStringLiteral("pdftotext"), args, 60000, &ok);
    // A non-fatal check, since the ASSERT macros return without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(ok) << "pdftotext " << args.join(QLatin1Char(' ')).toStdString();
    return text;
}

// Returns 0 when the tool fails or prints no page count, which the caller's page check then
// rejects.
int PdfPages() {
    bool ok = false;
    const QString info = RunTool(QStringLiteral("pdfinfo"), {kManual}, 60000, &ok);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return ok && m.hasMatch() ? m.captured(1).toInt() : 0;
}

class ManualCommand : public ::testing::Test {
protected:
    CTestSite testSite;
    void SetUp() override {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "open");
        ASSERT_TRUE(m_app.InitInstance({QStringLiteral("Kalvex7")}));
        m_frame = m_app.GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the frame may still be null.
        if (m_frame)
            m_frame->close();
        m_app.ExitInstance();
        // The handler refers to m_opened, so it is removed here, before the fixture's members are
        // destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        SystemDataFolder::SetFolders(QString(), QString());
    }

    QTemporaryDir m_dir;
    OpenCatcher m_opened;
    CDVKwinApp m_app;
    CMainFrame* m_frame = nullptr;
};

TEST_F(ManualCommand, OpensTheManualBesideTheProgramOrInstalledElseSaysItIsMissing) {
    ASSERT_TRUE(QFile::exists(kManual)) << "the build writes the manual";
    // The install location beside the program's folder: ../share/Kalvex7/SystemData.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString installedDir = programDir.filePath(QStringLiteral("../share/Kalvex7/SystemData"));
    // The opened URL is compared as a string, so the ".." is resolved here first.
    const QString installed = QDir::cleanPath(installedDir + QStringLiteral("/manual.pdf"));
    // A copy already there would make QFile::copy fail, as it does not overwrite, and would spoil
    // the rows that expect no installed manual.
    ASSERT_FALSE(QFile::exists(installed));
    const QString user = m_dir.filePath(QStringLiteral("config/SystemData"));
    // This folder is not created, so it stands for a program folder without a manual.
    const QString none = m_dir.filePath(QStringLiteral("nowhere"));

    struct Row {
        const char* name;
        QString shipped;    // the SystemData folder beside the program
        bool installedCopy; // a manual in the install location
        QString opened;     // what the opener receives; empty: nothing opened, a message instead
    };
    const Row rows[] = {
        {"built beside the program", QFileInfo(kManual).path(), false, kManual},
        {"installed only", none, true, installed},
        {"beside the program wins over installed", QFileInfo(kManual).path(), true, kManual},
        {"neither", none, false, QString()},
    };
    for (const Row& r : rows) {
        SystemDataFolder::SetFolders(r.shipped, user);
        if (r.installedCopy) {
            ASSERT_TRUE(QDir().mkpath(installedDir));
            ASSERT_TRUE(QFile::copy(kManual, installed));
        }
        m_opened.urls.clear();
        CMessageBoxRecorder messages;
        // The command has to be enabled in the "neither" row too: a missing manual is told by a
        // message, not by a disabled command.
        ASSERT_TRUE(m_frame->CommandState(ID_MANUAL_PDF).m_bEnabled) << r.name;
        m_frame->ExecuteCommand(ID_MANUAL_PDF);
        if (r.opened.isEmpty()) {
            EXPECT_TRUE(m_opened.urls.isEmpty()) << r.name;
            EXPECT_EQ(messages.Texts(),
                      QStringList{QStringLiteral("取り扱い説明書 (manual.pdf) が見つかりませんでした。")})
                << r.name;
        } else {
            EXPECT_EQ(m_opened.urls, QStringList{QUrl::fromLocalFile(r.opened).toString()}) << r.name;
            EXPECT_TRUE(messages.Texts().isEmpty()) << r.name;
        }
        if (r.installedCopy) {
            QFile::remove(installed);
            // Deepest folder first, since rmdir removes only empty folders; a share folder with
            // other content stays.
            for (const char* d : {"../share/Kalvex7/SystemData", "../share/Kalvex7", "../share"})
                programDir.rmdir(QString::fromLatin1(d));
        }
    }
}

TEST_F(ManualCommand, ManualNamesEveryMenuAndEveryPlanningCommand) {
    ASSERT_TRUE(QFile::exists(kManual)) << "the build writes the manual";
    const QString text = Plain(PdfText());
    // The menus of the calculations that plan works, checks and embankments: every command in them
    // (and the titles of their submenus).
    const QStringList planning = {QStringLiteral("自動計算(&A)"), QStringLiteral("杭範囲(&T)"),
                                  QStringLiteral("設計・施工照査(&P)"), QStringLiteral("盛土工計算(&L)")};
    QStringList titles, commands;
    // A std::function, because the lambda has to call itself for submenus.
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            commands << a->text();
            if (a->menu())
                collect(a->menu());
        }
    };
    // Menus returned for both values are listed twice, so the minimum below counts entries, not
    // distinct titles.
    for (bool open : {false, true})
        for (QMenu* m : m_frame->GetMenus(open)) {
            titles << m->title();
            if (planning.contains(m->title()))
                collect(m);
        }
    // Without these minimums, empty lists would let the loops below pass with nothing checked.
    EXPECT_GE(titles.size(), 16);
    EXPECT_GE(commands.size(), 20);
    for (const QString& title : titles)
        EXPECT_TRUE(text.contains(Plain(title))) << "menu title " << Plain(title).toStdString();
    for (const QString& command : commands)
        EXPECT_TRUE(text.contains(Plain(command))) << "planning command " << Plain(command).toStdString();
}

TEST(Manual, EveryChapterShowsAScreenshotWithInk) {
    ASSERT_TRUE(QFile::exists(kManual)) << "the build writes the manual";
    // The chapters' titles from their sources.
    QStringList chapters;
    // Sorting by name puts the two-digit prefixes in chapter order, which the check of the start
    // pages relies on.
    const QStringList files =
        QDir(kChapters).entryList({QStringLiteral("[0-9][0-9]-*.html")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(QDir(kChapters).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<h1[^>]*>(.*?)</h1>")).match(QString::fromUtf8(f.readAll()));
        ASSERT_TRUE(m.hasMatch()) << name.toStdString();
        chapters << Plain(m.captured(1).remove(QRegularExpression(QStringLiteral("<[^>]+>"))));
    }
    ASSERT_GE(chapters.size(), 8);

    // A chapter starts on the last page that opens with its title (the contents come before).
    const int pages = PdfPages();
    ASSERT_GT(pages, chapters.size());
    // 0 means that no page opens with the title; a later match overwrites an earlier one.
    std::vector<int> start(chapters.size(), 0);
    for (int p = 1; p <= pages; ++p) {
        const QString page = Plain(PdfText(p, p));
        for (qsizetype c = 0; c < chapters.size(); ++c)
            if (page.startsWith(chapters[c]))
                start[c] = p;
    }
    QTemporaryDir dir;
    for (qsizetype c = 0; c < chapters.size(); ++c) {
        SCOPED_TRACE(chapters[c].toStdString());
        // Starts must rise strictly, so a chapter not found (0) fails here as well as one out of
        // order.
        ASSERT_GT(start[c], c == 0 ? 0 : start[c - 1]) << "no page opens the chapter after the one before";
        // With starts at 5 and 9 the first chapter covers pages 5 to 8; the last one runs to the
        // end of the document.
        const int last = c + 1 < chapters.size() ? start[c + 1] - 1 : pages;
        const QString prefix = dir.filePath(QStringLiteral("c%1").arg(c));
        bool ok = false;
        RunTool(QStringLiteral("pdfimages"),
                {QStringLiteral("-png"), QStringLiteral("-f"), QString::number(start[c]),
                 QStringLiteral("-l"), QString::number(last), kManual, prefix},
                60000, &ok);
        ASSERT_TRUE(ok);
        double best = 0;
        // All chapters extract into one folder; the dash in the filter keeps "c1" from also taking
        // the images of "c10".
        for (const QString& png :
             QDir(dir.path()).entryList({QStringLiteral("c%1-*.png").arg(c)}, QDir::Files)) {
            const QImage img(dir.filePath(png));
            // Small images such as icons don't count as screenshots.
            if (img.width() < 100 || img.height() < 60)
                continue;
            // The best share of inked pixels counts, so one good image is enough: at 640 x 480,
            // more than 15360 of 307200 pixels. With no image left, best stays 0 and the check
            // fails.
            best = std::max(best, double(InkedPixels(img.convertToFormat(QImage::Format_RGB32))) /
                                      (double(img.width()) * img.height()));
        }
        EXPECT_GT(best, 0.05) << "pages " << start[c] << "-" << last << " hold no screenshot with ink";
    }
}

} // namespace

#include "ManualTest.moc"
