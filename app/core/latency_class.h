#pragma once

#include <QString>

#include <optional>

// How a server's stored latency is shown: none was never measured, below 1 is a failed probe.
enum class LatencyClass { untested, failed, good, medium, poor };

LatencyClass latencyClassOf(std::optional<int> ping);
// The class's name as screens bind it: "untested", "failed", "good", "medium", "poor".
QString latencyClassName(LatencyClass latency);
