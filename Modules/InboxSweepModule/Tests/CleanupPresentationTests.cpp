/*
 * Checks the user-visible texts of an email cleanup: task identifiers and titles, the rows and
 * progress lines of the cleaning queue, and the messages shown for cleanup errors. The title tests
 * change the values behind a task info object and read the title again, while the queue tests feed
 * progress records through the transformer and compare the resulting rows. The error test
 * registers the two handlers in a mapper and asks it for messages, so the handlers are exercised
 * through type lookup and not called directly.
 */
#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/Cleanup/EmailCleanupQueueProgressTransformer.hpp>
#include <InboxSweepModule/Common/Sources/Cleanup/MailActionErrorHandler.hpp>
#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTaskInfo.hpp>
#include <InboxSweepModule/Common/Sources/Cleanup/MailUnsubscribeUnansweredHandler.hpp>

#include <Platform/Cleaning/ErrorMapper.hpp>
#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModule::Testing::Language;
using Platform::Cleaning::CleanQueueProgressValue;
using Platform::Cleaning::CleanTaskProgress;
using Platform::Cleaning::QueuedTaskProgress;
using Platform::Cleaning::QueuedTaskState;

TEST(MailCleanupTaskInfo, TaskIDsByCategory) {
    const std::pair<MailCategory, const char*> cases[] = {
        {MailCategory::smartCleanup, "Email Cleanup Smart Cleanup"},
        {MailCategory::newslettersAndPromotions, "Email Cleanup Newsletters & Promotions"},
        {MailCategory::manageSubscriptions, "Email Cleanup Subscriptions"},
        {MailCategory::spam, "Email Cleanup Spam"},
        {MailCategory::drafts, "Email Cleanup Drafts"},
        {MailCategory::senders, "Email Cleanup Senders"},
    };
    for (const auto& [category, text] : cases) {
        EXPECT_EQ(MailCleanupTaskInfo::taskID(category).rawValue(), text);
    }
}

// The info object receives two callables and not values. Both lambdas capture local variables by
// reference, so assigning to action or consequence changes what the same const object answers on
// the next title() call. A title cached at construction would fail from the second title check on.
TEST(MailCleanupTaskInfo, TitleFollowsTheNodesCurrentChoice) {
    Language language("en_US.UTF-8");
    CleanupAction action = CleanupAction::remove;
    auto consequence = CleanupRunConsequence::uniform(CleanupConsequence::permanent());
    const MailCleanupTaskInfo info(
        MailCleanupTaskInfo::taskID(MailCategory::senders), [&] { return action; }, [&] { return consequence; });
    EXPECT_EQ(info.taskIdentifier(), "Email Cleanup Senders");
    EXPECT_EQ(info.title(), "Deleting drafts");
    consequence = CleanupRunConsequence::mixed(2, 5, 30);
    EXPECT_EQ(info.title(), "Removing emails");
    consequence = CleanupRunConsequence::uniform(CleanupConsequence::recoverable(30));
    EXPECT_EQ(info.title(), "Moving emails to Trash");
    // The consequence is still the recoverable one here, so the change of title comes from the
    // action alone.
    action = CleanupAction::unsubscribeAndArchive;
    EXPECT_EQ(info.title(), "Unsubscribing and archiving");
}

TEST(EmailCleanupQueueProgressTransformer, ProgressLinesByForm) {
    Language language("en_US.UTF-8");
    const auto& bytes = Platform::ModuleKit::ByteSizeNodeFormatter::shared();
    using Lines = EmailCleanupQueueProgressTransformer::ProgressLines;
    // The arguments are done and total emails, then done and total bytes: 1234 and 5000 become
    // "1,234 of 5,000 emails", while 0 and 1048576 fill the second line. The expected byte texts
    // come from the shared formatter, so this test pins how the two sizes are joined and not how a
    // size is written.
    EXPECT_EQ(
        EmailCleanupQueueProgressTransformer::progressLines(CleanQueueProgressValue::items(1234, 5000, 0, 1048576)),
        (Lines{"1,234 of 5,000 emails", bytes.string(0) + " of " + bytes.string(1048576)}));
    // Senders have a count but no total and no byte figures, so the second line is absent and not
    // an empty string.
    EXPECT_EQ(EmailCleanupQueueProgressTransformer::progressLines(CleanQueueProgressValue::senders(3)),
              (Lines{"3 senders", std::nullopt}));
    EXPECT_EQ(EmailCleanupQueueProgressTransformer::progressLines(CleanQueueProgressValue::indeterminate()),
              (Lines{std::nullopt, std::nullopt}));
}

