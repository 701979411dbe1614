#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class PreferenceStore;

// Data used per server entry, in periods that begin with the first data counted.
class UsageStore
{
public:
    static constexpr const char *key = "orvik_key_usage_v1";

    // `store` is the preference store to open; the shared one when null.
    explicit UsageStore(PreferenceStore *store = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> save();
    void add(const QString &id, double bytes) { add(id, bytes, QDateTime::currentDateTime()); }
    void add(const QString &id, double bytes, const QDateTime &now);
    // Reading a figure whose period is over starts a new period: the figure is then 0.
    qint64 usedBytes(const QString &id, int days) const { return usedBytes(id, days, QDateTime::currentDateTime()); }
    qint64 usedBytes(const QString &id, int days, const QDateTime &now) const;
    std::optional<QDateTime> startOf(const QString &id, int days) const
    {
        return startOf(id, days, QDateTime::currentDateTime());
    }
    std::optional<QDateTime> startOf(const QString &id, int days, const QDateTime &now) const;

private:
    struct _Entry
    {
        QDateTime start;
        double bytes = 0;
    };

    PreferenceStore *_target;
    PreferenceStore *_preferences = nullptr; // set by load
    // A period that is over is renewed when it is read.
    mutable QMap<QString, _Entry> _entries;
};
