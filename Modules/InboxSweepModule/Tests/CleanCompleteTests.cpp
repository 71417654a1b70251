/*
 * Checks what the screen shown after a cleanup says and does. An outcome recorded during the run
 * takes precedence and is used up by the first build; after that the view model derives one from
 * the clean result and the armed action. The success texts depend on the action, on how many mails
 * were deleted permanently and on unsubscribe failures, while a failed run gets a message chosen
 * by action alone. The primary action reports to the tracker first and then disconnects if that
 * was requested. The tests share the outcome and disconnect states with the factory, so they set
 * them directly and look at them again afterwards.
 */
#include "StringsTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupCleanCompleteViewModel.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Mail/MailErrors.hpp>
#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModule::Testing::Strings;
using InboxSweepModuleDomain::Fixtures::mail;
using Platform::Cleaning::CleanQueueResult;
using Platform::ModuleKit::CleanupFailedInfo;
using Platform::ModuleKit::CleanupSucceededInfo;

// Of the tracker's calls, only trackDone is recorded.
class RecordingTracker final : public Platform::ModuleKit::CleanupCompleteScreenTrackerType {
public:
    void trackDone() override { events->push_back("done"); }
    void trackReviewRemainingItems() override {}
    void trackStartOver() override {}
    void trackManualReview() override {}
    // The disconnect callback of the fixture appends to this same list, which is what makes the
    // order of the two actions visible.
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
};

// The members are initialised in the order they are declared, so the factory has to stay last: it
// is built from the four above it.
struct CleanCompleteFixture {
    std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
    std::shared_ptr<EmailCleanupRunOutcomeState> outcomes = std::make_shared<EmailCleanupRunOutcomeState>();
    // The callback captures this, so a fixture must stay where it was created; a copied or moved
    // one would still call into the first.
    std::shared_ptr<EmailCleanupDisconnectOnExitState> disconnect =
        std::make_shared<EmailCleanupDisconnectOnExitState>([this] { tracker->events->push_back("disconnect"); });
    Platform::ModuleKit::CommonModuleImageFactory images{"EmailCleanup", Platform::Foundation::Bundle::main()};
    EmailCleanupCleanCompleteViewModelFactory factory{tracker, disconnect, outcomes, images};
};

// Builds the result of a run with one successful entry per mail, followed by a cancelled one. Even
// cleaned({}) therefore has an entry, and code that counts entries instead of mails would be off
// by one.
CleanQueueResult cleaned(const std::vector<Mail>& mails,
                         CleanQueueResult::Outcome outcome = CleanQueueResult::Outcome::finished) {
    Platform::Cleaning::CleanTaskOutput output;
    for (const auto& each : mails) {
        output.emplace_back(std::make_shared<MailNode>(each, MailRowLayout::standalone));
    }
    output.emplace_back(std::unexpected(std::make_exception_ptr(MailActionError::cancelled())));
    CleanQueueResult result;
    result.outcome = outcome;
    result.operationResults.push_back({nullptr, std::move(output)});
    return result;
}

// Makes mails m0, m1 and so on, each with size 100, of which the first `drafts` ones are drafts:
// mails(3, 1) gives one draft and two others.
std::vector<Mail> mails(int count, int drafts = 0) {
    std::vector<Mail> out;
    for (int i = 0; i < count; ++i) {
        auto built = mail("m" + std::to_string(i)).sized(100);
        if (i < drafts) {
            // The returned value is ignored because the builder changes in place; it becomes a
            // Mail when it is pushed below.
            built.withKinds(MailKindSet{MailKind::draft});
        }
        out.push_back(built);
    }
    return out;
}

// The freed size is fixed at 1000, the number the headline test formats for its expected text.
CleanupOutcome recorded(CleanupAction action, MailCategory category, std::int64_t mailsCleaned, std::int64_t permanent,
                        std::int64_t senders, SenderResults failures = {}) {
    return CleanupOutcome(action, category, mailsCleaned, permanent, senders, 1000, false, std::move(failures));
}

