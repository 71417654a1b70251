/*
 * Turns the card style's plain numbers into an ordered surface treatment.
 */
#include <RuvoDesignKit/Cards/CardContentStyle.hpp>

#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>

namespace RuvoDesignKit {

SurfaceTreatment CardContentStyle::treatment() const {
    SurfaceTreatment style;
    style.add(SurfaceFill{{SurfaceMaterial::thick, {}}, opacity, {cornerRadius}});
    style.add(SurfaceShadow{AppColor::Shadow::card(), opacity, radius, x, y, true});
    style.add(SurfaceFill{{AppColor::Window::card(), {}}, opacity, {cornerRadius}});
    // `opacity` is not passed to the border, so the stroke is added unchanged even at opacity 0.
    style.append(strokeBorder(AppColor::Stroke::window(), cornerRadius, 0.5).treatment());
    style.add(SurfaceClip{{cornerRadius}});
    return style;
}

// The shadow keeps its defaults: no offset and radius 0.5.
CardContentStyle applyCardContentStyle(double cornerRadius, double opacity) {
    CardContentStyle style;
    style.cornerRadius = cornerRadius;
    style.opacity = opacity;
    return style;
}

} // namespace RuvoDesignKit
