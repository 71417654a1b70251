/*
 * Resolves a card's width and background from the optional values its layout carries.
 */
#include <RuvoDesignKit/Cards/CardChromeLayout.hpp>

#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>

namespace RuvoDesignKit {

double CardChromeLayout::width(WindowForm form) const {
    // Tests for presence, not value, so an override of 0 still wins over the form's width.
    if (overrideWidth) {
        return *overrideWidth;
    }
    return form.isCompanion() ? companionWidth : classicWidth;
}

std::optional<SurfaceTreatment> CardChromeLayout::background(Platform::Views::ColorScheme scheme) const {
    if (!material) {
        return std::nullopt;
    }
    return backgroundStyle(*material, cornerRadius, std::nullopt, false, false, scheme);
}

} // namespace RuvoDesignKit
