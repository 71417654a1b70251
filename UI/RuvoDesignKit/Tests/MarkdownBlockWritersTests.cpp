#include "MarkdownBlockWritersGolden.hpp"

#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::RichText::AttributedString;
using Platform::RichText::Attributes;
using Platform::RichText::FontWeight;
using Platform::RichText::InlinePresentationIntent;
using Platform::RichText::ParagraphStyle;
using Platform::RichText::PresentationIntent;
using Platform::RichText::TabStop;
using Platform::RichText::TextAlignment;
using RuvoDesignKit::MarkdownRenderContext;
using RuvoDesignKit::MarkdownStyle;
using IntentType = PresentationIntent::IntentType;

const auto fixedMeasurer = std::make_shared<const RuvoDesignKit::MarkdownFixedAdvanceMeasurer>();

std::string readFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

AttributedString rendered(std::string_view markdown, const MarkdownStyle& style = MarkdownStyle::defaultStyle()) {
    return RuvoDesignKit::renderMarkdown(markdown, style, 600, fixedMeasurer);
}

RuvoDesignKit::MarkdownBlockRun blockRun(std::string text, std::vector<IntentType> components,
                                         std::optional<InlinePresentationIntent> intent = std::nullopt) {
    Attributes attributes;
    attributes.presentationIntent = std::make_shared<const PresentationIntent>(std::move(components));
    attributes.inlinePresentationIntent = intent;
    return {std::move(text), {{}, std::move(attributes)}};
}

/// One block rendered by the text-block writer, after whatever `before` wrote.
AttributedString textBlock(std::vector<IntentType> components, std::string text) {
    MarkdownRenderContext context(MarkdownStyle::defaultStyle(), 600);
    RuvoDesignKit::renderTextBlock(context, {blockRun(std::move(text), components)}, components);
    return std::move(context.output);
}

/// A code block of these run texts, as the first block.
AttributedString codeBlock(const std::vector<std::string>& texts) {
    MarkdownRenderContext context(MarkdownStyle::defaultStyle(), 600);
    const std::vector<IntentType> code{IntentType::codeBlock("js", 1)};
    RuvoDesignKit::MarkdownRuns runs;
    for (const auto& text : texts) {
        runs.push_back(blockRun(text, code));
    }
    RuvoDesignKit::renderCodeBlock(context, runs, "js");
    return std::move(context.output);
}

struct GoldenCase {
    const char* name;
    std::function<AttributedString()> render;
};

GoldenCase markdown(const char* name, const char* source) {
    return {name, [source] { return rendered(source); }};
}

const std::vector<GoldenCase>& goldenCases() {
    static const std::vector<GoldenCase> cases = {
        markdown("alert-tag-only", "> [!NOTE]\n"),
        markdown("alert-tip-same-line", "> [!TIP] Keep it short.\n"),
        markdown("alert-soft-break", "> [!NOTE]\n> Body on the next line.\n>\n> Second paragraph.\n"),
        markdown("alert-not-recognised", "> [!NOTES] plural\n\n> [! NOTE] spaced\n"),
        markdown("code-first", "```swift\nlet a = 1\n```\n"),
        markdown("code-after-paragraph", "Intro.\n\n```\nx\n```\n"),
        markdown("code-after-table", "| a |\n|---|\n| b |\n\n```\nx\n```\n"),
        markdown("code-ending-in-newline", "    line one\n    line two\n"),
        {"code-without-final-newline",
         [] {
             return codeBlock({"let x", " = 1"});
         }},
        {"code-empty", [] { return codeBlock({}); }},
        markdown("footnote-first", "[^1]: Only a note.\n"),
        markdown("footnotes-in-a-row", "Text[^1] and[^2].\n\n[^1]: First.\n[^2]: Second.\n"),
        markdown("footnote-after-code", "```\nx\n```\n\n[^1]: After code.\n"),
        {"heading-level-0", [] { return textBlock({IntentType::header(0, 1)}, "Zero"); }},
        {"heading-level-1", [] { return textBlock({IntentType::header(1, 1)}, "One"); }},
        {"heading-level-7", [] { return textBlock({IntentType::header(7, 1)}, "Seven"); }},
        markdown("list-three-deep", "- one\n  - two\n    1. three\n"),
        markdown("quote-plain", "> quoted *text*\n"),
        markdown("quote-alert-paragraphs", "> [!WARNING]\n> first\n>\n> second\n"),
        markdown("checkboxes", "- [x] done\n- [X]tight\n- [ ] open\n\n[x] literal\n"),
        markdown("links", "[mail](mailto:someone@example.com) <someone@example.com> [rel](docs/page) "
                          "[web](https://example.com) [ftp](ftp://example.com)\n"),
        markdown("image-empty-alt", "![](https://example.com/a.png) ![  alt  ](https://example.com/b.png)\n"),
        markdown("soft-breaks-off", "one\ntwo\n"),
        markdown("inline-styles", "**bold** *it* ***both*** `code` ~~gone~~ [**strong link**](https://a.example)\n"),
        markdown("thematic-break", "above\n\n---\n\nbelow\n"),
        markdown("table-ragged", "Before.\n\n| h1 | h2 | h3 |\n|:---|:--:|---:|\n| a | b | c |\n| d |\n"),
        markdown("table-first", "| a | b |\n|---|---|\n| 1 | 2 |\n\nAfter.\n"),
        markdown("table-header-code", "| `code` head | plain |\n|---|---|\n| x | y |\n"),
        markdown(
            "table-link-and-image",
            "| link | image |\n|---|---|\n| [site](https://example.com) | ![alt text](https://e.example/i.png) |\n"),
    };
    return cases;
}

