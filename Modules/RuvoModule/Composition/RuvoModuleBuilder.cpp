/*
 * Wires the assistant module together and returns one coordinator for the host. `build` works in
 * an order that matters: log destinations come first so that later steps can report, storage and
 * telemetry come before the use-case factory that takes them, and the card service is running
 * before the host's card relay is attached. Services used in several places are shared pointers,
 * but the queued options-card job and the queued-request reader hold the card service weakly. The
 * finished parts go to the screens object, which makes the root view controller.
 */
#include <RuvoModule/Composition/RuvoModuleBuilder.hpp>

#include <RuvoModule/Cards/ChatHostCards.hpp>
#include <RuvoModule/Cards/ChatOptionsCards.hpp>
#include <RuvoModule/ChatScreen/ChatViewModelFactory.hpp>
#include <RuvoModule/ChatScreen/RuvoChatAvailability.hpp>
#include <RuvoModule/Composition/ModuleConfiguration.hpp>
#include <RuvoModule/Composition/ModuleLogging.hpp>
#include <RuvoModule/Composition/RefusedTurnMiddleware.hpp>
#include <RuvoModule/Composition/RuvoCoordinator.hpp>
#include <RuvoModule/Composition/RuvoModuleScreens.hpp>
#include <RuvoModule/Gateway/ChatAPIClientProvider.hpp>
#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/RuvoModuleResources.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>
#include <RuvoModule/Telemetry/ChatTurnAnalytics.hpp>
#include <RuvoModule/Telemetry/FilteredChatContentReporter.hpp>
#include <RuvoModule/Telemetry/NFRAgentTelemetryReporter.hpp>
#include <RuvoModule/Telemetry/TelemetryFanOut.hpp>
#include <RuvoModule/Tips/PickedCleanupCasesStore.hpp>
#include <RuvoModule/Transcript/ChatAnalyticsTracker.hpp>
#include <RuvoModule/Usecase/ChatToolNames.hpp>
#include <RuvoModule/Usecase/RuvoChatUsecaseFactory.hpp>
#include <RuvoModule/Voice/VoiceInputMiddleware.hpp>
#include <RuvoModule/Workflows/ChatToolSet.hpp>

#include <RuvoApplication/Agreements/PlatformController.hpp>
#include <RuvoApplication/Cards/ConfirmationCardService.hpp>
#include <RuvoApplication/Chat/ChatApplicationService.hpp>
#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>
#include <RuvoApplication/Store/AssistantStoreDependencies.hpp>
#include <RuvoApplication/Store/AssistantStoreFactory.hpp>
#include <RuvoDomain/Turn/TurnPolicy.hpp>
#include <RuvoHarnessAdapter/Sessions/DatabaseSessionBackend.hpp>
#include <RuvoHarnessAdapter/Telemetry/HarnessSpanProcessor.hpp>
#include <RuvoHarnessAdapter/Telemetry/HarnessTelemetryCollector.hpp>
#include <RuvoHarnessAdapter/Telemetry/LoggingAgentTelemetryReporter.hpp>
#include <RuvoLoggingCore/Logger.hpp>
#include <RuvoPersistence/AppStorageFactory.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/UserFolders.hpp>
#include <Platform/Links/LinuxWorkspace.hpp>
#include <Platform/Preferences/JSONFilePreferenceStorage.hpp>
#include <Platform/Preferences/PreferencesError.hpp>
#include <Platform/Preferences/SettingsStorageProvider.hpp>

#include <cstdlib>

