#pragma once

#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>

namespace RuvoDesignKit {

/// The card surface: the thick material with the card shadow inside and the card tint over it, all at `opacity`, a
/// 0.5-point window border and the corner clip.
struct CardContentStyle {
    double x = 0;
    double y = 0;
    double radius = 0.5;
    double cornerRadius = 0;
    double opacity = 1;

    [[nodiscard]] SurfaceTreatment treatment() const;
    friend bool operator==(const CardContentStyle&, const CardContentStyle&) = default;
};

/// `View.applyCardContentStyle(cornerRadius:opacity:)`.
[[nodiscard]] CardContentStyle applyCardContentStyle(double cornerRadius, double opacity);

} // namespace RuvoDesignKit
