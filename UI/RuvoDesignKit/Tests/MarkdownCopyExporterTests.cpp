#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownCopyExporter.hpp>
#include <RuvoDesignKit/Markdown/MarkdownCopyPasteboardOwner.hpp>
#include <RuvoDesignKit/Markdown/MarkdownReadingText.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderMarkers.hpp>

#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>
#include <Platform/RichText/Testing/DocumentReaders.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::Foundation::Data;
using Platform::Pasteboard::PasteboardType;
using Platform::Pasteboard::RecordingPasteboard;
using Platform::RichText::AttributedString;
using RuvoDesignKit::MarkdownCopyExporter;
using RuvoDesignKit::MarkdownCopyPasteboardOwner;
using RuvoDesignKit::markdownReadingText;
using RuvoDesignKit::MarkdownStyle;
using Event = RecordingPasteboard::Event;

const std::vector<PasteboardType> allTypes = {PasteboardType::html(), PasteboardType::rtf(), PasteboardType::string()};

/// A reply with a link, a table, a code block, a quote and characters beyond ASCII.
const std::string reply = "Intro with a [link](https://example.com/docs) and café → 😀.\n\n"
                          "| Name | Size |\n|:-----|-----:|\n| Caches | 1 GB |\n| Logs | 2 MB |\n\n"
                          "```sh\nrm -rf ~/tmp\n```\n\n"
                          "> A quoted line.\n\nDone **now**.";

/// `count` user-perceived characters of markdown, each of two scalars ("e" and a combining acute), so that bytes
/// and scalars both count more than characters.
std::string characters(std::size_t count) {
    std::string text = "**bold** ";
    while (Platform::Foundation::Unicode::graphemeCount(text) < count) {
        text += "e\u0301";
    }
    return text;
}

Data bytes(const std::string& text) {
    return Data::fromString(text);
}

TEST(MarkdownCopyExporter, EmptyMessageLeavesThePasteboardAsItWas) {
    RecordingPasteboard pasteboard;
    pasteboard.setString("earlier");
    pasteboard.clearEvents();
    MarkdownCopyExporter::copy("", pasteboard);
    EXPECT_TRUE(pasteboard.events().empty());
    EXPECT_EQ(pasteboard.string(), "earlier");
    EXPECT_EQ(MarkdownCopyExporter::flavors(""), std::nullopt);
    EXPECT_TRUE(MarkdownCopyExporter::representations({}).empty());
}

TEST(MarkdownCopyExporter, UpToTheLimitEveryFlavourIsWrittenAtOnce) {
    const std::string source = characters(MarkdownCopyExporter::eagerCharacterLimit);
    ASSERT_EQ(Platform::Foundation::Unicode::graphemeCount(source), 4000U);
    RecordingPasteboard pasteboard;
    MarkdownCopyExporter::copy(source, pasteboard);

    const auto flavors = MarkdownCopyExporter::flavors(source);
    ASSERT_TRUE(flavors);
    ASSERT_EQ(flavors->representations.size(), 2U);
    EXPECT_EQ(flavors->plainText, source);
    const std::vector<Event> expected = {
        RecordingPasteboard::Declaration{allTypes, false},
        RecordingPasteboard::Write{PasteboardType::html(), flavors->representations[0].data},
        RecordingPasteboard::Write{PasteboardType::rtf(), flavors->representations[1].data},
        RecordingPasteboard::Write{PasteboardType::string(), bytes(source)},
    };
    EXPECT_EQ(pasteboard.events(), expected);
    EXPECT_EQ(pasteboard.string(), source) << "the string is the source, markup and all";
}

