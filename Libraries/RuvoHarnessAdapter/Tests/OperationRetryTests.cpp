/*
 * Checks the retry of a storage operation and the names of the adapter's loggers. An operation
 * runs up to three times with a pause between attempts; storage failures are repeated, while a
 * backend error ends the retry at once. Table cases compare the attempts, log lines, pauses and
 * final error together. Further tests cover the identity of the error and a cancelled task.
 */
#include "AdapterTestSupport.hpp"

#include <RuvoHarnessAdapter/AdapterLoggers.hpp>
#include <RuvoHarnessAdapter/Sessions/OperationRetry.hpp>
#include <RuvoHarnessAdapter/Sessions/SessionBackendError.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Core/Error.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace RuvoHarnessAdapterTests;
using Platform::Concurrency::Duration;
using RuvoHarnessAdapter::retrying;
using RuvoHarnessAdapter::SessionBackendError;
using RuvoLoggingCore::LogLevel;

// Carries the attempt number in its text, so a log line or a caught error shows which attempt it
// came from.
class DiskBusy final : public Platform::Core::Error {
public:
    explicit DiskBusy(int attempt) : attempt_(attempt) {}
    [[nodiscard]] std::string description() const override { return "disk busy " + std::to_string(attempt_); }

private:
    int attempt_;
};

/// What attempt n (from 1) does: succeed, throw a storage failure, or throw a backend error.
enum class Outcome { success, storageFailure, backendError };

struct RetryCase {
    const char* name;
    // May list more outcomes than attempts expected. The spare success at the end would be
    // reached, and change the count, if the retry went on too long.
    std::vector<Outcome> outcomes;
    int attempts;
    std::vector<std::pair<LogLevel, std::string>> lines;
    /// The description of the error the caller gets; none when the retry succeeds.
    std::optional<std::string> thrown;
};

// An info line announces each retry, and a warning closes a retry that gave up after more than one
// attempt. A backend error on the first attempt logs nothing, since nothing was retried; on the
// second it gives the warning with a count of 2.
TEST(OperationRetry, RetriesStorageFailuresTwiceAndNeverABackendError) {
    const std::string module = RuvoLoggingCore::Logger::root().system() + ".RuvoHarnessAdapter";
    const RetryCase cases[] = {
        {"succeeds at once", {Outcome::success}, 1, {}, std::nullopt},
        {"fails twice then succeeds",
         {Outcome::storageFailure, Outcome::storageFailure, Outcome::success},
         3,
         {{LogLevel::info, "session append attempt 1 failed, retrying: disk busy 1"},
          {LogLevel::info, "session append attempt 2 failed, retrying: disk busy 2"}},
         std::nullopt},
        {"always fails",
         {Outcome::storageFailure, Outcome::storageFailure, Outcome::storageFailure, Outcome::success},
         3,
         {{LogLevel::info, "session append attempt 1 failed, retrying: disk busy 1"},
          {LogLevel::info, "session append attempt 2 failed, retrying: disk busy 2"},
          {LogLevel::warning, "session append failed after 3 attempts: disk busy 3"}},
         "disk busy 3"},
        {"backend error first", {Outcome::backendError, Outcome::success}, 1, {}, "invalidData"},
        {"backend error second",
         {Outcome::storageFailure, Outcome::backendError, Outcome::success},
         2,
         {{LogLevel::info, "session append attempt 1 failed, retrying: disk busy 1"},
          {LogLevel::warning, "session append failed after 2 attempts: invalidData"}},
         "invalidData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed anew for each case, so the lines compared below are those of this case alone.
        const auto recorder = LogRecorder::install();
        InstantClock clock;
        int attempts = 0;
        std::optional<std::string> thrown;
        try {
            retrying(
                "session append",
                [&] {
                    ++attempts;
                    // attempts is already raised here, so attempt 1 reads index 0. at() throws if
                    // the retry runs past the listed outcomes.
                    switch (c.outcomes.at(attempts - 1)) {
                    case Outcome::success:
                        return;
                    case Outcome::storageFailure:
                        throw DiskBusy(attempts);
                    case Outcome::backendError:
                        throw SessionBackendError::invalidData();
                    }
                },
                clock);
        } catch (...) {
            // Catches everything, because storage and backend errors are different types and are
            // compared by their description.
            thrown = Platform::Core::describe(std::current_exception());
        }
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(thrown, c.thrown);
        std::vector<std::pair<LogLevel, std::string>> lines;
        for (const auto& line : recorder->lines()) {
            EXPECT_EQ(line.system, module);
            lines.emplace_back(line.level, line.message);
        }
        EXPECT_EQ(lines, c.lines);
        // A pause between each two attempts that ran, 50 ms each.
        EXPECT_EQ(clock.pauses(), std::vector<Duration>(c.attempts - 1, Duration::milliseconds(50)));
    }
}

// The third error has a different type from the first two. Catching it as std::runtime_error with
// its own text shows that it was neither wrapped nor replaced by an earlier one.
TEST(OperationRetry, CallerGetsTheLastAttemptsOwnErrorObject) {
    (void)LogRecorder::install();
    InstantClock clock;
    int attempts = 0;
    try {
        retrying(
            "label",
            [&] {
                if (++attempts < 3) {
                    throw DiskBusy(attempts);
                }
                throw std::runtime_error("standard failure");
            },
            clock);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "standard failure");
    }
}

