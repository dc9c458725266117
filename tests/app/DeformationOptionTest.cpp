// The deformation-analysis option: its case-file folder and the start of the option program with
// a stand-in script.
#include "Site.h"
#include "DVKwinApp.h"
#include "MessageBox.h"
#include "PathUtil.h"
#include "TestSite.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace {

// A stand-in option program: waits a moment, then writes its arguments one per line beside itself.
void WriteStandIn(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nsleep 0.2\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname "
            "\"$0\")/args.txt\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList ReadArgs(const QString& folder) {
    QFile f(QDir(folder).filePath(QStringLiteral("args.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.chop(1);
    return text.split(QLatin1Char('\n'));
}

TEST(DeformationOption, RunsTheProgramWithItsArgumentsAndWaits) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("option/kqp"));
    WriteStandIn(program);
    QWidget wnd;
    wnd.show();
    // Blanks, quotes and shell characters reach the program unchanged: no shell is involved.
    const QStringList args{QStringLiteral("/MEROLITH"), QStringLiteral("case A; rm -rf x"),
                           QStringLiteral("/data/\"q\" $HOME/a,b.fec")};
    EXPECT_EQ(CDVKwinApp::RunOptionProgram(program, args, &wnd), 1);
    EXPECT_EQ(ReadArgs(dir.filePath(QStringLiteral("option"))), args);
    EXPECT_TRUE(wnd.isVisible());
}

TEST(DeformationOption, CaseFilesBesideTheSiteAndMissingProgramMessage) {
    QTemporaryDir dir;
    CMessageBoxRecorder rec;
    CTestSite site;
    CDVKwinApp app;
    // An untitled site keeps them in the user's data folder.
    EXPECT_EQ(CDVKwinApp::GetFecFolder(), QDir(GetUserDataFolder()).filePath(QStringLiteral("fec")));
    site->strFilePath = dir.filePath(QStringLiteral("site/slope.sit"));
    QDir().mkpath(dir.filePath(QStringLiteral("site")));
    const QString fec = dir.filePath(QStringLiteral("site/fec"));
    EXPECT_EQ(CDVKwinApp::GetFecFolder(), fec);
    EXPECT_TRUE(QFileInfo(fec).isDir());

    const QString program = CDVKwinApp::GetDeformationProgram();
    ASSERT_FALSE(QFileInfo::exists(program));
    EXPECT_EQ(app.RunDeformationOption(QStringLiteral("A"), QString()), 0);
    ASSERT_EQ(rec.Texts().size(), 1);
    EXPECT_TRUE(rec.Texts().at(0).contains(QStringLiteral("option/kqp")));

    // The stand-in beside the program: an empty path means the case's file in the case folder.
    WriteStandIn(program);
    auto removeStandIn = qScopeGuard([&] { QDir(QFileInfo(program).absolutePath()).removeRecursively(); });
    EXPECT_EQ(app.RunDeformationOption(QStringLiteral("A"), QString()), 1);
    EXPECT_EQ(
        ReadArgs(QFileInfo(program).absolutePath()),
        (QStringList{QStringLiteral("/MEROLITH"), QStringLiteral("A"), fec + QStringLiteral("/A.fec")}));
    EXPECT_EQ(app.RunDeformationOption(QStringLiteral("B"), dir.filePath(QStringLiteral("x.xml"))), 1);
    EXPECT_EQ(ReadArgs(QFileInfo(program).absolutePath()).value(2), dir.filePath(QStringLiteral("x.xml")));
}

} // namespace
