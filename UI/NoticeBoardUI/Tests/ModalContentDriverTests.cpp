#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalContentDriver.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace NoticeBoardUI;
using Platform::Foundation::JSONValue;
using Platform::Foundation::URL;
using Platform::Views::Size;

struct FakeViewModel final : NotificationModalViewModelType {
    NotificationModalContentType type;
    std::int64_t width;
    std::int64_t height;
    std::vector<std::string> opened;
    int shownCalls = 0;

    FakeViewModel(NotificationModalContentType contentType, std::int64_t w, std::int64_t h)
        : type(std::move(contentType)), width(w), height(h) {}

    [[nodiscard]] const NotificationModalContentType& contentType() const override { return type; }
    [[nodiscard]] std::int64_t viewWidth() const override { return width; }
    [[nodiscard]] std::int64_t viewHeight() const override { return height; }
    [[nodiscard]] bool isWebContentInspectable() const override { return false; }
    void openURL(const URL& url) override { opened.push_back(url.absoluteString()); }
    void shown() override { ++shownCalls; }
    void closeModal() override {}
    void handleVideoMessage(const JSONValue&) override {}
    void videoClosed(const std::optional<Platform::ModalVideo::ModalVideoState>&) override {}
};

/// Answers the height script with `height` and the scroll fallback with `scrollable`; applies sizes at once.
struct FakePage final : NotificationModalPage {
    std::optional<Size> window;
    std::optional<JSONValue> height;
    std::optional<JSONValue> scrollable = JSONValue(true);
    std::vector<std::string> scripts;
    std::vector<std::pair<Size, bool>> sizes;

    [[nodiscard]] std::optional<Size> windowContentSize() const override { return window; }
    void evaluate(const std::string& script, std::function<void(std::optional<JSONValue>)> completion) override {
        const bool isHeight = script == notificationModalHeightScript();
        scripts.emplace_back(isHeight ? "height" : "scroll");
        completion(isHeight ? height : scrollable);
    }
    void applySize(Size size, bool animated, std::function<void()> completion) override {
        sizes.emplace_back(size, animated);
        completion();
    }
};

struct DriverTest : ::testing::Test {
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    FakePage page;
    bool reduceMotion = false;

    [[nodiscard]] std::shared_ptr<NotificationModalContentDriver> make(std::shared_ptr<FakeViewModel> model) {
        auto driver =
            NotificationModalContentDriver::create({model, scheduler, [this] { return reduceMotion; },
                                                    std::make_shared<Platform::LogKit::Testing::RecordingLogKit>()});
        driver->attach(page);
        return driver;
    }
    static std::shared_ptr<FakeViewModel> remote() {
        return std::make_shared<FakeViewModel>(
            NotificationModalContentType::remote(*URL::parse("https://example.com/")), 480, 360);
    }
    static std::shared_ptr<FakeViewModel> local() {
        return std::make_shared<FakeViewModel>(
            NotificationModalContentType::local(URL::fileURL("/pkg/index.html", false), {600, 900}), 600, 900);
    }
};

TEST_F(DriverTest, ARemotePageKeepsItsDeclaredSizeAndRunsNoScript) {
    auto driver = make(remote());
    page.window = Size{1000, 800};
    EXPECT_FALSE(driver->updateContentSize(false));
    driver->loadFinished();
    scheduler->run();
    EXPECT_EQ(driver->appliedSize(), (Size{480, 360}));
    EXPECT_TRUE(page.scripts.empty());
}

TEST_F(DriverTest, ALocalPageShrinksToItsMeasuredHeightAnimatedAndThenChecksScrolling) {
    auto driver = make(local());
    page.window = Size{1000, 800};
    EXPECT_TRUE(driver->updateContentSize(false));
    EXPECT_EQ(page.sizes, (std::vector<std::pair<Size, bool>>{{{600, 752}, false}}));
    // Only the height moved: the scroll fallback runs.
    EXPECT_EQ(page.scripts, std::vector<std::string>{"scroll"});
    EXPECT_TRUE(driver->isContentScrollable());

    page.height = JSONValue(std::int64_t{700});
    page.scrollable = JSONValue(false);
    driver->loadFinished();
    EXPECT_EQ(page.sizes.back(), (std::pair<Size, bool>{{600, 700}, true}));
    EXPECT_EQ(page.scripts, (std::vector<std::string>{"scroll", "height", "scroll"}));
    EXPECT_FALSE(driver->isContentScrollable());

    // The same measurement again changes no size: the fallback runs at once.
    driver->loadFinished();
    EXPECT_EQ(page.sizes.size(), 2U);
    EXPECT_EQ(page.scripts.back(), "scroll");
}

TEST_F(DriverTest, AWidthChangeMeasuresAgainOnTheNextTurnWithoutAnimationUnderReducedMotion) {
    auto driver = make(local());
    page.window = Size{500, 800};
    page.height = JSONValue(std::int64_t{300});
    reduceMotion = true;
    EXPECT_TRUE(driver->updateContentSize(false));
    EXPECT_TRUE(page.scripts.empty());
    scheduler->advance();
    EXPECT_EQ(page.scripts, (std::vector<std::string>{"height", "scroll"}));
    EXPECT_EQ(page.sizes.back(), (std::pair<Size, bool>{{452, 300}, false}));
}

TEST_F(DriverTest, ForeignNavigationsGoToTheViewModelOnceTheirCancelIsGiven) {
    auto model = local();
    auto driver = make(model);
    EXPECT_TRUE(driver->shouldAllowNavigation(std::nullopt));
    EXPECT_TRUE(driver->shouldAllowNavigation(URL::fileURL("/pkg/next.html", false)));
    EXPECT_FALSE(driver->shouldAllowNavigation(URL::parse("https://example.com/buy")));
    // Opening may close the modal: not from inside the page's own decision.
    EXPECT_TRUE(model->opened.empty());
    scheduler->advance();
    EXPECT_EQ(model->opened, std::vector<std::string>{"https://example.com/buy"});

    // A modal gone before its turn opens nothing.
    EXPECT_FALSE(driver->shouldAllowNavigation(URL::parse("https://example.com/later")));
    driver.reset();
    scheduler->advance();
    EXPECT_EQ(model->opened, std::vector<std::string>{"https://example.com/buy"});
}

TEST_F(DriverTest, ShownOnceWhenOnScreenAndLoaded) {
    auto model = remote();
    auto driver = make(model);
    driver->viewDidAppear();
    driver->loadFinished();
    driver->viewWillDisappear();
    driver->viewDidAppear();
    scheduler->advance(Platform::Concurrency::Duration::seconds(std::int64_t{5}));
    EXPECT_EQ(model->shownCalls, 1);
}

} // namespace
