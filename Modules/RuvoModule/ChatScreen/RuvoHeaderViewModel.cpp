/*
 * Mirrors the store's selected chat and its clearing rule for the header. A task iterates the
 * states and hands each to apply on the main thread, so the id and the flag that clearActiveChat
 * reads there come from the same state. The task shares ownership of the store but not of the
 * model.
 */
#include <RuvoModule/ChatScreen/RuvoHeaderViewModel.hpp>

#include <RuvoApplication/Store/AssistantStore.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <Platform/Concurrency/MainActor.hpp>

namespace RuvoModule {

namespace Concurrency = Platform::Concurrency;

RuvoHeaderViewModel::RuvoHeaderViewModel(std::shared_ptr<RuvoApplication::AssistantStore> store, Clear clear)
    : store_(std::move(store)), clear_(std::move(clear)) {}

RuvoHeaderViewModel::~RuvoHeaderViewModel() {
    if (observationTask_) {
        observationTask_->cancel();
    }
}

void RuvoHeaderViewModel::startObserving() {
    Concurrency::MainActor::assertIsolated("RuvoHeaderViewModel::startObserving");
    observationTask_.emplace([store = store_, weak = weak_from_this()] {
        auto states = store->state();
        auto iterator = states.makeIterator();
        while (auto state = iterator.next()) {
            // The last reference may go inside the job, so the model is released on the main thread.
            const bool alive = Concurrency::MainActor::run([&] {
                const auto self = weak.lock();
                if (self) {
                    self->apply(*state);
                }
                return self != nullptr;
            });
            // Leaving the loop ends the task, which then lets go of its share of the store.
            if (!alive) {
                return;
            }
        }
    });
}

void RuvoHeaderViewModel::apply(const RuvoApplication::AssistantState& state) {
    // Set before the flag, so whoever reacts to a change of `canClearChat_` already finds the
    // matching chat.
    activeChatID_ = state.activeChatID();
    RuvoUIExtensions::setNewValueIfChanged(canClear(state), canClearChat_);
}

void RuvoHeaderViewModel::clearActiveChat() {
    // The flag alone is not enough: it starts out true, before any state has supplied a chat.
    if (!canClearChat_.get() || !activeChatID_) {
        return;
    }
    clear_(*activeChatID_);
}

bool RuvoHeaderViewModel::canClear(const RuvoApplication::AssistantState& state) {
    const auto chat = state.activeChatID();
    if (!chat) {
        return false;
    }
    const auto entry = state.chatStates.find(*chat);
    // A missing entry has no turn that could be running, so it counts as clearable; the order of
    // the two tests also keeps end() from being dereferenced.
    return entry == state.chatStates.end() || !entry->second.hasActiveTurn();
}

} // namespace RuvoModule
