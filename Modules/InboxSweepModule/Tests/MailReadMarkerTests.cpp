/*
 * Checks how the marker turns an unread mail into one "mark as read" request and passes the result
 * on to a callback. Requests go to a fake performer with scripted answers, and the result is
 * delivered on a virtual-time scheduler, so a test can look at the marker while a request is still
 * running. The marker tracks running requests by mail id; an entry goes away when its request
 * succeeds or fails, and a new mark of the same mail replaces the old request. Releasing the
 * marker cancels what is still running.
 */
#include <InboxSweepModule/Common/Sources/Scan/MailReadMarker.hpp>

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>
#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/ImmediateScheduler.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModuleDomain::Fixtures::mail;
using MarkAnswer = InboxSweepModuleDomain::Testing::ScriptedAnswer<std::optional<Mail>, MailActionError>;
using Platform::LogKit::LogLevel;

const EmailAccount readerAccount("me@example.com", Platform::Foundation::Date::fromTimeIntervalSince1970(0));

// The unread kind is what makes the marker act. A mail straight from mail() counts as read here,
// and marking it sends nothing.
Mail unread(const std::string& id) {
    return mail(id).withKinds(MailKindSet{MailKind::inbox, MailKind::unread});
}

// The marker's callback holds a pointer to this fixture, so a fixture must stay where it was
// built; a copy would still record into the first one.
struct ReadMarkerFixture {
    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailActionPerformer> performer =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailActionPerformer>();
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    // One entry per callback, each holding the mails of that call, so both the number of
    // deliveries and their content can be checked.
    std::vector<std::vector<Mail>> applied;
    // Declared after the members its initialiser reads. It is also destroyed before them, so the
    // list the callback writes to outlives the fixture's hold on the marker.
    std::shared_ptr<MailReadMarker> marker = std::make_shared<MailReadMarker>(
        readerAccount, performer, [this](const std::vector<Mail>& mails) { applied.push_back(mails); },
        Platform::Publishers::AnyScheduler(scheduler), Platform::LogKit::LogCategory("email.cleanup", log));

    [[nodiscard]] std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& line : log->lines()) {
            EXPECT_EQ(line.category, "email.cleanup");
            EXPECT_EQ(line.file, "InboxSweepModule/MailReadMarker");
            out.push_back(line.message);
        }
        return out;
    }
};

// Nothing is scripted, because the marker must stop before it reaches the performer: no request,
// no log line and no callback.
TEST(MailReadMarker, ReadMailSendsNothingAndLogsNothing) {
    ReadMarkerFixture f;
    f.marker->markAsRead(mail("m1"));
    f.scheduler->advance();
    EXPECT_TRUE(f.performer->calls().empty());
    EXPECT_TRUE(f.log->lines().empty());
    EXPECT_TRUE(f.applied.empty());
}

