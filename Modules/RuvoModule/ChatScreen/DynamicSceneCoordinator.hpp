#pragma once

#include <RuvoModule/ChatScreen/DynamicScene.hpp>
#include <RuvoModule/ChatScreen/DynamicSceneStrategy.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace RuvoApplication {
class AssistantStore;
}

namespace RuvoModule {

/// The scene the store's states select, written only when it changes. Main thread.
class DynamicSceneFollower : public DynamicSceneLayoutDelegateType,
                             public std::enable_shared_from_this<DynamicSceneFollower> {
public:
    DynamicSceneFollower() = default;
    ~DynamicSceneFollower() override;
    DynamicSceneFollower(const DynamicSceneFollower&) = delete;
    DynamicSceneFollower& operator=(const DynamicSceneFollower&) = delete;

    /// `empty` until the first state that selects a chat the state holds.
    [[nodiscard]] const Platform::Concurrency::Observed<DynamicScene>& dynamicScene() const { return dynamicScene_; }

    void sceneContentLayoutDidChange(const RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout&) override {}

    /// Told of the chats a state no longer holds that the one before it held (a cleared chat, once deleted), on the
    /// main thread after that state's scene is written.
    void setOnChatsGone(std::function<void(const std::vector<DynamicScene::ChatID>&)> handler) {
        onChatsGone_ = std::move(handler);
    }

protected:
    /// Follows the store's states on a task that holds the store and not this object.
    void startObserving(std::shared_ptr<RuvoApplication::AssistantStore> store);

private:
    Platform::Concurrency::Observed<DynamicScene> dynamicScene_{DynamicScene::empty()};
    std::function<void(const std::vector<DynamicScene::ChatID>&)> onChatsGone_;
    std::optional<Platform::Concurrency::Task<void>> observationTask_;
};

/// Follows the selected chat and hands out the content of each scene from its strategy: chat strategies are made
/// once and kept until their chat is forgotten, the empty scene's never kept beyond the one displayed. Main thread.
template <typename ContentType> class BasicDynamicSceneCoordinator final : public DynamicSceneFollower {
public:
    using Content = ContentType;
    using Strategy = DynamicSceneStrategyProtocol<Content>;

    /// Starts following the store before returning.
    [[nodiscard]] static std::shared_ptr<BasicDynamicSceneCoordinator>
    make(std::shared_ptr<RuvoApplication::AssistantStore> store,
         std::shared_ptr<DynamicSceneStrategyBuilding<Content>> builder) {
        auto coordinator = std::shared_ptr<BasicDynamicSceneCoordinator>(new BasicDynamicSceneCoordinator(builder));
        coordinator->startObserving(std::move(store));
        return coordinator;
    }

    /// The view of `scene`: the displayed strategy's when it serves that scene, else a cached one's, else a new
    /// strategy's.
    [[nodiscard]] Content content(const DynamicScene& scene) {
        Platform::Concurrency::MainActor::assertIsolated("DynamicSceneCoordinator::content");
        if (!displayedSceneStrategy_ || !(displayedSceneStrategy_->scene() == scene)) {
            displayedSceneStrategy_ = cached(scene);
        }
        if (!displayedSceneStrategy_) {
            auto strategy = builder_->build(scene);
            strategy->setLayoutDelegate(std::static_pointer_cast<DynamicSceneLayoutDelegateType>(shared_from_this()));
            if (!scene.isEmpty()) {
                cachedSceneStrategies_.push_back(strategy);
            }
            displayedSceneStrategy_ = std::move(strategy);
        }
        return displayedSceneStrategy_->makeContent();
    }

    /// Drops the kept strategy of `chat`; a displayed one goes once another scene is displayed.
    void forget(const DynamicScene::ChatID& chat) {
        std::erase_if(cachedSceneStrategies_,
                      [&](const std::shared_ptr<Strategy>& strategy) { return strategy->scene().chatID() == chat; });
    }

    /// Chat strategies in the order they were made.
    [[nodiscard]] const std::vector<std::shared_ptr<Strategy>>& cachedSceneStrategies() const {
        return cachedSceneStrategies_;
    }
    [[nodiscard]] const std::shared_ptr<Strategy>& displayedSceneStrategy() const { return displayedSceneStrategy_; }

private:
    explicit BasicDynamicSceneCoordinator(std::shared_ptr<DynamicSceneStrategyBuilding<Content>> builder)
        : builder_(std::move(builder)) {}

    [[nodiscard]] std::shared_ptr<Strategy> cached(const DynamicScene& scene) const {
        for (const auto& strategy : cachedSceneStrategies_) {
            if (strategy->scene() == scene) {
                return strategy;
            }
        }
        return nullptr;
    }

    std::vector<std::shared_ptr<Strategy>> cachedSceneStrategies_;
    std::shared_ptr<Strategy> displayedSceneStrategy_;
    std::shared_ptr<DynamicSceneStrategyBuilding<Content>> builder_;
};

} // namespace RuvoModule
