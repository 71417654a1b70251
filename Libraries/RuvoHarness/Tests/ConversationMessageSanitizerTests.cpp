/*
 * Checks the clean-up of a transcript so that each remaining tool call has its result in the next
 * remaining message and each remaining result has its call. Messages go in as a list and come out
 * as a shorter or equal list in the same order. Assistant messages are kept or dropped whole,
 * whereas user messages can lose single result blocks and keep the rest.
 */
#include <RuvoHarness/Model/ConversationMessageSanitizer.hpp>

#include "MessageFixtures.hpp"

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

using Fixtures::assistant;
using Fixtures::result;
using Fixtures::text;
using Fixtures::use;
using Fixtures::user;

TEST(ConversationMessageSanitizerTests, KeepsOnlyAnsweredToolCallsAndTheirResults) {
    struct Case {
        std::string name;
        std::vector<ConversationMessage> input;
        std::vector<ConversationMessage> expected;
    };
    // An assistant message with calls stays only if the next user message answers all of them.
    // With calls t1 and t2 and a result for t1 alone, the assistant message goes, and the result
    // goes with it because its call is gone. A user message left without blocks is dropped, but
    // one that was empty from the start stays. Blank assistant messages are removed without ending
    // the wait for results, and a Unicode space such as U+2003 counts as blank.
    const Case cases[] = {
        {"empty transcript", {}, {}},
        {"answered pair stays",
         {assistant(1, {text("looking"), use("t1")}), user(2, {result("t1")})},
         {assistant(1, {text("looking"), use("t1")}), user(2, {result("t1")})}},
        {"results in any order, beside text",
         {assistant(1, {use("t1"), use("t2")}), user(2, {result("t2"), text("and"), result("t1")})},
         {assistant(1, {use("t1"), use("t2")}), user(2, {result("t2"), text("and"), result("t1")})}},
        {"half-answered pair loses the call and its result",
         {assistant(1, {use("t1"), use("t2")}), user(2, {result("t1")})},
         {}},
        {"half-answered pair keeps the user's other blocks",
         {assistant(1, {use("t1"), use("t2")}), user(2, {result("t1"), text("also")})},
         {user(2, {text("also")})}},
        {"extra result beside the answers is dropped",
         {assistant(1, {use("t1")}), user(2, {result("t1"), result("t9")})},
         {assistant(1, {use("t1")}), user(2, {result("t1")})}},
        {"orphan results are dropped",
         {user(1, {result("t1")}), user(2, {text("hi"), result("t2")})},
         {user(2, {text("hi")})}},
        {"tool calls followed by another assistant message",
         {assistant(1, {text("first"), use("t1")}), assistant(2, {text("second")})},
         {assistant(2, {text("second")})}},
        {"two assistant messages without tool uses both stay",
         {assistant(1, {text("a")}), assistant(2, {text("b")})},
         {assistant(1, {text("a")}), assistant(2, {text("b")})}},
        {"unanswered calls at the end go, text included",
         {user(1, {text("q")}), assistant(2, {text("let me see"), use("t1")})},
         {user(1, {text("q")})}},
        {"an empty assistant message between a pair does not break it",
         {assistant(1, {use("t1")}), assistant(2, {text(" \n\t")}), user(3, {result("t1")})},
         {assistant(1, {use("t1")}), user(3, {result("t1")})}},
        {"empty assistant messages are dropped, empty user messages stay",
         {assistant(1, {}), user(2, {}), user(3, {text("")}), assistant(4, {text("\u2003")})},
         {user(2, {}), user(3, {text("")})}},
        {"a dropped user message still settles the pending calls",
         {assistant(1, {use("t1")}), user(2, {result("t9")}), assistant(3, {use("t2")}), user(4, {result("t2")})},
         {assistant(3, {use("t2")}), user(4, {result("t2")})}},
        {"results answer only the calls of the message right before",
         {assistant(1, {use("t1")}), user(2, {result("t1")}), user(3, {result("t1")})},
         {assistant(1, {use("t1")}), user(2, {result("t1")})}},
    };
    for (const auto& c : cases) {
        // Input and expectation use the same fixture numbers, so whole messages can be compared,
        // not just their blocks.
        EXPECT_EQ(ConversationMessageSanitizer::sanitize(c.input), c.expected) << c.name;
    }
}

TEST(ConversationMessageSanitizerTests, CopiesKeptMessagesWhole) {
    ConversationMessage reply = assistant(1, {use("t1")});
    reply.usage = TurnUsage{std::nullopt, std::nullopt, 10, 20, std::nullopt, 30};
    // This constructor stamps its own ID, time and origin, and the t0 result has no matching call.
    // The message therefore has to be rewritten, which is where such fields could get lost.
    ConversationMessage answer = ConversationMessage::toolResults({result("t1"), result("t0")}, std::nullopt);

    auto sanitized = ConversationMessageSanitizer::sanitize(std::vector{reply, answer});

    ASSERT_EQ(sanitized.size(), 2u);
    EXPECT_EQ(sanitized[0], reply);
    // The filtered message can't equal its source, since a block is gone. The other fields are
    // compared one at a time to show that it is still the same message and not a newly made one.
    EXPECT_EQ(sanitized[1].messageID, answer.messageID);
    EXPECT_EQ(sanitized[1].createdAt, answer.createdAt);
    EXPECT_EQ(sanitized[1].origin, answer.origin);
    EXPECT_EQ(sanitized[1].content, std::vector<ContentBlock>{result("t1")});
}

} // namespace
} // namespace RuvoHarness
