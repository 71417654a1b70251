#include "NoticeTestSupport.hpp"

#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationsFetcher.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationsService.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::ErrorKind;
using Platform::HTTP::Testing::LoopbackServer;
using Platform::HTTP::Testing::Signal;
using Platform::LogKit::LogLevel;
using Platform::LogKit::Testing::RecordingLogKit;

const std::string validRecord =
    R"({"id":"a","title":{"localizations":{}},"message":{"localizations":{}},"timestamp":1,"image":"generic",)"
    R"("presentations":[]})";

class FixedCollector final : public NotificationsClientInfoCollectorType {
public:
    [[nodiscard]] ClientInfoPayload::Preferences collectPreferences() const override {
        ++calls;
        return {{"flag", JSONValue(true)}, {"count", JSONValue(std::int64_t{3})}};
    }
    mutable std::atomic<int> calls = 0;
};

/// Counts the requests that have ended, however they ended.
class CountingNetLinkService final : public Platform::NetLink::NetLinkServiceType {
public:
    explicit CountingNetLinkService(std::shared_ptr<NetLinkServiceType> inner) : inner_(std::move(inner)) {}
    using NetLinkServiceType::data;
    Platform::NetLink::NetLinkResponse data(const Platform::NetLink::NetLinkRequest& request,
                                            const Platform::NetLink::RequestConfigurator& config,
                                            const Platform::NetLink::DataReceiver& onDidReceiveData) override {
        struct Count {
            std::atomic<int>& ended;
            ~Count() { ++ended; }
        } count{ended};
        return inner_->data(request, config, onDidReceiveData);
    }
    Platform::Foundation::URL download(const Platform::NetLink::NetLinkRequest& request,
                                       const Platform::NetLink::RequestConfigurator& config) override {
        return inner_->download(request, config);
    }
    std::atomic<int> ended = 0;

private:
    std::shared_ptr<NetLinkServiceType> inner_;
};

/// Results delivered on any thread, waited for with a generous bound.
template <typename T> class Inbox {
public:
    void put(T value) {
        std::lock_guard lock(mutex_);
        values_.push_back(std::move(value));
        changed_.notify_all();
    }
    [[nodiscard]] std::vector<T> waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return values_.size() >= count; });
        return values_;
    }
    [[nodiscard]] std::vector<T> values() {
        std::lock_guard lock(mutex_);
        return values_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<T> values_;
};

template <typename Condition> bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

struct SeenRequest {
    std::string method;
    std::string path;
    std::string query;
    std::string body;
};

class DXNotificationsFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        loopback.server().Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            const int number = ++requestCount;
            {
                std::lock_guard lock(mutex);
                std::string query;
                for (const auto& [key, value] : request.params) {
                    query += key + "=" + value;
                }
                seen.push_back({request.method, request.path, query, request.body});
            }
            if (number == holdRequest) {
                held.fire();
                (void)release.wait();
            }
            response.status = status;
            if (body) {
                response.set_content(*body, "application/json");
            }
        });
        loopback.start();
    }
    void TearDown() override {
        release.fire();
        loopback.stop();
    }

    [[nodiscard]] std::shared_ptr<DXNotificationsFetcher> fetcher(const std::string& basePath = "/api") {
        return DXNotificationsFetcher::make(
            {network, *Platform::Foundation::URL::parse(loopback.url(basePath)), collector}, log);
    }
    [[nodiscard]] std::vector<SeenRequest> requests() {
        std::lock_guard lock(mutex);
        return seen;
    }

    std::shared_ptr<FixedCollector> collector = std::make_shared<FixedCollector>();
    std::shared_ptr<CountingNetLinkService> network = std::make_shared<CountingNetLinkService>(
        std::make_shared<Platform::NetLink::URLSessionNetLinkService>(Platform::HTTP::URLSessionConfiguration{}));
    std::shared_ptr<RecordingLogKit> log = std::make_shared<RecordingLogKit>();
    int status = 200;
    std::optional<std::string> body = "[]";
    int holdRequest = 0; // the request number the server holds until `release`
    std::atomic<int> requestCount = 0;
    std::mutex mutex;
    std::vector<SeenRequest> seen; // guarded by mutex
    Signal held, release;
    LoopbackServer loopback; // after what its handler uses, so it stops first
};

