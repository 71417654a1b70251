#pragma once

#include <RuvoHarness/Engine/ContextWindowState.hpp>
#include <RuvoHarness/Engine/MessageRequest.hpp>
#include <RuvoHarness/Engine/QueryEngine.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/Model.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace RuvoHarnessAdapter {

/// The operations of a query engine that the chat use case relies on; tests drive the use case through their own.
class ChatEngine {
public:
    using EventStream = RuvoHarness::QueryEngine::EventStream;

    virtual ~ChatEngine() = default;

    [[nodiscard]] virtual EventStream submit(RuvoHarness::MessageRequest request) = 0;
    virtual void setMaxTurns(std::int64_t maxTurns) = 0;
    virtual void interrupt(bool force) = 0;
    [[nodiscard]] virtual std::vector<RuvoHarness::ConversationMessage> messages() const = 0;
    [[nodiscard]] virtual RuvoHarness::Model currentModel() const = 0;
    [[nodiscard]] virtual RuvoHarness::ContextWindowState contextState() = 0;

    /// `engine` behind this interface.
    [[nodiscard]] static std::shared_ptr<ChatEngine> wrapping(std::shared_ptr<RuvoHarness::QueryEngine> engine);
};

} // namespace RuvoHarnessAdapter
