#include <ScreenWipeMode/Common/Sources/Overlay/NoModuleAvailability.hpp>
#include <ScreenWipeMode/Common/Sources/Presenter/ScreenCleaningOverlayPresenter.hpp>
#include <ScreenWipeMode/Testing/InputSuppressionFakes.hpp>
#include <ScreenWipeMode/Testing/OverlayPresenterFakes.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace ScreenWipeMode;
using namespace std::chrono_literals;
using Platform::Concurrency::MainRunLoop;
using Platform::Publishers::CurrentValueSubject;
using Platform::Publishers::Never;
using Platform::Publishers::TestScheduler;
using Platform::Views::Rect;
using testing::ElementsAre;
using Testing::FakeCoverFactory;
using Testing::FakeCoverRecord;
using Testing::FakeScreenListing;
using testing::IsEmpty;
using Testing::RecordingHost;
using Testing::RecordingPolicyHost;
using Displays = std::vector<ScreenCleaningDisplay>;

ListedScreen screen(std::string number, double x = 0) {
    return {std::move(number), Rect(x, 0, 1440, 900)};
}

bool endsOrderedOutAndClosed(const FakeCoverRecord& cover) {
    const auto& calls = cover.calls;
    return calls.size() >= 2 && calls[calls.size() - 2] == "out" && calls.back() == "close";
}

struct PresenterFixture {
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> logKit =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<TestScheduler> scheduler = std::make_shared<TestScheduler>();
    std::shared_ptr<Platform::Publishers::NotificationCenter> center = Platform::Publishers::NotificationCenter::make();
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    std::shared_ptr<RecordingPolicyHost> policyHost = std::make_shared<RecordingPolicyHost>();
    std::shared_ptr<FakeScreenListing> screens = std::make_shared<FakeScreenListing>();
    std::shared_ptr<FakeCoverFactory> covers = std::make_shared<FakeCoverFactory>();
    CurrentValueSubject<std::int64_t> seconds{120};
    CurrentValueSubject<HeldExitKeys> keys{HeldExitKeys{}};
    std::shared_ptr<ScreenCleaningOverlayPresenter> presenter;
    std::vector<Displays> sent;
    Platform::Publishers::AnyCancellable subscription;

    PresenterFixture() {
        screens->listed = {screen("2"), screen("1", 1440)};
        presenter = ScreenCleaningOverlayPresenter::make({
            .messageProvider = {std::make_shared<NoModuleAvailability>(),
                                ScreenCleaningOverlayMessageProvider::randomDraw()},
            .secondsRemaining = seconds.eraseToAnyPublisher(),
            .heldExitKeys = keys.eraseToAnyPublisher(),
            .host = host,
            .policyHost = policyHost,
            .notificationCenter = center.get(),
            .scheduler = scheduler,
            .screens = screens,
            .covers = covers,
            .log = Platform::LogKit::LogCategory("ScreenWipeMode", logKit),
        });
        subscription = presenter->displays().sink([this](const Displays& displays) { sent.push_back(displays); });
    }

    // Deliveries still queued hold the scheduler that holds them.
    ~PresenterFixture() { scheduler->advance(); }
    PresenterFixture(const PresenterFixture&) = delete;
    PresenterFixture& operator=(const PresenterFixture&) = delete;

    void changeScreens(std::vector<ListedScreen> listed) {
        screens->listed = std::move(listed);
        center->post(applicationDidChangeScreenParametersNotification);
        MainRunLoop::main().runUntilIdle();
    }
    [[nodiscard]] const FakeCoverRecord& cover(std::size_t index) const { return *covers->made.at(index); }
    [[nodiscard]] int activations() const {
        return static_cast<int>(std::count(host->calls.begin(), host->calls.end(), "activate"));
    }
    [[nodiscard]] std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& line : logKit->lines()) {
            texts.push_back(line.message);
        }
        return texts;
    }
};

