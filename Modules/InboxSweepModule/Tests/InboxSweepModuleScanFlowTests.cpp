/*
 * Follows a scan flow through its life: when the builder makes one, how a failed scan is reported
 * and presented, how the account is disconnected, and what is left after teardown or once the
 * builder is gone. Some tests take the parts straight from makeScanFlowParts; those on
 * FlowRunnerFixture open a flow by its id and inspect the request it produced. Either way a
 * reconcile must come first, as there is no flow without an active account. The builder holds one
 * scan subscription at a time, which a newer flow replaces and tearDown removes.
 */
#include "BuilderTestSupport.hpp"
#include "StringsTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupAnalyticsTracker.hpp>
#include <InboxSweepModule/Common/Sources/Scan/InboxSweepModuleScanner.hpp>

#include <Platform/Analytics/CustomDimension.hpp>
#include <Platform/Publishers/Fail.hpp>
#include <Platform/Publishers/Just.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModule::Testing::BuilderFixture;
using InboxSweepModule::Testing::FlowRunnerFixture;
using InboxSweepModule::Testing::runMainUntil;
using InboxSweepModule::Testing::Texts;
using Platform::Publishers::Fail;
using Platform::Publishers::Just;

/// The library's mailbox count fails, so every scan of the flow fails.
void failEveryScan(BuilderFixture& f) {
    // The error arrives through the publisher and is not thrown by the call, so it takes the
    // scan's ordinary failure path.
    f.messages->totalMessageCountAnswer = [] {
        return Fail<std::int64_t, std::exception_ptr>(std::make_exception_ptr(std::runtime_error("offline")));
    };
}

// Each attempt at a scan asks for the mailbox count once, so this number stands for the scans
// started: 1 after a plain failure, 2 after one retry.
int countCalls(const BuilderFixture& f) {
    return static_cast<int>(std::ranges::count(f.messages->calls(), std::string("totalMessageCount"),
                                               &InboxSweepModule::Testing::GmailCall::requirement));
}

/// Starts the flow's scan and runs the main queue until its scanner has reported `failures` failures.
void scanUntilFailed(InboxSweepModuleBuilder::ScanFlowParts& parts, int failures = 1) {
    // Subscribed before the scan starts so that no failure is missed. Empty states also come
    // through this publisher and are not counted.
    int seen = 0;
    auto watching = parts.scanFailure.sink([&](const std::optional<ScanErrorState>& state) { seen += state ? 1 : 0; });
    parts.stack.model->controller()->startScan();
    runMainUntil([&] { return seen >= failures; });
    // The wait ends as soon as this subscriber has seen the failure. Draining the queue lets the
    // rest of the work it set off, such as presenting the error, finish before the caller checks.
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
}

TEST(InboxSweepModuleScanFlow, WithoutAnActiveAccountNothingIsMadeOrTouched) {
    BuilderFixture f;
    // Set by hand so that a reset would show: the refused attempt must leave it alone, and the
    // flow made later must clear it.
    f.builder->analyticsTracker()->setHasScanned(true);
    EXPECT_FALSE(f.builder->makeScanFlowParts().has_value());
    EXPECT_TRUE(f.builder->analyticsTracker()->hasScanned());
    EXPECT_TRUE(f.statistics->requests().empty());
    // Still just the one store made along with the builder.
    EXPECT_EQ(f.library->makes(), Texts{"makeMessagesStorage"});

    f.reconcile({"a@x.org"});
    auto parts = f.builder->makeScanFlowParts();
    ASSERT_TRUE(parts.has_value());
    EXPECT_FALSE(f.builder->analyticsTracker()->hasScanned()) << "cleared for the new flow";
    EXPECT_EQ(parts->account.email(), "a@x.org");
    ASSERT_FALSE(f.statistics->requests().empty());
    EXPECT_EQ(f.statistics->requests().back(), Platform::Statistics::ScanningModule::toolbox("email-cleanup"));
    EXPECT_EQ(f.builder->scanSubscriptionCount(), 1U);
    EXPECT_FALSE(parts->outcomeState->last.has_value());
    EXPECT_FALSE(parts->disconnectState->isRequested);
}

TEST(InboxSweepModuleScanFlow, ASecondFlowEndsTheFirstFlowsFailureHandling) {
    BuilderFixture f;
    f.reconcile({"a@x.org"});
    failEveryScan(f);
    auto first = f.builder->makeScanFlowParts();
    auto second = f.builder->makeScanFlowParts();
    // Both flows stay alive, so the first one's scanner can still run and fail; only the handling
    // of its failure has ended.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(f.builder->scanSubscriptionCount(), 1U);

    // The first flow has to fail before the second, because the list of presented errors can only
    // be shown to be empty until then.
    scanUntilFailed(*first);
    EXPECT_TRUE(f.presentedErrors.empty()) << "the first flow's failure goes unhandled";
    scanUntilFailed(*second);
    EXPECT_EQ(f.presentedErrors.size(), 1U);
}

