#pragma once

#include <string_view>

namespace RuvoHarness {

/// The "gen_ai.system" value each provider adapter reports.
struct GenAiSystem {
    GenAiSystem() = delete;

    static constexpr std::string_view anthropic = "anthropic";
    static constexpr std::string_view openai = "openai";
};

} // namespace RuvoHarness
