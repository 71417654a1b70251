#pragma once

#include <RuvoModule/ChatScreen/DynamicScene.hpp>

#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>

#include <functional>
#include <memory>
#include <utility>

namespace RuvoModule {

/// Told of the content layouts of a scene. Nothing calls it: reports end at the strategy.
class DynamicSceneLayoutDelegateType {
public:
    virtual ~DynamicSceneLayoutDelegateType() = default;
    virtual void sceneContentLayoutDidChange(const RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout&) = 0;
};

/// One scene's view model and the way to build its view. Main thread.
template <typename ContentType> class DynamicSceneStrategyProtocol {
public:
    using Content = ContentType;
    virtual ~DynamicSceneStrategyProtocol() = default;

    [[nodiscard]] virtual const DynamicScene& scene() const = 0;
    [[nodiscard]] virtual std::shared_ptr<DynamicSceneLayoutDelegateType> layoutDelegate() const = 0;
    virtual void setLayoutDelegate(std::weak_ptr<DynamicSceneLayoutDelegateType> delegate) = 0;
    [[nodiscard]] virtual Content makeContent() = 0;
};

/// The strategy over a view model kept for its whole life; it is also the layout proxy its content reports to.
template <typename ViewModel, typename ContentType>
class DynamicSceneStrategy final : public DynamicSceneStrategyProtocol<ContentType>,
                                   public RuvoDesignKit::DynamicSceneLayoutProxyType,
                                   public std::enable_shared_from_this<DynamicSceneStrategy<ViewModel, ContentType>> {
public:
    using Content = ContentType;
    /// The content holds the proxy weakly: it may outlive the strategy.
    using ContentBuilder =
        std::function<Content(const ViewModel&, std::weak_ptr<RuvoDesignKit::DynamicSceneLayoutProxyType>)>;

    DynamicSceneStrategy(DynamicScene scene, ViewModel viewModel, ContentBuilder contentBuilder)
        : scene_(std::move(scene)), viewModel_(std::move(viewModel)), contentBuilder_(std::move(contentBuilder)) {}

    [[nodiscard]] const DynamicScene& scene() const override { return scene_; }
    [[nodiscard]] std::shared_ptr<DynamicSceneLayoutDelegateType> layoutDelegate() const override {
        return layoutDelegate_.lock();
    }
    void setLayoutDelegate(std::weak_ptr<DynamicSceneLayoutDelegateType> delegate) override {
        layoutDelegate_ = std::move(delegate);
    }
    [[nodiscard]] const ViewModel& viewModel() const { return viewModel_; }
    /// Made shared, so the content can hold the strategy as its proxy.
    [[nodiscard]] Content makeContent() override { return contentBuilder_(viewModel_, this->weak_from_this()); }

    /// Reads the delegate and goes no further: what a delegate would do with a layout is not settled.
    void reportContentLayout(const RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout&) override {
        (void)layoutDelegate_.lock();
    }

private:
    DynamicScene scene_;
    std::weak_ptr<DynamicSceneLayoutDelegateType> layoutDelegate_;
    ViewModel viewModel_;
    ContentBuilder contentBuilder_;
};

/// Makes the strategy of a scene.
template <typename ContentType> class DynamicSceneStrategyBuilding {
public:
    virtual ~DynamicSceneStrategyBuilding() = default;
    [[nodiscard]] virtual std::shared_ptr<DynamicSceneStrategyProtocol<ContentType>>
    build(const DynamicScene& scene) = 0;
};

} // namespace RuvoModule
