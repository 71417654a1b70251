/*
 * Runs the event stream transport against HTTP servers on the loopback interface and checks what a
 * caller sees of the wire. A test registers handlers, starts the server, opens a stream through
 * the transport and drains it, often with one of three collectors that differ in how events are
 * handed over but must agree on the result. Requests answered with an error status go through
 * refusal, which turns the thrown failure into a value to inspect. State that a handler captures
 * by reference has to outlive the server object.
 */
#include "WireFixtures.hpp"

#include <Platform/HTTP/Tests/LoopbackProxy.hpp>
#include <Platform/HTTP/Tests/LoopbackServer.hpp>
#include <Platform/HTTP/Tests/TestCertificates.hpp>

#include <RuvoHarnessGateway/HTTPResponseFailure.hpp>
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>
#include <RuvoHarnessGateway/Streaming/URLSessionSSETransport.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace RuvoHarnessGateway {
namespace {

using namespace WireFixtures;

using Platform::HTTP::URLError;
using Platform::HTTP::URLRequest;
using Platform::HTTP::Testing::LoopbackServer;
using Platform::HTTP::Testing::Signal;

std::vector<SSEEvent> collect(SSEStream& stream) {
    std::vector<SSEEvent> events;
    for (const SSEEvent& event : stream.events) {
        events.push_back(event);
    }
    return events;
}

std::vector<SSEEvent> collectInPlace(SSEStream& stream) {
    std::vector<SSEEvent> events;
    auto keep = [&](const SSEEvent& event) { events.push_back(event); };
    while (stream.readInPlace(keep)) {
    }
    return events;
}

/// Reads in place as many events at a time as each read holds, copying each view as it is handed over.
std::vector<SSEEvent> collectInBatches(SSEStream& stream) {
    std::vector<SSEEvent> events;
    auto keep = [&](SSEEventView event) {
        // The data is a view into the memory of the current read, so it is copied into a string
        // before the visitor returns; a kept view could dangle after the next read.
        events.push_back(SSEEvent{event.event, std::string(event.data)});
        return true;
    };
    while (stream.readInPlace(keep)) {
    }
    return events;
}

/// Serves `body` in reads of `chunk` bytes.
void serveChunked(httplib::Response& response, std::string body, std::size_t chunk) {
    // The provider takes the body by move because it runs after the route handler has returned.
    // Each call gets the number of bytes already written: a body of 20 bytes with chunk 7 goes out
    // as 7, 7 and 6, and the call at offset 20 ends the response. chunk must be above zero, or
    // offset would not advance.
    response.set_chunked_content_provider("text/event-stream",
                                          [body = std::move(body), chunk](std::size_t offset, httplib::DataSink& sink) {
                                              if (offset >= body.size()) {
                                                  sink.done();
                                                  return true;
                                              }
                                              const std::size_t size = std::min(chunk, body.size() - offset);
                                              return sink.write(body.data() + offset, size);
                                          });
}

URLSessionSSETransport transport(URLSessionSSETransport::StandardError standardError = {}) {
    return URLSessionSSETransport(std::make_shared<Platform::HTTP::URLSession>(), std::move(standardError));
}

// Returns the failure that opening the request throws. Only HTTPResponseFailure is caught, so a
// URLError from a connection that could not be made still ends the test. When the stream opens
// instead, the test is marked as failed and a failure with status 0 goes back, so that the
// caller's own expectations still run.
HTTPResponseFailure refusal(URLSessionSSETransport& transport, const URLRequest& request) {
    try {
        (void)transport.openStream(request);
    } catch (const HTTPResponseFailure& failure) {
        return failure;
    }
    ADD_FAILURE() << "opened " << request.url;
    return HTTPResponseFailure({0, "", std::nullopt});
}

TEST(EventStreamTransport, ReplaysAFixtureBodyAsItsEvents) {
    const std::string body = fixture("messages-stream.sse");
    std::vector<std::string> accepts;
    LoopbackServer loopback;
    loopback.server().Post("/v1/messages", [&](const httplib::Request& request, httplib::Response& response) {
        // Collects all Accept values rather than the first, so that the later check also catches a
        // second header added beside the caller's.
        for (auto [it, end] = request.headers.equal_range("Accept"); it != end; ++it) {
            accepts.push_back(it->second);
        }
        response.set_header("X-REQUEST-ID", "req_42");
        serveChunked(response, body, request.has_param("chunk") ? std::stoul(request.get_param_value("chunk")) : 7);
    });
    loopback.start();

    URLRequest request{"POST", loopback.url("/v1/messages"), {}, R"({"stream":true})"};
    // The caller asks for JSON, yet the server must see a single text/event-stream value: the
    // transport replaces this header.
    request.setValue("application/json", "Accept");
    auto sse = transport();
    SSEStream stream = sse.openStream(request);
    EXPECT_EQ(stream.requestID, "req_42");
    const auto events = collect(stream);

    // The expected events come from an SSEFramer fed once with the uncut body, so cutting it into
    // reads must not change the result. The count below keeps two empty lists from passing as
    // equal.
    std::vector<SSEEvent> expected;
    SSEFramer framer;
    framer.feed(body, [&](SSEEvent event) { expected.push_back(std::move(event)); });
    EXPECT_EQ(events, expected);
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[2].event, "content_block_delta");
    EXPECT_NE(events[2].data.find("Grüße"), std::string::npos);
    EXPECT_EQ(accepts, std::vector<std::string>{"text/event-stream"});