TEST(InboxSweepModuleScanFlow, AFailedScanIsReportedOnceAndPresentedAndTheChoiceActs) {
    struct Case {
        ScanErrorChoice choice;
        int scans;
        int feedbacks;
    };
    // The scans include the first attempt. Trying again gives 2, as the retry fails too and is
    // then dismissed; the other choices leave it at 1.
    const std::vector<Case> cases{
        {ScanErrorChoice::tryAgain, 2, 0},
        {ScanErrorChoice::reportIssue, 1, 1},
        {ScanErrorChoice::dismissed, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        BuilderFixture f;
        f.reconcile({"a@x.org"});
        failEveryScan(f);
        f.scanErrorChoice = c.choice;
        auto parts = f.builder->makeScanFlowParts();
        ASSERT_TRUE(parts);
        scanUntilFailed(*parts);
        if (c.choice == ScanErrorChoice::tryAgain) {
            // The retry fails as well, so its error must be answered differently, or each failure
            // would start another scan without end.
            f.scanErrorChoice = ScanErrorChoice::dismissed;
            runMainUntil([&] { return f.presentedErrors.size() >= 2; });
        }

        EXPECT_EQ(countCalls(f), c.scans);
        EXPECT_EQ(f.feedbacks, c.feedbacks);
        EXPECT_EQ(f.presentedErrors.size(), static_cast<std::size_t>(c.scans)) << "each failure is presented";
        EXPECT_EQ(f.presentedErrors[0].surface, ScanErrorState::Surface::scanScreen);
        const auto reported = f.analyticsEvents();
        // Presentation and reporting are counted differently: with tryAgain two errors are
        // presented, but only one failed end reaches the analytics.
        EXPECT_EQ(std::ranges::count(reported, std::string("Complete Scan Failed")), 1) << "the end is reported once";
        const auto info = f.host->recorder->events().back().info;
        EXPECT_NE(std::ranges::find(info, Platform::Analytics::KeyValueType(
                                              Platform::Analytics::CustomDimension::hasFailedOperations(true))),
                  info.end());
    }
}

TEST(InboxSweepModuleScanFlow, TheFlowsFunctionsActOnItsAccountAndDoNothingOfTheBuilderOnceItIsGone) {
    BuilderFixture f;
    f.reconcile({"a@x.org", "b@x.org"});
    Texts reconnects;
    // The callback gets the address of the flow's own account, although two accounts are
    // connected.
    f.builder->onNeedsReconnect = [&](const std::string& email) { reconnects.push_back(email); };
    f.library->authorization->unlinkAnswer = [](const MailboxGateway::GmailAccountModel&) {
        return Just<std::monostate, std::exception_ptr>({});
    };
    auto parts = f.builder->makeScanFlowParts();
    ASSERT_TRUE(parts);

    parts->needsReconnect();
    EXPECT_EQ(reconnects, Texts{"a@x.org"});

    parts->disconnectState->performDisconnect();
    // The disconnect finishes through the main queue, so the test waits for the list to shrink
    // from two accounts to one.
    runMainUntil([&] { return f.builder->connectedAccounts().size() == 1; });
    EXPECT_EQ(f.library->authorization->unlinked().size(), 1U);
    const auto events = f.sentEvents();
    EXPECT_NE(std::ranges::find(events, std::string("accountDisconnected a@x.org")), events.end());
    EXPECT_EQ(f.builder->disconnectSubscriptionCount(), 1U) << "kept for the builder's life";
    EXPECT_EQ(parts->stack.scanOrchestrator->uiState().kind(), ScanUIState::Case::idle) << "the scan was abandoned";

    // Only the scan subscription is dropped here, taking its count from 1 to 0.
    parts->tearDown();
    EXPECT_EQ(f.builder->scanSubscriptionCount(), 0U);

    auto later = f.builder->makeScanFlowParts();
    ASSERT_TRUE(later);
    // The parts outlive the builder from here on. Their functions must notice that it is gone and
    // do nothing, so both counts below stay at the 1 reached earlier.
    f.builder.reset();
    later->needsReconnect();
    later->disconnectState->performDisconnect();
    later->tearDown();
    EXPECT_EQ(reconnects.size(), 1U);
    EXPECT_EQ(f.library->authorization->unlinked().size(), 1U) << "no disconnect without the builder";
}

TEST(InboxSweepModuleScanFlow, AFailedDisconnectOnExitIsLoggedAsAnError) {
    BuilderFixture f;
    f.reconcile({"a@x.org"});
    f.library->authorization->unlinkAnswer = [](const MailboxGateway::GmailAccountModel&) {
        return Fail<std::monostate, std::exception_ptr>(std::make_exception_ptr(std::runtime_error("refused")));
    };
    auto parts = f.builder->makeScanFlowParts();
    ASSERT_TRUE(parts);
    parts->disconnectState->performDisconnect();
    // The failure is awaited through its log line, picked out by file because other code may write
    // to the same log.
    runMainUntil([&] {
        return std::ranges::any_of(
            f.log->lines(), [](const auto& line) { return line.file == "InboxSweepModule/InboxSweepModuleBuilder"; });
    });
    const auto lines = f.log->lines();
    const auto line = std::ranges::find(lines, std::string("InboxSweepModule/InboxSweepModuleBuilder"),
                                        &Platform::LogKit::LogLine::file);
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(line->level, Platform::LogKit::LogLevel::error);
    EXPECT_EQ(line->category, "email.cleanup");
    // The message names the step that failed, not the "refused" text of the underlying error.
    EXPECT_EQ(line->message, "Disconnect on exit failed: failed(unlink_failed)");
    // A refused unlink must leave the account connected.
    EXPECT_EQ(f.builder->connectedAccounts().size(), 1U);
}

} // namespace

