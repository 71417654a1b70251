/*
 * Checks how endpoints already unsubscribed from are remembered as text tokens and recognised on
 * later mails. A token names either a whole subscription or one sender together with one published
 * link, and covers() accepts a mail through either kind. tokens() derives new ones from
 * unsubscribed senders and their subscriptions, and adding() merges tokens into a new value.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Subscriptions/UnsubscribedEndpoints.hpp>

#include <gtest/gtest.h>

namespace InboxSweepModuleDomain {
namespace {

using Fixtures::mail;
using Tokens = UnsubscribedEndpoints::TokenSet;

TEST(UnsubscribedEndpoints, Covers) {
    EXPECT_TRUE(UnsubscribedEndpoints::empty().isEmpty());
    EXPECT_FALSE(UnsubscribedEndpoints::empty().covers(mail().oneClick()));

    // The subscription token covers one-click mails keyed by that address; a mail on a list is
    // keyed by the list and so is not covered. The published token needs the same link, so a=2
    // fails where a=1 passes, but it also covers spam and drafts, which the address token does
    // not.
    const UnsubscribedEndpoints held(
        Tokens{"subscription:address:news@example.com", "published:promo@x.org https://x.org/u?a=1"});
    const struct {
        const char* name;
        Mail mail;
        bool covered;
    } cases[] = {
        {"address token, no one-click", mail().manual(), false},
        {"address token, one-click", mail().oneClick(), true},
        {"address token, one-click on a list", mail().oneClick().onList("l"), false},
        {"published token", mail().from("Promo@X.org").oneClick("https://x.org/u?a=1"), true},
        {"other endpoint of that sender", mail().from("promo@x.org").oneClick("https://x.org/u?a=2"), false},
        {"spam with its published token",
         mail().from("promo@x.org").oneClick("https://x.org/u?a=1").withKinds({MailKind::spam}), true},
        {"draft with its published token",
         mail().from("promo@x.org").oneClick("https://x.org/u?a=1").withKinds({MailKind::draft}), true},
        {"spam of a held address", mail().oneClick().withKinds({MailKind::spam}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(held.covers(c.mail), c.covered) << c.name;
    }
    // The second endpoint is covered through the subscription key once that is held.
    const auto withKey = held.adding({"subscription:address:promo@x.org"});
    EXPECT_TRUE(withKey.covers(mail().from("promo@x.org").oneClick("https://x.org/u?a=2")));
}

TEST(UnsubscribedEndpoints, PublishedTokenTakesItsPartsUnchanged) {
    // The parts are joined by one space with no trimming or change of case, so the double space is
    // the separator plus the argument's own leading space.
    EXPECT_EQ(UnsubscribedEndpoints::publishedToken("a@b.c", " https://U "), "published:a@b.c  https://U ");
}

TEST(UnsubscribedEndpoints, Adding) {
    const UnsubscribedEndpoints value(Tokens{"x"});
    EXPECT_EQ(value.adding({}), value);
    // Tokens form a set, so repeated or already held ones change nothing.
    EXPECT_EQ(value.adding({"x", "x"}), value);
    EXPECT_EQ(value.adding({"y"}).tokens(), (Tokens{"x", "y"}));
    // adding() returns a new value and leaves the one it is called on unchanged.
    EXPECT_EQ(value.tokens(), Tokens{"x"});
}

TEST(UnsubscribedEndpoints, TokensForUnsubscribedSenders) {
    const auto subscriptions = MailSubscription::group({mail("1").from("a@x.org").onList("l").oneClick("https://a"),
                                                        mail("2").from("b@x.org").onList("l").oneClick("https://b"),
                                                        mail("3").from("a@x.org").onList("l").oneClick("https://a"),
                                                        mail("4").from("c@x.org").oneClick("https://c")},
                                                       MailSubscriptionPolicy::standard());
    ASSERT_EQ(subscriptions.size(), 2u);
    const Sender a("a@x.org", std::nullopt), b("B@x.org", std::nullopt), c("c@x.org", std::nullopt);
    // The list l also carries mails from b, so unsubscribing a alone yields nothing for it, not
    // even a's published token.
    EXPECT_TRUE(UnsubscribedEndpoints::tokens({a}, subscriptions).empty());
    EXPECT_EQ(UnsubscribedEndpoints::tokens({a, b}, subscriptions),
              (std::vector<std::string>{"subscription:list:l", "published:a@x.org https://a",
                                        "published:b@x.org https://b", "published:a@x.org https://a"}));
    EXPECT_EQ(UnsubscribedEndpoints::tokens({c, a}, subscriptions),
              (std::vector<std::string>{"subscription:address:c@x.org", "published:c@x.org https://c"}));
    EXPECT_TRUE(UnsubscribedEndpoints::tokens({}, subscriptions).empty());
}

} // namespace
} // namespace InboxSweepModuleDomain
