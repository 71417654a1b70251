#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace RuvoDesignKit {

/// The buttons a quick-action row can hold; raw values are the case names.
enum class QuickActionKind {
    singleCloseButton,
    groupedCloseButton,
    groupedMuteButton,
    like,
    dislike,
    divider,
    closeButtonWithCancel,
};

constexpr auto rawValues(QuickActionKind) {
    using enum QuickActionKind;
    return std::to_array<std::pair<QuickActionKind, std::string_view>>({
        {singleCloseButton, "singleCloseButton"},
        {groupedCloseButton, "groupedCloseButton"},
        {groupedMuteButton, "groupedMuteButton"},
        {like, "like"},
        {dislike, "dislike"},
        {divider, "divider"},
        {closeButtonWithCancel, "closeButtonWithCancel"},
    });
}

[[nodiscard]] constexpr std::string_view rawValue(QuickActionKind kind) {
    return Platform::Foundation::rawValue(kind);
}

/// The case whose raw value is exactly `text` (case-sensitive); none for any other text.
[[nodiscard]] constexpr std::optional<QuickActionKind> quickActionKind(std::string_view text) {
    return Platform::Foundation::fromRawValue<QuickActionKind>(text);
}

/// How a quick-action row sits over its host: bare, or in the grouped glass container.
enum class QuickActionsBackgroundStyle { empty, groupedContainer };

} // namespace RuvoDesignKit

template <> struct std::hash<RuvoDesignKit::QuickActionKind> {
    std::size_t operator()(RuvoDesignKit::QuickActionKind kind) const noexcept {
        return std::hash<std::string_view>()(RuvoDesignKit::rawValue(kind));
    }
};
