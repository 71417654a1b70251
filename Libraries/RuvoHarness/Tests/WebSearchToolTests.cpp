/*
 * Checks web search in two layers: the tool, which formats results and turns errors into outcomes,
 * and the provider, which requests a results page and parses it. The tool's tests plug in a fake
 * provider that returns or throws whatever the case needs. The provider's tests talk to a loopback
 * https server and mostly go through the tool as well, so a status or transport failure is
 * followed to the message it ends in. Signals hold a call in flight where cancellation is tested.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Tools/DuckDuckGoSearchProvider.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>
#include <RuvoHarness/Tools/WebFetchTool.hpp>
#include <RuvoHarness/Tools/WebSearchError.hpp>
#include <RuvoHarness/Tools/WebSearchTool.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/HTTP/Tests/LoopbackServer.hpp>
#include <Platform/HTTP/Tests/TestCertificates.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace RuvoHarness {
namespace {

using namespace Testing;
using Platform::Foundation::URL;
using Platform::HTTP::URLError;
using Platform::HTTP::Testing::LoopbackServer;
using Platform::HTTP::Testing::Signal;
using Testing::Kind;

// Reads in binary mode so the bytes arrive as stored. A file that cannot be opened yields an empty
// string, which would show up as a page without results.
std::string fixture(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The address must parse, since the result is dereferenced. Leaving the snippet out gives none,
// which is distinct from an empty one.
WebSearchResult searchResult(const std::string& title, const std::string& url,
                             std::optional<std::string> snippet = std::nullopt) {
    return WebSearchResult{title, *URL::parse(url), std::move(snippet)};
}

/// Answers from a function and remembers what it was asked.
class FakeProvider final : public WebSearchProvider {
public:
    using Answer = std::function<std::vector<WebSearchResult>()>;
    explicit FakeProvider(Answer answer) : answer_(std::move(answer)) {}

    std::vector<WebSearchResult> search(const std::string& query, std::int64_t maxResults) const override {
        {
            // The lock covers the recording and is released before the answer runs, because an
            // answer may block or throw. The query is therefore on record even when the search
            // fails.
            std::lock_guard guard(lock_);
            queries.emplace_back(query, maxResults);
        }
        return answer_();
    }

    // Mutable because search is const. Tests read it without the lock, once the call that filled
    // it has returned.
    mutable std::vector<std::pair<std::string, std::int64_t>> queries;

private:
    mutable std::mutex lock_;
    Answer answer_;
};

// Keeps the exact type of the error: the copy held by the lambda is thrown as E, so handlers for
// that type match. The return type is spelled out because the body has no return statement to
// deduce it from.
template <typename E> FakeProvider::Answer throwing(E error) {
    return [error]() -> std::vector<WebSearchResult> { throw error; };
}

// The shared pointer's deleter does nothing, so the tool borrows the provider and the caller keeps
// ownership. That is sound because the tool lives no longer than this call. Tests that look at the
// session afterwards pass their own parts; the default is a temporary that is gone after the call.
ToolOutcome run(const WebSearchProvider& provider, JSONValue::Object arguments, const ContextParts& parts = {}) {
    const WebSearchTool tool(std::shared_ptr<const WebSearchProvider>(&provider, [](const WebSearchProvider*) {}));
    return tool.execute(arguments, parts.context());
}

TEST(WebSearchTool, ResultsAreNumberedWithCollapsedTextAndOnlyListedAddressesRecorded) {
    // Twelve results against a ceiling of ten, from a provider that ignores the limit it is given,
    // so the tool has to cut the list itself.
    std::vector<WebSearchResult> twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back(searchResult("Title\n " + std::to_string(i), "https://example.com/" + std::to_string(i),
                                      i == 1 ? std::optional<std::string>("  a\tsnippet \n") : std::nullopt));
    }
    // An empty snippet and one of blanks alone have to vanish like a missing one, without leaving
    // an indented empty line.
    twelve[1].snippet = "";
    twelve[2].snippet = " \n ";
    const FakeProvider provider([&] { return twelve; });
    ContextParts parts;
    const std::string text = successText(run(provider, {{"query", " rust  async\n"}, {"max_results", 25}}, parts));

    // The heading shows the query with runs of whitespace collapsed and the ends trimmed: " rust
    // async\n" becomes "rust async". Titles are treated alike, so "Title\n 1" reads "Title 1".
    std::string expected = "Search results for: rust async"
                           "\n1. Title 1\n   URL: https://example.com/1\n   a snippet";
    for (int i = 2; i <= 10; ++i) {
        expected += "\n" + std::to_string(i) + ". Title " + std::to_string(i) + "\n   URL: https://example.com/" +
                    std::to_string(i);
    }
    EXPECT_EQ(text, expected);
    // The query reaches the provider as it was written.
    EXPECT_EQ(provider.queries, (std::vector<std::pair<std::string, std::int64_t>>{{" rust  async\n", 10}}));
    // The session remembers the tenth address but not the eleventh, which the provider returned
    // and the text left out.
    EXPECT_TRUE(parts.session->isSearchResult(*URL::parse("https://example.com/10")));
    EXPECT_FALSE(parts.session->isSearchResult(*URL::parse("https://example.com/11")));
}

TEST(WebSearchTool, MaxResultsIsClampedToOneToTen) {
    struct Case {
        std::optional<JSONValue> value;
        std::int64_t asked;
    };
    // Whole numbers are clamped, so 0 and -3 become 1 and 25 becomes 10, and 3.0 counts as 3. A
    // fraction or a string is treated as absent and gives the default of 5.
    const std::vector<Case> cases = {{std::nullopt, 5},   {JSONValue(0), 1},   {JSONValue(-3), 1}, {JSONValue(25), 10},
                                     {JSONValue(3.0), 3}, {JSONValue(2.5), 5}, {JSONValue("4"), 5}};
    for (const auto& c : cases) {
        // A fresh provider for each case keeps the query at index 0 the one just made. It returns
        // one result because an empty list would be a failure and successText expects a success.
        const FakeProvider provider([] { return std::vector{searchResult("t", "https://example.com/")}; });
        JSONValue::Object arguments{{"query", "q"}};
        if (c.value) {
            arguments.emplace("max_results", *c.value);
        }
        (void)successText(run(provider, arguments));
        EXPECT_EQ(provider.queries.at(0).second, c.asked);
    }
    // The query is required and must be a string. Neither mistake becomes an outcome; both are
    // thrown as argument errors.
    const FakeProvider provider([] { return std::vector<WebSearchResult>{}; });
    EXPECT_THROW((void)run(provider, {}), ToolArgumentError);
    EXPECT_THROW((void)run(provider, {{"query", 1}}), ToolArgumentError);
}

TEST(WebSearchTool, NoResultsRecordNothing) {
    const FakeProvider provider([] { return std::vector<WebSearchResult>{}; });
    const auto failure = failureOf(run(provider, {{"query", "q"}}));
    // An empty list is reported as a recoverable failure, not as a success with an empty listing.
    EXPECT_EQ(failure, ToolResultFailure(Kind::notFound, "No search results found.", true));
}

TEST(WebSearchTool, ProviderErrorsMapToOutcomes) {
    const std::string unavailable =
        "Web search is temporarily unavailable. You may retry once; if it fails again, continue without web search.";
    const std::string limit = ". Don't call web_search again now; answer from what you know and tell the user web "
                              "search is temporarily unavailable.";
    // The expected failure holds the kind, the message and whether a retry makes sense. Flag and
    // wording have to agree: messages that permit one retry are recoverable, those that say not to
    // call again are not.
    struct Case {
        const char* label;
        FakeProvider::Answer answer;
        ToolResultFailure expected;
    };
    using Code = URLError::Code;
    // Search errors and transport errors share one table. Lookup, connection and TLS failures and
    // unknown exceptions all end in the same temporary message, while a malformed or unsupported
    // address counts as misconfiguration. The reset of 120 seconds becomes "about 2 minutes".
    const std::vector<Case> cases = {
        {"invalid query",
         throwing(WebSearchError::invalidQuery()),
         {Kind::validationFailure,
          "The search service rejected this query. Retry once with a shorter, plain-text query.", true}},
        {"unauthorized",
         throwing(WebSearchError::unauthorized()),
         {Kind::externalServiceError,
          "Web search is unavailable: the search service rejected this app's sign-in. Don't retry; continue without "
          "it.",
          false}},
        {"rate limited with a reset",
         throwing(WebSearchError::rateLimited(120)),
         {Kind::externalServiceError, "Web search limit reached, resets in about 2 minutes" + limit, false}},
        {"rate limited",
         throwing(WebSearchError::rateLimited(std::nullopt)),
         {Kind::externalServiceError, "Web search limit reached" + limit, false}},
        {"unavailable", throwing(WebSearchError::unavailable()), {Kind::externalServiceError, unavailable, true}},
        {"timed out",
         throwing(URLError(Code::timedOut)),
         {Kind::timeout, "Web search timed out. You may retry once; if it fails again, continue without web search.",
          true}},
        {"offline",
         throwing(URLError(Code::notConnectedToInternet)),
         {Kind::externalServiceError, "No internet connection. Don't retry web_search; tell the user.", false}},
        {"unsupported",
         throwing(URLError(Code::unsupportedURL)),
         {Kind::internalError, "Web search is misconfigured. Don't retry; continue without web search.", false}},
        {"bad address",
         throwing(URLError(Code::badURL)),
         {Kind::internalError, "Web search is misconfigured. Don't retry; continue without web search.", false}},
        {"no host", throwing(URLError(Code::cannotFindHost)), {Kind::externalServiceError, unavailable, true}},
        {"dns", throwing(URLError(Code::dnsLookupFailed)), {Kind::externalServiceError, unavailable, true}},
        {"refused", throwing(URLError(Code::cannotConnectToHost)), {Kind::externalServiceError, unavailable, true}},
        {"tls", throwing(URLError(Code::secureConnectionFailed)), {Kind::externalServiceError, unavailable, true}},
        {"anything else", throwing(std::runtime_error("x")), {Kind::externalServiceError, unavailable, true}},
    };
    for (const auto& c : cases) {
        const FakeProvider provider(c.answer);
        const auto outcome = run(provider, {{"query", "q"}});
        EXPECT_EQ(failureOf(outcome), c.expected) << c.label;
        // The outcome's content must repeat the failure's message, so the reader of the text gets
        // the same advice as code that inspects the failure.
        EXPECT_EQ(outcome.content(), c.expected.message()) << c.label;
    }
}

TEST(WebSearchTool, ResetHints) {
    // No hint is given for a missing, zero or negative wait. Below an hour the unit is minutes,
    // with 1 as the least, so 1 second reads as 1 minute and 3599 as 60. From 3600 on it is hours,
    // rounded to the nearest: 5399 / 3600 is just under 1.5 and gives 1, while 5400 / 3600 is 1.5
    // and gives 2.
    const std::vector<std::pair<std::optional<std::int64_t>, std::string>> cases = {
        {std::nullopt, ""},
        {0, ""},
        {-5, ""},
        {1, ", resets in about 1 minute"},
        {30, ", resets in about 1 minute"},
        {60, ", resets in about 1 minute"},
        {90, ", resets in about 2 minutes"},
        {3599, ", resets in about 60 minutes"},
        {3600, ", resets in about 1 hour"},
        {5399, ", resets in about 1 hour"},
        {5400, ", resets in about 2 hours"},
    };
    for (const auto& [seconds, hint] : cases) {
        // The -1 merely labels the case without a value in a failure message; no listed case uses
        // it.
        EXPECT_EQ(WebSearchTool::resetHint(seconds), hint) << seconds.value_or(-1);
    }
}

TEST(WebSearchTool, CancellationIsThrownNotReported) {
    const FakeProvider cancelled(throwing(Platform::Concurrency::CancellationError()));
    EXPECT_THROW((void)run(cancelled, {{"query", "q"}}), Platform::Concurrency::CancellationError);

    // Any failure once the calling task is cancelled counts as the cancellation.
    Signal started, release;
    // Reports that it is running, waits, and then fails with a timeout, an error that would become
    // an ordinary outcome if the task were not cancelled.
    const FakeProvider failing([&]() -> std::vector<WebSearchResult> {
        started.fire();
        (void)release.wait();
        throw URLError(URLError::Code::timedOut);
    });
    auto task = Platform::Concurrency::Task<ToolOutcome>::child([&] { return run(failing, {{"query", "q"}}); });
    ASSERT_TRUE(started.wait());
    // Cancelling has to come before the release. The other way round, the timeout could be handled
    // before the task counts as cancelled, and the call would return a failure instead of
    // throwing.
    task.cancel();
    release.fire();
    EXPECT_THROW((void)task.value(), Platform::Concurrency::CancellationError);
}

/// The results page over https, with a provider that trusts the test authority.
class SearchProviderTests : public testing::Test {
protected:
    // All routes are in place before the server starts. The page handler notes the query and the
    // header fields for the test to compare.
    SearchProviderTests() {
        server.server().Get("/html/", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard guard(lock);
                query = request.get_param_value("q");
                for (const auto& [name, value] : request.headers) {
                    // The server's own entries about the connection are not request fields.
                    if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_")) {
                        fields.push_back(name + ": " + value);
                    }
                }
            }
            response.set_content(fixture("search-results.html"), "text/html; charset=utf-8");
        });
        // Plays back any status. A retry parameter in the address is returned as the Retry-After
        // header, so a test can choose both through the path alone.
        server.server().Get("/status/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            if (request.has_param("retry")) {
                response.set_header("Retry-After", request.get_param_value("retry"));
            }
        });
        server.server().Get("/downgrade", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(server.url("/html/", "http"), 302);
        });
        // Holds the request open until release fires, which leaves cancellation as the way for the
        // client to get out early.
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response&) {
            arrived.fire();
            (void)release.wait();
        });
        server.start();
    }
    // Lets a parked handler finish before the server is stopped, since stopping could otherwise
    // wait for it without end.
    ~SearchProviderTests() override {
        release.fire();
        server.stop();
    }

    // Points the provider at one of the server's routes in place of its default endpoint and makes
    // it accept the test certificate.
    DuckDuckGoSearchProvider provider(const std::string& path) const {
        return DuckDuckGoSearchProvider(URL::parse(server.url(path, "https")), certificates.caFile());
    }
    // Runs the whole way from the server's answer through the provider to the tool's failure. The
    // provider is kept in a local because run just borrows it.
    ToolResultFailure failureFor(const std::string& path) const {
        const auto searched = provider(path);
        return failureOf(run(searched, {{"query", "q"}}));
    }

    const Platform::HTTP::Testing::TestCertificates certificates{"IP:127.0.0.1"};
    // Guards query and fields, which the page handler writes on a server thread.
    std::mutex lock;
    std::string query;
    std::vector<std::string> fields;
    Signal arrived, release;
    LoopbackServer server{
        std::make_unique<httplib::SSLServer>(certificates.certificateFile().c_str(), certificates.keyFile().c_str())};
};

TEST_F(SearchProviderTests, ThePageIsReadIntoResults) {
    // The ampersand in the query has to be percent-encoded on the way out; sent bare, it would end
    // the parameter and the server would see a shorter query.
    const auto results = provider("/html/").search("caf\xC3\xA9 & more", 10);
    // Results keep the page's order, with entities decoded in titles and snippets. The second has
    // an empty snippet and the last two have none. Those two also keep their uddg parameter
    // unopened, because one has a different path and the other a host that merely ends in a
    // similar name.
    EXPECT_EQ(results,
              (std::vector<WebSearchResult>{
                  searchResult("First result", "https://example.com/one?a=1&b=2", "The first snippet & more"),
                  searchResult("Second & last", "https://example.org/two", ""),
                  searchResult("Third", "https://example.net/three", "third snippet"),
                  searchResult("Other path", "https://duckduckgo.com/y/?uddg=https%3A%2F%2Fexample.com"),
                  searchResult("Lookalike host", "https://evil-duckduckgo.com/l/?uddg=https%3A%2F%2Fexample.com"),
              }));
    {
        // The inner scope releases the lock before the next search, whose handler needs it. It
        // also has to come first because fields grows with each request.
        std::lock_guard guard(lock);
        EXPECT_EQ(query, "caf\xC3\xA9 & more");
        // Sorted so the comparison does not depend on header order. The exact match means that no
        // field besides these two was sent.
        std::sort(fields.begin(), fields.end());
        EXPECT_EQ(fields, (std::vector<std::string>{"Host: 127.0.0.1:" + std::to_string(server.port()),
                                                    "User-Agent: RuvoHarness/0.6.2 (Linux)"}));
    }
    // The limit is applied by the provider too: two of the page's five results are returned.
    EXPECT_EQ(provider("/html/").search("q", 2).size(), 2u);
}

TEST_F(SearchProviderTests, StatusesMapToSearchErrors) {
    // The search adds its own parameter to an address that already carries retry=120. The hint of
    // two minutes shows that the existing parameter was kept and the header was read as seconds.
    EXPECT_EQ(failureFor("/status/429?retry=120").message(),
              "Web search limit reached, resets in about 2 minutes. Don't call web_search again now; answer from what "
              "you know and tell the user web search is temporarily unavailable.");
    // 202 is a success code in HTTP, yet here it counts as a rate limit. It comes without a
    // Retry-After header, so the message has no reset hint.
    EXPECT_EQ(failureFor("/status/202").message(),
              "Web search limit reached. Don't call web_search again now; answer from what you know and tell the user "
              "web search is temporarily unavailable.");
    const auto unavailable = failureFor("/status/503");
    EXPECT_EQ(unavailable.message(), "Web search is temporarily unavailable. You may retry once; if it fails again, "
                                     "continue without web search.");
    EXPECT_TRUE(unavailable.recoverable());
    // A redirect to plain http is refused in transport, which is no misconfiguration.
    const auto refused = failureFor("/downgrade");
    EXPECT_EQ(refused.kind(), Kind::externalServiceError);
    EXPECT_TRUE(refused.recoverable());
}

TEST_F(SearchProviderTests, TransportFailuresAreTemporary) {
    // Started just to obtain a port and stopped again, so that nothing is expected to listen there
    // and the connection is refused.
    LoopbackServer closed;
    closed.start();
    const int port = closed.port();
    closed.stop();
    const DuckDuckGoSearchProvider refused(URL::parse("https://127.0.0.1:" + std::to_string(port) + "/html/"),
                                           certificates.caFile());
    EXPECT_TRUE(failureOf(run(refused, {{"query", "q"}})).recoverable());
    // Built without the test authority, so the handshake fails on the server's certificate. That
    // has to look like a temporary outage, not a misconfiguration.
    const DuckDuckGoSearchProvider untrusted(URL::parse(server.url("/html/", "https")));
    const auto tls = failureOf(run(untrusted, {{"query", "q"}}));
    EXPECT_EQ(tls.kind(), Kind::externalServiceError);
    EXPECT_TRUE(tls.recoverable());
}

TEST_F(SearchProviderTests, ACallCancelledInFlightIsCancelled) {
    const auto slow = provider("/slow");
    auto task = Platform::Concurrency::Task<ToolOutcome>::child([&] { return run(slow, {{"query", "q"}}); });
    // Cancelling before the handler has the request would test a call that may not have started.
    // Since the handler is still parked, the exception must come from breaking off the transfer.
    ASSERT_TRUE(arrived.wait());
    task.cancel();
    EXPECT_THROW((void)task.value(), Platform::Concurrency::CancellationError);
}

TEST(WebTools, NamesDescriptionsAndSchemas) {
    const auto schema = [](const char* text) { return defaultJSONDecoder().decode<JSONValue>(text); };
    const FakeProvider provider([] { return std::vector<WebSearchResult>{}; });
    const WebSearchTool search(std::shared_ptr<const WebSearchProvider>(&provider, [](const WebSearchProvider*) {}));
    EXPECT_EQ(search.name(), "WebSearch");
    EXPECT_EQ(search.description(), "Search the web and return top results with titles, URLs, and snippets.");
    // The raw strings use j as delimiter because the JSON contains a closing parenthesis followed
    // by a quote, which would end a plain raw string early.
    EXPECT_EQ(search.inputSchema(),
              schema(R"j({"type":"object","required":["query"],"properties":{"query":{"type":"string",)j"
                     R"j("description":"Search query"},"max_results":{"type":"integer","description":)j"
                     R"j("Maximum number of results to return (1\u201310, default 5)"}}})j"));
    // Name, description and schema do not touch the session, so none is supplied.
    const WebFetchTool fetch(nullptr, std::nullopt);
    EXPECT_EQ(fetch.name(), "WebFetch");
    EXPECT_EQ(fetch.description(), "Fetch a URL via HTTPS, strip HTML to plaintext, and return up to 10000 characters "
                                   "by default. Results are cached on disk for 5 minutes per URL.");
    EXPECT_EQ(fetch.inputSchema(),
              schema(R"j({"type":"object","required":["url"],"properties":{"url":{"type":"string",)j"
                     R"j("description":"Absolute https URL"},"max_chars":{"type":"integer","description":)j"
                     R"j("Truncate output to N characters (default 10000)"}}})j"));
}

TEST(DuckDuckGoSearchProvider, ResultLinksAndRetryAfter) {
    const std::vector<std::pair<std::string, std::string>> links = {
        {"//duckduckgo.com/l/?uddg=https%3A%2F%2Fa.example%2Fx&rut=1", "https://a.example/x"},
        {"https://html.duckduckgo.com/l/?kh=1&uddg=https%3A%2F%2Fb.example", "https://b.example"},
        {"https://duckduckgo.com/l/?uddg", "https://duckduckgo.com/l/?uddg"},
        {"https://duckduckgo.com/l/?other=1", "https://duckduckgo.com/l/?other=1"},
        {"https://duckduckgo.com/html/?uddg=https%3A%2F%2Fc.example",
         "https://duckduckgo.com/html/?uddg=https%3A%2F%2Fc.example"},
        {"https://DuckDuckGo.com/l/?uddg=x", "https://DuckDuckGo.com/l/?uddg=x"},
        {"https://example.com/l/?uddg=x", "https://example.com/l/?uddg=x"},
    };
    for (const auto& [href, target] : links) {
        EXPECT_EQ(DuckDuckGoSearchProvider::resolveResultLink(href), target) << href;
    }
    // The whole header must be a decimal number with at most one sign. Trailing letters, a leading
    // space, a second sign or the date form give no value. A negative number does pass through as
    // it is, and resetHint then leaves the hint out.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::int64_t>>> retries = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"120", 120},
        {"+7", 7},
        {"-5", -5},
        {"12a", std::nullopt},
        {" 1", std::nullopt},
        {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& [header, seconds] : retries) {
        EXPECT_EQ(DuckDuckGoSearchProvider::retryAfterSeconds(header), seconds) << header.value_or("(none)");
    }
    const auto configuration = DuckDuckGoSearchProvider::sessionConfiguration();
    EXPECT_EQ(configuration.timeoutIntervalForRequest, 20);
    EXPECT_EQ(configuration.timeoutIntervalForResource, 30);
    EXPECT_EQ(DuckDuckGoSearchProvider().endpoint().path(), "/html");
}

} // namespace
} // namespace RuvoHarness
