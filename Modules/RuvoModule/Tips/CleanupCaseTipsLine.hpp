#pragma once

#include <RuvoModule/Tips/CleanupCaseTips.hpp>

#include <functional>

namespace RuvoModule {

/// How tips are fitted into the row, in points: the room before the first tip, the gap before each tip, and each
/// tip's own width as the row measures it.
struct CleanupCaseTipsLine {
    using TipWidth = std::function<double(const CleanupCaseTips::Tip&)>;

    static constexpr double standardLeading = 40.0;
    static constexpr double standardSpacing = 8.0;

    double leading;
    double spacing;
    TipWidth tipWidth;

    /// The row of the chat screen: the standard leading and spacing with the row's own measure.
    [[nodiscard]] static CleanupCaseTipsLine standard(TipWidth tipWidth) {
        return CleanupCaseTipsLine{standardLeading, standardSpacing, std::move(tipWidth)};
    }
};

} // namespace RuvoModule
