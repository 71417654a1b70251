#include <InboxSweepModule/Common/Sources/Scan/ScanOrchestrator.hpp>

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>
#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModuleDomain::Testing::FakeMailProvider;
using Platform::Concurrency::Duration;
using UIState = ScanUIState;
using Kind = EmailCleanupDomainEvent::Case;

template <typename T> using Answer = InboxSweepModuleDomain::Testing::ScriptedAnswer<T, MailProviderError>;

} // namespace

namespace InboxSweepModule {
void PrintTo(const ScanUIState& state, std::ostream* out) {
    *out << "state " << static_cast<int>(state.kind()) << " " << state.scanned() << "/" << state.total() << " "
         << state.canRetry();
}
} // namespace InboxSweepModule

namespace {

const EmailAccount account("me@example.com", Platform::Foundation::Date::fromTimeIntervalSince1970(0));

std::vector<MailID> idRange(int count, int from = 0) {
    std::vector<MailID> result;
    for (int n = from; n < from + count; ++n) {
        result.emplace_back("m" + std::to_string(n));
    }
    return result;
}

std::vector<Mail> mailsOf(const std::vector<MailID>& of) {
    std::vector<Mail> result;
    for (const auto& id : of) {
        result.push_back(Fixtures::mail(id.rawValue()).from("news@example.com"));
    }
    return result;
}

/// Records what the orchestrator tells the telemetry.
class RecordingScanNFR final : public ScanNFRReporting {
public:
    void trackScanHalted(const MailProviderError& error) override { calls.push_back("halted " + error.description()); }
    void trackScanResumed() override { calls.push_back("resumed"); }
    void trackAuthorizationFailed(Platform::ModuleKit::ModuleFlowContext flow, const MailAuthError& error) override {
        calls.push_back("authorization " + std::string(rawValue(flow)) + " " + error.description());
    }
    std::vector<std::string> calls;
};

struct OrchestratorFixture {
    explicit OrchestratorFixture(ScanOrchestrator::Configuration configuration = {}) {
        orchestrator = ScanOrchestrator::make(provider, events, ExcludedSenderDomains({"excluded.com"}), any,
                                              configuration, listingWork.eraseToAnyPublisher(), any, log);
        orchestrator->setNFR(nfr);
        subscriptions.push_back(
            orchestrator->uiStatePublisher().sink([this](const UIState& s) { states.push_back(s); }));
        subscriptions.push_back(events.sink([this](const EmailCleanupDomainEvent& e) { sent.push_back(e); }));
        states.clear();
    }

