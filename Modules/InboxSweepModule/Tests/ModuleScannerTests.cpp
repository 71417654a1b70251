/*
 * Checks how the scanner turns the states of a scan into what its surroundings see: folds of the
 * mailbox snapshot, stages, texts, progress, failures, phase records and one completion call. Most
 * tests push states through a scripted source and move a virtual clock, so throttling can be
 * checked to the tenth of a second. A run begins with the estimating state, and states before the
 * first one are ignored. Folds and mail updates are held back to one per 2.5 seconds, while a
 * complete state folds at once. The last test replaces the scripted source with the real
 * orchestrator over a fake provider.
 */
#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/Scan/InboxSweepModuleScanner.hpp>

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>
#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/NFRTelemetry/Testing/RecordingNFRPipelineTracker.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using Platform::Concurrency::Duration;
using Platform::NFRTelemetry::NFRTaskType;
using Entry = Platform::NFRTelemetry::Testing::RecordingNFRPipelineTracker::Entry;
using State = ScanUIState;
using Stage = MailboxScanStage;

const EmailAccount scannerAccount("me@example.com", Platform::Foundation::Date::fromTimeIntervalSince1970(0));

/// A scan source whose states the test sets.
class ScriptedSource final : public ScanStateSource {
public:
    void startScan(const EmailAccount&) override { ++starts; }
    void retryScan() override { ++retries; }
    void stop() override { ++stops; }
    Platform::Publishers::AnyPublisher<State, Platform::Publishers::Never> uiStatePublisher() const override {
        return state.eraseToAnyPublisher();
    }
    std::shared_ptr<MailboxSnapshot> mailboxSnapshot() const override { return snapshot; }
    Platform::Publishers::AnyPublisher<std::vector<Mail>, Platform::Publishers::Never>
    mailStatesDidRefresh() const override {
        return refreshed.eraseToAnyPublisher();
    }
    Platform::Publishers::AnyPublisher<std::vector<MailID>, Platform::Publishers::Never> goneMail() const override {
        return gone.eraseToAnyPublisher();
    }

    // Holds a current value, so whoever subscribes gets the latest state at once, even one sent
    // before the scan started. The two subjects below keep nothing and reach only those already
    // subscribed.
    Platform::Publishers::CurrentValueSubject<State, Platform::Publishers::Never> state{State::idle()};
    Platform::Publishers::PassthroughSubject<std::vector<Mail>, Platform::Publishers::Never> refreshed;
    Platform::Publishers::PassthroughSubject<std::vector<MailID>, Platform::Publishers::Never> gone;
    std::shared_ptr<MailboxSnapshot> snapshot =
        std::make_shared<MailboxSnapshot>(scannerAccount, ExcludedSenderDomains(std::unordered_set<std::string>{}));
    // The calls are just counted. The source does not react to them, so a test must send the
    // resulting states itself.
    int starts = 0;
    int retries = 0;
    int stops = 0;
};

struct ScannerFixture {
    // The body runs after all members below are initialised, so it may use the source, subjects
    // and scheduler although they are declared further down. The dependencies are given by
    // position, and their order must match the struct. The callbacks capture this fixture, which
    // therefore must not be copied or moved.
    ScannerFixture() {
        InboxSweepModuleScanner::Dependencies dependencies{
            source,
            scannerAccount,
            listed.eraseToAnyPublisher(),
            any,
            any,
            [this](const std::shared_ptr<MailboxSnapshot>&) { folds.push_back(seconds()); },
            [this](const std::vector<Mail>& mails) { refreshedBatches.push_back(mails); },
            [this](const std::vector<MailID>& ids) { goneBatches.push_back(ids); },
            phases,
            [this] { ++runCosts; },
        };
        scanner = InboxSweepModuleScanner::make(std::move(dependencies));
        // Subscribed before any scan starts, so the lists also contain the values published on
        // subscription. The stage test counts those.
        subscriptions.push_back(scanner->scanFailure().sink([this](const auto& f) { failures.push_back(f); }));
        subscriptions.push_back(scanner->reportedStage().sink([this](const auto& s) { stages.push_back(s); }));
    }

