/*
 * Runs one whole flow over a fake library holding 300 mails: scan, results tree, choice of the
 * spam node, cleanup, then the events, analytics and telemetry left behind. The order matters: the
 * mailbox is served and the accounts reconciled before the flow is opened, and the scan has to
 * fill the tree before a node of it can be cleaned. Results arrive through the main queue, so the
 * test waits on states and events it can observe before it reads anything that depends on them.
 */
#include "BuilderTestSupport.hpp"
#include "StringsTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupAnalyticsTracker.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupNodesContainer.hpp>
#include <InboxSweepModule/Common/Sources/Scan/InboxSweepModuleScanner.hpp>
#include <InboxSweepModule/Testing/GmailMessageFields.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/Publishers/Sequence.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModule::Testing::BuilderFixture;
using InboxSweepModule::Testing::FlowRunnerFixture;
using InboxSweepModule::Testing::runMainUntil;
using InboxSweepModule::Testing::Texts;
using Platform::Publishers::Just;

// The mailbox, the library's answers and the expectations share these two figures, so they stay in
// step when one is changed. The spam count must not exceed the mail count.
constexpr int mailCount = 300;
constexpr int spamCount = 40;

/// 300 stored mails of "a@x.org" from 30 senders, the first 40 in spam, each of 1000 bytes.
std::vector<MailboxGateway::GmailMessageModel> mailbox() {
    std::vector<MailboxGateway::GmailMessageModel> mails;
    for (int index = 0; index < mailCount; ++index) {
        InboxSweepModule::Testing::GmailMessageFields fields;
        fields.id = "m" + std::to_string(index);
        fields.threadId = "t" + std::to_string(index);
        // Mails 0, 30, 60 and so on share sender0, which makes ten mails for each sender. The 40
        // spam mails cover all 30 senders, the first ten of them twice.
        fields.senderEmail = "sender" + std::to_string(index % 30) + "@example.com";
        fields.from = "Sender <" + *fields.senderEmail + ">";
        // Adding the index gives each mail its own date, rising with its id.
        fields.internalDate = 1'700'000'000'000 + index;
        fields.sizeEstimate = 1000;
        // Mail 39 is the last in spam and mail 40 the first in the inbox, which leaves 260 there.
        fields.labelIds = index < spamCount ? std::vector<std::string>{"SPAM"} : std::vector<std::string>{"INBOX"};
        fields.accountEmail = "a@x.org";
        mails.push_back(fields.make());
    }
    return mails;
}

/// The library answers a full scan of the stored mailbox and carries out every batch write.
void serveMailbox(BuilderFixture& f) {
    // The mails have to be in the store beforehand, because the details answer below only reports
    // progress and delivers no mail.
    f.store->persist(mailbox(), "a@x.org");
    f.messages->totalMessageCountAnswer = [] { return Just<std::int64_t, std::exception_ptr>(mailCount); };
    f.messages->hasListingWorkAnswer = [] { return Just<bool, std::exception_ptr>(false); };
    // These ids must match the ones mailbox() gives its mails, m0 to m299.
    f.messages->fetchMessageListAnswer = [](auto) {
        std::vector<std::string> ids;
        for (int index = 0; index < mailCount; ++index) {
            ids.push_back("m" + std::to_string(index));
        }
        return Just<std::vector<std::string>, std::exception_ptr>(ids);
    };
    // A single step that is already finished, done equal to total, whatever the size of the
    // request.
    f.messages->fetchMessageDetailsAnswer = [](const std::vector<std::string>& ids) {
        const auto count = static_cast<std::int64_t>(ids.size());
        return Platform::Publishers::sequence<MailboxGateway::GmailScanProgress, std::exception_ptr>(
            {MailboxGateway::GmailScanProgress("done", count, count)});
    };
    f.messages->refreshMessageStatesAnswer = [](const std::vector<std::string>& ids) {
        return Just<std::vector<std::string>, std::exception_ptr>(ids);
    };
    // Each id passed in lands in the outcome's first set and the other two stay empty, so a batch
    // of 40 answers 40, 0, 40 and true for any operation.
    f.batches->executeAnswer = [](const MailboxGateway::GmailWriteOperation&, const std::vector<std::string>& ids) {
        const auto count = static_cast<std::int64_t>(ids.size());
        return Just<MailboxGateway::GmailBatchProgress, std::exception_ptr>(
            {count, 0, count, true,
             MailboxGateway::GmailBatchOutcome{std::set<std::string>(ids.begin(), ids.end()), {}, {}}});
    };
}

