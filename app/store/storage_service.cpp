/*
 * Turns records and settings into JSON text and back, each kind under its own key of a
 * PreferenceStore. init() must complete before the other calls, because they reach the store
 * through _store(), which throws until then. Loading parses with a depth bound, hands unusable
 * text to reportUnreadable and carries on with an empty result. Saving configs joins texts cached
 * per record, while subscriptions and settings are dumped whole each time.
 */
#include "store/storage_service.h"

#include "models/vpn_settings.h"
#include "store/preference_store.h"

#include <QDebug>

#include <stdexcept>
#include <vector>

namespace {

// A JSON string as the JSON library writes it (compact, UTF-8 as it is).
void appendString(std::string &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xf];
                out += hex[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

template <typename Record> std::string textOf(const Record &record)
{
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default one would throw
    // and fail the save.
    return record.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The same text as VpnConfig::toJson() dumped, made directly: the text of every entry is made
// again after a latency run over all of them.
template <> std::string textOf(const VpnConfig &config)
{
    std::string out;
    out.reserve(std::size_t(config.link.size() + config.name.size() + config.address.size()) + 160);
    // A member added to VpnConfig::toJson() must be added here at the same place, or saved configs
    // go without it.
    out += "{\"id\":";
    appendString(out, config.id);
    out += ",\"name\":";
    appendString(out, config.name);
    out += ",\"link\":";
    appendString(out, config.link);
    out += ",\"protocol\":";
    appendString(out, config.protocol);
    out += ",\"address\":";
    appendString(out, config.address);
    out += ",\"port\":";
    out += std::to_string(config.port);
    out += ",\"subscriptionId\":";
    if (config.subscriptionId)
        appendString(out, *config.subscriptionId);
    else
        out += "null";
    out += ",\"ping\":";
    out += config.ping ? std::to_string(*config.ping) : std::string("null");
    out += ",\"addedAt\":";
    out += std::to_string(config.addedAt);
    out += '}';
    return out;
}

} // namespace

// Looks up each record's text by the record's address, makes it again where needed, then joins the
// texts in list order. For 100 records the cache is dropped once it holds more than 264 entries.
template <typename Record> std::string RecordTexts<Record>::join(const QList<std::shared_ptr<Record>> &list)
{
    // Records that went leave their texts behind; drop them all once they outnumber the records.
    if (_known.size() > 2 * std::size_t(list.size()) + 64)
        _known.clear();
    _made = 0;
    // The pointers stay valid while later records are added, because unordered_map does not move
    // its elements when it grows. Clearing the map has to stay ahead of this point.
    std::vector<const std::string *> texts;
    texts.reserve(std::size_t(list.size()));
    // Two brackets, then each text with one comma: texts of 10 and 20 bytes reserve 34 for the 33
    // written.
    std::size_t size = 2;
    for (const auto &record : list) {
        auto known = _known.find(record.get());
        // The address alone proves nothing: a record can be changed in place, or a new one can get
        // the address of one that went. Comparing with the kept copy catches both.
        if (known == _known.end() || !(known->second.record == *record)) {
            Known made{*record, textOf(*record)};
            if (known == _known.end())
                known = _known.emplace(record.get(), std::move(made)).first;
            else
                known->second = std::move(made);
            ++_made;
        }
        texts.push_back(&known->second.text);
        size += known->second.text.size() + 1;
    }
    std::string out;
    out.reserve(size);
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ',';
        out += *texts[i];
    }
    out += ']';
    return out;
}

// join() is defined in this source file, so a RecordTexts of another record type needs its own
// line here to link.
template class RecordTexts<VpnConfig>;

StorageService::StorageService(PreferenceStore *store) : _target(store ? store : &PreferenceStore::shared()) {}

QCoro::Task<> StorageService::init()
{
    co_await _target->open();
    // Set only after open() has completed, so a non-null _prefs means that the stored values have
    // been read.
    _prefs = _target;
}

PreferenceStore &StorageService::_store()
{
    // In the save coroutines this exception is held in the task and appears when the task is
    // awaited; the load methods throw it directly.
    if (!_prefs)
        throw std::logic_error("StorageService used before init");
    return *_prefs;
}

// All or nothing: one element that makes fromJson throw turns the whole list into an empty one,
// with the full text kept by reportUnreadable. A missing key gives an empty list without a report.
template <typename Record> QList<std::shared_ptr<Record>> StorageService::_loadList(const char *key)
{
    const QString name = QString::fromLatin1(key);
    const auto text = _store().getString(name);
    if (!text)
        return {};
    QString problem;
    if (auto parsed = json::parseBounded(text->toUtf8()); !parsed) {
        problem = QStringLiteral("not JSON, or nested too deep");
    } else if (!parsed->is_array()) {
        problem = QStringLiteral("not a JSON array");
    } else {
        try {
            QList<std::shared_ptr<Record>> list;
            list.reserve(qsizetype(parsed->size()));
            for (const Json &element : *parsed)
                list.append(std::make_shared<Record>(Record::fromJson(element)));
            return list;
        } catch (const std::exception &e) {
            problem = QString::fromUtf8(e.what());
        }
    }
    _store().reportUnreadable(QStringLiteral("Stored list unreadable, read as empty:"), name, *text, problem);
    return {};
}

template <typename Record>
QCoro::Task<> StorageService::_saveList(const char *key, const QList<std::shared_ptr<Record>> &list)
{
    // The list is read before the first suspension, so the caller's reference need not outlive the
    // call.
    Json array = Json::array();
    for (const auto &record : list)
        array.push_back(record->toJson());
    co_await _store().setString(QString::fromLatin1(key), json::dump(array));
}

QList<ConfigPtr> StorageService::loadConfigs()
{
    return _loadList<VpnConfig>(configsKey);
}

QList<SubscriptionPtr> StorageService::loadSubscriptions()
{
    return _loadList<Subscription>(subscriptionsKey);
}

Json StorageService::loadSettings()
{
    const QString name = QString::fromLatin1(settingsKey);
    const auto text = _store().getString(name);
    if (!text)
        return Json::object();
    auto parsed = json::parseBounded(text->toUtf8());
    if (!parsed || !parsed->is_object()) {
        _store().reportUnreadable(QStringLiteral("Stored settings unreadable, read as defaults:"), name, *text,
                                  parsed ? QStringLiteral("not a JSON object")
                                         : QStringLiteral("not JSON, or nested too deep"));
        return Json::object();
    }
    // Members of the wrong type read as their defaults, and the next save writes the defaults.
    QStringList problems;
    // Run only to collect the problems. The converted settings are dropped and the parsed object
    // is returned as it was stored, wrong members included, so the caller has to convert it again.
    VpnSettings::fromJson(*parsed, &problems);
    if (!problems.isEmpty())
        _store().reportUnreadable(QStringLiteral("Stored settings partly unreadable, read as defaults:"), name, *text,
                                  QStringLiteral("wrong type of ") + problems.join(QStringLiteral(", ")));
    return std::move(*parsed);
}

std::optional<QString> StorageService::selectedId()
{
    return _store().getString(QString::fromLatin1(selectedIdKey));
}

bool StorageService::firstRunDone()
{
    // A missing value, or one that is not a boolean, counts as a first run.
    return _store().getBool(QString::fromLatin1(firstRunKey)).value_or(false);
}

QCoro::Task<> StorageService::saveConfigs(const QList<ConfigPtr> &configs)
{
    // The text is complete before anything is awaited, so records that change during the write do
    // not affect this save.
    std::string text = _configTexts.join(configs);
    co_await _store().setStringUtf8(QString::fromLatin1(configsKey), std::move(text));
}

QCoro::Task<> StorageService::saveSubscriptions(const QList<SubscriptionPtr> &subscriptions)
{
    return _saveList(subscriptionsKey, subscriptions);
}

QCoro::Task<> StorageService::saveSettings(const Json &settings)
{
    co_await _store().setString(QString::fromLatin1(settingsKey), json::dump(settings));
}

QCoro::Task<> StorageService::setSelectedId(const std::optional<QString> &id)
{
    const QString key = QString::fromLatin1(selectedIdKey);
    // No selection removes the key, so selectedId() then returns nullopt rather than an empty id.
    if (id)
        co_await _store().setString(key, *id);
    else
        co_await _store().remove(key);
}

QCoro::Task<> StorageService::setFirstRunDone()
{
    co_await _store().setBool(QString::fromLatin1(firstRunKey), true);
}