TEST(MailReadMarker, AppliesTheReportedMailOrTheReadCopyOnTheScheduler) {
    // The changed subject tells the mail reported by the performer apart from a copy the marker
    // makes itself.
    const Mail reported = mail("m1").withSubject("As the mailbox has it");
    struct Case {
        const char* name;
        std::optional<Mail> answer;
        Mail expected;
    };
    // A successful answer may carry no mail. The marker then applies its own read copy of the mail
    // it was given, so the callback gets a read mail in both cases.
    const std::vector<Case> cases{
        {"reported mail", reported, reported},
        {"no mail reported", std::nullopt, unread("m1").markedRead()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadMarkerFixture f;
        f.performer->markAsReadAnswers.enqueue(MarkAnswer::value(c.answer));
        f.marker->markAsRead(unread("m1"));
        EXPECT_EQ(f.messages(), std::vector<std::string>{"Email Preview: marking the previewed mail read"});
        EXPECT_EQ(f.performer->requirements(), std::vector<std::string>{"markAsRead"});
        EXPECT_EQ(f.performer->calls()[0].ids, std::vector<MailID>{MailID("m1")});
        EXPECT_EQ(f.performer->calls()[0].account, readerAccount);
        // The performer has already been asked at this point; only the delivery is outstanding,
        // which is why the mail is listed as in flight.
        EXPECT_TRUE(f.applied.empty()) << "delivered on the scheduler only";
        EXPECT_EQ(f.marker->inFlightMailIDs(), std::vector<MailID>{MailID("m1")});

        f.scheduler->advance();
        ASSERT_EQ(f.applied.size(), 1U);
        EXPECT_EQ(f.applied[0], std::vector<Mail>{c.expected});
        EXPECT_FALSE(f.applied[0][0].isUnread());
        EXPECT_TRUE(f.marker->inFlightMailIDs().empty());
    }
}

TEST(MailReadMarker, FailureIsLoggedAndAppliesNothing) {
    ReadMarkerFixture f;
    f.performer->markAsReadAnswers.enqueue(MarkAnswer::failure(MailActionError::rateLimited()));
    f.marker->markAsRead(unread("m1"));
    f.scheduler->advance();
    EXPECT_TRUE(f.applied.empty());
    // A failure must clear the entry as well, or the mail would look as if it were still being
    // marked.
    EXPECT_TRUE(f.marker->inFlightMailIDs().empty());
    const auto lines = f.log->lines();
    // The start is logged before the outcome, so the info line is first and the error line second.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[1].level, LogLevel::error);
    EXPECT_EQ(lines[1].message,
              "Email Preview: marking the mail read failed (" + MailActionError::rateLimited().description() + ")");
    EXPECT_EQ(lines[0].level, LogLevel::info);
}

TEST(MailReadMarker, SecondMarkOfOneMailCancelsTheFirstWhoseResultIsNeverApplied) {
    ReadMarkerFixture f;
    // Both answer at once; their deliveries wait on the scheduler, so the first is still running when marked again.
    f.performer->markAsReadAnswers.enqueue(MarkAnswer::value(mail("m1").withSubject("first")));
    // The different subjects show which of the two answers was applied.
    f.performer->markAsReadAnswers.enqueue(MarkAnswer::value(mail("m1").withSubject("second")));
    f.marker->markAsRead(unread("m1"));
    f.marker->markAsRead(unread("m1"));
    // One entry for two marks: the second request takes the place of the first under the same id.
    EXPECT_EQ(f.marker->inFlightMailIDs(), std::vector<MailID>{MailID("m1")});

    f.scheduler->advance();
    // Both answers were waiting on the scheduler. Cancelling the first request drops its delivery,
    // so one advance applies a single result, the second one.
    ASSERT_EQ(f.applied.size(), 1U);
    EXPECT_EQ(f.applied[0][0].subject(), "second");
    EXPECT_TRUE(f.marker->inFlightMailIDs().empty());
}

TEST(MailReadMarker, RequestEndedBeforeItsSubscriptionIsStoredLeavesNoEntry) {
    ReadMarkerFixture f;
    // With the immediate scheduler the answer is delivered while markAsRead is still running,
    // before the call that subscribes has returned. The marker must notice that the request is
    // already over; storing its subscription afterwards would leave m1 in flight for good.
    const auto immediate = std::make_shared<MailReadMarker>(
        readerAccount, f.performer, [&f](const std::vector<Mail>& mails) { f.applied.push_back(mails); },
        Platform::Publishers::AnyScheduler(std::make_shared<Platform::Publishers::ImmediateScheduler>()));
    f.performer->markAsReadAnswers.enqueue(MarkAnswer::value(std::nullopt));
    immediate->markAsRead(unread("m1"));
    EXPECT_EQ(f.applied.size(), 1U);
    EXPECT_TRUE(immediate->inFlightMailIDs().empty());
}

TEST(MailReadMarker, ReleasingTheMarkerCancelsRunningRequests) {
    ReadMarkerFixture f;
    // An unanswered request stays open, so the cancellation counted below can only come from
    // releasing the marker.
    f.performer->markAsReadAnswers.enqueue(MarkAnswer::never());
    f.marker->markAsRead(unread("m1"));
    EXPECT_EQ(f.performer->cancellations(), 0);
    // The fixture holds the marker's only lasting reference, so this destroys it and with it the
    // running request.
    f.marker.reset();
    EXPECT_EQ(f.performer->cancellations(), 1);
}

} // namespace
