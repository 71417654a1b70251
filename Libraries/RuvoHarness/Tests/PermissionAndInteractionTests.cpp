/*
 * Covers the small value types behind permission checks and questions to the user: their fixed
 * texts, and what counts as equal. Decisions are compared by outcome and reason text, while
 * options, answers and errors are compared by case and then by payload. Where a type offers access
 * by case, the tests also check that asking for the wrong case gives a null pointer.
 */
#include <RuvoHarness/Model/AskUserOptions.hpp>
#include <RuvoHarness/Model/PermissionDecision.hpp>
#include <RuvoHarness/Model/UserAnswer.hpp>
#include <RuvoHarness/Model/UserInteractionError.hpp>

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace RuvoHarness {
namespace {

using Reason = PermissionDecision::Reason;

TEST(PermissionDecisionTests, NamedReasonsCarryTheirTexts) {
    struct Case {
        // A reference, so the checks run on the named constants themselves and not on copies.
        const Reason& reason;
        std::string text;
    };
    const Case cases[] = {
        {Reason::allowedByAutoMode, "Auto mode allows all tools"},
        {Reason::allowedAsReadOnly, "read-only tools are allowed"},
        {Reason::allowedByAssistedMode, "Assisted mode allows Bash without escalation"},
        {Reason::allowedByUser, "User approved"},
        {Reason::allowedByAllowList, "Tool is on the allowed tools list"},
        {Reason::deniedByPlanMode, "Plan mode blocks mutating tools"},
        {Reason::deniedByUser, "User denied permission"},
        {Reason::confirmationRequired, "Mutating tools require user confirmation"},
        {Reason::judgedByClassifier, "Judged by the assisted mode classifier"},
    };
    // The raw value and the description must both give the exact text, so rewording a reason means
    // changing this table too.
    for (const auto& c : cases) {
        EXPECT_EQ(c.reason.rawValue, c.text);
        EXPECT_EQ(c.reason.description(), c.text);
    }
}

TEST(PermissionDecisionTests, DecisionsCompareAndHashByOutcomeAndReasonText) {
    const auto denied = PermissionDecision::deny(Reason::deniedByUser);
    EXPECT_EQ(denied.outcome, PermissionDecision::Outcome::deny);
    EXPECT_EQ(denied.reason.rawValue, "User denied permission");
    // A reason built from the same words equals the named constant, because the text is its whole
    // identity.
    EXPECT_EQ(denied, PermissionDecision::deny(Reason("User denied permission")));
    // The reason is the same here and the outcome alone makes the two differ.
    EXPECT_NE(denied, PermissionDecision::allow(Reason::deniedByUser));

    // Any string can serve as a reason. The temporary string is gone after this statement, so the
    // checks below hold only if the reason keeps its own text.
    const Reason custom = std::string("Blocked by policy ") + "7";
    EXPECT_EQ(custom.rawValue, "Blocked by policy 7");
    EXPECT_EQ(custom.description(), "Blocked by policy 7");

    // The first two entries are the same denial, one from the constant and one from a literal.
    // They must hash alike and collapse, which leaves 2.
    const std::unordered_set<PermissionDecision> decisions{denied, PermissionDecision::deny("User denied permission"),
                                                           PermissionDecision::allow(Reason::allowedByUser)};
    EXPECT_EQ(decisions.size(), 2u);
}

TEST(AskUserOptionsTests, OptionsCompareByCaseAndPayloadInOrder) {
    EXPECT_EQ(AskUserOptions::choice({"a", "b"}), AskUserOptions::choice({"a", "b"}));
    // The order of the choices matters, so the same labels in another order make a different
    // question.
    EXPECT_NE(AskUserOptions::choice({"a", "b"}), AskUserOptions::choice({"b", "a"}));
    EXPECT_EQ(AskUserOptions::files({"image/png"}, true), AskUserOptions::files({"image/png"}, true));
    EXPECT_NE(AskUserOptions::files({"image/png"}, true), AskUserOptions::files({"image/png"}, false));
    EXPECT_EQ(AskUserOptions::text(), AskUserOptions::text());
    EXPECT_NE(AskUserOptions::text(), AskUserOptions::confirmation());
    // A choice with an empty list is still a choice; the case is compared even when there is no
    // payload to tell apart.
    EXPECT_NE(AskUserOptions::choice({}), AskUserOptions::text());

    const auto files = AskUserOptions::files({"text/plain", "image/png"}, false);
    EXPECT_EQ(files.kind(), AskUserOptions::Case::files);
    // An ASSERT, because the pointer is dereferenced on the next line.
    ASSERT_NE(files.ifFiles(), nullptr);
    EXPECT_EQ(files.ifFiles()->mimeTypes, (std::vector<std::string>{"text/plain", "image/png"}));
    EXPECT_EQ(files.ifChoice(), nullptr);
}

TEST(UserAnswerTests, AnswersCompareByCaseAndEveryField) {
    using Platform::Foundation::URL;
    const FileAttachment picture{URL::fileURL("/tmp/a.png"), "image/png", "a.png"};
    EXPECT_EQ(UserAnswer::choice(0, "Yes"), UserAnswer::choice(0, "Yes"));
    // The label is the same but the position differs, and both are part of the answer.
    EXPECT_NE(UserAnswer::choice(0, "Yes"), UserAnswer::choice(1, "Yes"));
    // The same word typed as text is not the same answer as picking it from a list.
    EXPECT_NE(UserAnswer::text("Yes"), UserAnswer::choice(0, "Yes"));
    EXPECT_NE(UserAnswer::confirmed(true), UserAnswer::confirmed(false));
    EXPECT_EQ(UserAnswer::files({picture}), UserAnswer::files({picture}));
    // Path and type match and just the name differs, which shows that attachments are compared
    // field by field.
    EXPECT_NE(UserAnswer::files({picture}),
              UserAnswer::files({FileAttachment{URL::fileURL("/tmp/a.png"), "image/png", "b.png"}}));
    EXPECT_NE(UserAnswer::files({picture}), UserAnswer::files({}));

    const auto chosen = UserAnswer::choice(2, "Later");
    ASSERT_NE(chosen.ifChoice(), nullptr);
    EXPECT_EQ(chosen.ifChoice()->index, 2);
    EXPECT_EQ(chosen.ifChoice()->value, "Later");
    // Asking for another case gives null and does not throw, so callers can probe one case after
    // another.
    EXPECT_EQ(chosen.ifText(), nullptr);
}

TEST(UserInteractionErrorTests, Descriptions) {
    EXPECT_EQ(UserInteractionError::invalidChoice("maybe").description(), "Invalid choice: maybe");
    // An empty choice adds nothing after the prefix, whose trailing space stays.
    EXPECT_EQ(UserInteractionError::invalidChoice("").description(), "Invalid choice: ");
    EXPECT_EQ(UserInteractionError::noDelegateAvailable().description(), "No user interaction delegate is available");
    EXPECT_EQ(UserInteractionError::canceled().description(), "User interaction was canceled");
    EXPECT_EQ(UserInteractionError::invalidChoice("x"), UserInteractionError::invalidChoice("x"));
    // Errors of the same case still differ when the rejected input differs.
    EXPECT_NE(UserInteractionError::invalidChoice("x"), UserInteractionError::invalidChoice("y"));
    EXPECT_NE(UserInteractionError::canceled(), UserInteractionError::noDelegateAvailable());
}

} // namespace
} // namespace RuvoHarness
