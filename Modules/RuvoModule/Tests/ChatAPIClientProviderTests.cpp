#include "FakeGateway.hpp"
#include "GatewayFakes.hpp"

#include <RuvoModule/Gateway/ChatAPIClientProvider.hpp>
#include <RuvoModule/Gateway/UnavailableChatClient.hpp>

#include <RuvoHarnessGateway/Streaming/URLSessionSSETransport.hpp>
#include <RuvoHarnessGateway/StreamingAPIClient.hpp>

#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Core/Error.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

namespace RuvoModule {
namespace {

using RuvoHarness::APIError;
using RuvoHarness::APIMessageRequest;
using RuvoHarness::APIStreamEvent;
using RuvoHarness::ConversationMessage;

using Testing::FakeGateway;
using Testing::Reply;
using Testing::single;

Reply answer() {
    return Reply{200, Testing::fixture("gateway-answer.sse"), {}};
}

struct Outcome {
    std::string text; // of the complete message
    int retries = 0;
    std::exception_ptr error;
};

Outcome run(RuvoHarness::APIClient& client) {
    const RuvoHarness::Model model("Anthropic", RuvoHarness::WireModelID("claude-sonnet-4-5-20250929"), 200000);
    APIMessageRequest request{
        model,
        {ConversationMessage(ConversationMessage::Role::user, {RuvoHarness::TextBlock{"How much space is free?"}})},
        "Be brief.",
        1024,
        {},
        RuvoHarness::ToolChoice::auto_()};
    Outcome outcome;
    try {
        auto iterator = client.streamMessage(std::move(request)).makeIterator();
        while (auto event = iterator.next()) {
            if (const auto* complete = event->ifMessageComplete()) {
                outcome.text = complete->message.text();
            }
            outcome.retries += event->ifRetry() != nullptr;
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

std::optional<APIError> apiError(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const APIError& apiError) {
        return apiError;
    } catch (...) {
    }
    return std::nullopt;
}

struct ClientProviderFixture {
    std::shared_ptr<Testing::FakePlatform> platform = std::make_shared<Testing::FakePlatform>("tok-1");
    ChatAPIClientProvider provider(const std::string& baseURL) const {
        return ChatAPIClientProvider{platform, nullptr, baseURL};
    }
};

TEST(ChatAPIClientProvider, SendsTheGatewayHeadersWithoutAttribution) {
    FakeGateway gateway({answer()});
    ClientProviderFixture fixture;
    auto client = fixture.provider(gateway.baseURL()).makeClient([] { return std::nullopt; });
    const Outcome outcome = run(*client);
    EXPECT_FALSE(outcome.error) << Platform::Core::describe(outcome.error);
    EXPECT_EQ(outcome.text, "Your disk has 42 GB free.");
    const auto requests = gateway.requests();
    ASSERT_EQ(requests.size(), 1u);
    const httplib::Request& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/ai/v1/spw/assistant");
    EXPECT_EQ(single(sent, "Content-Type"), "application/json");
    EXPECT_EQ(single(sent, "anthropic-version"), "2023-06-01");
    EXPECT_EQ(single(sent, "Authorization"), "Bearer tok-1");
    EXPECT_EQ(single(sent, "Accept"), "text/event-stream");
    EXPECT_EQ(single(sent, "X-Ai-Feature"), "chat");
    EXPECT_FALSE(sent.has_header("X-Ai-Task-Id"));
    EXPECT_NE(sent.body.find("\"stream\":true"), std::string::npos);

    // An absent closure is no attribution either; a session of the provider's own carries the requests.
    const ChatAPIClientProvider withSession{
        fixture.platform, RuvoHarnessGateway::URLSessionSSETransport::ruvoDefaultSession(5), gateway.baseURL()};
    auto bare = withSession.makeClient(nullptr);
    EXPECT_EQ(run(*bare).text, "Your disk has 42 GB free.");
    EXPECT_FALSE(gateway.requests().at(1).has_header("X-Ai-Task-Id"));
}

TEST(ChatAPIClientProvider, AsksTheAttributionAgainForEveryAttempt) {
    FakeGateway gateway({Reply{529,
                               R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})",
                               {{"retry-after", "0"}}},
                         answer()});
    ClientProviderFixture fixture;
    std::atomic<int> asked = 0;
    auto client = fixture.provider(gateway.baseURL()).makeClient([&] {
        const int n = ++asked;
        return std::optional<GatewayAttribution>(
            GatewayAttribution{"chat.guided-cleanup.scan_junk." + std::to_string(n), "task-" + std::to_string(n)});
    });
    const Outcome outcome = run(*client);
    EXPECT_FALSE(outcome.error) << Platform::Core::describe(outcome.error);
    EXPECT_EQ(outcome.retries, 1);
    EXPECT_EQ(asked, 2);
    const auto requests = gateway.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(single(requests[i], "X-Ai-Feature"), "chat.guided-cleanup.scan_junk." + n);
        EXPECT_EQ(single(requests[i], "X-Ai-Task-Id"), "task-" + n);
    }
}

TEST(ChatAPIClientProvider, RenewsTheTokenOnceAfterA401) {
    const Reply refused{401, R"({"type":"error","error":{"type":"authentication_error","message":"expired"}})", {}};
    ClientProviderFixture fixture;
    const auto renewTo = [](std::string value) {
        return [value] { return Testing::FakePlatform::Token{value, Platform::Foundation::Date(1.0e9)}; };
    };
    {
        SCOPED_TRACE("401 then 200");
        FakeGateway gateway({refused, answer()});
        fixture.platform->onRenewal(renewTo("tok-2"));
        const Outcome outcome = run(*fixture.provider(gateway.baseURL()).makeClient(nullptr));
        EXPECT_FALSE(outcome.error) << Platform::Core::describe(outcome.error);
        EXPECT_EQ(outcome.text, "Your disk has 42 GB free.");
        const auto requests = gateway.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(single(requests[0], "Authorization"), "Bearer tok-1");
        EXPECT_EQ(single(requests[1], "Authorization"), "Bearer tok-2");
        const auto renewed = fixture.platform->renewed();
        ASSERT_EQ(renewed.size(), 1u);
        EXPECT_EQ(renewed[0].value, "tok-1");
        EXPECT_LT(renewed[0].expirationDate.timeIntervalSince(Platform::Foundation::Date::now()), 0);
    }
    {
        SCOPED_TRACE("401, renewal, 401");
        FakeGateway gateway({refused});
        fixture.platform->onRenewal(renewTo("tok-3"));
        fixture.platform->onRenewal(renewTo("tok-4"));
        const Outcome outcome = run(*fixture.provider(gateway.baseURL()).makeClient(nullptr));
        EXPECT_EQ(apiError(outcome.error), APIError::authentication("expired"));
        EXPECT_EQ(gateway.requests().size(), 2u);
        EXPECT_EQ(fixture.platform->renewed().size(), 2u); // one more than before
    }
    {
        SCOPED_TRACE("403");
        FakeGateway gateway({Reply{403, R"({"error":{"type":"permission_error","message":"no"}})", {}}});
        const Outcome outcome = run(*fixture.provider(gateway.baseURL()).makeClient(nullptr));
        EXPECT_EQ(apiError(outcome.error), APIError::permissionDenied("no"));
        EXPECT_EQ(gateway.requests().size(), 1u);
        EXPECT_EQ(fixture.platform->renewed().size(), 2u);
    }
}

TEST(ChatAPIClientProvider, FailsAtOnceWithoutSendingOnACreditRefusal) {
    const std::string body = R"({"code":"INSUFFICIENT_CREDITS","message":"No AI credits left"})";
    FakeGateway gateway({Reply{402, body, {}}});
    ClientProviderFixture fixture;
    auto lines = std::make_shared<Testing::LineCollector>();
    RuvoLoggingCore::Logger::bootstrap({lines});
    const Outcome outcome = run(*fixture.provider(gateway.baseURL()).makeClient(nullptr));
    RuvoLoggingCore::Logger::bootstrap({});
    EXPECT_EQ(apiError(outcome.error), APIError::quotaExceeded(body));
    EXPECT_EQ(gateway.requests().size(), 1u);
    // The refusal reaches the process-wide destinations through the "Gateway" logger, without the token.
    bool logged = false;
    for (const auto& line : lines->lines()) {
        EXPECT_EQ(line.message.find("tok-1"), std::string::npos) << line.message;
        if (line.system == RuvoLoggingCore::Logger::root().system() + ".Gateway") {
            EXPECT_EQ(line.message, "gateway refused the request: HTTP 402 code=INSUFFICIENT_CREDITS constraints=[] "
                                    "anthropic=- bytes=" +
                                        std::to_string(body.size()));
            logged = true;
        }
    }
    EXPECT_TRUE(logged);
}

TEST(ChatAPIClientProvider, GivesTheFailingClientForAnUnusableBaseURL) {
    FakeGateway gateway({answer()});
    ClientProviderFixture fixture;
    const std::string port = std::to_string(gateway.port());
    for (const std::string& base :
         {std::string("not a url"), std::string("http://gateway.example/ai"), std::string(""),
          std::string("ftp://127.0.0.1:" + port + "/ai"), std::string("127.0.0.1:" + port + "/ai"), std::string("/ai"),
          std::string("https:///ai")}) {
        SCOPED_TRACE(base);
        auto client = fixture.provider(base).makeClient([] { return GatewayAttribution{"chat", "t"}; });
        EXPECT_NE(dynamic_cast<UnavailableChatClient*>(client.get()), nullptr);
        for (int call = 0; call < 2; ++call) {
            const Outcome outcome = run(*client);
            EXPECT_EQ(apiError(outcome.error), APIError::requestFailed("The chat has no model client"));
            EXPECT_EQ(outcome.text, "");
        }
    }
    EXPECT_TRUE(gateway.requests().empty());
    for (const std::string& base : {"http://127.0.0.1:" + port + "/ai", "http://localhost:" + port + "/ai"}) {
        SCOPED_TRACE(base);
        EXPECT_EQ(run(*fixture.provider(base).makeClient(nullptr)).text, "Your disk has 42 GB free.");
    }
    auto remote = fixture.provider("https://gateway.example.test/ai").makeClient(nullptr);
    EXPECT_NE(dynamic_cast<RuvoHarnessGateway::StreamingAPIClient*>(remote.get()), nullptr);
}

TEST(ChatAPIClientProvider, SaysWhyABaseURLCannotServeAndOnlyThen) {
    struct Case {
        std::string base;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"", "is not set"},
        {"not a url", "is not an absolute URL with a host"},
        {"/ai", "is not an absolute URL with a host"},
        {"https:///ai", "is not an absolute URL with a host"},
        {"http://user:secret@gateway.example/ai",
         "is refused: http would carry the access token in the clear, so it may name only a loopback address "
         "(127.0.0.1, ::1, localhost), not gateway.example"},
        {"ftp://127.0.0.1/ai", "is refused: its scheme ftp is neither https nor http"},
        {"http://127.0.0.1:8080/ai", std::nullopt},
        {"http://[::1]:8080/ai", std::nullopt},
        {"HTTPS://Gateway.Example/ai", std::nullopt},
    };
    ClientProviderFixture fixture;
    for (const auto& [base, refusal] : cases) {
        SCOPED_TRACE(base);
        EXPECT_EQ(ChatAPIClientProvider::refusal(base), refusal);
        const auto client = fixture.provider(base).makeClient(nullptr);
        EXPECT_EQ(dynamic_cast<UnavailableChatClient*>(client.get()) != nullptr, refusal.has_value());
    }
}

} // namespace
} // namespace RuvoModule
