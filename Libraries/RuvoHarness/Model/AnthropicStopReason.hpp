#pragma once

#include <string_view>

namespace RuvoHarness {

/// The stop reasons of the Anthropic wire that the harness compares with; a stop reason itself always travels as
/// the provider's raw text.
namespace AnthropicStopReason {

inline constexpr std::string_view endTurn = "end_turn";
/// The reply was cut at the request's output-token limit.
inline constexpr std::string_view maxTokens = "max_tokens";
inline constexpr std::string_view stopSequence = "stop_sequence";
inline constexpr std::string_view toolUse = "tool_use";

} // namespace AnthropicStopReason

} // namespace RuvoHarness
