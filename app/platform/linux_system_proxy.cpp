/*
 * Points the desktop at the core and later puts the user's own settings back, with a JSON backup
 * in the data folder as the sign that a change is outstanding. enable saves the current values
 * unless a backup exists, writes the connected ones, and calls restore itself when a write fails.
 * restore deletes the file only when no write failed, so restoreIfStale can try again later. The
 * backup names its desktop, which lets restore choose the matching back end in another session.
 * enable reports failure by throwing, restore by logging.
 */
#include "linux_system_proxy.h"

#include "core/errors.h"
#include "core/json.h"
#include "data_folder.h"
#include "gsettings_proxy_settings.h"
#include "kde_proxy_settings.h"
#include "private_file.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

QString backupFile(const QString &dataDir)
{
    return DataFolder::join(dataDir, LinuxSystemProxy::backupFileName);
}

// A parsed backup: kind selects the back end, and an entry without a value is a setting to unset
// again rather than write as empty.
struct Backup
{
    QString kind;
    DesktopProxySettings::Entries values;
};

Json backupJson(const QString &kind, const DesktopProxySettings::Entries &values)
{
    // An unset value is saved as null, apart from an empty string, as in {"desktop": "kde",
    // "values": {"ProxyType": "0", "NoProxyFor": null}}.
    Json saved = Json::object();
    for (const DesktopProxySettings::Entry &entry : values)
        saved[json::str(entry.name)] = entry.value ? Json(json::str(*entry.value)) : Json(nullptr);
    return Json{{"desktop", json::str(kind)}, {"values", saved}};
}

// Throws std::runtime_error when the file cannot be read or is not a backup.
Backup readBackup(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read " + json::str(LinuxSystemProxy::backupFileName));
    const std::optional<Json> parsed = json::parse(file.readAll());
    const auto invalid = [] {
        return std::runtime_error(json::str(LinuxSystemProxy::backupFileName) + " is not a proxy backup");
    };
    if (!parsed || !parsed->is_object())
        throw invalid();
    const auto kind = parsed->find("desktop");
    const auto values = parsed->find("values");
    // The order of these tests matters: each iterator is compared with end() before it is
    // dereferenced.
    if (kind == parsed->end() || !kind->is_string() || values == parsed->end() || !values->is_object())
        throw invalid();
    Backup backup{json::qstr(kind->get<std::string>()), {}};
    // One value that is neither string nor null rejects the whole file, so restore never starts
    // from part of a backup.
    for (const auto &[name, value] : values->items()) {
        if (value.is_null())
            backup.values.append({json::qstr(name), std::nullopt});
        else if (value.is_string())
            backup.values.append({json::qstr(name), json::qstr(value.get<std::string>())});
        else
            throw invalid();
    }
    return backup;
}

} // namespace

const QString LinuxSystemProxy::backupFileName = QString::fromLatin1("proxy_backup.json");

// settings may be null; enable then hands the work to _unmanaged.
LinuxSystemProxy::LinuxSystemProxy(std::shared_ptr<DesktopProxySettings> settings) : _settings(std::move(settings)) {}

std::shared_ptr<DesktopProxySettings> LinuxSystemProxy::settingsForDesktop(const QString &currentDesktop)
{
    // Desktops whose own proxy page writes org.gnome.system.proxy.
    static const QStringList gsettingsDesktops{
        QString::fromLatin1("GNOME"), QString::fromLatin1("GNOME-Classic"), QString::fromLatin1("GNOME-Flashback"),
        QString::fromLatin1("Unity"), QString::fromLatin1("Cinnamon"),      QString::fromLatin1("X-Cinnamon"),
        QString::fromLatin1("MATE"),  QString::fromLatin1("Budgie"),        QString::fromLatin1("Pantheon"),
    };
    // The first known entry wins: "ubuntu:GNOME" passes over "ubuntu" and gives the gsettings back
    // end. A list without a known desktop gives null.
    for (const QString &desktop : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (desktop.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0)
            return std::make_shared<KdeProxySettings>();
        if (gsettingsDesktops.contains(desktop, Qt::CaseInsensitive))
            return std::make_shared<GSettingsProxySettings>();
    }
    return nullptr;
}

std::shared_ptr<DesktopProxySettings> LinuxSystemProxy::settingsOfKind(const QString &kind)
{
    const std::shared_ptr<DesktopProxySettings> candidates[] = {std::make_shared<GSettingsProxySettings>(),
                                                                std::make_shared<KdeProxySettings>()};
    // The kind() texts are stored in backup files, so renaming one would leave existing backups
    // without a back end to restore them.
    for (const auto &candidate : candidates)
        if (candidate->kind() == kind)
            return candidate;
    return nullptr;
}

