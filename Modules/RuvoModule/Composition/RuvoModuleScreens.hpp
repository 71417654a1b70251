#pragma once

#include <RuvoModule/ChatScreen/ChatViewModelFactory.hpp>
#include <RuvoModule/ChatScreen/RuvoChatAvailability.hpp>
#include <RuvoModule/Resources/RuvoModuleImages.hpp>
#include <RuvoModule/Tips/PickedCleanupCasesStore.hpp>

#include <RuvoApplication/Agreements/PlatformController.hpp>
#include <RuvoApplication/Chat/ChatApplicationService.hpp>
#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>
#include <RuvoApplication/Store/AssistantStore.hpp>

#include <RuvoModuleInterface/ChatToolSource.hpp>
#include <RuvoModuleInterface/PlatformHandles.hpp>
#include <RuvoModuleInterface/RuvoAgreementsNavigation.hpp>
#include <RuvoModuleInterface/RuvoAnalyticsEvent.hpp>
#include <RuvoModuleInterface/RuvoModuleProviderType.hpp>

#include <AgentAbilitiesCore/Outputs/HostCardRelay.hpp>

#include <functional>
#include <memory>

namespace RuvoModule {

/// What the module's screens are built from: the composition root's services, made before any screen.
struct RuvoModuleScreenParts {
    std::shared_ptr<RuvoApplication::PlatformController> platformController;
    std::shared_ptr<RuvoApplication::AssistantStore> store;
    std::shared_ptr<RuvoApplication::ChatApplicationService> chatApplicationService;
    std::shared_ptr<RuvoApplication::ReplyFeedbackService> replyFeedback;
    std::shared_ptr<PickedCleanupCasesStore> pickedCases;
    std::shared_ptr<ChatViewModelFactory> viewModelFactory;
    /// Starts from `showsFeedback` as the remote settings gave it at build time.
    std::shared_ptr<RuvoChatAvailability> availability;
    RuvoModuleInterface::RuvoModuleProviderType::CardModuleIcon cardModuleIcon;
    RuvoModuleInterface::RuvoAgreementsNavigation agreementsNavigation;
    std::function<void(const RuvoModuleInterface::RuvoAnalyticsEvent&)> analytics;
    std::function<bool()> isSharingConversations;
};

/// The view toolkit's side of the composition root: images and the root view controller. The module's own code
/// never links the toolkit, so the plug-in finds this in its widget library at build time.
class RuvoModuleScreens {
public:
    /// The name of the widget library's entry, a C function giving `const RuvoModuleScreens*` (static storage).
    static constexpr const char* entrySymbol = "RuvoModuleScreens";

    virtual ~RuvoModuleScreens() = default;

    [[nodiscard]] virtual RuvoModuleInterface::ImageHandle image(const RuvoModuleImages& asset) const = 0;
    /// The chat screen, the agreements screen and the root view controller showing one of them. Main thread.
    [[nodiscard]] virtual RuvoModuleInterface::ViewControllerHandle
    makeRootViewController(const RuvoModuleScreenParts& parts) const = 0;

    /// The widget library beside this library's file, loaded on first use; stops the program when it is missing,
    /// since the plug-in is then installed incompletely.
    [[nodiscard]] static const RuvoModuleScreens& plugIn();
};

} // namespace RuvoModule
