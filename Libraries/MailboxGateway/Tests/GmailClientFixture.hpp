/*
 * Runs the real GmailAPIClient over HTTP against a server in the test's own process, with the
 * token, the pauses, the connectivity and the clocks under the test's control. A test creates a
 * FakeGmail, sets its answers with script() or respondWith(), and builds a Client on base(). A
 * request goes from the client through its executor to a route handler, which records it and picks
 * the answer; afterwards the test looks at requests(), the pauses or lines(). Handlers run on the
 * server's threads, so the state they share with the test is guarded by a mutex. The free
 * functions build batch bodies and capture errors.
 */
#pragma once

// A loopback fake of the mail API and an API client wired to it, shared by the client tests.
#include <MailboxGateway/Model/GmailDateRange.hpp>
#include <MailboxGateway/Testing/FakePathMonitor.hpp>
#include <MailboxGateway/Testing/RecordingPauses.hpp>
#include <MailboxGateway/Transport/BackoffSchedule.hpp>
#include <MailboxGateway/Transport/GmailAPIClient.hpp>
#include <MailboxGateway/Transport/GmailAPIError.hpp>
#include <MailboxGateway/Transport/GmailBatchParser.hpp>
#include <MailboxGateway/Transport/GmailMessagesError.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>
#include <MailboxGateway/Transport/RedactedTag.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/HTTP/Tests/LoopbackServer.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>

namespace MailboxGateway::ClientFixture {

using Platform::Concurrency::Duration;
using Platform::Foundation::Data;
using Platform::LogKit::LogLevel;
// The executor, the client and the log tag are all built from this address, and lines() depends on
// that to recognize their messages.
inline constexpr std::string_view email = "ada@example.com";

using Testing::RecordingPauses;

// The defaults form a successful empty JSON answer, which is also what a request gets once the
// script has run out.
struct Answer {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
};

// Encodes the given number of 'A' bytes, so 1 byte gives "QQ==" and 3 give "QUFB". Only the two
// characters that differ in the URL alphabet are swapped; padding stays.
inline std::string base64URL(std::size_t bytes) {
    std::string text = Data(std::vector<std::uint8_t>(bytes, 'A')).base64EncodedString();
    for (auto& c : text) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    return text;
}

/// A fake mail API: scripted answers for the listing, single messages, label changes, the profile, history and
/// batches; an attachment id "s<N>" answers N bytes, "missing" answers 404 and "cut" closes the server from within
/// (a refused connection for the next).
class FakeGmail {
public:
    // The handlers capture this. The mutex member makes the class neither copyable nor movable, so
    // that pointer holds for as long as the server runs.
    FakeGmail() {
        server_.server().Get("/gmail/v1/users/me/messages",
                             [this](const httplib::Request& request, auto& response) { answer(request, response); });
        // The pattern matches a single path segment, so the longer attachment and modify paths do
        // not end up here.
        server_.server().Get(R"(/gmail/v1/users/me/messages/([^/]+))",
                             [this](const httplib::Request& request, auto& response) { answer(request, response); });
        server_.server().Get(R"(/gmail/v1/users/me/messages/([^/]+)/attachments/([^/]+))",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 // This route bypasses answer(), so it has to record the request
                                 // itself. It also leaves the script alone: attachment downloads
                                 // do not use up answers meant for other calls.
                                 record(request);
                                 // Match 0 is the whole path and match 1 the message id, which
                                 // makes the attachment id match 2.
                                 const std::string id = request.matches[2];
                                 if (id == "missing") {
                                     response.status = 404;
                                     response.set_content(R"({"error": {"code": 404}})", "application/json");
                                 } else if (id.starts_with("s")) {
                                     // The number after the "s" is the size before encoding: "s12"
                                     // answers 12 bytes, which are 16 characters of base64. An id
                                     // with no digits after the "s" would make stoul throw.
                                     const auto size = std::stoul(id.substr(1));
                                     response.set_content(R"({"data": ")" + base64URL(size) + R"("})",
                                                          "application/json");
                                 } else {
                                     response.set_content("{}", "application/json");
                                 }
                             });
        server_.server().Post(R"(/gmail/v1/users/me/messages/([^/]+)/modify)",
                              [this](const httplib::Request& request, auto& response) { answer(request, response); });
        server_.server().Get("/gmail/v1/users/me/profile",
                             [this](const httplib::Request& request, auto& response) { answer(request, response); });
        server_.server().Get("/gmail/v1/users/me/history",
                             [this](const httplib::Request& request, auto& response) { answer(request, response); });
        server_.server().Post("/gmail/v1/users/me/messages/batchModify",
                              [this](const httplib::Request& request, auto& response) { answer(request, response); });
        server_.server().Get("/gmail/v1/users/me/drafts",
                             [this](const httplib::Request& request, auto& response) { answer(request, response); });
        // Unlike the single-segment patterns above, this one accepts slashes in the id.
        server_.server().Delete(R"(/gmail/v1/users/me/drafts/(.+))",
                                [this](const httplib::Request& request, auto& response) { answer(request, response); });
        server_.server().Post("/batch/gmail/v1",
                              [this](const httplib::Request& request, auto& response) { answer(request, response); });
        // Started last, so no request can arrive before its route is registered.
        server_.start();
    }

