/*
 * Exercises the web fetch tool end to end against an https server on the loopback address, from
 * the arguments through transport, conversion to text and the disk cache to the outcome. Handlers
 * run on the server's threads and leave hit counts and request fields behind a mutex, which tests
 * read back to tell a network fetch from a cached answer. Cache age is steered by an offset added
 * to the wall clock and by backdating files. The last two tests need no server and pin down
 * defaults and the HTML conversion.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Tools/TextFiles.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>
#include <RuvoHarness/Tools/WebFetchTool.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/HTTP/Tests/LoopbackServer.hpp>
#include <Platform/HTTP/Tests/TestCertificates.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>

namespace RuvoHarness {
namespace {

using namespace Testing;
using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::HTTP::Testing::LoopbackServer;
using Platform::HTTP::Testing::Signal;
namespace fs = std::filesystem;

// Builds both served bodies and expected texts. With "e\xCC\x81" as the piece, an e followed by a
// combining acute accent, each copy is three bytes and two code points but one character to a
// reader, so a limit counting bytes or code points would cut somewhere else.
std::string repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

/// An https server with a test authority, a tool that trusts it, and a wall clock the test moves.
class WebFetchToolTests : public testing::Test {
protected:
    // Routes are registered before the server starts. Their handlers capture this, so the server
    // has to be stopped while the members they use still exist.
    WebFetchToolTests() {
        server.server().Get("/text/(\\d+)", [this](const httplib::Request& request, httplib::Response& response) {
            count("/text");
            response.set_content(repeated("e\xCC\x81", std::stoul(request.matches[1])), "text/plain");
        });
        server.server().Get("/page", [this](const httplib::Request& request, httplib::Response& response) {
            // count takes and releases the mutex itself, so it has to come before the guard:
            // std::mutex is not recursive and must not be locked twice by one thread.
            count("/page");
            std::lock_guard guard(lock);
            userAgent = request.get_header_value("User-Agent");
            accept = request.get_header_value("Accept");
            cookie = request.has_header("Cookie");
            // Offered so that a session with a cookie store would send it back on its next
            // request, which the cookie flag would then show.
            response.set_header("Set-Cookie", "session=1");
            // The running hit count in the body tells which request produced a text: "Body 1" a
            // second time means the cache answered, "Body 2" means another request was made. The
            // map is read directly because hitsOf would lock the mutex again.
            response.set_content("<h1>Title</h1><p>Body " + std::to_string(hits["/page"]) + "</p>", "text/html");
        });
        server.server().Get("/status/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
        });
        // Labelled as plain text although it starts with an upper-case html tag, so conversion has
        // to be triggered by the content, whatever its case.
        server.server().Get("/upper-html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<HTML><body>A &amp; B</body></HTML>", "text/plain");
        });
        // The entity inside the JSON has to come through undecoded, which shows that conversion is
        // not applied to every body.
        server.server().Get("/json", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"a":"&amp;"})", "application/json");
        });
        // A lone E9 byte is not valid UTF-8. Read as Latin-1 it is an accented e, which comes back
        // from the tool as the two bytes C3 A9.
        server.server().Get("/latin1", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string("caf\xE9"), "text/plain");
        });
        server.server().Get("/hop", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(server.url("/page", "https"), 302);
        });
        server.server().Get("/downgrade", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(server.url("/page", "http"), 301);
        });
        // The provider does not signal an end, so the body goes on until a write fails because the
        // client has gone. Blocks are 64 KiB: sixteen make exactly 1048576 bytes, and the
        // seventeenth passes that limit.
        server.server().Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                static const std::string block(64 * 1024, 'x');
                return sink.write(block.data(), block.size());
            });
        });
        // Announces the request, then parks the server thread until release fires, so a test can
        // act while the call is certainly in flight.
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            arrived.fire();
            (void)release.wait();
            response.set_content("late", "text/plain");
        });
        server.start();
    }
    // release is fired first because a handler parked in /slow would otherwise keep its thread
    // busy and stop could wait for it forever.
    ~WebFetchToolTests() override {
        release.fire();
        server.stop();
    }

    void count(const std::string& path) {
        std::lock_guard guard(lock);
        ++hits[path];
    }
    // For a path that was not requested the subscript inserts a zero, so the answer is 0 rather
    // than an error.
    int hitsOf(const std::string& path) {
        std::lock_guard guard(lock);
        return hits[path];
    }
    std::string url(const std::string& path) const { return server.url(path, "https"); }
    ToolOutcome fetch(JSONValue::Object arguments) const { return tool.execute(arguments, parts.context()); }
    ToolOutcome fetch(const std::string& address) const { return fetch({{"url", address}}); }
    // Gives the file the fixture's tool uses for an address, whether or not it exists yet. The
    // address must parse, since the result is dereferenced.
    fs::path cacheFile(const std::string& address) const { return tool.cacheFileURL(*URL::parse(address)).filePath(); }

    // Declaration order matters from here on: the server reads the certificate files while it is
    // constructed, and the tool needs the folder and the authority file. Destruction runs
    // backwards, so the tool goes before the server and the files go last.
    WorkFolder folder;
    ContextParts parts;
    const Platform::HTTP::Testing::TestCertificates certificates{"IP:127.0.0.1"};
    // Guards hits, userAgent, accept and cookie, which handlers write on server threads while the
    // test runs on its own.
    std::mutex lock;
    std::map<std::string, int> hits;
    std::string userAgent, accept;
    bool cookie = false;
    Signal arrived, release;
    LoopbackServer server{
        std::make_unique<httplib::SSLServer>(certificates.certificateFile().c_str(), certificates.keyFile().c_str())};
    std::atomic<double> offset = 0; // seconds the wall clock is ahead of the system's
    // Starts from the tool's own session configuration and replaces just the authority file, so
    // timeouts and the https rule are the ones under test. The clock closure reads the offset at
    // each call, which lets a test move time after construction.
    WebFetchTool tool{std::make_shared<const Platform::HTTP::URLSession>([this] {
                          auto configuration = WebFetchTool::sessionConfiguration();
                          configuration.certificateAuthoritiesFile = certificates.caFile();
                          return configuration;
                      }()),
                      URL::fileURL(folder.path() / "cache" / "web_fetch", true),
                      [this] { return Date::now().addingTimeInterval(offset.load()); }};
};

TEST_F(WebFetchToolTests, TheLimitCountsCharactersAndTheCacheIsCutAnewForEachCall) {
    // A limit that is not a number falls back to the default of 10000, and one below 100 is raised
    // to 100.
    struct Case {
        const char* label;
        std::optional<JSONValue> maxChars;
        std::size_t served;
        std::optional<std::size_t> kept; // none: returned whole
    };
    // Several cases share a length on purpose. The 250-character text is first cut to 100 and
    // later to 101, which works from the cache only if the whole text was stored and not the cut
    // one.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, 12000, 10000},
        {"below 100 reads as 100", JSONValue(50), 250, 100},
        {"100", JSONValue(100), 250, 100},
        {"101", JSONValue(101), 250, 101},
        {"whole double", JSONValue(250.0), 300, 250},
        {"string", JSONValue("20"), 12000, 10000},
        {"one over", JSONValue(100), 101, 100},
        {"exactly the limit", JSONValue(100), 100, std::nullopt},
    };
    for (const auto& c : cases) {
        JSONValue::Object arguments{{"url", url("/text/" + std::to_string(c.served))}};
        if (c.maxChars) {
            arguments.emplace("max_chars", *c.maxChars);
        }
        // Each text is served once; the second call is cut from the cache.
        for (int round = 0; round < 2; ++round) {
            const std::string text = successText(fetch(arguments));
            // For 12000 characters served and 10000 kept, the notice reports 2000 omitted. A text
            // of exactly the limit gets no notice.
            const std::string expected = c.kept ? repeated("e\xCC\x81", *c.kept) + "\n... [truncated; " +
                                                      std::to_string(c.served - *c.kept) + " chars omitted]"
                                                : repeated("e\xCC\x81", c.served);
            EXPECT_EQ(text, expected) << c.label;
        }
    }
    // The lengths 12000, 250, 300, 101 and 100 make five addresses for eight cases of two calls
    // each.
    EXPECT_EQ(hitsOf("/text"), 5); // one fetch per distinct address
}

TEST_F(WebFetchToolTests, OnlyHTTPSAddressesAreFetched) {
    // The scheme is matched without regard to case.
    EXPECT_EQ(successText(fetch("HTTPS://127.0.0.1:" + std::to_string(server.port()) + "/page")), "Title\n\nBody 1");
    // Plain http, a file address, free text and an address without a scheme all end in the same
    // recoverable failure, which quotes the address as it was given.
    for (const std::string& address : {server.url("/page", "http"), std::string("file:///etc/hostname"),
                                       std::string("not an address"), std::string("//127.0.0.1/page")}) {
        const auto failure = failureOf(fetch(address));
        EXPECT_EQ(failure.kind(), ToolResultFailure::Kind::validationFailure);
        EXPECT_EQ(failure.message(), "Invalid URL (expected https): " + address);
        EXPECT_TRUE(failure.recoverable());
    }
    // A missing address or one that is not a string is an argument error and is thrown, whereas a
    // malformed string comes back as an outcome.
    EXPECT_THROW((void)fetch(JSONValue::Object{}), ToolArgumentError);
    EXPECT_THROW((void)fetch({{"url", 3}}), ToolArgumentError);
}

TEST_F(WebFetchToolTests, RequestsCarryTheUserAgentAndAcceptAndKeepNoCookie) {
    (void)successText(fetch(url("/page")));
    (void)successText(fetch(url("/hop"))); // another address, so not from the cache
    // The recorded fields now come from the second visit to /page, reached through the redirect.
    // They show that the headers survive a redirect and that the cookie set by the first answer
    // was not sent back.
    std::lock_guard guard(lock);
    EXPECT_EQ(userAgent, "RuvoHarness/0.6.2 (Linux)");
    EXPECT_EQ(accept, "text/html, text/plain;q=0.9, */*;q=0.5");
    EXPECT_FALSE(cookie);
}

