#pragma once

#include <RuvoHarness/Model/Model.hpp>

namespace RuvoHarnessGateway {

/// Whether a model of the responses wire takes explicit prompt-cache breakpoints: "gpt" models from 5.6 on, and
/// unversioned ones named "astra", "sol", "terra" or "luna".
struct OpenAIResponsesCompat {
    bool supportsExplicitPromptCache = false;

    explicit OpenAIResponsesCompat(const RuvoHarness::Model& model);

    friend bool operator==(const OpenAIResponsesCompat&, const OpenAIResponsesCompat&) = default;
};

} // namespace RuvoHarnessGateway
