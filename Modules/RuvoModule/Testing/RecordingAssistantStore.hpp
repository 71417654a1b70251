#pragma once

#include <RuvoApplication/Cards/ConfirmationCardAction.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>
#include <RuvoApplication/Store/VoiceInput.hpp>

#include <DXRedux/StoreType.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RuvoModule::Testing {

/// A store that records what is dispatched to it and publishes the states a test gives it: each new state stream
/// starts with the current state, as the real store's does.
class RecordingAssistantStore final : public DXRedux::StoreType<RuvoApplication::AssistantState> {
public:
    using State = RuvoApplication::AssistantState;
    using DXRedux::StoreType<State>::dispatch;

    ~RecordingAssistantStore() override {
        std::lock_guard lock(mutex_);
        for (const auto& continuation : continuations_) {
            continuation.finish();
        }
    }

    void dispatch(DXRedux::Action action) override {
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(action));
    }
    [[nodiscard]] State getState() const override {
        std::lock_guard lock(mutex_);
        return current_;
    }
    [[nodiscard]] Platform::Concurrency::AsyncStream<State> state() override {
        auto [stream, continuation] = Platform::Concurrency::AsyncStream<State>::makeStream();
        std::lock_guard lock(mutex_);
        continuation.yield(current_);
        continuation.onTermination([ended = ended_](Platform::Concurrency::StreamTermination) { ++*ended; });
        continuations_.push_back(std::move(continuation));
        ++subscriptions_;
        return std::move(stream);
    }

    void publish(State state) {
        std::lock_guard lock(mutex_);
        current_ = state;
        for (auto& continuation : continuations_) {
            continuation.yield(state);
        }
    }
    [[nodiscard]] int subscriptions() const {
        std::lock_guard lock(mutex_);
        return subscriptions_;
    }
    /// The state streams handed out that their readers still hold.
    [[nodiscard]] int liveSubscriptions() const {
        std::lock_guard lock(mutex_);
        return subscriptions_ - *ended_;
    }
    /// Every state stream handed out has been let go by its reader.
    [[nodiscard]] bool isUnsubscribed() const {
        std::lock_guard lock(mutex_);
        return *ended_ == subscriptions_;
    }

    /// The dispatched actions of type `A`, in order.
    template <typename A> [[nodiscard]] std::vector<A> actions() const {
        std::lock_guard lock(mutex_);
        std::vector<A> found;
        for (const auto& action : actions_) {
            if (const auto* typed = DXRedux::actionAs<A>(*action)) {
                found.push_back(*typed);
            }
        }
        return found;
    }
    /// One line per action: "submit <text>", "cancel", "stopCleaning", "voice start", "voice stop", else "other".
    [[nodiscard]] std::vector<std::string> actionNames() const {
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
                names.emplace_back("other");
            }
        }
        return names;
    }
    [[nodiscard]] std::size_t actionCount() const {
        std::lock_guard lock(mutex_);
        return actions_.size();
    }

private:
    mutable std::mutex mutex_;
    State current_;                                                                      // guarded by mutex_
    std::vector<DXRedux::Action> actions_;                                               // guarded by mutex_
    std::vector<Platform::Concurrency::AsyncStream<State>::Continuation> continuations_; // guarded by mutex_
    int subscriptions_ = 0;                                                              // guarded by mutex_
    std::shared_ptr<std::atomic<int>> ended_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace RuvoModule::Testing
