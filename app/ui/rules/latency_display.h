#pragma once

#include "core/latency_class.h"
#include "service/vpn_state.h"

#include <QColor>
#include <QString>

#include <optional>

// How the home screen shows a latency p in milliseconds: the colour bands (good below 300,
// medium below 800, poor from 800, failed below 1) and the texts of the server card and of the
// statistics card's latency cell.
class LatencyDisplay
{
public:
    LatencyDisplay() = delete;

    static constexpr QRgb green = 0xFF30D18A;
    static constexpr QRgb amber = 0xFFF5B942;
    static constexpr QRgb red = 0xFFF26B6B;

    // The band's colour; invalid for a server never tested (nothing is shown).
    static QColor color(std::optional<int> ping);

    struct CardText
    {
        bool shown = false;
        QString text; // "timeout" for a failed probe, else "<p> ms"
        QColor color;
    };
    // The server card's latency after the labels.
    static CardText card(std::optional<int> ping);

    // The latency cell's value: "…" while a live test runs; else the live result when there is
    // one, otherwise the selected server's stored latency; "—" for none or a failure.
    // While the tunnel check finds the server not answering (`serverSilent`), the cell shows "—"
    // in the failed colour whatever was measured before.
    static QString cellValue(bool testing, std::optional<int> livePing, bool hasSelection,
                             std::optional<int> storedPing, bool serverSilent = false);
    // The cell's value colour: the failed colour while the server does not answer, else invalid
    // (the theme's text colour).
    static QColor cellColor(bool testing, bool serverSilent);

    // A press on the latency cell starts a live test only while connected and none runs.
    static bool liveTestAllowed(VpnState state, bool testing);
};
