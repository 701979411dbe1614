#include "single_instance.h"

#include "host_log.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_WIN
#include "win/win32_host.h"
#endif

namespace {

constexpr char ack = '\x06';
// Arguments are a few short strings; anything larger is not another start of ours.
constexpr qint64 maxMessage = 1 << 20;

QString lockPath(const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return name + QStringLiteral(".lock");
    return QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock"));
}

} // namespace

SingleInstance::SingleInstance(QString name, QObject *parent) : QObject(parent), _name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
#ifdef Q_OS_WIN
    // Pipe names are shared by all users of the machine; the user's profile folder makes this one
    // theirs (and the pipe only lets this user connect).
    const QByteArray user = QDir::homePath().toLower().toUtf8();
    return QStringLiteral("orvikvpn-") +
           QString::fromLatin1(QCryptographicHash::hash(user, QCryptographicHash::Sha256).toHex().left(16));
#else
    // A folder only this user may write to, so nobody else can plant the socket or the lock.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(QStringLiteral("orvikvpn"));
#endif
}

SingleInstance::Role SingleInstance::claim(const QStringList &arguments, int waitMs)
{
    _lock = std::make_unique<QLockFile>(lockPath(_name));
    // Only a lock whose process is gone is stale; a client may run for weeks.
    _lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (_lock->tryLock(0)) {
            _listen();
            return Role::first;
        }
        if (_lock->error() != QLockFile::LockFailedError) {
            // Nowhere to keep the lock: better one client too many than none.
            qWarning().noquote() << "Cannot check for another running client:" << lockPath(_name);
            _listen();
            return Role::first;
        }
        if (_handOver(arguments, 200))
            return Role::handedOver;
        if (deadline.hasExpired()) {
            qWarning().noquote() << "Another orvikvpn is running but does not answer.";
            return Role::failed;
        }
        // The running client may still be starting and not listen yet.
        QThread::msleep(50);
    }
}

bool SingleInstance::_listen()
{
    // We hold the lock, so a socket that is still there was left by a client that crashed.
    QLocalServer::removeServer(_name);
    _server = new QLocalServer(this);
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!_server->listen(_name)) {
        qWarning().noquote() << "Cannot listen for later starts:" << _server->errorString();
        return false;
    }
    connect(_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = _server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { _receive(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

void SingleInstance::_receive(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > maxMessage) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.startTransaction();
    QStringList arguments;
    in >> arguments;
    if (!in.commitTransaction())
        return; // the rest is still on its way
    socket->write(&ack, 1);
    socket->flush();
    socket->disconnectFromServer();
    qCDebug(lcHost) << "another start handed over" << arguments.size() << "arguments";
    Q_EMIT argumentsReceived(arguments);
}

bool SingleInstance::_handOver(const QStringList &arguments, int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(_name);
    if (!socket.waitForConnected(waitMs))
        return false;
#ifdef Q_OS_WIN
    win32host::allowForegroundHandOver();
#endif
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << arguments;
    socket.write(message);
    // The running client answers once it has the arguments; it may be busy for a moment.
    const QDeadlineTimer deadline(10000);
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == ack;
}
