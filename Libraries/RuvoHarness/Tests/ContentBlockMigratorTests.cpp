/*
 * Checks the conversion of legacy JSON blocks into current content blocks, both for a stored array
 * covering the legacy rules and for input that must be refused. The golden file is read as raw
 * bytes, passed through the migrator with the shared decoder, and compared with a hand-written
 * list by position. The refusal cases pass short inline arrays down the same path and check which
 * kind of decoding error comes out.
 */
#include <RuvoHarness/Model/ContentBlockMigrator.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace RuvoHarness {
namespace {

using Platform::Foundation::DecodingError;

// Binary mode keeps the bytes exactly as stored. A file that can't be opened gives an empty
// string, so a wrong path shows up as a failure in the decoder, not here.
std::string goldenBytes(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<ContentBlock> migrate(std::string_view text) {
    return ContentBlockMigrator::migrateToV1ContentBlocks(text, defaultJSONDecoder());
}

TEST(ContentBlockMigratorTests, EveryLegacyRuleGivesItsCurrentBlock) {
    // The order must match the elements of the golden file, since the two lists are compared by
    // index. Seal flags become text in the meta map, so a force flag ends up as "true" or "false".
    // Skill text that starts with front matter yields its name and description; with a line before
    // the front matter, or none at all, the name falls back to "skill", the description is empty
    // and the whole text stays as content.
    const std::vector<ContentBlock> expected{
        TextBlock{"hello"},
        ToolUseBlock{"t1", {}, "Read"},
        ToolUseBlock{"t2", {{"limit", 2}, {"pattern", "a/b"}}, "Grep"},
        ToolUseBlock{"t3", {}, "Bash"},
        ToolResultBlock("t1", "ok", false, std::nullopt),
        ToolResultBlock(
            "t2", ToolResultBlock::Status::failure(ToolResultFailure(ToolResultFailure::Kind::unknown, "boom", false)),
            {ToolResult::text("boom")}, std::nullopt),
        ToolResultBlock("t3", "fine", false, std::nullopt),
        TurnSealBlock{{"cancelled"}, {{"force", "false"}}, "Cancelled."},
        TurnSealBlock{{"cancelled"}, {{"force", "true"}}, "Cancelled."},
        TurnSealBlock{{"cancelled"}, {{"force", "false"}}, "Cancelled."},
        TurnSealBlock{{"failed"}, {{"kind", ""}}, ""},
        TurnSealBlock{{"failed"}, {{"kind", "rate_limit"}}, "Slow down."},
        TurnSealBlock{{"max_turns"}, {}, "max_turns"},
        TurnSealBlock{{"stopped"}, {}, "By the user."},
        CompactionSummaryBlock("Earlier: a plan."),
        SkillBlock("plan", "Plans work", "---\nname: plan\ndescription: Plans work\n---\nSteps.\n\nMore.",
                   std::nullopt),
        SkillBlock("skill", "", "Base directory for this skill: /s/plan\n---\nname: plan\ndescription: d\n---\n",
                   std::nullopt),
        SkillBlock("skill", "", "No front matter.", std::nullopt),
        UnknownBlock{"meta", R"({"a":1})"},
        UnknownBlock{"meta", "{}"},
        CompactionSummaryBlock("Current form."),
        UnknownBlock{"later_kind", R"({"x":[1,2]})"},
    };
    const auto migrated = migrate(goldenBytes("LegacyBlocks.json"));
    // Stops the test on a length mismatch, because the loop below would otherwise index past the
    // end of the shorter list.
    ASSERT_EQ(migrated.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(migrated[index], expected[index]);
    }
    EXPECT_TRUE(migrate("[]").empty());
    // The overload that takes raw bytes must give the same kind of result as the text one.
    EXPECT_EQ(ContentBlockMigrator::migrateToV1ContentBlocks(
                  Platform::Foundation::Data::fromString(R"([{"type":"text","text":"bytes"}])"), defaultJSONDecoder()),
              std::vector<ContentBlock>{TextBlock{"bytes"}});
}

TEST(ContentBlockMigratorTests, AMissingKeyOrWrongTypeFailsTheWholeMigration) {
    struct Case {
        const char* name;
        const char* json;
        DecodingError::Kind kind;
    };
    // A lookup that finds no key reports keyNotFound, while a key holding the wrong JSON type
    // reports typeMismatch. The second case puts a valid text block before a tool use without an
    // id: the error must still come out, so no partial list is returned.
    const Case cases[] = {
        {"current-form text lacks the legacy key", R"([{"type":"text","payload":{"text":"x"}}])",
         DecodingError::Kind::keyNotFound},
        {"after a valid element", R"([{"type":"text","text":"ok"},{"type":"tool_use","name":"Read"}])",
         DecodingError::Kind::keyNotFound},
        {"content not text", R"([{"type":"tool_result","tool_use_id":"t","content":5}])",
         DecodingError::Kind::typeMismatch},
        {"is_error not a boolean", R"([{"type":"tool_result","tool_use_id":"t","content":"c","is_error":"yes"}])",
         DecodingError::Kind::typeMismatch},
        {"input not an object", R"([{"type":"tool_use","id":"t","name":"n","input":[1]}])",
         DecodingError::Kind::typeMismatch},
        {"seal without reason", R"([{"type":"turn_seal","force":true}])", DecodingError::Kind::keyNotFound},
        {"unknown meta kind still needs its text", R"([{"type":"meta","kind":{"category":"other"}}])",
         DecodingError::Kind::keyNotFound},
        {"meta kind without category", R"([{"type":"meta","kind":{"subkind":"skill"},"text":"t"}])",
         DecodingError::Kind::keyNotFound},
        {"type not text", R"([{"type":5,"text":"t"}])", DecodingError::Kind::typeMismatch},
        {"no type at all", R"([{"text":"t"}])", DecodingError::Kind::keyNotFound},
        {"not an array", R"({"type":"text","text":"t"})", DecodingError::Kind::typeMismatch},
        {"not an object", R"(["text"])", DecodingError::Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)migrate(c.json);
            // Reached only when migration returned normally. An exception of another type passes
            // the catch below and ends the whole test as failed.
            ADD_FAILURE() << "no error";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.description();
        }
    }
}

} // namespace
} // namespace RuvoHarness