TEST_F(WebFetchToolTests, StatusesOutsideTwoHundredToThreeNinetyNineFail) {
    const auto notFound = failureOf(fetch(url("/status/404")));
    EXPECT_EQ(notFound.kind(), ToolResultFailure::Kind::externalServiceError);
    EXPECT_EQ(notFound.message(), "HTTP 404: " + url("/status/404"));
    EXPECT_TRUE(notFound.recoverable());
    EXPECT_EQ(failureOf(fetch(url("/status/500"))).message(), "HTTP 500: " + url("/status/500"));
    // 304 lies inside the accepted range, so its empty body is a success with an empty text.
    EXPECT_EQ(successText(fetch(url("/status/304"))), "");
    EXPECT_FALSE(fs::exists(cacheFile(url("/status/404"))));
}

TEST_F(WebFetchToolTests, BodiesAreConvertedByTypeOrByAnHTMLStartTag) {
    EXPECT_EQ(successText(fetch(url("/upper-html"))), "A & B");
    EXPECT_EQ(successText(fetch(url("/json"))), R"({"a":"&amp;"})");
    EXPECT_EQ(successText(fetch(url("/latin1"))), "caf\xC3\xA9");
}

// The page's hit count and the cache file are checked together, so a wrong answer can be traced
// either to the freshness rule or to the write.
TEST_F(WebFetchToolTests, TheCacheIsFreshForFiveMinutesByModificationTime) {
    const std::string address = url("/page");
    EXPECT_EQ(successText(fetch(address)), "Title\n\nBody 1");
    // The whole converted text, filed under the SHA-1 of the requested address.
    EXPECT_EQ(TextFiles::readUTF8(cacheFile(address)).value(), "Title\n\nBody 1");

    // 200 seconds is well below the limit of 300, so a slow test run does not tip the file over
    // into staleness.
    offset = 200;
    EXPECT_EQ(successText(fetch(address)), "Title\n\nBody 1");
    EXPECT_EQ(hitsOf("/page"), 1);

    // One second past the limit makes the file stale. The new fetch replaces it, and its
    // modification time follows the system clock, not the shifted one.
    offset = 301;
    EXPECT_EQ(successText(fetch(address)), "Title\n\nBody 2");
    EXPECT_EQ(hitsOf("/page"), 2);
    EXPECT_EQ(TextFiles::readUTF8(cacheFile(address)).value(), "Title\n\nBody 2");

    // The file was just rewritten: a clock behind it still finds it fresh.
    offset = -3600;
    EXPECT_EQ(successText(fetch(address)), "Title\n\nBody 2");
    EXPECT_EQ(hitsOf("/page"), 2);
}

