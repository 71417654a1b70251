/*
 * Runs the request executor against a real loopback HTTP server, with clocks, network path, token
 * source, observer and log replaced by controllable ones. A scripted server decides what each
 * request gets back, and a harness builds the executor on first use and turns every call into
 * either a response or a captured exception. The tests then compare the requested pauses, the
 * order of observer events and the log lines with exact expectations. Together they cover rate
 * limits, server errors, lost connections, token failures, cancellation and concurrent calls.
 */
#include <MailboxGateway/Testing/FakePathMonitor.hpp>
#include <MailboxGateway/Testing/RecordingPauses.hpp>
#include <MailboxGateway/Transport/BackoffSchedule.hpp>
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailAPIError.hpp>
#include <MailboxGateway/Transport/GmailRequestExecutor.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>
#include <MailboxGateway/Transport/RedactedTag.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/HTTP/Tests/LoopbackServer.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/SignIn/SignInError.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace MailboxGateway {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
// The executor, the expected session error and the tag in the log prefix all have to use the same
// address, or the comparisons and the prefix removal stop matching.
constexpr std::string_view executorEmail = "ada@example.com";

using Testing::RecordingPauses;

// Writes down observer calls as short words so a test can compare their order. Operation names are
// dropped, and seconds are kept only for rate limits, where std::to_string prints six decimals, as
// in "rateLimited 1.000000".
class RecordingObserver final : public GmailRequestObserving {
public:
    void recordQuotaWait(std::string_view, double) override { add("quota"); }
    void recordTokenRefresh(std::string_view, double) override { add("token"); }
    void recordRequest(std::string_view, double) override { add("request"); }
    void recordRateLimited(std::string_view, double seconds) override { add("rateLimited " + std::to_string(seconds)); }
    void recordRetryBudgetExhausted(std::string_view) override { add("exhausted"); }
    void recordTransportRetry(std::string_view, double) override { add("transportRetry"); }
    void recordServerErrorRetry(std::string_view, std::int64_t status) override {
        add("serverErrorRetry " + std::to_string(status));
    }
    void recordTransportGaveUp(std::string_view) override { add("gaveUp"); }

    [[nodiscard]] std::vector<std::string> events() const {
        // Returns a copy made under the lock, so a test can read the events while a call is still
        // reporting.
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

struct ExecutorAnswer {
    // Left implicit on purpose of the scripts below: {429, "{}", "120"} and {200} convert directly
    // to answers, with an empty JSON object and no Retry-After header as the defaults.
    ExecutorAnswer(int status = 200, std::string body = "{}", std::optional<std::string> retryAfter = std::nullopt)
        : status(status), body(std::move(body)), retryAfter(std::move(retryAfter)) {}
    int status;
    std::string body;
    std::optional<std::string> retryAfter;
};

/// A fake Gmail API answering a script, one answer per request; 200 once the script is used up.
class ExecutorGmail {
public:
    // The handlers capture this, which is why the class can be neither copied nor assigned. All of
    // them are registered before the server starts, so no request can arrive at a path that is not
    // set up yet.
    explicit ExecutorGmail(std::vector<ExecutorAnswer> script) : script_(script.begin(), script.end()) {
        server_.server().Get("/gmail/v1/users/me/messages",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 ExecutorAnswer answer;
                                 {
                                     // Handlers run on the server's threads, so the script and the
                                     // recorded headers are touched only under the lock. It is
                                     // released before the response is written.
                                     std::lock_guard lock(mutex_);
                                     // One entry per request, even with an empty header. The size
                                     // of this list is what requests() reports, so calls to
                                     // /per-call and /slow are not counted there.
                                     authorizations_.push_back(request.get_header_value("Authorization"));
                                     if (!script_.empty()) {
                                         answer = script_.front();
                                         script_.pop_front();
                                     }
                                 }
                                 response.status = answer.status;
                                 if (answer.retryAfter) {
                                     response.set_header("Retry-After", *answer.retryAfter);
                                 }
                                 response.set_content(answer.body, "application/json");
                             });
        // Rate-limits the first request of each value of "call", then answers 200.
        server_.server().Get("/per-call", [this](const httplib::Request& request, httplib::Response& response) {
            bool first = false;
            {
                std::lock_guard lock(mutex_);
                // insert reports true only when the value was not in the set yet, which marks the
                // first request of each call without a separate lookup.
                first = limitedCalls_.insert(request.get_param_value("call")).second;
            }
            response.status = first ? 429 : 200;
            response.set_content("{}", "application/json");
        });
        server_.server().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // Tells the test that the request has arrived, then holds the answer back until
            // release fires. In between the transfer is certain to be in progress.
            reached_.fire();
            (void)release_.wait();
            response.set_content("{}", "application/json");
        });
        server_.start();
    }
    ~ExecutorGmail() {
        // Released before stopping, so that a /slow handler still waiting can return and does not
        // hold up the shutdown when a test ends early.
        release_.fire();
        server_.stop();
    }
    ExecutorGmail(const ExecutorGmail&) = delete;
    ExecutorGmail& operator=(const ExecutorGmail&) = delete;

    [[nodiscard]] std::string url(const std::string& path = "/gmail/v1/users/me/messages") const {
        return server_.url(path);
    }
    [[nodiscard]] std::size_t requests() const {
        std::lock_guard lock(mutex_);
        return authorizations_.size();
    }
    Platform::HTTP::Testing::Signal& reached() { return reached_; }
    Platform::HTTP::Testing::Signal& release() { return release_; }