namespace RuvoModule {

namespace {

std::optional<std::string> environmentValue(std::string_view name) {
    // `getenv` needs a null-terminated name, which a `string_view` does not promise, hence the
    // temporary string.
    const char* value = std::getenv(std::string(name).c_str());
    // A variable that is set but empty gives an empty string, not an absent value. The text is
    // copied, so later changes to the environment do not affect the result.
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

/// The host's shared preferences; a host that set none up gets the module's own file, since the build never fails.
std::shared_ptr<Platform::Preferences::PreferenceStorageType> sharedPreferences() {
    // Only a `PreferencesError` leads to the module's own file; an exception of another type
    // passes on to the caller.
    try {
        return Platform::Preferences::SettingsStorageProvider::shared().storage(
            Platform::Preferences::PreferenceDestination::Shared);
    } catch (const Platform::Preferences::PreferencesError&) {
        return std::make_shared<Platform::Preferences::JSONFilePreferenceStorage>(
            Platform::Preferences::JSONFilePreferenceStorage::defaultFile("RuvoChat"));
    }
}

} // namespace

// Stores what the host lends and does no work until `build`. `hostCards` must not be null, because
// `build` dereferences it without a test. `screens` may be null; it is a plain pointer that the
// builder does not own, so the object must still exist when `build` runs.
RuvoModuleBuilder::RuvoModuleBuilder(std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform,
                                     RuvoModuleInterface::RuvoAgreementsPreferences agreementsPreferences,
                                     RuvoModuleInterface::RuvoAgreementsNavigation agreementsNavigation,
                                     RuvoModuleInterface::ChatToolSource chatTools,
                                     std::shared_ptr<AgentAbilitiesCore::HostCardRelay> hostCards,
                                     Provider::CardModuleIcon cardModuleIcon, Provider::AppLog appLog,
                                     Provider::RemoteSettings remoteSettings,
                                     std::optional<RuvoModuleInterface::RuvoChatTelemetry> telemetry,
                                     const RuvoModuleScreens* screens)
    : platform_(std::move(platform)), agreementsPreferences_(std::move(agreementsPreferences)),
      agreementsNavigation_(std::move(agreementsNavigation)), chatTools_(std::move(chatTools)),
      hostCards_(std::move(hostCards)), cardModuleIcon_(std::move(cardModuleIcon)), appLog_(std::move(appLog)),
      remoteSettings_(std::move(remoteSettings)), telemetry_(std::move(telemetry)), screens_(screens) {}

// The step numbers below are labels rather than the running order: 25 and 26 come before 24, and 5
// appears twice. When moving a step, look at what it uses and at which later step moves from its
// variables. The coordinator made at the end keeps a strong pointer to the agreements controller,
// which the refused-turn callback holds only weakly.
std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType> RuvoModuleBuilder::build() {
    using namespace RuvoApplication;
    using Platform::Foundation::Date;
    // Tested at run time rather than with an `assert`, so the rule also holds in builds where
    // asserts are compiled out. A call from another thread ends the process before anything has
    // been set up.
    if (!Platform::Concurrency::MainActor::isCurrent()) {
        std::fputs("RuvoModuleBuilder::build() must run on the main thread\n", stderr);
        std::abort();
    }
    // Screens given to the constructor take precedence; a null pointer selects the plug-in ones.
    // Either way this is a reference, not a copy.
    const RuvoModuleScreens& screens = screens_ != nullptr ? *screens_ : RuvoModuleScreens::plugIn();
    // A host without telemetry, or whose telemetry has no analytics callback, gets one that does
    // nothing. The analytics tracker and the screen parts below can then call it without testing
    // it first.
    const std::function<void(const RuvoModuleInterface::RuvoAnalyticsEvent&)> analytics =
        telemetry_ && telemetry_->analytics ? telemetry_->analytics
                                            : [](const RuvoModuleInterface::RuvoAnalyticsEvent&) {};
    // Without an answer from the host, the user counts as not sharing conversations.
    const std::function<bool()> isSharingConversations =
        telemetry_ && telemetry_->isSharingConversations ? telemetry_->isSharingConversations : [] { return false; };
    // A local copy lets the lambdas below capture the callable itself instead of the builder, so
    // they stay valid after the builder is destroyed. They call it each time they are asked, so a
    // setting that changes later is seen without building again.
    const Provider::RemoteSettings remoteSettings = remoteSettings_;

    // 1. Logging.
    RuvoLoggingCore::Logger::bootstrap(moduleLogDestinations(appLog_));
    // 2. The agreements controller, shared by the agreements screen, the refused-turn action and the root.
    const auto platformController =
        PlatformController::make(platform_, agreementsPreferences_.isAccepted, agreementsPreferences_.setAccepted);
    // 3. One storage serves the chats, the harness sessions and the reply feedback.
    const Platform::Foundation::UserFolders folders = Platform::Foundation::UserFolders::current();
    // The same `folders` value also places the harness's data directory in step 15, so both follow
    // one reading of the user's folders.
    const std::shared_ptr<RuvoDomain::AppStorageType> storage =
        RuvoPersistence::AppStorageFactory(folders).makeDefault(RuvoPersistence::AppStorageFactory::chatAppName);
    // 4, 5.
    const auto sessionBackend = std::make_shared<RuvoHarnessAdapter::DatabaseSessionBackend>(storage);
    // 6. Agent telemetry.
    std::vector<std::shared_ptr<RuvoDomain::AgentTelemetryReporting>> reporters{
        std::make_shared<RuvoHarnessAdapter::LoggingAgentTelemetryReporter>()};
    // Declared outside the block because step 13 needs the same object again. It stays null when
    // the host gives no telemetry.
    std::shared_ptr<ChatTurnAnalytics> turnAnalytics;
    // Without telemetry from the host, the logging reporter is the only one in the list.
    if (telemetry_) {
        // The switch is passed as a callable and not as a value, so the reporter can ask for the
        // current setting instead of keeping the one from start-up.
        reporters.push_back(std::make_shared<NFRAgentTelemetryReporter>(
            [remoteSettings] { return remoteSettings().sendsTelemetry; }, telemetry_->send));
        turnAnalytics = std::make_shared<ChatTurnAnalytics>(telemetry_->analytics);
        reporters.push_back(turnAnalytics);
    }
    // The list is moved into the fan-out here, so a new reporter has to be added above this line.
    // The card service and the reply feedback report through this same fan-out.
    const auto telemetryFanOut = std::make_shared<AgentTelemetryFanOut>(std::move(reporters));
    // 7, 8. The collector, process-wide.
    const auto collector = std::make_shared<RuvoHarnessAdapter::HarnessTelemetryCollector>(
        telemetryFanOut,
        RuvoHarnessAdapter::HarnessTelemetryCollector::ToolVocabulary{capabilityToolPrefix(), chatHelperToolNames()});
    // The installed collector is also handed to the use-case factory in step 14, so both refer to
    // one object.
    RuvoHarnessAdapter::HarnessTelemetry::install(collector);
    // 9. Chat text leaves the module only through the filter.
    std::shared_ptr<FilteredChatContentReporter> chatContentReporter;
    // The pointer stays null without telemetry, and step 13 then leaves this reporter out.
    if (telemetry_) {
        // Both conditions are passed as callables, so a change in the remote settings or in the
        // user's sharing choice can take effect while the module is running.
        chatContentReporter = std::make_shared<FilteredChatContentReporter>(
            remoteSettings, isSharingConversations, telemetry_->send, std::nullopt,
            std::make_shared<Platform::Concurrency::SerialExecutor>("com.dravix.Sparrowick5.RuvoChatContent",
                                                                    Platform::Concurrency::QualityOfService::utility));
    }
    // 10. The options cards get their confirmation-card service in step 19.
    const auto optionsCards = std::make_shared<ChatOptionsCards>();
    // 11. The gateway, at the configured base URL. An unusable one fails every turn alike, and trying again never
    // helps: the start says why, once.
    ChatAPIClientProvider apiClientProvider{platform_, nullptr, gatewayBaseURL(environmentValue)};
    // A value here is the reason the URL was refused. The build carries on, so the host still gets
    // a working coordinator and screen. The test has to come before step 14, which moves the
    // provider away, and after step 1, which sets up the destinations the error is written to.
    if (const auto refusal = ChatAPIClientProvider::refusal(apiClientProvider.gatewayBaseURL)) {
        RuvoLoggingCore::Logger::root()
            .subLogger("Gateway", {}, true)
            .log(RuvoLoggingCore::LogLevel::error,
                 "The chat has no model client: " + std::string(gatewayBaseURLVariable) + " " + *refusal +
                     "; every reply fails");
    }
    // 5, 12. Capability tools and the seven workflows.
    ChatToolSet toolSet = ChatToolSet::make(chatTools_, RuvoModuleResources::bundle());
    // Copied out now because step 14 moves `toolSet` into the factory, while step 20 still needs
    // the tools to register its reader.
    const RuvoHarnessAdapter::SparrowickTools capabilityTools = toolSet.tools;
    // 13. Chat content: analytics first, then the filtered reporter.
    std::vector<std::shared_ptr<RuvoDomain::ChatContentReporting>> contentReporters;
    // With telemetry, the object already listed among the agent reporters is used again, so a
    // single instance sees both the agent events and the chat content. Without it, a new instance
    // is made around the analytics callback that does nothing.
    contentReporters.push_back(turnAnalytics ? turnAnalytics : std::make_shared<ChatTurnAnalytics>(analytics));
    if (chatContentReporter) {
        contentReporters.push_back(chatContentReporter);
    }
    // As with the agent reporters, the list is moved here and must be complete by now.
    const auto chatContent = std::make_shared<ChatContentFanOut>(std::move(contentReporters));
    // 14. The factory lays the remote settings over the standard policy itself.
    const auto usecaseFactory = std::make_shared<RuvoChatUsecaseFactory>(
        sessionBackend, std::move(apiClientProvider), std::move(toolSet), collector, chatContent,
        RuvoDomain::TurnPolicy::standard(), remoteSettings, optionsCards);
    // 15.
    installHarnessDataDirectory(folders, Platform::Foundation::Bundle::main());
    // 16, 17. The card service is started before the relay can hand it a card.
    const auto chatService = ChatApplicationService::make(usecaseFactory, storage);
    // Built on the chat service made just above, and later shared with the host cards and the
    // store.
    const auto cardService = ConfirmationCardService::make(chatService, telemetryFanOut, Date::now);
    cardService->start();
    // 18.
    hostCards_->attach(std::make_shared<ChatHostCards>(cardService, optionsCards));
    // 19. Until this task has run, a question to the options cards finds no service.
    Platform::Concurrency::MainActor::enqueue(
        [optionsCards, weakService = std::weak_ptr<ConfirmationCardService>(cardService)] {
            // The queued job does not keep the service alive. If the service is gone by the time
            // the job runs, the options cards are simply left without one.
            if (auto service = weakService.lock()) {
                optionsCards->setService(service);
            }
        });
    // 20. The reader must not keep the service alive.
    capabilityTools.readQueuedRequest([weakService = std::weak_ptr<ConfirmationCardService>(cardService)] {
        return Platform::Concurrency::Task<std::optional<std::string>>([weakService]() -> std::optional<std::string> {
            // Locked inside the task and not when the reader is called, so the service is looked
            // up at the moment of the read. The strong pointer then keeps it alive until
            // `queuedRequest` returns.
            auto service = weakService.lock();
            // A service that is gone gives an absent value instead of an error.
            return service ? service->queuedRequest() : std::nullopt;
        });
    });
    // 21, 22. After the store's own middlewares: voice input, then refused turns.
    const auto store = AssistantStoreFactory::make(AssistantStoreDependencies{
        chatService,
        {std::make_shared<VoiceInputMiddleware>(&VoiceInputMiddleware::makeSystemAudioSession),
         std::make_shared<RefusedTurnMiddleware>(RefusedTurnMiddleware::recheck(platformController))},
        cardService});
    // 23.
    const auto replyFeedback = std::make_shared<ReplyFeedbackService>(
        storage, [chatService](const ChatID& chat) { return chatService->telemetrySessionID(chat); }, telemetryFanOut,
        Date::now);
    // 25.
    const RuvoModuleInterface::ImageHandle sidebarImage = screens.image(RuvoModuleAsset::ruvoSidebarIcon);
    // One image handle fills both image fields. The finished entry is moved into the coordinator
    // in step 32, so it must not be read after that.
    RuvoModuleInterface::RuvoSidebarModuleInfo moduleInfo{
        RuvoModuleStrings::Sidebar::title(), {sidebarImage, sidebarImage}, RuvoModuleStrings::Sidebar::badge()};
    // 26.
    const auto pickedCases = std::make_shared<UserDefaultsPickedCleanupCasesStore>(sharedPreferences());
    // 24.
    const auto viewModelFactory = std::make_shared<ChatViewModelFactory>(
        store, chatService, hostCards_->openFullDiskAccessSettings(), hostCards_->getRuvo(),
        std::vector<AgentAbilitiesCore::CapabilityCatalog>{chatTools_.catalog}, replyFeedback,
        std::make_shared<ChatAnalyticsTracker>(analytics), std::make_shared<Platform::Links::LinuxWorkspace>(),
        Platform::Concurrency::ContinuousClock::shared());
    // 27. The switch starts from the value read now.
    const auto availability =
        std::make_shared<RuvoChatAvailability>([remoteSettings] { return remoteSettings().showsFeedback; });
    // 28 to 31: the chat screen, the agreements screen and the root view controller.
    const RuvoModuleInterface::ViewControllerHandle root = screens.makeRootViewController(
        RuvoModuleScreenParts{platformController, store, chatService, replyFeedback, pickedCases, viewModelFactory,
                              availability, cardModuleIcon_, agreementsNavigation_, analytics, isSharingConversations});
    // 32.
    return std::make_shared<RuvoCoordinator>(std::move(moduleInfo), root, platformController);
}

} // namespace RuvoModule
