#include <RuvoModule/ChatScreen/Widgets/RuvoChatView.hpp>
#include <RuvoModule/Composition/RuvoCoordinator.hpp>
#include <RuvoModule/Composition/RuvoModuleBuilder.hpp>
#include <RuvoModule/Composition/RuvoModuleProvider.hpp>
#include <RuvoModule/Composition/Widgets/RuvoAssistantViewController.hpp>
#include <RuvoModule/Composition/Widgets/RuvoModuleWidgetScreens.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <RuvoComponents/Cards/Widgets/HostCardModuleIcon.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/ViewToolkit.hpp>

#include <gtest/gtest.h>

#include <QPixmap>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace RuvoModule {
namespace {

using DravixPlatformService::AgreementsState;
using DravixPlatformService::CredentialChanges;
using Platform::Views::OffscreenApplication;
using RuvoModuleInterface::RuvoLogLine;

/// The host's account platform: agreements answered from a script, credential changes told by the test.
class ScriptedPlatform final : public DravixPlatformService::DravixPlatformServiceType {
public:
    void answer(AgreementsState state) {
        std::lock_guard lock(mutex_);
        state_ = std::move(state);
    }
    void changeCredential() {
        std::lock_guard lock(mutex_);
        for (auto& change : changes_) {
            change.yield(std::monostate{});
        }
    }

