/*
 * Checks what a scan progress view model reports, shows and passes on. The first tests feed it by
 * hand: a tree of mail rows, a scripted controller, a failure subject and counting closures
 * surround it, and recorders collect what comes out. The later tests put it over a scanning model
 * whose mail provider answers from a script, so a start, failure, retry or review travels through
 * the controller and orchestrator first. There, deliveries wait in the main scheduler until the
 * test runs it.
 */
#include "ResultsTreeTestSupport.hpp"
#include "ScanningModelTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/Flow/EmailCleanupScanProgressViewModel.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupNodesContainer.hpp>
#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupControllerStatisticsTracker.hpp>
#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupScanningModel.hpp>

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>
#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/ModuleKit/Testing/ScriptedModuleController.hpp>
#include <Platform/Publishers/Empty.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModule::Testing;
using Platform::Publishers::Never;

// One recorded end of a scan, compared as a whole. An empty optional means the view model left
// that value out, which differs from a reported 0.
struct Completion {
    std::string status;
    std::optional<std::int64_t> reason;
    std::optional<std::uint64_t> size;
    std::optional<std::int64_t> foundItems;
    friend bool operator==(const Completion&, const Completion&) = default;
};

class RecordingScanProcessNFR final : public Platform::ModuleKit::ScanProcessNFRTrackerType {
public:
    // Starts are dropped because the tests judge just the end reports.
    void trackScanStart() override {}
    void trackScanCompleted(const std::string& status, std::optional<std::int64_t> reason,
                            std::optional<std::uint64_t> size, std::optional<std::int64_t> foundItems) override {
        completions.push_back({status, reason, size, foundItems});
    }
    std::vector<Completion> completions;
};

struct ViewModelFixture {
    // Declaration order matters: the root is built from the scheduler, the analytics from the
    // host, and the view model from members above it. Destruction runs in reverse, so the view
    // model goes before the members its closures reach through this.
    SchedulerFixture scheduler;
    std::shared_ptr<EmailCleanupRootNode> root = EmailCleanupRootNode::make(referenceDate, scheduler.any);
    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> host =
        std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    std::shared_ptr<EmailCleanupAnalyticsTracker> analytics = std::make_shared<EmailCleanupAnalyticsTracker>(
        host, [] { return std::int64_t{1}; },
        [] { return Platform::Analytics::GmailCleaningEntryPoint::driveTidyTile; },
        [] { return Platform::Analytics::MailConnectEntryPoint::announcement; },
        std::make_shared<Platform::Concurrency::ManualClock>());
    std::shared_ptr<RecordingScanProcessNFR> nfr = std::make_shared<RecordingScanProcessNFR>();
    Platform::Publishers::PassthroughSubject<std::optional<ScanErrorState>, Never> failure;
    // The scanner's review hand-over: the events sent before it ran, per call.
    std::vector<std::size_t> deliveries;
    int retries = 0;
    std::shared_ptr<Platform::ModuleKit::Testing::ScriptedModuleController> controller =
        std::make_shared<Platform::ModuleKit::Testing::ScriptedModuleController>();
    // The stage publisher is Empty, so this fixture delivers no stage; stages are checked over the
    // scanning model further down.
    EmailCleanupScanProgressViewModel viewModel{
        controller,
        {},
        nullptr,
        {
            Platform::Publishers::Empty<MailboxScanStage, Never>().eraseToAnyPublisher(),
            failure.eraseToAnyPublisher(),
            [this] { return root; },
            [this] { deliveries.push_back(host->recorder->events().size()); },
            [this] { ++retries; },
            analytics,
            nfr,
        }};
};

