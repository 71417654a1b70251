#pragma once

#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>

#include <Platform/RichText/Color.hpp>
#include <Platform/Views/ColorScheme.hpp>
#include <Platform/Views/EnvironmentKey.hpp>
#include <Platform/Views/EnvironmentValues.hpp>

#include <optional>
#include <string>

namespace RuvoDesignKit {

/// The look of the kit's form fields, apart from their text.
struct InputFieldLook {
    double padding = 10;
    double cornerRadius = 12;
    double placeholderPadding = 11;
    std::optional<double> maxHeight;

    static constexpr double minHeight = 18;
    static constexpr double placeholderVerticalInset = 12;
    static constexpr double borderWidth = 0.5;
    static constexpr double validationBorderWidth = 1;
    static constexpr double validationTintOpacity = 0.08;

    [[nodiscard]] double verticalPadding() const { return padding + 2; }
    /// Hairline border, disabled fill (only when no error shows, through the adaptive blend of `scheme`), the
    /// recessed well when enabled (invisible while an error shows), then the rounded clip. While an error shows, a
    /// tint and a border in the error colour take the place of the well and the hairline.
    [[nodiscard]] SurfaceTreatment treatment(Platform::Views::ColorScheme scheme, bool isEnabled,
                                             bool showsValidationError) const;
};

/// The placeholder's colour: secondary when enabled or focused, tertiary otherwise.
[[nodiscard]] Platform::RichText::Color inputFieldPlaceholderColor(bool isEnabled, bool isFocused = false);

/// The text of the validation error that applies below; no field draws it. None by default.
struct ValidationErrorKey {
    static const Platform::Views::EnvironmentKey<std::optional<std::string>> key;
};
/// Whether the fields below show their validation-error look. False by default.
struct ValidationErrorPresentationKey {
    static const Platform::Views::EnvironmentKey<bool> key;
};

[[nodiscard]] std::optional<std::string> validationError(const Platform::Views::EnvironmentValues& environment);
[[nodiscard]] bool showsValidationError(const Platform::Views::EnvironmentValues& environment);

} // namespace RuvoDesignKit
