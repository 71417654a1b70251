#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/Flow/DisplayStep.hpp>
#include <InboxSweepModule/Common/Sources/Flow/EmailCleanupScanProgressPresenter.hpp>

#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using Platform::Concurrency::Duration;
using Platform::Publishers::Never;
using Platform::Publishers::PassthroughSubject;

class RecordingView final : public EmailCleanupScanProgressViewType {
public:
    void setTitle(const std::string& text) override {
        title = text;
        ++titleWrites;
    }
    [[nodiscard]] std::string lineText() const override { return line; }
    void setLineText(const std::string& text) override { line = text; }
    [[nodiscard]] std::string timeRemainingText() const override { return timeRemaining; }
    void setTimeRemainingText(const std::string& text) override {
        timeRemaining = text;
        ++timeRemainingWrites;
    }
    void setShowsLine(bool shows) override { showsLine = shows; }
    void setShowsTimeRemaining(bool shows) override { showsTimeRemaining = shows; }
    void setShowsReviewCard(bool shows) override { showsReviewCard = shows; }
    void fadeLine() override { ++fades; }
    void animate(std::function<void()> changes, std::function<void()> completion) override {
        changes();
        if (completesAnimations) {
            completion();
        } else {
            heldCompletion = std::move(completion);
        }
    }
    void applyVisibility(bool animated) override { lastApplyAnimated = animated; }
    void layoutNow() override { ++layouts; }
    void showError(const std::string& errorTitle, const std::string& message,
                   const std::optional<std::string>& actionTitle) override {
        showsReviewCard = false;
        title = errorTitle;
        line = message;
        showsLine = true;
        showsTimeRemaining = false;
        errorAction = actionTitle;
        showsErrorButton = actionTitle.has_value();
    }
    void clearError() override { showsErrorButton = false; }
    void setOrbiting(bool enabled) override { orbiting = enabled; }
    [[nodiscard]] bool isInWindow() const override { return inWindow; }

    std::string title, line, timeRemaining;
    int titleWrites = 0;
    int timeRemainingWrites = 0;
    bool showsLine = false, showsTimeRemaining = false, showsReviewCard = false;
    bool showsErrorButton = false;
    std::optional<std::string> errorAction;
    int fades = 0, layouts = 0;
    std::optional<bool> lastApplyAnimated;
    bool orbiting = false;
    bool inWindow = false;
    bool completesAnimations = true;
    std::function<void()> heldCompletion;
};

struct PresenterFixture {
    InboxSweepModule::Testing::Language language{"en_US.UTF-8"};
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    PassthroughSubject<std::string, Never> title;
    PassthroughSubject<MailboxScanStage, Never> stage;
    PassthroughSubject<std::optional<ScanErrorState>, Never> failure;
    RecordingView view;
    bool reduceMotion = false;
    std::shared_ptr<EmailCleanupScanProgressPresenter> presenter = EmailCleanupScanProgressPresenter::make(
        view, {title.eraseToAnyPublisher(), stage.eraseToAnyPublisher(), failure.eraseToAnyPublisher()},
        Platform::Publishers::AnyScheduler(scheduler), [this] { return reduceMotion; });

    explicit PresenterFixture(bool settle = true) {
        presenter->viewDidLoad();
        if (settle) {
            presenter->viewDidAppear();
        }
    }
    // Sends a stage and lets the throttle deliver it.
    void send(const MailboxScanStage& value) {
        stage.send(value);
        at(0);
    }
    void fail(std::optional<ScanErrorState> value) {
        failure.send(value);
        at(0);
    }
    void at(std::int64_t milliseconds) { scheduler->advance(Duration::milliseconds(milliseconds)); }
};

