/*
 * Checks how a scan moves between states, which events it raises and how its duration is
 * predicted. Small factories wrap session calls as steps, so a table row can replay a setup, apply
 * one more operation and compare state, events and counters. Events stay in the session until
 * drained, so the expected events of a row also include those raised during its setup. Separate
 * tests cover the single resume that a session shares with its retry, and the arithmetic of
 * estimates and remaining time.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Scan/ScanSession.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace InboxSweepModuleDomain {
namespace {

using Platform::Foundation::Date;
using Event = EmailCleanupDomainEvent;
using State = ScanState;

const EmailAccount scanAccount("me@x.org", Date(0));

// The ids given to the list differ from those of mailsOf, so the progress the table expects rests
// on counts, not on matching ids.
std::vector<MailID> listOf(int count) {
    std::vector<MailID> ids;
    for (int i = 0; i < count; ++i) {
        ids.emplace_back("m" + std::to_string(i));
    }
    return ids;
}

// Numbering restarts at d0 on each call, so details(8) followed by details(5) repeats five ids,
// yet the table expects them to count as 13 arrivals.
std::vector<Mail> mailsOf(int count) {
    std::vector<Mail> mails;
    for (int i = 0; i < count; ++i) {
        mails.push_back(Fixtures::mail("d" + std::to_string(i)));
    }
    return mails;
}

// 100 mails at 0.3 predict a duration of 30, which still counts as quick; slow predicts 31 and
// does not.
const ScanEstimate quick{100, 0, 0.3, false};
const ScanEstimate slow{100, 0, 0.31, false};
// The predicted duration is only about 0.1, so it is the flag that keeps this estimate from being
// quick.
const ScanEstimate listing{100, 0, 0.001, true};

using Step = std::function<void(ScanSession&)>;

// The estimate is captured by value because the step runs later, when the argument no longer
// exists.
Step start(ScanEstimate estimate) {
    return [estimate](ScanSession& s) { s.start(estimate); };
}
Step list(int count) {
    return [count](ScanSession& s) { s.listFetched(listOf(count)); };
}
Step details(int count) {
    return [count](ScanSession& s) { s.detailsArrived(mailsOf(count)); };
}
const Step finished = [](ScanSession& s) { s.detailsFinished(); };
const Step promote = [](ScanSession& s) { s.promoteToCounter(); };
const Step stop = [](ScanSession& s) { s.stop(); };
const Step fail = [](ScanSession& s) { s.fail(); };
const Step resume = [](ScanSession& s) { (void)s.resume(); };

// Until the list is known the total is only an estimate, and reaching it completes nothing: 100
// details of 100 stay counting. The list's length then replaces the total and completion becomes
// possible: with 8 of 10 scanned, 5 more make 13, which completes the scan with scanned held at
// 10. Finishing after 4 of 10 lowers the total to 4.
TEST(ScanSession, Transitions) {
    const struct {
        const char* name;
        std::vector<Step> setup;
        Step operation;
        ScanState state;
        // Order counts in the comparison: partial results come before completion where both occur.
        // The partial event is raised once, so failing and resuming with a known list adds no
        // second one.
        std::vector<Event> events;
        // Scanned can exceed the total when the list is shorter than what already arrived: 900
        // details against a list of 800 leave 900 here, while the completion event reports 800.
        std::int64_t scanned, total;
    } cases[] = {
        {"quick estimate", {}, start(quick), State::quickScan(), {}, 0, 100},
        {"slow estimate", {}, start(slow), State::counting(0, 100), {}, 0, 100},
        {"listing work", {}, start(listing), State::counting(0, 100), {}, 0, 100},
        {"cached above total", {}, start({10, 50, 1000.0, false}), State::quickScan(), {}, 0, 10},
        {"NaN speed", {}, start({10, 0, std::nan(""), false}), State::counting(0, 10), {}, 0, 10},
        {"second start", {start(slow)}, start(quick), State::counting(0, 100), {}, 0, 100},
        {"empty list while counting",
         {start(slow)},
         list(0),
         State::complete(),
         {Event::scanCompleted(scanAccount, 0)},
         0,
         0},
        {"list after 500 details",
         {start({1000, 0, 1, false}), details(500)},
         list(800),
         State::partialReviewable(),
         {Event::partialResultsAvailable(scanAccount)},
         500,
         800},
        {"list covered by details",
         {start({1000, 0, 1, false}), details(900)},
         list(800),
         State::complete(),
         {Event::partialResultsAvailable(scanAccount), Event::scanCompleted(scanAccount, 800)},
         900,
         800},
        {"list while quick", {start(quick)}, list(100), State::quickScan(), {}, 0, 100},
        {"list while estimating", {}, list(3), State::estimating(), {}, 0, 3},
        {"empty list while estimating", {}, list(0), State::complete(), {Event::scanCompleted(scanAccount, 0)}, 0, 0},
        {"details clamp at total", {start(slow)}, details(150), State::counting(100, 100), {}, 100, 100},
        {"details before the list never complete",
         {start(slow), details(100)},
         details(1),
         State::counting(100, 100),
         {},
         100,
         100},
        {"details complete on the unclamped sum",
         {start(slow), list(10), details(8)},
         details(5),
         State::complete(),
         {Event::partialResultsAvailable(scanAccount), Event::scanCompleted(scanAccount, 10)},
         10,
         10},
        {"details while reviewable",
         {start(slow), list(10)},
         details(4),
         State::partialReviewable(),
         {Event::partialResultsAvailable(scanAccount)},
         4,
         10},
        {"finished before the list", {start(slow), details(3)}, finished, State::counting(3, 100), {}, 3, 100},
        {"finished after the list",
         {start(slow), list(10), details(4)},
         finished,
         State::complete(),
         {Event::partialResultsAvailable(scanAccount), Event::scanCompleted(scanAccount, 4)},
         4,
         4},
        {"promote without the list", {start(quick), details(2)}, promote, State::counting(2, 100), {}, 2, 100},
        {"promote with the list",
         {start(quick), list(100)},
         promote,
         State::partialReviewable(),
         {Event::partialResultsAvailable(scanAccount)},
         0,
         100},
        {"promote while counting", {start(slow)}, promote, State::counting(0, 100), {}, 0, 100},
        {"stop", {start(slow)}, stop, State::stopped(), {}, 0, 100},
        {"fail", {start(quick)}, fail, State::failed(), {}, 0, 100},
        {"nothing after complete",
         {start(slow), list(0)},
         details(3),
         State::complete(),
         {Event::scanCompleted(scanAccount, 0)},
         0,
         0},
        {"nothing after stop", {start(slow), stop}, list(5), State::stopped(), {}, 0, 100},
        {"fail after stop", {start(slow), stop}, fail, State::stopped(), {}, 0, 100},
        {"resume a quick scan", {start(quick), fail}, resume, State::quickScan(), {}, 0, 100},
        {"resume with the list",
         {start(slow), list(10), details(2), fail},
         resume,
         State::partialReviewable(),
         {Event::partialResultsAvailable(scanAccount)},
         2,
         10},
        {"resume counting", {start(slow), details(7), fail}, resume, State::counting(7, 100), {}, 7, 100},
        {"second resume", {start(quick), fail, resume, fail}, resume, State::failed(), {}, 0, 100},
        {"resume while running", {start(slow)}, resume, State::counting(0, 100), {}, 0, 100},
    };
    for (const auto& c : cases) {
        // A new session per row keeps state, undrained events and a used-up resume out of the next
        // row.
        ScanSession session(scanAccount);
        for (const auto& step : c.setup) {
            step(session);
        }
        c.operation(session);
        EXPECT_EQ(session.state(), c.state) << c.name;
        EXPECT_EQ(session.drainPendingEvents(), c.events) << c.name;
        // Draining must also empty the queue, or the same event would be delivered twice.
        EXPECT_TRUE(session.drainPendingEvents().empty()) << c.name;
        EXPECT_EQ(session.scanned(), c.scanned) << c.name;
        EXPECT_EQ(session.total(), c.total) << c.name;
    }
}

// A failed session may resume once, and building a retry from it uses up that chance: afterwards
// neither the old session nor the retry, once it fails too, can resume.
TEST(ScanSession, NewSessionsAndRetries) {
    ScanSession session(scanAccount);
    EXPECT_EQ(session.state(), State::estimating());
    EXPECT_FALSE(session.canResume());
    EXPECT_TRUE(session.isRunning());
    EXPECT_TRUE(session.pendingEvents().empty());
    session.fail();
    EXPECT_TRUE(session.canResume());
    EXPECT_FALSE(session.isRunning());

    ScanSession retry(scanAccount, session);
    EXPECT_FALSE(session.canResume());
    EXPECT_FALSE(session.resume());
    retry.fail();
    EXPECT_FALSE(retry.canResume());
    EXPECT_FALSE(retry.resume());
}

TEST(ScanEstimate, Figures) {
    EXPECT_EQ(quick.predictedDuration(), 30.0);
    EXPECT_TRUE(quick.isQuick());
    EXPECT_FALSE(slow.isQuick());
    EXPECT_FALSE(listing.isQuick());
    // With 9 cached mails against a total of 5 the remainder stops at 0 instead of going negative,
    // which makes the scan quick. NaN compares false with any limit, so it has to end up as not
    // quick.
    EXPECT_EQ((ScanEstimate{5, 9, 1, false}).remainingCount(), 0);
    EXPECT_TRUE((ScanEstimate{5, 9, 1, false}).isQuick());
    EXPECT_FALSE((ScanEstimate{5, 0, std::nan(""), false}).isQuick());
}

// Minutes round up: 1,200 mails at the benchmark speed take one and 1,201 take two, as do 1,301
// with 100 already scanned. Nothing left to scan, or a speed that is zero, negative or NaN, gives
// no value. Results too large for the integer are held at its maximum, because converting such a
// double is undefined in C++.
TEST(ScanTimeRemaining, Minutes) {
    const double infinity = std::numeric_limits<double>::infinity();
    const auto max = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t scanned, total;
        double speed;
        std::optional<std::int64_t> minutes;
    } cases[] = {
        {10, 10, ScanTimeRemaining::benchmarkSpeed, std::nullopt},
        {20, 10, ScanTimeRemaining::benchmarkSpeed, std::nullopt},
        {0, 10, 0, std::nullopt},
        {0, 10, -1, std::nullopt},
        {0, 10, std::nan(""), std::nullopt},
        {0, 10, infinity, max},
        {0, 10, 1e300, max},
        {0, 1, ScanTimeRemaining::benchmarkSpeed, 1},
        {0, 1'200, ScanTimeRemaining::benchmarkSpeed, 1},
        {0, 1'201, ScanTimeRemaining::benchmarkSpeed, 2},
        {100, 1'301, ScanTimeRemaining::benchmarkSpeed, 2},
        {0, 1, 1e-9, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((ScanTimeRemaining{c.scanned, c.total, c.speed}).minutes(), c.minutes)
            << c.scanned << "/" << c.total << " at " << c.speed;
    }
    // Where minutes() has no value for a negative speed, seconds() still returns a number, 0.
    EXPECT_EQ((ScanTimeRemaining{0, 100, -1}).seconds(), 0.0);
    EXPECT_EQ((ScanTimeRemaining{0, 100, 0.5}).seconds(), 50.0);
}

} // namespace
} // namespace InboxSweepModuleDomain
