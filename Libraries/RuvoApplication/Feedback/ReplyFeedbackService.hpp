#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>

#include <RuvoDomain/Chat/ReplyFeedback.hpp>
#include <RuvoDomain/Contracts/ReplyFeedbackStorageType.hpp>
#include <RuvoDomain/Telemetry/AgentTelemetryReporting.hpp>

#include <RuvoFoundationExtensions/Atomic.hpp>
#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace RuvoApplication {

/// Records the user's ratings of replies: reports each at once as telemetry and stores the resulting vote with
/// the chat. Writes run one after another in call order, across all chats. Shared between threads by
/// `std::shared_ptr`.
class ReplyFeedbackService {
public:
    using TelemetrySessionLookup = std::function<std::optional<RuvoDomain::TelemetrySessionID>(const ChatID&)>;

    /// No `telemetry` reporter disables reporting.
    ReplyFeedbackService(std::shared_ptr<RuvoDomain::ReplyFeedbackStorageType> storage,
                         TelemetrySessionLookup telemetrySession,
                         std::shared_ptr<RuvoDomain::AgentTelemetryReporting> telemetry,
                         std::function<Platform::Foundation::Date()> now);

    /// Reports the rating on the calling thread, then queues the write of its vote; returns at once, never fails.
    void rate(const RuvoDomain::ReplyFeedback& feedback, const TurnID& turn, const ChatID& chat);
    /// The chat's stored votes, after every write queued before the call; empty when loading fails.
    [[nodiscard]] RuvoDomain::ReplyFeedbackStorageType::Votes votes(const ChatID& chat) const;

private:
    const std::shared_ptr<RuvoDomain::ReplyFeedbackStorageType> storage_;
    const TelemetrySessionLookup telemetrySession_;
    const std::shared_ptr<RuvoDomain::AgentTelemetryReporting> telemetry_;
    const std::function<Platform::Foundation::Date()> now_;
    /// The tail of the write chain.
    RuvoFoundationExtensions::Atomic<std::optional<Platform::Concurrency::Task<void>>> lastWrite_;
    const RuvoLoggingCore::Logger logger_;
};

} // namespace RuvoApplication
