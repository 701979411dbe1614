/*
 * Decides what a tray icon shows and does for a connection state: its icon, menu, notices and the
 * effect of closing the window. The functions share no state, and the caller supplies both ends of
 * a state change.
 */
#include "ui/rules/tray_rules.h"

#include "ui/rules/home_messages.h"

#include <algorithm>

TrayRules::Icon TrayRules::iconFor(VpnState state)
{
    switch (state) {
    case VpnState::connected:
        return Icon::connected;
    case VpnState::connecting:
    case VpnState::disconnecting:
        return Icon::connecting;
    case VpnState::disconnected:
        break;
    }
    return Icon::disconnected;
}

TrayRules::Menu TrayRules::menu(VpnState state, const QString &serverName, bool hasSelection)
{
    // Connecting counts as on, so the entry can stop an attempt, even with no server selected.
    // While disconnecting it reads "connect" but is disabled.
    const bool on = state == VpnState::connected || state == VpnState::connecting;
    return Menu{hasSelection ? serverName : qtTrId("noServers"), on ? qtTrId("disconnect") : qtTrId("connect"),
                state != VpnState::disconnecting && (on || hasSelection), qtTrId("trayOpen"), qtTrId("trayQuit")};
}

QString TrayRules::menuEntryText(const QString &text)
{
    QString shown = text;
    // Qt menus take a single ampersand as a shortcut mark; "A & B" must become "A && B" to show as
    // typed.
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString TrayRules::fitField(const QString &text, qsizetype capacity)
{
    // Keeps one unit of the capacity free; a capacity of 0 gives an empty text.
    qsizetype length = std::clamp<qsizetype>(capacity - 1, 0, text.size());
    // A cut between the halves of a surrogate pair would leave a broken character, so the half is
    // dropped too: capacity 4 may yield 2 units.
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

TrayRules::CloseAction TrayRules::onClose(bool keepInTray, bool trayAvailable, bool quitting)
{
    return keepInTray && trayAvailable && !quitting ? CloseAction::hide : CloseAction::quit;
}

std::optional<TrayRules::Notice> TrayRules::onStateChange(VpnState from, VpnState to, bool userEnded,
                                                          std::optional<DisconnectReason> reason, bool windowSeen)
{
    // Only the end of a working connection: a failed attempt is reported by the attempt.
    const bool ended = to == VpnState::disconnected && (from == VpnState::connected || from == VpnState::disconnecting);
    // A window the user can see suppresses the notice, even when there is a reason.
    if (!ended || windowSeen)
        return std::nullopt;
    // The service's own reasons (session limit, plan ended) count even though it went through the
    // ordinary disconnect; otherwise only an end the user did not ask for.
    if (reason) {
        const auto bar = HomeMessages::forReason(reason);
        // A reason without a message of its own falls back to the general text.
        return Notice{qtTrId("connectionEnded"), bar ? bar->text : qtTrId("connectionLost")};
    }
    if (userEnded)
        return std::nullopt;
    return Notice{qtTrId("connectionEnded"), qtTrId("connectionLost")};
}
