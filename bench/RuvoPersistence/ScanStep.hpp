#pragma once

// A tool step as the store's benchmarks fill a chat with it.

#include <RuvoPersistence/DatabaseAppStorage.hpp>
#include <RuvoPersistence/Records/MessageAggregate.hpp>

#include <cstdint>
#include <string>

namespace ScanStep {

/// Stores a scan's call of `folder` at depth 3, the `index`th of the chat, and its 300-byte result, in `turn` of
/// `chat`.
inline void store(RuvoPersistence::DatabaseAppStorage& storage,
                  const RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>& chat,
                  const RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>& turn, int index,
                  const std::string& folder) {
    using namespace RuvoDomain;
    const auto id = [] { return Phantom<AnyChatMessage, UUID>(UUID::random()); };
    const std::string callID = "call-" + std::to_string(index);
    const ToolParameters parameters{{"path", ToolParameterValue(folder)},
                                    {"depth", ToolParameterValue(std::int64_t{3})}};
    storage.store(ChatMessage<ToolCallReply>(
                      id(), chat, turn,
                      ToolCallReply{"Scanning", ToolCall(Phantom<ToolCall, std::string>(callID),
                                                         RuvoToolID("com.example.cleaner", "scan"), parameters)}),
                  chat);
    storage.store(
        ChatMessage<ToolCallResultReply>(id(), chat, turn,
                                         ToolCallResultReply{ToolCallResult{Phantom<ToolCall, std::string>(callID),
                                                                            ToolCallResult::ExecutionStatus::success,
                                                                            std::string(300, 'r'),
                                                                            parameters,
                                                                            std::nullopt,
                                                                            {},
                                                                            std::nullopt}}),
        chat);
}

} // namespace ScanStep
