#pragma once

#include <cstdint>

namespace Platform::RichText {

/// The inline styles of a parsed markdown run, as a set of flags.
class InlinePresentationIntent {
public:
    static const InlinePresentationIntent emphasized;
    static const InlinePresentationIntent stronglyEmphasized;
    static const InlinePresentationIntent code;
    static const InlinePresentationIntent strikethrough;
    /// A line break inside a paragraph that is not a hard break; its run is " ".
    static const InlinePresentationIntent softBreak;
    /// A hard line break; its run is "\n".
    static const InlinePresentationIntent lineBreak;

    constexpr InlinePresentationIntent() noexcept = default;
    constexpr explicit InlinePresentationIntent(std::uint32_t rawValue) noexcept : rawValue_(rawValue) {}

    [[nodiscard]] constexpr std::uint32_t rawValue() const noexcept { return rawValue_; }
    [[nodiscard]] constexpr bool isEmpty() const noexcept { return rawValue_ == 0; }
    /// True when every flag of `other` is set here.
    [[nodiscard]] constexpr bool contains(InlinePresentationIntent other) const noexcept {
        return (rawValue_ & other.rawValue_) == other.rawValue_;
    }
    [[nodiscard]] constexpr InlinePresentationIntent united(InlinePresentationIntent other) const noexcept {
        return InlinePresentationIntent(rawValue_ | other.rawValue_);
    }
    friend constexpr InlinePresentationIntent operator|(InlinePresentationIntent a,
                                                        InlinePresentationIntent b) noexcept {
        return a.united(b);
    }
    friend constexpr bool operator==(InlinePresentationIntent, InlinePresentationIntent) noexcept = default;

private:
    std::uint32_t rawValue_ = 0;
};

inline constexpr InlinePresentationIntent InlinePresentationIntent::emphasized{1U << 0};
inline constexpr InlinePresentationIntent InlinePresentationIntent::stronglyEmphasized{1U << 1};
inline constexpr InlinePresentationIntent InlinePresentationIntent::code{1U << 2};
inline constexpr InlinePresentationIntent InlinePresentationIntent::strikethrough{1U << 5};
inline constexpr InlinePresentationIntent InlinePresentationIntent::softBreak{1U << 6};
inline constexpr InlinePresentationIntent InlinePresentationIntent::lineBreak{1U << 7};

} // namespace Platform::RichText
