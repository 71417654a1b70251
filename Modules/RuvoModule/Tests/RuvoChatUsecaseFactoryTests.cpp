#include "FakeGateway.hpp"
#include "GatewayFakes.hpp"
#include "WorkflowTestSupport.hpp"

#include <RuvoModule/Usecase/ChatRemoteSettings.hpp>
#include <RuvoModule/Usecase/ChatToolNames.hpp>
#include <RuvoModule/Usecase/RuvoChatUsecaseFactory.hpp>
#include <RuvoModule/Workflows/ChatSystemPrompt.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <RuvoDomain/Turn/ModelIdentifier.hpp>
#include <RuvoDomain/Turn/TurnEvent.hpp>
#include <RuvoDomain/Turn/UserQuery.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/UserInteractionDelegate.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Foundation/UserFolders.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace RuvoModule {
namespace {

using Platform::Concurrency::Duration;
using Platform::Foundation::UUID;
using RuvoDomain::TurnPolicy;
using RuvoHarness::ConversationMessage;
using RuvoHarnessAdapter::TurnController;
using RuvoModuleInterface::RuvoRemoteSettings;
using Testing::single;

RuvoRemoteSettings plainSettings() {
    return RuvoRemoteSettings{.disabledTools = {},
                              .disabledWorkflows = {},
                              .sendsTelemetry = false,
                              .sendsChatText = false,
                              .showsFeedback = false};
}

/// Settings a test changes while the factory reads them from other threads.
class SettingsSource {
public:
    void set(RuvoRemoteSettings settings) {
        const std::lock_guard lock(mutex_);
        settings_ = std::move(settings);
    }
    RuvoRemoteSettings get() const {
        const std::lock_guard lock(mutex_);
        return settings_;
    }

private:
    mutable std::mutex mutex_;
    RuvoRemoteSettings settings_ = plainSettings(); // guarded by mutex_
};

/// Answers `load` with the scripted record, or throws when told to; counts what it is asked.
class RecordingSessionBackend final : public RuvoHarness::SessionBackend {
public:
    explicit RecordingSessionBackend(std::optional<RuvoHarness::SessionRecord> stored = std::nullopt,
                                     bool loadFails = false)
        : stored_(std::move(stored)), loadFails_(loadFails) {}

    void appendMessages(const std::vector<ConversationMessage>& messages, const std::string&) override {
        const std::lock_guard lock(mutex_);
        appended_ += messages.size();
    }
    std::optional<RuvoHarness::SessionRecord> load(const std::string& sessionID) override {
        {
            const std::lock_guard lock(mutex_);
            loaded_.push_back(sessionID);
        }
        if (loadFails_) {
            throw std::runtime_error("database is locked");
        }
        return stored_;
    }
    std::vector<RuvoHarness::SessionListing> list() override { return {}; }
    void deleteSession(const std::string&) override {}

    std::vector<std::string> loaded() const {
        const std::lock_guard lock(mutex_);
        return loaded_;
    }

private:
    const std::optional<RuvoHarness::SessionRecord> stored_;
    const bool loadFails_;
    mutable std::mutex mutex_;
    std::vector<std::string> loaded_; // guarded by mutex_
    std::size_t appended_ = 0;        // guarded by mutex_
};

class AnsweringInvoker final : public AgentAbilitiesCore::CapabilityInvoking {
public:
    AgentAbilitiesCore::CapabilityResult invoke(const AgentAbilitiesCore::CapabilityInvocation&, Progress) override {
        return AgentAbilitiesCore::CapabilityResult::success(
            AgentAbilitiesCore::CapabilityPayload::message("Found 2 GB of junk."));
    }
};

class SilentUser final : public RuvoHarness::UserInteractionDelegate {
public:
    RuvoHarness::PromptDecision promptForPermission(const RuvoHarness::ToolInvocation&) override {
        throw std::logic_error("not asked");
    }
    RuvoHarness::UserAnswer askUser(const std::string&, const RuvoHarness::AskUserOptions&,
                                    const std::optional<std::string>&) override {
        throw std::logic_error("not asked");
    }
};

ChatWorkflow workflow(std::string name, std::unordered_set<AgentAbilitiesCore::CapabilityID> tools) {
    return ChatWorkflow{name, "When " + name + " comes up.", "Steps of " + name + ".", std::move(tools)};
}

/// Three capabilities and three workflows: one needs "scan_junk", one "clean_up", one nothing.
ChatToolSet toolSet() {
    using AgentAbilitiesCore::CapabilityID;
    const auto catalog = RuvoModuleTests::catalogOf({{"scan_junk", true}, {"clean_up", true}, {"get_status", true}});
    return ChatToolSet{
        RuvoHarnessAdapter::SparrowickTools(std::make_shared<AnsweringInvoker>(), catalog),
        ChatWorkflows{{workflow("guided-cleanup", {*CapabilityID::make("scan_junk")}),
                       workflow("after-clean", {*CapabilityID::make("clean_up")}), workflow("battery", {})}}};
}

struct UsecaseFactoryFixture {
    explicit UsecaseFactoryFixture(
        std::shared_ptr<RuvoHarness::UserInteractionDelegate> delegate = std::make_shared<SilentUser>(),
        std::string gatewayURL = "not a gateway address",
        std::shared_ptr<RecordingSessionBackend> backend = std::make_shared<RecordingSessionBackend>())
        : sessions(std::move(backend)),
          factory(
              sessions,
              ChatAPIClientProvider{std::make_shared<Testing::FakePlatform>("tok-1"), nullptr, std::move(gatewayURL)},
              toolSet(), nullptr, nullptr, TurnPolicy::standard(), [this] { return settings.get(); },
              std::move(delegate)) {}

