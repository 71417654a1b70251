/*
 * Checks the counting side of the module: sorting years into buckets, keeping a running tally of
 * mails, and summing up one sender's group. A tally is fed by adding and removing mails and is
 * then asked for counts by kind or by filter, with a context supplying the reference year. The
 * central rule is that an incrementally kept tally equals one built afresh from the same mails,
 * and that its filter counts equal a direct match over those mails. One test builds tallies on
 * several threads from a shared calendar.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Counting/MailTally.hpp>
#include <InboxSweepModuleDomain/Counting/YearBucket.hpp>
#include <InboxSweepModuleDomain/Filters/MailFilter.hpp>

#include <Platform/Foundation/Calendar.hpp>

#include <gtest/gtest.h>

#include <latch>
#include <random>
#include <thread>

namespace InboxSweepModuleDomain {
namespace {

using Fixtures::mail;
using Platform::Foundation::Calendar;
using Platform::Foundation::Date;

// The text has to be a valid ISO 8601 date, because the parsed optional is dereferenced without a
// check.
Date utc(const char* text) {
    return *Date::fromISO8601(text);
}

// Mail fixtures take their date as seconds since the reference date, so this turns readable text
// into that number.
double at(const char* text) {
    return utc(text).timeIntervalSinceReferenceDate();
}

// With 2024 as reference, 2024 to 2022 keep their own buckets. 2025 is pulled down to 2024, and
// 2021 is the first year that counts as older.
TEST(YearBucket, BucketsForReference2024) {
    const struct {
        std::int64_t year;
        YearBucket expected;
    } cases[] = {
        {2025, YearBucket::year(2024)}, {2024, YearBucket::year(2024)}, {2023, YearBucket::year(2023)},
        {2022, YearBucket::year(2022)}, {2021, YearBucket::older()},    {1970, YearBucket::older()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YearBucket::bucket(c.year, 2024), c.expected) << c.year;
    }
    EXPECT_EQ(YearBucket::recentYears(2024), (std::array<std::int64_t, 3>{2024, 2023, 2022}));
    // Guards against hashing the older bucket as if it were year 0, which would make the two
    // collide.
    EXPECT_NE(std::hash<YearBucket>{}(YearBucket::year(0)), std::hash<YearBucket>{}(YearBucket::older()));
}

// Follows one mail through a tally and out again, asking by kind and by filter, which have to
// agree.
TEST(MailTally, OneMailAndItsRemoval) {
    const Calendar calendar("UTC");
    const MailFilterContext context(utc("2024-06-15T12:00:00Z"), calendar);
    MailTally tally(calendar);
    const Mail m = mail().withKinds({MailKind::promotions, MailKind::unread}).at(at("2024-02-01T00:00:00Z"));
    tally.add(m);
    EXPECT_EQ(tally.total(), 1);
    EXPECT_EQ(tally.count(MailKind::unread), 1);
    EXPECT_EQ(tally.count(MailFilter::unread(), context), 1);
    EXPECT_EQ(tally.count(MailKind::draft), 0);
    EXPECT_TRUE(tally.contains(MailFilter::year(YearBucket::year(2024)), context));
    // The fixture mail sets no size class here, so its default is the one without attachments.
    EXPECT_EQ(tally.count(MailFilter::attachmentSize(AttachmentSizeClass::withoutAttachments), context), 1);
    tally.remove(m);
    // Removal has to leave a tally equal to one that was never used; an entry left behind at zero
    // must not show up in equality.
    EXPECT_EQ(tally, MailTally(calendar));
    EXPECT_EQ(tally.count(MailFilter::year(YearBucket::year(2024)), context), 0);
}

// At a total of 0 removal is ignored, so counts do not drop below zero. Above 0 the total falls
// even for an unknown mail.
TEST(MailTally, RemovalFromAnEmptyTallyChangesNothing) {
    MailTally tally(Calendar("UTC"));
    tally.remove(mail());
    EXPECT_EQ(tally.total(), 0);
    EXPECT_EQ(tally, MailTally(Calendar("UTC")));
    // A mail never added still takes down what it finds while the total is above 0.
    tally.add(mail().withKinds({MailKind::inbox}));
    // The starred mail brings the total from 1 to 0, but the inbox count stays at 1 because the
    // removed mail does not carry that kind.
    tally.remove(mail().withKinds({MailKind::starred}));
    EXPECT_EQ(tally.total(), 0);
    EXPECT_EQ(tally.count(MailKind::inbox), 1);
}

TEST(MailTally, EqualityIgnoresTheCalendar) {
    // Noon UTC on 1 June is 21:00 the same day in Tokyo, so both calendars file the mail under the
    // same year and only the calendars themselves differ.
    const std::vector<Mail> mails{mail().at(at("2024-06-01T12:00:00Z"))};
    EXPECT_EQ(MailTally(mails, Calendar("UTC")), MailTally(mails, Calendar("Asia/Tokyo")));
    EXPECT_NE(MailTally(mails, Calendar("UTC")), MailTally(Calendar("UTC")));
}

// The older count adds up the years 2021, 2019 and 2001 to 3. Midnight on 1 January 2022 already
// belongs to 2022, and the mail from 2026 is counted under 2024, the reference year.
TEST(MailTally, OlderSumsEveryYearFromThreeBefore) {
    const Calendar calendar("UTC");
    const MailFilterContext context(utc("2024-06-15T12:00:00Z"), calendar);
    const MailTally tally({mail().at(at("2021-12-31T23:00:00Z")), mail().at(at("2019-05-01T00:00:00Z")),
                           mail().at(at("2001-05-01T00:00:00Z")), mail().at(at("2022-01-01T00:00:00Z")),
                           mail().at(at("2026-01-01T00:00:00Z"))},
                          calendar);
    EXPECT_EQ(tally.count(MailFilter::year(YearBucket::older()), context), 3);
    EXPECT_EQ(tally.count(MailFilter::year(YearBucket::year(2022)), context), 1);
    EXPECT_EQ(tally.count(MailFilter::year(YearBucket::year(2024)), context), 1);
    EXPECT_EQ(tally.count(MailFilter::year(YearBucket::year(2023)), context), 0);
}

// Compares the running tally after each of 2,000 random steps with a full rebuild and with a
// direct match of every filter.
TEST(MailTally, RandomAddsAndRemovesMatchARecount) {
    const Calendar calendar("UTC");
    const MailFilterContext context(utc("2024-06-15T12:00:00Z"), calendar);
    // The fixed seed makes each run draw the same sequence, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    std::vector<Mail> pool;
    for (int i = 0; i < 40; ++i) {
        MailKindSet kinds;
        for (const MailKind kind : MailKind::allCases()) {
            if (random() % 4 == 0) {
                kinds.insert(kind);
            }
        }
        // 200,000,000 seconds are a little over six years, so the dates run from 2019 into 2025.
        // That covers older years, each recent year and dates beyond the reference year.
        auto builder = mail(std::to_string(i)).withKinds(kinds).at(at("2019-01-01T00:00:00Z") + random() % 200'000'000);
        builder.sizeClass = AttachmentSizeClass::allCases()[random() % 4];
        pool.push_back(builder);
    }
    MailTally tally(calendar);
    std::vector<Mail> added;
    for (int step = 0; step < 2'000; ++step) {
        // Adds about two times out of three, so the list tends to grow. The same pool mail can be
        // added repeatedly, which tests duplicates too.
        if (added.empty() || random() % 3 != 0) {
            added.push_back(pool[random() % pool.size()]);
            tally.add(added.back());
        } else {
            const auto index = random() % added.size();
            // The tally has to see the mail before it is erased, since erasing shifts the later
            // elements into its place.
            tally.remove(added[index]);
            added.erase(added.begin() + static_cast<std::ptrdiff_t>(index));
        }
        ASSERT_EQ(tally, MailTally(added, calendar)) << step;
        std::vector<MailFilter> filters{MailFilter::unread()};
        for (const auto bucket : context.offeredBuckets()) {
            filters.push_back(MailFilter::year(bucket));
        }
        for (const auto sizeClass : AttachmentSizeClass::allCases()) {
            filters.push_back(MailFilter::attachmentSize(sizeClass));
        }
        for (const auto& filter : filters) {
            // The recount goes through the filter's own matching, which ties the tally's stored
            // counts to the rule applied to single mails.
            const auto recount =
                std::ranges::count_if(added, [&](const Mail& m) { return filter.matches(m, context); });
            ASSERT_EQ(tally.count(filter, context), recount) << step;
        }
    }
}

TEST(MailTally, TalliesOnSeveralThreadsShareOneCalendar) {
    // Copies of a calendar share its one ICU calendar, which answers under a lock.
    const Calendar calendar("Europe/Paris");
    std::vector<Mail> mails;
    for (int i = 0; i < 400; ++i) {
        // Steps of 900,000 seconds, about ten days, spread 400 mails from 2015 into 2026, so many
        // different years are asked of the calendar.
        mails.push_back(mail(std::to_string(i)).at(at("2015-01-01T00:00:00Z") + i * 900'000.0));
    }
    const MailTally expected(mails, calendar);
    // The latch count has to equal the number of threads: each waits until all four have arrived,
    // and with fewer none would get past it.
    std::latch startLine(4);
    std::vector<std::thread> threads;
    // All slots exist before the first thread starts, so each thread fills its own element and the
    // vector does not reallocate meanwhile.
    std::vector<std::optional<MailTally>> tallies(4);
    for (std::size_t t = 0; t < tallies.size(); ++t) {
        // The index is captured by value because it changes with the loop; the other captures are
        // references that stay valid until the joins below.
        threads.emplace_back([&, t] {
            startLine.arrive_and_wait();
            tallies[t].emplace(mails, calendar);
        });
    }
    // Joining comes before the comparison, so every result is complete and visible to this thread.
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& tally : tallies) {
        EXPECT_EQ(*tally, expected);
    }
}

// The dominant kind is the most frequent one among the kinds that qualify. Promotions win here
// with two mails against one for updates, although inbox and unread occur three times each.
TEST(SenderGroup, DominantKindAndFigures) {
    const Sender sender("a@x.org", std::nullopt);
    const MailKindSet promo{MailKind::promotions, MailKind::inbox, MailKind::unread};
    const SenderGroup three(sender, {mail("1").withKinds(promo).sized(10), mail("2").withKinds(promo).sized(20),
                                     mail("3").withKinds({MailKind::updates, MailKind::inbox, MailKind::unread})});
    EXPECT_EQ(three.dominantKind(), MailKind::promotions);
    EXPECT_EQ(three.unreadCount(), 3);
    // The sizes 10 and 20 are given; the third mail contributes the fixture default of 100.
    EXPECT_EQ(three.size(), 130);
    EXPECT_EQ(three.count(), 3);

    // On a tie the order of the mails does not decide: social wins although the forums mail comes
    // first, and promotions likewise win over updates below.
    const SenderGroup tie(sender, {mail("1").withKinds({MailKind::forums}), mail("2").withKinds({MailKind::social})});
    EXPECT_EQ(tie.dominantKind(), MailKind::social);
    const SenderGroup tie2(sender,
                           {mail("1").withKinds({MailKind::updates}), mail("2").withKinds({MailKind::promotions})});
    EXPECT_EQ(tie2.dominantKind(), MailKind::promotions);
    // Inbox and unread do not qualify, so a group with nothing else has no dominant kind, just
    // like an empty group.
    const SenderGroup unshown(sender, {mail("1").withKinds({MailKind::inbox, MailKind::unread})});
    EXPECT_EQ(unshown.dominantKind(), std::nullopt);

    const SenderGroup empty(sender, {});
    EXPECT_EQ(empty.dominantKind(), std::nullopt);
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(empty.unreadCount(), 0);
    EXPECT_EQ(empty.count(), 0);
}

} // namespace
} // namespace InboxSweepModuleDomain
