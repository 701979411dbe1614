#pragma once

#include "desktop_proxy_settings.h"

#include <QMap>

// The proxy settings of GNOME and the desktops built on its settings (org.gnome.system.proxy and
// its http, https and socks children), through the `gsettings` tool. Values are GVariant text as
// `gsettings` prints it. A value equal to the schema's default counts as unset, because
// `gsettings` cannot tell the two apart; resetting it gives the same value back.
class GSettingsProxySettings : public DesktopProxySettings
{
public:
    static const QString schema;

    QString kind() const override;
    QStringList names() const override;
    QCoro::Task<bool> available() override;
    QCoro::Task<Entries> read() override;
    QCoro::Task<> write(QString name, Value value) override;
    Entries connectedValues(quint16 httpPort, quint16 socksPort, bool bypassLan) const override;
    // GSettings tells its readers itself.
    QCoro::Task<> notifyChange() override;

    // `gsettings list-recursively` output as "schema key" -> value text.
    static QMap<QString, QString> parseListing(const QString &output);

private:
    QCoro::Task<QMap<QString, QString>> _list(bool defaults);
};
