/*
 * Drives the telemetry service through whole flows and compares the events, log lines and pipeline
 * entries it emits with exact expected ones. Each test builds its own fixture, which joins the
 * service to recording doubles and a clock that the test moves by hand, so durations are exact. A
 * test calls the service, then takes the events sent since the last take; the order of calls
 * matters, because the service keeps timers, halts and skipped mails between them. The last part
 * covers how operation names map to phases and how a provider's telemetry is drained into the
 * service.
 */
#include <InboxSweepModule/Common/Sources/NFR/InboxSweepModuleNFRService.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/NFRTelemetry/Testing/RecordingNFRPipelineTracker.hpp>
#include <Platform/NFRTelemetry/Testing/RecordingNFRService.hpp>
#include <Platform/Publishers/Empty.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using MailboxGateway::GmailScanTelemetry;
using MailboxGateway::GmailStorageOpenOutcome;
using MailboxGateway::GmailStoreOpenFailure;
using Platform::Concurrency::Duration;
using Platform::LogKit::LogLevel;
using Platform::LogKit::LogLine;
using Platform::ModuleKit::ModuleFlowContext;
using Platform::NFRTelemetry::NFRTelemetryEvent;
using ::testing::UnorderedElementsAreArray;

// The fixture's date source returns this same value, which lets whole events be compared for
// equality, time included.
constexpr double stamp = 1'780'000'000;

// Builds an expected event by position, so the order in the braces must follow the fields of
// NFRTelemetryEvent. The trailing defaults stand for an event with no code, no measured time, zero
// size and no count; a caller that needs only a count still has to spell out the ones before it.
NFRTelemetryEvent event(std::string name, std::string status, std::string detail,
                        std::optional<std::int64_t> code = std::nullopt, double duration = 0, std::int64_t size = 0,
                        std::optional<std::int64_t> count = std::nullopt) {
    return {
        "email_cleanup", stamp, std::move(name), std::move(status), "", true, std::move(detail), code, duration, size,
        std::nullopt,    count};
}

struct NFRFixture {
    std::shared_ptr<Platform::NFRTelemetry::Testing::RecordingNFRService> recorder =
        std::make_shared<Platform::NFRTelemetry::Testing::RecordingNFRService>();
    std::shared_ptr<Platform::Concurrency::ManualClock> clock = std::make_shared<Platform::Concurrency::ManualClock>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    // Members are initialised in the order they are declared, so recorder, clock and log must stay
    // above the service that receives them.
    InboxSweepModuleNFRService service{recorder,
                                       std::make_shared<Platform::NFRTelemetry::ModuleTelemetryFactoryProvider>(
                                           [] { return Platform::Foundation::Date::fromTimeIntervalSince1970(stamp); }),
                                       clock, log};

    /// The events sent since the last call.
    std::vector<NFRTelemetryEvent> take() {
        // Copies the tail of the recorded list beyond `seen` and then moves `seen` to the end.
        // With 2 events taken and 5 recorded, it returns the last 3. It relies on the recorder's
        // list only growing: if it shrank, the start iterator would lie past the end.
        auto all = recorder->events();
        std::vector<NFRTelemetryEvent> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        seen = all.size();
        return fresh;
    }
    void advance(double seconds) { clock->advance(Duration::seconds(seconds)); }
    /// The scan-completion event of a scan that ended with `status`.
    NFRTelemetryEvent complete(const std::string& status = "ok", std::optional<std::int64_t> reason = std::nullopt) {
        // Drops the events of earlier steps, such as halts or skipped mails, so that the size
        // check below counts only what the completion sends.
        take();
        service.trackScanCompleted(status, reason, 3, 40);
        auto events = take();
        EXPECT_EQ(events.size(), 1u);
        // EXPECT_EQ does not stop the test, and front() on an empty vector is undefined, so a
        // missing event gives back a default one and the caller's checks fail normally.
        return events.empty() ? NFRTelemetryEvent{} : events.front();
    }
    std::size_t seen = 0;
};

