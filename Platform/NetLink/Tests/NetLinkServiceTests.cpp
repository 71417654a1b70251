/*
 * Runs the real service against a local HTTP server, and the scripted fake without one. The
 * fixture offers routes for accepted, refused, chunked, paced and stalled answers, and signals
 * between handlers and tests set the timing, so no test has to sleep. Helpers turn an expected
 * exception into a value that can be compared. Downloads go into a folder of the fixture's own,
 * whose file count shows whether a failed one left anything behind.
 */
#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <Platform/NetLink/NetLinkService.hpp>
#include <Platform/NetLink/Testing/RecordingNetLinkService.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Platform::NetLink {
namespace {

using HTTP::Testing::LoopbackServer;
using HTTP::Testing::Signal;

/// A fresh folder for downloads, removed with everything in it.
class DownloadFolder {
public:
    // The process id keeps parallel test processes apart, and the counter keeps folders within one
    // process apart.
    DownloadFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("netlink-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        // Clears what an earlier process with the same id may have left. The folder is not created
        // here, so the service has to make it.
        std::filesystem::remove_all(path_);
    }
    ~DownloadFolder() { std::filesystem::remove_all(path_); }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::size_t fileCount() const {
        // The service creates the folder only when it starts a file, so a missing folder means no
        // files; iterating over it would throw.
        if (!std::filesystem::exists(path_)) {
            return 0;
        }
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path_), {}));
    }

private:
    static inline std::atomic<int> counter_ = 0;
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty string, which then fails the comparison in the test.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the call and returns a copy of the refusal it throws. Other exceptions pass through and
// fail the test; if nothing is thrown, a failure is noted and status 0 is returned so that the
// test can go on.
NetLinkServiceError refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const NetLinkServiceError& error) {
        return error;
    }
    ADD_FAILURE() << "no NetLinkServiceError";
    return {0, std::nullopt};
}

// Works like `refusal`, but for transport errors, with `unknown` as the result when nothing was
// thrown.
HTTP::URLError::Code transportFailure(const std::function<void()>& call) {
    try {
        call();
    } catch (const HTTP::URLError& error) {
        return error.code();
    }
    ADD_FAILURE() << "no URLError";
    return HTTP::URLError::Code::unknown;
}

class NetLinkLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        // Echoes the Authorization header in the body, so a test can see that the configurator's
        // header reached the server.
        loopback.server().Get("/ok", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("{\"ok\":true,\"auth\":\"" + request.get_header_value("Authorization") + "\"}",
                                 "application/json");
        });
        loopback.server().Post("/refused", [](const httplib::Request&, httplib::Response& response) {
            response.status = 422;
            response.set_content("{\"error\":\"invalid_campaign\"}", "application/json");
        });
        // Sets no content, so the client gets a status with an empty body.
        loopback.server().Get("/empty-refusal", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
        });
        // Writes its chunks without waiting, so the client may receive several of them joined;
        // tests on this route compare only the whole text.
        loopback.server().Get("/chunks", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
                for (const auto& chunk : {"first-", "second-", "third"}) {
                    sink.write(chunk, std::char_traits<char>::length(chunk));
                }
                sink.done();
                return true;
            });
        });
        // Each chunk goes out only once the client has taken the one before, so each reaches the callback alone.
        loopback.server().Get("/paced", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                for (std::size_t index = 0; index < pacedChunks.size(); ++index) {
                    // The second chunk waits for `taken[0]` and the third for `taken[1]`; the
                    // first has nothing to wait for. Returning false gives up the response when a
                    // wait fails.
                    if (index > 0 && !taken[index - 1].wait()) {
                        return false;
                    }
                    sink.write(pacedChunks[index].data(), pacedChunks[index].size());
                }
                sink.done();
                return true;
            });
        });
        loopback.server().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
                // The server calls this provider again with a growing offset: at 0 it sends one
                // byte, at 1 it blocks until `release` fires in `TearDown`.
                if (offset == 0) {
                    sink.write("p", 1); // one byte: the idle check measures an average rate
                    // Fired after the byte is written, so a test that waits for it knows that the
                    // body has begun.
                    stalled.fire();
                    return true;
                }
                (void)release.wait();
                return false;
            });
        });
        // Started only once the routes above are registered.
        loopback.start();
    }
    void TearDown() override {
        // Fired before the stop, because a stalled handler would otherwise still be waiting while
        // the server shuts down.
        release.fire();
        loopback.stop();
    }

    // The default timeout is long enough to stay out of the way; the idle test passes 1 to run
    // into it.
    [[nodiscard]] URLSessionNetLinkService service(double timeout = 60) const {
        HTTP::URLSessionConfiguration configuration;
        configuration.timeoutIntervalForRequest = timeout;
        return URLSessionNetLinkService(configuration, URLSessionNetLinkService::defaultValidator, folder.path());
    }

    const std::vector<std::string> pacedChunks{"first-", "second-", "third"};
    DownloadFolder folder;
    Signal stalled, release;
    std::array<Signal, 3> taken;
    LoopbackServer loopback; // after what its handlers use, so it stops first
};