TEST(ScreenCleaningOverlayPresenter, CoversEveryScreenAndHandsTheForegroundBackHalfASecondLater) {
    PresenterFixture f;
    f.presenter->present();
    ASSERT_EQ(f.covers->made.size(), 2u);
    const CoverViewState intro{
        ScreenWipeModeStrings::text(ScreenWipeModeStrings::overlayMessageGeneral), std::nullopt, {}, true};
    for (const auto& made : f.covers->made) {
        EXPECT_EQ(made->madeWith, intro);
        EXPECT_TRUE(made->fadedIn);
        EXPECT_EQ(made->behavior, newCoverCollectionBehavior);
    }
    EXPECT_EQ(f.cover(0).frame, Rect(0, 0, 1440, 900));
    EXPECT_EQ(f.cover(1).frame, Rect(1440, 0, 1440, 900));
    EXPECT_TRUE(f.cover(0).key);
    EXPECT_FALSE(f.cover(1).key);
    EXPECT_THAT(f.sent, ElementsAre(Displays{}, Displays{{"2", true}, {"1", false}}));
    EXPECT_THAT(*f.policyHost->calls, ElementsAre("policy 1"));
    EXPECT_EQ(f.activations(), 1);

    f.scheduler->advance(499ms);
    EXPECT_EQ(f.cover(0).behavior, newCoverCollectionBehavior);
    f.scheduler->advance(1ms);
    EXPECT_EQ(f.cover(0).behavior, handedBackCollectionBehavior);
    EXPECT_EQ(f.cover(1).behavior, handedBackCollectionBehavior);
    EXPECT_THAT(*f.policyHost->calls, ElementsAre("policy 1", "policy 0"));
    EXPECT_EQ(f.activations(), 2);
    EXPECT_THAT(f.cover(0).calls, ElementsAre("behavior 80", "fade in", "key", "behavior 337", "key"));

    // A second present() while covering changes nothing.
    f.presenter->present();
    f.scheduler->advance(1s);
    EXPECT_EQ(f.covers->made.size(), 2u);
    EXPECT_EQ(f.sent.size(), 2u);
    EXPECT_THAT(*f.policyHost->calls, ElementsAre("policy 1", "policy 0"));
}

TEST(ScreenCleaningOverlayPresenter, FollowsScreensThatComeAndGo) {
    PresenterFixture f;
    f.presenter->present();
    f.scheduler->advance(500ms);

    // Added: a new cover at 80 until its own handback; the policy is left alone.
    f.changeScreens({screen("2"), screen("1", 1440), screen("3", 2880)});
    ASSERT_EQ(f.covers->made.size(), 3u);
    EXPECT_EQ(f.cover(2).frame, Rect(2880, 0, 1440, 900));
    EXPECT_EQ(f.cover(2).behavior, newCoverCollectionBehavior);
    EXPECT_THAT(f.sent.back(), ElementsAre(ScreenCleaningDisplay{"2", true}, ScreenCleaningDisplay{"1", false},
                                           ScreenCleaningDisplay{"3", false}));
    EXPECT_EQ(f.cover(1).calls.back(), "front");
    f.scheduler->advance(500ms);
    EXPECT_EQ(f.cover(2).behavior, handedBackCollectionBehavior);
    EXPECT_THAT(*f.policyHost->calls, ElementsAre("policy 1", "policy 0"));

    // Removed: its cover goes, the others stay.
    f.changeScreens({screen("2"), screen("3", 2880)});
    EXPECT_TRUE(f.cover(1).closed);
    EXPECT_TRUE(endsOrderedOutAndClosed(f.cover(1)));
    EXPECT_FALSE(f.cover(0).closed);
    EXPECT_THAT(f.sent.back(), ElementsAre(ScreenCleaningDisplay{"2", true}, ScreenCleaningDisplay{"3", false}));

    // The primary unplugged: the next screen is primary and its cover is made key.
    f.changeScreens({screen("3", 2880)});
    EXPECT_THAT(f.sent.back(), ElementsAre(ScreenCleaningDisplay{"3", true}));
    EXPECT_TRUE(f.cover(2).key);
    EXPECT_EQ(f.covers->made.size(), 3u);

    // No screens left: every cover closes and the list is empty.
    f.changeScreens({});
    EXPECT_TRUE(f.cover(2).closed);
    EXPECT_THAT(f.sent.back(), IsEmpty());
}

// The host brings the primary display's cover forward whenever the application must be: it learns which cover
// that is as the covers are made, and that there is none once they go.
TEST(ScreenCleaningOverlayPresenter, TellsTheHostWhichCoverIsThePrimaryOne) {
    PresenterFixture f;
    const auto primaryRecord = [&]() -> std::shared_ptr<FakeCoverRecord> {
        const auto* cover = dynamic_cast<const Testing::FakeCover*>(f.host->primaryCover);
        return cover != nullptr ? cover->record() : nullptr;
    };
    f.presenter->present();
    EXPECT_EQ(primaryRecord(), f.covers->made.at(0));

    f.changeScreens({screen("1", 1440), screen("3", 2880)});
    EXPECT_EQ(primaryRecord(), f.covers->made.at(1));
    f.changeScreens({screen("4")});
    EXPECT_EQ(primaryRecord(), f.covers->made.back());
    f.changeScreens({});
    EXPECT_EQ(f.host->primaryCover, nullptr);

    f.changeScreens({screen("2")});
    EXPECT_EQ(primaryRecord(), f.covers->made.back());
    f.presenter->dismiss();
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(f.host->primaryCover, nullptr);
}

