#include "IpcServer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Per-connection flag: the peer has connected to our topic.
const char* const kConnectedProperty = "ipcConnected";

QString Field(const QStringList& fields, int i) {
    return i < fields.size() ? fields.at(i) : QString();
}

} // namespace

CIpcServer::CIpcServer(QObject* parent) : QObject(parent), m_strAdviseValue(InitialAdviseValue()) {
    m_hooks.peerUid = &CIpcServer::ReadPeerUid;
}

CIpcServer::~CIpcServer() {
    Stop();
}

QString CIpcServer::DefaultSocketPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    QString name = ServiceName();
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QDir(folder).filePath(name);
}

long CIpcServer::ReadPeerUid(qintptr descriptor) {
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
        len != sizeof(cred))
        return -1;
    return static_cast<long>(cred.uid);
}

bool CIpcServer::Start(const QString& socketPath) {
    Stop();
    const QString path = socketPath.isEmpty() ? DefaultSocketPath() : socketPath;
    if (path.isEmpty())
        return false;
    // The lock beside the socket decides who owns the name; QLockFile takes over the lock of a
    // dead process, so a crashed instance does not block the next one.
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_pServer = std::make_unique<QLocalServer>();
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer.get(), &QLocalServer::newConnection, this, &CIpcServer::OnNewConnection);
    m_strSocketPath = path;
    if (!Listen()) {
        m_pServer.reset();
        m_strSocketPath.clear();
        return false;
    }
    m_pLock = std::move(lock);
    m_pWatch = std::make_unique<QTimer>();
    m_pWatch->setInterval(kWatchIntervalMs);
    connect(m_pWatch.get(), &QTimer::timeout, this, &CIpcServer::Watch);
    m_pWatch->start();
    return true;
}

bool CIpcServer::Listen() {
    // Owning the lock, any socket file left at the path belongs to a dead instance (or to this
    // one's server that was closed).
    QLocalServer::removeServer(m_strSocketPath);
    if (!m_pServer->listen(m_strSocketPath))
        return false;
    // The user-only option leaves an owner execute bit, which a socket has no use for.
    QFile::setPermissions(m_strSocketPath, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

void CIpcServer::Watch() {
    // The connections already open stay: they are children of the same server object.
    if (m_pServer && !m_pServer->isListening())
        Listen();
}

void CIpcServer::Stop() {
    m_pWatch.reset();
    if (m_pServer) {
        m_pServer->close();
        m_pServer.reset();
    }
    m_aConnectionsPerUser.clear();
    m_nConnections = 0;
    m_pLock.reset();
    m_strSocketPath.clear();
}

bool CIpcServer::IsRunning() const {
    return m_pServer && m_pServer->isListening();
}

void CIpcServer::OnNewConnection() {
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const long uid = m_hooks.peerUid ? m_hooks.peerUid(socket->socketDescriptor()) : -1;
        if (uid < 0 || uid != static_cast<long>(::getuid())) {
            socket->write("REFUSED\tuser\n");
            socket->flush();
            socket->disconnectFromServer();
            continue;
        }
        if (m_nConnections >= kMaxConnections || m_aConnectionsPerUser[uid] >= kMaxConnectionsPerUser) {
            socket->write("REFUSED\tbusy\n");
            socket->flush();
            socket->disconnectFromServer();
            continue;
        }
        ++m_nConnections;
        ++m_aConnectionsPerUser[uid];
        // Counted off once, when the connection closes or its socket goes with the server.
        auto counted = std::make_shared<bool>(true);
        const auto release = [this, uid, counted] {
            if (!*counted)
                return;
            *counted = false;
            --m_nConnections;
            if (--m_aConnectionsPerUser[uid] <= 0)
                m_aConnectionsPerUser.erase(uid);
        };
        connect(socket, &QLocalSocket::disconnected, this, release);
        connect(socket, &QObject::destroyed, this, release);
        // closed after a silence; every request starts the wait again
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(m_nIdleTimeoutMs);
        connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
        idle->start();
        // closed when a request line started and did not end in time
        auto* line = new QTimer(socket);
        line->setSingleShot(true);
        line->setInterval(m_nLineTimeoutMs);
        connect(line, &QTimer::timeout, socket, &QLocalSocket::abort);
        const QPointer<QLocalSocket> guard(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, guard, idle, line] {
            const int answered = OnReadyRead(guard);
            if (!guard)
                return;
            if (answered > 0)
                idle->start();
            // the rest is the start of the next line: its deadline runs from the first of its bytes
            if (guard->bytesAvailable() == 0)
                line->stop();
            else if (answered > 0 || !line->isActive())
                line->start();
        });
    }
}

