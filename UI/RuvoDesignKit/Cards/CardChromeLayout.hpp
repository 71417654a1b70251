#pragma once

#include <RuvoDesignKit/Materials/BackgroundMaterialType.hpp>
#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>
#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <Platform/Views/ColorScheme.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// Edge insets in points.
struct CardChromeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
    friend constexpr bool operator==(CardChromeInsets, CardChromeInsets) = default;
};

/// The arithmetic of the card chrome: an optional title line over the caller's content, a fixed width that follows
/// the window form, and the material behind both. `opacity` and `borderWidth` are the caller's and kept as given;
/// nothing in the chrome's drawing reads them (the `card` material draws at opacity 1 with its own hairline).
struct CardChromeLayout {
    static constexpr double companionWidth = 380;
    static constexpr double classicWidth = 900;
    static constexpr double cornerRadius = 29;
    static constexpr double titleTypingSpeed = 0.03;
    static constexpr double titleLineSpacing = 2;
    /// Padding 1 on the vertical edges, then 20 on the bottom and horizontal ones.
    static constexpr CardChromeInsets titlePadding{1, 20, 21, 20};
    static constexpr CardChromeInsets contentPadding{0, 5, 5, 5};
    /// The title line's accessibility identifier.
    static constexpr std::string_view titleIdentifier = "Contextual Message";

    std::string title;
    std::optional<double> overrideWidth;
    double opacity = 1;
    double borderWidth = 0;
    std::optional<BackgroundMaterialType> material;

    /// W: the override when given, else 380 in the companion form and 900 in both classic forms. It is the title's
    /// maximum width, the content's minimum width and the card's fixed width.
    [[nodiscard]] double width(WindowForm form) const;
    /// An empty title means no title line.
    [[nodiscard]] bool hasTitle() const { return !title.empty(); }
    [[nodiscard]] double topPadding() const { return hasTitle() ? 20 : 5; }
    /// The material's treatment at corner radius 29; none without a material (no background, border, shadow or
    /// clip).
    [[nodiscard]] std::optional<SurfaceTreatment> background(Platform::Views::ColorScheme scheme) const;

    friend bool operator==(const CardChromeLayout&, const CardChromeLayout&) = default;
};

} // namespace RuvoDesignKit