// Returns an identifier and a title that differ on purpose for the assertions: a row titled "Email
// Cleanup Spam" must have come from taskIdentifier(), since title() would give "Archiving emails".
class FixedInfo final : public Platform::Cleaning::CleanTaskInfoType {
public:
    [[nodiscard]] std::string taskIdentifier() const override { return "Email Cleanup Spam"; }
    [[nodiscard]] std::string title() const override { return "Archiving emails"; }
};

TEST(EmailCleanupQueueProgressTransformer, OneRowPerRecordInOrder) {
    Language language("en_US.UTF-8");
    const EmailCleanupQueueProgressTransformer transformer("me@example.com");
    const auto info = std::make_shared<FixedInfo>();
    // Both records share one info object, which shows that rows follow the records and are not
    // merged by task. The differing states and progress values then reveal the order.
    const auto rows = transformer.transform({
        QueuedTaskProgress{info, QueuedTaskState::running, 40, CleanQueueProgressValue::senders(2)},
        QueuedTaskProgress{info, QueuedTaskState::waiting, 0, CleanQueueProgressValue::indeterminate()},
    });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Email Cleanup Spam");
    EXPECT_EQ(rows[0].subtitle, "me@example.com");
    EXPECT_EQ(rows[0].icon.assetName, "GmailIcon");
    EXPECT_EQ(rows[0].percentDone, 40);
    EXPECT_EQ(rows[0].detailCount, 0);
    EXPECT_EQ(rows[0].progressValue, CleanQueueProgressValue::senders(2));
    EXPECT_EQ(rows[0].firstProgressLine, "2 senders");
    EXPECT_EQ(rows[0].secondProgressLine, std::nullopt);
    EXPECT_EQ(rows[0].state, CleanTaskProgress::State::inProgress);
    EXPECT_FALSE(rows[0].isHighlighted);
    EXPECT_EQ(rows[1].firstProgressLine, std::nullopt);
    EXPECT_EQ(rows[1].secondProgressLine, std::nullopt);
    EXPECT_EQ(rows[1].state, CleanTaskProgress::State::waiting);
    // The passed title differs from the info's own "Archiving emails", so this result shows that
    // the argument comes back unchanged.
    EXPECT_EQ(transformer.transformTitle("Deleting drafts", *info), "Deleting drafts");
}

TEST(MailCleanupErrorHandlers, MessagesThroughTheErrorMapper) {
    Language language("en_US.UTF-8");
    Platform::Cleaning::ErrorMapper mapper;
    // Handlers are registered per error type, and both must be in place before the loop, because
    // the table mixes the two types.
    mapper.add<MailActionError>(std::make_shared<const MailActionErrorHandler>());
    mapper.add<MailUnsubscribeUnanswered>(std::make_shared<const MailUnsubscribeUnansweredHandler>());
    const std::string failed = "Some emails could not be cleaned up. Please try again.";
    // A cancelled cleanup maps to no message at all, which callers must tell apart from an empty
    // text. The two failed() cases carry different reasons yet share one text, so the internal
    // reason does not reach the user.
    const std::pair<std::exception_ptr, std::optional<std::string>> cases[] = {
        {std::make_exception_ptr(MailActionError::rateLimited()), "The cleanup is taking longer than expected."},
        {std::make_exception_ptr(MailActionError::unauthorized()), "Allow access to your mail when you sign in again."},
        {std::make_exception_ptr(MailActionError::cancelled()), std::nullopt},
        {std::make_exception_ptr(MailActionError::failed("network")), failed},
        {std::make_exception_ptr(MailActionError::failed("mail was not confirmed by the mail service")), failed},
        {std::make_exception_ptr(MailUnsubscribeUnanswered()), failed},
    };
    for (const auto& [error, message] : cases) {
        EXPECT_EQ(mapper.message(error), message) << Platform::Core::describe(error);
    }
}

} // namespace
