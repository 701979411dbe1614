/*
 * Holds what the desktop back ends share: the environment their tools run in, the hosts that skip
 * the proxy and the wording of a tool's failure.
 */
#include "desktop_proxy_settings.h"

DesktopProxySettings::~DesktopProxySettings() = default;

QProcessEnvironment DesktopProxySettings::toolEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the other LC_ variables, so one entry settles the encoding.
    environment.insert(QString::fromLatin1("LC_ALL"), QString::fromLatin1("C.UTF-8"));
    return environment;
}

QStringList DesktopProxySettings::bypassHosts(bool lan)
{
    QStringList hosts = {QStringLiteral("localhost"), QStringLiteral("127.0.0.0/8"), QStringLiteral("::1")};
    if (lan)
        hosts << QStringLiteral("10.0.0.0/8") << QStringLiteral("172.16.0.0/12") << QStringLiteral("192.168.0.0/16");
    return hosts;
}

QString DesktopProxySettings::toolFailure(const QString &what, const ToolRunner::Result &result)
{
    QString reason;
    // The exit code and error text are used only for a run that started, finished and did not
    // crash.
    if (!result.started)
        reason = QString::fromLatin1("the program could not be started");
    else if (!result.finished)
        reason = QString::fromLatin1("the program did not answer in time");
    else if (result.crashed)
        reason = QString::fromLatin1("the program crashed");
    else {
        // Trimming first matters: "\nNo such key\nhint" gives "No such key", not an empty line.
        reason = QString::fromLocal8Bit(result.standardError).trimmed().section(QLatin1Char('\n'), 0, 0);
        if (reason.isEmpty())
            reason = QString::fromLatin1("exit code %1").arg(result.exitCode);
    }
    return what + QString::fromLatin1(": ") + reason;
}
