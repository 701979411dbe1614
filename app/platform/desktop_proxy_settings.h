#pragma once

#include "tool_runner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// The proxy settings of one Linux desktop, as named values read and written through that
// desktop's own tools. Values are kept as the tools print and take them, so what is read can be
// written back unchanged.
class DesktopProxySettings
{
public:
    // None: the user never set the value, so the desktop's default applies.
    using Value = std::optional<QString>;
    struct Entry
    {
        QString name;
        Value value;
        bool operator==(const Entry &) const = default;
    };
    using Entries = QList<Entry>;

    virtual ~DesktopProxySettings();

    // Names the backup records which desktop's settings it holds.
    virtual QString kind() const = 0;
    // Every value the client changes; the first one switches the proxy on and off.
    virtual QStringList names() const = 0;
    // False when this desktop's tools or its proxy settings are not installed here.
    virtual QCoro::Task<bool> available() = 0;
    // The current value of every name, in the order of names(). Throws std::runtime_error.
    virtual QCoro::Task<Entries> read() = 0;
    // Writes one value, or makes it unset again. Throws std::runtime_error when the tool fails.
    virtual QCoro::Task<> write(QString name, Value value) = 0;
    // The values that point the desktop at the core, the switch last so nothing uses a half-made
    // setting.
    virtual Entries connectedValues(quint16 httpPort, quint16 socksPort, bool bypassLan) const = 0;
    // Tells running programs that the settings changed. Never fails.
    virtual QCoro::Task<> notifyChange() = 0;

protected:
    // The hosts that bypass the proxy: the machine itself, and with `lan` the private ranges. Each
    // desktop writes them in its own notation.
    static QStringList bypassHosts(bool lan);
    // The client's environment, with text in UTF-8 whatever the user's locale: in the C locale the
    // tools print other letters as "?", which would not write back the same.
    static QProcessEnvironment toolEnvironment();
    // "what: reason" for a tool that failed, the reason taken from its first line of errors.
    static QString toolFailure(const QString &what, const ToolRunner::Result &result);
};