    // Replaces whatever was left of an earlier script; it does not append to it.
    void script(std::vector<Answer> answers) {
        std::lock_guard lock(mutex_);
        script_.assign(answers.begin(), answers.end());
    }
    /// Answers every scripted route from `respond` instead of the script (null: the script again).
    void respondWith(std::function<Answer(const httplib::Request&)> respond) {
        std::lock_guard lock(mutex_);
        respond_ = std::move(respond);
    }
    // Returns a copy made under the lock, so the test can go through it while handlers keep
    // recording.
    [[nodiscard]] std::vector<httplib::Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    [[nodiscard]] std::string base() const { return server_.url(""); }
    void stop() { server_.stop(); }

private:
    void record(const httplib::Request& request) {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    // Records first, so the request is already visible in requests() while its answer is being
    // worked out.
    void answer(const httplib::Request& request, httplib::Response& response) {
        record(request);
        Answer next;
        std::function<Answer(const httplib::Request&)> respond;
        {
            std::lock_guard lock(mutex_);
            // The function is copied under the lock but called after its release. It may therefore
            // call requests(), script() or respondWith() itself, which would deadlock on this
            // non-recursive mutex if it were still held. Parallel requests can run the function at
            // the same time, so it must guard state of its own.
            respond = respond_;
        }
        if (respond) {
            next = respond(request);
        } else {
            std::lock_guard lock(mutex_);
            // Answers go out in order of arrival, whatever the route. With an empty script the
            // default answer stands, so a surplus request succeeds and shows up only in
            // requests().
            if (!script_.empty()) {
                next = script_.front();
                script_.pop_front();
            }
        }
        response.status = next.status;
        response.set_content(next.body, next.contentType);
    }

    // Mutable because the const requests() has to lock it too.
    mutable std::mutex mutex_;
    std::deque<Answer> script_;
    std::function<Answer(const httplib::Request&)> respond_;
    std::vector<httplib::Request> requests_;
    // Declared last and so destroyed first, while the mutex, the script and the request list its
    // handlers use still exist.
    Platform::HTTP::Testing::LoopbackServer server_;
};

// Lets a test write its changes inside an expression, as in overridesWith([](auto& o) {
// o.minInterChunkDelay = 0; }), and leaves the other overrides unset.
template <typename F> QuotaPolicy::Overrides overridesWith(F&& change) {
    QuotaPolicy::Overrides overrides;
    change(overrides);
    return overrides;
}

// The constructor wires coordinator, executor and client in that order, each needing the one
// before. The executor's token callback captures this, so a Client must stay alive and in place
// while requests run.
struct Client {
    /// `observer`: the executor's observer in place of the client's counters.
    explicit Client(const std::string& base, QuotaPolicy::Overrides overrides = {},
                    std::shared_ptr<GmailRequestObserving> observer = nullptr)
        : policy(overrides) {
        // Each reading returns the count so far and then adds a thousand million: 0,
        // 1,000,000,000, 2,000,000,000. Time thus moves on with every look at it and needs no real
        // waiting. The counter is shared with the callback, which outlives this scope, and is
        // atomic because requests may read it from several threads.
        auto coordinatorNow = std::make_shared<std::atomic<std::uint64_t>>(0);
        coordinator = GmailQuotaCoordinator::make(
            policy.unitsPerSecondBudget(), [coordinatorNow] { return coordinatorNow->fetch_add(1'000'000'000); });
        GmailRequestExecutorEnvironment executorEnvironment;
        // The executor and the client get the same recorder, so the pauses of both land in one
        // list.
        executorEnvironment.pauseClock = pauses;
        executorEnvironment.quotaCategory = Platform::LogKit::LogCategory("gmail.quota", log);
        // The client gets these counters in any case; if an observer is passed in, the executor
        // reports to that and not to them.
        auto counters = std::make_shared<GmailQuotaCounters>();
        // No network retries: a refused connection fails at once.
        auto executor = std::make_shared<GmailRequestExecutor>(
            std::string(email),
            [this] {
                // Looked up at the time of the call, so a test may set the hook after
                // construction. It runs on the requesting thread, before the request is sent.
                if (beforeToken) {
                    beforeToken();
                }
                return std::string("ya29.token");
            },
            coordinator, policy, GmailRetryRules{policy, BackoffSchedule(policy)},
            std::make_shared<NWPathConnectivityWaiter>(monitors.maker(), waitClock),
            GmailAPIClient::makeURLSession(policy),
            GmailRequestLogContext{Platform::LogKit::LogCategory("gmail.scan", log), "Gmail API"},
            observer ? observer : std::shared_ptr<GmailRequestObserving>(counters),
            redactedTag(email), std::move(executorEnvironment));
        requestExecutor = executor;
        GmailAPIClientEnvironment environment;
        // Both endpoints point to the one server, so single calls and batches arrive in the same
        // list of requests.
        environment.endpoints = {base, base};
        environment.pauseClock = pauses;
        environment.scanCategory = Platform::LogKit::LogCategory("gmail.scan", log);
        environment.quotaCategory = Platform::LogKit::LogCategory("gmail.quota", log);
        // A fixed UUID makes whatever the client derives from it the same in every run.
        environment.uuid = [] { return *Platform::Foundation::UUID::parse("5D2E8A1C-3B4F-4A00-8000-000000000000"); };
        // The client is an optional because it cannot be built until the body has made the
        // coordinator and the executor.
        client.emplace(std::string(email), coordinator, policy, executor, counters, redactedTag(email),
                       std::move(environment));
    }

    // Returns the messages of one level with the common prefix cut off, so tests compare only the
    // part that varies. Lines that begin otherwise are dropped without notice, and the category is
    // not looked at.
    [[nodiscard]] std::vector<std::string> lines(LogLevel level) const {
        std::vector<std::string> texts;
        const std::string prefix = "📧 Gmail API [" + redactedTag(email) + "]: ";
        for (const auto& line : log->lines()) {
            if (line.level == level && line.message.starts_with(prefix)) {
                texts.push_back(line.message.substr(prefix.size()));
            }
        }
        return texts;
    }

    // Set before the constructor's body runs, as are the default members below it, so the body can
    // already use the pauses, the log and the monitors.
    QuotaPolicy policy;
    /// Runs before each access token is handed out.
    std::function<void()> beforeToken;
    // The path starts out unsatisfied, so a wait for connectivity lasts until the test sends an
    // update, advances waitClock or cancels.
    Testing::FakePathMonitorMaker monitors{false};
    std::shared_ptr<RecordingPauses> pauses = std::make_shared<RecordingPauses>();
    // Serves only the connectivity waiter; the coordinator reads its own counter, so advancing
    // this clock does not affect quota timing.
    std::shared_ptr<Platform::Concurrency::ManualClock> waitClock =
        std::make_shared<Platform::Concurrency::ManualClock>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<GmailQuotaCoordinator> coordinator;
    std::shared_ptr<const GmailRequestExecutor> requestExecutor;
    std::optional<GmailAPIClient> client;
};

// Hands back the error whatever its type, so a test can examine it after the call; null means that
// the call returned normally.
template <typename F> std::exception_ptr thrown(F&& call) {
    try {
        call();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Rethrows to get at the type of the error; an error of any other type gives false. The pointer
// must not be null, so check the result of thrown() before passing it on.
inline bool isInvalidURL(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const GmailMessagesError& failure) {
        return failure.value() == GmailMessagesError::Case::invalidURL;
    } catch (...) {
        return false;
    }
}

// Puts "--resp" before each part and "--resp--" at the end; an empty list gives the closing line
// alone. The boundary is fixed, so the Answer carrying this body needs a multipart content type
// that names "resp" in place of the default JSON type.
inline std::string batchAnswer(const std::vector<std::string>& parts) {
    std::string body;
    for (const auto& part : parts) {
        body += "--resp\r\n" + part + "\r\n";
    }
    return body + "--resp--\r\n";
}

// Builds a whole HTTP response nested in a part: the part's headers, a blank line, the status line
// with its own header, another blank line, the JSON. With index 3 and status 404 it holds
// "Content-ID: <response-msg3>" and "HTTP/1.1 404 X". Without an index the Content-ID is left out,
// for a part that cannot be matched to its request by id.
inline std::string part(std::optional<int> index, int status, const std::string& json) {
    std::string text = "Content-Type: application/http\r\n";
    if (index) {
        text += "Content-ID: <response-msg" + std::to_string(*index) + ">\r\n";
    }
    return text + "\r\nHTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n\r\n" + json;
}

} // namespace MailboxGateway::ClientFixture