TEST(MarkdownBlockWriters, RendersMatchTheirGoldenFiles) {
    const auto folder = std::filesystem::path(RUVO_TEST_DIR) / "Golden" / "Writers";
    const bool update = std::getenv("RUVO_UPDATE_GOLDEN") != nullptr;
    for (const auto& each : goldenCases()) {
        SCOPED_TRACE(each.name);
        const auto json = RuvoDesignKitTests::GoldenWriter().json(each.render());
        const auto path = folder / (std::string(each.name) + ".json");
        if (update) {
            std::ofstream(path, std::ios::binary) << json;
        }
        EXPECT_EQ(json, readFile(path));
    }
}

TEST(MarkdownBlockWriters, SoftBreaksBecomeLineSeparatorsOnlyWhenPreserved) {
    const auto preserving = MarkdownStyle::defaultStyle().with([](auto& c) { c.preservesSoftLineBreaks = true; });
    EXPECT_EQ(rendered("one\ntwo\n", preserving).string(), "one\u2028two");
    EXPECT_EQ(rendered("one\ntwo\n").string(), "one two");
    // Table cells keep the run's own text either way.
    EXPECT_EQ(rendered("| a |\n|---|\n| b |\n", preserving).string().find("\u2028"), std::string::npos);
}

MarkdownStyle styleAt(double pointSize) {
    return MarkdownStyle::defaultStyle().with([pointSize](auto& c) {
        c.fonts.baseFont = RuvoDesignKit::markdownFontSystem().systemFont(pointSize, FontWeight::regular);
        c.spacingScale.listMarkerColumnWidth = 1.5;
        c.spacingScale.listMarkerGap = 0.5;
    });
}

TEST(MarkdownBlockWriters, ListIndentsAtSixteenPoints) {
    struct Case {
        int depth;
        double firstLine, rightStop, leftStop, head;
    };
    const auto style = styleAt(16);
    for (const auto& c : {Case{1, 0, 24, 32, 32}, Case{2, 32, 56, 64, 64}, Case{3, 64, 88, 96, 96}}) {
        SCOPED_TRACE(c.depth);
        ParagraphStyle paragraph;
        paragraph.firstLineHeadIndent = 13;
        paragraph.tabStops = {TabStop{TextAlignment::left, 5}};
        RuvoDesignKit::applyListIndents(paragraph, style, c.depth);
        EXPECT_EQ(paragraph.firstLineHeadIndent, c.firstLine);
        EXPECT_EQ(paragraph.headIndent, c.head);
        EXPECT_EQ(paragraph.tabStops,
                  (std::vector<TabStop>{{TextAlignment::right, c.rightStop}, {TextAlignment::left, c.leftStop}}));
    }
    ParagraphStyle untouched;
    untouched.headIndent = 13;
    RuvoDesignKit::applyListIndents(untouched, style, 0);
    EXPECT_EQ(untouched.headIndent, 13);
    EXPECT_TRUE(untouched.tabStops.empty());
}

