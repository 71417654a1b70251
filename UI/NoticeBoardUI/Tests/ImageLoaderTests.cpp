#include <NoticeBoardUI/Common/Sources/SidePanel/ImageLoader.hpp>

#include <Platform/HTTP/Tests/LoopbackServer.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using NoticeBoardUI::ImageLoader;
using NoticeBoardUI::ImagePathMonitoring;
using NoticeBoardUI::LoadedImage;
using Platform::Foundation::URL;
using Platform::NetworkPath::PathStatus;
using Platform::Publishers::AnyCancellable;
using Platform::Publishers::TestScheduler;
using StateCase = ImageLoader::State::Case;

/// A path monitor whose updates the test sends, on the test's thread.
class ScriptedPathMonitor final : public ImagePathMonitoring {
public:
    void start(std::shared_ptr<Platform::Concurrency::Executor>, std::function<void(PathStatus)> onUpdate) override {
        onUpdate_ = std::move(onUpdate);
    }
    void cancel() override {
        cancelled_ = true;
        onUpdate_ = nullptr;
    }
    void send(PathStatus status) const {
        if (onUpdate_) {
            onUpdate_(status);
        }
    }
    [[nodiscard]] bool isCancelled() const { return cancelled_; }

private:
    std::function<void(PathStatus)> onUpdate_;
    bool cancelled_ = false;
};

/// What one subscriber of `load` saw.
struct Subscriber {
    std::shared_ptr<std::vector<ImageLoader::State>> states = std::make_shared<std::vector<ImageLoader::State>>();
    AnyCancellable subscription;

    [[nodiscard]] std::vector<StateCase> cases() const {
        std::vector<StateCase> result;
        for (const auto& state : *states) {
            result.push_back(state.kind());
        }
        return result;
    }
    [[nodiscard]] std::string lastImage() const {
        const auto* image = states->empty() ? nullptr : states->back().image();
        return image ? *image->get<std::string>() : std::string();
    }
};

