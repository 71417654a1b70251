#include <PulseSurvey/SubmissionService.hpp>
#include <PulseSurvey/URLSessionTransport.hpp>

#include <Platform/HTTP/Tests/LoopbackServer.hpp>
#include <Platform/HTTP/Tests/TestCertificates.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace PulseSurvey {
namespace {

using Platform::HTTP::URLError;
using Platform::HTTP::Testing::LoopbackServer;
using Platform::HTTP::Testing::TestCertificates;
using NotDelivered = SubmissionError::NotDelivered;

PulseConfiguration submissionConfiguration(PulseEnvironment environment = PulseEnvironment::production) {
    return PulseConfiguration(
        "Sparrowick", "pulse-2026", "stream-7", "5.2.1", environment, [] { return std::string("inapp-42"); }, nullptr);
}

const SurveyAnswers answers{4, 6, "fine"};

/// An HTTPS server on 127.0.0.1 that answers "/<status>/v2/inserts/pulse_survey_responses" with that status.
struct TLSServer {
    TLSServer() {
        server.server().Post(R"(/(\d+)/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            response.status = std::stoi(request.matches[1]);
        });
        server.start();
    }

    [[nodiscard]] std::shared_ptr<const Platform::HTTP::URLSession> session(double transferLimit = 60) const {
        auto settings = URLSessionTransport::surveySessionConfiguration();
        settings.certificateAuthoritiesFile = certificates.caFile();
        settings.timeoutIntervalForResource = transferLimit;
        return std::make_shared<const Platform::HTTP::URLSession>(settings);
    }
    [[nodiscard]] SubmissionService service(int status) const {
        const auto base = server.url("/" + std::to_string(status) + "/", "https");
        return SubmissionService(submissionConfiguration(PulseEnvironment::staging),
                                 std::make_shared<URLSessionTransport>(session()),
                                 PulseEndpoints{"https://production.invalid/", base});
    }

    TestCertificates certificates{"IP:127.0.0.1"};
    LoopbackServer server{
        std::make_unique<httplib::SSLServer>(certificates.certificateFile().c_str(), certificates.keyFile().c_str())};
    std::mutex mutex;
    std::vector<httplib::Request> requests; // guarded by mutex
};

TEST(SubmissionService, ClassesTheStatusOfTheAnswer) {
    TLSServer server;
    for (const int status : {200, 201, 204, 299}) {
        EXPECT_EQ(server.service(status).submitAnswers(answers), (std::expected<void, SubmissionError>{})) << status;
    }
    // A 1xx on the wire is an interim answer that HTTP clients wait past, so 199 is checked on a stub below.
    for (const int status : {300, 304, 400, 429, 500}) {
        EXPECT_EQ(server.service(status).submitAnswers(answers),
                  std::unexpected(SubmissionError::rejectedByServer(status)))
            << status;
    }
}

/// A transport that answers every request with one status and body.
class StubTransport final : public HTTPTransport {
public:
    explicit StubTransport(int status) : status_(status) {}
    HTTPResponseSummary send(const Platform::HTTP::URLRequest&) override { return {status_, "not read"}; }

private:
    int status_;
};

TEST(SubmissionService, OnlyTheTwoHundredsSucceed) {
    for (const auto& [status, succeeds] : {std::pair{199, false}, std::pair{200, true}, std::pair{299, true},
                                           std::pair{300, false}, std::pair{0, false}}) {
        const SubmissionService service(submissionConfiguration(), std::make_shared<StubTransport>(status));
        const auto outcome = service.submitAnswers(answers);
        EXPECT_EQ(outcome.has_value(), succeeds) << status;
        if (!succeeds) {
            EXPECT_EQ(outcome, std::unexpected(SubmissionError::rejectedByServer(status))) << status;
        }
    }
}

TEST(SubmissionService, PostsTheRecordWithOneContentTypeAndNoCredentials) {
    TLSServer server;
    ASSERT_TRUE(server.service(200).submitAnswers(answers));
    std::lock_guard lock(server.mutex);
    ASSERT_EQ(server.requests.size(), 1U);
    const auto& request = server.requests.front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/200/v2/inserts/pulse_survey_responses") << "one slash between base and path";
    EXPECT_EQ(request.get_header_value_count("Content-Type"), 1U);
    EXPECT_EQ(request.get_header_value("Content-Type"), "application/json");
    for (const char* field : {"Cookie", "Authorization", "Proxy-Authorization"}) {
        EXPECT_FALSE(request.has_header(field)) << field;
    }
    EXPECT_NE(request.body.find(R"("inapp_id":"inapp-42","stream_id":"stream-7")"), std::string::npos) << request.body;
}

