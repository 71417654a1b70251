#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/Model.hpp>
#include <RuvoHarness/Model/UsageSnapshot.hpp>

#include <optional>
#include <string>

namespace RuvoHarness {

/// A provider reply that has fully arrived, as a client assembles it.
class StreamCompletion {
public:
    StreamCompletion(ConversationMessage message, UsageSnapshot usage, std::optional<std::string> stopReason,
                     std::optional<std::string> respondingModel)
        : message_(std::move(message)), usage_(usage), stopReason_(std::move(stopReason)),
          respondingModel_(std::move(respondingModel)) {}

    /// The assistant message built from the reply.
    [[nodiscard]] const ConversationMessage& message() const { return message_; }
    [[nodiscard]] const UsageSnapshot& usage() const { return usage_; }
    /// The provider's stop or finish reason, verbatim.
    [[nodiscard]] const std::optional<std::string>& stopReason() const { return stopReason_; }
    /// The model name the provider says answered, verbatim.
    [[nodiscard]] const std::optional<std::string>& respondingModel() const { return respondingModel_; }

    /// The reply's message stamped as a model reply to a request for `model`: its identity, time, role and content
    /// unchanged, its origin replaced by one of source `model` (no device, the harness version, a model context
    /// naming the lower-cased vendor unless it is unknown, the requested and responding models, `requestID` and the
    /// stop reason) and its usage by the one made from `usage()`.
    [[nodiscard]] ConversationMessage stampedMessage(const Model& model, std::optional<std::string> requestID) const&;
    /// The same, taking the message: a long reply is not copied.
    [[nodiscard]] ConversationMessage stampedMessage(const Model& model, std::optional<std::string> requestID) &&;

    friend bool operator==(const StreamCompletion&, const StreamCompletion&) = default;

private:
    [[nodiscard]] ConversationMessage stamped(ConversationMessage message, const Model& model,
                                              std::optional<std::string> requestID) const;

    ConversationMessage message_;
    UsageSnapshot usage_;
    std::optional<std::string> stopReason_;
    std::optional<std::string> respondingModel_;
};

} // namespace RuvoHarness
