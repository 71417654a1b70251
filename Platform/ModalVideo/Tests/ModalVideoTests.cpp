/*
 * Checks the format's trimming, the parsing of page messages and the reporter's stop rules. The
 * reporter tests are written once against ModalVideoReporterType and run for both the production
 * reporter and the recording one, through small holders that expose the same two names, `reported`
 * and `subject()`. A last test covers what the recording reporter stores by itself.
 */
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/ModalVideo/ModalVideoFormat.hpp>
#include <Platform/ModalVideo/ModalVideoReporter.hpp>
#include <Platform/ModalVideo/Testing/RecordingModalVideoReporter.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Platform::ModalVideo {
namespace {

using Foundation::JSONReader;
using Event = ModalVideoEvent;

TEST(ModalVideoFormat, FromTheInfoValue) {
    EXPECT_EQ(ModalVideoFormat(std::nullopt).rawValue(), "none");
    EXPECT_EQ(ModalVideoFormat(std::string("  ")).rawValue(), "none");
    EXPECT_EQ(ModalVideoFormat(std::string("")), ModalVideoFormat::none());
    EXPECT_EQ(ModalVideoFormat(std::string(" vertical\n")).rawValue(), "vertical");
    // Case is kept, so the two spellings are different formats.
    EXPECT_NE(ModalVideoFormat(std::string("vertical")), ModalVideoFormat(std::string("Vertical")));
}

TEST(ModalVideoEvent, FromMessages) {
    struct Case {
        const char* json;
        std::optional<Event> expected;
    };
    // "seconds" matters only for "ended": "seek" with 4 stays a plain action, while "ended"
    // without a usable number gives no event at all. 31.9 is cut to 31, and 1e300 is refused
    // because it does not fit a 64-bit integer.
    const std::vector<Case> cases = {
        {R"({"event":"play"})", Event::action("play")},
        {R"({"event":"seek","seconds":4})", Event::action("seek")},
        {R"({"event":"ended","seconds":31})", Event::stop(ModalVideoStopReason::ended, 31)},
        {R"({"event":"ended","seconds":31.9})", Event::stop(ModalVideoStopReason::ended, 31)},
        {R"({"event":"ended","seconds":0})", Event::stop(ModalVideoStopReason::ended, 0)},
        {R"({"event":"ended","seconds":-1})", std::nullopt},
        {R"({"event":"ended","seconds":1e300})", std::nullopt},
        {R"({"event":"ended","seconds":"3"})", std::nullopt},
        {R"({"event":"ended"})", std::nullopt},
        {R"({"event":""})", std::nullopt},
        {R"({"event":3})", std::nullopt},
        {R"({})", std::nullopt},
        {R"("play")", std::nullopt},
        {R"(["play"])", std::nullopt},
        {R"(null)", std::nullopt},
    };
    // The JSON text is printed on failure, since the loop would not otherwise tell which case
    // broke.
    for (const auto& c : cases) {
        EXPECT_EQ(Event::fromMessage(JSONReader::read(c.json)), c.expected) << c.json;
    }
    EXPECT_EQ(Event::stop(ModalVideoStopReason::closed, 12).description(), "stop(closed, 12s)");
    EXPECT_EQ(Event::action("pause").description(), "action(pause)");
}

// Holds the production reporter and collects its events. The callback captures this holder's
// address, so the holder must stay where it was built.
struct Real {
    std::vector<Event> reported;
    std::unique_ptr<ModalVideoReporter> reporter =
        std::make_unique<ModalVideoReporter>([this](const Event& e) { reported.push_back(e); });
    ModalVideoReporterType& subject() { return *reporter; }
};
// The same holder around the recording reporter; events arrive here through its optional outer
// callback, so that path is tested too.
struct Fake {
    std::vector<Event> reported;
    std::unique_ptr<Testing::RecordingModalVideoReporter> reporter =
        std::make_unique<Testing::RecordingModalVideoReporter>([this](const Event& e) { reported.push_back(e); });
    ModalVideoReporterType& subject() { return *reporter; }
};

// Each test gets a fresh target, so no stop flag or event carries over from another test.
template <typename T> class ModalVideoReporterContract : public ::testing::Test {
protected:
    T target;
};
using Reporters = ::testing::Types<Real, Fake>;
// Every typed test below runs once for Real and once for Fake. A new reporter implementation joins
// the contract by adding a holder to the type list.
TYPED_TEST_SUITE(ModalVideoReporterContract, Reporters);

TYPED_TEST(ModalVideoReporterContract, ReportsRecognisedMessagesOnly) {
    auto& reporter = this->target.subject();
    EXPECT_EQ(reporter.handleMessage(JSONReader::read(R"({"event":"play"})")), Event::action("play"));
    // An object without "event" is no event, and the final list shows that the callback was not
    // called for it either.
    EXPECT_EQ(reporter.handleMessage(JSONReader::read(R"({"kind":"play"})")), std::nullopt);
    EXPECT_EQ(reporter.handleMessage(JSONReader::read(R"({"event":"ended","seconds":9})")),
              Event::stop(ModalVideoStopReason::ended, 9));
    EXPECT_EQ(this->target.reported,
              (std::vector<Event>{Event::action("play"), Event::stop(ModalVideoStopReason::ended, 9)}));
}

TYPED_TEST(ModalVideoReporterContract, ClosingReportsOneStopForAVideoStartedAndNotEnded) {
    auto& reporter = this->target.subject();
    // Three closings that report nothing: no state, never started, and already ended.
    reporter.videoClosed(std::nullopt);
    reporter.videoClosed(ModalVideoState{false, false, 0});
    reporter.videoClosed(ModalVideoState{true, true, 30});
    EXPECT_TRUE(this->target.reported.empty());

    reporter.videoClosed(ModalVideoState{true, false, 12});
    // The second closing finds the stop already reported, so only the one with 12 seconds appears.
    reporter.videoClosed(ModalVideoState{true, false, 13});
    EXPECT_EQ(this->target.reported, (std::vector<Event>{Event::stop(ModalVideoStopReason::closed, 12)}));
}

TYPED_TEST(ModalVideoReporterContract, AnEndedStopIsNotFollowedByAClosedOneUntilItPlaysAgain) {
    auto& reporter = this->target.subject();
    (void)reporter.handleMessage(JSONReader::read(R"({"event":"ended","seconds":30})"));
    // The state says started and not ended, so only the earlier "ended" message holds this stop
    // back. The "play" that follows makes the next closing count again, with its own 5 seconds.
    reporter.videoClosed(ModalVideoState{true, false, 30});
    (void)reporter.handleMessage(JSONReader::read(R"({"event":"play"})"));
    reporter.videoClosed(ModalVideoState{true, false, 5});
    EXPECT_EQ(this->target.reported,
              (std::vector<Event>{Event::stop(ModalVideoStopReason::ended, 30), Event::action("play"),
                                  Event::stop(ModalVideoStopReason::closed, 5)}));
}

TEST(RecordingModalVideoReporter, KeepsWhatItWasHanded) {
    // Built without a callback, so events are only stored.
    Testing::RecordingModalVideoReporter fake;
    (void)fake.handleMessage(JSONReader::read(R"({"event":"mute"})"));
    // The missing state is recorded although it leads to no event.
    fake.videoClosed(std::nullopt);
    ASSERT_EQ(fake.messages.size(), 1U);
    EXPECT_EQ(fake.messages[0], JSONReader::read(R"({"event":"mute"})"));
    EXPECT_EQ(fake.closedStates, (std::vector<std::optional<ModalVideoState>>{std::nullopt}));
    EXPECT_EQ(fake.reported, (std::vector<Event>{Event::action("mute")}));
}

} // namespace
} // namespace Platform::ModalVideo
