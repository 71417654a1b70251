/*
 * Turns a surface name, a corner radius and the current state into a SurfaceTreatment, an ordered
 * list of fills, strokes, shadows, clips and nested layers. backgroundStyle() is the central
 * switch: it hands simple surfaces to the local helpers and those that depend on colour scheme or
 * classic look to the background structs. Borders come from StrokeBorderViewModifier, whose steps
 * are appended to a surface's own; a material border in turn calls backgroundStyle() to obtain the
 * surface it shows. Nothing is drawn here, and the order in which steps are added is part of the
 * result.
 */
#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>

#include <RuvoDesignKit/Cards/CardContentStyle.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>

namespace RuvoDesignKit {

using Platform::RichText::Color;
using Platform::Views::ColorScheme;
using RuvoUIExtensions::BlendMode;

namespace {

Color black(double alpha = 1) {
    return Color::sRGB(0, 0, 0, alpha);
}
Color white(double alpha = 1) {
    return Color::sRGB(1, 1, 1, alpha);
}
Color clear() {
    return Color::sRGB(0, 0, 0, 0);
}

SurfacePaint paint(Color color) {
    return {std::move(color), {}};
}
// An empty scheme leaves the material unpinned; the message and tip surfaces pass dark to pin it
// whatever the current scheme.
SurfacePaint paint(SurfaceMaterial material, std::optional<ColorScheme> scheme = {}) {
    return {material, scheme};
}

SurfaceShape rounded(double radius) {
    return {radius};
}
/// The whole bounds: a background style that fills them.
constexpr SurfaceShape bounds{};

// Differs from inner() only in the last flag, which is false for a shadow cast outside and true
// for one inside.
SurfaceShadow drop(Color color, double opacity, double radius, double x, double y) {
    return {std::move(color), opacity, radius, x, y, false};
}
SurfaceShadow inner(Color color, double opacity, double radius, double x, double y) {
    return {std::move(color), opacity, radius, x, y, true};
}

/// Behind the content: a layer made of `steps`.
SurfaceLayer layer(SurfaceTreatment steps, std::optional<BlendMode> blend = {}, double inset = 0) {
    // Takes the steps out of a finished treatment, so that they become one nested step with its
    // own inset and blend mode.
    return SurfaceLayer{std::move(steps.steps), inset, blend};
}

// The fills and shadows are grouped in a layer behind the content, and the border is appended
// after that layer as steps of the outer treatment.
SurfaceTreatment windowTreatment(double cornerRadius, std::optional<double> opacity) {
    SurfaceTreatment backdrop;
    backdrop.add(SurfaceFill{paint(SurfaceMaterial::thick), 1, bounds});
    backdrop.add(SurfaceFill{paint(clear()), 1, rounded(cornerRadius)});
    backdrop.add(drop(black(), 0.4, 50, 0, 36));
    backdrop.add(drop(black(), 0.3, 0.5, 0, 0));
    // Without an opacity this tint is fully transparent and the thick material shows alone; 0.5
    // would lay the tint over it at half strength. The card surface treats a missing opacity the
    // other way, as 1.
    backdrop.add(SurfaceFill{paint(AppColor::Window::simulant()), opacity.value_or(0), rounded(cornerRadius)});
    backdrop.add(SurfaceClip{adaptiveShape(cornerRadius)});

    SurfaceTreatment treatment;
    treatment.add(layer(std::move(backdrop)));
    treatment.append(strokeBorder(AppColor::Stroke::window(), cornerRadius, 0.5).treatment());
    return treatment;
}

// Fill and clip share one radius, so content is cut along the same outline as the material behind
// it.
SurfaceTreatment materialFill(SurfaceMaterial material, double cornerRadius) {
    SurfaceTreatment treatment;
    treatment.add(SurfaceFill{paint(material), 1, rounded(cornerRadius)});
    treatment.add(SurfaceClip{rounded(cornerRadius)});
    return treatment;
}

// The two inner shadows have opposite vertical offsets, -1 for white and 1 for black, which lights
// one horizontal edge and darkens the other, so the surface looks sunk in.
SurfaceTreatment recessedTreatment(double cornerRadius) {
    SurfaceTreatment treatment;
    treatment.add(SurfaceFill{paint(AppColor::Window::recessed()), 1, bounds});
    treatment.add(inner(white(), 0.25, 1, 0, -1));
    treatment.add(inner(black(), 0.5, 1, 0, 1));
    treatment.add(SurfaceClip{rounded(cornerRadius)});
    return treatment;
}

SurfaceTreatment attachmentTreatment() {
    // This radius is fixed: the cornerRadius given to backgroundStyle() has no effect on an
    // attachment.
    constexpr double radius = 12;
    SurfaceTreatment treatment;
    treatment.add(SurfaceFill{paint(AppColor::Window::attachment()), 1, bounds});
    // The border's steps end with a clip to the same radius, so no separate clip is added. The
    // shadow comes after that clip.
    treatment.append(strokeBorder(AppColor::Stroke::attachment(), radius, 0.5).treatment());
    treatment.add(drop(AppColor::Shadow::attachment(), 1, 0.25, 0, 1.5));
    return treatment;
}

ColorScheme dark = ColorScheme::dark;

} // namespace

SurfaceTreatment GlassMaterialBackground::treatment() const {
    SurfaceTreatment treatment;
    // The scheme selects the material itself here, not a tint over it.
    const auto material = colorScheme == dark ? SurfaceMaterial::windowBackground : SurfaceMaterial::menu;
    treatment.add(SurfaceVisualEffect{material, 1, 1.0});
    treatment.add(SurfaceClip{rounded(cornerRadius)});
    return treatment;
}

// Pressing wins over hovering in both schemes. In dark, a pressed tip falls back to the resting
// 0.4 even under the pointer; in light, pressed gives 0.25, hovering 0.6 and resting 0.15.
double TipsMaterialBackground::fillOpacity() const {
    if (colorScheme == dark) {
        return !isPressed && isHovering ? 0.8 : 0.4;
    }
    return isPressed ? 0.25 : isHovering ? 0.6 : 0.15;
}

SurfaceTreatment TipsMaterialBackground::treatment() const {
    const bool isDark = colorScheme == dark;
    SurfaceTreatment treatment;
    // The classic look reacts to hovering through its fill colour and does not read isPressed.
    if (isClassic) {
        const auto fill = isDark ? (isHovering ? AppColor::Fills::white10() : AppColor::Fills::white7())
                                 : (isHovering ? AppColor::Fills::black10() : AppColor::Fills::black5());
        treatment.add(SurfaceFill{paint(fill), 1, bounds});
        treatment.add(SurfaceClip{rounded(cornerRadius)});
        // In light both shadows are painted in a clear colour and so don't show, yet the steps are
        // the same in number and order in both schemes.
        treatment.add(drop(isDark ? black() : clear(), isDark ? 0.15 : 1, 1.5, 0, 1));
        treatment.add(drop(isDark ? black() : clear(), isDark ? 0.1 : 1, 0.5, 0, 1));
        treatment.add(SurfaceStroke{paint(isDark ? AppColor::Fills::white7() : AppColor::Fills::black5()), 1,
                                    SurfaceShape{cornerRadius, 0.25}, 0.5, true});
        treatment.add(SurfaceHover{});
        return treatment;
    }
    // The content is set to the dark scheme even when the current one is light, matching the
    // material below, which is also pinned to dark.
    treatment.add(SurfaceContentScheme{dark});
    SurfaceTreatment background;
    background.add(
        SurfaceFill{paint(isDark ? SurfaceMaterial::thin : SurfaceMaterial::thick, dark), 1, rounded(cornerRadius)});
    // This tint over the material carries the hover and press feedback, since its opacity comes
    // from fillOpacity().
    background.add(SurfaceFill{
        paint(isDark ? RuvoDesignKitAsset::Colors::Window::userMessageDarkMode.declarativeColor() : black()),
        fillOpacity(), rounded(cornerRadius)});
    background.add(inner(isDark ? black() : white(), 0.25, 0.25, 0, 0));
    if (isDark) {
        background.add(drop(black(), 0.2, 22, 0, 7));
    } else {
        background.add(drop(black(), 0.2, 15, 0, 5));
        background.add(drop(black(), 0.12, 0.5, 0, 0));
    }
    background.append(strokeBorder(isDark ? white(0.1) : black(0.15), cornerRadius, 0.25).treatment());
    // The whole background is blended as one layer, lightening in dark and darkening in light. The
    // content is outside that layer, so the blend mode is not applied to it.
    treatment.add(layer(std::move(background), isDark ? BlendMode::plusLighter : BlendMode::plusDarker));
    treatment.add(SurfaceClip{rounded(cornerRadius)});
    treatment.add(SurfaceHover{});
    return treatment;
}

SurfaceTreatment UserMessageMaterialBackground::treatment() const {
    const bool isDark = colorScheme == dark;
    SurfaceTreatment treatment;
    if (isClassic) {
        // One colour serves both fill and border, so the border shows only as the place where the
        // two overlap.
        const auto fill = isDark ? AppColor::Fills::white7() : AppColor::Fills::black5();
        treatment.add(SurfaceFill{paint(fill), 1, bounds});
        treatment.append(strokeBorder(fill, cornerRadius, 0.5).treatment());
        treatment.add(SurfaceClip{rounded(cornerRadius)});
        return treatment;
    }
    SurfaceTreatment background;
    background.add(
        SurfaceFill{paint(isDark ? SurfaceMaterial::thin : SurfaceMaterial::thick, dark), 1, rounded(cornerRadius)});
    // Only dark adds a tint, at a fixed 0.2; in light the thick material stands without one.
    if (isDark) {
        background.add(SurfaceFill{paint(RuvoDesignKitAsset::Colors::Window::userMessageDarkMode.declarativeColor()),
                                   0.2, rounded(cornerRadius)});
    }
    background.add(drop(black(), 0.4, 50, 0, 36));
    background.add(drop(black(), 0.3, 0.5, 0, 0));
    background.append(
        strokeBorder(RuvoDesignKitAsset::Colors::Stroke::userMessage.declarativeColor(), cornerRadius, 0.5)
            .treatment());
    // Unlike the tips surface, this one blends with plusLighter in both schemes.
    treatment.add(layer(std::move(background), BlendMode::plusLighter));
    treatment.add(SurfaceClip{rounded(cornerRadius)});
    return treatment;
}

SurfaceTreatment RuvoMessageMaterialBackground::treatment() const {
    if (!isClassic) {
        // Outside the classic look this is exactly the window surface. No opacity is passed, so
        // the window's tint stays transparent.
        return backgroundStyle(BackgroundMaterialType::window, cornerRadius, std::nullopt, false, false, colorScheme);
    }
    const bool isDark = colorScheme == dark;
    SurfaceTreatment treatment;
    treatment.add(
        SurfaceFill{paint(isDark ? AppColor::Fills::charcoalBackground() : AppColor::Fills::white()), 1, bounds});
    treatment.add(SurfaceStroke{paint(isDark ? AppColor::Fills::white7() : AppColor::Fills::black20()), 1,
                                rounded(cornerRadius), 0.5, true});
    treatment.add(SurfaceClip{rounded(cornerRadius)});
    return treatment;
}

SurfaceTreatment DynamicInputAndCardBackground::treatment() const {
    const bool isDark = colorScheme == dark;
    // Taking the rim width off the outer radius keeps the two curves concentric: an outer radius
    // of 20 with a rim of 5 gives an inner radius of 15.
    const double innerRadius = outerCornerRadius - lineWidth;
    SurfaceTreatment treatment;
    // The content is padded by the same width that insets the panel layer below, so it sits on the
    // panel and not on the rim. Change the two together.
    treatment.add(SurfacePadding{lineWidth});

    SurfaceTreatment panel;
    SurfaceTreatment background;
    if (isClassic) {
        panel.add(SurfaceFill{paint(isDark ? AppColor::Fills::macGray() : AppColor::Fills::white()), 1, bounds});
        panel.add(SurfaceStroke{paint(white(0.2)), 1, rounded(innerRadius), 0.5, false});
        panel.add(SurfaceClip{rounded(innerRadius)});
        // The outer fill shows as the rim around the inset panel. It is opaque in dark and 0.6 in
        // light, where whatever lies behind comes through.
        background.add(SurfaceFill{paint(isDark ? AppColor::Fills::charcoalBackground() : AppColor::Fills::white()),
                                   isDark ? 1 : 0.6, rounded(outerCornerRadius)});
        background.add(SurfaceStroke{paint(AppColor::Fills::black10()), 1, rounded(outerCornerRadius), 0.5, false});
        background.add(layer(std::move(panel), std::nullopt, lineWidth));
        background.append(strokeBorder(AppColor::Fills::white7(), outerCornerRadius, 0.5).treatment());
        treatment.add(layer(std::move(background)));
        return treatment;
    }
    panel.add(SurfaceFill{paint(AppColor::Window::card()), 1, bounds});
    panel.add(SurfaceStroke{paint(white(0.2)), 1, rounded(innerRadius), 0.5, false});
    panel.add(SurfaceClip{rounded(innerRadius)});
    // Added after the panel's clip, which is there to cut the fill and the inner stroke.
    panel.add(drop(AppColor::Shadow::card(), 1, 1, 0, 0));
    background.add(SurfaceFill{paint(SurfaceMaterial::thick), 1, rounded(outerCornerRadius)});
    background.add(layer(std::move(panel), std::nullopt, lineWidth));
    treatment.add(layer(std::move(background)));
    // With a lineWidth of 5 the inset is 2.5, so the stroke covers the rim from 0 to 5 and stops
    // where the panel begins.
    treatment.add(SurfaceStroke{paint(AppColor::Stroke::window()), 0.2, SurfaceShape{outerCornerRadius, lineWidth / 2},
                                lineWidth, true});
    treatment.add(SurfaceClip{adaptiveShape(outerCornerRadius)});
    treatment.append(strokeBorder(AppColor::Stroke::window(), outerCornerRadius, 0.5).treatment());
    return treatment;
}

// Not every surface reads every argument: opacity matters only to window and card, isPressed and
// isHovering only to tips, and isClassic only to tips, the two messages and the dynamic card.
SurfaceTreatment backgroundStyle(std::optional<BackgroundMaterialType> material, double cornerRadius,
                                 std::optional<double> opacity, bool isClassic, bool isPressed, ColorScheme colorScheme,
                                 bool isHovering) {
    // No material still means rounded content: the clip stays, only the painting is left out.
    if (!material) {
        SurfaceTreatment clipOnly;
        clipOnly.add(SurfaceClip{rounded(cornerRadius)});
        return clipOnly;
    }
    // Case names and material names don't match one to one: thin is filled with
    // SurfaceMaterial::thick, and input with ultraThin.
    switch (*material) {
    case BackgroundMaterialType::input:
        return materialFill(SurfaceMaterial::ultraThin, cornerRadius);
    case BackgroundMaterialType::window:
        return windowTreatment(cornerRadius, opacity);
    case BackgroundMaterialType::card:
        return applyCardContentStyle(cornerRadius, opacity.value_or(1)).treatment();
    case BackgroundMaterialType::thin:
        return materialFill(SurfaceMaterial::thick, cornerRadius);
    case BackgroundMaterialType::recessed:
        return recessedTreatment(cornerRadius);
    case BackgroundMaterialType::glass:
        return GlassMaterialBackground{colorScheme, cornerRadius}.treatment();
    case BackgroundMaterialType::attachment:
        return attachmentTreatment();
    case BackgroundMaterialType::dynamicInputAndCard:
        // The 5 is the rim width, which also becomes the padding of the content.
        return DynamicInputAndCardBackground{colorScheme, cornerRadius, 5, isClassic}.treatment();
    case BackgroundMaterialType::tips:
        return TipsMaterialBackground{colorScheme, cornerRadius, isClassic, isPressed, isHovering}.treatment();
    case BackgroundMaterialType::userMessage:
        return UserMessageMaterialBackground{colorScheme, cornerRadius, isClassic}.treatment();
    case BackgroundMaterialType::ruvoMessage:
        return RuvoMessageMaterialBackground{colorScheme, cornerRadius, isClassic}.treatment();
    }
    // Every enumerator returns above, so this is reached only by a value cast from outside the
    // enum, which gets an empty treatment.
    return {};
}

// Colour is tested first, so a border with both a colour and a material is drawn in the colour.
// With neither, the treatment is empty and the content is left as it is, not even clipped.
SurfaceTreatment StrokeBorderViewModifier::treatment() const {
    SurfaceTreatment treatment;
    const double inset = colorInset();
    if (color) {
        const SurfacePaint strokePaint{*color, {}};
        if (shape) {
            auto outline = *shape;
            // The border's inset is added to the one the shape already has: a shape inset by 2
            // with a colour inset of 0.25 is stroked at 2.25. The caller's shape is copied first
            // and stays unchanged.
            outline.inset += inset;
            treatment.add(SurfaceStroke{strokePaint, opacity.value_or(1), outline, lineWidth, true});
            return treatment;
        }
        treatment.add(
            SurfaceStroke{strokePaint, opacity.value_or(1), SurfaceShape{cornerRadius, inset}, lineWidth, true});
        // Only a border along the plain corner radius clips the content; one along a caller's
        // shape leaves clipping to the caller.
        treatment.add(SurfaceClip{adaptiveShape(cornerRadius)});
        return treatment;
    }
    if (!material) {
        return treatment;
    }
    // The material ring is the material's own surface seen through a stroke mask; the mask lies flush with the
    // edge (inset by exactly half the width). Along a caller's shape it follows that shape inset as a colour stroke.
    if (shape) {
        auto outline = *shape;
        outline.inset += inset;
        // The ring's surface is built with a radius of 500 in place of cornerRadius, as the
        // caller's outline decides where it shows. Both material branches build it for the light
        // scheme, neither classic nor pressed.
        auto ring = backgroundStyle(*material, 500, opacity, false, false, Platform::Views::ColorScheme::light);
        treatment.add(SurfaceMaterialStroke{std::move(ring.steps), outline, lineWidth, false});
        return treatment;
    }
    SurfaceTreatment ring;
    ring.add(SurfaceFill{paint(clear()), 1, rounded(cornerRadius)});
    ring.append(backgroundStyle(*material, cornerRadius, opacity, false, false, Platform::Views::ColorScheme::light));
    treatment.add(
        SurfaceMaterialStroke{std::move(ring.steps), adaptiveShape(cornerRadius, lineWidth / 2), lineWidth, false});
    return treatment;
}

// The values fill the modifier by position: colour, shape, material, corner radius, line width,
// opacity. The colour forms leave the opacity empty, which treatment() reads as 1.
StrokeBorderViewModifier strokeBorder(const Color& color, double cornerRadius, double lineWidth) {
    return {color, std::nullopt, std::nullopt, cornerRadius, lineWidth, std::nullopt};
}

StrokeBorderViewModifier strokeBorder(const Color& color, double cornerRadius, SurfaceShape shape, double lineWidth) {
    return {color, shape, std::nullopt, cornerRadius, lineWidth, std::nullopt};
}

StrokeBorderViewModifier strokeBorder(BackgroundMaterialType material, double cornerRadius, double lineWidth,
                                      std::optional<double> opacity) {
    return {std::nullopt, std::nullopt, material, cornerRadius, lineWidth, opacity};
}

// This form takes no opacity, so the material falls back to its own default: 0 for the window's
// tint and 1 for a card.
StrokeBorderViewModifier strokeBorder(BackgroundMaterialType material, double cornerRadius, SurfaceShape shape,
                                      double lineWidth) {
    return {std::nullopt, shape, material, cornerRadius, lineWidth, std::nullopt};
}

// Gives the same fill and inner shadows as the recessed surface, but as a layer behind the content
// and without a clip, so rounding is left to the caller. A disabled background has no steps at
// all.
SurfaceTreatment conditionalInputBackground(bool isEnabled, bool showsValidationError) {
    SurfaceTreatment treatment;
    if (!isEnabled) {
        return treatment;
    }
    SurfaceTreatment well;
    well.add(SurfaceFill{paint(AppColor::Window::recessed()), 1, bounds});
    well.add(inner(white(), 0.25, 1, 0, -1));
    well.add(inner(black(), 0.5, 1, 0, 1));
    auto background = layer(std::move(well));
    // A validation error hides the layer but keeps it in the list, so the treatment has one step
    // whether or not the error shows.
    background.opacity = showsValidationError ? 0 : 1;
    treatment.add(std::move(background));
    return treatment;
}

} // namespace RuvoDesignKit
