#pragma once

#include <RuvoDesignKit/Markdown/MarkdownRenderMarkers.hpp>

#include <Platform/RichText/AttributedString.hpp>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuvoDesignKitTests {

/// Rendered rich text as JSON, one run a line: text, font as "name|size|weight|traits", colour, the paragraph
/// fields that differ from the defaults, link, tool tip, line styles, and markers and text blocks named by first
/// appearance ("quote#1"), so that two files differ exactly where the renders do.
class GoldenWriter {
public:
    [[nodiscard]] std::string json(const Platform::RichText::AttributedString& text) {
        std::string out = "{\n  \"text\": " + quoted(text.string()) + ",\n  \"runs\": [\n";
        const auto runs = text.runs();
        for (std::size_t index = 0; index < runs.size(); ++index) {
            out += "    {" + run(runs[index]) + "}" + (index + 1 < runs.size() ? ",\n" : "\n");
        }
        out += "  ]\n}\n";
        return out;
    }

private:
    static std::string number(double value) { return fmt::format("{}", value); }

    static std::string quoted(std::string_view text) {
        std::string out = "\"";
        // Invisible characters the renderer inserts are written as escapes.
        static constexpr std::pair<std::string_view, std::string_view> escapes[] = {{"\u2028", "\\u2028"},
                                                                                    {"\u2009", "\\u2009"},
                                                                                    {"\uE000", "\\ue000"},
                                                                                    {"\uE001", "\\ue001"},
                                                                                    {"\uFFFC", "\\ufffc"}};
        for (std::size_t index = 0; index < text.size(); ++index) {
            const char c = text[index];
            bool escaped = false;
            for (const auto& [raw, written] : escapes) {
                if (text.substr(index).starts_with(raw)) {
                    out += written;
                    index += raw.size() - 1;
                    escaped = true;
                    break;
                }
            }
            if (escaped) {
                continue;
            }
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                } else {
                    out += c;
                }
            }
        }
        return out + "\"";
    }

    static std::string font(const Platform::RichText::Font& font) {
        std::string traits;
        traits += font.traits().bold ? "b" : "";
        traits += font.traits().italic ? "i" : "";
        traits += font.traits().monospace ? "m" : "";
        return font.postScriptName() + "|" + number(font.pointSize()) + "|" + number(font.weight().value) + "|" +
               traits;
    }

    static std::string_view alignment(Platform::RichText::TextAlignment alignment) {
        using Platform::RichText::TextAlignment;
        switch (alignment) {
        case TextAlignment::natural:
            return "natural";
        case TextAlignment::left:
            return "left";
        case TextAlignment::center:
            return "center";
        case TextAlignment::right:
            return "right";
        case TextAlignment::justified:
            return "justified";
        }
        return "?";
    }

    std::string name(const void* object, const std::string& kind) {
        auto& names = names_[kind];
        const auto [found, added] = names.emplace(object, names.size() + 1);
        return kind + "#" + std::to_string(found->second);
    }

    std::string edges(const char* label, const Platform::RichText::TextBlock::Edges& e) {
        if (e == Platform::RichText::TextBlock::Edges{}) {
            return "";
        }
        return fmt::format(", \"{}\": [{}, {}, {}, {}]", label, number(e.top), number(e.left), number(e.bottom),
                           number(e.right));
    }

    std::string block(const std::shared_ptr<const Platform::RichText::TextBlock>& textBlock) {
        std::string out = "{\"id\": \"" + name(textBlock.get(), "block") + "\"";
        out += edges("margin", textBlock->margin) + edges("border", textBlock->border) +
               edges("padding", textBlock->padding);
        if (textBlock->contentWidth) {
            out += ", \"width\": " + number(*textBlock->contentWidth);
        }
        if (textBlock->borderColor) {
            out += ", \"borderColor\": " + quoted(textBlock->borderColor->description());
        }
        if (const auto& table = textBlock->table) {
            out += fmt::format(", \"table\": \"{}\", \"columns\": {}, \"collapses\": {}, \"tableWidth\": {}",
                               name(table.get(), "table"), table->numberOfColumns, table->collapsesBorders,
                               table->contentWidth ? number(*table->contentWidth) : "null");
            out += fmt::format(", \"cell\": [{}, {}, {}, {}]", textBlock->row, textBlock->rowSpan, textBlock->column,
                               textBlock->columnSpan);
        }
        return out + "}";
    }

    std::string paragraph(const Platform::RichText::ParagraphStyle& style) {
        const Platform::RichText::ParagraphStyle plain;
        std::vector<std::string> fields;
        const auto field = [&fields](const char* label, double value, double standard) {
            if (value != standard) {
                fields.push_back(fmt::format("\"{}\": {}", label, number(value)));
            }
        };
        field("lineSpacing", style.lineSpacing, plain.lineSpacing);
        field("spacingBefore", style.paragraphSpacingBefore, plain.paragraphSpacingBefore);
        field("firstLineHeadIndent", style.firstLineHeadIndent, plain.firstLineHeadIndent);
        field("headIndent", style.headIndent, plain.headIndent);
        field("tailIndent", style.tailIndent, plain.tailIndent);
        field("minimumLineHeight", style.minimumLineHeight, plain.minimumLineHeight);
        field("maximumLineHeight", style.maximumLineHeight, plain.maximumLineHeight);
        if (style.alignment != plain.alignment) {
            fields.push_back(fmt::format("\"alignment\": \"{}\"", alignment(style.alignment)));
        }
        if (style.lineBreakMode != plain.lineBreakMode) {
            fields.emplace_back("\"lineBreak\": \"char\"");
        }
        if (!style.tabStops.empty()) {
            std::string stops;
            for (const auto& stop : style.tabStops) {
                stops += (stops.empty() ? "" : ", ") +
                         fmt::format("\"{} {}\"", alignment(stop.alignment), number(stop.location));
            }
            fields.push_back("\"tabStops\": [" + stops + "]");
        }
        if (!style.textBlocks.empty()) {
            std::string blocks;
            for (const auto& textBlock : style.textBlocks) {
                blocks += (blocks.empty() ? "" : ", ") + block(textBlock);
            }
            fields.push_back("\"blocks\": [" + blocks + "]");
        }
        std::string out;
        for (const auto& each : fields) {
            out += (out.empty() ? "" : ", ") + each;
        }
        return "{" + out + "}";
    }

    std::string marker(const std::string& key, const Platform::RichText::CustomAttributeValue& value) {
        if (const auto* flag = std::get_if<bool>(&value)) {
            return *flag ? "true" : "false";
        }
        if (const auto* text = std::get_if<std::string>(&value)) {
            return quoted(*text);
        }
        const auto& object = std::get<std::shared_ptr<Platform::RichText::AttributeObject>>(value);
        if (const auto* code = dynamic_cast<const RuvoDesignKit::MarkdownCodeBlockMarker*>(object.get())) {
            return "{\"id\": \"" + name(code, "code") +
                   "\", \"languageHint\": " + (code->languageHint ? quoted(*code->languageHint) : "null") +
                   ", \"code\": " + quoted(code->code) + "}";
        }
        if (const auto* quote = dynamic_cast<const RuvoDesignKit::MarkdownQuoteMarker*>(object.get())) {
            return "{\"id\": \"" + name(quote, "quote") + "\", \"alertKind\": " +
                   (quote->alertKind ? quoted(RuvoDesignKit::MarkdownAlertKinds::rawValue(*quote->alertKind))
                                     : "null") +
                   "}";
        }
        if (const auto* table = dynamic_cast<const RuvoDesignKit::MarkdownTableMarker*>(object.get())) {
            return "{\"id\": \"" + name(table, "tableMarker") + "\", \"width\": " + number(table->width) + "}";
        }
        return quoted(name(object.get(), key));
    }

    std::string run(const Platform::RichText::AttributedString::Run& run) {
        const auto& a = run.attributes;
        std::string out = "\"text\": " + quoted(run.text);
        if (a.font) {
            out += ", \"font\": " + quoted(font(*a.font));
        }
        if (a.foregroundColor) {
            out += ", \"color\": " + quoted(a.foregroundColor->description());
        }
        if (a.paragraphStyle) {
            out += ", \"paragraph\": " + paragraph(*a.paragraphStyle);
        }
        if (a.link) {
            out += ", \"link\": " + quoted(a.link->absoluteString());
        }
        if (a.toolTip) {
            out += ", \"toolTip\": " + quoted(*a.toolTip);
        }
        if (a.strikethroughStyle) {
            out += ", \"strikethrough\": " + std::to_string(*a.strikethroughStyle);
        }
        if (a.underlineStyle) {
            out += ", \"underline\": " + std::to_string(*a.underlineStyle);
        }
        if (a.baselineOffset) {
            out += ", \"baselineOffset\": " + number(*a.baselineOffset);
        }
        for (const auto& [key, value] : a.custom) {
            out += ", " + quoted(key) + ": " + marker(key, value);
        }
        return out;
    }

    std::map<std::string, std::map<const void*, std::size_t>> names_;
};

} // namespace RuvoDesignKitTests
