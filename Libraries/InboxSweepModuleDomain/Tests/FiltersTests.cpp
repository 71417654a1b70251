/*
 * Checks how mails are filtered and which filters each category's pane offers. A context turns a
 * reference date and a calendar into year buckets, and filters consult it when they match a mail,
 * so the same mail can fall into another year in another time zone. Pane layouts hold groups of
 * options; given a context, they expand into the flat, ordered list of filters to offer. Exact
 * order is part of the expectations throughout the layout tests.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Filters/MailFilter.hpp>
#include <InboxSweepModuleDomain/Filters/MailFilterPane.hpp>

#include <Platform/Foundation/Calendar.hpp>
#include <Platform/Foundation/Testing/FailingCalendar.hpp>

#include <gtest/gtest.h>

namespace InboxSweepModuleDomain {
namespace {

using Fixtures::mail;
using Platform::Foundation::Calendar;
using Platform::Foundation::Date;
using Option = MailFilterPaneLayout::Option;

// Expects valid ISO 8601 text, since a failed parse would leave nothing to dereference.
Date utc(const char* text) {
    return *Date::fromISO8601(text);
}

// Years are cut at local midnight of the context's calendar, not at midnight UTC. The same table
// checks the bucket and the matching year filter, so the two cannot drift apart.
TEST(MailFilterContext, BucketsInAFixedZone) {
    // Mid-2024 in New York: years start at 05:00 UTC on 1 January.
    const MailFilterContext context(utc("2024-07-01T12:00:00Z"), Calendar("America/New_York"));
    EXPECT_EQ(context.referenceYear(), 2024);
    // The first two rows lie one second apart on either side of the New York new year: 05:00:00
    // UTC is 00:00:00 on 1 January 2024, and 04:59:59 UTC is still 2023. Dates after the reference
    // year, such as March 2027, are counted under 2024.
    const struct {
        const char* date;
        YearBucket expected;
    } cases[] = {
        {"2024-01-01T05:00:00Z", YearBucket::year(2024)}, {"2024-01-01T04:59:59Z", YearBucket::year(2023)},
        {"2023-12-31T12:00:00Z", YearBucket::year(2023)}, {"2022-06-01T00:00:00Z", YearBucket::year(2022)},
        {"2021-12-31T12:00:00Z", YearBucket::older()},    {"2024-09-01T00:00:00Z", YearBucket::year(2024)},
        {"2027-03-01T00:00:00Z", YearBucket::year(2024)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(context.bucket(utc(c.date)), c.expected) << c.date;
        EXPECT_EQ(
            MailFilter::year(c.expected).matches(mail().at(utc(c.date).timeIntervalSinceReferenceDate()), context),
            true);
    }
    // The older filter begins below the three recent years, so a date in 2022 must not match it.
    EXPECT_FALSE(MailFilter::year(YearBucket::older())
                     .matches(mail().at(utc("2022-06-01T00:00:00Z").timeIntervalSinceReferenceDate()), context));
    // The same limits hold when a bare year number is given: 2029 is pulled down to 2024, 2022 is
    // the last year with its own bucket, and 2021 is older.
    EXPECT_EQ(context.bucketOfYear(2029), YearBucket::year(2024));
    EXPECT_EQ(context.bucketOfYear(2022), YearBucket::year(2022));
    EXPECT_EQ(context.bucketOfYear(2021), YearBucket::older());
    // Buckets are offered from newest to oldest, with the collective one at the end.
    EXPECT_EQ(context.offeredBuckets(), (std::vector{YearBucket::year(2024), YearBucket::year(2023),
                                                     YearBucket::year(2022), YearBucket::older()}));
}

// Covers a calendar that cannot say where years begin. The context still has to be constructible
// and answer without failing.
TEST(MailFilterContext, ACalendarWithoutYearStarts) {
    const MailFilterContext context(utc("2024-07-01T12:00:00Z"),
                                    Platform::Foundation::Testing::FailingCalendar::make());
    // Without year boundaries no date can be shown to be older, so even 1999 lands in the
    // reference year, whereas the offered list shrinks to the older bucket alone. The reference
    // year is read from the context because it cannot be taken for granted here.
    EXPECT_EQ(context.bucket(utc("1999-01-01T00:00:00Z")), YearBucket::year(context.referenceYear()));
    EXPECT_EQ(context.offeredBuckets(), std::vector{YearBucket::older()});
}

TEST(MailFilter, MatchesAndPredicates) {
    const MailFilterContext context(utc("2024-07-01T12:00:00Z"), Calendar("UTC"));
    const Mail unread = mail().withKinds({MailKind::unread, MailKind::social});
    const Mail read = mail().withKinds({MailKind::social});
    // The dedicated unread filter and the filter for the unread kind select the same mails.
    for (const auto& filter : {MailFilter::unread(), MailFilter::kind(MailKind::unread)}) {
        EXPECT_TRUE(filter.matches(unread, context));
        EXPECT_FALSE(filter.matches(read, context));
    }
    // Equal results do not make the two filters equal. They stay distinct values, so a selection
    // that holds one does not count as holding the other.
    EXPECT_NE(MailFilter::unread(), MailFilter::kind(MailKind::unread));
    EXPECT_EQ(MailFilter::kind(MailKind::social), MailFilter::kind(MailKind::social));
    // The hash has to include the kind, not just the sort of filter, or all kind filters would
    // collide in one hash bucket.
    EXPECT_NE(std::hash<MailFilter>{}(MailFilter::kind(MailKind::social)),
              std::hash<MailFilter>{}(MailFilter::kind(MailKind::forums)));
    // The fixture is kept as a mutable builder because the size class is set directly on its
    // field.
    auto large = mail();
    large.sizeClass = AttachmentSizeClass::large;
    EXPECT_TRUE(MailFilter::attachmentSize(AttachmentSizeClass::large).matches(large, context));
    EXPECT_FALSE(MailFilter::attachmentSize(AttachmentSizeClass::small).matches(large, context));
    // The predicate carries its context along, so callers pass only the mail, as standard
    // algorithms need.
    const auto predicate = MailFilter::kind(MailKind::social).predicate(context);
    EXPECT_TRUE(predicate(read));
}

// Spells out the full layout per category. Drafts have no grouping by kind, smart cleanup has
// suggestions instead of mail filters, and only subscriptions are counted as subscriptions and not
// as mails.
TEST(MailFilterPaneLayout, StandardLayouts) {
    using G = MailFilterGroup;
    // Shared by four of the six categories; a change to the common top group therefore shows up in
    // several rows at once.
    const std::vector<Option> mailTop{Option::allRows(), Option::mail(MailFilter::unread()), Option::selected()};
    const struct {
        MailCategory category;
        std::vector<G> groups;
        MailPaneCounting counting;
    } cases[] = {
        {MailCategory::smartCleanup,
         {G::top({Option::allRows()}), G::smartSuggestions(SmartSuggestionGroup::inboxClutter),
          G::smartSuggestions(SmartSuggestionGroup::bulkReview)},
         MailPaneCounting::mails},
        {MailCategory::newslettersAndPromotions,
         {G::top(mailTop), G::byKind(), G::byAttachmentSize(), G::byYear()},
         MailPaneCounting::mails},
        {MailCategory::spam,
         {G::top(mailTop), G::byKind(), G::byAttachmentSize(), G::byYear()},
         MailPaneCounting::mails},
        {MailCategory::senders,
         {G::top(mailTop), G::byKind(), G::byAttachmentSize(), G::byYear()},
         MailPaneCounting::mails},
        {MailCategory::manageSubscriptions,
         {G::top({Option::allRows(), Option::subscription(MailSubscriptionFilter::unread),
                  Option::subscription(MailSubscriptionFilter::inbox), Option::selected()}),
          G::bySubscriptionActivity({MailSubscriptionFilter::allEmailsUnread, MailSubscriptionFilter::activeIn30Days,
                                     MailSubscriptionFilter::sendsOften, MailSubscriptionFilter::manyEmails})},
         MailPaneCounting::subscriptions},
        {MailCategory::drafts, {G::top(mailTop), G::byAttachmentSize(), G::byYear()}, MailPaneCounting::mails},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MailFilterPaneLayout::standard(c.category), MailFilterPaneLayout(c.groups, c.counting))
            << int(c.category);
        const auto layout = MailFilterPaneLayout::standard(c.category);
        // Suggestions are offered for smart cleanup alone, so being empty has to coincide with
        // being any other category.
        EXPECT_EQ(layout.offeredSuggestions().empty(), c.category != MailCategory::smartCleanup);
        // The top group carries no title and the last group does, which holds for every standard
        // layout.
        EXPECT_FALSE(layout.groups().front().isTitled());
        EXPECT_TRUE(layout.groups().back().isTitled());
    }
}

// Expands layouts into the flat lists behind them. A layout fills the list for its own sort of
// filter and leaves the others empty.
TEST(MailFilterPaneLayout, OfferedLists) {
    const MailFilterContext context(utc("2024-07-01T12:00:00Z"), Calendar("UTC"));
    const auto newsletters = MailFilterPaneLayout::standard(MailCategory::newslettersAndPromotions);
    // Built in pane order: the unread option from the top group, then the shown kinds, the sizes
    // and the years. The options for all rows and for the selection add no entry, as they are not
    // filters.
    std::vector<MailFilter> expected{MailFilter::unread()};
    for (const MailKind kind : MailKind::shown()) {
        expected.push_back(MailFilter::kind(kind));
    }
    for (const auto sizeClass : {AttachmentSizeClass::large, AttachmentSizeClass::average, AttachmentSizeClass::small,
                                 AttachmentSizeClass::withoutAttachments}) {
        expected.push_back(MailFilter::attachmentSize(sizeClass));
    }
    for (const auto bucket :
         {YearBucket::year(2024), YearBucket::year(2023), YearBucket::year(2022), YearBucket::older()}) {
        expected.push_back(MailFilter::year(bucket));
    }
    EXPECT_EQ(newsletters.offeredMailFilters(context), expected);
    EXPECT_TRUE(newsletters.offeredSubscriptionFilters().empty());
    EXPECT_TRUE(newsletters.offeredSuggestions().empty());
    // The top group generates nothing itself; its unread filter comes from an explicit option, so
    // generating it too would list it twice.
    EXPECT_TRUE(newsletters.groups().front().generatedFilters(context).empty());

    const auto subscriptions = MailFilterPaneLayout::standard(MailCategory::manageSubscriptions);
    EXPECT_TRUE(subscriptions.offeredMailFilters(context).empty());
    // Options from the top group and from the activity group are joined in layout order, again
    // without the entries for all rows and for the selection.
    EXPECT_EQ(subscriptions.offeredSubscriptionFilters(),
              (std::vector<MailSubscriptionFilter>{
                  MailSubscriptionFilter::unread, MailSubscriptionFilter::inbox,
                  MailSubscriptionFilter::allEmailsUnread, MailSubscriptionFilter::activeIn30Days,
                  MailSubscriptionFilter::sendsOften, MailSubscriptionFilter::manyEmails}));
    EXPECT_TRUE(subscriptions.offeredSuggestions().empty());

    const auto smart = MailFilterPaneLayout::standard(MailCategory::smartCleanup);
    // The two suggestion groups are flattened into one list of eight, so their order in the layout
    // decides the order here.
    EXPECT_EQ(smart.offeredSuggestions(),
              (std::vector<SmartSuggestion>{SmartSuggestion::oldPromotions, SmartSuggestion::automatedEmails,
                                            SmartSuggestion::forgottenEmails, SmartSuggestion::archivedEmails,
                                            SmartSuggestion::socialAndForums, SmartSuggestion::topSenders,
                                            SmartSuggestion::largeEmails, SmartSuggestion::notSentDirectlyToYou}));
    EXPECT_TRUE(smart.offeredMailFilters(context).empty());
}

} // namespace
} // namespace InboxSweepModuleDomain
