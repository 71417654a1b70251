#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>

#include <string>
#include <string_view>

// The texts every tool shares: a call that ended cancelled, and the skill host's text of any failure.
namespace AgentAbilitiesCore::AllToolsTexts {

inline constexpr std::string_view cancelledText =
    "cancelled: the request stopped before it finished \u2014 the user declined on Sparrowick's card, stopped the "
    "reply or wrote a new message. Nothing was removed. A cancelled scan leaves no result: scan again before you use "
    "a scan_id.";

/// The skill host's text of `failure` for the model.
[[nodiscard]] std::string rSkillFailureText(const CapabilityFailure& failure);

} // namespace AgentAbilitiesCore::AllToolsTexts
