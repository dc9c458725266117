// The MS-DOS import and export commands on a real main frame.
#include "DosCommands.h"

#include "AppGlobals.h"
#include "CalcResList.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DosFixture.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "SiteCommands.h"
#include "SiteFrameFixture.h"
#include "SiteFile.h"
#include "Taisakukou.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

namespace {

class DosCommandsTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallDosFileCommands(*site);
    }
    QStringList Names() const {
        std::vector<CDVKwinDoc*> docs;
        frame->GetDocList(&docs, 1);
        QStringList names;
        for (CDVKwinDoc* d : docs)
            names << d->GetCaseName();
        return names;
    }
    QString WriteFixture(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

const std::vector<FixPoint> kLine = {
    {0, 10000, N, N, N, 0, 0}, {5000, 9000, N, 7000, 9000, 1, 1}, {20000, 5000, N, N, 5000, 1, 1}};

TEST_F(DosCommandsTest, ImportPutsTheUsedSlotsInSlotOrder) {
    const QString path =
        WriteFixture(QStringLiteral("three.dvk"),
                     MakeFixture({{"P", kLine}, {"", {}}, {"Q", kLine}, {}, {}, {"P", kLine}}));
    CConditionList* old = g_pConditionList;
    // a result of the open site under a name that the imported site uses too
    CCase previous;
    previous.Init(g_pConditionList);
    previous.SetCaseName(QStringLiteral("P"));
    AddCalcResTemp(&previous, g_pConditionList);
    MergeCalcResTemp(g_pConditionList, TRUE);
    SetSiteModified(true);
    CMessageBoxRecorder boxes;
    boxes.QueueAnswer(IDNO); // discard the modified site
    dialogAnswer = path;
    site->OnCmdMsg(ID_DOS_IMPORT, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Texts().size(), 1); // the save prompt
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("入力画面"), QStringLiteral("P"), QStringLiteral("Q"),
                                    QStringLiteral("P(2)")}));
    EXPECT_NE(g_pConditionList, old);
    EXPECT_EQ(GetCalcResSize(), 0) << "no result of the old site passes to the imported cases";
    EXPECT_EQ(g_strFilePath, path);
    EXPECT_FALSE(g_bModified);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].defaultExt, QStringLiteral("dvk"));
    std::vector<CDVKwinDoc*> docs;
    frame->GetDocList(&docs, 1);
    ASSERT_TRUE(docs[1]->GetTaisakukou()->GetTansuiData());
    EXPECT_DOUBLE_EQ(docs[1]->GetTaisakukou()->GetTansuiData()->GetDosStage(0).dElevation, 12.345);
}

TEST_F(DosCommandsTest, ARefusedFileOrCancelLeavesTheOpenSite) {
    CConditionList* old = g_pConditionList;
    const QStringList before = Names();
    CMessageBoxRecorder boxes;
    // cancel of the save prompt
    SetSiteModified(true);
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_EQ(ImportDosFile(*site, QString(), true), 0);
    EXPECT_TRUE(requests.empty());
    // a truncated file
    QByteArray bytes = MakeFixture({{"P", kLine}});
    bytes.chop(10);
    const QString bad = WriteFixture(QStringLiteral("bad.dvk"), bytes);
    EXPECT_EQ(ImportDosFile(*site, bad, false), 0);
    EXPECT_EQ(boxes.Texts().back(), QStringLiteral("ＤＶＫ（ＭＳ－ＤＯＳ版） ﾌｧｲﾙの読み込みに失敗しました"));
    EXPECT_EQ(g_pConditionList, old);
    EXPECT_EQ(Names(), before);
    EXPECT_TRUE(g_strFilePath.isEmpty());
    EXPECT_TRUE(g_bModified);
}

TEST_F(DosCommandsTest, ExportWritesTenCasesAndNamesTheEleventh) {
    std::vector<FixSlot> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({QByteArray("C") + QByteArray::number(i), kLine});
    ASSERT_EQ(ImportDosFile(*site, WriteFixture(QStringLiteral("ten.dvk"), MakeFixture(ten)), false), 1);
    for (const char* name : {"X11", "X12"}) {
        CSiteCase c = CSiteCase::Create(g_pConditionList, g_pRepeatList);
        c.pCase->Init(g_pConditionList);
        c.pCase->SetCaseName(QString::fromLatin1(name));
        frame->AddCaseDocument(std::make_unique<CDVKwinDoc>(std::move(c)));
    }
    ASSERT_EQ(Names().size(), 13);
    DvkDosFile::SetOptionDialog([](CConditionList&, CStratumProp*& lower, double& up, double& low) {
        lower = nullptr;
        up = 1.9;
        low = 1.8;
        return IDOK;
    });
    CMessageBoxRecorder boxes;
    dialogAnswer = dir.filePath(QStringLiteral("out.dvk"));
    site->OnCmdMsg(ID_DOS_EXPORT, nullptr);
    DvkDosFile::SetOptionDialog(nullptr);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0],
              QStringLiteral("DVKdx形式で保存できるｹｰｽは10個までです。\n\"X11\"以降のｹｰｽは保存されません。"));
    QFile f(dialogAnswer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    DvkDosFile back;
    ASSERT_EQ(back.ReadImage(f.readAll()), 1);
    EXPECT_EQ(back.GetSlot(9).GetCaseName(), QStringLiteral("C9"));
    EXPECT_DOUBLE_EQ(back.GetCaseRecord(0).dGammaUpper, 1.9);
}

} // namespace