namespace {

TEST(InboxSweepModuleScanFlow, OnlyTheFeaturesFlowOfAnActiveAccountIsMadeAndOtherFlowsTouchNothing) {
    FlowRunnerFixture f;
    // The id is offered even without an account; opening it is what then yields nothing.
    EXPECT_EQ(f.builder->availableCustomFlowIds(), std::vector<Platform::ModuleKit::FlowID>{emailCleanup()});
    EXPECT_EQ(f.open("email-cleanup"), nullptr) << "no account before the reconcile";

    f.reconcile({"a@x.org"});
    ASSERT_NE(f.open("email-cleanup"), nullptr);
    ASSERT_EQ(f.requests.size(), 1U);
    // The flag and the request count act as markers: making a new flow would clear the first and
    // raise the second, so an unknown id that got that far would be noticed.
    f.builder->analyticsTracker()->setHasScanned(true);
    const auto statisticsAsked = f.statistics->requests().size();

    EXPECT_EQ(f.open("smart-scan"), nullptr);
    EXPECT_EQ(f.requests.size(), 1U);
    EXPECT_EQ(f.builder->scanSubscriptionCount(), 1U) << "the open flow keeps its subscription";
    EXPECT_TRUE(f.builder->analyticsTracker()->hasScanned());
    EXPECT_EQ(f.statistics->requests().size(), statisticsAsked);
}

TEST(InboxSweepModuleScanFlow, TheFlowIsMadeOverItsContextWithTheHostsNavigatorAndDelegate) {
    FlowRunnerFixture f;
    f.reconcile({"a@x.org"});
    ASSERT_NE(f.open("email-cleanup"), nullptr);
    ASSERT_EQ(f.requests.size(), 1U);
    // Copied rather than referenced, because the second open below adds a request and may move the
    // earlier ones.
    const auto request = f.requests[0];
    EXPECT_EQ(request.navigator, f.navigator);
    // The request holds the delegate weakly, so it has to be locked before it can be compared.
    EXPECT_EQ(request.delegate.lock(), f.delegate);
    EXPECT_EQ(request.analytics, f.builder->analyticsTracker());
    const auto& context = request.context;
    EXPECT_EQ(context.analytics, f.builder->analyticsTracker());
    EXPECT_EQ(context.nfr, f.builder->nfrService());
    EXPECT_EQ(context.account.email(), "a@x.org");
    EXPECT_TRUE(context.mailProvider && context.readMarker);
    ASSERT_TRUE(context.disconnectState && context.outcomeState);
    EXPECT_FALSE(context.disconnectState->isRequested);

    // The context's retry starts the flow's own failed scan again.
    failEveryScan(f);
    request.model->controller()->startScan();
    runMainUntil([&] { return f.presentedErrors.size() == 1; });
    context.retryScan();
    // A second count call shows that the retry reached the scanner; whether that scan succeeds
    // does not matter here.
    runMainUntil([&] { return countCalls(f) == 2; });
    // Opening the same id again makes a new flow and does not return the open one, which the
    // differing states and orchestrators confirm.
    ASSERT_TRUE(f.open("email-cleanup"));
    EXPECT_NE(f.requests[1].context.outcomeState, context.outcomeState) << "every flow its own states";
    EXPECT_NE(f.requests[1].orchestrator, request.orchestrator);
}

} // namespace
