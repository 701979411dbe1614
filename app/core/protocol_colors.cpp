/*
 * Looks a protocol label up in a small fixed table by scanning it in order.
 */
#include "core/protocol_colors.h"

#include <array>
#include <utility>

quint32 ProtocolColors::protocolColor(const QString &label)
{
    static constexpr std::array<std::pair<QLatin1String, quint32>, 6> colors{{
        {QLatin1String("VLESS"), 0xFF8B7CFF},
        {QLatin1String("VMESS"), 0xFF2F8CFF},
        {QLatin1String("TROJAN"), 0xFFF26B6B},
        {QLatin1String("SS"), 0xFF30D18A},
        {QLatin1String("HY2"), 0xFFF5A142},
        {QLatin1String("HYSTERIA"), 0xFFF5A142},
    }};
    for (const auto &[name, color] : colors) {
        if (label == name)
            return color;
    }
    // Unlisted labels end here, as do an empty one and "vless" in lower case.
    return neutral;
}