TEST_F(WebFetchToolTests, AFailedFetchNeverServesAStaleFile) {
    const std::string address = url("/status/503");
    // Nothing has been fetched yet, so the cache folder has to be made by hand before the file can
    // be planted.
    fs::create_directories(tool.cacheDirectory().filePath());
    ASSERT_TRUE(TextFiles::writeAtomically(cacheFile(address), "old text"));
    // Backdating has to follow the write, which would reset the time. Ten minutes is twice the
    // freshness period, so the tool must go to the server, and the failure there must neither
    // return nor replace the old text.
    fs::last_write_time(cacheFile(address), fs::file_time_type::clock::now() - std::chrono::minutes(10));
    EXPECT_EQ(failureOf(fetch(address)).message(), "HTTP 503: " + address);
    EXPECT_EQ(TextFiles::readUTF8(cacheFile(address)).value(), "old text");
}

TEST_F(WebFetchToolTests, AnEndlessBodyFailsAtTheLimitAndLeavesTheCacheAsItWas) {
    // Shares the fixture's cache folder, so cacheFile names this tool's files too. The last
    // argument lowers the size limit to 1 << 20 bytes, which keeps the endless download short.
    const WebFetchTool bounded(
        std::make_shared<const Platform::HTTP::URLSession>([this] {
            auto configuration = WebFetchTool::sessionConfiguration();
            configuration.certificateAuthoritiesFile = certificates.caFile();
            return configuration;
        }()),
        tool.cacheDirectory(), [this] { return Date::now().addingTimeInterval(offset.load()); }, std::size_t{1} << 20);
    const std::string address = url("/endless");
    const auto failure = failureOf(bounded.execute({{"url", address}}, parts.context()));
    EXPECT_EQ(failure.kind(), ToolResultFailure::Kind::externalServiceError);
    EXPECT_TRUE(failure.recoverable());
    EXPECT_EQ(failure.message(), "Fetch failed: the response is larger than the limit of 1048576 bytes");
    EXPECT_FALSE(fs::exists(cacheFile(address)));

    // The second round starts from a stale file instead of none: the oversized answer must fail in
    // the same way and leave the old text untouched.
    fs::create_directories(tool.cacheDirectory().filePath());
    ASSERT_TRUE(TextFiles::writeAtomically(cacheFile(address), "old text"));
    fs::last_write_time(cacheFile(address), fs::file_time_type::clock::now() - std::chrono::minutes(10));
    EXPECT_EQ(failureOf(bounded.execute({{"url", address}}, parts.context())).message(), failure.message());
    EXPECT_EQ(TextFiles::readUTF8(cacheFile(address)).value(), "old text");
    // A single entry in the folder proves that the aborted download left no partial or temporary
    // file beside the planted one.
    EXPECT_EQ(std::distance(fs::directory_iterator(tool.cacheDirectory().filePath()), fs::directory_iterator()), 1);
}

