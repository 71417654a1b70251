#pragma once

#include <RuvoDesignKit/Materials/BackgroundMaterialType.hpp>

namespace RuvoDesignKit {

/// A key or shortcut shown verbatim as a small recessed keycap: small-button type in the tertiary text colour,
/// padded 5 on the sides, at least 20 × 20, on the recessed material.
struct KeyboardBadgeLook {
    static constexpr double horizontalPadding = 5;
    static constexpr double minimumSide = 20;
    static constexpr double cornerRadius = 6;
    static constexpr BackgroundMaterialType material = BackgroundMaterialType::recessed;
};

} // namespace RuvoDesignKit
