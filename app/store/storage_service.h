#pragma once

#include "core/json.h"
#include "models/subscription.h"
#include "models/vpn_config.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class PreferenceStore;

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
};
