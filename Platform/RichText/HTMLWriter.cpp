#include <Platform/RichText/HTMLWriter.hpp>

#include <Platform/RichText/DocumentStructure.hpp>

#include <fmt/format.h>

namespace Platform::RichText {

namespace {

/// Line separators become line breaks in text and stay characters in attribute values.
void appendEscaped(std::string& out, std::string_view text, bool isText = false) {
    for (const char32_t scalar : documentScalars(text)) {
        switch (scalar) {
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'"':
            out += "&quot;";
            break;
        case U'\'':
            out += "&#39;";
            break;
        default:
            if (isText && (scalar == 0x2028 || scalar == 0x2029)) {
                out += "<br>";
            } else if (scalar < 0x80) {
                out.push_back(static_cast<char>(scalar));
            } else {
                out += fmt::format("&#{};", static_cast<std::uint32_t>(scalar));
            }
        }
    }
}

/// A family name as a quoted CSS string.
std::string cssString(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') {
            quoted.push_back('\\');
            quoted.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += fmt::format("\\{:x} ", static_cast<unsigned>(c));
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('\'');
    return quoted;
}

std::string_view alignment(TextAlignment value) {
    switch (value) {
    case TextAlignment::left:
        return "left";
    case TextAlignment::center:
        return "center";
    case TextAlignment::right:
        return "right";
    case TextAlignment::justified:
        return "justify";
    case TextAlignment::natural:
        break;
    }
    return {};
}

std::string paragraphCSS(const ParagraphStyle* style) {
    std::string css = "margin:0";
    if (!style) {
        return css;
    }
    if (const auto align = alignment(style->alignment); !align.empty()) {
        css += fmt::format(";text-align:{}", align);
    }
    if (style->paragraphSpacingBefore > 0) {
        css += fmt::format(";margin-top:{}pt", style->paragraphSpacingBefore);
    }
    if (style->headIndent != 0) {
        css += fmt::format(";margin-left:{}pt", style->headIndent);
    }
    if (style->tailIndent < 0) {
        css += fmt::format(";margin-right:{}pt", -style->tailIndent);
    }
    if (style->firstLineHeadIndent != style->headIndent) {
        css += fmt::format(";text-indent:{}pt", style->firstLineHeadIndent - style->headIndent);
    }
    return css;
}

std::string spanCSS(const Attributes& attributes) {
    std::string css;
    const auto add = [&css](const std::string& declaration) {
        if (!css.empty()) {
            css.push_back(';');
        }
        css += declaration;
    };
    if (const auto& font = attributes.font) {
        add("font-family:" + cssString(font->familyName()));
        add(fmt::format("font-size:{}pt", font->pointSize()));
        const double weight = font->traits().bold ? std::max(font->weight().value, 700.0) : font->weight().value;
        if (weight != 400) {
            add(fmt::format("font-weight:{}", weight));
        }
        if (font->traits().italic) {
            add("font-style:italic");
        }
    }
    const bool underline = attributes.underlineStyle.value_or(0) != 0;
    const bool strikethrough = attributes.strikethroughStyle.value_or(0) != 0;
    if (underline || strikethrough) {
        add(std::string("text-decoration:") + (underline ? "underline" : "") + (underline && strikethrough ? " " : "") +
            (strikethrough ? "line-through" : ""));
    }
    return css;
}

void appendParagraph(std::string& out, const DocumentParagraph& paragraph) {
    out += "<p style=\"";
    appendEscaped(out, paragraphCSS(paragraph.style));
    out += "\">";
    const Foundation::URL* openLink = nullptr;
    for (const auto& piece : paragraph.pieces) {
        const auto& link = piece.attributes->link;
        if (openLink && (!link || *link != *openLink)) {
            out += "</a>";
            openLink = nullptr;
        }
        if (link && !openLink) {
            out += "<a href=\"";
            appendEscaped(out, link->absoluteString());
            out += "\">";
            openLink = &*link;
        }
        const std::string css = spanCSS(*piece.attributes);
        if (!css.empty()) {
            out += "<span style=\"";
            appendEscaped(out, css);
            out += "\">";
        }
        appendEscaped(out, piece.text, true);
        if (!css.empty()) {
            out += "</span>";
        }
    }
    if (openLink) {
        out += "</a>";
    }
    if (paragraph.pieces.empty()) {
        out += "<br>";
    }
    out += "</p>\n";
}

void appendTable(std::string& out, const DocumentTable& table) {
    out += "<table style=\"border-collapse:collapse\">\n";
    for (const auto& row : table.rows) {
        out += "<tr>";
        for (const auto& cell : row) {
            out += "<td";
            if (cell.block->columnSpan > 1) {
                out += fmt::format(" colspan=\"{}\"", cell.block->columnSpan);
            }
            if (cell.block->rowSpan > 1) {
                out += fmt::format(" rowspan=\"{}\"", cell.block->rowSpan);
            }
            out += ">";
            for (const auto& paragraph : cell.paragraphs) {
                appendParagraph(out, paragraph);
            }
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table>\n";
}

} // namespace

std::string writeHTML(const AttributedString& text) {
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n";
    for (const auto& block : documentBlocks(text)) {
        if (const auto* paragraph = std::get_if<DocumentParagraph>(&block)) {
            appendParagraph(out, *paragraph);
        } else {
            appendTable(out, std::get<DocumentTable>(block));
        }
    }
    out += "</body>\n</html>\n";
    return out;
}

} // namespace Platform::RichText