    void start() {
        // The completion passed here is what the framework waits for; how often it runs is one of
        // the main things checked.
        auto publishers = scanner->startScan([this] { ++completions; });
        subscriptions.push_back(publishers.title.sink([this](const std::string& t) { titles.push_back(t); }));
        subscriptions.push_back(publishers.subtitle.sink([this](const std::string& t) { subtitles.push_back(t); }));
        subscriptions.push_back(publishers.progress.sink([this](float p) { progress.push_back(p); }));
    }
    void send(State state) {
        // Sends the state and then runs the work already due without moving the clock, so the
        // state's effects are visible when the call returns.
        source->state.send(state);
        scheduler->advance(Duration::zero());
    }
    void advance(double by) { scheduler->advance(Duration::seconds(by)); }
    // Virtual time since the clock's origin, recorded with each fold so that tests can compare
    // exact moments.
    [[nodiscard]] double seconds() const {
        return (scheduler->now() - Platform::Publishers::Scheduler::Instant{}).toSeconds();
    }

    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    Platform::Publishers::AnyScheduler any{scheduler};
    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
    Platform::Publishers::PassthroughSubject<std::int64_t, Platform::Publishers::Never> listed;
    std::shared_ptr<Platform::NFRTelemetry::Testing::RecordingNFRPipelineTracker> phases =
        std::make_shared<Platform::NFRTelemetry::Testing::RecordingNFRPipelineTracker>();
    std::shared_ptr<InboxSweepModuleScanner> scanner;
    std::vector<double> folds;
    std::vector<std::vector<Mail>> refreshedBatches;
    std::vector<std::vector<MailID>> goneBatches;
    std::vector<std::optional<ScanErrorState>> failures;
    std::vector<std::optional<Stage>> stages;
    std::vector<std::string> titles, subtitles;
    std::vector<float> progress;
    int runCosts = 0;
    int completions = 0;
    // Declared last and so destroyed first: the sinks are gone before the lists they append to.
    std::vector<Platform::Publishers::AnyCancellable> subscriptions;
};

TEST(ModuleScanner, StatesBeforeTheFirstEstimatingChangeNothing) {
    ScannerFixture f;
    // Sent before the start, this state is still the source's current value when the scanner
    // subscribes. It stands for a leftover of an earlier scan and must not complete the new one.
    f.source->state.send(State::complete(9));
    f.start();
    f.advance(10);
    EXPECT_EQ(f.source->starts, 1);
    EXPECT_TRUE(f.folds.empty());
    EXPECT_EQ(f.completions, 0);
    EXPECT_EQ(f.runCosts, 0);
}

TEST(ModuleScanner, FoldsAtMostOncePerIntervalAndCompleteFoldsAtOnce) {
    // The clock reads 1 when 10 and 20 arrive, so both share the fold due at 0 + 2.5. At 3 the
    // value 30 arrives and waits for 2.5 + 2.5 = 5. At 6 the value 40 is given a fold for 7.5, but
    // the scan completes at 7 and folds there and then.
    ScannerFixture f;
    f.start();
    f.send(State::estimating());
    f.send(State::counting(0, 100));
    f.advance(1);
    f.send(State::partialReviewable(10, 100));
    f.send(State::partialReviewable(20, 100));
    f.advance(2);
    f.send(State::partialReviewable(30, 100));
    f.advance(3);
    EXPECT_EQ(f.folds, (std::vector<double>{0, 2.5, 5}));

    f.send(State::partialReviewable(40, 100));
    f.advance(1);
    f.send(State::complete(100));
    EXPECT_EQ(f.folds, (std::vector<double>{0, 2.5, 5, 7})) << "complete folds at once";
    // Goes well past 7.5, where the pending fold would have run.
    f.advance(10);
    EXPECT_EQ(f.folds.size(), 4u) << "the scheduled fold was cancelled";
    EXPECT_EQ(f.completions, 1);
    EXPECT_EQ(f.runCosts, 1);
}

