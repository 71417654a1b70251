#pragma once

#include <RuvoModule/Gateway/ChatAPIClientProvider.hpp>
#include <RuvoModule/Gateway/GatewayAttributionTransport.hpp>
#include <RuvoModule/Workflows/ChatToolSet.hpp>
#include <RuvoModule/Workflows/ChatWorkflow.hpp>

#include <RuvoDomain/Contracts/ChatContentReporting.hpp>
#include <RuvoDomain/Contracts/ChatUsecaseFactoryType.hpp>
#include <RuvoDomain/Turn/TurnPolicy.hpp>
#include <RuvoFoundationExtensions/Atomic.hpp>
#include <RuvoHarness/Engine/CompactorConfig.hpp>
#include <RuvoHarness/Engine/QueryEngine.hpp>
#include <RuvoHarness/Model/UserInteractionDelegate.hpp>
#include <RuvoHarness/Sessions/SessionBackend.hpp>
#include <RuvoHarnessAdapter/Control/TurnController.hpp>
#include <RuvoHarnessAdapter/Telemetry/HarnessTelemetryCollector.hpp>
#include <RuvoModuleInterface/RuvoRemoteSettings.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RuvoModule {

/// The workflows one use case's latest engine offers; read by the use case's skill lookup while a build runs.
using OfferedWorkflows = RuvoFoundationExtensions::Atomic<ChatWorkflows::Selection>;
/// The prompt version of one use case's latest engine; absent until the first build.
using BuiltPromptVersion = RuvoFoundationExtensions::Atomic<std::optional<std::string>>;

/// Makes one harness use case per chat and, whenever a use case asks, that chat's query engine: the remote
/// settings read once for the build, a new gateway client, the informational and capability tools less the disabled
/// ones, the offered workflows with their skill tool, the system prompt, the model and the stored transcript.
/// Immutable; may be called from any thread. Policies and gateway attribution read the settings afresh at every use.
class RuvoChatUsecaseFactory final : public RuvoDomain::ChatUsecaseFactoryType {
public:
    using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, Platform::Foundation::UUID>;
    /// The current remote settings; called from the turn controller, the gateway transport and the engine builder.
    using RemoteSettings = std::function<RuvoModuleInterface::RuvoRemoteSettings()>;

    static constexpr std::int64_t maxTokens = 32000;

    RuvoChatUsecaseFactory(std::shared_ptr<RuvoHarness::SessionBackend> sessionBackend,
                           ChatAPIClientProvider apiClientProvider, ChatToolSet toolSet,
                           std::shared_ptr<RuvoHarnessAdapter::HarnessTelemetryCollector> telemetry,
                           std::shared_ptr<RuvoDomain::ChatContentReporting> chatContent,
                           RuvoDomain::TurnPolicy turnPolicy, RemoteSettings remoteSettings,
                           std::shared_ptr<RuvoHarness::UserInteractionDelegate> optionsCards);

    /// A new use case on every call, with its own turn controller, offered workflows and prompt version.
    [[nodiscard]] std::shared_ptr<RuvoDomain::ChatUsecaseType> makeUsecase(const ChatID& chat) override;

    /// The engine of `chat` under `controller`, storing the offered workflows and the prompt version in the boxes.
    /// Never throws for want of a stored session or a usable gateway: those give an empty transcript and a client
    /// that fails every call.
    [[nodiscard]] std::shared_ptr<RuvoHarness::QueryEngine>
    buildEngine(const ChatID& chat, const std::shared_ptr<RuvoHarnessAdapter::TurnController>& controller,
                OfferedWorkflows& offered, BuiltPromptVersion& promptVersion) const;

    /// What the chat's gateway requests carry: nothing while telemetry is off, else the controller's feature and
    /// task. Reads the settings afresh.
    [[nodiscard]] std::optional<GatewayAttribution>
    attribution(const RuvoHarnessAdapter::TurnController& controller) const;

    /// The fixed compaction settings of every chat engine.
    [[nodiscard]] static RuvoHarness::CompactorConfig compactorConfig();

private:
    struct Fields {
        std::shared_ptr<RuvoHarness::SessionBackend> sessionBackend;
        ChatAPIClientProvider apiClientProvider;
        ChatToolSet toolSet;
        std::shared_ptr<RuvoHarnessAdapter::HarnessTelemetryCollector> telemetry;
        std::shared_ptr<RuvoDomain::ChatContentReporting> chatContent;
        RuvoDomain::TurnPolicy turnPolicy;
        RemoteSettings remoteSettings;
        std::shared_ptr<RuvoHarness::UserInteractionDelegate> optionsCards;
    };

    [[nodiscard]] static std::shared_ptr<RuvoHarness::QueryEngine>
    build(const std::shared_ptr<const Fields>& fields, const ChatID& chat,
          const std::shared_ptr<RuvoHarnessAdapter::TurnController>& controller, OfferedWorkflows& offered,
          BuiltPromptVersion& promptVersion);
    [[nodiscard]] static std::optional<GatewayAttribution>
    attribution(const Fields& fields, const RuvoHarnessAdapter::TurnController& controller);

    /// Shared with the closures of every use case, which may outlive the factory.
    const std::shared_ptr<const Fields> fields_;
};

} // namespace RuvoModule
