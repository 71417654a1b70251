#pragma once

#include <RuvoDesignKit/Materials/BackgroundMaterialType.hpp>

#include <RuvoUIExtensions/Effects/BlendMode.hpp>

#include <Platform/RichText/Color.hpp>
#include <Platform/Views/ColorScheme.hpp>

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace RuvoDesignKit {

/// The platform materials. Without a blur here each is an opaque fill of the kit's material table (Materials.json).
enum class SurfaceMaterial { ultraThin, thin, thick, windowBackground, menu };

/// What a fill or stroke paints with: a colour, or a material, optionally resolved in a fixed colour scheme.
struct SurfacePaint {
    std::variant<Platform::RichText::Color, SurfaceMaterial> source;
    /// The scheme the paint is resolved in; none: the surface's own.
    std::optional<Platform::Views::ColorScheme> scheme;

    friend bool operator==(const SurfacePaint&, const SurfacePaint&) = default;
};

/// The outline a step follows: the surface's bounds, inset, as a rounded rectangle (radius 0: square corners) or,
/// when `circle`, the largest circle centred in it.
struct SurfaceShape {
    double cornerRadius = 0;
    double inset = 0;
    bool circle = false;

    friend bool operator==(const SurfaceShape&, const SurfaceShape&) = default;
};

/// The shape of `View.adaptiveCornerRadius`: a circle only strictly above 500.
[[nodiscard]] constexpr SurfaceShape adaptiveShape(double radius, double inset = 0) {
    return {radius, inset, radius > 500};
}

/// Fills the shape, behind the content.
struct SurfaceFill {
    SurfacePaint paint;
    double opacity = 1;
    SurfaceShape shape;
    friend bool operator==(const SurfaceFill&, const SurfaceFill&) = default;
};

/// A shadow of what the background holds so far (drop), or inside its last filled shape (inner). y grows down.
struct SurfaceShadow {
    Platform::RichText::Color color;
    double opacity = 1;
    double radius = 0;
    double x = 0;
    double y = 0;
    bool inner = false;
    friend bool operator==(const SurfaceShadow&, const SurfaceShadow&) = default;
};

/// Strokes the shape's outline centred on it with `width`; `overContent` draws it above the content (in a layer it
/// is part of the layer).
struct SurfaceStroke {
    SurfacePaint paint;
    double opacity = 1;
    SurfaceShape shape;
    double width = 0;
    bool overContent = true;
    friend bool operator==(const SurfaceStroke&, const SurfaceStroke&) = default;
};

struct SurfaceStep;

/// A ring cut from another treatment (the material stroke): the treatment, masked by a stroke of `width` along
/// `shape`, drawn over the content and taking no pointer events.
struct SurfaceMaterialStroke {
    std::vector<SurfaceStep> treatment;
    SurfaceShape shape;
    double width = 0;
    bool takesPointerEvents = false;
    friend bool operator==(const SurfaceMaterialStroke&, const SurfaceMaterialStroke&);
};

/// Clips what the steps before it drew and the content (in a layer: only what the layer drew before it).
struct SurfaceClip {
    SurfaceShape shape;
    friend bool operator==(const SurfaceClip&, const SurfaceClip&) = default;
};

/// Draws the content in `scheme`, whatever the environment says.
struct SurfaceContentScheme {
    Platform::Views::ColorScheme scheme;
    friend bool operator==(const SurfaceContentScheme&, const SurfaceContentScheme&) = default;
};

/// Pads the content on every edge; the background grows with it.
struct SurfacePadding {
    double amount = 0;
    friend bool operator==(const SurfacePadding&, const SurfacePadding&) = default;
};

/// A background of its own, behind the content: its steps drawn in the bounds inset by `inset`, clipped only by its
/// own clips, then composited at `opacity` onto what lies behind with `blend` (normal when none).
struct SurfaceLayer {
    std::vector<SurfaceStep> steps;
    double inset = 0;
    std::optional<RuvoUIExtensions::BlendMode> blend;
    /// The opacity of the whole layer.
    double opacity = 1;
    friend bool operator==(const SurfaceLayer&, const SurfaceLayer&);
};

/// The platform view of the visual-effect bridge behind the content, configured once when it is made.
struct SurfaceVisualEffect {
    SurfaceMaterial material;
    int blendingMode = 1;
    double alpha = 1;
    friend bool operator==(const SurfaceVisualEffect&, const SurfaceVisualEffect&) = default;
};

/// Follows the pointer: the look changes while it hovers (animated with the default animation).
struct SurfaceHover {
    friend bool operator==(const SurfaceHover&, const SurfaceHover&) = default;
};

struct SurfaceStep {
    std::variant<SurfaceFill, SurfaceShadow, SurfaceStroke, SurfaceMaterialStroke, SurfaceClip, SurfaceLayer,
                 SurfaceContentScheme, SurfacePadding, SurfaceVisualEffect, SurfaceHover>
        value;
    friend bool operator==(const SurfaceStep&, const SurfaceStep&) = default;
};

inline bool operator==(const SurfaceMaterialStroke& a, const SurfaceMaterialStroke& b) {
    return a.treatment == b.treatment && a.shape == b.shape && a.width == b.width &&
           a.takesPointerEvents == b.takesPointerEvents;
}

inline bool operator==(const SurfaceLayer& a, const SurfaceLayer& b) {
    return a.steps == b.steps && a.inset == b.inset && a.blend == b.blend && a.opacity == b.opacity;
}

/// A surface as data: the ordered steps that put it behind, around and over a view, each wrapping the ones before.
struct SurfaceTreatment {
    std::vector<SurfaceStep> steps;

    template <typename Step> [[nodiscard]] std::vector<Step> all() const {
        std::vector<Step> found;
        for (const auto& step : steps) {
            if (const auto* typed = std::get_if<Step>(&step.value)) {
                found.push_back(*typed);
            }
        }
        return found;
    }
    template <typename Step> void add(Step step) { steps.push_back(SurfaceStep{std::move(step)}); }
    void append(const SurfaceTreatment& other) { steps.insert(steps.end(), other.steps.begin(), other.steps.end()); }
    friend bool operator==(const SurfaceTreatment&, const SurfaceTreatment&) = default;
};

} // namespace RuvoDesignKit

namespace RuvoDesignKit {

/// The name of a material in the kit's material table ("ultraThin").
[[nodiscard]] std::string_view materialName(SurfaceMaterial material);
/// The opaque colour that stands in for `material` in `scheme`, from Materials.json; transparent when the table
/// lacks it.
[[nodiscard]] Platform::RichText::Color materialColor(SurfaceMaterial material, Platform::Views::ColorScheme scheme);

} // namespace RuvoDesignKit
