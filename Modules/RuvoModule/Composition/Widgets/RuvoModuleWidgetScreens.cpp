#include <RuvoModule/Composition/Widgets/RuvoModuleWidgetScreens.hpp>

#include <RuvoModule/Agreements/AgreementsScreenActions.hpp>
#include <RuvoModule/Agreements/AgreementsScreenAnalytics.hpp>
#include <RuvoModule/Agreements/Widgets/RuvoAgreementsViewController.hpp>
#include <RuvoModule/Composition/Widgets/RuvoAssistantViewController.hpp>
#include <RuvoModule/Resources/Widgets/ModuleImageIcons.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Views/Widgets/ViewToolkit.hpp>

#include <QWidget>

namespace RuvoModule {

RuvoModuleInterface::ImageHandle RuvoModuleWidgetScreens::image(const RuvoModuleImages& asset) const {
    return std::make_shared<Platform::ViewToolkit::Image>(RuvoModule::image(asset));
}

RuvoModuleInterface::ViewControllerHandle
RuvoModuleWidgetScreens::makeRootViewController(const RuvoModuleScreenParts& parts) const {
    const std::shared_ptr<RuvoApplication::PlatformController> controller = parts.platformController;
    std::unique_ptr<QWidget> chat = makeChatScreen(parts);
    auto agreements = std::make_unique<RuvoAgreementsViewController>(
        agreementsAccess(controller), parts.agreementsNavigation,
        std::make_shared<AgreementsScreenAnalytics>(parts.analytics, parts.isSharingConversations));
    auto root = std::make_unique<RuvoAssistantViewController>(
        [controller] { return controller->access(); },
        [weak = std::weak_ptr<RuvoApplication::PlatformController>(controller)] {
            // The refresh waits for the platform, so it runs off the main thread.
            if (auto alive = weak.lock()) {
                Platform::Concurrency::Task<void>([alive = std::move(alive)] { alive->refresh(); });
            }
        },
        chat.release(), agreements.release());
    return std::make_shared<Platform::ViewToolkit::ViewController>(std::move(root));
}

std::unique_ptr<QWidget> RuvoModuleWidgetScreens::makeChatScreen(const RuvoModuleScreenParts& parts) {
    static_cast<void>(parts);
    // NOT YET WIRED: the chat view (with its view-model factory, availability, header, scene coordinator and input
    // sessions) is not in this tree yet; until it is, the chat's place is an empty host widget.
    auto host = std::make_unique<QWidget>();
    host->setObjectName("Ruvo.Chat.host");
    return host;
}

} // namespace RuvoModule

extern "C" const RuvoModule::RuvoModuleScreens* RuvoModuleScreens() {
    static const RuvoModule::RuvoModuleWidgetScreens screens;
    return &screens;
}