TEST(ModuleScanner, PhasesCompletionAndRunCostOncePerRun) {
    ScannerFixture f;
    f.start();
    f.send(State::estimating());
    f.send(State::counting(0, 40));
    // The listing reaches the total of 40, which is the count recorded when the listing phase
    // finishes.
    f.listed.send(40);
    f.advance(0);
    f.send(State::counting(5, 40));
    f.send(State::partialReviewable(5, 40));
    f.send(State::complete(40));
    f.send(State::estimating()); // a retry on the same subscriptions is a new run
    f.send(State::complete(40));
    // A second complete in the same run is ignored: it adds neither a run cost nor a phase entry,
    // and 41 appears nowhere below.
    f.send(State::complete(41));
    // The completion is used up by the first run, while the run cost is counted for each run, the
    // retry included.
    EXPECT_EQ(f.completions, 1);
    EXPECT_EQ(f.runCosts, 2);
    EXPECT_EQ(f.phases->entries(), (std::vector<Entry>{
                                       {Entry::Step::started, NFRTaskType::listing, std::nullopt},
                                       {Entry::Step::finished, NFRTaskType::listing, 40},
                                       {Entry::Step::started, NFRTaskType::details, std::nullopt},
                                       {Entry::Step::finished, NFRTaskType::details, 40},
                                       // The second run completed without partial results: no details start.
                                       {Entry::Step::finished, NFRTaskType::listing, 40},
                                       {Entry::Step::finished, NFRTaskType::details, 40},
                                   }));
}

TEST(ModuleScanner, FailuresCarryTheirCountAndSurface) {
    ScannerFixture f;
    f.start();
    f.send(State::estimating());
    f.send(State::failed(true));
    // No count was reached before this failure, so both numbers are 0. The third value repeats the
    // flag given to failed(). The surface is the scan screen, because the completion has not been
    // called yet.
    EXPECT_EQ(f.failures.back(), (ScanErrorState{0, 0, true, ScanErrorState::Surface::scanScreen}));
    EXPECT_EQ(f.completions, 0);
    // A failed run costs as much as a completed one, but it does not call the completion.
    EXPECT_EQ(f.runCosts, 1);

    f.send(State::estimating());
    // A new run clears the failure with an empty value, so an old error does not stay visible
    // during a retry.
    EXPECT_EQ(f.failures.back(), std::nullopt);
    f.send(State::partialReviewable(30, 90));
    // Hands over the partial results and calls the completion early. From here on the user is past
    // the scan screen, and a later failure belongs to the data manager.
    f.scanner->deliverForReview();
    EXPECT_EQ(f.completions, 1);
    f.send(State::failed(false));
    // The counts are those of the last partial result, 30 of 90.
    EXPECT_EQ(f.failures.back(), (ScanErrorState{30, 90, false, ScanErrorState::Surface::dataManager}));
    // Differs in the surface alone, which proves that equality takes the surface into account and
    // that the check above is not met by the wrong one.
    EXPECT_NE((ScanErrorState{30, 90, false, ScanErrorState::Surface::scanScreen}), f.failures.back());

    f.send(State::stopped());
    EXPECT_EQ(f.failures.back(), (ScanErrorState{30, 90, false, ScanErrorState::Surface::dataManager}))
        << "a stop publishes no failure";
    // One cost for each of the two runs; the stop after the second failure adds none.
    EXPECT_EQ(f.runCosts, 2);
}

TEST(ModuleScanner, StopScanOnlyWhileTheFrameworkWaits) {
    ScannerFixture f;
    // Without a stored completion nobody is waiting for a scan, so the call does not reach the
    // source.
    f.scanner->stopScan();
    EXPECT_EQ(f.source->stops, 0);
    f.start();
    f.scanner->stopScan();
    f.scanner->stopScan();
    EXPECT_EQ(f.source->stops, 2) << "the completion stays stored";
    f.send(State::estimating());
    // Completing uses up the stored completion, even with 0 mails, so the stop that follows is
    // ignored.
    f.send(State::complete(0));
    f.scanner->stopScan();
    EXPECT_EQ(f.source->stops, 2);
}

