#pragma once

#include <RuvoDesignKit/Markdown/MarkdownTextRange.hpp>

#include <Platform/RichText/Color.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace RuvoDesignKit {

/// What the reveal fade paints on: a laid-out text whose foreground it can override for a while without changing
/// the text. Ranges are in UTF-16 units.
class MarkdownFadeTarget {
public:
    /// One stretch of equal foreground colour; none where the text has no colour of its own.
    struct ColorRun {
        MarkdownTextRange range;
        std::optional<Platform::RichText::Color> color;

        friend bool operator==(const ColorRun&, const ColorRun&) = default;
    };

    virtual ~MarkdownFadeTarget() = default;

    [[nodiscard]] virtual std::size_t textLength() const = 0;
    /// The foreground colour runs of the text within `range`, clipped to it, in order.
    [[nodiscard]] virtual std::vector<ColorRun> foregroundRuns(MarkdownTextRange range) const = 0;
    /// Paints `color` over `range`, over what was painted there before.
    virtual void setTemporaryForeground(MarkdownTextRange range, const Platform::RichText::Color& color) = 0;
    virtual void removeTemporaryForeground(MarkdownTextRange range) = 0;
};

} // namespace RuvoDesignKit
