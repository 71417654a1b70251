#include <Platform/ViewKit/FadeoutMap.hpp>

#include <algorithm>
#include <cmath>

namespace Platform::ViewKit {

std::vector<FadeStop> fadeStops(const FadeoutMap& map) {
    std::vector<FadeStop> stops;
    for (const auto& [location, color] : map) {
        if (std::isnan(location)) {
            continue;
        }
        const FadeStop stop{std::clamp(location, 0.0, 1.0), color == AlphaColor::opaque ? 1.0 : 0.0};
        if (!stops.empty() && stops.back().location == stop.location) {
            stops.back() = stop;
        } else {
            stops.push_back(stop);
        }
    }
    if (stops.empty()) {
        return {{0, 1}, {1, 1}};
    }
    return stops;
}

} // namespace Platform::ViewKit
