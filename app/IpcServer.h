// CIpcServer: the local data-exchange server through which another program of the same user drives
// this one (open a geometry XML file, ask for the safety factor of the active case, end the
// program). It listens on a local socket in the user's runtime folder, readable and writable by the
// user alone, and drops every connection whose peer runs under another user id. One instance per
// user owns the socket; a second instance runs without a server. The wire protocol (one request
// line, one answer line) is described in docs/ipc.md.
// No client can take the service down: connections are capped per user and in total (one past the
// cap is answered "REFUSED\tbusy" and closed), a connection whose unread answers or unprocessed
// input pass their bounds is dropped, and a server that stops listening (an accept failure when the
// process runs out of file descriptors closes it) is re-opened at the same path.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <map>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QTimer;

class CIpcServer : public QObject {
    Q_OBJECT
public:
    static QString ServiceName() { return QStringLiteral("QUOR DDE service"); }
    static QString TopicName() { return QStringLiteral("QUOR DDE topic"); }
    static QString AdviseItemName() { return QStringLiteral("DDE_ADVICEITEM_FS"); }
    static QString InitialAdviseValue() { return QStringLiteral("ADVDATA INITILIZED VALUE"); }
    // The longest advise value; a longer result is cut.
    static constexpr int kMaxValueLength = 255;
    // The longest request line accepted; a longer one drops the connection.
    static constexpr int kMaxLineLength = 65536;
    // Open connections of one user and of all users together.
    static constexpr int kMaxConnectionsPerUser = 32;
    static constexpr int kMaxConnections = 64;
    // Answers queued for a client that does not read them, and input waiting to be processed.
    static constexpr qint64 kMaxQueuedOutput = 64 * 1024;
    static constexpr qint64 kMaxQueuedInput = 1024 * 1024;
    // How often a closed server is noticed and re-opened.
    static constexpr int kWatchIntervalMs = 250;
    // A connection that sends nothing for this long is closed, so silent clients cannot hold every
    // connection of a user.
    static constexpr int kIdleTimeoutMs = 60000;
    // A request line must be complete this long after its first byte arrived, so a client that
    // trickles a line without ever ending it cannot hold its connection.
    static constexpr int kLineTimeoutMs = 10000;

    // What the commands do; unset hooks do nothing.
    struct Hooks {
        // "DDE_FILEOPEN_XML": imports the geometry XML file at the path.
        std::function<int(const QString& path)> importCommonXml;
        // "DDEREQ_CALC_FS": computes the safety factor of the active case into the result file and
        // returns its text ("%.3lf" or "Error").
        std::function<QString(const QString& path)> calcFsToXml;
        // "DDE_ENDPROCESS": ends the program; false when it refused (a modified site kept).
        std::function<bool()> endProcess;
        // The user id of the peer of a connected socket descriptor, -1 when unknown. Tests forge it.
        std::function<long(qintptr descriptor)> peerUid;
    };

    explicit CIpcServer(QObject* parent = nullptr);
    ~CIpcServer() override;

    Hooks& GetHooks() { return m_hooks; }

    // The socket path: the service name with '_' for blanks, in the user's runtime folder.
    static QString DefaultSocketPath();
    // Starts listening at the path (the default when empty). false when another live instance owns
    // it or listening failed; the program then runs without a server. A socket file left by a dead
    // instance is removed first.
    bool Start(const QString& socketPath = QString());
    void Stop();
    bool IsRunning() const;
    QString GetSocketPath() const { return m_strSocketPath; }
    // Connections now open (accepted and not yet closed).
    int GetConnectionCount() const { return m_nConnections; }
    // The idle time after which a connection is closed (tests shorten it); applies to new connections.
    void SetIdleTimeout(int ms) { m_nIdleTimeoutMs = ms; }
    // The deadline of one request line (tests shorten it); applies to new connections.
    void SetLineTimeout(int ms) { m_nLineTimeoutMs = ms; }

    // Splits a command text at its first comma and runs the command; returns its result text.
    // "DDE_ENDPROCESS" refused answers "Refused".
    QString DispatchCommand(const QString& text);
    QString GetAdviseValue() const { return m_strAdviseValue; }

    // The peer's user id from the kernel's credentials of a connected local socket, -1 on failure.
    static long ReadPeerUid(qintptr descriptor);

private:
    // Listens at m_strSocketPath (the lock is held); false when listening failed.
    bool Listen();
    // Re-opens the server when it stopped listening.
    void Watch();
    void OnNewConnection();
    // Answers the complete request lines waiting; the number answered.
    int OnReadyRead(QLocalSocket* socket);
    // One request line; returns the answer line (without its newline) and whether to close after it.
    QString HandleLine(QLocalSocket* socket, const QString& line, bool& bClose);
    void SetAdviseValue(const QString& value);

    Hooks m_hooks;
    std::unique_ptr<QLocalServer> m_pServer;
    std::unique_ptr<QLockFile> m_pLock;
    std::unique_ptr<QTimer> m_pWatch;
    std::map<long, int> m_aConnectionsPerUser;
    int m_nConnections = 0;
    int m_nIdleTimeoutMs = kIdleTimeoutMs;
    int m_nLineTimeoutMs = kLineTimeoutMs;
    QString m_strSocketPath;
    QString m_strAdviseValue;
};
