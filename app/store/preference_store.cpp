#include "store/preference_store.h"

#include "platform/data_folder.h"
#include "platform/private_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <stdexcept>

namespace {

std::string prefixed(const QString &key)
{
    return PreferenceStore::keyPrefix + key.toStdString();
}

} // namespace

// One write of the file on its own thread; `ok` is read once the thread has finished.
struct PreferenceStore::Write
{
    quint64 id = 0;
    bool ok = false;
    std::unique_ptr<QThread> thread;
};

PreferenceStore::PreferenceStore(QString folder, QObject *parent) : QObject(parent), _folder(std::move(folder))
{
    // The last changes reach the file before the process ends: the shared store is never destroyed.
    if (QCoreApplication *app = QCoreApplication::instance(); app && app->thread() == thread())
        connect(app, &QCoreApplication::aboutToQuit, this, &PreferenceStore::flushPending);
}

PreferenceStore::~PreferenceStore()
{
    flushPending();
}

PreferenceStore &PreferenceStore::shared()
{
    static auto *store = new PreferenceStore(defaultFolder()); // lives until the process ends
    return *store;
}

QString PreferenceStore::safeFolderName(const QString &name)
{
    QString out = name;
    for (QChar &c : out)
        if (QStringView(u"<>:\"/\\|?*").contains(c))
            c = QLatin1Char('_');
    while (out.endsWith(QLatin1Char('.')))
        out.chop(1);
    return out.left(255);
}

QString PreferenceStore::defaultFolder()
{
    const QString overridden = qEnvironmentVariable("ORVIKVPN_PREFS_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QDir(DataFolder::roamingAppData())
        .filePath(safeFolderName(QStringLiteral("com.orvik.orvikvpn")) + QLatin1Char('/') +
                  safeFolderName(QStringLiteral("orvikvpn")));
}

QString PreferenceStore::filePath() const
{
    return QDir(_folder).filePath(QString::fromLatin1(fileName));
}

QCoro::Task<> PreferenceStore::open()
{
    if (_open)
        co_return;
    _open = true;

    // A kill between writing the temporary copy and renaming it leaves the copy, with every credential in it.
    if (const int removed = PrivateFile::removeLeftovers(filePath()); removed > 0)
        qInfo().noquote() << "Preference store: removed" << removed << "temporary copies left by an interrupted write";

    QFile file(filePath());
    if (!file.exists())
        co_return;

    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        const QByteArray text = file.readAll();
        file.close();
        if (text.trimmed().isEmpty())
            co_return; // an empty file holds nothing to lose
        // Bounded: every later write walks the values recursively, and a file nested deep enough to
        // exhaust the stack there would stop the client at every start.
        auto parsed = json::parseBounded(text);
        if (parsed && parsed->is_object()) {
            for (auto it = parsed->begin(); it != parsed->end(); ++it)
                _values.emplace_back(it.key(), std::make_shared<const Json>(std::move(it.value())));
            co_return;
        }
        problem = parsed ? QStringLiteral("not a JSON object")
                         : QStringLiteral("not JSON, or nested deeper than %1 levels").arg(json::defaultMaxDepth);
    }

    // Move the unreadable file aside rather than overwrite it with the next write.
    const QString aside = filePath() + QStringLiteral(".unreadable-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    if (QFile::rename(filePath(), aside)) {
        qWarning().noquote() << "Preference store unreadable, moved aside to" << aside + QStringLiteral(":") << problem;
    } else {
        _readOnly = true;
        qWarning().noquote() << "Preference store unreadable and left untouched:" << problem;
    }
}

const Json *PreferenceStore::_find(const QString &key) const
{
    const std::string name = prefixed(key);
    for (const auto &[k, value] : _values)
        if (k == name)
            return value.get();
    return nullptr;
}

bool PreferenceStore::contains(const QString &key) const
{
    return _find(key) != nullptr;
}

const Json *PreferenceStore::_findTyped(const QString &key, bool (*hasType)(const Json &), const char *type) const
{
    const Json *v = _find(key);
    if (!v || hasType(*v))
        return v;
    // Read as missing, so the next write of this key replaces it: keep it first.
    reportUnreadable(QStringLiteral("Stored value unreadable, read as missing:"), key, json::dump(*v),
                     QStringLiteral("not %1").arg(QLatin1String(type)));
    return nullptr;
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const Json *v = _findTyped(
        key, [](const Json &j) { return j.is_string(); }, "text");
    if (!v)
        return std::nullopt;
    return json::qstr(v->get_ref<const std::string &>());
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    const Json *v = _findTyped(
        key, [](const Json &j) { return j.is_number(); }, "a number");
    if (!v)
        return std::nullopt;
    return json::truncate(*v);
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const Json *v = _findTyped(
        key, [](const Json &j) { return j.is_boolean(); }, "a boolean");
    if (!v)
        return std::nullopt;
    return v->get<bool>();
}