TEST_F(DXNotificationsFetcherTest, PostsTheClientInformationToTheFeedPathBelowTheBasePath) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/api", "/api/v1/notifications/spw5"},
        {"/api/", "/api/v1/notifications/spw5"},
        {"", "/v1/notifications/spw5"},
        {"/api?channel=beta", "/api/v1/notifications/spw5"},
    };
    Inbox<NotificationsFetcherType::FetchResult> results;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        auto feed = fetcher(cases[index].first);
        feed->fetch([&](NotificationsFetcherType::FetchResult result) { results.put(std::move(result)); });
        ASSERT_EQ(results.waitFor(index + 1).size(), index + 1);
    }
    const auto all = requests();
    ASSERT_EQ(all.size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].first);
        EXPECT_EQ(all[index].method, "POST");
        EXPECT_EQ(all[index].path, cases[index].second);
        const auto root = Platform::Foundation::JSONReader::read(all[index].body);
        ASSERT_NE(root.objectValue(), nullptr);
        EXPECT_EQ(root.objectValue()->size(), 1U);
        const auto* preferences = root.objectValue()->find("preferences");
        ASSERT_NE(preferences, nullptr);
        ASSERT_NE(preferences->objectValue(), nullptr);
        EXPECT_EQ(preferences->objectValue()->size(), 2U);
        EXPECT_EQ(preferences->objectValue()->find("flag")->boolValue(), true);
        EXPECT_NE(preferences->objectValue()->find("count"), nullptr);
    }
    EXPECT_EQ(all[3].query, "channel=beta");
    EXPECT_EQ(collector->calls, 4);
    for (const auto& result : results.values()) {
        EXPECT_EQ(result, NotificationsFetcherType::FetchResult("[]"));
    }
}

TEST_F(DXNotificationsFetcherTest, TheServiceMapsEveryAnswerToRecordsOrOneFailure) {
    struct Case {
        const char* name;
        int status;
        std::optional<std::string> body;
        std::optional<std::size_t> records; // none: failure
        std::optional<ErrorKind> failure;
        std::optional<LogLevel> level;
        std::string logged; // exact, or a prefix when it ends in ": "
        std::string file;
    };
    const std::string fetcherFile = "Notifications/DXNotificationsFetcher";
    const std::string serviceFile = "Notifications/DXNotificationsService";
    const std::vector<Case> cases = {
        {"200 empty array", 200, "[]", 0, {}, {}, "", ""},
        {"200 one record", 200, "[" + validRecord + "]", 1, {}, {}, "", ""},
        {"200 object",
         200,
         "{}",
         {},
         ErrorKind::decodeFailed,
         LogLevel::error,
         "Notifications decode error: ",
         serviceFile},
        {"200 one bad element",
         200,
         "[" + validRecord + R"(,{"id":"b"}])",
         {},
         ErrorKind::decodeFailed,
         LogLevel::error,
         "Notifications decode error: ",
         serviceFile},
        {"422 text",
         422,
         "campaign over",
         0,
         {},
         LogLevel::warning,
         "Notifications fetch rejected by server (422): campaign over",
         fetcherFile},
        {"422 no body",
         422,
         std::nullopt,
         0,
         {},
         LogLevel::warning,
         "Notifications fetch rejected by server (422): <no body>",
         fetcherFile},
        {"422 invalid UTF-8",
         422,
         "\xff\xfe",
         0,
         {},
         LogLevel::warning,
         "Notifications fetch rejected by server (422): <no body>",
         fetcherFile},
        {"500", 500, "[]", {}, ErrorKind::fetchFailed, LogLevel::error, "Notifications fetch error: ", fetcherFile},
        {"404",
         404,
         std::nullopt,
         {},
         ErrorKind::fetchFailed,
         LogLevel::error,
         "Notifications fetch error: ",
         fetcherFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status = c.status;
        body = c.body;
        auto recording = std::make_shared<RecordingLogKit>();
        log = recording;
        DXNotificationsService service(fetcher(), recording);
        Inbox<NotificationServiceType::FeedResult> results;
        service.fetchNotifications([&](NotificationServiceType::FeedResult result) { results.put(std::move(result)); });
        const auto delivered = results.waitFor(1);
        ASSERT_EQ(delivered.size(), 1U);
        if (c.records) {
            ASSERT_TRUE(delivered[0].has_value());
            EXPECT_EQ(delivered[0]->size(), *c.records);
        } else {
            ASSERT_FALSE(delivered[0].has_value());
            EXPECT_EQ(delivered[0].error().kind(), *c.failure);
        }
        const auto lines = recording->lines();
        if (!c.level) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0].level, *c.level);
        EXPECT_EQ(lines[0].category, "NotificationCenter");
        EXPECT_EQ(lines[0].file, c.file);
        if (c.logged.ends_with(": ")) {
            EXPECT_TRUE(lines[0].message.starts_with(c.logged)) << lines[0].message;
            EXPECT_GT(lines[0].message.size(), c.logged.size());
        } else {
            EXPECT_EQ(lines[0].message, c.logged);
        }
    }
}

