/*
 * Builds the context a tool runs with, and a copy of it that carries another progress reporter.
 * The main constructor takes over its arguments and then throws if one of the four shared objects
 * it requires is null; the second copies a finished context and swaps one member.
 */
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>

#include <stdexcept>

namespace RuvoHarness {

namespace {

template <typename T> void refuseNull(const std::shared_ptr<T>& member, const char* name) {
    if (!member) {
        throw std::invalid_argument(std::string("ToolExecutionContext needs a ") + name);
    }
}

} // namespace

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
      toolConcurrencyConfig_(std::move(toolConcurrencyConfig)) {
    // The checks read the members, since the parameters were moved from and are null by now. The
    // user delegate and the deferred tools configuration are not checked and may be null.
    refuseNull(session_, "session");
    refuseNull(interruptionSignal_, "interruption signal");
    refuseNull(toolRegistry_, "tool registry");
    refuseNull(toolConcurrencyConfig_, "tool concurrency configuration");
}

ToolExecutionContext::ToolExecutionContext(const ToolExecutionContext& other,
                                           std::shared_ptr<ToolProgressReporter> progressReporter)
    : ToolExecutionContext(other) {
    // Set in the body because a delegating constructor can't also initialise members. A null
    // reporter replaces the copied one too.
    progressReporter_ = std::move(progressReporter);
}

} // namespace RuvoHarness
