#include <ScreenWipeMode/Common/Sources/Sweep/SweepAnimator.hpp>
#include <ScreenWipeMode/Common/Sources/Sweep/SweepScreenFrame.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ScreenWipeMode;
using namespace std::chrono_literals;
using Platform::Concurrency::Duration;
using Platform::Publishers::TestScheduler;
using Platform::Views::Rect;
using testing::ElementsAre;
using testing::IsEmpty;

std::string describe(const Rect& frame) {
    return std::to_string(static_cast<int>(frame.minX())) + "," + std::to_string(static_cast<int>(frame.minY())) + " " +
           std::to_string(static_cast<int>(frame.width())) + "x" + std::to_string(static_cast<int>(frame.height()));
}

/// Notes "show <frame>" and "close" (only when a window was kept) in the fixture's journal.
class FakeSurface final : public SweepSurfaceType {
public:
    explicit FakeSurface(std::shared_ptr<std::vector<std::string>> journal) : journal_(std::move(journal)) {}

    bool hasWindow = false;

    void show(const SweepAnimationSpec& /*spec*/, const Rect& frame) override {
        journal_->push_back("show " + describe(frame));
        hasWindow = true;
    }
    void close() override {
        if (std::exchange(hasWindow, false)) {
            journal_->emplace_back("close");
        }
    }

private:
    std::shared_ptr<std::vector<std::string>> journal_;
};

struct AnimatorFixture {
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<TestScheduler> scheduler = std::make_shared<TestScheduler>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> logKit =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<FakeSurface> surface = std::make_shared<FakeSurface>(journal);
    std::map<std::string, Rect> frames{{"1", Rect(0, 0, 1440, 900)}, {"2", Rect(1440, 0, 1920, 1080)}};
    std::shared_ptr<SweepAnimator> animator;

    explicit AnimatorFixture(SweepAnimationSpec spec = SweepAnimationSpec::defaultValue()) {
        animator = SweepAnimator::make({
            .spec = std::move(spec),
            .surface = surface,
            .screenFrame = [this](const ScreenCleaningDisplay& display) -> std::optional<Rect> {
                const auto frame = frames.find(display.id);
                return frame == frames.end() ? std::nullopt : std::optional(frame->second);
            },
            .scheduler = scheduler,
            .onSweepFinished = [journal = journal] { journal->emplace_back("sweep finished"); },
            .log = Platform::LogKit::LogCategory("ScreenWipeMode", logKit),
        });
    }
    ~AnimatorFixture() { scheduler->advance(); }
    AnimatorFixture(const AnimatorFixture&) = delete;
    AnimatorFixture& operator=(const AnimatorFixture&) = delete;

    void sweep(const std::string& id, const std::string& name = "completion") {
        animator->sweep({id, true}, [journal = journal, name] { journal->push_back(name); });
    }
};

TEST(SweepAnimator, ReportsAfterTheSpecsTotalDurationHavingClosedTheWindowAndToldTheFinish) {
    AnimatorFixture f;
    f.sweep("2");
    EXPECT_THAT(*f.journal, ElementsAre("show 1440,0 1920x1080"));
    f.scheduler->advance(4550ms - Duration::nanoseconds(1));
    EXPECT_EQ(f.journal->size(), 1u);
    f.scheduler->advance(Duration::nanoseconds(1));
    EXPECT_THAT(*f.journal, ElementsAre("show 1440,0 1920x1080", "close", "sweep finished", "completion"));
    f.scheduler->advance(10s);
    EXPECT_EQ(f.journal->size(), 4u);
}

TEST(SweepAnimator, ASpecWithoutTimeReportsOnTheNextTurn) {
    SweepAnimationSpec instant;
    for (const auto phase : SweepAnimationSpec::phaseMembers()) {
        instant.*phase = {};
    }
    AnimatorFixture f(instant);
    f.sweep("1");
    EXPECT_THAT(*f.journal, ElementsAre("show 0,0 1440x900"));
    f.scheduler->advance();
    EXPECT_THAT(*f.journal, ElementsAre("show 0,0 1440x900", "close", "sweep finished", "completion"));
}

TEST(SweepAnimator, CancelAndReleaseDropTheReportAndCloseTheWindow) {
    {
        AnimatorFixture f;
        f.sweep("1");
        f.animator->cancel();
        f.scheduler->advance(10s);
        EXPECT_THAT(*f.journal, ElementsAre("show 0,0 1440x900", "close"));
        EXPECT_FALSE(f.surface->hasWindow);
    }
    {
        AnimatorFixture f;
        f.sweep("1");
        f.animator.reset();
        f.scheduler->advance(10s);
        EXPECT_THAT(*f.journal, ElementsAre("show 0,0 1440x900", "close"));
    }
}

TEST(SweepAnimator, ASecondSweepClosesTheFirstWindowAndTheFirstCompletionNeverComes) {
    AnimatorFixture f;
    f.sweep("1", "first");
    f.scheduler->advance(2s);
    f.sweep("2", "second");
    EXPECT_THAT(*f.journal, ElementsAre("show 0,0 1440x900", "close", "show 1440,0 1920x1080"));
    f.scheduler->advance(4550ms);
    EXPECT_THAT(*f.journal, ElementsAre("show 0,0 1440x900", "close", "show 1440,0 1920x1080", "close",
                                        "sweep finished", "second"));
}

TEST(SweepAnimator, WithoutAScreenItLogsAndReportsBlackOnTheNextTurn) {
    AnimatorFixture f;
    f.frames.clear();
    f.sweep("42");
    EXPECT_THAT(*f.journal, IsEmpty());
    ASSERT_EQ(f.logKit->lines().size(), 1u);
    EXPECT_EQ(f.logKit->lines().front().message, "No screen answers to 42, reporting black at once");
    EXPECT_EQ(f.logKit->lines().front().level, Platform::LogKit::LogLevel::debug);
    f.scheduler->advance();
    EXPECT_THAT(*f.journal, ElementsAre("sweep finished", "completion"));
}

TEST(SweepScreenFrame, TheNumberedScreenElseTheMainOneElseTheFirst) {
    const std::vector<ListedScreen> screens{
        {"10", Rect(0, 0, 800, 600)}, {std::nullopt, Rect(800, 0, 1024, 768)}, {"12", Rect(1824, 0, 1440, 900)}};
    struct Case {
        std::vector<ListedScreen> screens;
        std::optional<std::size_t> mainScreen;
        std::string id;
        std::optional<Rect> frame;
    };
    const Case cases[] = {
        {screens, 0, "12", Rect(1824, 0, 1440, 900)}, {screens, 1, "10", Rect(0, 0, 800, 600)},
        {screens, 1, "99", Rect(800, 0, 1024, 768)},  {screens, std::nullopt, "99", Rect(0, 0, 800, 600)},
        {screens, 7, "99", Rect(0, 0, 800, 600)},     {{}, std::nullopt, "10", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sweepScreenFrame(c.screens, c.mainScreen, {c.id, false}), c.frame) << c.id;
    }
}

} // namespace
