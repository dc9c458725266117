#include "PathUtil.h"
#include "StratumProp.h"
#include "XmlNode.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

TEST(XmlNode, SavedTreeReadsBackWithJapaneseTexts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SystemData.pxm"));
    CXmlNode root;
    root.SetTag(QStringLiteral("Merolith_SYSTEM"), 1);
    CXmlNode* app = root.AddChildNode(QStringLiteral("APP_PROPERTY"), 1, {});
    app->AddChildNode(QStringLiteral("FILE_COMMENT"), 0, QStringLiteral("設定 <&>"));
    app->AddChildNode(QStringLiteral("GAMMA_W"), 0, QStringLiteral("9.810"));
    ASSERT_TRUE(root.FileSave(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(raw.contains("\n  <APP_PROPERTY>"));

    CXmlNode back;
    ASSERT_TRUE(back.OpenXml(path));
    QString text;
    ASSERT_NE(back.FindData(QStringLiteral("FILE_COMMENT"), text), nullptr);
    EXPECT_EQ(text, QStringLiteral("設定 <&>"));
    ASSERT_NE(back.FindData(QStringLiteral("GAMMA_W"), text), nullptr);
    EXPECT_EQ(ConvDbl(text, 3, DVK_NODATA), 9.81);
    EXPECT_EQ(back.FindData(QStringLiteral("NU0"), text), nullptr);

    QFile bad(dir.filePath(QStringLiteral("bad.xml")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<a><b>text</a>");
    bad.close();
    CXmlNode broken;
    EXPECT_FALSE(broken.OpenXml(bad.fileName()));
    EXPECT_FALSE(broken.OpenXml(dir.filePath(QStringLiteral("missing.xml"))));
}

TEST(GeologyTable, DefaultWhenMissingAndRoundTripOfTheUsersFile) {
    // the test main points the config folder at a private place
    const QString path = CGeologyArray::DataFilePath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/7VEL/Merolith Version7/geology.xml")));
    QFile::remove(path);
    CGeologyArray table;
    EXPECT_EQ(table.ReadData(), 0); // no user's file: the shipped table
    ASSERT_GT(table.GetSize(), 0);
    CGeologyArray::Entry e;
    e.m_strName = QStringLiteral("関東ローム");
    e.m_dGammaT = 14.0;
    e.m_dFai = 20.0;
    table.RemoveAll();
    table.Add(e);
    ASSERT_EQ(table.WriteData(), 1);
    CGeologyArray back;
    ASSERT_EQ(back.ReadData(), 1);
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ(back.GetAt(0)->m_strName, e.m_strName);
    EXPECT_EQ(back.GetAt(0)->m_dGammaT, 14.0);
    EXPECT_EQ(back.GetAt(0)->m_dC, DVK_NODATA); // not entered stays missing
    QFile::remove(path);
}

TEST(PathHelpers, NamesAndFolders) {
    for (const char* bad : {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a;b", "a,b"})
        EXPECT_FALSE(IsValidNameFile(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(IsValidNameFile(QStringLiteral("現場 1.dw7")));
    EXPECT_EQ(GetFileDirectory(QStringLiteral("/home/u/site.dw7")), QStringLiteral("/home/u"));
    EXPECT_EQ(GetFileDirectory(QStringLiteral("site.dw7")), QString());
    EXPECT_EQ(GetSingleFileNameNoExt(QStringLiteral("/home/u/現場.dw7")), QStringLiteral("現場"));
    EXPECT_FALSE(GetAppPathFolder().endsWith(QLatin1Char('/')));
}

TEST(PathHelpers, NumberTexts) {
    EXPECT_EQ(GetFormatStr(1.2345, 8, 3), QStringLiteral("   1.235"));
    EXPECT_EQ(GetFormatStr(DVK_NODATA, 6, 2), QStringLiteral("      "));
    EXPECT_EQ(SameString(3, QStringLiteral("ab")), QStringLiteral("ababab"));
    EXPECT_EQ(TrimString(QStringLiteral("  x ")), QStringLiteral("x"));
    EXPECT_EQ(ConvDbl(QString(), 3, DVK_NODATA), DVK_NODATA);
    EXPECT_EQ(ConvDbl(QStringLiteral("abc"), 3, DVK_NODATA), DVK_NODATA);
    EXPECT_EQ(ConvDbl(QStringLiteral("1.23456"), 3, DVK_NODATA), 1.235);
    EXPECT_EQ(ConvInt(QStringLiteral(" 42 ")), 42);
    double m;
    int e;
    GetExpValue(RoundExpValue(0.000123456, 4), m, e);
    EXPECT_NEAR(m, 1.235, 1e-12);
    EXPECT_EQ(e, -4);
    GetExpValue(0.0, m, e);
    EXPECT_EQ(m, 0.0);
    EXPECT_EQ(e, 0);
    EXPECT_NEAR(NormalizeAngle(MyAtan(-1.0, 0.0)), 1.5 * M_PI, 1e-12); // lower half circle in [pi, 2 pi]
    EXPECT_DOUBLE_EQ(RoundValuePerAny(23.0, 5.0), 25.0);
    EXPECT_TRUE(IsRangeValue(2.0, 1.0, 2.0 + 1e-10, 1e-9));
}
