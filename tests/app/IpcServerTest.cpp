#include "IpcServer.h"

#include "AppGlobals.h"
#include "DVKwinApp.h"
#include "MessageBox.h"
#include "SystemDataFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Client and server share this thread: the client waits by running the event loop.
QString Ask(QLocalSocket& client, const QString& line) {
    client.write(line.toUtf8() + '\n');
    client.flush();
    QDeadlineTimer deadline(5000);
    while (!client.canReadLine() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        client.waitForReadyRead(10);
    }
    QByteArray answer = client.readLine();
    answer.chop(1);
    return QString::fromUtf8(answer);
}

bool ConnectClient(QLocalSocket& client, const QString& path) {
    client.connectToServer(path);
    return client.waitForConnected(2000);
}

QString Connect() {
    return QStringLiteral("CONNECT\tQUOR DDE service\tQUOR DDE topic");
}

class IpcServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("QUOR_DDE_service"));
        CIpcServer::Hooks& hooks = m_server.GetHooks();
        hooks.importCommonXml = [this](const QString& path) {
            m_imported << path;
            return 1;
        };
        hooks.calcFsToXml = [this](const QString& path) {
            m_fsFiles << path;
            return m_fsResult;
        };
        hooks.endProcess = [this] {
            ++m_nEndCalls;
            return m_bEndAllowed;
        };
        ASSERT_TRUE(m_server.Start(m_path));
    }

    QTemporaryDir m_dir;
    QString m_path;
    CIpcServer m_server;
    QStringList m_imported;
    QStringList m_fsFiles;
    QString m_fsResult = QStringLiteral("1.234");
    int m_nEndCalls = 0;
    bool m_bEndAllowed = true;
};

TEST_F(IpcServerTest, ConversationOpensComputesAndEnds) {
    QLocalSocket client;
    ASSERT_TRUE(ConnectClient(client, m_path));
    EXPECT_EQ(Ask(client, QStringLiteral("EXECUTE\tDDE_FILEOPEN_XML,/tmp/a.xml")),
              QStringLiteral("ERROR\tnot connected"));
    EXPECT_TRUE(m_imported.isEmpty());

    QLocalSocket session;
    ASSERT_TRUE(ConnectClient(session, m_path));
    EXPECT_EQ(Ask(session, Connect()), QStringLiteral("OK"));
    EXPECT_EQ(Ask(session, QStringLiteral("ADVREQ\tDDE_ADVICEITEM_FS")),
              QStringLiteral("DATA\tADVDATA INITILIZED VALUE"));
    EXPECT_EQ(Ask(session, QStringLiteral("ADVSTART\tOTHER_ITEM")), QStringLiteral("REFUSED"));
    EXPECT_EQ(Ask(session, QStringLiteral("ADVSTART\tDDE_ADVICEITEM_FS")), QStringLiteral("OK"));
    EXPECT_EQ(Ask(session, QStringLiteral("ADVREQ\tDDE_ADVICEITEM_FS")), QStringLiteral("DATA\t0"));

    // The path is everything after the first comma, further commas and tabs included.
    EXPECT_EQ(Ask(session, QStringLiteral("EXECUTE\tDDE_FILEOPEN_XML,/data/a,b\tc.xml")),
              QStringLiteral("ACK"));
    EXPECT_EQ(Ask(session, QStringLiteral("EXECUTE\tDDE_FILEOPEN_XML")), QStringLiteral("ACK"));
    EXPECT_EQ(Ask(session, QStringLiteral("EXECUTE\tdde_fileopen_xml,/x.xml")), QStringLiteral("ACK"));
    EXPECT_EQ(m_imported, (QStringList{QStringLiteral("/data/a,b\tc.xml"), QString()}));

    EXPECT_EQ(Ask(session, QStringLiteral("REQUEST\tOTHER_ITEM")), QStringLiteral("NODATA"));
    EXPECT_TRUE(m_fsFiles.isEmpty());
    EXPECT_EQ(Ask(session, QStringLiteral("REQUEST\tDDE_ADVICEITEM_FS")), QStringLiteral("DATA\t1.234"));
    EXPECT_EQ(m_fsFiles, QStringList{QStringLiteral("test_test_test.xml")});
    EXPECT_EQ(Ask(session, QStringLiteral("ADVREQ\tDDE_ADVICEITEM_FS")), QStringLiteral("DATA\t1.234"));
    m_fsResult = QStringLiteral("Error");
    EXPECT_EQ(Ask(session, QStringLiteral("REQUEST\tDDE_ADVICEITEM_FS")), QStringLiteral("DATA\tError"));
    // A long result is cut to 255 characters and stays on one line.
    m_fsResult = QString(300, QLatin1Char('7')) + QStringLiteral("\nX");
    EXPECT_EQ(Ask(session, QStringLiteral("REQUEST\tDDE_ADVICEITEM_FS")),
              QStringLiteral("DATA\t") + QString(255, QLatin1Char('7')));

    EXPECT_EQ(Ask(session, QStringLiteral("POKE\tDDE_ADVICEITEM_FS\tanything")), QStringLiteral("ACK"));
    EXPECT_EQ(Ask(session, QStringLiteral("NONSENSE")), QStringLiteral("ERROR\tunknown request"));

    m_bEndAllowed = false;
    EXPECT_EQ(Ask(session, QStringLiteral("EXECUTE\tDDE_ENDPROCESS")), QStringLiteral("NACK\tRefused"));
    m_bEndAllowed = true;
    EXPECT_EQ(Ask(session, QStringLiteral("EXECUTE\tDDE_ENDPROCESS")), QStringLiteral("ACK"));
    EXPECT_EQ(m_nEndCalls, 2);
}

