#include "IpcServer.h"

#include "Site.h"
#include "MainFrm.h"
#include "DVKwinApp.h"
#include "MessageBox.h"
#include "SystemDataFolder.h"
#include "XmlNode.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// Runs the server's side of the shared thread, deferred deletions included.
void Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pumps until the condition holds or the time is up; the condition's last value.
template <class Cond> bool PumpUntil(Cond cond, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!cond() && !deadline.hasExpired())
        Pump();
    return cond();
}

// A plain non-blocking client, so that a test can hold thousands and write without reading.
// -1 when the connection could not be made now (the server's backlog is full).
int RawConnect(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(addr.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof(addr.sun_path) - 1));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// This process's resident memory in kB.
long RssKb() {
    // a /proc file shows size 0: read it whole rather than up to its size
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Raises the soft limit of open files to at least n; false when the hard limit is lower.
bool RaiseFileLimit(rlim_t n) {
    rlimit lim{};
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0)
        return false;
    if (lim.rlim_cur >= n)
        return true;
    if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < n)
        return false;
    lim.rlim_cur = n;
    return ::setrlimit(RLIMIT_NOFILE, &lim) == 0;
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

// The service outlives a client that opens far more connections than descriptors allow.
TEST_F(IpcServerTest, ThousandsOfIdleConnectionsLeaveTheServiceUp) {
    constexpr size_t kClients = 2000;
    if (!RaiseFileLimit(3 * kClients))
        GTEST_SKIP() << "the open-file limit cannot be raised for this test";
    const long before = RssKb();
    ASSERT_GT(before, 0);
    std::vector<int> fds;
    QDeadlineTimer deadline(30000);
    while (fds.size() < kClients && !deadline.hasExpired()) {
        const int fd = RawConnect(m_path);
        if (fd >= 0)
            fds.push_back(fd);
        if (fd < 0 || fds.size() % 25 == 0)
            Pump();
    }
    ASSERT_EQ(fds.size(), kClients);
    EXPECT_TRUE(
        PumpUntil([&] { return m_server.GetConnectionCount() == CIpcServer::kMaxConnectionsPerUser; }));
    EXPECT_TRUE(m_server.IsRunning());

    // one past the cap is told so and closed
    QLocalSocket late;
    ASSERT_TRUE(ConnectClient(late, m_path));
    EXPECT_EQ(Ask(late, Connect()), QStringLiteral("REFUSED\tbusy"));

    for (int fd : fds)
        ::close(fd);
    EXPECT_TRUE(PumpUntil([&] { return m_server.GetConnectionCount() == 0; }));
    QLocalSocket client;
    ASSERT_TRUE(ConnectClient(client, m_path));
    EXPECT_EQ(Ask(client, Connect()), QStringLiteral("OK"));
    EXPECT_EQ(Ask(client, QStringLiteral("REQUEST\tDDE_ADVICEITEM_FS")), QStringLiteral("DATA\t1.234"));
    EXPECT_LT(RssKb() - before, 20 * 1024);
}

