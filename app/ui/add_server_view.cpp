/*
 * Hands the add-server screen's questions to AddServerRules and ImportLimit and turns the answers
 * into types QML can use. The text checks are static and need no service. importOutcome() alone
 * reads the service, through the adapter, to learn the name of the selected server.
 */
#include "add_server_view.h"

#include "core/import_limit.h"
#include "service/vpn_service.h"
#include "ui/bridge/vpn_service_qml.h"
#include "ui/rules/add_server_rules.h"

#include <QQmlEngine>

AddServerView::AddServerView(VpnServiceQml *service, QObject *parent) : QObject(parent), _adapter(service) {}

AddServerView *AddServerView::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine's own singleton is used, so this view and the QML code share one adapter. Module,
    // version and name must match its registration.
    const int id = qmlTypeId("OrvikVpn", 1, 0, "VpnService");
    return new AddServerView(engine->singletonInstance<VpnServiceQml *>(id));
}

QString AddServerView::subscriptionPrefill()
{
    return AddServerRules::subscriptionPrefill();
}

QString AddServerView::importTooLargeText()
{
    return ImportLimit::tooLargeText();
}

AddServerView::Kind AddServerView::importKind(const QString &text)
{
    // Without a default, a compiler that checks enum switches can point out a kind not handled
    // here; such a kind would come out as Nothing.
    switch (AddServerRules::kindOf(text)) {
    case AddServerRules::Kind::subscriptionUrl:
        return Kind::SubscriptionUrl;
    case AddServerRules::Kind::links:
        return Kind::Links;
    case AddServerRules::Kind::nothing:
        break;
    }
    return Kind::Nothing;
}

QString AddServerView::clipboardError(const QString &clipboardText)
{
    return AddServerRules::clipboardError(clipboardText);
}

AddServerView::Paste AddServerView::pasteKind(const QString &clipboardText)
{
    switch (AddServerRules::pasteKind(clipboardText)) {
    case AddServerRules::Paste::importNow:
        return Paste::ImportNow;
    case AddServerRules::Paste::tooLarge:
        return Paste::TooLarge;
    case AddServerRules::Paste::intoField:
        break;
    }
    return Paste::IntoField;
}

QString AddServerView::linkFieldText(const QString &text)
{
    return AddServerRules::fieldText(text);
}

ImportOutcome AddServerView::importOutcome(const ImportResult &result) const
{
    // The adapter is held by a QPointer, which turns null once the adapter is destroyed; the name
    // passed on is then empty.
    const VpnService *service = _adapter ? _adapter->service() : nullptr;
    const ConfigPtr selected = service ? service->selected() : nullptr;
    const AddServerRules::Outcome o = AddServerRules::outcome(
        {result.ok, result.added, result.alreadyAdded, result.error}, selected ? selected->name : QString());
    // Filled by position: the order must stay that of ImportOutcome's members, since swapped
    // strings would still compile.
    return {o.close, o.toastTitle, o.toastDetail, o.error};
}
