/*
 * Shared helpers for tests that run tools or turns: the card's tool name, a wait for another
 * thread, and a ready-made execution context.
 */
#pragma once

#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/Model.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <Platform/Foundation/URL.hpp>

#include <functional>
#include <memory>
#include <thread>

namespace RuvoHarnessAdapterTests {

/// The tool name the tests give the confirmation card.
inline constexpr const char* cardTool = "mcp_sparrowick_clean_up";

// Has no time limit, so a condition that never becomes true hangs the test instead of failing it.
// The condition runs repeatedly on the calling thread and must read shared state in a thread-safe
// way.
inline void waitUntil(const std::function<bool()>& ready) {
    while (!ready()) {
        std::this_thread::yield();
    }
}

/// A batch context over an empty registry; the tools under test never read it.
inline RuvoHarness::ToolExecutionContext toolContext() {
    using namespace RuvoHarness;
    // Session state, interruption signal and registry are new on each call, so tests do not share
    // them through the context.
    return ToolExecutionContext(Platform::Foundation::URL::fileURL("/work", true), "session-1",
                                Model(ModelVendor::anthropic, "model-x", 200000), std::make_shared<ToolSessionState>(),
                                {}, nullptr, std::make_shared<InterruptionSignal>(), std::make_shared<ToolRegistry>(),
                                nullptr,
                                std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
}

} // namespace RuvoHarnessAdapterTests