    /// Total, cached and listing work of the next estimate.
    void estimate(std::int64_t total, std::int64_t cached = 0, bool listingWork = true) {
        provider->totalMailCountAnswers.enqueue(Answer<std::int64_t>::value(total));
        provider->cachedMailCountAnswers.enqueue(Answer<std::int64_t>::value(cached));
        provider->hasListingWorkAnswers.enqueue(Answer<bool>::value(listingWork));
    }
    void listing(const std::vector<MailID>& listed) {
        provider->mailListAnswers.enqueue(Answer<std::vector<MailID>>::value(listed));
    }
    void details(const std::vector<MailID>& of) {
        provider->mailDetailsAnswers.enqueue(Answer<std::vector<Mail>>::value(mailsOf(of)));
    }
    void run(double seconds = 0) { scheduler->advance(Duration::seconds(seconds)); }
    [[nodiscard]] std::vector<Kind> eventKinds() const {
        std::vector<Kind> kinds;
        for (const auto& e : sent) {
            kinds.push_back(e.kind());
        }
        return kinds;
    }
    [[nodiscard]] std::vector<std::vector<MailID>> detailRequests() const {
        std::vector<std::vector<MailID>> requests;
        for (const auto& call : provider->calls()) {
            if (call.requirement == "mailDetails") {
                requests.push_back(call.ids);
            }
        }
        return requests;
    }
    [[nodiscard]] int callsOf(const std::string& requirement) const {
        int count = 0;
        for (const auto& r : provider->requirements()) {
            count += r == requirement ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    Platform::Publishers::AnyScheduler any{scheduler};
    std::shared_ptr<FakeMailProvider> provider = std::make_shared<FakeMailProvider>();
    ScanOrchestrator::EventSubject events;
    Platform::Publishers::PassthroughSubject<std::monostate, Platform::Publishers::Never> listingWork;
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<RecordingScanNFR> nfr = std::make_shared<RecordingScanNFR>();
    std::shared_ptr<ScanOrchestrator> orchestrator;
    std::vector<UIState> states;
    std::vector<EmailCleanupDomainEvent> sent;
    std::vector<Platform::Publishers::AnyCancellable> subscriptions;
};

TEST(ScanOrchestrator, ScansInBatchesAndRefreshesOnceComplete) {
    OrchestratorFixture f;
    f.estimate(45);
    f.listing(idRange(45));
    f.details(idRange(20));
    f.details(idRange(20, 20));
    f.details(idRange(5, 40));
    f.provider->refreshMailStatesAnswers.enqueue(Answer<MailRefreshResult>::value(
        {{Fixtures::mail("m1").from("news@example.com").withSubject("changed")}, {MailID("m2")}}));
    std::vector<std::vector<Mail>> refreshed;
    std::vector<std::vector<MailID>> gone;
    auto r = f.orchestrator->mailStatesDidRefresh().sink([&](const auto& m) { refreshed.push_back(m); });
    auto g = f.orchestrator->goneMail().sink([&](const auto& m) { gone.push_back(m); });

    f.orchestrator->startScan(account);
    EXPECT_EQ(f.states, std::vector{UIState::estimating()});
    f.run();
    EXPECT_EQ(f.states, (std::vector{UIState::estimating(), UIState::counting(0, 45), UIState::partialReviewable(0, 45),
                                     UIState::partialReviewable(20, 45), UIState::partialReviewable(40, 45),
                                     UIState::complete(45), UIState::complete(45)}));
    EXPECT_EQ(f.detailRequests(), (std::vector{idRange(20), idRange(20, 20), idRange(5, 40)}));
    EXPECT_EQ(f.eventKinds(), (std::vector{Kind::partialResultsAvailable, Kind::scanCompleted}));
    EXPECT_EQ(f.sent.back().total(), 45);
    EXPECT_EQ(f.callsOf("refreshMailStates"), 1);
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0][0].subject(), "changed");
    EXPECT_EQ(gone, (std::vector<std::vector<MailID>>{{MailID("m2")}}));
    EXPECT_EQ(f.orchestrator->mailboxSnapshot()->count(), 44);
    EXPECT_TRUE(f.orchestrator->mailboxSnapshot()->isComplete());
}

TEST(ScanOrchestrator, AnEmptyListingCompletesAtOnceWithoutDetailsOrRefresh) {
    OrchestratorFixture f;
    f.estimate(0);
    f.listing({});
    f.orchestrator->startScan(account);
    f.run();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::complete(0));
    EXPECT_EQ(f.eventKinds(), std::vector{Kind::scanCompleted});
    EXPECT_EQ(f.sent.back().total(), 0);
    EXPECT_EQ(f.callsOf("mailDetails"), 0);
    EXPECT_EQ(f.callsOf("refreshMailStates"), 0);
}

TEST(ScanOrchestrator, BatchSizeZeroAsksForEverythingAtOnce) {
    OrchestratorFixture f({0.05, 30.0, 0});
    f.estimate(45);
    f.listing(idRange(45));
    f.details(idRange(45));
    f.orchestrator->startScan(account);
    f.run();
    EXPECT_EQ(f.detailRequests(), std::vector<std::vector<MailID>>{idRange(45)});
    EXPECT_EQ(f.orchestrator->uiState(), UIState::complete(45));
}

TEST(ScanOrchestrator, StopAndAbandon) {
    OrchestratorFixture f;
    f.orchestrator->stop();
    EXPECT_EQ(f.states, std::vector{UIState::stopped()});
    EXPECT_TRUE(f.sent.empty());

    f.estimate(45);
    f.provider->mailListAnswers.enqueue(Answer<std::vector<MailID>>::never());
    f.orchestrator->startScan(account);
    f.run();
    f.orchestrator->stop();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::stopped());
    EXPECT_EQ(f.eventKinds(), std::vector{Kind::scanStopped});
    EXPECT_EQ(f.orchestrator->mailboxSnapshot(), nullptr);
    EXPECT_EQ(f.provider->cancellations(), 1) << "the listing subscription was cancelled";
    EXPECT_EQ(f.callsOf("cancelOngoingFetch"), 2);

    f.sent.clear();
    f.estimate(0);
    f.listing({});
    f.orchestrator->startScan(account);
    f.run();
    f.sent.clear();
    f.orchestrator->stop();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::stopped());
    EXPECT_TRUE(f.sent.empty()) << "a complete scan is not stopped";

    f.orchestrator->abandonScan();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::idle());
    EXPECT_EQ(f.orchestrator->scanSession(), nullptr);
    EXPECT_TRUE(f.sent.empty());
}

