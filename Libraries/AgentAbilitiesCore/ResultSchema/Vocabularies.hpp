#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

// The vocabularies the cleanup documents share; each is written and read as its raw value, and any other text is
// refused.
namespace AgentAbilitiesCore::ResultSchemaV2 {

/// The tick state of a node: all, part or none of it selected.
enum class Selection { selected, mixed, deselected };

constexpr auto rawValues(Selection) {
    return std::to_array<std::pair<Selection, std::string_view>>(
        {{Selection::selected, "selected"}, {Selection::mixed, "mixed"}, {Selection::deselected, "deselected"}});
}

/// A node that groups others, or a single row.
enum class NodeLevel { category, row };

constexpr auto rawValues(NodeLevel) {
    return std::to_array<std::pair<NodeLevel, std::string_view>>(
        {{NodeLevel::category, "category"}, {NodeLevel::row, "row"}});
}

/// The host cleaner's module a scan, clean or run step belongs to.
enum class Module { junkCleanup, applications, heapView, performance, spanView };

constexpr auto rawValues(Module) {
    return std::to_array<std::pair<Module, std::string_view>>({
        {Module::junkCleanup, "junk_cleanup"},
        {Module::applications, "applications"},
        {Module::heapView, "heap_view"},
        {Module::performance, "performance"},
        {Module::spanView, "span_view"},
    });
}

/// The verb of a finished action.
enum class CleanupAction { clean, uninstall, update, move, run, remove };

constexpr auto rawValues(CleanupAction) {
    return std::to_array<std::pair<CleanupAction, std::string_view>>({
        {CleanupAction::clean, "clean"},
        {CleanupAction::uninstall, "uninstall"},
        {CleanupAction::update, "update"},
        {CleanupAction::move, "move"},
        {CleanupAction::run, "run"},
        {CleanupAction::remove, "remove"},
    });
}

/// Every case of a vocabulary, in declaration order.
template <Platform::Foundation::RawTextEnumeration E> [[nodiscard]] constexpr auto allCases() {
    constexpr auto table = rawValues(E{});
    std::array<E, table.size()> cases{};
    for (std::size_t index = 0; index < table.size(); ++index) {
        cases[index] = table[index].first;
    }
    return cases;
}

/// Hashes a vocabulary by its raw text.
struct RawValueHash {
    template <Platform::Foundation::RawTextEnumeration E> std::size_t operator()(E value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Selection> : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::NodeLevel> : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Module> : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::CleanupAction> : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {
};
