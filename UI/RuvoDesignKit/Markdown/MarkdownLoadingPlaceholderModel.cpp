#include <RuvoDesignKit/Markdown/MarkdownLoadingPlaceholderModel.hpp>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

MarkdownLoadingPlaceholderModel::MarkdownLoadingPlaceholderModel(const MarkdownStyle& style)
    : barHeight_(style.baseFont()->pointSize() * 1.15), gap_(style.baseFont()->pointSize() * 1.3) {}

std::size_t MarkdownLoadingPlaceholderModel::barCount(double height) const noexcept {
    const double quotient = height / pitch();
    if (!(pitch() > 0) || !std::isfinite(quotient)) {
        return 2;
    }
    const double whole = std::floor(quotient);
    if (whole < 2) {
        return 2;
    }
    return whole >= static_cast<double>(maximumBarCount) ? maximumBarCount : static_cast<std::size_t>(whole);
}

std::vector<double> MarkdownLoadingPlaceholderModel::barWidths(Platform::Views::Size offered) const {
    std::vector<double> widths(barCount(offered.height));
    for (std::size_t index = 0; index < widths.size(); ++index) {
        widths[index] = offered.width * widthFactors[index % widthFactors.size()];
    }
    return widths;
}

} // namespace RuvoDesignKit
