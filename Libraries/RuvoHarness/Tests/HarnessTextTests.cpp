/*
 * Pins the exact text that seal, summary and skill blocks give to the model. Each block is built
 * from plain values and its wire text is compared with a full literal, so a change in tags,
 * spacing, attribute order or escaping shows up here.
 */
#include <RuvoHarness/Model/CompactionSummaryBlock.hpp>
#include <RuvoHarness/Model/SkillBlock.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

TEST(TurnSealBlockTests, WireTextEscapesValuesAndDetailButNotReasonOrKeys) {
    struct Case {
        TurnSealBlock seal;
        std::string wire;
    };
    // The ampersand has to be replaced before the angle brackets, or the & of a fresh &lt; would
    // be escaped again. Input that already reads &lt; is treated as plain text and becomes
    // &amp;lt;. In the last case force comes out before kind although kind is listed first.
    const Case cases[] = {
        {TurnSealBlock::cancelled(false), R"(<turn-seal reason="cancelled" force="false">Cancelled.</turn-seal>)"},
        {TurnSealBlock::cancelled(true), R"(<turn-seal reason="cancelled" force="true">Cancelled.</turn-seal>)"},
        {TurnSealBlock::failed("rate_limit", "Slow down & retry <later>"),
         R"(<turn-seal reason="failed" kind="rate_limit">Slow down &amp; retry &lt;later&gt;</turn-seal>)"},
        {TurnSealBlock{{"a<b"}, {}, "&lt;"}, R"(<turn-seal reason="a<b">&amp;lt;</turn-seal>)"},
        {TurnSealBlock{TurnSealBlock::Reason::failed, {{"kind", "x\"y"}, {"force", "<&>"}}, ""},
         R"(<turn-seal reason="failed" force="&lt;&amp;&gt;" kind="x"y"></turn-seal>)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.seal.wireText(), c.wire);
    }
}

TEST(TurnSealBlockTests, KindReadsMetaWhateverTheReason) {
    EXPECT_EQ(TurnSealBlock::cancelled(true).kind(), std::nullopt);
    EXPECT_EQ(TurnSealBlock::failed("max_turns", "d").kind(), TurnSealBlock::FailureKind::maxTurns);
    EXPECT_EQ((TurnSealBlock{TurnSealBlock::Reason::failed, {}, "d"}.kind()), std::nullopt);
    // The kind is looked up in the metadata alone, so even a cancelled seal reports one when the
    // entry is there.
    EXPECT_EQ((TurnSealBlock{TurnSealBlock::Reason::cancelled, {{"kind", "network"}}, ""}.kind()),
              TurnSealBlock::FailureKind::network);
    EXPECT_EQ(TurnSealBlock::FailureKind::truncated.rawValue, "max_tokens");
}

TEST(AgentNoteTests, SummaryAndSkillWireTexts) {
    EXPECT_EQ(CompactionSummaryBlock("x </agent-note> &lt;").wireText(),
              R"(<agent-note kind="compaction_summary">x &lt;/agent-note&gt; &amp;lt;</agent-note>)");

    SkillBlock withPath("say \"hi\"", "unused", "Do <this> & that", "/skills/hi");
    EXPECT_EQ(withPath.text(), "Base directory for say \"hi\" skill: /skills/hi\n\nDo <this> & that");
    // text() keeps the angle brackets and ampersand as given; the escaping happens when wireText()
    // wraps that text in the note.
    EXPECT_EQ(withPath.wireText(), "The user invoked the \"say \"hi\"\" skill. Follow its instructions below.\n\n"
                                   "<agent-note kind=\"skill\">Base directory for say \"hi\" skill: /skills/hi\n\n"
                                   "Do &lt;this&gt; &amp; that</agent-note>");

    // A missing path and an empty one both drop the base directory line together with its blank
    // line.
    for (const auto& path : {std::optional<std::string>(), std::optional<std::string>("")}) {
        SkillBlock skill("n", "d", "body", path);
        EXPECT_EQ(skill.text(), "body");
        EXPECT_EQ(skill.wireText(),
                  "The user invoked the \"n\" skill. Follow its instructions below.\n\n<agent-note kind=\"skill\">body"
                  "</agent-note>");
    }
}

} // namespace
} // namespace RuvoHarness