TEST(ScanOrchestrator, RetryIsIgnoredOutsideARetryableFailure) {
    struct Case {
        const char* name;
        std::function<void(OrchestratorFixture&)> reach;
        UIState expected;
    };
    const Case cases[] = {
        {"idle", [](OrchestratorFixture&) {}, UIState::idle()},
        {"stopped", [](OrchestratorFixture& f) { f.orchestrator->stop(); }, UIState::stopped()},
        {"needs reconnect",
         [](OrchestratorFixture& f) {
             f.provider->totalMailCountAnswers.enqueue(
                 Answer<std::int64_t>::failure(MailProviderError::unauthorized()));
             f.orchestrator->startScan(account);
             f.run();
         },
         UIState::needsReconnect()},
        {"failed without retry",
         [](OrchestratorFixture& f) {
             f.provider->totalMailCountAnswers.enqueue(Answer<std::int64_t>::failure(MailProviderError::rateLimited()));
             f.orchestrator->startScan(account);
             f.run();
             f.provider->totalMailCountAnswers.enqueue(Answer<std::int64_t>::failure(MailProviderError::rateLimited()));
             f.orchestrator->retryScan();
             f.run();
         },
         UIState::failed(false)},
    };
    for (const auto& c : cases) {
        OrchestratorFixture f;
        c.reach(f);
        ASSERT_EQ(f.orchestrator->uiState(), c.expected) << c.name;
        const auto calls = f.provider->calls().size();
        f.orchestrator->retryScan();
        f.run();
        EXPECT_EQ(f.orchestrator->uiState(), c.expected) << c.name;
        EXPECT_EQ(f.provider->calls().size(), calls) << c.name;
    }
}

TEST(ScanOrchestrator, AListingFailureRetriesAfreshAndFailsForGoodTheSecondTime) {
    OrchestratorFixture f;
    f.estimate(45);
    f.provider->mailListAnswers.enqueue(Answer<std::vector<MailID>>::failure(MailProviderError::failed("network")));
    f.orchestrator->startScan(account);
    f.run();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::failed(true));
    EXPECT_FALSE(f.orchestrator->listedMailIDs().has_value());
    EXPECT_EQ(f.nfr->calls, std::vector<std::string>{"halted failed(network)"});
    ASSERT_EQ(f.log->lines().size(), 1u);
    EXPECT_EQ(f.log->lines()[0].message, "📧 Email Cleanup: scan halted on failed(network)");
    EXPECT_EQ(f.log->lines()[0].level, Platform::LogKit::LogLevel::error);
    EXPECT_EQ(f.log->lines()[0].file, "InboxSweepModule/ScanOrchestrator");

    const auto firstSnapshot = f.orchestrator->mailboxSnapshot();
    f.estimate(45);
    f.provider->mailListAnswers.enqueue(Answer<std::vector<MailID>>::failure(MailProviderError::rateLimited()));
    f.orchestrator->retryScan();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::estimating());
    EXPECT_NE(f.orchestrator->mailboxSnapshot(), firstSnapshot) << "a fresh scan has a new snapshot";
    f.run();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::failed(false));
    EXPECT_EQ(f.nfr->calls, (std::vector<std::string>{"halted failed(network)", "resumed", "halted rateLimited"}));
}

TEST(ScanOrchestrator, ADetailsFailureResumesWithTheMissingMailsOnly) {
    OrchestratorFixture f;
    f.estimate(45);
    f.listing(idRange(45));
    f.details(idRange(20));
    f.provider->mailDetailsAnswers.enqueue(Answer<std::vector<Mail>>::failure(MailProviderError::failed("http_504")));
    f.orchestrator->startScan(account);
    f.run();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::failed(true));
    const auto snapshot = f.orchestrator->mailboxSnapshot();

    f.details(idRange(20, 20));
    f.details(idRange(5, 40));
    f.orchestrator->retryScan();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::partialReviewable(20, 45));
    f.run();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::complete(45));
    EXPECT_EQ(f.orchestrator->mailboxSnapshot(), snapshot);
    const auto requests = f.detailRequests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2], idRange(20, 20));
    EXPECT_EQ(requests[3], idRange(5, 40));
    EXPECT_EQ(f.eventKinds(), (std::vector{Kind::partialResultsAvailable, Kind::scanCompleted}));
}

TEST(ScanOrchestrator, CancelledFailuresAndRefreshFailuresChangeNothing) {
    OrchestratorFixture f;
    f.estimate(45);
    f.provider->mailListAnswers.enqueue(Answer<std::vector<MailID>>::failure(MailProviderError::cancelled()));
    f.orchestrator->startScan(account);
    f.run();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::counting(0, 45));
    EXPECT_TRUE(f.log->lines().empty());
    EXPECT_TRUE(f.nfr->calls.empty());

    OrchestratorFixture g;
    g.estimate(1);
    g.listing(idRange(1));
    g.details(idRange(1));
    g.provider->refreshMailStatesAnswers.enqueue(
        Answer<MailRefreshResult>::failure(MailProviderError::failed("parsing")));
    g.orchestrator->startScan(account);
    g.run();
    EXPECT_EQ(g.orchestrator->uiState(), UIState::complete(1));
    ASSERT_EQ(g.log->lines().size(), 1u);
    EXPECT_EQ(g.log->lines()[0].message, "📧 Email Cleanup: mail state refresh ended on failed(parsing)");
    EXPECT_EQ(g.log->lines()[0].level, Platform::LogKit::LogLevel::info);
}

