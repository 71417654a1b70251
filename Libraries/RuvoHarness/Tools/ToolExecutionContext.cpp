#include <RuvoHarness/Tools/ToolExecutionContext.hpp>

namespace RuvoHarness {

ToolExecutionContext::ToolExecutionContext(Platform::Foundation::URL cwd, std::string sessionID, Model model,
                                           std::shared_ptr<ToolSessionState> session,
                                           std::vector<ConversationMessage> conversation,
                                           std::shared_ptr<UserInteractionDelegate> userDelegate,
                                           std::shared_ptr<InterruptionSignal> interruptionSignal,
                                           std::shared_ptr<ToolProviding> toolRegistry,
                                           std::shared_ptr<const DeferredToolsConfig> deferredToolsConfig,
                                           std::shared_ptr<const ToolConcurrencyConfig> toolConcurrencyConfig)
    : cwd_(std::move(cwd)), sessionID_(std::move(sessionID)), model_(std::move(model)), session_(std::move(session)),
      conversation_(std::make_shared<const std::vector<ConversationMessage>>(std::move(conversation))),
      userDelegate_(std::move(userDelegate)), interruptionSignal_(std::move(interruptionSignal)),
      toolRegistry_(std::move(toolRegistry)), deferredToolsConfig_(std::move(deferredToolsConfig)),
      toolConcurrencyConfig_(std::move(toolConcurrencyConfig)) {}

ToolExecutionContext::ToolExecutionContext(const ToolExecutionContext& other,
                                           std::shared_ptr<ToolProgressReporter> progressReporter)
    : ToolExecutionContext(other) {
    progressReporter_ = std::move(progressReporter);
}

} // namespace RuvoHarness
