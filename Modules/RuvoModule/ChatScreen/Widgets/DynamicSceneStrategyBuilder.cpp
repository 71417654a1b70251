/*
 * Turns a scene into the strategy that makes its content: a blank widget when the scene names no
 * chat, otherwise a transcript over that chat's view model. The view model is fetched when the
 * strategy is built, while the widget is made only when the strategy's closure runs. The closures
 * capture nothing of the builder, so they do not depend on its lifetime.
 */
#include <RuvoModule/ChatScreen/Widgets/DynamicSceneStrategyBuilder.hpp>

#include <RuvoModule/ChatScreen/ChatViewModelFactory.hpp>

#include <RuvoComponents/Transcript/ChatViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatView.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

namespace RuvoModule {

namespace {

/// The empty scene has no view model.
struct NoViewModel {};

} // namespace

DynamicSceneStrategyBuilder::DynamicSceneStrategyBuilder(std::shared_ptr<RuvoApplication::AssistantStore> store,
                                                         std::shared_ptr<ChatViewModelFactory> chatViewModelFactory)
    : store_(std::move(store)), chatViewModelFactory_(std::move(chatViewModelFactory)) {}

std::shared_ptr<DynamicSceneStrategyProtocol<DynamicSceneContent>>
DynamicSceneStrategyBuilder::build(const DynamicScene& scene) {
    using Proxy = std::weak_ptr<RuvoDesignKit::DynamicSceneLayoutProxyType>;
    const auto& chat = scene.chatID();
    if (!chat) {
        return std::make_shared<DynamicSceneStrategy<NoViewModel, DynamicSceneContent>>(
            scene, NoViewModel{}, [](const NoViewModel&, const Proxy&) { return std::make_unique<QWidget>(); });
    }
    using ViewModel = std::shared_ptr<RuvoComponents::ChatViewModel>;
    return std::make_shared<DynamicSceneStrategy<ViewModel, DynamicSceneContent>>(
        scene, chatViewModelFactory_->viewModel(*chat), [](const ViewModel& viewModel, const Proxy& proxy) {
            auto view = std::make_unique<RuvoComponents::ChatView>(
                viewModel, [] { return new QWidget; }, topContentInset,
                [proxy](const RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout& layout) {
                    // The transcript may outlive the proxy it reports to. The weak reference
                    // neither extends the proxy's life nor dangles: once the proxy is gone, the
                    // layout is dropped.
                    if (const auto target = proxy.lock()) {
                        target->reportContentLayout(layout);
                    }
                });
            RuvoDesignKit::setWindowForm(*view, transcriptForm());
            // Converted to the base pointer here, so that ownership passes on as a plain widget.
            return DynamicSceneContent(std::move(view));
        });
}

} // namespace RuvoModule