// Cancellation shortens the pauses but not the number of attempts, so an append already under way
// still gets its three tries.
TEST(OperationRetry, ACancelledTaskStillRunsEveryAttemptWithoutPausing) {
    (void)LogRecorder::install();
    // Never advanced: a pause that waited for it would never end.
    Platform::Concurrency::ManualClock clock;
    std::promise<void> cancelled;
    std::shared_future<void> cancelledSignal = cancelled.get_future().share();
    Platform::Concurrency::Task<int> task([&clock, cancelledSignal] {
        // Holds the task back until cancel() has been called, so the retry runs cancelled from its
        // first attempt on.
        cancelledSignal.wait();
        int attempts = 0;
        try {
            retrying(
                "session append", [&] { throw DiskBusy(++attempts); }, clock);
        } catch (const DiskBusy&) {
        }
        return attempts;
    });
    task.cancel();
    // Must come after cancel(). In the other order the task could reach a pause uncancelled and
    // wait on a clock that nobody moves.
    cancelled.set_value();
    EXPECT_EQ(task.value(), 3);
}

} // namespace

namespace {

TEST(AdapterLoggers, TheModuleLoggerAndItsTwoSubLoggersHangBelowTheRoot) {
    const std::string root = RuvoLoggingCore::Logger::root().system();
    EXPECT_EQ(RuvoHarnessAdapter::moduleLogger().system(), root + ".RuvoHarnessAdapter");
    EXPECT_EQ(RuvoHarnessAdapter::turnLogger().system(), root + ".RuvoHarnessAdapter.Turn");
    EXPECT_EQ(RuvoHarnessAdapter::agentTelemetryLogger().system(), root + ".RuvoHarnessAdapter.AgentTelemetry");
    // Compares addresses: repeated calls must return the same logger object, not an equal copy.
    EXPECT_EQ(&RuvoHarnessAdapter::moduleLogger(), &RuvoHarnessAdapter::moduleLogger());
    const auto recorder = RuvoHarnessAdapterTests::LogRecorder::install();
    // Logs after the recorder is installed, to show that a line sent through a sub-logger arrives
    // under the sub-logger's full name and not the module's.
    RuvoHarnessAdapter::turnLogger().log(RuvoLoggingCore::LogLevel::info, "turn index=1");
    ASSERT_EQ(recorder->lines().size(), 1u);
    EXPECT_EQ(recorder->lines()[0].system, root + ".RuvoHarnessAdapter.Turn");
}

} // namespace