    struct Built {
        std::shared_ptr<RuvoHarness::QueryEngine> engine;
        std::shared_ptr<OfferedWorkflows> offered = std::make_shared<OfferedWorkflows>(ChatWorkflows::Selection{});
        std::shared_ptr<BuiltPromptVersion> version = std::make_shared<BuiltPromptVersion>(std::nullopt);

        std::set<std::string> toolNames() const {
            std::set<std::string> names;
            for (const auto& schema : engine->snapshot().tools) {
                names.insert(*schema.ifObject()->at("name").ifString());
            }
            return names;
        }
        std::vector<std::string> offeredNames() const {
            std::vector<std::string> names;
            for (const auto& listed : offered->value().listed) {
                names.push_back(listed.name);
            }
            return names;
        }
    };

    Built build() {
        Built built;
        built.engine = factory.buildEngine(chat, controller, *built.offered, *built.version);
        return built;
    }

    SettingsSource settings;
    std::shared_ptr<RecordingSessionBackend> sessions;
    RuvoChatUsecaseFactory factory;
    RuvoChatUsecaseFactory::ChatID chat{UUID::random()};
    std::shared_ptr<TurnController> controller = TurnController::make(TurnPolicy::standard(), "guided-cleanup");
};

TEST(ChatEngineToolNames, HelperNamesAndThePrefixComeFromTheToolsThemselves) {
    EXPECT_EQ(chatHelperToolNames(), (std::unordered_set<std::string>{"SuggestRuvoApp", "GetCurrentDate",
                                                                      "GetInputLanguages", "Skill", "AskUser"}));
    EXPECT_EQ(capabilityToolPrefix(), "mcp_sparrowick_");
}

TEST(ChatRemoteSettings, PresentRemoteValuesOverrideTheBasePolicy) {
    const TurnPolicy base(9, Duration::seconds(std::int64_t{60}), 5000, Duration::seconds(std::int64_t{30}), true,
                          false);
    struct Case {
        const char* name;
        void (*change)(RuvoRemoteSettings&);
        TurnPolicy expected;
    };
    const auto ms = [](std::int64_t count) { return Duration::milliseconds(count); };
    const auto s30 = Duration::seconds(std::int64_t{30});
    const auto s60 = Duration::seconds(std::int64_t{60});
    const Case cases[] = {
        {"nothing present", [](RuvoRemoteSettings&) {}, base},
        {"a billion seconds", [](RuvoRemoteSettings& s) { s.modelTimeLimitSeconds = 1e9; },
         TurnPolicy(9, Duration::seconds(std::int64_t{604800}), 5000, s30, true, false)},
        // Counted as 0, which the policy keeps as no limit.
        {"negative seconds", [](RuvoRemoteSettings& s) { s.modelTimeLimitSeconds = -3; },
         TurnPolicy(9, std::nullopt, 5000, s30, true, false)},
        {"a quarter second", [](RuvoRemoteSettings& s) { s.modelTimeLimitSeconds = 0.25; },
         TurnPolicy(9, ms(250), 5000, s30, true, false)},
        {"half a millisecond rounds up", [](RuvoRemoteSettings& s) { s.readOnlyToolTimeLimitSeconds = 0.0005; },
         TurnPolicy(9, s60, 5000, ms(1), true, false)},
        {"steps", [](RuvoRemoteSettings& s) { s.maxSteps = 3; }, TurnPolicy(3, s60, 5000, s30, true, false)},
        {"token budget", [](RuvoRemoteSettings& s) { s.tokenBudget = 70; }, TurnPolicy(9, s60, 70, s30, true, false)},
        {"hold switches",
         [](RuvoRemoteSettings& s) {
             s.holdsCardForText = false;
             s.holdsCardForSelection = true;
         },
         TurnPolicy(9, s60, 5000, s30, false, true)},
    };
    for (const Case& c : cases) {
        auto settings = plainSettings();
        c.change(settings);
        EXPECT_EQ(turnPolicy(settings, base), c.expected) << c.name;
    }
}

TEST(ChatRemoteSettings, TheRemoteModelIsUsedOnlyAsVendorSlashName) {
    const std::string fallback = RuvoDomain::ModelIdentifier::gateway().rawValue();
    struct Case {
        std::optional<std::string> model;
        std::string expected;
    };
    const Case cases[] = {
        {"  anthropic/claude-x \n", "anthropic/claude-x"},
        {"claude-x", fallback},
        {"/x", fallback},
        {"x/", fallback},
        {" \n", fallback},
        {std::nullopt, fallback},
    };
    for (const Case& c : cases) {
        auto settings = plainSettings();
        settings.model = c.model;
        EXPECT_EQ(chatModelID(settings), c.expected) << c.model.value_or("(absent)");
    }
}

TEST(RuvoChatUsecaseFactory, RemoteSettingsDecideTheToolsAndWorkflowsOfABuild) {
    const std::set<std::string> everything{
        "AskUser",        "GetCurrentDate",          "GetInputLanguages",         "Skill",
        "SuggestRuvoApp", "mcp_sparrowick_clean_up", "mcp_sparrowick_get_status", "mcp_sparrowick_scan_junk"};
    const auto without = [&](std::initializer_list<const char*> names) {
        auto tools = everything;
        for (const char* name : names) {
            tools.erase(name);
        }
        return tools;
    };
    struct Case {
        const char* name;
        std::set<std::string> disabledTools;
        std::set<std::string> disabledWorkflows;
        bool withDelegate;
        std::set<std::string> tools;
        std::vector<std::string> workflows;
    };
    const Case cases[] = {
        {"nothing disabled", {}, {}, true, everything, {"guided-cleanup", "after-clean", "battery"}},
        {"an informational tool",
         {"GetCurrentDate"},
         {},
         true,
         without({"GetCurrentDate"}),
         {"guided-cleanup", "after-clean", "battery"}},
        {"a capability and the workflow that needs it",
         {"scan_junk"},
         {},
         true,
         without({"mcp_sparrowick_scan_junk"}),
         {"after-clean", "battery"}},
        {"a capability tool by its full name",
         {"mcp_sparrowick_clean_up"},
         {},
         true,
         without({"mcp_sparrowick_clean_up"}),
         {"guided-cleanup", "battery"}},
        {"the skill tool takes every workflow", {"Skill"}, {}, true, without({"Skill"}), {}},
        {"a workflow by name", {}, {"battery"}, true, everything, {"guided-cleanup", "after-clean"}},
        {"every workflow by name", {}, {"battery", "after-clean", "guided-cleanup"}, true, without({"Skill"}), {}},
        {"no options-card delegate", {}, {}, false, without({"AskUser"}), {"guided-cleanup", "after-clean", "battery"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsecaseFactoryFixture fixture(c.withDelegate ? std::make_shared<SilentUser>() : nullptr);
        auto settings = plainSettings();
        settings.disabledTools = c.disabledTools;
        settings.disabledWorkflows = c.disabledWorkflows;
        fixture.settings.set(settings);

        const auto built = fixture.build();
        // Nothing beyond these tools reaches a chat, which the allow-all permission gate relies on.
        EXPECT_EQ(built.toolNames(), c.tools);
        EXPECT_EQ(built.offeredNames(), c.workflows);

        const std::string prompt = built.engine->currentSystemPrompt().value_or("");
        EXPECT_EQ(prompt.find("# Workflows") != std::string::npos, !c.workflows.empty());
        for (const char* name : {"guided-cleanup", "after-clean", "battery"}) {
            const bool offered = std::find(c.workflows.begin(), c.workflows.end(), name) != c.workflows.end();
            EXPECT_EQ(prompt.find("**" + std::string(name) + "**") != std::string::npos, offered) << name;
        }
        EXPECT_NE(prompt.find("# Environment\n- Platform: "), std::string::npos);
        // Only the settings' copy of the build counts: a later change leaves this engine's version alone.
        const auto version = built.version->value();
        ASSERT_TRUE(version.has_value());
        EXPECT_EQ(version->size(), 12U);
        fixture.settings.set(plainSettings());
        EXPECT_EQ(built.version->value(), version);
    }
}

TEST(RuvoChatUsecaseFactory, TheEngineRunsOnTheChatsSessionModelAndLimits) {
    const UUID chatUUID = UUID::random();
    const std::vector<ConversationMessage> transcript{
        ConversationMessage(ConversationMessage::Role::user, {RuvoHarness::TextBlock{"Free some space"}}),
        ConversationMessage(ConversationMessage::Role::assistant, {RuvoHarness::TextBlock{"Done."}})};
    const RuvoHarness::SessionRecord record(chatUUID.uuidString(), Platform::Foundation::Date(1.0e9),
                                            RuvoHarness::SessionRecord::Payload{transcript});
    UsecaseFactoryFixture fixture(nullptr, "not a gateway address", std::make_shared<RecordingSessionBackend>(record));
    fixture.chat = RuvoChatUsecaseFactory::ChatID(chatUUID);
    fixture.controller =
        TurnController::make(TurnPolicy(7, std::nullopt, std::nullopt, std::nullopt, false, false), "guided-cleanup");
    auto settings = plainSettings();
    settings.model = "openai/gpt-x";
    fixture.settings.set(settings);

    const auto built = fixture.build();
    EXPECT_EQ(fixture.sessions->loaded(), std::vector<std::string>{chatUUID.uuidString()});
    EXPECT_EQ(built.engine->messages(), transcript);
    EXPECT_EQ(built.engine->currentModel().wireModelID().rawValue, "openai/gpt-x");
    EXPECT_EQ(built.engine->currentMaxTurns(), 7);
    EXPECT_EQ(built.engine->currentMaxTokens(), 32000);
    EXPECT_EQ(
        built.engine->currentWorkingDirectory(),
        Platform::Foundation::URL::fileURL(Platform::Foundation::UserFolders::current().home().value_or("/"), true));
    EXPECT_EQ(built.engine->currentDeferredToolsConfig(), std::nullopt);
    const auto config = built.engine->currentCompactorConfig();
    using RuvoHarness::TokenBudget;
    EXPECT_EQ(config.summarization.isEnabled, true);
    EXPECT_EQ(config.summarization.threshold, TokenBudget::windowShare(0.8));
    EXPECT_EQ(config.compactionThreshold, TokenBudget::windowShare(0.75));
    EXPECT_EQ(config.toolResultOffloadThreshold, TokenBudget::windowShare(0.5));
    EXPECT_EQ(config.toolResultKeepRatio, 0.4);
    EXPECT_EQ(config.minToolResultSize, 400);
    EXPECT_EQ(config.protectedTailMessages, 6);
    EXPECT_EQ(config.maxRetainedImages, 2);
}

TEST(RuvoChatUsecaseFactory, ASessionThatFailsToLoadGivesAnEmptyTranscript) {
    UsecaseFactoryFixture fixture(nullptr, "not a gateway address",
                                  std::make_shared<RecordingSessionBackend>(std::nullopt, true));
    const auto built = fixture.build();
    ASSERT_NE(built.engine, nullptr);
    EXPECT_TRUE(built.engine->messages().empty());
    EXPECT_EQ(fixture.sessions->loaded().size(), 1U);
    EXPECT_EQ(built.engine->currentModel().wireModelID().rawValue, RuvoDomain::ModelIdentifier::gateway().rawValue());
}

/// Runs one query through the use case and reads its events up to the end of the turn.
std::string runTurn(RuvoDomain::ChatUsecaseType& usecase,
                    Platform::Concurrency::AsyncStream<RuvoDomain::TurnEvent>::Iterator& events,
                    std::optional<std::string> workflow) {
    usecase.send(RuvoDomain::UserQuery{"Clean my Mac", {}, std::move(workflow), std::nullopt});
    while (auto event = events.next()) {
        const auto& kind = event->kind().value();
        if (std::holds_alternative<RuvoDomain::TurnEvent::Kind::TurnCompleted>(kind)) {
            return "completed";
        }
        if (std::holds_alternative<RuvoDomain::TurnFailureReason>(kind)) {
            return "failed";
        }
    }
    return "no end";
}

TEST(RuvoChatUsecaseFactory, GatewayRequestsCarryTheTurnsAttributionOnlyWhileTelemetryIsOn) {
    const Testing::Reply text{200, Testing::fixture("gateway-answer.sse"), {}};
    const Testing::Reply scan{200, Testing::fixture("gateway-scan-junk.sse"), {}};
    Testing::FakeGateway gateway({text, scan, text});
    UsecaseFactoryFixture fixture(nullptr, gateway.baseURL());
    const auto usecase = fixture.factory.makeUsecase(fixture.chat);
    usecase->start();
    auto stream = usecase->events();
    auto events = stream.makeIterator();

    EXPECT_EQ(runTurn(*usecase, events, std::nullopt), "completed");
    auto requests = gateway.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(single(requests[0], "X-Ai-Feature"), "chat");
    EXPECT_FALSE(requests[0].has_header("X-Ai-Task-Id"));

    // The engine is kept, yet the switch counts from the next request on.
    auto on = plainSettings();
    on.sendsTelemetry = true;
    fixture.settings.set(on);
    EXPECT_EQ(runTurn(*usecase, events, "guided-cleanup"), "completed");
    requests = gateway.requests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(single(requests[1], "X-Ai-Feature"), "chat.guided-cleanup");
    EXPECT_EQ(single(requests[2], "X-Ai-Feature"), "chat.guided-cleanup.scan_junk");
    const std::string task = single(requests[1], "X-Ai-Task-Id");
    EXPECT_TRUE(UUID::parse(task).has_value()) << task;
    EXPECT_EQ(single(requests[2], "X-Ai-Task-Id"), task);
    EXPECT_EQ(fixture.sessions->loaded(), std::vector<std::string>{fixture.chat.value().uuidString()});
}

TEST(RuvoChatUsecaseFactory, EachCallMakesANewUseCase) {
    UsecaseFactoryFixture fixture;
    const auto first = fixture.factory.makeUsecase(fixture.chat);
    const auto second = fixture.factory.makeUsecase(fixture.chat);
    EXPECT_NE(first, second);
    EXPECT_NE(first->telemetrySessionID(), second->telemetrySessionID());
}

TEST(RuvoChatUsecaseFactory, ThePromptVersionIsNeverTornWhileABuildReplacesIt) {
    UsecaseFactoryFixture fixture;
    auto skillOff = plainSettings();
    skillOff.disabledTools = {"Skill"};
    const std::string all = *fixture.build().version->value();
    fixture.settings.set(skillOff);
    const std::string fewer = *fixture.build().version->value();
    ASSERT_NE(all, fewer);

    UsecaseFactoryFixture::Built shared;
    std::atomic<bool> done = false;
    std::atomic<int> reads = 0;
    std::thread reader([&] {
        while (!done.load()) {
            const auto version = shared.version->value();
            EXPECT_TRUE(!version || *version == all || *version == fewer) << version.value_or("");
            const auto offered = shared.offered->value().listed.size();
            EXPECT_TRUE(offered == 0 || offered == 3) << offered;
            reads.fetch_add(1);
        }
    });
    for (int round = 0; round < 6 || reads.load() < 2; ++round) {
        fixture.settings.set(round % 2 == 0 ? plainSettings() : skillOff);
        shared.engine = fixture.factory.buildEngine(fixture.chat, fixture.controller, *shared.offered, *shared.version);
    }
    fixture.settings.set(skillOff);
    shared.engine = fixture.factory.buildEngine(fixture.chat, fixture.controller, *shared.offered, *shared.version);
    done = true;
    reader.join();
    EXPECT_EQ(shared.version->value(), fewer);
}

} // namespace
} // namespace RuvoModule