// A client that sends 100 MB of requests and never reads an answer is dropped each time its
// answers pile up; the server's memory does not follow it.
TEST_F(IpcServerTest, AClientThatSendsWithoutReadingIsDropped) {
    constexpr qint64 kTotal = 100LL * 1024 * 1024;
    {
        // long answers: the advise value becomes 255 characters
        m_fsResult = QString(255, QLatin1Char('7'));
        QLocalSocket setup;
        ASSERT_TRUE(ConnectClient(setup, m_path));
        ASSERT_EQ(Ask(setup, Connect()), QStringLiteral("OK"));
        ASSERT_TRUE(
            Ask(setup, QStringLiteral("REQUEST\tDDE_ADVICEITEM_FS")).startsWith(QStringLiteral("DATA")));
    }
    const long before = RssKb();
    ASSERT_GT(before, 0);
    const QByteArray hello = Connect().toUtf8() + '\n';
    const QByteArray flood = QByteArray("ADVREQ\tDDE_ADVICEITEM_FS\n").repeated(2600);
    qint64 sent = 0;
    int connections = 0, fd = -1;
    qsizetype offset = 0;
    long peak = before;
    QDeadlineTimer deadline(50000);
    for (int round = 0; sent < kTotal && !deadline.hasExpired(); ++round) {
        if (round % 64 == 0)
            peak = std::max(peak, RssKb());
        if (fd < 0) {
            fd = RawConnect(m_path);
            if (fd < 0 || ::send(fd, hello.constData(), hello.size(), MSG_NOSIGNAL) != hello.size()) {
                if (fd >= 0)
                    ::close(fd);
                fd = -1;
                Pump();
                continue;
            }
            ++connections;
            offset = 0;
        }
        const ssize_t n = ::send(fd, flood.constData() + offset, flood.size() - offset, MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            offset = (offset + n) % flood.size();
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            Pump();
        } else {
            ::close(fd); // dropped by the server
            fd = -1;
        }
    }
    if (fd >= 0)
        ::close(fd);
    EXPECT_GE(sent, kTotal);
    EXPECT_GT(connections, 1);
    EXPECT_LT(peak - before, 20 * 1024) << "kB grown while flooded";
    EXPECT_TRUE(PumpUntil([&] { return m_server.GetConnectionCount() == 0; }));
    QLocalSocket client;
    ASSERT_TRUE(ConnectClient(client, m_path));
    EXPECT_EQ(Ask(client, Connect()), QStringLiteral("OK"));
    EXPECT_EQ(Ask(client, QStringLiteral("ADVREQ\tDDE_ADVICEITEM_FS")),
              QStringLiteral("DATA\t") + m_fsResult);
    EXPECT_LT(RssKb() - before, 20 * 1024);
}

// Connections that stay silent are closed after the idle time, so one user's silent clients
// cannot hold every connection; a client that keeps asking stays.
TEST_F(IpcServerTest, SilentConnectionsAreClosedAfterTheIdleTime) {
    m_server.SetIdleTimeout(400);
    QLocalSocket talker;
    ASSERT_TRUE(ConnectClient(talker, m_path));
    EXPECT_EQ(Ask(talker, Connect()), QStringLiteral("OK"));
    std::vector<int> silent;
    while (silent.size() + 1 < size_t(CIpcServer::kMaxConnectionsPerUser)) {
        const int fd = RawConnect(m_path);
        ASSERT_GE(fd, 0);
        silent.push_back(fd);
    }
    ASSERT_TRUE(
        PumpUntil([&] { return m_server.GetConnectionCount() == CIpcServer::kMaxConnectionsPerUser; }));
    QLocalSocket late;
    ASSERT_TRUE(ConnectClient(late, m_path));
    EXPECT_EQ(Ask(late, Connect()), QStringLiteral("REFUSED\tbusy"));

    QDeadlineTimer deadline(1500);
    while (!deadline.hasExpired()) {
        EXPECT_EQ(Ask(talker, QStringLiteral("ADVREQ\tDDE_ADVICEITEM_FS")).left(5), QStringLiteral("DATA\t"));
        PumpUntil([] { return false; }, 100);
    }
    EXPECT_TRUE(PumpUntil([&] { return m_server.GetConnectionCount() == 1; }));
    QLocalSocket next;
    ASSERT_TRUE(ConnectClient(next, m_path));
    EXPECT_EQ(Ask(next, Connect()), QStringLiteral("OK"));
    for (int fd : silent)
        ::close(fd);
}

// A request line has a deadline from its first byte: a client that trickles bytes without ending
// the line is closed although it never falls silent, while a line sent in pieces within the
// deadline is answered and the next line gets a deadline of its own.
TEST_F(IpcServerTest, ALineTrickledPastItsDeadlineClosesTheConnection) {
    m_server.SetLineTimeout(600);
    QLocalSocket client;
    ASSERT_TRUE(ConnectClient(client, m_path));
    EXPECT_EQ(Ask(client, Connect()), QStringLiteral("OK"));
    // in pieces, well within the deadline, twice in a row
    for (int round = 0; round < 2; ++round) {
        client.write("ADVR");
        client.flush();
        PumpUntil([] { return false; }, 250);
        EXPECT_EQ(Ask(client, QStringLiteral("EQ\tDDE_ADVICEITEM_FS")),
                  QStringLiteral("DATA\t") + CIpcServer::InitialAdviseValue())
            << round;
        PumpUntil([] { return false; }, 250);
    }
    // one byte every 150 ms, no line end: closed at the deadline (the idle time is a minute)
    QDeadlineTimer deadline(3000);
    int sent = 0;
    while (client.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
        client.write("A");
        client.flush();
        ++sent;
        PumpUntil([&] { return client.state() != QLocalSocket::ConnectedState; }, 150);
        client.waitForReadyRead(1);
    }
    EXPECT_NE(client.state(), QLocalSocket::ConnectedState);
    EXPECT_GE(sent, 3) << "it trickled for a while first";
    EXPECT_LE(sent, 8) << "and was closed at the line's deadline";
    EXPECT_TRUE(PumpUntil([&] { return m_server.GetConnectionCount() == 0; }));
}

