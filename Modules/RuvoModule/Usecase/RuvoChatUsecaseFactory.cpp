/*
 * Assembles a chat's use case and, on demand, the query engine that runs its turns. The use case
 * holds closures over shared fields, a turn controller and two boxes; each build overwrites the
 * boxes, and the skill lookup and the prompt version are read back from them. Order matters within
 * a build: tools are filtered, workflows are chosen from what is left, the prompt describes both,
 * and control wrapping follows once the registry is complete.
 */
#include <RuvoModule/Usecase/RuvoChatUsecaseFactory.hpp>

#include <RuvoModule/Usecase/ChatRemoteSettings.hpp>
#include <RuvoModule/Workflows/ChatSystemPrompt.hpp>

#include <RuvoHarness/Engine/Compactor.hpp>
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Model/AutoModelInfoProvider.hpp>
#include <RuvoHarness/Skills/SkillTool.hpp>
#include <RuvoHarness/Tools/AskUserTool.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarnessAdapter/Chat/ChatEngine.hpp>
#include <RuvoHarnessAdapter/Chat/RuvoHarnessChatUsecase.hpp>
#include <RuvoHarnessAdapter/Control/ChatToolPermissionGate.hpp>
#include <RuvoHarnessAdapter/Control/HarnessControl.hpp>
#include <RuvoToolAdapters/GetCurrentDateTool.hpp>
#include <RuvoToolAdapters/GetInputLanguagesTool.hpp>
#include <RuvoToolAdapters/SuggestRuvoAppTool.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/Foundation/UserFolders.hpp>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <set>
#include <vector>