    // A new stream is needed because the first has been read to its end. This request adds to
    // accepts again, which is why that list was checked before.
    SSEStream again = sse.openStream(request);
    ASSERT_TRUE(again.readInPlace);
    EXPECT_EQ(collectInPlace(again), expected);
    auto none = [](const SSEEvent&) { ADD_FAILURE() << "an event after the end"; };
    EXPECT_FALSE(again.readInPlace(none));

    // Whole blocks in one read are handed over as views of it; blocks cut between reads are framed line by line.
    for (const std::size_t chunk : {7, 61, 1 << 20}) {
        SSEStream batched =
            sse.openStream({"POST", loopback.url("/v1/messages?chunk=" + std::to_string(chunk)), {}, "{}"});
        EXPECT_EQ(collectInBatches(batched), expected) << chunk;
    }
}

TEST(EventStreamTransport, StatusesBodiesAndHeaders) {
    LoopbackServer loopback;
    loopback.server().Get("/empty",
                          [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    loopback.server().Get("/multiple", [](const httplib::Request&, httplib::Response& response) {
        response.status = 300;
        response.set_content("choose", "text/plain");
    });
    loopback.server().Get("/plain-error", [](const httplib::Request&, httplib::Response& response) {
        response.status = 503;
        // The byte E9 on its own is not valid UTF-8, so this value cannot become text.
        response.set_header("X-Odd", "caf\xE9");
        response.set_content(std::string(10000, 'x'), "text/plain");
    });
    loopback.server().Get(R"(/error/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.status = 500;
        response.set_header("Retry-After", "3");
        // A two-byte character straddles the limit in the large body.
        const std::size_t size = std::stoul(request.matches[1]);
        // For size 10000 this builds 4096 letters e, the two bytes C3 A9 and 5902 letters f. For
        // size 100 the first resize leaves 4098 bytes and the second cuts them back to 100 letters
        // e.
        std::string body(4096, 'e');
        body += "\xC3\xA9";
        body.resize(std::max(size, body.size()), 'f');
        body.resize(size);
        response.set_content(body, "text/plain");
    });
    loopback.start();
    auto sse = transport();

    SSEStream empty = sse.openStream({"GET", loopback.url("/empty"), {}, std::nullopt});
    EXPECT_EQ(empty.requestID, std::nullopt);
    EXPECT_TRUE(collect(empty).empty());

    EXPECT_EQ(refusal(sse, {"GET", loopback.url("/multiple"), {}, std::nullopt}).failure().status, 300);

    const auto large = refusal(sse, {"GET", loopback.url("/error/10000"), {}, std::nullopt}).failure();
    EXPECT_EQ(large.status, 500);
    // The cut after 4097 bytes leaves C3 without its second byte, and that half character becomes
    // the replacement character EF BF BD. The text is therefore 4099 bytes long, more than were
    // kept.
    EXPECT_EQ(large.body, std::string(4096, 'e') + "\xEF\xBF\xBD");
    EXPECT_EQ(large.retryAfter(), 3.0);
    ASSERT_TRUE(large.headers);
    EXPECT_EQ(large.value("retry-after"), "3");

    // Exactly 4097 bytes are kept; a header that is not text leaves the headers out.
    const auto plain = refusal(sse, {"GET", loopback.url("/plain-error"), {}, std::nullopt}).failure();
    EXPECT_EQ(plain.body, std::string(4097, 'x'));
    EXPECT_EQ(plain.headers, std::nullopt);

    const auto small = refusal(sse, {"GET", loopback.url("/error/100"), {}, std::nullopt}).failure();
    EXPECT_EQ(small.body, std::string(100, 'e'));

    // Both edges of the success range are tried: 199 and 300 are refused, 200 and 299 open.
    for (const auto& [status, opens] :
         {std::pair{199, false}, {200, true}, {204, true}, {299, true}, {300, false}, {404, false}}) {
        EXPECT_EQ(URLSessionSSETransport::opensStream(status), opens) << status;
    }
}

TEST(EventStreamTransport, DroppingTheStreamAfterTheFirstEventClosesTheConnection) {
    // Declared before the server so that it is destroyed after it, since the content provider
    // refers to it.
    Signal closed;
    LoopbackServer loopback;
    loopback.server().Get("/endless", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/event-stream", [&](std::size_t, httplib::DataSink& sink) {
            const std::string event = "data: tick\n\n";
            // Writes until the client is gone. The signal fires after a write has failed or the
            // sink is no longer writable, so it shows that the connection was closed.
            while (sink.is_writable() && sink.write(event.data(), event.size())) {
            }
            closed.fire();
            return false;
        });
    });
    loopback.start();
    auto sse = transport();
    {
        SSEStream stream = sse.openStream({"GET", loopback.url("/endless"), {}, std::nullopt});
        auto iterator = stream.events.makeIterator();
        EXPECT_EQ(iterator.next(), (SSEEvent{std::nullopt, "tick"}));
    }
    EXPECT_TRUE(closed.wait());
}

