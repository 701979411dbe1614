/*
 * Reads and changes GNOME's proxy keys by running `gsettings` as a child process. A name is
 * "schema key" in one string: it is the look-up key in the parsed listing and, split at its space,
 * the tool's two arguments. read compares the current values with the schema defaults and records
 * equal ones as unset, which write later turns into a reset. A failing tool makes read and write
 * throw, while available only answers false.
 */
#include "gsettings_proxy_settings.h"

#include <QStandardPaths>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// `gsettings` answers at once; the limit only keeps a hung tool from blocking a connect or disconnect.
constexpr auto toolLimit = 30s;

const QString tool = QString::fromLatin1("gsettings");

// These names must match the start of a list-recursively line exactly, since read looks them up in
// the parsed listing.
const QString mode = QString::fromLatin1("org.gnome.system.proxy mode");
const QString ignoreHosts = QString::fromLatin1("org.gnome.system.proxy ignore-hosts");
const QString httpHost = QString::fromLatin1("org.gnome.system.proxy.http host");
const QString httpPort = QString::fromLatin1("org.gnome.system.proxy.http port");
// Left on, programs would send the user's proxy password to the core.
const QString httpAuthentication = QString::fromLatin1("org.gnome.system.proxy.http use-authentication");
const QString httpsHost = QString::fromLatin1("org.gnome.system.proxy.https host");
const QString httpsPort = QString::fromLatin1("org.gnome.system.proxy.https port");
const QString socksHost = QString::fromLatin1("org.gnome.system.proxy.socks host");
const QString socksPort = QString::fromLatin1("org.gnome.system.proxy.socks port");

// "schema key" as the two arguments `gsettings` takes.
QStringList schemaAndKey(const QString &name)
{
    return {name.section(QLatin1Char(' '), 0, 0), name.section(QLatin1Char(' '), 1)};
}

} // namespace

const QString GSettingsProxySettings::schema = QString::fromLatin1("org.gnome.system.proxy");

QString GSettingsProxySettings::kind() const
{
    return QString::fromLatin1("gsettings");
}

QStringList GSettingsProxySettings::names() const
{
    return {mode, ignoreHosts, httpHost, httpPort, httpAuthentication, httpsHost, httpsPort, socksHost, socksPort};
}

QCoro::Task<bool> GSettingsProxySettings::available()
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        co_return false;
    // list-keys fails for a schema that is not installed, so this run tests the schema as well as
    // the tool.
    const QStringList arguments{QString::fromLatin1("list-keys"), schema};
    const ToolRunner::Result result =
        co_await ToolRunner::run(tool, arguments, toolLimit, QString(), toolEnvironment());
    co_return result.succeeded();
}

QMap<QString, QString> GSettingsProxySettings::parseListing(const QString &output)
{
    // Each line is "schema key value"; schema ids and key names hold no spaces, the value may.
    QMap<QString, QString> values;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype first = line.indexOf(QLatin1Char(' '));
        const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char(' '), first + 1);
        if (second < 0)
            continue;
        // The second space ends the name: "org.gnome.system.proxy ignore-hosts ['localhost',
        // '::1']" is stored under "org.gnome.system.proxy ignore-hosts" with the value
        // "['localhost', '::1']", whose own space survives.
        values.insert(line.left(second), line.mid(second + 1));
    }
    return values;
}

QCoro::Task<QMap<QString, QString>> GSettingsProxySettings::_list(bool defaults)
{
    QProcessEnvironment environment = toolEnvironment();
    // The memory backend starts from the schemas' defaults and never stores anything.
    if (defaults)
        environment.insert(QString::fromLatin1("GSETTINGS_BACKEND"), QString::fromLatin1("memory"));
    // Listing the parent schema also covers its http, https and socks children, so one run yields
    // every name.
    const QStringList arguments{QString::fromLatin1("list-recursively"), schema};
    const ToolRunner::Result result = co_await ToolRunner::run(tool, arguments, toolLimit, QString(), environment);
    if (!result.succeeded())
        throw std::runtime_error(
            toolFailure(QString::fromLatin1("gsettings could not read ") + schema, result).toStdString());
    co_return parseListing(QString::fromUtf8(result.standardOutput));
}

QCoro::Task<DesktopProxySettings::Entries> GSettingsProxySettings::read()
{
    const QMap<QString, QString> current = co_await _list(false);
    const QMap<QString, QString> defaults = co_await _list(true);
    Entries entries;
    for (const QString &name : names()) {
        const auto value = current.constFind(name);
        // A missing key ends the read, so the caller cannot save a backup that lacks a value it is
        // about to change.
        if (value == current.constEnd())
            throw std::runtime_error(("gsettings has no value " + name).toStdString());
        // With a default of 'none', a current mode of 'none' becomes unset, while 'auto' is kept
        // as "'auto'", quotes included.
        if (defaults.value(name) == *value)
            entries.append({name, std::nullopt});
        else
            entries.append({name, *value});
    }
    co_return entries;
}

QCoro::Task<> GSettingsProxySettings::write(QString name, Value value)
{
    // An unset mode runs `gsettings reset org.gnome.system.proxy mode`. For set, the value is
    // passed as one argument without a shell, so its quotes reach the tool as part of the GVariant
    // text.
    QStringList arguments{value ? QString::fromLatin1("set") : QString::fromLatin1("reset")};
    arguments += schemaAndKey(name);
    if (value)
        arguments.append(*value);
    const ToolRunner::Result result =
        co_await ToolRunner::run(tool, arguments, toolLimit, QString(), toolEnvironment());
    if (!result.succeeded())
        throw std::runtime_error(
            toolFailure(QString::fromLatin1("gsettings could not change ") + name, result).toStdString());
}

DesktopProxySettings::Entries GSettingsProxySettings::connectedValues(quint16 httpPortNumber, quint16 socksPortNumber,
                                                                      bool bypassLan) const
{
    // The inner quotes are GVariant string syntax; ports are integers and go without them.
    const QString host = QString::fromLatin1("'127.0.0.1'");
    const QString http = QString::number(httpPortNumber);
    return {
        {httpHost, host},
        {httpPort, http},
        {httpAuthentication, QString::fromLatin1("false")},
        {httpsHost, host},
        {httpsPort, http},
        {socksHost, host},
        {socksPort, QString::number(socksPortNumber)},
        {ignoreHosts,
         QStringLiteral("['") + bypassHosts(bypassLan).join(QStringLiteral("', '")) + QStringLiteral("']")},
        {mode, QString::fromLatin1("'manual'")},
    };
}

QCoro::Task<> GSettingsProxySettings::notifyChange()
{
    // Nothing is awaited here, but the co_return is what makes the function a coroutine that can
    // return a Task.
    co_return;
}
