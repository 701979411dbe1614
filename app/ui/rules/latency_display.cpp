/*
 * Maps latency results to the colours and texts of the server card and the statistics cell. An
 * empty optional means never tested, while a value below 1 means a failed probe; the two are kept
 * apart on the card but look the same in the cell.
 */
#include "ui/rules/latency_display.h"

QColor LatencyDisplay::color(std::optional<int> ping)
{
    switch (latencyClassOf(ping)) {
    case LatencyClass::untested:
        return {};
    case LatencyClass::good:
        return QColor::fromRgba(green);
    case LatencyClass::medium:
        return QColor::fromRgba(amber);
    case LatencyClass::failed:
    case LatencyClass::poor:
        return QColor::fromRgba(red);
    }
    return {};
}

LatencyDisplay::CardText LatencyDisplay::card(std::optional<int> ping)
{
    if (!ping)
        return {};
    const QString text = *ping < 1 ? qtTrId("timeout") : QString::number(*ping) + QStringLiteral(" ms");
    return {true, text, color(ping)};
}

QString LatencyDisplay::cellValue(bool testing, std::optional<int> livePing, bool hasSelection,
                                  std::optional<int> storedPing, bool serverSilent)
{
    if (testing)
        return QStringLiteral(u"…");
    if (serverSilent)
        return QStringLiteral(u"—");
    // Presence decides here, not success: a live result of 0 hides a stored 120 and ends as the
    // dash below.
    const std::optional<int> shown = livePing ? livePing : (hasSelection ? storedPing : std::nullopt);
    if (!shown || *shown < 1)
        return QStringLiteral(u"—");
    return QString::number(*shown);
}

bool LatencyDisplay::liveTestAllowed(VpnState state, bool testing)
{
    return state == VpnState::connected && !testing;
}

QColor LatencyDisplay::cellColor(bool testing, bool serverSilent)
{
    // A running test suppresses the red, in step with cellValue, where the test's ellipsis also
    // takes precedence over the silent server's dash.
    return !testing && serverSilent ? QColor::fromRgba(red) : QColor();
}