QCoro::Task<> LinuxSystemProxy::enable(QString dataDir, quint16 httpPort, quint16 socksPort, bool bypassLan)
{
    // The null test must come first, as available() is called through the pointer. This branch
    // returns before a backup is made.
    if (!_settings || !co_await _settings->available()) {
        co_await _unmanaged.enable(dataDir, httpPort, socksPort, bypassLan);
        co_return;
    }
    const QString path = backupFile(dataDir);
    if (QFile::exists(path)) {
        // The backup holds the values from before our first change and is never overwritten. One
        // that cannot be read, or one from another desktop that could not be put back, would be
        // lost for good once this desktop's settings are changed and later restored.
        std::optional<Backup> existing;
        try {
            existing = readBackup(path);
        } catch (...) {
            throw std::runtime_error(
                ("The proxy settings saved in " + QDir::toNativeSeparators(path) +
                 " cannot be read, so the system proxy was not changed: " + errorText(std::current_exception()))
                    .toStdString());
        }
        // A backup of the same kind is kept as it is: enabling again with other ports writes the
        // new values, while the file still holds the user's original ones.
        if (existing->kind != _settings->kind())
            throw std::runtime_error("The proxy settings saved by an earlier run could not be put back yet, so the "
                                     "system proxy was not changed. Sign in to the desktop they came from (" +
                                     json::str(existing->kind) + ") and disconnect there.");
    } else {
        DesktopProxySettings::Entries saved;
        try {
            // Reading and saving both finish before the first write, so a failure in either leaves
            // the desktop untouched.
            saved = co_await _settings->read();
            PrivateFile::write(path, json::dump(backupJson(_settings->kind(), saved)).toUtf8());
        } catch (...) {
            throw std::runtime_error(("Your proxy settings could not be saved, so they were not changed: " +
                                      errorText(std::current_exception()))
                                         .toStdString());
        }
    }

    // A catch block cannot contain co_await, so the exception is kept here and restore is awaited
    // after the block.
    std::exception_ptr failure;
    try {
        for (const DesktopProxySettings::Entry &entry : _settings->connectedValues(httpPort, socksPort, bypassLan))
            co_await _settings->write(entry.name, entry.value);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Nothing half changed stays behind a start that fails.
        co_await restore(dataDir);
        throw std::runtime_error(("The system proxy could not be changed: " + errorText(failure)).toStdString());
    }
    // Sent once after the last write, so programs that react read the complete settings.
    co_await _settings->notifyChange();
}

QCoro::Task<> LinuxSystemProxy::restore(QString dataDir)
{
    const QString path = backupFile(dataDir);
    if (!QFile::exists(path))
        co_return;
    // Exceptions end in the log here. enable awaits this function while it still has its own
    // failure to report, and one thrown from here would take its place.
    try {
        const Backup backup = readBackup(path);
        // The current back end is preferred when the kinds match, since it may carry its own
        // setup, such as another bus address.
        const std::shared_ptr<DesktopProxySettings> settings =
            _settings && _settings->kind() == backup.kind ? _settings : settingsOfKind(backup.kind);
        if (!settings)
            throw std::runtime_error("Unknown desktop " + json::str(backup.kind));
        if (!co_await settings->available())
            throw std::runtime_error("The tools for the " + json::str(backup.kind) + " proxy settings are missing");
        // Every value is tried; the backup stays for the next attempt unless all of them are back.
        const QStringList known = settings->names();
        std::exception_ptr failure;
        for (const DesktopProxySettings::Entry &entry : backup.values) {
            // Only names the back end manages are written; a skipped one does not count as a
            // failure.
            if (!known.contains(entry.name))
                continue;
            try {
                co_await settings->write(entry.name, entry.value);
            } catch (...) {
                // The first error is the one reported. The loop goes on, so one failing key does
                // not leave the others pointing at the core.
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        // A leftover file would make the next enable take these old values for the user's
        // originals, so a failed removal is reported too.
        if (!QFile::remove(path))
            throw std::runtime_error("Cannot delete " + json::str(backupFileName));
        co_await settings->notifyChange();
    } catch (...) {
        qWarning().noquote() << "Proxy restore failed: " + errorText(std::current_exception());
    }
}

QCoro::Task<> LinuxSystemProxy::restoreIfStale(QString dataDir)
{
    // A file still present means that an earlier enable was not followed by a complete restore.
    if (QFile::exists(backupFile(dataDir)))
        co_await restore(dataDir);
}
