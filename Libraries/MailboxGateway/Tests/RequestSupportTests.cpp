/*
 * Exercises the request-support pieces of the mailbox gateway one at a time: tags hashed from
 * addresses, log lines written under those tags, short reasons for errors, retry decisions, the
 * box that joins a data task with its cancellation, and the capped sleep. Tables of cases pair an
 * input or a result with what is expected, and a loop names the failing row. Tasks are recorded,
 * log lines land in a recorder and time moves on a manual clock, so no request is sent. The box
 * and sleep tests involve other threads or tasks, so they join, wait or gate before they assert.
 */
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailFailureReason.hpp>
#include <MailboxGateway/Transport/GmailMessagesError.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>
#include <MailboxGateway/Transport/GmailRequestLogContext.hpp>
#include <MailboxGateway/Transport/GmailRequestObserving.hpp>
#include <MailboxGateway/Transport/GmailRequestTaskBox.hpp>
#include <MailboxGateway/Transport/GmailRetryRules.hpp>
#include <MailboxGateway/Transport/RedactedTag.hpp>
#include <MailboxGateway/Transport/Sleep.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/HTTP/URLError.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/SQLite/DatabaseError.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace MailboxGateway {
namespace {

using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;

TEST(RedactedTag, LowHalfOfFNV1a64OverTheUnchangedBytes) {
    EXPECT_EQ(redactedTag(""), "84222325");
    // The tag is the last eight hex digits of the 64-bit FNV-1a hash: "abc" hashes to
    // e71fa2190541574b, which leaves 0541574b.
    EXPECT_EQ(redactedTag("abc"), "0541574b");
    // Case and a leading space both change the tag, so nothing is folded or trimmed before
    // hashing. Two spellings of one address therefore get two tags.
    EXPECT_NE(redactedTag("A@x.org"), redactedTag("a@x.org"));
    EXPECT_NE(redactedTag(" a@x.org"), redactedTag("a@x.org"));
    EXPECT_EQ(redactedTag("a@x.org").size(), 8u);

    struct Case {
        std::string email;
        std::string expected;
    };
    const Case cases[] = {
        {"no-at-sign", redactedTag("no-at-sign")},
        {"trailing@", redactedTag("trailing@")},
        {"two@at@Example.ORG", "example.org#" + redactedTag("two@at@Example.ORG")},
        {"Someone@MAIL.Example.com", "mail.example.com#" + redactedTag("Someone@MAIL.Example.com")},
        {"@", redactedTag("@")},
        {"", redactedTag("")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(accountTag(c.email), c.expected) << c.email;
    }
    // The domains match here, so the difference comes from the hash, which sees the local part in
    // its original case.
    EXPECT_NE(accountTag("USER@x.org"), accountTag("user@x.org"));
}

TEST(GmailRequestLogContext, LinesCarryTheSubjectAndTagAndAreBuiltOnlyWhenWritten) {
    EXPECT_EQ(GmailRequestLogContext::scan().category.name(), "gmail.scan");
    EXPECT_EQ(GmailRequestLogContext::scan().subject, "Gmail API");
    EXPECT_EQ(GmailRequestLogContext::exec().category.name(), "gmail.exec");
    EXPECT_EQ(GmailRequestLogContext::exec().subject, "Gmail exec");
    // Equal addresses show that repeated calls hand out one shared object instead of building a
    // context per call.
    EXPECT_EQ(&GmailRequestLogContext::scan(), &GmailRequestLogContext::scan());
    EXPECT_EQ(GmailRequestLogContext::scan().linePrefix("0541574b"), "📧 Gmail API [0541574b]: ");

    using Platform::LogKit::LogLevel;
    // The recorder's threshold is info, which puts the debug call below it and the info and error
    // calls at or above it.
    const auto recorder = std::make_shared<Platform::LogKit::Testing::RecordingLogKit>(LogLevel::info);
    const GmailRequestLogContext context{Platform::LogKit::LogCategory("gmail.scan", recorder), "Gmail API"};
    int built = 0;
    // The comma expression bumps the counter before it yields the text, so `built` counts how
    // often a message was really composed. A count of 3 would mean that a suppressed debug line
    // still paid for its string.
    context.debug("84222325", [&] { return ++built, std::string("hidden"); });
    context.info("84222325", [&] { return ++built, std::string("messages.list 200 in 0.12s"); });
    context.error("84222325", [&] { return ++built, std::string("gave up"); });
    EXPECT_EQ(built, 2);
    const auto lines = recorder->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "📧 Gmail API [84222325]: messages.list 200 in 0.12s");
    EXPECT_EQ(lines[0].level, LogLevel::info);
    EXPECT_EQ(lines[0].category, "gmail.scan");
    EXPECT_TRUE(lines[0].asynchronous);
    EXPECT_EQ(lines[1].level, LogLevel::error);
}

TEST(GmailFailureReason, FirstMatchingKindNamesTheError) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::string reason;
    };
    // Wrapped errors are named by their cause, so a fatal failure around a 403 gives
    // fatal(http=403) and drops the text "no". SQLite keeps the primary code in the low byte of an
    // extended one: 787 is 3 * 256 + 19, hence 19. The statement "SELECT 1" and the account "x@y"
    // do not reach the reason either. Errors without a rule of their own, down to a thrown int,
    // fall back to their type name.
    const Case cases[] = {
        {"request failure",
         std::make_exception_ptr(GmailRequestFailure::fatal(std::make_exception_ptr(GmailAPIError(403, "no")))),
         "fatal(http=403)"},
        {"request failure over a URL error",
         std::make_exception_ptr(GmailRequestFailure::network(
             std::make_exception_ptr(Platform::HTTP::URLError(Platform::HTTP::URLError::Code::timedOut)))),
         "network(url:-1001)"},
        {"database error without message", std::make_exception_ptr(Platform::SQLite::DatabaseError(787, "")),
         "DatabaseError(19: no message)"},
        {"database error with message",
         std::make_exception_ptr(Platform::SQLite::DatabaseError(5, "database is locked", "SELECT 1")),
         "DatabaseError(5: database is locked)"},
        {"session invalid", std::make_exception_ptr(GmailAPIClientError::sessionInvalid("x@y")), "sessionInvalid"},
        {"retries exhausted", std::make_exception_ptr(GmailAPIClientError::rateLimitRetriesExhausted()),
         "rateLimitRetriesExhausted"},
        {"cancellation", std::make_exception_ptr(CancellationError()), "cancelled"},
        {"scanner error", std::make_exception_ptr(GmailMessagesError(GmailMessagesError::Case::historyExpired)),
         "MailboxGateway::GmailMessagesError"},
        {"standard error", std::make_exception_ptr(std::out_of_range("index")), "std::out_of_range"},
        {"not an exception class", std::make_exception_ptr(7), "int"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gmailFailureReason(c.error), c.reason) << c.name;
    }
}

