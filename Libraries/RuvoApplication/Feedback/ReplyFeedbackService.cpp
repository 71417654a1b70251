/*
 * Chains vote writes through a single shared tail: `rate` replaces the tail with a task that first
 * waits for the one before, and `votes` waits for the current tail before it reads. A chat's read
 * therefore also waits for writes of other chats.
 */
#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>

#include <utility>

namespace RuvoApplication {

using namespace RuvoDomain;

ReplyFeedbackService::ReplyFeedbackService(std::shared_ptr<ReplyFeedbackStorageType> storage,
                                           TelemetrySessionLookup telemetrySession,
                                           std::shared_ptr<AgentTelemetryReporting> telemetry,
                                           std::function<Platform::Foundation::Date()> now)
    : storage_(std::move(storage)), telemetrySession_(std::move(telemetrySession)), telemetry_(std::move(telemetry)),
      now_(std::move(now)), lastWrite_(std::nullopt),
      logger_(RuvoLoggingCore::Logger::root().subLogger("ReplyFeedback", {}, true)) {}

void ReplyFeedbackService::rate(const ReplyFeedback& feedback, const TurnID& turn, const ChatID& chat) {
    if (telemetry_) {
        telemetry_->report(AgentTelemetryRecord::ReplyRated{telemetrySession_(chat), turn, now_(), feedback});
    }
    // For three quick ratings, the third task waits for the second and the second for the first,
    // so the last vote is written last.
    lastWrite_.mutate([&](std::optional<Platform::Concurrency::Task<void>>& tail) {
        // The new write waits for the previous one in its own task, outside this lock.
        auto previous = std::exchange(tail, std::nullopt);
        // Captures copies of what it needs instead of `this`, so the write does not depend on the
        // service still existing.
        tail.emplace([previous = std::move(previous), storage = storage_, logger = logger_, vote = feedback.vote(),
                      turn, chat] {
            if (previous) {
                static_cast<void>(previous->result());
            }
            // Catching here keeps a failed write from reaching the next task, which waits on this
            // result.
            try {
                storage->storeVote(vote, turn, chat);
            } catch (...) {
                logger.log(std::current_exception(), "Failed to store the vote on a reply of chat " + describing(chat));
            }
        });
    });
}

ReplyFeedbackStorageType::Votes ReplyFeedbackService::votes(const ChatID& chat) const {
    // Works on a copy of the tail, so `rate` can queue more writes during the wait; those are not
    // waited for.
    if (const auto tail = lastWrite_.value()) {
        static_cast<void>(tail->result());
    }
    try {
        return storage_->loadVotes(chat);
    } catch (...) {
        logger_.log(std::current_exception(), "Failed to load the votes on the replies of chat " + describing(chat));
        return {};
    }
}

} // namespace RuvoApplication
