#include <RuvoDesignKit/Forms/InputFieldLook.hpp>
#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>

#include <RuvoUIExtensions/Effects/BlendMode.hpp>

namespace RuvoDesignKit {

using Platform::RichText::Color;

SurfaceTreatment InputFieldLook::treatment(Platform::Views::ColorScheme scheme, bool isEnabled,
                                           bool showsValidationError) const {
    SurfaceTreatment treatment;
    treatment.append(conditionalInputBackground(isEnabled, showsValidationError));
    if (!isEnabled && !showsValidationError) {
        SurfaceTreatment fill;
        fill.add(SurfaceFill{SurfacePaint{AppColor::Button::disabled(), std::nullopt}, 1, SurfaceShape{}});
        treatment.add(SurfaceLayer{std::move(fill.steps), 0, RuvoUIExtensions::adaptiveBlendMode(scheme)});
    }
    if (showsValidationError) {
        // The error takes the well's place: a tint and a border in the error colour.
        treatment.add(SurfaceFill{SurfacePaint{AppColor::validationError(), std::nullopt}, validationTintOpacity,
                                  SurfaceShape{cornerRadius}});
        treatment.append(strokeBorder(AppColor::validationError(), cornerRadius, validationBorderWidth).treatment());
        return treatment;
    }
    // The border brings the rounded clip with it.
    treatment.append(strokeBorder(Color::sRGB(0, 0, 0, isEnabled ? 0.1 : 0), cornerRadius, borderWidth).treatment());
    return treatment;
}

Color inputFieldPlaceholderColor(bool isEnabled, bool isFocused) {
    return isEnabled || isFocused ? AppColor::Text::secondary() : AppColor::Text::tertiary();
}

const Platform::Views::EnvironmentKey<std::optional<std::string>> ValidationErrorKey::key{
    "RuvoDesignKit.validationError", std::nullopt};
const Platform::Views::EnvironmentKey<bool> ValidationErrorPresentationKey::key{"RuvoDesignKit.showsValidationError",
                                                                                false};

std::optional<std::string> validationError(const Platform::Views::EnvironmentValues& environment) {
    return environment.get(ValidationErrorKey::key);
}

bool showsValidationError(const Platform::Views::EnvironmentValues& environment) {
    return environment.get(ValidationErrorPresentationKey::key);
}

} // namespace RuvoDesignKit
