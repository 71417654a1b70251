#pragma once

#include <RuvoHarness/Engine/DeviceInformation.hpp>
#include <RuvoHarness/Engine/MessageRequest.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>

#include <optional>

namespace RuvoHarness {

/// The user message of a submitted request: the skill block first (when the request carries a skill), then the
/// text (when present and not empty), then one block per attachment in order; stamped with source user, the
/// harness version and the engine's device when it has one; a new identity, the current time, no usage.
[[nodiscard]] ConversationMessage makeSubmissionMessage(const MessageRequest& request,
                                                        const std::optional<DeviceInformation>& device);

} // namespace RuvoHarness