TEST(ScreenCleaningOverlayPresenter, AScreenEventThatChangesNothingAsksForwardAgainAndPostponesTheHandback) {
    PresenterFixture f;
    f.presenter->present();
    f.scheduler->advance(300ms);
    f.changeScreens(f.screens->listed);
    EXPECT_EQ(f.covers->made.size(), 2u);
    EXPECT_EQ(f.sent.size(), 2u);
    EXPECT_EQ(f.activations(), 2);
    EXPECT_EQ(f.cover(0).calls.back(), "key");
    f.scheduler->advance(200ms);
    EXPECT_EQ(f.cover(0).behavior, newCoverCollectionBehavior);
    EXPECT_THAT(*f.policyHost->calls, ElementsAre("policy 1"));
    f.scheduler->advance(300ms);
    EXPECT_EQ(f.cover(0).behavior, handedBackCollectionBehavior);
    EXPECT_THAT(*f.policyHost->calls, ElementsAre("policy 1", "policy 0"));
}

TEST(ScreenCleaningOverlayPresenter, DismissWithinHalfASecondRestoresThePolicyItself) {
    PresenterFixture f;
    f.policyHost->policy = prohibitedActivationPolicy;
    f.presenter->present();
    f.scheduler->advance(200ms);
    f.presenter->dismiss();
    f.scheduler->advance(1s);
    EXPECT_THAT(*f.policyHost->calls, ElementsAre("policy 1", "policy 2", "restore main window"));
    for (const auto& made : f.covers->made) {
        EXPECT_EQ(made->behavior, newCoverCollectionBehavior);
        EXPECT_TRUE(endsOrderedOutAndClosed(*made));
    }
    EXPECT_EQ(f.activations(), 2);
    EXPECT_THAT(f.sent.back(), IsEmpty());
    EXPECT_FALSE(f.presenter->isCovering());

    // Dismissed, nothing follows the screens, and a second dismiss does nothing; an empty list is sent every time.
    f.changeScreens({screen("5")});
    f.presenter->dismiss();
    EXPECT_EQ(f.covers->made.size(), 2u);
    EXPECT_EQ(f.sent.size(), 3u);

    // Presented again: the policy is saved again and a new set of covers made.
    f.presenter->present();
    f.presenter->dismiss();
    EXPECT_EQ(f.covers->made.size(), 3u);
    EXPECT_THAT(f.sent, ElementsAre(Displays{}, Displays{{"2", true}, {"1", false}}, Displays{}, Displays{{"5", true}},
                                    Displays{}));
    EXPECT_THAT(*f.policyHost->calls, ElementsAre("policy 1", "policy 2", "restore main window", "policy 1", "policy 2",
                                                  "restore main window"));
}

TEST(ScreenCleaningOverlayPresenter, DismissFromAnotherThreadUncoversOnTheMainThread) {
    PresenterFixture f;
    f.presenter->present();
    std::thread([&] { f.presenter->dismiss(); }).join();
    EXPECT_FALSE(f.cover(0).closed);
    MainRunLoop::main().runUntilIdle();
    EXPECT_TRUE(f.cover(0).closed);
    EXPECT_THAT(*f.policyHost->calls, ElementsAre("policy 1", "policy 0", "restore main window"));
    EXPECT_THAT(f.sent.back(), IsEmpty());
}

TEST(ScreenCleaningOverlayPresenter, ReleasingItHandsASavedPolicyBack) {
    PresenterFixture f;
    f.presenter->present();
    f.presenter.reset();
    f.scheduler->advance(1s);
    EXPECT_THAT(*f.policyHost->calls, ElementsAre("policy 1", "policy 0"));
    EXPECT_FALSE(f.covers->made.front()->closed);
}

