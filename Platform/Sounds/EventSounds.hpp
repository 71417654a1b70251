#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace Platform::Sounds {

/// The event sound of the freedesktop sound theme that stands for each interface sound name, as (name, event id).
[[nodiscard]] std::span<const std::pair<std::string_view, std::string_view>> eventSoundTable();

/// The event id for `name`, matched exactly; none for a name outside the table.
[[nodiscard]] std::optional<std::string_view> eventSoundID(std::string_view name);

} // namespace Platform::Sounds
