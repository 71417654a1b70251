#pragma once

#include <RuvoDomain/Cards/ConfirmationCard.hpp>

#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <optional>
#include <string>

namespace RuvoComponents {

/// The fixed width of a confirmation card: 380 in the companion form, 480 in the classic one, whatever its texts.
[[nodiscard]] double confirmationCardWidth(RuvoDesignKit::WindowForm form);

/// The options card shows its question only when there is one.
[[nodiscard]] bool optionsCardShowsTitle(const std::string& title);

/// The verb on an option's button, by the option's action; "choose" without one.
[[nodiscard]] std::string optionsCardVerb(const std::optional<RuvoDomain::ConfirmationCard::Row::Action>& action);

} // namespace RuvoComponents
