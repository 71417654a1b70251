/*
 * Pins the accessibility identifiers and values to literal strings, so that changing a constant
 * fails here instead of silently breaking whatever looks elements up by that text.
 */
#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>

#include <gtest/gtest.h>

namespace RuvoDesignKit {
namespace {

// The expected texts are written out in full, not built from one another. A changed prefix such as
// "Ruvo.MessageActionBar" therefore shows up in each row that carries it.
TEST(RuvoAXID, IdentifiersAndValuesKeepTheirExactText) {
    struct Case {
        // Used in the failure message alone, since two differing strings would not tell which
        // constant is wrong.
        const char* member;
        std::string_view value;
        std::string_view expected;
    };
    namespace A = RuvoAXID;
    const Case cases[] = {
        {"CodeBlock::view", A::CodeBlock::view, "Ruvo.CodeBlock"},
        {"Chat::toolCallCard", A::Chat::toolCallCard, "Ruvo.ToolCallCard"},
        {"Chat::toolCallRow", A::Chat::toolCallRow, "Ruvo.ToolCallCard.row"},
        {"Chat::toolCallCardRunningValue", A::Chat::toolCallCardRunningValue, "running"},
        {"Chat::toolCallCardFinishedValue", A::Chat::toolCallCardFinishedValue, "finished"},
        {"Chat::typingIndicator", A::Chat::typingIndicator, "Ruvo.TypingIndicator"},
        {"Chat::assistantMessage", A::Chat::assistantMessage, "Ruvo.AssistantMessage"},
        {"Chat::actionBar", A::Chat::actionBar, "Ruvo.MessageActionBar"},
        {"Chat::likeButton", A::Chat::likeButton, "Ruvo.MessageActionBar.like"},
        {"Chat::dislikeButton", A::Chat::dislikeButton, "Ruvo.MessageActionBar.dislike"},
        {"Chat::chosenVoteValue", A::Chat::chosenVoteValue, "chosen"},
        {"FeedbackForm::view", A::FeedbackForm::view, "Ruvo.FeedbackForm"},
        {"FeedbackForm::close", A::FeedbackForm::close, "Ruvo.FeedbackForm.close"},
        {"FeedbackForm::reason", A::FeedbackForm::reason, "Ruvo.FeedbackForm.reason"},
    };
    for (const auto& [member, value, expected] : cases) {
        // A non-fatal check, so one run reports all the rows that differ.
        EXPECT_EQ(value, expected) << member;
    }
}

TEST(RuvoAXID, AReasonOptionIsNamedByThePrefixADotAndItsCode) {
    // The code is appended unchanged after the `reason` identifier and a dot:
    // "Ruvo.FeedbackForm.reason" and "slow" give "Ruvo.FeedbackForm.reason.slow".
    EXPECT_EQ(RuvoAXID::FeedbackForm::reasonIdentifier("slow"), "Ruvo.FeedbackForm.reason.slow");
    EXPECT_EQ(RuvoAXID::FeedbackForm::reasonIdentifier(""), "Ruvo.FeedbackForm.reason.");
}

} // namespace
} // namespace RuvoDesignKit
