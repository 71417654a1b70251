#include <Platform/Concurrency/Observation.hpp>

#include <gtest/gtest.h>

#include <string>

namespace Platform::Concurrency {
namespace {

TEST(ObservationTests, TheFirstChangeOfAnyTrackedPropertyFiresOnce) {
    Observed<int> a{1};
    Observed<std::string> b{"x"};
    Observed<int> untracked{0};
    int fired = 0;
    withObservationTracking(
        [&] {
            (void)a.get();
            // Read in place subscribes as a copy does.
            EXPECT_EQ(b.read([](const std::string& value) { return value.size(); }), 1U);
        },
        [&] { ++fired; });
    (void)untracked.get(); // read outside the tracked action: not subscribed
    untracked.set(1);
    EXPECT_EQ(fired, 0);
    b.set("x"); // equal values count as changes
    EXPECT_EQ(fired, 1);
    a.set(2);
    b.set("y");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(a.get(), 2);
}

TEST(ObservationTests, TrackingAgainHearsTheNextChangeAndNestedTrackingsStaySeparate) {
    Observed<int> outer{0};
    Observed<int> inner{0};
    int outerFired = 0;
    int innerFired = 0;
    withObservationTracking(
        [&] {
            (void)outer.get();
            withObservationTracking([&] { (void)inner.get(); }, [&] { ++innerFired; });
        },
        [&] { ++outerFired; });
    inner.set(1);
    EXPECT_EQ(innerFired, 1);
    EXPECT_EQ(outerFired, 0);
    outer.set(1);
    EXPECT_EQ(outerFired, 1);
    withObservationTracking([&] { (void)outer.get(); }, [&] { ++outerFired; });
    outer.set(2);
    EXPECT_EQ(outerFired, 2);
}

} // namespace
} // namespace Platform::Concurrency
