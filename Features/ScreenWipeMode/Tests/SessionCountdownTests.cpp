#include <ScreenWipeMode/Common/Sources/Presenter/SessionCountdown.hpp>

#include <Platform/Publishers/TestScheduler.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace ScreenWipeMode;
using namespace std::chrono_literals;
using Platform::Publishers::CurrentValueSubject;
using Platform::Publishers::TestScheduler;
using testing::ElementsAre;
using testing::ElementsAreArray;

struct CountdownFixture {
    std::shared_ptr<TestScheduler> scheduler = std::make_shared<TestScheduler>();
    std::int64_t duration = 3;
    std::shared_ptr<SessionCountdown> countdown = SessionCountdown::make(
        scheduler, [this] { return duration; }, CurrentValueSubject<std::int64_t>(120));
    std::vector<std::int64_t> sent;
    Platform::Publishers::AnyCancellable subscription =
        countdown->secondsRemaining().sink([this](std::int64_t value) { sent.push_back(value); });
};

TEST(SessionCountdown, CountsDownOncePerSecondAndStopsAtZero) {
    struct Case {
        std::int64_t duration;
        std::vector<std::int64_t> afterFiveSeconds;
    };
    const Case cases[] = {
        {3, {120, 3, 2, 1, 0}},
        {0, {120, 0, 0}},
        {-2, {120, -2, 0}},
    };
    for (const auto& c : cases) {
        CountdownFixture f;
        f.duration = c.duration;
        f.countdown->start();
        f.scheduler->advance(999ms);
        EXPECT_THAT(f.sent, ElementsAreArray(c.afterFiveSeconds.data(), 2)) << c.duration;
        f.scheduler->advance(5s);
        EXPECT_EQ(f.sent, c.afterFiveSeconds) << c.duration;
    }
}

TEST(SessionCountdown, StopSendsTheFullLengthAgainAndStartRestarts) {
    CountdownFixture f;
    f.countdown->start();
    f.scheduler->advance(1s);
    f.countdown->stop();
    f.scheduler->advance(3s);
    EXPECT_THAT(f.sent, ElementsAre(120, 3, 2, 3));

    // The length is asked anew, and a restart replaces the running tick.
    f.sent.clear();
    f.duration = 2;
    f.countdown->start();
    f.scheduler->advance(500ms);
    f.countdown->start();
    f.scheduler->advance(1s);
    EXPECT_THAT(f.sent, ElementsAre(2, 2, 1));
}

TEST(SessionCountdown, ATickAfterTheCountdownIsGoneDoesNothing) {
    CountdownFixture f;
    f.countdown->start();
    f.countdown.reset();
    f.scheduler->advance(2s);
    EXPECT_THAT(f.sent, ElementsAre(120, 3));
}

} // namespace