TEST(NFRService, StoreOpenOutcomes) {
    NFRFixture f;
    // The code alone does not identify an outcome: 7083 covers both a transient failure and a
    // missing key, and 7081 both a missing location and a failed open. The detail text tells them
    // apart. For an opened store, the flag picks "opened" or "rebuilt".
    const std::pair<GmailStorageOpenOutcome, NFRTelemetryEvent> cases[] = {
        {GmailStorageOpenOutcome::opened(nullptr, false), event("storage_open_finished", "ok", "opened")},
        {GmailStorageOpenOutcome::opened(nullptr, true), event("storage_open_finished", "ok", "rebuilt")},
        {GmailStorageOpenOutcome::transientlyUnavailable(),
         event("storage_open_finished", "fail", "transiently_unavailable", 7083)},
        {GmailStorageOpenOutcome::unavailable(GmailStoreOpenFailure::Case::cipherUnavailable),
         event("storage_open_finished", "fail", "cipher_unavailable", 7082)},
        {GmailStorageOpenOutcome::unavailable(GmailStoreOpenFailure::Case::noKey),
         event("storage_open_finished", "fail", "no_key", 7083)},
        {GmailStorageOpenOutcome::unavailable(GmailStoreOpenFailure::Case::noLocation),
         event("storage_open_finished", "fail", "no_location", 7081)},
        {GmailStorageOpenOutcome::unavailable(GmailStoreOpenFailure::Case::openFailed),
         event("storage_open_finished", "fail", "open_failed", 7081)},
    };
    for (const auto& [outcome, expected] : cases) {
        f.service.trackStorageOpen(outcome);
        EXPECT_EQ(f.take(), std::vector{expected}) << expected.label;
    }
}

TEST(NFRService, SignInIsTimedAndItsFailuresCarryTheAuthorizationCode) {
    NFRFixture f;
    f.service.trackSignInStarted();
    // The 4 seconds between start and finish must appear as the duration of the finish event,
    // while the start event keeps 0.
    f.advance(4);
    f.service.trackSignInFinished(std::nullopt);
    EXPECT_EQ(f.take(), (std::vector{event("mail_sign_in_started", "ok", "gmail"),
                                     event("mail_sign_in_finished", "ok", "gmail", std::nullopt, 4)}));

    // The finish above also ended the timer, so a second finish without a new start must not
    // report the 4 seconds again.
    f.service.trackSignInFinished(MailAuthError::cancelled());
    EXPECT_EQ(f.take(), std::vector{event("mail_sign_in_finished", "fail", "gmail", 1)}) << "no tracker running: 0 s";

    // Failures are told apart by their text, and a text outside the known ones falls to 7012. Two
    // routes may share a code: an invalid session and an undecodable keychain entry both give
    // 7003.
    const std::pair<MailAuthError, std::int64_t> codes[] = {
        {MailAuthError::cancelled(), 1},
        {MailAuthError::insufficientScope(), 7006},
        {MailAuthError::sessionInvalid(), 7003},
        {MailAuthError::failed("keychain_not_found"), 7001},
        {MailAuthError::failed("keychain_access"), 7002},
        {MailAuthError::failed("keychain_undecodable"), 7003},
        {MailAuthError::failed("network"), 7004},
        {MailAuthError::failed("token_rejected"), 7005},
        {MailAuthError::failed("access_denied"), 7007},
        {MailAuthError::failed("token_save"), 7009},
        {MailAuthError::failed("revoked"), 7010},
        {MailAuthError::failed("something_else"), 7012},
    };
    for (const auto& [error, code] : codes) {
        f.service.trackSignInFinished(error);
        EXPECT_EQ(f.take(), std::vector{event("mail_sign_in_finished", "fail", "gmail", code)}) << error.description();
    }

    f.service.trackAuthorizationFailed(ModuleFlowContext::scan, MailAuthError::sessionInvalid());
    // The second call goes through the ScanNFRReporting interface, to show that a caller holding
    // only that type gets the same kind of event. The codes match those of sign-in: 7003 and 7010.
    static_cast<ScanNFRReporting&>(f.service).trackAuthorizationFailed(ModuleFlowContext::cleanup,
                                                                       MailAuthError::failed("revoked"));
    EXPECT_EQ(f.take(), (std::vector{event("mail_authorization_failed", "fail", "scan", 7003),
                                     event("mail_authorization_failed", "fail", "cleanup", 7010)}));
}

