#include "core/wordmark_shine.h"

#include <algorithm>
#include <array>

double WordmarkShine::position(double progress)
{
    return progress / 0.42 * 1.5 - 0.25;
}

std::vector<WordmarkShine::Stop> WordmarkShine::stops(double position)
{
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    const std::array<Stop, 5> raw{{
        {0.0, Tone::Base},
        {clamp(position - 0.12), Tone::Base},
        {clamp(position), Tone::Highlight},
        {clamp(position + 0.12), Tone::Base},
        {1.0, Tone::End},
    }};
    // Stops that share a position make a hard edge there. Only the ends can be shared (the inner
    // three are 0.12 apart unless clamped), and an edge at an end is invisible: what the logo
    // shows just inside 0 is the last stop at 0, just inside 1 the first stop at 1.
    std::vector<Stop> result;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        const Stop &stop = raw[k];
        if (stop.position <= 0.0 && k + 1 < raw.size() && raw[k + 1].position <= 0.0)
            continue;
        if (!result.empty() && result.back().position >= 1.0)
            break;
        result.push_back(stop);
    }
    return result;
}

bool WordmarkShine::bandVisible(double position)
{
    return position > -0.12 && position < 1.12;
}
