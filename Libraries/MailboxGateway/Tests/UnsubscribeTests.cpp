#include "ProviderFixture.hpp"

#include <MailboxGateway/Executor/GmailUnsubscribeExecutor.hpp>

#include <Platform/HTTP/Tests/TestCertificates.hpp>

namespace MailboxGateway {

// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of the
// outcome type and not in the unnamed one below. Failures then show the case number and the
// reason.
void PrintTo(const GmailUnsubscribeOutcome& outcome, std::ostream* out) {
    *out << static_cast<int>(outcome.value()) << "(" << outcome.reason() << ")";
}

namespace {

using namespace ProviderFixture;
using Outcome = GmailUnsubscribeOutcome;

// MARK: Classification

TEST(UnsubscribeCapability, ClassifiesTheListHeaders) {
    struct Case {
        std::optional<std::string> header;
        bool oneClick;
        // Without a value the header must classify as unavailable.
        std::optional<std::string> endpoint;
    };
    const std::vector<Case> cases{
        {"<mailto:u@list.example>, <https://list.example/u?id=1>", true, "https://list.example/u?id=1"},
        {"<http://list.example/u>", true, std::nullopt},
        {"https://list.example/u", true, std::nullopt},
        {"\t <HTTPS://List.Example/u> \r\n", true, "HTTPS://List.Example/u"},
        {"<https:///nohost>, ,<https://second.example/x>", true, "https://second.example/x"},
        {"\u2028< https://spaced.example/x >\u00A0", true, "https://spaced.example/x"},
        {"<https://list.example/u>", false, std::nullopt},
        {std::nullopt, true, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.value_or("(absent)"));
        const auto capability = UnsubscribeCapability::classify(c.header, c.oneClick);
        EXPECT_EQ(capability,
                  c.endpoint ? UnsubscribeCapability::oneClick(*c.endpoint) : UnsubscribeCapability::unavailable());
    }
    // Classifying a candidate must give the same result as classifying its header and flag
    // directly.
    GmailUnsubscribeCandidate candidate{"s@x.example", "<https://a.example/u>", true, false, false, std::nullopt};
    EXPECT_EQ(capability(candidate), UnsubscribeCapability::oneClick("https://a.example/u"));
}

// MARK: Address guard

TEST(UnsubscribeAddressGuard, OnlyPublicAddressesPass) {
    struct Case {
        const char* address;
        bool isPublic;
    };
    const std::vector<Case> cases{
        {"93.184.216.34", true},
        {"8.8.8.8", true},
        {"2606:4700::1111", true},
        {"[2606:4700::1111]", true},
        {"172.32.0.1", true},
        {"100.128.0.1", true},
        {"127.0.0.1", false},
        {"127.255.255.254", false},
        {"0.0.0.0", false},
        {"10.1.2.3", false},
        {"172.16.0.1", false},
        {"172.31.255.255", false},
        {"192.168.0.1", false},
        {"169.254.1.1", false},
        {"100.64.0.1", false},
        {"100.127.255.255", false},
        {"224.0.0.1", false},
        {"239.255.255.250", false},
        {"::1", false},
        {"[::1]", false},
        {"::", false},
        {"fe80::1", false},
        {"febf::1", false},
        {"fc00::1", false},
        {"fd12:3456::1", false},
        {"ff02::1", false},
        {"::ffff:127.0.0.1", false},
        {"::ffff:10.0.0.1", false},
        {"::ffff:192.168.1.1", false},
        {"::ffff:8.8.8.8", true},
        // The rest of the special-purpose registries: IPv4, with the reachable anycast addresses inside a refused
        // block and the edges of the blocks.
        {"192.0.0.1", false},
        {"192.0.0.170", false},
        {"192.0.0.9", true},
        {"192.0.0.10", true},
        {"192.0.1.1", true},
        {"192.0.2.1", false},
        {"192.88.99.1", false},
        {"198.18.0.1", false},
        {"198.19.255.255", false},
        {"198.17.255.255", true},
        {"198.20.0.1", true},
        {"198.51.100.7", false},
        {"203.0.113.9", false},
        {"223.255.255.255", true},
        {"240.0.0.1", false},
        {"255.255.255.255", false},
        // IPv6.
        {"2001:db8::1", false},
        {"2001::1", false},
        {"2001:2::1", false},
        {"2001:1::1", true},
        {"2001:3::1", true},
        {"2001:20::1", true},
        {"2001:200::1", true},
        {"3fff::1", false},
        {"5f00::1", false},
        {"100::1", false},
        {"64:ff9b:1::808:808", false},
        // Outside global unicast (2000::/3): site-local, IPv4-translated, and the unassigned space around them.
        {"fec0::1", false},
        {"feff::1", false},
        {"::ffff:0:808:808", false},
        {"::ffff:0:0:1", false},
        {"4000::1", false},
        {"1fff:ffff::1", false},
        {"3ffe:ffff::1", true},
        // IPv4 carried in IPv6: mapped, compatible, NAT64 and 6to4, each judged by its IPv4 address.
        {"::ffff:198.18.0.1", false},
        {"::ffff:240.0.0.1", false},
        {"::10.0.0.1", false},
        {"::8.8.8.8", true},
        {"64:ff9b::10.0.0.1", false},
        {"64:ff9b::c0a8:101", false},
        {"64:ff9b::127.0.0.1", false},
        {"64:ff9b::8.8.8.8", true},
        {"2002:a00:1::1", false},
        {"2002:c0a8:101:1::1", false},
        {"2002:7f00:1::", false},
        {"2002:a9fe:a9fe::1", false},
        {"2002:808:808::1", true},
        {"localhost", false},
        {"", false},
        {"1.2.3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(UnsubscribeAddressGuard::isPublicAddress(c.address), c.isPublic);
    }
}

TEST(UnsubscribeAddressGuard, AHostPassesOnlyWhenEveryAddressIsPublic) {
    // Makes a resolver that gives the same answer for any host. The list is captured by copy,
    // since the returned function outlives the parameter.
    const auto resolver = [](std::vector<std::string> answer) {
        return [answer](const std::string&) { return answer; };
    };
    EXPECT_EQ(UnsubscribeAddressGuard::checkedAddresses("list.example", resolver({"93.184.216.34", "2606:4700::1"})),
              (std::vector<std::string>{"93.184.216.34", "2606:4700::1"}));
    // A name that also answers a private address (a rebinding-style answer) is refused as a whole.
    EXPECT_EQ(UnsubscribeAddressGuard::checkedAddresses("list.example", resolver({"93.184.216.34", "127.0.0.1"})),
              std::nullopt);
    // An IPv4-mapped answer is judged by the address inside it, here the link-local
    // 169.254.169.254.
    EXPECT_EQ(UnsubscribeAddressGuard::checkedAddresses("rebind.example", resolver({"::ffff:169.254.169.254"})),
              std::nullopt);
    // A name without addresses gives no value, not an empty list that a caller could take for a
    // pass.
    EXPECT_EQ(UnsubscribeAddressGuard::checkedAddresses("nowhere.example", resolver({})), std::nullopt);
    // IP literals are judged as they are, never looked up.
    std::atomic<int> lookups = 0;
    // Answers with a public address on purpose: if "[::1]" were looked up, it would pass and the
    // check would fail.
    const auto counting = [&](const std::string&) {
        ++lookups;
        return std::vector<std::string>{"93.184.216.34"};
    };
    EXPECT_EQ(UnsubscribeAddressGuard::checkedAddresses("[::1]", counting), std::nullopt);
    EXPECT_EQ(UnsubscribeAddressGuard::checkedAddresses("8.8.4.4", counting), std::vector<std::string>{"8.8.4.4"});
    EXPECT_EQ(lookups.load(), 0);
    // Uses the system's resolver, so this check also covers a real name that leads to the loopback
    // interface.
    EXPECT_EQ(UnsubscribeAddressGuard::checkedAddresses("localhost", UnsubscribeAddressGuard::systemResolve),
              std::nullopt);
}

// MARK: Executor

struct UnsubscribeHarness {
    explicit UnsubscribeHarness(bool allowLoopback = true, std::optional<BackoffSchedule> = std::nullopt) {
        server = std::make_unique<Platform::HTTP::Testing::LoopbackServer>(std::make_unique<httplib::SSLServer>(
            certificates.certificateFile().c_str(), certificates.keyFile().c_str()));
        server->server().Post(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // The handler runs on the server's threads while the test reads the list, hence
                // the lock.
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            // The capture leaves out the leading slash, and the query isn't part of the matched
            // path.
            const std::string path = request.matches[1];
            // A path starting with "s" must go on with three digits, or std::stoi throws:
            // "s404/b/" gives 404. Other paths, such as "ok2" or "again", answer 200.
            const int status = path.starts_with("s") ? std::stoi(path.substr(1, 3)) : 200;
            response.status = status;
            // Points to a host outside the test, so a client that followed the redirect would not
            // end with the expected outcome.
            if (status == 302) {
                response.set_header("Location", "https://elsewhere.example/next");
            }
            // Sent with every answer, so that a client which stored cookies would show one in its
            // next request.
            response.set_header("Set-Cookie", "session=1; Path=/");
        });
        server->start();
        GmailUnsubscribeExecutorEnvironment environment;
        Platform::HTTP::URLSessionConfiguration configuration;
        configuration.certificateAuthoritiesFile = certificates.caFile();
        configuration.timeoutIntervalForRequest = 10;
        environment.configuration = configuration;
        // The pauses asked for during back-off go to this recorder, where the rate limit test
        // reads them.
        environment.clock = sleeps;
        environment.category = Platform::LogKit::LogCategory("gmail.unsubscribe", log);
        if (allowLoopback) {
            // Admits exactly 127.0.0.1. Without this hook the guard refuses the test server's own
            // address.
            environment.testAllowsAddress = [](const std::string& address) { return address == "127.0.0.1"; };
        }
        executor = GmailUnsubscribeExecutor::make(std::string(email), QuotaPolicy(), std::move(environment));
    }

    [[nodiscard]] std::string url(const std::string& path) const { return server->url("/" + path, "https"); }
    [[nodiscard]] UnsubscribeCapability endpoint(const std::string& path) const {
        return UnsubscribeCapability::oneClick(url(path));
    }
    // Waits until the publisher has finished and expects exactly one map of outcomes. If none
    // came, the empty map avoids calling front() on an empty list, and a later at() throws.
    GmailUnsubscribeOutcomes run(std::vector<GmailSenderUnsubscribeRequest> list) {
        Recorder<GmailUnsubscribeOutcomes> recorder(executor->unsubscribe(std::move(list)));
        const auto values = recorder.finishedValues();
        EXPECT_EQ(values.size(), 1U);
        return values.empty() ? GmailUnsubscribeOutcomes{} : values.front();
    }
    // Returns what follows the account and sender prefix. Lines about senders other than the
    // harness's own are dropped, so tests that check the log must post as h.sender.
    [[nodiscard]] std::vector<std::string> lines(LogLevel level) const {
        std::vector<std::string> texts;
        const std::string prefix = "📧 Gmail unsubscribe [" + redactedTag(email) + "]: " + accountTag(sender);
        for (const auto& line : log->lines()) {
            if (line.level == level && line.message.starts_with(prefix)) {
                texts.push_back(line.message.substr(prefix.size()));
            }
        }
        return texts;
    }
    // Not const, because it locks the mutex.
    [[nodiscard]] std::size_t posted() {
        std::lock_guard lock(mutex);
        return requests.size();
    }

    const std::string sender = "news@list.example";
    // Declared before the server and so destroyed after it, as the server is built from these
    // certificate and key files.
    Platform::HTTP::Testing::TestCertificates certificates{"IP:127.0.0.1"};
    std::unique_ptr<Platform::HTTP::Testing::LoopbackServer> server;
    std::mutex mutex;
    std::vector<httplib::Request> requests;
    std::shared_ptr<RecordingPauses> sleeps = std::make_shared<RecordingPauses>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    // Declared last, so the harness lets go of the executor before the server and the request list
    // it posts to are destroyed.
    std::shared_ptr<GmailUnsubscribeExecutor> executor;
};

TEST(UnsubscribeExecutor, PostsTheOneClickFormAndKeepsNoCookie) {
    UnsubscribeHarness h;
    // The first endpoint succeeds, so "ok2" is never asked. Together with the "again" run below
    // that makes two posts.
    const auto outcomes = h.run({{h.sender, {h.endpoint("ok?id=1"), h.endpoint("ok2")}}});
    EXPECT_EQ(outcomes, (GmailUnsubscribeOutcomes{{h.sender, Outcome::unsubscribed()}}));
    (void)h.run({{h.sender, h.endpoint("again")}});
    ASSERT_EQ(h.posted(), 2U);
    for (const auto& request : h.requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.body, "List-Unsubscribe=One-Click");
        EXPECT_EQ(request.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
        // The second request follows an answer that set a cookie, so this shows that cookies
        // aren't carried over, even within one executor.
        EXPECT_FALSE(request.has_header("Cookie"));
        EXPECT_FALSE(request.has_header("Authorization"));
    }
    EXPECT_EQ(h.requests[0].target, "/ok?id=1");
    const auto info = h.lines(LogLevel::info);
    ASSERT_FALSE(info.empty());
    // The line names host and status but not the path. Its total counts the published endpoints,
    // including the one that wasn't tried.
    EXPECT_TRUE(info[0].starts_with(" → POST 127.0.0.1 HTTP 200 in ")) << info[0];
    EXPECT_TRUE(info[0].ends_with("s (endpoint 1 of 2)")) << info[0];
}

TEST(UnsubscribeExecutor, EndpointsAreTriedInOrderAndTheRightOutcomeWins) {
    UnsubscribeHarness h;
    // No server is expected on port 1, so the connection fails and no HTTP answer arrives.
    const auto unreachable = UnsubscribeCapability::oneClick("https://127.0.0.1:1/u");
    // A later success makes up for an earlier failure (a). A missing answer outweighs a refusal,
    // so b reports the network error and not the 404. When every endpoint refuses, the sender has
    // failed (c). A redirect counts as success (d), and a sender without an endpoint is
    // unavailable (e).
    const auto outcomes = h.run({
        {"a@x.example", {h.endpoint("s500"), h.endpoint("ok")}},
        {"b@x.example", {unreachable, h.endpoint("s404")}},
        {"c@x.example", {h.endpoint("s404"), h.endpoint("s404")}},
        {"d@x.example", {h.endpoint("s302")}},
        {"e@x.example", {UnsubscribeCapability::unavailable()}},
    });
    EXPECT_EQ(outcomes.at("a@x.example"), Outcome::unsubscribed());
    EXPECT_EQ(outcomes.at("b@x.example").value(), Outcome::Case::unanswered);
    EXPECT_TRUE(outcomes.at("b@x.example").reason().starts_with("network(")) << outcomes.at("b@x.example").reason();
    EXPECT_EQ(outcomes.at("c@x.example"), Outcome::failed("http(404)"));
    EXPECT_EQ(outcomes.at("d@x.example"), Outcome::unsubscribed());
    EXPECT_EQ(outcomes.at("e@x.example"), Outcome::unavailable());
    EXPECT_EQ(h.posted(), 6U); // 500, ok, 404, 404, 404, 302; the redirect is not followed
}

TEST(UnsubscribeExecutor, AtMostTenEndpointsAreTried) {
    UnsubscribeHarness h;
    std::vector<UnsubscribeCapability> twelve;
    // Each endpoint answers 404, so no success ends the loop early and the limit alone stops it
    // after ten posts.
    for (int i = 0; i < 12; ++i) {
        twelve.push_back(h.endpoint("s404"));
    }
    EXPECT_EQ(h.run({{h.sender, twelve}}).at(h.sender), Outcome::failed("http(404)"));
    EXPECT_EQ(h.posted(), 10U);
    EXPECT_EQ(h.lines(LogLevel::info).front(), " → 12 endpoints published, trying the newest 10");
}

TEST(UnsubscribeExecutor, RateLimitsBackOffOnTheSameEndpointThenFail) {
    UnsubscribeHarness h;
    EXPECT_EQ(h.run({{h.sender, h.endpoint("s429")}}).at(h.sender), Outcome::failed("http(429)"));
    // One first try and five retries make six posts. The delay doubles from 1 s to 16 s, and the
    // sixth 429 is reported without another pause.
    EXPECT_EQ(h.posted(), 6U);
    EXPECT_EQ(h.sleeps->pauses(), (std::vector<double>{1, 2, 4, 8, 16}));
    std::vector<std::string> backoffs;
    for (const auto& line : h.lines(LogLevel::warning)) {
        // Compares just the tail of each line, as the part before it is not fixed by this test.
        // Warnings without a back-off are passed over.
        if (const auto at = line.find("; backing off ("); at != std::string::npos) {
            backoffs.push_back(line.substr(at));
        }
    }
    EXPECT_EQ(backoffs, (std::vector<std::string>{
                            "; backing off (attempt=0, delay=1.00s)", "; backing off (attempt=1, delay=2.00s)",
                            "; backing off (attempt=2, delay=4.00s)", "; backing off (attempt=3, delay=8.00s)",
                            "; backing off (attempt=4, delay=16.00s)"}));
}

TEST(UnsubscribeExecutor, RequestListsAndSendersWithoutEndpoints) {
    UnsubscribeHarness h;
    // An empty list still finishes with one value, an empty map, since run expects exactly one.
    EXPECT_TRUE(h.run({}).empty());
    // Two requests for the same sender share one entry in the result. Both are carried out, as the
    // two posts counted below show, and the 404 doesn't hide the success.
    const auto outcomes = h.run({{h.sender, h.endpoint("s404")}, {h.sender, h.endpoint("ok")}});
    EXPECT_EQ(outcomes, (GmailUnsubscribeOutcomes{{h.sender, Outcome::unsubscribed()}}));
    (void)h.run({{h.sender, UnsubscribeCapability::unavailable()}});
    // The 404 above may have left warnings as well, so the last line is the one to read.
    EXPECT_EQ(h.lines(LogLevel::warning).back(), " → no one-click endpoint, nothing attempted");
    EXPECT_EQ(h.posted(), 2U);
}

TEST(UnsubscribeExecutor, PrivateAndLoopbackEndpointsAreRefusedWithoutAConnection) {
    // Leaves out the loopback exception, so the guard judges the addresses as it would outside the
    // tests.
    UnsubscribeHarness h(false);
    // The first target is the running server, which would answer 200 and count a post if a
    // connection were made. The last one is a host name, so it is judged after a lookup.
    std::vector<std::string> targets{h.url("ok"),
                                     "https://[::1]/u",
                                     "https://10.1.2.3/u",
                                     "https://192.168.0.1/u",
                                     "https://169.254.1.1/u",
                                     "https://localhost:1/u"};
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        // A refused address counts as unanswered and not as failed, because no server has given an
        // answer.
        EXPECT_EQ(h.run({{h.sender, UnsubscribeCapability::oneClick(target)}}).at(h.sender),
                  Outcome::unanswered("refused(address)"));
    }
    EXPECT_EQ(h.posted(), 0U);
}

TEST(UnsubscribeExecutor, NothingIsPostedWithoutASubscriptionAndACancelStopsTheBackOff) {
    // Never advanced in this test, so a back-off that has begun lasts until it is cancelled.
    auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    UnsubscribeHarness h;
    {
        const auto unused = h.executor->unsubscribe({{h.sender, h.endpoint("ok")}});
        // Gives an executor that started work without a subscriber time to post, which the count
        // would then show.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(h.posted(), 0U);
    }
    // The harness's executor uses the recording clock, so this test builds a second one on the
    // manual clock. It shares the server, the CA file and the log.
    GmailUnsubscribeExecutorEnvironment environment;
    Platform::HTTP::URLSessionConfiguration configuration;
    configuration.certificateAuthoritiesFile = h.certificates.caFile();
    environment.configuration = configuration;
    environment.clock = clock;
    environment.category = Platform::LogKit::LogCategory("gmail.unsubscribe", h.log);
    environment.testAllowsAddress = [](const std::string& address) { return address == "127.0.0.1"; };
    const auto executor = GmailUnsubscribeExecutor::make(std::string(email), QuotaPolicy(), std::move(environment));
    // The first sender gets a 429 and enters the back-off, which holds the second one back.
    auto subscription = executor->unsubscribe({{h.sender, h.endpoint("s429")}, {"later@x.example", h.endpoint("ok")}})
                            .sink([](const auto&) {}, [](const GmailUnsubscribeOutcomes&) {});
    // Wait for the sleeper before cancelling: by then the first post has been answered and the
    // cancel is sure to meet the pause.
    clock->waitForSleepers(1);
    subscription.cancel();
    // A count of one means that the running work has dropped its reference to the executor. The
    // post count and the last log line are read after that, so they can't change any more.
    eventually([&] { return executor.use_count() == 1; });
    // The later sender was never tried.
    EXPECT_EQ(h.posted(), 1U);
    EXPECT_EQ(h.lines(LogLevel::warning).back(), " → POST 127.0.0.1 cancelled (endpoint 1 of 1)");
}

TEST(UnsubscribeExecutor, TheFailureLineDescribesTheAddressWithoutItsValues) {
    // The path "/a/b/" has two segments, as the trailing slash adds none. Parameters are listed by
    // name without their values, and "flag", which has no "=", is left out.
    EXPECT_EQ(GmailUnsubscribeExecutor::endpointDescription("https://x.example/a/b/?u=secret&t=2&flag"),
              "link 2 path segments, params u,t");
    EXPECT_EQ(GmailUnsubscribeExecutor::endpointDescription("https://x.example/one"), "link 1 path segment, no params");
    UnsubscribeHarness h;
    (void)h.run({{h.sender, h.endpoint("s404/b/?u=secret&t=2&flag")}});
    // The path "s404/b/" makes the server answer 404, so the failure line is written with the
    // description of the address.
    const auto line = h.lines(LogLevel::warning).back();
    EXPECT_TRUE(line.ends_with("(endpoint 1 of 1; link 2 path segments, params u,t)")) << line;
    // The query value must not reach the log, while its parameter name "u" may.
    EXPECT_EQ(line.find("secret"), std::string::npos);
}

} // namespace
} // namespace MailboxGateway