TEST(DisplayStep, TimeRemainingAtTheBenchmarkSpeed) {
    InboxSweepModule::Testing::Language language{"en_US.UTF-8"};
    struct Row {
        MailboxScanStage stage;
        DisplayStep step;
        const char* text;
    };
    const Row rows[] = {
        {MailboxScanStage::scanning(0, 1), DisplayStep::counterLine, "About 1 min left"},
        {MailboxScanStage::scanning(0, 2400), DisplayStep::counterLine, "About 2 min left"},
        {MailboxScanStage::reviewAvailable(0, 2401), DisplayStep::reviewOffer, "About 3 min left"},
        {MailboxScanStage::scanning(100, 100), DisplayStep::counterLine, ""},
        {MailboxScanStage::fetching(0, 2400), DisplayStep::counterLine, ""},
        {MailboxScanStage::scanning(0, 2400), DisplayStep::fetchingLine, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(timeRemainingText(row.step, row.stage), row.text) << row.stage.total();
    }
}

TEST(DisplayStep, LineTexts) {
    InboxSweepModule::Testing::Language language{"en_US.UTF-8"};
    const auto fetching = MailboxScanStage::fetching(40, 100);
    const auto scanning = MailboxScanStage::scanning(5, 100);
    EXPECT_EQ(lineText(fetching, DisplayStep::fetchingLine), "Loading Found 40 of 100 emails");
    EXPECT_EQ(lineText(scanning, DisplayStep::counterLine), "5 of 100 emails");
    EXPECT_EQ(lineText(fetching, DisplayStep::reviewOffer), "Loading Found 40 of 100 emails");
    EXPECT_EQ(lineText(fetching, DisplayStep::fetchedLine), "Emails loaded");
    EXPECT_EQ(lineText(scanning, DisplayStep::fetchedLine), "Emails loaded");
    EXPECT_EQ(lineText(scanning, DisplayStep::titleOnly), "");
    EXPECT_EQ(lineText(scanning, DisplayStep::blank), "");
}

TEST(DisplayStep, CentringOffset) {
    struct Row {
        CentringInputs inputs;
        double offset;
    };
    const Row rows[] = {
        {{true, true, true, 100, true, 40}, -40},      {{false, false, true, 100, false, 0}, -40},
        {{true, true, false, 100, false, 0}, 66 - 40}, {{true, true, false, 100, true, 40}, 30 - 40},
        {{true, true, false, 20, true, 40}, -40},      {{true, false, false, 100, true, 40}, 42 - 40},
    };
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(centringOffset(row.inputs), row.offset);
    }
}

TEST(ScanProgressPresenter, ReviewAvailableFirstCountsThenOffersTheReview) {
    PresenterFixture f;
    f.send(MailboxScanStage::reviewAvailable(10, 10));
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::titleOnly);
    f.at(999);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::titleOnly);
    f.at(1);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::counterLine);
    EXPECT_EQ(f.view.line, "10 of 10 emails");
    EXPECT_EQ(f.view.timeRemaining, "");
    EXPECT_TRUE(f.view.showsLine && f.view.showsTimeRemaining && !f.view.showsReviewCard);
    f.at(1000);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::reviewOffer);
    EXPECT_TRUE(f.view.showsReviewCard);
    EXPECT_FALSE(f.presenter->hasPendingStep());
}

TEST(ScanProgressPresenter, AViewLoadedAgainSubscribesNothingMore) {
    PresenterFixture f;
    f.presenter->viewDidLoad();
    f.title.send("Scanning");
    f.at(100);
    EXPECT_EQ(f.view.titleWrites, 1) << "one subscription";
}

TEST(ScanProgressPresenter, ListingRunsThroughItsBeats) {
    PresenterFixture f;
    f.send(MailboxScanStage::fetching(40, 100));
    f.at(1000);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::fetchingLine);
    EXPECT_EQ(f.view.line, "Loading Found 40 of 100 emails");
    EXPECT_TRUE(f.view.showsLine && !f.view.showsTimeRemaining);

    f.at(100);
    f.send(MailboxScanStage::fetching(60, 100));
    EXPECT_EQ(f.view.line, "Loading Found 60 of 100 emails");
    f.at(5000);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::fetchingLine);

    f.send(MailboxScanStage::scanning(5, 100));
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::fetchedLine);
    EXPECT_EQ(f.view.line, "Emails loaded");
    f.at(100);
    f.send(MailboxScanStage::scanning(6, 100));
    EXPECT_EQ(f.view.line, "Emails loaded");
    f.at(900);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::blank);
    EXPECT_EQ(f.view.line, "");
    EXPECT_FALSE(f.view.showsLine);
    f.at(1000);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::counterLine);
    EXPECT_EQ(f.view.line, "6 of 100 emails");
    EXPECT_EQ(f.view.timeRemaining, "About 1 min left");
}

TEST(ScanProgressPresenter, NothingAdvancesBeforeSettling) {
    PresenterFixture f(false);
    f.title.send("Scanning");
    f.send(MailboxScanStage::scanning(1, 10));
    f.at(5000);
    EXPECT_EQ(f.view.title, "Scanning");
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::titleOnly);
    EXPECT_EQ(f.view.line, "");
}

TEST(ScanProgressPresenter, ReducedMotionSettlesOnlyAfterTheIconTransition) {
    PresenterFixture f(false);
    f.reduceMotion = true;
    f.view.inWindow = true;
    f.presenter->viewDidAppear();
    EXPECT_TRUE(f.view.orbiting);
    EXPECT_FALSE(f.presenter->hasSettledOnScreen());
    f.send(MailboxScanStage::scanning(1, 10));
    f.at(5000);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::titleOnly);

    f.presenter->iconTransitionWillStart();
    EXPECT_FALSE(f.view.orbiting);
    f.presenter->iconTransitionDidEnd();
    EXPECT_TRUE(f.view.orbiting);
    f.at(1000);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::counterLine);
    EXPECT_EQ(f.view.lastApplyAnimated, false);
    EXPECT_EQ(f.view.fades, 0);
}

