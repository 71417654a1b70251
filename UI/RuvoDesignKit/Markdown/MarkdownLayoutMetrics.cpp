/*
 * Combines the eleven metrics into one hash with the platform's hasher, so the struct can key
 * unordered containers.
 */
#include <RuvoDesignKit/Markdown/MarkdownLayoutMetrics.hpp>

#include <Platform/Foundation/Hasher.hpp>

std::size_t std::hash<RuvoDesignKit::MarkdownLayoutMetrics>::operator()(
    const RuvoDesignKit::MarkdownLayoutMetrics& m) const noexcept {
    // Equality compares the same fields, so equal metrics hash alike; a field added here must
    // count in equality too.
    return Platform::Foundation::hashValues(m.codeBlockHeaderHeight, m.codeBlockPadding, m.codeBlockHeaderMinGap,
                                            m.quoteBarWidth, m.quoteBarGap, m.tableCellHorizontalPadding,
                                            m.tableCellVerticalPadding, m.tableCardRing, m.tableTopSpacing,
                                            m.tableCardTopMargin, m.cardCornerRadius);
}
