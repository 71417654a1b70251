/*
 * Turns a finished reply into a conversation message that records where it came from. Both
 * stampedMessage() overloads hand the message to stamped(), which overwrites its origin and usage
 * and returns it.
 */
#include <RuvoHarness/Model/StreamCompletion.hpp>

#include <RuvoHarness/Engine/RuvoHarnessVersion.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoHarness {

ConversationMessage StreamCompletion::stampedMessage(const Model& model, std::optional<std::string> requestID) const& {
    return stamped(message_, model, std::move(requestID));
}

ConversationMessage StreamCompletion::stampedMessage(const Model& model, std::optional<std::string> requestID) && {
    // Only message_ is moved out; stamped() still reads respondingModel_, stopReason_ and usage_
    // from this object, so those must stay intact.
    return stamped(std::move(message_), model, std::move(requestID));
}

ConversationMessage StreamCompletion::stamped(ConversationMessage message, const Model& model,
                                              std::optional<std::string> requestID) const {
    ModelContext context;
    context.fallbackUsed = false;
    // For an unknown vendor, context.provider stays as ModelContext initialised it.
    if (model.vendor() != ModelVendor::unknown) {
        context.provider = Platform::Foundation::Unicode::lowercased(model.vendor().rawValue);
    }
    context.requestedModel = model.wireModelID().rawValue;
    context.requestID = std::move(requestID);
    context.respondingModel = respondingModel_;
    context.stopReason = stopReason_;

    message.origin = MessageOrigin{std::nullopt, std::move(context), std::string(RuvoHarnessVersion::current),
                                   MessageOrigin::Source::model};
    message.usage = usage_.turnUsage();
    return message;
}

} // namespace RuvoHarness