TEST(ModuleScanner, StagesTextsAndProgress) {
    // The texts below are compared in English, so the language is set for the length of the test.
    InboxSweepModule::Testing::Language language("en_US.UTF-8");
    ScannerFixture f;
    f.start();
    EXPECT_EQ(f.titles, std::vector<std::string>{"Scanning your mailbox"});
    f.send(State::estimating());
    f.send(State::counting(0, 100));
    f.listed.send(40);
    f.advance(0);
    // More ids than the total of 100; the stage shows 100 of 100 and not 140.
    f.listed.send(140);
    f.advance(0);
    f.send(State::partialReviewable(50, 100));
    f.send(State::complete(100));
    // The subscription, the start and the estimate each give no stage; listing beyond the total stops at it.
    EXPECT_EQ(f.stages,
              (std::vector<std::optional<Stage>>{std::nullopt, std::nullopt, std::nullopt, Stage::fetching(0, 100),
                                                 Stage::fetching(40, 100), Stage::fetching(100, 100),
                                                 Stage::reviewAvailable(50, 100), Stage::reviewAvailable(100, 100)}));
    EXPECT_EQ(f.subtitles.back(), "100 of 100 emails");
    // The last three subtitles belong to the full listing, the partial result and the completion,
    // so the third from the end is the listing text.
    EXPECT_EQ(f.subtitles.at(f.subtitles.size() - 3), "Loading Found 100 of 100 emails");
    // Progress may stand still but must not fall, also where one phase gives way to the next.
    for (std::size_t i = 1; i < f.progress.size(); ++i) {
        EXPECT_GE(f.progress[i], f.progress[i - 1]);
    }
    EXPECT_FLOAT_EQ(f.progress.back(), 1.0F);

    struct Case {
        std::optional<Stage> stage;
        float progress;
    };
    // Fetching fills the first 0.15 of the bar and scanning the rest: 50 of 100 fetched is 0.5 *
    // 0.15 = 0.075, and 50 of 100 scanned is 0.15 + 0.5 * 0.85 = 0.575. A total of 0 must not be
    // divided by: it gives 0 while fetching and 1 while scanning.
    const Case cases[] = {
        {std::nullopt, 0},          {Stage::fetching(50, 100), 0.075F}, {Stage::fetching(5, 0), 0},
        {Stage::scanning(0, 0), 1}, {Stage::scanning(50, 100), 0.575F}, {Stage::reviewAvailable(100, 100), 1},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(InboxSweepModuleScanner::progress(c.stage), c.progress);
    }
    EXPECT_EQ(InboxSweepModuleScanner::stageText(std::nullopt), "");
    // Counts alone give no stage; a scan part must be known as well. With the part for loading
    // details, the pair 1 of 2 is used and the 9 has no effect.
    EXPECT_EQ(InboxSweepModuleScanner::stage(ScanCount{1, 2}, 9, false, std::nullopt), std::nullopt);
    EXPECT_EQ(
        InboxSweepModuleScanner::stage(ScanCount{1, 2}, 9, false, InboxSweepModuleScanner::ScanPart::loadingDetails),
        Stage::scanning(1, 2));
}

