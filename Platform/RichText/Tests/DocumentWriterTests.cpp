#include <Platform/RichText/HTMLWriter.hpp>
#include <Platform/RichText/RTFWriter.hpp>
#include <Platform/RichText/Testing/DocumentReaders.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Platform::RichText;
using Platform::Foundation::URL;

std::shared_ptr<const Font> font(std::string family, double size, FontWeight weight = FontWeight::regular,
                                 bool italic = false) {
    return std::make_shared<const Font>(family + "-Face", std::move(family), size, weight,
                                        FontTraits{weight >= FontWeight::bold, italic, false});
}

Attributes plain(double size = 13) {
    Attributes attributes;
    attributes.font = font("DejaVu Sans", size);
    return attributes;
}

Attributes withParagraph(Attributes attributes, ParagraphStyle style) {
    attributes.paragraphStyle = std::move(style);
    return attributes;
}

/// A two-by-two table whose cells read "h1", "h2", "a <1>", "b & c".
AttributedString table() {
    auto shared = std::make_shared<TextTable>();
    shared->numberOfColumns = 2;
    AttributedString text;
    const char* cells[] = {"h1", "h2", "a <1>", "b & c"};
    for (int index = 0; index < 4; ++index) {
        auto block = std::make_shared<TextBlock>();
        block->table = shared;
        block->row = index / 2;
        block->column = index % 2;
        block->contentWidth = 50;
        block->padding = {2, 5, 2, 5};
        ParagraphStyle style;
        style.textBlocks = {block};
        text.append(std::string(cells[index]) + "\n", withParagraph(plain(), style));
    }
    return text;
}

/// Paragraphs with formats, escapes, a link, a line separator and characters beyond ASCII.
AttributedString formatted() {
    AttributedString text;
    ParagraphStyle centred;
    centred.alignment = TextAlignment::center;
    centred.headIndent = 10;
    centred.firstLineHeadIndent = 4;
    auto heading = withParagraph(plain(20), centred);
    heading.font = font("DejaVu Sans", 20, FontWeight::bold);
    text.append("Title {x} \\ \"q\" 'a' <b> & c\n", heading);
    text.append("café → 😀", plain());
    auto emphasis = plain();
    emphasis.font = font("Odd 'Family' <x>", 13, FontWeight::regular, true);
    emphasis.strikethroughStyle = 1;
    emphasis.underlineStyle = 1;
    text.append(" struck", emphasis);
    text.append("\u2028next line ", plain());
    auto link = plain();
    link.link = URL::parse("https://example.com/a?b=1&c=2");
    text.append("the ", link);
    link.font = font("DejaVu Sans", 13, FontWeight::bold);
    text.append("link", link);
    text.append(".\n\nlast", plain());
    return text;
}

TEST(DocumentWriters, HTMLEscapesEveryValueAndParsesBack) {
    const std::string html = writeHTML(formatted());
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_EQ(html.find_first_of("\x80\xff"), std::string::npos) << "references carry non-ASCII";
    const auto outline = Testing::htmlOutline(html);
    ASSERT_TRUE(outline) << "python3 is needed";
    EXPECT_EQ(*outline, R"(<html>
<head>
<meta charset=utf-8>
</head>
<body>
<p style=margin:0;text-align:center;margin-left:10pt;text-indent:-6pt>
<span style=font-family:'DejaVu Sans';font-size:20pt;font-weight:700>
text: Title {x} \ "q" 'a' <b> & c
</span>
</p>
<p style=margin:0>
<span style=font-family:'DejaVu Sans';font-size:13pt>
text: café → 😀
</span>
<span style=font-family:'Odd \'Family\' <x>';font-size:13pt;font-style:italic;text-decoration:underline line-through>
text:  struck
</span>
<span style=font-family:'DejaVu Sans';font-size:13pt>
<br>
text: next line 
</span>
<a href=https://example.com/a?b=1&c=2>
<span style=font-family:'DejaVu Sans';font-size:13pt>
text: the 
</span>
<span style=font-family:'DejaVu Sans';font-size:13pt;font-weight:700>
text: link
</span>
</a>
<span style=font-family:'DejaVu Sans';font-size:13pt>
text: .
</span>
</p>
<p style=margin:0>
<br>
</p>
<p style=margin:0>
<span style=font-family:'DejaVu Sans';font-size:13pt>
text: last
</span>
</p>
</body>
</html>
)");
}

