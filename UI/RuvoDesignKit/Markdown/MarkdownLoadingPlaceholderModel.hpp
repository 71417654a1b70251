#pragma once

#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <Platform/Views/Size.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace RuvoDesignKit {

/// The skeleton lines shown over a long text while its layout is made: bars one base-font line high, a line and a
/// bit apart, as many as fit the offered height and at least two.
class MarkdownLoadingPlaceholderModel {
public:
    /// The bars' widths as parts of the offered width, repeating.
    static constexpr std::array<double, 5> widthFactors{1.0, 1.0, 0.62, 1.0, 0.74};
    /// Of the primary text colour.
    static constexpr double opacity = 0.07;
    /// Bars past this many are never drawn, whatever the offered height.
    static constexpr std::size_t maximumBarCount = 10000;

    explicit MarkdownLoadingPlaceholderModel(const MarkdownStyle& style);

    [[nodiscard]] double barHeight() const noexcept { return barHeight_; }
    [[nodiscard]] double gap() const noexcept { return gap_; }
    /// Bar plus gap.
    [[nodiscard]] double pitch() const noexcept { return barHeight_ + gap_; }

    /// Whole pitches in `height`, at least 2; 2 also when the pitch is 0 or less or the height is not finite.
    [[nodiscard]] std::size_t barCount(double height) const noexcept;
    /// The width of every bar for the offered size, top to bottom.
    [[nodiscard]] std::vector<double> barWidths(Platform::Views::Size offered) const;

private:
    double barHeight_;
    double gap_;
};

} // namespace RuvoDesignKit