namespace RuvoModule {

using RuvoHarness::TokenBudget;
using RuvoHarnessAdapter::TurnController;
using RuvoModuleInterface::RuvoRemoteSettings;

RuvoChatUsecaseFactory::RuvoChatUsecaseFactory(std::shared_ptr<RuvoHarness::SessionBackend> sessionBackend,
                                               ChatAPIClientProvider apiClientProvider, ChatToolSet toolSet,
                                               std::shared_ptr<RuvoHarnessAdapter::HarnessTelemetryCollector> telemetry,
                                               std::shared_ptr<RuvoDomain::ChatContentReporting> chatContent,
                                               RuvoDomain::TurnPolicy turnPolicy, RemoteSettings remoteSettings,
                                               std::shared_ptr<RuvoHarness::UserInteractionDelegate> optionsCards)
    : fields_(std::make_shared<const Fields>(
          Fields{std::move(sessionBackend), std::move(apiClientProvider), std::move(toolSet), std::move(telemetry),
                 std::move(chatContent), std::move(turnPolicy), std::move(remoteSettings), std::move(optionsCards)})) {}

std::shared_ptr<RuvoDomain::ChatUsecaseType> RuvoChatUsecaseFactory::makeUsecase(const ChatID& chat) {
    // Until a build fills the boxes, skill lookups search an empty selection and the prompt
    // version is absent.
    auto offered = std::make_shared<OfferedWorkflows>(ChatWorkflows::Selection{});
    auto promptVersion = std::make_shared<BuiltPromptVersion>(std::nullopt);
    const auto fields = fields_;
    // The base policy stays untouched in the fields; remote values are laid over it anew at each
    // call, so a changed setting needs no new controller.
    auto controller =
        TurnController::make([fields] { return turnPolicy(fields->remoteSettings(), fields->turnPolicy); },
                             std::string(ChatWorkflows::guidedCleanup), TurnController::defaultSelectionWaitLimit);
    return RuvoHarnessAdapter::RuvoHarnessChatUsecase::make(
        chat, fields->sessionBackend,
        [fields, chat, controller, offered, promptVersion] {
            // The closure shares ownership of the controller and both boxes, which keeps the
            // references passed to `build` valid for as long as an engine can be requested.
            return RuvoHarnessAdapter::ChatEngine::wrapping(build(fields, chat, controller, *offered, *promptVersion));
        },
        [offered](const std::string& name) { return offered->value().skill(name); },
        [promptVersion] { return promptVersion->value(); },
        [clock = Platform::Concurrency::ContinuousClock::shared()] { return clock->now(); }, controller,
        fields->telemetry, fields->chatContent);
}

std::shared_ptr<RuvoHarness::QueryEngine>
RuvoChatUsecaseFactory::buildEngine(const ChatID& chat, const std::shared_ptr<TurnController>& controller,
                                    OfferedWorkflows& offered, BuiltPromptVersion& promptVersion) const {
    return build(fields_, chat, controller, offered, promptVersion);
}

std::optional<GatewayAttribution> RuvoChatUsecaseFactory::attribution(const TurnController& controller) const {
    return attribution(*fields_, controller);
}

// Static, so the client's closure made in `build` can call it with the shared fields alone,
// without a factory object.
std::optional<GatewayAttribution> RuvoChatUsecaseFactory::attribution(const Fields& fields,
                                                                      const TurnController& controller) {
    if (!fields.remoteSettings().sendsTelemetry) {
        return std::nullopt;
    }
    // Feature and task are read from the controller at call time, so one client can report
    // different values as the controller changes.
    return GatewayAttribution{controller.feature(), controller.taskID()};
}

// The shares rise in the order 0.5, 0.75, 0.8, so a growing transcript passes the offload mark
// first, then compaction, then summarization. For a window of 200000 tokens, the marks are 100000,
// 150000 and 160000.
RuvoHarness::CompactorConfig RuvoChatUsecaseFactory::compactorConfig() {
    return RuvoHarness::CompactorConfig{
        .summarization = {.isEnabled = true, .threshold = TokenBudget::windowShare(0.8)},
        .compactionThreshold = TokenBudget::windowShare(0.75),
        .toolResultOffloadThreshold = TokenBudget::windowShare(0.5),
        .toolResultKeepRatio = 0.4,
        .minToolResultSize = 400,
        .protectedTailMessages = 6,
        .maxRetainedImages = 2,
    };
}

std::shared_ptr<RuvoHarness::QueryEngine>
RuvoChatUsecaseFactory::build(const std::shared_ptr<const Fields>& fields, const ChatID& chat,
                              const std::shared_ptr<TurnController>& controller, OfferedWorkflows& offered,
                              BuiltPromptVersion& promptVersion) {
    // The same key goes to the engine below together with the backend, so loading and the engine's
    // own session work refer to one session.
    const std::string sessionID = chat.value().uuidString();
    std::optional<RuvoHarness::SessionRecord> stored;
    try {
        stored = fields->sessionBackend->load(sessionID);
    } catch (...) {
        // An unreadable session starts the engine on an empty transcript; the turn itself goes on.
    }

    // One copy for the whole build: tools, workflows, prompt and model change only at the next build.
    const RuvoRemoteSettings settings = fields->remoteSettings();

    // Limits and attribution, by contrast, follow the settings at every request.
    auto client =
        fields->apiClientProvider.makeClient([fields, controller] { return attribution(*fields, *controller); });
    // A missing or malformed remote model has already become the gateway's identifier here, so the
    // lookup gets a name in either case.
    const RuvoHarness::Model model = RuvoHarness::AutoModelInfoProvider().model(chatModelID(settings));
    // The chat works from the home folder, or from the root folder when there is none.
    const auto home = Platform::Foundation::UserFolders::current().home().value_or("/");

    RuvoHarness::ToolRegistry::Tools builtIn{std::make_shared<RuvoToolAdapters::SuggestRuvoAppTool>(),
                                             std::make_shared<RuvoToolAdapters::GetCurrentDateTool>(),
                                             std::make_shared<RuvoToolAdapters::GetInputLanguagesTool>()};
    // The ask tool depends on the delegate that is also handed to the engine; without one, the
    // model is not offered the tool.
    if (fields->optionsCards) {
        builtIn.push_back(std::make_shared<RuvoHarness::AskUserTool>());
    }
    // Filtering happens before the registry exists, so a disabled built-in tool never enters it.
    std::erase_if(builtIn, [&](const auto& tool) { return disables(settings, tool->name()); });
    auto registry = std::make_shared<RuvoHarness::ToolRegistry>(builtIn);

    // Capability tools are known by name only once registered, so disabled ones are taken out
    // again afterwards. The loop walks the returned names, not the registry it changes.
    for (const auto& name : fields->toolSet.tools.registerTools(*registry)) {
        if (disables(settings, name)) {
            registry->unregister(name);
        }
    }

    // Collected after both filters, so workflows are selected against the tools that really
    // remain.
    std::set<std::string> available;
    for (const auto& tool : registry->list()) {
        available.insert(tool->name());
    }
    // Switching off the skill tool switches off workflows as a whole: the selection is empty, so
    // the prompt gets none and the skill tool is not registered below.
    const ChatWorkflows::Selection selection =
        disables(settings, RuvoHarness::InternalToolName::skill)
            ? ChatWorkflows::Selection{}
            : fields->toolSet.workflows.selection(settings.disabledWorkflows, available);
    // Stored even when empty, so that lookups stop finding workflows offered by an earlier build.
    offered.mutate([&](ChatWorkflows::Selection& current) { current = selection; });
    if (!selection.listed.empty()) {
        registry->registerTool(std::make_shared<RuvoHarness::SkillTool>(selection.skillRegistry()));
    }

    // Listed again because the skill tool may have joined since `available` was filled; the prompt
    // and its version must both see it.
    const auto promptTools = registry->list();
    const auto languages = RuvoToolAdapters::GetInputLanguagesTool::Languages::readCurrent();
    const std::string systemPrompt =
        fmt::format("{}\n\n{}", fmt::join(ChatSystemPrompt::sections(promptTools, selection), "\n\n"),
                    ChatSystemPrompt::environment(languages));
    // Uses the same tools and selection as the prompt sections. The input languages are not
    // passed, so a change in them alters the prompt but not its version.
    const std::string version = ChatSystemPrompt::version(promptTools, selection);
    promptVersion.mutate([&](std::optional<std::string>& current) { current = version; });

    // Moves the messages out of `stored`, which must not be read for them afterwards; without a
    // stored session the transcript is empty.
    auto transcript = stored ? std::move(stored->payload.messages) : std::vector<RuvoHarness::ConversationMessage>{};

    // Must follow the last registration: a tool added later would not be in the registry when it
    // is wrapped. The client below is wrapped with the same controller.
    RuvoHarnessAdapter::HarnessControl::wrapTools(*registry, controller);
    auto engine = std::make_shared<RuvoHarness::QueryEngine>(
        RuvoHarnessAdapter::HarnessControl::client(std::move(client), controller), registry,
        std::make_shared<RuvoHarnessAdapter::ChatToolPermissionGate>(), Platform::Foundation::URL::fileURL(home, true),
        model, systemPrompt, controller->maxSteps(), maxTokens,
        std::make_shared<RuvoHarness::Compactor>(compactorConfig()), fields->optionsCards, true, std::nullopt,
        RuvoHarness::ToolConcurrencyConfig::defaultConfig(), std::nullopt, fields->sessionBackend, sessionID);
    // Done before the engine is handed out, so its first turn already has the earlier
    // conversation.
    engine->replaceMessages(std::move(transcript));
    return engine;
}

} // namespace RuvoModule
