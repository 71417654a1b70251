#include <RuvoDesignKit/Tokens/SoundEffect.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <utility>

namespace RuvoDesignKit {

// Found by argument-dependent lookup from the raw-value helpers, so outside the unnamed namespace.
constexpr auto rawValues(SoundEffect::Case) {
    return std::to_array<std::pair<SoundEffect::Case, std::string_view>>({
        {SoundEffect::messageSent, "messageSent"},
        {SoundEffect::voiceInputStart, "voiceInputStart"},
        {SoundEffect::voiceInputEnd, "voiceInputEnd"},
        {SoundEffect::reloadTips, "reloadTips"},
        {SoundEffect::like, "like"},
        {SoundEffect::dislike, "dislike"},
        {SoundEffect::pushNotification, "pushNotification"},
        {SoundEffect::error, "error"},
        {SoundEffect::confirmation, "confirmation"},
        {SoundEffect::success, "success"},
        {SoundEffect::compactFormShow, "compactFormShow"},
        {SoundEffect::compactFormHide, "compactFormHide"},
        {SoundEffect::close, "close"},
        {SoundEffect::open, "open"},
    });
}

namespace {

template <std::size_t... index> constexpr auto casesInOrder(std::index_sequence<index...>) {
    constexpr auto table = rawValues(SoundEffect::Case{});
    return std::array<SoundEffect, sizeof...(index)>{SoundEffect(table[index].first)...};
}

constexpr auto everyCase = casesInOrder(std::make_index_sequence<rawValues(SoundEffect::Case{}).size()>());

constexpr auto preloadedCases = std::to_array<SoundEffect>({
    SoundEffect::messageSent,
    SoundEffect::voiceInputStart,
    SoundEffect::voiceInputEnd,
    SoundEffect::compactFormShow,
    SoundEffect::compactFormHide,
    SoundEffect::success,
    SoundEffect::confirmation,
    SoundEffect::close,
});

} // namespace

std::string_view SoundEffect::rawValue() const {
    return Platform::Foundation::rawValue(value_);
}

std::optional<SoundEffect> SoundEffect::fromRawValue(std::string_view text) {
    if (auto found = Platform::Foundation::fromRawValue<Case>(text)) {
        return SoundEffect(*found);
    }
    return std::nullopt;
}

std::string SoundEffect::name() const {
    std::string name(rawValue());
    // The raw values are ASCII case names.
    if (!name.empty() && name.front() >= 'a' && name.front() <= 'z') {
        name.front() = static_cast<char>(name.front() - 'a' + 'A');
    }
    return name;
}

std::span<const SoundEffect> SoundEffect::allCases() {
    return everyCase;
}

std::span<const SoundEffect> SoundEffect::preloaded() {
    return preloadedCases;
}

} // namespace RuvoDesignKit
