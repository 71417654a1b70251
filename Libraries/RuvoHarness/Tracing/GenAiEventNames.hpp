/*
 * Gives SpanHandle::recordInferenceOperationDetails the name of the one event it adds for an
 * inference.
 */
#pragma once

#include <string_view>

namespace RuvoHarness {

struct GenAiEventNames {
    GenAiEventNames() = delete;

    static constexpr std::string_view inferenceOperationDetails = "gen_ai.client.inference.operation.details";
};

} // namespace RuvoHarness