TEST_F(DXNotificationsFetcherTest, AClosedPortFailsFetchFailedAndLogsTheTransportError) {
    const Platform::HTTP::Testing::ClosedPort closed;
    const std::string address = closed.url("/api");
    auto feed = DXNotificationsFetcher::make({network, *Platform::Foundation::URL::parse(address), collector}, log);
    Inbox<NotificationsFetcherType::FetchResult> results;
    feed->fetch([&](NotificationsFetcherType::FetchResult result) { results.put(std::move(result)); });
    const auto delivered = results.waitFor(1);
    ASSERT_EQ(delivered.size(), 1U);
    EXPECT_EQ(delivered[0],
              NotificationsFetcherType::FetchResult(std::unexpected(DXNotificationError(ErrorKind::fetchFailed))));
    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0].message.starts_with("Notifications fetch error: ")) << lines[0].message;
}

TEST_F(DXNotificationsFetcherTest, ANewFetchCancelsTheRunningOneWhichReportsNothing) {
    holdRequest = 1;
    auto feed = fetcher();
    Inbox<std::pair<int, NotificationsFetcherType::FetchResult>> results;
    feed->fetch([&](NotificationsFetcherType::FetchResult result) { results.put({1, std::move(result)}); });
    ASSERT_TRUE(held.wait());
    feed->fetch([&](NotificationsFetcherType::FetchResult result) { results.put({2, std::move(result)}); });
    ASSERT_EQ(results.waitFor(1).size(), 1U);
    // The first request ends by its cancellation, not by the server, which still holds it.
    ASSERT_TRUE(eventually([&] { return network->ended == 2; }));
    const auto delivered = results.values();
    ASSERT_EQ(delivered.size(), 1U);
    EXPECT_EQ(delivered[0].first, 2);
    EXPECT_EQ(delivered[0].second, NotificationsFetcherType::FetchResult("[]"));
    EXPECT_TRUE(log->lines().empty());
}

TEST_F(DXNotificationsFetcherTest, ATaskUnderWayStillDeliversAfterItsFetcherIsGone) {
    holdRequest = 1;
    body = "[" + validRecord + "]";
    auto feed = fetcher();
    Inbox<NotificationsFetcherType::FetchResult> results;
    feed->fetch([&](NotificationsFetcherType::FetchResult result) { results.put(std::move(result)); });
    ASSERT_TRUE(held.wait());
    std::weak_ptr<DXNotificationsFetcher> weak = feed;
    feed.reset();
    EXPECT_TRUE(weak.expired());
    release.fire();
    const auto delivered = results.waitFor(1);
    ASSERT_EQ(delivered.size(), 1U);
    EXPECT_EQ(delivered[0], NotificationsFetcherType::FetchResult("[" + validRecord + "]"));
}

} // namespace
} // namespace NoticeBoardUI