TEST_F(NetLinkLoopback, DataAnswersTheBodyAndAppliesTheConfigurator) {
    auto netLink = service();
    const auto response = netLink.data({loopback.url("/ok"), NetLinkRequest::Method::get, std::nullopt},
                                       [](HTTP::URLRequest& outgoing) {
                                           outgoing.setValue("Bearer t", "Authorization");
                                       });
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "{\"ok\":true,\"auth\":\"Bearer t\"}");
}

TEST_F(NetLinkLoopback, RefusedStatusesCarryStatusAndBody) {
    auto netLink = service();
    const auto withBody = refusal([&] {
        (void)netLink.data({loopback.url("/refused"), NetLinkRequest::Method::post, "{}"}, {});
    });
    EXPECT_EQ(withBody.statusCode(), 422);
    EXPECT_EQ(withBody.body(), "{\"error\":\"invalid_campaign\"}");

    const auto withoutBody = refusal([&] {
        (void)netLink.data({loopback.url("/empty-refusal"), NetLinkRequest::Method::get, std::nullopt}, {});
    });
    EXPECT_EQ(withoutBody.statusCode(), 500);
    // The 500 came without content, and the default validator reports that as no body.
    EXPECT_EQ(withoutBody.body(), std::nullopt);

    const auto download = refusal([&] {
        (void)netLink.download({loopback.url("/refused"), NetLinkRequest::Method::post, "{}"}, {});
    });
    EXPECT_EQ(download.statusCode(), 422);
    EXPECT_EQ(download.body(), "{\"error\":\"invalid_campaign\"}");
    // The validator threw before a file was created, so the count is 0 although the refused body
    // was read.
    EXPECT_EQ(folder.fileCount(), 0u);
}

TEST_F(NetLinkLoopback, TheDataCallbackGetsEveryChunkInOrder) {
    auto netLink = service();
    std::vector<std::string> chunks;
    const auto response = netLink.data({loopback.url("/paced"), NetLinkRequest::Method::get, std::nullopt}, {},
                                       [&](std::string_view chunk) {
                                           // Copied into a string because the view points into a
                                           // chunk that the service drops after the callback.
                                           chunks.emplace_back(chunk);
                                           // Keeps the index within the three signals if the body
                                           // arrives in more pieces; the comparison below then
                                           // fails instead of the access going out of bounds.
                                           if (chunks.size() <= taken.size()) {
                                               // Lets the server send the next chunk: the first
                                               // call fires `taken[0]`, on which the second chunk
                                               // waits.
                                               taken[chunks.size() - 1].fire();
                                           }
                                       });
    EXPECT_EQ(chunks, pacedChunks);
    EXPECT_EQ(response.body, "first-second-third");
}

TEST_F(NetLinkLoopback, DownloadStreamsIntoANewFileInItsFolder) {
    auto netLink = service();
    const auto first = netLink.download({loopback.url("/chunks"), NetLinkRequest::Method::get, std::nullopt}, {});
    const auto second = netLink.download({loopback.url("/chunks"), NetLinkRequest::Method::get, std::nullopt}, {});
    // Each download gets a name of its own, even for the same URL and the same content.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.filePath().parent_path(), folder.path());
    EXPECT_EQ(contents(first.filePath()), "first-second-third");
    EXPECT_EQ(contents(second.filePath()), "first-second-third");
    EXPECT_EQ(folder.fileCount(), 2u);
}

