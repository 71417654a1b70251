#pragma once

#include <RuvoDesignKit/Feedback/QuickActionKind.hpp>
#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>
#include <RuvoDesignKit/Tokens/SFSymbol.hpp>

#include <Platform/RichText/Color.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Point.hpp>

#include <optional>
#include <string>

namespace RuvoDesignKit {

/// The look of a quick-action row and its buttons.
struct QuickActionsStyle {
    static constexpr double spacing = 6;
    /// How far the row sits outside the host's top corner, outward and up.
    static constexpr double cornerOffset = 5;
    static constexpr double containerPadding = 6;
    static constexpr double containerCornerRadius = 22;
    static constexpr double dividerHeight = 11;
    static constexpr double plainSymbolSize = 11;
    static constexpr double tooltipDelay = 1.25;
    static constexpr Platform::Views::Point tooltipOffset{5, -5};

    /// The grouped container: padded 6, the thick material, a hairline window border at radius 22 and two soft
    /// black shadows.
    [[nodiscard]] static SurfaceTreatment groupedContainer();

    /// The plain buttons' label colour: secondary for a selected like or dislike (`isSelected` present and true),
    /// else primary while hovered and secondary at rest.
    [[nodiscard]] static const Platform::RichText::Color& rateOrCloseLabelColor(std::optional<bool> isSelected,
                                                                                bool isHovering);
    /// The plain buttons' hover eases out over 0.3 s.
    [[nodiscard]] static Platform::Views::Animation rateOrCloseHoverAnimation() {
        return Platform::Views::Animation::easeOut(0.3);
    }
    static constexpr double pressedScale = 0.95;

    /// The symbol a button of `kind` shows; none for the divider.
    [[nodiscard]] static std::optional<SFSymbol> symbol(QuickActionKind kind, bool isSelected);
    /// The tooltip of a button of `kind`; none for the divider and the close button with its cancel caption.
    [[nodiscard]] static std::optional<std::string> tooltip(QuickActionKind kind);
};

} // namespace RuvoDesignKit
