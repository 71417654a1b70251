#include <RuvoModule/ChatScreen/DynamicScene.hpp>
#include <RuvoModule/ChatScreen/DynamicSceneCoordinator.hpp>

#include <RuvoApplication/Store/AssistantStore.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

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
        while (auto state = iterator.next()) {
            auto scene = DynamicScene::derive(*state);
            if (last == scene) {
                continue;
            }
            last = scene;
            // The last reference may go inside the job, so the coordinator is released on the main thread.
            Concurrency::MainActor::run([&] {
                if (const auto self = weak.lock()) {
                    RuvoUIExtensions::setNewValueIfChanged(scene, self->dynamicScene_);
                }
            });
        }
    });
}

} // namespace RuvoModule