TEST(EmailCleanupCleanComplete, SuccessTitlesAndCaptionsFollowTheOutcome) {
    const auto failure = SenderResults{{Sender("a@example.com", std::nullopt), UnsubscribeResult::failed("http_500")}};
    struct Case {
        const char* name;
        CleanupOutcome outcome;
        std::string title;
        std::string caption;
    };
    // For a plain removal the caption depends on how many of the mails were deleted permanently: 0
    // of 3 speaks of the trash, 3 of 3 of permanent removal, and 2 of 10 gives the mixed text with
    // the number 2. For an unsubscribe that reached no sender, a recorded failure changes the
    // title to the partial one and leaves the caption as it is.
    const std::vector<Case> cases{
        {"remove in spam", recorded(CleanupAction::remove, MailCategory::spam, 3, 0, 0),
         Strings::text(Strings::emailCleanupSuccessTitleMovedToTrash),
         Strings::text(Strings::emailCleanupSuccessCaptionMovedToTrash)},
        {"remove in drafts", recorded(CleanupAction::remove, MailCategory::drafts, 3, 3, 0),
         Strings::text(Strings::emailCleanupSuccessTitle),
         Strings::text(Strings::emailCleanupSuccessCaptionRemovedPermanently)},
        {"remove in senders, 2 drafts of 10", recorded(CleanupAction::remove, MailCategory::senders, 10, 2, 0),
         Strings::text(Strings::emailCleanupSuccessTitle),
         Strings::text(Strings::emailCleanupSuccessCaptionMixedFormat("2"))},
        {"unsubscribe, none unsubscribed, one failure",
         recorded(CleanupAction::justUnsubscribe, MailCategory::manageSubscriptions, 0, 0, 0, failure),
         Strings::text(Strings::emailCleanupSuccessPartialTitle),
         Strings::text(Strings::emailCleanupSuccessCaptionUnsubscribe)},
        {"unsubscribe, none unsubscribed, no failure",
         recorded(CleanupAction::justUnsubscribe, MailCategory::manageSubscriptions, 0, 0, 0),
         Strings::text(Strings::emailCleanupSuccessTitleUnsubscribe),
         Strings::text(Strings::emailCleanupSuccessCaptionUnsubscribe)},
        {"unsubscribe and archive", recorded(CleanupAction::unsubscribeAndArchive, MailCategory::senders, 4, 0, 2),
         Strings::text(Strings::emailCleanupSuccessTitleUnsubscribeArchive),
         Strings::text(Strings::emailCleanupSuccessCaptionCleanedUp)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CleanCompleteFixture f;
        f.outcomes->last = c.outcome;
        // The clean result contains no mails, so the texts can come only from the recorded
        // outcome.
        const auto info = f.factory.cleanupInfo(cleaned({}));
        ASSERT_TRUE(std::holds_alternative<CleanupSucceededInfo>(info));
        const auto& success = std::get<CleanupSucceededInfo>(info);
        EXPECT_EQ(success.title, c.title);
        EXPECT_EQ(success.caption, c.caption);
        EXPECT_EQ(success.image, f.images.cleanupCompleteSuccess());
        EXPECT_FALSE(f.outcomes->last) << "an outcome is shown once";
    }
}

TEST(EmailCleanupCleanComplete, HeadlinesCountMailsSendersAndTheFreedSize) {
    const auto size = Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(1000);
    CleanCompleteFixture f;
    f.outcomes->last = recorded(CleanupAction::unsubscribeAndRemove, MailCategory::senders, 4, 0, 2);
    EXPECT_EQ(std::get<CleanupSucceededInfo>(f.factory.cleanupInfo(cleaned({}))).subtitle,
              Strings::text(Strings::emailCleanupSuccessStatsHeadlineMailsSendersFormat(4, 2, size)));
    // The outcome has to be set again because the call above used it up. With no mails cleaned,
    // the headline mentions the 3 senders and leaves out the mails and the size.
    f.outcomes->last = recorded(CleanupAction::justUnsubscribe, MailCategory::manageSubscriptions, 0, 0, 3);
    EXPECT_EQ(std::get<CleanupSucceededInfo>(f.factory.cleanupInfo(cleaned({}))).subtitle,
              Strings::text(Strings::emailCleanupSuccessStatsHeadlineSendersFormat(3)));
}

TEST(EmailCleanupCleanComplete, FailureMessageFollowsTheRecordedThenTheArmedAction) {
    struct Case {
        const char* name;
        std::optional<CleanupOutcome> last;
        std::optional<CleanupAction> armed;
        std::string message;
    };
    // The action is looked up in a fixed order: the recorded outcome, then the armed action, then
    // remove as the default. In the second case both are present and disagree, and the archive
    // message shows which one wins.
    const std::vector<Case> cases{
        {"armed unsubscribe and archive", std::nullopt, CleanupAction::unsubscribeAndArchive,
         Strings::text(Strings::emailCleanupFailedMessageUnsubscribeAndMails)},
        {"recorded outcome wins", recorded(CleanupAction::justArchive, MailCategory::senders, 1, 0, 0),
         CleanupAction::justUnsubscribe, Strings::text(Strings::emailCleanupFailedMessageArchive)},
        {"nothing armed", std::nullopt, std::nullopt, Strings::text(Strings::emailCleanupFailedMessageRemove)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CleanCompleteFixture f;
        f.outcomes->last = c.last;
        f.outcomes->armedAction = c.armed;
        // Two mails were cleaned, yet the failed outcome of the run decides which kind of info is
        // returned.
        const auto info = f.factory.cleanupInfo(cleaned(mails(2), CleanQueueResult::Outcome::failed));
        EXPECT_EQ(info,
                  Platform::ModuleKit::CleanupInfo(CleanupFailedInfo{
                      Strings::text(Strings::cleanupCompleteFailureTitle), c.message, f.images.moduleDisabled()}));
        // A failure uses up the recorded outcome too, so it can't turn up on a later screen.
        EXPECT_FALSE(f.outcomes->last);
    }
}

TEST(EmailCleanupCleanComplete, OutcomeFromTheCleanResultCountsMailRowsAndDraftsOnlyForRemovingActions) {
    auto sized = mails(3, 1);
    // The sizes are now 100, 100 and 0. The mail without a size still counts, giving 3 mails and
    // 200 freed, and the cancelled entry adds to neither.
    sized[2] = mail("zero").sized(0);
    const auto result = cleaned(sized);
    const auto removed =
        EmailCleanupCleanCompleteViewModelFactory::outcome(result, CleanupAction::remove, MailCategory::senders);
    EXPECT_EQ(removed, CleanupOutcome(CleanupAction::remove, MailCategory::senders, 3, 1, 0, 200, false, {}));
    const auto archived =
        EmailCleanupCleanCompleteViewModelFactory::outcome(result, CleanupAction::justArchive, MailCategory::senders);
    // The draft is still among the mails, but archiving deletes nothing, so it isn't counted as
    // permanently deleted.
    EXPECT_EQ(archived.mailsDeletedPermanently(), 0);
}

TEST(EmailCleanupCleanComplete, SecondBuildShowsTheOutcomeMadeFromTheCleanResult) {
    CleanCompleteFixture f;
    // Arming comes first because it empties the recorded outcome; in the other order the drafts
    // outcome set below would be lost.
    f.outcomes->recordArmedAction(CleanupAction::remove, MailCategory::spam);
    f.outcomes->last = recorded(CleanupAction::remove, MailCategory::drafts, 3, 3, 0);
    const auto result = cleaned(mails(2));
    // The first model shows the recorded drafts outcome, hence the caption about permanent
    // removal. That leaves the second model with the armed action and category, remove in spam,
    // and the two mails of the result.
    auto first = EmailCleanupCleanupCompleteViewModel::make(f.factory, [] { return true; }, result, {});
    EXPECT_EQ(std::get<CleanupSucceededInfo>(first->cleanupInfo()).caption,
              Strings::text(Strings::emailCleanupSuccessCaptionRemovedPermanently));
    auto second = EmailCleanupCleanupCompleteViewModel::make(f.factory, [] { return false; }, result, {});
    EXPECT_EQ(std::get<CleanupSucceededInfo>(second->cleanupInfo()).caption,
              Strings::text(Strings::emailCleanupSuccessCaptionMovedToTrash))
        << "remove in spam, from the clean result";
    EXPECT_TRUE(first->hasMoreItemsAvailable());
    EXPECT_FALSE(second->hasMoreItemsAvailable());
    EXPECT_EQ(second->moduleColor(), 0x86A8F0U);
    EXPECT_EQ(second->detailsActionTitle(), Strings::text(Strings::cleanupCompleteReviewRemainingButtonTitle));
}

// A new run must not show what an earlier one left behind, so arming an action clears the old
// outcome along with storing the new action and category.
TEST(EmailCleanupCleanComplete, ArmingEmptiesTheUnshownOutcome) {
    EmailCleanupRunOutcomeState state;
    state.last = recorded(CleanupAction::remove, MailCategory::spam, 1, 0, 0);
    state.recordArmedAction(CleanupAction::justArchive, MailCategory::senders);
    EXPECT_FALSE(state.last);
    EXPECT_EQ(state.armedAction, CleanupAction::justArchive);
    EXPECT_EQ(state.armedCategory, MailCategory::senders);
}

TEST(EmailCleanupCleanComplete, PrimaryActionRunsTheInheritedActionThenTheRequestedDisconnect) {
    CleanCompleteFixture f;
    f.disconnect->isRequested = true;
    // The request is set before the model is built to show that building resets it. A null
    // callback for further items is accepted as long as it isn't needed.
    auto model = EmailCleanupCleanupCompleteViewModel::make(f.factory, nullptr, cleaned({}), {});
    EXPECT_FALSE(f.disconnect->isRequested) << "building the model clears an earlier request";
    model->performPrimaryAction();
    EXPECT_EQ(*f.tracker->events, std::vector<std::string>{"done"});

    f.disconnect->isRequested = true; // the checkbox ticked on this screen
    model->performPrimaryAction();
    // The list still holds the "done" of the first press. The second press adds "done" and then
    // "disconnect", so the disconnect comes after the inherited action.
    EXPECT_EQ(*f.tracker->events, (std::vector<std::string>{"done", "done", "disconnect"}));
}

} // namespace
