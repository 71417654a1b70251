/*
 * Checks that ReplyFeedbackService reports each rating to telemetry, stores it as a vote and copes
 * with failing storage. A rating is reported before `rate` returns, while the vote is written
 * later; reading through `votes` waits for pending writes, so the tests need no waiting of their
 * own. The clock and the session are fixed, so whole telemetry records can be compared.
 */
#include "ApplicationTestSupport.hpp"

#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace RuvoApplication {
namespace {

using namespace RuvoDomain;
using Testing::FailingStorage;

const Platform::Foundation::Date feedbackNow(7000);

using Testing::RecordingReporter;

class ReplyFeedbackServiceTest : public Testing::LoggingTest {
protected:
    std::shared_ptr<ReplyFeedbackService> makeService(std::shared_ptr<AgentTelemetryReporting> telemetry) const {
        // The session is copied into the lookup here, so changing the fixture's `session`
        // afterwards does not affect a service already made.
        return std::make_shared<ReplyFeedbackService>(
            storage, [session = session](const ChatID&) { return session; }, std::move(telemetry),
            [] { return feedbackNow; });
    }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        for (const auto& line : recorder->lines()) {
            // Keeps only the errors of this service, so log lines from other parts cannot disturb
            // the comparison.
            if (line.level == RuvoLoggingCore::LogLevel::error && line.system.ends_with(".ReplyFeedback")) {
                lines.push_back(line.message);
            }
        }
        return lines;
    }

    std::shared_ptr<FailingStorage> storage = std::make_shared<FailingStorage>();
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    std::optional<TelemetrySessionID> session = TelemetrySessionID(UUID::random());
    ChatID chat{UUID::random()};
    TurnID turn{UUID::random()};
};

TEST_F(ReplyFeedbackServiceTest, RatingsAreReportedUnchangedAndStoredAsVotes) {
    struct Case {
        std::string name;
        ReplyFeedback feedback;
        std::optional<ReplyVote> stored;
    };
    const auto service = makeService(reporter);
    static_cast<void>(storage->inner.createChat(chat));
    const std::vector<Case> cases{
        {"up", ReplyFeedback::up(), ReplyVote::up},
        {"down with a reason", ReplyFeedback::down(ReplyFeedbackReason::slow), ReplyVote::down},
        {"cleared", ReplyFeedback::cleared(), std::nullopt},
    };
    std::vector<AgentTelemetryRecord> expected;
    // The cases build on each other: the same reply is rated three times. The reports add up to
    // one, two and then three records, while the votes show only the latest rating, and clearing
    // removes the entry altogether.
    for (const auto& [name, feedback, stored] : cases) {
        SCOPED_TRACE(name);
        service->rate(feedback, turn, chat);
        expected.emplace_back(AgentTelemetryRecord::ReplyRated{session, turn, feedbackNow, feedback});
        // Reported before `rate` returns; the vote is read after the pending write.
        EXPECT_EQ(reporter->records(), expected);
        const auto votes = service->votes(chat);
        if (stored) {
            EXPECT_EQ(votes, (ReplyFeedbackStorageType::Votes{{turn, *stored}}));
        } else {
            EXPECT_TRUE(votes.empty());
        }
    }
}

// The reporter is optional: a null one turns reporting off and leaves the storing of votes
// unchanged.
TEST_F(ReplyFeedbackServiceTest, WithoutReporterVotesAreStoredAndNothingReported) {
    const auto service = makeService(nullptr);
    static_cast<void>(storage->inner.createChat(chat));
    service->rate(ReplyFeedback::up(), turn, chat);
    EXPECT_EQ(service->votes(chat), (ReplyFeedbackStorageType::Votes{{turn, ReplyVote::up}}));
    EXPECT_TRUE(reporter->records().empty());
}

TEST_F(ReplyFeedbackServiceTest, QuickRatingsOfOneReplyLeaveTheLaterOne) {
    const auto service = makeService(reporter);
    static_cast<void>(storage->inner.createChat(chat));
    // The loop ends on i = 19, a down vote, so the final up differs from the rating just before
    // it. Writes applied out of order could leave a down vote behind.
    for (int i = 0; i < 20; ++i) {
        service->rate(i % 2 == 0 ? ReplyFeedback::up() : ReplyFeedback::down(std::nullopt), turn, chat);
    }
    service->rate(ReplyFeedback::up(), turn, chat);
    EXPECT_EQ(service->votes(chat), (ReplyFeedbackStorageType::Votes{{turn, ReplyVote::up}}));
}

TEST_F(ReplyFeedbackServiceTest, FailuresAreLoggedOnce) {
    const auto service = makeService(reporter);
    // Both operations fail, yet neither call throws: `rate` still reports its record, `votes`
    // answers empty, and each failure leaves one error line.
    storage->fail(FailingStorage::Operation::storeVote);
    storage->fail(FailingStorage::Operation::loadVotes);
    service->rate(ReplyFeedback::up(), turn, chat);
    EXPECT_TRUE(service->votes(chat).empty());
    EXPECT_EQ(errorLines(), (std::vector<std::string>{
                                "Failed to store the vote on a reply of chat " + describing(chat) + ": disk full",
                                "Failed to load the votes on the replies of chat " + describing(chat) + ": disk full",
                            }));
    EXPECT_EQ(reporter->records().size(), 1U);
}

TEST_F(ReplyFeedbackServiceTest, RatingsFromFourThreadsAreAllStored) {
    const auto service = makeService(reporter);
    static_cast<void>(storage->inner.createChat(chat));
    constexpr int perThread = 25;
    std::vector<std::thread> threads;
    std::vector<std::vector<TurnID>> turns(4);
    // The ids are made before any thread starts, so the threads only read these lists.
    for (auto& list : turns) {
        for (int i = 0; i < perThread; ++i) {
            list.emplace_back(UUID::random());
        }
    }
    for (const auto& list : turns) {
        // The threads use the test's locals by reference, so they must be joined before those go
        // out of scope.
        threads.emplace_back([&] {
            for (const auto& id : list) {
                service->rate(ReplyFeedback::up(), id, chat);
                // Each reply gets up and then down from the same thread, so down must win for
                // every id: 4 × 25 = 100 votes. Both ratings are reported, which makes 8 × 25 =
                // 200 records.
                service->rate(ReplyFeedback::down(std::nullopt), id, chat);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto votes = service->votes(chat);
    ASSERT_EQ(votes.size(), 4U * perThread);
    for (const auto& [id, vote] : votes) {
        EXPECT_EQ(vote, ReplyVote::down);
    }
    EXPECT_EQ(reporter->records().size(), 8U * perThread);
}

} // namespace
} // namespace RuvoApplication
