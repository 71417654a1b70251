#include <RuvoDesignKit/Feedback/QuickActionsStyle.hpp>

#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

namespace RuvoDesignKit {

using Platform::RichText::Color;

SurfaceTreatment QuickActionsStyle::groupedContainer() {
    SurfaceTreatment treatment;
    treatment.add(SurfacePadding{containerPadding});
    // The material follows the border's rounded outline, so that no square corner shows outside it.
    treatment.add(SurfaceFill{{SurfaceMaterial::thick, {}}, 1, {containerCornerRadius}});
    treatment.append(strokeBorder(AppColor::Stroke::window(), containerCornerRadius, 0.5).treatment());
    treatment.add(SurfaceShadow{Color::sRGB(0, 0, 0), 0.3, 1, 0, 0.5, false});
    treatment.add(SurfaceShadow{Color::sRGB(0, 0, 0), 0.2, 1, 0, 1, false});
    return treatment;
}

const Color& QuickActionsStyle::rateOrCloseLabelColor(std::optional<bool> isSelected, bool isHovering) {
    if (isSelected.value_or(false)) {
        return AppColor::Text::secondary();
    }
    return isHovering ? AppColor::Text::primary() : AppColor::Text::secondary();
}

std::optional<SFSymbol> QuickActionsStyle::symbol(QuickActionKind kind, bool isSelected) {
    switch (kind) {
    case QuickActionKind::singleCloseButton:
    case QuickActionKind::groupedCloseButton:
    case QuickActionKind::closeButtonWithCancel:
        return SFSymbol::xmark;
    case QuickActionKind::groupedMuteButton:
        return SFSymbol::bellSlashFill;
    case QuickActionKind::like:
        return isSelected ? SFSymbol::handThumbsUpFill : SFSymbol::handThumbsUp;
    case QuickActionKind::dislike:
        return isSelected ? SFSymbol::handThumbsDownFill : SFSymbol::handThumbsDown;
    case QuickActionKind::divider:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> QuickActionsStyle::tooltip(QuickActionKind kind) {
    namespace Strings = RuvoDesignKitStrings::Feedback;
    switch (kind) {
    case QuickActionKind::singleCloseButton:
    case QuickActionKind::groupedCloseButton:
        return Strings::CloseButton::tooltip();
    case QuickActionKind::groupedMuteButton:
        return Strings::MuteButton::tooltip();
    case QuickActionKind::like:
        return Strings::LikeButton::tooltip();
    case QuickActionKind::dislike:
        return Strings::DislikeButton::tooltip();
    case QuickActionKind::divider:
    case QuickActionKind::closeButtonWithCancel:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace RuvoDesignKit
