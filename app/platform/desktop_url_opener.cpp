#include "desktop_url_opener.h"

#include <QDesktopServices>
#include <QProcess>

DesktopUrlOpener::DesktopUrlOpener(QString mimeTool) : _mimeTool(std::move(mimeTool)) {}

bool DesktopUrlOpener::needsHandlerCheck(const QString &scheme)
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    static const QStringList known{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                   QStringLiteral("file")};
    return !known.contains(scheme.toLower());
#else
    // Elsewhere the system reports itself whether an application took the link.
    Q_UNUSED(scheme);
    return false;
#endif
}

bool DesktopUrlOpener::hasHandler(const QString &scheme) const
{
    QProcess query;
    query.start(_mimeTool, {QStringLiteral("query"), QStringLiteral("default"),
                            QStringLiteral("x-scheme-handler/") + scheme.toLower()});
    // A quick table look-up; a tool that hangs counts as no answer.
    if (!query.waitForFinished(2000)) {
        query.kill();
        query.waitForFinished(500);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

bool DesktopUrlOpener::open(const QUrl &url)
{
    // A malformed link is not handed to the system at all.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    if (needsHandlerCheck(url.scheme()) && !hasHandler(url.scheme()))
        return false;
    return QDesktopServices::openUrl(url);
}
