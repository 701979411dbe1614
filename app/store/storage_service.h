#pragma once

#include "core/json.h"
#include "models/subscription.h"
#include "models/vpn_config.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class PreferenceStore;

// The JSON text of a list of records, made from each record's own text. A record's text is kept
// with a copy of the record it was made from and made again only when the record differs from
// that copy, so storing a long list of which a few records changed costs little more than
// joining the texts. `Record` needs toJson() and ==.
template <typename Record> class RecordTexts
{
public:
    // The same text as the compact dump of the array of the records' toJson(), in UTF-8.
    std::string join(const QList<std::shared_ptr<Record>> &list);
    // How many records' texts were made by the last join.
    int madeLastTime() const { return _made; }

private:
    struct Known
    {
        Record record;
        std::string text;
    };
    std::unordered_map<const Record *, Known> _known; // by record
    int _made = 0;
};

using ConfigPtr = std::shared_ptr<VpnConfig>;
using SubscriptionPtr = std::shared_ptr<Subscription>;

// Persistence of the connection service's records, selection and settings.
class StorageService
{
public:
    static constexpr const char *configsKey = "orvik_configs_v1";
    static constexpr const char *subscriptionsKey = "orvik_subscriptions_v1";
    static constexpr const char *selectedIdKey = "orvik_selected_id";
    static constexpr const char *settingsKey = "orvik_vpn_settings_v1";
    static constexpr const char *firstRunKey = "orvik_first_run_done";

    // `store` is the preference store to open; the shared one when null.
    explicit StorageService(PreferenceStore *store = nullptr);

    QCoro::Task<> init();

    // An unreadable list reads as empty; its text is kept beside the store first, so the next
    // save cannot lose the user's records for good.
    QList<ConfigPtr> loadConfigs();
    QList<SubscriptionPtr> loadSubscriptions();
    Json loadSettings();
    std::optional<QString> selectedId();
    bool firstRunDone();

    QCoro::Task<> saveConfigs(const QList<ConfigPtr> &configs);
    QCoro::Task<> saveSubscriptions(const QList<SubscriptionPtr> &subscriptions);
    QCoro::Task<> saveSettings(const Json &settings);
    QCoro::Task<> setSelectedId(const std::optional<QString> &id);
    QCoro::Task<> setFirstRunDone();

private:
    PreferenceStore &_store();
    template <typename Record>
    QList<std::shared_ptr<Record>> _loadList(const char *key);
    template <typename Record>
    QCoro::Task<> _saveList(const char *key, const QList<std::shared_ptr<Record>> &list);

    PreferenceStore *_target;
    PreferenceStore *_prefs = nullptr; // set by init
    RecordTexts<VpnConfig> _configTexts;

public:
    // For tests and benchmarks: how many entries the last saveConfigs turned into text anew.
    int configsMadeLastSave() const { return _configTexts.madeLastTime(); }
};
