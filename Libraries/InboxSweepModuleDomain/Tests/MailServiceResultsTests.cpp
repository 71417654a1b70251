/*
 * Checks the result and error values that mail services hand back: what an unsubscribe attempt
 * counts as, how results are keyed by sender, and how errors describe themselves. The tests work
 * on the values directly and call no service. Equality takes in the reason text, so callers can
 * tell two failures of one kind apart.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Mail/MailErrors.hpp>
#include <InboxSweepModuleDomain/Mail/MailServiceResults.hpp>

#include <gtest/gtest.h>

namespace InboxSweepModuleDomain {
namespace {

// A failed attempt still counts as unsubscribed, while an unanswered one does not. The two stay
// distinct even with the same reason, as the last comparison shows, so code must not treat
// unanswered as a sort of failure.
TEST(UnsubscribeResult, FlagTable) {
    const struct {
        UnsubscribeResult result;
        bool counts, unanswered;
    } rows[] = {
        {UnsubscribeResult::failed("http_500"), true, false},
        {UnsubscribeResult::unanswered("no_outcome"), false, true},
        {UnsubscribeResult::unsubscribed(), true, false},
        {UnsubscribeResult::unavailable(), false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.result.countsAsUnsubscribed(), row.counts);
        EXPECT_EQ(row.result.isUnanswered(), row.unanswered);
    }
    EXPECT_NE(UnsubscribeResult::failed("a"), UnsubscribeResult::failed("b"));
    EXPECT_NE(UnsubscribeResult::failed("a"), UnsubscribeResult::unanswered("a"));
}

// The lookup uses a sender with another spelling and no display name, and still finds the entry,
// because a Sender key is its lower-cased address. Two outcomes keyed by such senders are equal
// for the same reason.
TEST(UnsubscribeOutcome, KeysSendersByAddress) {
    UnsubscribeOutcome outcome;
    outcome.perSender.emplace(Sender("A@x.org", "A"), UnsubscribeResult::failed("network"));
    EXPECT_TRUE(outcome.perSender.at(Sender("a@x.org", std::nullopt)).countsAsUnsubscribed());
    UnsubscribeOutcome other;
    other.perSender.emplace(Sender("a@x.org", std::nullopt), UnsubscribeResult::failed("network"));
    EXPECT_EQ(outcome, other);
}

// The first member holds changed mails and the second the ids that are gone. The extra parentheses
// around braced values keep the macro from splitting them at their commas.
TEST(MailRefreshResult, ChangedOnlyHasNoGoneMails) {
    EXPECT_EQ(MailRefreshResult::changedOnly({}), (MailRefreshResult{{}, {}}));
    const Mail mail = Fixtures::mail("x");
    const auto result = MailRefreshResult::changedOnly({mail});
    EXPECT_EQ(result.changed, std::vector<Mail>{mail});
    EXPECT_TRUE(result.gone.empty());
    EXPECT_NE(result, (MailRefreshResult{{}, {MailID("x")}}));
}

TEST(BatchProgress, NothingHandledYetIsAValue) {
    const BatchProgress progress{{}, {}, 5};
    EXPECT_EQ(progress, (BatchProgress{{}, {}, 5}));
    EXPECT_NE(progress, (BatchProgress{{MailID("a")}, {}, 5}));
}

// A description is the case name, with the reason in parentheses for failed errors:
// failed("http_503") reads "failed(http_503)".
TEST(MailErrors, DescriptionsAndEquality) {
    EXPECT_EQ(MailProviderError::failed("http_503").description(), "failed(http_503)");
    EXPECT_EQ(MailProviderError::rateLimited().description(), "rateLimited");
    EXPECT_EQ(MailActionError::unauthorized().description(), "unauthorized");
    EXPECT_EQ(MailActionError::cancelled().description(), "cancelled");
    EXPECT_EQ(MailAuthError::insufficientScope().description(), "insufficientScope");
    EXPECT_EQ(MailAuthError::sessionInvalid().description(), "sessionInvalid");
    EXPECT_EQ(MailAuthError::failed("keychain").description(), "failed(keychain)");
    EXPECT_EQ(MailProviderError::failed("a"), MailProviderError::failed("a"));
    EXPECT_NE(MailProviderError::failed("a"), MailProviderError::failed("b"));
    EXPECT_NE(MailActionError::cancelled(), MailActionError::rateLimited());
    // Catching by reference to the shared error base shows that callers can handle mail errors
    // without knowing the concrete type, and that what() gives the same text as description().
    try {
        throw MailActionError::failed("network");
    } catch (const Platform::Core::Error& error) {
        EXPECT_STREQ(error.what(), "failed(network)");
    }
}

} // namespace
} // namespace InboxSweepModuleDomain
