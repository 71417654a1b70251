/*
 * Stands in for the assistant store in tests, with no reducer behind it: dispatching an action
 * records it and leaves the state as it was. States move solely through publish, which stores the
 * new one and yields it to the streams handed out so far. The stored state also answers getState
 * and opens each new stream. One mutex guards all three members, so a test may publish while other
 * threads subscribe or dispatch.
 */
#pragma once

#include <RuvoApplication/Cards/ConfirmationCardAction.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>
#include <RuvoApplication/Store/VoiceInput.hpp>

#include <DXRedux/StoreType.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace RuvoModule::Testing {

/// A store whose states the test publishes and whose dispatched actions it reads back, by name.
class ScriptedStore final : public DXRedux::StoreType<RuvoApplication::AssistantState> {
public:
    ~ScriptedStore() override {
        std::lock_guard lock(mutex_);
        for (const auto& continuation : continuations_) {
            // Ends the streams still being read, as nothing can publish to them once the store is
            // gone.
            continuation.finish();
        }
    }

    Platform::Concurrency::AsyncStream<RuvoApplication::AssistantState> state() override {
        auto [stream, continuation] = Platform::Concurrency::AsyncStream<RuvoApplication::AssistantState>::makeStream();
        std::lock_guard lock(mutex_);
        // Yielding and registering happen under one lock, so no publish can fall between them: the
        // reader gets the current state first, then each later one.
        continuation.yield(current_);
        continuations_.push_back(continuation);
        // The move is needed because a structured binding is not moved implicitly on return.
        return std::move(stream);
    }
    RuvoApplication::AssistantState getState() const override {
        std::lock_guard lock(mutex_);
        return current_;
    }
    void dispatch(DXRedux::Action action) override {
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(action));
    }

    void publish(RuvoApplication::AssistantState state) {
        std::lock_guard lock(mutex_);
        // Stored before the yields and under the same lock, so a later subscriber starts from this
        // state.
        current_ = state;
        for (const auto& continuation : continuations_) {
            continuation.yield(state);
        }
    }
    /// One line per action: "submit <text>", "cancel", "stopCleaning", "voice start", "voice stop".
    [[nodiscard]] std::vector<std::string> actions() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const auto& action : actions_) {
            if (const auto* submit = dynamic_cast<const RuvoApplication::UserInputAction::SubmitQuery*>(action.get())) {
                names.push_back("submit " + submit->input.text);
            } else if (dynamic_cast<const RuvoApplication::UserInputAction::CancelTurn*>(action.get())) {
                names.emplace_back("cancel");
            } else if (dynamic_cast<const RuvoApplication::ConfirmationCardAction::StopCleaning*>(action.get())) {
                names.emplace_back("stopCleaning");
            } else if (const auto* voice = dynamic_cast<const RuvoApplication::VoiceInputAction*>(action.get())) {
                names.emplace_back(voice->kind() == RuvoApplication::VoiceInputAction::Case::start ? "voice start"
                                                                                                   : "voice stop");
            } else {
                // Unknown actions keep their place: a submit of "hi" followed by one gives "submit
                // hi", "other".
                names.emplace_back("other");
            }
        }
        return names;
    }

private:
    mutable std::mutex mutex_;
    RuvoApplication::AssistantState current_; // guarded by mutex_
    std::vector<Platform::Concurrency::AsyncStream<RuvoApplication::AssistantState>::Continuation>
        continuations_;                    // guarded by mutex_
    std::vector<DXRedux::Action> actions_; // guarded by mutex_
};

} // namespace RuvoModule::Testing