TEST(ScanOrchestrator, UnauthorizedAsksForAReconnectUntilStopped) {
    OrchestratorFixture f;
    f.estimate(45);
    f.listing(idRange(45));
    f.provider->mailDetailsAnswers.enqueue(Answer<std::vector<Mail>>::failure(MailProviderError::unauthorized()));
    f.orchestrator->startScan(account);
    f.run();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::needsReconnect());
    EXPECT_EQ(f.nfr->calls, (std::vector<std::string>{"halted unauthorized", "authorization scan sessionInvalid"}));
    EXPECT_EQ(f.log->lines().at(0).message, "📧 Email Cleanup: scan halted, authorization no longer valid");
    EXPECT_EQ(f.eventKinds(), std::vector{Kind::partialResultsAvailable});

    f.orchestrator->retryScan();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::needsReconnect());
    f.orchestrator->stop();
    EXPECT_EQ(f.orchestrator->uiState(), UIState::stopped());
}

TEST(ScanOrchestrator, QuickScansArePromotedByTheOverrunOrTheListingWorkSignal) {
    {
        OrchestratorFixture f;
        f.estimate(100, 0, false);
        f.provider->mailListAnswers.enqueue(Answer<std::vector<MailID>>::never());
        f.orchestrator->startScan(account);
        f.run();
        EXPECT_EQ(f.orchestrator->uiState(), UIState::quickScanning());
        f.run(29);
        EXPECT_EQ(f.orchestrator->uiState(), UIState::quickScanning());
        f.run(1);
        EXPECT_EQ(f.orchestrator->uiState(), UIState::counting(0, 100)) << "no listing yet";
        EXPECT_TRUE(f.sent.empty());
    }
    {
        OrchestratorFixture f;
        f.estimate(45, 0, false);
        f.listing(idRange(45));
        f.details(idRange(20));
        f.provider->mailDetailsAnswers.enqueue(Answer<std::vector<Mail>>::never());
        f.orchestrator->startScan(account);
        f.run();
        EXPECT_EQ(f.orchestrator->uiState(), UIState::quickScanning());
        f.listingWork.send(std::monostate{});
        f.run();
        EXPECT_EQ(f.orchestrator->uiState(), UIState::partialReviewable(20, 45));
        EXPECT_EQ(f.eventKinds(), std::vector{Kind::partialResultsAvailable});
        f.run(60);
        EXPECT_EQ(f.orchestrator->uiState(), UIState::partialReviewable(20, 45)) << "promoted once";
    }
}

TEST(ScanOrchestrator, AppliedMailStatesReachOnlyAHeldSnapshot) {
    OrchestratorFixture f;
    std::vector<std::vector<Mail>> refreshed;
    auto r = f.orchestrator->mailStatesDidRefresh().sink([&](const auto& m) { refreshed.push_back(m); });
    f.orchestrator->applyMailStates(mailsOf(idRange(1)));
    EXPECT_TRUE(refreshed.empty());

    f.estimate(1);
    f.listing(idRange(1));
    f.details(idRange(1));
    f.orchestrator->startScan(account);
    f.run();
    f.orchestrator->applyMailStates(mailsOf(idRange(1)));
    EXPECT_TRUE(refreshed.empty()) << "nothing changed";
    const Mail read = Fixtures::mail("m0").from("news@example.com").withSubject("read");
    f.orchestrator->applyMailStates({read});
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0][0].subject(), "read");
}

TEST(ScanOrchestrator, TwoThousandMailsInBatchesOfTwenty) {
    OrchestratorFixture f;
    f.estimate(2'000);
    f.listing(idRange(2'000));
    for (int batch = 0; batch < 100; ++batch) {
        f.details(idRange(20, batch * 20));
    }
    f.orchestrator->startScan(account);
    f.run();
    ASSERT_GE(f.states.size(), 4u);
    EXPECT_EQ(f.states[0], UIState::estimating());
    EXPECT_EQ(f.states[1], UIState::counting(0, 2'000));
    std::int64_t last = -1;
    std::size_t i = 2;
    for (; i < f.states.size() && f.states[i].kind() == UIState::Case::partialReviewable; ++i) {
        EXPECT_GE(f.states[i].scanned(), last);
        last = f.states[i].scanned();
    }
    ASSERT_LT(i, f.states.size());
    EXPECT_EQ(f.states[i], UIState::complete(2'000));
    EXPECT_EQ(f.detailRequests().size(), 100u);
    EXPECT_EQ(f.eventKinds(), (std::vector{Kind::partialResultsAvailable, Kind::scanCompleted}));
}

} // namespace