TEST(GmailRetryRules, DecisionsFollowTheirOwnBudgets) {
    // Each call starts from fresh overrides, so a change made for one rule set cannot leak into
    // another.
    const auto rules = [](auto adjust) {
        QuotaPolicy::Overrides overrides;
        adjust(overrides);
        const QuotaPolicy policy(overrides);
        return GmailRetryRules{policy, BackoffSchedule(policy)};
    };
    const GmailRetryRules defaults = rules([](auto&) {});
    const GmailRetryRules tenServerRetries = rules([](auto& o) { o.serverErrorMaxRetries = 10; });
    const GmailRetryRules noNetworkRetries = rules([](auto& o) { o.networkMaxRetries = 0; });
    constexpr double infinity = std::numeric_limits<double>::infinity();
    using Decision = GmailRetryDecision;
    using Priority = GmailQuotaPriority;

    struct Case {
        const char* name;
        Decision actual;
        Decision expected;
    };
    // Back-off doubles from 1 with the attempts already made: 3 attempts give 2^3 = 8, and 7 would
    // give 128 but stop at the cap of 64. A finite Retry-After replaces that value and skips the
    // cap, yet it does not extend the budget, as the row with 5 attempts shows. For network
    // failures the first number depends on the priority (300 or 8) and the second is the back-off,
    // 2^2 = 4 after two attempts.
    const Case cases[] = {
        {"Retry-After -5 is raised to 0", defaults.rateLimitDecision(-5.0, {}), Decision::retry(0)},
        {"Retry-After is not lowered to the cap", defaults.rateLimitDecision(1000.0, {}), Decision::retry(1000)},
        {"no Retry-After backs off", defaults.rateLimitDecision(std::nullopt, {.rateLimitAttempts = 3}),
         Decision::retry(8)},
        {"an infinite Retry-After backs off", defaults.rateLimitDecision(infinity, {.rateLimitAttempts = 1}),
         Decision::retry(2)},
        {"rate-limit budget used", defaults.rateLimitDecision(3.0, {.rateLimitAttempts = 5}), Decision::giveUp()},
        {"other budgets do not count for rate limits",
         defaults.rateLimitDecision(3.0, {.networkAttempts = 9, .serverErrorAttempts = 9}), Decision::retry(3)},
        {"501 is not retried", tenServerRetries.serverErrorDecision(501, {}), Decision::giveUp()},
        {"505 is not retried", tenServerRetries.serverErrorDecision(505, {}), Decision::giveUp()},
        {"429 is not a server error", tenServerRetries.serverErrorDecision(429, {}), Decision::giveUp()},
        {"500 first retry", defaults.serverErrorDecision(500, {}), Decision::retry(1)},
        {"502 at n = 7 is capped", tenServerRetries.serverErrorDecision(502, {.serverErrorAttempts = 7}),
         Decision::retry(64)},
        {"504 budget used", defaults.serverErrorDecision(504, {.serverErrorAttempts = 5}), Decision::giveUp()},
        {"background network wait", defaults.networkDecision({}, Priority::background),
         Decision::waitForConnectivity(300, 1)},
        {"user-action network wait", defaults.networkDecision({.networkAttempts = 2}, Priority::userAction),
         Decision::waitForConnectivity(8, 4)},
        {"network budget used", defaults.networkDecision({.networkAttempts = 5}, Priority::background),
         Decision::giveUp()},
        {"no network retries", noNetworkRetries.networkDecision({}, Priority::userAction), Decision::giveUp()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
    // Pins the whole set, so a status added later fails here even if no row above covers it.
    EXPECT_EQ(retryableServerStatuses(), (std::set<std::int64_t>{500, 502, 503, 504}));
}

// Data task that does no work and notes the order in which it is started and cancelled. The box
// may call it from two threads at once, so both the writes and the read take the lock.
class RecordingTask final : public GmailDataTask {
public:
    void resume() override { record("resume"); }
    void cancel() override { record("cancel"); }

    // Returns a copy made under the lock, so the caller can sort or compare it while other threads
    // go on recording.
    [[nodiscard]] std::vector<std::string> calls() const {
        std::lock_guard guard(mutex_);
        return calls_;
    }

private:
    void record(std::string call) {
        std::lock_guard guard(mutex_);
        calls_.push_back(std::move(call));
    }

    // Mutable because `calls()` is const but still has to lock.
    mutable std::mutex mutex_;
    std::vector<std::string> calls_; // guarded by mutex_
};

TEST(GmailRequestTaskBox, ACancellationBeforeTheTaskExistsStillStopsIt) {
    const std::vector<std::string> startThenCancel{"resume", "cancel"};

    GmailRequestTaskBox early;
    early.cancel();
    EXPECT_TRUE(early.isCancelled());
    const auto first = std::make_shared<RecordingTask>();
    // The box remembers the earlier cancel and applies it on arrival: the task is resumed first
    // and cancelled right after, so it still gets both calls.
    early.set(first);
    EXPECT_EQ(first->calls(), startThenCancel);

    GmailRequestTaskBox late;
    const auto second = std::make_shared<RecordingTask>();
    late.set(second);
    EXPECT_EQ(second->calls(), std::vector<std::string>{"resume"});
    EXPECT_FALSE(late.isCancelled());
    late.cancel(); // after the task finished: harmless, the task ignores it
    EXPECT_EQ(second->calls(), startThenCancel);
    EXPECT_TRUE(late.isCancelled());

    // With no task to forward to, a cancel just leaves the flag set.
    GmailRequestTaskBox unused;
    unused.cancel();
    EXPECT_TRUE(unused.isCancelled());
}

TEST(GmailRequestTaskBox, SetAndCancelFromTwoThreadsAlwaysEndCancelled) {
    // One round would probably see a single interleaving; repeating it gives the cancel a chance
    // to land before, during and after `set`.
    for (int round = 0; round < 200; ++round) {
        GmailRequestTaskBox box;
        const auto task = std::make_shared<RecordingTask>();
        std::thread canceller([&] { box.cancel(); });
        box.set(task);
        // Joining first means that both calls have been recorded before they are read, and that
        // the box outlives the thread using it.
        canceller.join();
        // A cancel may reach the stored task before `set` starts it; either way it is started once and cancelled
        // once.
        auto calls = task->calls();
        // Sorting removes the order, which the race leaves open, and keeps the counts: a lost or
        // doubled call still changes the list.
        std::sort(calls.begin(), calls.end());
        EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "resume"})) << round;
    }
}

