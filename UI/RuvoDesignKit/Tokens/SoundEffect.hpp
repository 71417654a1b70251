#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// A short sound cue of the assistant's interface. Views never play audio themselves: they hand the cue to the
/// environment's `playSound`, and the host's player decides how it sounds.
class SoundEffect {
public:
    enum Case : std::uint8_t {
        messageSent,
        voiceInputStart,
        voiceInputEnd,
        reloadTips,
        like,
        dislike,
        pushNotification,
        error,
        confirmation,
        success,
        compactFormShow,
        compactFormHide,
        close,
        open,
    };

    // Implicit, so that a case reads as a value: `SoundEffect effect = SoundEffect::like;`.
    constexpr SoundEffect(Case value) : value_(value) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] constexpr Case value() const { return value_; }
    /// The case name ("pushNotification").
    [[nodiscard]] std::string_view rawValue() const;
    /// The cue whose raw value is exactly `text`, case included.
    [[nodiscard]] static std::optional<SoundEffect> fromRawValue(std::string_view text);
    /// The raw value with its first character upper-cased ("PushNotification"): the name of the platform's sound.
    [[nodiscard]] std::string name() const;
    /// A hint for players: true for `open` only.
    [[nodiscard]] constexpr bool isShort() const { return value_ == open; }

    /// Every cue, in declaration order.
    [[nodiscard]] static std::span<const SoundEffect> allCases();
    /// The cues a player may load early, in the order to load them.
    [[nodiscard]] static std::span<const SoundEffect> preloaded();

    friend constexpr bool operator==(SoundEffect, SoundEffect) = default;

private:
    Case value_;
};

} // namespace RuvoDesignKit

template <> struct std::hash<RuvoDesignKit::SoundEffect> {
    std::size_t operator()(RuvoDesignKit::SoundEffect effect) const noexcept {
        return std::hash<std::uint8_t>{}(effect.value());
    }
};
