#pragma once

#include <RuvoHarness/Engine/CompactorConfig.hpp>
#include <RuvoHarness/Engine/ContextWindowState.hpp>
#include <RuvoHarness/Engine/DeferredToolsConfig.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/Model.hpp>

#include <Platform/Foundation/URL.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {

/// What the engine would send in its next round; nothing is sent to make it.
struct QueryEngineSnapshot {
    Model model;
    /// With preamble and catalogue reminder, as the request would carry it.
    std::optional<std::string> systemPrompt;
    /// The schemas of the callable tools, in registry order.
    std::vector<JSONValue> tools;
    std::int64_t maxTurns = 0;
    std::int64_t maxTokens = 0;
    Platform::Foundation::URL workingDirectory;
    std::optional<DeferredToolsConfig> deferredToolsConfig;
    std::optional<CompactorConfig> compactorConfig;
    ContextWindowState context;
};

} // namespace RuvoHarness