TEST(MarkdownCopyExporter, BeyondTheLimitTheRichFormsWaitForAReader) {
    const std::string source = characters(MarkdownCopyExporter::eagerCharacterLimit + 1);
    RecordingPasteboard pasteboard;
    MarkdownCopyExporter::copy(source, pasteboard);
    const std::vector<Event> expected = {
        RecordingPasteboard::Declaration{allTypes, true},
        RecordingPasteboard::Write{PasteboardType::string(), bytes(source)},
    };
    EXPECT_EQ(pasteboard.events(), expected);
    const auto* owner = dynamic_cast<MarkdownCopyPasteboardOwner*>(pasteboard.owner().get());
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->markdown(), source);
    EXPECT_EQ(owner->flavors(), std::nullopt);

    EXPECT_EQ(pasteboard.string(), source);
    EXPECT_TRUE(pasteboard.ownerRequests().empty());
    EXPECT_EQ(owner->flavors(), std::nullopt) << "a reader of the string alone renders nothing";

    const auto eager = MarkdownCopyExporter::flavors(source);
    ASSERT_TRUE(eager);
    EXPECT_EQ(pasteboard.data(PasteboardType::html()), eager->representations[0].data);
    EXPECT_EQ(owner->flavors(), eager);
    EXPECT_EQ(pasteboard.data(PasteboardType::html()), eager->representations[0].data);
    EXPECT_EQ(pasteboard.data(PasteboardType::rtf()), eager->representations[1].data);
    EXPECT_EQ(pasteboard.ownerRequests(),
              (std::vector<RecordingPasteboard::OwnerRequest>{{PasteboardType::html()}, {PasteboardType::rtf()}}));
}

TEST(MarkdownCopyExporter, OwnerAnswersOnlyTypesItHasDataFor) {
    RecordingPasteboard pasteboard;
    MarkdownCopyPasteboardOwner empty("");
    empty.provideData(pasteboard, PasteboardType::html());
    EXPECT_EQ(empty.flavors(), std::nullopt);

    MarkdownCopyPasteboardOwner owner("# Title");
    owner.provideData(pasteboard, PasteboardType::string());
    owner.provideData(pasteboard, PasteboardType::fileURL());
    EXPECT_TRUE(pasteboard.writes().empty());
    ASSERT_TRUE(owner.flavors());
    const auto computed = *owner.flavors();
    owner.provideData(pasteboard, PasteboardType::rtf());
    ASSERT_EQ(pasteboard.writes().size(), 1U);
    EXPECT_EQ(pasteboard.writes()[0].type, PasteboardType::rtf());
    EXPECT_EQ(owner.flavors(), computed);
}

TEST(MarkdownCopyExporter, WriteDeclaresThePairsThenTheStringWithoutOwner) {
    RecordingPasteboard pasteboard;
    const std::vector<MarkdownCopyExporter::Representation> pairs = {{PasteboardType::rtf(), bytes("{\\rtf1}")}};
    MarkdownCopyExporter::write(pairs, "plain", pasteboard);
    const std::vector<Event> expected = {
        RecordingPasteboard::Declaration{{PasteboardType::rtf(), PasteboardType::string()}, false},
        RecordingPasteboard::Write{PasteboardType::rtf(), bytes("{\\rtf1}")},
        RecordingPasteboard::Write{PasteboardType::string(), bytes("plain")},
    };
    EXPECT_EQ(pasteboard.events(), expected);

    pasteboard.clearEvents();
    MarkdownCopyExporter::write({}, "only", pasteboard);
    const std::vector<RecordingPasteboard::Declaration> stringOnly = {{{PasteboardType::string()}, false}};
    EXPECT_EQ(pasteboard.declarations(), stringOnly);
}

TEST(MarkdownCopyExporter, ExportableTextKeepsNoSpacerMarkerOrColour) {
    const auto rendered = RuvoDesignKit::renderMarkdown(reply, RuvoDesignKit::MarkdownStyle::defaultStyle(), 0);
    std::size_t spacerBytes = 0;
    for (const auto& run : rendered.runs()) {
        if (run.attributes.customValue(RuvoDesignKit::MarkdownAttributeKey::spacer)) {
            spacerBytes += run.range.length;
        }
    }
    ASSERT_GT(spacerBytes, 0U) << "the table and the code block bring spacer lines";

    const auto exported = MarkdownCopyExporter::exportable(rendered);
    EXPECT_EQ(exported.length(), rendered.length() - spacerBytes);
    bool hasLink = false;
    bool hasTableCell = false;
    for (const auto& run : exported.runs()) {
        EXPECT_TRUE(run.attributes.custom.empty()) << run.text;
        EXPECT_FALSE(run.attributes.foregroundColor) << run.text;
        hasLink = hasLink || run.attributes.link;
        hasTableCell =
            hasTableCell || (run.attributes.paragraphStyle && !run.attributes.paragraphStyle->textBlocks.empty() &&
                             run.attributes.paragraphStyle->textBlocks.front()->table);
    }
    EXPECT_TRUE(hasLink);
    EXPECT_TRUE(hasTableCell);
    EXPECT_EQ(exported.string().find("\n\n\n"), std::string::npos);
    EXPECT_TRUE(MarkdownCopyExporter::exportable({}).empty());
}

