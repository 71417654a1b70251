#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// Card and selection behaviour of a tool, read by the chat. The raw values are the case names.
enum class ToolTrait { producesCardResults, showsConfirmationCard, startsWithNothingTicked, changesCardSelection };

constexpr auto rawValues(ToolTrait) {
    return std::to_array<std::pair<ToolTrait, std::string_view>>({
        {ToolTrait::producesCardResults, "producesCardResults"},
        {ToolTrait::showsConfirmationCard, "showsConfirmationCard"},
        {ToolTrait::startsWithNothingTicked, "startsWithNothingTicked"},
        {ToolTrait::changesCardSelection, "changesCardSelection"},
    });
}

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::ToolTrait> {
    std::size_t operator()(AgentAbilitiesCore::ToolTrait value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
