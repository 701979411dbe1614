#include "store/preference_store.h"

#include "platform/data_folder.h"
#include "platform/private_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <stdexcept>

namespace {

std::string prefixed(const QString &key)
{
    return PreferenceStore::keyPrefix + key.toStdString();
}

} // namespace

PreferenceStore::PreferenceStore(QString folder, QObject *parent) : QObject(parent), _folder(std::move(folder)) {}

PreferenceStore::~PreferenceStore()
{
    if (_flushScheduled)
        _writeFile();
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
            _values = std::move(*parsed);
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
    const auto it = _values.find(prefixed(key));
    return it == _values.end() ? nullptr : &*it;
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

QCoro::Task<bool> PreferenceStore::_set(const QString &key, Json value)
{
    if (value.is_null())
        _values.erase(prefixed(key));
    else
        _values[prefixed(key)] = std::move(value);

    const quint64 mine = _nextFlushId;
    if (!_flushScheduled) {
        _flushScheduled = true;
        QTimer::singleShot(0, this, &PreferenceStore::_flush);
    }
    while (true) {
        const auto [id, ok] = co_await qCoro(this, &PreferenceStore::flushed);
        if (id == mine)
            co_return ok;
    }
}

void PreferenceStore::flushPending()
{
    // The scheduled flush still runs and reports as usual; only the file is written early.
    if (_flushScheduled)
        _writeFile();
}

void PreferenceStore::_flush()
{
    const quint64 id = _nextFlushId++;
    _flushScheduled = false;
    const bool ok = _writeFile();
    Q_EMIT flushed(id, ok);
}

bool PreferenceStore::_writeFile()
{
    if (_readOnly) {
        qWarning().noquote() << "Preference store write failed: the unreadable store file is kept as it is";
        return false;
    }
    if (!PrivateFile::ensureFolder(_folder)) {
        qWarning().noquote() << "Preference store write failed: cannot create" << _folder;
        return false;
    }
    try {
        PrivateFile::write(filePath(), json::dump(_values).toUtf8());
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
