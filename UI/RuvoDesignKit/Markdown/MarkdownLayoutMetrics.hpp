#pragma once

#include <cstddef>
#include <functional>

namespace RuvoDesignKit {

/// The geometry of the cards and bars the markdown renderer draws around code blocks, block quotes and tables, in
/// points.
struct MarkdownLayoutMetrics {
    double codeBlockHeaderHeight;
    double codeBlockPadding;
    /// The least gap kept in a code block's header.
    double codeBlockHeaderMinGap;
    /// The bar drawn beside a block quote.
    double quoteBarWidth;
    /// Between the quote bar and the quoted text.
    double quoteBarGap;
    /// Left and right.
    double tableCellHorizontalPadding;
    /// Top and bottom.
    double tableCellVerticalPadding;
    double tableCardRing;
    /// Above a table.
    double tableTopSpacing;
    double tableCardTopMargin;
    double cardCornerRadius;

    static const MarkdownLayoutMetrics standard;

    friend bool operator==(const MarkdownLayoutMetrics&, const MarkdownLayoutMetrics&) = default;
};

inline constexpr MarkdownLayoutMetrics MarkdownLayoutMetrics::standard{40, 15, 20, 3, 10, 15, 10, 1, 10, 5, 17};

} // namespace RuvoDesignKit

template <> struct std::hash<RuvoDesignKit::MarkdownLayoutMetrics> {
    std::size_t operator()(const RuvoDesignKit::MarkdownLayoutMetrics& metrics) const noexcept;
};
