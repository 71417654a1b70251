/*
 * Combines all five fields of the state, the same ones its defaulted equality compares, into one
 * hash value.
 */
#include <RuvoHarness/Engine/ContextWindowState.hpp>

#include <Platform/Foundation/Hasher.hpp>

std::size_t
std::hash<RuvoHarness::ContextWindowState>::operator()(const RuvoHarness::ContextWindowState& state) const noexcept {
    return Platform::Foundation::hashValues(state.estimatedTokens, state.contextWindow, state.autoCompactThreshold,
                                            state.lastTurnUsage, state.messageCount);
}
