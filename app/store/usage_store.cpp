/*
 * Counts bytes per id since the start of that id's period and keeps the whole table as one JSON
 * object under a single preference key. load() has to get past opening the store before anything
 * can be persisted, because it sets _preferences, without which save() returns and writes nothing.
 * add() changes memory only, so the new figure lasts only once save() has been awaited. No timer
 * ends a period: usedBytes() renews it on reading, which is why that const method writes to the
 * mutable map.
 */
#include "store/usage_store.h"

#include "core/json.h"
#include "store/preference_store.h"

#include <cmath>
#include <limits>

UsageStore::UsageStore(PreferenceStore *store) : _target(store ? store : &PreferenceStore::shared()) {}

QCoro::Task<> UsageStore::load()
{
    co_await _target->open();
    // Set only once open() has completed, and before the early return below, so that a store
    // without a saved text can still be written by save().
    _preferences = _target;
    const QString name = QString::fromLatin1(key);
    const auto text = _preferences->getString(name);
    if (!text)
        co_return;
    const auto parsed = json::parseBounded(text->toUtf8());
    QString problem;
    if (!parsed || !parsed->is_object()) {
        problem = parsed ? QStringLiteral("not a JSON object") : QStringLiteral("not JSON, or nested too deep");
    } else {
        // Members are read in order; the first bad one ends the reading, the ones before it stay.
        for (const auto &[id, member] : parsed->items()) {
            const auto start = member.is_object() ? member.find("start") : member.end();
            const auto bytes = member.is_object() ? member.find("bytes") : member.end();
            if (!member.is_object() || start == member.end() || !start->is_number() || bytes == member.end() ||
                !bytes->is_number()) {
                problem =
                    QStringLiteral("member \"%1\" is not {\"start\": number, \"bytes\": number}").arg(json::qstr(id));
                break;
            }
            _entries.insert(json::qstr(id),
                            {QDateTime::fromMSecsSinceEpoch(json::truncate(*start)), bytes->get<double>()});
        }
    }
    // The next save writes only what was read.
    if (!problem.isEmpty())
        _preferences->reportUnreadable(QStringLiteral("Stored usage partly unreadable, read up to the error:"), name,
                                       *text, problem);
}

QCoro::Task<> UsageStore::save()
{
    if (!_preferences)
        co_return;
    // Begins as an explicit object so that an empty table is stored as {} and not as null, which
    // load() would report as not a JSON object.
    Json object = Json::object();
    for (auto it = _entries.cbegin(); it != _entries.cend(); ++it)
        object[json::str(it.key())] = Json{{"start", it->start.toMSecsSinceEpoch()}, {"bytes", it->bytes}};
    co_await _preferences->setString(QString::fromLatin1(key), json::dump(object));
}

void UsageStore::add(const QString &id, double bytes, const QDateTime &now)
{
    auto it = _entries.find(id);
    // Only the first bytes of an id set its start; later ones add to the figure and leave the
    // start alone.
    if (it == _entries.end())
        it = _entries.insert(id, {now, 0});
    it->bytes += bytes;
}

qint64 UsageStore::usedBytes(const QString &id, int days, const QDateTime &now) const
{
    const auto it = _entries.find(id);
    if (it == _entries.end())
        return 0;
    // The cast comes first because the product outgrows 32 bits: 30 days are 2,592,000,000 ms. A
    // distance exactly equal to the limit still belongs to the running period.
    if (it->start.msecsTo(now) <= qint64(days) * 24 * 3600 * 1000) {
        // Saturate rather than overflow on an absurd stored figure.
        if (!(std::abs(it->bytes) < 9.2e18))
            return std::isnan(it->bytes)
                       ? 0
                       : (it->bytes > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min());
        return std::llround(it->bytes);
    }
    *it = {now, 0}; // the period is over: a new one starts now
    // The renewal lives in memory until the next save().
    return 0;
}

std::optional<QDateTime> UsageStore::startOf(const QString &id, int days, const QDateTime &now) const
{
    // Called for its side effect: it renews a finished period, so the start returned below belongs
    // to the current one.
    usedBytes(id, days, now);
    const auto it = _entries.find(id);
    if (it == _entries.end())
        return std::nullopt;
    return it->start;
}