TEST(SubmissionService, BuildsTheRequestForTheConfiguredEnvironment) {
    for (const auto& [environment, base, url] : {
             std::tuple{PulseEnvironment::production, "https://a.example/",
                        "https://a.example/v2/inserts/pulse_survey_responses"},
             std::tuple{PulseEnvironment::staging, "https://b.example",
                        "https://b.example/v2/inserts/pulse_survey_responses"},
         }) {
        const SubmissionService service(submissionConfiguration(environment), nullptr,
                                        PulseEndpoints{"https://a.example/", "https://b.example"});
        const auto request = service.makeRequest(makePayload(submissionConfiguration(environment), answers));
        EXPECT_EQ(request.url, url) << base;
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.headers.fields(),
                  (std::vector<Platform::HTTP::HTTPHeaders::Field>{{"Content-Type", "application/json"}}));
    }
    const SubmissionService configured(submissionConfiguration(), nullptr);
    EXPECT_EQ(configured.makeRequest(makePayload(submissionConfiguration(), answers)).url,
              "https://pulse.example.invalid/v2/inserts/pulse_survey_responses");
}

TEST(SubmissionService, AServerThatNeverAnswersEndsTimedOut) {
    // Connections are accepted by the kernel and never served.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const auto base = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    TLSServer server;
    const SubmissionService service(submissionConfiguration(),
                                    std::make_shared<URLSessionTransport>(server.session(0.5)),
                                    PulseEndpoints{base, base});
    EXPECT_EQ(service.submitAnswers(answers), std::unexpected(SubmissionError::notDelivered(NotDelivered::timedOut)));
    ::close(listener);
}

TEST(SubmissionService, AClosedPortIsOffline) {
    const Platform::HTTP::Testing::ClosedPort closed;
    const std::string base = closed.url("/", "https");
    TLSServer server;
    const SubmissionService service(submissionConfiguration(), std::make_shared<URLSessionTransport>(server.session()),
                                    PulseEndpoints{base, base});
    EXPECT_EQ(service.submitAnswers(answers), std::unexpected(SubmissionError::notDelivered(NotDelivered::offline)));
}

/// A transport that fails with a given error.
class FailingTransport final : public HTTPTransport {
public:
    explicit FailingTransport(std::exception_ptr error) : error_(std::move(error)) {}
    HTTPResponseSummary send(const Platform::HTTP::URLRequest&) override { std::rethrow_exception(error_); }

private:
    std::exception_ptr error_;
};

TEST(SubmissionService, TransportAndEncodingFailuresAreNotDeliveredByTheirClass) {
    using Code = URLError::Code;
    struct Case {
        std::exception_ptr error;
        NotDelivered expected;
    };
    const Case cases[] = {
        {std::make_exception_ptr(URLError(Code::notConnectedToInternet)), NotDelivered::offline},
        {std::make_exception_ptr(URLError(Code::networkConnectionLost)), NotDelivered::offline},
        {std::make_exception_ptr(URLError(Code::cannotConnectToHost)), NotDelivered::offline},
        {std::make_exception_ptr(URLError(Code::cannotFindHost)), NotDelivered::offline},
        {std::make_exception_ptr(URLError(Code::dnsLookupFailed)), NotDelivered::offline},
        {std::make_exception_ptr(URLError(Code::timedOut)), NotDelivered::timedOut},
        // What stands for a response that is not an HTTP one.
        {std::make_exception_ptr(URLError(Code::badServerResponse)), NotDelivered::other},
        {std::make_exception_ptr(URLError(Code::secureConnectionFailed)), NotDelivered::other},
        {std::make_exception_ptr(std::runtime_error("elsewhere")), NotDelivered::other},
    };
    for (const auto& c : cases) {
        const SubmissionService service(submissionConfiguration(), std::make_shared<FailingTransport>(c.error));
        EXPECT_EQ(service.submitAnswers(answers), std::unexpected(SubmissionError::notDelivered(c.expected)))
            << description(c.expected);
    }

    // Text that is not UTF-8 cannot be encoded; the request is never sent.
    const SubmissionService service(submissionConfiguration(), std::make_shared<FailingTransport>(nullptr));
    EXPECT_EQ(service.submitAnswers(SurveyAnswers{1, 1, "\xff"}),
              std::unexpected(SubmissionError::notDelivered(NotDelivered::other)));
}

TEST(SubmissionError, DescribesItsCaseAndPayload) {
    EXPECT_EQ(SubmissionError::rejectedByServer(503).description(), "rejectedByServer(503)");
    EXPECT_EQ(SubmissionError::notDelivered(NotDelivered::timedOut).description(), "notDelivered(timedOut)");
    EXPECT_EQ(SubmissionError::notDelivered(NotDelivered::offline).description(), "notDelivered(offline)");
    EXPECT_EQ(description(NotDelivered::other), "other");
    EXPECT_NE(SubmissionError::rejectedByServer(503), SubmissionError::rejectedByServer(500));
}

} // namespace
} // namespace PulseSurvey
