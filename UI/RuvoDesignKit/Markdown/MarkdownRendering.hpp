#pragma once

namespace RuvoDesignKit {

/// Natural height, or inside a vertical scroll view.
enum class MarkdownLayout { intrinsic, scrollable };

/// A reply still arriving (`active`) or over, or a finished text. Two streaming values are equal when their flags
/// are; a streaming value never equals `rendered`.
class MarkdownRendering {
public:
    [[nodiscard]] static constexpr MarkdownRendering streaming(bool active) { return {true, active}; }
    [[nodiscard]] static constexpr MarkdownRendering rendered() { return {false, false}; }

    [[nodiscard]] constexpr bool isStreaming() const noexcept { return streaming_; }
    /// Only meaningful while streaming.
    [[nodiscard]] constexpr bool isActive() const noexcept { return active_; }

    friend constexpr bool operator==(MarkdownRendering, MarkdownRendering) = default;

private:
    constexpr MarkdownRendering(bool streaming, bool active) : streaming_(streaming), active_(active) {}

    bool streaming_;
    bool active_;
};

} // namespace RuvoDesignKit
