/*
 * Replays short sequences of appending and streaming on TurnReply and checks the segments, the
 * tail, the joined text and the emptiness after the last step. A second test checks that both
 * operations return a new reply, and that equality follows Unicode text but keeps segments and
 * tail apart.
 */
#include <RuvoDomain/Turn/TurnReply.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace RuvoDomain;

namespace {

TEST(TurnReply, BuildsItsTextFromSegmentsAndTail) {
    using Step = std::function<TurnReply(const TurnReply&)>;
    // The text is captured by value because the step runs later, when the argument of the outer
    // lambda is gone.
    auto append = [](std::string s) -> Step { return [s](const TurnReply& r) { return r.appending(s); }; };
    auto stream = [](std::string s) -> Step { return [s](const TurnReply& r) { return r.streaming(s); }; };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> segments;
        std::string tail;
        std::string text;
    };
    // Parts are joined by a blank line, with none after the last segment when the tail is empty.
    // An empty append adds no segment but still clears the tail, while two blanks count as a
    // segment.
    const Case cases[] = {
        {"empty", {}, {}, "", ""},
        {"tail only", {stream("hel")}, {}, "hel", "hel"},
        {"segments and tail", {append("a"), append("b"), stream("c")}, {"a", "b"}, "c", "a\n\nb\n\nc"},
        {"segments without tail", {append("a"), append("b")}, {"a", "b"}, "", "a\n\nb"},
        {"empty append clears the tail", {append("a"), stream("partial"), append("")}, {"a"}, "", "a"},
        {"append replaces the tail", {stream("partial"), append("whole")}, {"whole"}, "", "whole"},
        {"blank append is a segment", {append("a"), append("  ")}, {"a", "  "}, "", "a\n\n  "},
        {"second stream wins", {stream("first"), stream("second")}, {}, "second", "second"},
        {"empty stream clears", {append("a"), stream("x"), stream("")}, {"a"}, "", "a"},
    };
    for (const auto& c : cases) {
        TurnReply reply;
        for (const auto& step : c.steps) {
            reply = step(reply);
        }
        EXPECT_EQ(reply.segments(), c.segments) << c.name;
        EXPECT_EQ(reply.streamedTail(), c.tail) << c.name;
        EXPECT_EQ(reply.text(), c.text) << c.name;
        EXPECT_EQ(reply.isEmpty(), c.segments.empty() && c.tail.empty()) << c.name;
    }
}

TEST(TurnReply, OperationsLeaveTheReceiverAndCompareAsText) {
    const auto base = TurnReply().appending("a").streaming("b");
    const auto appended = base.appending("c");
    EXPECT_EQ(base.text(), "a\n\nb");
    EXPECT_EQ(appended.text(), "a\n\nc");
    // Precomposed é and e with a combining accent differ in bytes but are the same Unicode text.
    EXPECT_EQ(TurnReply().appending("caf\xC3\xA9"), TurnReply().appending("cafe\xCC\x81"));
    // Both replies read "a", yet one holds it as a segment and the other as the tail.
    EXPECT_NE(TurnReply().appending("a"), TurnReply().streaming("a"));
}

} // namespace
