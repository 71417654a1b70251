/*
 * Checks the step-by-step construction of a conversation message. Each step returns a builder with
 * a block, usage or origin added and leaves the one it was called on as it was, so steps chain and
 * a kept builder can be reused. Blocks appear in the order of the calls, and build turns the
 * collected state into a message with a fresh ID. Absent or empty input to a step adds no block.
 */
#include <RuvoHarness/Model/ConversationMessageBuilder.hpp>

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

using Platform::Foundation::URL;
using Role = ConversationMessage::Role;

// The URL text must parse, as the result is dereferenced unchecked.
MessageRequest::Attachment attachment(std::string_view url) {
    return MessageRequest::Attachment(MessageRequest::FileAttachment{*URL::parse(url)});
}

FileReferenceBlock fileReference(std::string_view url) {
    return FileReferenceBlock{FileURLRef(*URL::parse(url))};
}

TEST(ConversationMessageBuilderTests, BlocksComeOutInCallOrder) {
    SkillDefinition skill{"plan", "Plans work", "---\nname: plan\n---\nStep 1", "user", "/data/skills/plan/SKILL.md"};
    MessageOrigin origin{DeviceContext{"D1", std::nullopt, "macOS"}, std::nullopt, "0.6.2",
                         MessageOrigin::Source::user};

    ConversationMessage message = ConversationMessageBuilder(Role::user)
                                      .addSkill(skill)
                                      .addText("  do it  ")
                                      .addAttachments({attachment("file:///a.txt"), attachment("file:///b%20c.txt")})
                                      .addOrigin(origin)
                                      .build();

    EXPECT_EQ(message.role, Role::user);
    // The skill keeps its full content, front matter included, but its path is the folder and not
    // the file. Text is stored with its outer spaces, and one call with two attachments gives two
    // blocks in list order.
    EXPECT_EQ(message.content, (std::vector<ContentBlock>{
                                   SkillBlock("plan", "Plans work", skill.content, "/data/skills/plan"),
                                   TextBlock{"  do it  "},
                                   fileReference("file:///a.txt"),
                                   fileReference("file:///b%20c.txt"),
                               }));
    EXPECT_EQ(message.origin, origin);
    EXPECT_EQ(message.usage, std::nullopt);
}

TEST(ConversationMessageBuilderTests, SkillBlockNamesTheFolderOfTheSkillFile) {
    struct Case {
        std::optional<std::string> definitionPath;
        std::optional<std::string> blockPath;
    };
    // The last path component is cut off, so /data/skills/plan/SKILL.md gives /data/skills/plan. A
    // definition without a path must give a block without one, not an empty path.
    const Case cases[] = {
        {"/data/skills/plan/SKILL.md", "/data/skills/plan"},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto message = ConversationMessageBuilder(Role::user)
                           .addSkill(SkillDefinition{"n", "d", "body", "bundled", c.definitionPath})
                           .build();
        ASSERT_EQ(message.content.size(), 1u);
        const auto* block = message.content[0].as<SkillBlock>();
        // The typed access gives a null pointer when the block is of another case, so this has to
        // stop the test before the dereference.
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->path(), c.blockPath);
    }
    auto withPath = ConversationMessageBuilder(Role::user)
                        .addSkill(SkillDefinition{"n", "d", "body", "user", "/s/n/SKILL.md"})
                        .build();
    // Follows the folder into the message text: a block with a path puts a line naming the folder,
    // and a blank line, before the skill body.
    EXPECT_EQ(withPath.text(), "Base directory for n skill: /s/n\n\nbody");
}

TEST(ConversationMessageBuilderTests, EmptyStepsAddNothing) {
    auto message = ConversationMessageBuilder(Role::assistant)
                       .addSkill(std::nullopt)
                       .addText(std::nullopt)
                       .addText("")
                       .addAttachments({})
                       .addContentsOf({})
                       .build();
    EXPECT_EQ(message.role, Role::assistant);
    EXPECT_TRUE(message.content.empty());
    EXPECT_EQ(message.origin, std::nullopt);
    EXPECT_EQ(message.usage, std::nullopt);

    // Emptiness is judged by length, not by visible content: a single space still makes a block.
    EXPECT_EQ(ConversationMessageBuilder(Role::user).addText(" ").build().content,
              std::vector<ContentBlock>{TextBlock{" "}});
}

TEST(ConversationMessageBuilderTests, StepsLeaveTheirBuilderUnchanged) {
    TurnUsage first{std::nullopt, std::nullopt, 1, 1, std::nullopt, std::nullopt};
    TurnUsage last{std::nullopt, std::nullopt, 2, 2, std::nullopt, std::nullopt};
    // Kept as a named value so that the steps called on it next would reveal any change to shared
    // state.
    ConversationMessageBuilder kept = ConversationMessageBuilder(Role::user).addText("a").addUsage(first);
    ConversationMessageBuilder later = kept.add(TextBlock{"b"}).addContentsOf({TextBlock{"c"}}).addUsage(last);

    EXPECT_EQ(kept.build().content, std::vector<ContentBlock>{TextBlock{"a"}});
    EXPECT_EQ(kept.build().usage, first);
    EXPECT_EQ(later.build().content, (std::vector<ContentBlock>{TextBlock{"a"}, TextBlock{"b"}, TextBlock{"c"}}));
    // A second usage replaces the first; the two are not added up.
    EXPECT_EQ(later.build().usage, last);
    // Passing nullopt clears a value set earlier, so it is not the same as leaving the step out.
    EXPECT_EQ(later.addUsage(std::nullopt).addOrigin(std::nullopt).build().usage, std::nullopt);

    // Two builds of one builder give equal content but different IDs, so the messages can't be
    // compared as a whole.
    ConversationMessage one = kept.build();
    ConversationMessage two = kept.build();
    EXPECT_EQ(one.content, two.content);
    EXPECT_NE(one.messageID, two.messageID);
}

} // namespace
} // namespace RuvoHarness
