/*
 * Gives the strip's look by colour scheme: dark has its own numbers, every other scheme gets the
 * light ones, and material, stroke width and shadow offset keep the struct's defaults.
 */
#include <RuvoDesignKit/Windows/WindowSegmentedControl.hpp>

namespace RuvoDesignKit {

WindowSegmentedControlLook windowSegmentedControlLook(Platform::Views::ColorScheme scheme) {
    if (scheme == Platform::Views::ColorScheme::dark) {
        return {.fillWhiteOpacity = 0.07, .strokeIsWhite = true, .strokeOpacity = 0.2, .shadowOpacity = 0.25,
                .shadowRadius = 17.5};
    }
    return {.fillWhiteOpacity = 0.8, .strokeIsWhite = false, .strokeOpacity = 0.3, .shadowOpacity = 0.1,
            .shadowRadius = 7.5};
}

} // namespace RuvoDesignKit
