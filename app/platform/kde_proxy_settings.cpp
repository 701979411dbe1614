/*
 * Runs one kreadconfig or kwriteconfig process for each key it reads or changes in the proxy group
 * of kioslaverc. The pair of tools is searched for until one is found and then kept; available
 * reports the outcome, while read and write go through _requireTools, which throws without a pair.
 * A missing key is recognised by a marker given as its default and recorded as unset, which write
 * turns into a deletion. notifyChange belongs after the last write, because it makes programs read
 * the file again.
 */
#include "kde_proxy_settings.h"

#include <QStandardPaths>
#include <QUuid>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusMessage>
#endif

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Applies to each run of a tool, and read starts one for every name.
constexpr auto toolLimit = 30s;

const QString proxyType = QString::fromLatin1("ProxyType");
const QString httpProxy = QString::fromLatin1("httpProxy");
const QString httpsProxy = QString::fromLatin1("httpsProxy");
const QString socksProxy = QString::fromLatin1("socksProxy");
const QString noProxyFor = QString::fromLatin1("NoProxyFor");
// True turns NoProxyFor into the only hosts that use the proxy.
const QString reversedException = QString::fromLatin1("ReversedException");

// What kreadconfig prints for a key that is not there; no setting holds it.
const QString unsetMarker = QString::fromLatin1("orvik-unset-") + QUuid::createUuid().toString(QUuid::WithoutBraces);

// Reader and writer share these arguments, so both address the same file and group; each caller
// then adds its own options.
QStringList keyArguments(const QString &key)
{
    return {QString::fromLatin1("--file"), KdeProxySettings::file,       QString::fromLatin1("--group"),
            KdeProxySettings::group,       QString::fromLatin1("--key"), key};
}

} // namespace

// A bare name, which the tools look for in the user's configuration folder.
const QString KdeProxySettings::file = QString::fromLatin1("kioslaverc");
const QString KdeProxySettings::group = QString::fromLatin1("Proxy Settings");

KdeProxySettings::KdeProxySettings(QString busAddress) : _busAddress(std::move(busAddress)) {}

QString KdeProxySettings::kind() const
{
    return QString::fromLatin1("kde");
}

QStringList KdeProxySettings::names() const
{
    return {proxyType, httpProxy, httpsProxy, socksProxy, noProxyFor, reversedException};
}

std::pair<QString, QString> KdeProxySettings::findTools(const QString &sessionVersion)
{
    QStringList versions{QString::fromLatin1("5"), QString::fromLatin1("6")};
    // Version 5 goes first unless the session says "6"; an empty or unknown version still tries
    // both.
    if (sessionVersion == QLatin1String("6"))
        std::swap(versions[0], versions[1]);
    for (const QString &version : versions) {
        const QString reader = QStandardPaths::findExecutable(QString::fromLatin1("kreadconfig") + version);
        const QString writer = QStandardPaths::findExecutable(QString::fromLatin1("kwriteconfig") + version);
        // Both tools must have the same version: with kreadconfig5 but no kwriteconfig5, the
        // search moves on to the 6 pair.
        if (!reader.isEmpty() && !writer.isEmpty())
            return {reader, writer};
    }
    return {};
}

void KdeProxySettings::_requireTools()
{
    // Testing _readTool is enough for both members, because findTools returns either a full pair
    // or two empty strings.
    if (_readTool.isEmpty())
        std::tie(_readTool, _writeTool) = findTools(qEnvironmentVariable("KDE_SESSION_VERSION"));
    if (_readTool.isEmpty())
        throw std::runtime_error("kreadconfig5 and kwriteconfig5 are not installed");
}

QCoro::Task<bool> KdeProxySettings::available()
{
    if (_readTool.isEmpty())
        std::tie(_readTool, _writeTool) = findTools(qEnvironmentVariable("KDE_SESSION_VERSION"));
    co_return !_readTool.isEmpty();
}

QCoro::Task<DesktopProxySettings::Entries> KdeProxySettings::read()
{
    _requireTools();
    Entries entries;
    for (const QString &name : names()) {
        // The marker keeps a missing key apart from one stored with an empty value. The first is
        // deleted again on restore, the second is written back as empty.
        const QStringList arguments = keyArguments(name) << QString::fromLatin1("--default=") + unsetMarker;
        const ToolRunner::Result result =
            co_await ToolRunner::run(_readTool, arguments, toolLimit, QString(), toolEnvironment());
        if (!result.succeeded())
            throw std::runtime_error(toolFailure(QString::fromLatin1("Could not read ") + name, result).toStdString());
        QString value = QString::fromUtf8(result.standardOutput);
        if (value.endsWith(QLatin1Char('\n'))) // added by the tool; the value's own line breaks stay
            value.chop(1);
        if (value == unsetMarker)
            entries.append({name, std::nullopt});
        else
            entries.append({name, value});
    }
    co_return entries;
}

QCoro::Task<> KdeProxySettings::write(QString name, Value value)
{
    _requireTools();
    QStringList arguments = keyArguments(name);
    if (value)
        arguments << QString::fromLatin1("--") << *value; // a value may begin with "-"
    else
        arguments << QString::fromLatin1("--delete");
    const ToolRunner::Result result =
        co_await ToolRunner::run(_writeTool, arguments, toolLimit, QString(), toolEnvironment());
    if (!result.succeeded())
        throw std::runtime_error(toolFailure(QString::fromLatin1("Could not change ") + name, result).toStdString());
}

DesktopProxySettings::Entries KdeProxySettings::connectedValues(quint16 httpPort, quint16 socksPort,
                                                                bool bypassLan) const
{
    // "scheme://host port" is how Plasma's own settings page writes a proxy.
    const QString http = QString::fromLatin1("http://127.0.0.1 %1").arg(httpPort);
    const QString bypass = bypassHosts(bypassLan).join(QLatin1Char(','));
    return {
        {httpProxy, http},
        {httpsProxy, http},
        {socksProxy, QString::fromLatin1("socks://127.0.0.1 %1").arg(socksPort)},
        {noProxyFor, bypass},
        {reversedException, QString::fromLatin1("false")},
        {proxyType, QString::fromLatin1("1")}, // manual
    };
}

QCoro::Task<> KdeProxySettings::notifyChange()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a session bus nothing runs that would listen; programs started later read the file.
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1("/KIO/Scheduler"), QString::fromLatin1("org.kde.KIO.Scheduler"),
                                   QString::fromLatin1("reparseSlaveConfiguration"));
    signal << QString();
    // The result of send is ignored: the settings are already written by now, and a signal that
    // cannot be sent must not turn that into a failure.
    if (_busAddress.isEmpty()) {
        QDBusConnection::sessionBus().send(signal);
    } else {
        QDBusConnection::connectToBus(_busAddress, QString::fromLatin1("orvik-kio-notify")).send(signal);
    }
#endif
    co_return;
}
