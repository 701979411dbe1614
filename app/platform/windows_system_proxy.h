#pragma once

#include "system_proxy.h"

#include <QString>
#include <QStringList>

#include <optional>

// The Windows per-user Internet Settings, changed only through the `reg` tool, with a hidden
// PowerShell telling WinINet about each change. The user's own values are kept in
// proxy_backup.json in the data folder from the first change until they are restored.
class WindowsSystemProxy : public SystemProxy
{
public:
    struct RegValue
    {
        QString type;
        QString value;
        bool operator==(const RegValue &) const = default;
    };

    static const QString key;
    static const QString backupFileName;
    // ProxyOverride while connected with and without bypassing local addresses.
    static const QString lanBypassList;
    static const QString localOnlyBypassList;
    // The four-line script that tells WinINet the settings changed and refreshes them.
    static const QString notifyScript;

    QCoro::Task<> enable(QString dataDir, quint16 httpPort, quint16 socksPort, bool bypassLan) override;
    QCoro::Task<> restore(QString dataDir) override;
    QCoro::Task<> restoreIfStale(QString dataDir) override;

    QCoro::Task<std::optional<RegValue>> _regGet(QString name);
    QCoro::Task<> _regSet(QString name, QString type, QString data);
    QCoro::Task<> _regDelete(QString name);
    QCoro::Task<> _notifyProxyChange();

    // The value named `name` in `reg query` output, or none.
    static std::optional<RegValue> parseQueryOutput(const QString &output, const QString &name);
    // REG_DWORD data as the backup holds it ("0x1") in the decimal form `reg add` takes ("1").
    // Throws std::runtime_error when the hexadecimal part is empty or not a number.
    static QString restoreData(const QString &type, const QString &value);

private:
    static QCoro::Task<> _reg(QStringList arguments);
};
