/*
 * Checks that CalendarDayChangePoster posts once at each local midnight, whatever the length of
 * the day or small shifts of the wall clock. PosterFixture derives a wall clock from a test
 * scheduler, so days pass without waiting, and notes the time at which each post arrives. A test
 * starts the poster, advances the scheduler, then compares the posts and the midnight the poster
 * is armed for.
 */
#include "StringsTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/CalendarDayChangePoster.hpp>

#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using InboxSweepModule::CalendarDayChangePoster;
using InboxSweepModule::Testing::Texts;
using Platform::Concurrency::Duration;
using Platform::Foundation::Calendar;
using Platform::Foundation::Date;
using Platform::Publishers::NotificationCenter;
using Platform::Publishers::TestScheduler;

// Needs a valid ISO 8601 string, as the optional is dereferenced without a check.
Date at(const char* iso) {
    return *Date::fromISO8601(iso);
}

/// A poster on a test scheduler whose wall clock starts at `start` and runs with the scheduler, `setBack` seconds
/// behind it, with every post recorded as the wall-clock time it was seen at.
struct PosterFixture {
    // The clock passed to the poster calls now(), which reads start_, origin_, scheduler and
    // setBack. The poster is therefore declared last, after all four are initialized.
    PosterFixture(const char* zone, const char* start)
        : start_(at(start)), poster(CalendarDayChangePoster::make(
                                 scheduler, Calendar(zone), [this] { return now(); }, *center)) {}

    // Starting at 12:00:00, with 12 hours advanced and setBack at 2, this gives 23:59:58.
    [[nodiscard]] Date now() const {
        return Date(start_.timeIntervalSinceReferenceDate() + (scheduler->now() - origin_).toSeconds() - setBack);
    }
    // Advances by the distance from now() to the target, so timers due on the way get their turn.
    // The target must not lie behind the current wall clock.
    void advanceTo(const char* iso) { scheduler->advance(Duration::seconds(at(iso).timeIntervalSince(now()))); }

    double setBack = 0;
    std::shared_ptr<TestScheduler> scheduler = std::make_shared<TestScheduler>();
    std::shared_ptr<NotificationCenter> center = NotificationCenter::make();
    Texts posts;
    // Subscribed before the poster is made, so no post can be missed. Its now() runs only when a
    // post arrives, by which time the later members are set.
    NotificationCenter::ObserverToken observer =
        center->addObserver(std::string(InboxSweepModule::calendarDayChangedNotification), nullptr, nullptr,
                            [this](const auto&) { posts.push_back(now().iso8601String()); });

private:
    TestScheduler::Instant origin_ = scheduler->now();
    Date start_;

public:
    std::shared_ptr<CalendarDayChangePoster> poster;
};

TEST(CalendarDayChangePoster, PostsAtEveryLocalMidnightAndReArmsAcrossDaylightSavingChanges) {
    struct Case {
        const char* name;
        const char* zone;
        const char* start;
        /// The wall-clock times of the first three posts.
        Texts posts;
    };
    // Berlin's second midnight comes 23 hours after the first, New York's 25 hours after. The UTC
    // case starts one second before midnight, so its first advance is by zero seconds.
    const std::vector<Case> cases{
        {"a 23-hour day",
         "Europe/Berlin",
         "2026-03-28T12:00:00Z",
         {"2026-03-28T23:00:00Z", "2026-03-29T22:00:00Z", "2026-03-30T22:00:00Z"}},
        {"a 25-hour day",
         "America/New_York",
         "2026-10-31T12:00:00Z",
         {"2026-11-01T04:00:00Z", "2026-11-02T05:00:00Z", "2026-11-03T05:00:00Z"}},
        {"plain days",
         "UTC",
         "2026-06-01T23:59:59Z",
         {"2026-06-02T00:00:00Z", "2026-06-03T00:00:00Z", "2026-06-04T00:00:00Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PosterFixture f(c.zone, c.start);
        f.poster->start();
        // If the second start armed another timer, the first midnight would bring two posts
        // instead of one.
        f.poster->start();
        ASSERT_TRUE(f.poster->armedFor().has_value());
        // A second before each expected post nothing has come; at it, exactly one more.
        for (std::size_t index = 0; index < c.posts.size(); ++index) {
            SCOPED_TRACE(c.posts[index]);
            // armedFor() is read anew each round, so the test also relies on the poster having
            // armed itself for the next midnight after the post before.
            f.scheduler->advance(Duration::seconds(f.poster->armedFor()->timeIntervalSince(f.now()) - 1));
            EXPECT_EQ(f.posts.size(), index);
            f.scheduler->advance(Duration::seconds(std::int64_t{1}));
            // Fatal, so that posts[index] below is not read past the end.
            ASSERT_EQ(f.posts.size(), index + 1) << "starting twice armed one timer";
            // The first 19 characters run up to the seconds, as in "2026-03-28T23:00:00"; whatever
            // follows them is left out.
            EXPECT_EQ(f.posts[index].substr(0, 19), c.posts[index].substr(0, 19));
        }
    }
}

TEST(CalendarDayChangePoster, AWallClockSetBackAfterArmingGetsOnePostForThatMidnight) {
    PosterFixture f("UTC", "2026-06-01T12:00:00Z");
    f.poster->start();
    // Set after start, so the timer keeps its 12 hours of scheduler time while the wall clock
    // falls two seconds behind.
    f.setBack = 2;
    f.scheduler->advance(Duration::seconds(std::int64_t{12 * 3600}));
    EXPECT_EQ(f.posts, Texts{"2026-06-01T23:59:58Z"}) << "the timer fires early by the wall clock";
    // By the wall clock the next midnight is still June 2, two seconds off. That one has just been
    // posted, so the poster must arm for June 3.
    EXPECT_EQ(f.poster->armedFor(), at("2026-06-03T00:00:00Z"));
    // Carries the wall clock from 23:59:58 to 00:00:08, across the midnight already posted.
    f.scheduler->advance(Duration::seconds(std::int64_t{10}));
    EXPECT_EQ(f.posts.size(), 1U) << "not again for the same midnight";
}

TEST(CalendarDayChangePoster, NothingIsPostedBeforeTheStartOrOnceThePosterIsGone) {
    PosterFixture f("UTC", "2026-06-01T12:00:00Z");
    // Passes the midnight of June 2 with no timer armed.
    f.advanceTo("2026-06-02T12:00:00Z");
    EXPECT_TRUE(f.posts.empty());
    EXPECT_EQ(f.poster->armedFor(), std::nullopt);

    f.poster->start();
    EXPECT_EQ(f.poster->armedFor(), at("2026-06-03T00:00:00Z"));
    // Dropped while armed for June 3. The advance that follows crosses three midnights, and the
    // pending timer must post at none of them.
    f.poster.reset();
    f.advanceTo("2026-06-05T00:00:00Z");
    EXPECT_TRUE(f.posts.empty());
}

} // namespace
