#pragma once

#include <RuvoHarnessAdapter/Control/TurnController.hpp>

#include <RuvoHarness/Model/APIClient.hpp>

#include <memory>

namespace RuvoHarnessAdapter {

/// A chat's model client under its turn controller: each call first asks for the turn's allowance, races the model
/// time left, counts tokens and model time into the turn, replays a held confirmation card after a text-only reply
/// and reports every completed reply. A text-only request (tool choice `none`) passes untouched.
class ControlledAPIClient final : public RuvoHarness::APIClient {
public:
    ControlledAPIClient(std::shared_ptr<RuvoHarness::APIClient> base, std::shared_ptr<TurnController> controller);

    /// The call runs in a task of its own feeding an unbounded stream; terminating the stream cancels it, and with
    /// it the base call.
    [[nodiscard]] Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    streamMessage(RuvoHarness::APIMessageRequest request) override;

private:
    std::shared_ptr<RuvoHarness::APIClient> base_;
    std::shared_ptr<TurnController> controller_;
};

} // namespace RuvoHarnessAdapter