TEST(MarkdownBlockWriters, ListIndentTermsRoundHalvesAwayFromZero) {
    // 10 × 1.25 = 12.5 and 10 × 0.25 = 2.5 round to 13 and 3, never to the even 12 and 2.
    const auto style = MarkdownStyle::defaultStyle().with([](auto& c) {
        c.fonts.baseFont = RuvoDesignKit::markdownFontSystem().systemFont(10, FontWeight::regular);
        c.spacingScale.listMarkerColumnWidth = 1.25;
        c.spacingScale.listMarkerGap = 0.25;
    });
    ParagraphStyle paragraph;
    RuvoDesignKit::applyListIndents(paragraph, style, 1);
    EXPECT_EQ(paragraph.headIndent, 16);
    EXPECT_EQ(paragraph.tabStops.front().location, 13);
}

TEST(MarkdownBlockWriters, FootnoteNumberIsASmallerRaisedFaceInLinkColour) {
    const auto font = RuvoDesignKit::markdownFontSystem().systemFont(13, FontWeight::regular);
    const auto number = RuvoDesignKit::footnoteNumber(12, font, MarkdownStyle::defaultStyle());
    EXPECT_EQ(number.string(), "12");
    const auto& attributes = number.attributes(0);
    EXPECT_EQ(attributes.font->pointSize(), 9);
    EXPECT_DOUBLE_EQ(*attributes.baselineOffset, 13 * 0.35);
    EXPECT_EQ(attributes.foregroundColor, MarkdownStyle::defaultStyle().linkColor());
}

TEST(MarkdownBlockWriters, AlertDetection) {
    using RuvoDesignKit::MarkdownAlertKind;
    const std::vector<IntentType> quote{IntentType::paragraph(2), IntentType::blockQuote(1)};
    struct Case {
        std::vector<std::string> texts;
        std::optional<MarkdownAlertKind> kind;
        std::vector<std::string> remaining;
    };
    const std::vector<Case> cases = {
        {{"[!NOTE]"}, MarkdownAlertKind::note, {}},
        {{" \u00A0\n[!note] rest"}, MarkdownAlertKind::note, {"rest"}},
        {{"[!Caution]x]"}, MarkdownAlertKind::caution, {"x]"}},
        {{"[!NOTES]"}, std::nullopt, {}},
        {{"[! NOTE]"}, std::nullopt, {}},
        {{"[!NOTE"}, std::nullopt, {}},
        {{"NOTE]"}, std::nullopt, {}},
        {{"[!IMPORTANT]", "tail"}, MarkdownAlertKind::important, {"tail"}},
        {{}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.empty() ? "(none)" : c.texts.front());
        RuvoDesignKit::MarkdownRuns runs;
        for (const auto& text : c.texts) {
            runs.push_back(blockRun(text, quote));
        }
        const auto alert = RuvoDesignKit::detectAlert(runs);
        ASSERT_EQ(alert.has_value(), c.kind.has_value());
        if (!alert) {
            continue;
        }
        EXPECT_EQ(alert->kind, *c.kind);
        std::vector<std::string> remaining;
        for (const auto& each : alert->remaining) {
            remaining.push_back(each.text);
        }
        EXPECT_EQ(remaining, c.remaining);
    }
    // An empty rest drops a following soft break, but not other runs.
    const auto soft = RuvoDesignKit::detectAlert({blockRun("[!TIP]", quote),
                                                  blockRun(" ", quote, InlinePresentationIntent::softBreak),
                                                  blockRun("body", quote)});
    ASSERT_TRUE(soft);
    ASSERT_EQ(soft->remaining.size(), 1U);
    EXPECT_EQ(soft->remaining.front().text, "body");
}

