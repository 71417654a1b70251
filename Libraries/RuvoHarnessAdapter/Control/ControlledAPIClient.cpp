/*
 * Puts a model call under the limits and bookkeeping of a `TurnController`. `streamMessage` hands
 * back a stream at once and starts a task that owns a `ModelCall`; its `run` asks for the
 * allowance, fetches any held card, and lets `relay` forward the base client's events, against a
 * deadline if time is limited. Completed messages are counted and reported before they are passed
 * on. Whatever ends the call, a refusal included, reaches the consumer through the stream's
 * finish.
 */
#include <RuvoHarnessAdapter/Control/ControlledAPIClient.hpp>

#include <RuvoHarnessAdapter/Control/TurnLimitReached.hpp>

#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskGroup.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <cctype>
#include <exception>
#include <utility>

namespace RuvoHarnessAdapter {

using Platform::Concurrency::AsyncThrowingStream;
using RuvoHarness::APIStreamEvent;
using Stream = AsyncThrowingStream<APIStreamEvent>;

namespace {

/// "toolu_spw_" and a fresh UUID as 32 lower-case hexadecimal digits.
std::string syntheticToolUseID() {
    std::string id = "toolu_spw_";
    for (const char c : Platform::Foundation::UUID::random().uuidString()) {
        if (c != '-') {
            // The cast to unsigned char is needed because `std::tolower` is undefined for negative
            // values other than EOF.
            id.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return id;
}

// One model call with all it needs to outlive the client that started it: shared ownership of the
// base and the controller, its own request, and the producing end of the stream.
struct ModelCall {
    std::shared_ptr<RuvoHarness::APIClient> base;
    std::shared_ptr<TurnController> controller;
    RuvoHarness::APIMessageRequest request;
    Stream::Continuation output;

    void run() {
        // Errors reach the stream only after their catch block has ended and are moved in, so this thread keeps no
        // reference to an error the consumer may already be reading.
        TurnController::Allowance allowance;
        std::exception_ptr refusal;
        try {
            // A throw here means the turn may not call the model again; the base client is then
            // never contacted and no model time is recorded.
            allowance = controller->modelCallAllowance();
        } catch (...) {
            refusal = std::current_exception();
        }
        if (refusal) {
            output.finish(std::move(refusal));
            return;
        }
        // The turn is fixed here and passed to each later controller call, so the tokens and time
        // are booked to the turn that was granted the allowance, however long the call takes.
        const auto turn = allowance.turn;
        const auto card = controller->takeHeldCard(turn);
        if (card) {
            // With a card to replay, the model is asked for text alone; `relay` adds the tool call
            // itself, so the reply carries the card's exact tool and arguments.
            request.toolChoice = RuvoHarness::ToolChoice::none();
        }
        const auto& clock = *controller->clock();
        const auto start = clock.now();
        std::exception_ptr error;
        try {
            // Without a time allowance there is no deadline and the relay runs directly in this
            // task. Otherwise a relay still running when `left` is used up loses to the timer,
            // whose `TurnLimitReached` becomes the stream's error.
            if (allowance.timeLeft) {
                Platform::Concurrency::withTaskGroup<void>([&](Platform::Concurrency::TaskGroup<void>& group) {
                    group.addTask([&] { relay(turn, card); });
                    group.addTask([&clock, left = *allowance.timeLeft] {
                        clock.sleepFor(left);
                        throw TurnLimitReached(TurnLimitReached::Limit::modelTime);
                    });
                    // The first child to end decides; a relay that ends first stops the deadline.
                    (void)group.next();
                    group.cancelAll();
                });
            } else {
                relay(turn, card);
            }
        } catch (...) {
            error = std::current_exception();
        }
        // Time is recorded for failed and timed-out calls too, and before the finish, so a
        // consumer that sees the stream end finds the time already counted.
        controller->recordModelTime(clock.now() - start, turn);
        output.finish(std::move(error));
    }

    void relay(std::int64_t turn, const std::optional<TurnController::HeldCard>& card) {
        auto events = base->streamMessage(request).makeIterator();
        while (auto event = events.next()) {
            const auto* complete = event->ifMessageComplete();
            if (complete == nullptr) {
                output.yield(std::move(*event));
                continue;
            }
            const auto& usage = complete->usage;
            // Cached input counts in full: 100 input, 20 output, 300 cache-read and 50
            // cache-creation tokens are recorded as 470.
            controller->recordTokens(usage.inputTokens + usage.outputTokens + usage.cacheReadInputTokens +
                                         usage.cacheCreationInputTokens,
                                     turn);
            auto message = complete->message;
            auto stopReason = complete->stopReason;
            if (card) {
                message.content.emplace_back(
                    RuvoHarness::ToolUseBlock{syntheticToolUseID(), card->arguments, card->tool});
                // The stop reason has to agree with the added block, so that the reply reads as
                // one that ended in a tool call.
                stopReason = "tool_use";
            }
            // The controller learns of the reply, with any added card call, before the consumer
            // gets it and can start running its tools.
            controller->noteModelReply(message, turn);
            output.yield(APIStreamEvent::messageComplete(std::move(message), usage, std::move(stopReason)));
        }
    }
};

} // namespace

ControlledAPIClient::ControlledAPIClient(std::shared_ptr<RuvoHarness::APIClient> base,
                                         std::shared_ptr<TurnController> controller)
    : base_(std::move(base)), controller_(std::move(controller)) {}

Stream ControlledAPIClient::streamMessage(RuvoHarness::APIMessageRequest request) {
    // The `none` that `run` sets for a held card does not come through here, as that request goes
    // straight to the base client.
    if (request.toolChoice.kind() == RuvoHarness::ToolChoice::Case::none) {
        return base_->streamMessage(std::move(request));
    }
    auto [stream, continuation] = Stream::makeStream(Platform::Concurrency::BufferingPolicy::unbounded());
    // The continuation is copied into the task, not moved, because the termination handler is
    // still to be set on it. The lambda is mutable because `run` may change the request's tool
    // choice.
    const Platform::Concurrency::Task<void> call(
        [modelCall = ModelCall{base_, controller_, std::move(request), continuation}]() mutable { modelCall.run(); });
    continuation.onTermination([call](Platform::Concurrency::StreamTermination) { call.cancel(); });
    return stream;
}

} // namespace RuvoHarnessAdapter