TEST_F(IpcServerTest, OtherTopicOrServiceIsRefusedAndClosed) {
    for (const QString& line :
         {QStringLiteral("CONNECT\tQUOR DDE service\tother topic"),
          QStringLiteral("CONNECT\tother service\tQUOR DDE topic"), QStringLiteral("CONNECT")}) {
        QLocalSocket client;
        ASSERT_TRUE(ConnectClient(client, m_path));
        EXPECT_EQ(Ask(client, line), QStringLiteral("REFUSED")) << qPrintable(line);
        QDeadlineTimer deadline(2000);
        while (client.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            client.waitForDisconnected(10);
        }
        EXPECT_EQ(client.state(), QLocalSocket::UnconnectedState);
    }
}

TEST_F(IpcServerTest, PeerOfAnotherUserIsRefused) {
    EXPECT_EQ(CIpcServer::ReadPeerUid(-1), -1);
    long seenUid = -2;
    m_server.GetHooks().peerUid = [&seenUid](qintptr descriptor) {
        seenUid = CIpcServer::ReadPeerUid(descriptor);
        return seenUid + 1;
    };
    QLocalSocket client;
    ASSERT_TRUE(ConnectClient(client, m_path));
    EXPECT_EQ(Ask(client, Connect()), QStringLiteral("REFUSED\tuser"));
    EXPECT_EQ(seenUid, static_cast<long>(::getuid()));
    EXPECT_TRUE(m_imported.isEmpty());
}

TEST_F(IpcServerTest, SocketIsPrivateAndOwnedByOneInstance) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777 & ~0600u, 0u);

    CIpcServer second;
    EXPECT_FALSE(second.Start(m_path));
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(m_server.IsRunning());

    // A socket file left behind by a dead instance does not keep the next one out.
    m_server.Stop();
    QFile stale(m_path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_TRUE(second.Start(m_path));
    QLocalSocket client;
    ASSERT_TRUE(ConnectClient(client, m_path));
    EXPECT_EQ(Ask(client, Connect()), QStringLiteral("OK"));
}

TEST(IpcServerPath, DefaultSocketLivesInTheRuntimeFolder) {
    const QString path = CIpcServer::DefaultSocketPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/QUOR_DDE_service"))) << qPrintable(path);
}

// The application's side of "DDE_ENDPROCESS": a modified site is never dropped silently.
class IpcApp : public ::testing::Test {
protected:
    void SetUp() override {
        SystemDataFolder::SetFolders(m_dir.filePath(QStringLiteral("program/SystemData")),
                                     m_dir.filePath(QStringLiteral("config/SystemData")));
    }
    void TearDown() override { SystemDataFolder::SetFolders(QString(), QString()); }
    QTemporaryDir m_dir;
};

TEST_F(IpcApp, EndProcessAsksInteractivelyAndRefusesWhenHidden) {
    CMessageBoxRecorder rec;
    {
        CDVKwinApp app;
        ASSERT_TRUE(app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-hide")}));
        // Plain start-up: the server runs unless another instance of this user owns the name.
        EXPECT_EQ(app.m_hDdeInst != 0, app.GetIpcServer() != nullptr);
        SetSiteModified(true);
        rec.Clear();
        EXPECT_FALSE(app.EndProcessFromClient());
        EXPECT_TRUE(g_bModified);
        EXPECT_TRUE(rec.Texts().isEmpty());
        app.ExitInstance();
        EXPECT_EQ(app.m_hDdeInst, 0u);
        EXPECT_EQ(app.GetIpcServer(), nullptr);
    }
    {
        CDVKwinApp app;
        ASSERT_TRUE(app.InitInstance({QStringLiteral("Kalvex7")}));
        ASSERT_TRUE(app.GetMainWnd()->isVisible());
        SetSiteModified(true);
        rec.Clear();
        rec.QueueAnswer(IDCANCEL);
        EXPECT_FALSE(app.EndProcessFromClient());
        EXPECT_TRUE(g_bModified);
        EXPECT_EQ(rec.Texts().size(), 1);
        rec.QueueAnswer(IDNO);
        EXPECT_TRUE(app.EndProcessFromClient());
        EXPECT_FALSE(g_bModified);
        // The window closes only after the answer could go out.
        EXPECT_TRUE(app.GetMainWnd()->isVisible());
        QCoreApplication::processEvents();
        EXPECT_FALSE(app.GetMainWnd()->isVisible());
        app.ExitInstance();
    }
    {
        // Batch and simplified modes run without a server.
        CDVKwinApp app;
        app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-simple")});
        EXPECT_EQ(app.m_hDdeInst, 0u);
        EXPECT_EQ(app.GetIpcServer(), nullptr);
        app.ExitInstance();
    }
}

} // namespace
