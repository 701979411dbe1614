#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One client per user: two copies would fight over the core's ports and the system proxy. The
// first start holds a lock file and listens on a local socket; a later start hands its arguments
// to it and ends. A lock or socket left by a crashed client does not block the next start.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        first,      // this process is the user's one client
        handedOver, // the running client took the arguments: end this process
        failed,     // a client runs but does not answer
    };

    // `name`: the socket's name (a path on Unix); by default one that is this user's alone.
    explicit SingleInstance(QString name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultName();

    // Becomes the user's client, or hands `arguments` to the running one, waiting at most
    // `waitMs` for it to answer (it may still be starting).
    Role claim(const QStringList &arguments, int waitMs = 10000);

Q_SIGNALS:
    // Another start handed over its arguments (the program name left out).
    void argumentsReceived(const QStringList &arguments);

private:
    bool _listen();
    bool _handOver(const QStringList &arguments, int waitMs);
    void _receive(QLocalSocket *socket);

    QString _name;
    std::unique_ptr<QLockFile> _lock;
    QLocalServer *_server = nullptr;
};