QCoro::Task<bool> PreferenceStore::setString(const QString &key, const QString &value)
{
    return _set(key, json::str(value));
}

QCoro::Task<bool> PreferenceStore::setInt(const QString &key, qint64 value)
{
    return _set(key, value);
}

QCoro::Task<bool> PreferenceStore::setBool(const QString &key, bool value)
{
    return _set(key, value);
}

QCoro::Task<bool> PreferenceStore::remove(const QString &key)
{
    return _set(key, Json());
}

QCoro::Task<bool> PreferenceStore::setStringUtf8(const QString &key, std::string utf8)
{
    return _set(key, Json(std::move(utf8)));
}

QCoro::Task<bool> PreferenceStore::_set(const QString &key, Json value)
{
    const std::string name = prefixed(key);
    const auto it =
        std::find_if(_values.begin(), _values.end(), [&](const auto &entry) { return entry.first == name; });
    if (value.is_null()) {
        if (it != _values.end())
            _values.erase(it);
    } else if (it != _values.end()) {
        it->second = std::make_shared<const Json>(std::move(value));
    } else {
        _values.emplace_back(name, std::make_shared<const Json>(std::move(value)));
    }

    _dirty = true;
    const quint64 mine = _nextFlushId;
    // While a write runs, the next one starts when it has ended.
    if (!_writing)
        _scheduleFlush();
    while (true) {
        const auto [id, ok] = co_await qCoro(this, &PreferenceStore::flushed);
        if (id == mine)
            co_return ok;
    }
}

void PreferenceStore::_scheduleFlush()
{
    if (_flushScheduled)
        return;
    _flushScheduled = true;
    QTimer::singleShot(0, this, &PreferenceStore::_flush);
}

void PreferenceStore::flushPending()
{
    _waitForWrite();
    // The scheduled flush (or the one after the write that was under way) still runs and
    // reports as usual; only the file is written early.
    if (_dirty && !_readOnly)
        _writeFile(_folder, filePath(), _values);
}

void PreferenceStore::_waitForWrite()
{
    if (_writing)
        _writing->thread->wait();
}

void PreferenceStore::_flush()
{
    _flushScheduled = false;
    if (_writing || !_dirty)
        return; // the write under way schedules the next one when it ends
    const quint64 id = _nextFlushId++;
    _dirty = false;
    if (_readOnly) {
        qWarning().noquote() << "Preference store write failed: the unreadable store file is kept as it is";
        Q_EMIT flushed(id, false);
        return;
    }
    // The thread writes the values as they are now; changes meanwhile replace values, never alter them.
    auto write = std::make_unique<Write>();
    write->id = id;
    Write *w = write.get();
    w->thread.reset(QThread::create([w, folder = _folder, file = filePath(), values = _values, gate = _writeGate] {
        if (gate)
            gate();
        w->ok = _writeFile(folder, file, values);
    }));
    w->thread->setObjectName(QStringLiteral("Preference store write"));
    connect(w->thread.get(), &QThread::finished, this, &PreferenceStore::_written);
    _writing = std::move(write);
    _writing->thread->start();
}

void PreferenceStore::_written()
{
    if (!_writing)
        return;
    const std::unique_ptr<Write> done = std::move(_writing);
    done->thread->wait(); // it has sent `finished`: only its last steps are left
    // Listeners may change values again: those changes start the next write.
    Q_EMIT flushed(done->id, done->ok);
    if (_dirty && !_writing)
        _scheduleFlush();
}

bool PreferenceStore::_writeFile(const QString &folder, const QString &file, const Values &values)
{
    if (!PrivateFile::ensureFolder(folder)) {
        qWarning().noquote() << "Preference store write failed: cannot create" << folder;
        return false;
    }
    try {
        // The compact text of the object of all keys.
        std::string text = "{";
        for (const auto &[key, value] : values) {
            if (text.size() > 1)
                text += ',';
            text += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
            text += ':';
            text += value->dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        text += '}';
        PrivateFile::write(file, QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    } catch (const std::exception &e) {
        qWarning().noquote() << "Preference store write failed:" << e.what();
        return false;
    }
    return true;
}

QString PreferenceStore::keepUnreadable(const QString &key, const QString &text) const
{
    const QByteArray bytes = text.toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12));
    const QString path = QDir(_folder).filePath(QStringLiteral("unreadable-%1-%2.txt").arg(key, hash));
    if (QFileInfo::exists(path))
        return path;
    if (!PrivateFile::ensureFolder(_folder))
        return {};
    try {
        PrivateFile::write(path, bytes);
    } catch (const std::exception &) {
        return {};
    }
    return path;
}

void PreferenceStore::reportUnreadable(const QString &what, const QString &key, const QString &text,
                                       const QString &problem) const
{
    const QString kept = keepUnreadable(key, text);
    qWarning().noquote() << what << key << "-" << problem
                         << (kept.isEmpty() ? QStringLiteral("(could not keep a copy)")
                                            : QStringLiteral("(copy kept in %1)").arg(kept));
}