TEST(EventStreamTransport, LoadingFailuresBeforeAndWhileReading) {
    LoopbackServer loopback;
    loopback.server().Get("/cut", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/event-stream", [](std::size_t offset, httplib::DataSink& sink) {
            if (offset > 0) {
                return false; // closes the connection without ending the chunked body
            }
            // The 16 bytes are one finished event of 9 bytes, blank line included, and 7 bytes of
            // a second event with no line end.
            return sink.write("data: a\n\ndata: b", 16);
        });
    });
    loopback.start();
    auto sse = transport();

    SSEStream cut = sse.openStream({"GET", loopback.url("/cut"), {}, std::nullopt});
    auto iterator = cut.events.makeIterator();
    EXPECT_EQ(iterator.next(), (SSEEvent{std::nullopt, "a"}));
    // The unfinished event must not be delivered as if it were whole: the read that meets the lost
    // connection throws instead.
    try {
        (void)iterator.next();
        ADD_FAILURE() << "no error";
    } catch (const URLError& error) {
        EXPECT_EQ(error.code(), URLError::Code::networkConnectionLost);
        EXPECT_TRUE(isTransientNetworkFailure(error));
    }

    SSEStream cutInPlace = sse.openStream({"GET", loopback.url("/cut"), {}, std::nullopt});
    std::vector<SSEEvent> read;
    auto keep = [&](const SSEEvent& event) { read.push_back(event); };
    EXPECT_TRUE(cutInPlace.readInPlace(keep));
    EXPECT_EQ(read, (std::vector<SSEEvent>{{std::nullopt, "a"}}));
    EXPECT_THROW((void)cutInPlace.readInPlace(keep), URLError);

    const int port = loopback.port();
    loopback.stop();
    try {
        (void)sse.openStream({"GET", "http://127.0.0.1:" + std::to_string(port) + "/", {}, std::nullopt});
        ADD_FAILURE() << "opened";
    } catch (const URLError& error) {
        EXPECT_EQ(error.code(), URLError::Code::cannotConnectToHost);
    }
}

TEST(EventStreamTransport, ThroughAConnectProxyTheStreamOpensAndARefusalIsATransientFailure) {
    // The name must match the host in the request URL, and the session below is given the
    // authority's file; without either, the certificate check would fail and no stream would open.
    const Platform::HTTP::Testing::TestCertificates certificates("DNS:gateway.test");
    LoopbackServer secure(
        std::make_unique<httplib::SSLServer>(certificates.certificateFile().c_str(), certificates.keyFile().c_str()));
    std::string body;
    for (int i = 0; i < 100; ++i) {
        body += "event: delta\ndata: {\"i\":" + std::to_string(i) + "}\n\n";
    }
    secure.server().Post("/v1/messages", [&](const httplib::Request&, httplib::Response& response) {
        response.set_header("x-request-id", "req-9");
        serveChunked(response, body, 37);
    });
    secure.start();
    Platform::HTTP::URLSessionConfiguration configuration = URLSessionSSETransport::ruvoDefaultConfiguration(60);
    configuration.certificateAuthoritiesFile = certificates.caFile();
    URLSessionSSETransport sse(std::make_shared<Platform::HTTP::URLSession>(configuration));
    const URLRequest request{
        "POST", "https://gateway.test:" + std::to_string(secure.port()) + "/v1/messages", {}, "{}"};

    {
        Platform::HTTP::Testing::LoopbackProxy proxy;
        // The session already exists when the variable is set, so the proxy has to be looked up
        // when a stream is opened and not when the session is built. Declared after the proxy,
        // this object is destroyed before it.
        const Platform::HTTP::Testing::ProxyEnvironment environment({{"https_proxy", proxy.url()}});
        SSEStream stream = sse.openStream(request);
        EXPECT_EQ(stream.requestID, "req-9");
        const std::vector<SSEEvent> events = collect(stream);
        ASSERT_EQ(events.size(), 100U);
        EXPECT_EQ(events[99], (SSEEvent{"delta", R"({"i":99})"}));
        EXPECT_EQ(proxy.heads().size(), 1U);
    }
    {
        Platform::HTTP::Testing::LoopbackProxy refusing(407);
        // The proxy URL carries credentials here, because the error built from the failed
        // connection must not repeat the password in its description.
        const Platform::HTTP::Testing::ProxyEnvironment environment({{"https_proxy", refusing.url("user:secret")}});
        try {
            (void)sse.openStream(request);
            ADD_FAILURE() << "opened";
        } catch (const URLError& error) {
            EXPECT_EQ(error.code(), URLError::Code::cannotConnectToHost);
            EXPECT_TRUE(isTransientNetworkFailure(error));
            EXPECT_EQ(error.description().find("secret"), std::string::npos) << error.description();
        }
    }
}

