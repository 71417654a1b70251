#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform::ModuleKit {

/// What a results screen sorts rows by.
enum class SortingOptionKey { size, itemsCount, name, date };
enum class SortingOptionOrder { descending, ascending };

/// The values a row answers through the sortable-node protocols.
struct SortableNodeAttributes {
    std::int64_t size = 0;
    std::int64_t itemsCount = 0;
    std::string name;
    std::optional<Foundation::Date> date;
};

/// One key the user may sort by; a name key may order equal names by a second, numeric attribute.
struct SortingOption {
    using SecondaryKey = std::int64_t SortableNodeAttributes::*;

    SortingOptionKey key;
    std::optional<SecondaryKey> secondaryKey;

    [[nodiscard]] static SortingOption size() { return {SortingOptionKey::size, std::nullopt}; }
    [[nodiscard]] static SortingOption itemsCount() { return {SortingOptionKey::itemsCount, std::nullopt}; }
    [[nodiscard]] static SortingOption name(std::optional<SecondaryKey> secondaryKey = std::nullopt) {
        return {SortingOptionKey::name, secondaryKey};
    }
    [[nodiscard]] static SortingOption date() { return {SortingOptionKey::date, std::nullopt}; }

    friend bool operator==(const SortingOption&, const SortingOption&) = default;
};

/// The keys a screen offers, the one selected and the orders offered for each.
struct SortingOptions {
    std::vector<SortingOption> options;
    SortingOptionKey selectedKey = SortingOptionKey::size;
    std::vector<SortingOptionOrder> orders = defaultOrderOptions();

    /// Descending first: the largest, most and newest rows lead.
    [[nodiscard]] static std::vector<SortingOptionOrder> defaultOrderOptions() {
        return {SortingOptionOrder::descending, SortingOptionOrder::ascending};
    }

    friend bool operator==(const SortingOptions&, const SortingOptions&) = default;
};

} // namespace Platform::ModuleKit
