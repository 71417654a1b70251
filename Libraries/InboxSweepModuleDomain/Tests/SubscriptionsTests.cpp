/*
 * Checks how mails are sorted into subscriptions and how subscriptions are then filtered. A policy
 * decides which mails are admitted and which key each one gets; grouping collects mails with equal
 * keys, while make() builds one subscription for a given key and refuses mails that do not belong
 * to it. The derived values, such as sender, newest date, size and designated mail, are checked on
 * the results. The filter table then runs against subscriptions whose mails are dated relative to
 * a fixed reference.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Subscriptions/MailSubscription.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscriptionPolicy.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace InboxSweepModuleDomain {
namespace {

using Fixtures::mail;
using Platform::Foundation::Date;
const auto& standard = MailSubscriptionPolicy::standard();

// Keeps the order in which the subscription holds its mails, so comparisons check order as well as
// membership.
std::vector<std::string> ids(const MailSubscription& subscription) {
    std::vector<std::string> result;
    for (const auto& m : subscription.mails()) {
        result.push_back(m.id().rawValue());
    }
    return result;
}

// The order inside the grouping vector matters: the list rule comes before the sender rule, so a
// list mail is keyed by its list and the sender address is the fallback.
TEST(MailSubscriptionPolicy, StandardRulesAndKeys) {
    EXPECT_EQ(standard.admission(), (std::vector{MailSubscriptionPolicy::AdmissionRule::offersOneClickUnsubscribe,
                                                 MailSubscriptionPolicy::AdmissionRule::isNotSpam,
                                                 MailSubscriptionPolicy::AdmissionRule::isNotDraft}));
    EXPECT_EQ(standard.groupingPriority(), (std::vector{MailSubscriptionPolicy::GroupingRule::mailingList,
                                                        MailSubscriptionPolicy::GroupingRule::senderAddress}));
    const Mail listed = mail().oneClick().onList("L");
    EXPECT_EQ(standard.key(listed), listed.subscriptionKey());
    EXPECT_TRUE(standard.admits(listed));
    EXPECT_FALSE(standard.admits(mail().manual()));
    // Only the list rule: a mail on no known list has no key.
    const MailSubscriptionPolicy listOnly({}, {MailSubscriptionPolicy::GroupingRule::mailingList});
    EXPECT_FALSE(listOnly.key(mail().oneClick()));
    // Without grouping rules even a mail on a list gets no key.
    EXPECT_FALSE(MailSubscriptionPolicy({}, {}).key(listed));
}

TEST(MailSubscription, Grouping) {
    EXPECT_TRUE(MailSubscription::group({}, standard).empty());
    // Neither mail offers one-click unsubscribe, so the standard policy admits none and no group
    // forms.
    EXPECT_TRUE(MailSubscription::group({mail("a"), mail("b").manual()}, standard).empty());

    // One sender, a list mail and a mail on no list: two subscriptions, in order of first appearance.
    const auto split = MailSubscription::group(
        {mail("a").oneClick().onList("news"), mail("b").oneClick(), mail("c").oneClick().onList("news")}, standard);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].key(), MailSubscriptionKey::list(MailingListIdentity::Token("news")));
    EXPECT_EQ(ids(split[0]), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(split[1].key(), MailSubscriptionKey::address("news@example.com"));

    // Two senders on one list: one subscription, the newest mail's sender stands for it.
    const auto shared = MailSubscription::group({mail("a").from("one@x.org").oneClick().onList("l").at(10).sized(5),
                                                 mail("b").from("two@x.org").oneClick().onList("l").at(20).sized(7),
                                                 mail("s").oneClick().withKinds({MailKind::spam})},
                                                standard);
    // The spam mail is dropped, so the sizes 5 and 7 give 12 over two mails, and mail b, dated 20,
    // supplies both the sender and the newest date.
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].addresses(), (MailSubscription::AddressSet{"one@x.org", "two@x.org"}));
    EXPECT_EQ(shared[0].sender().address(), "two@x.org");
    EXPECT_EQ(shared[0].newestMailDate(), Date(20));
    EXPECT_EQ(shared[0].size(), 12);
    EXPECT_EQ(shared[0].count(), 2);

    // Empty admission and the address rule alone file spam and drafts too.
    const MailSubscriptionPolicy everything({}, {MailSubscriptionPolicy::GroupingRule::senderAddress});
    const auto all = MailSubscription::group(
        {mail("s").withKinds({MailKind::spam}), mail("d").withKinds({MailKind::draft})}, everything);
    // Both mails have the fixture's default sender, so the address rule puts them under one key.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(ids(all[0]), (std::vector<std::string>{"s", "d"}));
}

// Construction is all or nothing: an empty list, a single mail the policy rejects, or a single
// mail whose key differs from the given one yields no subscription. Grouping, in contrast, just
// leaves out mails that are not admitted.
TEST(MailSubscription, CheckedConstruction) {
    const auto key = MailSubscriptionKey::address("news@example.com");
    EXPECT_FALSE(MailSubscription::make(key, {}, standard));
    EXPECT_FALSE(MailSubscription::make(key, {mail("a").oneClick(), mail("s").oneClick().withKinds({MailKind::spam})},
                                        standard));
    EXPECT_FALSE(MailSubscription::make(key, {mail("a").oneClick().from("other@x.org")}, standard));
    EXPECT_TRUE(MailSubscription::make(key, {mail("a").oneClick()}, standard));
}

// Mails a and b tie at date 5 and c is older at 1, so the smaller id decides between the first
// two. Two input orders show that position has no influence.
TEST(MailSubscription, DesignatedMailIsNewestThenSmallestID) {
    const auto key = MailSubscriptionKey::address("news@example.com");
    for (const auto& order : {std::vector<std::string>{"b", "a", "c"}, std::vector<std::string>{"c", "b", "a"}}) {
        std::vector<Mail> mails;
        for (const auto& id : order) {
            mails.push_back(mail(id).oneClick().at(id == "c" ? 1 : 5));
        }
        EXPECT_EQ(MailSubscription::make(key, mails, standard)->designatedMail().id(), MailID("a"));
    }
    const auto single = MailSubscription::make(key, {mail("z").oneClick().at(1), mail("y").oneClick().at(2)}, standard);
    EXPECT_EQ(single->designatedMail().id(), MailID("y"));
}

// Adding two sizes of maximum minus 10 would overflow a signed 64-bit integer, which is undefined
// in C++, so the sum has to stop at the maximum.
TEST(MailSubscription, SizeSaturates) {
    const auto key = MailSubscriptionKey::address("news@example.com");
    const auto big = std::numeric_limits<std::int64_t>::max() - 10;
    const auto subscription =
        MailSubscription::make(key, {mail("a").oneClick().sized(big), mail("b").oneClick().sized(big)}, standard);
    EXPECT_EQ(subscription->size(), std::numeric_limits<std::int64_t>::max());
}

// Age limits are inclusive: 60 days are 5,184,000 seconds and 30 days are 2,592,000; a mail
// exactly that old still counts, one second more drops it. sendsOften needs 4 mails inside its
// window, while manyEmails needs 5 and ignores age, as the row with an age of 1e9 shows.
TEST(MailSubscriptionFilter, Matches) {
    const Date reference(10'000'000);
    const auto subscription = [](std::vector<Mail> mails) {
        // The result is dereferenced unchecked, so the mails must be admitted by the standard
        // policy and carry the default sender's address; otherwise there is no value to read.
        return *MailSubscription::make(MailSubscriptionKey::address("news@example.com"), std::move(mails), standard);
    };
    const auto dated = [&](int count, double age, MailKindSet kinds = {MailKind::inbox}) {
        std::vector<Mail> mails;
        for (int i = 0; i < count; ++i) {
            // All mails of a batch get the same age in seconds before the reference, so the batch
            // falls inside or outside a time window as a whole.
            mails.push_back(mail(std::to_string(i))
                                .oneClick()
                                .withKinds(kinds)
                                .at(reference.timeIntervalSinceReferenceDate() - age));
        }
        return mails;
    };
    using F = MailSubscriptionFilter;
    const struct {
        const char* name;
        F filter;
        std::vector<Mail> mails;
        bool expected;
    } cases[] = {
        {"3 in 60 days", F::sendsOften, dated(3, 100), false},
        {"4 in 60 days", F::sendsOften, dated(4, 5'184'000), true},
        {"4 just outside", F::sendsOften, dated(4, 5'184'001), false},
        {"4 mails", F::manyEmails, dated(4, 0), false},
        {"5 mails", F::manyEmails, dated(5, 1e9), true},
        {"exactly 30 days", F::activeIn30Days, dated(1, 2'592'000), true},
        {"a second more", F::activeIn30Days, dated(1, 2'592'001), false},
        {"one unread", F::unread, dated(1, 0, {MailKind::unread}), true},
        {"none unread", F::unread, dated(2, 0), false},
        {"all unread", F::allEmailsUnread, dated(2, 0, {MailKind::unread}), true},
        {"not all unread", F::allEmailsUnread,
         [&] {
             auto mails = dated(2, 0, {MailKind::unread});
             // One mail that is not unread is enough to make allEmailsUnread fail.
             mails.push_back(mail("r").oneClick());
             return mails;
         }(),
         false},
        {"in inbox", F::inbox, dated(1, 0), true},
        {"archived", F::inbox, dated(1, 0, {MailKind::promotions}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.filter.matches(subscription(c.mails), reference), c.expected) << c.name;
    }
    EXPECT_EQ(F::allCases().size(), 6u);
}

} // namespace
} // namespace InboxSweepModuleDomain