TEST(EventStreamTransport, TransientFailures) {
    using Code = URLError::Code;
    for (Code code :
         {Code::timedOut, Code::networkConnectionLost, Code::notConnectedToInternet, Code::dnsLookupFailed,
          Code::cannotConnectToHost, Code::cannotFindHost, Code::resourceUnavailable, Code::secureConnectionFailed}) {
        EXPECT_TRUE(isTransientNetworkFailure(URLError(code))) << static_cast<int>(code);
    }
    // None of these may count as transient: a bad URL, for instance, fails in the same way on
    // another attempt.
    for (Code code : {Code::cancelled, Code::badURL, Code::unsupportedURL, Code::badServerResponse, Code::unknown}) {
        EXPECT_FALSE(isTransientNetworkFailure(URLError(code))) << static_cast<int>(code);
    }
    const auto configuration = URLSessionSSETransport::ruvoDefaultConfiguration(60);
    EXPECT_EQ(configuration.timeoutIntervalForRequest, 60);
    EXPECT_EQ(configuration.timeoutIntervalForResource, 600);
    EXPECT_TRUE(configuration.waitsForConnectivity);
}

TEST(EventStreamTransport, DebugTracesOnlyWhenSwitchedOnAndNeverHeaders) {
    LoopbackServer loopback;
    loopback.server().Post("/p", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("event: e\ndata: 1\n\n", "text/event-stream");
    });
    loopback.server().Get("/g", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("data: 2\n\n", "text/event-stream");
    });
    loopback.start();
    std::mutex mutex;
    std::vector<std::string> writes;
    const auto capture = [&](std::string_view text) {
        std::lock_guard lock(mutex);
        writes.emplace_back(text);
    };
    // The byte FF cannot occur in UTF-8, so the trace has to show the replacement character in its
    // place.
    URLRequest post{"POST", loopback.url("/p"), {}, "{\"a\":\"\xFF\"}"};
    post.setValue("Bearer secret", "Authorization");

    ::unsetenv("RUVO_DEBUG_REQUEST");
    ::unsetenv("RUVO_DEBUG_SSE");
    {
        auto quiet = transport(capture);
        SSEStream stream = quiet.openStream(post);
        EXPECT_EQ(collect(stream).size(), 1u);
    }
    EXPECT_TRUE(writes.empty());

    ::setenv("RUVO_DEBUG_REQUEST", "", 1);
    ::setenv("RUVO_DEBUG_SSE", "", 1);
    // The switches are read while the transport is built: the variables are unset again before a
    // stream is opened, and the trace still appears.
    auto traced = transport(capture);
    ::unsetenv("RUVO_DEBUG_REQUEST");
    ::unsetenv("RUVO_DEBUG_SSE");
    SSEStream stream = traced.openStream(post);
    EXPECT_EQ(collect(stream).size(), 1u);
    // With no method given the request still reaches the GET route, while the trace shows a
    // question mark for the method and a marker for the missing body.
    SSEStream get = traced.openStream({std::nullopt, loopback.url("/g"), {}, std::nullopt});
    EXPECT_EQ(collect(get).size(), 1u);
    // Order and split both count: one entry for the request, one for each raw line including the
    // blank line that ends the event, then one for the finished event.
    EXPECT_EQ(writes, (std::vector<std::string>{
                          "[request] POST " + loopback.url("/p") + "\n[request-body] {\"a\":\"\xEF\xBF\xBD\"}\n",
                          "[sse] event: e\n",
                          "[sse] data: 1\n",
                          "[sse] \n",
                          "[sse-event] e: 1\n",
                          "[request] ? " + loopback.url("/g") + "\n[request-body] <no body>\n",
                          "[sse] data: 2\n",
                          "[sse] \n",
                          "[sse-event] <none>: 2\n",
                      }));
    for (const std::string& text : writes) {
        EXPECT_EQ(text.find("secret"), std::string::npos);
    }
}

} // namespace
} // namespace RuvoHarnessGateway
