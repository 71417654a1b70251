#include <NoticeBoardUI/Common/Sources/SidePanel/Widgets/NotificationCardImageView.hpp>
#include <NoticeBoardUI/Resources/Widgets/NoticeBoardUIImageFiles.hpp>

#include <Platform/HTTP/Tests/LoopbackServer.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace {

using namespace NoticeBoardUI;
using Platform::Foundation::URL;
using Platform::NetworkPath::PathStatus;
using Platform::ViewKit::NiblessView;
using Platform::Views::OffscreenApplication;
using CardImages = NoticeBoardUIAsset::Assets::Images;

class ScriptedPathMonitor final : public ImagePathMonitoring {
public:
    void start(std::shared_ptr<Platform::Concurrency::Executor>, std::function<void(PathStatus)> onUpdate) override {
        onUpdate_ = std::move(onUpdate);
    }
    void cancel() override { onUpdate_ = nullptr; }
    void send(PathStatus status) const {
        if (onUpdate_) {
            onUpdate_(status);
        }
    }

private:
    std::function<void(PathStatus)> onUpdate_;
};

QByteArray pngOf(QColor color) {
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60'000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

NotificationImageReference predefined(NotificationImageInternalReference image) {
    return {NotificationImageReference::ImageKind::predefined(image)};
}

class NotificationCardImageViewTest : public testing::Test {
protected:
    NotificationCardImageViewTest() {
        const auto answer = [this](const std::string& path, std::function<void(httplib::Response&)> respond) {
            loopback.server().Get(path, [this, path, respond](const httplib::Request&, httplib::Response& response) {
                {
                    std::lock_guard lock(mutex);
                    ++requests[path];
                }
                respond(response);
            });
        };
        answer("/red.png", [](auto& response) {
            const auto png = pngOf(Qt::red);
            response.set_content(png.constData(), static_cast<std::size_t>(png.size()), "image/png");
        });
        answer("/404.png", [](auto& response) { response.status = 404; });
        answer("/slow.png", [this](auto& response) {
            (void)release.wait();
            response.status = 404;
        });
        answer("/flaky.png", [this](auto& response) {
            if (offline) {
                response.set_content_provider(64, "image/png",
                                              [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            } else {
                const auto png = pngOf(Qt::blue);
                response.set_content(png.constData(), static_cast<std::size_t>(png.size()), "image/png");
            }
        });
        loopback.start();
        ImageLoader::Environment environment{Platform::Publishers::DispatchQueueScheduler::main(),
                                             [this] {
                                                 monitor = std::make_shared<ScriptedPathMonitor>();
                                                 return monitor;
                                             },
                                             nullptr};
        loader = ImageLoader::create(std::make_shared<Platform::HTTP::URLSession>(), 60,
                                     NotificationCardImageView::qImageDecoder(), std::move(environment));
        view->resize(40, 40);
    }
    ~NotificationCardImageViewTest() override {
        release.fire();
        view.reset();
        loader.reset();
        OffscreenApplication::drain();
        loopback.stop();
    }

    [[nodiscard]] URL url(const std::string& path) const { return *URL::parse(loopback.url(path)); }
    [[nodiscard]] NotificationImageReference custom(const std::string& path) const {
        return {NotificationImageReference::ImageKind::custom({url(path), url("/teaser-is-never-used.png")})};
    }
    [[nodiscard]] int requestCount(const std::string& path) {
        std::lock_guard lock(mutex);
        return requests[path];
    }
    [[nodiscard]] bool showsColour(QColor colour) const {
        const auto& image = view->shownImage();
        return !image.isNull() && image.pixelColor(0, 0) == colour;
    }

    Platform::HTTP::Testing::LoopbackServer loopback;
    Platform::HTTP::Testing::Signal release;
    std::atomic<bool> offline = false;
    std::mutex mutex;
    std::map<std::string, int> requests; // guarded by mutex
    std::shared_ptr<ScriptedPathMonitor> monitor;
    std::shared_ptr<ImageLoader> loader;
    std::unique_ptr<NotificationCardImageView> view = NiblessView::create<NotificationCardImageView>();
};

TEST_F(NotificationCardImageViewTest, PredefinedIconsShowTheirAssetAtOnceAndReadOnesAreDimmed) {
    view->configure(predefined(NotificationImageInternalReference::sale), false, loader);
    EXPECT_TRUE(view->isImageVisible());
    EXPECT_EQ(view->shownImage(), qImage(CardImages::sale));
    EXPECT_TRUE(view->spinner().isHidden());
    EXPECT_DOUBLE_EQ(view->alpha(), 1.0);

    view->configure(predefined(NotificationImageInternalReference::messageCloudHeart), true, loader);
    EXPECT_EQ(view->shownImage(), qImage(CardImages::messageCloudHeart));
    EXPECT_DOUBLE_EQ(view->alpha(), 0.6);
    view->configure(custom("/red.png"), true, loader);
    EXPECT_DOUBLE_EQ(view->alpha(), 0.6);
}

TEST_F(NotificationCardImageViewTest, ACustomIconSpinsWhileLoadingAndAnimatesOnlyOnScreen) {
    view->configure(custom("/slow.png"), false, loader);
    EXPECT_FALSE(view->isImageVisible());
    EXPECT_FALSE(view->spinner().isHidden());
    EXPECT_FALSE(view->spinner().isAnimating()) << "not in a window yet";
    OffscreenApplication::show(*view);
    EXPECT_TRUE(view->spinner().isAnimating());
    view->hide();
    EXPECT_FALSE(view->spinner().isAnimating());

    // A predefined icon drops the subscription, and with it the download.
    view->configure(predefined(NotificationImageInternalReference::legal), false, loader);
    EXPECT_EQ(view->lastCustomURL(), std::nullopt);
    EXPECT_EQ(loader->subscriberCount(url("/slow.png")), std::nullopt);
    EXPECT_FALSE(loader->isDownloading(url("/slow.png")));
}

TEST_F(NotificationCardImageViewTest, TheSameURLAgainKeepsTheSubscriptionAndShowsTheImage) {
    OffscreenApplication::show(*view);
    view->configure(custom("/red.png"), false, loader);
    view->configure(custom("/red.png"), false, loader);
    EXPECT_EQ(loader->subscriberCount(url("/red.png")), 1);
    ASSERT_TRUE(waitFor([&] { return view->isImageVisible(); }));
    EXPECT_TRUE(showsColour(Qt::red));
    EXPECT_TRUE(view->spinner().isHidden());
    EXPECT_FALSE(view->spinner().isAnimating());
    EXPECT_EQ(requestCount("/red.png"), 1);
    EXPECT_EQ(requestCount("/teaser-is-never-used.png"), 0);
}

TEST_F(NotificationCardImageViewTest, AFailureShowsTheFallbackAndTheSameURLLoadsAgain) {
    view->configure(custom("/404.png"), false, loader);
    ASSERT_TRUE(waitFor([&] { return view->isImageVisible(); }));
    EXPECT_EQ(view->shownImage(), qImage(CardImages::fallback));
    EXPECT_EQ(view->lastCustomURL(), std::nullopt);
    view->configure(custom("/404.png"), false, loader);
    EXPECT_FALSE(view->isImageVisible());
    ASSERT_TRUE(waitFor([&] { return view->isImageVisible(); }));
    EXPECT_EQ(requestCount("/404.png"), 2);
}

TEST_F(NotificationCardImageViewTest, AReTryAfterTheNetworkReturnsReachesTheViewThroughItsSubscription) {
    offline = true;
    view->configure(custom("/flaky.png"), false, loader);
    ASSERT_TRUE(waitFor([&] { return view->isImageVisible(); }));
    EXPECT_EQ(view->shownImage(), qImage(CardImages::fallback));
    ASSERT_NE(monitor, nullptr);

    offline = false;
    monitor->send(PathStatus::satisfied);
    ASSERT_TRUE(waitFor([&] { return showsColour(Qt::blue); }));
}

} // namespace

namespace {

TEST(NotificationCardImageViewLook, TheSpinnerIsLightOnTheDarkPanelsInEitherScheme) {
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        OffscreenApplication::setColorScheme(scheme);
        const auto view = NiblessView::create<NotificationCardImageView>();
        EXPECT_GT(view->spinner().palette().color(QPalette::WindowText).lightnessF(), 0.8);
    }
    OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::light);
}

} // namespace