TEST(ScanProgressPresenter, AnimatedStepsKeepTheOldLineWhileFadingToNothing) {
    PresenterFixture f;
    f.view.inWindow = true;
    f.send(MailboxScanStage::fetching(40, 100));
    f.at(1000);
    EXPECT_EQ(f.view.fades, 1);
    EXPECT_EQ(f.view.lastApplyAnimated, true);
    f.send(MailboxScanStage::scanning(5, 100));
    EXPECT_EQ(f.view.fades, 2);
    EXPECT_EQ(f.view.line, "Emails loaded");
    f.at(1000);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::blank);
    EXPECT_EQ(f.view.fades, 2);
    EXPECT_EQ(f.view.line, "Emails loaded");
    EXPECT_FALSE(f.view.showsLine);
}

TEST(ScanProgressPresenter, StagesWaitWhileAStepAnimates) {
    PresenterFixture f;
    f.view.inWindow = true;
    f.view.completesAnimations = false;
    f.send(MailboxScanStage::scanning(1, 10));
    f.at(1000);
    ASSERT_TRUE(f.view.heldCompletion);
    EXPECT_TRUE(f.presenter->isAnimatingStep());
    f.at(100);
    f.send(MailboxScanStage::scanning(2, 10));
    EXPECT_EQ(f.view.line, "1 of 10 emails");
    std::exchange(f.view.heldCompletion, nullptr)();
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::counterLine);
    EXPECT_EQ(f.view.line, "2 of 10 emails");
}

TEST(ScanProgressPresenter, RetryableFailureCancelsThePendingStepUntilItClears) {
    PresenterFixture f;
    f.title.send("Scanning your mailbox");
    f.send(MailboxScanStage::reviewAvailable(5, 2400));
    f.at(1000);
    ASSERT_EQ(f.presenter->displayedStep(), DisplayStep::counterLine);
    EXPECT_EQ(f.view.timeRemaining, "About 2 min left");
    ASSERT_TRUE(f.presenter->hasPendingStep());

    f.fail(ScanErrorState{5, 2400, true});
    EXPECT_FALSE(f.presenter->hasPendingStep());
    EXPECT_EQ(f.view.title, "Something went wrong");
    EXPECT_EQ(f.view.line, "The scan was interrupted. Try again to go on from where it stopped.");
    EXPECT_EQ(f.view.errorAction, "Try Again");
    EXPECT_EQ(f.view.timeRemaining, "");
    f.at(100);
    f.title.send("Scanning again");
    f.send(MailboxScanStage::reviewAvailable(6, 2400));
    f.at(5000);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::counterLine);
    EXPECT_EQ(f.view.title, "Something went wrong");

    f.fail(std::nullopt);
    EXPECT_FALSE(f.view.showsErrorButton);
    EXPECT_EQ(f.view.title, "Scanning again");
    EXPECT_EQ(f.view.line, "6 of 2,400 emails");
    EXPECT_EQ(f.view.timeRemaining, "About 2 min left");
    EXPECT_TRUE(f.view.showsTimeRemaining);
    f.at(1000);
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::reviewOffer);
}

TEST(ScanProgressPresenter, FinalFailureShowsNoButtonAndAnAnimationEndingMeanwhileSchedulesNothing) {
    PresenterFixture f;
    f.view.inWindow = true;
    f.view.completesAnimations = false;
    f.send(MailboxScanStage::reviewAvailable(1, 10));
    f.at(1000);
    ASSERT_TRUE(f.view.heldCompletion);

    f.fail(ScanErrorState{1, 10, false});
    EXPECT_EQ(f.view.title, "The scan failed");
    EXPECT_EQ(f.view.line, "The scan could not be finished.");
    EXPECT_FALSE(f.view.showsErrorButton);
    std::exchange(f.view.heldCompletion, nullptr)();
    EXPECT_EQ(f.presenter->displayedStep(), DisplayStep::counterLine);
    EXPECT_FALSE(f.presenter->hasPendingStep());
    EXPECT_EQ(f.view.line, "The scan could not be finished.");

    // A cleared failure while none shows changes nothing.
    PresenterFixture quiet;
    quiet.fail(std::nullopt);
    EXPECT_EQ(quiet.view.lastApplyAnimated, std::nullopt);
}

TEST(ScanProgressPresenter, TimeRemainingIsWrittenOnlyWhenItChanges) {
    PresenterFixture f;
    f.send(MailboxScanStage::scanning(0, 2400));
    f.at(1000);
    const int writes = f.view.timeRemainingWrites;
    f.at(100);
    f.send(MailboxScanStage::scanning(1, 2400));
    EXPECT_EQ(f.view.timeRemainingWrites, writes);
}

TEST(ScanProgressPresenter, WorkScheduledForAGonePresenterDoesNothing) {
    PresenterFixture f;
    f.send(MailboxScanStage::scanning(1, 10));
    ASSERT_TRUE(f.presenter->hasPendingStep());
    f.presenter.reset();
    f.at(2000);
    EXPECT_EQ(f.view.line, "");
}

} // namespace
