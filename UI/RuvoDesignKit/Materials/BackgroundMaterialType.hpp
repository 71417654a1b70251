/*
 * Ties each surface case to its text in one compile-time table, from which the case list, both
 * conversions and the hash are drawn. A new case needs a row in that table as well as its
 * enumerator.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace RuvoDesignKit {

/// The named surfaces every bubble, card, input, tip and window is drawn on.
enum class BackgroundMaterialType {
    input,
    window,
    card,
    thin,
    recessed,
    glass,
    attachment,
    dynamicInputAndCard,
    tips,
    userMessage,
    ruvoMessage,
};

// The argument's value is ignored; its type alone selects this overload. Rows stay in enumerator
// order, because allBackgroundMaterialTypes() copies the order of the table, not of the enum.
constexpr auto rawValues(BackgroundMaterialType) {
    using enum BackgroundMaterialType;
    return std::to_array<std::pair<BackgroundMaterialType, std::string_view>>({
        {input, "input"},
        {window, "window"},
        {card, "card"},
        {thin, "thin"},
        {recessed, "recessed"},
        {glass, "glass"},
        {attachment, "attachment"},
        {dynamicInputAndCard, "dynamicInputAndCard"},
        {tips, "tips"},
        {userMessage, "userMessage"},
        {ruvoMessage, "ruvoMessage"},
    });
}

/// Every case, in declaration order.
[[nodiscard]] constexpr auto allBackgroundMaterialTypes() {
    // The size comes from the table at compile time, so eleven rows give eleven cases, and a case
    // without a row would be left out here without an error.
    std::array<BackgroundMaterialType, rawValues(BackgroundMaterialType{}).size()> cases{};
    for (std::size_t index = 0; index < cases.size(); ++index) {
        cases[index] = rawValues(BackgroundMaterialType{})[index].first;
    }
    return cases;
}

[[nodiscard]] constexpr std::string_view rawValue(BackgroundMaterialType material) {
    return Platform::Foundation::rawValue(material);
}

/// The case whose raw value is exactly `text` (case-sensitive).
[[nodiscard]] constexpr std::optional<BackgroundMaterialType> backgroundMaterialType(std::string_view text) {
    return Platform::Foundation::fromRawValue<BackgroundMaterialType>(text);
}

} // namespace RuvoDesignKit

template <> struct std::hash<RuvoDesignKit::BackgroundMaterialType> {
    std::size_t operator()(RuvoDesignKit::BackgroundMaterialType material) const noexcept {
        // Hashes the case's text rather than its number, so equal cases hash equally and
        // reordering the enumerators leaves the hashes unchanged.
        return std::hash<std::string_view>()(RuvoDesignKit::rawValue(material));
    }
};
