#pragma once

#include <string_view>

namespace RuvoHarness {

/// The finish reasons of the OpenAI wires that the harness compares with.
namespace OpenAIFinishReason {

/// The reply was cut at the request's output-token limit.
inline constexpr std::string_view length = "length";

} // namespace OpenAIFinishReason

} // namespace RuvoHarness