TEST(MarkdownCopyExporter, ReplyExportsAsReadableHTMLAndRTF) {
    const auto flavors = MarkdownCopyExporter::flavors(reply);
    ASSERT_TRUE(flavors);
    ASSERT_EQ(flavors->representations.size(), 2U);
    ASSERT_EQ(flavors->representations[0].type, PasteboardType::html());
    ASSERT_EQ(flavors->representations[1].type, PasteboardType::rtf());

    const auto outline = Platform::RichText::Testing::htmlOutline(flavors->representations[0].data.string());
    ASSERT_TRUE(outline) << "python3 is needed";
    const std::string inOrder[] = {"<a href=https://example.com/docs>",
                                   "text: link",
                                   "text: Name",
                                   "text: Size",
                                   "text: Caches",
                                   "text: 1 GB",
                                   "text: Logs",
                                   "text: 2 MB",
                                   "text: rm -rf ~/tmp",
                                   "text: A quoted line.",
                                   "text: now"};
    std::size_t position = 0;
    for (const auto& line : inOrder) {
        const auto found = outline->find(line, position);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << *outline;
        position = found + line.size();
    }
    EXPECT_NE(outline->find("<td>"), std::string::npos);
    EXPECT_NE(outline->find("café → 😀"), std::string::npos) << *outline;
    EXPECT_EQ(outline->find("ruvo."), std::string::npos);
    EXPECT_EQ(outline->find("color"), std::string::npos);

    const auto text = Platform::RichText::Testing::rtfPlainText(flavors->representations[1].data.string());
    ASSERT_TRUE(text) << "unrtf is needed";
    const std::string words[] = {"Intro with a", "and café → 😀.", "Name",         "Size",           "Caches", "1 GB",
                                 "Logs",         "2 MB",          "rm -rf ~/tmp", "A quoted line.", "Done",   "now"};
    position = 0;
    for (const auto& word : words) {
        const auto found = text->find(word, position);
        ASSERT_NE(found, std::string::npos) << word << " in\n" << *text;
        position = found + word.size();
    }
}

TEST(MarkdownReadingText, MarkdownReadsAsDrawnWithoutItsMarksWhileItsCopyKeepsThem) {
    struct Case {
        std::string markdown;
        std::string read;
    };
    const std::string ticks = "```";
    const Case cases[] = {
        // A heading, emphasis, a list, a table and a code block: the list items keep their drawn bullets, the
        // table its cells.
        {"## What I found\n\nYour Mac has **a few places** where space piles up:\n\n"
         "- User caches that apps rebuild\n- Old logs\n- The Trash\n\n"
         "| place | typical size |\n|---|---|\n| caches | 1-5 GB |\n| logs | 100 MB |\n\n"
         "A quick check from a terminal:\n\n" +
             ticks + "sh\ndu -sh ~/.cache\n" + ticks + "\n\nLet me scan for junk first.",
         "What I found\nYour Mac has a few places where space piles up:\n"
         "\t•\tUser caches that apps rebuild\n\t•\tOld logs\n\t•\tThe Trash\n\n"
         "place\ntypical size\ncaches\n1-5 GB\nlogs\n100 MB\n\n"
         "A quick check from a terminal:\n\ndu -sh ~/.cache\n\nLet me scan for junk first."},
        // Numbered items keep their numbers; soft breaks (kept by the chat's styles) and hard ones read as line
        // feeds, not line separators.
        {"1. one\n2. two\n\n> quoted *it*\n\nsoft\nbreak and hard  \nbreak [link](https://example.com) ~~gone~~ "
         "`code`",
         "\t1.\tone\n\t2.\ttwo\nquoted it\nsoft\nbreak and hard\nbreak link gone code"},
        {"# Only a heading", "Only a heading"},
        {"", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.markdown);
        for (const auto* style : {&MarkdownStyle::ruvo(), &MarkdownStyle::ruvoUserMessage()}) {
            EXPECT_EQ(markdownReadingText(each.markdown, *style), each.read);
        }
        if (!each.markdown.empty()) {
            RecordingPasteboard pasteboard;
            MarkdownCopyExporter::copy(each.markdown, pasteboard);
            EXPECT_EQ(pasteboard.string(), each.markdown);
        }
    }
}

} // namespace
