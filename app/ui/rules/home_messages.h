#pragma once

#include "engine/desktop_engine.h"
#include "models/subscription.h"
#include "service/tunnel_watch.h"
#include "service/vpn_state.h"
#include "ui/rules/control_lock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The home screen's message bars: for a disconnect the service made itself, for a plan that has
// ended when the user connects, and the session warning with its "Keep connected" action.
class HomeMessages
{
public:
    HomeMessages() = delete;

    struct Bar
    {
        QString text;
        // The one action's label; empty for a plain bar, which goes after the standard time.
        QString action;
        // A bar with an action stays until it is used or replaced.
        bool persistent = false;
        // Using the action extends the session.
        bool extendsSession = false;
        // Drawn in the error style; it stays until its action, another bar, or its tag is hidden.
        bool error = false;
        // Using the action puts this text on the clipboard.
        QString copyText;
        // Names the bar so that it can be taken away again when its cause has gone.
        QString tag;
        bool operator==(const Bar &) const = default;
    };
    static Bar plain(const QString &text) { return {text, QString(), false, false, false, QString(), QString()}; }

    // The tag of the bar about a tunnel whose server does not answer.
    static QString tunnelTag() { return QStringLiteral("tunnel"); }

    // The bar for a disconnect reason; none without a reason. A core that stopped on its own is
    // described by `coreExit` (its exit code and last output lines), copyable for a report.
    static std::optional<Bar> forReason(std::optional<DisconnectReason> reason,
                                        const std::optional<DesktopEngine::CoreExit> &coreExit = std::nullopt);
    // "The core stopped unexpectedly (exit code 1)." and, a line each, the last lines it wrote.
    static QString coreStoppedText(const std::optional<DesktopEngine::CoreExit> &coreExit);

    // The error bar while connected to a server that does not answer; none otherwise.
    static std::optional<Bar> tunnelBar(VpnState state, TunnelWatch::Health health, TunnelWatch::Failure failure);
    // Why the server does not answer, as the tunnel bar completes its sentence.
    static QString failureText(TunnelWatch::Failure failure);
    // Reasons as the screens' adapter names them ("sessionLimit", "freeTimeUp", "accountEnded";
    // anything else is no reason).
    static std::optional<DisconnectReason> reasonNamed(const QString &name);

    static Bar sessionWarning();

    // Toggle, before connecting: the selected server's subscription (none: no subscription) has
    // expired ("Expired") or used up its quota ("Out of data"). The connection is still attempted.
    static std::optional<Bar> planWarning(VpnState state, const Subscription *subscription, const QDateTime &now);

    // The bars of one notification of the service, in the order they are shown (each one
    // replaces the one before): the session warning when it was pending, then the message for
    // the disconnect reason when the state has just become disconnected.
    static QList<Bar> onNotification(bool sessionWarningPending, const ControlLock::Change &change,
                                     std::optional<DisconnectReason> reason,
                                     const std::optional<DesktopEngine::CoreExit> &coreExit = std::nullopt);
};