TEST(NFRService, CleanupRunsAreTimedFromTheirStart) {
    NFRFixture f;
    // Sizes are reported in whole millions with the rest dropped: 2'500'000 becomes 2, and the
    // 999'999 passed at the finish becomes 0.
    f.service.trackCleanupStarted(CleanupAction::justArchive, 12, 2'500'000);
    f.advance(2);
    // Resuming while a run is being timed must not restart its timer: the finish comes 2 + 3
    // seconds after the start and reports 5, not 3.
    f.service.trackCleanupResumed(CleanupAction::justArchive, 5);
    f.advance(3);
    f.service.trackCleanupFinished(CleanupAction::justArchive, std::nullopt, false, 999'999, 12);
    EXPECT_EQ(f.take(), (std::vector{event("cleanup_started", "ok", "just_archive", std::nullopt, 0, 2, 12),
                                     event("cleanup_resumed", "ok", "just_archive", std::nullopt, 0, 0, 5),
                                     event("cleanup_finished", "ok", "just_archive", std::nullopt, 5, 0, 12)}));

    const std::pair<CleanupAction, const char*> actions[] = {
        {CleanupAction::remove, "remove"},
        {CleanupAction::justUnsubscribe, "just_unsubscribe"},
        {CleanupAction::justArchive, "just_archive"},
        {CleanupAction::unsubscribeAndRemove, "unsubscribe_remove"},
        {CleanupAction::unsubscribeAndArchive, "unsubscribe_archive"},
    };
    for (const auto& [action, text] : actions) {
        // A negative size must come out as 0. The clock stands still here, and starting again
        // without a finish in between still sends one event per call.
        f.service.trackCleanupStarted(action, 1, -5);
        EXPECT_EQ(f.take(), std::vector{event("cleanup_started", "ok", text, std::nullopt, 0, 0, 1)});
    }
}

TEST(NFRService, CleanupFinishedCodes) {
    NFRFixture f;
    struct Case {
        std::optional<MailActionError> error;
        bool partial;
        std::optional<std::int64_t> code;
    };
    // An error takes precedence over the partial flag: unauthorized with partial set gives 7067,
    // and 7066 appears only when a partial run has no error. Unknown failure texts such as "disk"
    // fall to 7070.
    const Case cases[] = {
        {std::nullopt, false, std::nullopt},
        {std::nullopt, true, 7066},
        {MailActionError::rateLimited(), false, 7021},
        {MailActionError::unauthorized(), true, 7067},
        {MailActionError::cancelled(), false, 1},
        {MailActionError::failed("unsubscribe"), false, 7064},
        {MailActionError::failed("rejected"), false, 7065},
        {MailActionError::failed("network"), false, 7068},
        {MailActionError::failed("parsing"), false, 7069},
        {MailActionError::failed("disk"), false, 7070},
    };
    for (const auto& c : cases) {
        f.service.trackCleanupFinished(CleanupAction::remove, c.error, c.partial, 3'000'000, 4);
        // The presence of a code decides the status, so the expected status is derived from it. No
        // run was started, hence duration 0, and 3'000'000 gives size 3.
        EXPECT_EQ(f.take(), std::vector{event("cleanup_finished", c.code ? "fail" : "ok", "remove", c.code, 0, 3, 4)})
            << (c.error ? c.error->description() : "none");
    }
}

TEST(NFRService, CompletionReportsSkippedMailsOnceAndTheNextScanStartsFromZero) {
    NFRFixture f;
    f.service.trackScanStart();
    EXPECT_EQ(f.complete("ok").status, "ok");
    EXPECT_EQ(f.complete("fail", 9).code, 9) << "the caller's status and reason stay";

    // Skipped mails turn a scan that the caller reports as "ok" into "fail" with the code of their
    // cause, here 7047. The count stays the 40 passed to the completion.
    f.service.trackItemsSkipped(GmailTelemetryPhase::details, 3, GmailItemsSkippedCause::unreadableSubResponse);
    f.service.trackScanStart(); // skipped mails outlive a scan start
    auto completion = f.complete("ok");
    EXPECT_EQ(completion.status, "fail");
    EXPECT_EQ(completion.code, 7047);
    EXPECT_EQ(completion.count, 40);
    EXPECT_EQ(completion.size, 3);

    // The completion above used up the earlier 3 mails, so only these two calls count. With 1
    // unreadable mail and 2 lost to the retry budget, the completion carries the retry budget's
    // 7022.
    f.service.trackItemsSkipped(GmailTelemetryPhase::details, 1, GmailItemsSkippedCause::unreadableSubResponse);
    f.service.trackItemsSkipped(GmailTelemetryPhase::listing, 2, GmailItemsSkippedCause::retryBudget);
    EXPECT_EQ(f.complete("ok").code, 7022);
    // Nothing was skipped since the last completion, so the status and the missing code come
    // through unchanged. Without that reset, one bad scan would mark the later ones as failed.
    completion = f.complete("ok");
    EXPECT_EQ(completion.status, "ok");
    EXPECT_EQ(completion.code, std::nullopt);
}

TEST(NFRService, HaltedTimeLeavesTheDurationOfAFailedScan) {
    NFRFixture f;
    // The clock runs 50 + 30 + 10 + 10 = 100 seconds from here to the completion. Halted are the
    // 30 before the resume and the last 10, which leaves 60.
    f.service.trackScanStart();
    f.advance(50);
    f.service.trackScanHalted(MailProviderError::failed("network"));
    f.advance(30);
    f.service.trackScanResumed();
    f.advance(10);
    // This halt is never resumed, so the completion itself has to close it and take off its 10
    // seconds.
    f.service.trackScanHalted(MailProviderError::rateLimited());
    f.advance(10);
    // Adds a competing cause: skipped mails alone would give 7022, but the completion must carry
    // 7021 from the open halt. The earlier network halt, 7041 by itself, does not show either, as
    // it was resumed.
    f.service.trackItemsSkipped(GmailTelemetryPhase::details, 2, GmailItemsSkippedCause::retryBudget);
    auto completion = f.complete("ok");
    EXPECT_EQ(completion.name, "scan_completed");
    EXPECT_EQ(completion.status, "fail");
    EXPECT_EQ(completion.code, 7021);
    EXPECT_DOUBLE_EQ(completion.duration, 60);

    // Everything was reset: the next scan completes cleanly.
    f.service.trackScanStart();
    f.service.trackScanResumed(); // no halt: nothing changes
    // If halted time from the first scan were kept, these 5 seconds would come out shorter.
    f.advance(5);
    completion = f.complete("ok");
    EXPECT_EQ(completion.status, "ok");
    EXPECT_DOUBLE_EQ(completion.duration, 5);

    // A halt longer than the measured span (no scan start: 0 s measured) floors at 0.
    f.service.trackScanHalted(MailProviderError::failed("http_504"));
    f.advance(10);
    completion = f.complete("ok");
    EXPECT_EQ(completion.code, 7042);
    EXPECT_DOUBLE_EQ(completion.duration, 0);

    // Both timeouts, 408 and 504, share 7042, and an unknown text falls to 7044.
    const std::pair<MailProviderError, std::int64_t> codes[] = {
        {MailProviderError::rateLimited(), 7021},      {MailProviderError::unauthorized(), 7005},
        {MailProviderError::cancelled(), 1},           {MailProviderError::failed("network"), 7041},
        {MailProviderError::failed("http_408"), 7042}, {MailProviderError::failed("http_504"), 7042},
        {MailProviderError::failed("parsing"), 7043},  {MailProviderError::failed("other"), 7044},
    };
    for (const auto& [error, code] : codes) {
        // Each round halts and completes, and the completion clears the halt, so one error's code
        // cannot leak into the next round. The caller passes "ok" with no reason; the code comes
        // from the halt alone.
        f.service.trackScanHalted(error);
        EXPECT_EQ(f.complete("ok").code, code) << error.description();
    }
}

TEST(NFRService, SkippedMailsAreLoggedAndSent) {
    NFRFixture f;
    // A count of zero must leave no trace, neither an event nor a log line, so callers may report
    // without checking first.
    f.service.trackItemsSkipped(GmailTelemetryPhase::details, 0, GmailItemsSkippedCause::retryBudget);
    EXPECT_TRUE(f.take().empty());
    EXPECT_TRUE(f.log->lines().empty());

    // The cause selects both the code and the log wording, while the phase shows up as the event's
    // detail and in the brackets of the log line. The number of mails goes into the event's count,
    // not its size.
    f.service.trackItemsSkipped(GmailTelemetryPhase::details, 4, GmailItemsSkippedCause::retryBudget);
    f.service.trackItemsSkipped(GmailTelemetryPhase::refresh, 2, GmailItemsSkippedCause::unreadableSubResponse);
    EXPECT_EQ(f.take(), (std::vector{event("gmail_items_skipped", "fail", "details", 7022, 0, 0, 4),
                                     event("gmail_items_skipped", "fail", "refresh", 7047, 0, 0, 2)}));
    const std::string file = "InboxSweepModule/InboxSweepModuleNFRService";
    // Unlike take(), the log is read whole, so this comparison also proves that the zero call
    // above added no line.
    EXPECT_EQ(
        f.log->lines(),
        (std::vector<LogLine>{{LogLevel::error, "email.cleanup",
                               "🌨 Gmail throttling dropped 4 mails from the result [details]", 0, true, file},
                              {LogLevel::error, "email.cleanup",
                               "📭 2 mails were missing from the batch result, with no rate limit and no 404 [refresh]",
                               0, true, file}}));
}

TEST(NFRService, ScanTelemetryReport) {
    NFRFixture f;
    Platform::NFRTelemetry::Testing::RecordingNFRPipelineTracker phases;
    // An empty report must stay silent on all three outputs, even though a tracker is given.
    f.service.trackScanTelemetry(GmailScanTelemetry::empty(), &phases);
    EXPECT_TRUE(f.take().empty());
    EXPECT_TRUE(f.log->lines().empty());
    EXPECT_TRUE(phases.entries().empty());

    GmailScanTelemetry telemetry;
    telemetry.cacheHits = 5;
    telemetry.networkFetches = 90;
    telemetry.skippedAfterRetryBudget = 1;
    // Each entry holds responses, backoff seconds and whether the budget ran out. A backoff
    // without responses is still reported, as messages.list shows, but messages.trash has nothing
    // in it and is dropped. So is messages.unknown, because its name maps to no phase.
    telemetry.quota = {{"messages.list", {0, 2.0, true}},
                       {"drafts.list", {3, 1.5, false}},
                       {"messages.unknown", {9, 1, true}},
                       {"messages.trash", {0, 0, false}}};
    // The first three values describe transport retries and the fourth counts retried server
    // errors, each with its own event. The batch entry gives only the server error event, count 2;
    // the attachment entry gives only the transport one, failed with 7025 because it gave up.
    telemetry.retries = {{"messages.get batch", {0, 0, false, 2}},
                         {"messages.attachments.get", {1, 0.25, true, 0}},
                         {"somewhere.else", {4, 1, true, 4}}};
    // Only "background" gets through: "user_action" has a count of 0 despite its 9 seconds, and
    // "other" is dropped although its count is 5.
    telemetry.waits = {{"background", {3, 1.5}}, {"user_action", {0, 9}}, {"other", {5, 1}}};
    // The tracker is optional: with null, the cache and network numbers are passed over and the
    // events are still sent.
    f.service.trackScanTelemetry(telemetry, nullptr);
    // The order of the events is left open, but the match is exact in number, so an entry that
    // should be dropped would fail it.
    EXPECT_THAT(f.take(), UnorderedElementsAreArray({
                              event("gmail_rate_limited", "fail", "listing", 7021, 2.0, 0, 0),
                              event("gmail_rate_limited", "ok", "drafts_delete", std::nullopt, 1.5, 0, 3),
                              event("gmail_server_error_retried", "ok", "details", std::nullopt, 0, 0, 2),
                              event("gmail_transport_retried", "fail", "preview", 7025, 0.25, 0, 1),
                              event("gmail_quota_wait", "ok", "background", std::nullopt, 1.5, 0, 3),
                              event("gmail_items_skipped", "fail", "details", 7022, 0, 0, 1),
                          }));
    // The skipped mail in this report is logged as an error, so the lines are filtered by level
    // first. Server error retries and quota waits add no debug line.
    std::vector<std::string> debugLines;
    for (const auto& line : f.log->lines()) {
        if (line.level == LogLevel::debug) {
            EXPECT_EQ(line.category, "email.cleanup");
            EXPECT_EQ(line.file, "InboxSweepModule/InboxSweepModuleNFRService");
            debugLines.push_back(line.message);
        }
    }
    EXPECT_THAT(debugLines, UnorderedElementsAreArray({
                                "🌨 Gmail rate limited [listing] responses=0 backoff=2.0s exhausted=true",
                                "🌨 Gmail rate limited [drafts_delete] responses=3 backoff=1.5s exhausted=false",
                                "🌨 Gmail transport retries [preview] resent=1 networkWait=0.25s gaveUp=true",
                            }));
    EXPECT_TRUE(phases.entries().empty()) << "no tracker was given";

    // With only cache hits set, one finished entry for the cache is expected and none for the
    // network. Cache hits also send no event of their own.
    GmailScanTelemetry hits;
    hits.cacheHits = 5;
    f.service.trackScanTelemetry(hits, &phases);
    using Entry = Platform::NFRTelemetry::Testing::RecordingNFRPipelineTracker::Entry;
    EXPECT_EQ(phases.entries(),
              (std::vector<Entry>{{Entry::Step::finished, Platform::NFRTelemetry::NFRTaskType::cache, 5}}));
    EXPECT_TRUE(f.take().empty());
}

TEST(NFRService, OperationPhases) {
    // The whole operation name decides, not its beginning: "messages.get batch" is details but
    // "messages.get" is preview, and the suffix on "history.list listing" moves it from refresh to
    // listing. Matching respects case, so "Messages.list" has no phase.
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"messages.list", "listing"},        {"messages.get batch", "details"},
        {"messages.trash", "trash"},         {"messages.batchModify", "archive"},
        {"drafts.delete", "drafts_delete"},  {"drafts.list", "drafts_delete"},
        {"users.getProfile", "profile"},     {"history.list", "refresh"},
        {"history.list listing", "listing"}, {"messages.get", "preview"},
        {"messages.modify", "mark_read"},    {"messages.attachments.get", "preview"},
        {"messages.send", std::nullopt},     {"Messages.list", std::nullopt},
    };
    for (const auto& [operation, expected] : cases) {
        const auto phase = telemetryPhase(operation);
        // ASSERT ends the test on a mismatch, which keeps the dereference of `expected` below from
        // reaching an empty optional.
        ASSERT_EQ(phase.has_value(), expected.has_value()) << operation;
        if (phase) {
            EXPECT_EQ(text(*phase), *expected);
        }
    }
    // No operation in the table leads to this phase, so its text is checked directly.
    EXPECT_EQ(text(GmailTelemetryPhase::unsubscribe), "unsubscribe");
}