TEST(ModuleScanner, RefreshedAndGoneMailsGoOverOncePerWindow) {
    ScannerFixture f;
    f.start();
    // Converts the fixture's mail to a Mail, so that a braced list of the results can be sent as a
    // batch.
    const auto mail = [](const char* id) { return Mail(Fixtures::mail(id)); };
    // Opens the window for refreshed mails at 0. Later batches at 1 and 2 join it without
    // extending it, so all four mails go over together at 2.5, in the order they arrived.
    f.source->refreshed.send({mail("a")});
    f.advance(1);
    f.source->refreshed.send({mail("b"), mail("c")});
    // Gone mails have a window of their own. It opens at 1 and ends at 3.5, which is why nothing
    // has gone over yet at 2.5.
    f.source->gone.send({MailID("x")});
    f.advance(1);
    f.source->refreshed.send({mail("d")});
    f.advance(0.4);
    // The clock reads 2.4, just short of the end of the window.
    EXPECT_TRUE(f.refreshedBatches.empty());
    f.advance(0.1);
    ASSERT_EQ(f.refreshedBatches.size(), 1u);
    std::vector<std::string> ids;
    for (const auto& m : f.refreshedBatches[0]) {
        ids.push_back(m.id().rawValue());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(f.goneBatches.empty());
    f.advance(1);
    EXPECT_EQ(f.goneBatches, (std::vector<std::vector<MailID>>{{MailID("x")}}));
}

// A missing count is not the same as a count of 0 of 0, and a difference in the second number
// alone is enough to make two pairs unequal.
TEST(ModuleScanner, ACountPairEqualsOnlyAnEqualPair) {
    const std::optional<ScanCount> none;
    EXPECT_EQ(none, std::optional<ScanCount>());
    EXPECT_NE(none, std::optional<ScanCount>(ScanCount{0, 0}));
    EXPECT_EQ(std::optional<ScanCount>(ScanCount{1, 2}), std::optional<ScanCount>(ScanCount{1, 2}));
    EXPECT_NE(std::optional<ScanCount>(ScanCount{1, 2}), std::optional<ScanCount>(ScanCount{1, 3}));
}

TEST(ModuleScanner, ARealScanOfTwoThousandMailsOnlyMovesForward) {
    InboxSweepModule::Testing::Language language("en_US.UTF-8");
    auto scheduler = std::make_shared<Platform::Publishers::TestScheduler>();
    Platform::Publishers::AnyScheduler any(scheduler);
    auto provider = std::make_shared<InboxSweepModuleDomain::Testing::FakeMailProvider>();
    using namespace InboxSweepModuleDomain::Testing;
    // The account has 2'000 mails, none of them cached, and listing is still to be done, so the
    // scan has to go through both listing and details.
    provider->totalMailCountAnswers.enqueue(ScriptedAnswer<std::int64_t, MailProviderError>::value(2'000));
    provider->cachedMailCountAnswers.enqueue(ScriptedAnswer<std::int64_t, MailProviderError>::value(0));
    provider->hasListingWorkAnswers.enqueue(ScriptedAnswer<bool, MailProviderError>::value(true));
    std::vector<MailID> ids;
    for (int n = 0; n < 2'000; ++n) {
        ids.emplace_back("m" + std::to_string(n));
    }
    provider->mailListAnswers.enqueue(ScriptedAnswer<std::vector<MailID>, MailProviderError>::value(ids));
    // 100 answers of 20 mails cover all ids without gaps or overlap: batch 3, for instance, holds
    // m60 to m79. The remainder by 7 spreads the mails over the senders s0 to s6.
    for (int batch = 0; batch < 100; ++batch) {
        std::vector<Mail> mails;
        for (int n = batch * 20; n < batch * 20 + 20; ++n) {
            mails.push_back(Fixtures::mail("m" + std::to_string(n)).from("s" + std::to_string(n % 7) + "@x.com"));
        }
        provider->mailDetailsAnswers.enqueue(ScriptedAnswer<std::vector<Mail>, MailProviderError>::value(mails));
    }
    ScanOrchestrator::EventSubject events;
    std::vector<EmailCleanupDomainEvent::Case> kinds;
    // The subscription is kept in a variable so that it lasts until the end of the test; the same
    // goes for the progress sink below.
    auto e = events.sink([&](const EmailCleanupDomainEvent& event) { kinds.push_back(event.kind()); });
    Platform::Publishers::PassthroughSubject<std::monostate, Platform::Publishers::Never> listingWork;
    auto orchestrator = ScanOrchestrator::make(
        provider, events, ExcludedSenderDomains(std::unordered_set<std::string>{}), any, {},
        listingWork.eraseToAnyPublisher(), any, std::make_shared<Platform::LogKit::Testing::RecordingLogKit>());
    int folds = 0;
    Platform::Publishers::PassthroughSubject<std::int64_t, Platform::Publishers::Never> listed;
    // The callbacks for refreshed and gone mails are left empty and there is no phase tracker; the
    // scan has to finish without them.
    auto scanner = InboxSweepModuleScanner::make({orchestrator,
                                                  scannerAccount,
                                                  listed.eraseToAnyPublisher(),
                                                  any,
                                                  any,
                                                  [&](const auto&) { ++folds; },
                                                  {},
                                                  {},
                                                  nullptr,
                                                  [] {}});
    int completions = 0;
    auto publishers = scanner->startScan([&] { ++completions; });
    std::vector<float> progress;
    auto p = publishers.progress.sink([&](float value) { progress.push_back(value); });
    // All answers are ready at once, so one second of virtual time is enough for the whole scan.
    scheduler->advance(Duration::seconds(std::int64_t{1}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(orchestrator->uiState(), State::complete(2'000));
    // Partial results are announced once, not once per batch, and the completion comes after them.
    EXPECT_EQ(kinds, (std::vector{EmailCleanupDomainEvent::Case::partialResultsAvailable,
                                  EmailCleanupDomainEvent::Case::scanCompleted}));
    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], progress[i - 1]);
    }
    EXPECT_FLOAT_EQ(progress.back(), 1.0F);
    // The number of folds depends on how the work falls into the interval, so the test asks only
    // for at least one.
    EXPECT_GE(folds, 1);
}

} // namespace
