/*
 * Sorts a measured latency into a display class and gives each class its fixed name.
 */
#include "core/latency_class.h"

LatencyClass latencyClassOf(std::optional<int> ping)
{
    if (!ping)
        return LatencyClass::untested;
    if (*ping < 1)
        return LatencyClass::failed;
    // Upper bounds are exclusive: 299 is good, 300 medium and 800 poor.
    if (*ping < 300)
        return LatencyClass::good;
    if (*ping < 800)
        return LatencyClass::medium;
    return LatencyClass::poor;
}

QString latencyClassName(LatencyClass latency)
{
    switch (latency) {
    case LatencyClass::untested:
        return QStringLiteral("untested");
    case LatencyClass::failed:
        return QStringLiteral("failed");
    case LatencyClass::good:
        return QStringLiteral("good");
    case LatencyClass::medium:
        return QStringLiteral("medium");
    case LatencyClass::poor:
        return QStringLiteral("poor");
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new one is left out.
    return {};
}