TEST_F(WebFetchToolTests, AnUnwritableCacheIsIgnored) {
    // The cache folder would have to be made inside a plain file.
    const WebFetchTool blocked(std::make_shared<const Platform::HTTP::URLSession>([this] {
                                   auto configuration = WebFetchTool::sessionConfiguration();
                                   configuration.certificateAuthoritiesFile = certificates.caFile();
                                   return configuration;
                               }()),
                               URL::fileURL(folder.write("file", "") + "/web_fetch", true));
    // Both calls succeed although nothing can be stored. The count rises from 1 to 2 because the
    // second call finds no cached text and goes to the server again.
    EXPECT_EQ(successText(blocked.execute({{"url", url("/page")}}, parts.context())), "Title\n\nBody 1");
    EXPECT_EQ(successText(blocked.execute({{"url", url("/page")}}, parts.context())), "Title\n\nBody 2");
}

TEST_F(WebFetchToolTests, RedirectsAreFollowedOverHTTPSOnly) {
    EXPECT_EQ(successText(fetch(url("/hop"))), "Title\n\nBody 1");
    // The text is filed under the address that was asked for, not under the redirect's target.
    EXPECT_TRUE(fs::exists(cacheFile(url("/hop"))));

    const auto refused = failureOf(fetch(url("/downgrade")));
    EXPECT_EQ(refused.kind(), ToolResultFailure::Kind::externalServiceError);
    // Just the start of the message is compared, so further detail may follow it.
    EXPECT_TRUE(refused.message().starts_with("Fetch failed: The server's response could not be read."))
        << refused.message();
    EXPECT_TRUE(refused.recoverable());
    // The single hit belongs to /hop; the refused redirect added none.
    EXPECT_EQ(hitsOf("/page"), 1);
}