class ImageLoaderTest : public testing::Test {
protected:
    ImageLoaderTest() {
        auto& server = loopback.server();
        const auto answer = [this](const std::string& path, std::function<void(httplib::Response&)> respond) {
            loopback.server().Get(path, [this, path, respond](const httplib::Request&, httplib::Response& response) {
                {
                    std::lock_guard lock(mutex);
                    ++requests[path];
                }
                respond(response);
            });
        };
        answer("/a.png", [](auto& response) { response.set_content("IMG:a", "image/png"); });
        answer("/b.png", [](auto& response) { response.set_content("IMG:b", "image/png"); });
        answer("/garbage.png", [](auto& response) { response.set_content("not an image", "image/png"); });
        answer("/304.png", [](auto& response) { response.status = 304; });
        answer("/404.png", [](auto& response) {
            response.status = 404;
            response.set_content("IMG:error page", "image/png");
        });
        // 404 the first time, the image after.
        answer("/later.png", [this](auto& response) {
            if (requestCount("/later.png") == 1) {
                response.status = 404;
            } else {
                response.set_content("IMG:later", "image/png");
            }
        });
        answer("/slow.png", [this](auto& response) {
            (void)release.wait();
            response.set_content("IMG:slow", "image/png");
        });
        // While offline, the connection drops after the head: the transfer ends with a lost connection.
        answer("/flaky.png", [this](auto& response) {
            if (offline) {
                response.set_content_provider(64, "image/png",
                                              [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            } else {
                response.set_content("IMG:flaky", "image/png");
            }
        });
        (void)server;
        loopback.start();
        loader = makeLoader(5);
    }

    ~ImageLoaderTest() override {
        release.fire();
        loader.reset();
        loopback.stop();
        // A download's last event may still be on its way when a test ends, and what it schedules holds the
        // scheduler that holds it: the scheduler runs until no download or delivery holds it any more.
        EXPECT_TRUE(runUntil([&] { return scheduler.use_count() == 1; })) << scheduler.use_count();
    }

    std::shared_ptr<ImageLoader> makeLoader(double timeout) {
        ImageLoader::Environment environment{scheduler,
                                             [this] {
                                                 monitors.push_back(std::make_shared<ScriptedPathMonitor>());
                                                 return monitors.back();
                                             },
                                             nullptr};
        return ImageLoader::create(
            std::make_shared<Platform::HTTP::URLSession>(), timeout,
            [](const std::string& body) -> std::optional<LoadedImage> {
                if (body.starts_with("IMG:")) {
                    return LoadedImage::make(body.substr(4));
                }
                return std::nullopt;
            },
            std::move(environment));
    }

    [[nodiscard]] URL url(const std::string& path) const { return *URL::parse(loopback.url(path)); }

    Subscriber subscribe(const std::string& path) {
        Subscriber subscriber;
        subscriber.subscription =
            loader->load(url(path)).sink([states = subscriber.states](const auto& state) { states->push_back(state); });
        return subscriber;
    }

    [[nodiscard]] int requestCount(const std::string& path) {
        std::lock_guard lock(mutex);
        return requests[path];
    }

    /// Runs the main scheduler's work until `done` holds; downloads answer on their own threads meanwhile.
    [[nodiscard]] bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            scheduler->advance();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    Platform::HTTP::Testing::LoopbackServer loopback;
    Platform::HTTP::Testing::Signal release;
    std::atomic<bool> offline = false;
    std::mutex mutex;
    std::map<std::string, int> requests; // guarded by mutex
    std::shared_ptr<TestScheduler> scheduler = std::make_shared<TestScheduler>();
    std::vector<std::shared_ptr<ScriptedPathMonitor>> monitors;
    std::shared_ptr<ImageLoader> loader;
};

TEST_F(ImageLoaderTest, TwoViewsOfOneURLShareOneDownload) {
    auto first = subscribe("/a.png");
    auto second = subscribe("/a.png");
    EXPECT_EQ(loader->subscriberCount(url("/a.png")), 2);
    ASSERT_TRUE(runUntil([&] { return first.states->size() == 2 && second.states->size() == 2; }));
    EXPECT_EQ(first.cases(), (std::vector{StateCase::loading, StateCase::loaded}));
    EXPECT_EQ(second.cases(), (std::vector{StateCase::loading, StateCase::loaded}));
    EXPECT_EQ(first.lastImage(), "a");
    EXPECT_EQ(first.states->back(), second.states->back());
    EXPECT_EQ(requestCount("/a.png"), 1);
    EXPECT_EQ(loader->subscriberCount(url("/a.png")), std::nullopt);
    EXPECT_FALSE(loader->isDownloading(url("/a.png")));

    // Cached: delivered at once, no request, no entry.
    auto third = subscribe("/a.png");
    EXPECT_EQ(third.cases(), std::vector{StateCase::loaded});
    EXPECT_EQ(third.lastImage(), "a");
    EXPECT_EQ(loader->subscriberCount(url("/a.png")), std::nullopt);
    scheduler->advance();
    EXPECT_EQ(requestCount("/a.png"), 1);
}

TEST_F(ImageLoaderTest, TheDownloadEndsOnlyWhenItsLastSubscriberLeaves) {
    auto first = subscribe("/slow.png");
    auto second = subscribe("/slow.png");
    ASSERT_TRUE(runUntil([&] { return requestCount("/slow.png") == 1; }));
    first.subscription.cancel();
    EXPECT_EQ(loader->subscriberCount(url("/slow.png")), 1);
    EXPECT_TRUE(loader->isDownloading(url("/slow.png")));
    second.subscription.cancel();
    EXPECT_EQ(loader->subscriberCount(url("/slow.png")), std::nullopt);
    EXPECT_FALSE(loader->isDownloading(url("/slow.png")));
    EXPECT_EQ(second.cases(), std::vector{StateCase::loading});
}

TEST_F(ImageLoaderTest, FailuresOtherThanConnectivityAreFinalAndNotRetried) {
    for (const char* path : {"/304.png", "/404.png", "/garbage.png"}) {
        auto subscriber = subscribe(path);
        ASSERT_TRUE(runUntil([&] { return subscriber.states->size() == 2; })) << path;
        EXPECT_EQ(subscriber.cases(), (std::vector{StateCase::loading, StateCase::failed})) << path;
        EXPECT_EQ(loader->subscriberCount(url(path)), std::nullopt) << path;
        EXPECT_FALSE(loader->isMonitoringPath()) << path;
        EXPECT_EQ(requestCount(path), 1) << path;
    }
    EXPECT_TRUE(monitors.empty());
}

TEST_F(ImageLoaderTest, AFailedURLLoadsAnewForANewSubscriberWhileTheOldOneLetsGo) {
    auto old = subscribe("/later.png");
    ASSERT_TRUE(runUntil([&] { return old.states->size() == 2; }));
    EXPECT_EQ(old.cases(), (std::vector{StateCase::loading, StateCase::failed}));

    auto fresh = subscribe("/later.png");
    old.subscription.cancel();
    EXPECT_TRUE(loader->isDownloading(url("/later.png")));
    ASSERT_TRUE(runUntil([&] { return fresh.states->size() == 2; }));
    EXPECT_EQ(fresh.cases(), (std::vector{StateCase::loading, StateCase::loaded}));
    EXPECT_EQ(fresh.lastImage(), "later");
    EXPECT_EQ(requestCount("/later.png"), 2);
}

TEST_F(ImageLoaderTest, ADownloadWithoutAnAnswerTimesOutOnTheMainScheduler) {
    auto subscriber = subscribe("/slow.png");
    ASSERT_TRUE(runUntil([&] { return requestCount("/slow.png") == 1; }));
    scheduler->advance(Platform::Concurrency::Duration::seconds(4.9));
    EXPECT_EQ(subscriber.cases(), std::vector{StateCase::loading});
    scheduler->advance(Platform::Concurrency::Duration::seconds(0.1));
    EXPECT_EQ(subscriber.cases(), (std::vector{StateCase::loading, StateCase::failed}));
    EXPECT_FALSE(loader->isDownloading(url("/slow.png")));
    EXPECT_EQ(loader->subscriberCount(url("/slow.png")), std::nullopt);
    EXPECT_TRUE(monitors.empty());
}

TEST_F(ImageLoaderTest, WithoutANetworkTheDownloadWaitsForASatisfiedPath) {
    offline = true;
    auto first = subscribe("/flaky.png");
    ASSERT_TRUE(runUntil([&] { return first.states->size() == 2; }));
    EXPECT_EQ(first.cases(), (std::vector{StateCase::loading, StateCase::failed}));
    EXPECT_EQ(loader->subscriberCount(url("/flaky.png")), 1);
    EXPECT_FALSE(loader->isDownloading(url("/flaky.png")));
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(loader->isMonitoringPath());

    // A new view joins the waiting URL: `failed` at once, no download.
    auto second = subscribe("/flaky.png");
    EXPECT_EQ(second.cases(), std::vector{StateCase::failed});
    EXPECT_EQ(loader->subscriberCount(url("/flaky.png")), 2);
    EXPECT_FALSE(loader->isDownloading(url("/flaky.png")));

    monitors[0]->send(PathStatus::unsatisfied);
    scheduler->advance();
    EXPECT_FALSE(loader->isDownloading(url("/flaky.png")));
    EXPECT_EQ(requestCount("/flaky.png"), 1);

    // Still offline on the first re-try: the next failure monitors again.
    monitors[0]->send(PathStatus::satisfied);
    scheduler->advance();
    EXPECT_TRUE(monitors[0]->isCancelled());
    EXPECT_EQ(first.cases(), (std::vector{StateCase::loading, StateCase::failed, StateCase::loading}));
    ASSERT_TRUE(runUntil([&] { return first.states->size() == 4; }));
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(requestCount("/flaky.png"), 2);

    offline = false;
    monitors[1]->send(PathStatus::satisfied);
    ASSERT_TRUE(runUntil([&] { return first.states->size() == 6; }));
    EXPECT_EQ(first.cases(), (std::vector{StateCase::loading, StateCase::failed, StateCase::loading, StateCase::failed,
                                          StateCase::loading, StateCase::loaded}));
    EXPECT_EQ(second.cases(), (std::vector{StateCase::failed, StateCase::loading, StateCase::failed, StateCase::loading,
                                           StateCase::loaded}));
    EXPECT_EQ(first.lastImage(), "flaky");
    EXPECT_TRUE(monitors[1]->isCancelled());
    EXPECT_FALSE(loader->isMonitoringPath());
    EXPECT_EQ(loader->subscriberCount(url("/flaky.png")), std::nullopt);
}

TEST_F(ImageLoaderTest, AnImageForOneURLKeepsTheMonitorWhileAnotherStillWaits) {
    offline = true;
    auto waiting = subscribe("/flaky.png");
    ASSERT_TRUE(runUntil([&] { return waiting.states->size() == 2; }));
    ASSERT_TRUE(loader->isMonitoringPath());
    auto other = subscribe("/b.png");
    ASSERT_TRUE(runUntil([&] { return other.states->size() == 2; }));
    EXPECT_EQ(other.lastImage(), "b");
    EXPECT_TRUE(loader->isMonitoringPath());
    EXPECT_FALSE(monitors[0]->isCancelled());
}

} // namespace
