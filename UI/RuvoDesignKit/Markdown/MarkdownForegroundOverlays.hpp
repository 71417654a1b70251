#pragma once

#include <RuvoDesignKit/Markdown/MarkdownTextRange.hpp>

#include <Platform/RichText/Color.hpp>

#include <functional>
#include <vector>

namespace RuvoDesignKit {

/// Foreground colours painted over ranges of a laid-out text by the view that shows it, never written into the text
/// (the reveal fade's paint). Main thread only.
class MarkdownForegroundOverlays {
public:
    struct Overlay {
        MarkdownTextRange range;
        Platform::RichText::Color color;

        friend bool operator==(const Overlay&, const Overlay&) = default;
    };

    /// Paints `color` over `range`, replacing what was painted there before.
    void set(MarkdownTextRange range, const Platform::RichText::Color& color);
    /// Removes the paint within `range`.
    void remove(MarkdownTextRange range);
    void removeAll();

    /// Disjoint, in text order.
    [[nodiscard]] const std::vector<Overlay>& overlays() const noexcept { return overlays_; }

    /// Told after every change, so the view repaints; none to stop.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void cut(MarkdownTextRange range);
    void changed() const;

    std::vector<Overlay> overlays_;
    std::function<void()> onChange_;
};

} // namespace RuvoDesignKit