// When accepting fails for want of descriptors, the server closes; it comes back by itself.
TEST_F(IpcServerTest, AServerClosedByAnAcceptFailureIsReopened) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // The lowest free descriptor is the only one left: the client's socket takes it.
    const int lowest = ::fcntl(0, F_DUPFD, 0);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowest) + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    const int fd = RawConnect(m_path);
    const bool closed = fd >= 0 && PumpUntil([&] { return !m_server.IsRunning(); }, 2000);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    if (fd >= 0)
        ::close(fd);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(closed);

    EXPECT_TRUE(PumpUntil([&] { return m_server.IsRunning(); }));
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
        CSite& site = app.GetMainFrame()->Site();
        site.bModified = true;
        rec.Clear();
        EXPECT_FALSE(app.EndProcessFromClient());
        EXPECT_TRUE(site.bModified);
        EXPECT_TRUE(rec.Texts().isEmpty());
        app.ExitInstance();
        EXPECT_EQ(app.m_hDdeInst, 0u);
        EXPECT_EQ(app.GetIpcServer(), nullptr);
    }
    {
        CDVKwinApp app;
        ASSERT_TRUE(app.InitInstance({QStringLiteral("Kalvex7")}));
        ASSERT_TRUE(app.GetMainWnd()->isVisible());
        CSite& site = app.GetMainFrame()->Site();
        site.bModified = true;
        rec.Clear();
        rec.QueueAnswer(IDCANCEL);
        EXPECT_FALSE(app.EndProcessFromClient());
        EXPECT_TRUE(site.bModified);
        EXPECT_EQ(rec.Texts().size(), 1);
        rec.QueueAnswer(IDNO);
        EXPECT_TRUE(app.EndProcessFromClient());
        EXPECT_FALSE(site.bModified);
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

// The request's result file replaces a link standing at its name; the file it points to stays.
TEST_F(IpcApp, RequestResultReplacesALinkAtItsName) {
    const QString victim = m_dir.filePath(QStringLiteral("victim.txt"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep me");
    v.close();
    const QString result = m_dir.filePath(QStringLiteral("test_test_test.xml"));
    ASSERT_TRUE(QFile::link(victim, result));
    const QString cwd = QDir::currentPath();
    CMessageBoxRecorder rec;
    {
        CDVKwinApp app;
        ASSERT_TRUE(app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-hide")}));
        // the start-up goes to the last folder used: the request is made from here
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        // the request as the server makes it when this instance owns the socket name
        CIpcServer fallback;
        fallback.GetHooks().calcFsToXml = [&app](const QString& path) { return app.CalcFsToXml(path); };
        CIpcServer* server = app.GetIpcServer() ? app.GetIpcServer() : &fallback;
        EXPECT_EQ(server->DispatchCommand(QStringLiteral("DDEREQ_CALC_FS")), QStringLiteral("Error"));
        app.ExitInstance();
    }
    QDir::setCurrent(cwd);
    EXPECT_FALSE(QFileInfo(result).isSymLink());
    CXmlNode node;
    EXPECT_TRUE(node.OpenXml(result));
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), "keep me");
}

// A geometry import of a FIFO (or anything else that is not a file) is refused at once with the
// reason; it never waits for a writer that does not come.
TEST_F(IpcApp, GeometryImportOfAFifoIsRefusedAtOnce) {
    const QString fifo = m_dir.filePath(QStringLiteral("geometry.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CMessageBoxRecorder rec;
    CDVKwinApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("Kalvex7"), QStringLiteral("-hide")}));
    EXPECT_EQ(app.ImportCommonXml(fifo), 0);
    EXPECT_TRUE(app.GetLastBatchError().contains(QStringLiteral("not a regular file")))
        << qPrintable(app.GetLastBatchError());
    app.ExitInstance();
}

} // namespace
