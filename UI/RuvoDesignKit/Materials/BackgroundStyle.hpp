#pragma once

#include <RuvoDesignKit/Materials/BackgroundMaterialType.hpp>
#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>

#include <optional>

namespace RuvoDesignKit {

/// The treatment `View.backgroundStyle` gives a view: by the material's case, or the plain corner clip alone when
/// there is none. `colorScheme` and `isHovering` are what the private looks read (their environment and the tips'
/// hover flag); the background style itself reads neither.
[[nodiscard]] SurfaceTreatment backgroundStyle(std::optional<BackgroundMaterialType> material, double cornerRadius,
                                               std::optional<double> opacity, bool isClassic, bool isPressed,
                                               Platform::Views::ColorScheme colorScheme, bool isHovering = false);

/// The private looks, with their fields in declaration order after the colour scheme they read.
struct GlassMaterialBackground {
    Platform::Views::ColorScheme colorScheme;
    double cornerRadius;
    [[nodiscard]] SurfaceTreatment treatment() const;
};

struct TipsMaterialBackground {
    Platform::Views::ColorScheme colorScheme;
    double cornerRadius;
    bool isClassic;
    bool isPressed;
    /// View state: false whenever the look is made.
    bool isHovering = false;
    [[nodiscard]] SurfaceTreatment treatment() const;
    /// The opacity of the translucent look's tint.
    [[nodiscard]] double fillOpacity() const;
};

struct UserMessageMaterialBackground {
    Platform::Views::ColorScheme colorScheme;
    double cornerRadius;
    bool isClassic;
    [[nodiscard]] SurfaceTreatment treatment() const;
};

struct RuvoMessageMaterialBackground {
    Platform::Views::ColorScheme colorScheme;
    double cornerRadius;
    bool isClassic;
    [[nodiscard]] SurfaceTreatment treatment() const;
};

struct DynamicInputAndCardBackground {
    Platform::Views::ColorScheme colorScheme;
    double outerCornerRadius;
    double lineWidth;
    bool isClassic;
    [[nodiscard]] SurfaceTreatment treatment() const;
};

/// A border just inside a view's edge, in a colour or cut from a material, along a rounded rectangle of
/// `cornerRadius` or along `shape`. Exactly one of `color` and `material` is set.
struct StrokeBorderViewModifier {
    std::optional<Platform::RichText::Color> color;
    std::optional<SurfaceShape> shape;
    std::optional<BackgroundMaterialType> material;
    double cornerRadius = 0;
    double lineWidth = 0;
    std::optional<double> opacity;

    /// How far inside the edge a colour stroke's centre lies: 0.5 below a width of 1, else half the width.
    [[nodiscard]] double colorInset() const { return lineWidth < 1 ? 0.5 : lineWidth / 2; }
    [[nodiscard]] SurfaceTreatment treatment() const;

    friend bool operator==(const StrokeBorderViewModifier&, const StrokeBorderViewModifier&) = default;
};

[[nodiscard]] StrokeBorderViewModifier strokeBorder(const Platform::RichText::Color& color, double cornerRadius,
                                                    double lineWidth);
[[nodiscard]] StrokeBorderViewModifier strokeBorder(const Platform::RichText::Color& color, double cornerRadius,
                                                    SurfaceShape shape, double lineWidth);
[[nodiscard]] StrokeBorderViewModifier strokeBorder(BackgroundMaterialType material, double cornerRadius,
                                                    double lineWidth, std::optional<double> opacity);
[[nodiscard]] StrokeBorderViewModifier strokeBorder(BackgroundMaterialType material, double cornerRadius,
                                                    SurfaceShape shape, double lineWidth);

/// The recessed well behind an editable input: nothing at all when disabled; drawn at opacity 0 while a validation
/// error shows.
[[nodiscard]] SurfaceTreatment conditionalInputBackground(bool isEnabled, bool showsValidationError);

/// The size of the "TestBackground" picture `applyTestBackground(if:)` puts behind a view.
inline constexpr double testBackgroundWidth = 800;
inline constexpr double testBackgroundHeight = 400;

} // namespace RuvoDesignKit
