#pragma once

#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>
#include <RuvoDesignKit/Tokens/SFSymbol.hpp>

#include <Platform/Views/ColorScheme.hpp>

#include <functional>
#include <string>

namespace RuvoDesignKit {

/// One icon button of the window's segmented control.
struct WindowSegmentedControlItem {
    std::string id;
    SFSymbol symbol;
    std::string tooltip;
    std::function<void()> action;
};

/// The capsule's look in one colour scheme: a white fill over a material, a hairline stroke and a black shadow.
struct WindowSegmentedControlLook {
    SurfaceMaterial material = SurfaceMaterial::ultraThin;
    double fillWhiteOpacity = 0;
    /// The stroke is white in dark and black in light.
    bool strokeIsWhite = false;
    double strokeOpacity = 0;
    double strokeWidth = 0.5;
    double shadowOpacity = 0;
    double shadowRadius = 0;
    double shadowOffsetY = 5;

    friend bool operator==(const WindowSegmentedControlLook&, const WindowSegmentedControlLook&) = default;
};

[[nodiscard]] WindowSegmentedControlLook windowSegmentedControlLook(Platform::Views::ColorScheme scheme);

/// How the strip's buttons are laid out and when their tooltips show.
struct WindowSegmentedControlMetrics {
    static constexpr double spacing = 5;
    static constexpr double padding = 2;
    static constexpr double symbolSize = 13;
    static constexpr double symbolInset = 6;
    static constexpr double tooltipDelay = 1.25;
    static constexpr double tooltipOffsetX = 5;
    static constexpr double tooltipOffsetY = -5;
    static constexpr double hoverDuration = 0.3;
};

} // namespace RuvoDesignKit