/// A messages provider that only hands out scan telemetry, once.
class DrainingProvider final : public MailboxGateway::GmailMessagesProviderType {
public:
    // The publisher methods return Empty, so none of them delivers a value; a test that needs
    // messages or progress cannot use this class.
    template <typename T> using P = MailboxGateway::GmailPublisher<T>;
    P<std::int64_t> totalMessageCount() override {
        return Platform::Publishers::Empty<std::int64_t, std::exception_ptr>();
    }
    P<bool> hasListingWork() override { return Platform::Publishers::Empty<bool, std::exception_ptr>(); }
    Platform::Publishers::AnyPublisher<std::monostate, Platform::Publishers::Never>
    listingWorkDiscovered() const override {
        return Platform::Publishers::Empty<std::monostate, Platform::Publishers::Never>();
    }
    P<std::vector<std::string>> fetchMessageList(OnProgress) override {
        return Platform::Publishers::Empty<std::vector<std::string>, std::exception_ptr>();
    }
    P<MailboxGateway::GmailScanProgress> fetchMessageDetails(std::vector<std::string>) override {
        return Platform::Publishers::Empty<MailboxGateway::GmailScanProgress, std::exception_ptr>();
    }
    P<MailboxGateway::GmailMessageModel> fetchFullMessage(std::string) override {
        return Platform::Publishers::Empty<MailboxGateway::GmailMessageModel, std::exception_ptr>();
    }
    P<std::vector<std::string>> refreshMessageStates(std::vector<std::string>) override {
        return Platform::Publishers::Empty<std::vector<std::string>, std::exception_ptr>();
    }
    P<std::monostate> markRead(std::string) override {
        return Platform::Publishers::Empty<std::monostate, std::exception_ptr>();
    }
    GmailScanTelemetry drainScanTelemetry() override {
        // Counts the calls, including those that find nothing left, so a test can tell a second
        // drain from a report that never asked.
        ++drains;
        // std::exchange returns the stored telemetry and leaves an empty one in its place in a
        // single step, so the same numbers cannot be handed out twice.
        return std::exchange(pending, GmailScanTelemetry::empty());
    }
    void cancelAll() override {}

    // Filled by the test before the first drain.
    GmailScanTelemetry pending;
    int drains = 0;
};

TEST(NFRService, RunCostReportDrainsTheProviderOnce) {
    NFRFixture f;
    DrainingProvider provider;
    provider.pending.quota = {{"messages.get batch", {2, 4.0, false}}};
    Platform::NFRTelemetry::Testing::RecordingNFRPipelineTracker phases;
    reportScanRunCost(provider, f.service, &phases);
    EXPECT_EQ(f.take(), std::vector{event("gmail_rate_limited", "ok", "details", std::nullopt, 4.0, 0, 2)});
    // The provider is asked again, which makes drains 2, but it now gives empty telemetry and no
    // event follows. If the report read the numbers without draining them, the same rate limit
    // would be sent twice.
    reportScanRunCost(provider, f.service, &phases);
    EXPECT_TRUE(f.take().empty());
    EXPECT_EQ(provider.drains, 2);
}

} // namespace