TEST_F(WebFetchToolTests, ACancelledCallIsAFailedFetch) {
    auto task = Platform::Concurrency::Task<ToolOutcome>::child([&] { return fetch(url("/slow")); });
    // Waiting for the handler guarantees that the request is in flight, so the cancellation
    // interrupts a running transfer and not a call that has yet to start. The handler stays parked
    // until the fixture is torn down.
    ASSERT_TRUE(arrived.wait());
    task.cancel();
    const auto failure = failureOf(task.value());
    EXPECT_EQ(failure.kind(), ToolResultFailure::Kind::externalServiceError);
    EXPECT_EQ(failure.message(), "Fetch failed: The request was cancelled.");
    EXPECT_TRUE(failure.recoverable());
}

TEST(WebFetchTool, DefaultsAndNames) {
    // No session is needed because nothing here performs a fetch.
    const WebFetchTool tool(nullptr, std::nullopt);
    EXPECT_EQ(tool.cacheDirectory(), Paths::cacheDir().appendingPathComponent("web_fetch", true));
    // The fixed name guards the naming scheme: if it changed, texts cached earlier would no longer
    // be found.
    EXPECT_EQ(tool.cacheFileURL(*URL::parse("https://example.com/a?b=1")).lastPathComponent(),
              "8849d9f8cb0cc1d03f623d5c28e58e0649193878.txt");
    EXPECT_FALSE(tool.isReadOnly({}));
    const auto configuration = WebFetchTool::sessionConfiguration();
    EXPECT_EQ(configuration.timeoutIntervalForRequest, 30);
    EXPECT_EQ(configuration.timeoutIntervalForResource, 60);
    EXPECT_TRUE(configuration.allowsOnlyHTTPS);
}

TEST(WebFetchTool, HTMLBecomesText) {
    struct Case {
        const char* label;
        std::string html;
        std::string text;
    };
    // The cases fix the order of the steps. Script, style and noscript elements go with their
    // content, then block tags become line breaks and other tags spaces, and entities are decoded
    // last, so "&lt;b&gt;" ends as a literal "<b>". In "<DIV>one</DIV><Li>two" the closing and the
    // next opening tag each give a break, hence the empty line. Numeric references stay as written
    // when they are hexadecimal, a surrogate (55296 is D800) or above 10FFFF (1114112 is 110000).
    const std::vector<Case> cases = {
        {"scripts go, text between stays", "<script>a()</script>kept<SCRIPT type=\"x\">b()</script>", "kept"},
        {"a style goes with its rules", "<style>p { color: red }</style><p>x</p>", "x"},
        {"noscript goes", "<noscript>enable</noscript>y", "y"},
        {"a longer tag name is no script", "<scripts>a</scripts>b</script>", "a b"},
        {"unclosed script stays as text", "<script>a()", "a()"},
        {"break forms", "a<br>b<br />c<br/>d", "a\nb\nc d"},
        {"block tags in any case", "<DIV>one</DIV><Li>two", "one\n\ntwo"},
        {"entities after tags", "<p>&lt;b&gt;bold&lt;/b&gt;</p>", "<b>bold</b>"},
        {"decimal references", "&#233; &#55296; &#99999999999999999999; &#xE9; &#1114112;",
         "\xC3\xA9 &#55296; &#99999999999999999999; &#xE9; &#1114112;"},
        {"named entities", "&copy;&reg;&hellip;&mdash;&ndash;&quot;&#39;&apos;",
         "\xC2\xA9\xC2\xAE\xE2\x80\xA6\xE2\x80\x94\xE2\x80\x93\"''"},
        {"a named entity inside another is decoded once", "&amp;lt;b&amp;gt; &amp;amp;", "&lt;b&gt; &amp;"},
        {"nbsp at a line end is stripped", "<p>word&nbsp;</p>", "word"},
        {"five empty lines become one", "a\n\n\n\n\n\nb", "a\n\nb"},
        {"lines trimmed of blanks and tabs", "  \t a \xE3\x80\x80\n\tb  ", "a\nb"},
        {"empty angle brackets stay", "a <> b", "a <> b"},
        {"an unclosed tag stays", "a < b", "a < b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebFetchTool::htmlToText(c.html), c.text) << c.label;
    }
}

} // namespace
} // namespace RuvoHarness