TEST(DocumentWriters, HTMLTablesHoldRowsAndCells) {
    AttributedString text("before\n", plain());
    text.append(table());
    text.append("after", plain());
    const auto outline = Testing::htmlOutline(writeHTML(text));
    ASSERT_TRUE(outline);
    std::string cells;
    std::istringstream lines(*outline);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("<t") || line.starts_with("</t") || line.starts_with("text: ")) {
            cells += line + "|";
        }
    }
    EXPECT_EQ(cells, "text: before|<table style=border-collapse:collapse>|<tr>|<td>|text: h1|</td>|<td>|text: h2|"
                     "</td>|</tr>|<tr>|<td>|text: a <1>|</td>|<td>|text: b & c|</td>|</tr>|</table>|text: after|");
}

TEST(DocumentWriters, RTFEscapesAndWritesUTF16Units) {
    const std::string rtf = writeRTF(formatted());
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi"));
    EXPECT_EQ(rtf.find_first_of("\x80\xff"), std::string::npos);
    const std::string expectedPieces[] = {
        "{\\fonttbl{\\f0\\fnil DejaVu Sans;}{\\f1\\fnil Odd 'Family' <x>;}}",
        "\\pard\\plain\\qc\\li200\\fi-120 {\\f0\\fs40\\b Title \\{x\\} \\\\ \"q\" 'a' <b> & c}\\par",
        "{\\f0\\fs26 caf{\\u233?} {\\u8594?} {\\u-10179?\\u-8704?}}{\\f1\\fs26\\i\\ul\\strike  struck}",
        "{\\f0\\fs26 \\line next line }",
        "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/a?b=1&c=2\"}}{\\fldrslt {\\f0\\fs26 the }"
        "{\\f0\\fs26\\b link}}}{\\f0\\fs26 .}\\par",
        "\\pard\\plain \\par\n\\pard\\plain {\\f0\\fs26 last}\\par\n}",
    };
    for (const auto& piece : expectedPieces) {
        EXPECT_NE(rtf.find(piece), std::string::npos) << piece << "\n" << rtf;
    }
}

TEST(DocumentWriters, RTFReadsBackInOrderWithTables) {
    AttributedString text = formatted();
    text.append("\n", plain());
    text.append(table());
    text.append("end", plain());
    const std::string rtf = writeRTF(text);
    EXPECT_NE(rtf.find("\\trowd\\trgaph0\\cellx1200\\cellx2400\n\\pard\\plain\\intbl\\ql {\\f0\\fs26 h1}\\cell\n"),
              std::string::npos)
        << rtf;
    const auto read = Testing::rtfPlainText(rtf);
    ASSERT_TRUE(read) << "unrtf is needed";
    // unrtf shows a link by its target.
    const std::string expected[] = {"Title {x} \\ \"q\" 'a' <b> & c",
                                    "café → 😀",
                                    "struck",
                                    "next line",
                                    "https://example.com/a?b=1&c=2",
                                    "last",
                                    "h1",
                                    "h2",
                                    "a <1>",
                                    "b & c",
                                    "end"};
    std::size_t position = 0;
    for (const auto& words : expected) {
        const auto found = read->find(words, position);
        ASSERT_NE(found, std::string::npos) << words << " after " << position << " in\n" << *read;
        position = found + words.size();
    }
}

TEST(DocumentWriters, EmptyTextGivesEmptyDocuments) {
    EXPECT_EQ(writeHTML({}), "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n</body>\n"
                             "</html>\n");
    EXPECT_EQ(writeRTF({}), "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl{\\f0\\fnil DejaVu Sans;}}\n}\n");
    // Control characters never reach either document.
    const AttributedString controls("a\x01"
                                    "b\x7f",
                                    plain());
    EXPECT_NE(writeHTML(controls).find("a&#65533;b&#65533;"), std::string::npos);
    EXPECT_NE(writeRTF(controls).find("a{\\u-3?}b{\\u-3?}"), std::string::npos);
}

} // namespace
