/*
 * Turns the store's stream of states into the scene on display. The task that startObserving
 * creates pulls states one by one, compares their chats with those of the state before and derives
 * a scene. Only a changed scene or a lost chat makes it hop to the main thread, where the scene is
 * written before the handler runs. The task owns the store but refers to the follower weakly, and
 * the follower's destructor cancels it.
 */
#include <RuvoModule/ChatScreen/DynamicScene.hpp>
#include <RuvoModule/ChatScreen/DynamicSceneCoordinator.hpp>

#include <RuvoApplication/Store/AssistantStore.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <unordered_set>
#include <vector>

namespace RuvoModule {

namespace Concurrency = Platform::Concurrency;

DynamicScene DynamicScene::derive(const RuvoApplication::AssistantState& state) {
    if (auto chat = state.activeChatID(); chat && state.chatStates.contains(*chat)) {
        return DynamicScene::chat(std::move(*chat));
    }
    return DynamicScene::empty();
}

DynamicSceneFollower::~DynamicSceneFollower() {
    if (observationTask_) {
        observationTask_->cancel();
    }
}

void DynamicSceneFollower::startObserving(std::shared_ptr<RuvoApplication::AssistantStore> store) {
    observationTask_.emplace([store = std::move(store), weak = weak_from_this()] {
        auto states = store->state();
        auto iterator = states.makeIterator();
        std::optional<DynamicScene> last;
        std::unordered_set<DynamicScene::ChatID> held;
        while (auto state = iterator.next()) {
            std::vector<DynamicScene::ChatID> gone;
            for (const auto& chat : held) {
                if (!state->chatStates.contains(chat)) {
                    gone.push_back(chat);
                }
            }
            // With nothing gone, `held` is a subset of the state's chats, so equal sizes mean
            // equal sets and the copy is skipped. {A, B} against {A, B, C} is 2 against 3 and
            // rebuilds.
            if (!gone.empty() || held.size() != state->chatStates.size()) {
                held.clear();
                for (const auto& [chat, _] : state->chatStates) {
                    held.insert(chat);
                }
            }
            auto scene = DynamicScene::derive(*state);
            // The first state gets past this, since an unset `last` equals no scene; so does one
            // that loses a chat not on display.
            if (last == scene && gone.empty()) {
                continue;
            }
            last = scene;
            // The last reference may go inside the job, so the coordinator is released on the main thread.
            Concurrency::MainActor::run([&] {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                RuvoUIExtensions::setNewValueIfChanged(scene, self->dynamicScene_);
                if (gone.empty()) {
                    return;
                }
                // Calls a copy, so a handler that replaces itself through setOnChatsGone is not
                // destroyed while it runs.
                if (const auto handler = self->onChatsGone_) {
                    handler(gone);
                }
            });
        }
    });
}

} // namespace RuvoModule
