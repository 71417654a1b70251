#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/Model.hpp>

#include <Platform/Foundation/URL.hpp>

#include <memory>
#include <string>
#include <vector>

namespace RuvoHarness {

class DeferredToolsConfig;
class InterruptionSignal;
class ToolConcurrencyConfig;
class ToolProgressReporter;
class ToolProviding;
class ToolSessionState;
class UserInteractionDelegate;

/// What a tool call runs with. The engine makes one per batch; the batch runner derives one per call that adds the
/// call's progress reporter. Nothing changes after construction, so contexts are shared read-only across the calls
/// of a batch; the session state and the interruption signal guard their own changes.
class ToolExecutionContext {
public:
    /// A batch context, without a progress reporter. `session`, `interruptionSignal`, `toolRegistry` and
    /// `toolConcurrencyConfig` are never null (a null one throws `std::invalid_argument`); a null `userDelegate` or
    /// `deferredToolsConfig` means there is none.
    ToolExecutionContext(Platform::Foundation::URL cwd, std::string sessionID, Model model,
                         std::shared_ptr<ToolSessionState> session, std::vector<ConversationMessage> conversation,
                         std::shared_ptr<UserInteractionDelegate> userDelegate,
                         std::shared_ptr<InterruptionSignal> interruptionSignal,
                         std::shared_ptr<ToolProviding> toolRegistry,
                         std::shared_ptr<const DeferredToolsConfig> deferredToolsConfig,
                         std::shared_ptr<const ToolConcurrencyConfig> toolConcurrencyConfig);

    /// A per-call context: every field of `other`, with `progressReporter` in place of its reporter.
    ToolExecutionContext(const ToolExecutionContext& other, std::shared_ptr<ToolProgressReporter> progressReporter);

    /// The working directory, a file URL; relative paths in arguments resolve against it.
    [[nodiscard]] const Platform::Foundation::URL& cwd() const { return cwd_; }
    /// The harness session the call belongs to.
    [[nodiscard]] const std::string& sessionID() const { return sessionID_; }
    /// The model of the round that asked for the call.
    [[nodiscard]] const Model& model() const { return model_; }
    /// The engine's per-session tool memory, shared by every call of the engine.
    [[nodiscard]] ToolSessionState& session() const { return *session_; }
    /// The transcript as it stood when the batch started.
    [[nodiscard]] const std::vector<ConversationMessage>& conversation() const { return *conversation_; }
    /// How a tool asks the user something; null when the engine has no delegate.
    [[nodiscard]] const std::shared_ptr<UserInteractionDelegate>& userDelegate() const { return userDelegate_; }
    /// The current turn's interruption flag.
    [[nodiscard]] InterruptionSignal& interruptionSignal() const { return *interruptionSignal_; }
    /// The engine's tools, for tools that look up other tools.
    [[nodiscard]] ToolProviding& toolRegistry() const { return *toolRegistry_; }
    /// The deferred-tools settings in force; null when the engine was built without them.
    [[nodiscard]] const DeferredToolsConfig* deferredToolsConfig() const { return deferredToolsConfig_.get(); }
    [[nodiscard]] const ToolConcurrencyConfig& toolConcurrencyConfig() const { return *toolConcurrencyConfig_; }
    /// Where this call's progress goes; null in a batch context.
    [[nodiscard]] ToolProgressReporter* progressReporter() const { return progressReporter_.get(); }

private:
    Platform::Foundation::URL cwd_;
    std::string sessionID_;
    Model model_;
    std::shared_ptr<ToolSessionState> session_;
    // Shared, so the per-call copies of a batch do not copy the transcript.
    std::shared_ptr<const std::vector<ConversationMessage>> conversation_;
    std::shared_ptr<UserInteractionDelegate> userDelegate_;
    std::shared_ptr<InterruptionSignal> interruptionSignal_;
    std::shared_ptr<ToolProviding> toolRegistry_;
    std::shared_ptr<const DeferredToolsConfig> deferredToolsConfig_;
    std::shared_ptr<const ToolConcurrencyConfig> toolConcurrencyConfig_;
    std::shared_ptr<ToolProgressReporter> progressReporter_;
};

} // namespace RuvoHarness
