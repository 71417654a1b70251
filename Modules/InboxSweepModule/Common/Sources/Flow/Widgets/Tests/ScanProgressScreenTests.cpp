#include <InboxSweepModule/Common/Sources/Flow/Widgets/EmailCleanupScanProgressViewController.hpp>

#include <Platform/ModuleKit/Testing/ScriptedModuleController.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Publishers/TestScheduler.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/Tests/StillAnimations.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QVariantAnimation>

#include <cstdlib>
#include <memory>

namespace {

using namespace InboxSweepModule;
using Platform::Concurrency::Duration;
using Platform::Publishers::Never;
using Platform::Publishers::PassthroughSubject;

struct ScreenFixture {
    ScreenFixture() { ::setenv("LANG", "en_US.UTF-8", 1); }

    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<Platform::ModuleKit::Testing::ScriptedModuleController> scan =
        std::make_shared<Platform::ModuleKit::Testing::ScriptedModuleController>();
    PassthroughSubject<MailboxScanStage, Never> stage;
    PassthroughSubject<std::optional<ScanErrorState>, Never> failure;
    int reviews = 0;
    int retries = 0;
    std::shared_ptr<EmailCleanupScanProgressViewModel> viewModel = std::make_shared<EmailCleanupScanProgressViewModel>(
        scan, Platform::ModuleKit::ModuleImage{}, nullptr,
        EmailCleanupScanProgressViewModel::Dependencies{stage.eraseToAnyPublisher(), failure.eraseToAnyPublisher(),
                                                        nullptr, [this] { ++reviews; }, [this] { ++retries; }, nullptr,
                                                        nullptr});
    EmailCleanupScanProgressViewController controller{viewModel,
                                                      [] {
                                                          QImage image(64, 64, QImage::Format_ARGB32);
                                                          image.fill(Qt::blue);
                                                          return image;
                                                      },
                                                      Platform::Publishers::AnyScheduler(scheduler),
                                                      [] { return false; }};
    EmailCleanupScanProgressView& view = controller.rootView();