private:
    mutable std::mutex mutex_;
    std::deque<ExecutorAnswer> script_;
    std::vector<std::string> authorizations_;
    std::set<std::string> limitedCalls_;
    Platform::HTTP::Testing::Signal reached_;
    Platform::HTTP::Testing::Signal release_;
    Platform::HTTP::Testing::LoopbackServer server_; // last, so it stops before the rest goes
};

// Holds everything a call needs and keeps the fakes reachable for inspection afterwards. By
// default there is no network path, so a connection failure leads to waiting; passing true makes
// the path available.
struct Executor {
    explicit Executor(QuotaPolicy::Overrides overrides = {}, std::optional<bool> pathUp = false)
        : policy(overrides), monitors(pathUp) {}

    /// The executor, built on first use so a test can change the token closure first.
    GmailRequestExecutor& get() {
        // Nothing guards this check, so two threads making the first call together could both
        // build the executor. A concurrent test has to call get() once beforehand.
        if (!executor) {
            // The bucket's clock moves a second per reading, so every acquisition is granted at once.
            auto coordinatorNow = std::make_shared<std::atomic<std::uint64_t>>(0);
            // fetch_add returns the value before the addition, so successive readings are 0 s, 1
            // s, 2 s and so on.
            coordinator = GmailQuotaCoordinator::make(
                policy.unitsPerSecondBudget(), [coordinatorNow] { return coordinatorNow->fetch_add(1'000'000'000); });
            GmailRequestExecutorEnvironment environment;
            // Time stands still here, so every measured duration is zero and log lines can be
            // compared literally, as in "in 0.00s".
            environment.nowNanoseconds = [] { return std::uint64_t{5'000'000'000}; };
            environment.pauseClock = pauses;
            // Both categories write to the same recording log. The category name is what tells the
            // quota messages from those of the scan.
            environment.quotaCategory = Platform::LogKit::LogCategory("gmail.quota", log);
            executor.emplace(std::string(executorEmail), token, coordinator, policy,
                             GmailRetryRules{policy, BackoffSchedule(policy)},
                             std::make_shared<NWPathConnectivityWaiter>(monitors.maker(), waitClock),
                             std::make_shared<Platform::HTTP::URLSession>(),
                             GmailRequestLogContext{Platform::LogKit::LogCategory("gmail.scan", log), "Gmail API"},
                             observer, redactedTag(executorEmail), std::move(environment));
        }
        return *executor;
    }

    /// The response, or the error thrown, of one call to `url`.
    std::variant<GmailRequestExecutor::Response, std::exception_ptr>
    perform(const std::string& url, GmailQuotaPriority priority = GmailQuotaPriority::background) {
        // Stays outside the try block, so a failure while building the executor surfaces as such
        // and is not mistaken for the outcome of the call.
        auto& target = get();
        try {
            return target.perform(5, priority, GmailQuotaOperation(GmailQuotaOperation::Case::messagesList),
                                  [url](const std::string& accessToken) {
                                      Platform::HTTP::URLRequest request;
                                      request.url = url;
                                      request.setValue("Bearer " + accessToken, "Authorization");
                                      return request;
                                  });
        } catch (...) {
            // Keeps the exception with its dynamic type, so the helpers below can rethrow it and
            // select by type.
            return std::current_exception();
        }
    }

    // Returns the messages of one level without the common prefix, which holds the redacted
    // account tag. A line lacking that prefix is returned whole, so it shows up in a comparison
    // instead of vanishing.
    [[nodiscard]] std::vector<std::string> lines(Platform::LogKit::LogLevel level) const {
        std::vector<std::string> texts;
        const std::string prefix = "📧 Gmail API [" + redactedTag(executorEmail) + "]: ";
        for (const auto& line : log->lines()) {
            if (line.level == level) {
                texts.push_back(line.message.substr(line.message.starts_with(prefix) ? prefix.size() : 0));
            }
        }
        return texts;
    }

    QuotaPolicy policy;
    Testing::FakePathMonitorMaker monitors;
    // A test may replace this closure, but has to do so before the first perform or get, when the
    // executor is built from it.
    GmailRequestExecutor::AccessToken token = [] { return std::string("ya29.token"); };
    std::shared_ptr<RecordingPauses> pauses = std::make_shared<RecordingPauses>();
    std::shared_ptr<ManualClock> waitClock = std::make_shared<ManualClock>();
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<GmailQuotaCoordinator> coordinator;
    // Declared last, so it is destroyed first, while the policy, the fakes and the coordinator it
    // was built from still exist.
    std::optional<GmailRequestExecutor> executor;
};

// Returns the thrown error if it has type E, and null for a response or an error of another type.
// The pointer refers to a copy in the caller's holder, so it stays valid after the catch block
// ends, for as long as the holder lives and is not refilled.
template <typename E>
const E* thrownAs(const std::variant<GmailRequestExecutor::Response, std::exception_ptr>& outcome,
                  std::optional<E>& holder) {
    if (!std::holds_alternative<std::exception_ptr>(outcome)) {
        return nullptr;
    }
    try {
        std::rethrow_exception(std::get<std::exception_ptr>(outcome));
    } catch (const E& error) {
        holder.emplace(error);
        return &*holder;
    } catch (...) {
        return nullptr;
    }
}

/// The status of the provider error a `fatal` failure carries, or none.
std::optional<std::int64_t>
fatalStatus(const std::variant<GmailRequestExecutor::Response, std::exception_ptr>& outcome) {
    std::optional<GmailRequestFailure> failure;
    if (thrownAs(outcome, failure) == nullptr) {
        return std::nullopt;
    }
    // Two layers have to match: the failure must be the fatal kind, and the exception inside it
    // must be a provider error. It is rethrown because an exception_ptr offers no other portable
    // way to look at its type.
    const auto* fatal = std::get_if<GmailRequestFailure::Fatal>(&failure->value());
    if (fatal == nullptr) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(fatal->underlying);
    } catch (const GmailAPIError& error) {
        return error.statusCode();
    } catch (...) {
        return std::nullopt;
    }
}

// True just for a failure of the network kind; a response, a fatal failure or an error of another
// type gives false.
bool isNetworkFailure(const std::variant<GmailRequestExecutor::Response, std::exception_ptr>& outcome) {
    std::optional<GmailRequestFailure> failure;
    return thrownAs(outcome, failure) != nullptr &&
           std::holds_alternative<GmailRequestFailure::Network>(failure->value());
}

TEST(GmailRequestExecutor, AFirstAnswerOf200IsReturnedWithThreeObserverCallsAndOneDebugLine) {
    ExecutorGmail gmail(std::vector<ExecutorAnswer>{ExecutorAnswer(200, R"({"messages":[]})")});
    Executor executor;
    const auto outcome = executor.perform(gmail.url());
    ASSERT_TRUE(std::holds_alternative<GmailRequestExecutor::Response>(outcome));
    const auto& response = std::get<GmailRequestExecutor::Response>(outcome);
    EXPECT_EQ(response.body.string(), R"({"messages":[]})");
    EXPECT_EQ(response.response.statusCode, 200);
    EXPECT_EQ(executor.observer->events(), (std::vector<std::string>{"quota", "token", "request"}));
    EXPECT_EQ(executor.lines(Platform::LogKit::LogLevel::debug),
              std::vector<std::string>{"messages.list → HTTP 200 in 0.00s"});
    // Together with the debug check this proves that a plain success logs nothing at any other
    // level.
    EXPECT_EQ(executor.log->lines().size(), 1U);
    EXPECT_TRUE(executor.pauses->pauses().empty());
}

TEST(GmailRequestExecutor, RateLimitsBackOffByTheServersWordUpTo3600SecondsThenByTheSchedule) {
    // The first wait follows the header, 120 s. The second header asks for 7200 s and is limited
    // to 3600. The third answer has no header, so the schedule decides; the two earlier retries
    // count, which gives 1 * 2^2 = 4 s rather than 1 s. The fourth answer succeeds.
    ExecutorGmail gmail({{429, "{}", "120"}, {429, "{}", "7200"}, {429, "{}"}, {200}});
    Executor executor;
    const auto outcome = executor.perform(gmail.url());
    ASSERT_TRUE(std::holds_alternative<GmailRequestExecutor::Response>(outcome));
    EXPECT_EQ(executor.pauses->pauses(), (std::vector<double>{120, 3600, 4}));
    const auto warnings = executor.lines(Platform::LogKit::LogLevel::warning);
    ASSERT_EQ(warnings.size(), 3U);
    EXPECT_EQ(warnings[0], "messages.list rate-limited; bucket drained, backing off (attempt=0, delay=120.0s, "
                           "retryAfterHeader=true)");
    EXPECT_EQ(warnings[2], "messages.list rate-limited; bucket drained, backing off (attempt=2, delay=4.0s, "
                           "retryAfterHeader=false)");
    for (const auto& line : executor.log->lines()) {
        if (line.level == Platform::LogKit::LogLevel::warning) {
            // Rate limit warnings belong to the quota category, although they carry the same
            // message prefix as the other lines.
            EXPECT_EQ(line.category, "gmail.quota");
        }
    }
}

TEST(GmailRequestExecutor, NoRateLimitBudgetDrainsAndGivesUpWithoutAPause) {
    ExecutorGmail gmail(std::vector<ExecutorAnswer>{ExecutorAnswer(429)});
    QuotaPolicy::Overrides overrides;
    // With no retries allowed the very first 429 ends the call. The bucket must still be drained,
    // so that other users of the same coordinator slow down too.
    overrides.backoffMaxRetries = 0;
    Executor executor(overrides);
    const auto outcome = executor.perform(gmail.url());
    std::optional<GmailAPIClientError> error;
    // The exhausted budget arrives as a client error of its own, not wrapped in a request failure.
    ASSERT_NE(thrownAs(outcome, error), nullptr);
    EXPECT_EQ(*error, GmailAPIClientError::rateLimitRetriesExhausted());
    EXPECT_TRUE(executor.pauses->pauses().empty());
    EXPECT_EQ(executor.coordinator->tokensForTesting(), 0) << "the bucket is drained";
    EXPECT_EQ(executor.observer->events().back(), "exhausted");
    EXPECT_EQ(executor.lines(Platform::LogKit::LogLevel::error),
              std::vector<std::string>{"messages.list rate-limited, retry budget exhausted (attempts=0)"});
}

TEST(GmailRequestExecutor, ServerErrorsAreRetriedWithinTheirBudgetAndOtherAnswersEndTheCall) {
    {
        // Six answers are the first attempt plus the five retries of the default policy. The
        // script would answer 200 to a seventh request, so one retry too many would turn the
        // expected failure into a success.
        ExecutorGmail gmail(std::vector<ExecutorAnswer>(6, ExecutorAnswer{503, "{}"}));
        Executor executor;
        const auto outcome = executor.perform(gmail.url());
        EXPECT_EQ(fatalStatus(outcome), 503);
        // Five pauses for six requests: the last 503 ends the call without waiting again.
        EXPECT_EQ(executor.pauses->pauses(), (std::vector<double>{1, 2, 4, 8, 16}));
        EXPECT_EQ(gmail.requests(), 6U);
        EXPECT_EQ(executor.lines(Platform::LogKit::LogLevel::warning).at(4),
                  "messages.list answered HTTP 503; sending again (attempt=4, delay=16.00s)");
    }
    // 501 is in the list to show that not every status of 500 and above is retried; like 400 and
    // 404 it ends the call after a single request.
    for (const int status : {400, 404, 501}) {
        SCOPED_TRACE(status);
        ExecutorGmail gmail(
            std::vector<ExecutorAnswer>{ExecutorAnswer(status, R"({"error":{"code":1,"message":"no"}})")});
        Executor executor;
        EXPECT_EQ(fatalStatus(executor.perform(gmail.url())), status);
        EXPECT_EQ(gmail.requests(), 1U);
        EXPECT_TRUE(executor.pauses->pauses().empty());
    }
    {
        // The status alone does not decide: the reason in the body makes this 403 a rate limit, so
        // it is retried after the schedule's first delay of 1 s.
        ExecutorGmail gmail({{403, R"({"error":{"code":403,"errors":[{"reason":"rateLimitExceeded"}]}})"}, {200}});
        Executor executor;
        EXPECT_TRUE(std::holds_alternative<GmailRequestExecutor::Response>(executor.perform(gmail.url())));
        EXPECT_EQ(executor.pauses->pauses(), std::vector<double>{1}) << "a rate limit, not a fatal answer";
    }
    {
        ExecutorGmail gmail(std::vector<ExecutorAnswer>{ExecutorAnswer(401)});
        Executor executor;
        std::optional<GmailAPIClientError> error;
        ASSERT_NE(thrownAs(executor.perform(gmail.url()), error), nullptr);
        // The error names the full account address, whereas the log prefix contains only its
        // redacted tag.
        EXPECT_EQ(*error, GmailAPIClientError::sessionInvalid(std::string(executorEmail)));
        EXPECT_EQ(executor.lines(Platform::LogKit::LogLevel::error),
                  std::vector<std::string>{"messages.list rejected with HTTP 401 — session invalid"});
    }
}

TEST(GmailRequestExecutor, ARefusedConnectionWaitsForThePathByPriority) {
    // A port on which nothing listens, so connecting fails at once with a transport error instead
    // of an HTTP status.
    const Platform::HTTP::Testing::ClosedPort port;
    const std::string closed = port.url("/gmail/v1/users/me/messages");
    // The limits are the default policy's connectivity timeouts: 8 s when a user is waiting and
    // 300 s for background work.
    for (const auto& [priority, limit] :
         {std::pair{GmailQuotaPriority::userAction, 8}, std::pair{GmailQuotaPriority::background, 300}}) {
        SCOPED_TRACE(limit);
        Executor executor;
        // Runs as a task because perform blocks on the manual clock, which this thread has to move
        // forward.
        const auto call = Task([&] { return executor.perform(closed, priority); });
        // The clock may advance only once the call is asleep on it. Advancing earlier would pass
        // before the deadline is set, and the call would then wait for time that never comes.
        executor.waitClock->waitForSleepers(1);
        // Stops one millisecond short of the limit, for example at 7999 ms of 8000, to show that
        // the call does not give up early; the next millisecond ends it.
        executor.waitClock->advance(Duration::milliseconds(std::int64_t{limit} * 1000 - 1));
        EXPECT_FALSE(call.isFinished());
        executor.waitClock->advance(Duration::milliseconds(1));
        const auto outcome = call.value();
        EXPECT_TRUE(isNetworkFailure(outcome));
        EXPECT_EQ(executor.observer->events().back(), "gaveUp");
        const auto errors = executor.lines(Platform::LogKit::LogLevel::error);
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_TRUE(errors[0].starts_with("messages.list transport failure (url:"));
        EXPECT_TRUE(errors[0].ends_with("; no network path within " + std::to_string(limit) + ".00s")) << errors[0];
    }
    {
        SCOPED_TRACE("the path comes back each time");
        // With the path reported as up the connectivity wait ends at once, so each refused
        // connection uses up one retry. After five backoff pauses the sixth failure is final.
        Executor executor({}, true);
        const auto outcome = executor.perform(closed);
        EXPECT_TRUE(isNetworkFailure(outcome));
        EXPECT_EQ(executor.pauses->pauses(), (std::vector<double>{1, 2, 4, 8, 16}));
        EXPECT_TRUE(executor.lines(Platform::LogKit::LogLevel::error).at(0).ends_with("; giving up"));
        EXPECT_TRUE(executor.lines(Platform::LogKit::LogLevel::warning)
                        .at(0)
                        .ends_with("; network back after 0.00s, sending again (attempt=0, delay=1.00s)"));
    }
}

TEST(GmailRequestExecutor, TokenFailuresAreRetriedOnlyWhenTransient) {
    {
        Executor executor({}, true);
        const auto refreshError = std::make_shared<Platform::SignIn::SignInError>(
            std::string(Platform::SignIn::oauthGeneralErrorDomain), Platform::SignIn::networkError, "offline");
        // The refresh failure is thrown as a network failure, which marks it as transient. A token
        // error thrown as it is, like the one in the second block, ends the call.
        executor.token = [refreshError]() -> std::string {
            throw GmailRequestFailure::network(std::make_exception_ptr(*refreshError));
        };
        // This address is never contacted, because no request can be built without a token; the
        // count of zero request events below confirms it.
        const auto outcome = executor.perform("http://127.0.0.1:1/unused");
        std::optional<GmailRequestFailure> failure;
        ASSERT_NE(thrownAs(outcome, failure), nullptr);
        const auto* network = std::get_if<GmailRequestFailure::Network>(&failure->value());
        ASSERT_NE(network, nullptr);
        // The original sign-in error must still be inside the final failure, so a caller can tell
        // an unreachable sign-in from an unreachable mail server.
        EXPECT_THROW(std::rethrow_exception(network->underlying), Platform::SignIn::SignInError)
            << "the refresh's own error";
        EXPECT_EQ(executor.pauses->pauses().size(), 5U);
        EXPECT_EQ(executor.lines(Platform::LogKit::LogLevel::error),
                  std::vector<std::string>{"messages.list token refresh unreachable; giving up"});
        const auto events = executor.observer->events();
        // One attempt and five retries make six refreshes, each reported although it failed.
        EXPECT_EQ(std::count(events.begin(), events.end(), "token"), 6) << "told of every failed refresh";
        EXPECT_EQ(std::count(events.begin(), events.end(), "request"), 0);
    }
    {
        Executor executor;
        executor.token = []() -> std::string { throw GmailAPIClientError::sessionInvalid(std::string(executorEmail)); };
        std::optional<GmailAPIClientError> error;
        ASSERT_NE(thrownAs(executor.perform("http://127.0.0.1:1/unused"), error), nullptr);
        // A single quota and token event show that an invalid session is not retried, and that
        // even this refresh is reported.
        EXPECT_EQ(executor.observer->events(), (std::vector<std::string>{"quota", "token"}));
    }
}

TEST(GmailRequestExecutor, ACancelDuringTheTransferAbortsItWithoutARequestRecord) {
    ExecutorGmail gmail(std::vector<ExecutorAnswer>{});
    Executor executor;
    const auto call = Task([&] { return executor.perform(gmail.url("/slow")); });
    // Waits until the server holds the request, so the cancel strikes during the transfer and not
    // before it starts.
    ASSERT_TRUE(gmail.reached().wait());
    call.cancel();
    const auto outcome = call.value();
    ASSERT_TRUE(std::holds_alternative<std::exception_ptr>(outcome));
    // Cancellation comes out as its own error type and is neither wrapped as a network failure nor
    // retried.
    EXPECT_THROW(std::rethrow_exception(std::get<std::exception_ptr>(outcome)),
                 Platform::Concurrency::CancellationError);
    // The missing "request" event shows that an aborted transfer is not reported as a finished
    // one.
    EXPECT_EQ(executor.observer->events(), (std::vector<std::string>{"quota", "token"}));
    gmail.release().fire();
}

TEST(GmailRequestExecutor, ConcurrentCallsKeepTheirOwnBudgets) {
    ExecutorGmail gmail(std::vector<ExecutorAnswer>{});
    QuotaPolicy::Overrides overrides;
    // A budget of one is the tightest that still lets both calls succeed. If they shared it, the
    // second 429 would exhaust it and one call would fail.
    overrides.backoffMaxRetries = 1;
    // The executor is built on this thread right after, since both tasks below would otherwise
    // race to create it on first use.
    Executor executor(overrides);
    (void)executor.get();
    std::atomic<int> arrived = 0;
    auto call = [&](const std::string& id) {
        // Each call announces itself and spins until the other has arrived, so that the two
        // requests overlap as closely as possible.
        ++arrived;
        while (arrived.load() < 2) {
            std::this_thread::yield();
        }
        // The id gives each call its own entry on the server, so each gets one 429 followed by a
        // 200.
        return executor.perform(gmail.url("/per-call?call=" + id));
    };
    const auto first = Task([&] { return call("a"); });
    const auto second = Task([&] { return call("b"); });
    EXPECT_TRUE(std::holds_alternative<GmailRequestExecutor::Response>(first.value()));
    EXPECT_TRUE(std::holds_alternative<GmailRequestExecutor::Response>(second.value()));
    // Both pauses are the schedule's first delay; a retry count shared between the calls would
    // give 2 s for the second one.
    EXPECT_EQ(executor.pauses->pauses(), (std::vector<double>{1, 1})) << "each call's first rate-limit retry";
}

} // namespace
} // namespace MailboxGateway
