#pragma once

#include "desktop_proxy_settings.h"

// KDE Plasma's proxy settings: the "Proxy Settings" group of kioslaverc, through
// `kreadconfig5`/`kwriteconfig5` (or the 6 versions on Plasma 6), followed by KIO's D-Bus signal
// that makes running programs read them again.
class KdeProxySettings : public DesktopProxySettings
{
public:
    static const QString file;
    static const QString group;

    // `busAddress` is for tests: the D-Bus bus that gets the signal instead of the session bus.
    explicit KdeProxySettings(QString busAddress = {});

    QString kind() const override;
    QStringList names() const override;
    QCoro::Task<bool> available() override;
    QCoro::Task<Entries> read() override;
    QCoro::Task<> write(QString name, Value value) override;
    Entries connectedValues(quint16 httpPort, quint16 socksPort, bool bypassLan) const override;
    QCoro::Task<> notifyChange() override;

    // The reading and writing tools to use, the Plasma session's own version first; empty when
    // neither version is installed.
    static std::pair<QString, QString> findTools(const QString &sessionVersion);

private:
    QString _busAddress;
    QString _readTool;
    QString _writeTool;

    void _requireTools();
};