TEST_F(NetLinkLoopback, AnIdleBodyTimesOutAndLeavesNoFile) {
    auto netLink = service(1);
    EXPECT_EQ(transportFailure([&] {
                  (void)netLink.data({loopback.url("/stall"), NetLinkRequest::Method::get, std::nullopt}, {});
              }),
              HTTP::URLError::Code::timedOut);
    EXPECT_EQ(transportFailure([&] {
                  (void)netLink.download({loopback.url("/stall"), NetLinkRequest::Method::get, std::nullopt}, {});
              }),
              HTTP::URLError::Code::timedOut);
    // A download that has begun on the body has already made its file, so 0 means that it was
    // removed again.
    EXPECT_EQ(folder.fileCount(), 0u);
}

TEST_F(NetLinkLoopback, CancellingADownloadMidBodyLeavesNoFile) {
    auto netLink = service();
    auto task = Concurrency::Task<void>::child([&] {
        (void)netLink.download({loopback.url("/stall"), NetLinkRequest::Method::get, std::nullopt}, {});
    });
    // Without this wait the cancel could come before the request is sent, and the test would not
    // cover a running transfer.
    ASSERT_TRUE(stalled.wait());
    task.cancel();
    // `value()` passes on the exception that ended the task, which the service has turned from a
    // cancellation into a `URLError`.
    EXPECT_EQ(transportFailure([&] { task.value(); }), HTTP::URLError::Code::cancelled);
    EXPECT_EQ(folder.fileCount(), 0u);
}

TEST(RecordingNetLinkService, RecordsRequestsAndAnswersAsScripted) {
    Testing::RecordingNetLinkService fake;
    // Answers are used in the order they are queued, so these four belong to the four calls below,
    // one each.
    fake.enqueue(Testing::RecordingNetLinkService::ScriptedResponse{200, {"a", "b"}});
    fake.enqueue(Testing::RecordingNetLinkService::ScriptedResponse{422, {"{\"e\":1}"}});
    fake.enqueue(*Foundation::URL::parse("file:///tmp/x"));
    fake.enqueue(std::make_exception_ptr(HTTP::URLError(HTTP::URLError::Code::timedOut)));

    std::vector<std::string> chunks;
    const auto response = fake.data({"https://a.test/ok", NetLinkRequest::Method::get, std::nullopt},
                                    [](HTTP::URLRequest& outgoing) { outgoing.setValue("v", "X-Test"); },
                                    [&](std::string_view chunk) { chunks.emplace_back(chunk); });
    EXPECT_EQ(response.body, "ab");
    EXPECT_EQ(chunks, (std::vector<std::string>{"a", "b"}));
    // The two-argument form passes an empty receiver, which is why `hadDataCallback` is expected
    // to be false for this call.
    const auto refused = refusal([&] {
        (void)fake.data({"https://a.test/no", NetLinkRequest::Method::post, "{}"}, {});
    });
    EXPECT_EQ(refused.statusCode(), 422);
    EXPECT_EQ(refused.body(), "{\"e\":1}");
    EXPECT_EQ(fake.download({"https://a.test/file", NetLinkRequest::Method::get, std::nullopt}, {}),
              *Foundation::URL::parse("file:///tmp/x"));
    EXPECT_EQ(transportFailure([&] {
                  (void)fake.download({"https://a.test/late", NetLinkRequest::Method::get, std::nullopt}, {});
              }),
              HTTP::URLError::Code::timedOut);

    const auto calls = fake.calls();
    // The two calls that threw are counted as well, since a call is recorded before its answer is
    // acted on.
    ASSERT_EQ(calls.size(), 4u);
    // `outgoing` is the request after the configurator ran, so the header it set is visible here.
    EXPECT_EQ(calls[0].outgoing.value("X-Test"), "v");
    EXPECT_TRUE(calls[0].hadDataCallback);
    EXPECT_FALSE(calls[1].hadDataCallback);
    EXPECT_EQ(calls[1].request.body, "{}");
    EXPECT_EQ(calls[2].kind, Testing::RecordingNetLinkService::Call::Kind::download);
    EXPECT_EQ(calls[3].request.url, "https://a.test/late");
}

} // namespace
} // namespace Platform::NetLink
