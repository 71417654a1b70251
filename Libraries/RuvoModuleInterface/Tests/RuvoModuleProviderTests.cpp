// The contract builds and runs headless: no view toolkit is linked, and the handles stay empty.
#include <RuvoModuleInterface/RuvoModuleProviderType.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace RuvoModuleInterface {
namespace {

// A minimal module that logs once per moduleInfo() call through the sink given to make(), which
// shows that the sink still works after make() has returned.
class TestCoordinator final : public RuvoCoordinatorType {
public:
    explicit TestCoordinator(RuvoModuleProviderType::AppLog appLog) : appLog_(std::move(appLog)) {}
    [[nodiscard]] RuvoSidebarModuleInfo moduleInfo() const override {
        appLog_({RuvoLogLine::Level::info, "Coordinator", "sidebar entry read"});
        // The empty braces leave both icon handles null.
        return {"Assistant", {}, std::nullopt};
    }
    [[nodiscard]] ViewControllerHandle rootViewController() const override { return nullptr; }

private:
    RuvoModuleProviderType::AppLog appLog_;
};

// Exercises the host's closures inside make() itself and keeps what the test compares afterwards.
// The platform argument is unnamed and the tool invoker is not touched, so the test can pass null
// for both.
class TestProvider final : public RuvoModuleProviderType {
public:
    std::shared_ptr<AgentAbilitiesCore::HostCardRelay> receivedCards;
    // Empty until make() has run, so comparing it with settings also proves that the call
    // happened.
    std::optional<RuvoRemoteSettings> receivedSettings;

    [[nodiscard]] std::shared_ptr<RuvoCoordinatorType>
    make(std::shared_ptr<DravixPlatformService::DravixPlatformServiceType>, RuvoAgreementsPreferences preferences,
         RuvoAgreementsNavigation navigation, ChatToolSource chatTools,
         std::shared_ptr<AgentAbilitiesCore::HostCardRelay> hostCards, CardModuleIcon cardModuleIcon, AppLog appLog,
         RemoteSettings remoteSettings, RuvoChatTelemetry telemetry) override {
        receivedCards = std::move(hostCards);
        receivedSettings = remoteSettings();
        // Covers both closures in one step: starting from false this stores true, and a second
        // make() would flip it back.
        preferences.setAccepted(!preferences.isAccepted());
        navigation.contactSupport();
        EXPECT_EQ(cardModuleIcon("trash"), nullptr);
        EXPECT_TRUE(chatTools.catalog.descriptors().empty());
        if (telemetry.isSharingConversations()) {
            telemetry.analytics(
                RuvoAnalyticsEvent(RuvoAnalyticsEvent::Opened{RuvoAnalyticsEvent::EntryPoint::sidebar}));
        }
        telemetry.send(NFRTelemetryEvent{});
        return std::make_shared<TestCoordinator>(std::move(appLog));
    }
};

TEST(RuvoModuleProvider, MakeBuildsACoordinatorWithEmptyHandles) {
    // The closures below capture these locals by reference; declared before the coordinator, they
    // outlive the log sink it keeps.
    bool accepted = false;
    int supportContacts = 0;
    int nfrEvents = 0;
    std::vector<RuvoAnalyticsEvent> analytics;
    std::vector<RuvoLogLine> lines;
    const auto cards = std::make_shared<AgentAbilitiesCore::HostCardRelay>([] {}, [] { return false; });

    TestProvider provider;
    RuvoModuleProviderType& asProvider = provider;
    const auto coordinator = asProvider.make(
        nullptr, RuvoAgreementsPreferences{[&] { return accepted; }, [&](bool value) { accepted = value; }},
        RuvoAgreementsNavigation{[] {}, [] {}, [] {}, [&] { ++supportContacts; }},
        ChatToolSource{nullptr, AgentAbilitiesCore::CapabilityCatalog({8, 0}, {})}, cards,
        [](const std::string&) { return ImageHandle(); }, [&](const RuvoLogLine& line) { lines.push_back(line); },
        [] { return RuvoRemoteSettings::builtIn(); },
        RuvoChatTelemetry{[&](const NFRTelemetryEvent&) { ++nfrEvents; }, [] { return true; },
                          [&](const RuvoAnalyticsEvent& event) { analytics.push_back(event); }});

    // An assertion that ends the test, as the lines below dereference the pointer.
    ASSERT_NE(coordinator, nullptr);
    // One read gives one log line, the count checked at the end.
    const RuvoSidebarModuleInfo info = coordinator->moduleInfo();
    EXPECT_EQ(info.title, "Assistant");
    EXPECT_EQ(info.icon.active, nullptr);
    EXPECT_EQ(info.icon.inactive, nullptr);
    EXPECT_EQ(info.badge, std::nullopt);
    EXPECT_EQ(coordinator->rootViewController(), nullptr);

    // Compares pointers, so the very same relay must have arrived, not an equal copy.
    EXPECT_EQ(provider.receivedCards, cards);
    EXPECT_EQ(provider.receivedSettings, RuvoRemoteSettings::builtIn());
    EXPECT_TRUE(accepted);
    EXPECT_EQ(supportContacts, 1);
    EXPECT_EQ(nfrEvents, 1);
    // The record turns into an event through the implicit constructor.
    EXPECT_EQ(analytics,
              std::vector<RuvoAnalyticsEvent>{RuvoAnalyticsEvent::Opened{RuvoAnalyticsEvent::EntryPoint::sidebar}});
    // The outer parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(lines, (std::vector<RuvoLogLine>{{RuvoLogLine::Level::info, "Coordinator", "sidebar entry read"}}));
}

// Scoped enums compare by their numbers, here debug 0 to error 3, so reordering the levels breaks
// these checks.
TEST(RuvoLogLine, LevelsRunFromDebugToError) {
    using Level = RuvoLogLine::Level;
    EXPECT_LT(Level::debug, Level::info);
    EXPECT_LT(Level::info, Level::warning);
    EXPECT_LT(Level::warning, Level::error);
    EXPECT_NE((RuvoLogLine{Level::info, "a", "b"}), (RuvoLogLine{Level::warning, "a", "b"}));
}

} // namespace
} // namespace RuvoModuleInterface