int CIpcServer::OnReadyRead(QLocalSocket* socket) {
    if (socket->bytesAvailable() > kMaxQueuedInput) {
        socket->abort();
        return 0;
    }
    int answered = 0;
    while (socket->state() == QLocalSocket::ConnectedState) {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxLineLength)
                socket->disconnectFromServer();
            return answered;
        }
        QByteArray raw = socket->readLine(kMaxLineLength + 1);
        if (!raw.endsWith('\n')) {
            socket->disconnectFromServer();
            return answered;
        }
        raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        bool bClose = false;
        // A command may run a nested event loop (a save prompt) in which the client goes away.
        const QPointer<QLocalSocket> guard(socket);
        const QString answer = HandleLine(socket, QString::fromUtf8(raw), bClose);
        if (!guard)
            return answered;
        ++answered;
        socket->write(answer.toUtf8() + '\n');
        socket->flush();
        // A client that does not read its answers is dropped before they pile up.
        if (socket->bytesToWrite() > kMaxQueuedOutput) {
            socket->abort();
            return answered;
        }
        if (bClose) {
            socket->disconnectFromServer();
            return answered;
        }
    }
    return answered;
}

QString CIpcServer::HandleLine(QLocalSocket* socket, const QString& line, bool& bClose) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    const QString verb = fields.at(0);
    const bool connected = socket->property(kConnectedProperty).toBool();
    if (verb == QLatin1String("CONNECT")) {
        if (Field(fields, 1) == ServiceName() && Field(fields, 2) == TopicName()) {
            socket->setProperty(kConnectedProperty, true);
            return QStringLiteral("OK");
        }
        bClose = true;
        return QStringLiteral("REFUSED");
    }
    if (verb == QLatin1String("DISCONNECT")) {
        bClose = true;
        return QStringLiteral("OK");
    }
    if (!connected) {
        bClose = true;
        return QStringLiteral("ERROR\tnot connected");
    }
    const bool ourItem = Field(fields, 1) == AdviseItemName();
    if (verb == QLatin1String("EXECUTE")) {
        // The command text is the rest of the line, tabs included.
        const QString text = line.mid(verb.size() + 1);
        if (DispatchCommand(text) == QLatin1String("Refused"))
            return QStringLiteral("NACK\tRefused");
        return QStringLiteral("ACK");
    }
    if (verb == QLatin1String("REQUEST")) {
        if (!ourItem)
            return QStringLiteral("NODATA");
        SetAdviseValue(DispatchCommand(QStringLiteral("DDEREQ_CALC_FS")));
        return QStringLiteral("DATA\t") + m_strAdviseValue;
    }
    if (verb == QLatin1String("ADVSTART")) {
        if (!ourItem)
            return QStringLiteral("REFUSED");
        SetAdviseValue(QStringLiteral("0"));
        return QStringLiteral("OK");
    }
    if (verb == QLatin1String("ADVREQ"))
        return ourItem ? QStringLiteral("DATA\t") + m_strAdviseValue : QStringLiteral("NODATA");
    if (verb == QLatin1String("ADVSTOP"))
        return QStringLiteral("OK");
    if (verb == QLatin1String("POKE"))
        return ourItem ? QStringLiteral("ACK") : QStringLiteral("NACK");
    return QStringLiteral("ERROR\tunknown request");
}

QString CIpcServer::DispatchCommand(const QString& text) {
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QString command = comma < 0 ? text : text.left(comma);
    const QString argument = comma < 0 ? QString() : text.mid(comma + 1);
    if (command == QLatin1String("DDE_FILEOPEN_XML")) {
        if (m_hooks.importCommonXml)
            m_hooks.importCommonXml(argument);
        return QString();
    }
    if (command == QLatin1String("DDEREQ_CALC_FS"))
        return m_hooks.calcFsToXml ? m_hooks.calcFsToXml(QStringLiteral("test_test_test.xml"))
                                   : QStringLiteral("Error");
    if (command == QLatin1String("DDE_ENDPROCESS")) {
        if (m_hooks.endProcess && !m_hooks.endProcess())
            return QStringLiteral("Refused");
        return QString();
    }
    return QString();
}

void CIpcServer::SetAdviseValue(const QString& value) {
    // One answer line per value: line breaks become blanks.
    QString v = value.left(kMaxValueLength);
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    m_strAdviseValue = v;
}