TEST(Sleep, PausesOnTheInjectedClockUpToAnHourAndEndsOnCancellation) {
    auto clock = std::make_shared<ManualClock>();

    // Asks for 10000 seconds, which is cut to 3600; the two advances below bracket that limit to
    // the nanosecond.
    Task<void> capped([clock] { MailboxGateway::sleep(10000, *clock); });
    // The clock may move only once the sleeper is registered. Advancing earlier would shift the
    // start of the pause and with it the expected end.
    clock->waitForSleepers(1);
    clock->advance(Duration::seconds(std::int64_t{3600}) - Duration::nanoseconds(1));
    EXPECT_EQ(clock->sleeperCount(), 1u);
    clock->advance(Duration::nanoseconds(1));
    capped.value();
    EXPECT_EQ(clock->sleeperCount(), 0u);

    // The clock is not advanced for this one, so cancellation is what ends the pause, and it
    // surfaces as an error from `value()`.
    Task<void> cancelled([clock] { MailboxGateway::sleep(1.5, *clock); });
    clock->waitForSleepers(1);
    cancelled.cancel();
    EXPECT_THROW(cancelled.value(), CancellationError);

    // No pause and no cancellation test for nothing to wait.
    std::promise<void> isCancelled;
    // The future holds the task back until it has been cancelled. Were a zero, negative or NaN
    // pause to test for cancellation, it would throw here and the closing return would not be
    // reached.
    Task<bool> nothing([clock, cancelledNow = isCancelled.get_future().share()] {
        cancelledNow.wait();
        MailboxGateway::sleep(0, *clock);
        MailboxGateway::sleep(-1, *clock);
        MailboxGateway::sleep(std::numeric_limits<double>::quiet_NaN(), *clock);
        return Platform::Concurrency::isCancelled();
    });
    // Cancel comes before the release, so the three sleeps run in a task that is already
    // cancelled; the returned true confirms it.
    nothing.cancel();
    isCancelled.set_value();
    EXPECT_TRUE(nothing.value());
}

} // namespace
} // namespace MailboxGateway