TEST(MarkdownBlockWriters, AlertKindRawValuesAreExactlyTheFiveUpperCaseNames) {
    using RuvoDesignKit::MarkdownAlertKinds::fromRawValue;
    using RuvoDesignKit::MarkdownAlertKinds::rawValue;
    std::vector<std::string> names;
    for (const auto kind : RuvoDesignKit::MarkdownAlertKinds::allCases) {
        names.emplace_back(rawValue(kind));
        EXPECT_EQ(fromRawValue(rawValue(kind)), kind);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"NOTE", "TIP", "IMPORTANT", "WARNING", "CAUTION"}));
    EXPECT_FALSE(fromRawValue("note"));
    EXPECT_FALSE(fromRawValue(""));
}

TEST(MarkdownBlockWriters, HeadingSizesFallBackToTheBaseSizeWhenEmpty) {
    const auto style = MarkdownStyle::defaultStyle().with([](auto& c) { c.fonts.headingSizes.clear(); });
    MarkdownRenderContext context(style, 600);
    const std::vector<IntentType> heading{IntentType::header(3, 1)};
    RuvoDesignKit::renderTextBlock(context, {blockRun("Title", heading)}, heading);
    EXPECT_EQ(context.output.attributes(0).font->pointSize(), style.baseFont()->pointSize());
    EXPECT_TRUE(context.output.attributes(0).font->traits().bold);
}

TEST(MarkdownBlockWriters, LinkFontKeepsItalicAndMonospaceNeverBold) {
    const auto& fonts = RuvoDesignKit::markdownFontSystem();
    const auto boldItalic = fonts.font(fonts.systemFont(14, FontWeight::bold)->descriptor().withItalic(true));
    const auto link = RuvoDesignKit::linkFont(boldItalic, FontWeight::medium);
    EXPECT_EQ(link->weight(), fonts.systemFont(14, FontWeight::medium)->weight());
    EXPECT_FALSE(link->traits().bold);
    EXPECT_EQ(link->traits().italic, boldItalic->traits().italic);
    const auto mono = MarkdownStyle::defaultStyle().codeFont(14);
    EXPECT_EQ(RuvoDesignKit::linkFont(mono, FontWeight::bold), mono);
}

TEST(MarkdownBlockWriters, AFootnoteReferenceCarriesTheRunsLinkAndLineStyles) {
    const std::vector<IntentType> paragraph{IntentType::paragraph(1)};
    auto reference = blockRun("x" + RuvoDesignKit::MarkdownPlaceholder::footnoteReference(3).token() +
                                  RuvoDesignKit::MarkdownPlaceholder::footnoteDefinition(4).token(),
                              paragraph, InlinePresentationIntent::strikethrough);
    reference.run.attributes.link = Platform::Foundation::URL::parse("https://example.com");
    AttributedString text;
    const auto font = MarkdownStyle::defaultStyle().baseFont();
    RuvoDesignKit::appendInlineRuns(MarkdownStyle::defaultStyle(), {reference}, font, text);
    EXPECT_EQ(text.string(), "x3" + RuvoDesignKit::MarkdownPlaceholder::footnoteDefinition(4).token());
    const auto& number = text.attributes(1);
    EXPECT_EQ(number.link->absoluteString(), "https://example.com");
    EXPECT_EQ(number.strikethroughStyle, 1);
    EXPECT_EQ(number.underlineStyle, 0);
    EXPECT_EQ(number.font->pointSize(), std::round(font->pointSize() * 0.7));
    EXPECT_FALSE(number.toolTip);
}

TEST(MarkdownBlockWriters, RendersTheSameOnManyThreadsAtOnce) {
    const std::string source =
        "# Title\n\n> [!NOTE]\n> body\n\n- [x] item **bold**\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n"
        "```\ncode\n```\n\nText[^1].\n\n[^1]: Note.\n";
    const auto expected = RuvoDesignKitTests::GoldenWriter().json(rendered(source));
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < results.size(); ++index) {
        threads.emplace_back(
            [&results, &source, index] { results[index] = RuvoDesignKitTests::GoldenWriter().json(rendered(source)); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result, expected);
    }
}

} // namespace
