/*
 * Keys for recorded inference content as JSON text: the details event can carry all four, while
 * SpanHandle also writes the two message keys as plain span attributes.
 */
#pragma once

#include <string_view>

namespace RuvoHarness {

/// The attributes of the inference-details event.
struct GenAiInferenceAttrs {
    GenAiInferenceAttrs() = delete;

    static constexpr std::string_view inputMessages = "gen_ai.input.messages";
    static constexpr std::string_view outputMessages = "gen_ai.output.messages";
    static constexpr std::string_view systemInstructions = "gen_ai.system_instructions";
    static constexpr std::string_view toolDefinitions = "gen_ai.tool.definitions";
};

} // namespace RuvoHarness