TEST(ScreenCleaningOverlayPresenter, FinishIntroRevealsTheTextOnceAndOnlyDuringTheIntro) {
    PresenterFixture f;
    f.presenter->finishIntro();
    f.presenter->present();
    f.presenter->finishIntro();
    f.presenter->finishIntro();
    for (const auto& made : f.covers->made) {
        EXPECT_THAT(made->copyFades, ElementsAre(ScreenCleaningOverlayPresenter::copyFadeInSeconds));
    }
    EXPECT_EQ(ScreenCleaningOverlayPresenter::copyFadeInSeconds, 0.067);

    // A cover made after the intro shows its text at once and appears without a fade.
    f.changeScreens({screen("2"), screen("1", 1440), screen("4", 2880)});
    EXPECT_FALSE(f.cover(2).madeWith.hidesCopy);
    EXPECT_FALSE(f.cover(2).fadedIn);
    EXPECT_THAT(f.cover(2).calls, ElementsAre("behavior 80", "front"));

    f.presenter->dismiss();
    f.presenter->finishIntro();
    EXPECT_THAT(f.cover(2).copyFades, IsEmpty());
}

TEST(ScreenCleaningOverlayPresenter, ForwardsTheCountdownAndTheHeldKeysToEveryCover) {
    PresenterFixture f;
    f.presenter->present();
    f.scheduler->advance();
    f.seconds.send(75);
    f.keys.send(HeldExitKeys::command());
    f.keys.send(HeldExitKeys::command());
    f.scheduler->advance();
    for (const auto& made : f.covers->made) {
        EXPECT_THAT(made->shownSeconds, ElementsAre(120, 75));
        EXPECT_EQ(made->heldKeys, HeldExitKeys::command());
        EXPECT_EQ(made->heldKeyRedraws, 1);
    }
    // A new cover starts from the latest values.
    f.changeScreens({screen("2"), screen("1", 1440), screen("7", 2880)});
    EXPECT_EQ(f.cover(2).madeWith.secondsRemaining, 75);
    EXPECT_EQ(f.cover(2).madeWith.heldKeys, HeldExitKeys::command());

    // After dismiss the values are forgotten and no longer forwarded.
    f.presenter->dismiss();
    f.seconds.send(10);
    f.scheduler->advance();
    EXPECT_THAT(f.cover(0).shownSeconds, ElementsAre(120, 75));
    f.presenter->present();
    EXPECT_EQ(f.cover(3).madeWith.secondsRemaining, std::nullopt);
    EXPECT_EQ(f.cover(3).madeWith.heldKeys, HeldExitKeys{});
}

TEST(ScreenCleaningOverlayPresenter, LogsSnapshotsWithCoversInIdOrderAndSkipsScreensWithoutANumber) {
    PresenterFixture f;
    f.screens->listed = {screen("9"), {std::nullopt, Rect(0, 0, 10, 10)}, screen("10", 1440)};
    f.screens->applicationActive = false;
    f.presenter->present();
    f.scheduler->advance(500ms);
    EXPECT_EQ(f.covers->made.size(), 2u);
    EXPECT_THAT(f.sent.back(), ElementsAre(ScreenCleaningDisplay{"9", true}, ScreenCleaningDisplay{"10", false}));
    EXPECT_THAT(
        f.messages(),
        ElementsAre("A screen reported no number and cannot be covered",
                    "Covers before the application was asked forward, policy accessory, app active false, separate "
                    "spaces false",
                    "Cover on display 10, primary false, visible true, key false, on active space true",
                    "Cover on display 9, primary true, visible true, key false, on active space true",
                    "Covers a moment after the application was asked forward, policy accessory, app active false, "
                    "separate spaces false",
                    "Cover on display 10, primary false, visible true, key false, on active space true",
                    "Cover on display 9, primary true, visible true, key true, on active space true",
                    "Covers after the foreground was taken back, policy regular, app active false, separate spaces "
                    "false",
                    "Cover on display 10, primary false, visible true, key false, on active space true",
                    "Cover on display 9, primary true, visible true, key true, on active space true"));
}

TEST(ScreenCleaningOverlayPresenter, WithoutANumberedPrimaryNoCoverIsMadeKeyButTheAppIsActivated) {
    PresenterFixture f;
    f.screens->listed = {{std::nullopt, Rect(0, 0, 10, 10)}, screen("3")};
    f.presenter->present();
    EXPECT_THAT(f.sent.back(), ElementsAre(ScreenCleaningDisplay{"3", false}));
    EXPECT_FALSE(f.cover(0).key);
    EXPECT_EQ(f.activations(), 1);
}

} // namespace