    AgreementsState agreementsState() override {
        std::lock_guard lock(mutex_);
        return state_;
    }
    CredentialChanges credentialChanges() override {
        auto parts = CredentialChanges::makeStream();
        std::lock_guard lock(mutex_);
        changes_.push_back(parts.continuation);
        return std::move(parts.stream);
    }
    DravixPlatformService::PlatformAccessToken accessToken() override {
        return {"token-1", Platform::Foundation::Date(1.0e9)};
    }
    DravixPlatformService::PlatformAccessToken
    renewAccessToken(const DravixPlatformService::PlatformAccessToken&) override {
        throw std::logic_error("unused");
    }
    DravixPlatformService::AgreementAcceptance acceptAgreements(const std::vector<std::string>&) override {
        throw std::logic_error("unused");
    }
    DravixPlatformService::CreditBalances creditBalances() override { throw std::logic_error("unused"); }
    DravixPlatformService::WinterCampaignRegistration registerForWinterCampaign() override {
        throw std::logic_error("unused");
    }
    Platform::Foundation::URL autologinLink(DravixPlatformService::AutologinPage) override {
        throw std::logic_error("unused");
    }

private:
    std::mutex mutex_;
    AgreementsState state_ = AgreementsState::pending({}); // guarded by mutex_
    std::vector<CredentialChanges::Continuation> changes_; // guarded by mutex_
};

class UnusedInvoker final : public AgentAbilitiesCore::CapabilityInvoking {
public:
    AgentAbilitiesCore::CapabilityResult invoke(const AgentAbilitiesCore::CapabilityInvocation&, Progress) override {
        throw std::logic_error("unused");
    }
};

/// Runs the event loop until `done` holds; 30 s is only an upper bound.
template <typename Condition> bool eventually(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        OffscreenApplication::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// A host: its services, a scratch user folder for the module's files, and what the module told it.
struct Host {
    Host() {
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::unsetenv("RUVO_GATEWAY_BASE_URL");
    }
    ~Host() {
        RuvoLoggingCore::Logger::bootstrap({});
        std::filesystem::remove_all(home);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    RuvoModuleInterface::RuvoAgreementsPreferences preferences() const {
        return {[] { return false; }, [told = told](bool accepted) { told->stored.push_back(accepted); }};
    }
    RuvoModuleInterface::ChatToolSource tools() const {
        return {std::make_shared<UnusedInvoker>(), AgentAbilitiesCore::CapabilityCatalog({8, 0}, {})};
    }
    RuvoModuleInterface::RuvoChatTelemetry telemetry() const {
        return {[told = told](const RuvoModuleInterface::NFRTelemetryEvent&) { ++told->events; }, [] { return true; },
                [told = told](const RuvoModuleInterface::RuvoAnalyticsEvent&) { ++told->analytics; }};
    }
    RuvoModuleInterface::RuvoModuleProviderType::AppLog appLog() const {
        return [told = told](const RuvoLogLine& line) {
            std::lock_guard lock(told->mutex);
            told->lines.push_back(line);
        };
    }

    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("ruvo-module-host-" + std::to_string(::getpid()));
    std::shared_ptr<ScriptedPlatform> platform = std::make_shared<ScriptedPlatform>();
    std::shared_ptr<AgentAbilitiesCore::HostCardRelay> relay =
        std::make_shared<AgentAbilitiesCore::HostCardRelay>([] {}, [] { return false; });
    /// What the module told the host; its closures may outlive the test (queued main-thread work), so they share it.
    struct Told {
        std::mutex mutex;
        std::vector<RuvoLogLine> lines; // guarded by mutex
        std::vector<bool> stored;
        std::atomic<int> events = 0;
        std::atomic<int> analytics = 0;
    };
    std::shared_ptr<Told> told = std::make_shared<Told>();
};

RuvoAssistantViewController& rootOf(const RuvoModuleInterface::RuvoCoordinatorType& coordinator) {
    auto* root = dynamic_cast<RuvoAssistantViewController*>(coordinator.rootViewController()->widget());
    EXPECT_NE(root, nullptr);
    return *root;
}

TEST(ModuleComposition, TheLoadedPlugInBuildsTheModuleThatShowsTheChatOnceAccepted) {
    Host host;
    void* library = ::dlopen(RUVO_MODULE_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto entry = reinterpret_cast<RuvoModuleProviderEntry>(::dlsym(library, "RuvoModuleProvider"));
    ASSERT_NE(entry, nullptr) << ::dlerror();
    const std::unique_ptr<RuvoModuleInterface::RuvoModuleProviderType> provider(entry());

    const auto coordinator = provider->make(
        host.platform, host.preferences(), {}, host.tools(), host.relay,
        [](const std::string&) { return RuvoModuleInterface::ImageHandle(); }, host.appLog(),
        [] { return RuvoModuleInterface::RuvoRemoteSettings(); }, host.telemetry());
    ASSERT_NE(coordinator, nullptr);

    const RuvoModuleInterface::RuvoSidebarModuleInfo info = coordinator->moduleInfo();
    EXPECT_EQ(info.title, RuvoModuleStrings::Sidebar::title());
    EXPECT_EQ(info.badge, RuvoModuleStrings::Sidebar::badge());
    ASSERT_NE(info.icon.active, nullptr);
    EXPECT_EQ(info.icon.active, info.icon.inactive);
    EXPECT_FALSE(info.icon.active->icon().isNull());

    // The host's sink is the second destination: it gets the process's lines of level info and above.
    RuvoLoggingCore::Logger::root().log(RuvoLoggingCore::LogLevel::info, "from the host's test");
    RuvoLoggingCore::Logger::root().log(RuvoLoggingCore::LogLevel::verbose, "not for the host");
    {
        std::lock_guard lock(host.told->mutex);
        ASSERT_FALSE(host.told->lines.empty());
        EXPECT_EQ(host.told->lines.back().message, "from the host's test");
    }

    RuvoAssistantViewController& root = rootOf(*coordinator);
    root.resize(800, 600);
    OffscreenApplication::show(root);
    EXPECT_EQ(root.shownChild(), root.agreements());

    host.platform->answer(AgreementsState::accepted());
    host.platform->changeCredential();
    ASSERT_TRUE(eventually([&] { return root.shownChild() == root.chat(); }));
    EXPECT_EQ(root.chat()->geometry(), root.rect());
    EXPECT_TRUE(std::filesystem::is_directory(host.home / "data"));
    // The chat storage opens in the background; the process must not end under it.
    EXPECT_TRUE(eventually([&] {
        std::lock_guard lock(host.told->mutex);
        return std::ranges::any_of(host.told->lines,
                                   [](const RuvoLogLine& line) { return line.message.starts_with("Created chat"); });
    }));
}

/// The widget screens, keeping what they were built from.
class RecordingScreens final : public RuvoModuleScreens {
public:
    [[nodiscard]] RuvoModuleInterface::ImageHandle image(const RuvoModuleImages& asset) const override {
        return screens_.image(asset);
    }
    [[nodiscard]] RuvoModuleInterface::ViewControllerHandle
    makeRootViewController(const RuvoModuleScreenParts& parts) const override {
        parts_ = parts;
        return screens_.makeRootViewController(parts);
    }
    mutable std::optional<RuvoModuleScreenParts> parts_;

private:
    RuvoModuleWidgetScreens screens_;
};

TEST(ModuleComposition, WithoutTelemetryOrLogSinkTheModuleIsStillComplete) {
    Host host;
    RecordingScreens screens;
    // The host knows one module's icon.
    const auto cardModuleIcon = [](const std::string& module) {
        QPixmap square(8, 8);
        square.fill(Qt::red);
        return module == "heapView" ? std::make_shared<Platform::ViewToolkit::Image>(QIcon(square))
                                    : RuvoModuleInterface::ImageHandle();
    };
    RuvoModuleBuilder builder(
        host.platform, host.preferences(), {}, host.tools(), host.relay, cardModuleIcon, nullptr,
        [] {
            RuvoModuleInterface::RuvoRemoteSettings settings;
            settings.showsFeedback = true;
            return settings;
        },
        std::nullopt, &screens);
    const auto coordinator = builder.build();
    ASSERT_NE(coordinator, nullptr);
    ASSERT_NE(coordinator->moduleInfo().icon.active, nullptr);
    RuvoAssistantViewController& root = rootOf(*coordinator);
    OffscreenApplication::show(root);
    EXPECT_EQ(root.shownChild(), root.agreements());
    ASSERT_TRUE(screens.parts_);
    const RuvoModuleScreenParts& parts = *screens.parts_;
    EXPECT_FALSE(parts.isSharingConversations());
    parts.analytics(RuvoModuleInterface::RuvoAnalyticsEvent(RuvoModuleInterface::RuvoAnalyticsEvent::Opened{}));
    EXPECT_EQ(host.told->analytics, 0);
    EXPECT_TRUE(parts.availability->showsReplyFeedback().get());
    EXPECT_NE(parts.viewModelFactory, nullptr);
    EXPECT_EQ(parts.platformController, std::dynamic_pointer_cast<RuvoCoordinator>(coordinator)->platformController());
    // The chat screen sits in its host, whose cards find the module icons the host gave.
    auto* chat = root.chat()->findChild<RuvoChatView*>();
    ASSERT_NE(chat, nullptr);
    const auto icon = RuvoComponents::hostCardModuleIcon(*chat)("heapView");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixelColor(icon->rect().center()), QColor(Qt::red));
    EXPECT_FALSE(RuvoComponents::hostCardModuleIcon(*chat)("applications"));
    // Waits for the chat storage, which opens in the background.
    static_cast<void>(parts.chatApplicationService->restoreActiveChat());
}

} // namespace
} // namespace RuvoModule
