/*
 * Resolves a catalogue colour by its asset name. Both `color` forms end in `colorIfPresent`, which
 * reads the table through `detail::tableColor`; they differ from it only in stopping the process
 * when nothing is found.
 */
#include <RuvoDesignKit/Tokens/RuvoDesignKitColors.hpp>

#include <RuvoDesignKit/Tokens/ResourceTables.hpp>

#include <string>

namespace RuvoDesignKit {

Platform::RichText::Color RuvoDesignKitColors::color(Platform::Views::ColorScheme scheme) const {
    return color(scheme, RuvoDesignKitResources::bundle());
}

Platform::RichText::Color RuvoDesignKitColors::color(Platform::Views::ColorScheme scheme,
                                                     const Platform::Foundation::Bundle& bundle) const {
    if (auto found = colorIfPresent(*this, scheme, bundle)) {
        return *std::move(found);
    }
    // Also reached when the name exists but its value for `scheme` is missing or malformed, since
    // `tableColor` reports these alike.
    detail::stopOnPackagingFault("Unable to load color asset named " + std::string(name_) + ".");
}

Platform::RichText::Color RuvoDesignKitColors::declarativeColor() const {
    // Carries only the name, so a name missing from the catalogue goes unnoticed here.
    return Platform::RichText::Color::asset(std::string(name_));
}

std::optional<Platform::RichText::Color> colorIfPresent(const RuvoDesignKitColors& asset,
                                                        Platform::Views::ColorScheme scheme,
                                                        const Platform::Foundation::Bundle& bundle) {
    return detail::tableColor(bundle, "Colors.json", asset.name(), scheme);
}

} // namespace RuvoDesignKit