    void at(std::int64_t ms) { scheduler->advance(Duration::milliseconds(ms)); }
    void reachReviewOffer() {
        view.resize(900, 700);
        controller.viewDidAppear();
        scan->title.send("Scanning your mailbox");
        stage.send(MailboxScanStage::reviewAvailable(10, 10));
        at(1000);
        at(1000);
    }
};

TEST(ScanProgressScreen, BuildsItsElementsWithTheirIdentifiers) {
    ScreenFixture f;
    for (const char* name : {"ScanProgressTitleLabel", "ScanProgressSubtitleLabel", "ScanProgressTimeRemainingLabel",
                             "ScanProgressViewIconImage", "EmailCleanupScan.errorActionButton",
                             "EmailCleanupScan.reviewButton", "EmailCleanupScan.reviewGuidanceLabel"}) {
        EXPECT_NE(f.view.findChild<QWidget*>(name), nullptr) << name;
    }
    EXPECT_EQ(f.view.moduleIconView->pixmap().size(), QSize(200, 200));
    EXPECT_TRUE(f.view.reviewCardView->isHidden());
    EXPECT_TRUE(f.view.errorActionButton->isHidden());
    EXPECT_EQ(f.view.reviewCardView->reviewButton->title(), "Review");
}

TEST(ScanProgressScreen, ReviewOfferShowsTheCardCentredAndReviews) {
    ScreenFixture f;
    f.reachReviewOffer();
    ASSERT_EQ(f.controller.presenter().displayedStep(), DisplayStep::reviewOffer);
    EXPECT_EQ(f.view.titleLabel->stringValue(), "Scanning your mailbox");
    EXPECT_EQ(f.view.lineLabel->stringValue(), "10 of 10 emails");
    EXPECT_FALSE(f.view.reviewCardView->isHidden());
    EXPECT_EQ(f.view.contentView->width(), 700);
    EXPECT_EQ(f.view.reviewCardView->width(), 520);
    EXPECT_DOUBLE_EQ(f.view.centringOffset(), -40);
    f.view.reviewCardView->reviewButton->performClick();
    EXPECT_EQ(f.reviews, 1);
}

TEST(ScanProgressScreen, TheReviewGuidanceTakesAtMostThreeLines) {
    ScreenFixture f;
    f.reachReviewOffer();
    auto& card = *f.view.reviewCardView;
    card.guidanceLabel->setStringValue(QString("word ").repeated(300).trimmed());
    // Room for every line of the text: the label still takes three.
    card.resize(EmailCleanupScanReviewCardView::cardWidth, 2000);
    card.layout()->activate();
    const int line = card.guidanceLabel->fontMetrics().lineSpacing();
    const auto margins = card.guidanceLabel->contentsMargins();
    EXPECT_GT(card.guidanceLabel->height(), 2 * line);
    EXPECT_LE(card.guidanceLabel->height(), 3 * line + margins.top() + margins.bottom());
    EXPECT_DOUBLE_EQ(f.view.centringOffset(), -40);
}

TEST(ScanProgressScreen, ErrorFormsShowTheirTextsAndRetry) {
    ScreenFixture f;
    f.reachReviewOffer();
    f.failure.send(ScanErrorState{1, 10, true});
    f.at(0);
    EXPECT_EQ(f.view.titleLabel->stringValue(), "Something went wrong");
    EXPECT_FALSE(f.view.errorActionButton->isHidden());
    EXPECT_EQ(f.view.errorActionButton->title(), "Try Again");
    EXPECT_TRUE(f.view.reviewCardView->isHidden());
    f.view.errorActionButton->performClick();
    EXPECT_EQ(f.retries, 1);

    f.failure.send(ScanErrorState{1, 10, false});
    f.at(0);
    EXPECT_EQ(f.view.titleLabel->stringValue(), "The scan failed");
    EXPECT_EQ(f.view.lineLabel->stringValue(), "The scan could not be finished.");
    EXPECT_TRUE(f.view.errorActionButton->isHidden());
    const double cardRoom = f.view.reviewCardView->sizeHint().height() + 32;
    EXPECT_DOUBLE_EQ(f.view.centringOffset(), (cardRoom + 24) * 0.5 - 40);

    f.failure.send(std::nullopt);
    f.at(0);
    EXPECT_EQ(f.view.titleLabel->stringValue(), "Scanning your mailbox");
    EXPECT_FALSE(f.view.reviewCardView->isHidden());
}

TEST(ScanProgressScreen, ModalsComeFromTheIconsCentre) {
    ScreenFixture f;
    f.reachReviewOffer();
    const QRect rect = f.controller.modalPresentationRect();
    EXPECT_TRUE(rect.size().isEmpty());
    const QPoint centre = f.view.moduleIconView->mapTo(&f.view, f.view.moduleIconView->rect().center());
    EXPECT_EQ(rect.topLeft(), centre);

    Platform::ModuleKit::ModuleIconTransitionable& transitionable = f.controller;
    EXPECT_EQ(transitionable.transitionIconView(), f.view.moduleIconView);
    EXPECT_EQ(transitionable.transitionGlowView(), f.view.moduleIconGlowView);
    EXPECT_TRUE(transitionable.transitionsIcon() && transitionable.transitionsGlow() &&
                transitionable.transitionsLayout());
}

// Runs every animation of the screen to its end and lets the step's completion come.
void finishAnimations(EmailCleanupScanProgressView& view) {
    for (const char* name : {"line", "lineAlpha", "timeRemaining", "card"}) {
        if (auto* running = view.animations().running(QString::fromLatin1(name))) {
            running->setCurrentTime(running->duration());
        }
    }
    if (auto* running = view.animations().running(*view.contentView, "geometry")) {
        running->setCurrentTime(running->duration());
    }
    Platform::Views::OffscreenApplication::drain();
}

TEST(ScanProgressScreen, OnScreenAStepFadesItsLineInAndCompletesWithItsAnimations) {
    const Platform::Views::Testing::StillAnimations still;
    ScreenFixture f;
    f.view.resize(900, 700);
    Platform::Views::OffscreenApplication::show(f.view);
    f.controller.viewDidAppear();
    f.view.moduleIconOrbitView->stopOrbiting();
    f.stage.send(MailboxScanStage::fetching(40, 100));
    f.at(1000);
    ASSERT_TRUE(f.controller.presenter().isAnimatingStep());
    EXPECT_EQ(f.view.lineLabel->stringValue(), "Loading Found 40 of 100 emails");
    EXPECT_DOUBLE_EQ(f.view.lineOpacity(), 0);
    ASSERT_FALSE(f.view.lineFadeView()->isHidden());

    f.view.animations().running("line")->setCurrentTime(225);
    f.view.animations().running("lineAlpha")->setCurrentTime(225);
    EXPECT_NEAR(f.view.lineOpacity(), 0.25, 0.01) << "half faded in, half shown";
    f.stage.send(MailboxScanStage::fetching(50, 100));
    f.at(100);
    EXPECT_EQ(f.view.lineLabel->stringValue(), "Loading Found 40 of 100 emails") << "held while animating";

    finishAnimations(f.view);
    EXPECT_EQ(f.controller.presenter().displayedStep(), DisplayStep::fetchingLine);
    EXPECT_FALSE(f.controller.presenter().isAnimatingStep());
    EXPECT_DOUBLE_EQ(f.view.lineOpacity(), 1);
    EXPECT_TRUE(f.view.lineFadeView()->isHidden());
    EXPECT_EQ(f.view.lineLabel->stringValue(), "Loading Found 50 of 100 emails") << "refreshed at the end";

    // A failure during the next step: the step still completes, and nothing is scheduled behind the error.
    f.stage.send(MailboxScanStage::scanning(5, 100));
    f.at(100);
    ASSERT_TRUE(f.controller.presenter().isAnimatingStep());
    f.failure.send(ScanErrorState{5, 100, true});
    f.at(0);
    EXPECT_DOUBLE_EQ(f.view.lineOpacity(), 1) << "the error shows at once";
    finishAnimations(f.view);
    EXPECT_EQ(f.controller.presenter().displayedStep(), DisplayStep::fetchedLine);
    EXPECT_FALSE(f.controller.presenter().hasPendingStep());
    EXPECT_EQ(f.view.lineLabel->stringValue(), "The scan was interrupted. Try again to go on from where it stopped.");
}

} // namespace
