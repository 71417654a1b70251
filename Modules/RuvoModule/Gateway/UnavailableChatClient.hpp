#pragma once

#include <RuvoHarness/Model/APIClient.hpp>

namespace RuvoModule {

/// The chat's model client when the gateway cannot be reached safely: every call fails at once with the request
/// failure "The chat has no model client", sending nothing.
class UnavailableChatClient final : public RuvoHarness::APIClient {
public:
    [[nodiscard]] Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    streamMessage(RuvoHarness::APIMessageRequest request) override;
};

} // namespace RuvoModule