TEST(InboxSweepModuleEndToEnd, AScannedMailboxIsCleanedAndEveryStepIsAnnouncedReportedAndKept) {
    FlowRunnerFixture f;
    serveMailbox(f);
    f.reconcile({"a@x.org", "b@x.org"});
    ASSERT_NE(f.open("email-cleanup"), nullptr);
    // A reference is enough here because the test opens just one flow, so the list of requests
    // does not grow under it.
    const auto& flow = f.requests.at(0);
    const auto& outcomeState = flow.context.outcomeState;
    // Empty until the cleanup is announced, then whether the outcome was already kept at that
    // moment. A plain bool could not tell "not announced" from "announced too early".
    std::optional<bool> lastKeptBeforeAnnounced;
    auto watching = f.builder->eventPublisher().sink([&](const EmailCleanupDomainEvent& event) {
        if (event.kind() == EmailCleanupDomainEvent::Case::cleanupExecuted) {
            lastKeptBeforeAnnounced = outcomeState->last.has_value();
        }
    });

    std::vector<ScanUIState> states;
    auto following = flow.uiState.sink([&](const ScanUIState& state) { states.push_back(state); });
    flow.model->controller()->startScan();
    runMainUntil([&] { return !states.empty() && states.back().kind() == ScanUIState::Case::complete; });
    // The finished state and the event are awaited separately, so nothing here rests on which of
    // them comes first.
    runMainUntil([&] {
        const auto events = f.sentEvents();
        return std::ranges::find(events, std::string("scanCompleted")) != events.end();
    });

    const auto root = flow.model->container()->moduleTypedNode();
    // The scan's own end report comes before the last mails reach the tree; a report now reads the full tree.
    f.builder->analyticsTracker()->trackScanEnd("Completed", false);
    const auto found = f.host->recorder->events().back().info;
    const auto figure = [&](const char* key) {
        const auto entry = std::ranges::find(found, std::string(key), &Platform::Analytics::KeyValueType::key);
        // A missing key yields "-", which fails the comparison readably instead of reading past
        // the end.
        return entry == found.end() ? std::string("-") : entry->value;
    };
    EXPECT_EQ(figure("found_or_cleaned_items_count"), std::to_string(mailCount)) << "each mail once";
    EXPECT_EQ(figure("size"), Platform::ModuleKit::AnalyticsSizeFormatter::string(root->totalSizer()->size(), true));
    const auto smartState = root->smartCleanupNode()->smartCleanupState();
    ASSERT_TRUE(smartState.has_value());
    EXPECT_EQ(*smartState, SmartCleanupState::complete) << "the mailbox offers a suggestion";
    EXPECT_EQ(figure("insight_shown"), "true");

    const auto spam = root->spamNode();
    ASSERT_EQ(spam->mailNodes().size(), static_cast<std::size_t>(spamCount));
    spam->select();
    // Only the spam node is handed over, so 40 of the 300 mails are to be cleaned.
    flow.model->controller()->clean({spam});
    // Waiting for the outcome alone could stop before the event goes out, and the order check
    // below would then have nothing to compare.
    runMainUntil([&] { return outcomeState->last.has_value() && lastKeptBeforeAnnounced.has_value(); });

    const auto events = f.sentEvents();
    Texts flowEvents;
    // Other events may lie between these three; filtering keeps their relative order and still
    // shows a repeat.
    std::ranges::copy_if(events, std::back_inserter(flowEvents), [](const std::string& name) {
        return name == "activeAccountChanged a@x.org" || name == "scanCompleted" || name == "cleanupExecuted";
    });
    EXPECT_EQ(flowEvents, (Texts{"activeAccountChanged a@x.org", "scanCompleted", "cleanupExecuted"}));
    EXPECT_EQ(lastKeptBeforeAnnounced, true) << "the outcome is the flow's last before the event goes out";
    EXPECT_EQ(outcomeState->last->category(), MailCategory::spam);
    EXPECT_EQ(outcomeState->last->mailsCleaned(), spamCount);

    const auto analytics = f.analyticsEvents();
    EXPECT_NE(std::ranges::find(analytics, std::string("Complete Scan Completed")), analytics.end());
    EXPECT_NE(std::ranges::find(analytics, std::string("Complete Cleanup Completed")), analytics.end());
    Texts telemetry;
    for (const auto& event : f.nfr->events()) {
        telemetry.push_back(event.name);
    }
    // Compared as a whole list, so the scan must leave no telemetry of its own and the cleanup
    // exactly one start and one finish.
    EXPECT_EQ(telemetry, (Texts{"cleanup_started", "cleanup_finished"}));
}

} // namespace
