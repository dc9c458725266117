// The link to the anchor-design program: which paths are accepted, registering and removing the
// link, and the start of the linked program without a shell.
#include "AnchorProgramLink.h"
#include "MessageBox.h"
#include "PathUtil.h"
#include "SetAnchorConditionDlg.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

// Works with small shell scripts in a temporary folder, so real files with real permissions are
// checked and started. A path goes through ApplyChosenPath into the dialog's field, OnOK registers
// it, and StartAnchorProgram starts what is registered. The registration lives outside the dialog
// and would reach the next test, so the fixture clears it before and after. CMessageBoxRecorder
// collects the message texts and gives the queued answers.
const QString kNotLinkable = QStringLiteral("このリンク先は指定できません。");
const QString kBadVersion = QStringLiteral("PELTRO の有効なバージョンではありません。");

class AnchorLink : public ::testing::Test {
protected:
    void SetUp() override {
        _RegisterPeltroPath(QString());
        // MakeProgram opens files below this folder, and QFile does not create missing folders.
        QDir(m_dir.path()).mkpath(QStringLiteral("PELTRO"));
    }
    void TearDown() override { _RegisterPeltroPath(QString()); }

    // A program file at name (below the temporary folder) with a version file when version is set.
    QString MakeProgram(const QString& name, const char* version, bool executable = true,
                        const QByteArray& body = "#!/bin/sh\nexit 0\n") {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            perms |= QFile::ExeOwner;
        // A newly written file has no execute permission, so it is added here; without it the
        // dialog must refuse the file as not linkable.
        f.setPermissions(perms);
        if (version) {
            // The version stands in a neighbour file named after the program, such as
            // Peltro603.version. A program without one is refused with the version message.
            QFile v(path + QStringLiteral(".version"));
            EXPECT_TRUE(v.open(QIODevice::WriteOnly));
            v.write(version);
        }
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(AnchorLink, ChosenProgramIsCheckedForPlaceVersionAndName) {
    struct Case {
        QString path;
        QString message; // empty: accepted
    };
    const Case cases[] = {
        {MakeProgram(QStringLiteral("PELTRO/Peltro603"), "6.3"), QString()},
        {MakeProgram(QStringLiteral("PELTRO/Peltro700"), "7.0.1.2"), QString()},
        {MakeProgram(QStringLiteral("PELTRO/Peltro602"), "6.2"), kBadVersion},
        {MakeProgram(QStringLiteral("PELTRO/PeltroNoVersion"), nullptr), kBadVersion},
        {MakeProgram(QStringLiteral("Peltro650"), "6.50"), kBadVersion}, // "PELTRO" not in the path
        {MakeProgram(QStringLiteral("PELTRO/PeltroPlain"), "6.3", false), kNotLinkable},
        {QStringLiteral("PELTRO/Peltro603"), kNotLinkable}, // relative
        {m_dir.filePath(QStringLiteral("PELTRO/Missing")), kNotLinkable},
    };
    for (const Case& c : cases) {
        CSetAnchorConditionDlg dlg;
        dlg.m_pPath->setText(QStringLiteral("/before"));
        CMessageBoxRecorder rec;
        dlg.ApplyChosenPath(c.path);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(rec.Texts().isEmpty()) << c.path.toStdString();
            EXPECT_EQ(dlg.GetShownPath(), c.path);
            EXPECT_EQ(dlg.m_bChanged, 1);
        } else {
            EXPECT_EQ(rec.Texts(), QStringList{c.message}) << c.path.toStdString();
            // A path that is not linkable leaves the field alone, while a bad version empties it.
            // The text set beforehand makes the two cases distinguishable.
            EXPECT_EQ(dlg.GetShownPath(), c.message == kNotLinkable ? QStringLiteral("/before") : QString());
            EXPECT_EQ(dlg.m_bChanged, 0);
        }
    }
}

TEST_F(AnchorLink, OKRegistersAndUnlinkAsksFirst) {
    const QString program = MakeProgram(QStringLiteral("PELTRO/Peltro603"), "6.3");
    {
        // This dialog is destroyed before the next one is made, so the path shown there has to
        // come from the registration.
        CSetAnchorConditionDlg dlg;
        EXPECT_EQ(dlg.GetShownPath(), QString());
        dlg.ApplyChosenPath(program);
        ASSERT_TRUE(dlg.OnOK());
    }
    EXPECT_EQ(_GetRegistratedPeltroPath(), program);

    CSetAnchorConditionDlg dlg;
    EXPECT_EQ(dlg.GetShownPath(), program);
    CMessageBoxRecorder rec;
    // The answer is queued first because OnUnlink asks while it runs. Cancel keeps the shown path
    // and OK empties it; the registration is looked at after the OnOK that follows.
    rec.QueueAnswer(IDCANCEL);
    dlg.OnUnlink();
    EXPECT_EQ(dlg.GetShownPath(), program);
    rec.QueueAnswer(IDOK);
    dlg.OnUnlink();
    EXPECT_EQ(rec.Texts().last(), QStringLiteral("PELTROプログラムへのリンクを解除します"));
    EXPECT_EQ(dlg.GetShownPath(), QString());
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(_GetRegistratedPeltroPath(), QString());
}

TEST_F(AnchorLink, ProgramStartsByPathWithLiteralArgumentsAndBlocksRelinking) {
    const QString out = m_dir.filePath(QStringLiteral("args.txt"));
    // "$@" hands each argument on whole and the format ends it with a bar, so the file shows where
    // one argument stops. The sleep keeps the program alive while the checks below expect it to be
    // running.
    const QByteArray body = "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + QFile::encodeName(out) + "\"\nsleep 1\n";
    const QString program = MakeProgram(QStringLiteral("PELTRO/Peltro603"), "6.3", true, body);

    {
        CMessageBoxRecorder rec;
        EXPECT_FALSE(StartAnchorProgram({}));
        EXPECT_EQ(rec.Texts().size(), 1); // nothing registered
    }
    _RegisterPeltroPath(program);
    // A shell would split the first argument and execute the second; both must arrive character
    // for character.
    ASSERT_TRUE(StartAnchorProgram({QStringLiteral("a b"), QStringLiteral("$(touch x); rm -rf y")}));
    EXPECT_TRUE(IsAnchorProgramRunning());
    // Waits at most 100 times 20 ms, that is 2 seconds, for the script to create its file.
    for (int i = 0; i < 100 && !QFile::exists(out); ++i)
        QThread::msleep(20);
    // The shell creates the file before printf fills it, so its existence does not yet mean that
    // the text is there.
    QThread::msleep(50);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a b|$(touch x); rm -rf y|"));

    CSetAnchorConditionDlg dlg;
    CMessageBoxRecorder rec;
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_EQ(rec.Texts().size(), 1);
    EXPECT_TRUE(rec.Texts().first().startsWith(QStringLiteral("'PELTRO' が既に起動中です。")));

    // Once the program has ended the link can be changed again.
    for (int i = 0; i < 250 && IsAnchorProgramRunning(); ++i) {
        // The wait is at most 250 times 20 ms, 5 seconds against the script's sleep of one. Events
        // are processed in between so that a notice of the program's end can arrive through the
        // event loop.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_FALSE(IsAnchorProgramRunning());
    EXPECT_TRUE(dlg.OnOK());
}

} // namespace
