#pragma once

#include <RuvoHarnessGateway/Clients/ReasoningEffort.hpp>

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Routines the wire encoders and adapters share for prompt caching and reasoning.
namespace RuvoHarnessGateway {

/// {"type": "ephemeral"}, the value of every "cache_control"; made once.
[[nodiscard]] const RuvoHarness::JSONValue& ephemeralCacheControl();

/// The thinking budget of an effort (compared exactly): minimal 1024, low 2048, medium 4096, high 8192, xhigh 16384,
/// max 24576, anything else 4096.
[[nodiscard]] std::int64_t thinkingBudgetTokens(const ReasoningEffort& effort);

/// The tools with the cache marker on the last one: inside its "function" object when it has one, else at its top
/// level; unchanged when the list is empty or ends in a non-object.
[[nodiscard]] std::vector<RuvoHarness::JSONValue> markingLastToolForCaching(std::vector<RuvoHarness::JSONValue> tools);

/// The index of the last assistant message.
[[nodiscard]] std::optional<std::size_t> lastAssistantIndex(std::span<const RuvoHarness::ConversationMessage> messages);

/// Whether `text` contains any of `phrases` (case-sensitive).
[[nodiscard]] bool containsAny(std::span<const std::string_view> phrases, std::string_view text);

} // namespace RuvoHarnessGateway
