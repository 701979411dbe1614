#include "windows_system_proxy.h"

#include "core/errors.h"
#include "core/json.h"
#include "data_folder.h"
#include "private_file.h"
#include "tool_runner.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// `reg` normally answers at once; the limit only keeps a hung tool from blocking a disconnect forever.
constexpr auto regLimit = 30s;
constexpr auto notifyLimit = 8s;

const QString reg = QString::fromLatin1("reg");

const char *const backupNames[] = {"ProxyEnable", "ProxyServer", "ProxyOverride", "AutoConfigURL"};
const char *const restoreOrder[] = {"ProxyServer", "ProxyOverride", "AutoConfigURL", "ProxyEnable"};

QString backupFile(const QString &dataDir)
{
    return DataFolder::join(dataDir, WindowsSystemProxy::backupFileName);
}

QString jsonText(const Json &value)
{
    if (value.is_string())
        return json::qstr(value.get<std::string>());
    return json::qstr(value.dump());
}

} // namespace

const QString WindowsSystemProxy::key =
    QString::fromLatin1("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
const QString WindowsSystemProxy::backupFileName = QString::fromLatin1("proxy_backup.json");
const QString WindowsSystemProxy::lanBypassList = QString::fromLatin1(
    "localhost;127.*;10.*;172.16.*;172.17.*;172.18.*;172.19.*;172.2*;172.30.*;172.31.*;192.168.*;<local>");
const QString WindowsSystemProxy::localOnlyBypassList = QString::fromLatin1("<local>");
const QString WindowsSystemProxy::notifyScript =
    QString::fromLatin1("$s = '[DllImport(\"wininet.dll\", SetLastError = true)] public static extern bool "
                        "InternetSetOption(IntPtr h, int o, IntPtr b, int l);'\n"
                        "Add-Type -MemberDefinition $s -Name W -Namespace N | Out-Null\n"
                        "[N.W]::InternetSetOption([IntPtr]::Zero, 39, [IntPtr]::Zero, 0) | Out-Null\n"
                        "[N.W]::InternetSetOption([IntPtr]::Zero, 37, [IntPtr]::Zero, 0) | Out-Null");

std::optional<WindowsSystemProxy::RegValue> WindowsSystemProxy::parseQueryOutput(const QString &output,
                                                                                 const QString &name)
{
    // The name goes in as it is: the four names used here have no pattern characters.
    const QRegularExpression line(QString::fromLatin1("^\\s*") + name + QString::fromLatin1("\\s+(REG_\\w+)\\s*(.*)$"));
    if (!line.isValid())
        return std::nullopt;
    for (QString text : output.split(QLatin1Char('\n'))) {
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            return RegValue{match.captured(1), match.captured(2).trimmed()};
    }
    return std::nullopt;
}

QString WindowsSystemProxy::restoreData(const QString &type, const QString &value)
{
    if (type != QLatin1String("REG_DWORD") || !value.startsWith(QLatin1String("0x")))
        return value;
    bool ok = false;
    const qulonglong number = value.mid(2).toULongLong(&ok, 16);
    if (!ok)
        throw std::runtime_error(("Invalid REG_DWORD data " + value).toStdString());
    return QString::number(number);
}

QCoro::Task<> WindowsSystemProxy::_reg(QStringList arguments)
{
    co_await ToolRunner::run(reg, arguments, regLimit);
}

QCoro::Task<std::optional<WindowsSystemProxy::RegValue>> WindowsSystemProxy::_regGet(QString name)
{
    const QStringList arguments{QString::fromLatin1("query"), key, QString::fromLatin1("/v"), name};
    const ToolRunner::Result result = co_await ToolRunner::run(reg, arguments, regLimit);
    if (!result.succeeded())
        co_return std::nullopt;
    co_return parseQueryOutput(QString::fromUtf8(result.standardOutput), name);
}

QCoro::Task<> WindowsSystemProxy::_regSet(QString name, QString type, QString data)
{
    const QStringList arguments{QString::fromLatin1("add"), key,  QString::fromLatin1("/v"), name,
                                QString::fromLatin1("/t"),  type, QString::fromLatin1("/d"), data,
                                QString::fromLatin1("/f")};
    co_await _reg(arguments);
}

QCoro::Task<> WindowsSystemProxy::_regDelete(QString name)
{
    const QStringList arguments{QString::fromLatin1("delete"), key, QString::fromLatin1("/v"), name,
                                QString::fromLatin1("/f")};
    co_await _reg(arguments);
}

QCoro::Task<> WindowsSystemProxy::_notifyProxyChange()
{
    // A missing, blocked or slow PowerShell only means running programs notice the change later.
    const QStringList arguments{QString::fromLatin1("-NoProfile"),   QString::fromLatin1("-NonInteractive"),
                                QString::fromLatin1("-WindowStyle"), QString::fromLatin1("Hidden"),
                                QString::fromLatin1("-Command"),     notifyScript};
    co_await ToolRunner::run(QString::fromLatin1("powershell.exe"), arguments, notifyLimit);
}

// One proxy for every protocol: the HTTP inbound.
QCoro::Task<> WindowsSystemProxy::enable(QString dataDir, quint16 httpPort, quint16, bool bypassLan)
{
    const QString file = backupFile(dataDir);
    // An existing backup holds the values from before our first change; it is never overwritten.
    if (!QFile::exists(file)) {
        Json backup = Json::object();
        for (const char *name : backupNames) {
            const std::optional<RegValue> value = co_await _regGet(QString::fromLatin1(name));
            backup[name] =
                value ? Json{{"type", json::str(value->type)}, {"value", json::str(value->value)}} : Json(nullptr);
        }
        PrivateFile::write(file, json::dump(backup).toUtf8());
    }
    co_await _regSet(QString::fromLatin1("ProxyServer"), QString::fromLatin1("REG_SZ"),
                     QString::fromLatin1("127.0.0.1:%1").arg(httpPort));
    co_await _regSet(QString::fromLatin1("ProxyOverride"), QString::fromLatin1("REG_SZ"),
                     bypassLan ? lanBypassList : localOnlyBypassList);
    co_await _regSet(QString::fromLatin1("ProxyEnable"), QString::fromLatin1("REG_DWORD"), QString::fromLatin1("1"));
    co_await _regDelete(QString::fromLatin1("AutoConfigURL"));
    co_await _notifyProxyChange();
}

QCoro::Task<> WindowsSystemProxy::restore(QString dataDir)
{
    const QString path = backupFile(dataDir);
    if (!QFile::exists(path))
        co_return;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("Cannot read " + json::str(backupFileName));
        const std::optional<Json> backup = json::parse(file.readAll());
        file.close();
        if (!backup || !backup->is_object())
            throw std::runtime_error(json::str(backupFileName) + " is not a JSON object");
        for (const char *name : restoreOrder) {
            const QString valueName = QString::fromLatin1(name);
            const auto entry = backup->find(name);
            if (entry == backup->end() || entry->is_null()) {
                // The value did not exist before: remove ours, or switch the proxy off.
                if (valueName == QLatin1String("ProxyEnable"))
                    co_await _regSet(valueName, QString::fromLatin1("REG_DWORD"), QString::fromLatin1("0"));
                else
                    co_await _regDelete(valueName);
                continue;
            }
            QString value;
            QString type = QString::fromLatin1("REG_SZ");
            if (entry->is_object()) {
                if (const auto v = entry->find("value"); v != entry->end() && !v->is_null())
                    value = jsonText(*v);
                if (const auto t = entry->find("type"); t != entry->end() && !t->is_null())
                    type = jsonText(*t);
            }
            co_await _regSet(valueName, type, restoreData(type, value));
        }
        if (!QFile::remove(path))
            throw std::runtime_error("Cannot delete " + json::str(backupFileName));
        co_await _notifyProxyChange();
    } catch (...) {
        qWarning().noquote() << "Proxy restore failed: " + errorText(std::current_exception());
    }
}

QCoro::Task<> WindowsSystemProxy::restoreIfStale(QString dataDir)
{
    if (QFile::exists(backupFile(dataDir)))
        co_await restore(dataDir);
}
