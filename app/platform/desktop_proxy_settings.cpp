#include "desktop_proxy_settings.h"

DesktopProxySettings::~DesktopProxySettings() = default;

QProcessEnvironment DesktopProxySettings::toolEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1("LC_ALL"), QString::fromLatin1("C.UTF-8"));
    return environment;
}

QString DesktopProxySettings::toolFailure(const QString &what, const ToolRunner::Result &result)
{
    QString reason;
    if (!result.started)
        reason = QString::fromLatin1("the program could not be started");
    else if (!result.finished)
        reason = QString::fromLatin1("the program did not answer in time");
    else if (result.crashed)
        reason = QString::fromLatin1("the program crashed");
    else {
        reason = QString::fromLocal8Bit(result.standardError).trimmed().section(QLatin1Char('\n'), 0, 0);
        if (reason.isEmpty())
            reason = QString::fromLatin1("exit code %1").arg(result.exitCode);
    }
    return what + QString::fromLatin1(": ") + reason;
}