TEST(ScanProgressViewModel, ReportsTheFinishedScansSizeAndDistinctMailsOnce) {
    ViewModelFixture f;
    auto mails = mailsFrom("a@x.com", 2, 999'999);
    f.root->sendersNode()->add({senderRow(mails)});
    f.root->spamNode()->add({senderRow({mails.front()})});
    f.root->draftsNode()->add(
        {std::make_shared<MailNode>(InboxSweepModuleDomain::Fixtures::mail("d").sized(2), MailRowLayout::standalone)});
    // The size adds up rows, so the mail shared by the senders and spam nodes counts twice: 3 x
    // 999'999 + 2 = 2'999'999 bytes, reported as 2 whole megabytes. The item count goes by
    // distinct mail, two from the sender plus the draft, hence 3 and not 4.
    ASSERT_EQ(f.root->totalSizer()->size(), 2'999'999);
    f.viewModel.scanFinished();
    f.viewModel.scanFinished();
    f.viewModel.scanStopped();
    ASSERT_EQ(f.nfr->completions.size(), 1u);
    EXPECT_EQ(f.nfr->completions.front(), (Completion{"ok", std::nullopt, 2, 3}));
}

TEST(ScanProgressViewModel, AStoppedScanIsTheOnlyReport) {
    ViewModelFixture f;
    using Outcome = Platform::ModuleKit::ModuleControllerType::ScanOutcome;
    // The outcome enters through the controller, not by a direct call, which shows that the view
    // model listens to it. A cancelled report carries neither size nor count, and the finish that
    // follows is ignored.
    f.controller->outcomes.send(Outcome::stopped);
    f.controller->outcomes.send(Outcome::finished);
    ASSERT_EQ(f.nfr->completions.size(), 1u);
    EXPECT_EQ(f.nfr->completions.front(), (Completion{"cancelled", std::nullopt, std::nullopt, std::nullopt}));
}

TEST(ScanProgressViewModel, SizesInWholeMegabytes) {
    // A megabyte is 1'000'000 bytes and the remainder is cut off, not rounded: 1'999'999 gives 1.
    // A negative total gives 0 instead of wrapping to a huge unsigned value.
    const std::pair<std::int64_t, std::uint64_t> rows[] = {{999'999, 0}, {1'000'000, 1}, {1'999'999, 1},
                                                           {0, 0},       {-5, 0},        {2'500'000'000, 2500}};
    for (const auto& [bytes, mb] : rows) {
        EXPECT_EQ(EmailCleanupScanProgressViewModel::megabytes(bytes), mb) << bytes;
    }
}

TEST(ScanProgressViewModel, ReviewTracksThenHandsOverEachTime) {
    ViewModelFixture f;
    f.viewModel.startReview();
    f.viewModel.startReview();
    // Each entry is the number of events already recorded when the hand-over ran. Tracking first
    // gives 1 and then 2; handing over first would give 0 and then 1.
    ASSERT_EQ(f.deliveries, (std::vector<std::size_t>{1, 2}));
    const auto& events = f.host->recorder->events();
    EXPECT_EQ(events.front().action, "Review Details");
    EXPECT_EQ(events.front().label2, "first");
    f.viewModel.retryScan();
    EXPECT_EQ(f.retries, 1);
}

TEST(ScanProgressViewModel, WarningFollowsWhetherAFailureShows) {
    ViewModelFixture f;
    std::vector<bool> warnings;
    auto token = f.viewModel.warning().sink([&](bool shown) { warnings.push_back(shown); });
    f.failure.send(std::nullopt);
    f.failure.send(ScanErrorState{1, 2, true});
    f.failure.send(ScanErrorState{1, 2, false});
    f.failure.send(std::nullopt);
    // Four sends give three values: the second error differs only in its last flag, so the warning
    // stays true and isn't repeated.
    EXPECT_EQ(warnings, (std::vector<bool>{false, true, false}));
}

// -- Over a real scanning model: its scanner and the orchestrator the scanner follows.

template <typename T>
using ProviderAnswer = InboxSweepModuleDomain::Testing::ScriptedAnswer<T, InboxSweepModuleDomain::MailProviderError>;

struct ProgressModelFixture : InboxSweepModule::Testing::ScanningModelFixture {
    std::shared_ptr<RecordingScanProcessNFR> nfr = std::make_shared<RecordingScanProcessNFR>();
    std::shared_ptr<EmailCleanupScanProgressViewModel> viewModel =
        EmailCleanupScanProgressViewModel::make(model, nullptr, nfr, {}, nullptr);
    std::vector<MailboxScanStage> stages;
    std::vector<std::optional<ScanErrorState>> failures;
    // Declared last so that it is destroyed first, before the vectors its sinks append to.
    Platform::Publishers::CancellableSet subscriptions;

    ProgressModelFixture() {
        subscriptions.insert(viewModel->stage().sink([this](const MailboxScanStage& s) { stages.push_back(s); }));
        subscriptions.insert(
            viewModel->failure().sink([this](const std::optional<ScanErrorState>& e) { failures.push_back(e); }));
    }
    // Queued deliveries hold the scheduler; running them lets the fixture go.
    ~ProgressModelFixture() { main->run(); }

    // Queues one answer for each of the three questions, so a retry needs another call before it
    // starts.
    void estimate(std::int64_t total) {
        provider->totalMailCountAnswers.enqueue(ProviderAnswer<std::int64_t>::value(total));
        provider->cachedMailCountAnswers.enqueue(ProviderAnswer<std::int64_t>::value(0));
        provider->hasListingWorkAnswers.enqueue(ProviderAnswer<bool>::value(true));
    }
    void failListing() {
        provider->mailListAnswers.enqueue(ProviderAnswer<std::vector<InboxSweepModuleDomain::MailID>>::failure(
            InboxSweepModuleDomain::MailProviderError::failed("network")));
    }
};

TEST(ScanProgressViewModel, RetryReachesTheOrchestratorTheScannerFollows) {
    ProgressModelFixture f;
    f.estimate(45);
    f.failListing();
    f.model->controller()->startScan();
    f.main->run();
    ASSERT_EQ(f.orchestrator->uiState(), ScanUIState::failed(true));
    ASSERT_FALSE(f.failures.empty());
    ASSERT_TRUE(f.failures.back().has_value());
    EXPECT_TRUE(f.failures.back()->canRetry);

    f.estimate(45);
    f.failListing();
    f.viewModel->retryScan();
    // Checked before the scheduler runs: the retry restarts the orchestrator within the call. The
    // second failure no longer offers a retry, so canRetry turns false.
    EXPECT_EQ(f.orchestrator->uiState(), ScanUIState::estimating());
    f.main->run();
    EXPECT_EQ(f.orchestrator->uiState(), ScanUIState::failed(false));
    EXPECT_FALSE(f.failures.back()->canRetry);
}

TEST(ScanProgressViewModel, ReviewEndsTheScanAndTheControllersEndIsReportedOnce) {
    ProgressModelFixture f;
    f.estimate(45);
    f.model->controller()->startScan();
    f.main->run();
    ASSERT_FALSE(f.stages.empty()) << "the scanner's stage reaches the screen";
    EXPECT_EQ(f.stages.front().kind(), MailboxScanStage::Case::fetching);
    f.viewModel->startReview();
    f.main->run();
    ASSERT_EQ(f.nfr->completions.size(), 1u);
    // The review ends the scan as finished, so the status is ok rather than cancelled. With no
    // mail in the tree both numbers are a reported 0, not empty. The second review and the stop
    // below must not add another report.
    EXPECT_EQ(f.nfr->completions.front(), (Completion{"ok", std::nullopt, 0, 0}));
    f.viewModel->startReview();
    f.model->controller()->stopScan();
    f.main->run();
    EXPECT_EQ(f.nfr->completions.size(), 1u);
}

} // namespace
