/*
 * Checks the scripted fakes that stand in for the mail services in other tests. A test enqueues
 * answers per requirement, calls the fake, and subscribes to the publisher it gets back; the fake
 * also records each call with its arguments. Answers are used up in the order they were enqueued,
 * so script order and call order have to match. The storage fake differs in that it keeps real
 * state per account and can be told to throw or to appear unreadable.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>

#include <gtest/gtest.h>

namespace InboxSweepModuleDomain::Testing {
namespace {

using Platform::Foundation::Date;
using Platform::Publishers::Completion;

const EmailAccount account("me@x.org", Date(1));

// An empty completion means that the publisher had not ended when collecting stopped, which is
// different from having ended with a failure.
template <typename Output, typename Failure> struct Received {
    std::vector<Output> values;
    std::optional<Completion<Failure>> completion;
};

// Records only what arrives while this function runs, because the subscription is local and the
// callbacks refer to a local result. That suits answers delivered during subscription; one that
// stays open yields an empty completion.
template <typename Output, typename Failure>
Received<Output, Failure> collect(const MailPublisher<Output, Failure>& publisher) {
    Received<Output, Failure> received;
    auto subscription = publisher.sink([&](const Completion<Failure>& c) { received.completion = c; },
                                       [&](const Output& value) { received.values.push_back(value); });
    return received;
}

// Three calls meet a script of two answers: a value, then a failure, then the fallback.
TEST(FakeMailProvider, ScriptedAnswersReachTheSubscriberInOrder) {
    FakeMailProvider provider;
    provider.totalMailCountAnswers.enqueue(ScriptedAnswer<std::int64_t, MailProviderError>::value(42));
    provider.totalMailCountAnswers.enqueue(
        ScriptedAnswer<std::int64_t, MailProviderError>::failure(MailProviderError::rateLimited()));
    const auto first = collect(provider.totalMailCount(account));
    EXPECT_EQ(first.values, std::vector<std::int64_t>{42});
    EXPECT_TRUE(first.completion->isFinished());
    const auto second = collect(provider.totalMailCount(account));
    // A failure scripted without values reaches the subscriber as a completion alone.
    EXPECT_TRUE(second.values.empty());
    EXPECT_EQ(second.completion->error(), MailProviderError::rateLimited());
    // Past the script: the fallback finishes without a value.
    EXPECT_TRUE(collect(provider.totalMailCount(account)).completion->isFinished());

    // The returned publisher is dropped here, yet the call still appears in the log, so recording
    // does not depend on a subscriber.
    provider.mailDetails(account, {MailID("a"), MailID("b")});
    provider.cancelOngoingFetch();
    EXPECT_EQ(provider.requirements(), (std::vector<std::string>{"totalMailCount", "totalMailCount", "totalMailCount",
                                                                 "mailDetails", "cancelOngoingFetch"}));
    // Index 3 follows the three count requests at 0 to 2. Adding a call above would shift it.
    EXPECT_EQ(provider.calls()[3].ids, (std::vector{MailID("a"), MailID("b")}));
    EXPECT_EQ(provider.calls()[3].account, account);
}

// Cancellation is counted only for an answer that is still open, and cancelling does not produce a
// completion.
TEST(FakeMailActionPerformer, NeverCompletingAnswersAreCancelled) {
    FakeMailActionPerformer performer;
    performer.trashAnswers.enqueue(ScriptedAnswer<BatchProgress, MailActionError>::never());
    bool completed = false;
    std::vector<BatchProgress> values;
    // The subscription is held in a variable so that it stays open until the explicit cancel; as a
    // discarded temporary it would be gone before the first check.
    auto subscription = performer.trash({MailID("a")}, account)
                            .sink([&](const auto&) { completed = true; },
                                  [&](const BatchProgress& progress) { values.push_back(progress); });
    EXPECT_FALSE(completed);
    EXPECT_EQ(performer.cancellations(), 0);
    subscription.cancel();
    EXPECT_EQ(performer.cancellations(), 1);
    EXPECT_FALSE(completed);

    performer.unsubscribeAnswers.enqueue(ScriptedAnswer<UnsubscribeOutcome, MailActionError>::value(
        UnsubscribeOutcome{{{Sender("s@x.org", std::nullopt), UnsubscribeResult::unsubscribed()}}}));
    const auto outcome = collect(performer.unsubscribe({Sender("s@x.org", std::nullopt)}, account));
    EXPECT_EQ(outcome.values.size(), 1u);
    EXPECT_EQ(performer.calls().back().senders, std::vector{Sender("s@x.org", std::nullopt)});
    // A finished answer's cancellation is not counted.
    EXPECT_EQ(performer.cancellations(), 1);
}

// Models a batch that reports some progress and then breaks off; the values come first and the
// failure ends the stream.
TEST(FakeMailActionPerformer, ValuesThenFailure) {
    FakeMailActionPerformer performer;
    const BatchProgress partial{{MailID("a")}, {}, 3};
    // The second argument lists the values to deliver before the failure.
    performer.archiveAnswers.enqueue(
        ScriptedAnswer<BatchProgress, MailActionError>::failure(MailActionError::failed("network"), {partial}));
    const auto received = collect(performer.archive({MailID("a")}, account));
    EXPECT_EQ(received.values, std::vector{partial});
    EXPECT_EQ(received.completion->error(), MailActionError::failed("network"));
}

// One storage instance goes through saving, merging, throwing, unreadable and dropped states in
// turn, so each step relies on what the earlier ones left behind.
TEST(FakeMailStorage, KeepsCheckpointsAndTokensPerAccount) {
    FakeMailStorage storage;
    const CleanupCheckpoint checkpoint("p", CleanupAction::remove, MailCategory::senders, {MailID("a")}, 3, account);
    storage.saveCheckpoint(checkpoint);
    EXPECT_EQ(storage.loadCheckpoint(account), checkpoint);
    storage.rememberUnsubscribedEndpoints({"subscription:list:l"}, account);
    // Remembering an empty set adds nothing and does not replace the stored tokens, but it is
    // logged as a call of its own, which the check of index 3 relies on.
    storage.rememberUnsubscribedEndpoints({}, account);
    EXPECT_EQ(storage.unsubscribedEndpoints(account).tokens(), UnsubscribedEndpoints::TokenSet{"subscription:list:l"});

    // The configured exception is raised only when there is something to store: the empty set
    // passes, while the set with one token throws.
    storage.setThrowing(FakeMailStorage::Requirement::rememberUnsubscribedEndpoints,
                        std::make_exception_ptr(std::runtime_error("disk full")));
    EXPECT_NO_THROW(storage.rememberUnsubscribedEndpoints({}, account));
    EXPECT_THROW(storage.rememberUnsubscribedEndpoints({"x"}, account), std::runtime_error);
    // The token from the failed call is absent, so the throw happens before anything is stored.
    EXPECT_EQ(storage.storedTokens(account.email()), UnsubscribedEndpoints::TokenSet{"subscription:list:l"});

    // Unreadable storage answers as if it were empty and does not throw. The data itself is kept.
    storage.setUnreadable(true);
    EXPECT_EQ(storage.loadCheckpoint(account), std::nullopt);
    EXPECT_TRUE(storage.unsubscribedEndpoints(account).isEmpty());
    // Has to be switched back before the drop is checked, otherwise the empty answers below would
    // prove nothing about it.
    storage.setUnreadable(false);

    // Dropping an account's snapshot takes both its checkpoint and its remembered tokens, while
    // the call log survives.
    storage.dropSnapshot(account);
    EXPECT_EQ(storage.loadCheckpoint(account), std::nullopt);
    EXPECT_TRUE(storage.storedTokens(account.email()).empty());
    EXPECT_EQ(storage.calls()[3].requirement, "rememberUnsubscribedEndpoints");
    EXPECT_TRUE(storage.calls()[3].tokens.empty());
    EXPECT_EQ(storage.calls()[0].checkpoint, checkpoint);
}

// Sign-in and unlinking only play back their scripts; the account list is set separately.
TEST(FakeMailAccountsProvider, RecordsHintsAndListsAccounts) {
    FakeMailAccountsProvider accounts;
    accounts.signInAnswers.enqueue(ScriptedAnswer<EmailAccount, MailAuthError>::value(account));
    accounts.unlinkAnswers.enqueue(ScriptedAnswer<Unlinked, MailAuthError>::failure(MailAuthError::sessionInvalid()));
    EXPECT_EQ(collect(accounts.signIn("me@x.org")).values, std::vector{account});
    EXPECT_EQ(collect(accounts.unlink(account)).completion->error(), MailAuthError::sessionInvalid());
    // The list is still empty after a successful sign-in, since only the setter below changes it.
    EXPECT_TRUE(accounts.connectedAccounts().empty());
    accounts.setConnectedAccounts({account});
    EXPECT_EQ(accounts.connectedAccounts(), std::vector{account});
    EXPECT_EQ(accounts.calls()[0].loginHint, "me@x.org");
    // Both reads of the account list are logged, but setting the list is not, as it belongs to the
    // test's own controls.
    EXPECT_EQ(accounts.requirements(),
              (std::vector<std::string>{"signIn", "unlink", "connectedAccounts", "connectedAccounts"}));
}

} // namespace
} // namespace InboxSweepModuleDomain::Testing
